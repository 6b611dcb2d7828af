#include "features/pharmacy/data/batch_cache.h"

#include <QtCore/QPointer>

#include <QCoroTask>

#include <algorithm>
#include <iterator>
#include <vector>

#include "core/async/async.h"
#include "core/observability/report_caught.h"
#include "core/time/clock.h"
#include "features/pharmacy/data/pharmacy_repo.h"

namespace vel {

namespace {

// A kept list is read again at every use: a box that expired since the list
// was fetched (the day turned, or it was kept stale through a failed read)
// is no longer offered.
PharmacyBatchCache::Batches batchCacheSellableNow(const PharmacyBatchCache::Batches& kept)
{
  const QDate today = Clock::now().toLocalTime().date();
  PharmacyBatchCache::Batches batches;
  batches.reserve(kept.size());
  std::copy_if(kept.begin(), kept.end(), std::back_inserter(batches),
               [&today](const nlohmann::ordered_json& b) { return isSellableBatchOn(b, today); });
  return batches;
}

}  // namespace

QCoro::Task<std::optional<PharmacyBatchCache::Batches>> PharmacyBatchCache::batchesFor(QString productId)
{
  QPointer<PharmacyBatchCache> self(this);
  const auto kept = [&]() -> std::optional<Batches> {
    if (!self) return std::nullopt;
    const auto it = self->entries_.constFind(productId);
    if (it == self->entries_.constEnd()) return std::nullopt;
    return batchCacheSellableNow(it->batches);
  };
  {
    const auto it = entries_.constFind(productId);
    if (it != entries_.constEnd() && Clock::nowMs() - it->atMs < kReuseMs)
      co_return std::optional<Batches>(batchCacheSellableNow(it->batches));
  }
  std::optional<Batches> fresh;
  try {
    QCoro::Task<Batches> read = PharmacyRepo::batchesForProduct(http_, productId);
    fresh = co_await withTimeout(std::move(read), kRequestLimitMs);
  } catch (const PharmacyBatchReadFailed&) {
    fresh.reset();
  } catch (...) {
    reportCaught(u"pharmacy batch read");
    fresh.reset();
  }
  if (!fresh) co_return kept();
  if (self) self->entries_.insert(productId, Entry{Clock::nowMs(), *fresh});
  co_return fresh;
}

}  // namespace vel
