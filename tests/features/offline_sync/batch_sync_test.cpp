// The batch upload's readers with every value they accept, the request it
// sends, the 202 poll, and a chunked upload through the sync holder against
// the fake back end where a lost answer and its retry leave each sale once.
#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <sqlite3.h>

#include "auth_routes.h"
#include "memory_prefs.h"
#include "core/helpers/cache_helper.h"
#include "core/helpers/caching_data.h"
#include "core/network/http_helper.h"
#include "core/time/clock.h"
#include "fake_backend.h"
#include "features/offline_sync/data/batch_sync_remote_ds.h"
#include "features/offline_sync/presentation/offline_sync_cubit.h"
#include "offline_sync_routes.h"
#include "order_routes.h"
#include "test_support.h"

namespace vel {
namespace {

using BatchJson = nlohmann::ordered_json;

TEST(BatchSyncReaders, AResultReadsEveryValueItAccepts)
{
  struct Case {
    const char* json;
    const char* status;
    std::optional<QString> server;
    std::optional<QString> display;
    std::optional<QString> slip;
    bool retryable;
  };
  const Case cases[] = {
      {R"({"client_order_id":"A","status":"synced","server_order_id":17,"order_number":5})", "synced", "17", "005", {}, false},
      {R"({"client_order_id":"A"})", "failed", {}, {}, {}, false},
      {R"({"status":"failed","error":"server_error"})", "failed", {}, {}, {}, true},
      {R"({"status":"failed","retryable":null})", "failed", {}, {}, {}, false},
      {R"({"status":"failed","retryable":null,"error":"server_error"})", "failed", {}, {}, {}, true},
      {R"({"status":"failed","retryable":"true"})", "failed", {}, {}, {}, true},
      {R"({"status":"failed","retryable":"TRUE"})", "failed", {}, {}, {}, false},
      {R"({"status":"failed","retryable":1})", "failed", {}, {}, {}, true},
      {R"({"status":"failed","retryable":"1"})", "failed", {}, {}, {}, true},
      {R"({"status":"failed","retryable":0})", "failed", {}, {}, {}, false},
      {R"({"status":"failed","retryable":"yes"})", "failed", {}, {}, {}, false},
      {R"({"status":"failed","retryable":false,"error":"server_error"})", "failed", {}, {}, {}, false},
      {R"({"status":"duplicate","order_number_display":"  ","order_number":1234})", "duplicate", {}, "1234", {}, false},
      {R"({"status":"synced","order_number_display":" T-7 ","order_number":7})", "synced", {}, "T-7", {}, false},
      {R"({"status":"synced","order_number":"A12"})", "synced", {}, {}, {}, false},
      {R"({"status":"synced","order_number":"7","offline_slip_no":" 7C9E4B "})", "synced", {}, "007", "7C9E4B", false},
      {R"({"status":"synced","offline_slip_no":""})", "synced", {}, {}, {}, false},
      {R"({"status":"in_progress"})", "in_progress", {}, {}, {}, false},
      {R"({"status":"queued_later"})", "queued_later", {}, {}, {}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.json);
    const OrderSyncResult r = OrderSyncResult::fromJson(BatchJson::parse(c.json));
    EXPECT_EQ(r.status, QString::fromLatin1(c.status));
    EXPECT_EQ(r.isFailed(), r.status == u"failed");
    EXPECT_EQ(r.serverOrderId, c.server);
    EXPECT_EQ(r.displayNumber, c.display);
    EXPECT_EQ(r.offlineSlipNo, c.slip);
    EXPECT_EQ(r.retryable, c.retryable);
  }
  EXPECT_EQ(OrderSyncResult::fromJson(BatchJson::object()).clientOrderId, QString());
}

TEST(BatchSyncReaders, TheResponseCountsOnlyItsSummary)
{
  const auto r = BatchSyncResponse::fromJson(BatchJson::parse(
      R"({"summary":{"synced":2,"failed":1.9},"results":[{"client_order_id":"A","status":"synced"},7,"x"]})"));
  EXPECT_EQ(r.synced, 2);
  EXPECT_EQ(r.duplicate, 0);
  EXPECT_EQ(r.failed, 1);
  ASSERT_EQ(r.results.size(), 1u) << "elements that are not objects are skipped";
  const auto bare = BatchSyncResponse::fromJson(BatchJson::parse(R"({"results":[{"status":"synced"}]})"));
  EXPECT_EQ(bare.synced, 0) << "results without a summary count nothing";
  EXPECT_EQ(bare.results.size(), 1u);
  EXPECT_EQ(BatchSyncResponse::fromJson(BatchJson::object()), BatchSyncResponse{});
  for (const char* bad : {R"({"summary":[]})", R"({"results":{}})", R"({"summary":{"synced":"2"}})"}) {
    SCOPED_TRACE(bad);
    EXPECT_THROW(BatchSyncResponse::fromJson(BatchJson::parse(bad)), std::runtime_error);
  }
}

QueuedOrder batchSale(int i, const QString& store = QStringLiteral("1"))
{
  QueuedOrder o;
  o.clientOrderId = QStringLiteral("sale-%1").arg(i);
  o.payload = {{"order_type", "take_away"},
               {"method", "cash"},
               {"paymentStatus", "paid"},
               {"products", BatchJson::array({{{"product_id", "m1"}, {"price", "10"}, {"quantity", 1}}})}};
  o.createdAt = QDateTime(QDate(2026, 12, 16), QTime(9, 0), Qt::UTC).addSecs(i);
  o.storeId = store;
  o.localTotal = Decimal(10);
  return o;
}

class BatchSyncPorts final : public OfflineSyncPorts {
 public:
  // `prefs` is the test's store; it outlives the ports.
  explicit BatchSyncPorts(vel::CacheHelper& prefs) : prefs_(prefs) {}
  std::optional<QString> currentStoreId() override { return QStringLiteral("1"); }
  QCoro::Task<void> attachServerId(QString, QString) override { co_return; }
  void warnTotalsChanged(QString title, QString) override { warnings << title; }
  bool arabicApi() override { return false; }
  vel::CacheHelper& prefs() override { return prefs_; }
  QStringList warnings;

 private:
  vel::CacheHelper& prefs_;
};

class BatchSyncBackend : public ::testing::Test {
 protected:
  void SetUp() override
  {
    // The store's catalog holds what the queued sales sold.
    backend.seed()["products"] = nlohmann::ordered_json::parse(R"([{"id": "m1", "price": "10"}])");
    // A store without taxes: the queued sales' own totals hold none either.
    backend.seed()["tax_rules"] = nlohmann::ordered_json::array();
    backend.seed()["store"]["vat"] = "0";
    vtest::installAuthRoutes(backend);
    vtest::installOrderRoutes(backend);
    vtest::installOfflineSyncRoutes(backend);
    ASSERT_TRUE(vtest::startClientOn(backend, http));
    preferences.putString(QStringLiteral("token"), QStringLiteral("demo-token-102"));
    preferences.putBool(QString::fromLatin1(OfflineOrderStore::kBackfillPreference), true);
  }
  void TearDown() override
  {
    qunsetenv("VELMORA_API_BASE_URL");
  }
  int storedWithClientId(const QString& id)
  {
    int n = 0;
    for (const auto& o : backend.seed()["orders"])
      if (o.value("client_order_id", BatchJson()) == id.toStdString()) ++n;
    return n;
  }

  vtest::FakeBackend backend;
  QTemporaryDir dir;
  vtest::MemoryPrefs preferences;
  HttpHelper http{preferences};
  BatchSyncRemoteDs remote{http};
};

TEST_F(BatchSyncBackend, TheRequestCarriesTheChunkInQueueOrder)
{
  const auto r = vtest::resultOf([&] { return remote.syncBatch({batchSale(1), batchSale(2)}); });
  ASSERT_TRUE(r.ok()) << r.failure().message.toStdString();
  EXPECT_EQ(r.value().synced, 2);
  const auto sent = backend.requestsTo(QStringLiteral("/api/store/order/batch-sync"), "POST");
  ASSERT_EQ(sent.size(), 1);
  EXPECT_EQ(sent[0].header("Authorization"), "Bearer demo-token-102");
  const BatchJson body = sent[0].json();
  EXPECT_EQ(body["async"], false);
  ASSERT_EQ(body["orders"].size(), 2u);
  EXPECT_EQ(body["orders"][0], batchSale(1).toSyncBody());
  EXPECT_EQ(body["orders"][1]["client_order_id"], "sale-2");
  EXPECT_EQ(storedWithClientId(QStringLiteral("sale-1")), 1);

  // A 500 is the client's failure; a summary that is not an object is a
  // local one.
  backend.seed()["batch_sync_faults"] = BatchJson::array({"5xx"});
  const auto failed = vtest::resultOf([&] { return remote.syncBatch({batchSale(3)}); });
  ASSERT_FALSE(failed.ok());
  EXPECT_TRUE(failed.failureAs<ServerFailure>());
  backend.enqueue("POST", QStringLiteral("/api/store/order/batch-sync"),
                  vtest::FakeResponse::json(200, {{"summary", BatchJson::array()}}));
  const auto unreadable = vtest::resultOf([&] { return remote.syncBatch({batchSale(3)}); });
  ASSERT_FALSE(unreadable.ok());
  EXPECT_EQ(unreadable.failure().kind, FailureKind::local);
}

// Accepted for later: polled 2 s apart until results come, or five times.
TEST_F(BatchSyncBackend, A202IsPolledUntilItsResultsCome)
{
  FakeClock clock;
  // Each wait between polls is let go once nothing is on the wire.
  const auto pump = [&](const auto& run) {
    for (int i = 0; i < 20 && !run->done; ++i) {
      vtest::waitUntil([&] { return run->done || (http.client().inFlight() == 0 && clock.activeTimers() > 0); });
      if (!run->done) clock.advance(BatchSyncRemoteDs::kPollGapMs);
    }
  };
  backend.seed()["batch_sync_async"] = true;
  backend.seed()["batch_sync_empty_polls"] = 2;
  auto run = vtest::start([&] { return remote.syncBatch({batchSale(1)}); });
  pump(run);
  ASSERT_TRUE(vtest::finish(run));
  ASSERT_TRUE(run->value->ok());
  EXPECT_EQ(run->value->value().synced, 1);
  EXPECT_EQ(backend.requestsTo(QStringLiteral("/api/store/order/batch-sync/batch-1")).size(), 3);

  // Five empty polls: the empty response, so the chunk counts as unanswered.
  backend.seed()["batch_sync_empty_polls"] = 99;
  auto empty = vtest::start([&] { return remote.syncBatch({batchSale(2)}); });
  pump(empty);
  ASSERT_TRUE(vtest::finish(empty));
  ASSERT_TRUE(empty->value->ok());
  EXPECT_EQ(empty->value->value(), BatchSyncResponse{});
  EXPECT_EQ(backend.requestsTo(QStringLiteral("/api/store/order/batch-sync/batch-2")).size(), 5);

  // A poll that fails ends the polling at once.
  backend.enqueue("GET", QStringLiteral("/api/store/order/batch-sync/batch-3"),
                  vtest::FakeResponse::json(500, {{"message", "down"}}));
  auto broken = vtest::start([&] { return remote.syncBatch({batchSale(3)}); });
  pump(broken);
  ASSERT_TRUE(vtest::finish(broken));
  ASSERT_TRUE(broken->value->ok());
  EXPECT_EQ(broken->value->value(), BatchSyncResponse{});
  EXPECT_EQ(backend.requestsTo(QStringLiteral("/api/store/order/batch-sync/batch-3")).size(), 1);

  // The back end's batch id is one path segment, whatever it holds.
  backend.enqueue("POST", QStringLiteral("/api/store/order/batch-sync"),
                  vtest::FakeResponse::json(202, {{"batch_id", "../x?y"}}));
  auto odd = vtest::start([&] { return remote.syncBatch({batchSale(4)}); });
  pump(odd);
  ASSERT_TRUE(vtest::finish(odd));
  bool seen = false;
  for (const auto& r : backend.requests())
    if (r.encodedPath == QStringLiteral("/api/store/order/batch-sync/..%2Fx%3Fy")) seen = true;
  EXPECT_TRUE(seen);
}

// Twelve sales go up as a chunk of ten and one of two. The first answer is
// lost after the back end stored the chunk: the run stops, nothing is lost.
// The retry sends the same client ids; the back end reports the ten as
// duplicates, stores the two, and holds every sale exactly once.
TEST_F(BatchSyncBackend, ALostAnswerAndItsRetryLeaveEachSaleOnce)
{
  auto store = std::make_shared<OfflineOrderStore>(dir.filePath(QStringLiteral("q.sqlite")));
  for (int i = 0; i < 12; ++i) vtest::resultOf([&] { return store->enqueue(batchSale(i)); });
  BatchSyncPorts ports{preferences};
  OfflineSyncCubit cubit(store, remote, ports, nullptr);
  cubit.start();
  ASSERT_TRUE(vtest::waitUntil([&] { return cubit.started(); }));
  ASSERT_EQ(cubit.state().pendingCount(), 12);

  backend.seed()["batch_sync_faults"] = BatchJson::array({"lose"});
  const SyncOutcome first = vtest::resultOf([&] { return cubit.syncNow(); }, std::chrono::seconds(30));
  EXPECT_TRUE(first.message);
  EXPECT_EQ(cubit.state().pendingCount(), 12);
  EXPECT_EQ(cubit.state().retryableCount(), 12) << "back to pending, ready to go again";
  EXPECT_EQ(backend.requestsTo(QStringLiteral("/api/store/order/batch-sync")).size(), 1) << "the second chunk waits";

  const SyncOutcome second = vtest::resultOf([&] { return cubit.syncNow(); }, std::chrono::seconds(30));
  EXPECT_FALSE(second.message);
  EXPECT_EQ(second.duplicates, 10);
  EXPECT_EQ(second.synced, 2);
  EXPECT_EQ(second.syncedNumbers.size(), 12u);
  EXPECT_EQ(cubit.state().pendingCount(), 0);
  EXPECT_TRUE(vtest::resultOf([&] { return store->readAll(); }).empty());
  EXPECT_EQ(backend.seed()["orders"].size(), 12u);
  for (int i = 0; i < 12; ++i) EXPECT_EQ(storedWithClientId(QStringLiteral("sale-%1").arg(i)), 1) << i;
  // The totals the back end computed agree with the till's: no warning once
  // both synced sales have been read back.
  ASSERT_TRUE(vtest::waitUntil([&] {
    return !backend.requestsTo(QStringLiteral("/api/store/order/ord-11")).empty() &&
           !backend.requestsTo(QStringLiteral("/api/store/order/ord-12")).empty() && http.client().inFlight() == 0;
  }));
  vtest::drainEvents();
  EXPECT_TRUE(ports.warnings.isEmpty()) << ports.warnings.join(u'|').toStdString();
}


// The sync holder over the real upload, on the fixture's back end.
class BatchSyncRuns : public BatchSyncBackend {
 protected:
  void SetUp() override
  {
    BatchSyncBackend::SetUp();
    store = std::make_shared<OfflineOrderStore>(dir.filePath(QStringLiteral("q.sqlite")));
  }
  void queue(const QueuedOrder& o) { vtest::resultOf([&] { return store->enqueue(o); }); }
  // A case starts with the last case's holder gone: left alive, it adopts
  // the sales queued next, and its retry timer, drawn anywhere up to a
  // minute, can upload some of them before the new holder runs.
  void nextCase()
  {
    cubit.reset();
    backend.seed()["orders"] = BatchJson::array();
    backend.clearRequests();
  }
  OfflineSyncCubit& startCubit()
  {
    cubit = std::make_unique<OfflineSyncCubit>(store, remote, ports, nullptr);
    cubit->start();
    EXPECT_TRUE(vtest::waitUntil([&] { return cubit->started(); }));
    return *cubit;
  }
  SyncOutcome sync() { return vtest::resultOf([&] { return cubit->syncNow(); }, std::chrono::seconds(30)); }
  // The client ids of each upload, in order.
  std::vector<std::vector<std::string>> uploads()
  {
    std::vector<std::vector<std::string>> out;
    for (const auto& r : backend.requestsTo(QStringLiteral("/api/store/order/batch-sync"), "POST")) {
      std::vector<std::string> ids;
      const BatchJson body = r.json();
      for (const auto& o : body["orders"]) ids.push_back(o["client_order_id"].get<std::string>());
      out.push_back(ids);
    }
    return out;
  }
  const QueuedOrder* held(const QString& id)
  {
    for (const auto& o : cubit->state().orders)
      if (o.clientOrderId == id) return &o;
    return nullptr;
  }

  std::shared_ptr<OfflineOrderStore> store;
  BatchSyncPorts ports{preferences};
  std::unique_ptr<OfflineSyncCubit> cubit;
};

// One sale the back end cannot take makes it refuse the whole chunk; the
// halves go again until that sale stands alone, refused with the back end's
// words, and the other nine are up.
TEST_F(BatchSyncRuns, OnePoisonedSaleLetsTheOtherNineUp)
{
  struct Case {
    int status;
    const char* error;  // the words the sale keeps: the back end's, or the client's for a 413
  };
  const Case cases[] = {{400, "order rejected"},
                        {413, "Payload Too Large: The request payload exceeds the server's limits."},
                        {422, "order rejected"}};
  for (const auto& [status, error] : cases) {
    SCOPED_TRACE(status);
    nextCase();
    const QString prefix = QStringLiteral("p%1-").arg(status);
    for (int i = 0; i < 10; ++i) {
      QueuedOrder o = batchSale(i);
      o.clientOrderId = prefix + QString::number(i);
      queue(o);
    }
    const std::string poisoned = (prefix + QStringLiteral("6")).toStdString();
    backend.seed()["batch_sync_poison"] = {{poisoned, status}};
    startCubit();
    const SyncOutcome out = sync();
    EXPECT_FALSE(out.message) << out.message.value_or(QString()).toStdString();
    EXPECT_EQ(out.synced, 9);
    EXPECT_EQ(out.failed, 1);
    EXPECT_EQ(backend.seed()["orders"].size(), 9u);
    for (int i = 0; i < 10; ++i)
      EXPECT_EQ(storedWithClientId(prefix + QString::number(i)), i == 6 ? 0 : 1) << i;
    const QueuedOrder* bad = held(prefix + QStringLiteral("6"));
    ASSERT_TRUE(bad);
    EXPECT_EQ(bad->status, QueuedOrderStatus::failed);
    EXPECT_EQ(bad->error, QString::fromUtf8(error));
    EXPECT_EQ(cubit->state().pendingCount(), 1);
    // 10, then 5 + 5, the poisoned half 2 + 3, then 1 + 1: seven uploads,
    // one of them the poisoned sale alone.
    const auto sent = uploads();
    ASSERT_EQ(sent.size(), 7u);
    EXPECT_EQ(sent.front().size(), 10u);
    EXPECT_EQ(sent[5], std::vector<std::string>{poisoned});
    vtest::resultOf([&] { return cubit->discardFailed(); });
  }
}

// A refusal of the whole upload with no sale to blame (a body too large, a
// bare 422) splits it as well; any other failure on the way stops the run as
// it always does and leaves the rest pending.
TEST_F(BatchSyncRuns, AChunkRefusedWholeIsSplitAndOtherFailuresStopTheRun)
{
  struct Case {
    std::vector<std::string> faults;
    size_t stored;
    size_t posts;
    bool stopped;
  };
  const Case cases[] = {
      {{"413"}, 10, 3, false},
      {{"422_bare"}, 10, 3, false},
      {{"400", "413"}, 10, 5, false},  // the first half refused again: 2 + 3
      {{"413", "", "5xx"}, 5, 3, true},
  };
  int run = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(run);
    nextCase();
    for (int i = 0; i < 10; ++i) {
      QueuedOrder o = batchSale(i);
      o.clientOrderId = QStringLiteral("w%1-%2").arg(run).arg(i);
      queue(o);
    }
    backend.seed()["batch_sync_faults"] = c.faults;
    startCubit();
    const SyncOutcome out = sync();
    EXPECT_EQ(bool(out.message), c.stopped);
    EXPECT_EQ(out.failed, 0) << "a refusal of a chunk blames no sale";
    EXPECT_EQ(backend.seed()["orders"].size(), c.stored);
    EXPECT_EQ(uploads().size(), c.posts);
    EXPECT_EQ(cubit->state().pendingCount(), int(10 - c.stored));
    EXPECT_EQ(cubit->state().retryableCount(), int(10 - c.stored));
    if (c.stopped) {
      EXPECT_EQ(cubit->failureStreak(), 1);
    }
    // What is left goes up at the next run.
    backend.seed()["batch_sync_faults"] = BatchJson::array();
    sync();
    EXPECT_EQ(cubit->state().pendingCount(), 0);
    ++run;
  }
}

// Each sale goes up under the branch it was sold in, a chunk never mixing
// two: a sale of branch A sent after the till switched to B is booked to A.
// A sale queued before branches were kept goes under the current one.
TEST_F(BatchSyncRuns, EachSaleIsBookedToTheBranchItWasSoldIn)
{
  const auto sale = [](int i, std::optional<QString> branch) {
    QueuedOrder o = batchSale(i);
    o.branchId = std::move(branch);
    return o;
  };
  queue(sale(1, QStringLiteral("A")));
  queue(sale(2, QStringLiteral("B")));
  queue(sale(3, std::nullopt));
  queue(sale(4, QStringLiteral("A")));
  preferences.putString(QStringLiteral("branchId"), QStringLiteral("B"));
  startCubit();
  const SyncOutcome out = sync();
  EXPECT_FALSE(out.message);
  EXPECT_EQ(out.synced, 4);
  const auto sent = backend.requestsTo(QStringLiteral("/api/store/order/batch-sync"), "POST");
  ASSERT_EQ(sent.size(), 3);
  EXPECT_EQ(sent[0].header("X-Branch-Id"), "A");
  EXPECT_EQ(uploads()[0], (std::vector<std::string>{"sale-1", "sale-4"}));
  EXPECT_EQ(sent[1].header("X-Branch-Id"), "B");
  EXPECT_EQ(sent[2].header("X-Branch-Id"), "B") << "no branch kept: the till's current one";
  QHash<QString, QString> bookedTo;
  for (const auto& o : backend.seed()["orders"])
    bookedTo.insert(QString::fromStdString(o["client_order_id"].get<std::string>()),
                    QString::fromStdString(o["branch_id"].get<std::string>()));
  EXPECT_EQ(bookedTo.value("sale-1"), QStringLiteral("A"));
  EXPECT_EQ(bookedTo.value("sale-4"), QStringLiteral("A"));
  EXPECT_EQ(bookedTo.value("sale-2"), QStringLiteral("B"));
  EXPECT_EQ(bookedTo.value("sale-3"), QStringLiteral("B"));
}

// A row whose payload cannot be read is never sent, retried, discarded or
// rewritten; it is counted among the refused, and the others go up.
TEST_F(BatchSyncRuns, AnUnreadableRowStaysAndTheRestGoUp)
{
  for (int i = 0; i < 3; ++i) queue(batchSale(i));
  {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(store->path().toUtf8().constData(), &db), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(db, "UPDATE queued_orders SET payload = '[]' WHERE client_order_id = 'sale-1'", nullptr,
                           nullptr, nullptr),
              SQLITE_OK);
    sqlite3_close(db);
  }
  // Another process of the till finds the file so.
  store = std::make_shared<OfflineOrderStore>(store->path());
  startCubit();
  EXPECT_EQ(cubit->state().pendingCount(), 3);
  EXPECT_EQ(cubit->state().failedCount(), 1);
  EXPECT_EQ(cubit->state().retryableCount(), 2);
  const SyncOutcome out = sync();
  EXPECT_EQ(out.synced, 2);
  vtest::resultOf([&] { return cubit->retryFailed(); });
  vtest::resultOf([&] { return cubit->discardFailed(); });
  vtest::resultOf([&] { return cubit->discard(QStringLiteral("sale-1")); });
  for (const auto& ids : uploads())
    for (const auto& id : ids) EXPECT_NE(id, "sale-1");
  EXPECT_EQ(storedWithClientId(QStringLiteral("sale-0")), 1);
  EXPECT_EQ(storedWithClientId(QStringLiteral("sale-2")), 1);
  OfflineOrderStore reopened(store->path());
  const auto left = vtest::resultOf([&] { return reopened.readAll(); });
  ASSERT_EQ(left.size(), 1u);
  EXPECT_EQ(left[0].clientOrderId, QStringLiteral("sale-1"));
  EXPECT_TRUE(left[0].unreadable);
  ASSERT_EQ(cubit->state().orders.size(), 1u);
  EXPECT_EQ(cubit->state().orders[0].error, QueuedOrderStatus::unreadableError);
}

}  // namespace
}  // namespace vel
