/*
 * Keeps one record per till that lets an employee unlock with their PIN while the back end is out
 * of reach. save derives a slow hash from the PIN and a fresh salt, keys it with the till secret,
 * seals the whole record and stores it. verify runs the same derivation, but first goes through
 * readValid, which drops a record that is damaged, wrongly sealed or out of its time window. The
 * record and the till secret share one store, and either is useless without the other: a new
 * secret voids the old record. The derivation runs on a worker thread, so both coroutines watch
 * the store across their waits.
 */
#include "features/auth/data/offline_pin_verifier.h"

#include <QCoroFuture>
#include <QCoroTask>
#include <QtConcurrent/QtConcurrentRun>
#include <QtCore/QMessageAuthenticationCode>
#include <QtCore/QPointer>
#include <QtCore/QRandomGenerator>
#include <QtCore/QtEndian>

#include <nlohmann/json.hpp>

#include "core/helpers/cache_helper.h"
#include "core/time/clock.h"

namespace vel {

namespace {
using Json = nlohmann::ordered_json;

QByteArray hmac(const QByteArray& key, const QByteArray& message)
{
  return QMessageAuthenticationCode::hash(message, key, QCryptographicHash::Sha256);
}

QByteArray systemRandom(int n)
{
  // The buffer starts uninitialized, so the loop has to fill each of the n bytes. bounded(256)
  // excludes its upper limit and gives 0 to 255.
  QByteArray out(n, Qt::Uninitialized);
  for (int i = 0; i < n; ++i) out[i] = char(QRandomGenerator::system()->bounded(256));
  return out;
}

// Salts are 16 bytes, secrets 32.
QByteArray random(int n) { return systemRandom(n); }

// Strict on purpose: a stray character fails the decoding instead of being skipped, and a
// well-formed text of the wrong length is refused too. Callers can rely on the exact size once
// they hold a value.
std::optional<QByteArray> decodeBase64(const QString& text, int expectedSize)
{
  auto r = QByteArray::fromBase64Encoding(text.toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
  if (!r || r.decoded.size() != expectedSize) return std::nullopt;
  return r.decoded;
}

// A malformed or wrongly sized secret reads the same as a missing one, so tillSecret may replace
// it; a record sealed under the old one then fails its seal.
std::optional<QByteArray> currentSecret(const CacheHelper& prefs)
{
  auto stored = prefs.getDataString(OfflinePinVerifier::kSecretKey);
  if (!stored) return std::nullopt;
  return decodeBase64(*stored, 32);
}

std::optional<QString> textField(const Json& j, const char* key)
{
  auto it = j.find(key);
  if (it == j.end() || !it->is_string()) return std::nullopt;
  return QString::fromStdString(it->get<std::string>());
}

// Reads what isoLocal writes. The text has no zone, so it is taken as local time; the second
// format is a fallback, and the result is invalid when neither fits.
QDateTime parseLocal(const QString& text)
{
  QDateTime t = QDateTime::fromString(text, Qt::ISODateWithMs);
  if (!t.isValid()) t = QDateTime::fromString(text, Qt::ISODate);
  return t;
}

void removeRecord(CacheHelper& prefs) { prefs.removeData(OfflinePinVerifier::kPrefKey); }

// The last step of each write: the seal covers the attempts, so it must be computed anew after any
// field changes. Record and secret come by value because the coroutine outlives the caller's
// statement.
QCoro::Task<bool> writeRecord(CacheHelper& prefs, OfflinePinRecord record, QByteArray secret)
{
  record.seal = OfflinePinVerifier::sealOf(secret, record);
  const QString text = QString::fromStdString(record.toJson().dump());
  co_return co_await prefs.putString(OfflinePinVerifier::kPrefKey, text);
}
}  // namespace

QString offlineVerifyResultName(OfflineVerifyResult r)
{
  switch (r) {
    case OfflineVerifyResult::success: return QStringLiteral("OfflineVerifyResult.success");
    case OfflineVerifyResult::wrongPin: return QStringLiteral("OfflineVerifyResult.wrongPin");
    case OfflineVerifyResult::locked: return QStringLiteral("OfflineVerifyResult.locked");
    case OfflineVerifyResult::unavailable: return QStringLiteral("OfflineVerifyResult.unavailable");
  }
  return {};
}

Json OfflinePinRecord::toJson() const
{
  Json j = Json::object();
  j["userId"] = userId.toStdString();
  j["deviceId"] = deviceId.toStdString();
  j["salt"] = salt.toStdString();
  j["hash"] = hash.toStdString();
  j["expiresAt"] = expiresAt.toStdString();
  j["attempts"] = attempts;
  j["savedAt"] = savedAt.toStdString();
  j["seal"] = seal.toStdString();
  return j;
}

// All or nothing: one missing or mistyped field rejects the record, which readValid then removes.
std::optional<OfflinePinRecord> OfflinePinRecord::fromJson(const Json& j)
{
  if (!j.is_object()) return std::nullopt;
  OfflinePinRecord r;
  auto u = textField(j, "userId"), d = textField(j, "deviceId"), s = textField(j, "salt"), h = textField(j, "hash"),
       e = textField(j, "expiresAt"), sv = textField(j, "savedAt"), se = textField(j, "seal");
  if (!u || !d || !s || !h || !e || !sv || !se) return std::nullopt;
  auto a = j.find("attempts");
  if (a == j.end() || !a->is_number_integer()) return std::nullopt;
  const auto attempts = a->get<long long>();
  // The range check comes before the narrowing to int, so the cast below cannot change the value.
  if (attempts < 0 || attempts > 1000000) return std::nullopt;
  r.userId = *u;
  r.deviceId = *d;
  r.salt = *s;
  r.hash = *h;
  r.expiresAt = *e;
  r.savedAt = *sv;
  r.seal = *se;
  r.attempts = int(attempts);
  return r;
}

// The PIN is the HMAC key and the salt the first message; each further round hashes the previous
// result and XORs it into acc. With rounds = 3 the answer is u1 ^ u2 ^ u3, and with 1 or less it
// is just u1. Changing the round count makes stored hashes unmatchable.
QByteArray OfflinePinVerifier::derive(const QString& pin, const QByteArray& salt, int rounds)
{
  const QByteArray key = pin.toUtf8();
  QMessageAuthenticationCode mac(QCryptographicHash::Sha256, key);
  mac.addData(salt);
  QByteArray u = mac.result();
  QByteArray acc = u;
  for (int i = 1; i < rounds; ++i) {
    // reset drops the message but keeps the key, so the PIN need not be set again each round.
    mac.reset();
    mac.addData(u);
    u = mac.result();
    for (int k = 0; k < acc.size(); ++k) acc[k] = char(acc[k] ^ u[k]);
  }
  return acc;
}

QFuture<QByteArray> OfflinePinVerifier::deriveInBackground(QString pin, QByteArray salt)
{
  return QtConcurrent::run([pin = std::move(pin), salt = std::move(salt)] { return derive(pin, salt); });
}

QString OfflinePinVerifier::keyedHash(const QByteArray& tillSecret, const QByteArray& derived)
{
  // The label gives the hash a key of its own, apart from the seal key made from the same secret.
  // Changing either label voids the records already stored.
  const QByteArray hashKey = hmac(tillSecret, "velmora/offline-pin/hash/v1");
  return QString::fromLatin1(hmac(hashKey, derived).toBase64());
}

QString OfflinePinVerifier::sealOf(const QByteArray& tillSecret, const OfflinePinRecord& r)
{
  // Length-prefixed fields, so no two different records share a text.
  QByteArray text;
  auto add = [&](const QString& field) {
    const QByteArray b = field.toUtf8();
    char len[4];
    // A four-byte length goes before each field: "12" then "3" becomes 2,"12",1,"3", while "1"
    // then "23" becomes 1,"1",2,"23". Without it both would read "123" and share a seal. The order
    // of the add calls is part of the format as well.
    qToBigEndian<quint32>(quint32(b.size()), len);
    text.append(len, 4);
    text.append(b);
  };
  add(r.userId);
  add(r.deviceId);
  add(r.salt);
  add(r.hash);
  add(r.savedAt);
  add(r.expiresAt);
  add(QString::number(r.attempts));
  const QByteArray sealKey = hmac(tillSecret, "velmora/offline-pin/seal/v1");
  return QString::fromLatin1(hmac(sealKey, text).toBase64());
}

QDateTime OfflinePinVerifier::expiryFor(const QDateTime& now)
{
  const QDateTime local = now.toLocalTime();
  const QDateTime endOfDay(local.date(), QTime(23, 59, 59));
  // Saved at 08:00, a record ends at 20:00, as 12 hours come before the day's end; saved at 15:00,
  // it ends at 23:59:59 and not at 03:00.
  const QDateTime later = local.addSecs(kMaxValiditySecs);
  return endOfDay < later ? endOfDay : later;
}

QString OfflinePinVerifier::isoLocal(const QDateTime& t)
{
  const QDateTime local = t.toLocalTime();
  return local.date().toString(Qt::ISODate) + QLatin1Char('T') + local.time().toString(QStringLiteral("HH:mm:ss.zzz"));
}

bool OfflinePinVerifier::constantTimeEquals(const QString& a, const QString& b)
{
  if (a.size() != b.size()) return false;
  ushort diff = 0;
  // Differences are gathered with OR and judged once at the end, so the time taken doesn't tell
  // where the first mismatch is.
  for (qsizetype i = 0; i < a.size(); ++i) diff |= ushort(a[i].unicode() ^ b[i].unicode());
  return diff == 0;
}

QCoro::Task<std::optional<QByteArray>> OfflinePinVerifier::tillSecret(CacheHelper& prefs, bool create)
{
  if (auto s = currentSecret(prefs)) co_return s;
  if (!create) co_return std::nullopt;
  const QByteArray secret = random(32);
  const bool ok = co_await prefs.putString(kSecretKey, QString::fromLatin1(secret.toBase64()));
  // A secret that was not stored must not be used: the record sealed with it could not be checked
  // later.
  if (!ok) co_return std::nullopt;
  co_return secret;
}

// The task starts at once and runs on after its handle is dropped, so nobody sees its result.
void OfflinePinVerifier::saveInBackground(CacheHelper& prefs, QString deviceId, QString pin, QString userId)
{
  if (userId.isEmpty() || pin.isEmpty()) return;
  (void)save(prefs, std::move(deviceId), std::move(pin), std::move(userId));
}

QCoro::Task<bool> OfflinePinVerifier::save(CacheHelper& prefs, QString deviceId, QString pin, QString userId)
{
  // Set before the first wait, since `prefs` may dangle after one; the pointer turns null when the
  // store is destroyed and is tested after each wait.
  const QPointer<CacheHelper> store = &prefs;
  const auto secret = co_await tillSecret(prefs, true);
  if (!secret || !store) co_return false;
  const QByteArray salt = random(16);
  const QByteArray derived = co_await deriveInBackground(pin, salt);
  if (!store) co_return false;
  const QDateTime now = Clock::now();
  OfflinePinRecord r;
  r.userId = userId;
  r.deviceId = deviceId;
  r.salt = QString::fromLatin1(salt.toBase64());
  r.hash = keyedHash(*secret, derived);
  r.savedAt = isoLocal(now);
  r.expiresAt = isoLocal(expiryFor(now));
  r.attempts = 0;
  co_return co_await writeRecord(*store, r, *secret);
}

QCoro::Task<void> OfflinePinVerifier::clear(CacheHelper& prefs)
{
  // Only the record goes; the till secret stays for the next save.
  co_await prefs.removeData(kPrefKey);
}

std::optional<OfflinePinRecord> OfflinePinVerifier::readValid(CacheHelper& prefs, const QString& deviceId,
                                                              const QString& userId)
{
  const auto raw = prefs.getDataString(kPrefKey);
  if (!raw || raw->isEmpty()) return std::nullopt;
  // With exceptions off, bad JSON gives a discarded value, which is no object, so fromJson refuses
  // it.
  const Json j = Json::parse(raw->toStdString(), nullptr, false);
  auto record = OfflinePinRecord::fromJson(j);
  if (!record) {
    removeRecord(prefs);
    return std::nullopt;
  }
  // Another employee's record stays: it is theirs until the next save.
  if (record->userId != userId || record->deviceId != deviceId) return std::nullopt;
  const auto secret = currentSecret(prefs);
  // The seal is checked before the dates are believed. A lost secret counts as a failed seal,
  // because nothing can vouch for the record any more.
  if (!secret || !constantTimeEquals(sealOf(*secret, *record), record->seal) ||
      !decodeBase64(record->salt, 16) || !decodeBase64(record->hash, 32)) {
    removeRecord(prefs);
    return std::nullopt;
  }
  const QDateTime saved = parseLocal(record->savedAt);
  const QDateTime expires = parseLocal(record->expiresAt);
  const QDateTime now = Clock::now().toLocalTime();
  // Both ends are inclusive: a check in the very millisecond of the save still passes.
  if (!saved.isValid() || !expires.isValid() || now > expires || now < saved) {
    removeRecord(prefs);
    return std::nullopt;
  }
  return record;
}

QCoro::Task<OfflineVerifyResult> OfflinePinVerifier::verify(CacheHelper& prefs, QString deviceId, QString pin,
                                                            QString userId)
{
  const QPointer<CacheHelper> store = &prefs;
  auto record = readValid(prefs, deviceId, userId);
  if (!record) co_return OfflineVerifyResult::unavailable;
  // A locked record is left in place, so the lock holds until a new save, a clear or the expiry.
  if (record->attempts >= kMaxAttempts) co_return OfflineVerifyResult::locked;
  const auto secret = currentSecret(prefs);
  if (!secret) co_return OfflineVerifyResult::unavailable;
  // readValid has already required 16 bytes here, so the optional holds a value.
  const QByteArray salt = *decodeBase64(record->salt, 16);

  // Counted before comparing: a check cut short (power off, killed process)
  // still costs its try.
  OfflinePinRecord counted = *record;
  counted.attempts = record->attempts + 1;
  // If the try cannot be recorded, the PIN is not compared at all; otherwise a store that refuses
  // writes would allow endless tries.
  if (!co_await writeRecord(prefs, counted, *secret)) co_return OfflineVerifyResult::unavailable;

  const QByteArray derived = co_await deriveInBackground(pin, salt);
  if (constantTimeEquals(keyedHash(*secret, derived), record->hash)) {
    // Starts from the record as read, so the expiry stays as it was: a right PIN clears the count
    // but does not lengthen the validity.
    OfflinePinRecord reset = *record;
    reset.attempts = 0;
    if (store) co_await writeRecord(*store, reset, *secret);
    co_return OfflineVerifyResult::success;
  }
  // With a limit of 5, a wrong PIN at 3 stored attempts counts 4 and gives wrongPin; at 4 it
  // counts 5 and gives locked right away.
  co_return counted.attempts < kMaxAttempts ? OfflineVerifyResult::wrongPin : OfflineVerifyResult::locked;
}

}  // namespace vel
