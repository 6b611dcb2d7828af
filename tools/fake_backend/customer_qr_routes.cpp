// Customer QR codes, answered from the seed's "customers", and signed
// product links, from its "product_qr".
#include "customer_qr_routes.h"

#include "fake_backend.h"

namespace vtest {

namespace {

// Integers become text so that a seeded id of 12 matches the "12" cut from "cust:12"; a value of
// another type gives "".
std::string customerQrText(const nlohmann::ordered_json& v)
{
  if (v.is_string()) return v.get<std::string>();
  if (v.is_number_integer()) return std::to_string(v.get<long long>());
  return {};
}

}  // namespace

void installCustomerQrRoutes(FakeBackend& b)
{
  FakeBackend* be = &b;
  b.on("POST", "/api/customer/qr/verify", [be](const FakeRequest& req) {
    using Json = nlohmann::ordered_json;
    if (!req.header("Authorization").startsWith("Bearer "))
      return FakeResponse::json(401, {{"code", "unauthenticated"}, {"message", "Unauthenticated"}});
    const Json body = req.json();
    // A body that is no object leaves the code empty, which matches no branch below and ends in
    // the 422.
    const std::string code = body.is_object() ? customerQrText(body.value("code", Json())) : std::string();
    // The search may only match at position 0, so it tests the beginning of the code. The colon in
    // each prefix keeps "cust:" from catching "custid:" codes.
    const auto startsWith = [&code](const char* prefix) { return code.rfind(prefix, 0) == 0; };
    const Json notFound = {{"code", "customer_not_found"}, {"message", "Customer not found"}};
    if (startsWith("cust:")) {
      const std::string id = code.substr(5);
      const Json& list = be->seed()["customers"];
      if (list.is_array())
        for (const Json& c : list)
          if (customerQrText(c.value("id", Json())) == id)
            return FakeResponse::json(200, {{"data", {{"type", "customer"}, {"id", id}}}, {"customer", c}});
      return FakeResponse::json(404, notFound);
    }
    if (startsWith("custid:"))
      return FakeResponse::json(200, {{"data", {{"type", "customer"}, {"id", code.substr(7)}}}});
    if (code == "custnoid") return FakeResponse::json(200, {{"data", {{"type", "customer"}}}});
    for (const char* kind : {"table", "payment", "product"})
      if (startsWith((std::string(kind) + ":").c_str()))
        return FakeResponse::json(200, {{"data", {{"type", kind}}}});
    if (startsWith("elsewhere:")) return FakeResponse::json(404, notFound);
    // A signed product link: its token after the path segment "pr".
    if (const auto pr = code.find("/pr/"); pr != std::string::npos && code.find("://") != std::string::npos) {
      // The four characters of "/pr/" are skipped and the token ends at the next "/", "?" or "#",
      // or at the end of the code: "/pr/ab12?x=1" gives "ab12".
      std::string token = code.substr(pr + 4);
      token = token.substr(0, token.find_first_of("/?#"));
      const Json& products = be->seed()["product_qr"];
      // The token must be known to exist before it is indexed: operator[] on a const JSON object
      // has no defined result for a missing key. A seed without "product_qr" reads as null here
      // and ends in the 404.
      if (products.is_object() && products.contains(token) && products[token].is_object())
        return FakeResponse::json(200, {{"data", {{"type", "product"}, {"id", products[token].value("id", Json())},
                                                  {"store_id", products[token].value("store_id", Json())}}}});
      return FakeResponse::json(404, {{"code", "product_not_found"}, {"message", "Product not found"}});
    }
    return FakeResponse::json(422, {{"code", "unsupported_code"}, {"message", "Unsupported code"}});
  });
}

}  // namespace vtest
