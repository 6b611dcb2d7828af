// The weight entry sheet's state: where it opens, typed weights and grams,
// steps, nudges and chips in the product's unit, money to weight, a scale
// that settles, the recent weights; and the weighed cart line it becomes.
#include <gtest/gtest.h>

#include "core/currency/app_currency.h"
#include "memory_prefs.h"
#include "core/helpers/cache_helper.h"
#include "core/i18n/app_i18n.h"
#include "features/menu/domain/weight_units.h"
#include "features/menu/presentation/weight_entry_model.h"
#include "test_support.h"

namespace {

// A scale service switched on or off (a simulator), whose readings the
// test sends itself.
class TestScale {
 public:
  TestScale(vel::CacheHelper& prefs, bool on) : service(prefs, nullptr)
  {
    vel::ScaleConfig config;
    config.enabled = on;
    vtest::resultOf([&]() { return service.saveConfig(config); });
  }
  void send(double kg, bool stable) { emit service.readings(vel::ScaleReading{kg, stable, {}}); }
  vel::ScaleService service;
};

class WeightEntryTest : public ::testing::Test {
 protected:
  vtest::MemoryPrefs prefs;
  void SetUp() override
  {
    prefs.initInMemory();
    vel::I18n::instance().setCurrentLanguage("en");
    vel::setCurrencyLabelArabicDefault(false);
  }
  std::unique_ptr<vel::WeightEntryModel> open(const char* step = nullptr, const char* unit = "kg",
                                              std::optional<double> live = std::nullopt, const char* price = "40",
                                              TestScale* scale = nullptr)
  {
    vel::WeightSheetInput in;
    in.name = "Dates";
    in.unitPrice = *vel::Decimal::parse(price);
    if (step) in.profile.weightStep = vel::Decimal::parse(step);
    in.profile.scaleEnabled = scale != nullptr;
    if (unit) in.priceUnit = QString(unit);
    in.productId = QString("4");
    in.liveScaleWeightKg = live;
    return std::make_unique<vel::WeightEntryModel>(prefs, in, scale ? &scale->service : nullptr);
  }
};

TEST_F(WeightEntryTest, OpensAtOneStepOrTheLiveReading)
{
  const struct {
    const char* step;
    std::optional<double> live;
    const char* text;
    bool stable;
  } cases[] = {
      {nullptr, std::nullopt, "0.005", false},
      {"0.25", std::nullopt, "0.25", false},
      {"1", std::nullopt, "1.0", false},
      {nullptr, 1.2345, "1.235", true},
  };
  for (const auto& c : cases) {
    auto m = open(c.step, "kg", c.live);
    EXPECT_EQ(m->weightText(), c.text) << (c.step ? c.step : "default");
    EXPECT_EQ(m->stable(), c.stable);
    EXPECT_TRUE(m->canConfirm());
  }
}

TEST_F(WeightEntryTest, TypedWeightsGramsAndWhatBlocksConfirm)
{
  auto m = open();
  const struct {
    const char* typed;
    double kg;
    std::optional<qint64> grams;
    bool confirmable;
  } cases[] = {
      {"250", 0.25, 250, true}, {"20", 20, std::nullopt, true}, {"250.0", 250, std::nullopt, true},
      {"", 0, std::nullopt, false}, {".", 0, std::nullopt, false}, {"0.75", 0.75, std::nullopt, true},
  };
  for (const auto& c : cases) {
    m->typeWeight(c.typed);
    EXPECT_DOUBLE_EQ(m->weightKg(), c.kg) << c.typed;
    EXPECT_EQ(m->typedGrams(), c.grams) << c.typed;
    EXPECT_EQ(m->canConfirm(), c.confirmable) << c.typed;
    EXPECT_EQ(m->weightText(), c.typed);  // left as typed
  }
  m->typeWeight("250");
  EXPECT_EQ(m->gramsHint(), "250 g = 0.250 kg");
  m->submitWeight("250");
  EXPECT_EQ(m->weightText(), "0.250");
  EXPECT_TRUE(m->gramsHint().isEmpty());

  // -100 g from 0.05 kg is nothing: blocked.
  m->submitWeight("0.05");
  m->nudge(1);
  EXPECT_EQ(m->weightKg(), 0);
  EXPECT_FALSE(m->canConfirm());
  m->confirm();
  EXPECT_FALSE(m->answered());
}

TEST_F(WeightEntryTest, StepsNudgesAndChipsAddMassInTheProductsUnit)
{
  // Kilograms: the quick chip "½ kg" shows selected once nudges reach 0.5.
  auto kg = open();
  for (int i = 0; i < 5; ++i) kg->nudge(3);  // +100 g
  kg->stepBy(-1);
  EXPECT_EQ(kg->weightText(), "0.500");
  EXPECT_TRUE(kg->quickChips()->data(kg->quickChips()->index(1), kg->quickChips()->roleNames().key("selected")).toBool());
  EXPECT_EQ(kg->estimatedPrice(), "20.00 SAR");

  // Pounds: "½ kg" is 1.102 lb, and a 50 g nudge adds 0.110 lb.
  auto lb = open(nullptr, "lb", std::nullopt, "10");
  lb->pickQuick(1);
  EXPECT_EQ(lb->weightText(), "1.102");
  EXPECT_DOUBLE_EQ(lb->weightKg(), 0.5);
  lb->nudge(2);
  EXPECT_EQ(lb->weightText(), "1.213");
  EXPECT_EQ(lb->estimatedPrice(), "12.13 SAR");
  // A number typed on a pound sheet is pounds; grams stay grams.
  lb->submitWeight("2");
  EXPECT_EQ(lb->weightText(), "1.995");  // 2 lb snapped to the 5 g step
  lb->submitWeight("250");
  EXPECT_EQ(lb->weightText(), "0.551");
}

TEST_F(WeightEntryTest, MoneyToWeight)
{
  const struct {
    const char* price;
    const char* amount;
    const char* text;
  } cases[] = {{"40", "10", "0.250"}, {"0", "10", "0.000"}, {"40", "abc", "0.000"}};
  for (const auto& c : cases) {
    auto m = open(nullptr, "kg", std::nullopt, c.price);
    m->setAmountMode(true);
    m->typeAmount(c.amount);
    EXPECT_EQ(m->weightText(), c.text) << c.price << " " << c.amount;
    EXPECT_EQ(m->amountText(), c.amount);
  }
}

TEST_F(WeightEntryTest, ASettlingScaleKeepsConfirmDisabled)
{
  TestScale scale(prefs, true);
  auto m = open(nullptr, "kg", std::nullopt, "40", &scale);
  scale.send(0.512, false);
  EXPECT_TRUE(m->settling());
  EXPECT_FALSE(m->stable());
  EXPECT_FALSE(m->canConfirm());
  EXPECT_EQ(m->weightText(), "0.510");
  // A weight set by hand does not make the unsettled scale confirmable.
  m->nudge(2);
  m->pickQuick(0);
  EXPECT_FALSE(m->canConfirm());
  scale.send(0.5, true);
  EXPECT_TRUE(m->stable());
  EXPECT_TRUE(m->canConfirm());
  EXPECT_EQ(m->weightText(), "0.500");
  // In amount mode readings leave the weight alone.
  m->setAmountMode(true);
  m->typeAmount("8");
  scale.send(1.0, true);
  EXPECT_EQ(m->weightText(), "0.200");

  // A scale the store does not use is not followed.
  TestScale off(prefs, false);
  auto quiet = open(nullptr, "kg", std::nullopt, "40", &off);
  off.send(2.0, false);
  EXPECT_FALSE(quiet->settling());
  EXPECT_EQ(quiet->weightText(), "0.005");
}

// The unit in the screen's language wherever the sheet names it: one
// language per screen.
TEST_F(WeightEntryTest, TheUnitIsNamedInTheScreensLanguage)
{
  const struct {
    const char* language;
    const char* unit;
    const char* label;
    const char* priceLine;
  } cases[] = {
      {"en", "kg", "kg", "40.00 SAR / kg"},
      {"ar", "kg", "كجم", "40.00 ر.س / كجم"},
      {"ar", "g", "جم", "40.00 ر.س / جم"},
      {"ar", "oz", "oz", "40.00 ر.س / oz"},
  };
  for (const auto& c : cases) {
    vel::I18n::instance().setCurrentLanguage(c.language);
    vel::setCurrencyLabelArabicDefault(QString::fromLatin1(c.language) == u"ar");
    auto m = open(nullptr, c.unit);
    EXPECT_EQ(m->unitLabel(), QString::fromUtf8(c.label)) << c.language << ' ' << c.unit;
    EXPECT_EQ(m->unitPriceLine(), QString::fromUtf8(c.priceLine)) << c.language << ' ' << c.unit;
  }
}

TEST_F(WeightEntryTest, RecentWeightsNewestFirstAtMostThree)
{
  const auto confirmAt = [this](const char* typed) {
    auto m = open();
    m->submitWeight(typed);
    m->confirm();
    EXPECT_TRUE(m->answered());
    return m->result();
  };
  EXPECT_EQ(confirmAt("0.5"), vel::Decimal::parse("0.5"));
  confirmAt("0.5");
  confirmAt("0.5");
  confirmAt("1.0");
  EXPECT_EQ(open()->recentWeights(), (QList<double>{1.0, 0.5}));
  confirmAt("2");
  confirmAt("3");
  EXPECT_EQ(open()->recentWeights(), (QList<double>{3.0, 2.0, 1.0}));
  auto m = open();
  EXPECT_EQ(m->recentChips()->rowCount(), 3);
  EXPECT_EQ(m->recentChips()->data(m->recentChips()->index(0), m->recentChips()->roleNames().key("label")).toString(),
            "3.000 kg");
  // Dismissed: no weight, nothing stored.
  m->dismiss();
  EXPECT_TRUE(m->answered());
  EXPECT_FALSE(m->result());
}

TEST(WeighedCartLineTest, ExactMoneyInThePriceUnit)
{
  vel::CatalogProfile profile;
  const struct {
    const char* price;
    const char* unit;
    const char* kg;
    const char* weight;
    const char* line;
  } cases[] = {
      {"20", "kg", "0.75", "0.75", "15.0"},
      {"10", "lb", "0.5", "1.102", "11.02"},
      {"0.3", "g", "0.25", "250", "75.0"},
      {"19.99", nullptr, "1.333", "1.333", "26.64667"},
  };
  for (const auto& c : cases) {
    nlohmann::ordered_json j{{"id", "4"}, {"name", "Dates"}, {"price", c.price}};
    if (c.unit) j["price_unit"] = c.unit;
    const auto line = vel::weighedCartLine(vel::Products::fromJson(j), "Dates", *vel::Decimal::parse(c.kg), profile);
    ASSERT_TRUE(line) << c.kg;
    EXPECT_EQ(*line->weight, *vel::Decimal::parse(c.weight)) << c.unit;
    EXPECT_EQ(line->price, c.line) << c.unit;
    EXPECT_EQ(line->weightUnit, c.unit ? c.unit : "kg");
    EXPECT_EQ(line->quantity, 1);
  }
  EXPECT_FALSE(vel::weighedCartLine(vel::Products::fromJson({{"id", "4"}, {"price", "1"}}), "x", vel::Decimal(), profile));
}

}  // namespace
