/*
 * Answers from the cached login and denies in doubt: a missing login or user gives false, and so
 * does a failed read, which is also reported.
 */
#include "features/shift/domain/shift_rights.h"

#include "core/helpers/cache_helper.h"
#include "core/helpers/caching_data.h"
#include "core/observability/report_caught.h"

namespace vel {

bool ShiftRights::canViewShiftZ(const CacheHelper& prefs)
{
  try {
    const auto login = CachingData::getCachedUserData(prefs);
    return login && login->user && login->user->holds(QStringLiteral("shift_z_report"));
  } catch (...) {
    reportCaught(u"the shift rights of the signed-in user");
    return false;
  }
}

}  // namespace vel
