// Starting the payment from the pay bar: nothing for an empty, free or
// not-yet-priced cart, one start at a time, the shift check and the
// cash-on-delivery hand-off.
#include <QCoroSignal>
#include <QtTest/QSignalSpy>

#include "core/async/async_notifier.h"
#include "memory_prefs.h"
#include "core/helpers/cache_helper.h"
#include "core/time/clock.h"
#include "features/cart/presentation/kitchen/cart_actions.h"
#include "features/shift/domain/shift_guard.h"
#include "features/shift/presentation/gate/shift_payment_gate.h"
#include "kitchen_send_fixture.h"

namespace {

// The pay action passes the shift's own gate; its prompt is this stub's,
// and opening a shift from it keeps one in the guard.
class StubGatePorts final : public vel::ShiftGatePorts {
 public:
  explicit StubGatePorts(vel::ShiftGuard& guard, vel::CacheHelper& prefs) : guard_(guard), prefs_(prefs) {}
  bool isOnline = true;
  int prompts = 0;
  std::optional<bool> promptAnswer;  // none: the prompt stays open
  // Wakes a prompt that is waiting for its answer; answer() fires it.
  vel::AsyncNotifier answered;

  vel::ShiftGuard& guard() override { return guard_; }
  QCoro::Task<bool> online() override { co_return isOnline; }
  QCoro::Task<void> pushConsole() override
  {
    // Only an accepted prompt stores an open shift. A declined or still unanswered one leaves the
    // prefs as they were.
    if (promptAnswer.value_or(false))
      prefs_.putString(vel::ShiftGuard::kShiftKey, QStringLiteral(R"({"id":"s1","status":"open"})"));
    co_return;
  }
  QCoro::Task<void> sendUnpaidToKitchen() override { co_return; }
  QCoro::Task<std::optional<QVariant>> showDialog(QByteArray, QVariantMap, QObject*) override
  {
    // Counted before the wait, so a test can see that the prompt is open while it has no answer
    // yet.
    ++prompts;
    while (!promptAnswer) co_await qCoro(&answered, &vel::AsyncNotifier::fired);
    // Declining comes back as no result at all, accepting as the text "open".
    if (!*promptAnswer) co_return std::nullopt;
    co_return QVariant(QStringLiteral("open"));
  }
  void notice(const QString&, vel::NoticeKind) override {}
  bool selectShiftPane() override { return false; }
  bool screenShown() override { return true; }
  void answer(bool v)
  {
    // The answer has to be set before the signal: the waiting loop looks at promptAnswer again
    // when it wakes, and would go back to waiting if it were still empty.
    promptAnswer = v;
    emit answered.fired();
  }

 private:
  vel::ShiftGuard& guard_;
  vel::CacheHelper& prefs_;
};

// Answers the pay action's questions: delivery mode from a flag the test sets, always online, and
// the shift check passed on to the real gate over StubGatePorts.
class StubPaymentPorts final : public vel::CartPaymentPorts {
 public:
  explicit StubPaymentPorts(std::shared_ptr<vel::ShiftPaymentGate> gate) : gate_(std::move(gate)) {}
  bool delivery = false;

  bool deliveryMode() override { return delivery; }
  QCoro::Task<bool> online() override { co_return true; }
  QCoro::Task<bool> ensureShiftForPayment() override
  {
    // The local copy keeps the gate alive for as long as this coroutine is suspended, even if the
    // ports object goes away meanwhile.
    const std::shared_ptr<vel::ShiftPaymentGate> gate = gate_;
    co_return co_await gate->ensureShiftForPayment();
  }

 private:
  std::shared_ptr<vel::ShiftPaymentGate> gate_;
};

class CartActionsTest : public kitchen_test::KitchenSendFixture {
 protected:
  void SetUp() override
  {
    KitchenSendFixture::SetUp();
    // The stub works on the fixture's own guard and prefs, so a shift stored by a test or by the
    // prompt is the one the gate reads.
    gatePorts = std::make_shared<StubGatePorts>(shift, prefs);
    pay = std::make_shared<StubPaymentPorts>(std::make_shared<vel::ShiftPaymentGate>(gatePorts));
    actions = std::make_unique<vel::CartActions>(*cart, *kitchen, pay);
  }
  void TearDown() override
  {
    // A test may end with the prompt still open. Declining it lets the waiting coroutine finish,
    // and draining the events runs it to its end before actions and then the fixture's objects are
    // taken down.
    if (!gatePorts->promptAnswer) gatePorts->answer(false);
    vtest::drainEvents();
    actions.reset();
    KitchenSendFixture::TearDown();
  }
  // Stores the same record that accepting the prompt would, so a test can start with the shift
  // already open.
  void openShift()
  {
    prefs.putString(vel::ShiftGuard::kShiftKey, QStringLiteral(R"({"id":"s1","status":"open"})"));
  }

  // A line the pricing has answered: the offers wait is over.
  void addPriced(const vel::SelectOrderProductModel& l)
  {
    cart->selectOrder(l);
    clock.advance(1000);
  }

  vel::FakeClock clock;
  std::shared_ptr<StubGatePorts> gatePorts;
  std::shared_ptr<StubPaymentPorts> pay;
  std::unique_ptr<vel::CartActions> actions;
};

TEST_F(CartActionsTest, NothingForAnEmptyFreeOrUnpricedCart)
{
  // The shift is open from the start, so the gate cannot be what holds the payment back in this
  // test.
  openShift();
  QSignalSpy requested(actions.get(), &vel::CartActions::paymentRequested);
  actions->startPayment();  // no lines
  // Priced but free: the line is in the cart, yet a total of 0 starts no payment.
  addPriced(line("p-1", "0"));
  ASSERT_EQ(cart->lineCount(), 1);
  actions->startPayment();  // total 0
  vtest::drainEvents();
  EXPECT_EQ(requested.count(), 0);

  cart->deleteAllOrder();
  // Selected without moving the clock, so the cart is still waiting for its offers, which
  // addPriced would have waited out.
  cart->selectOrder(line("p-2", "12"));
  ASSERT_FALSE(cart->readyToCharge());  // the offers of this cart are not in yet
  QSignalSpy waits(actions.get(), &vel::CartActions::paymentWaits);
  actions->startPayment();
  vtest::drainEvents();
  EXPECT_EQ(requested.count(), 0);
  ASSERT_EQ(waits.count(), 1) << "the press says why it waits";
  EXPECT_EQ(waits.first().first().toString(), vel::translate(QStringLiteral("cartPanel.waitingForOffers")));
  // Once the clock has passed the wait the same press goes through. The earlier press was not kept
  // for later, so exactly one request arrives.
  clock.advance(1000);
  ASSERT_TRUE(cart->readyToCharge());
  actions->startPayment();
  ASSERT_TRUE(vtest::waitUntil([&] { return requested.count() == 1; }));
  EXPECT_EQ(gatePorts->prompts, 0);
}

TEST_F(CartActionsTest, OneStartAtATimeWhileTheShiftPromptIsOpen)
{
  // No shift is stored here, so the press has to go through the prompt, which stays open until
  // answer() is called.
  addPriced(line("p-1", "12"));
  QSignalSpy requested(actions.get(), &vel::CartActions::paymentRequested);
  actions->startPayment();
  ASSERT_TRUE(vtest::waitUntil([&] { return gatePorts->prompts == 1; }));
  EXPECT_TRUE(actions->paying());
  // These presses come while paying() is true. They must neither open a second prompt nor be kept
  // for later, or there would be more than one request after the answer.
  actions->startPayment();
  actions->startPayment();
  vtest::drainEvents();
  EXPECT_EQ(gatePorts->prompts, 1);
  gatePorts->answer(true);
  ASSERT_TRUE(vtest::waitUntil([&] { return !actions->paying(); }));
  EXPECT_EQ(requested.count(), 1);
}

TEST_F(CartActionsTest, DeclinedShiftPromptStartsNothing)
{
  addPriced(line("p-1", "12"));
  QSignalSpy requested(actions.get(), &vel::CartActions::paymentRequested);
  // Set before the press, so the prompt is declined as soon as it opens and the test need not call
  // answer().
  gatePorts->promptAnswer = false;
  actions->startPayment();
  ASSERT_TRUE(vtest::waitUntil([&] { return gatePorts->prompts == 1 && !actions->paying(); }));
  EXPECT_EQ(requested.count(), 0);
}

TEST_F(CartActionsTest, OfflineBeforeAnyShiftWasLearnedGoesOn)
{
  addPriced(line("p-1", "12"));
  // Offline, with neither a shift record nor the state-known flag stored, the gate lets the
  // payment go on without a prompt.
  gatePorts->isOnline = false;
  QSignalSpy requested(actions.get(), &vel::CartActions::paymentRequested);
  actions->startPayment();
  ASSERT_TRUE(vtest::waitUntil([&] { return requested.count() == 1; }));
  EXPECT_EQ(gatePorts->prompts, 0);
}

// Once the till heard that no shift runs, offline is no way around it: the
// stored flag, not a stored record, says the state is known.
TEST_F(CartActionsTest, OfflineAfterTheShiftStateWasLearnedAsksForAShift)
{
  prefs.putBool(vel::ShiftGuard::kStateKnownKey, true);
  addPriced(line("p-1", "12"));
  gatePorts->isOnline = false;
  gatePorts->promptAnswer = false;
  QSignalSpy requested(actions.get(), &vel::CartActions::paymentRequested);
  actions->startPayment();
  ASSERT_TRUE(vtest::waitUntil([&] { return gatePorts->prompts == 1 && !actions->paying(); }));
  EXPECT_EQ(requested.count(), 0);
}

TEST_F(CartActionsTest, CashOnDeliveryGoesToItsOwnPlacement)
{
  addPriced(line("p-1", "12"));
  cart->cart().orderType = QStringLiteral("delivery");
  pay->delivery = true;
  QSignalSpy cod(actions.get(), &vel::CartActions::codDeliveryRequested);
  QSignalSpy requested(actions.get(), &vel::CartActions::paymentRequested);
  EXPECT_TRUE(actions->isCodDeliveryCheckout());
  actions->startPayment();
  // Read with no wait in between: the hand-off is emitted within startPayment itself. No shift has
  // been opened at this point either.
  EXPECT_EQ(cod.count(), 1);
  cart->cart().isCod = false;  // a paid delivery goes to the pay panel
  EXPECT_FALSE(actions->isCodDeliveryCheckout());
  // A prepaid delivery takes the usual way through the shift check, so it needs an open shift to
  // get past the gate without a prompt.
  openShift();
  actions->startPayment();
  ASSERT_TRUE(vtest::waitUntil([&] { return requested.count() == 1; }));
  // Still the one hand-off from the first press; the prepaid start adds none.
  EXPECT_EQ(cod.count(), 1);
}

}  // namespace
