#pragma once
// Coupon checks for the live cart: the attached customer's eligible coupons
// and the server's validation of a code against the cart's subtotal.
#include <QtCore/QList>
#include <QtCore/QString>
#include <nlohmann/json.hpp>

#include <optional>

#include "core/errors/failures.h"
#include "core/money/decimal.h"

namespace QCoro { template <typename T> class Task; }

namespace vel {

struct EligibleCoupon {
  QString code;
  QString name;
  QString type = QStringLiteral("fixed");  // "percentage" marks a percent coupon
  Decimal value;

  static EligibleCoupon fromJson(const nlohmann::ordered_json& j);
  bool operator==(const EligibleCoupon&) const = default;
};

// The validation's answer. `type` and `value` are kept when the server sends
// them, so the cart can recompute the discount when its subtotal changes.
struct CouponQuote {
  QString code;
  Decimal discount;
  std::optional<QString> type;
  std::optional<Decimal> value;

  // Read from the answer's "data" (empty code and 0 without one).
  static CouponQuote fromJson(const nlohmann::ordered_json& data);
  // The discount this coupon gives on `subtotal`, when its type and value
  // say so: a percentage of it, or the fixed value; never above it.
  std::optional<Decimal> discountOn(const Decimal& subtotal, int decimals) const;
  bool operator==(const CouponQuote&) const = default;
};

class CouponRepo {
 public:
  virtual ~CouponRepo() = default;
  // GET "/store/customer/" + id + "/eligible-coupons" with "subtotal".
  virtual QCoro::Task<Result<QList<EligibleCoupon>>> getEligibleCoupons(QString customerId, Decimal subtotal) = 0;
  // POST "/store/coupon/validate".
  virtual QCoro::Task<Result<CouponQuote>> validateCoupon(QString code, std::optional<QString> customerId,
                                                           Decimal subtotal) = 0;
};

class CouponRepoImpl final : public CouponRepo {
 public:
  CouponRepoImpl() = default;
  QCoro::Task<Result<QList<EligibleCoupon>>> getEligibleCoupons(QString customerId, Decimal subtotal) override;
  QCoro::Task<Result<CouponQuote>> validateCoupon(QString code, std::optional<QString> customerId,
                                                   Decimal subtotal) override;

};

}  // namespace vel
