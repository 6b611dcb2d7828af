/*
 * Runs one card charge as a set of phases behind a coroutine: show() opens the sheet, waits on a
 * notifier and returns what finish() left in result_. charge() and checkTerminalNow() await the
 * card payments and pass the outcome to apply(), showUnknown() or finish(), while each button acts
 * only in the phases that offer it. Every opening gets a new session number, and work resuming
 * after a terminal call goes on only if the object still exists and live(session) holds. view() is
 * rebuilt from the current phase each time it is read.
 */
#include "features/card_terminal/presentation/card_charge_sheet.h"

#include <QCoroSignal>
#include <QCoroTask>
#include <QtCore/QPointer>
#include <QtCore/QStringList>

#include <utility>

#include "core/async/async_notifier.h"
#include "core/i18n/app_i18n.h"
#include "core/i18n/locale_rules.h"
#include "core/observability/report_caught.h"
#include "core/time/clock.h"
#include "features/card_terminal/card_display.h"

namespace vel {

namespace {

// `args` fill the "{}" of a text: "cardSheet.waiting" with "7" ends in "(7s)" in English.
QString chargeSheetText(bool arabic, const char* key, const QStringList& args = {})
{
  return translateArabicOrEnglish(arabic, QString::fromLatin1(key), args);
}

}  // namespace

QString unansweredLine(bool arabic, const QString& amount, const QString& time)
{
  const QString line = ltrIsolate(amount) + QStringLiteral(" · ") + ltrIsolate(time);
  // The leading U+200F is a right-to-left mark: it gives the line a strong first character, which
  // sets the direction of the whole line.
  return arabic ? QChar(0x200F) + line : line;
}

CardChargeSheet::CardChargeSheet(CardPaymentController& cards, CardChargeSheetPorts& ports, QObject* parent)
    : QObject(parent), cards_(cards), ports_(ports), ticker_(std::make_unique<ClockTimer>())
{
  ticker_->setInterval(1000);
  connect(ticker_.get(), &ClockTimer::timeout, this, [this] {
    // A tick that arrives after the sheet ended must not count or redraw.
    if (!shown_) return;
    ++seconds_;
    emit changed();
  });
}

CardChargeSheet::~CardChargeSheet()
{
  // Wakes a show() still waiting while its notifier exists; ended_ is null if the sheet was never
  // opened.
  ticker_->stop();
  if (ended_) emit ended_->fired();
}

QString CardChargeSheet::phase() const
{
  switch (phase_) {
    case Phase::starting: return QStringLiteral("starting");
    case Phase::waiting: return QStringLiteral("waiting");
    case Phase::approved: return QStringLiteral("approved");
    case Phase::declined: return QStringLiteral("declined");
    case Phase::cancelled: return QStringLiteral("cancelled");
    case Phase::unknown: return QStringLiteral("unknown");
    case Phase::resolving: return QStringLiteral("resolving");
  }
  return QString();
}

QCoro::Task<CardSheetResult> CardChargeSheet::show(Decimal amount, QString currency, std::optional<QString> cartKey)
{
  // Returns before session_ is touched, so the charge already running stays live.
  if (shown_) co_return CardSheetResult{};
  const QPointer<CardChargeSheet> self(this);
  ++session_;
  const int session = session_;
  amount_ = amount;
  currency_ = std::move(currency);
  cartKey_ = std::move(cartKey);
  phase_ = Phase::starting;
  attempt_.reset();
  seconds_ = 0;
  cancelling_ = false;
  result_ = CardSheetResult{};
  // Each opening waits on its own notifier, made before anything below can call finish(), which
  // fires it.
  ended_ = std::make_unique<AsyncNotifier>();
  AsyncNotifier* ended = ended_.get();
  // Must be set before charge() starts: live(), apply() and finish() all do nothing useful on a
  // sheet that is not shown.
  shown_ = true;
  emit shownChanged();
  emit changed();
  // An unanswered charge of the store is shown, and nothing is charged.
  const std::vector<CardAttemptPtr> open = cards_.unresolved();
  // charge() is started and not awaited; it runs on by itself while show() waits for the end of
  // the sheet.
  if (!open.empty()) showUnknown(open.back());
  else charge(session);
  // A refused charge can finish the sheet before this line is reached. The notifier has then
  // already fired, and waiting for it would never end, so the wait is skipped.
  if (self && self->live(session)) co_await qCoro(ended, &AsyncNotifier::fired);
  if (!self) co_return CardSheetResult{};
  co_return self->result_;
}

void CardChargeSheet::tryAgain()
{
  if (!shown_ || (phase_ != Phase::declined && phase_ != Phase::cancelled)) return;
  // Keeps the session, so the show() that opened the sheet goes on waiting and gets the result of
  // the new try.
  charge(session_);
}

QCoro::Task<void> CardChargeSheet::charge(int session)
{
  const QPointer<CardChargeSheet> self(this);
  phase_ = Phase::waiting;
  attempt_.reset();
  seconds_ = 0;
  cancelling_ = false;
  ticker_->start();
  emit changed();
  // The outcome is only noted in locals here and judged after the check below, because the sheet
  // may be gone by the time the await returns or throws.
  CardAttemptPtr attempt;
  std::optional<CardChargeBlock> blocked;
  bool failed = false;
  try {
    attempt = co_await cards_.charge(amount_, currency_, cartKey_);
  } catch (const CardChargeBlocked& refused) {
    blocked = refused.block();
  } catch (...) {
    // The charge may have reached the card before the ledger failed.
    reportCaught(u"charging a card from the card terminal sheet");
    failed = true;
  }
  if (!self || !self->live(session)) co_return;
  self->ticker_->stop();
  if (attempt) {
    self->apply(attempt);
  } else if (blocked && *blocked != CardChargeBlock::unresolved) {
    // Any block but `unresolved` ends the sheet closed. An `unresolved` block goes on to the
    // unanswered view below.
    self->finish(CardSheetAction::closed);
  } else {
    std::vector<CardAttemptPtr> open = self->cards_.unresolved();
    CardAttemptPtr newest = open.empty() ? nullptr : open.back();
    if (failed && !newest) {
      // After a failure with nothing listed as unresolved, the ledger's last attempt is shown.
      // With an empty ledger the attempt stays null and the view has no detail line.
      const std::vector<CardAttemptPtr> all = self->cards_.ledger().attempts();
      if (!all.empty()) newest = all.back();
    }
    self->showUnknown(newest);
  }
}

// `attempt` may be null; view() and checkTerminalNow() both test for that.
void CardChargeSheet::showUnknown(CardAttemptPtr attempt)
{
  ticker_->stop();
  attempt_ = std::move(attempt);
  phase_ = Phase::unknown;
  emit changed();
}

void CardChargeSheet::apply(const CardAttemptPtr& attempt)
{
  ticker_->stop();
  if (!shown_) return;
  attempt_ = attempt;
  cancelling_ = false;
  switch (attempt->state) {
    case CardPaymentState::approved: phase_ = Phase::approved; break;
    case CardPaymentState::declined: phase_ = Phase::declined; break;
    case CardPaymentState::cancelled: phase_ = Phase::cancelled; break;
    // An attempt still waiting for its card has no outcome either, so it gets the same warning as
    // an unknown one.
    case CardPaymentState::unknown:
    case CardPaymentState::pendingCard: phase_ = Phase::unknown; break;
  }
  emit changed();
  if (phase_ == Phase::approved) {
    // No button acts in the approved phase, so this timer is what ends the sheet. The session it
    // carries keeps it from ending a later opening, and its copy of the attempt becomes part of
    // the result.
    const int session = session_;
    Clock::singleShot(kApprovedShownMs, this, [this, session, attempt] {
      if (live(session) && phase_ == Phase::approved) finish(CardSheetAction::approved, attempt);
    });
  }
}

void CardChargeSheet::customerCancelled() { customerCancelledNow(); }

// Only asks the terminal to stop. When that works, the phase changes through charge(), whose await
// then gets the cancelled attempt.
QCoro::Task<void> CardChargeSheet::customerCancelledNow()
{
  if (!shown_ || phase_ != Phase::waiting || cancelling_) co_return;
  const QPointer<CardChargeSheet> self(this);
  const int session = session_;
  cancelling_ = true;
  emit changed();
  const bool stopped = co_await cards_.cancelPending();
  // Nothing was stopped, so the button comes back, unless charge() has moved the phase on
  // meanwhile. A late false from session 3 is ignored once session 4 is open.
  if (!stopped && self && self->live(session) && self->phase_ == Phase::waiting) {
    self->cancelling_ = false;
    emit self->changed();
  }
}

void CardChargeSheet::checkTerminal() { checkTerminalNow(); }

QCoro::Task<void> CardChargeSheet::checkTerminalNow()
{
  if (!shown_ || phase_ != Phase::unknown) co_return;
  const int session = session_;
  // Without an attempt there is nothing to hand to resolve(), so the charge is run again in the
  // same session.
  if (!attempt_) {
    co_await charge(session);
    co_return;
  }
  const QPointer<CardChargeSheet> self(this);
  // While resolving, close() and a second check are ignored, so attempt_ stays the one being asked
  // about.
  phase_ = Phase::resolving;
  emit changed();
  CardAttemptPtr answer;
  try {
    answer = co_await cards_.resolve(attempt_);
  } catch (...) {
    reportCaught(u"checking a card charge from the card terminal sheet");
  }
  if (!self || !self->live(session)) co_return;
  // A failed check falls back to the attempt already shown, known to be non-null from the test
  // above, so the unanswered view returns if it is still unresolved.
  if (!answer) answer = self->attempt_;
  if (answer->isUnresolved()) {
    self->showUnknown(answer);
  } else if (answer->state == CardPaymentState::approved && answer->orderRef != self->cards_.cartRef()) {
    // A charge of an earlier cart: it pays nothing here.
    self->attempt_ = answer;
    // Borrows the declined phase for its buttons; earlierPayment() then swaps the words. Going
    // through apply() would end the sheet as approved and count this cart as paid: an approval for
    // order A must not settle order B.
    self->phase_ = Phase::declined;
    emit self->changed();
  } else {
    self->apply(answer);
  }
}

void CardChargeSheet::payCash()
{
  if (shown_ && (phase_ == Phase::declined || phase_ == Phase::cancelled)) finish(CardSheetAction::payCash);
}

void CardChargeSheet::close()
{
  // Starting, waiting, resolving and approved are left out: there the outcome is still being
  // awaited or about to be returned.
  if (shown_ && (phase_ == Phase::declined || phase_ == Phase::cancelled || phase_ == Phase::unknown))
    finish(CardSheetAction::closed);
}

// The state is settled before any signal goes out, so listeners see a closed sheet and a second
// call returns early. The notifier fires last and lets show() return result_.
void CardChargeSheet::finish(CardSheetAction action, CardAttemptPtr attempt)
{
  ticker_->stop();
  if (!shown_) return;
  result_ = CardSheetResult{action, std::move(attempt)};
  shown_ = false;
  emit shownChanged();
  emit changed();
  if (ended_) emit ended_->fired();
}

bool CardChargeSheet::earlierPayment()
{
  return attempt_ && attempt_->state == CardPaymentState::approved && attempt_->orderRef != cards_.cartRef();
}

QVariantMap CardChargeSheet::view()
{
  const bool ar = ports_.arabic();
  const auto t = [ar](const char* key, const QStringList& args = {}) { return chargeSheetText(ar, key, args); };
  const bool demo = cards_.enabled();
  QVariantMap v;
  v[QStringLiteral("title")] = demo ? t("cardSheet.titleDemo") : t("cardSheet.title");
  v[QStringLiteral("demo")] = demo;
  // The same three phases that close() accepts; the two lists have to change together.
  v[QStringLiteral("closeShown")] =
      phase_ == Phase::declined || phase_ == Phase::cancelled || phase_ == Phase::unknown;
  v[QStringLiteral("closeTip")] = t("cardSheet.close");
  const QString amount = ports_.amountText(amount_, currency_);
  v[QStringLiteral("amount")] = amount;
  QStringList details;
  switch (phase_) {
    case Phase::starting:
    case Phase::waiting:
      v[QStringLiteral("icon")] = QStringLiteral("credit_card");
      v[QStringLiteral("tone")] = QString();
      v[QStringLiteral("heading")] = t("cardSheet.tap");
      v[QStringLiteral("body")] = t("cardSheet.waiting", {QString::number(seconds_)});
      v[QStringLiteral("primary")] = QString();
      v[QStringLiteral("secondary")] = cancelling_ ? t("cardSheet.cancelling") : t("cardSheet.customerCancelled");
      v[QStringLiteral("secondaryOn")] = !cancelling_;
      break;
    case Phase::approved: {
      v[QStringLiteral("icon")] = QStringLiteral("check_circle");
      v[QStringLiteral("tone")] = QStringLiteral("success");
      v[QStringLiteral("heading")] = t("cardSheet.approved");
      v[QStringLiteral("body")] = QString();
      if (attempt_ && attempt_->result) {
        // Each value keeps its own order inside the line of the language.
        const TerminalResult& r = *attempt_->result;
        // Each detail is optional: a value that is missing or empty adds no line.
        const QString card = cardLabel(r.last4.value_or(QString()), r.scheme.value_or(QString()));
        if (!card.isEmpty()) details << t("cardSheet.detail.card", {ltrIsolate(card)});
        if (r.authCode && !r.authCode->isEmpty()) details << t("cardSheet.detail.authCode", {ltrIsolate(*r.authCode)});
        if (r.rrn && !r.rrn->isEmpty()) details << t("cardSheet.detail.rrn", {ltrIsolate(*r.rrn)});
      }
      v[QStringLiteral("primary")] = QString();
      v[QStringLiteral("secondary")] = QString();
      break;
    }
    case Phase::declined:
    case Phase::cancelled: {
      const bool earlier = earlierPayment();
      v[QStringLiteral("icon")] = phase_ == Phase::cancelled ? QStringLiteral("cancel") : QStringLiteral("error");
      v[QStringLiteral("tone")] = QStringLiteral("danger");
      // Tested first, because this view also sits in the declined phase although its attempt was
      // approved; the decline texts would be untrue here.
      if (earlier) {
        v[QStringLiteral("heading")] = t("cardSheet.earlier");
        v[QStringLiteral("body")] = t("cardSheet.earlierBody");
      } else if (phase_ == Phase::cancelled) {
        v[QStringLiteral("heading")] = t("cardSheet.cancelled");
        v[QStringLiteral("body")] = t("cardSheet.nothingCharged");
      } else {
        v[QStringLiteral("heading")] = t("cardSheet.notCompleted");
        // An attempt without a result gives no reason, and cardDeclineMessage takes that as well.
        const std::optional<TerminalDeclineReason> reason =
            attempt_ && attempt_->result ? attempt_->result->declineReason : std::nullopt;
        v[QStringLiteral("body")] = cardDeclineMessage(reason, ar);
      }
      v[QStringLiteral("primary")] = t("cardSheet.tryAgain");
      v[QStringLiteral("secondary")] = t("cardSheet.payCash");
      v[QStringLiteral("secondaryOn")] = true;
      break;
    }
    case Phase::unknown:
    case Phase::resolving: {
      v[QStringLiteral("icon")] = QStringLiteral("info");
      v[QStringLiteral("tone")] = QStringLiteral("warning");
      v[QStringLiteral("heading")] = t("cardSheet.noAnswer");
      v[QStringLiteral("body")] = t("cardSheet.noAnswerBody");
      if (attempt_) {
        // The attempt may belong to an earlier charge, so its own currency is used; the sheet's
        // currency stands in only when that one is blank.
        const QString code = attempt_->currency.trimmed().isEmpty() ? currency_ : attempt_->currency;
        details << unansweredLine(ar, ports_.amountText(attempt_->amount, code), cardTime(attempt_->createdAt));
      }
      const bool resolving = phase_ == Phase::resolving;
      v[QStringLiteral("primary")] = resolving ? t("cardSheet.asking") : t("cardSheet.checkTerminal");
      v[QStringLiteral("primaryOn")] = !resolving;
      v[QStringLiteral("secondary")] = t("cardSheet.closeLater");
      v[QStringLiteral("secondaryOn")] = !resolving;
      break;
    }
  }
  // Both flags are present in every phase; a branch above sets one only where it matters, and the
  // rest default to on, even beside an empty label.
  if (!v.contains(QStringLiteral("primaryOn"))) v[QStringLiteral("primaryOn")] = true;
  if (!v.contains(QStringLiteral("secondaryOn"))) v[QStringLiteral("secondaryOn")] = true;
  v[QStringLiteral("details")] = details;
  return v;
}

}  // namespace vel
