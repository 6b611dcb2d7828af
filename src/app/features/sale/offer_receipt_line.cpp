/*
 * Converts receipt discount lines between the server's "type" and "source" pair and the single
 * kind the till uses. kindOf folds the pair into a kind on reading, and toServerJson unfolds it on
 * writing, so a new kind has to be added to both.
 */
#include "features/sale/offer_receipt_line.h"

#include "core/models/model_fields.h"

namespace vel {

using Json = nlohmann::ordered_json;

namespace {

std::optional<QString> trimmedString(const Json& j, std::string_view key)
{
  return modeljson::trimmedText(j, key);
}

// The type decides first, and the source is asked only when the type is none of those listed. Type
// "offer" with source "campaign" gives "campaign"; with source "store" it gives "promotion".
QString kindOf(const Json& line)
{
  const QString type = modeljson::text(line, "type").value_or(QString());
  if (type == u"free_delivery") return QStringLiteral("delivery");
  if (type == u"free_item" || type == u"coupon" || type == u"voucher") return type;
  const QString source = modeljson::text(line, "source").value_or(QString());
  if (source == u"campaign" || source == u"coupon" || source == u"voucher" || source == u"points") return source;
  return QStringLiteral("promotion");
}

}  // namespace

std::vector<OfferReceiptLine> OfferReceiptLine::fromDiscountLines(const Json& v)
{
  std::vector<OfferReceiptLine> out;
  if (!v.is_array()) return out;
  for (const Json& e : v) {
    if (!e.is_object()) continue;
    OfferReceiptLine l;
    l.kind = kindOf(e);
    // Read before the Arabic label, which falls back to it.
    l.labelEn = trimmedString(e, "label_en");
    l.labelAr = trimmedString(e, "label_ar").value_or(l.labelEn.value_or(QString()));
    const Json& amount = jsonField(e, "amount");
    // Other JSON types leave the amount at 0, and the line is still kept.
    if (amount.is_number() || amount.is_string()) l.amount = coerceDecimal(amount).value_or(Decimal());
    out.push_back(std::move(l));
  }
  return out;
}

Json OfferReceiptLine::toServerJson() const
{
  Json j = Json::object();
  if (kind == u"delivery") j["type"] = "free_delivery";
  else if (kind == u"free_item" || kind == u"coupon" || kind == u"voucher" || kind == u"points") j["type"] = modeljson::write(kind);
  else j["type"] = "offer";
  j["label_ar"] = modeljson::write(labelAr);
  // Without an English label the Arabic one is sent under both keys. The quantity isn't sent.
  j["label_en"] = modeljson::write(labelEn.value_or(labelAr));
  j["amount"] = amount.toJsonReal();
  if (kind == u"campaign" || kind == u"coupon" || kind == u"voucher" || kind == u"points") j["source"] = modeljson::write(kind);
  else j["source"] = "store";
  return j;
}

}  // namespace vel
