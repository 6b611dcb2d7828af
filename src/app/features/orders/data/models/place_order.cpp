/*
 * Reads the back end's answer to a placed order through field tables, and tells whether a retried
 * sale may keep its idempotency key. OrderDetails::fromJson passes the "data" object to
 * Data::fromJson, whose table calls a small reader for the parts that need a rule, such as the
 * lines, the customer and the delivery. Separately, orderBodySignature turns an order body into
 * text, which shouldRotateIdempotencyKey compares with the text of the last attempt.
 */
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
// two fields, which only a weighed line carries, and the chosen options and
// variant, which only a line with choices carries.
const auto& placedItemFields()
{
  namespace f = modeljson::field;
  // Static, because the function hands out a reference to it; Items::fromJson and Items::toJson
  // share this one table.
  static constexpr auto table = modeljson::table<Items>({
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
      f::recordList<&Items::options>("options").ifSet(),
      f::raw("variant", &Items::variant).ifSet(),
      f::nested<&Items::product, Products::placedLineForm>("product").ifSet(),
  });
  return table;
}

// The amount stays text here, unlike the exact decimals of an order line, and "gateway" and
// "status" keep whatever JSON kind they came in.
const auto& placedPaymentFields()
{
  namespace f = modeljson::field;
  static constexpr auto table = modeljson::table<Payment>({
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
  });
  return table;
}

}  // namespace

Items Items::fromJson(const Json& j) {
  Items it;
  modeljson::readFields(j, it, placedItemFields(), modeljson::kOneForm, "placed order line");
  // A line without its own unit is weighed in its product's price unit.
  if (jsonField(j, "weight_unit").is_null()) {
    // With "weight_unit": null and a product whose "price_unit" is "kg" the line gets "kg"; a line
    // that sent its own "lb" never gets here.
    const Json& product = jsonField(j, "product");
    if (product.is_object()) it.weightUnit = modeljson::trimmedText(product, "price_unit");
  }
  return it;
}

// A unit borrowed from the product on reading is written out as the line's own "weight_unit".
Json Items::toJson() const { return modeljson::writeFields(*this, placedItemFields(), modeljson::kOneForm); }

Payment Payment::fromJson(const Json& j) {
  Payment p;
  modeljson::readFields(j, p, placedPaymentFields(), modeljson::kOneForm, "placed payment");
  return p;
}

Json Payment::toJson() const { return modeljson::writeFields(*this, placedPaymentFields(), modeljson::kOneForm); }

}  // namespace placed

namespace {

// Keeps a JSON object as sent and turns any other kind, such as a string or null, into absent, so
// a value found in these fields is sure to be an object.
std::optional<Json> placedObjectOrNone(const Json& v)
{
  if (v.is_object()) return v;
  return std::nullopt;
}

QList<TaxLine> placedTaxLines(const Json& v) { return TaxLine::listFrom(v); }
std::vector<OfferReceiptLine> placedDiscountLines(const Json& v) { return OfferReceiptLine::fromDiscountLines(v); }

void readPlacedItems(const Json& items, Data& d, const char*, const char*)
{
  // A null leaves d.items absent, whereas an empty list sets it to an empty vector, so the two
  // stay distinguishable.
  if (items.is_null()) return;
  std::vector<placed::Items> lines;
  for (const Json& e : coerceMapList(items)) lines.push_back(placed::Items::fromJson(e));
  d.items = std::move(lines);
}

// The customer's name, else its id; a customer sent as a bare value is that value.
void readPlacedCustomer(const Json& c, Data& d, const char*, const char*)
{
  if (c.is_object()) {
    // Only a null name gives way to the id: {"name": null, "id": "c7"} yields "c7", but an empty
    // name does not fall back.
    const Json& name = jsonField(c, "name");
    d.customerName = coerceString(name.is_null() ? jsonField(c, "id") : name);
  } else {
    d.customerName = coerceString(c);
  }
}

// The table's first name that is sent, trimmed, when it is not blank (the
// server order's rule).
void readPlacedTable(const Json& table, Data& d, const char*, const char*)
{
  if (!table.is_object()) return;
  for (const char* key : {"name", "name_ar", "name_en"}) {
    const Json& v = jsonField(table, key);
    if (v.is_null()) continue;
    if (auto t = coerceString(v); t && !t->trimmed().isEmpty()) d.tableName = t->trimmed();
    break;
  }
}

void readPlacedDelivery(const Json& delivery, Data& d, const char*, const char*)
{
  if (!delivery.is_object()) return;
  // Both fields are assigned even when the object lacks them, so reading "delivery" after
  // "delivery_status" would overwrite the status already taken from there.
  d.deliveryUuid = modeljson::text(delivery, "uuid");
  d.deliveryStatus = modeljson::text(delivery, "status");
}

// Only when the delivery object gave no status, so after "delivery".
void readPlacedDeliveryStatus(const Json& v, Data& d, const char*, const char*)
{
  if (!d.deliveryStatus) d.deliveryStatus = coerceString(v);
}

// The payment is checked for its kind and not kept.
void checkPlacedPayment(const Json& v, Data&, const char* key, const char* record)
{
  modeljson::objectOf(v, key, record);
}

// The answer is only read.
const auto& placedDataFields()
{
  namespace f = modeljson::field;
  using D = Data;
  static constexpr auto table = modeljson::table<D>({
      f::text("id", &D::id).readOnly(),
      f::text("order_type", &D::orderType).readOnly(),
      f::text("payment_notes", &D::paymentNotes).readOnly(),
      f::value<&D::zatcaPhase2, &placedObjectOrNone, nullptr>("zatca_phase2"),
      f::value<&D::buyer, &placedObjectOrNone, nullptr>("buyer"),
      f::text("badger_number", &D::badgerNumber).readOnly(),
      f::integer("order_number", &D::orderNumber).readOnly(),
      f::text("order_number_display", &D::orderNumberDisplay).readOnly(),
      f::trimmedText("offline_slip_no", &D::offlineSlipNo).readOnly(),
      f::records<&D::cardPayments>("card_payments"),
      f::text("payment_status", &D::paymentStatus).readOnly(),
      f::decimal("discount", &D::discount).readOnly(),
      f::decimal("sub_total", &D::subTotal).readOnly(),
      f::decimal("tax_amount", &D::taxAmount).readOnly(),
      f::decimal("tax_rate", &D::taxRate).readOnly(),
      f::value<&D::taxLines, &placedTaxLines, nullptr>("tax_lines"),
      f::decimal("total_price", &D::totalPrice).readOnly(),
      f::custom<D>("items", &readPlacedItems, nullptr).readOnly(),
      f::custom<D>("customer", &readPlacedCustomer, nullptr).readOnly(),
      f::text("table_qr_code", &D::tableQrCode).readOnly(),
      f::custom<D>("table", &readPlacedTable, nullptr).readOnly(),
      f::custom<D>("delivery", &readPlacedDelivery, nullptr).readOnly(),
      f::custom<D>("delivery_status", &readPlacedDeliveryStatus, nullptr).readOnly(),
      f::text("qr_url", &D::qrUrl).readOnly(),
      f::value<&D::discountLines, &placedDiscountLines, nullptr>("discount_lines"),
      f::trimmedText("client_order_id", &D::clientOrderId).readOnly(),
      f::custom<D>("payment", &checkPlacedPayment, nullptr).readOnly(),
  });
  return table;
}

// Sets the parsed order and the raw object together or not at all, so one is never filled here
// without the other. The raw copy still holds what the table does not keep, such as "payment".
void readAnswerData(const Json& v, OrderDetails& o, const char* key, const char* record)
{
  if (const Json* data = modeljson::objectOf(v, key, record)) {
    o.data = Data::fromJson(*data);
    o.dataObject = *data;
  }
}

const auto& orderDetailsFields()
{
  namespace f = modeljson::field;
  static constexpr auto table = modeljson::table<OrderDetails>({
      f::custom<OrderDetails>("data", &readAnswerData, nullptr).readOnly(),
  });
  return table;
}

}  // namespace

Data Data::fromJson(const Json& j) {
  Data d;
  modeljson::readFields(j, d, placedDataFields(), modeljson::kOneForm, "placed order");
  return d;
}

QString Data::orderNo() const { return orderNoOf(orderNumberDisplay, orderNumber, id); }

OrderDetails OrderDetails::fromJson(const Json& j) {
  OrderDetails o;
  modeljson::readFields(j, o, orderDetailsFields(), modeljson::kOneForm, "place-order answer");
  return o;
}

QString orderBodySignature(SelectedOrderModel& draft) {
  // A copy, since the reset below clears the member; declared before `restore`, so it outlives the
  // reference held there.
  const auto remembered = draft.clientOrderId;
  draft.clientOrderId.reset();
  // The destructor runs after the returned text is built, and also when toJson or dump throws, so
  // the draft gets its id back either way.
  struct Restore {
    SelectedOrderModel& d;
    const std::optional<QString>& v;
    ~Restore() { d.clientOrderId = v; }
  } restore{draft, remembered};
  return QString::fromStdString(draft.toJson().dump());
}

QString orderBodySignature(const Json& body) {
  // Works on a copy, so the caller's body keeps its id. An ordered_json dumps its fields in
  // insertion order: {"a":1,"client_order_id":"x"} gives {"a":1}, and the same fields in another
  // order give another signature.
  Json unkeyed = body;
  if (unkeyed.is_object()) unkeyed.erase("client_order_id");
  return QString::fromStdString(unkeyed.dump());
}

// True when there is no key yet, no earlier signature, or a changed body. After an attempt with
// signature A, a retry with A keeps the key, while adding an item gives signature B and asks for a
// new key.
bool shouldRotateIdempotencyKey(bool hasKey, const std::optional<QString>& lastSignature,
                                const QString& currentSignature) {
  if (!hasKey) return true;
  return !lastSignature || *lastSignature != currentSignature;
}

bool isIdempotencyConflictCode(const std::optional<QString>& code) {
  // An absent code compares unequal to any text, so it answers false without a separate check.
  return code == QStringLiteral("idempotency_conflict");
}

}  // namespace vel
