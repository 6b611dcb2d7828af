#pragma once
// What the product barcode sheet asks of the running till: whether it is
// online, whether the signed-in user may edit products, and the main
// barcode's two writes. The root gives its own; a test gives a stand-in.
#include <QtCore/QObject>
#include <QtCore/QString>

namespace QCoro { template <typename T> class Task; }

namespace vel {

class ProductBarcodePorts : public QObject {
  Q_OBJECT

 public:
  using QObject::QObject;

  virtual bool online() const = 0;
  // The signed-in user holds "product_edit".
  virtual bool canEditProducts() const = 0;
  // Both throw ProductBarcodeError for a failure.
  virtual QCoro::Task<void> saveBarcode(QString productId, QString code) = 0;
  virtual QCoro::Task<QString> generateBarcode(QString productId) = 0;

 signals:
  void onlineChanged();
};

}  // namespace vel
