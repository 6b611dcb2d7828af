#pragma once
// The settle call's idempotency key and what the last settle of an order
// said about it.
//
// A SettleKey belongs to one set of server tender ids: the same set (in any
// order) gives the same key, another set a new one. The key is kept through
// every retry of its set, also after a refusal: a key is only ever sent with
// one body (the ids go out sorted), so reusing it cannot settle anything
// else, and a new key for the same set could settle it twice.
#include <QtCore/QString>

#include <list>
#include <optional>
#include <utility>
#include <vector>

#include <nlohmann/json_fwd.hpp>

namespace vel {

class Failures;

class SettleKey {
 public:
  // The ids sorted ascending as text.
  static std::vector<QString> sorted(std::vector<QString> ids);
  static QString signatureOf(const std::vector<QString>& ids);

  // The key of this set of ids, made on first use.
  QString keyFor(const std::vector<QString>& tenderIds);
  // After a failed settle: the key stays for the same set.
  void afterFailure(const Failures& failure);
  // After a captured-card refusal: the set is about to change.
  void afterRefusal();

  const std::optional<QString>& key() const { return key_; }
  const std::optional<QString>& signature() const { return signature_; }

  // The reply's message, or the fixed text, when the reply says a card
  // charged on the terminal is missing from the bill; none otherwise.
  static std::optional<QString> capturedCardMessage(const nlohmann::ordered_json& reply, bool isArabic);

 private:
  std::optional<QString> key_;
  std::optional<QString> signature_;
};

struct SettleOutcome {
  QString status = QStringLiteral("completed");
  QString paymentStatus = QStringLiteral("paid");
  std::optional<QString> updatedAt;
  bool operator==(const SettleOutcome&) const = default;

  static SettleOutcome fromResponse(const nlohmann::ordered_json& reply);
};

// The outcomes of the last settles, by order: the till's is its checkout's
// data source's, which every settle goes through.
class SettleOutcomes {
 public:
  static constexpr int kCapacity = 64;

  // Records SettleOutcome::fromResponse(reply) for the order (nothing for an
  // empty id); the oldest order goes when a 65th is recorded.
  void record(const QString& orderId, const nlohmann::ordered_json& reply);
  std::optional<SettleOutcome> take(const QString& orderId);
  SettleOutcome takeOrLegacy(const QString& orderId);

 private:
  // Insertion order kept; a recorded order keeps its place.
  std::list<std::pair<QString, SettleOutcome>> table_;
};

}  // namespace vel
