/*
 * Answers size and colour questions by walking the variant list anew each time, with no stored
 * selection. Both option lists come from one collecting loop, and whether a colour is disabled
 * rests on the variant that match finds.
 */
#include "features/menu/domain/variant_picker_logic.h"

#include "core/money/decimal.h"

namespace vel {
namespace {

QStringList variantDistinct(const std::vector<ProductVariant>& variants, bool bySize,
                            const std::optional<QString>& sizeFilter) {
  QStringList out;
  const QString wanted = sizeFilter.value_or(QString()).trimmed();
  for (const ProductVariant& v : variants) {
    // No filter lets every variant through, whereas an empty one keeps only the variants without a
    // size.
    if (sizeFilter && v.axisSize() != wanted) continue;
    const QString value = bySize ? v.axisSize() : v.axisColor();
    if (!value.isEmpty() && !out.contains(value)) out.append(value);
  }
  return out;
}

}  // namespace

namespace VariantPickerLogic {

QStringList sizes(const std::vector<ProductVariant>& variants) { return variantDistinct(variants, true, std::nullopt); }

QStringList colorsForSize(const std::vector<ProductVariant>& variants, const std::optional<QString>& size) {
  return variantDistinct(variants, false, size);
}

bool isOutOfStock(const ProductVariant& variant) { return variant.isOutOfStock(); }

std::optional<ProductVariant> match(const std::vector<ProductVariant>& variants, const std::optional<QString>& color,
                                    const std::optional<QString>& size) {
  // Finds the axes in use first, so that a size given for a colour-only list is ignored instead of
  // ruling out every variant.
  bool anySize = false, anyColor = false;
  for (const ProductVariant& v : variants) {
    anySize = anySize || !v.axisSize().isEmpty();
    anyColor = anyColor || !v.axisColor().isEmpty();
  }
  const QString wantSize = size.value_or(QString()).trimmed();
  const QString wantColor = color.value_or(QString()).trimmed();
  for (const ProductVariant& v : variants) {
    if (anySize && v.axisSize() != wantSize) continue;
    if (anyColor && v.axisColor() != wantColor) continue;
    // Duplicates are settled by list order: a sold-out first match is returned even if a later
    // equal one has stock.
    return v;
  }
  return std::nullopt;
}

bool isColorDisabledForSize(const std::vector<ProductVariant>& variants, const QString& color,
                            const std::optional<QString>& size) {
  const std::optional<ProductVariant> found = match(variants, color, size);
  return !found || found->isOutOfStock();
}

std::optional<QString> priceOf(const ProductVariant& variant) {
  const QString text = variant.price.value_or(QString()).trimmed();
  // Parsing is only a test here; " 2.50 " returns "2.50" with its trailing zero.
  if (text.isEmpty() || !Decimal::parse(text)) return std::nullopt;
  return text;
}

}  // namespace VariantPickerLogic

}  // namespace vel
