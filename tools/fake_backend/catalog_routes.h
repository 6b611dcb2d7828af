#pragma once
// The product paths of the fake back end: the menu pages of GET
// "/store/product", the catalog feed of GET "/store/product/catalog", and
// the barcode lookups GET "/store/product/barcode/:code" and
// "/store/pharmacy/products/barcode/:code" (404 when nothing matches), and
// the categories of GET "/store/category".
//
// Seed fields (all optional): "categories" (the category list; else the
// products' own categories with their counts), "products" (product maps; the demo seed holds the
// café's menu, none when absent), "pharmacy_products" (what the pharmacy lookup finds), "deleted_products" ({"id", "deleted_at"} entries the feed reports as
// deletions), "catalog_synced_at" (the feed's "synced_at"; the current UTC
// time when absent). A product's "updated_at" (ISO text) decides whether a
// feed with "updated_since" includes it.
#include <nlohmann/json.hpp>

namespace vtest {

class FakeBackend;

void installCatalogRoutes(FakeBackend& backend);

struct FakeRequest;
struct FakeResponse;
// The answer of the small-store feed, for routes that share its path.
FakeResponse smallCatalogFeed(FakeBackend& backend, const FakeRequest& req);

// The store's products as the routes serve them, to write into: the seed's
// "products", made empty when the seed has none.
nlohmann::ordered_json& storeProducts(FakeBackend& backend);

// n generated products "p1".."pn" with names, barcodes and categories, for
// paging and search tests.
nlohmann::ordered_json generatedProducts(int n);

}  // namespace vtest
