#include "features/cart/presentation/server_line_editor.h"

namespace vel {
namespace {

QString editorVariantId(const nlohmann::ordered_json& v) {
  if (!v.is_object() || !v.contains("id")) return {};
  const auto& id = v["id"];
  if (id.is_string()) return QString::fromStdString(id.get<std::string>());
  if (id.is_number_integer()) return QString::number(id.get<long long>());
  if (id.is_number()) return QString::fromStdString(id.dump());
  return {};
}

}  // namespace

std::optional<Products> optionsProductFor(const SelectOrderProductModel& line, const std::optional<Products>& product) {
  if (line.isServerLine || line.weight || line.priceOverride || !product) return std::nullopt;
  const Products& p = *product;
  const auto variants = p.activeVariants();
  if (!p.hasAddonGroups() && variants.size() < 2 && !p.hasSellUnits()) return std::nullopt;
  for (const QString& optionId : line.optionIds) {
    bool known = false;
    for (const auto& group : p.optionGroups)
      for (const auto& option : group.options)
        if (option.id == optionId) known = true;
    if (!known) return std::nullopt;
  }
  if (line.variantId) {
    bool found = false;
    for (const auto& v : variants)
      if (editorVariantId(v) == *line.variantId) found = true;
    if (!found) return std::nullopt;
  }
  if (line.sellUnitId) {
    bool found = false;
    for (const auto& u : p.sellUnits)
      if (u.active && u.id == *line.sellUnitId) found = true;
    if (!found) return std::nullopt;
  }
  return product;
}

PlainLineEditorModel::PlainLineEditorModel(const SelectOrderProductModel& line)
    : identity_(line.identity()), serverLine_(line.isServerLine), qty_(std::max<qint64>(1, line.quantity)),
      note_(line.note) {}

QString PlainLineEditorModel::resultText(Result result) {
  return result == Result::voidServerLine ? QString::fromLatin1(kVoidServerLine) : QString();
}

}  // namespace vel
