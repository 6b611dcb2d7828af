/*
 * Converts the products page and the categories page between JSON and their models. Each fromJson
 * reads the plain members, turns the list entries into records one by one, and leaves the paging
 * blocks to a template both pages share; toJson mirrors those steps. A list that is absent stays
 * absent through a round trip, and an empty one stays empty.
 */
#include "features/menu/data/models/catalog_pages.h"

#include "core/models/model_fields.h"

namespace vel {

using Json = nlohmann::ordered_json;

namespace {

// Serves both page types through their like-named links and meta; a block that nestedObject does
// not find leaves the member absent.
template <class Page>
void readPaging(const Json& j, Page& page, const char* record)
{
  if (const Json* l = modeljson::nestedObject(j, "links", record)) page.links = Links::fromJson(*l);
  if (const Json* m = modeljson::nestedObject(j, "meta", record)) page.meta = Meta::fromJson(*m);
}

template <class Page>
void writePaging(Json& j, const Page& page)
{
  // Absent paging adds no key at all, while the plain members such as status are written whether
  // set or not.
  if (page.links) j["links"] = page.links->toJson();
  if (page.meta) j["meta"] = page.meta->toJson();
}

}  // namespace

ProductsModel ProductsModel::fromJson(const Json& j, ProductKitchenRoutes* routes)
{
  ProductsModel m;
  m.status = modeljson::integer(j, "status");
  m.message = modeljson::text(j, "message");
  m.count = modeljson::integer(j, "count");
  if (const Json& list = jsonField(j, "products"); !list.is_null()) {
    // Set before the loop, so that an empty list is told apart from a missing one.
    m.products.emplace();
    for (const Json& e : coerceMapList(list)) m.products->push_back(Products::fromJson(e, Products::catalogForm, routes));
  }
  readPaging(j, m, "products page");
  return m;
}

Json ProductsModel::toJson() const
{
  Json j = Json::object();
  j["status"] = modeljson::write(status);
  j["message"] = modeljson::write(message);
  j["count"] = modeljson::write(count);
  if (products) {
    Json a = Json::array();
    for (const auto& p : *products) a.push_back(p.toJson());
    j["products"] = std::move(a);
  }
  writePaging(j, *this);
  return j;
}

CategroiesModel CategroiesModel::fromJson(const Json& j)
{
  CategroiesModel m;
  m.status = modeljson::integer(j, "status");
  if (const Json& list = jsonField(j, "categories"); !list.is_null()) {
    m.categories.emplace();
    for (const Json& e : coerceMapList(list)) m.categories->push_back(Categories::fromJson(e));
  }
  readPaging(j, m, "categories page");
  return m;
}

Json CategroiesModel::toJson() const
{
  Json j = Json::object();
  j["status"] = modeljson::write(status);
  if (categories) {
    Json a = Json::array();
    for (const auto& c : *categories) a.push_back(c.toJson());
    j["categories"] = std::move(a);
  }
  writePaging(j, *this);
  return j;
}

}  // namespace vel
