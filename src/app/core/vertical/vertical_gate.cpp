/*
 * Turns the cached user's store into answers about which screens, order types and catalog settings
 * apply. The queries that take `prefs` read the cache afresh through cachedStore or storeCodes,
 * and composite ones call simpler ones, so a single answer may read it several times.
 * OrderTypePolicy holds the rules that need no cache and works on plain flags and codes. When no
 * store can be read, modules count as on, the vertical is "restaurant" and the catalog profile is
 * the default one.
 */
#include "core/vertical/vertical_gate.h"
#include "core/helpers/cache_helper.h"

#include "core/helpers/caching_data.h"
#include "core/session/store_capabilities.h"

namespace vel {
namespace {

using Json = nlohmann::ordered_json;

// Catches everything, so a cached user that fails to decode counts as no user and callers give
// their defaults instead of throwing.
std::optional<Store> cachedStore(const CacheHelper& prefs) {
  try {
    const auto user = CachingData::getCachedUserData(prefs);
    if (!user || !user->user || !user->user->store) return std::nullopt;
    return *user->user->store;
  } catch (...) {
    return std::nullopt;
  }
}

// None means the store has no list, which differs from an empty list; apiOrderTypes merges the
// two, and the tests for "retail" answer false for both.
std::optional<QStringList> storeCodes(const CacheHelper& prefs) {
  const auto store = cachedStore(prefs);
  if (!store || !store->posOrderTypes) return std::nullopt;
  QStringList codes;
  for (const auto& t : *store->posOrderTypes) codes << t.code;
  return codes;
}

}  // namespace

QStringList OrderTypePolicy::allowedOrderTypes(bool dineInAllowed, bool tablesAllowed) {
  QStringList out;
  if (dineInAllowed && tablesAllowed) out << QStringLiteral("table");
  out << QStringLiteral("take_away");
  return out;
}

bool OrderTypePolicy::hasFixedRetailOrderType(const std::optional<QStringList>& codes) {
  return codes && codes->contains(QStringLiteral("retail"));
}

QString OrderTypePolicy::retailOrderType(const std::optional<QStringList>& codes) {
  return hasFixedRetailOrderType(codes) ? QStringLiteral("retail") : QStringLiteral("take_away");
}

QString VerticalGate::businessVertical(const CacheHelper& prefs) {
  const auto store = cachedStore(prefs);
  if (!store || !store->businessVertical) return QStringLiteral("restaurant");
  return *store->businessVertical;
}

bool VerticalGate::isSalon(const CacheHelper& prefs) { return businessVertical(prefs) == QLatin1String("salon"); }
bool VerticalGate::isPharmacy(const CacheHelper& prefs) { return businessVertical(prefs) == QLatin1String("pharmacy"); }

// An exact, case-sensitive match, unlike the module names below: "Cafe" is not food service.
bool VerticalGate::isFoodServiceVertical(const QString& v) {
  return v == QLatin1String("restaurant") || v == QLatin1String("cafe") || v == QLatin1String("coffee_shop") ||
         v == QLatin1String("bakery");
}

bool VerticalGate::isFoodService(const CacheHelper& prefs) { return isFoodServiceVertical(businessVertical(prefs)); }

bool VerticalGate::moduleDisabled(const CacheHelper& prefs, const QString& module) {
  const auto store = cachedStore(prefs);
  if (!store || !store->disabledModules) return false;
  // Both sides are upper-cased, so "tables" in the store's list switches off "TABLES".
  const QString wanted = module.toUpper();
  for (const auto& m : *store->disabledModules)
    if (m.toUpper() == wanted) return true;
  return false;
}

// Either module is enough. A module is on unless listed as disabled, so a salon that lists nothing
// is in restaurant mode too; showRestaurantExtras therefore also asks for a food-service vertical.
bool VerticalGate::isRestaurantMode(const CacheHelper& prefs) { return kitchenEnabled(prefs) || tablesEnabled(prefs); }
bool VerticalGate::showRestaurantExtras(const CacheHelper& prefs) {
  return isRestaurantMode(prefs) && isFoodService(prefs);
}

bool VerticalGate::showKitchenSend(const CacheHelper& prefs, StoreCapabilities* caps) {
  const bool kds = !caps || caps->kdsEnabled();
  return kitchenEnabled(prefs) && kds;
}

// A pharmacy with its kitchen on can send to the kitchen but gets no courses.
bool VerticalGate::showCourses(const CacheHelper& prefs, StoreCapabilities* caps) {
  return showKitchenSend(prefs, caps) && isFoodService(prefs);
}

QStringList VerticalGate::allowedOrderTypes(const CacheHelper& prefs) {
  return OrderTypePolicy::allowedOrderTypes(dineInEnabled(prefs), tablesEnabled(prefs));
}

QStringList VerticalGate::apiOrderTypes(const CacheHelper& prefs) { return storeCodes(prefs).value_or(QStringList{}); }
bool VerticalGate::hasFixedRetailOrderType(const CacheHelper& prefs) {
  return OrderTypePolicy::hasFixedRetailOrderType(storeCodes(prefs));
}
QString VerticalGate::retailOrderType(const CacheHelper& prefs) {
  return OrderTypePolicy::retailOrderType(storeCodes(prefs));
}

bool VerticalGate::hasRetailAndDelivery(const CacheHelper& prefs) {
  const auto codes = storeCodes(prefs);
  return codes && codes->contains(QStringLiteral("retail")) && codes->contains(QStringLiteral("delivery"));
}

CatalogProfile VerticalGate::catalogProfile(const CacheHelper& prefs) {
  const auto store = cachedStore(prefs);
  if (store && store->catalogProfile) return *store->catalogProfile;
  return CatalogProfile();
}

std::optional<Json> VerticalGate::sizeCharts(const CacheHelper& prefs) {
  const auto store = cachedStore(prefs);
  // A list or a JSON null counts as no charts, so a returned value is an object that can be looked
  // up by key.
  if (!store || !store->sizeCharts || !store->sizeCharts->is_object()) return std::nullopt;
  return *store->sizeCharts;
}

}  // namespace vel
