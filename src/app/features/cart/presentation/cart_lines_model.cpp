/*
 * Turns cart lines into rows of ready-made display text. setLines() rebuilds the full set through
 * CartLineRow::of() and passes it to replace(), with each row's key taken from its line's
 * identity. Views read the fields through the role names given in the constructor.
 */
#include "features/cart/presentation/cart_lines_model.h"

namespace vel {

namespace {
QString cartRowMoney(const QString& text, int decimals)
{
  // Text that does not parse is shown as zero with the same number of decimals, so the row still
  // has an amount.
  const auto value = Decimal::parse(text);
  return (value ? *value : Decimal()).toFixed(decimals);
}
}  // namespace

CartLineRow CartLineRow::of(const SelectOrderProductModel& line, int decimals)
{
  CartLineRow r;
  r.key = QString::number(line.identity());
  r.name = line.name;
  r.quantity = line.quantity;
  r.unitPriceText = cartRowMoney(line.initialPrice, decimals);
  r.lineTotalText = cartRowMoney(line.price, decimals);
  r.note = line.note.trimmed();
  r.addonLabels = line.addonLabels;
  // Courses 1 to 9 are kept; an absent course, 0 or 12 becomes 0, which the row reads as no
  // course.
  r.course = line.course && *line.course >= 1 && *line.course <= 9 ? int(*line.course) : 0;
  r.isServerLine = line.isServerLine;
  // A weight of 1.5 with the unit "kg" gives "1.5 kg", and without a unit "1.5". A line with no
  // weight leaves the text empty.
  if (line.weight) r.weightText = line.weight->toString() + (line.weightUnit ? QStringLiteral(" ") + *line.weightUnit : QString());
  return r;
}

// The strings are the role names views bind to, so a new field of CartLineRow stays invisible to
// them until it has an entry here.
CartLinesModel::CartLinesModel(QObject* parent)
    : ListModel<CartLineRow>([](const CartLineRow& r) { return r.key; },
                             {{"key", [](const CartLineRow& r) { return QVariant(r.key); }},
                              {"name", [](const CartLineRow& r) { return QVariant(r.name); }},
                              {"quantity", [](const CartLineRow& r) { return QVariant(r.quantity); }},
                              {"unitPriceText", [](const CartLineRow& r) { return QVariant(r.unitPriceText); }},
                              {"lineTotalText", [](const CartLineRow& r) { return QVariant(r.lineTotalText); }},
                              {"note", [](const CartLineRow& r) { return QVariant(r.note); }},
                              {"addonLabels", [](const CartLineRow& r) { return QVariant(r.addonLabels); }},
                              {"course", [](const CartLineRow& r) { return QVariant(r.course); }},
                              {"isServerLine", [](const CartLineRow& r) { return QVariant(r.isServerLine); }},
                              {"weightText", [](const CartLineRow& r) { return QVariant(r.weightText); }}},
                             parent)
{
}

void CartLinesModel::setLines(const std::vector<SelectOrderProductModel>& lines, int decimals)
{
  std::vector<CartLineRow> rows;
  rows.reserve(lines.size());
  for (const auto& l : lines) rows.push_back(CartLineRow::of(l, decimals));
  replace(std::move(rows));
}

}  // namespace vel
