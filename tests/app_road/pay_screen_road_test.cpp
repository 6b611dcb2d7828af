// The first sale from tap to paid, in the assembled till: a new cashier
// signs in, taps a plain product, sees it in the cart, presses pay and pays
// cash 100 on the total (the change shown, the drawer kicked once on the
// fake printer), pays a second sale by card and keeps a third as pay later
// (no drawer, no change); the fake back end holds each sale once. Then each
// pay page in Arabic and English beside its reference.
#include <gtest/gtest.h>

#include <QCoroTask>
#include <QQuickItem>
#include <QQuickView>
#include <QTest>

#include "shift_routes.h"
#include "kitchen_presence_routes.h"
#include "till_road_fixture.h"
#include "app_root/app_providers.h"
#include "app_root/composition_root.h"
#include "catalog_routes.h"
#include "checkout_routes.h"
#include "core/currency/app_currency.h"
#include "core/helpers/cache_helper.h"
#include "core/helpers/caching_data.h"
#include "core/models/login_model.h"
#include "core/i18n/app_i18n.h"
#include "core/widgets/notices/app_notice.h"
#include "fake_printer.h"
#include "features/cart/presentation/order_details_cubit.h"
#include "features/checkout/data/instapay_repo.h"
#include "features/checkout/presentation/pay_screen_model.h"
#include "features/checkout/presentation/payment_cubit.h"
#include "features/home/presentation/layout_cubit.h"
#include "features/printing/models/printer_profile.h"
#include "features/printing/services/bluetooth/bluetooth_printer_plugin.h"
#include "features/printing/services/bluetooth_pos_printer_service.h"
#include "features/printing/services/lan/lan_print_route.h"
#include "instapay_routes.h"
#include "kitchen_routes.h"
#include "features/printing/services/cash_drawer_service.h"
#include "features/printing/services/kitchen_auto_ticket_service.h"
#include "features/printing/services/print_job_ledger.h"
#include "menu_catalog.h"
#include "offers_routes.h"
#include "order_routes.h"
#include "printer_settings_routes.h"
#include "features/checkout/presentation/paid_success_view.h"
#include "test_support.h"

namespace vel {
namespace {

class PayScreenRoad : public vtest::TillRoad {
 protected:
  void SetUp() override
  {
    backend.seed()["products"] = vtest::MenuCatalog::products(20);
    backend.seed()["instapay"] = {{"instapay_link", "https://ipn.eg/S/velmora-cafe"},
                                  {"instapay_ipa", "velmora@instapay"},
                                  {"instapay_mobile", "01012345678"}};
    vtest::installCatalogRoutes(backend);
    vtest::installOrderRoutes(backend);
    vtest::installOffersRoutes(backend);
    vtest::installPrinterSettingsRoutes(backend);
    vtest::installKitchenPresenceRoute(backend);
    vtest::installInstapayRoutes(backend);
    vtest::installShiftRoutes(backend);
    TillRoad::SetUp();
    ASSERT_TRUE(printer.start());
  }
  // The cashier signs in, connects the receipt printer and opens the day's
  // shift before selling.
  void signInWithOpenShift()
  {
    signInAsCashier();
    ASSERT_NO_FATAL_FAILURE(connectPrinter(printer));
    slipCuts_ = vtest::escPosCuts(printer.allBytes());
    openShiftFromItsPane();
  }
  static bool noticeShown(const std::function<bool(const QString&)>& match)
  {
    return vtest::waitUntil([&] {
      AppNoticeHostState* host = AppNoticeHostState::globalHost();
      if (!host) return false;
      for (const auto& n : host->shown())
        if (match(n.text)) return true;
      return false;
    });
  }
  // ESC p: a drawer pulse.
  // Cuts at the till's printer since the sample slip's own.
  int tillCuts() const { return vtest::escPosCuts(printer.allBytes()) - slipCuts_; }
  int drawerPulses() const { return vtest::escPosCount(printer.allBytes(), vtest::EscPosItem::drawerPulse); }
  int orders() { return int(backend.seed()["orders"].size()); }
  // What the till said and asked, for a failure's message.
  std::string story()
  {
    QStringList out;
    if (AppNoticeHostState* host = AppNoticeHostState::globalHost())
      for (const auto& n : host->shown()) out << QStringLiteral("notice: ") + n.text;
    for (const auto& r : backend.requests()) out << QString::fromLatin1(r.method) + u' ' + r.path;
    out << QStringLiteral("drawer log: ") + root->core().prefs().getDataString(CashDrawerPrefKeys::log).value_or(QString());
    out << QStringLiteral("printer connections: %1").arg(printer.connections());
    return out.join(u'\n').toStdString();
  }

  vtest::FakePrinter printer;
  int slipCuts_ = 0;
};

TEST_F(PayScreenRoad, ThreeSalesPaidInCashByCardAndLater)
{
  signInWithOpenShift();
  LayoutCubit* layout = root->core().providers().layoutCubit();

  // Cash 100 on the total: the change card, the drawer once.
  tapProductAndPay();
  click("pay-method-1");
  ASSERT_TRUE(waitFor("pay-page-cash"));
  const Decimal total = layout->orderTotalDue();
  ASSERT_GT(total, Decimal());
  ASSERT_LT(total, Decimal(100));
  for (const char* key : {"numpad-1", "numpad-0", "numpad-0"}) click(QString::fromLatin1(key));
  EXPECT_EQ(layout->paidAmount(), QStringLiteral("100"));
  const QString change = formatAmountByCode((Decimal(100) - total).toDouble(), root->core().providers().currencyCubit()->code());
  ASSERT_TRUE(vtest::waitUntil([&] { return find("cash-change-amount")->property("text").toString().contains(change); }))
      << find("cash-change-amount")->property("text").toString().toStdString() << " vs " << change.toStdString()
      << " total " << total.toString().toStdString();
  click("cash-confirm");
  ASSERT_TRUE(vtest::waitUntil([&] { return orders() == 1; }, std::chrono::seconds(20))) << story();
  // The paid view tells the change and waits; the cashier starts the next order.
  ASSERT_TRUE(waitFor("paid-change")) << story();
  PaidSuccessView* paid = root->checkout().paidSuccessHost().current();
  ASSERT_TRUE(paid);
  EXPECT_TRUE(paid->changeText().contains(change)) << paid->changeText().toStdString() << " vs " << change.toStdString();
  // Enter is the new-order key of the view, which takes the focus.
  QTest::keyClick(view.get(), Qt::Key_Return);
  ASSERT_TRUE(vtest::waitUntil([&] { return root->checkout().paidSuccessHost().current() == nullptr; }));
  ASSERT_TRUE(vtest::waitUntil([&] { return drawerPulses() == 1; }, std::chrono::seconds(20))) << story();
  EXPECT_EQ(layout->pane(), QStringLiteral("menu")) << "back where payment began";
  EXPECT_EQ(backend.seed()["orders"][0]["method"], "cash");
  EXPECT_EQ(backend.seed()["orders"][0]["payment_status"], "paid");
  ASSERT_TRUE(vtest::waitUntil([this] { return root->core().providers().orderDetailsCubit()->lineCount() == 0; }))
      << "the cart is cleared after the sale";

  // By card, no slip typed.
  tapProductAndPay();
  click("pay-method-0");
  ASSERT_TRUE(waitFor("pay-page-card"));
  click("card-confirm");
  ASSERT_TRUE(vtest::waitUntil([&] { return orders() == 2; }, std::chrono::seconds(20)));
  EXPECT_EQ(backend.seed()["orders"][1]["method"], "credit");
  ASSERT_TRUE(waitFor("paid-new-order"));
  EXPECT_FALSE(find("paid-change")) << "a card sale has no change to hand back";
  // This time the cashier taps "new order".
  click("paid-new-order");
  ASSERT_TRUE(vtest::waitUntil([&] { return root->checkout().paidSuccessHost().current() == nullptr; }));
  ASSERT_TRUE(vtest::waitUntil([this] { return root->core().providers().orderDetailsCubit()->lineCount() == 0; }));
  EXPECT_EQ(drawerPulses(), 1) << "a card sale opens no drawer";

  // Pay later through the order options: saved, unpaid.
  tapProductAndPay();
  click("pay-method-1");
  // A notice of the last sale may still lie over the header: tap again.
  ASSERT_TRUE(tapUntil("pay-options", [&] { return root->checkout().payScreen().optionsOpen(); }));
  ASSERT_TRUE(waitFor("options-pay-later"));
  click("options-pay-later");
  click("options-save");
  ASSERT_TRUE(vtest::waitUntil([&] { return !find("options-save") || !find("options-save")->isVisible(); }));
  click("cash-confirm");
  ASSERT_TRUE(vtest::waitUntil([&] { return orders() == 3; }, std::chrono::seconds(20)));
  EXPECT_EQ(backend.seed()["orders"][2]["payment_status"], "pending");
  EXPECT_TRUE(noticeShown([](const QString& t) { return t == translate(QStringLiteral("pay.savedUnpaid")); }));
  vtest::drainEvents();
  EXPECT_EQ(drawerPulses(), 1) << "pay later never opens the drawer";
  EXPECT_EQ(root->checkout().paySaleCompletion().shown(), 2) << "no paid view for pay later";
  ASSERT_TRUE(vtest::waitUntil([this] { return root->core().providers().orderDetailsCubit()->lineCount() == 0; }))
      << "a sale kept as pay later leaves the till: the next one starts on an empty cart";

  // Each sale once.
  QSet<QString> ids;
  for (const auto& o : backend.seed()["orders"]) ids.insert(QString::fromStdString(o.value("client_order_id", std::string())));
  EXPECT_EQ(ids.size(), 3);
}

// The paper of a cash sale paid on the pay screen, as a café with no
// kitchen display has it: the receipt at the till's printer, the ticket at
// the kitchen printer (reported printed on paper), the drawer once.
TEST_F(PayScreenRoad, ACashSalePrintsItsReceiptAndSendsItsTicketToTheKitchen)
{
  vtest::installKitchenRoutes(backend);
  vtest::FakePrinter kitchen;
  ASSERT_TRUE(kitchen.start());

  // The grill's printer is connected beside the receipt printer, before
  // the shift opens.
  signInAsCashier();
  ASSERT_NO_FATAL_FAILURE(connectPrinter(printer));
  slipCuts_ = vtest::escPosCuts(printer.allBytes());
  ASSERT_NO_FATAL_FAILURE(connectPrinter(kitchen, "kitchen"));
  const int kitchenSlipCuts = vtest::escPosCuts(kitchen.allBytes());
  openShiftFromItsPane();
  const auto receiptPages = [&] {
    int pages = 0;
    for (int i = 0; i < printer.connections(); ++i) pages += int(printer.rasters(i).size());
    return pages;
  };
  const int slipPages = receiptPages();
  tapProductAndPay();
  click("pay-method-1");
  ASSERT_TRUE(waitFor("pay-page-cash"));
  for (const char* key : {"numpad-1", "numpad-0", "numpad-0"}) click(QString::fromLatin1(key));
  click("cash-confirm");
  ASSERT_TRUE(vtest::waitUntil([&] { return orders() == 1; }, std::chrono::seconds(20))) << story();
  const auto& placed = backend.seed()["orders"][0];
  const QString orderId = QString::fromStdString(placed["id"].get<std::string>());
  const QString clientId = QString::fromStdString(placed.value("client_order_id", std::string()));

  ASSERT_TRUE(vtest::waitUntil([&] { return root->printing().printJobLedger().stateOf(orderId) == PrintJobState::printed; },
                               std::chrono::seconds(30)))
      << story();
  EXPECT_GT(receiptPages(), slipPages) << "the receipt is drawn as a raster page";
  ASSERT_TRUE(vtest::waitUntil([&] { return vtest::escPosCuts(kitchen.allBytes()) == kitchenSlipCuts + 1; }, std::chrono::seconds(30)))
      << story() << "\nkitchen connections: " << kitchen.connections() << ", cuts at the till's printer: "
      << tillCuts() << ", kitchen bytes: " << kitchen.allBytes().toHex().left(200).toStdString();
  ASSERT_TRUE(backend.waitForRequestsTo(QStringLiteral("/api/store/kitchen/order/") + orderId + QStringLiteral("/paper-printed"), 1));
  EXPECT_TRUE(root->printing().kitchenAutoTicket()->claimed().contains(clientId));
  EXPECT_EQ(tillCuts(), 1) << "the till's printer has the receipt only; the ticket went to the kitchen";
  ASSERT_TRUE(vtest::waitUntil([&] { return drawerPulses() == 1; }, std::chrono::seconds(20)));
}

// A Saudi store issuing phase-2 e-invoices offers the company tax invoice
// on the pay screen: the cashier types the buyer, a wrong postal code is
// named, and once saved the sale goes out with the buyer's keys.
TEST_F(PayScreenRoad, ACompanyBuyerTypedOnThePayScreenGoesOutWithTheSale)
{
  // A Saudi store in the second phase of e-invoicing, as its back end says
  // at the sign-in.
  backend.seed()["store"]["country"] = "SA";
  backend.seed()["store"]["zatca_phase2_enabled"] = true;
  signInWithOpenShift();
  tapProductAndPay();
  ASSERT_TRUE(waitFor("pay-buyer"));
  click("pay-buyer");
  ASSERT_TRUE(waitFor("zatca-buyer-input-name"));
  typeInto("zatca-buyer-input-name", "Nakheel Trading");
  typeInto("zatca-buyer-input-vat", "300000000000003");
  typeInto("zatca-buyer-input-building", "1234");
  typeInto("zatca-buyer-input-street", "King Fahd");
  typeInto("zatca-buyer-input-district", "Olaya");
  typeInto("zatca-buyer-input-city", "Riyadh");
  typeInto("zatca-buyer-input-postal", "123");
  click("zatca-buyer-save");
  ASSERT_TRUE(vtest::waitUntil([&] { return !root->checkout().payScreen().buyer()->errorOf("postal").isEmpty(); }));
  EXPECT_TRUE(root->checkout().payScreen().buyer()->isOpen());
  typeInto("zatca-buyer-input-postal", "45");
  ASSERT_TRUE(vtest::waitUntil([&] { return root->checkout().payScreen().buyer()->errorOf("postal").isEmpty(); }))
      << "the message goes as the field is put right";
  click("zatca-buyer-save");
  ASSERT_TRUE(vtest::waitUntil([&] { return !root->checkout().payScreen().buyer()->isOpen(); }));
  ASSERT_TRUE(root->core().providers().orderDetailsCubit()->cart().zatcaBuyer);

  click("pay-method-1");
  ASSERT_TRUE(waitFor("pay-page-cash"));
  for (const char* key : {"numpad-1", "numpad-0", "numpad-0"}) click(QString::fromLatin1(key));
  click("cash-confirm");
  ASSERT_TRUE(vtest::waitUntil([&] { return orders() == 1; }, std::chrono::seconds(20))) << story();
  const auto placed = backend.requestsTo(QStringLiteral("/api/store/order/place-order"), "POST");
  ASSERT_FALSE(placed.empty());
  const auto body = placed.back().json();
  EXPECT_EQ(body.value("buyer_name", std::string()), "Nakheel Trading");
  EXPECT_EQ(body.value("buyer_vat_number", std::string()), "300000000000003");
  EXPECT_EQ(body.value("buyer_postal_code", std::string()), "12345");
  EXPECT_FALSE(body.contains("buyer_crn"));
}

TEST_F(PayScreenRoad, EscapeGoesBackToTheMenuAndDigitsPickMethods)
{
  signInWithOpenShift();
  tapProductAndPay();
  ASSERT_TRUE(vtest::waitUntil([&] { return root->checkout().instapay().available(); }));
  ASSERT_TRUE(waitFor("pay-method-4"));
  QTest::keyClick(view.get(), Qt::Key_3);
  ASSERT_TRUE(waitFor("pay-page-instapay"));
  EXPECT_TRUE(waitFor("instapay-qr"));
  // The next key once the page has come to rest, as a cashier reads it first.
  ASSERT_TRUE(vtest::waitForAnimations(view.get()));
  QTest::keyClick(view.get(), Qt::Key_2);
  ASSERT_TRUE(waitFor("pay-page-card"));
  // Escape from the note field.
  click("card-note");
  QTest::keyClick(view.get(), Qt::Key_5);
  EXPECT_TRUE(find("pay-page-card"));
  QTest::keyClick(view.get(), Qt::Key_Escape);
  ASSERT_TRUE(vtest::waitUntil([this] { return root->core().providers().layoutCubit()->pane() == u"menu"; }));
  EXPECT_EQ(root->core().providers().orderDetailsCubit()->lineCount(), 1) << "the cart waits";
}

// While a cash sale is being placed its Confirm is disabled, not only busy:
// a second tap places nothing more, and the sale goes through once.
TEST_F(PayScreenRoad, TheCashConfirmIsDisabledWhileTheSaleIsPlaced)
{
  signInWithOpenShift();
  tapProductAndPay();
  click("pay-method-1");
  ASSERT_TRUE(waitFor("pay-page-cash"));
  vtest::FakeResponse slow = vtest::FakeResponse::json(200, {{"data", {{"id", "ord-held"}}}});
  slow.held = true;
  backend.enqueue("POST", QStringLiteral("/api/store/order/place-order"), slow);
  click("cash-confirm");
  ASSERT_TRUE(backend.waitForRequestsTo(QStringLiteral("/api/store/order/place-order"), 1));
  QQuickItem* confirm = find("cash-confirm");
  ASSERT_TRUE(confirm);
  ASSERT_TRUE(vtest::waitUntil([&] { return confirm->property("busy").toBool(); }));
  EXPECT_FALSE(confirm->isEnabled()) << "busy, yet it takes taps";
  // The quick cash chips take no tap now either, and look it, label and all,
  // as the greyed numpad does.
  QList<QQuickItem*> chips;
  const std::function<void(QQuickItem*)> collect = [&](QQuickItem* item) {
    if (item->objectName() == u"cash-exact" || item->objectName().startsWith(u"cash-note-")) chips.append(item);
    for (QQuickItem* child : item->childItems()) collect(child);
  };
  collect(find("pay-page-cash"));
  ASSERT_GE(chips.size(), 2);
  for (QQuickItem* chip : chips) {
    EXPECT_FALSE(chip->isEnabled()) << chip->objectName().toStdString();
    EXPECT_LT(chip->opacity(), 1.0) << chip->objectName().toStdString() << " looks as if it took taps";
  }
  EXPECT_FALSE(find("numpad-1")->isEnabled());
  click("cash-confirm");
  QTest::keyClick(view.get(), Qt::Key_Return);
  vtest::drainEvents();
  EXPECT_EQ(backend.requestsTo(QStringLiteral("/api/store/order/place-order"), "POST").size(), 1u);
  EXPECT_EQ(backend.releaseHeld(), 1);
  ASSERT_TRUE(vtest::waitUntil([&] { return !root->core().providers().layoutCubit()->isPlacingOrder(); }));
  EXPECT_EQ(backend.requestsTo(QStringLiteral("/api/store/order/place-order"), "POST").size(), 1u);
}

// A new sale paid by split: placed unpaid, paid with two tenders, settled.
// The placed order is the sale from then on: the cart starts the next sale
// empty, and pressing pay again places nothing under a new key.
TEST_F(PayScreenRoad, ASplitSaleIsPlacedOnceAndLeavesTheCartEmpty)
{
  vtest::installCheckoutRoutes(backend);
  signInWithOpenShift();
  OrderDetailsCubit* cart = root->core().providers().orderDetailsCubit();
  tapProductAndPay();
  click("pay-method-1");
  ASSERT_TRUE(waitFor("pay-page-cash"));
  click("pay-split");
  ASSERT_TRUE(waitFor("voDialog.primary"));
  click("voDialog.primary");
  ASSERT_TRUE(vtest::waitUntil([&] { return orders() == 1; }, std::chrono::seconds(20))) << story();
  // The sheet opens on cash for the whole; the cashier takes 1 in cash and
  // the rest by card.
  ASSERT_TRUE(waitFor("split-chip-0")) << story();
  ASSERT_TRUE(vtest::waitForAnimations(view.get()));
  // Nothing above the chips moves when chips or the quick-cash block come
  // and go: the next tap lands where the cashier saw the control.
  const auto sceneTop = [&](const char* name) {
    QQuickItem* item = find(QString::fromLatin1(name));
    return item ? item->mapToScene(QPointF(0, 0)).y() : -1.0;
  };
  const qreal methodsAt = sceneTop("split-method-card");
  const qreal titleAt = sceneTop("split-title");
  ASSERT_GE(methodsAt, 0);
  click("split-chip-remove-0");
  ASSERT_TRUE(vtest::waitUntil([&] { return !find("split-chip-0"); }));
  ASSERT_TRUE(vtest::waitUntil([&] {
    QQuickItem* note = find("split-banknote-1");
    return note && note->isVisible();
  }));
  click("split-banknote-1");
  ASSERT_TRUE(waitFor("split-chip-0"));
  vtest::waitForPolish(view.get());
  EXPECT_EQ(sceneTop("split-method-card"), methodsAt);
  EXPECT_EQ(sceneTop("split-title"), titleAt);
  click("split-method-card");
  ASSERT_TRUE(waitFor("split-chip-1"));
  vtest::waitForPolish(view.get());
  EXPECT_EQ(sceneTop("split-method-card"), methodsAt);
  click("split-confirm");
  ASSERT_TRUE(waitFor("paid-new-order")) << story();
  EXPECT_EQ(backend.seed()["orders"][0]["payment_status"], "paid") << story();
  click("paid-new-order");
  ASSERT_TRUE(vtest::waitUntil([&] { return root->checkout().paidSuccessHost().current() == nullptr; }));
  ASSERT_TRUE(vtest::waitUntil([&] { return cart->lineCount() == 0; })) << "the split sale left the cart";

  // Pay again, by the pay key: nothing is left to sell.
  const QQuickItem* pay = find("cart-pay");
  EXPECT_FALSE(pay && pay->isVisible()) << "no Pay on an empty cart";
  QTest::keyClick(view.get(), Qt::Key_F8);
  vtest::drainEvents();
  EXPECT_FALSE(root->core().providers().layoutCubit()->isPlacingOrder());
  EXPECT_EQ(backend.requestsTo(QStringLiteral("/api/store/order/place-order"), "POST").size(), 1u);
  EXPECT_EQ(orders(), 1) << story();
}

struct PayShot {
  const char* page;
  const char* lang;
};

class PayScreenShots : public PayScreenRoad, public ::testing::WithParamInterface<PayShot> {};

TEST_P(PayScreenShots, EachPageBesideItsReference)
{
  const PayShot shot = GetParam();
  signInWithOpenShift();
  tapProductAndPay();
  ASSERT_TRUE(vtest::waitUntil([&] { return root->checkout().instapay().available(); }));
  I18n::instance().setCurrentLanguage(shot.lang);
  setCurrencyLabelArabicDefault(QByteArray(shot.lang) == "ar");
  const QString page = QString::fromLatin1(shot.page);
  click(page == u"cash" ? "pay-method-1" : page == u"card" ? "pay-method-0" : "pay-method-4");
  ASSERT_TRUE(waitFor("pay-page-" + page));
  QTest::mouseMove(view.get(), QPoint(1, 1));
  ASSERT_TRUE(vtest::waitForAnimations(view.get()));
  QQuickItem* host = waitFor("pay-host");
  ASSERT_TRUE(host);

  const QRectF area = host->mapRectToScene(QRectF(0, 0, host->width(), host->height()));
  const QImage whole = vtest::settledGrab(view.get());
  const qreal dpr = whole.devicePixelRatio();
  const QImage render = whole.copy(QRectF(area.topLeft() * dpr, area.size() * dpr).toRect());
  const QString name = QStringLiteral("pay_%1_%2.png").arg(page, QLatin1String(shot.lang));
  EXPECT_TRUE(vtest::compareShot(render, name)) << name.toStdString();
  I18n::instance().setCurrentLanguage("en");
  setCurrencyLabelArabicDefault(false);
}

INSTANTIATE_TEST_SUITE_P(Pages, PayScreenShots,
                         ::testing::Values(PayShot{"cash", "ar"}, PayShot{"cash", "en"}, PayShot{"card", "ar"},
                                           PayShot{"card", "en"}, PayShot{"instapay", "ar"},
                                           PayShot{"instapay", "en"}),
                         [](const ::testing::TestParamInfo<PayShot>& info) {
                           return std::string(info.param.page) + "_" + info.param.lang;
                         });

}  // namespace
}  // namespace vel
