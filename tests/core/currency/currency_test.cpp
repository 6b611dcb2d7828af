/*
 * Pins the currency rules at three levels: looking up a currency and its label from a code,
 * printing a double with a fixed number of decimals, and converting whole minor units to text and
 * back. The decimals known for a code tie these together, since they decide how many digits are
 * printed and how many the parser accepts. The label language has a process-wide default, which
 * tests set explicitly before they call a function without naming the language. Most checks are
 * tables of input and expected text, so a new edge case is usually one more row.
 */
#include "core/currency/app_currency.h"
#include "core/currency/minor_units.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace vel {

namespace {

// Restores the process-wide label flag after each test.
class CurrencyTest : public ::testing::Test {
 protected:
  void SetUp() override { saved_ = currencyLabelArabicDefault(); }
  void TearDown() override { setCurrencyLabelArabicDefault(saved_); }
  bool saved_ = true;
};

}  // namespace

TEST_F(CurrencyTest, BuiltInsAndDecimals)
{
  const auto& list = AppCurrency::builtIns();
  // Stops the test on a wrong size, because the loop below indexes two lists of twelve entries by
  // the same position.
  ASSERT_EQ(list.size(), 12);
  const QStringList codes{"SAR", "EGP", "OMR", "DZD", "AED", "QAR", "KWD", "BHD", "JOD", "LYD", "USD", "OTHER"};
  const QList<int> decimals{2, 2, 3, 2, 2, 2, 3, 3, 3, 3, 2, 2};
  for (int i = 0; i < list.size(); ++i) {
    EXPECT_EQ(list[i].code, codes[i]);
    EXPECT_EQ(list[i].decimals(), decimals[i]) << codes[i].toStdString();
    EXPECT_EQ(list[i].isCustom, list[i].code == u"OTHER");
  }
  EXPECT_EQ(list.back().symbol, QStringLiteral("¤"));
  EXPECT_EQ(AppCurrency::fromCode(QStringLiteral("AED")).arabicName(), QStringLiteral("درهم إماراتي"));

  // Decimals are also known for codes outside the built-in list. Case is ignored and aliases
  // count, so "or" is read as OMR and gives 3, while EUR and a null code fall to 2.
  EXPECT_EQ(AppCurrency::decimalsForCode(QStringLiteral("jpy")), 0);
  EXPECT_EQ(AppCurrency::decimalsForCode(QStringLiteral("UGX")), 0);
  EXPECT_EQ(AppCurrency::decimalsForCode(QStringLiteral("or")), 3);
  EXPECT_EQ(AppCurrency::decimalsForCode(QStringLiteral("TND")), 3);
  EXPECT_EQ(AppCurrency::decimalsForCode(QStringLiteral("EUR")), 2);
  EXPECT_EQ(AppCurrency::decimalsForCode(QString()), 2);
}

TEST_F(CurrencyTest, FromCode)
{
  // Absent, null and blank codes all mean SAR; only a code with some text in it can become a
  // custom currency.
  EXPECT_EQ(AppCurrency::fromCode(std::nullopt).code, QStringLiteral("SAR"));
  EXPECT_EQ(AppCurrency::fromCode(QString()).code, QStringLiteral("SAR"));
  EXPECT_EQ(AppCurrency::fromCode(QStringLiteral("   ")).code, QStringLiteral("SAR"));
  EXPECT_EQ(AppCurrency::fromCode(QStringLiteral(" egy ")).code, QStringLiteral("EGP"));
  EXPECT_EQ(AppCurrency::fromCode(QStringLiteral("OR")).code, QStringLiteral("OMR"));
  EXPECT_EQ(AppCurrency::fromCode(QStringLiteral("da")).code, QStringLiteral("DZD"));
  EXPECT_FALSE(AppCurrency::fromCode(QStringLiteral("kwd")).isCustom);

  // An unlisted code is kept as a custom currency that uses the code itself as symbol. Its
  // decimals still follow the code, so IQD has 3 and not the 2 of the generic OTHER.
  const AppCurrency iqd = AppCurrency::fromCode(QStringLiteral("IQD"));
  EXPECT_TRUE(iqd.isCustom);
  EXPECT_EQ(iqd.code, QStringLiteral("IQD"));
  EXPECT_EQ(iqd.symbol, QStringLiteral("IQD"));
  EXPECT_EQ(iqd.nameKey, QStringLiteral("Other Currency"));
  EXPECT_EQ(iqd.decimals(), 3);

  const AppCurrency c = AppCurrency::custom(QStringLiteral("XYZ"), QStringLiteral("x"));
  EXPECT_TRUE(c.isCustom);
  EXPECT_EQ(c.nameKey, QStringLiteral("Other Currency"));
}

TEST_F(CurrencyTest, CurrencyLabel)
{
  // Without Arabic the label is the given text, trimmed but with its case untouched. With Arabic
  // the lookup ignores case, and a code with no Arabic label, such as eur, comes back as it was
  // typed.
  EXPECT_EQ(currencyLabel(QStringLiteral(" sar "), false), QStringLiteral("sar"));
  EXPECT_EQ(currencyLabel(QStringLiteral(" sar "), true), QStringLiteral("ر.س"));
  // The Arabic Egyptian label is not the table's symbol.
  EXPECT_EQ(currencyLabel(QStringLiteral("EGP"), true), QStringLiteral("ج.م"));
  EXPECT_EQ(currencyLabel(QStringLiteral("MAD"), true), QStringLiteral("د.م."));
  EXPECT_EQ(currencyLabel(QStringLiteral("eur"), true), QStringLiteral("eur"));
  EXPECT_EQ(currencyLabel(QStringLiteral("  "), true), QString());

  // With the second argument left out, the process-wide flag decides, so the same call gives two
  // different labels.
  setCurrencyLabelArabicDefault(true);
  EXPECT_EQ(currencyLabel(QStringLiteral("KWD")), QStringLiteral("د.ك"));
  setCurrencyLabelArabicDefault(false);
  EXPECT_EQ(currencyLabel(QStringLiteral("KWD")), QStringLiteral("KWD"));
}

TEST_F(CurrencyTest, FormatAmountByCode)
{
  setCurrencyLabelArabicDefault(true);
  EXPECT_EQ(formatAmountByCode(12.5, QStringLiteral("SAR")), QStringLiteral("12.50 ر.س"));
  setCurrencyLabelArabicDefault(false);
  EXPECT_EQ(formatAmountByCode(12.5, QStringLiteral("SAR")), QStringLiteral("12.50 SAR"));
  EXPECT_EQ(formatAmountByCode(12.5, QStringLiteral("sar")), QStringLiteral("12.50 sar"));
  EXPECT_EQ(formatAmountByCode(12.5, QStringLiteral("KWD")), QStringLiteral("12.500 KWD"));
  // JPY has no decimals, so 12.5 is rounded to a whole number, and the half goes up to 13.
  EXPECT_EQ(formatAmountByCode(12.5, QStringLiteral("JPY"), false), QStringLiteral("13"));
  EXPECT_EQ(formatAmountByCode(3, QString(), false), QStringLiteral("3.00"));
  // An empty code with the label switched on still leaves the separating space behind the number.
  EXPECT_EQ(formatAmountByCode(3, QString()), QStringLiteral("3.00 "));
}

TEST_F(CurrencyTest, FixedRoundingEdges)
{
  struct Case {
    double in;
    int decimals;
    const char* out;
  };
  // Halves are judged on the decimal digits and go away from zero, for both signs. A carry may run
  // through every digit and lengthen the number: 9.995 becomes 10.00 and 99.9999 becomes 100.000.
  // Very large values such as 1e20 are written out in full, never with an exponent.
  const std::vector<Case> cases = {
      {0.0, 2, "0.00"},
      {-0.0, 2, "0.00"},
      {0.005, 2, "0.01"},
      {0.004, 2, "0.00"},
      {-0.005, 2, "-0.01"},
      {-0.004, 2, "0.00"},  // no "-0.00"
      {1.005, 2, "1.01"},   // decimal half, though its binary value is below it
      {2.675, 2, "2.68"},
      {1.0049999, 2, "1.00"},
      {0.125, 2, "0.13"},
      {-0.125, 2, "-0.13"},
      {9.995, 2, "10.00"},
      {99.9999, 3, "100.000"},
      {1.0005, 3, "1.001"},
      {1.0004, 3, "1.000"},
      {-12.3455, 3, "-12.346"},
      {0.0005, 3, "0.001"},
      {0.00049, 3, "0.000"},
      {2.5, 0, "3"},
      {-2.5, 0, "-3"},
      {0.4, 0, "0"},
      {-0.4, 0, "0"},
      {1234567.891, 2, "1234567.89"},
      {1e20, 2, "100000000000000000000.00"},
      {1e-20, 2, "0.00"},
      {123.0, 3, "123.000"},
      {0.1 + 0.2, 2, "0.30"},
  };
  for (const auto& c : cases) EXPECT_EQ(formatFixed(c.in, c.decimals), QString::fromUtf8(c.out)) << c.in;
  EXPECT_EQ(formatFixed(std::numeric_limits<double>::quiet_NaN(), 2), QStringLiteral("NaN"));
  EXPECT_EQ(formatFixed(-std::numeric_limits<double>::infinity(), 2), QStringLiteral("-Infinity"));
  // The largest double has 309 digits before the point; the point and two decimals add 3, which
  // makes 312 characters.
  EXPECT_EQ(formatFixed(std::numeric_limits<double>::max(), 2).size(), 309 + 3);
  EXPECT_EQ(formatFixed(std::numeric_limits<double>::denorm_min(), 3), QStringLiteral("0.000"));
}

TEST_F(CurrencyTest, MinorUnitsFormat)
{
  // The integer is split by the decimals of its code: 1250 in SAR is 12 and 50. Small amounts need
  // leading zeros, and the sign must survive a whole part of zero, so -5 in KWD prints as -0.005.
  EXPECT_EQ(MinorUnits::format(1250, QStringLiteral("SAR")), QStringLiteral("12.50 SAR"));
  EXPECT_EQ(MinorUnits::format(-5, QStringLiteral("KWD")), QStringLiteral("-0.005 KWD"));
  EXPECT_EQ(MinorUnits::format(7, QStringLiteral("JPY")), QStringLiteral("7 JPY"));
  EXPECT_EQ(MinorUnits::format(5, QStringLiteral("SAR"), false), QStringLiteral("0.05"));
  EXPECT_EQ(MinorUnits::format(0, QStringLiteral("BHD")), QStringLiteral("0.000 BHD"));
  // The suffix here is the resolved code, unlike formatAmountByCode, which keeps the case it was
  // given: sar prints as SAR and the alias "or" as OMR.
  EXPECT_EQ(MinorUnits::format(-1250, QStringLiteral("sar")), QStringLiteral("-12.50 SAR"));
  EXPECT_EQ(MinorUnits::format(12345, QStringLiteral("or")), QStringLiteral("12.345 OMR"));
  EXPECT_EQ(MinorUnits::format(100, QStringLiteral("egy")), QStringLiteral("1.00 EGP"));
  EXPECT_EQ(MinorUnits::toInputText(1200, QStringLiteral("SAR")), QStringLiteral("12.00"));
  // The smallest qint64 has no positive counterpart in its own type, so simply negating it to get
  // the digits would overflow.
  EXPECT_EQ(MinorUnits::format(std::numeric_limits<qint64>::min(), QStringLiteral("SAR"), false),
            QStringLiteral("-92233720368547758.08"));
  EXPECT_EQ(MinorUnits::format(std::numeric_limits<qint64>::max(), QStringLiteral("JPY"), false),
            QStringLiteral("9223372036854775807"));
  EXPECT_EQ(MinorUnits::exponentFor(QStringLiteral("JOD")), 3);
  EXPECT_EQ(MinorUnits::exponentFor(QString()), 2);
}

TEST_F(CurrencyTest, MinorUnitsTryParse)
{
  struct Case {
    QString text;
    const char* code;
    std::optional<qint64> out;
  };
  // Parsing never rounds: 12.555 is refused for SAR but is 12555 for KWD. A comma and U+066B both
  // count as the decimal point, so 1,250.00 has two of them and is refused, while spaces are
  // dropped and " 1 250 " gives 125000. Arabic-Indic and Persian digits are accepted, full-width
  // ones are not. At the upper limit, one minor unit beyond the largest qint64 gives no value
  // instead of wrapping round.
  const std::vector<Case> cases = {
      {QStringLiteral("12.5"), "SAR", 1250},
      {QStringLiteral("12.555"), "SAR", std::nullopt},
      {QStringLiteral("12."), "SAR", 1200},
      {QStringLiteral(".5"), "SAR", 50},
      {QStringLiteral("."), "SAR", std::nullopt},
      {QStringLiteral("-1"), "SAR", std::nullopt},
      {QStringLiteral("+1"), "SAR", std::nullopt},
      {QStringLiteral("\u0661\u0662"), "SAR", 1200},
      {QStringLiteral("\u06F1\u06F2\u066B\u06F5"), "SAR", 1250},
      {QStringLiteral("12,5"), "SAR", 1250},
      {QStringLiteral(" 1 250 "), "SAR", 125000},
      {QStringLiteral("1,250.00"), "SAR", std::nullopt},
      {QStringLiteral("1\u066C250"), "SAR", std::nullopt},
      {QStringLiteral("12.555"), "KWD", 12555},
      {QStringLiteral("0.001"), "BHD", 1},
      {QStringLiteral("12.5"), "JPY", std::nullopt},
      {QStringLiteral("12"), "JPY", 12},
      {QStringLiteral("12."), "JPY", 12},
      {QStringLiteral("0"), "SAR", 0},
      {QStringLiteral("007.10"), "SAR", 710},
      {QStringLiteral(""), "SAR", std::nullopt},
      {QStringLiteral("   "), "SAR", std::nullopt},
      {QStringLiteral("abc"), "SAR", std::nullopt},
      {QStringLiteral("1e3"), "SAR", std::nullopt},
      {QStringLiteral("NaN"), "SAR", std::nullopt},
      {QStringLiteral("\uFF11\uFF12"), "SAR", std::nullopt},
      {QStringLiteral("92233720368547758.07"), "SAR", std::numeric_limits<qint64>::max()},
      {QStringLiteral("92233720368547758.08"), "SAR", std::nullopt},
      {QStringLiteral("99999999999999999999999"), "SAR", std::nullopt},
  };
  for (const auto& c : cases)
    EXPECT_EQ(MinorUnits::tryParse(c.text, QString::fromLatin1(c.code)), c.out)
        << c.text.toStdString() << " " << c.code;
}

TEST_F(CurrencyTest, MinorUnitsRoundTrip)
{
  // One code each for two, three and zero decimals. The values sit around the places where padding
  // changes: 9 in KWD is written 0.009 and has to be read back as 9.
  for (const char* code : {"SAR", "KWD", "JPY"}) {
    for (qint64 v : {0LL, 1LL, 9LL, 10LL, 99LL, 100LL, 101LL, 123456789LL}) {
      const QString text = MinorUnits::toInputText(v, QString::fromLatin1(code));
      EXPECT_EQ(MinorUnits::tryParse(text, QString::fromLatin1(code)), v) << code << " " << v;
    }
  }
}

}  // namespace vel
