#include "features/menu/data/till_catalogs.h"

#include "features/menu/data/catalog_files.h"
#include "features/menu/data/large/large_catalog.h"
#include "features/menu/data/product_catalog_index.h"

namespace vel {

TillCatalogs::TillCatalogs(const QString& dataDir)
    : large(std::make_shared<LargeCatalog>(dataDir)),
      codeIndex(std::make_shared<ProductCatalogIndex>(dataDir.isEmpty() ? QString() : codeIndexPath(dataDir), large)) {}

}  // namespace vel
