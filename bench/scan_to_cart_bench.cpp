// A keyboard-wedge scan to its cart line: 13 key events and Enter through
// the till's scanner, the scan delivered to the sale pane's pipeline, the
// code found in the offline code index and added to the live cart, until
// the cart holds the line. Beside it, the baseline of the same run: the bare
// index lookup of the same codes. The goal is a p95 of 16 ms or less (the
// "p95_ms" counter) in Release, one frame.
#include <QGuiApplication>
#include <QtCore/QTemporaryDir>
#include <QtGui/QKeyEvent>
#include <QCoroTask>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <vector>

#include "core/helpers/cache_helper.h"
#include "core/network/http_helper.h"
#include "core/scanner/hid_barcode_scanner.h"
#include "core/time/clock.h"
#include "core/catalog/product_model.h"
#include "features/cart/presentation/order_details_cubit.h"
#include "features/menu/data/product_catalog_index.h"
#include "features/menu/domain/scan_pipeline.h"
#include "menu_catalog.h"
#include "bench_main.h"

namespace vbench_scan_to_cart_bench {

namespace {

using Json = nlohmann::ordered_json;
constexpr int kProducts = 5000;

// Offers get no reply; the bench measures the scan's own work.
struct ScanBenchOffers final : vel::OffersRepo {
  QCoro::Task<vel::OfferEvaluateOutcome> evaluate(Json) override { co_return vel::OfferEvaluateOutcome{}; }
  QCoro::Task<vel::VoucherLookupOutcome> lookupVoucher(QString) override { co_return vel::VoucherLookupOutcome{}; }
};

// The sale pane as the pipeline sees it, over the live cart.
struct ScanBenchHost final : vel::ScanHost {
  explicit ScanBenchHost(vel::OrderDetailsCubit& c) : cart(c) {}
  bool onScreen() const override { return true; }
  bool searchFocused() const override { return false; }
  void searchFor(const QString&) override {}
  int takeQuantity() override { return 1; }
  std::vector<vel::SelectOrderProductModel> cartLines() const override { return cart.cart().products; }
  void addLine(const vel::SelectOrderProductModel& line) override { cart.selectOrder(line); }
  void notice(vel::ScanNoticeKind, const QString&) override {}
  QString displayNameOf(const vel::Products& product) const override { return product.name.value_or(QString()); }
  QQuickItem* context() const override { return nullptr; }
  vel::OrderDetailsCubit& cart;
};

// The till's side the scan asks: the code index, nothing else on the way.
struct ScanBenchPorts final : vel::ScanPorts {
  explicit ScanBenchPorts(vel::ProductCatalogIndex& i, vel::HidBarcodeScanner& s) : index(i), wedge(s) {}
  vel::ScannerSettings settings() const override { return {}; }
  vel::CatalogProfile catalogProfile() const override { return {}; }
  bool pharmacy() const override { return false; }
  std::optional<Json> indexLookup(const QString& code) override { return index.lookup(code); }
  std::optional<Json> scaleProduct(const QString& ref) override { return index.scaleProduct(ref); }
  std::optional<Json> productBodyById(const QString& id) override { return index.productBodyById(id); }
  QCoro::Task<void> syncIndex() override { co_return; }
  QCoro::Task<void> prepareIndex() override { co_return; }
  QCoro::Task<std::optional<Json>> lookupBarcode(QString) override { co_return std::nullopt; }
  std::optional<QString> productQrToken(const QString&) const override { return std::nullopt; }
  QCoro::Task<vel::ProductQrResult> resolveQr(QString) override { co_return vel::ProductQrResult{}; }
  void playScanHit() override {}
  void playScanMiss() override {}
  QCoro::Task<std::optional<int>> confirmQuantity(QPointer<QQuickItem>, QString, int n) override { co_return n; }
  QCoro::Task<std::optional<Json>> quickAdd(QPointer<QQuickItem>, QString) override { co_return std::nullopt; }
  QCoro::Task<std::optional<Json>> manualLookup(QPointer<QQuickItem>) override { co_return std::nullopt; }
  void afterPharmacyAdd(vel::PharmacyAddFacts) override {}
  vel::HidBarcodeScanner* scanner() override { return &wedge; }
  vel::ProductCatalogIndex& index;
  vel::HidBarcodeScanner& wedge;
};

// The store's menu in the code index, and the codes scanned in turn.
struct ScanBenchStore {
  ScanBenchStore()
  {
    prefs.initInMemory();
    QList<std::shared_ptr<vel::Products>> records;
    for (int i = 0; i < kProducts; ++i) {
      Json p = vtest::MenuCatalog::product(i);
      p.erase("variants");
      p.erase("option_groups");
      p.erase("sell_units");
      p.erase("sell_by");
      codes.push_back(QString::fromStdString(p["barcode"].get<std::string>()));
      records.append(std::make_shared<vel::Products>(vel::Products::fromJson(p)));
    }
    index.absorbMenuProducts(records);
  }
  double p95(std::vector<double>& ms) const
  {
    std::sort(ms.begin(), ms.end());
    return ms.empty() ? 0 : ms[std::min(ms.size() - 1, std::size_t(double(ms.size()) * 0.95))];
  }
  QTemporaryDir dir;
  vel::CacheHelper prefs;
  vel::HttpHelper http{prefs};
  vel::ProductCatalogIndex index{http, prefs, dir.filePath(QStringLiteral("codes.json"))};
  std::vector<QString> codes;
};

void BM_ScanToCartLine(benchmark::State& state)
{
  ScanBenchStore store;
  vel::FakeClock clock;
  ScanBenchOffers offers;
  vel::CartRepoSet repos{store.http, store.prefs};
  vel::OrderDetailsCubit cart(repos.reposWith(offers));
  vel::HidBarcodeScanner wedge;
  ScanBenchHost host{cart};
  ScanBenchPorts ports{store.index, wedge};
  vel::ScanPipeline pipeline{host, ports, nullptr};
  vel::HidScanListener listener{wedge, [&pipeline](const QString& code) { pipeline.scan(code); }, [] {}};
  std::vector<double> ms;
  std::size_t next = 0;
  for (auto _ : state) {
    state.PauseTiming();
    cart.deleteAllOrder();
    // Past the pipeline's drop of the same code again, and the burst's gaps.
    clock.advance(1000);
    const QString code = store.codes[next++ % store.codes.size()];
    state.ResumeTiming();
    const auto t0 = std::chrono::steady_clock::now();
    for (QChar c : code) {
      QKeyEvent key(QEvent::KeyPress, Qt::Key_0 + (c.unicode() - '0'), Qt::NoModifier, QString(c));
      wedge.handleKeyEvent(&key);
    }
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
    wedge.handleKeyEvent(&enter);
    for (int round = 0; round < 1000 && cart.lineCount() == 0; ++round) QCoreApplication::processEvents();
    ms.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
    if (cart.lineCount() != 1) state.SkipWithError("the scan did not reach the cart");
  }
  state.counters["p95_ms"] = store.p95(ms);
  state.SetItemsProcessed(state.iterations());
}

void BM_ScanToCartLine_IndexLookupBaseline(benchmark::State& state)
{
  ScanBenchStore store;
  std::vector<double> ms;
  std::size_t next = 0;
  for (auto _ : state) {
    const QString& code = store.codes[next++ % store.codes.size()];
    const auto t0 = std::chrono::steady_clock::now();
    std::optional<Json> body = store.index.lookup(code);
    ms.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
    if (!body) state.SkipWithError("the code is not in the index");
    benchmark::DoNotOptimize(body);
  }
  state.counters["p95_ms"] = store.p95(ms);
  state.SetItemsProcessed(state.iterations());
}

}  // namespace

int run(int argc, char** argv)
{
  benchmark::RegisterBenchmark("BM_ScanToCartLine", BM_ScanToCartLine)->Unit(benchmark::kMicrosecond);
  benchmark::RegisterBenchmark("BM_ScanToCartLine_IndexLookupBaseline", BM_ScanToCartLine_IndexLookupBaseline)
      ->Unit(benchmark::kMicrosecond);
  QGuiApplication app(argc, argv);
  return vbench::runBenchmarks(argc, argv);
}

}  // namespace vbench_scan_to_cart_bench

static const bool vbench_scan_to_cart_bench_added = vbench::addProgram("scan_to_cart_bench", &vbench_scan_to_cart_bench::run);
