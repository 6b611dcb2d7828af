#include "core/tax/tax_line.h"

#include "core/utils/model_fields.h"

namespace vel {

using namespace modeljson;

std::vector<TaxLine> TaxLine::listFrom(const Json& v)
{
  std::vector<TaxLine> out;
  if (!v.is_array()) return out;
  for (const Json& e : v) {
    if (!e.is_object()) continue;
    const auto amount = decimal(e, "amount");
    if (!amount) continue;
    TaxLine t;
    if (auto type = text(e, "type")) t.type = type->trimmed();
    t.nameAr = text(e, "name_ar");
    t.nameEn = text(e, "name_en");
    t.rate = decimal(e, "rate").value_or(Decimal());
    t.amount = *amount;
    out.push_back(std::move(t));
  }
  return out;
}

Json TaxLine::toJson() const
{
  Json j = Json::object();
  j["type"] = write(type);
  if (nameAr) j["name_ar"] = write(nameAr);
  if (nameEn) j["name_en"] = write(nameEn);
  j["rate"] = rate.toJson();
  j["amount"] = amount.toJson();
  return j;
}

}  // namespace vel
