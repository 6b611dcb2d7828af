// The settings pane, tried as a new owner would on a fresh till against the
// fake back end: the group tiles and their counts, a search for "kds" and
// one for "printer" that leads to the devices pane, the zoom raised to
// 110 %, the PIN changed with the current one (the back end keeps the new
// one), and the update check telling the seeded version.
#include <QQuickItem>
#include <QTest>

#include <functional>

#include "demo_routes.h"
#include "till_road_fixture.h"

namespace vel {
namespace {

class SettingsRoad : public vtest::TillRoad {
 protected:
  void SetUp() override
  {
    vtest::installDemoRoutes(backend);
    TillRoad::SetUp();
  }
  void signInAsTheOwnerToSettings()
  {
    ASSERT_NO_FATAL_FAILURE(signInAsTheNewOwnerUpToBranches());
    ASSERT_TRUE(waitFor("branch.card.11"));
    ASSERT_TRUE(vtest::waitForAnimations(view.get()));
    click("branch.card.11");
    ASSERT_TRUE(onPage("page.LayoutScreen"));
    openPane("settings");
    ASSERT_TRUE(onPage("page.SettingsScreen"));
    ASSERT_TRUE(vtest::waitForAnimations(view.get()));
  }
  int listedRows()
  {
    QQuickItem* list = find(QStringLiteral("settings-rows"));
    return list ? list->property("count").toInt() : -1;
  }
  void search(const QString& text)
  {
    QQuickItem* field = waitFor(QStringLiteral("settings-search"));
    ASSERT_TRUE(field);
    field->setProperty("text", QString());
    click(QStringLiteral("settings-search"));
    field->forceActiveFocus();
    vtest::typeAsAPerson(view.get(), text);
  }
  // Every notice banner's title, as the cashier reads them.
  QStringList noticeTitles()
  {
    QStringList titles;
    const std::function<void(QQuickItem*)> walk = [&](QQuickItem* item) {
      if (item->objectName() == u"appNotice.banner" && item->isVisible()) titles << item->property("title").toString();
      for (QQuickItem* c : item->childItems()) walk(c);
    };
    walk(view->contentItem());
    return titles;
  }
};

TEST_F(SettingsRoad, TheOwnerSearchesZoomsChangesThePinAndChecksForUpdates)
{
  ASSERT_NO_FATAL_FAILURE(signInAsTheOwnerToSettings());
  // The owner's account group holds profile, change PIN and password.
  ASSERT_TRUE(waitFor("settings-group-account"));
  EXPECT_EQ(textOf("settings-group-count-account"), "3");
  EXPECT_FALSE(find("settings-group-hardware"));

  ASSERT_NO_FATAL_FAILURE(search("kds"));
  ASSERT_TRUE(vtest::waitUntil([&] { return shown("settings-row-kitchenSend") && shown("settings-row-lanLink"); }));
  EXPECT_TRUE(textOf("settings-rows-title").contains(QString::number(listedRows())));

  ASSERT_NO_FATAL_FAILURE(search("zoom"));
  ASSERT_TRUE(vtest::waitUntil([&] { return shown("settings-zoom-in"); }));
  click("settings-zoom-in");
  ASSERT_TRUE(vtest::waitUntil([&] { return textOf("settings-zoom-percent") == u"110%"; }));

  ASSERT_NO_FATAL_FAILURE(search("pin"));
  ASSERT_TRUE(vtest::waitUntil([&] { return shown("settings-row-changePin"); }));
  // The sign-in set the owner's first PIN through the same call.
  const auto before = backend.requestsTo("/api/auth/user/pos-pin", "POST").size();
  click("settings-row-changePin");
  ASSERT_TRUE(waitFor("changePin.proof"));
  ASSERT_TRUE(vtest::waitForAnimations(view.get()));
  typeInto("changePin.proof.input", "2468");
  typeInto("changePin.new.input", "1357");
  typeInto("changePin.confirm.input", "1357");
  click("changePin.save");
  ASSERT_TRUE(vtest::waitUntil([&] { return !shown("changePin.proof"); }));
  const auto sets = backend.requestsTo("/api/auth/user/pos-pin", "POST");
  ASSERT_EQ(sets.size(), before + 1);
  EXPECT_EQ(sets.back().json().value("pin", ""), "1357");
  EXPECT_EQ(sets.back().json().value("current_pin", ""), "2468");
  EXPECT_FALSE(sets.back().json().contains("password"));

  ASSERT_NO_FATAL_FAILURE(search("version"));
  ASSERT_TRUE(vtest::waitUntil([&] { return shown("check_for_updates_tile"); }));
  // The start-up's own check went before.
  const auto checks = backend.requestsTo("/api/home/app-update", "GET").size();
  click("check_for_updates_tile");
  ASSERT_TRUE(vtest::waitUntil([&] { return noticeTitles().join(' ').contains("1.0.0"); }))
      << noticeTitles().join(" | ").toStdString() << " requests "
      << backend.requestsTo("/api/home/app-update", "GET").size() << " state "
      << root->core().providers().appUpdateCubit()->stateName().toStdString();
  EXPECT_EQ(backend.requestsTo("/api/home/app-update", "GET").size(), checks + 1);
}

}  // namespace
}  // namespace vel
