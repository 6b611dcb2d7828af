#pragma once
// The journal of every card charge the till starts on a terminal: written
// before the terminal is asked and again when it answers, so that an
// approved charge is neither lost when the app stops, the link drops or the
// order fails to place, nor taken twice for one cart. One attempt per
// charge, with whether it paid an order and whether it went back (a void,
// or refunds that may come in parts), kept in "card_terminal_ledger_v1" as
// one JSON array in ledger order; it belongs to the device and survives
// sign-out. Read once, then held in memory.
//
// Attempts are shared: a query hands out the ledger's own objects, and a
// change becomes durable when the attempt is upserted. Each write carries
// the whole ledger, after retention: 60 days for settled attempts, and at
// most 2,000 attempts, never dropping one whose outcome or reversal is open.
#include <QtCore/QDateTime>
#include <QtCore/QString>

#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/money/decimal.h"
#include "features/card_terminal/payment_terminal.h"

namespace QCoro { template <typename T> class Task; }

namespace vel {

class CacheHelper;

// pendingCard: written before the terminal was asked; unknown: no usable
// answer. Both are unresolved and block the store's next charge.
enum class CardPaymentState { pendingCard, approved, declined, unknown, cancelled };
// failed: the terminal declined or cancelled the latest request.
enum class CardReversalState { none, pending, done, failed };

QString cardPaymentStateName(CardPaymentState state);
QString cardReversalStateName(CardReversalState state);
// Matched exactly: any other text is unknown (state) or none (reversal).
CardPaymentState cardPaymentStateFrom(const std::optional<QString>& name);
CardReversalState cardReversalStateFrom(const std::optional<QString>& name);

// A refund that went through before the latest reversal request of a
// charge refunded line by line.
struct CardEarlierReversal {
  QString ref;
  std::optional<QString> key;
  Decimal amount;
  bool operator==(const CardEarlierReversal&) const = default;
};

struct CardAttempt {
  QString ref;
  QString orderRef;
  int attempt = 1;
  Decimal amount;
  QString currency;
  QString provider;
  QString terminalId;
  CardPaymentState state = CardPaymentState::unknown;
  QDateTime createdAt;
  QDateTime updatedAt;
  std::optional<QString> storeId;
  std::optional<QString> shiftId;
  std::optional<TerminalResult> result;
  std::optional<QString> clientOrderId;
  std::optional<QString> serverOrderId;
  CardReversalState reversal = CardReversalState::none;
  std::optional<TerminalTxnType> reversalType;
  std::optional<QString> reversalRef;
  std::optional<TerminalResult> reversalResult;
  std::optional<QString> reversalKey;
  std::optional<QString> cartKey;
  // "earlier_reversals": the refunds done before the latest request, oldest
  // first; written only when there are some.
  std::vector<CardEarlierReversal> earlierReversals;

  bool isBound() const;
  bool isUnresolved() const;
  // What went back on the terminal so far: the earlier refunds and the
  // latest request when it is done (a done void gives back the whole).
  Decimal reversedAmount() const;
  // The card payment fields a placed order carries for this approval.
  nlohmann::ordered_json tenderMeta() const;

  // The stored form, keys in the ledger's order.
  nlohmann::ordered_json toJson() const;
  // Lenient; none for an entry whose "ref" reads as empty.
  static std::optional<CardAttempt> fromJson(const nlohmann::ordered_json& json);
  bool operator==(const CardAttempt&) const = default;
};

using CardAttemptPtr = std::shared_ptr<CardAttempt>;

// The preference could not be written; the ledger in memory holds the
// change all the same.
class CardLedgerWriteError : public std::runtime_error {
 public:
  CardLedgerWriteError() : std::runtime_error("the card attempt ledger could not be written") {}
};

class CardPaymentLedger {
 public:
  static inline const QString kPrefKey = QStringLiteral("card_terminal_ledger_v1");
  static constexpr std::size_t kLimit = 2000;
  static constexpr qint64 kKeepSeconds = 60LL * 24 * 3600;
  // The written document's length is a whole number of these bytes.
  static constexpr std::size_t kSizeStep = 16384;

  // `prefs` outlives the ledger.
  explicit CardPaymentLedger(CacheHelper& prefs);

  // The signed-in user's store; none without a user or store, or when it
  // cannot be read. Attempts of no store belong to every store, and with no
  // current store every attempt is listed.
  std::optional<QString> currentStore() const;

  // The current store's attempts, in ledger order.
  std::vector<CardAttemptPtr> attempts();
  std::vector<CardAttemptPtr> unresolved();
  // Reversal pending or failed.
  std::vector<CardAttemptPtr> pendingReversals();
  // Approved, unbound, not reversed, made under another cart ref than
  // `cartRef` (none differs from every one).
  std::vector<CardAttemptPtr> orphans(const std::optional<QString>& cartRef);
  // The newest approval of the current store waiting to pay `cartRef`.
  CardAttemptPtr heldApproval(const QString& cartRef);
  // Attempts of any store under `orderRef`.
  int attemptsFor(const QString& orderRef);
  // The newest approval of any store bound to the (trimmed) order id as its
  // client or server order id.
  CardAttemptPtr forOrder(const QString& orderId);

  // Stamps the attempt's updatedAt, replaces the attempt of its ref (or
  // appends it) and writes the ledger; throws CardLedgerWriteError when the
  // write failed.
  QCoro::Task<void> upsert(CardAttemptPtr attempt);
  // Sets each id given and not empty, then upserts.
  QCoro::Task<void> bind(CardAttemptPtr attempt, std::optional<QString> clientOrderId,
                         std::optional<QString> serverOrderId);
  // An offline sale's back-end id on every attempt bound to its client id
  // that has none yet.
  QCoro::Task<void> attachServerId(QString clientOrderId, QString serverOrderId);

  // The ledger as it stands, every store's (loaded at the first use).
  const std::vector<CardAttemptPtr>& all();

 private:
  bool mine(const CardAttempt& a, const std::optional<QString>& store) const;
  void read();
  // Retention over the ledger, kept as the new ledger; the document to
  // write.
  QString retained();

  CacheHelper& prefs_;
  bool loaded_ = false;
  std::vector<CardAttemptPtr> all_;
  // Each attempt's stored form as last read or upserted, beside it: a write
  // serialises only the attempt it upserts, not the 2,000 around it.
  std::vector<std::string> texts_;
};

}  // namespace vel
