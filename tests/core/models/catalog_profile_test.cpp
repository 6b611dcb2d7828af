/*
 * Checks how a catalogue profile is read from JSON and written back. Reading is lenient: a member
 * of the wrong type falls back to its default or to absent, and the others are still read. Writing
 * uses one fixed member order and leaves out absent optional members. The two must fit together,
 * since a written profile has to read back as an equal one.
 */
#include "core/models/catalog_profile.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace vel {
using Json = nlohmann::ordered_json;

namespace {

// Malformed JSON throws in parse, so a typing error in a test body cannot pass for a profile of
// defaults.
CatalogProfile readProfile(const char* text) { return CatalogProfile::fromJson(Json::parse(text)); }

}  // namespace

TEST(CatalogProfile, DefaultsAndLenientMembers)
{
  const CatalogProfile empty = readProfile("{}");
  EXPECT_EQ(empty, CatalogProfile());
  EXPECT_EQ(empty.sellBy, "unit");
  EXPECT_FALSE(empty.sellsByWeight());
  EXPECT_TRUE(readProfile(R"({"sell_by": "weight"})").sellsByWeight());

  const CatalogProfile p = readProfile(R"({"variant_attributes": ["size", "", 3, null], "units": "kg",
      "weight_step": "0.05", "scale_enabled": 1, "scale_baud_rate": "9600", "variable_measure_barcode": [1]})");
  // Within a list the number 3 becomes the text "3", while the empty text and null are dropped.
  EXPECT_EQ(p.variantAttributes, QStringList({"size", "3"}));
  // A single text is not taken as a list of one.
  EXPECT_TRUE(p.units.isEmpty());
  EXPECT_EQ(p.weightStep, Decimal::parse("0.05"));
  // Only a JSON boolean switches the scale on; the number 1 does not.
  EXPECT_FALSE(p.scaleEnabled);
  EXPECT_EQ(p.scaleBaudRate, 9600);
  EXPECT_FALSE(p.variableMeasureBarcode);

  // nullopt means the member must be absent. The baud rate has to be whole: 9600 and " 19200 " are
  // read, but 9600.0 is a floating-point number in JSON and is refused, as is "96.5". The last
  // step is written with Arabic digits and the Arabic decimal separator and reads as 0.1.
  const struct { const char* body; std::optional<const char*> step; std::optional<qint64> baud; } cases[] = {
      {R"({"weight_step": 0.005, "scale_baud_rate": 9600})", "0.005", 9600},
      {R"({"weight_step": "heavy", "scale_baud_rate": 9600.0})", std::nullopt, std::nullopt},
      {R"({"weight_step": true, "scale_baud_rate": "96.5"})", std::nullopt, std::nullopt},
      {R"({"weight_step": "\u0660\u066B\u0661", "scale_baud_rate": " 19200 "})", "0.1", 19200},
  };
  for (const auto& c : cases) {
    const CatalogProfile q = readProfile(c.body);
    if (c.step) {
      // This must be an ASSERT, because the next line dereferences the step.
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
  const CatalogProfile p = readProfile(R"({"sell_by": 1, "default_unit": ["kg"], "scale_protocol": {"x": 1},
      "unit_system": "metric", "scale_enabled": true})");
  // A single text member does not convert a number: 1 gives the default "unit" and not "1", unlike
  // the entries of a list.
  EXPECT_EQ(p.sellBy, "unit");
  EXPECT_FALSE(p.defaultUnit);
  EXPECT_FALSE(p.scaleProtocol);
  EXPECT_EQ(p.unitSystem, "metric");
  EXPECT_TRUE(p.scaleEnabled);
}

TEST(CatalogProfile, WrittenInKeyOrderAndReadBack)
{
  const CatalogProfile p = readProfile(R"({"scale_protocol": "cas", "sell_by": "weight", "units": ["kg", "g"],
      "weight_step": 0.05, "default_unit": "kg", "variable_measure_barcode": {"prefix": "20"},
      "size_systems": ["EU", "US"], "default_size_system": "EU", "scale_baud_rate": 9600, "scale_enabled": true})");
  // The input has its members in another order, so the order here comes from toJson. unit_system
  // was not given and is missing, but the empty variant_attributes is written as [].
  EXPECT_EQ(p.toJson().dump(),
            R"({"variant_attributes":[],"sell_by":"weight","size_systems":["EU","US"],"default_size_system":"EU",)"
            R"("units":["kg","g"],"default_unit":"kg","weight_step":0.05,"variable_measure_barcode":{"prefix":"20"},)"
            R"("scale_enabled":true,"scale_protocol":"cas","scale_baud_rate":9600})");
  EXPECT_EQ(CatalogProfile::fromJson(p.toJson()), p);
  EXPECT_EQ(CatalogProfile().toJson().dump(),
            R"({"variant_attributes":[],"sell_by":"unit","size_systems":[],"units":[],"scale_enabled":false})");
}

TEST(CatalogProfile, EveryWrittenFormReadsBackAsTheSameProfile)
{
  // Each row leaves a different set of optional members out, or holds a
  // value whose written form differs from what came (a text step, a text
  // baud rate), so the cached user's copy must read back unchanged.
  const char* bodies[] = {
      "{}",
      R"({"sell_by": "weight", "weight_step": "0.05", "scale_baud_rate": "9600"})",
      R"({"weight_step": 0.125, "default_unit": "g", "unit_system": "metric", "units": ["g", "", "kg"]})",
      R"({"size_systems": ["EU", "US", "UK"], "default_size_system": "US", "variant_attributes": ["size", "color"]})",
      R"({"variable_measure_barcode": {"prefixes": ["2"], "prefix_digits": "1", "note": null}, "scale_enabled": true,
          "scale_protocol": "cas"})",
      R"({"sell_by": null, "scale_enabled": "yes", "weight_step": "heavy", "variable_measure_barcode": "20"})",
  };
  for (const char* body : bodies) {
    const CatalogProfile p = readProfile(body);
    const Json written = p.toJson();
    EXPECT_EQ(CatalogProfile::fromJson(written), p) << body;
    // Writing a second time must give the same text, so a profile that is read and saved
    // repeatedly does not drift.
    EXPECT_EQ(CatalogProfile::fromJson(written).toJson().dump(), written.dump()) << body;
  }
  // The step came as a text and is written as a number, without quotes and without binary rounding
  // digits.
  EXPECT_EQ(readProfile(R"({"weight_step": "0.05"})").toJson()["weight_step"].dump(), "0.05");
}

TEST(CatalogProfile, SizeHintsNeedTwoSystemsAndADefault)
{
  // A default alone is not enough: with one system there is nothing to convert between.
  EXPECT_FALSE(readProfile(R"({"size_systems": ["EU"], "default_size_system": "EU"})").hasSizeSystemHints());
  EXPECT_FALSE(readProfile(R"({"size_systems": ["EU", "US"]})").hasSizeSystemHints());
  EXPECT_TRUE(readProfile(R"({"size_systems": ["EU", "US"], "default_size_system": "EU"})").hasSizeSystemHints());
}

}  // namespace vel
