#pragma once
// Where on the till a tapped push or an opened inbox item lands. Only the
// till's own fixed paths can come out as a route: a payload's link that is
// not one of them never decides, so outside text cannot open a page the
// table does not name.
#include <QtCore/QString>

#include <optional>

#include "features/notifications/domain/push_data.h"

namespace vel {

enum class PosNavKind { goRoute, ordersTab, inboxTab };

struct PosNavTarget {
  PosNavKind kind = PosNavKind::inboxTab;
  std::optional<QString> route;
  std::optional<QString> orderId;
  bool pendingApproval = false;
  bool operator==(const PosNavTarget&) const = default;
};

class NotificationDeepLinkRouter {
 public:
  // None for an empty map (or anything that is not a map).
  static std::optional<PosNavTarget> resolve(const PushData& payload);
  static bool isOrdersPath(const QString& path);
  static bool isShiftAction(const QString& action);
};

}  // namespace vel
