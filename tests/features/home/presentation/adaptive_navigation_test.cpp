// The navigation's selection over a host that records what it reaches: the
// re-tap of orders, the sale pane, ids that are not visible, a stored
// position out of range, the signature views redraw on, and the selection
// following a changed visible list.
#include <gtest/gtest.h>

#include <QtTest/QSignalSpy>

#include "features/home/presentation/adaptive_navigation.h"
#include "recording_navigation_host.h"

namespace vel {
namespace {

// The host's visible list takes the availability right, so "products" shows.
std::shared_ptr<RecordingNavigationHost> availabilityHost()
{
  auto host = std::make_shared<RecordingNavigationHost>();
  host->facts.permissionNames = {QStringLiteral("manage_availability")};
  return host;
}

struct NavFixture {
  std::shared_ptr<RecordingNavigationHost> host = availabilityHost();
  AdaptiveNavigation nav{host};
};

// Visible for this cashier: menu, orders, tables, products, shift, devices,
// settings, notifications (no salon, no performance right).
TEST(AdaptiveNavigationSelect, FollowsTheStepsForEachStartingPoint)
{
  struct Case {
    const char* what;
    int stored;
    const char* pane;
    int index;
    // What it reached.
    int wantStored;
    const char* wantPane;
    int unseenClears;
    int tableClears;
    int pageResets;
    int selects;
  };
  const Case cases[] = {
      {"re-tap of the shown orders: only the unseen mark goes", 1, "orders", 1, 1, "orders", 1, 0, 0, 0},
      {"orders from the menu", 0, "menu", 1, 1, "orders", 1, 0, 1, 1},
      {"the sale tab while the sale pane shows still drops a table order", 0, "menu", 0, 0, "menu", 0, 1, 1, 1},
      {"the sale tab from orders", 1, "orders", 0, 0, "menu", 0, 1, 1, 1},
      {"re-tap of products: nothing is reset", 3, "products", 3, 3, "products", 0, 0, 0, 0},
      {"the stored position points elsewhere: a real selection", 4, "menu", 3, 3, "products", 0, 0, 1, 1},
      {"below the list", 2, "tables", -1, 2, "tables", 0, 0, 0, 0},
      {"past the list", 2, "tables", 8, 2, "tables", 0, 0, 0, 0},
  };
  for (const auto& c : cases) {
    NavFixture f;
    f.host->stored = c.stored;
    f.host->pane = QString::fromLatin1(c.pane);
    f.nav.selectIndex(c.index);
    SCOPED_TRACE(c.what);
    EXPECT_EQ(f.host->stored, c.wantStored);
    EXPECT_EQ(f.host->pane, QString::fromLatin1(c.wantPane));
    EXPECT_EQ(f.host->unseenClears, c.unseenClears);
    EXPECT_EQ(f.host->tableClears, c.tableClears);
    EXPECT_EQ(f.host->pageResets, c.pageResets);
    EXPECT_EQ(f.host->selected.size(), c.selects);
  }
}

TEST(AdaptiveNavigationSelect, SelectsByIdOnlyWhatIsVisibleAndCarriesTheCartFlag)
{
  NavFixture f;
  f.nav.selectId(QStringLiteral("products"));
  ASSERT_EQ(f.host->selected.size(), 1);
  EXPECT_EQ(f.host->selected.last(), qMakePair(QStringLiteral("products"), true));
  EXPECT_EQ(f.nav.selectedId(), "products");

  // The tables module off: "tables" is not visible, the selection stays.
  f.host->facts.tablesModule = false;
  f.nav.selectId(QStringLiteral("tables"));
  EXPECT_EQ(f.host->selected.size(), 1);
  EXPECT_EQ(f.host->stored, 3) << "the stored position is left alone";
  f.nav.selectId(QStringLiteral("no-such-entry"));
  EXPECT_EQ(f.host->selected.size(), 1);

  f.nav.openNotificationsTab();
  EXPECT_EQ(f.nav.selectedId(), "notifications");
  f.nav.openOrdersTab();
  EXPECT_EQ(f.nav.selectedId(), "orders");
  EXPECT_EQ(f.host->selected.last(), qMakePair(QStringLiteral("orders"), true));
}

TEST(AdaptiveNavigationSelect, AStoredPositionOutOfRangeSelectsNothingUntilTheNextSelection)
{
  NavFixture f;
  f.host->stored = 7;  // "settings" of the full list
  f.host->facts.devicesCapability = false;
  f.host->facts.tablesModule = false;
  // Six entries visible now: the position names none of them.
  EXPECT_EQ(f.nav.selectedIndex(), -1);
  EXPECT_EQ(f.nav.selectedId(), "");
  f.nav.selectIndex(1);
  EXPECT_EQ(f.nav.selectedIndex(), 1);
  EXPECT_EQ(f.nav.selectedId(), "orders");
}

TEST(AdaptiveNavigationSignature, RedrawsOnlyWhenTheSelectionOrTheListChanged)
{
  NavFixture f;
  QSignalSpy redraws(&f.nav, &AdaptiveNavigation::signatureChanged);
  f.nav.recheck();
  ASSERT_EQ(redraws.size(), 1);
  EXPECT_EQ(f.nav.signature(), "0|menu,orders,tables,products,shift,devices,settings,notifications");
  f.nav.recheck();
  f.host->hideOrder = true;  // another part of the main state
  f.nav.recheck();
  EXPECT_EQ(redraws.size(), 1);
  f.nav.selectIndex(2);
  EXPECT_EQ(redraws.size(), 2);
  f.host->facts.devicesCapability = false;
  f.nav.recheck();
  EXPECT_EQ(redraws.size(), 3);
  EXPECT_EQ(f.nav.signature(), "2|menu,orders,tables,products,shift,settings,notifications");
  EXPECT_TRUE(f.nav.hasStoreGroup());
  f.host->facts.permissionNames.clear();
  f.host->facts.isOwner = false;
  EXPECT_TRUE(f.nav.hasStoreGroup()) << "the shift entry needs no permission";
}

TEST(AdaptiveNavigationListChange, TheSelectedEntryKeepsItsPlaceOrTheSalePaneIsSelected)
{
  {
    // Losing the devices capability with devices selected: the menu.
    NavFixture f;
    f.nav.selectId(QStringLiteral("devices"));
    const QStringList before = f.nav.visibleIds();
    f.host->facts.devicesCapability = false;
    EXPECT_TRUE(f.nav.followListChange(before, AdaptiveNavigation::ListChange::capabilities));
    EXPECT_EQ(f.nav.selectedId(), "menu");
    EXPECT_EQ(f.host->pane, "menu");
  }
  {
    // Losing an entry listed before the selected one: the selection stays,
    // its position moves, and the shell redraws with the pane it shows.
    NavFixture f;
    f.nav.selectId(QStringLiteral("products"));
    ASSERT_EQ(f.host->stored, 3);
    const QStringList before = f.nav.visibleIds();
    f.host->facts.tablesModule = false;
    const auto selects = f.host->selected.size();
    EXPECT_FALSE(f.nav.followListChange(before, AdaptiveNavigation::ListChange::rights));
    EXPECT_EQ(f.host->stored, 2);
    EXPECT_EQ(f.nav.selectedId(), "products");
    ASSERT_EQ(f.host->selected.size(), selects + 1);
    EXPECT_EQ(f.host->selected.last(), qMakePair(QStringLiteral("products"), true));
  }
  {
    // A position that named nothing: capabilities go to the menu, a
    // rights refresh leaves it and only redraws.
    NavFixture f;
    f.host->stored = 42;
    f.host->pane = QStringLiteral("orders");
    EXPECT_FALSE(f.nav.followListChange(f.nav.visibleIds(), AdaptiveNavigation::ListChange::rights));
    EXPECT_EQ(f.host->stored, 42);
    EXPECT_EQ(f.host->pane, "orders");
    EXPECT_FALSE(f.nav.followListChange(f.nav.visibleIds(), AdaptiveNavigation::ListChange::capabilities));
    EXPECT_EQ(f.host->stored, 0);
    EXPECT_EQ(f.host->pane, "menu");
  }
}

}  // namespace
}  // namespace vel
