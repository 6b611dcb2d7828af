// Which label layout the scan pipeline reads a store's weight and price
// labels with, from the store's catalog profile.
#include "core/scale/scale_label.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace vel {
namespace {

using Json = nlohmann::ordered_json;

// Two tests cover the two halves of reading a label. The first turns a profile's JSON into a
// layout through CatalogProfile::fromJson and ScaleLabel::layoutFor, where no value means the
// store has no such labels. The second hands layouts straight to ScaleLabel::parse and checks how
// thirteen digits are cut into prefix, item reference, value and check digit. Both walk a table of
// rows, and each row's text is printed when it fails.
TEST(ScaleLabelTest, LayoutForTheProfile) {
  // Ordered JSON keeps the keys as written and the nested {22} is a one-element array, so this
  // dumps to the same text as the layout in the fifth row. The text "2" must come back as text,
  // not turned into a number.
  const Json own{{"prefixes", {22}}, {"prefix_digits", "2"}, {"value_type", "price"}};
  const struct {
    const char* what;
    const char* profile;
    std::optional<Json> layout;
  } cases[] = {
      {"neither weighed nor scale: no labels", "{}", std::nullopt},
      {"sells by weight: the default", R"({"sell_by": "weight"})", ScaleLabel::defaultLayout()},
      {"scale on: the default", R"({"scale_enabled": true})", ScaleLabel::defaultLayout()},
      {"scale given as 1 is off", R"({"scale_enabled": 1})", std::nullopt},
      {"the store's own layout as it came",
       R"({"variable_measure_barcode": {"prefixes": [22], "prefix_digits": "2", "value_type": "price"}})", own},
      {"a layout without a prefix list gives way to the default",
       R"({"sell_by": "weight", "variable_measure_barcode": {"prefixes": "22"}})", ScaleLabel::defaultLayout()},
      {"and to none when the store does not weigh", R"({"variable_measure_barcode": {"prefix_digits": 2}})",
       std::nullopt},
  };
  for (const auto& c : cases) {
    const auto layout = ScaleLabel::layoutFor(CatalogProfile::fromJson(Json::parse(c.profile)));
    // This has to end the test on a mismatch: the next line dereferences the expected layout
    // whenever the actual one is there.
    ASSERT_EQ(layout.has_value(), c.layout.has_value()) << c.what;
    if (layout) { EXPECT_EQ(layout->dump(), c.layout->dump()) << c.what; }
  }
  // Spelling the default out pins key order and value types too: the prefixes are texts, the
  // lengths numbers. The lengths 2 + 5 + 5 make the 12 digits that stand before the check digit.
  EXPECT_EQ(ScaleLabel::defaultLayout().dump(),
            R"({"prefixes":["20","21","22","23","24","25","26","27","28","29"],"prefix_digits":2,)"
            R"("item_ref_digits":5,"value_type":"weight","value_digits":5,"decimals":3})");
}

}  // namespace
}  // namespace vel

namespace vel {
namespace {

TEST(ScaleLabelTest, CodesReadByTheirLayout)
{
  // Lengths may come as text and prefixes as numbers. With 2 + 6 + 4 digits, 2200012315057 splits
  // into 22, 000123, 1505 and check digit 7, and two decimals make the price 15.05.
  const Json store = Json::parse(
      R"({"prefix_digits": "2", "item_ref_digits": "6", "value_digits": 4, "decimals": 2, "value_type": "price",
          "prefixes": [22]})");
  // The layout is taken by value, so each row changes its own copy and the shared ones stay as
  // they are. Calls nest to change several keys.
  const auto with = [](Json layout, const char* key, Json value) {
    layout[key] = value;
    return layout;
  };
  const Json& common = ScaleLabel::defaultLayout();
  const struct {
    const char* what;
    const char* code;
    Json layout;
    // A wrong check digit does not refuse the label, it only clears the flag: 2100123012345 still
    // gives item 00123 and 01234 as 1.234, though its last digit should be 3. Lengths that do not
    // add up to 12, or a part of length 0, give no label at all.
    std::optional<ScaleLabel> label;
  } cases[] = {
      {"a weight label, check digit wrong", "2100123012345", common,
       ScaleLabel{"00123", "weight", *Decimal::parse("1.234"), false}},
      {"the same, check digit right, spaces around", " 2100123012343 ", common,
       ScaleLabel{"00123", "weight", *Decimal::parse("1.234"), true}},
      {"a store's price layout, the prefix given as a number", "2200012315057", store,
       ScaleLabel{"000123", "price", *Decimal::parse("15.05"), true}},
      {"\"prefixes\" holding the number 22 read with the text 22", "2200012315057",
       with(store, "prefixes", Json::array({"22"})), ScaleLabel{"000123", "price", *Decimal::parse("15.05"), true}},
      {"prefix_digits 3 is taken as 2", "2100123012343", with(common, "prefix_digits", 3),
       ScaleLabel{"00123", "weight", *Decimal::parse("1.234"), true}},
      {"prefix_digits 1", "2010012301234", with(with(with(common, "prefix_digits", 1), "prefixes", Json::array({2})),
                                                "item_ref_digits", 6),
       ScaleLabel{"010012", "weight", *Decimal::parse("30.123"), false}},
      {"decimals 5 is taken as 3", "2100123012343", with(common, "decimals", 5),
       ScaleLabel{"00123", "weight", *Decimal::parse("1.234"), true}},
      {"decimals -1 as 0", "2100123012343", with(common, "decimals", -1),
       ScaleLabel{"00123", "weight", *Decimal::parse("1234"), true}},
      {"decimals that are no integer: the default", "2100123012343", with(common, "decimals", "two"),
       ScaleLabel{"00123", "weight", *Decimal::parse("1.234"), true}},
      {"another prefix", "1900123012340", common, std::nullopt},
      {"twelve digits", "210012301234", common, std::nullopt},
      {"a letter", "21001230123A3", common, std::nullopt},
      {"lengths 2 + 5 + 4", "2100123012343", with(common, "value_digits", 4), std::nullopt},
      {"lengths adding up to 12 with a part of none", "2100123012343",
       with(with(common, "item_ref_digits", 0), "value_digits", 10), std::nullopt},
      {"no prefix list accepts nothing", "2100123012343", Json{{"prefix_digits", 2}}, std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const auto label = ScaleLabel::parse(c.code, c.layout);
    // The expected label is dereferenced below, so a mismatch must stop here.
    ASSERT_EQ(label.has_value(), c.label.has_value());
    if (!label) continue;
    EXPECT_EQ(label->itemRef, c.label->itemRef);
    EXPECT_EQ(label->valueType, c.label->valueType);
    EXPECT_EQ(label->value, c.label->value);
    EXPECT_EQ(label->checkDigitOk, c.label->checkDigitOk);
  }
  // Worked from the left with weights 1 and 3 in turn: 10 + 3 * 9 = 37, and 3 more reach the next
  // ten.
  EXPECT_EQ(ScaleLabel::checkDigit(u"210012301234"), 3);
  // The same sum gives 20 + 3 * 23 = 89, so the digit is 1.
  EXPECT_EQ(ScaleLabel::checkDigit(u"400638133393"), 1);
}

}  // namespace
}  // namespace vel
