// Composing a 30-line Arabic receipt from an offline cart and rendering it
// as an 80 mm PDF on the calling thread (one core), beside a bare QPdfWriter
// page holding one line of text. Goal: p95 of 40 ms or less in Release;
// compare each figure with the baseline beside it.
#include <QtCore/QBuffer>
#include <QtGui/QGuiApplication>
#include <QtGui/QPageSize>
#include <QtGui/QPainter>
#include <QtGui/QPdfWriter>
#include <benchmark/benchmark.h>
#include <QCoroTask>

#include <algorithm>
#include <memory>
#include <vector>

#include "core/theme/app_tokens.h"
#include "features/printing/receipts/receipt_composer.h"
#include "features/printing/services/receipt_pdf_renderer.h"
#include "bench_main.h"

namespace vbench_receipt_pdf_bench {

namespace {

// Gives the composer fixed or empty answers, and its coroutines return without awaiting anything,
// so no network or disk wait from the sources enters the figure.
class BenchComposerSources final : public vel::ReceiptComposerSources {
 public:
  std::optional<vel::LoginModel> session() override { return std::nullopt; }
  std::optional<QString> preferredBranchId() override { return std::nullopt; }
  QCoro::Task<std::optional<QByteArray>> loadLogo() override { co_return std::nullopt; }
  QCoro::Task<std::optional<QString>> receiptLink(QString) override { co_return std::nullopt; }
  std::vector<vel::ReceiptCardLine> cardLines(const QString&, bool, const std::vector<vel::CardPayment>&) override
  {
    return {};
  }
  QString publicSiteAddress() override { return QStringLiteral("https://velmora.example"); }
  // A fixed moment keeps the composer's input the same in every iteration and on every run.
  QDateTime now() override { return QDateTime(QDate(2026, 3, 1), QTime(20, 30)); }
};

// The lines cycle through five names and three quantities while the price climbs by one: i = 0
// gives the first name, "10.50" and quantity 1; i = 29 gives the fifth name, "39.50" and quantity
// 3.
vel::OfflineCartReceipt benchCart()
{
  vel::OfflineCartReceipt cart;
  cart.arabic = true;
  cart.currency = QStringLiteral("SAR");
  cart.clientOrderId = QStringLiteral("ab12-cd34");
  cart.orderTypeLabel = QStringLiteral("محلي");
  cart.paymentMethod = QStringLiteral("نقدي");
  const char* const names[] = {"قهوة عربية", "شاي بالنعناع", "كرواسون زبدة", "كعكة التمر", "عصير برتقال طازج"};
  for (int i = 0; i < 30; ++i) {
    vel::SelectOrderProductModel l;
    l.name = QString::fromUtf8(names[i % 5]);
    l.price = QStringLiteral("%1.50").arg(10 + i);
    l.quantity = 1 + i % 3;
    cart.lines.push_back(l);
  }
  return cart;
}

// Composer, cart and settings are built before the loop and reused, so an iteration pays only for
// composing the data and rendering it.
void BM_ReceiptPdf_ComposeAndRender30Arabic(benchmark::State& state)
{
  vel::ReceiptComposer composer(std::make_shared<BenchComposerSources>());
  const vel::OfflineCartReceipt cart = benchCart();
  vel::ReceiptSettings settings;
  settings.qrMode = vel::ReceiptQrMode::none;
  for (auto _ : state) {
    // waitFor blocks until the composer's task has finished, so rendering starts with complete
    // data and both steps count in the same iteration.
    const vel::ReceiptData data = QCoro::waitFor(composer.fromOfflineCart(cart));
    const QByteArray pdf = vel::ReceiptPdfRenderer::render(data, true, settings, vel::ReceiptStrings::arabic(), 80);
    benchmark::DoNotOptimize(pdf.size());
  }
}

void BM_ReceiptPdf_BarePageBaseline(benchmark::State& state)
{
  for (auto _ : state) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    {
      // The inner scope matters: the painter is destroyed first and ends the page, then the writer
      // goes, and only after that is the size of the bytes read. The buffer is declared outside,
      // so it outlives both.
      QPdfWriter writer(&buffer);
      // At 72 dots per inch one painter unit is one point; the page width of 226.77 points is 80
      // mm (80 / 25.4 * 72).
      writer.setResolution(72);
      writer.setPageSize(QPageSize(QSizeF(226.77, 400), QPageSize::Point));
      QPainter p(&writer);
      QFont f;
      f.setFamilies(vel::AppFonts::cairoFamilies());
      f.setPointSizeF(9.5);
      p.setFont(f);
      p.drawText(QPointF(10, 20), QStringLiteral("شكرا لزيارتكم"));
    }
    benchmark::DoNotOptimize(bytes.size());
  }
}

}  // namespace

int run(int argc, char** argv)
{
  // The statistic gets one value per repetition, not per iteration. With 20 repetitions the index
  // is 20 * 0.95 = 19, the last of the sorted values, so "p95" here is the slowest repetition.
  benchmark::RegisterBenchmark("BM_ReceiptPdf_ComposeAndRender30Arabic", BM_ReceiptPdf_ComposeAndRender30Arabic)->Unit(benchmark::kMillisecond)->Repetitions(20)
      ->ComputeStatistics("p95", [](const std::vector<double>& v) {
        std::vector<double> s = v;
        std::sort(s.begin(), s.end());
        return s[std::min(s.size() - 1, size_t(double(s.size()) * 0.95))];
      });
  benchmark::RegisterBenchmark("BM_ReceiptPdf_BarePageBaseline", BM_ReceiptPdf_BarePageBaseline)->Unit(benchmark::kMillisecond)->Repetitions(20)
      ->ComputeStatistics("p95", [](const std::vector<double>& v) {
        std::vector<double> s = v;
        std::sort(s.begin(), s.end());
        return s[std::min(s.size() - 1, size_t(double(s.size()) * 0.95))];
      });
  // Must come before the application object, which picks its platform plugin while it is
  // constructed.
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication app(argc, argv);
  // Fonts need the application object, and preparing them here keeps that work out of the first
  // timed render.
  vel::ReceiptPdfRenderer::ensureFonts();
  return vbench::runBenchmarks(argc, argv);
}

}  // namespace vbench_receipt_pdf_bench

// Runs during static initialisation and only hands over the name and entry point; the benchmarks
// themselves are registered when run is called.
static const bool vbench_receipt_pdf_bench_added = vbench::addProgram("receipt_pdf_bench", &vbench_receipt_pdf_bench::run);
