// The fake back end prices the orders it takes from its own catalog and the
// store's tax rules. Each cart below is built with the till's own line
// code, sent as the till's own bodies, and the back end's figures are held
// against the till's own totals for the same cart.
#include <gtest/gtest.h>

#include <QNetworkAccessManager>
#include <QNetworkReply>

#include "auth_routes.h"
#include "core/catalog/product_model.h"
#include "core/models/catalog_profile.h"
#include "fake_backend.h"
#include "features/menu/domain/options_cart_line.h"
#include "features/menu/domain/weight_units.h"
#include "features/offers/domain/pricing_rules.h"
#include "features/orders/data/models/place_order.h"
#include "features/sale/cart_draft.h"
#include "features/sale/cart_totals.h"
#include "features/sale/offer_evaluation.h"
#include "offline_sync_routes.h"
#include "order_pricing.h"
#include "order_routes.h"
#include "test_support.h"

namespace {

using PricingTestJson = nlohmann::ordered_json;

// The parse result is dereferenced unchecked, so the text must be a valid decimal; use it for
// literals and for amounts the till itself wrote.
vel::Decimal pricingD(const char* text) { return *vel::Decimal::parse(QString::fromLatin1(text)); }

// Both sides read this one catalog: pricingTillLine builds the till's line from it and pricingSeed
// hands it to the back end. A price edited here moves both, but the worked amounts written out in
// the offers answers, the tax lines test and the routes tests have to be edited by hand.
PricingTestJson pricingCatalog()
{
  // Some entries hold a pricing edge case. Size L of the latte has an empty price, so it costs the
  // product's 14.00, while size S costs its own 12.00. The box of water costs its own 20.00, not
  // 12 times 2.00 = 24.00.
  return PricingTestJson::parse(R"([
    {"id": 1, "name": "Espresso", "name_ar": "إسبريسو", "name_en": "Espresso", "price": "9.00"},
    {"id": 5, "name": "Iced latte", "name_ar": "لاتيه مثلج", "name_en": "Iced latte", "price": "14.00",
     "variants": [{"id": "5-s", "size": "S", "price": "12.00"}, {"id": "5-l", "size": "L", "price": ""}]},
    {"id": 6, "name": "Hot chocolate", "name_ar": "شوكولاتة ساخنة", "name_en": "Hot chocolate", "price": "16.50",
     "option_groups": [{"id": "6-x", "name_en": "Add-ons", "min": 0, "max": 3, "options": [
       {"id": "6-cream", "name_ar": "كريمة", "name_en": "Cream", "price_delta": "3.50"},
       {"id": "6-shot", "name_ar": "شوت", "name_en": "Shot", "price_delta": "2.25"}]}]},
    {"id": 4, "name": "Dates", "name_ar": "تمر", "name_en": "Dates", "price": "32.00", "sell_by": "weight",
     "price_unit": "kg"},
    {"id": 7, "name": "Water", "name_ar": "ماء", "name_en": "Water", "price": "2.00",
     "sell_units": [{"id": "7-box", "name_ar": "كرتونة", "name_en": "Box", "factor": 12, "price": "20.00",
                     "is_active": true}]}
  ])");
}

// The demo store's tax rules: VAT 15 % everywhere, a 2.5 % tourism fee in
// branch 12 only.
PricingTestJson pricingSeed(const char* currency)
{
  // Branch 11 has nothing beyond the store-wide VAT, branch 12 adds the tourism fee through its
  // own tax rule, and branch 13 has prices that already hold the VAT plus a 10 % service charge.
  // pricingTillSettings repeats these facts in the till's terms, so a rule changed here must be
  // changed there too.
  return {{"store", {{"id", 1}, {"currency", currency}}},
          {"branches", PricingTestJson::array({{{"id", 11}}, {{"id", 12}},
                                               {{"id", 13}, {"vat_inclusive_pricing", true}, {"service_charge_pct", 10}}})},
          {"tax_rules", PricingTestJson::parse(R"([
            {"tax_type": "vat", "rate": 15, "name_ar": "ضريبة القيمة المضافة", "name_en": "VAT", "branch_id": null,
             "effective_from": "2020-01-01", "effective_to": null},
            {"tax_type": "tourism", "rate": 2.5, "name_ar": "رسوم السياحة", "name_en": "Tourism fee", "branch_id": 12,
             "effective_from": "2024-01-01", "effective_to": null}])")},
          {"products", pricingCatalog()}};
}

// One pick of the till: a product with its choices, as the cashier makes it.
struct PricingPick {
  // Picks are written as positional brace lists such as {7, 2, nullptr, "7-box"}, so the order of
  // these fields is part of each test table. A new field belongs at the end, with a default.
  int product;
  qint64 quantity = 1;
  const char* variant = nullptr;
  const char* sellUnit = nullptr;
  std::vector<const char*> options;
  // Weights are kept as text so that 0.333 becomes exactly that decimal and never passes through a
  // double.
  const char* kg = nullptr;
  const char* priceOverride = nullptr;  // a unit price set by hand
};

// The cart line the till makes of a pick.
vel::SelectOrderProductModel pricingTillLine(const PricingPick& pick)
{
  // If no catalog entry has the picked id, this stays null and the line is built from an empty
  // product, so a pick must name an id of pricingCatalog.
  PricingTestJson json;
  for (const auto& p : pricingCatalog())
    if (p["id"] == pick.product) json = p;
  const vel::Products product = vel::Products::fromJson(json);
  const QString name = product.nameEn.value_or(QString());
  vel::SelectOrderProductModel line;
  // A weight with no other choice takes the till's weighing path, which gets the kilograms but not
  // the pick's quantity. As soon as a variant, sell unit or option is picked, the line goes
  // through the options path, and the weight travels in chosen.weightKg.
  if (pick.kg && !pick.variant && !pick.sellUnit && pick.options.empty()) {
    line = *vel::weighedCartLine(product, name, pricingD(pick.kg), vel::CatalogProfile{});
  } else {
    vel::ProductOptionsResult chosen;
    chosen.quantity = pick.quantity;
    // Choices are matched by id against the parsed product. An id that matches nothing is dropped
    // silently and the line is priced without it, so a mistyped id in a table shows up as a wrong
    // case, not as an error here.
    for (const auto& v : product.lists.get().variants)
      if (pick.variant && v.id == QLatin1String(pick.variant)) chosen.variant = v;
    for (const auto& u : product.lists.get().sellUnits)
      if (pick.sellUnit && u.id == QLatin1String(pick.sellUnit)) chosen.sellUnit = u;
    // The pick's own order of options is kept, since the outer loop runs over the picked ids and
    // not over the product's groups.
    for (const char* id : pick.options)
      for (const auto& g : product.lists.get().optionGroups)
        for (const auto& o : g.options)
          if (o.id == QLatin1String(id)) chosen.addons.push_back(o);
    if (pick.kg) chosen.weightKg = pricingD(pick.kg);
    line = vel::buildOptionsCartLine(product, name, chosen, vel::OptionsLineTexts{});
  }
  // The override replaces the whole unit price, options included: a hot chocolate with a shot,
  // 16.50 + 2.25 = 18.75, overridden with 10 makes a line of 10.
  if (pick.priceOverride) {
    // As the cart's line price sheet sets one.
    const vel::Decimal unit = pricingD(pick.priceOverride);
    // The catalog price has to be saved before initialPrice is overwritten two lines below, or the
    // line would lose what it cost before the override.
    line.catalogUnitPrice = line.initialPrice;
    line.priceOverride = unit;
    line.initialPrice = vel::lineAmountText(unit);
    // The line total is worked out again from the new unit price: 3 espressos at 7.25 make 21.75.
    // A weighed line is also multiplied by its kilograms, as its unit price is per kilogram.
    vel::Decimal total = unit * vel::Decimal(line.quantity);
    if (line.weight) total = total * *line.weight;
    line.price = vel::lineAmountText(total);
  }
  return line;
}

// One test case, again filled by position. The defaults give an undiscounted cart in riyals in
// branch 11, so a plain case needs only a name and its picks. The name is used as the trace shown
// when a check fails.
struct PricingCart {
  const char* name;
  std::vector<PricingPick> picks;
  const char* manualDiscount = nullptr;  // an amount, spread over the lines as the till spreads it
  const char* branch = "11";
  const char* currency = "SAR";
  const char* deliveryFee = nullptr;  // a delivery order's fee, as typed
};

// The till's tax settings for the branch, as the seed's rules give them.
vel::CartTaxSettings pricingTillSettings(const PricingCart& cart, int decimals)
{
  // These values are written by hand rather than read from the seed, which keeps the expected
  // figures independent of the way the back end picks its tax rules by branch.
  vel::CartTaxSettings s;
  s.vatRate = vel::Decimal(15);
  s.decimals = decimals;
  // The branch is a C string, so it is wrapped in std::string to compare its text and not its
  // address.
  if (std::string(cart.branch) == "12")
    s.extras = {vel::PosExtraTax{QStringLiteral("tourism"), QStringLiteral("رسوم السياحة"), QStringLiteral("Tourism fee"),
                                 pricingD("2.5")}};
  if (std::string(cart.branch) == "13") {
    s.inclusive = true;
    s.servicePct = vel::Decimal(10);
  }
  return s;
}

// The draft is what gets sent and the totals are what the answer is held against. The decimals go
// with them because amounts are compared as fixed-decimal text.
struct PricingTillCart {
  vel::SelectedOrderModel draft;
  vel::CartTotals totals;
  int decimals = 2;
};

// Builds the draft and, beside it, the till's totals without any offer. The lines come first,
// because the discount shares and the subtotal are both taken from their prices.
PricingTillCart pricingTillCart(const PricingCart& cart)
{
  PricingTillCart out;
  out.decimals = std::string(cart.currency) == "KWD" ? 3 : 2;
  for (const PricingPick& pick : cart.picks) out.draft.products.push_back(pricingTillLine(pick));
  out.draft.amountDecimals = out.decimals;
  out.draft.method = QStringLiteral("cash");
  vel::CartFigures figures;
  // The fee is entered twice on purpose: as text in the draft, from which the request body is
  // made, and as a decimal in the figures, from which the till's total is made.
  if (cart.deliveryFee) {
    out.draft.orderType = QStringLiteral("delivery");
    out.draft.deliveryFee = QString::fromLatin1(cart.deliveryFee);
    figures.deliveryFee = pricingD(cart.deliveryFee);
  }
  std::vector<vel::Decimal> lineTotals;
  for (const auto& l : out.draft.products) {
    lineTotals.push_back(*vel::Decimal::parse(l.price));
    figures.subtotal += lineTotals.back();
  }
  // Each share belongs to the line at the same index, so the products must not be reordered
  // between the two steps. The discount in the figures is then read back from the draft's lines,
  // so the till's total rests on the same shares as the body.
  if (cart.manualDiscount) {
    const std::vector<vel::Decimal> shares = vel::PricingRules::spread(lineTotals, pricingD(cart.manualDiscount), out.decimals);
    for (size_t i = 0; i < shares.size(); ++i) out.draft.products[i].manualDiscount = shares[i];
    figures.manualDiscount = out.draft.manualDiscountTotal();
  }
  out.totals = vel::cartTotals(figures, pricingTillSettings(cart, out.decimals));
  return out;
}

TEST(OrderPricing, TheBackEndsTotalIsTheTotalTheTillShows)
{
  // Several carts are picked for their rounding: 0.333 kg at 32.00 is 10.656, which does not fit
  // two decimals but does fit the three of KWD. Both sides have to round such amounts alike.
  const PricingCart carts[] = {
      {"plain", {{1, 2}}},
      {"a variant with its own price", {{5, 1, "5-s"}}},
      {"a variant with an empty price costs the product's", {{5, 3, "5-l"}}},
      {"options", {{6, 2, nullptr, nullptr, {"6-cream", "6-shot"}}}},
      {"0.5 kg weighed", {{4, 1, nullptr, nullptr, {}, "0.5"}}},
      {"an odd weight", {{4, 1, nullptr, nullptr, {}, "0.333"}, {1}}},
      {"a sell unit", {{7, 2, nullptr, "7-box"}, {7, 1}}},
      {"a manual discount spread over the lines", {{1, 1}, {6, 1, nullptr, nullptr, {"6-cream"}}, {4, 1, nullptr, nullptr, {}, "0.25"}},
       "5"},
      {"a price override", {{1, 3, nullptr, nullptr, {}, nullptr, "7.25"}, {6, 1, nullptr, nullptr, {"6-shot"}, nullptr, "10"}}},
      {"branch 12's tourism fee", {{1, 1}, {5, 1, "5-s"}}, nullptr, "12"},
      {"prices with tax and a service charge", {{1, 1}, {6, 1}}, "1", "13"},
      {"a three-decimal currency", {{4, 1, nullptr, nullptr, {}, "0.333"}, {6, 1, nullptr, nullptr, {"6-shot"}}}, "0.5",
       "12", "KWD"},
      {"a delivery fee, untaxed", {{6, 1}}, nullptr, "11", "SAR", "12.5"},
  };
  for (const PricingCart& cart : carts) {
    SCOPED_TRACE(cart.name);
    const PricingTillCart till = pricingTillCart(cart);
    const PricingTestJson seed = pricingSeed(cart.currency);
    const QDateTime captured = QDateTime::currentDateTimeUtc();
    const PricingTestJson bodies[] = {till.draft.toJson(), till.draft.toBatchSyncPayload(captured, std::nullopt, std::nullopt)};
    for (const PricingTestJson& body : bodies) {
      const vtest::OrderPricing priced = vtest::priceOrder(seed, body, cart.branch);
      // A refused order has no figures worth comparing, so the test stops here and shows the
      // refusal's message.
      ASSERT_TRUE(priced.priced()) << priced.message;
      EXPECT_EQ(priced.totals["total_price"], till.totals.total.toFixed(till.decimals).toStdString());
      EXPECT_EQ(priced.totals["tax_amount"], till.totals.vat.toFixed(till.decimals).toStdString());
      EXPECT_EQ(priced.totals["sub_total"], till.totals.subtotalText.toStdString());
      EXPECT_EQ(priced.totals["discount"], till.draft.manualDiscountTotal().toFixed(till.decimals).toStdString());
      // Equal sizes are asserted, not just expected, because the loop below uses one index for
      // both lists.
      ASSERT_EQ(priced.items.size(), till.draft.products.size());
      // The till's line price is parsed and written again with the currency's decimals, since the
      // comparison is between texts and 18 would not equal 18.00.
      for (size_t i = 0; i < till.draft.products.size(); ++i)
        EXPECT_EQ(priced.items[i]["total_price"],
                  pricingD(till.draft.products[i].price.toLatin1().constData()).toFixed(till.decimals).toStdString())
            << "line " << i;
    }
  }
}

// A cart with an offer: placed with the offers the till applied, the back
// end prices it by the offers answer it gave the till, less the cart's
// manual discount as the till takes it off, and books the total the till
// shows, in each branch's way of taxing.
TEST(OrderPricing, AnOfferedCartCostsWhatTheTillShows)
{
  // Pairs a cart with the offers answer for it, written as the JSON the back end would have given
  // the till.
  struct OfferedCart {
    PricingCart cart;
    const char* answer;
  };
  // Each answer covers the offers alone, without the cart's manual discount. In the second case 29
  // - 3.5 = 25.5, with 3.83 VAT 29.33, and the discount of 4 appears nowhere in it. In branch 13
  // the 20 left after the offer becomes 22 with service, of which 2.87 is VAT. The free item has
  // no offer line, only its 9 in discount_total, and the KWD answer is wrapped in "data", so both
  // shapes are read.
  const OfferedCart carts[] = {
      {{"an offer line", {{1, 2}}},
       R"({"enabled": true, "subtotal": 18, "lines": [{"source": "campaign", "title": "Two for less", "amount": 3}],
           "discount_total": 3, "tax": {"amount": 2.25}, "total": 17.25})"},
      {{"an offer and a manual discount", {{1, 1}, {6, 1, nullptr, nullptr, {"6-cream"}}}, "4"},
       R"({"enabled": true, "subtotal": 29, "lines": [{"source": "promotion", "title": "Cream free", "amount": 3.5}],
           "discount_total": 3.5, "tax": {"amount": 3.83}, "total": 29.33})"},
      {{"a manual discount above what the offer left", {{1, 1}}, "8"},
       R"({"enabled": true, "subtotal": 9, "lines": [{"source": "promotion", "title": "Espresso deal", "amount": 2}],
           "discount_total": 2, "tax": {"amount": 1.05}, "total": 8.05})"},
      {{"a free item", {{5, 1, "5-s"}, {1, 1}}},
       R"({"enabled": true, "subtotal": 21, "free_items": [{"product_id": 1, "name": "Espresso", "quantity": 1}],
           "lines": [], "discount_total": 9, "tax": {"amount": 1.8}, "total": 13.8})"},
      {{"prices with tax and a service charge", {{1, 1}, {6, 1}}, "1", "13"},
       R"({"enabled": true, "subtotal": 25.5, "lines": [{"source": "campaign", "title": "Happy hour", "amount": 5.5}],
           "discount_total": 5.5, "tax": {"amount": 2.87}, "total": 22})"},
      {{"branch 12's tourism fee", {{6, 2}}, "2.5", "12"},
       R"({"enabled": true, "subtotal": 33, "lines": [{"source": "campaign", "title": "Second half price", "amount": 8.25}],
           "discount_total": 8.25, "tax": {"amount": 4.33}, "total": 29.08})"},
      {{"a three-decimal currency", {{6, 1, nullptr, nullptr, {"6-shot"}}}, "0.5", "11", "KWD"},
       R"({"enabled": true, "data": {"subtotal": 18.75, "lines": [{"source": "campaign", "title": "Shot deal", "amount": 1.125}],
           "discount_total": 1.125, "tax": {"amount": 2.644}, "total": 20.269}})"},
  };
  for (const OfferedCart& c : carts) {
    SCOPED_TRACE(c.cart.name);
    const PricingTestJson answer = PricingTestJson::parse(c.answer);
    // The totals made here know nothing of the offer. They are kept as the price without offers,
    // which the last two checks of the loop need.
    PricingTillCart till = pricingTillCart(c.cart);
    // The till shows the applied answer's totals.
    vel::CartFigures figures;
    for (const auto& l : till.draft.products) figures.subtotal += *vel::Decimal::parse(l.price);
    figures.manualDiscount = till.draft.manualDiscountTotal();
    figures.appliedOffers = vel::OfferEvaluation::fromJson(answer).appliedTotals();
    const vel::CartTotals shown = vel::cartTotals(figures, pricingTillSettings(c.cart, till.decimals));
    // The signature is made from the draft's own evaluate body, so it is set after the lines and
    // their discounts are final. The assertion stops a case whose draft does not count its offers
    // as confirmed.
    till.draft.applyOffers = true;
    till.draft.offersSignature = QString::fromStdString(till.draft.offersEvaluateBody(std::nullopt).dump());
    ASSERT_TRUE(till.draft.offersConfirmed());

    PricingTestJson seed = pricingSeed(c.cart.currency);
    // priceOrder gets only the seed, the body and the branch, so the seed is the way the offers
    // answer reaches it.
    seed["offers"]["evaluate"] = {{"answer", answer}, {"status", 200}};
    const vtest::OrderPricing priced = vtest::priceOrder(seed, till.draft.toJson(), c.cart.branch);
    ASSERT_TRUE(priced.priced()) << priced.message;
    EXPECT_EQ(priced.totals["total_price"], shown.total.toFixed(till.decimals).toStdString());
    EXPECT_EQ(priced.totals["tax_amount"], shown.vat.toFixed(till.decimals).toStdString());
    // Keeps the case meaningful: if the offer left the total as it was, a back end that ignored
    // offers would pass the checks above. In the first case the totals are 17.25 and 20.70.
    EXPECT_NE(priced.totals["total_price"], till.totals.total.toFixed(till.decimals).toStdString())
        << "the offer changes the total";

    // A cart whose offers were not applied is priced without them.
    till.draft.applyOffers = false;
    // The seed still holds the answer and the draft its signature; with only the flag turned off,
    // the total must go back to the one without offers.
    EXPECT_EQ(vtest::priceOrder(seed, till.draft.toJson(), c.cart.branch).totals["total_price"],
              till.totals.total.toFixed(till.decimals).toStdString());
  }
}

// Checks against written-out amounts instead of the till's totals, so an error shared by both
// sides would still show here.
TEST(OrderPricing, TaxLinesAndLineRecordsAsABackEndKeepsThem)
{
  const PricingCart cart{"", {{4, 1, nullptr, nullptr, {}, "0.5"}, {6, 1, nullptr, nullptr, {"6-cream"}}, {7, 1, nullptr, "7-box"}},
                         nullptr, "12"};
  const PricingTillCart till = pricingTillCart(cart);
  const vtest::OrderPricing priced = vtest::priceOrder(pricingSeed("SAR"), till.draft.toJson(), "12");
  ASSERT_TRUE(priced.priced());
  // 16 + 20 + 20 = 56; VAT 8.40, tourism 1.40.
  EXPECT_EQ(priced.totals["tax_rate"], "15");
  // VAT comes first and the branch's fee second. The fee is taken on the untaxed 56, not on 64.40
  // with VAT, which would make it 1.61.
  ASSERT_EQ(priced.totals["tax_lines"].size(), 2u);
  EXPECT_EQ(priced.totals["tax_lines"][0]["amount"], "8.40");
  EXPECT_EQ(priced.totals["tax_lines"][1]["type"], "tourism");
  EXPECT_EQ(priced.totals["tax_lines"][1]["rate"], "2.5");
  EXPECT_EQ(priced.totals["tax_lines"][1]["amount"], "1.40");
  EXPECT_EQ(priced.totals["total_price"], "65.80");

  const PricingTestJson& dates = priced.items[0];
  // The price of a weighed line stays the price per kilogram, 32.00, not the 16.00 the half
  // kilogram costs. The weight is a JSON number, while money is text.
  EXPECT_EQ(dates["price"], "32.00");
  EXPECT_EQ(dates["weight"], 0.5);
  EXPECT_EQ(dates["weight_unit"], "kg");
  EXPECT_EQ(dates["product"]["name_ar"], "تمر");
  const PricingTestJson& chocolate = priced.items[1];
  // The unit price of a line holds its options: 16.50 + 3.50.
  EXPECT_EQ(chocolate["price"], "20.00");
  EXPECT_EQ(chocolate["options"][0]["name_en"], "Cream");
  EXPECT_EQ(chocolate["options"][0]["price_delta"], "3.50");
  const PricingTestJson& box = priced.items[2];
  EXPECT_EQ(box["sell_unit_name"], "Box");
  EXPECT_EQ(box["unit_factor"], 12);
}

// One bad line refuses the whole order: each case puts a good espresso line in front of the bad
// one and still expects no items back.
TEST(OrderPricing, ALineTheStoreDoesNotSellRefusesTheOrder)
{
  const struct {
    const char* name;
    PricingTestJson line;
    const char* code;
  } cases[] = {
      {"unknown product", {{"product_id", "99"}, {"quantity", 1}}, "unknown_product"},
      {"unknown variant", {{"product_id", "5"}, {"quantity", 1}, {"variant_id", "5-xl"}}, "unknown_variant"},
      {"unknown sell unit", {{"product_id", "7"}, {"quantity", 1}, {"sell_unit_id", "7-pallet"}}, "unknown_sell_unit"},
      {"unknown option", {{"product_id", "6"}, {"quantity", 1}, {"options", {"6-gold"}}}, "unknown_option"},
      {"no quantity", {{"product_id", "1"}, {"quantity", 0}}, "invalid_quantity"},
      {"a weight of nothing", {{"product_id", "4"}, {"quantity", 1}, {"weight", 0}}, "invalid_weight"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const PricingTestJson body = {{"products", PricingTestJson::array({{{"product_id", "1"}, {"quantity", 1}}, c.line})}};
    const vtest::OrderPricing priced = vtest::priceOrder(pricingSeed("SAR"), body, "11");
    EXPECT_EQ(priced.refusal, c.code);
    EXPECT_FALSE(priced.message.empty());
    EXPECT_TRUE(priced.items.empty());
  }
  // Without a catalog there is nothing to check against: the lines cost 0.
  PricingTestJson bare = pricingSeed("SAR");
  bare.erase("products");
  const vtest::OrderPricing free = vtest::priceOrder(bare, {{"products", PricingTestJson::array({{{"product_id", "99"}, {"quantity", 2}}})}}, "11");
  ASSERT_TRUE(free.priced());
  EXPECT_EQ(free.totals["total_price"], "0.00");
}

// Through the routes: the till reads the placed order's figures and lines,
// the stored order is the one the answer describes, the offline upload
// prices the same sale the same, and a refused sale is not stored.
class OrderPricingRoutes : public ::testing::Test {
 protected:
  // The routes are installed before the back end starts, and the test catalog, tax rules and shift
  // are then laid over its seed.
  void SetUp() override
  {
    vtest::installAuthRoutes(backend);
    vtest::installOrderRoutes(backend);
    vtest::installOfflineSyncRoutes(backend);
    ASSERT_TRUE(backend.start());
    // The seed needs a name because items() only refers to the object it is called on; a temporary
    // would be gone while the loop still runs.
    const PricingTestJson seed = pricingSeed("SAR");
    // Store and branches stay as the back end has them, so these tests rely on its own branch 11
    // and currency agreeing with the till's settings for that branch.
    for (const auto& [key, value] : seed.items())
      if (key != "store" && key != "branches") backend.seed()[key] = value;
    backend.seed()["shifts"] = PricingTestJson::array({{{"id", "shf-1"}, {"status", "open"}}});
  }
  // Sends the body as a signed-in till of branch 11 and waits for the reply, so callers can read
  // the status and answer at once. A reply without an HTTP status gives 0.
  std::pair<int, PricingTestJson> post(const QString& path, const PricingTestJson& body)
  {
    QNetworkRequest r(QUrl(backend.apiUrl() + path));
    r.setHeader(QNetworkRequest::ContentTypeHeader, "application/json");
    r.setRawHeader("Authorization", "Bearer demo-token-102");
    r.setRawHeader("X-Branch-Id", "11");
    QNetworkReply* reply = nam.post(r, QByteArray::fromStdString(body.dump()));
    EXPECT_TRUE(vtest::waitUntil([&] { return reply->isFinished(); }));
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    // With exceptions turned off, an answer that is not JSON becomes a discarded value, and the
    // caller's status check can still report it.
    const PricingTestJson parsed = PricingTestJson::parse(reply->readAll().toStdString(), nullptr, false);
    reply->deleteLater();
    return {status, parsed};
  }
  // Before the first sale the seed may have no orders key; the empty default makes that count as
  // 0.
  size_t storedOrders() { return backend.seed().value("orders", PricingTestJson::array()).size(); }

  // Declared before the network manager, so it is destroyed after it and outlives the client's
  // connections.
  vtest::FakeBackend backend;
  QNetworkAccessManager nam;
};

TEST_F(OrderPricingRoutes, PlacedAndUploadedSalesCarryTheirPrices)
{
  // The lines cost 14 (size L at the product's price), 16.50 + 2.25 = 18.75 and 32 x 0.5 = 16,
  // together 48.75 before VAT.
  const PricingTillCart till =
      pricingTillCart({"", {{5, 1, "5-l"}, {6, 1, nullptr, nullptr, {"6-shot"}}, {4, 1, nullptr, nullptr, {}, "0.5"}}});
  vel::SelectedOrderModel draft = till.draft;
  draft.clientOrderId = QStringLiteral("till-1");
  const auto [status, answer] = post(QStringLiteral("/store/order/place-order"), draft.toJson());
  ASSERT_EQ(status, 200) << answer.dump();

  // The answer is read with the till's own parser, so the checks cover what the till would show
  // and not just the raw JSON.
  const vel::OrderDetails placed = vel::OrderDetails::fromJson(answer);
  ASSERT_TRUE(placed.data && placed.data->items);
  EXPECT_EQ(placed.data->totalPrice, till.totals.total);
  EXPECT_EQ(placed.data->taxAmount, till.totals.vat);
  EXPECT_EQ(placed.data->subTotal, *vel::Decimal::parse(till.totals.subtotalText));
  ASSERT_EQ(placed.data->items->size(), 3u);
  EXPECT_EQ((*placed.data->items)[0].product->nameEn, QStringLiteral("Iced latte"));
  EXPECT_EQ((*placed.data->items)[0].price, pricingD("14"));
  EXPECT_EQ((*placed.data->items)[1].totalPrice, pricingD("18.75"));
  EXPECT_EQ((*placed.data->items)[2].weight, pricingD("0.5"));
  EXPECT_EQ((*placed.data->items)[2].weightUnit, QStringLiteral("kg"));

  ASSERT_EQ(storedOrders(), 1u);
  // A copy, not a reference: the upload below adds a second order to the same array, which may
  // move its elements.
  const PricingTestJson stored = backend.seed()["orders"][0];
  EXPECT_EQ(stored["total_price"], answer["data"]["total_price"]);
  EXPECT_EQ(stored["items"], answer["data"]["items"]);
  EXPECT_EQ(stored["shift_id"], "shf-1") << "booked on the open shift";

  // The same sale taken offline goes up at the same money.
  vel::SelectedOrderModel offline = till.draft;
  PricingTestJson sale = offline.toBatchSyncPayload(QDateTime::currentDateTimeUtc(), std::nullopt, QStringLiteral("shf-1"));
  // An id of its own makes this a second sale beside till-1, and two stored orders are expected
  // afterwards.
  sale["client_order_id"] = "till-2";
  const auto [syncStatus, synced] = post(QStringLiteral("/store/order/batch-sync"), {{"orders", PricingTestJson::array({sale})}});
  ASSERT_EQ(syncStatus, 200) << synced.dump();
  EXPECT_EQ(synced["results"][0]["status"], "synced");
  ASSERT_EQ(storedOrders(), 2u);
  EXPECT_EQ(backend.seed()["orders"][1]["total_price"], stored["total_price"]);
  EXPECT_EQ(backend.seed()["orders"][1]["items"].size(), 3u);
}

// Sends the same unsellable line by both ways in. Placing it directly fails the request with 422,
// while the batch is answered with 200 and the failure stands in the sale's own result.
TEST_F(OrderPricingRoutes, ASaleTheStoreCannotPriceIsRefusedAndNotStored)
{
  const PricingTestJson line = {{"product_id", "99"}, {"quantity", 1}};
  const auto [status, answer] = post(QStringLiteral("/store/order/place-order"),
                                     {{"method", "cash"}, {"client_order_id", "till-9"}, {"products", PricingTestJson::array({line})}});
  EXPECT_EQ(status, 422);
  EXPECT_EQ(answer["code"], "unknown_product");
  EXPECT_EQ(storedOrders(), 0u);

  const PricingTestJson sale = {{"client_order_id", "till-10"}, {"products", PricingTestJson::array({line})}};
  const auto [syncStatus, synced] = post(QStringLiteral("/store/order/batch-sync"), {{"orders", PricingTestJson::array({sale})}});
  ASSERT_EQ(syncStatus, 200);
  EXPECT_EQ(synced["results"][0]["status"], "failed");
  EXPECT_EQ(synced["results"][0]["error"], "unknown_product");
  // Sending the sale again would not make the product known, so the till is told not to retry it.
  EXPECT_EQ(synced["results"][0]["retryable"], false);
  EXPECT_EQ(storedOrders(), 0u);
}

}  // namespace
