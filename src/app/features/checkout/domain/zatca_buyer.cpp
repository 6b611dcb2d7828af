/*
 * Checks the buyer of a tax invoice and writes the fields as JSON. Numbers are checked untrimmed
 * and written as they stand, so a stray space fails them; free texts need only be non-blank and
 * are trimmed on writing. toJson checks nothing itself, so isComplete has to be asked first.
 */
#include "features/checkout/domain/zatca_buyer.h"

namespace vel {

namespace {

bool digits(const QString& s, qsizetype count)
{
  if (s.size() != count) return false;
  // ASCII digits only; QChar::isDigit would let Arabic-Indic digits through.
  for (QChar c : s)
    if (c < u'0' || c > u'9') return false;
  return true;
}

bool blank(const QString& s) { return s.trimmed().isEmpty(); }

}  // namespace

bool ZatcaBuyer::isComplete() const
{
  return digits(vatNumber, 15) && vatNumber.front() == u'3' && vatNumber.back() == u'3' && !blank(name) &&
         !blank(street) && !blank(district) && !blank(city) && digits(buildingNumber, 4) && digits(postalCode, 5) &&
         (crn.isEmpty() || digits(crn, 10));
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
