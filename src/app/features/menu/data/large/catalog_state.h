#pragma once
// Temporary stand-in for the indexed state until the row half lands.
#include <memory>
#include <vector>

#include "features/menu/data/large/compact_product.h"

namespace vel {

struct CatalogState {
  std::vector<CompactProduct> rows;
  static std::shared_ptr<const CatalogState> build(std::vector<CompactProduct> rows);
};

}  // namespace vel
