/*
 * Keeps the feed and the unread flag in step with the back end, folding overlapping requests into
 * one. fetchList and refreshBadge publish a future while they run, so a second caller waits on it
 * instead of asking again; runLoad and runBadge do the work behind them. The mark-read methods
 * write first, then reload the list silently and force a new count. Since the cubit may be deleted
 * while a request is out, a QPointer is checked before members are touched again.
 */
#include "features/notifications/presentation/notifications_cubit.h"

#include <QtCore/QPointer>
#include <QtCore/QPromise>

#include <QCoroFuture>
#include <QCoroTask>

#include "core/errors/failures.h"
#include "core/network/http_types.h"
#include "core/widgets/notices/app_notice.h"
#include "features/notifications/domain/notification_tiers.h"
#include "features/notifications/services/fcm_service.h"

namespace vel {

namespace {

QString notificationsFailureText(const NotificationsRequestError& e)
{
  if (e.error) return AppNotice::messageFor(ServerFailure::fromTransportError(*e.error));
  return AppNotice::genericText();
}

}  // namespace

NotificationsCubit::NotificationsCubit(std::shared_ptr<NotificationsRepo> repo, FcmService& fcm, QObject* parent)
    : Cubit(NotificationsState{}, parent), repo_(std::move(repo)), badgeTimer_(this)
{
  badgeTimer_.setInterval(kBadgeEveryMs);
  connect(&badgeTimer_, &ClockTimer::timeout, this, [this] { (void)refreshBadge(false); });
  foreground_ = connect(&fcm, &FcmService::foregroundMessage, this, &NotificationsCubit::onForeground);
  connect(this, &CubitBase::closedChanged, this, &NotificationsCubit::shutDown);
}

NotificationsCubit::~NotificationsCubit() = default;

// Runs on close, not only on deletion: a closed cubit may live on, and must neither poll nor react
// to pushes.
void NotificationsCubit::shutDown()
{
  QObject::disconnect(foreground_);
  badgeTimer_.stop();
}

void NotificationsCubit::setUnread(bool on)
{
  if (isClosed() || hasUnread_ == on) return;
  hasUnread_ = on;
  emit hasUnreadChanged();
}

QCoro::Task<void> NotificationsCubit::fetchList(bool silent)
{
  if (loadFlight_) {
    // The future is copied because the caller that owns the flight resets loadFlight_ while this
    // one is suspended. The joined load keeps its own silent flag; this caller's is not used.
    QFuture<void> running = *loadFlight_;
    co_await running;
    co_return;
  }
  auto done = std::make_shared<QPromise<void>>();
  done->start();
  loadFlight_ = done->future();
  // Polling starts with the first list load, not in the constructor, and is not started again once
  // the cubit is closed.
  if (!badgeTimer_.isActive() && !isClosed()) badgeTimer_.start();
  (void)refreshBadge(false);
  QPointer<NotificationsCubit> self(this);
  co_await runLoad(silent);
  // Cleared before finish(), so a waiter that resumes can start a new load. finish() runs even if
  // the cubit is gone, as joined callers still hold the future.
  if (self) self->loadFlight_.reset();
  done->finish();
}

QCoro::Task<void> NotificationsCubit::runLoad(bool silent)
{
  QPointer<NotificationsCubit> self(this);
  // The loading state is for an empty feed only; a reload keeps the present items on screen.
  if (!silent && items_.empty() && !isClosed()) emitState(NotificationsState{NotificationsState::Kind::loading});
  std::optional<QString> failure;
  nlohmann::ordered_json list;
  try {
    list = co_await repo_->fetchList();
  } catch (const NotificationsRequestError& e) {
    failure = notificationsFailureText(e);
  } catch (...) {
    failure = AppNotice::genericText();
  }
  if (!self) co_return;
  if (failure) {
    if (!silent && !isClosed()) emitState(NotificationsState{NotificationsState::Kind::error, {}, *failure});
    co_return;
  }
  std::vector<NotificationEntity> next;
  int skipped = 0;
  QString firstWhy;
  QStringList fresh;
  for (const auto& item : list) {
    QString why;
    std::optional<NotificationEntity> e = NotificationEntity::fromJson(item, &why);
    // One unreadable item leaves the rest of the feed on screen; it is
    // reported the first time it is met, not at every reload.
    if (!e) {
      if (skipped++ == 0) firstWhy = why;
      // The raw id and the reason together form the memory key: id 7 failing the same way on ten
      // loads is reported once, while a new reason for it is reported again. The skipped count
      // still includes it each time.
      const QString seen = QString::fromStdString(item.value("id", nlohmann::ordered_json()).dump()) + u'|' + why;
      if (!reportedBad_.contains(seen)) {
        reportedBad_.insert(seen);
        fresh << why;
      }
      continue;
    }
    if (NotificationTiers::isOwnerOnly(e->eventKey)) continue;
    next.push_back(std::move(*e));
  }
  if (!fresh.isEmpty()) addError(QStringLiteral("%1 notification(s) left out: %2").arg(fresh.size()).arg(fresh.first()));
  if (skipped > 0) emit itemsSkipped(skipped, firstWhy);
  // Kept apart from the state, because a later foreground or error state carries no items and
  // readers then fall back to items().
  items_ = next;
  if (!isClosed()) emitState(NotificationsState{NotificationsState::Kind::loaded, std::move(next)});
}

QCoro::Task<void> NotificationsCubit::refreshBadge(bool force)
{
  if (badgeFlight_) {
    QFuture<void> running = *badgeFlight_;
    co_await running;
    co_return;
  }
  // Counted at 10,000 ms, a call at 14,999 is dropped and one at 15,000 goes out. Only a
  // successful count moves lastBadgeMs_, so a failed one does not hold back the next try.
  if (!force && lastBadgeMs_ && Clock::elapsedMs() - *lastBadgeMs_ < kBadgeThrottleMs) co_return;
  auto done = std::make_shared<QPromise<void>>();
  done->start();
  badgeFlight_ = done->future();
  QPointer<NotificationsCubit> self(this);
  co_await runBadge();
  if (self) self->badgeFlight_.reset();
  done->finish();
}

QCoro::Task<void> NotificationsCubit::runBadge()
{
  if (!repo_->hasSession()) {
    setUnread(false);
    co_return;
  }
  QPointer<NotificationsCubit> self(this);
  std::optional<qint64> count;
  try {
    count = co_await repo_->quietUnreadCount();
  } catch (...) {
    // The bell keeps what it showed.
  }
  if (!self || !count) co_return;
  lastBadgeMs_ = Clock::elapsedMs();
  setUnread(*count > 0);
}

QCoro::Task<void> NotificationsCubit::markRead(QString id)
{
  QPointer<NotificationsCubit> self(this);
  // A refusal here leaves through the task to the caller, and neither the list nor the badge is
  // refreshed.
  co_await repo_->markRead(id);
  if (!self) co_return;
  co_await fetchList(true);
  if (!self) co_return;
  co_await refreshBadge(true);
}

QCoro::Task<void> NotificationsCubit::markManyRead(QStringList ids)
{
  QPointer<NotificationsCubit> self(this);
  for (const QString& id : ids) {
    // Each id has its own try, so one refusal does not stop the rest; the list and badge are
    // refreshed once, after the last.
    try {
      co_await repo_->markRead(id);
    } catch (...) {
    }
    if (!self) co_return;
  }
  co_await fetchList(true);
  if (!self) co_return;
  co_await refreshBadge(true);
}

QCoro::Task<void> NotificationsCubit::markAllRead()
{
  QPointer<NotificationsCubit> self(this);
  co_await repo_->markAllRead();
  if (!self) co_return;
  // The bell goes out at once; the forced count below can light it again if something new has
  // arrived.
  setUnread(false);
  co_await fetchList(true);
  if (!self) co_return;
  co_await refreshBadge(true);
}

void NotificationsCubit::onForeground(const PushMessage& message)
{
  const PushData data = message.data;
  if (NotificationTiers::isOwnerOnlyPush(data)) return;
  if (!NotificationTiers::isInAppOwnedPush(data)) {
    NotificationsState s{NotificationsState::Kind::foreground};
    s.title = message.title ? *message.title : pushValueText(data.value("title", PushData())).value_or(QString());
    s.body = message.body ? *message.body : pushValueText(data.value("body", PushData())).value_or(QString());
    // A fresh serial makes two pushes with the same text unequal as states.
    s.serial = ++serial_;
    emitState(std::move(s));
  }
  (void)fetchList(true);
}

}  // namespace vel
