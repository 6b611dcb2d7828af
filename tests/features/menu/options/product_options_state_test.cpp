// The options sheet's rules without a view: the add-on group bounds, the
// automatic variant choice, the pre-fill of an edited line, the prices,
// weight entry, the confirm gate and the result.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cctype>
#include <string>

#include "core/i18n/app_i18n.h"
#include "features/menu/domain/options_cart_line.h"
#include "features/menu/domain/product_options_state.h"
#include "features/menu/domain/weight_units.h"

namespace {

using PosJson = nlohmann::ordered_json;

// Option ids are the group id plus an index from 0, so group "g" with 3 options holds g0, g1 and
// g2, the ids the cases below tap. With options at 0 the group still carries an "options" member,
// an empty array.
PosJson posGroup(const char* id, int min, int max, int options, const char* delta = "1")
{
  PosJson opts = PosJson::array();
  for (int i = 0; i < options; ++i)
    opts.push_back({{"id", std::string(id) + std::to_string(i)}, {"name_en", "Opt " + std::to_string(i)}, {"price_delta", delta}});
  return {{"id", id}, {"name_ar", std::string("ar-") + id}, {"name_en", id}, {"min", min}, {"max", max}, {"options", opts}};
}

// Builds a state around product p1 with price "10"; totals below that name no price of their own
// start from that 10. The arguments are taken by value, so a caller can change its initial or
// profile afterwards and build a second state from it.
vel::ProductOptionsState posState(const PosJson& extra, std::optional<vel::ProductOptionsInitial> initial = std::nullopt,
                                   vel::CatalogProfile profile = {}, std::optional<double> liveKg = std::nullopt)
{
  PosJson j = {{"id", "p1"}, {"name", "Shirt"}, {"price", "10"}};
  // Assigning by key replaces a default rather than adding a second member, which is how a case
  // swaps the price "10" for "abc" or null.
  for (auto it = extra.begin(); it != extra.end(); ++it) j[it.key()] = it.value();
  vel::ProductOptionsSetup setup;
  setup.product = vel::Products::fromJson(j);
  setup.title = QStringLiteral("Shirt");
  setup.profile = std::move(profile);
  setup.initial = std::move(initial);
  setup.liveScaleWeightKg = liveKg;
  return vel::ProductOptionsState(std::move(setup));
}

// Needs a state built with at least one group, since front() of an empty list is undefined.
const vel::ProductAddonGroup& posFirstGroup(const vel::ProductOptionsState& s) { return s.addonGroups().front(); }

// The block reasons are compared as English sentences, so the language of the shared I18n instance
// has to be set before each case that reads them. The plain TEST cases compare no translated text
// and do without it.
class OptionsStateTexts : public ::testing::Test {
 protected:
  void SetUp() override { vel::I18n::instance().setCurrentLanguage("en"); }
};

// min, max and options go into the product as they stand. groupMin and groupMax are the bounds the
// state is expected to apply after fitting them to the options there are: min 3 with 2 options
// becomes 2.
struct GroupCase {
  const char* what;
  int min, max, options;
  qint64 groupMin, groupMax;
  // In the table this is true exactly where groupMax, not the raw max, is above 1.
  bool multi;
  // Whether the group is met before a single tap; in the table that is exactly where groupMin is
  // 0.
  bool satisfiedEmpty;
  int picksTaken;  // tapping every option once
};

class OptionsGroupBounds : public ::testing::TestWithParam<GroupCase> {};

// The bounds and the untouched state have to be checked before the taps, because satisfiedEmpty
// describes a group with no picks.
TEST_P(OptionsGroupBounds, MinMaxAndWhatTapsCanPick)
{
  const GroupCase& c = GetParam();
  vel::ProductOptionsState s = posState({{"option_groups", PosJson::array({posGroup("g", c.min, c.max, c.options)})}});
  const vel::ProductAddonGroup& g = posFirstGroup(s);
  EXPECT_EQ(vel::ProductOptionsState::groupMin(g), c.groupMin) << c.what;
  EXPECT_EQ(vel::ProductOptionsState::groupMax(g), c.groupMax) << c.what;
  EXPECT_EQ(vel::ProductOptionsState::isMultiChoice(g), c.multi) << c.what;
  EXPECT_EQ(s.groupSatisfied(g), c.satisfiedEmpty) << c.what;
  EXPECT_EQ(s.firstUnmetGroup() != nullptr, !c.satisfiedEmpty) << c.what;
  // The taps happen while g.options is being walked and g refers into the state, so toggleAddon
  // must leave the group list itself untouched. For "optional up to 3 of 5" the taps on the fourth
  // and fifth options are refused, which leaves 3 picks.
  for (const vel::ProductAddonOption& o : g.options) s.toggleAddon(g.id, o.id);
  EXPECT_EQ(s.pickedIn(g), c.picksTaken) << c.what;
  EXPECT_TRUE(s.groupSatisfied(g)) << c.what;
}

// The rows fit one reading. The lower bound is min, cut to the number of options. The upper bound
// is the larger of min and max, cut to the number of options but never below 1. So min 2, max 1 of
// 3 gives 2 and 2, and a required group without options gives 0 and 1, which keeps it from
// blocking a sale for good.
INSTANTIATE_TEST_SUITE_P(
    Table, OptionsGroupBounds,
    ::testing::Values(GroupCase{"required without options", 1, 1, 0, 0, 1, false, true, 0},
                      GroupCase{"min 3 of 2 options needs both", 3, 3, 2, 2, 2, true, false, 2},
                      GroupCase{"max 0 is one pick", 0, 0, 3, 0, 1, false, true, 1},
                      GroupCase{"min 2 max 1 allows two", 2, 1, 3, 2, 2, true, false, 2},
                      GroupCase{"optional up to 3 of 5", 0, 3, 5, 0, 3, true, true, 3},
                      GroupCase{"max above the options", 0, 9, 2, 0, 2, true, true, 2},
                      GroupCase{"single required", 1, 1, 3, 1, 1, false, false, 1}),
    [](const ::testing::TestParamInfo<GroupCase>& info) {
      std::string name;
      // GoogleTest takes only letters, digits and underscores in a parameter name, so "max 0 is
      // one pick" becomes max_0_is_one_pick. The cast is needed because isalnum is undefined for a
      // negative char.
      for (const char* c = info.param.what; *c; ++c) name += std::isalnum(static_cast<unsigned char>(*c)) ? *c : '_';
      return name;
    });

TEST(OptionsGroupPicks, AFullGroupRefusesAndMarksTheLimitUntilAPickChanges)
{
  vel::ProductOptionsState s = posState({{"option_groups", PosJson::array({posGroup("x", 0, 2, 3)})}});
  // False means the tap was not turned away by the limit; it does not mean that nothing was
  // picked. x0 and x1 are both in after these two lines.
  EXPECT_FALSE(s.toggleAddon("x", "x0"));
  EXPECT_FALSE(s.toggleAddon("x", "x1"));
  EXPECT_TRUE(s.toggleAddon("x", "x2"));  // full: nothing changes, the limit shows
  EXPECT_EQ(s.maxHitGroupId(), QStringLiteral("x"));
  EXPECT_FALSE(s.isPicked(posFirstGroup(s), "x2"));
  EXPECT_FALSE(s.toggleAddon("x", "x0"));  // a removal clears the mark
  EXPECT_FALSE(s.maxHitGroupId());
  // With x0 gone one place of the two is free, so the same tap that was refused above now goes
  // through.
  EXPECT_FALSE(s.toggleAddon("x", "x2"));
  // Picks keep their order within the group.
  const auto r = s.confirm();
  ASSERT_TRUE(r);
  ASSERT_EQ(r->addons.size(), 2u);
  EXPECT_EQ(r->addons[0].id, "x1");
  EXPECT_EQ(r->addons[1].id, "x2");
  // An unknown option changes nothing.
  EXPECT_FALSE(s.toggleAddon("x", "nope"));
  // The group is full here, yet the unknown id gave false where x2 gave true on a full group: an
  // id that is not an option never counts as hitting the limit.
  EXPECT_EQ(s.pickedIn(posFirstGroup(s)), 2);
}

// With an upper bound of 1 a second tap swaps the pick instead of being refused. The lower bound
// is enforced only by the confirm gate, so the group may fall back to 0 picks in between.
TEST(OptionsGroupPicks, ASingleChoiceSwapsAndATapOnThePickUnpicksEvenWhenRequired)
{
  vel::ProductOptionsState s = posState({{"option_groups", PosJson::array({posGroup("m", 1, 1, 3)})}});
  s.toggleAddon("m", "m0");
  s.toggleAddon("m", "m1");
  EXPECT_TRUE(s.isPicked(posFirstGroup(s), "m1"));
  EXPECT_FALSE(s.isPicked(posFirstGroup(s), "m0"));
  s.toggleAddon("m", "m1");
  EXPECT_EQ(s.pickedIn(posFirstGroup(s)), 0);
  EXPECT_EQ(s.block(), vel::OptionsBlock::missingGroup);
  // The outline of a blocked confirm goes once the group is met.
  EXPECT_EQ(s.explainBlocked(), QStringLiteral("m"));
  // explainBlocked does more than return the group's id: it also sets the mark read here, which
  // stays until the tap on m2 meets the group.
  EXPECT_EQ(s.flashGroupId(), QStringLiteral("m"));
  s.toggleAddon("m", "m2");
  EXPECT_FALSE(s.flashGroupId());
  EXPECT_TRUE(s.canConfirm());
}

TEST(OptionsVariants, TheSheetOpensOnTheFirstVariantInStock)
{
  // Variant 1 has no stock and is passed over. Variants 2 and 3 both hold 3, so list order decides
  // and M in Blue is chosen.
  const PosJson variants = PosJson::array({{{"id", 1}, {"size", "S"}, {"color", "Red"}, {"stock", 0}},
                                           {{"id", 2}, {"size", "M"}, {"color", "Blue"}, {"stock", 3}},
                                           {{"id", 3}, {"size", "M"}, {"color", "Red"}, {"stock", 3}}});
  vel::ProductOptionsState s = posState({{"variants", variants}});
  EXPECT_EQ(s.size(), QStringLiteral("M"));
  EXPECT_EQ(s.color(), QStringLiteral("Blue"));
  EXPECT_TRUE(s.canConfirm());
  // A size whose colours do not hold the chosen one drops it, or takes the only one.
  s.chooseSize("S");
  // S comes only in Red, so Red replaces Blue even though that variant is sold out. Changing the
  // size does not look at stock; the gate does.
  EXPECT_EQ(s.color(), QStringLiteral("Red"));
  EXPECT_EQ(s.block(), vel::OptionsBlock::variantSoldOut);
  // A sold-out colour is not taken.
  s.chooseColor("Red");
  // Red also exists in M, with stock 3, so the colour survives the change of size.
  s.chooseSize("M");
  EXPECT_EQ(s.color(), QStringLiteral("Red"));
  // No variant is Green, so the tap leaves the earlier colour in place instead of clearing it.
  s.chooseColor("Green");
  EXPECT_EQ(s.color(), QStringLiteral("Red"));

  // Every variant sold out: the first is preselected and the gate says so.
  const PosJson gone = PosJson::array({{{"id", 1}, {"size", "S"}, {"color", "Red"}, {"stock", "0"}},
                                       {{"id", 2}, {"size", "L"}, {"color", "Blue"}, {"stock", -1}}});
  vel::ProductOptionsState out = posState({{"variants", gone}});
  EXPECT_EQ(out.size(), QStringLiteral("S"));
  EXPECT_EQ(out.color(), QStringLiteral("Red"));
  // The stock of this variant is the text "0", which counts like the number 0.
  EXPECT_EQ(out.block(), vel::OptionsBlock::variantSoldOut);
  EXPECT_FALSE(out.confirm());
}

TEST(OptionsVariants, OneVariantIsUsedSilentlyAndVariantsWithoutAxesMatchTheFirst)
{
  vel::ProductOptionsState one =
      posState({{"variants", PosJson::array({{{"id", 9}, {"size", "L"}, {"price", "25"}, {"stock", 0}}})}});
  // hasVariants tells whether there is something to choose, not whether the product has a variant:
  // the single one still sets the price to 25 and travels with the result below.
  EXPECT_FALSE(one.hasVariants());
  EXPECT_FALSE(one.size());
  EXPECT_TRUE(one.canConfirm());  // its stock is not checked
  EXPECT_EQ(one.baseUnitPrice(), vel::Decimal(25));
  // Reading through confirm() without a check relies on canConfirm having held above. The numeric
  // id 9 is compared as the text "9".
  EXPECT_EQ(one.confirm()->variant.value().id, "9");

  vel::ProductOptionsState bare = posState({{"variants", PosJson::array({{{"id", 1}}, {{"id", 2}}})}});
  // Two variants count as a choice even when neither names a size or a colour. There is then
  // nothing to wait for, so the gate stays open.
  EXPECT_TRUE(bare.hasVariants());
  EXPECT_TRUE(bare.sizes().isEmpty());
  EXPECT_TRUE(bare.canConfirm());
  EXPECT_EQ(bare.matchedVariant().value().id, "1");

  // Sizes but no colours: choosing a size never waits for a colour.
  vel::ProductOptionsState sized = posState({{"variants", PosJson::array({{{"id", 1}, {"size", "S"}}, {{"id", 2}, {"size", "L"}}})}});
  sized.chooseSize("L");
  EXPECT_TRUE(sized.canConfirm());
  EXPECT_EQ(sized.matchedVariant().value().id, "2");
}

TEST(OptionsInitial, AnEditedLineOpensWithItsChoices)
{
  const PosJson product = {
      {"variants", PosJson::array({{{"id", "a"}, {"size", "S"}}, {{"id", "b"}, {"size", "L"}}})},
      {"sell_units", PosJson::array({{{"id", "box"}, {"price", "54"}}, {{"id", "old"}, {"price", "9"}, {"is_active", false}}})},
      {"option_groups", PosJson::array({posGroup("g", 0, 3, 3), posGroup("h", 1, 1, 2)})}};
  vel::ProductOptionsInitial initial;
  initial.variantId = QStringLiteral("b");
  initial.sellUnitId = QStringLiteral("box");
  // The saved ids come without their groups, so each has to be found by its option id. h1 also
  // meets the required group h; without it the confirm below would be blocked.
  initial.addonIds = {"h1", "g2", "g0"};
  initial.quantity = 0;
  initial.note = QStringLiteral(" no ice ");
  vel::ProductOptionsState s = posState(product, initial);
  EXPECT_EQ(s.quantity(), 1);  // 0 reads as 1
  EXPECT_EQ(s.size(), QStringLiteral("L"));
  // Once the sheet is open the sell unit is reached through an optional, which is empty while the
  // product's base unit is in use.
  EXPECT_EQ(s.sellUnit()->id, "box");
  const auto r = s.confirm();
  ASSERT_TRUE(r);
  QStringList ids;
  for (const auto& o : r->addons) ids << o.id;
  EXPECT_EQ(ids, (QStringList{"g0", "g2", "h1"}));  // group order, then the group's own order
  EXPECT_EQ(r->note, "no ice");

  // A variant no longer active and an inactive sell unit leave the automatic choice.
  initial.variantId = QStringLiteral("gone");
  // "old" is in the product but has is_active false, so it is treated like an id that is not there
  // and the line falls back to the base unit.
  initial.sellUnitId = QStringLiteral("old");
  initial.quantity = 4;
  vel::ProductOptionsState stale = posState(product, initial);
  EXPECT_EQ(stale.size(), QStringLiteral("S"));
  EXPECT_FALSE(stale.sellUnit());
  // The quantity does not depend on the choices that were dropped.
  EXPECT_EQ(stale.quantity(), 4);
}

TEST(OptionsPrices, SellUnitThenVariantThenProductPriceAndTheAddons)
{
  const PosJson unitBox = PosJson::array({{{"id", "u"}, {"price", "12"}, {"factor", 6}}});
  const PosJson variants = PosJson::array({{{"id", 1}, {"size", "S"}, {"price", "15"}}, {{"id", 2}, {"size", "L"}, {"price", ""}}});
  vel::ProductOptionsState s = posState({{"sell_units", unitBox}, {"variants", variants},
                                         {"option_groups", PosJson::array({posGroup("g", 0, 3, 2, "2.5")})}});
  // The sheet opened on S, whose own price of 15 goes before the product's 10.
  EXPECT_EQ(s.baseUnitPrice(), vel::Decimal(15));
  s.chooseSize("L");  // an empty variant price leaves the product's
  EXPECT_EQ(s.baseUnitPrice(), vel::Decimal(10));
  s.chooseSellUnit("u");
  EXPECT_EQ(s.baseUnitPrice(), vel::Decimal(12));  // the factor plays no part
  // L stays chosen when the sell unit goes, so the unit price is the product's 10 again. Two
  // options at 2.5 add 5 and the quantity rises from 1 to 3, which makes (10 + 5) x 3 = 45.
  s.chooseBaseUnit();
  s.toggleAddon("g", "g0");
  s.toggleAddon("g", "g1");
  s.raiseQuantity();
  s.raiseQuantity();
  EXPECT_EQ(s.addonsDelta(), vel::Decimal(5));
  EXPECT_EQ(s.lineTotal(), vel::Decimal(45));
  // Three steps down from 3 give 2, 1 and 1 again: the quantity does not fall below 1.
  s.lowerQuantity();
  s.lowerQuantity();
  s.lowerQuantity();
  EXPECT_EQ(s.quantity(), 1);

  // A price that is a word or null counts as zero; building the state does not fail on it.
  EXPECT_EQ(posState({{"price", "abc"}}).baseUnitPrice(), vel::Decimal());
  EXPECT_EQ(posState({{"price", nullptr}}).lineTotal(), vel::Decimal());
}

TEST(OptionsWeight, TypedSteppedNudgedAndFromMoney)
{
  const PosJson weighed = {{"sell_by", "weight"}, {"price", "20"}, {"price_unit", "kg"}};
  vel::ProductOptionsState s = posState(weighed);
  EXPECT_DOUBLE_EQ(s.weightKg(), 0.005);  // one step, not 0
  EXPECT_EQ(s.weightText(), "0.005");

  // Each row holds the text, the weight in kg and the grams, if the text was read as grams. The
  // whole number 250 is taken as grams and gives 250 / 1000 = 0.25 kg, while 20 stays 20 kg. Empty
  // text and words give 0.
  const std::tuple<const char*, double, std::optional<qint64>> typed[] = {
      {"250", 0.25, 250}, {"20", 20, std::nullopt}, {"20.5", 20.5, std::nullopt}, {"", 0, std::nullopt}, {"x", 0, std::nullopt}};
  for (const auto& [text, kg, grams] : typed) {
    // The rows run on one state, so each input has to replace all that the last one left: after
    // "250" the grams must be gone again at "20".
    s.onSmartWeightInput(text);
    EXPECT_DOUBLE_EQ(s.weightKg(), kg) << text;
    EXPECT_EQ(s.typedGrams(), grams) << text;
    EXPECT_EQ(s.weightText(), text);  // the field keeps what was typed
  }
  // The last row, "x", left the weight at 0.
  EXPECT_EQ(s.block(), vel::OptionsBlock::needWeight);
  s.onSmartWeightInput("250");
  // Submitting rewrites the field in kg with the decimals of the step, three for 0.005. The grams
  // go with it, since the field no longer shows the number they were read from.
  s.submitWeightText();
  EXPECT_DOUBLE_EQ(s.weightKg(), 0.25);
  EXPECT_EQ(s.weightText(), "0.250");
  EXPECT_FALSE(s.typedGrams());
  EXPECT_EQ(s.lineTotal(), vel::Decimal(5));

  s.setWeight(0.05);
  // 0.05 - 0.1 would be negative, so the weight stops at 0. That is a value the state may hold but
  // not confirm.
  s.nudgeWeight(-0.1);
  EXPECT_DOUBLE_EQ(s.weightKg(), 0);
  EXPECT_EQ(s.block(), vel::OptionsBlock::needWeight);
  EXPECT_EQ(s.lineTotal(), vel::Decimal());
  // stepWeight counts in steps, here one of 0.005, while nudgeWeight takes kilograms.
  s.stepWeight(1);
  EXPECT_DOUBLE_EQ(s.weightKg(), 0.005);

  s.setByAmount(true);
  // The amount is divided by the price per kg: 5 / 20 = 0.25.
  s.onAmountInput("5");
  EXPECT_DOUBLE_EQ(s.weightKg(), 0.25);
  EXPECT_EQ(s.weightText(), "0.250");
  // With no unit price an amount weighs nothing.
  vel::ProductOptionsState free = posState({{"sell_by", "weight"}, {"price", "0"}});
  free.onAmountInput("5");
  // A sheet without a live weight opens at one step, so this 0 comes from the amount and is not a
  // leftover.
  EXPECT_DOUBLE_EQ(free.weightKg(), 0);
}

// One weight rule for both sheets: a product priced per kg, per g or per lb
// costs the same for the same weight whether the weight entry or the options
// sheet added it (250 g at 0.05 per g is 12.5, never 0.0125).
TEST(OptionsWeight, TheOptionsSheetPricesAWeightAsTheWeightEntryDoes)
{
  // Each row states the same 0.25 kg in its own unit. In pounds that is 0.55116, kept as 0.551,
  // and 10 x 0.551 gives 5.51.
  const struct {
    const char* price;
    const char* unit;
    const char* weight;  // in the price unit
    const char* line;
  } cases[] = {
      {"20", "kg", "0.25", "5.0"},
      {"0.05", "g", "250", "12.5"},
      {"10", "lb", "0.551", "5.51"},
  };
  vel::CatalogProfile profile;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.unit);
    const PosJson j = {{"id", "w1"}, {"name", "Nuts"}, {"price", c.price}, {"price_unit", c.unit}, {"sell_by", "weight"}};
    const vel::Products product = vel::Products::fromJson(j);
    const auto weighed = vel::weighedCartLine(product, "Nuts", *vel::Decimal::parse("0.25"), profile);
    ASSERT_TRUE(weighed);
    // The line's price is compared as written, so the ending of "5.0" counts; lineTotal below is
    // compared as a number.
    EXPECT_EQ(weighed->price, c.line);

    vel::ProductOptionsState s = posState(j, std::nullopt, profile);
    // setWeight takes kilograms whatever unit the price is in; the weight reaches the cart line in
    // the price unit, 250 for the gram row.
    s.setWeight(0.25);
    EXPECT_EQ(s.lineTotal(), *vel::Decimal::parse(c.line)) << "the price the sheet shows";
    const std::optional<vel::ProductOptionsResult> result = s.confirm();
    ASSERT_TRUE(result);
    vel::OptionsLineTexts texts;
    const vel::SelectOrderProductModel line = vel::buildOptionsCartLine(product, "Nuts", *result, texts);
    EXPECT_EQ(line.price, weighed->price);
    EXPECT_EQ(line.weight, weighed->weight);
    EXPECT_EQ(*line.weight, *vel::Decimal::parse(c.weight));
    EXPECT_EQ(line.weightUnit, c.unit);
  }
}

TEST(OptionsWeight, ScaleReadingsLiveWeightAndTheProfileDecideSellingByWeight)
{
  vel::CatalogProfile byWeight;
  byWeight.sellBy = QStringLiteral("weight");
  byWeight.weightStep = vel::Decimal::parse("0.01");
  byWeight.defaultUnit = QStringLiteral("lb");
  // The live weight takes the place of the one-step start and is rounded to the store's step:
  // 0.4567 becomes 46 x 0.01 = 0.46. It counts as a settled reading.
  vel::ProductOptionsState s = posState({}, std::nullopt, byWeight, 0.4567);
  EXPECT_TRUE(s.sellsByWeight());  // the product says nothing: the store does
  EXPECT_DOUBLE_EQ(s.weightKg(), 0.46);
  EXPECT_EQ(s.weightText(), "0.46");
  EXPECT_TRUE(s.scaleStable());
  EXPECT_EQ(s.unit(), "lb");

  s.onScaleReading(0.8, false);
  EXPECT_TRUE(s.scaleSettling());
  EXPECT_EQ(s.block(), vel::OptionsBlock::scaleSettling);
  // A settled reading lifts the block and is rounded to the step as well, 0.803 to 0.8.
  s.onScaleReading(0.803, true);
  EXPECT_DOUBLE_EQ(s.weightKg(), 0.8);
  EXPECT_TRUE(s.canConfirm());
  s.setByAmount(true);
  s.onScaleReading(2, true);  // ignored while the weight is entered as money
  EXPECT_DOUBLE_EQ(s.weightKg(), 0.8);

  // A product's own "unit" wins over a store selling by weight.
  EXPECT_FALSE(posState({{"sell_by", "unit"}}, std::nullopt, byWeight).sellsByWeight());
}

TEST(OptionsWeight, DecimalsOfTheStepAndRecentWeights)
{
  EXPECT_EQ(vel::ProductOptionsState::decimalsOf(0.005), 3);
  EXPECT_EQ(vel::ProductOptionsState::decimalsOf(0.25), 2);
  // A whole step still shows one decimal.
  EXPECT_EQ(vel::ProductOptionsState::decimalsOf(1.0), 1);

  // The setup is filled by hand because posState has no way to pass recent weights.
  vel::ProductOptionsSetup setup;
  setup.product = vel::Products::fromJson({{"id", "d1"}, {"price", "20"}, {"sell_by", "weight"}});
  setup.title = QStringLiteral("Dates");
  // Texts that are no number or not above zero are left out of the offered weights.
  setup.recentWeightTexts = {"0.5", "bad", "0", "1.25"};
  vel::ProductOptionsState s(setup);
  EXPECT_EQ(s.recentWeights(), (QList<double>{0.5, 1.25}));
  EXPECT_EQ(s.recentWeightsKey(), "recent_weights_d1");
  s.setWeight(1.25);
  // The current weight goes to the front and its older entry is dropped, so 1.25 appears once.
  EXPECT_EQ(s.recentWeightsToStore(), (QStringList{"1.25", "0.5"}));
  s.setWeight(0);
  // Without a weight there is no list at all, which is not the same as an empty list to be stored.
  EXPECT_FALSE(s.recentWeightsToStore());
  // A product without an id is keyed by its title.
  EXPECT_EQ(vel::ProductOptionsState::recentWeightsKeyFor(vel::Products{}, "Loose"), "recent_weights_Loose");
}

TEST_F(OptionsStateTexts, TheFirstReasonShowsWhileTheUnmetGroupIsWhatTheButtonPointsAt)
{
  const PosJson product = {{"variants", PosJson::array({{{"id", 1}, {"size", "S"}}, {{"id", 2}, {"size", ""}}})},
                           {"option_groups", PosJson::array({posGroup("Sauce", 1, 1, 2)})}};
  vel::ProductOptionsState s = posState(product);
  // The only size is chosen at once; the group is what is missing.
  ASSERT_EQ(s.size(), QStringLiteral("S"));
  EXPECT_EQ(s.block(), vel::OptionsBlock::missingGroup);
  // The argument picks the group's name: false takes name_en, true takes name_ar, which posGroup
  // writes with "ar-" in front. The sentence around it follows the app language.
  EXPECT_EQ(s.blockReason(false), "Choose Sauce");
  EXPECT_EQ(s.blockReason(true), "Choose ar-Sauce");

  vel::ProductOptionsState unnamed = posState({{"option_groups", PosJson::array({{{"id", "g"}, {"min", 1}, {"options",
      PosJson::array({{{"id", "o"}}})}}})}});
  EXPECT_EQ(unnamed.blockReason(false), "Choose (required)");

  // Many sizes and none chosen: the size reason leads, the button still scrolls to the group.
  vel::ProductOptionsInitial noSize;
  // Variant 2 has a blank size, so opening on it leaves the size unchosen while S and L are on
  // offer. The automatic choice would have taken S and hidden this case.
  noSize.variantId = QStringLiteral("2");
  vel::ProductOptionsState both = posState({{"variants", PosJson::array({{{"id", 1}, {"size", "S"}}, {{"id", 2}, {"size", "  "}},
                                                                       {{"id", 3}, {"size", "L"}}})},
                                            {"option_groups", PosJson::array({posGroup("Sauce", 1, 1, 2)})}},
                                           noSize);
  EXPECT_FALSE(both.size());
  EXPECT_EQ(both.blockReason(false), "Choose a size");
  EXPECT_EQ(both.explainBlocked(), QStringLiteral("Sauce"));
  EXPECT_TRUE(posState({}).canConfirm());
  // No block gives no text at all, not an empty one.
  EXPECT_EQ(posState({}).blockReason(false), std::nullopt);
}

}  // namespace
