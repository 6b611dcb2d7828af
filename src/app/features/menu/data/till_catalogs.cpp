/*
 * Makes the route book, then the large catalog over it, then the code index over both, handing the
 * index the same catalog object that the struct holds.
 */
#include "features/menu/data/till_catalogs.h"

#include "core/kitchen_send/product_routes.h"
#include "features/menu/data/catalog_files.h"
#include "features/menu/data/large/large_catalog.h"
#include "features/menu/data/product_catalog_index.h"

namespace vel {

// Members initialise in declaration order, so routes, large and codeIndex must stay declared in
// that sequence.
TillCatalogs::TillCatalogs(HttpHelper& http, CacheHelper& prefs, const QString& dataDir)
    : routes(std::make_shared<ProductKitchenRoutes>()),
      large(std::make_shared<LargeCatalog>(http, prefs, dataDir, routes)),
      codeIndex(std::make_shared<ProductCatalogIndex>(
          http, prefs, dataDir.isEmpty() ? QString() : codeIndexPath(dataDir), large, routes)) {}

}  // namespace vel
