#pragma once
// The automatic kitchen ticket as the main state calls it: the placed draft
// and the back end's items turned into the ticket service's plain order,
// and the till's parts it asks (the store's modules, the kitchen display's
// presence, the printer, the kitchen ticket print service, the back end's
// paper report and the global notice). The parts read the root's current
// kitchen tickets, which the root makes again with the printer service.
#include <QtCore/QPointer>
#include <QtCore/QString>

#include <memory>
#include <optional>
#include <vector>

#include "features/home/domain/placement_ports.h"
#include "features/printing/services/kitchen_auto_ticket_service.h"
#include "features/printing/services/kitchen_ticket_print_service.h"
#include "features/printing/receipts/receipt_composer.h"

namespace vel {

class BluetoothPosPrinterService;
class CashDrawerService;
class CompositionRoot;
class KitchenPresenceService;
class KitchenSend;
struct PlacementReport;

class TillKitchenAutoTicketParts final : public KitchenAutoTicketParts {
 public:
  TillKitchenAutoTicketParts(CompositionRoot& root, KitchenPresenceService& presence);
  // The root is going: nothing is printed or asked any more.
  void detach() { root_ = nullptr; }

  bool restaurantMode() override;
  bool branchHasNoKds() override;
  bool autoWithoutKds() override;
  QCoro::Task<bool> hasConfiguredPrinter() override;
  QCoro::Task<void> print(KitchenTicketOrder order) override;
  void markPaperPrinted(const QString& orderId) override;
  void showWarning(const QString& text) override;

 private:
  CompositionRoot* root_;
  QPointer<KitchenPresenceService> presence_;
};

class TillKitchenAutoTicket final : public KitchenAutoTicket {
 public:
  explicit TillKitchenAutoTicket(std::shared_ptr<KitchenAutoTicketService> service) : service_(std::move(service)) {}
  void afterPlaced(const SelectedOrderModel& snapshot, const std::optional<QString>& orderId,
                   const std::optional<QString>& orderNo, const std::vector<placed::Items>* items,
                   bool offline) override;

  // The service's order for the draft.
  static KitchenAutoOrder orderFor(const SelectedOrderModel& snapshot, const std::optional<QString>& orderId,
                                   const std::optional<QString>& orderNo, const std::vector<placed::Items>* items,
                                   bool offline);
  const std::shared_ptr<KitchenAutoTicketService>& service() const { return service_; }

 private:
  std::shared_ptr<KitchenAutoTicketService> service_;
};

// What the main screen prints by itself, started and never awaited: a sale
// kept on this device for later gets its receipt by the automatic print
// rule and its kitchen ticket where the automatic ticket did not print one
// (a store whose kitchen display cannot hear of it while the till is
// offline); an order that reaches the till from outside gets its receipt
// once, when the store asks for it.
class TillScreenPaper final : public std::enable_shared_from_this<TillScreenPaper> {
 public:
  TillScreenPaper(CompositionRoot& root, KitchenPresenceService& presence);
  // The root is going: nothing more is printed.
  void detach() { root_ = nullptr; }

  void printReceipt(const PlacementReport& report);
  void printKitchenTicket(const PlacementReport& report);
  void printIncomingIfNew(const QString& orderId);

  static OfflineCartReceipt receiptFor(const PlacementReport& report, bool arabic);
  // None when nothing of the draft belongs on a kitchen ticket (`kitchen`
  // says which lines do).
  static std::optional<KitchenTicketOrder> kitchenTicketFor(KitchenSend& kitchen, const SelectedOrderModel& snapshot,
                                                            bool arabic);

 private:
  static QCoro::Task<void> runKitchenTicket(std::shared_ptr<TillScreenPaper> self, KitchenTicketOrder ticket);
  QCoro::Task<bool> kitchenTakesPaper();

  CompositionRoot* root_;
  QPointer<KitchenPresenceService> presence_;
};

// A cash sale opens the drawer through the till's drawer service when its
// preference allows; a pulse that was not sent (and not refused for an
// office driver) tells the cashier to use the key, while a printer is set up.
QCoro::Task<void> kickDrawerForCashSale(CashDrawerService* drawer, std::shared_ptr<BluetoothPosPrinterService> printer);

}  // namespace vel
