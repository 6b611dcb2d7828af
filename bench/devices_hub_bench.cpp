// The devices hub redrawn after a check: 40 equipment lines (printers,
// scale, scanner, drawer), one of them changing health each round, through
// the hub's check and its two row lists; beside it, the bare building of the
// same rows. Counter: the p95 of one redraw in milliseconds (the goal is
// 16 ms or less in a Release build).
#include <QGuiApplication>
#include <QStandardPaths>
#include <benchmark/benchmark.h>

#include <QCoroTask>

#include <algorithm>
#include <chrono>
#include <vector>

#include "bench_main.h"
#include "features/printing/presentation/devices_hub_model.h"

namespace vbench_devices_hub_bench {

namespace {

constexpr int kLines = 40;

// Sorts its own copy and picks by position: 50 samples give 47.5, cut to index 47, the 48th
// smallest. An empty list gives 0, so no element is read from it.
double hubP95(std::vector<double> ms)
{
  if (ms.empty()) return 0;
  std::sort(ms.begin(), ms.end());
  return ms[std::min(ms.size() - 1, size_t(double(ms.size()) * 0.95))];
}

// Only the health depends on round; ids, names and order repeat exactly, so to the hub each round
// is the same equipment in a new state.
std::vector<vel::PeripheralStatus> hubLines(int round)
{
  std::vector<vel::PeripheralStatus> out;
  for (int i = 0; i < kLines; ++i) {
    vel::PeripheralStatus s;
    if (i < kLines - 3) {
      vel::PrinterProfile p;
      p.id = QStringLiteral("p%1").arg(i);
      p.name = QStringLiteral("Epson TM-T20 %1").arg(i);
      // Even lines are receipt printers and odd ones kitchen printers; the role here and the kind
      // below must follow the same test to agree.
      p.role = i % 2 ? vel::PrinterRole::kitchen : vel::PrinterRole::receipt;
      p.host = QStringLiteral("127.0.0.%1").arg(i + 1);
      s.id = QStringLiteral("printer:") + p.id;
      s.kind = i % 2 ? vel::PeripheralKind::kitchenPrinter : vel::PeripheralKind::receiptPrinter;
      s.profile = p;
      s.detail = vel::PeripheralStatus::kDetailPrefix + QStringLiteral("paper");
    } else {
      const vel::PeripheralKind kinds[] = {vel::PeripheralKind::scale, vel::PeripheralKind::scanner,
                                           vel::PeripheralKind::drawer};
      s.kind = kinds[i - (kLines - 3)];
      s.id = vel::peripheralKindWire(s.kind);
    }
    s.health = (i + round) % 7 == 0 ? vel::PeripheralHealth::error : vel::PeripheralHealth::ok;
    out.push_back(std::move(s));
  }
  return out;
}

// A printer's drawer the bench never opens.
class BenchDrawerPorts final : public vel::PrinterDrawerPorts {
 public:
  QCoro::Task<vel::DiagReport> diagnose(vel::PrinterProfile, vel::PrinterDiagnosisService::OnStep) override { co_return {}; }
  QCoro::Task<vel::HwTestResult> testPrint(vel::PrinterProfile) override { co_return {}; }
  QCoro::Task<vel::DrawerLabelStatus> labelStatus(vel::PrinterProfile) override { co_return {}; }
  QCoro::Task<std::optional<vel::PrinterLanguage>> detectLanguage(vel::PrinterProfile) override { co_return std::nullopt; }
  QCoro::Task<std::optional<int>> detectDpi(vel::PrinterProfile) override { co_return std::nullopt; }
  QCoro::Task<void> calibrate(vel::PrinterProfile) override { co_return; }
  QCoro::Task<QList<vel::PrinterProfile>> loadProfiles() override { co_return {}; }
  void saveProfiles(QList<vel::PrinterProfile>) override {}
  std::optional<QString> activeProfileId() override { return std::nullopt; }
  QCoro::Task<void> applyProfile(vel::PrinterProfile) override { co_return; }
  int receiptCopies() override { return 1; }
  void saveReceiptCopies(int) override {}
  int unresolvedJobs() override { return 0; }
  QList<vel::PendingPrintJob> pendingJobs() override { return {}; }
  QCoro::Task<vel::PendingReplay> retryNow(QString) override { co_return vel::PendingReplay::dropped; }
  QCoro::Task<bool> confirmRemove(QString) override { co_return false; }
  void openReceiptLayout() override {}
  void notice(QString, vel::NoticeKind) override {}
  QString labelText(QString key, std::optional<QString>) override { return key; }
};

// The till, answering at once.
class BenchHubPorts final : public vel::DevicesHubPorts {
 public:
  // Public so that the benchmark can swap in the next round before each check; statuses() returns
  // a copy of whatever is here.
  std::vector<vel::PeripheralStatus> lines;
  std::vector<vel::PeripheralStatus> statuses() override { return lines; }
  // Does nothing, as the new state is already in lines when the check starts.
  QCoro::Task<void> refreshStatuses(bool) override { co_return; }
  QCoro::Task<QList<vel::PairedDisplay>> listDisplays() override { co_return QList<vel::PairedDisplay>{}; }
  QCoro::Task<QList<vel::PendingDevice>> pendingDevices() override { co_return QList<vel::PendingDevice>{}; }
  bool canApprove() override { return false; }
  QCoro::Task<std::optional<QString>> decide(vel::PendingDevice, bool, std::optional<QString>, bool) override
  {
    co_return std::optional<QString>{};
  }
  bool showKitchenSend() override { return false; }
  bool scaleEnabled() override { return true; }
  bool drawerAdded() override { return true; }
  bool signedIn() override { return false; }
  QCoro::Task<bool> managerGate(QString, QString, QString, QString) override { co_return true; }
  std::optional<QString> lastApproverId() override { return std::nullopt; }
  QSet<QString> publishPending() override { return {QStringLiteral("p3")}; }
  QCoro::Task<vel::HwTestResult> testPrint(vel::PrinterProfile) override { co_return vel::HwTestResult{}; }
  QCoro::Task<vel::HwTestResult> testDrawer(bool) override { co_return vel::HwTestResult{}; }
  QCoro::Task<vel::HwTestResult> testScale() override { co_return vel::HwTestResult{}; }
  QCoro::Task<vel::HwTestResult> testKds() override { co_return vel::HwTestResult{}; }
  vel::ScannerSettings scannerSettings() override { return {}; }
  void markScan() override {}
  QCoro::Task<vel::DiagReport> diagnose(vel::PrinterProfile) override { co_return vel::DiagReport{}; }
  QCoro::Task<std::optional<vel::DiscoveredDevice>> refind(vel::PrinterProfile) override
  {
    co_return std::optional<vel::DiscoveredDevice>{};
  }
  QCoro::Task<std::optional<vel::PrinterProfile>> moveToFound(vel::DiscoveredDevice, vel::PrinterProfile) override
  {
    co_return std::optional<vel::PrinterProfile>{};
  }
  std::optional<QString> activeProfileId() override { return std::nullopt; }
  QCoro::Task<void> applyProfile(vel::PrinterProfile) override { co_return; }
  QCoro::Task<void> refreshKitchen() override { co_return; }
  QCoro::Task<void> startScale() override { co_return; }
  QCoro::Task<bool> confirmRemoveScreen(QString) override { co_return false; }
  QCoro::Task<bool> removeDisplay(QString) override { co_return false; }
  QCoro::Task<bool> connectDevice(QString, std::optional<vel::PrinterProfile>) override { co_return false; }
  QCoro::Task<void> openScaleSettings() override { co_return; }
  void openReceiptLayout() override {}
  void notice(QString) override {}
  // The reference points to a member, so it is valid for as long as these ports live.
  vel::PrinterDrawerPorts& drawerPorts() override { return drawer; }
  QString cardTerminalValue() override { return QStringLiteral("Off"); }
  bool cardTerminalOn() override { return false; }
  void openCardTerminal() override {}
  BenchDrawerPorts drawer;
};

void BM_HubRedrawAfterCheck(benchmark::State& state)
{
  // Declared before the hub, which is given a pointer to it, so the hub is destroyed first.
  BenchHubPorts ports;
  ports.lines = hubLines(0);
  vel::DevicesHubModel hub;
  hub.setPorts(&ports);
  // Lets events queued while the ports were set run now, so they do not fall into the first
  // measured check.
  QCoreApplication::processEvents();
  std::vector<double> all;
  int round = 0;
  for (auto _ : state) {
    // The round's lines are built before the clock is read, so the p95 covers the check alone. The
    // library's own time column spans the whole loop body and includes this step.
    ports.lines = hubLines(++round);
    const auto t0 = std::chrono::steady_clock::now();
    // Blocks until the check's task has finished, so the sample ends with the check and not merely
    // with its start.
    QCoro::waitFor(hub.runCheck(false));
    all.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
  }
  state.counters["p95_ms"] = hubP95(all);
}

// Turns the same rounds of lines into rows from nothing, with no model or check around them; the
// distance between the two p95 figures is what the hub adds.
void BM_BareHubRows(benchmark::State& state)
{
  std::vector<double> all;
  int round = 0;
  for (auto _ : state) {
    const std::vector<vel::PeripheralStatus> lines = hubLines(++round);
    const auto t0 = std::chrono::steady_clock::now();
    const std::vector<vel::HubRow> rows = vel::hubRows(lines, {}, false, true);
    benchmark::DoNotOptimize(rows.data());
    // The clock is read while rows is still alive, so freeing the rows is not part of the sample.
    all.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
  }
  state.counters["p95_ms"] = hubP95(all);
}

}  // namespace

// No iteration count is set, so the library picks one for each benchmark and the number of samples
// behind each p95 varies from run to run.
int run(int argc, char** argv)
{
  benchmark::RegisterBenchmark("BM_BareHubRows", BM_BareHubRows)->Unit(benchmark::kMillisecond);
  benchmark::RegisterBenchmark("BM_HubRedrawAfterCheck", BM_HubRedrawAfterCheck)->Unit(benchmark::kMillisecond);
  // Has to precede the application object, which reads the platform as it is constructed; a value
  // set by the caller wins.
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication app(argc, argv);
  // Sends the standard paths to Qt's test locations before any benchmark runs, so that code using
  // them does not touch the user's real settings.
  QStandardPaths::setTestModeEnabled(true);
  return vbench::runBenchmarks(argc, argv);
}

}  // namespace vbench_devices_hub_bench

// The call is made while statics are initialised, and the bool only gives it a place to run at
// file scope.
static const bool vbench_devices_hub_bench_added =
    vbench::addProgram("devices_hub_bench", &vbench_devices_hub_bench::run);
