#pragma once
// The app-wide state holders of one composition root, which makes them with
// itself and hands them to its parts. SettingCubit comes into being with the
// root view (createAtStart); every other holder when it is first read, but
// OfflineSyncCubit, which the composition root makes and starts with the
// root view. QML reads them as AppProviders.<name>, and the root's objects
// under names of their own (root_qml_objects.h), from the providers the
// root serves its engine (serve()): a QML singleton is made once per engine,
// so an engine no root serves finds none.
#include <QtCore/QObject>
#include <QtCore/QPointer>
#include <QtCore/QStringList>

#include <functional>
#include <memory>

#include "core/branding/branding_repository.h"
#include "core/currency/currency_cubit.h"
#include "core/env/app_info.h"
#include "core/images/image_cache.h"
#include "core/helpers/cache_helper.h"
#include "core/network/http_helper.h"
#include "core/images/store_logo_disk_cache.h"
#include "core/network/net_status.h"
#include "core/network/store_sync_only.h"
#include "core/session/device_lock.h"
#include "core/widgets/busy_chip/busy_toggle_chip_state.h"
#include "core/widgets/dialogs/vo_dialog.h"
#include "core/widgets/logout/confirm_and_logout.h"
#include "core/session/store_capabilities.h"
#include "core/session/training_mode.h"
#include "core/theme/served_theme.h"
#include "core/startup/root_view.h"
#include "core/ui/zoom/pos_zoom.h"
#include "core/ui/zoom/screen_util.h"
#include "core/widgets/loading_overlay/loading_overlay.h"
#include "core/updates/app_update_cubit.h"
#include "core/updates/shorebird_update_service.h"
#include "di/service_locator.h"
#include "core/widgets/keyboard/keyboard_presence.h"
#include "core/updates/update_required_screen.h"
#include "features/auth/domain/sign_in_ports.h"
#include "features/auth/presentation/pin_pad_feedback.h"
#include "features/auth/presentation/signin_views/signin_links.h"
#include "features/cart/presentation/kitchen/cart_actions.h"
#include "features/cart/presentation/kitchen/cart_controls.h"
#include "features/cart/presentation/kitchen/cart_kitchen_send.h"
#include "features/cart/data/cart_repos.h"
#include "features/cart/presentation/order_details_cubit.h"
#include "features/cart/presentation/cart_sheets.h"
#include "features/cart/presentation/panel/cart_clear_undo.h"
#include "features/checkout/presentation/checkout_factory.h"
#include "features/checkout/presentation/paid_success_view.h"
#include "features/checkout/presentation/split_tender_sheet.h"
#include "features/checkout/presentation/pay_screen_model.h"
#include "features/checkout/presentation/qr_wait_dialog.h"
#include "features/checkout/presentation/payment_cubit.h"
#include "features/printing/receipts/preview/receipt_preview.h"
#include "features/home/domain/side_bar_list_model.h"
#include "features/home/presentation/account_sheet.h"
#include "features/home/presentation/cart_panel_prefs.h"
#include "features/home/presentation/adaptive_navigation.h"
#include "features/home/presentation/main_screen_parts.h"
#include "features/home/presentation/pos_nav_collapse.h"
#include "features/home/presentation/sale_tab_visibility.h"
#include "features/home/presentation/layout_cubit.h"
#include "features/menu/data/till_catalogs.h"
#include "features/menu/presentation/order_type_segment_model.h"
#include "features/menu/presentation/sale_pane_till.h"
#include "features/notifications/presentation/notifications_cubit.h"
#include "features/onboarding/domain/setup_checklist.h"
#include "features/onboarding/presentation/gates/setup_checklist_card_till.h"
#include "features/offline_sync/presentation/offline_sync_cubit.h"
#include "features/offline_sync/presentation/unsynced_queue_strip_model.h"
#include "features/orders/data/models/order_page.h"
#include "features/printing/scan/device_pending_cover.h"
#include "features/orders/data/order_model_repo.h"
#include "features/orders/domain/live_cart.h"
#include "features/orders/presentation/approval/manager_approval_host.h"
#include "features/orders/presentation/order_action_cubit.h"
#include "features/orders/presentation/orders_list_cubit.h"
#include "features/settings/presentation/setting_cubit.h"
#include "features/shift/data/shift_repo.h"
#include "features/shift/domain/shift_guard.h"
#include "features/sounds/pos_quick_mute.h"
#include "features/sounds/quick_sound_button.h"
#include "features/tables/presentation/table_order_cubit.h"
#include "features/pharmacy/presentation/rx_gate.h"

class QQmlEngine;

namespace vel {

class ReceiptLayoutTill;

// QML: the AppProviders singleton of root_qml_objects.h.
class AppProviders : public QObject, public CartViewSources {
  Q_OBJECT
  Q_PROPERTY(vel::LayoutCubit* layoutCubit READ layoutCubit CONSTANT)
  Q_PROPERTY(vel::PaymentCubit* paymentCubit READ paymentCubit CONSTANT)
  Q_PROPERTY(vel::OrdersListCubit* ordersListCubit READ ordersListCubit CONSTANT)
  Q_PROPERTY(vel::OrderActionCubit* orderActionCubit READ orderActionCubit CONSTANT)
  Q_PROPERTY(vel::OrderDetailsCubit* orderDetailsCubit READ orderDetailsCubit CONSTANT)
  Q_PROPERTY(vel::TableOrderCubit* tableOrderCubit READ tableOrderCubit CONSTANT)
  Q_PROPERTY(vel::CurrencyCubit* currencyCubit READ currencyCubit CONSTANT)
  Q_PROPERTY(vel::SettingCubit* settingCubit READ settingCubit CONSTANT)
  Q_PROPERTY(vel::NotificationsCubit* notificationsCubit READ notificationsCubit CONSTANT)
  Q_PROPERTY(vel::OfflineSyncCubit* offlineSyncCubit READ offlineSyncCubit CONSTANT)
  Q_PROPERTY(vel::AppUpdateCubit* appUpdateCubit READ appUpdateCubit CONSTANT)
  // The cart's kitchen send and pay-bar actions, made by the composition
  // root with their ports (null before).
  Q_PROPERTY(vel::CartKitchenSend* cartKitchenSend READ cartKitchenSend NOTIFY cartControlsChanged)
  Q_PROPERTY(vel::CartActions* cartActions READ cartActions NOTIFY cartControlsChanged)
  // The root's manager approval host, for the view that shows its dialog.
  Q_PROPERTY(vel::ManagerApprovalHost* approvals READ approvals NOTIFY approvalsChanged)

 public:
  // The helper every repository of these holders talks to the back end
  // through: the root's, or a test's own.
  AppProviders(HttpHelper& http, CacheHelper& prefs);
  ~AppProviders() override;
  AppProviders(const AppProviders&) = delete;
  AppProviders& operator=(const AppProviders&) = delete;

  // The providers `engine` reads: the ones that last served it, or null
  // (none did, or they are gone).
  static AppProviders* servedTo(QQmlEngine* engine);
  // These providers answer the QML singletons `engine` makes from now on;
  // an engine makes each once, so serve it before it loads the first view.
  void serve(QQmlEngine& engine);

  // The holder made with the root view: SettingCubit (then getMyStoreData).
  // Once; later calls do nothing.
  void createAtStart();

  LayoutCubit* layoutCubit();
  // What the main state places orders through; the composition root gives
  // them in wire(), before anything reads the main state.
  void setLayoutServices(LayoutServices services) { layoutServices_ = std::move(services); }
  bool hasLayoutServices() const { return layoutServices_.placement && layoutServices_.offlineStore; }
  PaymentCubit* paymentCubit();
  OrdersListCubit* ordersListCubit();
  OrderActionCubit* orderActionCubit();
  OrderDetailsCubit* orderDetailsCubit();
  TableOrderCubit* tableOrderCubit();
  CurrencyCubit* currencyCubit();
  SettingCubit* settingCubit();
  NotificationsCubit* notificationsCubit();
  // The root's offline queue holder and its unsynced strip (QML:
  // UnsyncedQueue); the root gives them in wire(), and they go with it.
  OfflineSyncCubit* offlineSyncCubit() const { return offlineSync_; }
  UnsyncedQueueStripModel* unsyncedQueue() const { return unsyncedQueue_; }
  void setOfflineSync(OfflineSyncCubit* cubit, UnsyncedQueueStripModel* strip) {
    offlineSync_ = cubit;
    unsyncedQueue_ = strip;
  }
  AppUpdateCubit* appUpdateCubit();
  // The till's package information (what this build knows about itself),
  // which the update check, the shared client and the heartbeat send.
  const AppInfo& appInfo() const { return appInfo_; }
  // The root's code-push service the update check asks (given in wire(),
  // before the update check is made).
  ShorebirdUpdateService* codePush() const { return codePush_; }
  void setCodePush(ShorebirdUpdateService* service) { codePush_ = service; }
  // The root's image cache, as the picture views read it (ImageCache).
  VelImageCache* imageCache() const { return imageCache_; }
  void setImageCache(VelImageCache* cache) { imageCache_ = cache; }
  // The root's store logo bytes, as the logo discs read them
  // (StoreLogoDiskCache).
  StoreLogoDiskCache* storeLogoDisk() const { return storeLogoDisk_; }
  void setStoreLogoDisk(StoreLogoDiskCache* cache) { storeLogoDisk_ = cache; }
  // What the root's busy chips share (BusyChipPeers).
  BusyChipPeers* busyChipPeers() const { return busyChipPeers_; }
  void setBusyChipPeers(BusyChipPeers* peers) { busyChipPeers_ = peers; }
  // The root's idle lock, as the main screen and the account sheet read it
  // (DeviceLock).
  DeviceLock* deviceLock() const { return deviceLock_; }
  void setDeviceLock(DeviceLock* lock) { deviceLock_ = lock; }
  // The root's sign-out entry, as the account sheet asks it (LogoutFlow).
  LogoutFlow* logoutFlow() const { return logoutFlow_; }
  void setLogoutFlow(LogoutFlow* flow) { logoutFlow_ = flow; }
  // The root's yes/no questions, as the views QML makes ask them
  // (VoDialogPresenter).
  VoDialogPresenter* dialogs() const { return dialogs_; }
  void setDialogs(VoDialogPresenter* dialogs) { dialogs_ = dialogs; }
  // The root's theme (QML: PosThemeController) and the blend of its changes;
  // serve() hands both to the engine too, for the theme's core singletons
  // (ColorManager, AppTokens, ScreenTheme, Typography, ...).
  PosThemeController* posTheme() const { return posTheme_; }
  ThemeTransition* themeTransition() const { return themeTransition_; }
  void setTheme(PosThemeController* theme, ThemeTransition* transition)
  {
    posTheme_ = theme;
    themeTransition_ = transition;
  }
  // The root's keyboard presence and navigation click, as the key hints and
  // the menu's views read them (KeyboardPresence, NavFeedback).
  KeyboardPresence* keyboardPresence() const { return keyboardPresence_; }
  void setKeyboardPresence(KeyboardPresence* presence) { keyboardPresence_ = presence; }
  NavFeedback* navFeedback() const { return navFeedback_; }
  void setNavFeedback(NavFeedback* feedback) { navFeedback_ = feedback; }
  // The root's UI zoom and screen scaling, as the root view, the app shell
  // and the scaled views read them (PosZoom, ScreenUtil).
  PosZoom* posZoom() const { return posZoom_; }
  ScreenUtil* screenUtil() const { return screenUtil_; }
  void setScreenScale(PosZoom* zoom, ScreenUtil* screen) {
    posZoom_ = zoom;
    screenUtil_ = screen;
  }
  // The root's update-required screen, as the app shell's update gate
  // hosts it (UpdateRequired).
  UpdateRequiredModel* updateRequired() const { return updateRequired_; }
  void setUpdateRequired(UpdateRequiredModel* model) { updateRequired_ = model; }
  // The root's platform branding, as the logo views read it (Branding).
  BrandingRepository* branding() const { return branding_; }
  void setBranding(BrandingRepository* branding) { branding_ = branding; }
  // The root's paused-store flag, as the app shell's banner reads it
  // (StoreSyncOnly).
  StoreSyncOnly* syncOnly() const { return syncOnly_; }
  void setSyncOnly(StoreSyncOnly* flag) { syncOnly_ = flag; }
  // The root's store capabilities, as the views and the locator's delivery
  // repository read them (StoreCapabilities).
  StoreCapabilities* capabilities() const { return capabilities_; }
  void setCapabilities(StoreCapabilities* caps) { capabilities_ = caps; }
  CartKitchenSend* cartKitchenSend() const { return cartKitchen_.get(); }
  CartActions* cartActions() const { return cartActions_.get(); }
  void setCartControls(std::unique_ptr<CartKitchenSend> kitchen, std::unique_ptr<CartActions> actions);
  // The same two as the cart's views read them (QML: CartControls).
  CartControls* cartControls() { return &cartControls_; }
  OrderDetailsCubit* openCart() override { return orderDetailsCubit(); }
  CurrencyCubit* storeCurrency() override { return currencyCubit(); }
  TableOrderCubit* tableOrderHolder() override { return tableOrderCubit(); }

  // The composition root's reachability monitor, as QML reads it
  // (NetStatus); the root gives it in wire(), and it goes with the root.
  NetStatus* netStatus() const { return net_; }
  void setNetStatus(NetStatus* net) { net_ = net; }
  // The cart lines' prescription marks (QML: RxMarks).
  RxLineMarks* rxLineMarks() const { return rxLineMarks_; }
  void setRxLineMarks(RxLineMarks* marks) { rxLineMarks_ = marks; }
  // The root's loading overlay, as the app shell reads it (LoadingOverlay).
  LoadingOverlay* loadingOverlay() const { return loadingOverlay_; }
  void setLoadingOverlay(LoadingOverlay* overlay) { loadingOverlay_ = overlay; }
  // The root's training mode, as QML reads it (TrainingMode).
  TrainingMode* trainingMode() const { return trainingMode_; }
  void setTrainingMode(TrainingMode* mode) { trainingMode_ = mode; }
  // The root's setup checklist, as QML reads it (SetupChecklist).
  SetupChecklist* setupChecklist() const { return setupChecklist_; }
  void setSetupChecklist(SetupChecklist* checklist) { setupChecklist_ = checklist; }
  // What the setup checklist card reads of the till and opens there, as QML
  // reads it (SetupChecklistTill).
  SetupChecklistCardTill* setupChecklistTill() const { return setupChecklistTill_; }
  void setSetupChecklistTill(SetupChecklistCardTill* till) { setupChecklistTill_ = till; }
  // The root's door to the cart's sheets and its quick-clear undo, as the
  // cart's views read them (CartSheets, CartClearUndo).
  CartSheets* cartSheets() const { return cartSheets_; }
  void setCartSheets(CartSheets* sheets) { cartSheets_ = sheets; }
  CartClearUndo* cartClearUndo() const { return cartClearUndo_; }
  void setCartClearUndo(CartClearUndo* undo) { cartClearUndo_ = undo; }
  // What the parked carts sheet and chip and the autosaved cart's return
  // work on (ParkedCarts); the root's.
  ParkedCartsContext* parkedCarts() const { return parkedCarts_; }
  void setParkedCarts(ParkedCartsContext* context) { parkedCarts_ = context; }
  // What the sign-in views ask of the till (SignInPorts); the root's.
  SignInPorts* signInPorts() const { return signIn_; }
  void setSignInPorts(SignInPorts* ports) { signIn_ = ports; }
  // The root's key feedback of the PIN pads and the code keypad
  // (PinPadFeedback).
  PinPadFeedback* pinPadFeedback() const { return pinPadFeedback_; }
  void setPinPadFeedback(PinPadFeedback* feedback) { pinPadFeedback_ = feedback; }
  // The root's links the sign-in screens open in the browser (SigninLinks).
  SigninLinks* signinLinks() const { return signinLinks_; }
  void setSigninLinks(SigninLinks* links) { signinLinks_ = links; }
  ManagerApprovalHost* approvals() const { return approvals_; }
  void setApprovals(ManagerApprovalHost* host) {
    if (approvals_ == host) return;
    approvals_ = host;
    emit approvalsChanged();
  }

  // The root's checkout factory, as QML reads it (Checkout); it goes with
  // the root.
  CheckoutFactory* checkout() const { return checkout_; }
  void setCheckout(CheckoutFactory* checkout) { checkout_ = checkout; }
  // The root's paid success view and split tender sheet, as the app shell
  // hosts them over every page (PaidSuccess, SplitTender).
  PaidSuccessHost* paidSuccess() const { return paidSuccess_; }
  void setPaidSuccess(PaidSuccessHost* host) { paidSuccess_ = host; }
  SplitTenderSheet* splitTender() const { return splitTender_; }
  void setSplitTender(SplitTenderSheet* sheet) { splitTender_ = sheet; }
  // The root's QR payment wait, hosted over every page (QrWait).
  QrWaitHost* qrWait() const { return qrWait_; }
  void setQrWait(QrWaitHost* host) { qrWait_ = host; }
  // The root's receipt preview, as the app shell hosts it (ReceiptPreview).
  ReceiptPreviewHost* receiptPreview() const { return receiptPreview_; }
  void setReceiptPreview(ReceiptPreviewHost* host) { receiptPreview_ = host; }
  // Told of every state the main state emits, also of a main state made
  // anew; the root's after-payment clean-up listens here.
  void setLayoutFollower(std::function<void(LayoutCubit*)> follower);

  // The composition root's order types of the till and visible side bar,
  // as QML reads them (OrderTypeTill, SideBar); they go with the root.
  OrderTypeTill* orderTypeTill() const { return orderTypeTill_; }
  void setOrderTypeTill(OrderTypeTill* till) { orderTypeTill_ = till; }
  // The sale menu pane's view of the till (SalePaneTill); the root's.
  SalePaneTill* salePaneTill() const { return salePaneTill_; }
  // What the receipt layout screen reads of the till (ReceiptLayoutTill).
  ReceiptLayoutTill* receiptLayoutTill() const;
  void setReceiptLayoutTill(ReceiptLayoutTill* till);
  void setSalePaneTill(SalePaneTill* till) { salePaneTill_ = till; }
  // The pay screen (PayScreen); the root's.
  PayScreenModel* payScreen() const { return payScreen_; }
  void setPayScreen(PayScreenModel* screen) { payScreen_ = screen; }
  SideBarListModel* sideBar() const { return sideBar_; }
  // The root's cart panel layout (QML: CartPanelPrefs).
  CartPanelPrefs* cartPanelPrefs() const { return cartPanel_; }
  void setCartPanelPrefs(CartPanelPrefs* prefs) { cartPanel_ = prefs; }
  // The root's employee switch, quick mute and its manager gate (QML:
  // AccountSwitch, QuickMute, QuickMuteGate).
  EmployeeSwitchFlow* accountSwitch() const { return accountSwitch_; }
  void setAccountSwitch(EmployeeSwitchFlow* flow) { accountSwitch_ = flow; }
  PosQuickMute* quickMute() const { return quickMute_; }
  QuickMuteGate* quickMuteGate() const { return quickMuteGate_; }
  void setQuickMute(PosQuickMute* mute, QuickMuteGate* gate)
  {
    quickMute_ = mute;
    quickMuteGate_ = gate;
  }
  // The root's cover while this device waits for approval (QML:
  // DevicePendingCover).
  DevicePendingCover* devicePendingCover() const { return devicePending_; }
  void setDevicePendingCover(DevicePendingCover* cover) { devicePending_ = cover; }
  // The side bar reads the entries again at every change of the main state
  // (sign-in and sign-out reset it), once the main state is made.
  void setSideBar(SideBarListModel* sideBar);

  // The root's main screen objects, as QML reads them (AdaptiveNavigation,
  // PosNavCollapse, SaleTabVisibility, MainScreenParts); they go with the
  // root. The navigation reads its signature again at every change of the
  // main state, once the main state is made.
  struct MainScreenObjects {
    AdaptiveNavigation* navigation = nullptr;
    PosNavCollapse* navCollapse = nullptr;
    SaleTabVisibility* saleTab = nullptr;
    MainScreenParts* parts = nullptr;
  };
  void setMainScreen(MainScreenObjects objects);
  AdaptiveNavigation* navigation() const { return navigation_; }
  PosNavCollapse* navCollapse() const { return navCollapse_; }
  SaleTabVisibility* saleTab() const { return saleTab_; }
  MainScreenParts* mainScreenParts() const { return mainScreenParts_; }

  // The root of the UI (QML: AppRoot): the start-up's phase, the window and
  // what the root view's creation starts.
  AppRoot& appRoot() { return appRoot_; }

  // The till's service locator, which the start-up fills (setup()) and
  // whose order use cases and table order repository the holders are made
  // with.
  ServiceLocator& locator() { return locator_; }
  HttpHelper& http() { return http_; }
  // The till's preference store.
  CacheHelper& prefs() { return prefs_; }

  // The back-end repositories the holders are made with, one set for the
  // till; the locator registers these same objects.
  CartRepoSet& cartRepos() { return cartRepos_; }
  OrderModelRepoImpl& orderModelRepo() { return orderModel_; }
  // The till's shift client and its one shift guard (QML: ShiftGuard), made
  // before the holders that read the guard.
  ShiftRepo& shiftRepo() { return shiftRepo_; }
  ShiftGuard& shiftGuard() { return shiftGuard_; }
  // The till's catalogs the main state is made with, one pair for the
  // providers' life: the large catalog and the code index that asks it.
  const TillCatalogs& catalogs() const { return catalogs_; }
  // The payment status each order status change reported, one memory for
  // the running till: every order data source the till makes notes into it.
  const std::shared_ptr<OrderPaymentOutcome>& paymentOutcome() const { return paymentOutcome_; }

  // The names of the holders made so far, in the order they were made.
  QStringList createdHolders() const { return created_; }

 signals:
  void cartControlsChanged();
  void approvalsChanged();

 private:
  void followWithSideBar(LayoutCubit* layout);
  template <class T>
  T* keep(std::unique_ptr<T>& slot, const char* name, std::function<std::unique_ptr<T>()> make);

  HttpHelper& http_;
  CacheHelper& prefs_;
  AppRoot appRoot_;
  // Before the holders: they are made with them.
  ServiceLocator locator_;
  CartRepoSet cartRepos_;
  ShiftRepo shiftRepo_;
  ShiftGuard shiftGuard_;
  OrderModelRepoImpl orderModel_;
  TillCatalogs catalogs_;
  std::shared_ptr<OrderPaymentOutcome> paymentOutcome_ = std::make_shared<OrderPaymentOutcome>();
  LayoutServices layoutServices_;
  std::unique_ptr<LayoutCubit> layout_;
  std::unique_ptr<PaymentCubit> payment_;
  std::unique_ptr<OrdersListCubit> ordersList_;
  std::unique_ptr<OrderActionCubit> orderAction_;
  std::unique_ptr<OrderDetailsCubit> orderDetails_;
  std::shared_ptr<TableOrderCubit> tableOrder_;
  std::unique_ptr<CurrencyCubit> currency_;
  std::unique_ptr<SettingCubit> setting_;
  std::unique_ptr<NotificationsCubit> notifications_;
  QPointer<OfflineSyncCubit> offlineSync_;
  QPointer<UnsyncedQueueStripModel> unsyncedQueue_;
  std::unique_ptr<AppUpdateCubit> appUpdate_;
  // After the cart holder: they go first.
  std::unique_ptr<CartKitchenSend> cartKitchen_;
  std::unique_ptr<CartActions> cartActions_;
  CartControls cartControls_{*this};
  QStringList created_;
  QPointer<NetStatus> net_;
  QPointer<RxLineMarks> rxLineMarks_;
  QPointer<LoadingOverlay> loadingOverlay_;
  QPointer<TrainingMode> trainingMode_;
  QPointer<SetupChecklist> setupChecklist_;
  QPointer<SetupChecklistCardTill> setupChecklistTill_;
  QPointer<CartSheets> cartSheets_;
  QPointer<CartClearUndo> cartClearUndo_;
  QPointer<ParkedCartsContext> parkedCarts_;
  QPointer<ShorebirdUpdateService> codePush_;
  AppInfo appInfo_;
  QPointer<DeviceLock> deviceLock_;
  QPointer<LogoutFlow> logoutFlow_;
  QPointer<VoDialogPresenter> dialogs_;
  QPointer<PosThemeController> posTheme_;
  QPointer<ThemeTransition> themeTransition_;
  QPointer<VelImageCache> imageCache_;
  QPointer<StoreLogoDiskCache> storeLogoDisk_;
  QPointer<BusyChipPeers> busyChipPeers_;
  QPointer<KeyboardPresence> keyboardPresence_;
  QPointer<NavFeedback> navFeedback_;
  QPointer<UpdateRequiredModel> updateRequired_;
  QPointer<PosZoom> posZoom_;
  QPointer<ScreenUtil> screenUtil_;
  QPointer<BrandingRepository> branding_;
  QPointer<StoreSyncOnly> syncOnly_;
  QPointer<StoreCapabilities> capabilities_;
  QPointer<SignInPorts> signIn_;
  QPointer<PinPadFeedback> pinPadFeedback_;
  QPointer<SigninLinks> signinLinks_;
  QPointer<ManagerApprovalHost> approvals_;
  QPointer<OrderTypeTill> orderTypeTill_;
  QPointer<SalePaneTill> salePaneTill_;
  QPointer<QObject> receiptLayoutTill_;
  QPointer<PayScreenModel> payScreen_;
  QPointer<SideBarListModel> sideBar_;
  QPointer<CartPanelPrefs> cartPanel_;
  QPointer<EmployeeSwitchFlow> accountSwitch_;
  QPointer<PosQuickMute> quickMute_;
  QPointer<DevicePendingCover> devicePending_;
  QPointer<QuickMuteGate> quickMuteGate_;
  QPointer<CheckoutFactory> checkout_;
  QPointer<PaidSuccessHost> paidSuccess_;
  QPointer<SplitTenderSheet> splitTender_;
  QPointer<QrWaitHost> qrWait_;
  QPointer<ReceiptPreviewHost> receiptPreview_;
  std::function<void(LayoutCubit*)> layoutFollower_;
  QPointer<AdaptiveNavigation> navigation_;
  QPointer<PosNavCollapse> navCollapse_;
  QPointer<SaleTabVisibility> saleTab_;
  QPointer<MainScreenParts> mainScreenParts_;
};

}  // namespace vel
