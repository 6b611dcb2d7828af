/*
 * Builds the device side of printing: peripheral status, settings publishing, customer displays,
 * printer discovery and diagnosis, and the host behind the connect-device flow. The constructor
 * makes the parts in dependency order, since later ones take references to earlier ones. The flow
 * reaches them through one ports object, which passes its questions to the core, the printing
 * module or this object. A status change also drives the pending prints: when a receipt printer
 * becomes healthy, the waiting queue is told once.
 */
#include "app_root/modules/printing_devices.h"

#include <QtCore/QSysInfo>

#include <QCoroFuture>
#include <QCoroTask>

#include "app_root/modules/printing_module.h"
#include "app_root/till_core.h"
#include "app_root/till_platform.h"
#include "core/env/app_environment.h"
#include "app_root/app_providers.h"
#include "core/helpers/cache_helper.h"
#include "core/routes/app_router.h"
#include "core/scale/scale_service.h"
#include "core/vertical/vertical_gate.h"
#include "features/printing/presentation/connect_device_flow.h"
#include "features/printing/presentation/connect_device_host.h"
#include "features/printing/scan/device_publish_queue.h"
#include "features/printing/services/cash_drawer_service.h"
#include "features/printing/scan/peripheral_status_service.h"
#include "features/printing/services/pending_print_queue.h"
#include "features/printing/scan/print_station_controller.h"
#include "features/printing/scan/printer_diagnosis_service.h"
#include "features/printing/scan/printer_discovery_service.h"
#include "features/printing/scan/printer_scan_engine.h"
#include "features/printing/scan/printer_settings_publish.h"
#include "features/printing/scan/store_display_service.h"
#include "features/printing/services/bluetooth_pos_printer_service.h"
#include "features/printing/scan/escpos_probe.h"
#include "features/printing/tools/hardware_tester.h"
#include "features/printing/tools/hw_test_ports.h"

namespace vel {

namespace {

// Keeps references only and asks the owners for their parts at each call, so it can be made while
// the devices object is still in its constructor. All three owners must outlive it.
class TillConnectDevicePorts final : public ConnectDevicePorts {
 public:
  TillConnectDevicePorts(TillCore& core, PrintingModule& printing, PrintingDevices& devices)
      : core_(core), printing_(printing), devices_(devices) {}

  std::shared_ptr<PrintStationController> makeStation() override
  {
    // The station takes the computer's name as an optional. Qt gives an empty string when it can't
    // find one, and that is turned into none so a blank name isn't passed on as real. Each call
    // makes a new station over the same shared services.
    const QString host = QSysInfo::machineHostName();
    return std::make_shared<PrintStationController>(PrintStationParts{
        core_.prefs(), printing_.printerService(), devices_.scanEngine(), printing_.escPosProbe(),
        printing_.receiptSettings(), printing_.receiptPrints(), devices_.peripherals(), devices_.publisher(),
        devices_.publishQueue(), host.isEmpty() ? std::nullopt : std::optional<QString>(host)});
  }
  QCoro::Task<QList<PrinterProfile>> loadProfiles() override { co_return co_await printing_.printerService()->loadProfiles(); }
  std::optional<QString> activeProfileId() override { return printing_.printerService()->loadActiveProfileId(); }
  QCoro::Task<bool> connects(QString host, int port, qint64 ms) override
  {
    // Left empty, so the probe gets no particular source.
    const std::optional<QString> source;
    const TcpState state = co_await printing_.escPosProbe()->connectState(host, port, source, ms);
    // Only an open connection counts as success; any other state the probe returns comes back as
    // false.
    co_return state == TcpState::open;
  }
  QCoro::Task<std::optional<PrinterLanguage>> detectLanguage(PrinterProfile profile) override
  {
    co_return co_await printing_.labelTests().detectLanguage(std::move(profile));
  }
  QCoro::Task<HwTestResult> testPrint(PrinterProfile profile) override
  {
    co_return co_await printing_.hardwareTester().testPrint(std::move(profile));
  }
  bool kitchenOrTables() override
  {
    // Either feature is enough: a store with tables but no kitchen still gets true.
    return VerticalGate::kitchenEnabled(core_.prefs()) || VerticalGate::tablesEnabled(core_.prefs());
  }
  bool scaleEnabled() override { return VerticalGate::catalogProfile(core_.prefs()).scaleEnabled; }
  // A missing token and an empty one both mean signed out.
  bool signedIn() override { return !core_.prefs().getDataString(QStringLiteral("token")).value_or(QString()).isEmpty(); }
  bool showKitchenSend() override { return VerticalGate::showKitchenSend(core_.prefs(), &core_.capabilities()); }
  ScaleService& scaleService() override { return core_.scaleService(); }
  ScaleDiagnosis& scaleDiagnosis() override { return core_.scaleDiagnosis(); }
  QCoro::Task<HwTestResult> testScale() override { co_return co_await printing_.hardwareTester().testScale(); }
  QCoro::Task<void> openScaleSettings() override
  {
    QFuture<void> gone = core_.router().pushUntilGone(QStringLiteral("/scale-settings"));
    // The task finishes only when the router's future does, so a caller that awaits it continues
    // after that and not right after the push.
    co_await gone;
  }
  QCoro::Task<QList<PrinterProfile>> drawerCandidates() override { co_return co_await printing_.cashDrawer().candidates(); }
  std::optional<QString> drawerPrinterId() override { return printing_.cashDrawer().loadPrinterId(); }
  void saveDrawerPrinterId(std::optional<QString> id) override { printing_.cashDrawer().savePrinterId(id); }
  QCoro::Task<QList<PairedDisplay>> listDisplays() override { co_return co_await devices_.displays().list(); }
  QCoro::Task<DisplayPairCode> pairCode(QString type) override { co_return co_await devices_.displays().pairCode(type); }
  // The pairing page of the store's public site, whose host is configuration.
  QString displayPageAddress() override { return PublicSite::domain() + QStringLiteral("/display"); }
  // Read from the preferences at every call, so a saved change is picked up by the next one.
  ScannerSettings scannerSettings() override { return ScannerSettings::current(core_.prefs()); }
  void markScan() override { devices_.peripherals().markScan(); }
  QCoro::Task<HwTestResult> testDrawer(bool otherWay) override
  {
    co_return co_await printing_.hardwareTester().testDrawer(otherWay);
  }

 private:
  TillCore& core_;
  PrintingModule& printing_;
  PrintingDevices& devices_;
};

}  // namespace

PrintingDevices::PrintingDevices(TillCore& core, PrintingModule& printing)
{
  // The scan engine comes from the printing module, while the services made below belong to this
  // object.
  scanEngine_ = printing.scanEngine();
  peripherals_ = std::make_unique<LivePeripheralStatus>(PeripheralStatusParts{
      core.prefs(), core.capabilities(), printing.kitchenPresence(), printing.printerService(), printing.escPosProbe(),
      core.platform().printSpooler, core.scaleService(), printing.printerTests(), printing.deviceHeartbeat(),
      core.providers().appInfo()});
  // Receipts waiting for their printer go again once it turns ready.
  QObject::connect(peripherals_.get(), &LivePeripheralStatus::statusesChanged, &printing.pendingPrints(),
                   [lines = peripherals_.get(), queue = &printing.pendingPrints(), wasReady = false]() mutable {
                     // The queue is the connection's context and the status object its sender, so
                     // Qt drops the connection when either is destroyed and the two captured
                     // pointers aren't used after that.
                     bool ready = false;
                     // The whole list is checked anew on each change. One receipt printer that has
                     // a profile and is healthy is enough, whatever the other devices report.
                     for (const PeripheralStatus& s : lines->statuses())
                       ready = ready || (s.kind == PeripheralKind::receiptPrinter && s.profile &&
                                         s.health == PeripheralHealth::ok);
                     // Only the step from not ready to ready wakes the queue. For the readings
                     // false, true, true, false, true it is called at the second and the fifth;
                     // the third is skipped because nothing changed. As wasReady starts false, a
                     // printer that is healthy in the first report counts as such a step.
                     if (ready && !wasReady) queue->receiptPrinterHealthy();
                     // Stored on every change, also when the printer drops out, since otherwise
                     // its next recovery would go unnoticed.
                     wasReady = ready;
                   });
  // Takes the peripheral status by reference, so it is made after it; the publish queue in turn
  // needs this publisher.
  publisher_ = std::make_unique<PrinterSettingsPublisher>(core.http(), *peripherals_);
  publishQueue_ = std::make_unique<DevicePublishQueue>(core.prefs(), core.netStatus(), *publisher_);
  displays_ = std::make_unique<StoreDisplayService>(core.http(), core.prefs());
  // The platform's connector and scan scope: every address either reaches
  // lies in the scope (the private ranges on the running till).
  discovery_ = std::make_unique<PrinterDiscoveryService>(
      PrinterDiscoveryParts{core.platform().tcpConnector, core.platform().printSpooler, printing.printerService(),
                            core.platform().netInterfaces, core.platform().scanScope});
  // Works over the discovery service made just above, so the two can't change places.
  diagnosis_ = std::make_unique<PrinterDiagnosisService>(
      PrinterDiagnosisParts{*discovery_, printing.printerService(), core.platform().printSpooler});
  // The ports must exist before the host, which is built over them and is the object QML gets.
  ports_ = std::make_unique<TillConnectDevicePorts>(core, printing, *this);
  host_ = std::make_unique<ConnectDeviceHost>(*ports_);
  core.qml().put<ConnectDeviceHost>(host_.get());
}

PrintingDevices::~PrintingDevices() = default;

}  // namespace vel
