/*
 * Prints one paper kitchen copy of an order as a coroutine: it completes a slim row, builds the
 * ticket, prints it and reports the outcome. The shared KitchenCopyRuns marks the order as
 * printing between begin() and end(), which keeps a second copy from starting. Notices go out only
 * while the asking object lives, but clearing the mark and recording the print do not depend on
 * it.
 */
#include "features/orders/presentation/screen/order_card_kitchen_print.h"

#include "core/i18n/app_i18n.h"
#include "core/observability/report_caught.h"
#include "core/time/clock.h"
#include "core/widgets/notices/app_notice.h"
#include "features/orders/presentation/order_details_entry.h"
#include "features/orders/presentation/orders_list_cubit.h"

namespace vel {

QCoro::Task<void> printKitchenTicketForOrder(KitchenTicketParts parts, Orders order,
                                             QPointer<QObject> askedBy)
{
  const auto stillShown = [&askedBy] { return !askedBy.isNull(); };
  if (order.isSlim) {
    const QPointer<OrdersListCubit> list = parts.list;
    const std::shared_ptr<OrderDetailsPorts> entry = parts.entry;
    Orders slim = std::move(order);
    order = co_await completeOrder(list, entry, std::move(slim));
    // Nothing has been marked as running yet, so leaving here needs no clean-up.
    if (!stillShown()) co_return;
    // An order that is still slim after completeOrder() counts as a failed load.
    if (order.isSlim) {
      parts.ports.notice(translate(QStringLiteral("ordersScreen.kitchen.loadFailed")), int(NoticeKind::warning));
      co_return;
    }
  }
  const QString key = KitchenCopyRuns::keyOf(order);
  // Already printing (another tap, or the details dialog): nothing more.
  if (parts.runs.running(key)) co_return;
  KitchenCopyTicket ticket = kitchenCopyTicketOf(order, I18n::instance().isArabic(), Clock::nowMs());
  if (ticket.lines.empty()) {
    parts.ports.notice(translate(QStringLiteral("ordersScreen.kitchen.nothing")), int(NoticeKind::info));
    co_return;
  }
  // There is no suspension between the running() check and this mark, so a tap that waited on its
  // own load still sees a run begun meanwhile.
  parts.runs.begin(key);
  parts.ports.notice(translate(QStringLiteral("ordersScreen.kitchen.printing")), int(NoticeKind::info));
  // Starts as failed so that an exception, reported below, falls through to end() and the error
  // notice. Without reaching end(), the order would stay marked as printing.
  KitchenCopyOutcome outcome = KitchenCopyOutcome::failed;
  try {
    outcome = co_await parts.ports.printKitchenCopy(std::move(ticket));
  } catch (...) {
    reportCaught(u"a kitchen copy from the orders grid");
  }
  parts.runs.end(key);
  const QString id = order.id.value_or(QString());
  // Done even when the asking screen has gone. A queued ticket is not on paper yet, so it is not
  // marked.
  if (outcome == KitchenCopyOutcome::printed && !id.isEmpty()) parts.ports.markPaperPrinted(id);
  if (stillShown()) {
    if (outcome == KitchenCopyOutcome::printed)
      parts.ports.notice(translate(QStringLiteral("kitchenCopy.printed")), int(NoticeKind::success));
    else if (outcome == KitchenCopyOutcome::queued)
      parts.ports.showQueuedNotice();
    else
      parts.ports.notice(translate(QStringLiteral("kitchenPrint.failed")), int(NoticeKind::error));
  }
}

}  // namespace vel
