#pragma once
// The device heartbeat: tells the back end this till is alive, which app it
// runs and whether its sounds are muted, every 60 s from the main screen's
// start and at once when the device-waiting cover asks again, with the
// health line of each peripheral. Its answer may carry remote test prints
// and a remote unmute.
#include <QtCore/QObject>
#include <QtCore/QPointer>
#include <nlohmann/json.hpp>

#include "core/env/app_info.h"

namespace QCoro { template <typename T> class Task; }

namespace vel {

class CacheHelper;
class ClockTimer;
class HttpHelper;

// What the heartbeat carries for, and hands back to, the rest of the till.
class HeartbeatPorts {
 public:
  virtual ~HeartbeatPorts() = default;
  // "mute" and "mute_until" of the quick mute.
  virtual nlohmann::ordered_json muteFields() = 0;
  // The peripheral lines refreshed now, as the heartbeat's "peripherals";
  // asked on every beat, also while nobody is signed in.
  virtual QCoro::Task<nlohmann::ordered_json> peripherals() = 0;
  virtual void applyAnswer(const nlohmann::ordered_json& body) = 0;
};

class DeviceHeartbeat : public QObject {
  Q_OBJECT

 public:
  static constexpr qint64 kIntervalMs = 60'000;
  static inline const QString kPath = QStringLiteral("/store/pos-devices/heartbeat");

  // `http`, `prefs` and `peers` outlive the heartbeat; `appInfo` gives the
  // version it sends.
  DeviceHeartbeat(HttpHelper& http, CacheHelper& prefs, HeartbeatPorts& peers, AppInfo appInfo,
                  QObject* parent = nullptr);
  ~DeviceHeartbeat() override;

  // Once for the process: a beat now and every 60 s after.
  void start();
  bool started() const { return timer_ != nullptr; }
  // The lines are refreshed first; without a stored token nothing is sent;
  // every failure is swallowed (the next beat comes with the timer).
  QCoro::Task<void> beat();

 private:
  HttpHelper& http_;
  CacheHelper& prefs_;
  HeartbeatPorts& peers_;
  AppInfo appInfo_;
  ClockTimer* timer_ = nullptr;
};

}  // namespace vel
