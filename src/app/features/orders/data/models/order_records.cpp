/*
 * Maps the records nested in a server order to and from JSON, with one field table per type.
 * Reading fills a default record from the table and writing walks the same table, so a key is
 * changed in one place for both directions. Row markers shape the written form: readOnly rows are
 * not written, and ifSet rows are dropped when there is nothing to write. Order lines need more
 * than the table, since their id feeds two members and their kitchen state depends on a setting
 * passed in by the caller.
 */
#include "features/orders/data/models/order_records.h"

#include "core/models/field_table.h"
#include "core/models/model_fields.h"
#include "core/utils/json_readers.h"

namespace vel::orders {

using Json = nlohmann::ordered_json;

namespace {

const auto& chosenOptionFields()
{
  namespace f = modeljson::field;
  using O = ChosenOption;
  // The id is kept raw so that its kind survives: 7 goes back as 7 and "7" as "7". Reading it as
  // text would turn both into the same value.
  static constexpr auto table = modeljson::table<O>({
      f::raw("id", &O::id).ifSet(),
      f::text("name_ar", &O::nameAr).ifSet(),
      f::text("name_en", &O::nameEn).ifSet(),
  });
  return table;
}

// "id" feeds both the number and its text; only the number is written.
void readItemId(const Json& v, Items& it, const char*, const char*)
{
  // An id of 12 fills both members, with 12 and "12", while an id that is no integer fills only
  // the text. Code that must recognise a line by any kind of id should compare the text one.
  it.numericId = coerceInt(v);
  it.id = coerceString(v);
}
Json writeItemId(const Items& it) { return modeljson::write(it.numericId); }

const auto& itemFields()
{
  namespace f = modeljson::field;
  // Rows marked readOnly are lost when a line is written and read again, so a copy made through
  // JSON has no item status, kitchen state, kitchen time or course. The ifSet rows appear only for
  // lines that use them: a line without a weight has no "weight" key.
  static constexpr auto table = modeljson::table<Items>({
      f::custom<Items>("id", &readItemId, &writeItemId),
      f::text("item_status", &Items::itemStatus).readOnly(),
      f::text("kitchen_state", &Items::kitchenState).readOnly(),
      f::text("kitchen_sent_at", &Items::kitchenSentAt).readOnly(),
      f::text("product_id", &Items::productId),
      f::text("order_id", &Items::orderId),
      f::integer("quantity", &Items::quantity),
      f::text("note", &Items::note),
      f::integer("course", &Items::course).readOnly(),
      f::decimal("price", &Items::price),
      f::decimal("discount", &Items::discount),
      f::decimal("total_price", &Items::totalPrice),
      f::decimal("sub_total", &Items::subTotal),
      f::numberOrText("weight", &Items::weight).ifSet(),
      f::text("line_label_ar", &Items::lineLabelAr).ifSet(),
      f::text("sell_unit_id", &Items::sellUnitId).ifSet(),
      f::numberOrText("unit_factor", &Items::unitFactor).ifSet(),
      f::text("sell_unit_name", &Items::sellUnitName).ifSet(),
      f::recordList<&Items::options>("options").ifSet(),
      f::raw("variant", &Items::variant).ifSet(),
      f::nested<&Items::product, Products::orderLineForm>("product").ifSet(),
  });
  return table;
}

const auto& locationFields()
{
  namespace f = modeljson::field;
  static constexpr auto table = modeljson::table<Location>({
      f::text("id", &Location::id),
      f::text("latitude", &Location::latitude),
      f::text("longitude", &Location::longitude),
  });
  return table;
}

const auto& customerFields()
{
  namespace f = modeljson::field;
  // This table is not interchangeable with the one for the customer search. Here notes and pivot
  // are carried raw, and review_count is an integer; there notes is text, pivot is a parsed
  // standing and review_count is a decimal.
  static constexpr auto table = modeljson::table<Customer>({
      f::text("id", &Customer::id),
      f::text("name", &Customer::name),
      f::text("name_ar", &Customer::nameAr),
      f::text("name_en", &Customer::nameEn),
      f::text("email", &Customer::email),
      f::text("avatar", &Customer::avatar),
      f::text("country_code", &Customer::countryCode),
      f::text("phone", &Customer::phone),
      f::raw("notes", &Customer::notes),
      f::text("balance", &Customer::balance),
      f::text("currency", &Customer::currency),
      f::text("review", &Customer::review),
      f::integer("review_count", &Customer::reviewCount),
      f::text("status", &Customer::status),
      f::text("language", &Customer::language),
      f::text("email_verified_at", &Customer::emailVerifiedAt),
      f::text("created_at", &Customer::createdAt),
      f::text("updated_at", &Customer::updatedAt),
      f::nested<&Customer::location>("location").ifSet(),
      f::raw("pivot", &Customer::pivot),
  });
  return table;
}

const auto& gatewayFields()
{
  namespace f = modeljson::field;
  // The gateway id is an integer, unlike the text ids of the payment that holds it.
  static constexpr auto table = modeljson::table<Gateway>({
      f::integer("id", &Gateway::id),
      f::text("name", &Gateway::name),
      f::text("name_en", &Gateway::nameEn),
      f::text("name_ar", &Gateway::nameAr),
  });
  return table;
}

const auto& paymentFields()
{
  namespace f = modeljson::field;
  // The amount is kept as text, so it must be converted before any arithmetic, unlike the decimal
  // amounts of an order line.
  static constexpr auto table = modeljson::table<Payment>({
      f::text("id", &Payment::id),
      f::text("order_id", &Payment::orderId),
      f::text("store_id", &Payment::storeId),
      f::text("method", &Payment::method),
      f::nested<&Payment::gateway>("gateway").ifSet(),
      f::text("status", &Payment::status),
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

Items Items::fromJson(const Json& j, bool manualKitchenFiring)
{
  Items it;
  modeljson::readFields(j, it, itemFields(), modeljson::kOneForm, "order item");
  // This runs after the table walk because the row readers do not get the flag. With manual firing
  // off, "held" becomes "sent"; an unset state or any other value stays as it is. The change stays
  // in memory, since toJson does not write the kitchen state.
  if (it.kitchenState == u"held" && !manualKitchenFiring) it.kitchenState = QStringLiteral("sent");
  return it;
}

Json Items::toJson() const { return modeljson::writeFields(*this, itemFields(), modeljson::kOneForm); }

QString Items::optionsLabel(bool arabic) const
{
  QStringList parts;
  for (const ChosenOption& o : options) {
    const QString t = o.label(arabic);
    // Options without a usable name are skipped, so the joined text has no empty places: labels
    // "Large", "" and "Hot" give two parts, not three.
    if (!t.isEmpty()) parts << t;
  }
  return parts.join(QStringLiteral("\u060C "));
}

ChosenOption ChosenOption::fromJson(const Json& j)
{
  ChosenOption o;
  modeljson::readFields(j, o, chosenOptionFields(), modeljson::kOneForm, "chosen option");
  return o;
}

Json ChosenOption::toJson() const { return modeljson::writeFields(*this, chosenOptionFields(), modeljson::kOneForm); }

QString ChosenOption::label(bool arabic) const
{
  const std::optional<QString>& first = arabic ? nameAr : nameEn;
  const std::optional<QString>& other = arabic ? nameEn : nameAr;
  // The choice depends on whether a name was set, not on whether it has content. In Arabic, an
  // unset nameAr with nameEn " Large " gives "Large", but an empty nameAr gives an empty label
  // even though nameEn has text.
  return (first ? first : other).value_or(QString()).trimmed();
}

Location Location::fromJson(const Json& j)
{
  Location l;
  modeljson::readFields(j, l, locationFields(), modeljson::kOneForm, "order location");
  return l;
}

Json Location::toJson() const { return modeljson::writeFields(*this, locationFields(), modeljson::kOneForm); }

// Members that are missing from the JSON stay unset, so callers must expect a customer without an
// id, name or phone.
Customer Customer::fromJson(const Json& j)
{
  Customer c;
  modeljson::readFields(j, c, customerFields(), modeljson::kOneForm, "order customer");
  return c;
}

Json Customer::toJson() const { return modeljson::writeFields(*this, customerFields(), modeljson::kOneForm); }

Gateway Gateway::fromJson(const Json& j)
{
  Gateway g;
  modeljson::readFields(j, g, gatewayFields(), modeljson::kOneForm, "payment gateway");
  return g;
}

Json Gateway::toJson() const { return modeljson::writeFields(*this, gatewayFields(), modeljson::kOneForm); }

Payment Payment::fromJson(const Json& j)
{
  Payment p;
  modeljson::readFields(j, p, paymentFields(), modeljson::kOneForm, "payment");
  return p;
}

Json Payment::toJson() const { return modeljson::writeFields(*this, paymentFields(), modeljson::kOneForm); }

}  // namespace vel::orders
