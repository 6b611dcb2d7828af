/*
 * Builds the request body for evaluating a cart's offers: the order type, the optional customer,
 * codes and delivery fee, and one entry per cart line. Optional values without content are left
 * out instead of being sent empty.
 */
#include "features/orders/data/models/offer_evaluate_request.h"

namespace vel {

using Json = nlohmann::ordered_json;

namespace {

// An unset or blank value adds no key; " A1 " is sent as "A1".
void offerEvaluateRequestPutTrimmed(Json& j, const char* key, const std::optional<QString>& v)
{
  if (!v) return;
  const QString t = v->trimmed();
  if (!t.isEmpty()) j[key] = t.toStdString();
}

}  // namespace

Json OfferEvaluateRequest::body(const std::optional<QString>& couponCode, const std::optional<QString>& customerId,
                                const QString& orderType, const std::vector<SelectOrderProductModel>& lines,
                                const std::optional<QString>& voucherCode, Decimal deliveryFee)
{
  Json j = Json::object();
  j["order_type"] = orderType.toStdString();
  offerEvaluateRequestPutTrimmed(j, "customer_id", customerId);
  offerEvaluateRequestPutTrimmed(j, "code", couponCode);
  offerEvaluateRequestPutTrimmed(j, "voucher_code", voucherCode);
  // A zero or negative fee is left out.
  if (deliveryFee > 0) j["delivery_fee"] = deliveryFee.toJsonReal();
  Json products = Json::array();
  for (const auto& line : lines) {
    // The erasing works on this line's own JSON, so the cart line keeps its note and discount.
    // Erasing a key that is not there does nothing.
    Json wire = line.toJson(false);
    wire.erase("note");
    // The till takes the manual discount off the server's total itself
    // (INVOICEController), so the server must not take it off as well.
    wire.erase("manual_discount");
    wire.erase("discount_reason");
    products.push_back(std::move(wire));
  }
  j["products"] = std::move(products);
  return j;
}

}  // namespace vel
