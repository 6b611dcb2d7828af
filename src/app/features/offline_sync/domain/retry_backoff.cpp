#include "features/offline_sync/domain/retry_backoff.h"

#include <algorithm>

namespace vel {

std::chrono::milliseconds computeBackoffDelay(int attempt, std::chrono::microseconds base, QRandomGenerator& random)
{
  const int n = std::clamp(attempt, 0, 10);
  // Whole milliseconds of the base; a base under 1 ms is no wait at all.
  const qint64 baseMs = qint64(base.count() / 1000);
  if (baseMs < 1) return std::chrono::milliseconds(0);
  // 2^10 x any base the callers use stays far inside 64 bits; the cap is
  // applied before the draw so the bound is never above 300 s.
  const qint64 scaled = baseMs > (kBackoffCap.count() >> n) ? kBackoffCap.count() : baseMs << n;
  const qint64 bound = std::min<qint64>(scaled, kBackoffCap.count());
  return std::chrono::milliseconds(qint64(random.bounded(quint64(bound) + 1)));
}

}  // namespace vel
