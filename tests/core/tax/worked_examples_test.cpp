// Every worked example of the tax engine, the tax rules, the tax line texts
// and the invoice, as one table: each row computes its figures as text and
// must match exactly.
#include <QtCore/QStringList>
#include <gtest/gtest.h>

#include <functional>

#include "core/tax/tax_engine.h"
#include "money_fixture.h"

namespace vel {
using vtest::dec;
using Json = nlohmann::ordered_json;

namespace {

// Pads to two places, 15 as 15.00, while toString(), used for rates, drops trailing zeros, so the
// expected texts show amounts and rates differently.
QString fixed2(const Decimal& d) { return d.toFixed(2); }

// "serviceCharge | tax | total | line;line" with each line as "type rate amount".
QString totalsText(const PosTaxTotals& t)
{
  QStringList lines;
  for (const auto& l : t.lines) lines << l.type + u' ' + l.rate.toString() + u' ' + fixed2(l.amount);
  return fixed2(t.serviceCharge) + " | " + fixed2(t.tax) + " | " + fixed2(t.total) + " | " + lines.join(u';');
}

PosExtraTax workedExtra(const char* type, const char* rate) { return PosExtraTax{type, std::nullopt, std::nullopt, dec(rate)}; }

QString extrasText(const QList<PosExtraTax>& taxes)
{
  QStringList out;
  for (const auto& t : taxes) out << t.type + u' ' + t.rate.toString();
  return out.join(u';');
}

// "total | tax | service | line;line" of the invoice.
QString invoiceText(const INVOICEController& inv)
{
  QStringList lines;
  for (const auto& l : inv.cartTaxLines()) lines << l.type + u' ' + fixed2(l.amount);
  // cartTaxLines() is empty when VAT is the only tax, as the rows below show; "none" makes that
  // visible in the expected text.
  return fixed2(inv.getTotalPriceWithVetAndDiscount()) + " | " + fixed2(inv.calcTotalVat()) + " | " +
         fixed2(inv.serviceChargeAmount()) + " | " + (lines.isEmpty() ? QStringLiteral("none") : lines.join(u';'));
}

class WorkedExamples : public vtest::MoneyTest {};

TEST_F(WorkedExamples, EveryExampleMatchesExactly)
{
  // The rule list of the rule-choice example.
  const Json choiceRules = Json::array({
      rule("vat", 15, nullptr, "2020-01-01"),
      rule("vat", 5, "B1", "2024-01-01"),
      rule("vat", 10, nullptr, "2025-06-01", "2025-12-31"),
      rule("tourism", 2.5, nullptr, "2023-01-01"),
      rule("tourism", 0, "B1", "2023-01-01"),
      rule("municipality", 1, "B2", "2023-01-01"),
  });
  const auto withChoiceRules = [&] {
    // Stores the list again for each row, because all rows share one fixture and would otherwise
    // see whatever list was stored last.
    storeRules(choiceRules);
    return &taxRules();
  };

  // The invoice's examples: a signed-in SAR store with one branch whose
  // service charge and pricing mode the row sets.
  const auto invoiceFor = [&](const Json& branch, const Json& rules) -> INVOICEController& {
    vtest::StoreSetup s;
    s.branches = Json::array({branch});
    signIn(s);
    storeRules(rules);
    // All rows use the same invoice object, so amounts and offers of an earlier row are cleared
    // here; a row sets its own only after this returns.
    invoice().reset();
    return invoice();
  };
  const Json vat15 = Json::array({rule("vat", 15, nullptr, "2020-01-01")});
  const auto offersOf = [](const char* total, const char* tax) {
    // The total includes the tax; discountTotal is left alone here and set only by the rows that
    // need it.
    AppliedOffers o;
    o.subtotal = 200;
    o.total = dec(total);
    o.taxAmount = dec(tax);
    o.taxLines = {TaxLine::vat(15, dec(tax))};
    return o;
  };

  struct Row {
    const char* name;
    // Held as a function so that a row runs in the loop at the end, not while the table is built:
    // rows change the shared store, rules, date and invoice.
    std::function<QString()> got;
    const char* want;
  };
  // In the engine rows the arguments are extra taxes, inclusive flag, service charge percent,
  // goods and VAT rate. Row A: 10 % of 100 makes a base of 110, giving 16.50 VAT and 2.75 tourism,
  // 129.25 in all. Row B takes the taxes out of the price: 115 x 20 / 120 = 19.17, of which
  // tourism is 4.79 and VAT the rest, 14.38. Row D rounds at each step: 33.33 x 12.5 % = 4.17,
  // 37.50 x 15 % = 5.63, sum 43.13.
  const std::vector<Row> rows = {
      // Tax engine.
      {"engine A, exclusive with one extra",
       [] { return totalsText(posOrderTotals({workedExtra("tourism", "2.5")}, false, 10, 100, 15)); },
       "10.00 | 19.25 | 129.25 | vat 15 16.50;tourism 2.5 2.75"},
      {"engine B, inclusive with one extra",
       [] { return totalsText(posOrderTotals({workedExtra("tourism", "5")}, true, 0, 115, 15)); },
       "0.00 | 19.17 | 115.00 | vat 15 14.38;tourism 5 4.79"},
      {"engine C, inclusive, VAT only", [] { return totalsText(posOrderTotals({}, true, 0, 115, 15)); },
       "0.00 | 15.00 | 115.00 | vat 15 15.00"},
      {"engine D, exclusive, VAT only, rounding",
       [] { return totalsText(posOrderTotals({}, false, dec("12.5"), dec("33.33"), 15)); },
       "4.17 | 5.63 | 43.13 | vat 15 5.63"},
      {"engine E, inclusive, two extras",
       [] {
         // The charge is 8.70, so 95.66 is paid and the tax in it is 95.66 x 22.5 / 122.5 = 17.57.
         // The extras are 1.95 and 3.90, and VAT takes what is left, 11.72; worked out alone it
         // would round to 11.71 and the lines would miss the tax by 0.01.
         return totalsText(
             posOrderTotals({workedExtra("municipality", "2.5"), workedExtra("tourism", "5")}, true, 10, dec("86.96"), 15));
       },
       "8.70 | 17.57 | 95.66 | vat 15 11.72;municipality 2.5 1.95;tourism 5 3.90"},

      // Rule choice on 2025-07-15.
      {"rules, branch B1 VAT", [&] { return withChoiceRules()->vatRate(QString("B1"), QString("1"), 0).toString(); },
       "5"},
      {"rules, branch B1 extras", [&] { return extrasText(withChoiceRules()->extraTaxes(QString("B1"), QString("1"))); },
       ""},
      {"rules, branch B2 VAT", [&] { return withChoiceRules()->vatRate(QString("B2"), QString("1"), 0).toString(); },
       "10"},
      {"rules, branch B2 extras", [&] { return extrasText(withChoiceRules()->extraTaxes(QString("B2"), QString("1"))); },
       "municipality 1;tourism 2.5"},
      {"rules, no branch VAT", [&] { return withChoiceRules()->vatRate(std::nullopt, QString("1"), 0).toString(); },
       "10"},
      {"rules, no branch extras",
       [&] { return extrasText(withChoiceRules()->extraTaxes(std::nullopt, QString("1"))); }, "tourism 2.5"},
      {"today's date text",
       [&] {
         setToday(QDate(2025, 3, 7));
         const QString t = PosTaxRules::today();
         // Put back before returning, since the invoice rows below pick their rules by date. The
         // expected text also shows month and day padded with zeros, which comparing dates as text
         // depends on.
         setToday(QDate(2025, 7, 15));
         return t;
       },
       "2025-03-07"},

      // The engine's rounding step.
      {"round2(1.005)", [] { return round2(dec("1.005")).toString(); }, "1.01"},
      {"round2(2.675)", [] { return round2(dec("2.675")).toString(); }, "2.68"},
      {"round2(0.125)", [] { return round2(dec("0.125")).toString(); }, "0.13"},
      {"round2(-1.005)", [] { return round2(dec("-1.005")).toString(); }, "-1.01"},
      // Money holds six places, so 1.0049999 itself reads as 1.005000; the
      // nearest amount it can hold below the half stays down.
      {"round2(1.004999)", [] { return round2(dec("1.004999")).toString(); }, "1"},

      // Tax line texts.
      {"rate 15.00", [] { return TaxLine{"x", std::nullopt, QString("X"), 15, 0}.labelWithRate(false); }, "X (15%)"},
      {"rate 12.50", [] { return TaxLine{"x", std::nullopt, QString("X"), dec("12.5"), 0}.labelWithRate(false); },
       "X (12.5%)"},
      {"rate 100.00", [] { return TaxLine{"x", std::nullopt, QString("X"), 100, 0}.labelWithRate(false); },
       "X (100%)"},
      {"rate 0.50", [] { return TaxLine{"x", std::nullopt, QString("X"), dec("0.5"), 0}.labelWithRate(false); },
       "X (0.5%)"},
      {"nameless VAT line of 15", [] { return TaxLine{"vat", std::nullopt, std::nullopt, 15, 0}.labelWithRate(false); },
       "VAT (15%)"},
      {"Tourism fee of 2.5",
       [] { return TaxLine{"tourism", std::nullopt, QString("Tourism fee"), dec("2.5"), 0}.labelWithRate(false); },
       "Tourism fee (2.5%)"},

      // The invoice's currency rounding. On exact money 1.005 is exactly
      // halfway and goes away from zero: 1.01 (binary floating point stored
      // it as 1.00499… and gave 1.00).
      {"currency rounding 1.005 at 2", [] { return INVOICEController::roundForCurrency(dec("1.005"), 2).toFixed(2); },
       "1.01"},
      {"currency rounding 12.3456 at 3",
       [] { return INVOICEController::roundForCurrency(dec("12.3456"), 3).toFixed(3); }, "12.346"},

      // Invoice totals.
      {"invoice 1, coupon, manual discount and delivery fee",
       [&] {
         auto& inv = invoiceFor(Json{{"id", "11"}}, Json::array());
         inv.subtotal = 200;
         inv.couponDiscount = 20;
         inv.manualDiscount = 10;
         inv.deliveryFee = 15;
         // 200 - 20 - 10 = 170; VAT is 15 % of that, 25.50, though the rule list is empty, and the
         // delivery fee of 15 is added untaxed: 210.50.
         return invoiceText(inv);
       },
       "210.50 | 25.50 | 0.00 | none"},
      {"invoice 2, service charge and an extra tax",
       [&] {
         auto& inv = invoiceFor(Json{{"id", "11"}, {"service_charge_pct", 10}},
                                Json::array({rule("vat", 15, nullptr, "2020-01-01"),
                                             rule("tourism", 2.5, nullptr, "2020-01-01")}));
         inv.subtotal = 100;
         // The same figures as engine row A, this time reached through the branch's service charge
         // and the stored rules.
         return invoiceText(inv);
       },
       "129.25 | 19.25 | 10.00 | vat 16.50;tourism 2.75"},
      {"invoice 3, offers applied, exclusive",
       [&] {
         auto& inv = invoiceFor(Json{{"id", "11"}, {"service_charge_pct", 10}}, vat15);
         inv.subtotal = 200;
         // The discount of 10 also lowers the 10 % service charge by 1, so 11 comes off before tax
         // and 12.65 with it: 180.00 - 12.65 = 167.35 and 23.48 - 1.65 = 21.83. The charge left is
         // 10 % of 190.
         inv.manualDiscount = 10;
         inv.appliedOffers = offersOf("180.00", "23.48");
         return invoiceText(inv);
       },
       "167.35 | 21.83 | 19.00 | none"},
      {"invoice 4, offers applied, inclusive",
       [&] {
         auto& inv = invoiceFor(Json{{"id", "11"}, {"service_charge_pct", 10}, {"vat_inclusive_pricing", true}}, vat15);
         inv.subtotal = 200;
         // With tax inside the prices the same 11 comes off the total as it is, leaving 169.00,
         // and the tax within it, 11 x 15 / 115 = 1.43, comes off the tax: 22.05.
         inv.manualDiscount = 10;
         inv.appliedOffers = offersOf("180.00", "23.48");
         return invoiceText(inv);
       },
       "169.00 | 22.05 | 19.00 | none"},
      // 200 of lines, offers took 20 (180 + 15 % VAT = 207): "20 off" stays
      // 20; "10 %" is of the 180 left, 18, as the cart spreads it.
      {"offers took 20 of 200, 20 off",
       [&] {
         auto& inv = invoiceFor(Json{{"id", "11"}}, vat15);
         inv.subtotal = 200;
         // 20 with its VAT is 23: 207 - 23 = 184, and the tax is 27 - 3 = 24.
         inv.manualDiscount = 20;
         inv.appliedOffers = offersOf("207.00", "27.00");
         inv.appliedOffers->discountTotal = 20;
         return invoiceText(inv);
       },
       "184.00 | 24.00 | 0.00 | none"},
      {"offers took 20 of 200, 10 %",
       [&] {
         auto& inv = invoiceFor(Json{{"id", "11"}}, vat15);
         inv.subtotal = 200;
         // 18 with its VAT is 20.70: 207 - 20.70 = 186.30, and the tax is 27 - 2.70 = 24.30.
         inv.manualDiscount = 18;
         inv.appliedOffers = offersOf("207.00", "27.00");
         inv.appliedOffers->discountTotal = 20;
         return invoiceText(inv);
       },
       "186.30 | 24.30 | 0.00 | none"},
  };

  for (const auto& row : rows) EXPECT_EQ(row.got(), QString::fromUtf8(row.want)) << row.name;
}

}  // namespace

}  // namespace vel
