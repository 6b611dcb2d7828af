/*
 * Builds the till's long-lived services in one object, serves them to QML engines and connects
 * them to each other. The constructor makes the services, registers the core's sign-out steps and
 * puts its holders among the objects QML is served, so an engine can be served before the rest is
 * wired. Wiring then installs the HTTP client's callbacks, sets the hook for the root view's
 * creation and tells the registered modules that all of them exist. Once the root view is made,
 * the core starts its own part first and the modules follow in registration order. The adapter
 * classes let the LAN hub, the profile refresh and the card payments reach the core without owning
 * it. A list of named seams reports which of these connections are in place.
 */
#include "app_root/till_core.h"

#include <QtCore/QPointer>
#include <QtQml/QQmlEngine>

#include <QCoroTask>

#include "app_root/modules/orders_card_reversal.h"
#include "core/branding/branding_repository.h"
#include "core/branding/platform_branding.h"
#include "core/currency/currency_cubit.h"
#include "core/env/app_info.h"
#include "core/helpers/caching_data.h"
#include "core/images/image_cache.h"
#include "core/images/store_logo_disk_cache.h"
#include "core/kitchen_send/kitchen_send.h"
#include "core/lan_link/lan_hub.h"
#include "core/lan_link/lan_hub_ports.h"
#include "core/network/error_report_upload.h"
#include "core/network/http_helper.h"
#include "core/network/net_status.h"
#include "core/network/store_sync_only.h"
#include "core/observability/error_reporter.h"
#include "core/observability/report_caught.h"
#include "core/perf/pos_shader_warm_up.h"
#include "core/realtime/realtime_service.h"
#include "core/realtime/sync_listener.h"
#include "core/routes/app_router.h"
#include "core/scale/scale_diagnosis.h"
#include "core/scale/scale_service.h"
#include "core/session/device_lock.h"
#include "core/session/entitlements_refresher.h"
#include "core/session/pos_display_defaults.h"
#include "core/session/session_end.h"
#include "core/session/session_keep_alive.h"
#include "core/session/store_capabilities.h"
#include "core/session/training_mode.h"
#include "core/startup/my_state_observer.h"
#include "core/startup/startup_sequence.h"
#include "core/state/cubit.h"
#include "core/tax/pos_tax_rules.h"
#include "core/theme/pos_theme_controller.h"
#include "core/theme/pos_theme_repository.h"
#include "core/theme/served_theme.h"
#include "core/ui/zoom/pos_zoom.h"
#include "core/ui/zoom/screen_util.h"
#include "core/updates/shorebird_update_service.h"
#include "core/updates/update_required_screen.h"
#include "core/widgets/busy_chip/busy_toggle_chip_state.h"
#include "core/widgets/dialogs/vo_dialog.h"
#include "core/widgets/keyboard/keyboard_presence.h"
#include "core/widgets/loading_overlay/loading_overlay.h"
#include "core/widgets/notices/app_notice.h"
#include "features/auth/data/offline_pin_verifier.h"
#include "features/card_terminal/card_payment_ledger.h"
#include "features/card_terminal/card_receipt_lines.h"
#include "features/card_terminal/manual_card_entry.h"
#include "features/card_terminal/terminal_registry.h"
#include "features/card_terminal/terminal_settings.h"
#include "features/shift/domain/shift_guard.h"
#include "features/auth/presentation/signin_views/signin_links.h"
#include "features/home/domain/side_bar.h"
#include "features/orders/data/order_remote_data_source.h"
#include "features/orders/data/orders_repository.h"
#include "features/menu/data/large/large_catalog.h"
#include "features/menu/data/product_catalog_index.h"
#include "features/offline_sync/data/risk_event_queue.h"
#include "features/onboarding/domain/setup_checklist.h"
#include "features/offline_sync/domain/order_stamps.h"
#include "features/orders/presentation/approval/manager_approval_host.h"
#include "features/sounds/pos_sound_service.h"
#include "features/sounds/qt_sound_output.h"
#include "features/pharmacy/data/batch_expiry.h"
#include "features/printing/scan/os_probe.h"
#include "features/stop_list/domain/unsent_changes.h"

namespace vel {

// The name is copied into a QString, so the caller's buffer need not outlive the call; the account
// reset entries rely on this.
void addSeam(RootSeams& out, const char* name, bool set) { out.append({QString::fromLatin1(name), set}); }

// Registration happens in the base constructor, before the derived module's own constructor body
// has run. Nothing may therefore walk the list and call virtual methods until the modules are
// fully made. The order of construction is the order in which the modules are later called.
TillModule::TillModule(TillCore& core) : core_(core) { core_.modules_.append(this); }

// The module takes itself off the list through its core reference, so the core has to outlive its
// modules. A module destroyed before the root view is made is simply not called then.
TillModule::~TillModule() { core_.modules_.removeOne(this); }

namespace {

using Stage = AccountReset::Stage;

// The LAN link reads the till's address from the machine's interfaces, the
// ones printer discovery reads, unless its scope brings its own.
LanLinkScope lanLinkScopeOf(const TillPlatform& platform)
{
  // Works on a copy, so the platform's own scope stays as it was. An address source already set in
  // the scope wins; with neither source the function stays empty.
  LanLinkScope scope = platform.lanLink;
  if (!scope.interfaces && platform.netInterfaces) {
    // The closure keeps its own copy of the platform's function, so it stays valid after the
    // platform reference is gone. The interfaces are read again on each call, so an address that
    // changes while the till runs is seen at the next one.
    scope.interfaces = [facts = platform.netInterfaces] {
      QList<LanNetInterface> out;
      for (const NetInterfaceFacts& f : facts()) out.push_back(LanNetInterface{f.name, f.addresses, f.prefixes});
      return out;
    };
  }
  return scope;
}

// The shared client's news: reachability to the network monitor, a 426 to
// the update gate, the error reporter started with the client, and the
// till's paused-store flag for the client to enter and leave.
class TillHttpEvents final : public HttpHelperEvents {
 public:
  // The arguments come in three kinds of ownership: the monitor, the update screen and the
  // paused-store flag are watched without being owned, the wordings are shared, and the reporter
  // is held weakly. This lets the client keep the events object longer than the core lives.
  TillHttpEvents(NetStatus& net, UpdateRequiredModel& updateRequired, StoreSyncOnly& syncOnly, AppInfo appInfo,
                 std::shared_ptr<const RefusalWordings> wordings, CacheHelperHandle prefs,
                 std::weak_ptr<ErrorReporter> reporter)
      : net_(&net),
        updateRequired_(&updateRequired),
        syncOnly_(&syncOnly),
        appInfo_(std::move(appInfo)),
        wordings_(std::move(wordings)),
        prefs_(std::move(prefs)),
        reporter_(std::move(reporter)) {}
  void apiAnswered() override
  {
    if (net_) net_->reportApiAnswer();
  }
  void apiFailed(bool cantConnect, const QUrl& url) override
  {
    // The default gap is passed by name because the URL comes after it in the argument list; the
    // timing of failures stays the monitor's own.
    if (net_) net_->reportApiFailure(cantConnect, NetStatus::kDefaultFailureGapMs, url);
  }
  void upgradeRequired(const nlohmann::ordered_json& body) override
  {
    if (updateRequired_) updateRequired_->showFromReplyBody(body);
  }
  void clientStarting(const QString& baseUrl) override
  {
    // The lock keeps the reporter alive for the length of the start call. When the reporter is
    // already gone the start is skipped, while the global handlers are wired either way.
    if (const auto reporter = reporter_.lock()) reporter->start(makeErrorReportSender(baseUrl), prefs_);
    ErrorReporter::wireGlobalHandlers();
  }
  std::shared_ptr<HttpInterceptor> errorReportingInterceptor() override { return makeErrorReportingInterceptor(); }
  // Gives the plain pointer out of the guarded one, so a caller gets null once the flag is
  // destroyed and has to check for it.
  StoreSyncOnly* syncOnly() override { return syncOnly_; }
  AppInfo appInfo() override { return appInfo_; }
  std::shared_ptr<const RefusalWordings> refusalWordings() override { return wordings_; }

 private:
  // The core's monitor and screen; a client that outlives its core reports
  // to none and shows nothing.
  QPointer<NetStatus> net_;
  QPointer<UpdateRequiredModel> updateRequired_;
  QPointer<StoreSyncOnly> syncOnly_;
  AppInfo appInfo_;
  // Shared: a client keeps the book it was made with.
  std::shared_ptr<const RefusalWordings> wordings_;
  // Where the error reporter keeps its queue.
  CacheHelperHandle prefs_;
  // Weak, so that a client holding these events does not keep the reporter alive past its owner.
  std::weak_ptr<ErrorReporter> reporter_;
};

// Every feature's own wording of its refusals.
std::shared_ptr<RefusalWordings> tillRefusalWordings()
{
  // A feature with refusals of its own adds its wording here. The book is filled before it is
  // handed on, and the HTTP events see it as const.
  auto book = std::make_shared<RefusalWordings>();
  book->add(std::make_shared<BatchExpiryWording>());
  return book;
}

// The LAN hub's kitchen switch and the back end's reach, read when asked,
// and the kitchen screens' statuses put on the back end's order through the
// orders' own status update over the till's shared client, made at the
// first status (the start-up settles the back end's address after the core
// is made).
class TillLanHubPorts final : public LanHubPorts {
 public:
  // Keeps the reference and nothing more: this runs while the core's members are still being made,
  // so calling the core from here could reach a member that does not exist yet.
  explicit TillLanHubPorts(TillCore& core) : core_(core) {}
  bool kitchenOn() override { return LanHub::kitchenSwitchOn(core_.prefs(), core_.capabilities()); }
  bool online() override { return core_.netStatus().isOnline(); }
  // The strings are taken by value because this is a coroutine: its frame then owns them across
  // the wait, whatever the caller does with its own copies.
  QCoro::Task<LanStatusPost> postStatus(QString serverOrderId, QString status) override
  {
    // Made once and kept, so later statuses go through the same repository.
    if (!orders_)
      orders_ = std::make_shared<OrdersRepositoryImpl>(std::make_shared<OrderRemoteDataSourceImpl>(
          core_.prefs(), HttpClientHandle(&core_.http().client()), core_.providers().paymentOutcome()));
    // A local share of the repository keeps it alive across the wait below, even if this object is
    // destroyed before the reply comes.
    const std::shared_ptr<OrdersRepository> orders = orders_;
    UpdateOrderStatusParams params;
    params.orderId = std::move(serverOrderId);
    params.status = std::move(status);
    const Result<Unit> r = co_await orders->updateOrderStatus(std::move(params));
    LanStatusPost out;
    out.ok = r.ok();
    // The HTTP status is filled in only when the server itself refused. A refusal with 409 gives
    // ok false and httpStatus 409; any other kind of failure gives ok false and leaves httpStatus
    // at its default, which is how the hub can tell the two apart.
    if (!r.ok())
      if (const auto* server = dynamic_cast<const ServerFailure*>(&r.failure())) out.httpStatus = server->statusCode;
    co_return out;
  }

 private:
  // The root's, outliving the hub.
  TillCore& core_;
  std::shared_ptr<OrdersRepository> orders_;
};

// The profile refresh compares the side bar before and after and brings the
// store's tax rules and the core's theme along.
class TillProfileRefreshPorts final : public ProfileRefreshPorts {
 public:
  // Capabilities and theme are held by guarded pointers, preferences and tax rules by plain
  // references, so the last two must outlive this object.
  TillProfileRefreshPorts(CacheHelper& prefs, PosTaxRules& taxRules, StoreCapabilities& capabilities,
                   PosThemeController& theme)
      : prefs_(prefs), taxRules_(taxRules), capabilities_(&capabilities), theme_(&theme) {}
  // Computed afresh from the current preferences and capabilities on each call; a kept list would
  // make the comparison before and after a refresh always come out equal.
  QStringList visibleNavIds() override { return vel::visibleNavIds(PosNavFacts::current(prefs_, capabilities_)); }
  QCoro::Task<void> refreshTaxRules(QString storeId, QString token) override
  {
    co_await taxRules_.refresh(std::move(storeId), std::move(token));
  }
  QCoro::Task<void> refreshTheme() override
  {
    // A theme that is already gone makes this a refresh that finishes at once, not an error.
    if (QPointer<PosThemeController> theme = theme_) co_await theme->refresh();
  }

 private:
  CacheHelper& prefs_;
  // The rules the app-wide cart holder prices with.
  PosTaxRules& taxRules_;
  QPointer<StoreCapabilities> capabilities_;
  QPointer<PosThemeController> theme_;
};

// What belongs to the signed-in account among the core's services,
// forgotten at every sign-out.
void addCoreResetSteps(AccountReset& reset, AppProviders& providers, StoreSyncOnly& syncOnly,
                       TrainingMode& trainingMode, PosThemeController& theme)
{
  // A paused store's pause is the account's too.
  const QPointer<StoreSyncOnly> paused(&syncOnly);
  // The steps below capture guarded pointers, so a reset that runs after a service was destroyed
  // skips that service. Captures of a coroutine lambda live in the lambda and not in the
  // coroutine's frame, so a stored step has to stay alive until its task has finished.
  reset.addStep(Stage::newOrderAlerts, [paused]() -> QCoro::Task<void> {
    if (paused) paused->clear();
    co_return;
  });
  const QPointer<AppProviders> holders(&providers);
  reset.addStep(Stage::accountState, [holders]() -> QCoro::Task<void> {
    // The layout holder is asked for when the step runs and not when it is registered, so
    // registering the steps in the core's constructor does not reach for it.
    if (holders) holders->layoutCubit()->resetAccountScopedState();
    co_return;
  });
  const QPointer<PosThemeController> storeTheme(&theme);
  reset.addStep(Stage::storeTheme, [storeTheme]() -> QCoro::Task<void> {
    // Waited for, so this step's task is not finished until the theme's clearing is.
    if (storeTheme) co_await storeTheme->clear();
  });
  const QPointer<CacheHelper> pinStore(&providers.prefs());
  reset.addStep(Stage::offlinePin, [pinStore]() -> QCoro::Task<void> {
    // Removes what the offline PIN check keeps in the preferences, so the next account does not
    // start with the last one's.
    if (pinStore) co_await OfflinePinVerifier::clear(*pinStore);
  });
  // Queued availability changes belong to the account that made them.
  const QPointer<CacheHelper> queueStore(&providers.prefs());
  reset.addStep(Stage::availabilityQueue, [queueStore]() -> QCoro::Task<void> {
    if (queueStore) dropUnsentChangesAtSignOut(*queueStore);
    co_return;
  });
  const QPointer<TrainingMode> training(&trainingMode);
  reset.addStep(Stage::trainingMode, [training]() -> QCoro::Task<void> {
    // Practice sales are switched off with the account, so the next person to sign in does not
    // begin in training without knowing it.
    if (training) co_await training->set(false);
  });
}

// Large-catalog prices are shown at the store currency's decimals.
void followCurrencyDecimals(AppProviders& providers)
{
  CurrencyCubit* currency = providers.currencyCubit();
  // The closure copies the large catalog's pointer and reads the decimals at each call, so it
  // passes on the currency's present value and not the one from the time of connecting.
  const auto apply = [currency, large = providers.catalogs().large] {
    large->reads().setPriceDecimals(currency->decimals());
  };
  // Applied once by hand, because the signal tells of later changes only; without this call the
  // prices would keep the catalog's own setting until the currency first changed.
  apply();
  // The currency is also the connection's context object, so the connection ends with it and the
  // captured pointer is not used after that. A store changing from 2 to 3 decimals gets the new
  // count through this path.
  QObject::connect(currency, &CubitBase::stateChanged, currency, apply);
}

// The core's part of the root view's creation: the theme, the branding,
// the keep-alive and the holders that exist from the start, in that order.
void startRootView(AppProviders& providers, SessionKeepAlive& keepAlive, BrandingRepository& branding,
                   PosThemeController& theme)
{
  // The cached theme comes before the refresh, so the first views have something to draw with
  // while the request is under way, and an older cached theme cannot replace a fresh reply. The
  // branding below follows the same order.
  theme.loadCached();
  // Runs in the background: the start of the root view does not wait for the reply, so a slow or
  // absent network does not hold up the steps that follow.
  runGuarded([&theme]() { return theme.refresh(); }, QStringLiteral("theme refresh"));
  branding.loadCached();
  runGuarded([&branding]() { return branding.refresh(); }, QStringLiteral("branding refresh"));
  branding.attachLifecycle();
  keepAlive.start();
  providers.createAtStart();
  followCurrencyDecimals(providers);
}

// The store and the active shift a card attempt is written under, read
// when it is made: the shift guard belongs to the holders, made after the
// card payments.
class TillCardAttemptScope final : public CardAttemptScope {
 public:
  // Stores the reference without using it, because the core is still under construction here and
  // its holders are made later.
  explicit TillCardAttemptScope(TillCore& core) : core_(core) {}
  std::optional<QString> storeId() override { return core_.cardLedger().currentStore(); }
  std::optional<QString> shiftId() override
  {
    try {
      // Whatever is thrown while the shift is read is reported and then counted as no shift, so
      // the fault does not travel into the card payment that asked.
      const std::optional<ShiftEntity> shift = core_.providers().shiftGuard().current();
      // A shift counts only with a non-empty id and while it is active; a closed shift that is
      // still remembered gives no id, the same as having none.
      if (shift && !shift->id.isEmpty() && shift->isActive()) return shift->id;
    } catch (...) {
      reportCaught(u"reading the shift of a card charge");
    }
    return std::nullopt;
  }

 private:
  TillCore& core_;
};

}  // namespace

// Members are made in the order the class declares them, whatever the order written here, so a
// service must be declared after those its constructor dereferences. The HTTP helper needs the
// preferences, for example, and the providers need the code push, capabilities, approvals and card
// payments. Three members are given the core itself while it is half made and may only store it.
// Destruction runs in reverse, so users go before what they use.
TillCore::TillCore(std::unique_ptr<CacheHelper> prefs, TillPlatform platform)
    : platform_(std::move(platform)),
      prefs_(prefs ? std::move(prefs) : std::make_unique<CacheHelper>()),
      errorReporter_(std::make_shared<ErrorReporter>()),
      http_(std::make_unique<HttpHelper>(*prefs_)),
      codePush_(std::make_unique<ShorebirdUpdateService>()),
      capabilities_(std::make_unique<StoreCapabilities>(*http_, *prefs_)),
      approvals_(std::make_unique<ManagerApprovalHost>(*http_, *prefs_)),
      terminalSettings_(std::make_unique<TerminalSettings>(*prefs_)),
      terminalRegistry_(std::make_unique<TerminalRegistry>(*terminalSettings_, *prefs_, systemSimRandom(),
                                                           platform_.cardTerminal)),
      cardLedger_(std::make_unique<CardPaymentLedger>(*prefs_)),
      manualCards_(std::make_shared<ManualCardStore>(*prefs_)),
      manualEntry_(std::make_shared<ManualCardEntry>(manualCards_)),
      cardReceiptLines_(std::make_shared<CardReceiptLines>(*cardLedger_, *manualCards_)),
      cardScope_(std::make_unique<TillCardAttemptScope>(*this)),
      cardPayments_(std::make_unique<CardPaymentController>(*cardLedger_, *terminalRegistry_, *cardScope_,
                                                            *manualEntry_)),
      providers_(std::make_unique<AppProviders>(*http_, *prefs_,
                                                AppProviders::Shared{codePush_.get(), capabilities_.get(), approvals_.get(),
                                                                     makeTillCardOrderReversal(*cardPayments_)})),
      router_(std::make_unique<AppRouter>(*prefs_)),
      audio_(platform_.audio ? platform_.audio : std::make_shared<QtSoundOutput>()),
      quickMute_(std::make_unique<PosQuickMute>(*prefs_)),
      pinTones_(std::make_unique<PinTones>(*audio_)),
      sounds_(std::make_unique<PosSoundService>(
          PosSoundParts{*prefs_, *audio_, *quickMute_, *pinTones_, QStringLiteral(":/Velmora/assets/sounds")})),
      displayDefaults_(std::make_unique<PosDisplayDefaults>(*prefs_)),
      kitchenSend_(std::make_unique<KitchenSend>(*http_, *prefs_, capabilities_.get(), providers_->catalogs().routes)),
      deviceLock_(std::make_unique<DeviceLock>(*prefs_, *router_)),
      imageCache_(std::make_unique<VelImageCache>()),
      storeLogoDisk_(std::make_unique<StoreLogoDiskCache>()),
      busyChipPeers_(std::make_unique<BusyChipPeers>()),
      shaderWarmUp_(std::make_unique<PosShaderWarmUp>()),
      keyboardPresence_(std::make_unique<KeyboardPresence>(*prefs_)),
      posZoom_(std::make_unique<PosZoom>(*prefs_)),
      screenUtil_(std::make_unique<ScreenUtil>(*posZoom_)),
      updateRequired_(std::make_unique<UpdateRequiredModel>(nullptr, router_.get())),
      noticeRoute_(std::make_unique<AppNoticeRouteObserver>()),
      scale_(std::make_unique<ScaleService>(*prefs_, platform_.serialPorts)),
      scaleDiagnosis_(std::make_unique<ScaleDiagnosis>(*scale_)),
      lanPorts_(std::make_unique<TillLanHubPorts>(*this)),
      lanHub_(std::make_shared<LanHub>(*prefs_, lanLinkScopeOf(platform_), *lanPorts_, *kitchenSend_)),
      keepAlive_(std::make_unique<SessionKeepAlive>(*http_)),
      stateObserver_(std::make_unique<MyStateObserver>()),
      loadingOverlay_(std::make_unique<LoadingOverlay>()),
      syncOnly_(std::make_unique<StoreSyncOnly>()),
      refusalWordings_(tillRefusalWordings()),
      branding_(std::make_unique<BrandingRepository>(*http_, *prefs_)),
      platformBranding_(std::make_unique<PlatformBranding>(*branding_)),
      trainingMode_(std::make_unique<TrainingMode>(*prefs_)),
      setupChecklist_(std::make_unique<SetupChecklist>(*prefs_)),
      orderStamps_(std::make_shared<OrderStamps>()),
      theme_(std::make_unique<PosThemeController>(*prefs_, PosThemeRepository(*http_))),
      themeTransition_(std::make_unique<ThemeTransition>(*theme_)),
      net_(std::make_unique<NetStatus>(*http_)),
      realtime_(std::make_unique<RealtimeService>(*prefs_, *http_, *net_, std::make_shared<ConfiguredRealtimeEndpoint>())),
      sync_(std::make_unique<SyncListener>(*prefs_, *http_, *realtime_, std::make_unique<SystemConnectivitySource>())),
      riskEvents_(std::make_unique<RiskEventQueue>(*http_, *prefs_, providers_->shiftGuard())),
      entitlements_(std::make_unique<EntitlementsRefresher>(
          *http_, *prefs_,
          std::make_shared<TillProfileRefreshPorts>(*prefs_, providers_->cartRepos().taxRules, *capabilities_, *theme_),
          *realtime_, *sync_, *displayDefaults_, *capabilities_)),
      sessionEnd_(std::make_shared<SessionEnd>(*prefs_))
{
  // Done in the body, when the session end and the services named here all exist.
  addCoreResetSteps(sessionEnd_->accountReset(), *providers_, *syncOnly_, *trainingMode_, *theme_);
  // Before any engine is served (the entry routine serves the window's
  // before the start-up wires the rest), so its views draw in this theme and
  // the root view reports its window size.
  ServedObjects& served = qml();
  // Objects are put under their class, the type by which they are looked up. The plain pointers
  // pass no ownership: the core keeps the objects, so an engine served from here should not
  // outlive it.
  served.put<PosThemeController>(theme_.get());
  served.put<ThemeTransition>(themeTransition_.get());
  served.put<PosZoom>(posZoom_.get());
  served.put<ScreenUtil>(screenUtil_.get());
  served.put<NetStatus>(net_.get());
  served.put<LoadingOverlay>(loadingOverlay_.get());
  served.put<TrainingMode>(trainingMode_.get());
  served.put<SetupChecklist>(setupChecklist_.get());
  served.put<DeviceLock>(deviceLock_.get());
  // This one belongs to the platform the core was given, not to the core's own services; the
  // pointer is null when the platform brought no presenter.
  served.put<VoDialogPresenter>(platform_.dialogs.get());
  served.put<VelImageCache>(imageCache_.get());
  served.put<StoreLogoDiskCache>(storeLogoDisk_.get());
  served.put<BusyChipPeers>(busyChipPeers_.get());
  served.put<KeyboardPresence>(keyboardPresence_.get());
  served.put<UpdateRequiredModel>(updateRequired_.get());
  served.put<BrandingRepository>(branding_.get());
  served.put<StoreSyncOnly>(syncOnly_.get());
  served.put<StoreCapabilities>(capabilities_.get());
}

TillCore::~TillCore()
{
  // The observer is one for the whole process, so it is cleared only while it is still this
  // core's. If another core has installed its own in the meantime, that one stays.
  if (CubitBase::observer() == stateObserver_.get()) CubitBase::setObserver(nullptr);
  // The root view's start reaches into the modules.
  if (wired_) providers_->appRoot().setOnRootViewCreated({});
}

QString TillCore::dashboardAddress() { return SigninLinks::dashboardBase(); }

// Does not depend on wiring, so the window's engine can be served first; the objects it needs
// early were put in place by the constructor.
void TillCore::serve(QQmlEngine& engine)
{
  providers_->serve(engine);
  router_->serve(engine);
}

// Called after the modules are made: one made later misses the closing call to the modules, though
// it still hears of the root view if that is created afterwards.
void TillCore::wire()
{
  if (wired_) return;
  // Set before the work starts, so a call that comes back here from a module does nothing. The
  // destructor also reads it to know whether there is a root view hook to take away.
  wired_ = true;
  // Installed afresh, so wiring again (a test restarting the till) adds
  // nothing twice.
  http_->clearReplyListeners();
  // Preferences, errors and the network.
  prefs_->setOnStoreError(
      [](const QString& message) { ErrorReporter::capture(ErrorReporter::Level::Error, message); });
  // The events get guarded pointers, copies and a preferences handle instead of the core, so the
  // client can hold them without depending on the core's lifetime.
  http_->setEvents(std::make_shared<TillHttpEvents>(*net_, *updateRequired_, *syncOnly_, providers_->appInfo(),
                                                    refusalWordings_, prefs_->handle(), errorReporter_));
  // The port shares ownership of the session end and the navigation, so both stay alive for as
  // long as the client keeps the port.
  http_->setSessionPort(std::make_shared<SessionEndPort>(sessionEnd_, router_->sharedNavigation()));
  // The noter shares the core's stamps object, so what it notes from replies is seen by whoever
  // else holds that same object.
  http_->addReplyListener(std::make_shared<OrderStampNoter>(orderStamps_));
  noticeRoute_->follow(*router_);
  // With the root view the preferences are open: every module starts what
  // waited for them.
  providers_->appRoot().setOnRootViewCreated([this] {
    // The core's part goes first, so modules find the cached theme loaded, the keep-alive started
    // and the starting holders made. The hook captures this core, which is why the destructor
    // replaces it with an empty one.
    startRootView(*providers_, *keepAlive_, *branding_, *theme_);
    for (TillModule* module : modules_) module->rootViewMade();
  });
  // Comes last, so a module can rely on the client's events, session port and reply listener being
  // in place, and on the other modules existing.
  for (TillModule* module : modules_) module->everyModuleMade();
}

// Reports what is connected and changes no connection itself. Called before wiring, it shows the
// seams that wiring fills, such as the HTTP events, as not set.
void TillCore::listSeams(RootSeams& out) const
{
  addSeam(out, "cacheHelper.storeError", prefs_->hasStoreErrorListener());
  addSeam(out, "httpHelper.refusalWordings", refusalWordings_->count() > 0);
  addSeam(out, "httpHelper.events", http_->hasEvents());
  addSeam(out, "httpHelper.sessionPort", http_->hasSessionPort());
  addSeam(out, "httpHelper.replyListener", http_->replyListenerCount() > 0);
  addSeam(out, "kitchenSend.capabilities", kitchenSend_->followsCapabilities());
  // Compares for the same object, not for equal content: a separate catalog with the same routes
  // would count as not connected, since changes to one would not reach the other. The code index
  // check below works the same way.
  addSeam(out, "kitchenSend.productRoutes", kitchenSend_->productRoutes() == providers_->catalogs().routes);
  addSeam(out, "entitlements.profileListener", entitlements_->profileListenerCount() > 0);
  addSeam(out, "entitlements.parts", entitlements_->hasParts());
  addSeam(out, "appRoot.rootViewCreated", providers_->appRoot().hasOnRootViewCreated());
  addSeam(out, "router.noticeObserver", noticeRoute_->router() == router_.get());
  addSeam(out, "codeIndex.largeCatalog",
          providers_->catalogs().codeIndex->largeCatalog() == providers_->catalogs().large);
  for (TillModule* module : modules_) module->listSeams(out);
  // Last: every module adds the steps of what belongs to the account.
  for (Stage stage : AccountReset::stages()) {
    // Kept in a named variable because constData points into it and must stay valid during the
    // call. Stages without steps are listed too, as not set, so a stage nobody fills shows up
    // instead of being left out.
    const QByteArray name = "accountReset." + AccountReset::stageName(stage).toLatin1();
    addSeam(out, name.constData(), sessionEnd_->accountReset().hasSteps(stage));
  }
}

}  // namespace vel
