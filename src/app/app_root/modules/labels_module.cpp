/*
 * Builds one label driver over the printing module's parts and shares it with the label print
 * service; the printing module gets it later, in everyModuleMade.
 */
#include "app_root/modules/labels_module.h"

#include "app_root/modules/printing_module.h"
#include "app_root/till_platform.h"
#include "features/labels/label_print_service.h"
#include "features/labels/tspl_label_printer.h"

namespace vel {

// The driver is declared before the print service, so it exists when the service takes it.
LabelsModule::LabelsModule(TillCore& core, PrintingModule& printing)
    : TillModule(core),
      printing_(printing),
      labelPrinter_(std::make_shared<TsplLabelPrinter>(TsplLabelPrinterParts{
          printing.printerService(), core.platform().bluetooth, printing.printRouter(), printing.usbPrinter()})),
      labelPrints_(std::make_unique<LabelPrintService>(LabelPrintParts{
          printing.printerService(), printing.pendingPrints(), printing.kitchenTickets(), labelPrinter_}))
{
}

LabelsModule::~LabelsModule() = default;

void LabelsModule::everyModuleMade() { printing_.installLabelPrinter(labelPrinter_, labelPrinter_); }

}  // namespace vel
