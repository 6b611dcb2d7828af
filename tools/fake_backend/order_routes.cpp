// Orders and customers of the fake back end.
//
// place-order remembers, for each "Idempotency-Key" and each
// "client_order_id", the body it was taken with (less the client id) and its
// answer: the same key with the same body gets the same answer and never a
// second order; the same key with another body is refused with
// "idempotency_conflict".
//
// Seed knobs a test may set: "place_order_lose_answers": N takes the next N
// orders (or repeats) and drops their answers; "place_order_slow_answers": N
// answers them two minutes late. "place_order_faults": a list of faults, one
// taken by each place-order request in turn:
//   "lose"        the order is taken (or repeated) and the answer dropped;
//   "slow"        taken, answered two minutes late (the till times out);
//   "5xx"         503 before anything is taken;
//   "5xx_after"   taken, then answered 500;
//   any other text, such as "idempotency_conflict", "shift_required",
//   "shift_in_count", "table_has_open_order", "branch_not_selected": refused
//   with that code (409 for the conflict, else 422) and nothing taken.
//
// The zones of a branch with their tables: GET
// "/store/zone/showByBranchID/<branch id>" answers the seed's "zones" (an
// object with a "data" list) for any branch id, or {"data": []}.
#include <QUrlQuery>

#include "auth_routes.h"
#include "delivery_routes.h"
#include "fake_backend.h"
#include "order_pricing.h"
#include "order_routes.h"

namespace vtest {
namespace {

using Json = nlohmann::ordered_json;

std::string orderRoutesText(const Json& v) {
  if (v.is_string()) return v.get<std::string>();
  if (v.is_null()) return {};
  return v.dump();
}

FakeResponse refusal(int status, const std::string& code, const std::string& message) {
  return FakeResponse::json(status, {{"code", code}, {"message", message}});
}

Json& orders(FakeBackend& b) {
  Json& list = b.seed()["orders"];
  if (!list.is_array()) list = Json::array();
  return list;
}

Json& customers(FakeBackend& b) {
  Json& list = b.seed()["customers"];
  if (!list.is_array()) {
    list = Json::array();
    list.push_back({{"id", 501}, {"name", "Sara Ahmed"}, {"phone", "500000001"}, {"country_code", "+966"},
                    {"pivot", {{"store_id", 1}, {"customer_id", 501}, {"points", 120}, {"balance", "15.50"}}}});
    list.push_back({{"id", 502}, {"name", "Omar Ali"}, {"phone", "500000002"}, {"country_code", "+966"}});
  }
  return list;
}

// What a paid order answers of its payment, as a back end keeps it beside
// the order: the method it was paid by and the amount. None while unpaid
// or without a method.
void notePayment(Json& order) {
  const std::string method = orderRoutesText(order.value("method", Json()));
  if (method.empty() || orderRoutesText(order.value("payment_status", Json())) != "paid") return;
  const Json payment = {{"order_id", order.value("id", Json())},
                        {"store_id", order.value("store_id", Json(1))},
                        {"method", method},
                        {"status", "paid"},
                        {"amount", orderRoutesText(order.value("total_price", Json()))}};
  order["payment"] = payment;
}

// The floor's table a dine-in order names, as the order answers it: its id
// and names; null for a table the floor does not hold. Only looks, so that
// no list of the seed moves under a caller.
Json tableOfOrder(const FakeBackend& b, const Json& tableId) {
  const Json& seed = b.seed();
  const auto tables = seed.find("floor_tables");
  if (tables == seed.end() || !tables->is_array()) return Json();
  for (const Json& t : *tables) {
    if (!t.is_object() || orderRoutesText(t.value("id", Json())) != orderRoutesText(tableId)) continue;
    Json out = {{"id", t.value("id", Json())}};
    for (const char* key : {"name", "name_ar", "name_en"})
      if (t.contains(key)) out[key] = t[key];
    return out;
  }
  return Json();
}

// The light list row of an order.
Json slim(const Json& o) {
  Json s = {{"view", "list"}};
  for (const char* key : {"id", "order_number", "client_order_id", "order_type", "status", "payment_status",
                          "total_price", "created_at", "updated_at"})
    if (o.contains(key)) s[key] = o[key];
  return s;
}

Json* orderById(FakeBackend& b, const std::string& id) {
  for (auto& o : orders(b))
    if (orderRoutesText(o["id"]) == id) return &o;
  return nullptr;
}

// The shift an order is booked on: the store's open one, as the shift
// routes keep it; none when no shift is open.
Json openShiftId(const FakeBackend& b) {
  const auto shifts = b.seed().find("shifts");
  if (shifts == b.seed().end() || !shifts->is_array()) return Json();
  for (auto it = shifts->rbegin(); it != shifts->rend(); ++it) {
    if (!it->is_object()) continue;
    const std::string status = orderRoutesText(it->value("status", Json()));
    if (status == "open" || status == "reconciliation") return it->value("id", Json());
  }
  return Json();
}

FakeResponse placeOrder(FakeBackend& b, Json& placements, const FakeRequest& req) {
  const Json body = req.json();
  if (!body.is_object()) return refusal(422, "invalid_body", "The body is not a JSON object");
  Json withoutId = body;
  withoutId.erase("client_order_id");
  const std::string signature = withoutId.dump();
  std::vector<std::string> keys;
  if (const QByteArray k = req.header("Idempotency-Key").trimmed(); !k.isEmpty()) keys.push_back("key:" + k.toStdString());
  if (const std::string c = orderRoutesText(body.value("client_order_id", Json())); !c.empty()) keys.push_back("id:" + c);
  for (const auto& k : keys) {
    if (!placements.contains(k)) continue;
    const Json& seen = placements[k];
    if (seen["signature"] != signature)
      return refusal(409, "idempotency_conflict", "This key was used for another order");
    return FakeResponse::json(200, seen["answer"]).withHeader("Idempotent-Replayed", "true");
  }

  const Json branch = req.header("X-Branch-Id").isEmpty() ? Json(11) : Json(req.header("X-Branch-Id").toStdString());
  // Priced from the catalog before anything is taken: a line the store
  // does not sell refuses the order.
  const OrderPricing priced = priceOrder(b.seed(), body, orderRoutesText(branch));
  if (!priced.priced()) return refusal(422, priced.refusal, priced.message);
  const Json shift = openShiftId(b);
  Json& list = orders(b);
  // A round for an order already placed (a table's next round, or the pay
  // of a sent order): its lines go onto that order, its money is added,
  // and the body's payment and status are the order's now.
  if (const std::string existing = orderRoutesText(body.value("order_id", Json()));
      !existing.empty() && body.value("append_only", false) == true) {
    Json* order = nullptr;
    for (Json& o : list)
      if (orderRoutesText(o.value("id", Json())) == existing) order = &o;
    if (!order) return refusal(404, "order_not_found", "No such order");
    const std::string was = orderRoutesText(order->value("status", Json()));
    if (was == "completed" || was == "canceled" || was == "rejected")
      return refusal(409, "order_closed", "This order is closed");
    const auto addMoney = [](const Json& a, const Json& c) {
      const double sum = QString::fromStdString(orderRoutesText(a)).toDouble() + QString::fromStdString(orderRoutesText(c)).toDouble();
      const QString had = QString::fromStdString(orderRoutesText(a));
      const int decimals = had.contains(u'.') ? int(had.size() - had.indexOf(u'.') - 1) : 2;
      return Json(QString::number(sum, 'f', decimals).toStdString());
    };
    for (const char* key : {"sub_total", "discount", "tax_amount", "total_price"})
      (*order)[key] = addMoney(order->value(key, Json("0")), priced.totals.value(key, Json("0")));
    Json& taxLines = (*order)["tax_lines"];
    const Json& more = priced.totals.value("tax_lines", Json::array());
    if (taxLines.is_array() && more.is_array() && taxLines.size() == more.size())
      for (size_t i = 0; i < taxLines.size(); ++i)
        taxLines[i]["amount"] = addMoney(taxLines[i].value("amount", Json("0")), more[i].value("amount", Json("0")));
    Json& items = (*order)["items"];
    if (!items.is_array()) items = Json::array();
    const int number = order->value("order_number", int(list.size()));
    int line = int(items.size()) + 1;
    for (const auto& pricedLine : priced.items) {
      Json item = {{"id", number * 100 + line++}, {"order_id", (*order)["id"]}};
      for (const auto& [key, value] : pricedLine.items()) item[key] = value;
      item["kitchen_state"] = body.value("hold_kitchen", false) == true ? "held" : "sent";
      items.push_back(item);
    }
    for (const char* key : {"status", "method"})
      if (body.contains(key) && !body[key].is_null()) (*order)[key] = body[key];
    if (body.contains("payment_status") || body.contains("paymentStatus"))
      (*order)["payment_status"] = body.value("payment_status", body.value("paymentStatus", Json("paid")));
    notePayment(*order);
    (*order)["updated_at"] = QDateTime::currentDateTimeUtc().toString(Qt::ISODateWithMs).toStdString();
    const Json answer = {{"status", 200}, {"message", "Round added"}, {"data", *order}};
    for (const auto& k : keys) placements[k] = {{"signature", signature}, {"answer", answer}};
    return FakeResponse::json(200, answer);
  }
  const int number = int(list.size()) + 1;
  Json order = {{"id", "ord-" + std::to_string(number)},
                {"store_id", 1},
                {"branch_id", branch},
                {"order_number", number},
                {"order_type", body.value("order_type", Json("take_away"))},
                {"status", body.value("status", Json("placed"))},
                {"payment_status", body.value("payment_status", body.value("paymentStatus", Json("paid")))},
                {"method", body.value("method", Json())}};
  for (const auto& [key, value] : priced.totals.items()) order[key] = value;
  order["created_at"] = b.now().toString(Qt::ISODate).toStdString();
  // A new record: changed when it was made.
  order["updated_at"] = order["created_at"];
  if (body.contains("client_order_id")) order["client_order_id"] = body["client_order_id"];
  // A dine-in order occupies its table until the table is closed.
  if (body.contains("table_qr_code")) {
    order["table_id"] = body["table_qr_code"];
    order["table_qr_code"] = body["table_qr_code"];
    order["table"] = tableOfOrder(b, body["table_qr_code"]);
  }
  if (!shift.is_null()) order["shift_id"] = shift;
  Json items = Json::array();
  int line = 1;
  for (const auto& pricedLine : priced.items) {
    Json item = {{"id", number * 100 + line++}, {"order_id", order["id"]}};
    for (const auto& [key, value] : pricedLine.items()) item[key] = value;
    item["kitchen_state"] = body.value("hold_kitchen", false) == true ? "held" : "sent";
    items.push_back(item);
  }
  order["items"] = items;
  notePayment(order);
  if (order["order_type"] == "delivery") addDeliveryForPlacedOrder(b, order, body);
  list.push_back(order);
  const Json answer = {{"status", 200}, {"message", "Order placed"}, {"data", order}};
  for (const auto& k : keys) placements[k] = {{"signature", signature}, {"answer", answer}};
  return FakeResponse::json(200, answer);
}

// Whether the order waits for a person at the till: held for review, or an
// online order not yet approved.
bool awaitsApproval(const Json& o) {
  const std::string status = orderRoutesText(o.value("status", Json()));
  if (status == "canceled" || status == "completed" || status == "delivered" || status == "rejected") return false;
  if (status == "pos_review") return true;
  if (!orderRoutesText(o.value("approved_at", Json())).empty()) return false;
  const std::string type = orderRoutesText(o.value("order_type", Json()));
  return type == "delivery" || type == "qr_code";
}

FakeResponse listOrders(FakeBackend& b, const FakeRequest& req) {
  // A refusal the seed asks for ("orders_list_refusal": {"status": 403,
  // "message": ...}, the message left out or blank as a back end may), for
  // as many lists as "times" says (every one when absent).
  Json& refusalSeed = b.seed()["orders_list_refusal"];
  if (refusalSeed.is_object()) {
    const int status = refusalSeed.value("status", 403);
    Json body = Json::object();
    if (refusalSeed.contains("message")) body["message"] = refusalSeed["message"];
    if (refusalSeed.contains("times")) {
      const int left = refusalSeed.value("times", 0) - 1;
      if (left <= 0) refusalSeed = Json();
      else refusalSeed["times"] = left;
    }
    return FakeResponse::json(status, body);
  }
  const auto query = [&req](const char* key) {
    return req.query.queryItemValue(QString::fromLatin1(key), QUrl::FullyDecoded).toStdString();
  };
  const std::string needsApproval = query("needs_approval");
  const std::string orderType = query("order_type");
  const std::string paymentStatus = query("payment_status");
  const QStringList statuses = req.query.queryItemValue(QStringLiteral("status"), QUrl::FullyDecoded).split(u',', Qt::SkipEmptyParts);
  const std::string search = req.query.queryItemValue(QStringLiteral("search"), QUrl::FullyDecoded).toStdString();
  const bool light = req.query.queryItemValue(QStringLiteral("view"), QUrl::FullyDecoded) == u"list";
  const int perPage = std::max(1, req.query.queryItemValue(QStringLiteral("per_page"), QUrl::FullyDecoded).toInt());
  const int page = std::max(1, req.query.queryItemValue(QStringLiteral("page"), QUrl::FullyDecoded).toInt());
  Json matching = Json::array();
  for (const auto& o : orders(b)) {
    if (!statuses.isEmpty() && !statuses.contains(QString::fromStdString(orderRoutesText(o["status"])))) continue;
    if (!search.empty() && orderRoutesText(o["id"]) != search && orderRoutesText(o.value("order_number", Json())) != search &&
        orderRoutesText(o.value("client_order_id", Json())) != search)
      continue;
    if (!needsApproval.empty() && awaitsApproval(o) != (needsApproval == "true")) continue;
    if (!orderType.empty() && orderRoutesText(o.value("order_type", Json())) != orderType) continue;
    if (!paymentStatus.empty() && orderRoutesText(o.value("payment_status", Json())) != paymentStatus) continue;
    matching.push_back(light ? slim(o) : o);
  }
  const int total = int(matching.size());
  Json pageRows = Json::array();
  for (int i = (page - 1) * perPage; i < std::min(total, page * perPage); ++i) pageRows.push_back(matching[i]);
  return FakeResponse::json(200, {{"status", 200},
                                  {"count", total},
                                  {"orders", pageRows},
                                  {"meta",
                                   {{"current_page", page},
                                    {"last_page", std::max(1, (total + perPage - 1) / perPage)},
                                    {"per_page", perPage},
                                    {"total", total}}}});
}

}  // namespace

// Who may approve a guarded status change, with their PINs: the seed's
// "approvers", else the same two the item edits check.
Json statusApprovers(FakeBackend& b) {
  const Json list = b.seed().value("approvers", Json());
  if (list.is_array()) return list;
  return Json::array({{{"id", 101}, {"is_owner", true}, {"supervisor_pin", "2468"}},
                      {{"id", 103}, {"is_owner", false}, {"supervisor_pin", "1357"},
                       {"permissions", Json::array({"order_void", "order_refund"})}}});
}

namespace {

// The status changes a back end refuses: a delivery order finished from the
// till while it is still on its way ("use_delivery_flow"), and a cancel of an
// order paid by card or online without a manager's PIN
// ("supervisor_pin_required") or with a wrong one ("invalid_supervisor_pin").
std::optional<FakeResponse> statusChangeRefusal(const Json& managers, const Json& order, const Json& body) {
  const std::string status = orderRoutesText(body["status"]);
  const std::string was = orderRoutesText(order.value("status", Json()));
  if (status == "completed" && order.value("order_type", Json()) == "delivery" &&
      (was == "pos_review" || was == "placed" || was == "preparing" || was == "ready" || was == "out_for_delivery" ||
       was == "pending"))
    return refusal(422, "use_delivery_flow", "Delivery orders are completed by the driver");
  const std::string method = orderRoutesText(order.value("method", Json()));
  if (status != "canceled" || order.value("payment_status", Json()) != "paid" || (method != "card" && method != "online"))
    return std::nullopt;
  const std::string pin = orderRoutesText(body.value("supervisor_pin", Json()));
  if (pin.empty())
    return FakeResponse::json(422, {{"code", "supervisor_pin_required"},
                                    {"message", "A manager must approve cancelling a paid order"},
                                    {"errors", {{"supervisor_pin", Json::array({"required"})}}}});
  const std::string approver = orderRoutesText(body.value("approver_id", Json()));
  for (const auto& a : managers) {
    if (orderRoutesText(a.value("id", Json())) != approver) continue;
    bool holds = a.value("is_owner", false) == true;
    for (const auto& p : a.value("permissions", Json::array())) holds = holds || p == "order_void";
    if (holds && orderRoutesText(a.value("supervisor_pin", Json())) == pin) return std::nullopt;
  }
  return refusal(422, "invalid_supervisor_pin", "The manager PIN is wrong.");
}

}  // namespace

void installOrderRoutes(FakeBackend& b) {
  auto placements = std::make_shared<Json>(Json::object());
  auto authorized = [&b](FakeHandler h) -> FakeHandler {
    return [&b, h = std::move(h)](const FakeRequest& req) {
      if (!userByToken(b, req)) return refusal(401, "unauthenticated", "Unauthenticated.");
      return h(req);
    };
  };
  b.on("POST", "/api/store/order/place-order", authorized([&b, placements](const FakeRequest& req) {
         Json& faults = b.seed()["place_order_faults"];
         if (faults.is_array() && !faults.empty()) {
           const std::string fault = orderRoutesText(faults.front());
           faults.erase(faults.begin());
           if (fault == "5xx") return refusal(503, "server_unavailable", "Service unavailable");
           if (fault == "lose" || fault == "slow" || fault == "5xx_after") {
             FakeResponse taken = placeOrder(b, *placements, req);
             if (fault == "lose") taken.closeAfterBytes = 0;
             else if (fault == "slow") taken.delayMs = 120000;
             else return refusal(500, "server_error", "Internal error");
             return taken;
           }
           return refusal(fault == "idempotency_conflict" ? 409 : 422, fault, "Refused: " + fault);
         }
         FakeResponse resp = placeOrder(b, *placements, req);
         // Faults after the order was taken: the answer is lost, or so late
         // that the till gives up waiting.
         for (const char* knob : {"place_order_lose_answers", "place_order_slow_answers"}) {
           Json& left = b.seed()[knob];
           if (!left.is_number_integer() || left.get<int>() <= 0) continue;
           left = left.get<int>() - 1;
           if (std::string(knob) == "place_order_lose_answers") resp.closeAfterBytes = 0;
           else resp.delayMs = 120000;
           break;
         }
         return resp;
       }));
  b.on("GET", "/api/store/zone/showByBranchID/:id", authorized([&b](const FakeRequest&) {
         const Json zones = b.seed().value("zones", Json());
         return FakeResponse::json(200, zones.is_object() ? zones : Json{{"data", Json::array()}});
       }));
  b.on("GET", "/api/store/order", authorized([&b](const FakeRequest& req) { return listOrders(b, req); }));
  b.on("GET", "/api/store/order/:id", authorized([&b](const FakeRequest& req) {
         Json* o = orderById(b, req.params.value(QStringLiteral("id")).toStdString());
         if (!o) return refusal(404, "not_found", "Order not found");
         return FakeResponse::json(200, {{"order", *o}});
       }));
  b.on("PUT", "/api/store/order/:id", authorized([&b](const FakeRequest& req) {
         const Json body = req.json();
         // Looked up after the approvers: reading them may add them to the
         // seed, which moves its members and the order with them.
         const Json managers = statusApprovers(b);
         Json* o = orderById(b, req.params.value(QStringLiteral("id")).toStdString());
         if (!o) return refusal(404, "not_found", "Order not found");
         if (!body.is_object() || !body.contains("status")) return refusal(422, "invalid_body", "status is required");
         if (auto refused = statusChangeRefusal(managers, *o, body)) return *refused;
         if (body["status"] == "canceled" && (*o).value("payment_status", Json()) == "paid" &&
             (*o).contains("refund_on_cancel"))
           (*o)["payment_status"] = (*o)["refund_on_cancel"];
         (*o)["status"] = body["status"];
         if (body.contains("payment_status")) (*o)["payment_status"] = body["payment_status"];
         else if (body["status"] == "canceled" && (*o).value("payment_status", Json()) == "paid")
           (*o)["payment_status"] = "refunded";
         return FakeResponse::json(200, {{"message", "Order updated"}, {"order", *o}});
       }));
  b.on("POST", "/api/store/order/:id/approve", authorized([&b](const FakeRequest& req) {
         Json* o = orderById(b, req.params.value(QStringLiteral("id")).toStdString());
         if (!o) return refusal(404, "not_found", "Order not found");
         const Json body = req.json();
         const Json minutes = body.is_object() ? body.value("prep_time_minutes", Json()) : Json();
         if (!minutes.is_number_integer() || minutes.get<int>() < 1 || minutes.get<int>() > 480)
           return refusal(422, "invalid_prep_time", "prep_time_minutes must be 1 to 480");
         // An online payment still running holds the order back.
         const std::string paying = orderRoutesText(o->value("payment_status", Json()));
         if (o->value("awaiting_payment", false) == true && paying != "paid")
           return refusal(422, paying == "pending" ? "payment_pending" : "payment_not_settled",
                          "The order is not paid yet");
         (*o)["status"] = "placed";
         (*o)["prep_time_minutes"] = minutes;
         (*o)["approved_at"] = QDateTime::currentDateTimeUtc().toString(Qt::ISODate).toStdString();
         (*o)["updated_at"] = (*o)["approved_at"];
         return FakeResponse::json(200, {{"message", "Order approved"}, {"order", *o}});
       }));
  b.on("GET", "/api/store/customer", authorized([&b](const FakeRequest& req) {
         const QString phone = req.query.queryItemValue(QStringLiteral("phone"), QUrl::FullyDecoded);
         const QString name = req.query.queryItemValue(QStringLiteral("name"), QUrl::FullyDecoded).toLower();
         Json found = Json::array();
         for (const auto& c : customers(b)) {
           if (!phone.isEmpty() && !QString::fromStdString(orderRoutesText(c["phone"])).contains(phone)) continue;
           if (!name.isEmpty() && !QString::fromStdString(orderRoutesText(c["name"])).toLower().contains(name)) continue;
           found.push_back(c);
         }
         return FakeResponse::json(200, {{"status", 200}, {"message", "ok"}, {"customers", found}});
       }));
  // One customer, with the note the store pinned on it ("pinned_note").
  b.on("GET", "/api/store/customer/:id", authorized([&b](const FakeRequest& req) {
         const std::string id = req.params.value(QStringLiteral("id")).toStdString();
         for (const auto& c : customers(b))
           if (orderRoutesText(c.value("id", Json())) == id) return FakeResponse::json(200, c);
         return refusal(404, "not_found", "Customer not found");
       }));
  b.on("POST", "/api/store/customer", authorized([&b](const FakeRequest& req) {
         const Json body = req.json();
         if (!body.is_object() || orderRoutesText(body.value("phone", Json())).empty())
           return refusal(422, "invalid_body", "phone is required");
         Json& list = customers(b);
         // One customer a phone, as the real back end keeps it.
         for (const auto& known : list)
           if (orderRoutesText(known.value("phone", Json())) == orderRoutesText(body["phone"]))
             return refusal(422, "customer_exists", "A customer with this phone already exists");
         const int id = 600 + int(list.size());
         Json c = {{"id", id},
                   {"name", body.value("name_en", Json())},
                   {"name_ar", body.value("name_ar", Json())},
                   {"name_en", body.value("name_en", Json())},
                   {"phone", body["phone"]},
                   {"country_code", body.value("country_code", Json())},
                   {"email", body.value("email", Json())},
                   {"pivot", {{"store_id", 1}, {"customer_id", id}, {"points", 0}, {"balance", 0}}}};
         list.push_back(c);
         return FakeResponse::json(201, {{"customer", c}});
       }));
}

}  // namespace vtest
