// The memory of orders printed while the till runs: at most 500, the oldest
// forgotten first, an id marked twice kept once in its first place, an
// empty id never kept.
#include "features/printing/services/printed_incoming_orders.h"

#include <gtest/gtest.h>

namespace vel {
namespace {

TEST(PrintedIncomingOrdersTest, KeepsTheNewestFiveHundredOnceEach)
{
  PrintedIncomingOrders printed;
  printed.markPrinted(QString());
  EXPECT_EQ(printed.size(), 0);
  for (int i = 0; i < PrintedIncomingOrders::kMaxIds; ++i) printed.markPrinted(QString::number(i));
  printed.markPrinted(QStringLiteral("0"));  // again: keeps its place as the oldest
  EXPECT_EQ(printed.size(), PrintedIncomingOrders::kMaxIds);

  printed.markPrinted(QStringLiteral("new"));
  EXPECT_FALSE(printed.contains(QStringLiteral("0"))) << "forgotten: it may print automatically again";
  EXPECT_TRUE(printed.contains(QStringLiteral("1")));
  EXPECT_TRUE(printed.contains(QStringLiteral("new")));
  EXPECT_EQ(printed.size(), PrintedIncomingOrders::kMaxIds);
}

}  // namespace
}  // namespace vel
