// Which label layout the scan pipeline reads a store's weight and price
// labels with, from the store's catalog profile.
#include "core/scale/scale_label.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace vel {
namespace {

using Json = nlohmann::ordered_json;

TEST(ScaleLabelTest, LayoutForTheProfile) {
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
    ASSERT_EQ(layout.has_value(), c.layout.has_value()) << c.what;
    if (layout) { EXPECT_EQ(layout->dump(), c.layout->dump()) << c.what; }
  }
  EXPECT_EQ(ScaleLabel::defaultLayout().dump(),
            R"({"prefixes":["20","21","22","23","24","25","26","27","28","29"],"prefix_digits":2,)"
            R"("item_ref_digits":5,"value_type":"weight","value_digits":5,"decimals":3})");
}

}  // namespace
}  // namespace vel
