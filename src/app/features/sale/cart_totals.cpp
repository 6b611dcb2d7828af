#include "features/sale/cart_totals.h"

#include <stdexcept>

#include "core/tax/exact_fraction.h"
#include "core/tax/tax_engine.h"

namespace vel {

namespace {

Decimal cartTotalsAtLeastZero(const Decimal& x) { return x.isNegative() ? Decimal() : x; }

template <typename T>
T minOf(const T& a, const T& b)
{
  return b < a ? b : a;
}

Decimal combinedRate(const CartTaxSettings& s)
{
  Decimal c = s.vatRate;
  for (const auto& e : s.extras) c += e.rate;
  return c;
}

// The totals of an applied offers answer less the cart's manual discount.
// The cart measures the discount against the post-offer base itself (a
// percent of it, an amount as typed); here it is only capped at that base,
// so a discount the offers already took off is not taken again. Computed in
// T (an exact fraction, or Decimal when the fraction would overflow) and
// rounded once.
struct OffersFigures {
  Decimal total;
  Decimal tax;
};

template <typename T>
OffersFigures offersFigures(const AppliedOffers& offers, const Decimal& manual, const CartTaxSettings& s)
{
  const T zero(0);
  const T hundred(100);
  T share = zero;
  if (manual > Decimal()) {
    T postBase = T(offers.subtotal) - T(offers.discountTotal);
    if (postBase.isNegative()) postBase = zero;
    share = minOf(T(manual), postBase);
  }
  const T c = combinedRate(s);
  const T y = share * (hundred + T(s.servicePct)) / hundred;  // the share with its service charge
  T taxInY = zero;
  if (zero < c) taxInY = s.inclusive ? y * c / (hundred + c) : y * c / hundred;
  const T grossOfShare = s.inclusive ? y : y + taxInY;

  OffersFigures out;
  out.total = cartTotalsAtLeastZero((T(offers.total) - grossOfShare).roundHalfAwayFromZero(s.decimals));
  out.tax = cartTotalsAtLeastZero((T(offers.taxAmount) - taxInY).roundHalfAwayFromZero(s.decimals));
  return out;
}

OffersFigures offersFiguresOf(const AppliedOffers& offers, const Decimal& manual, const CartTaxSettings& s)
{
  try {
    return offersFigures<ExactFraction>(offers, manual, s);
  } catch (const std::overflow_error&) {
    return offersFigures<Decimal>(offers, manual, s);
  }
}

}  // namespace

CartTotals cartTotals(const CartFigures& f, const CartTaxSettings& s)
{
  const Decimal base = cartTotalsAtLeastZero(f.subtotal - f.couponDiscount - f.manualDiscount);
  const PosTaxTotals local = posOrderTotals(s.extras, s.inclusive, s.servicePct, base, s.vatRate, s.decimals);

  CartTotals out;
  out.serviceCharge = local.serviceCharge.roundHalfAwayFromZero(s.decimals);
  out.subtotalText = f.subtotal.toFixed(s.decimals);
  if (f.appliedOffers) {
    const OffersFigures offers = offersFiguresOf(*f.appliedOffers, f.manualDiscount, s);
    out.total = offers.total;
    out.vat = offers.tax;
    if (TaxLine::shouldSplit(f.appliedOffers->taxLines, offers.tax)) out.taxLines = f.appliedOffers->taxLines;
    return out;
  }
  out.total = cartTotalsAtLeastZero((local.total + f.deliveryFee).roundHalfAwayFromZero(s.decimals));
  out.vat = cartTotalsAtLeastZero(local.tax.roundHalfAwayFromZero(s.decimals));
  if (TaxLine::shouldSplit(local.lines, out.vat)) out.taxLines = local.lines;
  return out;
}

}  // namespace vel
