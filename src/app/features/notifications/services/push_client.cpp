/*
 * Completes each push call with a fixed answer and waits on nothing, so awaiting set-up code runs
 * straight through; callers must take the absent token and absent initial message as normal
 * results.
 */
#include "features/notifications/services/push_client.h"

#include <QCoroTask>

namespace vel {

QCoro::Task<void> NoPushClient::initLocalNotifications() { co_return; }
QCoro::Task<PushPermission> NoPushClient::permission() { co_return PushPermission::authorized; }
QCoro::Task<PushPermission> NoPushClient::requestPermission() { co_return PushPermission::authorized; }
QCoro::Task<void> NoPushClient::setForegroundPresentation(bool) { co_return; }
QCoro::Task<std::optional<QString>> NoPushClient::token() { co_return std::nullopt; }
QCoro::Task<void> NoPushClient::deleteToken() { co_return; }
QCoro::Task<std::optional<PushMessage>> NoPushClient::initialMessage() { co_return std::nullopt; }

}  // namespace vel
