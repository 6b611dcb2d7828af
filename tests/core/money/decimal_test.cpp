/*
 * Checks fixed-point decimal arithmetic by exact text. Most cases turn strings into values through
 * D, run one operation and compare toString, so a wrong digit, sign or trailing zero shows at
 * once. The expected texts fix six fractional places as the finest step kept, with ties going away
 * from zero unless half-even rounding or truncation is called for. Further tables cover how text,
 * doubles and JSON values come in, where a refusal is an empty optional, and how values leave
 * again as text, double and JSON.
 */
#include "core/money/decimal.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <nlohmann/json.hpp>

#include <limits>
#include <stdexcept>

using vel::coerceDecimal;
using vel::Decimal;
using Json = nlohmann::ordered_json;

namespace {

// Unwraps parse so that expressions can be written without handling an empty optional. A mistyped
// literal throws invalid_argument, a type none of the EXPECT_THROW lines expects, so it cannot
// pass for the overflow or zero-division error under test.
Decimal D(const char* text)
{
  const auto d = Decimal::parse(text);
  if (!d) throw std::invalid_argument(text);
  return *d;
}

}  // namespace

TEST(Decimal, ArithmeticIsExactWhereDoublesDrift)
{
  EXPECT_EQ((Decimal(3) * D("0.1")).toString(), "0.3");
  EXPECT_EQ((D("0.1") + D("0.2")).toString(), "0.3");
  EXPECT_EQ((D("0.333") * D("10.5")).toString(), "3.4965");
  // In doubles this product is 114.99999999999999, and the difference on the next line is about
  // -2.8e-17 instead of zero.
  EXPECT_EQ((D("1.15") * 100).toString(), "115");
  EXPECT_EQ((D("0.3") - D("0.1") - D("0.2")).toString(), "0");
  EXPECT_EQ((D("-2.5") * D("0.4")).toString(), "-1");
  // Weighed line: 3-decimal weight times a 3-decimal unit price is exact.
  EXPECT_EQ((D("0.125") * D("12.345")).toString(), "1.543125");
  // Summing a tenth a thousand times stays exact.
  Decimal sum;
  // The same loop in doubles ends near 99.9999999999986, since each step adds its own rounding
  // error.
  for (int i = 0; i < 1000; ++i) sum += D("0.1");
  EXPECT_EQ(sum, Decimal(100));
}

TEST(Decimal, ProductAndQuotientRoundHalfAwayAtSixPlaces)
{
  // The exact product is rounded once, to the sixth place: 0.000001 times 0.5 is half a step and
  // goes up to 0.000001, while times 0.4 it is under half and becomes 0. The sign plays no part in
  // the choice, only in the result.
  const struct { const char* a; const char* b; const char* product; } mul[] = {
      {"0.0000005", "1", "0.000001"},      // parse already rounds the seventh place
      {"0.000001", "0.5", "0.000001"},     // half a millionth rounds away
      {"-0.000001", "0.5", "-0.000001"},
      {"0.000001", "0.4", "0"},
      {"123456.789", "1000", "123456789"},
  };
  for (const auto& c : mul) EXPECT_EQ((D(c.a) * D(c.b)).toString(), c.product) << c.a << " * " << c.b;

  // 2/3 is 0.6666666..., so the sixth place rounds up to 0.666667. A minus on either operand gives
  // the same digits, which a rounding that always went upward would not.
  const struct { const char* a; const char* b; const char* quotient; } div[] = {
      {"1", "3", "0.333333"},
      {"2", "3", "0.666667"},
      {"-2", "3", "-0.666667"},
      {"2", "-3", "-0.666667"},
      {"10", "4", "2.5"},
      {"0.000001", "2", "0.000001"},  // exactly half: away from zero
      {"-0.000001", "2", "-0.000001"},
  };
  for (const auto& c : div) EXPECT_EQ((D(c.a) / D(c.b)).toString(), c.quotient) << c.a << " / " << c.b;

  EXPECT_THROW(D("1") / Decimal(), std::domain_error);
}

TEST(Decimal, OverflowThrowsInsteadOfWrapping)
{
  // The square is near 10^48 and must throw. The sum, about 2 x 10^24, is past what parse accepts
  // yet still fits, so the limit on text is tighter than the limit on results.
  const Decimal big = D("999999999999999999999999");  // just below the parse limit
  EXPECT_THROW(big * big, std::overflow_error);
  EXPECT_THROW(Decimal::fromRaw(std::numeric_limits<Decimal::Raw>::max()) + D("0.000001"), std::overflow_error);
  EXPECT_NO_THROW(big + big);
}

TEST(Decimal, ParseTable)
{
  // An empty out means the text must be refused. Too many places are no reason to refuse:
  // 0.0000015 is 1.5 millionths and becomes 2 millionths, and 1e-400 simply becomes 0. Too large a
  // value is refused, not clamped.
  const struct { const char* in; std::optional<const char*> out; } cases[] = {
      {"12", "12"},
      {"12.50", "12.5"},
      {"-0.5", "-0.5"},
      {"+3", "3"},
      {".5", "0.5"},
      {"5.", "5"},
      {"007.0100", "7.01"},
      {"1e3", "1000"},
      {"1.5E-2", "0.015"},
      {"2.5e+1", "25"},
      {"0.0000004", "0"},          // below half a millionth
      {"0.00000049999", "0"},
      {"0.0000015", "0.000002"},   // seventh place rounds half away
      {"-0.0000015", "-0.000002"},
      {"1e-400", "0"},
      {"-0", "0"},
      {"999999999999999999999999", "999999999999999999999999"},
      {"1e24", std::nullopt},      // too large
      {"", std::nullopt},
      {"-", std::nullopt},
      {".", std::nullopt},
      {"1e", std::nullopt},
      {"1.2.3", std::nullopt},
      {" 1", std::nullopt},        // the byte form is strict; QString form trims
      {"0x10", std::nullopt},
      {"1,5", std::nullopt},
      {"abc", std::nullopt},
      {"NaN", std::nullopt},
      {"inf", std::nullopt},
  };
  for (const auto& c : cases) {
    const auto d = Decimal::parse(c.in);
    if (c.out) {
      ASSERT_TRUE(d.has_value()) << c.in;
      EXPECT_EQ(d->toString(), *c.out) << c.in;
    } else {
      // The streamed text is evaluated only when the expectation fails, that is when d holds a
      // value, so the dereference never meets an empty optional.
      EXPECT_FALSE(d.has_value()) << c.in << " read as " << d->toString().toStdString();
    }
  }
}

TEST(Decimal, TextFormTrimsAndReadsArabicDigits)
{
  // The QString form takes blanks at the ends, Arabic and Persian digits and the Arabic decimal
  // separator U+066B. The grouping mark U+066C is refused, so 1٬234 is not read as some other
  // number.
  const struct { QString in; std::optional<const char*> out; } cases[] = {
      {QStringLiteral("  12.5 "), "12.5"},
      {QStringLiteral("\u0661\u0662\u066B\u0665\u0660"), "12.5"},  // ١٢٫٥٠
      {QStringLiteral("\u06F7"), "7"},                                // Persian ۷
      {QStringLiteral("\u0661\u066C\u0662\u0663\u0664"), std::nullopt},  // grouping is refused
      {QStringLiteral("   "), std::nullopt},
      {QStringLiteral("12 SAR"), std::nullopt},
  };
  for (const auto& c : cases) {
    const auto d = Decimal::parse(c.in);
    if (c.out) {
      ASSERT_TRUE(d.has_value()) << c.in.toStdString();
      EXPECT_EQ(d->toString(), *c.out);
    } else {
      EXPECT_FALSE(d.has_value()) << c.in.toStdString();
    }
  }
}

TEST(Decimal, RoundHalfAwayFromZeroTable)
{
  // 9.995 carries through to 10.00, printed as 10. The seven-place 1.2345675 is already 1.234568
  // after parsing, so rounding to six places leaves it. A negative count of places acts as zero:
  // 2.5 to -1 gives 3.
  const struct { const char* in; int places; const char* out; } cases[] = {
      {"2.345", 2, "2.35"},  {"-2.345", 2, "-2.35"}, {"2.344999", 2, "2.34"},
      {"2.499", 2, "2.5"},   {"3.14159", 2, "3.14"}, {"12.3456", 3, "12.346"},
      {"1.005", 2, "1.01"},  {"0.5", 0, "1"},        {"-0.5", 0, "-1"},
      {"0.4999", 0, "0"},    {"7", 2, "7"},          {"1.2345675", 6, "1.234568"},
      {"9.995", 2, "10"},    {"-0.004", 2, "0"},     {"2.5", -1, "3"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(D(c.in).roundHalfAwayFromZero(c.places).toString(), c.out) << c.in << " to " << c.places;
}

TEST(Decimal, RoundHalfEvenTable)
{
  // Only an exact tie looks at the digit before it: 2.345 keeps the even 4, 2.355 goes up to the
  // even 6. 2.3451 is past the tie and rounds up to 2.35 as usual.
  const struct { const char* in; int places; const char* out; } cases[] = {
      {"2.345", 2, "2.34"}, {"2.355", 2, "2.36"}, {"-2.345", 2, "-2.34"}, {"-2.355", 2, "-2.36"},
      {"2.3451", 2, "2.35"}, {"0.5", 0, "0"},     {"1.5", 0, "2"},        {"2.5", 0, "2"},
      {"-1.5", 0, "-2"},     {"2.344", 2, "2.34"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(D(c.in).roundHalfEven(c.places).toString(), c.out) << c.in << " to " << c.places;
}

TEST(Decimal, TruncateTable)
{
  // Truncation goes toward zero on both sides: -2.349 becomes -2.34, where a floor would give
  // -2.35.
  const struct { const char* in; int places; const char* out; } cases[] = {
      {"2.349", 2, "2.34"}, {"-2.349", 2, "-2.34"}, {"7.9", 0, "7"}, {"-7.9", 0, "-7"}, {"0.000999", 3, "0"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(D(c.in).truncate(c.places).toString(), c.out) << c.in << " to " << c.places;
}

TEST(Decimal, TextForms)
{
  EXPECT_EQ(Decimal().toString(), "0");
  EXPECT_EQ(D("-0.000001").toString(), "-0.000001");
  EXPECT_EQ(D("1234567890123.5").toString(), "1234567890123.5");
  // toFixed pads with zeros or rounds half away to reach the count of places, while toString drops
  // trailing zeros.
  EXPECT_EQ(D("12.5").toFixed(2), "12.50");
  EXPECT_EQ(D("12").toFixed(3), "12.000");
  EXPECT_EQ(D("2.345").toFixed(2), "2.35");
  EXPECT_EQ(D("-0.004").toFixed(2), "0.00");  // a zero result carries no sign
  EXPECT_EQ(D("-0.005").toFixed(2), "-0.01");
  EXPECT_EQ(D("12.7").toFixed(0), "13");
  EXPECT_EQ(D("-7.9").toInt(), -7);
  EXPECT_DOUBLE_EQ(D("0.1").toDouble(), 0.1);
}

// A value becomes the double nearest it, the one its text reads as, on both
// sides of the whole numbers a double holds exactly.
TEST(Decimal, ToDoubleIsTheDoubleItsTextReadsAs)
{
  for (const char* text : {"0.1", "0.3", "12.345", "-7.000001", "80.5", "999999.999999", "9007199254.740991",
                           "9007199254.740993", "-9007199254.740993", "123456789012345678.5", "0"}) {
    const std::string exact = D(text).toStdString();
    // Compared bit for bit, without a tolerance. 9007199254.740993 is 2^53 + 1 in millionths, a
    // count no double holds, so turning the count into a double before dividing would round twice.
    EXPECT_EQ(D(text).toDouble(), std::strtod(exact.c_str(), nullptr)) << text;
  }
}

TEST(Decimal, JsonForms)
{
  // Whole values are integers, others reals whose text is the exact decimal.
  EXPECT_EQ(D("15").toJson().dump(), "15");
  // The JSON type is checked besides the text, because a reader may treat 15 and 15.0 differently.
  // toJsonReal, further down, is the form that stays real for whole values.
  EXPECT_TRUE(D("15").toJson().is_number_integer());
  EXPECT_EQ(D("12.5").toJson().dump(), "12.5");
  EXPECT_EQ(D("2.5").toJson().dump(), "2.5");
  EXPECT_EQ((Decimal(3) * D("0.1")).toJson().dump(), "0.3");
  EXPECT_EQ(D("0.333").toJson().dump(), "0.333");
  EXPECT_EQ(D("123456789.123456").toJson().dump(), "123456789.123456");
  EXPECT_EQ(D("15").toJsonReal().dump(), "15.0");
  EXPECT_EQ(D("-0.01").toJsonReal().dump(), "-0.01");
  // A fraction past 2^53 lands on a whole double: written as the integer it
  // reads back as, so writing it again gives the same text.
  for (const char* big : {"9999999999999990.25", "-9999999999999990.25"}) {
    // Between 2^53 and 2^54 doubles lie 2 apart, so 9999999999999990.25 lands on 9999999999999990.
    SCOPED_TRACE(big);
    const Json once = D(big).toJson();
    EXPECT_TRUE(once.is_number_integer());
    EXPECT_EQ(coerceDecimal(once)->toJson().dump(), once.dump());
  }
}

TEST(Decimal, FromDoubleKeepsTheDigitsTheSenderWrote)
{
  // The double nearest 1.005 is slightly below it, yet the result is 1.005: the short decimal form
  // of the double is what counts, not its full binary expansion. 1.5e-7 is under half a millionth
  // and becomes 0.
  EXPECT_EQ(Decimal::fromDouble(0.1)->toString(), "0.1");
  EXPECT_EQ(Decimal::fromDouble(12.345)->toString(), "12.345");
  EXPECT_EQ(Decimal::fromDouble(1.005)->toString(), "1.005");
  EXPECT_EQ(Decimal::fromDouble(1e21)->toString(), "1000000000000000000000");
  EXPECT_EQ(Decimal::fromDouble(1.5e-7)->toString(), "0");
  EXPECT_FALSE(Decimal::fromDouble(std::numeric_limits<double>::infinity()));
  EXPECT_FALSE(Decimal::fromDouble(std::numeric_limits<double>::quiet_NaN()));
  EXPECT_FALSE(Decimal::fromDouble(1e300));
  // A number in a parsed document reads back as written.
  const Json doc = Json::parse(R"({"a": 19.99, "b": 0.07})");
  EXPECT_EQ((*coerceDecimal(doc["a"]) + *coerceDecimal(doc["b"])).toString(), "20.06");
}

TEST(Decimal, CoerceDecimalTable)
{
  // 0.1 + 0.2 is 0.30000000000000004 as a double and comes back as 0.3 at six places. The largest
  // unsigned value would turn negative if it were read as a signed one. Text follows the trimming
  // form of parse.
  const struct { const char* name; Json in; std::optional<const char*> out; } cases[] = {
      {"integer", 42, "42"},
      {"negative integer", -7, "-7"},
      {"unsigned beyond int64", Json(std::numeric_limits<quint64>::max()), "18446744073709551615"},
      {"real", 12.5, "12.5"},
      {"real with drift", 0.1 + 0.2, "0.3"},
      {"text", "12.50", "12.5"},
      {"text with blanks", " 3.25 ", "3.25"},
      {"Arabic digits", "\u0665\u066B\u0662\u0665", "5.25"},
      {"true", true, "1"},
      {"false", false, "0"},
      {"null", nullptr, std::nullopt},
      {"empty text", "", std::nullopt},
      {"blank text", "  ", std::nullopt},
      {"word", "twelve", std::nullopt},
      {"hex text", "0x1F", std::nullopt},
      {"object", Json::object({{"a", 1}}), std::nullopt},
      {"array", Json::array({1}), std::nullopt},
  };
  for (const auto& c : cases) {
    const auto d = coerceDecimal(c.in);
    if (c.out) {
      ASSERT_TRUE(d.has_value()) << c.name;
      EXPECT_EQ(d->toString(), *c.out) << c.name;
    } else {
      EXPECT_FALSE(d.has_value()) << c.name;
    }
  }
}

TEST(Decimal, Comparison)
{
  EXPECT_LT(D("0.1"), D("0.2"));
  EXPECT_GT(D("-0.1"), D("-0.2"));
  EXPECT_EQ(D("1.50"), D("1.5"));
  EXPECT_TRUE(D("0") == 0);
  EXPECT_TRUE(D("2.000001") > 2);
  EXPECT_TRUE(D("-3").isNegative());
  EXPECT_TRUE(D("3.000").isWhole());
  EXPECT_FALSE(D("3.001").isWhole());
  EXPECT_EQ(D("-3.5").abs(), D("3.5"));
}
