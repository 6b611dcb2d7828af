// The order details dialog's actions bar as one table: which primary action,
// tool tiles and More entries an order gets, and which of them react while
// the copy is slim or older than the list's row.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <functional>

#include "core/i18n/app_i18n.h"
#include "features/orders/presentation/details/order_actions_bar.h"

namespace vel {
namespace {

using BarJson = nlohmann::ordered_json;

// Live lines get ids l0, l1 and so on with quantity 1. Rejected ones follow as r0, r1 with an
// item_status and no quantity. barLines(3, 1) gives l0, l1, l2, r0. Starting from array() keeps
// barLines(0) an empty list, where a default-constructed value would be null.
BarJson barLines(int live, int rejected = 0) {
  BarJson items = BarJson::array();
  for (int i = 0; i < live; ++i) items.push_back(BarJson{{"id", "l" + std::to_string(i)}, {"quantity", 1}});
  for (int i = 0; i < rejected; ++i) items.push_back(BarJson{{"id", "r" + std::to_string(i)}, {"item_status", "rejected"}});
  return items;
}

// Sets neither "view" nor "approved_at"; a case that needs one adds it to its own copy. With the
// default counts the order holds the single live line l0.
BarJson barOrder(const char* type, const char* status, const char* payment, int live = 1, int rejected = 0) {
  return BarJson{{"id", "o1"}, {"order_type", type}, {"status", status}, {"payment_status", payment}, {"items", barLines(live, rejected)}};
}

// A control as the table writes it: its key (or "collect" for the More
// list's keyless Collect), "/lock" on a cancel that needs a manager, and a
// leading "!" when it does not react.
QString barCell(const OrderBarEntry& e) {
  // The suffix goes on before the "!", so a locked cancel that does not react would read
  // "!order.cancel/lock". A lock icon on another action leaves no mark in the cell.
  QString s = e.key.isEmpty() ? QStringLiteral("collect") : e.key;
  if (e.action == OrderBarAction::cancel && e.icon == u"lock") s += QStringLiteral("/lock");
  return e.enabled ? s : QStringLiteral("!") + s;
}

// The cases fill this by position, so the order of the fields is part of the table. A new field
// belongs at the end with a default, as driverNote has.
struct BarCase {
  const char* name;
  BarJson order;
  // Called for every case, and an empty std::function would throw, so a case with nothing to
  // change passes the no-op `none`.
  std::function<void(OrderBarInputs&)> tweak;
  QString primary;
  // Compared as whole lists, here and in `more`: an extra, missing or reordered entry fails the
  // case.
  QStringList tools;
  QStringList more;
  bool driverNote = false;
};

TEST(OrderActionsBar, EachOrderGetsItsActions) {
  // The language belongs to the one shared I18n instance, so it outlives this test unless it is
  // set back at the end.
  I18n::instance().setCurrentLanguage(QStringLiteral("en"));
  const auto none = [](OrderBarInputs&) {};
  BarJson approvedDelivery = barOrder("delivery", "out_for_delivery", "paid");
  approvedDelivery["approved_at"] = "2026-01-01T08:00:00Z";
  BarJson paidByCard = barOrder("take_away", "placed", "paid");
  // Three live lines give the slim order a split entry in More, so the case can show that More
  // stops reacting too. With one live line that list would be empty.
  BarJson slim = barOrder("take_away", "placed", "pending", 3);
  slim["view"] = "list";
  // Neighbouring cases differ in little, so each pins one rule. Going from "placed" to
  // "pos_review" makes approve the primary and moves Collect to More. A "paid" order locks the
  // cancel, and so does a listed row that is paid while the copy still says "unpaid", though the
  // primary stays order.completePayment.
  const std::vector<BarCase> cases = {
      {"an approved delivery on its way", approvedDelivery, [](OrderBarInputs& in) { in.kitchenOrTablesModule = false; },
       "order.print", {"order.cancel/lock"}, {}, true},
      {"a placed take-away awaiting payment", barOrder("take_away", "placed", "pending", 3, 1), none,
       "order.completePayment", {"order.print", "order.edit", "order-kitchen-copy", "order.cancel"}, {"order.splitByItems"}},
      {"the same awaiting approval", barOrder("take_away", "pos_review", "pending", 3, 1), none,
       "order.approve", {"order.print", "order.edit", "order-kitchen-copy", "order.cancel"}, {"collect", "order.splitByItems"}},
      {"a completed paid order, refund allowed", barOrder("take_away", "completed", "paid"),
       [](OrderBarInputs& in) { in.mayRefund = true; }, "order.print", {"order-kitchen-copy"}, {"order.refund"}},
      {"a completed refunded order", barOrder("take_away", "completed", "refunded"),
       [](OrderBarInputs& in) { in.mayRefund = true; }, "order.print", {"order-kitchen-copy"}, {}},
      {"one live line: no split", barOrder("take_away", "placed", "pending", 1), none,
       "order.completePayment", {"order.print", "order.edit", "order-kitchen-copy", "order.cancel"}, {}},
      {"no live line: no kitchen copy", barOrder("take_away", "placed", "pending", 0, 2), none,
       "order.completePayment", {"order.print", "order.edit", "order.cancel"}, {}},
      {"kitchen screens online, button off", barOrder("take_away", "placed", "paid"),
       [](OrderBarInputs& in) { in.kitchen = KitchenScreens::online; }, "order.complete", {"order.print", "order.edit", "order.cancel/lock"}, {}},
      {"kitchen screens offline", barOrder("take_away", "placed", "paid"),
       [](OrderBarInputs& in) { in.kitchen = KitchenScreens::offline; }, "order.complete",
       {"order.print", "order.edit", "order-kitchen-copy", "order.cancel/lock"}, {}},
      {"a placed order paid by card cancels through a manager", paidByCard, none, "order.complete",
       {"order.print", "order.edit", "order-kitchen-copy", "order.cancel/lock"}, {}},
      {"an unpaid copy whose listed row was paid", barOrder("take_away", "placed", "unpaid"),
       [](OrderBarInputs& in) { in.listedPaymentStatus = QStringLiteral("paid"); }, "order.completePayment",
       {"order.print", "order.edit", "order-kitchen-copy", "order.cancel/lock"}, {}},
      {"no order_create: no cancel", barOrder("take_away", "placed", "pending"),
       [](OrderBarInputs& in) { in.mayCreateOrders = false; }, "order.completePayment",
       {"order.print", "order.edit", "order-kitchen-copy"}, {}},
      {"a kitchen copy printing", barOrder("take_away", "placed", "pending"),
       [](OrderBarInputs& in) { in.kitchenCopyBusy = true; }, "order.completePayment",
       {"order.print", "order.edit", "!order-kitchen-copy", "order.cancel"}, {}},
      {"slim: nothing reacts", slim, none, "!order.completePayment",
       {"!order.print", "!order.edit", "!order-kitchen-copy", "!order.cancel"}, {"!order.splitByItems"}},
      {"print-only: the prints alone", barOrder("take_away", "placed", "pending", 3),
       [](OrderBarInputs& in) { in.printOnly = true; }, "!order.completePayment",
       {"order.print", "!order.edit", "order-kitchen-copy", "!order.cancel"}, {"!order.splitByItems"}},
      {"a refund made here is reprinted", barOrder("dine_in", "completed", "refunded"),
       [](OrderBarInputs& in) { in.hasLastRefund = true; }, "order.print", {"order-kitchen-copy"}, {"order.reprintRefund"}},
  };
  for (const BarCase& c : cases) {
    SCOPED_TRACE(c.name);
    // Fresh inputs for each case keep one tweak from reaching the next.
    OrderBarInputs in;
    in.order = Orders::fromJson(c.order);
    in.kitchenOrTablesModule = true;
    in.kitchen = KitchenScreens::none;
    in.mayCreateOrders = true;
    // Runs after the shared defaults so that the case has the last word: the approved delivery
    // turns kitchenOrTablesModule off, which an earlier call would lose to the assignment above.
    c.tweak(in);
    const OrderBar bar = orderActionsBar(in);
    // EXPECT rather than ASSERT, so a mismatch neither hides the later cases nor skips the
    // language reset after the loop.
    EXPECT_EQ(barCell(bar.primary), c.primary);
    QStringList tools, more;
    for (const auto& e : bar.tools) tools << barCell(e);
    for (const auto& e : bar.more) more << barCell(e);
    EXPECT_EQ(tools, c.tools);
    EXPECT_EQ(more, c.more);
    EXPECT_EQ(bar.driverNote, c.driverNote);
  }
  I18n::instance().setCurrentLanguage(QStringLiteral("ar"));
}

TEST(OrderActionsBar, TheNoteTellsHowCompleteTheCopyIs) {
  // One set of inputs is carried through all four states, so each step relies on what the earlier
  // ones left set. Only the note and retry are checked, so the kitchen and permission inputs stay
  // untouched.
  OrderBarInputs in;
  BarJson slim = barOrder("take_away", "placed", "pending");
  slim["view"] = "list";
  in.order = Orders::fromJson(slim);
  EXPECT_EQ(orderActionsBar(in).note, OrderBar::Note::loading);
  EXPECT_FALSE(orderActionsBar(in).retry);
  // The order is still the slim one: the failed load alone turns the note from loading to
  // loadFailed and offers the retry.
  in.loadFailed = true;
  EXPECT_EQ(orderActionsBar(in).note, OrderBar::Note::loadFailed);
  EXPECT_TRUE(orderActionsBar(in).retry);
  // A full copy without "view" replaces the slim one and loadFailed is cleared, which leaves
  // printOnly as the only reason for a note.
  in.order = Orders::fromJson(barOrder("take_away", "placed", "pending"));
  in.loadFailed = false;
  in.printOnly = true;
  EXPECT_EQ(orderActionsBar(in).note, OrderBar::Note::printOnly);
  EXPECT_TRUE(orderActionsBar(in).retry);
  in.printOnly = false;
  EXPECT_EQ(orderActionsBar(in).note, OrderBar::Note::none);
}

}  // namespace
}  // namespace vel
