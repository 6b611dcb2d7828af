#pragma once
// The notifications state holder. Small form: built on its own repository;
// the inbox and the foreground push listener arrive with notifications.
#include <memory>

#include "core/state/cubit.h"
#include "features/notifications/data/notifications_repo.h"

namespace vel {

struct NotificationsState {
  int unread = 0;
  bool operator==(const NotificationsState&) const = default;
};

class NotificationsCubit : public Cubit<NotificationsState> {
  Q_OBJECT
  Q_PROPERTY(int unread READ unread NOTIFY stateChanged)

 public:
  explicit NotificationsCubit(std::shared_ptr<NotificationsRepo> repo, QObject* parent = nullptr)
      : Cubit(NotificationsState{}, parent), repo_(std::move(repo)) {}
  int unread() const { return state().unread; }

 private:
  std::shared_ptr<NotificationsRepo> repo_;
};

}  // namespace vel
