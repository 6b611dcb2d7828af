// The cart panel on screen: a cart built through the holder, its rows,
// stepper, line undo, chips, totals card and pay bar found by their keys and
// pressed; the quick clear and its undo through the more menu; the compact
// views; screenshots at three widths in Arabic and English.
#include <gtest/gtest.h>

#include <QQmlComponent>
#include <QQmlContext>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickView>
#include <QTest>
#include <QtTest/QAbstractItemModelTester>
#include <QtTest/QSignalSpy>

#include "core/currency/app_currency.h"
#include "memory_prefs.h"
#include "core/helpers/cache_helper.h"
#include "core/currency/currency_cubit.h"
#include "core/theme/app_tokens.h"
#include "core/theme/pos_theme_controller.h"
#include "core/ui/zoom/pos_zoom.h"
#include "core/ui/zoom/screen_util.h"
#include "core/widgets/keyboard/keyboard_presence.h"
#include "app_root/app_providers.h"
#include "client_start.h"
#include "features/cart/presentation/cart_sheets.h"
#include "features/cart/presentation/panel/cart_panel_model.h"
#include "core/network/http_helper.h"
#include "fake_backend.h"
#include "features/orders/data/parked_cart_store.h"
#include "features/orders/domain/live_cart.h"
#include "parked_cart_routes.h"
#include "cart_panel_fixture.h"
#include "own_theme.h"
#include "qml_view_host.h"

namespace {


class CartPanelUiTest : public cpanel::CartPanelFixture {
 protected:
  void SetUp() override
  {
    CartPanelFixture::SetUp();
    vel::AppFonts::registerAppFonts();
    theme.emplace();
    providers.qml().put<vel::PosThemeController>(&theme->controller());
    providers.qml().put<vel::ThemeTransition>(&theme->transition());
    vel::setCurrencyLabelArabicDefault(false);
    // The views reach the till's sheets door and clear undo as the root
    // hands them.
    providers.qml().put<vel::CartSheets>(&cartSheets);
    providers.qml().put<vel::CartClearUndo>(&clearUndo);
    // The key hints show, as on the till's desktop.
    providers.qml().put<vel::KeyboardPresence>(&keyboard);
    // The order-type segment's sizes follow the screen scaling; one the
    // window never sized keeps the design units.
    providers.qml().put<vel::PosZoom>(&zoom);
    providers.qml().put<vel::ScreenUtil>(&screen);
  }
  void TearDown() override
  {
    view.reset();
    vel::setCurrencyLabelArabicDefault(false);
    CartPanelFixture::TearDown();
  }
  void load(const QByteArray& qml, QSize size)
  {
    const auto withCart = [this](QQuickView& shown) {
      providers.serve(*shown.engine());
      shown.rootContext()->setContextProperty(QStringLiteral("testCart"), &cart);
      shown.rootContext()->setContextProperty(QStringLiteral("testCurrency"), &currency);
    };
    QString why;
    view = vtest::showQml(qml, {size, {}, withCart}, &why);
    ASSERT_TRUE(view) << why.toStdString();
  }
  void loadPanel(QSize size = {1000, 760})
  {
    load("import QtQuick\nimport Velmora\n"
         "Rectangle { color: \"#E2E8F0\"\n"
         "  property alias panel: cartPanel\n"
         "  CustomOrderDetailsSideWidget { id: cartPanel; objectName: \"panel\"\n"
         "    anchors.top: parent.top; anchors.bottom: parent.bottom\n"
         "    anchors.right: Tr.isRtl ? undefined : parent.right; anchors.left: Tr.isRtl ? parent.left : undefined\n"
         "    width: parent.width < 1000 ? 360 : 420\n"
         "    cart: testCart; currency: testCurrency; orderMode: 1; tableOrder: false } }",
         size);
  }
  // A line the back end already has (sent to the kitchen), then a new one.
  void loadWithAServerLine()
  {
    auto served = cpanel::line("1", "18");
    served.isServerLine = true;
    served.serverItemId = QStringLiteral("it-1");
    cart.selectOrder(served);
    cart.selectOrder(cpanel::line("2", "24"));
    loadPanel();
    ASSERT_TRUE(waitFor(key(0)));
    ASSERT_TRUE(waitFor(key(1)));
  }
  QQuickItem* find(const QString& name)
  {
    QQuickItem* root = view->contentItem()->parentItem() ? view->contentItem()->parentItem() : view->contentItem();
    return vtest::findItem(root, name);
  }
  QQuickItem* waitFor(const QString& name)
  {
    QQuickItem* hit = nullptr;
    vtest::waitUntil([&] { return (hit = find(name)) && hit->width() > 0 && hit->isVisible(); });
    return hit;
  }
  bool gone(const QString& name)
  {
    return vtest::waitUntil([&] { return !find(name); });
  }
  void click(const QString& name)
  {
    QQuickItem* item = waitFor(name);
    ASSERT_TRUE(item) << name.toStdString();
    // Positioners lay out at the next frame: press where the item is drawn.
    (void)vtest::settledGrab(view.get());
    const QPointF c = item->mapToScene(QPointF(item->width() / 2, item->height() / 2));
    QTest::mouseClick(view.get(), Qt::LeftButton, Qt::NoModifier, c.toPoint());
    QCoreApplication::processEvents();
  }
  QString textOf(const QString& name)
  {
    QQuickItem* item = waitFor(name);
    return item ? item->property("text").toString() : QStringLiteral("<missing>");
  }
  QString summaryValue(const QString& key)
  {
    QQuickItem* row = waitFor(QStringLiteral("cart-totals-row-") + key);
    return row ? row->property("value").toString() : QStringLiteral("<missing>");
  }
  vel::CartPanelModel* panelModel()
  {
    QObject* panel = view->rootObject()->property("panel").value<QObject*>();
    return panel ? panel->property("panel").value<vel::CartPanelModel*>() : nullptr;
  }
  QString key(int i) const { return QStringLiteral("cart-line-") + cart.cart().products.at(std::size_t(i)).lineKey(); }
  QString money(const vel::Decimal& d) const { return vel::formatAmountByCode(d.toDouble(), QStringLiteral("SAR")); }

  // Three lines, a customer, an order note and a coupon, all through the holder.
  void buildCart()
  {
    auto latte = cpanel::line("1", "18");
    latte.name = QStringLiteral("Latte");
    latte.addonLabels = {QStringLiteral("Oat milk"), QStringLiteral("Extra shot")};
    latte.note = QStringLiteral("Less sugar");
    cart.selectOrder(latte);
    auto cake = cpanel::line("2", "24", 2);
    cake.name = QStringLiteral("Date cake");
    cake.variantSize = QStringLiteral("Large");
    cart.selectOrder(cake);
    auto beans = cpanel::line("3", "60");
    beans.name = QStringLiteral("Coffee beans");
    beans.weight = vel::Decimal::parse("0.5");
    beans.price = QStringLiteral("30");
    cart.selectOrder(beans);
    cart.attachCustomer(cpanel::customer("7", "Mona"));
    cart.setOrderNoteField(QStringLiteral("Pick up at the side door"));
    cart.addNoteToOrder();
    cart.applyCoupon(QStringLiteral("SAVE5"), 5);
  }

  vel::CurrencyCubit currency{prefs};
  vel::CartSheets cartSheets;
  vel::KeyboardPresence keyboard{prefs, true};
  vel::PosZoom zoom{prefs};
  vel::ScreenUtil screen{zoom};
  // The views' QML reaches the sheets door and clear undo through the
  // providers it serves.
  // The views' own theme, made over the test's preferences.
  std::optional<vtest::OwnTheme> theme;
  vel::AppProviders providers{http, prefs};
  std::unique_ptr<QQuickView> view;
};

TEST_F(CartPanelUiTest, StepperUndoTotalsAndPayThroughTheScreen)
{
  cart.selectOrder(cpanel::line("9"));  // the add-customer chip shows while none is attached
  loadPanel();
  ASSERT_TRUE(waitFor("attach-customer-button"));
  EXPECT_FALSE(find("cart-table-chip"));  // the floor has no tables
  cart.deleteAllOrder();
  buildCart();
  EXPECT_TRUE(gone("attach-customer-button"));
  ASSERT_TRUE(waitFor(key(0)));
  ASSERT_TRUE(waitFor(key(1)));
  ASSERT_TRUE(waitFor(key(2)));
  ASSERT_TRUE(waitFor("cart-order-note-row"));
  ASSERT_TRUE(waitFor("cart-coupon-line"));
  EXPECT_FALSE(find("cart-kitchen-slot")) << "a till without a kitchen send shows no kitchen button";
  vel::CartPanelModel* vm = panelModel();
  ASSERT_TRUE(vm);
  QAbstractItemModelTester tester(vm->rows(), QAbstractItemModelTester::FailureReportingMode::Fatal);
  QSignalSpy rowChanges(vm->rows(), &QAbstractItemModel::dataChanged);

  // Plus and minus on the first line change that row alone.
  click("cart-line-plus-0");
  EXPECT_EQ(cart.cart().products[0].quantity, 2);
  EXPECT_EQ(textOf("cart-line-qty-0"), QStringLiteral("2"));
  for (const auto& call : rowChanges) EXPECT_EQ(call.at(0).toModelIndex().row(), 0);
  click("cart-line-minus-0");
  EXPECT_EQ(cart.cart().products[0].quantity, 1);
  EXPECT_EQ(textOf("cart-line-qty-0"), QStringLiteral("1"));

  // At quantity 1 the minus removes the line, and its undo row stands there.
  const QString latteKey = key(0);
  click("cart-line-minus-0");
  EXPECT_EQ(cart.lineCount(), 2);
  ASSERT_TRUE(waitFor("cart-undo-row"));
  EXPECT_TRUE(gone(latteKey));
  click("cart-undo-btn");
  EXPECT_EQ(cart.lineCount(), 3);
  EXPECT_TRUE(gone("cart-undo-row"));
  ASSERT_TRUE(waitFor(latteKey));

  // The totals card, folded then open, against the invoice.
  const vel::INVOICEController& inv = cart.invoice();
  ASSERT_TRUE(waitFor("cart-totals-discount"));
  click("cart-totals-folded");
  ASSERT_TRUE(waitFor("cart-totals-toggle"));
  EXPECT_EQ(summaryValue("subtotal"), money(*vel::Decimal::parse(inv.getTotalPrice())));
  EXPECT_EQ(summaryValue("vat"), QString::number(cart.vatStore(), 'f', 2) + " %");
  EXPECT_EQ(summaryValue("taxAmount"), "+ " + money(inv.calcTotalVat()));
  EXPECT_EQ(summaryValue("coupon"), "- " + money(inv.couponDiscount));
  cart.setDeliveryDetails(QStringLiteral("Mona"), QStringLiteral("10"), false, std::nullopt, std::nullopt, 10);
  cart.cart().orderType = QStringLiteral("delivery");
  cart.plusCount(2);
  EXPECT_EQ(summaryValue("delivery"), "+ " + money(inv.deliveryFee));
  cart.cart().orderType = QStringLiteral("take_away");
  cart.minesCount(2);
  EXPECT_TRUE(gone("cart-totals-row-delivery"));

  // While the offers are still being checked the pay bar says so and takes
  // no press; once they answered it shows the invoice's total and starts
  // one payment at a time.
  ASSERT_TRUE(cart.pricing().offersTimerActive());
  EXPECT_EQ(textOf("cart-pay-hold"), vel::translate(QStringLiteral("cartPanel.waitingForOffers")));
  EXPECT_FALSE(find("cart-pay")->isEnabled());
  // (The coupon's check against the changed subtotal asks the offers once
  // more when it ends.)
  EXPECT_TRUE(vtest::waitUntil([&] {
    clock.advance(vel::CartPricing::kOffersDebounceMs);
    return find("cart-pay-hold") == nullptr;
  })) << vm->payHold().toStdString();
  EXPECT_TRUE(find("cart-pay")->isEnabled());
  EXPECT_TRUE(textOf("cart-pay-text").contains(money(inv.getTotalPriceWithVetAndDiscount())));
  EXPECT_TRUE(textOf("cart-pay-text").contains(QStringLiteral("3&nbsp;items")));
  QSignalSpy pays(vm, &vel::CartPanelModel::payRequested);
  click("cart-pay");
  QQuickItem* pay = find("cart-pay");
  ASSERT_TRUE(pay);
  const QPointF c = pay->mapToScene(QPointF(pay->width() / 2, pay->height() / 2));
  QTest::mouseClick(view.get(), Qt::LeftButton, Qt::NoModifier, c.toPoint());
  EXPECT_EQ(pays.size(), 1);
  EXPECT_FALSE(pay->isEnabled());
  vm->payFinished();
  EXPECT_TRUE(pay->isEnabled());
}

TEST_F(CartPanelUiTest, TheMoreMenuClearsAtOnceAndTheStripBringsTheCartBack)
{
  buildCart();
  loadPanel();
  QSignalSpy sheets(&cartSheets, &vel::CartSheets::sheetRequested);
  click("cart-more");
  click("cart-more-clear");
  EXPECT_EQ(cart.lineCount(), 0);
  ASSERT_TRUE(waitFor("cart-clear-undo"));
  EXPECT_TRUE(gone("cart-pay"));
  EXPECT_TRUE(gone("cart-more"));
  // The strip's button, pressed through its own signal: the strip grows in
  // under the header while it animates.
  QQuickItem* undoButton = waitFor("cart-clear-undo-btn");
  ASSERT_TRUE(undoButton);
  QMetaObject::invokeMethod(undoButton, "clicked");
  EXPECT_EQ(cart.lineCount(), 3);
  EXPECT_TRUE(cart.attachedCustomer().has_value());
  EXPECT_EQ(cart.couponValue(), 5);
  EXPECT_TRUE(gone("cart-clear-undo"));
  ASSERT_TRUE(waitFor("cart-pay"));

  // The other items go to their sheets; a tap on a line opens its editor.
  click("cart-more");
  click("cart-more-discount");
  click(key(1));
  ASSERT_EQ(sheets.size(), 2);
  EXPECT_EQ(sheets[0].at(0).toString(), QStringLiteral("manualDiscount"));
  EXPECT_EQ(sheets[1].at(0).toString(), QStringLiteral("lineEditor"));
  EXPECT_EQ(sheets[1].at(1).toInt(), 1);
}

TEST_F(CartPanelUiTest, WithThePayScreenOpenThePanelRestsAndOffersTheWayBack)
{
  buildCart();
  loadPanel();
  QObject* panel = view->rootObject()->property("panel").value<QObject*>();
  ASSERT_TRUE(panel);
  panel->setProperty("paymentScreenOpen", true);
  ASSERT_TRUE(waitFor("cart-back-to-order"));
  ASSERT_TRUE(waitFor("cart-veil"));
  EXPECT_TRUE(gone("cart-pay"));
  QSignalSpy back(panel, SIGNAL(backToOrder()));
  click("cart-back-to-order");
  EXPECT_EQ(back.size(), 1);
  // A tap on a line does nothing under the veil.
  QSignalSpy sheets(&cartSheets, &vel::CartSheets::sheetRequested);
  click(key(0));
  EXPECT_EQ(sheets.size(), 0);
}

// The parked carts chip in the panel follows its own rule: hidden while
// nothing is parked, shown once a cart is parked, also with a cart open.
TEST_F(CartPanelUiTest, TheParkedChipFollowsTheParkedCountAlsoWithACartOpen)
{
  // The chip counts the till's parked carts: this test's store, in the
  // context the providers serve, on a helper of its own. The store asks for
  // the list as soon as the chip shows, so its helper starts on the back end
  // first; the back end keeps no parked carts until its routes are put in
  // below.
  vel::HttpHelper parkedHttp{prefs};
  vtest::FakeBackend backend;
  ASSERT_TRUE(vtest::startClientOn(backend, parkedHttp));
  vel::ParkedCartStore parkedCarts{parkedHttp, prefs};
  vel::ParkedCartsContext context{{.store = &parkedCarts}};
  providers.qml().put<vel::ParkedCartsContext>(&context);
  loadPanel();
  (void)vtest::settledGrab(view.get());
  EXPECT_FALSE(find("parked-carts-chip")) << "nothing is parked: hidden";
  // One cart parked on the back end, over fresh preferences holding only the
  // cashier's token.
  vtest::installParkedCartRoutes(backend);
  prefs.initInMemory();
  prefs.putString(QStringLiteral("token"), QStringLiteral("demo-token-102"));
  const vel::SelectedOrderModel parked({cpanel::line("5")});
  ASSERT_EQ(vtest::resultOf([&] {
              return parkedCarts.park(std::nullopt, QStringLiteral("A1"), 1, parked, 0);
            }),
            vel::ParkResult::parked);
  cart.selectOrder(cpanel::line("1"));
  ASSERT_TRUE(waitFor(key(0)));
  EXPECT_TRUE(vtest::waitUntil([&] { return find("parked-carts-chip") != nullptr; })) << "one parked, a cart open";
  view.reset();
}

// A line already on the server offers no note (it is not sent again, so the
// note would vanish); a new line keeps its note, price and delete.
TEST_F(CartPanelUiTest, AServerLineOffersNoNote)
{
  ASSERT_NO_FATAL_FAILURE(loadWithAServerLine());
  ASSERT_TRUE(cart.cart().products[0].isServerLine);
  // The end pane is where price and note sit: a server line has none.
  QObject* served0 = find(key(0));
  QObject* fresh1 = find(key(1));
  ASSERT_TRUE(served0 && fresh1);
  QObject* servedSwipe = served0->property("swipe").value<QObject*>();
  QObject* freshSwipe = fresh1->property("swipe").value<QObject*>();
  ASSERT_TRUE(servedSwipe && freshSwipe);
  const char* endSide = vel::I18n::instance().isArabic() ? "left" : "right";
  const char* startSide = vel::I18n::instance().isArabic() ? "right" : "left";
  EXPECT_FALSE(servedSwipe->property(endSide).value<QObject*>());
  EXPECT_TRUE(servedSwipe->property(startSide).value<QObject*>()) << "delete stays";
  EXPECT_TRUE(freshSwipe->property(endSide).value<QObject*>());
}

// A cart holding a line the back end already has asks before it clears:
// No keeps every line, and the same question asked again takes Yes, which
// clears them. The menu and the question are made when first opened.
TEST_F(CartPanelUiTest, AServerLineAsksBeforeTheCartClears)
{
  ASSERT_NO_FATAL_FAILURE(loadWithAServerLine());
  EXPECT_FALSE(find("cart-more-clear"));
  for (const bool yes : {false, true}) {
    click("cart-more");
    click("cart-more-clear");
    ASSERT_TRUE(waitFor("voConfirmDialog"));
    click(yes ? "voDialog.primary" : "voDialog.secondary");
    ASSERT_TRUE(gone("voConfirmDialog"));
    EXPECT_EQ(cart.lineCount(), yes ? 0 : 2);
  }
}

TEST_F(CartPanelUiTest, ScreenshotsAtThreeWidthsInBothLanguages)
{
  buildCart();
  clock.advance(vel::CartPricing::kOffersDebounceMs);  // the pay bar shows the total
  for (const char* lang : {"ar", "en"}) {
    vel::I18n::instance().setCurrentLanguage(lang);
    vel::setCurrencyLabelArabicDefault(QLatin1String(lang) == u"ar");
    for (int width : {840, 1000, 1600}) {
      loadPanel({width, 760});
      ASSERT_TRUE(waitFor(key(0)));
      if (!find("cart-totals-toggle")) click("cart-totals-folded");
      ASSERT_TRUE(waitFor("cart-totals-toggle"));
      const QString name = QStringLiteral("cart_panel_%1_%2.png").arg(QLatin1String(lang)).arg(width);
      EXPECT_TRUE(vtest::compareShot(vtest::settledGrab(view.get()), name)) << name.toStdString();
      view.reset();
    }
  }
  vel::I18n::instance().setCurrentLanguage("en");
}

TEST_F(CartPanelUiTest, TheCompactViewsCountLinesAndOfferPayOnlyOffThePayScreen)
{
  cart.selectOrder(cpanel::line("1", "10", 5));
  load("import QtQuick\nimport Velmora\n"
       "Rectangle { color: \"#E2E8F0\"\n"
       "  property alias mini: cartMini\n"
       "  property alias pill: cartPill\n"
       "  CartMini { id: cartMini; width: 112; height: parent.height; cart: testCart; currency: testCurrency }\n"
       "  CartHiddenPill { id: cartPill; x: parent.width - width - 20; y: parent.height - 76;\n"
       "    cart: testCart; currency: testCurrency } }",
      {640, 480});
  EXPECT_EQ(textOf("cart-count-badge-text"), QStringLiteral("1"));  // one line of five units
  EXPECT_EQ(textOf("cart-mini-lines"), QStringLiteral("1 item"));
  ASSERT_TRUE(waitFor("cart-mini-pay"));
  ASSERT_TRUE(waitFor("cart-pill-pay"));
  QObject* mini = view->rootObject()->property("mini").value<QObject*>();
  QObject* pill = view->rootObject()->property("pill").value<QObject*>();
  QSignalSpy hide(mini, SIGNAL(hide()));
  QSignalSpy expand(pill, SIGNAL(expand()));
  QSignalSpy pay(mini, SIGNAL(pay()));
  click("cart-mini-hide");
  click("cart-pill-restore");
  click("cart-mini-pay");
  EXPECT_EQ(hide.size(), 1);
  EXPECT_EQ(expand.size(), 1);
  EXPECT_EQ(pay.size(), 1);
  // The pill slides in and the badge pops as the view appears: the shot waits
  // until both have ended.
  ASSERT_TRUE(vtest::waitForAnimations(view.get()));
  // The pill's label lands on a sub-pixel position that follows the slide's
  // last frame, so its glyph edges may differ a little from run to run (a
  // fifth of a percent of the view); a moved or missing part differs by far
  // more.
  EXPECT_TRUE(vtest::compareShot(vtest::settledGrab(view.get()), QStringLiteral("cart_compact_en.png"),
                                 vtest::ShotTolerance{.channel = 16, .share = 0.005}));

  mini->setProperty("onPaymentScreen", true);
  pill->setProperty("onPaymentScreen", true);
  EXPECT_TRUE(gone("cart-mini-pay"));
  EXPECT_TRUE(gone("cart-pill-pay"));
  cart.deleteAllOrder();
  EXPECT_TRUE(vtest::waitUntil([&] { return textOf("cart-mini-lines") == QStringLiteral("Empty"); }));
  EXPECT_FALSE(find("cart-count-badge"));
}

}  // namespace

namespace {

// Under the lines, the offers panel: a cart the server has said nothing about
// shows only the voucher button, and the button opens the voucher dialog.
TEST_F(CartPanelUiTest, TheOffersPanelOfAQuietCartOffersOnlyTheVoucher)
{
  buildCart();
  loadPanel();
  ASSERT_TRUE(waitFor("cart-offers-panel"));
  ASSERT_TRUE(waitFor("voucher-open"));
  for (const char* hidden : {"offers-applied-badge", "offers-loading", "voucher-applied-line", "voucher-error",
                             "offers-blocked-by-code", "offers-unavailable"}) {
    QQuickItem* item = find(QString::fromLatin1(hidden));
    EXPECT_TRUE(!item || !item->isVisible()) << hidden;
  }
  QSignalSpy sheets(&cartSheets, &vel::CartSheets::sheetRequested);
  click("voucher-open");
  ASSERT_EQ(sheets.size(), 1);
  EXPECT_EQ(sheets[0].at(0).toString(), QStringLiteral("voucher"));
}

}  // namespace
