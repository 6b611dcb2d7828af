#pragma once
// Feeds the receipt logo cache from each fetched store profile, so a new or
// removed store logo reaches the receipts without a new sign-in.
#include <memory>
#include <optional>

#include <QtCore/QString>
#include <nlohmann/json.hpp>

#include "core/session/entitlements_refresher.h"

namespace vel {

class StoreLogoCache;

class StoreLogoProfileListener final : public ProfileAnswerListener {
 public:
  explicit StoreLogoProfileListener(std::shared_ptr<StoreLogoCache> cache);
  void applyProfileAnswer(const nlohmann::ordered_json& answer) override;

  // The store's "logo" in a profile answer ("user", or "user"."data", then
  // "store"): none when the answer carries no store object; an empty text
  // for a store without a logo.
  static std::optional<QString> storeLogoOf(const nlohmann::ordered_json& answer);

 private:
  std::shared_ptr<StoreLogoCache> cache_;
};

}  // namespace vel
