#pragma once
// What the printer scan learns from the operating system: the till's local
// IPv4 subnets, the ARP cache, the hosts of a subnet to sweep, and the
// printers the machine already knows (print queues, USB printer interfaces,
// COM ports). On Windows it reads the text of ipconfig, arp and two registry
// queries, run by full path from the system folder through a CommandRunner;
// elsewhere no command runs and the prefixes come from the interfaces. It
// keeps no state: every call works from fresh output.
#include <QtCore/QHash>
#include <QtCore/QList>
#include <QtCore/QString>
#include <QtCore/QStringList>

#include <QCoroTask>

#include <functional>
#include <memory>
#include <optional>

#include "features/printing/scan/scan_models.h"
#include "features/printing/services/spooler/windows_printer_info.h"

namespace vel {

class PrintSpooler;

// One ARP cache line: IPv4 text and its MAC in lower-case colon form.
struct ArpEntry {
  QString ip;
  QString mac;
  bool operator==(const ArpEntry&) const = default;
};
// In the order first seen; a later line for an address replaces its MAC.
using ArpTable = QList<ArpEntry>;
std::optional<QString> arpMacOf(const ArpTable& table, const QString& ip);

struct ComPortRecord {
  bool bluetooth = false;
  QString device;  // the registry value name (\Device\Serial0)
  QString port;    // COM and digits
  bool operator==(const ComPortRecord&) const = default;
};

struct UsbPrinterInterface {
  QString label;
  QString path;  // \\?\usb#vid_...: opens the device
  QString pid;   // 4 upper-case hex digits, or "----"
  QString vid;
  bool operator==(const UsbPrinterInterface&) const = default;
};

// One network interface with its IPv4 addresses (no loopback or link-local
// ones) and, beside each, the prefix the interface reports.
struct NetInterfaceFacts {
  QString name;
  QStringList addresses;
  QList<int> prefixes;
};

class OsProbe {
 public:
  virtual ~OsProbe() = default;
  // The private IPv4 subnets of the real (not virtual, not VPN) adapters,
  // one per network, in adapter order; empty when nothing can be read.
  virtual QCoro::Task<QList<ScanSubnet>> subnets() = 0;
  virtual QCoro::Task<ArpTable> arpTable() = 0;
  // Queues, then raw USB printer interfaces, then COM ports.
  virtual QCoro::Task<QList<ScanFinding>> localPrinters() = 0;
  // Every address of every adapter of this computer.
  virtual QStringList localAddresses() = 0;

  // Lower case, "-" as ":", each part two hex digits.
  static QString normalizeMac(const QString& text);
  // The hosts of the subnet, at most the /22 around the own address, the
  // own /24 first.
  static QStringList hostsOf(const ScanSubnet& subnet);
};

// The text readers behind the probe, each working from output alone.
namespace os_text {
// The first dotted quad anywhere in the text as a number; none when absent
// or an octet is above 255.
std::optional<quint32> ipToInt(const QString& text);
QString intToIp(quint32 value);
// 10/8, 172.16/12, 192.168/16 only.
bool isPrivate(quint32 value);
quint32 maskOf(int prefix);
// Own address -> prefix, from the addresses and masks alone (any language).
void parseIpconfig(const QString& output, QHash<QString, int>& prefixes);
bool skippedAdapter(const QString& name);
// The private subnets of the adapters that pass; an address without a
// prefix in `prefixes` is taken as /24.
QList<ScanSubnet> subnetsOf(const QList<NetInterfaceFacts>& interfaces, const QHash<QString, int>& prefixes);
ArpTable parseArp(const QString& output);
QList<ComPortRecord> parseComPorts(const QString& output);
QList<UsbPrinterInterface> parseUsbInterfaces(const QString& output);
QString usbVendor(const QString& vid);
QList<ScanFinding> localPrintersFrom(const QList<WindowsPrinterInfo>& queues, const QList<UsbPrinterInterface>& usb,
                                     const QList<ComPortRecord>& com);
}  // namespace os_text

// Runs a program directly (no shell) with an argument list; its standard
// output in the system code page, or empty text on any failure.
class CommandRunner {
 public:
  static constexpr qint64 kLimitMs = 4'000;
  virtual ~CommandRunner() = default;
  virtual QCoro::Task<QString> run(QString program, QStringList arguments) = 0;
};

// A child process, killed when it outlasts the limit.
class ProcessCommandRunner final : public CommandRunner {
 public:
  QCoro::Task<QString> run(QString program, QStringList arguments) override;
};

// The machine's interfaces through QNetworkInterface.
QList<NetInterfaceFacts> systemNetInterfaces();

struct SystemOsProbeParts {
  std::shared_ptr<CommandRunner> commands;
  std::shared_ptr<PrintSpooler> spooler;
  std::function<QList<NetInterfaceFacts>()> interfaces;
  // Windows' system folder (System32) the commands are run from; none: no
  // command runs (not Windows).
  std::optional<QString> systemFolder;
};

class SystemOsProbe final : public OsProbe {
 public:
  explicit SystemOsProbe(SystemOsProbeParts parts) : p_(std::move(parts)) {}
  QCoro::Task<QList<ScanSubnet>> subnets() override;
  QCoro::Task<ArpTable> arpTable() override;
  QCoro::Task<QList<ScanFinding>> localPrinters() override;
  QStringList localAddresses() override;
  QCoro::Task<QList<ComPortRecord>> comPorts();
  QCoro::Task<QList<UsbPrinterInterface>> usbPrinterInterfaces();

 private:
  QCoro::Task<QString> runSystem(QString program, QStringList arguments);
  SystemOsProbeParts p_;
};

}  // namespace vel
