#pragma once
// When the till sends kitchen tickets by hand (least form: the in-force test),
// and which products are served at the counter.
#include <QtCore/QDateTime>
#include <QtCore/QHash>
#include <QtCore/QObject>
#include <QtCore/QPointer>
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <nlohmann/json.hpp>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace QCoro { template <typename T> class Task; }

namespace vel {

class CacheHelper;
class HttpHelper;
class KitchenSendNotifier;
class ProductKitchenRoutes;
class StoreCapabilities;

// In index order.
enum class KitchenLineState { fresh, held, sent, counter };

// What the kitchen send needs of one cart line: its identity (ticks and the
// server record hang on it, so a copy() of a line starts over), whether it
// is already on the server order, and its product.
struct KitchenLineRef {
  quint64 identity = 0;
  bool isServerLine = false;
  QString productId;
};

struct KitchenFreshEntry {
  QString productId;
  bool ticked = true;
  bool operator==(const KitchenFreshEntry&) const = default;
};

// Which new lines of a cart go to the kitchen now and which held ones fire.
struct KitchenFirePlan {
  std::vector<KitchenFreshEntry> freshEntries;
  QStringList heldTicked;
  QStringList knownServerIds;

  bool anyFreshUnticked() const;
  int tickedFresh() const;
  bool partial() const { return anyFreshUnticked() && tickedFresh() > 0; }
};

struct KitchenFireResult {
  bool ok = false;
  QStringList firedIds;
  std::optional<nlohmann::ordered_json> order;  // an object
  bool offline = false;
  std::optional<QString> code;
  std::optional<QString> message;
  // The fire request's idempotency key (none without a request).
  std::optional<QString> key;
};

// The answer of switching the store's kitchen send mode: a text to show,
// or that a manager has to approve the change first.
struct KitchenModeResult {
  std::optional<QString> error;
  bool needsApproval = false;
  bool operator==(const KitchenModeResult&) const = default;
};

// The manager gate's reading of a refusal naming a permission the approver
// lacks: its text, or none. Handed in by the settings row that asks.
using KitchenApproverCheck = std::function<std::optional<QString>(const nlohmann::ordered_json& body, bool arabic)>;

// The key of the one fire waiting for its answer. A fire that met no answer
// keeps it, so the same fire sent again is the same write for the back end;
// an answer, or a fire of another order or other ids, starts a new one.
class KitchenFireKeys {
 public:
  QString keyFor(const QString& orderId, const QStringList& ids);
  void answered(const QString& orderId, const QStringList& ids);

 private:
  static QString signatureOf(const QString& orderId, const QStringList& ids);
  QString signature_;
  QString key_;
};

// The answer of adding held lines: the updated order (an object) or the
// reason it failed.
struct KitchenAddResult {
  bool ok = false;
  std::optional<nlohmann::ordered_json> order;
  bool noResponse = false;
  std::optional<QString> message;  // the error body's "message" when not blank
};

// The till's kitchen send: the manual or automatic mode (the stored choice,
// the store's capabilities and the KITCHEN module), each new line's tick,
// the kitchen state the server orders gave their lines, and the counter
// routes the catalogs noted. The composition root makes one for the till
// and hands it to the cart's kitchen send, the main state's placement, the
// cart (for the server lines it loads) and the kitchen tickets; a test makes
// its own. On the UI thread only.
class KitchenSend : public QObject {
  Q_OBJECT

 public:
  // `http`: the helper its settings, held lines and fires go through; it
  // outlives the kitchen send. `prefs`: the store of the mode and the
  // branch its requests name; it outlives the helper.
  // `caps`: the store capabilities whose "kds" switch it reads and follows,
  // and which the settings answer corrects; the root gives the till's.
  // Without them (or once they are gone) the switch is on, as it starts.
  // `routes`: the counter routes the till's catalogs note; none: a book of
  // its own.
  KitchenSend(HttpHelper& http, CacheHelper& prefs, StoreCapabilities* caps = nullptr,
              std::shared_ptr<ProductKitchenRoutes> routes = nullptr, QObject* parent = nullptr);
  ~KitchenSend() override;

  // Manual kitchen sending is in force while its own setting is on, the
  // "kds" capability is enabled and the KITCHEN module is enabled. A failing
  // module test does not stop the kitchen.
  bool inForce(bool ownSettingOn) const;
  bool followsCapabilities() const;

  // The counter routes of the products read on the UI thread.
  const std::shared_ptr<ProductKitchenRoutes>& productRoutes() const { return routes_; }

  // --- Mode (kitchen_send.cpp) ---
  static inline const QString kModeKey = QStringLiteral("kitchen_send_mode_v1");
  static constexpr qint64 kRefreshGapMs = 300'000;
  // The listenables: the mode in force and the tick counter. Made when first
  // asked, so the stored choice is read once the preferences are open.
  KitchenSendNotifier& notifier();
  // The stored choice is manual and the gates hold, read now.
  bool isManual();
  bool storedManual();
  // Stores the choice, recomputes the mode and writes the preference.
  void setLocal(bool manual);
  // Reads the store's setting unless it was asked for 300 s ago or less.
  // Failures are ignored.
  QCoro::Task<void> refresh(bool force = false);
  void applyPayload(const nlohmann::ordered_json& body);
  // Asks the back end to switch the store to the manual (or automatic)
  // kitchen send, with a manager's approval when one is given (a PIN that is
  // not empty). Success stores the mode; a failure leaves the stored choice
  // as it was and is worded for the cashier. Never throws.
  QCoro::Task<KitchenModeResult> setManual(bool manual, bool arabic, std::optional<QString> approverId = std::nullopt,
                                           std::optional<QString> supervisorPin = std::nullopt,
                                           KitchenApproverCheck approverMissing = {});

  // --- Lines ---
  KitchenLineState stateOf(const KitchenLineRef& line);
  bool isTicked(const KitchenLineRef& line);
  void setTicked(quint64 identity, bool ticked);
  bool isPending(const KitchenLineRef& line);
  // Whether the line belongs on a printed kitchen ticket: every line, but in
  // the manual send a fresh or held line only once it is ticked.
  bool printsOnKitchenTicket(const KitchenLineRef& line);
  int pendingCount(const std::vector<KitchenLineRef>& lines);
  int tickedCount(const std::vector<KitchenLineRef>& lines);
  static KitchenLineState lineStateFromJson(const std::optional<QString>& state);
  void rememberServerLine(quint64 identity, const std::optional<QString>& sentAt, const std::optional<QString>& state,
                          const std::optional<QString>& serverItemId);
  std::optional<QDateTime> sentAt(quint64 identity);
  std::optional<QString> serverIdOf(quint64 identity);
  static QString labelFor(KitchenLineState state, bool arabic, const std::optional<QDateTime>& sentAt = std::nullopt);

  // --- Plan, hold and fire ---
  // None unless manual sending is in force.
  std::optional<KitchenFirePlan> planFor(const std::vector<KitchenLineRef>& lines);
  static QStringList matchFreshIds(const std::optional<nlohmann::ordered_json>& order, const KitchenFirePlan& plan);
  // PATCH the new lines held. The caller keeps the key of a batch until it
  // succeeds or the batch changes, so a retry after a lost answer is the
  // same write. The requests of these three hold only the helper, so they
  // run to their end when the kitchen send goes meanwhile.
  QCoro::Task<KitchenAddResult> addHeldLines(QString orderId, nlohmann::ordered_json items, QString idempotencyKey);
  QCoro::Task<KitchenFireResult> fire(QString orderId, QStringList ids);
  // The order as the back end holds it now, none when it cannot be read.
  QCoro::Task<std::optional<nlohmann::ordered_json>> fetchOrder(QString orderId);
  // After placing an order with a plan (placed with its kitchen tickets held
  // while some new line is unticked): fires the ticked new lines of a held
  // order; the text to show, or none, and the order as the back end last
  // answered it (the fire's answer, else `placed`, the place-order answer's
  // order).
  struct AfterPlaced {
    std::optional<QString> text;
    std::optional<nlohmann::ordered_json> order;
  };
  QCoro::Task<AfterPlaced> afterPlaced(QString orderId, KitchenFirePlan plan,
                                      std::optional<nlohmann::ordered_json> placed, bool arabic);
  // An offline sale with kitchen lines: the note for its saved notice
  // (held when some new line is unticked), none without such lines.
  static std::optional<QString> offlineNotice(const std::optional<KitchenFirePlan>& plan, bool arabic);
  // Marks an offline payload "hold_kitchen" when some new line is unticked,
  // so the upload places it with its kitchen tickets held.
  static void decorateOffline(nlohmann::ordered_json& payload, const std::optional<KitchenFirePlan>& plan);

 private:
  struct ServerLine {
    std::optional<QString> id;
    KitchenLineState state = KitchenLineState::sent;
    std::optional<QDateTime> sentAt;
  };
  // The stored choice, read when first needed.
  bool& stored();
  void recompute();

  HttpHelper& http_;
  CacheHelper& prefs_;
  QPointer<StoreCapabilities> caps_;
  std::shared_ptr<ProductKitchenRoutes> routes_;
  std::unique_ptr<KitchenSendNotifier> notifier_;
  // Shared with the fires still waiting when the kitchen send goes.
  std::shared_ptr<KitchenFireKeys> fireKeys_ = std::make_shared<KitchenFireKeys>();
  bool loaded_ = false;
  bool storedManual_ = false;
  std::optional<QDateTime> lastRefreshAt_;
  QHash<quint64, bool> ticks_;
  QHash<quint64, ServerLine> server_;
};

}  // namespace vel
