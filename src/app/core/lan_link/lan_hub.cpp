#include "core/lan_link/lan_hub.h"

#include "core/session/store_capabilities.h"
#include "core/vertical/vertical_gate.h"

namespace vel {
namespace {

std::optional<QString> lanHubTrimmed(const std::optional<QString>& v) {
  if (!v) return std::nullopt;
  const QString t = v->trimmed();
  if (t.isEmpty()) return std::nullopt;
  return t;
}

}  // namespace

bool LanHub::kitchenSwitchOn(const CacheHelper& prefs, StoreCapabilities& caps) {
  try {
    return caps.kdsEnabled() && VerticalGate::kitchenEnabled(prefs);
  } catch (...) {
    return false;
  }
}

void LanHub::noteTable(const std::optional<QString>& tableId, const std::optional<QString>& nameAr,
                       const std::optional<QString>& nameEn) {
  const auto id = lanHubTrimmed(tableId);
  if (!id) return;
  const auto ar = lanHubTrimmed(nameAr);
  const auto en = lanHubTrimmed(nameEn);
  if (!ar && !en) return;
  if (tableNames_.size() > kMaxTableNames) tableNames_.clear();
  tableNames_.insert(*id, LanTableNames{ar ? *ar : *en, en ? *en : *ar});
}

std::optional<LanTableNames> LanHub::tableNames(const QString& tableId) const {
  const auto it = tableNames_.constFind(tableId.trimmed());
  if (it == tableNames_.cend()) return std::nullopt;
  return *it;
}

void LanHub::noteSynced(const QString& clientOrderId, const QString& serverOrderId) {
  const QString client = clientOrderId.trimmed();
  const QString server = serverOrderId.trimmed();
  if (client.isEmpty() || server.isEmpty()) return;
  if (syncedIds_.size() >= kMaxSyncedIds) syncedIds_.clear();
  syncedIds_.insert(client, server);
}

std::optional<QString> LanHub::serverOrderId(const QString& clientOrderId) const {
  const auto it = syncedIds_.constFind(clientOrderId.trimmed());
  if (it == syncedIds_.cend()) return std::nullopt;
  return *it;
}

}  // namespace vel
