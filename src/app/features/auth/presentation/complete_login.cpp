/*
 * Turns a finished sign-in into the next screen. Both completeLogin overloads end in handOver,
 * which settles the account-bound state, starts the cart restore and the currency change, then
 * picks the route and opens it. Those two started tasks are not awaited, so navigation does not
 * wait for them. With null ports the route is still chosen and returned.
 */
#include "features/auth/presentation/complete_login.h"

#include <QCoroTask>
#include <QtCore/QPointer>

#include "core/routes/navigation.h"
#include "core/currency/currency_cubit.h"
#include "features/auth/data/pin_handover.h"
#include "features/auth/domain/sign_in_hand_over.h"
#include "features/auth/domain/sign_in_ports.h"
#include "features/auth/presentation/login_cubit.h"
#include "features/shift/domain/shift_guard.h"

namespace vel {

namespace {
// The view is taken by value so that the running coroutine owns its copy; `prefs` is held by
// reference and has to outlive the restore.
QCoro::Task<void> restoreDetached(CacheHelper& prefs, SwitchView view)
{
  co_await EmployeeSwitch::restoreFor(prefs, std::move(view));
}
QCoro::Task<void> applyCurrency(QPointer<CurrencyCubit> currency, std::optional<QString> code)
{
  if (currency) co_await currency->applyFromStoreProfile(code);
}

QString handOver(const LoginCubit& cubit, CacheHelper* prefs, SwitchView view, CurrencyCubit* currencyHolder,
                 PinHandover* handover)
{
  if (prefs) {
    // The note is taken first, even when there is no layout to reset. A switch within the same
    // store keeps the layout's account state.
    if (!EmployeeSwitch::takeSameStoreSwitch(*prefs, view.shift) && view.layout) view.layout->resetAccountScopedState();
    (void)restoreDetached(*prefs, view);
  }

  std::optional<QString> currency;
  // A store currency that is missing or empty falls back to the user's own; without a model or
  // user, no code is passed on.
  if (const auto& m = cubit.model(); m && m->user) {
    if (m->user->store && m->user->store->currency && !m->user->store->currency->isEmpty())
      currency = m->user->store->currency;
    else
      currency = m->user->currency;
  }
  (void)applyCurrency(QPointer<CurrencyCubit>(currencyHolder), currency);

  QString next;
  // Tested before the employee mode, because a phone-code sign-in leaves that mode as it was, and
  // it starts out as true.
  if (cubit.phoneCodeSignIn()) {
    if (handover) handover->setCodeSignInMark();
    next = QStringLiteral("/pinCodeScreen");
  } else if (cubit.isEmployeeMode()) {
    if (cubit.model() && cubit.model()->posPinMustChange) {
      if (handover) handover->setPendingPin(cubit.pin);
      next = QStringLiteral("/pinCodeScreen");
    } else {
      next = prefs ? SignInHandOver::postAuthRoute(*prefs) : QStringLiteral("/layoutScreen");
    }
  } else {
    next = QStringLiteral("/pinCodeScreen");
  }
  if (view.navigation) view.navigation->go(next);
  return next;
}
}  // namespace

QString completeLogin(const LoginCubit& cubit, SignInPorts* ports)
{
  if (!ports) return handOver(cubit, nullptr, SwitchView{}, nullptr, nullptr);
  // The signed-in store's look, fetched as the session starts.
  ports->refreshStoreTheme();
  ports->revealCart();
  ports->followSignedInUser();
  return handOver(cubit, &ports->prefs(), ports->switchView(), ports->currency(), ports->pinHandover());
}

QString completeLogin(const LoginCubit& cubit, CacheHelper& prefs, SwitchView view, CurrencyCubit* currencyHolder,
                      PinHandover* handover)
{
  return handOver(cubit, &prefs, std::move(view), currencyHolder, handover);
}

}  // namespace vel
