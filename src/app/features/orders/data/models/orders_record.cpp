#include "features/orders/data/models/orders_record.h"

#include <QtCore/QDateTime>

#include <algorithm>

#include "core/models/model_fields.h"

namespace vel {
namespace {

using Json = nlohmann::ordered_json;

std::optional<Json> objectCopy(const Json& j, std::string_view key) {
  const Json& v = jsonField(j, key);
  if (v.is_object()) return v;
  return std::nullopt;
}

bool isOneOf(const std::optional<QString>& s, std::initializer_list<const char*> values) {
  if (!s) return false;
  for (const char* v : values)
    if (*s == QLatin1String(v)) return true;
  return false;
}

bool parsesAsIsoDate(const QString& t) {
  QString s = t;
  if (s.size() > 10 && s.at(10) == u' ') s[10] = u'T';
  if (QDateTime::fromString(s, Qt::ISODateWithMs).isValid()) return true;
  return QDate::fromString(s, Qt::ISODate).isValid();
}

}  // namespace

QString orderNoOf(const std::optional<QString>& display, const std::optional<qint64>& number,
                  const std::optional<QString>& id) {
  if (display) {
    const QString d = display->trimmed();
    if (!d.isEmpty()) return d;
  }
  if (number) {
    const QString n = QString::number(std::llabs(*number));
    return (*number < 0 ? QStringLiteral("-") : QString()) + n.rightJustified(3, u'0');
  }
  QString raw = id.value_or(QString());
  raw.remove(u'-');
  if (raw.isEmpty()) return QStringLiteral("\u2014");
  return raw.left(3).toUpper();
}

Orders Orders::fromJson(const Json& j, bool manualKitchenFiring) {
  Orders o;
  o.id = modeljson::text(j, "id");
  o.storeId = modeljson::text(j, "store_id");
  o.branchId = modeljson::text(j, "branch_id");
  o.orderType = modeljson::text(j, "order_type");
  o.notes = modeljson::text(j, "notes");
  o.paymentNotes = modeljson::text(j, "payment_notes");
  o.zatcaPhase2 = objectCopy(j, "zatca_phase2");
  o.buyer = objectCopy(j, "buyer");
  o.badgerNumber = modeljson::text(j, "badger_number");
  o.orderNumber = modeljson::integer(j, "order_number");
  o.orderNumberDisplay = modeljson::text(j, "order_number_display");
  o.clientOrderId = modeljson::trimmedText(j, "client_order_id");
  o.offlineSlipNo = modeljson::trimmedText(j, "offline_slip_no");
  if (const Json& cp = jsonField(j, "card_payments"); cp.is_array())
    for (const Json& e : cp)
      if (e.is_object()) o.cardPayments.push_back(e);
  o.pickupTime = modeljson::text(j, "pickup_time");
  o.tableQrCode = modeljson::text(j, "table_qr_code");
  if (const Json& table = jsonField(j, "table"); table.is_object()) {
    for (const char* key : {"name", "name_ar", "name_en"}) {
      const Json& v = jsonField(table, key);
      if (v.is_null()) continue;
      if (auto t = coerceString(v); t && !t->trimmed().isEmpty()) o.tableName = t->trimmed();
      break;
    }
  }
  o.status = modeljson::text(j, "status");
  o.paymentStatus = modeljson::text(j, "payment_status");
  o.discount = modeljson::decimal(j, "discount");
  o.discountLines = OfferReceiptLine::fromDiscountLines(jsonField(j, "discount_lines"));
  o.subTotal = modeljson::decimal(j, "sub_total");
  o.taxAmount = modeljson::decimal(j, "tax_amount");
  o.taxRate = modeljson::decimal(j, "tax_rate");
  o.taxLines = TaxLine::listFrom(jsonField(j, "tax_lines"));
  if (const Json& held = jsonField(j, "held_courses"); held.is_array()) {
    for (const Json& e : held)
      if (auto n = coerceInt(e); n && *n >= INT_MIN && *n <= INT_MAX) o.heldCourses.push_back(int(*n));
    std::sort(o.heldCourses.begin(), o.heldCourses.end());
    o.heldCourses.erase(std::unique(o.heldCourses.begin(), o.heldCourses.end()), o.heldCourses.end());
  }
  o.totalPrice = modeljson::decimal(j, "total_price");
  o.promo = modeljson::text(j, "promo");
  o.paymentId = modeljson::text(j, "payment_id");
  o.createdAt = modeljson::text(j, "created_at");
  o.capturedAt = modeljson::text(j, "captured_at");
  o.updatedAt = modeljson::text(j, "updated_at");
  o.deliveryAddress = modeljson::text(j, "delivery_address");
  o.deliveryLat = coerceDouble(jsonField(j, "delivery_lat"));
  o.deliveryLng = coerceDouble(jsonField(j, "delivery_lng"));
  if (const Json& delivery = jsonField(j, "delivery"); delivery.is_object()) {
    o.deliveryUuid = modeljson::text(delivery, "uuid");
    o.deliveryStatus = modeljson::text(delivery, "status");
    if (const Json& driver = jsonField(delivery, "driver"); driver.is_object()) {
      o.driverName = modeljson::text(driver, "name");
      o.driverPhone = modeljson::text(driver, "phone");
    }
  } else {
    o.deliveryStatus = modeljson::text(j, "delivery_status");
  }
  o.approvedAt = modeljson::text(j, "approved_at");
  o.pickupCode = modeljson::text(j, "pickup_code");
  o.deliveryInstructions = objectCopy(j, "delivery_instructions");
  o.customerArrivedAt = modeljson::text(j, "customer_arrived_at");
  const Json& curbside = jsonField(j, "curbside");
  o.curbside = (curbside.is_boolean() && curbside.get<bool>()) || (curbside.is_number() && curbside == 1);
  const Json& demo = jsonField(j, "is_demo");
  o.isDemo = (demo.is_boolean() && demo.get<bool>()) || (demo.is_number() && demo == 1) ||
             (demo.is_string() && demo.get<std::string>() == "1");
  if (!jsonField(j, "awaiting_payment").is_null()) o.awaitingPayment = coerceBool(jsonField(j, "awaiting_payment"));
  o.refundedTotal = modeljson::decimal(j, "refunded_total").value_or(Decimal(0));
  o.cancelReasonCode = modeljson::text(j, "cancel_reason_code");
  o.qrUrl = modeljson::text(j, "qr_url");
  o.isSlim = modeljson::text(j, "view") == QStringLiteral("list");
  if (const Json* p = modeljson::nestedObject(j, "payment", "order")) o.payment = orders::Payment::fromJson(*p);
  if (const Json& items = jsonField(j, "items"); !items.is_null()) {
    std::vector<orders::Items> lines;
    for (const Json& e : coerceMapList(items)) lines.push_back(orders::Items::fromJson(e, manualKitchenFiring));
    o.items = std::move(lines);
  }
  if (const Json* c = modeljson::nestedObject(j, "customer", "order")) o.customer = orders::Customer::fromJson(*c);
  return o;
}

Json Orders::toJson() const {
  Json j = Json::object();
  if (isSlim) j["view"] = "list";
  j["id"] = modeljson::write(id);
  j["store_id"] = modeljson::write(storeId);
  j["branch_id"] = modeljson::write(branchId);
  j["order_type"] = modeljson::write(orderType);
  j["notes"] = modeljson::write(notes);
  j["badger_number"] = modeljson::write(badgerNumber);
  if (orderNumber) j["order_number"] = *orderNumber;
  if (orderNumberDisplay) j["order_number_display"] = modeljson::write(orderNumberDisplay);
  if (clientOrderId) j["client_order_id"] = modeljson::write(clientOrderId);
  if (offlineSlipNo) j["offline_slip_no"] = modeljson::write(offlineSlipNo);
  if (!cardPayments.empty()) j["card_payments"] = Json(cardPayments);
  j["pickup_time"] = modeljson::write(pickupTime);
  j["table_qr_code"] = modeljson::write(tableQrCode);
  j["status"] = modeljson::write(status);
  j["payment_status"] = modeljson::write(paymentStatus);
  j["awaiting_payment"] = modeljson::write(awaitingPayment);
  j["refunded_total"] = refundedTotal.toJson();
  j["cancel_reason_code"] = modeljson::write(cancelReasonCode);
  j["discount"] = modeljson::write(discount);
  Json lines = Json::array();
  for (const auto& l : discountLines) lines.push_back(l.toServerJson());
  j["discount_lines"] = std::move(lines);
  j["sub_total"] = modeljson::write(subTotal);
  j["tax_amount"] = modeljson::write(taxAmount);
  j["tax_rate"] = modeljson::write(taxRate);
  if (!taxLines.empty()) {
    Json taxes = Json::array();
    for (const auto& t : taxLines) taxes.push_back(t.toJson());
    j["tax_lines"] = std::move(taxes);
  }
  j["total_price"] = modeljson::write(totalPrice);
  j["promo"] = modeljson::write(promo);
  j["payment_id"] = modeljson::write(paymentId);
  j["created_at"] = modeljson::write(createdAt);
  if (capturedAt) j["captured_at"] = modeljson::write(capturedAt);
  j["updated_at"] = modeljson::write(updatedAt);
  j["delivery_address"] = modeljson::write(deliveryAddress);
  if (deliveryInstructions) j["delivery_instructions"] = *deliveryInstructions;
  j["delivery_lat"] = deliveryLat ? Json(*deliveryLat) : Json();
  j["delivery_lng"] = deliveryLng ? Json(*deliveryLng) : Json();
  if (payment) j["payment"] = payment->toJson();
  if (items) {
    Json a = Json::array();
    for (const auto& it : *items) a.push_back(it.toJson());
    j["items"] = std::move(a);
  }
  if (customer) j["customer"] = customer->toJson();
  return j;
}

QString Orders::orderNo() const { return orderNoOf(orderNumberDisplay, orderNumber, id); }

std::optional<QString> Orders::saleAt() const {
  if (capturedAt) {
    const QString t = capturedAt->trimmed();
    if (!t.isEmpty() && parsesAsIsoDate(t)) return t;
  }
  return createdAt;
}

bool Orders::needsApproval() const {
  if (isOneOf(status, {"canceled", "completed", "delivered", "rejected"})) return false;
  if (status == QStringLiteral("pos_review")) return true;
  if (approvedAt) return false;
  return isOneOf(orderType, {"delivery", "qr_code"});
}

bool Orders::awaitingPaymentConfirmation() const {
  return awaitingPayment == true && !isDemo && !isOneOf(status, {"canceled", "rejected"}) &&
         !isOneOf(paymentStatus, {"paid", "partially_refunded", "refunded", "voided"});
}

bool Orders::canceledForFailedPayment() const {
  return status == QStringLiteral("canceled") && cancelReasonCode == QStringLiteral("payment_failed");
}

bool Orders::customerArrived() const {
  return customerArrivedAt.has_value() && !isOneOf(status, {"canceled", "completed", "delivered", "rejected"});
}

Decimal Orders::refundableRemaining() const {
  const Decimal rest = totalPrice.value_or(Decimal(0)) - refundedTotal;
  return rest > Decimal(0) ? rest.roundHalfAwayFromZero(3) : Decimal(0);
}

Orders Orders::copyWith(const Changes& c) const {
  Orders o = *this;
  if (c.approvedAt) o.approvedAt = c.approvedAt;
  if (c.awaitingPayment) o.awaitingPayment = c.awaitingPayment;
  if (c.paymentStatus) o.paymentStatus = c.paymentStatus;
  if (c.status) o.status = c.status;
  if (c.updatedAt) o.updatedAt = c.updatedAt;
  return o;
}

}  // namespace vel
