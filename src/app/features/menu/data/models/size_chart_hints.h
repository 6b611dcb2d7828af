#pragma once
// The hint line the options sheet shows for a chosen size: the equivalent
// sizes and measures from the store's "size_charts".
#include <QtCore/QString>
#include <nlohmann/json.hpp>

#include <optional>

namespace vel {

class SizeChartHints {
 public:
  // None when the charts are null, the size is blank or nothing matches.
  static std::optional<QString> hintFor(const QString& sizeSystem, const nlohmann::ordered_json* charts,
                                        const QString& size);
};

}  // namespace vel
