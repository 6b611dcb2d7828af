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
//
// The sale screen only enqueues; the sync state holder makes every later
// change (status, error, store, removal) through writeAll, which keeps rows
// it was not told about (a sale enqueued while an upload ran). A sale found
// "syncing" when the file is first opened in a process was cut off mid-upload
// and reads as "pending" again.
//
// Nothing unreadable is hidden, sent or overwritten. A row whose payload is
// not a JSON object reads as `unreadable` (refused, error "unreadable"); it
// is never in an upload and writeAll never rewrites it. A file that cannot
// be opened or read (not a database, locked by another process) is left as
// it is: orders() answers none and every write fails, so the caller counts
// it as unsynced, never as an empty queue.
#include <QtCore/QDateTime>
#include <QtCore/QObject>
#include <QtCore/QSet>
#include <QtCore/QString>
#include <nlohmann/json.hpp>

#include <memory>
#include <optional>
#include <vector>

#include "core/money/decimal.h"

namespace QCoro { template <typename T> class Task; }

namespace vel {

class CacheHelper;

// Where a queued sale stands in the upload, as written in the file.
namespace QueuedOrderStatus {
// The error of a row whose payload cannot be read.
inline const QString unreadableError = QStringLiteral("unreadable");
inline const QString pending = QStringLiteral("pending");  // waiting for upload
inline const QString syncing = QStringLiteral("syncing");  // its chunk is on its way
inline const QString synced = QStringLiteral("synced");    // read, never written: an acknowledged sale leaves
inline const QString failed = QStringLiteral("failed");    // refused for good until a person acts
// "syncing", "synced" and "failed" as written; anything else is pending.
QString normalized(const QString& text);
}  // namespace QueuedOrderStatus

// The batch-sync form of a sale, shared by every copy of it: the holder
// hands the whole queue to each state it emits, and a sale's payload never
// changes once queued, so a copy costs a count and two copies of one sale
// compare at once.
class QueuedPayload {
 public:
  using Json = nlohmann::ordered_json;
  QueuedPayload();
  QueuedPayload(Json json);  // NOLINT: a payload is written as its JSON
  QueuedPayload(Json::initializer_list_t init) : QueuedPayload(Json(init)) {}  // NOLINT

  const Json& json() const { return *json_; }
  operator const Json&() const { return *json_; }  // NOLINT
  const Json* operator->() const { return json_.get(); }
  template <class Key>
  const Json& operator[](const Key& key) const { return (*json_)[key]; }
  bool contains(const std::string& key) const { return json_->contains(key); }
  bool is_object() const { return json_->is_object(); }
  std::string dump() const { return json_->dump(); }
  Json::const_iterator begin() const { return json_->cbegin(); }
  Json::const_iterator end() const { return json_->cend(); }
  bool operator==(const QueuedPayload& other) const { return json_ == other.json_ || *json_ == *other.json_; }

 private:
  std::shared_ptr<const Json> json_;
};

struct QueuedOrder {
  QString clientOrderId;
  QueuedPayload payload;  // the batch-sync form of the sale
  QDateTime createdAt;
  QString status = QStringLiteral("pending");
  std::optional<QString> storeId;  // none: queued with no store known ("quarantined")
  std::optional<Decimal> localTotal;  // the slip total, when it was known
  std::optional<QString> error;  // the last upload error
  std::optional<QString> branchId;  // the branch chosen when it was queued; none: the till's current one
  // The payload on disk is not a JSON object: kept as it is, never sent.
  bool unreadable = false;
  bool operator==(const QueuedOrder&) const = default;

  // The upload form: "client_order_id" and "captured_at" (UTC, "Z") first,
  // then every payload key in its order (a payload key of either name takes
  // the value but keeps its place).
  nlohmann::ordered_json toSyncBody() const;
  // The sale with another status and its error dropped or replaced.
  QueuedOrder withStatus(const QString& newStatus, std::optional<QString> newError) const;
};

struct EnqueueResult {
  bool accepted = false;
  int queued = 0;  // sales waiting after the call
  bool warn = false;  // the queue has reached its warning size
  bool storageFailed = false;
  bool added = false;  // written now (false for a sale that was queued already)
  bool operator==(const EnqueueResult&) const = default;
};

class OfflineOrderStore : public QObject {
  Q_OBJECT

 public:
  static constexpr int kWarnSize = 4'000;
  static constexpr int kLimit = 20'000;
  static constexpr const char* kFileName = "offline_orders.sqlite";

  // The file is opened on first use; a missing folder is made.
  explicit OfflineOrderStore(QString path = defaultPath());
  ~OfflineOrderStore() override;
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
  // The sales not yet synced; a file that is there but cannot be read
  // counts as one (what it holds is unknown, never nothing).
  QCoro::Task<int> keptOrderCount();
  // Every queued sale, oldest first; empty when the file cannot be read.
  QCoro::Task<std::vector<QueuedOrder>> readAll();
  // Why the file could not be opened or read at the last call that failed.
  QString lastError() const;
  // Replaces the stored sales of the same client order id in place, keeps
  // the others, appends the new ones in the list's order and drops the ids
  // in `remove`; then the revision moves on. False when the file could not
  // be written (the caller's copy stays the one that counts). Unreadable
  // sales in the list are skipped: their row stays as it is.
  QCoro::Task<bool> writeAll(std::vector<QueuedOrder> orders, QSet<QString> remove = {});

  // Incremented after every enqueue that added a sale and every writeAll.
  int revision() const { return revision_; }

  // Whether the one-time assignment of store-less sales to the signed-in
  // store has run ("offline_orders_legacy_backfill_done_v1" in `prefs`).
  static bool legacyBackfillDone(const CacheHelper& prefs);
  static void markLegacyBackfillDone(CacheHelper& prefs);
  static constexpr const char* kBackfillPreference = "offline_orders_legacy_backfill_done_v1";

 signals:
  void revisionChanged();
  // After an enqueue that added a sale (the revision moved on too).
  void orderAdded();

 private:
  void bump();
  int revision_ = 0;
  struct Worker;
  QString path_;
  std::shared_ptr<Worker> worker_;
};

}  // namespace vel
