// The items-update body and the void approval the back end may ask for.
#include <gtest/gtest.h>

#include "features/orders/data/order_items_update.h"

namespace {

using ItemsJson = nlohmann::ordered_json;

TEST(OrderItemsUpdate, TheBodySendsOnlyWhatIsGivenInItsOrder) {
  vel::UpdateOrderItemsParams p;
  p.orderId = "5";
  EXPECT_EQ(p.toJson().dump(), R"({"items":[]})");
  p.removeItemIds = {"7", "8"};
  p.approverId = "103";
  p.supervisorPin = "1357";
  p.voidReason = "  wrong_item  ";
  p.expectedUpdatedAt = " 2026-01-01T09:00:00Z ";
  p.items = ItemsJson::array({{{"product_id", 1}}});
  EXPECT_EQ(p.toJson().dump(),
            R"({"items":[{"product_id":1}],"remove_item_ids":["7","8"],"approver_id":"103","supervisor_pin":"1357",)"
            R"("void_reason":"wrong_item","expected_updated_at":"2026-01-01T09:00:00Z"})");
  p.voidReason = "   ";
  EXPECT_FALSE(p.toJson().contains("void_reason"));
}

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

  const auto bare = vel::VoidApprovalRequired::fromBody(ItemsJson{{"code", "void_approval_required"}});
  ASSERT_TRUE(bare);
  EXPECT_EQ(bare->requiredPermission, QStringLiteral("order_void"));
  EXPECT_FALSE(bare->messageAr);
  EXPECT_FALSE(bare->messageEn);

  for (const ItemsJson& other : {ItemsJson{{"code", "order_changed"}}, ItemsJson::array(), ItemsJson(),
                                 ItemsJson{{"message", "void_approval_required"}}})
    EXPECT_FALSE(vel::VoidApprovalRequired::fromBody(other)) << other.dump();
}

}  // namespace
