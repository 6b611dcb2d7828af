// One quantity change on a 200-line cart: the line is repriced, the
// subtotal summed again, the lines model and read properties brought up to
// date. Beside it, the baseline of the same run: parsing and summing 200
// line totals alone. The goal is under 0.5 ms per change in Release.
#include <QCoreApplication>
#include <QCoroTask>
#include <benchmark/benchmark.h>

#include <vector>

#include "features/cart/presentation/order_details_cubit.h"
#include "core/helpers/cache_helper.h"
#include "core/network/http_helper.h"
#include "bench_main.h"

namespace vbench_cart_recalc_bench {

namespace {

// Offers get no reply; the bench measures the cart's own work.
struct CartBenchOffers final : vel::OffersRepo {
  QCoro::Task<vel::OfferEvaluateOutcome> evaluate(nlohmann::ordered_json) override
  {
    co_return vel::OfferEvaluateOutcome{};
  }
  QCoro::Task<vel::VoucherLookupOutcome> lookupVoucher(QString) override { co_return vel::VoucherLookupOutcome{}; }
};

std::vector<vel::SelectOrderProductModel> cartBenchLines(int n)
{
  std::vector<vel::SelectOrderProductModel> lines;
  for (int i = 0; i < n; ++i) {
    vel::SelectOrderProductModel l;
    l.productId = QString::number(i + 1);
    l.name = QStringLiteral("Product %1").arg(i + 1);
    l.initialPrice = QStringLiteral("%1.25").arg(i % 50 + 1);
    l.quantity = 2;
    l.addonLabels = {QStringLiteral("Extra shot")};
    lines.push_back(l);
  }
  return lines;
}

void BM_PlusCount_OnCart(benchmark::State& state)
{
  const int n = int(state.range(0));
  CartBenchOffers offers;
  vel::CacheHelper prefs;
  prefs.initInMemory();
  vel::HttpHelper http{prefs};
  vel::CartRepoSet repos{http, prefs};
  vel::OrderDetailsCubit cart(repos.reposWith(offers));
  for (const auto& l : cartBenchLines(n)) cart.selectOrder(l);
  const int mid = n / 2;
  bool up = true;
  for (auto _ : state) {
    // Up and down in turn, so the cart stays the same size.
    if (up)
      cart.plusCount(mid);
    else
      cart.minesCount(mid);
    up = !up;
  }
  benchmark::DoNotOptimize(cart.invoice().subtotal);
  state.SetItemsProcessed(state.iterations());
}

void BM_PlusCount_SumBaseline(benchmark::State& state)
{
  const auto lines = cartBenchLines(int(state.range(0)));
  std::vector<QString> totals;
  for (const auto& l : lines) totals.push_back(l.initialPrice);
  for (auto _ : state) {
    vel::Decimal sum;
    for (const auto& t : totals) sum += vel::Decimal::parse(t).value_or(vel::Decimal());
    benchmark::DoNotOptimize(sum);
  }
  state.SetItemsProcessed(state.iterations());
}

}  // namespace

int run(int argc, char** argv)
{
  benchmark::RegisterBenchmark("BM_PlusCount_OnCart", BM_PlusCount_OnCart)->Arg(10)->Arg(200)->Unit(benchmark::kMicrosecond);
  benchmark::RegisterBenchmark("BM_PlusCount_SumBaseline", BM_PlusCount_SumBaseline)->Arg(10)->Arg(200)->Unit(benchmark::kMicrosecond);
  QCoreApplication app(argc, argv);
  return vbench::runBenchmarks(argc, argv);
}

}  // namespace vbench_cart_recalc_bench

static const bool vbench_cart_recalc_bench_added = vbench::addProgram("cart_recalc_bench", &vbench_cart_recalc_bench::run);
