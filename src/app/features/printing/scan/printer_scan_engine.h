#pragma once
// The printer scan: up to six steps at once (the machine's own printers,
// the saved network printers, the ARP cache with the factory-default
// addresses, a TCP sweep of the till's subnets, mDNS announcements and typed
// addresses). Network candidates are probed through a pool of connects,
// every open port is identified once per scan, and all evidence for one
// printer is merged into one finding by its key; the report lists the best
// first. What it may reach is its ScanScope, given by the root: no address
// is probed by the scan's own search outside the scope's ranges, and the
// factory defaults and mDNS answers only inside the till's own subnets.
#include <QtCore/QList>
#include <QtCore/QStringList>

#include <memory>

#include "features/printing/scan/escpos_probe.h"
#include "features/printing/scan/mdns_probe.h"
#include "features/printing/scan/os_probe.h"
#include "features/printing/services/lan/lan_print_route.h"

namespace vel {

struct ScanScope {
  // The ranges the sweep, the ARP step, the factory defaults and mDNS
  // answers may lie in (the private ranges on the running till).
  QList<ScanSubnet> ranges{{QStringLiteral("10.0.0.0"), 8},
                           {QStringLiteral("172.16.0.0"), 12},
                           {QStringLiteral("192.168.0.0"), 16}};
  // Where common receipt printers sit out of the box.
  QStringList factoryDefaults{QStringLiteral("192.168.123.100"), QStringLiteral("192.168.1.87"),
                              QStringLiteral("192.168.0.87"), QStringLiteral("192.168.192.168")};
  QList<int> ports{9100, 9101, 9102, 4000};
  QList<int> manualPorts{9100, 9101, 9102, 4000, 515};
  MdnsSettings mdns;
  int poolSize = 256;
  qint64 probeTimeoutMs = 300;
  qint64 identifyConnectMs = EscPosProbe::kIdentifyConnectMs;
  qint64 manualConnectMs = 1'500;
  // A raw port that did not answer the status query is asked once more.
  qint64 retryMs = 700;

  // Loopback only: no range but 127.0.0.0/8, no factory defaults, the mDNS
  // query sent to 127.0.0.1 and heard on any free port of it. A demo or a
  // test on a machine whose network is not the till's reaches nothing else.
  static ScanScope loopback();
  // The running till's: the private ranges, unless the configuration
  // (VELMORA_PRINTER_SCAN_SCOPE=loopback) keeps the scan on this machine.
  static ScanScope configured();
};

struct PrinterScanParts {
  std::shared_ptr<OsProbe> os;
  std::shared_ptr<EscPosProbe> probe;
  ScanScope scope;
};

class ProbingPrinterScanEngine final : public PrinterScanEngine {
 public:
  explicit ProbingPrinterScanEngine(PrinterScanParts parts) : p_(std::move(parts)) {}

  QCoro::Task<ScanReport> scan(PrinterScanRequest request) override;

  // Whether the address lies in the /22 block (or the subnet, when
  // narrower) around the till's own address.
  static bool inSubnet(const QString& ip, const ScanSubnet& subnet);
  // POS first, then verified, then ready; names break ties (code units).
  static void sortFindings(QList<ScanFinding>& findings);

 private:
  PrinterScanParts p_;
};

}  // namespace vel
