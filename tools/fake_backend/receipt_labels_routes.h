#pragma once
// The goods receipts of the fake back end, for shelf labels: GET
// "/api/store/inventory-mgmt/receipts/recent" answers {"data": the seed's
// "goods_receipts"} (none when unseeded); 401 without a bearer token.
//
// Seed knob "goods_receipts_status": a status other than 200 (401, 403,
// 500) answers that status with {"message": "..."} instead.
namespace vtest {

class FakeBackend;

void installReceiptLabelsRoutes(FakeBackend& backend);

}  // namespace vtest
