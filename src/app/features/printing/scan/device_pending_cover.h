#pragma once
// The cover over the main screen while the back end says this device waits
// for a manager's approval. It never decides the device is approved: the
// first store request answered again clears the flag, and the cover goes.
#include <QtCore/QObject>
#include <QtCore/QPointer>
#include <QtQml/qqmlregistration.h>

namespace vel {

class DeviceHeartbeat;
class StoreCapabilities;

class DevicePendingCover : public QObject {
  Q_OBJECT
  Q_PROPERTY(bool shown READ shown NOTIFY shownChanged)
  Q_PROPERTY(bool busy READ busy NOTIFY busyChanged)
  // English for English, Arabic for every other language.
  Q_PROPERTY(QString title READ title NOTIFY textsChanged)
  Q_PROPERTY(QString explanation READ explanation NOTIFY textsChanged)
  Q_PROPERTY(QString retryLabel READ retryLabel NOTIFY textsChanged)

 public:
  // Both outlive the cover.
  DevicePendingCover(StoreCapabilities& caps, DeviceHeartbeat& heartbeat, QObject* parent = nullptr);

  bool shown() const;
  bool busy() const { return busy_; }
  QString title() const;
  QString explanation() const;
  QString retryLabel() const;
  // Sends the heartbeat now; a second tap while it runs does nothing.
  Q_INVOKABLE void retry();

 signals:
  void shownChanged();
  void busyChanged();
  void textsChanged();

 private:
  StoreCapabilities& caps_;
  QPointer<DeviceHeartbeat> heartbeat_;
  bool busy_ = false;
};

}  // namespace vel
