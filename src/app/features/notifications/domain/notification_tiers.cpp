/*
 * Sorts pushes by comparing their event keys with two fixed lists. Owner events match by prefix
 * after trimming and lower-casing, in-app events by the whole key with its case kept. The key may
 * sit in "event_key", "action" or "type", so both push checks look at all three and one match is
 * enough.
 */
#include "features/notifications/domain/notification_tiers.h"

#include <QtCore/QStringList>

namespace vel {

namespace {

// Entries must be lower case, since isOwnerOnly lowers the key before comparing. The closing dot
// keeps "planning.started" from matching "plan.".
const QStringList& tierOwnerPrefixes()
{
  // "store_verified" has no dot: every key that begins with it is the owner's.
  static const QStringList prefixes = {
      QStringLiteral("subscription."),   QStringLiteral("subscriptions."), QStringLiteral("billing."),
      QStringLiteral("plan."),           QStringLiteral("plans."),         QStringLiteral("invoice."),
      QStringLiteral("invoices."),       QStringLiteral("store.approval."), QStringLiteral("store_approval."),
      QStringLiteral("store_verified"), QStringLiteral("review."),        QStringLiteral("reviews.")};
  return prefixes;
}

// Compared whole, so singular and plural spellings each need an entry of their own.
const QStringList& tierInAppKeys()
{
  static const QStringList keys = {QStringLiteral("order.created"), QStringLiteral("orders.created"),
                                   QStringLiteral("order.customer_arrived"),
                                   QStringLiteral("orders.customer_arrived"), QStringLiteral("customer_arrived")};
  return keys;
}

}  // namespace

bool NotificationTiers::isOwnerOnly(const QString& eventKey)
{
  const QString key = eventKey.trimmed().toLower();
  if (key.isEmpty()) return false;
  for (const QString& prefix : tierOwnerPrefixes())
    if (key.startsWith(prefix)) return true;
  return false;
}

bool NotificationTiers::isOwnerOnlyPush(const PushData& data)
{
  for (const char* key : {"event_key", "action", "type"})
    if (isOwnerOnly(pushField(data, key))) return true;
  return false;
}

bool NotificationTiers::isInAppOwnedPush(const PushData& data)
{
  for (const char* key : {"action", "event_key", "type"}) {
    const QString v = pushField(data, key);
    // pushField has trimmed the text but kept its case: "Order.Created" does not match.
    if (!v.isEmpty() && tierInAppKeys().contains(v)) return true;
  }
  return false;
}

}  // namespace vel
