#include <QtCore/QPointer>

#include <QCoroFuture>
#include <QCoroTask>
#include <nlohmann/json.hpp>

#include "core/async/async.h"
#include "core/helpers/cache_helper.h"
#include "core/network/http_helper.h"
#include "core/env/device_identity.h"
#include "core/session/session_end.h"
#include "features/home/presentation/layout_cubit.h"
#include "core/observability/report_caught.h"
#include "core/routes/app_router.h"

namespace vel {

namespace {

constexpr qint64 kStepMs = 5000;

QCoro::Task<bool> finished(QCoro::Task<void> task) {
  co_await std::move(task);
  co_return true;
}

// The back end's side of the sign-out: three steps in order, each given at
// most 5 s. Nobody waits for them and a failed step neither stops the next
// one nor changes anything on the device.
// The push token goes last; the drop is held by the call, which may outlive
// the holder. So may it outlive the helper and the store, which go with
// their root: the steps left then are not sent, and the device's ids are
// not read.
QCoro::Task<void> tellBackend(QPointer<HttpHelper> http, QPointer<CacheHelper> prefs, QString token, QString rowId,
                              std::shared_ptr<PushTokenDrop> pushToken) {
  HttpCallOptions five;
  five.receiveTimeoutMs = kStepMs;
  five.sendTimeoutMs = kStepMs;
  try {
    nlohmann::ordered_json body = nlohmann::ordered_json::object();
    if (prefs) body["mac_address"] = (co_await DeviceIdentity::pseudoMac(*prefs)).toStdString();
    if (prefs) body["device_id"] = (co_await DeviceIdentity::id(*prefs)).toStdString();
    if (http)
      co_await withTimeout(http->postDataWithToken(token, QStringLiteral("/auth/user/logout"), body, {}, five),
                           kStepMs);
  } catch (...) {
    reportCaught(u"the sign-out call");
  }
  if (http && !token.isEmpty() && !rowId.isEmpty()) {
    try {
      co_await withTimeout(http->deleteDataWithToken(
                               token, QStringLiteral("/store/notifications/device-token/") + rowId, {}, five),
                           kStepMs);
    } catch (...) {
      reportCaught(u"removing the push token on the back end");
    }
  }
  try {
    if (pushToken) co_await withTimeout(finished(pushToken->deleteToken()), kStepMs);
  } catch (...) {
    reportCaught(u"dropping the push token");
  }
}

}  // namespace

QCoro::Task<void> PushTokenDrop::deleteToken() { co_return; }

QCoro::Task<void> LayoutCubit::logout() {
  auto s = state();
  s.session = LayoutCubitState::Session::loggingOut;
  s.last = LayoutState{LayoutStateKind::logoutLoading};
  ++s.emission;
  emitState(s);
  resetAccountScopedState();
  const QString token = prefs_.getDataString(QStringLiteral("token")).value_or(QString());
  const QString rowId = prefs_.getDataString(QStringLiteral("fcm_device_row_id")).value_or(QString());
  tellBackend(QPointer<HttpHelper>(&http_), QPointer<CacheHelper>(&prefs_), token, rowId, services_.pushToken);
  QPointer<LayoutCubit> self(this);
  // The session's keys are forgotten even when the holder goes meanwhile.
  const QPointer<CacheHelper> prefs(&prefs_);
  // The same account reset as a forced sign-out: alerts, the store theme, the
  // offline PIN, parked carts, training mode and the first-run gates.
  // Held for the whole reset: the router and the session end may go with
  // their root meanwhile.
  const std::shared_ptr<Navigation> navigation = services_.router ? services_.router->sharedNavigation() : nullptr;
  const std::shared_ptr<SessionEnd> sessionEnd = services_.sessionEnd;
  if (sessionEnd) co_await sessionEnd->accountReset().resetAccount(navigation.get());
  for (const char* key : {"token", "branchId", "userdata", "current_shift_data", "fcm_device_row_id"})
    if (prefs) co_await prefs->removeData(QString::fromLatin1(key));
  if (!self) co_return;
  auto done = self->state();
  done.session = LayoutCubitState::Session::loggedOut;
  done.last = LayoutState{LayoutStateKind::logoutSuccess};
  ++done.emission;
  self->emitState(done);
}

}  // namespace vel
