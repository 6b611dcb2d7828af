/*
 * Keeps one copy of the open cart in the preferences under a single key, so each save overwrites
 * the last. Both take and peek go through readSlot, which returns a cart only if it parses and
 * belongs to the current store.
 */
#include "features/orders/data/cart_autosave.h"

#include <QtCore/QPromise>

#include "core/helpers/cache_helper.h"
#include "core/observability/report_caught.h"
#include "core/time/clock.h"

namespace vel {

using Json = nlohmann::ordered_json;

namespace {

// An already finished future lets a failed save return the same type as a real write.
QFuture<bool> autosaveDone(bool ok)
{
  QPromise<bool> p;
  p.start();
  p.addResult(ok);
  p.finish();
  return p.future();
}

std::optional<ParkedCart> readSlot(CacheHelper& prefs, bool remove)
{
  try {
    const auto text = prefs.getDataString(CartAutosave::kKey);
    if (!text || text->isEmpty()) return std::nullopt;
    // Removed before parsing, so a taken cart is not handed out twice, whatever its text holds.
    if (remove) prefs.removeData(CartAutosave::kKey);
    // With exceptions off, malformed text yields a value that is not an object, so it ends as no
    // cart.
    const Json j = Json::parse(text->toStdString(), nullptr, false);
    std::optional<ParkedCart> cart = j.is_object() ? ParkedCart::fromJson(j) : std::nullopt;
    if (cart && cart->storeId == ParkedCartStore::storeId(prefs)) return cart;
    // Even a peek deletes a slot that is unreadable or belongs to another store.
    if (!remove) prefs.removeData(CartAutosave::kKey);
    return std::nullopt;
  } catch (...) {
    reportCaught(u"reading the autosaved cart");
    prefs.removeData(CartAutosave::kKey);
    return std::nullopt;
  }
}

}  // namespace

QFuture<bool> CartAutosave::save(CacheHelper& prefs, std::optional<Customer> customer, int mode,
                                 const SelectedOrderModel& draft, double couponDiscount)
{
  try {
    // An empty draft or a continued server order clears the slot, so an older cart does not linger
    // there.
    if (draft.products.empty() || draft.isContinuingServerOrder()) return prefs.removeData(kKey);
    ParkedCart cart;
    cart.id = QStringLiteral("autosave");
    cart.storeId = ParkedCartStore::storeId(prefs);
    cart.createdAt = Clock::now().toLocalTime();
    cart.mode = mode;
    cart.order = draft.copy();
    cart.customer = std::move(customer);
    cart.couponDiscount = couponDiscount;
    return prefs.putString(kKey, QString::fromStdString(cart.toJson().dump()));
  } catch (...) {
    reportCaught(u"autosaving the open cart");
    return autosaveDone(false);
  }
}

std::optional<ParkedCart> CartAutosave::take(CacheHelper& prefs) { return readSlot(prefs, true); }

std::optional<ParkedCart> CartAutosave::peek(CacheHelper& prefs) { return readSlot(prefs, false); }

void CartAutosave::clear(CacheHelper& prefs) { prefs.removeData(kKey); }

}  // namespace vel
