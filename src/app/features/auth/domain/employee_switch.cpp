/*
 * Carries a cart across a change of cashier, with the preference store as the only memory between
 * the steps. The first step, begin, runs while the store still names the leaving cashier: it
 * writes a note of store, branch and user, then parks the cart under a key made of store and user.
 * After the next sign-in, takeSameStoreSwitch consumes the note and compares it with the values
 * now stored, and restoreFor looks for a slot belonging to the user now signed in. Both therefore
 * depend on the new user's ids being in the store already.
 */
#include "features/auth/domain/employee_switch.h"

#include <QCoroFuture>
#include <QCoroTask>
#include <QtCore/QPointer>

#include "core/helpers/cache_helper.h"
#include "core/helpers/caching_data.h"
#include "core/time/clock.h"
#include "features/orders/data/parked_cart_store.h"
#include "features/shift/domain/shift_guard.h"
#include "core/observability/report_caught.h"

namespace vel {

using Json = nlohmann::ordered_json;

namespace {

// Treats an empty id like a missing one, so no slot key is built from a blank part.
std::optional<QString> employeeSwitchNonEmpty(const std::optional<QString>& v)
{
  return v && !v->isEmpty() ? v : std::nullopt;
}

// Missing and null both give nothing. A value that is not a string comes back as its JSON text, so
// a stored 7 reads as "7" and can be compared with a text id.
std::optional<QString> employeeSwitchTextField(const Json& o, const char* key)
{
  const auto it = o.find(key);
  if (it == o.end() || it->is_null()) return std::nullopt;
  return it->is_string() ? QString::fromStdString(it->get<std::string>()) : QString::fromStdString(it->dump());
}

std::optional<Json> readJson(const CacheHelper& prefs, const QString& key)
{
  const auto text = prefs.getDataString(key);
  if (!text || text->isEmpty()) return std::nullopt;
  // With the last argument false, the parser returns a discarded value for malformed text instead
  // of throwing.
  Json j = Json::parse(text->toStdString(), nullptr, false);
  if (j.is_discarded()) return std::nullopt;
  return j;
}

// "retail" when the store uses the fixed retail order type, else "take_away".
QString retailOrderType(const CacheHelper& prefs)
{
  const auto user = CachingData::getCachedUserData(prefs);
  if (user && user->user && user->user->store && user->user->store->posOrderTypes)
    for (const auto& t : *user->user->store->posOrderTypes)
      if (t.code == QLatin1String("retail")) return QStringLiteral("retail");
  return QStringLiteral("take_away");
}

}  // namespace

// Store "3" and user "12" give "pos_switch_cart_v1_3_12". Parking and restoring both build the key
// here; if they differed, a parked cart would not be found.
QString EmployeeSwitch::slotKey(const QString& storeId, const QString& userId)
{
  return kCartPrefix + QLatin1Char('_') + storeId + QLatin1Char('_') + userId;
}

QCoro::Task<EmployeeSwitch::BeginResult> EmployeeSwitch::begin(CacheHelper& prefs, SwitchView view)
{
  // The store may be destroyed while this coroutine is suspended, so after the first co_await it
  // is reached through this pointer and not through the reference.
  const QPointer<CacheHelper> store = &prefs;
  const auto storeId = ParkedCartStore::storeId(prefs);
  const auto userId = ParkedCartStore::userId(prefs);
  Json note = Json::object();
  const auto branch = prefs.getDataString(QStringLiteral("branchId"));
  // Unknown ids are written as null, which employeeSwitchTextField later reads back as nothing.
  note["store_id"] = storeId ? Json(storeId->toStdString()) : Json();
  note["branch_id"] = branch ? Json(branch->toStdString()) : Json();
  note["user_id"] = userId ? Json(userId->toStdString()) : Json();
  // Written before the cart is looked at, so a switch with an empty cart is still recognised after
  // the next sign-in.
  co_await prefs.putString(kFromKey, QString::fromStdString(note.dump()));
  if (store) store->removeData(kAutosaveKey);

  // The views may have gone during the write above, so they are checked here and not on entry.
  if (!view.isMounted() || !view.cart || !view.layout) co_return BeginResult::noCart;
  if (!view.cart->hasLines()) co_return BeginResult::noCart;

  const auto serverOrder = view.cart->draft().serverOrderId;
  // A server order id of blanks only counts as none. A cart that does continue a server order
  // skips parking and is emptied below.
  const bool continuesServerOrder = serverOrder && !serverOrder->trimmed().isEmpty();
  BeginResult result = BeginResult::emptied;
  if (!continuesServerOrder && employeeSwitchNonEmpty(storeId) && employeeSwitchNonEmpty(userId)) {
    // Failure is assumed until the copy is proven, so a throw or a vanished store on the way
    // leaves the cart untouched.
    result = BeginResult::parkFailed;
    try {
      // Has to come before draft() is read, so that what it changes in the cart reaches the parked
      // copy.
      view.cart->flushKitchenNotesForSubmit();
      // The record form of a parked cart, over the live cart's own draft.
      Json order = ParkedCart::orderJson(ParkedCart::withoutApprovals(view.cart->draft()));
      order.erase("client_order_id");
      Json record = Json::object();
      record["id"] = "switch";
      record["store_id"] = storeId->toStdString();
      record["created_at"] = Clock::now().toLocalTime().toString(Qt::ISODateWithMs).toStdString();
      record["mode"] = view.layout->state().orderMode;
      record["coupon_discount"] = view.cart->couponDiscount();
      if (view.cart->customer()) record["customer"] = view.cart->customer()->toJson();
      record["order"] = std::move(order);
      const QString key = slotKey(*storeId, *userId);
      const QString text = QString::fromStdString(record.dump());
      const bool written = store && co_await store->putString(key, text);
      // A reported write is not enough: the text is read back and must match exactly before the
      // cart may be emptied.
      if (written && store && store->getDataString(key) == text) result = BeginResult::parked;
    } catch (...) {
      result = BeginResult::parkFailed;
    }
  }
  if (result == BeginResult::parkFailed) co_return result;
  // Checked again because the views may have gone while the slot was being written.
  if (view.isMounted() && view.cart && view.layout) {
    view.cart->resetAfterOrderCompleted();
    view.layout->resetPaymentFields();
  }
  co_return result;
}

bool EmployeeSwitch::takeSameStoreSwitch(CacheHelper& prefs, ShiftGuard* shift)
{
  std::optional<Json> note;
  try {
    note = readJson(prefs, kFromKey);
  } catch (...) {
    reportCaught(u"reading the parked employee switch");
  }
  // Removed even when it could not be read, so a note counts for one sign-in only; a second call
  // finds nothing and returns false.
  prefs.removeData(kFromKey);
  // Without a usable note the shift is left alone, as an ordinary sign-in is not a switch.
  if (!note || !note->is_object()) return false;
  const auto storeId = employeeSwitchTextField(*note, "store_id");
  const auto branchId = employeeSwitchTextField(*note, "branch_id");
  const auto userId = employeeSwitchTextField(*note, "user_id");
  const auto currentStore = ParkedCartStore::storeId(prefs);
  // An empty store id matches nothing, so two unknown stores are not taken for the same one.
  const bool sameStore = storeId && !storeId->isEmpty() && storeId == currentStore;
  // Here a missing branch equals an empty one, so a till with no branch chosen before or after
  // still matches.
  const bool sameBranch =
      branchId.value_or(QString()) == prefs.getDataString(QStringLiteral("branchId")).value_or(QString());
  // Another cashier does not inherit the shift the leaving one had open.
  if (userId != ParkedCartStore::userId(prefs) && shift) (void)shift->clear();
  return sameStore && sameBranch;
}

QCoro::Task<bool> EmployeeSwitch::restoreFor(CacheHelper& prefs, SwitchView view)
{
  // Without both ids there is no slot to look for, and nothing is changed.
  const auto storeId = employeeSwitchNonEmpty(ParkedCartStore::storeId(prefs));
  const auto userId = employeeSwitchNonEmpty(ParkedCartStore::userId(prefs));
  if (!storeId || !userId) co_return false;
  const QString key = slotKey(*storeId, *userId);
  const auto text = prefs.getDataString(key);
  if (!text || text->isEmpty()) co_return false;
  // The defaults stand in for fields that are absent or of the wrong type: mode 1, no discount, no
  // customer.
  struct SwitchCart {
    std::optional<QString> storeId;
    int mode = 1;
    double couponDiscount = 0;
    std::optional<Customer> customer;
    SelectedOrderModel order;
  };
  std::optional<SwitchCart> cart;
  try {
    const Json j = Json::parse(text->toStdString(), nullptr, false);
    // Malformed text fails this test as well, leaving `cart` unset so that the slot is dropped
    // further down.
    if (j.is_object()) {
      SwitchCart c;
      c.storeId = employeeSwitchTextField(j, "store_id");
      const Json mode = j.value("mode", Json());
      c.mode = mode.is_number() ? mode.get<int>() : 1;
      const Json coupon = j.value("coupon_discount", Json());
      c.couponDiscount = coupon.is_number() ? coupon.get<double>() : 0;
      const Json customer = j.value("customer", Json());
      if (customer.is_object()) c.customer = Customer::fromJson(customer);
      const Json order = j.value("order", Json());
      // A slot written before approvals were left out is not honoured either.
      if (order.is_object()) c.order = ParkedCart::withoutApprovals(ParkedCart::orderFromJson(order));
      cart = std::move(c);
    }
  } catch (...) {
    cart.reset();
  }
  if (!view.isMounted() || !view.cart || !view.layout) co_return false;
  // The ids are joined by underscores, so store "a_b" with user "c" and store "a" with user "b_c"
  // share one key. The store id kept inside the record tells them apart.
  if (!cart || cart->storeId != storeId) {
    prefs.removeData(key);
    co_return false;
  }
  // A cart already begun is not overwritten; the slot stays in place for a later call.
  if (view.cart->hasLines()) co_return false;
  // Mode 2 is delivery; any other stored number is brought back as 1.
  const bool delivery = cart->mode == 2;
  view.layout->setOrderMode(delivery ? 2 : 1);
  // The type is worked out from the current store settings, not taken from the parked order, and
  // is set on both the layout and the order so that the two agree.
  const QString type = delivery ? QStringLiteral("delivery") : retailOrderType(prefs);
  view.layout->setOrderType(type);
  SelectedOrderModel order = cart->order;
  order.orderType = type;
  // The QR code belongs to the table's last visit; the table itself stays.
  order.tableId.reset();
  const bool restored = view.cart->restoreParkedCart(order, cart->customer, cart->couponDiscount);
  prefs.removeData(key);
  co_return restored;
}

}  // namespace vel
