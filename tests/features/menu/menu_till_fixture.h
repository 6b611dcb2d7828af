#pragma once
// The sale menu's views on screen in a till wired by the real root, signed
// in over the fake back end's menu: what the menu pane, the options sheet
// and the weight sheet tests share.
#include <gtest/gtest.h>

#include <QPointer>
#include <QQuickItem>
#include <QQuickView>
#include <QTest>

#include <initializer_list>
#include <memory>
#include <utility>
#include <vector>

#include "app_root/app_providers.h"
#include "app_root/composition_root.h"
#include "app_root/locator_setup.h"
#include "auth_routes.h"
#include "catalog_routes.h"
#include "core/currency/app_currency.h"
#include "core/helpers/cache_helper.h"
#include "core/helpers/caching_data.h"
#include "core/i18n/app_i18n.h"
#include "core/network/http_helper.h"
#include "core/theme/app_tokens.h"
#include "core/theme/pos_theme_controller.h"
#include "fake_backend.h"
#include "memory_prefs.h"
#include "offers_routes.h"
#include "order_routes.h"
#include "qml_view_host.h"
#include "test_platform.h"
#include "test_support.h"

namespace vtest {

struct MenuTillStart {
  // Kept preferences beside the signed-in cashier's ("userdata" and such).
  std::vector<std::pair<const char*, QString>> kept;
  // The cart panel's table and delivery holders come from the locator.
  bool withLocator = false;
};

class MenuTillTest : public ::testing::Test {
 protected:
  // The back end's routes, the signed-in cashier, fresh holders, the root.
  void startTill(const MenuTillStart& how = {})
  {
    installAuthRoutes(backend);
    installCatalogRoutes(backend);
    installOrderRoutes(backend);
    installOffersRoutes(backend);
    auto seeded = std::make_unique<MemoryPrefs>();
    ASSERT_TRUE(backend.start());
    qputenv("VELMORA_API_BASE_URL", backend.apiUrl().toUtf8());
    for (const auto& [k, v] : std::initializer_list<std::pair<const char*, const char*>>{
             {"token", "demo-token-102"}, {"storeId", "1"}, {"branchId", "11"}, {"lang", "en"}})
      seeded->putString(k, v).waitForFinished();
    for (const auto& [k, v] : how.kept) seeded->putString(k, v).waitForFinished();
    vel::AppFonts::registerAppFonts();
    vel::I18n::instance().setCurrentLanguage("en");
    vel::setCurrencyLabelArabicDefault(false);
    withLocator_ = how.withLocator;
    // The root keeps the seeded store; the tests read it as root->core().prefs().
    root = std::make_unique<vel::CompositionRoot>(std::move(seeded), platform());
    if (withLocator_) vel::setup(root->core().providers());
    root->wire();
  }
  // The platform the root is made over; a test gives its own parts here.
  virtual vel::TillPlatform platform() { return testPlatform(); }
  void TearDown() override
  {
    view.reset();
    root.reset();
    drainEvents();
    vel::I18n::instance().setCurrentLanguage("en");
    vel::setCurrencyLabelArabicDefault(false);
  }
  void showView(const QByteArray& qml, QSize size)
  {
    QString why;
    const auto served = [this](QQuickView& shown) { root->serve(*shown.engine()); };
    view = showQml(QByteArray("import QtQuick\nimport Velmora\n") + qml, {size, {}, served, true}, &why);
    ASSERT_TRUE(view) << why.toStdString();
  }
  QQuickItem* top() { return view->contentItem()->parentItem() ? view->contentItem()->parentItem() : view->contentItem(); }
  // Shown items only.
  QQuickItem* find(const QString& name) { return findItem(top(), name); }
  QQuickItem* waitFor(const QString& name)
  {
    QQuickItem* hit = nullptr;
    waitUntil([&] { return (hit = find(name)) && hit->width() > 0; }, std::chrono::seconds(20));
    return hit;
  }
  void click(const QString& name)
  {
    QPointer<QQuickItem> item = waitFor(name);
    ASSERT_TRUE(item) << name.toStdString();
    // A view that settles may make its controls anew (a list's delegates):
    // the control is then found again.
    const auto settle = [&] {
      (void)settledGrab(view.get());
      if (!item) item = waitFor(name);
    };
    settle();
    ASSERT_TRUE(item) << name.toStdString();
    // Below the fold of a small window (the setup checklist above a store's
    // empty menu), as a cashier scrolls to it once the view stands still.
    scrollIntoView(item);
    settle();
    ASSERT_TRUE(item) << name.toStdString();
    const QPointF c = item->mapToScene(QPointF(item->width() / 2, item->height() / 2));
    QTest::mouseClick(view.get(), Qt::LeftButton, Qt::NoModifier, c.toPoint());
    QCoreApplication::processEvents();
  }

  FakeBackend backend;
  std::unique_ptr<vel::CompositionRoot> root;
  std::unique_ptr<QQuickView> view;

 private:
  bool withLocator_ = false;
};

}  // namespace vtest
