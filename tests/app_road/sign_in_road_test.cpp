// The whole sign-in road on the till's own root view, offscreen, against the
// fake back end, worked only through the screens' objectNames: the demo
// cashier and the demo owner each reach the main screen, and the PIN unlocks
// the locked till, also with the back end gone after one online unlock.
#include <gtest/gtest.h>

#include <QCoroTask>
#include <QDir>
#include <QMouseEvent>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickView>
#include <QStandardPaths>
#include <QTest>

#include "auth_routes.h"
#include "core/errors/error_texts.h"
#include "core/helpers/cache_helper.h"
#include "core/helpers/caching_data.h"
#include "core/i18n/app_i18n.h"
#include "core/routes/app_router.h"
#include "app_root/app_providers.h"
#include "app_root/app_startup.h"
#include "core/startup/root_view.h"
#include "core/state/cubit.h"
#include "fake_backend.h"
#include "test_support.h"
#include "till_road_fixture.h"
#include "core/env/device_identity.h"
#include "app_root/modules/home_module.h"
#include "features/home/domain/side_bar.h"
#include "features/home/presentation/adaptive_navigation.h"

namespace vel {

namespace {

using vtest::findItem;

class SignInRoadTest : public vtest::TillRoad {
 protected:
  // The navigation entries the main screen draws now (the rail's tiles or
  // the wide panel's), in the side bar's order.
  QStringList drawnEntries()
  {
    QStringList out;
    for (const SideBarModel& e : sideBarList()) {
      for (const QString& prefix : {QStringLiteral("pos-nav-"), QStringLiteral("pos-panel-")}) {
        QQuickItem* tile = find(prefix + e.id);
        if (tile && tile->isVisible() && tile->width() > 0) {
          out << e.id;
          break;
        }
      }
    }
    return out;
  }
};

}  // namespace

TEST_F(SignInRoadTest, TheDemoCashierSignsInUnlocksAndUnlocksAgainOffline)
{
  ASSERT_TRUE(tapUntil("login.mode.employee", [&] { return find("login.storeCode") != nullptr; }));
  click("login.storeCode");
  keypad("CAFE42");
  click("codeKeypad.next");
  keypad("1001");
  click("codeKeypad.next");
  pin("employeePin.pad", "4321");
  ASSERT_TRUE(onPage("page.LayoutScreen")) << root->core().router().location().toStdString();
  EXPECT_EQ(root->core().router().location(), "/layoutScreen");

  // The idle lock: the PIN opens the till again and returns to the main screen.
  lock();
  pin("pin.pad", "4321");
  ASSERT_TRUE(vtest::waitUntil([this] { return root->core().router().currentPageName() == "LayoutScreen"; }));
  EXPECT_EQ(backend.requestsTo("/api/auth/user/pos-pin/verify", "POST").size(), 1);

  // The back end goes away: the PIN checked online a moment ago still opens
  // it, once its offline record is written (in the background).
  ASSERT_TRUE(vtest::waitUntil([this] { return root->core().prefs().getDataString("offline_pos_pin_verifier_v1").has_value(); },
                               std::chrono::seconds(15)));
  backend.stop();
  lock();
  pin("pin.pad", "4321");
  ASSERT_TRUE(vtest::waitUntil([this] { return root->core().router().currentPageName() == "LayoutScreen"; },
                               std::chrono::seconds(15)))
      << (find("pin.status") ? find("pin.status")->property("text").toString().toStdString() : "");
}

// The device id is made once and kept: the requests after a restart carry
// the id the first run stored, and a till started again with the back end
// gone unlocks with the cashier's PIN (its offline record is tied to it).
TEST_F(SignInRoadTest, ARestartedTillKeepsItsDeviceIdAndUnlocksOfflineWithThePin)
{
  signInAsCashier();
  const QString id = root->core().prefs().getDataString(DeviceIdentity::kPrefKey).value_or(QString());
  ASSERT_FALSE(id.isEmpty());
  const auto login = backend.requests();
  ASSERT_FALSE(login.isEmpty());
  EXPECT_EQ(login.back().header("X-Device-Id"), id.toUtf8());
  lock();
  pin("pin.pad", "4321");
  ASSERT_TRUE(vtest::waitUntil([this] { return root->core().router().currentPageName() == "LayoutScreen"; }));
  ASSERT_TRUE(vtest::waitUntil([this] { return root->core().prefs().getDataString("offline_pos_pin_verifier_v1").has_value(); },
                               std::chrono::seconds(15)));

  // Started again: the kept session opens on the PIN screen, same device.
  view->close();
  backend.clearRequests();
  restartTill();
  ASSERT_TRUE(onPage("page.PinCodeScreen")) << root->core().router().location().toStdString();
  EXPECT_EQ(root->core().prefs().getDataString(DeviceIdentity::kPrefKey), id);
  pin("pin.pad", "4321");
  ASSERT_TRUE(onPage("page.LayoutScreen")) << root->core().router().location().toStdString();
  const auto after = backend.requests();
  ASSERT_FALSE(after.isEmpty());
  for (const auto& r : after)
    if (!r.header("X-Device-Id").isEmpty()) { EXPECT_EQ(r.header("X-Device-Id"), id.toUtf8()) << r.path.toStdString(); }

  // Started once more with the back end gone: the offline PIN opens it.
  view->close();
  backend.stop();
  restartTill();
  ASSERT_TRUE(onPage("page.PinCodeScreen")) << root->core().router().location().toStdString();
  EXPECT_EQ(root->core().prefs().getDataString(DeviceIdentity::kPrefKey), id);
  pin("pin.pad", "4321");
  ASSERT_TRUE(vtest::waitUntil([this] { return root->core().router().currentPageName() == "LayoutScreen"; },
                               std::chrono::seconds(20)))
      << (find("pin.status") ? find("pin.status")->property("text").toString().toStdString() : "");
}

// The cashier's PIN the employee sign-in sent and the back end accepted is
// kept for the offline check as a PIN typed on the PIN screen is: a till
// started again with the back end gone opens with that PIN, and only with it.
TEST_F(SignInRoadTest, ACashierSignedInByNumberUnlocksOfflineAfterARestart)
{
  signInAsCashier();
  ASSERT_TRUE(vtest::waitUntil([this] { return root->core().prefs().getDataString("offline_pos_pin_verifier_v1").has_value(); },
                               std::chrono::seconds(15)));
  EXPECT_TRUE(backend.requestsTo("/api/auth/user/pos-pin/verify", "POST").isEmpty());

  view->close();
  backend.stop();
  restartTill();
  ASSERT_TRUE(onPage("page.PinCodeScreen")) << root->core().router().location().toStdString();
  const auto status = [this] { return find("pin.status") ? find("pin.status")->property("text").toString() : QString(); };
  pin("pin.pad", "1234");
  ASSERT_TRUE(vtest::waitUntil([&] { return !status().isEmpty(); }, std::chrono::seconds(20)));
  EXPECT_EQ(status(), ErrorTexts::text(QStringLiteral("Incorrect PIN code")));
  EXPECT_EQ(root->core().router().currentPageName(), "PinCodeScreen");
  ASSERT_TRUE(vtest::waitUntil([&] {
    QQuickItem* pad = find("pin.pad");
    QQuickItem* dots = find("pin.dots");
    return pad && dots && pad->property("padEnabled").toBool() && dots->property("filled").toInt() == 0;
  }));
  pin("pin.pad", "4321");
  ASSERT_TRUE(vtest::waitUntil([this] { return root->core().router().currentPageName() == "LayoutScreen"; },
                               std::chrono::seconds(20)))
      << status().toStdString();
}

TEST_F(SignInRoadTest, TheDemoOwnerChoosesAPinAndABranch)
{
  ASSERT_NO_FATAL_FAILURE(signInAsTheNewOwnerUpToBranches());
  click("branch.card.12");
  ASSERT_TRUE(onPage("page.LayoutScreen")) << root->core().router().location().toStdString();
  EXPECT_EQ(root->core().prefs().getDataString("branchId"), "12");
}

// The owner hands the till to the cashier through the account sheet's
// switch: the first frame of the main screen after the cashier's PIN draws
// the cashier's entries, not one of the owner's.
TEST_F(SignInRoadTest, AfterASwitchFromTheOwnerTheRailDrawsOnlyTheCashiersEntries)
{
  ASSERT_NO_FATAL_FAILURE(signInAsTheNewOwnerUpToBranches());
  // The cashier's branch: the switch stays in the store and the branch.
  click("branch.card.11");
  ASSERT_TRUE(onPage("page.LayoutScreen")) << root->core().router().location().toStdString();
  ASSERT_TRUE(vtest::waitUntil([&] { return drawnEntries().contains(QStringLiteral("performance")); }))
      << drawnEntries().join(u',').toStdString();
  const QStringList owners = drawnEntries();
  ASSERT_TRUE(owners.contains(QStringLiteral("products"))) << owners.join(u',').toStdString();

  // Every frame from the cashier's sign-in on is kept with what it drew.
  QStringList framesAfterSwitch;
  bool cashierIn = false;
  QObject frames;
  QObject::connect(view.get(), &QQuickWindow::afterAnimating, &frames, [&] {
    if (!cashierIn && CachingData::cachedUserId(root->core().prefs()) == u"102") cashierIn = true;
    if (cashierIn && find("page.LayoutScreen")) framesAfterSwitch << drawnEntries().join(u',');
  });

  // The owner looks at the day's figures, which the cashier may not, before
  // handing over.
  click("pos-nav-performance");
  ASSERT_TRUE(vtest::waitUntil([&] { return root->core().providers().layoutCubit()->pane() == u"performance"; }));
  ASSERT_TRUE(vtest::waitForAnimations(view.get()));
  click("pos-nav-account");
  ASSERT_TRUE(waitFor("pos-account-switch"));
  ASSERT_TRUE(vtest::waitForAnimations(view.get()));
  click("pos-account-switch");
  ASSERT_TRUE(onPage("page.LoginScreen")) << root->core().router().location().toStdString();
  for (int i = 0; i < 5 && !find("login.storeCode"); ++i) {
    click("login.mode.employee");
    vtest::waitUntil([&] { return find("login.storeCode") != nullptr; }, std::chrono::seconds(1));
  }
  // The owner's sign-in left the store's code in its field.
  click("login.storeCode");
  if (find("login.storeCode")->property("text").toString().isEmpty()) keypad("CAFE42");
  EXPECT_EQ(find("login.storeCode")->property("text").toString(), "CAFE42");
  click("codeKeypad.next");
  keypad("1001");
  click("codeKeypad.next");
  pin("employeePin.pad", "4321");
  ASSERT_TRUE(onPage("page.LayoutScreen")) << root->core().router().location().toStdString();
  ASSERT_TRUE(vtest::waitUntil([&] { return !framesAfterSwitch.isEmpty() && !framesAfterSwitch.last().isEmpty(); }));

  // The cashier (shift_z_report only) has neither the products nor the
  // performance entry; the first frame already leaves them out.
  QStringList cashiers;
  for (const SideBarModel& e : visibleSideBarList(root->core().prefs(), &root->core().capabilities()))
    if (e.group != PosNavGroup::hidden) cashiers << e.id;
  ASSERT_FALSE(cashiers.contains(QStringLiteral("performance")));
  ASSERT_FALSE(cashiers.contains(QStringLiteral("products")));
  for (const QString& drawn : std::as_const(framesAfterSwitch)) {
    if (drawn.isEmpty()) continue;  // the main screen is made, its entries not yet
    EXPECT_EQ(drawn, cashiers.join(u',')) << "frames: " << framesAfterSwitch.join(u" | ").toStdString();
    break;
  }
  EXPECT_EQ(drawnEntries(), cashiers);
  // The owner's figures went with the owner: the cashier is on the sale pane.
  EXPECT_EQ(root->core().providers().layoutCubit()->pane(), u"menu");
  EXPECT_EQ(root->home().navigation().selectedId(), u"menu");
}

// A store code left short and the form's Next tapped: the error under the field comes
// where room was kept for it, and no key of the keypad moves, beside the
// form in the wide window or below it in the portrait one.
TEST_F(SignInRoadTest, TheStoreCodesErrorMovesNoKeyOfTheKeypad)
{
  for (const QSize size : {QSize(1280, 720), QSize(800, 1280)}) {
    view->resize(size);
    ASSERT_TRUE(vtest::waitUntil([&] { return view->contentItem()->width() == size.width(); }));
    if (!shown("login.storeCode")) {
      ASSERT_TRUE(tapUntil("login.mode.employee", [&] { return shown("login.storeCode"); }));
    }
    click("login.storeCode");
    ASSERT_TRUE(vtest::waitForAnimations(view.get()));
    vtest::waitForPolish(view.get());
    const auto where = [&](const char* key) {
      QQuickItem* item = find(QString::fromLatin1(key));
      return item ? item->mapToScene(QPointF(0, 0)) : QPointF(-1, -1);
    };
    const QPointF seven = where("codeKeypad.key.7");
    const QPointF next = where("codeKeypad.next");
    ASSERT_NE(seven, QPointF(-1, -1));
    keypad("CAF");
    click("login.submit");
    ASSERT_TRUE(vtest::waitUntil([&] {
      QQuickItem* error = find("login.storeCode.error");
      return error && error->opacity() == 1 && !error->property("text").toString().trimmed().isEmpty();
    })) << size.width();
    ASSERT_TRUE(vtest::waitForAnimations(view.get()));
    vtest::waitForPolish(view.get());
    EXPECT_EQ(where("codeKeypad.key.7"), seven) << size.width() << "x" << size.height();
    EXPECT_EQ(where("codeKeypad.next"), next) << size.width() << "x" << size.height();
    for (int i = 0; i < 3; ++i) click("codeKeypad.delete");
  }
}

}  // namespace vel
