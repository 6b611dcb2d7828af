// The update gate's reactions to the check's states, the 426 road, and the
// update-required screen that cannot be left.
#include <QCoroTask>
#include <QtGui/QGuiApplication>
#include <QtQml/QQmlComponent>
#include <QtQml/QQmlEngine>
#include <QtQuick/QQuickItem>
#include <QtQuick/QQuickView>
#include <QtTest/QTest>
#include <gtest/gtest.h>

#include "core/env/app_info.h"
#include "core/i18n/app_i18n.h"
#include "core/network/http_helper.h"
#include "core/updates/app_update_gate.h"
#include "core/updates/force_update_info.h"
#include "core/updates/update_required_screen.h"
#include "qml_view_host.h"
#include "test_support.h"

namespace vel {
using Json = nlohmann::ordered_json;

namespace {

QCoro::Task<PackageInfo> gatePackage77() { co_return PackageInfo{"Velmora", "2.5.0", "77"}; }

// Hands out the queued replies in order, one per check. An empty queue answers up to date, so an
// additional check changes nothing for the gate.
class QueueApi : public AppUpdateApi {
 public:
  std::vector<Json> replies;
  QCoro::Task<AppUpdateResponse> checkForUpdate(AppUpdateRequest) override {
    // Copied before the erase below, which would leave a reference to the front element invalid.
    Json next = replies.empty() ? Json::parse(R"({"status":"up_to_date"})") : replies.front();
    if (!replies.empty()) replies.erase(replies.begin());
    co_return AppUpdateResponse::fromJson(next);
  }
};

// Downloads succeed at once, so a patch_available reply ends as PatchReady in these tests. The
// unreachable-server fallback finds no patch.
class DownloadingUpdater : public AppUpdater {
 public:
  bool isAvailable() const override { return true; }
  QCoro::Task<bool> checkForPatch() override { co_return false; }
  QCoro::Task<bool> downloadLatestPatch() override { co_return true; }
  std::optional<int> currentPatchNumber() const override { return std::nullopt; }
};

// Accepts and records any link, without the https rule of the real opener, so the tests see
// exactly what was passed on.
class RecordingOpener : public UpdateUrlOpener {
 public:
  QStringList opened;
  bool open(const QString& link) override {
    opened << link;
    return true;
  }
};

class GateTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The language belongs to a shared instance that outlives a test, so it is set anew for each
    // one.
    I18n::instance().setCurrentLanguage("en");
    api = std::make_shared<QueueApi>();
    opener = std::make_shared<RecordingOpener>();
    AppUpdatePlatform platform;
    platform.deviceModel = []() -> QCoro::Task<QString> { co_return QString("Till"); };
    platform.package = AppInfo{&gatePackage77};
    cubit = std::make_unique<AppUpdateCubit>(
        std::make_shared<AppUpdateService>(api, std::make_shared<DownloadingUpdater>(), platform), opener);
    gate.setCubit(cubit.get());
    gate.setUpdateRequired(&required);
  }
  // Queues a reply, triggers a check the way a return to the foreground does, and waits for the
  // cubit to settle. Each call adds to the same fixture state, so a test can follow how the gate
  // reacts to a series of checks.
  void checkWith(const char* reply) {
    api->replies.push_back(Json::parse(reply));
    const int before = changes;
    auto c = QObject::connect(cubit.get(), &CubitBase::stateChanged, [&] { ++changes; });
    gate.resumed();
    // Both conditions are needed: the cubit is also not busy before the check begins, and its
    // first change only announces the check.
    ASSERT_TRUE(vtest::waitUntil([&] { return changes > before && !cubit->busy(); }));
    // Without this, the next call would add a second connection and each change would be counted
    // twice.
    QObject::disconnect(c);
  }

  std::shared_ptr<QueueApi> api;
  std::shared_ptr<RecordingOpener> opener;
  std::unique_ptr<AppUpdateCubit> cubit;
  // The till's update-required screen, as the root makes it.
  UpdateRequiredModel required;
  // Last of the linked members, so it is destroyed first, while the cubit and the screen it was
  // given by plain pointer still exist.
  AppUpdateGateController gate;
  int changes = 0;
};

TEST_F(GateTest, AStoreBannerShowsOnceAndAPatchBannerReplacesIt) {
  checkWith(R"({"status":"store_update","update_url":"https://dl/v3","message_en":"New!"})");
  ASSERT_TRUE(gate.bannerVisible());
  EXPECT_EQ(gate.bannerMessage(), "New!");
  EXPECT_FALSE(gate.bannerActionLabel().isEmpty());
  // Closed by hand, so the next check can tell a banner that came back from one that was still
  // there.
  gate.closeBanner();

  // The same state again on a return to the foreground: no second banner.
  checkWith(R"({"status":"store_update","update_url":"https://dl/v3","message_en":"New!"})");
  EXPECT_FALSE(gate.bannerVisible());
  // A status other than the known ones, with a link, gives the LinkReady state, for which the gate
  // shows no banner.
  checkWith(R"({"status":"beta","update_url":"https://dl/b"})");
  EXPECT_FALSE(gate.bannerVisible());

  checkWith(R"({"status":"patch_available","message_en":"Restart to update"})");
  ASSERT_TRUE(gate.bannerVisible());
  EXPECT_EQ(gate.bannerMessage(), "Restart to update");
  // A patch has no link to open, so its banner carries only the message and no action.
  EXPECT_TRUE(gate.bannerActionLabel().isEmpty());

  // In Arabic the Arabic text of the pair is shown.
  I18n::instance().setCurrentLanguage("ar");
  checkWith(R"({"status":"patch_available","message_ar":"أعد التشغيل"})");
  EXPECT_EQ(gate.bannerMessage(), "أعد التشغيل");
  // Put back because the instance is shared with tests outside this fixture.
  I18n::instance().setCurrentLanguage("en");
}

TEST_F(GateTest, TheBannerActionHidesTheBannerThenOpensTheLink) {
  checkWith(R"({"status":"store_update","update_url":"https://dl/v3"})");
  gate.pressBannerAction();
  EXPECT_FALSE(gate.bannerVisible());
  // The link comes from the cubit's state, through the opener it was built with, and is passed on
  // once.
  EXPECT_EQ(opener->opened, QStringList{"https://dl/v3"});
}

TEST_F(GateTest, AForcedStateShowsTheScreenOnceAndAnEmptyLinkShowsNothing) {
  // Forced but without a link: the screen cannot be left, so showing it with nothing to open would
  // lock the till.
  checkWith(R"({"status":"store_update","force":true})");
  EXPECT_FALSE(required.shown());
  checkWith(R"({"status":"store_update","force":true,"update_url":"https://dl/req"})");
  ASSERT_TRUE(required.shown());
  EXPECT_EQ(required.link(), "https://dl/req");
  // The reply had no message, so the default pair for a required update is used.
  EXPECT_EQ(required.messageEn(), UpdateMessages::updateRequired().en);
  // A second forced state (or 426) in this till shows nothing new.
  EXPECT_FALSE(required.showFromReplyBody(Json::parse(R"({"update_url":"https://other"})")));
  EXPECT_EQ(required.link(), "https://dl/req");
}

// The gate hosts the screen it is given: the 426 road's context of last
// resort while no page is shown, given up when the gate goes or hosts
// another; a gate given none shows nothing of a forced state.
TEST_F(GateTest, TheGateHostsTheScreenItIsGiven) {
  EXPECT_EQ(required.host(), &gate);
  {
    AppUpdateGateController later;
    later.setUpdateRequired(&required);
    // The gate that was given the screen last becomes its host, even though the first one still
    // refers to it.
    EXPECT_EQ(required.host(), &later);
  }
  // When the later gate goes, the host is cleared and does not fall back to the first gate.
  EXPECT_EQ(required.host(), nullptr);
  gate.setUpdateRequired(nullptr);
  UpdateRequiredModel other;
  gate.setUpdateRequired(&other);
  EXPECT_EQ(other.host(), &gate);
  // Taking on another screen must leave the first without a host, so that a screen has one only
  // while a gate really holds it.
  EXPECT_EQ(required.host(), nullptr);
  gate.setUpdateRequired(nullptr);
  EXPECT_EQ(other.host(), nullptr);
  // This reply has a link and would show the screen if the gate had one.
  checkWith(R"({"status":"store_update","force":true,"update_url":"https://dl/req"})");
  EXPECT_FALSE(required.shown());
  EXPECT_FALSE(other.shown());
}

TEST(ForceUpdateInfo, ReadsA426Body) {
  // The link is trimmed and may come from download_url. A plain "message" is taken as the Arabic
  // text, and the English one stays empty.
  auto info = ForceUpdateInfo::fromJson(Json::parse(R"({"download_url":" https://dl/x ","message":"حدّث"})"));
  ASSERT_TRUE(info);
  EXPECT_EQ(info->link, "https://dl/x");
  EXPECT_EQ(info->messageAr, "حدّث");
  EXPECT_FALSE(info->messageEn);
  // An update_url that is present but blank still wins over download_url, so there is no usable
  // link and no result. Only a missing or null one, as in the case after next, lets download_url
  // take over.
  EXPECT_FALSE(ForceUpdateInfo::fromJson(Json::parse(R"({"update_url":"   ","download_url":"https://dl/x"})")));
  EXPECT_FALSE(ForceUpdateInfo::fromJson(Json::parse(R"({"update_url":"","download_url":"https://dl/x"})")));
  EXPECT_EQ(ForceUpdateInfo::fromJson(Json::parse(R"({"update_url":null,"download_url":"https://d"})"))->link, "https://d");
  // A number is turned into text here, unlike in the update check, where a numeric message_en
  // makes the reply unreadable.
  EXPECT_EQ(ForceUpdateInfo::fromJson(Json::parse(R"({"update_url":"u","message_en":12})"))->messageEn, "12");
  // A body that is not an object gives no result instead of an exception.
  EXPECT_FALSE(ForceUpdateInfo::fromJson(Json::parse("[]")));
}

TEST(UpdateRequired, A426BodyShowsTheScreenWithDefaults) {
  UpdateRequiredModel required;
  // With no page and no gate there is nowhere to show it.
  EXPECT_FALSE(required.showFromReplyBody(Json::parse(R"({"download_url":"https://dl/x"})")));
  EXPECT_FALSE(required.shown());
  QObject host;
  // A plain QObject is enough as a host for the model. It is declared after the model, so it goes
  // first when the test ends.
  required.setHost(&host);
  // Now that there is a host, only the blank link can be the reason that nothing is shown.
  required.showFromReplyBody(Json::parse(R"({"update_url":"   "})"));
  EXPECT_FALSE(required.shown());
  required.showFromReplyBody(Json::parse(R"({"download_url":"https://dl/x","message":"حدّث التطبيق"})"));
  ASSERT_TRUE(required.shown());
  EXPECT_EQ(required.messageAr(), "حدّث التطبيق");
  EXPECT_EQ(required.messageEn(), UpdateRequiredModel::kDefaultEn);
  // Another till's screen was not shown.
  EXPECT_FALSE(UpdateRequiredModel().shown());
}

TEST(UpdateRequired, TheScreenCannotBeLeft) {
  auto opener = std::make_shared<RecordingOpener>();
  UpdateRequiredModel required(opener);

  QString why;
  // The page below the gate takes focus and counts its key presses and clicks, so input that gets
  // past the screen shows up as a higher count.
  const std::unique_ptr<QQuickView> shown = vtest::showQml(R"(
import QtQuick
import Velmora
AppUpdateStartupGate {
    id: gate
    width: 800; height: 600
    controller.active: false
    property int keysSeen: 0
    property int clicksSeen: 0
    Rectangle {
        objectName: "page"
        anchors.fill: parent
        focus: true
        Keys.onPressed: (e) => { gate.keysSeen++; e.accepted = true }
        MouseArea { anchors.fill: parent; onClicked: gate.clicksSeen++ }
    }
}
)", {.size = {800, 600}}, &why);
  ASSERT_TRUE(shown) << why.toStdString();
  QQuickView& view = *shown;
  auto* item = view.rootObject();
  QObject* root = item;
  // The app shell gives the gate the root's screen.
  item->setProperty("updateRequired", QVariant::fromValue(&required));
  auto* page = item->findChild<QQuickItem*>("page");
  ASSERT_TRUE(page);
  page->forceActiveFocus();
  // Proves that the page does receive keys beforehand. Without this, an unchanged count later
  // could simply mean that it had no focus.
  QTest::keyClick(&view, Qt::Key_A);
  EXPECT_EQ(root->property("keysSeen").toInt(), 1);

  QObject context;
  // True means that this call showed the screen. Both messages are left out, so the default texts
  // appear.
  ASSERT_TRUE(required.showOnce(&context, std::nullopt, std::nullopt, "https://dl/req"));
  QQuickItem* screen = nullptr;
  // The screen has to exist and hold the focus before keys are sent; sent too early, they would
  // still reach the page.
  ASSERT_TRUE(vtest::waitUntil([&] {
    screen = item->findChild<QQuickItem*>("updateRequiredScreen");
    return screen && screen->hasActiveFocus();
  }));
  EXPECT_EQ(item->findChild<QObject*>("update_required_message_ar")->property("text").toString(),
            UpdateRequiredModel::kDefaultAr);

  // Back in every form, and clicks and keys meant for the page below.
  for (auto key : {Qt::Key_Back, Qt::Key_Escape, Qt::Key_Backspace, Qt::Key_A}) QTest::keyClick(&view, key);
  QTest::keyClick(&view, Qt::Key_Left, Qt::AltModifier);
  // A point in the corner, where the page's mouse area lies underneath.
  QTest::mouseClick(&view, Qt::LeftButton, {}, QPoint(20, 20));
  // Still the single key press from before the screen was shown.
  EXPECT_EQ(root->property("keysSeen").toInt(), 1);
  EXPECT_EQ(root->property("clicksSeen").toInt(), 0);
  EXPECT_TRUE(required.shown());
  // Even an explicit request to leave is refused, so the screen does not depend on key handling
  // alone to stay.
  EXPECT_FALSE(required.requestLeave());
  EXPECT_TRUE(screen->isVisible());
  // The page is disabled as well as covered, so it cannot take keys or clicks while the screen is
  // up.
  EXPECT_FALSE(page->isEnabled());

  // Pressing the button opens the link and the screen stays, so it can be
  // pressed again.
  auto* button = item->findChild<QQuickItem*>("update_required_button");
  ASSERT_TRUE(button);
  // Mouse events are sent in window coordinates, so the button's centre is first mapped from its
  // own coordinates to the scene.
  const QPointF centre = button->mapToScene(QPointF(button->width() / 2, button->height() / 2));
  QTest::mouseClick(&view, Qt::LeftButton, {}, centre.toPoint());
  QTest::mouseClick(&view, Qt::LeftButton, {}, centre.toPoint());
  // One entry per click: opening the link neither closes the screen nor uses up the button.
  EXPECT_EQ(opener->opened, (QStringList{"https://dl/req", "https://dl/req"}));
  EXPECT_TRUE(required.shown());
}

}  // namespace

}  // namespace vel
