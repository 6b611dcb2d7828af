/*
 * Takes an order from its first tender to paid and refunded, with planned failures along the way.
 * A request passes the token check, draws a fault from a queue in the seed where its route has
 * one, and runs its write, which finds the order in the shared seed and changes it in place.
 * Tenders start as pending, may be voided, and become settled when a settle names enough of them
 * to cover the total. Adding a member to the seed can move the orders, so code that does so either
 * looks the order up again or copies what it still needs first.
 */
#include "checkout_routes.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "auth_routes.h"
#include "fake_backend.h"

namespace vtest {
namespace {

using Json = nlohmann::ordered_json;

// Text form for comparing ids and statuses: a stored 12 equals "12", and null or a missing member
// is the empty string.
std::string checkoutRoutesText(const Json& v)
{
  if (v.is_string()) return v.get<std::string>();
  if (v.is_null()) return {};
  return v.dump();
}

// Amounts in millionths, so sums are exact.
long long checkoutRoutesMicros(const Json& v)
{
  // Whole numbers are multiplied without passing through a double. Decimals are rounded to the
  // nearest millionth, so 0.1 and 0.2 become 100000 and 200000 and add up to exactly 300000.
  if (v.is_number_integer()) return v.get<long long>() * 1000000;
  if (v.is_number()) return (long long)std::llround(v.get<double>() * 1000000.0);
  // The leading "0" gives stod a digit to read when the text is empty or a word, where it would
  // otherwise throw. "12.5" still reads as 12.5, while "-5" becomes "0-5" and reads as 0.
  if (v.is_string()) return (long long)std::llround(std::stod("0" + v.get<std::string>()) * 1000000.0);
  return 0;
}

FakeResponse checkoutRefusal(int status, const std::string& code, const std::string& message, Json extra = Json::object())
{
  Json body = {{"code", code}, {"message", message}};
  // Extra members are laid over the body, so one named "code" or "message" would replace the
  // standard text.
  for (auto it = extra.begin(); it != extra.end(); ++it) body[it.key()] = it.value();
  return FakeResponse::json(status, body);
}

// Reads never add members: an `operator[]` on a missing key inserts into the
// object it is called on, which moves that object's members and leaves every
// reference into them dangling (the seed is one shared tree that every route
// reads and writes).
const Json& checkoutMember(const Json& j, const char* key)
{
  // Static, so the reference returned for a missing member stays valid. Otherwise the result
  // points into j, which has to outlive it.
  static const Json none;
  if (!j.is_object()) return none;
  const auto it = j.find(key);
  return it == j.end() ? none : *it;
}

// Uses find, so looking for an order never adds an "orders" member. The pointer is good until the
// seed gains a member or the list changes size.
Json* checkoutOrder(FakeBackend& b, const QString& id)
{
  const auto list = b.seed().find("orders");
  if (list == b.seed().end() || !list->is_array()) return nullptr;
  for (auto& o : *list)
    if (checkoutRoutesText(checkoutMember(o, "id")) == id.toStdString()) return &o;
  return nullptr;
}

// The tenders of an order, made an array when missing. The reference holds
// only until the order gets another member.
Json& tendersOf(Json& order)
{
  Json& t = order["tenders"];
  if (!t.is_array()) t = Json::array();
  return t;
}

// Takes the front entry off the queue, so each request meets the next one. With ["5xx", null,
// "slow"] the first request fails, the second runs normally because null reads as no fault, and
// the third is slow.
std::string nextFault(FakeBackend& b, const char* knob)
{
  const auto found = b.seed().find(knob);
  if (found == b.seed().end() || !found->is_array() || found->empty()) return {};
  const std::string fault = checkoutRoutesText(found->front());
  found->erase(found->begin());
  return fault;
}

// The fault around a write: before it ("5xx"), or on its answer.
FakeResponse withFault(const std::string& fault, const FakeRequest& req, const FakeHandler& write)
{
  // The write does not run, so nothing has changed when the client tries again. In the faults
  // below the write has already happened and only its answer is lost, late or replaced by a 500.
  if (fault == "5xx") return checkoutRefusal(503, "server_unavailable", "Service unavailable");
  FakeResponse resp = write(req);
  if (fault == "lose") resp.closeAfterBytes = 0;
  else if (fault == "slow") resp.delayMs = 120000;
  else if (fault == "5xx_after") return checkoutRefusal(500, "server_error", "Internal error");
  return resp;
}

// Gives 1, 2, 3 and so on, or continues from the seed's number. The first call may add the member
// and so move the orders: a caller must look its order up again afterwards.
int nextTenderNumber(FakeBackend& b)
{
  Json& n = b.seed()["next_tender_number"];
  const int number = n.is_number_integer() ? n.get<int>() : 1;
  n = number + 1;
  return number;
}

// Paid, and perhaps refunded since.
bool checkoutRoutesPaid(const Json& order)
{
  const std::string s = checkoutRoutesText(order.value("payment_status", Json()));
  return s == "paid" || s == "partially_refunded" || s == "refunded";
}

// Voided tenders are not live: they free their amount for another check and cannot be used to
// settle.
bool tenderLive(const Json& t)
{
  const std::string s = checkoutRoutesText(checkoutMember(t, "status"));
  return s == "pending" || s == "settled";
}

std::string tenderIdOf(const Json& t) { return checkoutRoutesText(checkoutMember(t, "id")); }

FakeResponse addTender(FakeBackend& b, const FakeRequest& req)
{
  Json* order = checkoutOrder(b, req.params.value(QStringLiteral("id")));
  if (!order) return checkoutRefusal(404, "not_found", "Order not found");
  // A refunded order still counts as paid, so it takes no further tenders.
  if (checkoutRoutesPaid(*order))
    return checkoutRefusal(409, "ALREADY_PAID", "The order is paid already", {{"payment_status", (*order)["payment_status"]}});
  const Json body = req.json();
  const std::string method = body.is_object() ? checkoutRoutesText(body.value("method", Json())) : std::string();
  // The order of the tests matters: a method that is not empty proves the body is an object, and
  // contains() proves the amount is there before the const operator[] reads it.
  if (method.empty() || !body.contains("amount") || checkoutRoutesMicros(body["amount"]) <= 0)
    return checkoutRefusal(422, "invalid_body", "method and a positive amount are required");
  const Json& split = checkoutMember(body, "split_check");
  if (split.is_object()) {
    // A check may not take more than the live tenders leave of the total.
    long long left = checkoutRoutesMicros(checkoutMember(*order, "total_price"));
    for (const auto& t : checkoutMember(*order, "tenders"))
      if (tenderLive(t)) left -= checkoutRoutesMicros(checkoutMember(t, "amount"));
    if (checkoutRoutesMicros(body["amount"]) > left)
      return checkoutRefusal(422, "amount_exceeds_due", "The check is more than is left on the order");
  }
  Json tender = {{"id", "tnd-" + std::to_string(nextTenderNumber(b))},
                 {"method", method},
                 {"amount", body["amount"]},
                 {"status", "pending"}};
  // The number's first write adds a member to the seed, which may move the
  // order found above: it is found again.
  order = checkoutOrder(b, req.params.value(QStringLiteral("id")));
  tendersOf(*order).push_back(tender);
  if (split.is_object()) {
    // The order reads list each check with the lines it covers.
    Json items = Json::array();
    for (const auto& i : checkoutMember(split, "items")) {
      // These defaults give an amount of 0 when the check names a line the order does not have.
      double price = 0, quantity = 1;
      for (const auto& line : checkoutMember(*order, "items"))
        if (checkoutRoutesText(checkoutMember(line, "id")) == checkoutRoutesText(checkoutMember(i, "order_item_id"))) {
          // The detour through millionths reads prices and quantities stored either as text or as
          // numbers.
          price = double(checkoutRoutesMicros(checkoutMember(line, "total_price"))) / 1000000.0;
          quantity = double(checkoutRoutesMicros(checkoutMember(line, "quantity"))) / 1000000.0;
        }
      // The line's price is shared out by quantity: one of 3 pieces on a line costing 30 gives 30
      // * 1 / 3 = 10. A line quantity of 0 gives 0 instead of a division by zero. The shares are
      // for display; settling adds up the tenders' own amounts.
      const double q = double(checkoutRoutesMicros(checkoutMember(i, "quantity"))) / 1000000.0;
      items.push_back({{"order_item_id", checkoutMember(i, "order_item_id")},
                       {"quantity", checkoutMember(i, "quantity")},
                       {"amount", quantity > 0 ? price * q / quantity : 0.0}});
    }
    Json& checks = (*order)["split_checks"];
    if (!checks.is_array()) checks = Json::array();
    // "tender_id" ties the check to its tender, so that removeTender can void both.
    checks.push_back({{"tender_id", tender["id"]},
                      {"check_no", checkoutMember(split, "check_no")},
                      {"method", method},
                      {"amount", body["amount"]},
                      {"status", "pending"},
                      {"items", items}});
  }
  return FakeResponse::json(201, {{"tender", tender}});
}

// Voids the tender instead of erasing it, so it stays on the order and a repeated delete still
// finds it. A captured card needs all three proofs in the body: "terminal_reversed" true, a
// supervisor PIN and an approver id.
FakeResponse removeTender(FakeBackend& b, const FakeRequest& req)
{
  Json* order = checkoutOrder(b, req.params.value(QStringLiteral("id")));
  if (!order) return checkoutRefusal(404, "not_found", "Order not found");
  const std::string tid = req.params.value(QStringLiteral("tid")).toStdString();
  Json& tenders = tendersOf(*order);
  for (auto it = tenders.begin(); it != tenders.end(); ++it) {
    if (tenderIdOf(*it) != tid) continue;
    if (checkoutMember(*it, "captured") == true) {
      const Json body = req.json();
      const bool approved = body.is_object() && body.value("terminal_reversed", false) == true &&
                            !checkoutRoutesText(body.value("supervisor_pin", Json())).empty() &&
                            !checkoutRoutesText(body.value("approver_id", Json())).empty();
      if (!approved)
        return checkoutRefusal(422, "card_tender_captured",
                               "This card was charged on the terminal: reverse it there, then remove it with a manager PIN");
    }
    (*it)["status"] = "voided";
    // Tested with contains() first because operator[] would add an empty "split_checks" to an
    // order that was never split.
    if (order->contains("split_checks"))
      for (auto& c : (*order)["split_checks"])
        if (checkoutRoutesText(checkoutMember(c, "tender_id")) == tid) c["status"] = "voided";
    return FakeResponse::json(200, {{"message", "Tender removed"}});
  }
  return checkoutRefusal(404, "not_found", "Tender not found");
}

// Checks everything before it marks the tenders, so a refused settle leaves them pending. Two
// faults act here as real changes to the order, which remain after the refusal they cause.
FakeResponse settleOrder(FakeBackend& b, const FakeRequest& req, const std::string& fault)
{
  const QString orderId = req.params.value(QStringLiteral("id"));
  Json* order = checkoutOrder(b, orderId);
  if (!order) return checkoutRefusal(404, "not_found", "Order not found");
  // Order-level writes first; the tenders are taken afresh after each.
  if (fault == "already_paid") (*order)["payment_status"] = "paid";
  // Adds a charged card the client has not heard of. Its new id is missing from the request's
  // "tender_ids", so the check for captured cards below refuses and names it. The client then has
  // to include the tender or remove it.
  if (fault == "card_tender_captured") {
    const Json amount = b.seed().value("captured_amount", Json(10));
    const std::string id = "tnd-" + std::to_string(nextTenderNumber(b));
    // Drawing the number may have moved the orders, so the earlier pointer is not used again.
    order = checkoutOrder(b, orderId);
    tendersOf(*order).push_back(
        {{"id", id}, {"method", "card"}, {"amount", amount}, {"status", "pending"}, {"captured", true}});
  }
  if (checkoutRoutesPaid(*order))
    return checkoutRefusal(409, "ALREADY_PAID", "The order is paid already",
                           {{"payment_status", order->value("payment_status", Json("paid"))}});
  const Json body = req.json();
  const Json ids = body.is_object() ? body.value("tender_ids", Json()) : Json();
  if (!ids.is_array() || ids.empty()) return checkoutRefusal(422, "invalid_body", "tender_ids is required");
  std::vector<std::string> wanted;
  for (const auto& id : ids) wanted.push_back(checkoutRoutesText(id));
  // A copy to check against; reading it this way adds no "tenders" member to an order that has
  // none.
  const Json tenders = checkoutMember(*order, "tenders").is_array() ? checkoutMember(*order, "tenders") : Json::array();
  // Every live captured card must be among the named tenders, or money already taken would be left
  // out of the bill.
  for (const auto& t : tenders)
    if (checkoutMember(t, "captured") == true && tenderLive(t) &&
        std::find(wanted.begin(), wanted.end(), tenderIdOf(t)) == wanted.end())
      return checkoutRefusal(409, "card_tender_captured", "A card charged on the terminal is not in this bill",
                             {{"tender_id", checkoutMember(t, "id")}, {"amount", checkoutMember(t, "amount")}});
  long long paid = 0;
  for (const std::string& id : wanted) {
    const auto it = std::find_if(tenders.begin(), tenders.end(),
                                 [&](const Json& t) { return tenderIdOf(t) == id && tenderLive(t); });
    // A voided tender is refused just like an id the order never had.
    if (it == tenders.end()) return checkoutRefusal(422, "unknown_tender", "No such tender on this order: " + id);
    paid += checkoutRoutesMicros(checkoutMember(*it, "amount"));
  }
  // Covering more than the total is accepted; only a shortfall is refused. For a total of 50,
  // tenders of 30 and 20 pass, and 30 and 19.99 do not.
  if (paid < checkoutRoutesMicros(checkoutMember(*order, "total_price")))
    return checkoutRefusal(422, "tenders_do_not_cover", "The tenders do not cover the order total");
  std::vector<std::string> methods;
  for (auto& t : tendersOf(*order))
    if (std::find(wanted.begin(), wanted.end(), tenderIdOf(t)) != wanted.end()) {
      t["status"] = "settled";
      const std::string m = checkoutRoutesText(checkoutMember(t, "method"));
      // Each method is noted once, so two card tenders give "card" and a card with cash gives
      // "split".
      if (std::find(methods.begin(), methods.end(), m) == methods.end()) methods.push_back(m);
    }
  (*order)["payment_status"] = "paid";
  // The payment the order answers with: the tenders' one method, or a split.
  const Json payment = {{"order_id", checkoutMember(*order, "id")},
                        {"store_id", checkoutMember(*order, "store_id")},
                        {"method", methods.size() == 1 ? methods.front() : std::string("split")},
                        {"status", "paid"},
                        {"amount", checkoutRoutesText(checkoutMember(*order, "total_price"))}};
  (*order)["payment"] = payment;
  (*order)["status"] = "completed";
  (*order)["updated_at"] = QDateTime::currentDateTimeUtc().toString(Qt::ISODate).toStdString();
  // Copied before the counter below is written: its first write adds a member to the seed and may
  // leave the order pointer dangling.
  const Json answer = *order;
  const Json settles = b.seed().value("settles_taken", Json(0));
  b.seed()["settles_taken"] = (settles.is_number_integer() ? settles.get<int>() : 0) + 1;
  // The settle has fully happened, but the answer lacks the order, so the client has to read it
  // again to learn the result.
  if (fault == "partial") return FakeResponse::json(200, {{"message", "ok"}});
  return FakeResponse::json(200, {{"message", "Order settled"}, {"order", answer}});
}

}  // namespace

void installCheckoutRoutes(FakeBackend& b)
{
  // The token check wraps everything else, so a 401 draws no fault and runs no write.
  auto authorized = [&b](FakeHandler h) -> FakeHandler {
    return [&b, h = std::move(h)](const FakeRequest& req) {
      if (!userByToken(b, req)) return checkoutRefusal(401, "unauthenticated", "Unauthenticated.");
      return h(req);
    };
  };
  // The faults are drawn per request, outside the key's memory, so a retry
  // meets the next fault (or none) and then the first answer.
  const FakeHandler tenderWrite = b.idempotent([&b](const FakeRequest& req) { return addTender(b, req); });
  b.on("POST", "/api/store/order/:id/tenders", authorized([&b, tenderWrite](const FakeRequest& req) {
         return withFault(nextFault(b, "tender_faults"), req, tenderWrite);
       }));
  // Works without a remembered answer: a repeated delete finds the voided tender and answers
  // again.
  b.on("DELETE", "/api/store/order/:id/tenders/:tid", authorized([&b](const FakeRequest& req) {
         return withFault(nextFault(b, "tender_delete_faults"), req,
                          [&b](const FakeRequest& r) { return removeTender(b, r); });
       }));
  // Each settle carries its own fault into its write: nothing of one request
  // is left in state another request reads.
  b.on("POST", "/api/store/order/:id/settle", authorized([&b](const FakeRequest& req) {
         const std::string fault = nextFault(b, "settle_faults");
         // Splits the faults in two. These three need the order and are handled inside
         // settleOrder, so withFault gets an empty name for them; the rest act on the request or
         // its answer.
         const std::string wire =
             fault == "partial" || fault == "already_paid" || fault == "card_tender_captured" ? std::string() : fault;
         const FakeHandler settleWrite =
             b.idempotent([&b, fault](const FakeRequest& r) { return settleOrder(b, r, fault); });
         return withFault(wire, req, settleWrite);
       }));
  const FakeHandler refundWrite = b.idempotent([&b](const FakeRequest& req) {
    Json* order = checkoutOrder(b, req.params.value(QStringLiteral("id")));
    if (!order) return checkoutRefusal(404, "not_found", "Order not found");
    const Json body = req.json();
    // "full" marks the order refunded; any other type marks it partially refunded.
    if (!body.is_object() || !body.contains("refund_type")) return checkoutRefusal(422, "invalid_body", "refund_type is required");
    (*order)["payment_status"] = body["refund_type"] == "full" ? "refunded" : "partially_refunded";
    // Copied first, because creating "refunds" may move the order that the pointer refers to.
    const Json answer = *order;
    Json& refunds = b.seed()["refunds"];
    if (!refunds.is_array()) refunds = Json::array();
    refunds.push_back(body);
    return FakeResponse::json(200, {{"message", "Refunded"}, {"order", answer}});
  });
  b.on("POST", "/api/store/order/:id/refund", authorized(refundWrite));
  b.on("GET", "/api/store/users/approvers", authorized([&b](const FakeRequest& req) {
         const QString permission = req.query.queryItemValue(QStringLiteral("permission"), QUrl::FullyDecoded);
         // These three names are answered with 422. Any other text, even an empty one, gets the
         // same list and is echoed back.
         if (permission == u"controlled_dispense" || permission == u"store_settings_manage" || permission == u"branch_edit")
           return checkoutRefusal(422, "unknown_permission", "Unknown permission");
         Json list = b.seed().value("approvers", Json());
         // A seeded empty list is kept, so the case of no approvers can be set up; the demo owner
         // appears only when the seed has no list.
         if (!list.is_array()) list = Json::array({{{"id", 101}, {"name", "Demo Owner"}, {"is_owner", 1}}});
         return FakeResponse::json(200, {{"data", list}, {"permission", permission.toStdString()}});
       }));
  b.on("PUT", "/api/store/employees/:id/supervisor-pin", authorized([](const FakeRequest& req) {
         const Json body = req.json();
         const std::string pin = body.is_object() ? checkoutRoutesText(body.value("pin", Json())) : std::string();
         const bool digits = !pin.empty() && std::all_of(pin.begin(), pin.end(), [](char c) { return c >= '0' && c <= '9'; });
         // The length and digit tests come first, and a PIN that passes them proves the body is an
         // object for value(). A PIN sent as the number 1234 is read as text, but its confirmation
         // must be the string "1234" to match.
         if (!digits || pin.size() < 4 || pin.size() > 6 || body.value("pin_confirmation", Json()) != Json(pin))
           return checkoutRefusal(422, "invalid_pin", "The PIN must be 4 to 6 digits, typed twice");
         return FakeResponse::json(200, {{"message", "Supervisor PIN saved"}});
       }));
}

}  // namespace vtest
