#pragma once
// Temporary stand-in for the compact row until the row half lands.
#include <QtCore/QString>
#include <optional>

#include <nlohmann/json.hpp>

namespace vel {

struct CompactProduct {
  QString id;
  nlohmann::ordered_json feed;
  static std::optional<CompactProduct> fromFeed(const nlohmann::ordered_json& row, const QString& imageBase);
  nlohmann::ordered_json toFeed() const { return feed; }
};

}  // namespace vel
