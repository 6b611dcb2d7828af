#pragma once
// Printer changes that could not reach the branch's printer settings wait
// here, one per profile id, in the preference "device_publish_queue_v1",
// and are published again: 5 s after start, 2 s after the network returns
// and 120 s after a failed try. A refusal drops the change.
#include <QtCore/QObject>
#include <QtCore/QPointer>
#include <QtCore/QStringList>
#include <nlohmann/json.hpp>

#include "features/printing/models/printer_profile.h"
#include "features/printing/scan/station_result.h"

namespace QCoro { template <typename T> class Task; }

namespace vel {

class CacheHelper;
class ClockTimer;
class NetStatus;
class ProfilePublisher;

// The texts of a publish still waiting.
struct DevicePublishStrings {
  // "pending" and "savedPending": Arabic unless the UI is English, German,
  // Spanish, French or Chinese; "" for any other key.
  static QString t(const QString& key);
};

class DevicePublishQueue : public QObject {
  Q_OBJECT
  Q_PROPERTY(QStringList pending READ pendingList NOTIFY pendingChanged)

 public:
  static inline const QString kKey = QStringLiteral("device_publish_queue_v1");
  static constexpr qint64 kStartDelayMs = 5'000;
  static constexpr qint64 kOnlineDelayMs = 2'000;
  static constexpr qint64 kRetryDelayMs = 120'000;

  // All three outlive the queue.
  DevicePublishQueue(CacheHelper& prefs, NetStatus& net, ProfilePublisher& publisher, QObject* parent = nullptr);
  ~DevicePublishQueue() override;

  void start();
  bool started() const { return started_; }
  QCoro::Task<void> settle(PrinterProfile profile, bool remove, StationResult result);
  QCoro::Task<void> flush();

  const QSet<QString>& pending() const { return pending_; }
  QStringList pendingList() const;
  bool flushScheduled() const;
  bool flushing() const { return flushing_; }

 signals:
  void pendingChanged();

 private:
  nlohmann::ordered_json read() const;
  void write(const nlohmann::ordered_json& map);
  void schedule(qint64 ms);
  void onNet();

  CacheHelper& prefs_;
  NetStatus& net_;
  ProfilePublisher& publisher_;
  QSet<QString> pending_;
  bool started_ = false;
  bool flushing_ = false;
  ClockTimer* timer_ = nullptr;
};

}  // namespace vel
