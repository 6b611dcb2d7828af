#pragma once
// The product paths of the fake back end: the menu pages of GET
// "/store/product" and the catalog feed of GET "/store/product/catalog".
//
// Seed fields (all optional): "products" (product maps; a small demo menu when
// absent), "deleted_products" ({"id", "deleted_at"} entries the feed reports as
// deletions), "catalog_synced_at" (the feed's "synced_at"; the current UTC
// time when absent). A product's "updated_at" (ISO text) decides whether a
// feed with "updated_since" includes it.
#include <nlohmann/json.hpp>

namespace vtest {

class FakeBackend;

void installCatalogRoutes(FakeBackend& backend);

// n generated products "p1".."pn" with names, barcodes and categories, for
// paging and search tests.
nlohmann::ordered_json generatedProducts(int n);

}  // namespace vtest
