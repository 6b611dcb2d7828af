#pragma once
// The offline queue's upload paths of the fake back end.
//
// POST "/store/order/batch-sync" takes {"async", "orders": [...]} and
// answers per order: a client order id the back end already holds (in the
// seed's "orders", the same list the orders list reads, so an uploaded sale
// shows once) is "duplicate" with its server id; a new one is stored and
// "synced"; an id named in the seed's "batch_sync_refuse" object
// ({client id: {"error": code, "retryable": bool}}) is "failed" and not
// stored; so is a sale with a line whose "product_id" is named in the
// seed's "batch_sync_refuse_products" (same shape, keyed by product id), a
// rule a test can set before the till makes the sale. A new sale is priced as place-order prices one (order_pricing.h),
// at the unit prices the till captured, with its lines as "items" and the
// shift it names as "shift_id"; one with a line the catalog does not hold is
// "failed" with that refusal's code as "error", not retryable, and not
// stored. The answer has "summary" {synced, duplicate, failed} and "results".
//
// Each stored sale keeps the "X-Branch-Id" its upload came with as
// "branch_id" (null without one), as the back end books it to that branch.
//
// Seed knobs: "batch_sync_faults", a list taken one per upload:
//   "lose"       the orders are stored and the answer dropped;
//   "5xx"        503 before anything is stored;
//   "5xx_after"  stored, then answered 500;
//   "400", "413" the whole upload refused with that status and a message,
//                nothing stored;
//   "422_bare"   the whole upload refused with 422 and no body;
//   "stall"      stored, the answer held until the test releases it
//                (FakeBackend::releaseHeld), as a back end that hangs.
// "batch_sync_poison" ({client id: status}): an upload holding that id is
// refused whole with the status (400, 413, 422; "message" "order rejected"),
// nothing of it stored, as a back end that cannot read one of its orders.
// "batch_sync_async": true answers 202 with {"data": {"batch_id": ...}};
// GET "/store/order/batch-sync/<id>" then answers {"data": {"results": []}}
// for the first "batch_sync_empty_polls" polls (default 0) and the batch's
// results after that.
namespace vtest {

class FakeBackend;

void installOfflineSyncRoutes(FakeBackend& backend);

}  // namespace vtest
