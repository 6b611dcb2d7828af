/*
 * Runs hintFor over small JSON charts and checks which sizes it finds beside a given one. The
 * table of cases shares one document: a size is looked up in the system's column, and its index
 * there picks the entries of the other columns. After the table come a null chart and two
 * documents in which a shoe chart and a numeric chart compete.
 */
#include "features/menu/data/models/size_chart_hints.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace vel {
using Json = nlohmann::ordered_json;

TEST(SizeChartHints, Lookups)
{
  // For EU 38 the index is 2, so us_ca gives 6 and bust_cm gives 88. The note list has an entry
  // there too but stays out of the hint, and hip is a text, not a list.
  const Json charts = Json::parse(R"({
    "women_numeric": {"eu": [34, 36, 38, 40], "us_ca": [2, 4, 6, 8], "bust_cm": [80, 84, 88], "note": ["x", "y", "z"],
                      "hip": "n/a"},
    "men_chest_waist": {"EU": [46, 48], "chest": [92, 96]},
    "shoes": {"men": [7, {"EU": 42, "US": 9, "note": "wide"}], "women": [{"eu": "38", "uk": 5, "cm": 24.5}]}
  })");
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
  EXPECT_EQ(SizeChartHints::hintFor(QStringLiteral("EU"), nullptr, QStringLiteral("38")), std::nullopt);

  // Text sizes must match exactly; women_numeric wins over shoes.
  const Json both = Json::parse(R"({"shoes": {"men": [{"EU": "M", "US": "9"}]}, "women_numeric": {"EU": [38], "US": [6]}})");
  // A system name matches in any case (" eu " works above), but a text size does not: "m" is not
  // "M".
  EXPECT_EQ(SizeChartHints::hintFor(QStringLiteral("EU"), &both, QStringLiteral("m")), std::nullopt);
  EXPECT_EQ(SizeChartHints::hintFor(QStringLiteral("EU"), &both, QStringLiteral("M")), QStringLiteral("US 9"));
  // Both charts hold EU 38, and "38.0" equals that number. The numeric chart's US 6 is expected,
  // not the shoe chart's US 7.
  const Json clash = Json::parse(R"({"shoes": {"men": [{"EU": 38, "US": 7}]}, "women_numeric": {"EU": [38], "US": [6]}})");
  EXPECT_EQ(SizeChartHints::hintFor(QStringLiteral("EU"), &clash, QStringLiteral("38.0")), QStringLiteral("US 6"));
}

}  // namespace vel
