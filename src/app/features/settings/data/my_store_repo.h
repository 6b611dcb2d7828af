#pragma once
// The signed-in store's data.
// Small form: the interface the locator hands out and the implementation the
// root registers; the operations arrive with the feature that owns them.

namespace vel {

class MyStoreRepo {
 public:
  virtual ~MyStoreRepo() = default;
};

class MyStoreRepoImpl final : public MyStoreRepo {};

}  // namespace vel
