#pragma once
// The signed-in store's data.
// Small form: the interface the locator hands out and its process-wide
// implementation; the operations arrive with the feature that owns them.

namespace vel {

class MyStoreRepo {
 public:
  virtual ~MyStoreRepo() = default;
};

class MyStoreRepoImpl final : public MyStoreRepo {
 public:
  static MyStoreRepoImpl& instance() {
    static MyStoreRepoImpl repo;
    return repo;
  }

 private:
  MyStoreRepoImpl() = default;
};

}  // namespace vel
