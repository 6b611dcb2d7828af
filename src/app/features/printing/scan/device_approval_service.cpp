#include "features/printing/scan/device_approval_service.h"
#include "core/helpers/cache_helper.h"

#include "core/helpers/caching_data.h"
#include "core/session/store_capabilities.h"

namespace vel {

bool DeviceApprovalService::canApprove(StoreCapabilities& caps, const CacheHelper& prefs) {
  if (!caps.devicesNavVisible() || !caps.posCanManageDevices()) return false;
  try {
    const auto cached = CachingData::getCachedUserDataCopy(prefs);
    return cached && cached->user && cached->user->holds(QStringLiteral("device_manage"));
  } catch (...) {
    return false;
  }
}

}  // namespace vel
