// Scanned bodies becoming cart lines, and the weight entry helpers.
#include <gtest/gtest.h>

#include "core/helpers/cache_helper.h"
#include "memory_prefs.h"
#include "core/helpers/caching_data.h"
#include "core/models/login_model.h"
#include "core/network/http_helper.h"
#include "core/vertical/vertical_gate.h"
#include "features/menu/data/large/catalog_state.h"
#include "features/menu/data/large/large_catalog_reads.h"
#include "features/menu/domain/scanned_line.h"
#include "features/menu/domain/weight_helpers.h"
#include "test_support.h"

namespace vel {
using Json = nlohmann::ordered_json;

namespace {

TEST(ScannedLineTest, PlainVariantAndSellUnitLines) {
  const Json base{{"id", 7}, {"price", "12.50 "}, {"thumb_url", " null "}, {"photo", "https://p/7.jpg"}};
  const auto plain = resolveScannedLine("Shirt", base);
  EXPECT_EQ(plain.productId, "7");
  EXPECT_EQ(plain.name, "Shirt");
  EXPECT_EQ(plain.price, "12.50");  // trimmed, not reformatted
  EXPECT_EQ(plain.initialPrice, "12.50");
  EXPECT_EQ(plain.image, "https://p/7.jpg");
  EXPECT_EQ(plain.quantity, 1);
  EXPECT_FALSE(plain.variantId || plain.sellUnitId || plain.weight);
  EXPECT_TRUE(plain.note.isEmpty() && plain.optionIds.isEmpty() && plain.addonLabels.isEmpty());

  const struct {
    Json body;
    const char* name;
    const char* price;
  } cases[] = {
      {Json{{"id", "1"}, {"price", 10}, {"_matched_variant", {{"id", 3}, {"size", " "}, {"color", "Red"}, {"price", "11"}}}},
       "Shirt / Red", "11"},
      {Json{{"id", "1"}, {"price", 10}, {"_matched_variant", {{"id", 3}, {"size", "L"}, {"color", "Red"}, {"price", "n/a"}}}},
       "Shirt / L / Red", "10"},
      {Json{{"id", "1"}, {"price", "abc"}, {"_matched_variant", {{"id", ""}, {"size", "L"}}}}, "Shirt", "0"},
      {Json{{"id", "1"}, {"price", 10}, {"_matched_sell_unit", {{"id", 5}, {"name_ar", " كرتون "}, {"price", 55}, {"factor", "6"}}}},
       "Shirt / كرتون", "55"},
      {Json{{"id", "1"}, {"price", 10}, {"_matched_sell_unit", {{"id", 5}, {"name_ar", ""}}}}, "Shirt", "10"},
      {Json{{"id", "1"}, {"price", 10}, {"_matched_variant", "junk"}, {"_matched_sell_unit", {{"id", 5}}}}, "Shirt", "10"},
  };
  for (const auto& c : cases) {
    const auto line = resolveScannedLine("Shirt", c.body);
    EXPECT_EQ(line.name, QString::fromUtf8(c.name)) << c.body.dump();
    EXPECT_EQ(line.price, c.price) << c.body.dump();
    EXPECT_EQ(line.initialPrice, c.price) << c.body.dump();
  }

  const auto variant = resolveScannedLine("Shirt", cases[0].body);
  EXPECT_EQ(variant.variantId, "3");
  EXPECT_EQ(variant.variantSize, std::nullopt);
  EXPECT_EQ(variant.variantColor, "Red");
  EXPECT_EQ(variant.variantSku, std::nullopt);
  const auto unit = resolveScannedLine("Shirt", cases[3].body);
  EXPECT_EQ(unit.sellUnitId, "5");
  EXPECT_EQ(unit.sellUnitName, QString::fromUtf8("كرتون"));
  EXPECT_EQ(unit.sellUnitFactor, Decimal(6));
  EXPECT_EQ(resolveScannedLine("Shirt", cases[4].body).sellUnitFactor, std::nullopt);
  EXPECT_EQ(resolveScannedLine("X", Json::object()).productId, "");
}

TEST(ScannedLineTest, WeighedLines) {
  CatalogProfile profile;
  profile.weightStep = *Decimal::parse("0.005");
  const auto scan = [](Json block) {
    return Json{{"id", "d1"}, {"price", "10"}, {"photo", "https://p/d.jpg"}, {"_weight_scan", std::move(block)}};
  };
  const Json measure{{"item_ref", "0042"}, {"weight_kg", "0.4823"}};

  const auto snapped = resolveWeightScanLine("Dates", scan(Json{{"variable_measure", measure}}), profile);
  ASSERT_TRUE(snapped);
  EXPECT_EQ(snapped->weight, *Decimal::parse("0.48"));
  EXPECT_EQ(snapped->price, "4.8");
  EXPECT_EQ(snapped->initialPrice, "10");
  EXPECT_EQ(snapped->weightUnit, "kg");
  EXPECT_EQ(snapped->image, "https://p/d.jpg");
  EXPECT_EQ(snapped->quantity, 1);

  const auto fixed = resolveWeightScanLine("Dates", scan(Json{{"variable_measure", measure}, {"line_total", "7.25"}}), profile);
  ASSERT_TRUE(fixed);
  EXPECT_EQ(fixed->weight, *Decimal::parse("0.4823"));
  EXPECT_EQ(fixed->price, "7.25");

  // Grams in the price unit, the profile's unit when the body has none.
  profile.defaultUnit = "g";
  const auto grams =
      resolveWeightScanLine("Dates", scan(Json{{"variable_measure", measure}, {"quantity_in_price_unit", 482.3}}), profile);
  ASSERT_TRUE(grams);
  EXPECT_EQ(grams->weightUnit, "g");
  EXPECT_EQ(grams->weight, *Decimal::parse("482.3"));
  EXPECT_EQ(grams->price, "4823.0");

  Json free = scan(Json{{"variable_measure", measure}});
  free["price"] = "0";
  EXPECT_EQ(resolveWeightScanLine("Dates", free, profile)->price, "0.0");

  Json noId = scan(Json{{"variable_measure", measure}});
  noId.erase("id");
  const Json none[] = {
      noId,
      scan(Json{{"variable_measure", {{"item_ref", "1"}, {"weight_kg", 0}}}}),
      scan(Json{{"variable_measure", {{"item_ref", " "}, {"weight_kg", 1}}}}),
      scan(Json{{"variable_measure", measure}, {"quantity_in_price_unit", -1}}),
      scan(Json{{"variable_measure", {{"item_ref", "1"}, {"weight_kg", 0.001}}}}),  // snaps to 0
      scan("junk"),
      Json{{"id", "d1"}},
  };
  profile.defaultUnit.reset();
  for (const Json& body : none) EXPECT_FALSE(resolveWeightScanLine("Dates", body, profile)) << body.dump();
}

// The scan pipeline passes the signed-in store's profile: its step and its
// unit, read with the store, decide the weighed line.
TEST(ScannedLineTest, WeighedLineFollowsTheSignedInStoresProfile) {
  vtest::MemoryPrefs prefs;
  const Json store{{"catalog_profile", {{"weight_step", "0.25"}, {"default_unit", "lb"}}}};
  vtest::futureResult(CachingData::replaceCachedUserData(prefs, 
      LoginModel::fromJson(Json{{"user", {{"id", "u1"}, {"store", store}}}})));
  const Json body{{"id", "d1"},
                  {"price", "10"},
                  {"_weight_scan", {{"variable_measure", {{"item_ref", "0042"}, {"weight_kg", "0.4823"}}}}}};
  const auto line = resolveWeightScanLine("Dates", body, VerticalGate::catalogProfile(prefs));
  ASSERT_TRUE(line);
  EXPECT_EQ(line->weight, *Decimal::parse("0.5"));
  EXPECT_EQ(line->weightUnit, "lb");
  EXPECT_EQ(line->price, "5.0");
}

TEST(ScannedLineTest, LabelPriceAdjustment) {
  const auto body = [](Json difference) {
    return Json{{"_weight_scan",
                 {{"value_type", "price"}, {"label_price", "7.3"}, {"line_total", 7.296}, {"label_price_difference", difference}}}};
  };
  EXPECT_EQ(labelPriceAdjustment(body(0.004)), std::nullopt);
  EXPECT_EQ(labelPriceAdjustment(body(-0.004)), std::nullopt);
  EXPECT_EQ(labelPriceAdjustment(body(0.01)), std::make_optional(std::pair<QString, QString>("7.30", "7.30")));
  EXPECT_EQ(labelPriceAdjustment(body("-0.005")), std::make_optional(std::pair<QString, QString>("7.30", "7.30")));
  EXPECT_EQ(labelPriceAdjustment(body("x")), std::nullopt);
  Json weight = body(0.5);
  weight["_weight_scan"]["value_type"] = "weight";
  EXPECT_EQ(labelPriceAdjustment(weight), std::nullopt);
}

TEST(ScannedLineTest, LargeCatalogBodiesBecomeLines) {
  std::vector<CompactProduct> rows{*CompactProduct::fromFeed(
      Json{{"id", "s"}, {"n_en", "Shirt"}, {"p", 20}, {"img", "https://p/s.jpg"},
           {"va", Json::array({Json::array({"v1", "M", "Blue", "S-M", "222", 23, true})})}},
      QString())};
  vtest::MemoryPrefs prefs;
  HttpHelper http{prefs};
  LargeCatalogReads reads{http};
  reads.setState(CatalogState::build(std::move(rows)));
  const auto line = resolveScannedLine("Shirt", *reads.lookup("222"));
  EXPECT_EQ(line.name, "Shirt / M / Blue");
  EXPECT_EQ(line.price, "23");
  EXPECT_EQ(line.variantSku, "S-M");
  EXPECT_EQ(line.image, "https://p/s.jpg");
}

TEST(WeightHelpersTest, Snap) {
  const struct {
    std::optional<double> step;
    double weight;
    double out;
  } cases[] = {
      {0.005, 1.2374, 1.235}, {0.25, 1.13, 1.25}, {0.005, 0.4823, 0.48},
      {0, 1.2374, 1.2374},    {std::nullopt, 1.2374, 1.2374}, {-1, 2.5, 2.5}, {0.005, -1, 0}, {0.005, 0, 0},
  };
  for (const auto& c : cases) EXPECT_DOUBLE_EQ(WeightEntryLogic::snap(c.step, c.weight), c.out) << c.weight;
}

TEST(WeightHelpersTest, TypedWeights) {
  const struct {
    const char* text;
    double kg;
    std::optional<qint64> grams;
  } cases[] = {
      {"250", 0.25, 250}, {"20", 20, std::nullopt}, {"21", 0.021, 21}, {"250.0", 250, std::nullopt},
      {"-1", 0, std::nullopt}, {"", 0, std::nullopt}, {" 1.5 ", 1.5, std::nullopt}, {"abc", 0, std::nullopt},
  };
  for (const auto& c : cases) {
    const auto w = SmartWeightInput::parse(c.text);
    EXPECT_DOUBLE_EQ(w.kilograms, c.kg) << c.text;
    EXPECT_EQ(w.grams, c.grams) << c.text;
  }
}

TEST(WeightHelpersTest, MoneyAndRecentWeights) {
  EXPECT_DOUBLE_EQ(MoneyToWeight::weightFor(5, 0.005, 12), 0.415);
  EXPECT_DOUBLE_EQ(MoneyToWeight::weightFor(0, 0.005, 12), 0);
  EXPECT_DOUBLE_EQ(MoneyToWeight::weightFor(5, 0.005, 0), 0);

  // The sheets snap to the store's step, or 0.005 when it has none.
  CatalogProfile coarse;
  coarse.weightStep = *Decimal::parse("0.25");
  EXPECT_DOUBLE_EQ(MoneyToWeight::sheetStep(CatalogProfile()), MoneyToWeight::kDefaultStep);
  EXPECT_DOUBLE_EQ(MoneyToWeight::sheetStep(coarse), 0.25);
  EXPECT_DOUBLE_EQ(MoneyToWeight::weightFor(5, CatalogProfile(), 12), 0.415);
  EXPECT_DOUBLE_EQ(MoneyToWeight::weightFor(5, coarse, 12), 0.5);
  EXPECT_DOUBLE_EQ(WeightEntryLogic::snap(coarse, 1.13), 1.25);
  EXPECT_DOUBLE_EQ(WeightEntryLogic::snap(CatalogProfile(), 1.13), 1.13);

  EXPECT_EQ(RecentWeights::push({1.50004, 2, 3}, 1.5), (QList<double>{1.5, 2, 3}));
  EXPECT_EQ(RecentWeights::push({1, 2, 3}, 0.7), (QList<double>{0.7, 1, 2}));
  EXPECT_EQ(RecentWeights::push({1, 2}, 0), (QList<double>{1, 2}));
  EXPECT_EQ(RecentWeights::decode({"1.5", "x", "-2", "0", "0.25"}), (QList<double>{1.5, 0.25}));
  EXPECT_EQ(RecentWeights::encode({1.5, 2, 0.125}), (QStringList{"1.5", "2.0", "0.125"}));
  EXPECT_EQ(RecentWeights::decode(RecentWeights::encode({0.7, 1, 2})), (QList<double>{0.7, 1, 2}));
  EXPECT_EQ(RecentWeights::preferenceKey("42", "Dates"), "recent_weights_42");
  EXPECT_EQ(RecentWeights::preferenceKey("", "Dates"), "recent_weights_Dates");
}

TEST(WeightHelpersTest, TypedWeightsAboveTheUnitBoundAskForConfirmation) {
  const struct {
    double weight;
    std::optional<QString> unit;
    WeightCheck check;
  } cases[] = {
      {50, "kg", WeightCheck::accepted},           {50.001, "kg", WeightCheck::needsConfirmation},
      {250, std::nullopt, WeightCheck::needsConfirmation},  // "250.0" typed: kilograms
      {250, "g", WeightCheck::accepted},           {50001, "g", WeightCheck::needsConfirmation},
      {110, " LB ", WeightCheck::accepted},        {111, "lb", WeightCheck::needsConfirmation},
      {1800, "oz", WeightCheck::needsConfirmation}, {60, "piece", WeightCheck::needsConfirmation},
      {0.25, "kg", WeightCheck::accepted},
  };
  for (const auto& c : cases) EXPECT_EQ(WeightBounds::check(c.weight, c.unit), c.check) << c.weight << " " << c.unit.value_or("-").toStdString();
  EXPECT_EQ(WeightBounds::table().size(), 4);
}

}  // namespace

}  // namespace vel
