/*
 * Turns a table order's state and the live cart's counts into the texts a banner shows. Each
 * setter ignores an unchanged value; a new value, a state change in the holder or a language
 * change leads to refresh(), which rebuilds the whole view and then calls the change notifier.
 * viewOf() works only from its arguments and the current translations, so the caller supplies both
 * the language for names and the time.
 */
#include "features/tables/presentation/table_order_info_model.h"

#include "core/i18n/app_i18n.h"
#include "core/time/clock.h"
#include "features/orders/domain/order_status_labels.h"
#include "features/tables/presentation/table_status_labels.h"

namespace vel {

namespace {

// The order's item count: an item without a quantity counts as one.
int bannerOrderItems(const std::optional<Orders>& order)
{
  if (!order || !order->items) return 0;
  qint64 n = 0;
  for (const auto& item : *order->items) n += item.quantity.value_or(1);
  return int(n);
}

}  // namespace

TableOrderInfoModel::TableOrderInfoModel(QObject* parent) : QObject(parent), props_(this)
{
  // The view stores finished, translated texts, so a language change has to rebuild them even when
  // no input has moved.
  connect(&I18n::instance(), &I18n::localeChanged, this, &TableOrderInfoModel::refresh);
}

void TableOrderInfoModel::setTableOrder(TableOrderCubit* holder)
{
  if (tableOrder_ == holder) return;
  // Without this, the previous holder would go on triggering refreshes after being replaced. On
  // the first call the handle is still empty and nothing is disconnected.
  disconnect(holderConn_);
  tableOrder_ = holder;
  if (holder) holderConn_ = connect(holder, &CubitBase::stateChanged, this, &TableOrderInfoModel::refresh);
  refresh();
}

void TableOrderInfoModel::setCartItemCount(int count)
{
  if (cartItemCount_ == count) return;
  cartItemCount_ = count;
  refresh();
}

void TableOrderInfoModel::setCartGuests(const QString& guests)
{
  if (cartGuests_ == guests) return;
  cartGuests_ = guests;
  refresh();
}

void TableOrderInfoModel::refresh()
{
  // The pointer reads null once the holder is destroyed, so a rebuild after that gives the empty,
  // hidden view.
  view_ = tableOrder_ ? viewOf(tableOrder_->state(), cartItemCount_, cartGuests_, isArabicUi(), Clock::now()) : View{};
  props_.notify();
}

QString TableOrderInfoModel::relativeTime(const QDateTime& since, const QDateTime& now)
{
  // Whole minutes, cut toward zero: 59,999 ms gives 0. A `since` later than `now` gives zero or
  // less and also reads as just now.
  const qint64 minutes = since.msecsTo(now) / 60'000;
  if (minutes < 1) return translate(QStringLiteral("Just now"));
  if (minutes < 60) return QString::number(minutes) + u' ' + translate(QStringLiteral("min ago"));
  const qint64 hours = minutes / 60;
  // 75 minutes gives 75 / 60 = 1 hour and 75 - 60 = 15 minutes. Hours are not folded into days, so
  // 1,500 minutes reads as 25 hours.
  return QString::number(hours) + translate(QStringLiteral("h")) + u' ' + QString::number(minutes - 60 * hours) +
         translate(QStringLiteral("m"));
}

TableOrderInfoModel::View TableOrderInfoModel::viewOf(const TableOrderState& state, int cartItemCount,
                                                      const QString& cartGuests, bool arabic, const QDateTime& now)
{
  View v;
  if (!state.selectedTable || !state.isTableOrder) return v;
  const SelectedTableModel& table = *state.selectedTable;
  v.shown = true;
  v.tableName = table.tableDisplayName(arabic);
  v.zoneName = table.zoneDisplayName(arabic);
  // An empty or "0" guest count means none was entered, so the table's seats stand in.
  v.people = !cartGuests.isEmpty() && cartGuests != u"0" ? cartGuests : table.seats;
  // The cart's lines win whenever they add up to at least one.
  v.itemCount = cartItemCount >= 1 ? cartItemCount : bannerOrderItems(state.activeOrder);
  v.tableStatusText = translateTableStatus(table.status);
  v.tableStatusVariant = appBadgeVariantName(tableStatusBadgeVariant(table.status));
  // An order without an id gets no number, here or in the subtitle, though its status and item
  // count may still show.
  const bool hasOrder = state.activeOrder && state.activeOrder->id && !state.activeOrder->id->isEmpty();
  if (hasOrder) v.orderNumber = u'#' + state.activeOrder->orderNo();
  if (state.activeOrder && state.activeOrder->status) {
    v.orderStatusText = translateOrderStatus(state.activeOrder->status);
    v.orderStatusVariant = appBadgeVariantName(cartOrderStatusBadgeVariant(*state.activeOrder->status));
  }
  if (state.lastRefreshedAt) v.lastUpdateText = relativeTime(*state.lastRefreshedAt, now);

  v.title = v.zoneName.isEmpty() ? v.tableName : v.zoneName + QStringLiteral(" / ") + v.tableName;
  QStringList parts{v.tableStatusText};
  if (hasOrder) parts << translate(QStringLiteral("Order Number")) + QStringLiteral(" #") + state.activeOrder->orderNo();
  if (v.itemCount > 0) parts << QString::number(v.itemCount) + u' ' + translate(QStringLiteral("items"));
  // This time comes from the table itself, while lastUpdateText is measured from the holder's last
  // refresh, so the two can differ.
  const QString elapsed = table.formattedElapsedTime(now);
  if (!elapsed.isEmpty()) parts << translate(QStringLiteral("Updated")) + u' ' + elapsed;
  v.subtitle = parts.join(QStringLiteral(" · "));
  return v;
}

}  // namespace vel
