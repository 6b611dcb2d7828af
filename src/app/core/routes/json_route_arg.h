#pragma once
// A JSON value handed to a route as its extra value. A QVariantMap sorts its
// keys; a page whose rows follow the order the back end wrote (a Z-report's
// payments and refunds by method) is handed the JSON itself.
#include <QtCore/QMetaType>
#include <nlohmann/json.hpp>

namespace vel {

struct JsonRouteArg {
  nlohmann::ordered_json value;
  bool operator==(const JsonRouteArg&) const = default;
};

}  // namespace vel

Q_DECLARE_METATYPE(vel::JsonRouteArg)
