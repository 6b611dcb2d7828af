#include "core/scale/scale_label.h"

namespace vel {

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

}  // namespace vel

namespace vel {
namespace {

int scaleLayoutInt(const nlohmann::ordered_json& layout, const char* key, int fallback)
{
  const auto it = layout.find(key);
  if (it == layout.end()) return fallback;
  if (it->is_number_integer()) return it->get<int>();
  if (it->is_string()) {
    bool ok = false;
    const int v = QString::fromStdString(it->get<std::string>()).toInt(&ok);
    return ok ? v : fallback;
  }
  return fallback;
}

}  // namespace

int ScaleLabel::ean13CheckDigit(const QString& first12)
{
  int sum = 0;
  for (int i = 0; i < 12; ++i) sum += (first12[i].unicode() - '0') * (i % 2 == 0 ? 1 : 3);
  return (10 - sum % 10) % 10;
}

std::optional<ScaleLabel> ScaleLabel::parse(const QString& code, const nlohmann::ordered_json& layout)
{
  const QString t = code.trimmed();
  if (t.size() != 13 || !layout.is_object()) return std::nullopt;
  for (QChar c : t)
    if (c.unicode() < '0' || c.unicode() > '9') return std::nullopt;
  const int prefixDigits = scaleLayoutInt(layout, "prefix_digits", 2);
  const int refDigits = scaleLayoutInt(layout, "item_ref_digits", 5);
  const int valueDigits = scaleLayoutInt(layout, "value_digits", 5);
  const int decimals = scaleLayoutInt(layout, "decimals", 3);
  if (prefixDigits < 1 || refDigits < 1 || valueDigits < 1 || decimals < 0 ||
      prefixDigits + refDigits + valueDigits > 12)
    return std::nullopt;
  const QString prefix = t.left(prefixDigits);
  bool known = false;
  if (const auto it = layout.find("prefixes"); it != layout.end() && it->is_array())
    for (const auto& p : *it)
      if (p.is_string() && QString::fromStdString(p.get<std::string>()) == prefix) known = true;
  if (!known) return std::nullopt;
  ScaleLabel label;
  label.itemRef = t.mid(prefixDigits, refDigits);
  const QString valueText = t.mid(prefixDigits + refDigits, valueDigits);
  double scale = 1;
  for (int i = 0; i < decimals; ++i) scale *= 10;
  label.value = valueText.toDouble() / scale;
  const auto vt = layout.find("value_type");
  label.valueType = vt != layout.end() && vt->is_string() && vt->get<std::string>() == "price" ? QStringLiteral("price")
                                                                                             : QStringLiteral("weight");
  label.checkDigitValid = ean13CheckDigit(t.left(12)) == t[12].unicode() - '0';
  return label;
}

}  // namespace vel
