#pragma once
// The managers who may approve a guarded action are the checkout's
// approvers (`checkoutApproversFor`: GET "/store/users/approvers", asked
// again as "order_void" for a permission the back end does not know), read
// by one reader; the approval dialog names the record as its own.
#include "features/checkout/data/checkout_remote_ds.h"

namespace vel {

// Its own namespace: the PIN reset sheets of sign-in have an Approver of
// their own.
namespace approval {
using Approver = checkout::Approver;
}  // namespace approval

}  // namespace vel
