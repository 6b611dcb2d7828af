// The cash-on-delivery checkout: the drop-off first, the cashier's yes,
// the payment fields, the placement and the driver sheet for the delivery
// the back end made; nothing placed when any step falls through.
#include <gtest/gtest.h>

#include <QCoroFuture>
#include <QtCore/QPromise>

#include "features/delivery/presentation/delivery_checkout.h"
#include "features/sale/cart_draft.h"
#include "test_support.h"

namespace {

// Stands in for the screen and the back end. The ports that act write a word into steps, so a test
// checks with one list both what ran and in which order. stillShown, hasValidDropoff and
// cachedSettings write nothing, so how often the checkout asks them is left open.
class CheckoutPorts final : public vel::CodCheckoutPorts {
 public:
  bool stillShown() override { return shown; }
  bool hasValidDropoff() override { return dropoff; }
  // The dialog hands nothing back, so the checkout can learn its outcome only by asking
  // hasValidDropoff again. addressGiven decides what that second question answers.
  QCoro::Task<void> openAddressDialog() override
  {
    steps << QStringLiteral("address");
    dropoff = addressGiven;
    co_return;
  }
  QCoro::Task<bool> confirm(vel::ConfirmRequest request) override
  {
    steps << QStringLiteral("confirm");
    asked = request;
    // With held set, the answer waits on a future that the test finishes later. It is moved out
    // before the wait, so one question is held and the next gets yes at once.
    if (held) {
      const QFuture<bool> answer = *held;
      held.reset();
      co_return co_await answer;
    }
    co_return yes;
  }
  void flushKitchenNotes() override { steps << QStringLiteral("notes"); }
  // Runs the real applyCodPayment on the draft, so tests can read the fields it sets and not just
  // that the step came.
  void applyCodPayment() override
  {
    steps << QStringLiteral("cod");
    vel::applyCodPayment(draft);
  }
  QCoro::Task<vel::CodPlacement> place() override
  {
    steps << QStringLiteral("place");
    // Answers with a copy, so the same placement can be given again to a later checkout on these
    // ports.
    co_return vel::CodPlacement(placement);
  }
  void errorNotice(const QString& text) override { steps << QStringLiteral("notice:") + text; }
  std::optional<vel::DeliverySettings> cachedSettings() override { return settings; }
  QCoro::Task<void> openAssignSheet(vel::AssignSheetArgs args) override
  {
    steps << QStringLiteral("sheet:") + args.deliveryId;
    sheet = args;
    co_return;
  }
  // The defaults let a checkout pass each question, so a test changes only the answer it is about.
  bool shown = true, dropoff = true, addressGiven = false, yes = true;
  vel::SelectedOrderModel draft;
  // Left as constructed it means nothing was placed; a test that expects the sheet has to set it,
  // mostly through placedWith.
  vel::CodPlacement placement;
  std::optional<vel::DeliverySettings> settings;
  std::optional<vel::ConfirmRequest> asked;
  // Empty until the sheet is opened, then holds the latest arguments; clearing steps does not
  // clear it.
  std::optional<vel::AssignSheetArgs> sheet;
  std::optional<QFuture<bool>> held;  // the cashier's answer, given later
  QStringList steps;
};

// No uuid and an empty uuid are different inputs here: nullopt is an order without a delivery,
// QString() a delivery without a uuid. Both must end without a sheet.
vel::CodPlacement placedWith(std::optional<QString> uuid)
{
  vel::CodPlacement p;
  p.kind = vel::CodPlacement::Kind::placed;
  p.deliveryUuid = std::move(uuid);
  return p;
}

TEST(CodCheckout, EachStepGoesOnOnlyWhenTheOneBeforeIt)
{
  const struct {
    const char* what;
    bool dropoff, addressGiven, yes;
    vel::CodPlacement placement;
    // The exact list expected, so a step too many fails as surely as a missing one. A refused
    // placement, for example, ends in the notice and opens no sheet.
    QStringList steps;
  } cases[] = {
      {"a complete cart", true, false, true, placedWith(QStringLiteral("dlv-1")),
       {"confirm", "notes", "cod", "place", "sheet:dlv-1"}},
      {"the address asked first", false, true, true, placedWith(QStringLiteral("dlv-1")),
       {"address", "confirm", "notes", "cod", "place", "sheet:dlv-1"}},
      {"the address dialog closed without one", false, false, true, placedWith(QStringLiteral("dlv-1")),
       {"address"}},
      {"declined", true, false, false, placedWith(QStringLiteral("dlv-1")), {"confirm"}},
      {"a placed order without a delivery", true, false, true, placedWith(std::nullopt),
       {"confirm", "notes", "cod", "place"}},
      {"a delivery without a uuid", true, false, true, placedWith(QString()), {"confirm", "notes", "cod", "place"}},
      {"nothing placed (saved offline, practice, already placing)", true, false, true, vel::CodPlacement{},
       {"confirm", "notes", "cod", "place"}},
      {"refused", true, false, true,
       vel::CodPlacement{vel::CodPlacement::Kind::refused, QStringLiteral("Delivery address and coordinates are required"), {}},
       {"confirm", "notes", "cod", "place", "notice:Delivery address and coordinates are required"}},
  };
  for (const auto& c : cases) {
    // New ports and a new checkout for each row, so steps and the draft start empty.
    auto ports = std::make_shared<CheckoutPorts>();
    ports->dropoff = c.dropoff;
    ports->addressGiven = c.addressGiven;
    ports->yes = c.yes;
    ports->placement = c.placement;
    vel::CodCheckout checkout(ports);
    checkout.placeCodDeliveryOrder();
    vtest::drainEvents();
    EXPECT_EQ(ports->steps, c.steps) << c.what;
    EXPECT_FALSE(checkout.running()) << c.what;
    // Rows that end before the payment step, such as the declined one, must leave the draft as a
    // new model has it. Otherwise an abandoned cash on delivery would colour the sale that goes
    // on.
    if (!c.steps.contains(QStringLiteral("cod"))) {
      EXPECT_EQ(ports->draft.method, vel::SelectedOrderModel{}.method) << c.what << ": the payment fields stay";
      EXPECT_FALSE(ports->draft.isCod) << c.what;
    }
  }
}

TEST(CodCheckout, ThePlacedOrderGoesOutPendingInCashAndTheSheetFollowsTheCachedSettings)
{
  auto ports = std::make_shared<CheckoutPorts>();
  ports->placement = placedWith(QStringLiteral("dlv-9"));
  vel::CodCheckout checkout(ports);
  checkout.placeCodDeliveryOrder();
  vtest::drainEvents();
  EXPECT_EQ(ports->draft.method, QStringLiteral("cash"));
  EXPECT_EQ(ports->draft.paymentStatus, QStringLiteral("pending"));
  EXPECT_EQ(ports->draft.status, QStringLiteral("pending"));
  EXPECT_EQ(ports->draft.isCod, true);
  ASSERT_TRUE(ports->asked);
  EXPECT_EQ(ports->asked->icon, QStringLiteral("delivery"));
  ASSERT_TRUE(ports->sheet);
  EXPECT_FALSE(ports->sheet->allowOffer) << "no settings: no offers";
  EXPECT_EQ(ports->sheet->currency, QStringLiteral("SAR"));
  EXPECT_FALSE(ports->sheet->row) << "the checkout has no row for the sheet";

  // The settings change between two checkouts of the same object, and the second sheet shows EGP
  // and offers. They are thus read for each checkout, not kept from the first.
  vel::DeliverySettings pool;
  pool.usesPlatformPool = true;
  pool.currency = QStringLiteral("EGP");
  ports->settings = pool;
  ports->steps.clear();
  checkout.placeCodDeliveryOrder();
  vtest::drainEvents();
  EXPECT_TRUE(ports->sheet->allowOffer);
  EXPECT_EQ(ports->sheet->currency, QStringLiteral("EGP"));
}

// A second press while the question is open asks nothing more and places
// nothing twice; once the checkout has ended a press starts another.
TEST(CodCheckout, ASecondPressWhileOneRunsIsDropped)
{
  auto ports = std::make_shared<CheckoutPorts>();
  ports->placement = placedWith(QStringLiteral("dlv-1"));
  QPromise<bool> answer;
  answer.start();
  ports->held = answer.future();
  vel::CodCheckout checkout(ports);
  checkout.placeCodDeliveryOrder();
  // Pressed again before any event is handled, so the drop must not depend on the event loop
  // turning in between.
  checkout.placeCodDeliveryOrder();
  vtest::drainEvents();
  EXPECT_EQ(ports->steps, QStringList{QStringLiteral("confirm")});
  EXPECT_TRUE(checkout.running());
  answer.addResult(true);
  answer.finish();
  ASSERT_TRUE(vtest::waitUntil([&] { return !checkout.running(); }));
  const QStringList once = {QStringLiteral("confirm"), QStringLiteral("notes"), QStringLiteral("cod"),
                            QStringLiteral("place"), QStringLiteral("sheet:dlv-1")};
  EXPECT_EQ(ports->steps, once);
  // held was emptied by the first question, so this one is answered yes straight away and the five
  // steps are written a second time.
  checkout.placeCodDeliveryOrder();
  vtest::drainEvents();
  EXPECT_EQ(ports->steps, once + once);
}

TEST(CodCheckout, AScreenGoneMeanwhileStopsIt)
{
  auto ports = std::make_shared<CheckoutPorts>();
  ports->dropoff = false;
  ports->addressGiven = true;
  // The address is given, so only the missing screen can stop the checkout. The dialog still opens
  // although shown is false from the start, which puts the check after the wait for the dialog.
  ports->shown = false;
  vel::CodCheckout checkout(ports);
  checkout.placeCodDeliveryOrder();
  vtest::drainEvents();
  EXPECT_EQ(ports->steps, QStringList{QStringLiteral("address")});
}

}  // namespace
