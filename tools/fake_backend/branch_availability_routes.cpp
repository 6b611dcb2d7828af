// A branch's online availability, its pause and resume on the fake back end.
#include "branch_availability_routes.h"

#include <QtCore/QUrl>

#include "auth_routes.h"
#include "fake_backend.h"

namespace vtest {
namespace {

using AvailabilityJson = nlohmann::ordered_json;

// Ids compare as text, so a branch stored with id 7 matches "7" from the path. Null or a missing
// member gives the empty string.
std::string availabilityText(const AvailabilityJson& v)
{
  if (v.is_string()) return v.get<std::string>();
  if (v.is_null()) return {};
  return v.dump();
}

FakeResponse availabilityRefusal(int status, const char* code, const char* message)
{
  return FakeResponse::json(status, {{"code", code}, {"message", message}});
}

// Has to pass before availabilityEntry is called with an id from a request, since that call would
// add an entry for an unknown branch.
bool availabilityBranchKnown(const FakeBackend& b, const std::string& id)
{
  const AvailabilityJson& branches = b.seed().value("branches", AvailabilityJson::array());
  if (!branches.is_array()) return false;
  for (const AvailabilityJson& branch : branches)
    if (branch.is_object() && availabilityText(branch.value("id", AvailabilityJson())) == id) return true;
  return false;
}

// The branch's entry, made on first use.
AvailabilityJson& availabilityEntry(FakeBackend& b, const std::string& id)
{
  // Both lookups insert a missing key, and a value of the wrong type is replaced by an empty
  // object. The first use can move the seed's other members, so references taken into the seed
  // earlier must not be used afterwards.
  AvailabilityJson& all = b.seed()["branch_availability"];
  if (!all.is_object()) all = AvailabilityJson::object();
  AvailabilityJson& entry = all[id];
  if (!entry.is_object()) entry = AvailabilityJson::object();
  return entry;
}

// Writes UTC with milliseconds, the format availabilityPausedUntil parses back.
QString availabilityIso(const QDateTime& t) { return t.toUTC().toString(Qt::ISODateWithMs); }

// The pause's end, while it lies ahead of the back end's clock.
std::optional<QDateTime> availabilityPausedUntil(const FakeBackend& b, const AvailabilityJson& entry)
{
  const QString text = QString::fromStdString(availabilityText(entry.value("paused_until", AvailabilityJson())));
  const QDateTime at = QDateTime::fromString(text, Qt::ISODateWithMs);
  // Missing, null or unreadable text gives an invalid time and means no pause. An end exactly at
  // the present moment counts as over.
  if (!at.isValid() || at <= b.now()) return std::nullopt;
  return at;
}

AvailabilityJson availabilityCapabilities(const FakeBackend& b)
{
  const AvailabilityJson& store = b.seed().value("store", AvailabilityJson::object());
  if (store.is_object() && store.contains("capabilities")) return store["capabilities"];
  return {{"online_ordering", {{"enabled", true}}}, {"pos_pause", {{"allowed", true}}}};
}

// Pausing is locked by "pos_pause": false or by {"allowed": false}. A missing member reads as
// null, which does not equal false, so it leaves pausing open. The number 0 does not lock it
// either, because JSON numbers and booleans never compare equal here.
bool availabilityPauseLocked(const FakeBackend& b)
{
  const AvailabilityJson caps = availabilityCapabilities(b);
  const AvailabilityJson pause = caps.is_object() ? caps.value("pos_pause", AvailabilityJson()) : AvailabilityJson();
  return pause == false || (pause.is_object() && pause.value("allowed", AvailabilityJson()) == false);
}

AvailabilityJson availabilityShown(FakeBackend& b, const std::string& id)
{
  AvailabilityJson& entry = availabilityEntry(b, id);
  // A pause that has run out is cleared in the seed itself, so even a GET can write.
  // "paused_until" is then an explicit null in the answer.
  if (!availabilityPausedUntil(b, entry)) {
    entry["paused_until"] = nullptr;
    entry.erase("customer_label");
  }
  // The label is dropped from a copy only; the seed keeps "pause_label" for the next pause.
  AvailabilityJson shown = entry;
  shown.erase("pause_label");
  return shown;
}

FakeResponse availabilityAnswer(FakeBackend& b, const std::string& id)
{
  return FakeResponse::json(200, {{"availability", availabilityShown(b, id)}, {"capabilities", availabilityCapabilities(b)}});
}

FakeResponse availabilityPause(FakeBackend& b, const std::string& id, const FakeRequest& req)
{
  // The lock is tested before the body, so a locked store answers 403 even to a malformed request.
  if (availabilityPauseLocked(b))
    return availabilityRefusal(403, "capability_locked", "Pausing from the POS is turned off for this store.");
  const AvailabilityJson body = req.json();
  if (!body.is_object()) return availabilityRefusal(422, "invalid_body", "minutes or until is required");
  // Read once, so the test and the computed end use the same moment.
  const QDateTime now = b.now();
  std::optional<QDateTime> until;
  const AvailabilityJson minutes = body.value("minutes", AvailabilityJson());
  // Whole minutes win over "until" when both are sent. 30 gives an end 1800 seconds ahead, and
  // 2880 is 48 hours. A decimal or a quoted "30" is not an integer and falls through to the next
  // branch.
  if (minutes.is_number_integer()) {
    const auto m = minutes.get<long long>();
    if (m < 1 || m > 2880) return availabilityRefusal(422, "invalid_minutes", "minutes must be 1 to 2880");
    until = now.addSecs(60 * m);
  } else if (body.value("until_closing", AvailabilityJson()) == true) {
    const QDateTime at =
        QDateTime::fromString(QString::fromStdString(availabilityText(body.value("until", AvailabilityJson()))), Qt::ISODateWithMs);
    if (!at.isValid() || at <= now) return availabilityRefusal(422, "invalid_until", "until must be a time ahead");
    until = at;
  } else {
    return availabilityRefusal(422, "invalid_body", "minutes or until is required");
  }
  // The entry is first touched once the end is known to be valid, so a refused pause changes
  // nothing.
  AvailabilityJson& entry = availabilityEntry(b, id);
  // Stored in UTC whatever offset was sent: 12:00 at +03:00 is kept as 09:00:00.000Z.
  entry["paused_until"] = availabilityIso(*until).toStdString();
  entry["pause_reason"] = availabilityText(body.value("reason", AvailabilityJson()));
  if (entry.contains("pause_label")) entry["customer_label"] = entry["pause_label"];
  return availabilityAnswer(b, id);
}

// Needs no pausing capability, so a pause can be ended after the store was locked. Resuming a
// branch that is not paused gives the same answer.
FakeResponse availabilityResume(FakeBackend& b, const std::string& id)
{
  AvailabilityJson& entry = availabilityEntry(b, id);
  entry["paused_until"] = nullptr;
  entry.erase("customer_label");
  entry.erase("pause_reason");
  return availabilityAnswer(b, id);
}

FakeResponse availabilityRoute(FakeBackend& b, const FakeRequest& req)
{
  if (!userByToken(b, req)) return availabilityRefusal(401, "unauthenticated", "Unauthenticated.");
  // The id is the first segment as sent: an id holding a slash comes encoded.
  const QString prefix = QStringLiteral("/api/store/branch/");
  // The path is split while still encoded and only then decoded. "a%2Fb/availability" gives the id
  // "a/b"; decoding first would cut it down to "a".
  const QStringList parts = req.encodedPath.mid(prefix.size()).split(u'/');
  const std::string id = QUrl::fromPercentEncoding(parts.value(0).toUtf8()).toStdString();
  const QString rest = parts.mid(1).join(u'/');
  if (id.empty() || !availabilityBranchKnown(b, id)) return availabilityRefusal(404, "not_found", "Branch not found");
  if (req.method == "GET" && rest == u"availability") return availabilityAnswer(b, id);
  if (req.method == "POST" && rest == u"availability/busy") return availabilityPause(b, id, req);
  if (req.method == "POST" && rest == u"availability/resume") return availabilityResume(b, id);
  return availabilityRefusal(404, "not_found", "not found");
}

FakeResponse availabilityBusyChips(FakeBackend& b, const FakeRequest& req)
{
  if (!userByToken(b, req)) return availabilityRefusal(401, "unauthenticated", "Unauthenticated.");
  AvailabilityJson list = AvailabilityJson::array();
  // A copy, not a reference: availabilityEntry in the loop may add a member to the seed and move
  // the branches while they are being walked.
  const AvailabilityJson branches = b.seed().value("branches", AvailabilityJson::array());
  for (const AvailabilityJson& branch : branches) {
    if (!branch.is_object()) continue;
    const std::string id = availabilityText(branch.value("id", AvailabilityJson()));
    const std::optional<QDateTime> until = availabilityPausedUntil(b, availabilityEntry(b, id));
    // The id goes out in the type the seed holds, so a number stays a number; only the lookup uses
    // its text. A pause that has run out shows as "off" but is not cleared here.
    list.push_back({{"branch_id", branch.value("id", AvailabilityJson())},
                    {"busy_mode", until ? "paused" : "off"},
                    {"is_paused", until.has_value()},
                    {"busy_until", until ? AvailabilityJson(availabilityIso(*until).toStdString()) : AvailabilityJson()},
                    {"presets", AvailabilityJson::array()}});
  }
  return FakeResponse::json(200, {{"data", list}});
}

}  // namespace

void installBranchAvailabilityRoutes(FakeBackend& b)
{
  // GET and POST share one router that tells the actions apart by the rest of the path. The busy
  // chip's path has no slash after "branch", so it lies outside the wildcard.
  b.on("GET", "/api/store/branch/*", [&b](const FakeRequest& req) { return availabilityRoute(b, req); });
  b.on("POST", "/api/store/branch/*", b.idempotent([&b](const FakeRequest& req) { return availabilityRoute(b, req); }));
  b.on("GET", "/api/store/branch-busy", [&b](const FakeRequest& req) { return availabilityBusyChips(b, req); });
}

}  // namespace vtest
