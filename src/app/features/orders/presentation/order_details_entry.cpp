/*
 * Keeps the order shown in the details dialog full and current, and prints a receipt from a list
 * row. A slim order is traded for its full copy through the list cubit when there is one,
 * otherwise through the ports. start() and receive() settle the shown order and then run
 * loadFullIfSlim(), whose coroutine checks on its return that the dialog still exists, is open and
 * waits for that same order.
 */
#include "features/orders/presentation/order_details_entry.h"

#include <QCoroTask>

#include "core/i18n/app_i18n.h"
#include "core/observability/report_caught.h"
#include "features/orders/domain/order_status_labels.h"
#include "features/orders/presentation/orders_list_cubit.h"

namespace vel {

QCoro::Task<Orders> completeOrder(QPointer<OrdersListCubit> list, std::shared_ptr<OrderDetailsPorts> ports, Orders order)
{
  if (!order.isSlim || !order.id) co_return order;
  if (list) co_return co_await list->fullOrder(order);
  std::optional<Orders> fetched;
  try {
    const QString id = *order.id;
    fetched = co_await ports->fetchOrder(id);
  } catch (...) {
    // A failed fetch counts as no copy, so the order given comes back still slim;
    // printOrderReceiptFromList tells the failure by that flag.
    fetched.reset();
  }
  co_return fetched ? *fetched : order;
}

QCoro::Task<void> printOrderReceiptFromList(QPointer<OrdersListCubit> list, std::shared_ptr<OrderDetailsPorts> ports,
                                            QPointer<QQuickItem> screen, Orders order)
{
  // Tells a caller that gave no screen from a screen closed during the wait: the first still
  // prints, the second stops.
  const bool given = !screen.isNull();
  Orders printable = order;
  if (order.isSlim) {
    printable = co_await completeOrder(list, ports, order);
    if (given && !screen) co_return;
    if (printable.isSlim) {
      ports->warn(screen, translateArabicOrEnglish(I18n::instance().isArabic(), QStringLiteral("orders.fullCopyFailed")));
      co_return;
    }
  }
  const std::optional<QString> method = paymentMethodLabelOrNull(I18n::instance().isArabic(), printable.payment);
  co_await ports->printFromList(screen, printable, method);
}

OrderDetailsDialogState::OrderDetailsDialogState(QPointer<OrdersListCubit> list,
                                                 std::shared_ptr<OrderDetailsPorts> ports,
                                                 std::shared_ptr<OrderStampBook> stamps, QObject* parent)
    : QObject(parent), list_(std::move(list)), ports_(std::move(ports)), stamps_(std::move(stamps))
{
}

void OrderDetailsDialogState::start(Orders order)
{
  shown_ = std::move(order);
  open_ = true;
  emit changed();
  loadFullIfSlim();
  readKitchenCopyButton(this);
}

QCoro::Task<void> OrderDetailsDialogState::readKitchenCopyButton(QPointer<OrderDetailsDialogState> self)
{
  bool show = false;
  try {
    const std::shared_ptr<OrderDetailsPorts> ports = self->ports_;
    show = co_await ports->loadKitchenCopyButton();
  } catch (...) {
    // A failed read is reported and leaves the button hidden; the dialog works on without it.
    reportCaught(u"the kitchen copy preference");
  }
  if (!show || !self || !self->open_) co_return;
  self->kitchenCopyButton_ = true;
  emit self->changed();
}

void OrderDetailsDialogState::receive(const Orders& order)
{
  if (order == shown_) return;
  const bool sameId = order.id && order.id == shown_.id;
  // Two checks can keep the shown copy: it is the newer by stamp, or it is full and the arriving
  // slim row is not newer. A slim row with the same stamp is dropped; one with a newer stamp
  // replaces the full copy, and loadFullIfSlim() then fetches the full one again.
  bool keep = false;
  if (sameId && order.updatedAt != shown_.updatedAt && shown_.updatedAt) {
    // The shown copy is the newer one.
    const std::optional<QString> newest =
        stamps_ ? stamps_->newest(shown_.updatedAt, order.updatedAt) : shown_.updatedAt;
    keep = newest == shown_.updatedAt;
  }
  if (!keep && sameId && order.isSlim && !shown_.isSlim) {
    const bool notNewer = !order.updatedAt || order.updatedAt == shown_.updatedAt ||
                          !stamps_ || stamps_->newest(shown_.updatedAt, order.updatedAt) == shown_.updatedAt;
    keep = notNewer;
  }
  if (!keep) {
    shown_ = order;
    olderCopy_ = false;
    emit changed();
  }
  loadFullIfSlim();
}

void OrderDetailsDialogState::loadFullIfSlim()
{
  if (!shown_.isSlim || !shown_.id || shown_.id->isEmpty()) return;
  if (fullCopyFailed_) {
    fullCopyFailed_ = false;
    emit changed();
  }
  runLoadFull(this, *shown_.id);
}

QCoro::Task<void> OrderDetailsDialogState::runLoadFull(QPointer<OrderDetailsDialogState> self, QString id)
{
  self->loadingFull_ = true;
  const QPointer<OrdersListCubit> list = self->list_;
  const std::shared_ptr<OrderDetailsPorts> ports = self->ports_;
  const bool withList = !list.isNull();
  std::optional<Orders> copy;
  if (withList) {
    copy = co_await list->ensureFull(id);
  } else {
    try {
      copy = co_await ports->fetchOrder(id);
    } catch (...) {
      copy.reset();
    }
  }
  if (!self) co_return;
  self->loadingFull_ = false;
  // The answer comes too late when the dialog closed, moved to another order or got a full copy
  // through receive() meanwhile; writing it could bring back older data.
  if (!self->open_ || self->shown_.id != id || !self->shown_.isSlim) co_return;
  if (!copy || copy->isSlim) {
    self->fullCopyFailed_ = true;
  } else {
    self->shown_ = *copy;
    // A copy fetched straight from the back end is never marked as older; that mark needs the
    // list's word.
    self->olderCopy_ = withList && list && list->isOfflineCopy(*copy);
  }
  emit self->changed();
}

}  // namespace vel
