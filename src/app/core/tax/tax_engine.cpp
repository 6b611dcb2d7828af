/*
 * Turns a base amount, a service percentage and tax rates into rounded totals and tax lines.
 * Shares computed from a rate go through mulDivRounded, which works on raw integers so that a
 * single division does the rounding. posOrderTotals settles the service charge and the gross
 * first, then takes one of three paths: no extra taxes, extras added to the price, or extras
 * contained in it. No state is kept between calls.
 */
#include "core/tax/tax_engine.h"

namespace vel {

namespace {

using TaxEngineRaw = Decimal::Raw;

TaxEngineRaw taxEnginePow10(int n)
{
  TaxEngineRaw r = 1;
  for (int i = 0; i < n; ++i) r *= 10;
  return r;
}

// n / d rounded half away from zero; d != 0.
TaxEngineRaw taxEngineDivideHalfAway(TaxEngineRaw n, TaxEngineRaw d)
{
  TaxEngineRaw q = n / d;
  const TaxEngineRaw r = n % d;
  if (r != 0) {
    const TaxEngineRaw ar = r < 0 ? -r : r;
    const TaxEngineRaw ad = d < 0 ? -d : d;
    // Same test as 2·ar >= ad, written so that doubling ar cannot overflow. The sign comes from n
    // and d because q may have been cut to 0: 5 / 2 gives q 2, r 1 and ends at 3, and -5 / 2 ends
    // at -3.
    if (ar >= ad - ar) q += ((n < 0) != (d < 0)) ? -1 : 1;
  }
  return q;
}

Decimal atLeastZero(const Decimal& x) { return x.isNegative() ? Decimal() : x; }

}  // namespace

Decimal roundTaxStep(const Decimal& x, int decimals) { return x.roundHalfAwayFromZero(decimals); }

Decimal mulDivRounded(const Decimal& a, const Decimal& b, const Decimal& c, int decimals)
{
  if (c.isZero()) return Decimal();
  if (decimals < 0) decimals = 0;
  if (decimals >= Decimal::kPlaces) return a * b / c;
  // a·b/c in millionths is raw(a)·raw(b)/raw(c); rounding at `decimals`
  // places divides once more by the size of one such step.
  const TaxEngineRaw step = taxEnginePow10(Decimal::kPlaces - decimals);
  TaxEngineRaw num;
  TaxEngineRaw den;
  // The builtins report an overflow instead of running into undefined signed arithmetic; such
  // large amounts go through the Decimal operators.
  if (__builtin_mul_overflow(a.raw(), b.raw(), &num) || __builtin_mul_overflow(c.raw(), step, &den))
    return roundTaxStep(a * b / c, decimals);
  // The quotient counts whole steps, so it is multiplied back to millionths. 15 × 0.5 ÷ 100 at two
  // places: 7.5e12 / 1e12 rounds to 8 steps of 10000, which is 0.08.
  return Decimal::fromRaw(taxEngineDivideHalfAway(num, den) * step);
}

PosTaxTotals posOrderTotals(const QList<PosExtraTax>& extraTaxes, bool vatInclusive, Decimal servicePct,
                            Decimal base, Decimal vatRate, int decimals)
{
  base = atLeastZero(base);
  servicePct = atLeastZero(servicePct);
  // With no negative rate left, the divisors below are at least 100 and never zero.
  vatRate = atLeastZero(vatRate);
  const Decimal hundred(100);
  const auto R = [decimals](const Decimal& x) { return roundTaxStep(x, decimals); };

  PosTaxTotals out;
  out.serviceCharge = mulDivRounded(servicePct, base, hundred, decimals);
  const Decimal gross = R(base + out.serviceCharge);

  QList<PosExtraTax> extras;
  // Extras with a zero or negative rate get no line and do not count towards the choice of path.
  for (const auto& e : extraTaxes)
    if (e.rate > Decimal()) extras.append(e);

  const auto extraLine = [](const PosExtraTax& e, const Decimal& amount) {
    TaxLine line;
    line.type = e.type;
    line.nameAr = e.nameAr;
    line.nameEn = e.nameEn;
    line.rate = e.rate;
    line.amount = amount;
    return line;
  };

  if (extras.isEmpty()) {
    if (!vatInclusive) {
      out.tax = mulDivRounded(vatRate, gross, hundred, decimals);
      out.total = R(gross + out.tax);
    } else {
      // gross − gross ÷ (1 + v/100) is gross · v ÷ (100 + v).
      out.tax = mulDivRounded(gross, vatRate, hundred + vatRate, decimals);
      out.total = R(gross);
    }
    out.lines = {TaxLine::vat(vatRate, out.tax)};
    return out;
  }

  if (!vatInclusive) {
    const Decimal vat = mulDivRounded(vatRate, gross, hundred, decimals);
    out.lines.append(TaxLine::vat(vatRate, vat));
    Decimal sum = vat;
    // Each extra is charged on the same gross, not on the other taxes, and the tax is the sum of
    // the rounded lines.
    for (const auto& e : extras) {
      const Decimal amount = mulDivRounded(e.rate, gross, hundred, decimals);
      out.lines.append(extraLine(e, amount));
      sum += amount;
    }
    out.tax = R(sum);
    out.total = R(gross + out.tax);
    return out;
  }

  Decimal combined = vatRate;
  for (const auto& e : extras) combined += e.rate;
  // For a gross of 100 with VAT 15 and one extra of 10 the divisor is 125: the tax is 20, the
  // extra 8, and VAT gets the remaining 12.
  const Decimal divisor = hundred + combined;  // net = gross · 100 ÷ divisor
  out.tax = mulDivRounded(gross, combined, divisor, decimals);
  Decimal extrasSum;
  QList<TaxLine> extraLines;
  for (const auto& e : extras) {
    const Decimal amount = mulDivRounded(e.rate, gross, divisor, decimals);
    extraLines.append(extraLine(e, amount));
    extrasSum += amount;
  }
  Decimal vat = R(out.tax - extrasSum);
  // Two extras of 5 in a gross of 0.11 without VAT: each rounds from 0.005 to 0.01 while the joint
  // tax is 0.01, so the remainder is -0.01 and the tax becomes 0.02.
  if (vat.isNegative()) {
    vat = Decimal();
    out.tax = extrasSum;
  }
  out.lines.append(TaxLine::vat(vatRate, vat));
  out.lines.append(extraLines);
  out.total = R(gross);
  return out;
}

}  // namespace vel
