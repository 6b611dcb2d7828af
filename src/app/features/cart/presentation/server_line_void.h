#pragma once
// Lowering or removing a line already on the server order (the kitchen has
// seen it): a void on the server order through OrderActionCubit::updateItems,
// with a manager's approval and reason when the back end asks for one. Only
// after the back end agrees does the line leave the cart; the units kept
// come back as a new local line, so the kitchen sees the void and a new line.
//
// Every resend of the same body uses the same idempotency key (a cashier
// pressing delete again after a lost answer cannot void twice); a body that
// changes, such as the approval resend, gets a new key.
#include <QtCore/QHash>
#include <QCoroTask>

#include "features/cart/presentation/server_line_cart.h"
#include "features/orders/presentation/approval/manager_approval.h"
#include "features/orders/presentation/order_action_cubit.h"

namespace vel {

class ServerLineVoid {
 public:
  ServerLineVoid(ServerLineCart& cart, OrderActionCubit& actions, ManagerApprovalPrompt& approval);

  // Keeps `keepQuantity` units of the line (0 removes it). True when the
  // cart changed.
  QCoro::Task<bool> reduce(quint64 lineIdentity, qint64 keepQuantity);
  // The same, not awaited (the cart's port); failures reach the reporter.
  void start(quint64 lineIdentity, qint64 keepQuantity);

  // The key a body goes under: the same while the order and body are the
  // same, a new one for another body.
  QString keyFor(const QString& orderId, const nlohmann::ordered_json& body);

 private:
  QCoro::Task<bool> send(UpdateOrderItemsParams params);
  QCoro::Task<std::optional<QString>> verifyApproved(UpdateOrderItemsParams params);
  void afterVoid(quint64 lineIdentity, const QString& itemId, qint64 keepQuantity);

  ServerLineCart& cart_;
  OrderActionCubit& actions_;
  ManagerApprovalPrompt& approval_;
  QHash<QString, QString> keys_;  // digest of order id and body -> key
};

// The kept units of a voided server line as a new local line: a new
// identity, no server item id, priced for `keepQuantity`.
SelectOrderProductModel keptServerLineUnits(const SelectOrderProductModel& line, qint64 keepQuantity);

// Texts of the void in the UI language.
QString serverLineVoidFailedText();
QString serverLineVoidApprovalText();
QString serverLineVoidTitle();

}  // namespace vel
