/*
 * Checks the company buyer of a tax invoice and formats it for the order, the receipt and the pay
 * button. errors() holds the field rules and isComplete() is its empty result. toJson() and
 * receiptLines() check nothing, so a caller has to ask isComplete() before using them for an
 * order.
 */
#include "features/sale/zatca_buyer.h"

#include "core/models/login_model.h"

namespace vel {

namespace {

// Accepts Latin digits only, so text typed with Arabic digits has to go through digits() first.
bool zatcaDigitsOf(const QString& s, qsizetype count)
{
  if (s.size() != count) return false;
  for (QChar c : s)
    if (c < u'0' || c > u'9') return false;
  return true;
}

bool blank(const QString& s) { return s.trimmed().isEmpty(); }

}  // namespace

std::vector<std::pair<QString, QString>> ZatcaBuyer::errors(bool arabic) const
{
  std::vector<std::pair<QString, QString>> out;
  const auto fail = [&](const char* key, const char* ar, const char* en) {
    out.emplace_back(QString::fromLatin1(key), arabic ? QString::fromUtf8(ar) : QString::fromUtf8(en));
  };
  // The length test comes first, so front() and back() are never called on an empty text.
  if (!(zatcaDigitsOf(vatNumber, 15) && vatNumber.front() == u'3' && vatNumber.back() == u'3'))
    fail("vat", "الرقم الضريبي 15 رقم، يبدأ وينتهي بـ 3", "VAT number: 15 digits, starting and ending with 3");
  if (blank(name)) fail("name", "اسم الشركة مطلوب", "Company name is required");
  if (blank(street)) fail("street", "الشارع مطلوب", "Street is required");
  if (!zatcaDigitsOf(buildingNumber, 4)) fail("building", "رقم المبنى 4 أرقام", "Building number: 4 digits");
  if (blank(district)) fail("district", "الحي مطلوب", "District is required");
  if (blank(city)) fail("city", "المدينة مطلوب", "City is required");
  if (!zatcaDigitsOf(postalCode, 5)) fail("postal", "الرمز البريدي 5 أرقام", "Postal code: 5 digits");
  // Optional: only an empty text skips the check, and a single space already fails it.
  if (!crn.isEmpty() && !zatcaDigitsOf(crn, 10)) fail("crn", "السجل التجاري 10 أرقام", "CR number: 10 digits");
  return out;
}

bool ZatcaBuyer::isComplete() const { return errors(false).empty(); }

QStringList ZatcaBuyer::receiptLines(bool arabic) const
{
  QStringList address;
  // Empty parts are left out so that no separator stands alone: 1234, no street, then a district
  // gives "1234, district".
  for (const QString& part : {buildingNumber, street.trimmed(), district.trimmed(), city.trimmed(), postalCode})
    if (!part.isEmpty()) address << part;
  return {name.trimmed(), (arabic ? QString::fromUtf8("الرقم الضريبي") : QStringLiteral("VAT")) + QStringLiteral(": ") + vatNumber,
          address.join(arabic ? QString::fromUtf8("، ") : QStringLiteral(", "))};
}

QString ZatcaBuyer::digits(const QString& text)
{
  QString out;
  out.reserve(text.size());
  for (QChar c : text) {
    const char16_t u = c.unicode();
    // The offset from the block's zero is added to Latin '0': U+0665 is 5 past U+0660 and becomes
    // '5'. Letters and signs are kept, so "12-34" still fails the four-digit check instead of
    // turning into a valid number.
    if (u >= 0x0660 && u <= 0x0669)
      out += QChar(u'0' + (u - 0x0660));
    else if (u >= 0x06F0 && u <= 0x06F9)
      out += QChar(u'0' + (u - 0x06F0));
    else if (!c.isSpace())
      out += c;
  }
  return out;
}

bool ZatcaBuyer::storeIsPhase2(const LoginModel* session)
{
  // Points into the session, with each level tested before the next is read.
  const Store* store = session && session->user && session->user->store ? &*session->user->store : nullptr;
  return store && store->zatcaPhase2Enabled && store->country &&
         store->country->trimmed().toUpper() == QStringLiteral("SA");
}

QString ZatcaBuyer::buttonLabel(const std::optional<ZatcaBuyer>& buyer, bool arabic)
{
  if (!buyer) return arabic ? QString::fromUtf8("فاتورة ضريبية لشركة") : QStringLiteral("Company tax invoice");
  QString name = buyer->name.trimmed();
  // A name of 18 UTF-16 units stays whole; one of 19 is cut to 18 plus the ellipsis.
  if (name.size() > 18) name = name.left(18) + QStringLiteral("…");
  return (arabic ? QString::fromUtf8("فاتورة لـ ") : QStringLiteral("Invoice: ")) + name;
}

nlohmann::ordered_json ZatcaBuyer::toJson() const
{
  nlohmann::ordered_json j = nlohmann::ordered_json::object();
  j["buyer_name"] = name.trimmed().toStdString();
  j["buyer_vat_number"] = vatNumber.toStdString();
  j["buyer_street"] = street.trimmed().toStdString();
  j["buyer_building_number"] = buildingNumber.toStdString();
  j["buyer_district"] = district.trimmed().toStdString();
  j["buyer_city"] = city.trimmed().toStdString();
  j["buyer_postal_code"] = postalCode.toStdString();
  if (!crn.isEmpty()) j["buyer_crn"] = crn.toStdString();
  return j;
}

}  // namespace vel
