#pragma once
// Placing and reading single orders.
// Small form: the interface the locator hands out and its process-wide
// implementation; the operations arrive with the feature that owns them.

namespace vel {

class OrderModelRepo {
 public:
  virtual ~OrderModelRepo() = default;
};

class OrderModelRepoImpl final : public OrderModelRepo {
 public:
  static OrderModelRepoImpl& instance() {
    static OrderModelRepoImpl repo;
    return repo;
  }

 private:
  OrderModelRepoImpl() = default;
};

}  // namespace vel
