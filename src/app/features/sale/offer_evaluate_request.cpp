#include "features/sale/offer_evaluate_request.h"

namespace vel {

using Json = nlohmann::ordered_json;

namespace {

void offerEvaluateRequestPutTrimmed(Json& j, const char* key, const std::optional<QString>& v)
{
  if (!v) return;
  const QString t = v->trimmed();
  if (!t.isEmpty()) j[key] = t.toStdString();
}

}  // namespace

Json OfferEvaluateRequest::body(const std::optional<QString>& couponCode, const std::optional<QString>& customerId,
                                const QString& orderType, const std::vector<SelectOrderProductModel>& lines,
                                const std::optional<QString>& voucherCode, Decimal deliveryFee, int decimals)
{
  Json j = Json::object();
  j["order_type"] = orderType.toStdString();
  offerEvaluateRequestPutTrimmed(j, "customer_id", customerId);
  offerEvaluateRequestPutTrimmed(j, "code", couponCode);
  offerEvaluateRequestPutTrimmed(j, "voucher_code", voucherCode);
  if (deliveryFee > 0) j["delivery_fee"] = deliveryFee.toJsonReal();
  Json products = Json::array();
  for (const auto& line : lines) {
    Json wire = line.toJson(false, decimals);
    // A note changes no price: leaving it out keeps an applied answer when
    // only a note changes. The manual share stays, so a changed discount
    // asks the offers again.
    wire.erase("note");
    products.push_back(std::move(wire));
  }
  j["products"] = std::move(products);
  return j;
}

}  // namespace vel
