#pragma once
// A product category, as the categories page lists it and as a product
// embeds it (the catalog's and an order line's alike). Id "0" is reserved
// for the "All" entry the main screen puts first.
#include <QtCore/QString>
#include <nlohmann/json.hpp>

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

}  // namespace vel
