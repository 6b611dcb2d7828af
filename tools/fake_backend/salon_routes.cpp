#include "salon_routes.h"

#include <QtCore/QDateTime>

#include <string>

#include "auth_routes.h"
#include "fake_backend.h"

namespace vtest {
namespace {

using SalonFakeJson = nlohmann::ordered_json;

std::string salonFakeText(const SalonFakeJson& v)
{
  if (v.is_string()) return v.get<std::string>();
  if (v.is_null()) return {};
  return v.dump();
}

SalonFakeJson& salonFakeList(FakeBackend& b, const char* key)
{
  SalonFakeJson& list = b.seed()[key];
  if (!list.is_array()) list = SalonFakeJson::array();
  return list;
}

SalonFakeJson* salonFakeFind(FakeBackend& b, const QString& id)
{
  for (SalonFakeJson& a : salonFakeList(b, "appointments"))
    if (salonFakeText(a.value("id", SalonFakeJson())) == id.toStdString()) return &a;
  return nullptr;
}

QDateTime salonFakeInstant(const SalonFakeJson& v)
{
  if (!v.is_string()) return {};
  const QString text = QString::fromStdString(v.get<std::string>());
  QDateTime at = QDateTime::fromString(text, Qt::ISODateWithMs);
  if (!at.isValid()) at = QDateTime::fromString(text, Qt::ISODate);
  return at;
}

FakeResponse salonFakeToday(FakeBackend& b, const FakeRequest&)
{
  SalonFakeJson data = SalonFakeJson::array();
  const QDate today = QDate::currentDate();
  for (const SalonFakeJson& a : salonFakeList(b, "appointments"))
    if (salonFakeInstant(a.value("starts_at", SalonFakeJson())).toLocalTime().date() == today) data.push_back(a);
  return FakeResponse::json(200, {{"data", data}});
}

FakeResponse salonFakeNotAllowed()
{
  return FakeResponse::json(422, {{"code", "action_not_allowed"},
                                  {"message", "الإجراء غير مسموح / This action is not allowed now."}});
}

// The next status for an action from `status`; empty when not allowed.
std::string salonFakeNext(const std::string& status, const std::string& action)
{
  const bool waiting = status == "booked" || status == "confirmed";
  if (action == "confirm" && status == "booked") return "confirmed";
  if (action == "no_show" && waiting) return "no_show";
  if (action == "cancel" && (waiting || status == "checked_in")) return "cancelled";
  if (action == "check_in" && waiting) return "checked_in";
  return {};
}

FakeResponse salonFakeMove(FakeBackend& b, const FakeRequest& req, const std::string& action)
{
  SalonFakeJson* stored = salonFakeFind(b, req.params.value(QStringLiteral("id")));
  if (!stored) return FakeResponse::json(404, {{"message", "Appointment not found."}});
  const std::string next = salonFakeNext(stored->value("status", ""), action);
  if (next.empty()) return salonFakeNotAllowed();
  (*stored)["status"] = next;
  FakeResponse answer = FakeResponse::json(200, {{"data", *stored}});
  SalonFakeJson& left = b.seed()["salon_lose_answers"];
  if (left.is_number_integer() && left.get<int>() > 0) {
    left = left.get<int>() - 1;
    answer.closeAfterBytes = 0;
  }
  return answer;
}

FakeResponse salonFakeAction(FakeBackend& b, const FakeRequest& req)
{
  const SalonFakeJson body = req.json();
  const std::string action = body.is_object() ? salonFakeText(body.value("action", SalonFakeJson())) : std::string();
  if (action != "confirm" && action != "cancel" && action != "no_show") return salonFakeNotAllowed();
  return salonFakeMove(b, req, action);
}

template <class Answer>
FakeHandler salonFakeSignedIn(FakeBackend& b, Answer answer)
{
  return [&b, answer](const FakeRequest& req) {
    if (!userByToken(b, req)) return FakeResponse::json(401, {{"message", "Unauthenticated."}});
    return answer(b, req);
  };
}

// A fixed date would lie in the past a day later: the seed says the time
// of day, and the appointment is today's.
void salonFakeDateTodays(FakeBackend& b)
{
  if (!b.seed().contains("appointments") || !b.seed()["appointments"].is_array()) return;
  for (SalonFakeJson& a : b.seed()["appointments"]) {
    if (!a.is_object() || !a.contains("starts_today_at")) continue;
    const QTime at = QTime::fromString(QString::fromStdString(salonFakeText(a["starts_today_at"])), QStringLiteral("HH:mm"));
    const int minutes = a.value("minutes", 30);
    a.erase("starts_today_at");
    a.erase("minutes");
    if (!at.isValid()) continue;
    const QDateTime start(QDate::currentDate(), at);
    a["starts_at"] = start.toUTC().toString(Qt::ISODateWithMs).toStdString();
    a["ends_at"] = start.addSecs(qint64(minutes) * 60).toUTC().toString(Qt::ISODateWithMs).toStdString();
  }
}

}  // namespace

void installSalonRoutes(FakeBackend& b)
{
  salonFakeDateTodays(b);
  b.on("GET", "/api/store/services", salonFakeSignedIn(b, [](FakeBackend& fb, const FakeRequest&) {
         return FakeResponse::json(200, {{"data", salonFakeList(fb, "salon_services")}});
       }));
  b.on("GET", "/api/store/salon/staff", salonFakeSignedIn(b, [](FakeBackend& fb, const FakeRequest&) {
         return FakeResponse::json(200, {{"data", salonFakeList(fb, "salon_staff")}});
       }));
  b.on("GET", "/api/store/pos/appointments/today", salonFakeSignedIn(b, salonFakeToday));
  const FakeHandler act = b.idempotent([&b](const FakeRequest& r) { return salonFakeAction(b, r); });
  b.on("PATCH", "/api/store/appointments/:id",
       salonFakeSignedIn(b, [act](FakeBackend&, const FakeRequest& req) { return act(req); }));
  const FakeHandler checkIn = b.idempotent([&b](const FakeRequest& r) { return salonFakeMove(b, r, "check_in"); });
  b.on("PATCH", "/api/store/pos/appointments/:id/check-in",
       salonFakeSignedIn(b, [checkIn](FakeBackend&, const FakeRequest& req) { return checkIn(req); }));
}

}  // namespace vtest
