#pragma once
// A product category, as the categories page lists it and as a product
// embeds it (the catalog's and an order line's alike). Id "0" is reserved
// for the "All" entry the main screen puts first.
#include <QtCore/QString>
#include <nlohmann/json.hpp>

#include <memory>
#include <optional>

namespace vel {

struct Categories {
  std::optional<QString> id;
  std::optional<QString> name;
  std::optional<QString> nameAr;
  std::optional<QString> nameEn;
  std::optional<qint64> referenceNumber;
  std::optional<qint64> status;
  std::optional<QString> createdAt;
  std::optional<QString> updatedAt;
  std::optional<qint64> productsCount;

  // Every member leniently; a non-object reads as an empty category.
  static Categories fromJson(const nlohmann::ordered_json& j);
  // All nine keys, nulls included.
  nlohmann::ordered_json toJson() const;

  bool operator==(const Categories&) const = default;
};

// A product's category, read as an optional one, held once for every
// product that shares it: a menu of thousands of products names a dozen
// categories, and a copy in each product was a quarter of its record. The
// category is never changed in place; a new one is assigned whole.
class SharedCategory {
 public:
  using value_type = Categories;

  SharedCategory() = default;
  SharedCategory(std::nullopt_t) {}
  SharedCategory(Categories c) : held_(std::make_shared<const Categories>(std::move(c))) {}
  SharedCategory& operator=(std::nullopt_t)
  {
    held_.reset();
    return *this;
  }

  bool has_value() const { return held_ != nullptr; }
  explicit operator bool() const { return has_value(); }
  const Categories& operator*() const { return *held_; }
  const Categories* operator->() const { return held_.get(); }
  void reset() { held_.reset(); }
  // Both hold the one record.
  bool sharesWith(const SharedCategory& o) const { return held_ == o.held_; }

  // Equal categories, shared or not.
  bool operator==(const SharedCategory& o) const
  {
    return held_ == o.held_ || (held_ && o.held_ && *held_ == *o.held_);
  }

 private:
  std::shared_ptr<const Categories> held_;
};

}  // namespace vel
