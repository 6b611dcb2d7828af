/*
 * Answers the till's requests to list, approve or reject waiting devices, to refresh its profile
 * and to remove a display. The state is in the back end's seed: a decision takes the device out of
 * "pending_devices" and appends a record to "device_decisions". Two POST paths share one handler
 * and differ in their verbs. Seed members ending in "_refusal" make a path fail on purpose, and
 * they are looked at before anything is removed, so a refused request leaves the lists as they
 * were.
 */
#include "devices_hub_routes.h"

#include <QtCore/QUrl>

#include "auth_routes.h"
#include "fake_backend.h"

namespace vtest {

namespace {

using HubJson = nlohmann::ordered_json;

FakeResponse hubUnauthenticated()
{
  return FakeResponse::json(401, {{"code", "unauthenticated"}, {"message", "Unauthenticated"}});
}

// An id from the path is always text while the seed may hold a number; dumping the number 7 gives
// "7", so both can be compared.
std::string hubIdText(const HubJson& v) { return v.is_string() ? v.get<std::string>() : v.dump(); }

// Takes the entry of `list` whose "id" is `id` out; false when none is.
bool takeById(HubJson& list, const std::string& id)
{
  if (!list.is_array()) return false;
  for (auto it = list.begin(); it != list.end(); ++it) {
    if (it->is_object() && hubIdText(it->value("id", HubJson())) == id) {
      // Erasing invalidates the iterator, so the loop ends here; of two entries with the same id
      // only the first goes.
      list.erase(it);
      return true;
    }
  }
  return false;
}

// "<id>/<verb>" after `prefix` of the path as sent; the id decoded.
std::optional<std::pair<std::string, QString>> hubIdAndVerb(const FakeRequest& req, const QString& prefix)
{
  if (!req.encodedPath.startsWith(prefix)) return std::nullopt;
  // Split while still encoded, so an escaped slash stays part of the id: "a%2Fb/approve" gives the
  // id "a/b" and the verb "approve".
  const QStringList rest = req.encodedPath.mid(prefix.size()).split(u'/');
  if (rest.size() != 2 || rest[0].isEmpty()) return std::nullopt;
  return std::pair{QUrl::fromPercentEncoding(rest[0].toUtf8()).toStdString(), rest[1]};
}

FakeResponse decideDevice(FakeBackend& be, const FakeRequest& req, const QString& prefix, const char* yes,
                          const char* no, bool general)
{
  if (!req.header("Authorization").startsWith("Bearer ")) return hubUnauthenticated();
  HubJson& seed = be.seed();
  const auto target = hubIdAndVerb(req, prefix);
  if (!target || (target->second != QLatin1String(yes) && target->second != QLatin1String(no)))
    return FakeResponse::json(404, {{"message", "not found"}});
  // Only the general path can be made to look absent this way; the other one still decides the
  // same device, which is left waiting here.
  if (general && seed.value("device_decision_first_path", HubJson()) == "missing")
    return FakeResponse::json(404, {{"message", "not found"}});
  if (seed.contains("device_decision_refusal")) {
    const HubJson& refusal = seed["device_decision_refusal"];
    return FakeResponse::json(refusal.value("status", 500), refusal.value("body", HubJson::object()));
  }
  // Taking the entry out is also what turns a second decision on the same device into a 404.
  if (!takeById(seed["pending_devices"], target->first))
    return FakeResponse::json(404, {{"message", "This device is not waiting"}});
  const HubJson body = req.json();
  HubJson entry{{"id", target->first},
                {"decision", target->second.toStdString()},
                {"path", req.path.toStdString()},
                {"approver_id", body.is_object() ? body.value("approver_id", HubJson()) : HubJson()}};
  // Records which path and verb were used and who approved; the approver is null when the body
  // names none.
  seed["device_decisions"].push_back(entry);
  return FakeResponse::json(200, {{"data", {{"id", target->first}, {"status", target->second.toStdString()}}}});
}

}  // namespace

void installDevicesHubRoutes(FakeBackend& b)
{
  FakeBackend* be = &b;
  // Only filled in when absent, so lists that the seed brings along are kept.
  if (!b.seed().contains("pending_devices")) b.seed()["pending_devices"] = HubJson::array();
  if (!b.seed().contains("device_decisions")) b.seed()["device_decisions"] = HubJson::array();
  b.on("GET", "/api/store/devices/pending", [be](const FakeRequest& req) {
    if (!req.header("Authorization").startsWith("Bearer ")) return hubUnauthenticated();
    const HubJson& seed = be->seed();
    if (seed.contains("pending_devices_refusal"))
      return FakeResponse::json(seed["pending_devices_refusal"].get<int>(), {{"message", "refused"}});
    return FakeResponse::json(200, {{"data", {{"devices", seed["pending_devices"]}}}});
  });
  b.on("POST", "/api/store/devices/*", [be](const FakeRequest& req) {
    return decideDevice(*be, req, QStringLiteral("/api/store/devices/"), "approve", "reject", true);
  });
  b.on("POST", "/api/store/pos-devices/*", [be](const FakeRequest& req) {
    return decideDevice(*be, req, QStringLiteral("/api/store/pos-devices/"), "allow", "deny", false);
  });
  // The profile refresh is where the till learns the store's capabilities
  // (whether the devices pane shows, whether this till may approve devices).
  b.on("GET", "/api/auth/user/profile", [be](const FakeRequest& req) {
    // Needs a token that belongs to a user, whereas the other paths here accept any bearer header.
    const HubJson* user = userByToken(*be, req);
    if (!user) return hubUnauthenticated();
    HubJson body{{"user", signedInUser(*be, *user)}};
    // The const operator[] does not add a missing key, so the seed must hold a "store" by now. The
    // optional parts are sent only when the store has them.
    const HubJson& store = std::as_const(*be).seed()["store"];
    if (store.contains("capabilities")) body["capabilities"] = store["capabilities"];
    // The store's feature switches ("realtime_sync_v2", the live order feed).
    if (store.contains("features")) body["features"] = store["features"];
    return FakeResponse::json(200, body);
  });
  b.on("DELETE", "/api/store/displays/*", [be](const FakeRequest& req) {
    if (!req.header("Authorization").startsWith("Bearer ")) return hubUnauthenticated();
    HubJson& seed = be->seed();
    if (seed.contains("display_removal_refusal"))
      return FakeResponse::json(seed["display_removal_refusal"].get<int>(), {{"message", "refused"}});
    const QString prefix = QStringLiteral("/api/store/displays/");
    const QString segment = req.encodedPath.mid(prefix.size());
    // Exactly one segment may follow the prefix; an escaped slash passes, because the test is made
    // before decoding.
    if (!req.encodedPath.startsWith(prefix) || segment.isEmpty() || segment.contains(u'/'))
      return FakeResponse::json(404, {{"message", "not found"}});
    if (!takeById(seed["displays"], QUrl::fromPercentEncoding(segment.toUtf8()).toStdString()))
      return FakeResponse::json(404, {{"message", "not found"}});
    return FakeResponse::json(200, {{"data", {{"removed", true}}}});
  });
}

}  // namespace vtest
