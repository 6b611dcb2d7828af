// The engine against a reference written separately in whole minor units:
// random carts (fixed seed) in two- and three-decimal currencies, prices
// with and without tax, with up to two extra taxes. Rates are whole
// hundredths of a percent. Every figure must match to the last minor unit,
// and net + tax must give the gross exactly.
#include <gtest/gtest.h>

#include <random>

#include "core/tax/tax_engine.h"

namespace vel {

namespace {

using i64 = long long;

// n / d to the nearest whole, halves up (n >= 0, d > 0).
i64 roundDiv(i64 n, i64 d) { return (2 * n + d) / (2 * d); }

struct Reference {
  i64 service = 0, tax = 0, total = 0, gross = 0;
  std::vector<i64> lines;  // VAT first
};

// base in minor units; rates in hundredths of a percent (1500 = 15 %).
Reference reference(i64 base, i64 servicePct, i64 vatPct, const std::vector<i64>& extraPcts, bool inclusive)
{
  Reference r;
  r.service = roundDiv(base * servicePct, 10000);
  r.gross = base + r.service;
  if (!inclusive) {
    i64 sum = roundDiv(r.gross * vatPct, 10000);
    r.lines.push_back(sum);
    for (i64 p : extraPcts) {
      const i64 a = roundDiv(r.gross * p, 10000);
      r.lines.push_back(a);
      sum += a;
    }
    r.tax = sum;
    r.total = r.gross + r.tax;
    return r;
  }
  i64 combined = vatPct;
  for (i64 p : extraPcts) combined += p;
  r.tax = roundDiv(r.gross * combined, 10000 + combined);
  i64 extras = 0;
  std::vector<i64> extraAmounts;
  for (i64 p : extraPcts) {
    extraAmounts.push_back(roundDiv(r.gross * p, 10000 + combined));
    extras += extraAmounts.back();
  }
  i64 vat = r.tax - extras;
  if (vat < 0) {
    vat = 0;
    r.tax = extras;
  }
  r.lines.push_back(vat);
  r.lines.insert(r.lines.end(), extraAmounts.begin(), extraAmounts.end());
  r.total = r.gross;
  return r;
}

Decimal minor(i64 units, int decimals)
{
  Decimal::Raw step = 1;
  for (int i = decimals; i < Decimal::kPlaces; ++i) step *= 10;
  return Decimal::fromRaw(Decimal::Raw(units) * step);
}

Decimal hundredthsOfPercent(i64 v) { return Decimal::fromRaw(Decimal::Raw(v) * 10'000); }

TEST(TaxEngineProperty, MatchesTheMinorUnitReference)
{
  std::mt19937_64 rng(20251215);
  const std::vector<i64> vatRates{0, 500, 1000, 1500, 1250, 1};
  const std::vector<i64> serviceRates{0, 0, 500, 1000, 1250, 333};
  const std::vector<i64> extraRates{100, 250, 500, 75, 1};
  int checked = 0;
  for (int decimals : {2, 3}) {
    for (int i = 0; i < 4000; ++i) {
      const i64 base = i64(rng() % 5'000'000);  // up to 50,000.00 (5,000.000)
      const i64 service = serviceRates[rng() % serviceRates.size()];
      const i64 vat = vatRates[rng() % vatRates.size()];
      std::vector<i64> extras;
      QList<PosExtraTax> extraTaxes;
      const int n = int(rng() % 3);
      for (int k = 0; k < n; ++k) {
        extras.push_back(extraRates[rng() % extraRates.size()]);
        extraTaxes.append(PosExtraTax{QStringLiteral("x%1").arg(k), std::nullopt, std::nullopt,
                                      hundredthsOfPercent(extras.back())});
      }
      for (bool inclusive : {false, true}) {
        const Reference want = reference(base, service, vat, extras, inclusive);
        const PosTaxTotals got = posOrderTotals(extraTaxes, inclusive, hundredthsOfPercent(service), minor(base, decimals),
                                                hundredthsOfPercent(vat), decimals);
        const auto where = [&] {
          return testing::Message() << "decimals " << decimals << " base " << base << " service " << service
                                    << " vat " << vat << " extras " << n << (inclusive ? " inclusive" : " exclusive");
        };
        ASSERT_EQ(got.serviceCharge, minor(want.service, decimals)) << where();
        ASSERT_EQ(got.tax, minor(want.tax, decimals)) << where();
        ASSERT_EQ(got.total, minor(want.total, decimals)) << where();
        ASSERT_EQ(got.lines.size(), qsizetype(want.lines.size())) << where();
        Decimal sum;
        for (qsizetype k = 0; k < got.lines.size(); ++k) {
          ASSERT_EQ(got.lines[k].amount, minor(want.lines[size_t(k)], decimals)) << where() << " line " << k;
          sum += got.lines[k].amount;
        }
        ASSERT_EQ(sum, got.tax) << where();
        const Decimal gross = minor(want.gross, decimals);
        const Decimal net = inclusive ? got.total - got.tax : gross;
        ASSERT_EQ(net + got.tax, inclusive ? gross : got.total) << where();
        ++checked;
      }
    }
  }
  EXPECT_EQ(checked, 16000);
}

}  // namespace

}  // namespace vel
