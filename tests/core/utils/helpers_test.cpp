/*
 * Checks the small text, identifier and lookup helpers through calls whose results are compared
 * with fixed values or with each other. The tests share no state and can run in any order. Helpers
 * with many edge cases go through tables that pair an input with its expected answer, and a
 * failing row prints its input. The digit tests show two different treatments of separators:
 * latinDigits keeps a grouping mark as a comma, while NumericInput drops the Arabic one and reads
 * a comma as the decimal point.
 */
#include "core/utils/allergens.h"
#include "core/utils/assets_manager.h"
#include "core/utils/digits.h"
#include "core/utils/string_manager.h"
#include "core/utils/uuid_v4.h"
#include "core/utils/validators.h"

#include <QRegularExpression>
#include <QSet>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace vel {
using Json = nlohmann::ordered_json;

TEST(GenerateUuidV4, FormAndVersionBits)
{
  // The literal 4 opening the third group is the UUID version, and [89ab] opening the fourth holds
  // the variant bits. The pattern is static so that it is built once.
  static const QRegularExpression re(
      QStringLiteral("^[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}$"));
  // A set swallows duplicates, so its size reaches 500 only if no two ids were equal.
  QSet<QString> seen;
  for (int i = 0; i < 500; ++i) {
    const QString id = generateUuidV4();
    ASSERT_TRUE(re.match(id).hasMatch()) << id.toStdString();
    // Index 14 is the start of the third group: 8 digits, a hyphen, 4 digits and a hyphen come
    // before it. Four digits and a hyphen later, index 19 starts the fourth.
    EXPECT_EQ(id.at(14), QLatin1Char('4'));
    EXPECT_TRUE(QStringLiteral("89ab").contains(id.at(19)));
    seen.insert(id);
  }
  EXPECT_EQ(seen.size(), 500);
}

TEST(SecureRandomBytes, LengthAndVariety)
{
  EXPECT_EQ(secureRandomBytes(0).size(), 0);
  EXPECT_EQ(secureRandomBytes(7).size(), 7);
  // Two honest draws of 16 bytes match with a chance of 1 in 2^128. Drawing only a byte or two
  // here would make the test fail now and then.
  EXPECT_NE(secureRandomBytes(16), secureRandomBytes(16));
}

TEST(LatinDigits, MapsArabicAndPersianDigitsAndSeparators)
{
  EXPECT_EQ(latinDigits(QStringLiteral("\u0660\u0661\u0662\u0663\u0664\u0665\u0666\u0667\u0668\u0669")),
            QStringLiteral("0123456789"));
  EXPECT_EQ(latinDigits(QStringLiteral("\u06F0\u06F1\u06F2\u06F3\u06F4\u06F5\u06F6\u06F7\u06F8\u06F9")),
            QStringLiteral("0123456789"));
  // U+066C turns into a comma and U+066B into a point, so the grouping survives in the result.
  EXPECT_EQ(latinDigits(QStringLiteral("\u0661\u066C\u0662\u0665\u0660\u066B\u0665")), QStringLiteral("1,250.5"));
  // Everything else, including text around digits and non-BMP characters, is kept.
  EXPECT_EQ(latinDigits(QStringLiteral("SAR \u0661\u0662 \U0001F600 abc")), QStringLiteral("SAR 12 \U0001F600 abc"));
  EXPECT_EQ(latinDigits(QString()), QString());
}

TEST(NumericInput, NormalizeAndParse)
{
  // Refusal is nullopt, never 0, so an empty field stays distinct from a typed zero. Out-of-range
  // text such as 1e400 and fullwidth digits are refused too.
  const std::vector<std::pair<QString, std::optional<double>>> cases = {
      {QStringLiteral("\u0661\u0662\u066B\u0665"), 12.5},
      {QStringLiteral("12,5"), 12.5},
      {QStringLiteral("1 250"), 1250.0},
      {QStringLiteral("\u06F1\u066C\u06F2\u06F5\u06F0"), 1250.0},
      {QStringLiteral("  7.25  "), 7.25},
      {QStringLiteral("-3"), -3.0},
      {QStringLiteral(""), std::nullopt},
      {QStringLiteral("   "), std::nullopt},
      {QStringLiteral("1,250.5"), std::nullopt},  // comma is a decimal point here: two points
      {QStringLiteral("abc"), std::nullopt},
      {QStringLiteral("NaN"), std::nullopt},
      {QStringLiteral("1e400"), std::nullopt},
      {QStringLiteral("\uFF11"), std::nullopt},
  };
  for (const auto& [in, out] : cases) EXPECT_EQ(NumericInput::parseDouble(in), out) << in.toStdString();
  // Traced: the outer blanks go, the digits become 1, 2 and 3, U+066C is dropped and U+066B
  // becomes a point, which leaves 12.3.
  EXPECT_EQ(NumericInput::normalize(QStringLiteral(" \u0661\u066C\u0662\u066B\u0663 ")), QStringLiteral("12.3"));
}

TEST(IsValidEmail, Table)
{
  // Blanks around the address are tolerated, blanks or a line break inside are not. The last label
  // needs at least two characters, letters only, which is why both .c and .c0m fail.
  const std::vector<std::pair<QString, bool>> cases = {
      {QStringLiteral("cashier@store.sa"), true},
      {QStringLiteral("  first.last+tag@mail.example.com "), true},
      {QStringLiteral("a_b%c-d@sub-domain.co"), true},
      {QStringLiteral("user@store.c"), false},
      {QStringLiteral("user@store.c0m"), false},
      {QStringLiteral("user@@store.com"), false},
      {QStringLiteral("user store@x.com"), false},
      {QStringLiteral("@store.com"), false},
      {QStringLiteral("user@.com"), false},
      {QStringLiteral("user@store"), false},
      {QStringLiteral("us\u00e9r@store.com"), false},
      {QStringLiteral("user@store.com\nx"), false},
      {QString(), false},
  };
  for (const auto& [in, ok] : cases) EXPECT_EQ(isValidEmail(in), ok) << in.toStdString();
}

TEST(PasswordPolicy, Table)
{
  // The shortest accepted password has ten characters, and each refused non-empty row breaks one
  // rule only, so a failure points at that rule.
  const std::vector<std::pair<QString, bool>> cases = {
      {QStringLiteral("Abcdefg1!x"), true},
      {QStringLiteral("Abcdef1!x"), false},   // nine characters, all four kinds
      {QStringLiteral("abcdefg1!x"), false},  // no upper case
      {QStringLiteral("ABCDEFG1!X"), false},  // no lower case
      {QStringLiteral("Abcdefgh!x"), false},  // no digit
      {QStringLiteral("Abcdefgh1x"), false},  // no symbol
      {QStringLiteral("Abcdefgh1 "), true},   // a blank counts as a symbol
      {QStringLiteral("Abcdefgh1\u0661"), true},  // so does a non-ASCII digit
      {QStringLiteral("\u00c9\u00e9cdefgh1!"), false},  // accented letters are not ASCII letters
      {QString(), false},
  };
  for (const auto& [in, ok] : cases) EXPECT_EQ(PasswordPolicy::isSatisfiedBy(in), ok) << in.toStdString();
}

TEST(Allergens, ParseKeepsKnownCodesInFixedOrder)
{
  // " Soy" and "soy" fold into one code after trimming and lowering case; "unicorn", 5 and null
  // are dropped. The result follows the fixed order of the codes, not the order of the input.
  const Json in = Json::parse(R"([" Soy", "gluten", "unicorn", "soy", 5, null, "DAIRY"])");
  EXPECT_EQ(Allergens::parse(in), (QStringList{"gluten", "dairy", "soy"}));
  // A bare text is not taken as a list of one, and an object's keys are not read as codes.
  EXPECT_TRUE(Allergens::parse(Json("gluten")).isEmpty());
  EXPECT_TRUE(Allergens::parse(Json::object({{"gluten", true}})).isEmpty());
  EXPECT_TRUE(Allergens::parse(Json(nullptr)).isEmpty());
  EXPECT_EQ(Allergens::codes().size(), 12);
}

TEST(Allergens, Labels)
{
  EXPECT_EQ(Allergens::label(QStringLiteral("dairy"), false), QStringLiteral("Dairy / lactose"));
  EXPECT_EQ(Allergens::label(QStringLiteral("sesame"), true), QStringLiteral("سمسم"));
  EXPECT_EQ(Allergens::label(QStringLiteral("unicorn"), false), QString());
  // An unknown code has an empty label and is skipped whole, so no stray separator is left between
  // Gluten and Fish.
  EXPECT_EQ(Allergens::labels({"gluten", "unicorn", "fish"}, false), QStringLiteral("Gluten · Fish"));
  EXPECT_EQ(Allergens::labels({"gluten", "fish"}, true), QStringLiteral("جلوتين · سمك"));
  EXPECT_EQ(Allergens::labels({}, false), QString());
}

TEST(Allergens, NoteMentions)
{
  // Matching ignores case and finds the word inside a longer note. The Arabic word is accepted
  // with either of its two common final letters.
  EXPECT_TRUE(Allergens::noteMentions(QStringLiteral("Customer has a nut ALLERGY")));
  EXPECT_TRUE(Allergens::noteMentions(QStringLiteral("عنده حساسية من الفول")));
  EXPECT_TRUE(Allergens::noteMentions(QStringLiteral("حساسيه")));
  EXPECT_TRUE(Allergens::noteMentions(QStringLiteral("alergia al gluten")));
  EXPECT_FALSE(Allergens::noteMentions(QStringLiteral("extra sauce")));
  EXPECT_FALSE(Allergens::noteMentions(QStringLiteral("   ")));
  EXPECT_FALSE(Allergens::noteMentions(QString()));
}

TEST(AssetsManager, FlagPath)
{
  // The code is lowered to form the file name, so SA and sa lead to the same flag.
  EXPECT_EQ(AssetsManager::flagForCountry(QStringLiteral("SA")), QStringLiteral("assets/icons/flags/sa.svg"));
  EXPECT_EQ(AssetsManager::flagForCountry(QStringLiteral("en")), QStringLiteral("assets/icons/flags/en.svg"));
  // A code from outside cannot climb out of the flags folder.
  EXPECT_EQ(AssetsManager::flagForCountry(QStringLiteral("../../etc/passwd")),
            QStringLiteral("assets/icons/flags/etcpasswd.svg"));
}

TEST(StringManager, FixedTexts)
{
  EXPECT_TRUE(StringManager::ordersNeedReviewBody().startsWith(QStringLiteral("These orders were queued")));
  EXPECT_TRUE(StringManager::assignOrdersConfirmBody().endsWith(QStringLiteral("This cannot be undone.")));
}

}  // namespace vel
