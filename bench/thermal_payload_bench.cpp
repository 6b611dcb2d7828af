// 80 mm PDFs of 1, 3 and 10 receipt pages turned into the ESC/POS payload a
// thermal printer takes: every page rasterised at the printer's dot width
// (at the resolution kept from a first print), made black and white and
// packed as GS v 0, on one thread. Beside it, a plain copy of the same
// pages' pixels. Goal: p95 of 60 ms or less a page in Release; the
// "per_page" counter is the time of one page. Compare each figure with the
// baseline beside it. The p95 needs repetitions: run it with
// --benchmark_repetitions=20 (CTest runs each case once).
#include <QtCore/QBuffer>
#include <QtCore/QMarginsF>
#include <QtGui/QFont>
#include <QtGui/QGuiApplication>
#include <QtGui/QPageLayout>
#include <QtGui/QPageSize>
#include <QtGui/QPainter>
#include <QtGui/QPdfWriter>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "core/theme/app_tokens.h"
#include "features/printing/services/escpos/escpos_payload.h"
#include "features/printing/services/thermal_pdf_rasterizer.h"
#include "bench_main.h"

namespace vbench_thermal_payload_bench {

namespace {

// Receipt-like pages: 80 mm by 200 mm, a heading, 40 item lines in Arabic
// and Latin with prices, a rule and a total.
QByteArray benchReceiptPdf(int pages) {
  QByteArray out;
  QBuffer sink(&out);
  sink.open(QIODevice::WriteOnly);
  QPdfWriter writer(&sink);
  writer.setResolution(72);
  writer.setPageLayout(QPageLayout(QPageSize(QSizeF(80, 200), QPageSize::Millimeter), QPageLayout::Portrait,
                                   QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter));
  QPainter p(&writer);
  QFont font;
  font.setFamilies(vel::AppFonts::cairoFamilies());
  const double width = 80 / 25.4 * 72;
  for (int page = 0; page < pages; ++page) {
    if (page > 0) writer.newPage();
    font.setPointSizeF(14);
    font.setBold(true);
    p.setFont(font);
    p.drawText(QRectF(0, 10, width, 20), Qt::AlignHCenter, QStringLiteral("فاتورة ضريبية مبسطة"));
    font.setPointSizeF(8.5);
    font.setBold(false);
    p.setFont(font);
    for (int line = 0; line < 40; ++line) {
      const double y = 40 + line * 12;
      p.drawText(QRectF(8, y, width * 0.6, 12), Qt::AlignLeft, QStringLiteral("قهوة عربية x%1 Arabic coffee").arg(line % 3 + 1));
      p.drawText(QRectF(width * 0.6, y, width * 0.4 - 8, 12), Qt::AlignRight, QStringLiteral("%1.50 SAR").arg(10 + line));
    }
    p.fillRect(QRectF(8, 530, width - 16, 1.5), Qt::black);
    font.setBold(true);
    p.setFont(font);
    p.drawText(QRectF(8, 536, width - 16, 14), Qt::AlignRight, QStringLiteral("Total 1,234.00 SAR"));
  }
  p.end();
  return out;
}

double benchP95(const std::vector<double>& v) {
  std::vector<double> s = v;
  std::sort(s.begin(), s.end());
  return s[std::min(s.size() - 1, size_t(double(s.size()) * 0.95))];
}

void BM_ThermalPayload_PdfToEscPos(benchmark::State& state) {
  const int pages = int(state.range(0));
  const QByteArray pdf = benchReceiptPdf(pages);
  vel::ThermalPdfRasterizer rasterizer;
  rasterizer.rasterize(pdf, 576);  // the first print finds the resolution
  vel::PrintPdfOptions options;
  for (auto _ : state) {
    const std::vector<vel::RasterizedPdfPage> raster = rasterizer.rasterize(pdf, 576);
    const QByteArray payload = vel::buildThermalPayload(raster, options);
    benchmark::DoNotOptimize(payload.size());
  }
  state.counters["per_page"] =
      benchmark::Counter(double(pages), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void BM_ThermalPayload_CopyPixelsBaseline(benchmark::State& state) {
  const int pages = int(state.range(0));
  vel::ThermalPdfRasterizer rasterizer;
  const std::vector<vel::RasterizedPdfPage> raster = rasterizer.rasterize(benchReceiptPdf(pages), 576);
  for (auto _ : state) {
    std::vector<QByteArray> copies;
    copies.reserve(raster.size());
    for (const vel::RasterizedPdfPage& page : raster) {
      QByteArray copy(page.pixels.size(), Qt::Uninitialized);
      std::memcpy(copy.data(), page.pixels.constData(), size_t(page.pixels.size()));
      copies.push_back(std::move(copy));
    }
    benchmark::DoNotOptimize(copies.data());
    benchmark::ClobberMemory();
  }
  state.counters["per_page"] =
      benchmark::Counter(double(pages), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

}  // namespace

int run(int argc, char** argv)
{
  benchmark::RegisterBenchmark("BM_ThermalPayload_PdfToEscPos", BM_ThermalPayload_PdfToEscPos)->Arg(1)->Arg(3)->Arg(10)->Unit(benchmark::kMillisecond)
      ->ComputeStatistics("p95", benchP95);
  benchmark::RegisterBenchmark("BM_ThermalPayload_CopyPixelsBaseline", BM_ThermalPayload_CopyPixelsBaseline)->Arg(1)->Arg(3)->Arg(10)->Unit(benchmark::kMillisecond)
      ->ComputeStatistics("p95", benchP95);
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication app(argc, argv);
  vel::AppFonts::registerAppFonts();
  return vbench::runBenchmarks(argc, argv);
}

}  // namespace vbench_thermal_payload_bench

static const bool vbench_thermal_payload_bench_added = vbench::addProgram("thermal_payload_bench", &vbench_thermal_payload_bench::run);
