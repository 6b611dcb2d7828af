/*
 * Turns the state of a ShiftCubit into the texts, step and view name that QML reads, and runs the
 * flows that open, count, resume and close a shift. setPorts makes the cubit, and its state
 * changes come back through onState, which resets the typed fields when the view changes, rebuilds
 * the tally rows and then starts what the new state calls for. Results of cubit calls mostly
 * return by that path and not as return values. The waiting flows are static coroutines that hold
 * the model, the ports and the cubit through QPointer and test them again after a wait, because
 * the console can be destroyed in between.
 */
#include "features/shift/presentation/console/shift_console_model.h"

#include <QCoroTask>

#include "core/currency/app_currency.h"
#include "core/i18n/app_i18n.h"
#include "core/observability/report_caught.h"
#include "core/utils/digits.h"
#include "core/utils/json_readers.h"
#include "core/utils/uuid_v4.h"
#include "core/widgets/notices/app_notice.h"
#include "features/shift/domain/entities/shift_money.h"
#include "features/shift/domain/shift_amounts.h"
#include "features/shift/domain/shift_guard.h"
#include "features/shift/domain/stale_shift.h"
#include "features/shift/presentation/cubit/shift_cubit.h"
#include "features/shift/presentation/shift_ports.h"

namespace vel {

using Json = nlohmann::ordered_json;
using ConsoleKind = ShiftStateKind;

namespace {

QString consoleText(const char* key, const QStringList& args = {}) { return translate(QString::fromLatin1(key), args); }

// The count's "N " before a text, or nothing for none.
QString consoleCountPart(std::size_t n) { return n > 0 ? QString::number(n) + u' ' : QString(); }

// A refusal's message in the UI language: Arabic in an Arabic UI, else the
// English one, else the Arabic one.
std::optional<QString> consoleRefusalMessage(bool arabic, const std::optional<QString>& ar, const std::optional<QString>& en)
{
  // A message of blanks counts as absent, so it falls through to the next choice.
  const auto filled = [](const std::optional<QString>& s) { return s && !s->trimmed().isEmpty(); };
  // An Arabic UI gets no English fallback: without Arabic text the result is none, and
  // onApprovalBlock puts its default text in.
  if (arabic) return filled(ar) ? ar : std::nullopt;
  if (filled(en)) return en;
  return filled(ar) ? ar : std::nullopt;
}

// The close again with a manager's approval, from the approval dialog.
QCoro::Task<std::optional<QString>> consoleCloseApproved(QPointer<ShiftCubit> cubit, QString shiftId,
                                                         ShiftCloseApprovalBlock block, QString approverId, QString pin)
{
  // The cubit may have gone or closed while the dialog was up. Nothing is sent then, and
  // onApprovalBlock stops at its own test of the same condition.
  if (!cubit || cubit->isClosed()) co_return std::nullopt;
  const QString key = generateUuidV4();
  const QString digits = normalizePinDigits(pin);
  co_return co_await cubit->closeWithApproval(shiftId, std::move(block), std::move(approverId), key, digits);
}

}  // namespace

std::vector<ShiftTallyRow> shiftTallyRows(const Json& map, const QString& currencyCode)
{
  const ShiftCashTally t = ShiftCashTally::fromAny(map);
  std::vector<ShiftTallyRow> rows;
  // An absent figure gives no row, while a figure of zero still gives one. The key serves twice:
  // as the translation key of the label and as the key of the row in the list model.
  const auto add = [&](const char* key, const std::optional<Decimal>& v) {
    if (v) rows.push_back({QString::fromLatin1(key), consoleText(key), shiftMoneyText(*v, currencyCode)});
  };
  add("tally.cashSales", t.cashSales);
  add("tally.cashRefunds", t.cashRefunds);
  add("tally.payIn", t.payIn);
  add("tally.payOut", t.payOut);
  add("tally.expectedCash", t.expectedCash);
  return rows;
}

QString formatShiftOpenedAt(const std::optional<QDateTime>& at, const QString& languageCode)
{
  if (!at || !at->isValid()) return QStringLiteral("-");
  const QDateTime local = at->toLocalTime();
  const int hour = local.time().hour();
  // Hours 0 and 12 both read as 12: 00:05 gives "12:05 AM", 12:30 gives "12:30 PM" and 13:07 gives
  // "01:07 PM".
  const int h12 = hour % 12 == 0 ? 12 : hour % 12;
  const bool pm = hour >= 12;
  const bool ar = languageCode == u"ar";
  const QString mark = ar ? (pm ? QStringLiteral("م") : QStringLiteral("ص")) : (pm ? QStringLiteral("PM") : QStringLiteral("AM"));
  const auto two = [](int v) { return QString::number(v).rightJustified(2, u'0'); };
  return two(h12) + u':' + two(local.time().minute()) + u' ' + mark + QStringLiteral(" - ") +
         QString::number(local.date().year()) + u'/' + two(local.date().month()) + u'/' + two(local.date().day());
}

ShiftConsoleModel::ShiftConsoleModel(QObject* parent)
    : QObject(parent),
      tally_([](const ShiftTallyRow& r) { return r.key; },
             {{"label", [](const ShiftTallyRow& r) { return QVariant(r.label); }},
              {"value", [](const ShiftTallyRow& r) { return QVariant(r.value); }}})
{
}

ShiftConsoleModel::~ShiftConsoleModel()
{
  // Closed before the member is freed, so a flow still waiting finds either a closed cubit or a
  // null pointer and stops.
  if (cubit_) cubit_->close();
}

void ShiftConsoleModel::setPorts(ShiftConsolePorts* ports)
{
  // A null is ignored, and so is another object while the first one lives, so the cubit and the
  // connections are not made twice for the same ports.
  if (!ports || ports_) return;
  ports_ = ports;
  // The tally rows hold finished money texts, so a new currency needs them built again, which
  // onState does.
  connect(ports, &ShiftConsolePorts::currencyChanged, this, [this] {
    onState();
  });
  cubit_ = std::make_unique<ShiftCubit>(ports->guard(), ports->till());
  connect(cubit_.get(), &CubitBase::stateChanged, this, &ShiftConsoleModel::onState);
  // Taken before the direct onState call below, so that the kind the cubit starts in is not
  // counted as a change of view.
  lastKind_ = cubit_->state().kind;
  emit portsChanged();
  onState();
}

void ShiftConsoleModel::setPushedAsRoute(bool pushed)
{
  if (pushedAsRoute_ == pushed) return;
  pushedAsRoute_ = pushed;
  emit changed();
}

// Before setPorts there is no cubit, and a shared initial state stands in so the getters need no
// null test. Otherwise the reference is to the cubit's current state, so a flow that waits or
// changes that state must copy what it needs first.
const ShiftState& ShiftConsoleModel::state() const
{
  static const ShiftState none = ShiftState::initial();
  return cubit_ ? cubit_->state() : none;
}

bool ShiftConsoleModel::entryStill(Decimal amount) const
{
  return sameAmountAtCurrency(typedEntry(), amount, decimals());
}

// The test the flows repeat after waiting: false before setPorts, once the ports object is
// destroyed, and once the cubit is closed.
bool ShiftConsoleModel::alive() const { return ports_ && cubit_ && !cubit_->isClosed(); }

QString ShiftConsoleModel::currencyCode() const { return ports_ ? ports_->currencyCode() : QStringLiteral("SAR"); }
int ShiftConsoleModel::decimals() const { return AppCurrency::decimalsForCode(currencyCode()); }
QString ShiftConsoleModel::money(Decimal amount) const { return shiftMoneyText(amount, currencyCode()); }
QString ShiftConsoleModel::currencyLabel() const { return vel::currencyLabel(currencyCode()); }
bool ShiftConsoleModel::canViewZ() const { return ports_ && ports_->canViewShiftZ(); }

// Runs when a view is built anew. The idempotency keys are rotated together with the fields, so a
// submission from the new view is kept apart from those of the view before. In the count view the
// entry is then filled again, with "0" when the shift has no counted amount yet.
void ShiftConsoleModel::freshFields()
{
  entry_.clear();
  note_.clear();
  error_.reset();
  idempotency_.rotate();
  const ShiftState& s = state();
  // The count starts from the amount last counted.
  if (s.is(ConsoleKind::reconciliation) && s.shift)
    entry_ = s.shift->countedCash ? amountPrefill(*s.shift->countedCash, decimals()) : QStringLiteral("0");
}

void ShiftConsoleModel::onState()
{
  // A copy, because the signal and the calls below can move the cubit on to another state while
  // this one is still being handled.
  const ShiftState s = state();
  // Only a change of kind resets the fields, so a new message within the same kind keeps what was
  // typed. The loaded Z-report is not recorded in lastKind_: going from closed to zreportLoaded
  // and back to closed compares closed with closed, and nothing is reset.
  const bool rebuilt = s.kind != lastKind_ && !s.is(ConsoleKind::zreportLoaded);
  if (rebuilt && !(lastKind_ == ConsoleKind::zreportLoaded && s.is(ConsoleKind::closed))) freshFields();
  if (!s.is(ConsoleKind::zreportLoaded)) lastKind_ = s.kind;
  // In the closed state the rows come from the Z-report map; the other kinds use the running
  // tally.
  const Json& tallyMap = s.is(ConsoleKind::closed) ? s.zreport : s.tally;
  tally_.replace(shiftTallyRows(tallyMap, currencyCode()));
  emit changed();
  if (!alive()) return;

  // What a state asks of the console besides its view.
  if (s.is(ConsoleKind::open) && cubit_->consumeJustOpened()) {
    if (s.carriedOrders > 0)
      ports_->notice(consoleText("shift.openedWithCarried", {QString::number(s.carriedOrders)}), NoticeKind::info);
    ports_->leaveToSale(pushedAsRoute_);
    return;
  }
  if (s.is(ConsoleKind::zreportLoaded) && canViewZ()) {
    // The answer to viewZreport arrives here as a state, and this is where the viewer is opened.
    ports_->openZreport(s.zreport);
    return;
  }
  if (s.is(ConsoleKind::reconciliation) && s.shift && s.openOrders) {
    // The returned task is dropped on purpose of control flow: a QCoro coroutine starts at once
    // and runs on without its Task. Open orders are handled before an approval, as the return
    // below ends this pass.
    onOpenOrdersBlock(Self(this), *s.shift, *s.openOrders);
    return;
  }
  if (s.is(ConsoleKind::reconciliation) && s.shift && s.approval) onApprovalBlock(Self(this), *s.shift, *s.approval);
}

QString ShiftConsoleModel::view() const
{
  switch (state().kind) {
    case ConsoleKind::initial:
    case ConsoleKind::loading: return QStringLiteral("skeleton");
    case ConsoleKind::open: return QStringLiteral("open");
    case ConsoleKind::reconciliation: return QStringLiteral("reconcile");
    case ConsoleKind::closed:
    case ConsoleKind::zreportLoaded: return QStringLiteral("closed");
    case ConsoleKind::error:
    case ConsoleKind::corrupted: return QStringLiteral("problem");
    case ConsoleKind::none: break;
  }
  return QStringLiteral("none");
}

int ShiftConsoleModel::step() const
{
  switch (state().kind) {
    case ConsoleKind::loading:
    case ConsoleKind::error:
    case ConsoleKind::corrupted: return 0;
    case ConsoleKind::reconciliation: return 2;
    case ConsoleKind::closed:
    case ConsoleKind::zreportLoaded: return 3;
    // Covers open, none and initial.
    default: return 1;
  }
}

QString ShiftConsoleModel::subtitle() const
{
  const ShiftState& s = state();
  if (!s.shift || !(s.is(ConsoleKind::open) || s.is(ConsoleKind::reconciliation))) return {};
  return consoleText("shiftConsole.openedAt") + u' ' +
         formatShiftOpenedAt(s.shift->openedAt, I18n::instance().isArabic() ? QStringLiteral("ar") : QStringLiteral("en"));
}

QString ShiftConsoleModel::staleMessage() const
{
  const ShiftState& s = state();
  if (!s.shift || !(s.is(ConsoleKind::open) || s.is(ConsoleKind::reconciliation))) return {};
  const std::optional<int> days = staleShiftDays(s.shift);
  return days ? staleShiftMessage(*days, I18n::instance().isArabic()) : QString();
}

QString ShiftConsoleModel::staleHint() const
{
  // Follows staleMessage, so the hint appears only in the open and count views of a stale shift.
  if (staleMessage().isEmpty()) return {};
  return consoleText(state().is(ConsoleKind::reconciliation) ? "shift.stale.hintCount" : "shift.stale.hintOpen");
}

QString ShiftConsoleModel::problemMessage() const
{
  const ShiftState& s = state();
  const QString message = s.message.value_or(QString());
  // For a corrupted state the message is a translation key; for an error it goes through the
  // notice texts.
  if (s.is(ConsoleKind::corrupted)) return translate(message);
  return AppNotice::messageFor(QVariant(message));
}

QString ShiftConsoleModel::problemButton() const
{
  return consoleText(state().is(ConsoleKind::corrupted) ? "shift.problem.refresh" : "shift.problem.retry");
}

QString ShiftConsoleModel::entryError() const
{
  // An error raised by the console itself comes before the cubit's message, which is shown only in
  // the count view.
  if (error_) return *error_;
  const ShiftState& s = state();
  return s.is(ConsoleKind::reconciliation) ? s.message.value_or(QString()) : QString();
}

void ShiftConsoleModel::setNote(const QString& note)
{
  if (note_ == note) return;
  note_ = note;
  emit changed();
}

QString ShiftConsoleModel::openingCashText() const
{
  const ShiftState& s = state();
  return s.shift ? money(s.shift->openingCash) : QString();
}

int ShiftConsoleModel::carriedCount() const { return state().is(ConsoleKind::open) ? state().carriedOrders : 0; }

QString ShiftConsoleModel::carriedNote() const
{
  const int n = carriedCount();
  return n > 0 ? consoleText("shift.carriedNote", {QString::number(n)}) : QString();
}

// The one reading of the entry that the submits, the variance and entryStill share. Text that does
// not parse and negative amounts give none. The rest is rounded to the currency's decimals, so at
// two decimals 12.345 becomes 12.35 for display and for sending alike.
std::optional<Decimal> ShiftConsoleModel::typedEntry() const
{
  const std::optional<Decimal> typed = parseTypedAmount(entry_);
  if (!typed || *typed < Decimal()) return std::nullopt;
  return typed->roundHalfAwayFromZero(decimals());
}

QString ShiftConsoleModel::expectedText() const
{
  const ShiftState& s = state();
  return s.shift ? money(s.shift->expectedCash.value_or(Decimal())) : QString();
}

QString ShiftConsoleModel::countedText() const { return money(typedEntry().value_or(Decimal())); }

// Counted minus expected, at the currency's decimals.
QString ShiftConsoleModel::varianceText() const
{
  const ShiftState& s = state();
  // A closed shift shows its stored variance, because the move to closed has cleared the entry.
  // During the count it is worked out live: 480.50 typed against 500.00 expected gives -19.50.
  if (s.is(ConsoleKind::closed) && s.shift) return money(s.shift->variance.value_or(Decimal()).roundHalfAwayFromZero(decimals()));
  if (!s.shift) return {};
  const Decimal variance = typedEntry().value_or(Decimal()) - s.shift->expectedCash.value_or(Decimal());
  return money(variance.roundHalfAwayFromZero(decimals()));
}

bool ShiftConsoleModel::varianceNegative() const
{
  const ShiftState& s = state();
  if (!s.shift) return false;
  if (s.is(ConsoleKind::closed)) return s.shift->variance.value_or(Decimal()).roundHalfAwayFromZero(decimals()) < Decimal();
  const Decimal variance = typedEntry().value_or(Decimal()) - s.shift->expectedCash.value_or(Decimal());
  // Rounded before the comparison, to agree with varianceText: at two decimals a difference of
  // -0.004 becomes zero and is not marked as negative.
  return variance.roundHalfAwayFromZero(decimals()) < Decimal();
}

QString ShiftConsoleModel::salesTotalText() const
{
  const Json& total = jsonField(state().tally, "grand_total");
  if (total.is_null()) return {};
  // Shown as it stands in the tally, not through shiftMoneyText, which is why the currency label
  // is added by hand.
  const QString shown = coerceString(total).value_or(QString());
  const QString label = currencyLabel();
  return label.isEmpty() ? shown : shown + u' ' + label;
}

// ---- the keypad ----

void ShiftConsoleModel::edit(const QString& text)
{
  // A text with a tenth digit is refused whole and entry_ keeps its value. The signal is still
  // sent, so that the views read the old entry back.
  if (typedDigitCount(text) > 9) {
    emit changed();
    return;
  }
  entry_ = text;
  error_.reset();
  emit changed();
}

void ShiftConsoleModel::submitOpen()
{
  // The shift can be opened only from the view without one, not while loading or after a problem.
  if (!alive() || view() != u"none") return;
  const std::optional<Decimal> cash = typedEntry();
  if (!cash) {
    error_ = consoleText("shift.invalidAmount");
    emit changed();
    return;
  }
  const QString trimmed = note_.trimmed();
  const std::optional<QString> note = trimmed.isEmpty() ? std::nullopt : std::optional<QString>(trimmed);
  // The key is asked for with the amount and the trimmed note, the content that is sent, so the
  // same opening tried again is recognised and a changed one is told apart.
  const QString key = idempotency_.keyFor(QStringLiteral("shift-open"), cash->toString() + u'|' + trimmed);
  cubit_->openShift(key, note, *cash);
}

void ShiftConsoleModel::submitCount()
{
  const ShiftState& s = state();
  if (!alive() || !s.is(ConsoleKind::open) || !s.shift) return;
  const std::optional<Decimal> cash = typedEntry();
  if (!cash) {
    error_ = consoleText("shift.invalidAmount");
    emit changed();
    return;
  }
  // Copied out, because s refers to the cubit's own state, which reconcileShift can replace while
  // it works.
  const QString id = s.shift->id;
  const QString key = idempotency_.keyFor(QStringLiteral("shift-count"), id + u'|' + cash->toString());
  cubit_->reconcileShift(id, key, *cash);
}

void ShiftConsoleModel::startSelling()
{
  if (ports_) ports_->leaveToSale(pushedAsRoute_);
}

void ShiftConsoleModel::goToOrders()
{
  if (ports_) ports_->goToOrders();
}

void ShiftConsoleModel::openPettyCash()
{
  const ShiftState& s = state();
  if (!ports_ || !s.shift) return;
  ports_->cashMovements(currencyCode(), s.shift->id);
}

void ShiftConsoleModel::viewZreport()
{
  const ShiftState& s = state();
  if (alive() && s.is(ConsoleKind::closed) && s.shift && canViewZ()) cubit_->fetchZreport(s.shift->id);
}

void ShiftConsoleModel::reload()
{
  if (alive()) cubit_->refreshCurrent();
}

// ---- back to selling ----

void ShiftConsoleModel::resume() { runResume(Self(this)); }
QCoro::Task<void> ShiftConsoleModel::resumeSelling() { return runResume(Self(this)); }

QCoro::Task<void> ShiftConsoleModel::runResume(Self self)
{
  // No null test is needed here: the callers pass this, and the coroutine runs straight on to its
  // first wait. A resume is refused while another one runs or while closing_ is set.
  if (!self->alive() || self->resuming_ || self->closing_) co_return;
  // Copied, as the shift's id is still needed after the wait for the online check.
  const ShiftState s = self->state();
  if (!s.is(ConsoleKind::reconciliation) || !s.shift) co_return;
  self->resuming_ = true;
  self->error_.reset();
  emit self->changed();
  try {
    const QPointer<ShiftConsolePorts> ports = self->ports_;
    const bool online = co_await ports->online();
    if (!self || !self->alive()) co_return;
    if (!online) {
      self->error_ = consoleText("shift.resume.noInternet");
    } else {
      const QPointer<ShiftCubit> cubit = self->cubit_.get();
      const std::optional<QString> message = co_await cubit->resumeShift(s.shift->id, ports->arabic());
      if (!self || !self->alive()) co_return;
      // A returned message is shown as the entry's error. Without one, the console leaves for the
      // sale only if the cubit has really reached the open state.
      if (message) self->error_ = *message;
      else if (self->state().is(ConsoleKind::open)) self->ports_->leaveToSale(self->pushedAsRoute_);
    }
  } catch (...) {
    reportCaught(u"back to selling from the count");
  }
  // Reached after an exception too, so a failed attempt clears the flag and resuming can be tried
  // again.
  if (!self) co_return;
  self->resuming_ = false;
  emit self->changed();
}

// ---- the close ----

void ShiftConsoleModel::submitClose() { runClose(Self(this)); }
QCoro::Task<void> ShiftConsoleModel::close() { return runClose(Self(this)); }

// The steps run in a fixed order: unsent offline sales, a recount if the typed amount differs from
// the last count, the confirmation, the card takings, then the close. Each can end the flow and
// leave the shift open. The amount is read once at the start, and entryStill stops the flow if the
// entry was changed during a later wait, so the close is not sent with a figure the screen no
// longer shows.
QCoro::Task<void> ShiftConsoleModel::runClose(Self self)
{
  if (!self->alive()) co_return;
  const ShiftState s = self->state();
  if (!s.is(ConsoleKind::reconciliation) || !s.shift) co_return;
  const std::optional<Decimal> amount = self->typedEntry();
  if (!amount) {
    self->error_ = consoleText("shift.invalidAmount");
    emit self->changed();
    co_return;
  }
  if (self->closing_) co_return;
  self->closing_ = true;
  emit self->changed();
  // Starts as false, so an exception from the guard ends the close instead of letting it through.
  bool pass = false;
  try {
    pass = co_await offlineQueueGuard(self);
  } catch (...) {
    reportCaught(u"the unsent offline sales before a close");
  }
  if (!self) co_return;
  self->closing_ = false;
  emit self->changed();
  if (!pass || !self->alive()) co_return;

  const ShiftEntity shift = *s.shift;
  const int decimals = self->decimals();
  const std::optional<Decimal> counted = shift.countedCash;
  // Compared at the currency's decimals: with 480.5 counted, typing 480.50 needs no recount, while
  // typing 481 sends one before the confirmation.
  if (!sameAmountAtCurrency(counted, *amount, decimals)) {
    const QPointer<ShiftCubit> cubit = self->cubit_.get();
    const QString recountKey = generateUuidV4();
    const Decimal recountAmount = *amount;
    const bool recounted = co_await cubit->recount(shift.id, recountKey, recountAmount);
    if (!self || !self->alive()) co_return;
    if (!recounted) {
      self->error_ = consoleText("shift.recountFailed");
      emit self->changed();
      co_return;
    }
    // The recount was made for the old amount, so an entry edited meanwhile ends the flow quietly
    // and the close must be submitted again.
    if (!self->entryStill(*amount)) co_return;
  }
  ConfirmRequest confirm;
  confirm.title = consoleText("shiftConsole.closeTitle");
  confirm.message = consoleText("shiftConsole.closeMessage");
  confirm.confirmLabel = consoleText("shift.closeShift");
  confirm.icon = QStringLiteral("lock");
  confirm.tone = VoTone::danger;
  confirm.confirmKey = QStringLiteral("shift.closeConfirm");
  const QPointer<ShiftConsolePorts> ports = self->ports_;
  const bool confirmed = co_await ports->confirm(std::move(confirm));
  if (!confirmed || !self || !self->alive() || !self->entryStill(*amount)) co_return;
  const QString key =
      self->idempotency_.keyFor(QStringLiteral("shift-close"), shift.id + u'|' + amount->toString());
  // The card takings are reconciled first; backing out of it keeps the
  // shift open.
  const QString shiftId = shift.id;
  const std::optional<QDateTime> openedAt = shift.openedAt;
  const std::optional<ShiftCardReconciliation> cards = co_await ports->reconcileCards(shiftId, openedAt);
  // None means the person backed out. A reconciliation whose json is empty still counts as done,
  // and the close goes on without card figures.
  if (!cards || !self || !self->alive() || !self->entryStill(*amount)) co_return;
  const QPointer<ShiftCubit> cubit = self->cubit_.get();
  const std::optional<Json> cardJson = cards->json;
  const Decimal closing = *amount;
  // The outcome is not returned here. It comes as a state through onState, where a refusal carries
  // open orders or an approval block and starts the matching flow.
  co_await cubit->closeShift(shift.id, cardJson, key, closing);
}

// Gives true when the close may go on. With no unsent sales it asks nothing. Otherwise it tries an
// upload, counts again, and only for what is left asks for a confirmation and then an approval;
// both must succeed.
QCoro::Task<bool> ShiftConsoleModel::offlineQueueGuard(Self self)
{
  const QPointer<ShiftConsolePorts> ports = self->ports_;
  int count = co_await ports->unsentSales();
  if (count <= 0) co_return true;
  if (!self || !self->alive()) co_return false;
  try {
    co_await ports->uploadUnsentSales();
  } catch (...) {
    // A failed upload does not end the close by itself; the new count below decides.
    reportCaught(u"uploading the unsent offline sales before a close");
  }
  if (!ports) co_return false;
  // Counted again because an upload can succeed in part: if 3 of 5 sales went through, the
  // question names 2.
  count = co_await ports->unsentSales();
  if (count <= 0) co_return true;
  if (!self || !self->alive()) co_return false;
  ConfirmRequest ask;
  ask.title = consoleText("shift.unsent.title");
  ask.message = consoleText("shift.unsent.message", {QString::number(count)});
  ask.confirmLabel = consoleText("shift.unsent.confirm");
  ask.cancelLabel = consoleText("shift.unsent.back");
  ask.icon = QStringLiteral("warning");
  ask.tone = VoTone::warning;
  const bool confirmed = co_await ports->confirm(std::move(ask));
  if (!confirmed || !self || !self->alive()) co_return false;
  const QString gateTitle = consoleText("shift.unsent.gateTitle", {QString::number(count)});
  const QString gateDetail = consoleText("shift.unsent.gateDetail");
  co_return co_await ports->approveUnsentSales(gateTitle, gateDetail);
}

// ---- the two refusals of a close ----

QCoro::Task<void> ShiftConsoleModel::onOpenOrdersBlock(Self self, ShiftEntity shift, ShiftOpenOrdersBlock block)
{
  // Held apart from self, because the console may be gone by the time the sheet is answered.
  const QPointer<ShiftConsolePorts> ports = self->ports_;
  const QPointer<ShiftCubit> cubit = self->cubit_.get();
  // Stays empty when the sheet throws or gives no choice; the block is then cleared and the shift
  // stays in the count.
  std::optional<ShiftOpenOrdersChoice> choice;
  try {
    const QString code = self->currencyCode();
    choice = co_await ports->openOrdersSheet(block, code);
  } catch (...) {
    reportCaught(u"the open orders sheet");
  }
  if (!cubit || cubit->isClosed()) co_return;
  // Cleared whatever the answer was, since onState opens the sheet for any count state that still
  // carries the block.
  cubit->clearOpenOrdersBlock();
  if (!self || !self->alive() || !choice) co_return;
  if (*choice == ShiftOpenOrdersChoice::settleFirst) {
    self->ports_->goToOrders();
    co_return;
  }
  // Read before the block is moved into the call below.
  const std::size_t listed = block.orders.size();
  co_await cubit->closeCarryingOpenOrders(shift.id, std::move(block));
  // The notice is given only if the carrying close went through; a new refusal leaves the state in
  // the count.
  if (!self || !self->alive() || !self->state().is(ConsoleKind::closed)) co_return;
  self->ports_->notice(consoleText("shift.carriedClosed", {consoleCountPart(listed)}), NoticeKind::info);
}

QCoro::Task<void> ShiftConsoleModel::onApprovalBlock(Self self, ShiftEntity shift, ShiftCloseApprovalBlock block)
{
  const QPointer<ShiftConsolePorts> ports = self->ports_;
  const QPointer<ShiftCubit> cubit = self->cubit_.get();
  // Cleared before the dialog opens, so a state change during the dialog does not start a second
  // one. The flow works on its own copy of the block from here on.
  cubit->clearApprovalBlock();
  ShiftManagerAsk ask;
  ask.message = consoleRefusalMessage(I18n::instance().isArabic(), block.messageAr, block.messageEn)
                    .value_or(consoleText("shift.approval.default"));
  ask.permission = QStringLiteral("shift_close_others");
  ask.title = consoleText("shift.approval.title");
  const QString shiftId = shift.id;
  // Captures copies and a guarded cubit pointer, not the console, which may go while the dialog is
  // up. The block is copied for each call and not moved out, so the dialog can call this again
  // after a refused PIN.
  const CashMovementPorts::Verifier verify = [cubit, shiftId, block](QString approverId, QString pin) {
    return consoleCloseApproved(cubit, shiftId, block, std::move(approverId), std::move(pin));
  };
  // An exception from the dialog leaves this false and is handled like a cancelled approval.
  bool approved = false;
  try {
    approved = co_await ports->askManager(std::move(ask), verify);
  } catch (...) {
    reportCaught(u"the manager approval of a close");
  }
  if (!cubit || cubit->isClosed()) co_return;
  // Done only after the approval dialog has finished, so what the cubit raises from here does not
  // open over it.
  if (approved) cubit->flushPendingOpenOrders();
  else cubit->approvalCancelled(consoleText("shift.approval.cancelled"));
}

}  // namespace vel
