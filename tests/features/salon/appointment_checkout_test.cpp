// Paying for an appointment: the rows and the total the sheet shows, how
// the back end's answer names the order and the amount to charge (and the
// answers that name none), the order the fake back end makes, a confirm
// retried after its lost answer, and the shift's gate before each confirm.
#include <gtest/gtest.h>

#include <QCoroTask>

#include "auth_routes.h"
#include "core/currency/app_currency.h"
#include "core/i18n/app_i18n.h"
#include "core/network/http_helper.h"
#include "fake_backend.h"
#include "features/salon/presentation/appointment_checkout.h"
#include "memory_prefs.h"
#include "salon_routes.h"
#include "store_kinds.h"
#include "salon_backend_test.h"
#include "test_support.h"

namespace vel {
namespace {

using CheckoutTestJson = nlohmann::ordered_json;

// An amount as the till writes it in the store's currency.
QString checkoutSar(const char* figure) { return QString::fromLatin1(figure) + u' ' + currencyLabel(QStringLiteral("SAR")); }

TEST(SalonCheckoutOrder, TheAnswerNamesTheOrderAndWhatToCharge)
{
  // The cart's 130 differs from every figure in the answers, so each row shows which source won:
  // total_price gives 95 even beside a total of 100, total gives 100 when alone, and 130 is used
  // only when neither names an amount. A null total_price counts as absent.
  const Decimal grand(130);
  const struct {
    const char* what;
    CheckoutTestJson data;
    const char* id;
    int total;
  } good[] = {
      {"total_price first", {{"order", {{"id", "o-1"}, {"total_price", 95}, {"total", 100}}}}, "o-1", 95},
      {"total alone", {{"order", {{"id", "o-1"}, {"total", 100}}}}, "o-1", 100},
      {"neither: the cart's", {{"order", {{"id", "o-1"}, {"total_price", nullptr}}}}, "o-1", 130},
      {"a number id", {{"order", {{"id", 42}}}}, "42", 130},
  };
  for (const auto& c : good) {
    const SalonCheckoutOrder o = salonCheckoutOrderOf(c.data, grand);
    EXPECT_EQ(o.id, QString::fromLatin1(c.id)) << c.what;
    EXPECT_EQ(o.total, Decimal(c.total)) << c.what;
  }
  // None of these may fall back to the cart's 130. An absent or null amount is filled in from the
  // cart, but one that is present and unreadable throws, as "95" in quotes does even though the id
  // beside it is good.
  const struct {
    const char* what;
    CheckoutTestJson data;
  } bad[] = {
      {"no order", CheckoutTestJson::object()},
      {"an order without an id", {{"order", {{"total", 100}}}}},
      {"an empty id", {{"order", {{"id", ""}}}}},
      {"id 0", {{"order", {{"id", 0}}}}},
      {"id 0 as the wire reads it", CheckoutTestJson::parse(R"({"order": {"id": 0}})")},
      {"order a list", {{"order", CheckoutTestJson::array({1})}}},
      {"total_price as text", {{"order", {{"id", "o-1"}, {"total_price", "95"}}}}},
      {"a total no amount can hold", {{"order", {{"id", "o-1"}, {"total", 1e308}}}}},
  };
  for (const auto& c : bad) EXPECT_THROW(salonCheckoutOrderOf(c.data, grand), SalonShapeError) << c.what;
}

// Sheets opened in one test share the client and the key store, so a key kept by a closed sheet is
// still there for the next one. The gate's counter and flag belong to the fixture and are read
// through it.
class AppointmentCheckoutTest : public vtest::SalonBackendTest {
 protected:
  // The appointment is taken by value, so a test can change its copy and open again. The gate
  // reads shiftOpen at each call rather than when the sheet is built, which lets a test flip it
  // between two confirms. It captures the fixture, so a sheet has to go before the fixture does; a
  // local in the test body does.
  std::unique_ptr<AppointmentCheckout> open(AppointmentModel a, QString code = QStringLiteral("SAR"))
  {
    return std::make_unique<AppointmentCheckout>(repo, keys, std::move(a), std::move(code),
                                                 [this]() -> QCoro::Task<bool> {
                                                   ++gateAsked;
                                                   co_return shiftOpen;
                                                 });
  }
  // Both halves are needed: a refused gate sends no request, so only busy() tells that the confirm
  // is over, while the in-flight count covers the wire. Callers assert the result, so no test goes
  // on to read a state still in the making.
  bool answered(const AppointmentCheckout& c)
  {
    return vtest::waitUntil([&] { return !c.busy() && http.client().inFlight() == 0; });
  }
  // A seed without an "orders" entry counts as 0.
  qsizetype ordersMade() const
  {
    const auto it = backend.seed().find("orders");
    return it == backend.seed().end() ? 0 : it->size();
  }
  // Counts what was sent, not what was answered: a checkout whose answer was lost is in this list
  // too.
  QList<vtest::FakeRequest> checkouts(const char* id)
  {
    return backend.requestsTo(QStringLiteral("/api/store/pos/appointments/%1/checkout").arg(QLatin1String(id)), "POST");
  }

  std::shared_ptr<SalonRepo> repo = std::make_shared<SalonRepoImpl>(http);
  std::shared_ptr<SalonWriteKeys> keys = std::make_shared<SalonWriteKeys>();
  int gateAsked = 0;
  bool shiftOpen = true;
};

TEST_F(AppointmentCheckoutTest, ShowsEachServiceTheFeeAndTheTotalInTheStoreCurrency)
{
  // The prices and the fee are set here so that the sum doesn't depend on the seed: 50 + 30 + 20 =
  // 100. Two services, the fee and the total make the four rows.
  AppointmentModel a = stored("ap-2");
  a.services[0].price = Decimal(50);
  a.services[1].price = Decimal(30);
  a.homeServiceFee = Decimal(20);
  auto c = open(a);
  const auto& rows = c->rowList().rows();
  ASSERT_EQ(rows.size(), 4u);
  EXPECT_EQ(rows[0].elementKey, QStringLiteral("checkout.service.svc-cut"));
  EXPECT_EQ(rows[0].amount, checkoutSar("50.00"));
  EXPECT_EQ(rows[2].label, translate(QStringLiteral("salon.home_visit")));
  EXPECT_EQ(rows[3].amount, checkoutSar("100.00"));
  EXPECT_TRUE(rows[3].bold);
  EXPECT_EQ(c->confirmLabel(), checkoutSar("100.00"));
  EXPECT_EQ(open(a, QStringLiteral("XQZ"))->confirmLabel(), QStringLiteral("100.00 XQZ")) << "an unknown currency";
  // A negative fee is neither dropped nor raised to zero: 50 + 30 - 20 = 60.
  a.homeServiceFee = Decimal(-20);
  EXPECT_EQ(open(a)->confirmLabel(), checkoutSar("60.00")) << "the fee is read as it came";
  // The cart exists only up to the order; a caller that needs the amount later has to take it from
  // the state's total.
  auto ready = open(stored("ap-3"));
  ready->confirm();
  ASSERT_TRUE(answered(*ready));
  ASSERT_EQ(ready->phase(), QStringLiteral("ready"));
  EXPECT_THROW(ready->cubit().currentCart(), std::logic_error) << "no cart once the order is made";
}

TEST_F(AppointmentCheckoutTest, ConfirmMakesOneOrderOfTheServicesForTheTenderSheet)
{
  auto c = open(stored("ap-3"));
  int ready = 0;
  QObject::connect(c.get(), &AppointmentCheckout::orderReady, [&] { ++ready; });
  c->confirm();
  ASSERT_TRUE(answered(*c));
  ASSERT_EQ(c->phase(), QStringLiteral("ready"));
  EXPECT_EQ(ready, 1);
  const AppointmentCheckoutState& s = c->cubit().state();
  EXPECT_FALSE(s.orderId.isEmpty());
  EXPECT_EQ(s.total, Decimal(80));
  ASSERT_EQ(checkouts("ap-3").size(), 1);
  // The request carries no prices. The amount charged is the one the back end's order names, not
  // one the till sends.
  EXPECT_EQ(checkouts("ap-3")[0].json(), CheckoutTestJson::object());
  EXPECT_FALSE(checkouts("ap-3")[0].header("Idempotency-Key").isEmpty());
  const CheckoutTestJson& order = backend.seed()["orders"].back();
  EXPECT_EQ(order["id"], s.orderId.toStdString());
  EXPECT_EQ(order["payment_status"], "pending");
  EXPECT_EQ(order["total_price"], "80.00");
  EXPECT_EQ(stored("ap-3").status, AppointmentStatus::completed);
  EXPECT_EQ(stored("ap-3").orderId, s.orderId);
  c->confirm();
  // A confirm that does nothing leaves nothing to wait for, so the event loop is run to give a
  // wrongly sent second request time to show up in the log.
  vtest::drainEvents();
  EXPECT_EQ(checkouts("ap-3").size(), 1) << "once the order is made, confirm does nothing";
  // A key is held only while its request has no usable answer; this one named the order, so the
  // key is gone.
  EXPECT_EQ(keys->size(), 0);
}

TEST_F(AppointmentCheckoutTest, AConfirmAfterALostAnswerOrFromASheetOpenedAgainMakesOneOrder)
{
  // The back end acts on the next write but its answer never arrives, so the order exists while
  // the sheet reports a failure.
  backend.seed()["salon_lose_answers"] = 1;
  // The seed may already hold orders, so the test compares with this count and not with 1.
  const qsizetype before = ordersMade();
  {
    // The inner scope destroys the first sheet before the second is opened. Only the shared key
    // store links the two.
    auto first = open(stored("ap-3"));
    first->confirm();
    ASSERT_TRUE(answered(*first));
    EXPECT_EQ(first->phase(), QStringLiteral("failed"));
    first->dismiss();
  }
  EXPECT_EQ(keys->size(), 1) << "the key waits for the order's answer";
  // The same appointment as the board last showed it.
  auto again = open([&] {
    // The lost checkout has already completed the appointment in the seed, so a plain stored copy
    // would no longer look like the one the cashier sees. The status is put back to the one before
    // the checkout.
    AppointmentModel a = stored("ap-3");
    a.status = AppointmentStatus::checkedIn;
    return a;
  }());
  again->confirm();
  ASSERT_TRUE(answered(*again));
  ASSERT_EQ(again->phase(), QStringLiteral("ready"));
  EXPECT_EQ(ordersMade(), before + 1);
  EXPECT_EQ(backend.idempotentReplays(), 1);
  const auto sent = checkouts("ap-3");
  ASSERT_EQ(sent.size(), 2);
  // The equal key is what lets the back end replay its first answer instead of making a second
  // order.
  EXPECT_EQ(sent[0].header("Idempotency-Key"), sent[1].header("Idempotency-Key"));
}

TEST_F(AppointmentCheckoutTest, AnAnswerNamingNoOrderIsAFailureTheCashierCanRetry)
{
  // Each answer comes with status 200, so the failure has to come from reading the body: no order,
  // an id of 0, a list for an order, and an amount written as text.
  const CheckoutTestJson answers[] = {
      {{"data", {{"message", "ok"}}}},
      {{"data", {{"order", {{"id", 0}, {"total_price", 80}}}}}},
      {{"data", {{"order", CheckoutTestJson::array()}}}},
      {{"data", {{"order", {{"id", "o-9"}, {"total_price", "95"}}}}}},
  };
  for (const CheckoutTestJson& answer : answers) {
    backend.enqueue("POST", QStringLiteral("/api/store/pos/appointments/ap-3/checkout"),
                    vtest::FakeResponse::json(200, answer));
    auto c = open(stored("ap-3"));
    int ready = 0;
    QObject::connect(c.get(), &AppointmentCheckout::orderReady, [&] { ++ready; });
    c->confirm();
    ASSERT_TRUE(answered(*c));
    EXPECT_EQ(c->phase(), QStringLiteral("failed")) << answer.dump();
    EXPECT_FALSE(c->busy()) << "confirm is enabled again";
    EXPECT_EQ(ready, 0);
  }
  // No answer is queued for ap-1, so this refusal comes from the fake back end's own rule and not
  // from a canned body.
  auto refused = open(stored("ap-1"));  // booked: the back end refuses
  refused->confirm();
  ASSERT_TRUE(answered(*refused));
  EXPECT_EQ(refused->phase(), QStringLiteral("failed"));
}

TEST_F(AppointmentCheckoutTest, NoOrderIsAskedForWhileTheShiftGateRefuses)
{
  shiftOpen = false;
  auto c = open(stored("ap-3"));
  c->confirm();
  ASSERT_TRUE(answered(*c));
  EXPECT_EQ(gateAsked, 1);
  // A refused gate returns the sheet to idle, not to failed: nothing was tried, so there is no
  // failure to show.
  EXPECT_EQ(c->phase(), QStringLiteral("idle"));
  EXPECT_TRUE(checkouts("ap-3").isEmpty());
  shiftOpen = true;
  // The same sheet asks the gate again; an earlier refusal is not remembered.
  c->confirm();
  ASSERT_TRUE(answered(*c));
  EXPECT_EQ(c->phase(), QStringLiteral("ready"));
}

}  // namespace
}  // namespace vel
