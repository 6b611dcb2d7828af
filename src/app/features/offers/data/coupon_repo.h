#pragma once
// Coupon checks for the live cart.
// Small form: the interface the locator hands out and its process-wide
// implementation; the operations arrive with the feature that owns them.

namespace vel {

class CouponRepo {
 public:
  virtual ~CouponRepo() = default;
};

class CouponRepoImpl final : public CouponRepo {
 public:
  static CouponRepoImpl& instance() {
    static CouponRepoImpl repo;
    return repo;
  }

 private:
  CouponRepoImpl() = default;
};

}  // namespace vel
