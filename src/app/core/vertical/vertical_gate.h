#pragma once
// Yes/no answers about the kind of business the signed-in user's store runs
// and the modules the back end switched off for it. Stateless: every answer
// reads the cached signed-in user, so a profile refresh is seen at once.
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <optional>

#include <nlohmann/json.hpp>

#include "core/models/catalog_profile.h"

namespace vel {

class CacheHelper;
class StoreCapabilities;

class OrderTypePolicy {
 public:
  // "table" first when both are allowed, then always "take_away".
  static QStringList allowedOrderTypes(bool dineInAllowed, bool tablesAllowed);
  static bool hasFixedRetailOrderType(const std::optional<QStringList>& codes);
  static QString retailOrderType(const std::optional<QStringList>& codes);
};

class VerticalGate {
 public:
  // Every answer that reads the signed-in user takes the store it is cached
  // in: the gate keeps none of its own.
  static QString businessVertical(const CacheHelper& prefs);
  static bool isSalon(const CacheHelper& prefs);
  static bool isPharmacy(const CacheHelper& prefs);
  static bool isFoodService(const CacheHelper& prefs);
  static bool isFoodServiceVertical(const QString& vertical);

  static bool moduleDisabled(const CacheHelper& prefs, const QString& module);
  static bool moduleEnabled(const CacheHelper& prefs, const QString& module) { return !moduleDisabled(prefs, module); }
  static bool tablesEnabled(const CacheHelper& prefs) { return moduleEnabled(prefs, QStringLiteral("TABLES")); }
  static bool kitchenEnabled(const CacheHelper& prefs) { return moduleEnabled(prefs, QStringLiteral("KITCHEN")); }
  static bool dineInEnabled(const CacheHelper& prefs) { return moduleEnabled(prefs, QStringLiteral("DINE_IN")); }

  static bool isRestaurantMode(const CacheHelper& prefs);
  static bool showRestaurantExtras(const CacheHelper& prefs);
  static bool isRetailMode(const CacheHelper& prefs) { return !showRestaurantExtras(prefs); }
  // The kitchen module on and the "kds" capability of `caps` enabled (no
  // capabilities: on, as they start).
  static bool showKitchenSend(const CacheHelper& prefs, StoreCapabilities* caps);
  static bool showCourses(const CacheHelper& prefs, StoreCapabilities* caps);

  static QStringList allowedOrderTypes(const CacheHelper& prefs);
  // The codes of "pos_order_types" in order; empty when absent.
  static QStringList apiOrderTypes(const CacheHelper& prefs);
  static bool hasFixedRetailOrderType(const CacheHelper& prefs);
  static QString retailOrderType(const CacheHelper& prefs);
  static bool hasRetailAndDelivery(const CacheHelper& prefs);

  // The store's catalog profile as read with the store, else the default one
  // (sell by "unit", empty lists, scale off).
  static CatalogProfile catalogProfile(const CacheHelper& prefs);
  static bool sellsByWeight(const CacheHelper& prefs) { return catalogProfile(prefs).sellsByWeight(); }
  static std::optional<nlohmann::ordered_json> sizeCharts(const CacheHelper& prefs);
};

}  // namespace vel
