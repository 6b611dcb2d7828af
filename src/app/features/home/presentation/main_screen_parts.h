#pragma once
// What the main screen's live machinery asks of the rest of the till, and
// the events it follows. The base does nothing and tells nothing; the root
// gives the till's own (QML: MainScreenPorts), a test a recording one that
// feeds events by emitting the signals.
#include <QtCore/QObject>
#include <QtCore/QStringList>
#include <QtQml/qqmlregistration.h>
#include <nlohmann/json.hpp>

#include <functional>
#include <optional>
#include <vector>

#include "core/realtime/realtime_service.h"
#include "features/home/presentation/placement_report.h"
#include "core/realtime/sync_listener.h"
#include "features/printing/scan/kitchen_presence_service.h"

class QQuickItem;

namespace vel {

// A single order's change, patched into the orders list in place.
struct OrderPatch {
  QString orderId;
  QString status;
  std::optional<QString> paymentStatus;
  QString deliveryUuid;
  QString deliveryStatus;
  QString driverName;
  QString driverPhone;
  QString pickupCode;
  std::optional<QString> approvedAt;  // ISO-8601, UTC
  QString version;
  bool deliveryOnly = false;
  bool operator==(const OrderPatch&) const = default;
};

class MainScreenPorts : public QObject {
  Q_OBJECT
  // The navigation's badges.
  Q_PROPERTY(QString ordersBadgeText READ ordersBadgeText NOTIFY badgesChanged)
  Q_PROPERTY(bool ordersBadgePulses READ ordersBadgePulses NOTIFY badgesChanged)
  Q_PROPERTY(QString devicesDot READ devicesDot NOTIFY badgesChanged)
  Q_PROPERTY(bool unreadNotifications READ unreadNotifications NOTIFY badgesChanged)
  Q_PROPERTY(QString storeName READ storeName NOTIFY badgesChanged)
  // The header's status row: the landscape bar that carries it, and its
  // kitchen-display chip ("online", "offline" or "").
  Q_PROPERTY(bool statusBarShown READ statusBarShown NOTIFY statusChanged)
  Q_PROPERTY(QString kitchenChip READ kitchenChip NOTIFY statusChanged)
  Q_PROPERTY(QString syncHealthText READ syncHealthText NOTIFY statusChanged)

 public:
  using QObject::QObject;

  // ---- The realtime channel and the sync listener ----
  virtual void connectRealtime() {}
  virtual void disconnectRealtime() {}
  virtual bool realtimeConnected() const { return false; }
  virtual void startSyncListener() {}
  virtual void stopSyncListener() {}
  virtual void pauseSyncListener() {}
  virtual void resumeSyncListener() {}
  virtual void nudgeSyncListener(const QString&) {}
  virtual bool syncListenerActive() const { return false; }

  // ---- The background services, in the order the delayed start runs them ----
  virtual void startKitchenPresence() {}
  virtual void startPeripheralHeartbeat() {}
  virtual void startPendingPrints() {}
  virtual void startDevicePublish() {}
  virtual void startRemoteTestPrint() {}
  virtual void startEntitlements() {}
  virtual void refreshEntitlements(bool /*force*/) {}
  virtual void resumeOrdersPolling() {}
  virtual void reloadStoreSettings() {}
  virtual void fetchNotificationsSilently() {}
  virtual void startOfflineSession() {}
  virtual void startLanSession() {}
  // When the screen closes.
  virtual void endLanSession() {}
  virtual void stopEntitlements() {}
  virtual void stopKitchenPresence() {}
  virtual void applyKitchenPulse(bool /*online*/) {}

  // ---- The orders list, the alerts and the sounds ----
  virtual void refreshOrders() {}
  virtual void refreshPendingApprovalCount() {}
  // The count the list shows; none while it knows none.
  virtual std::optional<int> listedPendingApprovals() const { return std::nullopt; }
  virtual void removeOrderLocally(const QString&) {}
  virtual void patchOrderLocally(const OrderPatch&) {}
  // True when the order was newly marked.
  virtual bool markCustomerArrivedLocally(const QString&) { return false; }
  virtual void patchItemStatusLocally(const QString&, const QString&, const QString&) {}
  // The ids of the orders the delta newly added.
  virtual QStringList applyDelta(const OrderDelta&) { return {}; }
  // The new-order alert, for every order created in one window.
  virtual void offerNewOrders(const QStringList&) {}
  virtual void resolveNewOrder(const QString&) {}
  virtual void printIncomingIfNew(const QString&) {}
  virtual void bumpOrdersUnseen() {}
  virtual void playNewOnlineOrder() {}
  virtual void playCustomerArrived() {}
  virtual void noteOrderStamp(const QString&, const QString&) {}

  // ---- The table order, the catalog and the main state ----
  virtual void refreshTableOrder() {}
  virtual bool tableOrderOpen() const { return false; }
  virtual void refreshTableOrderIfDeltaMatches(const OrderDelta&) {}
  virtual void followCatalogVersion(const QString&) {}
  virtual bool largeCatalogTier() const { return false; }
  virtual void syncLargeCatalog() {}
  virtual void applyAvailability(const std::vector<nlohmann::ordered_json>&) {}

  // ---- The open cart's autosave ----
  // Written and on disk when this returns: the till may end right after.
  virtual void commitCartAutosave() {}
  // Starts the write and returns (the till goes to the background).
  virtual void saveCartAutosave() {}

  // ---- Reactions to the main state's placement reports ----
  // A sale saved offline: the offline queue's view reloads, then its
  // receipt and kitchen ticket print (neither awaited).
  virtual void reloadOfflineSync() {}
  virtual void printOfflineReceipt(const PlacementReport&) {}
  virtual void printOfflineKitchenTicket(const PlacementReport&) {}
  // The branch sheet, then a notice when a branch was chosen.
  virtual void askForBranch() {}
  virtual void promptPayNeedsShift() {}
  virtual void promptShiftInCount(const QString& /*message*/) {}

  // ---- After the screen's first frame ----
  // The first-run gates (an open shift, the stale-shift warning, the
  // notification pre-prompt), once per sign-in, their dialogs over `screen`.
  virtual void startFirstRunGates(QQuickItem* /*screen*/) {}

  // ---- Notices and leaving ----
  virtual void showInfo(const QString& /*text*/) {}
  virtual bool cartHasLines() const { return false; }
  // Asks whether to leave the till (the message that the cart stays saved
  // only when it has lines); `answer` is called once with the choice.
  virtual void askToLeave(bool /*cartHasLines*/, std::function<void(bool)> answer) { answer(false); }
  // Closes the till's window, as its close button does.
  virtual void closeTill() {}

  // ---- The badges' sources ----
  virtual int ordersUnseen() const { return 0; }
  virtual int pendingApprovals() const { return 0; }
  virtual QString devicesDot() const { return {}; }
  virtual bool unreadNotifications() const { return false; }
  virtual QString storeName() const { return {}; }
  QString ordersBadgeText() const;
  bool ordersBadgePulses() const;

  // ---- The status row's sources ----
  virtual bool busyToggleAllowed() const { return false; }
  virtual KitchenPresenceState kitchenPresence() const { return KitchenPresenceState::unknown; }
  virtual SyncHealth syncHealth() const { return SyncHealth::off; }
  bool statusBarShown() const;
  QString kitchenChip() const;
  // The live-link chip's text in the interface's language; "" while the
  // link is not degraded.
  QString syncHealthText() const;

  // The main screen is up: its first frame is out and it has not closed.
  // An opened notification is routed only then; one that came before waits
  // for the first frame.
  // Counted per screen: a screen made again at sign-in may draw before
  // the one it replaces has closed.
  bool screenDrawn() const { return drawnScreens_ > 0; }
  void noteScreenDrawn(bool drawn)
  {
    const bool before = screenDrawn();
    drawnScreens_ += drawn ? 1 : -1;
    if (screenDrawn() != before) emit screenDrawnChanged();
  }

 signals:
  void orderEvent(const vel::OrderChangedEvent& event);
  void inventoryEvent(const vel::InventoryEvent& event);
  void orderDelta(const vel::OrderDelta& delta);
  void pulse(const vel::SyncPulse& pulse);
  // A push message arrived while the till is open.
  void pushReceived();
  // The store capabilities changed.
  void capabilitiesChanged();
  // A rights refresh changed something; `before` is the visible list the
  // refresh started from.
  void rightsChanged(const QStringList& before);
  void badgesChanged();
  // The kitchen display's presence or the live link's health changed.
  void statusChanged();
  void screenDrawnChanged();

 private:
  int drawnScreens_ = 0;
};

}  // namespace vel
