#include "app_root/modules/notifications_module.h"

#include <QCoroTask>

namespace vel {

namespace {

// The preferences page's requests: the module's own repository.
class TillNotificationPreferences final : public NotificationPreferencesPorts {
 public:
  explicit TillNotificationPreferences(std::shared_ptr<NotificationsRepo> repo) : repo_(std::move(repo)) {}
  NotificationsRepo& repo() override { return *repo_; }

 private:
  std::shared_ptr<NotificationsRepo> repo_;
};

}  // namespace

NotificationsModule::NotificationsModule(TillCore& core)
    : TillModule(core),
      push_(core.platform().push ? core.platform().push : std::make_shared<NoPushClient>()),
      fcm_(std::make_unique<FcmService>(*push_, core.prefs(), core.http(), core.platformBranding())),
      repo_(std::make_shared<NotificationsRepo>(core.http(), core.prefs())),
      cubit_(std::make_unique<NotificationsCubit>(repo_, *fcm_)),
      inboxes_(std::make_unique<NotificationsInboxHost>(*cubit_, *fcm_)),
      preferences_(std::make_unique<TillNotificationPreferences>(repo_))
{
  core.qml().put<NotificationsInboxHost>(inboxes_.get());
  core.qml().put<NotificationPreferencesPorts>(preferences_.get());
}

NotificationsModule::~NotificationsModule() = default;

void NotificationsModule::listSeams(RootSeams& out) const
{
  addSeam(out, "NotificationsModule.pushClient", push_ != nullptr);
}

QCoro::Task<bool> NotificationsModule::permissionGranted() { return fcm_->isPermissionGranted(); }

QCoro::Task<void> NotificationsModule::requestPermission() { co_await fcm_->requestFromPrePrompt(); }

}  // namespace vel
