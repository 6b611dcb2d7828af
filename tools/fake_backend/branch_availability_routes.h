#pragma once
// A branch's online availability on the fake back end: whether it takes
// online and app orders now, its opening hours, and the pause and resume
// the till asks for, kept in the seed's "branch_availability" (a map from
// branch id to {"paused_until", "customer_label", "closes_at",
// "exceptions", "weekly_hours", "pause_label"}) like a database.
//
// GET "/store/branch/<id>/availability" answers {"availability": {...},
// "capabilities": ...}: the branch's entry with a "paused_until" that has
// passed by the back end's clock (FakeBackend::now) cleared, and the seed
// store's "capabilities" (online ordering on and pausing allowed when it
// has none). POST ".../availability/busy" takes {"minutes": 1..2880,
// "reason"} or {"until": an ISO date-time ahead, "until_closing": true,
// "reason"}, keeps the pause's end (and the entry's "pause_label" as what
// customers see) and answers the availability; a body that is neither is
// 422, a store whose "capabilities" lock pausing from the till 403
// {"code": "capability_locked"}. POST ".../availability/resume" clears the
// pause. Both writes answer a repeated "Idempotency-Key" with the first
// answer and do nothing more. An id the seed's "branches" do not hold is
// 404; a request without a user's token 401. The id is one path segment,
// percent-encoded as sent ("a%2Fb").
//
// GET "/store/branch-busy" answers the header's busy chip: {"data": [one
// entry per seed branch: "branch_id", "busy_mode" ("paused" while paused,
// else "off"), "is_paused", "busy_until", "presets" (none)]}.
namespace vtest {

class FakeBackend;

void installBranchAvailabilityRoutes(FakeBackend& backend);

}  // namespace vtest
