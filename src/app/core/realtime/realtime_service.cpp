#include "core/realtime/realtime_service.h"

namespace vel {

namespace {

QString realtimeEventText(const nlohmann::ordered_json& data, const char* key)
{
  if (!data.is_object()) return {};
  const auto it = data.find(key);
  if (it == data.end()) return {};
  if (it->is_string()) return QString::fromStdString(it->get<std::string>());
  if (it->is_number_integer()) return QString::number(it->get<qint64>());
  if (it->is_number()) return QString::fromStdString(it->dump());
  return {};
}

}  // namespace

OrderChangedEvent OrderChangedEvent::fromJson(const nlohmann::ordered_json& data)
{
  OrderChangedEvent e;
  e.type = realtimeEventText(data, "type");
  e.orderId = realtimeEventText(data, "order_id");
  e.status = realtimeEventText(data, "status");
  e.paymentStatus = realtimeEventText(data, "payment_status");
  e.deliveryUuid = realtimeEventText(data, "delivery_uuid");
  e.deliveryStatus = realtimeEventText(data, "delivery_status");
  e.driverName = realtimeEventText(data, "delivery_driver_name");
  e.driverPhone = realtimeEventText(data, "delivery_driver_phone");
  e.pickupCode = realtimeEventText(data, "pickup_code");
  e.itemId = realtimeEventText(data, "item_id");
  e.itemStatus = realtimeEventText(data, "item_status");
  e.version = realtimeEventText(data, "v");
  e.updatedAt = realtimeEventText(data, "updated_at");
  return e;
}

void RealtimeService::connectChannel()
{
  if (wanted_) return;
  wanted_ = true;
  ++connectRequests_;
}

void RealtimeService::disconnectChannel()
{
  wanted_ = false;
  setConnected(false);
}

void RealtimeService::setConnected(bool connected)
{
  if (connected_ == connected) return;
  connected_ = connected;
  emit connectedChanged();
}

}  // namespace vel
