/*
 * Hands test labels, language probes and queued label jobs to the two printers given to install(),
 * which must run first because each call goes straight through its stored pointer.
 */
#include "app_root/modules/printing_labels.h"

#include <QCoroTask>

namespace vel {

void TillLabelPrinterPort::install(std::shared_ptr<TestLabelPrinter> tests, std::shared_ptr<QueuedLabelPrinter> queued)
{
  tests_ = std::move(tests);
  queued_ = std::move(queued);
}

QCoro::Task<void> TillLabelPrinterPort::testLabel(PrinterProfile profile, QString title)
{
  // The local copy keeps this printer alive until the await ends, even if install() replaces
  // tests_ meanwhile; the other calls do likewise.
  const std::shared_ptr<TestLabelPrinter> to = tests_;
  co_await to->testLabel(profile, title);
}

QCoro::Task<std::optional<PrinterLanguage>> TillLabelPrinterPort::detectLanguage(PrinterProfile profile)
{
  const std::shared_ptr<TestLabelPrinter> to = tests_;
  const std::optional<PrinterLanguage> language = co_await to->detectLanguage(profile);
  co_return language;
}

QCoro::Task<void> TillLabelPrinterPort::printQueuedLabel(PrinterProfile profile, QByteArray pdf,
                                                         std::optional<QString> labelTemplate)
{
  const std::shared_ptr<QueuedLabelPrinter> to = queued_;
  co_await to->printQueuedLabel(profile, pdf, labelTemplate);
}

}  // namespace vel
