#pragma once
// The inbox's shape: what needs a look first, the rest below, and runs of
// the same event folded into one group. Pure, so the page and the
// benchmark build it the same way.
#include <QtCore/QDateTime>
#include <QtCore/QString>

#include <optional>
#include <vector>

#include "features/notifications/domain/notification_entity.h"

namespace vel {

struct InboxGroup {
  std::vector<NotificationEntity> items;  // at least one
  QString key() const { return QStringLiteral("g:") + items.front().id; }
  bool anyUnread() const;
};

struct InboxSections {
  std::vector<InboxGroup> attention;
  std::vector<InboxGroup> earlier;
};

bool isAttentionEvent(const QString& eventKey);
InboxSections buildInboxSections(const std::vector<NotificationEntity>& items);
// "3 orders canceled": the count and the label of the first item's event.
QString inboxGroupTitle(const InboxGroup& group, bool arabic);
QString relativeTimeLabel(const std::optional<QDateTime>& createdAt, bool arabic, const QDateTime& now);

}  // namespace vel
