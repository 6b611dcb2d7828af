#pragma once
// What the product barcode sheet asks of the running till: whether it is
// online, whether the signed-in user may edit products, the back end's
// barcode paths, and the offline code index a saved pack code goes into.
// The root gives its own; a test gives a stand-in.
#include <QtCore/QObject>
#include <QtCore/QString>

#include <nlohmann/json.hpp>

#include <vector>

#include "features/barcodes/product_barcode_repo.h"

namespace QCoro { template <typename T> class Task; }

namespace vel {

class ProductBarcodePorts : public QObject {
  Q_OBJECT

 public:
  using QObject::QObject;

  virtual bool online() const = 0;
  // The signed-in user holds "product_edit".
  virtual bool canEditProducts() const = 0;
  // Each throws ProductBarcodeError (or PackBarcodeTaken) for a failure,
  // as ProductBarcodeRepo does.
  virtual QCoro::Task<void> saveBarcode(QString productId, QString code) = 0;
  virtual QCoro::Task<QString> generateBarcode(QString productId) = 0;
  virtual QCoro::Task<std::vector<ProductBarcodeAlias>> aliases(QString productId) = 0;
  virtual QCoro::Task<AliasAddResult> addAlias(QString productId, QString code, QString kind) = 0;
  virtual QCoro::Task<void> removeAlias(QString productId, QString aliasId) = 0;
  virtual QCoro::Task<std::vector<nlohmann::ordered_json>> packs(QString productId) = 0;
  virtual QCoro::Task<std::vector<nlohmann::ordered_json>> savePackBarcode(QString productId, QString packId,
                                                                           QString code) = 0;

 signals:
  void onlineChanged();
};

// The till's offline code index: the sell units a pack save answered
// replace the product's there, so the new pack code scans at once.
class SellUnitCodeIndex {
 public:
  virtual ~SellUnitCodeIndex() = default;
  virtual void patchSellUnits(const QString& productId, const nlohmann::ordered_json& units) = 0;
};

}  // namespace vel
