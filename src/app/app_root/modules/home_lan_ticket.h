#pragma once
// The kitchen screens' ticket of a placed or queued sale, as the main
// state's placement asks for it: the cart draft made into the LAN hub's
// plain sale and recorded there.
#include <QtCore/QPointer>

#include "core/lan_link/lan_hub.h"
#include "features/home/domain/placement_ports.h"

namespace vel {

class TillLanKitchenTicket final : public LanKitchenTicket {
 public:
  explicit TillLanKitchenTicket(LanHub& hub) : hub_(&hub) {}
  void recordPlaced(const SelectedOrderModel& snapshot, const std::optional<KitchenFirePlan>& plan, bool offline,
                    const std::optional<QString>& orderId, const std::optional<QString>& orderNo) override;

  static LanPlacedOrder placedOrderFor(const SelectedOrderModel& snapshot);

 private:
  QPointer<LanHub> hub_;
};

}  // namespace vel
