#pragma once
// What the shift's screens ask of the till: the manager approval dialog, the
// notices, the dialogs and sheets they put up, the way out of the console,
// the offline queue and the link. The composition root implements them over
// the parts it knows (the shift feature may use none of those features).
#include <QtCore/QByteArray>
#include <QtCore/QObject>
#include <QtCore/QString>
#include <QtCore/QVariant>
#include <QtQml/qqmlregistration.h>
#include <nlohmann/json.hpp>

#include <functional>
#include <optional>

#include "core/widgets/dialogs/vo_dialog.h"
#include "core/widgets/notices/app_notice.h"
#include "features/shift/presentation/cubit/shift_state.h"

namespace QCoro { template <typename T> class Task; }

namespace vel {

class ShiftGuard;
class ShiftRepo;
class ShiftTill;

// A manager's approval the shift asks for.
struct ShiftManagerAsk {
  QString title;
  QString message;
  QString permission;
};

// The answer of the open-orders sheet.
enum class ShiftOpenOrdersChoice { settleFirst, carry };

// What the cash movement dialog asks of the till.
class CashMovementPorts {
 public:
  // Given the approver's id and the PIN as typed: none accepts the approval
  // (the dialog closes approved), a text is shown while it stays open.
  using Verifier = std::function<QCoro::Task<std::optional<QString>>(QString approverId, QString pin)>;
  virtual ~CashMovementPorts() = default;
  virtual ShiftRepo& repo() = 0;
  // True only when the dialog closed approved.
  virtual QCoro::Task<bool> askManager(ShiftManagerAsk ask, Verifier verify) = 0;
  virtual void notice(const QString& text, NoticeKind kind) = 0;
  // A QML dialog over the till's window (it gets `reply` and `model`);
  // none when dismissed or when there is no window.
  virtual QCoro::Task<std::optional<QVariant>> showDialog(QByteArray type, QVariantMap properties,
                                                          QObject* model) = 0;
};

// What the shift console asks of the till (QML: ShiftConsolePorts).
struct ShiftCardReconciliation {
  std::optional<nlohmann::ordered_json> json;
};

class ShiftConsolePorts : public QObject, public CashMovementPorts {
  Q_OBJECT
  QML_ELEMENT
  QML_UNCREATABLE("the till has one, made by its composition root")

 public:
  using QObject::QObject;

  virtual ShiftGuard& guard() = 0;
  virtual ShiftTill& till() = 0;
  // The store currency's code now.
  virtual QString currencyCode() = 0;
  // The signed-in user may see the shift's money.
  virtual bool canViewShiftZ() = 0;
  virtual bool arabic() = 0;
  // Whether the back end can be reached now.
  virtual QCoro::Task<bool> online() = 0;
  // Out of the console to selling: back where a pushed console came from,
  // else the sale pane.
  virtual void leaveToSale(bool pushedAsRoute) = 0;
  virtual void goToOrders() = 0;
  virtual void openZreport(const nlohmann::ordered_json& report) = 0;
  // The offline sales of this store not uploaded yet.
  virtual QCoro::Task<int> unsentSales() = 0;
  // Upload what the offline queue holds now, and wait for it.
  virtual QCoro::Task<void> uploadUnsentSales() = 0;
  virtual QCoro::Task<bool> confirm(ConfirmRequest request) = 0;
  // A manager's PIN for closing with unsent offline sales, asked afresh.
  virtual QCoro::Task<bool> approveUnsentSales(QString title, QString detail) = 0;
  virtual QCoro::Task<std::optional<ShiftOpenOrdersChoice>> openOrdersSheet(ShiftOpenOrdersBlock block,
                                                                            QString currencyCode) = 0;
  virtual QCoro::Task<void> cashMovements(QString currencyCode, QString shiftId) = 0;
  // The card takings of the shift reconciled against the terminal's batch
  // before it closes: none when the cashier backed out (the shift stays
  // open); else what the close carries as "card_reconciliation" (none when
  // there was nothing to reconcile).
  virtual QCoro::Task<std::optional<ShiftCardReconciliation>> reconcileCards(QString shiftId,
                                                                             std::optional<QDateTime> openedAt) = 0;

 signals:
  // The store currency changed.
  void currencyChanged();
};

}  // namespace vel
