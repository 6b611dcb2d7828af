// How a product's variants are offered, matched, priced and counted sold out.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cctype>
#include <string>

#include "features/menu/domain/variant_picker_logic.h"

namespace {

using VpJson = nlohmann::ordered_json;
namespace vp = vel::VariantPickerLogic;

// The variants of the maps, read as the catalog reads them.
std::vector<vel::ProductVariant> vpRead(const std::vector<VpJson>& maps)
{
  std::vector<vel::ProductVariant> out;
  for (const VpJson& m : maps) out.push_back(vel::ProductVariant::fromJson(m));
  return out;
}

// Variants of (size, colour, stock); an empty text leaves the member out.
std::vector<vel::ProductVariant> vpVariants(std::initializer_list<std::tuple<const char*, const char*, VpJson>> rows)
{
  std::vector<VpJson> out;
  int n = 0;
  for (const auto& [size, color, stock] : rows) {
    // Ids run v1, v2 and so on in row order, which is how the cases below tell which variant was
    // matched.
    VpJson v = {{"id", "v" + std::to_string(++n)}};
    if (*size) v["size"] = size;
    if (*color) v["color"] = color;
    // A null leaves the stock out altogether, which is not the same as stock 0: a variant without
    // stock is not sold out.
    if (!stock.is_null()) v["stock"] = stock;
    out.push_back(v);
  }
  return vpRead(out);
}

TEST(VariantPickerLists, SizesAndColoursAreTrimmedDistinctInFirstOrder)
{
  // Five variants give two sizes: " M " is trimmed into M, and the one with only an id adds
  // nothing, not even an empty entry.
  std::vector<VpJson> sized = {{{"size", "M"}}, {{"size", " M "}}, {{"size", "L"}}, {{"id", 4}}, {{"size", "M"}}};
  EXPECT_EQ(vp::sizes(vpRead(sized)), (QStringList{"M", "L"}));
  // A numeric size and the same text are one size.
  EXPECT_EQ(vp::sizes(vpRead({{{"size", 42}}, {{"size", "42"}}})), QStringList{"42"});

  // The last M names no colour and so adds none to the list for M.
  const auto v = vpVariants({{"M", "red", nullptr}, {"L", "blue", nullptr}, {"M", "red", nullptr}, {"M", "", nullptr}});
  EXPECT_EQ(vp::colorsForSize(v, QStringLiteral("M")), QStringList{"red"});
  // No size means no filter, so the colours of every size are listed, whereas an unknown size
  // gives an empty list.
  EXPECT_EQ(vp::colorsForSize(v, std::nullopt), (QStringList{"red", "blue"}));
  EXPECT_TRUE(vp::colorsForSize(v, QStringLiteral("XL")).isEmpty());
  // Case and inner spaces count.
  EXPECT_TRUE(vp::colorsForSize(v, QStringLiteral("m")).isEmpty());
}

struct StockCase {
  const char* what;
  VpJson stock;  // null: no "stock" member
  bool out;
};

class VariantPickerStock : public ::testing::TestWithParam<StockCase> {};

TEST_P(VariantPickerStock, OnlyANumberAtOrBelowZeroIsSoldOut)
{
  VpJson v = {{"id", "1"}};
  // The member is left out for a null, so the "missing" row reads a variant that never mentions
  // stock.
  if (!GetParam().stock.is_null()) v["stock"] = GetParam().stock;
  EXPECT_EQ(vp::isOutOfStock(vel::ProductVariant::fromJson(v)), GetParam().out) << GetParam().what;
}

// Only a value that reads as a number can be sold out. Text is trimmed and read, so " 0 " counts,
// but a false flag is not taken for 0. A missing or unreadable stock leaves the variant on sale.
INSTANTIATE_TEST_SUITE_P(Cases, VariantPickerStock,
                         ::testing::Values(StockCase{"number 0", 0, true}, StockCase{"text 0", "0", true},
                                           StockCase{"text -1", "-1", true}, StockCase{"number 0.0", 0.0, true},
                                           StockCase{"text 3", "3", false}, StockCase{"number 2.5", 2.5, false},
                                           StockCase{"missing", nullptr, false}, StockCase{"a word", "abc", false},
                                           StockCase{"a true flag", true, false}, StockCase{"a false flag", false, false},
                                           StockCase{"text with spaces", " 0 ", true}),
                         [](const ::testing::TestParamInfo<StockCase>& info) {
                           std::string name;
                           // The names must be unique within the suite once other characters
                           // become underscores: "number 0" and "number 0.0" stay apart as
                           // number_0 and number_0_0.
                           for (const char* c = info.param.what; *c; ++c)
                             name += std::isalnum(static_cast<unsigned char>(*c)) ? *c : '_';
                           return name;
                         });

TEST(VariantPickerMatch, ComparesOnlyTheAxesInUse)
{
  const auto v = vpVariants({{"M", "red", nullptr}, {"M", "blue", nullptr}, {"L", "red", nullptr}});
  // match takes the colour first and the size second, the reverse of the rows given to vpVariants.
  // Both are optional texts, so swapped arguments would still compile.
  EXPECT_EQ(vp::match(v, QStringLiteral("blue"), QStringLiteral("M")).value().id, "v2");
  EXPECT_FALSE(vp::match(v, QStringLiteral("blue"), QStringLiteral("L")));
  // Colours are in use here, so a colour not yet chosen matches nothing; it does not fall back to
  // the first M.
  EXPECT_FALSE(vp::match(v, std::nullopt, QStringLiteral("M")));

  // Sizes but no colours: the colour is ignored; colours but no sizes: the size is.
  const auto sized = vpVariants({{"S", "", nullptr}, {"L", "", nullptr}});
  // None of these variants has a colour, so "Red" is not compared and the size alone finds v2.
  EXPECT_EQ(vp::match(sized, QStringLiteral("Red"), QStringLiteral("L")).value().id, "v2");
  const auto coloured = vpVariants({{"", "red", nullptr}, {"", "blue", nullptr}});
  EXPECT_EQ(vp::match(coloured, QStringLiteral("blue"), QStringLiteral("XL")).value().id, "v2");
  // Neither axis: the first; no variants: none.
  EXPECT_EQ(vp::match(vpVariants({{"", "", nullptr}, {"", "", nullptr}}), std::nullopt, std::nullopt).value().id, "v1");
  EXPECT_FALSE(vp::match({}, std::nullopt, std::nullopt));
}

TEST(VariantPickerMatch, AColourIsDisabledWithoutAVariantOfThatSizeOrWhenItIsSoldOut)
{
  const auto v = vpVariants({{"M", "red", 0}, {"M", "blue", 4}, {"L", "red", "2"}});
  EXPECT_TRUE(vp::isColorDisabledForSize(v, QStringLiteral("red"), QStringLiteral("M")));
  EXPECT_FALSE(vp::isColorDisabledForSize(v, QStringLiteral("blue"), QStringLiteral("M")));
  // Blue is in stock in M, but no variant joins it with L, and that alone disables it.
  EXPECT_TRUE(vp::isColorDisabledForSize(v, QStringLiteral("blue"), QStringLiteral("L")));
  EXPECT_FALSE(vp::isColorDisabledForSize(v, QStringLiteral("red"), QStringLiteral("L")));
}

TEST(VariantPickerPrice, KeepsTheCatalogsDigitsOfANumericPriceOnly)
{
  // Each pair is the catalog's price and the text expected back. Blanks around it go but the
  // digits stay as written, so " 12.50 " gives "12.50" and not 12.5. A comma does not pass as a
  // decimal point, so "12,5" has no price.
  const std::pair<VpJson, std::optional<QString>> cases[] = {
      {" 12.50 ", QStringLiteral("12.50")}, {12, QStringLiteral("12")}, {"25", QStringLiteral("25")},
      {nullptr, std::nullopt},             {"", std::nullopt},         {"  ", std::nullopt},
      {"free", std::nullopt},              {"12,5", std::nullopt},
  };
  for (const auto& [price, expected] : cases) {
    VpJson v = {{"id", "1"}};
    if (!price.is_null()) v["price"] = price;
    EXPECT_EQ(vp::priceOf(vel::ProductVariant::fromJson(v)), expected) << price.dump();
  }
  EXPECT_FALSE(vp::priceOf(vel::ProductVariant::fromJson(VpJson{{"id", "1"}})));
}

}  // namespace
