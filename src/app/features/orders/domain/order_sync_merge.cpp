/*
 * Lays the fields of a patch over a copy of the held order and tells whether the lines have to be
 * fetched again. Two rules settle what an empty value means: setOrKeep ignores null and empty
 * text, while setOrClear lets them clear the field. A missing key changes nothing under either
 * rule. Plain fields come first, then the nested delivery object, then the lines, which are
 * matched by id and can take nothing but a new status.
 */
#include "features/orders/domain/order_sync_merge.h"

#include <QtCore/QHash>

#include "core/models/model_fields.h"

namespace vel {
namespace {

using Json = nlohmann::ordered_json;

// Guards the patch[key] reads below: on a const nlohmann object, operator[] with a missing key is
// undefined behaviour. It is false for a patch that is no object, so the setters skip it.
bool has(const Json& j, const char* key) { return j.is_object() && j.contains(key); }

// The value's text, absent for null; an empty text counts as absent.
std::optional<QString> nonEmptyText(const Json& v) {
  auto t = coerceString(v);
  if (t && t->isEmpty()) return std::nullopt;
  return t;
}

// Set when the patch gives a non-empty text, else keep.
void setOrKeep(std::optional<QString>& field, const Json& patch, const char* key) {
  if (!has(patch, key)) return;
  if (auto t = nonEmptyText(patch[key])) field = t;
}

// Set to the text; null or empty clears.
void setOrClear(std::optional<QString>& field, const Json& patch, const char* key) {
  if (!has(patch, key)) return;
  field = nonEmptyText(patch[key]);
}

}  // namespace

OrderSyncMergeResult OrderSyncMerge::merge(const Orders& cached, const Json& patch, QDateTime nowUtc) {
  OrderSyncMergeResult result{cached.copyWith(), false};
  Orders& o = result.order;
  setOrKeep(o.status, patch, "status");
  setOrClear(o.paymentStatus, patch, "payment_status");
  if (has(patch, "awaiting_payment"))
    o.awaitingPayment = patch["awaiting_payment"].is_null() ? std::nullopt : coerceBool(patch["awaiting_payment"]);
  setOrClear(o.approvedAt, patch, "approved_at");
  if (has(patch, "order_number"))
    if (auto n = coerceInt(patch["order_number"])) o.orderNumber = n;
  setOrKeep(o.orderNumberDisplay, patch, "order_number_display");
  setOrClear(o.badgerNumber, patch, "badger_number");
  setOrKeep(o.orderType, patch, "order_type");
  if (has(patch, "total_price"))
    if (auto t = coerceDecimal(patch["total_price"])) o.totalPrice = t;
  // This value doesn't pass through nonEmptyText, so an empty text is stored as it is.
  if (has(patch, "cancel_reason_code")) o.cancelReasonCode = coerceString(patch["cancel_reason_code"]);
  setOrKeep(o.updatedAt, patch, "updated_at");
  setOrKeep(o.createdAt, patch, "created_at");
  setOrKeep(o.branchId, patch, "branch_id");
  // True keeps a time that is already set, so a repeated patch doesn't move the arrival. False,
  // null or an unreadable value removes it.
  if (has(patch, "customer_arrived")) {
    if (coerceBool(patch["customer_arrived"]) != true) {
      o.customerArrivedAt.reset();
    } else if (!o.customerArrivedAt) {
      o.customerArrivedAt = nowUtc.toUTC().toString(Qt::ISODateWithMs);
    }
  }

  if (const Json& delivery = jsonField(patch, "delivery"); delivery.is_object()) {
    if (auto uuid = nonEmptyText(jsonField(delivery, "uuid"))) o.deliveryUuid = uuid;
    setOrClear(o.deliveryStatus, delivery, "status");
    setOrClear(o.driverName, delivery, "driver_name");
    setOrClear(o.driverPhone, delivery, "driver_phone");
    setOrKeep(o.pickupCode, delivery, "pickup_code");
  }

  const Json& items = jsonField(patch, "items");
  if (items.is_array() && o.items) {
    std::vector<orders::Items>& lines = *o.items;
    // Maps ids to positions in lines, which stay valid because the loop adds and removes nothing.
    // Lines without an id are left out, so an entry without one is not found either and asks for a
    // refetch.
    QHash<QString, std::size_t> byId;
    for (std::size_t i = 0; i < lines.size(); ++i)
      if (lines[i].id && !lines[i].id->isEmpty()) byId.insert(*lines[i].id, i);
    std::vector<const Json*> entries;
    for (const Json& e : items)
      if (e.is_object()) entries.push_back(&e);
    // With 3 lines held and 2 entries sent this is true, yet the loop still applies the statuses
    // of matching entries.
    result.needsRefetch = entries.size() != lines.size();
    for (const Json* e : entries) {
      const auto found = byId.constFind(modeljson::text(*e, "id").value_or(QString()));
      if (found == byId.cend()) {
        result.needsRefetch = true;
        continue;
      }
      orders::Items& line = lines[*found];
      const auto quantity = coerceInt(jsonField(*e, "quantity"));
      // A new quantity is reported, not written: 2 held and 3 sent leaves 2 and asks for a
      // refetch.
      if (quantity && line.quantity && *quantity != *line.quantity) result.needsRefetch = true;
      if (auto status = nonEmptyText(jsonField(*e, "item_status")); status && status != line.itemStatus)
        line.itemStatus = status;
    }
  } else if (has(patch, "items_count") && o.items) {
    const auto count = coerceInt(patch["items_count"]);
    // An unreadable count gives false; 4 against 3 held lines gives true.
    result.needsRefetch = count && *count != qint64(o.items->size());
  }
  return result;
}

}  // namespace vel
