#include "app_root/modules/notifications_module.h"

#include <QCoroTask>

#include "features/notifications/services/fcm_service.h"

namespace vel {

NotificationsModule::NotificationsModule(TillCore& core) : TillModule(core) {}

NotificationsModule::~NotificationsModule() = default;

QCoro::Task<bool> NotificationsModule::permissionGranted() { return FcmService::isPermissionGranted(); }

QCoro::Task<void> NotificationsModule::requestPermission() { co_await FcmService::requestFromPrePrompt(); }

}  // namespace vel
