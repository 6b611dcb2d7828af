#include "app_root/composition_root.h"

#include <QtCore/QPointer>

#include <QCoroFuture>
#include <QCoroTask>

#include <QtCore/QDir>
#include <QtCore/QStandardPaths>

#include "app_root/app_startup.h"
#include "app_root/app_providers.h"
#include "app_root/till_device_heartbeat.h"
#include "core/session/store_capabilities.h"
#include "app_root/till_main_screen.h"
#include "app_root/till_offline_sync.h"
#include "app_root/till_sign_in_ports.h"
#include "app_root/till_sale_pane.h"
#include "app_root/till_setup_checklist.h"
#include "app_root/till_pharmacy.h"
#include "features/menu/domain/scan_pipeline.h"
#include "app_root/till_pay_customers.h"
#include "app_root/till_pay_screen.h"
#include "app_root/till_qr_pay.h"
#include "features/checkout/data/instapay_repo.h"
#include "features/checkout/domain/pay_sale_completion.h"
#include "features/checkout/presentation/pay_screen_model.h"
#include "core/i18n/text_tables.h"
#include "core/widgets/dialogs/vo_dialog.h"
#include "features/cart/presentation/kitchen/kitchen_ticket_placer.h"
#include "features/orders/data/order_model_repo.h"
#include "features/orders/data/order_remote_data_source.h"
#include "features/orders/domain/order_placement.h"
#include "core/env/app_info.h"
#include "core/branding/branding_repository.h"
#include "core/branding/platform_branding.h"
#include "core/currency/app_currency.h"
#include "core/currency/currency_cubit.h"
#include "core/currency/minor_units.h"
#include "core/errors/error_texts.h"
#include "core/errors/failures.h"
#include "core/helpers/cache_helper.h"
#include "core/helpers/caching_data.h"
#include "core/i18n/app_i18n.h"
#include "core/images/image_cache.h"
#include "core/images/store_logo_disk_cache.h"
#include "core/perf/pos_shader_warm_up.h"
#include "core/widgets/busy_chip/busy_toggle_chip_state.h"
#include "core/kitchen_send/kitchen_send.h"
#include "core/network/api_path.h"
#include "core/network/http_helper.h"
#include "core/network/net_status.h"
#include "core/network/store_sync_only.h"
#include "core/network/error_report_upload.h"
#include "core/observability/error_reporter.h"
#include "core/observability/report_caught.h"
#include "core/realtime/realtime_service.h"
#include "core/realtime/sync_listener.h"
#include "core/routes/app_router.h"
#include "core/routes/navigation.h"
#include "core/scale/scale_service.h"
#include "core/session/device_lock.h"
#include "core/session/pos_display_defaults.h"
#include "core/session/entitlements_refresher.h"
#include "core/session/session_end.h"
#include "core/session/session_keep_alive.h"
#include "core/session/training_mode.h"
#include "core/startup/my_state_observer.h"
#include "core/state/cubit.h"
#include "core/startup/root_view.h"
#include "core/startup/startup_sequence.h"
#include "core/tax/pos_tax_rules.h"
#include "core/tax/tax_line.h"
#include "features/sale/invoice_controller.h"
#include "core/theme/pos_theme_controller.h"
#include "core/theme/pos_theme_repository.h"
#include "core/ui/zoom/pos_zoom.h"
#include "core/ui/zoom/screen_util.h"
#include "core/theme/served_theme.h"
#include "core/updates/shorebird_update_service.h"
#include "core/updates/update_required_screen.h"
#include "core/widgets/dialogs/vo_dialog.h"
#include "core/widgets/keyboard/keyboard_presence.h"
#include "core/widgets/loading_overlay/loading_overlay.h"
#include "core/widgets/logout/confirm_and_logout.h"
#include "core/widgets/notices/app_notice.h"
#include "features/auth/data/offline_pin_verifier.h"
#include "features/auth/domain/employee_switch.h"
#include "features/auth/presentation/branch_selection_cubit.h"
#include "features/auth/presentation/complete_login.h"
#include "features/auth/presentation/pin_code_cubit.h"
#include "features/auth/presentation/pin_pad_feedback.h"
#include "features/menu/data/large/large_catalog.h"
#include "features/menu/data/product_catalog_index.h"
#include "features/menu/data/till_catalogs.h"
#include "features/offline_sync/data/offline_order_store.h"
#include "features/home/domain/placement_ports.h"
#include "features/offline_sync/domain/order_stamps.h"
#include "features/offline_sync/presentation/unsynced_sign_out_guard.h"
#include "features/onboarding/domain/first_run_gates.h"
#include "core/lan_link/lan_hub.h"
#include "features/cart/data/customer_notes_remote.h"
#include "features/cart/data/recent_customers.h"
#include "features/cart/presentation/cart_line_options.h"
#include "features/cart/presentation/cart_sheets.h"
#include "features/cart/presentation/panel/cart_clear_undo.h"
#include "features/cart/presentation/order_details_cubit.h"
#include "features/cart/presentation/server_line_void.h"
#include "features/checkout/data/checkout_remote_ds.h"
#include "features/checkout/domain/order_completion_reset.h"
#include "features/checkout/domain/payment_completion.h"
#include "features/checkout/presentation/checkout_cubit.h"
#include "features/checkout/presentation/checkout_factory.h"
#include "features/checkout/presentation/paid_success_view.h"
#include "features/checkout/presentation/split_tender_sheet.h"
#include "features/checkout/presentation/qr_wait_dialog.h"
#include "features/checkout/presentation/payment_origin.h"
#include "features/onboarding/domain/setup_checklist.h"
#include "features/home/presentation/placement_report.h"
#include "features/orders/data/models/orders_record.h"
#include "features/orders/domain/order_status_labels.h"
#include "features/printing/models/pending_print_job.h"
#include "features/printing/services/print_test_hook.h"
#include "features/printing/tools/hardware_tester.h"
#include "features/printing/tools/hw_test_ports.h"
#include "features/printing/tools/remote_test_print_service.h"
#include "features/printing/receipts/receipt_layout_model.h"
#include "features/printing/receipts/receipt_slot_service.h"
#include "features/auth/presentation/signin_views/signin_links.h"
#include "features/delivery/data/delivery_sources.h"
#include "features/home/domain/side_bar.h"
#include "features/home/domain/side_bar_list_model.h"
#include "features/home/presentation/account_sheet.h"
#include "features/home/presentation/cart_panel_prefs.h"
#include "features/home/presentation/adaptive_navigation.h"
#include "features/home/presentation/main_screen_parts.h"
#include "features/home/presentation/pos_nav_collapse.h"
#include "features/home/presentation/sale_tab_visibility.h"
#include "features/orders/domain/order_filters.h"
#include "features/menu/presentation/order_type_segment_model.h"
#include "di/service_locator.h"
#include "features/offline_sync/data/risk_event_queue.h"
#include "features/orders/presentation/approval/manager_approval_host.h"
#include "features/orders/data/parked_cart_store.h"
#include "features/printing/services/spooler/cups_print_spooler.h"
#include "features/printing/services/spooler/win32_print_spooler.h"
#include "features/printing/services/spooler/windows_print_router.h"
#include "features/printing/services/bluetooth/bluetooth_printer_plugin.h"
#include "features/printing/services/bluetooth_pos_printer_service.h"
#include "features/printing/services/lan/lan_print_route.h"
#include "features/printing/services/usb/android_usb_printer.h"
#include "app_root/till_kitchen_printing.h"
#include "features/printing/services/cash_drawer_service.h"
#include "features/printing/services/kitchen_auto_ticket_service.h"
#include "features/printing/services/kitchen_ticket_print_service.h"
#include "features/printing/receipts/incoming_order_print_service.h"
#include "features/orders/domain/cart_autosaver.h"
#include "features/orders/presentation/park_cart_action.h"
#include "features/orders/presentation/new_order_alerts.h"
#include "features/pharmacy/data/batch_expiry.h"
#include "features/printing/services/receipt_link_resolver.h"
#include "features/printing/services/pending_print_queue.h"
#include "features/printing/services/print_job_ledger.h"
#include "features/printing/services/printed_incoming_orders.h"
#include "features/printing/receipts/receipt_print_service.h"
#include "features/printing/receipts/preview/receipt_preview.h"
#include "app_root/till_card_terminal.h"
#include "features/printing/services/receipt_settings_store.h"
#include "features/printing/scan/device_heartbeat.h"
#include "features/printing/scan/device_pending_cover.h"
#include "features/printing/scan/kitchen_presence_service.h"
#include "features/printing/receipts/receipt_composer.h"
#include "features/printing/receipts/receipt_composer_sources.h"
#include "features/printing/services/store_logo_cache.h"
#include "features/printing/services/store_logo_profile_listener.h"
#include "features/shift/domain/shift_guard.h"
#include "features/sounds/pos_quick_mute.h"
#include "features/sounds/pos_sound_service.h"
#include "features/sounds/quick_sound_button.h"
#include "features/stop_list/domain/unsent_changes.h"

namespace vel {

namespace {

using Stage = AccountReset::Stage;

// The sign-out flow's view of the till. The guard and the lock are held by
// the root so a test can swap either without rebuilding the rest.
// The cashier's own sign-out ends on the sign-in screen, as a forced one does.
QCoro::Task<void> signOutAndShowSignIn(QPointer<AppProviders> providers, QPointer<AppRouter> router) {
  if (providers) co_await providers->layoutCubit()->logout();
  if (router && router->navigation().isMounted()) router->navigation().go(QStringLiteral("/LoginScreen"));
}

class TillLogoutServices final : public LogoutServices {
 public:
  TillLogoutServices(AppProviders& providers, AppRouter& router, std::function<UnsyncedSignOutGuard*()> guard,
                     std::function<void(QObject*)> lock)
      : providers_(&providers), router_(&router), guard_(std::move(guard)), lock_(std::move(lock)) {}

  QCoro::Task<bool> mayLeaveUnsyncedData(QQuickItem* context) override {
    UnsyncedSignOutGuard* guard = guard_();
    if (!guard) co_return true;
    co_return co_await guard->allowSignOut(context);
  }
  bool shiftOpen() override { return providers_ && ShiftGuard::hasActiveShift(providers_->prefs()); }
  int liveCartItemCount() override { return providers_ ? providers_->orderDetailsCubit()->itemCount() : 0; }
  void signOut() override { signOutAndShowSignIn(providers_, router_); }
  void lockNow(QObject* context) override { lock_(context); }
  CacheHelper* prefs() override { return providers_ ? &providers_->prefs() : nullptr; }

 private:
  QPointer<AppProviders> providers_;
  QPointer<AppRouter> router_;
  std::function<UnsyncedSignOutGuard*()> guard_;
  std::function<void(QObject*)> lock_;
};

// Part of the root view's creation: the store logo, the theme, the branding,
// the keep-alive and the holders that exist from the start, in that order.
// Large-catalog prices are shown at the store currency's decimals.
void followCurrencyDecimals(AppProviders& providers) {
  CurrencyCubit* currency = providers.currencyCubit();
  const auto apply = [currency, large = providers.catalogs().large] {
    large->reads().setPriceDecimals(currency->decimals());
  };
  apply();
  QObject::connect(currency, &CubitBase::stateChanged, currency, apply);
}

void startRootView(AppProviders& providers, StoreLogoCache* logoCache, SessionKeepAlive& keepAlive,
                   BrandingRepository& branding, PosThemeController& theme) {
  // The store profile kept from the last fetch; a store without a logo drops
  // the one kept before.
  if (auto user = CachingData::getCachedUserData(providers.prefs()); logoCache && user && user->user && user->user->store)
    logoCache->applyStoreProfileLogo(user->user->store->logo.value_or(QString()));
  theme.loadCached();
  runGuarded([&theme]() { return theme.refresh(); }, QStringLiteral("theme refresh"));
  branding.loadCached();
  runGuarded([&branding]() { return branding.refresh(); }, QStringLiteral("branding refresh"));
  branding.attachLifecycle();
  keepAlive.start();
  providers.createAtStart();
  followCurrencyDecimals(providers);
}

// Parked carts and the autosaved cart: the live cart they work on, the main
// screen's sell state and table service, for the life of the root.
class TillSellScreen final : public SellScreen {
 public:
  explicit TillSellScreen(AppProviders& providers) : providers_(providers) {}
  int sellMode() const override { return providers_.layoutCubit()->state().orderMode; }
  void setSellMode(int mode) override { providers_.layoutCubit()->setOrderMode(mode); }
  void setOrderType(const QString& type) override { providers_.layoutCubit()->setOrderType(type); }
  QString retailOrderType() const override {
    const auto user = CachingData::getCachedUserData(providers_.prefs());
    if (user && user->user && user->user->store && user->user->store->posOrderTypes)
      for (const auto& t : *user->user->store->posOrderTypes)
        if (t.code == QLatin1String("retail")) return QStringLiteral("retail");
    return QStringLiteral("take_away");
  }
  bool isPlacingOrder() const override { return providers_.layoutCubit()->isPlacingOrder(); }
  void resetPaymentFields() override { providers_.layoutCubit()->resetPaymentFields(); }

 private:
  AppProviders& providers_;
};
class TillTableService final : public TableService {
 public:
  explicit TillTableService(AppProviders& providers) : providers_(providers) {}
  bool isServingTable() const override { return providers_.tableOrderCubit()->isTableOrder(); }

 private:
  AppProviders& providers_;
};
// What the live cart asks of the till.
class TillCartPorts final : public CartPorts {
 public:
  TillCartPorts(AppProviders& providers, OrderDetailsCubit& cart, RiskEventQueue& risks,
                ManagerApprovalHost& approvals, std::weak_ptr<LanHub> lanHub, PosSoundService& sounds,
                KitchenSend& kitchen)
      : providers_(providers), cart_(cart), risks_(&risks), approvals_(&approvals), lanHub_(std::move(lanHub)),
        sounds_(&sounds), kitchen_(&kitchen) {}
  void playCartAdd() override
  {
    if (sounds_) sounds_->playCartAdd();
  }
  void showError(const QString& text) override { AppNotice::showGlobal(text, NoticeKind::error); }
  bool placingOrder() const override { return providers_.layoutCubit()->isPlacingOrder(); }
  void itemRemovedAfterPrint(const QString& itemName, const std::optional<QString>& serverItemId,
                             const std::optional<QString>& orderId, const QString& productId, qint64 quantity,
                             const Decimal& amount) override
  {
    if (risks_) risks_->itemRemovedAfterPrint(itemName, serverItemId, orderId, productId, quantity, amount.toDouble());
  }
  void noteTable(const QString& tableId, const QString& nameAr, const QString& nameEn) override
  {
    if (const auto hub = lanHub_.lock()) hub->noteTable(tableId, nameAr, nameEn);
  }
  void rememberCustomer(const Customer& customer) override { RecentCustomers::remember(providers_.prefs(), customer); }
  QCoro::Task<std::optional<QString>> pinnedNote(QString customerId) override
  {
    return CustomerNotesRemote::pinnedNote(providers_.http(), std::move(customerId));
  }
  void reduceServerLine(quint64 lineIdentity, qint64 keepQuantity) override
  {
    // Made on the first void: the order actions come from the locator,
    // which the start-up fills after the wiring.
    if (!approvals_) return;
    if (!voids_)
      voids_ = std::make_unique<ServerLineVoid>(cart_, *providers_.orderActionCubit(), *approvals_);
    voids_->start(lineIdentity, keepQuantity);
  }
  KitchenSend* kitchenSend() override { return kitchen_; }

 private:
  // The holder's own providers: the ports go with the holder.
  AppProviders& providers_;
  OrderDetailsCubit& cart_;
  // The root's queue; a cart that outlives its root records nothing.
  QPointer<RiskEventQueue> risks_;
  QPointer<ManagerApprovalHost> approvals_;
  std::weak_ptr<LanHub> lanHub_;
  // The root's sounds; a cart that outlives its root adds in silence.
  QPointer<PosSoundService> sounds_;
  // The root's kitchen send; a cart that outlives its root keeps no kitchen
  // states.
  QPointer<KitchenSend> kitchen_;
  std::unique_ptr<ServerLineVoid> voids_;
};

// The cart pricing's manager approval is the till's own approval dialog.
class TillDiscountApprovalPrompt final : public DiscountApprovalPrompt {
 public:
  explicit TillDiscountApprovalPrompt(ManagerApprovalHost& approvals) : approvals_(&approvals) {}
  QCoro::Task<bool> ask(QString title, QString message, QString permission, Verify verify) override
  {
    // A cart that outlives its root asks nobody: nothing is approved.
    QPointer<ManagerApprovalHost> approvals = approvals_;
    if (!approvals) co_return false;
    ManagerApprovalRequest request;
    request.title = std::move(title);
    request.message = std::move(message);
    request.permission = std::move(permission);
    const ManagerApprovalPrompt::Verifier verifier = [verify](ManagerApprovalResult result) {
      return verify(ManagerApprovalEntry{result.approverId, result.pin});
    };
    const bool approved = co_await approvals->ask(std::move(request), verifier);
    co_return approved;
  }

 private:
  QPointer<ManagerApprovalHost> approvals_;
};

// The till's parked carts over the live cart of the root's providers: the
// context the views QML makes read (ParkedCarts), with the autosaver and the
// park action it makes, which answers the cart panel's park request. The
// root owns it, and it goes before the store and the sheets door it reaches.
class TillParkedCarts final : public ParkedCartsContext {
 public:
  TillParkedCarts(AppProviders& providers, LiveCart& cart, ParkedCartStore& parked, CartSheets& requests)
      : sell_(providers), tables_(providers), autosaver_{providers.prefs(), cart, sell_},
        park_{parked, cart, sell_, tables_} {
    setParts({&cart, &sell_, &tables_, &autosaver_, &parked});
    ParkCartAction* park = &park_;
    // The cart panel's "more" menu asks for parking through CartSheets.
    parkRequests_ = QObject::connect(&requests, &CartSheets::sheetRequested, park, [park](const QString& name, int) {
      if (name == u"park") park->parkCurrentCart();
    });
    autosaver_.attachLifecycle();
    QObject::connect(&park_, &ParkCartAction::notice, [](int kind, const QString& key, const QStringList& args) {
      AppNotice::showGlobal(translate(key, args), NoticeKind(kind));
    });
  }
  bool answersParkRequests() const { return bool(parkRequests_); }

 private:
  TillSellScreen sell_;
  TillTableService tables_;
  CartAutosaver autosaver_;
  ParkCartAction park_;
  QMetaObject::Connection parkRequests_;
};
std::unique_ptr<TillParkedCarts> installParkedCarts(AppProviders& providers, RiskEventQueue& risks,
                                                    ManagerApprovalHost& approvals, std::weak_ptr<LanHub> lanHub,
                                                    ParkedCartStore& parked, PosSoundService& sounds,
                                                    CartSheets& sheets, KitchenSend& kitchen) {
  OrderDetailsCubit* holder = providers.orderDetailsCubit();
  auto wired = std::make_unique<TillParkedCarts>(providers, holder->liveCart(), parked, sheets);
  // Each root's own ports: they reach that root's services.
  holder->setPorts(
      std::make_shared<TillCartPorts>(providers, *holder, risks, approvals, std::move(lanHub), sounds, kitchen));
  holder->pricing().setApprovalPrompt(std::make_shared<TillDiscountApprovalPrompt>(approvals));
  providers.setParkedCarts(wired.get());
  return wired;
}

void addResetSteps(AccountReset& reset, AppProviders& providers, NewOrderAlerts& newOrders, StoreSyncOnly& syncOnly,
                   ParkedCartStore& parkedCarts, TrainingMode& trainingMode, PosThemeController& theme,
                   const std::shared_ptr<FirstRunGates>& firstRunGates) {
  // What belongs to the signed-in account, forgotten at every sign-out.
  const QPointer<NewOrderAlerts> alerts(&newOrders);
  reset.addStep(Stage::newOrderAlerts, [alerts]() -> QCoro::Task<void> {
    if (alerts) alerts->clear();
    co_return;
  });
  // A paused store's pause is the account's too; left only once the alerts
  // are cleared.
  const QPointer<StoreSyncOnly> paused(&syncOnly);
  reset.addStep(Stage::newOrderAlerts, [paused]() -> QCoro::Task<void> {
    if (paused) paused->clear();
    co_return;
  });
  const QPointer<AppProviders> holders(&providers);
  reset.addStep(Stage::accountState, [holders]() -> QCoro::Task<void> {
    if (holders) holders->layoutCubit()->resetAccountScopedState();
    co_return;
  });
  const QPointer<PosThemeController> storeTheme(&theme);
  reset.addStep(Stage::storeTheme, [storeTheme]() -> QCoro::Task<void> {
    if (storeTheme) co_await storeTheme->clear();
  });
  const QPointer<CacheHelper> pinStore(&providers.prefs());
  reset.addStep(Stage::offlinePin, [pinStore]() -> QCoro::Task<void> {
    if (pinStore) co_await OfflinePinVerifier::clear(*pinStore);
  });
  const QPointer<ParkedCartStore> parked(&parkedCarts);
  reset.addStep(Stage::parkedCarts, [parked]() -> QCoro::Task<void> {
    if (parked) co_await parked->prepareForSignOut();
  });
  // Queued availability changes belong to the account that made them.
  const QPointer<CacheHelper> queueStore(&providers.prefs());
  reset.addStep(Stage::availabilityQueue, [queueStore]() -> QCoro::Task<void> {
    if (queueStore) dropUnsentChangesAtSignOut(*queueStore);
    co_return;
  });
  const QPointer<TrainingMode> training(&trainingMode);
  reset.addStep(Stage::trainingMode, [training]() -> QCoro::Task<void> {
    if (training) co_await training->set(false);
  });
  const std::weak_ptr<FirstRunGates> gates = firstRunGates;
  reset.addStep(Stage::firstRunGates, [gates]() -> QCoro::Task<void> {
    if (const auto held = gates.lock()) held->resetAfterSignOut();
    co_return;
  });
}

// The shared client's news: reachability to the network monitor, a 426 to
// the update gate, the error reporter started with the client, and the
// till's paused-store flag for the client to enter and leave.
class TillHttpEvents final : public HttpHelperEvents {
 public:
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
    if (net_) net_->reportApiFailure(cantConnect, NetStatus::kDefaultFailureGapMs, url);
  }
  void upgradeRequired(const nlohmann::ordered_json& body) override
  {
    if (updateRequired_) updateRequired_->showFromReplyBody(body);
  }
  void clientStarting(const QString& baseUrl) override
  {
    if (const auto reporter = reporter_.lock()) reporter->start(makeErrorReportSender(baseUrl), prefs_);
    ErrorReporter::wireGlobalHandlers();
  }
  std::shared_ptr<HttpInterceptor> errorReportingInterceptor() override { return makeErrorReportingInterceptor(); }
  StoreSyncOnly* syncOnly() override { return syncOnly_; }
  AppInfo appInfo() override { return appInfo_; }
  std::shared_ptr<const RefusalWordings> refusalWordings() override { return wordings_; }

 private:
  // The root's monitor and screen; a client that outlives its root reports
  // to none and shows nothing.
  QPointer<NetStatus> net_;
  QPointer<UpdateRequiredModel> updateRequired_;
  QPointer<StoreSyncOnly> syncOnly_;
  AppInfo appInfo_;
  // Shared: a client keeps the book it was made with.
  std::shared_ptr<const RefusalWordings> wordings_;
  // Where the error reporter keeps its queue.
  CacheHelperHandle prefs_;
  std::weak_ptr<ErrorReporter> reporter_;
};

// Every feature's own wording of its refusals.
std::shared_ptr<RefusalWordings> tillRefusalWordings()
{
  auto book = std::make_shared<RefusalWordings>();
  book->add(std::make_shared<BatchExpiryWording>());
  return book;
}

// The navigation keys' click, played by the root's sounds.
class TillNavClick final : public NavClickSound {
 public:
  explicit TillNavClick(PosSoundService& sounds) : sounds_(&sounds) {}
  void playClick() override
  {
    if (sounds_) sounds_->playClick();
  }

 private:
  QPointer<PosSoundService> sounds_;
};

// The profile refresh compares the side bar before and after and brings the
// store's tax rules and the root's theme along.
class TillProfileParts final : public ProfileRefreshParts {
 public:
  TillProfileParts(CacheHelper& prefs, PosTaxRules& taxRules, StoreCapabilities& capabilities,
                   PosThemeController& theme)
      : prefs_(prefs), taxRules_(taxRules), capabilities_(&capabilities), theme_(&theme) {}
  QStringList visibleNavIds() override { return vel::visibleNavIds(PosNavFacts::current(prefs_, capabilities_)); }
  QCoro::Task<void> refreshTaxRules(QString storeId, QString token) override
  {
    co_await taxRules_.refresh(std::move(storeId), std::move(token));
  }
  QCoro::Task<void> refreshTheme() override
  {
    if (QPointer<PosThemeController> theme = theme_) co_await theme->refresh();
  }

 private:
  CacheHelper& prefs_;
  // The rules the app-wide cart holder prices with.
  PosTaxRules& taxRules_;
  QPointer<StoreCapabilities> capabilities_;
  QPointer<PosThemeController> theme_;
};

namespace {

// The print system of this platform.
std::shared_ptr<PrintSpooler> platformPrintSpooler()
{
#ifdef _WIN32
  return std::make_shared<Win32PrintSpooler>();
#else
  return std::make_shared<CupsPrintSpooler>();
#endif
}

QString wiringText(bool arabic, const char* key)
{
  return translateArabicOrEnglish(arabic, QString::fromLatin1(key));
}

bool wiringDeliveryMode(AppProviders& providers) { return providers.layoutCubit()->state().orderMode == 2; }

// Offline when the root's monitor says so; without one (its root gone) the
// till is taken as online, as the monitor starts.
bool wiringOnline(const QPointer<NetStatus>& net) { return !net || net->isOnline(); }

class TillCartKitchenPorts final : public CartKitchenPorts {
 public:
  TillCartKitchenPorts(AppProviders& providers, NetStatus& net, KitchenSend& kitchen,
                       std::shared_ptr<VoDialogPresenter> dialogs)
      : providers_(providers), net_(&net), kitchen_(&kitchen), dialogs_(std::move(dialogs)) {}
  QCoro::Task<bool> online() override { co_return wiringOnline(net_); }
  QCoro::Task<CreateOrderResult> createOrder(SelectedOrderModel draft) override
  {
    // The till's one placement path: the main state's, with its key, its
    // offline queue and its outcomes.
    if (!kitchen_) co_return CreateOrderResult{};
    KitchenTicketPlacer placer(*providers_.layoutCubit(), *kitchen_, providers_.http());
    co_return co_await placer.createOrder(std::move(draft));
  }
  // The holders are made when first read, so the controls start following
  // the order mode at their first read of it.
  void watch(CartKitchenSend* controls) { controls_ = controls; }
  bool deliveryMode() override
  {
    LayoutCubit* layout = providers_.layoutCubit();
    if (!watching_ && controls_) {
      watching_ = true;
      QObject::connect(layout, &CubitBase::stateChanged, controls_, [c = controls_] {
        if (c) c->contextChanged();
      });
    }
    return layout->state().orderMode == 2;
  }
  bool tableOrderSelected() override { return providers_.tableOrderCubit()->isTableOrder(); }
  // The table order holder keeps no active order of its own yet.
  void updateActiveOrderLocally(const Orders&) override {}
  QCoro::Task<bool> confirmSendAll(bool arabic) override
  {
    ConfirmRequest r;
    r.confirmLabel = wiringText(arabic, "cart.kitchen.sendAllConfirm");
    r.title = wiringText(arabic, "cart.kitchen.sendAllTitle");
    r.message = wiringText(arabic, "cart.kitchen.sendAllMessage");
    r.cancelLabel = wiringText(arabic, "cart.kitchen.sendAllCancel");
    const std::shared_ptr<VoDialogPresenter> dialogs = dialogs_;
    co_return co_await dialogs->confirm(std::move(r));
  }

 private:
  // The providers that keep the controls these ports serve.
  AppProviders& providers_;
  QPointer<NetStatus> net_;
  QPointer<KitchenSend> kitchen_;
  std::shared_ptr<VoDialogPresenter> dialogs_;
  QPointer<CartKitchenSend> controls_;
  bool watching_ = false;
};

class TillCartPaymentPorts final : public CartPaymentPorts {
 public:
  TillCartPaymentPorts(AppProviders& providers, NetStatus& net, std::shared_ptr<VoDialogPresenter> dialogs)
      : providers_(providers), net_(&net), dialogs_(std::move(dialogs)) {}
  bool deliveryMode() override { return wiringDeliveryMode(providers_); }
  QCoro::Task<bool> online() override { co_return wiringOnline(net_); }
  QCoro::Task<bool> promptForShift(bool arabic) override
  {
    ConfirmRequest r;
    r.confirmLabel = wiringText(arabic, "cart.pay.shiftNeededOk");
    r.title = wiringText(arabic, "cart.pay.shiftNeededTitle");
    r.message = wiringText(arabic, "cart.pay.shiftNeededMessage");
    r.icon = QStringLiteral("lock");
    const std::shared_ptr<VoDialogPresenter> dialogs = dialogs_;
    co_await dialogs->confirm(std::move(r));
    // No shift is opened from here: the cashier opens it on the shift screen.
    co_return false;
  }

 private:
  AppProviders& providers_;
  QPointer<NetStatus> net_;
  std::shared_ptr<VoDialogPresenter> dialogs_;
};

// The order-type segment's view of the till: the main state's mode and type,
// the live cart, the table order, the pay page and the delivery settings of
// the locator's repository. Read from the providers on every call, as the
// holders are made when first read.
class TillOrderTypes final : public OrderTypeTill {
 public:
  explicit TillOrderTypes(AppProviders& providers) : providers_(providers) {}
  int orderMode() const override
  {
    follow();
    return layout()->orderMode();
  }
  bool tableOrderActive() const override { return providers_.tableOrderCubit()->isTableOrder(); }
  bool placingOrder() const override { return layout()->isPlacingOrder(); }
  // False while the store profile is not loaded.
  bool storeDeliveryModule() const override
  {
    follow();
    return providers_.settingCubit()->deliveryModuleEnabled();
  }
  std::shared_ptr<DeliveryRepository> deliveryRepository() const override
  {
    return providers_.locator().get<DeliveryRepository>();
  }
  StoreCapabilities* capabilities() const override { return providers_.capabilities(); }
  CacheHelper* prefs() const override { return &providers_.prefs(); }
  void setOrderMode(int mode) override { layout()->setOrderMode(mode); }
  void setOrderType(const QString& type) override { layout()->setOrderType(type); }
  void emptyCart() override { cart()->deleteAllOrder(); }
  void leaveTable() override { cart()->leaveTable(); }
  void setCartOrderType(const QString& type) override { cart()->cart().orderType = type; }
  void clearDeliveryDropoff() override { cart()->clearDeliveryDropoff(); }
  void setCashOnDelivery() override
  {
    SelectedOrderModel& draft = cart()->cart();
    draft.method = QStringLiteral("cash");
    draft.paymentStatus = QStringLiteral("pending");
    draft.isCod = true;
  }
  void showCashPayPage() override { providers_.paymentCubit()->changeState(int(PayPage::cash)); }
  void reloadProducts(int mode) override
  {
    LayoutCubit* main = layout();
    const QString query;
    main->products(query, mode);
  }

 private:
  LayoutCubit* layout() const { return providers_.layoutCubit(); }
  OrderDetailsCubit* cart() const { return providers_.orderDetailsCubit(); }
  // The holders are made when first read (the table order needs the
  // locator, filled by the start-up after the wiring): followed from the
  // segment's first read on, and again when one was made anew.
  void follow() const
  {
    AppProviders& p = providers_;
    auto* self = const_cast<TillOrderTypes*>(this);
    const auto changed = [self] { emit self->changed(); };
    for (CubitBase* holder : {static_cast<CubitBase*>(p.layoutCubit()), static_cast<CubitBase*>(p.tableOrderCubit()),
                              static_cast<CubitBase*>(p.settingCubit())})
      if (!followed_.contains(holder)) {
        followed_.append(holder);
        connect(holder, &CubitBase::stateChanged, self, changed);
      }
  }
  mutable QList<QPointer<CubitBase>> followed_;
  AppProviders& providers_;
};

// Where the pay screen was opened from: the main state's pane, the live
// cart's navigation position and the visible side bar.
class TillPaymentOriginHost final : public PaymentOriginHost {
 public:
  explicit TillPaymentOriginHost(AppProviders& providers) : providers_(providers) {}
  QString currentPane() override { return providers_.layoutCubit()->pane(); }
  bool hideOrder() override { return providers_.layoutCubit()->hideOrder(); }
  int navIndex() override { return providers_.orderDetailsCubit()->navIndex; }
  // Through the navigation, the position's one writer, so its views follow.
  void setNavIndex(int index) override
  {
    if (AdaptiveNavigation* nav = providers_.navigation()) nav->storePosition(index);
    else providers_.orderDetailsCubit()->navIndex = index;
  }
  int visibleNavCount() override
  {
    return int(visibleSideBarList(providers_.prefs(), providers_.capabilities()).size());
  }
  void selectWidget(const QString& pane, bool hideOrder) override
  {
    providers_.layoutCubit()->selectWidget(pane, hideOrder);
  }

 private:
  AppProviders& providers_;
};

}  // namespace

// The cart's kitchen send and pay-bar actions with what they ask of the
// till: the internet check, placing the cart, the order mode, the table
// order, the dialogs and the shift.
void installCartKitchenControls(AppProviders& p, NetStatus& net, KitchenSend& kitchenSend,
                                const std::shared_ptr<VoDialogPresenter>& dialogs)
{
  OrderDetailsCubit* cart = p.orderDetailsCubit();
  auto kitchenPorts = std::make_shared<TillCartKitchenPorts>(p, net, kitchenSend, dialogs);
  auto kitchen = std::make_unique<CartKitchenSend>(*cart, kitchenSend, kitchenPorts);
  kitchenPorts->watch(kitchen.get());
  auto actions = std::make_unique<CartActions>(p.prefs(), *cart, *kitchen,
                                               std::make_shared<TillCartPaymentPorts>(p, net, dialogs));
  p.setCartControls(std::move(kitchen), std::move(actions));
}

bool cartKitchenControlsInstalled(AppProviders& p)
{
  return p.cartKitchenSend() && p.cartActions();
}

// The account sheet's employee switch: the sign-in subsystem's switch on
// the root view's cart and main state; a cart that could not be parked
// stays, and the cashier is told.
class TillEmployeeSwitchPort final : public EmployeeSwitchPort {
 public:
  explicit TillEmployeeSwitchPort(SignInPorts& ports) : ports_(&ports) {}
  QCoro::Task<void> parkOutgoingCart() override
  {
    QPointer<SignInPorts> ports = ports_;
    // The note and the parked cart go to the ports' store; without the ports
    // the till is going and there is nothing to hand over.
    if (!ports) co_return;
    const EmployeeSwitch::BeginResult result = co_await EmployeeSwitch::begin(ports->prefs(), ports->switchView());
    if (result == EmployeeSwitch::BeginResult::parkFailed)
      AppNotice::showGlobal(I18n::instance().text(QStringLiteral("auth.switchParkFailed")), NoticeKind::warning);
  }

 private:
  QPointer<SignInPorts> ports_;
};

// Muting for good needs a manager's approval; the settings subsystem's
// manager gate (which checks the PIN) is not part of this till yet, so
// nothing is approved and the cashier is told why.
class TillQuickMuteGate final : public QuickMuteGate {
 public:
  QCoro::Task<bool> requireManager(QString, QString) override
  {
    AppNotice::showGlobal(translate(QStringLiteral("quickSound.gateUnavailable")), NoticeKind::warning);
    co_return false;
  }
};

}  // namespace

// The root's dialogs as its parts hold them: each question goes to the
// presenter set when it is asked (the app window's, or a test's).
class TillDialogs final : public VoDialogPresenter {
 public:
  TillDialogs() { show(nullptr); }
  void show(std::shared_ptr<VoDialogPresenter> presenter)
  {
    shown_ = presenter ? std::move(presenter) : std::make_shared<WindowDialogPresenter>();
  }
  QCoro::Task<bool> confirm(ConfirmRequest request) override
  {
    // Kept while its question is open, also when another is set meanwhile.
    const std::shared_ptr<VoDialogPresenter> shown = shown_;
    co_return co_await shown->confirm(std::move(request));
  }

 private:
  std::shared_ptr<VoDialogPresenter> shown_;
};

CompositionRoot::CompositionRoot(std::unique_ptr<CacheHelper> prefs)
    : prefs_(prefs ? std::move(prefs) : std::make_unique<CacheHelper>()),
      errorReporter_(std::make_shared<ErrorReporter>()),
      http_(std::make_unique<HttpHelper>(*prefs_)),
      providers_(std::make_unique<AppProviders>(*http_, *prefs_)),
      router_(std::make_unique<AppRouter>(*prefs_)),
      dialogs_(std::make_shared<TillDialogs>()),
      offlineStore_(std::make_shared<OfflineOrderStore>()),
      sounds_(std::make_unique<PosSoundService>()),
      cartSheets_(std::make_unique<CartSheets>()),
      cartClearUndo_(std::make_unique<CartClearUndo>()),
      realtime_(std::make_unique<RealtimeService>()),
      sync_(std::make_unique<SyncListener>(*prefs_)),
      codePush_(std::make_unique<ShorebirdUpdateService>()),
      displayDefaults_(std::make_unique<PosDisplayDefaults>(*prefs_)),
      capabilities_(std::make_unique<StoreCapabilities>(providers_->http(), *prefs_)),
      kitchenSend_(
          std::make_unique<KitchenSend>(providers_->http(), *prefs_, capabilities_.get(), providers_->catalogs().routes)),
      deviceLock_(std::make_unique<DeviceLock>(*prefs_, *router_)),
      imageCache_(std::make_unique<VelImageCache>()),
      storeLogoDisk_(std::make_unique<StoreLogoDiskCache>()),
      busyChipPeers_(std::make_unique<BusyChipPeers>()),
      shaderWarmUp_(std::make_unique<PosShaderWarmUp>()),
      navClick_(std::make_unique<TillNavClick>(*sounds_)),
      navFeedback_(std::make_unique<NavFeedback>(*prefs_, *navClick_)),
      keyboardPresence_(std::make_unique<KeyboardPresence>(*prefs_)),
      posZoom_(std::make_unique<PosZoom>(*prefs_)),
      screenUtil_(std::make_unique<ScreenUtil>(*posZoom_)),
      updateRequired_(std::make_unique<UpdateRequiredModel>(nullptr, router_.get())),
      noticeRoute_(std::make_unique<AppNoticeRouteObserver>()),
      scale_(std::make_unique<ScaleService>()),
      lanHub_(std::make_shared<LanHub>()),
      keepAlive_(std::make_unique<SessionKeepAlive>(providers_->http())),
      stateObserver_(std::make_unique<MyStateObserver>()),
      loadingOverlay_(std::make_unique<LoadingOverlay>()),
      syncOnly_(std::make_unique<StoreSyncOnly>()),
      refusalWordings_(tillRefusalWordings()),
      branding_(std::make_unique<BrandingRepository>(providers_->http(), *prefs_)),
      platformBranding_(std::make_unique<PlatformBranding>(*branding_)),
      parkedCarts_(std::make_unique<ParkedCartStore>(providers_->http(), *prefs_)),
      trainingMode_(std::make_unique<TrainingMode>(*prefs_)),
      setupChecklist_(std::make_unique<SetupChecklist>(*prefs_)),
      theme_(std::make_unique<PosThemeController>(*prefs_, PosThemeRepository(providers_->http()))),
      themeTransition_(std::make_unique<ThemeTransition>(*theme_)),
      net_(std::make_unique<NetStatus>(providers_->http())),
      riskEvents_(std::make_unique<RiskEventQueue>(providers_->http(), *prefs_)),
      newOrderAlerts_(std::make_unique<NewOrderAlerts>()),
      entitlements_(std::make_unique<EntitlementsRefresher>(
          providers_->http(), *prefs_,
          std::make_shared<TillProfileParts>(*prefs_, providers_->cartRepos().taxRules, *capabilities_, *theme_),
          *realtime_, *sync_,
          *displayDefaults_, *capabilities_)),
      sessionEnd_(std::make_shared<SessionEnd>(*prefs_)),
      signIn_(std::make_unique<TillSignInPorts>(*providers_, *realtime_, *router_, sessionEnd_)),
      pinPadFeedback_(std::make_unique<PinPadFeedback>(*prefs_)),
      signinLinks_(std::make_unique<SigninLinks>()),
      approvals_(std::make_unique<ManagerApprovalHost>(providers_->http(), *prefs_)),
      quickMute_(std::make_unique<PosQuickMute>(*prefs_)),
      cartPanel_(std::make_unique<CartPanelPrefs>(std::make_shared<CacheHelperCartPanelStore>(*prefs_))),
      accountSwitch_(std::make_unique<EmployeeSwitchFlow>(
          *prefs_, std::make_shared<TillEmployeeSwitchPort>(*signIn_), router_->navigation())),
      quickMuteGate_(std::make_unique<TillQuickMuteGate>()),
      heartbeatPeers_(std::make_unique<TillHeartbeatPeers>(*quickMute_, *this)),
      heartbeat_(std::make_unique<DeviceHeartbeat>(providers_->http(), *prefs_, *heartbeatPeers_,
                                                   providers_->appInfo())),
      devicePending_(std::make_unique<DevicePendingCover>(*capabilities_, *heartbeat_)),
      kitchenPresence_(std::make_unique<KitchenPresenceService>(providers_->http(), *prefs_, *capabilities_)),
      sideBar_(std::make_unique<SideBarListModel>(*prefs_, *capabilities_)),
      ordersUnseen_(std::make_unique<OrdersUnseen>()),
      navigation_(std::make_unique<AdaptiveNavigation>(
          std::make_shared<TillNavigationHost>(*providers_, *ordersUnseen_, *capabilities_))),
      navCollapse_(std::make_unique<PosNavCollapse>(*prefs_)),
      saleTab_(std::make_unique<SaleTabVisibility>()),
      screenPaper_(std::make_shared<TillScreenPaper>(*this, *kitchenPresence_)),
      offlineSync_(
          std::make_unique<TillOfflineSync>(providers_->http(), *prefs_, offlineStore_, *riskEvents_, *net_)),
      firstRunGates_(std::make_shared<FirstRunGates>()),
      mainScreenParts_(std::make_unique<TillMainScreenParts>(TillMainScreenServices{
          *providers_, *entitlements_, *newOrderAlerts_, *kitchenPresence_, *ordersUnseen_, screenPaper_, *heartbeat_,
          *offlineSync_, *realtime_, *sync_, *capabilities_, *theme_, dialogs_, firstRunGates_})),
      paymentOrigin_(std::make_shared<PaymentOrigin>(std::make_shared<TillPaymentOriginHost>(*providers_))) {
  cardPayments_ = std::make_unique<CardPaymentController>();
  orderStamps_ = std::make_shared<OrderStamps>();
  // What belongs to the signed-in account, on this root's own session end.
  addResetSteps(sessionEnd_->accountReset(), *providers_, *newOrderAlerts_, *syncOnly_, *parkedCarts_, *trainingMode_,
                *theme_, firstRunGates_);
  // The guard and the lock are read when asked, so a test can swap either.
  auto logoutServices = std::make_shared<TillLogoutServices>(
      *providers_, *router_, [this] { return guard_.get(); },
      [this](QObject* c) {
        if (screenLock_) screenLock_(c);
      });
  logout_ = std::make_unique<LogoutFlow>(std::move(logoutServices), dialogs_);
  // The root view reports its window size as it is made, which may be before
  // the start-up wires the rest.
  providers_->setScreenScale(posZoom_.get(), screenUtil_.get());
  // Before any engine is served (the entry routine serves the window's
  // before the start-up wires the rest), so its views draw in this theme.
  providers_->setTheme(theme_.get(), themeTransition_.get());
}

void CompositionRoot::serve(QQmlEngine& engine) {
  providers_->serve(engine);
  router_->serve(engine);
}

AppRoot& CompositionRoot::appRoot() { return providers_->appRoot(); }


void CompositionRoot::setPaymentTerminal(std::shared_ptr<PaymentTerminal> terminal) {
  cardPayments_->setTerminal(std::move(terminal));
}

CompositionRoot::~CompositionRoot() {
  for (const auto& c : payScreenFollows_) QObject::disconnect(c);
  payScreen_.reset();
  retailReceipts_.reset();
  paySale_.reset();
  if (autoTicketParts_) autoTicketParts_->detach();
  screenPaper_->detach();
  QObject::disconnect(settingsEvents_);
  for (const auto& c : saleNavigation_) QObject::disconnect(c);
  QObject::disconnect(payScreenNotice_);
  if (CubitBase::observer() == stateObserver_.get()) CubitBase::setObserver(nullptr);
  if (!wired_) return;
  // The root view's start reaches into this root's print queue.
  providers_->appRoot().setOnRootViewCreated({});
}

void CompositionRoot::setStartupSteps(QList<StartupStep> steps) {
  startupSteps_ = std::move(steps);
  startup_.reset();
}

StartupSequence& CompositionRoot::startupSequence() {
  if (!startup_) {
    startup_ = std::make_unique<StartupSequence>(startupSteps_ ? *startupSteps_ : defaultStartupSteps(*this));
    providers_->appRoot().watch(startup_.get());
  }
  return *startup_;
}

void CompositionRoot::wire() {
  if (wired_) return;
  wired_ = true;
  // Installed afresh, so wiring again (a test restarting the till) adds
  // nothing twice.
  http().clearReplyListeners();

  // Preferences, errors and the network.
  prefs().setOnStoreError(
      [](const QString& message) { ErrorReporter::capture(ErrorReporter::Level::Error, message); });
  http().setEvents(
      std::make_shared<TillHttpEvents>(*net_, *updateRequired_, *syncOnly_, providers_->appInfo(), refusalWordings_,
                                       prefs().handle(), errorReporter_));
  providers_->setNetStatus(net_.get());
  providers_->setLoadingOverlay(loadingOverlay_.get());
  providers_->setTrainingMode(trainingMode_.get());
  providers_->setSetupChecklist(setupChecklist_.get());
  providers_->setCodePush(codePush_.get());
  providers_->setDeviceLock(deviceLock_.get());
  providers_->setLogoutFlow(logout_.get());
  providers_->setDialogs(dialogs_.get());
  providers_->setImageCache(imageCache_.get());
  providers_->setStoreLogoDisk(storeLogoDisk_.get());
  providers_->setBusyChipPeers(busyChipPeers_.get());
  providers_->setKeyboardPresence(keyboardPresence_.get());
  providers_->setNavFeedback(navFeedback_.get());
  providers_->setUpdateRequired(updateRequired_.get());
  providers_->setBranding(branding_.get());
  http().setSessionPort(std::make_shared<SessionEndPort>(sessionEnd_, router_->sharedNavigation()));
  providers_->setSyncOnly(syncOnly_.get());
  providers_->setCapabilities(capabilities_.get());
  http().addReplyListener(std::make_shared<OrderStampNoter>(orderStamps_));
  entitlements_->addProfileListener(std::make_shared<QuickMuteProfileListener>(*quickMute_));

  // Receipts: the store logo, fed from every fetched store profile, and the
  // order receipt links, for the receipt composer.
  if (!storeLogo_)
    storeLogo_ = std::make_shared<StoreLogoCache>(prefs(), StoreLogoCache::defaultDocumentsDir(),
                                                  std::make_shared<PlainLogoDownloader>());
  if (!receiptLinks_) receiptLinks_ = std::make_shared<ReceiptLinkResolver>(http());
  entitlements_->addProfileListener(std::make_shared<StoreLogoProfileListener>(storeLogo_));

  // The root view and the holders it provides.
  // With the root view the preferences are open: receipts that waited for
  // their printer start printing again.
  providers_->appRoot().setOnRootViewCreated([this, logo = storeLogo_] {
    startRootView(*providers_, logo.get(), *keepAlive_, *branding_, *theme_);
    startPendingPrints();
    offlineSync_->start();
  });
  providers_->setSignInPorts(signIn_.get());
  providers_->setPinPadFeedback(pinPadFeedback_.get());
  providers_->setSigninLinks(signinLinks_.get());
  noticeRoute_->follow(*router_);

  // Order placement: the main state places every sale through the one
  // placement (its key) and queues what cannot reach the back end.
  installLayoutServices();
  providers_->setOfflineSync(&offlineSync_->cubit(), &offlineSync_->strip());

  // Session end and sign-out.
  setKeptOrderCounter({});
  installLogout();

  // The live cart's ports, parked carts and the autosaved cart (again for
  // each new holder).
  providers_->setApprovals(approvals_.get());
  providers_->setCartSheets(cartSheets_.get());
  providers_->setCartClearUndo(cartClearUndo_.get());
  parkedContext_ = installParkedCarts(*providers_, *riskEvents_, *approvals_, lanHub_, *parkedCarts_, *sounds_,
                                      *cartSheets_, *kitchenSend_);
  installCartKitchenControls(*providers_, *net_, *kitchenSend_, dialogs_);
  installSaleNavigation();
  installMainScreen();
  // Printing: the system's print queues, then the printer service over them.
  if (!printRouter_) printRouter_ = std::make_shared<WindowsPrintRouter>(platformPrintSpooler());
  buildPrinterService();
  installCheckout();
  installPayScreen();
}

// The sale's navigation: the side bar follows the profile refresh, sign-in
// and sign-out; the pay action notes where the pay screen was opened from;
// the cart header's segment switches the order type.
ScaleFeed& CompositionRoot::scaleFeed() {
  if (!tillScale_) tillScale_ = std::make_unique<TillScale>();
  return *tillScale_->feed;
}

void CompositionRoot::setScaleFeed(std::shared_ptr<ScaleFeed> feed) {
  if (!tillScale_) tillScale_ = std::make_unique<TillScale>();
  tillScale_->feed = feed ? std::move(feed) : std::make_shared<NoScaleFeed>();
}

void CompositionRoot::installSaleNavigation() {
  AppProviders& p = *providers_;
  SideBarListModel* sideBar = sideBar_.get();
  saleNavigation_ << QObject::connect(entitlements_.get(), &EntitlementsRefresher::lastChangeChanged, sideBar,
                                      &SideBarListModel::refresh);
  p.setSideBar(sideBar);
  const std::weak_ptr<PaymentOrigin> origin = paymentOrigin_;
  saleNavigation_ << QObject::connect(p.cartActions(), &CartActions::paymentRequested, p.cartActions(), [origin] {
    if (const auto held = origin.lock())
      held->capture([](const QString& pane) { return pane == PaymentOrigin::kPayPane; });
  });
  orderTypes_ = std::make_unique<TillOrderTypes>(*providers_);
  p.setOrderTypeTill(orderTypes_.get());
  p.setCartPanelPrefs(cartPanel_.get());
  p.setAccountSwitch(accountSwitch_.get());
  p.setQuickMute(quickMute_.get(), quickMuteGate_.get());
  p.setDevicePendingCover(devicePending_.get());
  if (!tillScale_) tillScale_ = std::make_unique<TillScale>();
  if (!pharmacy_) pharmacy_ = std::make_unique<TillPharmacy>(p, *net_, *approvals_);
  p.setRxLineMarks(&pharmacy_->marks());
  salePane_ = makeTillSalePane(p, *cartPanel_, *tillScale_, *pharmacy_, *setupChecklist_, *sounds_, *displayDefaults_);
  p.setSalePaneTill(salePane_.get());
  checklistTill_ = makeTillSetupChecklist(p, *router_, [this] { return printerService_; }, *setupChecklist_);
  p.setSetupChecklistTill(checklistTill_.get());
  cartLinePorts_ = makeTillCartLinePorts(p);
  cartLineOptions_ = std::make_unique<CartLineOptions>(*cartLinePorts_);
  p.cartControls()->setLineOptions(cartLineOptions_.get());
}

// The main screen's navigation, its collapse, the sale tab's visibility and
// its live machinery's parts; the navigation follows the side bar.
void CompositionRoot::installMainScreen() {
  AppProviders& p = *providers_;
  p.setMainScreen({navigation_.get(), navCollapse_.get(), saleTab_.get(), mainScreenParts_.get()});
  saleNavigation_ << QObject::connect(sideBar_.get(), &SideBarListModel::idsChanged, navigation_.get(),
                                      &AdaptiveNavigation::recheck);
}

void CompositionRoot::installLayoutServices() {
  if (!offlineStore_) offlineStore_ = std::make_shared<OfflineOrderStore>();
  AppProviders& p = *providers_;
  auto repo = std::shared_ptr<OrderModelRepo>(std::shared_ptr<OrderModelRepo>(), &p.orderModelRepo());
  auto orders =
      std::make_shared<OrderRemoteDataSourceImpl>(prefs(), HttpClientHandle(&http().client()), p.paymentOutcome());
  OrderPlacement::Options options;
  options.resolveUnanswered = true;
  LayoutServices services;
  services.placement = std::make_shared<OrderPlacement>(repo, orders, options);
  services.offlineStore = offlineStore_;
  // The automatic kitchen ticket prints through the root's current kitchen
  // tickets. The card payments bind a charge held for the cart; until their
  // subsystem arrives, no courses to hold.
  if (!autoTicket_) {
    autoTicketParts_ = std::make_shared<TillKitchenAutoTicketParts>(*this, *kitchenPresence_);
    autoTicket_ = std::make_shared<KitchenAutoTicketService>(prefs(), autoTicketParts_);
  }
  services.kitchenAutoTicket = std::make_shared<TillKitchenAutoTicket>(autoTicket_);
  services.cardPayments = makeTillCardPaymentBinding(*cardPayments_);
  services.courses = std::make_shared<NoLaterCourseHolds>();
  services.net = net_.get();
  services.riskEvents = riskEvents_.get();
  services.training = trainingMode_.get();
  services.sounds = sounds_.get();
  services.syncOnly = syncOnly_.get();
  services.capabilities = capabilities_.get();
  services.kitchenSend = kitchenSend_.get();
  services.router = router_.get();
  services.sessionEnd = sessionEnd_;
  // This build has no push-messaging service.
  services.pushToken = std::make_shared<PushTokenDrop>();
  p.setLayoutServices(std::move(services));
}

void CompositionRoot::startPendingPrints() {
  pendingPrintsStarted_ = true;
  if (pendingPrints_) pendingPrints_->start();
}

void CompositionRoot::buildPrinterService() {
  if (!osProbe_) osProbe_ = std::make_shared<SystemOsProbe>();
  if (!bluetoothPlugin_) bluetoothPlugin_ = std::make_shared<ChannelBluetoothPrinterPlugin>();
  // The network scan belongs to device discovery; until it is built a scan
  // finds nothing and only a saved or typed LAN printer is used.
  lanRoute_ = std::make_shared<LanPrintRoute>(osProbe_, std::make_shared<TcpEscPosProbe>(),
                                              std::make_shared<NoPrinterScanEngine>());
  if (!usbPrinter_) usbPrinter_ = std::make_shared<AndroidUsbPrinter>(std::make_shared<DesktopUsbPrinterPort>());
  printerService_ =
      std::make_shared<BluetoothPosPrinterService>(prefs(), printRouter_, lanRoute_, usbPrinter_, bluetoothPlugin_);
  cashDrawer_ = std::make_unique<CashDrawerService>(prefs(), printerService_, printRouter_, lanRoute_);
  buildReceiptPrinting();
  buildDeviceTests();
}

namespace {

// The receipt print service's neighbours in the running till.
class TillReceiptPrintPorts final : public ReceiptPrintPorts {
 public:
  TillReceiptPrintPorts(AppProviders& providers, KitchenPresenceService& kitchens, PosSoundService& sounds)
      : providers_(&providers), kitchens_(&kitchens), sounds_(&sounds) {}
  bool kitchenDisplayPresent() override
  {
    if (!kitchens_) return false;
    const KitchenPresenceState s = kitchens_->current();
    return s == KitchenPresenceState::online || s == KitchenPresenceState::offline;
  }
  void playInvoicePrinted() override
  {
    if (sounds_) sounds_->playInvoicePrinted();
  }
  QString currencyCode() override
  {
    CurrencyCubit* currency = providers_ ? providers_->currencyCubit() : nullptr;
    return currency ? currency->code() : QStringLiteral("SAR");
  }
  int currencyDecimals() override
  {
    CurrencyCubit* currency = providers_ ? providers_->currencyCubit() : nullptr;
    return currency ? currency->decimals() : 2;
  }

 private:
  // The root's; a service that outlives it prints in the default currency.
  QPointer<AppProviders> providers_;
  QPointer<KitchenPresenceService> kitchens_;
  QPointer<PosSoundService> sounds_;
};

// The store's public site, for the order links receipts print: a
// configuration value (VELMORA_PUBLIC_SITE_URL), https by default.
QString receiptPublicSite()
{
  const QString configured = qEnvironmentVariable("VELMORA_PUBLIC_SITE_URL").trimmed();
  return configured.isEmpty() ? QStringLiteral("https://velmora.app") : configured;
}

}  // namespace

// A refresh the realtime channel asked for; a failure is reported and the
// next load tries again. The store is held for the refresh's length, as the
// root may make a new one meanwhile.
static QCoro::Task<void> receiptSettingsRefreshQuietly(std::shared_ptr<ReceiptSettingsStore> store)
{
  try {
    co_await store->refresh();
  } catch (...) {
    reportCaught(u"refreshing the receipt settings");
  }
}

// Made again with the printer service (a test swaps its platform), over the
// same stored ledger, queue and settings.
void CompositionRoot::buildReceiptPrinting() {
  incomingOrders_.reset();
  kitchenTickets_.reset();
  receiptPrints_.reset();
  pendingPrints_.reset();
  if (!printLedger_) printLedger_ = std::make_unique<PrintJobLedger>(prefs());
  printLedger_->reload();
  if (!printedOrders_) printedOrders_ = std::make_unique<PrintedIncomingOrders>();
  kitchenSwitch_ = std::make_shared<KitchenPrinterSwitch>(printerService_);
  queuedTickets_ = kitchenSwitch_;
  pendingPrints_ = std::make_unique<PendingPrintQueue>(
      prefs(),
      QDir(QStandardPaths::writableLocation(QStandardPaths::AppDataLocation)).filePath(QStringLiteral("pending_prints")),
      *printLedger_, printerService_, queuedTickets_);
  receiptSettings_ = std::make_shared<ReceiptSettingsStore>(prefs(), printerService_,
                                                            std::make_shared<PrinterSettingsRemoteDataSource>(http()));
  // The branch channel says the store changed its printer settings.
  QObject::disconnect(settingsEvents_);
  settingsEvents_ = QObject::connect(realtime_.get(), &RealtimeService::printerSettingsUpdated,
                                     [store = std::weak_ptr<ReceiptSettingsStore>(receiptSettings_)] {
                                       if (auto held = store.lock()) receiptSettingsRefreshQuietly(held);
                                     });
  receiptComposer_ = std::make_shared<ReceiptComposer>(
      std::make_shared<TillReceiptComposerSources>(prefs(), storeLogo_, receiptLinks_, receiptPublicSite()));
  receiptPrints_ = std::make_unique<ReceiptPrintService>(ReceiptPrintParts{
      prefs(), printerService_, *receiptSettings_, *pendingPrints_, *printLedger_, *printedOrders_, receiptComposer_,
      std::make_shared<TillReceiptPrintPorts>(*providers_, *kitchenPresence_, *sounds_)});
  kitchenTickets_ =
      std::make_unique<KitchenTicketPrintService>(printerService_, *receiptSettings_, *pendingPrints_, kitchenSwitch_);
  if (!ordersLookup_) ordersLookup_ = std::make_shared<NoOrdersListLookup>();
  incomingOrders_ = std::make_unique<IncomingOrderPrintService>(*receiptSettings_, *printedOrders_, *receiptPrints_,
                                                                ordersLookup_);
  if (pendingPrintsStarted_) pendingPrints_->start();
}

// The no-sale audit of a test drawer pulse: the till's risk events.
class TillDrawerNoSaleLog final : public DrawerNoSaleLog {
 public:
  explicit TillDrawerNoSaleLog(RiskEventQueue& risk) : risk_(&risk) {}
  void drawerOpenedNoSale(nlohmann::ordered_json details) override {
    if (risk_) risk_->drawerOpenedNoSale(std::move(details));  // not awaited: it stores, then uploads
  }

 private:
  QPointer<RiskEventQueue> risk_;
};

// The receipt layout screen's view of the till: the current receipt
// settings store (made again with the printer service) and the addresses.
class TillReceiptLayout final : public ReceiptLayoutTill {
 public:
  explicit TillReceiptLayout(CacheHelper& prefs) : prefs_(prefs) {}
  void setStore(std::shared_ptr<ReceiptSettingsStore> store) { store_ = std::move(store); }
  const CacheHelper* prefs() const override { return &prefs_; }
  ReceiptSettings loadTemplate() override { return held().loadTemplate(); }
  ReceiptSettings loadEffective() override { return held().load(false); }
  std::vector<ReceiptLock> lockReasons() override { return held().lockReasons(); }
  QCoro::Task<void> refresh() override {
    const std::shared_ptr<ReceiptSettingsStore> store = store_;
    if (store) co_await store->refresh();
  }
  void setPaperSize(PrinterPaperSize paper) override { held().setPaperSize(paper); }
  QString dashboardAddress() const override { return SigninLinks::dashboardBase(); }
  QString publicSiteAddress() const override { return receiptPublicSite(); }
  QString webDomain() const override {
    const QUrl site(receiptPublicSite());
    return site.host().isEmpty() ? receiptPublicSite() : site.host();
  }

 private:
  ReceiptSettingsStore& held() {
    if (!store_) throw std::runtime_error("no receipt settings store");
    return *store_;
  }
  std::shared_ptr<ReceiptSettingsStore> store_;
  CacheHelper& prefs_;
};

// The command-line print test renders through the receipt print service.
class TillPrintTestRenderer final : public PrintTestReceiptRenderer {
 public:
  explicit TillPrintTestRenderer(CompositionRoot& root) : root_(root) {}
  QCoro::Task<QByteArray> renderReceipt(bool arabic, ReceiptData data, ReceiptSettings settings) override {
    ReceiptPrintService& receipts = root_.receiptPrints();
    const QByteArray pdf = co_await receipts.renderReceipt(arabic, data, settings);
    co_return pdf;
  }

 private:
  CompositionRoot& root_;
};

void CompositionRoot::buildDeviceTests() {
  if (!printerTests_) printerTests_ = std::make_shared<PrinterTestOutcomes>();
  if (!scaleTest_) scaleTest_ = std::make_shared<NoScaleTestPort>();
  if (!labelTest_) labelTest_ = std::make_shared<NoTestLabelPrinter>();
  if (!noSaleLog_) noSaleLog_ = std::make_unique<TillDrawerNoSaleLog>(*riskEvents_);
  remoteTests_.reset();
  hardwareTester_ = std::make_shared<HardwareTester>(HardwareTesterParts{
      printerService_, *cashDrawer_, *noSaleLog_, *kitchenPresence_, storeLogo_, *scaleTest_, *labelTest_,
      receiptPublicSite()});
  remoteTests_ = std::make_unique<RemoteTestPrintService>(
      http(), prefs(), RemoteTestPrintParts{printerService_, receiptSettings_, hardwareTester_, printerTests_}, *realtime_);
  remoteTests_->start();
  receiptSlots_ = std::make_unique<ReceiptSlotService>(printerService_);
  if (!receiptLayout_) receiptLayout_ = std::make_unique<TillReceiptLayout>(prefs());
  receiptLayout_->setStore(receiptSettings_);
  providers_->setReceiptLayoutTill(receiptLayout_.get());
  if (!printTestRenderer_) printTestRenderer_ = std::make_unique<TillPrintTestRenderer>(*this);
}

void CompositionRoot::setDeviceTestParts(std::shared_ptr<ScaleTestPort> scale, std::shared_ptr<TestLabelPrinter> labels) {
  scaleTest_ = scale ? std::move(scale) : std::make_shared<NoScaleTestPort>();
  labelTest_ = labels ? std::move(labels) : std::make_shared<NoTestLabelPrinter>();
  if (printerService_) buildDeviceTests();
}

PrintTestParts CompositionRoot::printTestParts() {
  return PrintTestParts{printerService_, printRouter_, lanRoute_, *receiptSettings_, *printTestRenderer_};
}

void CompositionRoot::setPrinterPlatform(std::shared_ptr<OsProbe> os, std::shared_ptr<BluetoothPrinterPlugin> bluetooth) {
  osProbe_ = std::move(os);
  bluetoothPlugin_ = std::move(bluetooth);
  if (printerService_) buildPrinterService();
}

void CompositionRoot::setOrdersListLookup(std::shared_ptr<OrdersListLookup> lookup) {
  ordersLookup_ = lookup ? std::move(lookup) : std::make_shared<NoOrdersListLookup>();
  if (receiptPrints_)
    incomingOrders_ = std::make_unique<IncomingOrderPrintService>(*receiptSettings_, *printedOrders_, *receiptPrints_,
                                                                  ordersLookup_);
}

void CompositionRoot::setPrintSpooler(std::shared_ptr<PrintSpooler> spooler) {
  printRouter_ = std::make_shared<WindowsPrintRouter>(spooler ? std::move(spooler) : platformPrintSpooler());
  if (printerService_) buildPrinterService();
}

namespace {

// What a checkout asks of the till: the live cart's total, the sounds and
// the language. The sound service has no payment sounds of its own yet: the
// order chime and the error sound stand in.
class TillCheckoutPorts final : public CheckoutPorts {
 public:
  TillCheckoutPorts(AppProviders& providers, PosSoundService& sounds) : providers_(providers), sounds_(&sounds) {}
  Decimal cartTotal() override { return providers_.orderDetailsCubit()->invoice().getTotalPriceWithVetAndDiscount(); }
  void playPaymentSuccess() override
  {
    if (sounds_) sounds_->playOrderPlaced();
  }
  void playPaymentFailed() override
  {
    if (sounds_) sounds_->playErrorToast();
  }
  bool isArabic() override { return isArabicUi(); }

 private:
  AppProviders& providers_;
  QPointer<PosSoundService> sounds_;
};

// The after-payment clean-up over the root's holders.
class TillOrderContextPorts final : public OrderContextPorts {
 public:
  TillOrderContextPorts(AppProviders& providers, SetupChecklist& checklist, AppRouter& router)
      : providers_(providers), checklist_(&checklist), router_(&router) {}
  void resetCartAfterOrder() override { providers_.orderDetailsCubit()->resetAfterOrderCompleted(); }
  void clearCartTableContext() override { providers_.orderDetailsCubit()->clearTableOrderContext(); }
  bool onTable() override
  {
    const LayoutCubitState& s = providers_.layoutCubit()->state();
    return s.orderType == u"table" || s.tableCode.has_value();
  }
  void resetToTakeaway() override { providers_.layoutCubit()->resetToTakeawayMode(); }
  // The table order holder keeps no table of its own yet: nothing to clear.
  bool clearTableOrder() override { return false; }
  void resetPaymentFields() override { providers_.layoutCubit()->resetPaymentFields(); }
  void showPayPage(int index) override { providers_.paymentCubit()->changeState(index); }
  // The root navigator keeps no stack of pop-ups to close yet.
  void popPopups() override {}
  void showFirstPane() override
  {
    providers_.layoutCubit()->selectWidget(LayoutCubit::firstSideBarPane(), false);
  }
  std::optional<QString> rootLanguage() override
  {
    if (!router_ || !router_->navigation().isMounted()) return std::nullopt;
    return currentUiLanguage();
  }
  void showSuccessNotice(const QString& text) override { AppNotice::showGlobal(text, NoticeKind::success); }
  void noteSetupChange() override
  {
    if (checklist_) checklist_->raise();
  }
  void markFirstSale() override
  {
    const QPointer<SetupChecklist> checklist = checklist_;
    if (checklist) runGuarded([checklist] { return checklist->markFirstSale(); }, QStringLiteral("first sale"));
  }

 private:
  AppProviders& providers_;
  // The root's; a completion that outlives it ticks nothing.
  QPointer<SetupChecklist> checklist_;
  QPointer<AppRouter> router_;
};

// The table of a paid order is closed once per table and order at a time.
QCoro::Task<void> closeTableOrderOnce(HttpHelper& http, std::shared_ptr<QSet<QString>> running, QString tableId,
                                      QString orderId)
{
  const QString pair = tableId + QLatin1Char('|') + orderId;
  if (running->contains(pair)) co_return;
  running->insert(pair);
  if (const auto path = ApiPath::join(QStringLiteral("/store/v2/tables"), {tableId, QStringLiteral("close-order")})) {
    const HttpResult r = co_await http.post(*path);
    if (!r) reportCaught(u"closing the paid table's order");
  }
  running->remove(pair);
}

// The receipt of a paid order: the automatic one through the receipt
// service's order print, under the order's id (the key of every print of
// it, so the ledger prints it once) and noted as printed; the success
// view's button as the cashier's print with its notices.
QCoro::Task<void> printPaidOrder(ReceiptPrintService* prints, nlohmann::ordered_json record, QString label, bool reprint,
                                 bool automatic)
{
  Orders order = Orders::fromJson(record);
  if (!automatic) {
    co_await prints->printOrderFromListSafe(nullptr, std::move(order), label, reprint);
    co_return;
  }
  co_await prints->printOrderFromList(nullptr, false, std::move(order), label, true);
}

class TillCompletionPorts final : public CompletionPorts {
 public:
  explicit TillCompletionPorts(CompositionRoot& root) : root_(root) {}
  bool contextMounted() override { return true; }
  bool isArabic() override { return isArabicUi(); }
  QString currencyCode() override { return root_.providers().currencyCubit()->code(); }
  void kickDrawer() override { kickDrawerForCashSale(&root_.cashDrawer(), root_.printerService()); }
  QCoro::Task<std::optional<SettledOrder>> readOrder(QString orderId) override
  {
    const std::shared_ptr<CheckoutRemoteDs> remote = root_.checkoutRemote();
    const Result<nlohmann::ordered_json> read = co_await remote->fetchOrder(orderId);
    if (!read) co_return std::nullopt;
    const Orders order = Orders::fromJson(read.value());
    SettledOrder out;
    out.orderNumber = order.orderNo();
    const QString table = order.tableName.value_or(QString()).trimmed();
    out.target = !table.isEmpty() ? table
                 : order.orderType && !order.orderType->trimmed().isEmpty() ? vel::translateOrderType(order.orderType)
                                                                             : QString();
    out.record = read.value();
    co_return out;
  }
  // The orders list and the table order keep no rows this can read yet.
  PaidSuccessIds localIds(const QString&) override { return {}; }
  std::optional<std::pair<QString, QString>> cartContinues(const QString& orderId) override
  {
    OrderDetailsCubit* cart = root_.providers().orderDetailsCubit();
    if (orderId.isEmpty() || cart->serverOrderId().trimmed() != orderId) return std::nullopt;
    return std::pair{cart->orderType(), cart->cart().tableId.value_or(QString())};
  }
  void freeTable(bool, const QString& orderId, const QString& tableId) override
  {
    if (orderId.trimmed().isEmpty() || tableId.trimmed().isEmpty()) return;
    closeTableOrderOnce(root_.http(), tablesClosing_, tableId.trimmed(), orderId.trimmed());
  }
  void resetOrderContext() override
  {
    TillOrderContextPorts ports{root_.providers(), root_.setupChecklist(), root_.router()};
    vel::resetOrderContext(ports);
  }
  QString translateOrderType(const QString& type) override { return vel::translateOrderType(type); }
  QCoro::Task<bool> autoPrints() override { return root_.receiptPrintsByItself(); }
  QCoro::Task<bool> printerConfigured() override { return root_.printerConfigured(); }
  QCoro::Task<void> printReceipt(nlohmann::ordered_json record, QString printKey, QString methodLabel, bool reprint,
                                 bool automatic) override
  {
    Q_UNUSED(printKey);  // the order's id, as the receipt service keys it
    co_await printPaidOrder(&root_.receiptPrints(), std::move(record), std::move(methodLabel), reprint, automatic);
  }
  QCoro::Task<void> showPaidSuccess(PaidSuccessRequest request) override
  {
    co_await root_.paidSuccess().show(std::move(request));
  }

 private:
  CompositionRoot& root_;
  std::shared_ptr<QSet<QString>> tablesClosing_ = std::make_shared<QSet<QString>>();
};

// What the split tender sheet asks of the till: the currency and language,
// the live cart's breakdown, InstaPay and the manager approval.
class TillSplitTenderPorts final : public SplitTenderPorts {
 public:
  TillSplitTenderPorts(AppProviders& providers, ManagerApprovalHost& approvals, InstapayRepo& instapay)
      : providers_(providers), approvals_(&approvals), instapay_(&instapay) {}
  QString currencyCode() override { return providers_.currencyCubit()->code(); }
  bool isArabic() override { return isArabicUi(); }
  bool contextMounted() override { return true; }
  // The store's details as last read (the pay screen refreshes them).
  bool instapayActive() override { return instapay_ && instapay_->available(); }
  std::vector<TotalsRow> cartBreakdown() override
  {
    const OrderDetailsCubit* cart = providers_.orderDetailsCubit();
    const INVOICEController& invoice = cart->invoice();
    const QString code = currencyCode();
    const bool arabic = isArabic();
    const int places = MinorUnits::exponentFor(code);
    const auto money = [&](const Decimal& v) {
      const QString unit = currencyLabel(code, arabic);
      const QString digits = v.roundHalfAwayFromZero(places).toFixed(places);
      return unit.isEmpty() ? digits : digits + QLatin1Char(' ') + unit;
    };
    std::vector<TotalsRow> rows;
    const auto add = [&rows](QString key, QString label, QString value) {
      TotalsRow r;
      r.key = std::move(key);
      r.label = std::move(label);
      r.value = std::move(value);
      rows.push_back(std::move(r));
    };
    add(QStringLiteral("subtotal"), translate(QStringLiteral("Subtotal (Before Tax)")),
        money(Decimal::parse(cart->getTotalPrice()).value_or(Decimal(0))));
    const Decimal service = invoice.serviceChargeAmount();
    if (service > Decimal(0)) {
      const Decimal pct = invoice.serviceChargePct();
      const QString pctText = pct.roundHalfAwayFromZero(0) == pct ? pct.toFixed(0) : pct.toFixed(2);
      add(QStringLiteral("service"),
          (arabic ? QStringLiteral("خدمة") : QStringLiteral("Service")) + QLatin1Char(' ') + pctText + QLatin1Char('%'),
          QStringLiteral("+ ") + money(service));
    }
    const QList<TaxLine> taxLines = invoice.cartTaxLines();
    for (int i = 0; i < taxLines.size(); ++i)
      add(QStringLiteral("tax-") + QString::number(i), taxLines[i].labelWithRate(arabic), money(taxLines[i].amount));
    if (taxLines.isEmpty()) {
      const bool inclusive = invoice.vatInclusive();
      QString label = translate(QStringLiteral("Tax Amount"));
      if (inclusive)
        label += QStringLiteral(" (") + (arabic ? QStringLiteral("شاملة في السعر") : QStringLiteral("included")) +
                 QLatin1Char(')');
      const QString vat = money(invoice.calcTotalVat());
      add(QStringLiteral("taxAmount"), label, inclusive ? vat : QStringLiteral("+ ") + vat);
    }
    const Decimal discount =
        invoice.appliedOffers ? invoice.appliedOffers->discountTotal : invoice.couponDiscount.abs();
    if (discount > Decimal(0))
      add(QStringLiteral("discount"), translate(QStringLiteral("Discount")), QStringLiteral("- ") + money(discount));
    return rows;
  }
  QCoro::Task<bool> approve(QString permission, QString title, QString message, ReversalVerifier verify) override
  {
    ManagerApprovalRequest request;
    request.title = std::move(title);
    request.message = std::move(message);
    request.permission = std::move(permission);
    ManagerApprovalPrompt::Verifier verifier = [verify](ManagerApprovalResult result) {
      return verify(result.approverId, result.pin);
    };
    if (!approvals_) co_return false;
    co_return co_await approvals_->ask(std::move(request), std::move(verifier));
  }

 private:
  AppProviders& providers_;
  QPointer<ManagerApprovalHost> approvals_;
  QPointer<InstapayRepo> instapay_;
};

}  // namespace

// The store's choice when it made one, else whether a printer is set up.
QCoro::Task<bool> CompositionRoot::receiptPrintsByItself()
{
  const ReceiptSettings settings = receiptSettings().load();
  if (settings.autoPrintOnOrderCreate) co_return *settings.autoPrintOnOrderCreate;
  co_return co_await printerConfigured();
}

QCoro::Task<bool> CompositionRoot::printerConfigured()
{
  const std::shared_ptr<BluetoothPosPrinterService> printer = printerService();
  if (!printer) co_return false;
  try {
    co_return co_await printer->hasConfiguredPrinter();
  } catch (...) {
    reportCaught(u"reading whether a printer is set up");
  }
  co_return false;
}

PaidSuccessShower& CompositionRoot::paidSuccess() { return *paidSuccess_; }
SplitTenderOpener& CompositionRoot::splitTender() { return *splitTender_; }

// Checkout: one data source, one payment completion and the factory the pay
// screens open a split payment with (QML: Checkout); the after-payment
// clean-up follows the main state's placement reports.
void CompositionRoot::installCheckout() {
  if (!checkoutRemote_) checkoutRemote_ = std::make_shared<CheckoutRemoteDs>(http());
  if (!completion_) completion_ = std::make_shared<PaymentCompletion>(std::make_shared<TillCompletionPorts>(*this));
  checkout_ = std::make_unique<CheckoutFactory>(
      checkoutRemote_, std::make_shared<TillCheckoutPorts>(*providers_, *sounds_), completion_);
  providers_->setCheckout(checkout_.get());
  if (!paidSuccess_) paidSuccess_ = std::make_unique<PaidSuccessHost>(prefs());
  providers_->setPaidSuccess(paidSuccess_.get());
  if (!receiptPreview_) receiptPreview_ = std::make_unique<ReceiptPreviewHost>();
  providers_->setReceiptPreview(receiptPreview_.get());
  if (!instapay_) instapay_ = std::make_unique<InstapayRepo>(prefs(), std::make_shared<HttpInstapaySource>(http()));
  splitTender_ = std::make_unique<SplitTenderSheet>(std::make_shared<TillSplitTenderPorts>(*providers_, *approvals_, *instapay_), *checkout_,
                                                    completion_);
  providers_->setSplitTender(splitTender_.get());
  completionReset_ = std::make_shared<OrderCompletionResetListener>(std::make_shared<TillOrderContextPorts>(*providers_, *setupChecklist_, *router_));
  const std::weak_ptr<OrderCompletionResetListener> listener = completionReset_;
  const QPointer<AppProviders> holders = providers_.get();
  providers_->setLayoutFollower([listener, holders](LayoutCubit* layout) {
    auto seen = std::make_shared<int>(layout->state().emission);
    auto resets = std::make_shared<int>(layout->state().accountResets);
    QObject::connect(layout, &CubitBase::stateChanged, layout, [layout, seen, resets, listener, holders] {
      const LayoutCubitState& s = layout->state();
      // Another account: the next store profile fetch starts from nothing.
      if (s.accountResets != *resets) {
        *resets = s.accountResets;
        if (holders) holders->settingCubit()->clearStoreModel();
      }
      if (s.emission == *seen) return;
      *seen = s.emission;
      const auto held = listener.lock();
      if (!held) return;
      const std::optional<PlacementReportKind> kind = completionResetKind(s.last);
      if (!kind) return;
      // After the placement has handed its state to whoever awaited it.
      QMetaObject::invokeMethod(layout, [held, k = *kind] { held->onPlacement(k); }, Qt::QueuedConnection);
    });
  });
}

void CompositionRoot::installLogout() {
  if (!guard_) guard_ = offlineSync_->guard();
  if (!screenLock_)
    screenLock_ = [lock = QPointer<DeviceLock>(deviceLock_.get())](QObject* context) {
      if (lock) lock->lockNow(QPointer<QObject>(context));
    };
}

QList<RootSeam> CompositionRoot::seams() const {
  QList<RootSeam> out;
  const auto add = [&out](const char* name, bool set) { out.append({QString::fromLatin1(name), set}); };
  add("cacheHelper.storeError", prefs_->hasStoreErrorListener());
  add("httpHelper.refusalWordings", refusalWordings_->count() > 0);
  add("httpHelper.events", providers_->http().hasEvents());
  add("httpHelper.sessionPort", providers_->http().hasSessionPort());
  add("httpHelper.replyListener", providers_->http().replyListenerCount() > 0);
  add("qml.netStatus", providers_->netStatus() == net_.get());
  add("qml.loadingOverlay", providers_->loadingOverlay() == loadingOverlay_.get());
  add("qml.trainingMode", providers_->trainingMode() == trainingMode_.get());
  add("qml.setupChecklist", providers_->setupChecklist() == setupChecklist_.get());
  add("qml.setupChecklistTill", checklistTill_ && providers_->setupChecklistTill() == checklistTill_.get());
  add("appUpdate.codePush", providers_->codePush() == codePush_.get());
  add("qml.deviceLock", providers_->deviceLock() == deviceLock_.get());
  add("qml.posTheme", providers_->posTheme() == theme_.get() && providers_->themeTransition() == themeTransition_.get());
  add("qml.imageCache", providers_->imageCache() == imageCache_.get());
  add("qml.storeLogoDiskCache", providers_->storeLogoDisk() == storeLogoDisk_.get());
  add("qml.busyChipPeers", providers_->busyChipPeers() == busyChipPeers_.get());
  add("qml.branding", providers_->branding() == branding_.get());
  add("qml.storeSyncOnly", providers_->syncOnly() == syncOnly_.get());
  add("qml.storeCapabilities", providers_->capabilities() == capabilities_.get());
  add("kitchenSend.capabilities", kitchenSend_->followsCapabilities());
  add("kitchenSend.productRoutes", kitchenSend_->productRoutes() == providers_->catalogs().routes);
  add("entitlements.profileListener", entitlements_->profileListenerCount() > 0);
  add("entitlements.parts", entitlements_->hasParts());
  add("receipts.storeLogoCache", storeLogo_ != nullptr);
  add("receipts.linkResolver", receiptLinks_ != nullptr);
  add("appRoot.rootViewCreated", providers_->appRoot().hasOnRootViewCreated());
  add("signIn.ports", providers_->signInPorts() == signIn_.get());
  add("qml.pinPadFeedback", providers_->pinPadFeedback() == pinPadFeedback_.get());
  add("qml.signinLinks", providers_->signinLinks() == signinLinks_.get());
  add("approvals.host", providers_->approvals() == approvals_.get());
  add("router.noticeObserver", noticeRoute_->router() == router_.get());
  add("qml.keyboardPresence", providers_->keyboardPresence() == keyboardPresence_.get());
  add("qml.posZoom", providers_->posZoom() == posZoom_.get());
  add("qml.screenUtil", providers_->screenUtil() == screenUtil_.get());
  add("qml.navFeedback", providers_->navFeedback() == navFeedback_.get());
  add("qml.updateRequired", providers_->updateRequired() == updateRequired_.get());
  for (Stage stage : AccountReset::stages()) {
    const QByteArray name = "accountReset." + AccountReset::stageName(stage).toLatin1();
    add(name.constData(), sessionEnd_->accountReset().hasSteps(stage));
  }
  add("signInPorts.sessionEnd", signIn_->sessionEnd() == sessionEnd_);
  add("signInPorts.keptOrderCounter", static_cast<TillSignInPorts&>(*signIn_).hasKeptOrderCounter());
  add("logout.services", providers_->logoutFlow() == logout_.get() && logout_->services() != nullptr);
  add("qml.dialogs", providers_->dialogs() == dialogs_.get() && logout_->dialogs() == dialogs_.get());
  add("parkedCarts.context", parkedContext_ && parkedContext_->complete() &&
                                 providers_->parkedCarts() == parkedContext_.get());
  add("parkedCarts.parkRequests",
      parkedContext_ && static_cast<const TillParkedCarts&>(*parkedContext_).answersParkRequests());
  add("qml.cartSheets", providers_->cartSheets() == cartSheets_.get());
  add("qml.cartClearUndo", providers_->cartClearUndo() == cartClearUndo_.get());
  add("orderDetails.ports", providers_->orderDetailsCubit()->hasPorts());
  add("orderDetails.approvalPrompt", providers_->orderDetailsCubit()->pricing().hasApprovalPrompt());
  add("cart.kitchenControls", cartKitchenControlsInstalled(*providers_));
  add("cart.kitchenSend",
      providers_->cartKitchenSend() && providers_->cartKitchenSend()->kitchenSend() == kitchenSend_.get());
  add("qml.sideBar", providers_->sideBar() == sideBar_.get());
  add("qml.cartPanelPrefs", providers_->cartPanelPrefs() == cartPanel_.get());
  add("qml.accountSwitch", providers_->accountSwitch() == accountSwitch_.get());
  add("qml.quickMute", providers_->quickMute() == quickMute_.get() &&
                           providers_->quickMuteGate() == quickMuteGate_.get());
  add("qml.orderTypeTill", orderTypes_ && providers_->orderTypeTill() == orderTypes_.get());
  add("qml.salePaneTill", salePane_ && providers_->salePaneTill() == salePane_.get());
  add("cart.lineOptions", cartLineOptions_ && providers_->cartControls()->lineOptions() == cartLineOptions_.get());
  add("salePane.scanPorts", salePane_ && salePane_->scanPorts() && salePane_->scanPorts()->scanner());
  add("salePane.scale", salePane_ && salePane_->scale() != nullptr);
  add("qml.rxMarks", pharmacy_ && providers_->rxLineMarks() == &pharmacy_->marks());
  add("payment.originCapture", saleNavigation_.size() >= 2 && bool(saleNavigation_[1]));
  add("qml.mainScreen", providers_->navigation() == navigation_.get() &&
                            providers_->mainScreenParts() == mainScreenParts_.get() &&
                            providers_->saleTab() == saleTab_.get() &&
                            providers_->navCollapse() == navCollapse_.get());
  add("payment.screen", bool(payScreenNotice_) && payScreen_ && providers_->payScreen() == payScreen_.get());
  add("payment.customers", payScreen_ && payScreen_->customers() && payScreen_->retailReceipts());
  add("layout.placement", providers_->hasLayoutServices());
  add("offlineSync.holder", providers_->offlineSyncCubit() == &offlineSync_->cubit() &&
                                providers_->unsyncedQueue() == &offlineSync_->strip());
  add("codeIndex.largeCatalog", providers_->catalogs().codeIndex->largeCatalog() == providers_->catalogs().large);
  add("printing.router", printRouter_ != nullptr);
  add("printing.printerService", printerService_ != nullptr);
  add("printing.receiptSettings", receiptSettings_ != nullptr);
  add("printing.pendingPrints", pendingPrints_ != nullptr);
  add("printing.receiptPrints", receiptPrints_ != nullptr);
  add("printing.settingsEvents", bool(settingsEvents_));
  add("qml.checkout", checkout_ && providers_->checkout() == checkout_.get());
  add("checkout.completionReset", completionReset_ != nullptr);
  add("qml.paidSuccess", paidSuccess_ && providers_->paidSuccess() == paidSuccess_.get());
  add("qml.receiptPreview", receiptPreview_ && providers_->receiptPreview() == receiptPreview_.get());
  add("qml.splitTender", splitTender_ && providers_->splitTender() == splitTender_.get());
  add("qml.qrWait", qrWait_ && providers_->qrWait() == qrWait_.get());
  add("printing.kitchenTickets", kitchenTickets_ != nullptr && queuedTickets_ == kitchenSwitch_);
  add("printing.kitchenAutoTicket", autoTicket_ != nullptr);
  add("printing.cashDrawer", cashDrawer_ != nullptr);
  add("printing.incomingOrders", incomingOrders_ != nullptr);
  add("printing.hardwareTester", hardwareTester_ != nullptr);
  add("printing.remoteTestPrints", remoteTests_ != nullptr && remoteTests_->isStarted());
  add("printing.receiptSlots", receiptSlots_ != nullptr);
  add("qml.receiptLayoutTill",
      receiptLayout_ && providers_->receiptLayoutTill() == receiptLayout_.get());
  return out;
}

QStringList CompositionRoot::unsetSeams() const {
  QStringList out;
  for (const auto& seam : seams())
    if (!seam.set) out << seam.name;
  return out;
}

void CompositionRoot::setKeptOrderCounter(std::function<QCoro::Task<int>()> counter) {
  if (!counter) {
    // The sales the root's offline queue still holds.
    counter = [store = std::weak_ptr<OfflineOrderStore>(offlineStore_)]() -> QCoro::Task<int> {
      auto held = store.lock();
      if (!held) co_return 0;
      co_return co_await held->keptOrderCount();
    };
  }
  static_cast<TillSignInPorts&>(*signIn_).setKeptOrderCounter(std::move(counter));
}

void CompositionRoot::setUnsyncedSignOutGuard(std::shared_ptr<UnsyncedSignOutGuard> guard) {
  guard_ = guard ? std::move(guard) : offlineSync_->guard();
}

std::shared_ptr<VoDialogPresenter> CompositionRoot::dialogs() const { return dialogs_; }

void CompositionRoot::setDialogs(std::shared_ptr<VoDialogPresenter> dialogs) { dialogs_->show(std::move(dialogs)); }

void CompositionRoot::setScreenLock(std::function<void(QObject*)> lock) {
  screenLock_ = std::move(lock);
  if (!screenLock_)
    screenLock_ = [lock = QPointer<DeviceLock>(deviceLock_.get())](QObject* context) {
      if (lock) lock->lockNow(QPointer<QObject>(context));
    };
}

}  // namespace vel

namespace vel {

// The pay screen: the cart's pay action opens it in the main pane (after
// the origin was noted), its completion runs every sale it placed, and it
// follows the main state, the live cart, the currency and the network.
void CompositionRoot::installPayScreen()
{
  AppProviders& p = *providers_;
  if (!instapay_) instapay_ = std::make_unique<InstapayRepo>(prefs(), std::make_shared<HttpInstapaySource>(http()));
  if (!customerDisplay_) customerDisplay_ = std::make_shared<TillCustomerDisplay>(prefs(), payLinkHost());
  qrWait_ = makeTillQrWait(http(), *net_, customerDisplay_, *splitTender_, *realtime_);
  p.setQrWait(qrWait_.get());
  paySale_ = std::make_unique<PaySaleCompletion>(*completion_, makeTillPaySalePorts(*this), *paidSuccess_, *splitTender_,
                                                 *qrWait_, whatsappShareHost());
  if (!retailReceipts_) retailReceipts_ = std::make_unique<RetailReceiptFlow>(prefs(), makeTillRetailSalePorts(*this));
  payScreen_ = std::make_unique<PayScreenModel>(PayScreenParts{makeTillPayScreen(*this), *p.paymentCubit(), *instapay_,
                                                               *paySale_, *splitTender_,
                                                               makeTillPayCardTerminal(*cardPayments_),
                                                               makeTillPayCustomers(p), retailReceipts_.get()});
  p.setPayScreen(payScreen_.get());
  PayScreenModel* screen = payScreen_.get();
  QObject::disconnect(payScreenNotice_);
  // The holders are made when first read: the screen follows them from its
  // first opening on (again for holders made anew).
  // The actions are the providers' own: they never fire once the providers are gone.
  payScreenNotice_ = QObject::connect(p.cartActions(), &CartActions::paymentRequested, screen, [screen, held = &p] {
    AppProviders& providers = *held;
    for (CubitBase* holder : {static_cast<CubitBase*>(providers.layoutCubit()),
                              static_cast<CubitBase*>(providers.orderDetailsCubit()),
                              static_cast<CubitBase*>(providers.currencyCubit())})
      QObject::connect(holder, &CubitBase::stateChanged, screen, &PayScreenModel::refresh, Qt::UniqueConnection);
    screen->open();
    providers.layoutCubit()->selectWidget(payScreenPane(), false);
    screen->refresh();
  });
  for (const auto& c : payScreenFollows_) QObject::disconnect(c);
  payScreenFollows_.clear();
  payScreenFollows_ << QObject::connect(net_.get(), &NetStatus::onlineChanged, screen, &PayScreenModel::refresh);
}

}  // namespace vel
