#pragma once
// The batch upload of queued offline sales: POST "/store/order/batch-sync"
// with a chunk of orders, answered per order. A 202 (taken for later) is
// polled at "/store/order/batch-sync/<batch id>" up to five times, 2 s
// apart; what never answers reads as the empty response, so the caller puts
// the chunk back to pending and sends the same client order ids again. Also
// the read of one uploaded order's total ("/store/order/<id>") for the
// total check. Nothing here throws: every error is a failure value.
//
// A chunk goes up under the branch its sales were queued in ("X-Branch-Id"
// of the first sale that names one; the till's current branch otherwise),
// and a sale whose payload cannot be read is never in the body.
#include <QtCore/QString>
#include <nlohmann/json.hpp>

#include <optional>
#include <vector>

#include "core/errors/failures.h"
#include "features/offline_sync/data/offline_order_store.h"

namespace QCoro { template <typename T> class Task; }

namespace vel {

class HttpHelper;

struct OrderSyncResult {
  QString clientOrderId;  // "" when the back end sent none
  QString status = QStringLiteral("failed");  // "synced", "duplicate", "failed", "in_progress", or another word
  std::optional<QString> serverOrderId;
  std::optional<QString> error;
  std::optional<QString> displayNumber;
  std::optional<QString> offlineSlipNo;
  bool retryable = false;
  bool operator==(const OrderSyncResult&) const = default;

  bool isFailed() const { return status == u"failed"; }
  // Any JSON value of a key is read as its text. Throws on nothing.
  static OrderSyncResult fromJson(const nlohmann::ordered_json& j);
};

struct BatchSyncResponse {
  int synced = 0;
  int duplicate = 0;
  int failed = 0;
  std::vector<OrderSyncResult> results;
  bool operator==(const BatchSyncResponse&) const = default;

  // The counts come from "summary" alone. Throws std::runtime_error when
  // "summary" is not an object, "results" not an array or a count not a
  // number.
  static BatchSyncResponse fromJson(const nlohmann::ordered_json& j);
};

// The back end refused the chunk whole for what it holds (400, 413 or 422,
// with or without a body): each half of it may still go up.
bool isWholeChunkRefusal(const Failures& failure);

// What the sync state holder sends through; the till's is BatchSyncRemoteDs,
// a test may give its own.
class BatchSyncRemote {
 public:
  virtual ~BatchSyncRemote() = default;
  virtual QCoro::Task<Result<BatchSyncResponse>> syncBatch(std::vector<QueuedOrder> orders) = 0;
  // The order as the back end holds it (the "order", else "data", object);
  // nothing on any error.
  virtual QCoro::Task<std::optional<nlohmann::ordered_json>> fetchOrder(QString serverOrderId) = 0;
};

class BatchSyncRemoteDs final : public BatchSyncRemote {
 public:
  static constexpr qint64 kUploadTimeoutMs = 90'000;
  static constexpr int kPolls = 5;
  static constexpr qint64 kPollGapMs = 2'000;

  // `http` outlives the data source.
  explicit BatchSyncRemoteDs(HttpHelper& http) : http_(http) {}

  QCoro::Task<Result<BatchSyncResponse>> syncBatch(std::vector<QueuedOrder> orders) override;
  QCoro::Task<std::optional<nlohmann::ordered_json>> fetchOrder(QString serverOrderId) override;

  // The request body of a chunk: {"async": false, "orders": [...]}, the
  // unreadable sales left out.
  static nlohmann::ordered_json requestBody(const std::vector<QueuedOrder>& orders);

 private:
  static QCoro::Task<std::optional<BatchSyncResponse>> pollAsync(HttpHelper& http, QString batchId);

  HttpHelper& http_;
};

}  // namespace vel
