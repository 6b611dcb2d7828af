#pragma once
// The order card's "Print ticket": a paper kitchen copy of an order the
// kitchen screens did not get, printed on the store's kitchen printers.
// One copy of an order prints at a time, whether the grid or the details
// dialog asked (the till's KitchenCopyRuns); the cashier hears of every
// outcome through the notices, unless the screen that asked is gone.
#include <QtCore/QPointer>
#include <QCoroTask>

#include <memory>

#include "features/orders/data/models/orders_record.h"
#include "features/orders/presentation/details/order_details_dialog.h"

namespace vel {

class OrderDetailsPorts;
class OrdersListCubit;

// The till's kitchen printers and notices, as the card's print needs them.
class KitchenTicketPorts {
 public:
  virtual ~KitchenTicketPorts() = default;
  // The kitchen printers' answer to the ticket.
  virtual QCoro::Task<KitchenCopyOutcome> printKitchenCopy(KitchenCopyTicket ticket) = 0;
  // Tells the back end the order's ticket went on paper; not awaited.
  virtual void markPaperPrinted(const QString& orderId) = 0;
  // The queued notice of the receipt prints, whose action replays the queue.
  virtual void showQueuedNotice() = 0;
  virtual void notice(const QString& text, int kind) = 0;  // NoticeKind
};

struct KitchenTicketParts {
  // The list's full copy of a slim row; none: the back end's copy by id.
  QPointer<OrdersListCubit> list;
  std::shared_ptr<OrderDetailsPorts> entry;
  KitchenCopyRuns& runs;
  KitchenTicketPorts& ports;
};

// Prints a kitchen copy of `order` (its full copy first when it is a slim
// row) and reports the outcome; a copy of the same order already printing
// makes it return at once. `askedBy` gone meanwhile: no notice, the in-flight mark still cleared.
QCoro::Task<void> printKitchenTicketForOrder(KitchenTicketParts parts, Orders order,
                                             QPointer<QObject> askedBy);

}  // namespace vel
