// The QR pay token of the fake back end.
#include "pay_token_routes.h"

#include <cmath>

#include "auth_routes.h"
#include "fake_backend.h"

namespace vtest {
namespace {

using PayTokenJson = nlohmann::ordered_json;

// Text form used to compare ids, statuses and fault names, so the number 12 and the text "12" are
// equal. Null reads as empty text.
std::string payTokenText(const PayTokenJson& v)
{
  if (v.is_string()) return v.get<std::string>();
  if (v.is_null()) return {};
  return v.dump();
}

// Returns a pointer into the seed's own list, so that callers can write to the order. It holds
// only while neither the seed's keys nor the list of orders are moved by an addition or removal.
PayTokenJson* payTokenOrder(FakeBackend& b, const std::string& id)
{
  PayTokenJson& list = b.seed()["orders"];
  if (!list.is_array()) return nullptr;
  for (auto& o : list)
    if (payTokenText(o.value("id", PayTokenJson())) == id) return &o;
  return nullptr;
}

// Accepts money and quantities as numbers or as text such as "12.50". Text that does not parse,
// and null, count as 0.
double payTokenNumber(const PayTokenJson& v)
{
  if (v.is_number()) return v.get<double>();
  return QString::fromStdString(payTokenText(v)).toDouble();
}

// The order's total; an order placed without one (the till sends none)
// costs what its lines cost, as the real back end reckons it.
double payTokenTotal(FakeBackend& b, const PayTokenJson& order)
{
  // A positive total on the order wins, and the lines are not looked at. A missing, null or zero
  // one falls through to the sum.
  const double total = payTokenNumber(order.value("total_price", PayTokenJson(0)));
  if (total > 0) return total;
  double lines = 0;
  for (const auto& item : order.value("items", PayTokenJson::array())) {
    if (!item.is_object()) continue;
    const double quantity = payTokenNumber(item.value("quantity", PayTokenJson(1)));
    double price = payTokenNumber(item.value("price", PayTokenJson(0)));
    // A line's own price already covers its whole quantity, while the catalog's is for one unit. A
    // line of 3 priced 30 adds 30; without a price, a product at 10 also gives 10 * 3 = 30. A
    // product the catalog lacks adds nothing.
    if (price <= 0) {
      const std::string product = payTokenText(item.value("product_id", PayTokenJson()));
      for (const auto& p : b.seed().value("products", PayTokenJson::array()))
        if (p.is_object() && payTokenText(p.value("id", PayTokenJson())) == product)
          price = payTokenNumber(p.value("price", PayTokenJson(0))) * quantity;
    }
    lines += price;
  }
  return lines;
}

// A new signed token for the order as it stands.
PayTokenJson issuePayToken(FakeBackend& b, const PayTokenJson& order, int serial, bool mismatch)
{
  const double total = payTokenTotal(b, order);
  // Rounded rather than cut, because 19.99 * 100 is slightly under 1999 in floating point and a
  // plain cast would give 1998.
  const qint64 minor = qint64(std::llround(total * 100));
  const PayTokenJson payload = {{"type", "payment"},
                                {"v", 2},
                                {"id", payTokenText(order.value("id", PayTokenJson()))},
                                {"amt", minor},
                                {"store_id", order.value("store_id", PayTokenJson(1))}};
  // The URL alphabet without padding lets the token stand as one path segment of the link.
  const QByteArray body = QByteArray::fromStdString(payload.dump())
                              .toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals);
  // The serial keeps two tokens for an unchanged order apart: the same body ends in ".sig1" and
  // then ".sig2".
  const QByteArray token = body + ".sig" + QByteArray::number(serial);
  const std::string host = payTokenText(b.seed().value("pay_link_host", PayTokenJson("pay.velmora.app")));
  const std::string url = "https://" + host + "/p/" + token.toStdString();
  const PayTokenJson ttlKnob = b.seed().value("pay_token_ttl", PayTokenJson(600));
  const int ttl = ttlKnob.is_number_integer() ? ttlKnob.get<int>() : 600;
  // On a mismatch the link still carries the real token, and only the "token" field differs from
  // it.
  PayTokenJson data = {{"url", url}, {"token", mismatch ? "other.token" : token.toStdString()}};
  // With a ttl of 0 the client has only "expires_at" to go by, which is then set 600 seconds
  // ahead.
  if (ttl > 0) data["ttl_seconds"] = ttl;
  data["expires_at"] =
      QDateTime::currentDateTimeUtc().addSecs(ttl > 0 ? ttl : 600).toString(Qt::ISODate).toStdString();
  data["amount"] = QString::number(total, 'f', 2).toStdString();
  data["amount_minor"] = minor;
  return data;
}

// Serves both verbs, with `fresh` true for POST. The user and the order are checked before a fault
// is taken, so a 401 or 404 leaves the fault list as it was.
FakeResponse payTokenAnswer(FakeBackend& b, const FakeRequest& req, bool fresh)
{
  if (!userByToken(b, req)) return FakeResponse::json(401, {{"code", "unauthenticated"}, {"message", "Unauthenticated."}});
  // The seed's keys are made before the order is looked up: a key added to
  // the seed moves what it holds, and a pointer into its orders with it.
  (void)b.seed()["pay_token_serial"];
  PayTokenJson& faults = b.seed()["pay_token_faults"];
  PayTokenJson* order = payTokenOrder(b, req.params.value(QStringLiteral("id")).toStdString());
  if (!order) return FakeResponse::json(404, {{"code", "not_found"}, {"message", "Order not found"}});
  std::string fault;
  // One entry is used up per request that gets this far, whatever the answer turns out to be. A
  // null entry reads as empty text and lets that request through normally.
  if (faults.is_array() && !faults.empty()) {
    fault = payTokenText(faults.front());
    faults.erase(faults.begin());
  }
  if (fault == "429") return FakeResponse::json(429, {{"code", "throttled"}, {"message", "Too many requests"}});
  if (fault == "arabic_message")
    return FakeResponse::json(422, {{"code", "bad_state"}, {"message", "الفاتورة مقفولة"}});
  // A paid order is refused even when the fault taken is "lose", "slow" or "mismatch", since those
  // act only on a token answer further down.
  if (fault == "ALREADY_PAID" || payTokenText(order->value("payment_status", PayTokenJson())) == "paid")
    return FakeResponse::json(409, {{"code", "ALREADY_PAID"}, {"message", "Order already paid"}});
  if (fault == "not_object") return FakeResponse::json(200, {{"data", PayTokenJson::array()}});
  // The three names let through here change an answer that is still to be made; any other text
  // left becomes the refusal's code.
  if (!fault.empty() && fault != "lose" && fault != "slow" && fault != "mismatch")
    return FakeResponse::json(422, {{"code", fault}, {"message", "Refused: " + fault}});
  // The token is kept on the order, so a repeated GET returns the same one, with the amount and
  // expiry it was made with. This adds a key to the order, not to the seed, so `order` stays
  // valid.
  PayTokenJson& kept = (*order)["pay_token"];
  PayTokenJson& serial = b.seed()["pay_token_serial"];
  if (!serial.is_number_integer()) serial = 0;
  // A mismatched token is kept too, so later plain GETs repeat it until a POST replaces it.
  if (fresh || !kept.is_object() || fault == "mismatch") {
    serial = serial.get<int>() + 1;
    kept = issuePayToken(b, *order, serial.get<int>(), fault == "mismatch");
  }
  FakeResponse resp = FakeResponse::json(200, {{"data", kept}});
  // Both faults act after the token is kept, so a client that lost the answer or gave up waiting
  // gets the same token from its next GET.
  if (fault == "lose") resp.closeAfterBytes = 0;
  if (fault == "slow") resp.delayMs = 120000;
  return resp;
}

}  // namespace

void installPayTokenRoutes(FakeBackend& b)
{
  b.on("GET", "/api/store/order/:id/pay-token", [&b](const FakeRequest& req) { return payTokenAnswer(b, req, false); });
  b.on("POST", "/api/store/order/:id/pay-token", [&b](const FakeRequest& req) { return payTokenAnswer(b, req, true); });
}

// Writes the payment straight into the seed's order, with the amount reckoned as for the token and
// given as text with two decimals, 12.5 as "12.50". From then on the pay-token routes find the
// order paid and answer 409, even if a token was kept.
bool markOrderPaid(FakeBackend& b, const QString& orderId, const QString& method)
{
  PayTokenJson* order = payTokenOrder(b, orderId.toStdString());
  if (!order) return false;
  (*order)["payment_status"] = "paid";
  (*order)["payment"] = {{"method", method.toStdString()},
                         {"status", "paid"},
                         {"amount", QString::number(payTokenTotal(b, *order), 'f', 2).toStdString()}};
  return true;
}

}  // namespace vtest
