#pragma once
// The till as the program starts it: the real root view in an offscreen
// window, the entry routine with the real composition root, the fake back
// end with the demo accounts. Worked only through the screens' objectNames,
// with taps as a cashier's finger gives them.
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

#include "app_root/app_providers.h"
#include "app_root/app_startup.h"
#include "app_root/composition_root.h"
#include "auth_routes.h"
#include "core/i18n/app_i18n.h"
#include "core/routes/app_router.h"
#include "core/startup/root_view.h"
#include "core/state/cubit.h"
#include "di/service_locator.h"
#include "fake_backend.h"
#include "test_support.h"

namespace vtest {

class TillRoad : public ::testing::Test {
 protected:
  void SetUp() override
  {
    QStandardPaths::setTestModeEnabled(true);
    QDir(QStandardPaths::writableLocation(QStandardPaths::AppDataLocation)).removeRecursively();
    vel::ServiceLocator::instance().resetForTesting();
    vel::AppRouter::resetForTesting();
    vel::AppRoot::instance().resetForTesting();
    vel::AppProviders::instance().resetForTesting();
    root = std::make_unique<vel::CompositionRoot>();
    vel::setStartupStepsForTesting({});
    vel::I18n::instance().resetForTesting();
    installAuthRoutes(backend);
    ASSERT_TRUE(backend.start());
    qputenv("VELMORA_API_BASE_URL", backend.apiUrl().toUtf8());
    vel::AppRoot::instance().setAnimationsDisabled(true);

    view = std::make_unique<QQuickView>();
    view->setResizeMode(QQuickView::SizeRootObjectToView);
    view->resize(1280, 900);
    view->engine()->addImportPath(QStringLiteral("qrc:/"));
    vel::AppRoot::instance().setWindow(view.get());
    auto* component = new QQmlComponent(view->engine(), view.get());
    component->setData("import Velmora\nRoot {}", QUrl());
    auto* item = qobject_cast<QQuickItem*>(component->create());
    ASSERT_TRUE(item) << component->errorString().toStdString();
    view->setContent(QUrl(), component, item);
    view->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(view.get()));
    start([this] { return vel::main(*root, {}); });
    ASSERT_TRUE(waitFor("page.LoginScreen"));
  }
  void TearDown() override
  {
    view.reset();
    root.reset();
    vel::setStartupStepsForTesting({});
    vel::AppRoot::instance().resetForTesting();
    vel::AppProviders::instance().resetForTesting();
    vel::CubitBase::setObserver(nullptr);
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
    waitUntil([&] { return (hit = find(name)) && hit->width() > 0; }, std::chrono::seconds(10));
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
      if (waitUntil(shown, std::chrono::seconds(1))) return true;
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
  // The seeded demo cashier of store CAFE42, signed in with the employee
  // code and PIN as at the till, ending on the main screen.
  void signInAsCashier()
  {
    for (int i = 0; i < 5 && !find("login.storeCode"); ++i) {
      click("login.mode.employee");
      waitUntil([&] { return find("login.storeCode") != nullptr; }, std::chrono::seconds(1));
    }
    click("login.storeCode");
    keypad("CAFE42");
    click("codeKeypad.next");
    keypad("1001");
    click("codeKeypad.next");
    pin("employeePin.pad", "4321");
    ASSERT_TRUE(onPage("page.LayoutScreen")) << vel::appRouter()->location().toStdString();
  }
  void lock()
  {
    vel::appRouter()->push("/pinCodeScreen?lock=1");
    ASSERT_TRUE(waitUntil([] { return vel::appRouter()->currentPageName() == "PinCodeScreen"; }));
  }

  FakeBackend backend;
  // The till's graph as the program builds it, one per test.
  std::unique_ptr<vel::CompositionRoot> root;
  std::unique_ptr<QQuickView> view;
  ulong stamp_ = 10'000;
};

}  // namespace vtest
