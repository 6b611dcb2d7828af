/*
 * Turns a server order into an Orders record and back, and answers questions about it: the number
 * to show, the time of sale, whether it needs approval, and what is still due or refundable. One
 * field table serves both directions, with small readers and writers for members of unusual shape.
 * After the table walk, fromJson settles the flat delivery status and the order lines, which the
 * table alone cannot. The answers are computed from the members on each call and nothing is
 * cached, so a changed copy answers from its new values.
 */
#include "features/orders/data/models/orders_record.h"

#include <QtCore/QDateTime>

#include <algorithm>

#include "core/models/field_table.h"
#include "core/models/model_fields.h"
#include "features/checkout/domain/tender_model.h"
#include "features/orders/domain/order_status_labels.h"

namespace vel {
namespace {

using Json = nlohmann::ordered_json;

// An unset text matches nothing, so a negated test passes for it: an order without a payment
// status counts as not paid in awaitingPaymentConfirmation.
bool isOneOf(const std::optional<QString>& s, std::initializer_list<const char*> values) {
  if (!s) return false;
  for (const char* v : values)
    if (*s == QLatin1String(v)) return true;
  return false;
}

bool parsesAsIsoDate(const QString& t) {
  QString s = t;
  // A space between date and time is turned into the ISO separator, so "2024-05-01 10:20:00" is
  // tested as "2024-05-01T10:20:00". The size check keeps at(10) in range for a bare date, which
  // the last line accepts.
  if (s.size() > 10 && s.at(10) == u' ') s[10] = u'T';
  if (QDateTime::fromString(s, Qt::ISODateWithMs).isValid()) return true;
  return QDate::fromString(s, Qt::ISODate).isValid();
}

std::optional<Json> ordersObjectOrNone(const Json& v) {
  if (v.is_object()) return v;
  return std::nullopt;
}
Json ordersObjectOrNull(const std::optional<Json>& v) { return v ? *v : Json(); }

// The table's first name that is sent, trimmed, when it is not blank.
void readOrderTable(const Json& table, Orders& o, const char*, const char*) {
  if (!table.is_object()) return;
  for (const char* key : {"name", "name_ar", "name_en"}) {
    const Json& v = jsonField(table, key);
    if (v.is_null()) continue;
    if (auto t = coerceString(v); t && !t->trimmed().isEmpty()) o.tableName = t->trimmed();
    // The first name that is not null decides, even when it is blank. A null name with name_ar "
    // T4 " gives "T4", but a name of " " leaves tableName unset without looking at name_ar.
    break;
  }
}

std::vector<OfferReceiptLine> ordersDiscountLines(const Json& v) { return OfferReceiptLine::fromDiscountLines(v); }
Json writeOrdersDiscountLines(const std::vector<OfferReceiptLine>& list) {
  Json lines = Json::array();
  for (const auto& l : list) lines.push_back(l.toServerJson());
  return lines;
}

QList<TaxLine> ordersTaxLines(const Json& v) { return TaxLine::listFrom(v); }
// Left out when there are none.
Json writeOrdersTaxLines(const QList<TaxLine>& list) {
  // The null works together with ifSet on the "tax_lines" row, which drops the key; an empty array
  // here would be a value of its own.
  if (list.empty()) return Json();
  Json taxes = Json::array();
  for (const auto& t : list) taxes.push_back(t.toJson());
  return taxes;
}

// Whole numbers in range, ascending, each once.
std::vector<int> ordersHeldCourses(const Json& held) {
  std::vector<int> out;
  if (!held.is_array()) return out;
  for (const Json& e : held)
    if (auto n = coerceInt(e); n && *n >= INT_MIN && *n <= INT_MAX) out.push_back(int(*n));
  // Sorting has to come first because unique removes only neighbouring duplicates: 3, 1, 3 becomes
  // 1, 3, 3 and then 1, 3.
  std::sort(out.begin(), out.end());
  out.erase(std::unique(out.begin(), out.end()), out.end());
  return out;
}

std::optional<double> ordersDouble(const Json& v) { return coerceDouble(v); }
Json writeOrdersDouble(const std::optional<double>& v) { return v ? Json(*v) : Json(); }

void readOrderDelivery(const Json& delivery, Orders& o, const char*, const char*) {
  if (!delivery.is_object()) return;
  o.deliveryUuid = modeljson::text(delivery, "uuid");
  // A delivery object without a status leaves deliveryStatus unset, and fromJson does not then
  // fall back to the flat key.
  o.deliveryStatus = modeljson::text(delivery, "status");
  if (const Json& driver = jsonField(delivery, "driver"); driver.is_object()) {
    o.driverName = modeljson::text(driver, "name");
    o.driverPhone = modeljson::text(driver, "phone");
  }
}

// true and the number 1 count, but the text "1" does not; ordersDemo accepts that text as well.
bool ordersCurbside(const Json& v) { return (v.is_boolean() && v.get<bool>()) || (v.is_number() && v == 1); }
bool ordersDemo(const Json& v) {
  return (v.is_boolean() && v.get<bool>()) || (v.is_number() && v == 1) ||
         (v.is_string() && v.get_ref<const std::string&>() == "1");
}

std::optional<bool> ordersAwaiting(const Json& v) {
  // Unset is kept apart from false, so a record can show that the server said nothing about it.
  if (v.is_null()) return std::nullopt;
  return coerceBool(v);
}
Json writeOrdersAwaiting(const std::optional<bool>& v) { return modeljson::write(v); }

std::vector<OrderTender> ordersTenders(const Json& v) {
  std::vector<OrderTender> out;
  for (const Json& t : coerceMapList(v)) {
    OrderTender tender;
    // Trimming makes a blank id empty, which is what liveTenderIds tests for when it skips tenders
    // without an id.
    tender.id = modeljson::text(t, "id").value_or(QString()).trimmed();
    tender.method = modeljson::text(t, "method").value_or(QString());
    // An unreadable amount becomes zero, so the tender stays in the list but takes nothing off the
    // remaining due.
    tender.amount = coerceDecimal(jsonField(t, "amount")).value_or(Decimal(0));
    tender.status = modeljson::text(t, "status").value_or(QString());
    out.push_back(std::move(tender));
  }
  return out;
}
// Left out when there are none.
Json writeOrdersTenders(const std::vector<OrderTender>& list) {
  if (list.empty()) return Json();
  Json out = Json::array();
  for (const OrderTender& t : list)
    out.push_back({{"id", t.id.toStdString()}, {"method", t.method.toStdString()}, {"amount", t.amount.toJson()},
                   {"status", t.status.toStdString()}});
  return out;
}

Decimal ordersRefunded(const Json& v) { return coerceDecimal(v).value_or(Decimal(0)); }
Json writeOrdersRefunded(const Decimal& v) { return v.toJson(); }

// Only the exact text "list" marks an order as slim; a missing "view" or any other value leaves
// the flag false.
bool ordersSlim(const Json& v) { return coerceString(v) == QStringLiteral("list"); }
Json writeOrdersSlim(const bool& slim) { return slim ? Json("list") : Json(); }

// The lines are read after the walk, with the till's kitchen firing.
Json writeOrderItems(const Orders& o) {
  // Unset items give null and an empty list gives an empty array, so lines that were never sent
  // are not mistaken for an order without lines.
  if (!o.items) return Json();
  Json a = Json::array();
  for (const auto& it : *o.items) a.push_back(it.toJson());
  return a;
}

// In the order the body is written in; the keys only read follow the
// written keys they sit beside.
const auto& ordersFields() {
  namespace f = modeljson::field;
  using O = Orders;
  // Rows with a null writer are only read, so buyer, curbside, is_demo and the held courses do not
  // survive a trip through toJson and back. "items" is the reverse: it has no reader here because
  // reading lines needs the manual firing flag, which fromJson applies itself.
  static constexpr auto table = modeljson::table<O>({
      f::value<&O::isSlim, &ordersSlim, &writeOrdersSlim>("view").ifSet(),
      f::text("id", &O::id),
      f::text("store_id", &O::storeId),
      f::text("branch_id", &O::branchId),
      f::text("order_type", &O::orderType),
      f::text("notes", &O::notes),
      f::text("payment_notes", &O::paymentNotes).readOnly(),
      f::value<&O::zatcaPhase2, &ordersObjectOrNone, nullptr>("zatca_phase2"),
      f::value<&O::buyer, &ordersObjectOrNone, nullptr>("buyer"),
      f::text("badger_number", &O::badgerNumber),
      f::integer("order_number", &O::orderNumber).ifSet(),
      f::text("order_number_display", &O::orderNumberDisplay).ifSet(),
      f::trimmedText("client_order_id", &O::clientOrderId).ifSet(),
      f::trimmedText("offline_slip_no", &O::offlineSlipNo).ifSet(),
      f::recordList<&O::cardPayments>("card_payments").ifSet(),
      f::text("pickup_time", &O::pickupTime),
      f::text("table_qr_code", &O::tableQrCode),
      f::custom<O>("table", &readOrderTable, nullptr).readOnly(),
      f::text("status", &O::status),
      f::text("payment_status", &O::paymentStatus),
      f::value<&O::awaitingPayment, &ordersAwaiting, &writeOrdersAwaiting>("awaiting_payment"),
      f::value<&O::refundedTotal, &ordersRefunded, &writeOrdersRefunded>("refunded_total"),
      f::value<&O::tenders, &ordersTenders, &writeOrdersTenders>("tenders").ifSet(),
      f::text("cancel_reason_code", &O::cancelReasonCode),
      f::decimal("discount", &O::discount),
      f::value<&O::discountLines, &ordersDiscountLines, &writeOrdersDiscountLines>("discount_lines"),
      f::decimal("sub_total", &O::subTotal),
      f::decimal("tax_amount", &O::taxAmount),
      f::decimal("tax_rate", &O::taxRate),
      f::value<&O::taxLines, &ordersTaxLines, &writeOrdersTaxLines>("tax_lines").ifSet(),
      f::value<&O::heldCourses, &ordersHeldCourses, nullptr>("held_courses"),
      f::decimal("total_price", &O::totalPrice),
      f::text("promo", &O::promo),
      f::text("payment_id", &O::paymentId),
      f::text("created_at", &O::createdAt),
      f::text("captured_at", &O::capturedAt).ifSet(),
      f::text("updated_at", &O::updatedAt),
      f::text("delivery_address", &O::deliveryAddress),
      f::value<&O::deliveryInstructions, &ordersObjectOrNone, &ordersObjectOrNull>("delivery_instructions").ifSet(),
      f::value<&O::deliveryLat, &ordersDouble, &writeOrdersDouble>("delivery_lat"),
      f::value<&O::deliveryLng, &ordersDouble, &writeOrdersDouble>("delivery_lng"),
      // "delivery_status" counts only without a delivery object: fromJson.
      f::custom<O>("delivery", &readOrderDelivery, nullptr).readOnly(),
      f::text("approved_at", &O::approvedAt).readOnly(),
      f::text("pickup_code", &O::pickupCode).readOnly(),
      f::text("customer_arrived_at", &O::customerArrivedAt).readOnly(),
      f::value<&O::curbside, &ordersCurbside, nullptr>("curbside"),
      f::value<&O::isDemo, &ordersDemo, nullptr>("is_demo"),
      f::text("qr_url", &O::qrUrl).readOnly(),
      f::nested<&O::payment>("payment").ifSet(),
      f::custom<O>("items", nullptr, &writeOrderItems).writeOnly().ifSet(),
      f::nested<&O::customer>("customer").ifSet(),
  });
  return table;
}

}  // namespace

QString orderNoOf(const std::optional<QString>& display, const std::optional<qint64>& number,
                  const std::optional<QString>& id) {
  // The sources are tried in order: display text, number, id. A blank display text counts as none
  // and falls through to the number.
  if (display) {
    const QString d = display->trimmed();
    if (!d.isEmpty()) return d;
  }
  if (number) {
    // The sign is set aside so that only the digits are padded: 7 gives "007", -7 gives "-007" and
    // 1234 stays "1234". Padding "-7" directly would give "0-7".
    const QString n = QString::number(std::llabs(*number));
    return (*number < 0 ? QStringLiteral("-") : QString()) + n.rightJustified(3, u'0');
  }
  QString raw = id.value_or(QString());
  // Dashes go before the cut, so "a1-b2c3" gives "A1B". An id that is missing or made only of
  // dashes shows a long dash instead.
  raw.remove(u'-');
  if (raw.isEmpty()) return QStringLiteral("\u2014");
  return raw.left(3).toUpper();
}

Orders Orders::fromJson(const Json& j, bool manualKitchenFiring) {
  Orders o;
  modeljson::readFields(j, o, ordersFields(), modeljson::kOneForm, "order");
  // A delivery object speaks for the delivery; only without one does the
  // flat status count.
  if (!jsonField(j, "delivery").is_object()) o.deliveryStatus = modeljson::text(j, "delivery_status");
  // A missing or null "items" leaves the member unset; otherwise the vector is set, even when it
  // ends up empty.
  if (const Json& items = jsonField(j, "items"); !items.is_null()) {
    std::vector<orders::Items> lines;
    for (const Json& e : coerceMapList(items)) lines.push_back(orders::Items::fromJson(e, manualKitchenFiring));
    o.items = std::move(lines);
  }
  return o;
}

Json Orders::toJson() const { return modeljson::writeFields(*this, ordersFields(), modeljson::kOneForm); }

QString Orders::orderNo() const { return orderNoOf(orderNumberDisplay, orderNumber, id); }

std::optional<QString> Orders::saleAt() const {
  // The captured time wins only when it can be parsed, and it is returned trimmed but otherwise as
  // sent, not in the adjusted form used for the test. The fallback createdAt is returned
  // unchecked, so callers must handle an unset or unreadable time.
  if (capturedAt) {
    const QString t = capturedAt->trimmed();
    if (!t.isEmpty() && parsesAsIsoDate(t)) return t;
  }
  return createdAt;
}

bool Orders::needsApproval() const {
  // The order of the tests matters. A finished order never needs approval; "pos_review" needs it
  // even when approvedAt is set; after that an approval time settles it. What remains depends on
  // the type, so an unapproved "delivery" order needs approval and an order of a type not listed
  // does not.
  if (isOneOf(status, {"canceled", "completed", "delivered", "rejected"})) return false;
  if (status == QStringLiteral("pos_review")) return true;
  if (approvedAt) return false;
  return isOneOf(orderType, {"delivery", "qr_code"});
}

bool Orders::awaitingPaymentConfirmation() const {
  // The comparison with true is false for an unset flag, so the server must have said explicitly
  // that payment is awaited. Demo orders never wait for payment.
  return awaitingPayment == true && !isDemo && !isOneOf(status, {"canceled", "rejected"}) &&
         !isOneOf(paymentStatus, {"paid", "partially_refunded", "refunded", "voided"});
}

bool Orders::canceledForFailedPayment() const {
  return status == QStringLiteral("canceled") && cancelReasonCode == QStringLiteral("payment_failed");
}

bool Orders::customerArrived() const {
  // The arrival time stays on the record, but it stops counting once the order has reached one of
  // these final states.
  return customerArrivedAt.has_value() && !isOneOf(status, {"canceled", "completed", "delivered", "rejected"});
}

Decimal Orders::refundableRemaining() const {
  // A missing total counts as zero. A total of 10 with 3.3335 refunded leaves 6.6665, rounded to
  // 6.667; refunds of 12 against 10 give 0, never a negative amount.
  const Decimal rest = totalPrice.value_or(Decimal(0)) - refundedTotal;
  return rest > Decimal(0) ? rest.roundHalfAwayFromZero(3) : Decimal(0);
}

bool OrderTender::live() const { return tenderWireStatusCounts(status); }

Decimal Orders::remainingDue() const {
  // Only live tenders reduce the total: with 50 to pay, a live tender of 20 and one of 30 that is
  // not live, 30 goes into orderRemainingDue, which gives the final figure.
  Decimal rest = totalPrice.value_or(Decimal(0));
  for (const OrderTender& t : tenders)
    if (t.live()) rest -= t.amount;
  return orderRemainingDue(rest);
}

// This uses the same live test as remainingDue but also skips tenders without an id, so the list
// can be shorter than the set of tenders that reduced the due amount.
std::vector<QString> Orders::liveTenderIds() const {
  std::vector<QString> ids;
  for (const OrderTender& t : tenders)
    if (t.live() && !t.id.isEmpty()) ids.push_back(t.id);
  return ids;
}

Orders Orders::copyWith(const Changes& c) const {
  // An unset change keeps the present value, so this can replace these members but not clear them.
  // Members without a line here are carried over as they are.
  Orders o = *this;
  if (c.approvedAt) o.approvedAt = c.approvedAt;
  if (c.awaitingPayment) o.awaitingPayment = c.awaitingPayment;
  if (c.paymentStatus) o.paymentStatus = c.paymentStatus;
  if (c.status) o.status = c.status;
  if (c.updatedAt) o.updatedAt = c.updatedAt;
  return o;
}

}  // namespace vel
