/*
 * Converts loyalty points to money and checks the add-customer form. The store's rate arrives as
 * text, is parsed to an optional decimal and divides the points, and a missing or unusable rate
 * ends as a worth of 0 instead of an error. The form rules are static and stateless: they filter
 * the phone, report errors as translation keys and turn a blank email into none.
 */
#include "features/checkout/domain/customer_points.h"

#include <QtCore/QRegularExpression>

#include "core/currency/app_currency.h"
#include "core/i18n/app_i18n.h"
#include "core/models/login_model.h"

namespace vel {

std::optional<Decimal> parsePointsPerCurrency(const std::optional<QString>& text)
{
  if (!text) return std::nullopt;
  return Decimal::parse(text->trimmed());
}

Decimal pointsToMoney(const Decimal& points, const std::optional<Decimal>& rate)
{
  // Keeps a zero rate away from the division and negative points from becoming negative money.
  // With a rate of 10, 250 points give 25.
  if (!rate || *rate <= Decimal() || points <= Decimal()) return Decimal();
  return points / *rate;
}

QString pointsWorthText(const Decimal& points, const std::optional<QString>& rate, const QString& currencyCode)
{
  const Decimal value = pointsToMoney(points, parsePointsPerCurrency(rate));
  return points.toString() + u' ' + translate(QStringLiteral("Points")) + QStringLiteral(" = ") +
         formatAmountByCode(value.toDouble(), currencyCode);
}

QString AddCustomerRules::countryCodeOf(const LoginModel* session)
{
  // A missing session, user or code, or a code of blanks only, falls through to the default.
  if (session && session->user && session->user->countryCode) {
    const QString code = session->user->countryCode->trimmed();
    if (!code.isEmpty()) return code;
  }
  return QStringLiteral("+966");
}

QString AddCustomerRules::filterPhone(const QString& typed)
{
  QString out;
  // Only ASCII digits pass, so Arabic-Indic digits are dropped, not converted: "+20 (10)" becomes
  // "+20 10".
  for (const QChar c : typed)
    if ((c >= u'0' && c <= u'9') || c == u'+' || c.isSpace()) out.append(c);
  return out;
}

AddCustomerErrors AddCustomerRules::check(const QString& name, const QString& phone, const QString& email)
{
  static const QRegularExpression kAddCustomerEmail(QStringLiteral("^[^@\\s]+@[^@\\s]+\\.[^@\\s]+$"));
  AddCustomerErrors e;
  if (name.trimmed().isEmpty()) e.name = QStringLiteral("Customer name is required");
  if (phone.trimmed().isEmpty()) e.phone = QStringLiteral("Phone number is required");
  const QString mail = email.trimmed();
  if (!mail.isEmpty() && !kAddCustomerEmail.match(mail).hasMatch()) e.email = QStringLiteral("Enter a valid email");
  return e;
}

std::optional<QString> AddCustomerRules::emailToSend(const QString& email)
{
  const QString mail = email.trimmed();
  return mail.isEmpty() ? std::nullopt : std::optional<QString>(mail);
}

}  // namespace vel
