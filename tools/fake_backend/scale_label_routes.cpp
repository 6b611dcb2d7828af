// The store's scale label layout on the fake back end.
#include "scale_label_routes.h"

#include "auth_routes.h"
#include "fake_backend.h"

namespace vtest {
namespace {

using ScaleLabelJson = nlohmann::ordered_json;

// Refusals here name their reason "error_code", where the shift and salon routes use "code".
FakeResponse scaleLabelRefusal(int status, const char* code, const char* message)
{
  return FakeResponse::json(status, {{"error_code", code}, {"message", message}});
}

// The seed's own value replaces the built-in layouts as a whole, even when it is an empty array;
// the two are not merged.
ScaleLabelJson scaleLabelPresets(const FakeBackend& b)
{
  const ScaleLabelJson& own = b.seed().value("scale_label_presets", ScaleLabelJson());
  if (!own.is_null()) return own;
  return ScaleLabelJson::array({
      {{"key", "price_5"}, {"label_ar", "سعر — كود 5 أرقام"}, {"label_en", "Price — 5-digit code"},
       {"example", "2112345012507"}},
      {{"key", "weight_6"}, {"label_ar", "وزن — كود 6 أرقام"}, {"label_en", "Weight — 6-digit code"},
       {"example", "2012345612508"}},
      {{"key", "price_6"}, {"label_ar", "سعر — كود 6 أرقام"}, {"label_en", "Price — 6-digit code"},
       {"example", "2212345612504"}},
  });
}

// Goes from the most explicit source to the least, and the first that decides wins. A store with
// "sells_by_weight" false stays false although a product is sold by weight.
bool scaleLabelSellsByWeight(const FakeBackend& b)
{
  const ScaleLabelJson& store = b.seed().value("store", ScaleLabelJson::object());
  // Compared with the JSON boolean, so a number 1 does not count as true.
  if (store.is_object() && store.contains("sells_by_weight")) return store["sells_by_weight"] == true;
  if (store.is_object()) {
    const ScaleLabelJson& profile = store.value("catalog_profile", ScaleLabelJson());
    if (profile.is_object() && profile.value("sell_by", ScaleLabelJson()) == "weight") return true;
  }
  const ScaleLabelJson& products = b.seed().value("products", ScaleLabelJson::array());
  if (!products.is_array()) return false;
  for (const ScaleLabelJson& p : products)
    if (p.is_object() && p.value("sell_by", ScaleLabelJson()) == "weight") return true;
  return false;
}

// A store id of 1 and one of "1" give the same key, since map keys are text.
std::string scaleLabelStoreKey(const ScaleLabelJson& user)
{
  const ScaleLabelJson id = user.value("store_id", ScaleLabelJson());
  return id.is_string() ? id.get<std::string>() : id.dump();
}

// Creates what is missing on the way down, so a plain read also leaves an empty entry for the
// store.
ScaleLabelJson& scaleLabelEntry(FakeBackend& b, const std::string& store)
{
  ScaleLabelJson& all = b.seed()["scale_settings"];
  if (!all.is_object()) all = ScaleLabelJson::object();
  ScaleLabelJson& entry = all[store];
  if (!entry.is_object()) entry = ScaleLabelJson::object();
  return entry;
}

// Serves both the read and the save, so a client gets the same shape after either. "default" is
// filled in for the answer and not stored.
FakeResponse scaleLabelAnswer(FakeBackend& b, const ScaleLabelJson& user)
{
  const ScaleLabelJson& entry = scaleLabelEntry(b, scaleLabelStoreKey(user));
  return FakeResponse::json(
      200, {{"data",
             {{"label_barcode_presets", scaleLabelPresets(b)},
              {"sells_by_weight", scaleLabelSellsByWeight(b)},
              {"can_edit", user.value("type", "") == "owner"},
              {"label_barcode_preset", entry.value("label_barcode_preset", ScaleLabelJson("default"))}}}});
}

// The order of the checks decides the answer: a cashier of a store that is not weighed gets 422,
// not 403, and the body is looked at last.
FakeResponse scaleLabelSave(FakeBackend& b, const ScaleLabelJson& user, const FakeRequest& req)
{
  if (!scaleLabelSellsByWeight(b))
    return scaleLabelRefusal(422, "store_not_weighed", "This store does not sell by weight.");
  if (user.value("type", "") != "owner")
    return scaleLabelRefusal(403, "store_owner_required", "Only the store owner can change the format.");
  const ScaleLabelJson body = req.json();
  const ScaleLabelJson key = body.is_object() ? body.value("label_barcode_preset", ScaleLabelJson()) : ScaleLabelJson();
  if (!key.is_string()) return scaleLabelRefusal(422, "invalid_preset", "label_barcode_preset is required");
  // "default" is accepted by itself, since the built-in layouts do not list it.
  bool offered = key == "default";
  const ScaleLabelJson presets = scaleLabelPresets(b);
  // A seeded value that is no array offers nothing, which leaves "default" as the one key that can
  // be saved.
  if (presets.is_array())
    for (const ScaleLabelJson& p : presets)
      if (p.is_object() && p.value("key", ScaleLabelJson()) == key) offered = true;
  if (!offered) return scaleLabelRefusal(422, "invalid_preset", "This layout is not offered.");
  // Written after the last refusal, so a refused request leaves the stored choice as it was.
  scaleLabelEntry(b, scaleLabelStoreKey(user))["label_barcode_preset"] = key;
  return scaleLabelAnswer(b, user);
}

}  // namespace

void installScaleLabelRoutes(FakeBackend& b)
{
  b.on("GET", "/api/store/scale/settings", [&b](const FakeRequest& req) {
    const ScaleLabelJson* user = userByToken(b, req);
    if (!user) return scaleLabelRefusal(401, "unauthenticated", "Unauthenticated.");
    return scaleLabelAnswer(b, *user);
  });
  // The user is looked up inside the wrapped handler, unlike the salon routes, where the token
  // check stands outside.
  b.on("PUT", "/api/store/scale/settings", b.idempotent([&b](const FakeRequest& req) {
    const ScaleLabelJson* user = userByToken(b, req);
    if (!user) return scaleLabelRefusal(401, "unauthenticated", "Unauthenticated.");
    return scaleLabelSave(b, *user, req);
  }));
}

}  // namespace vtest
