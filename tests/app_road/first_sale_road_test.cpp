// The first sale of a new till, walked as its cashier walks it: a fresh
// till against the demo café's back end and a fake printer on loopback.
// Sign in; the store asks for an open shift, opened from the first-run
// sheet with 100; the receipt printer connected from the devices pane by
// its address; a large latte, a hot chocolate with whipped cream and half a
// kilo of dates sold and paid in cash with 100; the receipt and the kitchen
// ticket at the printer; one order at the back end, priced as the till
// showed it; the shift counted, closed and its Z report printed. Once in
// Arabic, the store's language, and once in English, picked on the sign-in
// screen.
#include <QDir>
#include <QImage>
#include <QQuickItem>
#include <QTemporaryDir>
#include <QTest>

#include <QRegularExpression>

#include <ctime>

#include "core/i18n/app_i18n.h"
#include "core/money/decimal.h"
#include "core/time/clock.h"
#include "demo_routes.h"
#include "fake_printer.h"
#include "road_text.h"
#include "road_zone.h"
#include "till_road_fixture.h"

namespace vel {
namespace {

using FirstSaleJson = nlohmann::ordered_json;

class FirstSaleRoad : public vtest::TillRoad, public ::testing::WithParamInterface<const char*> {
 protected:
  void SetUp() override
  {
    // The demo café as the program serves it: its store asks for an open
    // shift.
    backend.seed()["store"]["require_open_shift"] = true;
    vtest::installDemoRoutes(backend);
    ASSERT_TRUE(pictures.isValid());
    ASSERT_TRUE(printer.start());
    ASSERT_TRUE(printer.writePicturesTo(pictures.path()));
    TillRoad::SetUp();
  }
  void TearDown() override
  {
    TillRoad::TearDown();
    I18n::instance().setCurrentLanguage("en");
    setCurrencyLabelArabicDefault(false);
  }
  bool english() const { return QByteArray(GetParam()) == "en"; }
  FirstSaleJson shifts() { return backend.seed().value("shifts", FirstSaleJson::array()); }
  FirstSaleJson orders() { return backend.seed().value("orders", FirstSaleJson::array()); }
  // The papers cut at the printer so far.
  int cuts() const { return vtest::escPosCuts(printer.allBytes()); }

  // The store's zone, wherever the road runs: the paper prints the local
  // time and its e-invoice code the same instant in UTC.
  vtest::HeldZone zone{"AST-3"};
  QTemporaryDir pictures;
  vtest::FakePrinter printer;
};

TEST_P(FirstSaleRoad, ANewCashierOpensTheShiftSellsPaysCashPrintsAndClosesTheDay)
{
  // The sign-in screen's language, as a person picks it.
  if (english()) {
    ASSERT_NO_FATAL_FAILURE(pickLanguageOnSignIn(QStringLiteral("en")));
  }
  signInAsCashier();

  // The store sells only in an open shift: the first-run sheet asks for the
  // drawer's opening cash.
  ASSERT_TRUE(waitFor("firstRun.shift.key.1"));
  ASSERT_TRUE(vtest::waitForAnimations(view.get()));
  for (const char* k : {"firstRun.shift.key.1", "firstRun.shift.key.0", "firstRun.shift.key.0"}) click(k);
  click("firstRun.shift.open");
  ASSERT_TRUE(vtest::waitUntil([&] { return !find("firstRun.shift.key.1"); }, std::chrono::seconds(10)));
  ASSERT_EQ(shifts().size(), 1u);
  EXPECT_EQ(shifts()[0]["status"], "open");
  EXPECT_EQ(shifts()[0]["opening_cash"], 100);

  // The receipt printer, by its address; its sample slip comes out.
  ASSERT_NO_FATAL_FAILURE(connectPrinter(printer));
  const int slipCuts = cuts();
  ASSERT_EQ(slipCuts, 1);

  // A large latte: its sizes are offered at the tap.
  click("pos-nav-menu");
  ASSERT_NO_FATAL_FAILURE(tapTile("5"));
  ASSERT_TRUE(waitFor("quick-pick-2"));
  click("quick-pick-2");
  ASSERT_TRUE(vtest::waitUntil([&] { return lines() == 1; }));
  // A hot chocolate: its milk is offered at the tap, and the add-ons
  // behind "more".
  ASSERT_NO_FATAL_FAILURE(tapTile("6"));
  ASSERT_TRUE(waitFor("quick-pick-extras"));
  click("quick-pick-extras");
  ASSERT_TRUE(waitFor("options-addon-6-full"));
  ASSERT_TRUE(vtest::waitForAnimations(view.get()));
  click("options-addon-6-full");
  click("options-addon-6-cream");
  click("options-confirm");
  ASSERT_TRUE(vtest::waitUntil([&] { return lines() == 2; }));
  // Half a kilo of dates, by weight.
  ASSERT_NO_FATAL_FAILURE(tapTile("4"));
  ASSERT_TRUE(waitFor("weight-chip-1"));
  ASSERT_TRUE(vtest::waitForAnimations(view.get()));
  click("weight-chip-1");
  click("weight-confirm");
  ASSERT_TRUE(vtest::waitUntil([&] { return lines() == 3; }));

  // Paid in cash with 100 on the total the pay screen shows.
  OrderDetailsCubit* cart = root->core().providers().orderDetailsCubit();
  ASSERT_TRUE(vtest::waitUntil([&] { return cart->readyToCharge(); }, std::chrono::seconds(10)));
  ASSERT_TRUE(tapUntil("cart-pay", [&] { return find("pay-host") != nullptr; }));
  const std::optional<Decimal> due = vtest::amountShown(textOf("pay-due-amount"));
  ASSERT_TRUE(due) << textOf("pay-due-amount").toStdString();
  // 16.00 + 17.50 + 16.00, with 15% VAT.
  EXPECT_EQ(*due, *Decimal::parse("56.93"));

  click("pay-method-1");
  ASSERT_TRUE(waitFor("pay-page-cash"));
  for (const char* key : {"numpad-1", "numpad-0", "numpad-0"}) click(QString::fromLatin1(key));
  // The same minute on the paper at every run, so that it compares.
  FakeClock clock{QDateTime(QDate(2026, 3, 1), QTime(12, 30), Qt::LocalTime)};
  click("cash-confirm");
  ASSERT_TRUE(waitFor("paid-change-amount"));
  const std::optional<Decimal> change = vtest::amountShown(textOf("paid-change-amount"));
  ASSERT_TRUE(change) << textOf("paid-change-amount").toStdString();
  EXPECT_EQ(*change, Decimal(100) - *due);

  // One order at the back end, priced as the till showed it.
  ASSERT_TRUE(vtest::waitUntil([&] { return orders().size() == 1; }, std::chrono::seconds(20)));
  const FirstSaleJson order = orders()[0];
  EXPECT_EQ(Decimal::parse(QString::fromStdString(order["total_price"].get<std::string>())), due);
  EXPECT_EQ(order["items"].size(), 3u);
  EXPECT_EQ(order.value("shift_id", FirstSaleJson()), shifts()[0]["id"]);

  // The receipt and, with no kitchen screen, the kitchen ticket at the
  // till's printer; a picture of each paper.
  ASSERT_TRUE(vtest::waitUntil([&] { return cuts() == slipCuts + 2; }, std::chrono::seconds(30))) << cuts();
  ASSERT_TRUE(printer.waitForPictures(3));
  // The receipt shows the lines, the totals and the change as the till
  // showed them, in the cashier's language.
  EXPECT_TRUE(vtest::compareShot(QImage(printer.pictures().last()),
                                 QStringLiteral("first_sale_receipt_%1.png").arg(QLatin1String(GetParam()))));
  QTest::keyClick(view.get(), Qt::Key_Return);
  ASSERT_TRUE(vtest::waitUntil([&] { return !shown("paid-change"); }, std::chrono::seconds(10)));

  // The day ends: counted (the opening cash and the sale), closed, and its
  // Z report printed at the same printer.
  click("pos-nav-shift");
  ASSERT_TRUE(viewShown("open"));
  const QString counted = (Decimal(100) + *due).toString();
  typeOnPad("shift.countedCash", counted.toLatin1().constData());
  click("shift.reconcileButton");
  ASSERT_TRUE(viewShown("reconcile"));
  ASSERT_TRUE(vtest::waitForAnimations(view.get()));
  click("shift.closeButton");
  ASSERT_TRUE(waitFor("shift.closeConfirm"));
  ASSERT_TRUE(vtest::waitForAnimations(view.get()));
  click("shift.closeConfirm");
  ASSERT_TRUE(viewShown("closed"));
  EXPECT_EQ(shifts()[0]["status"], "closed");
  click("shift.viewZreport");
  ASSERT_TRUE(vtest::waitUntil([&] { return root->core().router().currentPageName() == "ZreportViewerPage"; }));
  ASSERT_TRUE(vtest::waitUntil([&] { return shown("zreport.print"); }));
  vtest::drainEvents();
  ASSERT_TRUE(vtest::waitForAnimations(view.get()));
  const int beforeReport = cuts();
  click("zreport.print");
  ASSERT_TRUE(vtest::waitUntil([&] { return cuts() == beforeReport + 1; }, std::chrono::seconds(30)));
  ASSERT_TRUE(printer.waitForPictures(4));
  EXPECT_EQ(QDir(pictures.path()).entryList({QStringLiteral("*.png")}, QDir::Files).size(), 4);
}

INSTANTIATE_TEST_SUITE_P(Languages, FirstSaleRoad, ::testing::Values("ar", "en"));

}  // namespace
}  // namespace vel
