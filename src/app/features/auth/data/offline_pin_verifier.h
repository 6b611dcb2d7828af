#pragma once
// The offline check of the POS PIN: a salted, iterated verifier of the last
// PIN the back end accepted on this till, valid for the rest of the working
// day and at most 12 hours.
//
// Beyond the plain verifier, the record is bound to a random secret of this
// till kept in the secret store ("offline_pin_secret_v1"): the stored "hash"
// is keyed with it, so a copied preference file alone cannot be searched for
// the 10,000 possible PINs, and a "seal" (HMAC under the same secret) covers
// every field, attempts and expiry included, so nobody can reset the try
// count or stretch the validity by editing the file. A record whose seal
// fails is removed and reads as unavailable. Each wrong-try count is written
// durably before the PIN is compared, and a clock earlier than the save time
// reads as expired (a wound-back clock cannot revive a record).
#include <QtCore/QByteArray>
#include <QtCore/QDateTime>
#include <QtCore/QFuture>
#include <QtCore/QString>
#include <optional>

#include <nlohmann/json_fwd.hpp>

namespace QCoro { template <typename T> class Task; }

namespace vel {

class CacheHelper;

enum class OfflineVerifyResult { success, wrongPin, locked, unavailable };
QString offlineVerifyResultName(OfflineVerifyResult r);

struct OfflinePinRecord {
  QString userId;
  QString deviceId;
  QString salt;       // Base64 of 16 bytes
  QString hash;       // Base64 of 32 bytes (keyed verifier)
  QString savedAt;    // local ISO date-time, no zone
  QString expiresAt;  // local ISO date-time, no zone
  int attempts = 0;
  QString seal;       // Base64 HMAC-SHA256 over the fields above

  nlohmann::ordered_json toJson() const;
  // Nothing when a field is missing or of the wrong type.
  static std::optional<OfflinePinRecord> fromJson(const nlohmann::ordered_json& j);
  bool operator==(const OfflinePinRecord&) const = default;
};

class OfflinePinVerifier {
 public:
  static inline const QString kPrefKey = QStringLiteral("offline_pos_pin_verifier_v1");
  static inline const QString kSecretKey = QStringLiteral("offline_pin_secret_v1");
  static constexpr int kRounds = 10000;
  static constexpr int kMaxAttempts = 5;
  static constexpr qint64 kMaxValiditySecs = 43200;

  // The record and the till secret live in `prefs`. A store that goes while
  // a save or a check is on its way is written no more (a save then reports
  // false).
  //
  // Builds and stores a new record (attempts 0); false when it could not be
  // written (the previous record then stays).
  static QCoro::Task<bool> save(CacheHelper& prefs, QString deviceId, QString pin, QString userId);
  // save, not awaited, after a PIN the back end accepted: a failed save
  // only means no offline unlock until the next one. Nothing without a user
  // or a PIN.
  static void saveInBackground(CacheHelper& prefs, QString deviceId, QString pin, QString userId);
  static QCoro::Task<OfflineVerifyResult> verify(CacheHelper& prefs, QString deviceId, QString pin, QString userId);
  static QCoro::Task<void> clear(CacheHelper& prefs);

  // The record for this user and device when it is readable, sealed, not
  // expired and not from the future; removes it when unreadable, unsealed or
  // expired.
  static std::optional<OfflinePinRecord> readValid(CacheHelper& prefs, const QString& deviceId,
                                                   const QString& userId);

  // --- building blocks (pure; exposed for the known-answer test) ---
  // The iterated HMAC-SHA256 (PBKDF2's F without the block index), raw 32 bytes.
  static QByteArray derive(const QString& pin, const QByteArray& salt, int rounds = kRounds);
  // derive() on a worker thread, on copies of its inputs.
  static QFuture<QByteArray> deriveInBackground(QString pin, QByteArray salt);
  // The stored "hash": HMAC-SHA256 under the till secret's hash key of the
  // derived bytes, Base64.
  static QString keyedHash(const QByteArray& tillSecret, const QByteArray& derived);
  // The seal of every field but the seal itself, Base64.
  static QString sealOf(const QByteArray& tillSecret, const OfflinePinRecord& record);
  // The earlier of 23:59:59 of now's day and now + 12 h.
  static QDateTime expiryFor(const QDateTime& now);
  static QString isoLocal(const QDateTime& t);
  // Equal lengths and every character compared.
  static bool constantTimeEquals(const QString& a, const QString& b);

  // The till secret; made (and durably stored) when absent. Nothing when it
  // cannot be stored.
  static QCoro::Task<std::optional<QByteArray>> tillSecret(CacheHelper& prefs, bool create);
};

}  // namespace vel
