/*
 * Builds the sheet's model, runs the dialog on it and turns the way it closed into the caller's
 * result. Scans are captured only for the length of the dialog. Afterwards the model is detached
 * before its result is read, so an answer that arrives late no longer alters it.
 */
#include "features/barcodes/presentation/product_barcode_sheet.h"

#include <QtQuick/QQuickItem>

#include <QCoroTask>

#include "core/scanner/hid_barcode_scanner.h"
#include "core/widgets/dialogs/window_dialog.h"
#include "features/barcodes/presentation/product_barcode_sheet_model.h"

namespace vel {

QCoro::Task<ProductBarcodeSheetResult> showProductBarcodeSheet(QPointer<QQuickItem> context, ProductBarcodePorts& till,
                                                               SellUnitCodeIndex& index, HidBarcodeScanner& scanner,
                                                               QString productId,
                                                               QString productName, QString currentBarcode,
                                                               bool canPrint)
{
  ProductBarcodeSheetResult out;
  if (!context) co_return out;
  auto* model = new ProductBarcodeSheetModel(till, index, std::move(productId), std::move(productName),
                                             std::move(currentBarcode), canPrint);
  // Guarded, since the model may be gone when a scan arrives or the dialog ends.
  QPointer<ProductBarcodeSheetModel> held(model);
  std::optional<QVariant> answer;
  {
    // Only its own hook is cleared after: a sheet opened over this one may
    // have set another.
    const HeldScanCapture capture(scanner, [held](const QString& code) {
      if (held) held->scanned(code);
    });
    answer = co_await runWindowDialog(context, "ProductBarcodeSheet", {}, QPointer<QObject>(model));
  }
  if (held) {
    held->detach();
    out.saved = held->result();
    out.printSticker = answer && answer->toBool() && out.saved && !out.saved->isEmpty();
    // The model has no parent and is given up here; calls still waiting notice its deletion
    // through their own QPointer.
    held->deleteLater();
  }
  co_return out;
}

}  // namespace vel
