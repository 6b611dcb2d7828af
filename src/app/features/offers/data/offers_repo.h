#pragma once
// Server-evaluated offers for the live cart.
// Small form: the process-wide instance the live cart is built with.

namespace vel {

class OffersRepoImpl final {
 public:
  static OffersRepoImpl& instance() {
    static OffersRepoImpl repo;
    return repo;
  }

 private:
  OffersRepoImpl() = default;
};

}  // namespace vel
