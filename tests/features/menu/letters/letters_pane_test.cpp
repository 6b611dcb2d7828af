// The product area follows the letter index: in letters mode the grid lists
// the products in letter order with the rail, a picked letter that holds
// products lists only that letter without the rail, an empty one the whole
// order again; a large list shows as it is (with the busy bar) until the
// worker has published its index; the side layout hides the rail.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <QtTest/QAbstractItemModelTester>

#include "core/helpers/cache_helper.h"
#include "memory_prefs.h"
#include "core/i18n/app_i18n.h"
#include "core/session/pos_display_defaults.h"
#include "core/catalog/product_model.h"
#include "features/menu/presentation/menu_pane_model.h"
#include "letters_test_till.h"
#include "test_support.h"

namespace {

class LettersPaneTill final : public vtest::LettersTestTill {
 public:
  explicit LettersPaneTill(vel::CacheHelper& store) : LettersTestTill(store, "p") {}
  vel::MenuCatalogState catalogState() const override { return vel::MenuCatalogState::success; }
  bool hasProductPage() const override { return true; }
  bool pageHasProducts() const override { return !list.isEmpty(); }
};

class LettersPaneTest : public ::testing::Test {
 protected:
  vtest::MemoryPrefs preferences;
  void SetUp() override
  {
    preferences.initInMemory();
    vel::I18n::instance().setCurrentLanguage("en");
  }
  QStringList shownIds()
  {
    QStringList out;
    for (int i = 0; i < pane.products()->rowCount(); ++i)
      out << pane.products()->data(pane.products()->index(i), vel::ProductGridModel::productIdRole).toString();
    return out;
  }
  LettersPaneTill till{preferences};
  vel::MenuPaneModel pane;
};

TEST_F(LettersPaneTest, GridFollowsTheLetterOrderAndThePickedLetter)
{
  QAbstractItemModelTester tester(pane.products(), QAbstractItemModelTester::FailureReportingMode::Fatal);
  till.show({"Tea", "apple", "Banana", "Avocado", "7up"});
  pane.setTillObject(&till);
  EXPECT_EQ(shownIds(), (QStringList{"p1", "p2", "p3", "p4", "p5"}));  // categories: as listed
  EXPECT_FALSE(pane.letterRailShown());
  ASSERT_TRUE(pane.handleKey(Qt::Key_F7, Qt::NoModifier, {}, false, false));
  EXPECT_EQ(shownIds(), (QStringList{"p2", "p4", "p3", "p1", "p5"}));
  EXPECT_TRUE(pane.letterRailShown());
  ASSERT_TRUE(pane.letterRail()->index());
  // A tap acts on the product shown in that row.
  EXPECT_EQ(pane.products()->productAt(1)->id, "p4");
  till.prefs.pickLetter(28);  // A
  EXPECT_EQ(shownIds(), (QStringList{"p2", "p4"}));
  EXPECT_FALSE(pane.letterRailShown());
  till.prefs.pickLetter(30);  // C holds nothing: the whole order with the rail
  EXPECT_EQ(shownIds().size(), 5);
  EXPECT_TRUE(pane.letterRailShown());
  // The side layout keeps the order and drops the rail.
  pane.layoutFor(1200, 1);
  till.prefs.pickPlacement(vel::CategoryPlacement::sideList);
  EXPECT_FALSE(till.prefs.azRailOn());
  EXPECT_FALSE(pane.letterRailShown());
  EXPECT_TRUE(pane.letterSorted());
  // Back to categories: the list as it is.
  ASSERT_TRUE(pane.handleKey(Qt::Key_F7, Qt::NoModifier, {}, false, false));
  EXPECT_EQ(shownIds(), (QStringList{"p1", "p2", "p3", "p4", "p5"}));
  EXPECT_FALSE(pane.letterSorted());
}

TEST_F(LettersPaneTest, ALargeListShowsAsItIsUntilItsIndexIsPublished)
{
  QStringList names;
  for (int i = 0; i < 1800; ++i) names << QString("%1 item").arg(i % 2 ? "Zest" : "Apple");
  till.show(names);
  till.prefs.setMode(vel::CategoryBarMode::letters);
  pane.setTillObject(&till);
  EXPECT_TRUE(pane.letterIndexing());
  EXPECT_EQ(pane.products()->productAt(0)->id, "p1");
  EXPECT_EQ(pane.products()->productAt(1)->id, "p2");  // a Zest, as listed
  ASSERT_TRUE(vtest::waitUntil([&] { return !pane.letterIndexing(); }));
  EXPECT_TRUE(pane.letterRailShown());
  EXPECT_EQ(pane.products()->productAt(1)->id, "p3");  // the second Apple
  EXPECT_EQ(pane.products()->productAt(900)->id, "p2");
}

}  // namespace
