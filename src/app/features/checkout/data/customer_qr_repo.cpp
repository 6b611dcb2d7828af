/*
 * Asks the back end what a QR code stands for and sorts the answer into one CustomerQrOutcome.
 * verify sends the code, classifyAnswer picks the usable parts out of the body, and classify
 * decides from those parts and the status alone, without any request. Error replies with a JSON
 * object take the same path as good ones.
 */
#include "features/checkout/data/customer_qr_repo.h"

#include <QCoroTask>

#include "core/utils/json_readers.h"
#include "core/network/http_helper.h"
#include "core/observability/report_caught.h"

namespace vel {

// Each missing or wrongly shaped level on the way to the points gives zero, as does a value that
// cannot be read as a decimal.
Decimal CustomerQrResult::points() const
{
  if (!customer || !customer->is_object()) return Decimal();
  const auto pivot = customer->find("pivot");
  if (pivot == customer->end() || !pivot->is_object()) return Decimal();
  const auto points = pivot->find("points");
  if (points == pivot->end()) return Decimal();
  return coerceDecimal(*points).value_or(Decimal());
}

CustomerQrResult CustomerQrResult::classify(const std::optional<nlohmann::ordered_json>& customer,
                                            const std::optional<nlohmann::ordered_json>& data,
                                            const std::optional<QString>& code, int status)
{
  CustomerQrResult r;
  // Has to precede the general status check, which would turn this 404 into unsupported.
  if (status == 404 && code && *code == u"customer_not_found") {
    r.outcome = CustomerQrOutcome::notFoundHere;
    return r;
  }
  if (status != 200 || !data || !data->is_object()) {
    r.outcome = CustomerQrOutcome::unsupported;
    return r;
  }
  const QString type = coerceString(jsonField(*data, "type")).value_or(QString()).trimmed();
  if (type == u"customer") {
    const QString id = coerceString(jsonField(*data, "id")).value_or(QString()).trimmed();
    // Keeps the rule that classify never gives the outcome customer with an empty customerId.
    if (id.isEmpty()) {
      r.outcome = CustomerQrOutcome::error;
      return r;
    }
    r.outcome = CustomerQrOutcome::customer;
    r.customerId = id;
    if (customer && customer->is_object()) r.customer = *customer;
    return r;
  }
  if (type == u"table" || type == u"payment" || type == u"product") {
    r.outcome = CustomerQrOutcome::wrongCodeType;
    return r;
  }
  r.outcome = CustomerQrOutcome::unsupported;
  return r;
}

CustomerQrResult CustomerQrRepo::classifyAnswer(int status, const nlohmann::ordered_json& body)
{
  std::optional<nlohmann::ordered_json> data, customer;
  std::optional<QString> code;
  // Parts that are not objects are left absent, so a null "data" is treated like a missing one.
  if (body.is_object()) {
    const auto d = body.find("data");
    if (d != body.end() && d->is_object()) data = *d;
    const auto c = body.find("customer");
    if (c != body.end() && c->is_object()) customer = *c;
    code = coerceString(jsonField(body, "code"));
  }
  return CustomerQrResult::classify(customer, data, code, status);
}

QCoro::Task<CustomerQrResult> CustomerQrRepo::verify(HttpHelper& http, QString code)
{
  try {
    nlohmann::ordered_json body = nlohmann::ordered_json::object();
    body["code"] = code.toStdString();
    const QString path = QStringLiteral("/customer/qr/verify");
    const HttpResult r = co_await http.postDataWithToken(http.token(), path, body);
    if (r) co_return classifyAnswer(r.response().status, r.data());
    const TransportError& e = r.error();
    // This is how a 404 with "customer_not_found" reaches classify. Without a reply, or with a
    // body that is no object, control drops to the default result, whose outcome is error.
    if (e.response && e.body().is_object()) co_return classifyAnswer(e.response->status, e.body());
  } catch (...) {
    reportCaught(u"verifying a customer QR code");
  }
  co_return CustomerQrResult{};
}

}  // namespace vel
