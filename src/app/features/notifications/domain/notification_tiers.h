#pragma once
// Which pushes a till never shows (the owner's own: billing, plans,
// approval, reviews) and which ones the till already announces on its own
// screens while it is in front (new orders, a customer arriving).
#include <QtCore/QString>

#include "features/notifications/domain/push_data.h"

namespace vel {

class NotificationTiers {
 public:
  static bool isInAppOwnedPush(const PushData& data);
  static bool isOwnerOnlyPush(const PushData& data);
  static bool isOwnerOnly(const QString& eventKey);
};

}  // namespace vel
