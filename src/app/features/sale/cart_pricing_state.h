#pragma once
// The pricing of one live cart as a value: the offers answer it is priced
// with and the body that answer was for, where the offers stand, the reward
// voucher, the coupon and the manager approval its cuts were given.
// CartPricing (features/offers) holds one, changes it as it prices and
// hands it to whoever reads the pricing (`CartPricing::state()`); its
// timer, repositories, dialog and requests in flight stay with it.
#include <QtCore/QDateTime>
#include <QtCore/QString>

#include <optional>

#include "core/money/decimal.h"
#include "features/sale/coupon_quote.h"
#include "features/sale/discount_policy.h"
#include "features/sale/offer_evaluation.h"
#include "features/sale/reward_voucher_info.h"

namespace vel {

struct CartPricingState {
  // ---- Offers ----
  // The answer applied to the cart, and the body text it answered.
  std::optional<OfferEvaluation> offerEvaluation;
  std::optional<QString> appliedOffersBody;
  bool offersLoading = false;
  // The last request got no usable reply.
  bool offersOffline = false;
  // The store's offers are off: no request before this time unless a
  // voucher asks.
  std::optional<QDateTime> offersOffUntil;
  // The server order whose applied answer stays while the cart holds only
  // that order's lines.
  std::optional<QString> keptForOrder;

  // ---- Voucher ----
  std::optional<QString> voucherCode;
  std::optional<RewardVoucherInfo> voucherInfo;
  std::optional<QString> voucherError;

  // ---- Coupon ----
  Decimal couponValue;
  std::optional<CouponQuote> couponQuote;  // type and value, when known
  Decimal couponSubtotal;                  // the subtotal the coupon amount is for
  // The server is checking the coupon against a changed subtotal.
  bool couponChecking = false;
  std::optional<QString> couponError;
  // The code the server refused on its check against a changed cart (its
  // reason is couponError), until the cashier dismisses it or sets a coupon.
  std::optional<QString> droppedCoupon;

  // ---- Approval ----
  // The approval on the draft and the deepest cut it was given for.
  std::optional<QString> approvedToken;
  Decimal approvedPct;
  // An approval that lapsed as the cart changed: it is asked for again
  // before the cart is charged.
  bool approvalLapsed = false;
  std::optional<DiscountPolicy> lastPolicy;

  bool operator==(const CartPricingState&) const = default;
};

}  // namespace vel
