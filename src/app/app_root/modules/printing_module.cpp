#include "app_root/modules/printing_module.h"

#include "features/printing/scan/printer_scan_engine.h"

#include "core/env/app_environment.h"

#include <QtCore/QDir>
#include <QtCore/QPointer>
#include <QtCore/QStandardPaths>
#include <QtCore/QUrl>

#include <QCoroTask>

#include <stdexcept>

#include "app_root/modules/orders_module.h"
#include "app_root/modules/printing_kitchen.h"
#include "core/widgets/notices/app_notice.h"
#include "features/orders/presentation/order_details_entry.h"
#include "core/currency/currency_cubit.h"
#include "core/helpers/caching_data.h"
#include "core/scale/scale_service.h"
#include "core/observability/report_caught.h"
#include "core/realtime/realtime_service.h"
#include "app_root/modules/printing_labels.h"
#include "core/session/entitlements_refresher.h"
#include "features/printing/receipts/incoming_order_print_service.h"
#include "features/printing/receipts/receipt_composer.h"
#include "features/printing/receipts/receipt_composer_sources.h"
#include "features/printing/receipts/receipt_print_service.h"
#include "features/printing/receipts/receipt_slot_service.h"
#include "features/printing/scan/device_heartbeat.h"
#include "features/printing/scan/device_publish_queue.h"
#include "features/printing/scan/kitchen_presence_service.h"
#include "features/printing/scan/peripheral_status_service.h"
#include "features/printing/services/bluetooth_pos_printer_service.h"
#include "features/printing/services/cash_drawer_service.h"
#include "features/printing/services/kitchen_auto_ticket_service.h"
#include "features/printing/services/kitchen_ticket_print_service.h"
#include "features/printing/services/lan/lan_print_route.h"
#include "features/printing/services/pending_print_queue.h"
#include "features/printing/services/print_job_ledger.h"
#include "features/printing/services/printed_incoming_orders.h"
#include "features/printing/services/receipt_link_resolver.h"
#include "features/printing/services/receipt_settings_store.h"
#include "features/printing/services/spooler/windows_print_router.h"
#include "features/printing/services/store_logo_cache.h"
#include "features/printing/services/store_logo_profile_listener.h"
#include "features/printing/services/usb/android_usb_printer.h"
#include "features/printing/tools/hardware_tester.h"
#include "features/printing/tools/hw_test_ports.h"
#include "features/printing/tools/remote_test_print_service.h"

namespace vel {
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
  // The till's; a service that outlives it prints in the default currency.
  QPointer<AppProviders> providers_;
  QPointer<KitchenPresenceService> kitchens_;
  QPointer<PosSoundService> sounds_;
};

// The store's public site, for the order links receipts print: a
// configuration value (VELMORA_PUBLIC_SITE_URL), https by default.
QString receiptPublicSite() { return PublicSite::address(); }

// A refresh the realtime channel asked for; a failure is reported and the
// next load tries again.
QCoro::Task<void> receiptSettingsRefreshQuietly(std::shared_ptr<ReceiptSettingsStore> store)
{
  try {
    co_await store->refresh();
  } catch (...) {
    reportCaught(u"refreshing the receipt settings");
  }
}

// The device test's scale: the core's scale service.
class TillScaleTest final : public ScaleTestPort {
 public:
  explicit TillScaleTest(ScaleService& scale) : scale_(&scale) {}
  bool scaleEnabled() override { return scale_ && scale_->config().enabled; }
  QCoro::Task<std::optional<ScaleTestReading>> testConnection() override
  {
    QPointer<ScaleService> scale = scale_;
    if (!scale) co_return std::nullopt;
    const std::optional<ScaleReading> reading = co_await scale->testConnection();
    if (!reading) co_return std::nullopt;
    co_return ScaleTestReading{reading->weightKg, reading->stable};
  }

 private:
  QPointer<ScaleService> scale_;
};

// The no-sale audit of a test drawer pulse: the till's risk events.
class TillDrawerNoSaleLog final : public DrawerNoSaleLog {
 public:
  explicit TillDrawerNoSaleLog(RiskEventQueue& risk) : risk_(&risk) {}
  void drawerOpenedNoSale(nlohmann::ordered_json details) override
  {
    if (risk_) risk_->drawerOpenedNoSale(std::move(details));  // not awaited: it stores, then uploads
  }

 private:
  QPointer<RiskEventQueue> risk_;
};

// The receipt layout screen's view of the till: the receipt settings store
// and the addresses.
class TillReceiptLayout final : public ReceiptLayoutPorts {
 public:
  TillReceiptLayout(CacheHelper& prefs, std::shared_ptr<ReceiptSettingsStore> store)
      : store_(std::move(store)), prefs_(prefs) {}
  const CacheHelper* prefs() const override { return &prefs_; }
  ReceiptSettings loadTemplate() override { return held().loadTemplate(); }
  ReceiptSettings loadEffective() override { return held().load(false); }
  std::vector<ReceiptLock> lockReasons() override { return held().lockReasons(); }
  QCoro::Task<void> refresh() override
  {
    const std::shared_ptr<ReceiptSettingsStore> store = store_;
    if (store) co_await store->refresh();
  }
  void setPaperSize(PrinterPaperSize paper) override { held().setPaperSize(paper); }
  QString dashboardAddress() const override { return TillCore::dashboardAddress(); }
  QString publicSiteAddress() const override { return receiptPublicSite(); }
  QString webDomain() const override
  {
    const QUrl site(receiptPublicSite());
    return site.host().isEmpty() ? receiptPublicSite() : site.host();
  }

 private:
  ReceiptSettingsStore& held()
  {
    if (!store_) throw std::runtime_error("no receipt settings store");
    return *store_;
  }
  std::shared_ptr<ReceiptSettingsStore> store_;
  CacheHelper& prefs_;
};

// The command-line print test renders through the receipt print service.
class TillPrintTestRenderer final : public PrintTestReceiptRenderer {
 public:
  explicit TillPrintTestRenderer(ReceiptPrintService& receipts) : receipts_(receipts) {}
  QCoro::Task<QByteArray> renderReceipt(bool arabic, ReceiptData data, ReceiptSettings settings) override
  {
    const QByteArray pdf = co_await receipts_.renderReceipt(arabic, data, settings);
    co_return pdf;
  }

 private:
  ReceiptPrintService& receipts_;
};

// What the device heartbeat carries of the till: the quick mute's state out,
// and its answer back to the quick mute (a remote unmute) and to the remote
// test prints.
class TillHeartbeatPorts final : public HeartbeatPorts {
 public:
  TillHeartbeatPorts(PosQuickMute& mute, PrintingModule& printing) : mute_(mute), printing_(printing) {}
  nlohmann::ordered_json muteFields() override { return mute_.heartbeatFields(); }
  QCoro::Task<nlohmann::ordered_json> peripherals() override
  {
    QPointer<LivePeripheralStatus> lines = &printing_.devices().peripherals();
    try {
      (void)co_await lines->refreshLines(false);
    } catch (...) {
      reportCaught(u"refreshing the peripheral lines");
    }
    co_return lines ? lines->heartbeatEntries() : nlohmann::ordered_json::array();
  }
  void applyAnswer(const nlohmann::ordered_json& body) override
  {
    if (body.contains("printer_tests")) printing_.remoteTestPrints().offerAll(body["printer_tests"]);
    mute_.applyRemote(body);
  }

 private:
  PosQuickMute& mute_;
  PrintingModule& printing_;
};

// The orders list's and the details dialog's way to a whole order and to the
// receipt printer.
class TillOrderDetailsPorts final : public OrderDetailsPorts {
 public:
  TillOrderDetailsPorts(OrdersListCubit& list, ReceiptPrintService& receipts, CacheHelper& prefs)
      : list_(&list), receipts_(receipts), prefs_(prefs) {}
  QCoro::Task<std::optional<Orders>> fetchOrder(QString orderId) override {
    const QPointer<OrdersListCubit> list = list_;
    if (!list) co_return std::nullopt;
    co_return co_await list->ensureFull(std::move(orderId));
  }
  QCoro::Task<bool> loadKitchenCopyButton() override {
    co_return prefs_.getDataBool(QStringLiteral("pos_kitchen_copy_button_v1")).value_or(false);
  }
  QCoro::Task<void> printFromList(QPointer<QQuickItem> screen, Orders order,
                                  std::optional<QString> paymentMethod) override {
    co_await receipts_.printOrderFromListSafe(std::move(screen), std::move(order), std::move(paymentMethod), true);
  }
  void warn(QPointer<QQuickItem>, const QString& text) override { AppNotice::showGlobal(text, NoticeKind::warning); }

 private:
  QPointer<OrdersListCubit> list_;
  // The root's, outliving these ports.
  ReceiptPrintService& receipts_;
  CacheHelper& prefs_;
};

// The incoming-order print's order: the listed one, or the back end's by
// id, completed to its full copy.
class TillOrdersListLookup final : public OrdersListLookup {
 public:
  explicit TillOrdersListLookup(OrdersListCubit& list) : list_(&list) {}
  QCoro::Task<std::optional<Orders>> find(QString orderId) override {
    const QPointer<OrdersListCubit> list = list_;
    if (!list) co_return std::nullopt;
    std::optional<Orders> found = co_await list->findOrderById(orderId);
    if (!found || !found->isSlim || !list) co_return found;
    Orders full = co_await list->fullOrder(*found);
    if (full.isSlim) co_return std::nullopt;
    co_return full;
  }

 private:
  QPointer<OrdersListCubit> list_;
};

}  // namespace

PrintingModule::PrintingModule(TillCore& core, SoundsModule& sounds, OrdersModule& orders)
    : TillModule(core),
      core_(core),
      storeLogo_(std::make_shared<StoreLogoCache>(core.prefs(), StoreLogoCache::defaultDocumentsDir(),
                                                  std::make_shared<PlainLogoDownloader>())),
      receiptLinks_(std::make_shared<ReceiptLinkResolver>(core.http()))
{
  const TillPlatform& platform = core.platform();
  CacheHelper& prefs = core.prefs();
  HttpHelper& http = core.http();
  printRouter_ = std::make_shared<WindowsPrintRouter>(platform.printSpooler);
  escPosProbe_ = std::make_shared<TcpEscPosProbe>(platform.tcpConnector);
  scanEngine_ = std::make_shared<ProbingPrinterScanEngine>(
      PrinterScanParts{platform.osProbe, escPosProbe_, platform.scanScope});
  lanRoute_ = std::make_shared<LanPrintRoute>(platform.osProbe, escPosProbe_, scanEngine_);
  usbPrinter_ = std::make_shared<AndroidUsbPrinter>(platform.usbPort);
  printerService_ =
      std::make_shared<BluetoothPosPrinterService>(prefs, printRouter_, lanRoute_, usbPrinter_, platform.bluetooth);
  cashDrawer_ = std::make_unique<CashDrawerService>(prefs, printerService_, printRouter_, lanRoute_);
  kitchenPresence_ = std::make_unique<KitchenPresenceService>(http, prefs, core.capabilities());

  // Receipt printing.
  printLedger_ = std::make_unique<PrintJobLedger>(prefs);
  printLedger_->reload();
  printedOrders_ = std::make_unique<PrintedIncomingOrders>();
  labelPort_ = std::make_shared<TillLabelPrinterPort>();
  kitchenSwitch_ = std::make_shared<KitchenPrinterSwitch>(printerService_, labelPort_);
  queuedTickets_ = kitchenSwitch_;
  pendingPrints_ = std::make_unique<PendingPrintQueue>(
      prefs,
      QDir(QStandardPaths::writableLocation(QStandardPaths::AppDataLocation)).filePath(QStringLiteral("pending_prints")),
      *printLedger_, printerService_, queuedTickets_);
  receiptSettings_ = std::make_shared<ReceiptSettingsStore>(prefs, printerService_,
                                                            std::make_shared<PrinterSettingsRemoteDataSource>(http));
  // The branch channel says the store changed its printer settings.
  settingsEvents_ = QObject::connect(&core.realtime(), &RealtimeService::printerSettingsUpdated,
                                     [store = std::weak_ptr<ReceiptSettingsStore>(receiptSettings_)] {
                                       if (auto held = store.lock()) receiptSettingsRefreshQuietly(held);
                                     });
  receiptComposer_ = std::make_shared<ReceiptComposer>(
      std::make_shared<TillReceiptComposerSources>(prefs, storeLogo_, receiptLinks_, receiptPublicSite(),
                                                   core.cardReceiptLines()));
  receiptPrints_ = std::make_unique<ReceiptPrintService>(ReceiptPrintParts{
      prefs, printerService_, *receiptSettings_, *pendingPrints_, *printLedger_, *printedOrders_, receiptComposer_,
      std::make_shared<TillReceiptPrintPorts>(core.providers(), *kitchenPresence_, core.sounds())});
  kitchenTickets_ =
      std::make_unique<KitchenTicketPrintService>(printerService_, *receiptSettings_, *pendingPrints_, kitchenSwitch_);
  // The automatic kitchen ticket keeps its claimed orders for the till's life.
  autoTicketParts_ = std::make_shared<TillKitchenAutoTicketPorts>(*this, *kitchenPresence_);
  autoTicket_ = std::make_shared<KitchenAutoTicketService>(prefs, autoTicketParts_);
  incomingOrders_ = std::make_unique<IncomingOrderPrintService>(*receiptSettings_, *printedOrders_, *receiptPrints_,
                                                                std::make_shared<TillOrdersListLookup>(orders.ordersList()));
  orderDetailsPorts_ = std::make_shared<TillOrderDetailsPorts>(orders.ordersList(), *receiptPrints_, prefs);

  // The device tests.
  printerTests_ = std::make_shared<PrinterTestOutcomes>();
  noSaleLog_ = std::make_unique<TillDrawerNoSaleLog>(core.riskEvents());
  scaleTest_ = std::make_unique<TillScaleTest>(core.scaleService());
  hardwareTester_ = std::make_shared<HardwareTester>(
      HardwareTesterParts{printerService_, *cashDrawer_, *noSaleLog_, *kitchenPresence_, storeLogo_,
                          *scaleTest_, *labelPort_, receiptPublicSite()});
  remoteTests_ = std::make_unique<RemoteTestPrintService>(
      http, prefs, RemoteTestPrintParts{printerService_, receiptSettings_, hardwareTester_, printerTests_},
      core.realtime());
  receiptSlots_ = std::make_unique<ReceiptSlotService>(printerService_);
  receiptLayout_ = std::make_unique<TillReceiptLayout>(prefs, receiptSettings_);
  printTestRenderer_ = std::make_unique<TillPrintTestRenderer>(*receiptPrints_);
  receiptPreview_ = std::make_unique<ReceiptPreviewHost>();

  heartbeatPeers_ = std::make_unique<TillHeartbeatPorts>(sounds.quickMute(), *this);
  heartbeat_ = std::make_unique<DeviceHeartbeat>(http, prefs, *heartbeatPeers_, core.providers().appInfo());
  devicePending_ = std::make_unique<DevicePendingCover>(core.capabilities(), *heartbeat_);

  devices_ = std::make_unique<PrintingDevices>(core, *this);

  core.qml().put<ReceiptLayoutPorts>(receiptLayout_.get());
  core.qml().put<ReceiptPreviewHost>(receiptPreview_.get());
  core.qml().put<DevicePendingCover>(devicePending_.get());
}

PrintingModule::~PrintingModule()
{
  autoTicketParts_->detach();
  QObject::disconnect(settingsEvents_);
}

void PrintingModule::everyModuleMade()
{
  // The store logo, fed from every fetched store profile.
  core_.entitlements().addProfileListener(std::make_shared<StoreLogoProfileListener>(storeLogo_));
  remoteTests_->start();
}

void PrintingModule::rootViewMade()
{
  // The store profile kept from the last fetch; a store without a logo drops
  // the one kept before.
  if (auto user = CachingData::getCachedUserData(core_.prefs()); user && user->user && user->user->store)
    storeLogo_->applyStoreProfileLogo(user->user->store->logo.value_or(QString()));
  // Receipts that waited for their printer start printing again.
  pendingPrints_->start();
  // Printer changes that could not reach the branch are sent again.
  devices_->publishQueue().start();
}

void PrintingModule::installLabelPrinter(std::shared_ptr<TestLabelPrinter> tests,
                                         std::shared_ptr<QueuedLabelPrinter> queued)
{
  labelPort_->install(std::move(tests), std::move(queued));
}

TestLabelPrinter& PrintingModule::labelTests() { return *labelPort_; }

void PrintingModule::listSeams(RootSeams& out) const
{
  addSeam(out, "printing.settingsEvents", bool(settingsEvents_));
  addSeam(out, "printing.kitchenTickets", queuedTickets_ == kitchenSwitch_);
  addSeam(out, "printing.labelPrinter", labelPort_->isInstalled());
  addSeam(out, "printing.remoteTestPrints", remoteTests_->isStarted());
  addSeam(out, "printing.devicePublishQueue", devices_->publishQueue().started());
}

PrintTestParts PrintingModule::printTestParts()
{
  return PrintTestParts{printerService_, printRouter_, lanRoute_, *receiptSettings_, *printTestRenderer_};
}

// The store's choice when it made one, else whether a printer is set up.
QCoro::Task<bool> PrintingModule::receiptPrintsByItself()
{
  const ReceiptSettings settings = receiptSettings_->load();
  if (settings.autoPrintOnOrderCreate) co_return *settings.autoPrintOnOrderCreate;
  co_return co_await printerConfigured();
}

QCoro::Task<bool> PrintingModule::printerConfigured()
{
  const std::shared_ptr<BluetoothPosPrinterService> printer = printerService_;
  try {
    co_return co_await printer->hasConfiguredPrinter();
  } catch (...) {
    reportCaught(u"reading whether a printer is set up");
  }
  co_return false;
}

void PrintingModule::kickDrawerForCashSale() { vel::kickDrawerForCashSale(cashDrawer_.get(), printerService_); }

KitchenAutoOrder PrintingModule::kitchenOrderFor(const SelectedOrderModel& snapshot,
                                                 const std::optional<QString>& orderId,
                                                 const std::optional<QString>& orderNo,
                                                 const std::vector<placed::Items>* items, bool offline) const
{
  return kitchenAutoOrderFor(snapshot, orderId, orderNo, items, offline, core_.lanHub());
}

}  // namespace vel
