#pragma once
// Receipt printing over test parts: the printer service of the printer
// tests pointed at a fake printer on 127.0.0.1, a print-job ledger and a
// pending-print queue over in-memory preferences and a folder of the test's
// own, and a kitchen/label printer that does what the test says.
#include <gtest/gtest.h>

#include <QtCore/QByteArray>
#include <QtCore/QDir>
#include <QtCore/QTemporaryDir>

#include <functional>
#include <memory>

#include "core/helpers/cache_helper.h"
#include "memory_prefs.h"
#include "fake_printer.h"
#include "features/printing/services/pending_print_queue.h"
#include "features/printing/services/print_job_ledger.h"
#include "printer_service_fixture.h"
#include "test_support.h"

namespace vtest {

// A PDF whose one page shows `text`, so each job prints its own picture.
QByteArray receiptPrintingPdf(const QString& text, double widthMm = 80, double heightMm = 30);

class QueueTicketsFake final : public vel::QueuedTicketPrinter {
 public:
  std::function<void()> connectFailure;  // called (to throw) on every connect
  std::function<void()> printFailure;    // called (to throw) on every print
  QStringList connectsFor;               // the profile asked, "" for none
  QList<QByteArray> printed;

  QCoro::Task<void> connectFor(std::optional<QString> profileId) override;
  QCoro::Task<void> printBytes(QByteArray pdf, vel::PrinterPaperSize paper, vel::PrintPdfOptions options) override;
  QCoro::Task<void> printTsplLabel(vel::PrinterProfile profile, QByteArray pdf,
                                   std::optional<QString> labelTemplate) override;
};

class ReceiptPrintingFixture : public PrinterServiceFixture {
 protected:
  void SetUp() override
  {
    PrinterServiceFixture::SetUp();
    ASSERT_TRUE(printer.start());
    ASSERT_TRUE(dir.isValid());
  }
  void TearDown() override
  {
    // A replay that printed writes the ledger once its job left the list:
    // let that land before the next test's preferences.
    vtest::waitUntil([] { return false; }, std::chrono::milliseconds(150));
    queue_.reset();
    PrinterServiceFixture::TearDown();
  }
  // The fake printer as the till's receipt printer.
  void useFakePrinter() { seedLoopbackProfile(printer.port()); }
  // Made on first use, so a test installs its FakeClock first.
  vel::PendingPrintQueue& queue()
  {
    if (!queue_)
      queue_ = std::make_unique<vel::PendingPrintQueue>(prefs, folder(), ledger, sharedService(),
                                                       tickets);
    return *queue_;
  }
  void dropQueue() { queue_.reset(); }
  QString folder() const { return QDir(dir.path()).filePath(QStringLiteral("pending_prints")); }
  QStringList pdfFiles() const { return QDir(folder()).entryList({QStringLiteral("*.pdf")}, QDir::Files); }
  std::shared_ptr<vel::BluetoothPosPrinterService> sharedService()
  {
    return std::shared_ptr<vel::BluetoothPosPrinterService>(&service, [](vel::BluetoothPosPrinterService*) {});
  }
  // Connections the fake printer saw through to a cut.
  int completePrints() const
  {
    int n = 0;
    for (int i = 0; i < printer.connections(); ++i)
      if (printer.bytes(i).endsWith(QByteArray("\x1D\x56\x30", 3))) ++n;
    return n;
  }

  FakePrinter printer;
  QTemporaryDir dir;
  vel::PrintJobLedger ledger{prefs};
  std::shared_ptr<QueueTicketsFake> tickets = std::make_shared<QueueTicketsFake>();

 private:
  std::unique_ptr<vel::PendingPrintQueue> queue_;
};

}  // namespace vtest
