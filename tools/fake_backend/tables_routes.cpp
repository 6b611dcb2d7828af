/*
 * Answers the table and zone paths from the seed, changing its tables, zones and orders in place.
 * Each request passes a shared wrapper that checks the token and takes a queued fault before the
 * route's own function runs. Whether a table is busy is worked out from the orders:
 * floorRunningOrder finds the open one and floorView lays it over the stored table. The functions
 * hold pointers into the seed, whose top-level keys share one vector, so a helper that may add a
 * key has to run before such a pointer is taken or find its key already there.
 */
#include "tables_routes.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "auth_routes.h"
#include "fake_backend.h"

namespace vtest {
namespace {

using FloorJson = nlohmann::ordered_json;

// Ids in the seed and in requests may be numbers or strings; both are compared through this, so 5
// matches "5" and null matches an empty id.
std::string floorText(const FloorJson& v)
{
  if (v.is_string()) return v.get<std::string>();
  if (v.is_null()) return {};
  return v.dump();
}

FakeResponse floorRefusal(int status, const std::string& code, const std::string& message)
{
  return FakeResponse::json(status, {{"code", code}, {"message", message}});
}

// Creates the list when it is absent or not a list. Creating it can move the seed's other keys, so
// references to them must not be held across the first call.
FloorJson& floorList(FakeBackend& b, const char* key)
{
  FloorJson& list = b.seed()[key];
  if (!list.is_array()) list = FloorJson::array();
  return list;
}

// The pointer is good until the tables list gains or loses an entry. Entries must be objects,
// since value() throws on other types.
FloorJson* floorTable(FakeBackend& b, const std::string& id)
{
  for (auto& t : floorList(b, "floor_tables"))
    if (floorText(t.value("id", FloorJson())) == id) return &t;
  return nullptr;
}

// An order seated at another table names that one, as a placed one does.
void floorSeatOrder(FakeBackend& b, FloorJson& order, const std::string& tableId)
{
  order["table_id"] = tableId;
  // An order that carries no table details gets just the new id. Otherwise they are rebuilt from
  // nothing, so a name the new table lacks is not left over from the old one.
  if (!order.contains("table_qr_code") && !order.contains("table")) return;
  FloorJson table;
  if (const FloorJson* t = floorTable(b, tableId)) {
    table = {{"id", t->value("id", FloorJson())}};
    for (const char* key : {"name", "name_ar", "name_en"})
      if (t->contains(key)) table[key] = (*t)[key];
  }
  order["table_qr_code"] = tableId;
  order["table"] = table;
}

bool floorOrderOpen(const FloorJson& o)
{
  // Closing the table ends the order's hold on it whatever its status says. Without that mark, a
  // missing or unlisted status counts as open.
  if (o.value("table_closed", false) == true) return false;
  const std::string status = floorText(o.value("status", FloorJson()));
  for (const char* done : {"completed", "canceled", "cancelled", "rejected", "delivered"})
    if (status == done) return false;
  return true;
}

// The open order that names the table.
FloorJson* floorRunningOrder(FakeBackend& b, const std::string& tableId)
{
  // Only looks: adding an empty list here would move the seed's other lists
  // under a caller that walks one of them (the tables list does).
  FloorJson& seed = b.seed();
  const auto orders = seed.find("orders");
  if (orders == seed.end() || !orders->is_array()) return nullptr;
  // With several open orders on one table the first in the list wins. The pointer leads into the
  // seed, so callers change the order through it.
  for (auto& o : *orders)
    if (floorText(o.value("table_id", FloorJson())) == tableId && floorOrderOpen(o)) return &o;
  return nullptr;
}

// The table as the list answers it: busy while an order runs on it.
FloorJson floorView(FakeBackend& b, const FloorJson& table)
{
  // Works on a copy, so the derived status and order fields reach the answer but not the seed.
  FloorJson t = table;
  const std::string id = floorText(table.value("id", FloorJson()));
  // A running order overrides the stored status, "reserved" included.
  if (const FloorJson* o = floorRunningOrder(b, id)) {
    t["status"] = "occupied";
    t["active_order_id"] = (*o)["id"];
    if (o->contains("created_at")) t["order_opened_at"] = (*o)["created_at"];
    if (o->contains("total_price")) t["current_total"] = (*o)["total_price"];
    if (o->contains("payment_status")) t["payment_status"] = (*o)["payment_status"];
  } else if (floorText(t.value("status", FloorJson())) == "occupied") {
    // A stored "occupied" without a running order is answered as "available"; "reserved" passes
    // through as it is.
    t["status"] = "available";
    t["active_order_id"] = nullptr;
  }
  return t;
}

// What the order's live tenders leave of its total, as text at the
// precision the total was sent in.
std::string floorAmountDue(const FloorJson& o)
{
  // Sums are kept as whole millionths, so subtracting tenders leaves no binary fractions: 0.1
  // becomes 100000. Null, empty text and types other than number or string count as 0; text that
  // does not start with a number makes stod throw.
  const auto micros = [](const FloorJson& v) -> long long {
    if (v.is_number_integer()) return v.get<long long>() * 1000000;
    if (v.is_number()) return std::llround(v.get<double>() * 1000000.0);
    if (v.is_string() && !v.get<std::string>().empty()) return std::llround(std::stod(v.get<std::string>()) * 1000000.0);
    return 0;
  };
  long long due = micros(o.value("total_price", FloorJson()));
  for (const auto& t : o.value("tenders", FloorJson::array())) {
    // Tenders in other states leave the amount due as it was.
    const std::string st = floorText(t.value("status", FloorJson()));
    if (st == "pending" || st == "settled") due -= micros(t.value("amount", FloorJson()));
  }
  // Paying more than the total leaves 0 due, not a negative amount.
  if (due < 0) due = 0;
  // Adding 1000000 and dropping the leading 1 keeps the zeros after the point: 12050000 gives "12"
  // and "050000", trimmed to "12.05". The trimming stops at the point, so 12000000 ends as "12"
  // and 0 as "0".
  std::string text = std::to_string(due / 1000000) + "." + std::to_string(1000000 + due % 1000000).substr(1);
  while (text.back() == '0') text.pop_back();
  if (text.back() == '.') text.pop_back();
  return text;
}

std::string floorTakeFault(FakeBackend& b)
{
  // Each call uses up the first entry. Text the wrapper does not know lets the request through, so
  // ["ok", "5xx"] fails the second request and not the first.
  FloorJson& faults = b.seed()["floor_faults"];
  if (!faults.is_array() || faults.empty()) return {};
  const std::string f = floorText(faults.front());
  faults.erase(faults.begin());
  return f;
}

int floorNextNumber(FakeBackend& b)
{
  // One above the highest number found, so gaps stay open: tables 1 and 5 suggest 6, and no
  // numbered table suggests 1.
  int next = 1;
  for (const auto& t : floorList(b, "floor_tables")) {
    for (const char* key : {"name_en", "name_ar"}) {
      std::string name = floorText(t.value(key, FloorJson()));
      std::string digits;
      // Digits are joined across the whole name, "A1 B2" counting as 12. Arabic-Indic digits are
      // not read.
      for (char c : name)
        if (c >= '0' && c <= '9') digits += c;
      // Fewer than nine digits fit an int; longer runs are passed over, as stoi could throw on
      // them.
      if (!digits.empty() && digits.size() < 9) next = std::max(next, std::stoi(digits) + 1);
    }
  }
  return next;
}

FakeResponse floorCreateTable(FakeBackend& b, const FakeRequest& req)
{
  const FloorJson body = req.json();
  if (!body.is_object()) return floorRefusal(422, "invalid_body", "A JSON object is required");
  // One of the two names is enough; the missing one is stored as empty text.
  if (floorText(body.value("name_en", FloorJson())).empty() && floorText(body.value("name_ar", FloorJson())).empty())
    return floorRefusal(422, "name_required", "The table needs a name");
  FloorJson& list = floorList(b, "floor_tables");
  const std::string now = QDateTime::currentDateTimeUtc().toString(Qt::ISODate).toStdString();
  FloorJson t = {{"id", "tbl-" + std::to_string(list.size() + 1)},
                 {"name_en", body.value("name_en", FloorJson(""))},
                 {"name_ar", body.value("name_ar", FloorJson(""))},
                 {"seats", body.value("seats", FloorJson(""))},
                 {"status", body.value("status", FloorJson("available"))},
                 {"zone_id", body.value("zone_id", FloorJson(""))},
                 {"store_id", "1"},
                 {"created_at", now},
                 {"updated_at", now}};
  list.push_back(t);
  return FakeResponse::json(201, {{"data", t}});
}

FakeResponse floorUpdateTable(FakeBackend& b, const FakeRequest& req)
{
  FloorJson* t = floorTable(b, req.params.value(QStringLiteral("id")).toStdString());
  if (!t) return floorRefusal(404, "not_found", "Table not found");
  const FloorJson body = req.json();
  if (!body.is_object()) return floorRefusal(422, "invalid_body", "A JSON object is required");
  // Keys outside this list are ignored, so the status cannot be changed here. A key sent as null
  // is written as null, while an absent one keeps its value.
  for (const char* key : {"name_en", "name_ar", "seats", "zone_id"})
    if (body.contains(key)) (*t)[key] = body[key];
  (*t)["updated_at"] = QDateTime::currentDateTimeUtc().toString(Qt::ISODate).toStdString();
  return FakeResponse::json(200, {{"data", floorView(b, *t)}});
}

FakeResponse floorDeleteTable(FakeBackend& b, const FakeRequest& req)
{
  const std::string id = req.params.value(QStringLiteral("id")).toStdString();
  if (!floorTable(b, id)) return floorRefusal(404, "not_found", "Table not found");
  // Checked before the list is touched: deleting the table first would leave an open order naming
  // a table that is gone.
  if (floorRunningOrder(b, id)) return floorRefusal(409, "table_occupied", "The table has a running order");
  // The entries to keep are gathered and then replace the list, so nothing is erased during the
  // walk. Pointers into the old list end here.
  FloorJson& list = floorList(b, "floor_tables");
  FloorJson kept = FloorJson::array();
  for (const auto& t : list)
    if (floorText(t.value("id", FloorJson())) != id) kept.push_back(t);
  list = kept;
  return FakeResponse::json(200, {{"message", "Deleted"}});
}

FakeResponse floorSetStatus(FakeBackend& b, const FakeRequest& req)
{
  FloorJson* t = floorTable(b, req.params.value(QStringLiteral("id")).toStdString());
  if (!t) return floorRefusal(404, "not_found", "Table not found");
  const std::string status = floorText(req.json().value("status", FloorJson()));
  // Refused before anything is written, so an unknown status leaves the table as it was.
  if (status != "available" && status != "reserved" && status != "occupied")
    return floorRefusal(422, "invalid_status", "Unknown table status");
  (*t)["status"] = status;
  (*t)["last_status_change_at"] = QDateTime::currentDateTimeUtc().toString(Qt::ISODate).toStdString();
  // Answered through floorView, so the reply can differ from what was just stored: "available" on
  // a table with a running order comes back as "occupied".
  return FakeResponse::json(200, {{"data", floorView(b, *t)}});
}

FakeResponse floorCloseOrder(FakeBackend& b, const FakeRequest& req)
{
  const std::string id = req.params.value(QStringLiteral("id")).toStdString();
  FloorJson* t = floorTable(b, id);
  if (!t) return floorRefusal(404, "not_found", "Table not found");
  // Stays null when no order was running; the close then succeeds and just resets the table.
  FloorJson closed = nullptr;
  if (FloorJson* o = floorRunningOrder(b, id)) {
    // An unpaid order stops the close before any change, and the answer says how much is left. A
    // missing payment status counts as unpaid.
    if (floorText(o->value("payment_status", FloorJson())) != "paid")
      return FakeResponse::json(409, {{"code", "table_unpaid"},
                                      {"message", "The table's order is not paid in full"},
                                      {"amount_due", floorAmountDue(*o)},
                                      {"order_id", (*o)["id"]}});
    (*o)["table_closed"] = true;
    // The order keeps its own status; the "table_closed" mark is what makes floorOrderOpen pass
    // over it from now on.
    closed = FloorJson(floorText((*o)["id"]));
  }
  (*t)["status"] = "available";
  (*t)["active_order_id"] = nullptr;
  // One call closes one order. If a second open order names the table, floorView finds it and
  // answers "occupied" again.
  return FakeResponse::json(200, {{"data", floorView(b, *t)}, {"closed_order_id", closed}});
}

FakeResponse floorMerge(FakeBackend& b, const FakeRequest& req)
{
  const std::string source = req.params.value(QStringLiteral("id")).toStdString();
  const std::string target = floorText(req.json().value("target_table_id", FloorJson()));
  if (!floorTable(b, source) || !floorTable(b, target)) return floorRefusal(404, "not_found", "Table not found");
  if (source == target) return floorRefusal(422, "same_table", "A table cannot merge into itself");
  // Both pointers lead into the orders list. They stay good below because the steps change orders
  // but add none to the list.
  FloorJson* from = floorRunningOrder(b, source);
  FloorJson* into = floorRunningOrder(b, target);
  if (!from) return floorRefusal(409, "table_free", "The source table has no running order");
  if (!into) {
    // A free target has nothing to merge with, so the order simply changes its table and keeps its
    // id and items.
    floorSeatOrder(b, *from, target);
  } else {
    // The source's items go after the target's own. The source order is then canceled, which is
    // what frees its table, and names the order that took it over.
    FloorJson& items = (*into)["items"];
    if (!items.is_array()) items = FloorJson::array();
    for (const auto& item : from->value("items", FloorJson::array())) items.push_back(item);
    (*from)["status"] = "canceled";
    (*from)["merged_into"] = (*into)["id"];
  }
  return FakeResponse::json(200, {{"data", floorView(b, *floorTable(b, target))}});
}

FakeResponse floorMove(FakeBackend& b, const FakeRequest& req)
{
  const std::string source = req.params.value(QStringLiteral("id")).toStdString();
  const std::string target = floorText(req.json().value("target_table_id", FloorJson()));
  if (!floorTable(b, source) || !floorTable(b, target)) return floorRefusal(404, "not_found", "Table not found");
  FloorJson* o = floorRunningOrder(b, source);
  if (!o) return floorRefusal(409, "table_free", "The table has no running order");
  // Also the answer when source and target are the same table, since its own order is found there.
  if (floorRunningOrder(b, target)) return floorRefusal(409, "table_occupied", "The target table is busy");
  // The stored tables need no change: floorView reads the new seating from the order, so the
  // source turns free and the target busy.
  floorSeatOrder(b, *o, target);
  return FakeResponse::json(200, {{"message", "Moved"}});
}

FakeResponse floorCreateZone(FakeBackend& b, const FakeRequest& req)
{
  const FloorJson body = req.json();
  // The type is tested first because value() throws on a body that is not an object; both cases
  // share one answer.
  if (!body.is_object() ||
      (floorText(body.value("name_en", FloorJson())).empty() && floorText(body.value("name_ar", FloorJson())).empty()))
    return floorRefusal(422, "name_required", "The zone needs a name");
  FloorJson& list = floorList(b, "floor_zones");
  const std::string now = QDateTime::currentDateTimeUtc().toString(Qt::ISODate).toStdString();
  FloorJson z = {{"id", "zone-" + std::to_string(list.size() + 1)},
                 {"name_en", body.value("name_en", FloorJson(""))},
                 {"name_ar", body.value("name_ar", FloorJson(""))},
                 {"num_of_tables", 0},
                 {"status", "active"},
                 {"store_id", "1"},
                 {"created_at", now},
                 {"updated_at", now}};
  list.push_back(z);
  return FakeResponse::json(201, {{"data", z}});
}

}  // namespace

void installTablesRoutes(FakeBackend& b)
{
  // Wraps a route's function with the shared checks. The result keeps a reference to the back end,
  // which must outlive its routes.
  const auto floor = [&b](FakeHandler h) -> FakeHandler {
    return [&b, h = std::move(h)](const FakeRequest& req) {
      if (!userByToken(b, req)) return floorRefusal(401, "unauthenticated", "Unauthenticated.");
      // Taken after the token check, so a refused caller uses up no fault, and before h, so no
      // reference into the seed is held while "floor_faults" may be added.
      const std::string fault = floorTakeFault(b);
      if (fault == "5xx") return floorRefusal(503, "unavailable", "Service unavailable");
      // The connection is dropped before the route's function runs, so the change asked for has
      // not been made.
      if (fault == "lose") {
        FakeResponse r;
        r.dropWithoutResponse = true;
        return r;
      }
      return h(req);
    };
  };
  b.on("GET", "/api/store/v2/tables", floor([&b](const FakeRequest&) {
         FloorJson data = FloorJson::array();
         for (const auto& t : floorList(b, "floor_tables")) data.push_back(floorView(b, t));
         return FakeResponse::json(200, {{"data", data}});
       }));
  b.on("POST", "/api/store/v2/tables", floor([&b](const FakeRequest& req) { return floorCreateTable(b, req); }));
  // No GET on a single table is registered here that could take "suggested-name" for an id.
  b.on("GET", "/api/store/v2/tables/suggested-name", floor([&b](const FakeRequest&) {
         const int n = floorNextNumber(b);
         return FakeResponse::json(200, {{"data",
                                          {{"number", n},
                                           {"name_en", "Table " + std::to_string(n)},
                                           {"name_ar", "ترابيزة " + std::to_string(n)}}}});
       }));
  b.on("PATCH", "/api/store/v2/tables/:id", floor([&b](const FakeRequest& req) { return floorUpdateTable(b, req); }));
  b.on("DELETE", "/api/store/v2/tables/:id", floor([&b](const FakeRequest& req) { return floorDeleteTable(b, req); }));
  b.on("POST", "/api/store/v2/tables/:id/status", floor([&b](const FakeRequest& req) { return floorSetStatus(b, req); }));
  b.on("POST", "/api/store/v2/tables/:id/close-order",
       floor([&b](const FakeRequest& req) { return floorCloseOrder(b, req); }));
  // The idempotent wrapper sits inside floor, so a queued fault strikes before it and nothing has
  // been merged. A plain second run would be refused with 409, the first having left the source
  // free.
  b.on("POST", "/api/store/v2/tables/:id/merge",
       floor(b.idempotent([&b](const FakeRequest& req) { return floorMerge(b, req); })));
  b.on("POST", "/api/store/v2/tables/:id/move-order", floor([&b](const FakeRequest& req) { return floorMove(b, req); }));
  b.on("GET", "/api/store/v2/zones", floor([&b](const FakeRequest&) {
         return FakeResponse::json(200, {{"data", floorList(b, "floor_zones")}});
       }));
  b.on("POST", "/api/store/v2/zones", floor([&b](const FakeRequest& req) { return floorCreateZone(b, req); }));
  b.on("GET", "/api/store/table/:id/active-order", floor([&b](const FakeRequest& req) {
         // Looks at the orders alone, so an unknown table and a free one get the same 404.
         const FloorJson* o = floorRunningOrder(b, req.params.value(QStringLiteral("id")).toStdString());
         if (!o) return floorRefusal(404, "not_found", "The table has no running order");
         return FakeResponse::json(200, {{"data", {{"order", *o}}}});
       }));
}

}  // namespace vtest
