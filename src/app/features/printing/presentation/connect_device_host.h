#pragma once
// Opens the connect-device wizard over the window: one wizard at a time,
// made over the till's ports; it goes when its dialog closes.
#include <QtCore/QObject>
#include <QtQml/qqmlregistration.h>

#include <memory>
#include <optional>

#include "features/printing/presentation/connect_device_flow.h"

namespace QCoro { template <typename T> class Task; }

namespace vel {

class ConnectDeviceHost : public QObject {
  Q_OBJECT
  Q_PROPERTY(QObject* flow READ flowObject NOTIFY flowChanged)

 public:
  // `ports` outlives the host.
  explicit ConnectDeviceHost(ConnectDevicePorts& ports, QObject* parent = nullptr) : QObject(parent), ports_(ports) {}
  ~ConnectDeviceHost() override;

  // A new wizard at the kind picker, or at `kind` when one is named.
  Q_INVOKABLE void open(const QString& kind = QString()) { open(kind, std::nullopt); }
  // The same, taking the place of `replacing` when one is named.
  void open(const QString& kind, std::optional<PrinterProfile> replacing);
  // Opens the wizard and waits until it closes: true when it saved or
  // paired something.
  QCoro::Task<bool> openAndWait(QString kind, std::optional<PrinterProfile> replacing = std::nullopt);
  ConnectDeviceFlow* flow() const { return flow_.get(); }
  QObject* flowObject() const { return flow_.get(); }
  // How the last wizard closed.
  bool lastChanged() const { return lastChanged_; }

 signals:
  void flowChanged();
  void finished(bool changed);

 private:
  ConnectDevicePorts& ports_;
  std::shared_ptr<ConnectDeviceFlow> flow_;
  bool lastChanged_ = false;
};

}  // namespace vel
