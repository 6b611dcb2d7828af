/*
 * Checks how a shop's catalog profile is read from loosely typed JSON and written back, and how
 * size hints are looked up in charts. Reading never fails on a member of the wrong type: it falls
 * back to a default or stays absent, and its neighbours are still read. Writing uses a fixed key
 * order, so the output is compared as text and then read again. The lookups work on raw chart JSON
 * and need no profile.
 */
#include "features/menu/data/models/catalog_profile.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace vel {
using Json = nlohmann::ordered_json;

namespace {

// Malformed text throws in the parse, before the profile is involved, so only well-formed JSON
// tests the leniency.
CatalogProfile read(const char* text) { return CatalogProfile::fromJson(Json::parse(text)); }

}  // namespace

TEST(CatalogProfile, DefaultsAndLenientMembers)
{
  const CatalogProfile empty = read("{}");
  EXPECT_EQ(empty, CatalogProfile());
  EXPECT_EQ(empty.sellBy, "unit");
  EXPECT_FALSE(empty.sellsByWeight());
  EXPECT_TRUE(read(R"({"sell_by": "weight"})").sellsByWeight());

  // In the list the empty text and the null are dropped and 3 becomes "3". A lone text is not
  // taken for a list, the number 1 is not taken for true, and an array is not taken for the
  // barcode object.
  const CatalogProfile p = read(R"({"variant_attributes": ["size", "", 3, null], "units": "kg",
      "weight_step": "0.05", "scale_enabled": 1, "scale_baud_rate": "9600", "variable_measure_barcode": [1]})");
  EXPECT_EQ(p.variantAttributes, QStringList({"size", "3"}));
  EXPECT_TRUE(p.units.isEmpty());
  EXPECT_EQ(p.weightStep, Decimal::parse("0.05"));
  EXPECT_FALSE(p.scaleEnabled);
  EXPECT_EQ(p.scaleBaudRate, 9600);
  EXPECT_FALSE(p.variableMeasureBarcode);

  // The step is compared as text, which shows that 0.005 arrives as exactly that decimal. The baud
  // rate takes a whole number or its text with blanks around it, but neither 9600.0 nor "96.5".
  // The last step is 0.1 in Arabic-Indic digits with the Arabic decimal separator.
  const struct { const char* body; std::optional<const char*> step; std::optional<qint64> baud; } cases[] = {
      {R"({"weight_step": 0.005, "scale_baud_rate": 9600})", "0.005", 9600},
      {R"({"weight_step": "heavy", "scale_baud_rate": 9600.0})", std::nullopt, std::nullopt},
      {R"({"weight_step": true, "scale_baud_rate": "96.5"})", std::nullopt, std::nullopt},
      {R"({"weight_step": "\u0660\u066B\u0661", "scale_baud_rate": " 19200 "})", "0.1", 19200},
  };
  for (const auto& c : cases) {
    const CatalogProfile q = read(c.body);
    if (c.step) {
      // ASSERT, because the next line dereferences the step.
      ASSERT_TRUE(q.weightStep) << c.body;
      EXPECT_EQ(q.weightStep->toString(), *c.step) << c.body;
    } else {
      EXPECT_FALSE(q.weightStep) << c.body;
    }
    EXPECT_EQ(q.scaleBaudRate, c.baud) << c.body;
  }
}

TEST(CatalogProfile, WronglyTypedTextIsAbsentNotFatal)
{
  const CatalogProfile p = read(R"({"sell_by": 1, "default_unit": ["kg"], "scale_protocol": {"x": 1},
      "unit_system": "metric", "scale_enabled": true})");
  // A member with a default returns to it, while the optional ones stay empty. The valid members
  // after them are still read.
  EXPECT_EQ(p.sellBy, "unit");
  EXPECT_FALSE(p.defaultUnit);
  EXPECT_FALSE(p.scaleProtocol);
  EXPECT_EQ(p.unitSystem, "metric");
  EXPECT_TRUE(p.scaleEnabled);
}

TEST(CatalogProfile, WrittenInKeyOrderAndReadBack)
{
  // The members are given out of order on purpose, so the order checked below can only come from
  // toJson().
  const CatalogProfile p = read(R"({"scale_protocol": "cas", "sell_by": "weight", "units": ["kg", "g"],
      "weight_step": 0.05, "default_unit": "kg", "variable_measure_barcode": {"prefix": "20"},
      "size_systems": ["EU", "US"], "default_size_system": "EU", "scale_baud_rate": 9600, "scale_enabled": true})");
  // The step leaves as the number 0.05, not as text.
  EXPECT_EQ(p.toJson().dump(),
            R"({"variant_attributes":[],"sell_by":"weight","size_systems":["EU","US"],"default_size_system":"EU",)"
            R"("units":["kg","g"],"default_unit":"kg","weight_step":0.05,"variable_measure_barcode":{"prefix":"20"},)"
            R"("scale_enabled":true,"scale_protocol":"cas","scale_baud_rate":9600})");
  EXPECT_EQ(CatalogProfile::fromJson(p.toJson()), p);
  // Absent optional members are left out altogether; the lists and the two members with defaults
  // are written even when empty or false.
  EXPECT_EQ(CatalogProfile().toJson().dump(),
            R"({"variant_attributes":[],"sell_by":"unit","size_systems":[],"units":[],"scale_enabled":false})");
}

TEST(CatalogProfile, SizeHintsNeedTwoSystemsAndADefault)
{
  EXPECT_FALSE(read(R"({"size_systems": ["EU"], "default_size_system": "EU"})").hasSizeSystemHints());
  EXPECT_FALSE(read(R"({"size_systems": ["EU", "US"]})").hasSizeSystemHints());
  EXPECT_TRUE(read(R"({"size_systems": ["EU", "US"], "default_size_system": "EU"})").hasSizeSystemHints());
}

TEST(SizeChartHints, Lookups)
{
  // Holds entries that must be passed over: a text where a list belongs ("hip"), a list of texts
  // ("note") and a bare 7 among the shoe rows.
  const Json charts = Json::parse(R"({
    "women_numeric": {"eu": [34, 36, 38, 40], "us_ca": [2, 4, 6, 8], "bust_cm": [80, 84, 88], "note": ["x", "y", "z"],
                      "hip": "n/a"},
    "men_chest_waist": {"EU": [46, 48], "chest": [92, 96]},
    "shoes": {"men": [7, {"EU": 42, "US": 9, "note": "wide"}], "women": [{"eu": "38", "uk": 5, "cm": 24.5}]}
  })");
  // Aligned charts match by position: EU 38 is the third entry, so the hint takes the third of the
  // other columns, 6 and 88. EU 40 is the fourth and bust_cm has only three, so that column is
  // skipped. Shoe rows carry all their systems in one object.
  const struct { const char* system; const char* size; std::optional<QString> hint; } cases[] = {
      {"EU", "38", QStringLiteral("us/ca 6 · bust/cm 88")},       // lower-case column found, third entries
      {" eu ", "40", QStringLiteral("us/ca 8")},                  // bust list too short at that index
      {"EU", "48", QStringLiteral("chest 96")},                   // second aligned chart
      {"EU", "36.0", QStringLiteral("us/ca 4 · bust/cm 84")},     // numbers compare by value
      {"EU", "42", QStringLiteral("US 9")},                       // shoes, note left out
      {"UK", "5", QStringLiteral("EU 38 · CM 24.5")},             // women's shoes
      {"EU", "39", std::nullopt},
      {"JP", "38", std::nullopt},
      {"EU", "  ", std::nullopt},
  };
  for (const auto& c : cases)
    EXPECT_EQ(SizeChartHints::hintFor(QString::fromUtf8(c.system), &charts, QString::fromUtf8(c.size)), c.hint)
        << c.system << " " << c.size;
  // A missing chart set gives no hint, as does a size that is not found.
  EXPECT_EQ(SizeChartHints::hintFor(QStringLiteral("EU"), nullptr, QStringLiteral("38")), std::nullopt);

  // Text sizes must match exactly; women_numeric wins over shoes.
  const Json both = Json::parse(R"({"shoes": {"men": [{"EU": "M", "US": "9"}]}, "women_numeric": {"EU": [38], "US": [6]}})");
  EXPECT_EQ(SizeChartHints::hintFor(QStringLiteral("EU"), &both, QStringLiteral("m")), std::nullopt);
  EXPECT_EQ(SizeChartHints::hintFor(QStringLiteral("EU"), &both, QStringLiteral("M")), QStringLiteral("US 9"));
  const Json clash = Json::parse(R"({"shoes": {"men": [{"EU": 38, "US": 7}]}, "women_numeric": {"EU": [38], "US": [6]}})");
  // "38.0" equals 38 in both charts, and US 6 wins although the shoes come first in the JSON: the
  // order of search is fixed, not taken from the document.
  EXPECT_EQ(SizeChartHints::hintFor(QStringLiteral("EU"), &clash, QStringLiteral("38.0")), QStringLiteral("US 6"));
}

}  // namespace vel
