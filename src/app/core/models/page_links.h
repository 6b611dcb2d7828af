#pragma once
// The paging parts of the back end's list answers (products, categories,
// orders): one set of records serves them all.
#include <QtCore/QString>
#include <nlohmann/json.hpp>

#include <optional>
#include <vector>

namespace vel {

struct Links {
  std::optional<QString> first, last, prev, next;

  static Links fromJson(const nlohmann::ordered_json& j);
  nlohmann::ordered_json toJson() const;  // all four keys, nulls included
  bool operator==(const Links&) const = default;
};

struct LinksMeta {
  std::optional<QString> url;
  std::optional<QString> label;
  std::optional<bool> active;

  static LinksMeta fromJson(const nlohmann::ordered_json& j);
  nlohmann::ordered_json toJson() const;  // all three keys, nulls included
  bool operator==(const LinksMeta&) const = default;
};

struct Meta {
  std::optional<qint64> currentPage, from, lastPage;
  std::optional<std::vector<LinksMeta>> links;
  std::optional<QString> path;
  std::optional<qint64> perPage, to, total;

  static Meta fromJson(const nlohmann::ordered_json& j);
  // "links" only when set; every other key always, nulls included.
  nlohmann::ordered_json toJson() const;
  bool operator==(const Meta&) const = default;
};

}  // namespace vel
