#pragma once
// What every module of the till shares (the headers of the shared services
// a feature owns come with this one): the preference store, the error
// reporter, the HTTP helper, the app-wide state holders with the service
// locator, the router, the dialogs, the reachability monitor, the store's
// capabilities, the sounds, the realtime channel, the session end and the
// other services no one feature owns. The composition root makes it first
// and drops it last; every module takes it by constructor, with the other
// modules it uses.
//
// A module's QML names find its objects through the engine: the module
// puts each object it shows QML into the providers' served objects when it
// is made (qml().put), the root serves the engine before it loads its first
// view (serve), and the module's QML_FOREIGN singletons read the engine's
// object back (servedToQml).
#include <QtCore/QList>
#include <QtCore/QMetaObject>
#include <QtCore/QObject>
#include <QtCore/QString>

#include <memory>

#include "app_root/app_providers.h"
#include "app_root/till_platform.h"
#include "features/offline_sync/data/risk_event_queue.h"
#include "features/onboarding/domain/setup_checklist.h"
#include "features/orders/presentation/approval/manager_approval_host.h"
#include "features/sounds/pin_tones.h"
#include "features/sounds/pos_quick_mute.h"
#include "features/sounds/pos_sound_service.h"

class QQmlEngine;

namespace vel {

class AppNoticeRouteObserver;
class AppRouter;
class BrandingRepository;
class BusyChipPeers;
class CardPaymentController;
class CardPaymentLedger;
class CardAttemptScope;
class CardReceiptLines;
class ManualCardEntry;
class ManualCardStore;
class TerminalRegistry;
class TerminalSettings;
class DeviceLock;
class EntitlementsRefresher;
class ErrorReporter;
class KeyboardPresence;
class KitchenSend;
class LanHub;
class LanHubPorts;
class LoadingOverlay;
class MyStateObserver;
class NetStatus;
class OrderStamps;
class PlatformBranding;
class PosDisplayDefaults;
class PosShaderWarmUp;
class PosThemeController;
class PosZoom;
class RealtimeService;
class RefusalWordings;
class ScaleDiagnosis;
class ScaleService;
class ScreenUtil;
class SessionEnd;
class SessionKeepAlive;
class ShorebirdUpdateService;
class StoreCapabilities;
class StoreLogoDiskCache;
class StoreSyncOnly;
class SyncListener;
class ThemeTransition;
class TillCore;
class TrainingMode;
class UpdateRequiredModel;
class VelImageCache;
class VoDialogPresenter;

// An installation the root makes and whether it is in place.
struct RootSeam {
  QString name;
  bool set = false;
};
using RootSeams = QList<RootSeam>;
void addSeam(RootSeams& out, const char* name, bool set);

// One feature's part of the till: made in the root's order by constructor,
// it joins the root's phases.
class TillModule {
 public:
  explicit TillModule(TillCore& core);
  virtual ~TillModule();
  TillModule(const TillModule&) = delete;
  TillModule& operator=(const TillModule&) = delete;

  // Every module is made (CompositionRoot::wire): installs what reaches
  // into other modules' objects, once.
  virtual void everyModuleMade() {}
  // The root view is made: the preferences are open.
  virtual void rootViewMade() {}
  // Every seam of this module, in the order it installs them.
  virtual void listSeams(RootSeams&) const {}

 private:
  TillCore& core_;
};

class TillCore {
 public:
  // Over `prefs` (a store of its own, opened by the start-up, when none is
  // given) and the platform's parts.
  TillCore(std::unique_ptr<CacheHelper> prefs, TillPlatform platform);
  ~TillCore();
  TillCore(const TillCore&) = delete;
  TillCore& operator=(const TillCore&) = delete;

  // The machine's parts the modules are built over.
  const TillPlatform& platform() const { return platform_; }
  // The till's preference store, which every part that keeps a preference
  // is handed.
  CacheHelper& prefs() { return *prefs_; }
  // Every capture of the process reaches it while the core lives; it starts
  // sending with the HTTP client.
  ErrorReporter& errorReporter() { return *errorReporter_; }
  // The helper every part of this till talks to the back end through.
  HttpHelper& http() { return *http_; }
  // The app-wide state holders, the locator, the manager approvals and the
  // root of the UI (QML: AppProviders, AppRoot).
  AppProviders& providers() { return *providers_; }
  AppRoot& appRoot() { return providers_->appRoot(); }
  // The till's one router (QML: AppRouter).
  AppRouter& router() { return *router_; }
  // The yes/no questions the till's flows ask (QML: VoDialogPresenter).
  std::shared_ptr<VoDialogPresenter> dialogs() const { return platform_.dialogs; }
  ManagerApprovalHost& approvals() { return *approvals_; }
  // The card payments through the store's terminal (the card terminal
  // module hands it over): the pay screen charges through it and the order
  // actions give a charge back through it.
  CardPaymentController& cardPayments() { return *cardPayments_; }
  // Each store's terminal settings and the terminal they choose.
  TerminalSettings& terminalSettings() { return *terminalSettings_; }
  TerminalRegistry& terminals() { return *terminalRegistry_; }
  // The card attempts, the typed card slips kept for their orders, the
  // card page's slip entry and the receipts' card rows over both.
  CardPaymentLedger& cardLedger() { return *cardLedger_; }
  ManualCardStore& manualCards() { return *manualCards_; }
  const std::shared_ptr<ManualCardEntry>& manualCardEntry() const { return manualEntry_; }
  const std::shared_ptr<CardReceiptLines>& cardReceiptLines() const { return cardReceiptLines_; }
  // The objects the modules show QML.
  ServedObjects& qml() { return providers_->qml(); }

  // Whether the back end can be reached (QML: NetStatus).
  NetStatus& netStatus() { return *net_; }
  // The store's feature switches (QML: StoreCapabilities).
  StoreCapabilities& capabilities() { return *capabilities_; }
  // Whether the store is paused (QML: StoreSyncOnly).
  StoreSyncOnly& syncOnly() { return *syncOnly_; }
  // The till's sounds (started by the start-up, which restores the quick
  // mute and prepares the PIN pad's tones through them), over the
  // platform's audio.
  PosSoundService& sounds() { return *sounds_; }
  PosQuickMute& quickMute() { return *quickMute_; }
  PinTones& pinTones() { return *pinTones_; }
  SoundOutput& audio() { return *audio_; }
  // The branch's realtime channel and the live order sync over it.
  RealtimeService& realtime() { return *realtime_; }
  SyncListener& syncListener() { return *sync_; }
  // The till's one session end with the account reset steps every module
  // adds.
  const std::shared_ptr<SessionEnd>& sessionEnd() const { return sessionEnd_; }
  // The profile refresh that brings changed rights and store settings in.
  EntitlementsRefresher& entitlements() { return *entitlements_; }
  // The till's kitchen send over the capabilities and the catalogs' routes.
  KitchenSend& kitchenSend() { return *kitchenSend_; }
  // The LAN hub for kitchen screens, which keeps the tables the cart notes.
  LanHub& lanHub() { return *lanHub_; }
  const std::shared_ptr<LanHub>& sharedLanHub() const { return lanHub_; }
  // The risk events the cart, the approvals and the drawer record.
  RiskEventQueue& riskEvents() { return *riskEvents_; }
  // A new store's first steps (QML: SetupChecklist), ticked by the first
  // sale.
  SetupChecklist& setupChecklist() { return *setupChecklist_; }
  // Practice sales (QML: TrainingMode).
  TrainingMode& trainingMode() { return *trainingMode_; }
  // The online orders waiting for the cashier (dropped at sign-out).
  // The store's theme (QML: PosThemeController) and its blend.
  PosThemeController& theme() { return *theme_; }
  ThemeTransition& themeTransition() { return *themeTransition_; }
  // The store owner's default look of the sale screen.
  PosDisplayDefaults& displayDefaults() { return *displayDefaults_; }
  // The idle lock (QML: DeviceLock).
  DeviceLock& deviceLock() { return *deviceLock_; }
  // The newest "updated_at" of each order this till wrote.
  OrderStamps& orderStamps() { return *orderStamps_; }
  // Shared by what may outlive the core (the main screen's parts).
  const std::shared_ptr<OrderStamps>& sharedOrderStamps() const { return orderStamps_; }
  // The code-push patches (started by the start-up; the update check asks).
  ShorebirdUpdateService& codePush() { return *codePush_; }
  // The remote pictures (QML: ImageCache) and the store logo's bytes (QML:
  // StoreLogoDiskCache).
  VelImageCache& imageCache() { return *imageCache_; }
  StoreLogoDiskCache& storeLogoDisk() { return *storeLogoDisk_; }
  // What the busy chips share (QML: BusyChipPeers).
  BusyChipPeers& busyChipPeers() { return *busyChipPeers_; }
  // The first frames' warm-up, which the start-up schedules.
  PosShaderWarmUp& shaderWarmUp() { return *shaderWarmUp_; }
  // Whether a hardware keyboard was seen (QML: KeyboardPresence).
  KeyboardPresence& keyboardPresence() { return *keyboardPresence_; }
  // The cashier's UI zoom and the screen scaling (QML: PosZoom, ScreenUtil).
  PosZoom& posZoom() { return *posZoom_; }
  ScreenUtil& screenUtil() { return *screenUtil_; }
  // The blocking update-required screen (QML: UpdateRequired).
  UpdateRequiredModel& updateRequired() { return *updateRequired_; }
  // The weighing scales the start-up starts.
  ScaleService& scaleService() { return *scale_; }
  // The scale diagnosis, which borrows the port from the scale service.
  ScaleDiagnosis& scaleDiagnosis() { return *scaleDiagnosis_; }
  // The signed-in session's quiet renewal.
  SessionKeepAlive& keepAlive() { return *keepAlive_; }
  // The trace of every state holder (installed by the start-up).
  MyStateObserver& stateObserver() { return *stateObserver_; }
  // The loading overlay over every page (QML: LoadingOverlay).
  LoadingOverlay& loadingOverlay() { return *loadingOverlay_; }
  // The platform branding (QML: Branding) and its periodic refresh.
  BrandingRepository& branding() { return *branding_; }
  PlatformBranding& platformBranding() { return *platformBranding_; }
  // Clears the app-wide notice when a new page comes on top.
  AppNoticeRouteObserver& noticeRouteObserver() { return *noticeRoute_; }

  // The store's dashboard address (the sign-in links open it, receipts and
  // the receipt layout show it).
  static QString dashboardAddress();

  // The modules made over this core, in the root's order.
  const QList<TillModule*>& modules() const { return modules_; }
  // The core's own installations, then every module's (once).
  void wire();
  void serve(QQmlEngine& engine);
  void listSeams(RootSeams& out) const;

 private:
  friend class TillModule;
  TillPlatform platform_;
  // First of all, and gone last: the helper and everything after it keep
  // preferences.
  std::unique_ptr<CacheHelper> prefs_;
  // Right after the store and gone just before it: what the services report
  // as they are made and as they go still reaches it. Shared with the HTTP
  // client's events, which start it, weakly.
  std::shared_ptr<ErrorReporter> errorReporter_;
  // The till's one way to the back end; it goes last, so a part that goes
  // before it never outlives its clients.
  std::unique_ptr<HttpHelper> http_;
  std::unique_ptr<ShorebirdUpdateService> codePush_;
  std::unique_ptr<StoreCapabilities> capabilities_;
  std::unique_ptr<ManagerApprovalHost> approvals_;
  // Before the holders: the order actions are made with its reversal.
  std::unique_ptr<TerminalSettings> terminalSettings_;
  std::unique_ptr<TerminalRegistry> terminalRegistry_;
  std::unique_ptr<CardPaymentLedger> cardLedger_;
  std::shared_ptr<ManualCardStore> manualCards_;
  std::shared_ptr<ManualCardEntry> manualEntry_;
  std::shared_ptr<CardReceiptLines> cardReceiptLines_;
  std::unique_ptr<CardAttemptScope> cardScope_;
  std::unique_ptr<CardPaymentController> cardPayments_;
  std::unique_ptr<AppProviders> providers_;
  // Before every part that navigates, so it goes after them.
  std::unique_ptr<AppRouter> router_;
  std::shared_ptr<SoundOutput> audio_;
  std::unique_ptr<PosQuickMute> quickMute_;
  std::unique_ptr<PinTones> pinTones_;
  std::unique_ptr<PosSoundService> sounds_;
  std::unique_ptr<PosDisplayDefaults> displayDefaults_;
  std::unique_ptr<KitchenSend> kitchenSend_;
  std::unique_ptr<DeviceLock> deviceLock_;
  std::unique_ptr<VelImageCache> imageCache_;
  std::unique_ptr<StoreLogoDiskCache> storeLogoDisk_;
  std::unique_ptr<BusyChipPeers> busyChipPeers_;
  std::unique_ptr<PosShaderWarmUp> shaderWarmUp_;
  std::unique_ptr<KeyboardPresence> keyboardPresence_;
  std::unique_ptr<PosZoom> posZoom_;
  std::unique_ptr<ScreenUtil> screenUtil_;
  std::unique_ptr<UpdateRequiredModel> updateRequired_;
  std::unique_ptr<AppNoticeRouteObserver> noticeRoute_;
  std::unique_ptr<ScaleService> scale_;
  std::unique_ptr<ScaleDiagnosis> scaleDiagnosis_;
  // What the hub asks of the till: the kitchen switch, the back end's
  // reach and the order status update.
  std::unique_ptr<LanHubPorts> lanPorts_;
  std::shared_ptr<LanHub> lanHub_;
  std::unique_ptr<SessionKeepAlive> keepAlive_;
  std::unique_ptr<MyStateObserver> stateObserver_;
  std::unique_ptr<LoadingOverlay> loadingOverlay_;
  std::unique_ptr<StoreSyncOnly> syncOnly_;
  // How the features word their refusals, handed to the shared client.
  std::shared_ptr<RefusalWordings> refusalWordings_;
  std::unique_ptr<BrandingRepository> branding_;
  std::unique_ptr<PlatformBranding> platformBranding_;
  std::unique_ptr<TrainingMode> trainingMode_;
  std::unique_ptr<SetupChecklist> setupChecklist_;
  // Shared with the HTTP helper's reply listener, which may outlive the core.
  std::shared_ptr<OrderStamps> orderStamps_;
  std::unique_ptr<PosThemeController> theme_;
  std::unique_ptr<ThemeTransition> themeTransition_;
  std::unique_ptr<NetStatus> net_;
  // Over the store, the helper and the network monitor.
  std::unique_ptr<RealtimeService> realtime_;
  std::unique_ptr<SyncListener> sync_;
  std::unique_ptr<RiskEventQueue> riskEvents_;
  std::unique_ptr<EntitlementsRefresher> entitlements_;
  std::shared_ptr<SessionEnd> sessionEnd_;
  QList<TillModule*> modules_;
  bool wired_ = false;
};

}  // namespace vel
