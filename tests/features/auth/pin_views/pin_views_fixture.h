#pragma once
// The views drawn offscreen over the fake back end: a window holding one
// page or popup host, found and clicked by objectName, and shots at the
// four widths in both languages.
#include <QCoroTask>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickView>
#include <QTest>

#include "../pin/pin_test_fixture.h"
#include "memory_prefs.h"
#include "core/helpers/cache_helper.h"
#include "../signin_views/counting_sign_in_ports.h"
#include "app_root/app_providers.h"
#include "core/i18n/app_i18n.h"
#include "core/routes/app_router.h"
#include "core/startup/root_view.h"
#include "core/theme/app_tokens.h"
#include "core/theme/pos_theme_controller.h"
#include "core/theme/qml_theme.h"
#include "own_theme.h"
#include "qml_view_host.h"
#include "core/ui/app_window.h"

namespace pvtest {

using vtest::findItem;

class ViewFixture : public pintest::PinFixture {
 protected:
  void SetUp() override
  {
    pintest::PinFixture::SetUp();
    providers.qml().put<vel::SignInPorts>(&navPorts);
    vel::AppFonts::registerAppFonts();
    theme.emplace();
    providers.qml().put<vel::PosThemeController>(&theme->controller());
    providers.qml().put<vel::ThemeTransition>(&theme->transition());
    providers.qml().put<vel::ShiftGuard>(&providers.shiftGuard());
    vel::I18n::instance().setCurrentLanguage("en");
  }
  void TearDown() override
  {
    vel::setAppWindow(nullptr);
    view.reset();
    pintest::PinFixture::TearDown();
  }

  // `body` is placed inside a mirrored root, as the app's root does.
  void load(const QString& body, QSize size = {1000, 800})
  {
    const QString qml = QStringLiteral(
                            "import QtQuick\nimport Velmora\nItem {\n"
                            "  id: root\n  LayoutMirroring.enabled: I18n.isRtl\n"
                            "  LayoutMirroring.childrenInherit: true\n%1\n}\n")
                            .arg(body);
    QString why;
    view = vtest::showQml(qml.toUtf8(),
                          {size, {},
                           [this](QQuickView& shown) {
                             vel::setAppWindow(&shown);
                             router.serve(*shown.engine());
                             providers.serve(*shown.engine());
                           }},
                          &why);
    ASSERT_TRUE(view) << why.toStdString();
  }
  QQuickItem* find(const QString& name) { return findItem(view->contentItem(), name); }
  // The router the views' pages read as AppRouter; it shows the splash once
  // a test starts it.
  vel::AppRouter router{prefs};
  // The ports the views read as SignInPorts: they move through the
  // recording navigation and keep no offline orders.
  signin_test::CountingSignInPorts navPorts{http, prefs, [] { return 0; }, &nav, sessionEnd};
  vel::AppProviders providers{http, prefs};
  QQuickItem* waitFor(const QString& name)
  {
    QQuickItem* hit = nullptr;
    vtest::waitUntil([&] { return (hit = find(name)) && hit->width() > 0; });
    return hit;
  }
  bool gone(const QString& name)
  {
    return vtest::waitUntil([&] { return find(name) == nullptr; });
  }
  void click(const QString& name)
  {
    QQuickItem* item = waitFor(name);
    ASSERT_TRUE(item) << name.toStdString();
    const QPointF c = item->mapToScene(QPointF(item->width() / 2, item->height() / 2));
    QTest::mouseClick(view.get(), Qt::LeftButton, {}, c.toPoint());
    QCoreApplication::processEvents();
  }
  // Types into the TextField inside an AppTextField (or a bare input).
  void type(const QString& name, const QString& text)
  {
    QQuickItem* field = waitFor(name + ".input");
    if (!field) field = waitFor(name);
    ASSERT_TRUE(field) << name.toStdString();
    field->forceActiveFocus();
    for (QChar c : text) QTest::keyClick(view.get(), c.toLatin1());
    QCoreApplication::processEvents();
  }
  QString text(const QString& name)
  {
    QQuickItem* item = find(name);
    return item ? item->property("text").toString() : QString();
  }
  double sceneX(const QString& name)
  {
    QQuickItem* item = find(name);
    return item ? item->mapToScene(QPointF(0, 0)).x() : -1;
  }

  // The window at the four widths, in Arabic and English; `ready` is asked
  // before each shot.
  void shots(const QString& stem, int height = 800, const std::function<void()>& ready = {})
  {
    for (const char* lang : {"ar", "en"}) {
      vel::I18n::instance().setCurrentLanguage(lang);
      for (int w : {700, 840, 1000, 1600}) {
        view->resize(w, height);
        ASSERT_TRUE(vtest::waitUntil([&] {
          return view->rootObject()->width() == w && view->rootObject()->height() == height;
        })) << w;
        if (ready) ready();
        vtest::drainEvents();
        // Saved, not compared: at some widths the page does not yet settle
        // on one layout from run to run.
        vtest::saveShot(vtest::settledGrab(view.get()), QString("%1_%2_%3.png").arg(stem, lang).arg(w));
      }
    }
    vel::I18n::instance().setCurrentLanguage("en");
  }

  // The views' own theme, made over the test's preferences.
  std::optional<vtest::OwnTheme> theme;
  std::unique_ptr<QQuickView> view;
};

}  // namespace pvtest
