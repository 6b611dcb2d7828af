#include "app_root/modules/checkout_card_terminal.h"

#include <QCoroTask>
#include <QtCore/QPointer>

#include <utility>

namespace vel {

namespace {

class TillPayCardTerminal final : public PayCardTerminal {
 public:
  TillPayCardTerminal(CardPaymentController& controller, CardChargeSheet& sheet)
      : controller_(&controller), sheet_(&sheet)
  {
  }
  bool enabled() override { return controller_ && controller_->enabled(); }
  bool heldFor(const Decimal& total) override { return controller_ && controller_->heldFor(total); }
  QCoro::Task<PayTerminalAnswer> charge(Decimal total, QString currencyCode) override
  {
    PayTerminalAnswer answer;
    QPointer<CardChargeSheet> sheet = sheet_;
    if (!sheet || !controller_) co_return answer;
    // The sheet tells the cashier how the charge went (a failure on the way
    // there shows the unanswered view, never that nothing was charged): the
    // page adds no words of its own.
    const CardSheetResult result = co_await sheet->show(std::move(total), std::move(currencyCode));
    switch (result.action) {
      case CardSheetAction::approved: answer.kind = PayTerminalAnswer::Kind::approved; break;
      case CardSheetAction::payCash: answer.kind = PayTerminalAnswer::Kind::payCash; break;
      case CardSheetAction::closed: answer.kind = PayTerminalAnswer::Kind::closed; break;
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
  QPointer<CardChargeSheet> sheet_;
};

}  // namespace

std::shared_ptr<PayCardTerminal> makeTillPayCardTerminal(CardPaymentController& controller, CardChargeSheet& sheet)
{
  return std::make_shared<TillPayCardTerminal>(controller, sheet);
}

}  // namespace vel
