#pragma once
// The platform a test's till is built over: loopback network facts, no
// Bluetooth, an in-memory print system with no queues; the running till's
// other parts (no scale, no card terminal, the dialog over the app window).
// A test changes a part before it hands the platform to its root.
#include <QCoroTask>

#include <memory>

#include "app_root/till_platform.h"
#include "features/printing/services/bluetooth/bluetooth_printer_plugin.h"
#include "features/printing/services/lan/lan_print_route.h"
#include "memory_print_spooler.h"

namespace vtest {

// The till's network facts on a test machine: loopback only.
class LoopbackOsProbe final : public vel::OsProbe {
 public:
  QList<vel::ScanSubnet> subnets() override { return {}; }
  QStringList localAddresses() override { return {QStringLiteral("127.0.0.1")}; }
};

class NoBluetoothPlugin final : public vel::BluetoothPrinterPlugin {
 public:
  QCoro::Task<bool> permissionGranted() override { co_return false; }
  QCoro::Task<bool> isEnabled() override { co_return false; }
  QCoro::Task<QList<vel::PrinterDevice>> pairedDevices() override { co_return QList<vel::PrinterDevice>{}; }
  QCoro::Task<bool> isConnected() override { co_return false; }
  QCoro::Task<bool> connect(QString) override { co_return false; }
  QCoro::Task<void> disconnect() override { co_return; }
  QCoro::Task<bool> write(QByteArray) override { co_return false; }
};

inline vel::TillPlatform testPlatform()
{
  vel::TillPlatform platform = vel::TillPlatform::native();
  platform.printSpooler = std::make_shared<MemoryPrintSpooler>();
  platform.osProbe = std::make_shared<LoopbackOsProbe>();
  platform.bluetooth = std::make_shared<NoBluetoothPlugin>();
  return platform;
}

}  // namespace vtest
