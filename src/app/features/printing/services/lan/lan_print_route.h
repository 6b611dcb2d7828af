#pragma once
// Printing straight to an ESC/POS printer on the local network, with no
// print queue: an address the cashier typed, the till's own address on the
// printer's subnet as the connection's source, one whole byte stream per
// connection, the check that an address answers like an ESC/POS printer,
// and, when no printer was set up, one found on the network by itself and
// remembered for two minutes.
//
// What it needs of device discovery (the till's subnets and addresses, the
// status probe, the network scan) arrives as interfaces; the scan ranges
// are theirs, so nothing here picks an address to send to by itself.
#include <QtCore/QByteArray>
#include <QtCore/QList>
#include <QtCore/QSet>
#include <QtCore/QString>
#include <QtCore/QStringList>

#include <QCoroTask>

#include <functional>

#include <memory>
#include <optional>

#include "features/printing/scan/escpos_probe.h"
#include "features/printing/scan/os_probe.h"
#include "features/printing/scan/scan_models.h"

namespace vel {

// A LAN printer to write to directly.
struct LanPrinter {
  QString host;  // dotted IPv4
  int port = 9100;
  std::optional<QString> name;  // maker and model from the scan
  QString via;                  // "" typed, "saved", or the scan steps ("sweep+arp")

  // An IPv4 address with an optional port ("10.0.0.7", "10.0.0.7:9101");
  // none for anything else, a port outside 1..65535 included. The octets
  // are not checked against 255.
  static std::optional<LanPrinter> parse(const std::optional<QString>& text);
  // The name and a blank when there is one, then host:port.
  QString label() const;
  bool operator==(const LanPrinter&) const = default;
};

// Which steps a scan runs.
struct PrinterScanRequest {
  bool lan = true;
  bool local = true;
  bool mdns = true;
  QStringList manual;
  // The saved LAN printers to check first, and what hears of each finding
  // as it comes in and of each step as it ends (with its duration).
  QList<SavedPrinterRef> savedPrinters;
  std::function<void(const ScanFinding&)> onFinding;
  std::function<void(ScanStep, qint64)> onStep;
};

// A typed printer address: a share path alone, or an IPv4 host with an
// optional port.
struct ManualTarget {
  std::optional<QString> host;
  std::optional<int> port;
  std::optional<QString> share;
  bool operator==(const ManualTarget&) const = default;
};

class PrinterScanEngine {
 public:
  virtual ~PrinterScanEngine() = default;
  virtual QCoro::Task<ScanReport> scan(PrinterScanRequest request) = 0;
  // A Windows share path, or an IPv4 address whose parts are at most 255
  // with an optional port 1..65535; none for anything else.
  static std::optional<ManualTarget> parseManual(const QString& text);
};

class LanPrintRoute {
 public:
  static constexpr qint64 kSubnetCacheMs = 60'000;
  static constexpr qint64 kPrinterCacheMs = 120'000;
  static constexpr qint64 kConnectTimeoutMs = 4'000;
  static constexpr qint64 kFlushTimeoutMs = 6'000;
  static constexpr qint64 kCloseTimeoutMs = 3'000;
  static constexpr qint64 kProbeConnectMs = 1'500;

  LanPrintRoute(std::shared_ptr<OsProbe> os, std::shared_ptr<EscPosProbe> probe,
                std::shared_ptr<PrinterScanEngine> scanner);

  // The till's address on the host's subnet, or none (the system chooses).
  QCoro::Task<std::optional<QString>> sourceFor(QString host);
  // One connection carrying all bytes. Throws LanWriteError.
  QCoro::Task<void> writeLan(LanPrinter printer, QByteArray bytes);
  QCoro::Task<bool> answers(LanPrinter printer);
  // The printer found last (reused for two minutes), else the saved address
  // when it answers, else the first printer a scan verifies; never fails.
  QCoro::Task<std::optional<LanPrinter>> autoLan(std::optional<QString> savedHost, int port);

 private:
  std::shared_ptr<OsProbe> os_;
  std::shared_ptr<EscPosProbe> probe_;
  std::shared_ptr<PrinterScanEngine> scanner_;
  QList<ScanSubnet> subnets_;
  std::optional<qint64> subnetsReadAt_;
  std::optional<LanPrinter> last_;
  qint64 lastAt_ = 0;
};

// A failed LAN write: whether the system had taken any byte before it failed
// (then the print may be partly on paper).
class LanWriteError : public std::runtime_error {
 public:
  LanWriteError(const QString& message, bool bytesHandedOver, bool timedOut)
      : std::runtime_error(message.toStdString()), handedOver_(bytesHandedOver), timedOut_(timedOut) {}
  QString message() const { return QString::fromStdString(what()); }
  bool bytesHandedOver() const { return handedOver_; }
  bool timedOut() const { return timedOut_; }

 private:
  bool handedOver_;
  bool timedOut_;
};

}  // namespace vel
