/*
 * Reads a coupon answer and works out its discount for another subtotal, giving none when the type
 * or value is missing or the type is unknown.
 */
#include "features/sale/coupon_quote.h"

#include "core/models/model_fields.h"

namespace vel {

using Json = nlohmann::ordered_json;

CouponQuote CouponQuote::fromJson(const Json& data)
{
  CouponQuote q;
  q.code = modeljson::text(data, "code").value_or(QString());
  q.discount = modeljson::amountOrZero(data, "discount");
  q.type = modeljson::text(data, "type");
  if (data.is_object() && data.contains("value") && !data["value"].is_null()) q.value = modeljson::amountOrZero(data, "value");
  return q;
}

std::optional<Decimal> CouponQuote::discountOn(const Decimal& subtotal, int decimals) const
{
  if (!type || !value) return std::nullopt;
  Decimal d;
  if (*type == u"percentage" || *type == u"percent")
    d = (*value * subtotal / Decimal(100)).roundHalfAwayFromZero(decimals);
  else if (*type == u"fixed")
    d = *value;
  else
    return std::nullopt;
  // A fixed 50 on a subtotal of 30 gives 30. The zero floor comes last, so a negative subtotal
  // gives 0.
  if (d > subtotal) d = subtotal;
  if (d.isNegative()) d = Decimal();
  return d;
}

}  // namespace vel
