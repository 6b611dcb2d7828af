#pragma once
// The cash-on-delivery checkout: a delivery cart whose customer pays the
// driver is not paid at the till. It gets its drop-off, the cashier's yes,
// then goes out with its payment pending, and the driver sheet opens for
// the delivery the back end made for it. No open shift is asked for: no
// money is taken here.
#include <QtCore/QString>

#include <memory>
#include <optional>

#include "core/widgets/dialogs/vo_dialog.h"
#include "features/delivery/domain/entities/delivery_records.h"
#include "features/delivery/presentation/assign/assign_driver_sheet.h"

namespace QCoro { template <typename T> class Task; }

namespace vel {

struct SelectedOrderModel;

// The payment fields of a cash-on-delivery order: method "cash", payment
// and order status "pending", and "is_cod" true.
void applyCodPayment(SelectedOrderModel& draft);

struct CodPlacement {
  // none: nothing placed (a placement already ran, practice, saved
  // offline); refused: `message` says why.
  enum class Kind { none, refused, placed };
  Kind kind = Kind::none;
  QString message;
  std::optional<QString> deliveryUuid;  // of the placed order's "delivery"
};

class CodCheckoutPorts {
 public:
  virtual ~CodCheckoutPorts() = default;
  // The screen that started the checkout is still shown.
  virtual bool stillShown() = 0;
  virtual bool hasValidDropoff() = 0;
  // The cart's drop-off dialog, until it closes.
  virtual QCoro::Task<void> openAddressDialog() = 0;
  virtual QCoro::Task<bool> confirm(ConfirmRequest request) = 0;
  virtual void flushKitchenNotes() = 0;
  // applyCodPayment on the live cart.
  virtual void applyCodPayment() = 0;
  // The live cart placed by the main screen.
  virtual QCoro::Task<CodPlacement> place() = 0;
  virtual void errorNotice(const QString& text) = 0;
  virtual std::optional<DeliverySettings> cachedSettings() = 0;
  virtual QCoro::Task<void> openAssignSheet(AssignSheetArgs args) = 0;
};

// One checkout at a time: a press while one runs is dropped.
class CodCheckout {
 public:
  explicit CodCheckout(std::shared_ptr<CodCheckoutPorts> ports) : ports_(std::move(ports)) {}
  bool running() const { return *running_; }
  // Completes when the checkout, and the sheet it opened, are done.
  QCoro::Task<void> placeCodDeliveryOrder();

 private:
  static QCoro::Task<void> run(std::shared_ptr<CodCheckoutPorts> ports, std::shared_ptr<bool> running);
  std::shared_ptr<CodCheckoutPorts> ports_;
  std::shared_ptr<bool> running_ = std::make_shared<bool>(false);
};

}  // namespace vel
