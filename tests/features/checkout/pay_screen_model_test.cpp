// The pay screen over an in-memory till: the methods and their keys, the
// default method, the cash page's figures and confirm, the card slip, the
// InstaPay confirm, the order options and the draft fields a refused
// placement leaves behind.
#include <gtest/gtest.h>

#include <QAbstractItemModelTester>
#include <QCoroTask>
#include <QSignalSpy>

#include "core/currency/app_currency.h"
#include "memory_prefs.h"
#include "core/helpers/cache_helper.h"
#include "features/checkout/data/instapay_repo.h"
#include "features/checkout/presentation/payment_cubit.h"
#include "pay_test_doubles.h"
#include "test_support.h"

namespace vel {
namespace {

// Answers each fetch with whatever `body` holds at that moment. It starts as an empty optional, so
// a test begins without InstaPay details, and a changed `body` reaches the repo only through the
// next refresh.
class NoInstapaySource final : public InstapaySource {
 public:
  QCoro::Task<std::optional<nlohmann::ordered_json>> fetchActive() override { co_return body; }
  std::optional<nlohmann::ordered_json> body;
};

// Members are built from top to bottom, and later ones take earlier ones in their initializers:
// `completion` needs `claims`, `salePorts` and the three view doubles, and `screen` needs nearly
// everything above it. Moving a member above one it takes would hand over an object that is not
// constructed yet. Destruction runs the other way, so `screen` goes first.
class PayScreenTest : public ::testing::Test {
 protected:
  vtest::MemoryPrefs prefs;
  // Runs after all members exist, so `screen` has already been built when the draft is filled in.
  // That is why tests call `screen.open()` themselves, after any further change to the till.
  // `placesAs("901")` arms the till to accept a sale under that id, which the split test reads
  // back as its order id.
  void SetUp() override
  {
    prefs.initInMemory();
    // The cash cases expect figures such as "50.00 SAR", with the Latin code, so the label's
    // language is set before each test.
    setCurrencyLabelArabicDefault(false);
    till->draft.status = QStringLiteral("pending");
    till->draft.paymentStatus = QStringLiteral("pending");
    till->draft.method = QStringLiteral("credit");
    till->placesAs("901");
  }
  // The ASSERT here ends only this helper, not the calling test. A test therefore runs on after a
  // failed refresh, and its later failures follow from this one.
  void withInstapay()
  {
    source->body = nlohmann::ordered_json{{"data", {{"instapay_ipa", "shop@instapay"}}}};
    vtest::resultOf([&] { return instapay.refreshNow(); });
    ASSERT_TRUE(instapay.available());
  }
  QStringList methodLabels()
  {
    QStringList out;
    for (const PayMethodRow& r : methodRows()) out << r.label;
    return out;
  }
  // The cast is unchecked and holds only while the methods model is a ListModel of PayMethodRow.
  // It hands back a reference to the model's own rows: callers take `begin()` and `end()` from two
  // separate calls, which would be iterators of two different vectors if this returned a copy.
  const std::vector<PayMethodRow>& methodRows()
  {
    return static_cast<ListModel<PayMethodRow>*>(screen.methods())->rows();
  }

  // A test that sets no total or currency gets the double's own, which the QR test shows to be 50
  // SAR. The double also logs what reaches it: `placed`, `placedPaid` and `placedSplit` share one
  // index per placement, and `written` holds the drafts.
  std::shared_ptr<vtest::PayTillDouble> till = std::make_shared<vtest::PayTillDouble>();
  std::shared_ptr<NoInstapaySource> source = std::make_shared<NoInstapaySource>();
  InstapayRepo instapay{prefs, source};
  PaymentCubit pages;
  std::shared_ptr<vtest::PaySalePortsDouble> salePorts = std::make_shared<vtest::PaySalePortsDouble>();
  vtest::SuccessViewDouble success;
  vtest::SplitSheetDouble split;
  vtest::QrWaitDouble qrWait;
  PaymentCompletion claims{std::make_shared<vtest::ClaimsOnlyPorts>()};
  PaySaleCompletion completion{claims, salePorts, success, split, qrWait, QStringLiteral("wa.me")};
  // The last part is the card terminal. With nullptr, the card page works from the typed slip
  // digits; the test that charges a terminal builds its own screen model.
  PayScreenModel screen{PayScreenParts{till, pages, instapay, completion, split, nullptr}};
};

TEST_F(PayScreenTest, TheMethodBarAndItsKeysFollowTheInstapayDetails)
{
  // Attached before `open()`, so it watches the rows come and go as InstaPay appears and
  // disappears. In Fatal mode a wrong row signal aborts the whole test program rather than failing
  // one expectation.
  QAbstractItemModelTester tester(screen.methods(), QAbstractItemModelTester::FailureReportingMode::Fatal);
  screen.open();
  EXPECT_EQ(methodLabels(), QStringList({"sell.methodCash", "sell.methodCard"}));
  // Key 3 names no method: used, nothing changes.
  EXPECT_TRUE(screen.handleKey(Qt::Key_3, false));
  EXPECT_EQ(screen.page(), 1);

  withInstapay();
  EXPECT_EQ(methodLabels(), QStringList({"sell.methodCash", "sell.methodCard", "InstaPay"}));
  struct Case {
    int key;
    int page;
    const char* method;
  };
  // A key stands for a position in the bar, while `page` is the method's fixed number: key 3 is
  // the third row, InstaPay, which is page 4. The run starts on page 1 and goes 4, 0, 1, so each
  // press has to change the page.
  for (const Case c : {Case{Qt::Key_3, 4, "instapay"}, Case{Qt::Key_2, 0, "credit"}, Case{Qt::Key_1, 1, "cash"}}) {
    SCOPED_TRACE(c.method);
    EXPECT_TRUE(screen.handleKey(c.key, false));
    EXPECT_EQ(screen.page(), c.page);
    EXPECT_EQ(till->method, QString::fromLatin1(c.method));
    EXPECT_EQ(till->draft.method, QString::fromLatin1(c.method));
    EXPECT_EQ(std::count_if(methodRows().begin(), methodRows().end(), [](const PayMethodRow& r) { return r.selected; }), 1);
  }
  // The shortcut shown is the position.
  EXPECT_EQ(methodRows().at(2).shortcut, QStringLiteral("3"));
  // Without the details again the InstaPay page is left for the first method.
  source->body = nlohmann::ordered_json{{"data", {{"available", false}}}};
  // The loop ended on cash, so InstaPay is selected again first; otherwise page 1 below would hold
  // without the screen having left anything.
  screen.selectMethod(4);
  vtest::resultOf([&] { return instapay.refreshNow(); });
  ASSERT_TRUE(vtest::waitUntil([&] { return pages.index() == 1; }));
  EXPECT_EQ(methodLabels().size(), 2);
}

// The QR method is listed only for a store that takes QR payments, never
// offline, and its sale is placed unpaid: the default order options and
// the QR fields go into the draft in one step, so no draft the till holds
// is "qr" and "paid" at once; the placed sale goes to its wait.
TEST_F(PayScreenTest, AQrSaleIsPlacedUnpaidInOneStepAndItsWaitFollows)
{
  screen.open();
  EXPECT_FALSE(screen.methodOrder().contains(3));
  // Selecting a page that is not listed is ignored, not only hidden from the bar.
  screen.selectMethod(3);
  EXPECT_NE(screen.page(), 3);

  till->qr = true;
  screen.refresh();
  // The order lists page numbers in the order shown: cash 1, card 0, QR 3. The till's new answer
  // about QR shows up after the refresh.
  EXPECT_EQ(screen.methodOrder(), QList<int>({1, 0, 3}));
  EXPECT_EQ(methodLabels().last(), QStringLiteral("sell.methodWallet"));
  // There is no refresh after this change, so the selection has to read the connection at the
  // moment it is made.
  till->isOnline = false;
  screen.selectMethod(3);
  EXPECT_NE(screen.page(), 3) << "QR needs the network";
  till->isOnline = true;
  screen.selectMethod(3);
  EXPECT_EQ(screen.page(), 3);
  EXPECT_EQ(till->draft.method, QStringLiteral("qr"));
  EXPECT_EQ(till->draft.paymentStatus, QStringLiteral("pending"));
  // Expected texts are the translation key with its argument in parentheses, so they don't depend
  // on the wording of any language.
  EXPECT_EQ(screen.qrShowCodeLabel(), QStringLiteral("posOrders.qrShowCode(") + formatAmountByCode(50, QStringLiteral("SAR")) + u')');
  EXPECT_TRUE(screen.canConfirmQr());

  till->placesAs("ord-9");
  // Selecting the method has already written drafts. Clearing the log leaves the ones written by
  // the confirm for the check below.
  till->written.clear();
  vtest::resultOf([&] { return screen.confirmQrNow(); });
  ASSERT_EQ(till->placed.size(), 1u);
  const PayDraftFields& sent = till->placed[0];
  EXPECT_EQ(sent.method, QStringLiteral("qr"));
  EXPECT_EQ(sent.paymentStatus, QStringLiteral("pending"));
  EXPECT_EQ(sent.status, QStringLiteral("completed")) << "the default order options still apply";
  EXPECT_EQ(sent.badger, QStringLiteral("1"));
  EXPECT_EQ(till->method, QStringLiteral("qr"));
  for (const PayDraftFields& f : till->written)
    EXPECT_FALSE(f.method == u"qr" && f.paymentStatus == u"paid") << "a draft written qr and paid";
  ASSERT_EQ(qrWait.requests.size(), 1u) << "the placed sale goes to its wait";
  EXPECT_EQ(qrWait.requests[0].orderId, QStringLiteral("ord-9"));
  EXPECT_EQ(qrWait.requests[0].total, Decimal(50));
  EXPECT_EQ(salePorts->notices, QStringList{QStringLiteral("posOrders.qrLeftUnpaid")}) << "a wait without outcome";

  // A refused placement puts the earlier fields back.
  const PayDraftFields before = till->draft;
  till->outcome = PayPlacement{PayPlacement::Kind::refused, QStringLiteral("place.offlineNeedsInternet"), std::nullopt};
  vtest::resultOf([&] { return screen.confirmQrNow(); });
  EXPECT_EQ(till->draft, before);
  EXPECT_TRUE(till->notices.contains(QStringLiteral("place.offlineNeedsInternet")));
}

TEST_F(PayScreenTest, AFoodSaleStartsOnCashAndADeliveryStaysOnCard)
{
  struct Case {
    const char* orderType;
    bool extras;
    int page;
  };
  // Cash is preselected only for a sale with extras that is not a delivery. Page and method go
  // back to card at the start of each pass because the cases share one fixture: without that, the
  // delivery case would start on the cash page left by the first.
  for (const Case c : {Case{"take_away", true, 1}, Case{"delivery", true, 0}, Case{"take_away", false, 0}}) {
    SCOPED_TRACE(std::string(c.orderType) + (c.extras ? " food" : " retail"));
    pages.changeState(0);
    till->method = QStringLiteral("credit");
    till->draft.orderType = QString::fromLatin1(c.orderType);
    till->extras = c.extras;
    screen.open();
    EXPECT_EQ(pages.index(), c.page);
    EXPECT_EQ(till->method, c.page == 1 ? QStringLiteral("cash") : QStringLiteral("credit"));
  }
}

TEST_F(PayScreenTest, EscapeGoesBackFromATextFieldWhileDigitsAndEnterStayInIt)
{
  screen.open();
  // The second argument says that a text field has the focus. False means the key was not used and
  // is left to the field; without the focus, key 2 would have moved to the card page.
  EXPECT_FALSE(screen.handleKey(Qt::Key_2, true));
  EXPECT_EQ(screen.page(), 1);
  EXPECT_FALSE(screen.handleKey(Qt::Key_Return, true));
  EXPECT_TRUE(till->placed.empty());
  EXPECT_TRUE(screen.handleKey(Qt::Key_Escape, true));
  EXPECT_EQ(till->returns, 1);
  // Nothing is taken while a dialog sits above the screen.
  EXPECT_FALSE(screen.handleKey(Qt::Key_Escape, false, false));
  EXPECT_EQ(till->returns, 1);
}

TEST_F(PayScreenTest, CashWithNothingTypedPaysTheExactTotalAndHandsTheSaleOn)
{
  // The total has one decimal, but the hint and the tendered amount are written at the currency's
  // two: 37.5 becomes "37.50".
  till->total = *Decimal::parse("37.5");
  screen.open();
  EXPECT_TRUE(screen.canConfirmCash());
  EXPECT_EQ(screen.paidHint(), QStringLiteral("37.50"));
  vtest::resultOf([&] { return screen.submitCashNow(); });
  ASSERT_EQ(till->placed.size(), 1u);
  EXPECT_EQ(till->placedPaid.at(0), QStringLiteral("37.50"));
  const PayDraftFields& sent = till->placed.at(0);
  EXPECT_EQ(sent.method, QStringLiteral("cash"));
  EXPECT_EQ(sent.paymentStatus, QStringLiteral("paid"));
  EXPECT_EQ(sent.status, QStringLiteral("completed"));
  EXPECT_EQ(sent.badger, QStringLiteral("1"));
  EXPECT_FALSE(till->placedSplit.at(0));
  // The paid view may follow after the submit has returned, so it is waited for. The drawer count
  // is read only after that.
  ASSERT_TRUE(vtest::waitUntil([&] { return success.shown.size() == 1; }));
  EXPECT_EQ(salePorts->drawerKicks, 1);
}

TEST_F(PayScreenTest, WhatTheCashFieldTakesAndWhatTheChangeCardShows)
{
  till->total = Decimal(50);
  screen.open();
  struct Case {
    const char* typed;
    bool confirmable;
    bool stillDue;
    const char* figure;
  };
  // With 50 due, 100 gives 50.00 change and 30 leaves 20.00 due. 49.995 is accepted as enough and
  // shows 0.00 change. Text that is not a plain amount counts as nothing paid, so the full 50.00
  // stays due: "1e3" must not be read as a thousand, nor "-60" as sixty. Arabic digits read like
  // Latin ones.
  const Case cases[] = {
      {"100", true, false, "50.00 SAR"},
      {"١٠٠", true, false, "50.00 SAR"},
      {"49.995", true, false, "0.00 SAR"},
      {"30", false, true, "20.00 SAR"},
      {"1e3", false, true, "50.00 SAR"},
      {"inf", false, true, "50.00 SAR"},
      {"60.5.1", false, true, "50.00 SAR"},
      {"-60", false, true, "50.00 SAR"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    screen.typePaid(QString::fromUtf8(c.typed));
    EXPECT_EQ(screen.canConfirmCash(), c.confirmable);
    EXPECT_EQ(screen.paidInvalid(), !c.confirmable);
    EXPECT_EQ(screen.insufficient(), c.stillDue);
    EXPECT_EQ(c.stillDue ? screen.remainingText() : screen.changeText(), QString::fromLatin1(c.figure));
  }
  screen.typePaid(QStringLiteral("30"));
  // Called directly, past the disabled button, so the submit itself has to refuse the 30.
  vtest::resultOf([&] { return screen.submitCashNow(); });
  EXPECT_TRUE(till->placed.empty()) << "an insufficient amount never places";
}

TEST_F(PayScreenTest, TheNumpadAndTheQuickAmounts)
{
  till->total = Decimal(50);
  screen.open();
  QAbstractItemModelTester tester(screen.notes(), QAbstractItemModelTester::FailureReportingMode::Fatal);
  const auto& notes = static_cast<ListModel<PayNoteRow>*>(screen.notes())->rows();
  ASSERT_EQ(notes.size(), 3u);
  EXPECT_EQ(notes.at(0).label, QStringLiteral("60"));
  EXPECT_EQ(notes.at(2).amount, QStringLiteral("500.00"));
  screen.chooseNote(notes.at(1).amount);
  EXPECT_EQ(till->paid, QStringLiteral("100.00"));
  EXPECT_TRUE(till->placed.empty()) << "a chip does not confirm";
  // The numpad appends to the field, so the "100.00" from the chip has to go first. The keys then
  // build "12.34"; the final 5 would be a third decimal and is dropped, not rounded in.
  screen.typePaid(QString());
  for (const char* key : {"1", "2", ".", "3", "4", "5"}) screen.numpad(QString::fromLatin1(key));
  EXPECT_EQ(till->paid, QStringLiteral("12.34"));
  screen.numpad(QStringLiteral("<"));
  EXPECT_EQ(till->paid, QStringLiteral("12.3"));
  till->total = Decimal();
  screen.refresh();
  EXPECT_EQ(screen.notes()->rowCount(), 0);
  EXPECT_FALSE(screen.canConfirmCash());
}

// Exact cash, the hint and the numpad work at the store currency's
// decimals: cut to two, an exact 11.106 dinars was tendered as 11.110 and
// the numpad could not type the last fils; yen take no decimals at all.
TEST_F(PayScreenTest, CashAmountsAreTypedAtTheStoreCurrencysDecimals)
{
  struct Case {
    const char* currency;
    const char* total;
    const char* exact;
    std::vector<const char*> keys;
    const char* typed;
  };
  // In the dinar row the last key, 7, would be a fourth decimal and is dropped. In the yen row the
  // point is ignored, so the keys 1 . 5 0 0 give "1500", not "1.500".
  const Case cases[] = {
      {"KWD", "11.106", "11.106", {"1", "1", ".", "1", "0", "6", "7"}, "11.106"},
      {"JPY", "1000", "1000", {"1", ".", "5", "0", "0"}, "1500"},
      {"SAR", "37.5", "37.50", {"1", "2", ".", "3", "4", "5"}, "12.34"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.currency);
    till->currency = QString::fromLatin1(c.currency);
    till->total = *Decimal::parse(QString::fromLatin1(c.total));
    // The logs are emptied on each pass so that index 0 is this currency's placement.
    till->placed.clear();
    till->placedPaid.clear();
    till->placesAs("901");
    screen.open();
    EXPECT_EQ(screen.paidHint(), QString::fromLatin1(c.exact));
    screen.typePaid(QString());
    for (const char* key : c.keys) screen.numpad(QString::fromLatin1(key));
    EXPECT_EQ(till->paid, QString::fromLatin1(c.typed));
    screen.typePaid(QString());
    vtest::resultOf([&] { return screen.submitCashNow(); });
    ASSERT_EQ(till->placedPaid.size(), 1u);
    EXPECT_EQ(till->placedPaid.at(0), QString::fromLatin1(c.exact)) << "nothing typed pays the exact total";
    // A payment still in progress blocks the next one, so the pass ends only when placing is over.
    ASSERT_TRUE(vtest::waitUntil([&] { return !screen.placing(); }));
  }
}

TEST_F(PayScreenTest, ARefusedPlacementLeavesTheDraftAsItWasAndSaysWhy)
{
  till->outcome = PayPlacement{PayPlacement::Kind::refused, QStringLiteral("Shift required"), std::nullopt};
  screen.open();
  // Taken after `open()`, because opening already moves the draft's method from card to cash. An
  // earlier copy would differ from the restored draft even when the restore works.
  const PayDraftFields before = till->draft;
  screen.typePaid(QStringLiteral("60"));
  vtest::resultOf([&] { return screen.submitCashNow(); });
  ASSERT_EQ(till->placed.size(), 1u);
  EXPECT_EQ(till->placed.at(0).paymentStatus, QStringLiteral("paid"));
  EXPECT_EQ(till->draft, before) << "no draft is left marked paid";
  EXPECT_EQ(till->notices, QStringList({"Shift required"}));
  EXPECT_TRUE(success.shown.empty());
  EXPECT_EQ(salePorts->drawerKicks, 0);
  // The cashier can confirm again.
  EXPECT_TRUE(screen.canConfirmCash());
}

TEST_F(PayScreenTest, OnePaymentAtATime)
{
  // The till records the placement and then keeps it waiting until `release` fires. That holds the
  // screen in its placing state for the attempts below.
  till->hold = true;
  screen.open();
  // The plain `submitCash()` starts the payment and returns, whereas waiting on `submitCashNow()`
  // would not come back while the till holds the answer.
  screen.submitCash();
  ASSERT_EQ(till->placed.size(), 1u);
  EXPECT_TRUE(screen.placing());
  EXPECT_FALSE(screen.canConfirmCash());
  screen.submitCash();
  screen.payExactCash();
  EXPECT_FALSE(screen.handleKey(Qt::Key_Enter, false)) << "Enter while placing is not used";
  screen.selectMethod(0);
  screen.confirmCard();
  EXPECT_EQ(till->placed.size(), 1u);
  emit till->release.fired();
  ASSERT_TRUE(vtest::waitUntil([&] { return !screen.placing(); }));
  // Checked again after the release: the attempts made meanwhile were dropped, not queued to run
  // once the first payment ended.
  EXPECT_EQ(till->placed.size(), 1u);
}

TEST_F(PayScreenTest, TheCardSlipIsCheckedBeforeAnythingIsSent)
{
  screen.open();
  screen.selectMethod(0);
  // A fifth digit is cut as it is typed; three are refused.
  screen.setCardField(QStringLiteral("last4"), QStringLiteral("12345"));
  EXPECT_EQ(screen.last4(), QStringLiteral("1234"));
  // Four characters but three digits: the check counts digits, so the x does not fill the fourth
  // place.
  screen.setCardField(QStringLiteral("last4"), QStringLiteral("12x3"));
  vtest::resultOf([&] { return screen.confirmCardNow(); });
  EXPECT_TRUE(till->placed.empty());
  EXPECT_EQ(screen.cardError(), QStringLiteral("Enter the last 4 digits of the card (from the terminal slip)"));
  EXPECT_EQ(till->draft.paymentStatus, QStringLiteral("pending")) << "the draft is as it was";

  // Arabic digits are converted before sending, so the block carries "4321".
  screen.setCardField(QStringLiteral("last4"), QStringLiteral("٤٣٢١"));
  vtest::resultOf([&] { return screen.confirmCardNow(); });
  ASSERT_EQ(till->placed.size(), 1u);
  const auto& block = till->placed.at(0).cardPayment;
  ASSERT_TRUE(block);
  EXPECT_EQ((*block)["last4"], "4321");
  EXPECT_EQ((*block)["provider"], "manual");
  EXPECT_EQ(till->placed.at(0).method, QStringLiteral("credit"));
  EXPECT_TRUE(screen.cardError().isEmpty());
  EXPECT_TRUE(screen.last4().isEmpty()) << "the placed entry is cleared";
}

TEST_F(PayScreenTest, ACardSaleWithoutSlipOrInTrainingCarriesNoBlock)
{
  screen.open();
  screen.selectMethod(0);
  // An empty slip passes while the store does not require the details; a partly filled one, as in
  // the slip test, is refused.
  vtest::resultOf([&] { return screen.confirmCardNow(); });
  ASSERT_EQ(till->placed.size(), 1u);
  EXPECT_FALSE(till->placed.at(0).cardPayment);

  till->training = true;
  // Details are now required and only two digits are typed, which would stop a normal sale.
  // Training skips the check and leaves the block out.
  till->detailsRequired = true;
  till->placesAs("902");
  screen.setCardField(QStringLiteral("last4"), QStringLiteral("12"));
  vtest::resultOf([&] { return screen.confirmCardNow(); });
  ASSERT_EQ(till->placed.size(), 2u);
  EXPECT_FALSE(till->placed.at(1).cardPayment);
}

// The store's terminal as the card page sees it: it counts its charges and
// approves each.
class PstCountingTerminal final : public PayCardTerminal {
 public:
  bool enabled() override { return true; }
  // No amount counts as already held, so a confirmed card sale has to go through `charge()`.
  bool heldFor(const Decimal&) override { return false; }
  QCoro::Task<PayTerminalAnswer> charge(Decimal total, QString) override
  {
    charged.push_back(total);
    PayTerminalAnswer answer;
    answer.kind = PayTerminalAnswer::Kind::approved;
    co_return answer;
  }
  std::optional<nlohmann::ordered_json> heldTender() override { return nlohmann::ordered_json{{"provider", "fake"}}; }
  std::vector<Decimal> charged;
};

// Nothing to charge: the card's pay button asks the terminal for nothing
// and places nothing.
TEST_F(PayScreenTest, ATotalOfNothingOrLessChargesNoCard)
{
  // The 12.50 row is the control: it shows that this setup does charge and place, so the zero
  // counts of the other rows come from the total.
  const struct {
    const char* total;
    bool charges;
  } cases[] = {{"0", false}, {"-1", false}, {"12.50", true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.total);
    // The terminal and till are new on each pass, so their counts start at zero. Page state,
    // InstaPay and completion are still the fixture's, and the draft is copied from its till.
    auto terminal = std::make_shared<PstCountingTerminal>();
    auto payTill = std::make_shared<vtest::PayTillDouble>();
    payTill->draft = till->draft;
    payTill->placesAs("903");
    payTill->total = *Decimal::parse(c.total);
    PayScreenModel cardScreen{PayScreenParts{payTill, pages, instapay, completion, split, terminal}};
    cardScreen.open();
    cardScreen.selectMethod(0);
    vtest::resultOf([&] { return cardScreen.confirmCardNow(); });
    EXPECT_EQ(terminal->charged.size(), c.charges ? 1u : 0u);
    EXPECT_EQ(payTill->placed.size(), c.charges ? 1u : 0u);
    // Asks something only of the rows that must not charge: their pay button has to be disabled.
    // The row that charges passes whatever the button says.
    EXPECT_FALSE(cardScreen.canConfirmCard() && !c.charges);
  }
}

TEST_F(PayScreenTest, InstapayConfirmsWithTheReferenceInThePaymentNotes)
{
  withInstapay();
  screen.open();
  screen.selectMethod(4);
  screen.setPaymentNoteText(QStringLiteral("regular"));
  // The returned text is the cleaned reference: Arabic digits become Latin and letters stay. On
  // confirm it is joined to the cashier's own note, which is kept in front.
  EXPECT_EQ(screen.typeReference(QStringLiteral("٩٩ Omar")), QStringLiteral("99 Omar"));
  vtest::resultOf([&] { return screen.confirmInstapayNow(); });
  ASSERT_EQ(till->placed.size(), 1u);
  EXPECT_EQ(till->placed.at(0).method, QStringLiteral("instapay"));
  EXPECT_EQ(till->placed.at(0).paymentStatus, QStringLiteral("paid"));
  EXPECT_EQ(till->placed.at(0).paymentNotes, QStringLiteral("regular · InstaPay ref: 99 Omar"));
  EXPECT_EQ(instapay.reference(), QString()) << "cleared after the placed order";

  screen.copy(QStringLiteral("shop@instapay"));
  EXPECT_EQ(till->copied, QStringList({"shop@instapay"}));
  EXPECT_EQ(till->notices.last(), QStringLiteral("Copied"));

  // With nothing due, the confirm gives a notice and places nothing, so the count stays at 1.
  till->total = Decimal();
  vtest::resultOf([&] { return screen.confirmInstapayNow(); });
  EXPECT_EQ(till->placed.size(), 1u);
  EXPECT_EQ(till->notices.last(), QStringLiteral("Nothing to pay."));
  till->english = false;
  EXPECT_EQ(screen.instapayText(QStringLiteral("zero")), QStringLiteral("مفيش مبلغ مطلوب."));
}

TEST_F(PayScreenTest, OrderOptionsAreKeptAfterSaveAndReplacedWithoutIt)
{
  screen.open();
  QSignalSpy opened(&screen, &PayScreenModel::optionsOpenChanged);
  screen.openOptions();
  EXPECT_TRUE(screen.optionsOpen());
  EXPECT_EQ(opened.count(), 1) << "the dialog follows the signal";
  EXPECT_EQ(screen.pagerText(), QStringLiteral("1"));
  EXPECT_TRUE(screen.payNow());
  // Choices made in the dialog stay provisional until Save. Closing drops them, so this sale is
  // still placed as paid.
  screen.choosePayNow(false);
  screen.chooseKitchen(1);
  screen.closeOptions();
  vtest::resultOf([&] { return screen.submitCashNow(); });
  ASSERT_EQ(till->placed.size(), 1u);
  EXPECT_EQ(till->placed.at(0).paymentStatus, QStringLiteral("paid")) << "closed without Save: the defaults";
  EXPECT_FALSE(till->placed.at(0).holdForApproval);

  till->placesAs("903");
  ASSERT_TRUE(vtest::waitUntil([&] { return success.shown.size() == 1; }));
  // Read once the first sale's paid view is up, so that sale's drawer kick is already in the
  // number. The comparison below then concerns the second sale alone.
  const int kicks = salePorts->drawerKicks;
  screen.openOptions();
  screen.setPager(QStringLiteral("12"));
  screen.choosePayNow(false);
  screen.chooseKitchen(0);
  screen.saveOptions();
  EXPECT_FALSE(screen.optionsOpen());
  vtest::resultOf([&] { return screen.submitCashNow(); });
  ASSERT_EQ(till->placed.size(), 2u);
  EXPECT_EQ(till->placed.at(1).paymentStatus, QStringLiteral("pending"));
  EXPECT_EQ(till->placed.at(1).status, QStringLiteral("pending"));
  EXPECT_EQ(till->placed.at(1).badger, QStringLiteral("12"));
  // Pay later: no drawer and no paid view.
  EXPECT_TRUE(vtest::waitUntil([&] { return salePorts->notices.contains(QStringLiteral("pay.savedUnpaid")); }));
  // Checked after the unpaid notice has arrived; before it, a missing kick would prove nothing.
  EXPECT_EQ(salePorts->drawerKicks, kicks);
  EXPECT_EQ(success.shown.size(), 1u);
}

TEST_F(PayScreenTest, TheTargetLine)
{
  struct Case {
    const char* table;
    const char* orderType;
    const char* target;
  };
  // A table such as "12" or " A12 " is trimmed and put into the short table text, while a name
  // such as "Terrace" stands alone. Without a table, the order type gives the line.
  const Case cases[] = {
      {"12", "table", "sell.tableShort(12)"},
      {" A12 ", "table", "sell.tableShort(A12)"},
      {"Terrace", "table", "Terrace"},
      {"", "table", "Dine In"},
      {"", "delivery", "sell.delivery"},
      {"", "take_away", "Take Away"},
  };
  for (const Case& c : cases) {
    till->table = QString::fromLatin1(c.table);
    till->draft.orderType = QString::fromLatin1(c.orderType);
    // The screen is neither opened nor refreshed here, so the line has to be worked out from the
    // till on each call.
    EXPECT_EQ(screen.orderTarget(), QString::fromLatin1(c.target)) << c.table << c.orderType;
  }
}

TEST_F(PayScreenTest, ASplitPlacesTheSaleUnpaidFirst)
{
  screen.open();
  // The cashier declines the split question, and nothing may be placed before a yes.
  till->splitConfirmed = false;
  vtest::resultOf([&] { return screen.openSplitNow(); });
  EXPECT_TRUE(till->placed.empty());
  till->splitConfirmed = true;
  // The sheet will close without the sale being settled, which leads to the left-unpaid notice
  // below.
  split.result.settled = false;
  vtest::resultOf([&] { return screen.openSplitNow(); });
  ASSERT_EQ(till->placed.size(), 1u);
  EXPECT_TRUE(till->placedSplit.at(0));
  EXPECT_EQ(till->placed.at(0).paymentStatus, QStringLiteral("pending"));
  // Open until the settle pays it: a sheet left unpaid leaves no "Done" sale.
  EXPECT_EQ(till->placed.at(0).status, QStringLiteral("placed"));
  // The sheet is asked for only after the placement, because its request carries the placed
  // order's id.
  ASSERT_TRUE(vtest::waitUntil([&] { return split.requests.size() == 1; }));
  EXPECT_EQ(split.requests.at(0).orderId, QStringLiteral("901"));
  EXPECT_FALSE(split.requests.at(0).afterPay);
  EXPECT_TRUE(vtest::waitUntil([&] { return salePorts->notices.contains(QStringLiteral("splitPay.leftUnpaid")); }));
  EXPECT_FALSE(screen.splitBusy());
}

}  // namespace
}  // namespace vel
