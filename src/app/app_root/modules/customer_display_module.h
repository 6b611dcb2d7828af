#pragma once
// The customer-facing displays of the branch: the one publisher, fed by the
// live cart (every change of its state), the QR payment dialog (the pay
// link, through the checkout module that takes this one) and the paid
// success view.
#include <memory>

#include "app_root/modules/cart_module.h"
#include "app_root/till_core.h"
#include "features/customer_display/customer_display_publisher.h"

namespace vel {

// The store site's host of pay links: VELMORA_PAY_LINK_HOST, else
// "pay.velmora.app".
QString payLinkHost();

class CustomerDisplayModule final : public TillModule {
 public:
  // The live cart is the cart module's.
  CustomerDisplayModule(TillCore& core, CartModule& cart);
  ~CustomerDisplayModule() override;

  void rootViewMade() override;
  void listSeams(RootSeams& out) const override;

  // Shared with the QR wait, which may outlive the root.
  const std::shared_ptr<CustomerDisplayPublisher>& publisher() const { return publisher_; }

 private:
  TillCore& core_;
  std::unique_ptr<CustomerDisplayCartSource> cart_;
  std::shared_ptr<CustomerDisplayPublisher> publisher_;
  bool cartFollowed_ = false;
};

}  // namespace vel
