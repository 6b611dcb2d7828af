// What runs once after the pay screen placed a sale: one success view per
// order, the drawer only for cash taken (online or kept offline), nothing
// "paid" for pay later, the reprint's risk event, the WhatsApp link, the
// kitchen ticket and table actions, and a split payment's continuation.
#include <gtest/gtest.h>

#include <QCoroTask>
#include <QtCore/QUrlQuery>

#include "core/currency/app_currency.h"
#include "pay_test_doubles.h"
#include "test_support.h"

namespace vel {
namespace {

// Connects the completion to doubles that record what it asked for. The claims are shared by all
// completions made within one test, so each sale there needs an order id of its own, or it would
// count as already handled.
class PaySaleCompletionTest : public ::testing::Test {
 protected:
  // The amounts are compared as text with the label "SAR", so the Arabic label must be off.
  void SetUp() override { setCurrencyLabelArabicDefault(false); }
  // A sale with two lines whose totals of 30 and 50 make up the 80. The defaults describe a cash
  // sale that is paid.
  static PaySaleReport sale(const char* id, const char* method = "cash", const char* status = "paid")
  {
    PaySaleReport s;
    s.orderId = QString::fromLatin1(id);
    s.orderNo = QStringLiteral("17");
    s.total = Decimal(80);
    s.method = QString::fromLatin1(method);
    s.paymentStatus = QString::fromLatin1(status);
    s.lines = {{QStringLiteral("2"), QStringLiteral("Tea"), Decimal(30)}, {QStringLiteral("1"), QStringLiteral("Cake & co"), Decimal(50)}};
    return s;
  }
  void complete(PaySaleReport s) { vtest::resultOf([&] { return completion.onCreateSuccess(s); }); }

  std::shared_ptr<vtest::PaySalePortsDouble> ports = std::make_shared<vtest::PaySalePortsDouble>();
  vtest::SuccessViewDouble success;
  vtest::SplitSheetDouble split;
  vtest::QrWaitDouble qrWait;
  PaymentCompletion claims{std::make_shared<vtest::ClaimsOnlyPorts>()};
  // Built from the members above, so they must stay declared before it.
  PaySaleCompletion completion{claims, ports, success, split, qrWait, QStringLiteral("share.example")};
};

TEST_F(PaySaleCompletionTest, ACashSaleOpensTheDrawerPrintsAndShowsItsChangeOnce)
{
  ports->autoPrint = true;
  ports->configured = true;
  PaySaleReport s = sale("501");
  s.paid = Decimal(100);
  s.change = Decimal(20);
  s.target = QStringLiteral("Table 4");
  complete(s);
  // The view, the drawer, the print and the return to the sale must each stay at one after this
  // call.
  complete(s);  // the same order reported again
  ASSERT_EQ(success.shown.size(), 1u);
  EXPECT_EQ(ports->drawerKicks, 1);
  EXPECT_EQ(ports->returns, 1);
  EXPECT_EQ(ports->prints, QStringList({"501|Cash|auto"}));
  const PaidSuccessRequest& view = success.shown.at(0);
  EXPECT_EQ(view.change, Decimal(20));
  EXPECT_EQ(view.paidAmount, Decimal(100));
  EXPECT_TRUE(view.printed);
  EXPECT_EQ(view.liveIds->orderNumber(), QStringLiteral("17"));
  // The view is titled with whom the sale was for.
  EXPECT_EQ(view.target, QStringLiteral("Table 4"));
  EXPECT_EQ(view.liveIds->target(), QStringLiteral("Table 4"));
}

// Payment status and method decide together. Cash opens the drawer only when the sale is paid, so
// the same method with "pending" gives a notice and neither view nor drawer. Being kept offline
// changes nothing in that.
TEST_F(PaySaleCompletionTest, WhatEachKindOfSaleGetsAfterItIsPlaced)
{
  struct Case {
    const char* name;
    const char* method;
    const char* status;
    bool offline;
    int drawer;
    bool view;
    const char* notice;
  };
  const Case cases[] = {
      {"card", "credit", "paid", false, 0, true, nullptr},
      {"instapay", "instapay", "paid", false, 0, true, nullptr},
      {"cash kept offline", "cash", "paid", true, 1, true, nullptr},
      {"pay later in cash", "cash", "pending", false, 0, false, "pay.savedUnpaid"},
      {"pay later kept offline", "cash", "pending", true, 0, false, "pay.savedUnpaid"},
      {"qr", "qr", "pending", false, 0, false, "posOrders.qrLeftUnpaid"},
  };
  int n = 600;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // New ports for each row let the counts start from zero.
    ports = std::make_shared<vtest::PaySalePortsDouble>();
    vtest::SuccessViewDouble view;
    PaySaleCompletion own{claims, ports, view, split, qrWait, QStringLiteral("share.example")};
    // A sale kept offline has no order id, so it is passed blank; the others get a new number
    // each. The byte array lives until the end of this statement, and sale() has copied its text
    // by then.
    PaySaleReport s = sale(c.offline ? "" : QByteArray::number(++n).constData(), c.method, c.status);
    s.change = Decimal(5);
    s.paid = Decimal(85);
    if (c.offline) vtest::resultOf([&] { return own.onSavedOffline(s); });
    else vtest::resultOf([&] { return own.onCreateSuccess(s); });
    EXPECT_EQ(ports->drawerKicks, c.drawer);
    ASSERT_EQ(view.shown.size(), c.view ? 1u : 0u);
    if (c.view) { EXPECT_EQ(view.shown.at(0).change, Decimal(5)); }
    EXPECT_EQ(ports->notices, c.notice ? QStringList{QString::fromLatin1(c.notice)} : QStringList{});
    // Kept offline: the main screen prints the offline receipt.
    if (c.offline) { EXPECT_TRUE(ports->prints.isEmpty()); }
    // The pay screen is left once for every kind of sale, also for those that show no success
    // view.
    EXPECT_EQ(ports->returns, 1);
  }
}

// A QR sale waits for the customer's payment: paid on the phone it is a
// paid sale of the wait's total under the wait's label; settled with other
// tenders it is a split sale whose change counts only above 0.009; left
// unpaid it ends with the notice alone.
TEST_F(PaySaleCompletionTest, AQrSaleEndsAsItsWaitEnded)
{
  struct Case {
    const char* name;
    // No value leaves the double without a result, which must end the same way as a sale left
    // unpaid.
    std::optional<QrWaitOutcome> outcome;
    const char* change;
    bool hasCash;
    std::optional<Decimal> paid;
    // A change of 0.005 is below the limit and is dropped, and the paid amount goes with it. A
    // change of 5 is shown, and the paid amount becomes the sale's 80 + 5 = 85.
    std::optional<Decimal> shownChange;
    const char* label;
    // The drawer follows hasCash and not the change: it opens in the row whose change is too small
    // to show and stays shut in the row with a change of 5.
    int drawer;
  };
  const Case cases[] = {
      {"paid on the phone", QrWaitOutcome::paid, "0", false, Decimal(78), std::nullopt, "QR · Card", 0},
      {"other tenders, a change of 0.005", QrWaitOutcome::otherTender, "0.005", true, std::nullopt, std::nullopt,
       "splitPay.methodLabel", 1},
      {"other tenders, a change of 5", QrWaitOutcome::otherTender, "5", false, Decimal(85), Decimal(5),
       "splitPay.methodLabel", 0},
      {"left unpaid", QrWaitOutcome::leftUnpaid, "0", false, std::nullopt, std::nullopt, nullptr, 0},
      {"no outcome", std::nullopt, "0", false, std::nullopt, std::nullopt, nullptr, 0},
  };
  int n = 900;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ports = std::make_shared<vtest::PaySalePortsDouble>();
    vtest::SuccessViewDouble view;
    vtest::QrWaitDouble wait;
    if (c.outcome) {
      QrWaitResult r;
      r.outcome = *c.outcome;
      r.change = *Decimal::parse(c.change);
      r.hasCash = c.hasCash;
      // Differs from the sale's 80 on purpose, so the paid amount of 78 shows that the total of
      // the wait is used for a payment on the phone.
      r.total = Decimal(78);
      if (*c.outcome == QrWaitOutcome::paid) r.paidLabel = QStringLiteral("QR · Card");
      wait.result = r;
    }
    PaySaleCompletion own{claims, ports, view, split, wait, QStringLiteral("share.example")};
    PaySaleReport s = sale(QByteArray::number(++n).constData(), "qr", "pending");
    // The rows take turns: odd numbers get a full link with blanks around it, which is handed on
    // trimmed, and even numbers get one without a scheme, which is not handed on.
    s.qrUrl = n % 2 ? QStringLiteral(" https://pay.example/p/abc.def ") : QStringLiteral("pay.example/p/abc.def");
    vtest::resultOf([&] { return own.onCreateSuccess(s); });
    ASSERT_EQ(wait.requests.size(), 1u);
    EXPECT_EQ(wait.requests[0].orderId, s.orderId);
    // The wait is asked for the sale's own 80; the 78 only comes back with its result.
    EXPECT_EQ(wait.requests[0].total, Decimal(80));
    EXPECT_EQ(wait.requests[0].initialLink,
              n % 2 ? std::optional<QString>(QStringLiteral("https://pay.example/p/abc.def")) : std::nullopt)
        << "only a link starting with http is handed on";
    EXPECT_EQ(ports->drawerKicks, c.drawer);
    if (!c.label) {
      EXPECT_TRUE(view.shown.empty());
      EXPECT_EQ(ports->notices, QStringList{QStringLiteral("posOrders.qrLeftUnpaid")});
      EXPECT_TRUE(ports->prints.isEmpty());
      continue;
    }
    ASSERT_EQ(view.shown.size(), 1u);
    EXPECT_EQ(view.shown[0].payMethodLabel, QString::fromUtf8(c.label));
    EXPECT_EQ(view.shown[0].paidAmount, c.paid);
    EXPECT_EQ(view.shown[0].change, c.shownChange);
    EXPECT_TRUE(ports->notices.isEmpty()) << ports->notices.join(u'|').toStdString();
  }
}

// The first paper copy is never an event. If the receipt was printed with the sale, the first
// reprint is already the second copy and counts; if not, that reprint is the first copy and only
// the next one counts. Two presses therefore give two events or one.
TEST_F(PaySaleCompletionTest, OnlyAReprintAfterAPrintIsARiskEvent)
{
  for (const bool autoPrinted : {false, true}) {
    SCOPED_TRACE(autoPrinted ? "printed by itself" : "not printed");
    ports = std::make_shared<vtest::PaySalePortsDouble>();
    ports->autoPrint = autoPrinted;
    ports->configured = autoPrinted;
    vtest::SuccessViewDouble view;
    PaySaleCompletion own{claims, ports, view, split, qrWait, QStringLiteral("share.example")};
    vtest::resultOf([&] { return own.onCreateSuccess(sale(autoPrinted ? "701" : "702", "credit")); });
    ASSERT_EQ(view.shown.size(), 1u);
    view.shown.at(0).reprint();
    EXPECT_EQ(ports->reprintEvents.size(), autoPrinted ? 1 : 0);
    view.shown.at(0).reprint();
    EXPECT_EQ(ports->reprintEvents.size(), autoPrinted ? 2 : 1);
  }
}

// The "&" in "Cake & co" would end the text parameter if it were not encoded, so the whole text is
// read back decoded and compared.
TEST_F(PaySaleCompletionTest, TheWhatsappReceiptGoesToTheConfiguredShareHost)
{
  complete(sale("801", "credit"));
  ASSERT_EQ(success.shown.size(), 1u);
  success.shown.at(0).whatsapp();
  ASSERT_EQ(ports->opened.size(), 1);
  const QUrl url = ports->opened.at(0);
  EXPECT_EQ(url.scheme(), QStringLiteral("https"));
  EXPECT_EQ(url.host(), QStringLiteral("share.example"));
  EXPECT_EQ(url.path(), QStringLiteral("/"));
  const QString text = QUrlQuery(url).queryItemValue(QStringLiteral("text"), QUrl::FullyDecoded);
  EXPECT_EQ(text, QStringLiteral("sell.receiptTitle\n#17\n2× Tea — 30.00 SAR\n1× Cake & co — 50.00 SAR\n—\n80.00 SAR · Credit Card"));
  EXPECT_FALSE(url.toString(QUrl::FullyEncoded).contains(u' '));
  // When the link cannot be opened, the cashier gets a notice and the view's action may be used
  // again.
  ports->opens = false;
  success.shown.at(0).whatsapp();
  EXPECT_EQ(ports->notices, QStringList({"sell.whatsappMissing"}));
}

// A kitchen ticket is offered only where there is a kitchen and its screens are offline. A dine-in
// order that is not held frees its table at once and offers nothing; a held one leaves the table
// taken and offers to close it.
TEST_F(PaySaleCompletionTest, TheKitchenAndTableActionsAreOfferedWhereTheyApply)
{
  struct Case {
    const char* name;
    bool kitchen;
    bool screensOnline;
    const char* orderType;
    bool held;
    bool kitchenAction;
    bool closeTable;
    const char* freed;
  };
  const Case cases[] = {
      {"take away, screens online", true, true, "take_away", false, false, false, nullptr},
      {"take away, screens offline", true, false, "take_away", false, true, false, nullptr},
      {"no kitchen module", false, false, "take_away", false, false, false, nullptr},
      {"dine in held", false, false, "dine_in", true, false, true, nullptr},
      {"dine in", false, false, "dine_in", false, false, false, "@T4"},
  };
  int n = 900;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ports = std::make_shared<vtest::PaySalePortsDouble>();
    ports->kitchen = c.kitchen;
    ports->screensOnline = c.screensOnline;
    vtest::SuccessViewDouble view;
    PaySaleCompletion own{claims, ports, view, split, qrWait, QStringLiteral("share.example")};
    // The bytes are kept in a variable because the id is needed again for the expected texts
    // below.
    const QByteArray id = QByteArray::number(++n);
    PaySaleReport s = sale(id.constData(), "credit");
    s.orderType = QString::fromLatin1(c.orderType);
    // Each row has a table code, the takeaways too, so it is the order type that decides whether a
    // table is freed.
    s.tableCode = QStringLiteral("T4");
    s.heldForApproval = c.held;
    vtest::resultOf([&] { return own.onCreateSuccess(s); });
    ASSERT_EQ(view.shown.size(), 1u);
    const PaidSuccessRequest& r = view.shown.at(0);
    // An action that does not apply is left empty in the request, so testing the function object
    // tells whether it is offered.
    EXPECT_EQ(bool(r.printKitchen), c.kitchenAction);
    EXPECT_EQ(r.isDineInTable, c.closeTable);
    EXPECT_EQ(bool(r.closeTable), c.closeTable);
    EXPECT_EQ(ports->freed, c.freed ? QStringList{QString::fromLatin1(id) + QString::fromLatin1(c.freed)} : QStringList{});
    if (r.printKitchen) {
      r.printKitchen();
      EXPECT_EQ(ports->tickets, QStringList{QString::fromLatin1(id)});
    }
    if (r.closeTable) {
      r.closeTable();
      EXPECT_EQ(ports->closed, QStringList({"T4"}));
    }
  }
}

// With the kitchen displays offline a kitchen sale's ticket prints by
// itself, once, where a printer is set up and the switch is on.
TEST_F(PaySaleCompletionTest, TheKitchenTicketPrintsByItselfWhileTheDisplaysAreOffline)
{
  struct Case {
    const char* name;
    // The port answers for the displays and the switch in one flag, so "online" and "switched off"
    // are the same row.
    bool kitchen, configured, byItself, offline;
    int tickets;
  };
  const Case cases[] = {
      {"offline and on", true, true, true, false, 1},
      {"online, or switched off", true, true, false, false, 0},
      {"no printer set up", true, false, true, false, 0},
      {"no kitchen module", false, true, true, false, 0},
      {"saved on the device", true, true, true, true, 0},
  };
  int n = 700;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ports = std::make_shared<vtest::PaySalePortsDouble>();
    ports->kitchen = c.kitchen;
    ports->configured = c.configured;
    ports->ticketByItself = c.byItself;
    vtest::SuccessViewDouble view;
    PaySaleCompletion own{claims, ports, view, split, qrWait, QStringLiteral("share.example")};
    const QByteArray id = QByteArray::number(++n);
    PaySaleReport s = sale(id.constData(), "credit");
    // This sale has an id like the others, so the missing ticket is due to its being saved on the
    // device and not to a blank id.
    s.savedOffline = c.offline;
    vtest::resultOf([&] { return c.offline ? own.onSavedOffline(s) : own.onCreateSuccess(s); });
    // The ticket may be sent by work that is still queued when the completion returns, so the
    // queue is emptied before counting.
    vtest::drainEvents();
    EXPECT_EQ(ports->tickets.size(), c.tickets);
    if (c.tickets) { EXPECT_EQ(ports->tickets, QStringList{QString::fromLatin1(id)}); }
  }
}

TEST_F(PaySaleCompletionTest, ASettledSplitIsCompletedWithItsTenders)
{
  TenderModel cash;
  cash.method = TenderMethod::cash;
  cash.amount = Decimal(50);
  cash.status = TenderStatus::settled;
  TenderModel card;
  card.method = TenderMethod::card;
  card.amount = *Decimal::parse("30.5");
  card.status = TenderStatus::settled;
  // A declined tender is part of the result next to the two settled ones, as when a card is
  // refused before another payment goes through.
  TenderModel declined = card;
  declined.status = TenderStatus::declined;
  split.result = SplitTenderResult{true, true, Decimal(2), {cash, card, declined}};
  PaySaleReport s = sale("990", "cash", "pending");
  s.splitPayment = true;
  vtest::resultOf([&] { return completion.onSplitPlaced(s); });
  ASSERT_EQ(split.requests.size(), 1u);
  // The sheet is given the total from the report, so a split cannot start without one.
  EXPECT_EQ(split.requests.at(0).orderTotalOverride, Decimal(80));
  EXPECT_EQ(split.requests.at(0).initialMethod, QStringLiteral("cash"));
  ASSERT_EQ(success.shown.size(), 1u);
  EXPECT_EQ(ports->drawerKicks, 1) << "cash was among the tenders";
  EXPECT_EQ(success.shown.at(0).change, Decimal(2));
  // For a split only the change is shown. No paid amount is given, although there is a change of
  // 2.
  EXPECT_FALSE(success.shown.at(0).paidAmount);
  EXPECT_TRUE(success.shown.at(0).payMethodLabel.contains(u'+')) << success.shown.at(0).payMethodLabel.toStdString();

  // Without a total the sheet is not opened, so the number of requests stays at one and the sale
  // ends with the notice that it is unpaid. That this is the only notice also shows that the
  // settled split before it gave none.
  PaySaleReport noTotal = sale("991", "cash", "pending");
  noTotal.total.reset();
  vtest::resultOf([&] { return completion.onSplitPlaced(noTotal); });
  EXPECT_EQ(ports->notices, QStringList({"splitPay.leftUnpaid"}));
  EXPECT_EQ(split.requests.size(), 1u);
}

}  // namespace
}  // namespace vel
