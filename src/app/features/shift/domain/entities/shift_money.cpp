/*
 * Reads cash movements, the cash tally and the Z-report out of loosely shaped answers, and writes
 * the movement request. Everything rests on two lenient readers, asDecimalOrNull() and
 * asIntOrNull(), which give none instead of throwing. The tally and the Z-report look for each key
 * in the answer itself and then in its nested sections, but differ in section order and in how an
 * unreadable value is treated.
 */
#include "features/shift/domain/entities/shift_money.h"

#include <cmath>
#include <limits>

#include "core/models/field_table.h"
#include "core/utils/json_readers.h"

namespace vel {

using Json = nlohmann::ordered_json;

std::optional<Decimal> asDecimalOrNull(const Json& v)
{
  // Integers are taken before the general number test, which they would pass too; through a
  // double, those beyond 2^53 could lose digits. Unsigned values go another way because they may
  // exceed qint64.
  if (v.is_number_integer()) return v.is_number_unsigned() ? coerceDecimal(v) : Decimal(v.get<qint64>());
  if (v.is_number()) return Decimal::fromDouble(v.get<double>());
  if (v.is_string()) return Decimal::parse(QString::fromStdString(v.get_ref<const std::string&>()).trimmed());
  return std::nullopt;
}

std::optional<qint64> asIntOrNull(const Json& v)
{
  if (v.is_number_unsigned()) {
    const auto n = v.get<quint64>();
    // 9223372036854775807 still fits; one more gives none instead of wrapping to a negative
    // number.
    if (n > quint64(std::numeric_limits<qint64>::max())) return std::nullopt;
    return qint64(n);
  }
  if (v.is_number_integer()) return v.get<qint64>();
  if (v.is_number()) {
    // Drops the fraction toward zero: 3.9 gives 3 and -3.9 gives -3. The range check must precede
    // the cast, which is undefined for a double outside qint64.
    const double d = std::trunc(v.get<double>());
    // Both ends as doubles: 2^63 itself is one past the range.
    if (!std::isfinite(d) || d < -9223372036854775808.0 || d >= 9223372036854775808.0) return std::nullopt;
    return qint64(d);
  }
  if (v.is_string()) {
    bool ok = false;
    // Text must be a whole number: " 12 " gives 12, but "12.5" gives none, although the JSON
    // number 12.5 gives 12.
    const qint64 n = QString::fromStdString(v.get_ref<const std::string&>()).trimmed().toLongLong(&ok);
    if (ok) return n;
  }
  return std::nullopt;
}

namespace {

QString shiftMoneyText(const Json& v) { return coerceString(v).value_or(QString()); }

// A present, non-null value's text form read as an ISO 8601 date-time.
std::optional<QDateTime> shiftMoneyTime(const Json& v)
{
  // Goes through text first, so a value of the wrong type does not throw here as a shift's own
  // times do.
  const auto text = coerceString(v);
  if (!text) return std::nullopt;
  return coerceDateTime(Json(text->toStdString()));
}

std::optional<QString> shiftMoneyCreatedBy(const Json& v)
{
  if (v.is_null()) return std::nullopt;
  if (!v.is_object()) return coerceString(v);
  // The first non-null key decides. If its value has no text form the result is none, and the
  // later keys are not tried.
  for (const char* key : {"name", "name_ar", "name_en", "id"})
    if (const Json& part = jsonField(v, key); !part.is_null()) return coerceString(part);
  return std::nullopt;
}

template <auto M>
constexpr modeljson::Field<CashMovement> movementText(const char* key)
{
  // No writer is given: movements are only read, and what is sent is built by
  // CashMovementRequest::toJson().
  return modeljson::field::custom<CashMovement>(
             key, [](const Json& v, CashMovement& m, const char*, const char*) { m.*M = shiftMoneyText(v); }, nullptr)
      .readOnly();
}

const auto& cashMovementFields()
{
  namespace f = modeljson::field;
  static constexpr auto table = modeljson::table<CashMovement>({
      movementText<&CashMovement::id>("id"),
      movementText<&CashMovement::type>("type"),
      f::custom<CashMovement>(
           "amount",
           [](const Json& v, CashMovement& m, const char*, const char*) {
             // An unreadable amount becomes 0, so the movement stays in the list.
             m.amount = asDecimalOrNull(v).value_or(Decimal());
           },
           nullptr)
          .readOnly(),
      movementText<&CashMovement::reason>("reason"),
      f::custom<CashMovement>(
           "created_at",
           [](const Json& v, CashMovement& m, const char*, const char*) { m.createdAt = shiftMoneyTime(v); }, nullptr)
          .readOnly(),
      f::custom<CashMovement>(
           "created_by",
           [](const Json& v, CashMovement& m, const char*, const char*) { m.createdBy = shiftMoneyCreatedBy(v); },
           nullptr)
          .readOnly(),
  });
  return table;
}

// The answer itself, then each of the sections that holds an object, in the
// reader's order.
std::vector<const Json*> shiftMoneySources(const Json& map, std::initializer_list<const char*> sections)
{
  std::vector<const Json*> out;
  if (!map.is_object()) return out;
  // The answer comes first, so a top-level key is preferred to the same key in a section. The
  // pointers refer into `map`, which must outlive the returned vector.
  out.push_back(&map);
  for (const char* s : sections)
    if (const Json& section = jsonField(map, s); section.is_object()) out.push_back(&section);
  return out;
}

// The tally's rule: the first value that reads, unreadable ones passed over.
std::optional<Decimal> firstReadable(const std::vector<const Json*>& sources, const char* key)
{
  // With "cash_sales": "n/a" at the top and 80 in a section, this gives 80; under firstNonNull()
  // the text would win and the amount would be absent.
  for (const Json* s : sources)
    if (auto d = asDecimalOrNull(jsonField(*s, key))) return d;
  return std::nullopt;
}

// The Z-report's rule: the first non-null value decides, readable or not.
const Json& firstNonNull(const std::vector<const Json*>& sources, const char* key)
{
  static const Json none;
  for (const Json* s : sources)
    if (const Json& v = jsonField(*s, key); !v.is_null()) return v;
  return none;
}

std::vector<RefundByMethod> refundsByMethodOf(const Json& value)
{
  std::vector<RefundByMethod> out;
  if (!value.is_object()) return out;
  // Amounts nearer to zero than this are left out: 0.0004 and -0.0004 go, 0.0005 stays. The test
  // uses the absolute value, but the row keeps the sign.
  static const Decimal kSmallest = *Decimal::parse("0.0005");
  for (auto it = value.begin(); it != value.end(); ++it) {
    const QString method = QString::fromStdString(it.key()).trimmed();
    if (method.isEmpty()) continue;
    const Json& entry = it.value();
    // An entry is a bare amount or an object: {"cash": {"amount": 12.5, "count": 2}, "card": 3}
    // gives cash 12.5 with count 2 and card 3 with count 0.
    const auto amount = asDecimalOrNull(entry.is_object() ? jsonField(entry, "amount") : entry);
    if (!amount || amount->abs() < kSmallest) continue;
    const qint64 count = entry.is_object() ? asIntOrNull(jsonField(entry, "count")).value_or(0) : 0;
    out.push_back({*amount, count, method});
  }
  return out;
}

}  // namespace

CashMovement CashMovement::fromJson(const Json& j)
{
  CashMovement m;
  modeljson::readFields(j, m, cashMovementFields(), modeljson::kOneForm, "cash movement");
  return m;
}

CashMovementList CashMovementList::fromResponse(const Json& answer)
{
  CashMovementList list;
  if (!answer.is_object()) return list;
  // Elements that are not objects are skipped without failing the list.
  if (const Json& data = jsonField(answer, "data"); data.is_array())
    for (const Json& e : data)
      if (e.is_object()) list.movements.push_back(CashMovement::fromJson(e));
  const Json& totals = jsonField(answer, "totals");
  if (totals.is_object()) {
    // The totals are the answer's own, not sums of the movements, so they can be 0 beside a filled
    // list when "totals" is missing.
    list.payIn = asDecimalOrNull(jsonField(totals, "pay_in")).value_or(Decimal());
    list.payOut = asDecimalOrNull(jsonField(totals, "pay_out")).value_or(Decimal());
    list.refund = asDecimalOrNull(jsonField(totals, "refund")).value_or(Decimal());
  }
  return list;
}

const CashMovementList& CashMovementList::empty()
{
  // One shared instance, so the returned reference stays valid after the call.
  static const CashMovementList none;
  return none;
}

CashMovementRequest CashMovementRequest::withApproval(const QString& approver, const QString& pin) const
{
  // Works on a new request; the one it is called on keeps its own approval fields.
  CashMovementRequest r(type, amount, reason);
  r.approverId = approver;
  r.supervisorPin = pin;
  return r;
}

Json CashMovementRequest::toJson() const
{
  Json j = Json::object();
  j["type"] = type.toStdString();
  j["amount"] = amount.toJsonReal();
  j["reason"] = reason.trimmed().toStdString();
  if (supervisorPin) j["supervisor_pin"] = supervisorPin->toStdString();
  if (approverId) j["approver_id"] = approverId->toStdString();
  return j;
}

ShiftCashTally ShiftCashTally::fromAny(const Json& map)
{
  // "tally" is searched before "summary": with cash sales of 120 in the first and 100 in the
  // second, the tally reads 120. ZReportSummary::fromAny() searches them the other way round.
  const auto sources = shiftMoneySources(map, {"tally", "summary", "shift", "z_report"});
  ShiftCashTally t;
  t.cashSales = firstReadable(sources, "cash_sales");
  t.cashRefunds = firstReadable(sources, "cash_refunds");
  t.payIn = firstReadable(sources, "pay_in_total");
  t.payOut = firstReadable(sources, "pay_out_total");
  t.expectedCash = firstReadable(sources, "expected_cash");
  return t;
}

ZReportSummary ZReportSummary::fromAny(const Json& map)
{
  const auto sources = shiftMoneySources(map, {"summary", "tally", "shift", "z_report"});
  // The choice of source is made before parsing, so an unreadable value gives none and no later
  // section is asked.
  const auto money = [&](const char* key) { return asDecimalOrNull(firstNonNull(sources, key)); };
  const auto whole = [&](const char* key) { return asIntOrNull(firstNonNull(sources, key)); };
  ZReportSummary z;
  z.grossSales = money("gross_sales");
  z.netSales = money("net_sales");
  z.taxTotal = money("tax_total");
  z.refundTotal = money("refund_total");
  z.orderCount = whole("order_count");
  z.variance = money("variance");
  z.discountTotal = money("discount_total");
  z.voidCount = whole("void_count");
  // Tests the parsed count, so "excluded_count" also steps in when "void_count" is present but
  // unreadable. A readable 0 is kept.
  if (!z.voidCount) z.voidCount = whole("excluded_count");
  z.voidTotal = money("void_total");
  z.refundsByMethod = refundsByMethodOf(firstNonNull(sources, "refunds_by_method"));
  return z;
}

}  // namespace vel
