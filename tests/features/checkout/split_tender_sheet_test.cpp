// The split tender sheet against the fake back end: what it shows and adds,
// its settle and the completion that follows, a close after a settle without
// an answer, the charged card's removal with a manager, and the sheet driven
// by its controls on screen (with its screenshots).
#include <gtest/gtest.h>

#include <QCoroTask>

#include <QtGui/QGuiApplication>
#include <QtGui/QMouseEvent>
#include <QtQml/QQmlContext>
#include <QtQuick/QQuickItem>
#include <QtQuick/QQuickView>
#include <QtTest/QAbstractItemModelTester>
#include <QtTest/QTest>

#include "auth_routes.h"
#include "memory_prefs.h"
#include "checkout_routes.h"
#include "core/helpers/cache_helper.h"
#include "core/i18n/app_i18n.h"
#include "core/network/http_helper.h"
#include "core/time/clock.h"
#include "fake_backend.h"
#include "features/checkout/data/checkout_remote_ds.h"
#include "features/checkout/domain/payment_completion.h"
#include "features/checkout/domain/settle_key.h"
#include "features/checkout/presentation/checkout_factory.h"
#include "features/checkout/presentation/split_tender_sheet.h"
#include "order_routes.h"
#include "qml_view_host.h"
#include "test_support.h"

namespace vel {
namespace {

using Json = nlohmann::ordered_json;


Decimal splitDec(const char* text) { return *Decimal::parse(text); }

class SplitCheckoutPorts final : public CheckoutPorts {
 public:
  Decimal cartTotal() override { return cart; }
  void playPaymentSuccess() override {}
  void playPaymentFailed() override {}
  bool isArabic() override { return false; }
  Decimal cart = Decimal(100);
};

// The completion's neighbours: what the success view was given.
class SplitCompletionPorts final : public CompletionPorts {
 public:
  bool contextMounted() override { return true; }
  bool isArabic() override { return false; }
  QString currencyCode() override { return QStringLiteral("SAR"); }
  void kickDrawer() override { ++drawerKicks; }
  QCoro::Task<std::optional<SettledOrder>> readOrder(QString) override { co_return std::nullopt; }
  PaidSuccessIds localIds(const QString&) override { return {}; }
  std::optional<std::pair<QString, QString>> cartContinues(const QString&) override { return std::nullopt; }
  void freeTable(bool, const QString&, const QString&) override {}
  void resetOrderContext() override {}
  QString translateOrderType(const QString& type) override { return type; }
  QCoro::Task<bool> autoPrints() override { co_return false; }
  QCoro::Task<bool> printerConfigured() override { co_return false; }
  QCoro::Task<void> printReceipt(nlohmann::ordered_json, QString, QString, bool, bool) override { co_return; }
  QCoro::Task<void> showPaidSuccess(PaidSuccessRequest request) override
  {
    shown.push_back(request);
    co_return;
  }
  int drawerKicks = 0;
  std::vector<PaidSuccessRequest> shown;
};

class SplitSheetPorts final : public SplitTenderPorts {
 public:
  QString currencyCode() override { return QStringLiteral("SAR"); }
  bool isArabic() override { return arabic; }
  bool contextMounted() override { return true; }
  bool instapayActive() override { return instapay; }
  std::vector<TotalsRow> cartBreakdown() override
  {
    TotalsRow subtotal;
    subtotal.key = QStringLiteral("subtotal");
    subtotal.label = QStringLiteral("Subtotal (Before Tax)");
    subtotal.value = QStringLiteral("86.96 SAR");
    TotalsRow tax;
    tax.key = QStringLiteral("taxAmount");
    tax.label = QStringLiteral("Tax Amount (included)");
    tax.value = QStringLiteral("13.04 SAR");
    return {subtotal, tax};
  }
  QCoro::Task<bool> approve(QString permission, QString title, QString message, ReversalVerifier verify) override
  {
    asked << permission + u'|' + title + u'|' + message;
    const std::optional<QString> refused = co_await verify(QStringLiteral("101"), QStringLiteral("1234"));
    verdicts << refused.value_or(QStringLiteral("approved"));
    co_return !refused;
  }
  bool arabic = false;
  bool instapay = false;
  QStringList asked;
  QStringList verdicts;
};

class SplitTenderSheetTest : public ::testing::Test {
 protected:
  void SetUp() override
  {
    vtest::installAuthRoutes(backend);
    vtest::installOrderRoutes(backend);
    vtest::installCheckoutRoutes(backend);
    ASSERT_TRUE(vtest::startClientOn(backend, http));
    prefs.putString(QStringLiteral("token"), QStringLiteral("demo-token-102"));
    I18n::instance().setCurrentLanguage(QStringLiteral("en"));
    seedOrder(100);
  }
  void TearDown() override
  {
    view.reset();
    vtest::drainEvents();
    I18n::instance().setCurrentLanguage(QStringLiteral("en"));
  }
  void seedOrder(const char* total)
  {
    backend.seed()["orders"] = Json::array({{{"id", orderId.toStdString()},
                                             {"order_number", 7},
                                             {"total_price", Json::parse(total)},
                                             {"status", "pending"},
                                             {"payment_status", "pending"}}});
    backend.seed()["next_tender_number"] = 1;
    backend.seed()["settles_taken"] = 0;
  }
  void seedOrder(int total) { seedOrder(std::to_string(total).c_str()); }
  SplitTenderRequest request(std::optional<Decimal> total, std::optional<QString> method = std::nullopt)
  {
    SplitTenderRequest r;
    r.orderId = orderId;
    r.orderTotalOverride = total;
    r.initialMethod = method;
    return r;
  }
  vtest::StartedPtr<SplitTenderResult> open(SplitTenderRequest r)
  {
    auto shown = vtest::start([this, r] { return opener.show(r); });
    vtest::waitUntil([this] { return opener.current() != nullptr; });
    if (opener.current()) testers.push_back(std::make_unique<QAbstractItemModelTester>(opener.current()->tenderRows()));
    return shown;
  }
  SplitTenderSheetModel& sheet() { return *opener.current(); }
  QStringList chips()
  {
    QStringList out;
    const QAbstractItemModel* m = sheet().tenderRows();
    const int role = m->roleNames().key("label");
    for (int i = 0; i < m->rowCount(); ++i) out << m->index(i, 0).data(role).toString();
    return out;
  }
  QString chipId(int row)
  {
    const QAbstractItemModel* m = sheet().tenderRows();
    return m->index(row, 0).data(m->roleNames().key("tenderId")).toString();
  }
  QStringList totals(bool withValues = true)
  {
    QStringList out;
    const QAbstractItemModel* m = sheet().totalsRows();
    for (int i = 0; i < m->rowCount(); ++i) {
      const QString key = m->index(i, 0).data(m->roleNames().key("rowKey")).toString();
      const QString value = m->index(i, 0).data(m->roleNames().key("value")).toString();
      const QString tone = m->index(i, 0).data(m->roleNames().key("tone")).toString();
      out << (withValues && !value.isEmpty() ? key + u'=' + value + (tone.isEmpty() ? QString() : u'/' + tone) : key);
    }
    return out;
  }
  int settlesTaken() { return backend.seed().value("settles_taken", 0); }
  QString orderPath() const { return QStringLiteral("/api/store/order/") + orderId; }

  // Each payment its own order: the completion remembers the orders it
  // completed.
  QString orderId = QStringLiteral("ord-7");

  vtest::FakeBackend backend;
  // Declared before what it is given, so it outlives them.
  vtest::MemoryPrefs prefs;
  HttpHelper http{prefs};
  std::shared_ptr<CheckoutRemoteDs> remote = std::make_shared<CheckoutRemoteDs>(http);
  std::shared_ptr<SplitCheckoutPorts> checkoutPorts = std::make_shared<SplitCheckoutPorts>();
  std::shared_ptr<SplitCompletionPorts> completionPorts = std::make_shared<SplitCompletionPorts>();
  std::shared_ptr<PaymentCompletion> completion = std::make_shared<PaymentCompletion>(completionPorts);
  CheckoutFactory factory{remote, checkoutPorts, completion};
  std::shared_ptr<SplitSheetPorts> sheetPorts = std::make_shared<SplitSheetPorts>();
  SplitTenderSheet opener{sheetPorts, factory, completion};
  std::vector<std::unique_ptr<QAbstractItemModelTester>> testers;
  std::unique_ptr<QQuickView> view;
};

// Seeded with cash on 75: one chip, nothing due, Confirm reads the paid
// total. A method chip with nothing due adds nothing; once the cash chip is
// gone, Card takes the whole amount. Quick cash shows only while only cash
// is tendered and something remains; Exact Amount adds what remains.
TEST_F(SplitTenderSheetTest, WhatTheSheetShowsAndAdds)
{
  auto shown = open(request(Decimal(75), QStringLiteral("cash")));
  ASSERT_NE(opener.current(), nullptr);
  EXPECT_EQ(chips(), QStringList{QStringLiteral("Cash: 75.00")});
  EXPECT_EQ(totals(), (QStringList{"grandTotal=75.00 SAR", "amountDue=0.00 SAR/green", "paidAmount=75.00 SAR/green"}))
      << "an override shows no cart breakdown";
  EXPECT_TRUE(sheet().canConfirm());
  EXPECT_EQ(sheet().confirmLabel(), QStringLiteral("Confirm · 75.00 SAR"));
  EXPECT_FALSE(sheet().showQuickCash());

  sheet().addMethod(QStringLiteral("card"));
  EXPECT_EQ(chips().size(), 1) << "nothing remains to add";
  sheet().removeTender(chipId(0));
  ASSERT_TRUE(vtest::waitUntil([&] { return chips().isEmpty(); }));
  EXPECT_TRUE(sheet().showQuickCash()) << "something remains, no tender yet";
  EXPECT_FALSE(sheet().canConfirm());
  sheet().addMethod(QStringLiteral("card"));
  EXPECT_EQ(chips(), QStringList{QStringLiteral("Card: 75.00")});
  EXPECT_FALSE(sheet().showQuickCash());
  sheet().removeTender(chipId(0));
  ASSERT_TRUE(vtest::waitUntil([&] { return chips().isEmpty(); }));

  sheet().addBanknote(QStringLiteral("50"));
  sheet().addBanknote(QStringLiteral("5"));
  EXPECT_EQ(chips(), QStringList{QStringLiteral("Cash: 55.00")}) << "the first cash tender grows";
  EXPECT_TRUE(sheet().showQuickCash());
  sheet().addMethod(QStringLiteral("wallet"));
  EXPECT_EQ(chips(), (QStringList{"Cash: 55.00", "Wallet: 20.00"}));
  EXPECT_FALSE(sheet().showQuickCash()) << "a non-cash tender hides quick cash";

  EXPECT_TRUE(sheet().dismiss());
  ASSERT_TRUE(vtest::finish(shown));
  EXPECT_FALSE(shown->value->settled);
  EXPECT_TRUE(completionPorts->shown.empty());

  // 62.40 due, 50 in cash: Exact Amount adds the 12.40 to the cash tender.
  auto second = open(request(splitDec("62.40")));
  sheet().addBanknote(QStringLiteral("50"));
  EXPECT_EQ(totals()[1], QStringLiteral("amountDue=12.40 SAR/accent"));
  sheet().exactAmount();
  EXPECT_EQ(chips(), QStringList{QStringLiteral("Cash: 62.40")});
  EXPECT_FALSE(sheet().showQuickCash());
  sheet().addBanknote(QStringLiteral("20"));
  EXPECT_EQ(chips(), QStringList{QStringLiteral("Cash: 82.40")}) << "banknotes stay usable on the chip";
  EXPECT_EQ(totals().last(), QStringLiteral("change=20.00 SAR/green"));
  sheet().dismiss();
  ASSERT_TRUE(vtest::finish(second));
}

// Paying the live cart shows the cart's breakdown and a divider first; the
// methods are cash, card, wallet, points, and InstaPay only with active
// details; the banknotes are the same eight in every currency.
TEST_F(SplitTenderSheetTest, TheCartBreakdownTheMethodsAndTheBanknotes)
{
  for (bool instapay : {false, true}) {
    sheetPorts->instapay = instapay;
    auto shown = open(request(std::nullopt));
    EXPECT_EQ(totals(false), (QStringList{"subtotal", "taxAmount", "divider", "grandTotal", "amountDue"}));
    EXPECT_EQ(totals()[3], QStringLiteral("grandTotal=100.00 SAR")) << "the live cart's total";
    QStringList methods;
    const QAbstractItemModel* m = sheet().methodRows();
    for (int i = 0; i < m->rowCount(); ++i) methods << m->index(i, 0).data(m->roleNames().key("method")).toString();
    QStringList expected{"cash", "card", "wallet", "points"};
    if (instapay) expected << "instapay";
    EXPECT_EQ(methods, expected);
    QStringList notes;
    const QAbstractItemModel* b = sheet().banknoteRowsModel();
    for (int i = 0; i < b->rowCount(); ++i) notes << b->index(i, 0).data(b->roleNames().key("label")).toString();
    EXPECT_EQ(notes.first(), QStringLiteral("+ 1.00 SAR"));
    EXPECT_EQ(notes.size(), 8);
    EXPECT_EQ(notes.last(), QStringLiteral("+ 500.00 SAR"));
    sheet().dismiss();
    ASSERT_TRUE(vtest::finish(shown));
  }
  EXPECT_EQ(SplitTenderSheetModel::keypadColumns(359), 2);
  EXPECT_EQ(SplitTenderSheetModel::keypadColumns(360), 3);
}

// A confirmed split settles once and, with afterPay, completes: the success
// view gets the total, the drawer opens for the cash. Without afterPay the
// caller completes it.
TEST_F(SplitTenderSheetTest, ASettledSheetCompletesOnlyWithAfterPay)
{
  for (bool afterPay : {true, false}) {
    SCOPED_TRACE(afterPay ? "after pay" : "left to the caller");
    orderId = afterPay ? QStringLiteral("ord-after") : QStringLiteral("ord-caller");
    seedOrder(100);
    completionPorts->shown.clear();
    SplitTenderRequest r = request(Decimal(100));
    r.afterPay = afterPay;
    auto shown = open(r);
    sheet().addMethod(QStringLiteral("card"));
    sheet().removeTender(chipId(0));
    ASSERT_TRUE(vtest::waitUntil([&] { return chips().isEmpty(); }));
    sheet().addBanknote(QStringLiteral("50"));
    sheet().addMethod(QStringLiteral("card"));
    ASSERT_TRUE(sheet().canConfirm());
    sheet().confirm();
    ASSERT_TRUE(vtest::finish(shown, std::chrono::seconds(20)));
    EXPECT_TRUE(shown->value->settled);
    EXPECT_TRUE(shown->value->hasCash);
    EXPECT_EQ(shown->value->tenders.size(), 2u);
    EXPECT_EQ(settlesTaken(), 1);
    EXPECT_EQ(opener.current(), nullptr);
    if (afterPay) {
      ASSERT_EQ(completionPorts->shown.size(), 1u);
      EXPECT_EQ(completionPorts->shown[0].total, Decimal(100));
    } else {
      EXPECT_TRUE(completionPorts->shown.empty());
    }
  }
}

// An order another till paid, whose read back counts none of this sheet's
// tenders: the sheet closes settled with no tenders, and the completion sees
// no cash, no change and (paying the live cart) a total of 0.
TEST_F(SplitTenderSheetTest, AlreadyPaidClosesSettledWithNoTenders)
{
  backend.seed()["settle_faults"] = Json::array({"already_paid"});
  auto shown = open(request(std::nullopt, QStringLiteral("cash")));
  ASSERT_EQ(chips().size(), 1);
  backend.enqueue("GET", orderPath(),
                  vtest::FakeResponse::json(200, {{"order", {{"id", "ord-7"}, {"payment_status", "paid"}, {"tenders", Json::array()}}}}));
  sheet().confirm();
  ASSERT_TRUE(vtest::finish(shown, std::chrono::seconds(20)));
  EXPECT_TRUE(shown->value->settled);
  EXPECT_TRUE(shown->value->tenders.empty());
  EXPECT_FALSE(shown->value->hasCash);
  ASSERT_EQ(completionPorts->shown.size(), 1u);
  EXPECT_EQ(completionPorts->shown[0].total, Decimal(0));
  EXPECT_FALSE(completionPorts->shown[0].change.has_value());
  EXPECT_EQ(completionPorts->drawerKicks, 0);
}

// An order paid already whose read back counts the cash but not the card,
// which was charged on the terminal: the sheet stays with the card's chip
// and tells why; once the card is reversed and removed with a manager, the
// payment completes on the cash alone (the card is neither paid nor named).
TEST_F(SplitTenderSheetTest, AChargedCardAnOrderPaidAlreadyDoesNotCountIsShownForReversal)
{
  backend.seed()["settle_faults"] = Json::array({"already_paid"});
  auto shown = open(request(std::nullopt));
  sheet().addBanknote(QStringLiteral("50"));
  sheet().addMethod(QStringLiteral("card"));
  ASSERT_EQ(chips().size(), 2);
  QStringList notices;
  QObject::connect(&sheet(), &SplitTenderSheetModel::notice, &sheet(), [&](const QString& t) { notices << t; });
  backend.enqueue("GET", orderPath(), vtest::FakeResponse::json(200, {{"order",
      {{"id", "ord-7"}, {"payment_status", "paid"}, {"tenders", Json::array({{{"id", "tnd-1"}, {"status", "settled"}}})}}}}));
  // Refused after the settle, and again when the cashier first removes it.
  for (int i = 0; i < 2; ++i)
    backend.enqueue("DELETE", orderPath() + QStringLiteral("/tenders/tnd-2"),
                    vtest::FakeResponse::json(422, {{"code", "card_tender_captured"}, {"message", "Reverse the card first"}}));
  sheet().confirm();
  ASSERT_TRUE(vtest::waitUntil([&] { return !notices.isEmpty(); }, std::chrono::seconds(20)));
  EXPECT_EQ(notices.last(), QStringLiteral("Reverse the card first"));
  EXPECT_FALSE(shown->done) << "the sheet waits with the charged card";
  ASSERT_EQ(chips().size(), 2);
  EXPECT_TRUE(totals().contains(QStringLiteral("paidAmount=50.00 SAR/green"))) << totals().join(u' ').toStdString();

  // Reversed on the terminal and removed with a manager's PIN.
  sheet().removeTender(chipId(1));
  ASSERT_TRUE(vtest::finish(shown, std::chrono::seconds(20)));
  EXPECT_EQ(sheetPorts->verdicts, QStringList{QStringLiteral("approved")});
  EXPECT_TRUE(shown->value->settled);
  ASSERT_EQ(shown->value->tenders.size(), 1u);
  EXPECT_EQ(shown->value->tenders[0].method, TenderMethod::cash);
  ASSERT_EQ(completionPorts->shown.size(), 1u);
  EXPECT_EQ(completionPorts->shown[0].total, Decimal(50));
  EXPECT_EQ(completionPorts->shown[0].payMethodLabel, QStringLiteral("Cash"));
}

// The settle's answer is lost, then the cashier closes: the order read back
// decides. Paid: the payment completes (receipt, drawer, success view) both
// for the sheet (which then counts as settled) and for a holder the pay
// screen opened itself. Unpaid: the posted tenders come off the order and
// nothing completes.
TEST_F(SplitTenderSheetTest, AClosedPaymentThatWentThroughStillCompletes)
{
  struct Case {
    const char* name;
    const char* fault;
    bool viaSheet;
    bool paid;
  };
  const Case cases[] = {
      {"sheet, answer lost", "lose", true, true},
      {"pay screen's holder, answer lost", "lose", false, true},
      {"sheet, refused with 503 before taking it", "5xx", true, false},
  };
  int n = 0;
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    orderId = QStringLiteral("ord-%1").arg(++n);
    seedOrder(100);
    backend.clearRequests();
    backend.clearIdempotency();
    completionPorts->shown.clear();
    completionPorts->drawerKicks = 0;
    backend.seed()["settle_faults"] = Json::array({k.fault});
    vtest::StartedPtr<SplitTenderResult> shown;
    CheckoutCubit* cubit = nullptr;
    if (k.viaSheet) {
      shown = open(request(Decimal(100), QStringLiteral("cash")));
      cubit = sheet().checkout();
      sheet().confirm();
    } else {
      cubit = factory.open(orderId, Decimal(100), QStringLiteral("cash"));
      cubit->confirm();
    }
    ASSERT_TRUE(vtest::waitUntil([&] { return cubit->settleUnknown(); }, std::chrono::seconds(20)));
    EXPECT_EQ(settlesTaken(), k.paid ? 1 : 0);
    if (k.viaSheet) {
      ASSERT_TRUE(sheet().dismiss());
      EXPECT_EQ(opener.current(), nullptr) << "the sheet goes at once";
      ASSERT_TRUE(vtest::finish(shown, std::chrono::seconds(20)));
      EXPECT_EQ(shown->value->settled, k.paid);
    } else {
      ASSERT_TRUE(cubit->dismiss());
    }
    ASSERT_TRUE(backend.waitForRequestsTo(orderPath(), 1)) << "read back first";
    if (k.paid) {
      ASSERT_TRUE(vtest::waitUntil([&] { return completionPorts->shown.size() == 1; }));
      EXPECT_EQ(completionPorts->shown[0].total, Decimal(100));
      EXPECT_EQ(completionPorts->drawerKicks, 1) << "cash was taken";
    } else {
      ASSERT_TRUE(vtest::waitUntil([&] { return !backend.requestsTo(orderPath() + "/tenders/tnd-1", "DELETE").isEmpty(); }));
    }
    ASSERT_TRUE(vtest::waitUntil([this] { return http.client().inFlight() == 0; }));
    vtest::drainEvents();
    if (!k.paid) { EXPECT_TRUE(completionPorts->shown.empty()); }
  }
}

// The settle's answer is lost and the order cannot be read back either:
// the closed sheet says the outcome is unknown (not unpaid) and removes
// nothing; the till reads the order again later, and once it reads paid the
// pay screen's own holder completes the payment.
TEST_F(SplitTenderSheetTest, AClosedPaymentWhoseOrderCannotBeReadIsUnknownAndReadAgainLater)
{
  FakeClock clock;
  for (const bool viaSheet : {true, false}) {
    SCOPED_TRACE(viaSheet ? "sheet" : "pay screen's holder");
    orderId = viaSheet ? QStringLiteral("ord-u1") : QStringLiteral("ord-u2");
    seedOrder(100);
    backend.clearRequests();
    backend.clearIdempotency();
    completionPorts->shown.clear();
    backend.seed()["settle_faults"] = Json::array({"lose"});
    backend.enqueue("GET", orderPath(), vtest::FakeResponse::json(503, {{"message", "busy"}}));
    vtest::StartedPtr<SplitTenderResult> shown;
    CheckoutCubit* cubit = nullptr;
    if (viaSheet) {
      shown = open(request(Decimal(100), QStringLiteral("cash")));
      cubit = sheet().checkout();
      sheet().confirm();
    } else {
      cubit = factory.open(orderId, Decimal(100), QStringLiteral("cash"));
      cubit->confirm();
    }
    ASSERT_TRUE(vtest::waitUntil([&] { return cubit->settleUnknown(); }, std::chrono::seconds(20)));
    if (viaSheet) {
      ASSERT_TRUE(sheet().dismiss());
      ASSERT_TRUE(vtest::finish(shown, std::chrono::seconds(20)));
      EXPECT_FALSE(shown->value->settled);
      EXPECT_TRUE(shown->value->outcomeUnknown);
    } else {
      ASSERT_TRUE(cubit->dismiss());
      ASSERT_TRUE(backend.waitForRequestsTo(orderPath(), 1));
    }
    ASSERT_TRUE(vtest::waitUntil([this] { return http.client().inFlight() == 0; }));
    vtest::drainEvents();
    EXPECT_TRUE(backend.requestsTo(orderPath() + "/tenders/tnd-1", "DELETE").isEmpty()) << "nothing removed on a guess";
    EXPECT_TRUE(completionPorts->shown.empty());
    // Later the order reads paid.
    clock.advance(30'000);
    ASSERT_TRUE(backend.waitForRequestsTo(orderPath(), 2)) << "read again later";
    if (!viaSheet) {
      ASSERT_TRUE(vtest::waitUntil([&] { return completionPorts->shown.size() == 1; }));
      EXPECT_EQ(completionPorts->shown[0].total, Decimal(100));
    }
    ASSERT_TRUE(vtest::waitUntil([this] { return http.client().inFlight() == 0; }));
    vtest::drainEvents();
    EXPECT_TRUE(backend.requestsTo(orderPath() + "/tenders/tnd-1", "DELETE").isEmpty());
  }
}

// A card charged on the terminal comes back as a chip after the confirm;
// removing it asks a manager for "order_refund" with the server's words,
// and the approved removal sends the reversal with the approver's PIN.
TEST_F(SplitTenderSheetTest, ACapturedCardIsRemovedWithAManager)
{
  backend.seed()["settle_faults"] = Json::array({"card_tender_captured"});
  auto shown = open(request(Decimal(100), QStringLiteral("cash")));
  sheet().confirm();
  ASSERT_TRUE(vtest::waitUntil([&] { return chips().size() == 2 && !sheet().submitting(); }, std::chrono::seconds(20)));
  EXPECT_EQ(chips()[1], QStringLiteral("Card: 10.00"));

  sheet().removeTender(chipId(1));
  ASSERT_TRUE(vtest::waitUntil([&] { return !sheetPorts->verdicts.isEmpty(); }));
  ASSERT_EQ(sheetPorts->asked.size(), 1);
  EXPECT_TRUE(sheetPorts->asked[0].startsWith(u"order_refund|Card already charged — reverse it on the terminal|This card was charged"))
      << sheetPorts->asked[0].toStdString();
  EXPECT_EQ(sheetPorts->verdicts[0], QStringLiteral("approved"));
  EXPECT_EQ(chips(), QStringList{QStringLiteral("Cash: 100.00")});
  const auto removals = backend.requestsTo(orderPath() + "/tenders/tnd-2", "DELETE");
  ASSERT_EQ(removals.size(), 2);
  EXPECT_EQ(removals[1].json()["terminal_reversed"], true);
  EXPECT_EQ(removals[1].json()["supervisor_pin"], "1234");
  sheet().dismiss();
  ASSERT_TRUE(vtest::finish(shown));
}

class SplitTenderSheetViewTest : public SplitTenderSheetTest {
 protected:
  void show(QSize size = {900, 900})
  {
    QString why;
    vtest::QmlViewOptions options;
    options.size = size;
    options.beforeCreate = [this](QQuickView& v) { v.rootContext()->setContextProperty("testOpener", &opener); };
    view = vtest::showQml(
        "import QtQuick\nimport Velmora\nItem {\n"
        "  id: page\n"
        "  Loader { active: testOpener.current !== null\n"
        "    sourceComponent: SplitTenderSheet { parent: page; model: testOpener.current } }\n"
        "}",
        options, &why);
    ASSERT_TRUE(view) << why.toStdString();
  }
  QQuickItem* find(const QString& name)
  {
    QQuickItem* root = view->contentItem()->parentItem() ? view->contentItem()->parentItem() : view->contentItem();
    QQuickItem* hit = nullptr;
    vtest::waitUntil([&] { return (hit = vtest::findItem(root, name)) && hit->width() > 0; });
    return hit;
  }
  void tap(const QString& name)
  {
    QQuickItem* item = find(name);
    ASSERT_TRUE(item) << name.toStdString();
    // The sheet slides in: tap where the control rests, scrolled into
    // view as a cashier's thumb would.
    ASSERT_TRUE(vtest::waitForAnimations(view.get()));
    vtest::scrollIntoView(item);
    // The middle of what of the control shows on screen.
    const QRectF shown = item->mapRectToScene(QRectF(0, 0, item->width(), item->height()))
                             .intersected(QRectF(0, 0, view->width(), view->height()));
    ASSERT_FALSE(shown.isEmpty()) << name.toStdString() << " is off screen";
    const QPointF c = shown.center();
    stamp_ += 1000;
    vtest::sendTap(view.get(), c, stamp_, 40);
  }
  ulong stamp_ = 100000;
};

// Add, remove and confirm by the sheet's own controls; the settle times
// out, and Escape closes the sheet, which reads the order back and finds it
// paid.
TEST_F(SplitTenderSheetViewTest, DrivenByItsControlsThroughATimeOut)
{
  FakeClock clock;
  backend.seed()["settle_faults"] = Json::array({"slow"});
  auto shown = open(request(Decimal(100)));
  show({900, 1200});
  tap(QStringLiteral("split-method-card"));
  ASSERT_TRUE(vtest::waitUntil([&] { return chips().size() == 1; }));
  tap(QStringLiteral("split-chip-remove-0"));
  ASSERT_TRUE(vtest::waitUntil([&] { return chips().isEmpty(); }));
  tap(QStringLiteral("split-banknote-50"));
  ASSERT_TRUE(vtest::waitUntil([&] { return chips() == QStringList{QStringLiteral("Cash: 50.00")}; }));
  tap(QStringLiteral("split-exact"));
  ASSERT_TRUE(vtest::waitUntil([&] { return chips() == QStringList{QStringLiteral("Cash: 100.00")}; }));
  ASSERT_TRUE(sheet().canConfirm());
  tap(QStringLiteral("split-confirm"));
  ASSERT_TRUE(backend.waitForRequestsTo(orderPath() + "/settle", 1, 20000));
  ASSERT_TRUE(vtest::waitUntil([this] { return http.client().inFlight() > 0; }));
  clock.advance(61'000);
  ASSERT_TRUE(vtest::waitUntil([&] { return sheet().checkout()->settleUnknown() && !sheet().submitting(); }));

  QTest::keyClick(view.get(), Qt::Key_Escape);
  ASSERT_TRUE(vtest::finish(shown, std::chrono::seconds(20)));
  EXPECT_TRUE(shown->value->settled) << "the order read back shows it paid";
  EXPECT_EQ(completionPorts->shown.size(), 1u);
}

// The sheet as the cashier sees it, in English and in Arabic: a cash tender
// and the quick cash block, at a width that stands three banknotes a row.
TEST_F(SplitTenderSheetViewTest, Screenshots)
{
  for (const char* language : {"en", "ar"}) {
    I18n::instance().setCurrentLanguage(QString::fromLatin1(language));
    sheetPorts->arabic = QString::fromLatin1(language) == u"ar";
    auto shown = open(request(Decimal(120)));
    sheet().addBanknote(QStringLiteral("50"));
    show({720, 1000});
    ASSERT_TRUE(find(QStringLiteral("split-banknote-500")));
    ASSERT_TRUE(vtest::waitForAnimations(view.get()));
    EXPECT_TRUE(vtest::compareShot(vtest::settledGrab(view.get()), QStringLiteral("split_sheet_720_%1.png").arg(language)));
    view.reset();
    sheet().dismiss();
    ASSERT_TRUE(vtest::finish(shown));
  }
}

}  // namespace
}  // namespace vel
