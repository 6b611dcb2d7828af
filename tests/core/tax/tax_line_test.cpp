// Tax lines read from JSON, written back, labelled, and the split rule.
#include <gtest/gtest.h>

#include "core/tax/tax_line.h"
#include "money_fixture.h"

namespace vel {
using vtest::dec;
using Json = nlohmann::ordered_json;

namespace {

TEST(TaxLine, ListFromSkipsWhatDoesNotRead)
{
  EXPECT_TRUE(TaxLine::listFrom(Json::object()).isEmpty());
  EXPECT_TRUE(TaxLine::listFrom(Json("x")).isEmpty());
  const auto lines = TaxLine::listFrom(Json::parse(R"([
    {"type": "vat", "rate": 15, "amount": 16.5},
    {"type": " ", "amount": "1.25"},
    {"type": "tourism", "name_en": "Tourism fee", "rate": "2.5", "amount": 2.75},
    {"type": "fee", "rate": 1},
    {"type": "fee", "amount": "n/a"},
    7, null
  ])"));
  // Kept are the VAT line, the line with the blank type and the tourism fee; a missing amount, an
  // unreadable amount, a bare number and null each drop their element without stopping the read.
  ASSERT_EQ(lines.size(), 3);
  EXPECT_EQ(lines[0].amount, dec("16.5"));
  EXPECT_EQ(lines[1].type, QString("vat")) << "a blank type is VAT";
  EXPECT_EQ(lines[1].rate, 0) << "no rate reads as 0";
  EXPECT_EQ(lines[1].labelWithRate(false), QString("VAT")) << "rate 0: the label alone";
  EXPECT_EQ(lines[2].rate, dec("2.5"));

  // Numbers are written as they are held; names only when set.
  EXPECT_EQ(lines[0].toJson().dump(), R"({"type":"vat","rate":15,"amount":16.5})");
  EXPECT_EQ(lines[2].toJson().dump(), R"({"type":"tourism","name_en":"Tourism fee","rate":2.5,"amount":2.75})");
  // vat() fills in both names itself, while the VAT line read above has none and so writes none.
  EXPECT_EQ(TaxLine::vat(15, dec("16.50")).toJson().dump(),
            R"({"type":"vat","name_ar":"ضريبة القيمة المضافة","name_en":"VAT","rate":15,"amount":16.5})");
  EXPECT_EQ(TaxLine::fromJson(lines[2].toJson()), lines[2]);
}

TEST(TaxLine, Labels)
{
  struct Case {
    const char* name;
    TaxLine line;
    const char* en;
    const char* ar;
  };
  // label() trims a name and passes over a blank one. A missing language falls back to the other
  // name and only then to the type, except that a nameless vat line has a built-in label in each
  // language.
  const std::vector<Case> cases = {
      {"VAT without names", TaxLine{"vat", std::nullopt, std::nullopt, 15, 0}, "VAT", "ضريبة القيمة المضافة"},
      {"VAT with blank names", TaxLine{"vat", QString(" "), QString(""), 15, 0}, "VAT", "ضريبة القيمة المضافة"},
      {"only an Arabic name", TaxLine{"tourism", QString(" رسوم "), std::nullopt, 5, 0}, "رسوم", "رسوم"},
      {"only an English name", TaxLine{"tourism", std::nullopt, QString("Fee"), 5, 0}, "Fee", "Fee"},
      {"both names", TaxLine{"tourism", QString("رسوم"), QString("Fee"), 5, 0}, "Fee", "رسوم"},
      {"no names: the type", TaxLine{"municipality", std::nullopt, std::nullopt, 5, 0}, "municipality", "municipality"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(c.line.label(false), QString(c.en)) << c.name;
    EXPECT_EQ(c.line.label(true), QString(c.ar)) << c.name;
  }
  EXPECT_EQ((TaxLine{"vat", std::nullopt, std::nullopt, 15, 0}.labelWithRate(true)),
            QString("ضريبة القيمة المضافة (15%)"));
  // The rate is shown at two places with the half going up, 2.345 to 2.35, and without padding, as
  // 15 above.
  EXPECT_EQ((TaxLine{"fee", std::nullopt, QString("Fee"), dec("2.345"), 0}.labelWithRate(false)), QString("Fee (2.35%)"));
}

TEST(TaxLine, SplitOnlyWhenTwoOrMoreAddUpToTheTotal)
{
  const QList<TaxLine> two{TaxLine::vat(15, dec("16.50")), TaxLine{"tourism", std::nullopt, std::nullopt, 2, dec("2.75")}};
  EXPECT_TRUE(TaxLine::shouldSplit(two, dec("19.25")));
  // The lines add up to 16.50 + 2.75 = 19.25. A gap of 0.0109 still passes, while 0.011 fails on
  // either side, as 19.239 and 19.261 show.
  EXPECT_TRUE(TaxLine::shouldSplit(two, dec("19.2391")));
  EXPECT_FALSE(TaxLine::shouldSplit(two, dec("19.239")));
  EXPECT_FALSE(TaxLine::shouldSplit(two, dec("19.261")));
  // One line that equals the total is not split, since there is nothing to break down.
  EXPECT_FALSE(TaxLine::shouldSplit({two[0]}, dec("16.50")));
  EXPECT_FALSE(TaxLine::shouldSplit({}, 0));
}

}  // namespace

}  // namespace vel
