// What runs once after an order is paid, and the clean-up after a placed
// order: the claims on the fake clock, the method label, the change shown,
// the automatic receipt and its print key, the order of the clean-up.
#include <gtest/gtest.h>

#include <QCoroTask>

#include "core/currency/app_currency.h"
#include "core/i18n/app_i18n.h"
#include "core/time/clock.h"
#include "features/checkout/domain/order_completion_reset.h"
#include "features/checkout/domain/payment_completion.h"
#include "test_support.h"

namespace vel {
namespace {

// Tenders count as settled unless told otherwise; a voided one has to be asked for by name.
TenderModel completionTender(TenderMethod m, int amount, TenderStatus s = TenderStatus::settled)
{
  TenderModel t;
  t.method = m;
  t.amount = Decimal(amount);
  t.status = s;
  return t;
}

// Lists and counters record what the completion did, while the flags decide how the neighbours
// answer. The ports are shared with the completion, so a test may change a flag between two calls.
class RecordingCompletionPorts final : public CompletionPorts {
 public:
  bool contextMounted() override { return mounted; }
  bool isArabic() override { return false; }
  QString currencyCode() override { return QStringLiteral("SAR"); }
  void kickDrawer() override { ++drawerKicks; }
  QCoro::Task<std::optional<SettledOrder>> readOrder(QString orderId) override
  {
    // Counted before the answer is chosen, so failed reads show up too and a retry can be told
    // from a single try.
    ++reads;
    // Closes the till in the middle of the read: the read itself was allowed, and whatever comes
    // after it finds the context gone.
    if (closesOnRead) mounted = false;
    if (!readable) co_return std::nullopt;
    co_return SettledOrder{QStringLiteral("007"), QStringLiteral("Table 4"), nlohmann::ordered_json{{"id", orderId.toStdString()}}};
  }
  PaidSuccessIds localIds(const QString&) override { return {}; }
  std::optional<std::pair<QString, QString>> cartContinues(const QString& orderId) override
  {
    // The cart belongs to the paid order only when the ids match. cartOrder is empty by default,
    // so for a real order id there is no cart to continue.
    if (orderId != cartOrder) return std::nullopt;
    return std::pair{QStringLiteral("table"), QStringLiteral("T4")};
  }
  void freeTable(bool, const QString& orderId, const QString& tableId) override { freed << orderId + u'@' + tableId; }
  void resetOrderContext() override { ++resets; }
  QString translateOrderType(const QString& type) override { return type; }
  QCoro::Task<bool> autoPrints() override { co_return automatic; }
  QCoro::Task<bool> printerConfigured() override { co_return true; }
  QCoro::Task<void> printReceipt(nlohmann::ordered_json, QString key, QString label, bool reprint, bool automaticPrint) override
  {
    // An entry reads key, label, first or reprint, auto or asked. The two flags are kept apart so
    // that a reprint asked for by hand cannot pass for the automatic receipt.
    prints << QStringLiteral("%1|%2|%3|%4").arg(key, label, reprint ? u"reprint" : u"first", automaticPrint ? u"auto" : u"asked");
    co_return;
  }
  QCoro::Task<void> showPaidSuccess(PaidSuccessRequest request) override
  {
    shown.push_back(request);
    co_return;
  }

  bool mounted = true;
  bool readable = true;
  bool closesOnRead = false;
  bool automatic = false;
  QString cartOrder;
  int drawerKicks = 0;
  int reads = 0;
  int resets = 0;
  QStringList freed;
  QStringList prints;
  std::vector<PaidSuccessRequest> shown;
};

// 40 in cash and 60 by card make up the total of 100. The change is passed separately and is not
// taken out of the tenders, so a test can vary it alone.
AfterSettleRequest completionRequest(const char* orderId, Decimal change = Decimal(0))
{
  AfterSettleRequest r;
  r.hasCash = true;
  r.orderId = QString::fromLatin1(orderId);
  r.tenders = {completionTender(TenderMethod::cash, 40), completionTender(TenderMethod::card, 60)};
  r.change = change;
  r.total = Decimal(100);
  return r;
}

// Two guards are checked: a timed claim on a key, and a lasting record of completed orders.
TEST(PaymentCompletion, AClaimLastsThirtySecondsAndAnOrderCompletesOnce)
{
  FakeClock clock;
  auto ports = std::make_shared<RecordingCompletionPorts>();
  PaymentCompletion completion(ports);
  EXPECT_TRUE(completion.claim(QStringLiteral("k")));
  clock.advance(10'000);
  // A refused claim must not renew the window. If this one at 10 s did, the next try at 31 s would
  // fall inside a window running to 40 s.
  EXPECT_FALSE(completion.claim(QStringLiteral("k")));
  clock.advance(21'000);
  EXPECT_TRUE(completion.claim(QStringLiteral("k"))) << "31 s after the first claim";

  // The same answer arrives three times: first, 10 s later while the claim still holds, and 41 s
  // after the first, when the claim has run out and only the record of completed orders can stop
  // it. One view and one drawer kick must come of it.
  vtest::resultOf([&] { return completion.afterSettle(completionRequest("ord-1")); });
  clock.advance(10'000);
  vtest::resultOf([&] { return completion.afterSettle(completionRequest("ord-1")); });
  clock.advance(31'000);
  // Past the claim, a repeated answer still finds the order completed.
  vtest::resultOf([&] { return completion.afterSettle(completionRequest("ord-1")); });
  EXPECT_EQ(ports->shown.size(), 1u);
  EXPECT_EQ(ports->drawerKicks, 1);
  // afterSettle and claimOrder share the record, so an order completed by one path is refused by
  // the other. For ord-2 no time passes and no settlement runs: the first claim alone is enough to
  // refuse the second.
  EXPECT_FALSE(completion.claimOrder(QStringLiteral("ord-1"))) << "nor completes again on the pay screen";
  EXPECT_TRUE(completion.claimOrder(QStringLiteral("ord-2")));
  EXPECT_FALSE(completion.claimOrder(QStringLiteral("ord-2")));
}

// Covers the four shapes of the label: several methods, one method, nothing at all, and tenders
// that do not count.
TEST(PaymentCompletion, TheMethodLabelOfAPayment)
{
  // The language is process-wide state that an earlier test may have changed, so it is set before
  // any label is compared.
  I18n::instance().setCurrentLanguage(QStringLiteral("en"));
  const bool arabic = false;
  // Amounts appear only when more than one method remains, since a single method covers the whole
  // payment.
  EXPECT_EQ(PaymentCompletion::tenderLabel({completionTender(TenderMethod::cash, 40), completionTender(TenderMethod::card, 60)},
                                           arabic, QStringLiteral("SAR")),
            QStringLiteral("Cash 40.00 %1 + Card 60.00 %1").arg(currencyLabel(QStringLiteral("SAR"), false)));
  EXPECT_EQ(PaymentCompletion::tenderLabel({completionTender(TenderMethod::card, 60)}, arabic, QStringLiteral("SAR")),
            QStringLiteral("Card"));
  // The two cash tenders fold into one method and the voided card drops out, which leaves one
  // method and so a bare "Cash" instead of "Cash 15.00" beside something else.
  EXPECT_EQ(PaymentCompletion::tenderLabel({completionTender(TenderMethod::cash, 10), completionTender(TenderMethod::cash, 5),
                                            completionTender(TenderMethod::card, 9, TenderStatus::voided)},
                                           arabic, QStringLiteral("SAR")),
            QStringLiteral("Cash"));
  EXPECT_EQ(PaymentCompletion::tenderLabel({completionTender(TenderMethod::instapay, 5)}, true, QStringLiteral("SAR")),
            QStringLiteral("إنستاباي"));
  // No tenders give no label at all, which is different from an empty text.
  EXPECT_EQ(PaymentCompletion::tenderLabel({}, arabic, QStringLiteral("SAR")), std::nullopt);
}

// Change below a hundredth is none: the view then returns by itself.
TEST(PaymentCompletion, ChangeIsShownFromAHundredth)
{
  struct Case {
    const char* change;
    bool shown;
  };
  // 0.009 is the telling case: it must stay hidden, so the change is compared as it is and not
  // rounded up to 0.01 first. A new completion is made for each case because ord-9 would otherwise
  // be refused as already completed.
  for (const Case k : {Case{"0", false}, Case{"0.004", false}, Case{"0.009", false}, Case{"0.01", true}, Case{"12.65", true}}) {
    SCOPED_TRACE(k.change);
    auto ports = std::make_shared<RecordingCompletionPorts>();
    PaymentCompletion completion(ports);
    vtest::resultOf([&] { return completion.afterSettle(completionRequest("ord-9", *Decimal::parse(k.change))); });
    ASSERT_EQ(ports->shown.size(), 1u);
    const PaidSuccessRequest& view = ports->shown[0];
    EXPECT_EQ(view.change.has_value(), k.shown);
    // The paid amount comes and goes with the change, as total plus change: 100 and 12.65 show
    // 112.65.
    EXPECT_EQ(view.paidAmount.has_value(), k.shown);
    if (k.shown) { EXPECT_EQ(*view.paidAmount, Decimal(100) + *Decimal::parse(k.change)); }
  }
}

// The automatic receipt prints under the order's id (the print button's key,
// so one order is one print job) once the order is
// read; "printing" shows only once a print started, and the view's button
// is then a reprint.
TEST(PaymentCompletion, TheAutomaticReceiptAndThePrintButton)
{
  I18n::instance().setCurrentLanguage(QStringLiteral("en"));
  // Each round has its own ports and completion, so ord-3 can complete twice and the read counts
  // start from zero.
  for (const bool readable : {true, false}) {
    SCOPED_TRACE(readable ? "the order reads" : "the order cannot be read");
    auto ports = std::make_shared<RecordingCompletionPorts>();
    ports->automatic = true;
    ports->readable = readable;
    PaymentCompletion completion(ports);
    vtest::resultOf([&] { return completion.afterSettle(completionRequest("ord-3")); });
    ASSERT_EQ(ports->shown.size(), 1u);
    // The view is shown before the order has been read, so its number, table and printing state
    // arrive later through this object and not through the recorded request.
    const auto live = ports->shown[0].liveIds;
    // A readable order needs one read; an unreadable one is tried a second time. Waiting for the
    // last expected read and then draining the events gives the print that follows it time to run.
    ASSERT_TRUE(vtest::waitUntil([&] { return ports->reads >= (readable ? 1 : 2); }));
    vtest::drainEvents();
    EXPECT_EQ(live->printing(), readable);
    EXPECT_EQ(ports->prints, readable ? QStringList{QStringLiteral("ord-3|Cash 40.00 %1 + Card 60.00 %1|first|auto")
                                                        .arg(currencyLabel(QStringLiteral("SAR"), false))}
                                      : QStringList{});
    if (readable) {
      EXPECT_EQ(live->ids(), (PaidSuccessIds{QStringLiteral("Table 4"), QStringLiteral("007")}));
    }
    // Emptied so that the first entry afterwards can only come from the button.
    ports->prints.clear();
    ports->shown[0].reprint();
    if (readable) {
      ASSERT_TRUE(vtest::waitUntil([&] { return !ports->prints.isEmpty(); }));
      EXPECT_TRUE(ports->prints[0].endsWith(QStringLiteral("|reprint|asked")));
    } else {
      // The button reads the order afresh with the same single retry: two reads for the automatic
      // receipt and two for this press make four.
      ASSERT_TRUE(vtest::waitUntil([&] { return ports->reads >= 4; })) << "two reads more";
      EXPECT_TRUE(ports->prints.isEmpty());
    }
  }
}

// The till closing while the paid order is read: the read is not tried
// again, nothing prints (the ports' till is gone).
TEST(PaymentCompletion, AClosedTillIsNotReadAgain)
{
  auto ports = std::make_shared<RecordingCompletionPorts>();
  ports->automatic = true;
  // An unreadable order would normally be read twice, so a count of one can only come from the
  // closed till.
  ports->readable = false;
  ports->closesOnRead = true;
  PaymentCompletion completion(ports);
  vtest::resultOf([&] { return completion.afterSettle(completionRequest("ord-6")); });
  ASSERT_TRUE(vtest::waitUntil([&] { return ports->reads >= 1; }));
  // The events are drained before counting, since a second read still waiting in the queue would
  // otherwise go unnoticed.
  vtest::drainEvents();
  EXPECT_EQ(ports->reads, 1);
  EXPECT_TRUE(ports->prints.isEmpty());
}

// The cart and the table are reset only when the cart was this order.
TEST(PaymentCompletion, TheCartIsResetOnlyForItsOwnOrder)
{
  auto ports = std::make_shared<RecordingCompletionPorts>();
  ports->cartOrder = QStringLiteral("ord-5");
  // Without a read the target keeps the value taken from the cart, which is what the last check
  // looks at.
  ports->readable = false;
  PaymentCompletion completion(ports);
  // Another order than the cart's is paid, as when an open order is settled while a new cart is
  // being filled: that cart and its table must be left alone.
  vtest::resultOf([&] { return completion.afterSettle(completionRequest("ord-4")); });
  EXPECT_EQ(ports->resets, 0);
  EXPECT_TRUE(ports->freed.isEmpty());
  EXPECT_EQ(ports->shown[0].liveIds->target(), QString());
  vtest::resultOf([&] { return completion.afterSettle(completionRequest("ord-5")); });
  EXPECT_EQ(ports->resets, 1);
  // The table id comes from the cart's own answer, "T4", not from the order that was read.
  EXPECT_EQ(ports->freed, QStringList{QStringLiteral("ord-5@T4")});
  EXPECT_EQ(ports->shown[1].liveIds->target(), QStringLiteral("table")) << "the cart's order type until the read";
}

// Calls to different ports go into one list, because the order between them is what is checked.
// Notices are kept apart so that they do not mix with the steps.
class RecordingContextPorts final : public OrderContextPorts {
 public:
  void resetCartAfterOrder() override { steps << "cart"; }
  void clearCartTableContext() override { steps << "tableContext"; }
  bool onTable() override { return table; }
  void resetToTakeaway() override { steps << "takeaway"; }
  bool clearTableOrder() override
  {
    steps << "tableOrder";
    return true;
  }
  void resetPaymentFields() override { steps << "payment"; }
  void showPayPage(int index) override { steps << QStringLiteral("page%1").arg(index); }
  void popPopups() override { steps << "popups"; }
  void showFirstPane() override { steps << "firstPane"; }
  // Empty stands for no root view to take a language from.
  std::optional<QString> rootLanguage() override { return language; }
  void showSuccessNotice(const QString& text) override { notices << text; }
  void noteSetupChange() override { steps << "setupChange"; }
  void markFirstSale() override { steps << "firstSale"; }
  bool table = false;
  std::optional<QString> language;
  QStringList steps;
  QStringList notices;
};

// Both kinds of placement share the cart, table, payment and page steps in the same order; what
// differs is the tail.
TEST(OrderCompletionReset, TheCleanUpAndThePracticeSale)
{
  auto ports = std::make_shared<RecordingContextPorts>();
  OrderCompletionResetListener listener(ports);
  ports->table = true;
  listener.onPlacement(PlacementReportKind::placed);
  // The takeaway step runs because the till was on a table, and it comes before the table's order
  // is cleared. The first sale is marked last.
  EXPECT_EQ(ports->steps, (QStringList{"cart", "tableContext", "takeaway", "tableOrder", "payment", "page0", "firstSale"}));
  ports->steps.clear();
  ports->table = false;
  listener.onPlacement(PlacementReportKind::trainingDone);
  // Off a table the takeaway step falls away, but the table's order is still cleared. A practice
  // sale closes the popups, returns to the first pane and notes the setup change, and must not
  // mark a first sale.
  EXPECT_EQ(ports->steps,
            (QStringList{"cart", "tableContext", "tableOrder", "payment", "page0", "popups", "firstPane", "setupChange"}));

  const QString english = QStringLiteral("Practice sale done ✓ — not sent or counted (training mode)");
  const QString arabic = QStringLiteral("تمرين تمام ✓ — الطلب ده ماتبعتش ومش محسوب (وضع التدريب)");
  // The single entry also shows that the real placement before it raised no such notice.
  EXPECT_EQ(ports->notices, QStringList{arabic}) << "no root view";
  EXPECT_EQ(practiceSaleNotice(QStringLiteral("en")), english);
  // Only "en" gives the English text; another language such as "fr" gets the Arabic one, the same
  // as having no root view.
  EXPECT_EQ(practiceSaleNotice(QStringLiteral("fr")), arabic);
  EXPECT_EQ(practiceSaleNotice(QStringLiteral("ar")), arabic);
}

}  // namespace
}  // namespace vel
