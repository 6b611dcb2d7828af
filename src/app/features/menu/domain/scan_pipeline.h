#pragma once
// One scanned code to cart lines. A code is resolved in order as a signed
// product QR code, from the offline code index, as a scale label priced on
// the till, then by the back end's barcode lookup; a miss offers quick
// product creation. The same code again within 400 ms is dropped; while a
// slow lookup runs, up to 30 codes wait in arrival order and are run one at
// a time afterwards. What the pipeline needs of the pane it runs in is
// ScanHost, and of the till ScanPorts.
#include <QtCore/QDate>
#include <QtCore/QObject>
#include <QtCore/QPointer>
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <QtQuick/QQuickItem>
#include <nlohmann/json.hpp>

#include <optional>
#include <utility>
#include <vector>

#include "core/models/catalog_profile.h"
#include "core/scanner/product_qr.h"
#include "core/scanner/scan_payload.h"
#include "core/scanner/scanner_settings.h"
#include "features/sale/cart_line.h"

namespace QCoro { template <typename T> class Task; }

namespace vel {

class HidBarcodeScanner;
class NavFeedback;
class ProductKitchenRoutes;
struct Products;

enum class ScanNoticeKind { info, warning };

// What a pharmacy add hands to the batch and prescription checks: the cart
// before the add, and the batch and expiry of the scan that made it (none
// for an add that did not come from a scan).
struct PharmacyAddFacts {
  QString displayName;
  bool controlled = false;
  bool prescription = false;
  QString productId;
  std::vector<std::pair<QString, qint64>> mark;  // product id and quantity of each line before
  std::optional<QString> batch;
  std::optional<QDate> expiry;
  // The screen the add came from; the checks end once it is gone.
  QPointer<QQuickItem> context;
  // The grid's add: checked only when it changed the cart for the product.
  bool onlyWhenAdded = false;
};

class ScanHost {
 public:
  virtual ~ScanHost() = default;
  virtual bool onScreen() const = 0;
  virtual bool searchFocused() const = 0;
  // The search text becomes the code (caret at its end) and is searched.
  virtual void searchFor(const QString& code) = 0;
  // The quantity for the next add: the pending quantity or a "5*" search
  // prefix (both cleared), else 1.
  virtual int takeQuantity() = 0;
  virtual std::vector<SelectOrderProductModel> cartLines() const = 0;
  // Through the cart's own add, then the main state's running total.
  virtual void addLine(const SelectOrderProductModel& line) = 0;
  virtual void notice(ScanNoticeKind kind, const QString& text) = 0;
  virtual QString displayNameOf(const Products& product) const = 0;
  // The item dialogs and notices are shown from.
  virtual QQuickItem* context() const = 0;
};

class ScanPorts {
 public:
  virtual ~ScanPorts() = default;
  virtual ScannerSettings settings() const = 0;
  virtual CatalogProfile catalogProfile() const = 0;
  virtual bool pharmacy() const = 0;
  // The offline code index.
  virtual std::optional<nlohmann::ordered_json> indexLookup(const QString& code) = 0;
  virtual std::optional<nlohmann::ordered_json> scaleProduct(const QString& itemRef) = 0;
  virtual std::optional<nlohmann::ordered_json> productBodyById(const QString& id) = 0;
  // A forced sync of the index; errors are its own.
  virtual QCoro::Task<void> syncIndex() = 0;
  // The pane's start: the index file read, then a sync when one is due;
  // errors are its own (scans then use the other paths).
  virtual QCoro::Task<void> prepareIndex() = 0;
  // PharmacyRepo::lookupBarcode, with its exceptions.
  virtual QCoro::Task<std::optional<nlohmann::ordered_json>> lookupBarcode(QString code) = 0;
  // The token of a signed product QR link of the store's public site (whose
  // domain the deployment configures); none for any other text.
  virtual std::optional<QString> productQrToken(const QString& text) const = 0;
  virtual QCoro::Task<ProductQrResult> resolveQr(QString text) = 0;
  virtual void playScanHit() = 0;
  virtual void playScanMiss() = 0;
  // The quantity dialog, started at `proposed`; none when cancelled.
  virtual QCoro::Task<std::optional<int>> confirmQuantity(QPointer<QQuickItem> context, QString name, int proposed) = 0;
  // The quick product creation sheet for a missed code; the product body.
  virtual QCoro::Task<std::optional<nlohmann::ordered_json>> quickAdd(QPointer<QQuickItem> context, QString code) = 0;
  // The manual lookup dialog: the product body, {"__barcode_miss": code},
  // or none when cancelled.
  virtual QCoro::Task<std::optional<nlohmann::ordered_json>> manualLookup(QPointer<QQuickItem> context) = 0;
  virtual void afterPharmacyAdd(PharmacyAddFacts facts) = 0;
  // The keyboard-wedge scanner; none on a till without one.
  virtual HidBarcodeScanner* scanner() = 0;
  // Where a scanned product notes its kitchen route (the till's catalogs'
  // book); none: nowhere.
  virtual ProductKitchenRoutes* productRoutes() { return nullptr; }
};

// A scale label priced on the till: the body to add (with its "_weight_scan"
// block) or a failure code, with the label's item reference.
struct LocalScaleLabel {
  std::optional<nlohmann::ordered_json> body;
  QString failure;  // "scale_label_check_digit", "scale_label_unpriced", "scale_label_zero"
  QString itemRef;
};

class ScanPipeline : public QObject {
  Q_OBJECT
  Q_PROPERTY(bool slowScan READ slowScan NOTIFY slowScanChanged)

 public:
  static constexpr qint64 kDuplicateMs = 400;
  static constexpr int kQueueMax = 30;

  // Both outlive the pipeline; `feedback` is the till's navigation click a
  // found product ticks (none: no click).
  ScanPipeline(ScanHost& host, ScanPorts& ports, NavFeedback* feedback, QObject* parent = nullptr);

  bool slowScan() const { return slow_; }
  int queued() const { return int(queue_.size()); }
  bool draining() const { return draining_; }

  // A code from the scanner.
  void scan(const QString& code);
  // The scanner rejected an over-long code.
  void rejectTooLong();
  // The barcode button.
  void barcodeLookup();
  // A product body found for the cashier (the lookup dialog, quick add):
  // added as one add that did not come from a scan.
  void addBody(const nlohmann::ordered_json& body);

  static std::optional<LocalScaleLabel> localScaleLabel(const QString& code, const CatalogProfile& profile,
                                                        ScanPorts& ports);

 signals:
  void slowScanChanged();

 private:
  struct ScanFacts {
    bool fromScan = false;
    std::optional<QString> batch;
    std::optional<QDate> expiry;
  };
  static QCoro::Task<void> onScanned(QPointer<ScanPipeline> self, QString code, bool queued);
  static QCoro::Task<void> drainScans(QPointer<ScanPipeline> self);
  static QCoro::Task<void> signedQr(QPointer<ScanPipeline> self, ScanPayload payload, ScanFacts facts);
  static QCoro::Task<void> serverLookup(QPointer<ScanPipeline> self, QStringList candidates, ScanFacts facts);
  static QCoro::Task<void> addProductBody(QPointer<ScanPipeline> self, nlohmann::ordered_json body, ScanFacts facts);
  static QCoro::Task<void> offerQuickAdd(QPointer<ScanPipeline> self, QString code);
  static QCoro::Task<void> runBarcodeLookup(QPointer<ScanPipeline> self);
  void endSlowScan();
  void setSlow(bool on);
  void scanHit();
  void scanMiss();
  void showMessage(const QString& text);
  void startDrain();

  ScanHost& host_;
  ScanPorts& ports_;
  QPointer<NavFeedback> feedback_;
  std::optional<QString> lastCode_;
  std::optional<qint64> lastScanMs_;
  bool slow_ = false;
  QStringList queue_;
  bool draining_ = false;
};

}  // namespace vel
