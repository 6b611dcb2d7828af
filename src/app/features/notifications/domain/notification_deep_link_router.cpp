/*
 * Turns a payload into one navigation target by trying its signs in a fixed order: a known link, a
 * shift action, signs of an order, and last the inbox. The order id and the pending flag are
 * worked out before the link is looked at, because an orders link needs them too. Field reads go
 * through pushField, so a missing field is simply an empty string in the comparisons.
 */
#include "features/notifications/domain/notification_deep_link_router.h"

#include <QtCore/QStringList>
#include <QtCore/QUrlQuery>

namespace vel {

namespace {

// The dot is part of the prefix, so "ordering.x" does not count as an order action.
bool routerOrderAction(const QString& action)
{
  return action.startsWith(u"orders.") || action.startsWith(u"order.") || action.startsWith(u"payments.") ||
         action.startsWith(u"payment.");
}

// Makes an empty text "none", so that later steps can fall back by testing for presence.
std::optional<QString> routerPresent(const QString& v)
{
  if (v.isEmpty()) return std::nullopt;
  return v;
}

}  // namespace

bool NotificationDeepLinkRouter::isOrdersPath(const QString& path)
{
  if (path == u"/orders" || path == u"/OrdersScreen" || path == u"/orders/" || path == u"/MyOrderScreen") return true;
  const QString lower = path.toLower();
  // The slash in the prefix lets "/orders/55" in and keeps "/ordersummary" out. The 55 is not read
  // as an id.
  return lower == u"/orders" || lower == u"/ordersscreen" || lower.startsWith(u"/orders/");
}

bool NotificationDeepLinkRouter::isShiftAction(const QString& action)
{
  if (!action.startsWith(u"employees.") && !action.startsWith(u"shift.")) return false;
  // Everything after the first dot must match: "shift.closed" passes, "employees.shift.closed"
  // does not.
  const QString rest = action.mid(action.indexOf(u'.') + 1);
  return rest == u"opened" || rest == u"closed" || rest == u"forced_closed";
}

std::optional<PosNavTarget> NotificationDeepLinkRouter::resolve(const PushData& payload)
{
  if (!payload.is_object() || payload.empty()) return std::nullopt;

  const std::optional<QString> link = firstNonEmpty(payload, {"deep_link", "route_mobile"});
  const QString type = pushField(payload, "type");
  const QString entityType = pushField(payload, "entity_type");
  const QString action = pushField(payload, "action");
  QString module = pushField(payload, "module");
  // A module that was sent wins; otherwise "payments.failed" gives "payments".
  if (module.isEmpty() && action.contains(u'.')) module = action.left(action.indexOf(u'.'));

  const bool orderish = entityType == u"order" || entityType == u"payment" || type == u"order" ||
                        type == u"payment" || routerOrderAction(action);
  std::optional<QString> orderId;
  // "entity_id" may name something other than an order, so it counts as the order id only when
  // another field speaks of an order or payment. "order_id" needs no such support.
  if (orderish) orderId = routerPresent(pushField(payload, "entity_id"));
  if (!orderId) orderId = routerPresent(pushField(payload, "order_id"));

  const QString status = pushField(payload, "status");
  const bool pending = status == u"pos_review" || action == u"orders.created" || action == u"order.created";

  if (link) {
    const qsizetype q = link->indexOf(u'?');
    // The query is cut off before matching: "/orders?order_id=42" matches as "/orders", and the 42
    // then takes precedence over an id from the payload's fields.
    const QString path = (q < 0 ? *link : link->left(q)).trimmed();
    if (isOrdersPath(path)) {
      std::optional<QString> queryId;
      if (q >= 0) queryId = routerPresent(QUrlQuery(link->mid(q + 1)).queryItemValue(QStringLiteral("order_id"), QUrl::FullyDecoded).trimmed());
      return PosNavTarget{PosNavKind::ordersTab, std::nullopt, queryId ? queryId : orderId, pending};
    }
    if (path == u"/notifications" || path == u"/notificationScreen") return PosNavTarget{PosNavKind::inboxTab, {}, {}, false};
    static const QStringList routes = {QStringLiteral("/notification-preferences"), QStringLiteral("/shift"),
                                       QStringLiteral("/performance"), QStringLiteral("/profileScreen"),
                                       QStringLiteral("/hardware-hub"), QStringLiteral("/printer-settings")};
    // A whole, case-sensitive match. The route comes out without its query, and an unlisted path
    // falls through to the checks below.
    if (routes.contains(path)) return PosNavTarget{PosNavKind::goRoute, path, {}, false};
  }
  // Comes before the order checks, so a shift push that also carries an "order_id" still opens the
  // shift page.
  if (isShiftAction(action)) return PosNavTarget{PosNavKind::goRoute, QStringLiteral("/shift"), {}, false};
  if (entityType == u"order" || type == u"order" || module == u"orders" || module == u"order" ||
      module == u"payments" || module == u"payment" || routerOrderAction(action) || orderId)
    return PosNavTarget{PosNavKind::ordersTab, std::nullopt, orderId, pending};
  return PosNavTarget{PosNavKind::inboxTab, {}, {}, false};
}

}  // namespace vel
