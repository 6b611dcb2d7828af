#pragma once
// The simpler printer finder beside the printer scan: saved LAN printers that
// answer, the system's print queues, printers announced by DNS-SD and a sweep
// of each of the till's /24 networks; and the network reads other device
// parts share: a port probe, the ESC/POS real-time status, the model name and
// the till's usable IPv4 addresses. Every address it reaches lies inside its
// scan scope (the private ranges on the running till, loopback in tests).
#include <QtCore/QList>
#include <QtCore/QString>
#include <QtCore/QStringList>

#include <functional>
#include <memory>
#include <optional>

#include "features/printing/models/printer_profile.h"
#include "features/printing/scan/escpos_probe.h"
#include "features/printing/scan/os_probe.h"
#include "features/printing/scan/printer_scan_engine.h"

namespace QCoro { template <typename T> class Task; }

namespace vel {

class BluetoothPosPrinterService;
class PrintSpooler;

using PortState = TcpState;

// All false when the printer did not answer.
struct PrinterHardwareStatus {
  bool reachable = false;
  bool coverOpen = false;
  bool paperOut = false;
  bool paperLow = false;
  bool offline = false;
  // From the answers to DLE EOT 1, 2 and 4; fewer than three bytes: all false.
  static PrinterHardwareStatus fromBytes(const QByteArray& answer);
  bool operator==(const PrinterHardwareStatus&) const = default;
};

enum class DiscoverySource { saved, os, mdns, sweep };

struct DiscoveredDevice {
  QString name;
  PrinterTransport transport = PrinterTransport::network;
  DiscoverySource source = DiscoverySource::sweep;
  std::optional<QString> address;
  int port = 9100;
  std::optional<QString> detail;
  bool escPos = false;

  // "net:host:port", "os:queue", the USB address (or "usb:" and the name),
  // "bt:" and the name.
  QString key() const;
  // The detail is replaced only when a new one is given.
  DiscoveredDevice copyWith(QString newName, bool newEscPos, std::optional<QString> newDetail) const;
  bool operator==(const DiscoveredDevice&) const = default;
};

struct PrinterDiscoveryParts {
  std::shared_ptr<TcpConnector> connector;
  // The system's print queues.
  std::shared_ptr<PrintSpooler> spooler;
  // The saved profiles.
  std::shared_ptr<BluetoothPosPrinterService> printers;
  // The machine's interfaces and their addresses.
  std::function<QList<NetInterfaceFacts>()> interfaces;
  // Where the sweep, the saved probes and DNS-SD answers may reach, and
  // where the DNS-SD query goes.
  ScanScope scope;
};

class PrinterDiscoveryService {
 public:
  static constexpr qint64 kProbeMs = 400;
  static constexpr qint64 kStatusMs = 1'200;
  static constexpr qint64 kEnrichStatusMs = 700;
  static constexpr qint64 kModelReadMs = 700;
  static constexpr int kSweepConcurrency = 24;

  explicit PrinterDiscoveryService(PrinterDiscoveryParts parts) : p_(std::move(parts)) {}

  // Never fails: a failure is classified.
  QCoro::Task<PortState> probePort(QString host, int port, qint64 timeoutMs = kProbeMs);
  QCoro::Task<PrinterHardwareStatus> readStatus(QString host, int port, qint64 timeoutMs = kStatusMs);
  // GS I 67: printable characters without "_", trimmed; none when empty.
  QCoro::Task<std::optional<QString>> readModel(QString host, int port);
  // The interfaces' IPv4 addresses that are not virtual, VPN or carrier-grade
  // and lie in the scope, in interface order; never fails.
  QStringList localIPv4() const;
  // The first three parts of a four-part address, else the address itself.
  static QString subnetPrefix(const QString& address);
  static bool sameSubnet(const QString& a, const QString& b) { return subnetPrefix(a) == subnetPrefix(b); }
  // Whether `address` lies in one of the scope's ranges.
  bool inScope(const QString& address) const;

  // Called with each printer found, never the same key twice; answering
  // false ends the discovery.
  using OnFound = std::function<bool(const DiscoveredDevice&)>;
  QCoro::Task<void> discover(OnFound onFound);
  QCoro::Task<QList<DiscoveredDevice>> browseMdns();
  // prefix.1 to prefix.254 on 9100, 9101 and 4000, 24 probes at a time.
  QCoro::Task<void> sweepSubnet(QString address, OnFound onFound);
  // A saved LAN printer found again elsewhere: an announced one of its name
  // at once, else the one ESC/POS printer found, else the one printer found.
  QCoro::Task<std::optional<DiscoveredDevice>> refind(PrinterProfile profile);

 private:
  QCoro::Task<DiscoveredDevice> enrich(DiscoveredDevice printer);

  PrinterDiscoveryParts p_;
};

}  // namespace vel
