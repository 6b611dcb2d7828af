#pragma once
// The automatic kitchen ticket as the main state calls it (the placed draft
// and the back end's items turned into the ticket service's plain order),
// and what the main screen prints by itself, both through the printing
// module.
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

class KitchenPresenceService;
class PrintingModule;
struct PlacementReport;

class TillKitchenAutoTicket final : public KitchenAutoTicket {
 public:
  // `printing` (which names the order's table) outlives it.
  TillKitchenAutoTicket(std::shared_ptr<KitchenAutoTicketService> service, const PrintingModule& printing)
      : service_(std::move(service)), printing_(printing) {}
  void afterPlaced(const SelectedOrderModel& snapshot, const std::optional<QString>& orderId,
                   const std::optional<QString>& orderNo, const std::vector<placed::Items>* items,
                   bool offline) override;

  // The service's order for the draft.
  KitchenAutoOrder orderFor(const SelectedOrderModel& snapshot, const std::optional<QString>& orderId,
                                   const std::optional<QString>& orderNo, const std::vector<placed::Items>* items,
                                   bool offline) const;
  const std::shared_ptr<KitchenAutoTicketService>& service() const { return service_; }

 private:
  std::shared_ptr<KitchenAutoTicketService> service_;
  const PrintingModule& printing_;
};

// What the main screen prints by itself, started and never awaited: a sale
// kept on this device for later gets its receipt by the automatic print
// rule and its kitchen ticket where the automatic ticket did not print one
// (a store whose kitchen display cannot hear of it while the till is
// offline); an order that reaches the till from outside gets its receipt
// once, when the store asks for it.
class TillScreenPaper final : public std::enable_shared_from_this<TillScreenPaper> {
 public:
  TillScreenPaper(PrintingModule& printing, KitchenPresenceService& presence);
  // The till is going: nothing more is printed.
  void detach() { printing_ = nullptr; }

  void printReceipt(const PlacementReport& report);
  void printKitchenTicket(const PlacementReport& report);
  void printIncomingIfNew(const QString& orderId);

  static OfflineCartReceipt receiptFor(const PlacementReport& report, bool arabic);
  // None when nothing of the placed draft belongs on a kitchen ticket (its
  // lines say which stay off it).
  static std::optional<KitchenTicketOrder> kitchenTicketFor(const SelectedOrderModel& snapshot, bool arabic);

 private:
  static QCoro::Task<void> runKitchenTicket(std::shared_ptr<TillScreenPaper> self, KitchenTicketOrder ticket);
  QCoro::Task<bool> kitchenTakesPaper();

  PrintingModule* printing_;
  QPointer<KitchenPresenceService> presence_;
};

}  // namespace vel
