/*
 * Turns the back end's refusals of a shift close into typed blocks, and builds the states the
 * shift console moves through. A refusal body is matched on its "code" first; after that its
 * fields are read leniently, so a missing or odd field leaves an empty value and does not lose the
 * block. What was sent with the refused close is stored beside the parsed answer, and a
 * reconciliation state can carry both kinds of block. The state factories start from a default
 * state and fill just the fields of their kind, so nothing of an earlier state leaks into the
 * next.
 */
#include "features/shift/presentation/cubit/shift_state.h"

#include "core/utils/json_readers.h"
#include "features/shift/domain/entities/shift_money.h"

namespace vel {

using Json = nlohmann::ordered_json;

namespace {

// A value with no text form becomes an empty string, so callers test isEmpty() and need no
// unwrapping.
QString shiftStateText(const Json& v) { return coerceString(v).value_or(QString()); }

// Trimmed text, none when blank.
std::optional<QString> shiftStateMessage(const Json& v)
{
  const QString t = shiftStateText(v).trimmed();
  if (t.isEmpty()) return std::nullopt;
  return t;
}

// The text form read as a decimal number.
std::optional<Decimal> shiftStateAmount(const Json& v)
{
  const auto t = coerceString(v);
  // No text and text that does not parse both end as none; the caller picks the fallback, which is
  // zero for a line's total.
  return t ? Decimal::parse(t->trimmed()) : std::nullopt;
}

bool hasCode(const Json& body, const char* code)
{
  // The object test comes first and short-circuits, so a body that is an array, a string or null
  // is turned down before its "code" is looked up.
  return body.is_object() && shiftStateText(jsonField(body, "code")) == QLatin1String(code);
}

}  // namespace

std::optional<ShiftOpenOrderLine> ShiftOpenOrderLine::fromAny(const Json& v)
{
  if (!v.is_object()) return std::nullopt;
  ShiftOpenOrderLine line;
  line.id = shiftStateText(jsonField(v, "id"));
  if (line.id.isEmpty()) return std::nullopt;
  line.orderNumber = shiftStateText(jsonField(v, "order_number"));
  if (line.orderNumber == u"null") line.orderNumber.clear();
  line.status = shiftStateText(jsonField(v, "status"));
  line.total = shiftStateAmount(jsonField(v, "total_price")).value_or(Decimal());
  // coerceDateTime is given JSON, so the text is wrapped again; a time sent as a number therefore
  // reaches it in text form.
  if (const auto t = coerceString(jsonField(v, "created_at"))) line.createdAt = coerceDateTime(Json(t->toStdString()));
  return line;
}

std::optional<ShiftOpenOrdersBlock> ShiftOpenOrdersBlock::fromResponse(const Json& body,
                                                                       std::optional<Json> cardReconciliation,
                                                                       QString idempotencyKey, Decimal closingCash,
                                                                       std::optional<QString> approverId,
                                                                       std::optional<QString> supervisorPin)
{
  if (!hasCode(body, "shift_has_open_orders")) return std::nullopt;
  ShiftOpenOrdersBlock b;
  if (const Json& list = jsonField(body, "open_orders"); list.is_array())
    for (const Json& e : list)
      if (auto line = ShiftOpenOrderLine::fromAny(e)) b.orders.push_back(std::move(*line));
  // A total that parses wins even when the lines add up to something else. Without one, lines of
  // 12.50 and 7.50 give 20.00; entries that fromAny turned down are not in that sum.
  if (const auto total = Decimal::parse(shiftStateText(jsonField(body, "open_orders_total")).trimmed())) {
    b.total = *total;
  } else {
    for (const auto& line : b.orders) b.total += line.total;
  }
  b.messageAr = shiftStateMessage(jsonField(body, "message_ar"));
  b.messageEn = shiftStateMessage(jsonField(body, "message_en"));
  b.closingCash = closingCash;
  b.cardReconciliation = std::move(cardReconciliation);
  b.idempotencyKey = std::move(idempotencyKey);
  b.supervisorPin = std::move(supervisorPin);
  b.approverId = std::move(approverId);
  return b;
}

std::optional<ShiftCloseApprovalBlock> ShiftCloseApprovalBlock::fromResponse(const Json& body,
                                                                             std::optional<Json> cardReconciliation,
                                                                             bool carryOpenOrders, Decimal closingCash)
{
  if (!hasCode(body, "shift_close_others_required")) return std::nullopt;
  ShiftCloseApprovalBlock b;
  b.closingCash = closingCash;
  b.cardReconciliation = std::move(cardReconciliation);
  b.carryOpenOrders = carryOpenOrders;
  b.messageAr = shiftStateMessage(jsonField(body, "message_ar"));
  // A "message_ar" of spaces was trimmed to none above, so it falls back here just as an absent
  // one does.
  if (!b.messageAr) b.messageAr = shiftStateMessage(jsonField(body, "message"));
  b.messageEn = shiftStateMessage(jsonField(body, "message_en"));
  return b;
}

ShiftState ShiftState::open(ShiftEntity shift, int carriedOrders)
{
  ShiftState s = withKind(ShiftStateKind::open);
  s.shift = std::move(shift);
  s.carriedOrders = carriedOrders;
  return s;
}

// Replaces the whole state: a block or message the caller leaves out is gone from the new state,
// so whatever should stay on show during the count must be passed again.
ShiftState ShiftState::reconciliation(ShiftEntity shift, Json tally, std::optional<ShiftOpenOrdersBlock> openOrders,
                                      std::optional<ShiftCloseApprovalBlock> approval, std::optional<QString> message)
{
  ShiftState s = withKind(ShiftStateKind::reconciliation);
  s.shift = std::move(shift);
  s.tally = std::move(tally);
  s.openOrders = std::move(openOrders);
  s.approval = std::move(approval);
  s.message = std::move(message);
  return s;
}

ShiftState ShiftState::closed(ShiftEntity shift, Json zreport)
{
  ShiftState s = withKind(ShiftStateKind::closed);
  s.shift = std::move(shift);
  s.zreport = std::move(zreport);
  return s;
}

// Holds no shift, as with error() and zreportLoaded(); a listener that still needs the shift has
// to keep it from an earlier state.
ShiftState ShiftState::corrupted(QString message)
{
  ShiftState s = withKind(ShiftStateKind::corrupted);
  s.message = std::move(message);
  return s;
}

ShiftState ShiftState::error(QString message)
{
  ShiftState s = withKind(ShiftStateKind::error);
  s.message = std::move(message);
  return s;
}

ShiftState ShiftState::zreportLoaded(Json zreport)
{
  ShiftState s = withKind(ShiftStateKind::zreportLoaded);
  s.zreport = std::move(zreport);
  return s;
}

}  // namespace vel
