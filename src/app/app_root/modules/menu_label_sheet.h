#pragma once
// The label print sheet as the till opens it from the product's action
// sheet and the barcode sheet's "Print sticker": the labels module's print
// service, the till's yes/no questions, the product barcode sheet over the
// barcodes module and the till's scanner, and the cached sign-in's store
// name, rights and currency.
#include <memory>

namespace vel {

class BarcodesModule;
class HidBarcodeScanner;
class LabelSheetOpener;
class LabelSheetPorts;
class LabelsModule;
class TillCore;

// Everything handed in outlives what this makes.
std::unique_ptr<LabelSheetPorts> makeTillLabelSheet(TillCore& core, LabelsModule& labels, BarcodesModule& barcodes,
                                                    HidBarcodeScanner& scanner);
// The sheet over those ports as the stock screen opens it.
std::unique_ptr<LabelSheetOpener> makeTillLabelSheetOpener(LabelSheetPorts& ports);

}  // namespace vel
