#pragma once
// The till's side of the LAN link to kitchen screens: the on/off switch and
// the pairing code, the scope (store, branch, this till) and the signing
// key, the HTTP server bound while the link is on during a signed-in period,
// the beacon that tells the shop's network where the till is, and the
// ticket log it serves: a ticket for every sale placed or kept offline and
// for every line fired later, the screens' requests (ping, tickets by
// number, status posts) and the statuses sent on to the back end. Also the
// table names its tickets carry. The composition root owns the till's one;
// the live cart notes its tables through the cart's ports.
#include <QtCore/QByteArray>
#include <QtCore/QDateTime>
#include <QtCore/QHash>
#include <QtCore/QList>
#include <QtCore/QObject>
#include <QtCore/QString>

#include <memory>
#include <optional>

#include "core/lan_link/lan_http_server.h"
#include "core/lan_link/lan_hub_ports.h"
#include "core/lan_link/lan_link_protocol.h"
#include "core/lan_link/lan_link_scope.h"
#include "core/lan_link/lan_ticket_log.h"

namespace QCoro { template <typename T> class Task; }

namespace vel {

class CacheHelper;
class ClockTimer;
class KitchenSend;
class LanHttpServer;
class StoreCapabilities;

// A table's names as kitchen tickets show them; each side is filled from the
// other when only one was known.
struct LanTableNames {
  QString nameAr;
  QString nameEn;
  bool operator==(const LanTableNames&) const = default;
};

enum class LanHubPhase { off, starting, running, portBusy, noStore, error };
QString lanHubPhaseName(LanHubPhase phase);

// A kitchen screen the hub has heard from.
struct LanKdsDevice {
  QString id;
  QString address;
  QDateTime lastSeen;
  // The screen's own name; blank while its requests carry none.
  QString name;
  bool operator==(const LanKdsDevice&) const = default;
};

struct LanHubState {
  bool enabled = false;
  LanHubPhase phase = LanHubPhase::off;
  std::optional<QString> code;
  std::optional<QString> ip;
  QList<LanKdsDevice> devices;
  bool operator==(const LanHubState&) const = default;
};

// A kitchen screen changed a ticket's status.
struct LanStatusEvent {
  std::optional<QString> serverOrderId;
  QString status;
};

// What the application's lifecycle tells the hub.
enum class LanAppState { resumed, inactive, paused, detached };

class LanHub : public QObject {
  Q_OBJECT

 public:
  static inline const QString kEnabledKey = QStringLiteral("lan_link_enabled_v1");
  static inline const QString kCodeKey = QStringLiteral("lan_link_code_v1");
  static constexpr qint64 kBeaconMs = 3'000;
  // The till's address is chosen again every fifth beat.
  static constexpr int kRefreshEveryBeats = 5;
  static constexpr int kMaxTableNames = 500;
  static constexpr int kMaxSyncedIds = 2000;
  static constexpr int kMaxDevices = 20;
  static constexpr int kMaxIdLength = 64;
  static constexpr qint64 kStatusWindowMs = 24LL * 3'600'000;
  // Guessing the code online: this many wrong signatures within a minute
  // from one address, and its requests are refused unchecked for a while,
  // twice as long each time, up to a quarter of an hour.
  static constexpr int kGuessesPerMinute = 10;
  static constexpr qint64 kGuessWindowMs = 60'000;
  static constexpr qint64 kFirstLockMs = 60'000;
  static constexpr qint64 kLongestLockMs = 900'000;
  static constexpr int kMaxGuessers = 256;

  // Keeps its switch and code in `prefs` (the code in the secret store) and
  // reads the signed-in store there; reaches the network only as `scope`
  // allows. `ports` and `kitchen` (whose modes and ticks decide which lines
  // a ticket carries) outlive it.
  LanHub(CacheHelper& prefs, LanLinkScope scope, LanHubPorts& ports, KitchenSend& kitchen, QObject* parent = nullptr);
  ~LanHub() override;

  // Kitchen tickets are served only while the "kds" capability of `caps`
  // and the KITCHEN module of the user signed in with `prefs` are both
  // enabled; any failure counts as off.
  static bool kitchenSwitchOn(const CacheHelper& prefs, StoreCapabilities& caps);

  const LanHubState& state() const { return state_; }
  LanTicketLog& tickets() { return log_; }

  // The signed-in period: the switch, the code and the ticket log are read
  // at its start, and the server runs within it while the switch is on.
  void startSession();
  void endSession();
  bool active() const { return active_; }
  // The switch shows the change at once and it is kept; on serves (within
  // the signed-in period), off stops serving.
  void setEnabled(bool enabled);
  // A new pairing code: the screens paired with the old one are refused
  // until the new one is typed into them. False, with the code in force
  // kept, when the new one could not be stored.
  QCoro::Task<bool> rotateCode();
  void didChangeAppLifecycleState(LanAppState state);

  // A kitchen screen's request against the current key, clock and replay
  // memory: the first failing check decides (no key or header, the time,
  // the signature over the path with or without its query, a repeat).
  LanAuthResult verify(const LanHttpRequest& request, const QString& method, const QString& body);

  // The address the server listens on while running (the configured one,
  // or the one the system gave for port 0).
  quint16 servingPort() const;
  int generation() const { return generation_; }
  std::optional<QString> pos() const { return pos_; }
  std::optional<QString> storeId() const { return store_; }
  std::optional<QString> branchId() const { return branch_; }
  bool hasKey() const { return key_.has_value(); }

  // How well an address of an interface suits the kitchen screens: Wi-Fi
  // and wired names up, tunnels and mobile data down, private addresses up,
  // carrier-grade NAT down.
  static int rank(const QString& interfaceName, const QString& address);
  // Where the beacon goes: the limited broadcast, then the directed
  // broadcast of the till's network (from the prefix when known, else the
  // address's first three parts).
  static QStringList broadcastTargets(const std::optional<QString>& ip, int prefix);

  // Remembers the names of a table (chosen, or its order loaded) for the
  // tickets. Blank ids and names count as absent; with no name nothing is
  // kept. Memory only; a map past its cap starts again empty.
  void noteTable(const std::optional<QString>& tableId, const std::optional<QString>& nameAr,
                 const std::optional<QString>& nameEn);
  // The names noted for the table; none when it was never noted.
  std::optional<LanTableNames> tableNames(const QString& tableId) const;

  // A sale kept offline has gone up: its ticket is that back-end order's
  // from now on, and the statuses waiting for it go out. Blank ids are
  // ignored; the ids are also kept in memory, a map past its cap starting
  // again empty.
  void noteSynced(const QString& clientOrderId, const QString& serverOrderId);
  // The back-end id noted for a client order id; none before its upload.
  std::optional<QString> serverOrderId(const QString& clientOrderId) const;

  // The kitchen ticket of a sale just placed (`orderId` and `orderNo` its
  // back-end id and display number) or kept offline. Nothing while the link
  // does not serve or the kitchen is off, for a sale held for approval or
  // closed, for an offline sale whose kitchen part is held, or when no line
  // is for the kitchen; a second call for the same sale adds nothing.
  void recordPlaced(const LanPlacedOrder& draft, const std::optional<KitchenFirePlan>& plan, bool offline = false,
                    const std::optional<QString>& orderId = std::nullopt,
                    const std::optional<QString>& orderNo = std::nullopt);
  // The add-on ticket of lines fired later, from the order the back end
  // answered with; `key` is the fire request's, so a second call with it
  // adds nothing.
  void recordFired(const QString& orderId, const QStringList& firedItemIds,
                   const std::optional<nlohmann::ordered_json>& order, const QString& key);
  // Sends the statuses the screens reported to the back end, oldest first,
  // as far as it goes; one at a time, and one asked for meanwhile runs once
  // more after it.
  void flushOutbox();
  bool flushing() const { return flushing_; }

  // One request of a kitchen screen, read whole, as the server under
  // `generation` hands it over: always an answer.
  LanHttpReply handle(const LanHttpRequest& request, int generation);
  // The refusal of a request whose path or method is not served, before
  // its body is read; none for a served route.
  static std::optional<LanHttpReply> refuseRoute(const LanHttpRequest& head);

 signals:
  void stateChanged();
  void statusEvent(const vel::LanStatusEvent& event);

 private:
  void publish(LanHubState next);
  void switchCode(const QString& code);
  void loadSettings();
  QString newCode();
  bool readScope();
  void deriveKey();
  QCoro::Task<void> ensureRunning(bool forceCheck);
  void bind();
  void completeBind(int generation);
  void stopServing(LanHubPhase phase = LanHubPhase::off);
  void startBeacon();
  void beat();
  void refreshIp();
  void observeLifecycle();
  QCoro::Task<void> runFlush();
  nlohmann::ordered_json ticketsBody(const std::optional<QString>& since);
  LanHttpReply status(const QString& body, int generation, const LanHttpRequest& request);
  nlohmann::ordered_json pingBody();
  LanHttpReply refusal(LanAuthResult verdict, qint64 nowMs) const;
  void seen(const LanHttpRequest& request, const std::optional<QString>& deviceId);
  bool lockedOut(const QString& address, qint64 nowMs) const;
  void noteGuess(const QString& address, LanAuthResult verdict, qint64 nowMs);

  // The wrong signatures of one address and how long it is refused.
  struct Guesses {
    QList<qint64> recent;
    qint64 lockedUntilMs = 0;
    qint64 nextLockMs = kFirstLockMs;
  };

  CacheHelper& prefs_;
  LanLinkScope scope_;
  LanHubPorts& ports_;
  KitchenSend& kitchen_;
  LanHubState state_;
  LanReplayCache replay_;
  QList<LanKdsDevice> deviceMap_;
  std::unique_ptr<LanHttpServer> server_;
  std::unique_ptr<LanBeaconSocket> beacon_;
  ClockTimer* beaconTimer_ = nullptr;
  bool observing_ = false;
  bool active_ = false;
  int beats_ = 0;
  int generation_ = 0;
  std::optional<QString> store_;
  std::optional<QString> branch_;
  std::optional<QString> pos_;
  std::optional<QByteArray> key_;
  int ipPrefix_ = -1;
  LanTicketLog log_;
  QHash<QString, LanTableNames> tableNames_;
  QHash<QString, QString> syncedIds_;
  QHash<QString, Guesses> guesses_;
  bool flushing_ = false;
  bool flushAgain_ = false;
};

}  // namespace vel
