#pragma once
// One item of the store's notification feed, read leniently from the back
// end's JSON.
#include <QtCore/QDateTime>
#include <QtCore/QString>

#include <optional>

#include "features/notifications/domain/push_data.h"

namespace vel {

struct NotificationEntity {
  QString id;
  QString eventKey;
  QString title;
  QString body;
  bool isRead = false;
  std::optional<QDateTime> createdAt;  // local time
  std::optional<QString> deepLink;
  std::optional<QString> orderId;

  // None when "title", "body" or "created_at" holds something other than
  // text; `why` then says which.
  static std::optional<NotificationEntity> fromJson(const PushData& item, QString* why = nullptr);
  // What opening the item hands to the push service's deep-link stream.
  PushData toRoutingData() const;

  static bool isOrderish(const QString& eventKey);
  bool operator==(const NotificationEntity&) const = default;
};

}  // namespace vel
