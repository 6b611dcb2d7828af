#pragma once
// Whether the branch's kitchen screens are there and reachable (least form:
// the presence value and its kitchen-capability switch), the switch for
// paper tickets without them, and the report that a ticket went on paper.
#include <QtCore/QObject>
#include <QtCore/QPointer>
#include <QtCore/QString>
#include <functional>
#include <optional>

#include "core/session/store_capabilities.h"

namespace QCoro { template <typename T> class Task; }

namespace vel {

class CacheHelper;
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
  // Asks the back end for the presence; set by the device-setup code. While
  // it is empty a refresh with kitchen screens on keeps the current value.
  using Fetch = std::function<QCoro::Task<KitchenPresenceState>()>;

  // Follows the "kds" switch of `caps` (gone: on, as it starts); tells the
  // back end through `http` and reads the paper switch from `prefs`, which
  // both outlive the service.
  KitchenPresenceService(HttpHelper& http, CacheHelper& prefs, StoreCapabilities& caps, QObject* parent = nullptr)
      : QObject(parent), http_(http), prefs_(prefs), caps_(&caps) {}

  KitchenPresenceState current() const { return current_; }
  void setFetch(Fetch fetch) { fetch_ = std::move(fetch); }

  // The presence after asking: `none` at once, with nothing fetched, while
  // the store's "kds" capability is off; `unknown` when the asking fails.
  QCoro::Task<KitchenPresenceState> refresh();

  static inline const QString kAutoWithoutKdsKey = QStringLiteral("pos_kitchen_auto_print_no_kds_v1");
  // The capability off, no kitchen display, or presence unknown while no
  // kitchen display has been seen by this service yet.
  bool branchHasNoKds() const;
  // Paper tickets by themselves when there is no kitchen display: on unless
  // switched off.
  bool loadAutoWithoutKds() const;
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

  HttpHelper& http_;
  CacheHelper& prefs_;
  QPointer<StoreCapabilities> caps_;
  KitchenPresenceState current_ = KitchenPresenceState::unknown;
  bool seenKds_ = false;
  Fetch fetch_;
};

}  // namespace vel
