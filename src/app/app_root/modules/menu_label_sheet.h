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
class ReceiptLabelsOpener;
class TillCore;

// Everything handed in outlives what this makes.
std::unique_ptr<LabelSheetPorts> makeTillLabelSheet(TillCore& core, LabelsModule& labels, BarcodesModule& barcodes,
                                                    HidBarcodeScanner& scanner);
// The sheet over those ports as the stock screen opens it.
std::unique_ptr<LabelSheetOpener> makeTillLabelSheetOpener(LabelSheetPorts& ports);
// The goods-receipt labels sheet the stock screen's "Receiving labels"
// opens, printing through `labelSheets`.
std::unique_ptr<ReceiptLabelsOpener> makeTillReceiptLabels(TillCore& core, BarcodesModule& barcodes,
                                                          HidBarcodeScanner& scanner, LabelSheetOpener& labelSheets);

}  // namespace vel
