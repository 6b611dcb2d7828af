/*
 * Lists the card charges that still need someone's attention and settles them on request. The
 * controller's change signal rebuilds the rows from its unresolved, orphan, pending reversal and
 * held charges; a row keeps only a kind and a reference, so an action first looks the charge up
 * again in the controller. Checks and reversal retries share one runner that offers another try on
 * failure, while voiding an orphan asks for confirmation first and reports how it ended. Waits are
 * followed by a check that the panel still exists and is shown before it gives a notice.
 */
#include "features/card_terminal/presentation/terminal_attention_panel.h"

#include <QCoroTask>
#include <QtCore/QPointer>

#include <utility>

#include "core/currency/app_currency.h"
#include "core/i18n/app_i18n.h"
#include "core/observability/report_caught.h"
#include "features/card_terminal/card_display.h"

namespace vel {

namespace {

// The name serves twice, as the first half of the row's key and as the kind the view reads, so
// changing a word here changes both.
QString attentionKindName(AttentionRow::Kind kind)
{
  switch (kind) {
    case AttentionRow::Kind::unresolved: return QStringLiteral("unresolved");
    case AttentionRow::Kind::orphan: return QStringLiteral("orphan");
    case AttentionRow::Kind::reversal: return QStringLiteral("reversal");
    case AttentionRow::Kind::held: return QStringLiteral("held");
  }
  return QString();
}

QString attentionText(bool arabic, const char* key, const QStringList& args = {})
{
  return translateArabicOrEnglish(arabic, QString::fromLatin1(key), args);
}

}  // namespace

// A row's key joins kind and reference, for example orphan|A1, so one reference listed under two
// kinds would still give two distinct rows.
TerminalAttentionPanel::TerminalAttentionPanel(CardPaymentController& cards, TerminalAttentionPorts& ports,
                                               QObject* parent)
    : QObject(parent), cards_(cards), ports_(ports),
      rows_([](const AttentionRow& r) { return attentionKindName(r.kind) + u'|' + r.ref; },
            {{"kind", [](const AttentionRow& r) { return QVariant(attentionKindName(r.kind)); }},
             {"tone", [](const AttentionRow& r) { return QVariant(r.tone); }},
             {"icon", [](const AttentionRow& r) { return QVariant(r.icon); }},
             {"text", [](const AttentionRow& r) { return QVariant(r.text); }},
             {"actionLabel", [](const AttentionRow& r) { return QVariant(r.actionLabel); }}})
{
  follows_ = connect(&cards_, &CardPaymentController::changed, this, &TerminalAttentionPanel::refresh);
}

// Cut here because the base class drops its connections only after this class's members are
// destroyed; a change signalled in between would rebuild rows that no longer exist.
TerminalAttentionPanel::~TerminalAttentionPanel() { disconnect(follows_); }

void TerminalAttentionPanel::viewShown()
{
  // Views are counted, not flagged, so one view going away does not hide the panel from another.
  // Each call needs its matching viewGone().
  ++views_;
  refresh();
}

void TerminalAttentionPanel::viewGone()
{
  // Stops at zero: a count of -1 after a stray call would make the next viewShown() end at 0
  // instead of 1.
  if (views_ > 0) --views_;
}

QString TerminalAttentionPanel::amountOf(const CardAttempt& attempt)
{
  // An attempt with a blank currency, spaces included, is shown in the till's current one;
  // otherwise its own currency is kept even if the till has since changed.
  const QString code = attempt.currency.trimmed().isEmpty() ? ports_.currencyCode() : attempt.currency;
  // The conversion to double serves the displayed text only; the attempt's decimal amount is
  // untouched.
  return formatAmountByCode(attempt.amount.toDouble(), code);
}

void TerminalAttentionPanel::refresh()
{
  active_ = cards_.enabled();
  // Stays empty when card payments are disabled, and the replace below then clears the rows of an
  // earlier state.
  std::vector<AttentionRow> next;
  if (active_) {
    const bool ar = ports_.arabic();
    const auto add = [&](AttentionRow::Kind kind, const CardAttempt& a, const char* tone, const char* icon,
                         QString text, QString actionLabel) {
      next.push_back({kind, a.ref, QString::fromLatin1(tone), QString::fromLatin1(icon), std::move(text),
                      std::move(actionLabel)});
    };
    for (const CardAttemptPtr& a : cards_.unresolved())
      add(AttentionRow::Kind::unresolved, *a, "warning", "info",
          attentionText(ar, "cardAttention.unresolved", {amountOf(*a)}), attentionText(ar, "cardAttention.check"));
    for (const CardAttemptPtr& a : cards_.orphans()) {
      // The terminal's own time is preferred; the attempt's last update stands in when no result
      // was recorded.
      const QString at = cardTime(a->result ? a->result->timestamp : a->updatedAt);
      add(AttentionRow::Kind::orphan, *a, "danger", "warning",
          attentionText(ar, "cardAttention.orphan", {amountOf(*a), at}), attentionText(ar, "cardAttention.void"));
    }
    for (const CardAttemptPtr& a : cards_.pendingReversals())
      add(AttentionRow::Kind::reversal, *a, "danger", "error",
          attentionText(ar, "cardAttention.reversal", {amountOf(*a)}), attentionText(ar, "cardAttention.retry"));
    // At most one charge is held. It has an empty action label because there is nothing to press
    // for it.
    if (const CardAttemptPtr a = cards_.held())
      add(AttentionRow::Kind::held, *a, "success", "check_circle", attentionText(ar, "cardAttention.held", {amountOf(*a)}),
          QString());
  }
  rows_.replace(next);
  emit changed();
}

// Searches the controller's lists as they are now. A charge settled since the row was drawn is no
// longer found, and the null result makes the action do nothing.
CardAttemptPtr TerminalAttentionPanel::find(AttentionRow::Kind kind, const QString& ref)
{
  std::vector<CardAttemptPtr> list;
  switch (kind) {
    case AttentionRow::Kind::unresolved: list = cards_.unresolved(); break;
    case AttentionRow::Kind::orphan: list = cards_.orphans(); break;
    case AttentionRow::Kind::reversal: list = cards_.pendingReversals(); break;
    case AttentionRow::Kind::held: return nullptr;
  }
  for (const CardAttemptPtr& a : list)
    if (a->ref == ref) return a;
  return nullptr;
}

// Drops the task, which runs on by itself; code that needs to know when the action ended awaits
// actNow() instead.
void TerminalAttentionPanel::act(int index) { actNow(index); }

QCoro::Task<void> TerminalAttentionPanel::actNow(int index)
{
  if (index < 0 || index >= rows_.rowCount()) co_return;
  // A copy, not a reference: the rows can be replaced by refresh() while the action waits.
  const AttentionRow row = rows_.at(index);
  const CardAttemptPtr attempt = find(row.kind, row.ref);
  if (!attempt) co_return;
  // The actions capture the controller and the attempt, not the panel, so a started check or
  // reversal does not depend on the panel staying alive.
  CardPaymentController* cards = &cards_;
  switch (row.kind) {
    case AttentionRow::Kind::unresolved: {
      std::function<QCoro::Task<void>()> check = [cards, attempt]() -> QCoro::Task<void> {
        // The local copy lives in the coroutine's own frame, whereas the captured one lives in the
        // function object, which run() holds until the action ends.
        CardAttemptPtr asked = attempt;
        (void)co_await cards->resolve(asked);
      };
      co_await run(std::move(check));
      break;
    }
    case AttentionRow::Kind::orphan: co_await voidOrphan(attempt); break;
    case AttentionRow::Kind::reversal: {
      std::function<QCoro::Task<void>()> retry = [cards, attempt]() -> QCoro::Task<void> {
        CardAttemptPtr asked = attempt;
        (void)co_await cards->retryReversal(asked);
      };
      co_await run(std::move(retry));
      break;
    }
    case AttentionRow::Kind::held: break;
  }
}

// Takes the action by value to keep it alive through the wait and to hand a copy to the notice for
// another try.
QCoro::Task<void> TerminalAttentionPanel::run(std::function<QCoro::Task<void>()> action)
{
  const QPointer<TerminalAttentionPanel> self(this);
  bool failed = false;
  try {
    co_await action();
  } catch (...) {
    // Recorded before the panel is checked, so a failure is logged even if the panel has gone.
    reportCaught(u"settling a card charge from the attention panel");
    failed = true;
  }
  if (!failed || !self || !self->shown()) co_return;
  const bool ar = self->ports_.arabic();
  self->ports_.notice(QStringLiteral("error"), attentionText(ar, "cardAttention.notAnswering"),
                      attentionText(ar, "cardAttention.notAnsweringDetail"), attentionText(ar, "cardAttention.tryAgain"),
                      [self, action] {
                        // Checked again at the press, which may come long after the notice was
                        // raised. A retry that fails raises a new notice with the same offer.
                        if (self && self->shown()) self->run(action);
                      });
}

QCoro::Task<void> TerminalAttentionPanel::voidOrphan(CardAttemptPtr attempt)
{
  const QPointer<TerminalAttentionPanel> self(this);
  // Read once, so the question and the later notice speak the same language even if the UI
  // language changes during the waits.
  const bool ar = ports_.arabic();
  const QString amount = amountOf(*attempt);
  // Without a recorded result the card part of the message is empty; a missing scheme or last four
  // digits passes as an empty text.
  const QString card = attempt->result ? cardLabel(attempt->result->last4.value_or(QString()),
                                                   attempt->result->scheme.value_or(QString()))
                                       : QString();
  // Named before the wait (g++ 12 and temporaries in a co_await).
  QString title = attentionText(ar, "cardAttention.voidTitle");
  QString message = attentionText(ar, "cardAttention.voidMessage", {amount, card});
  QString confirmLabel = attentionText(ar, "cardAttention.void");
  const bool confirmed = co_await ports_.confirmVoid(std::move(title), std::move(message), std::move(confirmLabel));
  // Backing out, or a panel gone or hidden during the question, ends here before anything is sent
  // to the terminal.
  if (!confirmed || !self || !self->shown()) co_return;
  CardReversalOutcome outcome = CardReversalOutcome::unknown;
  bool failed = false;
  try {
    outcome = co_await self->cards_.voidOrphan(attempt);
  } catch (...) {
    // The void may have reached the terminal before the ledger failed: it
    // is reported as not answered, never as done.
    reportCaught(u"voiding an orphan card charge");
    failed = true;
  }
  // The void itself is not undone by leaving; only its notice is left out.
  if (!self || !self->shown()) co_return;
  if (failed) outcome = CardReversalOutcome::unknown;
  switch (outcome) {
    case CardReversalOutcome::done:
      self->ports_.notice(QStringLiteral("success"), attentionText(ar, "cardAttention.voided"),
                          attentionText(ar, "cardAttention.voidedDetail"));
      break;
    case CardReversalOutcome::declined:
      self->ports_.notice(QStringLiteral("error"), attentionText(ar, "cardAttention.voidRefused"),
                          attentionText(ar, "cardAttention.voidRefusedDetail"));
      break;
    // Both endings share the warning, since neither confirms that the charge was voided or
    // refused.
    case CardReversalOutcome::unknown:
    case CardReversalOutcome::notTerminal:
      self->ports_.notice(QStringLiteral("warning"), attentionText(ar, "cardAttention.voidUnanswered"),
                          attentionText(ar, "cardAttention.voidUnansweredDetail"));
      break;
  }
}

}  // namespace vel
