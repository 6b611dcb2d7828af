#pragma once
// Opens the product options sheet (ProductOptionsSheet.qml over its view
// model) for a new line or, with `initial`, to change a cart line. The sheet
// rises from the bottom over the window of `context` in a draggable frame
// (opens at half the screen height, dragged between 35 % and 92 %); `done`
// runs once, with the result of a confirm or with none when the sheet was
// dismissed (or could not open). The recent weights are those `prefs` keeps.
#include <QtCore/QString>

#include <functional>
#include <memory>
#include <optional>

#include "core/models/catalog_profile.h"
#include "features/menu/domain/options_cart_line.h"
#include "features/menu/domain/product_options_state.h"

class QQuickItem;

namespace vel {

class CacheHelper;

struct ProductOptionsRequest {
  std::shared_ptr<const Products> product;
  QString title;  // the display name shown at the top
  CatalogProfile profile;
  std::optional<ProductOptionsInitial> initial;
  std::optional<double> liveScaleWeightKg;
  QString currencyCode;
};

class ProductOptionsSheet {
 public:
  using Done = std::function<void(std::optional<ProductOptionsResult>)>;
  static void show(QQuickItem* context, CacheHelper& prefs, ProductOptionsRequest request, Done done);
  // The sheet's setup for a request: the recent weights stored in `prefs`
  // and the store's size charts read now.
  static ProductOptionsSetup setupFor(const CacheHelper& prefs, const ProductOptionsRequest& request);
};

}  // namespace vel
