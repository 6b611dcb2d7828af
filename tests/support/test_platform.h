#pragma once
// The platform a test's till is built over: loopback network facts, no
// Bluetooth, an in-memory print system with no queues, probes whose every
// connect stays on 127.0.0.1 (ScriptedTcpConnector), a scan scope of
// loopback addresses, a LAN link on 127.0.0.1 and a recording audio output;
// the running till's other parts (no scale, no card
// terminal, the dialog over the app window). A test changes a part before it
// hands the platform to its root.
#include <QtCore/QHash>
#include <QtNetwork/QTcpSocket>

#include <QCoroTask>

#include <memory>

#include "app_root/till_platform.h"
#include "features/printing/scan/escpos_probe.h"
#include "features/printing/scan/os_probe.h"
#include "features/printing/scan/printer_scan_engine.h"
#include "features/printing/services/bluetooth/bluetooth_printer_plugin.h"
#include "features/printing/services/lan/lan_print_route.h"
#include "memory_print_spooler.h"
#include "recording_sound_output.h"

namespace vtest {

// The till's network facts on a test machine: loopback only, unless a test
// scripts subnets, an ARP cache or local printers.
class LoopbackOsProbe final : public vel::OsProbe {
 public:
  QList<vel::ScanSubnet> subnetList;
  vel::ArpTable arp;
  QList<vel::ScanFinding> local;
  int arpReads = 0;

  QCoro::Task<QList<vel::ScanSubnet>> subnets() override { co_return QList<vel::ScanSubnet>(subnetList); }
  QCoro::Task<vel::ArpTable> arpTable() override
  {
    ++arpReads;
    co_return vel::ArpTable(arp);
  }
  QCoro::Task<QList<vel::ScanFinding>> localPrinters() override { co_return QList<vel::ScanFinding>(local); }
  QStringList localAddresses() override { return {QStringLiteral("127.0.0.1")}; }
};

// Every probe connect of a test: 127.0.0.1 is dialled for real, a target
// mapped onto a loopback port dials that port, any other target answers its
// scripted state (`otherwise` when unscripted) without a socket.
class ScriptedTcpConnector final : public vel::TcpConnector {
 public:
  vel::TcpState otherwise = vel::TcpState::timeout;
  // "host:port" in the order asked.
  QStringList dials;

  void map(const QString& host, int port, quint16 loopbackPort) { mapped_.insert(key(host, port), loopbackPort); }
  void script(const QString& host, int port, vel::TcpState state) { scripted_.insert(key(host, port), state); }

  QCoro::Task<vel::TcpDial> dial(QString host, int port, std::optional<QString> source, qint64 timeoutMs) override
  {
    const QString k = key(host, port);
    dials.append(k);
    if (const auto it = mapped_.constFind(k); it != mapped_.constEnd()) {
      const QString loopback = QStringLiteral("127.0.0.1");
      const std::optional<QString> none;
      co_return co_await real_.dial(loopback, int(*it), none, timeoutMs);
    }
    if (const auto it = scripted_.constFind(k); it != scripted_.constEnd()) co_return vel::TcpDial{*it, nullptr};
    if (host == QLatin1String("127.0.0.1")) {
      const std::optional<QString> none;
      co_return co_await real_.dial(host, port, none, timeoutMs);
    }
    co_return vel::TcpDial{otherwise, nullptr};
  }

 private:
  static QString key(const QString& host, int port) { return host + QLatin1Char(':') + QString::number(port); }
  vel::SocketTcpConnector real_;
  QHash<QString, quint16> mapped_;
  QHash<QString, vel::TcpState> scripted_;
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

inline vel::ScanScope loopbackScanScope() { return vel::ScanScope::loopback(); }

inline vel::TillPlatform testPlatform()
{
  vel::TillPlatform platform = vel::TillPlatform::native();
  platform.printSpooler = std::make_shared<MemoryPrintSpooler>();
  platform.osProbe = std::make_shared<LoopbackOsProbe>();
  platform.tcpConnector = std::make_shared<ScriptedTcpConnector>();
  platform.scanScope = loopbackScanScope();
  // On 127.0.0.1 only, and on a port of the system's choosing, so that
  // tills of tests running side by side never meet.
  platform.lanLink = vel::LanLinkScope::loopbackOnly();
  platform.lanLink.httpPort = 0;
  platform.bluetooth = std::make_shared<NoBluetoothPlugin>();
  // What the till would play is recorded, never sent to the machine's
  // speakers.
  platform.audio = std::make_shared<RecordingSoundOutput>();
  return platform;
}

}  // namespace vtest
