#include "app_root/modules/checkout_card_terminal.h"

#include <QCoroTask>
#include <QtCore/QPointer>

#include <utility>

#include "core/i18n/app_i18n.h"
#include "core/observability/report_caught.h"

namespace vel {

namespace {

class TillPayCardTerminal final : public PayCardTerminal {
 public:
  explicit TillPayCardTerminal(CardPaymentController& controller) : controller_(&controller) {}
  bool enabled() override { return controller_ && controller_->enabled(); }
  bool heldFor(const Decimal& total) override { return controller_ && controller_->heldFor(total); }
  QCoro::Task<PayTerminalAnswer> charge(Decimal total, QString currencyCode) override
  {
    PayTerminalAnswer answer;
    QPointer<CardPaymentController> controller = controller_;
    if (!controller) co_return answer;
    const bool arabic = isArabicUi();
    try {
      const CardAttemptPtr attempt = co_await controller->charge(total, std::move(currencyCode));
      answer.kind = attempt->state == CardPaymentState::approved ? PayTerminalAnswer::Kind::approved
                                                                 : PayTerminalAnswer::Kind::closed;
      answer.message = cardAttemptMessage(*attempt, arabic);
    } catch (const CardChargeBlocked& blocked) {
      answer.message = cardChargeBlockMessage(blocked.block(), arabic);
    } catch (...) {
      // The charge may have reached the card before the ledger failed: the
      // cashier is told so, never that nothing was charged.
      reportCaught(u"charging a card on the terminal");
      answer.message = cardChargeBlockMessage(CardChargeBlock::unresolved, arabic);
    }
    co_return answer;
  }
  std::optional<nlohmann::ordered_json> heldTender() override
  {
    if (!controller_) return std::nullopt;
    const CardAttemptPtr held = controller_->held();
    if (!held) return std::nullopt;
    return held->tenderMeta();
  }

 private:
  QPointer<CardPaymentController> controller_;
};

}  // namespace

std::shared_ptr<PayCardTerminal> makeTillPayCardTerminal(CardPaymentController& controller)
{
  return std::make_shared<TillPayCardTerminal>(controller);
}

}  // namespace vel
