/*
 * Sends a regular sign of life to the back end and hands its answer to the rest of the till. A
 * timer drives the beats, and each one gathers the peripheral lines, identity, version and mute
 * state into one body. The object may be destroyed during a wait, so a beat checks a guarded
 * pointer before it goes back to the members.
 */
#include "features/printing/scan/device_heartbeat.h"
#include "core/helpers/cache_helper.h"

#include <QCoroTask>

#include "core/env/app_info.h"
#include "core/env/device_identity.h"
#include "core/network/http_helper.h"
#include "core/observability/report_caught.h"
#include "core/time/clock.h"

namespace vel {

DeviceHeartbeat::DeviceHeartbeat(HttpHelper& http, CacheHelper& prefs, HeartbeatPorts& peers, AppInfo appInfo,
                                 QObject* parent)
    : QObject(parent), http_(http), prefs_(prefs), peers_(peers), appInfo_(std::move(appInfo)) {}

DeviceHeartbeat::~DeviceHeartbeat() = default;

void DeviceHeartbeat::start()
{
  // A second call must not add another timer.
  if (timer_) return;
  timer_ = new ClockTimer(this);
  timer_->setInterval(kIntervalMs);
  connect(timer_, &ClockTimer::timeout, this, [this] { beat(); });
  timer_->start();
  beat();
}

QCoro::Task<void> DeviceHeartbeat::beat()
{
  QPointer<DeviceHeartbeat> self(this);
  // A copy in the coroutine's own frame, so the version can be awaited even if the heartbeat is
  // destroyed meanwhile.
  const AppInfo appInfo = appInfo_;
  try {
    nlohmann::ordered_json peripherals = co_await peers_.peripherals();
    if (!self) co_return;
    const QString token = self->http_.token();
    if (token.isEmpty()) co_return;
    nlohmann::ordered_json body = nlohmann::ordered_json::object();
    body["device_id"] = (co_await DeviceIdentity::id(self->prefs_)).toStdString();
    body["app_version"] = (co_await appInfo.versionWithBuild()).toStdString();
    if (!self) co_return;
    const nlohmann::ordered_json mute = self->peers_.muteFields();
    if (mute.is_object())
      for (auto it = mute.begin(); it != mute.end(); ++it) body[it.key()] = it.value();
    // Set after the mute fields, so none of them can replace it; anything but an array is sent as
    // [].
    body["peripherals"] = peripherals.is_array() ? std::move(peripherals) : nlohmann::ordered_json::array();
    const HttpResult r = co_await self->http_.postDataWithToken(token, kPath, HttpBody(body));
    if (!self || !r.ok()) co_return;
    if (r.data().is_object()) self->peers_.applyAnswer(r.data());
  } catch (...) {
    reportCaught(u"sending the device heartbeat");
  }
}

}  // namespace vel
