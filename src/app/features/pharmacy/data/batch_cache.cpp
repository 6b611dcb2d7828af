#include "features/pharmacy/data/batch_cache.h"

#include <QtCore/QPointer>

#include <QCoroTask>

#include "core/async/async.h"
#include "core/observability/report_caught.h"
#include "core/time/clock.h"
#include "features/pharmacy/data/pharmacy_repo.h"

namespace vel {

QCoro::Task<std::optional<PharmacyBatchCache::Batches>> PharmacyBatchCache::batchesFor(QString productId)
{
  QPointer<PharmacyBatchCache> self(this);
  const auto kept = [&]() -> std::optional<Batches> {
    if (!self) return std::nullopt;
    const auto it = self->entries_.constFind(productId);
    if (it == self->entries_.constEnd()) return std::nullopt;
    return it->batches;
  };
  {
    const auto it = entries_.constFind(productId);
    if (it != entries_.constEnd() && Clock::nowMs() - it->atMs < kReuseMs) co_return std::optional<Batches>(it->batches);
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
