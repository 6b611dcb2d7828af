#pragma once
// The totals of one cart, as a plain function of the figures the cart keeps
// current and the tax settings it is priced with. The invoice reads the
// settings (the signed-in store and branch, today's tax rules) and asks this
// function; nothing here reads the session, the preferences or the clock, so
// a table of figures and settings shows every rule.
//
// Results are rounded to the store currency's decimals; totals and taxes
// never come out below zero.
#include <QtCore/QList>
#include <QtCore/QString>

#include <optional>

#include "core/money/decimal.h"
#include "core/tax/pos_tax_rules.h"
#include "core/tax/tax_line.h"

namespace vel {

// What an applied offers answer brings to the invoice: the server's subtotal
// and discount total, its tax and tax lines, and the amount it says is due.
struct AppliedOffers {
  Decimal subtotal;
  Decimal discountTotal;
  Decimal taxAmount;
  QList<TaxLine> taxLines;
  Decimal total;
  bool operator==(const AppliedOffers&) const = default;
};

// The figures the cart operations keep current.
struct CartFigures {
  Decimal subtotal;  // sum of the line totals
  Decimal couponDiscount;
  Decimal manualDiscount;  // sum of the lines' manual discounts
  Decimal deliveryFee;     // added to the total, untaxed
  // Set while an offers answer with an effect is applied: its total and tax
  // replace the local engine's.
  std::optional<AppliedOffers> appliedOffers;
  bool operator==(const CartFigures&) const = default;
};

// The tax settings one answer is computed with.
struct CartTaxSettings {
  Decimal vatRate;  // percent
  bool inclusive = false;
  Decimal servicePct;  // 0..100
  QList<PosExtraTax> extras;
  int decimals = 2;  // of the store currency
  bool operator==(const CartTaxSettings&) const = default;
};

struct CartTotals {
  // The total due: the applied offers' total less the manual discount's
  // share, or the local engine's total with the delivery fee.
  Decimal total;
  // VAT and extra taxes together.
  Decimal vat;
  // Always from the local engine, also while offers are applied.
  Decimal serviceCharge;
  // The tax lines to show one by one, or none (see TaxLine::shouldSplit).
  QList<TaxLine> taxLines;
  // The subtotal with the currency's decimals.
  QString subtotalText;
  bool operator==(const CartTotals&) const = default;
};

CartTotals cartTotals(const CartFigures& figures, const CartTaxSettings& settings);

}  // namespace vel
