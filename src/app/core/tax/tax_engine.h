#pragma once
// The tax engine: a cart's base amount to service charge, tax lines, tax
// and total, for prices that exclude tax or include it.
//
// Every step is rounded half away from zero at the store currency's
// decimals (2 by default; 3 for the three-decimal dinars and rials, 0 for
// the currencies without minor units), on the exact value. Shares of an
// inclusive price (gross × rate ÷ (100 + rates)) are computed as one exact
// fraction and rounded once, so the engine never rounds twice.
#include <QtCore/QList>

#include "core/money/decimal.h"
#include "core/tax/pos_tax_rules.h"
#include "core/tax/tax_line.h"

namespace vel {

struct PosTaxTotals {
  Decimal serviceCharge;
  Decimal tax;    // all tax together
  Decimal total;  // due after service charge and tax
  // The VAT line first, then one line per extra tax in the order given.
  QList<TaxLine> lines;
  bool operator==(const PosTaxTotals&) const = default;
};

// The engine's rounding of each step: half away from zero at `decimals`
// places (1.005 -> 1.01, -1.005 -> -1.01, 0.125 -> 0.13 at two).
Decimal roundTaxStep(const Decimal& x, int decimals);
// The two-decimal form the till's own amounts use.
inline Decimal round2(const Decimal& x) { return roundTaxStep(x, 2); }

// a × b ÷ c as one exact fraction, rounded half away from zero at `decimals`
// places; 0 when c is 0.
Decimal mulDivRounded(const Decimal& a, const Decimal& b, const Decimal& c, int decimals);

// Negative inputs count as 0. servicePct is not capped here. With inclusive
// prices the extra taxes are taken from the net amount and VAT keeps the
// rounding remainder, so the lines always add up to the tax; should that
// remainder come out below zero (rounding of several extras without VAT),
// the VAT line is 0 and the tax is the sum of the extras.
PosTaxTotals posOrderTotals(const QList<PosExtraTax>& extraTaxes, bool vatInclusive, Decimal servicePct,
                            Decimal base, Decimal vatRate, int decimals = 2);

}  // namespace vel
