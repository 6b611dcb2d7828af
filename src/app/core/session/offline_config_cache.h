#pragma once
// The last good copy of some configuration answers (store record,
// categories, table zones, delivery settings), one per store and branch, so
// that their screens can start without network. Key:
// "pos.offlineCfg." + name + "." + store id + "." + branch id.
#include <QtCore/QString>
#include <optional>

#include <nlohmann/json.hpp>

namespace vel {

class CacheHelper;

// The copies live in the preference store each call is given.
class OfflineConfigCache {
 public:
  // Nothing when neither a store id nor a branch id is stored.
  static std::optional<QString> keyFor(const CacheHelper& prefs, const QString& name);
  // Only JSON objects are kept; not waited for, failures ignored.
  static void save(CacheHelper& prefs, const QString& name, const nlohmann::ordered_json& value);
  static std::optional<nlohmann::ordered_json> read(const CacheHelper& prefs, const QString& name);
};

}  // namespace vel
