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
#include "core/helpers/cache_helper.h"
#include "core/i18n/app_i18n.h"
#include "core/routes/app_router.h"
#include "app_root/app_providers.h"
#include "app_root/app_startup.h"
#include "core/startup/root_view.h"
#include "core/state/cubit.h"
#include "di/service_locator.h"
#include "fake_backend.h"
#include "test_support.h"

using namespace vel;

namespace {

using vtest::findItem;

class SignInRoadTest : public ::testing::Test {
 protected:
  void SetUp() override
  {
    QStandardPaths::setTestModeEnabled(true);
    QDir(QStandardPaths::writableLocation(QStandardPaths::AppDataLocation)).removeRecursively();
    ServiceLocator::instance().resetForTesting();
    AppRouter::resetForTesting();
    AppRoot::instance().resetForTesting();
    AppProviders::instance().resetForTesting();
    setStartupStepsForTesting({});
    I18n::instance().resetForTesting();
    vtest::installAuthRoutes(backend);
    ASSERT_TRUE(backend.start());
    qputenv("VELMORA_API_BASE_URL", backend.apiUrl().toUtf8());
    AppRoot::instance().setAnimationsDisabled(true);

    view = std::make_unique<QQuickView>();
    view->setResizeMode(QQuickView::SizeRootObjectToView);
    view->resize(1280, 900);
    view->engine()->addImportPath(QStringLiteral("qrc:/"));
    AppRoot::instance().setWindow(view.get());
    auto* component = new QQmlComponent(view->engine(), view.get());
    component->setData("import Velmora\nRoot {}", QUrl());
    auto* item = qobject_cast<QQuickItem*>(component->create());
    ASSERT_TRUE(item) << component->errorString().toStdString();
    view->setContent(QUrl(), component, item);
    view->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(view.get()));
    vtest::start([] { return vel::main({}); });
    ASSERT_TRUE(waitFor("page.LoginScreen"));
  }
  void TearDown() override
  {
    view.reset();
    setStartupStepsForTesting({});
    AppRoot::instance().resetForTesting();
    AppProviders::instance().resetForTesting();
    CubitBase::setObserver(nullptr);
    qunsetenv("VELMORA_API_BASE_URL");
  }

  // Popups live in the window's overlay, beside the pages.
  QQuickItem* find(const QString& name)
  {
    QQuickItem* top = view->contentItem()->parentItem() ? view->contentItem()->parentItem() : view->contentItem();
    return findItem(top, name);
  }
  QQuickItem* waitFor(const QString& name)
  {
    QQuickItem* hit = nullptr;
    vtest::waitUntil([&] { return (hit = find(name)) && hit->width() > 0; }, std::chrono::seconds(10));
    return hit;
  }
  // A tap with its own time stamp, well apart from the last one, as a
  // cashier's finger gives them (the code keypad drops double touches).
  void click(const QString& name, QQuickItem* within = nullptr)
  {
    QQuickItem* item = within ? findItem(within, name) : waitFor(name);
    ASSERT_TRUE(item) << name.toStdString();
    stamp_ += 1000;
    const QPointF c = item->mapToScene(QPointF(item->width() / 2, item->height() / 2));
    QMouseEvent press(QEvent::MouseButtonPress, c, c, view->mapToGlobal(c.toPoint()), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    press.setTimestamp(stamp_);
    QGuiApplication::sendEvent(view.get(), &press);
    QMouseEvent release(QEvent::MouseButtonRelease, c, c, view->mapToGlobal(c.toPoint()), Qt::LeftButton,
                        Qt::NoButton, Qt::NoModifier);
    release.setTimestamp(stamp_ + 5);
    QGuiApplication::sendEvent(view.get(), &release);
    QCoreApplication::processEvents();
  }
  template <class Pred>
  bool tapUntil(const QString& name, Pred shown)
  {
    for (int i = 0; i < 5; ++i) {
      click(name);
      if (vtest::waitUntil(shown, std::chrono::seconds(1))) return true;
    }
    return false;
  }
  void keypad(const char* keys)
  {
    for (const char* k = keys; *k; ++k) click(QStringLiteral("codeKeypad.key.") + QChar(*k));
  }
  void pin(const QString& padName, const char* digits)
  {
    QQuickItem* pad = waitFor(padName);
    ASSERT_TRUE(pad) << padName.toStdString();
    for (const char* d = digits; *d; ++d) click(QStringLiteral("pin-key-") + QChar(*d), pad);
  }
  void typeInto(const QString& field, const QString& text)
  {
    QQuickItem* box = waitFor(field);
    ASSERT_TRUE(box) << field.toStdString();
    click(field);
    for (QQuickItem* child : box->childItems())
      if (child->inherits("QQuickTextInput")) child->forceActiveFocus();
    for (const QChar ch : text) QTest::keyClick(view.get(), ch.toLatin1());
  }
  bool onPage(const char* page) { return waitFor(QString::fromLatin1(page)) != nullptr; }
  void lock()
  {
    appRouter()->push("/pinCodeScreen?lock=1");
    ASSERT_TRUE(vtest::waitUntil([] { return appRouter()->currentPageName() == "PinCodeScreen"; }));
  }

  vtest::FakeBackend backend;
  std::unique_ptr<QQuickView> view;
  ulong stamp_ = 10'000;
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
  ASSERT_TRUE(onPage("page.LayoutScreen")) << appRouter()->location().toStdString();
  EXPECT_EQ(appRouter()->location(), "/layoutScreen");

  // The idle lock: the PIN opens the till again and returns to the main screen.
  lock();
  pin("pin.pad", "4321");
  ASSERT_TRUE(vtest::waitUntil([] { return appRouter()->currentPageName() == "LayoutScreen"; }));
  EXPECT_EQ(backend.requestsTo("/api/auth/user/pos-pin/verify", "POST").size(), 1);

  // The back end goes away: the PIN checked online a moment ago still opens
  // it, once its offline record is written (in the background).
  ASSERT_TRUE(vtest::waitUntil([] { return vel::CacheHelper::getDataString("offline_pos_pin_verifier_v1").has_value(); },
                               std::chrono::seconds(15)));
  backend.stop();
  lock();
  pin("pin.pad", "4321");
  ASSERT_TRUE(vtest::waitUntil([] { return appRouter()->currentPageName() == "LayoutScreen"; },
                               std::chrono::seconds(15)))
      << (find("pin.status") ? find("pin.status")->property("text").toString().toStdString() : "");
}

TEST_F(SignInRoadTest, TheDemoOwnerChoosesAPinAndABranch)
{
  // Right after start the screen may still be settling: tap until it shows.
  ASSERT_TRUE(tapUntil("login.mode.email", [&] { return find("login.email") != nullptr; }));
  typeInto("login.email", "owner@demo.test");
  typeInto("login.password", "demo-owner-pass");
  click("login.submit");
  ASSERT_TRUE(onPage("page.PinCodeScreen")) << appRouter()->location().toStdString();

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
  ASSERT_TRUE(onPage("page.BranchSelectionScreen")) << appRouter()->location().toStdString();
  click("branch.card.12");
  ASSERT_TRUE(onPage("page.LayoutScreen")) << appRouter()->location().toStdString();
  EXPECT_EQ(vel::CacheHelper::getDataString("branchId"), "12");
}
