/*
 * Runs table bookings as a small database inside the seed, so a booking made by one request shows
 * up in the next. The handlers are wrapped by resvFakeSignedIn, which checks the token and makes
 * sure the keys they rely on exist. A written body passes resvFakeInvalid and then
 * resvFakeTakeFields, which stores starts in UTC; resvFakeRow adds local times, actions and the
 * table to an answer without storing them. References into the seed are held during a request, so
 * no new top-level key may be added while one is in use.
 */
#include "reservations_routes.h"

#include <QtCore/QDateTime>
#include <QtCore/QStringList>

#include <algorithm>
#include <string>

#include "auth_routes.h"
#include "fake_backend.h"

namespace vtest {
namespace {

using ResvFakeJson = nlohmann::ordered_json;

// Ids and seats may be numbers or text in the seed; as text, 7 and "7" compare equal. Null, also
// used for a missing key, becomes empty text.
std::string resvFakeText(const ResvFakeJson& v)
{
  if (v.is_string()) return v.get<std::string>();
  if (v.is_null()) return {};
  return v.dump();
}

// Tries the form with milliseconds, then the one without. Anything else gives an invalid
// QDateTime, which callers test with isValid(). Text without an offset is read as local time.
QDateTime resvFakeInstant(const ResvFakeJson& v)
{
  if (!v.is_string()) return {};
  const QString text = QString::fromStdString(v.get<std::string>());
  QDateTime at = QDateTime::fromString(text, Qt::ISODateWithMs);
  if (!at.isValid()) at = QDateTime::fromString(text, Qt::ISODate);
  return at;
}

// A missing status counts as pending. "seated" is live too, so a seated party still blocks its
// table and stays in the upcoming list.
bool resvFakeLive(const ResvFakeJson& r)
{
  const std::string s = r.value("status", "pending");
  return s != "cancelled" && s != "canceled" && s != "no_show" && s != "completed";
}

// Decides which steps a status allows: rows show this list, and resvFakeStatus refuses an action
// that is not in it.
ResvFakeJson resvFakeActions(const std::string& status)
{
  if (status == "pending") return ResvFakeJson::array({"confirm", "cancel"});
  if (status == "confirmed") return ResvFakeJson::array({"seat", "cancel"});
  return ResvFakeJson::array();
}

// The pointer leads into the seed and holds until the table list changes. An empty id is turned
// away early, as a table without an id would otherwise match it.
const ResvFakeJson* resvFakeTable(FakeBackend& b, const std::string& id)
{
  const ResvFakeJson& tables = b.seed()["floor_tables"];
  if (!tables.is_array() || id.empty()) return nullptr;
  for (const ResvFakeJson& t : tables)
    if (resvFakeText(t.value("id", ResvFakeJson())) == id) return &t;
  return nullptr;
}

ResvFakeJson resvFakeRow(FakeBackend& b, const ResvFakeJson& r)
{
  ResvFakeJson row = r;
  // A start that does not read leaves both local texts empty and "is_today" false.
  const QDateTime at = resvFakeInstant(r.value("start_at", ResvFakeJson())).toLocalTime();
  row["local_time"] = at.time().toString(QStringLiteral("HH:mm")).toStdString();
  row["local_date"] = at.date().toString(QStringLiteral("yyyy-MM-dd")).toStdString();
  row["is_today"] = at.date() == QDate::currentDate();
  row["actions"] = resvFakeActions(r.value("status", "pending"));
  const std::string tableId = resvFakeText(r.value("table_id", ResvFakeJson()));
  if (const ResvFakeJson* t = resvFakeTable(b, tableId))
    row["table"] = {{"id", t->value("id", ResvFakeJson())}, {"name_en", t->value("name_en", "")},
                    {"name_ar", t->value("name_ar", "")}};
  else
    row["table"] = nullptr;
  return row;
}

ResvFakeJson& resvFakeList(FakeBackend& b)
{
  ResvFakeJson& list = b.seed()["reservations"];
  if (!list.is_array()) list = ResvFakeJson::array();
  return list;
}

// The pointer is writable, so a change through it is the update itself. Pushing a new booking may
// move the entries and end its use.
ResvFakeJson* resvFakeFind(FakeBackend& b, const QString& id)
{
  for (ResvFakeJson& r : resvFakeList(b))
    if (resvFakeText(r.value("id", ResvFakeJson())) == id.toStdString()) return &r;
  return nullptr;
}

bool resvFakeTableFree(FakeBackend& b, const std::string& tableId, const QDateTime& start, const std::string& excludeId)
{
  for (const ResvFakeJson& r : resvFakeList(b)) {
    if (!resvFakeLive(r) || resvFakeText(r.value("id", ResvFakeJson())) == excludeId) continue;
    if (resvFakeText(r.value("table_id", ResvFakeJson())) != tableId) continue;
    const QDateTime other = resvFakeInstant(r.value("start_at", ResvFakeJson()));
    // Two hours either way, the ends left out: a booking at 20:00 blocks starts after 18:00 and
    // before 22:00, while 22:00 itself, 7200 seconds away, is free.
    if (other.isValid() && std::abs(other.secsTo(start)) < 2 * 3600) return false;
  }
  return true;
}

// Seats that do not read as a whole number count as 0, so such a table fits no party of one or
// more.
int resvFakeSeats(const ResvFakeJson& t)
{
  bool ok = false;
  const int n = QString::fromStdString(resvFakeText(t.value("seats", ResvFakeJson()))).toInt(&ok);
  return ok ? n : 0;
}

// The refusal of a body that does not hold a booking; null when it does.
ResvFakeJson resvFakeInvalid(const ResvFakeJson& body, bool creating)
{
  ResvFakeJson errors = ResvFakeJson::object();
  // Creating needs all three fields, while an update checks just the ones it sends: a body with
  // only "notes" passes.
  if (creating || body.contains("party_size")) {
    const ResvFakeJson& p = body.value("party_size", ResvFakeJson());
    if (!p.is_number_integer() || p.get<int>() < 1 || p.get<int>() > 50)
      errors["party_size"] = ResvFakeJson::array({"حجم المجموعة غير صالح / The party size must be 1 to 50."});
  }
  if ((creating || body.contains("start_at")) && !resvFakeInstant(body.value("start_at", ResvFakeJson())).isValid())
    errors["start_at"] = ResvFakeJson::array({"وقت غير صالح / The start time is not valid."});
  if (creating || body.contains("customer_name")) {
    const ResvFakeJson& n = body.value("customer_name", ResvFakeJson());
    if (!n.is_string() || QString::fromStdString(n.get<std::string>()).trimmed().isEmpty())
      errors["customer_name"] = ResvFakeJson::array({"الاسم مطلوب / The name is required."});
  }
  if (errors.empty()) return nullptr;
  return {{"message", "The given data was invalid."}, {"errors", errors}};
}

FakeResponse resvFakeUpcoming(FakeBackend& b, const FakeRequest& req)
{
  bool ok = false;
  int perPage = req.query.queryItemValue(QStringLiteral("per_page"), QUrl::FullyDecoded).toInt(&ok);
  // A number out of range falls back to 50 rather than to the nearest limit, so 0 and 200 both
  // give 50.
  if (!ok || perPage < 1 || perPage > 50) perPage = 50;
  std::vector<ResvFakeJson> live;
  int pending = 0;
  for (const ResvFakeJson& r : resvFakeList(b)) {
    if (!resvFakeLive(r)) continue;
    live.push_back(r);
    // Counted over all live bookings, before the page is cut: with 12 pending and "per_page" 5,
    // the count says 12 beside five rows.
    if (r.value("status", "pending") == "pending") ++pending;
  }
  // Sorts the copies, so the seed keeps its own order; bookings with the same start stay in the
  // order they were stored.
  std::stable_sort(live.begin(), live.end(), [](const ResvFakeJson& x, const ResvFakeJson& y) {
    return resvFakeInstant(x.value("start_at", ResvFakeJson())) < resvFakeInstant(y.value("start_at", ResvFakeJson()));
  });
  ResvFakeJson data = ResvFakeJson::array();
  for (std::size_t i = 0; i < live.size() && int(i) < perPage; ++i) data.push_back(resvFakeRow(b, live[i]));
  return FakeResponse::json(200, {{"data", data}, {"counts", {{"pending", pending}}}});
}

FakeResponse resvFakeAvailability(FakeBackend& b, const FakeRequest& req)
{
  const QDate day = QDate::fromString(req.query.queryItemValue(QStringLiteral("date"), QUrl::FullyDecoded), QStringLiteral("yyyy-MM-dd"));
  bool ok = false;
  const int party = req.query.queryItemValue(QStringLiteral("party_size"), QUrl::FullyDecoded).toInt(&ok);
  if (!day.isValid() || !ok || party < 1 || party > 50)
    return FakeResponse::json(422, {{"message", "The date or the party size is not valid."}});
  // A seeded list replaces the default rather than adding to it, so an empty list leaves every
  // slot available. Stored bookings play no part here.
  QStringList full{QStringLiteral("20:00")};
  const auto knob = b.seed().find("reservation_full_slots");
  if (knob != b.seed().end() && knob->is_array()) {
    full.clear();
    for (const ResvFakeJson& f : *knob) full << QString::fromStdString(resvFakeText(f));
  }
  ResvFakeJson data = ResvFakeJson::array();
  // Minutes since midnight, 720 to 1320 with both ends included, which makes 21 slots; 750 becomes
  // 12:30.
  for (int minutes = 12 * 60; minutes <= 22 * 60; minutes += 30) {
    const QDateTime at(day, QTime(minutes / 60, minutes % 60));
    const QString label = at.time().toString(QStringLiteral("HH:mm"));
    data.push_back({{"start_at", at.toUTC().toString(Qt::ISODate).toStdString()},
                    {"time", label.toStdString()},
                    {"available", !full.contains(label)}});
  }
  return FakeResponse::json(200, {{"data", data}});
}

FakeResponse resvFakeFreeTables(FakeBackend& b, const FakeRequest& req)
{
  const QDateTime start = resvFakeInstant(req.query.queryItemValue(QStringLiteral("start_at"), QUrl::FullyDecoded).toStdString());
  bool ok = false;
  const int party = req.query.queryItemValue(QStringLiteral("party_size"), QUrl::FullyDecoded).toInt(&ok);
  if (!start.isValid() || !ok) return FakeResponse::json(422, {{"message", "The start or the party size is not valid."}});
  // The id of a booking being moved, which would otherwise find its own table taken.
  const std::string exclude = req.query.queryItemValue(QStringLiteral("exclude_id"), QUrl::FullyDecoded).toStdString();
  ResvFakeJson data = ResvFakeJson::array();
  const ResvFakeJson& tables = b.seed()["floor_tables"];
  if (tables.is_array())
    for (const ResvFakeJson& t : tables) {
      const std::string id = resvFakeText(t.value("id", ResvFakeJson()));
      data.push_back({{"id", t.value("id", ResvFakeJson())},
                      {"name_en", t.value("name_en", "")},
                      {"name_ar", t.value("name_ar", "")},
                      {"seats", resvFakeSeats(t)},
                      {"free", resvFakeTableFree(b, id, start, exclude)},
                      {"fits", resvFakeSeats(t) >= party}});
    }
  return FakeResponse::json(200, {{"data", data}});
}

// Copies just the listed keys, so a body cannot change "id", "status" or "source" this way. It
// runs after resvFakeInvalid, since a start that does not read would be stored as empty text.
void resvFakeTakeFields(ResvFakeJson& stored, const ResvFakeJson& body)
{
  for (const char* key : {"party_size", "start_at", "customer_name", "customer_phone", "notes", "table_id"})
    if (body.contains(key)) stored[key] = body[key];
  // Brings whatever offset was sent to UTC: 20:00 at +03:00 is stored as 17:00 UTC.
  if (stored.contains("start_at"))
    stored["start_at"] = resvFakeInstant(stored["start_at"]).toUTC().toString(Qt::ISODateWithMs).toStdString();
}

FakeResponse resvFakeCreate(FakeBackend& b, const FakeRequest& req)
{
  // Parsing without exceptions yields a discarded value for bad JSON, which is no object and so
  // gets the 400.
  const ResvFakeJson body = ResvFakeJson::parse(req.body.toStdString(), nullptr, false);
  if (!body.is_object()) return FakeResponse::json(400, {{"message", "The body is not JSON."}});
  const ResvFakeJson refusal = resvFakeInvalid(body, true);
  if (!refusal.is_null()) return FakeResponse::json(422, refusal);
  // The seed is an ordered map: a key added to it moves the others, so no
  // reference into it is held across an insertion.
  const ResvFakeJson counter = b.seed().value("reservation_next_id", ResvFakeJson());
  const int next = counter.is_number_integer() ? counter.get<int>() : 1;
  b.seed()["reservation_next_id"] = next + 1;
  resvFakeList(b);
  ResvFakeJson stored{{"id", "r-" + std::to_string(next)}, {"status", "pending"}};
  resvFakeTakeFields(stored, body);
  stored["source"] = body.value("source", ResvFakeJson());
  // A body that has the "table_id" key, even as null, is not assigned a table. Tables are tried in
  // seed order, and when none fits the booking is kept without one.
  if (!body.contains("table_id") && body.value("auto_assign_table", false) == true) {
    const QDateTime start = resvFakeInstant(stored["start_at"]);
    const ResvFakeJson& tables = b.seed()["floor_tables"];
    if (tables.is_array())
      for (const ResvFakeJson& t : tables) {
        const std::string id = resvFakeText(t.value("id", ResvFakeJson()));
        if (resvFakeSeats(t) >= stored["party_size"].get<int>() && resvFakeTableFree(b, id, start, "")) {
          stored["table_id"] = t.value("id", ResvFakeJson());
          break;
        }
      }
  }
  ResvFakeJson row = resvFakeRow(b, stored);
  resvFakeList(b).push_back(stored);
  return FakeResponse::json(201, {{"data", row}});
}

FakeResponse resvFakeUpdate(FakeBackend& b, const FakeRequest& req)
{
  ResvFakeJson* stored = resvFakeFind(b, req.params.value(QStringLiteral("id")));
  if (!stored) return FakeResponse::json(404, {{"message", "Reservation not found."}});
  const ResvFakeJson body = ResvFakeJson::parse(req.body.toStdString(), nullptr, false);
  if (!body.is_object()) return FakeResponse::json(400, {{"message", "The body is not JSON."}});
  const ResvFakeJson refusal = resvFakeInvalid(body, false);
  if (!refusal.is_null()) return FakeResponse::json(422, refusal);
  resvFakeTakeFields(*stored, body);
  return FakeResponse::json(200, {{"data", resvFakeRow(b, *stored)}});
}

FakeResponse resvFakeStatus(FakeBackend& b, const FakeRequest& req)
{
  ResvFakeJson* stored = resvFakeFind(b, req.params.value(QStringLiteral("id")));
  if (!stored) return FakeResponse::json(404, {{"message", "Reservation not found."}});
  const ResvFakeJson body = ResvFakeJson::parse(req.body.toStdString(), nullptr, false);
  // A body that is not an object gives an empty action, which no status allows, so it ends in the
  // same 422 as a wrong one. So does confirming a second time, as the stored status has moved on.
  const std::string action = body.is_object() ? resvFakeText(body.value("action", ResvFakeJson())) : std::string();
  const ResvFakeJson allowed = resvFakeActions(stored->value("status", "pending"));
  if (std::find(allowed.begin(), allowed.end(), action) == allowed.end())
    return FakeResponse::json(422, {{"code", "action_not_allowed"},
                                    {"message", "الإجراء غير مسموح / This action is not allowed now."}});
  (*stored)["status"] = action == "confirm" ? "confirmed" : action == "seat" ? "seated" : "cancelled";
  return FakeResponse::json(200, {{"data", resvFakeRow(b, *stored)}});
}

// Turns an answer function into a handler that runs it just for a known token. The handler keeps a
// reference to the backend, which has to outlive it.
template <class Answer>
FakeHandler resvFakeSignedIn(FakeBackend& b, Answer answer)
{
  return [&b, answer](const FakeRequest& req) {
    if (!userByToken(b, req)) return FakeResponse::json(401, {{"message", "Unauthenticated."}});
    // Both lists exist before an answer holds a reference into the seed.
    for (const char* key : {"reservations", "floor_tables"})
      if (!b.seed().contains(key) || !b.seed()[key].is_array()) b.seed()[key] = ResvFakeJson::array();
    if (!b.seed().contains("reservation_next_id")) b.seed()["reservation_next_id"] = 1;
    return answer(b, req);
  };
}

// A booking the seed holds for "today" ("starts_today": true) is dated when
// the back end starts: a fixed date would lie in the past a day later. It
// starts on the first half hour at least an hour ahead, and still today.
void resvFakeDateTodays(FakeBackend& b)
{
  if (!b.seed().contains("reservations") || !b.seed()["reservations"].is_array()) return;
  const QDateTime now = QDateTime::currentDateTime();
  const QDateTime latest(now.date(), QTime(23, 30));
  QDateTime start = now.addSecs(3600);
  // Minutes below 30 become 30 and others 0, and the next line moves the latter on an hour. At
  // 14:10 the start goes from 15:10 to 15:30; at 14:40 it goes from 15:40 to 15:00 and then 16:00.
  start = QDateTime(start.date(), QTime(start.time().hour(), start.time().minute() < 30 ? 30 : 0));
  if (start.time().minute() == 0) start = start.addSecs(3600);
  // Late in the evening the start lands on the next day: at 23:10 it is 00:30, brought back to
  // 23:30 today.
  if (start > latest) start = latest;
  for (ResvFakeJson& r : b.seed()["reservations"]) {
    if (!r.is_object() || r.value("starts_today", false) != true) continue;
    // The mark is taken out so that answers do not carry it; a "start_at" already there is
    // replaced.
    r.erase("starts_today");
    r["start_at"] = start.toUTC().toString(Qt::ISODateWithMs).toStdString();
  }
}

}  // namespace

void installReservationsRoutes(FakeBackend& b)
{
  resvFakeDateTodays(b);
  b.on("GET", "/api/store/reservations", resvFakeSignedIn(b, resvFakeUpcoming));
  b.on("GET", "/api/store/reservations/availability", resvFakeSignedIn(b, resvFakeAvailability));
  b.on("GET", "/api/store/reservations/free-tables", resvFakeSignedIn(b, resvFakeFreeTables));
  b.on("POST", "/api/store/reservations", resvFakeSignedIn(b, resvFakeCreate));
  b.on("PUT", "/api/store/reservations/:id", resvFakeSignedIn(b, resvFakeUpdate));
  b.on("PATCH", "/api/store/reservations/:id/status", resvFakeSignedIn(b, resvFakeStatus));
}

}  // namespace vtest
