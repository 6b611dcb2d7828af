// The root QML drawn offscreen on the till's own start-up: the splash, then
// the sign-in route, in Arabic and right to left.
#include <gtest/gtest.h>

#include <QAbstractAnimation>
#include <QCoroTask>
#include <QDir>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQmlProperty>
#include <QQuickItem>
#include <QPointer>
#include <QQuickView>
#include <QSet>
#include <QStandardPaths>
#include <stdexcept>

#include "core/helpers/cache_helper.h"
#include "core/i18n/app_i18n.h"
#include "core/routes/app_router.h"
#include "core/routes/navigation.h"
#include "app_root/app_providers.h"
#include "app_root/app_startup.h"
#include "app_root/composition_root.h"
#include "core/startup/root_view.h"
#include "core/theme/app_tokens.h"
#include "core/theme/pos_theme_controller.h"
#include "core/state/cubit.h"
#include "core/ui/zoom/pos_zoom.h"
#include "core/ui/zoom/screen_util.h"
#include "qml_view_host.h"
#include "test_platform.h"
#include "test_support.h"
#include "core/ui/app_window.h"

namespace vel {

namespace {

using vtest::findItem;

QString textOf(QQuickItem* item) { return item ? item->property("text").toString() : QString(); }

// While it stands, the thread's animations keep the time they started at:
// it never advances them. Its end hands them back to Qt's own clock, from
// where they stood.
class HeldAnimationClock : public QAnimationDriver {
 public:
  HeldAnimationClock() { install(); }
  ~HeldAnimationClock() override { uninstall(); }
  qint64 elapsed() const override { return 0; }

 protected:
  void start() override {}
  void stop() override {}
};

class RootViewTest : public ::testing::Test {
 protected:
  void SetUp() override {
    QStandardPaths::setTestModeEnabled(true);
    QDir(QStandardPaths::writableLocation(QStandardPaths::AppDataLocation)).removeRecursively();
    setAppWindow(nullptr);
  }
  void TearDown() override {
    view.reset();
    setAppWindow(nullptr);
    CubitBase::setObserver(nullptr);
  }

  // As the app's entry routine does: the root first, then the start-up.
  void start(QStringList args = {}, std::optional<QList<StartupStep>> steps = std::nullopt) {
    vtest::QmlViewOptions options{.size = {1194, 834}};
    options.beforeCreate = [this](QQuickView& v) {
      root.serve(*v.engine());
      root.core().providers().appRoot().setWindow(&v);
    };
    QString why;
    view = vtest::showQml("import Velmora\nRoot {}", options, &why);
    ASSERT_TRUE(view) << why.toStdString();
    vtest::start([this, args, steps] { return vel::main(root, args, steps); });
  }
  QQuickItem* find(const QString& name) { return findItem(view->contentItem(), name); }

  CompositionRoot root{nullptr, vtest::testPlatform()};
  std::unique_ptr<QQuickView> view;
};

}  // namespace

TEST_F(RootViewTest, ShowsTheSplashThenTheSignInRouteInArabic) {
  start();
  ASSERT_TRUE(vtest::waitUntil([&] { return find("page.SplashScreen") != nullptr; }));
  EXPECT_EQ(textOf(find("splash.caption")), "نقطة البيع");
  ASSERT_TRUE(find("dovikLoader"));

  ASSERT_TRUE(vtest::waitUntil([&] { return find("page.LoginScreen") != nullptr; }));
  EXPECT_EQ(root.core().router().location(), "/LoginScreen");
  EXPECT_EQ(root.core().router().depth(), 1);
  EXPECT_EQ(textOf(findItem(find("page.LoginScreen"), "login.title")), "ادخل على حسابك");
  EXPECT_TRUE(I18n::instance().isRtl());
  QQuickItem* shown = qobject_cast<QQuickItem*>(view->rootObject());
  EXPECT_TRUE(shown->property("rightToLeft").toBool());
  EXPECT_TRUE(root.core().router().navigation().isMounted());
  EXPECT_EQ(root.core().router().navigation().currentPath(), "/LoginScreen");

  // The holder made with the root view, and no others yet; the offline
  // queue's holder is the root's, started with the root view.
  EXPECT_TRUE(root.core().providers().createdHolders().contains("SettingCubit"));
  ASSERT_TRUE(&root.offlineSync().cubit());
  EXPECT_TRUE(vtest::waitUntil([this] { return root.offlineSync().cubit().started(); }));
  EXPECT_FALSE(root.core().providers().createdHolders().contains("LayoutCubit"));

  // The wrapper chain stands around the navigator.
  for (const char* host : {"appNoticeHost", "appUpdateStartupGate", "syncOnlyBannerLayer", "newOrderAlertHost",
                           "loadingOverlayHost", "rootNavigator"})
    EXPECT_TRUE(find(host)) << host;
  EXPECT_FALSE(find("storeSyncOnly.banner"));
  // The update gate checks through the root's own update holder.
  EXPECT_EQ(QQmlProperty::read(find("appUpdateStartupGate"), "cubit").value<QObject*>(),
            root.core().providers().appUpdateCubit());

  EXPECT_TRUE(vtest::compareShot(vtest::settledGrab(view.get()), "root_login.png"));
}

// The sign-in page is made while the splash plays and shown at its end; the
// navigator lets it go once the stack no longer holds it, as it does a page
// it made itself.
TEST_F(RootViewTest, ThePageMadeDuringTheSplashIsShownAndGoesWhenLeft) {
  start();
  ASSERT_TRUE(vtest::waitUntil([&] { return find("page.LoginScreen") != nullptr; }));
  QPointer<QQuickItem> login = find("page.LoginScreen");
  EXPECT_EQ(root.core().router().currentPageItem(), login.data());
  EXPECT_FALSE(find("page.SplashScreen"));
  // It fills the window as a page made from its source does, also resized.
  EXPECT_EQ(login->width(), 1194);
  view->resize(900, 700);
  EXPECT_TRUE(vtest::waitUntil([&] { return login->width() == 900 && login->height() == 700; }));

  ASSERT_TRUE(root.core().router().replace("/pinCodeScreen"));
  ASSERT_TRUE(vtest::waitUntil([&] { return find("page.PinCodeScreen") != nullptr; }));
  EXPECT_TRUE(vtest::waitUntil([&] {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return login.isNull();
  }));
}

// With a token the page made ahead is the PIN screen, with its arguments.
TEST_F(RootViewTest, WithATokenThePinScreenIsMadeDuringTheSplash) {
  {
    CacheHelper earlier;
    ASSERT_TRUE(earlier.init().result());
    earlier.putString("token", "cached-token").waitForFinished();
  }
  start();
  ASSERT_TRUE(vtest::waitUntil([&] { return find("page.PinCodeScreen") != nullptr; }));
  EXPECT_EQ(root.core().router().currentPageItem(), find("page.PinCodeScreen"));
  EXPECT_FALSE(QQmlProperty::read(find("page.PinCodeScreen"), "lock").toBool());
  EXPECT_FALSE(find("page.SplashScreen"));
}

TEST_F(RootViewTest, WithATokenAndAnimationsOffTheSplashGoesStraightToThePinScreen) {
  // Kept in the file the start-up opens, by a store gone before it starts.
  {
    CacheHelper earlier;
    ASSERT_TRUE(earlier.init().result());
    earlier.putString("token", "cached-token").waitForFinished();
  }
  root.core().providers().appRoot().setAnimationsDisabled(true);
  start();
  ASSERT_TRUE(vtest::waitUntil([&] { return find("page.PinCodeScreen") != nullptr; }));
  EXPECT_FALSE(QQmlProperty::read(find("page.PinCodeScreen"), "lock").toBool());

  root.core().router().push("/pinCodeScreen?lock=1");
  ASSERT_TRUE(vtest::waitUntil([&] {
    QQuickItem* top = root.core().router().currentPageItem();
    return top && QQmlProperty::read(top, "lock").toBool();
  }));
}

TEST_F(RootViewTest, AnUnknownLocationShowsASpinnerThenTheInitialLocation) {
  root.core().providers().appRoot().setAnimationsDisabled(true);
  start();
  ASSERT_TRUE(vtest::waitUntil([&] { return find("page.LoginScreen") != nullptr; }));
  root.core().router().go("/no-such-page");
  EXPECT_EQ(root.core().router().currentPageName(), "RouteErrorPage");
  ASSERT_TRUE(vtest::waitUntil([&] { return root.core().router().location() == "/LoginScreen"; }));
  ASSERT_TRUE(vtest::waitUntil([&] { return find("page.LoginScreen") != nullptr; }));
}

TEST_F(RootViewTest, AFailedStepShowsTheFatalErrorPageWithARetry) {
  bool broken = true;
  auto steps = defaultStartupSteps(root);
  for (auto& s : steps)
    if (s.name == "soundService")
      s.run = [&]() -> QCoro::Task<void> {
        if (broken) throw std::runtime_error("the sound device is missing");
        co_return;
      };
  start({}, steps);
  ASSERT_TRUE(vtest::waitUntil([&] { return find("startup.failure") != nullptr; }));
  EXPECT_EQ(textOf(find("startup.failure.reason")), "the sound device is missing");
  ASSERT_TRUE(find("startup.retry"));
  EXPECT_FALSE(find("page.SplashScreen"));

  broken = false;
  root.core().providers().appRoot().retryStartup();
  ASSERT_TRUE(vtest::waitUntil([&] { return find("page.LoginScreen") != nullptr; }));
  EXPECT_FALSE(find("startup.failure"));
}

// The cashier's kept zoom reaches the pages through the root's own objects:
// the start-up loads it into the root's zoom, the root view reports its
// window to the root's scaling, and the app shell zooms every page by it.
TEST_F(RootViewTest, TheKeptZoomScalesEveryPageThroughTheRootsScreenScaling) {
  // Kept in the file the start-up opens, by a store gone before it starts.
  {
    CacheHelper earlier;
    ASSERT_TRUE(earlier.init().result());
    earlier.putInt(PosZoom::kKey, 120).waitForFinished();
  }
  root.core().providers().appRoot().setAnimationsDisabled(true);
  start();
  ASSERT_TRUE(vtest::waitUntil([&] { return find("page.LoginScreen") != nullptr; }));
  EXPECT_EQ(root.core().posZoom().percent(), 120);
  const ScreenUtil& screen = root.core().screenUtil();
  ASSERT_TRUE(vtest::waitUntil([&] { return screen.windowWidth() == 1194 && screen.windowHeight() == 834; }));
  EXPECT_NEAR(screen.zoom(), 1.2, 1e-9);

  // The pages are laid out in the zoomed box and scaled up to fill the window.
  QQuickItem* host = find("appNoticeHost");
  ASSERT_TRUE(host && host->parentItem());
  QQuickItem* box = host->parentItem();
  EXPECT_NEAR(box->scale(), 1.2, 1e-9);
  EXPECT_NEAR(box->width(), 1194 / 1.2, 1e-6);
}

// The splash and a themed placeholder page in the three palettes: each page's
// canvas is the palette's own, and each matches its kept reference.
TEST_F(RootViewTest, PlaceholderPagesFollowTheThreePalettes) {
  // The file the start-up opens is there and opens, empty.
  {
    CacheHelper earlier;
    ASSERT_TRUE(earlier.init().result());
  }
  // The splash is compared as it looks before its run: the animation clock
  // is held until it has been grabbed, so no step of the run is drawn first
  // however slow the machine.
  {
    HeldAnimationClock held;
    start();
    ASSERT_TRUE(vtest::waitUntil([&] { return find("page.SplashScreen") != nullptr; }));
    EXPECT_TRUE(vtest::compareShot(vtest::settledGrab(view.get()), "root_splash.png"));
  }
  ASSERT_TRUE(vtest::waitUntil([&] { return find("page.LoginScreen") != nullptr; }));

  const struct {
    const char* appearance;
    AppTokens (*palette)(const PosThemeData&);
  } cases[] = {{"light", &AppTokens::light}, {"dark", &AppTokens::navy}, {"black", &AppTokens::black}};
  QSet<QRgb> canvases;
  for (const auto& c : cases) {
    QCoro::waitFor(root.core().theme().setAppearance(QString::fromLatin1(c.appearance)));
    const QRgb expected = c.palette(root.core().theme().current()).canvas;
    canvases.insert(expected);
    // The colour transition runs for 200 ms; the page settles on the palette.
    QImage shot;
    EXPECT_TRUE(vtest::waitUntil([&] {
      shot = vtest::settledGrab(view.get());
      return qRgb(qRed(shot.pixel(4, 4)), qGreen(shot.pixel(4, 4)), qBlue(shot.pixel(4, 4))) ==
             qRgb(qRed(expected), qGreen(expected), qBlue(expected));
    })) << c.appearance;
    EXPECT_TRUE(vtest::compareShot(shot, QStringLiteral("root_placeholder_%1.png").arg(QString::fromLatin1(c.appearance))));
  }
  EXPECT_EQ(canvases.size(), 3);
  QCoro::waitFor(root.core().theme().setAppearance(QStringLiteral("store")));
}

}  // namespace vel
