#pragma once
// The pharmacy checks of the running till: after a medicine enters the
// cart in a pharmacy store, its prescription gate and batch choice run over
// the live cart and the main state's running total, the till's
// reachability and manager approval dialog, and the batch list cache. The
// root owns one (CompositionRoot::pharmacy()), with the prescription marks
// the cart lines show (QML: RxMarks).
#include <QtQml/qqml.h>
#include <QtQml/qqmlregistration.h>

#include <memory>

#include "features/menu/domain/scan_pipeline.h"
#include "features/pharmacy/data/batch_cache.h"
#include "features/pharmacy/presentation/batch_after_add.h"
#include "features/pharmacy/presentation/pharmacy_dialogs.h"
#include "features/pharmacy/presentation/rx_gate.h"

class QQmlEngine;
class QJSEngine;

namespace vel {

class AppProviders;
class ManagerApprovalPrompt;
class NetStatus;

class TillPharmacy {
 public:
  // All three outlive the checks.
  TillPharmacy(AppProviders& providers, NetStatus& net, ManagerApprovalPrompt& approvals);
  ~TillPharmacy();

  // A medicine was added (the scan path, or the grid's add with
  // `onlyWhenAdded`, which first asks whether the add changed the cart).
  void afterAdd(const PharmacyAddFacts& facts);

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
  static RxLineMarks* create(QQmlEngine*, QJSEngine*);
};

}  // namespace vel
