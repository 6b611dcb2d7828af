/*
 * Copies a placed draft into the LAN hub's own order type and records it there. The copying is
 * static and needs no hub, so it can be used without one.
 */
#include "app_root/modules/home_lan_ticket.h"

#include "core/kitchen_send/kitchen_send.h"
#include "features/sale/cart_draft.h"

namespace vel {

LanPlacedOrder TillLanKitchenTicket::placedOrderFor(const SelectedOrderModel& snapshot)
{
  LanPlacedOrder o;
  // A missing client id becomes an empty string, while the other fields are passed on as the draft
  // has them.
  o.clientOrderId = snapshot.clientOrderId.value_or(QString());
  o.badger = snapshot.badger;
  o.orderType = snapshot.orderType;
  o.tableId = snapshot.tableId;
  o.notes = snapshot.notes;
  o.status = snapshot.status;
  o.heldForApproval = snapshot.isHeldForApproval();
  o.continuing = snapshot.isContinuingServerOrder();
  o.serverOrderId = snapshot.serverOrderId;
  for (const SelectOrderProductModel& l : snapshot.products) {
    LanPlacedLine line;
    // Filled by position, so the values must stay in this order: identity, server flag, product
    // id.
    line.ref = {l.identity(), l.isServerLine, l.productId};
    line.name = l.name;
    line.quantity = l.quantity;
    line.addonLabels = l.addonLabels;
    line.note = l.note;
    line.weight = l.weight;
    line.weightUnit = l.weightUnit;
    line.variantSize = l.variantSize;
    o.lines.push_back(std::move(line));
  }
  return o;
}

void TillLanKitchenTicket::recordPlaced(const SelectedOrderModel& snapshot, const std::optional<KitchenFirePlan>& plan,
                                        bool offline, const std::optional<QString>& orderId,
                                        const std::optional<QString>& orderNo)
{
  // The pointer turns null when the hub is destroyed; the sale is then not recorded and no error
  // is raised.
  if (hub_) hub_->recordPlaced(placedOrderFor(snapshot), plan, offline, orderId, orderNo);
}

}  // namespace vel
