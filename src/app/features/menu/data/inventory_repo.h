#pragma once
// Catalog and stock requests.
// Small form: the interface the locator hands out and the implementation
// its registration makes; the operations arrive with the feature that owns
// them.

namespace vel {

class InventoryRepo {
 public:
  virtual ~InventoryRepo() = default;
};

class InventoryRepoImpl final : public InventoryRepo {};

}  // namespace vel
