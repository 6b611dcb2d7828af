#include <QCoroFuture>
#include <QCoroTask>
#include <nlohmann/json.hpp>

#include "core/helpers/cache_helper.h"
#include "core/network/http_helper.h"
#include "core/session/device_identity.h"
#include "core/theme/pos_theme_controller.h"
#include "features/auth/data/offline_pin_verifier.h"
#include "features/home/presentation/layout_cubit.h"

namespace vel {

namespace {

// The back end's side of the sign-out; nobody waits for it and its
// failures change nothing on the device.
QCoro::Task<void> tellBackend(QString token, QString rowId) {
  HttpCallOptions five;
  five.receiveTimeoutMs = 5000;
  five.sendTimeoutMs = 5000;
  nlohmann::ordered_json body = nlohmann::ordered_json::object();
  body["mac_address"] = (co_await DeviceIdentity::pseudoMac()).toStdString();
  body["device_id"] = (co_await DeviceIdentity::id()).toStdString();
  co_await HttpHelper::postDataWithToken(token, QStringLiteral("/auth/user/logout"), body, {}, five);
  if (!token.isEmpty() && !rowId.isEmpty())
    co_await HttpHelper::deleteDataWithToken(token, QStringLiteral("/store/notifications/device-token/") + rowId, {},
                                             five);
}

}  // namespace

QCoro::Task<void> LayoutCubit::logout() {
  auto s = state();
  s.session = LayoutCubitState::Session::loggingOut;
  emitState(s);
  resetAccountScopedState();
  const QString token = CacheHelper::getDataString(QStringLiteral("token")).value_or(QString());
  const QString rowId = CacheHelper::getDataString(QStringLiteral("fcm_device_row_id")).value_or(QString());
  tellBackend(token, rowId);
  for (const char* key : {"token", "branchId", "userdata", "current_shift_data", "fcm_device_row_id"})
    co_await CacheHelper::removeData(QString::fromLatin1(key));
  co_await PosThemeController::instance().clear();
  co_await OfflinePinVerifier::clear();
  auto done = state();
  done.session = LayoutCubitState::Session::loggedOut;
  emitState(done);
}

}  // namespace vel
