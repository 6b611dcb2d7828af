/*
 * Picks the screen after sign-in from the stored branch and the stored list of branches.
 */
#include "features/auth/domain/sign_in_hand_over.h"

#include <nlohmann/json.hpp>

#include "core/helpers/cache_helper.h"

namespace vel {

bool SignInHandOver::branchChoiceNeeded(const CacheHelper& prefs)
{
  const auto branch = prefs.getDataString(QStringLiteral("branchId"));
  // A branch already stored settles the question before the list is read.
  if (branch && !branch->isEmpty()) return false;
  const auto branches = prefs.getDataString(QStringLiteral("branches"));
  if (!branches || branches->isEmpty()) return false;
  const auto j = nlohmann::ordered_json::parse(branches->toStdString(), nullptr, false);
  // Unreadable text or a list of one element needs no choice, so the route is the main screen.
  return !j.is_discarded() && j.is_array() && j.size() > 1;
}

QString SignInHandOver::postAuthRoute(const CacheHelper& prefs)
{
  return branchChoiceNeeded(prefs) ? QStringLiteral("/branchSelectionScreen") : QStringLiteral("/layoutScreen");
}

}  // namespace vel
