/*
 * Turns the live cart into the plain display rows of the panel's line list. cartPanelRows walks
 * the cart's lines together with the last removed line, settles each row's key and position, and
 * hands each cart line to cartPanelLineRow, which fills in the texts with the help of the subtitle
 * functions. CartPanelRowsModel then offers the fields of those rows to QML under role names. The
 * building functions keep no state, so a fresh call gives the whole list again and the key is what
 * ties a new row to its old one.
 */
#include "features/cart/presentation/panel/cart_panel_rows.h"

#include <QtCore/QSet>

#include "core/currency/app_currency.h"
#include "core/i18n/app_i18n.h"
#include "core/scale/weight_unit_label.h"
#include "features/cart/presentation/order_details_cubit.h"

namespace vel {

namespace {

// Text that is missing or does not parse counts as 0, so the row shows a formatted zero and the
// build goes on.
double cartPanelRowAmount(const std::optional<QString>& text)
{
  if (!text) return 0;
  const auto v = Decimal::parse(*text);
  return v ? v->toDouble() : 0;
}

CartPanelRow cartPanelLineRow(const SelectOrderProductModel& line, int index, bool hasGap, const QString& rowKey,
                              const QString& code, bool courses)
{
  CartPanelRow r;
  r.rowKey = rowKey;
  r.index = index;
  r.hasGap = hasGap;
  r.name = line.name;
  r.productId = line.productId;
  r.image = line.image;
  // Labels "Cheese" and "Olives" give "+ Cheese · Olives"; without labels the text stays empty,
  // with no lone plus sign.
  if (!line.addonLabels.isEmpty()) r.addonsText = QStringLiteral("+ ") + line.addonLabels.join(QStringLiteral(" · "));
  r.note = line.note.trimmed();
  // The subtitle functions answer none when there is nothing to show; the row holds an empty
  // string for that.
  r.variantText = variantCartSubtitle(line).value_or(QString());
  r.courseText = courseCartSubtitle(line).value_or(QString());
  r.weightText = weightCartSubtitle(line, I18n::instance().isArabic()).value_or(QString());
  r.totalText = formatAmountByCode(cartPanelRowAmount(line.price), code);
  if (line.priceOverride) r.catalogPriceText = formatAmountByCode(cartPanelRowAmount(line.catalogUnitPrice), code);
  r.quantity = line.quantity;
  r.isServerLine = line.isServerLine;
  // The flag gates the action alone: courseText above is filled whatever its value. A server line
  // gets no course action even with courses on.
  r.showCourseAction = courses && !line.isServerLine;
  return r;
}

}  // namespace

std::optional<QString> weightCartSubtitle(const SelectOrderProductModel& line, bool arabic)
{
  if (!line.weight) return std::nullopt;
  // A weight without a unit still gives a text; the label is then asked for with an empty unit.
  return line.weight->toFixed(3) + QStringLiteral(" ") + weightUnitLabel(line.weightUnit.value_or(QString()), arabic);
}

std::optional<QString> variantCartSubtitle(const SelectOrderProductModel& line)
{
  QStringList parts;
  // The order of this list is the order on screen. Unset and empty values are both skipped, so SKU
  // "A1", an empty size and colour "Red" give "A1 · Red" with no stray separator.
  for (const auto* v : {&line.variantSku, &line.variantSize, &line.variantColor, &line.sellUnitName})
    if (*v && !(*v)->isEmpty()) parts << **v;
  if (parts.isEmpty()) return std::nullopt;
  return parts.join(QStringLiteral(" · "));
}

std::optional<QString> courseCartSubtitle(const SelectOrderProductModel& line)
{
  // Only courses 1 to 9 have a label; 0 or 10 is treated like a line without a course.
  if (!line.course || *line.course < 1 || *line.course > 9) return std::nullopt;
  return translateNamed(QStringLiteral("courses.label"), {{QStringLiteral("n"), QString::number(*line.course)}});
}

std::vector<CartPanelRow> cartPanelRows(const OrderDetailsCubit& cart, const QString& currencyCode, bool courses)
{
  const auto& lines = cart.cart().products;
  const int n = int(lines.size());
  const auto& removed = cart.lastRemoved();
  std::vector<CartPanelRow> rows;
  // An emptied cart with a removed line still goes on, and gives a single undo row.
  if (n == 0 && !removed) return rows;
  // The remembered index can lie past the end of a cart that has shrunk since. With 3 lines and a
  // remembered 5 the undo row goes to 3, after the last line; unclamped, the loop would never meet
  // it and would read a line beyond the end.
  const std::optional<int> undoAt = removed ? std::optional<int>(std::clamp(removed->index, 0, n)) : std::nullopt;
  QSet<QString> used;
  const int total = n + (undoAt ? 1 : 0);
  rows.reserve(std::size_t(total));
  for (int i = 0; i < total; ++i) {
    if (undoAt && i == *undoAt) {
      CartPanelRow u;
      u.rowKey = QStringLiteral("undo");
      u.isUndo = true;
      // For the undo row this is its own place in the list, not the index of a line now in the
      // cart.
      u.index = i;
      u.hasGap = i > 0;
      u.name = removed->line.name;
      rows.push_back(u);
      continue;
    }
    const int k = undoAt && *undoAt < i ? i - 1 : i;
    const auto& line = lines[std::size_t(k)];
    QString key = line.lineKey();
    if (used.contains(key)) key += QStringLiteral("#") + QString::number(k);
    used.insert(key);
    rows.push_back(cartPanelLineRow(line, k, i > 0, key, currencyCode, courses));
  }
  return rows;
}

// The first function gives the row's identity, the map its QML roles. The index field goes out as
// "lineIndex", and the quantity is narrowed from 64 bits to int.
CartPanelRowsModel::CartPanelRowsModel(QObject* parent)
    : ListModel<CartPanelRow>(
          [](const CartPanelRow& r) { return r.rowKey; },
          {{"rowKey", [](const CartPanelRow& r) { return QVariant(r.rowKey); }},
           {"isUndo", [](const CartPanelRow& r) { return QVariant(r.isUndo); }},
           {"lineIndex", [](const CartPanelRow& r) { return QVariant(r.index); }},
           {"hasGap", [](const CartPanelRow& r) { return QVariant(r.hasGap); }},
           {"name", [](const CartPanelRow& r) { return QVariant(r.name); }},
           {"productId", [](const CartPanelRow& r) { return QVariant(r.productId); }},
           {"image", [](const CartPanelRow& r) { return QVariant(r.image); }},
           {"addonsText", [](const CartPanelRow& r) { return QVariant(r.addonsText); }},
           {"note", [](const CartPanelRow& r) { return QVariant(r.note); }},
           {"variantText", [](const CartPanelRow& r) { return QVariant(r.variantText); }},
           {"courseText", [](const CartPanelRow& r) { return QVariant(r.courseText); }},
           {"weightText", [](const CartPanelRow& r) { return QVariant(r.weightText); }},
           {"totalText", [](const CartPanelRow& r) { return QVariant(r.totalText); }},
           {"catalogPriceText", [](const CartPanelRow& r) { return QVariant(r.catalogPriceText); }},
           {"quantity", [](const CartPanelRow& r) { return QVariant(int(r.quantity)); }},
           {"isServerLine", [](const CartPanelRow& r) { return QVariant(r.isServerLine); }},
           {"showCourseAction", [](const CartPanelRow& r) { return QVariant(r.showCourseAction); }}},
          parent)
{
}

}  // namespace vel
