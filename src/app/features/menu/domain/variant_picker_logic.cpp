#include "features/menu/domain/variant_picker_logic.h"

#include "core/models/model_fields.h"
#include "core/money/decimal.h"

namespace vel {
namespace {

using VariantJson = nlohmann::ordered_json;

QString variantAxisValue(const VariantJson& variant, std::string_view key) {
  return modeljson::text(variant, key).value_or(QString()).trimmed();
}

QStringList variantDistinct(const std::vector<VariantJson>& variants, std::string_view key,
                            const std::optional<QString>& sizeFilter) {
  QStringList out;
  const QString wanted = sizeFilter.value_or(QString()).trimmed();
  for (const VariantJson& v : variants) {
    if (sizeFilter && variantAxisValue(v, "size") != wanted) continue;
    const QString value = variantAxisValue(v, key);
    if (!value.isEmpty() && !out.contains(value)) out.append(value);
  }
  return out;
}

}  // namespace

namespace VariantPickerLogic {

QStringList sizes(const std::vector<nlohmann::ordered_json>& variants) {
  return variantDistinct(variants, "size", std::nullopt);
}

QStringList colorsForSize(const std::vector<nlohmann::ordered_json>& variants, const std::optional<QString>& size) {
  return variantDistinct(variants, "color", size);
}

bool isOutOfStock(const nlohmann::ordered_json& variant) {
  if (!variant.is_object()) return false;
  const auto it = variant.find("stock");
  if (it == variant.end() || it->is_null()) return false;
  if (it->is_number()) return it->get<double>() <= 0;
  // A flag is not a stock figure, whatever its text would say.
  if (!it->is_string()) return false;
  const std::optional<Decimal> stock = Decimal::parse(QString::fromStdString(it->get<std::string>()));
  return stock && *stock <= Decimal();
}

std::optional<nlohmann::ordered_json> match(const std::vector<nlohmann::ordered_json>& variants,
                                            const std::optional<QString>& color, const std::optional<QString>& size) {
  bool anySize = false, anyColor = false;
  for (const VariantJson& v : variants) {
    anySize = anySize || !variantAxisValue(v, "size").isEmpty();
    anyColor = anyColor || !variantAxisValue(v, "color").isEmpty();
  }
  const QString wantSize = size.value_or(QString()).trimmed();
  const QString wantColor = color.value_or(QString()).trimmed();
  for (const VariantJson& v : variants) {
    if (anySize && variantAxisValue(v, "size") != wantSize) continue;
    if (anyColor && variantAxisValue(v, "color") != wantColor) continue;
    return v;
  }
  return std::nullopt;
}

bool isColorDisabledForSize(const std::vector<nlohmann::ordered_json>& variants, const QString& color,
                            const std::optional<QString>& size) {
  const std::optional<VariantJson> found = match(variants, color, size);
  return !found || isOutOfStock(*found);
}

std::optional<QString> priceOf(const nlohmann::ordered_json& variant) {
  const QString text = modeljson::text(variant, "price").value_or(QString()).trimmed();
  if (text.isEmpty() || !Decimal::parse(text)) return std::nullopt;
  return text;
}

}  // namespace VariantPickerLogic

}  // namespace vel
