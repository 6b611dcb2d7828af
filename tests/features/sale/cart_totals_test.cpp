// The cart's totals as a plain function of its figures and tax settings: one
// table of carts, each row's whole answer written out, so a rule that moves
// (the delivery fee taxed, the service charge taken from the offers, a floor
// lost) shows in the row it breaks.
#include "features/sale/cart_totals.h"

#include <QtCore/QStringList>
#include <gtest/gtest.h>

#include <vector>

namespace vel {
namespace {

// Text that does not parse becomes -999, so a mistyped figure in the table fails its own row with
// an odd number instead of dereferencing an empty optional.
Decimal amountOf(const char* text) { return Decimal::parse(QString::fromLatin1(text)).value_or(Decimal(-999)); }

// "total | vat | service | subtotal | line;line" with each line "type amount".
QString cartTotalsText(const CartTotals& t)
{
  // Joining every output into one string lets a row check all of them with one comparison. The
  // amounts print without trailing zeros (126.5), subtotalText is taken as the cart formatted it
  // (100.00, or 12.500 with three decimals), and tax lines are fixed at two decimals here whatever
  // the cart's setting.
  QStringList lines;
  for (const auto& l : t.taxLines) lines << l.type + u' ' + l.amount.toFixed(2);
  return t.total.toString() + " | " + t.vat.toString() + " | " + t.serviceCharge.toString() + " | " + t.subtotalText +
         " | " + (lines.isEmpty() ? QStringLiteral("none") : lines.join(u';'));
}

// appliedOffers is left unset, so a row built from this alone tests the engine's own sums;
// withOffers below adds the server's figures.
CartFigures figuresOf(const char* subtotal, const char* coupon = "0", const char* manual = "0",
                      const char* delivery = "0")
{
  CartFigures f;
  f.subtotal = amountOf(subtotal);
  f.couponDiscount = amountOf(coupon);
  f.manualDiscount = amountOf(manual);
  f.deliveryFee = amountOf(delivery);
  return f;
}

CartTaxSettings vatOf(const char* rate, bool inclusive, const char* servicePct = "0")
{
  CartTaxSettings s;
  s.vatRate = amountOf(rate);
  s.inclusive = inclusive;
  s.servicePct = amountOf(servicePct);
  return s;
}

// The tax total is derived from the lines, so the two agree in each row that uses this helper.
AppliedOffers appliedOf(const char* subtotal, const char* discountTotal, const char* total,
                        QList<TaxLine> lines)
{
  AppliedOffers o;
  o.subtotal = amountOf(subtotal);
  o.discountTotal = amountOf(discountTotal);
  o.total = amountOf(total);
  // The sum has to be taken before the next statement moves the lines away.
  for (const auto& l : lines) o.taxAmount += l.amount;
  o.taxLines = std::move(lines);
  return o;
}

TaxLine taxLineOf(const char* type, const char* rate, const char* amount)
{
  TaxLine l;
  l.type = QString::fromLatin1(type);
  l.rate = amountOf(rate);
  l.amount = amountOf(amount);
  return l;
}

TEST(CartTotals, TableOfCarts)
{
  // These three helpers take their argument by value and return the changed copy, so they can wrap
  // one another and no row alters another's input.
  const auto withTourism = [](CartTaxSettings s) {
    s.extras = {PosExtraTax{"tourism", std::nullopt, std::nullopt, amountOf("2.5")}};
    return s;
  };
  const auto withDecimals = [](CartTaxSettings s, int decimals) {
    s.decimals = decimals;
    return s;
  };
  const auto withOffers = [](CartFigures f, AppliedOffers o) {
    f.appliedOffers = std::move(o);
    return f;
  };
  // 200 less 20 leaves 180, and 180 plus 27 tax is 207. The line amounts 20 and 7 are deliberately
  // not 15 % and 5 % of 180 (27 and 9): a row that shows them proves they were carried over, not
  // worked out again.
  const AppliedOffers twoLines =
      appliedOf("200", "20", "207", {TaxLine::vat(15, amountOf("20")), taxLineOf("tourism", "5", "7")});

  struct Row {
    const char* name;
    CartFigures figures;
    CartTaxSettings settings;
    const char* want;
  };
  // Coupon row: 100 - 10 - 5 = 85, VAT 12.75, then the fee of 7 on top gives 104.75. Extra tax
  // row: both rates apply to 110, the price with its service charge, so 16.50 and 2.75. Manual
  // discount of 18 on offers: 18 * 1.15 = 20.70 off 207 and 2.70 off the tax of 27; the server's
  // lines no longer add up to 24.30, hence "none". Inclusive 23 holds 3 of tax, so 207 - 23 = 184
  // and 27 - 3 = 24. Capped row: 500 becomes 100, worth 115 with tax, which leaves 0.
  const std::vector<Row> rows = {
      {"exclusive VAT is added", figuresOf("100"), vatOf("15", false), "115 | 15 | 0 | 100.00 | none"},
      {"inclusive VAT is inside the price", figuresOf("115"), vatOf("15", true), "115 | 15 | 0 | 115.00 | none"},
      {"no VAT", figuresOf("80"), vatOf("0", false), "80 | 0 | 0 | 80.00 | none"},
      {"service charge is taxed with the base", figuresOf("100"), vatOf("15", false, "10"),
       "126.5 | 16.5 | 10 | 100.00 | none"},
      {"an extra tax splits the lines", figuresOf("100"), withTourism(vatOf("15", false, "10")),
       "129.25 | 19.25 | 10 | 100.00 | vat 16.50;tourism 2.75"},
      {"coupon and manual discount come off the base, the delivery fee goes on untaxed",
       figuresOf("100", "10", "5", "7"), vatOf("15", false), "104.75 | 12.75 | 0 | 100.00 | none"},
      {"discounts beyond the subtotal leave the delivery fee", figuresOf("10", "50", "0", "4"), vatOf("15", false),
       "4 | 0 | 0 | 10.00 | none"},
      {"three decimals", figuresOf("12.5"), withDecimals(vatOf("15", false), 3), "14.375 | 1.875 | 0 | 12.500 | none"},
      {"no minor unit", figuresOf("33"), withDecimals(vatOf("15", false), 0), "38 | 5 | 0 | 33 | none"},
      {"applied offers replace the engine's total and tax, the fee is theirs to count",
       withOffers(figuresOf("200", "0", "0", "9"), twoLines), vatOf("15", false),
       "207 | 27 | 0 | 200.00 | vat 20.00;tourism 7.00"},
      {"a manual discount comes off the offers' total with its tax",
       withOffers(figuresOf("200", "0", "18"), twoLines), vatOf("15", false),
       "186.3 | 24.3 | 0 | 200.00 | none"},
      {"inclusive: the discount's tax is inside it", withOffers(figuresOf("200", "0", "23"), twoLines),
       vatOf("15", true), "184 | 24 | 0 | 200.00 | none"},
      {"the discount is capped at what the offers left",
       withOffers(figuresOf("200", "0", "500"), appliedOf("200", "100", "115", {TaxLine::vat(15, amountOf("15"))})),
       vatOf("15", false), "0 | 0 | 0 | 200.00 | none"},
      {"the service charge stays the engine's while offers apply", withOffers(figuresOf("100"), twoLines),
       vatOf("15", false, "10"), "207 | 27 | 10 | 100.00 | vat 20.00;tourism 7.00"},
      {"offers below the discount's gross never go below zero",
       withOffers(figuresOf("100", "0", "50"), appliedOf("100", "0", "5", {TaxLine::vat(15, amountOf("1"))})),
       vatOf("15", false), "0 | 0 | 0 | 100.00 | none"},
  };
  // EXPECT rather than ASSERT, so one broken row does not hide the rows after it.
  for (const auto& row : rows)
    EXPECT_EQ(cartTotalsText(cartTotals(row.figures, row.settings)), QString::fromLatin1(row.want)) << row.name;
}

}  // namespace
}  // namespace vel
