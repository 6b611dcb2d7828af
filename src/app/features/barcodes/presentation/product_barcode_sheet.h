#pragma once
// Opens the product barcode sheet over the context's window and waits until
// it closes. While it is open every keyboard-wedge scan goes into the sheet,
// not to the sale screen behind it.
#include <QtCore/QPointer>
#include <QtCore/QString>

#include <optional>

class QQuickItem;
namespace QCoro { template <typename T> class Task; }

namespace vel {

class HidBarcodeScanner;
class ProductBarcodePorts;
class SellUnitCodeIndex;

struct ProductBarcodeSheetResult {
  // The last main barcode saved while the sheet was open.
  std::optional<QString> saved;
  // Closed by "Print sticker": the caller prints one for `saved`.
  bool printSticker = false;
};

// `till`, `index` and `scanner` outlive the sheet.
QCoro::Task<ProductBarcodeSheetResult> showProductBarcodeSheet(QPointer<QQuickItem> context, ProductBarcodePorts& till,
                                                               SellUnitCodeIndex& index, HidBarcodeScanner& scanner,
                                                               QString productId,
                                                               QString productName, QString currentBarcode,
                                                               bool canPrint);

}  // namespace vel
