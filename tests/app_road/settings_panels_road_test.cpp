// The settings page's panels and pages, tried as a new cashier would on a
// fresh till against the demo café's back end: Store information shows the
// seeded store with its logo, badge and types, a pull a minute on asks the
// back end again, and after a restart with the back end down it shows the
// copy the till kept; the profile page shows the cashier; About this device
// copies the whole device id; the currency is shown and not chosen; English
// turns the whole app, also after a restart; notifications go off and on;
// the inbox's link opens the notification preferences, where a push event
// switched off is kept by the back end and one the back end refuses springs
// back; and switching the new-order sound off asks a manager, whose Cancel
// keeps it on. The store and sounds panels beside their references in
// Arabic and English.
#include <QGuiApplication>
#include <QClipboard>
#include <QImage>
#include <QQuickItem>
#include <QtTest/QTest>

#include "core/i18n/app_i18n.h"
#include "core/time/clock.h"
#include "demo_routes.h"
#include "notification_routes.h"
#include "store_routes.h"
#include "till_road_fixture.h"

namespace vel {
namespace {

using PanelsRoadJson = nlohmann::ordered_json;

class SettingsPanelsRoad : public vtest::TillRoad {
 protected:
  void SetUp() override
  {
    vtest::installDemoRoutes(backend);
    vtest::openNotificationsDemo(backend);
    vtest::openStoreProfileDemo(backend);
    TillRoad::SetUp();
  }
  // The seeded logo drawn in its box: loaded and decoded, not only asked for.
  bool logoShown()
  {
    QQuickItem* logo = find("settings-store-logo-image");
    return logo && logo->isVisible() && logo->property("hasImage").toBool() && !shown("settings-store-logo-fallback");
  }
  void toSettings()
  {
    openPane("settings");
    ASSERT_TRUE(onPage("page.SettingsScreen"));
    ASSERT_TRUE(vtest::waitForAnimations(view.get()));
  }
  void openRow(const char* group, const char* row)
  {
    click(QStringLiteral("settings-group-") + QLatin1String(group));
    const QString name = QStringLiteral("settings-row-") + QLatin1String(row);
    ASSERT_TRUE(waitFor(name));
    ASSERT_NO_FATAL_FAILURE(scrollTo(name.toLatin1().constData()));
    click(name);
  }
  void pinBackIn()
  {
    ASSERT_TRUE(waitFor("page.PinCodeScreen")) << root->core().router().location().toStdString();
    pin("pin.pad", "4321");
    ASSERT_TRUE(onPage("page.LayoutScreen")) << root->core().router().location().toStdString();
  }
  bool switchOn(const char* name)
  {
    QQuickItem* s = find(QString::fromLatin1(name));
    return s && s->property("checked").toBool();
  }
  int storeFetches() { return int(backend.requestsTo(QStringLiteral("/api/store"), "GET").size()); }
  // The item's area beside its reference.
  void shot(const char* item, const char* name, const char* lang)
  {
    ASSERT_TRUE(vtest::waitForAnimations(view.get()));
    QQuickItem* it = waitFor(QString::fromLatin1(item));
    ASSERT_TRUE(it);
    QImage render;
    ASSERT_NO_FATAL_FAILURE(settledShotOf(it, render));
    const QString file = QStringLiteral("settings_%1_%2.png").arg(QLatin1String(name), QLatin1String(lang));
    EXPECT_TRUE(vtest::compareShot(render, file)) << file.toStdString();
  }
  // A finger pulling the store panel down past its top and letting go.
  void pullStorePanel()
  {
    QQuickItem* body = waitFor(QStringLiteral("settings-store-scroll"));
    ASSERT_TRUE(body);
    const QPointF from = body->mapToScene(QPointF(body->width() / 2, 40));
    QTest::mousePress(view.get(), Qt::LeftButton, {}, from.toPoint());
    for (int step = 1; step <= 12; ++step) QTest::mouseMove(view.get(), (from + QPointF(0, step * 25)).toPoint(), 10);
    QTest::mouseRelease(view.get(), Qt::LeftButton, {}, (from + QPointF(0, 300)).toPoint(), 10);
    ASSERT_TRUE(vtest::waitForAnimations(view.get()));
  }
  // The notice banners' titles, as the cashier reads them.
  QStringList notices()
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

TEST_F(SettingsPanelsRoad, StoreAndDeviceInArabicThenEnglishKeptAcrossARestartWithTheBackEndDown)
{
  ASSERT_NO_FATAL_FAILURE(signInAsCashier());
  EXPECT_EQ(I18n::instance().language(), u"ar") << "a fresh till starts in Arabic";
  ASSERT_NO_FATAL_FAILURE(toSettings());
  ASSERT_NO_FATAL_FAILURE(openRow("device", "store"));
  ASSERT_TRUE(vtest::waitUntil([&] { return shown("settings-store-name"); }));
  EXPECT_EQ(shownText("settings-store-name"), QString::fromUtf8("Velmora Demo Café"));
  EXPECT_TRUE(shown("settings-store-verified"));
  EXPECT_EQ(find("settings-store-type-1")->childItems().value(0)->property("text").toString(), u"Bakery");
  EXPECT_EQ(shownText("settings-store-vat"), u"300000000000003");
  EXPECT_EQ(shownText("settings-store-address"), u"King Fahd Road, Riyadh");
  ASSERT_TRUE(vtest::waitUntil([&] { return logoShown(); }, std::chrono::seconds(10))) << "the seeded logo loads";
  ASSERT_NO_FATAL_FAILURE(shot("settings-store-panel", "store_panel", "ar"));

  // A pull within the minute asks nothing; a minute on it fetches again.
  const int before = storeFetches();
  ASSERT_NO_FATAL_FAILURE(pullStorePanel());
  vtest::drainEvents();
  EXPECT_EQ(storeFetches(), before);
  {
    FakeClock clock(QDateTime::currentDateTimeUtc());
    clock.advance(61'000);
    ASSERT_NO_FATAL_FAILURE(pullStorePanel());
    ASSERT_TRUE(vtest::waitUntil([&] { return storeFetches() == before + 1; }));
  }

  // The profile page shows the signed-in cashier and goes back.
  click("settings-detail-back");
  ASSERT_NO_FATAL_FAILURE(openRow("account", "profile"));
  ASSERT_TRUE(onPage("page.ProfileScreen"));
  EXPECT_FALSE(shownText("profile-name").isEmpty());
  EXPECT_TRUE(shown("profile-store"));
  click("posFitPage.back");
  ASSERT_TRUE(onPage("page.SettingsScreen"));

  // About this device: the id shortened, copied whole.
  ASSERT_NO_FATAL_FAILURE(openRow("about", "device"));
  ASSERT_TRUE(onPage("page.DeviceInfoScreen"));
  ASSERT_TRUE(vtest::waitUntil([&] { return shown("device-info-value-7"); }));
  // The id every request to the back end carries.
  QString deviceId;
  for (const vtest::FakeRequest& r : backend.requests())
    if (!r.header("X-Device-Id").isEmpty()) deviceId = QString::fromLatin1(r.header("X-Device-Id"));
  ASSERT_EQ(deviceId.size(), 32);
  EXPECT_EQ(shownText("device-info-value-7"), deviceId.left(12) + QChar(0x2026));
  click("device-info-copy");
  EXPECT_EQ(QGuiApplication::clipboard()->text(), deviceId);
  click("posFitPage.back");
  ASSERT_TRUE(onPage("page.SettingsScreen"));

  // English turns the whole app.
  ASSERT_NO_FATAL_FAILURE(openRow("display", "language"));
  ASSERT_TRUE(waitFor("settings-language-en"));
  EXPECT_TRUE(switchOn("settings-language-ar"));
  ASSERT_TRUE(vtest::waitUntil([&] { return notices().isEmpty(); }, std::chrono::seconds(15))) << "the copy's notice";
  ASSERT_NO_FATAL_FAILURE(shot("settings-panel-scroll", "language_panel", "ar"));
  click("settings-language-en");
  ASSERT_TRUE(vtest::waitUntil([&] { return I18n::instance().language() == u"en"; }));
  ASSERT_TRUE(vtest::waitUntil([&] { return shownText("settings-rows-title") == u"Language"; }))
      << shownText("settings-rows-title").toStdString();
  EXPECT_TRUE(switchOn("settings-language-en"));
  ASSERT_NO_FATAL_FAILURE(shot("settings-panel-scroll", "language_panel", "en"));
  click("settings-detail-back");

  // The currency is shown, not chosen.
  ASSERT_NO_FATAL_FAILURE(openRow("device", "currency"));
  ASSERT_TRUE(waitFor("settings-currency-line"));
  EXPECT_TRUE(shownText("settings-currency-line").startsWith(QString::fromUtf16(u"SAR \u2014 ")))
      << shownText("settings-currency-line").toStdString();
  click("settings-currency-line");
  EXPECT_TRUE(shown("settings-currency-panel")) << "a tap changes nothing";
  click("settings-detail-back");

  ASSERT_NO_FATAL_FAILURE(openRow("device", "store"));
  ASSERT_TRUE(vtest::waitUntil([&] { return logoShown(); }, std::chrono::seconds(10)));
  ASSERT_NO_FATAL_FAILURE(shot("settings-store-panel", "store_panel", "en"));

  // Started again with the back end down: English still, and the store as
  // the till kept it.
  backend.stop();
  restartTill();
  ASSERT_NO_FATAL_FAILURE(pinBackIn());
  EXPECT_EQ(I18n::instance().language(), u"en");
  ASSERT_NO_FATAL_FAILURE(toSettings());
  ASSERT_NO_FATAL_FAILURE(openRow("device", "store"));
  ASSERT_TRUE(vtest::waitUntil([&] { return shown("settings-store-name"); }));
  EXPECT_EQ(shownText("settings-store-name"), QString::fromUtf8("Velmora Demo Café"));
  EXPECT_FALSE(shown("settings-store-retry"));
}

TEST_F(SettingsPanelsRoad, NotificationsOffAndOnAndThePreferencesTheInboxLinksTo)
{
  ASSERT_NO_FATAL_FAILURE(pickLanguageOnSignIn(QStringLiteral("en")));
  ASSERT_NO_FATAL_FAILURE(signInAsCashier());
  ASSERT_NO_FATAL_FAILURE(toSettings());
  ASSERT_NO_FATAL_FAILURE(openRow("display", "notifications"));
  ASSERT_TRUE(waitFor("settings-notifications-switch"));
  EXPECT_TRUE(switchOn("settings-notifications-switch"));
  EXPECT_EQ(shownText("settings-notifications-state"), u"Active");
  click("settings-notifications-switch");
  ASSERT_TRUE(vtest::waitUntil([&] { return shownText("settings-notifications-state") == u"Inactive"; }));
  EXPECT_FALSE(switchOn("settings-notifications-switch"));
  click("settings-notifications-switch");
  ASSERT_TRUE(vtest::waitUntil([&] { return shownText("settings-notifications-state") == u"Active"; }));

  // The inbox's item about new events leads to the preferences.
  ASSERT_TRUE(tapUntil("pos-nav-bell", [&] { return shown("page.NotificationsInboxPage"); }));
  ASSERT_TRUE(waitFor("pos-inbox-row-i:n-prefs"));
  ASSERT_NO_FATAL_FAILURE(scrollTo("pos-inbox-row-i:n-prefs"));
  click("pos-inbox-row-i:n-prefs");
  ASSERT_TRUE(onPage("page.NotificationPreferencesPage"));
  ASSERT_TRUE(waitFor("notification-prefs-push-order.customer_arrived"));
  QQuickItem* arrived = find("notification-prefs-push-order.customer_arrived");
  EXPECT_EQ(arrived->property("title").toString(), u"Order Customer Arrived");
  EXPECT_FALSE(find("notification-prefs-push-stock.low_stock")->property("on").toBool()) << "\"push\" false, no \"fcm\"";

  // A push event off: the back end keeps the whole map.
  click("notification-prefs-switch", arrived);
  ASSERT_TRUE(vtest::waitUntil([&] {
    return backend.seed()["notification_preferences"]["order.customer_arrived"]["fcm"] == false;
  }));
  EXPECT_EQ(backend.seed()["notification_preferences"].size(), 4u);
  EXPECT_FALSE(arrived->property("on").toBool());

  // One the back end refuses springs back, and says so.
  backend.seed()["notification_preferences_refused"] = true;
  QQuickItem* newOrder = find("notification-prefs-in-app-order.new");
  click("notification-prefs-switch", newOrder);
  ASSERT_TRUE(vtest::waitUntil([&] { return notices().contains(u"The change was not saved; the switch is back as it was"); }))
      << notices().join(u", ").toStdString();
  ASSERT_TRUE(vtest::waitUntil([&] { return newOrder->property("on").toBool(); }));
  EXPECT_EQ(backend.seed()["notification_preferences"]["order.new"]["in_app"], true);
  click("posFitPage.back");
  ASSERT_TRUE(onPage("page.LayoutScreen"));
  EXPECT_FALSE(shown("page.NotificationPreferencesPage"));
}

TEST_F(SettingsPanelsRoad, TheNewOrderSoundOffAsksAManagerAndCancelKeepsItOn)
{
  ASSERT_NO_FATAL_FAILURE(signInAsCashier());
  ASSERT_NO_FATAL_FAILURE(toSettings());
  ASSERT_NO_FATAL_FAILURE(openRow("display", "sounds"));
  ASSERT_TRUE(waitFor("settings-new-order-chime"));
  EXPECT_TRUE(switchOn("settings-new-order-chime"));
  ASSERT_NO_FATAL_FAILURE(shot("settings-panel-scroll", "sounds_panel", "ar"));
  // English picked on its panel, as the cashier picks it, and back to sounds.
  ASSERT_NO_FATAL_FAILURE(openRow("display", "language"));
  ASSERT_TRUE(waitFor("settings-language-en"));
  click("settings-language-en");
  ASSERT_TRUE(vtest::waitUntil([&] { return I18n::instance().language() == u"en"; }));
  ASSERT_NO_FATAL_FAILURE(openRow("display", "sounds"));
  ASSERT_TRUE(waitFor("settings-new-order-chime"));
  ASSERT_NO_FATAL_FAILURE(shot("settings-panel-scroll", "sounds_panel", "en"));

  click("settings-new-order-chime");
  ASSERT_TRUE(waitFor("approval.dialog"));
  ASSERT_TRUE(vtest::waitForAnimations(view.get()));
  click("voDialog.secondary", find("approval.dialog"));
  ASSERT_TRUE(vtest::waitUntil([&] { return !shown("approval.dialog"); }));
  ASSERT_TRUE(vtest::waitUntil([&] { return switchOn("settings-new-order-chime"); }));
  EXPECT_TRUE(find("settings-new-order-chime")->isEnabled());
  EXPECT_EQ(shownText("settings-chime-line"), u"Rings for every online/app order, even with other sounds off");

  click("settings-new-order-chime");
  ASSERT_NO_FATAL_FAILURE(managerApproves(QStringLiteral("2468")));
  ASSERT_TRUE(vtest::waitUntil([&] { return !switchOn("settings-new-order-chime"); }));
  EXPECT_EQ(shownText("settings-chime-line"), u"Off: new orders will not ring");

  // The master switch off leaves the slider to the new-order sound, which is off.
  click("settings-sounds-master");
  ASSERT_TRUE(vtest::waitUntil([&] { return !switchOn("settings-sounds-master"); }));
  EXPECT_FALSE(find("settings-sounds-taps")->isEnabled());
  EXPECT_FALSE(find("settings-sounds-volume")->isEnabled());
  EXPECT_TRUE(find("settings-sounds-test")->isEnabled());
}

}  // namespace
}  // namespace vel
