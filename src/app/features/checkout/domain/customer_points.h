#pragma once
// Loyalty points as the pay screens show them, and the rules of the
// add-customer form (the points page, the retail customer panel).
#include <QtCore/QString>

#include <optional>

#include "core/money/decimal.h"

namespace vel {

struct LoginModel;

// The store's "points_per_currency": how many points make one unit of the
// currency. None when absent or not a number.
std::optional<Decimal> parsePointsPerCurrency(const std::optional<QString>& text);
// Points over the rate; 0 without a rate, with a rate of 0 or below, or
// with no points.
Decimal pointsToMoney(const Decimal& points, const std::optional<Decimal>& rate);
// "250 Points = SAR 25.00": the points and their worth at the store's rate
// (as written), in the currency of the code.
QString pointsWorthText(const Decimal& points, const std::optional<QString>& rate, const QString& currencyCode);

// The add-customer form, checked when Save is pressed. The texts are
// translation keys; empty when the field is fine.
struct AddCustomerErrors {
  QString name, phone, email;
  bool ok() const { return name.isEmpty() && phone.isEmpty() && email.isEmpty(); }
  bool operator==(const AddCustomerErrors&) const = default;
};
struct AddCustomerRules {
  // The signed-in user's country code trimmed, else "+966".
  static QString countryCodeOf(const LoginModel* session);
  // Keeps what the phone field takes: digits, "+" and white space.
  static QString filterPhone(const QString& typed);
  static AddCustomerErrors check(const QString& name, const QString& phone, const QString& email);
  // The trimmed email, none when blank.
  static std::optional<QString> emailToSend(const QString& email);
};

}  // namespace vel
