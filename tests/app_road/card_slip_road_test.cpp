// A card charged on a stand-alone machine, tried as a new cashier would: a
// fresh till against the demo café's back end and a fake printer on
// loopback, in Arabic or in English picked on the sign-in screen. With no
// terminal set up, the card page asks for the slip: the cashier copies its
// last four digits, reference, terminal id and authorisation code, and the
// sale goes out with them. The receipt prints the card's lines, and so does
// the receipt printed again from the order's details in Orders.
#include <gtest/gtest.h>

#include <QDir>
#include <QImage>
#include <QQuickItem>
#include <QTemporaryDir>
#include <QTest>

#include "app_root/composition_root.h"
#include "core/currency/app_currency.h"
#include "core/i18n/app_i18n.h"
#include "core/time/clock.h"
#include "demo_routes.h"
#include "fake_printer.h"
#include "road_drag.h"
#include "features/cart/presentation/order_details_cubit.h"
#include "road_zone.h"
#include "till_road_fixture.h"

namespace vel {
namespace {

using SlipRoadJson = nlohmann::ordered_json;

class CardSlipRoad : public vtest::TillRoad, public ::testing::WithParamInterface<const char*> {
 protected:
  void SetUp() override
  {
    vtest::installDemoRoutes(backend);
    ASSERT_TRUE(pictures.isValid());
    ASSERT_TRUE(printer.start());
    ASSERT_TRUE(printer.writePicturesTo(pictures.path()));
    // The back end stamps the order at the till's clock, which the road
    // holds still, so that the reprint's date compares as well.
    backend.setClock([] { return Clock::now(); });
    TillRoad::SetUp();
  }
  void TearDown() override
  {
    TillRoad::TearDown();
    I18n::instance().setCurrentLanguage("en");
    setCurrencyLabelArabicDefault(false);
  }
  bool english() const { return QByteArray(GetParam()) == "en"; }
  SlipRoadJson orders() { return backend.seed().value("orders", SlipRoadJson::array()); }
  int cuts() const { return vtest::escPosCuts(printer.allBytes()); }
  // Types into one of the slip's fields as a person does: a tap, then keys.
  void typeSlip(const char* field, const char* text)
  {
    click(QStringLiteral("card-") + QLatin1String(field));
    QQuickItem* box = waitFor(QStringLiteral("card-") + QLatin1String(field));
    ASSERT_TRUE(box);
    box->forceActiveFocus();
    vtest::typeAsAPerson(view.get(), QString::fromLatin1(text));
  }

  // The paper prints the local time: the same zone wherever the road runs.
  vtest::HeldZone zone{"AST-3"};
  QTemporaryDir pictures;
  vtest::FakePrinter printer;
};

TEST_P(CardSlipRoad, ATypedSlipsCardLinesPrintOnTheReceiptAndOnItsReprint)
{
  if (english()) {
    ASSERT_NO_FATAL_FAILURE(pickLanguageOnSignIn(QStringLiteral("en")));
  }
  signInAsCashier();
  ASSERT_NO_FATAL_FAILURE(openShiftFromItsPane());
  ASSERT_NO_FATAL_FAILURE(connectPrinter(printer));
  const int slipCuts = cuts();

  // An espresso, paid by card on the stand-alone machine.
  click("pos-nav-menu");
  ASSERT_NO_FATAL_FAILURE(tapTile("1"));
  OrderDetailsCubit* cart = root->core().providers().orderDetailsCubit();
  ASSERT_TRUE(vtest::waitUntil([&] { return cart->lineCount() == 1; }));
  ASSERT_TRUE(vtest::waitUntil([&] { return cart->readyToCharge(); }, std::chrono::seconds(10)));
  ASSERT_TRUE(tapUntil("cart-pay", [&] { return find("pay-host") != nullptr; }));
  click("pay-method-0");
  ASSERT_TRUE(waitFor("pay-page-card"));
  ASSERT_TRUE(vtest::waitUntil([&] { return shown("card-last4"); })) << "no terminal: the slip is typed";
  ASSERT_NO_FATAL_FAILURE(typeSlip("last4", "4242"));
  ASSERT_NO_FATAL_FAILURE(typeSlip("rrn", "123456789012"));
  ASSERT_NO_FATAL_FAILURE(typeSlip("terminalId", "TID77"));
  ASSERT_NO_FATAL_FAILURE(typeSlip("authCode", "A1B2C3"));
  // The same minute on the paper at every run, so that it compares.
  FakeClock clock{QDateTime(QDate(2026, 3, 1), QTime(12, 30), Qt::LocalTime)};
  click("card-confirm");
  ASSERT_TRUE(vtest::waitUntil([&] { return orders().size() == 1; }, std::chrono::seconds(20)));
  const SlipRoadJson order = orders()[0];
  const auto placed = backend.requestsTo(QStringLiteral("/api/store/order/place-order"), "POST");
  ASSERT_EQ(placed.size(), 1u);
  const SlipRoadJson card = placed.back().json().value("card_payment", SlipRoadJson::object());
  EXPECT_EQ(card.value("last4", ""), "4242") << card.dump();
  EXPECT_EQ(card.value("rrn", ""), "123456789012") << card.dump();

  // The receipt and the kitchen ticket at the till's printer; the receipt,
  // the longer paper, carries the card's lines.
  ASSERT_TRUE(vtest::waitUntil([&] { return cuts() == slipCuts + 2; }, std::chrono::seconds(30))) << cuts();
  ASSERT_TRUE(printer.waitForPictures(3));
  const int sold = int(printer.pictures().size());
  QImage receipt;
  for (const QString& file : printer.pictures().mid(sold - 2)) {
    const QImage paper(file);
    if (paper.height() > receipt.height()) receipt = paper;
  }
  EXPECT_TRUE(vtest::compareShot(receipt, QStringLiteral("card_slip_receipt_%1.png").arg(QLatin1String(GetParam()))));
  if (waitFor("paid-success")) QTest::keyClick(view.get(), Qt::Key_Return);
  ASSERT_TRUE(vtest::waitUntil([&] { return !shown("paid-success"); }, std::chrono::seconds(10)));

  // Printed again from Orders: the same card lines under the same sale.
  const QString id = QString::fromStdString(order["id"].is_string() ? order["id"].get<std::string>() : order["id"].dump());
  ASSERT_NO_FATAL_FAILURE(openFinishedOrder(id));
  // The details' actions sit at the foot of their column, below the fold.
  QQuickItem* print = waitFor(QStringLiteral("order.print"));
  ASSERT_TRUE(print);
  ASSERT_TRUE(vtest::waitForAnimations(view.get()));
  ASSERT_TRUE(vtest::dragIntoItsBody(view.get(), print));
  const int beforeReprint = cuts();
  click("order.print");
  ASSERT_TRUE(vtest::waitUntil([&] { return cuts() >= beforeReprint + 1; }, std::chrono::seconds(30))) << cuts();
  ASSERT_TRUE(printer.waitForPictures(sold + 1));
  EXPECT_TRUE(vtest::compareShot(QImage(printer.pictures().last()),
                                 QStringLiteral("card_slip_reprint_%1.png").arg(QLatin1String(GetParam()))));
}

INSTANTIATE_TEST_SUITE_P(Languages, CardSlipRoad, ::testing::Values("ar", "en"));

}  // namespace
}  // namespace vel
