#pragma once
// The shift's card takings as the till believes it charged and gave them
// back (the card attempt ledger) against what the terminal says it
// settled (its batch): both sides as comparable lines, paired first by the
// retrieval reference number, then by amount and nearest time. Anything
// left unpaired, or a terminal that did not answer, makes the
// reconciliation red; a red one closes the shift only with a manager's
// reason and approval. The last 60 stay on the device as a record in
// "card_terminal_recon_v1", which survives sign-out.
#include <QtCore/QDateTime>
#include <QtCore/QString>

#include <memory>
#include <optional>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/money/decimal.h"
#include "features/card_terminal/card_payment_ledger.h"
#include "features/card_terminal/payment_terminal.h"

namespace QCoro { template <typename T> class Task; }

namespace vel {

class CacheHelper;
class CardTerminalSource;

enum class ReconMatch { matched, posOnly, terminalOnly };
QString reconMatchName(ReconMatch match);

// One card movement on one side; the amount is positive, the type gives
// its sign.
struct ReconLine {
  TerminalTxnType type = TerminalTxnType::sale;
  Decimal amount;
  QDateTime timestamp;
  std::optional<QString> rrn;
  std::optional<QString> authCode;
  std::optional<QString> last4;
  std::optional<QString> scheme;
  // Till lines only: the server order id, else the client one.
  std::optional<QString> orderId;

  Decimal signedAmount() const { return type == TerminalTxnType::sale ? amount : -amount; }
  nlohmann::ordered_json toJson() const;
  bool operator==(const ReconLine&) const = default;
};

struct ReconRow {
  ReconMatch match = ReconMatch::matched;
  std::optional<ReconLine> pos;
  std::optional<ReconLine> terminal;
  // Paired by retrieval reference number.
  bool byRrn = false;

  // The till line's time, else the terminal line's.
  QDateTime time() const;
  nlohmann::ordered_json toJson() const;
  bool operator==(const ReconRow&) const = default;
};

struct CardReconciliation {
  QString shiftId;
  QString terminalId;
  QString provider = QStringLiteral("simulator");
  QDateTime from;
  QDateTime to;
  std::vector<ReconRow> rows;
  QDateTime createdAt;
  bool terminalReachable = true;
  std::optional<QString> managerReason;
  std::optional<QString> approverId;

  int matched() const;
  int posOnly() const;
  int terminalOnly() const;
  Decimal posNet() const;
  Decimal terminalNet() const;
  // An unreachable terminal or any unpaired row; differences inside a
  // pair never count.
  bool hasRed() const;
  CardReconciliation withApproval(const QString& approverId, const QString& reason) const;
  nlohmann::ordered_json toJson() const;
};

class CardReconciler {
 public:
  // Within these a line of the other side may pair by amount and time.
  static inline const Decimal kAmountSlack = Decimal::fromRaw(500);  // 0.0005
  static constexpr qint64 kTimeSlackSeconds = 600;

  // The till's lines of one terminal in the window from..to, oldest first:
  // a sale per approved charge that paid an order (or went back), a line
  // per reversal that went through.
  static std::vector<ReconLine> posLines(const std::vector<CardAttemptPtr>& attempts, const QDateTime& from,
                                         const QString& terminalId, const QDateTime& to);
  static std::vector<ReconLine> terminalLines(const SettlementReport& report);
  static std::vector<ReconRow> match(const std::vector<ReconLine>& pos, const std::vector<ReconLine>& terminal);
};

// CardReconciler::match.
std::vector<ReconRow> reconMatchLines(const std::vector<ReconLine>& pos, const std::vector<ReconLine>& terminal);
inline std::vector<ReconRow> CardReconciler::match(const std::vector<ReconLine>& pos,
                                                   const std::vector<ReconLine>& terminal)
{
  return reconMatchLines(pos, terminal);
}

class CardReconciliationStore {
 public:
  static inline const QString kPrefKey = QStringLiteral("card_terminal_recon_v1");
  static constexpr std::size_t kKept = 60;

  // All three outlive the store.
  CardReconciliationStore(CacheHelper& prefs, CardPaymentLedger& ledger, CardTerminalSource& terminals);

  // The window's reconciliation against `terminal`; a terminal that fails
  // gives an unreachable one, never a failure.
  QCoro::Task<CardReconciliation> build(QDateTime from, QString shiftId, std::shared_ptr<PaymentTerminal> terminal,
                                        QDateTime to);
  // Kept under its shift id (replacing the one before), at most 60;
  // false when the preference could not be written.
  QCoro::Task<bool> save(CardReconciliation reconciliation);
  // The terminal to reconcile against: the current one, else the one of
  // the window's newest approved charge; none when there is nothing to
  // reconcile.
  std::shared_ptr<PaymentTerminal> terminalFor(const QDateTime& from, const QDateTime& to);

 private:
  CacheHelper& prefs_;
  CardPaymentLedger& ledger_;
  CardTerminalSource& terminals_;
};

}  // namespace vel
