#include "features/orders/data/models/place_order.h"

#include "core/models/model_fields.h"
#include "features/sale/cart_draft.h"
#include "features/orders/data/models/orders_record.h"

namespace vel {

using Json = nlohmann::ordered_json;

namespace placed {

Items Items::fromJson(const Json& j) {
  Items it;
  it.id = modeljson::integer(j, "id");
  it.productId = modeljson::text(j, "product_id");
  it.orderId = modeljson::text(j, "order_id");
  it.quantity = modeljson::integer(j, "quantity");
  it.price = modeljson::decimal(j, "price");
  it.discount = modeljson::decimal(j, "discount");
  it.totalPrice = modeljson::decimal(j, "total_price");
  it.subTotal = modeljson::decimal(j, "sub_total");
  const Json* product = modeljson::nestedObject(j, "product", "placed order line");
  if (product) it.product = Products::fromJson(*product, Products::placedLineForm);
  it.weight = modeljson::decimal(j, "weight");
  const Json& unit = jsonField(j, "weight_unit");
  const auto raw = !unit.is_null() ? coerceString(unit)
                                   : (product ? coerceString(jsonField(*product, "price_unit")) : std::nullopt);
  if (raw && !raw->trimmed().isEmpty()) it.weightUnit = raw->trimmed();
  return it;
}

Json Items::toJson() const {
  Json j = Json::object();
  j["id"] = modeljson::write(id);
  j["product_id"] = modeljson::write(productId);
  j["order_id"] = modeljson::write(orderId);
  j["quantity"] = modeljson::write(quantity);
  j["price"] = modeljson::write(price);
  j["discount"] = modeljson::write(discount);
  j["total_price"] = modeljson::write(totalPrice);
  j["sub_total"] = modeljson::write(subTotal);
  if (weight) j["weight"] = modeljson::write(weight);
  if (weightUnit) j["weight_unit"] = modeljson::write(weightUnit);
  if (product) j["product"] = product->toJson(Products::placedLineForm);
  return j;
}

Payment Payment::fromJson(const Json& j) {
  Payment p;
  p.id = modeljson::text(j, "id");
  p.orderId = modeljson::text(j, "order_id");
  p.storeId = modeljson::text(j, "store_id");
  p.gateway = jsonField(j, "gateway");
  p.status = jsonField(j, "status");
  p.amount = modeljson::text(j, "amount");
  p.currency = modeljson::text(j, "currency");
  p.payerEmail = modeljson::text(j, "payer_email");
  p.payerName = modeljson::text(j, "payer_name");
  p.createdAt = modeljson::text(j, "created_at");
  p.updatedAt = modeljson::text(j, "updated_at");
  return p;
}

Json Payment::toJson() const {
  Json j = Json::object();
  j["id"] = modeljson::write(id);
  j["order_id"] = modeljson::write(orderId);
  j["store_id"] = modeljson::write(storeId);
  j["gateway"] = gateway;
  j["status"] = status;
  j["amount"] = modeljson::write(amount);
  j["currency"] = modeljson::write(currency);
  j["payer_email"] = modeljson::write(payerEmail);
  j["payer_name"] = modeljson::write(payerName);
  j["created_at"] = modeljson::write(createdAt);
  j["updated_at"] = modeljson::write(updatedAt);
  return j;
}

}  // namespace placed

Data Data::fromJson(const Json& j) {
  Data d;
  d.id = modeljson::text(j, "id");
  d.orderType = modeljson::text(j, "order_type");
  d.paymentNotes = modeljson::text(j, "payment_notes");
  if (const Json& z = jsonField(j, "zatca_phase2"); z.is_object()) d.zatcaPhase2 = z;
  if (const Json& b = jsonField(j, "buyer"); b.is_object()) d.buyer = b;
  d.badgerNumber = modeljson::text(j, "badger_number");
  d.orderNumber = modeljson::integer(j, "order_number");
  d.orderNumberDisplay = modeljson::text(j, "order_number_display");
  d.offlineSlipNo = modeljson::trimmedText(j, "offline_slip_no");
  if (const Json& cp = jsonField(j, "card_payments"); cp.is_array())
    for (const Json& e : cp)
      if (e.is_object()) d.cardPayments.push_back(e);
  d.paymentStatus = modeljson::text(j, "payment_status");
  d.discount = modeljson::decimal(j, "discount");
  d.subTotal = modeljson::decimal(j, "sub_total");
  d.taxAmount = modeljson::decimal(j, "tax_amount");
  d.taxRate = modeljson::decimal(j, "tax_rate");
  d.taxLines = TaxLine::listFrom(jsonField(j, "tax_lines"));
  d.totalPrice = modeljson::decimal(j, "total_price");
  if (const Json& items = jsonField(j, "items"); !items.is_null()) {
    std::vector<placed::Items> lines;
    for (const Json& e : coerceMapList(items)) lines.push_back(placed::Items::fromJson(e));
    d.items = std::move(lines);
  }
  if (const Json& c = jsonField(j, "customer"); c.is_object()) {
    const Json& name = jsonField(c, "name");
    d.customerName = coerceString(name.is_null() ? jsonField(c, "id") : name);
  } else {
    d.customerName = coerceString(c);
  }
  if (const Json& delivery = jsonField(j, "delivery"); delivery.is_object()) {
    d.deliveryUuid = modeljson::text(delivery, "uuid");
    d.deliveryStatus = modeljson::text(delivery, "status");
  }
  if (!d.deliveryStatus) d.deliveryStatus = modeljson::text(j, "delivery_status");
  d.qrUrl = modeljson::text(j, "qr_url");
  d.discountLines = OfferReceiptLine::fromDiscountLines(jsonField(j, "discount_lines"));
  d.clientOrderId = modeljson::trimmedText(j, "client_order_id");
  // The payment is checked for its kind and not kept.
  modeljson::nestedObject(j, "payment", "placed order");
  return d;
}

QString Data::orderNo() const { return orderNoOf(orderNumberDisplay, orderNumber, id); }

OrderDetails OrderDetails::fromJson(const Json& j) {
  OrderDetails o;
  if (const Json* data = modeljson::nestedObject(j, "data", "place-order answer")) {
    o.data = Data::fromJson(*data);
    o.dataObject = *data;
  }
  return o;
}

QString orderBodySignature(SelectedOrderModel& draft) {
  const auto remembered = draft.clientOrderId;
  draft.clientOrderId.reset();
  struct Restore {
    SelectedOrderModel& d;
    const std::optional<QString>& v;
    ~Restore() { d.clientOrderId = v; }
  } restore{draft, remembered};
  return QString::fromStdString(draft.toJson().dump());
}

QString orderBodySignature(const Json& body) {
  Json unkeyed = body;
  if (unkeyed.is_object()) unkeyed.erase("client_order_id");
  return QString::fromStdString(unkeyed.dump());
}

bool shouldRotateIdempotencyKey(bool hasKey, const std::optional<QString>& lastSignature,
                                const QString& currentSignature) {
  if (!hasKey) return true;
  return !lastSignature || *lastSignature != currentSignature;
}

bool isIdempotencyConflictCode(const std::optional<QString>& code) {
  return code == QStringLiteral("idempotency_conflict");
}

}  // namespace vel
