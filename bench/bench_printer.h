#pragma once
// The till's printer service as the printing benchmarks drive it: over a
// LAN route to a fake printer, with no system print queues, no Bluetooth and
// no network facts of this machine, so only the printing path is timed.
#include <QCoroTask>

#include <memory>

#include "core/helpers/cache_helper.h"
#include "features/printing/services/bluetooth/bluetooth_printer_plugin.h"
#include "features/printing/services/bluetooth_pos_printer_service.h"
#include "features/printing/services/lan/lan_print_route.h"
#include "features/printing/services/spooler/print_spooler.h"
#include "features/printing/services/spooler/windows_print_router.h"
#include "features/printing/services/usb/android_usb_printer.h"

namespace vbench {

class NoPrintSpooler final : public vel::PrintSpooler {
 public:
  QList<vel::WindowsPrinterInfo> list() override { return {}; }
  QString defaultName() override { return {}; }
  bool canOpen(const QString&) override { return false; }
  bool portExists(const QString&) override { return false; }
  void writeRaw(const QString&, const QByteArray&, const QString&) override {}
  void writeDevice(const QString&, const QByteArray&) override {}
  bool printPdf(const QString&, const QByteArray&, const QString&) override { return false; }
};

class NoNetworkFacts final : public vel::OsProbe {
 public:
  QCoro::Task<QList<vel::ScanSubnet>> subnets() override { co_return QList<vel::ScanSubnet>{}; }
  QCoro::Task<vel::ArpTable> arpTable() override { co_return vel::ArpTable{}; }
  QCoro::Task<QList<vel::ScanFinding>> localPrinters() override { co_return QList<vel::ScanFinding>{}; }
  QStringList localAddresses() override { return {}; }
};

class NoEscPosProbe final : public vel::EscPosProbe {
 public:
  QCoro::Task<vel::EscPosIdentity> identify(QString, int, qint64, std::optional<QString>) override
  {
    co_return vel::EscPosIdentity{false};
  }
  QCoro::Task<vel::TcpState> connectState(QString, int, std::optional<QString>, qint64) override
  {
    co_return vel::TcpState::refused;
  }
};

// A scan that finds nothing.
class NoPrinterScan final : public vel::PrinterScanEngine {
 public:
  QCoro::Task<vel::ScanReport> scan(vel::PrinterScanRequest) override { co_return vel::ScanReport{}; }
};

class NoBluetooth final : public vel::BluetoothPrinterPlugin {
 public:
  QCoro::Task<bool> permissionGranted() override { co_return false; }
  QCoro::Task<bool> isEnabled() override { co_return false; }
  QCoro::Task<QList<vel::PrinterDevice>> pairedDevices() override { co_return QList<vel::PrinterDevice>{}; }
  QCoro::Task<bool> isConnected() override { co_return false; }
  QCoro::Task<bool> connect(QString) override { co_return false; }
  QCoro::Task<void> disconnect() override { co_return; }
  QCoro::Task<bool> write(QByteArray) override { co_return false; }
};

inline std::shared_ptr<vel::BluetoothPosPrinterService> benchPrinterService(vel::CacheHelper& prefs)
{
  auto lan = std::make_shared<vel::LanPrintRoute>(std::make_shared<NoNetworkFacts>(), std::make_shared<NoEscPosProbe>(),
                                                  std::make_shared<NoPrinterScan>());
  return std::make_shared<vel::BluetoothPosPrinterService>(
      prefs, std::make_shared<vel::WindowsPrintRouter>(std::make_shared<NoPrintSpooler>()), lan,
      std::make_shared<vel::AndroidUsbPrinter>(std::make_shared<vel::DesktopUsbPrinterPort>()),
      std::make_shared<NoBluetooth>());
}

// The receipt printer a manager's typed address leaves behind: the network
// printer at 127.0.0.1:`port`, the till's default and active one.
inline void useLoopbackPrinter(vel::BluetoothPosPrinterService& service, quint16 port)
{
  vel::PrinterProfile p;
  p.id = QStringLiteral("front");
  p.host = QStringLiteral("127.0.0.1");
  p.port = port;
  p.isDefault = true;
  service.saveProfiles({p});
  service.saveActiveProfileId(p.id);
  service.markPrinterConfigured();
  service.saveTransport(vel::PrinterTransport::network);
  service.saveNetworkHost(QStringLiteral("127.0.0.1"));
  service.saveNetworkPort(port);
}

}  // namespace vbench
