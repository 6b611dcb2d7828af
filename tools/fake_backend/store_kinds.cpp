#include "store_kinds.h"

#include <utility>

#include "fake_backend.h"

namespace vtest {
namespace {

// Matched as typed: a kind is a name, never a path.
const std::pair<const char*, const char*> kStoreKindSeeds[] = {
    {"restaurant", nullptr},
    {"retail", ":/velmora_fake_backend/seed/retail_store.json"},
    {"pharmacy", ":/velmora_fake_backend/seed/pharmacy_store.json"},
    {"salon", ":/velmora_fake_backend/seed/salon_store.json"},
};

}  // namespace

QStringList storeKinds()
{
  QStringList kinds;
  for (const auto& [kind, seed] : kStoreKindSeeds) kinds << QString::fromLatin1(kind);
  return kinds;
}

QString storeSeedPath(const QString& kind)
{
  for (const auto& [name, seed] : kStoreKindSeeds)
    if (kind == QLatin1String(name)) return seed ? QString::fromLatin1(seed) : FakeBackend::embeddedSeedPath();
  return {};
}

}  // namespace vtest
