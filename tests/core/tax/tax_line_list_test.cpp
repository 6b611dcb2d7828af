/*
 * Parses one mixed JSON array with TaxLine::listFrom, checks which elements become lines and how
 * their fields are cleaned, then checks the text toJson writes for them.
 */
#include "core/tax/tax_line.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

using vel::TaxLine;
using Json = nlohmann::ordered_json;

TEST(TaxLine, ListFromSkipsWhatHasNoAmount)
{
  const auto lines = TaxLine::listFrom(Json::parse(R"([
      {"type": " service ", "name_ar": "خدمة", "rate": "10", "amount": "4.35"},
      {"amount": 0.15},
      {"type": "vat", "amount": "n/a"},
      {"type": "vat"},
      "vat", 5, null,
      {"type": 7, "name_en": "Municipal", "rate": 2.5, "amount": "\u0661\u066B\u0665"}])"));
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[0].type, "service");
  EXPECT_EQ(lines[0].nameAr, QStringLiteral("خدمة"));
  EXPECT_EQ(lines[0].amount.toString(), "4.35");
  EXPECT_EQ(lines[1].type, "vat");
  EXPECT_EQ(lines[1].rate.toString(), "0");
  EXPECT_EQ(lines[2].type, "7");
  // The escapes spell Arabic-Indic 1, the Arabic decimal separator and Arabic-Indic 5, so the text
  // reads as 1.5.
  EXPECT_EQ(lines[2].amount.toString(), "1.5");
  EXPECT_TRUE(TaxLine::listFrom(Json::parse(R"({"a": {"amount": 1}})")).empty());

  // The rate came in as the text "10" and goes out as a number.
  EXPECT_EQ(lines[0].toJson().dump(), R"({"type":"service","name_ar":"خدمة","rate":10,"amount":4.35})");
  EXPECT_EQ(lines[1].toJson().dump(), R"({"type":"vat","rate":0,"amount":0.15})");
  EXPECT_EQ(lines[2].toJson().dump(), R"({"type":"7","name_en":"Municipal","rate":2.5,"amount":1.5})");
}
