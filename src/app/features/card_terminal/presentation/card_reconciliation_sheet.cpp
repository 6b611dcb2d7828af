/*
 * Shows how the till's card transactions of a shift match the terminal's own, and holds the caller
 * until the cashier goes back or continues. run() fixes the time window and the terminal, starts
 * loadNow() and waits on a notifier that finish() fires. loadNow() puts the built reconciliation
 * in rec_, and refresh() turns it into chips and table rows. continueNow() ends the sheet directly
 * when nothing is red, and otherwise needs a reason and a manager's approval first. After an
 * await, the session number tells whether the opening that started the work is still the current
 * one.
 */
#include "features/card_terminal/presentation/card_reconciliation_sheet.h"

#include <QCoroSignal>
#include <QCoroTask>
#include <QtCore/QPointer>

#include <utility>

#include "core/async/async_notifier.h"
#include "core/i18n/app_i18n.h"
#include "core/i18n/locale_rules.h"
#include "core/observability/report_caught.h"
#include "core/time/clock.h"
#include "features/card_terminal/card_display.h"

namespace vel {

namespace {

QString reconSheetText(bool ar, const char* key)
{
  return translateArabicOrEnglish(ar, QString::fromLatin1(key));
}

}  // namespace

// Each model takes a key function and then named getters. Chips are keyed by fixed names, table
// rows by position, which stays unique when two transactions show the same values.
CardReconciliationSheet::CardReconciliationSheet(CardReconciliationStore& store, CardReconciliationSheetPorts& ports,
                                                 QObject* parent)
    : QObject(parent), store_(store), ports_(ports),
      chips_([](const ReconChipRow& r) { return r.key; },
             {{"key", [](const ReconChipRow& r) { return QVariant(r.key); }},
              {"text", [](const ReconChipRow& r) { return QVariant(r.text); }},
              {"tone", [](const ReconChipRow& r) { return QVariant(r.tone); }}}),
      rows_([](const ReconTableRow& r) { return QString::number(r.index); },
            {{"status", [](const ReconTableRow& r) { return QVariant(r.status); }},
             {"type", [](const ReconTableRow& r) { return QVariant(r.type); }},
             {"amount", [](const ReconTableRow& r) { return QVariant(r.amount); }},
             {"time", [](const ReconTableRow& r) { return QVariant(r.time); }},
             {"card", [](const ReconTableRow& r) { return QVariant(r.card); }},
             {"rrn", [](const ReconTableRow& r) { return QVariant(r.rrn); }},
             {"red", [](const ReconTableRow& r) { return QVariant(r.red); }}})
{
}

CardReconciliationSheet::~CardReconciliationSheet()
{
  // Wakes a run() still waiting; ended_ is null if the sheet was never opened.
  if (ended_) emit ended_->fired();
}

// Ends in one of three ways: no terminal for the window gives an empty reconciliation with the
// flag true; going back, a sheet already open or a destroyed sheet gives nullopt; continuing gives
// the reconciliation with the flag false.
QCoro::Task<std::optional<CardReconciliationAnswer>> CardReconciliationSheet::run(QString shiftId,
                                                                                 std::optional<QDateTime> openedAt)
{
  const QDateTime to = Clock::now();
  // Without a valid opening time the window is the last 86,400 seconds, which is 24 hours: from
  // 10:00 yesterday when it is 10:00 now.
  const QDateTime from = openedAt && openedAt->isValid() ? openedAt->toLocalTime() : to.addSecs(-86400);
  std::shared_ptr<PaymentTerminal> terminal = store_.terminalFor(from, to);
  if (!terminal) co_return CardReconciliationAnswer{std::nullopt, true};
  if (shown_) co_return std::nullopt;
  const QPointer<CardReconciliationSheet> self(this);
  ++session_;
  const int session = session_;
  shiftId_ = std::move(shiftId);
  from_ = from;
  to_ = to;
  terminal_ = std::move(terminal);
  terminalId_ = terminal_->terminalId();
  // An earlier shift's reconciliation must not be shown or accepted in this opening.
  rec_.reset();
  result_.reset();
  busy_ = false;
  loading_ = true;
  ended_ = std::make_unique<AsyncNotifier>();
  AsyncNotifier* ended = ended_.get();
  shown_ = true;
  refresh();
  emit shownChanged();
  loadNow();
  // A handler of the signals above may have closed the sheet already; its notifier would then have
  // fired, and this wait would not end.
  if (self && self->live(session)) co_await qCoro(ended, &AsyncNotifier::fired);
  if (!self || !self->result_) co_return std::nullopt;
  // Copied out of the sheet, which may be destroyed while the save below is awaited; the answer is
  // built from this copy.
  const CardReconciliation result = *self->result_;
  try {
    // The record on the device is kept as well as it can be: the close
    // goes on without it.
    CardReconciliation kept = result;
    (void)co_await self->store_.save(std::move(kept));
  } catch (...) {
    reportCaught(u"keeping a card reconciliation");
  }
  co_return CardReconciliationAnswer{result, false};
}

void CardReconciliationSheet::tryAgain()
{
  // Reloads the same window. It is ignored during a load, so that two builds do not race, and
  // while busy, so that rec_ does not change under a manager's approval.
  if (shown_ && !busy_ && !loading_) loadNow();
}

QCoro::Task<void> CardReconciliationSheet::loadNow()
{
  if (!shown_) co_return;
  const QPointer<CardReconciliationSheet> self(this);
  const int session = session_;
  loading_ = true;
  refresh();
  // The arguments are held in the coroutine, so a build in progress does not depend on members
  // that a new opening overwrites.
  const QDateTime from = from_;
  const QString shiftId = shiftId_;
  const std::shared_ptr<PaymentTerminal> terminal = terminal_;
  const QDateTime to = to_;
  CardReconciliation rec = co_await store_.build(from, shiftId, terminal, to);
  if (!self || !self->live(session)) co_return;
  // Until this point a retry leaves the previous reconciliation in place, with loading_ set beside
  // it.
  self->rec_ = std::move(rec);
  self->loading_ = false;
  self->refresh();
}

void CardReconciliationSheet::back()
{
  // Allowed while loading: the late answer then fails the live() test in loadNow(). Not allowed
  // while a reason or an approval is being asked for.
  if (shown_ && !busy_) finish(std::nullopt);
}

void CardReconciliationSheet::continueClose() { continueNow(); }

QCoro::Task<void> CardReconciliationSheet::continueNow()
{
  if (!shown_ || busy_ || loading_ || !rec_) co_return;
  // Nothing to explain: the reconciliation is accepted as it stands, with no reason or approver.
  if (!rec_->hasRed()) {
    finish(rec_);
    co_return;
  }
  const QPointer<CardReconciliationSheet> self(this);
  const int session = session_;
  const bool ar = ports_.arabic();
  // Blocks back(), tryAgain() and a second press until the prompts end, so the approval applies to
  // the rows on screen.
  busy_ = true;
  refresh();
  try {
    QString title = reconSheetText(ar, "cardRecon.reason.title");
    QString message = reconSheetText(ar, "cardRecon.reason.message");
    QString next = reconSheetText(ar, "cardRecon.reason.next");
    const std::optional<QString> note =
        co_await ports_.askReason(std::move(title), std::move(message), std::move(next));
    // A dismissed prompt and a reason of spaces only both become an empty string, and the sheet
    // stays open.
    const QString reason = note ? note->trimmed() : QString();
    if (!self || !self->live(session) || reason.isEmpty()) {
      if (self) {
        self->busy_ = false;
        self->refresh();
      }
      co_return;
    }
    QString gateTitle = reconSheetText(ar, "cardRecon.gate.title");
    QString gateDetail = reconSheetText(ar, "cardRecon.gate.detail");
    const std::optional<QString> approver =
        co_await self->ports_.managerApproval(std::move(gateTitle), std::move(gateDetail));
    // Without an approver the reason typed before is dropped, and the next press asks for both
    // again.
    if (!self || !self->live(session) || !approver) {
      if (self) {
        self->busy_ = false;
        self->refresh();
      }
      co_return;
    }
    const CardReconciliation approved = self->rec_->withApproval(*approver, reason);
    self->busy_ = false;
    self->finish(approved);
  } catch (...) {
    // An error in either prompt counts as no approval: the sheet stays open and the buttons work
    // again.
    reportCaught(u"closing a shift with a card mismatch");
    if (self) {
      self->busy_ = false;
      self->refresh();
    }
  }
}

// nullopt means the cashier went back. shown_ is cleared before the signals, which makes a load in
// progress stale and a second call do nothing; the notifier fires last and lets run() go on.
void CardReconciliationSheet::finish(std::optional<CardReconciliation> result)
{
  if (!shown_) return;
  result_ = std::move(result);
  shown_ = false;
  busy_ = false;
  emit shownChanged();
  emit changed();
  if (ended_) emit ended_->fired();
}

QVariantMap CardReconciliationSheet::texts()
{
  const bool ar = ports_.arabic();
  const auto t = [ar](const char* key) { return reconSheetText(ar, key); };
  QVariantMap v;
  v[QStringLiteral("title")] = t("cardRecon.title");
  v[QStringLiteral("back")] = t("cardRecon.back");
  v[QStringLiteral("window")] = terminalId_ + QStringLiteral(" · ") + cardDateTime(from_) + QStringLiteral(" → ") +
                                cardDateTime(to_);
  v[QStringLiteral("fetching")] = t("cardRecon.fetching");
  v[QStringLiteral("empty")] = t("cardRecon.empty");
  v[QStringLiteral("retry")] = t("cardRecon.tryAgain");
  const bool isRed = red();
  v[QStringLiteral("main")] = isRed ? t("cardRecon.closeWithManager") : t("cardRecon.continue");
  v[QStringLiteral("mainIcon")] = isRed ? QStringLiteral("lock") : QStringLiteral("check");
  v[QStringLiteral("status")] = t("cardRecon.col.status");
  v[QStringLiteral("type")] = t("cardRecon.col.type");
  v[QStringLiteral("amount")] = t("cardRecon.col.amount");
  v[QStringLiteral("time")] = t("cardRecon.col.time");
  v[QStringLiteral("card")] = t("cardRecon.col.card");
  v[QStringLiteral("rrn")] = t("cardRecon.col.rrn");
  return v;
}

// Rebuilds both models in full from rec_; with no reconciliation yet, both become empty.
void CardReconciliationSheet::refresh()
{
  const bool ar = ports_.arabic();
  const auto t = [ar](const char* key) { return reconSheetText(ar, key); };
  // A chip's amount keeps its own order inside the chip's line.
  const auto amount = [this](const Decimal& value) { return ltrIsolate(ports_.amountText(value)); };
  std::vector<ReconChipRow> chips;
  std::vector<ReconTableRow> table;
  if (rec_) {
    const CardReconciliation& r = *rec_;
    if (!r.terminalReachable)
      chips.push_back({QStringLiteral("unreachable"), t("cardRecon.unreachable"), QStringLiteral("red")});
    chips.push_back({QStringLiteral("matched"),
                     QStringLiteral("🟢 ") + t("cardRecon.matched") + QStringLiteral(": ") + QString::number(r.matched()),
                     QStringLiteral("green")});
    // The red tone depends on the count: 2 gives a red chip, 0 a plain border. The terminal's chip
    // below follows the same rule.
    chips.push_back({QStringLiteral("posOnly"),
                     QStringLiteral("🔴 ") + t("cardRecon.posOnly") + QStringLiteral(": ") + QString::number(r.posOnly()),
                     r.posOnly() > 0 ? QStringLiteral("red") : QStringLiteral("border")});
    chips.push_back({QStringLiteral("terminalOnly"),
                     QStringLiteral("🔴 ") + t("cardRecon.terminalOnly") + QStringLiteral(": ") +
                         QString::number(r.terminalOnly()),
                     r.terminalOnly() > 0 ? QStringLiteral("red") : QStringLiteral("border")});
    chips.push_back({QStringLiteral("posNet"), t("cardRecon.posNet") + QStringLiteral(": ") + amount(r.posNet()),
                     QStringLiteral("border")});
    // An unreachable terminal gave no figures, so its net is left out instead of being shown as an
    // amount.
    if (r.terminalReachable)
      chips.push_back({QStringLiteral("terminalNet"),
                       t("cardRecon.terminalNet") + QStringLiteral(": ") + amount(r.terminalNet()),
                       QStringLiteral("border")});
    int index = 0;
    for (const ReconRow& row : r.rows) {
      // A row needs at least one side, as the terminal's is read unchecked when the till's is
      // absent. When both exist, the till's figures are shown.
      const ReconLine& line = row.pos ? *row.pos : *row.terminal;
      ReconTableRow out;
      out.index = index++;
      switch (row.match) {
        case ReconMatch::posOnly: out.status = QStringLiteral("🔴 ") + t("cardRecon.posOnly"); break;
        case ReconMatch::terminalOnly: out.status = QStringLiteral("🔴 ") + t("cardRecon.terminalOnly"); break;
        case ReconMatch::matched:
          // A match without the RRN is named as one by amount, yet it still counts as matched and
          // is not red.
          out.status = QStringLiteral("🟢 ") + (row.byRrn ? t("cardRecon.matched") : t("cardRecon.matchedByAmount"));
          break;
      }
      switch (line.type) {
        case TerminalTxnType::sale: out.type = t("cardRecon.type.sale"); break;
        case TerminalTxnType::refund: out.type = t("cardRecon.type.refund"); break;
        case TerminalTxnType::voidSale: out.type = t("cardRecon.type.void"); break;
      }
      out.amount = ports_.amountText(line.amount);
      out.time = cardTime(line.timestamp);
      out.card = cardLabel(line.last4.value_or(QString()), line.scheme.value_or(QString()));
      out.rrn = line.rrn && !line.rrn->trimmed().isEmpty() ? *line.rrn : QStringLiteral("—");
      out.red = row.match != ReconMatch::matched;
      table.push_back(std::move(out));
    }
  }
  // Both models are replaced before changed() is emitted, so whoever reads them on that signal
  // finds the new rows.
  chips_.replace(chips);
  rows_.replace(table);
  emit changed();
}

}  // namespace vel
