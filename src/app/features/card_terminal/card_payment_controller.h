#pragma once
// The card payment of the current cart through the current terminal: the
// charge, the approval held for the cart until the order it paid is placed,
// and the binding of that approval to the placed order. A new cart
// reference starts after every placement, so an approval pays one order.
//
// Declined, cancelled and unanswered charges are answered with the
// cashier's words of why; nothing of them is held.
#include <QtCore/QObject>
#include <QtCore/QString>

#include <memory>
#include <optional>
#include <vector>

#include <nlohmann/json.hpp>

#include "features/card_terminal/card_reversal.h"
#include "features/card_terminal/payment_terminal.h"

namespace QCoro { template <typename T> class Task; }

namespace vel {

// An approved charge held for a cart.
struct HeldCardApproval {
  QString cartRef;
  TerminalResult result;
  QString provider;
  // The card payment fields the placed order carries.
  nlohmann::ordered_json tenderMeta() const;
};

// An approval bound to the order it paid.
struct BoundCardApproval {
  HeldCardApproval approval;
  QString clientOrderId;
  std::optional<QString> serverOrderId;
  // The key of the reversal asked for it, and whether the terminal gave
  // the money back.
  std::optional<QString> reversalKey;
  bool reversed = false;
};

struct CardChargeOutcome {
  TerminalTxnStatus status = TerminalTxnStatus::unknown;
  // Why it was not approved, in the UI language; empty when approved.
  QString message;
};

class CardPaymentController : public QObject {
  Q_OBJECT

 public:
  explicit CardPaymentController(std::shared_ptr<PaymentTerminal> terminal = nullptr, QObject* parent = nullptr);

  // The store's current terminal, or none.
  void setTerminal(std::shared_ptr<PaymentTerminal> terminal);
  bool enabled() const { return terminal_ != nullptr; }
  // The current cart's reference (made when missing).
  QString cartRef();
  const std::optional<HeldCardApproval>& held() const { return held_; }
  bool heldFor(const Decimal& total) const;
  // Charges `amount` on the current terminal for the current cart; an
  // approval is held for it.
  QCoro::Task<CardChargeOutcome> charge(Decimal amount, QString currency, bool arabic);
  // After a placement: an approval held for the cart is bound to the order
  // when it was paid by card, else kept among the orphans; then a new cart
  // starts.
  void onOrderPlaced(const QString& clientOrderId, const QString& method, const std::optional<QString>& serverOrderId);
  const std::vector<BoundCardApproval>& bound() const { return bound_; }
  // Gives the order's card payment back on the current terminal, under
  // `key`: `amount` (the whole charge when none, not above 0 or above the
  // charge) as a void when it is the whole charge made today, else as a
  // refund. An order with no bound approval is notTerminal; one reversed
  // before is done with no second terminal operation.
  QCoro::Task<CardReversalOutcome> reverseForOrder(std::optional<Decimal> amount, QString orderId, QString key);
  // An offline sale's back-end id, once it was uploaded: set on each
  // approval bound to that client order that has none yet.
  void attachServerId(const QString& clientOrderId, const QString& serverOrderId);
  // Approvals whose cart ended in an order not paid by card: the card was
  // charged for nothing and needs a void at the terminal.
  const std::vector<HeldCardApproval>& orphans() const { return orphans_; }

 signals:
  void changed();

 private:
  std::shared_ptr<PaymentTerminal> terminal_;
  QString cartRef_;
  int attempts_ = 0;
  std::optional<HeldCardApproval> held_;
  std::vector<BoundCardApproval> bound_;
  std::vector<HeldCardApproval> orphans_;
};

}  // namespace vel
