/*
 * Turns the back end's answers to a driver offer and a cash hand-in into records, and a hand-in
 * request into the JSON body that is sent. The readers first reduce each nested part to a map, so
 * a part that is absent is read as an empty one.
 */
#include "features/delivery/domain/entities/delivery_results.h"

namespace vel {

DeliveryOfferResult DeliveryOfferResult::fromJson(const nlohmann::ordered_json& data)
{
  DeliveryOfferResult r;
  // A copy of its own: the lookups below return references into it, so it has to live until the
  // last of them is read.
  const nlohmann::ordered_json offer = JsonRead::map(JsonRead::at(data, "offer"));
  r.delivery = DeliveryOrder::fromJson(JsonRead::map(JsonRead::at(data, "delivery")));
  r.offerStatus = JsonRead::string(JsonRead::at(offer, "status"));
  r.expiresAt = JsonRead::date(JsonRead::at(offer, "expires_at"));
  r.driver = DriverRef::fromJsonOrNull(JsonRead::at(offer, "driver"));
  return r;
}

CodTotals CodTotals::fromJson(const nlohmann::ordered_json& json)
{
  return CodTotals{JsonRead::readMinor(JsonRead::at(json, "owed")), JsonRead::readMinor(JsonRead::at(json, "handed_in")),
                   JsonRead::readMinor(JsonRead::at(json, "outstanding"))};
}

nlohmann::ordered_json HandInRequest::toJson() const
{
  nlohmann::ordered_json body{{"driver_id", driverId}, {"amount", amount}};
  if (businessDate) body["business_date"] = businessDate->toStdString();
  if (note && !note->trimmed().isEmpty()) body["note"] = note->trimmed().toStdString();
  return body;
}

bool HandInRequest::sameSettlementAs(const HandInRequest& other) const
{
  // Keeps in step with toJson: a note of blanks and no note both leave "note" out of the body, so
  // they compare equal here, while the defaulted == tells them apart.
  return driverId == other.driverId && amount == other.amount && businessDate == other.businessDate &&
         note.value_or(QString()).trimmed() == other.note.value_or(QString()).trimmed();
}

HandInResult HandInResult::fromJson(const nlohmann::ordered_json& answer)
{
  HandInResult r;
  r.settlement = CodSettlement::fromJson(JsonRead::map(JsonRead::at(answer, "data")));
  r.replayed = JsonRead::readBool(JsonRead::at(answer, "replayed"));
  r.summary = CodTotals::fromJson(JsonRead::map(JsonRead::at(answer, "summary")));
  return r;
}

}  // namespace vel
