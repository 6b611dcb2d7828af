// The customer display's document of a 200-line cart, built from the live
// cart as a due push builds it and compared with the last one sent, beside
// the bare serialisation of the same document, measured in the same run.
// Goal: 1 ms or less for the build and compare.
#include <QCoreApplication>
#include <benchmark/benchmark.h>
#include <nlohmann/json.hpp>

#include <string>
#include <vector>

#include "core/helpers/cache_helper.h"
#include "core/network/http_helper.h"
#include "core/network/net_status.h"
#include "features/customer_display/customer_display_publisher.h"
#include "features/sale/cart_line.h"
#include "bench_main.h"

namespace vbench_customer_display_bench {

namespace {

using BenchDoc = nlohmann::ordered_json;

// Hands out a pointer to its own vector, so the cart must outlive whoever reads it and the lines
// must not be resized during a read.
class BenchCart final : public vel::CustomerDisplayCartSource {
 public:
  explicit BenchCart(int n)
  {
    for (int i = 0; i < n; ++i) {
      vel::SelectOrderProductModel l;
      l.name = QStringLiteral("Flat white with oat milk %1").arg(i);
      l.quantity = 1 + i % 3;
      l.initialPrice = QStringLiteral("%1.50").arg(10 + i % 7);
      l.price = QStringLiteral("%1.50").arg((10 + i % 7) * l.quantity);
      if (i % 4 == 0) l.note = QStringLiteral("no sugar, extra hot");
      products.push_back(l);
    }
    // Fixed figures, not summed from the lines, though they agree with each other: 4000 - 10 + 520
    // = 4510.
    figures = {vel::Decimal(4000), vel::Decimal(10), vel::Decimal(520), vel::Decimal(4510)};
  }
  const std::vector<vel::SelectOrderProductModel>* lines() override { return &products; }
  vel::CustomerDisplayTotals totals() override { return figures; }

  std::vector<vel::SelectOrderProductModel> products;
  vel::CustomerDisplayTotals figures;
};

// Member order matters: each member takes references to those above it, and destruction runs in
// reverse. All of them, the display included, are built before the constructor body fills the
// preferences, so cartChanged() comes last, once the store and currency can be read.
struct BenchTill {
  BenchTill()
  {
    prefs.initInMemory();
    prefs.putString(QStringLiteral("userdata"),
                    QString::fromStdString(BenchDoc{{"user", {{"store", {{"id", "1"}, {"currency", "SAR"}}}}}}.dump()));
    display.cartChanged();
  }
  vel::CacheHelper prefs;
  vel::HttpHelper http{prefs};
  vel::NetStatus net{http};
  BenchCart cart{200};
  vel::CustomerDisplayPublisher display{http, prefs, net, cart, QStringLiteral("pay.velmora.app")};
};

void BM_DisplayDocument_BuildAndCompare(benchmark::State& state)
{
  BenchTill till;
  // The cart stays the same during the run. Equal texts are the dearest compare, since they must
  // be read to the end.
  const std::string last = till.display.currentBody().dump();
  for (auto _ : state) {
    const std::string text = till.display.currentBody().dump();
    benchmark::DoNotOptimize(text == last);
  }
  // Checked after the loop, outside the timing, so that an empty document cannot pass for a fast
  // one. The 200 must match the size given to BenchCart.
  if (till.display.currentBody()["items"].size() != 200u) state.SkipWithError("the cart was not read");
}

void BM_DisplayDocument_BareSerialiseBaseline(benchmark::State& state)
{
  BenchTill till;
  // Built once, so the loop times dump() alone; the gap to the other benchmark is the cost of
  // building and comparing.
  const BenchDoc doc = till.display.currentBody();
  for (auto _ : state) {
    const std::string text = doc.dump();
    benchmark::DoNotOptimize(text);
  }
}

}  // namespace

int run(int argc, char** argv)
{
  QCoreApplication app(argc, argv);
  benchmark::RegisterBenchmark("BM_DisplayDocument_BuildAndCompare", BM_DisplayDocument_BuildAndCompare)
      ->Unit(benchmark::kMicrosecond);
  benchmark::RegisterBenchmark("BM_DisplayDocument_BareSerialiseBaseline", BM_DisplayDocument_BareSerialiseBaseline)
      ->Unit(benchmark::kMicrosecond);
  return vbench::runBenchmarks(argc, argv);
}

}  // namespace vbench_customer_display_bench

static const bool vbench_customer_display_bench_added =
    vbench::addProgram("customer_display_bench", &vbench_customer_display_bench::run);
