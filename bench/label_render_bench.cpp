// Label rendering for a TSPL label printer. A run of 500 identical stickers
// is grouped into one design and rendered once, so it costs about what one
// sticker costs (goal: within 1.5 times). One design from its PDF page to
// the hybrid TSPL body (page drawn, rasterised, bands and native codes),
// beside the bare BITMAP of an already rasterised page (goal: p95 at most
// 80 ms in a Release build). The label sheet's preview: from the last of
// ten quick option changes, once the 180 ms pause is over, to the new image
// (goal: p95 at most 120 ms past the pause), beside the bare render of the
// same page.
#include <QtCore/QCoreApplication>
#include <QtCore/QElapsedTimer>
#include <QtCore/QEventLoop>
#include <QtGui/QGuiApplication>
#include <QtGui/QImage>
#include <benchmark/benchmark.h>
#include <QCoroTask>

#include <algorithm>
#include <functional>
#include <memory>
#include <vector>

#include "core/helpers/cache_helper.h"
#include "core/time/clock.h"
#include "features/labels/label_pdf_builder.h"
#include "features/labels/label_print_service.h"
#include "features/labels/presentation/label_print_sheet_model.h"
#include "features/printing/services/thermal_pdf_rasterizer.h"
#include "features/labels/tspl_commands.h"
#include "features/labels/tspl_label_printer.h"
#include "features/printing/services/bluetooth_pos_printer_service.h"
#include "bench_main.h"
#include "bench_printer.h"

namespace vbench_label_render_bench {

namespace {

// Runs the event loop in slices of up to 5 ms until the condition holds or 30 s have passed. The
// loop has to turn here, because the coroutines and the sheet model finish their work through
// events on this thread.
bool lbenchSpinUntil(const std::function<bool()>& done)
{
  QElapsedTimer t;
  t.start();
  while (!done() && t.elapsed() < 30'000) QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
  // Asks once more, so a condition met during the last slice still counts and only a real timeout
  // gives false.
  return done();
}

// Nearest-rank 95th percentile; takes its own copy because it sorts. For 20 times the index is
// 0.95 * 19 + 0.5 = 18.55, cut to 18, the second largest; for 10 times it is 9, the largest.
double lbenchP95(std::vector<double> times)
{
  // Has to come first: with no times, size() - 1 would wrap round to a huge unsigned index.
  if (times.empty()) return 0;
  std::sort(times.begin(), times.end());
  return times[std::min(times.size() - 1, size_t(0.95 * double(times.size() - 1) + 0.5))];
}

// One printing setup, built once per benchmark and outside its timed loop. Members are destroyed
// in reverse order, so the driver and the service are let go before the preferences the service
// was built on.
struct LBenchParts {
  vel::CacheHelper prefs;
  std::shared_ptr<vel::BluetoothPosPrinterService> service;
  std::shared_ptr<vel::TsplLabelPrinter> driver;
  vel::PrinterProfile profile;

  LBenchParts()
  {
    prefs.initInMemory();
    service = vbench::benchPrinterService(prefs);
    driver = std::make_shared<vel::TsplLabelPrinter>(vel::TsplLabelPrinterParts{
        service, std::make_shared<vbench::NoBluetooth>(),
        std::make_shared<vel::WindowsPrintRouter>(std::make_shared<vbench::NoPrintSpooler>()),
        std::make_shared<vel::AndroidUsbPrinter>(std::make_shared<vel::DesktopUsbPrinterPort>())});
    profile.language = vel::PrinterLanguage::tspl;
    profile.paperSize = vel::PrinterPaperSize::mm58;
  }
};

// Each call gives equal field values, which is what lets 500 of these fall into one design.
vel::LabelItem lbenchSticker()
{
  vel::LabelItem item;
  item.productId = QStringLiteral("p1");
  item.baseNameAr = QStringLiteral("قهوة عربية بالهيل");
  item.baseNameEn = QStringLiteral("Arabic coffee");
  item.basePrice = vel::Decimal(15);
  item.barcode = QStringLiteral("4006381333931");
  item.copies = 1;
  return item;
}

// The parameters are taken by value so that they live in the coroutine's frame across the
// co_await. The flag is shared for the same reason: it stays valid even if the caller has stopped
// waiting.
QCoro::Task<void> lbenchBodies(std::shared_ptr<vel::TsplLabelPrinter> driver, vel::PrinterProfile profile,
                               std::vector<vel::LabelItem> stickers, std::shared_ptr<bool> done)
{
  std::vector<vel::LabelItem> designs;
  // Fills designs, so it must run before labelBodies, which is given the designs and not the
  // stickers. The grouping is therefore part of the measured time.
  const std::vector<vel::LabelPrintService::LabelJob> jobs = vel::LabelPrintService::jobsOf(stickers, designs);
  vel::LabelContent content;
  content.nameEn = true;
  const QString currency = QStringLiteral("SAR");
  const QString store;
  const std::vector<QByteArray> bodies =
      co_await driver->labelBodies(content, currency, designs, store, profile, vel::LabelTemplate::gap40x30);
  benchmark::DoNotOptimize(bodies.size() + jobs.size());
  *done = true;
}

// Milliseconds from the call to the finished bodies, including the copy of the stickers. The task
// runs up to its first suspension inside the call, and the spin below drives the rest. A run that
// is not done in 30 s is counted with the time waited.
double lbenchTime(LBenchParts& parts, const std::vector<vel::LabelItem>& stickers)
{
  auto done = std::make_shared<bool>(false);
  QElapsedTimer clock;
  clock.start();
  lbenchBodies(parts.driver, parts.profile, stickers, done);
  lbenchSpinUntil([&] { return *done; });
  return double(clock.nsecsElapsed()) / 1e6;
}

// Both sizes are timed in the same round, so they meet like conditions. The benchmark's own time
// is the sum of the two; the counters hold the separate figures.
void BM_LabelRender_FiveHundredIdenticalBesideOne(benchmark::State& state)
{
  LBenchParts parts;
  const std::vector<vel::LabelItem> one{lbenchSticker()};
  const std::vector<vel::LabelItem> many(500, lbenchSticker());
  std::vector<double> single, run;
  for (auto _ : state) {
    single.push_back(lbenchTime(parts, one));
    run.push_back(lbenchTime(parts, many));
  }
  const double oneP95 = lbenchP95(single), runP95 = lbenchP95(run);
  state.counters["one_p95_ms"] = oneP95;
  state.counters["run500_p95_ms"] = runP95;
  // One sticker at 8 ms and the run at 10 ms give 1.25. Zero stands for no usable single time.
  state.counters["ratio"] = oneP95 > 0 ? runP95 / oneP95 : 0;
}

void BM_LabelRender_DesignPdfToTsplBesideBareRaster(benchmark::State& state)
{
  LBenchParts parts;
  const std::vector<vel::LabelItem> one{lbenchSticker()};
  QImage page(384, 240, QImage::Format_RGBA8888);
  page.fill(Qt::white);
  // Converted once before the loop, so the bare figure holds only the BITMAP encoding.
  const vel::RasterizedPdfPage raster = vel::TsplCommands::pageOf(page);
  std::vector<double> design, bare;
  for (auto _ : state) {
    design.push_back(lbenchTime(parts, one));
    QElapsedTimer clock;
    clock.start();
    benchmark::DoNotOptimize(vel::TsplCommands::bitmap(raster, 240, 320).size());
    bare.push_back(double(clock.nsecsElapsed()) / 1e6);
  }
  state.counters["design_p95_ms"] = lbenchP95(design);
  state.counters["bare_raster_p95_ms"] = lbenchP95(bare);
}

// The sheet's till: no printers, nothing saved.
class LBenchSheetTill final : public vel::LabelSheetPorts {
 public:
  QCoro::Task<vel::LabelTargets> targets() override { co_return vel::LabelTargets{}; }
  QCoro::Task<vel::LabelBatchResult> printBatch(vel::LabelContent, QString, QString, std::vector<vel::LabelItem>,
                                                std::function<void(int, int)>, QString, vel::PrinterProfile,
                                                vel::LabelTemplate) override
  {
    co_return vel::LabelBatchResult{};
  }
  QCoro::Task<bool> confirm(QString, QString, QString, QString) override { co_return false; }
  QCoro::Task<std::optional<QString>> setBarcode(QPointer<QQuickItem>, QString, QString, QString) override
  {
    co_return std::nullopt;
  }
  bool canEditProducts() override { return false; }
  std::optional<QString> storeName(bool) override { return std::nullopt; }
  QString currencyCode() override { return QStringLiteral("SAR"); }
  std::optional<QString> savedPrefs() override { return std::nullopt; }
  void savePrefs(const QString&) override {}
};

void BM_LabelRender_SheetPreviewAfterTenChangesBesideBarePage(benchmark::State& state)
{
  // Declared before the sheet, as is the till, so both outlive it. The preview's pause passes
  // through advance(), not by real waiting.
  vel::FakeClock fakeClock;
  LBenchSheetTill till;
  vel::LabelPrintSheetModel sheet(till, {std::make_shared<vel::LabelItem>(lbenchSticker())}, till.currencyCode());
  sheet.open();
  lbenchSpinUntil([&] { return sheet.targetsLoaded(); });
  int renders = 0;
  // Connected after the targets have loaded, so signals from opening the sheet are not counted.
  QObject::connect(&sheet, &vel::LabelPrintSheetModel::changed, [&] { ++renders; });
  std::vector<double> preview, bare;
  for (auto _ : state) {
    // Ten changes 10 ms apart span 100 ms, less than the 180 ms pause, so no preview falls due
    // between them. The even number of toggles leaves nameEn as it was, and each round renders the
    // same content.
    for (int i = 0; i < 10; ++i) {
      sheet.toggleContent(QStringLiteral("nameEn"));
      fakeClock.advance(10);
    }
    // Read after the toggles, whose own signals must not end the wait, and before the pause runs
    // out, so the signal that follows it does count.
    const int before = renders;
    fakeClock.advance(vel::LabelPrintSheetModel::kPreviewDebounceMs);
    QElapsedTimer clock;
    clock.start();
    lbenchSpinUntil([&] { return renders > before; });
    preview.push_back(double(clock.nsecsElapsed()) / 1e6);

    clock.restart();
    // Takes content, head and template from the sheet, so the baseline draws the same page
    // directly, without the model or its pause.
    const QByteArray pdf = vel::LabelPdfBuilder::build(sheet.content(), till.currencyCode(), sheet.head(),
                                                       {lbenchSticker()}, QString(), sheet.labelTemplate());
    benchmark::DoNotOptimize(vel::ThermalPdfRasterizer::rasterAt(pdf, 203.2).size());
    bare.push_back(double(clock.nsecsElapsed()) / 1e6);
  }
  state.counters["preview_p95_ms"] = lbenchP95(preview);
  state.counters["bare_page_p95_ms"] = lbenchP95(bare);
}

}  // namespace

int run(int argc, char** argv)
{
  // Real time is used because the work is spread over event loop turns, where this thread's CPU
  // time could miss work done elsewhere.
  benchmark::RegisterBenchmark("BM_LabelRender_FiveHundredIdenticalBesideOne",
                               BM_LabelRender_FiveHundredIdenticalBesideOne)
      ->Unit(benchmark::kMillisecond)
      ->UseRealTime();
  benchmark::RegisterBenchmark("BM_LabelRender_DesignPdfToTsplBesideBareRaster",
                               BM_LabelRender_DesignPdfToTsplBesideBareRaster)
      ->Unit(benchmark::kMillisecond)
      ->UseRealTime();
  benchmark::RegisterBenchmark("BM_LabelRender_SheetPreviewAfterTenChangesBesideBarePage",
                               BM_LabelRender_SheetPreviewAfterTenChangesBesideBarePage)
      ->Unit(benchmark::kMillisecond)
      ->UseRealTime();
  // Must be set before the application object, which picks its platform plugin when constructed;
  // no display is then needed.
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication app(argc, argv);
  return vbench::runBenchmarks(argc, argv);
}

}  // namespace vbench_label_render_bench

// The initialiser is what matters: it adds run to the program list during static initialisation,
// before main.
static const bool vbench_label_render_bench_added = vbench::addProgram("label_render_bench", &vbench_label_render_bench::run);
