#pragma once
// The printer scan as far as this build goes: the saved LAN printers, the
// addresses the cashier typed, and the hosts of the scan scope the till was
// given (each on the scope's ports). Subnet sweeps, the ARP cache and mDNS
// are not run yet; nothing is probed that the caller did not name.
#include <QtCore/QList>
#include <QtCore/QStringList>

#include <memory>

#include "features/printing/services/lan/lan_print_route.h"

namespace vel {

// The hosts and ports the scan's own search covers; empty: none.
struct PrinterScanScope {
  QStringList hosts;
  QList<int> ports{9100, 9101, 9102, 4000};
};

class ScopedPrinterScanEngine final : public PrinterScanEngine {
 public:
  static constexpr qint64 kManualConnectMs = 1'500;
  static inline const QList<int> kManualPorts{9100, 9101, 9102, 4000, 515};

  ScopedPrinterScanEngine(std::shared_ptr<EscPosProbe> probe, PrinterScanScope scope)
      : probe_(std::move(probe)), scope_(std::move(scope)) {}

  QCoro::Task<ScanReport> scan(PrinterScanRequest request) override;

  // POS first, then verified, then ready; names break ties.
  static void sortFindings(QList<ScanFinding>& findings);

 private:
  std::shared_ptr<EscPosProbe> probe_;
  PrinterScanScope scope_;
};

}  // namespace vel
