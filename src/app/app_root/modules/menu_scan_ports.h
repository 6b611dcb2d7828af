#pragma once
// What the sale menu's scan pipeline asks of the running till: the store's
// scanner settings and catalog profile, the offline code index, the back
// end's barcode lookup and signed product codes, the scan sounds, the
// quantity and lookup dialogs, the quick add for a code no product has, and
// the root's keyboard-wedge scanner.
#include <QtCore/QPointer>

#include <memory>

#include "features/menu/domain/scan_pipeline.h"

class QQuickItem;

namespace vel {

class CacheHelper;
class HidBarcodeScanner;
class HttpHelper;
class ProductCatalogIndex;
class QuickAddPorts;
class ScanQuickAddPorts;
class PharmacyModule;
class PosSoundService;
struct PharmacyAddFacts;

class TillScanPorts final : public ScanPorts {
 public:
  // `http` (the root's helper, which the signed product codes are resolved
  // through), `prefs` (the root's store, with the cached user's scanner
  // settings), `quickAdd`, `pharmacy` and `sounds` outlive the ports; the
  // code index is the till's, shared with the main state's menu that feeds it.
  // `scanner` is the root's one; `productQrDomain` the public site's domain
  // of signed product links.
  // `scanQuickAdd` is the barcodes module's, behind the quick add of a
  // scanned code.
  TillScanPorts(HttpHelper& http, CacheHelper& prefs, ScanQuickAddPorts& scanQuickAdd, QuickAddPorts& quickAdd, PharmacyModule& pharmacy,
                PosSoundService& sounds, std::shared_ptr<ProductCatalogIndex> codeIndex, HidBarcodeScanner& scanner,
                QString productQrDomain);
  ~TillScanPorts() override;

  ScannerSettings settings() const override;
  CatalogProfile catalogProfile() const override;
  bool pharmacy() const override;
  std::optional<nlohmann::ordered_json> indexLookup(const QString& code) override;
  std::optional<nlohmann::ordered_json> scaleProduct(const QString& itemRef) override;
  std::optional<nlohmann::ordered_json> productBodyById(const QString& id) override;
  QCoro::Task<void> syncIndex() override;
  QCoro::Task<void> prepareIndex() override;
  QCoro::Task<std::optional<nlohmann::ordered_json>> lookupBarcode(QString code) override;
  std::optional<QString> productQrToken(const QString& text) const override;
  QCoro::Task<ProductQrResult> resolveQr(QString text) override;
  void playScanHit() override;
  void playScanMiss() override;
  QCoro::Task<std::optional<int>> confirmQuantity(QPointer<QQuickItem> context, QString name, int proposed) override;
  QCoro::Task<std::optional<nlohmann::ordered_json>> quickAdd(QPointer<QQuickItem> context, QString code) override;
  QCoro::Task<std::optional<nlohmann::ordered_json>> manualLookup(QPointer<QQuickItem> context) override;
  void afterPharmacyAdd(PharmacyAddFacts facts) override;
  HidBarcodeScanner* scanner() override { return &scanner_; }
  ProductKitchenRoutes* productRoutes() override;

 private:
  HttpHelper& http_;
  CacheHelper& prefs_;
  QuickAddPorts& quickAdd_;
  ScanQuickAddPorts& scanQuickAdd_;
  PharmacyModule& pharmacy_;
  PosSoundService& sounds_;
  std::shared_ptr<ProductCatalogIndex> codeIndex_;
  HidBarcodeScanner& scanner_;
  QString productQrDomain_;
};

// The pharmacy checks after a medicine was added.
void tillPharmacyAfterAdd(PharmacyModule& pharmacy, const PharmacyAddFacts& facts);

}  // namespace vel
