#pragma once
// Customer look-up and creation.
// Small form: the interface the locator hands out and its process-wide
// implementation; the operations arrive with the feature that owns them.

namespace vel {

class CustomerRepo {
 public:
  virtual ~CustomerRepo() = default;
};

class CustomerRepoImpl final : public CustomerRepo {
 public:
  static CustomerRepoImpl& instance() {
    static CustomerRepoImpl repo;
    return repo;
  }

 private:
  CustomerRepoImpl() = default;
};

}  // namespace vel
