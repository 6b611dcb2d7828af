/*
 * Reads and writes a page of orders, builds the body of a status change, and keeps a bounded
 * memory of reported payment statuses. That memory is a one-time handover: noteFromResponse files
 * the status under the order id, and take returns it and forgets it.
 */
#include "features/orders/data/models/order_page.h"

#include "core/models/model_fields.h"

namespace vel {

using Json = nlohmann::ordered_json;

OrderModel OrderModel::fromJson(const Json& j, bool manualKitchenFiring) {
  OrderModel m;
  m.status = modeljson::integer(j, "status");
  m.message = modeljson::text(j, "message");
  m.count = modeljson::integer(j, "count");
  if (const Json& list = jsonField(j, "orders"); !list.is_null()) {
    // The vector is set only when "orders" was sent, so an empty page stays different from a
    // missing list, and toJson writes the key only for the former.
    std::vector<Orders> orders;
    for (const Json& e : coerceMapList(list)) orders.push_back(Orders::fromJson(e, manualKitchenFiring));
    m.orders = std::move(orders);
  }
  if (const Json* l = modeljson::nestedObject(j, "links", "orders page")) m.links = Links::fromJson(*l);
  if (const Json* meta = modeljson::nestedObject(j, "meta", "orders page")) m.meta = Meta::fromJson(*meta);
  return m;
}

Json OrderModel::toJson() const {
  Json j = Json::object();
  j["status"] = modeljson::write(status);
  j["message"] = modeljson::write(message);
  j["count"] = modeljson::write(count);
  if (orders) {
    Json a = Json::array();
    for (const auto& o : *orders) a.push_back(o.toJson());
    j["orders"] = std::move(a);
  }
  if (links) j["links"] = links->toJson();
  if (meta) j["meta"] = meta->toJson();
  return j;
}

Json UpdateOrderStatusParams::toJson() const {
  Json j = Json::object();
  j["status"] = status.toStdString();
  if (paymentStatus) j["payment_status"] = paymentStatus->toStdString();
  if (reason) j["reason"] = reason->toStdString();
  if (supervisorPin) j["supervisor_pin"] = supervisorPin->toStdString();
  if (approverId) j["approver_id"] = approverId->toStdString();
  if (restock) j["restock"] = *restock;
  return j;
}

void OrderPaymentOutcome::noteFromResponse(const QString& orderId, const Json& body) {
  if (orderId.isEmpty() || !body.is_object()) return;
  // "data" is tried only when "order" is missing or null. An "order" of another kind, such as a
  // text, ends the attempt.
  const Json* order = &jsonField(body, "order");
  if (order->is_null()) order = &jsonField(body, "data");
  if (!order->is_object()) return;
  const auto status = modeljson::trimmedText(*order, "payment_status");
  // A reply without a payment status leaves an earlier entry for the order in place.
  if (!status) return;
  // Removing the old entry before appending keeps one entry per order and moves it to the back.
  // The front is then the entry longest without an update, and a 201st order pushes it out.
  entries_.remove_if([&](const auto& e) { return e.first == orderId; });
  entries_.emplace_back(orderId, *status);
  while (int(entries_.size()) > kCapacity) entries_.pop_front();
}

std::optional<QString> OrderPaymentOutcome::take(const QString& orderId) {
  if (orderId.isEmpty()) return std::nullopt;
  for (auto it = entries_.begin(); it != entries_.end(); ++it) {
    if (it->first != orderId) continue;
    // The text is copied first because erase destroys the pair that holds it.
    QString value = it->second;
    entries_.erase(it);
    return value;
  }
  return std::nullopt;
}

}  // namespace vel
