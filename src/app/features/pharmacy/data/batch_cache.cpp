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

// A kept list is read again at every use: a box that expired since the list
// was fetched (the day turned, or it was kept stale through a failed read)
// is no longer offered.
PharmacyBatchCache::SharedBatches PharmacyBatchCache::sellableNow(Entry& entry)
{
  const QDate today = Clock::now().toLocalTime().date();
  if (entry.sellable && entry.sellableOn == today) return entry.sellable;
  auto batches = std::make_shared<Batches>();
  batches->reserve(entry.batches->size());
  std::copy_if(entry.batches->begin(), entry.batches->end(), std::back_inserter(*batches),
               [&today](const nlohmann::ordered_json& b) { return isSellableBatchOn(b, today); });
  entry.sellableOn = today;
  entry.sellable = std::move(batches);
  return entry.sellable;
}

QCoro::Task<PharmacyBatchCache::SharedBatches> PharmacyBatchCache::batchesFor(QString productId)
{
  QPointer<PharmacyBatchCache> self(this);
  const auto kept = [&]() -> SharedBatches {
    if (!self) return nullptr;
    const auto it = self->entries_.find(productId);
    if (it == self->entries_.end()) return nullptr;
    return sellableNow(*it);
  };
  {
    const auto it = entries_.find(productId);
    if (it != entries_.end() && Clock::nowMs() - it->atMs < kReuseMs) co_return sellableNow(*it);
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
  // Picked out by the read on the day it was asked, which the next use
  // checks against its own.
  auto list = std::make_shared<const Batches>(std::move(*fresh));
  if (self) self->entries_.insert(productId, Entry{Clock::nowMs(), list, QDate(), nullptr});
  co_return list;
}

}  // namespace vel
