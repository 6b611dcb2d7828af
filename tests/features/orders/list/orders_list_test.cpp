// The orders list against the fake back end: paging, the counts and the
// pending-approval scan on a fake clock, the change feed's deltas, the full
// copies and the answers it must read without falling over.
#include <QtCore/QUrlQuery>
#include <QtTest/QSignalSpy>

#include "sound_rig.h"
#include "../orders_backend_fixture.h"
#include "../order_details_test_ports.h"
#include "core/env/app_environment.h"
#include "core/i18n/app_i18n.h"
#include "core/network/net_status.h"
#include "core/realtime/pusher_link.h"
#include "core/realtime/realtime_service.h"
#include "core/realtime/sync_listener.h"
#include "core/time/clock.h"
#include "di/http_client_handle.h"
#include "fake_realtime.h"
#include "features/offline_sync/domain/order_stamps.h"
#include "features/orders/data/order_remote_data_source.h"
#include "features/orders/data/orders_repository.h"
#include "features/orders/presentation/new_order_alert_controller.h"
#include "features/orders/presentation/accept/accept_order_sheet.h"
#include "features/orders/presentation/accept/accept_order_sheet_host.h"
#include "features/orders/presentation/new_order_banner.h"
#include "core/routes/app_router.h"
#include "core/session/device_lock.h"
#include "features/orders/presentation/order_action_cubit.h"
#include "features/orders/domain/order_use_cases.h"
#include "features/orders/presentation/order_details_entry.h"
#include "features/orders/presentation/edit/edit_items_sheet.h"
#include "features/orders/presentation/refund/refund_sheets.h"
#include "features/orders/presentation/split/split_by_items_sheet.h"
#include "features/checkout/data/checkout_remote_ds.h"
#include "memory_prefs.h"
#include "features/orders/presentation/orders_list_cubit.h"
#include "features/orders/presentation/screen/order_filters_sheet.h"
#include "features/orders/presentation/screen/order_issues_view.h"
#include "features/orders/presentation/screen/orders_screen_model.h"
#include "core/widgets/dialogs/vo_dialog.h"
#include "order_change_routes.h"
#include "order_issues_routes.h"
#include "features/sounds/pos_sound_service.h"
#include "features/tables/data/table_order_repository.h"
#include "course_routes.h"
#include "answering_dialogs.h"
#include "order_items_routes.h"
#include "sync_feed_routes.h"

namespace vel {
namespace {

using Json = nlohmann::ordered_json;
using orders_test::finish;

// A connectivity source that starts but has no status to give, so the network of the machine
// running the tests has no say in what the sync listener does.
class OltNoLink final : public ConnectivitySource {
 public:
  bool start() override { return true; }
  std::optional<Status> status() const override { return std::nullopt; }
};

// Lets the list fetch single orders through the tables' repository, by passing the id straight on.
class OltById final : public OrderByIdSource {
 public:
  explicit OltById(std::shared_ptr<TableOrderRepository> repo) : repo_(std::move(repo)) {}
  QCoro::Task<std::optional<Orders>> getOrderById(QString id) override
  {
    // The coroutine keeps its own reference to the repository, so the repository outlives the wait
    // even if this object is destroyed before the answer comes.
    const auto repo = repo_;
    co_return co_await repo->getOrderById(std::move(id));
  }

 private:
  std::shared_ptr<TableOrderRepository> repo_;
};

// One order as the back end holds it, unpaid and with a single line whose id is the order's id
// plus "-1". The total goes out as text and does not follow from the line's price of 10. All
// orders made here share the number 100 and the same two times, so a test that tells orders apart
// by number or age has to overwrite those fields.
Json oltOrder(const std::string& id, const std::string& status, int total = 10, const std::string& type = "take_away")
{
  return Json{{"id", id},
              {"order_number", 100},
              {"order_type", type},
              {"status", status},
              {"payment_status", "unpaid"},
              {"total_price", std::to_string(total)},
              {"created_at", "2026-01-01T08:00:00Z"},
              {"updated_at", "2026-01-01T08:00:00Z"},
              {"items", Json::array({Json{{"id", id + "-1"}, {"name", "Tea"}, {"quantity", 1}, {"price", "10"}}})}};
}

class OrdersListTest : public orders_test::OrdersBackendFixture {
 protected:
  void SetUp() override
  {
    vtest::installSyncFeedRoutes(backend);
    OrdersBackendFixture::SetUp();
    // Tests count rows and requests exactly, so they start from no orders at all and seed their
    // own.
    backend.seed()["orders"] = Json::array();
    // The server has to run before the endpoint is filled in, since the port and the key below are
    // read from it. The channel itself stays closed until a test calls connectChannel, which
    // leaves the polling scan in charge by default.
    ASSERT_TRUE(server.start());
    RealtimeEndpoint e;
    e.scheme = QStringLiteral("ws");
    e.host = QStringLiteral("127.0.0.1");
    e.port = server.port();
    e.key = server.key();
    realtime = std::make_unique<RealtimeService>(prefs, http, net, std::make_shared<FixedRealtimeEndpoint>(e));
    sync = std::make_unique<SyncListener>(prefs, http, *realtime, std::make_unique<OltNoLink>());
    alerts = std::make_unique<NewOrderAlertController>(sounds);
    const HttpClientHandle client(&http.client());
    auto remote = std::make_shared<OrderRemoteDataSourceImpl>(prefs, client);
    auto repo = std::make_shared<TableOrderRepositoryImpl>(std::make_shared<TablesRepo>(prefs, client), prefs, client);
    // The list is handed the alerts, the realtime service and the sync listener as plain objects
    // that this fixture owns, so they are made before it and must stay alive for as long as it
    // does.
    list = std::make_unique<OrdersListCubit>(OrdersListParts{
        std::make_shared<GetOrdersUseCase>(std::make_shared<OrdersRepositoryImpl>(remote)), std::make_shared<OltById>(repo),
        stamps, *alerts, *realtime, *sync});
  }
  void TearDown() override
  {
    // The list goes first, while the back end and the objects it was given are still there.
    list.reset();
    OrdersBackendFixture::TearDown();
  }

  // Adds to the back end only; the list learns of the rows at the next load, scan or delta. The
  // order of seeding is the order in which the fake back end lists them, and the tests rely on
  // that.
  void seed(std::initializer_list<Json> rows)
  {
    for (const Json& r : rows) backend.seed()["orders"].push_back(r);
  }
  void load(OrderFilters filters = {})
  {
    // The lambda holds the captures that the coroutine reads, and a coroutine does not copy them.
    // Here the lambda is a temporary that lives until finish returns, which is long enough;
    // started in one statement and awaited in another, it would be gone too early.
    finish([&]() -> QCoro::Task<bool> {
      co_await list->applyFilters(filters);
      co_return true;
    }());
  }
  // The list requests of one kind: pages (50 a page) or counts (1 a page).
  QList<vtest::FakeRequest> listRequests(int perPage, bool approvalOnly = false) const
  {
    QList<vtest::FakeRequest> out;
    for (const auto& r : backend.requestsTo(QStringLiteral("/api/store/order"), "GET")) {
      // A request without per_page reads as 0 and so matches neither kind.
      if (r.query.queryItemValue(QStringLiteral("per_page")).toInt() != perPage) continue;
      // A page load and an approval scan both ask for a full page; the presence of needs_approval
      // is what tells them apart, whatever its value.
      if (r.query.hasQueryItem(QStringLiteral("needs_approval")) != approvalOnly) continue;
      out.append(r);
    }
    return out;
  }
  int scans() const { return int(listRequests(OrdersListCubit::kPageSize, true).size()); }
  // Runs the counts the last load asked for (at once, on the clock) to
  // their end.
  bool countsSettled()
  {
    // Taken before the clock moves, so call this straight after a load: counts that had already
    // gone out would be part of this number, and the wait would then look for seven more.
    const qsizetype before = listRequests(1).size();
    return vtest::waitUntil([&] {
      // The counts wait on a timer with no delay on the fake clock. Advancing by 0 inside the poll
      // lets it fire without bringing the next scan any closer.
      clock.advance(0);
      return listRequests(1).size() >= before + 7 && list->state().bucketCounts.contains(OrderBucket::cancelled);
    });
  }
  // Runs the clock to the next scan and waits for the scan to end.
  bool runScan()
  {
    const int before = scans();
    // Jumps exactly to the moment the scan is due. While polling is halted nextScanInMs is -1, so
    // this is for a list that still polls.
    clock.advance(list->nextScanInMs());
    // Both halves matter: the request shows that a scan began, and scanRunning turning false shows
    // that its answer has been dealt with, so the state can be read afterwards.
    return vtest::waitUntil([&] { return scans() > before && !list->scanRunning(); });
  }
  OrderDeltaApplyResult delta(std::vector<Json> changed, QStringList removed = {})
  {
    // With no result to take, an empty one stands in, which has no touched ids and no new orders.
    return finish(list->applyDelta(std::move(changed), std::move(removed))).value_or(OrderDeltaApplyResult{});
  }
  QStringList listedIds() const
  {
    QStringList ids;
    // Reads the loaded rows before the local search and sort are applied, in the order the list
    // holds them. A row with no id appears as "?" so that it still counts.
    for (const Orders& o : list->state().orders.list()) ids << o.id.value_or(QStringLiteral("?"));
    return ids;
  }

  // The scan, the counts and the typing delay run on this clock, so their time passes only when a
  // test advances it. It is declared first and therefore destroyed last among these members, after
  // the objects that use it.
  FakeClock clock;
  vtest::FakeRealtimeServer server;
  NetStatus net{http};
  std::unique_ptr<RealtimeService> realtime;
  std::unique_ptr<SyncListener> sync;
  vtest::StartedSounds soundRig;
  // A reference into soundRig, which has to stay declared above it.
  PosSoundService& sounds = soundRig.sounds;
  std::unique_ptr<NewOrderAlertController> alerts;
  // One book of stamps shared by the list and the details dialogs, so that they compare versions
  // of an order against the same record.
  std::shared_ptr<OrderStampsBook> stamps = std::make_shared<OrderStampsBook>(std::make_shared<OrderStamps>());
  std::unique_ptr<OrdersListCubit> list;
};

TEST_F(OrdersListTest, SortingByAmountLoadsTenPagesAndStops)
{
  // The total equals the index, and 600 orders make 12 pages of 50. The load stops after page 10,
  // so the largest amount on screen is 499, from o499, although the back end also holds o599.
  for (int i = 0; i < 600; ++i) seed({oltOrder("o" + std::to_string(i), "placed", i)});
  OrderFilters byAmount;
  byAmount.sortField = OrderSortField::amount;
  load(byAmount);
  // The load asks for the first page and the others follow it, so the test waits for page 10 to be
  // in. Draining the events afterwards gives an eleventh request the chance to show itself before
  // the pages are compared.
  ASSERT_TRUE(vtest::waitUntil([&] { return list->state().currentPage == 10 && !list->loading(); }));
  vtest::drainEvents();
  QStringList pages;
  for (const auto& r : listRequests(OrdersListCubit::kPageSize)) pages << r.query.queryItemValue(QStringLiteral("page"));
  EXPECT_EQ(pages, (QStringList{"1", "2", "3", "4", "5", "6", "7", "8", "9", "10"}));
  EXPECT_EQ(list->state().orders.size(), 500u);
  const std::vector<Orders> shown = list->state().visibleOrders();
  ASSERT_FALSE(shown.empty());
  EXPECT_EQ(shown.front().id, "o499") << "the largest of the loaded rows leads";
  EXPECT_EQ(list->rows()->rowCount(), 500);

  // By date the back end's order stands: one page, no more asked for.
  backend.clearRequests();
  // The default filters sort by date, and with the same 600 orders one page is enough, because the
  // rows then stand as the back end sent them.
  load();
  vtest::drainEvents();
  EXPECT_EQ(listRequests(OrdersListCubit::kPageSize).size(), 1);
}

TEST_F(OrdersListTest, SevenCountQueriesAndNoneOfAnOldFilterPublished)
{
  // Two placed orders and one being prepared make an open count of 2 + 1 = 3; the completed and
  // the cancelled one belong to other buckets. Only "b" is a delivery, so the fresh count is 2
  // without a filter and 1 with the delivery filter, and the number alone tells which filter a
  // count came from.
  seed({oltOrder("a", "placed"), oltOrder("b", "placed", 10, "delivery"), oltOrder("c", "preparing"),
        oltOrder("d", "completed"), oltOrder("e", "canceled")});
  load();
  ASSERT_TRUE(countsSettled());
  vtest::drainEvents();
  // Checked after the events are drained, so an eighth query would show too.
  EXPECT_EQ(listRequests(1).size(), 7) << "six buckets and the older open orders";
  EXPECT_EQ(list->state().bucketCounts.value(OrderBucket::fresh), 2);
  EXPECT_EQ(list->state().bucketCounts.value(OrderBucket::done), 1);
  EXPECT_EQ(list->state().openCount(), 3);

  // Counts asked for, then the filters change before they come back.
  std::vector<int> freshSeen;
  // Records the fresh count at each state change, with -1 while it is not known. A look at the
  // final state alone would miss an old count that was shown for a moment and then replaced.
  QObject::connect(list.get(), &CubitBase::stateChanged, list.get(), [&] {
    freshSeen.push_back(list->state().bucketCounts.value(OrderBucket::fresh, -1));
  });
  // Started and not awaited: these counts belong to the unfiltered list, and the load below
  // changes the filters before anything here waits for them.
  auto stale = list->refreshCounts();
  OrderFilters delivery;
  delivery.orderType = OrderTypeFilter::delivery;
  load(delivery);
  ASSERT_TRUE(countsSettled());
  vtest::drainEvents();
  EXPECT_EQ(list->state().bucketCounts.value(OrderBucket::fresh), 1);
  // A 2 can only come from the unfiltered counts, which include the take-away order "a".
  EXPECT_EQ(std::count(freshSeen.begin(), freshSeen.end(), 2), 0) << "the old filter's count was published";
}

TEST_F(OrdersListTest, FailedScansBackOffAndNoneRunWhileTheChannelIsLive)
{
  EXPECT_EQ(list->nextScanInMs(), 30'000);
  // A 422 is a failure but not a refusal of access, so polling slows down and goes on; a 403 would
  // halt it.
  backend.seed()["orders_list_refusal"] = Json{{"status", 422}, {"message", "down"}};
  // The wait doubles from 30 s: 60, 120, 240. The next step would be 480 s, but it is held at 300
  // s, and the last two values show that it stays there.
  for (const qint64 next : {60'000, 120'000, 240'000, 300'000, 300'000}) {
    ASSERT_TRUE(runScan());
    EXPECT_EQ(list->nextScanInMs(), next);
  }
  backend.seed().erase("orders_list_refusal");
  // Seeded once the back end answers again, so the scan that resets the wait also has an order to
  // find and to hand to the alerts.
  seed({oltOrder("w1", "pos_review")});
  ASSERT_TRUE(runScan());
  EXPECT_EQ(list->nextScanInMs(), 30'000) << "a good scan starts again at 30 s";
  EXPECT_EQ(list->state().pendingApprovalCount, 1);
  EXPECT_EQ(alerts->currentId(), "w1");

  // With the channel open new orders arrive by themselves. The poll timer still fires after 30 s,
  // but it sends no request and sets itself for another 30 s, ready for when the channel drops.
  realtime->connectChannel();
  ASSERT_TRUE(vtest::waitUntil([&] { return realtime->isConnected(); }));
  const int before = scans();
  clock.advance(30'000);
  vtest::drainEvents();
  EXPECT_EQ(scans(), before);
  EXPECT_EQ(list->nextScanInMs(), 30'000) << "asked again later";
}

// A new order asks for a scan while one is out: the running scan read the
// list before the order existed, so it scans once more and the banner gets
// the order without waiting for the next poll.
TEST_F(OrdersListTest, AScanAskedForWhileOneRunsIsRunOnceMoreAfterIt)
{
  // The first scan gets this empty answer, fixed before the new order exists, and being held it
  // stays out until releaseHeld. That is how the test places the new order in the middle of a
  // running scan.
  backend.enqueue("GET", QStringLiteral("/api/store/order"), [](const vtest::FakeRequest&) {
    vtest::FakeResponse r = vtest::FakeResponse::json(
        200, Json{{"status", 200}, {"count", 0}, {"orders", Json::array()}, {"meta", {{"total", 0}}}});
    r.held = true;
    return r;
  });
  const int before = scans();
  // Started without waiting, since it cannot end while its answer is held.
  auto first = vtest::start([&] { return list->refreshPendingApprovalCount(); });
  ASSERT_TRUE(vtest::waitUntil([&] { return scans() == before + 1; }));
  seed({oltOrder("w2", "pos_review")});
  // Two requests during one scan lead to a single further scan: before + 2 in the end, not before
  // + 3. Both calls return at once and do not wait for the scan that is out.
  for (int i = 0; i < 2; ++i) vtest::resultOf([&] { return list->refreshPendingApprovalCount(); });
  EXPECT_EQ(scans(), before + 1) << "no second scan while one is out";
  EXPECT_EQ(backend.releaseHeld(), 1);
  // The first call ends only when the repeated scan has ended as well, so the results can be
  // checked right after it without another wait.
  ASSERT_TRUE(vtest::finish(first));
  EXPECT_FALSE(list->scanRunning());
  EXPECT_EQ(scans(), before + 2);
  EXPECT_EQ(alerts->currentId(), "w2");
  EXPECT_EQ(list->state().pendingApprovalCount, 1);
}

// One refusal by the back end and the text the cashier should see. With no message the field is
// left out of the answer altogether, which differs from sending a blank one.
struct OltRefusalCase {
  const char* name;
  int status;
  std::optional<const char*> message;
  QString shown;  // empty: the till's own text
};

TEST_F(OrdersListTest, AnAuthorisationRefusalHaltsPollingAndAGoodLoadResumesIt)
{
  const OltRefusalCase cases[] = {
      {"403, the back end's words", 403, "Store locked", QStringLiteral("Store locked")},
      {"403, a blank message", 403, "  ", QString()},
      {"403, no message", 403, std::nullopt, QString()},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Json refusal{{"status", c.status}};
    if (c.message) refusal["message"] = *c.message;
    // Stays in force for all list requests until it is erased, so pages, counts and scans would be
    // refused alike.
    backend.seed()["orders_list_refusal"] = refusal;
    load();
    EXPECT_TRUE(list->pollingHalted());
    // -1 means that no scan is planned, as opposed to 0, which would be one due now.
    EXPECT_EQ(list->nextScanInMs(), -1);
    EXPECT_EQ(list->state().accessDenied, c.status == 403);
    ASSERT_TRUE(list->state().errorMessage);
    // A message of spaces counts as no message: the first case shows the back end's text, the
    // other two the till's own translation.
    if (c.shown.isEmpty()) EXPECT_EQ(*list->state().errorMessage, translate(QStringLiteral("orders_access_denied")));
    else EXPECT_EQ(*list->state().errorMessage, c.shown);
    const int before = scans();
    // Ten minutes is twice the longest wait between failed scans, so a scan that was merely slowed
    // down would have run by now.
    clock.advance(600'000);
    vtest::drainEvents();
    EXPECT_EQ(scans(), before) << "no scan while halted";
    EXPECT_EQ(listRequests(1).size(), 0) << "no count either";

    backend.seed().erase("orders_list_refusal");
    // A load asked for by hand still goes out while polling is halted, and its success is what
    // starts the polling again, at the usual 30 s and with the error gone.
    load();
    EXPECT_FALSE(list->pollingHalted());
    EXPECT_EQ(list->nextScanInMs(), 30'000);
    EXPECT_FALSE(list->state().errorMessage);
    ASSERT_TRUE(countsSettled());
    // The check for no counts compares with 0, so the requests of this round must not be left for
    // the next.
    backend.clearRequests();
  }
  // A scan refused halts too.
  backend.seed()["orders_list_refusal"] = Json{{"status", 403}};
  // Possible because the last good load planned a scan again. The refusal comes through the
  // background scan this time, with no load involved.
  ASSERT_TRUE(runScan());
  EXPECT_TRUE(list->pollingHalted());
  EXPECT_EQ(list->nextScanInMs(), -1);
}

// Starts the delta tests from one fresh order and one being prepared, with the counts already
// known, because a delta moves counts that are there instead of asking for them.
class OrdersListDeltaTest : public OrdersListTest {
 protected:
  void SetUp() override
  {
    OrdersListTest::SetUp();
    seed({oltOrder("o1", "placed"), oltOrder("o2", "preparing")});
    load();
    ASSERT_TRUE(countsSettled());
    vtest::drainEvents();
    ASSERT_EQ(listedIds(), (QStringList{"o1", "o2"}));
  }
  // Counts how often one order was fetched by itself, which tells an order added alone from one
  // that came with a reloaded page.
  int fetchesOf(const QString& id) const
  {
    return int(backend.requestsTo(QStringLiteral("/api/store/order/") + id, "GET").size());
  }
};

TEST_F(OrdersListDeltaTest, AStaleVersionIsDroppedWhateverItsSpelling)
{
  // The version arrives as the text "17" and is kept as the number 17.
  ASSERT_FALSE(delta({Json{{"id", "o1"}, {"status", "ready"}, {"v", "17"}}}).touchedIds.isEmpty());
  EXPECT_EQ(list->knownVersion(QStringLiteral("o1")), 17);
  // 17.9 reads as 17: no newer than what is known.
  EXPECT_TRUE(delta({Json{{"id", "o1"}, {"status", "preparing"}, {"v", 17.9}}}).touchedIds.isEmpty());
  // 12 is older than the known 17. An equal version is dropped as well, as 17.9 cut to 17 shows,
  // so a change has to carry a higher one to get through, as 18 does below.
  EXPECT_TRUE(delta({Json{{"id", "o1"}, {"status", "preparing"}, {"v", 12}}}).touchedIds.isEmpty());
  EXPECT_EQ(list->state().orderById(QStringLiteral("o1"))->status, "ready");
  // A row with no id is no change at all; a newer one is.
  EXPECT_TRUE(delta({Json{{"status", "completed"}, {"v", 99}}}).touchedIds.isEmpty());
  delta({Json{{"id", "o1"}, {"status", "served"}, {"v", 18}}});
  EXPECT_EQ(list->state().orderById(QStringLiteral("o1"))->status, "served");
}

TEST_F(OrdersListDeltaTest, AStatusChangeMovesTheBucketCountsAndALeavingRowGoes)
{
  // A copy from before the change, since the counts are compared by how far they move. o1 goes
  // from placed to ready: one fewer in fresh, one more in ready, and the row stays because ready
  // is part of the open tab.
  const QMap<OrderBucket, int> before = list->state().bucketCounts;
  delta({Json{{"id", "o1"}, {"status", "ready"}, {"v", 2}}});
  EXPECT_EQ(list->state().bucketCounts.value(OrderBucket::fresh), before.value(OrderBucket::fresh) - 1);
  EXPECT_EQ(list->state().bucketCounts.value(OrderBucket::ready), before.value(OrderBucket::ready) + 1);
  EXPECT_EQ(list->rows()->rowCount(), 2);
  // Done leaves the open tab's list, "cancelled" spelt either way.
  delta({Json{{"id", "o1"}, {"status", "completed"}, {"v", 3}}, Json{{"id", "o2"}, {"status", "cancelled"}, {"v", 3}}});
  EXPECT_TRUE(listedIds().isEmpty());
  EXPECT_EQ(list->state().status, OrdersListStatus::empty);
}

TEST_F(OrdersListDeltaTest, ANewOrderIsFetchedAloneUnderTheDefaultFiltersAndReloadedUnderOthers)
{
  // The delta below carries little more than an id and a status, so the back end must already hold
  // the whole order for the list to fetch.
  seed({oltOrder("o9", "placed", 30, "delivery")});
  const int pagesBefore = int(listRequests(OrdersListCubit::kPageSize).size());
  // An update time that cannot be read does not keep a new order out.
  const OrderDeltaApplyResult added = delta({Json{{"id", "o9"}, {"status", "placed"}, {"updated_at", "soon"}}});
  EXPECT_FALSE(added.refreshed);
  ASSERT_EQ(added.newOrders.size(), 1u);
  // The new order goes to the top of the list, although the back end holds it last.
  EXPECT_EQ(listedIds(), (QStringList{"o9", "o1", "o2"}));
  EXPECT_EQ(fetchesOf(QStringLiteral("o9")), 1);
  EXPECT_EQ(int(listRequests(OrdersListCubit::kPageSize).size()), pagesBefore);
  EXPECT_EQ(alerts->currentId(), "o9") << "an online order not approved waits for the cashier";

  OrderFilters delivery;
  delivery.orderType = OrderTypeFilter::delivery;
  load(delivery);
  seed({oltOrder("o10", "placed", 40, "delivery")});
  // Under a filter the list loads its page again instead of fetching the order alone, so there is
  // no single fetch and the rows come in the back end's order, o9 before o10. The new order is
  // still reported, which the caller needs whichever way it came in.
  const OrderDeltaApplyResult reloaded = delta({Json{{"id", "o10"}, {"status", "placed"}}});
  EXPECT_TRUE(reloaded.refreshed);
  EXPECT_EQ(fetchesOf(QStringLiteral("o10")), 0);
  EXPECT_EQ(listedIds(), (QStringList{"o9", "o10"}));
  ASSERT_EQ(reloaded.newOrders.size(), 1u);
}

TEST_F(OrdersListTest, TwoOpenersShareOneFetchAndTheTwentyFirstCopyEvictsTheFirst)
{
  for (int i = 0; i < 22; ++i) seed({oltOrder("f" + std::to_string(i), "placed")});
  // Both calls are made before either is waited for. The second finds the first one's request
  // still out and joins it, so the back end sees one request and both callers get the order.
  auto a = list->ensureFull(QStringLiteral("f0"));
  auto b = list->ensureFull(QStringLiteral("f0"));
  const auto first = finish(std::move(a));
  const auto second = finish(std::move(b));
  // The outer value says that the task finished, the inner one that the order was found.
  ASSERT_TRUE(first && *first && second && *second);
  EXPECT_EQ(backend.requestsTo(QStringLiteral("/api/store/order/f0"), "GET").size(), 1);
  EXPECT_TRUE((*first)->items && !(*first)->items->empty());
  // f0 plus these twenty makes 21 copies, one more than is kept. The oldest goes, so f0 is out and
  // f1 leads the ids, which run from oldest to newest.
  for (int i = 1; i <= 20; ++i) finish(list->ensureFull(QStringLiteral("f%1").arg(i)));
  const QStringList kept = list->fullCopyIds();
  EXPECT_EQ(kept.size(), OrdersListCubit::kFullCopies);
  EXPECT_FALSE(kept.contains(QStringLiteral("f0")));
  EXPECT_EQ(kept.front(), "f1");
  // Folds both levels into one: a task that gave nothing and an order that was not found both read
  // as no order.
  EXPECT_FALSE(finish(list->ensureFull(QStringLiteral("nope"))).value_or(std::nullopt)) << "404: none";
}

TEST_F(OrdersListTest, AFullCopyReplacesItsSlimRowAndTheNextPageKeepsIt)
{
  seed({oltOrder("s1", "placed"), oltOrder("s2", "placed")});
  load();
  ASSERT_TRUE(list->state().orderById(QStringLiteral("s1"))->isSlim);
  // Asking for the full order also puts it into the list, so the row itself is no longer slim
  // after this call.
  const Orders full = finish(list->fullOrder(*list->state().orderById(QStringLiteral("s1")))).value_or(Orders{});
  EXPECT_FALSE(full.isSlim);
  EXPECT_FALSE(list->state().orderById(QStringLiteral("s1"))->isSlim);
  // The back end sends s1 as a slim row again, and the list puts the full copy it holds in its
  // place. s2 was never opened, so it stays slim, which shows that the reload itself brings no
  // full rows.
  load();
  EXPECT_FALSE(list->state().orderById(QStringLiteral("s1"))->isSlim) << "a reload keeps the copy";
  EXPECT_TRUE(list->state().orderById(QStringLiteral("s2"))->isSlim);
}

TEST_F(OrdersListTest, TheScreensSettersReloadOnlyWhenTheFiltersChange)
{
  // 60 orders make two pages, 50 and 10, so there is exactly one further page for the scroll at
  // the end to fetch.
  for (int i = 0; i < 60; ++i) seed({oltOrder("g" + std::to_string(i), "placed")});
  load();
  const auto pages = [&] { return int(listRequests(OrdersListCubit::kPageSize).size()); };
  const int first = pages();
  finish([&]() -> QCoro::Task<bool> {
    // Open is already the chosen bucket and no other filter is set, so nothing goes out.
    co_await list->setBucket(OrderBucket::open);
    co_return true;
  }());
  EXPECT_EQ(pages(), first) << "the bucket already chosen";
  finish([&]() -> QCoro::Task<bool> {
    // With approval-only on, choosing the bucket again is a real change, because it also switches
    // approval-only off. The two calls together cost one ordinary page request.
    co_await list->togglePendingApprovalOnly();
    co_await list->setBucket(OrderBucket::open);
    co_return true;
  }());
  EXPECT_EQ(pages(), first + 1) << "approval-only on: the same bucket reloads";
  EXPECT_FALSE(list->state().filters.pendingApprovalOnly);

  // Matches g17 alone among the fifty loaded rows, g0 to g49. The number of rows changes while the
  // number of requests does not.
  list->setLocalSearch(QStringLiteral("g17"));
  EXPECT_EQ(pages(), first + 1) << "the local search asks nothing";
  EXPECT_EQ(list->rows()->rowCount(), 1);

  finish([&]() -> QCoro::Task<bool> {
    co_await list->setOrderIdSearch(QStringLiteral("g5"));
    // Spaces alone count as no search: the filter is removed rather than sent blank, as the last
    // request's missing search parameter confirms.
    co_await list->setOrderIdSearch(QStringLiteral("   "));
    co_return true;
  }());
  EXPECT_FALSE(list->state().filters.orderIdSearch);
  EXPECT_EQ(listRequests(OrdersListCubit::kPageSize).back().query.hasQueryItem(QStringLiteral("search")), false);

  // A list shorter than its view asks for the next page on any scroll.
  list->attachScrollListener();
  const int before = pages();
  list->onScroll(0, 0, 1000);
  ASSERT_TRUE(vtest::waitUntil([&] { return pages() == before + 1 && !list->loading(); }));
  EXPECT_EQ(list->state().currentPage, 2);
  // Page 2 was the last one, so the same scroll now asks for nothing.
  list->onScroll(0, 0, 1000);
  vtest::drainEvents();
  EXPECT_EQ(pages(), before + 1) << "no page after the last";
}

TEST_F(OrdersListTest, OneChangedOrderRedrawsOneRow)
{
  for (int i = 0; i < 5; ++i) seed({oltOrder("r" + std::to_string(i), "placed")});
  load();
  OrdersListRowsModel* rows = list->rows();
  ASSERT_EQ(rows->rowCount(), 5);
  // The spies are attached after the load, so they see the patch and not the filling of the model.
  QSignalSpy changed(rows, &QAbstractItemModel::dataChanged);
  QSignalSpy reset(rows, &QAbstractItemModel::modelReset);
  QSignalSpy inserted(rows, &QAbstractItemModel::rowsInserted);
  QSignalSpy removed(rows, &QAbstractItemModel::rowsRemoved);
  OrderLocalPatch paid;
  paid.paymentStatus = QStringLiteral("paid");
  // Status and payment change together and give one signal, whose first and last row are both 2. A
  // reset, or a row taken out and put back, would also end with the right data but would make the
  // view rebuild more than it has to; the sum below rules that out.
  list->patchOrderLocally(QStringLiteral("r2"), QStringLiteral("preparing"), paid);
  ASSERT_EQ(changed.size(), 1);
  EXPECT_EQ(changed[0][0].value<QModelIndex>().row(), 2);
  EXPECT_EQ(changed[0][1].value<QModelIndex>().row(), 2);
  EXPECT_EQ(reset.size() + inserted.size() + removed.size(), 0);
  EXPECT_EQ(list->state().orderById(QStringLiteral("r2"))->paymentStatus, "paid");
}

// Offers no order of its own, so a full copy in these tests can only come through the list. Prints
// and warnings are kept instead of carried out.
class OltDetailsPorts final : public OrderDetailsPorts {
 public:
  QCoro::Task<std::optional<Orders>> fetchOrder(QString) override { co_return std::nullopt; }
  QCoro::Task<bool> loadKitchenCopyButton() override { co_return kitchenCopy; }
  QCoro::Task<void> printFromList(QPointer<QQuickItem>, Orders order, std::optional<QString>) override
  {
    printed.push_back(order);
    co_return;
  }
  void warn(QPointer<QQuickItem>, const QString& text) override { warnings << text; }
  bool kitchenCopy = true;
  std::vector<Orders> printed;
  QStringList warnings;
};

TEST_F(OrdersListTest, TheDetailsDialogOpensOnTheFullCopyOrSaysItCouldNot)
{
  seed({oltOrder("d1", "placed")});
  load();
  auto ports = std::make_shared<OltDetailsPorts>();
  OrderDetailsDialogState dialog(list.get(), ports, stamps);
  // The dialog starts from the slim row. The full copy and the kitchen copy setting are separate
  // answers with no fixed order, so the wait covers both.
  dialog.start(*list->state().orderById(QStringLiteral("d1")));
  ASSERT_TRUE(vtest::waitUntil([&] { return !dialog.shown().isSlim && dialog.kitchenCopyButton(); }));
  EXPECT_FALSE(dialog.fullCopyFailed());
  EXPECT_FALSE(dialog.olderCopy());
  // A slim copy of the same stamp that arrives later keeps the whole one.
  Orders slimAgain = Orders::fromJson(oltOrder("d1", "placed"));
  // Set by hand, because an order built here does not carry the list's mark and would pass for a
  // full one. It has the same update time as the shown order, so nothing in it is newer.
  slimAgain.isSlim = true;
  dialog.receive(slimAgain);
  EXPECT_FALSE(dialog.shown().isSlim);

  OrderDetailsDialogState missing(list.get(), ports, stamps);
  // "view": "list" marks the order as a slim row. Its id is not on the back end, so no full copy
  // can be had.
  Orders gone = Orders::fromJson(Json{{"id", "d404"}, {"status", "placed"}, {"view", "list"}});
  missing.start(gone);
  ASSERT_TRUE(vtest::waitUntil([&] { return missing.fullCopyFailed(); }));
  EXPECT_TRUE(missing.shown().isSlim);

  // Printing a slim order nobody can complete warns and prints nothing.
  finish([&]() -> QCoro::Task<bool> {
    // The order cannot be completed, and a receipt without its items would mislead: one warning is
    // raised and the printer is left alone.
    co_await printOrderReceiptFromList(list.get(), ports, nullptr, gone);
    co_return true;
  }());
  EXPECT_TRUE(ports->printed.empty());
  EXPECT_EQ(ports->warnings.size(), 1);
}

// What the refund, split and edit sheets start from, as the sheets
// themselves read one order's lines.
TEST(OrderDetailsSheets, TheSheetsStartFromTheirLines)
{
  // Each line differs in one respect: i1 has a total of 0 but a price, i3 is free, i4 is
  // cancelled, the fifth has no id and i6 no quantity. The refundable lines come to 2 × 4 = 8,
  // then 9, then 1 × 5 = 5, together 22, which is also the order's total.
  const Orders order = Orders::fromJson(Json{
      {"id", "s1"},
      {"total_price", "22"},
      {"items", Json::array({Json{{"id", "i1"}, {"quantity", 2}, {"price", "4"}, {"total_price", "0"}, {"note", "hot"}},
                             Json{{"id", "i2"}, {"quantity", 1}, {"price", "9"}, {"total_price", "9"}},
                             Json{{"id", "i3"}, {"quantity", 1}, {"price", "0"}},
                             Json{{"id", "i4"}, {"quantity", 1}, {"price", "5"}, {"item_status", "canceled"}},
                             Json{{"quantity", 1}, {"price", "5"}},
                             Json{{"id", "i6"}, {"price", "5"}}})}});
  const auto idsOf = [](QAbstractItemModel* model) {
    QStringList ids;
    // roleNames maps numbers to names, so the number is looked up backwards from the name. This
    // lets the helper read the refund and split models alike, whatever number they use for the
    // role.
    const int role = model->roleNames().key("lineId");
    for (int r = 0; r < model->rowCount(); ++r) ids << model->data(model->index(r, 0), role).toString();
    return ids;
  };

  // Refund: lines with an id, not cancelled or rejected, worth something;
  // a total of 0 is price times quantity, and a line without a quantity is one.
  PartialRefundSheet refund(order, QStringLiteral("SAR"));
  // i3 drops out for being worth nothing, i4 for being cancelled and the fifth for having no id by
  // which a refund could name it.
  EXPECT_EQ(idsOf(refund.lines()), (QStringList{"i1", "i2", "i6"}));
  ASSERT_EQ(refund.shares().lines().size(), 3u);
  EXPECT_EQ(refund.shares().lines()[0].lineTotal, Decimal(8));
  EXPECT_EQ(refund.shares().lines()[2].lineTotal, Decimal(5));
  EXPECT_EQ(refund.shares().linesTotal(), Decimal(22));

  // Split: the same, a free line too.
  vtest::MemoryPrefs prefs;
  HttpHelper http{prefs};
  CheckoutRemoteDs remote{http};
  SplitByItemsSheet split(remote, nullptr, order, QStringLiteral("SAR"));
  // i3 is back: a free line must still go to somebody when a bill is split, while a refund of it
  // would give nothing.
  EXPECT_EQ(idsOf(split.lines()), (QStringList{"i1", "i2", "i3", "i6"}));

  // Edit: every line, as the back end holds it.
  const std::vector<EditLine> edit = editLinesOf(order, false);
  // All six lines, the cancelled one and the one with no id included. A line without a status
  // reads as pending, one without a quantity as 1, and one without an id gets an empty id.
  ASSERT_EQ(edit.size(), 6u);
  EXPECT_EQ(edit[0].status, "pending");
  EXPECT_EQ(edit[0].loadedNote, "hot");
  EXPECT_EQ(edit[0].loadedQuantity, 2);
  EXPECT_TRUE(edit[3].locked()) << "a cancelled line only a void may touch";
  EXPECT_EQ(edit[4].id, QString());
  EXPECT_EQ(edit[5].quantity, 1);
}

// Answers a back end may give, read without a crash.
TEST_F(OrdersListTest, OddAnswersReadAsFarAsTheyGo)
{
  const QString path = QStringLiteral("/api/store/order");
  // Serves one request only. The page load takes it, because the counts wait for the clock to
  // move.
  backend.enqueue("GET", path, vtest::FakeResponse::json(200, Json{{"status", 200}}));
  load();
  EXPECT_EQ(list->state().status, OrdersListStatus::empty);
  EXPECT_EQ(list->state().lastPage, 1);

  backend.enqueue("GET", path,
                  vtest::FakeResponse::json(
                      200, Json{{"orders", Json::array({Json{{"status", "placed"}}, oltOrder("x1", "placed"),
                                                        Json{{"id", "x2"}, {"status", "placed"}, {"updated_at", "soon"}}})},
                                {"meta", {{"total", "12"}, {"last_page", 1}}}}));
  // This answer has a row with no id, a total given as text and an update time that is no time.
  // None of them costs the rest of the page.
  load();
  EXPECT_EQ(list->state().orders.size(), 3u);
  EXPECT_EQ(list->rows()->rowCount(), 3) << "a row with no id still shows";
  EXPECT_TRUE(list->state().orderById(QStringLiteral("x2")));

  // A full page of waiting orders may hide more: none that the page lacks
  // is dropped from the alert.
  alerts->offer(Orders::fromJson(oltOrder("old", "pos_review")));
  // Exactly one full page of waiting orders, and "old" is not on the back end at all. A shorter
  // page would be the whole list and would prove that "old" is gone; a full one proves nothing
  // about orders beyond it, so "old" stays and the queue holds 50 + 1.
  for (int i = 0; i < OrdersListCubit::kPageSize; ++i) seed({oltOrder("p" + std::to_string(i), "pos_review")});
  ASSERT_TRUE(runScan());
  EXPECT_EQ(list->state().pendingApprovalCount, OrdersListCubit::kPageSize);
  EXPECT_EQ(alerts->queueLength(), OrdersListCubit::kPageSize + 1);
}

}  // namespace
namespace {

// Orders of these cases were paid with no card terminal.
class ListNoCardTerminal final : public CardOrderReversal {
 public:
  QCoro::Task<CardReversalOutcome> reverseForOrder(std::optional<Decimal>, QString, QString) override {
    co_return CardReversalOutcome::notTerminal;
  }
};

// The accept sheet over this list: the preparation minutes it starts from
// and takes, a rejection's reason text, and the list patched on success.
class AcceptSheetPorts final : public AcceptOrderPorts {
 public:
  // Builds its own repository over the same HTTP helper, so an accept or a reject sent from the
  // sheet reaches the same fake back end that the list reads.
  AcceptSheetPorts(HttpHelper& http, CacheHelper& prefs)
      : actions(http, prefs, std::make_shared<UpdateOrderStatusUseCase>(std::make_shared<OrdersRepositoryImpl>(
                                 std::make_shared<OrderRemoteDataSourceImpl>(prefs, HttpClientHandle(&http.client())))),
                std::make_shared<OrderPaymentOutcome>(), std::make_shared<ListNoCardTerminal>()) {}
  OrderActionCubit& orderActions() override { return actions; }
  std::optional<qint64> defaultPrepMinutes() override { return prep; }
  int currencyDecimals() override { return decimals; }
  void acknowledgeOnlineOrder() override { ++acknowledged; }
  QCoro::Task<bool> receiptPrintsByItself() override { co_return prints; }
  QCoro::Task<void> printReceipt(Orders order) override {
    printed << order.id.value_or(QString());
    co_return;
  }
  void notice(const QString& text, bool) override { notices << text; }

  OrderActionCubit actions;
  std::optional<qint64> prep;
  int decimals = 2;
  bool prints = false;
  int acknowledged = 0;
  QStringList printed, notices;
};

// A manager prompt that always refuses and counts how often it was asked. Tests read the count to
// show that an action went through without approval.
class NoApprovals final : public ManagerApprovalPrompt {
 public:
  QCoro::Task<bool> ask(ManagerApprovalRequest, Verifier) override {
    ++asked;
    co_return false;
  }
  int asked = 0;
};

TEST_F(OrdersListTest, TheAcceptSheetsMinutesStartFromTheStoreAndTakeOneTo480)
{
  // The expected texts below are in English. The language is shared by the whole process, so the
  // test puts it back at its end.
  I18n::instance().setCurrentLanguage(QStringLiteral("en"));
  AcceptSheetPorts ports{http, prefs};
  NoApprovals approvals;
  const Orders order = Orders::fromJson(Json{{"id", "w1"}, {"status", "pos_review"}});
  // The sheet takes the store's minutes when it is made, so each value needs a new sheet.
  const auto sheetWith = [&](std::optional<qint64> prep) {
    ports.prep = prep;
    return std::make_unique<AcceptOrderSheet>(AcceptOrderParts{*list, approvals, ports}, order);
  };
  struct Start {
    std::optional<qint64> prep;
    int preset;
    QString custom;
  };
  // No setting falls back to the 15-minute preset and 30 is a preset too. 20 is not one, so no
  // preset is chosen (0) and the number goes into the text field.
  for (const Start& s : {Start{std::nullopt, 15, ""}, Start{30, 30, ""}, Start{20, 0, "20"}}) {
    auto sheet = sheetWith(s.prep);
    EXPECT_EQ(sheet->preset(), s.preset);
    EXPECT_EQ(sheet->customMinutes(), s.custom);
  }
  auto sheet = sheetWith(std::nullopt);
  // Both ends of the range are tried from both sides: 1 and 480 pass, 0 and 481 do not. Spaces
  // around a number are ignored.
  const std::vector<std::pair<QString, std::optional<int>>> typed = {
      {"0", std::nullopt}, {"481", std::nullopt}, {"abc", std::nullopt}, {"", std::nullopt},
      {" 7 ", 7},          {"480", 480},          {"1", 1}};
  for (const auto& [text, minutes] : typed) {
    sheet->setCustomMinutes(text);
    // Typing gives up the preset even when the text is no valid time, so a bad entry leaves no
    // minutes chosen instead of falling back to 15.
    EXPECT_EQ(sheet->preset(), 0);
    EXPECT_EQ(sheet->chosenMinutes(), minutes) << text.toStdString();
  }
  // A refused time asks nothing of the back end.
  sheet->setCustomMinutes(QStringLiteral("abc"));
  vtest::resultOf([&] { return sheet->accept(); });
  EXPECT_EQ(sheet->error(), QStringLiteral("Enter a prep time between 1 and 480 minutes"));
  EXPECT_TRUE(backend.requestsTo(QStringLiteral("/api/store/order/w1/approve"), "POST").isEmpty());
  // A preset chosen afterwards wins over the text; a tap on the field gives it up.
  sheet->choosePreset(45);
  EXPECT_EQ(sheet->chosenMinutes(), 45);
  EXPECT_EQ(sheet->error(), QString());
  sheet->customTapped();
  EXPECT_EQ(sheet->preset(), 0);
  EXPECT_EQ(sheet->chosenMinutes(), std::nullopt);
  I18n::instance().setCurrentLanguage(QStringLiteral("ar"));
}

TEST_F(OrdersListTest, AnAcceptedOrderShowsPlacedAtOnceAndPrintsOnlyWhenTheTillPrintsByItself)
{
  I18n::instance().setCurrentLanguage(QStringLiteral("en"));
  seed({oltOrder("w1", "pos_review"), oltOrder("w2", "pos_review")});
  load();
  ASSERT_TRUE(list->state().orderById(QStringLiteral("w1")));
  AcceptSheetPorts ports{http, prefs};
  NoApprovals approvals;
  // The two settings use two orders, w1 without automatic printing and w2 with it, because an
  // accepted order no longer waits and cannot be accepted twice.
  for (const bool prints : {false, true}) {
    ports.prints = prints;
    const QString id = prints ? QStringLiteral("w2") : QStringLiteral("w1");
    AcceptOrderSheet sheet(AcceptOrderParts{*list, approvals, ports}, *list->state().orderById(id));
    QSignalSpy finished(&sheet, &AcceptOrderSheet::finished);
    vtest::resultOf([&] { return sheet.accept(); });
    // A refused accept leaves its reason in error, which is printed here if the sheet did not
    // finish.
    ASSERT_EQ(finished.count(), 1) << sheet.error().toStdString();
    EXPECT_TRUE(finished[0][0].toBool());
    // Read straight after accept with no reload between: the sheet patches the list itself, both
    // the status and the time of approval.
    EXPECT_EQ(list->state().orderById(id)->status, QStringLiteral("placed"));
    EXPECT_TRUE(list->state().orderById(id)->approvedAt.has_value());
    EXPECT_EQ(ports.printed.contains(id), prints);
  }
  EXPECT_EQ(ports.acknowledged, 2);
  I18n::instance().setCurrentLanguage(QStringLiteral("ar"));
}

TEST_F(OrdersListTest, ARejectionSendsTheReasonInTheScreensWordsAndTheNote)
{
  I18n::instance().setCurrentLanguage(QStringLiteral("en"));
  struct Case {
    QString reason;
    QString note;
    QString sent;  // empty: refused before any request
  };
  // Reason and note are trimmed and joined by a dash when both are there; either one alone is
  // enough. With neither, a note of spaces included, the sheet refuses and sends nothing.
  const std::vector<Case> cases = {
      {"", "  ", ""},
      {"", " out of milk ", "out of milk"},
      {"Pricing issue", "", "Pricing issue"},
      {"We are too busy right now", " back at 5 ", "We are too busy right now — back at 5"},
  };
  AcceptSheetPorts ports{http, prefs};
  NoApprovals approvals;
  int n = 0;
  for (const auto& c : cases) {
    // A new order for each case, so that the requests found by its path belong to this case alone.
    const std::string id = "r" + std::to_string(++n);
    seed({oltOrder(id, "pos_review")});
    AcceptOrderSheet sheet(AcceptOrderParts{*list, approvals, ports},
                           Orders::fromJson(Json{{"id", id}, {"status", "pos_review"}}));
    sheet.startReject();
    if (!c.reason.isEmpty()) sheet.chooseReason(c.reason);
    sheet.setRejectNote(c.note);
    vtest::resultOf([&] { return sheet.reject(); });
    const auto sent = backend.requestsTo(QStringLiteral("/api/store/order/") + QString::fromStdString(id), "PUT");
    if (c.sent.isEmpty()) {
      EXPECT_TRUE(sent.isEmpty());
      EXPECT_EQ(sheet.error(), QStringLiteral("Pick a rejection reason first"));
      continue;
    }
    ASSERT_EQ(sent.size(), 1);
    // A request without a reason reads as an empty text here and fails the comparison instead of
    // throwing.
    EXPECT_EQ(QString::fromStdString(sent[0].json().value("reason", std::string())), c.sent);
  }
  EXPECT_EQ(approvals.asked, 0);
  I18n::instance().setCurrentLanguage(QStringLiteral("ar"));
}

class BannerPaneStub final : public NewOrderBannerPorts {
 public:
  void openOrdersPane() override { ++opened; }
  QString currencyCode() override { return QStringLiteral("SAR"); }
  int currencyDecimals() override { return 2; }
  int opened = 0;
};

TEST_F(OrdersListTest, TheBannerHoldsTheAlarmWhileItsSheetIsOpenAndRingsAgainAfter)
{
  I18n::instance().setCurrentLanguage(QStringLiteral("en"));
  AcceptSheetPorts ports{http, prefs};
  NoApprovals approvals;
  // The objects from here to the banner refer to the ones declared before them, and the banner to
  // nearly all of them. Being declared last it is destroyed first, so this order should be kept.
  AcceptOrderSheetHost sheets{AcceptOrderParts{*list, approvals, ports}};
  AppRouter router{prefs};
  DeviceLock lock{prefs, router};
  BannerPaneStub pane;
  orders_test::DetailsTestPorts detailsPorts{ports.actions};
  KitchenCopyRuns kitchenRuns;
  OrderDetailsDialogHost details{OrderDetailsDialogParts{*list, sheets, approvals, http, kitchenRuns,
                                                         std::make_shared<OltDetailsPorts>(), stamps, detailsPorts}};
  NewOrderBanner banner{NewOrderBannerParts{*alerts, sheets, details, *list, lock, pane}};
  alerts->offer(Orders::fromJson(Json{{"id", "b1"}, {"order_number", 7}, {"status", "pos_review"},
                                      {"total_price", "12.5"}, {"order_type", "delivery"}}));
  alerts->offer(Orders::fromJson(Json{{"id", "b2"}, {"status", "pos_review"}}));
  ASSERT_TRUE(banner.visible());
  // The number 7 is padded to three digits. One other order is waiting behind it, hence others()
  // is 1.
  EXPECT_EQ(banner.title(), QStringLiteral("New order #007"));
  EXPECT_EQ(banner.amount(), QStringLiteral("12.50 SAR"));
  EXPECT_EQ(banner.others(), 1);
  EXPECT_EQ(banner.typeIcon(), QStringLiteral("delivery"));
  // Taken as a base, since the offers above have already rung the alarm; the test is about how
  // many more times it starts.
  const int rang = sounds.newOrderAlarmsStarted();

  // The accept lasts as long as its sheet is open, so it is started without waiting and the sheet
  // is looked for separately.
  auto accepting = vtest::start([&] { return banner.accept(); });
  ASSERT_TRUE(vtest::waitUntil([&] { return sheets.sheet() != nullptr; }));
  EXPECT_TRUE(banner.busy());
  EXPECT_FALSE(banner.visible());
  EXPECT_FALSE(sounds.newOrderAlarmRinging());
  // A second action waits its turn; a new order does not ring meanwhile.
  banner.detailsFromView();
  EXPECT_FALSE(banner.detailsShown());
  alerts->offer(Orders::fromJson(Json{{"id", "b3"}, {"status", "pos_review"}}));
  EXPECT_FALSE(sounds.newOrderAlarmRinging());
  banner.later();
  EXPECT_FALSE(alerts->snoozed());
  // Closed without a decision: the order still waits and the alarm rings.
  sheets.sheet()->close();
  // Closing the sheet is what lets the accept end. Only then does the banner stop being busy, show
  // b1 again and start the alarm once more.
  ASSERT_TRUE(vtest::finish(accepting));
  EXPECT_FALSE(banner.busy());
  EXPECT_TRUE(banner.visible());
  EXPECT_EQ(alerts->currentId(), QStringLiteral("b1"));
  EXPECT_TRUE(sounds.newOrderAlarmRinging());
  EXPECT_EQ(sounds.newOrderAlarmsStarted(), rang + 1);

  // The queue chip opens the orders pane on the orders waiting for approval.
  vtest::resultOf([&] { return banner.openQueue(); });
  EXPECT_EQ(pane.opened, 1);
  EXPECT_TRUE(list->state().filters.pendingApprovalOnly);
  I18n::instance().setCurrentLanguage(QStringLiteral("ar"));
}

// The scan reads slim rows without items: the banner and the accept sheet
// still show the order's items (its full copy), and the sheet's total is at
// the store currency's decimals.
TEST_F(OrdersListTest, AnOrderTheScanFindsShowsItsItemsOnTheBannerAndInItsSheet)
{
  I18n::instance().setCurrentLanguage(QStringLiteral("en"));
  // The quantity and the product's name exist only in the full order. The banner showing "2× Tea"
  // therefore proves that the full copy was fetched after the scan had found the slim row.
  Json waiting = oltOrder("s1", "pos_review");
  waiting["total_price"] = "12.5";
  waiting["items"][0]["product"] = Json{{"id", "1"}, {"name", "Tea"}, {"name_en", "Tea"}};
  waiting["items"][0]["quantity"] = 2;
  seed({waiting});
  AcceptSheetPorts ports{http, prefs};
  NoApprovals approvals;
  AcceptOrderSheetHost sheets{AcceptOrderParts{*list, approvals, ports}};
  AppRouter router{prefs};
  DeviceLock lock{prefs, router};
  BannerPaneStub pane;
  orders_test::DetailsTestPorts detailsPorts{ports.actions};
  KitchenCopyRuns kitchenRuns;
  OrderDetailsDialogHost details{OrderDetailsDialogParts{*list, sheets, approvals, http, kitchenRuns,
                                                         std::make_shared<OltDetailsPorts>(), stamps, detailsPorts}};
  NewOrderBanner banner{NewOrderBannerParts{*alerts, sheets, details, *list, lock, pane}};
  ASSERT_TRUE(runScan());
  ASSERT_TRUE(banner.visible());
  // The scan ends before the full copy is in, so the text is waited for.
  ASSERT_TRUE(vtest::waitUntil([&] { return banner.itemsLine() == QStringLiteral("2× Tea"); })) << banner.itemsLine().toStdString();
  ASSERT_FALSE(alerts->current()->isSlim);
  // A later scan's slim row, no newer, leaves the items in place.
  ASSERT_TRUE(runScan());
  EXPECT_EQ(banner.itemsLine(), QStringLiteral("2× Tea"));

  // 12.5 is shown as 12.50 with two decimals and as 12.500 with three. The sheet takes the number
  // of decimals from the ports, so it is set before the sheet opens.
  for (const int decimals : {2, 3}) {
    ports.decimals = decimals;
    auto accepting = vtest::start([&] { return banner.accept(); });
    ASSERT_TRUE(vtest::waitUntil([&] { return sheets.sheet() != nullptr; }));
    AcceptOrderSheet& sheet = *sheets.sheet();
    ASSERT_EQ(sheet.glanceLines().rows().size(), 1u);
    EXPECT_EQ(sheet.glanceLines().rows()[0].name, QStringLiteral("Tea"));
    EXPECT_EQ(sheet.glanceLines().rows()[0].quantity, QStringLiteral("2×"));
    EXPECT_EQ(sheet.total(), decimals == 2 ? QStringLiteral("12.50") : QStringLiteral("12.500"));
    // Closed without a decision, so the order still waits and the next round can open a sheet for
    // it.
    sheet.close();
    ASSERT_TRUE(vtest::finish(accepting));
  }
  I18n::instance().setCurrentLanguage(QStringLiteral("ar"));
}

// The order details dialog over this list: a slim row shown with every
// action off until its full copy comes, the payment card's tax rows, the
// kitchen copy once however often it is tapped, the courses held and fired,
// and a completion asked once for two taps.
class OrdersDetailsDialogTest : public OrdersListTest {
 protected:
  void SetUp() override {
    OrdersListTest::SetUp();
    vtest::installCourseRoutes(backend);
    I18n::instance().setCurrentLanguage(QStringLiteral("en"));
    // Made in order of dependence: the sheets refer to these ports, and the details ports share
    // their order actions, so that both act through one cubit.
    acceptPorts = std::make_unique<AcceptSheetPorts>(http, prefs);
    sheets = std::make_unique<AcceptOrderSheetHost>(AcceptOrderParts{*list, approvals, *acceptPorts});
    ports = std::make_unique<orders_test::DetailsTestPorts>(acceptPorts->actions);
  }
  void TearDown() override {
    // The dialog goes before the sheets it refers to, and both before the list is destroyed in the
    // base.
    dialog.reset();
    sheets.reset();
    I18n::instance().setCurrentLanguage(QStringLiteral("ar"));
    OrdersListTest::TearDown();
  }
  // Seeds the order, loads the list and opens the dialog on the list's own slim row, as a tap on
  // the row would. A second call replaces the dialog, so a reference from an earlier call must not
  // be used after it.
  OrderDetailsDialog& open(const Json& order) {
    seed({order});
    load();
    const Orders* row = list->state().orderById(QString::fromStdString(order["id"].get<std::string>()));
    // An ASSERT cannot be used here because the function returns a value; a missing row is
    // reported and the dialog opens on an empty order.
    EXPECT_TRUE(row);
    dialog = std::make_unique<OrderDetailsDialog>(
        OrderDetailsDialogParts{*list, *sheets, approvals, http, kitchenRuns, entry, stamps, *ports}, row ? *row : Orders{},
        false);
    return *dialog;
  }
  QStringList infoLabels() const {
    QStringList out;
    // Label and value in one text, so that a test can look for a whole row at once.
    for (const auto& r : dialog->infoRowModel().rows()) out << r.label + QStringLiteral("=") + r.value;
    return out;
  }

  std::unique_ptr<AcceptSheetPorts> acceptPorts;
  NoApprovals approvals;
  std::unique_ptr<AcceptOrderSheetHost> sheets;
  std::unique_ptr<orders_test::DetailsTestPorts> ports;
  KitchenCopyRuns kitchenRuns;
  std::shared_ptr<OltDetailsPorts> entry = std::make_shared<OltDetailsPorts>();
  std::unique_ptr<OrderDetailsDialog> dialog;
};

TEST_F(OrdersDetailsDialogTest, ASlimRowShowsWhatItHasWithEveryActionOffUntilTheFullCopyComes) {
  Json order = oltOrder("f1", "placed", 115);
  // 100 + 15 makes the 115 of the order, and the two tax lines, 10 + 5, add up to the tax amount.
  // That agreement is what lets them be shown as rows of their own.
  order["sub_total"] = "100";
  order["tax_amount"] = "15";
  order["tax_lines"] = Json::array({Json{{"type", "vat"}, {"name_en", "VAT"}, {"rate", "10"}, {"amount", "10"}},
                                    Json{{"type", "city"}, {"name_en", "City"}, {"rate", "5"}, {"amount", "5"}}});
  order["items"][0]["product"] = Json{{"id", "p"}, {"name_en", "Tea"}};
  OrderDetailsDialog& d = open(order);
  // Holds because nothing has run the event loop since the dialog opened, so the full copy cannot
  // have arrived yet.
  ASSERT_TRUE(d.shown().isSlim);
  EXPECT_TRUE(d.barLoading());
  EXPECT_FALSE(d.primaryEnabled());
  EXPECT_EQ(d.itemsTitle(), QStringLiteral("Items"));
  // The marks around the number are Unicode direction isolates, which keep "#100" in one piece
  // inside right-to-left text.
  EXPECT_EQ(d.title(), QStringLiteral("Order Details \u2066#100\u2069"));
  ASSERT_TRUE(vtest::waitUntil([&] { return !d.shown().isSlim; }));
  EXPECT_FALSE(d.barLoading());
  EXPECT_TRUE(d.primaryEnabled());
  EXPECT_EQ(d.primaryKey(), QStringLiteral("order.completePayment"));
  EXPECT_EQ(d.itemsTitle(), QStringLiteral("Items (1)"));
  ASSERT_EQ(d.itemRowModel().rows().size(), 1u);
  EXPECT_EQ(d.itemRowModel().rows()[0].name, QStringLiteral("Tea"));
  const QStringList rows = infoLabels();
  EXPECT_TRUE(rows.contains(QStringLiteral("VAT (10%)=+ 10.00 SAR"))) << rows.join(u'|').toStdString();
  EXPECT_TRUE(rows.contains(QStringLiteral("City (5%)=+ 5.00 SAR")));
  EXPECT_TRUE(rows.contains(QStringLiteral("Grand Total=115.00 SAR")));

  // Lines off by 0.02 from the tax amount show as one row.
  Json off = oltOrder("f2", "placed", 115);
  // The same lines add up to 15.00 against 15.02 here. Rows that do not add up to the tax charged
  // would confuse the cashier, so the single tax amount is shown in their place.
  off["tax_amount"] = "15.02";
  off["tax_lines"] = order["tax_lines"];
  OrderDetailsDialog& d2 = open(off);
  ASSERT_TRUE(vtest::waitUntil([&] { return !d2.shown().isSlim; }));
  EXPECT_TRUE(infoLabels().contains(QStringLiteral("Tax Amount=+ 15.02 SAR"))) << infoLabels().join(u'|').toStdString();
  EXPECT_FALSE(infoLabels().contains(QStringLiteral("VAT (10%)=+ 10.00 SAR")));
}

TEST_F(OrdersDetailsDialogTest, AFailedFullLoadOffersRetry) {
  // The list still has the row, and only the request for the full order fails.
  backend.on("GET", "/api/store/order/gone", [](const vtest::FakeRequest&) {
    return vtest::FakeResponse::json(404, {{"message", "Not found"}});
  });
  Json order = oltOrder("gone", "placed");
  OrderDetailsDialog& d = open(order);
  ASSERT_TRUE(vtest::waitUntil([&] { return d.barRetry(); }));
  EXPECT_EQ(d.barNote(), QStringLiteral("Couldn't load the order — try again"));
  // The order stays slim after the failure, so its actions stay off until a retry succeeds.
  EXPECT_FALSE(d.primaryEnabled());
}

TEST_F(OrdersDetailsDialogTest, AKitchenCopyPrintsOnceHoweverOftenItIsTapped) {
  Json order = oltOrder("k1", "placed");
  order["order_type"] = "dine_in";
  order["table_qr_code"] = " T5 ";
  // Three lines for three outcomes: Soup is printed, the rejected Fish is left out, and the line
  // with an empty name appears as its weight, 0.25 written with three decimals.
  order["items"] = Json::array({Json{{"id", "a"}, {"quantity", 2}, {"product", {{"name_en", "Soup"}}}},
                                Json{{"id", "c"}, {"item_status", "rejected"}, {"product", {{"name_en", "Fish"}}}},
                                Json{{"id", "d"}, {"weight", "0.25"}, {"product", {{"name", ""}}}}});
  OrderDetailsDialog& d = open(order);
  ASSERT_TRUE(vtest::waitUntil([&] { return !d.shown().isSlim; }));
  // Keeps the first print unfinished until release fires, so that the second tap surely falls
  // while the first still runs.
  ports->holdPrint = true;
  auto first = vtest::start([&] { return d.printKitchenCopy(); });
  ASSERT_TRUE(vtest::waitUntil([&] { return ports->printing == 1; }));
  EXPECT_TRUE(d.kitchenCopyBusy());
  // Comes back at once without printing, and the one ticket below confirms it.
  vtest::resultOf([&] { return d.printKitchenCopy(); });
  emit ports->release.fired();
  ASSERT_TRUE(vtest::finish(first));
  ASSERT_EQ(ports->tickets.size(), 1u);
  const KitchenCopyTicket& t = ports->tickets[0];
  ASSERT_EQ(t.lines.size(), 2u) << "the rejected line stays out";
  EXPECT_EQ(t.lines[0].name, QStringLiteral("Soup"));
  EXPECT_EQ(t.lines[0].quantity, 2);
  EXPECT_EQ(t.lines[1].name, QStringLiteral("0.250")) << "a nameless weighed line is its weight";
  // The table's code is trimmed, from " T5 " to "T5".
  EXPECT_EQ(t.infoLines, (QStringList{"Table: T5", "Serve at the table"}));
  EXPECT_TRUE(t.jobKey && t.jobKey->startsWith(QStringLiteral("copy:k1:")));
  EXPECT_EQ(ports->paperPrinted, QStringList{"k1"});
  EXPECT_FALSE(d.kitchenCopyBusy());
  // Queued on a printer that is down: the queued notice, no paper report.
  ports->holdPrint = false;
  // A ticket waiting in a queue is not on paper, so the order is not reported as printed:
  // paperPrinted stays at the one entry from the first copy.
  ports->outcome = KitchenCopyOutcome::queued;
  vtest::resultOf([&] { return d.printKitchenCopy(); });
  EXPECT_EQ(ports->queuedNotices, 1);
  EXPECT_EQ(ports->paperPrinted.size(), 1);
  // A course held back (a store that fires courses by hand) stays out too;
  // a retail order is packed to take away.
  Json held = order;
  held["order_type"] = "retail";
  // Without its table the order can no longer be read as one served at the table.
  held.erase("table_qr_code");
  held["items"].push_back(Json{{"id", "b"}, {"kitchen_state", "held"}, {"course", 2}, {"product", {{"name_en", "Cake"}}}});
  // Of the four lines the rejected Fish and the held Cake stay out, which leaves Soup and the
  // weighed line.
  const KitchenCopyTicket t2 = kitchenCopyTicketOf(Orders::fromJson(held, true), false, 0);
  EXPECT_EQ(t2.lines.size(), 2u);
  EXPECT_EQ(t2.infoLines, QStringList{"Pack to take away"});
}

TEST_F(OrdersDetailsDialogTest, CoursesAreHeldAndFiredOneByOne) {
  Json order = oltOrder("c1", "placed");
  order["items"] = Json::array({Json{{"id", "a"}, {"course", 1}}, Json{{"id", "b"}, {"course", 2}},
                                Json{{"id", "c"}, {"course", 10}}});
  // The held courses mix usable and odd values: "2" as text holds course 2, while 0 and 10 give no
  // row, not even with a line in course 10.
  order["held_courses"] = Json::array({0, 10, "2"});
  OrderDetailsDialog& d = open(order);
  ASSERT_TRUE(vtest::waitUntil([&] { return !d.shown().isSlim; }));
  ASSERT_TRUE(d.coursesShown());
  const auto rows = [&] {
    QStringList out;
    for (const auto& r : d.courseRowModel().rows()) out << r.label + (r.held ? QStringLiteral(" held") : QStringLiteral(" fired"));
    return out;
  };
  EXPECT_EQ(rows(), (QStringList{"Course 1 fired", "Course 2 held"}));
  // The second argument is whether to hold: false sends the course to the kitchen, true holds it
  // back.
  vtest::resultOf([&] { return d.toggleCourse(2, false); });
  EXPECT_EQ(rows(), (QStringList{"Course 1 fired", "Course 2 fired"}));
  EXPECT_TRUE(ports->notices.contains(QStringLiteral("Course 2 sent to the kitchen")));
  vtest::resultOf([&] { return d.toggleCourse(2, true); });
  EXPECT_EQ(rows(), (QStringList{"Course 1 fired", "Course 2 held"}));
  // A reply without an order: every course in the kitchen.
  backend.seed()["course_faults"] = Json::array({"no_order"});
  // Asks to hold course 1, but the reply has no order to read the held courses from. The rows then
  // show all courses as fired, instead of keeping course 2 as held from before.
  vtest::resultOf([&] { return d.toggleCourse(1, true); });
  EXPECT_EQ(rows(), (QStringList{"Course 1 fired", "Course 2 fired"}));
  // A cancelled order, or a store without courses, shows none.
  ports->courses = false;
  d.retry();
  EXPECT_FALSE(d.coursesShown());
}

TEST_F(OrdersDetailsDialogTest, ACompletionIsAskedOnceForTwoTaps) {
  Json order = oltOrder("p1", "placed");
  // A paid order's main action is to complete it; the same order unpaid would offer to take the
  // payment.
  order["payment_status"] = "paid";
  OrderDetailsDialog& d = open(order);
  ASSERT_TRUE(vtest::waitUntil([&] { return !d.shown().isSlim; }));
  ASSERT_EQ(d.primaryKey(), QStringLiteral("order.complete"));
  d.primaryFromView();
  // The second tap comes before the event loop has run, so the first is still under way and this
  // one must not send a second PUT.
  d.primaryFromView();
  ASSERT_TRUE(vtest::waitUntil([&] { return d.shown().status == QStringLiteral("completed"); }));
  EXPECT_EQ(backend.requestsTo(QStringLiteral("/api/store/order/p1"), "PUT").size(), 1);
  EXPECT_EQ(list->state().orderById(QStringLiteral("p1"))->status, QStringLiteral("completed"));
  // Once completed, the main action turns to printing, so a late tap cannot complete the order
  // again.
  EXPECT_EQ(d.primaryKey(), QStringLiteral("order.print"));
}

TEST_F(OrdersDetailsDialogTest, CollectAsksOnceForTwoTapsAndTakesWhatTheSettleRecorded) {
  Json order = oltOrder("c1", "placed", 12);
  order["order_type"] = "dine_in";
  order["table"] = {{"name", "T4"}};
  OrderDetailsDialog& d = open(order);
  ASSERT_TRUE(vtest::waitUntil([&] { return !d.shown().isSlim; }));
  ASSERT_EQ(d.primaryKey(), QStringLiteral("order.completePayment"));
  auto dialogs = std::make_shared<vtest::AnsweringDialogs>();
  ports->presenter = dialogs;
  // Pay later: no sheet, nothing changes.
  vtest::resultOf([&] { return d.run(OrderBarAction::collect); });
  ASSERT_EQ(dialogs->asked.size(), 1);
  EXPECT_EQ(dialogs->asked[0].message, QStringLiteral("12.00 SAR"));
  EXPECT_TRUE(ports->collects.empty());

  dialogs->answer = true;
  // Keeps the collection open until release fires, so the later taps arrive in the middle of it.
  ports->holdCollect = true;
  ports->collectAnswer = OrderCollectOutcome{true, SettleOutcome{QStringLiteral("completed"), QStringLiteral("paid"),
                                                                 QStringLiteral("2026-01-01T09:00:00Z")}};
  auto first = vtest::start([&] { return d.run(OrderBarAction::collect); });
  ASSERT_TRUE(vtest::waitUntil([&] { return ports->collects.size() == 1; }));
  // The second tap is tried both ways, from the view and by a direct run. The count of 2 questions
  // is the one answered with pay later plus the one of this round, so neither tap added one.
  vtest::resultOf([&] { d.primaryFromView(); return d.run(OrderBarAction::collect); });
  emit ports->release.fired();
  ASSERT_TRUE(vtest::finish(first));
  EXPECT_EQ(dialogs->asked.size(), 2) << "a second tap while one runs asks nothing";
  ASSERT_EQ(ports->collects.size(), 1u);
  const SplitTenderRequest& r = ports->collects[0];
  EXPECT_EQ(r.orderId, QStringLiteral("c1"));
  EXPECT_EQ(r.orderTotalOverride, Decimal(12));
  EXPECT_EQ(r.orderNoHint, d.shown().orderNo());
  EXPECT_EQ(r.targetHint, QStringLiteral("T4"));
  // The fake back end still holds the order as placed and unpaid. These values can therefore come
  // only from the outcome of the settling, which is taken over by the dialog and by the list row
  // alike.
  EXPECT_EQ(d.shown().status, QStringLiteral("completed"));
  EXPECT_EQ(d.shown().paymentStatus, QStringLiteral("paid"));
  EXPECT_EQ(d.shown().updatedAt, QStringLiteral("2026-01-01T09:00:00Z"));
  const Orders* row = list->state().orderById(QStringLiteral("c1"));
  ASSERT_TRUE(row);
  EXPECT_EQ(row->status, QStringLiteral("completed"));
  EXPECT_EQ(row->paymentStatus, QStringLiteral("paid"));
  EXPECT_EQ(d.primaryKey(), QStringLiteral("order.print"));
}

// An item edit of a paid order: what it went up is collected through the
// split tender sheet, what it went down paid back as a pay-out of the open
// shift; without a shift the question only tells.
TEST_F(OrdersDetailsDialogTest, AnEditOfAPaidOrderSettlesItsDifference) {
  vtest::installOrderItemsRoutes(backend);
  struct Case {
    const char* id;
    const char* paymentStatus;
    const char* newTotal;
    std::optional<QString> shift;
    const char* title;  // none: nothing asked
  };
  // All four orders start at 10.00. 12.5 is 2.50 more; 7.25 is 2.75 less, with an open shift to
  // book it on; 7 is 3.00 less without one; and the unpaid order has nothing to settle, however
  // its total moves.
  const Case cases[] = {
      {"e1", "paid", "12.5", std::nullopt, "Order went up by 2.50 SAR"},
      {"e2", "partially_refunded", "7.25", QStringLiteral("s9"), "Give back 2.75 SAR"},
      {"e3", "paid", "7", std::nullopt, "Give back 3.00 SAR"},
      {"e4", "unpaid", "20", std::nullopt, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.id);
    Json order = oltOrder(c.id, "placed");
    order["payment_status"] = c.paymentStatus;
    order["order_number_display"] = "A-7";
    OrderDetailsDialog& d = open(order);
    ASSERT_TRUE(vtest::waitUntil([&] { return !d.shown().isSlim; }));
    auto dialogs = std::make_shared<vtest::AnsweringDialogs>();
    dialogs->answer = true;
    ports->presenter = dialogs;
    ports->shiftId = c.shift;
    // The ports are shared by all cases, so what the last one recorded is cleared first.
    ports->collects.clear();
    ports->payOuts.clear();
    ports->collectAnswer = OrderCollectOutcome{true, std::nullopt};
    // The back end prices the edit.
    for (Json& o : backend.seed()["orders"])
      if (o["id"] == c.id) o["total_price"] = c.newTotal;
    QSignalSpy closed(&d, &OrderDetailsDialog::closed);
    // Runs until the sheet is saved and the difference is settled, so it is started without
    // waiting.
    auto edit = vtest::start([&] { return d.run(OrderBarAction::edit); });
    ASSERT_TRUE(vtest::waitUntil([&] { return d.editSheets().sheet() != nullptr; }));
    // The raised quantity only gives the save a change to send. The difference comes from the
    // total set on the back end above, not from a sum made here.
    d.editSheets().sheet()->increase(QString::fromUtf8(c.id) + QStringLiteral("-1"));
    d.editSheets().sheet()->save();
    ASSERT_TRUE(vtest::finish(edit));
    // The details close after an edit, for the unpaid order too.
    EXPECT_EQ(closed.count(), 1);
    if (!c.title) {
      EXPECT_TRUE(dialogs->asked.isEmpty());
      continue;
    }
    ASSERT_EQ(dialogs->asked.size(), 1);
    EXPECT_EQ(dialogs->asked[0].title, QString::fromUtf8(c.title));
    const bool up = QString::fromUtf8(c.title).startsWith(u"Order went up");
    // Money is collected only when the total went up, and a pay-out is booked only when there is a
    // shift to take it from.
    ASSERT_EQ(ports->collects.size(), up ? 1u : 0u);
    if (up) {
      EXPECT_EQ(ports->collects[0].orderTotalOverride, *Decimal::parse("2.50"));
      EXPECT_EQ(list->state().orderById(QString::fromUtf8(c.id))->paymentStatus, QStringLiteral("paid"));
    }
    ASSERT_EQ(ports->payOuts.size(), c.shift ? 1u : 0u);
    if (c.shift) {
      EXPECT_EQ(dialogs->asked[0].confirmLabel, QStringLiteral("Record pay-out"));
      EXPECT_EQ(ports->payOuts[0].shiftId, *c.shift);
      EXPECT_EQ(ports->payOuts[0].amount, *Decimal::parse("2.75"));
      // The reason uses the number as displayed, A-7, and not the plain order number 100.
      EXPECT_EQ(ports->payOuts[0].reason, QStringLiteral("Order #A-7 edit difference"));
    } else if (!up) {
      // Without a shift nothing can be recorded, so the question has a plain OK and no pay-out
      // follows.
      EXPECT_EQ(dialogs->asked[0].confirmLabel, QStringLiteral("OK"));
    }
  }
}

}  // namespace

}  // namespace vel

namespace vel {
namespace {

// The kitchen printers of the screen's paper tickets: each ticket kept.
class OltKitchenTickets final : public KitchenTicketPorts {
 public:
  QCoro::Task<KitchenCopyOutcome> printKitchenCopy(KitchenCopyTicket ticket) override
  {
    tickets.push_back(ticket);
    co_return KitchenCopyOutcome::printed;
  }
  void markPaperPrinted(const QString& orderId) override { paperPrinted << orderId; }
  void showQueuedNotice() override {}
  void notice(const QString& text, int) override { notices << text; }
  std::vector<KitchenCopyTicket> tickets;
  QStringList paperPrinted, notices;
};

// The orders screen's way to the till, as a test sees it: the notices it
// raised and the orders it opened.
class OltScreenPorts final : public OrdersScreenPorts {
 public:
  explicit OltScreenPorts(HttpHelper& http) : http_(http) {}
  QString currencyCode() override { return QStringLiteral("SAR"); }
  bool kitchenScreens() override { return kitchen; }
  bool kitchenUnreachable() override { return kitchenOffline; }
  // The ticket parts point at members of this object, so it has to outlive a print that is under
  // way.
  KitchenTicketParts kitchenTickets() override { return KitchenTicketParts{kitchenList, nullptr, kitchenRuns, printer}; }
  bool historyScoped() override { return false; }
  bool deliveryTab() override { return false; }
  void openDetails(const Orders& order) override { opened << order.id.value_or(QString()); }
  OrderDetailsDialog* embedDetails(const Orders&, QObject*) override { return nullptr; }
  void approve(const Orders&) override {}
  void collect(const Orders&) override {}
  HttpHelper& http() override { return http_; }
  std::shared_ptr<VoDialogPresenter> dialogs() override { return nullptr; }
  // Errors get a leading "!", which lets one list of texts also tell which notices were errors.
  void notice(const QString& text, bool error) override { notices << (error ? QStringLiteral("!") : QString()) + text; }
  QStringList opened;
  QStringList notices;
  bool kitchen = false;
  bool kitchenOffline = false;
  // Set by the fixture once the list exists; being a QPointer it turns null when the list is
  // destroyed.
  QPointer<OrdersListCubit> kitchenList;
  KitchenCopyRuns kitchenRuns;
  OltKitchenTickets printer;

 private:
  HttpHelper& http_;
};

class OrdersScreenModelTest : public OrdersListTest {
 protected:
  void SetUp() override
  {
    OrdersListTest::SetUp();
    I18n::instance().setCurrentLanguage(QStringLiteral("en"));
    vtest::installOrderIssuesRoutes(backend);
    // The till refers to the list and to the ports, so it is made after the list and given up
    // before it.
    till = std::make_unique<OrdersScreenTill>(*list, ports);
    ports.kitchenList = list.get();
  }
  void TearDown() override
  {
    till.reset();
    OrdersListTest::TearDown();
  }
  OltScreenPorts ports{http};
  std::unique_ptr<OrdersScreenTill> till;
};

TEST_F(OrdersScreenModelTest, ASelectionRedrawsTwoCardsAndTheSameOneAgainUnselectsIt)
{
  for (int i = 0; i < 4; ++i) seed({oltOrder("s" + std::to_string(i), "placed")});
  load();
  OrdersScreenModel screen;
  screen.setTill(till.get());
  screen.setWide(true);
  ASSERT_EQ(screen.cardRows().rowCount(), 4);
  screen.open(QStringLiteral("s1"));
  // Attached after s1 is chosen, so it records only the move to s3: one signal for the card that
  // loses the selection and one for the card that gains it.
  QSignalSpy changed(screen.cards(), &QAbstractItemModel::dataChanged);
  screen.open(QStringLiteral("s3"));
  ASSERT_EQ(changed.size(), 2);
  EXPECT_EQ(screen.selectedId(), QStringLiteral("s3"));
  // A set, because the order of the two signals does not matter.
  QSet<int> rows{changed[0][0].value<QModelIndex>().row(), changed[1][0].value<QModelIndex>().row()};
  EXPECT_EQ(rows, (QSet<int>{1, 3}));
  changed.clear();
  screen.open(QStringLiteral("s3"));
  EXPECT_EQ(screen.selectedId(), QString());
  // Opening the selected card again clears the selection and redraws that card alone.
  EXPECT_EQ(changed.size(), 1);
  // Narrow, a tap opens the dialog and selects nothing.
  screen.setWide(false);
  // In a narrow window there is no pane beside the list to show the order in, so the tap goes to
  // the ports.
  screen.open(QStringLiteral("s2"));
  EXPECT_EQ(ports.opened, QStringList{QStringLiteral("s2")});
  EXPECT_EQ(screen.selectedId(), QString());
}

TEST_F(OrdersScreenModelTest, AKitchenGoneOfflineOffersItsTicketOnTheCardsItOwesWork)
{
  Json owed = oltOrder("kt1", "preparing");
  owed["items"] = Json::array({Json{{"id", "a"}, {"quantity", 2}, {"kitchen_state", "sent"}, {"item_status", "pending"},
                                    {"product", {{"name_en", "Soup"}}}}});
  // A back end whose list rows carry their items.
  const Json rows = Json::array({owed, oltOrder("kt2", "placed")});
  // Replaces the usual list answer, whose slim rows have no items. Without items a card could not
  // tell that the kitchen still owes work on it.
  backend.on("GET", "/api/store/order", [rows](const vtest::FakeRequest&) {
    return vtest::FakeResponse::json(
        200, Json{{"status", 200}, {"count", 2}, {"orders", rows}, {"meta", {{"total", 2}, {"current_page", 1}, {"last_page", 1}}}});
  });
  load();
  ports.kitchen = true;
  OrdersScreenModel screen;
  screen.setTill(till.get());
  const auto row = [&](const char* id) {
    // Gives a copy of the card as it stands at the time of the call, so it is called again after
    // each change. An unknown id gives an empty card, whose printKitchen is false.
    for (const OrderCardRow& r : screen.cardRows().rows())
      if (r.orderId == QLatin1String(id)) return r;
    return OrderCardRow{};
  };
  EXPECT_FALSE(row("kt1").printKitchen);
  // The kitchen screens go offline: the card that owes work says so.
  ports.kitchenOffline = true;
  QSignalSpy changed(screen.cards(), &QAbstractItemModel::dataChanged);
  // The ports merely answer when asked; this signal is what makes the cards ask again.
  emit till->kitchenPresenceChanged();
  EXPECT_TRUE(row("kt1").printKitchen);
  EXPECT_FALSE(row("kt2").printKitchen) << "nothing of it is for the kitchen";
  // One redraw: kt2 is left alone, since nothing changed on it.
  EXPECT_EQ(changed.size(), 1);
  screen.printKitchen(QStringLiteral("kt1"));
  // Waits for the card's busy mark to clear as well as for the ticket, since the notices and the
  // paper report are checked next.
  ASSERT_TRUE(vtest::waitUntil([&] { return ports.printer.tickets.size() == 1 && !row("kt1").kitchenPrinting; }));
  EXPECT_EQ(ports.printer.tickets[0].lines.size(), 1u);
  EXPECT_EQ(ports.printer.paperPrinted, QStringList{"kt1"});
  // value gives an empty text if the second notice is missing, so the test fails there instead of
  // reading past the end.
  EXPECT_EQ(ports.printer.notices.value(1), QStringLiteral("Kitchen ticket printed"));
  // No card has this id, and nothing is printed.
  screen.printKitchen(QStringLiteral("gone"));
  EXPECT_EQ(ports.printer.tickets.size(), 1u);
  // Back online: its progress again.
  ports.kitchenOffline = false;
  emit till->kitchenPresenceChanged();
  EXPECT_FALSE(row("kt1").printKitchen);
  // A new language words the shown cards again.
  I18n::instance().setCurrentLanguage(QStringLiteral("ar"));
  EXPECT_EQ(row("kt2").pillText, QString::fromUtf8("جديد"));
}

TEST_F(OrdersScreenModelTest, TypingNarrowsAtOnceAndSearchesTheBackEndOnce300MsAfterTheLastKey)
{
  seed({oltOrder("k1", "placed"), oltOrder("k2", "placed")});
  // k1 keeps the number 100, so "25" leaves k2 alone on the screen while the back end has not been
  // asked yet.
  backend.seed()["orders"][1]["order_number"] = 250;
  load();
  OrdersScreenModel screen;
  screen.setTill(till.get());
  const auto searches = [&] {
    int n = 0;
    for (const auto& r : listRequests(OrdersListCubit::kPageSize))
      if (r.query.hasQueryItem(QStringLiteral("search"))) ++n;
    return n;
  };
  screen.typed(QStringLiteral("2"));
  EXPECT_EQ(list->state().localSearch, QStringLiteral("2"));
  // 200 ms is short of the delay, so the next key starts it over. 299 ms after that key is 499 ms
  // after the first one and still nothing is sent; one more millisecond sends a single search, for
  // "25" and not for "2".
  clock.advance(200);
  screen.typed(QStringLiteral("25"));
  EXPECT_EQ(screen.cardRows().rowCount(), 1);
  clock.advance(299);
  EXPECT_EQ(searches(), 0);
  clock.advance(1);
  ASSERT_TRUE(vtest::waitUntil([&] { return searches() == 1 && !list->loading(); }));
  EXPECT_EQ(list->state().filters.orderIdSearch, QStringLiteral("25"));
  // Spaces only: no order-id search.
  screen.typed(QStringLiteral("   "));
  // The blank text waits for the same delay and then removes the search filter.
  clock.advance(300);
  ASSERT_TRUE(vtest::waitUntil([&] { return !list->state().filters.orderIdSearch && !list->loading(); }));
  // The clear cancels a pending search.
  screen.typed(QStringLiteral("9"));
  screen.clearSearch();
  // Taken after the clear, so a search for "9" that was still pending would raise the count within
  // the second that follows.
  const int before = searches();
  clock.advance(1000);
  ASSERT_TRUE(vtest::waitUntil([&] { return !list->loading(); }));
  EXPECT_EQ(searches(), before);
  EXPECT_EQ(screen.searchText(), QString());
}

TEST_F(OrdersScreenModelTest, OnlyTheNewestCountReachesTheSheetAndAClosedSheetTakesNone)
{
  for (int i = 0; i < 3; ++i) seed({oltOrder("c" + std::to_string(i), "placed")});
  backend.seed()["orders"][0]["payment_status"] = "paid";
  load();
  OrderFiltersSheetModel sheet;
  // The opening count answers late, with a number nobody should see.
  vtest::FakeResponse late = vtest::FakeResponse::json(200, Json{{"data", Json::array()}, {"meta", {{"last_page", 1}, {"total", 99}}}, {"count", 99}});
  // The delay makes the first count come back after later choices have been made, and its 99 could
  // not be mistaken for a real count of three orders.
  late.delayMs = 150;
  backend.enqueue("GET", QStringLiteral("/api/store/order"), late);
  sheet.setTill(till.get());
  EXPECT_TRUE(sheet.spinner());
  sheet.choosePayment(QStringLiteral("unpaid"));
  // The second choice comes before the first has been counted, so the two lead to one new count:
  // the generation goes from 1 to 2 when 250 ms have passed.
  sheet.choosePayment(QStringLiteral("paid"));
  clock.advance(249);
  EXPECT_EQ(sheet.generation(), 1);
  clock.advance(1);
  EXPECT_EQ(sheet.generation(), 2);
  // Waiting until no request is left open makes sure the late 99 has arrived too, and was passed
  // over. The 1 is the single paid order.
  ASSERT_TRUE(vtest::waitUntil([&] { return !sheet.counting() && http.client().inFlight() == 0; }));
  ASSERT_TRUE(sheet.count());
  EXPECT_EQ(*sheet.count(), 1);
  EXPECT_EQ(sheet.applyLabel(), QStringLiteral("Show 1 orders"));
  // Clear keeps the bucket; a count answered after the close is dropped.
  sheet.clear();
  EXPECT_EQ(sheet.payment(), QStringLiteral("all"));
  // Lets the count for the cleared filters go out, and the sheet closes before the answer is in.
  // That answer would be 3, so the 1 still shown proves that it was dropped.
  clock.advance(250);
  sheet.close();
  ASSERT_TRUE(vtest::waitUntil([&] { return http.client().inFlight() == 0; }));
  EXPECT_EQ(*sheet.count(), 1);
  EXPECT_FALSE(sheet.chooseRange(QStringLiteral("2019-12-31"), QStringLiteral("2020-01-02")));
}

TEST_F(OrdersScreenModelTest, AComplaintIsDecidedOnceAndARefusalSaysTheBackEndsWords)
{
  backend.seed()["order_issues"] = Json::array({Json{{"id", "i1"}, {"reason", "wrong"}, {"requested_amount", "12.5"}},
                                                Json{{"id", "i2"}, {"status", "approved"}}});
  OrderIssuesModel issues;
  issues.setTill(till.get());
  ASSERT_TRUE(vtest::waitUntil([&] { return !issues.loading(); }));
  // i2 has been decided already, so the first view leaves it out; the closed filter at the end
  // shows it beside i1.
  ASSERT_EQ(issues.issueRows().rowCount(), 1);
  // An amount of 0 is refused before anything is sent, while 0.01 below is accepted.
  EXPECT_FALSE(issues.approvePartial(QStringLiteral("i1"), QStringLiteral("0")));
  backend.seed()["order_issues_decide_refusal"] = Json{{"status", 422}, {"message", "Too late for that"}};
  ASSERT_TRUE(issues.approvePartial(QStringLiteral("i1"), QStringLiteral("0.01")));
  issues.reject(QStringLiteral("i1"), QStringLiteral("second one"));  // while the first is saved
  ASSERT_TRUE(vtest::waitUntil([&] { return !issues.savingId(); }));
  EXPECT_EQ(ports.notices.value(0), QStringLiteral("!Too late for that"));
  const auto decides = backend.requestsTo(QStringLiteral("/api/store/order-issues/i1/decide"), "POST");
  ASSERT_EQ(decides.size(), 1);  // the reject asked while it ran was not sent
  // Compares the exact text: the amount is sent as a number, not as a string, and no other field
  // goes with it.
  EXPECT_EQ(decides[0].json().dump(), R"({"decision":"approve_partial","amount":0.01})");
  // The refusal ended the first decision without closing the complaint, so a new one may be sent.
  ASSERT_TRUE(issues.reject(QStringLiteral("i1"), QStringLiteral("  All was sent  ")));
  ASSERT_TRUE(vtest::waitUntil([&] { return !issues.savingId() && issues.empty(); }));
  EXPECT_EQ(ports.notices.value(1), QStringLiteral("Decision saved"));
  issues.chooseFilter(QStringLiteral("closed"));
  ASSERT_TRUE(vtest::waitUntil([&] { return !issues.loading() && issues.issueRows().rowCount() == 2; }));
  // Makes the back end answer with an object where a list is expected. The screen reports a
  // failure and does not pass it off as an empty list.
  backend.seed()["order_issues_list_object"] = true;
  issues.load();
  ASSERT_TRUE(vtest::waitUntil([&] { return !issues.loading(); }));
  EXPECT_TRUE(issues.failed());
}

// A manager who types the scripted approvals in turn, while the dialog
// stays open; "Back" when the script runs out.
class RefundApprovals final : public ManagerApprovalPrompt {
 public:
  // Plays the manager at the approval dialog. The verifier runs the action itself and answers with
  // no text when it went through, or with the reason when it did not; a reason leads to another
  // try until tries are used up, and then to Back. The answers are kept so that a test can read
  // what the manager was told.
  QCoro::Task<bool> ask(ManagerApprovalRequest request, Verifier verify) override {
    asked.push_back(request);
    for (int i = 0; i < tries; ++i) {
      ManagerApprovalResult result;
      result.approverId = QStringLiteral("101");
      result.pin = QStringLiteral("1357");
      result.reasonCode = VoidReasonCode::customerCancel;
      auto verifying = verify(result);
      const std::optional<QString> answer = co_await std::move(verifying);
      answers.push_back(answer);
      if (!answer) co_return true;
    }
    co_return false;
  }
  int tries = 1;
  std::vector<ManagerApprovalRequest> asked;
  std::vector<std::optional<QString>> answers;
};

// The refund flow of the details dialog over the fake back end's refunds.
class OrderRefundTest : public OrdersListTest {
 protected:
  void SetUp() override {
    OrdersListTest::SetUp();
    vtest::installOrderChangeRoutes(backend);
    I18n::instance().setCurrentLanguage(QStringLiteral("en"));
    ports = std::make_unique<AcceptSheetPorts>(http, prefs);
    sheets = std::make_unique<AcceptOrderSheetHost>(AcceptOrderParts{*list, approvals, *ports});
    detailsPorts = std::make_unique<orders_test::DetailsTestPorts>(ports->actions);
    detailsPorts->rights << QStringLiteral("payment_create");
  }
  void TearDown() override {
    // Taken down in the opposite order of making: the details refer to the details ports and the
    // sheets, and those to the accept ports.
    details.reset();
    detailsPorts.reset();
    sheets.reset();
    ports.reset();
    I18n::instance().setCurrentLanguage(QStringLiteral("ar"));
    OrdersListTest::TearDown();
  }
  // A completed, paid order with three lines of 10 each, whatever total is given. Only a total of
  // 30 agrees with the lines, which is why the test by lines uses it.
  Json paidOrder(const std::string& id, const char* total) {
    Json o = oltOrder(id, "completed");
    o["payment_status"] = "paid";
    o["total_price"] = total;
    o["items"] = Json::array();
    for (const char* line : {"a", "b", "c"})
      o["items"].push_back(Json{{"id", id + "-" + line}, {"price", "10"}, {"quantity", 1},
                                {"product", {{"name", std::string("Dish ") + line}, {"name_en", std::string("Dish ") + line}}}});
    return o;
  }
  // Opens on the whole order without loading the list, so the dialog has no full copy to wait for.
  // The host owns the dialog, and a further call replaces the host; callers keep a QPointer, which
  // turns null when the dialog is gone.
  OrderDetailsDialog* open(const Json& order) {
    seed({order});
    details = std::make_unique<OrderDetailsDialogHost>(OrderDetailsDialogParts{
        *list, *sheets, approvals, http, kitchenRuns, std::make_shared<OltDetailsPorts>(), stamps, *detailsPorts});
    return details->show(Orders::fromJson(order));
  }
  std::vector<Json> refundsBooked() const {
    // The refunds as the back end booked them, oldest first. Requests that were declined are not
    // among them, so this is compared with the requests sent to tell the two apart.
    std::vector<Json> out;
    for (const auto& r : backend.seed().value("refunds", Json::array())) out.push_back(r);
    return out;
  }

  RefundApprovals approvals;
  std::unique_ptr<AcceptSheetPorts> ports;
  std::unique_ptr<AcceptOrderSheetHost> sheets;
  std::unique_ptr<orders_test::DetailsTestPorts> detailsPorts;
  KitchenCopyRuns kitchenRuns;
  std::unique_ptr<OrderDetailsDialogHost> details;
};

TEST_F(OrderRefundTest, ThreeLineRefundsTheSecondRefusedThenResumedBookEachLineOnce)
{
  // The first refund goes through, the second is declined, then all pass.
  backend.seed()["refund_faults"] = Json::array({"", "refuse"});
  approvals.tries = 2;
  QPointer<OrderDetailsDialog> dialog = open(paidOrder("r1", "30"));
  ASSERT_TRUE(dialog);
  auto running = vtest::start([&] { return dialog->run(OrderBarAction::refund); });
  ASSERT_TRUE(vtest::waitUntil([&] { return dialog->refundSheets().choiceSheet() != nullptr; }));
  dialog->refundSheets().choiceSheet()->select(QStringLiteral("cash"));
  dialog->refundSheets().choiceSheet()->chooseLines();
  ASSERT_TRUE(vtest::waitUntil([&] { return dialog->refundSheets().linesSheet() != nullptr; }));
  PartialRefundSheet* lines = dialog->refundSheets().linesSheet();
  // The number is the quantity to refund from that line; three times 10 gives the 30.00 shown.
  for (const char* id : {"r1-a", "r1-b", "r1-c"}) lines->setPicked(QString::fromLatin1(id), 1);
  EXPECT_EQ(lines->totalText(), QStringLiteral("30.00 SAR"));
  lines->confirm();
  ASSERT_TRUE(vtest::finish(running));

  ASSERT_EQ(approvals.asked.size(), 1u);
  EXPECT_EQ(approvals.asked[0].permission, QStringLiteral("order_refund"));
  EXPECT_EQ(approvals.asked[0].message, QStringLiteral("Refund 3 item(s) — 30.00 SAR"));
  // Two attempts under a single question to the manager. The first tells how far it got, 1 of 3,
  // and the second picks up from there.
  ASSERT_EQ(approvals.answers.size(), 2u);
  EXPECT_EQ(approvals.answers[0], QStringLiteral("The payment provider declined this refund\n(1 of 3 refunded — try again for the rest)"));
  EXPECT_EQ(approvals.answers[1], std::nullopt);

  // Each line booked once, the refused one resent under its first key.
  const std::vector<Json> booked = refundsBooked();
  ASSERT_EQ(booked.size(), 3u);
  for (std::size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(booked[i]["refund_type"], "partial");
    EXPECT_EQ(booked[i]["tender_method"], "cash");
  }
  EXPECT_EQ(booked[0]["line_item_id"], "r1-a");
  EXPECT_EQ(booked[1]["line_item_id"], "r1-b");
  EXPECT_EQ(booked[2]["line_item_id"], "r1-c");
  const auto sent = backend.requestsTo(QStringLiteral("/api/store/order/r1/refund"), "POST");
  // Four requests for three bookings: line a, line b declined, line b again, line c. The repeat
  // carries the same key and the same requested_at, so the back end can recognise it as the same
  // refund, while other lines have keys of their own.
  ASSERT_EQ(sent.size(), 4);
  EXPECT_EQ(sent[1].header("Idempotency-Key"), sent[2].header("Idempotency-Key"));
  EXPECT_NE(sent[0].header("Idempotency-Key"), sent[1].header("Idempotency-Key"));
  EXPECT_NE(sent[2].header("Idempotency-Key"), sent[3].header("Idempotency-Key"));
  EXPECT_EQ(sent[1].json()["requested_at"], sent[2].json()["requested_at"]);

  // One slip for the three lines; the list shows the order partly refunded.
  ASSERT_EQ(detailsPorts->refundSlips.size(), 1u);
  const RefundReceipt& slip = detailsPorts->refundSlips[0];
  EXPECT_EQ(slip.amount, Decimal(30));
  EXPECT_EQ(slip.tenderMethod, QStringLiteral("cash"));
  ASSERT_TRUE(slip.lines);
  EXPECT_EQ(slip.lines->size(), 3u);
  EXPECT_EQ(slip.lines->at(1).second, QStringLiteral("Dish b"));
  EXPECT_TRUE(detailsPorts->notices.contains(QStringLiteral("30.00 SAR refunded")));
  // The details close once their deferred deletion has run, which a busy
  // machine may not have reached when the refund's task ends.
  EXPECT_TRUE(vtest::waitUntil([&] { return dialog.isNull(); })) << "the details closed";
  const Json& held = backend.seed()["orders"].back();
  // 10 + 10 + 10 equals the total of 30, so three partial refunds leave the order fully refunded
  // on the back end.
  EXPECT_EQ(held["payment_status"], "refunded");
  EXPECT_EQ(held["refunded_total"], 30);
}

TEST_F(OrderRefundTest, AWholeRefundWhoseAnswerWasLostIsBookedOnceAndItsTendersTold)
{
  Json order = paidOrder("r2", "70");
  // Cash 20 and card 50 make up the 70, so a full refund has to go back in two ways.
  order["paid_tenders"] = Json::parse(R"([{"method": "cash", "amount": 20}, {"method": "card", "amount": 50}])");
  // The back end books the refund but its answer never arrives. To the till this looks like a
  // failure, and it must ask again without paying out twice.
  backend.seed()["refund_faults"] = Json::array({"lose"});
  approvals.tries = 3;
  QPointer<OrderDetailsDialog> dialog = open(order);
  auto running = vtest::start([&] { return dialog->run(OrderBarAction::refund); });
  ASSERT_TRUE(vtest::waitUntil([&] { return dialog->refundSheets().choiceSheet() != nullptr; }));
  dialog->refundSheets().choiceSheet()->chooseFull();
  ASSERT_TRUE(vtest::finish(running));

  ASSERT_FALSE(approvals.answers.empty());
  EXPECT_EQ(approvals.answers.back(), std::nullopt);
  const std::vector<Json> booked = refundsBooked();
  ASSERT_EQ(booked.size(), 1u);
  EXPECT_EQ(booked[0]["refund_type"], "full");
  EXPECT_FALSE(booked[0].contains("line_item_id"));
  EXPECT_EQ(booked[0]["amount"], 70);
  const auto sent = backend.requestsTo(QStringLiteral("/api/store/order/r2/refund"), "POST");
  // At least one repeat is needed, and the exact number is left open. What matters is that the
  // first and the last request carry the same key, so the back end books a single refund.
  ASSERT_GE(sent.size(), 2);
  EXPECT_EQ(sent.front().header("Idempotency-Key"), sent.back().header("Idempotency-Key"));
  EXPECT_TRUE(detailsPorts->notices.contains(QStringLiteral("70.00 SAR refunded")));
  EXPECT_TRUE(detailsPorts->notices.contains(QStringLiteral("Refunded: Card 50.00 SAR · Cash 20.00 SAR")));
  ASSERT_EQ(detailsPorts->refundSlips.size(), 1u);
  EXPECT_EQ(detailsPorts->refundSlips[0].tenderMethod, std::nullopt);  // two tenders: none named
  // A refund of the whole order leaves the details open, unlike the refund by lines.
  ASSERT_TRUE(dialog);
  EXPECT_EQ(dialog->shown().paymentStatus, QStringLiteral("refunded"));

  // Refunded in full: a second refund is not sent; the slip prints again.
  EXPECT_TRUE(std::any_of(dialog->bar().more.begin(), dialog->bar().more.end(),
                          [](const OrderBarEntry& e) { return e.action == OrderBarAction::reprintRefund; }));
  // Prints a second slip from the refund already made; no manager and no new refund are needed for
  // paper.
  vtest::resultOf([&] { return dialog->run(OrderBarAction::reprintRefund); });
  EXPECT_EQ(detailsPorts->refundSlips.size(), 2u);
}

TEST_F(OrderRefundTest, AnOrderRefundedBeforeAsksForWhatIsLeftOrSaysNothingIsLeft)
{
  Json part = paidOrder("r3", "100");
  part["refunded_total"] = "30";
  QPointer<OrderDetailsDialog> dialog = open(part);
  // With no tries the manager is asked and goes back at once, so the question can be read while
  // nothing is booked.
  approvals.tries = 0;  // the manager goes Back
  auto running = vtest::start([&] { return dialog->run(OrderBarAction::refund); });
  ASSERT_TRUE(vtest::waitUntil([&] { return dialog->refundSheets().choiceSheet() != nullptr; }));
  dialog->refundSheets().choiceSheet()->chooseFull();
  ASSERT_TRUE(vtest::finish(running));
  ASSERT_EQ(approvals.asked.size(), 1u);
  // 100 less the 30 given back before leaves 70, and that is what a full refund means for this
  // order.
  EXPECT_EQ(approvals.asked[0].message, QStringLiteral("30.00 SAR already refunded — 70.00 SAR left to give back"));
  EXPECT_TRUE(refundsBooked().empty());

  Json all = paidOrder("r4", "100");
  all["refunded_total"] = "100";
  dialog = open(all);
  auto again = vtest::start([&] { return dialog->run(OrderBarAction::refund); });
  ASSERT_TRUE(vtest::waitUntil([&] { return dialog->refundSheets().choiceSheet() != nullptr; }));
  dialog->refundSheets().choiceSheet()->chooseFull();
  ASSERT_TRUE(vtest::finish(again));
  // Still 1, from the order before: with 100 of 100 refunded the flow ends before a manager is
  // asked, and a notice says why.
  EXPECT_EQ(approvals.asked.size(), 1u);
  EXPECT_TRUE(detailsPorts->notices.contains(
      QStringLiteral("Nothing left to refund — this order was already refunded in full")));
}

}  // namespace
}  // namespace vel
