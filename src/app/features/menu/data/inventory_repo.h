#pragma once
// Catalog and stock requests.
// Small form: the interface the locator hands out and its process-wide
// implementation; the operations arrive with the feature that owns them.

namespace vel {

class InventoryRepo {
 public:
  virtual ~InventoryRepo() = default;
};

class InventoryRepoImpl final : public InventoryRepo {
 public:
  static InventoryRepoImpl& instance() {
    static InventoryRepoImpl repo;
    return repo;
  }

 private:
  InventoryRepoImpl() = default;
};

}  // namespace vel
