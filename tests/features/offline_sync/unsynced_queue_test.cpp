// The unsynced strip and the sign-out guard: the operation counts in both
// languages, the strip's texts and view model, the typed count of a forced
// sign-out, and the guard's answers with a scripted upload and dialogs.
#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include "auth_routes.h"
#include "memory_prefs.h"
#include "core/async/async_notifier.h"
#include "core/network/http_helper.h"
#include "fake_backend.h"
#include "core/helpers/cache_helper.h"
#include "core/helpers/caching_data.h"
#include "core/i18n/app_i18n.h"
#include "core/time/clock.h"
#include "features/offline_sync/data/batch_sync_remote_ds.h"
#include "features/offline_sync/presentation/offline_sync_cubit.h"
#include "features/offline_sync/presentation/unsynced_queue_strip_model.h"
#include "features/offline_sync/data/risk_event_queue.h"
#include "features/shift/domain/shift_guard.h"
#include "core/widgets/dialogs/vo_dialog.h"
#include "features/offline_sync/presentation/offline_queue_manager_gate.h"
#include "features/offline_sync/presentation/offline_queue_review.h"
#include "features/offline_sync/presentation/unsynced_queue.h"
#include "features/offline_sync/presentation/unsynced_sign_out_guard.h"
#include "qml_view_host.h"
#include "test_support.h"

#include <QQmlContext>
#include <QQuickItem>
#include <QQuickView>

namespace vel {
namespace {

// Arabic counts change their form with the number, so the table has a row for each kind: 1 and 2
// are words without a numeral, 3, 5 and 10 take the plural, while 0, 11, 12 and 80 take the
// singular after the numeral. English needs only the case of 1. The step from 10 to 11 is where
// the Arabic noun changes back.
TEST(UnsyncedTexts, OperationCountsInBothLanguages)
{
  struct Case {
    int n;
    const char* en;
    const char* ar;
  };
  const Case cases[] = {
      {0, "0 operations", "0 عملية"},      {1, "1 operation", "عملية واحدة"}, {2, "2 operations", "عمليتين"},
      {3, "3 operations", "3 عمليات"},     {5, "5 operations", "5 عمليات"},   {10, "10 operations", "10 عمليات"},
      {11, "11 operations", "11 عملية"},   {12, "12 operations", "12 عملية"}, {80, "80 operations", "80 عملية"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.n);
    EXPECT_EQ(unsyncedOpsEn(c.n), QString::fromUtf8(c.en));
    EXPECT_EQ(unsyncedOpsAr(c.n), QString::fromUtf8(c.ar));
  }
}

TEST(UnsyncedTexts, TheStripSaysWhatWaitsAndWhatTheCashierMayDo)
{
  // A default state is online and idle. Each of the other two changes one flag, so a differing
  // text in the table can be traced to that flag alone.
  OfflineSyncState online;
  OfflineSyncState offline;
  offline.isOnline = false;
  OfflineSyncState syncing;
  syncing.isSyncing = true;
  struct Case {
    const OfflineSyncState* state;
    int total;
    bool arabic;
    const char* title;
    const char* detail;
    const char* action;
  };
  // The title carries the count and, while syncing, a prefix. The detail grows a second half only
  // when offline. The action text is empty while a sync runs, since there is nothing to start
  // then, but it stays "Sync now" when offline.
  const Case cases[] = {
      {&online, 12, false, "12 operations not synced yet", "Don't uninstall the app or clear its data until they sync",
       "Sync now"},
      {&online, 12, true, "فيه 12 عملية لسه ماتزامنتش", "ماتمسحش التطبيق ولا بياناته لحد ما تتزامن", "زامن دلوقتي"},
      {&online, 2, true, "فيه عمليتين لسه ماتزامنتش", "ماتمسحش التطبيق ولا بياناته لحد ما تتزامن", "زامن دلوقتي"},
      {&online, 5, true, "فيه 5 عمليات لسه ماتزامنتش", "ماتمسحش التطبيق ولا بياناته لحد ما تتزامن", "زامن دلوقتي"},
      {&offline, 1, false, "1 operation not synced yet",
       "Don't uninstall the app or clear its data until they sync — offline now, they sync by themselves when it is back",
       "Sync now"},
      {&offline, 1, true, "فيه عملية واحدة لسه ماتزامنتش",
       "ماتمسحش التطبيق ولا بياناته لحد ما تتزامن — مفيش نت دلوقتي، هتتزامن لوحدها أول ما يرجع", "زامن دلوقتي"},
      {&syncing, 3, false, "Syncing… 3 operations not synced yet",
       "Don't uninstall the app or clear its data until they sync", ""},
      {&syncing, 3, true, "بنزامن… فيه 3 عمليات لسه ماتزامنتش", "ماتمسحش التطبيق ولا بياناته لحد ما تتزامن", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.title);
    const UnsyncedStripTexts t = unsyncedStripTexts(*c.state, c.total, c.arabic);
    EXPECT_EQ(t.title, QString::fromUtf8(c.title));
    EXPECT_EQ(t.detail, QString::fromUtf8(c.detail));
    EXPECT_EQ(t.action, QString::fromUtf8(c.action));
  }
  // The total adds the queued orders, whatever their status, to the risk events given as the
  // second argument: two orders, one of them refused, plus 1 event make 3. A negative event count
  // adds nothing, so -4 leaves 2 rather than -2.
  OfflineSyncState some;
  some.orders.resize(2);
  some.orders[1].status = QueuedOrderStatus::failed;
  EXPECT_EQ(unsyncedTotal(some, 1), 3) << "a refused sale still exists only here";
  EXPECT_EQ(unsyncedTotal(some, -4), 2);
}

TEST(UnsyncedTexts, TheTypedCountTakesEveryDigitFormAndNothingElse)
{
  struct Case {
    const char* typed;
    bool ok;
  };
  // Outer spaces are dropped and Arabic or Persian digits are read as their Latin ones, but the
  // rest must match the count as written. "03" and "3.0" equal 3 as numbers and are still refused,
  // so comparing parsed numbers would break this table.
  const Case cases[] = {
      {"3", true},  {" 3 ", true}, {"٣", true},   {"۳", true},    {"  ۳", true}, {"03", false},
      {"3.0", false}, {"4", false}, {"", false}, {"3a", false}, {"33", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    EXPECT_EQ(typedCountMatches(QString::fromUtf8(c.typed), 3), c.ok);
  }
  // With two digits the order matters as well: the typed one and two have to read as 12.
  EXPECT_TRUE(typedCountMatches(QString::fromUtf8("١٢"), 12));
}

// ---- The strip's model and the guard over a real holder ----

class GuardRemote final : public BatchSyncRemote {
 public:
  QCoro::Task<Result<BatchSyncResponse>> syncBatch(std::vector<QueuedOrder> orders) override
  {
    // Counted before the check of `down`, so a failed attempt is counted too. Tests that expect
    // the guard to have tried an upload rely on this.
    ++calls;
    if (down) co_return Result<BatchSyncResponse>(LocalFailures(QStringLiteral("down"), FailureKind::connectivity));
    BatchSyncResponse r;
    // Each order is answered under its own client id, with the status "synced" and a matching
    // total. The holder can then pair the answers with its queued sales and take them off the
    // queue.
    for (const auto& o : orders) {
      r.results.push_back({o.clientOrderId, QStringLiteral("synced")});
      ++r.synced;
    }
    co_return Result<BatchSyncResponse>(r);
  }
  QCoro::Task<std::optional<nlohmann::ordered_json>> fetchOrder(QString) override { co_return std::nullopt; }
  bool down = false;
  int calls = 0;
};

class GuardSyncPorts final : public OfflineSyncPorts {
 public:
  // `prefs` is the test's store; it outlives the ports.
  explicit GuardSyncPorts(vel::CacheHelper& prefs) : prefs_(prefs) {}
  std::optional<QString> currentStoreId() override { return store; }
  QCoro::Task<void> attachServerId(QString, QString) override { co_return; }
  void warnTotalsChanged(QString, QString) override {}
  // The same id as in guardSale, so its sales belong to the signed-in store. A test that resets it
  // plays a session without a store; it can be changed while the holder is running, because the
  // value is read at each call.
  std::optional<QString> store = QStringLiteral("1");
  bool arabicApi() override { return false; }
  vel::CacheHelper& prefs() override { return prefs_; }

 private:
  vel::CacheHelper& prefs_;
};

class GuardSheet final : public OfflineQueueSheet {
 public:
  QCoro::Task<void> show(QQuickItem*, OfflineSyncState) override
  {
    ++shown;
    co_return;
  }
  int shown = 0;
};

class GuardDialogs final : public UnsyncedGuardPorts {
 public:
  bool signedInIsOwner() override { return owner; }
  QCoro::Task<std::optional<QString>> askUnsynced(QQuickItem*, UnsyncedGuardAsk ask) override
  {
    // Kept before the answer is given, so a test can read the title, the message and the owner
    // flag of each question, even when the answer is to go back.
    asked.push_back(ask);
    co_return std::optional<QString>(answer);
  }
  QCoro::Task<bool> confirmTypedLoss(QQuickItem*, int count, bool) override
  {
    // Noted whether or not the loss is confirmed. An empty list therefore proves that the typed
    // question was not reached, not merely that it was declined.
    typedFor << count;
    co_return typedOk;
  }
  bool owner = false;
  // Unset means that the dialog was left without a choice; "sync" and "force" are the choices the
  // tests script. Leaving it unset must keep the session.
  std::optional<QString> answer;
  bool typedOk = false;
  std::vector<UnsyncedGuardAsk> asked;
  QList<int> typedFor;
};

// The review's questions are never answered yes here.
class GuardConfirm final : public VoDialogPresenter {
 public:
  QCoro::Task<bool> confirm(ConfirmRequest) override
  {
    ++asked;
    co_return false;
  }
  QCoro::Task<std::optional<VoReasonResult>> askReason(ReasonRequest) override
  {
    ++asked;
    co_return std::nullopt;
  }
  // One counter for both kinds of question, so a zero means that neither a confirmation nor a
  // reason was asked for.
  int asked = 0;
};

class GuardUnlock final : public ManagerUnlock {
 public:
  QCoro::Task<bool> require(QString, QString, QString, QString) override { co_return false; }
  void relock() override {}
  std::optional<QString> lastApproverId() const override { return std::nullopt; }
};

// The number becomes the client id, so different numbers give different sales: 0 gives "g-0" and
// 49 gives "g-49". The test of the recorded loss reads these ids back, so their form is part of
// its expectations.
QueuedOrder guardSale(int i)
{
  QueuedOrder o;
  o.clientOrderId = QStringLiteral("g-%1").arg(i);
  o.payload = {{"method", "cash"}};
  o.createdAt = QDateTime(QDate(2026, 12, 16), QTime(9, 0), Qt::UTC);
  o.storeId = QStringLiteral("1");
  return o;
}

class UnsyncedGuardTest : public ::testing::Test {
 protected:
  void SetUp() override
  {
    // Titles and messages are compared as English text, and the language is held by a shared
    // instance, so it is set for each test rather than taken from whatever ran before.
    I18n::instance().setCurrentLanguage(QStringLiteral("en"));
    // Risk events never leave: the back end answers their upload 503.
    vtest::installAuthRoutes(backend);
    backend.reply("POST", QStringLiteral("/api/store/risk-events"), 503, nlohmann::ordered_json{{"message", "down"}});
    ASSERT_TRUE(vtest::startClientOn(backend, http));
    preferences.putBool(QString::fromLatin1(OfflineOrderStore::kBackfillPreference), true);
    // The signed-in store and user, so their risk events count.
    nlohmann::ordered_json j = {{"access_token", "t"},
                                {"user", {{"id", "102"}, {"store_id", "1"}, {"store", {{"id", "1"}}}}}};
    QFuture<bool> f = CachingData::cacheUserDataInfo(preferences, LoginModel::fromJson(j));
    // The user is written asynchronously. Without this wait a test could record a risk event
    // before the store and user it belongs to are known.
    ASSERT_TRUE(vtest::waitUntil([&] { return f.isFinished(); }));
    store = std::make_shared<OfflineOrderStore>(dir.filePath(QStringLiteral("q.sqlite")));
  }
  void TearDown() override
  {
    // The variable belongs to the process, not to the fixture, so it would stay set for the tests
    // that follow.
    qunsetenv("VELMORA_API_BASE_URL");
  }
  void startWith(int sales)
  {
    // The sales are written before the holder exists, so it finds them when it starts, as after a
    // restart of the app. With 0 the loop does nothing and the holder starts on whatever the test
    // has put in the store itself.
    for (int i = 0; i < sales; ++i) vtest::resultOf([&] { return store->enqueue(guardSale(i)); });
    cubit = std::make_unique<OfflineSyncCubit>(store, remote, syncPorts, nullptr);
    cubit->start();
    // Starting is asynchronous as well. The guard and the review are used only after this, when
    // the state reflects the stored queue; before it the counts could still be those of an empty
    // one.
    ASSERT_TRUE(vtest::waitUntil([&] { return cubit->started(); }));
    guard = std::make_unique<OfflineSignOutGuard>(cubit.get(), &risk, sheet, dialogs);
    gate = std::make_unique<OfflineQueueManagerGate>(confirm, unlock, risk);
    review = std::make_unique<OfflineQueueReview>(*cubit, *gate, confirm);
  }
  // The guard's waits for the risk upload run on the clock: let them pass.
  bool allow()
  {
    auto run = vtest::start([&] { return guard->allowSignOut(nullptr); });
    // Each round gives real work up to 20 ms, then moves the fake clock by 150 ms if the guard is
    // still waiting. That allows 400 x 150 ms, or 60 seconds of fake time, in about 8 real
    // seconds, so a guard that hangs ends as a failed test.
    for (int i = 0; i < 400 && !run->done; ++i) {
      vtest::waitUntil([&] { return run->done; }, std::chrono::milliseconds(20));
      if (!run->done) clock.advance(150);
    }
    EXPECT_TRUE(vtest::finish(run));
    // True only for a guard that finished and allowed the sign-out. One that did not finish counts
    // as a refusal here, besides failing the expectation above.
    return run->done && run->value && *run->value;
  }
  // A risk event of the signed-in user that cannot leave (no back end).
  void recordRiskEvent()
  {
    vtest::resultOf([&] { return risk.record(QStringLiteral("drawer_opened_no_sale"), nlohmann::ordered_json::object()); });
    // Recording may start an upload of its own. The wait lets that attempt end, so the event is
    // pending again and the counts are steady when the test reads them.
    ASSERT_TRUE(vtest::waitUntil([&] { return !risk.isFlushing(); }));
  }

  vtest::FakeBackend backend;
  FakeClock clock;
  QTemporaryDir dir;
  std::shared_ptr<OfflineOrderStore> store;
  GuardRemote remote;
  // Declared before what it is given, so it outlives them.
  vtest::MemoryPrefs preferences;
  GuardSyncPorts syncPorts{preferences};
  HttpHelper http{preferences};
  ShiftRepo shiftRepo{http};
  ShiftGuard shift{preferences, shiftRepo};
  RiskEventQueue risk{http, preferences, shift};
  GuardSheet sheet;
  GuardDialogs dialogs;
  GuardConfirm confirm;
  GuardUnlock unlock;
  // Members are destroyed in reverse order, so the review goes before the gate and the holder it
  // refers to, and the guard before the holder it points to. Keep these four after the ports,
  // dialogs and queues they are given.
  std::unique_ptr<OfflineSyncCubit> cubit;
  std::unique_ptr<OfflineSignOutGuard> guard;
  std::unique_ptr<OfflineQueueManagerGate> gate;
  std::unique_ptr<OfflineQueueReview> review;
};

// Signed in with no store, the review of a store-less sale asks nothing:
// there is no store to book it to, so no PIN and no audit event either.
TEST_F(UnsyncedGuardTest, WithNoStoreSignedInTheReviewAsksNothing)
{
  QueuedOrder storeLess = guardSale(7);
  storeLess.storeId.reset();
  vtest::resultOf([&] { return store->enqueue(storeLess); });
  syncPorts.store.reset();
  // Adds no sale; the one without a store is already in the file and is found at the start. It is
  // quarantined rather than pending for upload.
  startWith(0);
  ASSERT_EQ(cubit->state().quarantinedCount, 1);
  vtest::resultOf([&] { return review->confirmAssign(nullptr); });
  EXPECT_EQ(confirm.asked, 0);
  EXPECT_EQ(cubit->state().quarantinedCount, 1);

  syncPorts.store = QStringLiteral("1");
  // The same holder and review are used again, so the store must be looked up when the review is
  // opened. The scripted answer is no, which is why only the question is checked here.
  vtest::resultOf([&] { return review->confirmAssign(nullptr); });
  EXPECT_EQ(confirm.asked, 1) << "with a store signed in, the review asks";
}

TEST_F(UnsyncedGuardTest, NothingPendingSignsOutAtOnce)
{
  startWith(0);
  EXPECT_TRUE(allow());
  EXPECT_TRUE(dialogs.asked.empty());
  // An empty queue is no reason to contact the back end, so even a till without a connection can
  // sign out at once.
  EXPECT_EQ(remote.calls, 0);
}

TEST_F(UnsyncedGuardTest, PendingSalesThatUploadSignOutWithoutADialog)
{
  startWith(2);
  EXPECT_TRUE(allow());
  // A lower bound, because the holder may also start an upload by itself. What matters is that the
  // queue was emptied before the guard answered.
  EXPECT_GE(remote.calls, 1);
  EXPECT_TRUE(dialogs.asked.empty());
  EXPECT_EQ(cubit->state().pendingCount(), 0);
}

TEST_F(UnsyncedGuardTest, StillPendingAsksAndBackKeepsTheSession)
{
  // Set before the holder starts, so no early attempt of its own can upload the sales this test
  // needs to keep.
  remote.down = true;
  startWith(2);
  recordRiskEvent();
  ASSERT_EQ(risk.refreshPending(), 1);
  EXPECT_FALSE(allow());
  ASSERT_EQ(dialogs.asked.size(), 1u);
  // Two sales and one risk event: the guard counts both kinds, just as the strip does.
  EXPECT_EQ(dialogs.asked[0].title, QStringLiteral("3 operations not synced yet"));
  EXPECT_FALSE(dialogs.asked[0].ownerMayForce) << "not the owner: no way out but syncing";
  // The upload failed with a connectivity failure, yet the holder still counts as online. The
  // sentence about the internet follows the holder's state and not the result of the last attempt.
  EXPECT_FALSE(dialogs.asked[0].message.contains(QStringLiteral("No internet")));
  EXPECT_GE(remote.calls, 1) << "it tried to upload first";

  // "Sync now" while offline: the queue is shown, the session stays.
  cubit->onConnectivityChanged(ConnectivitySource::Status::none);
  dialogs.answer = QStringLiteral("sync");
  EXPECT_FALSE(allow());
  EXPECT_TRUE(dialogs.asked.back().message.endsWith(QStringLiteral("\nNo internet now — connect and sync.")));
  EXPECT_EQ(sheet.shown, 1);

  // "force" from a cashier who is not the owner changes nothing.
  dialogs.answer = QStringLiteral("force");
  // The answer alone is not enough: the guard checks the owner again when it acts on it. The typed
  // question is not even asked, so hiding the button is not the only barrier.
  EXPECT_FALSE(allow());
  EXPECT_TRUE(dialogs.typedFor.isEmpty());
}

// Only the owner may sign out anyway, after typing the count; the loss is
// recorded as a risk event naming the sales that stay behind.
TEST_F(UnsyncedGuardTest, TheOwnerSignsOutAnywayAndTheLossIsRecorded)
{
  remote.down = true;
  // More sales than the 50 ids that a loss event lists, so the test can tell the full count from
  // the shortened list.
  startWith(80);
  dialogs.owner = true;
  dialogs.answer = QStringLiteral("force");
  dialogs.typedOk = false;
  EXPECT_FALSE(allow()) << "the typed count was not confirmed";
  EXPECT_EQ(dialogs.typedFor, QList<int>{80});
  EXPECT_TRUE(dialogs.asked.back().ownerMayForce);

  dialogs.typedOk = true;
  EXPECT_TRUE(allow());
  const auto events = risk.readAll();
  // One event after two rounds: the first, where the typed count was not confirmed, recorded
  // nothing. The event is written only once the sign-out really goes ahead.
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(events[0].type, QStringLiteral("item_removed_after_print"));
  const auto& meta = *events[0].metadata;
  EXPECT_EQ(meta["action"], "signout_with_unsynced");
  EXPECT_EQ(meta["unsynced_total"], 80);
  EXPECT_EQ(meta["unsynced_orders"], 80);
  // The counts are taken before the loss itself is recorded, so the new event does not count
  // itself.
  EXPECT_EQ(meta["unsynced_risk_events"], 0);
  EXPECT_EQ(meta["offline"], false);
  // The list stops at 50 ids, the first in queue order, while both counts above stay at 80. A
  // reader of the event must take the size of the loss from the counts, not from the list.
  ASSERT_EQ(meta["client_order_ids"].size(), 50u);
  EXPECT_EQ(meta["client_order_ids"][0], "g-0");
  EXPECT_EQ(meta["client_order_ids"][49], "g-49");
}

// The strip's model follows the holder and the risk count.
TEST_F(UnsyncedGuardTest, TheStripModelFollowsTheQueue)
{
  remote.down = true;
  startWith(0);
  I18n::instance().setCurrentLanguage(QStringLiteral("en"));
  UnsyncedQueueStripModel strip(*cubit, risk, sheet, *review);
  EXPECT_FALSE(strip.stripShown());
  EXPECT_FALSE(strip.buttonWanted());
  EXPECT_TRUE(strip.notice().isEmpty());

  // Written to the store directly, not through the holder or the strip. The strip can only learn
  // of it by following the queue, which is the path under test.
  vtest::resultOf([&] { return store->enqueue(guardSale(1)); });
  ASSERT_TRUE(vtest::waitUntil([&] { return strip.total() == 1; }));
  EXPECT_TRUE(strip.stripShown());
  EXPECT_EQ(strip.notice().value(QStringLiteral("title")).toString(), QStringLiteral("1 operation not synced yet"));
  EXPECT_EQ(strip.notice().value(QStringLiteral("actionLabel")).toString(), QStringLiteral("Sync now"));
  EXPECT_EQ(strip.badgeText(), QStringLiteral("1"));
  EXPECT_EQ(strip.buttonTone(), QStringLiteral("online"));
  recordRiskEvent();
  // One sale and one risk event. The strip has to watch both sources, since the event does not
  // pass through the holder's queue.
  ASSERT_TRUE(vtest::waitUntil([&] { return strip.total() == 2; }));

  // "Sync now" with the back end down: still two, the sheet is not needed
  // while online with nothing refused.
  strip.syncNow(nullptr);
  // Both halves are needed: `isSyncing` is also false before the sync has begun, so only the call
  // count shows that an attempt has taken place.
  ASSERT_TRUE(vtest::waitUntil([&] { return remote.calls >= 1 && !cubit->state().isSyncing; }));
  // The risk upload's wait runs on the clock.
  for (int i = 0; i < 50; ++i) {
    clock.advance(150);
    vtest::drainEvents();
  }
  // A retry the clock started may still be writing its failure back; a
  // kick while it runs is dropped, so the way back online waits for its end.
  ASSERT_TRUE(vtest::waitUntil([&] { return !cubit->state().isSyncing; }));
  EXPECT_EQ(strip.total(), 2);
  cubit->onConnectivityChanged(ConnectivitySource::Status::none);
  EXPECT_EQ(strip.buttonTone(), QStringLiteral("offline"));
  EXPECT_TRUE(strip.notice().value(QStringLiteral("detail")).toString().contains(QStringLiteral("offline now")));

  // Back online, the back end answers: the strip goes.
  remote.down = false;
  cubit->onConnectivityChanged(ConnectivitySource::Status::ethernet);
  ASSERT_TRUE(vtest::waitUntil([&] { return cubit->state().pendingCount() == 0; }));
  backend.reply("POST", QStringLiteral("/api/store/risk-events"), 200, nlohmann::ordered_json{{"ok", true}});
  // The upload that may still be running could have met the old 503 answer. It is left to finish,
  // so the flush below is a new one that gets the 200.
  ASSERT_TRUE(vtest::waitUntil([&] { return !risk.isFlushing(); }));
  vtest::resultOf([&] { return risk.flush(); });
  risk.refreshPending();
  ASSERT_TRUE(vtest::waitUntil([&] { return !strip.stripShown(); }));
}

// A queue file that cannot be read is not an empty queue: the strip shows
// one operation and the sign-out guard asks, while the file is left as it is.
TEST_F(UnsyncedGuardTest, AQueueFileThatCannotBeReadCountsAsUnsynced)
{
  const QString path = dir.filePath(QStringLiteral("broken.sqlite"));
  {
    // The inner block closes the file at its end, so the whole content is on disk before the store
    // opens the same path.
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(QByteArray("this is not the queue").repeated(200));
  }
  // Replaces the store made in SetUp. It has to happen before startWith, which builds the holder
  // around whichever store is set at that time.
  store = std::make_shared<OfflineOrderStore>(path);
  startWith(0);
  EXPECT_TRUE(cubit->state().queueUnreadable);
  // The unreadable file stands for one pending operation, as its real number is unknown. That
  // keeps the strip and the guard alert, while the retryable count of 0 keeps the upload from
  // being tried.
  EXPECT_EQ(cubit->state().pendingCount(), 1);
  EXPECT_EQ(cubit->state().retryableCount(), 0) << "nothing in it can be sent";
  UnsyncedQueueStripModel strip(*cubit, risk, sheet, *review);
  EXPECT_EQ(strip.total(), 1);
  EXPECT_TRUE(strip.stripShown());
  EXPECT_FALSE(allow());
  ASSERT_EQ(dialogs.asked.size(), 1u);
  EXPECT_EQ(dialogs.asked[0].title, QStringLiteral("1 operation not synced yet"));
  EXPECT_EQ(remote.calls, 0);
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  // Compared byte for byte: neither opening the store nor the guard's run may repair, empty or
  // replace the file, because the sales in it might still be recovered.
  EXPECT_EQ(f.readAll(), QByteArray("this is not the queue").repeated(200));
}

// The strip as the main screen shows it, in both languages (Arabic
// mirrored), compared with the kept references.
class UnsyncedStripShots : public UnsyncedGuardTest {};

TEST_F(UnsyncedStripShots, TheStripInArabicAndEnglish)
{
  remote.down = true;
  startWith(3);
  cubit->onConnectivityChanged(ConnectivitySource::Status::none);
  UnsyncedQueueStripModel strip(*cubit, risk, sheet, *review);
  for (const char* lang : {"en", "ar"}) {
    SCOPED_TRACE(lang);
    I18n::instance().setCurrentLanguage(QString::fromLatin1(lang));
    vtest::QmlViewOptions options{.size = {900, 130}};
    // The QML text binds `model: stripModel`, so the name has to be in the root context before the
    // component is created.
    options.beforeCreate = [&](QQuickView& v) { v.rootContext()->setContextProperty("stripModel", &strip); };
    QString why;
    // The view is made anew for each language and goes at the end of each round, before the model
    // it shows. Mirroring follows the language and is inherited by the strip's children, which a
    // plain Rectangle would not pass on.
    auto view = vtest::showQml("import QtQuick\nimport Velmora\n"
                               "Rectangle { color: AppTokens.canvas; LayoutMirroring.enabled: Tr.isRtl;"
                               " LayoutMirroring.childrenInherit: true;"
                               " UnsyncedQueueStrip { model: stripModel; width: parent.width } }",
                               options, &why);
    ASSERT_TRUE(view) << why.toStdString();
    QQuickItem* banner = vtest::findItem(view->contentItem(), QStringLiteral("pos-unsynced-banner"));
    ASSERT_TRUE(banner);
    EXPECT_EQ(banner->property("title").toString(),
              QString::fromUtf8(lang == std::string("en") ? "3 operations not synced yet" : "فيه 3 عمليات لسه ماتزامنتش"));
    EXPECT_TRUE(vtest::compareShot(vtest::settledGrab(view.get()), QStringLiteral("unsynced_strip_%1.png").arg(QLatin1String(lang))));
  }
  // The language outlives the test, so the Arabic of the last round is not left to later ones.
  I18n::instance().setCurrentLanguage(QStringLiteral("en"));
}

}  // namespace
}  // namespace vel
