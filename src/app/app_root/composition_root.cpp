#include "app_root/composition_root.h"

#include <QtCore/QPointer>

#include <QCoroFuture>
#include <QCoroTask>

#include <QtCore/QDir>
#include <QtCore/QStandardPaths>

#include "app_root/app_providers.h"
#include "core/i18n/text_tables.h"
#include "core/widgets/dialogs/vo_dialog.h"
#include "features/cart/presentation/kitchen/kitchen_ticket_placer.h"
#include "features/orders/data/order_model_repo.h"
#include "features/orders/data/order_remote_data_source.h"
#include "features/orders/domain/order_placement.h"
#include "core/branding/platform_branding.h"
#include "core/currency/currency_cubit.h"
#include "core/errors/error_texts.h"
#include "core/errors/failures.h"
#include "core/helpers/cache_helper.h"
#include "core/helpers/caching_data.h"
#include "core/i18n/app_i18n.h"
#include "core/network/http_helper.h"
#include "core/network/net_status.h"
#include "core/network/error_report_upload.h"
#include "core/observability/error_reporter.h"
#include "core/realtime/realtime_service.h"
#include "core/routes/app_router.h"
#include "core/routes/navigation.h"
#include "core/session/device_lock.h"
#include "core/session/entitlements_refresher.h"
#include "core/session/session_end.h"
#include "core/session/session_keep_alive.h"
#include "core/session/training_mode.h"
#include "core/startup/root_view.h"
#include "core/startup/startup_sequence.h"
#include "core/tax/pos_tax_rules.h"
#include "core/theme/pos_theme_controller.h"
#include "core/updates/app_update_gate.h"
#include "core/updates/update_required_screen.h"
#include "core/widgets/keyboard/keyboard_presence.h"
#include "core/widgets/logout/confirm_and_logout.h"
#include "core/widgets/notices/app_notice.h"
#include "features/auth/data/offline_pin_verifier.h"
#include "features/auth/domain/employee_switch.h"
#include "features/auth/presentation/branch_selection_cubit.h"
#include "features/auth/presentation/complete_login.h"
#include "features/auth/presentation/pin_code_cubit.h"
#include "features/menu/data/large/large_catalog.h"
#include "features/menu/data/product_catalog_index.h"
#include "features/offline_sync/offline_order_queue.h"
#include "features/offline_sync/order_stamps.h"
#include "features/offline_sync/unsynced_sign_out_guard.h"
#include "features/onboarding/domain/first_run_gates.h"
#include "core/lan_link/lan_hub.h"
#include "features/cart/data/customer_notes_remote.h"
#include "features/cart/data/recent_customers.h"
#include "features/cart/presentation/cart_sheets.h"
#include "features/cart/presentation/order_details_cubit.h"
#include "features/cart/presentation/server_line_void.h"
#include "features/offline_sync/risk_event_queue.h"
#include "features/orders/presentation/approval/manager_approval_host.h"
#include "features/orders/data/parked_cart_store.h"
#include "features/printing/services/spooler/cups_print_spooler.h"
#include "features/printing/services/spooler/win32_print_spooler.h"
#include "features/printing/services/spooler/windows_print_router.h"
#include "features/printing/services/bluetooth/bluetooth_printer_plugin.h"
#include "features/printing/services/bluetooth_pos_printer_service.h"
#include "features/printing/services/lan/lan_print_route.h"
#include "features/printing/services/usb/android_usb_printer.h"
#include "features/orders/domain/cart_autosaver.h"
#include "features/orders/presentation/park_cart_action.h"
#include "features/orders/presentation/new_order_alerts.h"
#include "features/pharmacy/batch_expiry.h"
#include "features/printing/services/receipt_link_resolver.h"
#include "features/printing/services/pending_print_queue.h"
#include "features/printing/services/print_job_ledger.h"
#include "features/printing/services/printed_incoming_orders.h"
#include "features/receipts/receipt_print_service.h"
#include "features/printing/services/receipt_settings_store.h"
#include "features/printing/services/till_queued_ticket_printer.h"
#include "features/printing/scan/kitchen_presence_service.h"
#include "features/receipts/receipt_composer.h"
#include "features/receipts/receipt_composer_sources.h"
#include "features/printing/services/store_logo_cache.h"
#include "features/printing/services/store_logo_profile_listener.h"
#include "features/shift/domain/shift_guard.h"
#include "features/sounds/pos_quick_mute.h"
#include "features/sounds/pos_sound_service.h"
#include "features/stop_list/domain/unsent_changes.h"

namespace vel {

namespace {

using Stage = AccountReset::Stage;

// The sign-out flow's view of the till. The guard and the lock are held by
// the root so a test can swap either without rebuilding the rest.
// The cashier's own sign-out ends on the sign-in screen, as a forced one does.
QCoro::Task<void> signOutAndShowSignIn() {
  co_await AppProviders::instance().layoutCubit()->logout();
  if (Navigation* nav = Navigation::current(); nav && nav->isMounted()) nav->go(QStringLiteral("/LoginScreen"));
}

class TillLogoutServices final : public LogoutServices {
 public:
  TillLogoutServices(std::function<UnsyncedSignOutGuard*()> guard, std::function<void(QObject*)> lock)
      : guard_(std::move(guard)), lock_(std::move(lock)) {}

  QCoro::Task<bool> mayLeaveUnsyncedData(QQuickItem* context) override {
    UnsyncedSignOutGuard* guard = guard_();
    if (!guard) co_return true;
    co_return co_await guard->allowSignOut(context);
  }
  bool shiftOpen() override { return ShiftGuard::hasActiveShift(); }
  int liveCartItemCount() override { return AppProviders::instance().orderDetailsCubit()->itemCount(); }
  void signOut() override { signOutAndShowSignIn(); }
  void lockNow(QObject* context) override { lock_(context); }

 private:
  std::function<UnsyncedSignOutGuard*()> guard_;
  std::function<void(QObject*)> lock_;
};

SwitchView appSwitchView() {
  SwitchView v;
  v.cart = &AppProviders::instance().orderDetailsCubit()->liveCart();
  v.layout = AppProviders::instance().layoutCubit();
  return v;
}

QCoro::Task<void> restoreParkedCart() { co_await EmployeeSwitch::restoreFor(SwitchView::app()); }

// Part of the root view's creation: the store logo, the theme, the branding,
// the keep-alive and the holders that exist from the start, in that order.
// Large-catalog prices are shown at the store currency's decimals.
void followCurrencyDecimals() {
  CurrencyCubit* currency = AppProviders::instance().currencyCubit();
  const auto apply = [currency] { LargeCatalog::shared()->reads().setPriceDecimals(currency->decimals()); };
  apply();
  QObject::connect(currency, &CubitBase::stateChanged, currency, apply);
}

void startRootView(StoreLogoCache* logoCache) {
  // The store profile kept from the last fetch; a store without a logo drops
  // the one kept before.
  if (auto user = CachingData::instance().getCachedUserData(); logoCache && user && user->user && user->user->store)
    logoCache->applyStoreProfileLogo(user->user->store->logo.value_or(QString()));
  PosThemeController::instance().loadCached();
  runGuarded([]() { return PosThemeController::instance().refresh(); }, QStringLiteral("theme refresh"));
  BrandingRepository::instance().loadCached();
  runGuarded([]() { return BrandingRepository::instance().refresh(); }, QStringLiteral("branding refresh"));
  BrandingRepository::instance().attachLifecycle();
  SessionKeepAlive::instance().start();
  AppProviders::instance().createAtStart();
  followCurrencyDecimals();
}

// Parked carts and the autosaved cart: the live cart they work on, the main
// screen's sell state and table service, for the life of the process.
class TillSellScreen final : public SellScreen {
 public:
  int sellMode() const override { return AppProviders::instance().layoutCubit()->state().orderMode; }
  void setSellMode(int mode) override { AppProviders::instance().layoutCubit()->setOrderMode(mode); }
  void setOrderType(const QString& type) override { AppProviders::instance().layoutCubit()->setOrderType(type); }
  QString retailOrderType() const override {
    const auto user = CachingData::instance().getCachedUserData();
    if (user && user->user && user->user->store && user->user->store->posOrderTypes)
      for (const auto& t : *user->user->store->posOrderTypes)
        if (t.code == QLatin1String("retail")) return QStringLiteral("retail");
    return QStringLiteral("take_away");
  }
  // No order is placed from this build's main screen yet.
  bool isPlacingOrder() const override { return false; }
  void resetPaymentFields() override { AppProviders::instance().layoutCubit()->resetPaymentFields(); }
};
class TillTableService final : public TableService {
 public:
  bool isServingTable() const override { return AppProviders::instance().tableOrderCubit()->isTableOrder(); }
};
// What the live cart asks of the till.
class TillCartPorts final : public CartPorts {
 public:
  TillCartPorts(OrderDetailsCubit& cart, RiskEventQueue& risks) : cart_(cart), risks_(&risks) {}
  void playCartAdd() override { PosSoundService::instance().playCartAdd(); }
  void showError(const QString& text) override { AppNotice::showGlobal(text, NoticeKind::error); }
  void itemRemovedAfterPrint(const QString& itemName, const std::optional<QString>& serverItemId,
                             const std::optional<QString>& orderId, const QString& productId, qint64 quantity,
                             const Decimal& amount) override
  {
    if (risks_) risks_->itemRemovedAfterPrint(itemName, serverItemId, orderId, productId, quantity, amount.toDouble());
  }
  void noteTable(const QString& tableId, const QString& nameAr, const QString& nameEn) override
  {
    LanHub::instance().noteTable(tableId, nameAr, nameEn);
  }
  void rememberCustomer(const Customer& customer) override { RecentCustomers::remember(customer); }
  QCoro::Task<std::optional<QString>> pinnedNote(QString customerId) override
  {
    return CustomerNotesRemote::pinnedNote(std::move(customerId));
  }
  void reduceServerLine(quint64 lineIdentity, qint64 keepQuantity) override
  {
    // Made on the first void: the order actions come from the locator,
    // which the start-up fills after the wiring.
    if (!voids_)
      voids_ = std::make_unique<ServerLineVoid>(cart_, *AppProviders::instance().orderActionCubit(),
                                                ManagerApprovalHost::instance());
    voids_->start(lineIdentity, keepQuantity);
  }

 private:
  OrderDetailsCubit& cart_;
  // The root's queue; a cart that outlives its root records nothing.
  QPointer<RiskEventQueue> risks_;
  std::unique_ptr<ServerLineVoid> voids_;
};

// The cart pricing's manager approval is the till's own approval dialog.
class TillDiscountApprovalPrompt final : public DiscountApprovalPrompt {
 public:
  QCoro::Task<bool> ask(QString title, QString message, QString permission, Verify verify) override
  {
    ManagerApprovalRequest request;
    request.title = std::move(title);
    request.message = std::move(message);
    request.permission = std::move(permission);
    const ManagerApprovalPrompt::Verifier verifier = [verify](ManagerApprovalResult result) {
      return verify(ManagerApprovalEntry{result.approverId, result.pin});
    };
    const bool approved = co_await ManagerApprovalHost::instance().ask(std::move(request), verifier);
    co_return approved;
  }
};

// Lives with the live cart it serves: a holder made anew (tests reset the
// providers) gets a wiring of its own, and a dead one's is uninstalled.
struct ParkedCartsWiring final : QObject {
  explicit ParkedCartsWiring(OrderDetailsCubit& holder)
      : QObject(&holder), cart(holder.liveCart()), autosaver{cart, sell},
        park{ParkedCartStore::instance(), cart, sell, tables} {}
  ~ParkedCartsWiring() override {
    if (ParkedCartsContext::app().cart == &cart) ParkedCartsContext::install({});
  }
  LiveCart& cart;
  TillSellScreen sell;
  TillTableService tables;
  CartAutosaver autosaver;
  ParkCartAction park;
  // The cart panel's "more" menu asks for parking through CartSheets.
  QMetaObject::Connection parkRequests;
};
QPointer<ParkedCartsWiring>& parkedCartsWiring() {
  static QPointer<ParkedCartsWiring> wired;
  return wired;
}
void installParkedCarts(RiskEventQueue& risks) {
  OrderDetailsCubit* holder = AppProviders::instance().orderDetailsCubit();
  QPointer<ParkedCartsWiring>& wired = parkedCartsWiring();
  if (!wired || wired->parent() != holder) {
    wired = new ParkedCartsWiring(*holder);
    ParkCartAction* park = &wired->park;
    wired->parkRequests = QObject::connect(&CartSheets::instance(), &CartSheets::sheetRequested, park,
                                           [park](const QString& name, int) {
                                             if (name == u"park") park->parkCurrentCart();
                                           });
    holder->pricing().setApprovalPrompt(std::make_shared<TillDiscountApprovalPrompt>());
    wired->autosaver.attachLifecycle();
    QObject::connect(&wired->park, &ParkCartAction::notice, [](int kind, const QString& key, const QStringList& args) {
      AppNotice::showGlobal(translate(key, args), NoticeKind(kind));
    });
  }
  // Each root's own ports: they reach that root's services.
  holder->setPorts(std::make_shared<TillCartPorts>(*holder, risks));
  ParkedCartsContext::install({&wired->cart, &wired->sell, &wired->tables, &wired->autosaver});
}

void addResetSteps(NewOrderAlerts& newOrders) {
  // What belongs to the signed-in account, forgotten at every sign-out.
  const QPointer<NewOrderAlerts> alerts(&newOrders);
  AccountReset::addStep(Stage::newOrderAlerts, [alerts]() -> QCoro::Task<void> {
    if (alerts) alerts->clear();
    co_return;
  });
  AccountReset::addStep(Stage::accountState, []() -> QCoro::Task<void> {
    AppProviders::instance().layoutCubit()->resetAccountScopedState();
    co_return;
  });
  AccountReset::addStep(Stage::storeTheme, []() -> QCoro::Task<void> { co_await PosThemeController::instance().clear(); });
  AccountReset::addStep(Stage::offlinePin, []() -> QCoro::Task<void> { co_await OfflinePinVerifier::clear(); });
  AccountReset::addStep(Stage::parkedCarts, []() -> QCoro::Task<void> { co_await ParkedCartStore::instance().prepareForSignOut(); });
  // Queued availability changes belong to the account that made them.
  AccountReset::addStep(Stage::availabilityQueue, []() -> QCoro::Task<void> {
    dropUnsentChangesAtSignOut();
    co_return;
  });
  AccountReset::addStep(Stage::trainingMode, []() -> QCoro::Task<void> { co_await TrainingMode::set(false); });
  AccountReset::addStep(Stage::firstRunGates, []() -> QCoro::Task<void> {
    FirstRunGates::resetAfterSignOut();
    co_return;
  });
}

// The shared client's news: reachability to the network monitor, a 426 to
// the update gate, and the error reporter started with the client.
class TillHttpEvents final : public HttpHelperEvents {
 public:
  explicit TillHttpEvents(NetStatus& net) : net_(&net) {}
  void apiAnswered() override
  {
    if (net_) net_->reportApiAnswer();
  }
  void apiFailed(bool cantConnect, const QUrl& url) override
  {
    if (net_) net_->reportApiFailure(cantConnect, NetStatus::kDefaultFailureGapMs, url);
  }
  void upgradeRequired(const nlohmann::ordered_json& body) override { UpdateRequiredScreen::showFromReplyBody(body); }
  void clientStarting(const QString& baseUrl) override
  {
    ErrorReporter::init(makeErrorReportSender(baseUrl));
    ErrorReporter::wireGlobalHandlers();
  }
  std::shared_ptr<HttpInterceptor> errorReportingInterceptor() override { return makeErrorReportingInterceptor(); }

 private:
  // The root's monitor; a client that outlives its root reports to none.
  QPointer<NetStatus> net_;
};

// The profile refresh brings the store's tax rules along; the theme and the
// side bar keep their own defaults.
class TillProfileParts final : public ProfileRefreshParts {
 public:
  QCoro::Task<void> refreshTaxRules(QString storeId, QString token) override
  {
    co_await PosTaxRules::instance().refresh(std::move(storeId), std::move(token));
  }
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

bool wiringDeliveryMode() { return AppProviders::instance().layoutCubit()->state().orderMode == 2; }

// Offline when the root's monitor says so; without one (its root gone) the
// till is taken as online, as the monitor starts.
bool wiringOnline(const QPointer<NetStatus>& net) { return !net || net->isOnline(); }

class TillCartKitchenPorts final : public CartKitchenPorts {
 public:
  explicit TillCartKitchenPorts(NetStatus& net) : net_(&net) {}
  QCoro::Task<bool> online() override { co_return wiringOnline(net_); }
  QCoro::Task<CreateOrderResult> createOrder(SelectedOrderModel draft) override
  {
    // One placement for the till, so the sale's key outlives a failed press.
    if (!placer_) {
      auto repo = std::shared_ptr<OrderModelRepo>(std::shared_ptr<OrderModelRepo>(), &AppProviders::instance().orderModelRepo());
      auto orders = std::make_shared<OrderRemoteDataSourceImpl>(HttpClientHandle(&HttpHelper::client()),
                                                                AppProviders::instance().paymentOutcome());
      placer_ = std::make_shared<KitchenTicketPlacer>(std::make_shared<OrderPlacement>(repo, orders));
    }
    auto placer = placer_;
    co_return co_await placer->createOrder(std::move(draft));
  }
  // The holders are made when first read, so the controls start following
  // the order mode at their first read of it.
  void watch(CartKitchenSend* controls) { controls_ = controls; }
  bool deliveryMode() override
  {
    LayoutCubit* layout = AppProviders::instance().layoutCubit();
    if (!watching_ && controls_) {
      watching_ = true;
      QObject::connect(layout, &CubitBase::stateChanged, controls_, [c = controls_] {
        if (c) c->contextChanged();
      });
    }
    return layout->state().orderMode == 2;
  }
  bool tableOrderSelected() override { return AppProviders::instance().tableOrderCubit()->isTableOrder(); }
  // The table order holder keeps no active order of its own yet.
  void updateActiveOrderLocally(const Orders&) override {}
  QCoro::Task<bool> confirmSendAll(bool arabic) override
  {
    ConfirmRequest r;
    r.confirmLabel = wiringText(arabic, "cart.kitchen.sendAllConfirm");
    r.title = wiringText(arabic, "cart.kitchen.sendAllTitle");
    r.message = wiringText(arabic, "cart.kitchen.sendAllMessage");
    r.cancelLabel = wiringText(arabic, "cart.kitchen.sendAllCancel");
    co_return co_await VoDialogPresenter::confirm(std::move(r));
  }

 private:
  QPointer<NetStatus> net_;
  std::shared_ptr<KitchenTicketPlacer> placer_;
  QPointer<CartKitchenSend> controls_;
  bool watching_ = false;
};

class TillCartPaymentPorts final : public CartPaymentPorts {
 public:
  explicit TillCartPaymentPorts(NetStatus& net) : net_(&net) {}
  bool deliveryMode() override { return wiringDeliveryMode(); }
  QCoro::Task<bool> online() override { co_return wiringOnline(net_); }
  QCoro::Task<bool> promptForShift(bool arabic) override
  {
    ConfirmRequest r;
    r.confirmLabel = wiringText(arabic, "cart.pay.shiftNeededOk");
    r.title = wiringText(arabic, "cart.pay.shiftNeededTitle");
    r.message = wiringText(arabic, "cart.pay.shiftNeededMessage");
    r.icon = QStringLiteral("lock");
    co_await VoDialogPresenter::confirm(std::move(r));
    // No shift is opened from here: the cashier opens it on the shift screen.
    co_return false;
  }

 private:
  QPointer<NetStatus> net_;
};

}  // namespace

// The cart's kitchen send and pay-bar actions with what they ask of the
// till: the internet check, placing the cart, the order mode, the table
// order, the dialogs and the shift.
void installCartKitchenControls(NetStatus& net)
{
  AppProviders& p = AppProviders::instance();
  OrderDetailsCubit* cart = p.orderDetailsCubit();
  auto kitchenPorts = std::make_shared<TillCartKitchenPorts>(net);
  auto kitchen = std::make_unique<CartKitchenSend>(*cart, kitchenPorts);
  kitchenPorts->watch(kitchen.get());
  auto actions = std::make_unique<CartActions>(*cart, *kitchen, std::make_shared<TillCartPaymentPorts>(net));
  p.setCartControls(std::move(kitchen), std::move(actions));
}

bool cartKitchenControlsInstalled()
{
  return AppProviders::instance().cartKitchenSend() && AppProviders::instance().cartActions();
}

}  // namespace

CompositionRoot::CompositionRoot()
    : net_(std::make_unique<NetStatus>()),
      riskEvents_(std::make_unique<RiskEventQueue>()),
      newOrderAlerts_(std::make_unique<NewOrderAlerts>()),
      entitlements_(std::make_unique<EntitlementsRefresher>(std::make_shared<TillProfileParts>())) {}

CompositionRoot::~CompositionRoot() {
  QObject::disconnect(settingsEvents_);
  if (!wired_) return;
  LogoutFlow::setServices(nullptr);
  // The root view's start reaches into this root's print queue.
  AppRoot::instance().setOnRootViewCreated({});
}

void CompositionRoot::wire() {
  if (wired_) return;
  wired_ = true;
  // Installed afresh, so wiring again (a test restarting the till) adds
  // nothing twice.
  ServerFailure::clearRefusalWordings();
  HttpHelper::clearReplyListeners();
  AccountReset::clearSteps();

  // Preferences, errors and the network.
  CacheHelper::setOnStoreError(
      [](const QString& message) { ErrorReporter::capture(ErrorReporter::Level::Error, message); });
  ServerFailure::addRefusalWording(std::make_shared<BatchExpiryWording>());
  HttpHelper::setEvents(std::make_shared<TillHttpEvents>(*net_));
  AppProviders::instance().setNetStatus(net_.get());
  HttpHelper::setSessionPort(std::make_shared<SessionEndPort>());
  HttpHelper::addReplyListener(std::make_shared<OrderStampNoter>());
  entitlements_->addProfileListener(std::make_shared<QuickMuteProfileListener>());

  // Receipts: the store logo, fed from every fetched store profile, and the
  // order receipt links, for the receipt composer.
  if (!storeLogo_)
    storeLogo_ = std::make_shared<StoreLogoCache>(StoreLogoCache::defaultDocumentsDir(),
                                                  std::make_shared<PlainLogoDownloader>());
  if (!receiptLinks_) receiptLinks_ = std::make_shared<ReceiptLinkResolver>();
  entitlements_->addProfileListener(std::make_shared<StoreLogoProfileListener>(storeLogo_));

  // The root view and the holders it provides.
  // With the root view the preferences are open: receipts that waited for
  // their printer start printing again.
  AppRoot::instance().setOnRootViewCreated([this, logo = storeLogo_] {
    startRootView(logo.get());
    startPendingPrints();
  });
  SwitchView::setAppSource(&appSwitchView);
  setCompleteLoginCurrency([] { return AppProviders::instance().currencyCubit(); });
  AppUpdateGateController::setAppCubit([] { return AppProviders::instance().appUpdateCubit(); });
  installNoticeRouteHook();
  NavFeedback::setPlayClick([] { PosSoundService::instance().playClick(); });

  // Session end and sign-out.
  addResetSteps(*newOrderAlerts_);
  SessionEnd::setKeptOrderCounter(&OfflineOrderQueue::keptOrderCount);
  installLogout();

  // Sign-in and the PIN screen.
  PinCodeCubit::setOnRestoreEmployee([] { restoreParkedCart(); });
  PinCodeCubit::setOnInfoNotice(
      [](const QString& key) { AppNotice::showGlobal(ErrorTexts::text(key), NoticeKind::info); });
  BranchSelectionCubit::setConnectRealtime([] { RealtimeService::instance().connectBranch(); });

  // The live cart's ports, parked carts and the autosaved cart (again for
  // each new holder).
  installParkedCarts(*riskEvents_);
  installCartKitchenControls(*net_);
  // The catalog: on a large store the code index asks the large catalog.
  ProductCatalogIndex::instance().setLargeCatalog(LargeCatalog::shared());
  // Printing: the system's print queues, then the printer service over them.
  if (!printRouter_) printRouter_ = std::make_shared<WindowsPrintRouter>(platformPrintSpooler());
  buildPrinterService();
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
  printerService_ = std::make_shared<BluetoothPosPrinterService>(printRouter_, lanRoute_, usbPrinter_, bluetoothPlugin_);
  buildReceiptPrinting();
}

namespace {

// The receipt print service's neighbours in the running till.
class TillReceiptPrintPorts final : public ReceiptPrintPorts {
 public:
  bool kitchenDisplayPresent() override
  {
    const KitchenPresenceState s = KitchenPresenceService::instance().current();
    return s == KitchenPresenceState::online || s == KitchenPresenceState::offline;
  }
  void playInvoicePrinted() override { PosSoundService::instance().playInvoicePrinted(); }
  QString currencyCode() override
  {
    CurrencyCubit* currency = AppProviders::instance().currencyCubit();
    return currency ? currency->code() : QStringLiteral("SAR");
  }
  int currencyDecimals() override
  {
    CurrencyCubit* currency = AppProviders::instance().currencyCubit();
    return currency ? currency->decimals() : 2;
  }
};

// The store's public site, for the order links receipts print: a
// configuration value (VELMORA_PUBLIC_SITE_URL), https by default.
QString receiptPublicSite()
{
  const QString configured = qEnvironmentVariable("VELMORA_PUBLIC_SITE_URL").trimmed();
  return configured.isEmpty() ? QStringLiteral("https://velmora.app") : configured;
}

}  // namespace

// A refresh whose failure is ignored: the next load tries again.
static QCoro::Task<void> receiptSettingsRefreshQuietly(ReceiptSettingsStore* store)
{
  try {
    co_await store->refresh();
  } catch (...) {
  }
}

// Made again with the printer service (a test swaps its platform), over the
// same stored ledger, queue and settings.
void CompositionRoot::buildReceiptPrinting() {
  receiptPrints_.reset();
  pendingPrints_.reset();
  if (!printLedger_) printLedger_ = std::make_unique<PrintJobLedger>();
  printLedger_->reload();
  if (!printedOrders_) printedOrders_ = std::make_unique<PrintedIncomingOrders>();
  queuedTickets_ = std::make_shared<TillQueuedTicketPrinter>(printerService_);
  pendingPrints_ = std::make_unique<PendingPrintQueue>(
      QDir(QStandardPaths::writableLocation(QStandardPaths::AppDataLocation)).filePath(QStringLiteral("pending_prints")),
      *printLedger_, printerService_, queuedTickets_);
  receiptSettings_ = std::make_unique<ReceiptSettingsStore>(printerService_,
                                                            std::make_shared<PrinterSettingsRemoteDataSource>());
  // The branch channel says the store changed its printer settings.
  QObject::disconnect(settingsEvents_);
  settingsEvents_ = QObject::connect(&RealtimeService::instance(), &RealtimeService::printerSettingsUpdated,
                                     [store = receiptSettings_.get()] { receiptSettingsRefreshQuietly(store); });
  receiptComposer_ = std::make_shared<ReceiptComposer>(
      std::make_shared<TillReceiptComposerSources>(storeLogo_, receiptLinks_, receiptPublicSite()));
  receiptPrints_ = std::make_unique<ReceiptPrintService>(ReceiptPrintParts{printerService_, *receiptSettings_,
                                                                           *pendingPrints_, *printLedger_,
                                                                           *printedOrders_, receiptComposer_,
                                                                           std::make_shared<TillReceiptPrintPorts>()});
  if (pendingPrintsStarted_) pendingPrints_->start();
}

void CompositionRoot::setPrinterPlatform(std::shared_ptr<OsProbe> os, std::shared_ptr<BluetoothPrinterPlugin> bluetooth) {
  osProbe_ = std::move(os);
  bluetoothPlugin_ = std::move(bluetooth);
  if (printerService_) buildPrinterService();
}

void CompositionRoot::setPrintSpooler(std::shared_ptr<PrintSpooler> spooler) {
  printRouter_ = std::make_shared<WindowsPrintRouter>(spooler ? std::move(spooler) : platformPrintSpooler());
  if (printerService_) buildPrinterService();
}

void CompositionRoot::installLogout() {
  if (!guard_) guard_ = std::make_shared<UnsyncedSignOutGuard>();
  if (!screenLock_)
    screenLock_ = [](QObject* context) { DeviceLock::instance().lockNow(QPointer<QObject>(context)); };
  LogoutFlow::setServices(std::make_shared<TillLogoutServices>([this] { return guard_.get(); },
                                                               [this](QObject* c) { screenLock_(c); }));
}

QList<RootSeam> CompositionRoot::seams() const {
  QList<RootSeam> out;
  const auto add = [&out](const char* name, bool set) { out.append({QString::fromLatin1(name), set}); };
  add("cacheHelper.storeError", bool(CacheHelper::onStoreError()));
  add("serverFailure.refusalWording", ServerFailure::refusalWordingCount() > 0);
  add("httpHelper.events", HttpHelper::hasEvents());
  add("httpHelper.sessionPort", HttpHelper::hasSessionPort());
  add("httpHelper.replyListener", HttpHelper::replyListenerCount() > 0);
  add("qml.netStatus", AppProviders::instance().netStatus() == net_.get());
  add("entitlements.profileListener", entitlements_->profileListenerCount() > 0);
  add("entitlements.parts", entitlements_->hasParts());
  add("receipts.storeLogoCache", storeLogo_ != nullptr);
  add("receipts.linkResolver", receiptLinks_ != nullptr);
  add("appRoot.rootViewCreated", AppRoot::instance().hasOnRootViewCreated());
  add("employeeSwitch.appView", SwitchView::hasAppSource());
  add("completeLogin.currency", hasCompleteLoginCurrency());
  add("appUpdateGate.cubit", AppUpdateGateController::hasAppCubit());
  add("router.pagePushed", bool(AppNoticeRouteObserver::onPagePushed()));
  add("navFeedback.click", bool(NavFeedback::playClick()));
  for (Stage stage : AccountReset::stages()) {
    const QByteArray name = "accountReset." + AccountReset::stageName(stage).toLatin1();
    add(name.constData(), AccountReset::hasSteps(stage));
  }
  add("sessionEnd.keptOrderCounter", bool(SessionEnd::keptOrderCounter()));
  add("logout.services", LogoutFlow::services() != nullptr);
  add("pinCode.restoreEmployee", bool(PinCodeCubit::onRestoreEmployee()));
  add("pinCode.infoNotice", bool(PinCodeCubit::onInfoNotice()));
  add("branchSelection.connectRealtime", bool(BranchSelectionCubit::connectRealtime()));
  add("parkedCarts.context", ParkedCartsContext::app().complete());
  add("parkedCarts.parkRequests", parkedCartsWiring() && bool(parkedCartsWiring()->parkRequests));
  add("orderDetails.ports", AppProviders::instance().orderDetailsCubit()->hasPorts());
  add("orderDetails.approvalPrompt", AppProviders::instance().orderDetailsCubit()->pricing().hasApprovalPrompt());
  add("cart.kitchenControls", cartKitchenControlsInstalled());
  add("codeIndex.largeCatalog", ProductCatalogIndex::instance().largeCatalog() == LargeCatalog::shared());
  add("printing.router", printRouter_ != nullptr);
  add("printing.printerService", printerService_ != nullptr);
  add("printing.receiptSettings", receiptSettings_ != nullptr);
  add("printing.pendingPrints", pendingPrints_ != nullptr);
  add("printing.receiptPrints", receiptPrints_ != nullptr);
  add("printing.settingsEvents", bool(settingsEvents_));
  return out;
}

QStringList CompositionRoot::unsetSeams() const {
  QStringList out;
  for (const auto& seam : seams())
    if (!seam.set) out << seam.name;
  return out;
}

void CompositionRoot::setKeptOrderCounter(std::function<QCoro::Task<int>()> counter) {
  SessionEnd::setKeptOrderCounter(counter ? std::move(counter) : std::function<QCoro::Task<int>()>(&OfflineOrderQueue::keptOrderCount));
}

void CompositionRoot::setUnsyncedSignOutGuard(std::shared_ptr<UnsyncedSignOutGuard> guard) {
  guard_ = guard ? std::move(guard) : std::make_shared<UnsyncedSignOutGuard>();
}

void CompositionRoot::setScreenLock(std::function<void(QObject*)> lock) {
  screenLock_ = std::move(lock);
  if (!screenLock_)
    screenLock_ = [](QObject* context) { DeviceLock::instance().lockNow(QPointer<QObject>(context)); };
}

}  // namespace vel
