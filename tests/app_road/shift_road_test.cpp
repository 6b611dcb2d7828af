// A store that sells only in an open shift, as its cashier meets it. Once
// the back end has said there is no shift, a sale is refused even with the
// back end gone; the first-run sheet opens the shift, which the footer then
// shows, and a restart still knows it, so that a sale without the back end
// is taken and kept on the till.
#include <QDateTime>
#include <QQuickItem>
#include <QTest>

#include "catalog_routes.h"
#include "core/i18n/app_i18n.h"
#include "menu_catalog.h"
#include "offers_routes.h"
#include "offline_sync_routes.h"
#include "order_routes.h"
#include "shift_routes.h"
#include "till_road_fixture.h"

namespace vel {
namespace {

using ShiftRoadJson = nlohmann::ordered_json;

class ShiftRoad : public vtest::TillRoad {
 protected:
  void SetUp() override
  {
    backend.seed()["store"]["require_open_shift"] = true;
    backend.seed()["products"] = vtest::MenuCatalog::products(20);
    vtest::installShiftRoutes(backend);
    vtest::installCatalogRoutes(backend);
    vtest::installOrderRoutes(backend);
    vtest::installOffersRoutes(backend);
    vtest::installOfflineSyncRoutes(backend);
    TillRoad::SetUp();
  }
  // The program started again over the same application folder.
  void restartTill()
  {
    view.reset();
    root.reset();
    setAppWindow(nullptr);
    CubitBase::setObserver(nullptr);
    root = std::make_unique<CompositionRoot>(nullptr, platform());
    root->core().appRoot().setAnimationsDisabled(true);
    showTill();
    vtest::start([this] { return vel::main(*root, {}); });
  }
  QString footerShiftLine()
  {
    QQuickItem* line = waitFor("pos-nav-account-shift");
    return line ? line->property("text").toString() : QString();
  }
  // The back end's shifts, as its database holds them.
  ShiftRoadJson shifts() { return backend.seed().value("shifts", ShiftRoadJson::array()); }
  bool sheetAsks() { return waitFor("firstRun.shift.key.1") != nullptr; }
  bool payEnabled()
  {
    return vtest::waitUntil([&] {
      QQuickItem* pay = find("cart-pay");
      return pay && pay->isEnabled() && pay->isVisible();
    }, std::chrono::seconds(10));
  }
  // The strip of sales kept on the till until the back end takes them.
  bool unsyncedShown()
  {
    QQuickItem* strip = find("pos-unsynced-strip");
    return strip && strip->isVisible() && strip->height() > 0;
  }
};

TEST_F(ShiftRoad, WithoutAShiftNoSaleGoesOutTheSheetOpensOneAndARestartKeepsItOffline)
{
  // Wide enough for the navigation panel and its shift footer.
  view->resize(1600, 900);
  // The back end has no shift for the branch: once the main screen shows,
  // the till asks for the opening cash; the cashier leaves it for later.
  signInAsCashier();
  ASSERT_TRUE(sheetAsks());
  EXPECT_TRUE(vtest::waitUntil([&] { return footerShiftLine() == translate(QStringLiteral("nav.noShift")); }))
      << footerShiftLine().toStdString();
  ASSERT_TRUE(vtest::waitForAnimations(view.get()));
  click("voDialog.secondary");
  ASSERT_TRUE(vtest::waitUntil([&] { return !find("firstRun.shift.key.1"); }));

  // A product goes into the cart, the back end goes away, and the payment
  // asks for a shift instead of taking the sale offline.
  click("pos-panel-menu");
  ASSERT_TRUE(waitFor("product-tile-m1"));
  click("product-tile-m1");
  ASSERT_TRUE(payEnabled());
  backend.stop();
  click("cart-pay");
  QQuickItem* title = waitFor("voDialog.title");
  ASSERT_TRUE(title);
  EXPECT_EQ(title->property("text").toString(), translate(QStringLiteral("shift.payNeedsShift.title")));
  QQuickItem* message = waitFor("voDialog.message");
  ASSERT_TRUE(message);
  EXPECT_EQ(message->property("text").toString(), translate(QStringLiteral("shift.payNeedsShift.message")));
  vtest::drainEvents();
  EXPECT_FALSE(find("pay-host")) << "no pay screen without a shift";
  EXPECT_FALSE(unsyncedShown()) << "nothing kept to sell later either";

  // The back end is back and the till starts again: the sheet asks once
  // more, and this time the cashier opens the shift with 200.
  ASSERT_TRUE(backend.start(backend.port()));
  restartTill();
  view->resize(1600, 900);
  ASSERT_TRUE(onPage("page.PinCodeScreen")) << root->core().router().location().toStdString();
  pin("pin.pad", "4321");
  ASSERT_TRUE(onPage("page.LayoutScreen")) << root->core().router().location().toStdString();
  ASSERT_TRUE(sheetAsks());
  ASSERT_TRUE(vtest::waitForAnimations(view.get()));
  for (const char* k : {"firstRun.shift.key.2", "firstRun.shift.key.0", "firstRun.shift.key.0"}) click(k);
  click("firstRun.shift.open");
  ASSERT_TRUE(vtest::waitUntil([&] { return !find("firstRun.shift.key.1"); }));
  ASSERT_EQ(shifts().size(), 1u);
  const ShiftRoadJson opened = shifts()[0];
  EXPECT_EQ(opened["status"], "open");
  EXPECT_EQ(opened["opening_cash"], 200);
  EXPECT_EQ(opened["opened_by"], 102);
  const QString since = QDateTime::fromString(QString::fromStdString(opened["opened_at"].get<std::string>()), Qt::ISODate)
                            .toLocalTime()
                            .toString(QStringLiteral("HH:mm"));
  const auto shiftShown = [&] {
    return vtest::waitUntil([&] { return footerShiftLine() == translate(QStringLiteral("nav.shiftSince"), {since}); });
  };
  EXPECT_TRUE(shiftShown()) << footerShiftLine().toStdString();
  const qsizetype asked = backend.requestsTo(QStringLiteral("/api/store/shift/current")).size();

  // Started once more, the till still knows the shift without asking;
  // with the back end gone, a cash sale is taken and kept on the till.
  restartTill();
  view->resize(1600, 900);
  ASSERT_TRUE(onPage("page.PinCodeScreen")) << root->core().router().location().toStdString();
  pin("pin.pad", "4321");
  ASSERT_TRUE(onPage("page.LayoutScreen")) << root->core().router().location().toStdString();
  EXPECT_TRUE(shiftShown()) << footerShiftLine().toStdString();
  click("pos-panel-menu");
  ASSERT_TRUE(waitFor("product-tile-m1"));
  click("product-tile-m1");
  ASSERT_TRUE(payEnabled());
  backend.stop();
  vtest::drainEvents();
  EXPECT_FALSE(find("firstRun.shift.key.1"));
  ASSERT_TRUE(tapUntil("cart-pay", [&] { return find("pay-host") != nullptr; }));
  EXPECT_FALSE(find("voDialog.title"));
  click("pay-method-1");
  ASSERT_TRUE(waitFor("pay-page-cash"));
  for (const char* key : {"numpad-1", "numpad-0", "numpad-0"}) click(QString::fromLatin1(key));
  click("cash-confirm");
  ASSERT_TRUE(vtest::waitUntil([&] { return unsyncedShown(); }, std::chrono::seconds(60)));
  EXPECT_TRUE(shiftShown()) << footerShiftLine().toStdString();
  EXPECT_EQ(shifts().size(), 1u);
  EXPECT_EQ(backend.requestsTo(QStringLiteral("/api/store/shift/current")).size(), asked);
}

}  // namespace
}  // namespace vel
