#pragma once
// The sales taken while the back end could not be reached, kept on disk
// until the batch upload takes them. One SQLite file (WAL, every write
// synced) under the application data folder, one row a sale, unique by its
// client order id: the same sale queued twice is one row, and the upload
// sends that id so the back end can drop a sale it already holds.
//
// Every read and write runs on one worker thread of the store's own, in the
// order called: that serialises the queue's check-then-append without a
// lock on the UI thread. A file that cannot be opened or written is reported
// as a storage failure of that call, never as an accepted sale.
#include <QtCore/QDateTime>
#include <QtCore/QString>
#include <nlohmann/json.hpp>

#include <memory>
#include <optional>
#include <vector>

#include "core/money/decimal.h"

namespace QCoro { template <typename T> class Task; }

namespace vel {

struct QueuedOrder {
  QString clientOrderId;
  nlohmann::ordered_json payload;  // the batch-sync form of the sale
  QDateTime createdAt;
  QString status = QStringLiteral("pending");
  std::optional<QString> storeId;
  std::optional<Decimal> localTotal;  // the slip total, when it was known
  bool operator==(const QueuedOrder&) const = default;
};

struct EnqueueResult {
  bool accepted = false;
  int queued = 0;  // sales waiting after the call
  bool warn = false;  // the queue has reached its warning size
  bool storageFailed = false;
  bool operator==(const EnqueueResult&) const = default;
};

class OfflineOrderStore {
 public:
  static constexpr int kWarnSize = 4'000;
  static constexpr int kLimit = 20'000;
  static constexpr const char* kFileName = "offline_orders.sqlite";

  // The file is opened on first use; a missing folder is made.
  explicit OfflineOrderStore(QString path = defaultPath());
  ~OfflineOrderStore();
  OfflineOrderStore(const OfflineOrderStore&) = delete;
  OfflineOrderStore& operator=(const OfflineOrderStore&) = delete;

  // AppDataLocation + "/offline_orders.sqlite".
  static QString defaultPath();
  const QString& path() const { return path_; }

  // A sale whose client id is queued already is accepted unchanged; with
  // kLimit or more waiting it is refused; kWarnSize or more after the
  // append set the warning.
  QCoro::Task<EnqueueResult> enqueue(QueuedOrder order);
  // Every queued sale, oldest first; none when the file cannot be read.
  QCoro::Task<std::optional<std::vector<QueuedOrder>>> orders();
  // The sales not yet synced (0 when the file cannot be read).
  QCoro::Task<int> keptOrderCount();

 private:
  struct Worker;
  QString path_;
  std::shared_ptr<Worker> worker_;
};

}  // namespace vel
