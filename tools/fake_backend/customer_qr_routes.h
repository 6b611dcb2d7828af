#pragma once
// What a customer's personal QR code, or a signed product link, stands for.
namespace vtest {

class FakeBackend;

// POST /customer/qr/verify {"code": text}, 401 without a bearer token.
// The code picks the answer:
//   "cust:<id>"      200 {"data": {"type": "customer", "id": id},
//                         "customer": the seeded customer of that id}
//                    (404 "customer_not_found" when the seed has none)
//   "custid:<id>"    200 {"data": {"type": "customer", "id": id}} (no record)
//   "custnoid"       200 {"data": {"type": "customer"}}
//   "table:…", "payment:…", "product:…"
//                    200 {"data": {"type": "table"|"payment"|"product"}}
//   "elsewhere:…"    404 {"code": "customer_not_found"}
//   a link with "/pr/<token>"
//                    200 {"data": {"type": "product", "id", "store_id"}} from
//                    the seed's "product_qr" {token: {"id", "store_id"}}
//                    (404 "product_not_found" for a token it has none of)
//   anything else    422 {"code": "unsupported_code"}
void installCustomerQrRoutes(FakeBackend& backend);

}  // namespace vtest
