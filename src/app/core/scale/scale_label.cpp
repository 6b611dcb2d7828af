/*
 * Splits the 13 digits a label scale prints into item code, value and check flag, as a JSON layout
 * directs. layoutFor picks the layout, the store's own or the default, and parse reads a code by
 * it. Layout numbers are read leniently, falling back to a default when missing or not a number,
 * while a code or a set of lengths that does not fit gives no label.
 */
#include "core/scale/scale_label.h"

#include <algorithm>

namespace vel {
namespace {

// An integer, or a value whose text form is one (the text "5"); else the
// default.
int scaleLayoutInt(const nlohmann::ordered_json& layout, const char* key, int fallback)
{
  const auto it = layout.find(key);
  if (it == layout.end()) return fallback;
  if (it->is_number_integer()) {
    const auto v = it->get<long long>();
    // The range test comes before the cast, so a huge number cannot be cut down to a plausible
    // int.
    return v < -1000 || v > 1000 ? fallback : int(v);
  }
  if (it->is_string()) {
    bool ok = false;
    const int v = QString::fromStdString(it->get<std::string>()).toInt(&ok);
    return ok ? v : fallback;
  }
  return fallback;
}

QString scaleLayoutText(const nlohmann::ordered_json& v)
{
  // A prefix written as the number 20 is dumped as 20 and matches like the text.
  return v.is_string() ? QString::fromStdString(v.get<std::string>()) : QString::fromStdString(v.dump());
}

}  // namespace

const nlohmann::ordered_json& ScaleLabel::defaultLayout()
{
  static const nlohmann::ordered_json layout{
      {"prefixes", {"20", "21", "22", "23", "24", "25", "26", "27", "28", "29"}},
      {"prefix_digits", 2},
      {"item_ref_digits", 5},
      {"value_type", "weight"},
      {"value_digits", 5},
      {"decimals", 3}};
  return layout;
}

std::optional<nlohmann::ordered_json> ScaleLabel::layoutFor(const CatalogProfile& profile)
{
  if (const auto& own = profile.variableMeasureBarcode) {
    const auto prefixes = own->find("prefixes");
    if (prefixes != own->end() && prefixes->is_array()) return *own;
  }
  if (profile.scaleEnabled || profile.sellsByWeight()) return defaultLayout();
  return std::nullopt;
}

int ScaleLabel::checkDigit(QStringView first12)
{
  // The weights run 1, 3, 1, 3: 201234501234 sums to 15 + 3 * 12 = 51, so the digit is 9. The
  // outer remainder turns 10 into 0 when the sum ends in 0.
  int sum = 0;
  for (int i = 0; i < 12 && i < first12.size(); ++i) sum += (first12[i].unicode() - '0') * (i % 2 == 0 ? 1 : 3);
  return (10 - sum % 10) % 10;
}

std::optional<ScaleLabel> ScaleLabel::parse(const QString& code, const nlohmann::ordered_json& layout)
{
  const QString t = code.trimmed();
  if (t.size() != 13 || !layout.is_object()) return std::nullopt;
  // ASCII digits only, as checkDigit subtracts '0' from each character.
  for (QChar c : t)
    if (c.unicode() < '0' || c.unicode() > '9') return std::nullopt;
  int prefixDigits = scaleLayoutInt(layout, "prefix_digits", 2);
  if (prefixDigits != 1 && prefixDigits != 2) prefixDigits = 2;
  const QString prefix = t.left(prefixDigits);
  bool known = false;
  if (const auto it = layout.find("prefixes"); it != layout.end() && it->is_array())
    for (const auto& p : *it) known = known || scaleLayoutText(p) == prefix;
  if (!known) return std::nullopt;
  const int refDigits = scaleLayoutInt(layout, "item_ref_digits", 5);
  const int valueDigits = scaleLayoutInt(layout, "value_digits", 5);
  const int decimals = std::clamp(scaleLayoutInt(layout, "decimals", 3), 0, 3);
  // The lengths must cut the twelve digits exactly; a part of no digits
  // holds no scale code or value, whatever the sum.
  if (prefixDigits + refDigits + valueDigits != 12 || refDigits < 1 || valueDigits < 1) return std::nullopt;
  ScaleLabel label;
  label.itemRef = t.mid(prefixDigits, refDigits);
  const qint64 units = t.mid(prefixDigits + refDigits, valueDigits).toLongLong();
  qint64 scale = 1;
  for (int i = 0; i < decimals; ++i) scale *= 10;
  // With the default layout 2012345012349 has units 01234 and scale 1000, so the raw value is 1234
  // * 1000 = 1234000, or 1.234 counted in millionths. Clamping decimals to 0..3 keeps the division
  // exact.
  label.value = Decimal::fromRaw(Decimal::Raw(units) * (1'000'000 / scale));
  const auto vt = layout.find("value_type");
  label.valueType = vt != layout.end() && scaleLayoutText(*vt) == QLatin1String("price") ? QStringLiteral("price")
                                                                                       : QStringLiteral("weight");
  label.checkDigitOk = checkDigit(t) == t[12].unicode() - '0';
  return label;
}

}  // namespace vel
