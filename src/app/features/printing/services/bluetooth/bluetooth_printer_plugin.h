#pragma once
// The Bluetooth printer link, which lives in the platform's printer plugin:
// permission and radio state, the paired devices, connecting, writing bytes.
// The till reaches it through the named method channel below; a desktop
// without the plugin answers that permission is granted and the radio is on,
// lists nothing and connects nothing.
#include <QtCore/QByteArray>
#include <QtCore/QList>
#include <QtCore/QString>

#include <QCoroTask>

#include "features/printing/models/printer_profile.h"

namespace vel {

class BluetoothPrinterPlugin {
 public:
  virtual ~BluetoothPrinterPlugin() = default;
  virtual QCoro::Task<bool> permissionGranted() = 0;
  virtual QCoro::Task<bool> isEnabled() = 0;
  virtual QCoro::Task<QList<PrinterDevice>> pairedDevices() = 0;
  virtual QCoro::Task<bool> isConnected() = 0;
  virtual QCoro::Task<bool> connect(QString mac) = 0;
  virtual QCoro::Task<void> disconnect() = 0;
  // Answers whether the printer took the bytes.
  virtual QCoro::Task<bool> write(QByteArray bytes) = 0;
};

// Over the method channel "velmora/bluetooth_printer": methods
// "permissionGranted", "isEnabled", "pairedDevices" (a list of maps with
// "name" and "address"), "isConnected", "connect" ({"address"}), "disconnect"
// and "write" (the bytes); each answers a boolean unless said otherwise.
class ChannelBluetoothPrinterPlugin final : public BluetoothPrinterPlugin {
 public:
  static inline const QString kChannel = QStringLiteral("velmora/bluetooth_printer");

  QCoro::Task<bool> permissionGranted() override;
  QCoro::Task<bool> isEnabled() override;
  QCoro::Task<QList<PrinterDevice>> pairedDevices() override;
  QCoro::Task<bool> isConnected() override;
  QCoro::Task<bool> connect(QString mac) override;
  QCoro::Task<void> disconnect() override;
  QCoro::Task<bool> write(QByteArray bytes) override;
};

}  // namespace vel
