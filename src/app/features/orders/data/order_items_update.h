#pragma once
// Editing the items of an order already on the back end: the PATCH body of
// "/store/order/<id>/items" and what a refusal to void lines asks for.
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <nlohmann/json.hpp>

#include <optional>

namespace vel {

struct UpdateOrderItemsParams {
  QString orderId;
  nlohmann::ordered_json items = nlohmann::ordered_json::array();  // lines to add, wire form
  QStringList removeItemIds;
  QString approverId;
  // Travels only in the request body: never logged, never stored.
  QString supervisorPin;
  QString voidReason;
  QString expectedUpdatedAt;

  // "items", then "remove_item_ids", "approver_id", "supervisor_pin",
  // "void_reason" and "expected_updated_at", each only when not empty.
  nlohmann::ordered_json toJson() const;
};

// The back end's answer that voiding lines the kitchen has seen needs a
// manager: code "void_approval_required".
struct VoidApprovalRequired {
  QStringList voidItemIds;
  QString requiredPermission = QStringLiteral("order_void");
  std::optional<QString> messageAr;
  std::optional<QString> messageEn;

  // None for any other body.
  static std::optional<VoidApprovalRequired> fromBody(const nlohmann::ordered_json& body);
  bool operator==(const VoidApprovalRequired&) const = default;
};

}  // namespace vel
