#pragma once
// The pricing paths of the fake back end, driven by the seed's "offers"
// object so a test sets what the server answers:
//   "evaluate": {"answer": {...}, "status": 200, "delay_ms": 0}
//       POST "/store/offers/evaluate" answers "answer" with "status" after
//       "delay_ms"; its "total" is the amount due before the cart's manual
//       discount, whatever "manual_discount" shares the lines carry.
//       Without an "answer": {"enabled": true} and no effect.
//   "vouchers": {"CODE": {...voucher...}}
//       GET "/store/vouchers/:code": 200 {"data": voucher}, else 404.
//   "coupons": {"CODE": {"type": "fixed" | "percentage", "value": n, "min_subtotal": n}}
//       POST "/store/coupon/validate": 200 {"data": {"code", "discount",
//       "type", "value"}}; unknown code or below the minimum: 422.
//   "eligible_coupons": {"customerId": [...coupons...]}
//       GET "/store/customer/:id/eligible-coupons": {"coupons": [...]}.
//   "discount_policy": {...}
//       GET "/store/discount-policy": {"data": policy}.
//   "approvers": {"id": {"pin": "1234", "name": "Mona"}}
//       POST "/store/discount-approvals": a token "approval-N" for the right
//       approver and PIN, else 422 {"message": "Wrong PIN"}.
#include <nlohmann/json.hpp>

namespace vtest {

class FakeBackend;

void installOffersRoutes(FakeBackend& backend);

// The evaluate answer from now on.
void setOffersAnswer(FakeBackend& backend, const nlohmann::ordered_json& answer, int status = 200, int delayMs = 0);

}  // namespace vtest
