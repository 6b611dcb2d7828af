#pragma once
// The one place where the till is put together. It builds the long-lived
// services of the running till once and installs every effect that crosses
// a subsystem: core parts declare what they need as an interface or a
// setter, features provide it, and only this root knows both sides.
//
// The program's entry routine makes one root for the life of the process
// and hands it to the start-up (vel::main); a test of the assembled till
// makes a root of its own the same way. wire() runs once per root, before
// the start-up steps; seams() lists every installation with whether it is
// in place, so a test can walk them. A test that needs another part swaps
// it here (the set… members) rather than reaching into the subsystem.
#include <QtCore/QList>
#include <QtCore/QMetaObject>
#include <QtCore/QObject>
#include <QtCore/QString>
#include <QtCore/QStringList>

#include <functional>
#include <memory>
#include <optional>

#include "core/helpers/cache_helper.h"
#include "core/startup/startup_sequence.h"

class QObject;
class QQmlEngine;
class QQuickItem;
namespace QCoro { template <typename T> class Task; }

namespace vel {

class AppProviders;
class ErrorReporter;
class HttpHelper;
class AppRoot;
class AppRouter;
class EntitlementsRefresher;
class SignInPorts;
class PinPadFeedback;
class SigninLinks;
class SessionEnd;
class ManagerApprovalHost;
class TillPharmacy;
class PosQuickMute;
class CartPanelPrefs;
class EmployeeSwitchFlow;
class QuickMuteGate;
class KitchenPresenceService;
class HeartbeatPeers;
class DeviceHeartbeat;
class DevicePendingCover;
class ReceiptLinkResolver;
class StoreLogoCache;
class PrintSpooler;
class NetStatus;
class NewOrderAlerts;
class RiskEventQueue;
class UnsyncedSignOutGuard;
class WindowsPrintRouter;
class BluetoothPosPrinterService;
class BluetoothPrinterPlugin;
class LanPrintRoute;
class AndroidUsbPrinter;
class OsProbe;
class OrderTypeTill;
class SalePaneTill;
class CartLineOptions;
class CartLineOptionsPorts;
class ScaleFeed;
struct TillScale;
class PaymentOrigin;
class SideBarListModel;
class AdaptiveNavigation;
class MainScreenParts;
class OrdersUnseen;
class PosNavCollapse;
class SaleTabVisibility;
class ScaleService;
class LanHub;
class SessionKeepAlive;
class MyStateObserver;
class LoadingOverlay;
class PlatformBranding;
class BrandingRepository;
class StoreSyncOnly;
class RefusalWordings;
class StoreCapabilities;
class KitchenSend;
class ParkedCartStore;
class ParkedCartsContext;
class TrainingMode;
class SetupChecklist;
class SetupChecklistCardTill;
class FirstRunGates;
class OrderStamps;
class PosSoundService;
class CartSheets;
class CartClearUndo;
class RealtimeService;
class SyncListener;
class ShorebirdUpdateService;
class PosDisplayDefaults;
class DeviceLock;
class LogoutFlow;
class PosThemeController;
class ThemeTransition;
class VelImageCache;
class StoreLogoDiskCache;
class BusyChipPeers;
class PosShaderWarmUp;
class NavClickSound;
class NavFeedback;
class KeyboardPresence;
class PosZoom;
class ScreenUtil;
class UpdateRequiredModel;
class AppNoticeRouteObserver;
class OfflineOrderStore;
class TillOfflineSync;
class PendingPrintQueue;
class PrintJobLedger;
class PrintedIncomingOrders;
class ReceiptComposer;
class ReceiptPrintService;
class ReceiptSettingsStore;
class QueuedTicketPrinter;
class CheckoutRemoteDs;
class CheckoutFactory;
class PaymentCompletion;
class PaidSuccessHost;
class ReceiptPreviewHost;
class CardPaymentController;
class PaymentTerminal;
class PaidSuccessShower;
class SplitTenderOpener;
class SplitTenderSheet;
class QrWaitHost;
class TillCustomerDisplay;
class RetailReceiptFlow;
class OrderCompletionResetListener;
class KitchenPrinterSwitch;
class KitchenTicketPrintService;
class KitchenAutoTicketService;
class TillKitchenAutoTicketParts;
class TillScreenPaper;
class CashDrawerService;
class IncomingOrderPrintService;
class OrdersListLookup;
class HardwareTester;
class RemoteTestPrintService;
class ReceiptSlotService;
class PrinterTestOutcomes;
class ScaleTestPort;
class TestLabelPrinter;
class DrawerNoSaleLog;
class VoDialogPresenter;
class TillDialogs;
class TillReceiptLayout;
class TillPrintTestRenderer;
struct PrintTestParts;
class InstapayRepo;
class PayScreenModel;
class PaySaleCompletion;
class PaidSuccessShower;
class SplitTenderOpener;

struct RootSeam {
  QString name;
  bool set = false;
};

class CompositionRoot {
 public:
  // Makes the till's own services over `prefs` (a store of its own, opened
  // by the start-up, when none is given: a test hands one it has seeded);
  // wire() hands them to the parts.
  explicit CompositionRoot(std::unique_ptr<CacheHelper> prefs = nullptr);
  // Takes back what reaches into this root (the sign-out services).
  ~CompositionRoot();
  CompositionRoot(const CompositionRoot&) = delete;
  CompositionRoot& operator=(const CompositionRoot&) = delete;

  // The root's app-wide state holders and the objects it registers for
  // QML, made first and gone last.
  AppProviders& providers() { return *providers_; }
  // The till's preference store, which every part that keeps a preference
  // is handed.
  CacheHelper& prefs() { return *prefs_; }
  // The till's error reporter: every capture of the process reaches it
  // while this root lives; it starts sending with the HTTP client.
  ErrorReporter& errorReporter() { return *errorReporter_; }
  // The helper every part of this till talks to the back end through.
  HttpHelper& http() { return *http_; }
  // The root of the UI, the providers' (QML: AppRoot), which the start-up
  // mounts.
  AppRoot& appRoot();
  // The newest "updated_at" of each order this till wrote, which the HTTP
  // helper's answers fill.
  OrderStamps& orderStamps() { return *orderStamps_; }
  // The till's one router (QML: AppRouter); the start-up puts its first
  // page, every part that navigates is given it or its navigation.
  AppRouter& router() { return *router_; }
  // The root answers the QML singletons of `engine` (the window's, or a
  // test's view): before the engine loads its first view.
  void serve(QQmlEngine& engine);

  // Installs every seam; later calls do nothing.
  void wire();
  bool isWired() const { return wired_; }

  // The steps the start-up runs with this root: the till's own
  // (defaultStartupSteps) unless a test gave others. Given after a start-up
  // made its sequence, they replace it: the next vel::main runs them anew.
  void setStartupSteps(QList<StartupStep> steps);
  // The sequence the start-up runs those steps in, made when first asked
  // (by the first vel::main with this root), watched by the UI root, and
  // gone with the root.
  StartupSequence& startupSequence();

  // Every seam of the till in the order wire() installs them.
  QList<RootSeam> seams() const;
  QStringList unsetSeams() const;

  // The receipt services of the running till (made by wire()).
  std::shared_ptr<StoreLogoCache> storeLogoCache() const { return storeLogo_; }
  std::shared_ptr<ReceiptLinkResolver> receiptLinkResolver() const { return receiptLinks_; }
  // The till's services the root made, in the order it makes them.
  // The till's sounds (started by the start-up): the cart, the scans, the
  // payments, the receipts and the navigation keys play through them.
  PosSoundService& sounds() { return *sounds_; }
  // The door to the cart's sheets (QML: CartSheets), whose park request the
  // root's parking answers, and the one quick-clear undo every cart panel
  // shares (QML: CartClearUndo).
  CartSheets& cartSheets() { return *cartSheets_; }
  CartClearUndo& cartClearUndo() { return *cartClearUndo_; }
  // The branch's realtime channel and the live order sync over it: the
  // sign-in joins the channel, the main screen runs both, the profile
  // refresh, the printer settings, the remote test prints and the QR wait
  // follow their events.
  RealtimeService& realtime() { return *realtime_; }
  SyncListener& syncListener() { return *sync_; }
  // The code-push patches (started by the start-up; the update check asks).
  ShorebirdUpdateService& codePush() { return *codePush_; }
  // The store owner's default look of the sale screen, fed by the profile
  // refresh and followed by the menu's view preferences.
  PosDisplayDefaults& displayDefaults() { return *displayDefaults_; }
  // The idle lock of the till (QML: DeviceLock), also the sign-out's screen
  // lock for cashiers who may not sign the device out.
  DeviceLock& deviceLock() { return *deviceLock_; }
  // The sign-out entry over the root's sign-out services (QML: LogoutFlow).
  LogoutFlow& logoutFlow() { return *logout_; }
  // The yes/no questions the till's flows ask (QML: VoDialogPresenter): the
  // sign-out, the main screen's prompts, the kitchen send, the shift prompt
  // and the split payment. Each question goes to the presenter set when it
  // is asked.
  std::shared_ptr<VoDialogPresenter> dialogs() const;
  // The store's theme and the device's appearance override (QML:
  // PosThemeController, and the colours of every view), and the blend the
  // views follow it by.
  PosThemeController& theme() { return *theme_; }
  ThemeTransition& themeTransition() { return *themeTransition_; }
  // The remote pictures of the till (QML: ImageCache): the menu's tiles and
  // rows read it, the sale pane's idle prefetch fills it.
  VelImageCache& imageCache() { return *imageCache_; }
  // The store logo's bytes (QML: StoreLogoDiskCache), which the logo discs
  // are given.
  StoreLogoDiskCache& storeLogoDisk() { return *storeLogoDisk_; }
  // What the till's busy chips share (QML: BusyChipPeers): a reload after a
  // change made elsewhere, one notice per resume.
  BusyChipPeers& busyChipPeers() { return *busyChipPeers_; }
  // The first frames' warm-up, which the start-up schedules.
  PosShaderWarmUp& shaderWarmUp() { return *shaderWarmUp_; }
  // The navigation keys' click over the root's sounds, with the product
  // count preference (QML: NavFeedback); the menu's views tick it.
  NavFeedback& navFeedback() { return *navFeedback_; }
  // Whether a hardware keyboard was seen, for the key hints (QML:
  // KeyboardPresence).
  KeyboardPresence& keyboardPresence() { return *keyboardPresence_; }
  // The cashier's UI zoom (QML: PosZoom), loaded by the start-up, and the
  // screen scaling that follows it and the window size the root view reports
  // (QML: ScreenUtil).
  PosZoom& posZoom() { return *posZoom_; }
  ScreenUtil& screenUtil() { return *screenUtil_; }
  // The blocking update-required screen (QML: UpdateRequired) the update
  // gate hosts and a 426 answer of the shared client shows.
  UpdateRequiredModel& updateRequired() { return *updateRequired_; }
  // Clears the app-wide notice when a new page comes on top; it follows the
  // router from wire() on.
  AppNoticeRouteObserver& noticeRouteObserver() { return *noticeRoute_; }
  // The weighing scales the start-up starts.
  ScaleService& scaleService() { return *scale_; }
  // The LAN hub for kitchen screens, which keeps the tables the cart notes.
  LanHub& lanHub() { return *lanHub_; }
  // The signed-in session's quiet renewal (started with the root view).
  SessionKeepAlive& keepAlive() { return *keepAlive_; }
  // The trace of every state holder (installed by the start-up, removed
  // with the root).
  MyStateObserver& stateObserver() { return *stateObserver_; }
  // The loading overlay over every page (QML: LoadingOverlay).
  LoadingOverlay& loadingOverlay() { return *loadingOverlay_; }
  // The platform brand's periodic refresh (started by the start-up).
  PlatformBranding& platformBranding() { return *platformBranding_; }
  // The platform branding the logo views draw (QML: Branding), loaded from
  // its cache and refreshed with the root view.
  BrandingRepository& branding() { return *branding_; }
  // Whether the store is paused (QML: StoreSyncOnly): the shared client
  // enters and leaves it, the sale's placement and the pay screen refuse new
  // sales meanwhile, the account reset leaves it.
  StoreSyncOnly& syncOnly() { return *syncOnly_; }
  // The store's feature switches (QML: StoreCapabilities): the profile
  // refresh, the settings answers and the shared client's refusals correct
  // them; the side bar, the kitchen parts, delivery, the devices and the busy
  // chip follow them.
  StoreCapabilities& capabilities() { return *capabilities_; }
  // The till's kitchen send (made over the capabilities and the catalogs'
  // counter routes): the cart's kitchen controls, the cart's server lines,
  // the main state's placement and the kitchen tickets use it.
  KitchenSend& kitchenSend() { return *kitchenSend_; }
  // The carts parked on this till (the cart's park action, the parked carts
  // sheet and chip, and the sign-out).
  ParkedCartStore& parkedCarts() { return *parkedCarts_; }
  // What the parked carts sheet and chip and the autosaved cart's return
  // work on (QML: ParkedCarts): the live cart, the main screen's sell state
  // and tables, the autosaver and the store (made by wire()).
  ParkedCartsContext& parkedCartsContext() { return *parkedContext_; }
  // Practice sales (QML: TrainingMode): the placement only counts them.
  TrainingMode& trainingMode() { return *trainingMode_; }
  // A new store's first steps (QML: SetupChecklist), ticked by the first sale.
  SetupChecklist& setupChecklist() { return *setupChecklist_; }
  // The risk events the cart and the approvals record.
  RiskEventQueue& riskEvents() { return *riskEvents_; }
  // The online orders waiting for the cashier (dropped at sign-out).
  NewOrderAlerts& newOrderAlerts() { return *newOrderAlerts_; }
  // Whether the back end can be reached (QML: NetStatus).
  NetStatus& netStatus() { return *net_; }
  // The profile refresh that brings changed rights and store settings in.
  EntitlementsRefresher& entitlements() { return *entitlements_; }
  // What sign-in and the PIN screen ask of the till (QML: SignInPorts).
  SignInPorts& signInPorts() { return *signIn_; }
  // The key feedback of the PIN pads and the sign-in code keypad (QML:
  // PinPadFeedback); this build gives it no platform effects.
  PinPadFeedback& pinPadFeedback() { return *pinPadFeedback_; }
  // The links the sign-in screens open, in the system's browser (QML:
  // SigninLinks).
  SigninLinks& signinLinks() { return *signinLinks_; }
  // The till's one session end with the root's account reset steps: the
  // sign-in ports, the main state's logout and the session port of the
  // root's helper are given it.
  const std::shared_ptr<SessionEnd>& sessionEnd() const { return sessionEnd_; }
  // The manager approval prompt every guarded action asks.
  ManagerApprovalHost& approvals() { return *approvals_; }
  // The quick mute of the till's sounds (unmuted from the dashboard too).
  PosQuickMute& quickMute() { return *quickMute_; }
  // How the sale screen shows the cart panel (QML: CartPanelPrefs).
  CartPanelPrefs& cartPanel() { return *cartPanel_; }
  // The account sheet's employee switch: the outgoing cashier's cart parked
  // under their name, one switch at a time (QML: AccountSwitch).
  EmployeeSwitchFlow& accountSwitch() { return *accountSwitch_; }
  // What muting the sounds for good asks first (QML: QuickMuteGate).
  QuickMuteGate& quickMuteGate() { return *quickMuteGate_; }

  // Where the pay screen was opened from (the cart's pay action fills it).
  PaymentOrigin& paymentOrigin() { return *paymentOrigin_; }
  // The visible side bar entries (QML: SideBar).
  SideBarListModel& sideBar() { return *sideBar_; }
  // The main screen's navigation (QML: AdaptiveNavigation), its collapse
  // (PosNavCollapse), whether the sale page is shown (SaleTabVisibility),
  // what its live machinery reaches (MainScreenParts) and the orders that
  // arrived while the orders pane was not shown.
  AdaptiveNavigation& navigation() { return *navigation_; }
  PosNavCollapse& navCollapse() { return *navCollapse_; }
  SaleTabVisibility& saleTab() { return *saleTab_; }
  MainScreenParts& mainScreenParts() { return *mainScreenParts_; }
  DeviceHeartbeat& deviceHeartbeat() { return *heartbeat_; }
  DevicePendingCover& devicePendingCover() { return *devicePending_; }
  OrdersUnseen& ordersUnseen() { return *ordersUnseen_; }
  // The order types as the cart header's segment switches them (QML:
  // OrderTypeTill).
  OrderTypeTill& orderTypes() { return *orderTypes_; }
  // The sale menu pane's view of the till (QML: SalePaneTill).
  SalePaneTill& salePane() { return *salePane_; }
  // The pharmacy checks after an add (made in wire()).
  TillPharmacy& pharmacy() { return *pharmacy_; }
  // The connected scale the weight entry follows (none connected: a feed
  // that is never enabled); a test gives a fake one.
  ScaleFeed& scaleFeed();
  void setScaleFeed(std::shared_ptr<ScaleFeed> feed);
  // The card payments through the store's current terminal: none on this
  // build, so the card page takes the slip details; a test gives a fake one.
  CardPaymentController& cardPayments() { return *cardPayments_; }
  void setPaymentTerminal(std::shared_ptr<PaymentTerminal> terminal);

  // The sales queued on this device until the back end takes them (in the
  // application data folder, so a new root over it finds them again).
  std::shared_ptr<OfflineOrderStore> offlineOrders() const { return offlineStore_; }
  // Their upload, the unsynced strip and the sign-out guard (started with
  // the root view; QML: UnsyncedQueue).
  TillOfflineSync& offlineSync() { return *offlineSync_; }

  // Swaps for tests; each takes effect at once, also after wire().
  // The offline queue's count of orders not yet synced.
  void setKeptOrderCounter(std::function<QCoro::Task<int>()> counter);
  // The guard asked before the device is signed out with unsynced data.
  void setUnsyncedSignOutGuard(std::shared_ptr<UnsyncedSignOutGuard> guard);
  // The screen lock offered to cashiers who may not sign the device out.
  void setScreenLock(std::function<void(QObject* context)> lock);
  // What answers the till's yes/no questions; none puts back the dialog over
  // the app window.
  void setDialogs(std::shared_ptr<VoDialogPresenter> dialogs);

  // The system's print queues, over the one spooler of this platform (the
  // Windows spooler, else CUPS), for the printer service and the drawer.
  std::shared_ptr<WindowsPrintRouter> printRouter() const { return printRouter_; }
  // Puts the router over another spooler (an in-memory one in tests); the
  // printer service is made again over it.
  void setPrintSpooler(std::shared_ptr<PrintSpooler> spooler);

  // The till's one printer service (made by wire()) over the print queues,
  // the LAN route, the USB layer and the Bluetooth printer plugin.
  std::shared_ptr<BluetoothPosPrinterService> printerService() const { return printerService_; }
  // Swaps the platform parts the printer service reaches the hardware by:
  // the till's network facts (a test gives loopback ones) and the Bluetooth
  // plugin. None keeps the platform's own.
  void setPrinterPlatform(std::shared_ptr<OsProbe> os, std::shared_ptr<BluetoothPrinterPlugin> bluetooth);

  // Receipt printing over the printer service (made by wire(), and again
  // with it): the receipt settings, the print-job ledger, the pending-print
  // queue (started with the root view), the printed incoming orders and the receipt
  // print service the sale completion calls.
  ReceiptSettingsStore& receiptSettings() { return *receiptSettings_; }
  PrintJobLedger& printJobLedger() { return *printLedger_; }
  PendingPrintQueue& pendingPrints() { return *pendingPrints_; }
  PrintedIncomingOrders& printedIncomingOrders() { return *printedOrders_; }
  ReceiptPrintService& receiptPrints() { return *receiptPrints_; }
  // Kitchen and bar tickets on the kitchen printers (made again with the
  // printer service); the pending-print queue replays tickets through the
  // same printer switch.
  KitchenTicketPrintService& kitchenTickets() { return *kitchenTickets_; }
  bool hasKitchenTickets() const { return kitchenTickets_ != nullptr; }
  // The automatic kitchen ticket the main state calls after a placement
  // (made once; it keeps its claimed orders).
  std::shared_ptr<KitchenAutoTicketService> kitchenAutoTicket() const { return autoTicket_; }
  // The cash drawer (made again with the printer service). The payment
  // completion takes it as its CashDrawerKicker: kick("cash_sale") after a
  // cash sale when autoOpenOnCash() says so.
  CashDrawerService& cashDrawer() { return *cashDrawer_; }
  // The receipt of an order that arrives from outside, printed once.
  IncomingOrderPrintService& incomingOrders() { return *incomingOrders_; }
  // The orders list's lookup by id the incoming-order print reads (the
  // orders screen's; until it is there nothing is found).
  void setOrdersListLookup(std::shared_ptr<OrdersListLookup> lookup);
  // Whether the branch has kitchen screens.
  KitchenPresenceService& kitchenPresence() { return *kitchenPresence_; }
  // The device tests (made again with the printer service), the test
  // prints the dashboard asks for (following the branch channel from
  // wire() on; the heartbeat hands its list to offerAll), each printer's
  // latest test, and the repair of a printer found at a new address.
  HardwareTester& hardwareTester() { return *hardwareTester_; }
  RemoteTestPrintService& remoteTestPrints() { return *remoteTests_; }
  bool hasRemoteTestPrints() const { return remoteTests_ != nullptr; }
  PrinterTestOutcomes& printerTests() { return *printerTests_; }
  ReceiptSlotService& receiptSlots() { return *receiptSlots_; }
  // Swaps the scale and the label printer the device tests reach (none
  // keeps the till's own); the tests are made again with them.
  void setDeviceTestParts(std::shared_ptr<ScaleTestPort> scale, std::shared_ptr<TestLabelPrinter> labels);
  // The LAN route the printer service prints through.
  std::shared_ptr<LanPrintRoute> lanRoute() const { return lanRoute_; }
  // What the command-line print test prints with (after wire()).
  PrintTestParts printTestParts();

  // Checkout (made by wire()): the back-end calls, the payment completion
  // with its claims, and the factory a pay screen opens a split payment
  // with (QML: Checkout).
  std::shared_ptr<CheckoutRemoteDs> checkoutRemote() const { return checkoutRemote_; }
  PaymentCompletion& paymentCompletion() { return *completion_; }
  CheckoutFactory& checkout() { return *checkout_; }
  // The paid success view over the whole window (QML: PaidSuccess), which
  // every payment completion opens, and the split tender sheet (QML:
  // SplitTender) the pay screen, the QR wait and the orders screen open.
  PaidSuccessShower& paidSuccess();
  SplitTenderOpener& splitTender();
  PaidSuccessHost& paidSuccessHost() { return *paidSuccess_; }
  SplitTenderSheet& splitTenderSheet() { return *splitTender_; }
  // The receipt preview over the whole window (QML: ReceiptPreview), which
  // the paid success view's preview opens.
  ReceiptPreviewHost& receiptPreview() { return *receiptPreview_; }
  std::shared_ptr<ReceiptComposer> receiptComposer() const { return receiptComposer_; }
  // Whether a placed sale's receipt prints by itself, and whether a printer
  // is set up at all (a failed read counts as none).
  QCoro::Task<bool> receiptPrintsByItself();
  QCoro::Task<bool> printerConfigured();

  // The pay screen (made by wire(); QML: PayScreen), the store's InstaPay
  // details it offers, and the sale completion it hands its placements to.
  PayScreenModel& payScreen() { return *payScreen_; }
  InstapayRepo& instapay() { return *instapay_; }
  PaySaleCompletion& paySaleCompletion() { return *paySale_; }
  // The QR payment's wait (QML: QrWait) and the customer display's QR.
  QrWaitHost& qrWait() { return *qrWait_; }
  TillCustomerDisplay& customerDisplay() { return *customerDisplay_; }
  // What follows a retail quick sale (the receipt choice over every page).
  RetailReceiptFlow& retailReceipts() { return *retailReceipts_; }

 private:
  // First of all, and gone last: the helper and everything after it keep
  // preferences.
  std::unique_ptr<CacheHelper> prefs_;
  // Right after the store and gone just before it: what the services report
  // as they are made and as they go still reaches it. Shared with the HTTP
  // client's events, which start it, weakly.
  std::shared_ptr<ErrorReporter> errorReporter_;
  // The till's one way to the back end, before everything made over it; it
  // goes last, so a part that goes before it never outlives its clients.
  std::unique_ptr<HttpHelper> http_;
  // Before every other member but the helper: the services below are made
  // over it.
  std::unique_ptr<AppProviders> providers_;
  // Before every part that navigates, so it goes after them.
  std::unique_ptr<AppRouter> router_;
  // Before every part that asks the cashier something.
  std::shared_ptr<TillDialogs> dialogs_;
  void installPayScreen();
  std::unique_ptr<InstapayRepo> instapay_;
  std::unique_ptr<PaySaleCompletion> paySale_;
  std::unique_ptr<PayScreenModel> payScreen_;
  std::unique_ptr<RetailReceiptFlow> retailReceipts_;
  QList<QMetaObject::Connection> payScreenFollows_;
  void installCheckout();
  std::shared_ptr<CheckoutRemoteDs> checkoutRemote_;
  std::shared_ptr<PaymentCompletion> completion_;
  std::unique_ptr<CheckoutFactory> checkout_;
  std::unique_ptr<PaidSuccessHost> paidSuccess_;
  std::unique_ptr<SplitTenderSheet> splitTender_;
  std::shared_ptr<TillCustomerDisplay> customerDisplay_;
  std::unique_ptr<QrWaitHost> qrWait_;
  std::unique_ptr<ReceiptPreviewHost> receiptPreview_;
  std::unique_ptr<CardPaymentController> cardPayments_;
  std::unique_ptr<LogoutFlow> logout_;
  std::shared_ptr<OrderCompletionResetListener> completionReset_;
  void installLogout();
  void installLayoutServices();
  std::shared_ptr<OfflineOrderStore> offlineStore_;

  bool wired_ = false;
  std::optional<QList<StartupStep>> startupSteps_;
  std::unique_ptr<StartupSequence> startup_;
  std::unique_ptr<PosSoundService> sounds_;
  std::unique_ptr<CartSheets> cartSheets_;
  std::unique_ptr<CartClearUndo> cartClearUndo_;
  std::unique_ptr<ShorebirdUpdateService> codePush_;
  std::unique_ptr<PosDisplayDefaults> displayDefaults_;
  std::unique_ptr<StoreCapabilities> capabilities_;
  std::unique_ptr<KitchenSend> kitchenSend_;
  std::unique_ptr<DeviceLock> deviceLock_;
  std::unique_ptr<VelImageCache> imageCache_;
  std::unique_ptr<StoreLogoDiskCache> storeLogoDisk_;
  std::unique_ptr<BusyChipPeers> busyChipPeers_;
  std::unique_ptr<PosShaderWarmUp> shaderWarmUp_;
  std::unique_ptr<NavClickSound> navClick_;
  std::unique_ptr<NavFeedback> navFeedback_;
  std::unique_ptr<KeyboardPresence> keyboardPresence_;
  std::unique_ptr<PosZoom> posZoom_;
  std::unique_ptr<ScreenUtil> screenUtil_;
  std::unique_ptr<UpdateRequiredModel> updateRequired_;
  std::unique_ptr<AppNoticeRouteObserver> noticeRoute_;
  std::unique_ptr<ScaleService> scale_;
  std::shared_ptr<LanHub> lanHub_;
  std::unique_ptr<SessionKeepAlive> keepAlive_;
  std::unique_ptr<MyStateObserver> stateObserver_;
  std::unique_ptr<LoadingOverlay> loadingOverlay_;
  std::unique_ptr<StoreSyncOnly> syncOnly_;
  // How the features word their refusals, handed to the shared client.
  std::shared_ptr<RefusalWordings> refusalWordings_;
  std::unique_ptr<BrandingRepository> branding_;
  std::unique_ptr<PlatformBranding> platformBranding_;
  std::unique_ptr<ParkedCartStore> parkedCarts_;
  // Over the store above and the sheets door, so it goes before them.
  std::unique_ptr<ParkedCartsContext> parkedContext_;
  std::unique_ptr<TrainingMode> trainingMode_;
  std::unique_ptr<SetupChecklist> setupChecklist_;
  // The setup checklist card's view of this till (QML: SetupChecklistTill).
  std::unique_ptr<SetupChecklistCardTill> checklistTill_;
  // Shared with the HTTP helper's reply listener, which may outlive the root.
  std::shared_ptr<OrderStamps> orderStamps_;
  std::unique_ptr<PosThemeController> theme_;
  std::unique_ptr<ThemeTransition> themeTransition_;
  std::unique_ptr<NetStatus> net_;
  std::unique_ptr<RealtimeService> realtime_;
  std::unique_ptr<SyncListener> sync_;
  std::unique_ptr<RiskEventQueue> riskEvents_;
  std::unique_ptr<NewOrderAlerts> newOrderAlerts_;
  std::unique_ptr<EntitlementsRefresher> entitlements_;
  std::shared_ptr<SessionEnd> sessionEnd_;
  std::unique_ptr<SignInPorts> signIn_;
  std::unique_ptr<PinPadFeedback> pinPadFeedback_;
  std::unique_ptr<SigninLinks> signinLinks_;
  std::unique_ptr<ManagerApprovalHost> approvals_;
  std::unique_ptr<PosQuickMute> quickMute_;
  std::unique_ptr<CartPanelPrefs> cartPanel_;
  std::unique_ptr<EmployeeSwitchFlow> accountSwitch_;
  std::unique_ptr<QuickMuteGate> quickMuteGate_;
  // The device heartbeat and the cover shown while the device waits for
  // approval, which sends it again.
  std::unique_ptr<HeartbeatPeers> heartbeatPeers_;
  std::unique_ptr<DeviceHeartbeat> heartbeat_;
  std::unique_ptr<DevicePendingCover> devicePending_;
  // Whether the branch's kitchen screens are there (asked by the receipts).
  std::unique_ptr<KitchenPresenceService> kitchenPresence_;
  std::unique_ptr<SideBarListModel> sideBar_;
  std::unique_ptr<OrdersUnseen> ordersUnseen_;
  std::unique_ptr<AdaptiveNavigation> navigation_;
  std::unique_ptr<PosNavCollapse> navCollapse_;
  std::unique_ptr<SaleTabVisibility> saleTab_;
  // The receipt and kitchen ticket of a sale kept offline.
  std::shared_ptr<TillScreenPaper> screenPaper_;
  std::unique_ptr<TillOfflineSync> offlineSync_;
  // Whether the first-run gates ran; before the main screen's parts that
  // run them.
  std::shared_ptr<FirstRunGates> firstRunGates_;
  std::unique_ptr<MainScreenParts> mainScreenParts_;
  void installMainScreen();
  QMetaObject::Connection payScreenNotice_;
  std::shared_ptr<PaymentOrigin> paymentOrigin_;
  std::unique_ptr<OrderTypeTill> orderTypes_;
  std::unique_ptr<TillScale> tillScale_;
  std::unique_ptr<TillPharmacy> pharmacy_;
  std::unique_ptr<SalePaneTill> salePane_;
  // A cart line's tap into the options sheet (QML: CartControls.lineOptions).
  std::unique_ptr<CartLineOptionsPorts> cartLinePorts_;
  std::unique_ptr<CartLineOptions> cartLineOptions_;
  void installSaleNavigation();
  QList<QMetaObject::Connection> saleNavigation_;
  std::shared_ptr<UnsyncedSignOutGuard> guard_;
  std::function<void(QObject*)> screenLock_;
  std::shared_ptr<StoreLogoCache> storeLogo_;
  std::shared_ptr<ReceiptLinkResolver> receiptLinks_;
  void buildPrinterService();

  std::shared_ptr<WindowsPrintRouter> printRouter_;
  std::shared_ptr<OsProbe> osProbe_;
  std::shared_ptr<BluetoothPrinterPlugin> bluetoothPlugin_;
  std::shared_ptr<LanPrintRoute> lanRoute_;
  std::shared_ptr<AndroidUsbPrinter> usbPrinter_;
  std::shared_ptr<BluetoothPosPrinterService> printerService_;

  void buildReceiptPrinting();
  // Once the preferences are open (the root view is there).
  void startPendingPrints();
  bool pendingPrintsStarted_ = false;
  QMetaObject::Connection settingsEvents_;
  std::unique_ptr<PrintJobLedger> printLedger_;
  std::unique_ptr<PrintedIncomingOrders> printedOrders_;
  std::shared_ptr<QueuedTicketPrinter> queuedTickets_;
  std::unique_ptr<PendingPrintQueue> pendingPrints_;
  std::shared_ptr<ReceiptSettingsStore> receiptSettings_;
  std::shared_ptr<ReceiptComposer> receiptComposer_;
  std::unique_ptr<ReceiptPrintService> receiptPrints_;
  std::shared_ptr<KitchenPrinterSwitch> kitchenSwitch_;
  std::unique_ptr<KitchenTicketPrintService> kitchenTickets_;
  std::shared_ptr<TillKitchenAutoTicketParts> autoTicketParts_;
  std::shared_ptr<KitchenAutoTicketService> autoTicket_;
  std::unique_ptr<CashDrawerService> cashDrawer_;
  std::shared_ptr<OrdersListLookup> ordersLookup_;
  std::unique_ptr<IncomingOrderPrintService> incomingOrders_;

  void buildDeviceTests();
  std::shared_ptr<PrinterTestOutcomes> printerTests_;
  std::shared_ptr<ScaleTestPort> scaleTest_;
  std::shared_ptr<TestLabelPrinter> labelTest_;
  std::unique_ptr<DrawerNoSaleLog> noSaleLog_;
  std::shared_ptr<HardwareTester> hardwareTester_;
  std::unique_ptr<RemoteTestPrintService> remoteTests_;
  std::unique_ptr<ReceiptSlotService> receiptSlots_;
  std::unique_ptr<TillReceiptLayout> receiptLayout_;
  std::unique_ptr<TillPrintTestRenderer> printTestRenderer_;
};

}  // namespace vel
