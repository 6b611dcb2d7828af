#pragma once
// The cashier's discount limit and what a manager's approval of a deeper cut
// gives the cart: plain values the cart's pricing keeps, the approval
// repository reads and the discount sheets show.
#include <QtCore/QString>

#include <optional>

#include "core/money/decimal.h"

namespace vel {

// The cashier's discount limit; no limit when the back end sent none or
// one that does not read as a number.
struct DiscountPolicy {
  std::optional<Decimal> limitPct;

  // A cut above the limit (with a 0.001 tolerance) needs a manager. Without
  // a readable limit nothing says what the cashier may give on their own, so
  // the limit counts as 0: every cut needs one.
  bool needsApproval(const Decimal& projectedPct) const;
  bool operator==(const DiscountPolicy&) const = default;
};

// What a manager's approval gives the cart.
struct ManagerDiscountApproval {
  QString token;
  QString approverId;
  std::optional<QString> approverName;
  bool operator==(const ManagerDiscountApproval&) const = default;
};

}  // namespace vel
