// Delivery and fleet paths of the fake back end (see delivery_routes.h).
#include "delivery_routes.h"

#include <QtCore/QDateTime>
#include <QtCore/QUrlQuery>

#include <algorithm>
#include <cmath>
#include <map>

#include "auth_routes.h"
#include "fake_backend.h"

namespace vtest {

namespace {

using Json = nlohmann::ordered_json;

FakeResponse deliveryRefusal(int status, const char* code, const std::string& message)
{
  return FakeResponse::json(status, {{"code", code}, {"message", message}});
}

// A missing or mistyped list is replaced by an empty array in the seed, so callers can loop and
// append without checking. The reference leads into the seed: what is changed through it stays for
// later requests.
Json& deliveryList(FakeBackend& b, const char* key)
{
  Json& list = b.seed()[key];
  if (!list.is_array()) list = Json::array();
  return list;
}

// Reads a number however the seed or a request spells it: 42 and " 42 " give 42, and 12.9 is cut
// to 12. Text that is no whole number, such as "4.5", gives the fallback, as do null, booleans and
// missing members.
long long deliveryInt(const Json& v, long long fallback = 0)
{
  if (v.is_number_integer() || v.is_number_unsigned()) return v.get<long long>();
  if (v.is_number_float()) return static_cast<long long>(v.get<double>());
  if (v.is_string()) {
    bool ok = false;
    const long long n = QString::fromStdString(v.get<std::string>()).trimmed().toLongLong(&ok);
    return ok ? n : fallback;
  }
  return fallback;
}

// A missing key, or a value that is no object, gives a shared null instead of an exception. That
// lets lookups be chained: the "id" of the "driver" of a delivery whose driver is null is simply
// null, which deliveryInt then turns into its fallback.
const Json& deliveryMember(const Json& j, const char* key)
{
  static const Json none;
  if (!j.is_object()) return none;
  const auto it = j.find(key);
  return it == j.end() ? none : *it;
}

// Only strings count as text; a number or null reads as "", the same as a missing member.
std::string deliveryText(const Json& v) { return v.is_string() ? v.get<std::string>() : std::string(); }

// Zero, negative and unreadable values fall back like a missing one. With the positive defaults
// the routes pass, deliveryPage therefore never divides by zero nor starts before the first row.
int deliveryQueryInt(const FakeRequest& req, const char* key, int fallback)
{
  bool ok = false;
  const int n = req.query.queryItemValue(QString::fromLatin1(key)).toInt(&ok);
  return ok && n > 0 ? n : fallback;
}

// One page of `rows` as the back end pages: the asked page of "per_page".
Json deliveryPage(const Json& rows, const FakeRequest& req, int perPageDefault, Json extraMeta = Json::object())
{
  const int perPage = deliveryQueryInt(req, "per_page", perPageDefault);
  const int total = int(rows.size());
  // Rounds up, and an empty list still has one page: 45 rows at 20 a page give (45 + 19) / 20 = 3,
  // no rows give 1.
  const int lastPage = std::max(1, (total + perPage - 1) / perPage);
  const int page = deliveryQueryInt(req, "page", 1);
  Json data = Json::array();
  // Page 3 of 45 rows at 20 a page takes the indexes 40 to 44. A page past the last one runs no
  // turn and answers empty "data", with "current_page" still the page asked for.
  for (int i = (page - 1) * perPage; i < std::min(total, page * perPage); ++i) data.push_back(rows[size_t(i)]);
  Json meta{{"current_page", page}, {"last_page", lastPage}, {"per_page", perPage}, {"total", total}};
  // Copied last, so an extra entry would replace a paging entry of the same name.
  for (auto it = extraMeta.begin(); it != extraMeta.end(); ++it) meta[it.key()] = it.value();
  return Json{{"data", data}, {"meta", meta}};
}

// A "status_group" in the row wins over its status, so code that changes a status across the
// groups has to set both. Without one, "delivered", "failed" and "canceled" are completed and
// anything else, a missing status included, is in progress.
std::string deliveryGroupOf(const Json& d)
{
  const std::string group = deliveryText(deliveryMember(d, "status_group"));
  if (!group.empty()) return group;
  const std::string status = deliveryText(deliveryMember(d, "status"));
  return status == "delivered" || status == "failed" || status == "canceled" ? "completed" : "in_progress";
}

// The pointer leads into the seed, so the assign and offer routes change the stored delivery
// through it; null when no delivery has the uuid.
Json* deliveryByUuid(FakeBackend& b, const QString& uuid)
{
  for (Json& d : deliveryList(b, "deliveries"))
    if (deliveryText(deliveryMember(d, "uuid")) == uuid.toStdString()) return &d;
  return nullptr;
}

// Ids are compared as numbers through deliveryInt, so a seeded "7" is found for 7. The result
// points into the seed, or is null when no driver matches.
Json* fleetDriverById(FakeBackend& b, long long id)
{
  for (Json& d : deliveryList(b, "drivers"))
    if (deliveryInt(deliveryMember(d, "id"), -1) == id) return &d;
  return nullptr;
}

// A driver without the flag is active; one whose flag is present is active only when it is exactly
// true.
bool fleetDriverActive(const Json& d) { return !d.contains("is_active") || d["is_active"] == true; }

// A driver as a delivery mentions it.
Json deliveryDriverRef(const Json& d)
{
  // A copy of the driver's data at this moment: a later change of the phone or availability does
  // not reach deliveries that already mention the driver. Absent members get defaults, "own" for
  // the source and "offline" for the availability.
  return Json{{"id", d.value("id", 0)},       {"uuid", d.value("uuid", "")},   {"name", d.value("name", "")},
              {"phone", d.value("phone", "")}, {"source", d.value("source", "own")},
              {"availability", d.value("availability", "offline")}};
}

// Counted from the deliveries each time instead of being kept on the driver, so assigning a
// delivery to someone else needs no bookkeeping. A delivery without a driver reads as -1 and
// counts for no real id.
long long deliveryActiveCount(FakeBackend& b, long long driverId)
{
  long long n = 0;
  for (const Json& d : deliveryList(b, "deliveries"))
    if (deliveryGroupOf(d) == "in_progress" && deliveryInt(deliveryMember(deliveryMember(d, "driver"), "id"), -1) == driverId)
      ++n;
  return n;
}

// Cash on delivery a driver collected (delivered, cash) and handed in.
struct DeliveryCash {
  // Sum of "cod_amount" over delivered cash orders, in minor units like the other amounts here.
  long long owed = 0;
  // Sum of the recorded settlements; owed minus this is what the routes call outstanding.
  long long handedIn = 0;
  // Counts all delivered orders in the range, whether paid in cash or not.
  long long deliveries = 0;
  long long fees = 0;
  // What the drivers earn on those deliveries, whether or not it has been paid out to them.
  long long earnings = 0;
};

// Both ends of the range belong to it and an empty end is open; a negative driverId takes in all
// drivers. Settlements are matched by their own business date, not by the deliveries they pay for,
// so a single day can show more handed in than owed.
DeliveryCash deliveryCashOf(FakeBackend& b, long long driverId, const std::string& from = {}, const std::string& to = {})
{
  DeliveryCash cash;
  // Days are compared as text, which works because "yyyy-MM-dd" sorts in date order. A row without
  // a business date reads as "" and passes only while the start is open.
  const auto inRange = [&](const std::string& day) { return (from.empty() || day >= from) && (to.empty() || day <= to); };
  for (const Json& d : deliveryList(b, "deliveries")) {
    if (deliveryText(deliveryMember(d, "status")) != "delivered") continue;
    if (driverId >= 0 && deliveryInt(deliveryMember(deliveryMember(d, "driver"), "id"), -1) != driverId) continue;
    if (!inRange(deliveryText(deliveryMember(d, "business_date")))) continue;
    // Only this sum depends on the order being cash on delivery; the count, fees and earnings
    // below include prepaid orders too.
    if (d.value("is_cod", false) == true) cash.owed += deliveryInt(deliveryMember(d, "cod_amount"));
    cash.deliveries += 1;
    cash.fees += deliveryInt(deliveryMember(deliveryMember(d, "order"), "delivery_fee_minor"));
    cash.earnings += deliveryInt(deliveryMember(d, "driver_earning_minor"));
  }
  // A settlement names its driver in a "driver_id" of its own, while a delivery carries it inside
  // its "driver" object, hence the different lookup.
  for (const Json& s : deliveryList(b, "cod_settlements"))
    if ((driverId < 0 || deliveryInt(deliveryMember(s, "driver_id"), -1) == driverId) &&
        inRange(deliveryText(deliveryMember(s, "business_date"))))
      cash.handedIn += deliveryInt(deliveryMember(s, "amount"));
  return cash;
}

std::string deliveryCurrency(FakeBackend& b)
{
  const std::string code = deliveryText(deliveryMember(deliveryMember(b.seed(), "store"), "currency"));
  return code.empty() ? "SAR" : code;
}

std::string deliveryToday() { return QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd")).toStdString(); }

// Every route of these tables asks for a signed-in user first.
template <class Handler>
FakeHandler deliverySignedIn(FakeBackend& b, Handler handler)
{
  // The returned handler owns a copy of the route's handler but only a pointer to the back end,
  // which therefore has to outlive its routes.
  FakeBackend* be = &b;
  return [be, handler](const FakeRequest& req) {
    // Checked on each request and before the inner handler runs, so a request refused here has
    // changed nothing in the seed.
    if (!userByToken(*be, req)) return deliveryRefusal(401, "unauthenticated", "Unauthenticated.");
    return handler(req);
  };
}

// Records a hand-in once per "Idempotency-Key". The checks run in the order body, amount, driver,
// key; then a known key is answered from "cod_settlement_keys", and only a new one adds a
// settlement. The amount may exceed what the driver owes, which makes the outstanding sum
// negative.
FakeResponse recordSettlement(FakeBackend& b, const FakeRequest& req)
{
  const Json body = req.json();
  if (body.is_discarded() || !body.is_object())
    return deliveryRefusal(422, "validation_failed", "The hand-in is not a JSON object");
  const long long driverId = deliveryInt(deliveryMember(body, "driver_id"), -1);
  // A missing or unreadable amount becomes -1 and is refused with the zero and negative ones; 0.5
  // is cut to 0 and refused as well.
  const long long amount = deliveryInt(deliveryMember(body, "amount"), -1);
  if (amount <= 0) return deliveryRefusal(422, "validation_failed", "The amount must be more than 0");
  if (!fleetDriverById(b, driverId)) return deliveryRefusal(404, "driver_not_found", "No such driver");
  const std::string key = req.header("Idempotency-Key").trimmed().toStdString();
  if (key.empty()) return deliveryRefusal(422, "idempotency_key_required", "An Idempotency-Key header is required");
  // The text of the whole body tells a repeat from another hand-in. The JSON type keeps the order
  // of its keys, so the same fields sent in another order count as another body.
  const std::string sent = body.dump();
  Json& keys = b.seed()["cod_settlement_keys"];
  if (!keys.is_object()) keys = Json::object();
  // Has to come before anything is added: a repeat gets the stored settlement with status 200 and
  // "replayed" true, and the cash is not counted twice.
  if (const auto used = keys.find(key); used != keys.end()) {
    if (deliveryText(deliveryMember(*used, "body")) != sent)
      return deliveryRefusal(422, "idempotency_key_reused", "This key was used with another hand-in");
    // The summary is worked out anew, so a repeat shows the balance of now. It differs from the
    // first answer when other hand-ins or deliveries came in between.
    const DeliveryCash cash = deliveryCashOf(b, driverId);
    return FakeResponse::json(200, {{"data", (*used)["settlement"]},
                                    {"replayed", true},
                                    {"summary", {{"owed", cash.owed}, {"handed_in", cash.handedIn},
                                                 {"outstanding", cash.owed - cash.handedIn}}}});
  }
  // Taken before the settlement is added, as the settlement stores the balance on both sides of
  // itself: with 5000 owed, 2000 handed in and an amount of 1000, "outstanding_before" is 3000 and
  // "outstanding_after" 2000.
  const DeliveryCash before = deliveryCashOf(b, driverId);
  Json& settlements = deliveryList(b, "cod_settlements");
  const Json* user = userByToken(b, req);
  // The id is the new length of the list, which stays unique as long as settlements are only
  // added; removing one would let a number come up twice.
  Json settlement{{"id", int(settlements.size()) + 1},
                  {"uuid", "settlement-" + std::to_string(settlements.size() + 1)},
                  {"driver_id", driverId},
                  {"driver_shift_id", nullptr},
                  {"business_date", body.contains("business_date")
                                        ? body["business_date"]
                                        : Json(b.now().toLocalTime().date().toString(QStringLiteral("yyyy-MM-dd")).toStdString())},
                  {"amount", amount},
                  {"currency", deliveryCurrency(b)},
                  {"outstanding_before", before.owed - before.handedIn},
                  {"outstanding_after", before.owed - before.handedIn - amount},
                  {"recorded_by", user ? user->value("id", Json()) : Json()},
                  {"recorder", {{"name", user ? user->value("name", Json()) : Json()}}},
                  {"note", body.contains("note") ? body["note"] : Json()},
                  {"idempotency_key", key},
                  {"created_at", b.now().toUTC().toString(Qt::ISODate).toStdString()},
                  {"driver", deliveryDriverRef(*fleetDriverById(b, driverId))}};
  settlements.push_back(settlement);
  // Stored only once the hand-in is booked, so a refused request leaves its key free for a
  // corrected one. The body is kept beside the settlement for the comparison above.
  keys[key] = {{"body", sent}, {"settlement", settlement}};
  // Read again after the push, so that the summary already includes this hand-in.
  const DeliveryCash after = deliveryCashOf(b, driverId);
  return FakeResponse::json(201, {{"data", settlement},
                                  {"replayed", false},
                                  {"summary", {{"owed", after.owed}, {"handed_in", after.handedIn},
                                               {"outstanding", after.owed - after.handedIn}}}});
}

// The business day on the back end's clock.
std::string deliveryBusinessToday(FakeBackend& b)
{
  return b.now().toLocalTime().date().toString(QStringLiteral("yyyy-MM-dd")).toStdString();
}

// Counts the hand-ins themselves, not their amounts; two on one day make 2 in the ledger line.
long long deliverySettlementsOn(FakeBackend& b, long long driverId, const std::string& day)
{
  long long n = 0;
  for (const Json& s : deliveryList(b, "cod_settlements"))
    if (deliveryInt(deliveryMember(s, "driver_id"), -1) == driverId && deliveryText(deliveryMember(s, "business_date")) == day)
      ++n;
  return n;
}

// Counts the same deliveries whose "cod_amount" makes up the owed sum of that day, so the two
// figures of a row belong together.
long long deliveryCodCountOn(FakeBackend& b, long long driverId, const std::string& day)
{
  long long n = 0;
  for (const Json& d : deliveryList(b, "deliveries"))
    if (deliveryText(deliveryMember(d, "status")) == "delivered" && d.value("is_cod", false) == true &&
        deliveryInt(deliveryMember(deliveryMember(d, "driver"), "id"), -1) == driverId &&
        deliveryText(deliveryMember(d, "business_date")) == day)
      ++n;
  return n;
}

// A driver's cash up to and with `date` (all of it without one), and that
// day's own.
Json codDriverRow(FakeBackend& b, const Json& driver, const std::string& date)
{
  const long long id = deliveryInt(deliveryMember(driver, "id"));
  // The open start carries older debts along. With 3000 owed and 1000 handed in yesterday, and 500
  // owed and nothing handed in today, today's row has 2500 outstanding and a day's difference of
  // 500.
  const DeliveryCash upTo = deliveryCashOf(b, id, {}, date);
  const DeliveryCash day = deliveryCashOf(b, id, date, date);
  return Json{{"driver", deliveryDriverRef(driver)},
              {"cod_deliveries", deliveryCodCountOn(b, id, date)},
              {"owed", upTo.owed},
              {"handed_in", upTo.handedIn},
              {"outstanding", upTo.owed - upTo.handedIn},
              {"day", {{"date", date}, {"owed", day.owed}, {"handed_in", day.handedIn},
                       {"difference", day.owed - day.handedIn}}}};
}

// Callers pass the rows before they are cut into pages, so the totals cover all pages and not just
// the one answered. A row without the key adds 0.
Json deliveryTotalsOf(const Json& rows, std::initializer_list<const char*> keys)
{
  Json totals = Json::object();
  for (const char* key : keys) {
    long long sum = 0;
    for (const Json& r : rows) sum += deliveryInt(deliveryMember(r, key));
    totals[key] = sum;
  }
  return totals;
}

// A driver's ledger: one line per business day the driver delivered or
// handed in on, newest first; by shift, each day is the driver's shift of
// that day, open on the back end's today.
Json codLedgerRows(FakeBackend& b, long long id, bool byShift)
{
  // Used as a sorted set of days; the bool is never read. The keys sort in date order, so walking
  // the map backwards gives the newest day first.
  std::map<std::string, bool> days;
  // The status is not looked at here: a day on which the driver's deliveries are all still open
  // gets its line too, with nothing owed.
  for (const Json& d : deliveryList(b, "deliveries"))
    if (deliveryInt(deliveryMember(deliveryMember(d, "driver"), "id"), -1) == id)
      days[deliveryText(deliveryMember(d, "business_date"))] = true;
  for (const Json& s : deliveryList(b, "cod_settlements"))
    if (deliveryInt(deliveryMember(s, "driver_id"), -1) == id) days[deliveryText(deliveryMember(s, "business_date"))] = true;
  const std::string today = deliveryBusinessToday(b);
  Json rows = Json::array();
  for (auto it = days.rbegin(); it != days.rend(); ++it) {
    const std::string& day = it->first;
    const DeliveryCash cash = deliveryCashOf(b, id, day, day);
    // The balance carried to the end of that day, with all earlier days in it. Only the view by
    // day shows it.
    const DeliveryCash upTo = deliveryCashOf(b, id, {}, day);
    Json row{{"date", day},
             {"cod_deliveries", deliveryCodCountOn(b, id, day)},
             {"owed", cash.owed},
             {"handed_in", cash.handedIn},
             {"difference", cash.owed - cash.handedIn},
             {"settlements", deliverySettlementsOn(b, id, day)}};
    if (byShift) {
      // The shift is made up from the day: it opens at 08:00 local time and closes nine hours
      // later, at 17:00, while today's has no closing time yet. Both times are answered in UTC.
      const QDate date = QDate::fromString(QString::fromStdString(day), QStringLiteral("yyyy-MM-dd"));
      const QDateTime opened(date, QTime(8, 0));
      const bool open = day == today;
      // Driver number and day of the year make an id that stays the same from request to request:
      // driver 7 on the 1st of February gets 7 * 1000 + 32 = 7032. A day that cannot be read
      // counts as 0.
      row["shift"] = {{"id", id * 1000 + (date.isValid() ? date.dayOfYear() : 0)},
                      {"status", open ? "open" : "closed"},
                      {"opened_at", opened.toUTC().toString(Qt::ISODate).toStdString()},
                      {"closed_at", open ? Json() : Json(opened.addSecs(9 * 3600).toUTC().toString(Qt::ISODate).toStdString())}};
    } else {
      row["outstanding_end_of_day"] = upTo.owed - upTo.handedIn;
    }
    rows.push_back(row);
  }
  return rows;
}

void installDeliveryReads(FakeBackend& b)
{
  FakeBackend* be = &b;
  b.on("GET", "/api/store/delivery/deliveries",
       deliverySignedIn(b, [be](const FakeRequest& req) { return deliveriesAnswer(*be, req); }));
  // The drivers a delivery can be given to: deactivated ones are left out, unlike in the cash list
  // below.
  b.on("GET", "/api/store/delivery/drivers", deliverySignedIn(b, [be](const FakeRequest& req) {
         const QString search = req.query.queryItemValue(QStringLiteral("search")).trimmed();
         Json rows = Json::array();
         for (const Json& d : deliveryList(*be, "drivers")) {
           if (!fleetDriverActive(d)) continue;
           if (!search.isEmpty() && !QString::fromStdString(d.value("name", "")).contains(search, Qt::CaseInsensitive))
             continue;
           const long long id = deliveryInt(deliveryMember(d, "id"));
           const long long active = deliveryActiveCount(*be, id);
           // Zero, or no limit in the seed, means unlimited. With a limit of 2, a driver with one
           // active delivery has capacity and one with two has none.
           const long long most = deliveryInt(deliveryMember(d, "max_concurrent_deliveries"), 0);
           // Without a range this is the driver's whole balance, not that of today.
           const DeliveryCash cash = deliveryCashOf(*be, id);
           rows.push_back({{"id", id},
                           {"name", d.value("name", Json())},
                           {"source", d.value("source", "own")},
                           {"availability", d.value("availability", "offline")},
                           {"vehicle_type", d.value("vehicle_type", Json())},
                           {"active_deliveries", active},
                           {"max_concurrent_deliveries", most},
                           {"has_capacity", most == 0 || active < most},
                           {"cod_outstanding", cash.owed - cash.handedIn}});
         }
         return FakeResponse::json(200, deliveryPage(rows, req, 50));
       }));
  // Deactivated drivers stay in this list, so cash they still hold does not drop out of the sums.
  b.on("GET", "/api/store/delivery/cod/drivers", deliverySignedIn(b, [be](const FakeRequest& req) {
         std::string date = req.query.queryItemValue(QStringLiteral("date")).toStdString();
         if (date.empty()) date = deliveryBusinessToday(*be);
         const bool outstandingOnly = req.query.queryItemValue(QStringLiteral("outstanding_only")) == u"1";
         Json rows = Json::array();
         for (const Json& d : deliveryList(*be, "drivers")) {
           Json row = codDriverRow(*be, d, date);
           // Also drops drivers who handed in more than they owed. As it happens before the totals
           // are summed, those cover only the drivers that are kept.
           if (outstandingOnly && deliveryInt(row["outstanding"]) <= 0) continue;
           rows.push_back(row);
         }
         Json meta{{"date", date},
                   {"currency", deliveryCurrency(*be)},
                   {"totals", deliveryTotalsOf(rows, {"owed", "handed_in", "outstanding"})}};
         return FakeResponse::json(200, deliveryPage(rows, req, 50, meta));
       }));
  // One driver's ledger. Its totals span all days, whichever page is asked for, and a page holds
  // 31 lines by default.
  b.on("GET", "/api/store/delivery/cod/drivers/:id", deliverySignedIn(b, [be](const FakeRequest& req) {
         const long long id = req.params.value(QStringLiteral("id")).toLongLong();
         const Json* driver = fleetDriverById(*be, id);
         if (!driver) return deliveryRefusal(404, "driver_not_found", "No such driver");
         const std::string groupBy = req.query.queryItemValue(QStringLiteral("group_by")).toStdString();
         // Left out, "group_by" means by day; another word is refused instead of quietly answering
         // days.
         if (!groupBy.empty() && groupBy != "day" && groupBy != "shift")
           return deliveryRefusal(422, "validation_failed", "group_by is day or shift");
         const Json rows = codLedgerRows(*be, id, groupBy == "shift");
         const DeliveryCash all = deliveryCashOf(*be, id);
         Json meta{{"currency", deliveryCurrency(*be)},
                   {"group_by", groupBy.empty() ? "day" : groupBy},
                   {"totals", {{"owed", all.owed}, {"handed_in", all.handedIn}, {"outstanding", all.owed - all.handedIn}}}};
         return FakeResponse::json(200, deliveryPage(rows, req, 31, meta));
       }));
  b.on("GET", "/api/store/delivery/cod/settlements", deliverySignedIn(b, [be](const FakeRequest& req) {
         const QString driver = req.query.queryItemValue(QStringLiteral("driver_id"));
         const std::string from = req.query.queryItemValue(QStringLiteral("date_from")).toStdString();
         const std::string to = req.query.queryItemValue(QStringLiteral("date_to")).toStdString();
         Json rows = Json::array();
         for (const Json& s : deliveryList(*be, "cod_settlements")) {
           const std::string day = deliveryText(deliveryMember(s, "business_date"));
           if (!driver.isEmpty() && deliveryInt(deliveryMember(s, "driver_id"), -1) != driver.toLongLong()) continue;
           if ((!from.empty() && day < from) || (!to.empty() && day > to)) continue;
           // Settlements are stored in the order they were recorded, so inserting at the front
           // answers the latest first.
           rows.insert(rows.begin(), s);
         }
         return FakeResponse::json(200, deliveryPage(rows, req, 100, {{"currency", deliveryCurrency(*be)}}));
       }));
  b.on("GET", "/api/store/delivery/profit", deliverySignedIn(b, [be](const FakeRequest& req) {
         // Without a range, the week up to the back end's today.
         std::string from = req.query.queryItemValue(QStringLiteral("date_from")).toStdString();
         std::string to = req.query.queryItemValue(QStringLiteral("date_to")).toStdString();
         const QDate today = be->now().toLocalTime().date();
         // Six days back gives seven days with both ends counted: up to the 10th, the range starts
         // on the 4th.
         if (from.empty()) from = today.addDays(-6).toString(QStringLiteral("yyyy-MM-dd")).toStdString();
         if (to.empty()) to = today.toString(QStringLiteral("yyyy-MM-dd")).toStdString();
         // Only days with a delivered order in the range get a row; a day without one is left out
         // instead of being answered with zeros.
         std::map<std::string, bool> days;
         for (const Json& d : deliveryList(*be, "deliveries")) {
           const std::string day = deliveryText(deliveryMember(d, "business_date"));
           if (deliveryText(deliveryMember(d, "status")) == "delivered" && day >= from && day <= to) days[day] = true;
         }
         Json rows = Json::array();
         for (auto it = days.rbegin(); it != days.rend(); ++it) {
           // The -1 asks for all drivers together, and the same day at both ends limits the sums
           // to it.
           const DeliveryCash cash = deliveryCashOf(*be, -1, it->first, it->first);
           // The part of the earnings already paid out. It is shown beside them and does not enter
           // the net: fees of 1500 and earnings of 1000, of which 400 are paid, leave a net of
           // 500.
           long long paid = 0;
           for (const Json& d : deliveryList(*be, "deliveries"))
             if (deliveryText(deliveryMember(d, "status")) == "delivered" &&
                 deliveryText(deliveryMember(d, "business_date")) == it->first && d.value("driver_earning_paid", false) == true)
               paid += deliveryInt(deliveryMember(d, "driver_earning_minor"));
           rows.push_back({{"date", it->first},
                           {"deliveries", cash.deliveries},
                           {"delivery_fees", cash.fees},
                           {"driver_earnings", cash.earnings},
                           {"driver_earnings_paid", paid},
                           {"net", cash.fees - cash.earnings}});
         }
         Json meta{{"date_from", from},
                   {"date_to", to},
                   {"currency", deliveryCurrency(*be)},
                   {"totals", deliveryTotalsOf(rows, {"deliveries", "delivery_fees", "driver_earnings",
                                                      "driver_earnings_paid", "net"})}};
         return FakeResponse::json(200, deliveryPage(rows, req, 100, meta));
       }));
}

void installDeliveryWrites(FakeBackend& b)
{
  FakeBackend* be = &b;
  // Gives a delivery straight to a driver. One that already has a driver can be given to another,
  // since only finished deliveries are refused; the old driver's count of active deliveries drops
  // by itself.
  b.on("POST", "/api/store/delivery/deliveries/:uuid/assign", deliverySignedIn(b, [be](const FakeRequest& req) {
         Json* delivery = deliveryByUuid(*be, req.params.value(QStringLiteral("uuid")));
         if (!delivery) return deliveryRefusal(404, "delivery_not_found", "No such delivery");
         const Json body = req.json();
         const long long driverId = body.is_object() ? deliveryInt(deliveryMember(body, "driver_id"), -1) : -1;
         Json* driver = fleetDriverById(*be, driverId);
         if (!driver) return deliveryRefusal(422, "validation_failed", "driver_id names no driver of the store");
         if (!fleetDriverActive(*driver)) return deliveryRefusal(422, "driver_inactive", "The driver is deactivated");
         // The last check before the delivery is changed. After it the status and its group are
         // written together, because deliveryGroupOf believes a stored group before the status.
         if (deliveryGroupOf(*delivery) == "completed")
           return deliveryRefusal(409, "delivery_finished", "The delivery is finished");
         (*delivery)["driver"] = deliveryDriverRef(*driver);
         (*delivery)["status"] = "assigned";
         (*delivery)["status_group"] = "in_progress";
         (*delivery)["assignment"] = "direct";
         return FakeResponse::json(200, {{"data", *delivery}});
       }));
  b.on("POST", "/api/store/delivery/deliveries/:uuid/offer", deliverySignedIn(b, [be](const FakeRequest& req) {
         Json* delivery = deliveryByUuid(*be, req.params.value(QStringLiteral("uuid")));
         if (!delivery) return deliveryRefusal(404, "delivery_not_found", "No such delivery");
         // Offering changes the status to "offered", so a second offer of the same delivery ends
         // here with a 409.
         if (deliveryText(deliveryMember(*delivery, "status")) != "pending_assignment")
           return deliveryRefusal(409, "not_offerable", "Only a delivery waiting for a driver is offered");
         (*delivery)["status"] = "offered";
         (*delivery)["assignment"] = "offer";
         // The offer is answered as pending, with two minutes to run and no driver yet.
         const std::string expires =
             QDateTime::currentDateTimeUtc().addSecs(120).toString(Qt::ISODate).toStdString();
         return FakeResponse::json(
             200, {{"data", {{"offer", {{"status", "pending"}, {"expires_at", expires}, {"driver", nullptr}}},
                             {"delivery", *delivery}}}});
       }));
  // Turns an unpaid order's delivery into cash on delivery. It is found by the order's id, not by
  // its own uuid, and the first delivery that carries the order decides the answer.
  b.on("POST", "/api/store/order/:id/convert-to-cod", deliverySignedIn(b, [be](const FakeRequest& req) {
         const std::string id = req.params.value(QStringLiteral("id")).toStdString();
         for (Json& d : deliveryList(*be, "deliveries")) {
           Json& order = d["order"];
           const Json& orderId = deliveryMember(order, "id");
           // dump() would put quotes around a string id, so strings are taken as they are and only
           // other values are dumped: 17 and "17" both match the path's "17".
           if ((orderId.is_string() ? orderId.get<std::string>() : orderId.dump()) != id) continue;
           // Money that was taken once, even if some or all of it was given back, must not be
           // collected again at the door.
           const std::string paid = deliveryText(deliveryMember(order, "payment_status"));
           if (paid == "paid" || paid == "refunded" || paid == "partially_refunded")
             return deliveryRefusal(409, "payment_already_settled", "The order is paid already");
           if (deliveryText(deliveryMember(order, "status")) == "canceled")
             return deliveryRefusal(409, "order_canceled", "The order is cancelled");
           d["is_cod"] = true;
           // The driver collects the full total of the order, and this amount enters the driver's
           // owed sum once the delivery is delivered. A delivery without "total_minor" gets 0.
           d["cod_amount"] = deliveryInt(deliveryMember(order, "total_minor"));
           // Written to the order data inside the delivery; the entry in the seed's "orders" is
           // not changed here.
           order["payment_status"] = "pending";
           return FakeResponse::json(200, {{"data", {{"delivery", d}}}});
         }
         return deliveryRefusal(404, "order_not_found", "No delivery carries this order");
       }));
  b.on("POST", "/api/store/delivery/cod/settlements",
       deliverySignedIn(b, [be](const FakeRequest& req) { return recordSettlement(*be, req); }));
}

// The store's fleet drivers as the fleet paths answer them.
Json fleetDriverAnswer(FakeBackend& b, const Json& d)
{
  // Works on a copy: erasing the password from the stored driver would lose it for the seed. The
  // fleet routes that answer a driver's record pass it through here, so the password stays out of
  // them.
  Json out = d;
  out.erase("password");
  // Spells out the default of fleetDriverActive, so a client sees the state the routes act on.
  if (!out.contains("is_active")) out["is_active"] = true;
  out["active_deliveries"] = deliveryActiveCount(b, deliveryInt(deliveryMember(d, "id")));
  return out;
}

// The drivers are the fleet managers' alone: the seed's settings grant it
// ("can_manage_fleet"), a store without them does not.
template <class Handler>
FakeHandler fleetManager(FakeBackend& b, Handler handler)
{
  FakeBackend* be = &b;
  return deliverySignedIn(b, [be, handler](const FakeRequest& req) {
    // Read from the seed on each request, so a changed permission counts from the next one. The
    // sign-in check wraps this one: without a known user the answer is 401, never 403.
    const Json settings = be->seed().value("delivery_settings", Json::object());
    if (!settings.is_object() || settings.value("can_manage_fleet", false) != true)
      return deliveryRefusal(403, "permission_denied", "You may not manage the delivery fleet");
    return handler(req);
  });
}

// A driver body: a name, an e-mail and one of the four vehicles (or, when
// a driver is updated, the type the driver already has).
std::optional<FakeResponse> fleetDraftProblem(const Json& body, bool creating, const Json* current = nullptr)
{
  // Checked first because the lookups below would take a body that is no object for one whose
  // members are all missing, and blame the name.
  if (body.is_discarded() || !body.is_object()) return deliveryRefusal(422, "validation_failed", "Not a JSON object");
  if (deliveryText(deliveryMember(body, "name")).empty())
    return deliveryRefusal(422, "validation_failed", "The name is required");
  if (deliveryText(deliveryMember(body, "email")).find('@') == std::string::npos)
    return deliveryRefusal(422, "validation_failed", "The e-mail is not valid");
  const std::string vehicle = deliveryText(deliveryMember(body, "vehicle_type"));
  // Lets a driver keep a type outside the four: one seeded with "van" can be updated with "van",
  // while changing it to "truck" is refused. On creation there is no current driver, so only the
  // four pass.
  const bool kept = current && vehicle == deliveryText(deliveryMember(*current, "vehicle_type"));
  if (!kept && vehicle != "motorcycle" && vehicle != "car" && vehicle != "bicycle" && vehicle != "scooter")
    return deliveryRefusal(422, "validation_failed", "The vehicle type is not known");
  // Only a new driver has to bring a password; an update may leave it out and the stored one
  // stays.
  if (creating && deliveryText(deliveryMember(body, "password")).size() < 8)
    return deliveryRefusal(422, "validation_failed", "The password needs 8 characters");
  return std::nullopt;
}

// Copies only the listed members, so a body cannot set the id, uuid, source or "is_active" of a
// driver. A member left out keeps its value, while one sent as null is overwritten with null.
void fleetApplyDraft(Json& driver, const Json& body)
{
  for (const char* key : {"name", "email", "phone", "vehicle_type", "vehicle_plate", "cash_cap",
                          "max_concurrent_deliveries", "password"})
    if (body.contains(key)) driver[key] = body[key];
}

// The seed's deliveries and hand-ins of the last days name their day as
// "business_days_ago": a fixed date would lie in the past a day later.
void deliveryDateSeedDays(FakeBackend& b)
{
  const QDate today = b.now().toLocalTime().date();
  for (const char* key : {"deliveries", "cod_settlements"}) {
    // Asks with contains() first, because indexing a missing key would add it to the seed as null.
    if (!b.seed().contains(key) || !b.seed()[key].is_array()) continue;
    for (Json& row : b.seed()[key]) {
      if (!row.is_object() || !row.contains("business_days_ago")) continue;
      // A row with 2 in it gets the 8th when today is the 10th, and 0 means today.
      const QDate day = today.addDays(-deliveryInt(row["business_days_ago"]));
      // Dropped once it is turned into a date, so the answers show an ordinary row and a second
      // pass would leave it alone.
      row.erase("business_days_ago");
      row["business_date"] = day.toString(QStringLiteral("yyyy-MM-dd")).toStdString();
      // All rows of one day get 13:00 local time, written in UTC. The order inside a delivery
      // takes the same time, so the two do not contradict each other.
      const std::string at = QDateTime(day, QTime(13, 0)).toUTC().toString(Qt::ISODate).toStdString();
      row["created_at"] = at;
      if (row.contains("order") && row["order"].is_object()) row["order"]["created_at"] = at;
    }
  }
}

}  // namespace

// Goes past the deliverySignedIn wrapper of the route, so a caller that needs a signed-in user
// checks that first. Without one the settlement is still recorded, with "recorded_by" null.
FakeResponse codSettlementAnswer(FakeBackend& b, const FakeRequest& req) { return recordSettlement(b, req); }

FakeResponse deliveriesAnswer(FakeBackend& b, const FakeRequest& req)
{
  const std::string group = req.query.queryItemValue(QStringLiteral("group")).toStdString();
  const std::string status = req.query.queryItemValue(QStringLiteral("status")).toStdString();
  Json rows = Json::array();
  // Counted before the filters and the paging. With three deliveries in progress and two
  // completed, asking for the completed group answers two rows, but the counts still say 3 and 2.
  long long inProgress = 0, completed = 0;
  for (const Json& d : deliveryList(b, "deliveries")) {
    const std::string g = deliveryGroupOf(d);
    (g == "completed" ? completed : inProgress) += 1;
    if (!group.empty() && g != group) continue;
    if (!status.empty() && deliveryText(deliveryMember(d, "status")) != status) continue;
    rows.push_back(d);
  }
  return FakeResponse::json(
      200, deliveryPage(rows, req, 20, {{"counts", {{"in_progress", inProgress}, {"completed", completed}}}}));
}

// Adds the delivery of a freshly placed order to the seed and links the two: the delivery copies
// what it shows of the order, and the order gets the delivery's uuid and status. Both are copies,
// so a later change on one side does not show on the other. The body has to be a JSON object.
void addDeliveryForPlacedOrder(FakeBackend& b, Json& order, const Json& body)
{
  Json& deliveries = deliveryList(b, "deliveries");
  // Built from the order's id, so the same order always gives the same uuid: "o-5" becomes
  // "dlv-o-5". The id has to be a string, since deliveryText reads a number as "".
  const std::string uuid = "dlv-" + deliveryText(deliveryMember(order, "id"));
  // Accepts the price as a string or as a number; anything else counts as 0.
  const QString total = QString::fromStdString(
      order.contains("total_price") && order["total_price"].is_string() ? order["total_price"].get<std::string>()
      : order.contains("total_price") && order["total_price"].is_number() ? order["total_price"].dump()
                                                                           : std::string("0"));
  // Rounds instead of cutting, because a price is seldom exact as a double: 19.99 * 100 comes out
  // just under 1999 and would otherwise lose a cent.
  const long long totalMinor = std::llround(total.toDouble() * 100.0);
  const bool cod = body.value("is_cod", false) == true;
  // On the back end's clock, as the order it belongs to.
  const QDateTime at = b.now();
  const std::string now = at.toUTC().toString(Qt::ISODate).toStdString();
  Json delivery = {{"uuid", uuid},
                   {"status", "pending_assignment"},
                   {"status_group", "in_progress"},
                   {"currency", deliveryCurrency(b)},
                   {"is_cod", cod},
                   {"cod_amount", cod ? totalMinor : 0},
                   {"cod_collected", false},
                   {"handoff_code_required", false},
                   {"dropoff_address", body.value("delivery_address", Json())},
                   {"driver", nullptr},
                   {"order",
                    {{"id", order["id"]},
                     {"order_number", std::to_string(order.value("order_number", 0))},
                     {"status", order.value("status", Json())},
                     {"payment_status", order.value("payment_status", Json())},
                     {"total_minor", totalMinor},
                     {"delivery_phone", body.value("delivery_phone", Json())},
                     {"delivery_contact_name", body.value("delivery_contact_name", Json())},
                     {"created_at", order.value("created_at", Json(now))}}},
                   {"business_date", at.date().toString(QStringLiteral("yyyy-MM-dd")).toStdString()},
                   {"created_at", now}};
  // Put in front, so the delivery list, which keeps the order of the seed, shows the newest order
  // first.
  deliveries.insert(deliveries.begin(), delivery);
  order["delivery"] = {{"uuid", uuid}, {"status", "pending_assignment"}};
}

void installDeliveryRoutes(FakeBackend& b)
{
  // Has to run before cash is summed: until then such a row has no business date and would fall
  // out of any range with a start. The days are fixed here and do not move on if the clock passes
  // midnight later.
  deliveryDateSeedDays(b);
  FakeBackend* be = &b;
  b.on("GET", "/api/store/delivery/settings", [be](const FakeRequest& req) {
    if (!req.header("Authorization").startsWith("Bearer "))
      return FakeResponse::json(401, {{"code", "unauthenticated"}, {"message", "Unauthenticated"}});
    const auto& seed = be->seed();
    const auto it = seed.find("delivery_settings");
    // The defaults are only answered and not written to the seed. They deny managing the fleet,
    // which agrees with fleetManager when the seed has no settings.
    const nlohmann::ordered_json settings =
        it != seed.end() && it->is_object()
            ? *it
            : nlohmann::ordered_json{{"fleet_mode", "own"}, {"delivery_module_enabled", true}, {"delivery_enabled", true},
                                     {"uses_platform_pool", false}, {"currency", "SAR"}, {"can_manage_fleet", false}};
    return FakeResponse::json(200, {{"data", settings}});
  });
  installDeliveryReads(b);
  installDeliveryWrites(b);
}

void installFleetRoutes(FakeBackend& b)
{
  FakeBackend* be = &b;
  b.on("GET", "/api/store/fleet/drivers", fleetManager(b, [be](const FakeRequest& req) {
         const QString status = req.query.queryItemValue(QStringLiteral("status"));
         const QString search = req.query.queryItemValue(QStringLiteral("search")).trimmed();
         Json rows = Json::array();
         for (const Json& d : deliveryList(*be, "drivers")) {
           // Any other status, or none, lists active and deactivated drivers alike.
           if (status == u"active" && !fleetDriverActive(d)) continue;
           if (status == u"deactivated" && fleetDriverActive(d)) continue;
           // Name, e-mail and phone are joined, so one search term can match any of them.
           const QString haystack = QString::fromStdString(d.value("name", "") + " " + d.value("email", "") + " " +
                                                           d.value("phone", ""));
           if (!search.isEmpty() && !haystack.contains(search, Qt::CaseInsensitive)) continue;
           rows.push_back(fleetDriverAnswer(*be, d));
         }
         return FakeResponse::json(200, deliveryPage(rows, req, 50));
       }));
  b.on("POST", "/api/store/fleet/drivers", fleetManager(b, [be](const FakeRequest& req) {
         const Json body = req.json();
         // Checked before the list is touched, so a refused draft leaves no half-made driver
         // behind.
         if (auto problem = fleetDraftProblem(body, true)) return *problem;
         Json& drivers = deliveryList(*be, "drivers");
         long long next = 1;
         // One more than the highest id in use, so gaps are not filled: 3 and 7 give 8, and an
         // empty list gives 1.
         for (const Json& d : drivers) next = std::max(next, deliveryInt(deliveryMember(d, "id")) + 1);
         // What the client does not decide is set here; none of these members is among those
         // fleetApplyDraft copies, so the draft cannot change them.
         Json driver{{"id", next}, {"uuid", "driver-" + std::to_string(next)}, {"source", "own"},
                     {"is_active", true}, {"availability", "offline"}, {"password_must_change", true}};
         fleetApplyDraft(driver, body);
         drivers.push_back(driver);
         return FakeResponse::json(201, {{"data", fleetDriverAnswer(*be, driver)}});
       }));
  b.on("PUT", "/api/store/fleet/drivers/:id", fleetManager(b, [be](const FakeRequest& req) {
         Json* driver = fleetDriverById(*be, req.params.value(QStringLiteral("id")).toLongLong());
         if (!driver) return deliveryRefusal(404, "driver_not_found", "No such driver");
         Json body = req.json();
         // The stored driver goes along so that its present vehicle type is accepted.
         if (auto problem = fleetDraftProblem(body, false, driver)) return *problem;
         fleetApplyDraft(*driver, body);
         return FakeResponse::json(200, {{"data", fleetDriverAnswer(*be, *driver)}});
       }));
  for (const char* action : {"deactivate", "reactivate"}) {
    // Both routes share one handler. The flag is captured by value, as the loop is over long
    // before a request arrives.
    const bool active = QByteArray(action) == "reactivate";
    b.on("POST", QStringLiteral("/api/store/fleet/drivers/:id/") + QLatin1String(action),
         fleetManager(b, [be, active](const FakeRequest& req) {
           Json* driver = fleetDriverById(*be, req.params.value(QStringLiteral("id")).toLongLong());
           if (!driver) return deliveryRefusal(404, "driver_not_found", "No such driver");
           // A driver with a delivery in progress has to finish it, or have it assigned to someone
           // else, before being deactivated. Reactivating skips this check.
           if (!active && deliveryActiveCount(*be, deliveryInt(deliveryMember(*driver, "id"))) > 0)
             return deliveryRefusal(409, "driver_busy", "The driver is on a delivery");
           (*driver)["is_active"] = active;
           // Reactivating does not undo this: the driver comes back active but still offline.
           if (!active) (*driver)["availability"] = "offline";
           return FakeResponse::json(200, {{"data", fleetDriverAnswer(*be, *driver)}});
         }));
  }
  b.on("POST", "/api/store/fleet/drivers/:id/reset-password", fleetManager(b, [be](const FakeRequest& req) {
         Json* driver = fleetDriverById(*be, req.params.value(QStringLiteral("id")).toLongLong());
         if (!driver) return deliveryRefusal(404, "driver_not_found", "No such driver");
         const Json body = req.json();
         const std::string given = body.is_object() ? deliveryText(deliveryMember(body, "password")) : std::string();
         // Only a password that was sent is checked; an empty or missing one asks for a temporary
         // one instead.
         if (!given.empty() && given.size() < 8)
           return deliveryRefusal(422, "validation_failed", "The password needs 8 characters");
         // Made from the id, so a test knows it beforehand: driver 7 gets 1000 + 7, "Temp-1007".
         const std::string password = given.empty() ? "Temp-" + std::to_string(1000 + deliveryInt((*driver)["id"])) : given;
         (*driver)["password"] = password;
         (*driver)["password_must_change"] = true;
         Json data = fleetDriverAnswer(*be, *driver);
         // fleetDriverAnswer has removed the password, so this is where the client learns a
         // generated one. A password the client chose itself is not sent back.
         if (given.empty()) data["temporary_password"] = password;
         return FakeResponse::json(200, {{"data", data}});
       }));
  // Open to any signed-in user; "can_manage" tells the client whether the managing routes would
  // let it in.
  b.on("GET", "/api/store/fleet/overview", deliverySignedIn(b, [be](const FakeRequest& req) {
         const std::string from = req.query.queryItemValue(QStringLiteral("date_from")).toStdString();
         const std::string to = req.query.queryItemValue(QStringLiteral("date_to")).toStdString();
         const std::string first = from.empty() ? deliveryToday() : from;
         // A start without an end means that single day, not everything since.
         const std::string last = to.empty() ? first : to;
         long long total = 0, deactivated = 0, online = 0, onDelivery = 0;
         Json perDriver = Json::array();
         for (const Json& d : deliveryList(*be, "drivers")) {
           ++total;
           const std::string availability = d.value("availability", "offline");
           // Each driver lands in one group, and a deactivated one counts as that alone, whatever
           // the availability says. Offline is the rest, unknown values included: 10 drivers with
           // 2 deactivated, 3 online and 1 on delivery leave 4.
           if (!fleetDriverActive(d)) ++deactivated;
           else if (availability == "online") ++online;
           else if (availability == "on_delivery") ++onDelivery;
           const long long id = deliveryInt(deliveryMember(d, "id"));
           // Limited to the range at both ends, so the outstanding sum here leaves out older
           // debts, unlike the one in the cash list.
           const DeliveryCash cash = deliveryCashOf(*be, id, first, last);
           Json ref = deliveryDriverRef(d);
           ref["is_active"] = fleetDriverActive(d);
           perDriver.push_back({{"driver", ref},
                                {"active_deliveries", deliveryActiveCount(*be, id)},
                                {"owed", cash.owed},
                                {"handed_in", cash.handedIn},
                                {"outstanding", cash.owed - cash.handedIn},
                                {"deliveries", cash.deliveries},
                                {"delivery_fees", cash.fees},
                                {"driver_earnings", cash.earnings},
                                {"net", cash.fees - cash.earnings}});
         }
         long long inProgress = 0, pending = 0, onTheRoad = 0;
         for (const Json& d : deliveryList(*be, "deliveries")) {
           if (deliveryGroupOf(d) != "in_progress") continue;
           ++inProgress;
           const std::string status = deliveryText(deliveryMember(d, "status"));
           // Waiting and on the road are parts of the deliveries in progress and need not add up
           // to them: an assigned or offered one counts only in the whole.
           if (status == "pending_assignment") ++pending;
           if (status == "picked_up" || status == "en_route_to_customer" || status == "at_customer") ++onTheRoad;
         }
         // Asked for all drivers at once instead of adding up the rows, so deliveries that name no
         // driver of the list are included too.
         const DeliveryCash all = deliveryCashOf(*be, -1, first, last);
         const Json settings = be->seed().value("delivery_settings", Json::object());
         return FakeResponse::json(
             200, {{"data",
                    {{"settings", {{"delivery_enabled", settings.value("delivery_enabled", true)},
                                   {"fleet_mode", settings.value("fleet_mode", "own")},
                                   {"can_manage", settings.value("can_manage_fleet", false)}}},
                     {"drivers", {{"total", total}, {"active", total - deactivated}, {"deactivated", deactivated},
                                  {"online", online}, {"on_delivery", onDelivery},
                                  {"offline", total - deactivated - online - onDelivery}}},
                     {"deliveries", {{"in_progress", inProgress}, {"pending_assignment", pending},
                                     {"on_the_road", onTheRoad}}},
                     {"money", {{"owed", all.owed}, {"handed_in", all.handedIn},
                                {"outstanding", all.owed - all.handedIn}}},
                     {"profit", {{"deliveries", all.deliveries}, {"delivery_fees", all.fees},
                                 {"driver_earnings", all.earnings}, {"net", all.fees - all.earnings},
                                 {"date_from", first}, {"date_to", last}}},
                     {"currency", deliveryCurrency(*be)},
                     {"per_driver", perDriver}}}});
       }));
  b.on("PUT", "/api/store/fleet/settings", deliverySignedIn(b, [be](const FakeRequest& req) {
         const Json body = req.json();
         // Only a real boolean is taken; 1 or "true" is refused, as is a body without the member.
         if (body.is_discarded() || !body.is_object() || !deliveryMember(body, "delivery_enabled").is_boolean())
           return deliveryRefusal(422, "validation_failed", "delivery_enabled is true or false");
         Json& settings = be->seed()["delivery_settings"];
         if (!settings.is_object())
           settings = {{"fleet_mode", "own"}, {"delivery_module_enabled", true}, {"uses_platform_pool", false},
                       {"currency", deliveryCurrency(*be)}, {"can_manage_fleet", true}};
         if (settings.value("can_manage_fleet", false) != true)
           return deliveryRefusal(403, "permission_denied", "You may not change the fleet settings");
         // The only setting a request can change. It is kept in the seed, so the settings and
         // overview routes answer it from then on.
         settings["delivery_enabled"] = body["delivery_enabled"];
         const std::string mode = settings.value("fleet_mode", "own");
         long long active = 0;
         // Counts the deliveries in progress of the whole store, so the client can tell what is
         // still under way when delivery is switched off; they are not stopped.
         for (const Json& d : deliveryList(*be, "deliveries")) active += deliveryGroupOf(d) == "in_progress" ? 1 : 0;
         return FakeResponse::json(200, {{"data", {{"delivery_enabled", settings["delivery_enabled"]},
                                                   {"fleet_mode", mode},
                                                   {"fleet_mode_allows_delivery", mode != "none"},
                                                   {"active_deliveries", active},
                                                   {"can_manage", true}}}});
       }));
}

}  // namespace vtest
