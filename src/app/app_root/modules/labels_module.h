#pragma once
// Label printing: the one TSPL label driver, over the printing module's
// printer service, spooler router and USB printer and the platform's
// Bluetooth plugin, and the label print service over it and the printing
// module's pending-print queue and printer switch. The driver is installed
// into the printing module for its device tests and queued label jobs.
#include <memory>

#include "app_root/till_core.h"

namespace vel {

class LabelPrintService;
class PrintingModule;
class TsplLabelPrinter;

class LabelsModule final : public TillModule {
 public:
  LabelsModule(TillCore& core, PrintingModule& printing);
  ~LabelsModule() override;

  void everyModuleMade() override;

  TsplLabelPrinter& labelPrinter() { return *labelPrinter_; }
  LabelPrintService& labelPrints() { return *labelPrints_; }

 private:
  PrintingModule& printing_;
  std::shared_ptr<TsplLabelPrinter> labelPrinter_;
  std::unique_ptr<LabelPrintService> labelPrints_;
};

}  // namespace vel
