#pragma once
// The driver of label printers that speak TSPL, over the network, the
// Bluetooth printer link, the Windows spooler or USB: one print run on an
// open link (a session), the printer's status byte, its resolution and
// command language, calibration, the test label, and label PDFs turned
// into TSPL streams. The root makes one and passes it to whoever prints
// labels; nothing here is kept open between runs.
#include <QtCore/QByteArray>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "features/labels/label_job.h"
#include "features/printing/services/pending_print_queue.h"
#include "features/printing/tools/hw_test_ports.h"

namespace vel {

class AndroidUsbPrinter;
class BluetoothPosPrinterService;
class BluetoothPrinterPlugin;
class WindowsPrintRouter;

struct TsplStatus {
  bool reachable = false;
  std::optional<TsplIssue> issue;
  bool operator==(const TsplStatus&) const = default;
};

// An open connection to a label printer.
class TsplLink {
 public:
  virtual ~TsplLink() = default;
  virtual QCoro::Task<void> write(QByteArray bytes) = 0;
  virtual QCoro::Task<void> close() = 0;
  // The status byte; none when the link cannot ask.
  virtual QCoro::Task<std::optional<quint8>> status() = 0;
};

// One run on an open link.
class TsplSession {
 public:
  explicit TsplSession(TsplLink& link) : link_(link) {}
  // Failures become PrinterException: timeout "Label printer write
  // timeout.", else printFailed "Label printer write failed.".
  QCoro::Task<void> write(QByteArray bytes);
  // Throws TsplStatusException for an issue; no answer counts as ready.
  QCoro::Task<void> checkReady();

 private:
  TsplLink& link_;
};

struct TsplLabelPrinterParts {
  // The printer service: its Bluetooth connection, active profile and PDF
  // rasteriser.
  std::shared_ptr<BluetoothPosPrinterService> printer;
  std::shared_ptr<BluetoothPrinterPlugin> bluetooth;
  std::shared_ptr<WindowsPrintRouter> router;
  std::shared_ptr<AndroidUsbPrinter> usb;
  // How long a network write may take to leave.
  qint64 writeMs = 20'000;
};

class TsplLabelPrinter final : public TestLabelPrinter, public QueuedLabelPrinter {
 public:
  static constexpr qint64 kConnectMs = 4'000;
  static constexpr qint64 kAskMs = 1'200;
  static constexpr qint64 kRestMs = 150;
  static constexpr qint64 kFlushMs = 3'000;
  static constexpr int kBluetoothSlice = 512;
  static constexpr qint64 kBluetoothWriteMs = 20'000;
  static inline const QString kTestCode = QStringLiteral("VLM364TEST");
  static inline const QString kSpoolerDocument = QStringLiteral("Velmora labels");

  explicit TsplLabelPrinter(TsplLabelPrinterParts parts);

  // The issue a status byte reports; none when the printer is ready.
  static std::optional<TsplIssue> issueOf(quint8 status);
  static LabelTemplate templateOf(const PrinterProfile& profile);
  static int dotsPerMmOf(const PrinterProfile& profile);

  // Opens the link, runs `action` on it and closes it whatever happened.
  QCoro::Task<void> session(PrinterProfile profile, std::function<QCoro::Task<void>(TsplSession&)> action);

  // Never fail: "not reachable", the saved model's answer, or none.
  QCoro::Task<TsplStatus> status(PrinterProfile profile);
  QCoro::Task<std::optional<int>> detectDpi(PrinterProfile profile);
  QCoro::Task<std::optional<PrinterLanguage>> detectLanguage(PrinterProfile profile) override;

  QCoro::Task<void> calibrate(PrinterProfile profile, LabelTemplate t);
  // Checks the status first (TsplStatusException for an issue), then prints
  // one test label: the title, the printer's name and the test code.
  QCoro::Task<void> testLabel(PrinterProfile profile, QString title) override;

  // The set-up and each page of the PDF as a full bitmap label.
  QCoro::Task<QByteArray> encodePdf(QByteArray pdf, LabelTemplate t, PrinterProfile profile);
  // One body ("CLS", then the hybrid or full bitmap) per item.
  QCoro::Task<std::vector<QByteArray>> labelBodies(LabelContent content, QString currencyCode,
                                                   std::vector<LabelItem> items, QString storeName,
                                                   PrinterProfile profile, LabelTemplate t);
  // A queued label job: a printer that cannot be reached or is not ready
  // fails as notConnected.
  QCoro::Task<void> printPdf(PrinterProfile profile, QByteArray pdf, LabelTemplate t);
  QCoro::Task<void> printQueuedLabel(PrinterProfile profile, QByteArray pdf,
                                     std::optional<QString> labelTemplate) override;

  // The test label's item and content.
  static LabelItem testLabelItem(const PrinterProfile& profile, const QString& title);
  static LabelContent testLabelContent();

 private:
  QCoro::Task<std::unique_ptr<TsplLink>> open(PrinterProfile profile);
  QCoro::Task<std::vector<RasterizedPdfPage>> pagesOf(QByteArray pdf, PrinterPaperSize paper, int dotsPerMm);

  TsplLabelPrinterParts parts_;
};

}  // namespace vel
