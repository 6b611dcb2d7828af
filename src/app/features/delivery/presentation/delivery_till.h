#pragma once
// What the delivery screens ask of the till: the delivery client, the
// network's state, the signed-in user's right to switch an order to cash on
// delivery and the cashier's yes/no questions; and the one assign-driver
// sheet open at a time, which the board and the cash-on-delivery checkout
// open and await. The delivery module implements the ports and serves one
// DeliveryTill (QML: DeliveryTill).
#include <QtCore/QObject>
#include <QtCore/QPointer>
#include <QtQml/qqmlregistration.h>

#include <memory>
#include <optional>

#include "core/widgets/dialogs/vo_dialog.h"
#include "features/delivery/data/delivery_sources.h"
#include "features/delivery/presentation/assign/assign_driver_sheet.h"

namespace QCoro { template <typename T> class Task; }

namespace vel {

class DeliveryScreenPorts {
 public:
  virtual ~DeliveryScreenPorts() = default;
  virtual std::shared_ptr<DeliveryRepository> repository() = 0;
  virtual bool online() = 0;
  virtual bool canConvertToCod() = 0;
  virtual QCoro::Task<bool> confirm(ConfirmRequest request) = 0;
};

class DeliveryTill : public QObject {
  Q_OBJECT
  QML_ELEMENT
  QML_UNCREATABLE("the till has one, made by its composition root")
  Q_PROPERTY(vel::AssignDriverSheet* sheet READ sheet NOTIFY sheetChanged)

 public:
  // `ports` outlives the till object.
  explicit DeliveryTill(DeliveryScreenPorts& ports, QObject* parent = nullptr);
  ~DeliveryTill() override;

  DeliveryScreenPorts& ports() const { return ports_; }
  AssignDriverSheet* sheet() const { return sheet_; }

  // Opens the sheet and completes with the delivery it was closed with, or
  // none; none at once while another sheet is open.
  QCoro::Task<std::optional<DeliveryOrder>> showAssignDriverSheet(AssignSheetArgs args);
  // The network came or went: the open sheet's switch asks again.
  void onlineChanged();

 signals:
  void sheetChanged();

 private:
  static QCoro::Task<std::optional<DeliveryOrder>> runSheet(QPointer<DeliveryTill> self, AssignSheetArgs args);

  DeliveryScreenPorts& ports_;
  QPointer<AssignDriverSheet> sheet_;
};

}  // namespace vel
