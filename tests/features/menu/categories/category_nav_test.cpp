// The rules of the menu's category browsing without a view: the dock lens,
// the row ticks, the snapping fling, the sizes of the rail and the
// categories tab, which entries the rail, strip and tab list and select,
// and the count a category card shows.
#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <vector>

#include "core/i18n/app_i18n.h"
#include "features/menu/domain/category_nav.h"

namespace {

using vel::Categories;

Categories categoryNavTestEntry(std::optional<QString> id, const char* name = "", std::optional<qint64> count = {})
{
  Categories c;
  c.id = std::move(id);
  c.name = QString::fromUtf8(name);
  c.productsCount = count;
  return c;
}

TEST(DockLens, WeightAndSpreadOverTheRadius)
{
  struct Row {
    double d, r, weight, spread;
  };
  const double s = std::sin(std::numbers::pi / 4);
  for (const Row& row : std::vector<Row>{{0, 60, 1, 0},
                                         {30, 60, 0.5, 1},
                                         {-30, 60, 0.5, 1},
                                         {15, 60, (std::cos(std::numbers::pi / 4) + 1) / 2, s},
                                         {60, 60, 0, 0},
                                         {90, 60, 0, 0},
                                         {10, 0, 0, 0},
                                         {10, -5, 0, 0}}) {
    EXPECT_NEAR(vel::dockLensWeight(row.d, row.r), row.weight, 1e-9) << row.d << " / " << row.r;
    EXPECT_NEAR(vel::dockLensSpread(row.d, row.r), row.spread, 1e-9) << row.d << " / " << row.r;
  }
  EXPECT_DOUBLE_EQ(vel::dockLensRadius(20), 60);  // the floor
  EXPECT_DOUBLE_EQ(vel::dockLensRadius(52), 130);
}

TEST(DockLens, ItemsSwellUnderTheFingerAndMakeRoomAroundIt)
{
  const double pitch = 52, extent = 48, maxScale = 1.12;
  // No finger, or the lens shut: every entry as it is.
  EXPECT_EQ(vel::dockItemLook(3, pitch, extent, maxScale, 0, std::nullopt, 1), vel::DockItemLook{});
  EXPECT_EQ(vel::dockItemLook(3, pitch, extent, maxScale, 0, 100.0, 0), vel::DockItemLook{});
  // Row 2's centre is 2 * 52 + 24 = 128 from the top; scrolled by 20 it is at 108.
  const vel::DockItemLook under = vel::dockItemLook(2, pitch, extent, maxScale, 20, 108.0, 1);
  EXPECT_NEAR(under.scale, maxScale, 1e-9);
  EXPECT_NEAR(under.shift, 0, 1e-9);
  // Half the lens open: half the growth.
  EXPECT_NEAR(vel::dockItemLook(2, pitch, extent, maxScale, 20, 108.0, 0.5).scale, 1.06, 1e-9);
  // Half the radius (65) below and above: half the growth, the largest shift, away from the finger.
  const vel::DockItemLook below = vel::dockItemLook(2, pitch, extent, maxScale, 0, 128.0 - 65, 1);
  EXPECT_NEAR(below.scale, 1.06, 1e-9);
  EXPECT_NEAR(below.shift, pitch * 0.18, 1e-9);
  const vel::DockItemLook above = vel::dockItemLook(2, pitch, extent, maxScale, 0, 128.0 + 65, 1);
  EXPECT_NEAR(above.shift, -pitch * 0.18, 1e-9);
  // Farther than the radius: untouched.
  EXPECT_EQ(vel::dockItemLook(2, pitch, extent, maxScale, 0, 128.0 + 131, 1), vel::DockItemLook{});
}

TEST(DockLens, TicksForEveryRowCrossedButNotTheFirstTouched)
{
  vel::DockRowTracker t;
  EXPECT_FALSE(t.track(10, 0, 52));  // row 0, first touch
  EXPECT_FALSE(t.track(40, 0, 52));  // still row 0
  EXPECT_TRUE(t.track(53, 0, 52));   // row 1
  EXPECT_EQ(t.row(), 1);
  // A still finger over a scrolling list crosses rows too.
  EXPECT_TRUE(t.track(53, 52, 52));  // row 2
  EXPECT_FALSE(t.track(53, 60, 52));
  t.reset();
  EXPECT_FALSE(t.track(200, 0, 52));  // a new touch starts silent
}

// A fling of any speed, from anywhere, ends on a row boundary, or at the
// very end when it would end within half a row of it.
TEST(SnapFling, AFlingEndsOnARowBoundary)
{
  const double pitch = 52;
  const vel::SnapFunction rows = vel::rowSnap(pitch);
  const double maxExtent = 1000;  // not a whole number of rows
  for (double pixels : {0.0, 13.0, 104.0, 260.5, 777.0, 990.0}) {
    for (double velocity : {-2500.0, -900.0, -30.0, 0.0, 5.0, 30.0, 400.0, 2500.0}) {
      const vel::SnapFling f = vel::snapFling({pixels, 0, maxExtent}, velocity, rows);
      ASSERT_NE(f.kind, vel::SnapFlingKind::list) << pixels << " at " << velocity;
      const double rowsIn = f.target / pitch;
      const bool onRow = std::abs(rowsIn - std::round(rowsIn)) < 1e-9;
      EXPECT_TRUE(onRow || f.target == maxExtent) << pixels << " at " << velocity << " -> " << f.target;
      EXPECT_GE(f.target, 0);
      EXPECT_LE(f.target, maxExtent);
      if (f.target == maxExtent) {
        const double projected = std::abs(velocity) >= 20 ? vel::frictionRestOffset(pixels, velocity) : pixels;
        EXPECT_GE(projected, maxExtent - pitch / 2) << pixels << " at " << velocity;
      }
    }
  }
}

TEST(SnapFling, ProjectsTheFrictionEndAndKnowsWhenToLeaveItToTheList)
{
  const vel::SnapFunction rows = vel::rowSnap(50);
  // Drag 0.135: the rest is v / ln(1 / 0.135) ahead.
  EXPECT_NEAR(vel::frictionRestOffset(100, 1000), 100 + 1000 / std::log(1 / 0.135), 1e-9);
  const double ahead = 1000 / std::log(1 / 0.135);  // about 499.4
  EXPECT_EQ(vel::snapFling({100, 0, 5000}, 1000, rows),
            (vel::SnapFling{vel::SnapFlingKind::settle, std::round((100 + ahead) / 50) * 50}));
  // Slower than the tolerance: the current offset is snapped.
  EXPECT_EQ(vel::snapFling({130, 0, 5000}, 10, rows), (vel::SnapFling{vel::SnapFlingKind::settle, 150}));
  EXPECT_EQ(vel::snapFling({120, 0, 5000}, -10, rows), (vel::SnapFling{vel::SnapFlingKind::settle, 100}));
  // Already on a row and still: nothing to animate.
  EXPECT_EQ(vel::snapFling({150.4, 0, 5000}, 0, rows).kind, vel::SnapFlingKind::rest);
  // Out of range (a bounce), nothing to scroll, or a snap that cannot tell: the list's own way.
  EXPECT_EQ(vel::snapFling({-20, 0, 5000}, 300, rows).kind, vel::SnapFlingKind::list);
  EXPECT_EQ(vel::snapFling({5020, 0, 5000}, 300, rows).kind, vel::SnapFlingKind::list);
  EXPECT_EQ(vel::snapFling({0, 0, 0}, 300, rows).kind, vel::SnapFlingKind::list);
  const vel::SnapFunction fails = [](const vel::SnapMetrics&, double) { return std::optional<double>(); };
  EXPECT_EQ(vel::snapFling({100, 0, 5000}, 300, fails).kind, vel::SnapFlingKind::list);
  // A target past the ends is held to them.
  const vel::SnapFunction wild = [](const vel::SnapMetrics&, double) { return std::optional<double>(9000); };
  EXPECT_EQ(vel::snapFling({100, 0, 5000}, 300, wild), (vel::SnapFling{vel::SnapFlingKind::settle, 5000}));
}

TEST(SnapFling, ChipsSettleOnTheNearestChip)
{
  const vel::SnapFunction chips = vel::chipsSnap({0, 110, 230, 340, 480});
  EXPECT_EQ(vel::snapFling({100, 0, 600}, 0, chips).target, 110);
  EXPECT_EQ(vel::snapFling({170, 0, 600}, 0, chips).target, 110);
  EXPECT_EQ(vel::snapFling({175, 0, 600}, 0, chips).target, 230);
  // Within 1 of an end: the end.
  EXPECT_EQ(vel::snapFling({599.5, 0, 600}, 0, chips).kind, vel::SnapFlingKind::rest);
  EXPECT_EQ(vel::snapFling({100, 0, 600}, 2500, chips).target, 600);
}

TEST(CategorySizes, TabColumnsAndRows)
{
  struct Row {
    double width;
    int columns;
  };
  for (const Row& row : std::vector<Row>{{0, 1}, {200, 1}, {367, 1}, {368, 2}, {400, 2}, {1100, 6}, {1500, 6}})
    EXPECT_EQ(vel::categoriesTabColumns(row.width), row.columns) << row.width;
  EXPECT_DOUBLE_EQ(vel::categoriesTabTextScale(2.0), 1.3);
  EXPECT_DOUBLE_EQ(vel::categoriesTabTextScale(1.0), 1.0);
  EXPECT_DOUBLE_EQ(vel::categoryCardExtent(1.0), 88);
  EXPECT_DOUBLE_EQ(vel::categoryCardExtent(1.05), 88);
  EXPECT_NEAR(vel::categoryCardExtent(vel::categoriesTabTextScale(2.0)), 97.96, 1e-9);
}

TEST(CategorySizes, RailAndItsEntries)
{
  EXPECT_EQ(vel::categoryRailWidth(true, 1.5), 128);
  EXPECT_EQ(vel::categoryRailWidth(false, 1.0), 168);
  EXPECT_EQ(vel::categoryRailWidth(false, 1.3), 200);
  EXPECT_EQ(vel::railItemHeight(true, true, 1.0), 52);
  EXPECT_EQ(vel::railItemHeight(true, false, 1.0), 72);
  EXPECT_EQ(vel::railItemHeight(false, false, 1.29), 48);
  EXPECT_EQ(vel::railItemHeight(false, true, 1.3), 56);
  EXPECT_EQ(vel::categoryDockShape(true, 1.0), (vel::DockListShape{1, 72, 8, 1.08}));
  EXPECT_EQ(vel::categoryDockShape(false, 1.4), (vel::DockListShape{1, 56, 4, 1.12}));
  EXPECT_EQ(vel::letterDockShape(true, 1.0), (vel::DockListShape{2, 52, 8, 1.3}));
  EXPECT_EQ(vel::letterDockShape(false, 1.0), (vel::DockListShape{1, 48, 4, 1.12}));
  EXPECT_EQ(vel::categoryDockShape(false, 1.0).stride(), 52);
}

class CategoryListsTest : public ::testing::Test {
 protected:
  void SetUp() override { vel::I18n::instance().setCurrentLanguage("en"); }
  void TearDown() override { vel::I18n::instance().setCurrentLanguage("en"); }
};

TEST_F(CategoryListsTest, TheRailTakesTheFirstAllEntryAndListsTheRest)
{
  const std::vector<Categories> list{categoryNavTestEntry("0", "All"), categoryNavTestEntry("4", "Tea"),
                                     categoryNavTestEntry("0", "Second all"), categoryNavTestEntry(std::nullopt, "No id")};
  vel::RailCategories rail = vel::railCategories(list, std::nullopt);
  EXPECT_EQ(rail.allPosition, 0);
  EXPECT_TRUE(rail.allSelected);  // no filter
  ASSERT_EQ(rail.listed.size(), 3u);
  EXPECT_EQ(rail.listed[0].label, "Tea");
  EXPECT_EQ(rail.listed[1].categoryId, "0");  // a later "0" is listed like any category
  EXPECT_EQ(rail.listed[1].label, "All");
  EXPECT_EQ(rail.listed[2].categoryId, "0");  // no id picks every product
  EXPECT_EQ(rail.listed[2].key, "#3");
  EXPECT_EQ(rail.listed[2].position, 3);

  rail = vel::railCategories(list, QStringLiteral("4"));
  EXPECT_FALSE(rail.allSelected);
  EXPECT_TRUE(rail.listed[0].selected);
  rail = vel::railCategories(list, QStringLiteral("0"));
  EXPECT_TRUE(rail.allSelected);
  EXPECT_TRUE(rail.listed[1].selected);  // the second "0" matches the filter too

  // Without an All entry, the All item stands for a filter of none or "0".
  const std::vector<Categories> noAll{categoryNavTestEntry("4", "Tea")};
  EXPECT_FALSE(vel::railCategories(noAll, std::nullopt).allPosition);
  EXPECT_TRUE(vel::railCategories(noAll, std::nullopt).allSelected);
  EXPECT_TRUE(vel::railCategories(noAll, QStringLiteral("0")).allSelected);
  EXPECT_FALSE(vel::railCategories(noAll, QStringLiteral("4")).allSelected);
}

TEST_F(CategoryListsTest, TheStripKeepsItsPositionUntilAnotherEntryMatches)
{
  const std::vector<Categories> list{categoryNavTestEntry("0"), categoryNavTestEntry("4", "Tea"),
                                     categoryNavTestEntry("7", "Cakes")};
  EXPECT_EQ(vel::stripSelectedIndex(list, QStringLiteral("7"), 0), 2);
  EXPECT_EQ(vel::stripSelectedIndex(list, QStringLiteral("99"), 2), 2);
  EXPECT_EQ(vel::stripSelectedIndex(list, std::nullopt, 1), 1);
  // A filter matching nothing selects no chip; no filter selects the kept position.
  for (const auto& chip : vel::stripChips(list, QStringLiteral("99"), 2)) EXPECT_FALSE(chip.selected);
  const auto chips = vel::stripChips(list, std::nullopt, 1);
  EXPECT_FALSE(chips[0].selected);
  EXPECT_TRUE(chips[1].selected);
  EXPECT_EQ(chips[0].label, "All");  // every id "0" chip reads All
  vel::I18n::instance().setCurrentLanguage("ar");
  EXPECT_EQ(vel::stripChips(list, std::nullopt, 0)[0].label, vel::translate(QStringLiteral("All")));
  EXPECT_NE(vel::stripChips(list, std::nullopt, 0)[0].label, "All");
}

TEST_F(CategoryListsTest, TicksOnlyForAChangedFilter)
{
  EXPECT_FALSE(vel::railPickTicks(QStringLiteral("4"), QStringLiteral("4")));
  EXPECT_TRUE(vel::railPickTicks(QStringLiteral("4"), QStringLiteral("7")));
  EXPECT_TRUE(vel::railPickTicks(QStringLiteral("0"), std::nullopt));
  EXPECT_FALSE(vel::tabPickTicks(QStringLiteral("0"), std::nullopt));
  EXPECT_FALSE(vel::tabPickTicks(std::nullopt, QStringLiteral("0")));
  EXPECT_TRUE(vel::tabPickTicks(QStringLiteral("4"), QStringLiteral("0")));
  const std::vector<Categories> list{categoryNavTestEntry("0"), categoryNavTestEntry("4", "Tea")};
  EXPECT_TRUE(vel::tabCards(list, QStringLiteral("4"))[1].selected);
  EXPECT_FALSE(vel::tabCards(list, QStringLiteral("4"))[0].selected);
}

TEST_F(CategoryListsTest, CardCounts)
{
  const Categories all = categoryNavTestEntry("0");
  const Categories tea = categoryNavTestEntry("4", "Tea", 12);
  const Categories unknown = categoryNavTestEntry("5", "Cakes");
  // Counts off: nothing.
  EXPECT_EQ(vel::categoryCardCount(tea, false, std::nullopt, false), vel::CardCount{});
  // Small catalog: the server's count, "•" when absent, never for All.
  EXPECT_EQ(vel::categoryCardCount(tea, true, std::nullopt, false), (vel::CardCount{"12", true}));
  EXPECT_EQ(vel::categoryCardCount(tea, true, std::nullopt, true), (vel::CardCount{"12", false}));
  EXPECT_EQ(vel::categoryCardCount(unknown, true, std::nullopt, false), (vel::CardCount{"\u2022", false}));
  EXPECT_EQ(vel::categoryCardCount(all, true, std::nullopt, false), vel::CardCount{});
  // Large catalog: its total for All, its table otherwise, 0 when missing.
  const vel::CategoryCounts large{500, {{"4", 30}}};
  EXPECT_EQ(vel::categoryCardCount(all, true, large, false), (vel::CardCount{"500", false}));
  EXPECT_EQ(vel::categoryCardCount(tea, true, large, false), (vel::CardCount{"30", true}));
  EXPECT_EQ(vel::categoryCardCount(unknown, true, large, false), (vel::CardCount{"0", true}));
}

}  // namespace
