/*
 * Lets this till act as the approver for devices waiting to join the store. The permission check
 * gates the fetch of the waiting list, whose answer first updates the store capabilities and is
 * then searched for the device array. A decision is posted to the general device path, at times
 * once more to the POS-device path, and a refusal becomes a text for the user. Headers come from
 * the stored preferences for each fetch or decision. A coroutine that still needs the service
 * after a wait first tests a weak pointer to its life token.
 */
#include "features/printing/scan/device_approval_service.h"

#include <QCoroTask>

#include "core/helpers/cache_helper.h"
#include "core/helpers/caching_data.h"
#include "core/i18n/app_i18n.h"
#include "core/network/api_path.h"
#include "core/network/http_helper.h"
#include "core/observability/report_caught.h"
#include "core/session/store_capabilities.h"

namespace vel {

namespace {

// A missing preference and one that fails to read both come back empty, so the header built from
// it is left out and the request still goes.
QString storedApprovalPref(const CacheHelper& prefs, const QString& key)
{
  try {
    return prefs.getDataString(key).value_or(QString());
  } catch (...) {
    return {};
  }
}

// The POS-device endpoints stand in only for tills and kitchen screens.
bool hasPosDevicePath(const PendingDevice& d)
{
  // A device that names no kind counts as a till here. With any other kind the first refusal is
  // final.
  return !d.kind || *d.kind == QLatin1String("pos") || *d.kind == QLatin1String("kds");
}

QString approvalText(bool arabic, const char* key) { return translateArabicOrEnglish(arabic, QString::fromLatin1(key)); }

}  // namespace

bool DeviceApprovalService::canApprove(StoreCapabilities& caps, const CacheHelper& prefs) {
  // The two capability checks come first, so the cached user is only read when they pass.
  if (!caps.devicesNavVisible() || !caps.posCanManageDevices()) return false;
  try {
    const auto cached = CachingData::getCachedUserDataCopy(prefs);
    return cached && cached->user && cached->user->holds(QStringLiteral("device_manage"));
  } catch (...) {
    // A cached user that cannot be read counts as having no permission.
    return false;
  }
}

HttpHeaders DeviceApprovalService::opts() const
{
  HttpHeaders h;
  // Token and branch are read anew here, so a new sign-in or another branch counts from the next
  // fetch or decision.
  const QString token = storedApprovalPref(prefs_, QStringLiteral("token"));
  if (!token.isEmpty()) h.set("Authorization", "Bearer " + token.toUtf8());
  h.set("Accept", "application/json");
  const QString branch = storedApprovalPref(prefs_, QStringLiteral("branchId"));
  if (!branch.isEmpty()) h.set("X-Branch-Id", branch.toUtf8());
  return h;
}

// Goes down one key per step until it meets an array. {"data":{"devices":[...]}} takes two steps:
// to "data", then to "devices".
QList<PendingDevice> DeviceApprovalService::list(const nlohmann::ordered_json& body)
{
  const nlohmann::ordered_json* at = &body;
  for (int step = 0; step < 3 && !at->is_array(); ++step) {
    if (!at->is_object()) return {};
    const nlohmann::ordered_json* next = nullptr;
    // The first key present wins, in this order, even when its value turns out to hold no list.
    for (const char* key : {"data", "devices", "pending"}) {
      const auto it = at->find(key);
      if (it != at->end()) {
        next = &*it;
        break;
      }
    }
    if (!next) return {};
    at = next;
  }
  QList<PendingDevice> out;
  // Three steps may still end on something that is not an array; that gives an empty list.
  if (!at->is_array()) return out;
  for (const auto& item : *at)
    if (std::optional<PendingDevice> d = PendingDevice::tryParse(item)) out.append(*d);
  return out;
}

QCoro::Task<QList<PendingDevice>> DeviceApprovalService::pending()
{
  if (!canApprove()) co_return QList<PendingDevice>{};
  try {
    const HttpHeaders headers = opts();
    // Taken before the wait: afterwards the service may be gone, and `alive_` itself could not be
    // read.
    const std::weak_ptr<bool> alive = alive_;
    const HttpResult r = co_await http_.client().get(kPendingPath, {}, headers);
    if (alive.expired() || !r) co_return QList<PendingDevice>{};
    // Runs only after the life check, since it reaches through a member.
    capabilities_.applyFrom(r.data());
    co_return list(r.data());
  } catch (...) {
    reportCaught(u"listing the devices waiting for approval");
  }
  co_return QList<PendingDevice>{};
}

// The code in the body is tested before the status, as it says more: a 403 with "kds_disabled"
// gives the kitchen screen text, not the general denial. A status with no case of its own, such as
// 500, gives the "failed" text.
QString DeviceApprovalService::message(const TransportError& error, bool arabic)
{
  if (!error.response) return approvalText(arabic, "devApproval.msg.offline");
  const std::optional<QString> code = StoreCapabilities::codeOf(error.body());
  if (code == QLatin1String("delivery_disabled")) return approvalText(arabic, "devApproval.msg.deliveryDisabled");
  if (code == QLatin1String("kds_disabled")) return approvalText(arabic, "devApproval.msg.kdsDisabled");
  if (code == QLatin1String("capability_locked")) return approvalText(arabic, "devApproval.msg.locked");
  const int status = error.response->status;
  if (status == 403) return approvalText(arabic, "devApproval.msg.denied");
  if (status == 404 || status == 410) return approvalText(arabic, "devApproval.msg.handled");
  if (status == 405 || status == 503) return approvalText(arabic, "devApproval.msg.notReady");
  return approvalText(arabic, "devApproval.msg.failed");
}

QCoro::Task<std::optional<QString>> DeviceApprovalService::decide(PendingDevice device, bool approve,
                                                                  std::optional<QString> approverId, bool arabic)
{
  const QString failed = approvalText(arabic, "devApproval.msg.failed");
  try {
    nlohmann::ordered_json body = nlohmann::ordered_json::object();
    if (approverId) body["approver_id"] = approverId->toStdString();
    // An id that cannot be one path segment ("", ".", "..") is never sent.
    const std::optional<QString> segment = ApiPath::segment(device.id);
    if (!segment) co_return failed;
    const HttpHeaders headers = opts();
    const QString path = QStringLiteral("/store/devices/") + *segment +
                         (approve ? QStringLiteral("/approve") : QStringLiteral("/reject"));
    const HttpBody sent(body);
    const std::weak_ptr<bool> alive = alive_;
    const HttpResult first = co_await http_.client().post(path, sent, headers);
    if (first) co_return std::nullopt;
    // A success above needs no member and returns first. The second try below uses `http_`, so it
    // needs the service alive.
    if (alive.expired()) co_return failed;
    const TransportError& error = first.error();
    const std::optional<int> status = error.status();
    // Example: approving a "kds" device that answers 404 goes on to "/store/pos-devices/", the id
    // and "/allow", with the same body and headers. If that is refused too, its error gives the
    // message and the first one is dropped.
    if ((status == 404 || status == 405) && hasPosDevicePath(device)) {
      const QString second = QStringLiteral("/store/pos-devices/") + *segment +
                             (approve ? QStringLiteral("/allow") : QStringLiteral("/deny"));
      const HttpResult again = co_await http_.client().post(second, sent, headers);
      if (again) co_return std::nullopt;
      co_return message(again.error(), arabic);
    }
    co_return message(error, arabic);
  } catch (...) {
    reportCaught(u"sending a device decision");
  }
  co_return failed;
}

}  // namespace vel
