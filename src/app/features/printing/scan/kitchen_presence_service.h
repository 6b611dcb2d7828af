#pragma once
// Whether the branch's kitchen screens are there and reachable: asked of the
// back end every 30 s while the main screen runs, told by the sync pulses in
// between (a pulse spares the next 45 s of asking), and remembered across
// restarts as whether one was registered. Also the switches for paper
// tickets without them, and the report that a ticket went on paper.
#include <QtCore/QObject>
#include <QtCore/QPointer>
#include <QtCore/QDateTime>
#include <QtCore/QString>
#include <nlohmann/json.hpp>
#include <optional>

#include "core/session/store_capabilities.h"

namespace QCoro { template <typename T> class Task; }

namespace vel {

class CacheHelper;
class ClockTimer;
class HttpHelper;

enum class KitchenPresenceState { unknown, none, online, offline };

// One answer about a kitchen test ticket: a failed call with its HTTP status
// (none without an answer), or the ticket id / whether it was acknowledged.
struct KitchenTestTicketReply {
  bool failed = false;
  std::optional<int> status;
  std::optional<QString> ticketId;
  bool acknowledged = false;
};

class KitchenPresenceService : public QObject {
  Q_OBJECT

 public:
  static inline const QString kPresencePath = QStringLiteral("/store/kitchen/presence");
  static inline const QString kRegisteredKey = QStringLiteral("pos_kitchen_kds_registered_v1");
  static constexpr qint64 kPollMs = 30'000;
  static constexpr qint64 kPulseValidMs = 45'000;

  // Follows the "kds" switch of `caps` (gone: on, as it starts); asks and
  // tells the back end through `http` and keeps its facts in `prefs`, which
  // all outlive the service.
  KitchenPresenceService(HttpHelper& http, CacheHelper& prefs, StoreCapabilities& caps, QObject* parent = nullptr);
  ~KitchenPresenceService() override;

  KitchenPresenceState current() const { return current_; }
  // Whether a kitchen display was registered when the presence was last
  // known; none before anything was ever known.
  std::optional<bool> registered() const { return registered_; }

  // Asks now and every 30 s after, until `stop`; a second start does
  // nothing while polling runs.
  void start();
  void stop();
  bool polling() const { return pollTimer_ != nullptr; }

  // The presence after asking: `none` at once, with nothing fetched, while
  // the store's "kds" capability is off; `unknown` when the asking fails.
  // One ask at a time: a caller meanwhile gets the current value.
  QCoro::Task<KitchenPresenceState> refresh();
  // The presence answer's meaning: `registered` and `online` count only as
  // the JSON value true.
  static KitchenPresenceState parse(const nlohmann::ordered_json& body);
  // A sync pulse's "kitchen_online": an object as the presence answer, a
  // bool as online / offline (offline only from online); any other value
  // is ignored. A taken pulse spares the polls of the next 45 s.
  void applyPulse(const nlohmann::ordered_json& value);

  static inline const QString kAutoWithoutKdsKey = QStringLiteral("pos_kitchen_auto_print_no_kds_v1");
  // The capability off, no kitchen display, or presence unknown while the
  // stored fact says none was registered.
  bool branchHasNoKds() const;
  // Paper tickets by themselves when there is no kitchen display: on unless
  // switched off.
  bool loadAutoWithoutKds() const;
  void saveAutoWithoutKds(bool on);
  static inline const QString kAutoWhenOfflineKey = QStringLiteral("pos_kitchen_auto_print_when_kds_offline_v1");
  // Paper tickets by themselves while the kitchen displays are offline: on
  // unless switched off.
  bool loadAutoWhenOffline() const;
  // A paid sale's kitchen ticket prints by itself: the displays, asked
  // again for at most 2 s (then as last seen), are offline and the switch
  // above is on.
  QCoro::Task<bool> ticketPrintsWhileOffline();
  // The three calls below need the service only until their request is
  // sent.
  //
  // Tells the back end the order's kitchen ticket was printed on paper;
  // true for a 2xx answer, false for an empty id or any failure.
  QCoro::Task<bool> markPaperPrinted(QString orderId);
  // POST "/store/kitchen/test-ticket" with {}: the "id" inside "data" as
  // text, none when missing or empty.
  QCoro::Task<KitchenTestTicketReply> sendTestTicket();
  // GET "/store/kitchen/test-ticket/<id>": acknowledged only when "data"'s
  // "acknowledged" is true.
  QCoro::Task<KitchenTestTicketReply> testTicketAcknowledged(QString ticketId);

 signals:
  void presenceChanged();

 private:
  void set(KitchenPresenceState state);
  void rememberRegistered();
  void onCaps();
  bool kdsOn() const { return caps_ && caps_->kdsEnabled(); }

  HttpHelper& http_;
  CacheHelper& prefs_;
  QPointer<StoreCapabilities> caps_;
  KitchenPresenceState current_ = KitchenPresenceState::unknown;
  std::optional<bool> registered_;
  bool kdsEnabled_ = true;
  bool fetching_ = false;
  ClockTimer* pollTimer_ = nullptr;
  std::optional<QDateTime> pulseValidUntil_;
};

}  // namespace vel
