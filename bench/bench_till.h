#pragma once
// The preferences of a till whose demo cashier is signed in with an open
// shift, for the benchmarks that build the whole root without its start-up:
// what the sign-in and the shift console would have written.
#include <initializer_list>
#include <memory>
#include <utility>

#include "core/helpers/cache_helper.h"
#include "features/shift/domain/shift_guard.h"

namespace vbench {

inline std::unique_ptr<vel::CacheHelper> signedInCashierPrefs()
{
  auto prefs = std::make_unique<vel::CacheHelper>();
  prefs->initInMemory();
  for (const auto& [k, v] : std::initializer_list<std::pair<const char*, const char*>>{
           {"token", "demo-token-102"}, {"storeId", "1"}, {"branchId", "11"}, {"lang", "en"}})
    prefs->putString(k, v).waitForFinished();
  prefs->putString(vel::ShiftGuard::kShiftKey, QStringLiteral(R"({"id": 7, "status": "open"})")).waitForFinished();
  return prefs;
}

}  // namespace vbench
