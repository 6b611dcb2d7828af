#pragma once
// The kitchen ticket a placed order prints by itself in a restaurant with
// no kitchen display, where the paper is the only way the kitchen learns of
// it. Each order prints so at most once on this till, also across
// restarts: its client id is claimed in a stored list (the last 300) before
// the ticket prints, whatever the print then does. A ticket whose printer
// cannot be reached waits in the pending-print queue; any other failure
// shows the kitchen warning.
//
// The order arrives as plain values (the main state's draft is turned into
// them by the composition root), so this service knows no cart.
#include <QtCore/QString>
#include <QtCore/QStringList>

#include <memory>
#include <optional>
#include <vector>

#include "features/printing/services/kitchen_ticket_print_service.h"

namespace QCoro { template <typename T> class Task; }

namespace vel {

class CacheHelper;

// What the automatic ticket asks of the rest of the till; the composition
// root passes the till's.
class KitchenAutoTicketPorts {
 public:
  virtual ~KitchenAutoTicketPorts() = default;
  // The kitchen or the tables module is on.
  virtual bool restaurantMode() = 0;
  virtual bool branchHasNoKds() = 0;
  virtual bool autoWithoutKds() = 0;
  virtual QCoro::Task<bool> hasConfiguredPrinter() = 0;
  // The kitchen ticket print service's print.
  virtual QCoro::Task<void> print(KitchenTicketOrder order) = 0;
  // Not awaited by the caller.
  virtual void markPaperPrinted(const QString& orderId) = 0;
  virtual void showWarning(const QString& text) = 0;
};

// One line of the placed draft.
struct KitchenAutoLine {
  int quantity = 1;
  QString name;
  QString wireNote;
  QString productId;
  std::optional<double> weight;
  std::optional<QString> weightUnit;
  bool onServer = false;  // carried over from the order being continued
};

// One item of the placed order as the back end answered it.
struct KitchenAutoItem {
  std::optional<QString> productId;         // the item's "product_id"
  std::optional<QString> productOwnId;      // its product's "id"
  QStringList allergens;                    // its product's allergen codes
};

struct KitchenAutoOrder {
  bool heldForApproval = false;
  QString status;
  std::vector<KitchenAutoLine> lines;
  QString clientOrderId;
  std::optional<QString> badge;
  std::optional<QString> table;  // the table's id
  // The table's names as the cart knew them; the ticket prints the one in its
  // language (the other when that one is blank), the id only when neither.
  std::optional<QString> tableNameAr, tableNameEn;
  QString notes;
  QString orderTypeLabel;
  QString deliveryNotes;
  bool continuing = false;  // continues an order already on the back end
  std::optional<QString> orderId;
  std::optional<QString> orderNo;
  std::optional<std::vector<KitchenAutoItem>> items;
  bool offline = false;
};

class KitchenAutoTicketService {
 public:
  static constexpr int kMaxClaims = 300;
  static inline const QString kGuardKey = QStringLiteral("pos_kitchen_auto_ticket_printed_v1");

  // The claimed ids are kept in `prefs`, which outlives the service.
  KitchenAutoTicketService(CacheHelper& prefs, std::shared_ptr<KitchenAutoTicketPorts> parts);

  // Whether automatic tickets are on for this till now; false on any error.
  QCoro::Task<bool> applies();
  // Never throws.
  QCoro::Task<void> afterPlaced(KitchenAutoOrder order);

  // The ticket an order makes (no claim, no print): none when nothing of
  // it goes to the kitchen. `arabic` is the ticket's language.
  static std::optional<KitchenTicketOrder> ticketFor(const KitchenAutoOrder& order, bool arabic);
  // Claims the id; false when it was claimed before.
  bool claim(const QString& clientId);
  const QStringList& claimed();

 private:
  void loadGuard();

  CacheHelper& prefs_;
  std::shared_ptr<KitchenAutoTicketPorts> parts_;
  std::optional<QStringList> guard_;
};

}  // namespace vel
