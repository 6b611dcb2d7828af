#pragma once
// The realtime channel of the branch: at most one connection to the channel
// server, subscribed to the private channel "private-branch." + the branch
// id, whose events it hands on as signals. The composition root makes the
// till's one and hands it to every listener; the main screen and the branch
// choice connect it, the order change feed switches its smart mode.
//
// Live means subscribed: `isConnected` turns true when the server confirms
// the branch channel, not when the socket opens, so a channel the back end
// refuses never counts as a working link. Each authorisation reads the token
// then stored. A connection that breaks comes back by itself, after a
// jittered back-off (1 s doubling to 60 s), and the log says why it broke
// and when it comes back. A refused authorisation (4009, or a refused
// subscription) backs off like any other failure, since the next attempt
// asks the back end again with the token then stored; any other close code
// 4000–4099 (a wrong key, a protocol the server does not speak) stops it
// until the next connect, 4100–4199 waits at least 1 s, and 4200–4299
// comes back at once the first time and backs off while the server keeps
// closing so (one retry at once a minute at most).
#include <QtCore/QObject>
#include <QtCore/QPointer>
#include <QtCore/QString>
#include <nlohmann/json.hpp>

#include <memory>
#include <optional>
#include <random>
#include <vector>

#include "core/realtime/realtime_config.h"
#include "core/time/clock.h"

namespace vel {

class CacheHelper;
class HttpHelper;
class NetStatus;
class PusherLink;

struct StoreSettingsEvent {
  QString reason;  // "" when the event carried none
  bool operator==(const StoreSettingsEvent&) const = default;
  static StoreSettingsEvent fromJson(const nlohmann::ordered_json& data);
};

// One "order.changed" event of the branch, with the members the till reads;
// a text member the event did not carry is an empty text.
struct OrderChangedEvent {
  QString type;
  QString orderId;
  QString status;
  QString paymentStatus;
  QString deliveryUuid;
  QString deliveryStatus;
  QString driverName;
  QString driverPhone;
  QString pickupCode;
  QString itemId;
  QString itemStatus;
  // The order change feed's cursor at this change; none when empty.
  std::optional<QString> cursor;
  // The order's version ("v"): a number truncated toward zero, or a text
  // holding a whole number; none otherwise.
  std::optional<qint64> v;
  std::optional<QString> updatedAt;
  bool operator==(const OrderChangedEvent&) const = default;

  // Read leniently from the event's data: numbers become their text.
  static OrderChangedEvent fromJson(const nlohmann::ordered_json& data);
};

// One "product.availability_changed" event: its availability records.
struct InventoryEvent {
  QString type = QStringLiteral("product.availability_changed");
  std::optional<double> quantity;
  std::vector<nlohmann::ordered_json> products;
  bool operator==(const InventoryEvent&) const = default;
  // "type" as given (empty when absent); the objects of "products".
  static InventoryEvent fromJson(const nlohmann::ordered_json& data);
};

class RealtimeService : public QObject {
  Q_OBJECT
 public:
  static constexpr qint64 kSmartActivityMs = 60'000;
  static constexpr qint64 kSmartPongMs = 10'000;
  static constexpr qint64 kNormalPongMs = 30'000;
  static constexpr qint64 kMaxBackoffMs = 60'000;
  static constexpr qint64 kFailureReportGapMs = 15'000;
  // How long a retry at once after a "come back now" close (4200–4299) is
  // spent: within it such a close backs off as any other failure.
  static constexpr qint64 kAtOnceWindowMs = kMaxBackoffMs;

  // `prefs` gives the branch and the token, `http` the authorisation's way
  // to the back end (its plain client, on the API base), `net` hears of
  // every broken link; all outlive the service.
  RealtimeService(CacheHelper& prefs, HttpHelper& http, NetStatus& net,
                  std::shared_ptr<RealtimeEndpointSource> endpoints, QObject* parent = nullptr);
  ~RealtimeService() override;

  // Opens the connection of the branch now stored unless one for it exists;
  // nothing without a branch, a token or an endpoint. A changed branch moves
  // the connection. It builds its client without a suspension, so calls at
  // once can never build two.
  void connectChannel();
  // Closes everything and stops reconnecting until the next connectChannel.
  void disconnectChannel();
  // A pending reconnect in smart mode happens now, with the back-off started
  // afresh; without a client, connects.
  void reconnectNow();
  // The order feed's mode: 60 s / 10 s ping timing; the server's activity
  // timeout and 30 s otherwise. A change rebuilds a live client.
  void applySmartMode(bool on);

  bool isConnected() const { return connected_; }
  bool hasClient() const { return link_ != nullptr; }
  bool smartModeInForce() const { return smartInForce_; }
  // The back-off: reconnects scheduled since the last live link, and whether
  // one is waiting.
  int reconnectAttempts() const { return attempts_; }
  bool reconnectScheduled() const { return reconnect_.isActive(); }
  qint64 reconnectDelayMs() const { return reconnect_.remainingMs(); }
  // The current socket's ping timing (0 without a socket that said hello).
  qint64 activityTimeoutMs() const;

  // The upper bound of the n-th scheduled reconnect's delay (n from 0).
  static qint64 backoffCapMs(int attempt);

  // Hands one event to the listeners, as the channel does.
  void publishStoreSettings(const StoreSettingsEvent& event) { emit storeSettingsEvent(event); }
  void publishPrinterSettingsUpdated() { emit printerSettingsUpdated(); }
  void publishOrderEvent(const OrderChangedEvent& event) { emit orderEvent(event); }
  void publishInventoryEvent(const InventoryEvent& event) { emit inventoryEvent(event); }
  // A payload that is not a JSON object is dropped.
  void publishPrinterTestRequest(const nlohmann::ordered_json& payload)
  {
    if (payload.is_object()) emit printerTestRequested(payload);
  }

 signals:
  void storeSettingsEvent(const vel::StoreSettingsEvent& event);
  void printerSettingsUpdated();
  void orderEvent(const vel::OrderChangedEvent& event);
  void inventoryEvent(const vel::InventoryEvent& event);
  void printerTestRequested(const nlohmann::ordered_json& payload);
  // Every change of isConnected, never the same value twice in a row.
  void connectedChanged();

 private:
  void setConnected(bool connected);
  void onEstablished(const QString& socketId);
  void onSubscribed();
  void onBroken(int closeCode, const QString& why);
  void onChannelEvent(const QString& event, const nlohmann::ordered_json& data);
  // The wait drawn, for the log.
  qint64 scheduleReconnect(qint64 atLeastMs);
  bool atOnceSpent() const;
  void reopen();
  void dropLink();

  CacheHelper& prefs_;
  QPointer<HttpHelper> http_;
  QPointer<NetStatus> net_;
  std::shared_ptr<RealtimeEndpointSource> endpoints_;
  PusherLink* link_ = nullptr;
  QString branch_;
  bool connected_ = false;
  bool manual_ = false;
  bool smartRequested_ = false;
  bool smartInForce_ = false;
  int attempts_ = 0;
  bool pending_ = false;
  // When the last retry at once after a 4200–4299 close was made.
  std::optional<qint64> atOnceAtMs_;
  // Which socket an authorisation under way belongs to.
  quint64 generation_ = 0;
  ClockTimer reconnect_;
  std::mt19937 random_{std::random_device{}()};
};

}  // namespace vel
