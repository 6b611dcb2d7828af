/*
 * Checks the device id that is created on first use and kept in the preferences under one key, and
 * the MAC-like address derived from it. Most id tests ask for the id through the coroutine API and
 * then compare it with what the store holds, including when first calls overlap on one store or on
 * two. The remaining tests cover pure functions and window-based facts that need no stored id.
 */
#include "core/env/device_identity.h"
#include "memory_prefs.h"
#include "core/helpers/cache_helper.h"

#include <QCoroTask>
#include <QRegularExpression>
#include <QWindow>
#include <gtest/gtest.h>

#include "test_support.h"

namespace vel {

namespace {

class DeviceIdentityTest : public ::testing::Test {
 protected:
  vtest::MemoryPrefs prefs;
  void SetUp() override
  {
    // Gives every test of this fixture an empty store, so its first id call is one that creates an
    // id.
    prefs.initInMemory();
  }
};

// Accepts exactly 32 lowercase hex digits, anchored at both ends, so a longer text containing such
// a run does not pass.
bool isId(const QString& id)
{
  static const QRegularExpression re(QStringLiteral("^[0-9a-f]{32}$"));
  return re.match(id).hasMatch();
}

// A coroutine's parameters live in its frame (a lambda's captures would not
// outlive the temporary lambda).
QCoro::Task<void> collectId(CacheHelper& prefs, std::vector<QString>* out)
{
  // The result is added only once the id is there, so the size of the vector tells how many calls
  // have finished. The vector must outlive the coroutine, which keeps just a pointer to it.
  out->push_back(co_await DeviceIdentity::id(prefs));
}

}  // namespace

TEST_F(DeviceIdentityTest, CreatesStoresAndKeepsId)
{
  const QString id = QCoro::waitFor(DeviceIdentity::id(prefs));
  EXPECT_TRUE(isId(id)) << id.toStdString();
  EXPECT_EQ(prefs.getDataString(QStringLiteral("device_identity_v1")), id);
  // Every later read gets the same id, not one emptied by an earlier read.
  for (int i = 0; i < 3; ++i) EXPECT_EQ(QCoro::waitFor(DeviceIdentity::id(prefs)), id);
  EXPECT_EQ(QCoro::waitFor(DeviceIdentity::pseudoMac(prefs)), DeviceIdentity::pseudoMacFor(id));

  // A restart reads the stored id back.
  EXPECT_EQ(QCoro::waitFor(DeviceIdentity::id(prefs)), id);
}

// The store is the one truth: an id put there by other means (a restored
// backup) is the one every later call reads, never one kept from before.
TEST_F(DeviceIdentityTest, ReadsWhatTheStoreHolds)
{
  const QString first = QCoro::waitFor(DeviceIdentity::id(prefs));
  const QString restored = QStringLiteral("0123456789abcdef0123456789abcdef");
  // Guards the test itself: if both ids were equal, the later check could not tell the stored id
  // from a remembered one.
  ASSERT_NE(first, restored);
  // result() waits for the write to finish, so the next read can't run ahead of it.
  ASSERT_TRUE(prefs.putString(QStringLiteral("device_identity_v1"), restored).result());
  EXPECT_EQ(QCoro::waitFor(DeviceIdentity::id(prefs)), restored);
  EXPECT_EQ(QCoro::waitFor(DeviceIdentity::pseudoMac(prefs)), DeviceIdentity::pseudoMacFor(restored));
}

TEST_F(DeviceIdentityTest, ConcurrentFirstCallsShareOneId)
{
  std::vector<QString> got;
  std::vector<QCoro::Task<void>> tasks;
  // A QCoro task starts running as soon as it is called, so the calls overlap where they suspend
  // instead of running one after another. The vector holds on to the tasks while they finish.
  for (int i = 0; i < 5; ++i) tasks.push_back(collectId(prefs, &got));
  ASSERT_TRUE(vtest::waitUntil([&] { return got.size() == 5; }));
  EXPECT_TRUE(isId(got.front()));
  for (const QString& id : got) EXPECT_EQ(id, got.front());
  EXPECT_EQ(prefs.getDataString(QStringLiteral("device_identity_v1")), got.front());
  EXPECT_EQ(QCoro::waitFor(DeviceIdentity::id(prefs)), got.front());
}

// Each store makes its own id, even when their first calls overlap: a
// creation under way for one store is never handed to another.
TEST_F(DeviceIdentityTest, TwoStoresCreateTwoIds)
{
  vtest::MemoryPrefs other;
  std::vector<QString> mine;
  std::vector<QString> theirs;
  std::vector<QCoro::Task<void>> tasks;
  tasks.push_back(collectId(prefs, &mine));
  tasks.push_back(collectId(other, &theirs));
  // Waits for both stores before calling front(), which is not allowed on an empty vector.
  ASSERT_TRUE(vtest::waitUntil([&] { return mine.size() == 1 && theirs.size() == 1; }));
  EXPECT_NE(mine.front(), theirs.front());
  EXPECT_EQ(prefs.getDataString(QStringLiteral("device_identity_v1")), mine.front());
  EXPECT_EQ(other.getDataString(QStringLiteral("device_identity_v1")), theirs.front());
}

TEST_F(DeviceIdentityTest, EmptyStoredIdIsReplaced)
{
  prefs.putString(QStringLiteral("device_identity_v1"), QString()).waitForFinished();
  const QString id = QCoro::waitFor(DeviceIdentity::id(prefs));
  EXPECT_TRUE(isId(id));
  EXPECT_EQ(prefs.getDataString(QStringLiteral("device_identity_v1")), id);
}

TEST_F(DeviceIdentityTest, IdsDiffer)
{
  const QString a = QCoro::waitFor(DeviceIdentity::id(prefs));
  // Empties the store again, so the next call has to create a new id and can't read back the first
  // one.
  prefs.initInMemory();
  EXPECT_NE(QCoro::waitFor(DeviceIdentity::id(prefs)), a);
}

TEST_F(DeviceIdentityTest, PseudoMac)
{
  const QString id = QCoro::waitFor(DeviceIdentity::id(prefs));
  const QString mac = QCoro::waitFor(DeviceIdentity::pseudoMac(prefs));
  static const QRegularExpression re(QStringLiteral("^02(:[0-9a-f]{2}){5}$"));
  EXPECT_TRUE(re.match(mac).hasMatch()) << mac.toStdString();
  // mid(3) cuts off "02:", and without colons ten hex digits remain. These are the first ten of
  // the id, so the address carries five bytes of it.
  EXPECT_EQ(mac.mid(3).remove(QLatin1Char(':')), id.left(10));

  // Characters that aren't hex digits are skipped and letters lowered: "AB-cd_EF12 34ffff" becomes
  // "abcdef1234ffff", of which the first ten digits are used. A short id is filled with zeros on
  // the right, so "abc" gives ab, c0 and three zero bytes.
  EXPECT_EQ(DeviceIdentity::pseudoMacFor(QStringLiteral("AB-cd_EF12 34ffff")), QStringLiteral("02:ab:cd:ef:12:34"));
  EXPECT_EQ(DeviceIdentity::pseudoMacFor(QStringLiteral("abc")), QStringLiteral("02:ab:c0:00:00:00"));
  EXPECT_EQ(DeviceIdentity::pseudoMacFor(QString()), QStringLiteral("02:00:00:00:00:00"));
}

TEST(DeviceIdentityFacts, PlaceholderMacAndPlatformFacts)
{
  EXPECT_TRUE(DeviceIdentity::isPlaceholderMac(std::nullopt));
  EXPECT_TRUE(DeviceIdentity::isPlaceholderMac(QString()));
  EXPECT_TRUE(DeviceIdentity::isPlaceholderMac(QStringLiteral("02:00:00:00:00:00")));
  // One byte other than zero after the "02" is enough for the address to count as real.
  EXPECT_FALSE(DeviceIdentity::isPlaceholderMac(QStringLiteral("02:ab:00:00:00:00")));

  EXPECT_EQ(QCoro::waitFor(DeviceIdentity::model()), QStringLiteral("Unknown Device"));
  EXPECT_EQ(QCoro::waitFor(DeviceIdentity::osVersion()), QStringLiteral("-"));
  EXPECT_EQ(QCoro::waitFor(DeviceIdentity::manufacturer()), QStringLiteral("-"));
  EXPECT_EQ(QCoro::waitFor(DeviceIdentity::modelOnly()), QStringLiteral("-"));
}

TEST(DeviceIdentityFacts, FormFactor)
{
  EXPECT_EQ(DeviceIdentity::formFactorFor(0), QStringLiteral("phone"));
  EXPECT_EQ(DeviceIdentity::formFactorFor(599), QStringLiteral("phone"));
  // 600 is the first tablet size, and 599 is still a phone.
  EXPECT_EQ(DeviceIdentity::formFactorFor(600), QStringLiteral("tablet"));

  EXPECT_EQ(DeviceIdentity::shortestSideDp(), 0);  // no window yet
  EXPECT_EQ(DeviceIdentity::screenSizeDp(), QSize(0, 0));
  {
    // The window lives only inside this block. Once it is destroyed the size must read 0 again, so
    // a remembered size would fail the last check.
    QWindow w;
    w.resize(1194, 834);
    w.show();
    EXPECT_EQ(DeviceIdentity::screenSizeDp(), QSize(1194, 834));
    // The smaller side decides: 834 of 1194 by 834 is at least 600, hence a tablet. After the
    // resize, 400 of 400 by 700 makes it a phone, which also shows that the size is read anew on
    // each call.
    EXPECT_EQ(DeviceIdentity::shortestSideDp(), 834);
    EXPECT_EQ(DeviceIdentity::formFactor(), QStringLiteral("tablet"));
    w.resize(400, 700);
    EXPECT_EQ(DeviceIdentity::formFactor(), QStringLiteral("phone"));
  }
  EXPECT_EQ(DeviceIdentity::shortestSideDp(), 0);
}

}  // namespace vel
