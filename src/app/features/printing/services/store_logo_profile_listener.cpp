#include "features/printing/services/store_logo_profile_listener.h"

#include <QCoroTask>

#include "core/utils/json_readers.h"
#include "features/printing/services/store_logo_cache.h"

namespace vel {

StoreLogoProfileListener::StoreLogoProfileListener(std::shared_ptr<StoreLogoCache> cache) : cache_(std::move(cache)) {}

std::optional<QString> StoreLogoProfileListener::storeLogoOf(const nlohmann::ordered_json& answer) {
  const auto& user = jsonField(answer, "user");
  if (!user.is_object()) return std::nullopt;
  const auto& data = jsonField(user, "data");
  const auto& store = jsonField(data.is_object() ? data : user, "store");
  if (!store.is_object()) return std::nullopt;
  return coerceString(jsonField(store, "logo")).value_or(QString());
}

void StoreLogoProfileListener::applyProfileAnswer(const nlohmann::ordered_json& answer) {
  if (!cache_) return;
  const auto logo = storeLogoOf(answer);
  if (!logo) return;
  cache_->applyStoreProfileLogo(*logo);
}

}  // namespace vel
