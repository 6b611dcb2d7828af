// The letter cards and the mode switch on a till of their own: "All" and
// the letters that hold products, the picked one selected, counts only when
// shown, the busy look while a large list is sorted, the columns for a
// width, and the picks that set or clear the letter.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <QtTest/QAbstractItemModelTester>
#include <QtTest/QSignalSpy>

#include "core/helpers/cache_helper.h"
#include "memory_prefs.h"
#include "core/i18n/app_i18n.h"
#include "core/session/pos_display_defaults.h"
#include "core/widgets/keyboard/keyboard_presence.h"
#include "core/catalog/product_model.h"
#include "features/menu/domain/alpha_index.h"
#include "features/menu/presentation/letter_grid_model.h"
#include "letters_test_till.h"
#include "test_support.h"

namespace {

using GridTill = vtest::LettersTestTill;

class LetterGridTest : public ::testing::Test {
 protected:
  vtest::MemoryPrefs preferences;
  void SetUp() override
  {
    preferences.initInMemory();
    vel::I18n::instance().setCurrentLanguage("en");
    till.feedback.setShowCounts(true);
  }
  QStringList labels() const
  {
    QStringList out;
    for (const vel::LetterCardRow& r : grid.cardRows()) out << r.label + (r.selected ? "*" : "");
    return out;
  }
  GridTill till{preferences};
  vel::LetterGridModel grid;
};

TEST_F(LetterGridTest, AllThenLettersWithProductsAndThePickedOneSelected)
{
  QAbstractItemModelTester tester(grid.cards(), QAbstractItemModelTester::FailureReportingMode::Fatal);
  till.show({"Tea", "Apple", "Avocado", "شاي", "7up"});
  grid.setTillObject(&till);
  EXPECT_EQ(grid.state(), 2);
  EXPECT_EQ(labels(), (QStringList{"All*", "A", "T", "ش", "#"}));
  EXPECT_EQ(grid.cardRows()[0].count, 5);
  EXPECT_EQ(grid.cardRows()[1].count, 2);
  EXPECT_EQ(grid.cardRows()[1].a11y, u"A، 2");
  EXPECT_FALSE(grid.cardRows()[0].letter);
  QSignalSpy done(&grid, &vel::LetterGridModel::pickedDone);
  grid.pick(47);  // T
  EXPECT_EQ(till.prefs.letterSlot(), 47);
  EXPECT_EQ(done.count(), 1);
  EXPECT_EQ(labels(), (QStringList{"All", "A", "T*", "ش", "#"}));
  grid.pick(-1);  // All clears it
  EXPECT_EQ(till.prefs.letterSlot(), -1);
  EXPECT_EQ(labels()[0], "All*");
  // A picked letter whose slot is empty is never selected, nor shown.
  till.prefs.pickLetter(30);
  EXPECT_EQ(labels(), (QStringList{"All*", "A", "T", "ش", "#"}));
  // Counts switched off: no numbers, the accessible names carry the letter alone.
  till.feedback.setShowCounts(false);
  EXPECT_EQ(grid.cardRows()[1].count, -1);
  EXPECT_EQ(grid.cardRows()[1].a11y, "A");
}

TEST_F(LetterGridTest, EmptyOneProductAndABusyLargeList)
{
  grid.setTillObject(&till);
  EXPECT_EQ(grid.state(), 1);  // "No products yet"
  till.show({"Fig"});
  EXPECT_EQ(labels(), (QStringList{"All*", "F"}));
  QStringList many;
  for (int i = 0; i < 1600; ++i) many << QString("Item %1").arg(i);
  till.show(many);
  EXPECT_EQ(grid.state(), 0);  // sorted in a worker: the spinner
  ASSERT_TRUE(vtest::waitUntil([&] { return grid.state() == 2; }));
  EXPECT_EQ(labels(), (QStringList{"All*", "I"}));
}

TEST_F(LetterGridTest, ColumnsForTheWidth)
{
  struct Case {
    double width;
    int columns;
  };
  for (const Case c : {Case{500, 4}, Case{2000, 10}, Case{0, 1}, Case{138, 1}, Case{244, 2}, Case{1100, 10}})
    EXPECT_EQ(vel::LetterGridModel::columnsFor(c.width), c.columns) << c.width;
}

TEST_F(LetterGridTest, TheSwitchAlwaysSetsItsModeAndClearsTheLetter)
{
  grid.setTillObject(&till);
  QSignalSpy tops(&till.prefs, &vel::MenuViewPrefs::scrollTopRequested);
  grid.setLettersMode(true);
  EXPECT_TRUE(grid.lettersMode());
  till.prefs.pickLetter(28);
  grid.setLettersMode(true);  // already letters: still clears the letter
  EXPECT_EQ(till.prefs.letterSlot(), -1);
  EXPECT_EQ(tops.count(), 3);
  grid.setLettersMode(false);
  EXPECT_FALSE(grid.lettersMode());
  EXPECT_EQ(preferences.getDataString(vel::MenuViewPrefs::kBarModeKey), "categories");
}

}  // namespace
