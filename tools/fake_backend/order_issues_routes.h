#pragma once
// The customers' complaints about orders ("order issues") of the fake back
// end, kept in the seed's "order_issues" list like a database.
//
// GET "/api/store/order-issues" (a signed-in user) lists them by "status":
// "open" (submitted, reviewing, or no status) or "closed" (every other), as
// {"data": [...]}. GET "/api/store/order-issues/<id>" answers one as
// {"data": {...}} (404 when there is none). POST
// "/api/store/order-issues/<id>/decide" takes {"decision": "approve_full"},
// {"decision": "approve_partial", "amount": <number above 0, at most the
// requested amount>} or {"decision": "reject", "reason": <text>} and sets
// the issue's "status" ("approved", "partially_approved", "rejected"),
// "approved_amount" and "decision_reason"; a decided issue is refused with
// 409, a body that is none of these with 422, each with a "message".
//
// Seed knobs: "order_issues_refusal" (a status) refuses the list;
// "order_issues_list_object" true answers the list's "data" as an object;
// "order_issues_decide_refusal" ({"status", "message"}) refuses the next
// decision.
namespace vtest {

class FakeBackend;

void installOrderIssuesRoutes(FakeBackend& backend);

}  // namespace vtest
