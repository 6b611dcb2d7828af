#pragma once
// Cashier actions that managers audit (an item removed after the kitchen saw
// it, a price changed by hand, a manual discount, a receipt printed again, a
// drawer opened without a sale, …) as risk events: each is written first to
// the preference "pos_risk_events_queue_v1" (at most 500, the oldest dropped;
// kept when the preferences are cleared at sign-out) and then uploaded to
// "/store/risk-events" in batches of 100. Only the signed-in store and
// user's events are uploaded; others wait for their user. Network and
// server errors keep the events and retry with a back-off; a refusal that
// can never succeed drops the batch. Nothing here fails its caller.
//
// Stored text that cannot be read as a list counts as an empty queue, but
// it is an audit trail: before a write replaces it, it is kept aside under
// "pos_risk_events_queue_v1_unreadable" (the latest such text), so a
// manager can still get it back. Every read and the write that follows it
// run without a wait in between, so a record and an upload's removal never
// interleave.
#include <QtCore/QDateTime>
#include <QtCore/QObject>
#include <QtCore/QPointer>
#include <QtCore/QRandomGenerator>
#include <QtCore/QString>
#include <QCoroTask>
#include <nlohmann/json.hpp>

#include <memory>
#include <optional>
#include <vector>

namespace vel {

class CacheHelper;
class ClockTimer;
class HttpHelper;
class ShiftGuard;

struct QueuedRiskEvent {
  QString clientEventId;
  QString type;
  QDateTime occurredAt;  // local time
  std::optional<QString> storeId;
  std::optional<QString> userId;
  std::optional<double> amount;
  std::optional<QString> orderId;
  std::optional<QString> shiftId;
  std::optional<QString> branchId;
  std::optional<QString> approverId;
  std::optional<QString> deviceId;
  std::optional<nlohmann::ordered_json> metadata;  // an object

  // The stored form: all twelve keys, null for an absent value.
  nlohmann::ordered_json toJson() const;
  static QueuedRiskEvent fromJson(const nlohmann::ordered_json& j);
  // What the back end receives (no store or user id).
  nlohmann::ordered_json toRequestBody() const;
};

class RiskEventQueue : public QObject {
  Q_OBJECT
  Q_PROPERTY(int pending READ pending NOTIFY pendingChanged)

 public:
  static constexpr int kMaxEvents = 500;
  static constexpr int kBatchSize = 100;
  static constexpr const char* kPreference = "pos_risk_events_queue_v1";
  static constexpr const char* kUnreadablePreference = "pos_risk_events_queue_v1_unreadable";

  // One per till, made by the composition root; tests make their own. The
  // events go up through `http`, which outlives the queue; its device id is
  // the one each event carries. They wait in `prefs`, which outlives the
  // queue too. Each carries the id of `shift`'s active shift when recorded.
  RiskEventQueue(HttpHelper& http, CacheHelper& prefs, ShiftGuard& shift, QObject* parent = nullptr);

  // Stores the event, then starts an upload (not awaited).
  QCoro::Task<void> record(QString type, nlohmann::ordered_json metadata, std::optional<double> amount = std::nullopt,
                           std::optional<QString> approverId = std::nullopt,
                           std::optional<QString> orderId = std::nullopt);
  QCoro::Task<void> itemRemovedAfterPrint(QString itemName, std::optional<QString> lineId,
                                          std::optional<QString> orderId, QString productId, qint64 quantity,
                                          double amount);
  QCoro::Task<void> priceOverride(std::optional<QString> approverId, QString itemName, std::optional<QString> orderId,
                                  std::optional<QString> productId, std::optional<QString> reason, double newPrice,
                                  double oldPrice);
  QCoro::Task<void> manualDiscount(std::optional<QString> approverId, std::optional<QString> discountType,
                                   std::optional<QString> orderId, std::optional<QString> reason,
                                   std::optional<double> value, std::optional<double> amount);
  QCoro::Task<void> receiptReprinted(std::optional<double> amount, std::optional<QString> orderId,
                                     std::optional<QString> orderNo, QString source);
  QCoro::Task<void> drawerOpenedNoSale(nlohmann::ordered_json metadata);

  // One upload; returns at once while another runs.
  QCoro::Task<void> flush();
  // Waits for a running upload, then runs one more, all within about 6 s.
  QCoro::Task<void> flushAndWait();
  int refreshPending();
  std::vector<QueuedRiskEvent> readAll() const;
  int pending() const { return pending_; }
  bool isFlushing() const { return flushing_; }
  int failureStreak() const { return failureStreak_; }
  // Milliseconds until the scheduled retry; -1 when none.
  qint64 retryInMs() const;

 signals:
  void pendingChanged();
  void flushed();

 private:
  enum class SendOutcome { sent, dropped, retry };
  QCoro::Task<SendOutcome> sendBatch(nlohmann::ordered_json events);
  void writeAll(const std::vector<QueuedRiskEvent>& events);
  // The stored text, when it is not a readable list, kept aside first.
  void keepUnreadableAside();
  void setPending(int n);
  void scheduleRetry();
  bool isMine(const QueuedRiskEvent& e) const;

  HttpHelper& http_;
  CacheHelper& prefs_;
  QPointer<ShiftGuard> shift_;
  int pending_ = 0;
  bool flushing_ = false;
  int failureStreak_ = 0;
  std::unique_ptr<ClockTimer> retry_;
  QRandomGenerator random_;
};

}  // namespace vel
