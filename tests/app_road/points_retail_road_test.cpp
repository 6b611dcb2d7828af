// Points and retail sales in the assembled till: a sale paid by points for
// a customer the cashier creates in the add-customer dialog, a retail
// quick sale charged in cash (the drawer once, the receipt choice over the
// menu), each order once on the fake back end; then the points page and
// the retail screen in Arabic and English beside their references.
#include <gtest/gtest.h>

#include <QCoroTask>
#include <QQuickItem>
#include <QQuickView>
#include <QTest>

#include "app_root/app_providers.h"
#include "app_root/composition_root.h"
#include "catalog_routes.h"
#include "core/currency/app_currency.h"
#include "core/helpers/cache_helper.h"
#include "core/helpers/caching_data.h"
#include "core/i18n/app_i18n.h"
#include "core/models/login_model.h"
#include "customer_qr_routes.h"
#include "fake_printer.h"
#include "features/cart/presentation/order_details_cubit.h"
#include "features/checkout/domain/retail_sale.h"
#include "features/checkout/presentation/pay_screen_model.h"
#include "features/checkout/presentation/retail_receipt_flow.h"
#include "features/home/presentation/layout_cubit.h"
#include "instapay_routes.h"
#include "menu_catalog.h"
#include "offers_routes.h"
#include "order_routes.h"
#include "printer_settings_routes.h"
#include "store_routes.h"
#include "test_support.h"
#include "shift_routes.h"
#include "till_road_fixture.h"

namespace vel {
namespace {

// Takes sales through the assembled till's points page and retail screen, then checks the orders a
// fake back end stored and the bytes a fake printer received. The fixture installs the routes and
// starts the printer, and signIn then picks the kind of store, connects the printer, opens the
// shift and waits for the points rate. From there a test taps a product, pays, and waits for the
// order count to change before it reads the order. The parameterised shots reuse the same path to
// compare both screens with their reference images in two languages.
class PointsRetailRoad : public vtest::TillRoad {
 protected:
  void SetUp() override
  {
    backend.seed()["products"] = vtest::MenuCatalog::products(20);
    vtest::installCatalogRoutes(backend);
    vtest::installOrderRoutes(backend);
    vtest::installOffersRoutes(backend);
    vtest::installPrinterSettingsRoutes(backend);
    vtest::installInstapayRoutes(backend);
    vtest::installCustomerQrRoutes(backend);
    vtest::installStoreProfileRoute(backend);
    vtest::installShiftRoutes(backend);
    TillRoad::SetUp();
    ASSERT_TRUE(printer.start());
  }
  // Signed in with an open shift in a store whose points rate is set (the
  // till reads it from the store's profile by itself); a retail store when
  // asked.
  void signIn(bool retail)
  {
    backend.seed()["store_profile"]["points_per_currency"] = "10";
    // The kind of store decides what paying opens: retail-pay-screen in a retail store, pay-host
    // otherwise. It has to be seeded before the sign-in, as does the points rate.
    if (retail) backend.seed()["store"]["business_vertical"] = "retail";
    signInAsCashier();
    // The helper asserts inside itself, which ends only the helper. This wrapper ends signIn as
    // well, so no shift is opened without a printer.
    ASSERT_NO_FATAL_FAILURE(connectPrinter(printer));
    openShiftFromItsPane();
    // The rate arrives some time after the sign-in, so the test goes on only once the settings
    // hold the seeded 10.
    ASSERT_TRUE(vtest::waitUntil([this] { return root->core().providers().settingCubit()->pointsPerCurrency() == u"10"; },
                                 std::chrono::seconds(10)));
  }
  // Types into a plain text field of a dialog.
  void typeText(const QString& field, const QString& text)
  {
    QQuickItem* box = waitFor(field);
    ASSERT_TRUE(box) << field.toStdString();
    // Focus is set directly instead of by a tap, and the keys then go to whichever item holds it.
    box->forceActiveFocus();
    vtest::typeAsAPerson(view.get(), text);
  }
  // Counts over all the bytes the printer has received, so the figure only grows. A 1 read again
  // later means that no second pulse came.
  int drawerPulses() const { return vtest::escPosCount(printer.allBytes(), vtest::EscPosItem::drawerPulse); }
  // Before the first sale the seed may have no orders entry. Indexing then adds a null one, whose
  // size is 0.
  int orders() { return int(backend.seed()["orders"].size()); }
  std::string story()
  {
    QStringList out;
    for (const auto& r : backend.requests()) out << QString::fromLatin1(r.method) + u' ' + r.path;
    return out.join(u'\n').toStdString();
  }
  QImage shotOf(const char* name)
  {
    // The pointer is parked in a corner so that no hover effect gets into the picture.
    QTest::mouseMove(view.get(), QPoint(1, 1));
    EXPECT_TRUE(vtest::waitForAnimations(view.get()));
    QQuickItem* item = waitFor(QString::fromLatin1(name));
    if (!item) return {};
    const QRectF area = item->mapRectToScene(QRectF(0, 0, item->width(), item->height()));
    const QImage whole = vtest::settledGrab(view.get());
    const qreal dpr = whole.devicePixelRatio();
    // The item's area is in logical units but the grab is in device pixels, so both corner and
    // size are scaled. At a ratio of 2, an item at (100, 50) sized 400 by 300 is cut out at (200,
    // 100) sized 800 by 600.
    return whole.copy(QRectF(area.topLeft() * dpr, area.size() * dpr).toRect());
  }

  // Each test runs on its own fixture object and so gets its own printer, with the pulse count
  // starting from zero.
  vtest::FakePrinter printer;
};

TEST_F(PointsRetailRoad, ASaleIsPaidByPointsForACustomerCreatedInTheDialog)
{
  signIn(false);
  tapProductAndPay("pay-host");
  click("pay-method-2");
  ASSERT_TRUE(waitFor("pay-page-points"));
  EXPECT_TRUE(find("points-select-user")->isVisible());

  click("points-add-customer");
  ASSERT_TRUE(waitFor("add-customer-dialog"));
  ASSERT_TRUE(vtest::waitForAnimations(view.get()));
  // Save with nothing typed: the two required fields say so, nothing is sent.
  ASSERT_TRUE(tapUntil("add-customer-save", [&] {
    return find("add-customer-name-error") && find("add-customer-name-error")->isVisible();
  }));
  EXPECT_TRUE(find("add-customer-phone-error")->isVisible());
  typeText("add-customer-name", QStringLiteral("Mona"));
  // Nine characters are typed and eight stay: the x is dropped and 50000007 is left. The same
  // number is typed again further down to meet the duplicate.
  typeText("add-customer-phone", QStringLiteral("5x0000007"));
  EXPECT_EQ(find("add-customer-phone")->property("text").toString(), QStringLiteral("50000007")) << "letters are dropped";
  vtest::drainEvents();
  click("add-customer-save");
  ASSERT_TRUE(vtest::waitUntil([&] { return !find("add-customer-dialog") || !find("add-customer-dialog")->isVisible(); },
                               std::chrono::seconds(10)))
      << story();
  ASSERT_TRUE(vtest::waitUntil([&] { return find("points-selected-name") && find("points-selected-name")->isVisible(); }));
  EXPECT_EQ(find("points-selected-name")->property("text").toString(), QStringLiteral("Mona"));
  // A cart without a customer gives an empty string here, so the check below fails plainly instead
  // of reading an absent value.
  const QString created = root->core().providers().orderDetailsCubit()->cart().customerId.value_or(QString());
  EXPECT_FALSE(created.isEmpty()) << "the new customer is on the cart";

  click("points-pay");
  ASSERT_TRUE(vtest::waitUntil([&] { return orders() == 1; }, std::chrono::seconds(20))) << story();
  const auto& order = backend.seed()["orders"][0];
  EXPECT_EQ(order["method"], "points");
  nlohmann::ordered_json sent;
  // Keeps the last order request in the log. If there was none, sent stays null and the is_object
  // check stops the test.
  for (const auto& r : backend.requests())
    if (r.path == u"/api/store/order/place-order") sent = r.json();
  ASSERT_TRUE(sent.is_object());
  // The id may travel as a number or as a string. Dumping it and removing the quotes makes both
  // forms equal to the cart's text, while a missing id becomes the word null and fails.
  EXPECT_EQ(QString::fromStdString(sent.value("customer_id", nlohmann::ordered_json()).dump()).remove(u'"'), created);
  EXPECT_EQ(sent.value("method", std::string()), "points");
  EXPECT_FALSE(sent.contains("points")) << "no points amount is sent";
  ASSERT_TRUE(waitFor("paid-new-order")) << "the host's completion shows the paid view";
  click("paid-new-order");
  // The cart has to be empty before the next product is tapped, or the second sale would start on
  // top of the first one's lines.
  ASSERT_TRUE(vtest::waitUntil([this] { return root->core().providers().orderDetailsCubit()->lineCount() == 0; }));

  // The same phone again is the back end's duplicate: the dialog closes and
  // that customer is listed.
  tapProductAndPay("pay-host");
  click("pay-method-2");
  ASSERT_TRUE(waitFor("pay-page-points"));
  click("points-add-customer");
  ASSERT_TRUE(waitFor("add-customer-dialog"));
  ASSERT_TRUE(vtest::waitForAnimations(view.get()));
  typeText("add-customer-name", QStringLiteral("Mona Again"));
  typeText("add-customer-phone", QStringLiteral("50000007"));
  click("add-customer-save");
  ASSERT_TRUE(vtest::waitUntil([&] { return find("points-customer-0") != nullptr; }, std::chrono::seconds(10))) << story();
  EXPECT_FALSE(find("add-customer-dialog") && find("add-customer-dialog")->isVisible());
  int withPhone = 0;
  // Each match adds 1, so a total of exactly 1 shows that the second save made no new record for
  // the phone.
  for (const auto& c : backend.seed()["customers"]) withPhone += c.value("phone", std::string()) == "50000007";
  EXPECT_EQ(withPhone, 1);
  // The second sale was only opened, not paid, so the first order is still the only one.
  EXPECT_EQ(orders(), 1);
}

TEST_F(PointsRetailRoad, ARetailSaleIsChargedInCashAndAsksPrintOrSkipOverTheMenu)
{
  signIn(true);
  tapProductAndPay("retail-pay-screen");
  ASSERT_TRUE(waitFor("retail-charge"));
  LayoutCubit* layout = root->core().providers().layoutCubit();
  // The two amounts are compared as text, so the field must show two decimals, as 12.00 for a due
  // of 12.
  EXPECT_EQ(layout->paidAmount(), layout->orderTotalDue().toFixed(2)) << "cash opens on the exact total";
  click("retail-charge");
  ASSERT_TRUE(vtest::waitUntil([&] { return orders() == 1; }, std::chrono::seconds(20))) << story();
  const auto& order = backend.seed()["orders"][0];
  EXPECT_EQ(order["method"], "cash");
  EXPECT_EQ(order["payment_status"], "paid");
  // Payment and progress are separate fields: this order is already paid while its own status is
  // still pending.
  EXPECT_EQ(order["status"], "pending") << "a counter sale";
  ASSERT_TRUE(waitFor("retail-receipt-dialog"));
  EXPECT_EQ(layout->pane(), QStringLiteral("menu")) << "the dialog stands over the menu";
  // The pulse is awaited while the receipt question is still unanswered, so the drawer must not
  // depend on that answer.
  ASSERT_TRUE(vtest::waitUntil([&] { return drawerPulses() == 1; }, std::chrono::seconds(20)));
  // Remember is ticked before the dialog's second button is tapped, so that choice is stored. The
  // preference loaded below must therefore read skip.
  click("retail-receipt-remember");
  click("voDialog.secondary");
  ASSERT_TRUE(vtest::waitUntil([&] { return !root->checkout().retailReceipts().isOpen(); }));
  EXPECT_EQ(RetailReceiptPreference::load(root->core().prefs()), RetailReceiptChoice::skip);
  vtest::drainEvents();
  // Counted again after the dialog has closed: skipping the receipt must not open the drawer a
  // second time or place another order.
  EXPECT_EQ(drawerPulses(), 1);
  EXPECT_EQ(orders(), 1);
}

// The card tab without a terminal, in a store that wants the slip: the
// slip fields stand under the total; Charge with none typed places nothing
// and says why; with the last 4 digits and the reference it places the sale.
TEST_F(PointsRetailRoad, TheRetailCardTabAsksForTheSlipAndSaysWhyNothingWasCharged)
{
  signIn(true);
  // The write is waited for, so the setting is in place before the pay screen opens.
  root->core().prefs().putBool(QStringLiteral("card_details_required"), true).waitForFinished();
  tapProductAndPay("retail-pay-screen");
  click("retail-method-card");
  ASSERT_TRUE(waitFor("retail-card-last4"));
  click("retail-charge");
  ASSERT_TRUE(vtest::waitUntil([&] { return find("retail-card-error") && find("retail-card-error")->isVisible(); }));
  EXPECT_FALSE(find("retail-card-error")->property("text").toString().isEmpty());
  // Pending events run first, so that an order placed in spite of the error would have a chance to
  // be counted.
  vtest::drainEvents();
  EXPECT_EQ(orders(), 0) << "nothing charged without the slip";
  // The refusal leaves the screen open, so the slip is filled in and charged without starting the
  // sale again.
  typeText("retail-card-last4", "4242");
  typeText("retail-card-rrn", "123456789012");
  click("retail-charge");
  ASSERT_TRUE(vtest::waitUntil([&] { return orders() == 1; }, std::chrono::seconds(20))) << story();
  const auto& order = backend.seed()["orders"][0];
  // The tab is called card, but the order stores the method as credit.
  EXPECT_EQ(order["method"], "credit");
  const auto placed = backend.requestsTo(QStringLiteral("/api/store/order/place-order"), "POST");
  ASSERT_FALSE(placed.empty());
  EXPECT_EQ(placed.back().json()["card_payment"]["last4"], "4242");
}

// The customer's QR code read by the hand-held scanner into the scanner
// sheet (this till has no camera): the customer is attached by the back
// end's answer, and the sale goes out as pay later, unpaid, without the
// drawer.
TEST_F(PointsRetailRoad, ARetailSaleForAScannedCustomerIsKeptAsPayLater)
{
  // Seeded before the sign-in. The number 501 is the id that the scanned code cust:501 carries,
  // and the cart holds it as the string 501.
  backend.seed()["customers"] = nlohmann::ordered_json::array(
      {{{"id", 501}, {"name", "Sara Ahmed"}, {"phone", "500000001"}, {"pivot", {{"points", 120}}}}});
  signIn(true);
  tapProductAndPay("retail-pay-screen");
  click("retail-method-qr");
  ASSERT_TRUE(waitFor("retail-scan-qr"));
  click("retail-scan-qr");
  ASSERT_TRUE(waitFor("customer-qr-no-camera"));
  typeText("customer-qr-code", QStringLiteral("cust:501"));
  // Return goes to the item that has focus, so it must follow typeText directly, while the code
  // field still holds it.
  QTest::keyClick(view.get(), Qt::Key_Return);
  OrderDetailsCubit* cart = root->core().providers().orderDetailsCubit();
  ASSERT_TRUE(vtest::waitUntil([&] { return cart->cart().customerId == QStringLiteral("501"); },
                               std::chrono::seconds(10)))
      << story();
  ASSERT_TRUE(waitFor("retail-customer-name"));
  // Despite its name, this item shows the translated notice that a customer is attached, not Sara
  // Ahmed.
  EXPECT_EQ(find("retail-customer-name")->property("text").toString(), translate(QStringLiteral("Customer attached")));
  // Pay later has to be chosen before the charge. It is what leaves the payment pending, where the
  // cash sale is stored as paid.
  click("retail-pay-later");
  click("retail-charge");
  ASSERT_TRUE(vtest::waitUntil([&] { return orders() == 1; }, std::chrono::seconds(20))) << story();
  EXPECT_EQ(backend.seed()["orders"][0]["payment_status"], "pending");
  ASSERT_TRUE(waitFor("retail-receipt-dialog"));
  vtest::drainEvents();
  EXPECT_EQ(drawerPulses(), 0) << "an unpaid sale opens no drawer";
}

// One picture to take: the screen picks the path through the till, and together with the language
// it names the reference, so points and ar give points_ar.png.
struct PointsRetailShot {
  const char* screen;
  const char* lang;
};

class PointsRetailShots : public PointsRetailRoad, public ::testing::WithParamInterface<PointsRetailShot> {};

TEST_P(PointsRetailShots, BesideItsReference)
{
  const PointsRetailShot shot = GetParam();
  // Wrapped in QByteArray so that the text is compared. Two plain char pointers would be compared
  // by address.
  const bool retail = QByteArray(shot.screen) == "retail";
  signIn(retail);
  // The language is switched after the sign-in but before the pay screen opens. The currency label
  // is a setting of its own and has to be switched along with it.
  I18n::instance().setCurrentLanguage(shot.lang);
  setCurrencyLabelArabicDefault(QByteArray(shot.lang) == "ar");
  tapProductAndPay(retail ? "retail-pay-screen" : "pay-host");
  if (!retail) {
    click("pay-method-2");
    ASSERT_TRUE(waitFor("pay-page-points"));
  }
  const QImage render = shotOf(retail ? "retail-pay-screen" : "pay-page-points");
  // shotOf gives a null image when the item did not appear, and that must stop the test before the
  // comparison.
  ASSERT_FALSE(render.isNull());
  const QString name = QStringLiteral("%1_%2.png").arg(QLatin1String(shot.screen), QLatin1String(shot.lang));
  EXPECT_TRUE(vtest::compareShot(render, name)) << name.toStdString();
  // Language and currency label are shared by the whole process, so they are set back to English
  // for the tests that run afterwards.
  I18n::instance().setCurrentLanguage("en");
  setCurrencyLabelArabicDefault(false);
}

INSTANTIATE_TEST_SUITE_P(Screens, PointsRetailShots,
                         ::testing::Values(PointsRetailShot{"points", "ar"}, PointsRetailShot{"points", "en"},
                                           PointsRetailShot{"retail", "ar"}, PointsRetailShot{"retail", "en"}),
                         [](const ::testing::TestParamInfo<PointsRetailShot>& info) {
                           // Names each case after its screen and language, such as retail_en,
                           // using only the letters and underscore that a test name may hold.
                           return std::string(info.param.screen) + "_" + info.param.lang;
                         });

}  // namespace
}  // namespace vel
