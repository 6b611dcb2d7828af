#pragma once
// Which products are served at the counter, as the till's catalogs last read
// them (a product served at the counter gets no kitchen ticket). The
// catalogs note the routes while they read products on the UI thread; the
// kitchen send reads them for its line states. Needs nothing beyond QtCore,
// since the product reader is built into a fuzz target.
#include <QtCore/QHash>
#include <QtCore/QString>
#include <nlohmann/json.hpp>

#include <optional>

namespace vel {

class ProductKitchenRoutes {
 public:
  // Records whether the product's kitchen route is "counter". Nothing for
  // an empty id or a null route. Never fails.
  void note(const QString& productId, const nlohmann::ordered_json& route);
  // What the last noted route of the product said; none when never noted.
  std::optional<bool> isCounter(const QString& productId) const;
  void clear() { counter_.clear(); }

 private:
  // Only the UI thread reads products with their routes, so no lock.
  QHash<QString, bool> counter_;
};

}  // namespace vel
