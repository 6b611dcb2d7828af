#include "features/sale/coupon_quote.h"

#include "core/utils/json_readers.h"

namespace vel {

using Json = nlohmann::ordered_json;

namespace {

std::optional<QString> couponQuoteText(const Json& obj, const char* key)
{
  if (!obj.is_object() || !obj.contains(key)) return std::nullopt;
  return coerceString(obj[key]);
}

// A number as it is; anything else read from its text; 0 when unreadable.
Decimal couponQuoteNumber(const Json& obj, const char* key)
{
  if (!obj.is_object() || !obj.contains(key)) return Decimal();
  const Json& v = obj[key];
  if (v.is_number()) return coerceDecimal(v).value_or(Decimal());
  const auto t = coerceString(v);
  return t ? Decimal::parse(t->trimmed()).value_or(Decimal()) : Decimal();
}

}  // namespace

CouponQuote CouponQuote::fromJson(const Json& data)
{
  CouponQuote q;
  q.code = couponQuoteText(data, "code").value_or(QString());
  q.discount = couponQuoteNumber(data, "discount");
  q.type = couponQuoteText(data, "type");
  if (data.is_object() && data.contains("value") && !data["value"].is_null()) q.value = couponQuoteNumber(data, "value");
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
  if (d > subtotal) d = subtotal;
  if (d.isNegative()) d = Decimal();
  return d;
}

}  // namespace vel
