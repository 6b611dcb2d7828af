#pragma once
// Coupon checks for the live cart: the attached customer's eligible coupons
// and the server's validation of a code against the cart's subtotal.
#include <QtCore/QList>
#include <QtCore/QString>
#include <nlohmann/json.hpp>

#include <optional>

#include "core/errors/failures.h"
#include "core/money/decimal.h"
#include "features/sale/coupon_quote.h"

namespace QCoro { template <typename T> class Task; }

namespace vel {

class HttpHelper;

struct EligibleCoupon {
  QString code;
  QString name;
  QString type = QStringLiteral("fixed");  // "percentage" marks a percent coupon
  Decimal value;

  static EligibleCoupon fromJson(const nlohmann::ordered_json& j);
  bool operator==(const EligibleCoupon&) const = default;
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
  // `http` outlives the repository.
  explicit CouponRepoImpl(HttpHelper& http) : http_(http) {}
  QCoro::Task<Result<QList<EligibleCoupon>>> getEligibleCoupons(QString customerId, Decimal subtotal) override;
  QCoro::Task<Result<CouponQuote>> validateCoupon(QString code, std::optional<QString> customerId,
                                                   Decimal subtotal) override;

 private:
  HttpHelper& http_;
};

}  // namespace vel
