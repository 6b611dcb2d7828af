/*
 * Installs route handlers that read and change one shared JSON seed, so a write is seen by the
 * next read. Each handler sits behind a token check, and the writes also pass through the
 * backend's idempotency wrapper inside that check. Status moves and the checkout find the stored
 * appointment, refuse it by its present status, change it in place and hand their answer to a last
 * step that can drop it. Seeded times of day become real instants before the first route is added.
 * The handlers hold a reference to the backend, so it must outlive them.
 */
#include "salon_routes.h"

#include <QtCore/QDateTime>

#include <algorithm>
#include <cmath>
#include <string>

#include "auth_routes.h"
#include "salon_booking_routes.h"
#include "fake_backend.h"

namespace vtest {
namespace {

using SalonFakeJson = nlohmann::ordered_json;

// Ids in the seed may be text or numbers: the number 7 is dumped to "7" and so matches a path's
// text, while null or a missing member becomes empty text.
std::string salonFakeText(const SalonFakeJson& v)
{
  if (v.is_string()) return v.get<std::string>();
  if (v.is_null()) return {};
  return v.dump();
}

// A missing key, or one holding something other than an array, becomes an empty array in the seed
// itself, so callers can loop or append without checking first.
SalonFakeJson& salonFakeList(FakeBackend& b, const char* key)
{
  SalonFakeJson& list = b.seed()[key];
  if (!list.is_array()) list = SalonFakeJson::array();
  return list;
}

SalonFakeJson* salonFakeFind(FakeBackend& b, const QString& id)
{
  // The loop binds by reference because the pointer handed back must be the stored entry: the
  // writes change the seed through it.
  for (SalonFakeJson& a : salonFakeList(b, "appointments"))
    if (salonFakeText(a.value("id", SalonFakeJson())) == id.toStdString()) return &a;
  return nullptr;
}

// Text that reads in neither form, and a value that is no text, comes back as an invalid
// QDateTime, not as an error.
QDateTime salonFakeInstant(const SalonFakeJson& v)
{
  if (!v.is_string()) return {};
  const QString text = QString::fromStdString(v.get<std::string>());
  QDateTime at = QDateTime::fromString(text, Qt::ISODateWithMs);
  if (!at.isValid()) at = QDateTime::fromString(text, Qt::ISODate);
  return at;
}

// The start is moved to local time before its date is taken: 22:30 UTC at an offset of +2 is 00:30
// of the next day and belongs there. An unreadable start has a null date, equals no day and is
// left out.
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
  // Both statuses mean the client has not arrived yet, so check-in, no-show and cancel treat them
  // alike.
  const bool waiting = status == "booked" || status == "confirmed";
  if (action == "confirm" && status == "booked") return "confirmed";
  if (action == "no_show" && waiting) return "no_show";
  if (action == "cancel" && (waiting || status == "checked_in")) return "cancelled";
  if (action == "check_in" && waiting) return "checked_in";
  return {};
}

// Declared ahead because the status move calls it before its body appears.
FakeResponse salonFakeMaybeLost(FakeBackend& b, FakeResponse answer);

// `action` is taken as given: the caller decides which actions its route offers, and the
// transition table decides whether the status allows it.
FakeResponse salonFakeMove(FakeBackend& b, const FakeRequest& req, const std::string& action)
{
  SalonFakeJson* stored = salonFakeFind(b, req.params.value(QStringLiteral("id")));
  if (!stored) return FakeResponse::json(404, {{"message", "Appointment not found."}});
  const std::string next = salonFakeNext(stored->value("status", ""), action);
  // A refusal leaves here before the status is written and before a lost answer is counted.
  if (next.empty()) return salonFakeNotAllowed();
  (*stored)["status"] = next;
  return salonFakeMaybeLost(b, FakeResponse::json(200, {{"data", *stored}}));
}

// The answer of a write that went through, lost on the way while the seed
// asks for it.
FakeResponse salonFakeMaybeLost(FakeBackend& b, FakeResponse answer)
{
  // Without the setting this adds a null member, which is no integer, so the answer passes
  // untouched. With 2 in the seed, two successful writes are cut, counting 2, 1, 0.
  SalonFakeJson& left = b.seed()["salon_lose_answers"];
  if (left.is_number_integer() && left.get<int>() > 0) {
    left = left.get<int>() - 1;
    // The seed has already changed by now: the client misses the answer, but the write did happen.
    answer.closeAfterBytes = 0;
  }
  return answer;
}

// Whole millionths add up without drift: 19.99 becomes 19990000. Whatever is not a JSON number,
// text included, counts as 0.
long long salonFakeMicros(const SalonFakeJson& v)
{
  if (v.is_number_integer()) return v.get<long long>() * 1000000;
  if (v.is_number()) return (long long)std::llround(v.get<double>() * 1000000.0);
  return 0;
}

// Stored orders carry money as text with two decimals: 50000000 gives "50.00".
std::string salonFakeMoney(long long micros)
{
  return QString::number(double(micros) / 1000000.0, 'f', 2).toStdString();
}

// The open shift's id, as the shift routes keep it; null when none is open.
SalonFakeJson salonFakeOpenShift(FakeBackend& b)
{
  const SalonFakeJson& shifts = b.seed().value("shifts", SalonFakeJson::array());
  if (!shifts.is_array()) return SalonFakeJson();
  // Walks from the newest shift back, so the latest one still running wins.
  for (auto it = shifts.rbegin(); it != shifts.rend(); ++it) {
    if (!it->is_object()) continue;
    const std::string status = salonFakeText(it->value("status", SalonFakeJson()));
    // A shift being counted still takes orders, the same two statuses the shift routes treat as
    // active.
    if (status == "open" || status == "reconciliation") return it->value("id", SalonFakeJson());
  }
  return SalonFakeJson();
}

FakeResponse salonFakeCheckout(FakeBackend& b, const FakeRequest& req)
{
  SalonFakeJson* stored = salonFakeFind(b, req.params.value(QStringLiteral("id")));
  if (!stored) return FakeResponse::json(404, {{"message", "Appointment not found."}});
  // A finished checkout sets the status to "completed", so a second one under a new key is refused
  // here and makes no second order.
  if (stored->value("status", "") != "checked_in") return salonFakeNotAllowed();
  SalonFakeJson& orders = b.seed()["orders"];
  if (!orders.is_array()) orders = SalonFakeJson::array();
  // Numbered by how many orders are stored: with two there, this is order 3, "ord-3", and its
  // lines get the ids 301, 302 and so on.
  const int number = int(orders.size()) + 1;
  const std::string orderId = "ord-" + std::to_string(number);
  SalonFakeJson items = SalonFakeJson::array();
  long long total = 0;
  int line = 1;
  for (const SalonFakeJson& service : stored->value("services", SalonFakeJson::array())) {
    const long long price = salonFakeMicros(service.value("price", SalonFakeJson()));
    total += price;
    items.push_back({{"id", number * 100 + line++}, {"order_id", orderId},
                     {"name", service.value("name_en", SalonFakeJson(""))},
                     {"name_ar", service.value("name_ar", SalonFakeJson(""))},
                     {"name_en", service.value("name_en", SalonFakeJson(""))}, {"quantity", 1},
                     {"price", salonFakeMoney(price)}, {"total_price", salonFakeMoney(price)}});
  }
  const long long fee = salonFakeMicros(stored->value("home_service_fee", SalonFakeJson()));
  total += fee;
  SalonFakeJson order = {{"id", orderId},
                         {"store_id", 1},
                         {"order_number", number},
                         {"order_type", "take_away"},
                         {"status", "completed"},
                         {"payment_status", "pending"},
                         {"sub_total", salonFakeMoney(total)},
                         {"delivery_fee", salonFakeMoney(fee)},
                         {"total_price", salonFakeMoney(total)},
                         {"appointment_id", (*stored)["id"]},
                         {"items", items}};
  order["created_at"] = b.now().toString(Qt::ISODate).toStdString();
  order["updated_at"] = order["created_at"];
  // Without a running shift the member is left out, and the shift tally, which matches on it, does
  // not count the order.
  if (const SalonFakeJson shift = salonFakeOpenShift(b); !shift.is_null()) order["shift_id"] = shift;
  if (stored->contains("customer_name")) order["customer_name"] = (*stored)["customer_name"];
  orders.push_back(order);
  (*stored)["status"] = "completed";
  (*stored)["order_id"] = orderId;
  // The stored order keeps its total as text; only this copy for the answer gets a number.
  SalonFakeJson answered = order;
  answered["total_price"] = double(total) / 1000000.0;
  return salonFakeMaybeLost(b, FakeResponse::json(200, {{"data", {{"appointment", *stored}, {"order", answered}}}}));
}

FakeResponse salonFakeRecipe(FakeBackend& b, const FakeRequest& req)
{
  const std::string id = req.params.value(QStringLiteral("id")).toStdString();
  const SalonFakeJson& recipes = b.seed().value("salon_recipes", SalonFakeJson::object());
  // The service must exist before its recipe matters: an unknown id is 404, a known one without a
  // recipe an empty list.
  const bool known = std::any_of(salonFakeList(b, "salon_services").begin(), salonFakeList(b, "salon_services").end(),
                                 [&](const SalonFakeJson& s) { return salonFakeText(s.value("id", SalonFakeJson())) == id; });
  if (!known) return FakeResponse::json(404, {{"message", "Service not found."}});
  const auto it = recipes.is_object() ? recipes.find(id) : recipes.end();
  return FakeResponse::json(200, {{"data", it == recipes.end() ? SalonFakeJson::array() : *it}});
}

FakeResponse salonFakeAction(FakeBackend& b, const FakeRequest& req)
{
  const SalonFakeJson body = req.json();
  const std::string action = body.is_object() ? salonFakeText(body.value("action", SalonFakeJson())) : std::string();
  // "check_in" is in the transition table too, but has a route of its own, so it is turned away
  // here.
  if (action != "confirm" && action != "cancel" && action != "no_show") return salonFakeNotAllowed();
  return salonFakeMove(b, req, action);
}

// Runs `answer` only for a request whose token belongs to a user. The idempotent writes are
// wrapped from outside, so a 401 is given before their wrapper is reached.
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
    // Both helper members go even when the time cannot be read, so a later pass skips the entry;
    // `at` and `minutes` were read before for that reason.
    a.erase("starts_today_at");
    a.erase("minutes");
    if (!at.isValid()) continue;
    const QDateTime start(QDate::currentDate(), at);
    a["starts_at"] = start.toUTC().toString(Qt::ISODateWithMs).toStdString();
    // The length is added to the full instant, so 23:45 with 30 minutes ends at 00:15 on the next
    // day.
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
  b.on("GET", "/api/store/services/:id/recipe", salonFakeSignedIn(b, salonFakeRecipe));
  b.on("GET", "/api/store/salon/staff", salonFakeSignedIn(b, [](FakeBackend& fb, const FakeRequest&) {
         return FakeResponse::json(200, {{"data", salonFakeList(fb, "salon_staff")}});
       }));
  b.on("GET", "/api/store/pos/appointments/today", salonFakeSignedIn(b, salonFakeToday));
  // Each write gets its own wrapper, made once here and captured by the route, not made anew per
  // request.
  const FakeHandler act = b.idempotent([&b](const FakeRequest& r) { return salonFakeAction(b, r); });
  b.on("PATCH", "/api/store/appointments/:id",
       salonFakeSignedIn(b, [act](FakeBackend&, const FakeRequest& req) { return act(req); }));
  const FakeHandler checkIn = b.idempotent([&b](const FakeRequest& r) { return salonFakeMove(b, r, "check_in"); });
  b.on("PATCH", "/api/store/pos/appointments/:id/check-in",
       salonFakeSignedIn(b, [checkIn](FakeBackend&, const FakeRequest& req) { return checkIn(req); }));
  const FakeHandler checkout = b.idempotent([&b](const FakeRequest& r) { return salonFakeCheckout(b, r); });
  b.on("POST", "/api/store/pos/appointments/:id/checkout",
       salonFakeSignedIn(b, [checkout](FakeBackend&, const FakeRequest& req) { return checkout(req); }));
  installSalonBookingRoutes(b);
}

}  // namespace vtest
