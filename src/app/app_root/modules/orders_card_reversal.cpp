/*
 * Lets the order actions give a card payment back through the card terminal's controller without
 * owning it. The factory returns a shared adapter that watches the controller and forwards each
 * request to it.
 */
#include "app_root/modules/orders_card_reversal.h"

#include <QCoroTask>
#include <QtCore/QPointer>

namespace vel {
namespace {

class TillCardOrderReversal final : public CardOrderReversal {
 public:
  explicit TillCardOrderReversal(CardPaymentController& controller) : controller_(&controller) {}
  QCoro::Task<CardReversalOutcome> reverseForOrder(std::optional<Decimal> amount, QString orderId,
                                                   QString reference) override
  {
    // The controller is the root's; the order actions may ask after it went.
    QPointer<CardPaymentController> controller = controller_;
    // Nothing was attempted here, so the answer is unknown and claims neither a reversal nor a
    // refusal.
    if (!controller) co_return CardReversalOutcome::unknown;
    co_return co_await controller->reverseForOrder(amount, std::move(orderId), std::move(reference));
  }

 private:
  QPointer<CardPaymentController> controller_;
};

}  // namespace

std::shared_ptr<CardOrderReversal> makeTillCardOrderReversal(CardPaymentController& controller)
{
  return std::make_shared<TillCardOrderReversal>(controller);
}

}  // namespace vel
