#pragma once
// Whether the device has a network link, for the table screens' server
// actions: Wi-Fi, mobile data, Ethernet and VPN count as online; none,
// Bluetooth and anything else as offline. It reads the link type only and
// never probes the back end (NetStatus does). Online until the first
// answer; `online` changes only when an answer differs from it.
// QML: OnlineGate { id: gate } and the content binds gate.online.
#include <QtCore/QObject>
#include <QtQml/qqmlregistration.h>

#include <memory>

#include "core/network/net_status.h"

namespace vel {

class OnlineGate : public QObject {
  Q_OBJECT
  QML_ELEMENT
  Q_PROPERTY(bool online READ online NOTIFY onlineChanged)

 public:
  // The system's connectivity, as a view makes it.
  explicit OnlineGate(QObject* parent = nullptr);
  // Over `link` (a test's).
  OnlineGate(std::unique_ptr<ConnectivitySource> link, QObject* parent = nullptr);
  ~OnlineGate() override;

  bool online() const { return online_; }
  static bool countsAsOnline(ConnectivitySource::Status status);

 signals:
  void onlineChanged();

 private:
  void take(ConnectivitySource::Status status);
  std::unique_ptr<ConnectivitySource> link_;
  bool online_ = true;
};

}  // namespace vel
