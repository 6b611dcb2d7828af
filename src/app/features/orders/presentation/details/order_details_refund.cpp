// The order details dialog's refunds: the choice sheet, the whole order or
// the picked lines through a manager's approval, the notices, the list's
// patch and the refund slip.
#include <QtCore/QDateTime>

#include "core/currency/app_currency.h"
#include "core/i18n/app_i18n.h"
#include "core/utils/uuid_v4.h"
#include "core/widgets/notices/app_notice.h"
#include "features/orders/presentation/details/order_details_dialog.h"
#include "features/orders/presentation/orders_list_cubit.h"

namespace vel {
namespace {

// Arabic and English place the amount differently in a sentence, so callers pass the words before
// and after a number as separate pieces. The language is read at each call, so a switch takes
// effect with the next text built.
QString refundFlowWords(const char* arabic, const char* english) {
  return I18n::instance().isArabic() ? QString::fromUtf8(arabic) : QString::fromUtf8(english);
}

// What each try of the approval dialog walks on: the lines already given
// back, so the next PIN resumes with the rest under their first keys.
struct LineRefundProgress {
  // Holds line item ids. An id enters only after its refundOrder call succeeded, so the size is
  // also the count shown to the cashier.
  QSet<QString> refunded;
  // Merged over all lines and all tries, for the notice and the slip at the end.
  std::vector<RefundTender> tenders;
};

}  // namespace

// Runs from the choice sheet to the printed slip. The whole-order path asks for one approval and
// makes one refundOrder call per PIN tried; the picked-lines path is handed to refundLines, which
// relies on the acting_ flag taken here.
QCoro::Task<void> OrderDetailsDialog::refund() {
  // The flag is shared with editItems and splitByItems, so a second tap or another of these flows
  // ends here while one is running.
  if (acting_) co_return;
  acting_ = true;
  // The dialog can be destroyed during any wait. Members are touched after a co_await only once
  // this pointer is checked, and every early exit that finds the dialog alive must release
  // acting_.
  QPointer<OrderDetailsDialog> self(this);
  RefundSheets* sheets = refundSheets_;
  const std::optional<RefundPlan> plan = co_await sheets->showChoice();
  if (!self) co_return;
  if (!plan || !open_) {
    acting_ = false;
    co_return;
  }
  // refundLines leaves acting_ alone on all its exits, so the release sits here, after it returns.
  if (plan->choice == RefundChoice::lines) {
    co_await refundLines(plan->tenderMethod);
    if (self) self->acting_ = false;
    co_return;
  }
  // A copy, because shown() may give a changed order after the waits below, while the request, the
  // notices and the slip must speak of the same one.
  const Orders o = shown();
  const QString id = o.id.value_or(QString());
  const QString code = parts_.ports.currencyCode();
  const Decimal amount = fullRefundAmount(o);
  // Both conditions count: an order with 50 refunded and 0 left stops with the notice, while an
  // order with no earlier refund goes on to the approval even when its amount is 0.
  if (o.refundedTotal > Decimal(0) && amount <= Decimal(0)) {
    parts_.ports.notice(translate(QStringLiteral("refund.nothingLeft")), int(NoticeKind::info));
    acting_ = false;
    co_return;
  }
  // One key and one time for every PIN tried in this approval.
  const QString key = generateUuidV4();
  const QDateTime requestedAt = QDateTime::currentDateTime();
  ManagerApprovalRequest request;
  request.title = translate(QStringLiteral("Refund"));
  // With 30 given back and 70 left, the manager reads both figures, so the smaller refund is not
  // mistaken for the order's total.
  if (o.refundedTotal > Decimal(0))
    request.message = refundFlowWords("اترجّع قبل كده ", "") + money(o.refundedTotal) +
                      refundFlowWords(" — الباقي اللي هيرجع للعميل ", " already refunded — ") + money(amount) +
                      refundFlowWords("", " left to give back");
  else
    request.message = translate(QStringLiteral("approval.refundMessage"));
  request.permission = QStringLiteral("order_refund");
  request.requireReason = true;
  QPointer<OrderActionCubit> actions(&parts_.ports.orderActions());
  const std::optional<QString> method = plan->tenderMethod;
  // Called with an approval's PIN and reason; gives nothing when the refund went through, else the
  // text of the failure. It captures values and a guarded cubit pointer, not the dialog, so it
  // does not depend on the dialog still existing.
  const auto verify = [actions, id, key, requestedAt, amount, method](ManagerApprovalResult approval)
      -> QCoro::Task<std::optional<QString>> {
    if (!actions) co_return translate(QStringLiteral("Something went wrong"));
    const bool ok = co_await actions->refundOrder(id, approval.approverId, key,
                                                  approval.reasonCode.value_or(VoidReasonCode::customerCancel),
                                                  requestedAt, amount, approval.pin, method);
    if (ok) co_return std::nullopt;
    if (!actions) co_return translate(QStringLiteral("Something went wrong"));
    // The text is copied before reset(), which replaces the state it is read from.
    const QString message = actions->state().message;
    actions->reset();
    co_return message.isEmpty() ? translate(QStringLiteral("Something went wrong")) : message;
  };
  ManagerApprovalPrompt& approvals = parts_.approvals;
  const bool approved = co_await approvals.ask(std::move(request), verify);
  if (!self) co_return;
  // Released before the slip prints, so a slow printer does not hold back the dialog's other
  // actions.
  acting_ = false;
  if (!approved || !open_ || !actions) co_return;
  const std::vector<RefundTender> tenders = actions->lastRefundTenders();
  // The amount the cubit reports wins over the amount asked for, which serves only when none is
  // reported.
  const Decimal refunded = actions->lastRefundAmount().value_or(amount);
  applyActionResult(true, OrderActionType::refund, money(refunded) + refundFlowWords(" اترجع", " refunded"));
  if (tenders.size() >= 2)
    parts_.ports.notice(refundFlowWords("اترجع: ", "Refunded: ") +
                            refundTendersSummary(tenders, code, I18n::instance().isArabic()),
                        int(NoticeKind::info));
  RefundReceipt receipt;
  receipt.amount = refunded;
  receipt.tenderMethod = method;
  // When the plan named no tender, the slip names one only if the whole refund went to a single
  // tender. With cash and card both involved, the field stays empty and the notice above lists the
  // split.
  if (!receipt.tenderMethod && tenders.size() == 1) receipt.tenderMethod = tenders.front().method;
  receipt.time = QDateTime::currentDateTime();
  receipt.orderNumber = o.orderNo();
  co_await printRefundReceipt(std::move(receipt));
}

// Each picked line is its own refundOrder call under the key its pick carries, so the flow can end
// with only some lines refunded. Everything after the approval therefore works from the recorded
// progress and not from the picks.
QCoro::Task<void> OrderDetailsDialog::refundLines(std::optional<QString> tenderMethod) {
  QPointer<OrderDetailsDialog> self(this);
  const QString code = parts_.ports.currencyCode();
  RefundSheets* sheets = refundSheets_;
  const std::optional<std::vector<RefundLinePick>> picked = co_await sheets->showLines(shown(), code);
  // A dismissed sheet and an empty selection both end here, before any approval is asked.
  if (!self || !picked || picked->empty() || !open_) co_return;
  const std::vector<RefundLinePick> picks = *picked;
  const Orders o = shown();
  const QString id = o.id.value_or(QString());
  const QDateTime requestedAt = QDateTime::currentDateTime();
  // Shared, because verify writes to it on every try and this method reads it once the approval
  // has ended.
  auto progress = std::make_shared<LineRefundProgress>();
  Decimal total;
  for (const RefundLinePick& p : picks) total += p.amount;
  const QString count = QString::number(picks.size());
  ManagerApprovalRequest request;
  request.title = translate(QStringLiteral("Refund"));
  request.message = refundFlowWords("استرجاع ", "Refund ") + count + refundFlowWords(" صنف — ", " item(s) — ") + money(total);
  request.permission = QStringLiteral("order_refund");
  request.requireReason = true;
  QPointer<OrderActionCubit> actions(&parts_.ports.orderActions());
  const auto verify = [actions, id, picks, progress, requestedAt, tenderMethod](ManagerApprovalResult approval)
      -> QCoro::Task<std::optional<QString>> {
    for (const RefundLinePick& pick : picks) {
      // With three picks where the second fails, the first is already recorded. The next PIN skips
      // it and sends the second again under its old key, then the third.
      if (progress->refunded.contains(pick.lineItemId)) continue;
      if (!actions) co_return translate(QStringLiteral("Something went wrong"));
      const bool ok = co_await actions->refundOrder(id, approval.approverId, pick.idempotencyKey,
                                                    approval.reasonCode.value_or(VoidReasonCode::customerCancel),
                                                    requestedAt, pick.amount, approval.pin, tenderMethod,
                                                    pick.lineItemId, RefundType::partialLineItem);
      // Checked again after the wait, since both the failure and the success branch read from the
      // cubit.
      if (!actions) co_return translate(QStringLiteral("Something went wrong"));
      if (!ok) {
        QString message = actions->state().message;
        if (message.isEmpty()) message = translate(QStringLiteral("Something went wrong"));
        actions->reset();
        if (!progress->refunded.isEmpty())
          message += refundFlowWords("\n(اترجع ", "\n(") + QString::number(progress->refunded.size()) +
                     refundFlowWords(" من ", " of ") + QString::number(picks.size()) +
                     refundFlowWords(" — جرّب تاني للباقي)", " refunded — try again for the rest)");
        co_return message;
      }
      // Recorded straight after the success, with no wait between, so a later try cannot send this
      // line again.
      progress->refunded.insert(pick.lineItemId);
      addRefundTenders(progress->tenders, actions->lastRefundTenders());
    }
    co_return std::nullopt;
  };
  ManagerApprovalPrompt& approvals = parts_.approvals;
  // The answer is left unused on purpose: an approval abandoned after a failed line may still have
  // refunded earlier ones, and those need their patch, notice and slip.
  co_await approvals.ask(std::move(request), verify);
  if (!self || !open_ || progress->refunded.isEmpty()) co_return;

  OrderLocalPatch patch;
  patch.paymentStatus = QStringLiteral("partially_refunded");
  // The patch shows in the list before the slip and the refresh are waited for. The order keeps
  // its own status; "completed" is used only when it has none.
  parts_.list.patchOrderLocally(id, o.status.value_or(QStringLiteral("completed")), patch);
  QPointer<OrdersListCubit> list(&parts_.list);
  std::vector<std::pair<Decimal, QString>> lines;
  Decimal refunded;
  // Of picks worth 10, 20 and 30 with the last one failed, the slip gets two lines and 30, not the
  // 60 the manager was asked about.
  for (const RefundLinePick& p : picks)
    if (progress->refunded.contains(p.lineItemId)) {
      lines.emplace_back(p.amount, p.name);
      refunded += p.amount;
    }
  const bool arabic = I18n::instance().isArabic();
  // Tenders are spelled out only when two or more took part, and only the notice for a complete
  // refund carries them.
  const QString summary = progress->tenders.size() < 2
                              ? QString()
                              : QStringLiteral(" (") + refundTendersSummary(progress->tenders, code, arabic) + QLatin1Char(')');
  const qsizetype done = progress->refunded.size();
  if (done == qsizetype(picks.size()))
    parts_.ports.notice(refundFlowWords("اترجع ", "") + money(total) + refundFlowWords(" للعميل", " refunded") + summary,
                        int(NoticeKind::success));
  else
    parts_.ports.notice(refundFlowWords("اترجع ", "") + QString::number(done) + refundFlowWords(" من ", " of ") + count +
                            refundFlowWords(" صنف", " items refunded"),
                        int(NoticeKind::success));
  if (actions && !actions->state().message.isEmpty())
    parts_.ports.notice(actions->state().message, int(NoticeKind::warning));
  RefundReceipt receipt;
  receipt.amount = refunded;
  receipt.tenderMethod = tenderMethod;
  if (!receipt.tenderMethod && progress->tenders.size() == 1) receipt.tenderMethod = progress->tenders.front().method;
  receipt.lines = std::move(lines);
  receipt.time = QDateTime::currentDateTime();
  receipt.orderNumber = o.orderNo();
  // The slip comes before the refresh and the close, so neither delays the paper.
  co_await printRefundReceipt(std::move(receipt));
  if (list) co_await list->refresh();
  if (self) self->close();
}

QCoro::Task<void> OrderDetailsDialog::printRefundReceipt(RefundReceipt receipt) {
  QPointer<OrderDetailsDialog> self(this);
  // Copied here because the receipt is moved into the print call below.
  lastRefund_ = receipt;
  rebuild();
  OrderDetailsDialogPorts& ports = parts_.ports;
  co_await ports.printRefundReceipt(std::move(receipt));
  (void)self;
}

// The edit of the order's lines: the sheet, then the dialog's copy becomes
// the updated order, the list reloads and the details close.
QCoro::Task<void> OrderDetailsDialog::editItems() {
  if (acting_) co_return;
  acting_ = true;
  QPointer<OrderDetailsDialog> self(this);
  EditItemsSheets* sheets = editSheets_;
  EditItemsSheetParts parts{parts_.ports.orderActions(), *parts_.entry, parts_.approvals, parts_.stamps, parts_.ports};
  // "changed" comes again for the same sheet: its notices are connected once
  // (a unique connection cannot be asked of a lambda).
  const auto notices = connect(sheets, &EditItemsSheets::changed, this,
                               [this, sheets, noticed = QPointer<EditItemsSheet>()]() mutable {
    EditItemsSheet* sheet = sheets->sheet();
    // "changed" may also come with no sheet present. The remembered pointer is a QPointer, so it
    // clears itself when a sheet is destroyed and a later sheet at the same address still gets
    // connected.
    if (!sheet || sheet == noticed) return;
    noticed = sheet;
    connect(sheet, &EditItemsSheet::noticeAsked, this, [this](const QString& text, bool error) {
      parts_.ports.notice(text, int(error ? NoticeKind::error : NoticeKind::info));
    });
    connect(sheet, &EditItemsSheet::removalNoticed, this,
            [this, sheet](const QString& text, const QString& undo, const QString& key) {
              // The notice can outlast the sheet; Undo then finds an empty pointer and does
              // nothing.
              parts_.ports.noticeWithAction(text, undo, [open = QPointer<EditItemsSheet>(sheet), key] {
                if (open) open->undoRemove(key);
              });
            });
  });
  // Kept from before the sheet, since adopt() replaces the dialog's copy and the payment
  // difference needs both versions.
  const Orders before = shown();
  const std::optional<Orders> updated = co_await sheets->show(parts, before);
  if (!self) co_return;
  // Without this, a second edit would have two of these handlers, each connecting the new sheet,
  // and every notice would show twice.
  disconnect(notices);
  if (!updated || !open_) {
    acting_ = false;
    co_return;
  }
  adopt(*updated);
  parts_.ports.orderActions().reset();
  // Still acting while the difference is settled: a second tap waits it out.
  co_await settleEditDelta(before, *updated);
  if (!self) co_return;
  acting_ = false;
  if (!open_) co_return;
  QPointer<OrdersListCubit> list(&parts_.list);
  if (list) co_await list->refresh();
  // The dialog may have been closed or destroyed during the refresh, so both are checked.
  if (self && self->open_) self->close();
}

// Split by items: when the order got settled, the list shows what the
// settle said and the details close; left after a payment the back end did
// not confirm, the list refreshes so the order shows as it stands.
QCoro::Task<void> OrderDetailsDialog::splitByItems() {
  if (acting_) co_return;
  acting_ = true;
  QPointer<OrderDetailsDialog> self(this);
  SplitSheets* sheets = splitSheets_;
  const Orders o = shown();
  const QString id = o.id.value_or(QString());
  const SplitSheets::Outcome outcome = co_await sheets->show(parts_.ports.dialogs(), o, parts_.ports.currencyCode());
  if (!self) co_return;
  acting_ = false;
  if (!open_) co_return;
  QPointer<OrdersListCubit> list(&parts_.list);
  if (outcome.settled) {
    // The status, payment status and stamp come from what the settle recorded for this id; the
    // approval time is carried over from the copy made before the sheet opened.
    const SettleOutcome settled = sheets->remote().outcomes().takeOrLegacy(id);
    OrderLocalPatch patch;
    patch.paymentStatus = settled.paymentStatus;
    patch.updatedAt = settled.updatedAt;
    patch.approvedAt = o.approvedAt;
    parts_.list.patchOrderLocally(id, settled.status, patch);
  }
  // A sheet left without any payment in doubt changes nothing, so the list is not reloaded. An
  // unconfirmed payment passes on to the refresh, but the dialog then stays open.
  if (!outcome.settled && !outcome.leftUnconfirmed) co_return;
  if (list) co_await list->refresh();
  if (outcome.settled && self && self->open_) self->close();
}

}  // namespace vel
