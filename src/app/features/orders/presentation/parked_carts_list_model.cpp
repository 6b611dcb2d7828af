#include "features/orders/presentation/parked_carts_list_model.h"

#include "core/i18n/app_i18n.h"
#include "core/time/clock.h"
#include "features/orders/domain/order_status_labels.h"

namespace vel {

int ParkedCartsListModel::rowCount(const QModelIndex& parent) const
{
  return parent.isValid() ? 0 : int(carts_.size());
}

QString ParkedCartsListModel::modeLabel(int mode)
{
  if (mode == 0) return translate(QStringLiteral("Dine In"));
  if (mode == 2) return translate(QStringLiteral("sell.delivery"));
  return translate(QStringLiteral("Take Away"));
}

QString ParkedCartsListModel::title(const ParkedCart& cart) const
{
  QStringList parts;
  if (cart.label) parts << *cart.label;
  parts << modeLabel(cart.mode) << translate(QStringLiteral("hold.items"), {QString::number(cart.itemCount())});
  return parts.join(QStringLiteral(" · "));
}

QVariant ParkedCartsListModel::data(const QModelIndex& index, int role) const
{
  if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid)) return {};
  const ParkedCart& c = carts_[std::size_t(index.row())];
  switch (role) {
    case CartIdRole: return c.id;
    case RowKeyRole: return QStringLiteral("parked-") + c.id;
    case RecallKeyRole: return QStringLiteral("parked-recall-") + c.id;
    case Qt::DisplayRole:
    case TitleRole: return title(c);
    case PreviewRole: return c.preview();
    case AgeRole:
      return orderAgeLabel(c.createdAt.toString(Qt::ISODateWithMs), I18n::instance().isArabic(),
                           now_ ? now_ : std::optional<QDateTime>(Clock::now()));
    default: return {};
  }
}

QHash<int, QByteArray> ParkedCartsListModel::roleNames() const
{
  return {{CartIdRole, "cartId"},   {RowKeyRole, "rowKey"}, {RecallKeyRole, "recallKey"},
          {TitleRole, "title"},     {PreviewRole, "preview"}, {AgeRole, "age"}};
}

void ParkedCartsListModel::setCarts(std::vector<ParkedCart> carts)
{
  const bool countMoved = carts.size() != carts_.size();
  beginResetModel();
  carts_ = std::move(carts);
  endResetModel();
  if (countMoved) emit countChanged();
}

}  // namespace vel
