#include "features/orders/data/models/place_order.h"

#include "core/models/field_table.h"
#include "core/models/model_fields.h"
#include "features/sale/cart_draft.h"
#include "features/orders/data/models/orders_record.h"

namespace vel {

using Json = nlohmann::ordered_json;

namespace placed {

namespace {

// Written in this order; the product comes last, after the weighed sale's
// two fields, which only a weighed line carries.
const auto& placedItemFields()
{
  namespace f = modeljson::field;
  static constexpr modeljson::Field<Items> table[] = {
      f::integer("id", &Items::id),
      f::text("product_id", &Items::productId),
      f::text("order_id", &Items::orderId),
      f::integer("quantity", &Items::quantity),
      f::decimal("price", &Items::price),
      f::decimal("discount", &Items::discount),
      f::decimal("total_price", &Items::totalPrice),
      f::decimal("sub_total", &Items::subTotal),
      f::decimal("weight", &Items::weight).ifSet(),
      f::trimmedText("weight_unit", &Items::weightUnit).ifSet(),
      f::nested<&Items::product, Products::placedLineForm>("product").ifSet(),
  };
  return table;
}

const auto& placedPaymentFields()
{
  namespace f = modeljson::field;
  static constexpr modeljson::Field<Payment> table[] = {
      f::text("id", &Payment::id),
      f::text("order_id", &Payment::orderId),
      f::text("store_id", &Payment::storeId),
      f::raw("gateway", &Payment::gateway),
      f::raw("status", &Payment::status),
      f::text("amount", &Payment::amount),
      f::text("currency", &Payment::currency),
      f::text("payer_email", &Payment::payerEmail),
      f::text("payer_name", &Payment::payerName),
      f::text("created_at", &Payment::createdAt),
      f::text("updated_at", &Payment::updatedAt),
  };
  return table;
}

}  // namespace

Items Items::fromJson(const Json& j) {
  Items it;
  modeljson::readFields(j, it, placedItemFields(), modeljson::kOneForm, "placed order line");
  // A line without its own unit is weighed in its product's price unit.
  if (jsonField(j, "weight_unit").is_null()) {
    const Json& product = jsonField(j, "product");
    if (product.is_object()) it.weightUnit = modeljson::trimmedText(product, "price_unit");
  }
  return it;
}

Json Items::toJson() const { return modeljson::writeFields(*this, placedItemFields(), modeljson::kOneForm); }

Payment Payment::fromJson(const Json& j) {
  Payment p;
  modeljson::readFields(j, p, placedPaymentFields(), modeljson::kOneForm, "placed payment");
  return p;
}

Json Payment::toJson() const { return modeljson::writeFields(*this, placedPaymentFields(), modeljson::kOneForm); }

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
