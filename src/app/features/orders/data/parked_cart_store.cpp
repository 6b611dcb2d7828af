/*
 * Keeps carts set aside during a sale, on the back end when it accepts them and otherwise as one
 * JSON list in the till's preferences. ParkedCart turns a cart into its stored and wire forms and
 * back, dropping discount approvals both ways. ParkedCartStore parks, lists, claims, puts back and
 * removes carts, and load sends local ones up again. The shown count is remote_ plus unclaimed
 * local carts; remoteWrites_ tells a running load that remote_ changed meanwhile. A successful
 * claim leaves a local copy, which confirmLocalRecall or putBack then settles.
 */
#include "features/orders/data/parked_cart_store.h"

#include <QCoroFuture>
#include <QCoroTask>
#include <QtCore/QPointer>

#include <algorithm>
#include <cmath>

#include "core/helpers/cache_helper.h"
#include "core/helpers/caching_data.h"
#include "core/observability/report_caught.h"
#include "core/time/clock.h"
#include "core/utils/uuid_v4.h"

namespace vel {

using Json = nlohmann::ordered_json;

namespace {

// Missing and null both read as absent, while an empty string stays a present value. Other types
// come back as their JSON text, so an id stored as the number 12 reads as "12".
std::optional<QString> parkedText(const Json& o, const char* key)
{
  const auto it = o.find(key);
  if (it == o.end() || it->is_null()) return std::nullopt;
  if (it->is_string()) return QString::fromStdString(it->get<std::string>());
  return QString::fromStdString(it->dump());
}

QString parkedTextOr(const Json& o, const char* key, const QString& fallback)
{
  return parkedText(o, key).value_or(fallback);
}

// A number as it stands, else read from its text; absent when neither.
std::optional<double> parkedDouble(const Json& o, const char* key)
{
  const auto it = o.find(key);
  if (it == o.end() || it->is_null()) return std::nullopt;
  if (it->is_number()) return it->get<double>();
  const auto t = parkedText(o, key);
  bool ok = false;
  const double v = t ? t->trimmed().toDouble(&ok) : 0;
  // With no text, ok stays false and the 0 above is not taken for a value. Text such as "nan" or
  // "inf" can parse as a double, so the finite check drops it.
  return ok && std::isfinite(v) ? std::optional<double>(v) : std::nullopt;
}

// Whole numbers enter Decimal as integers and stored text is parsed as text, so neither passes
// through a double. Only a fractional JSON number does.
std::optional<Decimal> parkedDecimal(const Json& o, const char* key)
{
  const auto it = o.find(key);
  if (it == o.end() || it->is_null()) return std::nullopt;
  if (it->is_number_integer()) return Decimal(qint64(it->get<qint64>()));
  if (it->is_number()) return Decimal::fromDouble(it->get<double>());
  const auto t = parkedText(o, key);
  return t ? Decimal::parse(t->trimmed()) : std::nullopt;
}

QStringList parkedTexts(const Json& o, const char* key)
{
  QStringList out;
  const auto it = o.find(key);
  if (it == o.end() || !it->is_array()) return out;
  // Entries that are not strings are kept as their JSON text rather than skipped, so the list
  // keeps its length and order.
  for (const Json& v : *it) out << (v.is_string() ? QString::fromStdString(v.get<std::string>()) : QString::fromStdString(v.dump()));
  return out;
}

// An absent value is written as null with its key in place; parkedText reads that null back as
// absent, so the round trip keeps the difference between absent and empty.
Json parkedCartStoreWriteText(const std::optional<QString>& v) { return v ? Json(v->toStdString()) : Json(); }
Json writeDecimal(const std::optional<Decimal>& v) { return v ? v->toJson() : Json(); }
Json writeDouble(const std::optional<double>& v) { return v ? Json(*v) : Json(); }

// The keys here must match those in lineFromJson: one renamed on a single side falls back to its
// default on the next read without an error.
Json lineJson(const SelectOrderProductModel& l)
{
  Json j = Json::object();
  j["id"] = l.productId.toStdString();
  j["name"] = l.name.toStdString();
  j["price"] = l.price.toStdString();
  j["image"] = l.image.toStdString();
  j["initial_price"] = l.initialPrice.toStdString();
  j["quantity"] = l.quantity;
  j["note"] = l.note.toStdString();
  j["variant_id"] = parkedCartStoreWriteText(l.variantId);
  j["variant_sku"] = parkedCartStoreWriteText(l.variantSku);
  j["variant_size"] = parkedCartStoreWriteText(l.variantSize);
  j["variant_color"] = parkedCartStoreWriteText(l.variantColor);
  j["weight"] = writeDecimal(l.weight);
  j["weight_unit"] = parkedCartStoreWriteText(l.weightUnit);
  j["sell_unit_id"] = parkedCartStoreWriteText(l.sellUnitId);
  j["sell_unit_name"] = parkedCartStoreWriteText(l.sellUnitName);
  j["sell_unit_factor"] = writeDecimal(l.sellUnitFactor);
  Json ids = Json::array();
  for (const QString& s : l.optionIds) ids.push_back(s.toStdString());
  j["option_ids"] = std::move(ids);
  Json labels = Json::array();
  for (const QString& s : l.addonLabels) labels.push_back(s.toStdString());
  j["addon_labels"] = std::move(labels);
  j["addons_prefix"] = l.addonsPrefix.toStdString();
  j["manual_discount"] = l.manualDiscount.toJson();
  j["discount_reason"] = parkedCartStoreWriteText(l.discountReason);
  j["price_override"] = writeDecimal(l.priceOverride);
  j["price_reason"] = parkedCartStoreWriteText(l.priceReason);
  j["catalog_unit_price"] = parkedCartStoreWriteText(l.catalogUnitPrice);
  j["product_batch_id"] = parkedCartStoreWriteText(l.productBatchId);
  j["rx"] = l.rx ? *l.rx : Json();
  return j;
}

// Most missing fields take a default or stay absent. A quantity of the wrong type throws instead,
// and ParkedCart::fromJson turns that into a refusal of the whole cart.
SelectOrderProductModel lineFromJson(const Json& o)
{
  SelectOrderProductModel l;
  l.productId = parkedTextOr(o, "id", QStringLiteral("null"));
  l.name = parkedTextOr(o, "name", {});
  l.image = parkedTextOr(o, "image", {});
  l.note = parkedTextOr(o, "note", {});
  l.addonsPrefix = parkedTextOr(o, "addons_prefix", {});
  l.price = parkedTextOr(o, "price", QStringLiteral("0"));
  // Relies on the price being read just above: a line without an initial price starts from its
  // current one.
  l.initialPrice = parkedText(o, "initial_price").value_or(l.price);
  const auto q = o.find("quantity");
  if (q == o.end() || q->is_null()) {
    l.quantity = 1;
  } else if (q->is_number_integer()) {
    l.quantity = q->get<qint64>();
  } else if (q->is_number()) {
    // Fractions are cut toward zero, so 2.9 becomes 2.
    l.quantity = qint64(std::trunc(q->get<double>()));
  } else {
    // Even the text "3" is refused here. Dropping or guessing one line would change what the
    // customer is charged, so the cart as a whole does not load.
    throw Json::type_error::create(302, "line quantity is not a number", &*q);
  }
  l.variantId = parkedText(o, "variant_id");
  l.variantSku = parkedText(o, "variant_sku");
  l.variantSize = parkedText(o, "variant_size");
  l.variantColor = parkedText(o, "variant_color");
  l.weight = parkedDecimal(o, "weight");
  l.weightUnit = parkedText(o, "weight_unit");
  l.sellUnitId = parkedText(o, "sell_unit_id");
  l.sellUnitName = parkedText(o, "sell_unit_name");
  l.sellUnitFactor = parkedDecimal(o, "sell_unit_factor");
  l.optionIds = parkedTexts(o, "option_ids");
  l.addonLabels = parkedTexts(o, "addon_labels");
  l.manualDiscount = parkedDecimal(o, "manual_discount").value_or(Decimal(0));
  l.discountReason = parkedText(o, "discount_reason");
  l.priceOverride = parkedDecimal(o, "price_override");
  l.priceReason = parkedText(o, "price_reason");
  l.catalogUnitPrice = parkedText(o, "catalog_unit_price");
  l.productBatchId = parkedText(o, "product_batch_id");
  // lineJson writes null when there is no value, so anything but an object leaves the field unset.
  if (const auto rx = o.find("rx"); rx != o.end() && rx->is_object()) l.rx = *rx;
  return l;
}

Json customerJson(const Customer& c)
{
  Json j = Json::object();
  j["id"] = parkedCartStoreWriteText(c.id);
  j["name"] = parkedCartStoreWriteText(c.name);
  j["name_ar"] = parkedCartStoreWriteText(c.nameAr);
  j["name_en"] = parkedCartStoreWriteText(c.nameEn);
  j["phone"] = parkedCartStoreWriteText(c.phone);
  j["country_code"] = parkedCartStoreWriteText(c.countryCode);
  j["email"] = parkedCartStoreWriteText(c.email);
  j["avatar"] = parkedCartStoreWriteText(c.avatar);
  return j;
}

// Local wall time with milliseconds and no zone offset. A cart made at 10:00 UTC on a till three
// hours ahead is written as 13:00:00.000, and fromJson reads that back as local time.
QString writtenTime(const QDateTime& t)
{
  return t.toLocalTime().toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzz"));
}

}  // namespace

// ---- the record ----

qint64 ParkedCart::itemCount() const
{
  // Adds up quantities, not lines: two lines of 2 and 3 give 5.
  qint64 n = 0;
  for (const auto& l : order.products) n += l.quantity;
  return n;
}

// Names at most the first three lines and shows the quantity from 2 up. Tea twice and one cake
// give "Tea ×2 · Cake"; a fourth line is left out without a mark.
QString ParkedCart::preview() const
{
  QStringList parts;
  for (std::size_t i = 0; i < order.products.size() && i < 3; ++i) {
    const auto& l = order.products[i];
    parts << (l.quantity >= 2 ? l.name + QStringLiteral(" ×") + QString::number(l.quantity) : l.name);
  }
  return parts.join(QStringLiteral(" · "));
}

ParkedCart ParkedCart::asRemote() const
{
  ParkedCart c = *this;
  c.isRemote = true;
  return c;
}

// Takes off the order discount with its approval, and each line's discount and price override. It
// works on its own copy, so the caller's order is unchanged unless moved in.
SelectedOrderModel ParkedCart::withoutApprovals(SelectedOrderModel order)
{
  order.manualDiscountMode.reset();
  order.manualDiscountValue.reset();
  order.manualDiscountReason.reset();
  order.discountApprovalToken.reset();
  order.discountApproverId.reset();
  order.discountApproverName.reset();
  for (auto& l : order.products) {
    l.manualDiscount = Decimal(0);
    l.discountReason.reset();
    // Goes back to the catalogue price before the override is cleared: a line at 8 with a
    // catalogue price of 10 returns to 10 in both price fields. With no catalogue price kept, the
    // current price stays.
    if (l.priceOverride) {
      if (l.catalogUnitPrice) {
        l.initialPrice = *l.catalogUnitPrice;
        l.price = *l.catalogUnitPrice;
      }
      l.priceOverride.reset();
      l.priceReason.reset();
      l.catalogUnitPrice.reset();
    }
  }
  return order;
}

// The same stripping for an order that is still JSON, with its lines under "lines" or "products".
// Anything that is not an object is returned untouched.
Json ParkedCart::withoutApprovals(Json order)
{
  if (!order.is_object()) return order;
  for (const char* key : {"manual_discount_mode", "manual_discount_value", "manual_discount_reason",
                          "discount_approval_token", "discount_approver_id", "discount_approver_name"})
    order.erase(key);
  for (const char* list : {"lines", "products"}) {
    const auto it = order.find(list);
    if (it == order.end() || !it->is_array()) continue;
    for (Json& line : *it) {
      if (!line.is_object()) continue;
      line.erase("manual_discount");
      line.erase("discount_reason");
      // Tested before "price_override" is erased below, since its presence decides whether the
      // price goes back. A line without an override keeps its "catalog_unit_price".
      if (line.contains("price_override") && !line["price_override"].is_null()) {
        const auto catalog = line.find("catalog_unit_price");
        if (catalog != line.end() && !catalog->is_null()) {
          line["price"] = *catalog;
          line["initial_price"] = *catalog;
        }
        line.erase("catalog_unit_price");
      }
      line.erase("price_override");
      line.erase("price_reason");
    }
  }
  return order;
}

Json ParkedCart::orderJson(const SelectedOrderModel& draft)
{
  // Everything below reads the stripped copy, so the approval and order discount keys come out
  // null and each line's discount is zero. Reading from draft instead would write them out.
  const SelectedOrderModel o = withoutApprovals(draft);
  Json j = Json::object();
  j["customer_id"] = parkedCartStoreWriteText(o.customerId);
  j["customer_name"] = parkedCartStoreWriteText(o.customerName);
  j["method"] = o.method.toStdString();
  j["notes"] = parkedCartStoreWriteText(o.notes);
  j["payment_notes"] = parkedCartStoreWriteText(o.paymentNotes);
  j["badger"] = parkedCartStoreWriteText(o.badger);
  j["order_type"] = o.orderType.toStdString();
  j["payment_status"] = o.paymentStatus.toStdString();
  j["delivery_address"] = parkedCartStoreWriteText(o.deliveryAddress);
  j["delivery_lat"] = writeDouble(o.deliveryLat);
  j["delivery_lng"] = writeDouble(o.deliveryLng);
  j["delivery_phone"] = parkedCartStoreWriteText(o.deliveryPhone);
  j["delivery_contact_name"] = parkedCartStoreWriteText(o.deliveryContactName);
  j["delivery_notes"] = parkedCartStoreWriteText(o.deliveryNotes);
  j["delivery_fee"] = parkedCartStoreWriteText(o.deliveryFee);
  j["is_cod"] = o.isCod ? Json(*o.isCod) : Json();
  j["coupon_code"] = parkedCartStoreWriteText(o.couponCode);
  j["manual_discount_mode"] = parkedCartStoreWriteText(o.manualDiscountMode);
  j["manual_discount_value"] = writeDecimal(o.manualDiscountValue);
  j["manual_discount_reason"] = parkedCartStoreWriteText(o.manualDiscountReason);
  j["discount_approval_token"] = parkedCartStoreWriteText(o.discountApprovalToken);
  j["discount_approver_id"] = parkedCartStoreWriteText(o.discountApproverId);
  j["discount_approver_name"] = parkedCartStoreWriteText(o.discountApproverName);
  Json lines = Json::array();
  for (const auto& l : o.products) lines.push_back(lineJson(l));
  j["products"] = std::move(lines);
  return j;
}

// Orders without these keys fall back to cash, take_away and paid. Entries in "products" that are
// not objects are skipped, but a line that throws ends the whole read.
SelectedOrderModel ParkedCart::orderFromJson(const Json& j)
{
  SelectedOrderModel o;
  o.customerId = parkedText(j, "customer_id");
  o.customerName = parkedText(j, "customer_name");
  o.method = parkedTextOr(j, "method", QStringLiteral("cash"));
  o.notes = parkedText(j, "notes");
  o.paymentNotes = parkedText(j, "payment_notes");
  o.badger = parkedText(j, "badger");
  o.orderType = parkedTextOr(j, "order_type", QStringLiteral("take_away"));
  o.paymentStatus = parkedTextOr(j, "payment_status", QStringLiteral("paid"));
  o.deliveryAddress = parkedText(j, "delivery_address");
  o.deliveryLat = parkedDouble(j, "delivery_lat");
  o.deliveryLng = parkedDouble(j, "delivery_lng");
  o.deliveryPhone = parkedText(j, "delivery_phone");
  o.deliveryContactName = parkedText(j, "delivery_contact_name");
  o.deliveryNotes = parkedText(j, "delivery_notes");
  o.deliveryFee = parkedText(j, "delivery_fee");
  if (const auto cod = j.find("is_cod"); cod != j.end() && cod->is_boolean()) o.isCod = cod->get<bool>();
  o.couponCode = parkedText(j, "coupon_code");
  o.manualDiscountMode = parkedText(j, "manual_discount_mode");
  o.manualDiscountValue = parkedDecimal(j, "manual_discount_value");
  o.manualDiscountReason = parkedText(j, "manual_discount_reason");
  o.discountApprovalToken = parkedText(j, "discount_approval_token");
  o.discountApproverId = parkedText(j, "discount_approver_id");
  o.discountApproverName = parkedText(j, "discount_approver_name");
  if (const auto p = j.find("products"); p != j.end() && p->is_array())
    for (const Json& line : *p)
      if (line.is_object()) o.products.push_back(lineFromJson(line));
  // A form written by an older till may still hold an approval: it is not
  // honoured here either.
  return withoutApprovals(std::move(o));
}

// One form for both uses: an entry in the local list and the payload of wireForm. The label and
// customer keys are left out when absent, unlike the optional order fields, which are written as
// null.
Json ParkedCart::toJson() const
{
  Json j = Json::object();
  j["id"] = id.toStdString();
  j["store_id"] = parkedCartStoreWriteText(storeId);
  j["created_at"] = writtenTime(createdAt).toStdString();
  j["mode"] = mode;
  j["coupon_discount"] = couponDiscount;
  if (label) j["label"] = label->toStdString();
  if (customer) j["customer"] = customerJson(*customer);
  j["order"] = orderJson(order);
  return j;
}

// Returns nothing when there is no order object, no line is left, or the mode or coupon discount
// is present but not a number. Exceptions from the readers end the same way, so one bad cart is
// skipped by the callers and the rest still load.
std::optional<ParkedCart> ParkedCart::fromJson(const Json& j)
{
  try {
    if (!j.is_object()) return std::nullopt;
    const auto order = j.find("order");
    if (order == j.end() || !order->is_object()) return std::nullopt;
    ParkedCart c;
    c.order = orderFromJson(*order);
    if (c.order.products.empty()) return std::nullopt;
    c.id = parkedTextOr(j, "id", QStringLiteral("null"));
    c.storeId = parkedText(j, "store_id");
    const auto created = parkedText(j, "created_at");
    QDateTime at = created ? QDateTime::fromString(*created, Qt::ISODateWithMs) : QDateTime();
    if (!at.isValid() && created) at = QDateTime::fromString(*created, Qt::ISODate);
    // A time that neither format can read becomes the present moment, so the cart is kept and
    // sorts among the newest.
    c.createdAt = at.isValid() ? at : Clock::now().toLocalTime();
    const auto mode = j.find("mode");
    if (mode != j.end() && !mode->is_null()) {
      if (!mode->is_number()) return std::nullopt;
      c.mode = mode->is_number_integer() ? int(mode->get<qint64>()) : int(std::trunc(mode->get<double>()));
    }
    const auto coupon = j.find("coupon_discount");
    if (coupon != j.end() && !coupon->is_null()) {
      if (!coupon->is_number()) return std::nullopt;
      c.couponDiscount = coupon->get<double>();
    }
    c.label = parkedText(j, "label");
    if (const auto cu = j.find("customer"); cu != j.end() && cu->is_object()) c.customer = Customer::fromJson(*cu);
    return c;
  } catch (...) {
    return std::nullopt;
  }
}

Json ParkedCart::wireForm() const
{
  Json j = Json::object();
  j["id"] = id.toStdString();
  if (label) j["label"] = label->toStdString();
  j["mode"] = mode;
  const qint64 n = itemCount();
  // At least 1 is sent, even when the quantities add up to 0 or less.
  j["item_count"] = n > 0 ? n : 1;
  j["payload"] = toJson();
  return j;
}

// ---- the store ----

ParkedCartStore::ParkedCartStore(HttpHelper& http, CacheHelper& prefs, QObject* parent)
    : QObject(parent), prefs_(prefs), remote(http) {}

// Each level of the cached user may be missing. A cart parked then carries no store id until
// prepareForSignOut files it under one.
std::optional<QString> ParkedCartStore::storeId(const CacheHelper& prefs)
{
  const auto user = CachingData::getCachedUserData(prefs);
  if (!user || !user->user || !user->user->store || !user->user->store->id) return std::nullopt;
  return user->user->store->id;
}

std::optional<QString> ParkedCartStore::userId(const CacheHelper& prefs)
{
  const auto user = CachingData::getCachedUserData(prefs);
  if (!user || !user->user) return std::nullopt;
  return user->user->id;
}

// Two absent ids also match, so carts without a store are listed while no store is known, and
// hidden once one is.
bool ParkedCartStore::sameStore(const std::optional<QString>& a, const std::optional<QString>& b) { return a == b; }

// Missing, empty or unparsable text gives an empty list, and an entry that does not read as a cart
// is skipped. Carts of all stores come back, so callers filter with sameStore.
std::vector<ParkedCartStore::LocalEntry> ParkedCartStore::readLocal(const CacheHelper& prefs)
{
  std::vector<LocalEntry> out;
  try {
    const auto text = prefs.getDataString(kLocalKey);
    if (!text || text->isEmpty()) return out;
    // Parsing with exceptions off yields a discarded value for bad text, which the array check
    // then turns away.
    const Json list = Json::parse(text->toStdString(), nullptr, false);
    if (!list.is_array()) return out;
    for (const Json& e : list) {
      auto cart = ParkedCart::fromJson(e);
      if (!cart) continue;
      LocalEntry entry{std::move(*cart), std::nullopt};
      // The claim id sits beside the cart's own keys in the same object. Its presence marks the
      // entry as a copy of a back-end cart under claim, not a cart parked here.
      if (e.is_object()) entry.claimId = parkedText(e, "claim_id");
      out.push_back(std::move(entry));
    }
  } catch (...) {
    reportCaught(u"reading the parked carts kept on this till");
    out.clear();
  }
  return out;
}

// Replaces the whole list. Callers must read, change and write without an await between, or
// entries written meanwhile by another operation are lost.
QFuture<bool> ParkedCartStore::writeLocal(CacheHelper& prefs, const std::vector<LocalEntry>& entries)
{
  Json list = Json::array();
  for (const auto& e : entries) {
    Json j = e.cart.toJson();
    if (e.claimId) j["claim_id"] = e.claimId->toStdString();
    list.push_back(std::move(j));
  }
  // Later reads see the list at once; the future tells when it is on disk.
  return prefs.putString(kLocalKey, QString::fromStdString(list.dump()));
}

void ParkedCartStore::removeLocal(CacheHelper& prefs, const QString& id)
{
  auto entries = readLocal(prefs);
  const auto before = entries.size();
  std::erase_if(entries, [&](const LocalEntry& e) { return e.cart.id == id; });
  if (entries.size() != before) writeLocal(prefs, entries);
}

// Claim copies are included here, although refreshCount leaves them out.
std::vector<ParkedCart> ParkedCartStore::localCarts() const
{
  std::vector<ParkedCart> out;
  const auto store = storeId(prefs_);
  for (auto& e : readLocal(prefs_))
    if (sameStore(e.cart.storeId, store)) out.push_back(std::move(e.cart));
  return out;
}

void ParkedCartStore::setCount(int count)
{
  if (count == count_) return;
  count_ = count;
  emit countChanged();
}

void ParkedCartStore::lowerRemote()
{
  // Stops at 0, as the last known count may already be lower than what the back end held. The
  // write counter below goes up even then, so a running load keeps this value.
  remote_ = std::max(0, remote_ - 1);
  ++remoteWrites_;
}

int ParkedCartStore::refreshCount()
{
  // A claim copy stands for a cart the remote count still holds.
  int local = 0;
  const auto store = storeId(prefs_);
  for (const auto& e : readLocal(prefs_))
    if (sameStore(e.cart.storeId, store) && !e.claimId) ++local;
  // With remote_ at 3 and two local carts of this store, one of them a claim copy, the count is 4.
  setCount(remote_ + local);
  return count_;
}

QCoro::Task<std::vector<ParkedCart>> ParkedCartStore::load()
{
  co_return co_await loads_.run([this] { return runLoad(); });
}

// Works in three steps: send this store's local carts up, fetch the back end's list, then merge it
// with what is still local. Other calls may run during each await, so the local list is read again
// for the merge, and self is checked before members are touched.
QCoro::Task<std::vector<ParkedCart>> ParkedCartStore::runLoad()
{
  const QPointer<ParkedCartStore> self(this);
  const QPointer<CacheHelper> prefs(&prefs_);
  const auto byAge = [](const ParkedCart& a, const ParkedCart& b) { return a.createdAt < b.createdAt; };
  const auto store = storeId(prefs_);
  for (const auto& e : readLocal(prefs_)) {
    // A cart whose claim is awaiting its answer is not sent, since that could park it again while
    // it is being handed over.
    if (!sameStore(e.cart.storeId, store) || claiming_.contains(e.cart.id)) continue;
    const HttpResult r = co_await remote.store(e.cart.wireForm());
    // The local copy goes only after the back end accepted the cart; a failed send leaves it for
    // the merge below and the next load.
    if (r.ok() && prefs) removeLocal(*prefs, e.cart.id);
    // Nobody is left to list or count for; the carts not yet sent stay on
    // disk for the next load.
    if (!self) co_return std::vector<ParkedCart>{};
  }

  std::optional<std::vector<ParkedCart>> fetched;
  // A park or recall answered while the list was asked for may be missing
  // from it: the count then stays the one those writes left.
  const quint64 writesBefore = remoteWrites_;
  const HttpResult r = co_await remote.fetch();
  if (!self) co_return std::vector<ParkedCart>{};
  if (r.ok() && r.data().is_object()) {
    const auto data = r.data().find("data");
    if (data != r.data().end() && data->is_array()) {
      // Set before any entry is read, so an empty list from the back end differs from no usable
      // answer. Entries that do not read as carts are skipped and do not count.
      fetched.emplace();
      for (const Json& entry : *data) {
        if (!entry.is_object()) continue;
        const auto payload = entry.find("payload");
        if (payload == entry.end() || !payload->is_object()) continue;
        if (auto cart = ParkedCart::fromJson(*payload)) fetched->push_back(cart->asRemote());
      }
    }
  }

  std::vector<ParkedCart> local;
  int countedLocal = 0;
  for (auto& e : readLocal(prefs_)) {
    if (!sameStore(e.cart.storeId, store)) continue;
    const bool copy = e.claimId.has_value();
    // For a cart known on both sides, the back end's version is listed and the local one is
    // neither shown nor counted. It stays on disk.
    if (fetched && std::any_of(fetched->begin(), fetched->end(), [&](const ParkedCart& f) { return f.id == e.cart.id; }))
      continue;
    // Unlisted while the back end cannot tell whether it still holds the
    // cart: recalling both would make two carts of one.
    if (copy && !fetched) continue;
    ++countedLocal;
    local.push_back(std::move(e.cart));
  }
  if (!fetched) {
    // Without a list the last known remote count is kept: remote_ at 2 and one local cart give a
    // count of 3, though only the local cart is returned.
    setCount(remote_ + countedLocal);
    std::stable_sort(local.begin(), local.end(), byAge);
    co_return local;
  }
  // Say the fetched list holds 4 carts while a park in the meantime raised remote_ from 4 to 5:
  // the counter differs and 5 stays.
  if (remoteWrites_ == writesBefore) remote_ = int(fetched->size());
  std::vector<ParkedCart> all = std::move(*fetched);
  for (auto& c : local) all.push_back(std::move(c));
  // Oldest first; for equal times the stable sort keeps back-end carts ahead of local ones.
  std::stable_sort(all.begin(), all.end(), byAge);
  setCount(remote_ + countedLocal);
  co_return all;
}

// Tries the back end first and falls back to the till's list when that fails, except when the back
// end says it is full. The caller gets parked only once one of the two has confirmed the cart.
QCoro::Task<ParkResult> ParkedCartStore::park(std::optional<Customer> customer, std::optional<QString> label,
                                              int mode, SelectedOrderModel draft, double couponDiscount)
{
  if (draft.products.empty()) co_return ParkResult::empty;
  ParkedCart cart;
  // One id serves both the request and the local fallback, so a later load can recognise the cart
  // if the back end stored it but its answer was lost.
  cart.id = generateUuidV4();
  cart.storeId = storeId(prefs_);
  cart.createdAt = Clock::now().toLocalTime();
  cart.mode = mode;
  cart.order = draft.copy();
  cart.customer = std::move(customer);
  cart.couponDiscount = couponDiscount;
  if (label && !label->trimmed().isEmpty()) cart.label = label->trimmed();

  const QPointer<ParkedCartStore> self(this);
  const QPointer<CacheHelper> prefs(&prefs_);
  const HttpResult r = co_await remote.store(cart.wireForm());
  if (r.ok()) {
    if (self) {
      ++remote_;
      ++remoteWrites_;
      refreshCount();
    }
    co_return ParkResult::parked;
  }
  const Json refusal = ParkedCartsRemote::refusalOf(r);
  if (refusal.is_object() && refusal.value("code", Json()) == "parked_carts_full") co_return ParkResult::full;

  // Nowhere left to keep the cart: it stays in the live cart.
  if (!prefs) co_return ParkResult::full;
  auto entries = readLocal(*prefs);
  const auto here = std::count_if(entries.begin(), entries.end(),
                                  [&](const LocalEntry& e) { return sameStore(e.cart.storeId, cart.storeId); });
  // Only this store's entries count toward the cap, claim copies included; carts of another store
  // on the same till take no room from it.
  if (here >= kLocalCap) co_return ParkResult::full;
  entries.push_back({cart, std::nullopt});
  // The live cart is emptied on `parked`: without its copy on disk, it is not.
  const bool written = co_await writeLocal(*prefs, entries);
  if (!written) co_return ParkResult::full;
  if (self) refreshCount();
  co_return ParkResult::parked;
}

// Takes a back-end cart for this till. The result is ok with the cart, gone when the back end no
// longer has it, or offline when nothing could be settled. A local cart needs no request, and its
// entry stays until confirmLocalRecall.
QCoro::Task<ClaimResult> ParkedCartStore::claim(ParkedCart cart)
{
  if (!cart.isRemote) co_return ClaimResult{ClaimStatus::ok, cart};

  const QPointer<ParkedCartStore> self(this);
  // Keep a copy under this till's claim id before asking.
  auto entries = readLocal(prefs_);
  auto it = std::find_if(entries.begin(), entries.end(), [&](const LocalEntry& e) { return e.cart.id == cart.id; });
  QString claimId;
  if (it != entries.end() && it->claimId) {
    // A repeated attempt goes out under the id of the earlier one, so the back end can tell it is
    // the same claim and not a second till.
    claimId = *it->claimId;
  } else {
    claimId = generateUuidV4();
    ParkedCart copy = cart;
    copy.isRemote = false;
    // An entry with the same cart id is overwritten, so the list does not hold the cart twice.
    if (it != entries.end()) *it = {copy, claimId};
    else entries.push_back({copy, claimId});
    const bool written = co_await writeLocal(prefs_, entries);
    // Nothing has been asked yet, so the cart is still on the back end. Claiming without a copy on
    // disk could lose it if the till stopped before the answer arrived.
    if (!written) co_return ClaimResult{ClaimStatus::offline, std::nullopt};
  }

  // Without its store nobody restores the cart: the copy kept under the
  // claim id goes up again with the next load.
  if (!self) co_return ClaimResult{ClaimStatus::offline, std::nullopt};
  claiming_.insert(cart.id);
  const HttpResult r = co_await remote.claim(cart.id, claimId);
  if (!self) co_return ClaimResult{ClaimStatus::offline, std::nullopt};
  // Must come before any of the outcomes below, since a cart left in this set would be skipped by
  // each later load.
  claiming_.remove(cart.id);

  if (r.ok()) {
    std::optional<ParkedCart> restored;
    if (r.data().is_object()) {
      const auto data = r.data().find("data");
      if (data != r.data().end() && data->is_object()) {
        const auto payload = data->find("payload");
        if (payload != data->end() && payload->is_object()) restored = ParkedCart::fromJson(*payload);
      }
    }
    // The claim succeeded although its payload could not be read, so the cart the caller passed in
    // stands in for it.
    if (!restored) {
      restored = cart;
      restored->isRemote = false;
    }
    // The copy now holds what the back end handed over, still under the claim.
    auto now = readLocal(prefs_);
    // The list is read afresh after the request, and only an existing entry is replaced. A copy
    // removed in the meantime is not added back.
    for (auto& e : now)
      if (e.cart.id == cart.id) e = {*restored, claimId};
    co_await writeLocal(prefs_, now);
    if (self) {
      lowerRemote();
      refreshCount();
    }
    co_return ClaimResult{ClaimStatus::ok, restored};
  }
  // Only a 404 settles that the cart is gone, so the copy goes too. After other failures the copy
  // and its claim id stay, ready for another attempt.
  if (ParkedCartsRemote::statusOf(r) == 404) {
    removeLocal(prefs_, cart.id);
    lowerRemote();
    refreshCount();
    co_return ClaimResult{ClaimStatus::gone, std::nullopt};
  }
  co_return ClaimResult{ClaimStatus::offline, std::nullopt};
}

// Parks a recalled cart again under its old id. If the back end refuses or cannot be reached, the
// local copy is replaced by one without a claim id, which then counts as parked here and goes up
// with the next load. The local cap is not applied.
QCoro::Task<void> ParkedCartStore::putBack(ParkedCart cart)
{
  cart.isRemote = false;
  const QPointer<ParkedCartStore> self(this);
  const QPointer<CacheHelper> prefs(&prefs_);
  const HttpResult r = co_await remote.store(cart.wireForm());
  if (r.ok()) {
    if (self) {
      ++remote_;
      ++remoteWrites_;
    }
    if (prefs) removeLocal(*prefs, cart.id);
  } else if (prefs) {
    auto entries = readLocal(*prefs);
    // Removing the old entry first keeps one per cart id and drops its claim id with it.
    std::erase_if(entries, [&](const LocalEntry& e) { return e.cart.id == cart.id; });
    entries.push_back({cart, std::nullopt});
    co_await writeLocal(*prefs, entries);
  }
  if (self) refreshCount();
}

void ParkedCartStore::confirmLocalRecall(const ParkedCart& cart)
{
  // Also the claim copy of a back-end cart: it is in the live cart now.
  removeLocal(prefs_, cart.id);
  // Lowers the count by one for a cart parked on this till; a claim copy was not counted, and
  // claim had already lowered remote_.
  refreshCount();
}

// A local cart is removed at once. For a back-end cart, false means the request failed and both
// the list on disk and the count are as before.
QCoro::Task<bool> ParkedCartStore::remove(ParkedCart cart)
{
  if (!cart.isRemote) {
    removeLocal(prefs_, cart.id);
    refreshCount();
    co_return true;
  }
  const QPointer<ParkedCartStore> self(this);
  const QPointer<CacheHelper> prefs(&prefs_);
  const HttpResult r = co_await remote.remove(cart.id);
  if (!r.ok()) co_return false;
  if (prefs) removeLocal(*prefs, cart.id);
  if (self) {
    lowerRemote();
    refreshCount();
  }
  co_return true;
}

// Has to run while the user is still cached, since the store id comes from there. Carts parked
// without a store are filed under it, so they show again when that store signs in.
QCoro::Task<void> ParkedCartStore::prepareForSignOut()
{
  try {
    if (const auto store = storeId(prefs_)) {
      auto entries = readLocal(prefs_);
      bool changed = false;
      for (auto& e : entries) {
        if (e.cart.storeId) continue;
        e.cart.storeId = store;
        changed = true;
      }
      if (changed) writeLocal(prefs_, entries);
    }
  } catch (...) {
    reportCaught(u"filing this till's parked carts under the signed-in store");
  }
  // Only the counts are cleared; the carts themselves stay on disk. This happens even when the
  // filing above failed.
  remote_ = 0;
  setCount(0);
  co_return;
}

}  // namespace vel
