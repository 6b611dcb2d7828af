// Product pages and the catalog feed of the fake back end.
#include <QDateTime>
#include <QString>
#include <QUrlQuery>

#include <map>
#include <string>
#include <vector>

#include "catalog_routes.h"
#include "fake_backend.h"

namespace vtest {

namespace {

using Json = nlohmann::ordered_json;

// Lets ids, codes and times compare as text whether the seed stores strings or numbers; null
// becomes the empty string.
std::string catalogRoutesText(const Json& v)
{
  if (v.is_string()) return v.get<std::string>();
  if (v.is_null()) return {};
  return v.dump();
}

// The reading counterpart of storeProducts: it never inserts the key, so references into the seed
// stay valid. The static empty list gives the returned reference something lasting to point at
// when there are no products.
const Json& products(FakeBackend& b)
{
  // The demo café's menu is the seed's own ("products").
  static const Json none = Json::array();
  const Json& seed = b.seed();
  const auto it = seed.find("products");
  return it != seed.end() && it->is_array() ? *it : none;
}

// The product must be an object, since value() throws otherwise. A missing name reads as empty
// text, which holds no non-empty needle.
bool contains(const Json& p, const char* key, const QString& needle)
{
  return QString::fromStdString(catalogRoutesText(p.value(key, Json()))).contains(needle, Qt::CaseInsensitive);
}

FakeResponse productPage(FakeBackend& b, const FakeRequest& req)
{
  const QUrlQuery& q = req.query;
  // toInt gives 0 for a missing or unreadable number, so page falls back to 1 and per_page to 100.
  const int page = qMax(1, q.queryItemValue("page").toInt());
  int perPage = q.queryItemValue("per_page").toInt();
  if (perPage <= 0) perPage = 100;
  // Full decoding turns every percent escape into its character, so the needle can match names
  // with symbols in them.
  const QString name = q.queryItemValue("name", QUrl::FullyDecoded);
  const QString category = q.queryItemValue("category_id");
  const bool delivery = q.queryItemValue("is_delivery") == "1";

  // Pointers until the page is cut: a copy of every match for each page made
  // paging through a large menu quadratic.
  std::vector<const Json*> matching;
  // The filters add up, and a name matches when any of its three fields holds the text.
  for (const Json& p : products(b)) {
    if (!name.isEmpty() && !contains(p, "name", name) && !contains(p, "name_ar", name) && !contains(p, "name_en", name))
      continue;
    if (!category.isEmpty() && (!p.contains("category") || !p["category"].is_object() ||
                                QString::fromStdString(catalogRoutesText(p["category"].value("id", Json()))) != category))
      continue;
    // Only a product that says no is dropped; one without the member stays in. Both 0 and false
    // are tested because a JSON number never equals a boolean.
    if (delivery && p.contains("is_delivery") && (p["is_delivery"] == 0 || p["is_delivery"] == false)) continue;
    matching.push_back(&p);
  }
  const int total = int(matching.size());
  // Rounds up: 250 products at 100 a page give (250 + 99) / 100 = 3 pages. An empty result still
  // reports one page.
  const int lastPage = qMax(1, (total + perPage - 1) / perPage);
  // Page 3 of those 250 starts at index 200 and copies 50 rows, reported as "from" 201 and "to"
  // 250. A page past the end copies nothing and reports both as null.
  const int from = (page - 1) * perPage;
  Json rows = Json::array();
  for (int i = from; i < qMin(total, from + perPage); ++i) rows.push_back(*matching[size_t(i)]);
  Json body = {{"status", 200},
               {"message", "ok"},
               {"count", rows.size()},
               {"products", rows},
               {"meta",
                {{"current_page", page},
                 {"from", rows.empty() ? Json() : Json(from + 1)},
                 {"last_page", lastPage},
                 {"path", "/api/store/product"},
                 {"per_page", perPage},
                 {"to", rows.empty() ? Json() : Json(from + int(rows.size()))},
                 {"total", total}}}};
  return FakeResponse::json(200, body);
}

FakeResponse catalogFeed(FakeBackend& b, const FakeRequest& req)
{
  // Times are compared as text, which follows time order only while all of them share one format
  // and zone. The test is strict, so a product updated exactly at the given time is not sent
  // again. One without "updated_at" appears only in the full feed.
  const std::string since = req.query.queryItemValue("updated_since", QUrl::FullyDecoded).toStdString();
  Json list = Json::array();
  for (const Json& p : products(b))
    if (since.empty() || catalogRoutesText(p.value("updated_at", Json())) > since) list.push_back(p);
  const Json& seed = b.seed();
  // Deletions are told only to a client that asks for changes; a full feed simply lacks those
  // products.
  if (!since.empty() && seed.contains("deleted_products"))
    for (const Json& d : seed["deleted_products"])
      if (catalogRoutesText(d.value("deleted_at", Json())) > since) list.push_back({{"id", d.value("id", Json())}, {"deleted", true}});
  const std::string syncedAt =
      seed.contains("catalog_synced_at")
          ? catalogRoutesText(seed["catalog_synced_at"])
          : QDateTime::currentDateTimeUtc().toString(Qt::ISODate).toStdString();
  return FakeResponse::json(200, {{"data", {{"products", list}, {"synced_at", syncedAt}}}});
}

// GET "/store/product/barcode/:code": the product whose main, extra,
// variant or sell-unit barcode or product code is the code.
FakeResponse barcodeLookup(const Json& list, const QString& code)
{
  const std::string c = code.toStdString();
  // Codes compare as text, so a barcode stored as a number is found as well.
  const auto holds = [&c](const Json& obj, const char* key) {
    return obj.is_object() && catalogRoutesText(obj.value(key, Json())) == c;
  };
  // The first product in list order wins when several hold the code.
  for (const Json& p : list) {
    bool hit = holds(p, "barcode") || holds(p, "product_code");
    for (const char* listKey : {"barcodes", "variants", "sell_units"}) {
      const auto it = p.find(listKey);
      if (it == p.end() || !it->is_array()) continue;
      // An entry may be the bare code or an object with a "barcode".
      for (const Json& e : *it) hit = hit || (e.is_string() && e.get<std::string>() == c) || holds(e, "barcode");
    }
    if (hit) return FakeResponse::json(200, {{"data", p}});
  }
  return FakeResponse::json(404, {{"message", "Product not found"}, {"code", "not_found"}});
}

// GET "/store/category": the seeded categories, else those the products
// name, in the order they first appear, with their product counts.
FakeResponse categoryList(FakeBackend& b)
{
  const Json& seed = b.seed();
  const auto seeded = seed.find("categories");
  if (seeded != seed.end() && seeded->is_array()) return FakeResponse::json(200, {{"status", 200}, {"categories", *seeded}});
  Json list = Json::array();
  // Maps a category id to its index in the list. An index stays right as the list grows, while a
  // pointer to an entry would not.
  std::map<std::string, size_t> at;
  for (const Json& p : products(b)) {
    const auto c = p.find("category");
    if (c == p.end() || !c->is_object()) continue;
    const std::string id = catalogRoutesText(c->value("id", Json()));
    const auto found = at.find(id);
    if (found != at.end()) {
      list[found->second]["products_count"] = list[found->second]["products_count"].get<int>() + 1;
      continue;
    }
    // The first product to name a category supplies its fields; later ones only raise the count.
    // Categories 2, 1, 2 give category 2 with a count of 2, then category 1 with 1.
    Json entry = *c;
    entry["products_count"] = 1;
    // Taken before the push, when the size is the index the new entry will get.
    at[id] = list.size();
    list.push_back(entry);
  }
  return FakeResponse::json(200, {{"status", 200}, {"categories", list}});
}

}  // namespace

// May add "products" to the seed, which can move its other members. The returned reference holds
// until the seed gains another member. A value that is not a list is replaced by an empty one.
nlohmann::ordered_json& storeProducts(FakeBackend& b)
{
  Json& seed = b.seed();
  if (!seed.contains("products") || !seed["products"].is_array()) seed["products"] = Json::array();
  return seed["products"];
}

FakeResponse smallCatalogFeed(FakeBackend& b, const FakeRequest& req) { return catalogFeed(b, req); }

// The ids are the integers 1 to n, and n of 0 or less gives an empty list. Number 41 costs 5 + 41
// % 40 = "6.50", has the barcode 6280000000041 and falls in category 1 + 41 % 5 = 2. All share one
// "updated_at", so a changes feed holds either all of them or none.
Json generatedProducts(int n)
{
  Json out = Json::array();
  for (int i = 1; i <= n; ++i) {
    const std::string id = std::to_string(i);
    out.push_back({{"id", i},
                   {"name", "Product " + id},
                   {"name_ar", "منتج " + id},
                   {"name_en", "Product " + id},
                   {"price", std::to_string(5 + i % 40) + ".50"},
                   {"barcode", std::to_string(6280000000000LL + i)},
                   {"product_code", "P-" + id},
                   {"category", {{"id", 1 + i % 5}, {"name", "Category " + std::to_string(1 + i % 5)}}},
                   {"is_available", 1},
                   {"updated_at", "2026-01-01T08:00:00Z"}});
  }
  return out;
}

void installCatalogRoutes(FakeBackend& b)
{
  b.on("GET", "/api/store/product", [&b](const FakeRequest& req) { return productPage(b, req); });
  b.on("GET", "/api/store/category", [&b](const FakeRequest&) { return categoryList(b); });
  b.on("GET", "/api/store/product/catalog", [&b](const FakeRequest& req) { return catalogFeed(b, req); });
  b.on("GET", "/api/store/product/barcode/:code",
       [&b](const FakeRequest& req) { return barcodeLookup(products(b), req.params.value("code")); });
  b.on("GET", "/api/store/pharmacy/products/barcode/:code", [&b](const FakeRequest& req) {
    // Searches its own seed list, so a product of the ordinary menu is not found here, nor the
    // other way round.
    const Json& seed = b.seed();
    const auto it = seed.find("pharmacy_products");
    return barcodeLookup(it != seed.end() && it->is_array() ? *it : Json::array(), req.params.value("code"));
  });
}

}  // namespace vtest
