#include "features/offline_sync/domain/order_stamps.h"

#include <QtCore/QHash>
#include <list>
#include <nlohmann/json.hpp>

#include "core/utils/json_readers.h"

namespace vel {

namespace {

using Json = nlohmann::ordered_json;

const Json* pickRecord(const Json& body)
{
  const Json& data = jsonField(body, "data");
  const Json* candidates[] = {&jsonField(body, "order"), &jsonField(data, "order"), &data, &body};
  for (int i = 0; i < 4; ++i) {
    const Json& c = *candidates[i];
    if (!c.is_object() || !c.contains("id") || !c.contains("updated_at")) continue;
    const bool orderEntry = i < 2;
    if (orderEntry || c.contains("status") || c.contains("payment_status")) return &c;
  }
  return nullptr;
}

bool newer(const OrderStamps::Stamp& candidate, const OrderStamps::Stamp& known)
{
  if (candidate.at && known.at) return *candidate.at > *known.at;
  return candidate.at.has_value() && !known.at.has_value();
}

}  // namespace

// Least recently noted first, so the front is dropped when the map is full.
struct OrderStamps::Map {
  std::list<std::pair<QString, Stamp>> order;
  QHash<QString, std::list<std::pair<QString, Stamp>>::iterator> index;
};

OrderStamps::OrderStamps() : map_(std::make_unique<Map>()) {}
OrderStamps::~OrderStamps() = default;

bool OrderStamps::isOrderWrite(const QByteArray& method, const QString& path)
{
  return method.toUpper() != "GET" && path.contains(QLatin1String("/store/order")) &&
         !path.contains(QLatin1String("batch-sync"));
}

void OrderStamps::noteFromBody(const Json& body)
{
  if (!body.is_object()) return;
  const Json* record = pickRecord(body);
  if (!record) return;
  const auto id = coerceString(jsonField(*record, "id"));
  const auto text = coerceString(jsonField(*record, "updated_at"));
  if (!id || id->isEmpty() || !text) return;

  Stamp stamp{*text, coerceDateTime(jsonField(*record, "updated_at"))};
  Map& m = *map_;
  if (auto it = m.index.find(*id); it != m.index.end()) {
    auto node = it.value();
    if (newer(stamp, node->second)) node->second = stamp;
    m.order.splice(m.order.end(), m.order, node);
    return;
  }
  m.order.emplace_back(*id, stamp);
  m.index.insert(*id, std::prev(m.order.end()));
  while (static_cast<int>(m.order.size()) > kMaxOrders) {
    m.index.remove(m.order.front().first);
    m.order.pop_front();
  }
}

std::optional<OrderStamps::Stamp> OrderStamps::stampFor(const QString& orderId) const
{
  const Map& m = *map_;
  const auto it = m.index.constFind(orderId);
  if (it == m.index.constEnd()) return std::nullopt;
  return it.value()->second;
}

int OrderStamps::size() const { return static_cast<int>(map_->order.size()); }

void OrderStampNoter::onReply(const HttpResponse& response)
{
  if (stamps_ && OrderStamps::isOrderWrite(response.request.method, response.request.path))
    stamps_->noteFromBody(response.data);
}

}  // namespace vel
