#pragma once
// The one hand-over after every successful sign-in: what belongs to the newly
// signed-in person, the store currency, and the next screen.
#include <QtCore/QString>

#include "features/auth/domain/employee_switch.h"

namespace vel {

class CacheHelper;
class LoginCubit;
class CurrencyCubit;
class PinHandover;
class SignInPorts;

// Starts the cart restore, applies the store currency to `currency` (when
// given), hands the PIN screen what it needs through `handover` (when given)
// and navigates (replacing the location); returns the location it went to.
// The switch note, the parked cart and the branch are read from `prefs`.
QString completeLogin(const LoginCubit& cubit, CacheHelper& prefs, SwitchView view, CurrencyCubit* currency = nullptr,
                      PinHandover* handover = nullptr);
// The same over the till's holders and store; without ports nothing is read,
// restored or applied, and no branch is left to choose.
QString completeLogin(const LoginCubit& cubit, SignInPorts* ports);

}  // namespace vel
