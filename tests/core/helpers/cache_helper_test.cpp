/*
 * Drives a key-value store through its public calls and checks what it holds both in memory and on
 * disk. The fixture starts a test in memory; tests about persistence then call init on a file in a
 * temporary directory, write values, and close and reopen that file so that later reads come from
 * disk. Writes return futures, which the tests await through a helper that also delivers queued
 * error reports, so the error list can be checked straight afterwards. Some tests damage, lock or
 * block the files first, to pin down how opening recovers or fails.
 */
#include "core/helpers/cache_helper.h"
#include "memory_prefs.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QTemporaryDir>
#include <QTimer>
#include <QVariantMap>
#include <gtest/gtest.h>

#include <sqlite3.h>
#include <sys/stat.h>

#include "test_support.h"

using vel::CacheHelper;

namespace {

// Waits for the future, then delivers what the store's threads posted to this
// one meanwhile (store errors reach onStoreError through the event loop).
bool done(QFuture<bool> f) {
  // The wait has to come first: an error posted while the write was still running is then already
  // queued when the events are sent, and has reached the error list before the caller's next
  // check.
  f.waitForFinished();
  QCoreApplication::sendPostedEvents();
  return f.result();
}

// A file that cannot be opened reads as empty bytes, so a search in a -wal file that does not
// exist finds nothing instead of failing the test.
QByteArray fileBytes(const QString& path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// GoogleTest builds a new fixture for each test, so the directory, the store and the error list
// start fresh. The store is in memory after SetUp; a test that needs a file calls init(path())
// itself.
class CacheHelperTest : public ::testing::Test {
 protected:
  vtest::MemoryPrefs preferences;
  void SetUp() override {
    // Installed before the first store call so that an error from any later step is recorded.
    preferences.setOnStoreError([this](const QString& m) { errors.push_back(m); });
    preferences.initInMemory();
  }
  // Members are destroyed in reverse order of declaration: the error list and the directory go
  // before the store. The file must therefore be released, and the callback that writes to the
  // list removed, while both still exist.
  void TearDown() override {
    preferences.initInMemory();  // releases any store file
    preferences.setOnStoreError(nullptr);
  }
  // Closes the file store and opens it again, as a restart does.
  void reopen() {
    // A failed assertion here ends this helper but not the test that called it, so the test's own
    // checks still run afterwards.
    preferences.initInMemory();
    ASSERT_TRUE(done(preferences.init(path())));
  }
  QString path() const { return dir.filePath(QStringLiteral("prefs.sqlite")); }

  QTemporaryDir dir;
  QStringList errors;
};

TEST_F(CacheHelperTest, EachKindReadsBackOnlyAsItsOwnKind) {
  ASSERT_TRUE(done(preferences.init(path())));
  // An empty element, quotes and non-Latin text are the items that a plain join and split, or a
  // narrow encoding, would lose.
  const QStringList list = {QStringLiteral("a"), QString(), QStringLiteral("ب \"q\"")};
  EXPECT_TRUE(done(preferences.putString("s", QStringLiteral("نص"))));
  EXPECT_TRUE(done(preferences.putBool("b", false)));
  EXPECT_TRUE(done(preferences.putInt("i", std::numeric_limits<qint64>::min())));
  // 0.1 has no exact binary form, so the equality check below holds only if the very same double
  // comes back, not a rounded print of it.
  EXPECT_TRUE(done(preferences.putDouble("d", 0.1)));
  EXPECT_TRUE(done(preferences.putStringList("l", list)));
  // Qt treats null and empty strings as equal, so the check below shows that the key exists with
  // empty text; a missing key would yield no value and fail.
  EXPECT_TRUE(done(preferences.putString("empty", QString())));

  // The reopen at the end of the first pass makes the second pass run the same checks on values
  // loaded from the file.
  for (int pass = 0; pass < 2; ++pass) {
    SCOPED_TRACE(pass == 0 ? "in memory" : "after reopening");
    EXPECT_EQ(preferences.getDataString("s"), QStringLiteral("نص"));
    EXPECT_EQ(preferences.getDataBool("b"), false);
    EXPECT_EQ(preferences.getDataInt("i"), std::numeric_limits<qint64>::min());
    EXPECT_EQ(preferences.getDataDouble("d"), 0.1);
    EXPECT_EQ(preferences.getDataStringList("l"), list);
    EXPECT_EQ(preferences.getDataString("empty"), QString());
    // A typed read of another kind finds nothing.
    EXPECT_FALSE(preferences.getDataInt("s"));
    // A stored integer is not converted for the reader, not even to double or bool, where a
    // conversion would be easy.
    EXPECT_FALSE(preferences.getDataString("i"));
    EXPECT_FALSE(preferences.getDataDouble("i"));
    EXPECT_FALSE(preferences.getDataBool("i"));
    EXPECT_FALSE(preferences.getDataString("missing"));
    EXPECT_EQ(preferences.get("d"), CacheHelper::Value(0.1));
    // Comparing the whole set also shows that the store adds no keys of its own to the list.
    EXPECT_EQ(preferences.getKeys(), (QSet<QString>{"s", "b", "i", "d", "l", "empty"}));
    reopen();
  }
  EXPECT_TRUE(errors.isEmpty()) << errors.join('\n').toStdString();
}

TEST_F(CacheHelperTest, PutStoresScalarsAsTheirKindAndEverythingElseAsText) {
  done(preferences.put("d", 2.5));
  // 1.5 is exact in float and double alike, so widening it cannot upset the comparison.
  done(preferences.put("f", QVariant(1.5f)));
  done(preferences.put("i", 7));
  // The largest quint64, 18446744073709551615, is above the qint64 limit of 9223372036854775807.
  // It is expected back as decimal text, since as an integer it would not fit.
  done(preferences.put("u", QVariant::fromValue<quint64>(std::numeric_limits<quint64>::max())));
  done(preferences.put("b", true));
  done(preferences.put("s", QStringLiteral("x")));
  // QVariantMap keeps its keys sorted, so "a" comes before "k" in the expected JSON although "k"
  // was inserted first.
  done(preferences.put("map", QVariantMap{{"k", 1}, {"a", "v"}}));
  done(preferences.put("list", QVariantList{1, "two"}));
  // The generic put turns a string list into JSON text, unlike putStringList, so the typed list
  // read further down must find nothing.
  done(preferences.put("strings", QStringList{"a", "b"}));
  // An invalid QVariant is stored as the text "null"; it neither removes the key nor leaves it
  // absent.
  done(preferences.put("none", QVariant()));

  EXPECT_EQ(preferences.getDataDouble("d"), 2.5);
  EXPECT_EQ(preferences.getDataDouble("f"), 1.5);
  EXPECT_EQ(preferences.getDataInt("i"), 7);
  EXPECT_EQ(preferences.getDataString("u"), QStringLiteral("18446744073709551615"));
  EXPECT_EQ(preferences.getDataBool("b"), true);
  EXPECT_EQ(preferences.getDataString("s"), QStringLiteral("x"));
  EXPECT_EQ(preferences.getDataString("map"), QStringLiteral(R"({"a":"v","k":1})"));
  EXPECT_EQ(preferences.getDataString("list"), QStringLiteral(R"([1,"two"])"));
  EXPECT_EQ(preferences.getDataString("strings"), QStringLiteral(R"(["a","b"])"));
  EXPECT_FALSE(preferences.getDataStringList("strings"));
  EXPECT_EQ(preferences.getDataString("none"), QStringLiteral("null"));
}

TEST_F(CacheHelperTest, WritesAreVisibleAtOnceAndPersistInOrder) {
  ASSERT_TRUE(done(preferences.init(path())));
  QList<QFuture<bool>> pending;
  for (int i = 0; i < 500; ++i) {
    pending << preferences.putInt("counter", i);
    EXPECT_EQ(preferences.getDataInt("counter"), i);  // before anything is on disk
    // True for 0, 100, 200, 300 and 400, which mixes five removals in among the writes. The last
    // write, 499, has no removal after it, so 499 is the value expected on disk.
    if (i % 100 == 0) {
      pending << preferences.removeData("counter");
      EXPECT_FALSE(preferences.getDataInt("counter"));
    }
  }
  // Removing a key that does not exist counts as success, as the loop over the futures requires.
  pending << preferences.putString("last", "yes") << preferences.removeData("never-there");
  // Only the last is awaited: the futures complete in the order of the writes.
  pending.last().waitForFinished();
  // isFinished is tested before result because result would block until the future is ready and so
  // hide a write that completed out of order.
  for (const auto& f : pending) EXPECT_TRUE(f.isFinished() && f.result());
  reopen();
  EXPECT_EQ(preferences.getDataInt("counter"), 499);
  EXPECT_EQ(preferences.getDataString("last"), QStringLiteral("yes"));
}

// The key changes kind from text to integer to list, with a removal in between. A row left over
// from an earlier kind would show up after the reopen.
TEST_F(CacheHelperTest, TheLastWriteOfAKeyWinsOnDisk) {
  ASSERT_TRUE(done(preferences.init(path())));
  preferences.putString("k", "first");
  preferences.removeData("k");
  preferences.putInt("k", 3);
  done(preferences.putStringList("k", {"final"}));
  reopen();
  EXPECT_EQ(preferences.getDataStringList("k"), QStringList{"final"});
}

// A session end keeps what belongs to the till and what has not reached the
// back end, byte for byte, and nothing of the signed-in user.
TEST_F(CacheHelperTest, ClearDataExceptKeepsTheTillsDataOnly) {
  ASSERT_TRUE(done(preferences.init(path())));
  // Over 70000 characters with Arabic text and quotes, so truncation or an encoding change in the
  // kept queue would be noticed.
  const QString queue = QStringLiteral(R"([{"id":"o1","total":"12.50","note":"بدون بصل"}])") + QString(70000, 'x');
  const QString errorsQueue = QStringLiteral(R"([{"msg":"boom"}])");
  const QString parked = QStringLiteral(R"([{"cart":1}])");
  preferences.putString("offline_orders_queue_v1", queue);
  preferences.putString("vlm_error_queue_v1", errorsQueue);
  preferences.putString("pos_parked_carts_v1", parked);
  preferences.putString("device_identity_v1", "0123456789abcdef0123456789abcdef");
  // A kept false must stay distinct from an absent key, so false is a stricter case than true
  // here.
  preferences.putBool("pin_pad_feedback_v1", false);
  preferences.putString("pos_switch_from_v1", R"({"store":"s1"})");
  preferences.putString("pos_switch_cart_v1_s1_u7", R"({"lines":[]})");
  preferences.putString("pos_switch_cart_v1", "no suffix: not a slot");
  preferences.putString("token", "tok-1");
  preferences.putString("pending_password_change_token", "chg-1");
  preferences.putString("userdata", "{}");
  preferences.putString("storeId", "s1");
  preferences.putString("branchId", "b1");
  preferences.putString("lang", "en");
  preferences.putString("currency", "SAR");
  preferences.putString("pos_cart_autosave_v1", "[]");
  preferences.putString("stock_pending_ops_v1", "[]");
  preferences.putInt("device_lock_idle_minutes_v1", 5);

  EXPECT_TRUE(done(preferences.clearDataExcept()));
  // These seven are all that may remain of the eighteen keys written above. Because the full key
  // set is compared, a new kept key has to be added here if this test writes it.
  const QSet<QString> kept = {"offline_orders_queue_v1", "vlm_error_queue_v1", "pos_parked_carts_v1",
                              "device_identity_v1", "pin_pad_feedback_v1", "pos_switch_from_v1",
                              "pos_switch_cart_v1_s1_u7"};
  for (int pass = 0; pass < 2; ++pass) {
    SCOPED_TRACE(pass == 0 ? "in memory" : "after reopening");
    EXPECT_EQ(preferences.getKeys(), kept);
    EXPECT_EQ(preferences.getDataString("offline_orders_queue_v1"), queue);
    EXPECT_EQ(preferences.getDataString("vlm_error_queue_v1"), errorsQueue);
    EXPECT_EQ(preferences.getDataString("pos_parked_carts_v1"), parked);
    EXPECT_EQ(preferences.getDataBool("pin_pad_feedback_v1"), false);
    // Kept keys that were never written stay absent.
    EXPECT_FALSE(preferences.get("card_terminal_ledger_v1"));
    EXPECT_FALSE(preferences.get("checkout_offline_queue"));
    reopen();
  }
}

// Two session ends in one run of the till (a sign-out, a second cashier, a
// second sign-out): the second clears the disk as the first did, so the
// second cashier's session is not back after a restart.
TEST_F(CacheHelperTest, EverySessionEndClearsTheDisk) {
  ASSERT_TRUE(done(preferences.init(path())));
  for (const char* user : {"first", "second", "third"}) {
    preferences.putString("token", QString::fromLatin1(user));
    preferences.putString("userdata", QString::fromLatin1(user));
    preferences.putString("device_identity_v1", "0123456789abcdef0123456789abcdef");
    // The kept cart is rewritten in each round, so "third" after the restart shows that clearing
    // neither dropped it nor brought back an older value.
    preferences.putString("pos_switch_cart_v1_s1_u7", user);
    EXPECT_TRUE(done(preferences.clearDataExcept()));
  }
  // If a later clear had emptied just the memory, the token and userdata of that round would
  // return here.
  reopen();
  EXPECT_EQ(preferences.getKeys(), (QSet<QString>{"device_identity_v1", "pos_switch_cart_v1_s1_u7"}));
  EXPECT_EQ(preferences.getDataString("pos_switch_cart_v1_s1_u7"), QStringLiteral("third"));
}

TEST_F(CacheHelperTest, ClearDataExceptOnAnEmptyStoreSucceeds) {
  EXPECT_TRUE(done(preferences.clearDataExcept()));
  EXPECT_TRUE(preferences.getKeys().isEmpty());
}

TEST_F(CacheHelperTest, KeptListNamesTheTillsKeys) {
  // Two sorts of key are covered: fixed names, and names with a variable tail such as
  // pos_switch_cart_v1_1_2 or rt_v2_cursor_11.
  for (const char* k : {"offline_orders_queue_v1", "offline_orders_legacy_backfill_done_v1", "pos_risk_events_queue_v1",
                        "pending_print_queue_v1", "checkout_offline_queue", "vlm_error_queue_v1",
                        "card_terminal_ledger_v1", "card_terminal_sim_host_v1", "card_terminal_settings_v1",
                        "card_terminal_recon_v1", "pos_parked_carts_v1", "device_identity_v1",
                        "pos_switch_from_v1", "pin_pad_feedback_v1", "pos_switch_cart_v1_1_2",
                        "recent_customers_v1", "rt_v2_cursor_11", "rt_v2_cursor_at_11"})
    EXPECT_TRUE(CacheHelper::isKeptOnClear(k)) << k;
  // Matching is exact and case-sensitive: a trailing space, upper case, or the cart prefix without
  // its suffix makes a key one that is cleared.
  for (const char* k : {"token", "userdata", "pos_cart_autosave_v1", "stock_pending_ops_v1", "pos_switch_cart_v1",
                        "offline_orders_queue_v1 ", "POS_SWITCH_CART_V1_1"})
    EXPECT_FALSE(CacheHelper::isKeptOnClear(k)) << k;
}

TEST_F(CacheHelperTest, SecretsNeverReachTheDatabaseFile) {
  ASSERT_TRUE(done(preferences.init(path())));
  const QString token = QStringLiteral("eyJhbGciOiJIUzI1NiJ9.SECRET-token-7f3a9c");
  const QString change = QStringLiteral("CHANGE-token-51e0d2");
  preferences.putString("token", token);
  preferences.putString("pending_password_change_token", change);
  // Awaiting this last write is enough for the two secrets before it, since futures complete in
  // the order of the writes.
  ASSERT_TRUE(done(preferences.putString("userdata", R"({"user":{"id":"1"}})")));

  // Where a secret is stored makes no difference to readers: it is listed and read like any other
  // key.
  EXPECT_TRUE(preferences.getKeys().contains("token"));
  EXPECT_EQ(preferences.get("token"), CacheHelper::Value(token));
  // In WAL mode recent writes can sit in the -wal file until a checkpoint, so looking at the main
  // file alone could miss a leak.
  for (const QString& f : {path(), path() + "-wal"}) {
    const QByteArray bytes = fileBytes(f);
    EXPECT_FALSE(bytes.contains(token.toUtf8())) << f.toStdString();
    EXPECT_FALSE(bytes.contains(change.toUtf8())) << f.toStdString();
    // Twenty base64 characters encode exactly the first 15 bytes, so this prefix does not depend
    // on padding or on what follows the token.
    EXPECT_FALSE(bytes.contains(token.toUtf8().toBase64().left(20)));
  }
  const QString secrets = dir.filePath("prefs.secrets");
  struct stat st {};
  ASSERT_EQ(::stat(QFile::encodeName(secrets).constData(), &st), 0);
  // The mask drops the file type bits; what remains must be read and write for the owner and
  // nothing for group or others.
  EXPECT_EQ(st.st_mode & 0777, 0600u);

  reopen();
  EXPECT_EQ(preferences.getDataString("token"), token);
  EXPECT_EQ(preferences.getDataString("pending_password_change_token"), change);

  // The two secrets leave by different routes, one by a single removal and the other by the clear,
  // and both must be gone from the secrets file after a reopen.
  EXPECT_TRUE(done(preferences.removeData("pending_password_change_token")));
  EXPECT_TRUE(done(preferences.clearDataExcept()));
  EXPECT_FALSE(fileBytes(secrets).contains(token.toUtf8()));
  reopen();
  EXPECT_FALSE(preferences.get("token"));
  EXPECT_FALSE(preferences.get("pending_password_change_token"));
  EXPECT_TRUE(errors.isEmpty());
}

TEST_F(CacheHelperTest, ADamagedStoreIsMovedAsideAndTheTillStartsEmpty) {
  {
    QFile f(path());
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // An SQLite file starts with a fixed text header, which these bytes lack, so it is rejected as
    // a database. The same bytes are compared later to show that the file was moved and not
    // rewritten.
    f.write(QByteArray(8192, '\x5a'));  // not a database
  }
  ASSERT_TRUE(done(preferences.init(path())));
  EXPECT_TRUE(preferences.getKeys().isEmpty());
  ASSERT_EQ(errors.size(), 1);
  EXPECT_TRUE(errors[0].contains("moved aside"));
  const QStringList aside = QDir(dir.path()).entryList({"prefs.sqlite.corrupt-*"});
  ASSERT_EQ(aside.size(), 1);
  EXPECT_EQ(fileBytes(dir.filePath(aside[0])), QByteArray(8192, '\x5a'));

  // The fresh store works and survives a restart.
  EXPECT_TRUE(done(preferences.putString("lang", "en")));
  reopen();
  EXPECT_EQ(preferences.getDataString("lang"), QStringLiteral("en"));
  // Still the one error from the first opening: the replacement store reopens without a new
  // complaint.
  EXPECT_EQ(errors.size(), 1);
}

TEST_F(CacheHelperTest, ADatabaseWithDamagedPagesIsMovedAside) {
  ASSERT_TRUE(done(preferences.init(path())));
  // About 100000 characters of values, enough to spread the table over many pages beyond the one
  // damaged below.
  for (int i = 0; i < 200; ++i) preferences.putString(QString("k%1").arg(i), QString(500, 'v'));
  ASSERT_TRUE(done(preferences.putString("end", "x")));
  preferences.initInMemory();  // checkpoints the WAL into the file
  {
    QFile f(path());
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    ASSERT_GT(f.size(), 8192);
    // The write covers offsets 4106 to 7105, within the second 4096-byte page. The file header in
    // the first page stays intact, so the damage has to be found by checking content, not by the
    // header alone.
    f.seek(4096 + 10);  // inside the second page, past its header
    f.write(QByteArray(3000, '\xff'));
  }
  ASSERT_TRUE(done(preferences.init(path())));
  EXPECT_TRUE(preferences.getKeys().isEmpty());
  EXPECT_EQ(errors.size(), 1);
  EXPECT_EQ(QDir(dir.path()).entryList({"prefs.sqlite.corrupt-*"}).size(), 1);
}

TEST_F(CacheHelperTest, ADamagedSecretFileIsMovedAsideAndSecretsStartEmpty) {
  ASSERT_TRUE(done(preferences.init(path())));
  ASSERT_TRUE(done(preferences.putString("lang", "en")));
  preferences.initInMemory();
  {
    QFile f(dir.filePath("prefs.secrets"));
    // Opening with WriteOnly truncates, so the seven bytes written next are the whole file.
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("garbage");
  }
  ASSERT_TRUE(done(preferences.init(path())));
  EXPECT_FALSE(preferences.get("token"));
  // Damage to the secrets file must not cost the ordinary values: the database beside it is kept
  // and loaded as usual.
  EXPECT_EQ(preferences.getDataString("lang"), QStringLiteral("en"));
  EXPECT_EQ(errors.size(), 1);
  EXPECT_EQ(QDir(dir.path()).entryList({"prefs.secrets.corrupt-*"}).size(), 1);
  EXPECT_TRUE(done(preferences.putString("token", "t2")));
  reopen();
  EXPECT_EQ(preferences.getDataString("token"), QStringLiteral("t2"));
}

// Start-up awaits init together with other work: the open, its check and the
// load must leave the caller's thread free. A store held by another
// connection makes the open wait, which shows where it waits.
TEST_F(CacheHelperTest, InitDoesItsDiskWorkOffTheCallersThread) {
  ASSERT_TRUE(done(preferences.init(path())));
  ASSERT_TRUE(done(preferences.putString("lang", "en")));
  // Lets go of the file so that the second connection can take its exclusive lock.
  preferences.initInMemory();

  sqlite3* other = nullptr;
  ASSERT_EQ(sqlite3_open(QFile::encodeName(path()).constData(), &other), SQLITE_OK);
  // Holds the lock with an uncommitted row. The statement depends on the store's own table layout,
  // and kind 0 must be the one getDataString reads, so a schema change has to be carried over
  // here.
  ASSERT_EQ(sqlite3_exec(other, "PRAGMA locking_mode=EXCLUSIVE; BEGIN EXCLUSIVE; "
                                "INSERT OR REPLACE INTO prefs (key, kind, value) VALUES ('held', 0, 'x');",
                         nullptr, nullptr, nullptr),
            SQLITE_OK);
  QFuture<bool> opened = preferences.init(path());
  // Proves that init returned while the open was still waiting; a blocking init would never get
  // here, as the lock is released further down on this same thread.
  EXPECT_FALSE(opened.isFinished());
  // The caller's events are served while the store waits for the lock.
  bool served = false;
  QTimer::singleShot(0, [&] { served = true; });
  ASSERT_TRUE(vtest::waitUntil([&] { return served; }));
  EXPECT_FALSE(opened.isFinished());

  ASSERT_EQ(sqlite3_exec(other, "COMMIT;", nullptr, nullptr, nullptr), SQLITE_OK);
  // With exclusive locking mode the commit alone does not give up the lock; closing the connection
  // does, and only then can the pending open go on.
  sqlite3_close(other);
  EXPECT_TRUE(done(opened));
  EXPECT_EQ(preferences.getDataString("lang"), QStringLiteral("en"));
  EXPECT_EQ(preferences.getDataString("held"), QStringLiteral("x"));
  EXPECT_TRUE(errors.isEmpty()) << errors.join('\n').toStdString();
}

// Writes made before the store has opened (the start-up wires its readers
// first) are kept, laid over what the store loads, and on disk after a
// restart; a write made meanwhile wins over the stored value of its key.
TEST_F(CacheHelperTest, WritesBeforeTheStoreOpenedAreKeptAndWritten) {
  {
    // The inner scope destroys this store before the next one opens the same file, leaving three
    // old values on disk to be kept, replaced and removed.
    CacheHelper first;
    ASSERT_TRUE(done(first.init(path())));
    ASSERT_TRUE(done(first.putString("kept", "old")));
    ASSERT_TRUE(done(first.putString("replaced", "old")));
    ASSERT_TRUE(done(first.putString("gone", "old")));
  }
  CacheHelper early;
  EXPECT_FALSE(early.isOpen());
  // These futures are not awaited yet, because the writes can reach the disk only once init has
  // opened the store; waiting here would block before init is called.
  QFuture<bool> device = early.putString("device_id", "d-1");
  QFuture<bool> replaced = early.putString("replaced", "new");
  QFuture<bool> removed = early.removeData("gone");
  EXPECT_EQ(early.getDataString("device_id"), QStringLiteral("d-1")) << "read back at once";
  ASSERT_TRUE(done(early.init(path())));
  EXPECT_TRUE(early.isOpen());
  EXPECT_TRUE(done(device));
  EXPECT_TRUE(done(replaced));
  EXPECT_TRUE(done(removed));
  EXPECT_EQ(early.getDataString("device_id"), QStringLiteral("d-1")) << "not wiped by the opening";
  EXPECT_EQ(early.getDataString("kept"), QStringLiteral("old"));
  EXPECT_EQ(early.getDataString("replaced"), QStringLiteral("new"));
  EXPECT_FALSE(early.getDataString("gone"));

  // A separate instance has nothing in memory from the earlier one, so what it reads was written
  // to the file.
  CacheHelper restarted;
  ASSERT_TRUE(done(restarted.init(path())));
  EXPECT_EQ(restarted.getDataString("device_id"), QStringLiteral("d-1"));
  EXPECT_EQ(restarted.getDataString("replaced"), QStringLiteral("new"));
  EXPECT_FALSE(restarted.getDataString("gone"));
}

// Where no store can be opened at all the till still runs: values live in
// memory and every write says it was not stored.
TEST_F(CacheHelperTest, WithoutAnyStoreValuesLiveInMemoryAndWritesReportFailure) {
  // A plain file stands where the path needs a directory, so nothing can be created below it,
  // whatever rights the test runs with.
  QFile blocker(dir.filePath("not-a-dir"));
  ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
  blocker.close();
  EXPECT_FALSE(done(preferences.init(dir.filePath("not-a-dir/prefs.sqlite"))));
  EXPECT_FALSE(errors.isEmpty());
  // The future reports whether the value was stored, not whether it was accepted: it gives false,
  // yet the next read returns "en" from memory.
  EXPECT_FALSE(done(preferences.putString("lang", "en")));
  EXPECT_EQ(preferences.getDataString("lang"), QStringLiteral("en"));
  EXPECT_FALSE(done(preferences.clearDataExcept()));
}

}  // namespace
