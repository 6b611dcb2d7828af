#pragma once
// Printing in the running till, built once over the platform's print
// system, network facts, USB layer and Bluetooth plugin: the printer
// service, the cash drawer, receipt printing (the receipt settings, the
// print-job ledger, the pending-print queue started with the root view, the
// printed incoming orders, the receipt composer with the store logo and the
// order links), kitchen and bar tickets (the pending-print queue replays
// them through the same printer switch), the automatic kitchen ticket, the
// device tests with the remote test prints, the device heartbeat and the
// cover shown while the device waits for approval (QML:
// DevicePendingCover), the receipt preview (QML: ReceiptPreview) and the
// receipt layout screen's view of the till (QML: ReceiptLayoutPorts).
#include <QtCore/QMetaObject>
#include <QtQml/qqml.h>
#include <QtQml/qqmlregistration.h>

#include <memory>

#include "app_root/modules/printing_devices.h"
#include "app_root/modules/sounds_module.h"
#include "app_root/till_core.h"
#include "features/printing/presentation/connect_device_host.h"
#include "features/printing/receipts/preview/receipt_preview.h"
#include "features/printing/receipts/receipt_layout_model.h"
#include "features/printing/scan/device_pending_cover.h"
#include "features/printing/services/kitchen_auto_ticket_service.h"
#include "features/printing/services/print_test_hook.h"

namespace QCoro { template <typename T> class Task; }

namespace vel {

class SelectedOrderModel;
namespace placed { struct Items; }

class AndroidUsbPrinter;
class BluetoothPosPrinterService;
class CashDrawerService;
class DeviceHeartbeat;
class DrawerNoSaleLog;
class EscPosProbe;
class HardwareTester;
class HeartbeatPorts;
class IncomingOrderPrintService;
class OrdersModule;
class OrderDetailsPorts;
class KitchenAutoTicketService;
class KitchenPresenceService;
class KitchenPrinterSwitch;
class QueuedLabelPrinter;
class TestLabelPrinter;
class TillLabelPrinterPort;
class KitchenTicketPrintService;
class LanPrintRoute;
class PendingPrintQueue;
class PrintJobLedger;
class PrinterScanEngine;
class PrintedIncomingOrders;
class PrinterTestOutcomes;
class QueuedTicketPrinter;
class ReceiptComposer;
class ReceiptLinkResolver;
class ReceiptPrintService;
class ReceiptSettingsStore;
class ReceiptSlotService;
class RemoteTestPrintService;
class StoreLogoCache;
class TillKitchenAutoTicketPorts;
class WindowsPrintRouter;

class PrintingModule final : public TillModule {
 public:
  // The incoming-order print reads its orders from `orders`' list.
  PrintingModule(TillCore& core, SoundsModule& sounds, OrdersModule& orders);
  ~PrintingModule() override;

  void everyModuleMade() override;
  void rootViewMade() override;
  void listSeams(RootSeams& out) const override;

  CacheHelper& prefs() { return core_.prefs(); }
  // The system's print queues over the platform's spooler.
  std::shared_ptr<WindowsPrintRouter> printRouter() const { return printRouter_; }
  // The LAN route the printer service prints through.
  std::shared_ptr<LanPrintRoute> lanRoute() const { return lanRoute_; }
  // The printer scan and the ESC/POS probe under it, over the platform's
  // connector and scan scope.
  std::shared_ptr<PrinterScanEngine> scanEngine() const { return scanEngine_; }
  std::shared_ptr<EscPosProbe> escPosProbe() const { return escPosProbe_; }
  // The till's one printer service over the print queues, the LAN route,
  // the USB layer and the Bluetooth plugin.
  std::shared_ptr<BluetoothPosPrinterService> printerService() const { return printerService_; }
  std::shared_ptr<AndroidUsbPrinter> usbPrinter() const { return usbPrinter_; }
  // The label printer the device tests and the queue's label replays reach:
  // the labels module installs its driver when every module is made.
  void installLabelPrinter(std::shared_ptr<TestLabelPrinter> tests, std::shared_ptr<QueuedLabelPrinter> queued);
  TestLabelPrinter& labelTests();
  // The cash drawer: the payment completion kicks it after a cash sale.
  CashDrawerService& cashDrawer() { return *cashDrawer_; }
  ReceiptSettingsStore& receiptSettings() { return *receiptSettings_; }
  PrintJobLedger& printJobLedger() { return *printLedger_; }
  PendingPrintQueue& pendingPrints() { return *pendingPrints_; }
  PrintedIncomingOrders& printedIncomingOrders() { return *printedOrders_; }
  ReceiptPrintService& receiptPrints() { return *receiptPrints_; }
  std::shared_ptr<ReceiptComposer> receiptComposer() const { return receiptComposer_; }
  std::shared_ptr<StoreLogoCache> storeLogoCache() const { return storeLogo_; }
  std::shared_ptr<ReceiptLinkResolver> receiptLinkResolver() const { return receiptLinks_; }
  KitchenTicketPrintService& kitchenTickets() { return *kitchenTickets_; }
  // The automatic kitchen ticket the main state calls after a placement.
  std::shared_ptr<KitchenAutoTicketService> kitchenAutoTicket() const { return autoTicket_; }
  // The receipt of an order that arrives from outside, printed once.
  IncomingOrderPrintService& incomingOrders() { return *incomingOrders_; }
  // What the order details dialog and the orders list's print ask of the
  // till: a whole order, the kitchen copy preference, the guarded reprint.
  const std::shared_ptr<OrderDetailsPorts>& orderDetailsPorts() const { return orderDetailsPorts_; }
  // Whether the branch has kitchen screens.
  KitchenPresenceService& kitchenPresence() { return *kitchenPresence_; }
  DeviceHeartbeat& deviceHeartbeat() { return *heartbeat_; }
  DevicePendingCover& devicePendingCover() { return *devicePending_; }
  // The device tests, the test prints the dashboard asks for (following the
  // branch channel; the heartbeat hands its list to offerAll), each
  // printer's latest test and the repair of a printer found at a new
  // address.
  HardwareTester& hardwareTester() { return *hardwareTester_; }
  RemoteTestPrintService& remoteTestPrints() { return *remoteTests_; }
  PrinterTestOutcomes& printerTests() { return *printerTests_; }
  ReceiptSlotService& receiptSlots() { return *receiptSlots_; }
  // Device setup: the printer scan, publishing printers to the branch with
  // its retry queue, and the connect-device wizard.
  PrintingDevices& devices() { return *devices_; }
  // The receipt preview over the whole window, which the paid success
  // view's preview opens.
  ReceiptPreviewHost& receiptPreview() { return *receiptPreview_; }
  // What the command-line print test prints with.
  PrintTestParts printTestParts();
  // Whether a placed sale's receipt prints by itself, and whether a printer
  // is set up at all (a failed read counts as none).
  QCoro::Task<bool> receiptPrintsByItself();
  QCoro::Task<bool> printerConfigured();
  // After a cash sale: the drawer opens when its preference allows, and the
  // cashier is told to use the key when the pulse was not sent.
  void kickDrawerForCashSale();
  // The automatic ticket service's order for a placed draft and the back
  // end's items, its table named as the cart noted it.
  KitchenAutoOrder kitchenOrderFor(const SelectedOrderModel& snapshot, const std::optional<QString>& orderId,
                                   const std::optional<QString>& orderNo, const std::vector<placed::Items>* items,
                                   bool offline) const;

 private:
  TillCore& core_;
  std::shared_ptr<StoreLogoCache> storeLogo_;
  std::shared_ptr<ReceiptLinkResolver> receiptLinks_;
  std::shared_ptr<WindowsPrintRouter> printRouter_;
  std::shared_ptr<EscPosProbe> escPosProbe_;
  std::shared_ptr<PrinterScanEngine> scanEngine_;
  std::shared_ptr<LanPrintRoute> lanRoute_;
  std::shared_ptr<AndroidUsbPrinter> usbPrinter_;
  std::shared_ptr<BluetoothPosPrinterService> printerService_;
  std::unique_ptr<CashDrawerService> cashDrawer_;
  std::unique_ptr<KitchenPresenceService> kitchenPresence_;
  std::unique_ptr<PrintJobLedger> printLedger_;
  std::unique_ptr<PrintedIncomingOrders> printedOrders_;
  std::shared_ptr<TillLabelPrinterPort> labelPort_;
  std::shared_ptr<KitchenPrinterSwitch> kitchenSwitch_;
  std::shared_ptr<QueuedTicketPrinter> queuedTickets_;
  std::unique_ptr<PendingPrintQueue> pendingPrints_;
  std::shared_ptr<ReceiptSettingsStore> receiptSettings_;
  QMetaObject::Connection settingsEvents_;
  std::shared_ptr<ReceiptComposer> receiptComposer_;
  std::unique_ptr<ReceiptPrintService> receiptPrints_;
  std::unique_ptr<KitchenTicketPrintService> kitchenTickets_;
  std::shared_ptr<TillKitchenAutoTicketPorts> autoTicketParts_;
  std::shared_ptr<KitchenAutoTicketService> autoTicket_;
  std::unique_ptr<IncomingOrderPrintService> incomingOrders_;
  std::shared_ptr<OrderDetailsPorts> orderDetailsPorts_;
  std::shared_ptr<PrinterTestOutcomes> printerTests_;
  std::unique_ptr<DrawerNoSaleLog> noSaleLog_;
  std::unique_ptr<ScaleTestPort> scaleTest_;
  std::shared_ptr<HardwareTester> hardwareTester_;
  std::unique_ptr<RemoteTestPrintService> remoteTests_;
  std::unique_ptr<ReceiptSlotService> receiptSlots_;
  std::unique_ptr<ReceiptLayoutPorts> receiptLayout_;
  std::unique_ptr<PrintTestReceiptRenderer> printTestRenderer_;
  std::unique_ptr<ReceiptPreviewHost> receiptPreview_;
  // The device heartbeat and the cover shown while the device waits for
  // approval, which sends it again.
  std::unique_ptr<HeartbeatPorts> heartbeatPeers_;
  std::unique_ptr<DeviceHeartbeat> heartbeat_;
  std::unique_ptr<DevicePendingCover> devicePending_;
  std::unique_ptr<PrintingDevices> devices_;
};

// What the receipt layout screen reads of the till.
struct ReceiptLayoutTillForeign {
  Q_GADGET
  QML_FOREIGN(vel::ReceiptLayoutPorts)
  QML_NAMED_ELEMENT(ReceiptLayoutTill)
  QML_SINGLETON
 public:
  static ReceiptLayoutPorts* create(QQmlEngine* engine, QJSEngine*) { return servedToQml<ReceiptLayoutPorts>(engine); }
};
// The cover over the main screen while this device waits for approval.
struct DevicePendingCoverForeign {
  Q_GADGET
  QML_FOREIGN(vel::DevicePendingCover)
  QML_NAMED_ELEMENT(DevicePendingCover)
  QML_SINGLETON
 public:
  static DevicePendingCover* create(QQmlEngine* engine, QJSEngine*) { return servedToQml<DevicePendingCover>(engine); }
};
// The connect-device wizard the devices pane opens.
struct ConnectDevicesForeign {
  Q_GADGET
  QML_FOREIGN(vel::ConnectDeviceHost)
  QML_NAMED_ELEMENT(ConnectDevices)
  QML_SINGLETON
 public:
  static ConnectDeviceHost* create(QQmlEngine* engine, QJSEngine*) { return servedToQml<ConnectDeviceHost>(engine); }
};
// The receipt preview the app shell shows over every page.
struct ReceiptPreviewForeign {
  Q_GADGET
  QML_FOREIGN(vel::ReceiptPreviewHost)
  QML_NAMED_ELEMENT(ReceiptPreview)
  QML_SINGLETON
 public:
  static ReceiptPreviewHost* create(QQmlEngine* engine, QJSEngine*) { return servedToQml<ReceiptPreviewHost>(engine); }
};

}  // namespace vel
