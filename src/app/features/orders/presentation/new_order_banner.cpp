/*
 * Turns the front order of the alert queue into banner texts and runs the cashier's actions on it.
 * The getters read the alert controller afresh on each call, and a change there or in the lock
 * tells the view to read again. accept, details and openQueue share begin and end: begin claims
 * busy_ and holds the alarm, end gives both back. The banner can be destroyed while one of them
 * waits, so each checks a QPointer before using members again. A slim front order also starts a
 * fetch whose result returns through the controller.
 */
#include "features/orders/presentation/new_order_banner.h"

#include <QCoroSignal>

#include "core/async/async_notifier.h"
#include "core/currency/app_currency.h"
#include "core/i18n/app_i18n.h"
#include "core/observability/report_caught.h"
#include "core/session/device_lock.h"
#include "core/time/clock.h"
#include "features/orders/domain/order_status_labels.h"
#include "features/orders/presentation/accept/accept_order_sheet.h"
#include "features/orders/presentation/accept/accept_order_sheet_host.h"
#include "features/orders/presentation/details/order_details_dialog.h"
#include "features/orders/presentation/new_order_alert_controller.h"
#include "features/orders/presentation/orders_list_cubit.h"

namespace vel {
namespace {

// In Arabic the line's own label wins, then the product's Arabic name, then its plain name;
// otherwise the English name comes before the plain one. Blank text counts as missing, and an
// empty result leaves the item out of the line.
QString bannerItemLabel(const orders::Items& item, bool arabic) {
  if (arabic) {
    const QString ar = item.lineLabelAr.value_or(QString()).trimmed();
    if (!ar.isEmpty()) return ar;
  }
  if (!item.product) return QString();
  const auto& p = *item.product;
  QString name = (arabic ? p.nameAr : p.nameEn).value_or(QString()).trimmed();
  if (name.isEmpty()) name = p.name.value_or(QString()).trimmed();
  return name;
}

}  // namespace

QString newOrderItemsLine(const Orders& order, bool arabic) {
  if (!order.items || order.items->empty()) return QString();
  const auto& items = *order.items;
  QStringList parts;
  // The limit is on positions, not on labels found: with five items and the second unnamed, two
  // are listed and the rest counts 5 - 3 = 2.
  for (size_t i = 0; i < items.size() && i < 3; ++i) {
    const QString label = bannerItemLabel(items[i], arabic);
    if (label.isEmpty()) continue;
    parts << QString::number(items[i].quantity.value_or(1)) + QStringLiteral("× ") + label;
  }
  if (parts.isEmpty()) return QString();
  QString line = parts.join(QStringLiteral(" · "));
  if (items.size() > 3)
    line += QLatin1Char(' ') + translate(QStringLiteral("newOrderAlert.moreItems"), {QString::number(items.size() - 3)});
  return line;
}

NewOrderBanner::NewOrderBanner(NewOrderBannerParts parts, QObject* parent)
    : QObject(parent), parts_(parts) {
  connect(&parts_.alerts, &NewOrderAlertController::changed, this, &NewOrderBanner::changed);
  connect(&parts_.alerts, &NewOrderAlertController::changed, this, &NewOrderBanner::completeCurrent);
  connect(&parts_.lock, &DeviceLock::lockedChanged, this, &NewOrderBanner::changed);
}

void NewOrderBanner::completeCurrent() {
  const auto order = current();
  // completing_ keeps its id after the fetch ends, even a failed one. Without it, each changed
  // signal would ask again for as long as the row stays slim.
  if (!order || !order->isSlim || !order->id || order->id->isEmpty() || *order->id == completing_) return;
  completing_ = *order->id;
  // The task is not awaited; fetchFull works on its own copies of the pointer and the id, so it
  // can outlast this call and the banner.
  fetchFull(QPointer<NewOrderBanner>(this), *order->id);
}

QCoro::Task<void> NewOrderBanner::fetchFull(QPointer<NewOrderBanner> self, QString id) {
  QPointer<OrdersListCubit> list(&self->parts_.list);
  std::optional<Orders> copy;
  try {
    copy = co_await list->ensureFull(id);
  } catch (...) {
    reportCaught(u"the full copy of a new order");
  }
  // Failed: the slim row stays, its banner without items.
  if (!self || !copy) co_return;
  self->parts_.alerts.complete(*copy);
}

QCoro::Task<Orders> NewOrderBanner::full(Orders order) {
  // Without an id there is nothing to look up, so the order goes on as it is.
  if (!order.isSlim || !order.id) co_return order;
  QPointer<OrdersListCubit> list(&parts_.list);
  co_return co_await list->fullOrder(std::move(order));
}

std::optional<Orders> NewOrderBanner::current() const { return parts_.alerts.current(); }
bool NewOrderBanner::visible() const { return parts_.alerts.visible(); }
QString NewOrderBanner::orderId() const { return parts_.alerts.currentId(); }

QString NewOrderBanner::title() const {
  const auto o = current();
  return o ? translate(QStringLiteral("newOrderAlert.title"), {o->orderNo()}) : QString();
}

QString NewOrderBanner::typeLabel() const {
  const auto o = current();
  return o ? translateOrderType(o->orderType) : QString();
}

QString NewOrderBanner::typeIcon() const {
  const auto o = current();
  return o ? orderTypeIcon(o->orderType) : QString();
}

QString NewOrderBanner::age() const {
  const auto o = current();
  return o ? orderAgeLabel(o->createdAt.value_or(QString()), I18n::instance().isArabic(), Clock::now()) : QString();
}

QString NewOrderBanner::amount() const {
  const auto o = current();
  if (!o) return QString();
  const int decimals = parts_.ports.currencyDecimals();
  // A missing total shows as zero. With two decimals 12.345 becomes 12.35, and toFixed keeps
  // trailing zeros.
  const Decimal total = o->totalPrice.value_or(Decimal(0)).roundHalfAwayFromZero(decimals);
  return total.toFixed(decimals) + QLatin1Char(' ') + currencyLabel(parts_.ports.currencyCode(), I18n::instance().isArabic());
}

QString NewOrderBanner::itemsLine() const {
  const auto o = current();
  return o ? newOrderItemsLine(*o, I18n::instance().isArabic()) : QString();
}

// An empty queue would give -1, hence the floor at 0.
int NewOrderBanner::others() const { return std::max(0, parts_.alerts.queueLength() - 1); }
bool NewOrderBanner::locked() const { return parts_.lock.locked(); }

QString NewOrderBanner::spoken() const {
  QStringList parts{title(), typeLabel(), amount()};
  if (const QString items = itemsLine(); !items.isEmpty()) parts << items;
  return parts.join(QStringLiteral("، "));
}

bool NewOrderBanner::begin() {
  if (busy_) return false;
  // Set before hold(), whose changed signal reaches the view at once: the view must already read
  // busy, and a second action started from there is refused.
  busy_ = true;
  parts_.alerts.hold();
  emit changed();
  return true;
}

void NewOrderBanner::end() {
  // busy_ is still set while release() emits changed, so a listener can't start an action in the
  // middle; the second signal then reports the banner as free.
  parts_.alerts.release();
  busy_ = false;
  emit changed();
}

QCoro::Task<void> NewOrderBanner::accept() {
  // A copy: the decision applies to this order even if another one reaches the front while the
  // sheet is open.
  const auto order = current();
  // begin() stands last because once it succeeds the alarm is held and end() has to follow.
  if (!order || locked() || !begin()) co_return;
  QPointer<NewOrderBanner> self(this);
  QPointer<NewOrderAlertController> alerts(&parts_.alerts);
  bool decided = false;
  try {
    const Orders shown = co_await full(*order);
    if (!self) co_return;
    AcceptOrderSheetHost& sheet = self->parts_.acceptSheet;
    decided = co_await sheet.show(shown);
  } catch (...) {
    reportCaught(u"the accept sheet of a new order");
  }
  // Resolved before end(), whose release() would otherwise ring again for the order just decided.
  // After an exception `decided` is false, so the order stays queued.
  if (decided && alerts) alerts->resolve(order->id.value_or(QString()));
  if (self) self->end();
}

QCoro::Task<void> NewOrderBanner::details() {
  const auto order = current();
  if (!order || locked() || !begin()) co_return;
  QPointer<NewOrderBanner> self(this);
  // The dialog loads the full copy of a slim row itself; the alarm stays
  // quiet while it is open.
  OrderDetailsDialog* dialog = parts_.details.show(*order);
  details_ = order;
  emit detailsChanged();
  auto closed = std::make_unique<AsyncNotifier>();
  AsyncNotifier* notifier = closed.get();
  connect(dialog, &OrderDetailsDialog::closed, notifier, &AsyncNotifier::fired);
  // A dialog deleted without closing must also wake the wait below, or the banner would stay busy
  // and the alarm held.
  connect(dialog, &QObject::destroyed, notifier, &AsyncNotifier::fired);
  co_await qCoro(notifier, &AsyncNotifier::fired);
  if (!self) co_return;
  self->details_.reset();
  emit self->detailsChanged();
  self->end();
}

QCoro::Task<void> NewOrderBanner::openQueue() {
  if (locked() || !begin()) co_return;
  QPointer<NewOrderBanner> self(this);
  QPointer<OrdersListCubit> list(&parts_.list);
  try {
    parts_.ports.openOrdersPane();
    co_await list->ensurePendingApprovalFilter();
    // The list may be gone after the first wait. An exception in any of these steps still reaches
    // end() below.
    if (list) co_await list->refresh();
  } catch (...) {
    reportCaught(u"opening the waiting orders");
  }
  if (self) self->end();
}

void NewOrderBanner::later() {
  // A running action already holds the alarm quiet. The lock is not checked, so snoozing works on
  // a locked till.
  if (busy_) return;
  parts_.alerts.snooze();
}

void NewOrderBanner::acceptFromView() {
  // The pointer is a parameter, not a capture: parameters are copied into the coroutine, while
  // captures would vanish with the lambda when this function returns.
  auto task = [](QPointer<NewOrderBanner> self) -> QCoro::Task<void> {
    if (self) co_await self->accept();
  };
  task(QPointer<NewOrderBanner>(this));
}

void NewOrderBanner::detailsFromView() {
  auto task = [](QPointer<NewOrderBanner> self) -> QCoro::Task<void> {
    if (self) co_await self->details();
  };
  task(QPointer<NewOrderBanner>(this));
}

void NewOrderBanner::openQueueFromView() {
  auto task = [](QPointer<NewOrderBanner> self) -> QCoro::Task<void> {
    if (self) co_await self->openQueue();
  };
  task(QPointer<NewOrderBanner>(this));
}

}  // namespace vel
