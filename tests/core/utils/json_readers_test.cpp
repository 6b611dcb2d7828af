/*
 * Pins down how loosely typed JSON values are turned into integers, reals, booleans, texts, lists
 * of objects and UTC times. The scalar and time readers return an optional: nullopt means the
 * value could not be read, which keeps it apart from a real 0, false or empty text. jsonField
 * yields null for a missing field, and the coercers take null as "no value", so the two can be
 * chained without a check in between. The tests are independent of one another; the one that
 * changes the process-wide locale puts it back.
 */
#include "core/utils/json_readers.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cmath>
#include <limits>

using vel::coerceBool;
using vel::coerceDateTime;
using vel::coerceDouble;
using vel::coerceInt;
using vel::coerceMapList;
using vel::coerceNum;
using vel::coerceString;
using vel::JsonNumber;
using Json = nlohmann::ordered_json;

namespace {

// JSON text cannot spell NaN or infinity, so these values are built in memory rather than parsed.
const Json kNaN = std::numeric_limits<double>::quiet_NaN();
const Json kInf = std::numeric_limits<double>::infinity();

struct IntCase {
  const char* name;
  Json in;
  std::optional<qint64> out;
};

}  // namespace

TEST(CoerceInt, Table)
{
  // Fractions are cut toward zero, so 12.9 gives 12 and -3.5 gives -3, as numbers and as text
  // alike. Values outside the qint64 range give nullopt instead of wrapping: the largest quint64
  // must not come out as -1. Underflow is not an error, so 1e-400 is 0. Only ASCII digits count,
  // although non-breaking spaces are trimmed like ordinary blanks.
  const std::vector<IntCase> cases = {
      {"int", 42, 42},
      {"negative int", -7, -7},
      {"double truncates", 12.9, 12},
      {"negative double truncates toward zero", -3.5, -3},
      {"text with blanks", " 12 ", 12},
      {"text decimal", "12.9", 12},
      {"text negative decimal", "-3.5", -3},
      {"text plus sign", "+5", 5},
      {"text hex", "0x1F", 31},
      {"text negative hex", "-0x10", -16},
      {"text exponent", "1e3", 1000},
      {"text leading dot", ".5", 0},
      {"true", true, 1},
      {"false", false, 0},
      {"null", nullptr, std::nullopt},
      {"empty text", "", std::nullopt},
      {"blank text", "   ", std::nullopt},
      {"letters", "abc", std::nullopt},
      {"trailing garbage", "12abc", std::nullopt},
      {"two signs", "--1", std::nullopt},
      {"bare hex prefix", "0x", std::nullopt},
      {"grouping comma", "1,000", std::nullopt},
      {"list", Json::array({1}), std::nullopt},
      {"object", Json::object({{"a", 1}}), std::nullopt},
      {"int64 max text", "9223372036854775807", std::numeric_limits<qint64>::max()},
      {"int64 min text", "-9223372036854775808", std::numeric_limits<qint64>::min()},
      {"beyond int64 text", "9223372036854775808", std::nullopt},
      {"far beyond int64 text", "123456789012345678901234567890", std::nullopt},
      {"hex beyond int64", "0x1FFFFFFFFFFFFFFFF", std::nullopt},
      {"unsigned beyond int64", Json(std::numeric_limits<quint64>::max()), std::nullopt},
      {"unsigned in range", Json(quint64(5)), 5},
      {"huge double", 1e300, std::nullopt},
      {"1e400 text", "1e400", std::nullopt},
      {"1e-400 text underflows to zero", "1e-400", 0},
      {"NaN text", "NaN", std::nullopt},
      {"Infinity text", "Infinity", std::nullopt},
      {"inf text", "-inf", std::nullopt},
      {"NaN number", kNaN, std::nullopt},
      {"inf number", kInf, std::nullopt},
      {"Arabic-Indic digits are not read", "\u0661\u0662", std::nullopt},
      {"Persian digits are not read", "\u06F1\u06F2", std::nullopt},
      {"fullwidth digits are not read", "\uFF11\uFF12", std::nullopt},
      {"non-breaking spaces trimmed", "\u00A012\u00A0", 12},
  };
  for (const auto& c : cases) {
    // The name identifies the row when a check fails, since several inputs look alike or cannot be
    // printed clearly.
    EXPECT_EQ(coerceInt(c.in), c.out) << c.name;
  }
}

TEST(CoerceNum, KeepsIntegerOrRealKind)
{
  // The spelling of a text decides its kind: "5" is an integer and "5.0" a real, though both have
  // the same value.
  EXPECT_EQ(coerceNum(Json(5)), JsonNumber::fromInt(5));
  EXPECT_EQ(coerceNum(Json("5")), JsonNumber::fromInt(5));
  EXPECT_EQ(coerceNum(Json("5.0")), JsonNumber::fromDouble(5.0));
  EXPECT_EQ(coerceNum(Json(2.5)), JsonNumber::fromDouble(2.5));
  EXPECT_EQ(coerceNum(Json(true)), JsonNumber::fromInt(1));
  // A long decimal integer falls back to a real rather than being lost.
  const auto big = coerceNum(Json("123456789012345678901234567890"));
  // The checks below dereference the optional, so the test has to stop here if it is empty.
  ASSERT_TRUE(big.has_value());
  EXPECT_FALSE(big->isInteger());
  EXPECT_DOUBLE_EQ(big->toDouble(), 1.2345678901234568e29);
  EXPECT_EQ(coerceNum(Json("")), std::nullopt);
  EXPECT_EQ(coerceNum(Json::array()), std::nullopt);
}

TEST(CoerceDouble, Table)
{
  EXPECT_EQ(coerceDouble(Json(" 2.75 ")), 2.75);
  EXPECT_EQ(coerceDouble(Json("3")), 3.0);
  // A point may end the number as long as a digit comes before it; a lone point, or an exponent
  // with digits missing on either side, is refused.
  EXPECT_EQ(coerceDouble(Json("5.")), 5.0);
  EXPECT_EQ(coerceDouble(Json("-1.5E2")), -150.0);
  EXPECT_EQ(coerceDouble(Json(false)), 0.0);
  EXPECT_EQ(coerceDouble(Json("1e400")), std::nullopt);
  EXPECT_EQ(coerceDouble(Json("nan")), std::nullopt);
  EXPECT_EQ(coerceDouble(Json("1.2.3")), std::nullopt);
  EXPECT_EQ(coerceDouble(Json("e5")), std::nullopt);
  EXPECT_EQ(coerceDouble(Json("1e")), std::nullopt);
  EXPECT_EQ(coerceDouble(Json(".")), std::nullopt);
  EXPECT_EQ(coerceDouble(Json(nullptr)), std::nullopt);
  // A fraction too small for a double rounds to 0.0 and still counts as read, whereas 1e400 above
  // is refused.
  EXPECT_EQ(coerceDouble(Json("0.000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000001")), 0.0);
}

TEST(CoerceDouble, DecimalPointIgnoresProcessLocale)
{
  // A default-constructed QLocale copies the current default, kept here for restoring. The checks
  // are EXPECT rather than ASSERT, so a failure still reaches the restoring line and German does
  // not leak into later tests.
  const QLocale before;
  QLocale::setDefault(QLocale(QLocale::German));
  EXPECT_EQ(coerceDouble(Json("1.5")), 1.5);
  EXPECT_EQ(coerceDouble(Json("1,5")), std::nullopt);
  QLocale::setDefault(before);
}

TEST(CoerceBool, Table)
{
  // A number is true when it is not zero, so 2, -1 and 0.5 all are. Text must be one of a few
  // known words, apart from case and outer blanks; that is why the number 2 is true but the text
  // "2" gives nullopt.
  const std::vector<std::pair<Json, std::optional<bool>>> cases = {
      {true, true},       {false, false},    {"Yes", true},           {" TRUE ", true},
      {"1", true},        {"no", false},     {"0", false},            {"False", false},
      {2, true},          {0, false},        {-1, true},              {0.0, false},
      {0.5, true},        {"maybe", std::nullopt}, {"", std::nullopt},  {"2", std::nullopt},
      {"y", std::nullopt}, {nullptr, std::nullopt}, {Json::array(), std::nullopt},
      {Json::object(), std::nullopt},
  };
  for (const auto& [in, out] : cases) EXPECT_EQ(coerceBool(in), out) << in.dump();
}

TEST(CoerceString, Table)
{
  // A whole real loses its fraction, so 7.0 reads "7", and plain digits last up to
  // 999999999999999; from 1e15 the exponent form appears. Text is passed on untrimmed, and lists
  // and objects become compact JSON. Only null gives nullopt.
  const std::vector<std::pair<Json, std::optional<QString>>> cases = {
      {7.0, QStringLiteral("7")},
      {7.25, QStringLiteral("7.25")},
      {-7.0, QStringLiteral("-7")},
      {false, QStringLiteral("false")},
      {true, QStringLiteral("true")},
      {12, QStringLiteral("12")},
      {" padded ", QStringLiteral(" padded ")},
      {"", QStringLiteral("")},
      {"\u0661", QStringLiteral("\u0661")},
      {999999999999999.0, QStringLiteral("999999999999999")},
      {1e15, QStringLiteral("1e+15")},
      {0.1, QStringLiteral("0.1")},
      {Json(std::numeric_limits<quint64>::max()), QStringLiteral("18446744073709551615")},
      {kNaN, QStringLiteral("NaN")},
      {kInf, QStringLiteral("Infinity")},
      {Json::array({1, "a"}), QStringLiteral("[1,\"a\"]")},
      {Json::object({{"k", 1}}), QStringLiteral("{\"k\":1}")},
      {nullptr, std::nullopt},
  };
  for (const auto& [in, out] : cases) EXPECT_EQ(coerceString(in), out) << in.dump();
}

TEST(CoerceString, ATextPastAsciiKeepsOnlyTheRoomItTakes)
{
  // Records keep these texts for as long as they live.
  for (const char* text : {"قهوة كلاسيك 1234", "Café crème", "m1234"}) {
    const QString read = *coerceString(Json(text));
    EXPECT_EQ(read, QString::fromUtf8(text));
    // UTF-8 can take more bytes than the text has UTF-16 units: "Café crème" is 12 bytes but 10
    // units. A buffer sized by the bytes would keep the spare room for the life of the string, so
    // capacity must equal size.
    EXPECT_EQ(read.capacity(), read.size()) << text;
  }
}

TEST(CoerceString, InvalidUtf8InNestedValueDoesNotThrow)
{
  Json j = Json::array({std::string("\xff\xfe")});
  // nlohmann's dump() throws on invalid UTF-8 unless told to replace or ignore it, and the byte
  // 0xFF is never valid. Only the absence of an exception is fixed here, not the resulting text.
  EXPECT_NO_THROW((void)coerceString(j));
}

TEST(CoerceMapList, ListKeepsObjectsInOrder)
{
  // The object inside the nested list is not pulled up: only direct elements count, so ids 1 and 2
  // remain.
  const Json in = Json::parse(R"([{"id":1},2,"x",{"id":2},null,[{"id":3}]])");
  const auto out = coerceMapList(in);
  ASSERT_EQ(out.size(), 2u);
  EXPECT_EQ(out[0]["id"], 1);
  EXPECT_EQ(out[1]["id"], 2);
}

TEST(CoerceMapList, ObjectKeyedByIdGivesItsObjectValues)
{
  // The keys are discarded and only the values kept, in document order; the value 3 is not an
  // object and drops out.
  const Json in = Json::parse(R"({"7":{"id":7},"8":{"id":8},"n":3})");
  const auto out = coerceMapList(in);
  ASSERT_EQ(out.size(), 2u);
  EXPECT_EQ(out[0]["id"], 7);
  EXPECT_EQ(out[1]["id"], 8);
}

TEST(CoerceMapList, AnythingElseIsEmpty)
{
  // The text "[]" is not parsed as JSON; it counts as a plain text and gives an empty list.
  for (const Json& j : {Json(nullptr), Json(1), Json("[]"), Json(true), Json::array()})
    EXPECT_TRUE(coerceMapList(j).empty()) << j.dump();
}

TEST(CoerceDateTime, SecondsAndMillisecondsGiveTheSameInstant)
{
  const QDateTime instant(QDate(2024, 3, 5), QTime(10, 30, 0), Qt::UTC);
  const qint64 secs = instant.toSecsSinceEpoch();
  const auto fromSecs = coerceDateTime(Json(secs));
  const auto fromMs = coerceDateTime(Json(secs * 1000));
  ASSERT_TRUE(fromSecs && fromMs);
  EXPECT_EQ(*fromSecs, instant);
  EXPECT_EQ(*fromMs, instant);
  // QDateTime equality compares instants whatever their time zone, so UTC has to be checked
  // separately.
  EXPECT_EQ(fromSecs->timeSpec(), Qt::UTC);
  // Fractions are dropped before choosing the unit.
  EXPECT_EQ(coerceDateTime(Json(double(secs) + 0.9)), instant);
}

TEST(CoerceDateTime, BoundaryBetweenSecondsAndMilliseconds)
{
  // The limit itself still counts as seconds and is multiplied by 1000; one more is taken as
  // milliseconds already. A millisecond stamp from before about March 1973 is therefore read as
  // seconds.
  EXPECT_EQ(coerceDateTime(Json(100000000000LL))->toMSecsSinceEpoch(), 100000000000000LL);
  EXPECT_EQ(coerceDateTime(Json(100000000001LL))->toMSecsSinceEpoch(), 100000000001LL);
}

TEST(CoerceDateTime, IsoText)
{
  const QDateTime instant(QDate(2024, 3, 5), QTime(10, 30, 0), Qt::UTC);
  EXPECT_EQ(coerceDateTime(Json(" 2024-03-05T10:30:00Z ")), instant);
  // The offset is applied: 13:30 at +03:00 is 10:30 UTC. The next rows allow a fraction, and a
  // space in place of the T.
  EXPECT_EQ(coerceDateTime(Json("2024-03-05T13:30:00+03:00")), instant);
  EXPECT_EQ(coerceDateTime(Json("2024-03-05T10:30:00.000Z")), instant);
  EXPECT_EQ(coerceDateTime(Json("2024-03-05 10:30:00Z")), instant);
}

TEST(CoerceDateTime, BadInputGivesNone)
{
  // A boolean is refused here although coerceInt reads it as 1. The last values test the range:
  // 1e300 does not fit a qint64, and the smallest qint64 has no positive counterpart, so negating
  // it would overflow.
  for (const Json& j : {Json(nullptr), Json(""), Json("  "), Json("yesterday"), Json("2024-13-45T99:00:00Z"),
                        Json(true), Json::array(), Json::object(), kNaN, kInf, Json(1e300),
                        Json(std::numeric_limits<qint64>::min())}) {
    EXPECT_EQ(coerceDateTime(j), std::nullopt) << j.dump();
  }
  // A numeric-looking text is not an epoch.
  EXPECT_EQ(coerceDateTime(Json("1700000000")), std::nullopt);
}

TEST(JsonField, MissingOrNonObjectIsNull)
{
  const Json obj = Json::parse(R"({"id":"12","n":null})");
  // The two steps chain: the field is the text "12", which coerceInt then reads as 12.
  EXPECT_EQ(coerceInt(vel::jsonField(obj, "id")), 12);
  EXPECT_TRUE(vel::jsonField(obj, "missing").is_null());
  EXPECT_TRUE(vel::jsonField(Json::array({1}), "id").is_null());
  EXPECT_TRUE(vel::jsonField(Json("x"), "id").is_null());
}
