#include "features/notifications/services/fcm_service.h"

#include <QCoroTask>

namespace vel {

QCoro::Task<void> FcmService::init() { co_return; }
QCoro::Task<void> FcmService::registerTokenWithBackend() { co_return; }
QCoro::Task<bool> FcmService::isPermissionGranted() { co_return true; }
QCoro::Task<bool> FcmService::requestFromPrePrompt() { co_return true; }

}  // namespace vel
