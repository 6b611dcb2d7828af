// From the tap on the Z report's Print to the last byte of a 40-row report
// at a fake printer on 127.0.0.1: the viewer's model builds the rows, the
// till's Z-report print loads the active profile, renders the page and
// prints it through the printer service. The baseline beside it, in the same
// run, is the bare render of the same rows plus the printer service's
// printPdfBytes. The goal: the tap's p95 within 1.2 times the baseline's.
#include <QtCore/QCoreApplication>
#include <QtCore/QElapsedTimer>
#include <QtCore/QEventLoop>
#include <QtGui/QGuiApplication>
#include <benchmark/benchmark.h>
#include <QCoroTask>

#include <algorithm>
#include <memory>
#include <vector>

#include "app_root/modules/shift_zreport_module.h"
#include "core/helpers/cache_helper.h"
#include "core/routes/json_route_arg.h"
#include "fake_printer.h"
#include "features/printing/services/bluetooth_pos_printer_service.h"
#include "features/printing/services/receipt_pdf_renderer.h"
#include "features/printing/services/z_report_pdf_renderer.h"
#include "features/shift/presentation/zreport/zreport_view.h"
#include "bench_main.h"
#include "bench_printer.h"

namespace vbench_zreport_print_bench {

namespace {

using Json = nlohmann::ordered_json;

// A shift's Z report that prints as 40 rows: the summary, the tally and 24
// payments.
Json zbenchReport()
{
  Json payments = Json::array();
  const char* const methods[] = {"cash", "card", "wallet", "qr"};
  for (int i = 0; i < 24; ++i) payments.push_back({{"method", methods[i % 4]}, {"amount", 10 + i}});
  return {{"summary", {{"gross_sales", 1234.5}, {"net_sales", 1100}, {"tax_total", 134.5}, {"refund_total", 20},
                       {"order_count", 42}, {"discount_total", 12.25}, {"void_count", 2}, {"void_total", 7}}},
          {"tally", {{"cash_sales", 600}, {"cash_refunds", 20}, {"pay_in_total", 50}, {"pay_out_total", 30},
                     {"expected_cash", 600}}},
          {"variance", -0.01},
          {"payments", payments}};
}

bool zbenchSpinUntil(const std::function<bool()>& done)
{
  QElapsedTimer t;
  t.start();
  while (!done() && t.elapsed() < 30'000) QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
  return done();
}

struct ZBenchTill {
  vel::CacheHelper prefs;
  vtest::FakePrinter printer;
  std::shared_ptr<vel::BluetoothPosPrinterService> service;
  std::unique_ptr<vel::TillZReportPorts> ports;

  ZBenchTill()
  {
    prefs.initInMemory();
    // A user who may see and print the report.
    prefs.putString(QStringLiteral("userdata"),
                    QString::fromStdString(Json{{"user", {{"id", 1}, {"is_store_owner", true},
                                                          {"store", {{"id", 1}, {"name", "Velmora"}}}}}}.dump()))
        .waitForFinished();
    printer.start();
    service = vbench::benchPrinterService(prefs);
    vbench::useLoopbackPrinter(*service, printer.port());
    ports = std::make_unique<vel::TillZReportPorts>(prefs, service, nullptr);
  }
  int cuts() const { return int(printer.allBytes().count(QByteArray("\x1D\x56\x30", 3))); }
};

std::unique_ptr<ZBenchTill>& zbenchTillSlot()
{
  static std::unique_ptr<ZBenchTill> till;
  return till;
}

ZBenchTill& zbenchTill()
{
  if (!zbenchTillSlot()) zbenchTillSlot() = std::make_unique<ZBenchTill>();
  return *zbenchTillSlot();
}

double zbenchP95(std::vector<double> times)
{
  if (times.empty()) return 0;
  std::sort(times.begin(), times.end());
  return times[std::min(times.size() - 1, size_t(0.95 * double(times.size() - 1) + 0.5))];
}

QCoro::Task<void> zbenchBare(std::shared_ptr<vel::BluetoothPosPrinterService> service,
                             std::vector<vel::ZReportPrintRow> rows, std::shared_ptr<bool> done)
{
  const std::optional<QString> store = QStringLiteral("Velmora");
  const QString title = QStringLiteral("Z report");
  const std::optional<QString> subtitle = QStringLiteral("2026-03-01 18:05:09");
  const QByteArray pdf = co_await vel::ZReportPdfRenderer::build(false, std::move(rows), store, title, subtitle);
  co_await service->printPdfBytes(pdf);
  *done = true;
}

// Tap and baseline take turns, so both meet the same machine load.
void BM_ZReportPrint_TapToLastByte40RowsBesideBareRenderAndPrint(benchmark::State& state)
{
  ZBenchTill& till = zbenchTill();
  vel::ZReportViewModel vm;
  vm.setTill(till.ports.get());
  vm.setReport(QVariant::fromValue(vel::JsonRouteArg{zbenchReport()}));
  const std::vector<vel::ZReportPrintRow> rows = vm.printRows(false);
  std::vector<double> tap, bare;
  for (auto _ : state) {
    {
      const int before = till.cuts();
      QElapsedTimer clock;
      clock.start();
      vm.print();
      zbenchSpinUntil([&] { return till.cuts() == before + 1 && !vm.printing(); });
      tap.push_back(double(clock.nsecsElapsed()) / 1e6);
    }
    {
      const int before = till.cuts();
      auto done = std::make_shared<bool>(false);
      QElapsedTimer clock;
      clock.start();
      zbenchBare(till.service, rows, done);
      zbenchSpinUntil([&] { return *done && till.cuts() == before + 1; });
      bare.push_back(double(clock.nsecsElapsed()) / 1e6);
    }
  }
  const double tapP95 = zbenchP95(tap), bareP95 = zbenchP95(bare);
  state.counters["rows"] = double(rows.size());
  state.counters["tap_p95_ms"] = tapP95;
  state.counters["bare_p95_ms"] = bareP95;
  state.counters["ratio"] = bareP95 > 0 ? tapP95 / bareP95 : 0;
}

}  // namespace

int run(int argc, char** argv)
{
  benchmark::RegisterBenchmark("BM_ZReportPrint_TapToLastByte40RowsBesideBareRenderAndPrint",
                               BM_ZReportPrint_TapToLastByte40RowsBesideBareRenderAndPrint)
      ->Unit(benchmark::kMillisecond)
      ->UseRealTime();
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication app(argc, argv);
  vel::ReceiptPdfRenderer::ensureFonts();
  const int rc = vbench::runBenchmarks(argc, argv);
  zbenchTillSlot().reset();
  return rc;
}

}  // namespace vbench_zreport_print_bench

static const bool vbench_zreport_print_bench_added = vbench::addProgram("zreport_print_bench", &vbench_zreport_print_bench::run);
