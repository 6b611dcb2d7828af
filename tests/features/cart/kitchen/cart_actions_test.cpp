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
#include "kitchen_send_fixture.h"

namespace {

class StubPaymentPorts final : public vel::CartPaymentPorts {
 public:
  bool delivery = false;
  bool isOnline = true;
  int prompts = 0;
  std::optional<bool> promptAnswer;  // none: the prompt stays open
  vel::AsyncNotifier answered;

  bool deliveryMode() override { return delivery; }
  QCoro::Task<bool> online() override { co_return isOnline; }
  QCoro::Task<bool> promptForShift(bool) override
  {
    ++prompts;
    while (!promptAnswer) co_await qCoro(&answered, &vel::AsyncNotifier::fired);
    co_return *promptAnswer;
  }
  void answer(bool v)
  {
    promptAnswer = v;
    emit answered.fired();
  }
};

class CartActionsTest : public kitchen_test::KitchenSendFixture {
 protected:
  void SetUp() override
  {
    KitchenSendFixture::SetUp();
    actions = std::make_unique<vel::CartActions>(shift, *cart, *kitchen, pay);
  }
  void TearDown() override
  {
    if (!pay->promptAnswer) pay->answer(false);
    vtest::drainEvents();
    actions.reset();
    KitchenSendFixture::TearDown();
  }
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
  std::shared_ptr<StubPaymentPorts> pay = std::make_shared<StubPaymentPorts>();
  std::unique_ptr<vel::CartActions> actions;
};

TEST_F(CartActionsTest, NothingForAnEmptyFreeOrUnpricedCart)
{
  openShift();
  QSignalSpy requested(actions.get(), &vel::CartActions::paymentRequested);
  actions->startPayment();  // no lines
  addPriced(line("p-1", "0"));
  ASSERT_EQ(cart->lineCount(), 1);
  actions->startPayment();  // total 0
  vtest::drainEvents();
  EXPECT_EQ(requested.count(), 0);

  cart->deleteAllOrder();
  cart->selectOrder(line("p-2", "12"));
  ASSERT_FALSE(cart->readyToCharge());  // the offers of this cart are not in yet
  QSignalSpy waits(actions.get(), &vel::CartActions::paymentWaits);
  actions->startPayment();
  vtest::drainEvents();
  EXPECT_EQ(requested.count(), 0);
  ASSERT_EQ(waits.count(), 1) << "the press says why it waits";
  EXPECT_EQ(waits.first().first().toString(), vel::translate(QStringLiteral("cartPanel.waitingForOffers")));
  clock.advance(1000);
  ASSERT_TRUE(cart->readyToCharge());
  actions->startPayment();
  ASSERT_TRUE(vtest::waitUntil([&] { return requested.count() == 1; }));
  EXPECT_EQ(pay->prompts, 0);
}

TEST_F(CartActionsTest, OneStartAtATimeWhileTheShiftPromptIsOpen)
{
  addPriced(line("p-1", "12"));
  QSignalSpy requested(actions.get(), &vel::CartActions::paymentRequested);
  actions->startPayment();
  ASSERT_TRUE(vtest::waitUntil([&] { return pay->prompts == 1; }));
  EXPECT_TRUE(actions->paying());
  actions->startPayment();
  actions->startPayment();
  vtest::drainEvents();
  EXPECT_EQ(pay->prompts, 1);
  pay->answer(true);
  ASSERT_TRUE(vtest::waitUntil([&] { return !actions->paying(); }));
  EXPECT_EQ(requested.count(), 1);
}

TEST_F(CartActionsTest, DeclinedShiftPromptStartsNothing)
{
  addPriced(line("p-1", "12"));
  QSignalSpy requested(actions.get(), &vel::CartActions::paymentRequested);
  pay->promptAnswer = false;
  actions->startPayment();
  ASSERT_TRUE(vtest::waitUntil([&] { return pay->prompts == 1 && !actions->paying(); }));
  EXPECT_EQ(requested.count(), 0);
}

TEST_F(CartActionsTest, OfflineBeforeAnyShiftWasLearnedGoesOn)
{
  addPriced(line("p-1", "12"));
  pay->isOnline = false;
  QSignalSpy requested(actions.get(), &vel::CartActions::paymentRequested);
  actions->startPayment();
  ASSERT_TRUE(vtest::waitUntil([&] { return requested.count() == 1; }));
  EXPECT_EQ(pay->prompts, 0);
}

// Once the till heard that no shift runs, offline is no way around it: the
// stored flag, not a stored record, says the state is known.
TEST_F(CartActionsTest, OfflineAfterTheShiftStateWasLearnedAsksForAShift)
{
  prefs.putBool(vel::ShiftGuard::kStateKnownKey, true);
  addPriced(line("p-1", "12"));
  pay->isOnline = false;
  pay->promptAnswer = false;
  QSignalSpy requested(actions.get(), &vel::CartActions::paymentRequested);
  actions->startPayment();
  ASSERT_TRUE(vtest::waitUntil([&] { return pay->prompts == 1 && !actions->paying(); }));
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
  EXPECT_EQ(cod.count(), 1);
  cart->cart().isCod = false;  // a paid delivery goes to the pay panel
  EXPECT_FALSE(actions->isCodDeliveryCheckout());
  openShift();
  actions->startPayment();
  ASSERT_TRUE(vtest::waitUntil([&] { return requested.count() == 1; }));
  EXPECT_EQ(cod.count(), 1);
}

}  // namespace
