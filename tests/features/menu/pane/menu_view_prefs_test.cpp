// The menu's view, card size, bar mode and placement preferences: stored,
// read back, migrated from the old sort key, and following the store's
// display defaults while nothing is stored.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <QtTest/QSignalSpy>

#include <cmath>
#include <limits>

#include "core/helpers/cache_helper.h"
#include "memory_prefs.h"
#include "core/session/pos_display_defaults.h"
#include "features/menu/domain/menu_view_prefs.h"
#include "test_support.h"

namespace {

using vel::CardSize;
using vel::CategoryBarMode;
using vel::CategoryPlacement;
using vel::MenuViewPrefs;
using vel::ProductViewMode;

// Checks how the menu's view preferences are chosen, stored and announced. The fixture keeps one
// in-memory store, one set of catalog facts and one display defaults object, and make() builds a
// holder over all three. A second holder in the same test therefore reads what an earlier one left
// behind, and a live holder sees later changes to the facts or defaults. The sizing and placement
// rules at the end are static, so they run without the fixture.
struct PrefsFacts final : vel::MenuCatalogFacts {
  bool active = false;
  // Holds a known "not large" by default; std::nullopt is a different answer, a tier that cannot
  // be read.
  std::optional<bool> tier = false;
  bool largeActive() const override { return active; }
  std::optional<bool> largeTier() const override { return tier; }
};

// The display defaults are constructed from the preferences, so preferences has to stay declared
// above them. Both exist before SetUp runs.
class MenuViewPrefsTest : public ::testing::Test {
 protected:
  vtest::MemoryPrefs preferences;
  void SetUp() override
  {
    preferences.initInMemory();
  }
  // Blocks until the write is finished, so a holder made on the next line already finds the value.
  void put(const QString& key, const QString& value) { preferences.putString(key, value).waitForFinished(); }
  std::optional<QString> stored(const QString& key) { return preferences.getDataString(key); }
  // Applied to the shared defaults object: called before make() it sets what the holder starts
  // from, called after it the live holder has to follow.
  void storeDefaults(const nlohmann::ordered_json& d)
  {
    displayDefaults.applyFrom({{"pos_display_defaults", d}});
  }
  std::unique_ptr<MenuViewPrefs> make() { return std::make_unique<MenuViewPrefs>(preferences, facts, displayDefaults); }

  // Shared with every holder make() returns, so a test can change a fact under a holder that
  // already exists.
  std::shared_ptr<PrefsFacts> facts = std::make_shared<PrefsFacts>();
  // The store's display defaults, as the root makes them.
  vel::PosDisplayDefaults displayDefaults{preferences};
};

// The first holder lives in its own scope and is gone before anything is read back, so the second
// can know the choices only from the store.
TEST_F(MenuViewPrefsTest, ChoicesAreStoredAndReadBackByANewHolder)
{
  {
    auto prefs = make();
    prefs->pickViewMode(ProductViewMode::compact);
    prefs->cycleCardSize();  // m -> l
    prefs->setMode(CategoryBarMode::letters);
    prefs->pickPlacement(CategoryPlacement::sideCards);
  }
  // The picks give the test nothing to wait on, so pending work is run before the store is read
  // directly.
  vtest::drainEvents();
  EXPECT_EQ(stored(MenuViewPrefs::kViewModeKey), QStringLiteral("compact"));
  EXPECT_EQ(stored(MenuViewPrefs::kCardSizeKey), QStringLiteral("l"));
  EXPECT_EQ(stored(MenuViewPrefs::kBarModeKey), QStringLiteral("letters"));
  EXPECT_EQ(stored(MenuViewPrefs::kPlacementKey), QStringLiteral("sideCards"));
  auto again = make();
  EXPECT_EQ(again->effectiveViewMode(), ProductViewMode::compact);
  EXPECT_EQ(again->effectiveCardSize(), CardSize::l);
  EXPECT_EQ(again->mode(), CategoryBarMode::letters);
  EXPECT_EQ(again->preferredPlacement(), CategoryPlacement::sideCards);
}

// Matching is by case and whole name. "side" is a word the store's defaults may use for placement,
// yet as a saved value it counts as nothing saved, and the code default applies.
TEST_F(MenuViewPrefsTest, OnlyExactValueNamesCountAsSaved)
{
  put(MenuViewPrefs::kViewModeKey, "Cards");
  put(MenuViewPrefs::kCardSizeKey, "S");
  put(MenuViewPrefs::kPlacementKey, "side");
  auto prefs = make();
  EXPECT_FALSE(prefs->savedViewMode());
  EXPECT_FALSE(prefs->savedCardSize());
  EXPECT_FALSE(prefs->savedPlacement());
  EXPECT_EQ(prefs->effectiveViewMode(), ProductViewMode::cards);
  EXPECT_EQ(prefs->effectiveCardSize(), CardSize::m);
  EXPECT_EQ(prefs->preferredPlacement(), CategoryPlacement::top);
}

// "alpha" under the old key becomes "letters" under the new one, and the old key goes away.
TEST_F(MenuViewPrefsTest, TheOldSortKeyIsMigratedOnceAndRemoved)
{
  put(MenuViewPrefs::kLegacySortKey, "alpha");
  EXPECT_EQ(make()->mode(), CategoryBarMode::letters);
  vtest::drainEvents();
  EXPECT_EQ(stored(MenuViewPrefs::kBarModeKey), QStringLiteral("letters"));
  EXPECT_FALSE(stored(MenuViewPrefs::kLegacySortKey));

  preferences.initInMemory();
  put(MenuViewPrefs::kLegacySortKey, "alpha");
  // With both keys present the new one wins: the mode stays categories, and the old key is still
  // removed, so it cannot override the choice at a later start.
  put(MenuViewPrefs::kBarModeKey, "categories");
  EXPECT_EQ(make()->mode(), CategoryBarMode::categories);
  vtest::drainEvents();
  EXPECT_FALSE(stored(MenuViewPrefs::kLegacySortKey));
  EXPECT_EQ(stored(MenuViewPrefs::kBarModeKey), QStringLiteral("categories"));
}

TEST_F(MenuViewPrefsTest, TheStoreMovesTheModeOnlyUntilTheCashierChose)
{
  storeDefaults({{"nav_mode", "categories"}});
  auto prefs = make();
  EXPECT_EQ(prefs->mode(), CategoryBarMode::categories);
  // Picking a letter is not choosing a mode: the store can still move the mode afterwards, and
  // that move drops the picked letter.
  prefs->pickLetter(30);
  storeDefaults({{"nav_mode", "letters"}});
  EXPECT_EQ(prefs->mode(), CategoryBarMode::letters);
  EXPECT_FALSE(prefs->letter());

  // The store has moved the bar to letters by now, so this differs from what is shown and counts
  // as the cashier's own choice. The two store updates below end in a real change to letters,
  // which must be ignored.
  prefs->setMode(CategoryBarMode::categories);
  storeDefaults({{"nav_mode", "categories"}});
  storeDefaults({{"nav_mode", "letters"}});
  EXPECT_EQ(prefs->mode(), CategoryBarMode::categories);
}

// Categories is already shown at the start, so the first call only scrolls to the top. The two
// letters calls each ask for the category to be cleared and scroll too, giving two clears and
// three scrolls, though the second changes no mode.
TEST_F(MenuViewPrefsTest, ChoosingTheShownModeStoresNothingButLettersStillClearTheCategory)
{
  auto prefs = make();
  QSignalSpy cleared(prefs.get(), &MenuViewPrefs::clearCategoryRequested);
  QSignalSpy top(prefs.get(), &MenuViewPrefs::scrollTopRequested);
  prefs->setMode(CategoryBarMode::categories);
  vtest::drainEvents();
  EXPECT_FALSE(stored(MenuViewPrefs::kBarModeKey));
  EXPECT_EQ(cleared.count(), 0);
  prefs->setMode(CategoryBarMode::letters);
  prefs->setMode(CategoryBarMode::letters);
  EXPECT_EQ(cleared.count(), 2);
  EXPECT_EQ(top.count(), 3);
}

TEST_F(MenuViewPrefsTest, PickingTheSavedViewNotifiesNobodyCyclingTheSizeAlwaysDoes)
{
  auto prefs = make();
  // Picked before the spies exist, so this first real change is not counted.
  prefs->pickViewMode(ProductViewMode::list);
  QSignalSpy view(prefs.get(), &MenuViewPrefs::viewModeChanged);
  QSignalSpy size(prefs.get(), &MenuViewPrefs::cardSizeChanged);
  prefs->pickViewMode(ProductViewMode::list);
  EXPECT_EQ(view.count(), 0);
  prefs->cycleViewMode();
  EXPECT_EQ(prefs->effectiveViewMode(), ProductViewMode::compact);
  // One full round from the default m, with one signal per step.
  for (CardSize expected : {CardSize::l, CardSize::s, CardSize::m}) {
    prefs->cycleCardSize();
    EXPECT_EQ(prefs->effectiveCardSize(), expected);
  }
  EXPECT_EQ(size.count(), 3);
}

TEST_F(MenuViewPrefsTest, CodeDefaultsFollowTheCatalogSize)
{
  // A large tier recorded while the large catalog is still loading: cards
  // with small tiles, letters and the side list.
  facts->tier = true;
  auto prefs = make();
  EXPECT_EQ(prefs->effectiveViewMode(), ProductViewMode::cards);
  EXPECT_EQ(prefs->effectiveCardSize(), CardSize::s);
  EXPECT_EQ(prefs->mode(), CategoryBarMode::letters);
  EXPECT_EQ(prefs->preferredPlacement(), CategoryPlacement::sideList);
  // Nothing announces this change, so the holder has to ask the facts when the view mode is read,
  // not keep an answer from construction.
  facts->active = true;
  EXPECT_EQ(prefs->effectiveViewMode(), ProductViewMode::list);
  // A tier that cannot be read: medium tiles, categories, top.
  facts->active = false;
  facts->tier = std::nullopt;
  auto unknown = make();
  EXPECT_EQ(unknown->effectiveCardSize(), CardSize::m);
  EXPECT_EQ(unknown->mode(), CategoryBarMode::categories);
  EXPECT_EQ(unknown->preferredPlacement(), CategoryPlacement::top);
}

// The first defaults name m, the size already shown, and still notify; the second move it to l,
// hence two signals. Cycling then starts from the store's l, gives s, and that saved choice
// outranks the store.
TEST_F(MenuViewPrefsTest, StoreDefaultsApplyWhileNothingIsSavedAndNotify)
{
  auto prefs = make();
  QSignalSpy size(prefs.get(), &MenuViewPrefs::cardSizeChanged);
  storeDefaults({{"card_size", "m"}, {"view_mode", "list"}, {"placement", "side"}});
  storeDefaults({{"card_size", "l"}, {"view_mode", "list"}, {"placement", "side"}});
  EXPECT_EQ(prefs->effectiveCardSize(), CardSize::l);
  EXPECT_EQ(prefs->effectiveViewMode(), ProductViewMode::list);
  EXPECT_EQ(prefs->preferredPlacement(), CategoryPlacement::sideList);
  EXPECT_EQ(size.count(), 2);
  prefs->cycleCardSize();
  EXPECT_EQ(prefs->effectiveCardSize(), CardSize::s);
}

// Without room for the side, a toggle saves nothing. With room, top goes to the side list, and
// either side form goes back to top.
TEST_F(MenuViewPrefsTest, PlacementTogglesOnlyWhenTheSideFits)
{
  auto prefs = make();
  prefs->togglePlacement(false);
  EXPECT_FALSE(prefs->savedPlacement());
  prefs->togglePlacement(true);
  EXPECT_EQ(prefs->preferredPlacement(), CategoryPlacement::sideList);
  prefs->pickPlacement(CategoryPlacement::sideCards);
  prefs->togglePlacement(true);
  EXPECT_EQ(prefs->preferredPlacement(), CategoryPlacement::top);
  prefs->pickPlacement(CategoryPlacement::sideCards);
  // The narrow pane only overrides what is shown; one pixel more brings back the side cards, so
  // the preference itself was kept.
  EXPECT_EQ(prefs->effectivePlacement(516, 1.0), CategoryPlacement::top);
  EXPECT_EQ(prefs->effectivePlacement(517, 1.0), CategoryPlacement::sideCards);
}

TEST(MenuViewRules, SideFitsAtTheWidthsTheRailNeeds)
{
  struct Case { double width, scale; bool fits; };
  // Each pair straddles a limit: 517 is the least width for scales below 1.3, tested up to 1.29,
  // and 549 at 1.3.
  for (const Case c : {Case{517, 1.0, true}, Case{516, 1.0, false}, Case{517, 1.29, true}, Case{516, 1.29, false},
                       Case{549, 1.3, true}, Case{548, 1.3, false}})
    EXPECT_EQ(MenuViewPrefs::sideFits(c.width, c.scale), c.fits) << c.width << " at " << c.scale;
}

TEST(MenuViewRules, ColumnsAndTileTextScale)
{
  const double inf = std::numeric_limits<double>::infinity();
  // A width that is zero, negative, infinite or not a number gives two columns, so layout before
  // the pane has a real size still works.
  for (double w : {0.0, -5.0, inf, std::nan("")}) EXPECT_EQ(MenuViewPrefs::columnsFor(CardSize::m, w, 10), 2) << w;
  // Too narrow for one large tile still gives one column, and a huge width stops at twelve.
  EXPECT_EQ(MenuViewPrefs::columnsFor(CardSize::l, 100, 10), 1);
  EXPECT_EQ(MenuViewPrefs::columnsFor(CardSize::s, 1e6, 10), 12);
  EXPECT_EQ(MenuViewPrefs::columnsFor(CardSize::m, 500, 10), 3);  // three tiles of 160 and two gaps
  // One pixel short of 3 * 160 + 2 * 10 = 500, so the third tile is dropped.
  EXPECT_EQ(MenuViewPrefs::columnsFor(CardSize::m, 499, 10), 2);
  // The system's text scale is bounded on tiles: 1.5 comes back as 1.3 and 0.8 as 0.85, while 1.0
  // passes unchanged.
  EXPECT_DOUBLE_EQ(MenuViewPrefs::tileTextScale(1.5, CardSize::l), 1.3);
  EXPECT_DOUBLE_EQ(MenuViewPrefs::tileTextScale(0.8, CardSize::s), 0.85);
  EXPECT_DOUBLE_EQ(MenuViewPrefs::tileTextScale(1.0, CardSize::m), 1.0);
}

}  // namespace
