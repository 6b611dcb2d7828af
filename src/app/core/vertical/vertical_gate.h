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
  static QString businessVertical();
  static bool isSalon();
  static bool isPharmacy();
  static bool isFoodService();
  static bool isFoodServiceVertical(const QString& vertical);

  static bool moduleDisabled(const QString& module);
  static bool moduleEnabled(const QString& module) { return !moduleDisabled(module); }
  static bool tablesEnabled() { return moduleEnabled(QStringLiteral("TABLES")); }
  static bool kitchenEnabled() { return moduleEnabled(QStringLiteral("KITCHEN")); }
  static bool dineInEnabled() { return moduleEnabled(QStringLiteral("DINE_IN")); }

  static bool isRestaurantMode();
  static bool showRestaurantExtras();
  static bool isRetailMode() { return !showRestaurantExtras(); }
  // The kitchen module on and the "kds" capability of `caps` enabled (no
  // capabilities: on, as they start).
  static bool showKitchenSend(StoreCapabilities* caps);
  static bool showCourses(StoreCapabilities* caps);

  static QStringList allowedOrderTypes();
  // The codes of "pos_order_types" in order; empty when absent.
  static QStringList apiOrderTypes();
  static bool hasFixedRetailOrderType();
  static QString retailOrderType();
  static bool hasRetailAndDelivery();

  // The store's catalog profile as read with the store, else the default one
  // (sell by "unit", empty lists, scale off).
  static CatalogProfile catalogProfile();
  static bool sellsByWeight() { return catalogProfile().sellsByWeight(); }
  static std::optional<nlohmann::ordered_json> sizeCharts();
};

}  // namespace vel
