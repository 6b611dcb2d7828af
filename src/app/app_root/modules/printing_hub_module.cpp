/*
 * Answers the requests of the devices hub and of its printer drawer by forwarding them to the
 * till's printing, labels, settings and card terminal modules. One adapter serves the drawer of a
 * single printer; the other serves the hub and hands out the first through drawerPorts(). Changes
 * travel the other way, as signals of the underlying services that the adapters emit again as
 * their own. Neither adapter keeps profiles or statuses itself, so a read goes to the owning
 * service at the time of the call. The module at the end builds both adapters in dependency order
 * and registers the hub's one with QML.
 */
#include "app_root/modules/printing_hub_module.h"

#include <QtCore/QFuture>

#include <QCoroFuture>
#include <QCoroTask>

#include "app_root/modules/card_terminal_module.h"
#include "app_root/modules/labels_module.h"
#include "app_root/modules/printing_devices.h"
#include "app_root/modules/printing_module.h"
#include "app_root/modules/settings_module.h"
#include "core/helpers/cache_helper.h"
#include "core/i18n/app_i18n.h"
#include "core/routes/app_router.h"
#include "core/scale/scale_service.h"
#include "core/vertical/vertical_gate.h"
#include "core/widgets/dialogs/vo_dialog.h"
#include "core/widgets/notices/app_notice.h"
#include "features/printing/presentation/connect_device_host.h"
#include "features/printing/presentation/dev_ui.h"
#include "features/printing/receipts/receipt_slot_service.h"
#include "features/barcodes/label_strings.h"
#include "features/labels/tspl_label_printer.h"
#include "features/printing/scan/device_approval_service.h"
#include "features/printing/scan/device_publish_queue.h"
#include "features/printing/scan/kitchen_presence_service.h"
#include "features/printing/scan/peripheral_status_service.h"
#include "features/printing/services/bluetooth_pos_printer_service.h"
#include "features/printing/services/cash_drawer_service.h"
#include "features/printing/services/pending_print_queue.h"
#include "features/printing/services/print_job_ledger.h"
#include "features/printing/services/receipt_settings_store.h"
#include "features/settings/domain/settings_manager_gate.h"

namespace vel {

namespace {

// Holds plain references to the core and two modules and owns none of them, so all three must
// outlive this object and any task it has started.
class TillPrinterDrawerPorts final : public PrinterDrawerPorts {
 public:
  TillPrinterDrawerPorts(TillCore& core, PrintingModule& printing, LabelsModule& labels)
      : core_(core), printing_(printing), labels_(labels)
  {
    // Signal to signal: a change in the pending print queue is emitted again as this port's own
    // signal, and the listener then reads pendingJobs() for the new list. Qt drops the connection
    // when either object is destroyed.
    connect(&printing.pendingPrints(), &PendingPrintQueue::jobsChanged, this, &PrinterDrawerPorts::pendingJobsChanged);
  }

  QCoro::Task<DiagReport> diagnose(PrinterProfile profile, PrinterDiagnosisService::OnStep onStep) override
  {
    co_return co_await printing_.devices().diagnosis().run(std::move(profile), std::move(onStep));
  }
  QCoro::Task<HwTestResult> testPrint(PrinterProfile profile) override
  {
    co_return co_await printing_.hardwareTester().testPrint(std::move(profile));
  }
  QCoro::Task<DrawerLabelStatus> labelStatus(PrinterProfile profile) override
  {
    // The driver's status is narrowed to the two fields the drawer takes, reachability and the
    // issue.
    const TsplStatus s = co_await labels_.labelPrinter().status(std::move(profile));
    co_return DrawerLabelStatus{s.reachable, s.issue};
  }
  QCoro::Task<std::optional<PrinterLanguage>> detectLanguage(PrinterProfile profile) override
  {
    co_return co_await labels_.labelPrinter().detectLanguage(std::move(profile));
  }
  QCoro::Task<std::optional<int>> detectDpi(PrinterProfile profile) override
  {
    co_return co_await labels_.labelPrinter().detectDpi(std::move(profile));
  }
  QCoro::Task<void> calibrate(PrinterProfile profile) override
  {
    // The template has to be read before the profile is moved into calibrate(). Written as one
    // call, the order of the two arguments would be unspecified and the template could be taken
    // from an emptied profile.
    const LabelTemplate t = TsplLabelPrinter::templateOf(profile);
    co_await labels_.labelPrinter().calibrate(std::move(profile), t);
  }
  QCoro::Task<QList<PrinterProfile>> loadProfiles() override { co_return co_await printing_.printerService()->loadProfiles(); }
  void saveProfiles(QList<PrinterProfile> profiles) override { printing_.printerService()->saveProfiles(profiles); }
  std::optional<QString> activeProfileId() override { return printing_.printerService()->loadActiveProfileId(); }
  QCoro::Task<void> applyProfile(PrinterProfile profile) override
  {
    co_await printing_.printerService()->applyProfile(std::move(profile));
  }
  int receiptCopies() override { return printing_.receiptSettings().load(false).copies; }
  void saveReceiptCopies(int copies) override
  {
    // Loads the whole settings record, changes the copies and saves it back, so the other receipt
    // settings keep their stored values. The load uses the same argument as receiptCopies(), so
    // both work on the same record.
    ReceiptSettings settings = printing_.receiptSettings().load(false);
    settings.copies = copies;
    printing_.receiptSettings().save(settings);
  }
  // The unresolved count comes from the print job ledger, while pendingJobs() and retryNow() work
  // on the pending print queue. The two are separate stores, so their numbers need not agree.
  int unresolvedJobs() override { return printing_.printJobLedger().unresolvedCount(); }
  QList<PendingPrintJob> pendingJobs() override { return printing_.pendingPrints().jobs(); }
  QCoro::Task<PendingReplay> retryNow(QString id) override
  {
    co_return co_await printing_.pendingPrints().retryNow(std::move(id));
  }
  QCoro::Task<bool> confirmRemove(QString name) override
  {
    // The local shared pointer keeps the presenter alive while the question is open. With no
    // presenter nobody can be asked, and the answer is false, the same as a refusal, so nothing is
    // removed unconfirmed.
    std::shared_ptr<VoDialogPresenter> dialogs = core_.dialogs();
    if (!dialogs) co_return false;
    ConfirmRequest ask;
    ask.title = DevUi::t(QStringLiteral("hwHub.drawer.removeTitle"), {name});
    ask.message = DevUi::t(QStringLiteral("hwHub.drawer.removeBody"));
    ask.confirmLabel = DevUi::t(QStringLiteral("hwHub.drawer.removeYes"));
    ask.cancelLabel = DevUi::t(QStringLiteral("hwHub.drawer.removeNo"));
    ask.icon = QStringLiteral("print_disabled");
    ask.tone = VoTone::danger;
    co_return co_await dialogs->confirm(std::move(ask));
  }
  void openReceiptLayout() override { core_.router().pushPage(QStringLiteral("/receipt-layout")); }
  void notice(QString text, NoticeKind kind) override { AppNotice::showGlobal(text, kind); }
  QString labelText(QString key, std::optional<QString> argument) override { return LabelStrings::t(key, argument); }

 private:
  TillCore& core_;
  PrintingModule& printing_;
  LabelsModule& labels_;
};

// Beyond the modules, this keeps references to the approval service and the drawer's port. The
// devices hub module owns both and has to create them before this object and destroy them after
// it.
class TillDevicesHubPorts final : public DevicesHubPorts {
 public:
  TillDevicesHubPorts(TillCore& core, PrintingModule& printing, SettingsModule& settings,
                      CardTerminalModule& cardTerminal, DeviceApprovalService& approvals, PrinterDrawerPorts& drawer)
      : core_(core), printing_(printing), settings_(settings), cardTerminal_(cardTerminal), approvals_(approvals),
        drawer_(drawer)
  {
    // Three sources feed the hub's change signals: the card terminal's settings, the peripheral
    // status and the publish queue. Each signal is only forwarded; the hub reads the new value
    // through the matching getter, such as statuses() or publishPending().
    connect(&cardTerminal.terminalSettings(), &TerminalSettings::changed, this, &DevicesHubPorts::cardTerminalChanged);
    connect(&printing.devices().peripherals(), &LivePeripheralStatus::statusesChanged, this,
            &DevicesHubPorts::statusesChanged);
    connect(&printing.devices().publishQueue(), &DevicePublishQueue::pendingChanged, this,
            &DevicesHubPorts::publishPendingChanged);
  }

  std::vector<PeripheralStatus> statuses() override { return printing_.devices().peripherals().statuses(); }
  QCoro::Task<void> refreshStatuses(bool force) override
  {
    // The refreshed lines are not returned here. They are read through statuses(), and
    // statusesChanged tells the hub when to do so.
    co_await printing_.devices().peripherals().refreshLines(force);
  }
  QCoro::Task<QList<PairedDisplay>> listDisplays() override { co_return co_await printing_.devices().displays().list(); }
  QCoro::Task<QList<PendingDevice>> pendingDevices() override { co_return co_await approvals_.pending(); }
  bool canApprove() override { return approvals_.canApprove(); }
  QCoro::Task<std::optional<QString>> decide(PendingDevice device, bool approve, std::optional<QString> approverId,
                                             bool arabic) override
  {
    co_return co_await approvals_.decide(std::move(device), approve, std::move(approverId), arabic);
  }
  bool showKitchenSend() override { return VerticalGate::showKitchenSend(core_.prefs(), &core_.capabilities()); }
  bool scaleEnabled() override { return VerticalGate::catalogProfile(core_.prefs()).scaleEnabled; }
  // The drawer counts as added once a printer id is stored for it; this does not ask whether that
  // printer answers.
  bool drawerAdded() override { return printing_.cashDrawer().loadPrinterId().has_value(); }
  // A missing token and an empty one both count as signed out, since the missing value is turned
  // into an empty string before the test.
  bool signedIn() override { return !core_.prefs().getDataString(QStringLiteral("token")).value_or(QString()).isEmpty(); }
  QCoro::Task<bool> managerGate(QString titleAr, QString titleEn, QString detailAr, QString detailEn) override
  {
    // Title and detail travel in both languages, so the choice between Arabic and English is left
    // to the gate.
    ManagerGateAsk ask;
    ask.titleAr = std::move(titleAr);
    ask.titleEn = std::move(titleEn);
    ask.detailAr = std::move(detailAr);
    ask.detailEn = std::move(detailEn);
    co_return co_await settings_.managerGate().require(std::move(ask));
  }
  // Read from the same gate that managerGate() runs, and in the optional form that decide() takes
  // as its approver id.
  std::optional<QString> lastApproverId() override { return settings_.managerGate().lastApproverId(); }
  QSet<QString> publishPending() override { return printing_.devices().publishQueue().pending(); }

  QCoro::Task<HwTestResult> testPrint(PrinterProfile profile) override
  {
    co_return co_await printing_.hardwareTester().testPrint(std::move(profile));
  }
  QCoro::Task<HwTestResult> testDrawer(bool otherWay) override
  {
    co_return co_await printing_.hardwareTester().testDrawer(otherWay);
  }
  QCoro::Task<HwTestResult> testScale() override { co_return co_await printing_.hardwareTester().testScale(); }
  QCoro::Task<HwTestResult> testKds() override { co_return co_await printing_.hardwareTester().testKds(); }
  ScannerSettings scannerSettings() override { return ScannerSettings::current(core_.prefs()); }
  // Goes to the same peripheral status object that statuses() reads, so a scan noted here and the
  // list shown by the hub share one source.
  void markScan() override { printing_.devices().peripherals().markScan(); }

  QCoro::Task<DiagReport> diagnose(PrinterProfile profile) override
  {
    // Runs without the step callback that the drawer's diagnose() passes, so the hub gets the
    // finished report and no progress.
    co_return co_await printing_.devices().diagnosis().run(std::move(profile));
  }
  QCoro::Task<std::optional<DiscoveredDevice>> refind(PrinterProfile profile) override
  {
    co_return co_await printing_.devices().discovery().refind(std::move(profile));
  }
  QCoro::Task<std::optional<PrinterProfile>> moveToFound(DiscoveredDevice found, PrinterProfile saved) override
  {
    // Repacks the found device for the receipt slot service. The found name fills both the first
    // and the last field, and a device without an address passes an empty string. The saved
    // profile goes along so that the service knows which printer is being moved.
    DiscoveredPrinter printer{found.name, found.transport, found.address.value_or(QString()), found.port, found.name};
    co_return co_await printing_.receiptSlots().refind(std::move(printer), std::move(saved));
  }
  std::optional<QString> activeProfileId() override { return printing_.printerService()->loadActiveProfileId(); }
  QCoro::Task<void> applyProfile(PrinterProfile profile) override
  {
    co_await printing_.printerService()->applyProfile(std::move(profile));
  }
  QCoro::Task<void> refreshKitchen() override { co_await printing_.kitchenPresence().refresh(); }
  QCoro::Task<void> startScale() override { co_await core_.scaleService().init(); }

  QCoro::Task<bool> confirmRemoveScreen(QString name) override
  {
    // As in the drawer's removal question, a missing presenter answers false, and the screen stays
    // paired unless somebody confirms.
    std::shared_ptr<VoDialogPresenter> dialogs = core_.dialogs();
    if (!dialogs) co_return false;
    ConfirmRequest ask;
    ask.title = DevUi::t(QStringLiteral("devHub.remove.title"));
    ask.message = DevUi::t(QStringLiteral("devHub.remove.message"), {name});
    ask.confirmLabel = DevUi::t(QStringLiteral("devHub.remove.confirm"));
    ask.cancelLabel = DevUi::t(QStringLiteral("devHub.remove.no"));
    ask.icon = QStringLiteral("delete");
    ask.tone = VoTone::danger;
    co_return co_await dialogs->confirm(std::move(ask));
  }
  QCoro::Task<bool> removeDisplay(QString id) override { co_return co_await printing_.devices().displays().remove(id); }
  QCoro::Task<bool> connectDevice(QString kind, std::optional<PrinterProfile> replacing) override
  {
    // Finishes only when the wizard does. A profile in replacing is handed on to the wizard; an
    // empty one means no printer is being replaced.
    co_return co_await printing_.devices().connectDevices().openAndWait(kind, std::move(replacing));
  }
  QCoro::Task<void> openScaleSettings() override
  {
    // The future completes when the pushed page has gone, so a caller awaiting this can read the
    // scale's settings again afterwards. openReceiptLayout() pushes its page without waiting.
    QFuture<void> gone = core_.router().pushUntilGone(QStringLiteral("/scale-settings"));
    co_await gone;
  }
  void openReceiptLayout() override { core_.router().pushPage(QStringLiteral("/receipt-layout")); }
  void notice(QString text) override { AppNotice::showGlobal(text, NoticeKind::info); }
  PrinterDrawerPorts& drawerPorts() override { return drawer_; }
  QString cardTerminalValue() override
  {
    return CardTerminalPanel::valueLabel(cardTerminal_.terminalSettings().config());
  }
  // Every mode except off counts as on, so a newly added mode would show as on without a change
  // here.
  bool cardTerminalOn() override { return cardTerminal_.terminalSettings().config().mode != TerminalMode::off; }
  void openCardTerminal() override { cardTerminal_.panel().showCardTerminalSheet(); }

 private:
  // None of these references is owned, and none can be reseated; the object is valid only while
  // all six targets live.
  TillCore& core_;
  PrintingModule& printing_;
  SettingsModule& settings_;
  CardTerminalModule& cardTerminal_;
  DeviceApprovalService& approvals_;
  PrinterDrawerPorts& drawer_;
};

}  // namespace

DevicesHubModule::DevicesHubModule(TillCore& core, PrintingModule& printing, LabelsModule& labels,
                                   SettingsModule& settings, CardTerminalModule& cardTerminal)
    : TillModule(core), approvals_(std::make_unique<DeviceApprovalService>(core.http(), core.prefs(), core.capabilities()))
{
  // The drawer's port comes first because the hub's port binds a reference to it and to the
  // approval service. The header declares the members in that same order, so destruction runs
  // backwards and the hub's port goes before the two objects it refers to.
  drawerPorts_ = std::make_unique<TillPrinterDrawerPorts>(core, printing, labels);
  ports_ = std::make_unique<TillDevicesHubPorts>(core, printing, settings, cardTerminal, *approvals_, *drawerPorts_);
  // QML is given a bare pointer under the base type DevicesHubPorts, while ownership stays with
  // ports_. The type has to match the one the QML singleton asks for in its create().
  core.qml().put<DevicesHubPorts>(ports_.get());
}

// Defined here, where the owned types are complete; the header only forward-declares some of them,
// and a unique_ptr needs the full type to delete its object.
DevicesHubModule::~DevicesHubModule() = default;

}  // namespace vel
