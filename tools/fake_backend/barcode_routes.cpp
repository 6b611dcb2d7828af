// The product barcode paths of the fake back end.
#include "barcode_routes.h"

#include <nlohmann/json.hpp>

#include "catalog_routes.h"
#include "fake_backend.h"

namespace vtest {

namespace {

using Json = nlohmann::ordered_json;

// Ids and codes may be stored as text or as numbers. Both become plain text here, so a stored 5
// and a path id "5" compare equal. Null, which also stands in for a missing member, becomes the
// empty string.
std::string barcodeRouteText(const Json& v)
{
  if (v.is_string()) return v.get<std::string>();
  if (v.is_null()) return {};
  return v.dump();
}

// The prefix includes the space, so the bare word "Bearer" does not count as signed in.
bool barcodeRouteSignedIn(const FakeRequest& req) { return req.header("Authorization").startsWith("Bearer "); }

FakeResponse barcodeRouteUnauthenticated()
{
  return FakeResponse::json(401, {{"code", "unauthenticated"}, {"message", "Unauthenticated"}});
}

FakeResponse barcodeRouteMissing() { return FakeResponse::json(404, {{"message", "Product not found"}}); }

// The pointer reaches into the seed's own list, so a write through it changes the store. It holds
// only until that list or the seed object grows. Entries that are not objects are passed over,
// because value() throws on them.
Json* barcodeRouteProduct(FakeBackend& b, const QString& id)
{
  for (Json& p : storeProducts(b))
    if (p.is_object() && barcodeRouteText(p.value("id", Json())) == id.toStdString()) return &p;
  return nullptr;
}

// The name of the product that has the code (main, extra or pack barcode),
// skipping the main barcode or the packs of `self` when asked (a code a
// product keeps is not taken from itself).
std::optional<std::string> barcodeOwner(FakeBackend& b, const std::string& code, const Json* self,
                                        bool skipSelfMain, bool skipSelfUnits)
{
  // The code must not be empty: a product without a barcode reads as empty text and would come
  // back as the owner. Callers refuse an empty code first.
  for (const Json& p : storeProducts(b)) {
    if (!p.is_object()) continue;
    // The match is by address, so `self` has to point into this same list, as the result of
    // barcodeRouteProduct does.
    const bool mine = &p == self;
    const std::string name = barcodeRouteText(p.value("name", Json()));
    if (!(mine && skipSelfMain) && barcodeRouteText(p.value("barcode", Json())) == code) return name;
    // Extra barcodes count even for `self`, so a product's extra code cannot also become its main
    // one. An entry may be a plain string or an object with a "barcode".
    for (const Json& a : p.value("barcodes", Json::array()))
      if ((a.is_string() && a.get<std::string>() == code) ||
          (a.is_object() && barcodeRouteText(a.value("barcode", Json())) == code))
        return name;
    if (mine && skipSelfUnits) continue;
    for (const Json& u : p.value("sell_units", Json::array()))
      if (u.is_object() && barcodeRouteText(u.value("barcode", Json())) == code) return name;
  }
  return std::nullopt;
}

// Uses up one planned fault. With "pack_taken" at 2, the first two calls return true and leave 1
// and then 0; the third returns false.
bool barcodeTakeFault(FakeBackend& b, const char* name)
{
  Json& seed = b.seed();
  if (!seed.contains("barcode_faults") || !seed["barcode_faults"].is_object()) return false;
  Json& faults = seed["barcode_faults"];
  const int left = faults.value(name, 0);
  if (left <= 0) return false;
  faults[name] = left - 1;
  return true;
}

// The field is a single flat key even when it holds dots: "units.1.barcode" is not nested. Its
// messages are a list of one.
FakeResponse barcodeInvalid(const std::string& field, const std::string& message)
{
  return FakeResponse::json(422, {{"message", message}, {"errors", {{field, Json::array({message})}}}});
}

// Entries stored as plain strings are left out of the list, though barcodeOwner still counts them
// as taken.
Json aliasList(const Json& product)
{
  Json out = Json::array();
  for (const Json& a : product.value("barcodes", Json::array()))
    if (a.is_object()) out.push_back(a);
  return out;
}

// A body with "units" replaces the packs and ignores a "barcode" sent beside it; any other body
// sets the main barcode. Each branch finishes its checks before it writes, so a refusal leaves the
// product as it was.
FakeResponse putProduct(FakeBackend& b, const FakeRequest& req)
{
  Json* p = barcodeRouteProduct(b, req.params.value("id"));
  if (!p) return barcodeRouteMissing();
  const Json body = req.json();
  if (body.is_object() && body.contains("units")) {
    const Json units = body["units"];
    if (!units.is_array()) return barcodeInvalid("units", "The units must be a list.");
    const Json before = (*p).value("sell_units", Json::array());
    // The code the pack with the same id holds now, or empty text for a new pack.
    const auto storedCode = [&before](const Json& unit) {
      for (const Json& o : before)
        if (o.is_object() && unit.is_object() &&
            barcodeRouteText(o.value("id", Json())) == barcodeRouteText(unit.value("id", Json())))
          return barcodeRouteText(o.value("barcode", Json()));
      return std::string();
    };
    for (size_t i = 0; i < units.size(); ++i) {
      const std::string code = units[i].is_object() ? barcodeRouteText(units[i].value("barcode", Json())) : std::string();
      // A pack that keeps its code, or has none, is not checked and uses up no fault.
      if (code.empty() || code == storedCode(units[i])) continue;
      const std::string field = "units." + std::to_string(i) + ".barcode";
      // The product's stored packs are skipped because the new list replaces them. Two packs
      // holding A and B can therefore swap codes in one request. The fault is drawn first, and
      // since a refusal returns at once, a request uses up one at most.
      if (barcodeTakeFault(b, "pack_taken") || barcodeOwner(b, code, p, false, true))
        return barcodeInvalid(field, "The barcode has already been taken.");
    }
    (*p)["sell_units"] = units;
    return FakeResponse::json(200, {{"product", *p}});
  }
  const std::string code = body.is_object() ? barcodeRouteText(body.value("barcode", Json())) : std::string();
  if (code.empty()) return barcodeInvalid("barcode", "The barcode is required.");
  if (barcodeOwner(b, code, p, true, false)) return barcodeInvalid("barcode", "The barcode has already been taken.");
  (*p)["barcode"] = code;
  return FakeResponse::json(200, {{"product", *p}});
}

FakeResponse addAlias(FakeBackend& b, const FakeRequest& req)
{
  Json* p = barcodeRouteProduct(b, req.params.value("id"));
  if (!p) return barcodeRouteMissing();
  const Json body = req.json();
  const std::string code = body.is_object() ? barcodeRouteText(body.value("barcode", Json())) : std::string();
  if (code.empty()) return barcodeInvalid("barcode", "The barcode is required.");
  // No product is exempt here, so adding a code the same product already has is refused too.
  if (const std::optional<std::string> owner = barcodeOwner(b, code, nullptr, false, false))
    return FakeResponse::json(422, {{"message", "The barcode has already been taken."},
                                    {"error_code", "barcode_taken"},
                                    {"owner", {{"name", *owner}}}});
  Json& seed = b.seed();
  // Ids run from 700 upward when the seed names no start: the first extra barcode gets 700, the
  // next 701.
  const int id = seed.value("next_alias_id", 700);
  seed["next_alias_id"] = id + 1;
  // A new key may move the seed's members (its object copies them as it
  // grows): the product is found again.
  p = barcodeRouteProduct(b, req.params.value("id"));
  std::string kind = body.is_object() ? barcodeRouteText(body.value("kind", Json())) : std::string();
  if (kind.empty()) kind = "manufacturer";
  if (!(*p).contains("barcodes") || !(*p)["barcodes"].is_array()) (*p)["barcodes"] = Json::array();
  (*p)["barcodes"].push_back({{"id", id}, {"barcode", code}, {"kind", kind}});
  // The list sits one level deeper than in the GET answer: "barcodes" holds an object whose own
  // "barcodes" is the list.
  return FakeResponse::json(201, {{"barcodes", {{"barcodes", aliasList(*p)}}}, {"warnings", Json::array()}});
}

FakeResponse removeAlias(FakeBackend& b, const FakeRequest& req)
{
  Json* p = barcodeRouteProduct(b, req.params.value("id"));
  if (!p) return barcodeRouteMissing();
  const std::string aliasId = req.params.value("aliasId").toStdString();
  // The list is rebuilt without the hit and stored only when something was found, so a 404 changes
  // nothing. Plain string entries have no id and are kept.
  Json kept = Json::array();
  bool found = false;
  for (const Json& a : (*p).value("barcodes", Json::array())) {
    const bool hit = a.is_object() && barcodeRouteText(a.value("id", Json())) == aliasId;
    found = found || hit;
    if (!hit) kept.push_back(a);
  }
  if (!found) return FakeResponse::json(404, {{"message", "Barcode not found"}});
  (*p)["barcodes"] = kept;
  return FakeResponse::json(200, {{"message", "Removed"}});
}

// Hands out the next number without putting it on the product; a PUT has to store it. No product
// pointer is kept across the seed write, so none needs finding again.
FakeResponse generateBarcode(FakeBackend& b, const FakeRequest& req)
{
  if (!barcodeRouteProduct(b, req.params.value("id"))) return barcodeRouteMissing();
  Json& seed = b.seed();
  // The LL suffix makes value() read a 64-bit number, which thirteen digits need.
  const long long next = seed.value("next_generated_barcode", 2000000000001LL);
  seed["next_generated_barcode"] = next + 1;
  return FakeResponse::json(200, {{"data", {{"barcode", std::to_string(next)}}}});
}

// Every handler here needs the bearer token.
FakeHandler barcodeRouteAuthorized(FakeHandler h)
{
  // The test comes before the handler, so a 401 neither touches the seed nor uses up a fault.
  return [h = std::move(h)](const FakeRequest& req) {
    return barcodeRouteSignedIn(req) ? h(req) : barcodeRouteUnauthenticated();
  };
}

}  // namespace

void installBarcodeRoutes(FakeBackend& b)
{
  b.on("GET", "/api/store/product/:id", barcodeRouteAuthorized([&b](const FakeRequest& req) {
         const Json* p = barcodeRouteProduct(b, req.params.value("id"));
         return p ? FakeResponse::json(200, {{"product", *p}}) : barcodeRouteMissing();
       }));
  b.on("PUT", "/api/store/product/:id", barcodeRouteAuthorized([&b](const FakeRequest& req) { return putProduct(b, req); }));
  b.on("POST", "/api/store/product/:id/generate-barcode",
       barcodeRouteAuthorized([&b](const FakeRequest& req) { return generateBarcode(b, req); }));
  b.on("GET", "/api/store/product/:id/barcodes", barcodeRouteAuthorized([&b](const FakeRequest& req) {
         const Json* p = barcodeRouteProduct(b, req.params.value("id"));
         return p ? FakeResponse::json(200, {{"barcodes", aliasList(*p)}}) : barcodeRouteMissing();
       }));
  b.on("POST", "/api/store/product/:id/barcodes",
       barcodeRouteAuthorized([&b](const FakeRequest& req) { return addAlias(b, req); }));
  b.on("DELETE", "/api/store/product/:id/barcodes/:aliasId",
       barcodeRouteAuthorized([&b](const FakeRequest& req) { return removeAlias(b, req); }));
}

}  // namespace vtest
