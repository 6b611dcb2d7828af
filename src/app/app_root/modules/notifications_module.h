#pragma once
// Push messages and the notification feed: the push service over the
// platform's push client, the app-wide notifications holder behind the
// bell, the inbox page's state (QML: NotificationsInboxes) and the
// preferences page's requests (QML: NotificationPreferencesTill). The system
// alert permission the setup checklist asks for goes through the push
// service too.
#include <QtQml/qqml.h>
#include <QtQml/qqmlregistration.h>

#include <memory>

#include "app_root/till_core.h"
#include "features/notifications/data/notifications_repo.h"
#include "features/notifications/presentation/notification_preferences_model.h"
#include "features/notifications/presentation/notifications_cubit.h"
#include "features/notifications/presentation/notifications_inbox.h"
#include "features/notifications/services/fcm_service.h"
#include "features/notifications/services/push_client.h"

namespace QCoro { template <typename T> class Task; }

namespace vel {

class NotificationsModule final : public TillModule {
 public:
  explicit NotificationsModule(TillCore& core);
  ~NotificationsModule() override;

  void listSeams(RootSeams& out) const override;

  FcmService& fcm() { return *fcm_; }
  PushClient& pushClient() { return *push_; }
  NotificationsCubit& cubit() { return *cubit_; }
  QCoro::Task<bool> permissionGranted();
  QCoro::Task<void> requestPermission();

 private:
  std::shared_ptr<PushClient> push_;
  std::unique_ptr<FcmService> fcm_;
  std::shared_ptr<NotificationsRepo> repo_;
  std::unique_ptr<NotificationsCubit> cubit_;
  std::unique_ptr<NotificationsInboxHost> inboxes_;
  std::unique_ptr<NotificationPreferencesPorts> preferences_;
};

// What the inbox page makes its state from.
struct NotificationsInboxHostForeign {
  Q_GADGET
  QML_FOREIGN(vel::NotificationsInboxHost)
  QML_NAMED_ELEMENT(NotificationsInboxes)
  QML_SINGLETON
 public:
  static NotificationsInboxHost* create(QQmlEngine* engine, QJSEngine*) {
    return servedToQml<NotificationsInboxHost>(engine);
  }
};

// What the notification preferences page asks of the till.
struct NotificationPreferencesTillForeign {
  Q_GADGET
  QML_FOREIGN(vel::NotificationPreferencesPorts)
  QML_NAMED_ELEMENT(NotificationPreferencesTill)
  QML_SINGLETON
 public:
  static NotificationPreferencesPorts* create(QQmlEngine* engine, QJSEngine*) {
    return servedToQml<NotificationPreferencesPorts>(engine);
  }
};

}  // namespace vel
