#pragma once
// The pharmacy checks of the running till: after a medicine enters the
// cart in a pharmacy store, its prescription gate and batch choice run over
// the live cart and the main state's running total, the till's
// reachability and manager approval dialog, and the batch list cache, with
// the prescription marks the cart lines show (QML: RxMarks). Also the
// dialogs around barcodes: the manual lookup and the barcode link.
#include <QtQml/qqml.h>
#include <QtQml/qqmlregistration.h>

#include <memory>

#include "app_root/till_core.h"
#include "features/pharmacy/data/batch_cache.h"
#include "features/pharmacy/data/link_barcode_repo.h"
#include "features/pharmacy/presentation/barcode_lookup_dialog.h"
#include "features/pharmacy/presentation/batch_after_add.h"
#include "features/pharmacy/presentation/pharmacy_dialogs.h"
#include "features/pharmacy/presentation/rx_gate.h"

class QQmlEngine;
class QJSEngine;
class QQuickItem;

namespace vel {

class HidBarcodeScanner;

class PharmacyModule final : public TillModule {
 public:
  explicit PharmacyModule(TillCore& core);
  ~PharmacyModule() override;

  RxLineMarks& marks() { return marks_; }
  BatchAfterAdd& checks() { return *checks_; }
  PharmacyBatchCache& batches() { return batches_; }
  PharmacyCart& cart() { return *cart_; }

  // The manual lookup over the context's window: the product, the miss
  // marker, or none when cancelled.
  QCoro::Task<std::optional<nlohmann::ordered_json>> lookupBarcode(QPointer<QQuickItem> context, QString initialCode);
  // The barcode link dialog for a product, the wedge scanner typing into
  // it while it is open: the code linked, none when it closed without one.
  QCoro::Task<std::optional<QString>> linkBarcode(QPointer<QQuickItem> context, HidBarcodeScanner& scanner,
                                                  QString productId, QString currentBarcode);

 private:
  std::unique_ptr<PharmacyCart> cart_;
  std::unique_ptr<PharmacyReach> reach_;
  std::unique_ptr<PharmacyDialogs> dialogs_;
  RxLineMarks marks_;
  PharmacyBatchCache batches_;
  std::unique_ptr<RxGate> gate_;
  std::unique_ptr<BatchAfterAdd> checks_;
  LinkBarcodeRepo links_;
  BarcodeLookupCall lookup_;
  CodeSourceFactory cameras_;
};

// The prescription marks as QML reads them in the cart lines.
struct RxMarksForeign {
  Q_GADGET
  QML_FOREIGN(vel::RxLineMarks)
  QML_NAMED_ELEMENT(RxMarks)
  QML_SINGLETON
 public:
  static RxLineMarks* create(QQmlEngine* engine, QJSEngine*) { return servedToQml<RxLineMarks>(engine); }
};

}  // namespace vel
