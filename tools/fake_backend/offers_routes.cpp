// The pricing paths of the fake back end.
#include "offers_routes.h"

#include <cmath>
#include <string>

#include "fake_backend.h"

namespace vtest {

namespace {

using Json = nlohmann::ordered_json;

// Gives the live "offers" object, putting an empty one in place of a missing or wrongly typed
// value, so callers can index it at once.
Json& offersState(FakeBackend& b)
{
  Json& seed = b.seed();
  if (!seed.contains("offers") || !seed["offers"].is_object()) seed["offers"] = Json::object();
  return seed["offers"];
}

// A section that is missing or not an object reads as one shared empty object, and the lookup does
// not add it to the seed. Callers can test for a key straight away. The reference points into the
// seed, so it must not be kept while members are added to "offers".
const Json& offersSection(FakeBackend& b, const char* key)
{
  static const Json kEmpty = Json::object();
  Json& s = offersState(b);
  return s.contains(key) && s[key].is_object() ? s[key] : kEmpty;
}

// Accepts amounts as numbers or as text: "12.50" gives 12.5. Null, other types and text without a
// leading number give 0, so a missing amount does not fail the request.
double offersNumber(const Json& v)
{
  if (v.is_number()) return v.get<double>();
  if (v.is_string()) {
    try {
      return std::stod(v.get<std::string>());
    } catch (...) {
      return 0;
    }
  }
  return 0;
}

double offersRound2(double x) { return std::round(x * 100.0) / 100.0; }

// The cart in the request plays no part in the result; the answer, status and delay are read from
// the seed at each call.
FakeResponse evaluate(FakeBackend& b, const FakeRequest& req)
{
  const Json& cfg = offersSection(b, "evaluate");
  const int status = cfg.contains("status") ? cfg["status"].get<int>() : 200;
  Json answer = cfg.contains("answer") ? cfg["answer"] : Json{{"enabled", true}};
  // The answer's total is the amount due before the cart's manual discount,
  // whatever manual shares the lines carry: the till takes that discount
  // off itself.
  (void)req;
  FakeResponse r = FakeResponse::json(status, answer);
  r.delayMs = cfg.contains("delay_ms") ? cfg["delay_ms"].get<int>() : 0;
  return r;
}

FakeResponse validateCoupon(FakeBackend& b, const FakeRequest& req)
{
  const Json body = req.json();
  if (!body.is_object()) return FakeResponse::json(422, {{"message", "Bad request"}});
  const std::string code = body.value("code", std::string());
  const double subtotal = offersNumber(body.value("subtotal", Json()));
  const Json& coupons = offersSection(b, "coupons");
  if (!coupons.contains(code)) return FakeResponse::json(422, {{"message", "Invalid coupon"}});
  const Json& c = coupons[code];
  // A subtotal equal to the minimum passes, and a coupon without a minimum has 0.
  if (subtotal < offersNumber(c.value("min_subtotal", Json(0))))
    return FakeResponse::json(422, {{"message", "The order is below this coupon's minimum"}});
  const std::string type = c.value("type", std::string("fixed"));
  const double value = offersNumber(c.value("value", Json(0)));
  // A type other than "percentage" is taken as a fixed amount. With 12.5 percent of 33.33 the raw
  // 4.16625 becomes 4.17.
  double discount = type == "percentage" ? offersRound2(value * subtotal / 100.0) : value;
  // The discount cannot exceed the order: a fixed 20 on a subtotal of 15 gives 15, while "value"
  // in the answer still says 20.
  if (discount > subtotal) discount = subtotal;
  return FakeResponse::json(200, {{"data", {{"code", code}, {"discount", discount}, {"type", type}, {"value", value}}}});
}

FakeResponse approve(FakeBackend& b, const FakeRequest& req)
{
  const Json body = req.json();
  if (!body.is_object()) return FakeResponse::json(422, {{"message", "Bad request"}});
  const std::string id = body.value("approver_id", std::string());
  // A copy: counting the approval below may move the seed's members.
  const Json approvers = offersSection(b, "approvers");
  // The contains() test must come first, since indexing a const object needs an existing key. An
  // unknown approver and a wrong PIN get the same answer.
  if (!approvers.contains(id) || approvers[id].value("pin", std::string()) != body.value("supervisor_pin", std::string()))
    return FakeResponse::json(422, {{"message", "Wrong PIN"}});
  Json& s = offersState(b);
  // The counter lives in the seed and grows only for granted approvals, so the first one is
  // "approval-1" unless the seed sets a start.
  const int n = s.value("approvals_issued", 0) + 1;
  s["approvals_issued"] = n;
  return FakeResponse::json(200, {{"data",
                                   {{"approval_token", "approval-" + std::to_string(n)},
                                    {"approver_id", id},
                                    {"approver_name", approvers[id].value("name", Json())}}}});
}

}  // namespace

// Replaces the whole "evaluate" section, so a status or delay from an earlier call does not
// linger. The other sections stay as they are.
void setOffersAnswer(FakeBackend& backend, const Json& answer, int status, int delayMs)
{
  offersState(backend)["evaluate"] = {{"answer", answer}, {"status", status}, {"delay_ms", delayMs}};
}

// The handlers look up the seed on each request, so a test can change it between calls without
// installing the routes again. They hold the backend by reference, so it must outlive them.
void installOffersRoutes(FakeBackend& b)
{
  b.on("POST", "/api/store/offers/evaluate", [&b](const FakeRequest& req) { return evaluate(b, req); });
  b.on("GET", "/api/store/vouchers/:code", [&b](const FakeRequest& req) {
    const std::string code = req.params.value("code").toStdString();
    const Json& vouchers = offersSection(b, "vouchers");
    if (!vouchers.contains(code)) return FakeResponse::json(404, {{"message", "Voucher not found"}});
    return FakeResponse::json(200, {{"data", vouchers[code]}});
  });
  b.on("POST", "/api/store/coupon/validate", [&b](const FakeRequest& req) { return validateCoupon(b, req); });
  b.on("GET", "/api/store/customer/:id/eligible-coupons", [&b](const FakeRequest& req) {
    const std::string id = req.params.value("id").toStdString();
    const Json& all = offersSection(b, "eligible_coupons");
    // An unknown customer is answered with 200 and an empty list, not with 404.
    return FakeResponse::json(200, {{"coupons", all.contains(id) ? all[id] : Json::array()}});
  });
  b.on("GET", "/api/store/discount-policy", [&b](const FakeRequest&) {
    return FakeResponse::json(200, {{"data", offersSection(b, "discount_policy")}});
  });
  b.on("POST", "/api/store/discount-approvals", [&b](const FakeRequest& req) { return approve(b, req); });
}

}  // namespace vtest
