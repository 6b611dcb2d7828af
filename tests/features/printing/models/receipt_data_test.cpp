// The receipt record's one derived value.
#include "features/printing/models/receipt_data.h"

#include <gtest/gtest.h>

namespace vel {

namespace {

TEST(ReceiptData, UnitCountSumsTheQuantities)
{
  ReceiptData r;
  EXPECT_EQ(r.unitCount(), 0);
  for (int q : {2, 1, 3}) {
    ReceiptLine line;
    line.quantity = q;
    r.lines.push_back(line);
  }
  EXPECT_EQ(r.unitCount(), 6);
  EXPECT_EQ(r.lines[0].name, "—");
  EXPECT_TRUE(r.grandTotal.isZero());
  EXPECT_FALSE(r.isReprint || r.isOffline);
}

}  // namespace

}  // namespace vel
