/*
 * Remembers the newest stamp per order in a bounded map. Replies reach it through OrderStampNoter,
 * which passes the bodies of order writes to noteFromBody(); that finds the order record and hands
 * its id and stamp to note(). Reads go through stampFor(), and freshest() weighs the remembered
 * stamp against the caller's.
 */
#include "features/offline_sync/domain/order_stamps.h"

#include <QtCore/QHash>
#include <list>
#include <nlohmann/json.hpp>

#include "core/utils/json_readers.h"

namespace vel {

namespace {

using Json = nlohmann::ordered_json;

// The two "order" entries need only an id and a stamp. "data" and the body could be some other
// kind of record, so they must also have a status key:
// {"data":{"id":7,"updated_at":"...","status":"paid"}} yields the data object. The result points
// into the body and is valid only as long as the body is.
const Json* pickRecord(const Json& body)
{
  const Json& data = jsonField(body, "data");
  const Json* candidates[] = {&jsonField(body, "order"), &jsonField(data, "order"), &data, &body};
  for (int i = 0; i < 4; ++i) {
    const Json& c = *candidates[i];
    if (!c.is_object() || jsonField(c, "id").is_null() || jsonField(c, "updated_at").is_null()) continue;
    const bool orderEntry = i < 2;
    if (orderEntry || c.contains("status") || c.contains("payment_status")) return &c;
  }
  return nullptr;
}

std::optional<QDateTime> stampInstant(const std::optional<QString>& stamp)
{
  if (!stamp || stamp->trimmed().isEmpty()) return std::nullopt;
  return coerceDateTime(Json(stamp->trimmed().toStdString()));
}

}  // namespace

// Least recently noted first, so the front is dropped when the map is full.
struct OrderStamps::Map {
  std::list<std::pair<QString, Stamp>> order;
  QHash<QString, std::list<std::pair<QString, Stamp>>::iterator> index;
};

OrderStamps::OrderStamps() : map_(std::make_unique<Map>()) {}
// Defined here because unique_ptr needs the complete Map type to delete it.
OrderStamps::~OrderStamps() = default;

bool OrderStamps::isOrderWrite(const QByteArray& method, const QString& path)
{
  return method.toUpper() != "GET" && path.contains(QLatin1String("/store/order")) &&
         !path.contains(QLatin1String("batch-sync"));
}

std::optional<QString> OrderStamps::newest(const std::optional<QString>& a, const std::optional<QString>& b)
{
  // Instants are compared, not text: 10:00+02:00 is 08:00 UTC and so loses to 09:00Z on the same
  // day, though its text sorts later.
  const auto atA = stampInstant(a);
  const auto atB = stampInstant(b);
  if (!atA) return !atB && a ? a : b;
  if (!atB) return a;
  return *atB > *atA ? b : a;
}

void OrderStamps::note(const std::optional<QString>& orderId, const std::optional<QString>& stamp)
{
  if (!orderId || orderId->isEmpty()) return;
  const auto at = stampInstant(stamp);
  if (!at) return;
  Map& m = *map_;
  if (auto it = m.index.find(*orderId); it != m.index.end()) {
    auto node = it.value();
    // The stored instant can be dereferenced because only stamps that parsed get into the map. An
    // older or equal stamp leaves the entry's value alone, but the order still moves to the end.
    if (*at > *node->second.at) node->second = Stamp{*stamp, at};
    m.order.splice(m.order.end(), m.order, node);
    return;
  }
  m.order.emplace_back(*orderId, Stamp{*stamp, at});
  m.index.insert(*orderId, std::prev(m.order.end()));
  while (static_cast<int>(m.order.size()) > kMaxOrders) {
    // The index entry goes first, since its key is read from the node that pop_front() destroys.
    m.index.remove(m.order.front().first);
    m.order.pop_front();
  }
}

void OrderStamps::noteFromBody(const Json& body)
{
  if (!body.is_object()) return;
  const Json* record = pickRecord(body);
  if (!record) return;
  note(coerceString(jsonField(*record, "id")), coerceString(jsonField(*record, "updated_at")));
}

std::optional<QString> OrderStamps::latest(const std::optional<QString>& orderId) const
{
  if (!orderId) return std::nullopt;
  const auto stamp = stampFor(*orderId);
  return stamp ? std::optional<QString>(stamp->text) : std::nullopt;
}

std::optional<QString> OrderStamps::freshest(const std::optional<QString>& orderId,
                                             const std::optional<QString>& stamp) const
{
  // The caller's stamp is passed first, so it is the one returned when both name the same instant.
  return newest(stamp, latest(orderId));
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
