#include "features/cart/presentation/kitchen/cart_actions.h"

#include <QCoroTask>

#include "core/i18n/app_i18n.h"
#include "core/observability/report_caught.h"
#include "core/widgets/notices/app_notice.h"
#include "features/cart/presentation/kitchen/cart_kitchen_send.h"
#include "features/cart/presentation/order_details_cubit.h"

namespace vel {

CartActions::CartActions(OrderDetailsCubit& cart, CartKitchenSend& kitchen, std::shared_ptr<CartPaymentPorts> ports,
                         QObject* parent)
    : QObject(parent), cart_(cart), kitchen_(kitchen), ports_(std::move(ports))
{
  connect(&kitchen_, &CartKitchenSend::changed, this, &CartActions::sendingChanged);
}

bool CartActions::sending() const { return kitchen_.sending(); }

void CartActions::setPaying(bool paying)
{
  if (paying_ == paying) return;
  paying_ = paying;
  emit payingChanged();
}

bool CartActions::isCodDeliveryCheckout() const
{
  const SelectedOrderModel& c = cart_.cart();
  return ports_->deliveryMode() && c.orderType == u"delivery" && c.isCod.value_or(true);
}

void CartActions::sendToKitchen() { kitchen_.send(); }

void CartActions::startPayment()
{
  if (paying_) return;
  if (cart_.cart().products.empty()) return;
  if (cart_.invoice().getTotalPriceWithVetAndDiscount() <= Decimal()) return;
  // The pricing must have answered the cart as it is now: no stale total
  // is charged. The press says why it waits (the keyboard's and the compact
  // views' pay have no bar of their own to show it), and a lapsed approval
  // is asked for again.
  if (!cart_.readyToCharge()) {
    if (cart_.pricing().state().approvalLapsed) {
      cart_.pricing().reapprove();
      return;
    }
    const QString why = translate(cart_.pricing().state().couponChecking ? QStringLiteral("cartPanel.checkingCoupon")
                                                                   : QStringLiteral("cartPanel.waitingForOffers"));
    emit paymentWaits(why);
    AppNotice::showGlobal(why, NoticeKind::info);
    return;
  }
  cart_.flushKitchenNotesForSubmit();
  if (isCodDeliveryCheckout()) {
    emit codDeliveryRequested();
    return;
  }
  openPayPanelWithShift(QPointer<CartActions>(this));
}

QCoro::Task<bool> CartActions::ensureShiftForPayment()
{
  // The ports are held on their own: these actions may go while the gate
  // waits on its prompt.
  auto ports = ports_;
  co_return co_await ports->ensureShiftForPayment();
}

QCoro::Task<void> CartActions::openPayPanelWithShift(QPointer<CartActions> self)
{
  self->setPaying(true);
  bool ok = false;
  try {
    ok = co_await self->ensureShiftForPayment();
  } catch (...) {
    reportCaught(u"payment start: the shift check");
  }
  if (!self) co_return;
  self->setPaying(false);
  if (ok) emit self->paymentRequested();
}

}  // namespace vel
