// The printer scan's own cost over a /22 of hosts that all refuse (alive,
// so each gets its three other ports too: 4,088 connects): the engine with
// its pool, ranks, identity cache and merge, beside the same connects made
// bare at the same width (256 at a time) through the same connector
// stand-in, whose every connect is refused after 1 ms and sends nothing.
// Counter "ratio": the engine's time over the bare connects' (goal: 1.3 or
// less in a Release build).
#include <QtCore/QCoreApplication>
#include <QtCore/QElapsedTimer>
#include <benchmark/benchmark.h>

#include <QCoroTask>

#include <memory>
#include <vector>

#include "bench_main.h"
#include "core/async/async.h"
#include "core/time/clock.h"
#include "features/printing/scan/printer_scan_engine.h"

namespace vbench_printer_scan_bench {

namespace {

class RefusingConnector final : public vel::TcpConnector {
 public:
  int dials = 0;
  QCoro::Task<vel::TcpDial> dial(QString, int, std::optional<QString>, qint64) override
  {
    ++dials;
    co_await vel::Clock::sleep(1);
    co_return vel::TcpDial{vel::TcpState::refused, nullptr};
  }
};

class OneSubnet final : public vel::OsProbe {
 public:
  QCoro::Task<QList<vel::ScanSubnet>> subnets() override
  {
    co_return QList<vel::ScanSubnet>{{QStringLiteral("127.0.0.1"), 22}};
  }
  QCoro::Task<vel::ArpTable> arpTable() override { co_return vel::ArpTable{}; }
  QCoro::Task<QList<vel::ScanFinding>> localPrinters() override { co_return QList<vel::ScanFinding>{}; }
  QStringList localAddresses() override { return {QStringLiteral("127.0.0.1")}; }
};

template <typename Done>
void scanSpin(Done done)
{
  while (!done()) QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
}

QCoro::Task<void> bareWorker(std::shared_ptr<vel::EscPosProbe> probe, std::shared_ptr<std::vector<std::pair<QString, int>>> all,
                             std::shared_ptr<size_t> next)
{
  while (*next < all->size()) {
    const auto [host, port] = (*all)[(*next)++];
    const std::optional<QString> none;
    co_await probe->connectState(host, port, none, 300);
  }
}

QCoro::Task<void> bareConnects(std::shared_ptr<vel::EscPosProbe> probe, std::shared_ptr<std::vector<std::pair<QString, int>>> all)
{
  auto next = std::make_shared<size_t>(0);
  std::vector<QCoro::Task<void>> workers;
  for (int i = 0; i < 256; ++i) workers.push_back(bareWorker(probe, all, next));
  co_await vel::whenAll(std::move(workers));
}

void BM_PrinterScan_RefusedSlash22AgainstBareConnects(benchmark::State& state)
{
  auto connector = std::make_shared<RefusingConnector>();
  auto probe = std::make_shared<vel::TcpEscPosProbe>(connector);
  vel::ScanScope scope;
  scope.ranges = {{QStringLiteral("127.0.0.0"), 8}};
  scope.factoryDefaults.clear();
  vel::ProbingPrinterScanEngine engine({std::make_shared<OneSubnet>(), probe, scope});
  auto all = std::make_shared<std::vector<std::pair<QString, int>>>();
  for (const QString& host : vel::OsProbe::hostsOf({QStringLiteral("127.0.0.1"), 22}))
    for (int port : scope.ports) all->push_back({host, port});
  double engineMs = 0;
  double bareMs = 0;
  for (auto _ : state) {
    QElapsedTimer t;
    t.start();
    bool bareDone = false;
    auto bare = [&]() -> QCoro::Task<void> {
      co_await bareConnects(probe, all);
      bareDone = true;
    };
    auto bareTask = bare();
    scanSpin([&] { return bareDone; });
    bareMs += double(t.nsecsElapsed()) / 1e6;
    t.restart();
    bool scanDone = false;
    auto scan = [&]() -> QCoro::Task<void> {
      vel::PrinterScanRequest request;
      request.local = false;
      request.mdns = false;
      co_await engine.scan(request);
      scanDone = true;
    };
    auto scanTask = scan();
    scanSpin([&] { return scanDone; });
    engineMs += double(t.nsecsElapsed()) / 1e6;
  }
  state.counters["connects"] = double(all->size());
  state.counters["ratio"] = bareMs > 0 ? engineMs / bareMs : 0;
}

}  // namespace

int run(int argc, char** argv)
{
  benchmark::RegisterBenchmark("BM_PrinterScan_RefusedSlash22AgainstBareConnects",
                               BM_PrinterScan_RefusedSlash22AgainstBareConnects)
      ->Unit(benchmark::kMillisecond)
      ->UseRealTime();
  QCoreApplication app(argc, argv);
  return vbench::runBenchmarks(argc, argv);
}

}  // namespace vbench_printer_scan_bench

static const bool vbench_printer_scan_bench_added =
    vbench::addProgram("printer_scan_bench", &vbench_printer_scan_bench::run);
