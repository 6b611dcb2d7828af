// The order details dialog's payments: collecting an order's due through the
// checkout's split tender sheet, and the difference an item edit leaves on a
// paid order (collected when it went up, paid back from the drawer as a
// shift pay-out when it went down).
#include "core/currency/app_currency.h"
#include "core/i18n/app_i18n.h"
#include "core/observability/report_caught.h"
#include "core/widgets/dialogs/vo_dialog.h"
#include "core/widgets/notices/app_notice.h"
#include "features/orders/domain/order_status_labels.h"
#include "features/orders/presentation/details/order_details_dialog.h"
#include "features/orders/presentation/orders_list_cubit.h"

namespace vel {
namespace {

QString collectWords(const char* arabic, const char* english) {
  return I18n::instance().isArabic() ? QString::fromUtf8(arabic) : QString::fromUtf8(english);
}

QString collectMoney(const Decimal& amount, const QString& code) {
  const int decimals = AppCurrency::decimalsForCode(code);
  return amount.roundHalfAwayFromZero(decimals).toFixed(decimals) + QLatin1Char(' ') +
         currencyLabel(code, I18n::instance().isArabic());
}

// The amount to take is passed as an override of the order's total, so the same request serves a
// whole due or just an edit's difference.
SplitTenderRequest collectRequestOf(const Orders& order, const Decimal& due) {
  SplitTenderRequest request;
  request.orderId = order.id.value_or(QString());
  request.orderTotalOverride = due;
  request.orderNoHint = order.orderNo();
  request.targetHint = order.tableName;
  return request;
}

}  // namespace

// Gives nothing when no payment was completed, the copy just read when that one needs no payment,
// and otherwise that copy with the settle's result laid over it. `ports` is held by reference
// across every wait and must outlive the coroutine; the order and the stamp book are held by
// value.
QCoro::Task<std::optional<Orders>> completeOrderPayment(OrderDetailsDialogPorts& ports,
                                                        std::shared_ptr<OrderStampBook> stamps, Orders shownOrder,
                                                        QPointer<OrdersListCubit> list) {
  const QString id = shownOrder.id.value_or(QString());
  if (id.isEmpty()) co_return std::nullopt;
  const std::shared_ptr<VoDialogPresenter> dialogs = ports.dialogs();
  if (!dialogs) co_return std::nullopt;
  // The copy on screen may be old: another till may have taken the money,
  // all of it or a check of it. Nothing is charged from a copy not read
  // again; one read paid already is what the caller shows.
  std::optional<Orders> fresh;
  // A list that is gone leaves `fresh` empty and ends like a failed read, with the notice and no
  // charge.
  if (list) fresh = co_await list->readAfresh(id);
  if (!fresh) {
    ports.notice(translate(QStringLiteral("orderDetails.collectReadFailed")), int(NoticeKind::error));
    co_return std::nullopt;
  }
  Orders order = std::move(*fresh);
  if (!orderNeedsPayment(order.paymentStatus)) co_return order;
  // Taken from the copy just read, not from the one on screen, so the question and the tender
  // request carry the same current amount.
  const Decimal due = order.remainingDue();
  ConfirmRequest ask;
  ask.title = translate(QStringLiteral("Complete payment"));
  ask.message = collectMoney(due, ports.currencyCode());
  ask.icon = QStringLiteral("payments");
  ask.tone = VoTone::neutral;
  ask.confirmLabel = translate(QStringLiteral("Pay now"));
  ask.cancelLabel = translate(QStringLiteral("Pay later (deferred)"));
  ask.confirmKey = QStringLiteral("order.payNow");
  if (!co_await dialogs->confirm(std::move(ask))) co_return std::nullopt;
  SplitTenderRequest request = collectRequestOf(order, due);
  // What was paid on the order before goes into its settle beside the rest.
  request.paidTenderIds = order.liveTenderIds();
  const OrderCollectOutcome paid = co_await ports.collectPayment(std::move(request));
  if (!paid.settled) co_return std::nullopt;
  // A settle that recorded nothing is read as the order closed and paid.
  const SettleOutcome outcome = paid.outcome.value_or(SettleOutcome{});
  Orders::Changes changes;
  changes.status = outcome.status;
  changes.paymentStatus = outcome.paymentStatus;
  changes.awaitingPayment = false;
  changes.updatedAt = order.updatedAt;
  // With a stamp book, the order's stamp and the settle's are weighed against each other and then
  // against what the book holds for this id. Without one, the settle's stamp wins, and the order's
  // own stays if the settle gave none.
  if (stamps) changes.updatedAt = stamps->freshest(id, stamps->newest(order.updatedAt, outcome.updatedAt));
  else if (outcome.updatedAt) changes.updatedAt = outcome.updatedAt;
  co_return order.copyWith(changes);
}

// Zero means there is nothing to settle, which is also the answer when no payment had been made
// before the edit. For a paid order, 100 to 120 gives 20 and 100 to 85 gives -15. Rounding comes
// last, so with two decimals a difference of 0.004 raises no question. A missing total counts as
// zero.
Decimal editPaymentDelta(const Orders& before, const Orders& after, int decimals) {
  const QString paid = before.paymentStatus.value_or(QString());
  if (paid != u"paid" && paid != u"partially_paid" && paid != u"partially_refunded") return Decimal();
  const Decimal delta = after.totalPrice.value_or(Decimal()) - before.totalPrice.value_or(Decimal());
  return delta.roundHalfAwayFromZero(decimals);
}

QCoro::Task<void> OrderDetailsDialog::collect() {
  if (acting_) co_return;
  // Set before the first wait, so a second press during the payment returns at once. The catch
  // below keeps an exception from skipping the reset.
  acting_ = true;
  QPointer<OrderDetailsDialog> self(this);
  std::optional<Orders> updated;
  try {
    updated = co_await completeOrderPayment(parts_.ports, parts_.stamps, shown(), QPointer<OrdersListCubit>(&parts_.list));
  } catch (...) {
    reportCaught(u"collecting an order's payment");
  }
  // The dialog may have been destroyed during the wait, so no member is touched before this test.
  if (!self) co_return;
  acting_ = false;
  if (!updated || !open_) co_return;
  // Copied before adopt() takes the updated order, so the list's patch keeps the approval time of
  // the copy shown until now.
  const Orders was = shown();
  adopt(*updated);
  OrderLocalPatch patch;
  patch.paymentStatus = updated->paymentStatus.value_or(QStringLiteral("paid"));
  patch.approvedAt = was.approvedAt;
  patch.updatedAt = updated->updatedAt;
  parts_.list.patchOrderLocally(orderId(), updated->status.value_or(QStringLiteral("completed")), patch);
}

// Settles an edit in one of two directions: a positive difference goes through the checkout and
// returns, a negative one falls through to the drawer pay-out. Both orders are taken by value
// because they are read after the waits.
QCoro::Task<void> OrderDetailsDialog::settleEditDelta(Orders before, Orders after) {
  QPointer<OrderDetailsDialog> self(this);
  const QString code = parts_.ports.currencyCode();
  const Decimal delta = editPaymentDelta(before, after, AppCurrency::decimalsForCode(code));
  const QString id = after.id.value_or(QString());
  if (delta.isZero() || id.isEmpty()) co_return;
  const std::shared_ptr<VoDialogPresenter> dialogs = parts_.ports.dialogs();
  if (!dialogs) co_return;
  // The sign is dropped for display; the wording of each question says which way the money goes.
  const QString amount = collectMoney(delta.abs(), code);
  ConfirmRequest ask;
  ask.icon = QStringLiteral("payments");
  ask.tone = VoTone::warning;
  ask.cancelLabel = collectWords("بعدين", "Later");
  // Zero has returned already, so not negative means the total went up.
  if (!delta.isNegative()) {
    ask.title = collectWords("الطلب زاد ", "Order went up by ") + amount;
    ask.message = collectWords("الطلب كان مدفوع. حصّل الفرق من العميل دلوقتي.",
                               "This order was paid. Collect the difference now.");
    ask.confirmLabel = collectWords("حصّل ", "Collect ") + amount;
    ask.confirmKey = QStringLiteral("order.collectDelta");
    const bool confirmed = co_await dialogs->confirm(std::move(ask));
    // `self` is tested first, as the short circuit keeps open_ from being read on a destroyed
    // dialog. The same order is kept after every wait below.
    if (!self || !confirmed || !open_) co_return;
    // Asks for the difference alone: an order that went from 100 to 120 collects 20.
    const OrderCollectOutcome paid = co_await parts_.ports.collectPayment(collectRequestOf(after, delta));
    if (!self || !paid.settled || !open_) co_return;
    OrderLocalPatch patch;
    // Without a recorded outcome the row is marked paid, keeps the edited order's status and gets
    // no new stamp.
    patch.paymentStatus = paid.outcome ? paid.outcome->paymentStatus : QStringLiteral("paid");
    if (paid.outcome) patch.updatedAt = paid.outcome->updatedAt;
    const QString status =
        paid.outcome ? paid.outcome->status : after.status.value_or(QStringLiteral("completed"));
    parts_.list.patchOrderLocally(id, status, patch);
    co_return;
  }
  // Read before asking because it decides the question: with no shift open the dialog only
  // explains that one is needed, and its OK records nothing.
  const std::optional<QString> shift = parts_.ports.activeShiftId();
  ask.title = collectWords("رجّع للعميل ", "Give back ") + amount;
  if (shift) {
    ask.message = collectWords("الطلب نقص بعد التعديل والعميل دافع أكتر. سجّل المبلغ اللي خرج من الدرج.",
                               "The order went down and the customer overpaid. Record the cash leaving the drawer.");
    ask.confirmLabel = collectWords("سجّل الصرف", "Record pay-out");
  } else {
    ask.message = collectWords("الطلب نقص بعد التعديل. افتح وردية عشان تسجّل الفلوس اللي خرجت من الدرج.",
                               "The order went down after the edit. Open a shift to record the cash leaving the drawer.");
    ask.confirmLabel = collectWords("تمام", "OK");
  }
  ask.confirmKey = QStringLiteral("order.giveBackDelta");
  const bool confirmed = co_await dialogs->confirm(std::move(ask));
  if (!self || !confirmed || !open_ || !shift) co_return;
  // The shift may have closed while the question was up.
  const std::optional<QString> still = parts_.ports.activeShiftId();
  // The pay-out goes to the shift open now, which need not be the one seen before the question.
  if (!still) co_return;
  // The display number is preferred, and the plain number steps in when that is missing or empty.
  QString number = after.orderNumberDisplay.value_or(QString());
  if (number.isEmpty() && after.orderNumber) number = QString::number(*after.orderNumber);
  // Arabic has all its words before the number, while English wraps around it: "Order #57 edit
  // difference".
  const QString reason = collectWords("فرق تعديل طلب #", "Order #") + number +
                         (I18n::instance().isArabic() ? QString() : QStringLiteral(" edit difference"));
  // Recorded as a positive amount, so a difference of -15 leaves the drawer as 15.
  co_await parts_.ports.recordPayOut(*still, delta.abs(), reason);
}

}  // namespace vel
