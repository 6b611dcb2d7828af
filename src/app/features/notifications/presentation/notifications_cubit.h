#pragma once
// The app-wide notifications holder: the feed's items, the unread flag
// behind the bell, marking read, and the foreground pushes the inbox
// announces. One load and one badge refresh at a time; the bell asks the
// back end at most every 5 seconds unless a mark-read forces it.
#include <QtCore/QFuture>
#include <QtCore/QMetaObject>
#include <QtCore/QSet>
#include <QtCore/QString>
#include <QtCore/QStringList>

#include <memory>
#include <optional>
#include <vector>

#include "core/state/cubit.h"
#include "core/time/clock.h"
#include "features/notifications/data/notifications_repo.h"
#include "features/notifications/domain/notification_entity.h"

namespace QCoro { template <typename T> class Task; }

namespace vel {

class FcmService;
struct PushMessage;

struct NotificationsState {
  enum class Kind { initial, loading, loaded, error, foreground };
  Kind kind = Kind::initial;
  std::vector<NotificationEntity> items;  // loaded
  QString message;                        // error
  QString title, body;                    // foreground
  quint64 serial = 0;                     // every foreground push is news
  bool operator==(const NotificationsState&) const = default;
};

class NotificationsCubit : public Cubit<NotificationsState> {
  Q_OBJECT
  Q_PROPERTY(bool hasUnread READ hasUnread NOTIFY hasUnreadChanged)

 public:
  static constexpr qint64 kBadgeEveryMs = 60'000;
  static constexpr qint64 kBadgeThrottleMs = 5'000;

  NotificationsCubit(std::shared_ptr<NotificationsRepo> repo, FcmService& fcm, QObject* parent = nullptr);
  ~NotificationsCubit() override;

  const std::vector<NotificationEntity>& items() const { return items_; }
  bool hasUnread() const { return hasUnread_; }
  bool badgeTimerRunning() const { return badgeTimer_.isActive(); }

  QCoro::Task<void> fetchList(bool silent = false);
  QCoro::Task<void> refreshBadge(bool force = false);
  QCoro::Task<void> markRead(QString id);
  QCoro::Task<void> markManyRead(QStringList ids);
  QCoro::Task<void> markAllRead();

 signals:
  void hasUnreadChanged();
  // One or more items of a load were not readable and were left out.
  void itemsSkipped(int count, const QString& why);

 private:
  QCoro::Task<void> runLoad(bool silent);
  QCoro::Task<void> runBadge();
  void onForeground(const PushMessage& message);
  void setUnread(bool on);
  void shutDown();

  std::shared_ptr<NotificationsRepo> repo_;
  std::vector<NotificationEntity> items_;
  bool hasUnread_ = false;
  ClockTimer badgeTimer_;
  std::optional<QFuture<void>> loadFlight_;
  std::optional<QFuture<void>> badgeFlight_;
  std::optional<qint64> lastBadgeMs_;  // running time, not the wall clock's
  QSet<QString> reportedBad_;
  quint64 serial_ = 0;
  QMetaObject::Connection foreground_;
};

}  // namespace vel
