#include "core/vertical/vertical_gate.h"
#include "core/helpers/cache_helper.h"

#include "core/helpers/caching_data.h"
#include "core/session/store_capabilities.h"

namespace vel {
namespace {

using Json = nlohmann::ordered_json;

std::optional<Store> cachedStore() {
  try {
    const auto user = CachingData::getCachedUserData(CacheHelper::shared());
    if (!user || !user->user || !user->user->store) return std::nullopt;
    return *user->user->store;
  } catch (...) {
    return std::nullopt;
  }
}

std::optional<QStringList> storeCodes() {
  const auto store = cachedStore();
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

QString VerticalGate::businessVertical() {
  const auto store = cachedStore();
  if (!store || !store->businessVertical) return QStringLiteral("restaurant");
  return *store->businessVertical;
}

bool VerticalGate::isSalon() { return businessVertical() == QLatin1String("salon"); }
bool VerticalGate::isPharmacy() { return businessVertical() == QLatin1String("pharmacy"); }

bool VerticalGate::isFoodServiceVertical(const QString& v) {
  return v == QLatin1String("restaurant") || v == QLatin1String("cafe") || v == QLatin1String("coffee_shop") ||
         v == QLatin1String("bakery");
}

bool VerticalGate::isFoodService() { return isFoodServiceVertical(businessVertical()); }

bool VerticalGate::moduleDisabled(const QString& module) {
  const auto store = cachedStore();
  if (!store || !store->disabledModules) return false;
  const QString wanted = module.toUpper();
  for (const auto& m : *store->disabledModules)
    if (m.toUpper() == wanted) return true;
  return false;
}

bool VerticalGate::isRestaurantMode() { return kitchenEnabled() || tablesEnabled(); }
bool VerticalGate::showRestaurantExtras() { return isRestaurantMode() && isFoodService(); }

bool VerticalGate::showKitchenSend(StoreCapabilities* caps) {
  const bool kds = !caps || caps->kdsEnabled();
  return kitchenEnabled() && kds;
}

bool VerticalGate::showCourses(StoreCapabilities* caps) { return showKitchenSend(caps) && isFoodService(); }

QStringList VerticalGate::allowedOrderTypes() {
  return OrderTypePolicy::allowedOrderTypes(dineInEnabled(), tablesEnabled());
}

QStringList VerticalGate::apiOrderTypes() { return storeCodes().value_or(QStringList{}); }
bool VerticalGate::hasFixedRetailOrderType() { return OrderTypePolicy::hasFixedRetailOrderType(storeCodes()); }
QString VerticalGate::retailOrderType() { return OrderTypePolicy::retailOrderType(storeCodes()); }

bool VerticalGate::hasRetailAndDelivery() {
  const auto codes = storeCodes();
  return codes && codes->contains(QStringLiteral("retail")) && codes->contains(QStringLiteral("delivery"));
}

CatalogProfile VerticalGate::catalogProfile() {
  const auto store = cachedStore();
  if (store && store->catalogProfile) return *store->catalogProfile;
  return CatalogProfile();
}

std::optional<Json> VerticalGate::sizeCharts() {
  const auto store = cachedStore();
  if (!store || !store->sizeCharts || !store->sizeCharts->is_object()) return std::nullopt;
  return *store->sizeCharts;
}

}  // namespace vel
