// The category views' model over a till of its own: the rail's, strip's
// and tab's lists follow the main state's categories and filter, picks set
// the filter (ticking only when it changes) and the tab's return to the
// menu, and the tab asks for the categories once.
#include <gtest/gtest.h>

#include <QtTest/QAbstractItemModelTester>

#include <optional>
#include <vector>

#include "core/helpers/cache_helper.h"
#include "memory_prefs.h"
#include "core/i18n/app_i18n.h"
#include "core/time/clock.h"
#include "core/widgets/keyboard/keyboard_presence.h"
#include "features/menu/presentation/category_dock_state.h"
#include "features/menu/presentation/category_nav_model.h"
#include "features/menu/presentation/sale_pane_ports.h"

namespace {

// The till's sounds, counting the clicks they were asked to play.
struct CategoryNavClick final : vel::NavClickSound {
  int played = 0;
  void playClick() override { ++played; }
};

class CategoryNavTill final : public vel::SalePanePorts {
 public:
  // Its feedback keeps its settings in the test's store.
  explicit CategoryNavTill(vel::CacheHelper& store) : feedback{store, click} {}

  CategoryNavClick click;
  vel::NavFeedback feedback;
  std::optional<std::vector<vel::Categories>> list;
  std::optional<QString> filter;
  vel::MenuCategoriesState state = vel::MenuCategoriesState::initial;
  QString message;
  std::optional<vel::CategoryCounts> large;
  int loads = 0;
  int tabs = 0;
  int returns = 0;
  QStringList filters;

  std::optional<QString> categoryFilter() const override { return filter; }
  void setCategoryFilter(const QString& id) override {
    filter = id;
    filters << id;
    state = vel::MenuCategoriesState::filterChanged;
    emit catalogChanged();
  }
  std::optional<std::vector<vel::Categories>> categories() const override { return list; }
  vel::MenuCategoriesState categoriesState() const override { return state; }
  QString categoriesMessage() const override { return message; }
  void loadCategories() override { ++loads; }
  std::optional<vel::CategoryCounts> largeCategoryCounts() const override { return large; }
  void openCategoriesTab() override { ++tabs; }
  void returnToMenu() override { ++returns; }
  vel::NavFeedback* navFeedback() override { return &feedback; }

  void publish(std::vector<vel::Categories> next) {
    list = std::move(next);
    state = vel::MenuCategoriesState::success;
    emit catalogChanged();
  }
};

vel::Categories categoryNavModelEntry(const char* id, const char* name, std::optional<qint64> count = {})
{
  vel::Categories c;
  c.id = QString::fromUtf8(id);
  c.name = QString::fromUtf8(name);
  c.productsCount = count;
  return c;
}

std::vector<vel::Categories> categoryNavModelMenu()
{
  return {categoryNavModelEntry("0", "All"), categoryNavModelEntry("1", "Coffee", 4),
          categoryNavModelEntry("2", "Sweets"), categoryNavModelEntry("3", "Juice", 9)};
}

class CategoryNavModelTest : public ::testing::Test {
 protected:
  vtest::MemoryPrefs prefs;
  void SetUp() override
  {
    vel::I18n::instance().setCurrentLanguage("en");
    model.setTillObject(&till);
  }
  int clicks() const { return till.feedback.clicks(); }
  // Past the feedback's 40 ms gap, so each tick counts.
  void later() { clock.advance(100); }
  QVariant role(vel::RowListModel* rows, int row, const char* name) const
  {
    const auto names = rows->roleNames();
    return rows->data(rows->index(row), names.key(name));
  }

  vel::FakeClock clock;
  CategoryNavTill till{prefs};
  vel::CategoryNavModel model;
};

TEST_F(CategoryNavModelTest, ListsFollowTheMainStateAndItsFilter)
{
  QAbstractItemModelTester railTester(model.railEntries(), QAbstractItemModelTester::FailureReportingMode::Fatal);
  QAbstractItemModelTester chipTester(model.chips(), QAbstractItemModelTester::FailureReportingMode::Fatal);
  QAbstractItemModelTester cardTester(model.cards(), QAbstractItemModelTester::FailureReportingMode::Fatal);
  EXPECT_FALSE(model.hasList());
  EXPECT_EQ(model.railEntries()->rowCount(), 0);

  till.filter = QStringLiteral("0");
  till.publish(categoryNavModelMenu());
  EXPECT_TRUE(model.hasList());
  EXPECT_TRUE(model.railHasAll());
  EXPECT_TRUE(model.railAllSelected());
  ASSERT_EQ(model.railEntries()->rowCount(), 3);
  EXPECT_EQ(role(model.railEntries(), 0, "label").toString(), "Coffee");
  EXPECT_EQ(model.chips()->rowCount(), 4);
  EXPECT_EQ(role(model.chips(), 0, "label").toString(), "All");
  EXPECT_TRUE(role(model.chips(), 0, "selected").toBool());
  EXPECT_EQ(model.cards()->rowCount(), 4);

  till.setCategoryFilter(QStringLiteral("2"));
  EXPECT_FALSE(model.railAllSelected());
  EXPECT_TRUE(role(model.railEntries(), 1, "selected").toBool());
  EXPECT_EQ(model.selectedChip(), 2);
  EXPECT_TRUE(role(model.cards(), 2, "selected").toBool());
  EXPECT_FALSE(role(model.cards(), 0, "selected").toBool());

  // A reload with one category gone and one new keeps the rows by id.
  auto next = categoryNavModelMenu();
  next.erase(next.begin() + 1);
  next.push_back(categoryNavModelEntry("8", "Tea"));
  till.publish(next);
  EXPECT_EQ(role(model.railEntries(), 2, "categoryId").toString(), "8");
}

TEST_F(CategoryNavModelTest, PicksSetTheFilterAndTickOnlyWhenItChanges)
{
  till.filter = QStringLiteral("0");
  till.publish(categoryNavModelMenu());
  const int start = clicks();
  model.pickRail(0);  // Coffee
  EXPECT_EQ(till.filter, "1");
  EXPECT_EQ(clicks(), start + 1);
  later();
  model.pickRail(0);  // the same again: set once more, no tick
  EXPECT_EQ(till.filters, (QStringList{"1", "1"}));
  EXPECT_EQ(clicks(), start + 1);
  later();
  model.pickRailAll();
  EXPECT_EQ(till.filter, "0");
  EXPECT_EQ(clicks(), start + 2);

  later();
  model.pickChip(3);
  EXPECT_EQ(till.filter, "3");
  EXPECT_EQ(model.selectedChip(), 3);
  EXPECT_EQ(clicks(), start + 3);
  model.pickChip(9);  // outside the list: nothing
  model.pickChip(-1);
  EXPECT_EQ(till.filter, "3");

  // The tab: the filter, then back to the menu; the selected one again without a tick.
  later();
  model.pickCard(2);
  EXPECT_EQ(till.filter, "2");
  EXPECT_EQ(till.returns, 1);
  EXPECT_EQ(clicks(), start + 4);
  later();
  model.pickCard(2);
  EXPECT_EQ(till.returns, 2);
  EXPECT_EQ(clicks(), start + 4);
  model.openTab();
  EXPECT_EQ(till.tabs, 1);
}

TEST_F(CategoryNavModelTest, WithoutAnAllEntryTheAllItemClearsTheFilterSilently)
{
  till.filter = QStringLiteral("1");
  till.publish({categoryNavModelEntry("1", "Coffee"), categoryNavModelEntry("2", "Sweets")});
  EXPECT_FALSE(model.railHasAll());
  EXPECT_FALSE(model.railAllSelected());
  const int start = clicks();
  model.pickRailAll();
  EXPECT_EQ(till.filter, "0");
  EXPECT_EQ(clicks(), start);
  EXPECT_TRUE(model.railAllSelected());
}

TEST_F(CategoryNavModelTest, TheTabAsksOnceAndShowsItsLooks)
{
  model.loadOnce();
  model.loadOnce();
  EXPECT_EQ(till.loads, 1);
  model.loadIfMissing();  // the rail and strip on mount, while none are held
  EXPECT_EQ(till.loads, 2);

  till.state = vel::MenuCategoriesState::loading;
  emit till.catalogChanged();
  EXPECT_EQ(model.tabLook(), 0);
  till.state = vel::MenuCategoriesState::offline;
  emit till.catalogChanged();
  EXPECT_EQ(model.tabLook(), 1);
  till.state = vel::MenuCategoriesState::error;
  till.message = QStringLiteral("Something went wrong, please try again");
  emit till.catalogChanged();
  EXPECT_EQ(model.tabLook(), 2);
  EXPECT_FALSE(model.errorText().isEmpty());
  // An older list stays on screen while a reload runs or fails.
  till.publish(categoryNavModelMenu());
  till.state = vel::MenuCategoriesState::error;
  emit till.catalogChanged();
  EXPECT_EQ(model.tabLook(), 3);
  till.state = vel::MenuCategoriesState::loading;
  emit till.catalogChanged();
  EXPECT_EQ(model.tabLook(), 3);
  model.loadIfMissing();
  EXPECT_EQ(till.loads, 2);
  model.reload();
  EXPECT_EQ(till.loads, 3);
}

TEST_F(CategoryNavModelTest, CardsCountWhileCountsAreOn)
{
  till.publish(categoryNavModelMenu());
  EXPECT_EQ(role(model.cards(), 1, "countText").toString(), "");
  till.feedback.setShowCounts(true);
  vel::CategoryNavModel counting;
  counting.setTillObject(&till);
  EXPECT_EQ(role(counting.cards(), 0, "countText").toString(), "");
  EXPECT_EQ(role(counting.cards(), 1, "countText").toString(), "4");
  EXPECT_TRUE(role(counting.cards(), 1, "countBox").toBool());
  EXPECT_EQ(role(counting.cards(), 2, "countText").toString(), "\u2022");
  till.large = vel::CategoryCounts{40, {{"3", 7}}};
  emit till.catalogChanged();
  EXPECT_EQ(role(counting.cards(), 0, "countText").toString(), "40");
  EXPECT_EQ(role(counting.cards(), 1, "countText").toString(), "0");
  EXPECT_EQ(role(counting.cards(), 3, "countText").toString(), "7");
  // Switched off on the till's feedback: the shown cards follow at once.
  till.feedback.setShowCounts(false);
  EXPECT_EQ(role(counting.cards(), 1, "countText").toString(), "");
}

// A till without feedback (no root): picks set the filter, nothing ticks
// and no card counts.
TEST_F(CategoryNavModelTest, ATillWithoutFeedbackNeitherTicksNorCounts)
{
  class BareTill final : public vel::SalePanePorts {
   public:
    std::optional<std::vector<vel::Categories>> categories() const override { return categoryNavModelMenu(); }
    std::optional<QString> categoryFilter() const override { return filter; }
    void setCategoryFilter(const QString& id) override { filter = id; }
    std::optional<QString> filter = QStringLiteral("0");
  } bare;
  till.feedback.setShowCounts(true);
  vel::CategoryNavModel plain;
  plain.setTillObject(&bare);
  plain.pickRail(0);
  EXPECT_EQ(bare.filter, "1");
  EXPECT_EQ(role(plain.cards(), 1, "countText").toString(), "");
  EXPECT_EQ(till.click.played, 0);
}

TEST_F(CategoryNavModelTest, TheDockTicksPerRowCrossedAndForgetsTheFingerOnceTheLensIsShut)
{
  vel::CategoryDockState dock;
  dock.setFeedback(&till.feedback);
  dock.setStride(52);
  const int start = clicks();
  dock.down(10, 0);
  EXPECT_TRUE(dock.hasFinger());
  EXPECT_EQ(clicks(), start);  // the first row touched is silent
  later();
  dock.move(60, 0);
  EXPECT_EQ(clicks(), start + 1);
  later();
  dock.scrolled(52);  // the list moved under the still finger: row 2
  EXPECT_EQ(dock.trackedRow(), 2);
  EXPECT_EQ(clicks(), start + 2);
  dock.setLens(1);
  EXPECT_NEAR(dock.scaleOf(1, 48, 1.12, 52, dock.hasFinger(), dock.finger(), dock.lens()), 1.0, 0.12);
  dock.up();
  EXPECT_TRUE(dock.hasFinger());  // kept while the lens runs down
  dock.setLens(0);
  dock.lensClosed();
  EXPECT_FALSE(dock.hasFinger());
  EXPECT_DOUBLE_EQ(dock.scaleOf(1, 48, 1.12, 0, dock.hasFinger(), dock.finger(), dock.lens()), 1.0);
}

}  // namespace
