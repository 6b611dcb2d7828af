// Which side bar entries the signed-in user and the store see, read from the
// cached user and the store capabilities as the till keeps them.
#include <gtest/gtest.h>

#include <QtTest/QAbstractItemModelTester>
#include <QtTest/QSignalSpy>

#include <nlohmann/json.hpp>

#include "core/helpers/cache_helper.h"
#include "memory_prefs.h"
#include "core/helpers/caching_data.h"
#include "core/network/http_helper.h"
#include "core/session/store_capabilities.h"
#include "features/home/domain/side_bar.h"
#include "features/home/domain/side_bar_list_model.h"

namespace {

using Json = nlohmann::ordered_json;

// The defaults describe a signed-in cashier without rights, in a restaurant with every module on
// and devices available. A test names only what differs, in the order of the fields, as designated
// initializers require.
struct SideBarStore {
  bool signedIn = true;
  bool owner = false;
  std::vector<std::string> permissions;
  std::vector<std::string> disabledModules;
  const char* vertical = "restaurant";
  bool devices = true;
};

// The store as cached in `prefs`, and its devices capability reported to
// `caps` (the till's capabilities, as the root makes them).
void cacheSideBarStore(vel::CacheHelper& prefs, const SideBarStore& s, vel::StoreCapabilities& caps)
{
  // Signing out removes the cached user, because the same prefs serve several stores in turn and
  // the previous user would otherwise still be read.
  if (!s.signedIn) {
    prefs.removeData(QStringLiteral("userdata")).waitForFinished();
  } else {
    Json store = {{"id", "1"}, {"business_vertical", s.vertical}, {"disabled_modules", s.disabledModules}};
    Json user = {{"id", "101"},
                 {"store_id", "1"},
                 {"is_store_owner", s.owner},
                 {"permission_names", s.permissions},
                 {"store", store}};
    // Waits for the write to finish, since the callers read the cache right after this returns.
    prefs.putString(QStringLiteral("userdata"), QString::fromStdString(Json{{"user", user}}.dump()))
        .waitForFinished();
  }
  // Devices are reported in either case, so they do not depend on anyone being signed in.
  caps.applyFrom({{"capabilities", {{"devices", s.devices}}}});
}

// Checks the whole list before any right or module hides an entry; the positions in the other
// tests follow from this order.
TEST(SideBar, TheFullListIsTheTenPagesInOrderAndTheSalePageFirst)
{
  QStringList ids;
  for (const auto& e : vel::sideBarList()) ids << e.id;
  EXPECT_EQ(ids, (QStringList{"menu", "orders", "tables", "appointments", "products", "shift", "performance", "devices",
                              "settings", "notifications"}));
  const auto& first = vel::sideBarList().front();
  EXPECT_FALSE(first.hideOrder) << "the cart stays beside the sale page";
  EXPECT_EQ(first.page, QStringLiteral("menu"));
  EXPECT_EQ(vel::posNavItem(QStringLiteral("notifications"))->group, vel::PosNavGroup::hidden);
  EXPECT_EQ(vel::posNavItem(QStringLiteral("performance"))->title, QStringLiteral("nav.performance"));
  // An unknown id gives nothing, so a caller has to check before reading the entry.
  EXPECT_FALSE(vel::posNavItem(QStringLiteral("payment")));
}

TEST(SideBar, VisibilityFollowsRightsModulesVerticalAndDevices)
{
  // These ids must be found in each case below, whatever the rights, modules, vertical or devices.
  const QStringList always{"menu", "orders", "shift", "settings", "notifications"};
  const struct {
    const char* what;
    SideBarStore store;
    QStringList visible;
  } cases[] = {
      {"a cashier without rights", {}, {"menu", "orders", "tables", "shift", "devices", "settings", "notifications"}},
      {"one stock right suffices",
       {.permissions = {"branch_busy_toggle"}},
       {"menu", "orders", "tables", "products", "shift", "devices", "settings", "notifications"}},
      {"sales reports",
       {.permissions = {"report_sales"}},
       {"menu", "orders", "tables", "shift", "performance", "devices", "settings", "notifications"}},
      {"the owner needs no right",
       {.owner = true},
       {"menu", "orders", "tables", "products", "shift", "performance", "devices", "settings", "notifications"}},
      {"tables switched off (any case)",
       {.disabledModules = {"tables"}},
       {"menu", "orders", "shift", "devices", "settings", "notifications"}},
      {"a salon books appointments",
       {.owner = true, .vertical = "salon"},
       {"menu", "orders", "tables", "appointments", "products", "shift", "performance", "devices", "settings",
        "notifications"}},
      {"no devices capability", {.devices = false}, {"menu", "orders", "tables", "shift", "settings", "notifications"}},
      {"nobody signed in",
       {.signedIn = false},
       {"menu", "orders", "tables", "shift", "devices", "settings", "notifications"}},
  };
  // One cache and one set of capabilities serve all the cases. That works because each case
  // replaces or removes the user and reports devices again, so nothing carries over.
  vtest::MemoryPrefs prefs;
  vel::HttpHelper http{prefs};
  vel::StoreCapabilities caps{http, prefs};
  for (const auto& c : cases) {
    cacheSideBarStore(prefs, c.store, caps);
    // The facts are read after the store is cached, and both checks below work on this one
    // reading.
    const auto facts = vel::PosNavFacts::current(prefs, &caps);
    EXPECT_EQ(vel::visibleNavIds(facts), c.visible) << c.what;
    for (const QString& id : always) EXPECT_GE(vel::posNavIndexOf(id, facts), 0) << c.what << " " << id.toStdString();
  }
}

// A cached user that no longer reads is no salon's: Bookings goes with it.
TEST(SideBar, ADamagedCachedUserShowsNoBookings)
{
  vtest::MemoryPrefs prefs;
  vel::HttpHelper http{prefs};
  vel::StoreCapabilities caps{http, prefs};
  cacheSideBarStore(prefs, {.owner = true, .vertical = "salon"}, caps);
  // Bookings has to be there first, or its absence after the damage would prove nothing.
  ASSERT_GE(vel::posNavIndexOf(QStringLiteral("appointments"), prefs, &caps), 0);
  // The JSON breaks off inside the store, so neither the vertical nor the owner flag can be read
  // from it.
  prefs.putString(QStringLiteral("userdata"), QStringLiteral("{\"user\": {\"store\": [")).waitForFinished();
  EXPECT_EQ(vel::posNavIndexOf(QStringLiteral("appointments"), prefs, &caps), -1);
}

// A position counts visible entries only. With tables the owner sees menu 0, orders 1, tables 2,
// products 3; without them products moves up to 2 while orders stays at 1.
TEST(SideBar, PositionsShiftWhenTablesAreOff)
{
  vtest::MemoryPrefs prefs;
  vel::HttpHelper http{prefs};
  vel::StoreCapabilities caps{http, prefs};
  cacheSideBarStore(prefs, {.owner = true}, caps);
  EXPECT_EQ(vel::posNavIndexOf(QStringLiteral("tables"), prefs, &caps), 2);
  EXPECT_EQ(vel::posNavIndexOf(QStringLiteral("products"), prefs, &caps), 3);
  // The module is written in capitals here and in small letters in the visibility cases; both must
  // hide tables.
  cacheSideBarStore(prefs, {.owner = true, .disabledModules = {"TABLES"}}, caps);
  EXPECT_EQ(vel::posNavIndexOf(QStringLiteral("tables"), prefs, &caps), -1);
  EXPECT_EQ(vel::posNavIndexOf(QStringLiteral("orders"), prefs, &caps), 1);
  EXPECT_EQ(vel::posNavIndexOf(QStringLiteral("products"), prefs, &caps), 2);
  EXPECT_TRUE(vel::PosNavPermissions::allows(*vel::posNavItem(QStringLiteral("products")), prefs, &caps));
}

// The model is moved in two ways: by itself when its own capabilities change, and by refresh()
// when the cached user does. idsChanged must fire once for each real change.
TEST(SideBar, TheListModelFollowsTheCapabilitiesAndARefresh)
{
  vtest::MemoryPrefs prefs;
  vel::HttpHelper http{prefs};
  vel::StoreCapabilities caps{http, prefs};
  cacheSideBarStore(prefs, {}, caps);
  vel::SideBarListModel model(prefs, caps);
  // Fatal mode stops the run at the first broken model rule, close to the change that caused it.
  QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
  EXPECT_EQ(model.rowCount(), 0) << "nothing read before the first refresh";
  model.refresh();
  // Created after the first refresh, so the counts below leave out the initial filling.
  QSignalSpy idsChanged(&model, &vel::SideBarListModel::idsChanged);
  // The default cashier sees menu, orders, tables and shift before it, which makes devices number
  // 4.
  EXPECT_EQ(model.indexOf(QStringLiteral("devices")), 4);
  // A role name the model does not know would give a negative number, and the data checks below
  // would then read nothing.
  ASSERT_GE(model.roleOf("drawn"), 0);
  // Used only before the list changes; a plain model index must not be kept across row changes.
  const QModelIndex last = model.index(model.rowCount() - 1);
  EXPECT_EQ(model.data(last, model.roleOf("navId")).toString(), QStringLiteral("notifications"));
  EXPECT_FALSE(model.data(last, model.roleOf("drawn")).toBool()) << "in the list, drawn as no tile";
  EXPECT_EQ(model.data(model.index(0), model.roleOf("titleKey")).toString(), QStringLiteral("nav.newSale"));

  // A capability answer switches devices off: the model follows by itself.
  caps.applyFrom({{"capabilities", {{"devices", false}}}});
  EXPECT_EQ(model.indexOf(QStringLiteral("devices")), -1);
  EXPECT_EQ(idsChanged.count(), 1);
  // Capabilities the model was not made with do not move it.
  vel::StoreCapabilities other{http, prefs};
  // It shares the http helper and the prefs with the first set, so only the object itself tells
  // them apart: devices stay hidden and the count stays at 1.
  other.applyFrom({{"capabilities", {{"devices", true}}}});
  EXPECT_EQ(model.indexOf(QStringLiteral("devices")), -1);
  EXPECT_EQ(idsChanged.count(), 1);

  // New rights arrive with the profile: the root's refresh shows them.
  Json user = {{"id", "101"},
               {"store_id", "1"},
               {"permission_names", {"stock_adjust"}},
               {"store", {{"id", "1"}}}};
  // The new user has one stock right, which is enough for products. Devices were switched off
  // above and stay off.
  prefs.putString(QStringLiteral("userdata"), QString::fromStdString(Json{{"user", user}}.dump()))
      .waitForFinished();
  model.refresh();
  // Products comes after menu, orders and tables, at 3, and the new list is the second change.
  EXPECT_EQ(model.indexOf(QStringLiteral("products")), 3);
  EXPECT_EQ(idsChanged.count(), 2);
  model.refresh();
  // Refreshing with the same facts stays silent, so the root can call it freely without the view
  // rebuilding.
  EXPECT_EQ(idsChanged.count(), 2) << "the same list is no change";
}

}  // namespace
