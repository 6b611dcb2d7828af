#pragma once
// How a product's variants are chosen by size and colour: the sizes and
// colours on offer, which variant a choice names, whether it is sold out,
// and its own price. Pure routines over the variants in catalog order
// (normally `Products::activeVariants`). A size or colour is compared
// trimmed (`ProductVariant::axisSize`, `axisColor`); missing or empty means
// the variant has no value on that axis; texts compare exactly.
#include <QtCore/QString>
#include <QtCore/QStringList>

#include <optional>
#include <vector>

#include "core/catalog/product_model.h"

namespace vel {

namespace VariantPickerLogic {
// Distinct non-empty sizes, in order of first appearance.
QStringList sizes(const std::vector<ProductVariant>& variants);
// Distinct non-empty colours of the variants of that size (of all variants
// when no size is given), in order of first appearance.
QStringList colorsForSize(const std::vector<ProductVariant>& variants, const std::optional<QString>& size);
// "stock" at or below 0. A missing stock, or one that does not read as a
// number (a word, a flag), counts as in stock.
bool isOutOfStock(const ProductVariant& variant);
// The first variant whose size and colour equal the given ones (none counts
// as empty), comparing only the axes some variant of the list uses at all.
// Note the order: colour first, then size.
std::optional<ProductVariant> match(const std::vector<ProductVariant>& variants, const std::optional<QString>& color,
                                    const std::optional<QString>& size);
// No variant of that size and colour, or it is sold out.
bool isColorDisabledForSize(const std::vector<ProductVariant>& variants, const QString& color,
                            const std::optional<QString>& size);
// The variant's "price" trimmed, when not empty and numeric: the catalog's
// own digits, not a number.
std::optional<QString> priceOf(const ProductVariant& variant);
}  // namespace VariantPickerLogic

}  // namespace vel
