#pragma once
// The pharmacy checks of the running till: after a medicine enters the
// cart in a pharmacy store, its prescription gate and batch choice run over
// the live cart and the main state's running total, the till's
// reachability and manager approval dialog, and the batch list cache, with
// the prescription marks the cart lines show (QML: RxMarks).
#include <QtQml/qqml.h>
#include <QtQml/qqmlregistration.h>

#include <memory>

#include "app_root/till_core.h"
#include "features/pharmacy/data/batch_cache.h"
#include "features/pharmacy/presentation/batch_after_add.h"
#include "features/pharmacy/presentation/pharmacy_dialogs.h"
#include "features/pharmacy/presentation/rx_gate.h"

class QQmlEngine;
class QJSEngine;

namespace vel {

class PharmacyModule final : public TillModule {
 public:
  explicit PharmacyModule(TillCore& core);
  ~PharmacyModule() override;

  RxLineMarks& marks() { return marks_; }
  BatchAfterAdd& checks() { return *checks_; }
  PharmacyBatchCache& batches() { return batches_; }
  PharmacyCart& cart() { return *cart_; }

 private:
  std::unique_ptr<PharmacyCart> cart_;
  std::unique_ptr<PharmacyReach> reach_;
  std::unique_ptr<PharmacyDialogs> dialogs_;
  RxLineMarks marks_;
  PharmacyBatchCache batches_;
  std::unique_ptr<RxGate> gate_;
  std::unique_ptr<BatchAfterAdd> checks_;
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
