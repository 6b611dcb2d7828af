#pragma once
// What the automatic kitchen ticket asks of the till (the store's modules,
// the kitchen display's presence, the printer, the kitchen ticket print
// service, the back end's paper report and the global notice), and the cash
// drawer's kick after a cash sale.
#include <QtCore/QPointer>
#include <QtCore/QString>

#include <memory>
#include <optional>
#include <vector>

#include "features/printing/services/kitchen_auto_ticket_service.h"
#include "features/printing/services/kitchen_ticket_print_service.h"
#include "features/printing/receipts/receipt_composer.h"
#include "features/orders/data/models/place_order.h"
#include "features/sale/cart_draft.h"

namespace vel {

class BluetoothPosPrinterService;
class CashDrawerService;
class PrintingModule;
class KitchenPresenceService;
class LanHub;

class TillKitchenAutoTicketPorts final : public KitchenAutoTicketPorts {
 public:
  TillKitchenAutoTicketPorts(PrintingModule& printing, KitchenPresenceService& presence);
  // The module is going: nothing is printed or asked any more.
  void detach() { printing_ = nullptr; }

  bool restaurantMode() override;
  bool branchHasNoKds() override;
  bool autoWithoutKds() override;
  QCoro::Task<bool> hasConfiguredPrinter() override;
  QCoro::Task<void> print(KitchenTicketOrder order) override;
  void markPaperPrinted(const QString& orderId) override;
  void showWarning(const QString& text) override;

 private:
  PrintingModule* printing_;
  QPointer<KitchenPresenceService> presence_;
};

// The automatic ticket service's order for a placed draft and the back
// end's items; the draft's table is named as `tables` noted it.
KitchenAutoOrder kitchenAutoOrderFor(const SelectedOrderModel& snapshot, const std::optional<QString>& orderId,
                                     const std::optional<QString>& orderNo, const std::vector<placed::Items>* items,
                                     bool offline, const LanHub& tables);

// A cash sale opens the drawer through the till's drawer service when its
// preference allows; a pulse that was not sent (and not refused for an
// office driver) tells the cashier to use the key, while a printer is set up.
QCoro::Task<void> kickDrawerForCashSale(CashDrawerService* drawer, std::shared_ptr<BluetoothPosPrinterService> printer);

}  // namespace vel
