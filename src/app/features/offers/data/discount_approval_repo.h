#pragma once
// The cashier's discount limit and the manager approval that lifts it,
// shared by the manual cart discount and the line price override. Holds and
// caches nothing: each caller fetches the policy anew.
#include <QtCore/QString>

#include <optional>
#include <utility>

#include "core/money/decimal.h"
#include "features/sale/discount_policy.h"

namespace QCoro { template <typename T> class Task; }

namespace vel {

class HttpHelper;

// Exactly one of the two is set.
using DiscountApprovalAnswer = std::pair<std::optional<ManagerDiscountApproval>, std::optional<QString>>;

class DiscountApprovalRepo {
 public:
  virtual ~DiscountApprovalRepo() = default;
  // GET "/store/discount-policy"; none when it cannot be read.
  virtual QCoro::Task<std::optional<DiscountPolicy>> policy() = 0;
  // POST "/store/discount-approvals"; the error text is ready to show.
  virtual QCoro::Task<DiscountApprovalAnswer> approve(QString approverId, QString pin, QString reason,
                                                      Decimal percent) = 0;
};

class DiscountApprovalRepoImpl final : public DiscountApprovalRepo {
 public:
  // `http` outlives the repository.
  explicit DiscountApprovalRepoImpl(HttpHelper& http) : http_(http) {}
  QCoro::Task<std::optional<DiscountPolicy>> policy() override;
  QCoro::Task<DiscountApprovalAnswer> approve(QString approverId, QString pin, QString reason,
                                              Decimal percent) override;

 private:
  HttpHelper& http_;
};

}  // namespace vel
