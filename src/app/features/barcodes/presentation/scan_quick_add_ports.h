#pragma once
// What the quick add of a scanned code asks of the running till: whether
// it is online and may create products, how the store sells, and the one
// request. The root gives its own; a test gives a stand-in.
#include <QtCore/QObject>
#include <QtCore/QString>

#include "features/barcodes/quick_add_product_repo.h"

namespace QCoro { template <typename T> class Task; }

namespace vel {

class ScanQuickAddPorts : public QObject {
  Q_OBJECT

 public:
  using QObject::QObject;

  virtual bool online() const = 0;
  // The signed-in user holds "product_create".
  virtual bool canCreateProducts() const = 0;
  // The store sells by weight (the switch starts on).
  virtual bool sellsByWeight() const = 0;
  // The store sells by weight or has its scale on: the switch is shown.
  virtual bool weighs() const = 0;
  virtual QCoro::Task<QuickAddOutcome> quickAdd(QuickAddRequest request, QString idempotencyKey) = 0;

 signals:
  void onlineChanged();
};

}  // namespace vel
