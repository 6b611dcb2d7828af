// The letter rail's arithmetic and its touch cycle: the rank under the
// finger, the nearest letter with products, the letter of the top row, the
// crowded rail's labels and dots, the lens, and a touch that jumps the list,
// shows the bubble and lets go.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <QtTest/QSignalSpy>

#include "core/catalog/product_model.h"
#include "features/menu/presentation/letter_rail_model.h"

namespace {

using RailJ = nlohmann::ordered_json;

// An index over English names (Latin first); one product per given name.
std::shared_ptr<const vel::AlphaIndex> railIndexOf(const QStringList& names)
{
  QList<vel::ProductRef> products;
  int id = 0;
  for (const QString& n : names)
    products << std::make_shared<vel::Products>(
        vel::Products::fromJson(RailJ{{"id", std::to_string(++id)}, {"name_en", n.toStdString()}, {"price", "1"}}));
  static vel::AlphaIndexer railIndexer;
  return railIndexer.peek({vel::MenuList(products), nullptr}, false);
}

TEST(LetterRailGeometry, RankUnderTheFingerStaysOnTheRail)
{
  struct Case {
    double y, h;
    int rank;
  };
  const Case cases[] = {{0, 550, 0},   {-30, 550, 0},    {9.99, 550, 0}, {10, 550, 1},
                        {549, 550, 54}, {550, 550, 54},  {900, 550, 54}, {275, 550, 27}};
  for (const Case& c : cases) EXPECT_EQ(vel::LetterRailGeometry::rankAt(c.y, c.h, 55), c.rank) << c.y;
  EXPECT_EQ(vel::LetterRailGeometry::rankAt(10, 0, 55), 0);
}

TEST(LetterRailGeometry, EmptyLetterGoesToTheNearestWithProductsLaterWinning)
{
  // Latin order: A is rank 0, B rank 1, C rank 2, ...
  const auto index = railIndexOf({"Apple", "Cake", "Fig"});
  ASSERT_TRUE(index);
  EXPECT_EQ(vel::LetterRailGeometry::nearestFilled(*index, 0), 0);
  EXPECT_EQ(vel::LetterRailGeometry::nearestFilled(*index, 1), 2);  // A and C both 1 away: the later
  EXPECT_EQ(vel::LetterRailGeometry::nearestFilled(*index, 3), 2);
  EXPECT_EQ(vel::LetterRailGeometry::nearestFilled(*index, 4), 5);
  EXPECT_EQ(vel::LetterRailGeometry::nearestFilled(*index, 54), 5);
  const auto empty = railIndexOf({});
  EXPECT_EQ(vel::LetterRailGeometry::nearestFilled(*empty, 10), -1);
}

TEST(LetterRailGeometry, TopRowLetterByBinarySearch)
{
  const auto index = railIndexOf({"Apple", "Avocado", "Cake", "Fig", "Figs", "Fudge"});
  struct Case {
    int position, rank;
  };
  for (const Case c : {Case{0, 0}, Case{1, 0}, Case{2, 2}, Case{3, 5}, Case{5, 5}})
    EXPECT_EQ(vel::LetterRailGeometry::rankOfPosition(*index, c.position), c.rank) << c.position;
}

TEST(LetterRailGeometry, CrowdedRailLabelsEveryStepthLetter)
{
  struct Case {
    double cell;
    int step;
    double font;
  };
  const Case cases[] = {{20, 1, 13}, {15, 1, 10.8}, {13, 1, 10.0}, {12.99, 2, 11}, {6.5, 2, 11}, {6.4, 3, 11}, {4, 4, 11}};
  for (const Case& c : cases) {
    EXPECT_EQ(vel::LetterRailGeometry::labelStep(c.cell), c.step) << c.cell;
    EXPECT_NEAR(vel::LetterRailGeometry::fontSize(c.cell), c.font, 1e-9) << c.cell;
  }
}

TEST(LetterRailGeometry, LensSwellsUnderTheFingerAndPushesNeighboursAway)
{
  struct Case {
    double centre, drag, cell, amount;
    double shift, dx, scale;
  };
  // Radius max(3 x cell, 40) = 40 for cells of 10.
  const Case cases[] = {
      {100, 100, 10, 1, 0, 22, 1.8},             // under the finger: largest, no shift
      {120, 100, 10, 1, 8, 11, 1.4},             // half the radius below: most shift
      {80, 100, 10, 1, -8, 11, 1.4},             // and above, pushed up
      {140, 100, 10, 1, 0, 0, 1},                // at the radius: untouched
      {100, 100, 10, 0.5, 0, 11, 1.4},           // the lens half open
      {100, 100, 10, 0, 0, 0, 1},                // closed
      {100, 100, 20, 1, 0, 22, 1.8},             // radius 60 for cells of 20
      {130, 100, 20, 1, 16, 11, 1.4},
  };
  for (const Case& c : cases) {
    const vel::RailLens l = vel::LetterRailGeometry::lensAt(c.centre, c.drag, c.cell, c.amount);
    EXPECT_NEAR(l.shift, c.shift, 1e-9) << c.centre << " " << c.cell;
    EXPECT_NEAR(l.dx, c.dx, 1e-9) << c.centre << " " << c.cell;
    EXPECT_NEAR(l.scale, c.scale, 1e-9) << c.centre << " " << c.cell;
  }
}

class LetterRailModelTest : public ::testing::Test {
 protected:
  void SetUp() override
  {
    rail.setRowExtent(100);
    rail.setPerRow(4);
    rail.setRailHeight(550);  // cells of 10
  }
  vel::LetterRailModel rail;
};

TEST_F(LetterRailModelTest, TouchJumpsToTheLettersRowAndShowsTheBubble)
{
  QStringList names;
  for (int i = 0; i < 9; ++i) names << QString("Apple %1").arg(i);
  for (int i = 0; i < 3; ++i) names << QString("Date %1").arg(i);
  names << "Kiwi";
  rail.setIndex(railIndexOf(names));
  QSignalSpy jumps(&rail, &vel::LetterRailModel::jumpRequested);
  QSignalSpy ticks(&rail, &vel::LetterRailModel::ticked);
  // Rank 3 (D) at y 35 of the strip; the hit area starts 4 above it.
  rail.touchAt(39, 558);
  EXPECT_TRUE(rail.touching());
  EXPECT_EQ(rail.bubble(), "D");
  ASSERT_EQ(jumps.count(), 1);
  EXPECT_EQ(jumps.at(0).at(0).toDouble(), 200.0);  // product 9 sits in row 2 of four per row
  EXPECT_EQ(rail.currentRank(), 3);
  EXPECT_EQ(rail.currentLabel(), "D");
  EXPECT_EQ(rail.lensTarget(), 1);
  // Holding still on one letter does nothing more; moving onto an empty
  // letter picks the nearest with products.
  rail.touchAt(41, 558);
  EXPECT_EQ(jumps.count(), 1);
  rail.touchAt(4 + 75, 558);  // rank 7 (H): D is 4 away, K 3
  EXPECT_EQ(rail.bubble(), "K");
  ASSERT_EQ(jumps.count(), 2);
  EXPECT_EQ(jumps.at(1).at(0).toDouble(), 300.0);
  EXPECT_EQ(ticks.count(), 2);
  // Off the very bottom: the last letter with products, never outside.
  rail.touchAt(2000, 558);
  EXPECT_EQ(rail.bubble(), "K");
  rail.setLens(0.6);
  rail.release();
  EXPECT_EQ(rail.bubble(), "");
  EXPECT_EQ(rail.lensTarget(), 0);
  // The finger's place is kept until the lens has closed.
  rail.setLens(0.4);
  EXPECT_TRUE(rail.dragY());
  rail.setLens(0);
  EXPECT_FALSE(rail.dragY());
  // A new touch ticks and jumps again, even on the same letter.
  rail.touchAt(2000, 558);
  EXPECT_EQ(jumps.count(), 3);
}

TEST_F(LetterRailModelTest, ScrollingByHandMovesTheHighlightedLetter)
{
  QStringList names;
  for (int i = 0; i < 8; ++i) names << QString("Apple %1").arg(i);
  for (int i = 0; i < 8; ++i) names << QString("Bread %1").arg(i);
  rail.setIndex(railIndexOf(names));
  rail.scrolledTo(0);
  EXPECT_EQ(rail.currentLabel(), "A");
  rail.scrolledTo(199);
  EXPECT_EQ(rail.currentLabel(), "A");
  rail.scrolledTo(200);  // the top row now starts at product 8
  EXPECT_EQ(rail.currentLabel(), "B");
  EXPECT_EQ(rail.currentCount(), 8);
  rail.scrolledTo(10'000);
  EXPECT_EQ(rail.currentLabel(), "B");
}

TEST_F(LetterRailModelTest, CrowdedRailDrawsDotsExceptCurrentAndMagnified)
{
  rail.setIndex(railIndexOf({"Apple", "Mango"}));
  ASSERT_EQ(rail.cellRows().size(), 55u);
  auto dots = [&] {
    int n = 0;
    for (const vel::RailCell& c : rail.cellRows()) n += c.dot;
    return n;
  };
  // Cells of 10: every second letter is drawn, the current one always.
  EXPECT_FALSE(rail.cellRows()[0].dot);
  EXPECT_TRUE(rail.cellRows()[1].dot);
  EXPECT_FALSE(rail.cellRows()[2].dot);
  EXPECT_EQ(rail.cellRows()[0].tone, 1);   // current
  EXPECT_EQ(rail.cellRows()[12].tone, 0);  // M has products
  EXPECT_EQ(rail.cellRows()[2].tone, 2);   // C has none
  const int resting = dots();
  EXPECT_EQ(resting, 27);
  // Under the open lens the letters near the finger are drawn and moved.
  rail.touchAt(4 + 255, 558);  // rank 25
  rail.setLens(1);
  EXPECT_LT(dots(), resting);
  const vel::RailCell& under = rail.cellRows()[25];
  EXPECT_FALSE(under.dot);
  EXPECT_NEAR(under.scale, 1.8, 1e-9);
  EXPECT_NEAR(under.x, 14 - 22, 1e-9);  // towards the list: left in left-to-right
  rail.setRtl(true);
  EXPECT_NEAR(rail.cellRows()[25].x, 14 + 22, 1e-9);
  // With reduced motion nothing moves or grows; the jumps still work.
  rail.setReduceMotion(true);
  for (const vel::RailCell& c : rail.cellRows()) EXPECT_EQ(c.scale, 1);
  EXPECT_EQ(rail.lensTarget(), 0);
  EXPECT_EQ(rail.bubble(), "M");
}

TEST_F(LetterRailModelTest, AListWithoutProductsShowsNoBubbleAndDoesNotJump)
{
  rail.setIndex(railIndexOf({}));
  QSignalSpy jumps(&rail, &vel::LetterRailModel::jumpRequested);
  rail.touchAt(100, 558);
  EXPECT_EQ(rail.bubble(), "");
  EXPECT_EQ(jumps.count(), 0);
  EXPECT_EQ(rail.lensTarget(), 1);  // the lens still runs
  // A rail of no height shows nothing.
  rail.setRailHeight(0);
  EXPECT_FALSE(rail.shown());
  EXPECT_TRUE(rail.cellRows().empty());
}

}  // namespace
