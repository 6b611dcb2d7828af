// The items-update body and the void approval the back end may ask for.
#include <gtest/gtest.h>

#include "features/orders/data/order_items_update.h"
#include "features/orders/presentation/details/order_details_dialog.h"

namespace {

using ItemsJson = nlohmann::ordered_json;

// The items key is written even when the list is empty, while the other keys wait until they are
// set. The order id never shows up in the body. Comparing the dumped text also fixes the key
// order.
TEST(OrderItemsUpdate, TheBodySendsOnlyWhatIsGivenInItsOrder) {
  vel::UpdateOrderItemsParams p;
  p.orderId = "5";
  EXPECT_EQ(p.toJson().dump(), R"({"items":[]})");
  p.removeItemIds = {"7", "8"};
  p.approverId = "103";
  p.supervisorPin = "1357";
  // The reason and the timestamp are trimmed when written, not when set.
  p.voidReason = "  wrong_item  ";
  p.expectedUpdatedAt = " 2026-01-01T09:00:00Z ";
  p.items = ItemsJson::array({{{"product_id", 1}}});
  EXPECT_EQ(p.toJson().dump(),
            R"({"items":[{"product_id":1}],"remove_item_ids":["7","8"],"approver_id":"103","supervisor_pin":"1357",)"
            R"("void_reason":"wrong_item","expected_updated_at":"2026-01-01T09:00:00Z"})");
  // A reason of nothing but spaces trims to empty, and the key is then left out instead of being
  // sent blank.
  p.voidReason = "   ";
  EXPECT_FALSE(p.toJson().contains("void_reason"));
}

// Item ids may come as numbers or text and are all kept as text, so 7001 becomes "7001".
TEST(OrderItemsUpdate, AVoidApprovalIsReadOnlyFromItsCode) {
  const auto full = vel::VoidApprovalRequired::fromBody(ItemsJson{{"code", "void_approval_required"},
                                                                  {"void_item_ids", {7001, "7002"}},
                                                                  {"required_permission", "order_void_plus"},
                                                                  {"message_ar", "ع"},
                                                                  {"message_en", "E"}});
  ASSERT_TRUE(full);
  EXPECT_EQ(full->voidItemIds, (QStringList{"7001", "7002"}));
  EXPECT_EQ(full->requiredPermission, QStringLiteral("order_void_plus"));
  EXPECT_EQ(full->messageAr, QStringLiteral("ع"));
  EXPECT_EQ(full->messageEn, QStringLiteral("E"));

  // With only the code given, the permission falls back to order_void and both messages stay
  // empty, so whoever shows them needs a text of its own.
  const auto bare = vel::VoidApprovalRequired::fromBody(ItemsJson{{"code", "void_approval_required"}});
  ASSERT_TRUE(bare);
  EXPECT_EQ(bare->requiredPermission, QStringLiteral("order_void"));
  EXPECT_FALSE(bare->messageAr);
  EXPECT_FALSE(bare->messageEn);

  // The reader must also take bodies that are not objects, and must not accept the code's text
  // when it sits under another key.
  for (const ItemsJson& other : {ItemsJson{{"code", "order_changed"}}, ItemsJson::array(), ItemsJson(),
                                 ItemsJson{{"message", "void_approval_required"}}})
    EXPECT_FALSE(vel::VoidApprovalRequired::fromBody(other)) << other.dump();
}

// What an edit leaves to settle on an order: only a paid (or partly paid or
// refunded) one, at the currency's decimals, so 0.005 of a three-decimal
// currency is not lost to two.
TEST(OrderItemsUpdate, TheEditDeltaIsTheChangeOfAPaidOrderAtTheCurrencysDecimals) {
  struct Case {
    const char* paymentStatus;
    const char* before;  // none: no "total_price"
    const char* after;
    int decimals;
    const char* delta;
  };
  // The delta is after minus before, so a lower total gives a negative one: 20 - 30 = -10. A fully
  // refunded order gives 0 like an unpaid one, although its total changed by -5.
  const Case cases[] = {
      {"paid", "50.00", "50.004", 2, "0"},          // rounds to nothing
      {"paid", "50.00", "50.01", 2, "0.01"},
      {"paid", "10.000", "10.005", 3, "0.005"},     // KWD keeps its fils
      {"paid", "10.00", "10.005", 2, "0.01"},       // half away from zero
      {"partially_refunded", "30", "20", 2, "-10"},
      {"partially_paid", nullptr, "5", 2, "5"},     // an absent total counts 0
      {"unpaid", "10", "20", 2, "0"},
      {"refunded", "10", "5", 2, "0"},
  };
  for (const Case& c : cases) {
    ItemsJson before{{"id", "o1"}, {"payment_status", c.paymentStatus}};
    if (c.before) before["total_price"] = c.before;
    // The edited order carries no payment status here, so the status that decides comes from the
    // order before the edit.
    ItemsJson after{{"id", "o1"}, {"total_price", c.after}};
    const vel::Decimal got =
        vel::editPaymentDelta(vel::Orders::fromJson(before), vel::Orders::fromJson(after), c.decimals);
    EXPECT_EQ(got, *vel::Decimal::parse(c.delta)) << c.paymentStatus << " " << (c.before ? c.before : "-") << " -> "
                                                  << c.after;
  }
  ItemsJson none{{"id", "o1"}, {"total_price", "10"}};
  EXPECT_TRUE(vel::editPaymentDelta(vel::Orders::fromJson(none), vel::Orders::fromJson(none), 2).isZero());
}

}  // namespace
