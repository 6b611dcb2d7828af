/*
 * Builds the request body for changing an order's items, and recognises the answer that demands
 * approval for a void. Both directions leave out what is empty: toJson omits unset optional
 * fields, and fromBody reads each value through orderItemsText, which gives text or nothing.
 */
#include "features/orders/data/order_items_update.h"

namespace vel {
namespace {

// Accepts text or a number, so 42 and " 42 " both give "42"; blank text, null, booleans, lists and
// objects give none.
std::optional<QString> orderItemsText(const nlohmann::ordered_json& v) {
  if (v.is_string()) {
    const QString s = QString::fromStdString(v.get<std::string>()).trimmed();
    if (!s.isEmpty()) return s;
    return std::nullopt;
  }
  if (v.is_number_integer()) return QString::number(v.get<long long>());
  if (v.is_number()) return QString::fromStdString(v.dump());
  return std::nullopt;
}

}  // namespace

nlohmann::ordered_json UpdateOrderItemsParams::toJson() const {
  nlohmann::ordered_json body = nlohmann::ordered_json::object();
  // "items" is sent in every body, as an empty list when none was set.
  body["items"] = items.is_array() ? items : nlohmann::ordered_json::array();
  if (!removeItemIds.isEmpty()) {
    auto ids = nlohmann::ordered_json::array();
    for (const auto& id : removeItemIds) ids.push_back(id.toStdString());
    body["remove_item_ids"] = ids;
  }
  // The approver id and the PIN go out exactly as given, while the two texts after them are
  // trimmed first.
  if (!approverId.isEmpty()) body["approver_id"] = approverId.toStdString();
  if (!supervisorPin.isEmpty()) body["supervisor_pin"] = supervisorPin.toStdString();
  if (const QString r = voidReason.trimmed(); !r.isEmpty()) body["void_reason"] = r.toStdString();
  if (const QString e = expectedUpdatedAt.trimmed(); !e.isEmpty()) body["expected_updated_at"] = e.toStdString();
  return body;
}

std::optional<VoidApprovalRequired> VoidApprovalRequired::fromBody(const nlohmann::ordered_json& body) {
  // Must come first, because value() throws on anything but an object.
  if (!body.is_object()) return std::nullopt;
  const auto code = orderItemsText(body.value("code", nlohmann::ordered_json()));
  if (code != QStringLiteral("void_approval_required")) return std::nullopt;
  VoidApprovalRequired out;
  const auto ids = body.value("void_item_ids", nlohmann::ordered_json());
  if (ids.is_array())
    for (const auto& id : ids)
      if (const auto t = orderItemsText(id)) out.voidItemIds << *t;
  if (const auto p = orderItemsText(body.value("required_permission", nlohmann::ordered_json()))) out.requiredPermission = *p;
  out.messageAr = orderItemsText(body.value("message_ar", nlohmann::ordered_json()));
  out.messageEn = orderItemsText(body.value("message_en", nlohmann::ordered_json()));
  return out;
}

}  // namespace vel
