/*
 * Reads a feed item into an entity and writes it back as a map with the keys that
 * NotificationDeepLinkRouter::resolve reads, so an inbox item can be routed by the same rules as a
 * push. The event key, link and ids are looked up on the item first and then in its nested
 * payload. Five text fields are strict and can refuse the item; the others fall back to empty,
 * unread or none.
 */
#include "features/notifications/domain/notification_entity.h"

namespace vel {

namespace {

// "payload" counts only as an object.
const PushData& entityPayload(const PushData& item)
{
  // Static, because the function returns a reference that must outlive the call.
  static const PushData kEmpty = PushData::object();
  const auto it = item.find("payload");
  return it != item.end() && it->is_object() ? *it : kEmpty;
}

// A text field that must be a string when present; false when it is not.
bool entityText(const PushData& item, const char* key, std::optional<QString>& out)
{
  const auto it = item.find(key);
  // Absent and null both succeed and leave `out` unset, which lets the caller fall back to another
  // field.
  if (it == item.end() || it->is_null()) return true;
  if (!it->is_string()) return false;
  out = QString::fromStdString(it->get<std::string>());
  return true;
}

// Takes the first candidate with text after trimming. A number counts as text, so an "order_id" of
// 42 gives "42".
std::optional<QString> entityFirst(std::initializer_list<std::pair<const PushData*, const char*>> candidates)
{
  for (const auto& [map, key] : candidates) {
    const QString v = pushField(*map, key);
    if (!v.isEmpty()) return v;
  }
  return std::nullopt;
}

std::optional<QDateTime> entityTime(const QString& text)
{
  QDateTime at = QDateTime::fromString(text.trimmed(), Qt::ISODateWithMs);
  if (!at.isValid()) at = QDateTime::fromString(text.trimmed(), Qt::ISODate);
  // An unreadable date costs the item its time, not its place in the feed.
  if (!at.isValid()) return std::nullopt;
  return at.toLocalTime();
}

}  // namespace

bool NotificationEntity::isOrderish(const QString& eventKey)
{
  return eventKey.startsWith(u"order.") || eventKey.startsWith(u"orders.") || eventKey.startsWith(u"payment.") ||
         eventKey.startsWith(u"payments.");
}

std::optional<NotificationEntity> NotificationEntity::fromJson(const PushData& item, QString* why)
{
  if (!item.is_object()) {
    if (why) *why = QStringLiteral("the item is not an object");
    return std::nullopt;
  }
  const PushData& payload = entityPayload(item);
  std::optional<QString> title, subject, body, bodyMd, created;
  for (auto [key, out] : {std::pair{"title", &title}, std::pair{"subject", &subject}, std::pair{"body", &body},
                          std::pair{"body_md", &bodyMd}, std::pair{"created_at", &created}}) {
    // "subject" and "body_md" are held to the same rule as the fields they stand in for, even when
    // those are present.
    if (!entityText(item, key, *out)) {
      if (why) *why = QStringLiteral("\"%1\" is not text").arg(QLatin1String(key));
      return std::nullopt;
    }
  }
  NotificationEntity e;
  const auto idIt = item.find("id");
  if (idIt != item.end()) e.id = pushValueText(*idIt).value_or(QString());
  e.eventKey = entityFirst({{&item, "event_key"}, {&payload, "event_key"}}).value_or(QString());
  // "subject" steps in when "title" is absent or null; an empty "title" stays empty. The body
  // works the same way.
  e.title = title ? *title : subject.value_or(QString());
  e.body = body ? *body : bodyMd.value_or(QString());
  const auto readAt = item.find("read_at");
  // Only a JSON true counts for "is_read", not 1 or "true". Any non-null "read_at" marks the item
  // read as well.
  e.isRead = item.value("is_read", PushData()) == true || (readAt != item.end() && !readAt->is_null());
  if (created) e.createdAt = entityTime(*created);
  e.deepLink = entityFirst({{&item, "deep_link"}, {&item, "route_mobile"}, {&payload, "deep_link"}, {&payload, "route_mobile"}});

  e.orderId = entityFirst({{&item, "order_id"}, {&payload, "order_id"}});
  if (!e.orderId) {
    // An entity id is not always an order's, so it needs a link or event key that points to
    // orders. With entity id 42, "order.ready" gives order 42, while "inventory.restocked" without
    // a link gives none.
    const std::optional<QString> entity = entityFirst({{&item, "entity_id"}, {&payload, "entity_id"}});
    if (entity) {
      QString path = e.deepLink.value_or(QString());
      if (const qsizetype q = path.indexOf(u'?'); q >= 0) path = path.left(q);
      path = path.trimmed();
      if (path == u"/orders" || path == u"/OrdersScreen" || path.toLower().startsWith(u"/orders") || isOrderish(e.eventKey))
        e.orderId = entity;
    }
  }
  return e;
}

PushData NotificationEntity::toRoutingData() const
{
  PushData data = PushData::object();
  if (deepLink) data["deep_link"] = deepLink->toStdString();
  if (orderId) data["order_id"] = orderId->toStdString();
  if (!eventKey.isEmpty()) data["action"] = eventKey.toStdString();
  // The type lets the router choose the orders tab when there is no link to decide, even if the
  // event key is empty and only an order id is known.
  if (isOrderish(eventKey) || orderId) data["type"] = "order";
  return data;
}

}  // namespace vel
