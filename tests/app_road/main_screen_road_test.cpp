// The main screen in the assembled till: a new cashier signs in, walks every
// visible rail entry by its key (the sale page kept alive on the way), and
// closes the window with two cart lines; the next start brings them back.
// Then the screen at four widths in Arabic and English beside references.
#include <gtest/gtest.h>

#include <algorithm>

#include <QCoroTask>
#include <QDir>
#include <QQuickItem>
#include <QQuickView>
#include <QStandardPaths>
#include <QTest>
#include <QWheelEvent>

#include "till_road_fixture.h"
#include "barcode_routes.h"
#include "catalog_routes.h"
#include "kitchen_presence_routes.h"
#include "menu_catalog.h"
#include "app_root/app_providers.h"
#include "app_root/app_startup.h"
#include "app_root/composition_root.h"
#include "core/helpers/cache_helper.h"
#include "core/i18n/app_i18n.h"
#include "core/time/clock.h"
#include "core/realtime/sync_listener.h"
#include "core/session/store_capabilities.h"
#include "core/routes/app_router.h"
#include "core/startup/root_view.h"
#include "core/widgets/notices/app_notice.h"
#include "features/cart/presentation/order_details_cubit.h"
#include "features/home/domain/side_bar_list_model.h"
#include "features/home/presentation/adaptive_navigation.h"
#include "features/home/presentation/layout_cubit.h"
#include "features/printing/scan/device_heartbeat.h"
#include "features/printing/scan/device_pending_cover.h"
#include "features/printing/scan/kitchen_presence_service.h"
#include "store_routes.h"
#include "test_platform.h"
#include "barcode_routes.h"
#include "test_support.h"
#include "core/ui/app_window.h"

namespace vel {
namespace {

class MainScreenRoad : public vtest::TillRoad {
 protected:
  void putLine(const char* productId, int quantity)
  {
    SelectOrderProductModel line;
    line.productId = QString::fromLatin1(productId);
    line.initialPrice = QStringLiteral("3");
    line.price = QStringLiteral("3.0");
    line.quantity = quantity;
    root->core().providers().orderDetailsCubit()->selectOrder(line);
  }
  static bool noticeShown(const QString& text)
  {
    return vtest::waitUntil([&] {
      AppNoticeHostState* host = AppNoticeHostState::globalHost();
      if (!host) return false;
      for (const auto& n : host->shown())
        if (n.text == text) return true;
      return false;
    });
  }
  QString pane() { return root->core().providers().layoutCubit()->pane(); }
  // The sheet's body scrolled with the mouse wheel, as a person scrolls,
  // until `name` is wholly in its view.
  bool scrollIntoView(const QString& name)
  {
    for (int i = 0; i < 20; ++i) {
      QQuickItem* item = waitFor(name);
      if (!item) return false;
      QQuickItem* box = item->parentItem();
      while (box && !box->inherits("QQuickFlickable")) box = box->parentItem();
      if (!box) return true;
      const QRectF shown = box->mapRectToScene(QRectF(0, 0, box->width(), box->height()));
      const QRectF at = item->mapRectToScene(QRectF(0, 0, item->width(), item->height()));
      if (shown.contains(at)) return true;
      // Over the body's top edge, where no field takes the wheel.
      const QPointF over(shown.center().x(), shown.top() + 8);
      const int step = at.top() > shown.top() ? -120 : 120;
      QWheelEvent wheel(over, view->mapToGlobal(over), QPoint(), QPoint(0, step), Qt::NoButton, Qt::NoModifier,
                        Qt::NoScrollPhase, false);
      // A turn of the wheel a moment after the one before.
      stamp_ += 1000;
      wheel.setTimestamp(stamp_);
      QCoreApplication::sendEvent(view.get(), &wheel);
      vtest::waitForAnimations(view.get());
    }
    return false;
  }
  // The program started again over the same application folder.
  void restartTill()
  {
    view.reset();
    root.reset();
    setAppWindow(nullptr);
    CubitBase::setObserver(nullptr);
    root = std::make_unique<CompositionRoot>(nullptr, vtest::testPlatform());
    root->core().providers().appRoot().setAnimationsDisabled(true);
    showTill();
    vtest::start([this] { return vel::main(*root, {}); });
  }
};

TEST_F(MainScreenRoad, ACashierWalksEveryRailEntryAndFindsTheCartAfterARestart)
{
  signInAsCashier();
  // 1280 wide: the tablet layout, the rail without a collapse.
  ASSERT_TRUE(waitFor("pos-nav-rail"));
  EXPECT_FALSE(find("pos-nav-panel"));
  QQuickItem* sale = waitFor("menu-pane");
  ASSERT_TRUE(sale);
  const QPointer<QQuickItem> salePage(sale);

  const QStringList ids = root->home().sideBar().ids();
  ASSERT_TRUE(ids.contains("orders"));
  for (const QString& id : ids) {
    if (id == u"notifications") continue;  // the bell's, drawn as no tile
    SCOPED_TRACE(id.toStdString());
    click("pos-nav-" + id);
    ASSERT_TRUE(vtest::waitUntil([&] { return pane() == id; })) << pane().toStdString();
    EXPECT_EQ(root->home().navigation().selectedId(), id);
    if (id == u"products") {
      EXPECT_TRUE(vtest::waitUntil([&] { return find("stock.search") || find("stock.noPermission"); }));
    } else if (id == u"devices") {
      // The hub leads to the receipt layout, whose back button returns.
      ASSERT_TRUE(waitFor("page.DevicesScreen"));
      click("devices-advanced");
      ASSERT_NO_FATAL_FAILURE(passDeviceGate("devices-sheet-receipt-layout"));
      ASSERT_TRUE(vtest::waitForAnimations(view.get()));
      click("devices-sheet-receipt-layout");
      ASSERT_TRUE(waitFor("page.ReceiptLayoutScreen"));
      click("receipt-layout-back");
      ASSERT_TRUE(waitFor("page.DevicesScreen"));
    } else if (id == u"shift") {
      EXPECT_TRUE(waitFor("page.ShiftConsolePage"));
    } else if (id == u"tables") {
      EXPECT_TRUE(waitFor("floor-page"));
    } else if (id == u"settings") {
      EXPECT_TRUE(waitFor("page.SettingsScreen"));
    } else if (id != u"menu") {
      EXPECT_TRUE(waitFor("page." + id));
    }
  }
  click("pos-nav-bell");
  ASSERT_TRUE(vtest::waitUntil([this] { return pane() == u"notifications"; }));

  // Menu, orders and back: the same sale page, never built again.
  click("pos-nav-menu");
  ASSERT_TRUE(vtest::waitUntil([this] { return pane() == u"menu"; }));
  QQuickItem* search = waitFor("menu-search");
  ASSERT_TRUE(search);
  auto* searchInput = search->property("input").value<QObject*>();
  ASSERT_TRUE(searchInput);
  searchInput->setProperty("text", QStringLiteral("tea"));
  click("pos-nav-orders");
  ASSERT_TRUE(waitFor("page.orders"));
  EXPECT_FALSE(salePage->isVisible()) << "hidden, not dropped";
  EXPECT_FALSE(root->home().saleTab().onScreen());
  click("pos-nav-menu");
  ASSERT_TRUE(waitFor("menu-pane"));
  EXPECT_EQ(find("menu-pane"), salePage.data());
  EXPECT_EQ(searchInput->property("text").toString(), QStringLiteral("tea")) << "the search is kept";
  ASSERT_TRUE(vtest::waitUntil([&] { return root->home().saleTab().onScreen(); }));

  // The account's reset takes the selection back to the menu, and the
  // rail follows.
  click("pos-nav-orders");
  ASSERT_TRUE(vtest::waitUntil([this] { return pane() == u"orders"; }));
  root->core().providers().layoutCubit()->resetAccountScopedState();
  EXPECT_EQ(root->home().navigation().selectedId(), "menu");
  EXPECT_EQ(pane(), "menu");
  EXPECT_TRUE(vtest::waitUntil([&] { return find("pos-nav-menu") && find("pos-nav-menu")->property("selected").toBool(); }));
  EXPECT_FALSE(find("pos-nav-orders")->property("selected").toBool());

  // Two lines, then the window's close: the next start brings them back.
  putLine("1", 2);
  putLine("2", 1);
  ASSERT_EQ(root->core().providers().orderDetailsCubit()->lineCount(), 2);
  view->close();
  restartTill();
  // The kept session opens on the PIN screen.
  ASSERT_TRUE(vtest::waitUntil([&] { return find("page.PinCodeScreen") || find("page.LoginScreen"); },
                               std::chrono::seconds(10)));
  // Every notice from here on, however short it stays on a busy machine.
  QStringList notices;
  AppNoticeHostState* host = AppNoticeHostState::globalHost();
  ASSERT_TRUE(host);
  QObject::connect(host, &AppNoticeHostState::noticesChanged, host, [&notices, host] {
    for (const auto& n : host->shown())
      if (!notices.contains(n.text)) notices << n.text;
  });
  if (find("page.PinCodeScreen")) pin("pin.pad", "4321");
  else signInAsCashier();
  ASSERT_TRUE(onPage("page.LayoutScreen")) << root->core().router().location().toStdString();
  const QString restored = translate(QStringLiteral("cart.autosave.restored"));
  EXPECT_TRUE(vtest::waitUntil([&] { return notices.contains(restored); })) << notices.join(" | ").toStdString();
  EXPECT_TRUE(vtest::waitUntil([this] { return root->core().providers().orderDetailsCubit()->lineCount() == 2; }))
      << root->core().providers().orderDetailsCubit()->lineCount();
}

// A long press on a product opens its action sheet (stop or resume its
// sale) over the menu; nothing is added to the cart.
TEST_F(MainScreenRoad, ALongPressOnAProductOpensItsActionSheet)
{
  backend.seed()["products"] = vtest::MenuCatalog::products(20);
  vtest::installCatalogRoutes(backend);
  signInAsCashier();
  ASSERT_TRUE(longPressTile("product-tile-m1", "stopProductSheet.title")) << "the product's sheet, not a notice";
  EXPECT_EQ(root->core().providers().orderDetailsCubit()->lineCount(), 0);
}

// Tried as a new user would: a cashier who may edit products long-presses
// a product, taps Barcode, scans the product's code into the sheet (not
// into the cart behind it) and saves it to the back end. Then a product
// sold by the box too: its sheet in Arabic and English, a made code for
// the box that the back end refuses twice as taken, saved at the third
// draw, and that code scanned at the till adds the box.
TEST_F(MainScreenRoad, ALongPressGivesAProductTheBarcodeScannedIntoItsSheet)
{
  backend.seed()["products"] = vtest::MenuCatalog::products(20);
  backend.seed()["products"][1]["sell_units"] = nlohmann::ordered_json::array(
      {{{"id", "m2-box"}, {"name_ar", "كرتونة"}, {"name_en", "Box"}, {"factor", 6}, {"price", "54.00"},
        {"is_active", true}}});
  backend.seed()["barcode_faults"] = {{"pack_taken", 2}};
  vtest::installCatalogRoutes(backend);
  vtest::installBarcodeRoutes(backend);
  for (auto& user : backend.seed()["users"])
    if (user["employee_number"] == "1001") user["permission_names"].push_back("product_edit");
  signInAsCashier();
  ASSERT_TRUE(longPressTile("product-tile-m1", "product-barcode"));
  ASSERT_TRUE(vtest::waitForAnimations(view.get()));
  click("product-barcode");
  ASSERT_TRUE(waitFor("product-barcode-field"));
  ASSERT_TRUE(vtest::waitForAnimations(view.get()));
  wedgeScan("6290000000024");
  ASSERT_TRUE(vtest::waitUntil(
      [&] { return find("product-barcode-field.input")->property("text").toString() == u"6290000000024"; }));
  EXPECT_EQ(root->core().providers().orderDetailsCubit()->lineCount(), 0);
  click("product-barcode-save");
  ASSERT_TRUE(waitFor("product-barcode-saved"));
  const auto puts = backend.requestsTo(QStringLiteral("/api/store/product/m1"), "PUT");
  ASSERT_EQ(puts.size(), 1);
  EXPECT_EQ(puts[0].json()["barcode"], "6290000000024");
  // "Print sticker" goes on to the label sheet for the saved code.
  click("product-barcode-print");
  ASSERT_TRUE(vtest::waitUntil([&] { return find("product-barcode-sheet") == nullptr; }));
  QQuickItem* labelCard = waitFor("label-print-go");
  while (labelCard && labelCard->objectName() != u"voDialog") labelCard = labelCard->parentItem();
  ASSERT_TRUE(labelCard);
  click("voDialog.close", labelCard);
  ASSERT_TRUE(vtest::waitUntil([&] { return find("label-print-go") == nullptr; }));

  for (const char* lang : {"ar", "en"}) {
    I18n::instance().setCurrentLanguage(lang);
    ASSERT_TRUE(longPressTile("product-tile-m2", "product-barcode")) << lang;
    ASSERT_TRUE(vtest::waitForAnimations(view.get()));
    click("product-barcode");
    ASSERT_TRUE(waitFor("product-barcode-pack-edit-m2-box")) << "the box is read once the sheet shows";
    ASSERT_TRUE(vtest::waitUntil([&] { return find("product-barcode-alias-add")->property("hasAction").toBool(); }));
    ASSERT_TRUE(vtest::waitForAnimations(view.get()));
    QTest::mouseMove(view.get(), QPoint(view->width() / 2, 1));
    const QString name = QStringLiteral("product_barcode_sheet_%1.png").arg(QLatin1String(lang));
    EXPECT_TRUE(vtest::compareShot(vtest::settledGrab(view.get()), name)) << name.toStdString();
    if (QLatin1String(lang) == u"en") break;
    click("voDialog.close", find("product-barcode-sheet"));
    ASSERT_TRUE(vtest::waitUntil([&] { return find("product-barcode-sheet") == nullptr; }));
  }
  ASSERT_TRUE(scrollIntoView("product-barcode-pack-edit-m2-box"));
  click("product-barcode-pack-edit-m2-box");
  ASSERT_TRUE(waitFor("product-barcode-pack-generate"));
  ASSERT_TRUE(scrollIntoView("product-barcode-pack-generate"));
  click("product-barcode-pack-generate");
  QQuickItem* tick = waitFor("product-barcode-pack-saved-m2-box");
  ASSERT_TRUE(tick);
  ASSERT_TRUE(vtest::waitUntil([&] { return tick->isVisible(); }));
  const auto packPuts = backend.requestsTo(QStringLiteral("/api/store/product/m2"), "PUT");
  ASSERT_EQ(packPuts.size(), 3) << "two made codes refused as taken, the third saved";
  const std::string boxCode = packPuts[2].json()["units"][0]["barcode"].get<std::string>();
  EXPECT_NE(packPuts[0].json()["units"][0]["barcode"], packPuts[1].json()["units"][0]["barcode"]);
  EXPECT_EQ(boxCode.size(), 12u);
  click("voDialog.close", find("product-barcode-sheet"));
  ASSERT_TRUE(vtest::waitUntil([&] { return find("product-barcode-sheet") == nullptr; }));
  ASSERT_TRUE(vtest::waitForAnimations(view.get()));
  wedgeScan(boxCode);
  OrderDetailsCubit* cart = root->core().providers().orderDetailsCubit();
  ASSERT_TRUE(vtest::waitUntil([&] { return cart->lineCount() == 1; })) << "the scanned box lands in the cart";
  EXPECT_EQ(cart->cart().products.front().productId, QStringLiteral("m2"));
  EXPECT_EQ(cart->cart().products.front().sellUnitId, QStringLiteral("m2-box"));
  I18n::instance().setCurrentLanguage("en");
}

TEST_F(MainScreenRoad, APaymentRequestOpensThePayScreenInTheMainPane)
{
  signInAsCashier();
  ASSERT_TRUE(root->core().providers().cartActions());
  // What the cart's pay buttons end in once the shift and the pricing let
  // the payment through.
  emit root->core().providers().cartActions()->paymentRequested();
  ASSERT_TRUE(vtest::waitUntil([this] { return pane() == u"payment"; }));
  EXPECT_TRUE(waitFor("pay-host"));
  // The pay screen is the one Pay: the cart's strip and pill give way, the
  // seam rests.
  QQuickItem* row = waitFor("cart-split-row");
  ASSERT_TRUE(row);
  EXPECT_TRUE(row->property("payScreenShown").toBool());
  click("pay-back");
  EXPECT_TRUE(vtest::waitUntil([this] { return pane() == u"menu"; }));
  EXPECT_FALSE(row->property("payScreenShown").toBool());
}

// True when nothing below `item` still draws a loading placeholder.
bool noSkeletonShown(QQuickItem* item)
{
  if (!item || !item->isVisible()) return true;
  if (QLatin1String(item->metaObject()->className()).startsWith(QLatin1String("AppSkeleton"))) return false;
  const QList<QQuickItem*> children = item->childItems();
  return std::all_of(children.begin(), children.end(), noSkeletonShown);
}

TEST_F(MainScreenRoad, ScreenshotsAtFourWidthsInArabicAndEnglish)
{
  signInAsCashier();
  for (const char* lang : {"ar", "en"}) {
    I18n::instance().setCurrentLanguage(lang);
    for (int width : {700, 840, 1000, 1600}) {
      view->resize(width, 900);
      ASSERT_TRUE(vtest::waitUntil([&] { return view->contentItem()->width() == width; }));
      ASSERT_TRUE(waitFor(width < 840 ? "pos-nav-drawer" : width >= 1400 ? "pos-nav-panel" : "pos-nav-rail"));
      // No pointer over a button: no hover, no tooltip in the shot.
      QTest::mouseMove(view.get(), QPoint(width / 2, 1));
      // The menu pane shows what its products answered, never the loading
      // placeholder. A new width class builds its layout, and with it a pane
      // that loads afresh, maybe only while the shot settles: then again.
      QImage shot;
      ASSERT_TRUE(vtest::waitUntil([&] {
        if (!noSkeletonShown(view->contentItem())) return false;
        vtest::waitForAnimations(view.get());
        shot = vtest::settledGrab(view.get());
        return noSkeletonShown(view->contentItem());
      }));
      const QString name = QStringLiteral("main_screen_%1_%2.png").arg(QLatin1String(lang)).arg(width);
      EXPECT_TRUE(vtest::compareShot(shot, name)) << name.toStdString();
    }
  }
  I18n::instance().setCurrentLanguage("en");
}

// The landscape status bar carries the kitchen display's chip while a
// display is known, and the live link's chip only while it is degraded.
TEST_F(MainScreenRoad, TheStatusBarFollowsTheKitchenDisplayAndTheLiveLink)
{
  view->resize(1000, 900);
  signInAsCashier();
  ASSERT_TRUE(waitFor("pos-nav-rail"));
  root->core().capabilities().applyFrom(nlohmann::ordered_json{{"capabilities", {{"kds", true}}}});
  vtest::installKitchenPresenceRoute(backend);
  backend.seed()["kitchen_presence"] = nlohmann::ordered_json{{"registered", true}, {"online", true}};

  (void)QCoro::waitFor(root->printing().kitchenPresence().refresh());
  ASSERT_TRUE(waitFor("kitchen-online-chip"));
  QQuickItem* bar = waitFor("layout.statusBar");
  ASSERT_TRUE(bar);
  EXPECT_TRUE(vtest::waitUntil([&] { return bar->isVisible() && bar->height() == 48; }));

  backend.seed()["kitchen_presence"] = nlohmann::ordered_json{{"registered", true}, {"online", false}};
  (void)QCoro::waitFor(root->printing().kitchenPresence().refresh());
  ASSERT_TRUE(waitFor("kitchen-offline-chip"));
  EXPECT_FALSE(find("kitchen-online-chip"));

  EXPECT_FALSE(find("sync-degraded-chip"));
  root->core().syncListener().publishHealth(SyncHealth::degraded);
  ASSERT_TRUE(waitFor("sync-degraded-chip"));
  root->core().syncListener().publishHealth(SyncHealth::halted);
  EXPECT_TRUE(vtest::waitUntil([&] { return !find("sync-degraded-chip"); }));

  // No display in use any more: the red chip goes at once.
  root->core().capabilities().applyFrom(nlohmann::ordered_json{{"capabilities", {{"kds", false}}}});
  (void)QCoro::waitFor(root->printing().kitchenPresence().refresh());
  EXPECT_TRUE(vtest::waitUntil([&] { return !find("kitchen-offline-chip"); }));
  root->core().syncListener().publishHealth(SyncHealth::off);
}

// A device the back end refuses as waiting for approval is covered by the
// notice; "Try again" sends the heartbeat, and the cover goes only once the
// back end answers a store request again.
TEST_F(MainScreenRoad, AWaitingDeviceIsCoveredUntilTheBackEndAnswersAgain)
{
  vtest::installDeviceHeartbeatRoute(backend);
  signInAsCashier();
  backend.seed()["device_pending"] = true;
  const QString path = QStringLiteral("/api/store/pos-devices/heartbeat");
  const auto sentCount = [&] { return int(backend.requestsTo(path, "POST").size()); };
  const int before = sentCount();
  (void)QCoro::waitFor(root->printing().deviceHeartbeat().beat());
  ASSERT_TRUE(waitFor("device-pending-screen"));
  // (The main screen's own start may have sent one meanwhile.)
  const auto sent = backend.requestsTo(path, "POST");
  ASSERT_GT(int(sent.size()), before);
  const nlohmann::ordered_json body = sent.back().json();
  EXPECT_FALSE(body.value("device_id", std::string()).empty());
  EXPECT_FALSE(body.value("app_version", std::string()).empty());
  EXPECT_EQ(body.value("mute", std::string()), "off");
  EXPECT_TRUE(body["mute_until"].is_null());
  EXPECT_TRUE(body["peripherals"].is_array());

  // Still waiting: the retry is sent, the cover stays.
  const int beforeRetry = sentCount();
  click("device-pending-retry");
  ASSERT_TRUE(vtest::waitUntil([&] { return sentCount() > beforeRetry; }));
  ASSERT_TRUE(vtest::waitUntil([&] { return !root->printing().devicePendingCover().busy(); }));
  EXPECT_TRUE(find("device-pending-screen"));

  backend.seed()["device_pending"] = false;
  click("device-pending-retry");
  EXPECT_TRUE(vtest::waitUntil([&] { return !find("device-pending-screen"); }));
  EXPECT_FALSE(root->core().capabilities().devicePending());
}

// A store that sells only in an open shift: after the main screen's first
// frame, with no shift here nor on the back end, the cashier is asked for the
// opening cash, and the shift the back end opens is the till's.
TEST_F(MainScreenRoad, AShiftStoreAsksForTheOpeningCashAfterTheFirstFrame)
{
  backend.seed()["store"]["require_open_shift"] = true;
  backend.reply("GET", "/api/store/shift/current", 200, nlohmann::ordered_json{{"shift", nullptr}});
  backend.on("POST", "/api/store/shift/open", [](const vtest::FakeRequest&) {
    return vtest::FakeResponse::json(200, {{"shift", {{"id", 9}, {"status", "open"}}}});
  });
  signInAsCashier();
  ASSERT_TRUE(waitFor("firstRun.shift.key.1"));
  // The keys are tapped where the sheet comes to rest.
  ASSERT_TRUE(vtest::waitForAnimations(view.get()));
  EXPECT_EQ(backend.requestsTo("/api/store/shift/current", "GET").size(), 1);
  for (const char* k : {"firstRun.shift.key.2", "firstRun.shift.key.0", "firstRun.shift.key.0"}) click(k);
  click("firstRun.shift.open");
  ASSERT_TRUE(vtest::waitUntil([&] { return !find("firstRun.shift.key.1"); }));
  ASSERT_EQ(backend.requestsTo("/api/store/shift/open", "POST").size(), 1);
  EXPECT_EQ(backend.requestsTo("/api/store/shift/open", "POST")[0].json()["opening_cash"], 200);
  EXPECT_TRUE(root->shift().guard().hasActiveShift());
}

// The wide screen's collapse folds the panel into the rail, whose logo
// opens it again; the choice outlives the screen.
TEST_F(MainScreenRoad, TheWideScreenCollapsesToTheRailAndBack)
{
  view->resize(1600, 900);
  signInAsCashier();
  ASSERT_TRUE(waitFor("pos-nav-panel"));
  ASSERT_FALSE(root->home().navCollapse().collapsed());
  click("pos-nav-collapse");
  ASSERT_TRUE(waitFor("pos-nav-rail"));
  EXPECT_TRUE(root->home().navCollapse().collapsed());
  click("pos-nav-logo");
  ASSERT_TRUE(waitFor("pos-nav-panel"));
  EXPECT_FALSE(root->home().navCollapse().collapsed());
  // Tablet: the logo opens the overlay, whose tile selects and closes it.
  view->resize(1000, 900);
  ASSERT_TRUE(waitFor("pos-nav-rail"));
  click("pos-nav-logo");
  ASSERT_TRUE(waitFor("pos-nav-overlay"));
  click("pos-panel-orders");
  ASSERT_TRUE(vtest::waitUntil([this] { return pane() == u"orders"; }));
  EXPECT_TRUE(vtest::waitUntil([&] { return !find("pos-nav-overlay"); }));
}

}  // namespace
}  // namespace vel
