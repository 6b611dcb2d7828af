#include "features/card_terminal/card_payment_controller.h"

#include <QCoroTask>
#include <QtCore/QPointer>
#include <QtCore/QUuid>

#include <algorithm>
#include <utility>

#include "core/observability/report_caught.h"
#include "core/time/clock.h"

namespace vel {

QString cardDeclineMessage(std::optional<TerminalDeclineReason> reason, bool arabic)
{
  switch (reason.value_or(TerminalDeclineReason::other)) {
    case TerminalDeclineReason::insufficientFunds:
      return arabic ? QStringLiteral("الرصيد مش كفاية. اطلب من العميل كارت تاني أو يدفع كاش.")
                    : QStringLiteral("Insufficient funds. Ask for another card or cash.");
    case TerminalDeclineReason::cardBlocked:
      return arabic ? QStringLiteral("الكارت ده موقوف من البنك. اطلب كارت تاني أو كاش.")
                    : QStringLiteral("This card is blocked by the bank. Ask for another card or cash.");
    case TerminalDeclineReason::notAllowed:
      return arabic ? QStringLiteral("الماكينة مقبلتش العملية دي. جرّب تاني بعد لحظة.")
                    : QStringLiteral("The terminal refused this operation. Try again in a moment.");
    case TerminalDeclineReason::notFound:
    case TerminalDeclineReason::other:
      break;
  }
  return arabic ? QStringLiteral("البنك رفض العملية. مفيش فلوس اتخصمت.")
                : QStringLiteral("The bank declined. Nothing was charged.");
}

namespace {

QString cardOutcomeMessage(const TerminalResult& r, bool arabic)
{
  switch (r.status) {
    case TerminalTxnStatus::approved: return QString();
    case TerminalTxnStatus::declined:
      return (arabic ? QStringLiteral("العملية متمتش. ") : QStringLiteral("Payment not completed. ")) +
             cardDeclineMessage(r.declineReason, arabic);
    case TerminalTxnStatus::cancelled:
      return arabic ? QStringLiteral("العملية اتلغت. مفيش فلوس اتخصمت.")
                    : QStringLiteral("Payment cancelled. Nothing was charged.");
    case TerminalTxnStatus::unknown: break;
  }
  return arabic ? QStringLiteral("الماكينة مردتش بالنتيجة. ممكن تكون الفلوس اتخصمت. متجربش الكارت تاني قبل ما نتأكد "
                                 "من الماكينة.")
                : QStringLiteral("The terminal did not answer. The card may have been charged. Do not retry before "
                                 "checking the terminal.");
}

}  // namespace

nlohmann::ordered_json HeldCardApproval::tenderMeta() const
{
  nlohmann::ordered_json out = nlohmann::ordered_json::object();
  out["provider"] = provider.toStdString();
  out["terminal_id"] = result.terminalId.toStdString();
  out["idempotency_key"] = result.ref.toStdString();
  if (result.rrn) out["rrn"] = result.rrn->toStdString();
  if (result.authCode) out["auth_code"] = result.authCode->toStdString();
  if (result.last4) out["last4"] = result.last4->toStdString();
  if (result.scheme) out["scheme"] = result.scheme->toStdString();
  const QDateTime at = result.timestamp.isValid() ? result.timestamp : QDateTime::currentDateTime();
  out["captured_at"] = at.toUTC().toString(Qt::ISODateWithMs).toStdString();
  return out;
}

CardPaymentController::CardPaymentController(std::shared_ptr<PaymentTerminal> terminal, QObject* parent)
    : QObject(parent), terminal_(std::move(terminal))
{
}

void CardPaymentController::setTerminal(std::shared_ptr<PaymentTerminal> terminal)
{
  terminal_ = std::move(terminal);
  emit changed();
}

QString CardPaymentController::cartRef()
{
  if (cartRef_.isEmpty()) cartRef_ = QUuid::createUuid().toString(QUuid::WithoutBraces);
  return cartRef_;
}

bool CardPaymentController::heldFor(const Decimal& total) const
{
  return held_ && held_->cartRef == cartRef_ && held_->result.amount == total;
}

QCoro::Task<CardChargeOutcome> CardPaymentController::charge(Decimal amount, QString currency, bool arabic)
{
  std::shared_ptr<PaymentTerminal> terminal = terminal_;
  CardChargeOutcome out;
  if (!terminal || amount <= Decimal()) {
    out.message = cardOutcomeMessage(TerminalResult{}, arabic);
    co_return out;
  }
  const QString cart = cartRef();
  // One reference per attempt: a retry after a decline is a new transaction.
  const QString ref = QUuid::createUuid().toString(QUuid::WithoutBraces);
  const QPointer<CardPaymentController> self(this);
  const QString provider = terminal->provider();
  TerminalResult result;
  try {
    result = co_await terminal->startSale(amount, currency, ref);
  } catch (...) {
    // A driver that fails mid-sale leaves the outcome unknown.
    reportCaught(u"charging a card on the terminal");
    result = TerminalResult{};
  }
  if (result.ref.isEmpty()) result.ref = ref;
  if (result.terminalId.isEmpty()) result.terminalId = terminal->terminalId();
  if (result.currency.isEmpty()) result.currency = currency;
  out.status = result.status;
  out.message = cardOutcomeMessage(result, arabic);
  if (!self) co_return out;
  if (result.status == TerminalTxnStatus::approved && cart == cartRef_) {
    held_ = HeldCardApproval{cart, std::move(result), provider};
    emit changed();
  }
  co_return out;
}

void CardPaymentController::onOrderPlaced(const QString& clientOrderId, const QString& method,
                                          const std::optional<QString>& serverOrderId)
{
  if (held_ && method == u"credit") bound_.push_back({*held_, clientOrderId, serverOrderId});
  else if (held_) orphans_.push_back(*held_);
  held_.reset();
  cartRef_.clear();
  emit changed();
}

QCoro::Task<CardReversalOutcome> CardPaymentController::reverseForOrder(std::optional<Decimal> amount, QString orderId,
                                                                       QString key)
{
  if (orderId.isEmpty()) co_return CardReversalOutcome::notTerminal;
  const auto paid = [&](const BoundCardApproval& b) {
    return b.serverOrderId.value_or(QString()) == orderId || b.clientOrderId == orderId;
  };
  const auto found = std::find_if(bound_.begin(), bound_.end(), paid);
  if (found == bound_.end()) co_return CardReversalOutcome::notTerminal;
  if (!key.isEmpty() && found->reversedKeys.contains(key)) co_return CardReversalOutcome::done;
  const TerminalResult sale = found->approval.result;
  const Decimal charged = sale.amount;
  const Decimal left = charged - found->reversedAmount;
  if (found->reversed || left <= Decimal()) co_return CardReversalOutcome::done;
  const std::shared_ptr<PaymentTerminal> terminal = terminal_;
  if (!terminal) co_return CardReversalOutcome::unknown;
  if (key.isEmpty()) key = QUuid::createUuid().toString(QUuid::WithoutBraces);
  found->reversalKey = key;
  const Decimal asked = amount && *amount > Decimal() && *amount <= left ? *amount : left;
  const Decimal gap = asked > charged ? asked - charged : charged - asked;
  // A void cancels the whole sale, and only before the day's settlement;
  // once a part went back, only refunds are left.
  const bool sameDay = sale.timestamp.isValid() && sale.timestamp.toLocalTime().date() == Clock::now().toLocalTime().date();
  const bool asVoid = found->reversedAmount.isZero() && gap <= terminalAmountTolerance() && sameDay;
  const QPointer<CardPaymentController> self(this);
  TerminalResult answer;
  try {
    const QString saleRef = sale.ref;
    if (asVoid) answer = co_await terminal->voidSale(saleRef, key);
    else answer = co_await terminal->refund(saleRef, key, asked);
  } catch (...) {
    reportCaught(u"giving a card payment back on the terminal");
    answer = TerminalResult{};
  }
  if (!self) co_return CardReversalOutcome::unknown;
  switch (answer.status) {
    case TerminalTxnStatus::approved: break;
    case TerminalTxnStatus::declined:
    case TerminalTxnStatus::cancelled: co_return CardReversalOutcome::declined;
    case TerminalTxnStatus::unknown: co_return CardReversalOutcome::unknown;
  }
  // Found again: the list may have grown while the terminal answered.
  const auto again = std::find_if(bound_.begin(), bound_.end(), paid);
  if (again != bound_.end()) {
    again->reversedAmount = asVoid ? charged : again->reversedAmount + asked;
    again->reversedKeys.append(key);
    again->reversed = again->reversedAmount >= charged;
  }
  emit changed();
  co_return CardReversalOutcome::done;
}

void CardPaymentController::attachServerId(const QString& clientOrderId, const QString& serverOrderId)
{
  if (clientOrderId.isEmpty() || serverOrderId.isEmpty()) return;
  bool changed = false;
  for (auto& b : bound_)
    if (b.clientOrderId == clientOrderId && (!b.serverOrderId || b.serverOrderId->isEmpty())) {
      b.serverOrderId = serverOrderId;
      changed = true;
    }
  if (changed) emit this->changed();
}

}  // namespace vel
