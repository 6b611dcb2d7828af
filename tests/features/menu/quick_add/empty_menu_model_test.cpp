// The empty menu's actions without a root: the setup checklist turned on
// once, the right to create products deciding what is offered, the
// dashboard opened or its address shown for another device, one refresh at
// a time, and Arabic texts in every language but English.
#include <gtest/gtest.h>

#include "core/i18n/app_i18n.h"
#include "features/menu/presentation/empty_menu_model.h"
#include "memory_prefs.h"
#include "quick_add_test_till.h"
#include "test_support.h"

namespace {

class EmptyMenuModelTest : public ::testing::Test {
 protected:
  void SetUp() override { vel::I18n::instance().setCurrentLanguage("en"); }
  void TearDown() override { vel::I18n::instance().setCurrentLanguage("en"); }
  vtest::MemoryPrefs prefs;
  vtest::QuickAddTestTill till{prefs};
  vtest::QuickAddTestPane pane{till};
};

TEST_F(EmptyMenuModelTest, TurnsTheChecklistOnOnceAndOffersWhatTheCashierMayDo)
{
  vel::EmptyMenuModel empty;
  EXPECT_FALSE(empty.canQuickAdd());  // no till, nothing offered
  empty.setTillObject(&pane);
  empty.setTillObject(nullptr);
  empty.setTillObject(&pane);
  EXPECT_EQ(till.checklistActivations, 1);
  EXPECT_TRUE(empty.canQuickAdd());
  till.allowed = false;
  EXPECT_FALSE(empty.canQuickAdd());
}

TEST_F(EmptyMenuModelTest, TheDashboardAddressShowsOnlyWhenTheTillCannotOpenIt)
{
  vel::EmptyMenuModel empty;
  empty.setTillObject(&pane);
  EXPECT_EQ(empty.dashboardUrl(), "https://dash.example.test/dashboard/products/new");
  empty.openDashboard();
  EXPECT_EQ(till.opened, QStringList{"https://dash.example.test/dashboard/products/new"});
  EXPECT_FALSE(empty.showDashboardLink());

  till.opens = false;  // the system would not open it
  empty.openDashboard();
  EXPECT_TRUE(empty.showDashboardLink());
  till.opens = true;
  empty.openDashboard();
  EXPECT_FALSE(empty.showDashboardLink());

  // Not an address the browser may be given: never handed over.
  for (const char* base : {"dash example", "file:///etc", "javascript:alert(1)//", "ftp://dash.example.test"}) {
    till.dashboard = QString::fromLatin1(base);
    empty.openDashboard();
    EXPECT_TRUE(empty.showDashboardLink()) << base;
  }
  EXPECT_EQ(till.opened.size(), 3);  // the two opened, the one the system refused
}

TEST_F(EmptyMenuModelTest, OneRefreshAtATime)
{
  vel::EmptyMenuModel empty;
  empty.setTillObject(&pane);
  till.holdReloads = true;
  empty.refresh();
  EXPECT_TRUE(empty.refreshing());
  empty.refresh();
  EXPECT_EQ(till.productReloads, 1);
  emit till.reloadDone.fired();
  ASSERT_TRUE(vtest::waitUntil([&] { return !empty.refreshing(); }));
  till.holdReloads = false;
  empty.refresh();
  ASSERT_TRUE(vtest::waitUntil([&] { return !empty.refreshing(); }));
  EXPECT_EQ(till.productReloads, 2);
}

TEST_F(EmptyMenuModelTest, ArabicTextsUnlessTheUiIsEnglish)
{
  {
    vel::EmptyMenuModel empty;
    EXPECT_EQ(empty.t("quickAdd.empty.title"), "Your menu is empty");
  }
  for (const char* lang : {"fr", "de", "ar"}) {
    if (!vel::I18n::instance().setCurrentLanguage(lang)) continue;
    vel::EmptyMenuModel empty;
    EXPECT_EQ(empty.t("quickAdd.empty.title"), QString::fromUtf8("المنيو لسه فاضي")) << lang;
  }
}

// The sale page, and the empty menu with it, is kept through a change of
// language: its texts follow.
TEST_F(EmptyMenuModelTest, TheTextsFollowAChangeOfLanguage)
{
  ASSERT_TRUE(vel::I18n::instance().setCurrentLanguage("ar"));
  vel::EmptyMenuModel empty;
  ASSERT_TRUE(vel::I18n::instance().setCurrentLanguage("en"));
  EXPECT_EQ(empty.t("quickAdd.empty.title"), "Your menu is empty");
}

}  // namespace
