// The table order holder against the fake back end, on the fake clock: it
// loads a table's order where the table says it runs, polls every 30 s
// (every 300 s while the realtime feed is live), refreshes on deltas that
// touch its table or order, keeps the order a refresh no longer finds, and
// drops a load that ends after clear() or after another table was opened.
#include "features/tables/presentation/table_order_cubit.h"

#include <gtest/gtest.h>

#include <QCoroTask>

#include "../orders/orders_backend_fixture.h"
#include "core/time/clock.h"
#include "tables_routes.h"

namespace vel {
namespace {

using CubitJson = nlohmann::ordered_json;

// A feed whose liveness is a plain switch. It starts off, so a test sees the short polling
// interval until it sets `on`.
class SwitchedFeed final : public TableOrderFeed {
 public:
  bool on = false;
  bool live() override { return on; }
};

class TableOrderCubitTest : public orders_test::OrdersBackendFixture {
 protected:
  void SetUp() override
  {
    vtest::installTablesRoutes(backend);
    // t-2 is seeded as available although ord-9 runs on it: the table list derives "occupied" from
    // the open order, so completing the order is enough to free the table.
    backend.seed()["floor_tables"] = CubitJson::parse(R"([
        {"id": "t-1", "name_en": "t1", "seats": 4, "zone_id": "z-1", "status": "available"},
        {"id": "t-2", "name_en": "t2", "seats": 2, "zone_id": "z-1", "status": "available"}])");
    backend.seed()["orders"] = CubitJson::parse(R"([
        {"id": "ord-9", "table_id": "t-2", "status": "placed", "items": [{"id": 1, "product_id": "p-1", "quantity": 2}]}])");
    OrdersBackendFixture::SetUp();
    // Made once the helper is started on the back end.
    auto tables = std::make_shared<TablesRepo>(prefs, HttpClientHandle(&http.client()));
    holder = std::make_unique<TableOrderCubit>(
        std::make_shared<TableOrderRepositoryImpl>(tables, prefs, HttpClientHandle(&http.client())));
    // The fixture keeps its own share of the feed, so a test can switch it after the holder has
    // taken it.
    holder->setFeed(feed);
  }
  // Builds the entity a floor screen would pass in. The raw seed row of t-2 reads available, so
  // its copy gets the status and order id that the list would derive; the seed itself stays
  // untouched. An unknown id gives a default entity.
  TableEntity tableNamed(const char* id)
  {
    for (const auto& t : backend.seed()["floor_tables"])
      if (t["id"] == id) {
        CubitJson row = t;
        if (std::string(id) == "t-2") {
          row["status"] = "occupied";
          row["active_order_id"] = "ord-9";
        }
        return TableEntity::fromJson(row);
      }
    return {};
  }
  void open(const char* id)
  {
    auto opened = vtest::start([&] { return cubit().openTableOrder(tableNamed(id), zone); });
    ASSERT_TRUE(vtest::finish(opened, std::chrono::seconds(30)));
  }
  // A refresh reads the table list, so a higher count shows that one reached the back end. The GET
  // filter leaves out requests that write to the same path.
  int listRequests() { return int(backend.requestsTo(QStringLiteral("/api/store/v2/tables"), "GET").size()); }
  // Waits for a refresh the holder started itself.
  bool refreshedAfter(int before)
  {
    // Both halves are needed: the request is counted before its answer is applied, and the stamp
    // shows that it was applied. The clock must have moved since the last refresh, or the stamp
    // would match already.
    return vtest::waitUntil([&] { return listRequests() > before && cubit().state().lastRefreshedAt == Clock::now(); },
                            std::chrono::seconds(20));
  }

  // Polling runs on this clock, so a test advances it by kPollMs instead of waiting thirty real
  // seconds.
  FakeClock clock;
  std::shared_ptr<SwitchedFeed> feed = std::make_shared<SwitchedFeed>();
  // Held by pointer because it can be made only in SetUp, after the base fixture has run.
  std::unique_ptr<TableOrderCubit> holder;
  TableOrderCubit& cubit() { return *holder; }
  ZoneEntity zone = [] {
    ZoneEntity z;
    z.id = QStringLiteral("z-1");
    z.nameEn = QStringLiteral("Hall");
    z.nameAr = QStringLiteral("الصالة");
    return z;
  }();
};

TEST_F(TableOrderCubitTest, OpeningLoadsTheTablesOrderAndStartsPolling)
{
  open("t-1");
  EXPECT_EQ(cubit().state().status, TableOrderStatus::success);
  EXPECT_TRUE(cubit().state().isTableOrder);
  EXPECT_FALSE(cubit().state().activeOrder) << "a free table has no order";
  // The table row carries just a zone id; the name comes from the zone passed to openTableOrder.
  EXPECT_EQ(cubit().state().selectedTable->zoneNameAr, QStringLiteral("الصالة"));
  EXPECT_TRUE(cubit().polling());

  open("t-2");
  ASSERT_TRUE(cubit().state().activeOrder);
  EXPECT_EQ(cubit().state().activeOrder->id, QStringLiteral("ord-9"));

  // A busy table whose order id is gone falls back to its active-order read.
  TableEntity stale = tableNamed("t-2");
  // Reading "gone" by id finds nothing, which is no error, so the holder asks for the table's
  // active order instead.
  stale.activeOrderId = QStringLiteral("gone");
  auto opened = vtest::start([&] { return cubit().openTableOrder(stale, std::nullopt); });
  ASSERT_TRUE(vtest::finish(opened, std::chrono::seconds(30)));
  ASSERT_TRUE(cubit().state().activeOrder);
  EXPECT_EQ(cubit().state().activeOrder->id, QStringLiteral("ord-9"));
  // The count covers the whole test, so it also shows that the earlier open of t-2 found its order
  // by id and needed no fallback.
  EXPECT_EQ(backend.requestsTo(QStringLiteral("/api/store/table/t-2/active-order")).size(), 1);
}

TEST_F(TableOrderCubitTest, PollsEveryThirtySecondsAndEveryTenthTickWhileTheFeedIsLive)
{
  open("t-1");
  // Counted after the open, so that requests made by opening are not taken for a poll.
  int before = listRequests();
  clock.advance(TableOrderCubit::kPollMs);
  ASSERT_TRUE(refreshedAfter(before));

  feed->on = true;
  before = listRequests();
  // Stops one tick short: with ten ticks per refresh this makes nine steps, 270 s in all, and the
  // step after the check brings it to 300 s.
  for (int tick = 1; tick < TableOrderCubit::kLiveTicksPerRefresh; ++tick) clock.advance(TableOrderCubit::kPollMs);
  // A refresh started by mistake would send its request from the event loop; without this the
  // count could be compared before it went out.
  vtest::drainEvents();
  EXPECT_EQ(listRequests(), before) << "nine live ticks reload nothing";
  clock.advance(TableOrderCubit::kPollMs);
  EXPECT_TRUE(refreshedAfter(before)) << "the tenth does, 300 s in";

  cubit().clear();
  EXPECT_FALSE(cubit().polling());
  EXPECT_EQ(cubit().state(), TableOrderState{});
}

TEST_F(TableOrderCubitTest, DeltasThatTouchTheTableOrItsOrderRefresh)
{
  open("t-2");
  // Each matching row has one reason to match. ord-1 is not the open order, so the first two match
  // by table, once as a flat table_id and once nested. The third has no table and matches by
  // ord-9, the fourth by the removed id. The last names another table and another order.
  const struct {
    std::vector<CubitJson> changed;
    QStringList removed;
    bool matches;
  } deltas[] = {
      {{CubitJson{{"id", "ord-1"}, {"table_id", "t-2"}}}, {}, true},
      {{CubitJson{{"id", "ord-1"}, {"table", {{"id", "t-2"}}}}}, {}, true},
      {{CubitJson{{"id", "ord-9"}}}, {}, true},
      {{}, {QStringLiteral("ord-9")}, true},
      {{CubitJson{{"id", "ord-3"}, {"table_id", "t-1"}}}, {QStringLiteral("ord-4")}, false},
  };
  for (const auto& d : deltas) {
    const int before = listRequests();
    // Without this step the previous stamp would already equal now, and refreshedAfter would rest
    // on the request count alone.
    clock.advance(1000);
    // The return value says only whether the delta matched. The refresh runs on its own
    // afterwards, hence the wait.
    EXPECT_EQ(cubit().refreshIfDeltaMatches(d.changed, d.removed), d.matches);
    if (d.matches) {
      EXPECT_TRUE(refreshedAfter(before));
    }
  }
  cubit().clear();
  // The delta names t-2, which matched while that table was open, so the answer depends on the
  // current selection and not on an earlier one.
  EXPECT_FALSE(cubit().refreshIfDeltaMatches({CubitJson{{"table_id", "t-2"}}}, {})) << "no table, no match";
}

TEST_F(TableOrderCubitTest, ARefreshKeepsTheOrderItNoLongerFinds)
{
  open("t-2");
  // Freed elsewhere: the table reads free and the order is done.
  backend.seed()["orders"][0]["status"] = "completed";
  clock.advance(1000);
  auto freed = vtest::start([&] { return cubit().refresh(); });
  ASSERT_TRUE(vtest::finish(freed, std::chrono::seconds(30)));
  // The table part of the state follows the back end even though the order part is kept: the row
  // now reads available, while ord-9 stays as the active order.
  EXPECT_EQ(cubit().state().selectedTable->status, TableStatus::available);
  ASSERT_TRUE(cubit().state().activeOrder);
  EXPECT_EQ(cubit().state().activeOrder->id, QStringLiteral("ord-9"));
  EXPECT_EQ(cubit().state().lastRefreshedAt, Clock::now());

  // Gone from the floor: selection and order stay, the refresh still counts.
  backend.seed()["floor_tables"] = CubitJson::array();
  clock.advance(1000);
  auto gone = vtest::start([&] { return cubit().refresh(); });
  ASSERT_TRUE(vtest::finish(gone, std::chrono::seconds(30)));
  EXPECT_EQ(cubit().state().selectedTable->id, QStringLiteral("t-2"));
  EXPECT_EQ(cubit().state().status, TableOrderStatus::success);
  // The stamp moves although the table was not found: an answer without the table is still an
  // answer, unlike the failed refresh below.
  EXPECT_EQ(cubit().state().lastRefreshedAt, Clock::now());

  // A failed refresh only tells.
  const auto before = cubit().state();
  // Makes the next floor request fail with a server error. The message is set, while the order and
  // the stamp stay those of the last good refresh.
  backend.seed()["floor_faults"] = CubitJson::array({"5xx"});
  auto failed = vtest::start([&] { return cubit().refresh(); });
  ASSERT_TRUE(vtest::finish(failed, std::chrono::seconds(30)));
  EXPECT_TRUE(cubit().state().errorMessage);
  EXPECT_EQ(cubit().state().lastRefreshedAt, before.lastRefreshedAt);
  EXPECT_EQ(cubit().state().activeOrder, before.activeOrder);
}

TEST_F(TableOrderCubitTest, AFailedOpenKeepsTheTableAndDoesNotPoll)
{
  // A 500 is not a missing order. Had the holder fallen back to the active-order read, as it does
  // for an id that is gone, it would have found ord-9 and the open would have succeeded.
  backend.enqueue("GET", QStringLiteral("/api/store/order/ord-9"), vtest::FakeResponse::json(500, {{"message", "down"}}));
  open("t-2");
  EXPECT_EQ(cubit().state().status, TableOrderStatus::failure);
  EXPECT_TRUE(cubit().state().errorMessage && !cubit().state().errorMessage->isEmpty());
  // The selection survives the failure, so the state still tells which table the error belongs to;
  // polling starts only with a successful open.
  EXPECT_TRUE(cubit().state().selectedTable);
  EXPECT_FALSE(cubit().polling());
}

TEST_F(TableOrderCubitTest, ALoadThatEndsAfterClearOrAnotherTableIsDropped)
{
  open("t-2");
  // A refresh whose table list is held until the table was cleared.
  vtest::FakeResponse held = vtest::FakeResponse::json(
      200, {{"data", CubitJson::array({{{"id", "t-2"}, {"status", "occupied"}, {"active_order_id", "ord-9"}}})}});
  // The back end takes the request but keeps its answer until releaseHeld(), which lets the test
  // put clear() exactly between the two.
  held.held = true;
  backend.enqueue("GET", QStringLiteral("/api/store/v2/tables"), held);
  const int before = listRequests();
  auto late = vtest::start([&] { return cubit().refresh(); });
  // The refresh must have sent its read before the table is cleared; otherwise there would be no
  // late answer to drop.
  ASSERT_TRUE(vtest::waitUntil([&] { return listRequests() > before; }, std::chrono::seconds(20)));
  cubit().clear();
  // One released answer proves that the refresh was really waiting on the held one.
  EXPECT_EQ(backend.releaseHeld(), 1);
  ASSERT_TRUE(vtest::finish(late, std::chrono::seconds(30)));
  EXPECT_EQ(cubit().state(), TableOrderState{}) << "the cleared holder stays clear";

  // An open whose order read is held while another table opens.
  backend.clearRequests();
  vtest::FakeResponse order = vtest::FakeResponse::json(200, {{"order", backend.seed()["orders"][0]}});
  order.held = true;
  backend.enqueue("GET", QStringLiteral("/api/store/order/ord-9"), order);
  auto first = vtest::start([&] { return cubit().openTableOrder(tableNamed("t-2"), zone); });
  // The log was emptied above because the first open of t-2 had already read ord-9; the count of
  // one is therefore the read that is now held.
  ASSERT_TRUE(backend.waitForRequestsTo(QStringLiteral("/api/store/order/ord-9"), 1));
  // t-1 is free and needs no read of ord-9, so this open finishes while the first still waits.
  open("t-1");
  EXPECT_EQ(backend.releaseHeld(), 1);
  ASSERT_TRUE(vtest::finish(first, std::chrono::seconds(30)));
  // The late answer belongs to t-2, so neither its table nor its order may replace what the newer
  // open put into the state.
  EXPECT_EQ(cubit().state().selectedTable->id, QStringLiteral("t-1"));
  EXPECT_FALSE(cubit().state().activeOrder) << "the first table's order came too late";
}

}  // namespace
}  // namespace vel
