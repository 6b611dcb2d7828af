/*
 * Offers free appointment slots, books them and searches clients, all against lists in the seed.
 * Availability and booking share their lookups and the overlap test salonBookTaken, so an
 * appointment stored by one request takes its times out of the next answer. A booking is checked
 * as a whole first: its body becomes segments, one staff member each, and appointments are stored
 * only after every segment has passed. The handlers run behind salonBookSignedIn, and the service
 * and staff pointers lead into the seed, so they serve for one request.
 */
#include "salon_booking_routes.h"

#include <QtCore/QDateTime>
#include <QtCore/QUrlQuery>

#include <algorithm>
#include <string>
#include <vector>

#include "auth_routes.h"
#include "fake_backend.h"

namespace vtest {
namespace {

using SalonBookJson = nlohmann::ordered_json;

// The spacing of the offered starts, and also the shortest slot offered.
constexpr int kSalonBookStepMinutes = 15;

std::string salonBookText(const SalonBookJson& v)
{
  if (v.is_string()) return v.get<std::string>();
  if (v.is_null()) return {};
  return v.dump();
}

// Puts an empty list in place of a missing or malformed one. That may add a key, and the seed is
// an ordered map whose entries then move, so a reference got here must not be used after a lookup
// that adds one.
SalonBookJson& salonBookList(FakeBackend& b, const char* key)
{
  SalonBookJson& list = b.seed()[key];
  if (!list.is_array()) list = SalonBookJson::array();
  return list;
}

const SalonBookJson* salonBookService(FakeBackend& b, const std::string& id)
{
  for (const SalonBookJson& s : salonBookList(b, "salon_services"))
    if (salonBookText(s.value("id", SalonBookJson())) == id) return &s;
  return nullptr;
}

const SalonBookJson* salonBookStaff(FakeBackend& b, const std::string& id)
{
  for (const SalonBookJson& s : salonBookList(b, "salon_staff"))
    if (salonBookText(s.value("id", SalonBookJson())) == id) return &s;
  return nullptr;
}

// A service without "eligible_staff" is offered by nobody.
bool salonBookEligible(const SalonBookJson& service, const std::string& staffId)
{
  for (const SalonBookJson& e : service.value("eligible_staff", SalonBookJson::array()))
    if (salonBookText(e.value("id", SalonBookJson())) == staffId) return true;
  return false;
}

// Reads a time with or without milliseconds; other values give an invalid QDateTime. Text without
// an offset counts as local time.
QDateTime salonBookInstant(const SalonBookJson& v)
{
  if (!v.is_string()) return {};
  const QString text = QString::fromStdString(v.get<std::string>());
  QDateTime at = QDateTime::fromString(text, Qt::ISODateWithMs);
  if (!at.isValid()) at = QDateTime::fromString(text, Qt::ISODate);
  return at;
}

std::string salonBookIso(const QDateTime& at) { return at.toUTC().toString(Qt::ISODateWithMs).toStdString(); }

// The working day of a staff member, local time: the seed's "hours"
// ({"from", "to"} as "HH:mm"), else 09:00 to 21:00.
std::pair<QTime, QTime> salonBookHours(const SalonBookJson& staff)
{
  const SalonBookJson hours = staff.value("hours", SalonBookJson::object());
  QTime from = QTime::fromString(QString::fromStdString(salonBookText(hours.value("from", SalonBookJson()))), u"HH:mm");
  QTime to = QTime::fromString(QString::fromStdString(salonBookText(hours.value("to", SalonBookJson()))), u"HH:mm");
  // Each end falls back by itself: hours with just a "from" of 10:00 give 10:00 to 21:00.
  if (!from.isValid()) from = QTime(9, 0);
  if (!to.isValid()) to = QTime(21, 0);
  return {from, to};
}

// Whether the staff member holds an appointment (not cancelled, not a
// no-show) overlapping [start, end).
bool salonBookTaken(FakeBackend& b, const std::string& staffId, const QDateTime& start, const QDateTime& end)
{
  for (const SalonBookJson& a : salonBookList(b, "appointments")) {
    if (salonBookText(a.value("staff_user_id", SalonBookJson())) != staffId) continue;
    const std::string status = salonBookText(a.value("status", SalonBookJson()));
    if (status == "cancelled" || status == "no_show") continue;
    const QDateTime s = salonBookInstant(a.value("starts_at", SalonBookJson()));
    const QDateTime e = salonBookInstant(a.value("ends_at", SalonBookJson()));
    // Touching times do not overlap: after 10:00 to 10:45 the next may start at 10:45. An
    // appointment whose times do not read blocks nothing.
    if (s.isValid() && e.isValid() && s < end && start < e) return true;
  }
  return false;
}

// The services are done one after the other, so 30 and 45 minutes make 75. A duration that is not
// a number adds 0.
int salonBookMinutes(const std::vector<const SalonBookJson*>& services)
{
  int sum = 0;
  for (const SalonBookJson* s : services) {
    const SalonBookJson& d = s->value("duration_minutes", SalonBookJson(0));
    sum += d.is_number() ? d.get<int>() : 0;
  }
  return sum;
}

FakeResponse salonBookInvalid(const char* field, const std::string& message)
{
  return FakeResponse::json(422, {{"message", message}, {"errors", {{field, {message}}}}});
}

// Every value of `key`, both decoded: a key sent as "service_ids%5B%5D"
// is "service_ids[]".
QStringList salonBookQuery(const FakeRequest& req, const QString& key)
{
  QStringList values;
  for (const auto& [k, v] : req.query.queryItems(QUrl::FullyDecoded))
    if (k == key) values << v;
  return values;
}

FakeResponse salonBookAvailability(FakeBackend& b, const FakeRequest& req)
{
  QStringList ids = salonBookQuery(req, QStringLiteral("service_ids[]"));
  // The single "service_id" is looked at only when the list form is absent.
  if (ids.isEmpty()) ids = salonBookQuery(req, QStringLiteral("service_id"));
  const QDate date = QDate::fromString(salonBookQuery(req, QStringLiteral("date")).value(0), u"yyyy-MM-dd");
  if (ids.isEmpty() || !date.isValid())
    return salonBookInvalid("date", "الخدمة والتاريخ مطلوبين / A service and a date are needed.");
  std::vector<const SalonBookJson*> services;
  for (const QString& id : ids) {
    const SalonBookJson* s = salonBookService(b, id.toStdString());
    if (!s) return FakeResponse::json(404, {{"message", "الخدمة غير موجودة / Service not found."}});
    services.push_back(s);
  }
  std::vector<std::string> staffIds;
  const QStringList asked = salonBookQuery(req, QStringLiteral("staff_user_id"));
  for (const SalonBookJson& st : salonBookList(b, "salon_staff")) {
    const std::string id = salonBookText(st.value("id", SalonBookJson()));
    if (!asked.isEmpty() && id != asked.front().toStdString()) continue;
    // One person has to offer all the services asked for, since a slot covers them back to back.
    if (std::all_of(services.begin(), services.end(), [&](const SalonBookJson* s) { return salonBookEligible(*s, id); }))
      staffIds.push_back(id);
  }
  // Services without a length would give empty slots, so a slot is at least 15 minutes.
  const int minutes = std::max(salonBookMinutes(services), kSalonBookStepMinutes);
  const QDateTime now = b.now();
  SalonBookJson data = SalonBookJson::array();
  for (const std::string& staffId : staffIds) {
    const auto [from, to] = salonBookHours(*salonBookStaff(b, staffId));
    const QDateTime close(date, to);
    SalonBookJson freeTimes = SalonBookJson::array();
    // A slot may end exactly at closing time but not later: with 75 minutes and a 21:00 close, the
    // last start is 19:45.
    for (QDateTime start(date, from); start.addSecs(qint64(minutes) * 60) <= close;
         start = start.addSecs(kSalonBookStepMinutes * 60)) {
      const QDateTime end = start.addSecs(qint64(minutes) * 60);
      // Starts before the backend's own clock are left out; one exactly now is offered if free.
      if (start < now || salonBookTaken(b, staffId, start, end)) continue;
      freeTimes.push_back({{"starts_at", salonBookIso(start)}, {"ends_at", salonBookIso(end)}});
    }
    // A staff member with no free time still gets an entry, with an empty list.
    data.push_back({{"staff_user_id", staffId}, {"slots", freeTimes}});
  }
  return FakeResponse::json(200, {{"data", data}});
}

// One staff member's part of a booking, worked out before anything is stored. The services point
// into the seed's own list, which must not change while the segment is used.
struct SalonBookSegment {
  std::string staffId;
  std::vector<const SalonBookJson*> services;
  QDateTime start;
  QDateTime end;
};

FakeResponse salonBookCreate(FakeBackend& b, const FakeRequest& req)
{
  const SalonBookJson body = req.json();
  if (!body.is_object()) return salonBookInvalid("body", "الطلب غير مفهوم / The request could not be read.");
  SalonBookJson parts = SalonBookJson::array();
  const bool grouped = body.contains("segments");
  if (grouped) {
    if (!body["segments"].is_array() || body["segments"].empty())
      return salonBookInvalid("segments", "الأجزاء غير صحيحة / The segments are not valid.");
    parts = body["segments"];
  } else {
    // A plain booking is made into one segment, so both forms go through the same checks. A
    // missing field becomes null, which the checks below refuse.
    parts.push_back({{"staff_user_id", body.value("staff_user_id", SalonBookJson())},
                     {"service_ids", body.value("service_ids", SalonBookJson())},
                     {"starts_at", body.value("starts_at", SalonBookJson())}});
  }
  std::vector<SalonBookSegment> segments;
  for (const SalonBookJson& part : parts) {
    if (!part.is_object()) return salonBookInvalid("segments", "الأجزاء غير صحيحة / The segments are not valid.");
    SalonBookSegment seg;
    seg.staffId = salonBookText(part.value("staff_user_id", SalonBookJson()));
    if (!salonBookStaff(b, seg.staffId))
      return salonBookInvalid("staff_user_id", "الموظفة غير موجودة / That staff member is not known.");
    const SalonBookJson ids = part.value("service_ids", SalonBookJson());
    if (!ids.is_array() || ids.empty())
      return salonBookInvalid("service_ids", "اختار خدمة واحدة على الأقل / Choose at least one service.");
    for (const SalonBookJson& id : ids) {
      const SalonBookJson* s = salonBookService(b, salonBookText(id));
      if (!s || !salonBookEligible(*s, seg.staffId))
        return salonBookInvalid("service_ids", "الخدمة مش متاحة للموظفة دي / That service is not offered by that staff member.");
      seg.services.push_back(s);
    }
    seg.start = salonBookInstant(part.value("starts_at", SalonBookJson()));
    if (!seg.start.isValid()) return salonBookInvalid("starts_at", "الوقت غير صحيح / The time is not valid.");
    // The end is worked out here, not taken from the body: 10:00 with services of 30 and 45
    // minutes ends at 11:15.
    seg.end = seg.start.addSecs(qint64(salonBookMinutes(seg.services)) * 60);
    segments.push_back(std::move(seg));
  }
  // Runs for all segments before the first is stored, so one taken time refuses the whole group.
  for (const SalonBookSegment& seg : segments)
    if (salonBookTaken(b, seg.staffId, seg.start, seg.end))
      return FakeResponse::json(422, {{"code", "slot_taken"},
                                      {"message", "الوقت ده اتحجز / That time is already taken."},
                                      {"errors", {{"starts_at", {"الوقت ده اتحجز / That time is already taken."}}}}});
  // The checks above have already looked up "salon_staff" and "appointments", so both keys exist
  // and the lookups in the loop add none that would move this reference.
  SalonBookJson& stored = salonBookList(b, "appointments");
  SalonBookJson made = SalonBookJson::array();
  for (const SalonBookSegment& seg : segments) {
    // Numbered by the length of the list, which grows with each one stored: after two appointments
    // comes "ap-3", with lines "ap-3-l1" and "ap-3-l2", and then "ap-4".
    const std::string id = "ap-" + std::to_string(stored.size() + 1);
    const SalonBookJson& staff = *salonBookStaff(b, seg.staffId);
    SalonBookJson lines = SalonBookJson::array();
    int line = 1;
    for (const SalonBookJson* s : seg.services)
      lines.push_back({{"id", id + "-l" + std::to_string(line++)},
                       {"service_id", s->value("id", SalonBookJson())},
                       {"staff_user_id", seg.staffId},
                       {"name_en", s->value("name_en", SalonBookJson(""))},
                       {"name_ar", s->value("name_ar", SalonBookJson(""))},
                       {"duration_minutes", s->value("duration_minutes", SalonBookJson(0))},
                       {"price", s->value("price", SalonBookJson(0))}});
    SalonBookJson a = {{"id", id}, {"store_id", 1}, {"staff_user_id", seg.staffId},
                       {"staff_name", staff.value("name", SalonBookJson(""))}};
    // These stand once in the body, so each appointment of a group gets the same ones; keys not
    // sent are left out.
    for (const char* key : {"customer_id", "customer_name", "customer_phone", "notes", "source"})
      if (body.contains(key)) a[key] = body[key];
    a["starts_at"] = salonBookIso(seg.start);
    a["ends_at"] = salonBookIso(seg.end);
    a["status"] = "booked";
    a["location_type"] = body.value("location_type", SalonBookJson("salon"));
    a["services"] = lines;
    stored.push_back(a);
    made.push_back(a);
  }
  // "data" is the first appointment; "group" holds the full list when the body used "segments",
  // even for one.
  SalonBookJson answer = {{"data", made.front()}};
  if (grouped) answer["group"] = made;
  // May add its key and move the lists, so it comes after the last use of "stored".
  SalonBookJson& left = b.seed()["salon_lose_answers"];
  FakeResponse response = FakeResponse::json(201, answer);
  // The booking is already stored when its answer is cut off. A value of 2 does this to the next
  // two bookings stored, and the third is answered as usual.
  if (left.is_number_integer() && left.get<int>() > 0) {
    left = left.get<int>() - 1;
    response.closeAfterBytes = 0;
  }
  return response;
}

FakeResponse salonBookClients(FakeBackend& b, const FakeRequest& req)
{
  const QString search = salonBookQuery(req, QStringLiteral("search")).value(0).trimmed();
  SalonBookJson data = SalonBookJson::array();
  for (const SalonBookJson& c : salonBookList(b, "salon_clients")) {
    const QString name = QString::fromStdString(salonBookText(c.value("name", SalonBookJson())));
    const QString phone = QString::fromStdString(salonBookText(c.value("phone", SalonBookJson())));
    // An empty search gives all clients. A name matches in any letter case, a phone by the
    // characters as typed.
    if (search.isEmpty() || name.contains(search, Qt::CaseInsensitive) || phone.contains(search)) data.push_back(c);
  }
  return FakeResponse::json(200, {{"data", data}});
}

template <class Answer>
FakeHandler salonBookSignedIn(FakeBackend& b, Answer answer)
{
  return [&b, answer](const FakeRequest& req) {
    if (!userByToken(b, req)) return FakeResponse::json(401, {{"message", "Unauthenticated."}});
    return answer(b, req);
  };
}

}  // namespace

void installSalonBookingRoutes(FakeBackend& b)
{
  b.on("GET", "/api/store/salon/clients", salonBookSignedIn(b, salonBookClients));
  b.on("GET", "/api/store/appointments/availability", salonBookSignedIn(b, salonBookAvailability));
  const FakeHandler create = b.idempotent([&b](const FakeRequest& r) { return salonBookCreate(b, r); });
  // The token is checked outside the idempotent wrapper, so a request without a known one does not
  // reach it. The inner lambda ignores the backend it is given, as create already holds it.
  b.on("POST", "/api/store/appointments",
       salonBookSignedIn(b, [create](FakeBackend&, const FakeRequest& req) { return create(req); }));
}

}  // namespace vtest
