#pragma once
// The back-end repositories the live cart, its pricing and its sheets work
// with. The holder receives them when it is made and hands them on (the
// coupon dialog, the customer sheet, the discount sheets, the invoice its
// tax rules); none of them is looked up on the way.
#include "core/tax/pos_tax_rules.h"
#include "features/offers/data/coupon_repo.h"
#include "features/offers/data/discount_approval_repo.h"
#include "features/offers/data/offers_repo.h"
#include "features/orders/data/customer_repo.h"

namespace vel {

class CacheHelper;
class HttpHelper;

struct CartRepos {
  OffersRepo& offers;
  CouponRepo& coupons;
  DiscountApprovalRepo& approvals;
  CustomerRepo& customers;
  PosTaxRules& taxRules;
  // The preferences the invoice reads the signed-in store and branch from,
  // and the customer sheet its recent customers.
  CacheHelper& prefs;
};

// The till's own repositories for one cart's owner (the app-wide holders,
// or a test), on the helper it is made with.
struct CartRepoSet {
  // `http` and `prefs` outlive the set.
  CartRepoSet(HttpHelper& http, CacheHelper& prefs)
      : offers(http), coupons(http), approvals(http), customers(http), taxRules(http, prefs), prefs(prefs) {}

  OffersRepoImpl offers;
  CouponRepoImpl coupons;
  DiscountApprovalRepoImpl approvals;
  CustomerRepoImpl customers;
  // The store's tax rules every cart of this owner prices with.
  PosTaxRules taxRules;
  CacheHelper& prefs;

  CartRepos repos() { return {offers, coupons, approvals, customers, taxRules, prefs}; }
  // The same with another offers source (a test's stand-in).
  CartRepos reposWith(OffersRepo& otherOffers) {
    return {otherOffers, coupons, approvals, customers, taxRules, prefs};
  }
};

}  // namespace vel
