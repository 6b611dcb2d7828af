// Recomputing the cart's totals (subtotal from the line totals, then the
// total due, tax total, service charge and tax lines the pay bar and the
// totals card read) against a plain sum of the same line totals, for carts
// of 10, 200 and 1,000 lines. The store is signed in with VAT and an extra
// tax from the stored rules and a 10 % service charge, so every getter walks
// the settings and the rules as it does at the till. Goal: 0.5 ms or less at
// 200 lines; compare each figure with its baseline beside it.
#include <QCoreApplication>
#include <benchmark/benchmark.h>
#include <nlohmann/json.hpp>

#include <random>
#include <vector>

#include "core/helpers/cache_helper.h"
#include "core/helpers/caching_data.h"
#include "core/money/decimal.h"
#include "core/network/http_helper.h"
#include "core/tax/pos_tax_rules.h"
#include "features/sale/invoice_controller.h"
#include "bench_main.h"

namespace vbench_invoice_totals_bench {

using namespace vel;
using Json = nlohmann::ordered_json;

namespace {

std::vector<Decimal> lineTotals(int n)
{
  std::mt19937 rng(7);
  std::uniform_int_distribution<int> cents(50, 25'000);
  std::vector<Decimal> out;
  out.reserve(size_t(n));
  for (int i = 0; i < n; ++i) out.push_back(Decimal::fromRaw(Decimal::Raw(cents(rng)) * 10'000));
  return out;
}

void signInStore(CacheHelper& prefs)
{
  prefs.initInMemory();
  const Json rule = {{"tax_type", "vat"},       {"rate", 15},          {"name_ar", nullptr},
                     {"name_en", nullptr},      {"branch_id", nullptr}, {"category_id", nullptr},
                     {"product_id", nullptr},   {"effective_from", "2020-01-01"}, {"effective_to", nullptr}};
  Json tourism = rule;
  tourism["tax_type"] = "tourism";
  tourism["rate"] = 2.5;
  prefs.putString(PosTaxRules::kPrefKey,
                  QString::fromStdString(Json{{"store_id", "1"}, {"rules", {rule, tourism}}}.dump()));
  const Json login = {
      {"user", {{"id", "101"}, {"store_id", "1"}, {"branch_id", "11"},
                {"store", {{"id", "1"}, {"vat", "0.15"}, {"currency", "SAR"}}}}},
      {"branches", {{{"id", "11"}, {"service_charge_pct", 10}, {"vat_inclusive_pricing", false}}}}};
  prefs.putString(QStringLiteral("userdata"), QString::fromStdString(login.dump()));
}

void BM_RecomputeTotals_Invoice(benchmark::State& state)
{
  CacheHelper prefs;
  signInStore(prefs);
  const auto lines = lineTotals(int(state.range(0)));
  HttpHelper http{prefs};
  PosTaxRules rules{http, prefs};
  INVOICEController invoice{prefs, rules};
  invoice.reset();
  invoice.couponDiscount = 5;
  for (auto _ : state) {
    Decimal sum;
    for (const auto& l : lines) sum += l;
    invoice.subtotal = sum;
    benchmark::DoNotOptimize(invoice.getTotalPriceWithVetAndDiscount());
    benchmark::DoNotOptimize(invoice.calcTotalVat());
    benchmark::DoNotOptimize(invoice.serviceChargeAmount());
    benchmark::DoNotOptimize(invoice.cartTaxLines());
  }
  if (invoice.cartTaxLines().size() != 2) state.SkipWithError("the rules did not apply");
  state.SetItemsProcessed(state.iterations() * state.range(0));
}

void BM_RecomputeTotals_PlainSumBaseline(benchmark::State& state)
{
  const auto lines = lineTotals(int(state.range(0)));
  for (auto _ : state) {
    Decimal sum;
    for (const auto& l : lines) sum += l;
    benchmark::DoNotOptimize(sum);
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}

}  // namespace

int run(int argc, char** argv)
{
  benchmark::RegisterBenchmark("BM_RecomputeTotals_Invoice", BM_RecomputeTotals_Invoice)->Arg(10)->Arg(200)->Arg(1000)->Unit(benchmark::kMicrosecond);
  benchmark::RegisterBenchmark("BM_RecomputeTotals_PlainSumBaseline", BM_RecomputeTotals_PlainSumBaseline)->Arg(10)->Arg(200)->Arg(1000)->Unit(benchmark::kMicrosecond);
  QCoreApplication app(argc, argv);
  return vbench::runBenchmarks(argc, argv);
}

}  // namespace vbench_invoice_totals_bench

static const bool vbench_invoice_totals_bench_added = vbench::addProgram("invoice_totals_bench", &vbench_invoice_totals_bench::run);
