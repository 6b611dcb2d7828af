/*
 * Compares strictly: at limit 10, 10.001 passes but 10.002 needs approval.
 */
#include "features/sale/discount_policy.h"

namespace vel {

bool DiscountPolicy::needsApproval(const Decimal& projectedPct) const
{
  return projectedPct > limitPct.value_or(Decimal()) + *Decimal::parse("0.001");
}

}  // namespace vel
