#pragma once
// The one hand-over after every successful sign-in: what belongs to the newly
// signed-in person, the store currency, and the next screen.
#include <QtCore/QString>

#include <functional>

#include "features/auth/domain/employee_switch.h"

namespace vel {

class LoginCubit;
class CurrencyCubit;

// Starts the cart restore, applies the currency and navigates (replacing the
// location); returns the location it went to.
QString completeLogin(const LoginCubit& cubit, SwitchView view = SwitchView::app());

// The app-wide currency holder the store currency is applied to; the
// composition root sets it.
void setCompleteLoginCurrency(std::function<CurrencyCubit*()> holder);
bool hasCompleteLoginCurrency();

}  // namespace vel
