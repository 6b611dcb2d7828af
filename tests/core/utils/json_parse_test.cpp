// The quick JSON reader against nlohmann's: every text either gives the very
// value nlohmann's reader gives (types, key order and all) or is refused by
// both; what the quick reader leaves to nlohmann is still read.
#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <string>

#include "core/utils/json_parse.h"

namespace {

using Json = nlohmann::ordered_json;

// The last argument turns exceptions off: a bad text comes back as a discarded value, which the
// tests ask about with is_discarded().
Json byNlohmann(const std::string& text) { return Json::parse(text.data(), text.data() + text.size(), nullptr, false); }

Json byTill(const std::string& text) { return vel::parseJson(text.data(), text.data() + text.size()); }

// Equal as nlohmann's == is not: an unsigned 1 is not a signed 1 or 1.0,
// -0.0 is not 0.0, and keys are compared in their order.
bool sameValue(const Json& a, const Json& b)
{
  // The type check comes first because nlohmann keeps signed, unsigned and real numbers as
  // separate types. Past it, the default branch compares only values of one type.
  if (a.type() != b.type()) return false;
  switch (a.type()) {
    case Json::value_t::object: {
      // Equal sizes let the loop below test only i against its end; without this check j could run
      // past the end of b.
      if (a.size() != b.size()) return false;
      auto i = a.items().begin();
      auto j = b.items().begin();
      for (; i != a.items().end(); ++i, ++j)
        if (i.key() != j.key() || !sameValue(i.value(), j.value())) return false;
      return true;
    }
    case Json::value_t::array: {
      if (a.size() != b.size()) return false;
      for (std::size_t k = 0; k < a.size(); ++k)
        if (!sameValue(a[k], b[k])) return false;
      return true;
    }
    case Json::value_t::number_float: {
      const double x = a.get<double>();
      const double y = b.get<double>();
      // 0.0 == -0.0 holds for doubles, so the sign bit has to be compared separately.
      return x == y && std::signbit(x) == std::signbit(y);
    }
    default: return a == b;
  }
}

std::string show(const Json& j) { return j.is_discarded() ? std::string("<refused>") : j.dump(); }

TEST(JsonParse, ReadsWhatNlohmannReadsTypeForType)
{
  // The long integers sit on the edges of the 64-bit types: 18446744073709551615 still fits
  // unsigned, one more becomes a real, and -9223372036854775809 does the same below the signed
  // range. 1e-400 underflows to zero and is still read.
  const char* const texts[] = {
      "0", "-0", "7", "-7", "18446744073709551615", "18446744073709551616", "-9223372036854775808",
      "-9223372036854775809", "123456789012345678901234567890", "1.5", "-0.0", "1e2", "1E+2", "2.5e-3", "0.1",
      "1e-400", "4.9e-324", "true", "false", "null", " \t\r\n[ ]\n", "{}", "\"\"",
      R"("a\"b\\c\/d\b\f\n\r\t")", R"("\u00e9\u0627\u20AC")", R"("\ud83d\ude00")", R"("x\u0000y")",
      "\"\xD8\xA8\xD9\x86\xD8\xAF\xD9\x88\xD9\x84\"", "\"\xF0\x9F\x91\xA8\xE2\x80\x8D\xF0\x9F\x8D\xB3\"",
      R"({"b":1,"a":[1,-2,3.25,"x",{"c":null}],"b2":{"z":true,"y":false}})", R"({"a":1,"b":2,"a":3})",
      R"({"a":{"x":1},"a":[2]})", R"([[[[[[[[[[1]]]]]]]]]])", "  {\"data\" : [ {\"id\" : 9000 , \"q\" : \"3\"} ] }  ",
  };
  for (const char* text : texts) {
    const Json mine = byTill(text);
    const Json theirs = byNlohmann(text);
    ASSERT_FALSE(theirs.is_discarded()) << text;
    EXPECT_TRUE(sameValue(mine, theirs)) << text << ": " << show(mine) << " vs " << show(theirs);
  }
  // parseJson could hide a refusal by the quick reader behind its fallback, so the quick reader is
  // called directly here. For a repeated key the last value wins but the first position stays: a
  // is 3 and still comes before b.
  Json quick;
  const std::string dup = R"({"a":1,"b":2,"a":3})";
  ASSERT_TRUE(vel::parseJsonQuickly(dup.data(), dup.data() + dup.size(), quick)) << "read by the quick reader itself";
  EXPECT_EQ(quick.dump(), R"({"a":3,"b":2})");
}

TEST(JsonParse, RefusesWhatNlohmannRefuses)
{
  // The rows are std::string, not char pointers, because one of them holds a null byte and needs
  // its length of 5 given. The byte rows cover overlong, cut-off and surrogate UTF-8 and code
  // points above U+10FFFF. Unlike 1e-400, 1e400 is refused, as it overflows a double.
  const std::string texts[] = {
      "", " ", "01", "-01", "1.", ".5", "+1", "-", "1e", "1e+", "0x10", "NaN", "Infinity", "1e400", "-1e400",
      "[1,]", "[1 2]", "{\"a\":1,}", "{'a':1}", "{\"a\"}", "{\"a\" 1}", "{1:2}", "[", "{", "]", "\"abc",
      R"("\x")", R"("\u12")", R"("\u12G4")", R"("\ud800")", R"("\ud800\u0041")", R"("\udc00")", R"("\ud800x")",
      "\"a\tb\"", "\"a\nb\"", std::string("\"a\0b\"", 5), "\"\xC0\x80\"", "\"\xC3\"", "\"\xED\xA0\x80\"",
      "\"\xF4\x90\x80\x80\"", "\"\xF8\x88\x80\x80\x80\"", "\"\xE2\x82\"", "[1] x", "nul", "truex", "[true false]",
      "{\"a\":1}}", "1 2",
  };
  for (const std::string& text : texts) {
    EXPECT_TRUE(byNlohmann(text).is_discarded()) << "the table's own premise: " << text;
    EXPECT_TRUE(byTill(text).is_discarded()) << text << " read as " << show(byTill(text));
  }
}

TEST(JsonParse, WhatTheQuickReaderLeavesIsStillRead)
{
  // A leading byte order mark and 1000 nested arrays make the quick reader return false. That
  // means "not handled", not "bad JSON": parseJson must still give the value.
  const std::string bom = "\xEF\xBB\xBF{\"a\":1}";
  const std::string deep = std::string(1000, '[') + "1" + std::string(1000, ']');
  for (const std::string& text : {bom, deep}) {
    Json quick;
    EXPECT_FALSE(vel::parseJsonQuickly(text.data(), text.data() + text.size(), quick));
    const Json mine = byTill(text);
    ASSERT_FALSE(mine.is_discarded());
    EXPECT_TRUE(sameValue(mine, byNlohmann(text)));
  }
}

// Random documents written both ways, then broken a byte at a time: the two
// readers agree on each, value for value or refusal for refusal.
Json randomValue(std::mt19937& rng, int depth)
{
  // Past depth 3 the kinds stop at 6, which leaves out arrays (7) and objects (8) and so bounds
  // the recursion.
  std::uniform_int_distribution<int> kind(0, depth > 3 ? 6 : 8);
  static const std::string words[] = {"", "a", "LOT-24000", "2030-01-01", "\xD8\xB4\xD8\xA7\xD9\x8A", "q\"uo\\te",
                                      "tab\there", "\xF0\x9F\x92\x8A", std::string("nul\0in", 6)};
  switch (kind(rng)) {
    case 0: return nullptr;
    case 1: return bool(rng() & 1);
    case 2: return std::int64_t(rng()) - std::int64_t(rng()) * 4096;
    // The product reaches about 1.29e19, which fits 64 unsigned bits but passes the signed maximum
    // of about 9.22e18, so both ranges turn up.
    case 3: return std::uint64_t(rng()) * 3000000000ull;
    case 4: return std::ldexp(double(rng()) - 2e9, int(rng() % 80) - 40);
    case 5:
    case 6: return words[rng() % std::size(words)];
    case 7: {
      Json a = Json::array();
      for (int i = int(rng() % 5); i > 0; --i) a.push_back(randomValue(rng, depth + 1));
      return a;
    }
    default: {
      Json o = Json::object();
      // Four words times three letters give only 12 keys, so a key may repeat; the later value
      // then replaces the earlier one and the object ends up smaller than the count drawn.
      for (int i = int(rng() % 5); i > 0; --i) o[words[rng() % 4] + char('a' + rng() % 3)] = randomValue(rng, depth + 1);
      return o;
    }
  }
}

TEST(JsonParse, RandomDocumentsAndTheirBreakagesReadAlike)
{
  // The fixed seed makes a failing round come back on the next run.
  std::mt19937 rng(20261230);
  for (int round = 0; round < 1500; ++round) {
    const Json value = randomValue(rng, 0);
    const std::string text = value.dump(round % 3 == 0 ? 2 : -1, ' ', round % 2 == 0);
    const Json mine = byTill(text);
    ASSERT_TRUE(sameValue(mine, byNlohmann(text))) << text;
    std::string broken = text;
    // The position may equal the length. Insertion then appends, while the other two breakages are
    // skipped and the text stays whole.
    const std::size_t at = rng() % (broken.size() + 1);
    switch (rng() % 3) {
      // The literal has 15 characters, so index 15 picks its terminating null and a null byte gets
      // inserted as well.
      case 0: broken.insert(at, 1, "\"\\{}[],:-.e0\x80\xC3 "[rng() % 16]); break;
      case 1:
        if (at < broken.size()) broken.erase(at, 1);
        break;
      default:
        if (at < broken.size()) broken[at] = char(rng());
    }
    const Json mineBroken = byTill(broken);
    const Json theirsBroken = byNlohmann(broken);
    ASSERT_EQ(mineBroken.is_discarded(), theirsBroken.is_discarded()) << broken;
    if (!theirsBroken.is_discarded()) {
      ASSERT_TRUE(sameValue(mineBroken, theirsBroken)) << broken;
    }
  }
}

}  // namespace
