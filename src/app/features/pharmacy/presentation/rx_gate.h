#pragma once
// The prescription gate a prescription medicine passes before it stays in
// the cart. A controlled medicine needs the prescription details and, when
// the till is online, the PIN of a pharmacist allowed to dispense
// controlled drugs (offline, the details alone, marked as captured
// offline). A prescription-only one asks at most a soft confirmation, when
// the store wants it and the cashier is no pharmacist.
#include <QtCore/QObject>
#include <QtCore/QPointer>
#include <QtCore/QSet>
#include <QtCore/QString>
#include <QtQml/qqmlregistration.h>
#include <nlohmann/json.hpp>

#include <optional>

#include "features/orders/presentation/approval/manager_approval.h"
#include "features/pharmacy/presentation/pharmacy_ports.h"

class QQuickItem;
namespace QCoro { template <typename T> class Task; }

namespace vel {

class CacheHelper;
class HttpHelper;

// The products whose cart lines show the prescription badge: filled as
// prescription medicines enter the cart, never emptied while the till
// runs. The composition root owns the till's one (QML: RxMarks).
class RxLineMarks : public QObject {
  Q_OBJECT
  QML_ELEMENT
  QML_UNCREATABLE("the till has one, made by its composition root")
  // Grows with every new mark, so that bindings on has() follow it.
  Q_PROPERTY(int revision READ revision NOTIFY changed)

 public:
  using QObject::QObject;
  // An empty id or one already marked changes nothing.
  void mark(const QString& productId);
  Q_INVOKABLE bool has(const QString& productId) const { return ids_.contains(productId); }
  QSet<QString> ids() const { return ids_; }
  int revision() const { return revision_; }

 signals:
  void changed();

 private:
  QSet<QString> ids_;
  int revision_ = 0;
};

struct RxPolicy {
  // The store wants the confirmation ("rx_soft_confirm", true when unknown)
  // and the signed-in user does not hold "controlled_dispense", as cached in
  // `prefs`.
  static bool softConfirmRxOnly(const CacheHelper& prefs);
};

class RxGate {
 public:
  static constexpr const char* kPermission = "controlled_dispense";

  // All outlive the gate; the PIN is checked through `http`, the signed-in
  // user read from `prefs`.
  RxGate(HttpHelper& http, CacheHelper& prefs, PharmacyDialogs& dialogs, PharmacyReach& reach,
         ManagerApprovalPrompt& approvals);

  // Null: refused or cancelled (the caller takes the add back); an empty
  // object: go on without prescription data; else the prescription record.
  QCoro::Task<std::optional<nlohmann::ordered_json>> run(QPointer<QQuickItem> context, QString productName,
                                                         bool controlled, bool requiresPrescription);

  // The pharmacist PIN check: none when accepted, else the text the
  // approval dialog shows. POST "/store/kitchen/manager-check"; accepted
  // only on its success, and then not when "can_dispense_controlled" is
  // there and is not true. A refusal (403 included) shows its text; a back
  // end without the check (404) says it cannot check a pharmacist. The
  // check does not need the gate once it has started.
  QCoro::Task<std::optional<QString>> verifyPin(QString pin, QString approverId, bool arabic);
  // The signed-in user's id in `prefs`; none when nobody is signed in.
  static std::optional<QString> signedInUserId(const CacheHelper& prefs);

 private:
  HttpHelper& http_;
  CacheHelper& prefs_;
  PharmacyDialogs& dialogs_;
  PharmacyReach& reach_;
  ManagerApprovalPrompt& approvals_;
};

}  // namespace vel
