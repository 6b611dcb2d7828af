#pragma once
// The products and categories pages as GET "/store/product" and the category
// list return them. The main screen also holds its current menu list in a
// ProductsModel (count = the list's length, no links or meta).
#include <QtCore/QString>
#include <nlohmann/json.hpp>

#include <optional>
#include <vector>

#include "core/models/page_links.h"
#include "core/catalog/category_model.h"
#include "core/catalog/product_model.h"

namespace vel {

struct ProductsModel {
  std::optional<qint64> status;
  std::optional<QString> message;
  std::optional<qint64> count;
  // Missing or null "products" leaves this absent, not empty; an object of
  // objects gives its values.
  std::optional<std::vector<Products>> products;
  std::optional<Links> links;
  std::optional<Meta> meta;

  // Never fails: a non-object "links" or "meta" is read as absent with a
  // warning. Read on the UI thread with `routes`, the products' kitchen
  // routes are noted there.
  static ProductsModel fromJson(const nlohmann::ordered_json& j, ProductKitchenRoutes* routes = nullptr);
  nlohmann::ordered_json toJson() const;
  bool operator==(const ProductsModel&) const = default;
};

struct CategroiesModel {
  std::optional<qint64> status;
  std::optional<std::vector<Categories>> categories;
  std::optional<Links> links;
  std::optional<Meta> meta;

  static CategroiesModel fromJson(const nlohmann::ordered_json& j);
  nlohmann::ordered_json toJson() const;
  bool operator==(const CategroiesModel&) const = default;
};

}  // namespace vel
