#pragma once
// The one place the till talks to the payment terminal for its own sales:
// it charges the cart, asks the terminal again about a charge whose outcome
// is unknown, stops a sale waiting for the card, gives an order's card
// payment back (a void, or refunds line by line), and binds an approval to
// the order it paid once that order is placed. Every step is written to the
// card attempt ledger before and after the terminal is asked, so the till
// always knows which cards were charged.
//
// A cart ref (a UUID v4) names the cart being sold; each charge for it is
// the cart ref, "-" and its number. An approval is held for the cart until
// the order is placed; a new cart ref starts after every placement and when
// a held approval no longer fits the amount, and an approval left behind is
// an orphan that needs a void. A charge with no known outcome blocks the
// store's next charge until it is resolved, so one card is never charged
// twice for a sale the till lost track of.
#include <QtCore/QObject>
#include <QtCore/QString>

#include <exception>
#include <memory>
#include <optional>
#include <vector>

#include "features/card_terminal/card_payment_ledger.h"
#include "features/card_terminal/card_reversal.h"
#include "features/card_terminal/payment_terminal.h"

namespace QCoro { template <typename T> class Task; }

namespace vel {

class ManualCardEntry;

// Which terminal serves a card payment: the one configured now (none while
// the store's mode is off), and the one that serves earlier transactions of
// a provider whatever the mode.
class CardTerminalSource {
 public:
  virtual ~CardTerminalSource() = default;
  virtual std::shared_ptr<PaymentTerminal> current() = 0;
  virtual std::shared_ptr<PaymentTerminal> forProvider(const QString& provider) = 0;
};

// The store and the active shift a new attempt is written under; none when
// there is none or it cannot be read.
class CardAttemptScope {
 public:
  virtual ~CardAttemptScope() = default;
  virtual std::optional<QString> storeId() = 0;
  virtual std::optional<QString> shiftId() = 0;
};

// Why charge refuses: no terminal, an amount not above 0, or an earlier
// charge of this store with no known outcome.
enum class CardChargeBlock { noTerminal, invalidAmount, unresolved };

class CardChargeBlocked : public std::exception {
 public:
  explicit CardChargeBlocked(CardChargeBlock block) : block_(block) {}
  CardChargeBlock block() const { return block_; }
  const char* what() const noexcept override { return "the card charge was refused"; }

 private:
  CardChargeBlock block_;
};

// The cashier's words for how a charge ended (empty for an approval) and
// for a refused charge, in the UI language.
QString cardAttemptMessage(const CardAttempt& attempt, bool arabic);
QString cardChargeBlockMessage(CardChargeBlock block, bool arabic);

class CardPaymentController : public QObject {
  Q_OBJECT

 public:
  // All four outlive the controller.
  CardPaymentController(CardPaymentLedger& ledger, CardTerminalSource& terminals, CardAttemptScope& scope,
                        ManualCardEntry& manual, QObject* parent = nullptr);

  CardPaymentLedger& ledger() { return ledger_; }
  // A current terminal exists.
  bool enabled();
  // The current cart's ref (made when missing).
  QString cartRef();
  // The approval held for the current cart, or none.
  CardAttemptPtr held();
  // The held approval is for `amount` (within 0.0005) and, when both carry
  // one, for the same cart key.
  bool isHeldFor(const std::optional<QString>& cartKey, const Decimal& amount);
  bool heldFor(const Decimal& amount) { return isHeldFor(std::nullopt, amount); }
  std::vector<CardAttemptPtr> unresolved() { return ledger_.unresolved(); }
  std::vector<CardAttemptPtr> pendingReversals() { return ledger_.pendingReversals(); }
  // Approvals that paid no order, for any cart but the current one.
  std::vector<CardAttemptPtr> orphans();

  // Charges `amount` for the current cart, whose content key is `cartKey`
  // when given (cardCartKey): a held approval of the same amount, and of the
  // same key when both carry one, is returned as it is; any other held
  // approval is left behind as an orphan and a new cart starts. The new
  // attempt carries the key. Throws CardChargeBlocked. A terminal that
  // fails leaves the attempt unknown.
  QCoro::Task<CardAttemptPtr> charge(Decimal amount, QString currency, std::optional<QString> cartKey = std::nullopt);
  // Asks the terminal what became of the attempt; unchanged while it does
  // not know.
  QCoro::Task<CardAttemptPtr> resolve(CardAttemptPtr attempt);
  // Whether the terminal stopped a sale in flight.
  QCoro::Task<bool> cancelPending();
  // Gives the order's card payment back under `key`: `amount` (what is left
  // of the charge when none, not above 0 or above what is left) as a void
  // when it is the whole charge made today, else as a refund. An order with
  // no approval bound is notTerminal; a key that went through before, or a
  // charge with nothing left, is done with no terminal call; any other line
  // refunded later is the next refund.
  QCoro::Task<CardReversalOutcome> reverseForOrder(std::optional<Decimal> amount, QString orderId, QString key);
  QCoro::Task<CardReversalOutcome> retryReversal(CardAttemptPtr attempt);
  QCoro::Task<CardReversalOutcome> voidOrphan(CardAttemptPtr attempt);
  // After a placement: the held approval is bound to the order when it was
  // paid by card, the typed slip is handed to the manual entry when no
  // approval paid it, and a new cart starts.
  QCoro::Task<void> onOrderPlaced(std::optional<QString> clientOrderId, QString method,
                                  std::optional<QString> serverOrderId);

 signals:
  void changed();

 private:
  QCoro::Task<CardReversalOutcome> reverse(CardAttemptPtr attempt, QString key, bool voidPreferred, Decimal amount);
  QCoro::Task<void> write(CardAttemptPtr attempt);

  CardPaymentLedger& ledger_;
  CardTerminalSource& terminals_;
  CardAttemptScope& scope_;
  ManualCardEntry& manual_;
  QString cartRef_;
};

}  // namespace vel
