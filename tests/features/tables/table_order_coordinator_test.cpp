// The table order coordination over stand-in ports: opening a table puts
// the main screen in table mode and fills the cart without merging, every
// refresh of the table order refills it merging (but not for another
// table's cart or a finished order), leaving table mode takes its three
// steps in order, and the three placement outcomes each do their part.
#include "features/tables/presentation/table_order_coordinator.h"

#include <gtest/gtest.h>

#include <QCoroTask>

#include "core/time/clock.h"
#include "test_support.h"

namespace vel {
namespace {

using CoordJson = nlohmann::ordered_json;

// Answers both reads from public JSON parsed anew on each call, so a test changes what the next
// refresh sees by editing `order` or `table`. The ids passed in are ignored, and
// getTableActiveOrder finds nothing, so an order that reaches the holder came through
// getOrderById.
class CoordReads final : public TableOrderRepository {
 public:
  CoordJson order = CoordJson::parse(R"({"id": "ord-1", "status": "placed", "items": [{"id": 1, "quantity": 1}]})");
  CoordJson table = CoordJson::parse(R"({"id": "t-1", "name_en": "t1", "status": "occupied", "active_order_id": "ord-1"})");
  QCoro::Task<std::optional<Orders>> getOrderById(QString) override { co_return Orders::fromJson(order); }
  QCoro::Task<std::optional<Orders>> getTableActiveOrder(QString) override { co_return std::nullopt; }
  QCoro::Task<std::optional<TableEntity>> getTableById(QString) override { co_return TableEntity::fromJson(table); }
};

// Writes the coordinator's commands as strings into one list, so a single comparison checks the
// steps, their arguments and their order. The queries (holder, cart table, cart order, screen
// shown) leave no entry.
class RecordingCoordPorts final : public TableOrderCoordinatorPorts {
 public:
  QStringList calls;
  QString cartTable;
  QString cartOrder;
  TableOrderCubit* holder = nullptr;
  TableOrderCubit* tableOrder() override { return holder; }
  void followPlacements() override { calls << QStringLiteral("followPlacements"); }
  void enterTableMode(const QString& id) override { calls << QStringLiteral("tableMode:") + id; }
  void resetToTakeaway() override { calls << QStringLiteral("takeaway"); }
  // Besides recording, this remembers the table and order as the cart's own, so cartTableId()
  // afterwards answers as a filled cart would. Table t-1 with ord-1 and no merge gives
  // "fill:t-1:ord-1:replace"; a missing order is written as "-", while an order without an id
  // leaves that part empty.
  void fillCart(const std::optional<Orders>& order, const SelectedTableModel& table, bool merge) override
  {
    calls << QStringLiteral("fill:%1:%2:%3").arg(table.id, order ? order->id.value_or(QString()) : QStringLiteral("-"),
                                                 merge ? QStringLiteral("merge") : QStringLiteral("replace"));
    cartTable = table.id;
    cartOrder = order ? order->id.value_or(QString()) : QString();
  }
  // Leaves cartTable and cartOrder as they were; a test that needs an emptied cart context has to
  // reset them itself.
  void clearCartTableContext() override { calls << QStringLiteral("clearCart"); }
  void dropServerOrderLines() override { calls << QStringLiteral("dropServerLines"); }
  QString cartTableId() override { return cartTable; }
  QString cartServerOrderId() override { return cartOrder; }
  void showSalePage() override { calls << QStringLiteral("salePage"); }
  bool screenShown() override { return true; }
  // Lets a test raise an outcome by hand. Open a table first, since serving a table is what starts
  // the listening.
  void report(TablePlacementOutcome o) { emit placementOutcome(o); }
};

class TableOrderCoordinatorTest : public ::testing::Test {
 protected:
  void SetUp() override
  {
    ports.holder = &holder;
  }
  // The ASSERT needs a function returning void, and when it fails it ends open() alone: the
  // calling test runs on, with the failure recorded.
  void open()
  {
    auto opened = vtest::start([&] { return coordinator.openTableForOrdering(TableEntity::fromJson(reads->table), std::nullopt); });
    ASSERT_TRUE(vtest::finish(opened));
  }
  // The order of these members matters: the clock is there before the holder is built, and reads
  // and ports exist before the objects that take them. Destruction runs the other way, so the
  // coordinator goes before the ports and the holder.
  FakeClock clock;
  std::shared_ptr<CoordReads> reads = std::make_shared<CoordReads>();
  TableOrderCubit holder{reads};
  RecordingCoordPorts ports;
  TableOrderCoordinator coordinator{ports};
};

TEST_F(TableOrderCoordinatorTest, OpeningFillsTheCartAndRefreshesRefillItKeepingNewLines)
{
  open();
  // The first fill replaces, where the refreshes below merge. The sale page comes last, after the
  // cart holds the table's order.
  EXPECT_EQ(ports.calls, (QStringList{"followPlacements", "tableMode:t-1", "fill:t-1:ord-1:replace", "salePage"}));
  EXPECT_TRUE(coordinator.following()) << "serving a table starts the listening";

  ports.calls.clear();
  // A refresh is stamped with the clock's time, so moving the clock first gives this one a stamp
  // of its own.
  clock.advance(1000);
  auto refreshed = vtest::start([&] { return holder.refresh(); });
  ASSERT_TRUE(vtest::finish(refreshed));
  EXPECT_EQ(ports.calls, (QStringList{"fill:t-1:ord-1:merge"})) << "the listener brings the cart in line";

  ports.calls.clear();
  // The holder still has t-1 selected and ord-1 still reads as placed; the cart's table alone
  // differs, so that comparison is what holds the fill back.
  ports.cartTable = QStringLiteral("t-9");
  clock.advance(1000);
  auto other = vtest::start([&] { return holder.refresh(); });
  ASSERT_TRUE(vtest::finish(other));
  EXPECT_TRUE(ports.calls.isEmpty()) << "a cart that serves another table is left alone";

  // The cart is given back to t-1 first, which leaves the completed status as the one reason not
  // to refill.
  ports.cartTable = QStringLiteral("t-1");
  reads->order["status"] = "completed";
  clock.advance(1000);
  auto done = vtest::start([&] { return holder.refresh(); });
  ASSERT_TRUE(vtest::finish(done));
  EXPECT_TRUE(ports.calls.isEmpty()) << "a finished order changes nothing in the cart";
}

TEST_F(TableOrderCoordinatorTest, LeavingAndThePlacementOutcomes)
{
  open();
  ports.calls.clear();
  ports.report(TablePlacementOutcome::tableClosed);
  // Compared right after the signal, without waiting: this outcome acts at once, and the exact
  // list shows that it neither fills the cart nor leaves table mode.
  EXPECT_EQ(ports.calls, (QStringList{"dropServerLines"}));

  ports.calls.clear();
  clock.advance(1000);
  ports.report(TablePlacementOutcome::roundPaymentFailed);
  // This outcome reads the order again, so its fill arrives later and has to be waited for.
  // contains() leaves room for other entries beside the replacing fill.
  ASSERT_TRUE(vtest::waitUntil([&] { return ports.calls.contains(QStringLiteral("fill:t-1:ord-1:replace")); }));

  ports.calls.clear();
  clock.advance(1000);
  ports.report(TablePlacementOutcome::tableHasOpenOrder);
  ASSERT_TRUE(vtest::waitUntil([&] { return !ports.calls.isEmpty(); }));
  // Merging, unlike the failed round payment above, which replaces. The first entry is what counts
  // here; later ones are left open.
  EXPECT_EQ(ports.calls.front(), QStringLiteral("fill:t-1:ord-1:merge"));

  ports.calls.clear();
  coordinator.applyAppendedRound(Orders::fromJson(CoordJson{{"id", "ord-1"}, {"items", CoordJson::array()}}));
  EXPECT_EQ(ports.calls, (QStringList{"fill:t-1:ord-1:replace"}));
  EXPECT_EQ(holder.state().lastRefreshedAt, Clock::now());

  ports.calls.clear();
  coordinator.clearTableOrderForMenuTab();
  EXPECT_EQ(ports.calls, (QStringList{"takeaway", "clearCart"}));
  // The whole state is back to its default, the selected table included, which is what makes the
  // next applyAppendedRound do nothing.
  EXPECT_EQ(holder.state(), TableOrderState{});
  coordinator.applyAppendedRound(Orders::fromJson(CoordJson{{"id", "ord-1"}}));
  EXPECT_EQ(ports.calls.size(), 2) << "no table selected, no round applied";
}

}  // namespace
}  // namespace vel
