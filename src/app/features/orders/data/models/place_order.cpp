#include "features/orders/data/models/place_order.h"

#include "core/models/model_fields.h"
#include "features/orders/data/models/cart_draft.h"
#include "features/orders/data/models/orders_record.h"

namespace vel {

using namespace modeljson;

namespace placed {

Product Product::fromJson(const Json& j) {
  Product p;
  static_cast<orders::Product&>(p) = orders::Product::fromJson(j);
  p.sellBy.reset();
  p.priceUnit.reset();
  p.scaleItemRef.reset();
  return p;
}

Json Product::toJson() const {
  Json j = orders::Product::toJson();
  for (const char* key : {"sell_by", "price_unit", "scale_item_ref"}) j.erase(key);
  return j;
}

Items Items::fromJson(const Json& j) {
  Items it;
  it.id = integer(j, "id");
  it.productId = text(j, "product_id");
  it.orderId = text(j, "order_id");
  it.quantity = integer(j, "quantity");
  it.price = decimal(j, "price");
  it.discount = decimal(j, "discount");
  it.totalPrice = decimal(j, "total_price");
  it.subTotal = decimal(j, "sub_total");
  const Json* product = nestedObject(j, "product", "placed order line");
  if (product) it.product = Product::fromJson(*product);
  it.weight = decimal(j, "weight");
  const Json& unit = jsonField(j, "weight_unit");
  const auto raw = !unit.is_null() ? coerceString(unit)
                                   : (product ? coerceString(jsonField(*product, "price_unit")) : std::nullopt);
  if (raw && !raw->trimmed().isEmpty()) it.weightUnit = raw->trimmed();
  return it;
}

Json Items::toJson() const {
  Json j = Json::object();
  j["id"] = write(id);
  j["product_id"] = write(productId);
  j["order_id"] = write(orderId);
  j["quantity"] = write(quantity);
  j["price"] = write(price);
  j["discount"] = write(discount);
  j["total_price"] = write(totalPrice);
  j["sub_total"] = write(subTotal);
  if (weight) j["weight"] = write(weight);
  if (weightUnit) j["weight_unit"] = write(weightUnit);
  if (product) j["product"] = product->toJson();
  return j;
}

Payment Payment::fromJson(const Json& j) {
  Payment p;
  p.id = text(j, "id");
  p.orderId = text(j, "order_id");
  p.storeId = text(j, "store_id");
  p.gateway = jsonField(j, "gateway");
  p.status = jsonField(j, "status");
  p.amount = text(j, "amount");
  p.currency = text(j, "currency");
  p.payerEmail = text(j, "payer_email");
  p.payerName = text(j, "payer_name");
  p.createdAt = text(j, "created_at");
  p.updatedAt = text(j, "updated_at");
  return p;
}

Json Payment::toJson() const {
  Json j = Json::object();
  j["id"] = write(id);
  j["order_id"] = write(orderId);
  j["store_id"] = write(storeId);
  j["gateway"] = gateway;
  j["status"] = status;
  j["amount"] = write(amount);
  j["currency"] = write(currency);
  j["payer_email"] = write(payerEmail);
  j["payer_name"] = write(payerName);
  j["created_at"] = write(createdAt);
  j["updated_at"] = write(updatedAt);
  return j;
}

}  // namespace placed

Data Data::fromJson(const Json& j) {
  Data d;
  d.id = text(j, "id");
  d.orderType = text(j, "order_type");
  d.paymentNotes = text(j, "payment_notes");
  if (const Json& z = jsonField(j, "zatca_phase2"); z.is_object()) d.zatcaPhase2 = z;
  if (const Json& b = jsonField(j, "buyer"); b.is_object()) d.buyer = b;
  d.badgerNumber = text(j, "badger_number");
  d.orderNumber = integer(j, "order_number");
  d.orderNumberDisplay = text(j, "order_number_display");
  d.offlineSlipNo = trimmedText(j, "offline_slip_no");
  if (const Json& cp = jsonField(j, "card_payments"); cp.is_array())
    for (const Json& e : cp)
      if (e.is_object()) d.cardPayments.push_back(e);
  d.paymentStatus = text(j, "payment_status");
  d.discount = decimal(j, "discount");
  d.subTotal = decimal(j, "sub_total");
  d.taxAmount = decimal(j, "tax_amount");
  d.taxRate = decimal(j, "tax_rate");
  d.taxLines = TaxLine::listFrom(jsonField(j, "tax_lines"));
  d.totalPrice = decimal(j, "total_price");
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
    d.deliveryUuid = text(delivery, "uuid");
    d.deliveryStatus = text(delivery, "status");
  }
  if (!d.deliveryStatus) d.deliveryStatus = text(j, "delivery_status");
  d.qrUrl = text(j, "qr_url");
  d.discountLines = OfferReceiptLine::fromDiscountLines(jsonField(j, "discount_lines"));
  d.clientOrderId = trimmedText(j, "client_order_id");
  // The payment is checked for its kind and not kept.
  nestedObject(j, "payment", "placed order");
  return d;
}

QString Data::orderNo() const { return orderNoOf(orderNumberDisplay, orderNumber, id); }

OrderDetails OrderDetails::fromJson(const Json& j) {
  OrderDetails o;
  if (const Json* data = nestedObject(j, "data", "place-order answer")) o.data = Data::fromJson(*data);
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

bool shouldRotateIdempotencyKey(bool hasKey, const std::optional<QString>& lastSignature,
                                const QString& currentSignature) {
  if (!hasKey) return true;
  return !lastSignature || *lastSignature != currentSignature;
}

bool isIdempotencyConflictCode(const std::optional<QString>& code) {
  return code == QStringLiteral("idempotency_conflict");
}

}  // namespace vel
