#pragma once
// The one-tap device tests of the devices hub and the connect-device flow:
// a test ticket or label on a printer profile, one scale reading, a drawer
// pulse and the kitchen display's presence with a test ticket. Each test
// answers an HwTestResult naming a translation key; none of them fails.
#include <QtCore/QMap>
#include <QtCore/QString>
#include <QtCore/QStringList>

#include <memory>

#include "features/printing/models/printer_profile.h"

namespace QCoro { template <typename T> class Task; }

namespace vel {

class BluetoothPosPrinterService;
class CashDrawerService;
class DrawerNoSaleLog;
class KitchenPresenceService;
class ScaleTestPort;
class StoreLogoCache;
class TestLabelPrinter;

struct HwTestResult {
  bool ok = false;
  QString key;
  // "kg" for the scale, "tryOther" = "1" when the other drawer pin is worth a try.
  QMap<QString, QString> params;
  bool operator==(const HwTestResult&) const = default;
};

struct HardwareTesterParts {
  std::shared_ptr<BluetoothPosPrinterService> printer;
  CashDrawerService& drawer;
  DrawerNoSaleLog& noSaleLog;
  KitchenPresenceService& kitchens;
  std::shared_ptr<StoreLogoCache> logo;  // may be empty: the ticket goes without a logo
  ScaleTestPort& scale;
  TestLabelPrinter& labels;
  QString brandWebAddress;
};

class HardwareTester {
 public:
  static constexpr qint64 kKdsDeadlineMs = 25'000;
  static constexpr qint64 kKdsPollMs = 3'000;

  explicit HardwareTester(HardwareTesterParts parts) : p_(std::move(parts)) {}

  QCoro::Task<HwTestResult> testPrint(PrinterProfile profile);
  QCoro::Task<HwTestResult> testScale();
  QCoro::Task<HwTestResult> testDrawer(bool otherWay);
  QCoro::Task<HwTestResult> testKds();

  // The eleven lines of the printed test ticket, `now` in local time.
  static QStringList testTicketLines(const PrinterProfile& profile, const QString& brandWebAddress,
                                     const QDateTime& now);

 private:
  HardwareTesterParts p_;
};

}  // namespace vel
