#pragma once
// Server-evaluated offers for the live cart.
// Small form: the process-wide instance the live cart is built with.

#include "core/widgets/custom_order_sidebar/offers_source.h"

namespace vel {

class OffersRepoImpl final : public OffersSource {
 public:
  static OffersRepoImpl& instance() {
    static OffersRepoImpl repo;
    return repo;
  }

 private:
  OffersRepoImpl() = default;
};

}  // namespace vel
