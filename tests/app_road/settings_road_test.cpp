// The settings pane, tried as a new owner would on a fresh till against the
// fake back end: the group tiles and their counts, a search for "kds" and
// one for "printer" that leads to the devices pane, the zoom raised to
// 110 %, the dark appearance, auto-lock switched off only by a manager, the
// PIN changed with the current one (the back end keeps the new one, and it
// opens the lock screen), a forgotten PIN set again with the password, the
// update check telling the seeded version; a cashier's pane without the
// password row; and the page and the change-PIN dialog in both languages
// and widths.
#include <QImage>
#include <QQuickItem>
#include <QTest>

#include <functional>

#include "demo_routes.h"
#include "road_fit.h"
#include "till_road_fixture.h"

namespace vel {
namespace {

class SettingsRoad : public vtest::TillRoad {
 protected:
  // The open change-PIN dialog filled with its proof and the new PIN twice,
  // saved, and gone.
  void changePinWith(const char* proof, const char* pin)
  {
    typeInto("changePin.proof.input", proof);
    typeInto("changePin.new.input", pin);
    typeInto("changePin.confirm.input", pin);
    click("changePin.save");
    ASSERT_TRUE(vtest::waitUntil([&] { return !shown("changePin.proof"); }));
  }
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
  // The account sheet's lock, as the cashier locks the till before leaving it.
  void lockFromTheAccountSheet()
  {
    click(QStringLiteral("pos-nav-account"));
    ASSERT_TRUE(waitFor(QStringLiteral("pos-account-lock")));
    ASSERT_TRUE(vtest::waitForAnimations(view.get()));
    click(QStringLiteral("pos-account-lock"));
    ASSERT_TRUE(onPage("page.PinCodeScreen"));
    ASSERT_TRUE(vtest::waitUntil([&] {
      QQuickItem* pad = find("pin.pad");
      return pad && pad->property("padEnabled").toBool();
    }));
    ASSERT_TRUE(vtest::waitForAnimations(view.get()));
  }
  // The lock screen's pad, and the till back on its main screen.
  void unlockWith(const char* digits)
  {
    pin("pin.pad", digits);
    ASSERT_TRUE(vtest::waitUntil([&] { return !find("page.PinCodeScreen") && find("page.LayoutScreen"); }))
        << root->core().router().location().toStdString() << " " << shownText("pin.status").toStdString();
  }
  // The auto-lock drop-down opened and one of its times tapped.
  void pickAutoLock(const char* minutes)
  {
    click("settings-autolock");
    const QString choice = QStringLiteral("settings-autolock-") + QLatin1String(minutes);
    ASSERT_TRUE(waitFor(choice));
    ASSERT_TRUE(vtest::waitForAnimations(view.get()));
    click(choice);
  }
  QString autoLockShown()
  {
    QQuickItem* box = find(QStringLiteral("settings-autolock"));
    return box ? box->property("displayText").toString() : QString();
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
  ASSERT_NO_FATAL_FAILURE(changePinWith("2468", "1357"));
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

TEST_F(SettingsRoad, PrinterLeadsToDevicesDarkIsPickedAndAutoLockOffWaitsForAManager)
{
  ASSERT_NO_FATAL_FAILURE(signInAsTheOwnerToSettings());

  ASSERT_NO_FATAL_FAILURE(search("dark"));
  ASSERT_TRUE(vtest::waitUntil([&] { return shown("settings-appearance-dark"); }));
  click("settings-appearance-dark");
  ASSERT_TRUE(vtest::waitUntil([&] {
    QQuickItem* dark = find("settings-appearance-dark");
    return dark && dark->property("checked").toBool() && !find("settings-appearance-store")->property("checked").toBool();
  }));

  ASSERT_NO_FATAL_FAILURE(search("lock"));
  ASSERT_TRUE(vtest::waitUntil([&] { return shown("settings-autolock"); }));
  // A fresh till does not lock by itself; five minutes need no one's leave.
  const QString off = autoLockShown();
  ASSERT_NO_FATAL_FAILURE(pickAutoLock("5"));
  ASSERT_TRUE(vtest::waitUntil([&] { return autoLockShown() != off; }));
  EXPECT_FALSE(shown("approval.dialog"));
  const QString before = autoLockShown();
  ASSERT_NO_FATAL_FAILURE(pickAutoLock("0"));
  ASSERT_TRUE(waitFor("approval.dialog"));
  ASSERT_TRUE(vtest::waitForAnimations(view.get()));
  click("voDialog.secondary", find("approval.dialog"));
  ASSERT_TRUE(vtest::waitUntil([&] { return !shown("approval.dialog"); }));
  EXPECT_EQ(autoLockShown(), before) << "Cancel keeps the time in force";
  EXPECT_TRUE(backend.requestsTo("/api/store/kitchen/manager-check", "POST").isEmpty());

  ASSERT_NO_FATAL_FAILURE(search("printer"));
  ASSERT_TRUE(vtest::waitUntil([&] { return shown("settings-row-printers"); }));
  EXPECT_EQ(listedRows(), 1);
  click("settings-row-printers");
  ASSERT_TRUE(onPage("page.DevicesScreen"));
}

TEST_F(SettingsRoad, APinChangedOrSetAgainByPasswordOpensTheLockScreen)
{
  ASSERT_NO_FATAL_FAILURE(signInAsTheOwnerToSettings());
  ASSERT_NO_FATAL_FAILURE(search("pin"));
  ASSERT_TRUE(vtest::waitUntil([&] { return shown("settings-row-changePin"); }));
  click("settings-row-changePin");
  ASSERT_TRUE(waitFor("changePin.proof"));
  ASSERT_TRUE(vtest::waitForAnimations(view.get()));
  ASSERT_NO_FATAL_FAILURE(changePinWith("2468", "1357"));

  ASSERT_NO_FATAL_FAILURE(lockFromTheAccountSheet());
  ASSERT_NO_FATAL_FAILURE(unlockWith("1357"));

  // Locked again, the owner has forgotten it and proves who they are by
  // the password instead.
  ASSERT_NO_FATAL_FAILURE(lockFromTheAccountSheet());
  const auto sets = backend.requestsTo("/api/auth/user/pos-pin", "POST").size();
  click("pin.forgotPin");
  ASSERT_TRUE(waitFor("pin-reset-by-password"));
  ASSERT_TRUE(vtest::waitForAnimations(view.get()));
  click("pin-reset-by-password");
  ASSERT_TRUE(waitFor("changePin.proof"));
  ASSERT_TRUE(vtest::waitForAnimations(view.get()));
  EXPECT_FALSE(shown("changePin.mode.currentPin")) << "the forgotten PIN cannot be the proof";
  ASSERT_NO_FATAL_FAILURE(changePinWith("demo-owner-pass", "8642"));
  const auto all = backend.requestsTo("/api/auth/user/pos-pin", "POST");
  ASSERT_EQ(all.size(), sets + 1);
  EXPECT_EQ(all.back().json().value("pin", ""), "8642");
  EXPECT_EQ(all.back().json().value("password", ""), "demo-owner-pass");
  ASSERT_TRUE(vtest::waitUntil([&] { return !find("page.PinCodeScreen") && find("page.LayoutScreen"); }))
      << root->core().router().location().toStdString();

  // The new PIN is the one the lock screen takes now.
  ASSERT_NO_FATAL_FAILURE(lockFromTheAccountSheet());
  ASSERT_NO_FATAL_FAILURE(unlockWith("8642"));
}

TEST_F(SettingsRoad, ACashiersAccountHasNoPasswordRow)
{
  ASSERT_NO_FATAL_FAILURE(signInAsCashier());
  openPane("settings");
  ASSERT_TRUE(onPage("page.SettingsScreen"));
  ASSERT_TRUE(vtest::waitForAnimations(view.get()));
  ASSERT_TRUE(waitFor("settings-group-account"));
  EXPECT_EQ(textOf("settings-group-count-account"), "2");
  ASSERT_NO_FATAL_FAILURE(search("password"));
  ASSERT_TRUE(vtest::waitUntil([&] { return shown("settings-no-results"); }));
  EXPECT_FALSE(find("settings-row-password"));
  ASSERT_NO_FATAL_FAILURE(search("pin"));
  EXPECT_TRUE(vtest::waitUntil([&] { return shown("settings-row-changePin"); }));
}

// The page in each language, wide and in one pane, beside its references;
// the page and the change-PIN dialog within reach at both sizes.
class SettingsShots : public SettingsRoad, public ::testing::WithParamInterface<const char*> {
 protected:
  void resizeTo(QSize size) { ASSERT_TRUE(vtest::settleAt(view.get(), size)); }
  void expectShot(const char* what)
  {
    QQuickItem* page = waitFor(QStringLiteral("page.SettingsScreen"));
    ASSERT_TRUE(page);
    QImage render;
    ASSERT_NO_FATAL_FAILURE(settledShotOf(page, render));
    const QString name = QStringLiteral("settings_%1_%2.png").arg(QLatin1String(what), QLatin1String(GetParam()));
    EXPECT_TRUE(vtest::compareShot(render, name)) << name.toStdString();
  }
  void expectFitsAt(const char* stop)
  {
    const QStringList wrong = vtest::misfitsAtBothSizes(view.get());
    EXPECT_TRUE(wrong.isEmpty()) << stop << ":\n  " << wrong.join(QStringLiteral("\n  ")).toStdString();
  }
};

TEST_P(SettingsShots, ThePageWideAndNarrowAndTheChangePinDialogFit)
{
  ASSERT_TRUE(waitFor("auth.language"));
  ASSERT_TRUE(vtest::waitForAnimations(view.get()));
  ASSERT_NO_FATAL_FAILURE(pickLanguageOnSignIn(QString::fromLatin1(GetParam())));
  ASSERT_NO_FATAL_FAILURE(signInAsTheOwnerToSettings());
  ASSERT_TRUE(waitFor("settings-group-account"));
  ASSERT_NO_FATAL_FAILURE(expectShot("wide"));
  ASSERT_NO_FATAL_FAILURE(expectFitsAt("the settings page"));
  ASSERT_NO_FATAL_FAILURE(resizeTo(QSize(800, 1280)));
  ASSERT_NO_FATAL_FAILURE(expectShot("narrow"));

  ASSERT_NO_FATAL_FAILURE(resizeTo(QSize(1280, 900)));
  ASSERT_NO_FATAL_FAILURE(search("pin"));
  ASSERT_TRUE(vtest::waitUntil([&] { return shown("settings-row-changePin"); }));
  click("settings-row-changePin");
  ASSERT_TRUE(waitFor("changePin.proof"));
  ASSERT_TRUE(vtest::waitForAnimations(view.get()));
  ASSERT_NO_FATAL_FAILURE(expectFitsAt("the change-PIN dialog"));
}

INSTANTIATE_TEST_SUITE_P(Languages, SettingsShots, ::testing::Values("ar", "en"));

}  // namespace
}  // namespace vel
