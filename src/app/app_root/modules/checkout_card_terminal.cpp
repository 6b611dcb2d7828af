#include "app_root/modules/checkout_card_terminal.h"

#include <QCoroTask>
#include <QtCore/QPointer>

#include <utility>

#include "core/i18n/app_i18n.h"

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
    const CardChargeOutcome outcome = co_await controller->charge(total, std::move(currencyCode), isArabicUi());
    answer.kind = outcome.status == TerminalTxnStatus::approved ? PayTerminalAnswer::Kind::approved
                                                                : PayTerminalAnswer::Kind::closed;
    answer.message = outcome.message;
    co_return answer;
  }
  std::optional<nlohmann::ordered_json> heldTender() override
  {
    if (!controller_ || !controller_->held()) return std::nullopt;
    return controller_->held()->tenderMeta();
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
