#pragma once
// The command-line print test: "--print-test-receipt" or
// "--print-test-receipt=<printer>" prints a fixed Arabic test receipt at
// 80 mm on the printer the printer service would pick (or the one named: a
// LAN address "host[:port]" or a system queue), without any screen or
// signed-in user, logs what happened to "velmora-pos/print-test.log" under
// %APPDATA% (the temporary folder when that is not set) and ends the process:
// 0 printed, 2 no printer or the print failed, 1 the test itself failed.
#include <QtCore/QDateTime>
#include <QtCore/QString>
#include <QtCore/QStringList>

#include <memory>
#include <optional>

#include "features/printing/models/receipt_data.h"

namespace QCoro { template <typename T> class Task; }

namespace vel {

class BluetoothPosPrinterService;
class LanPrintRoute;
class ReceiptSettingsStore;
struct ReceiptSettings;
class WindowsPrintRouter;

struct PrintTestOutcome {
  QString log;
  bool ok = false;
  QString printer;  // the printer's label; empty when none was found
};

// Renders a receipt record as its one-page PDF (the receipt print service's).
class PrintTestReceiptRenderer {
 public:
  virtual ~PrintTestReceiptRenderer() = default;
  virtual QCoro::Task<QByteArray> renderReceipt(bool arabic, ReceiptData data, ReceiptSettings settings) = 0;
};

struct PrintTestParts {
  std::shared_ptr<BluetoothPosPrinterService> printer;
  std::shared_ptr<WindowsPrintRouter> router;
  std::shared_ptr<LanPrintRoute> lan;
  ReceiptSettingsStore& settings;
  PrintTestReceiptRenderer& receipts;
};

class PrintTestHook {
 public:
  static inline const QString kFlag = QStringLiteral("--print-test-receipt");

  // Whether an argument is the switch exactly or the switch and "=";
  // `printer` gets the text after "=" (trimmed; nothing when empty or absent).
  static bool isRequested(const QStringList& args, std::optional<QString>* printer = nullptr);
  // None when the switch is absent (nothing is written); otherwise runs the
  // test, logs its start and outcome and answers the exit code. The caller
  // ends the process with it.
  static QCoro::Task<std::optional<int>> run(QStringList args, PrintTestParts parts);
  static QCoro::Task<PrintTestOutcome> printTest(std::optional<QString> printerName, PrintTestParts parts);
  static ReceiptData testReceipt(const QDateTime& now = QDateTime::currentDateTime());

  // "<APPDATA or the temporary folder>/velmora-pos/print-test.log".
  static QString logFilePath();
  // Appends "<local time> <text>" as one line; never fails.
  static void log(const QString& text);
};

}  // namespace vel
