/*
 * Turns the back end's JSON into a StoreCaps value and keeps it current from two sources:
 * applyFrom() merges a capabilities object found in an answer, and the interceptor added by
 * install() turns 403 and 422 refusals into corrections. Both routes end in store(), which
 * compares, signals and writes the preference that caps() reads back on first use. The
 * device-pending flag stands apart: it lives in memory, has its own signal and is not part of the
 * stored JSON.
 */
#include "core/session/store_capabilities.h"

#include <QCoroTask>
#include <nlohmann/json.hpp>

#include "core/helpers/cache_helper.h"
#include "core/network/http_client.h"
#include "core/network/http_helper.h"
#include "core/observability/report_caught.h"

namespace vel {

using Json = nlohmann::ordered_json;

namespace capability_rules {
namespace {

// nothing: not one of the readable forms.
std::optional<bool> readable(const Json& v) {
  if (v.is_boolean()) return v.get<bool>();
  if (v.is_number_integer() || v.is_number_unsigned()) return v.get<qint64>() != 0;
  if (v.is_number_float()) return v.get<double>() != 0.0;
  // Text is compared trimmed and in lower case, so " TRUE " reads as true. A text such as "yes" is
  // unreadable and leaves the choice to the caller: switchFlag() makes it on, grantFlag() off.
  if (v.is_string()) {
    const QString t = QString::fromStdString(v.get<std::string>()).trimmed().toLower();
    if (t == QLatin1String("true") || t == QLatin1String("1")) return true;
    if (t == QLatin1String("false") || t == QLatin1String("0")) return false;
  }
  return std::nullopt;
}

const Json& member(const Json& obj, const char* key) {
  // The static null gives the returned reference a target that outlives the call, and makes a
  // missing key look the same as an explicit null.
  static const Json null;
  if (!obj.is_object()) return null;
  auto it = obj.find(key);
  return it == obj.end() ? null : *it;
}

}  // namespace

bool switchFlag(const Json& value) { return readable(value).value_or(true); }
bool grantFlag(const Json& value) { return readable(value).value_or(false); }

std::optional<bool> pauseFlag(const Json& value) {
  if (value.is_boolean()) return value.get<bool>();
  if (!value.is_object()) return std::nullopt;
  // Pausing online orders from the till is a right the back end grants.
  if (value.contains("allowed")) return grantFlag(value["allowed"]);
  // Reached when "allowed" is absent; a present "allowed" decides alone, even if unreadable. An
  // object with neither key yields false, not nothing, so it replaces an earlier grant when
  // merged.
  return grantFlag(member(value, "enabled"));
}

// A missing key leaves its field empty, so a merge keeps the known value. A key that is present
// but null does count: it gives false for "pos_can_manage" and true for "needs_approval".
DeviceAdmin deviceAdmin(const Json& value) {
  DeviceAdmin out;
  if (!value.is_object()) return out;
  if (value.contains("pos_can_manage")) out.posCanManage = grantFlag(value["pos_can_manage"]);
  // Approval is the guard: unreadable means the device still needs it.
  if (value.contains("needs_approval")) out.needsApproval = readable(value["needs_approval"]).value_or(true);
  return out;
}

// Searches depth first: an object at this level wins, then the whole subtree under "data" is tried
// before "user", and so on. Depths 0 to 4 are examined. The result points into the answer, so it
// is valid no longer than the answer itself.
const Json* findCapabilities(const Json& answer, int depth) {
  if (!answer.is_object() || depth >= 5) return nullptr;
  if (auto it = answer.find("capabilities"); it != answer.end() && it->is_object()) return &*it;
  for (const char* key : {"data", "user", "store", "branch", "settings"}) {
    auto it = answer.find(key);
    if (it == answer.end()) continue;
    if (const Json* found = findCapabilities(*it, depth + 1)) return found;
  }
  return nullptr;
}

}  // namespace capability_rules

namespace {

// A value that is not a text is kept as its JSON form, so 7 becomes "7". Blank text and the word
// "null" count as no lock holder.
std::optional<QString> lockedByOf(const Json& v) {
  if (v.is_null()) return std::nullopt;
  const QString t = (v.is_string() ? QString::fromStdString(v.get<std::string>()) : QString::fromStdString(v.dump())).trimmed();
  if (t.isEmpty() || t == QLatin1String("null")) return std::nullopt;
  return t;
}

Json entry(const Json& obj, const char* key) {
  if (!obj.is_object()) return Json();
  auto it = obj.find(key);
  return it == obj.end() ? Json() : *it;
}

// Holds the capabilities weakly: once they are destroyed the pointer is null and the hook lets
// traffic through without acting on it.
class CapabilityRefusals final : public HttpInterceptor {
 public:
  explicit CapabilityRefusals(StoreCapabilities& caps) : caps_(&caps) {}

  QCoro::Task<void> onResponse(HttpResponse& response) override {
    if (caps_ && caps_->devicePending() && response.request.path.contains(QLatin1String("/store/")))
      caps_->setDevicePending(false);
    co_return;
  }

  // The error is passed on unchanged on every path, so the request's caller still sees the
  // refusal. The catch keeps a failure while reading the body from replacing that error.
  QCoro::Task<HttpResult> onError(TransportError error) override {
    try {
      if (error.kind == TransportErrorKind::badResponse && error.response) {
        const int status = error.response->status;
        const auto code = StoreCapabilities::codeOf(error.body());
        if (!caps_) co_return error;
        StoreCapabilities& caps = *caps_;
        if (status == 422) {
          caps.applyErrorCode(code);
        } else if (status == 403 && code) {
          const QString& path = error.request.path;
          // The pending code counts on any path, while "capability_locked" needs a device or
          // display path, since the code does not say which capability is locked.
          if (*code == QLatin1String("device_pending_approval"))
            caps.setDevicePending(true);
          else if (*code == QLatin1String("capability_locked") &&
                   (path.contains(QLatin1String("/devices")) || path.contains(QLatin1String("/pos-devices")) ||
                    path.contains(QLatin1String("/displays"))))
            caps.lockDevices();
        }
      }
    } catch (...) {
      reportCaught(u"reading a capability refusal");
    }
    co_return error;
  }

 private:
  QPointer<StoreCapabilities> caps_;
};

}  // namespace

// A bare boolean sets the switch and leaves it editable with no lock holder. An object lacking
// "enabled" is on, and any other kind gives nothing, so a merge keeps the current switch.
std::optional<Capability> Capability::tryParse(const Json& value) {
  if (value.is_boolean()) return Capability{value.get<bool>(), true, std::nullopt, true};
  if (!value.is_object()) return std::nullopt;
  Capability c;
  c.enabled = capability_rules::switchFlag(entry(value, "enabled"));
  c.storeCanEdit = capability_rules::switchFlag(entry(value, "store_can_edit"));
  c.lockedBy = lockedByOf(entry(value, "locked_by"));
  c.reported = true;
  return c;
}

Json Capability::toJson() const {
  Json j;
  j["enabled"] = enabled;
  j["store_can_edit"] = storeCanEdit;
  j["locked_by"] = lockedBy ? Json(lockedBy->toStdString()) : Json(nullptr);
  return j;
}

// A given switch replaces the whole Capability, not single members: merging {"enabled": false}
// into a locked one also resets its lock holder and makes it editable.
StoreCaps StoreCaps::copyWith(const Changes& c) const {
  StoreCaps n = *this;
  if (c.delivery) n.delivery = *c.delivery;
  if (c.deviceNeedsApproval) n.deviceNeedsApproval = c.deviceNeedsApproval;
  if (c.devices) n.devices = *c.devices;
  if (c.kds) n.kds = *c.kds;
  if (c.listed) n.listed = *c.listed;
  if (c.onlineOrdering) n.onlineOrdering = *c.onlineOrdering;
  if (c.posCanManageDevices) n.posCanManageDevices = c.posCanManageDevices;
  if (c.posPauseAllowed) n.posPauseAllowed = c.posPauseAllowed;
  return n;
}

Json StoreCaps::toJson() const {
  Json j = Json::object();
  auto put = [&](const char* key, const Capability& c) {
    // Leaving out unreported switches lets them reload as defaults that are still marked
    // unreported.
    if (c.reported) j[key] = c.toJson();
  };
  put("delivery", delivery);
  put("kds", kds);
  put("listed", listed);
  put("online_ordering", onlineOrdering);
  put("devices", devices);
  if (posPauseAllowed) j["pos_pause"] = Json{{"allowed", *posPauseAllowed}};
  if (posCanManageDevices || deviceNeedsApproval) {
    Json admin = Json::object();
    if (posCanManageDevices) admin["pos_can_manage"] = *posCanManageDevices;
    if (deviceNeedsApproval) admin["needs_approval"] = *deviceNeedsApproval;
    j["device_admin"] = admin;
  }
  return j;
}

StoreCaps StoreCaps::fromCacheJson(const Json& json) {
  StoreCaps caps;
  if (!json.is_object()) return caps;
  auto cap = [&](const char* key) { return Capability::tryParse(entry(json, key)).value_or(Capability{}); };
  caps.delivery = cap("delivery");
  caps.kds = cap("kds");
  caps.listed = cap("listed");
  caps.onlineOrdering = cap("online_ordering");
  caps.devices = cap("devices");
  caps.posPauseAllowed = capability_rules::pauseFlag(entry(json, "pos_pause"));
  const auto admin = capability_rules::deviceAdmin(entry(json, "device_admin"));
  caps.posCanManageDevices = admin.posCanManage;
  caps.deviceNeedsApproval = admin.needsApproval;
  return caps;
}

// The weak client pointer covers a client that was destroyed first; there is then no chain to
// leave.
StoreCapabilities::~StoreCapabilities() {
  if (hooked_) hooked_->removeInterceptor(hook_);
}

const StoreCaps& StoreCapabilities::caps() {
  if (!caps_) {
    StoreCaps loaded;
    try {
      const auto text = prefs_.getDataString(kPrefKey);
      // Parsing is told not to throw, so malformed text gives a discarded value, which
      // fromCacheJson() turns into the defaults because it is not an object.
      if (text && !text->isEmpty()) loaded = StoreCaps::fromCacheJson(Json::parse(text->toStdString(), nullptr, false));
    } catch (...) {
      loaded = StoreCaps{};
    }
    caps_ = loaded;
  }
  return *caps_;
}

void StoreCapabilities::applyFrom(const Json& answer) {
  try {
    const Json* found = capability_rules::findCapabilities(answer);
    if (!found) return;
    const Json& c = *found;
    StoreCaps::Changes changes;
    changes.delivery = Capability::tryParse(entry(c, "delivery"));
    changes.kds = Capability::tryParse(entry(c, "kds"));
    changes.listed = Capability::tryParse(entry(c, "listed"));
    changes.onlineOrdering = Capability::tryParse(entry(c, "online_ordering"));
    changes.devices = Capability::tryParse(entry(c, "devices"));
    changes.posPauseAllowed = capability_rules::pauseFlag(entry(c, "pos_pause"));
    const auto admin = capability_rules::deviceAdmin(entry(c, "device_admin"));
    changes.posCanManageDevices = admin.posCanManage;
    changes.deviceNeedsApproval = admin.needsApproval;
    if (!changes.delivery && !changes.kds && !changes.listed && !changes.onlineOrdering && !changes.devices &&
        !changes.posPauseAllowed && !changes.posCanManageDevices && !changes.deviceNeedsApproval)
      return;
    store(caps().copyWith(changes));
  } catch (...) {
    reportCaught(u"applying the store capabilities");
  }
}

// An equal value causes neither a signal nor a write, so repeated identical answers are cheap. The
// new value is in place before the signal, so listeners that call caps() read it.
void StoreCapabilities::store(const StoreCaps& next) {
  if (next == caps()) return;
  caps_ = next;
  emit capsChanged();
  prefs_.putString(kPrefKey, QString::fromStdString(next.toJson().dump()));
}

void StoreCapabilities::install() {
  if (hook_) return;
  auto hook = std::make_shared<CapabilityRefusals>(*this);
  // The raw pointer is taken before the shared one moves into the client's chain; it marks the
  // hook as installed and identifies it for removal.
  hook_ = hook.get();
  hooked_ = &http_.client();
  hooked_->addInterceptor(std::move(hook));
}

void StoreCapabilities::applyErrorCode(const std::optional<QString>& code) {
  if (!code) return;
  // The change is made on a copy because store() compares with the current value; editing that in
  // place would hide the change and suppress the signal.
  StoreCaps next = caps();
  if (*code == QLatin1String("delivery_disabled"))
    next.delivery.enabled = false;
  else if (*code == QLatin1String("kds_disabled"))
    next.kds.enabled = false;
  else
    return;
  store(next);
}

// A null or missing key falls through to the next, but a value of another kind ends the search:
// {"code": 12, "error": "kds_disabled"} gives nothing.
std::optional<QString> StoreCapabilities::codeOf(const Json& body) {
  if (!body.is_object()) return std::nullopt;
  Json chosen = entry(body, "code");
  if (chosen.is_null()) chosen = entry(body, "error");
  if (chosen.is_null()) chosen = entry(body, "error_code");
  if (!chosen.is_string()) return std::nullopt;
  return QString::fromStdString(chosen.get<std::string>());
}

// Stores a known false rather than clearing the flag, so the lock survives a restart until an
// answer reports the right again.
void StoreCapabilities::lockPosPause() {
  StoreCaps next = caps();
  next.posPauseAllowed = false;
  store(next);
}

void StoreCapabilities::lockDevices() {
  StoreCaps next = caps();
  next.posCanManageDevices = false;
  store(next);
}

void StoreCapabilities::setDevicePending(bool pending) {
  if (devicePending_ == pending) return;
  devicePending_ = pending;
  emit devicePendingChanged();
}

bool StoreCapabilities::posPauseVisible() {
  const auto& c = caps();
  if (!c.onlineOrdering.enabled) return false;
  return c.posPauseAllowed.value_or(false);
}

QString StoreCapabilities::lockedLine(const Capability&, bool arabic) {
  return arabic ? QStringLiteral("مقفولة من إدارة الشركة") : QStringLiteral("Locked by the company admin");
}

}  // namespace vel
