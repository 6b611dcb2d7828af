// Categories, products and starter menus written by the fake back end.
#include <QDateTime>
#include <QString>

#include "catalog_routes.h"
#include "fake_backend.h"
#include "onboarding_routes.h"

namespace vtest {

namespace {

using Json = nlohmann::ordered_json;

// A number is dumped as its digits, so an id 500 in the seed matches "500" in a body; null or a
// missing member reads as empty text.
std::string onboardingText(const Json& v)
{
  if (v.is_string()) return v.get<std::string>();
  if (v.is_null()) return {};
  return v.dump();
}

FakeResponse onboardingUnauthenticated()
{
  return FakeResponse::json(401, {{"code", "unauthenticated"}, {"message", "Unauthenticated"}});
}

bool onboardingSignedIn(const FakeRequest& req) { return req.header("Authorization").startsWith("Bearer "); }

// Prices are text, as onboardingAddProduct stores them. "product_count" is written by hand and has
// to follow the length of "products", since listPresets sends the count without the products
// behind it.
Json defaultPresets()
{
  return Json::parse(R"([
    {"key": "cafe", "label_ar": "كافيه", "label_en": "Café", "description_ar": "مشروبات سخنة وساقعة",
     "description_en": "Hot and cold drinks", "product_count": 3, "applied": false,
     "category": {"name_ar": "مشروبات", "name_en": "Drinks"},
     "products": [{"name_ar": "شاي", "name_en": "Tea", "price": "8.00"},
                  {"name_ar": "قهوة تركي", "name_en": "Turkish coffee", "price": "12.00"},
                  {"name_ar": "ليمون بالنعناع", "name_en": "Mint lemonade", "price": "15.00"}]},
    {"key": "bakery", "label_ar": "مخبز", "label_en": "Bakery", "description_ar": "", "description_en": "",
     "product_count": 2, "applied": false,
     "category": {"name_ar": "مخبوزات", "name_en": "Baked goods"},
     "products": [{"name_ar": "كرواسون", "name_en": "Croissant", "price": "9.50"},
                  {"name_ar": "عيش فينو", "name_en": "Soft roll", "price": "2.00"}]}
  ])");
}

// The list is built once from the products and then kept in the seed, so categories added later
// stay beside the derived ones. The returned reference points into the seed: ordered_json holds an
// object's members in a vector, so adding a new seed member can leave it dangling.
Json& onboardingCategories(FakeBackend& b)
{
  Json& seed = b.seed();
  if (seed.contains("categories") && seed["categories"].is_array()) return seed["categories"];
  Json list = Json::array();
  for (const Json& p : storeProducts(b)) {
    const Json c = p.is_object() ? p.value("category", Json()) : Json();
    if (!c.is_object()) continue;
    bool seen = false;
    // Two products under category 7 give one entry, the copy from the first of them; 7 and "7"
    // count as the same id.
    for (const Json& have : list) seen = seen || onboardingText(have.value("id", Json())) == onboardingText(c.value("id", Json()));
    if (!seen) list.push_back(c);
  }
  seed["categories"] = list;
  return seed["categories"];
}

// Defaults are stored, not just returned, so the "applied" mark that applyPreset sets is still
// there at the next listing.
Json& onboardingPresets(FakeBackend& b)
{
  Json& seed = b.seed();
  if (!seed.contains("catalog_presets") || !seed["catalog_presets"].is_array()) seed["catalog_presets"] = defaultPresets();
  return seed["catalog_presets"];
}

Json& onboardingFaults(FakeBackend& b)
{
  Json& seed = b.seed();
  if (!seed.contains("onboarding_faults") || !seed["onboarding_faults"].is_object())
    seed["onboarding_faults"] = Json::object();
  return seed["onboarding_faults"];
}

// Takes one of a counted fault; true when one was left.
bool onboardingTakeFault(FakeBackend& b, const char* name)
{
  // A missing knob counts as 0. With 2 set, two calls answer true and the third false, and the
  // seed is left holding 0.
  Json& faults = onboardingFaults(b);
  const int left = faults.value(name, 0);
  if (left <= 0) return false;
  faults[name] = left - 1;
  return true;
}

// The counter holds the next id to give: the first category gets 500 and leaves 501 behind.
// Creating the counter adds a seed member, so callers take the id before they fetch a list from
// the seed.
int onboardingNextId(FakeBackend& b, const char* counter, int start)
{
  Json& seed = b.seed();
  const int id = seed.value(counter, start);
  seed[counter] = id + 1;
  return id;
}

Json onboardingAddCategory(FakeBackend& b, const std::string& nameAr, const std::string& nameEn, const Json& reference)
{
  Json category{{"id", onboardingNextId(b, "next_category_id", 500)}, {"name", nameEn.empty() ? nameAr : nameEn},
                {"name_ar", nameAr}, {"name_en", nameEn}, {"reference_number", reference}, {"is_delivery", 1}};
  onboardingCategories(b).push_back(category);
  return category;
}

// Answers a copy, so the category stays usable while the product write that follows changes the
// seed.
std::optional<Json> onboardingCategoryById(FakeBackend& b, const std::string& id)
{
  for (const Json& c : onboardingCategories(b))
    if (c.is_object() && onboardingText(c.value("id", Json())) == id) return c;
  return std::nullopt;
}

// Shared by the create, the quick add and the preset apply, so all three number, stamp and count
// products alike. It returns a copy; a later change to the result does not reach the stored
// product.
Json onboardingAddProduct(FakeBackend& b, const std::string& nameAr, const std::string& nameEn, const std::string& price,
                          const Json& category, const std::string& barcode)
{
  const std::string when = QDateTime::currentDateTimeUtc().toString(Qt::ISODate).toStdString();
  Json product{{"id", onboardingNextId(b, "next_product_id", 9000)},
               {"name", nameEn.empty() ? nameAr : nameEn},
               {"name_ar", nameAr},
               {"name_en", nameEn},
               {"price", price},
               {"category", category},
               {"is_available", 1},
               {"is_delivery", 1},
               {"updated_at", when}};
  // Products without a code carry no "barcode" member; quickAddForCode refuses an empty code
  // before its search, so they are not taken for a match.
  if (!barcode.empty()) product["barcode"] = barcode;
  storeProducts(b).push_back(product);
  b.seed()["onboarding_created_products"] = b.seed().value("onboarding_created_products", 0) + 1;
  return product;
}

FakeResponse onboardingInvalid(const char* field, const char* message)
{
  return FakeResponse::json(422, {{"message", message}, {"errors", {{field, Json::array({message})}}}});
}

FakeResponse createCategory(FakeBackend& b, const FakeRequest& req)
{
  if (!onboardingSignedIn(req)) return onboardingUnauthenticated();
  const Json body = req.json();
  if (!body.is_object()) return onboardingInvalid("name_ar", "The request body must be an object.");
  const std::string nameAr = onboardingText(body.value("name_ar", Json()));
  const std::string nameEn = onboardingText(body.value("name_en", Json()));
  // One of the two names is enough; onboardingAddCategory then uses the English one as "name", or
  // the Arabic when there is no English.
  if (nameAr.empty() && nameEn.empty()) return onboardingInvalid("name_ar", "The category name is required.");
  return FakeResponse::json(201, {{"category", onboardingAddCategory(b, nameAr, nameEn, body.value("reference_number", Json()))}});
}

// Both product writes: the menu's create and the scan's quick add for a code.
FakeResponse createProduct(FakeBackend& b, const FakeRequest& req)
{
  if (!onboardingSignedIn(req)) return onboardingUnauthenticated();
  // This status is not counted down: it stays in force until the seed is changed. It is checked
  // before the body is read, so a forced refusal makes nothing, whatever was sent.
  const int forced = onboardingFaults(b).value("product_status", 0);
  if (forced == 403) return FakeResponse::json(403, {{"message", "This action is unauthorized."}});
  if (forced == 422) return onboardingInvalid("name_ar", "The name has already been taken.");
  if (forced >= 500) return FakeResponse::json(forced, {{"message", "Server Error"}});
  const Json body = req.json();
  if (!body.is_object()) return onboardingInvalid("name_ar", "The request body must be an object.");
  const std::string nameAr = onboardingText(body.value("name_ar", Json()));
  const std::string nameEn = onboardingText(body.value("name_en", Json()));
  if (nameAr.empty() && nameEn.empty()) return onboardingInvalid("name_ar", "The product name is required.");
  const Json price = body.value("price", Json());
  // Here the price must be a JSON number above 0, and "12" as text is refused. quickAddForCode is
  // the other way round: text only, and 0 is allowed.
  if (!price.is_number() || price.get<double>() <= 0) return onboardingInvalid("price", "The price must be greater than 0.");
  const std::optional<Json> category = onboardingCategoryById(b, onboardingText(body.value("category_id", Json())));
  if (!category) return onboardingInvalid("category_id", "The selected category is invalid.");
  const QString priceText = QString::number(price.get<double>(), 'f', 2);
  // The product is stored before the fault is looked at, so refused requests use up none of the
  // "drop_product_answers" count.
  FakeResponse created =
      FakeResponse::json(201, {{"data", onboardingAddProduct(b, nameAr, nameEn, priceText.toStdString(), *category, {})}});
  // Made, then the answer lost on the way (cut after its head, so the
  // client cannot quietly send it again): the retry must not make another.
  if (onboardingTakeFault(b, "drop_product_answers")) created.closeAfterBytes = 0;
  return created;
}

// The quick add of a scanned code: the price comes as typed (text), the
// category may be left to the back end (the latest product's), a code some
// product already has answers that product with "created" false.
FakeResponse quickAddForCode(FakeBackend& b, const FakeRequest& req)
{
  if (!onboardingSignedIn(req)) return onboardingUnauthenticated();
  const int forced = onboardingFaults(b).value("product_status", 0);
  if (forced == 403) return FakeResponse::json(403, {{"message", "This action is unauthorized."}});
  if (forced == 409) return FakeResponse::json(409, {{"error_code", "quick_add_busy"}});
  if (forced >= 500) return FakeResponse::json(forced, {{"message", "Server Error"}});
  const Json body = req.json();
  if (!body.is_object()) return onboardingInvalid("name_ar", "The request body must be an object.");
  const std::string barcode = onboardingText(body.value("barcode", Json()));
  if (barcode.empty()) return onboardingInvalid("barcode", "The barcode is required.");
  // The search comes before the name and price checks, so a known code is answered even when the
  // body holds nothing else. That answer is 200, makes no product and takes no fault.
  for (const Json& p : storeProducts(b))
    if (p.is_object() && onboardingText(p.value("barcode", Json())) == barcode)
      return FakeResponse::json(200, {{"data", p}, {"created", false}});
  const std::string nameAr = onboardingText(body.value("name_ar", Json()));
  if (nameAr.empty()) return onboardingInvalid("name_ar", "The product name is required.");
  const Json price = body.value("price", Json());
  bool read = false;
  const double value = price.is_string() ? QString::fromStdString(price.get<std::string>()).toDouble(&read) : 0.0;
  if (!read || value < 0) return onboardingInvalid("price", "The price must be a number.");
  std::optional<Json> category;
  if (body.contains("category_id")) {
    category = onboardingCategoryById(b, onboardingText(body["category_id"]));
    if (!category) return onboardingInvalid("category_id", "The selected category is invalid.");
  } else {
    // The fallback goes from the last product's category to the seed's first category and then to
    // 422. The category is copied into the optional before a product is written.
    const Json& products = storeProducts(b);
    if (!products.empty() && products.back().is_object() && products.back().contains("category"))
      category = products.back()["category"];
    else if (b.seed().value("categories", Json::array()).is_array() && !b.seed()["categories"].empty())
      category = b.seed()["categories"].front();
    else
      return FakeResponse::json(422, {{"error_code", "category_required"}});
  }
  const QString priceText = QString::number(value, 'f', 2);
  Json product = onboardingAddProduct(b, nameAr, std::string(), priceText.toStdString(), *category, barcode);
  product["sell_by"] = body.value("sell_by", Json("unit"));
  // onboardingAddProduct returned a copy, so "sell_by" has to be put on the stored product too;
  // that is the last one, having just been appended.
  storeProducts(b).back()["sell_by"] = product["sell_by"];
  FakeResponse created = FakeResponse::json(201, {{"data", product}, {"created", true}});
  if (onboardingTakeFault(b, "drop_product_answers")) created.closeAfterBytes = 0;
  return created;
}

FakeResponse listPresets(FakeBackend& b, const FakeRequest& req)
{
  if (!onboardingSignedIn(req)) return onboardingUnauthenticated();
  Json list = Json::array();
  // Each preset is taken by value: erasing on a reference would strip the seed's own preset, and
  // applyPreset would then find no products to make.
  for (Json p : onboardingPresets(b)) {
    if (p.is_object()) {
      p.erase("products");
      p.erase("category");
    }
    list.push_back(p);
  }
  return FakeResponse::json(200, {{"data", list}});
}

FakeResponse applyPreset(FakeBackend& b, const FakeRequest& req)
{
  if (!onboardingSignedIn(req)) return onboardingUnauthenticated();
  const std::string key = req.params.value("key").toStdString();
  // A copy of the presets is walked, while the index `i` leads back to the same preset in the seed
  // once the writes are done.
  const Json presets = onboardingPresets(b);
  for (size_t i = 0; i < presets.size(); ++i) {
    const Json& p = presets[i];
    if (!p.is_object() || onboardingText(p.value("key", Json())) != key) continue;
    // Copies only: every write below may move the seed's members.
    const Json c = p.value("category", Json::object());
    // The category is made first because each product embeds it with its new id. The default
    // "cafe" gives one category and three products, so "created" is 3.
    const Json category = onboardingAddCategory(b, onboardingText(c.value("name_ar", Json())),
                                                onboardingText(c.value("name_en", Json())), Json());
    int made = 0;
    for (const Json& item : p.value("products", Json::array())) {
      onboardingAddProduct(b, onboardingText(item.value("name_ar", Json())), onboardingText(item.value("name_en", Json())),
                           onboardingText(item.value("price", Json())), category, {});
      ++made;
    }
    // Fetched anew, as the writes above may have moved the seed's list; listPresets reports the
    // mark.
    onboardingPresets(b)[i]["applied"] = true;
    FakeResponse done = FakeResponse::json(200, {{"data", {{"key", key}, {"created", made}}}});
    if (onboardingTakeFault(b, "drop_apply_answers")) done.closeAfterBytes = 0;
    return done;
  }
  return FakeResponse::json(404, {{"message", "Preset not found"}});
}

}  // namespace

void setOnboardingFaults(FakeBackend& backend, const nlohmann::ordered_json& faults)
{
  backend.seed()["onboarding_faults"] = faults;
}

// Counted in onboardingAddProduct, so preset products are in it, while a quick add that answers an
// existing product is not.
int onboardingCreatedProducts(FakeBackend& backend) { return backend.seed().value("onboarding_created_products", 0); }

// The handlers hold `b` by reference, so the back end must outlive its routes. Writes go through
// b.idempotent, reads do not.
void installOnboardingRoutes(FakeBackend& b)
{
  b.on("GET", "/api/store/category", [&b](const FakeRequest& req) {
    if (!onboardingSignedIn(req)) return onboardingUnauthenticated();
    return FakeResponse::json(200, {{"categories", onboardingCategories(b)}});
  });
  b.on("POST", "/api/store/category", b.idempotent([&b](const FakeRequest& req) { return createCategory(b, req); }));
  b.on("POST", "/api/store/product", b.idempotent([&b](const FakeRequest& req) { return createProduct(b, req); }));
  b.on("POST", "/api/store/product/quick-add",
       b.idempotent([&b](const FakeRequest& req) { return quickAddForCode(b, req); }));
  b.on("GET", "/api/store/onboarding/catalog-presets", [&b](const FakeRequest& req) { return listPresets(b, req); });
  b.on("POST", "/api/store/onboarding/catalog-presets/:key/apply",
       b.idempotent([&b](const FakeRequest& req) { return applyPreset(b, req); }));
}

}  // namespace vtest
