// The offline queue's holder on a fake clock, with a scripted batch upload:
// the chunks and what a failed one leaves, the retry ladder and the
// back-off, the outcome's counts, the store quarantine, the person actions
// and the total check.
#include <gtest/gtest.h>

#include <QCoroSignal>
#include <QCoroTask>
#include <QTemporaryDir>

#include <deque>
#include <functional>

#include "core/async/async_notifier.h"
#include "memory_prefs.h"
#include "core/helpers/cache_helper.h"
#include "core/time/clock.h"
#include "features/offline_sync/data/batch_sync_remote_ds.h"
#include "features/offline_sync/presentation/offline_sync_cubit.h"
#include "test_support.h"

namespace vel {
namespace {

using CubitJson = nlohmann::ordered_json;
using SyncAnswer = std::function<Result<BatchSyncResponse>(const std::vector<QueuedOrder>&)>;

// Every sale of the chunk answered with `status` (server ids "srv-<id>").
SyncAnswer answerAll(const QString& status, bool retryable = false)
{
  return [status, retryable](const std::vector<QueuedOrder>& chunk) {
    BatchSyncResponse r;
    for (const auto& o : chunk) {
      OrderSyncResult one;
      one.clientOrderId = o.clientOrderId;
      one.status = status;
      one.retryable = retryable;
      if (status == u"synced" || status == u"duplicate") {
        one.serverOrderId = QStringLiteral("srv-") + o.clientOrderId;
        one.displayNumber = QStringLiteral("1%1").arg(o.clientOrderId.right(2));
      }
      if (status == u"synced") ++r.synced;
      if (status == u"duplicate") ++r.duplicate;
      r.results.push_back(one);
    }
    return Result<BatchSyncResponse>(r);
  };
}

SyncAnswer answerFailure(const char* message)
{
  return [message](const std::vector<QueuedOrder>&) {
    return Result<BatchSyncResponse>(LocalFailures(QString::fromLatin1(message), FailureKind::connectivity));
  };
}

class ScriptedRemote final : public BatchSyncRemote {
 public:
  QCoro::Task<Result<BatchSyncResponse>> syncBatch(std::vector<QueuedOrder> orders) override
  {
    std::vector<QString> ids;
    for (const auto& o : orders) ids.push_back(o.clientOrderId);
    sent.push_back(ids);
    statusesWhenSent.push_back(orders.empty() ? QString() : orders.front().status);
    if (hold) {
      AsyncNotifier* gate = release.get();
      co_await qCoro(gate, &AsyncNotifier::fired);
    }
    SyncAnswer answer = answers.empty() ? answerAll(QStringLiteral("synced")) : answers.front();
    if (!answers.empty()) answers.pop_front();
    co_return answer(orders);
  }
  QCoro::Task<std::optional<CubitJson>> fetchOrder(QString serverOrderId) override
  {
    fetched << serverOrderId;
    if (!orders.contains(serverOrderId)) co_return std::nullopt;
    co_return orders.value(serverOrderId);
  }

  std::deque<SyncAnswer> answers;
  std::vector<std::vector<QString>> sent;
  QStringList statusesWhenSent;
  bool hold = false;
  std::unique_ptr<AsyncNotifier> release = std::make_unique<AsyncNotifier>();
  QHash<QString, CubitJson> orders;
  QStringList fetched;
};

class ScriptedPorts final : public OfflineSyncPorts {
 public:
  // `prefs` is the test's store; it outlives the ports.
  explicit ScriptedPorts(vel::CacheHelper& prefs) : prefs_(prefs) {}
  std::optional<QString> currentStoreId() override { return store; }
  QCoro::Task<void> attachServerId(QString clientOrderId, QString serverOrderId) override
  {
    attached << clientOrderId + QLatin1Char('=') + serverOrderId;
    co_return;
  }
  void warnTotalsChanged(QString title, QString detail) override { warnings << title + QLatin1Char('|') + detail; }
  bool arabicApi() override { return arabic; }
  vel::CacheHelper& prefs() override { return prefs_; }

  std::optional<QString> store = QStringLiteral("1");
  QStringList attached;
  QStringList warnings;
  bool arabic = false;

 private:
  vel::CacheHelper& prefs_;
};

QueuedOrder cubitSale(const QString& id, std::optional<QString> store = QStringLiteral("1"))
{
  QueuedOrder o;
  o.clientOrderId = id;
  o.payload = {{"method", "cash"}};
  o.createdAt = QDateTime(QDate(2026, 12, 16), QTime(9, 0), Qt::UTC);
  o.storeId = std::move(store);
  o.localTotal = Decimal(10);
  return o;
}

class OfflineSyncCubitTest : public ::testing::Test {
 protected:
  vtest::MemoryPrefs preferences;
  void SetUp() override
  {
    preferences.initInMemory();
    preferences.putBool(QString::fromLatin1(OfflineOrderStore::kBackfillPreference), true);
    store = std::make_shared<OfflineOrderStore>(dir.filePath(QStringLiteral("q.sqlite")));
  }
  void queue(const std::vector<QueuedOrder>& orders)
  {
    for (const auto& o : orders) vtest::resultOf([&] { return store->enqueue(o); });
  }
  void queueMine(int n, const char* prefix = "s")
  {
    for (int i = 0; i < n; ++i) queue({cubitSale(QStringLiteral("%1%2").arg(QLatin1String(prefix)).arg(i, 2, 10, QLatin1Char('0')))});
  }
  OfflineSyncCubit& startCubit()
  {
    cubit = std::make_unique<OfflineSyncCubit>(store, remote, ports, nullptr);
    cubit->start();
    EXPECT_TRUE(vtest::waitUntil([&] { return cubit->started(); }));
    return *cubit;
  }
  SyncOutcome sync() { return vtest::resultOf([&] { return cubit->syncNow(); }); }
  // The armed retry's delay lies in [low, high].
  ::testing::AssertionResult retryWithin(qint64 low, qint64 high)
  {
    const qint64 in = cubit->retryInMs();
    if (in >= low && in <= high) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "retry in " << in << " ms, not in [" << low << ", " << high << "]";
  }

  FakeClock clock;
  QTemporaryDir dir;
  std::shared_ptr<OfflineOrderStore> store;
  ScriptedRemote remote;
  ScriptedPorts ports{preferences};
  std::unique_ptr<OfflineSyncCubit> cubit;
};

// 25 sales: chunks of 10, 10 and 5. The second fails: the first's results
// stay applied, the second is pending again without errors, the third was
// never sent, and the outcome carries the failure.
TEST_F(OfflineSyncCubitTest, AFailedChunkStopsTheRunAndLosesNothing)
{
  queueMine(25);
  startCubit();
  remote.answers = {answerAll(QStringLiteral("synced")), answerFailure("No connection")};
  const SyncOutcome out = sync();
  ASSERT_EQ(remote.sent.size(), 2u);
  EXPECT_EQ(remote.sent[0].size(), 10u);
  EXPECT_EQ(remote.sent[1].front(), QStringLiteral("s10"));
  EXPECT_EQ(remote.statusesWhenSent.front(), QueuedOrderStatus::syncing);
  EXPECT_EQ(out.synced, 10);
  EXPECT_EQ(out.message, QStringLiteral("No connection"));
  EXPECT_EQ(out.syncedNumbers.size(), 10u);
  const OfflineSyncState& s = cubit->state();
  EXPECT_FALSE(s.isSyncing);
  EXPECT_EQ(s.lastOutcome, out);
  EXPECT_EQ(s.pendingCount(), 15);
  EXPECT_EQ(s.retryableCount(), 15);
  for (const auto& o : s.orders) EXPECT_FALSE(o.error) << o.clientOrderId.toStdString();
  EXPECT_EQ(vtest::resultOf([&] { return store->readAll(); }).size(), 15u);
  EXPECT_EQ(ports.attached.size(), 10);
  EXPECT_EQ(cubit->failureStreak(), 1);
  EXPECT_TRUE(retryWithin(0, 120'000));

  // The next run starts where it stopped; every sale goes up once.
  const SyncOutcome again = sync();
  EXPECT_FALSE(again.message);
  EXPECT_EQ(again.synced, 15);
  EXPECT_EQ(remote.sent.size(), 4u);
  EXPECT_EQ(cubit->state().pendingCount(), 0);
  EXPECT_EQ(cubit->failureStreak(), 0);
  EXPECT_TRUE(retryWithin(0, 60'000));
}

// The ladder while the back end asks for retries, the back-off after failed
// runs, and what resets each.
TEST_F(OfflineSyncCubitTest, TheRetryLadderAndTheBackOffFollowTheRuns)
{
  queueMine(3);
  startCubit();
  EXPECT_TRUE(retryWithin(0, 60'000)) << "a first attempt within a minute of the start";
  struct Step {
    SyncAnswer answer;
    qint64 low;
    qint64 high;
    int failureStreak;
  };
  const auto retry = answerAll(QStringLiteral("failed"), true);
  const auto down = answerFailure("down");
  const Step steps[] = {
      {retry, 15'000, 18'000, 0},    {retry, 60'000, 72'000, 0},    {retry, 300'000, 360'000, 0},
      {retry, 300'000, 360'000, 0},  {down, 0, 120'000, 1},         {down, 0, 240'000, 2},
      {down, 0, 300'000, 3},         {down, 0, 300'000, 4},         {retry, 300'000, 360'000, 0},
  };
  int n = 0;
  for (const Step& step : steps) {
    SCOPED_TRACE(n++);
    remote.answers = {step.answer};
    sync();
    EXPECT_EQ(cubit->failureStreak(), step.failureStreak);
    EXPECT_TRUE(retryWithin(step.low, step.high));
  }
  // Retryable failures keep the sale pending with the back end's error.
  EXPECT_EQ(cubit->state().retryableCount(), 3);
  EXPECT_EQ(cubit->state().orders.front().error, QStringLiteral("server_error"));

  // A usable link coming back resets the ladder to 15 s.
  cubit->onConnectivityChanged(ConnectivitySource::Status::none);
  EXPECT_FALSE(cubit->state().isOnline);
  remote.answers = {retry};
  cubit->onConnectivityChanged(ConnectivitySource::Status::wifi);
  EXPECT_TRUE(cubit->state().isOnline);
  ASSERT_TRUE(vtest::waitUntil([&] { return !cubit->state().isSyncing && remote.sent.size() == 10u; }));
  EXPECT_TRUE(retryWithin(15'000, 18'000));

  // Every answer in and nothing to retry: back to the minute's check.
  remote.answers = {answerAll(QStringLiteral("synced"))};
  sync();
  EXPECT_EQ(cubit->retryStreak(), 0);
  EXPECT_TRUE(retryWithin(0, 60'000));
  EXPECT_EQ(cubit->state().pendingCount(), 0);
}

// What each kind of result does to a sale and to the outcome's counts.
TEST_F(OfflineSyncCubitTest, EachResultMovesItsSaleAndItsCount)
{
  queue({cubitSale("ok"), cubitSale("dup"), cubitSale("hard"), cubitSale("soft"), cubitSale("later"),
         cubitSale("none"), cubitSale("odd")});
  startCubit();
  remote.answers = {[](const std::vector<QueuedOrder>&) {
    BatchSyncResponse r;
    r.synced = 1;
    r.duplicate = 1;
    r.results = {{QStringLiteral("ok"), QStringLiteral("synced"), {}, {}, QStringLiteral("1042"), QStringLiteral("7C9E4B")},
                 {QStringLiteral("dup"), QStringLiteral("duplicate"), QStringLiteral("srv-dup"), {}, {}, {}},
                 {QStringLiteral("hard"), QStringLiteral("failed"), {}, QStringLiteral("out_of_stock"), {}, {}, false},
                 {QStringLiteral("soft"), QStringLiteral("failed"), {}, {}, {}, {}, true},
                 {QStringLiteral("later"), QStringLiteral("in_progress")},
                 {QStringLiteral("odd"), QStringLiteral("mystery")}};
    return Result<BatchSyncResponse>(r);
  }};
  const SyncOutcome out = sync();
  EXPECT_EQ(out.synced, 1);
  EXPECT_EQ(out.duplicates, 1);
  EXPECT_EQ(out.failed, 2) << "the refusal and the unknown word";
  EXPECT_EQ(out.syncedNumbers, (std::vector<SyncedNumber>{{QStringLiteral("1042"), QStringLiteral("7C9E4B")}}));
  // A synced sale without a server id attaches nothing and checks no total;
  // a duplicate never causes a total check.
  EXPECT_EQ(ports.attached, QStringList{QStringLiteral("dup=srv-dup")});
  vtest::drainEvents();
  EXPECT_TRUE(remote.fetched.isEmpty());
  QHash<QString, QueuedOrder> left;
  for (const auto& o : cubit->state().orders) left.insert(o.clientOrderId, o);
  EXPECT_EQ(left.size(), 5);
  EXPECT_EQ(left["hard"].status, QueuedOrderStatus::failed);
  EXPECT_EQ(left["hard"].error, QStringLiteral("out_of_stock"));
  EXPECT_EQ(left["odd"].error, QStringLiteral("sync failed"));
  EXPECT_EQ(left["soft"].status, QueuedOrderStatus::pending);
  EXPECT_EQ(left["soft"].error, QStringLiteral("server_error"));
  EXPECT_EQ(left["later"].status, QueuedOrderStatus::pending);
  EXPECT_EQ(left["none"].status, QueuedOrderStatus::pending);
  EXPECT_EQ(cubit->state().failedCount(), 2);
  EXPECT_TRUE(retryWithin(15'000, 18'000)) << "one retryable refusal: the ladder";

  // A retry of one refused sale, then of the rest; a retry of one that is
  // not refused changes nothing but still runs.
  remote.answers = {answerAll(QStringLiteral("synced"))};
  vtest::resultOf([&] { return cubit->retryOne(QStringLiteral("hard")); });
  EXPECT_EQ(cubit->state().failedCount(), 1);
  EXPECT_EQ(cubit->state().pendingCount(), 1);
  const size_t before = remote.sent.size();
  vtest::resultOf([&] { return cubit->retryOne(QStringLiteral("odd-not-there")); });
  EXPECT_EQ(remote.sent.size(), before) << "nothing retryable: nothing sent";
  vtest::resultOf([&] { return cubit->discardFailed(); });
  EXPECT_EQ(cubit->state().pendingCount(), 0);
  EXPECT_TRUE(vtest::resultOf([&] { return store->readAll(); }).empty());
}

// Sales of another store and store-less ones are never sent; the store-less
// ones go up once assigned to the signed-in store.
TEST_F(OfflineSyncCubitTest, OtherStoreAndQuarantinedSalesWaitAndAreCounted)
{
  QueuedOrder synced = cubitSale("theirs-done", QStringLiteral("2"));
  queue({cubitSale("mine"), cubitSale("theirs", QStringLiteral("2")), synced, cubitSale("lost", std::nullopt),
         cubitSale("lost2", std::nullopt)});
  vtest::resultOf([&] { return store->writeAll({synced.withStatus(QueuedOrderStatus::synced, std::nullopt)}); });
  startCubit();
  EXPECT_EQ(cubit->state().orders.size(), 1u);
  EXPECT_EQ(cubit->state().otherStorePendingCount, 1) << "a synced one does not count";
  EXPECT_EQ(cubit->state().quarantinedCount, 2);
  EXPECT_EQ(cubit->quarantinedOrders().size(), 2u);
  sync();
  ASSERT_EQ(remote.sent.size(), 1u);
  EXPECT_EQ(remote.sent[0], std::vector<QString>{QStringLiteral("mine")});

  // Another cashier's store signed in: their sale shows at the next emit.
  ports.store = QStringLiteral("2");
  vtest::resultOf([&] { return cubit->reload(); });
  EXPECT_EQ(cubit->state().orders.size(), 2u);
  EXPECT_EQ(cubit->state().pendingCount(), 1);
  EXPECT_EQ(cubit->state().otherStorePendingCount, 0);

  vtest::resultOf([&] { return cubit->assignQuarantinedToCurrentStore(); });
  EXPECT_EQ(cubit->state().quarantinedCount, 0);
  EXPECT_EQ(cubit->state().pendingCount(), 3);
  EXPECT_EQ(vtest::resultOf([&] { return store->readAll(); }).back().storeId, QStringLiteral("2"));

  // Nobody signed in: nothing is the current store's, nothing is assigned.
  ports.store.reset();
  vtest::resultOf([&] { return cubit->reload(); });
  EXPECT_TRUE(cubit->state().orders.empty());
  EXPECT_EQ(cubit->state().otherStorePendingCount, 3);
  EXPECT_EQ(sync(), SyncOutcome{});
}

// The one-time backfill gives store-less sales the signed-in store; with
// nobody signed in it is marked done and they wait for a manager.
TEST_F(OfflineSyncCubitTest, TheLegacyBackfillRunsOnce)
{
  preferences.removeData(QString::fromLatin1(OfflineOrderStore::kBackfillPreference));
  queue({cubitSale("old", std::nullopt)});
  ports.store.reset();
  startCubit();
  EXPECT_TRUE(OfflineOrderStore::legacyBackfillDone(preferences));
  EXPECT_EQ(cubit->state().quarantinedCount, 1);
  cubit.reset();
  ports.store = QStringLiteral("1");
  startCubit();
  EXPECT_EQ(cubit->state().quarantinedCount, 1) << "done once, not again";

  preferences.removeData(QString::fromLatin1(OfflineOrderStore::kBackfillPreference));
  cubit.reset();
  startCubit();
  EXPECT_EQ(cubit->state().quarantinedCount, 0);
  EXPECT_EQ(cubit->state().pendingCount(), 1);
}

// A run while one is on its way answers the empty outcome and emits
// nothing; a sale queued by the sale screen meanwhile is kept and adopted.
TEST_F(OfflineSyncCubitTest, ASecondRunWaitsAndASaleQueuedMeanwhileIsKept)
{
  queueMine(2);
  startCubit();
  remote.hold = true;
  auto running = vtest::start([&] { return cubit->syncNow(); });
  ASSERT_TRUE(vtest::waitUntil([&] { return remote.sent.size() == 1u; }));
  EXPECT_TRUE(cubit->state().isSyncing);
  EXPECT_FALSE(cubit->state().lastOutcome);
  int emits = 0;
  QObject::connect(cubit.get(), &CubitBase::stateChanged, [&] { ++emits; });
  EXPECT_EQ(sync(), SyncOutcome{});
  EXPECT_EQ(emits, 0);

  queue({cubitSale("late")});
  ASSERT_TRUE(vtest::waitUntil([&] { return cubit->state().orders.size() == 3u; }));
  remote.hold = false;
  emit remote.release->fired();
  ASSERT_TRUE(vtest::finish(running));
  EXPECT_EQ(running->value->synced, 2);
  const auto left = vtest::resultOf([&] { return store->readAll(); });
  ASSERT_EQ(left.size(), 1u);
  EXPECT_EQ(left[0].clientOrderId, QStringLiteral("late"));
  EXPECT_EQ(cubit->state().pendingCount(), 1);

  // The retry timer picks it up when it falls due.
  clock.advance(cubit->retryInMs());
  ASSERT_TRUE(vtest::waitUntil([&] { return cubit->state().pendingCount() == 0 && !cubit->state().isSyncing; }));
  EXPECT_EQ(remote.sent.back(), std::vector<QString>{QStringLiteral("late")});
}

// The back end's totals against the till's: a cent or more apart warns,
// once for the run, with the first line and the count of the rest.
TEST_F(OfflineSyncCubitTest, ChangedTotalsAreReportedAfterTheUpload)
{
  queue({cubitSale("a"), cubitSale("b"), cubitSale("c")});
  startCubit();
  remote.orders[QStringLiteral("srv-a")] = {{"total_price", "10.05"}, {"order_number", 41}};
  remote.orders[QStringLiteral("srv-b")] = {{"total_price", 10.005}};
  remote.orders[QStringLiteral("srv-c")] = {{"order", "x"}, {"total_price", 12}};
  sync();
  ASSERT_TRUE(vtest::waitUntil([&] { return remote.fetched.size() == 3; }));
  ASSERT_TRUE(vtest::waitUntil([&] { return !ports.warnings.isEmpty(); }));
  EXPECT_EQ(ports.warnings, QStringList{QStringLiteral(
                                "The system changed 2 totals after sync|Order #41: 10.05 instead of 10.00 · +1 more")});

  queue({cubitSale("d")});
  ASSERT_TRUE(vtest::waitUntil([&] { return cubit->state().orders.size() == 1u; }));
  remote.orders[QStringLiteral("srv-d")] = {{"total_price", 9.5}};
  ports.warnings.clear();
  ports.arabic = true;
  sync();
  ASSERT_TRUE(vtest::waitUntil([&] { return !ports.warnings.isEmpty(); }));
  EXPECT_EQ(ports.warnings.front(), QStringLiteral("السيستم عدّل إجمالي طلب بعد المزامنة|طلب: بقى 9.50 بدل 10.00"));
}

}  // namespace
}  // namespace vel
