/*
 * Checks the record that lets a user unlock with a PIN while offline: how its hash, seal and
 * expiry are worked out, and how save, verify and clear treat it. The derivation tests compare
 * against fixed values from a data file. The others share in-memory prefs and a fake clock: they
 * save a record at 09:00, change the record, the clock or the caller, and then verify. A record
 * that is expired, edited or unreadable is removed, while one that belongs to another user or
 * device is refused but kept.
 */
#include <QCoroFuture>
#include <QCoroTask>
#include <QFile>
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "core/helpers/cache_helper.h"
#include "memory_prefs.h"
#include "core/session/session_end.h"
#include "core/time/clock.h"
#include "features/auth/data/offline_pin_verifier.h"
#include "future_wait.h"
#include "test_support.h"

using vel::CacheHelper;
using vel::OfflinePinRecord;
using vel::OfflinePinVerifier;
using vel::OfflineVerifyResult;
using Json = nlohmann::ordered_json;
using pintest::settled;

namespace {

// Local time, because the expiry rule depends on the end of the local day. The date defaults to 10
// March 2026.
QDateTime local(int h, int m, int s = 0, int day = 10)
{
  return QDateTime(QDate(2026, 3, day), QTime(h, m, s), Qt::LocalTime);
}

// ASSERT cannot be used in a function that returns a value, so a missing file is reported by
// EXPECT and the parse of the empty text then throws.
Json vector()
{
  QFile f(vtest::sourceDir() + "/tests/features/auth/pin/data/offline_pin_vector.json");
  EXPECT_TRUE(f.open(QIODevice::ReadOnly));
  return Json::parse(f.readAll().toStdString());
}

QByteArray b64(const Json& v) { return QByteArray::fromBase64(QByteArray::fromStdString(v.get<std::string>())); }
QString q(const Json& v) { return QString::fromStdString(v.get<std::string>()); }

TEST(OfflinePinDerivation, MatchesIndependentKnownAnswer)
{
  const Json v = vector();
  const QByteArray salt = b64(v["salt_b64"]);
  const QByteArray secret = b64(v["secret_b64"]);
  const QByteArray derived = OfflinePinVerifier::derive(q(v["pin"]), salt);
  EXPECT_EQ(QString::fromLatin1(derived.toBase64()), q(v["derived_b64"]));
  // 32 bytes in base64 take 44 characters: eleven groups of four, the last one padded.
  EXPECT_EQ(QString::fromLatin1(derived.toBase64()).size(), 44);
  // One round fewer, or standard PBKDF2 (with the block index), differ.
  EXPECT_EQ(QString::fromLatin1(OfflinePinVerifier::derive(q(v["pin"]), salt, 9999).toBase64()), q(v["derived_9999_b64"]));
  // Compares the file's own values with each other. If two of them were equal, the match above
  // could not tell the right derivation from a near miss.
  EXPECT_NE(q(v["derived_b64"]), q(v["derived_9999_b64"]));
  EXPECT_NE(q(v["derived_b64"]), q(v["pbkdf2_standard_b64"]));

  const Json& rec = v["record"];
  // The stored hash is keyed with the till secret over the derived value, so the record's hash
  // depends on both the PIN and the secret.
  EXPECT_EQ(OfflinePinVerifier::keyedHash(secret, derived), q(rec["hash"]));
  OfflinePinRecord r;
  r.userId = q(rec["userId"]);
  r.deviceId = q(rec["deviceId"]);
  r.salt = q(rec["salt"]);
  r.hash = q(rec["hash"]);
  r.savedAt = q(rec["savedAt"]);
  r.expiresAt = q(rec["expiresAt"]);
  // The seal covers the attempt count too: the same record sealed with 0 and with 3 attempts must
  // give the two values listed for them.
  r.attempts = 0;
  EXPECT_EQ(OfflinePinVerifier::sealOf(secret, r), q(v["seal_attempts_0"]));
  r.attempts = 3;
  EXPECT_EQ(OfflinePinVerifier::sealOf(secret, r), q(v["seal_attempts_3"]));
}

TEST(OfflinePinDerivation, BackgroundWorkerGivesTheSameValue)
{
  const QByteArray salt(16, '\x07');
  QFuture<QByteArray> f = OfflinePinVerifier::deriveInBackground("1357", salt);
  EXPECT_EQ(settled(f), OfflinePinVerifier::derive("1357", salt));
  // Another salt must change the result, or the equality above would also hold for a derivation
  // that ignored its salt.
  EXPECT_NE(OfflinePinVerifier::derive("1357", QByteArray(16, '\x08')), OfflinePinVerifier::derive("1357", salt));
}

// At 09:00 twelve hours give 21:00, which is before the day ends. At 16:00 they would give 04:00
// the next day, so the end of the day, 23:59:59, wins. At 11:59:59 both limits fall on the same
// second.
TEST(OfflinePinDerivation, ExpiryIsEarlierOfEndOfDayAndTwelveHours)
{
  struct Case {
    QDateTime now;
    QDateTime want;
  };
  const Case cases[] = {
      {local(9, 0), local(21, 0)},
      {local(16, 0), local(23, 59, 59)},
      {local(23, 30), local(23, 59, 59)},
      {local(11, 59, 59), local(23, 59, 59)},
      {local(12, 0, 1), local(23, 59, 59)},
      {local(0, 30), local(12, 30)},
  };
  for (const auto& c : cases)
    EXPECT_EQ(OfflinePinVerifier::expiryFor(c.now), c.want) << c.now.toString().toStdString();
  // The stored form has milliseconds and no zone offset; the sealed text depends on this exact
  // spelling.
  EXPECT_EQ(OfflinePinVerifier::isoLocal(local(21, 0)), "2026-03-10T21:00:00.000");
}

TEST(OfflinePinDerivation, ConstantTimeCompare)
{
  EXPECT_TRUE(OfflinePinVerifier::constantTimeEquals("abc", "abc"));
  EXPECT_FALSE(OfflinePinVerifier::constantTimeEquals("abc", "abd"));
  EXPECT_FALSE(OfflinePinVerifier::constantTimeEquals("abc", "ab"));
}

class OfflinePinVerifierTest : public ::testing::Test {
 protected:
  vtest::MemoryPrefs prefs;
  void SetUp() override { prefs.initInMemory(); }

  // The defaults of save and verify name the same user and device, so save() followed by
  // verify("4321") is the matching case and a test spells out only what differs.
  bool save(const QString& user = "102", const QString& pin = "4321")
  {
    return QCoro::waitFor(OfflinePinVerifier::save(prefs, "dev-1", pin, user));
  }
  OfflineVerifyResult verify(const QString& pin, const QString& user = "102", const QString& dev = "dev-1")
  {
    return QCoro::waitFor(OfflinePinVerifier::verify(prefs, dev, pin, user));
  }
  // Gives null only when the preference is absent. Text that cannot be parsed gives a discarded
  // value, which is not null, so is_null() in the tests below proves that the record was removed.
  Json stored() const
  {
    auto s = prefs.getDataString(OfflinePinVerifier::kPrefKey);
    return s ? Json::parse(s->toStdString(), nullptr, false) : Json();
  }
  // Writes the changed record back without sealing it again, so the old seal no longer fits the
  // fields.
  void storeEdited(const std::function<void(Json&)>& edit)
  {
    Json j = stored();
    edit(j);
    settled(prefs.putString(OfflinePinVerifier::kPrefKey, QString::fromStdString(j.dump())));
  }

  // Save and verify take no time argument; they follow this clock while it exists. Starting at
  // 09:00 puts the expiry at 21:00.
  vel::FakeClock clock{local(9, 0)};
};

TEST_F(OfflinePinVerifierTest, SavedRecordShapeAndNoPin)
{
  ASSERT_TRUE(save());
  const Json j = stored();
  EXPECT_EQ(j["userId"], "102");
  EXPECT_EQ(j["deviceId"], "dev-1");
  // 24 base64 characters are a 16-byte salt and 44 are a 32-byte hash.
  EXPECT_EQ(j["salt"].get<std::string>().size(), 24u);
  EXPECT_EQ(j["hash"].get<std::string>().size(), 44u);
  EXPECT_EQ(j["expiresAt"], "2026-03-10T21:00:00.000");
  EXPECT_EQ(j["attempts"], 0);
  EXPECT_EQ(j.dump().find("4321"), std::string::npos);
  // The till secret is a secret key: it never reaches the preference database.
  EXPECT_TRUE(CacheHelper::isSecretKey(OfflinePinVerifier::kSecretKey));
  // Saving the same PIN again draws a new salt, so the hash changes with it.
  const Json first = j;
  ASSERT_TRUE(save());
  EXPECT_NE(stored()["salt"], first["salt"]);
  EXPECT_NE(stored()["hash"], first["hash"]);
}

TEST_F(OfflinePinVerifierTest, FiveWrongTriesLockEvenTheRightPin)
{
  ASSERT_TRUE(save());
  for (int i = 1; i <= 4; ++i) {
    EXPECT_EQ(verify("1111"), OfflineVerifyResult::wrongPin) << i;
    EXPECT_EQ(stored()["attempts"], i);
  }
  // The fifth wrong try is counted and already answers locked, not wrongPin. From then on the
  // right PIN is refused as well.
  EXPECT_EQ(verify("1111"), OfflineVerifyResult::locked);
  EXPECT_EQ(verify("4321"), OfflineVerifyResult::locked);
  EXPECT_EQ(stored()["attempts"], 5);  // the locked answer tests nothing
}

TEST_F(OfflinePinVerifierTest, RightPinAfterFourWrongResetsTheCount)
{
  ASSERT_TRUE(save());
  for (int i = 0; i < 4; ++i) verify("1111");
  EXPECT_EQ(verify("4321"), OfflineVerifyResult::success);
  EXPECT_EQ(stored()["attempts"], 0);
  // The reset count has to be sealed again when it is written; otherwise this second try would
  // find a broken seal.
  EXPECT_EQ(verify("4321"), OfflineVerifyResult::success);
}

TEST_F(OfflinePinVerifierTest, OtherUserOrDeviceIsUnavailableAndRecordStays)
{
  ASSERT_TRUE(save("102"));
  EXPECT_EQ(verify("4321", "101"), OfflineVerifyResult::unavailable);
  EXPECT_EQ(verify("4321", "102", "dev-2"), OfflineVerifyResult::unavailable);
  // A refusal for the wrong user or device must leave the record for its owner.
  EXPECT_FALSE(stored().is_null());
  // A save for another user replaces it.
  ASSERT_TRUE(save("101", "1357"));
  // There is one record under one key, so the new save ends offline unlock for the earlier user.
  EXPECT_EQ(verify("4321", "102"), OfflineVerifyResult::unavailable);
  EXPECT_EQ(verify("1357", "101"), OfflineVerifyResult::success);
}

TEST_F(OfflinePinVerifierTest, ExpiredOneSecondAgoIsRemoved)
{
  ASSERT_TRUE(save());
  // One second past the 21:00 expiry.
  clock.setNow(local(21, 0, 1));
  EXPECT_EQ(verify("4321"), OfflineVerifyResult::unavailable);
  EXPECT_TRUE(stored().is_null());
}

TEST_F(OfflinePinVerifierTest, ClockBeforeSaveTimeIsExpired)
{
  ASSERT_TRUE(save());
  // A time before savedAt counts as expired, so setting the clock back cannot stretch the life of
  // a record.
  clock.setNow(local(8, 59, 59));
  EXPECT_EQ(verify("4321"), OfflineVerifyResult::unavailable);
  EXPECT_TRUE(stored().is_null());
}

TEST_F(OfflinePinVerifierTest, EditedFieldsBreakTheSealAndRemoveTheRecord)
{
  // Covers a changed value in several fields, a missing seal, and a count of the wrong type: the
  // text "0" must not pass for the number 0.
  const std::vector<std::function<void(Json&)>> edits = {
      [](Json& j) { j["attempts"] = 0; },
      [](Json& j) { j["expiresAt"] = "2026-03-11T21:00:00.000"; },
      [](Json& j) { j["savedAt"] = "2026-03-10T08:00:00.000"; },
      [](Json& j) { j["salt"] = "AAAAAAAAAAAAAAAAAAAAAA=="; },
      [](Json& j) { j.erase("seal"); },
      [](Json& j) { j["attempts"] = "0"; },
  };
  for (size_t i = 0; i < edits.size(); ++i) {
    // Saved anew in each round, since the verify of the round before removed the record.
    ASSERT_TRUE(save());
    verify("1111");  // attempts 1, so resetting it to 0 is an edit
    storeEdited(edits[i]);
    EXPECT_EQ(verify("4321"), OfflineVerifyResult::unavailable) << i;
    EXPECT_TRUE(stored().is_null()) << i;
  }
}

TEST_F(OfflinePinVerifierTest, RecordWithoutTheTillSecretIsUnusable)
{
  ASSERT_TRUE(save());
  // A preference file copied to another till (or a lost secret store).
  settled(prefs.removeData(OfflinePinVerifier::kSecretKey));
  EXPECT_EQ(verify("4321"), OfflineVerifyResult::unavailable);
  EXPECT_TRUE(stored().is_null());
}

TEST_F(OfflinePinVerifierTest, UnreadableRecordsAreRemoved)
{
  // Three ways to be unreadable: not JSON at all, JSON that is not an object, and an object
  // without the other fields.
  for (const char* text : {"not json", "[1,2]", "{\"userId\":\"102\"}"}) {
    settled(prefs.putString(OfflinePinVerifier::kPrefKey, text));
    EXPECT_EQ(verify("4321"), OfflineVerifyResult::unavailable) << text;
    EXPECT_TRUE(stored().is_null()) << text;
  }
}

TEST_F(OfflinePinVerifierTest, ClearAndSignOutRemoveRecordButKeepPadFeedback)
{
  ASSERT_TRUE(save());
  QCoro::waitFor(OfflinePinVerifier::clear(prefs));
  EXPECT_TRUE(stored().is_null());

  ASSERT_TRUE(save());
  // Set to false so that the check at the end can tell a kept value from one that was wiped.
  settled(prefs.putBool("pin_pad_feedback_v1", false));
  ASSERT_TRUE(settled(prefs.clearDataExcept()));
  EXPECT_TRUE(stored().is_null());
  // Signing out drops the till secret along with the record.
  EXPECT_FALSE(prefs.getDataString(OfflinePinVerifier::kSecretKey));
  EXPECT_EQ(prefs.getDataBool("pin_pad_feedback_v1"), false);
}

}  // namespace
