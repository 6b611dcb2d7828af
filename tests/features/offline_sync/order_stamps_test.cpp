// The order stamps the reply hook keeps.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "features/offline_sync/domain/order_stamps.h"

namespace vel {
using Json = nlohmann::ordered_json;

namespace {

class OrderStampsTest : public ::testing::Test {
 protected:
  OrderStamps stamps;
};

TEST_F(OrderStampsTest, OrderWritesAreNonGetCallsUnderStoreOrder)
{
  EXPECT_TRUE(OrderStamps::isOrderWrite("post", "/store/order"));
  EXPECT_TRUE(OrderStamps::isOrderWrite("PUT", "/store/order/5/status"));
  EXPECT_TRUE(OrderStamps::isOrderWrite("DELETE", "/store/orders/5"));
  EXPECT_FALSE(OrderStamps::isOrderWrite("GET", "/store/order/5"));
  EXPECT_FALSE(OrderStamps::isOrderWrite("POST", "/store/order/batch-sync"));
  EXPECT_FALSE(OrderStamps::isOrderWrite("POST", "/store/shift"));
}

TEST_F(OrderStampsTest, TheRecordIsFoundWhereTheBackEndPutsIt)
{
  stamps.noteFromBody(Json{{"order", Json{{"id", 1}, {"updated_at", "2026-01-01T10:00:00Z"}}}});
  stamps.noteFromBody(Json{{"data", Json{{"order", Json{{"id", "2"}, {"updated_at", "2026-01-01T10:00:00Z"}}}}}});
  stamps.noteFromBody(Json{{"data", Json{{"id", 3}, {"updated_at", "2026-01-01T10:00:00Z"}, {"status", "paid"}}}});
  stamps.noteFromBody(Json{{"id", 4}, {"updated_at", "2026-01-01T10:00:00Z"}, {"payment_status", "paid"}});
  // Not an order: neither an "order" entry nor a status.
  stamps.noteFromBody(Json{{"data", Json{{"id", 5}, {"updated_at", "2026-01-01T10:00:00Z"}}}});
  stamps.noteFromBody(Json{{"id", 6}, {"updated_at", "2026-01-01T10:00:00Z"}});
  stamps.noteFromBody(Json::array({Json{{"id", 7}}}));
  stamps.noteFromBody(Json{{"order", "7"}, {"data", 5}});
  for (const char* id : {"1", "2", "3", "4"}) EXPECT_TRUE(stamps.stampFor(id)) << id;
  for (const char* id : {"5", "6", "7"}) EXPECT_FALSE(stamps.stampFor(id)) << id;
}

TEST_F(OrderStampsTest, TheNewerStampWinsAndAParsableOneBeatsGarbage)
{
  const auto note = [this](const char* at) {
    stamps.noteFromBody(Json{{"order", Json{{"id", 9}, {"updated_at", at}}}});
  };
  note("2026-01-01T10:00:00Z");
  note("2026-01-01T09:00:00Z");
  EXPECT_EQ(stamps.stampFor("9")->text, QStringLiteral("2026-01-01T10:00:00Z"));
  note("not a date");
  EXPECT_EQ(stamps.stampFor("9")->text, QStringLiteral("2026-01-01T10:00:00Z"));
  note("2026-01-01 11:00:00");
  EXPECT_EQ(stamps.stampFor("9")->text, QStringLiteral("2026-01-01 11:00:00"));

  stamps.noteFromBody(Json{{"order", Json{{"id", 10}, {"updated_at", "garbage"}}}});
  stamps.noteFromBody(Json{{"order", Json{{"id", 10}, {"updated_at", "2026-01-02T00:00:00Z"}}}});
  EXPECT_EQ(stamps.stampFor("10")->text, QStringLiteral("2026-01-02T00:00:00Z"));
}

TEST_F(OrderStampsTest, AtMost500OrdersAreRememberedTheOldestGoesFirst)
{
  for (int i = 0; i < 501; ++i)
    stamps.noteFromBody(Json{{"order", Json{{"id", i}, {"updated_at", "2026-01-01T10:00:00Z"}}}});
  EXPECT_EQ(stamps.size(), 500);
  EXPECT_FALSE(stamps.stampFor("0"));
  EXPECT_TRUE(stamps.stampFor("1"));
  EXPECT_TRUE(stamps.stampFor("500"));
}

}  // namespace

}  // namespace vel
