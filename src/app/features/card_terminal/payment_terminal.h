#pragma once
// A card payment terminal as the till uses it: one sale for an amount under
// the caller's reference (one reference, one transaction), a void or a
// refund of a sale, and their answers.
// Which terminal is current is the store's terminal mode; this build ships
// no terminal driver, so the till has none unless one is given.
#include <QtCore/QDateTime>
#include <QtCore/QString>

#include <optional>

#include "core/money/decimal.h"

namespace QCoro { template <typename T> class Task; }

namespace vel {

enum class TerminalTxnStatus { approved, declined, unknown, cancelled };
enum class TerminalDeclineReason { insufficientFunds, cardBlocked, notFound, notAllowed, other };

// One answer of a terminal to a sale.
struct TerminalResult {
  TerminalTxnStatus status = TerminalTxnStatus::unknown;
  QString ref;
  QString terminalId;
  QDateTime timestamp;
  Decimal amount;
  QString currency;
  std::optional<QString> rrn;
  std::optional<QString> authCode;
  std::optional<QString> last4;
  std::optional<QString> scheme;
  std::optional<TerminalDeclineReason> declineReason;
};

class PaymentTerminal {
 public:
  virtual ~PaymentTerminal() = default;
  // The provider's name, written into the order's card payment fields.
  virtual QString provider() = 0;
  virtual QString terminalId() = 0;
  // A terminal that cannot be reached answers `unknown`; it never throws.
  virtual QCoro::Task<TerminalResult> sale(Decimal amount, QString currency, QString ref) = 0;
  // Cancels the whole of a sale (`sale` as the terminal answered it) before
  // the day's settlement, under the caller's reference.
  virtual QCoro::Task<TerminalResult> voidSale(TerminalResult sale, QString ref) = 0;
  // Gives `amount` of a sale back to its card, under the caller's reference.
  virtual QCoro::Task<TerminalResult> refund(TerminalResult sale, Decimal amount, QString ref) = 0;
};

// The cashier's words for a decline reason.
QString cardDeclineMessage(std::optional<TerminalDeclineReason> reason, bool arabic);

}  // namespace vel
