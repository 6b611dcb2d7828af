#pragma once
// The batch lists the after-add check reads: one list per product, reused
// for 300 s, each request bounded by 4 s. A failed or slow read falls back
// to the list kept last, whatever its age. Whatever is handed out is read
// again with isSellableBatch at that moment, so a kept box that has expired
// since its fetch is not offered. Entries are replaced on each successful
// read and never removed. Time is vel::Clock's.
//
// A list is handed out shared and never changed after: a hit on the day its
// sellable boxes were last picked out is the list itself, no copy.
#include <QtCore/QHash>
#include <QtCore/QObject>
#include <QtCore/QString>
#include <nlohmann/json.hpp>

#include <QtCore/QDate>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace QCoro { template <typename T> class Task; }

namespace vel {

class HttpHelper;

class PharmacyBatchCache : public QObject {
  Q_OBJECT

 public:
  static constexpr qint64 kReuseMs = 300'000;
  static constexpr qint64 kRequestLimitMs = 4'000;
  using Batches = std::vector<nlohmann::ordered_json>;
  using SharedBatches = std::shared_ptr<const Batches>;

  // The lists are read through `http`, which outlives the cache.
  explicit PharmacyBatchCache(HttpHelper& http, QObject* parent = nullptr) : QObject(parent), http_(http) {}

  // The list, or null when there was no answer in time and none is kept.
  // Never fails.
  QCoro::Task<SharedBatches> batchesFor(QString productId);

 private:
  struct Entry {
    qint64 atMs = 0;
    SharedBatches batches;
    // Its sellable boxes on one local day: whether a box is sellable
    // depends on that day alone.
    QDate sellableOn;
    SharedBatches sellable;
  };
  static SharedBatches sellableNow(Entry& entry);
  HttpHelper& http_;
  QHash<QString, Entry> entries_;
};

}  // namespace vel
