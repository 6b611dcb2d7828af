/*
 * Maps the shift record to and from JSON through one field table, which readFields() and
 * writeFields() both walk, so a key's reader and writer sit side by side. Cash that does not read
 * is tolerated, while a status or time of the wrong type throws ShiftFormatError out of
 * fromJson().
 */
#include "features/shift/domain/entities/shift_entity.h"

#include "core/models/field_table.h"
#include "core/utils/json_readers.h"
#include "features/shift/domain/entities/shift_money.h"

namespace vel {

using Json = nlohmann::ordered_json;

namespace {

// A time: text parsed as ISO 8601 (absent when it does not parse); any
// other present value makes the record unreadable.
std::optional<QDateTime> shiftTimeOf(const Json& v, const char* key)
{
  // Null means the event has not been recorded, which is not a format error.
  if (v.is_null()) return std::nullopt;
  if (!v.is_string()) throw ShiftFormatError(std::string("shift ") + key + " is not text");
  return coerceDateTime(v);
}

Json shiftTimeJson(const std::optional<QDateTime>& t)
{
  // Milliseconds are written so that a kept time does not lose them when it is read back.
  return t ? Json(t->toString(Qt::ISODateWithMs).toStdString()) : Json();
}

Json shiftCashJson(const std::optional<Decimal>& d) { return d ? d->toJsonReal() : Json(); }

// The member is a template argument, so the lambdas capture nothing and can sit in a constexpr
// table; the same holds for shiftTime().
template <auto M>
constexpr modeljson::Field<ShiftEntity> shiftCash(const char* key)
{
  return modeljson::field::custom<ShiftEntity>(
      key, [](const Json& v, ShiftEntity& s, const char*, const char*) { s.*M = asDecimalOrNull(v); },
      [](const ShiftEntity& s) { return shiftCashJson(s.*M); });
}

template <auto M>
constexpr modeljson::Field<ShiftEntity> shiftTime(const char* key)
{
  return modeljson::field::custom<ShiftEntity>(
      key, [](const Json& v, ShiftEntity& s, const char* k, const char*) { s.*M = shiftTimeOf(v, k); },
      [](const ShiftEntity& s) { return shiftTimeJson(s.*M); });
}

const auto& shiftFields()
{
  namespace f = modeljson::field;
  // The order of the entries is the order in which toJson() writes the keys.
  static constexpr auto table = modeljson::table<ShiftEntity>({
      f::custom<ShiftEntity>(
          "id", [](const Json& v, ShiftEntity& s, const char*, const char*) { s.id = coerceString(v).value_or(QString()); },
          [](const ShiftEntity& s) { return Json(s.id.toStdString()); }),
      f::custom<ShiftEntity>(
          "status",
          [](const Json& v, ShiftEntity& s, const char*, const char*) {
            // Leaves the default "open" in place, so a record with a null status counts as open.
            if (v.is_null()) return;
            if (!v.is_string()) throw ShiftFormatError("shift status is not text");
            s.status = QString::fromStdString(v.get_ref<const std::string&>());
          },
          [](const ShiftEntity& s) { return Json(s.status.toStdString()); }),
      f::custom<ShiftEntity>(
          "opening_cash",
          [](const Json& v, ShiftEntity& s, const char*, const char*) {
            s.openingCash = asDecimalOrNull(v).value_or(Decimal());
          },
          [](const ShiftEntity& s) { return s.openingCash.toJsonReal(); }),
      shiftCash<&ShiftEntity::countedCash>("counted_cash"),
      shiftCash<&ShiftEntity::closingCash>("closing_cash"),
      // The back end's alias "expected_cash" is read after the walk.
      shiftCash<&ShiftEntity::expectedCash>("cash_expected"),
      shiftCash<&ShiftEntity::variance>("variance"),
      shiftTime<&ShiftEntity::openedAt>("opened_at"),
      shiftTime<&ShiftEntity::reconciledAt>("reconciled_at"),
      shiftTime<&ShiftEntity::closedAt>("closed_at"),
  });
  return table;
}

}  // namespace

ShiftEntity ShiftEntity::fromJson(const Json& j)
{
  ShiftEntity s;
  modeljson::readFields(j, s, shiftFields(), modeljson::kOneForm, "shift");
  // Tests the raw key, not the parsed value: "cash_expected": "abc" beside "expected_cash": 50
  // leaves expectedCash absent, while a null "cash_expected" gives 50. toJson() writes the result
  // under "cash_expected" alone, so a kept record no longer needs the alias.
  if (jsonField(j, "cash_expected").is_null()) s.expectedCash = asDecimalOrNull(jsonField(j, "expected_cash"));
  return s;
}

Json ShiftEntity::toJson() const { return modeljson::writeFields(*this, shiftFields(), modeljson::kOneForm); }

}  // namespace vel
