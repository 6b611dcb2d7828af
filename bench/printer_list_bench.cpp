// The connect wizard's printer list as a scan's findings stream in: 50 POS
// printers, one finding at a time, each followed at once by the wizard's
// redraw (the station's sorted list, the candidate rows with their words,
// the list model's change by key). Beside it, measured in the same run, the
// bare list-model update of the same rows; and the wizard's again with its
// dialog on screen, each finding timed up to its next frame drawn. Counters:
// the p95 and the worst time of one finding, in milliseconds (the goal is
// p95 16 ms or less in a Release build).
#include <QGuiApplication>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickView>
#include <QStandardPaths>
#include <benchmark/benchmark.h>

#include <QCoroTask>

#include <algorithm>
#include <chrono>
#include <vector>

#include "app_root/composition_root.h"
#include "app_root/modules/printing_module.h"
#include "bench_main.h"
#include "core/helpers/cache_helper.h"
#include "fake_backend.h"
#include "features/printing/presentation/connect_device_flow.h"
#include "features/printing/scan/device_publish_queue.h"
#include "features/printing/scan/peripheral_status_service.h"
#include "features/printing/scan/print_station_controller.h"
#include "features/printing/scan/printer_settings_publish.h"
#include "features/printing/services/lan/lan_print_route.h"

namespace vbench_printer_list_bench {

namespace {

// The count also serves as the modulus that spreads the names in listFinding.
constexpr int kFindings = 50;

double listP95(std::vector<double> ms)
{
  // The list is taken by value, so sorting leaves the caller's order alone. The index is cut down
  // to a whole number and held inside the list: 50 times give 47, the 48th smallest; a single time
  // gives 0. No times give 0 rather than a read past the end.
  if (ms.empty()) return 0;
  std::sort(ms.begin(), ms.end());
  return ms[std::min(ms.size() - 1, size_t(double(ms.size()) * 0.95))];
}

// The finding depends on i alone, so the wizard's runs and the bare model's get the same printers
// in the same order.
vel::ScanFinding listFinding(int i)
{
  vel::ScanFinding f;
  f.host = QStringLiteral("127.0.0.%1").arg(i + 1);
  f.port = 9100;
  // Host and port make the key, so the host has to be set before this line reads it.
  f.key = vel::ScanFinding::lanKey(*f.host, 9100);
  f.name = i % 3 ? QStringLiteral("Printer %1").arg((i * 37) % kFindings) : *f.host;
  if (i % 5 == 0) f.model = QStringLiteral("XP-365B");
  f.pos = true;
  f.verified = true;
  f.health = vel::ScanHealth::ready;
  return f;
}

// A scan that hands over its findings one at a time and times what each
// costs its listeners.
class TimedScan final : public vel::PrinterScanEngine {
 public:
  // One time in milliseconds for each finding, in order of arrival. Nothing here empties it, so
  // each round needs a new TimedScan.
  std::vector<double> perFinding;
  // Run after each finding inside the timing: the view's frame.
  std::function<void()> afterEach;
  QCoro::Task<vel::ScanReport> scan(vel::PrinterScanRequest request) override
  {
    vel::ScanReport report;
    // The loop never suspends, so all the findings go out in one run, without a turn of the event
    // loop in between unless a listener or afterEach makes one.
    for (int i = 0; i < kFindings; ++i) {
      const vel::ScanFinding f = listFinding(i);
      report.findings << f;
      // The clock starts once the finding is built and stored in the report, so only the
      // listener's work and the frame are counted.
      const auto t0 = std::chrono::steady_clock::now();
      if (request.onFinding) request.onFinding(f);
      if (afterEach) afterEach();
      perFinding.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
    }
    co_return report;
  }
};

// Ports that give the wizard a real station over the timed scan. The other steps' tasks finish at
// once with empty or fixed answers, so no printer, scale or display is waited for.
class ListPorts final : public vel::ConnectDevicePorts {
 public:
  explicit ListPorts(vel::CompositionRoot& root) : root_(root) {}
  // Null until the benchmark sets it, which must happen before a station is made. The station
  // shares it, and the benchmark still reads the times from it afterwards.
  std::shared_ptr<TimedScan> scan;
  vel::PrintingDevices& devices() { return root_.printing().devices(); }
  std::shared_ptr<vel::PrintStationController> makeStation() override
  {
    // The station works with the root's own services; the scan engine is the part swapped for the
    // timed one.
    vel::PrintingModule& printing = root_.printing();
    return std::make_shared<vel::PrintStationController>(vel::PrintStationParts{
        root_.core().prefs(), printing.printerService(), scan, printing.escPosProbe(),
        printing.receiptSettings(), printing.receiptPrints(), devices().peripherals(), devices().publisher(),
        devices().publishQueue(), QStringLiteral("bench")});
  }
  QCoro::Task<QList<vel::PrinterProfile>> loadProfiles() override { co_return QList<vel::PrinterProfile>{}; }
  std::optional<QString> activeProfileId() override { return std::nullopt; }
  QCoro::Task<bool> connects(QString, int, qint64) override { co_return true; }
  QCoro::Task<std::optional<vel::PrinterLanguage>> detectLanguage(vel::PrinterProfile) override { co_return std::nullopt; }
  QCoro::Task<vel::HwTestResult> testPrint(vel::PrinterProfile) override { co_return vel::HwTestResult{}; }
  bool kitchenOrTables() override { return false; }
  bool scaleEnabled() override { return false; }
  bool signedIn() override { return false; }
  bool showKitchenSend() override { return false; }
  // The other steps are not timed here.
  vel::ScaleService& scaleService() override { return root_.core().scaleService(); }
  vel::ScaleDiagnosis& scaleDiagnosis() override { return root_.core().scaleDiagnosis(); }
  QCoro::Task<vel::HwTestResult> testScale() override { co_return vel::HwTestResult{}; }
  QCoro::Task<void> openScaleSettings() override { co_return; }
  QCoro::Task<QList<vel::PrinterProfile>> drawerCandidates() override { co_return QList<vel::PrinterProfile>{}; }
  std::optional<QString> drawerPrinterId() override { return std::nullopt; }
  void saveDrawerPrinterId(std::optional<QString>) override {}
  QCoro::Task<vel::HwTestResult> testDrawer(bool) override { co_return vel::HwTestResult{}; }
  vel::ScannerSettings scannerSettings() override { return vel::ScannerSettings{}; }
  void markScan() override {}
  QCoro::Task<QList<vel::PairedDisplay>> listDisplays() override { co_return QList<vel::PairedDisplay>{}; }
  QCoro::Task<vel::DisplayPairCode> pairCode(QString) override { co_return vel::DisplayPairCode{}; }
  QString displayPageAddress() override { return QString(); }

 private:
  // Not owned: the root has to outlive the ports.
  vel::CompositionRoot& root_;
};

std::unique_ptr<vel::CompositionRoot> listRoot()
{
  // The preferences are set up in memory before the root takes them over.
  auto prefs = std::make_unique<vel::CacheHelper>();
  prefs->initInMemory();
  return std::make_unique<vel::CompositionRoot>(std::move(prefs), vel::TillPlatform::native());
}

// Argument 1: the wizard's dialog is on screen, and each finding's time
// includes drawing the next frame (polish, sync and render of the window).
void BM_WizardListPerFinding(benchmark::State& state)
{
  // The root is declared before the ports and the view, so it is destroyed after them.
  std::unique_ptr<vel::CompositionRoot> root = listRoot();
  ListPorts ports(*root);
  std::vector<double> all;
  std::unique_ptr<QQuickView> view;
  QObject* dialog = nullptr;
  if (state.range(0)) {
    view = std::make_unique<QQuickView>();
    root->serve(*view->engine());
    view->resize(1280, 900);
    // The import path must be known before setData, which compiles the text and resolves its
    // Velmora import.
    view->engine()->addImportPath(QStringLiteral("qrc:/"));
    QQmlComponent component(view->engine());
    component.setData("import QtQuick\nimport Velmora\nItem { ConnectDeviceDialog { objectName: \"dialog\" } }", QUrl());
    QQuickItem* top = qobject_cast<QQuickItem*>(component.create());
    if (!top) {
      state.SkipWithError(component.errorString().toStdString().c_str());
      return;
    }
    // A created item belongs to no window until it has a parent item there; without this,
    // grabWindow would draw an empty scene.
    top->setParentItem(view->contentItem());
    top->setSize(QSizeF(1280, 900));
    view->show();
    dialog = top->findChild<QObject*>(QStringLiteral("dialog"));
  }
  for (auto _ : state) {
    ports.scan = std::make_shared<TimedScan>();
    // grabWindow renders and reads back the frame before it returns, so the drawing falls inside
    // the finding's time.
    if (view) ports.scan->afterEach = [&view] { view->grabWindow(); };
    auto flow = std::make_shared<vel::ConnectDeviceFlow>(ports);
    // The dialog gets the flow before the search starts, so that it shows the rows as they come.
    // It holds a plain pointer, not a share.
    if (dialog) dialog->setProperty("flow", QVariant::fromValue<QObject*>(flow.get()));
    QCoro::waitFor(flow->chooseKind(vel::ConnectKind::printer));
    while (flow->looking()) QCoreApplication::processEvents();
    all.insert(all.end(), ports.scan->perFinding.begin(), ports.scan->perFinding.end());
    // The dialog lets go of the flow before the shared pointer drops it at the end of the round.
    if (dialog) dialog->setProperty("flow", QVariant::fromValue<QObject*>(nullptr));
    flow->close();
  }
  // The benchmark's own time covers a whole round; these counters are per finding, over all rounds
  // together.
  state.counters["p95_ms"] = listP95(all);
  state.counters["max_ms"] = all.empty() ? 0 : *std::max_element(all.begin(), all.end());
}

void BM_BareListModelPerFinding(benchmark::State& state)
{
  std::vector<double> all;
  for (auto _ : state) {
    // Each round starts with an empty model, which then grows from 1 row to 50.
    vel::ListModel<vel::ConnectCandidateRow> model(
        [](const vel::ConnectCandidateRow& r) { return r.key; },
        {{"key", [](const vel::ConnectCandidateRow& r) { return QVariant(r.key); }},
         {"name", [](const vel::ConnectCandidateRow& r) { return QVariant(r.name); }},
         {"detail", [](const vel::ConnectCandidateRow& r) { return QVariant(r.detail); }}});
    std::vector<vel::ConnectCandidateRow> rows;
    for (int i = 0; i < kFindings; ++i) {
      const vel::ScanFinding f = listFinding(i);
      rows.push_back({f.key, f.name, QStringLiteral("Receipt printer · On the network")});
      std::vector<vel::ConnectCandidateRow> sorted = rows;
      std::sort(sorted.begin(), sorted.end(),
                [](const vel::ConnectCandidateRow& a, const vel::ConnectCandidateRow& b) { return a.name < b.name; });
      const auto t0 = std::chrono::steady_clock::now();
      model.replace(sorted);
      all.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
    }
  }
  state.counters["p95_ms"] = listP95(all);
  state.counters["max_ms"] = all.empty() ? 0 : *std::max_element(all.begin(), all.end());
}

}  // namespace

int run(int argc, char** argv)
{
  benchmark::RegisterBenchmark("BM_BareListModelPerFinding", BM_BareListModelPerFinding)->Unit(benchmark::kMillisecond);
  // Registers two runs, drawn:0 without a window and drawn:1 with the dialog on screen.
  benchmark::RegisterBenchmark("BM_WizardListPerFinding", BM_WizardListPerFinding)
      ->ArgName("drawn")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
  // The platform is read when the application is constructed, so it is set before that; a value
  // already given is kept.
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication app(argc, argv);
  QStandardPaths::setTestModeEnabled(true);
  vtest::FakeBackend backend;
  if (!backend.start()) return 1;
  // Set once the back end has its address and before any benchmark builds a root.
  qputenv("VELMORA_API_BASE_URL", backend.apiUrl().toUtf8());
  return vbench::runBenchmarks(argc, argv);
}

}  // namespace vbench_printer_list_bench

// The variable exists so that its initialiser adds the program before main runs.
static const bool vbench_printer_list_bench_added =
    vbench::addProgram("printer_list_bench", &vbench_printer_list_bench::run);
