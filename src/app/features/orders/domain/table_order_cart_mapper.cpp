/*
 * Turns the items of a server order into cart lines and, when a KitchenSend is given, hands it
 * each line's kitchen state. Every value has a chain of fallbacks, from the item through its
 * product to a fixed default, so a sparse item still gives a line as long as a product id is
 * found. An absent order or absent items give an empty list.
 */
#include "features/orders/domain/table_order_cart_mapper.h"

#include "core/catalog/product_model.h"

#include "core/kitchen_send/kitchen_send.h"

namespace vel {

namespace {
QString mapperTrimmed(const std::optional<QString>& v) { return v ? v->trimmed() : QString(); }

bool mapperHasArabicLetter(const QString& s)
{
  for (const QChar c : s)
    if (c.unicode() >= 0x0600 && c.unicode() <= 0x06FF) return true;
  return false;
}

// Shortest text, whole values with ".0" (as the cart writes line totals).
QString mapperPriceText(const Decimal& d)
{
  QString t = d.toString();
  if (!t.contains(u'.')) t += QStringLiteral(".0");
  return t;
}
}  // namespace

QString TableOrderCartMapper::displayName(const orders::Items& item)
{
  const std::optional<Products>& p = item.product;
  const QString ar = p ? mapperTrimmed(p->nameAr) : QString();
  // An nameAr without Arabic script, such as "Cola", doesn't win here; it is used only after the
  // English and plain names turn out empty.
  if (mapperHasArabicLetter(ar)) return ar;
  const QString en = p ? mapperTrimmed(p->nameEn) : QString();
  if (!en.isEmpty()) return en;
  const QString plain = p ? mapperTrimmed(p->name) : QString();
  if (!plain.isEmpty()) return plain;
  if (!ar.isEmpty()) return ar;
  return QStringLiteral("—");
}

std::vector<SelectOrderProductModel> TableOrderCartMapper::fromOrderItems(const std::optional<Orders>& order,
                                                                         KitchenSend* kitchen)
{
  std::vector<SelectOrderProductModel> lines;
  if (!order || !order->items) return lines;
  for (const orders::Items& item : *order->items) {
    if (item.itemStatus == u"canceled" || item.itemStatus == u"rejected") continue;
    SelectOrderProductModel l;
    const std::optional<Products>& p = item.product;
    if (item.price)
      l.initialPrice = item.price->toString();
    else if (p && p->price)
      l.initialPrice = *p->price;
    else
      l.initialPrice = QStringLiteral("0");
    l.quantity = item.quantity.value_or(1);
    // The server's own totals go before the computed one, so its figure is shown even where unit
    // price times quantity would differ.
    if (item.totalPrice) {
      l.price = mapperPriceText(*item.totalPrice);
    } else if (item.subTotal) {
      l.price = mapperPriceText(*item.subTotal);
    } else {
      const auto unit = Decimal::parse(l.initialPrice);
      // Unit price "12.5", quantity 2 and weight 0.4 give 12.5 × 2 × 0.4, shown as "10.0". Without
      // a weight the total is "25.0".
      Decimal total = (unit ? *unit : Decimal()) * Decimal(l.quantity);
      if (item.weight) total *= *item.weight;
      l.price = mapperPriceText(total);
    }
    if (p && p->id && !p->id->isEmpty())
      l.productId = *p->id;
    else
      l.productId = item.productId.value_or(QString());
    l.name = displayName(item);
    l.note = item.note.value_or(QString());
    l.image = p ? p->photo.value_or(QString()) : QString();
    l.weight = item.weight;
    if (p && p->weighing.get().priceUnit) l.weightUnit = p->weighing.get().priceUnit;
    l.isServerLine = true;
    if (item.numericId) l.serverItemId = QString::number(*item.numericId);
    if (l.productId.isEmpty()) continue;
    // Comes after the product id check, so a skipped item is not remembered, and before the move,
    // which would leave l without its content.
    if (kitchen) kitchen->rememberServerLine(l.identity(), item.kitchenSentAt, item.kitchenState, l.serverItemId);
    lines.push_back(std::move(l));
  }
  return lines;
}

}  // namespace vel
