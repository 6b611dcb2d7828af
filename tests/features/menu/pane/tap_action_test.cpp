// What a tap on a product does, decided from its record, and the line a
// choice becomes.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cctype>
#include <string>

#include "core/currency/app_currency.h"
#include "core/catalog/product_model.h"
#include "features/menu/domain/options_cart_line.h"
#include "features/menu/domain/tap_action.h"

namespace {

using TapJ = nlohmann::ordered_json;

// Follows a tap from the product's record to the cart line. decideTapAction reads variants, option
// groups, sell units and weighing from the record, and answers with an instant add, a quick pick,
// a weight entry or the full sheet. The tests after it cover the labels and prices of quick pick
// choices, the match of a variant to the chosen colour and size, and the line built from a
// finished choice. tapProduct lays the given fields over a plain Latte with id 7 and price 10.
vel::Products tapProduct(const TapJ& extra)
{
  TapJ j = {{"id", 7}, {"name", "Latte"}, {"price", "10"}};
  // Fields in extra replace the base ones, so {"price", "20"} changes the price and leaves the
  // name.
  for (auto it = extra.begin(); it != extra.end(); ++it) j[it.key()] = it.value();
  return vel::Products::fromJson(j);
}

// Options get ids such as "milk-0", and each costs 1 more. With options at 0 the group is still
// there, with an empty list.
TapJ tapGroup(const char* id, int min, int max, int options)
{
  TapJ opts = TapJ::array();
  for (int i = 0; i < options; ++i)
    opts.push_back({{"id", std::string(id) + "-" + std::to_string(i)}, {"name_en", "Opt " + std::to_string(i)}, {"price_delta", "1"}});
  return {{"id", id}, {"name_en", id}, {"min", min}, {"max", max}, {"options", opts}};
}

// Each pair is a size and a colour. Ids run v1, v2 and so on, with prices 11, 12 and up.
TapJ tapVariants(std::initializer_list<std::pair<const char*, const char*>> sizeColor)
{
  TapJ out = TapJ::array();
  int n = 0;
  for (const auto& [size, color] : sizeColor) {
    TapJ v = {{"id", "v" + std::to_string(++n)}, {"price", std::to_string(10 + n)}};
    // An empty text leaves the key out of the record, so the variant carries no size at all, not a
    // blank one.
    if (*size) v["size"] = size;
    if (*color) v["color"] = color;
    out.push_back(v);
  }
  return out;
}

// One record and the full answer expected for it. The axis is set only for a quick pick, and the
// other answers expect no choices.
struct TapCase {
  const char* what;
  TapJ extra;
  vel::TapActionKind kind;
  std::optional<vel::QuickPickAxis> axis;
  int choices;
  bool extras;
};

class TapDecision : public ::testing::TestWithParam<TapCase> {};

// Checks the whole answer, so a case also fails when the kind is right but a stray axis, choice or
// extras flag comes with it.
TEST_P(TapDecision, FollowsTheRulesInOrder)
{
  const TapCase& c = GetParam();
  const vel::TapAction a = vel::decideTapAction(tapProduct(c.extra));
  EXPECT_EQ(int(a.kind), int(c.kind)) << c.what;
  EXPECT_EQ(a.axis, c.axis) << c.what;
  EXPECT_EQ(int(a.choices.size()), c.choices) << c.what;
  EXPECT_EQ(a.offersExtras, c.extras) << c.what;
}

using K = vel::TapActionKind;
using Ax = vel::QuickPickAxis;
// A single unit is enough to need the full sheet, even for a weighed product, whereas a single
// active variant is added at once.
const TapJ kOneUnit = TapJ::array({{{"id", "box"}, {"factor", 6}, {"price", "50"}, {"is_active", true}}});
const TapJ kTwoUnits = TapJ::array({{{"id", "a"}, {"price", "5"}}, {{"id", "b"}, {"price", "6"}}});

// Inactive variants are dropped first, so one active of two adds at once. A quick pick needs
// exactly one question: sizes alone, colours alone, or one required group with min and max 1. Two
// questions, as with sizes and colours together, need the full sheet, and so do five choices or a
// required group with none. Optional groups never hold up the add; beside a required group they
// only set the extras flag. A group without min and max counts as optional.
INSTANTIATE_TEST_SUITE_P(
    Cases, TapDecision,
    ::testing::Values(
        TapCase{"plain", TapJ::object(), K::instantAdd, std::nullopt, 0, false},
        TapCase{"one active variant", {{"variants", tapVariants({{"M", ""}})}}, K::instantAdd, std::nullopt, 0, false},
        TapCase{"one active of two", {{"variants", TapJ::array({{{"id", "a"}, {"size", "S"}}, {{"id", "b"}, {"size", "L"}, {"is_active", false}}})}},
                K::instantAdd, std::nullopt, 0, false},
        TapCase{"two sizes", {{"variants", tapVariants({{"S", ""}, {"L", ""}})}}, K::quickPick, Ax::size, 2, false},
        TapCase{"two colours", {{"variants", tapVariants({{"", "Red"}, {"", "Blue"}})}}, K::quickPick, Ax::color, 2, false},
        TapCase{"five sizes", {{"variants", tapVariants({{"S", ""}, {"M", ""}, {"L", ""}, {"XL", ""}, {"XXL", ""}})}},
                K::fullSheet, std::nullopt, 0, false},
        TapCase{"sizes and colours", {{"variants", tapVariants({{"S", "Red"}, {"L", "Blue"}})}}, K::fullSheet, std::nullopt, 0, false},
        TapCase{"variants with neither", {{"variants", tapVariants({{"", ""}, {"", ""}})}}, K::fullSheet, std::nullopt, 0, false},
        TapCase{"required 1..1 of 3", {{"option_groups", TapJ::array({tapGroup("milk", 1, 1, 3)})}}, K::quickPick, Ax::addonGroup, 3, false},
        TapCase{"required max 2", {{"option_groups", TapJ::array({tapGroup("milk", 1, 2, 3)})}}, K::fullSheet, std::nullopt, 0, false},
        TapCase{"required of 5", {{"option_groups", TapJ::array({tapGroup("milk", 1, 1, 5)})}}, K::fullSheet, std::nullopt, 0, false},
        TapCase{"required of 0", {{"option_groups", TapJ::array({tapGroup("milk", 1, 1, 0)})}}, K::fullSheet, std::nullopt, 0, false},
        TapCase{"two required", {{"option_groups", TapJ::array({tapGroup("a", 1, 1, 2), tapGroup("b", 1, 1, 2)})}}, K::fullSheet, std::nullopt, 0, false},
        TapCase{"required with a size choice", {{"option_groups", TapJ::array({tapGroup("a", 1, 1, 2)})}, {"variants", tapVariants({{"S", ""}, {"L", ""}})}},
                K::fullSheet, std::nullopt, 0, false},
        TapCase{"one active sell unit", {{"sell_units", kOneUnit}}, K::fullSheet, std::nullopt, 0, false},
        TapCase{"two sell units", {{"sell_units", kTwoUnits}}, K::fullSheet, std::nullopt, 0, false},
        TapCase{"weighed", {{"sell_by", "weight"}}, K::weightEntry, std::nullopt, 0, false},
        TapCase{"weighed with a unit", {{"sell_by", "weight"}, {"sell_units", kOneUnit}}, K::fullSheet, std::nullopt, 0, false},
        TapCase{"optional groups only", {{"option_groups", TapJ::array({tapGroup("x", 0, 3, 2)})}}, K::instantAdd, std::nullopt, 0, false},
        TapCase{"required of 2 and optional", {{"option_groups", TapJ::array({tapGroup("milk", 1, 1, 2), tapGroup("x", 0, 3, 2)})}},
                K::quickPick, Ax::addonGroup, 2, true},
        TapCase{"missing min and max: optional single", {{"option_groups", TapJ::array({{{"id", "g"}, {"options", TapJ::array({{{"id", "o"}}})}}})}},
                K::instantAdd, std::nullopt, 0, false}),
    [](const ::testing::TestParamInfo<TapCase>& info) {
      // GoogleTest wants names of letters and digits that are unique in the suite. Other
      // characters are dropped, so "required 1..1 of 3" becomes "required11of3", and two labels
      // that differ only in spaces or punctuation would clash.
      std::string name;
      for (const char* c = info.param.what; *c; ++c)
        if (std::isalnum(static_cast<unsigned char>(*c))) name += *c;
      return name;
    });

TEST(TapChoices, AddonLabelsPreferArabicWhateverTheLanguageAndVariantPricesAreRead)
{
  // One option with both names, one with English only and one with neither. The labels come out as
  // the Arabic name, the English name and an empty text, and the nameless option is still offered.
  const TapJ group = {{"id", "g"}, {"min", 1}, {"max", 1},
                      {"options", TapJ::array({{{"id", "a"}, {"name_ar", "حليب"}, {"name_en", "Milk"}},
                                               {{"id", "b"}, {"name_en", "Oat"}, {"price_delta", "2.5"}},
                                               {{"id", "c"}}})}};
  const vel::TapAction a = vel::decideTapAction(tapProduct({{"option_groups", TapJ::array({group})}}));
  ASSERT_EQ(a.choices.size(), 3u);
  EXPECT_EQ(a.groupId, "g");
  EXPECT_EQ(a.choices[0].label, QStringLiteral("حليب"));
  EXPECT_EQ(a.choices[1].label, "Oat");
  EXPECT_EQ(a.choices[2].label, "");
  EXPECT_TRUE(a.choices[1].isAddon);

  // " S " and "S" are the same size once trimmed, so four variants make three choices. A price of
  // "0" is a real price, "abc" is no price, and spaces around a number are ignored.
  const TapJ variants = TapJ::array({{{"id", "1"}, {"size", " S "}, {"price", "0"}},
                                     {{"id", "2"}, {"size", "M"}, {"price", "abc"}},
                                     {{"id", "3"}, {"size", "L"}, {"price", " 12.5 "}},
                                     {{"id", "4"}, {"size", "S"}, {"price", "99"}}});
  const vel::TapAction v = vel::decideTapAction(tapProduct({{"variants", variants}}));
  ASSERT_EQ(v.choices.size(), 3u);
  // A size choice is identified by the size text itself, not by a variant's id.
  EXPECT_EQ(v.choices[0].id, "S");
  EXPECT_EQ(v.choices[0].price, std::optional<double>(0));  // the first S variant's price
  EXPECT_EQ(v.choices[1].price, std::nullopt);
  EXPECT_EQ(v.choices[2].price, std::optional<double>(12.5));
}

TEST(TapChoices, PriceLinesShowOnlyPositivePricesAddonsWithTheMarkAndPlus)
{
  // This default is shared by the whole process, so it is set before any text with a currency is
  // compared.
  vel::setCurrencyLabelArabicDefault(false);
  const QString code = QStringLiteral("SAR");
  // The left-to-right mark keeps the plus sign in front of the digits when the line stands in
  // Arabic text.
  EXPECT_EQ(vel::quickPickPriceLine({"o", "Oat", 2.5, true}, code), QStringLiteral("\u200E+2.50 SAR"));
  EXPECT_EQ(vel::quickPickPriceLine({"L", "L", 12.5, false}, code), QStringLiteral("12.50 SAR"));
  EXPECT_EQ(vel::quickPickPriceLine({"S", "S", 0.0, false}, code), "");
  EXPECT_EQ(vel::quickPickPriceLine({"M", "M", std::nullopt, false}, code), "");
  EXPECT_EQ(vel::quickPickPriceLine({"o", "Free", 0.0, true}, code), "");
  EXPECT_TRUE(vel::QuickPickChoice::extras().isExtras());
  // The extras entry is not recognised by its texts: an ordinary choice built with this id and
  // label stays an ordinary choice.
  EXPECT_FALSE((vel::QuickPickChoice{"__quick_pick_extras__", "Extras", std::nullopt, false}).isExtras());
}

// Reads the variants through fromJson, so a key left out of the map is missing in the variant too,
// which the matching below depends on.
std::vector<vel::ProductVariant> tapRead(const std::vector<TapJ>& maps)
{
  std::vector<vel::ProductVariant> out;
  for (const TapJ& m : maps) out.push_back(vel::ProductVariant::fromJson(m));
  return out;
}

// The colour is passed before the size.
TEST(VariantMatch, ComparesOnlyTheKeysSomeVariantCarries)
{
  const auto sizesOnly = tapRead({{{"id", "1"}, {"size", "S"}}, {{"id", "2"}, {"size", "L"}}});
  // No variant here has a colour, so "Red" is ignored and the size alone finds variant 2.
  EXPECT_EQ(vel::VariantPickerLogic::match(sizesOnly, QStringLiteral("Red"), QStringLiteral("L")).value().id, "2");
  EXPECT_FALSE(vel::VariantPickerLogic::match(sizesOnly, std::nullopt, QStringLiteral("XL")));
  const auto both = tapRead({{{"id", "1"}, {"size", "S"}, {"color", "Red"}}, {{"id", "2"}, {"size", "S"}, {"color", "Blue"}}});
  EXPECT_EQ(vel::VariantPickerLogic::match(both, QStringLiteral("Blue"), QStringLiteral("S")).value().id, "2");
  // Once the variants carry colours, a missing colour matches nothing; the first variant in size S
  // is not taken as a guess.
  EXPECT_FALSE(vel::VariantPickerLogic::match(both, std::nullopt, QStringLiteral("S")));
  // Colours come back in the order of the variants.
  EXPECT_EQ(vel::VariantPickerLogic::colorsForSize(both, QStringLiteral("S")), (QStringList{"Red", "Blue"}));
}

// With the first value false, add-ons take their English label, "Oat" below. The other two are the
// heading for add-ons and the fallback weight unit.
vel::OptionsLineTexts tapLineTexts() { return {false, QStringLiteral("Extras"), QStringLiteral("kg")}; }

// Across these cases initialPrice is the price of one unit or kilogram and price is the total of
// the line, both kept as text.
TEST(OptionsLine, AddonsVariantsUnitsAndWeightsPriceTheLine)
{
  const vel::Products plain = tapProduct({{"price", "10"}, {"thumb_url", "/t.jpg"}});
  vel::ProductOptionsResult addon;
  addon.addons = {vel::ProductAddonOption{"oat", QStringLiteral("شوفان"), QStringLiteral("Oat"), *vel::Decimal::parse("2.5")}};
  // The add-on is part of the unit price, 10 + 2.5 = 12.5, and the quantity then multiplies it:
  // 12.5 * 3 = 37.5.
  addon.quantity = 3;
  auto line = vel::buildOptionsCartLine(plain, "Latte", addon, tapLineTexts());
  EXPECT_EQ(line.initialPrice, "12.5");
  EXPECT_EQ(line.price, "37.5");
  EXPECT_EQ(line.optionIds, QStringList{"oat"});
  EXPECT_EQ(line.addonLabels, QStringList{"Oat"});
  EXPECT_EQ(line.addonsPrefix, "Extras");
  EXPECT_EQ(line.image, "/t.jpg");
  EXPECT_EQ(line.productId, "7");

  const vel::Products weighed = tapProduct({{"price", "20"}, {"sell_by", "weight"}});
  vel::ProductOptionsResult w;
  // 20 per kilogram times 0.75 is 15.0, while the price per kilogram stays in initialPrice.
  w.weightKg = vel::Decimal::parse("0.75");
  line = vel::buildOptionsCartLine(weighed, "Dates", w, tapLineTexts());
  EXPECT_EQ(line.price, "15.0");
  EXPECT_EQ(line.initialPrice, "20.0");
  EXPECT_EQ(line.weightUnit, QStringLiteral("kg"));  // the profile's, as the product has none

  vel::ProductOptionsResult v;
  // The variant's own 25 replaces the product's 20. Its size and then its colour are added to the
  // name, the number 55 becomes text, and the SKU is trimmed.
  v.variant = vel::ProductVariant::fromJson(TapJ{{"id", 55}, {"size", "L"}, {"color", "Red"}, {"price", "25"}, {"sku", " SK "}});
  line = vel::buildOptionsCartLine(tapProduct({{"price", "20"}}), "Shirt", v, tapLineTexts());
  EXPECT_EQ(line.name, "Shirt / L / Red");
  EXPECT_EQ(line.initialPrice, "25.0");
  EXPECT_EQ(line.variantId, QStringLiteral("55"));
  EXPECT_EQ(line.variantSku, QStringLiteral("SK"));

  // An empty variant price falls back to the product's 20, and a missing size is left out of the
  // name without an empty part between the slashes.
  v.variant = vel::ProductVariant::fromJson(TapJ{{"id", 56}, {"color", "Red"}, {"price", ""}});
  line = vel::buildOptionsCartLine(tapProduct({{"price", "20"}}), "Shirt", v, tapLineTexts());
  EXPECT_EQ(line.name, "Shirt / Red");
  EXPECT_EQ(line.initialPrice, "20.0");
  EXPECT_FALSE(line.variantSize);

  vel::ProductOptionsResult box;
  // The unit has its own price: one box costs 30, not 6 * 6 = 36. The factor 6 is passed on with
  // the line.
  box.sellUnit = vel::ProductSellUnit{"box", std::nullopt, std::nullopt, 6, 30};
  line = vel::buildOptionsCartLine(tapProduct({{"price", "6"}}), "Water", box, tapLineTexts());
  EXPECT_EQ(line.name, "Water / ");
  EXPECT_EQ(line.price, "30.0");
  EXPECT_EQ(line.sellUnitFactor, std::optional<vel::Decimal>(6));

  // A record without a price, with nothing chosen, still makes a line, priced at zero.
  line = vel::buildOptionsCartLine(vel::Products::fromJson({{"id", 1}}), "Free", vel::ProductOptionsResult{}, tapLineTexts());
  EXPECT_EQ(line.price, "0.0");
}

}  // namespace
