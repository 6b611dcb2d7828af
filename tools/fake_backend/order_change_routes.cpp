/*
 * Takes refunds against the orders in the back end's seed, and prices the lines an item edit adds.
 * The refund route checks the token, takes one queued fault and compares the body with the one
 * recorded under the same key; then the idempotent handler around takeRefund changes the order and
 * logs the refund. Amounts are summed as whole millionths and turned back into JSON numbers or
 * money text at the end. The orders, faults, keys and refunds all live in the seed, where adding a
 * member can move the others, so pointers into it are short-lived.
 */
#include "order_change_routes.h"

#include <cmath>
#include <string>

#include "auth_routes.h"
#include "fake_backend.h"
#include "order_pricing.h"

namespace vtest {
namespace {

using Json = nlohmann::ordered_json;

std::string orderChangeText(const Json& v)
{
  if (v.is_string()) return v.get<std::string>();
  if (v.is_null()) return {};
  return v.dump();
}

// Amounts in millionths, so sums are exact; text amounts are read too.
long long orderChangeMicros(const Json& v)
{
  if (v.is_number_integer()) return v.get<long long>() * 1000000;
  if (v.is_number()) return (long long)std::llround(v.get<double>() * 1000000.0);
  if (v.is_string()) {
    try {
      // The leading "0" lets empty text and ".5" parse, as 0 and 0.5. What still throws, such as a
      // number too large for a double, reads as 0.
      return (long long)std::llround(std::stod("0" + v.get<std::string>()) * 1000000.0);
    } catch (...) {
      return 0;
    }
  }
  return 0;
}

Json orderChangeAmount(long long micros) { return Json(double(micros) / 1000000.0); }

FakeResponse orderChangeRefusal(int status, const std::string& code, const std::string& message)
{
  return FakeResponse::json(status, {{"code", code}, {"message", message}});
}

// Returns a reference, to a shared null when the key or the object is missing, so lookups can be
// chained and looped over without checks. The object passed in must outlive the result.
const Json& orderChangeMember(const Json& j, const char* key)
{
  static const Json none;
  if (!j.is_object()) return none;
  const auto it = j.find(key);
  return it == j.end() ? none : *it;
}

// The pointer leads into the seed and holds only until the seed or its orders grow.
Json* orderChangeOrder(FakeBackend& b, const QString& id)
{
  const auto list = b.seed().find("orders");
  if (list == b.seed().end() || !list->is_array()) return nullptr;
  for (auto& o : *list)
    if (orderChangeText(orderChangeMember(o, "id")) == id.toStdString()) return &o;
  return nullptr;
}

// Entries are used up front to back, and an empty text is a turn without a fault: ["", "lose"]
// lets the first refund through and drops the second's answer.
std::string orderChangeFault(FakeBackend& b, const char* knob)
{
  const auto found = b.seed().find(knob);
  if (found == b.seed().end() || !found->is_array() || found->empty()) return {};
  const std::string fault = orderChangeText(found->front());
  found->erase(found->begin());
  return fault;
}

// Where the money goes back: the asked tender, else the order's tenders as
// they were paid (cash last), else the order's method.
Json refundTendersFor(const Json& order, const Json& body, long long amount)
{
  const std::string asked = orderChangeText(orderChangeMember(body, "tender_method"));
  if (!asked.empty()) return Json::array({{{"method", asked}, {"amount", orderChangeAmount(amount)}}});
  const Json& paid = orderChangeMember(order, "paid_tenders");
  if (paid.is_array() && !paid.empty()) {
    Json out = Json::array();
    long long left = amount;
    // Round 0 gives back on the other tenders, round 1 on cash. With cash 50 and card 30 paid, a
    // refund of 60 puts 30 on the card and 30 in cash; a remainder beyond the tenders goes to cash
    // as well.
    for (int cashRound = 0; cashRound < 2; ++cashRound)
      for (const auto& t : paid) {
        const std::string method = orderChangeText(orderChangeMember(t, "method"));
        if ((method == "cash") != (cashRound == 1) || left <= 0) continue;
        const long long take = std::min(left, orderChangeMicros(orderChangeMember(t, "amount")));
        if (take <= 0) continue;
        out.push_back({{"method", method}, {"amount", orderChangeAmount(take)}});
        left -= take;
      }
    if (left > 0) out.push_back({{"method", "cash"}, {"amount", orderChangeAmount(left)}});
    return out;
  }
  std::string method = orderChangeText(orderChangeMember(order, "method"));
  if (method.empty()) method = "cash";
  return Json::array({{{"method", method}, {"amount", orderChangeAmount(amount)}}});
}

FakeResponse takeRefund(FakeBackend& b, const FakeRequest& req)
{
  Json* order = orderChangeOrder(b, req.params.value(QStringLiteral("id")));
  if (!order) return orderChangeRefusal(404, "not_found", "Order not found");
  const Json body = req.json();
  if (!body.is_object() || !body.contains("refund_type"))
    return orderChangeRefusal(422, "invalid_body", "refund_type is required");
  const bool full = orderChangeText(body["refund_type"]) == "full";
  const long long total = orderChangeMicros(orderChangeMember(*order, "total_price"));
  const long long before = orderChangeMicros(orderChangeMember(*order, "refunded_total"));
  const long long amount = orderChangeMicros(orderChangeMember(body, "amount"));
  if (!full) {
    const std::string line = orderChangeText(orderChangeMember(body, "line_item_id"));
    bool found = false;
    for (const auto& item : orderChangeMember(*order, "items"))
      found = found || orderChangeText(orderChangeMember(item, "id")) == line;
    if (!found) return orderChangeRefusal(422, "item_not_found", "The order has no item " + line);
  }
  // Half a thousandth of leeway, as amounts arrive at the currency's places.
  if ((full && before > 0 && total - before <= 0) || amount < 0 || amount > total - before + 500)
    return orderChangeRefusal(422, "refund_exceeds_total", "The refund is more than is left on the order");
  // With 100 in total and 60 refunded before, an amount of 40.0005 still gets this far and 40.001
  // does not.
  const long long after = before + amount;
  (*order)["refunded_total"] = orderChangeAmount(after);
  (*order)["payment_status"] = full || after >= total ? "refunded" : "partially_refunded";
  // Partial refunds that add up to the total make the order "refunded" but leave its "status" as
  // it was.
  if (full) (*order)["status"] = "canceled";
  const Json tenders = refundTendersFor(*order, body, amount);
  // The order keeps where each refund went, as a drawer's tally reads it.
  Json& given = (*order)["refund_tenders"];
  if (!given.is_array()) given = Json::array();
  for (const auto& t : tenders) given.push_back(t);
  // The answer is taken before the seed grows: a new member moves the orders.
  const Json answer = *order;
  Json& refunds = b.seed()["refunds"];
  if (!refunds.is_array()) refunds = Json::array();
  refunds.push_back(body);
  // Counted after the push, so the first refund is "rf-1".
  const Json refund = {{"id", "rf-" + std::to_string(refunds.size())},
                       {"amount", orderChangeAmount(amount)},
                       {"tenders", tenders}};
  return FakeResponse::json(200, {{"message", "Refunded"}, {"refund", refund}, {"order", answer}});
}

// Micro-units as money text at the places of the store's currency.
std::string orderChangeMoney(const Json& seed, long long micros)
{
  int decimals = 2;
  const std::string currency = orderChangeText(orderChangeMember(orderChangeMember(seed, "store"), "currency"));
  for (const char* three : {"KWD", "BHD", "OMR", "JOD", "TND", "IQD", "LYD"})
    if (currency == three) decimals = 3;
  for (const char* zero : {"JPY", "KRW", "VND", "CLP", "ISK"})
    if (currency == zero) decimals = 0;
  // `step` is the smallest currency unit in millionths: 10000 at two decimals, 1000 at three.
  // Halves round away from zero, so 12345000 at two decimals becomes 12350000.
  long long step = 1000000;
  for (int i = 0; i < decimals; ++i) step /= 10;
  const long long rounded = (micros >= 0 ? micros + step / 2 : micros - step / 2) / step * step;
  std::string whole = std::to_string(std::llabs(rounded) / 1000000);
  // Adding 1000000 keeps leading zeros: 50000 gives "1050000", whose two digits after the 1 are
  // "05".
  std::string frac = std::to_string(std::llabs(rounded) % 1000000 + 1000000).substr(1, decimals);
  return (rounded < 0 ? "-" : "") + whole + (decimals > 0 ? "." + frac : "");
}

}  // namespace

void repriceItemEdit(const Json& seed, Json& order, const Json& itemsBefore)
{
  Json& items = order["items"];
  if (!items.is_array()) return;
  long long added = 0;
  for (auto& item : items) {
    if (!item.is_object() || !item.contains("product_id")) continue;
    const std::string id = orderChangeText(orderChangeMember(item, "id"));
    bool had = false;
    if (itemsBefore.is_array())
      for (const auto& b : itemsBefore) had = had || orderChangeText(orderChangeMember(b, "id")) == id;
    if (had) continue;
    // Added by product: priced as place-order prices its line.
    Json line = {{"product_id", orderChangeMember(item, "product_id")}, {"quantity", orderChangeMember(item, "quantity")}};
    if (item.contains("weight")) line["weight"] = item["weight"];
    const OrderPricing priced = priceOrder(seed, {{"products", Json::array({line})}}, {});
    // A line that cannot be priced stays in the order without adding to the total.
    if (!priced.priced() || priced.items.empty()) continue;
    // Only members the line lacks are filled in, so what the edit already holds wins over the
    // priced values.
    for (auto it = priced.items[0].begin(); it != priced.items[0].end(); ++it)
      if (!item.contains(it.key())) item[it.key()] = it.value();
    added += orderChangeMicros(orderChangeMember(item, "total_price"));
  }
  // The new total is written as text: at two decimals, 20 with an added line of 16 becomes
  // "36.00". Without an added amount the total keeps the form it had.
  if (added != 0)
    order["total_price"] = orderChangeMoney(seed, orderChangeMicros(orderChangeMember(order, "total_price")) + added);
}

void installOrderChangeRoutes(FakeBackend& b)
{
  const FakeHandler refundWrite = b.idempotent([&b](const FakeRequest& req) { return takeRefund(b, req); });
  b.on("POST", "/api/store/order/:id/refund", [&b, refundWrite](const FakeRequest& req) {
    if (!userByToken(b, req)) return orderChangeRefusal(401, "unauthenticated", "Unauthenticated.");
    // Taken after the token check and before the key check: a request without a user uses up no
    // fault, a repeat under a known key does.
    const std::string fault = orderChangeFault(b, "refund_faults");
    if (fault == "5xx") return orderChangeRefusal(503, "server_unavailable", "Service unavailable");
    if (fault == "refuse")
      return orderChangeRefusal(422, "refund_declined", "The payment provider declined this refund");
    // A key carries one body for good: a changed body under it is refused.
    const std::string key = req.header("Idempotency-Key").trimmed().toStdString();
    // ordered_json keeps member order, so the same members in another order count as another body;
    // spacing does not matter.
    const std::string sent = req.json().dump();
    if (!key.empty()) {
      Json& keys = b.seed()["refund_keys"];
      if (!keys.is_object()) keys = Json::object();
      const auto used = keys.find(key);
      if (used != keys.end() && used->is_string() && used->get<std::string>() != sent)
        return orderChangeRefusal(422, "idempotency_key_reused", "This key was used with another body");
    }
    FakeResponse resp = refundWrite(req);
    // Looked up again, since the refund may have added seed members and moved the keys. Refused
    // refunds are not recorded, so this check leaves their key open to a corrected body.
    if (!key.empty() && resp.status >= 200 && resp.status < 300) b.seed()["refund_keys"][key] = sent;
    if (fault == "lose") resp.closeAfterBytes = 0;
    return resp;
  });
}

}  // namespace vtest
