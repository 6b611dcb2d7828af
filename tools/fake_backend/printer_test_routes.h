#pragma once
// Test prints and kitchen test tickets on the fake back end.
//
// POST "/api/store/printer-settings/test-print/<id>/claim" and ".../<id>/ack"
// (401 without a bearer token; the id is one path segment as sent and is
// decoded; more segments name no request: 404). A claim answers 200
// {"data": {"claimed": true}} unless the seed says otherwise; an ack answers
// 200. Seed knob "test_print_claims": {id: "refuse" (409) | "no_answer"}.
//
// POST "/api/store/kitchen/test-ticket" answers {"data": {"id": <ticket>}};
// GET "/api/store/kitchen/test-ticket/<id>" answers {"data": {"id",
// "acknowledged"}}. Seed knob "kitchen_test_ticket": {"status": 404 (the
// POST fails with it), "id": text (default "kt-1"; "" answers no id),
// "ack_after": N (acknowledged from the N-th poll on; 0 or absent: never),
// "poll_status": 404 (every poll fails with it)}.
namespace vtest {

class FakeBackend;

void installPrinterTestRoutes(FakeBackend& backend);

}  // namespace vtest
