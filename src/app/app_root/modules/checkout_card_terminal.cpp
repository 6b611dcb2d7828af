/*
 * Runs the pay page's card charge in the charge sheet and turns the sheet's result into the page's
 * answer. The live cart's content key goes along with a charge, and is worked out afresh when the
 * page asks whether a held approval covers a total, so a cart edited in between is compared by its
 * present content. The controller and the sheet are watched through QPointer, while the providers
 * are a plain reference and must outlive this object.
 */
#include "app_root/modules/checkout_card_terminal.h"

#include <QCoroTask>
#include <QtCore/QPointer>

#include <utility>

#include "app_root/app_providers.h"
#include "features/card_terminal/card_cart_key.h"

namespace vel {

namespace {

class TillPayCardTerminal final : public PayCardTerminal {
 public:
  TillPayCardTerminal(CardPaymentController& controller, CardChargeSheet& sheet, AppProviders& providers)
      : controller_(&controller), sheet_(&sheet), providers_(providers)
  {
  }
  bool enabled() override { return controller_ && controller_->enabled(); }
  bool heldFor(const Decimal& total) override { return controller_ && controller_->isHeldFor(cartKey(), total); }
  QCoro::Task<PayTerminalAnswer> charge(Decimal total, QString currencyCode) override
  {
    PayTerminalAnswer answer;
    QPointer<CardChargeSheet> sheet = sheet_;
    // With the sheet or the controller gone the default answer goes back at once, before any sheet
    // is shown.
    if (!sheet || !controller_) co_return answer;
    // The sheet tells the cashier how the charge went (a failure on the way
    // there shows the unanswered view, never that nothing was charged): the
    // page adds no words of its own.
    std::optional<QString> key = cartKey();
    const CardSheetResult result = co_await sheet->show(std::move(total), std::move(currencyCode), std::move(key));
    switch (result.action) {
      case CardSheetAction::approved: answer.kind = PayTerminalAnswer::Kind::approved; break;
      case CardSheetAction::payCash: answer.kind = PayTerminalAnswer::Kind::payCash; break;
      case CardSheetAction::closed: answer.kind = PayTerminalAnswer::Kind::closed; break;
    }
    co_return answer;
  }
  std::optional<nlohmann::ordered_json> heldTender() override
  {
    // Reads the held attempt as it stands, without comparing it to the cart or a total; heldFor
    // makes that comparison.
    if (!controller_) return std::nullopt;
    const CardAttemptPtr held = controller_->held();
    if (!held) return std::nullopt;
    return held->tenderMeta();
  }

 private:
  // The live cart's content key.
  std::optional<QString> cartKey()
  {
    const OrderDetailsCubit* cart = providers_.orderDetailsCubit();
    if (!cart) return std::nullopt;
    return cardCartKey(cart->cart());
  }

  QPointer<CardPaymentController> controller_;
  QPointer<CardChargeSheet> sheet_;
  AppProviders& providers_;
};

}  // namespace

std::shared_ptr<PayCardTerminal> makeTillPayCardTerminal(CardPaymentController& controller, CardChargeSheet& sheet,
                                                         AppProviders& providers)
{
  return std::make_shared<TillPayCardTerminal>(controller, sheet, providers);
}

}  // namespace vel
