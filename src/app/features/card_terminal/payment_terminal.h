#pragma once
// A card payment terminal as the till uses it: a sale for an amount under
// the caller's reference (one reference, one transaction), what the
// terminal knows of a reference later, stopping the sale in flight, a void
// or a refund of an earlier sale, and the terminal's batch of approvals.
//
// Results are kept on the device (the simulated host's journal, the card
// attempts) in a lenient JSON form that never fails on a missing or odd
// member, so that a result written by a newer till still loads. Card data
// never reaches that form: its raw map is sanitised on the way in and out.
#include <QtCore/QDateTime>
#include <QtCore/QString>

#include <optional>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/money/decimal.h"

namespace QCoro { template <typename T> class Task; }

namespace vel {

// approved: the money moved (for a reversal: went back); declined: the
// terminal refused, with a reason; unknown: the till could not learn the
// outcome and the card may have been charged (ask queryStatus later);
// cancelled: stopped before it completed.
enum class TerminalTxnStatus { approved, declined, unknown, cancelled };
enum class TerminalTxnType { sale, refund, voidSale };
// notFound: no transaction under that reference; notAllowed: refused in
// the terminal's present state (a second sale in flight, an amount of 0 or
// less, a void after a reversal, a refund above what is left).
enum class TerminalDeclineReason { insufficientFunds, cardBlocked, notFound, notAllowed, other };

// The names on the wire, and back. A name is matched exactly: an unknown
// one reads as unknown (status), sale (type) or other (reason); an absent
// reason is none.
QString terminalStatusName(TerminalTxnStatus status);
QString terminalTypeName(TerminalTxnType type);
QString declineReasonName(TerminalDeclineReason reason);
TerminalTxnStatus terminalStatusFrom(const std::optional<QString>& name);
TerminalTxnType terminalTypeFrom(const std::optional<QString>& name);
std::optional<TerminalDeclineReason> declineReasonFrom(const std::optional<QString>& name);

// One answer of a terminal. The amount is in currency units.
struct TerminalResult {
  TerminalTxnStatus status = TerminalTxnStatus::unknown;
  TerminalTxnType type = TerminalTxnType::sale;
  QString ref;
  QString terminalId;
  // When the terminal answered, in local time.
  QDateTime timestamp;
  Decimal amount;
  QString currency;
  std::optional<QString> rrn;
  std::optional<QString> authCode;
  std::optional<QString> last4;
  std::optional<QString> scheme;
  std::optional<TerminalDeclineReason> declineReason;
  // The provider's extra data, a JSON object; never card data once stored.
  nlohmann::ordered_json raw = nlohmann::ordered_json::object();

  // "status", "type", "ref", "terminal_id", "timestamp" (UTC, ISO-8601 with
  // "Z"), "amount" (a number with a fraction), "currency", then "rrn",
  // "auth_code", "last4", "scheme", "decline_reason" when present and "raw"
  // (sanitised) when not empty.
  nlohmann::ordered_json toJson() const;
  // Never fails: a missing or unreadable member takes its default (an
  // unreadable time is now, an unreadable amount 0).
  static TerminalResult fromJson(const nlohmann::ordered_json& json);
  bool operator==(const TerminalResult&) const = default;
};

// One approval of a terminal's batch; a void or refund names the sale it
// gave back.
struct SettlementEntry {
  TerminalTxnType type = TerminalTxnType::sale;
  Decimal amount;
  QDateTime timestamp;
  std::optional<QString> ref;
  std::optional<QString> originalRef;
  std::optional<QString> rrn;
  std::optional<QString> authCode;
  std::optional<QString> last4;
  std::optional<QString> scheme;

  nlohmann::ordered_json toJson() const;
  bool operator==(const SettlementEntry&) const = default;
};

// The entries of one batch request, oldest first.
struct SettlementReport {
  std::vector<SettlementEntry> entries;
  bool operator==(const SettlementReport&) const = default;
};

class PaymentTerminal {
 public:
  virtual ~PaymentTerminal() = default;
  // The provider's name, written with every transaction the till keeps.
  virtual QString provider() = 0;
  virtual QString terminalId() = 0;
  // Charges the card. A reference the terminal answered before gets that
  // same answer again, with no new charge. One sale at a time: a second
  // while one runs, or an amount of 0 or less, is declined (notAllowed) at
  // once. A caller reads a thrown error as an unknown outcome.
  virtual QCoro::Task<TerminalResult> startSale(Decimal amount, QString currency, QString ref) = 0;
  // What the terminal knows of `ref` now: unknown while that sale is still
  // in flight, the stored answer once it has one, else declined (notFound).
  virtual QCoro::Task<TerminalResult> queryStatus(QString ref) = 0;
  // Stops the sale in flight, whose caller then gets cancelled; false when
  // none was in flight.
  virtual QCoro::Task<bool> cancelPending() = 0;
  // Cancels the whole of the approved sale `originalRef`, under `ref`.
  virtual QCoro::Task<TerminalResult> voidSale(QString originalRef, QString ref) = 0;
  // Gives `amount` of the approved sale `originalRef` back, under `ref`.
  virtual QCoro::Task<TerminalResult> refund(QString originalRef, QString ref, Decimal amount) = 0;
  // The approvals of `terminalId` timed within from..to, both ends included.
  virtual QCoro::Task<SettlementReport> settlementReport(QDateTime from, QDateTime to, QString terminalId) = 0;
};

// The cashier's words for a decline reason.
QString cardDeclineMessage(std::optional<TerminalDeclineReason> reason, bool arabic);

// What a terminal's amounts are compared within: a refund may reach the
// sale's amount plus this much.
inline Decimal terminalAmountTolerance() { return Decimal::fromRaw(500); }

}  // namespace vel
