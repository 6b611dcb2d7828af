/*
 * Reads and writes the slip details through one field table that both directions walk, so fromJson
 * and toJson share keys and order. Each spelling is stored apart and untrimmed, and toJson gives
 * it back that way. Choosing between spellings, trimming and skipping blanks happen only in the
 * accessors, which work on the stored members.
 */
#include "core/models/card_payment.h"

#include "core/models/field_table.h"

namespace vel {

using Json = nlohmann::ordered_json;

namespace {

const auto& cardPaymentFields()
{
  namespace f = modeljson::field;
  using C = CardPayment;
  // Static, so the reference returned stays valid after the call. ifSet() on each entry leaves an
  // absent text out of the JSON instead of writing null.
  static constexpr auto table = modeljson::table<C>({
      f::text("card_last4", &C::cardLast4).ifSet(),
      f::text("last4", &C::last4).ifSet(),
      f::text("card_number", &C::cardNumber).ifSet(),
      f::text("auth_code", &C::authCode).ifSet(),
      f::text("approval_code", &C::approvalCode).ifSet(),
      f::text("rrn", &C::rrn).ifSet(),
      f::text("reference", &C::reference).ifSet(),
      f::text("terminal_id", &C::terminalId).ifSet(),
      f::text("tid", &C::tid).ifSet(),
  });
  return table;
}

QString firstSlipText(std::initializer_list<const std::optional<QString>*> names)
{
  // List order is precedence: with cardLast4 " NULL " and last4 "1234 ", the first is skipped and
  // "1234" is returned.
  for (const std::optional<QString>* name : names) {
    const QString t = name->value_or(QString()).trimmed();
    if (!t.isEmpty() && t.compare(QStringLiteral("null"), Qt::CaseInsensitive) != 0) return t;
  }
  return {};
}

}  // namespace

CardPayment CardPayment::fromJson(const Json& j)
{
  CardPayment c;
  modeljson::readFields(j, c, cardPaymentFields(), modeljson::kOneForm, "card payment");
  return c;
}

Json CardPayment::toJson() const { return modeljson::writeFields(*this, cardPaymentFields(), modeljson::kOneForm); }

QString CardPayment::cardDigits() const { return firstSlipText({&cardLast4, &last4, &cardNumber}); }
QString CardPayment::approval() const { return firstSlipText({&authCode, &approvalCode}); }
QString CardPayment::referenceNumber() const { return firstSlipText({&rrn, &reference}); }
QString CardPayment::terminal() const { return firstSlipText({&terminalId, &tid}); }

}  // namespace vel
