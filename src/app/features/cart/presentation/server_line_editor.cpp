/*
 * Decides whether a cart line can be opened again in the options sheet and prepares the state of
 * the plain editor for the lines that cannot.
 */
#include "features/cart/presentation/server_line_editor.h"

namespace vel {

std::optional<Products> optionsProductFor(const SelectOrderProductModel& line, const std::optional<Products>& product) {
  if (line.isServerLine || line.weight || line.priceOverride || !product) return std::nullopt;
  const Products& p = *product;
  const auto variants = p.activeVariants();
  // A single active variant leaves no choice, so it takes two to count.
  if (!p.hasAddonGroups() && variants.size() < 2 && !p.hasSellUnits()) return std::nullopt;
  // One chosen option missing from the product is enough to refuse the sheet.
  for (const QString& optionId : line.optionIds) {
    bool known = false;
    for (const auto& group : p.lists.get().optionGroups)
      for (const auto& option : group.options)
        if (option.id == optionId) known = true;
    if (!known) return std::nullopt;
  }
  if (line.variantId) {
    bool found = false;
    // Only active variants are searched, so a variant since switched off counts as gone.
    for (const auto& v : variants)
      if (v.id.value_or(QString()) == *line.variantId) found = true;
    if (!found) return std::nullopt;
  }
  if (line.sellUnitId) {
    bool found = false;
    for (const auto& u : p.lists.get().sellUnits)
      if (u.active && u.id == *line.sellUnitId) found = true;
    if (!found) return std::nullopt;
  }
  return product;
}

// A stored quantity of 0 or less opens as 1.
PlainLineEditorModel::PlainLineEditorModel(const SelectOrderProductModel& line)
    : identity_(line.identity()), serverLine_(line.isServerLine), qty_(std::max<qint64>(1, line.quantity)),
      note_(line.note) {}

// No action and a local removal both answer with empty text.
QString PlainLineEditorModel::resultText(Result result) {
  return result == Result::voidServerLine ? QString::fromLatin1(kVoidServerLine) : QString();
}

}  // namespace vel
