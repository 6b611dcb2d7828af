/*
 * Runs each shift action as a static coroutine that holds the machine and the guard through
 * QPointers, since either may go while a call is awaited. The public methods round typed amounts
 * where needed and start the matching coroutine. Opening, counting and closing call the back end,
 * write the guard and only then check whether the machine may still emit, so a finished action is
 * recorded even when its console has gone. A refused close returns to the count with a block
 * attached, built from a copy of the state taken before the call.
 */
#include "features/shift/presentation/cubit/shift_cubit.h"

#include <QCoroTask>

#include "core/i18n/app_i18n.h"
#include "core/utils/json_readers.h"
#include "core/widgets/notices/app_notice.h"
#include "features/shift/data/shift_repo.h"
#include "features/shift/domain/shift_guard.h"

namespace vel {

using Json = nlohmann::ordered_json;

namespace {

// The shift of an answer: its "shift" when that is an object, else the
// answer itself.
ShiftEntity shiftOfAnswer(const Json& answer)
{
  const Json& inner = jsonField(answer, "shift");
  return ShiftEntity::fromJson(inner.is_object() ? inner : answer);
}

// An HTTP failure is worded from its structured form; other kinds have only their text to go by.
QString friendlyShiftMessage(const ShiftCallError& e)
{
  if (e.isHttp()) return AppNotice::messageFor(e.httpFailure());
  return AppNotice::messageFor(QVariant(e.text()));
}

QString friendlyShiftMessage(const std::exception& e) { return AppNotice::messageFor(QVariant(QString::fromUtf8(e.what()))); }

// The server's own message for an HTTP error that carries one; the friendly
// text for any other error.
QString shiftErrorMessage(const ShiftCallError& e)
{
  if (e.isHttp()) {
    const ServerFailure failure = e.httpFailure();
    // A message of spaces only counts as missing, so the user does not get an empty error.
    if (failure.hasServerMessage && !failure.message.trimmed().isEmpty()) return failure.message;
  }
  return friendlyShiftMessage(e);
}

// The Z-report of a close answer: its "z_report" unless that is absent or
// null, else the whole answer.
Json closeZreportOf(const Json& answer)
{
  const Json& z = jsonField(answer, "z_report");
  return z.is_null() ? answer : z;
}

// The fallback differs by caller: a first count passes the whole answer, a recount passes the
// tally already on screen.
Json tallyOf(const Json& answer, const Json& otherwise)
{
  const Json& t = jsonField(answer, "tally");
  return t.is_object() ? t : otherwise;
}

}  // namespace

ShiftCubit::ShiftCubit(ShiftGuard& guard, ShiftTill& till, QObject* parent)
    : Cubit<ShiftState>(ShiftState::initial(), parent), guard_(&guard), till_(till)
{
  // QCoro tasks start at once, so this runs up to its first suspension inside the constructor, and
  // a shift kept by the guard can be shown before the constructor returns. The members it reads
  // are already set here. The dropped task does not stop the work.
  runInit(Self(this));
}

int ShiftCubit::carriedCountOf(const Json& openAnswer)
{
  const Json& ids = jsonField(openAnswer, "carried_order_ids");
  return ids.is_array() ? int(ids.size()) : 0;
}

ShiftState ShiftCubit::stateFor(const ShiftEntity& shift, int carriedOrders)
{
  // A shift record alone brings no tally, so a count restored this way starts with an empty one.
  // The carried count matters only for an open shift.
  if (shift.isReconciliation()) return ShiftState::reconciliation(shift, Json::object());
  if (shift.isClosed()) return ShiftState::closed(shift, shift.toJson());
  return ShiftState::open(shift, carriedOrders);
}

// Halves move away from zero: at two decimals 10.005 becomes 10.01 and -10.005 becomes -10.01. The
// blocks of a refused close receive the amount after this step, so the repeated close does not
// round again.
Decimal ShiftCubit::atCurrency(Decimal amount) const { return amount.roundHalfAwayFromZero(till_.currencyDecimals()); }

bool ShiftCubit::consumeJustOpened()
{
  // Cleared on reading, so a second call gives false until another open sets the flag.
  const bool was = justOpened_;
  justOpened_ = false;
  return was;
}

// ---- loading the shift ----

QCoro::Task<void> ShiftCubit::runInit(Self self)
{
  const QPointer<ShiftGuard> guard = self->guard_;
  if (!guard) co_return;
  // The kept shift is shown before the back end is asked, so the console need not wait for it. A
  // corrupt record shows its notice, and the sync still runs and may replace it.
  try {
    if (const auto kept = guard->loadValidated(); kept && kept->isActive()) self->show(stateFor(*kept));
  } catch (const CorruptShiftException&) {
    self->show(ShiftState::corrupted(translate(QStringLiteral("shift.corrupted"))));
  }
  const std::optional<ShiftEntity> synced = co_await guard->syncFromBackend();
  // The machine may have been closed or destroyed during the wait, so this check comes before each
  // use of self that follows an await.
  if (gone(self)) co_return;
  if (synced && synced->isActive()) {
    self->show(stateFor(*synced));
  } else if (!synced) {
    // A close that finished meanwhile stays on screen.
    if (!self->state().is(ShiftStateKind::closed)) self->show(ShiftState::none());
  } else if (self->state().is(ShiftStateKind::initial)) {
    self->show(ShiftState::none());
  }
}

QCoro::Task<void> ShiftCubit::refreshCurrent() { return runRefresh(Self(this)); }

QCoro::Task<void> ShiftCubit::runRefresh(Self self)
{
  const QPointer<ShiftGuard> guard = self->guard_;
  if (!guard) co_return;
  const std::optional<ShiftEntity> synced = co_await guard->syncFromBackend();
  if (gone(self)) co_return;
  // Unlike the first load, this replaces any state, a finished close included, when no active
  // shift comes back.
  self->show(synced && synced->isActive() ? stateFor(*synced) : ShiftState::none());
}

// ---- open ----

QCoro::Task<void> ShiftCubit::openShift(QString idempotencyKey, std::optional<QString> note, Decimal openingCash)
{
  return runOpen(Self(this), std::move(idempotencyKey), std::move(note), atCurrency(openingCash));
}

QCoro::Task<void> ShiftCubit::runOpen(Self self, QString key, std::optional<QString> note, Decimal cash)
{
  const QPointer<ShiftGuard> guard = self->guard_;
  if (!guard) co_return;
  self->show(ShiftState::loading());
  const ShiftCall<Json> call = co_await guard->repo().openShift(key, cash, note);
  // Only the guard is checked here. The machine may be gone already, but the shift now runs on the
  // back end and still has to be persisted below.
  if (!guard) co_return;
  Json answer;
  if (call) answer = call.value();
  else if (call.error().kind == ShiftCallError::Kind::alreadyOpen) answer = call.error().refusal->body;
  else {
    if (!gone(self)) self->show(ShiftState::error(shiftErrorMessage(call.error())));
    co_return;
  }
  ShiftEntity shift;
  try {
    shift = shiftOfAnswer(answer);
  } catch (const ShiftFormatError& e) {
    if (!gone(self)) self->show(ShiftState::error(friendlyShiftMessage(e)));
    co_return;
  }
  if (shift.id.isEmpty()) {
    // A shift without an id would be kept as a corrupt one: the back end is
    // asked which shift runs instead.
    if (self) co_await runRefresh(self);
    co_return;
  }
  // Persisted before the console is told, so the guard already holds the shift when the new state
  // arrives.
  co_await guard->persist(shift);
  if (gone(self)) co_return;
  self->till_.revealCartPanel();
  if (call) {
    // Set before the state is emitted, so a listener that calls consumeJustOpened on the new state
    // sees it. An adopted shift leaves the flag alone and shows no carried orders.
    self->justOpened_ = shift.isOpen();
    self->show(stateFor(shift, carriedCountOf(answer)));
  } else {
    self->show(stateFor(shift));
  }
}

// ---- the count ----

QCoro::Task<void> ShiftCubit::reconcileShift(QString shiftId, QString idempotencyKey, Decimal countedCash)
{
  return runCount(Self(this), std::move(shiftId), std::move(idempotencyKey), atCurrency(countedCash));
}

QCoro::Task<void> ShiftCubit::runCount(Self self, QString shiftId, QString key, Decimal cash)
{
  const QPointer<ShiftGuard> guard = self->guard_;
  if (!guard) co_return;
  self->show(ShiftState::loading());
  const ShiftCall<Json> call = co_await guard->repo().reconcileShift(shiftId, key, cash);
  if (!guard) co_return;
  if (!call) {
    if (!gone(self)) self->show(ShiftState::error(friendlyShiftMessage(call.error())));
    co_return;
  }
  ShiftEntity shift;
  try {
    shift = shiftOfAnswer(call.value());
  } catch (const ShiftFormatError& e) {
    if (!gone(self)) self->show(ShiftState::error(friendlyShiftMessage(e)));
    co_return;
  }
  if (shift.id.isEmpty()) {
    if (self) co_await runRefresh(self);
    co_return;
  }
  // The count is stored even when the console closed during the call; only the state below depends
  // on the machine.
  co_await guard->persist(shift);
  if (gone(self)) co_return;
  self->show(ShiftState::reconciliation(shift, tallyOf(call.value(), call.value())));
}

QCoro::Task<bool> ShiftCubit::recount(QString shiftId, QString idempotencyKey, Decimal countedCash)
{
  return runRecount(Self(this), std::move(shiftId), std::move(idempotencyKey), atCurrency(countedCash));
}

QCoro::Task<bool> ShiftCubit::runRecount(Self self, QString shiftId, QString key, Decimal cash)
{
  // A copy, since the wait below may outlast the current state. It supplies the fallback tally and
  // the message that stays on screen.
  const ShiftState seen = self->state();
  const QPointer<ShiftGuard> guard = self->guard_;
  // No loading state is shown for a recount, and a failure returns false with the count left as it
  // was.
  if (!seen.is(ShiftStateKind::reconciliation) || !guard) co_return false;
  const ShiftCall<Json> call = co_await guard->repo().reconcileShift(shiftId, key, cash);
  if (!call || !guard) co_return false;
  ShiftEntity shift;
  try {
    shift = shiftOfAnswer(call.value());
  } catch (const ShiftFormatError&) {
    co_return false;
  }
  if (shift.id.isEmpty()) co_return false;
  co_await guard->persist(shift);
  // Still true: the count was stored, and only the screen update is skipped.
  if (gone(self)) co_return true;
  // The two empty arguments drop any open orders or approval block, while the earlier message is
  // kept.
  self->show(ShiftState::reconciliation(shift, tallyOf(call.value(), seen.tally), std::nullopt, std::nullopt,
                                        seen.message));
  co_return true;
}

// ---- the close ----

QCoro::Task<void> ShiftCubit::closeShift(QString shiftId, std::optional<Json> cardReconciliation, QString idempotencyKey,
                                         Decimal closingCash, std::optional<QString> approverId, bool carryOpenOrders,
                                         std::optional<QString> supervisorPin)
{
  return runClose(Self(this), std::move(shiftId), std::move(cardReconciliation), std::move(idempotencyKey),
                  atCurrency(closingCash), std::move(approverId), carryOpenOrders, std::move(supervisorPin));
}

QCoro::Task<void> ShiftCubit::closeCarryingOpenOrders(QString shiftId, ShiftOpenOrdersBlock block)
{
  // The suffix gives the changed request a key of its own: "k1" becomes "k1-carry". The same block
  // always gives the same key. The approver and PIN in the block go along, so an approval already
  // given is sent again.
  return runClose(Self(this), std::move(shiftId), block.cardReconciliation, block.idempotencyKey + QStringLiteral("-carry"),
                  block.closingCash, block.approverId, true, block.supervisorPin);
}

QCoro::Task<void> ShiftCubit::runClose(Self self, QString shiftId, std::optional<Json> card, QString key, Decimal cash,
                                       std::optional<QString> approverId, bool carry, std::optional<QString> pin)
{
  // Taken before the loading state replaces it; a refusal below needs its shift and tally to
  // rebuild the count.
  const ShiftState remembered = self->state();
  const QPointer<ShiftGuard> guard = self->guard_;
  if (!guard) co_return;
  self->show(ShiftState::loading());
  ShiftCloseRequest request{shiftId, cash, card, carry, key, pin, approverId};
  const ShiftCall<Json> call = co_await guard->repo().closeShift(std::move(request));
  if (!guard) co_return;
  if (call) {
    ShiftEntity shift;
    try {
      // Read before the guard is cleared: with an unreadable answer the kept shift stays in place
      // and an error is shown.
      shift = shiftOfAnswer(call.value());
    } catch (const ShiftFormatError& e) {
      if (!gone(self)) self->show(ShiftState::error(friendlyShiftMessage(e)));
      co_return;
    }
    // Cleared before the machine is checked, so the guard drops the closed shift even when the
    // console has gone.
    co_await guard->clear();
    if (!gone(self)) self->show(ShiftState::closed(shift, closeZreportOf(call.value())));
    co_return;
  }
  if (gone(self)) co_return;
  const ShiftCallError& e = call.error();
  // A block can only be attached to a count that has a shift. A close started from any other state
  // shows its refusal as a plain error.
  const bool wasCounting = remembered.is(ShiftStateKind::reconciliation) && remembered.shift;
  // Status 403 may ask for a manager's approval and 409 may report open orders. When the body does
  // not yield a block, control falls through to the error state at the end.
  if (e.isHttp() && wasCounting && e.status() == 403) {
    if (auto block = ShiftCloseApprovalBlock::fromResponse(e.replyBody(), card, carry, cash)) {
      self->show(ShiftState::reconciliation(*remembered.shift, remembered.tally, std::nullopt, std::move(block)));
      co_return;
    }
  }
  if (e.isHttp() && wasCounting && e.status() == 409) {
    if (auto block = ShiftOpenOrdersBlock::fromResponse(e.replyBody(), card, key, cash)) {
      self->show(ShiftState::reconciliation(*remembered.shift, remembered.tally, std::move(block)));
      co_return;
    }
  }
  self->show(ShiftState::error(shiftErrorMessage(e)));
}

QCoro::Task<std::optional<QString>> ShiftCubit::closeWithApproval(QString shiftId, ShiftCloseApprovalBlock block,
                                                                  QString approverId, QString idempotencyKey,
                                                                  QString supervisorPin)
{
  return runCloseWithApproval(Self(this), std::move(shiftId), std::move(block), std::move(approverId),
                              std::move(idempotencyKey), std::move(supervisorPin));
}

QCoro::Task<std::optional<QString>> ShiftCubit::runCloseWithApproval(Self self, QString shiftId,
                                                                     ShiftCloseApprovalBlock block, QString approverId,
                                                                     QString key, QString pin)
{
  const QPointer<ShiftGuard> guard = self->guard_;
  // None also comes back when the guard is gone, so none alone does not prove that the shift
  // closed.
  if (!guard) co_return std::nullopt;
  // Cash, cards and the carry choice come from the refused close, so the approver confirms the
  // same figures; the key, PIN and approver are new. No loading state is shown, and failures go
  // back as text, so the count stays in place behind the dialog.
  ShiftCloseRequest request{shiftId, block.closingCash, block.cardReconciliation, block.carryOpenOrders, key, pin,
                            approverId};
  const ShiftCall<Json> call = co_await guard->repo().closeShift(std::move(request));
  if (!guard) co_return std::nullopt;
  if (call) {
    ShiftEntity shift;
    try {
      shift = shiftOfAnswer(call.value());
    } catch (const ShiftFormatError& e) {
      co_return friendlyShiftMessage(e);
    }
    co_await guard->clear();
    if (!gone(self)) self->show(ShiftState::closed(shift, closeZreportOf(call.value())));
    co_return std::nullopt;
  }
  const ShiftCallError& e = call.error();
  if (!e.isHttp()) co_return friendlyShiftMessage(e);
  if (e.status() == 409) {
    if (auto refusal =
            ShiftOpenOrdersBlock::fromResponse(e.replyBody(), block.cardReconciliation, key, block.closingCash,
                                               approverId, pin)) {
      // Kept aside instead of shown, so the state does not change while the approval is still
      // being handled. The block holds the approver and PIN for a later close that carries the
      // orders.
      if (self) self->pendingOpenOrders_ = std::move(refusal);
      co_return std::nullopt;
    }
  }
  co_return shiftErrorMessage(e);
}

void ShiftCubit::flushPendingOpenOrders()
{
  std::optional<ShiftOpenOrdersBlock> pending = std::move(pendingOpenOrders_);
  // Moving from an optional leaves it engaged, so without this reset a second flush would show an
  // emptied block.
  pendingOpenOrders_.reset();
  const ShiftState& s = state();
  // Outside a count the pending refusal is dropped, not kept for later.
  if (pending && s.is(ShiftStateKind::reconciliation) && s.shift)
    show(ShiftState::reconciliation(*s.shift, s.tally, std::move(pending)));
}

void ShiftCubit::approvalCancelled(const QString& message)
{
  const ShiftState& s = state();
  // Rebuilds the count with the same shift and tally, without either block, and with the message
  // to show.
  if (s.is(ShiftStateKind::reconciliation) && s.shift)
    show(ShiftState::reconciliation(*s.shift, s.tally, std::nullopt, std::nullopt, message));
}

void ShiftCubit::clearApprovalBlock()
{
  const ShiftState& s = state();
  // Emits only when there is an approval to clear, so repeated calls are harmless. The rebuilt
  // state also loses its message and any open orders block.
  if (s.is(ShiftStateKind::reconciliation) && s.shift && s.approval)
    show(ShiftState::reconciliation(*s.shift, s.tally));
}

void ShiftCubit::clearOpenOrdersBlock()
{
  const ShiftState& s = state();
  if (s.is(ShiftStateKind::reconciliation) && s.shift && s.openOrders)
    show(ShiftState::reconciliation(*s.shift, s.tally));
}

// ---- back to selling ----

QCoro::Task<std::optional<QString>> ShiftCubit::resumeShift(QString shiftId, bool arabic)
{
  return runResume(Self(this), std::move(shiftId), arabic);
}

QCoro::Task<std::optional<QString>> ShiftCubit::runResume(Self self, QString shiftId, bool arabic)
{
  const ShiftState remembered = self->state();
  const QPointer<ShiftGuard> guard = self->guard_;
  if (!guard) co_return std::nullopt;
  // Goes through the guard instead of its repo, and nothing here persists the result.
  const ShiftCall<std::optional<ShiftEntity>> call = co_await guard->resume(shiftId);
  if (call) {
    // An empty success leaves the state alone and gives no message.
    if (!call.value() || gone(self)) co_return std::nullopt;
    const ShiftEntity& shift = *call.value();
    if (shift.isOpen()) {
      self->show(ShiftState::open(shift));
      co_return std::nullopt;
    }
    // The call succeeded but the shift is not open, so its real state is shown and the caller gets
    // a message as well.
    self->show(stateFor(shift));
    co_return translateOnScreen(arabic, QStringLiteral("shift.resume.closed"));
  }
  const ShiftCallError& e = call.error();
  // A failure that is not HTTP returns its message without touching the state; an HTTP one also
  // puts its message into the count below.
  if (!e.isHttp()) co_return translateOnScreen(arabic, QStringLiteral("shift.resume.failed"));
  const ServerFailure failure = e.httpFailure();
  const QString message = failure.hasServerMessage && !failure.message.trimmed().isEmpty()
                              ? failure.message
                              : translateOnScreen(arabic, QStringLiteral("shift.resume.noConnection"));
  if (!gone(self) && remembered.is(ShiftStateKind::reconciliation) && remembered.shift)
    self->show(ShiftState::reconciliation(*remembered.shift, remembered.tally, std::nullopt, std::nullopt, message));
  co_return message;
}

// ---- the Z-report ----

QCoro::Task<void> ShiftCubit::fetchZreport(QString shiftId) { return runZreport(Self(this), std::move(shiftId)); }

QCoro::Task<void> ShiftCubit::runZreport(Self self, QString shiftId)
{
  const ShiftState remembered = self->state();
  const QPointer<ShiftGuard> guard = self->guard_;
  if (!guard) co_return;
  const ShiftCall<Json> call = co_await guard->repo().fetchZreport(shiftId);
  // The guard needs no second check, because nothing after the call uses it.
  if (gone(self)) co_return;
  if (!call) {
    self->show(ShiftState::error(friendlyShiftMessage(call.error())));
    co_return;
  }
  // Stricter than the close answer: a "z_report" that is not an object is passed over and the
  // whole answer is used.
  const Json& inner = jsonField(call.value(), "z_report");
  const Json data = inner.is_object() ? inner : call.value();
  self->show(ShiftState::zreportLoaded(data));
  // From a closed shift the console sees two states in turn: the loaded report, then the closed
  // shift again with the fetched report. The machine is checked once more because a listener of
  // the first state may have closed it.
  if (remembered.is(ShiftStateKind::closed) && remembered.shift && !gone(self))
    self->show(ShiftState::closed(*remembered.shift, data));
}

}  // namespace vel
