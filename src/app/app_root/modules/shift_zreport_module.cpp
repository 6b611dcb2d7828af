/*
 * Prints a Z report's rows on the till's receipt printer and registers the object that does so for
 * QML. printReport follows one path: load the active profile, turn away a Bluetooth printer with
 * no address, render the PDF, wait for the printer's session lane, send the bytes. An exception on
 * that path becomes an outcome value, so callers look at the kind instead of catching.
 */
#include "app_root/modules/shift_zreport_module.h"

#include <QCoroTask>

#include "app_root/app_providers.h"
#include "core/async/async_lane.h"
#include "core/observability/report_caught.h"
#include "features/printing/models/printer_profile.h"
#include "features/printing/services/bluetooth_pos_printer_service.h"
#include "features/printing/services/z_report_pdf_renderer.h"

namespace vel {

TillZReportPorts::TillZReportPorts(const CacheHelper& prefs, std::shared_ptr<BluetoothPosPrinterService> printer,
                                   AppProviders* providers)
    : prefs_(prefs), printer_(std::move(printer)), providers_(providers)
{
}

const CacheHelper& TillZReportPorts::prefs() const { return prefs_; }

int TillZReportPorts::currencyDecimals() const
{
  CurrencyCubit* currency = providers_ ? providers_->currencyCubit() : nullptr;
  return currency ? currency->decimals() : 2;
}

QCoro::Task<ZReportPrintOutcome> TillZReportPorts::printReport(bool arabic, std::vector<ZReportPrintRow> rows,
                                                               std::optional<QString> storeName, QString title,
                                                               QString subtitle)
{
  // The coroutine may still be suspended when this object goes, so it holds its own reference to
  // the printer and touches no member after this line.
  const std::shared_ptr<BluetoothPosPrinterService> printer = printer_;
  try {
    const PrinterProfile profile = co_await printer->loadActiveProfile();
    // An address made only of spaces counts as missing; other transports go on without this check.
    if (profile.transport == PrinterTransport::bluetooth &&
        profile.macAddress.value_or(QString()).trimmed().isEmpty())
      co_return ZReportPrintOutcome{ZReportPrintOutcome::Kind::noPrinter, {}};
    const std::optional<QString> sub = subtitle;
    const QByteArray pdf = co_await ZReportPdfRenderer::build(arabic, std::move(rows), storeName, title, sub);
    // Taken after rendering, so a slow PDF does not hold up other prints. The turn lives to the
    // end of the try block and so covers the whole send.
    AsyncLane::Turn session = co_await printer->sessionLane().take();
    co_await printer->printPdfBytes(pdf);
    co_return ZReportPrintOutcome{ZReportPrintOutcome::Kind::printed, {}};
  } catch (const PrinterException& e) {
    co_return ZReportPrintOutcome{ZReportPrintOutcome::Kind::printerFailure, e.localized()};
  } catch (...) {
    reportCaught(u"printing the Z report");
    co_return ZReportPrintOutcome{ZReportPrintOutcome::Kind::failure, {}};
  }
}

ZReportModule::ZReportModule(TillCore& core, PrintingModule& printing)
    : TillModule(core),
      ports_(std::make_unique<TillZReportPorts>(core.prefs(), printing.printerService(), &core.providers()))
{
  // The key is the base type, which is what ZReportTill asks for; ports_ stays the owner.
  core.qml().put<ZReportPorts>(ports_.get());
}

ZReportModule::~ZReportModule() = default;

}  // namespace vel
