// The split payment's tenders and settle against the fake back end: one
// settle for one payment through lost answers, time-outs and retries; what
// each settle reply means; when closing removes posted tenders; what a
// removal gives.
#include <gtest/gtest.h>

#include <QCoroTask>

#include "auth_routes.h"
#include "memory_prefs.h"
#include "checkout_routes.h"
#include "core/helpers/cache_helper.h"
#include "core/i18n/app_i18n.h"
#include "core/network/http_helper.h"
#include "core/time/clock.h"
#include "fake_backend.h"
#include "order_routes.h"
#include "features/checkout/data/checkout_remote_ds.h"
#include "features/checkout/presentation/checkout_cubit.h"
#include "test_support.h"

namespace vel {
namespace {

using Json = nlohmann::ordered_json;
using Kind = CheckoutCubitState::Kind;

const QString kCheckoutOrderPath = QStringLiteral("/api/store/order/ord-7");
const QString kCheckoutSettlePath = QStringLiteral("/api/store/order/ord-7/settle");
const QString kCheckoutTendersPath = QStringLiteral("/api/store/order/ord-7/tenders");

Decimal checkoutDec(const char* text) { return *Decimal::parse(text); }

class CountingCheckoutPorts final : public CheckoutPorts {
 public:
  Decimal cartTotal() override { return cart; }
  void playPaymentSuccess() override { ++successes; }
  void playPaymentFailed() override { ++failures; }
  bool isArabic() override { return false; }
  Decimal cart;
  int successes = 0;
  int failures = 0;
};

class CheckoutCubitTest : public ::testing::Test {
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
    vtest::drainEvents();
  }
  void seedOrder(int total)
  {
    backend.seed()["orders"] = Json::array(
        {{{"id", "ord-7"}, {"order_number", 7}, {"total_price", total}, {"status", "pending"}, {"payment_status", "pending"}}});
    backend.seed()["next_tender_number"] = 1;
    backend.seed()["settles_taken"] = 0;
  }
  std::unique_ptr<CheckoutCubit> makeCubit(std::optional<Decimal> total = Decimal(100))
  {
    auto cubit = std::make_unique<CheckoutCubit>(remote, ports);
    cubit->bindOrder(QStringLiteral("ord-7"), total);
    QObject::connect(cubit.get(), &CubitBase::stateChanged, cubit.get(),
                     [c = cubit.get(), this] { kinds.push_back(c->state().kind); });
    return cubit;
  }
  static void cashFortyCardSixty(CheckoutCubit& c)
  {
    c.addTender(TenderMethod::cash, Decimal(40));
    c.addTender(TenderMethod::card, Decimal(60));
  }
  SubmitResult submit(CheckoutCubit& c) { return vtest::resultOf([&] { return c.submitAndSettle(QStringLiteral("ord-7")); }); }
  Json& order() { return backend.seed()["orders"][0]; }
  int liveTendersOnOrder()
  {
    int n = 0;
    for (const auto& t : order().value("tenders", Json::array()))
      if (t["status"] != "voided") ++n;
    return n;
  }
  int settlesTaken() { return backend.seed().value("settles_taken", 0); }
  QList<vtest::FakeRequest> deletes() const
  {
    QList<vtest::FakeRequest> out;
    for (const auto& r : backend.requests())
      if (r.method == "DELETE") out << r;
    return out;
  }

  vtest::FakeBackend backend;
  // Declared before what it is given, so it outlives them.
  vtest::MemoryPrefs prefs;
  HttpHelper http{prefs};
  std::shared_ptr<CheckoutRemoteDs> remote = std::make_shared<CheckoutRemoteDs>(http);
  std::shared_ptr<CountingCheckoutPorts> ports = std::make_shared<CountingCheckoutPorts>();
  std::vector<Kind> kinds;
};

// Cash 40 and card 60: the cash post's answer is lost, the settle times out,
// and the cashier confirms three times. The back end takes two tenders and
// one settle, every post of a tender and every settle under one key, and
// the settle body always names the ids in the same (sorted) order.
TEST_F(CheckoutCubitTest, OnePaymentSettlesOnceThroughALostAnswerAndATimeOut)
{
  FakeClock clock;
  backend.seed()["tender_faults"] = Json::array({"lose"});
  backend.seed()["settle_faults"] = Json::array({"slow"});
  auto c = makeCubit();
  cashFortyCardSixty(*c);
  ASSERT_TRUE(c->canConfirm());

  EXPECT_EQ(submit(*c), SubmitResult::failed);
  EXPECT_EQ(c->state().message, translate(QStringLiteral("splitPay.offlineKept")));
  EXPECT_EQ(c->fsmState(), CheckoutFsmState::tenderBuilding);

  auto second = vtest::start([&] { return c->submitAndSettle(QStringLiteral("ord-7")); });
  ASSERT_TRUE(backend.waitForRequestsTo(kCheckoutSettlePath, 1));
  ASSERT_TRUE(vtest::waitUntil([this] { return http.client().inFlight() > 0; }));
  clock.advance(61'000);
  ASSERT_TRUE(vtest::finish(second, std::chrono::seconds(20)));
  EXPECT_EQ(*second->value, SubmitResult::unknown);
  EXPECT_TRUE(c->settleUnknown());
  EXPECT_EQ(c->state().kind, Kind::settleUnknown);
  EXPECT_EQ(settlesTaken(), 1) << "taken, only its answer was late";

  // The order cannot be read back either: the same settle goes again and
  // is answered as the first time.
  backend.enqueue("GET", kCheckoutOrderPath, vtest::FakeResponse::json(503, {{"message", "busy"}}));
  EXPECT_EQ(submit(*c), SubmitResult::settled);
  EXPECT_EQ(c->fsmState(), CheckoutFsmState::tenderSettled);
  EXPECT_FALSE(c->settleUnknown());
  EXPECT_EQ(c->state().kind, Kind::submitSuccess);
  for (const auto& t : c->tenders()) EXPECT_EQ(t.status, TenderStatus::settled);

  EXPECT_EQ(settlesTaken(), 1);
  EXPECT_EQ(liveTendersOnOrder(), 2);
  EXPECT_EQ(order()["payment_status"], "paid");
  const auto posts = backend.requestsTo(kCheckoutTendersPath, "POST");
  ASSERT_EQ(posts.size(), 3);  // cash (lost), cash again, card
  EXPECT_EQ(posts[0].header("Idempotency-Key"), posts[1].header("Idempotency-Key"));
  EXPECT_NE(posts[1].header("Idempotency-Key"), posts[2].header("Idempotency-Key"));
  const auto settles = backend.requestsTo(kCheckoutSettlePath, "POST");
  ASSERT_EQ(settles.size(), 2);
  EXPECT_EQ(settles[0].header("Idempotency-Key"), settles[1].header("Idempotency-Key"));
  EXPECT_EQ(settles[0].body, settles[1].body);
  EXPECT_EQ(settles[0].json()["tender_ids"], Json::array({"tnd-1", "tnd-2"}));
  EXPECT_EQ(ports->successes, 1);
}

// What each settle reply makes of the payment, and whether the next confirm
// goes out under the same key.
TEST_F(CheckoutCubitTest, TheSettleReplyDecidesTheOutcome)
{
  struct Case {
    const char* fault;
    SubmitResult result;
    CheckoutFsmState fsm;
    bool unknown;
  };
  const Case cases[] = {
      {"", SubmitResult::settled, CheckoutFsmState::tenderSettled, false},
      {"partial", SubmitResult::unknown, CheckoutFsmState::tenderBuilding, true},
      {"5xx", SubmitResult::unknown, CheckoutFsmState::tenderBuilding, true},
      {"5xx_after", SubmitResult::unknown, CheckoutFsmState::tenderBuilding, true},
      {"lose", SubmitResult::unknown, CheckoutFsmState::tenderBuilding, true},
      {"already_paid", SubmitResult::settled, CheckoutFsmState::tenderSettled, false},
      {"card_tender_captured", SubmitResult::failed, CheckoutFsmState::tenderBuilding, false},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.fault);
    seedOrder(100);
    backend.clearRequests();
    backend.clearIdempotency();
    backend.seed()["settle_faults"] = Json::array({k.fault});
    auto c = makeCubit();
    cashFortyCardSixty(*c);
    EXPECT_EQ(submit(*c), k.result);
    EXPECT_EQ(c->fsmState(), k.fsm);
    EXPECT_EQ(c->settleUnknown(), k.unknown);
    if (k.unknown) {
      // Frozen while unknown; the retry is the same settle and settles it.
      c->addTender(TenderMethod::cash, Decimal(5));
      EXPECT_EQ(c->tenders().size(), 2u);
      EXPECT_EQ(submit(*c), SubmitResult::settled);
      const auto settles = backend.requestsTo(kCheckoutSettlePath, "POST");
      ASSERT_GE(settles.size(), 1);
      for (const auto& r : settles) EXPECT_EQ(r.header("Idempotency-Key"), settles[0].header("Idempotency-Key"));
      EXPECT_EQ(settlesTaken(), 1);
      EXPECT_EQ(order()["payment_status"], "paid");
    }
    if (std::string(k.fault) == "card_tender_captured") {
      // The charged card is shown as a tender of its own, on the order already.
      ASSERT_EQ(c->tenders().size(), 3u);
      EXPECT_EQ(c->tenders().back().method, TenderMethod::card);
      EXPECT_EQ(c->tenders().back().amount, Decimal(10));
      EXPECT_EQ(c->serverTenderId(c->tenders().back().id), QStringLiteral("tnd-3"));
    }
  }
}

// A settle refused (the order's total is more than the tenders) is an
// answer: once the order is put right, the same tenders settle under a new
// key, where the first key would only get its refusal again.
TEST_F(CheckoutCubitTest, ASettleRefusedOnceSettlesAfterTheCauseIsMended)
{
  seedOrder(120);
  auto c = makeCubit();
  cashFortyCardSixty(*c);
  EXPECT_EQ(submit(*c), SubmitResult::failed);
  EXPECT_FALSE(c->settleUnknown());
  order()["total_price"] = 100;
  EXPECT_EQ(submit(*c), SubmitResult::settled);
  const auto settles = backend.requestsTo(kCheckoutSettlePath, "POST");
  ASSERT_EQ(settles.size(), 2);
  EXPECT_NE(settles[0].header("Idempotency-Key"), settles[1].header("Idempotency-Key"));
  EXPECT_EQ(order()["payment_status"], "paid");
}

// "Already paid": the order is read back; the tenders it counts stay, a
// tender it does not count comes off it, and one whose removal is refused
// (a card charged on the terminal, or any tender whose removal failed)
// stays for the cashier to remove, outside what was paid.
TEST_F(CheckoutCubitTest, AlreadyPaidReconcilesWithTheOrder)
{
  enum class Refusal { none, cardCaptured, cashFails };
  for (const Refusal refusal : {Refusal::none, Refusal::cardCaptured, Refusal::cashFails}) {
    SCOPED_TRACE(int(refusal));
    seedOrder(100);
    backend.clearRequests();
    backend.clearIdempotency();
    backend.seed()["settle_faults"] = Json::array({"already_paid"});
    // The order as another till paid it: only one of the two tenders counts.
    const char* counted = refusal == Refusal::cardCaptured ? "tnd-1" : "tnd-2";
    backend.enqueue("GET", kCheckoutOrderPath, vtest::FakeResponse::json(200, {{"order",
        {{"id", "ord-7"}, {"payment_status", "paid"}, {"tenders", Json::array({{{"id", counted}, {"status", "settled"}}})}}}}));
    auto c = makeCubit();
    cashFortyCardSixty(*c);
    if (refusal == Refusal::cardCaptured) {
      // The card's removal is refused: it was charged on the terminal.
      backend.enqueue("DELETE", QStringLiteral("/api/store/order/ord-7/tenders/tnd-2"),
                      vtest::FakeResponse::json(422, {{"code", "card_tender_captured"}, {"message", "Reverse it first"}}));
    }
    if (refusal == Refusal::cashFails)
      backend.enqueue("DELETE", QStringLiteral("/api/store/order/ord-7/tenders/tnd-1"),
                      vtest::FakeResponse::json(500, {{"message", "Try later"}}));
    EXPECT_EQ(submit(*c), SubmitResult::settled);
    EXPECT_EQ(c->fsmState(), CheckoutFsmState::tenderSettled);
    const auto removed = deletes();
    ASSERT_EQ(removed.size(), 1);
    if (refusal == Refusal::cardCaptured) {
      EXPECT_EQ(removed[0].path, QStringLiteral("/api/store/order/ord-7/tenders/tnd-2"));
      ASSERT_EQ(c->tenders().size(), 2u);
      ASSERT_EQ(c->reversalsNeeded().size(), 1u);
      EXPECT_EQ(c->serverTenderId(c->reversalsNeeded()[0]), QStringLiteral("tnd-2"));
      EXPECT_EQ(c->offOrder(), c->reversalsNeeded());
      EXPECT_EQ(c->totalPaid(), Decimal(40)) << "the charged card is not paid on this order";
      ASSERT_EQ(c->countedTenders().size(), 1u);
      EXPECT_EQ(c->countedTenders()[0].method, TenderMethod::cash);
    } else if (refusal == Refusal::cashFails) {
      EXPECT_EQ(removed[0].path, QStringLiteral("/api/store/order/ord-7/tenders/tnd-1"));
      ASSERT_EQ(c->tenders().size(), 2u) << "the cash whose removal failed is kept";
      EXPECT_TRUE(c->reversalsNeeded().empty());
      ASSERT_EQ(c->offOrder().size(), 1u);
      EXPECT_EQ(c->serverTenderId(c->offOrder()[0]), QStringLiteral("tnd-1"));
      EXPECT_EQ(c->totalPaid(), Decimal(60));
      ASSERT_EQ(c->countedTenders().size(), 1u);
      EXPECT_EQ(c->countedTenders()[0].method, TenderMethod::card);
    } else {
      EXPECT_EQ(removed[0].path, QStringLiteral("/api/store/order/ord-7/tenders/tnd-1"));
      ASSERT_EQ(c->tenders().size(), 1u);
      EXPECT_EQ(c->tenders()[0].method, TenderMethod::card);
      EXPECT_EQ(c->tenders()[0].status, TenderStatus::settled);
      EXPECT_TRUE(c->offOrder().empty());
    }
  }
}

// Closing removes the posted tenders of a payment that did not finish, and
// never while the outcome may be a paid order.
TEST_F(CheckoutCubitTest, ClosingRemovesPostedTendersOnlyOfAnUnpaidOrder)
{
  struct Case {
    const char* name;
    const char* settleFault;
    int orderTotal;  // above 100: the settle is refused outright
    bool readFails;
    int removals;
  };
  const Case cases[] = {
      {"after a refused confirm", "", 120, false, 2},
      {"after a settled one", "", 100, false, 0},
      {"unknown, the order reads paid", "lose", 100, false, 0},
      {"unknown, the order reads unpaid", "5xx", 100, false, 2},
      {"unknown, the order cannot be read", "5xx", 100, true, 0},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    seedOrder(k.orderTotal);
    backend.clearRequests();
    backend.clearIdempotency();
    backend.seed()["settle_faults"] = Json::array({k.settleFault});
    auto c = makeCubit();
    cashFortyCardSixty(*c);
    submit(*c);
    if (k.readFails) backend.enqueue("GET", kCheckoutOrderPath, vtest::FakeResponse::json(503, {{"message", "busy"}}));
    const bool unknown = c->settleUnknown();
    ASSERT_TRUE(c->closeCheckout());
    EXPECT_TRUE(c->isClosed());
    if (unknown) { ASSERT_TRUE(backend.waitForRequestsTo(kCheckoutOrderPath, 1)) << "read back first"; }
    if (k.removals > 0) { ASSERT_TRUE(vtest::waitUntil([&] { return deletes().size() == k.removals; })); }
    ASSERT_TRUE(vtest::waitUntil([this] { return http.client().inFlight() == 0; }));
    vtest::drainEvents();
    EXPECT_EQ(deletes().size(), k.removals);
  }
}

// The sheet cannot go while a confirm runs, and a second confirm is busy,
// never a failure.
TEST_F(CheckoutCubitTest, OnePaymentAtATime)
{
  FakeClock clock;
  backend.seed()["tender_faults"] = Json::array({"slow"});
  auto c = makeCubit();
  cashFortyCardSixty(*c);
  const QString cash = c->tenders()[0].id;
  auto first = vtest::start([&] { return c->submitAndSettle(QStringLiteral("ord-7")); });
  ASSERT_TRUE(backend.waitForRequestsTo(kCheckoutTendersPath, 1));
  EXPECT_TRUE(c->isSubmitting());
  EXPECT_FALSE(c->closeCheckout());
  EXPECT_FALSE(c->isClosed());
  EXPECT_EQ(vtest::resultOf([&] { return c->submitAndSettle(QStringLiteral("ord-7")); }), SubmitResult::busy);
  EXPECT_EQ(vtest::resultOf([&] { return c->removeTender(cash); }), TenderRemoval::busy);
  EXPECT_EQ(c->tenders().size(), 2u);
  EXPECT_NE(c->state().kind, Kind::submitError);
  ASSERT_TRUE(vtest::waitUntil([this] { return http.client().inFlight() > 0; }));
  clock.advance(61'000);
  ASSERT_TRUE(vtest::finish(first, std::chrono::seconds(20)));
  EXPECT_EQ(*first->value, SubmitResult::failed);
  EXPECT_TRUE(c->closeCheckout());
}

// What removing a tender gives, by where the tender is.
TEST_F(CheckoutCubitTest, RemovingATender)
{
  const auto remove = [this](CheckoutCubit& c, const QString& id, bool reversed = false,
                             std::optional<QString> pin = std::nullopt, std::optional<QString> approver = std::nullopt) {
    return vtest::resultOf([&] { return c.removeTender(id, reversed, pin, approver); });
  };
  // Not posted: only the list changes; the last one leaves nothing to confirm.
  {
    auto c = makeCubit();
    c->addTender(TenderMethod::cash, Decimal(100));
    EXPECT_EQ(remove(*c, c->tenders()[0].id), TenderRemoval::removed);
    EXPECT_TRUE(c->tenders().empty());
    EXPECT_EQ(c->fsmState(), CheckoutFsmState::pricingConfirmed);
    EXPECT_FALSE(c->canConfirm());
    EXPECT_TRUE(deletes().isEmpty());
  }
  // Posted (a confirm refused by the back end): removed on the order first.
  seedOrder(120);
  auto c = makeCubit();
  cashFortyCardSixty(*c);
  ASSERT_EQ(submit(*c), SubmitResult::failed);
  const QString cash = c->tenders()[0].id;
  EXPECT_EQ(remove(*c, cash), TenderRemoval::removed);
  ASSERT_EQ(deletes().size(), 1);
  EXPECT_EQ(deletes()[0].path, QStringLiteral("/api/store/order/ord-7/tenders/tnd-1"));
  EXPECT_EQ(c->fsmState(), CheckoutFsmState::tenderBuilding) << "a tender is left";

  // A refusal: the tender stays; the error shows unless the terminal was
  // already reversed (the approval dialog shows it then).
  const QString card = c->tenders()[0].id;
  for (const bool reversed : {false, true}) {
    kinds.clear();
    backend.seed()["tender_delete_faults"] = Json::array({"5xx"});
    EXPECT_EQ(remove(*c, card, reversed), TenderRemoval::failed);
    EXPECT_EQ(c->tenders().size(), 1u);
    EXPECT_TRUE(c->lastRemovalError().has_value());
    EXPECT_EQ(std::count(kinds.begin(), kinds.end(), Kind::submitError), reversed ? 0 : 1);
  }
  // A card charged on the terminal: removed only reversed, with a PIN.
  backend.seed()["orders"][0]["tenders"][1]["captured"] = true;
  kinds.clear();
  EXPECT_EQ(remove(*c, card), TenderRemoval::cardCaptured);
  EXPECT_TRUE(kinds.empty()) << "the caller asks for the reversal";
  EXPECT_EQ(remove(*c, card, true, QStringLiteral("1234"), QStringLiteral("101")), TenderRemoval::removed);
  EXPECT_TRUE(c->tenders().empty());
  const QByteArray last = deletes().last().body;
  EXPECT_EQ(Json::parse(last.toStdString()),
            Json({{"terminal_reversed", true}, {"supervisor_pin", "1234"}, {"approver_id", "101"}}));
}

// While a settle's outcome is unknown nothing leaves the order.
TEST_F(CheckoutCubitTest, NoTenderIsRemovedWhileTheOutcomeIsUnknown)
{
  backend.seed()["settle_faults"] = Json::array({"5xx"});
  auto c = makeCubit();
  cashFortyCardSixty(*c);
  ASSERT_EQ(submit(*c), SubmitResult::unknown);
  EXPECT_EQ(vtest::resultOf([&] { return c->removeTender(c->tenders()[0].id); }), TenderRemoval::failed);
  EXPECT_EQ(c->tenders().size(), 2u);
  EXPECT_TRUE(deletes().isEmpty());
}

// A tender changed after it was posted is removed first and posted again
// under a new key; an unchanged one is not posted again.
TEST_F(CheckoutCubitTest, OnlyMissingOrChangedTendersArePosted)
{
  seedOrder(120);
  auto c = makeCubit();
  c->addTender(TenderMethod::card, Decimal(60));
  c->addTender(TenderMethod::cash, Decimal(40));
  ASSERT_EQ(submit(*c), SubmitResult::failed);  // 100 does not cover 120
  const QByteArray firstCashKey = backend.requestsTo(kCheckoutTendersPath, "POST")[1].header("Idempotency-Key");
  backend.clearRequests();
  // The cash grows by 20: taken off, posted anew; the card stays as it is.
  c->bindOrder(QStringLiteral("ord-7"), Decimal(120));
  c->addQuickCashAmount(Decimal(20));
  EXPECT_EQ(submit(*c), SubmitResult::settled);
  const auto posts = backend.requestsTo(kCheckoutTendersPath, "POST");
  ASSERT_EQ(posts.size(), 1);
  EXPECT_EQ(posts[0].json()["amount"], 60);
  EXPECT_NE(posts[0].header("Idempotency-Key"), firstCashKey);
  ASSERT_EQ(deletes().size(), 1);
  EXPECT_EQ(deletes()[0].path, QStringLiteral("/api/store/order/ord-7/tenders/tnd-2"));
}

// The arithmetic of paid, remaining and change, and the seeding.
TEST(CheckoutArithmetic, TotalsAndSeeding)
{
  vtest::MemoryPrefs prefs;
  HttpHelper http{prefs};  // never started: nothing here is sent
  auto ports = std::make_shared<CountingCheckoutPorts>();
  const auto make = [&](std::optional<Decimal> total) {
    auto c = std::make_unique<CheckoutCubit>(std::make_shared<CheckoutRemoteDs>(http), ports);
    c->bindOrder(QStringLiteral("ord-1"), total);
    return c;
  };
  {
    auto c = make(checkoutDec("120.5"));
    c->seedPrimaryTender(QStringLiteral("credit"));
    ASSERT_EQ(c->tenders().size(), 1u);
    EXPECT_EQ(c->tenders()[0].method, TenderMethod::card);
    EXPECT_EQ(c->tenders()[0].amount, checkoutDec("120.5"));
    EXPECT_EQ(c->remaining(), Decimal(0));
    EXPECT_EQ(c->change(), Decimal(0));
    EXPECT_TRUE(c->canConfirm());
    c->seedPrimaryTender(QStringLiteral("cash"));
    EXPECT_EQ(c->tenders().size(), 1u) << "seeding once";
  }
  for (const char* method : {"qr", "wallet", ""}) {
    auto c = make(Decimal(50));
    c->seedPrimaryTender(QString::fromLatin1(method));
    EXPECT_TRUE(c->tenders().empty()) << method;
  }
  {
    auto c = make(checkoutDec("87.35"));
    c->addTender(TenderMethod::cash, Decimal(100));
    EXPECT_EQ(c->change(), checkoutDec("12.65"));
    EXPECT_EQ(c->remaining(), Decimal(0));
  }
  {
    auto c = make(checkoutDec("10.0004"));
    c->addTender(TenderMethod::card, Decimal(10));
    EXPECT_EQ(c->remaining(), Decimal(0)) << "compared at three places";
    EXPECT_TRUE(c->canConfirm());
  }
  {
    // The live cart's total when none is given; nothing for no amount.
    ports->cart = Decimal(70);
    auto c = make(std::nullopt);
    c->addTender(TenderMethod::cash, Decimal(0));
    EXPECT_TRUE(c->tenders().empty());
    EXPECT_TRUE(c->showCashShortcuts());
    c->addQuickCashAmount(Decimal(50));
    c->addQuickCashAmount(Decimal(20));
    ASSERT_EQ(c->tenders().size(), 1u);
    EXPECT_EQ(c->tenders()[0].amount, Decimal(70));
    EXPECT_FALSE(c->showCashShortcuts()) << "nothing remains";
  }
  {
    auto c = make(checkoutDec("52.40"));
    c->addTender(TenderMethod::cash, Decimal(40));
    c->setExactCash();
    ASSERT_EQ(c->tenders().size(), 1u);
    EXPECT_EQ(c->tenders()[0].amount, checkoutDec("52.40"));
    c->addTender(TenderMethod::wallet, Decimal(5));
    EXPECT_FALSE(c->showCashShortcuts());
  }
  {
    auto c = make(Decimal(30));
    c->submitAndSettle(QStringLiteral("ord-1"));
    EXPECT_EQ(c->state().kind, Kind::submitError);
    EXPECT_EQ(c->state().message, QStringLiteral("Tenders do not cover the order total."));
  }
  {
    TenderModel t;
    t.method = TenderMethod::cash;
    t.amount = Decimal(30);
    EXPECT_EQ(t.signature(), QStringLiteral("cash|30|"));
    EXPECT_NE(t.signature(), t.copyWith(checkoutDec("30.5"), std::nullopt).signature());
    for (TenderStatus s : {TenderStatus::declined, TenderStatus::voided}) EXPECT_FALSE(tenderCounts(s));
    EXPECT_EQ(t.toJson(), Json({{"id", ""}, {"method", "cash"}, {"amount", 30}, {"status", "pending"}}));
  }
}

}  // namespace
}  // namespace vel
