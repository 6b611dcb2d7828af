/*
 * Decides whether a sale may go on to payment and, when it may not, runs the prompt that offers a
 * way out. An open shift passes at once; otherwise the link is checked, the shift synced, and the
 * in-count or the no-shift prompt shown. Both prompts can lead to the pushed console, after which
 * the guard is asked again. The gate's public coroutines hand shared_from_this() to static ones,
 * which keeps the gate and its ports alive until they end, so a shared_ptr must own the gate.
 * State can change during a wait, so the guard and the screen are checked again afterwards.
 */
#include "features/shift/presentation/gate/shift_payment_gate.h"

#include <QCoroTask>

#include "core/i18n/app_i18n.h"
#include "core/observability/report_caught.h"
#include "features/shift/domain/shift_guard.h"
#include "features/shift/domain/stale_shift.h"

namespace vel {

namespace {

QString gateText(const char* key) { return translate(QString::fromLatin1(key)); }

}  // namespace

// ---- the in-count prompt ----

ShiftInCountPromptModel::ShiftInCountPromptModel(ShiftGatePorts& ports, QString message, QObject* parent)
    : QObject(parent), ports_(ports), message_(message.trimmed().isEmpty() ? gateText("shift.inCount.body") : message)
{
}

// The task is dropped on purpose: a QCoro task starts at once and runs on without being awaited.
// resumeNow() is the same attempt for a caller that wants to wait for its end.
void ShiftInCountPromptModel::resume() { run(QPointer<ShiftInCountPromptModel>(this)); }
QCoro::Task<void> ShiftInCountPromptModel::resumeNow() { return run(QPointer<ShiftInCountPromptModel>(this)); }

// Static, with a QPointer, because the model can be deleted while the attempt waits. Between the
// first wait and the null check near the end only locals are used, not the model's members.
QCoro::Task<void> ShiftInCountPromptModel::run(QPointer<ShiftInCountPromptModel> self)
{
  if (self->busy_) co_return;
  // No wait lies between the test and this line, so a second press finds the flag set and cannot
  // start another attempt.
  self->busy_ = true;
  self->inlineError_.clear();
  emit self->changed();
  ShiftGatePorts& ports = self->ports_;
  const QPointer<ShiftGuard> guard(&ports.guard());
  std::optional<QString> error;
  try {
    const bool online = co_await ports.online();
    if (!online) {
      error = gateText("shift.resume.noInternet");
    } else if (guard) {
      // The id comes from the guard when it already knows of the count, else from a sync, and then
      // only if the synced shift is in reconciliation and has an id.
      std::optional<QString> shiftId;
      if (guard->inCount()) shiftId = guard->activeShiftId();
      if (!shiftId) {
        const std::optional<ShiftEntity> synced = co_await guard->syncFromBackend();
        if (synced && synced->isReconciliation() && !synced->id.isEmpty()) shiftId = synced->id;
      }
      // Asked again after the sync, which may have found the shift already open. Resume is then
      // skipped, the error stays none, and the attempt counts as a success below.
      if (guard && !guard->hasOpenShift()) {
        if (!shiftId) {
          error = gateText("shift.inCount.noShift");
        } else {
          const ShiftCall<std::optional<ShiftEntity>> call = co_await guard->resume(*shiftId);
          // A call that succeeds but brings no shift sets no error here; the guard's own state
          // decides below.
          if (!call) error = gateText("shift.resume.noConnection");
          else if (call.value() && !call.value()->isOpen()) error = gateText("shift.resume.closed");
        }
      }
    }
  } catch (...) {
    reportCaught(u"back to selling from the in-count prompt");
    error = gateText("shift.resume.noConnection");
  }
  if (!self) co_return;
  // Success is read from the guard, not from the call's answer. busy_ stays true on this path, so
  // the button does nothing more while the dialog closes.
  if (!error && guard && guard->hasOpenShift()) {
    emit self->resumed();
    co_return;
  }
  self->busy_ = false;
  self->inlineError_ = error.value_or(gateText("shift.resume.failed"));
  emit self->changed();
}

// ---- the gate ----

QCoro::Task<bool> ShiftPaymentGate::ensureShiftForPayment() { return runEnsure(shared_from_this()); }

QCoro::Task<bool> ShiftPaymentGate::runEnsure(Self self)
{
  ShiftGuard& guard = self->ports_.guard();
  const QPointer<ShiftGuard> held(&guard);
  if (guard.hasOpenShift()) co_return true;
  bool online = false;
  try {
    // If this throws, online keeps its false and the gate goes on as if offline.
    online = co_await self->ports_.online();
  } catch (...) {
    reportCaught(u"the payment gate's link check");
  }
  if (!held) co_return false;
  if (online) {
    try {
      // A failed sync is reported and no more; the decision then rests on what the guard knew
      // before.
      co_await held->syncFromBackend();
    } catch (...) {
      reportCaught(u"the payment gate's shift sync");
    }
    if (!held) co_return false;
    if (held->hasOpenShift()) co_return true;
  } else if (!held->stateKnown()) {
    // Never heard the back end: the sale is not held back on a guess.
    co_return true;
  }
  // Reached with no open shift, either online or offline with a state heard earlier. A prompt
  // makes sense only while the screen that asked is shown.
  if (!self->ports_.screenShown()) co_return false;
  const std::optional<QString> noMessage;
  if (held->inCount()) co_return co_await runInCount(self, noMessage);
  co_return co_await runPayNeedsShift(self);
}

QCoro::Task<bool> ShiftPaymentGate::showPayNeedsShiftPrompt() { return runPayNeedsShift(shared_from_this()); }

QCoro::Task<bool> ShiftPaymentGate::runPayNeedsShift(Self self)
{
  const QByteArray type = QByteArrayLiteral("PayNeedsShiftDialog");
  const QVariantMap none;
  QObject* const noModel = nullptr;
  const std::optional<QVariant> answer = co_await self->ports_.showDialog(type, none, noModel);
  if (!self->ports_.screenShown()) co_return false;
  const QString choice = answer ? answer->toString() : QString();
  if (choice == u"open") {
    const bool opened = co_await runOpenShiftFlow(self);
    if (opened && self->ports_.screenShown()) self->ports_.notice(gateText("shift.payNeedsShift.opened"), NoticeKind::info);
    co_return opened;
  }
  // Ends in false even when the order was sent: it went without payment, so the pay panel must not
  // open.
  if (choice == u"kitchen") {
    try {
      co_await self->ports_.sendUnpaidToKitchen();
    } catch (...) {
      reportCaught(u"sending the unpaid order to the kitchen");
    }
  }
  co_return false;
}

QCoro::Task<bool> ShiftPaymentGate::showShiftInCountPrompt(std::optional<QString> message)
{
  return runInCount(shared_from_this(), std::move(message));
}

QCoro::Task<bool> ShiftPaymentGate::runInCount(Self self, std::optional<QString> message)
{
  auto* model = new ShiftInCountPromptModel(self->ports_, message.value_or(QString()));
  const QPointer<ShiftInCountPromptModel> held(model);
  std::optional<QVariant> answer;
  try {
    const QByteArray type = QByteArrayLiteral("ShiftInCountDialog");
    const QVariantMap none;
    answer = co_await self->ports_.showDialog(type, none, model);
  } catch (...) {
    reportCaught(u"the in-count prompt");
  }
  // The model has no parent, so it is released here, also after a dialog that threw, since the
  // catch above lets control through. The QPointer covers a model already deleted.
  if (held) held->deleteLater();
  if (!self->ports_.screenShown()) co_return false;
  const QString choice = answer ? answer->toString() : QString();
  // The model emits resumed() only after it saw an open shift in the guard, so the guard is not
  // asked again.
  if (choice == u"resumed") {
    self->ports_.notice(gateText("shift.inCount.resumed"), NoticeKind::info);
    co_return true;
  }
  if (choice == u"close") {
    co_await self->ports_.pushConsole();
    if (!self->ports_.screenShown()) co_return false;
    co_return self->ports_.guard().hasOpenShift();
  }
  co_return false;
}

QCoro::Task<bool> ShiftPaymentGate::openShiftFlow() { return runOpenShiftFlow(shared_from_this()); }

QCoro::Task<bool> ShiftPaymentGate::runOpenShiftFlow(Self self)
{
  co_await self->ports_.pushConsole();
  if (!self->ports_.screenShown()) co_return false;
  co_return self->ports_.guard().hasActiveShift();
}

QCoro::Task<void> ShiftPaymentGate::maybeWarnStaleShift() { return runStale(shared_from_this()); }

QCoro::Task<void> ShiftPaymentGate::runStale(Self self)
{
  if (self->staleWarned_) co_return;
  // Set before the first wait, so overlapping calls cannot show two dialogs. It stays set even if
  // the shift is not stale or the screen has gone.
  self->staleWarned_ = true;
  ShiftGuard& guard = self->ports_.guard();
  std::optional<ShiftEntity> shift = guard.current();
  if (!shift) shift = co_await guard.syncFromBackend();
  const std::optional<int> days = staleShiftDays(shift);
  if (!days || !self->ports_.screenShown()) co_return;
  const QVariantMap properties{{QStringLiteral("message"), staleShiftMessage(*days, I18n::instance().isArabic())}};
  const QByteArray type = QByteArrayLiteral("StaleShiftDialog");
  QObject* const noModel = nullptr;
  const std::optional<QVariant> answer = co_await self->ports_.showDialog(type, properties, noModel);
  if (!answer || !answer->toBool() || !self->ports_.screenShown()) co_return;
  // The pane on the main screen is preferred; the console is pushed only when no pane could be
  // shown.
  if (self->ports_.selectShiftPane()) co_return;
  if (self->ports_.screenShown()) co_await runOpenShiftFlow(self);
}

}  // namespace vel
