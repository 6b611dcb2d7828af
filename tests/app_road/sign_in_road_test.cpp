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

namespace vel {

namespace {

using vtest::findItem;

class SignInRoadTest : public vtest::TillRoad {};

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
  // Right after start the screen may still be settling: tap until it shows.
  ASSERT_TRUE(tapUntil("login.mode.email", [&] { return find("login.email") != nullptr; }));
  typeInto("login.email", "owner@demo.test");
  typeInto("login.password", "demo-owner-pass");
  click("login.submit");
  ASSERT_TRUE(onPage("page.PinCodeScreen")) << root->core().router().location().toStdString();

  // No PIN yet: the first four digits are the new PIN, the next four confirm it.
  pin("pin.pad", "2468");
  // The screen asks for the confirmation once the dots are empty again.
  ASSERT_TRUE(vtest::waitUntil([&] {
    QQuickItem* pad = find("pin.pad");
    QQuickItem* dots = find("pin.dots");
    return backend.requestsTo("/api/auth/user/pos-pin/verify", "POST").size() == 1 && pad && dots &&
           pad->property("padEnabled").toBool() && dots->property("filled").toInt() == 0;
  }));
  pin("pin.pad", "2468");
  ASSERT_TRUE(onPage("page.BranchSelectionScreen")) << root->core().router().location().toStdString();
  click("branch.card.12");
  ASSERT_TRUE(onPage("page.LayoutScreen")) << root->core().router().location().toStdString();
  EXPECT_EQ(root->core().prefs().getDataString("branchId"), "12");
}

}  // namespace vel
