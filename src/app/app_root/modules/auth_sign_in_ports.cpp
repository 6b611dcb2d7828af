/*
 * Answers the sign-in by handing each question on to an object the till already has: the
 * providers, the router, the realtime channel, the theme or the cart panel. The callbacks taken by
 * the constructor may be empty, so each is tested before it is called.
 */
#include "app_root/modules/auth_sign_in_ports.h"

#include <QCoroTask>

#include "app_root/app_providers.h"
#include "core/theme/pos_theme_controller.h"
#include "core/errors/error_texts.h"
#include "core/routes/app_router.h"
#include "core/realtime/realtime_service.h"
#include "core/widgets/notices/app_notice.h"
#include "features/home/presentation/cart_panel_prefs.h"

namespace vel {

SwitchView TillSignInPorts::switchView()
{
  SwitchView v;
  // v.cart is set only when there is an order holder; otherwise it keeps the value SwitchView
  // starts with.
  if (OrderDetailsCubit* cart = providers_.orderDetailsCubit()) v.cart = &cart->liveCart();
  v.layout = providers_.layoutCubit();
  v.shift = &providers_.shiftGuard();
  v.navigation = navigation();
  return v;
}

HttpHelper& TillSignInPorts::http() { return providers_.http(); }

CacheHelper& TillSignInPorts::prefs() { return providers_.prefs(); }

Navigation* TillSignInPorts::navigation() { return &router_.navigation(); }

CurrencyCubit* TillSignInPorts::currency() { return providers_.currencyCubit(); }

// Uses the same store and view the employee switch parks the outgoing cart with, so the two must
// stay in step.
void TillSignInPorts::restoreEmployeeCart() { (void)EmployeeSwitch::restoreFor(prefs(), switchView()); }

void TillSignInPorts::showInfoNotice(const QString& key)
{
  AppNotice::showGlobal(ErrorTexts::text(key), NoticeKind::info);
}

void TillSignInPorts::connectRealtime() { realtime_.connectChannel(); }

void TillSignInPorts::refreshStoreTheme()
{
  theme_.refreshTheme();
}

void TillSignInPorts::revealCart() { cartPanel_.revealIfHidden(); }

void TillSignInPorts::followSignedInUser()
{
  if (followUser_) followUser_();
}

QCoro::Task<std::optional<QString>> TillSignInPorts::changePinByPassword(QString title)
{
  // Copied: the ports may go while the dialog is open.
  const auto change = changePinByPassword_;
  if (!change) co_return std::nullopt;
  co_return co_await change(std::move(title));
}

QCoro::Task<int> TillSignInPorts::keptOrderCount()
{
  // Copied: the ports may go while a count is on its way.
  const auto counter = keptOrders_;
  // Without a counter the answer is 0, just as for an empty queue; hasKeptOrderCounter() tells the
  // two apart.
  if (!counter) co_return 0;
  co_return co_await counter();
}

}  // namespace vel
