#pragma once
// The main screen's neighbours as the running till answers them: the
// navigation host over the main state and the live cart, and the parts the
// screen's live machinery starts, stops and updates: the orders list's
// loads, patches and deltas and the new-order alert are the orders
// module's. Services this build does not have yet (the peripheral heartbeat,
// the LAN hub session) do nothing here until their subsystems bring them.
#include <QtCore/QPointer>

#include <memory>

#include "features/onboarding/domain/first_run_gates.h"
#include "core/session/store_capabilities.h"
#include "core/theme/pos_theme_controller.h"
#include "features/home/presentation/adaptive_navigation.h"
#include "features/home/presentation/main_screen_parts.h"
#include "features/notifications/presentation/notifications_cubit.h"
#include "features/notifications/services/fcm_service.h"
#include "features/sounds/pos_sound_service.h"

namespace vel {

class AppProviders;
class EntitlementsRefresher;
class KitchenPresenceService;
class LanHub;
class DeviceHeartbeat;
class LivePeripheralStatus;
class NewOrderAlertController;
class OrdersListCubit;
class OrdersUnseen;
class TillScreenPaper;
class OfflineSyncModule;
class OrdersModule;
class RealtimeService;
class SyncListener;
class OrderStamps;
class OutboxReplay;
class ShiftPaymentGate;
class VoDialogPresenter;

class TillNavigationPorts final : public NavigationPorts {
 public:
  TillNavigationPorts(AppProviders& providers, OrdersUnseen& unseen, StoreCapabilities& capabilities,
                      OrdersListCubit& ordersList)
      : providers_(providers), unseen_(&unseen), capabilities_(&capabilities), ordersList_(&ordersList) {}
  std::vector<SideBarModel> visibleList() override;
  int storedPosition() override;
  void storePosition(int position) override;
  QString shownPane() override;
  bool shownHideOrder() override;
  void selectWidget(const QString& pane, bool hideOrder) override;
  void clearOrdersUnseen() override;
  void clearTableOrderForMenuTab() override;
  void resetOrdersPagination() override;

 private:
  // The root's holders: the navigation goes before them.
  AppProviders& providers_;
  QPointer<OrdersUnseen> unseen_;
  QPointer<StoreCapabilities> capabilities_;
  QPointer<OrdersListCubit> ordersList_;
};

struct TillMainScreenServices {
  AppProviders& providers;
  EntitlementsRefresher& entitlements;
  KitchenPresenceService& kitchens;
  OrdersUnseen& unseen;
  std::shared_ptr<TillScreenPaper> screenPaper;
  DeviceHeartbeat& heartbeat;
  OfflineSyncModule& offlineSync;
  // The parked carts' autosaver, once every module is made; the orders list
  // and the new-order alert.
  OrdersModule& orders;
  RealtimeService& realtime;
  SyncListener& sync;
  // Fed with the stamps of the realtime order events.
  std::shared_ptr<OrderStamps> stamps;
  StoreCapabilities& capabilities;
  // Whether the header names the store, and the badges' colours.
  PosThemeController& theme;
  // The shift prompts and the question before leaving the till.
  std::shared_ptr<VoDialogPresenter> dialogs;
  // Whether the first-run gates ran, which the root's sign-out resets.
  std::shared_ptr<FirstRunGates> firstRunGates;
  // The peripheral lines the devices dot follows.
  LivePeripheralStatus& peripherals;
  // The kitchen screens' LAN link, which serves within the main screen's
  // signed-in period.
  LanHub& lanHub;
  // The online-order alert and the customer-arrived sound.
  PosSoundService& sounds;
  // The unread bell and the feed's first quiet load.
  NotificationsCubit& notifications;
  // The notification pre-prompt of the first-run gates.
  FcmService& fcm;
};

class TillMainScreenPorts final : public MainScreenPorts {
  Q_OBJECT

 public:
  explicit TillMainScreenPorts(TillMainScreenServices services, QObject* parent = nullptr);

  void connectRealtime() override;
  void disconnectRealtime() override;
  bool realtimeConnected() const override;
  void startSyncListener() override;
  void stopSyncListener() override;
  void pauseSyncListener() override;
  void resumeSyncListener() override;
  void nudgeSyncListener(const QString& reason) override;
  bool syncListenerActive() const override;
  void noteOrderStamp(const QString& orderId, const QString& stamp) override;

  void startKitchenPresence() override;
  void stopKitchenPresence() override;
  void applyKitchenPulse(bool online) override;
  void startPeripheralHeartbeat() override;
  void startEntitlements() override;
  void refreshEntitlements(bool force) override;
  void stopEntitlements() override;
  void reloadStoreSettings() override;

  void resumeOrdersPolling() override;
  void refreshOrders() override;
  void refreshPendingApprovalCount() override;
  std::optional<int> listedPendingApprovals() const override;
  void removeOrderLocally(const QString& orderId) override;
  void patchOrderLocally(const OrderPatch& patch) override;
  bool markCustomerArrivedLocally(const QString& orderId) override;
  void patchItemStatusLocally(const QString& orderId, const QString& itemId, const QString& itemStatus) override;
  // Merged when the delta's fetches end; its new orders print then.
  QStringList applyDelta(const OrderDelta& delta) override;
  void offerNewOrders(const QStringList& ids) override;
  void resolveNewOrder(const QString& id) override;
  void bumpOrdersUnseen() override;
  void playNewOnlineOrder() override;
  void playCustomerArrived() override;
  void refreshTableOrder() override;
  bool tableOrderOpen() const override;
  void refreshTableOrderIfDeltaMatches(const OrderDelta& delta) override;
  void followCatalogVersion(const QString& version) override;
  bool largeCatalogTier() const override;
  void syncLargeCatalog() override;
  void applyAvailability(const std::vector<nlohmann::ordered_json>& records) override;

  void askForBranch() override;
  void promptPayNeedsShift() override;
  void promptShiftInCount(const QString& message) override;
  // The shift's payment gate, whose prompts and stale-shift warning these
  // parts show; set by the shift module.
  void setShiftGate(std::shared_ptr<ShiftPaymentGate> gate);
  bool hasShiftGate() const { return shiftGate_ != nullptr; }
  void startOfflineSession() override;
  void startLanSession() override;
  void endLanSession() override;
  void reloadOfflineSync() override;
  void printOfflineReceipt(const PlacementReport& report) override;
  void printOfflineKitchenTicket(const PlacementReport& report) override;
  void printIncomingIfNew(const QString& orderId) override;

  void commitCartAutosave() override;
  void saveCartAutosave() override;
  void showInfo(const QString& text) override;
  void startFirstRunGates(QQuickItem* screen) override;
  bool cartHasLines() const override;
  void askToLeave(bool cartHasLines, std::function<void(bool)> answer) override;
  void closeTill() override;

  int ordersUnseen() const override;
  int pendingApprovals() const override;
  QString devicesDot() const override;
  bool unreadNotifications() const override;
  void fetchNotificationsSilently() override;
  QString storeName() const override;
  bool busyToggleAllowed() const override;
  KitchenPresenceState kitchenPresence() const override;
  SyncHealth syncHealth() const override;

 private:
  // The root's holders: the parts go before them.
  AppProviders& providers_;
  QPointer<EntitlementsRefresher> entitlements_;
  QPointer<OrdersListCubit> ordersList_;
  QPointer<NewOrderAlertController> newOrders_;
  QPointer<KitchenPresenceService> kitchens_;
  QPointer<OrdersUnseen> unseen_;
  std::shared_ptr<TillScreenPaper> screenPaper_;
  QPointer<DeviceHeartbeat> heartbeat_;
  QPointer<LivePeripheralStatus> peripherals_;
  QPointer<LanHub> lanHub_;
  QPointer<PosSoundService> sounds_;
  QPointer<NotificationsCubit> notifications_;
  QPointer<FcmService> fcm_;
  OfflineSyncModule& offlineSync_;
  OrdersModule& orders_;
  RealtimeService& realtime_;
  SyncListener& sync_;
  std::shared_ptr<OrderStamps> stamps_;
  // The offline queue's upload, which the feed runs before each catch-up
  // while the main screen is shown.
  std::shared_ptr<OutboxReplay> outboxReplay_;
  QPointer<PosThemeController> theme_;
  std::shared_ptr<VoDialogPresenter> dialogs_;
  std::shared_ptr<FirstRunGates> firstRunGates_;
  std::shared_ptr<ShiftPaymentGate> shiftGate_;
};

}  // namespace vel
