/*
 * Answers the recent goods receipts from the seed, read anew on each request, after checking the
 * bearer token and then the status knob.
 */
#include "receipt_labels_routes.h"

#include "fake_backend.h"

namespace vtest {

namespace {

using Json = nlohmann::ordered_json;

FakeResponse recentReceipts(FakeBackend& b, const FakeRequest& req)
{
  if (!req.header("Authorization").startsWith("Bearer "))
    return FakeResponse::json(401, {{"message", "Unauthenticated."}});
  const Json& seed = b.seed();
  // value() throws on a seed that is not an object, so such a seed counts as 200 with no receipts.
  const int status = seed.is_object() ? seed.value("goods_receipts_status", 200) : 200;
  if (status != 200) return FakeResponse::json(status, {{"message", "receipts refused"}});
  const Json list = seed.is_object() && seed.contains("goods_receipts") ? seed["goods_receipts"] : Json::array();
  return FakeResponse::json(200, {{"data", list}});
}

}  // namespace

void installReceiptLabelsRoutes(FakeBackend& b)
{
  b.on("GET", "/api/store/inventory-mgmt/receipts/recent",
       [&b](const FakeRequest& req) { return recentReceipts(b, req); });
}

}  // namespace vtest
