/*
 * Turns parked carts into display rows keyed by cart id and keeps the carts beside them. setCarts
 * fixes title and preview at load time, while the age is worked out whenever its role is read.
 */
#include "features/orders/presentation/parked_carts_list_model.h"

#include "core/i18n/app_i18n.h"
#include "core/time/clock.h"
#include "features/orders/domain/order_status_labels.h"

namespace vel {

// The roles must stay in the order of the Role enum, whose numbers count up from the first.
ParkedCartsListModel::ParkedCartsListModel(QObject* parent)
    : ListModel<ParkedCartRow>(
          [](const ParkedCartRow& r) { return r.id; },
          {{"cartId", [](const ParkedCartRow& r) { return QVariant(r.id); }},
           {"rowKey", [](const ParkedCartRow& r) { return QVariant(QStringLiteral("parked-") + r.id); }},
           {"recallKey", [](const ParkedCartRow& r) { return QVariant(QStringLiteral("parked-recall-") + r.id); }},
           {"title", [](const ParkedCartRow& r) { return QVariant(r.title); }},
           {"preview", [](const ParkedCartRow& r) { return QVariant(r.preview); }},
           {"age", [this](const ParkedCartRow& r) { return QVariant(ageOf(r)); }}},
          parent)
{
}

// Any mode other than 0 and 2 reads as take away.
QString ParkedCartsListModel::modeLabel(int mode)
{
  if (mode == 0) return translate(QStringLiteral("Dine In"));
  if (mode == 2) return translate(QStringLiteral("sell.delivery"));
  return translate(QStringLiteral("Take Away"));
}

// Without a label the title starts at the mode.
QString ParkedCartsListModel::title(const ParkedCart& cart)
{
  QStringList parts;
  if (cart.label) parts << *cart.label;
  parts << modeLabel(cart.mode) << translate(QStringLiteral("hold.items"), {QString::number(cart.itemCount())});
  return parts.join(QStringLiteral(" · "));
}

QString ParkedCartsListModel::ageOf(const ParkedCartRow& row) const
{
  // With no time set, the clock is read afresh on each call.
  return orderAgeLabel(row.createdAt.toString(Qt::ISODateWithMs), I18n::instance().isArabic(),
                       now_ ? now_ : std::optional<QDateTime>(Clock::now()));
}

void ParkedCartsListModel::setCarts(std::vector<ParkedCart> carts)
{
  std::vector<ParkedCartRow> rows;
  rows.reserve(carts.size());
  for (const ParkedCart& c : carts) rows.push_back({c.id, title(c), c.preview(), c.createdAt});
  // Moved only after the rows are built from it, and before replace, so whoever reacts to the
  // change reads the new carts.
  carts_ = std::move(carts);
  replace(std::move(rows));
}

}  // namespace vel
