// Freeing a paid table on the fake clock: the order is read after 2, 3 and
// 5 s until nothing waits for the kitchen, then the table's order is closed
// once and the table announced; held lines after the third read and a close
// refused as partly paid leave the table open with their notice.
#include "features/tables/domain/table_auto_free.h"

#include <gtest/gtest.h>

#include <QtTest/QSignalSpy>

#include "../orders/orders_backend_fixture.h"
#include "core/time/clock.h"
#include "tables_routes.h"

namespace vel {
namespace {

using FreeJson = nlohmann::ordered_json;

// The order as the back end holds it, read as the till reads it while the
// kitchen send works by hand (a held line stays held); the close goes to the
// fake back end.
class HeldOrderReads final : public TableOrderRepository {
 public:
  FreeJson order;
  bool found = true;
  int reads = 0;
  QCoro::Task<std::optional<Orders>> getOrderById(QString) override
  {
    ++reads;
    if (!found) co_return std::nullopt;
    co_return Orders::fromJson(order, true);
  }
  QCoro::Task<std::optional<Orders>> getTableActiveOrder(QString) override { co_return std::nullopt; }
  QCoro::Task<std::optional<TableEntity>> getTableById(QString) override { co_return std::nullopt; }
};

class TableAutoFreeTest : public orders_test::OrdersBackendFixture {
 protected:
  void SetUp() override
  {
    vtest::installTablesRoutes(backend);
    backend.seed()["floor_tables"] = FreeJson::parse(R"([{"id": "t-2", "name_en": "t2", "status": "available"}])");
    backend.seed()["orders"] = FreeJson::parse(R"([
        {"id": "ord-9", "table_id": "t-2", "status": "served", "payment_status": "paid", "items": [
          {"id": 1, "product_id": "p-1", "quantity": 2, "kitchen_state": "held"}]}])");
    OrdersBackendFixture::SetUp();
    reading->order = backend.seed()["orders"][0];
    auto tables = std::make_shared<TablesRepo>(prefs, HttpClientHandle(&http.client()));
    freeing = std::make_unique<TableAutoFree>(reading, tables);
    freed = std::make_unique<QSignalSpy>(freeing.get(), &TableAutoFree::freed);
    notices = std::make_unique<QSignalSpy>(freeing.get(), &TableAutoFree::noticeShown);
  }
  // The back end's order changes; the reads see it.
  void orderIs(const char* key, FreeJson value)
  {
    backend.seed()["orders"][0][key] = value;
    reading->order = backend.seed()["orders"][0];
  }
  void kitchenTakes()
  {
    backend.seed()["orders"][0]["items"][0]["kitchen_state"] = "sent";
    reading->order = backend.seed()["orders"][0];
  }
  int reads() { return reading->reads; }
  int closes() { return int(backend.requestsTo(QStringLiteral("/api/store/v2/tables/t-2/close-order"), "POST").size()); }
  // Once the run waits (its wait the clock's only timer: the last read was
  // answered), moves the clock by the wait and waits for the next read.
  void nextRead(qint64 ms)
  {
    const int before = reads();
    ASSERT_TRUE(vtest::waitUntil([&] { return clock.activeTimers() == 1; }, std::chrono::seconds(20)));
    clock.advance(ms);
    ASSERT_TRUE(vtest::waitUntil([&] { return reads() > before; }, std::chrono::seconds(20)));
  }
  bool settled() { return vtest::waitUntil([&] { return !freeing->running(QStringLiteral("t-2"), QStringLiteral("ord-9")); }); }

  FakeClock clock;
  std::shared_ptr<HeldOrderReads> reading = std::make_shared<HeldOrderReads>();
  std::unique_ptr<TableAutoFree> freeing;
  std::unique_ptr<QSignalSpy> freed;
  std::unique_ptr<QSignalSpy> notices;
};

TEST_F(TableAutoFreeTest, WaitsForTheKitchenThenClosesOnceAndAnnouncesTheTable)
{
  freeing->afterPaid(false, QStringLiteral(" ord-9 "), QStringLiteral("t-2 "));
  freeing->afterPaid(false, QStringLiteral("ord-9"), QStringLiteral("t-2"));
  EXPECT_TRUE(freeing->running(QStringLiteral("t-2"), QStringLiteral("ord-9")));
  nextRead(2000);
  EXPECT_EQ(reads(), 1) << "a second call for the same table and order starts nothing";
  // The kitchen takes the held line before the second read.
  kitchenTakes();
  nextRead(3000);
  ASSERT_TRUE(vtest::waitUntil([&] { return freed->count() == 1; }, std::chrono::seconds(20)));
  EXPECT_EQ(freed->at(0).at(0).toString(), QStringLiteral("t-2"));
  EXPECT_EQ(closes(), 1);
  EXPECT_TRUE(settled());
  clock.advance(10'000);
  vtest::drainEvents();
  EXPECT_EQ(reads(), 2) << "no read after the lines left the kitchen's hold";
  EXPECT_EQ(notices->count(), 0);
}

TEST_F(TableAutoFreeTest, LinesStillHeldAfterTheThirdReadLeaveTheTableOpen)
{
  freeing->afterPaid(true, QStringLiteral("ord-9"), QStringLiteral("t-2"));
  nextRead(2000);
  nextRead(3000);
  nextRead(5000);
  ASSERT_TRUE(settled());
  EXPECT_EQ(closes(), 0);
  ASSERT_EQ(notices->count(), 1);
  EXPECT_EQ(notices->at(0).at(0).toString(), TableAutoFree::kitchenText(true));
}

TEST_F(TableAutoFreeTest, APartlyPaidCloseTellsAndOtherEndsAreSilent)
{
  kitchenTakes();
  orderIs("payment_status", "partially_paid");
  freeing->afterPaid(false, QStringLiteral("ord-9"), QStringLiteral("t-2"));
  nextRead(2000);
  ASSERT_TRUE(settled());
  EXPECT_EQ(closes(), 1);
  EXPECT_EQ(freed->count(), 0);
  ASSERT_EQ(notices->count(), 1);
  EXPECT_EQ(notices->at(0).at(0).toString(), TableAutoFree::partlyPaidText(false));

  // A canceled order, an order no longer found, blank ids: nothing shown.
  orderIs("status", "Cancelled");
  freeing->afterPaid(false, QStringLiteral("ord-9"), QStringLiteral("t-2"));
  nextRead(2000);
  ASSERT_TRUE(settled());
  reading->found = false;
  freeing->afterPaid(false, QStringLiteral("ord-9"), QStringLiteral("t-2"));
  nextRead(2000);
  ASSERT_TRUE(settled());
  freeing->afterPaid(false, QStringLiteral("  "), QStringLiteral("t-2"));
  freeing->afterPaid(false, QStringLiteral("ord-9"), std::nullopt);
  EXPECT_FALSE(freeing->running(QStringLiteral("t-2"), QString()));
  EXPECT_EQ(closes(), 1);
  EXPECT_EQ(notices->count(), 1);
  EXPECT_EQ(freed->count(), 0);
}

}  // namespace
}  // namespace vel
