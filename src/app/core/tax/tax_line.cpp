/*
 * Builds tax lines, reads and writes them as JSON, and words them for display. Reading is lenient:
 * listFrom passes each entry to fromJson and drops those that come back empty, so one bad entry
 * does not cost the rest. Names are stored as they arrive, and label trims them only when it picks
 * one.
 */
#include "core/tax/tax_line.h"

#include <QtCore/QRegularExpression>

#include "core/utils/json_readers.h"

namespace vel {

using Json = nlohmann::ordered_json;

TaxLine TaxLine::vat(const Decimal& rate, const Decimal& amount)
{
  TaxLine line;
  line.type = kVatType;
  line.nameAr = kVatNameAr;
  line.nameEn = kVatNameEn;
  line.rate = rate;
  line.amount = amount;
  return line;
}

QList<TaxLine> TaxLine::listFrom(const Json& v)
{
  QList<TaxLine> out;
  if (!v.is_array()) return out;
  for (const auto& e : v)
    if (auto line = fromJson(e)) out.append(std::move(*line));
  return out;
}

std::optional<TaxLine> TaxLine::fromJson(const Json& v)
{
  if (!v.is_object()) return std::nullopt;
  // The amount is the one field without a fallback, so it is checked before a line is built.
  const auto amount = coerceDecimal(jsonField(v, "amount"));
  if (!amount) return std::nullopt;
  TaxLine line;
  const QString type = coerceString(jsonField(v, "type")).value_or(QString()).trimmed();
  line.type = type.isEmpty() ? kVatType : type;
  line.nameAr = coerceString(jsonField(v, "name_ar"));
  line.nameEn = coerceString(jsonField(v, "name_en"));
  line.rate = coerceDecimal(jsonField(v, "rate")).value_or(Decimal());
  line.amount = *amount;
  return line;
}

Json TaxLine::toJson() const
{
  Json j = Json::object();
  j["type"] = type.toStdString();
  // A name that is unset leaves its key out, so reading the object back gives an unset name again
  // and not an empty one.
  if (nameAr) j["name_ar"] = nameAr->toStdString();
  if (nameEn) j["name_en"] = nameEn->toStdString();
  j["rate"] = rate.toJson();
  j["amount"] = amount.toJson();
  return j;
}

QString TaxLine::label(bool arabic) const
{
  const QString ar = nameAr.value_or(QString()).trimmed();
  const QString en = nameEn.value_or(QString()).trimmed();
  // Blank names count as missing here. A VAT line with a name in just one language skips this and
  // shows that name in both.
  if (isVat() && ar.isEmpty() && en.isEmpty()) return arabic ? kVatNameAr : kVatNameEn;
  const QString& asked = arabic ? ar : en;
  const QString& other = arabic ? en : ar;
  if (!asked.isEmpty()) return asked;
  if (!other.isEmpty()) return other;
  return type;
}

QString TaxLine::labelWithRate(bool arabic) const
{
  if (rate <= Decimal()) return label(arabic);
  // Relies on toFixed(2) having written a decimal point: "15.00" becomes "15", "7.50" becomes
  // "7.5" and "10.00" becomes "10", while a bare "10" would lose its zero.
  static const QRegularExpression trailingZeros(QStringLiteral("\\.?0+$"));
  QString r = rate.toFixed(2);
  const auto m = trailingZeros.match(r);
  if (m.hasMatch()) r.remove(m.capturedStart(), m.capturedLength());
  return label(arabic) + QStringLiteral(" (") + r + QStringLiteral("%)");
}

bool TaxLine::shouldSplit(const QList<TaxLine>& lines, const Decimal& taxTotal)
{
  if (lines.size() < 2) return false;
  Decimal sum;
  for (const auto& l : lines) sum = sum + l.amount;
  const Decimal diff = sum - taxTotal;
  const Decimal absDiff = diff < Decimal() ? -diff : diff;
  // The comparison is strict: a difference of 0.01 still passes, one of exactly 0.011 does not.
  return absDiff < *Decimal::parse("0.011");
}

}  // namespace vel
