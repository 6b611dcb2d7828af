// The counter's fast helpers, case by case as the pay screen and the cash
// page meet them.
#include <gtest/gtest.h>

#include "features/checkout/domain/fast_checkout.h"

namespace {

namespace fc = vel::fast_checkout;

// Blanks, tabs and newlines around the text are dropped, so "\t999*\n" gives 999, but a blank
// between the digits is refused, as in "1 2*". The star has to come after the digits, and a
// quantity of zero is no quantity however many zeros are typed.
TEST(FastCheckout, QuantityPrefixTakesOneToThreeDigitsAndAStar)
{
  const struct {
    const char* text;
    std::optional<int> qty;
  } cases[] = {
      {"3*", 3},     {" 12* ", 12}, {"\t999*\n", 999}, {"0*", std::nullopt},   {"000*", std::nullopt},
      {"1234*", std::nullopt},      {"12", std::nullopt}, {"*12", std::nullopt}, {"1 2*", std::nullopt},
      {"", std::nullopt},           // Arabic-Indic digits are not a quantity prefix.
      {"\xd9\xa3*", std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(fc::parseQtyPrefix(QString::fromUtf8(c.text)), c.qty) << c.text;
}

// The lists are compared in order, so a method in the wrong place fails as much as a missing one.
// The first flag adds 4 and the second adds 3; both go between 0 and the closing 2, and 4 stands
// before 3 when both are on.
TEST(FastCheckout, PayMethodsStartWithCashAndEndWithPoints)
{
  EXPECT_EQ(fc::fastPayMethodOrder(false, false), (QList<int>{1, 0, 2}));
  EXPECT_EQ(fc::fastPayMethodOrder(true, true), (QList<int>{1, 0, 4, 3, 2}));
  EXPECT_EQ(fc::fastPayMethodOrder(true, false), (QList<int>{1, 0, 4, 2}));
  EXPECT_EQ(fc::fastPayMethodOrder(false, true), (QList<int>{1, 0, 3, 2}));
}

// The length limit lies between "VIP1", whose four characters still take the prefix, and "12345",
// whose five do not. A hyphen rules a short name out as well, and blanks around the name do not
// count.
TEST(FastCheckout, ShortTableCodesTakeThePrefix)
{
  const struct {
    const char* name;
    bool prefix;
  } cases[] = {{"12", true},     {"A1", true},     {" 7 ", true},          {"VIP1", true},
               {"12345", false}, {"A-1", false},   {"\xd8\xb7\xd8\xa7\xd9\x88\xd9\x84\xd8\xa9", false},
               {"", false},      {"Terrace", false}};
  for (const auto& c : cases) EXPECT_EQ(fc::tableNameNeedsPrefix(QString::fromUtf8(c.name)), c.prefix) << c.name;
}

TEST(FastCheckout, WhatsappReceiptLinesEndTrimmed)
{
  // The amounts arrive as finished text and are printed as given: 36.00 is the total of the two
  // lattes, not a unit price to multiply.
  const std::vector<fc::WhatsappReceiptItem> items{{QStringLiteral("2"), QStringLiteral("Latte"), QStringLiteral("36.00")},
                                                    {QStringLiteral("1"), QStringLiteral("Cake"), QStringLiteral("12.00")}};
  EXPECT_EQ(fc::whatsappReceiptText(items, QStringLiteral("Cash"), QStringLiteral("1042"), QStringLiteral("Velmora Café"),
                                    QStringLiteral("48.00 SAR")),
            QStringLiteral("Velmora Café\n#1042\n2× Latte — 36.00\n1× Cake — 12.00\n—\n48.00 SAR · Cash"));
  // A blank method leaves no trailing separator blanks behind.
  EXPECT_EQ(fc::whatsappReceiptText({}, QString(), QStringLiteral("7"), QStringLiteral("T"), QStringLiteral("5")),
            QStringLiteral("T\n#7\n—\n5 ·"));
}

// A note equal to the due is not suggested, so 100 gives 110, 150 and 200. Notes that coincide are
// listed once: the next 10, 50 and 100 above 990 all land on 1000, which stands alone. Zero and
// negative dues suggest nothing.
TEST(FastCheckout, CashNotesLieAboveTheDue)
{
  const struct {
    const char* due;
    std::vector<int> notes;
  } cases[] = {
      {"87.35", {90, 100, 500}}, {"100", {110, 150, 200}},  {"0.004", {10, 50, 100}}, {"990", {1000}},
      {"1000", {1010, 1050, 1100}}, {"45", {50, 100, 500}}, {"0", {}},                {"-5", {}},
      // Within 0.004 of a note counts as that note: one more is suggested.
      {"49.998", {60, 100, 500}},
  };
  for (const auto& c : cases) {
    QList<vel::Decimal> want;
    for (int n : c.notes) want << vel::Decimal(n);
    // The parsed due is dereferenced unchecked, so a new row needs a due that parses.
    EXPECT_EQ(fc::smartCashNotes(*vel::Decimal::parse(c.due)), want) << c.due;
  }
}

// A digit replaces a lone "0" but follows "0.". Nine digits are the limit: "12345678" still takes
// a 9, "123456789" takes nothing more. Deleting removes one character, which leaves the point of
// "12.5" standing. An unknown, empty or two-character key leaves the text as it was.
TEST(FastCheckout, NumpadEditsTheAmountWithinTheCurrencyDecimals)
{
  const struct {
    const char* text;
    const char* key;
    int decimals;
    const char* after;
  } cases[] = {
      {"12.50", "3", 2, "12.50"},  {"0", "7", 2, "7"},           {"", ".", 2, "0."},
      {"123456789", "1", 2, "123456789"}, {"12345678", "9", 2, "123456789"}, {"12.5", ".", 2, "12.5"},
      {"12.5", "<", 2, "12."},     {"", "<", 2, ""},             {"12", "x", 2, "12"},
      {"12", "", 2, "12"},         {"12", "12", 2, "12"},
      // A three-decimal currency takes a third digit, a whole-unit one no point.
      {"1.25", "5", 3, "1.255"},   {"1.255", "5", 3, "1.255"},   {"15", ".", 0, "15"},
      {"0.", "5", 2, "0.5"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(fc::applyNumpadKey(QString::fromUtf8(c.text), QString::fromUtf8(c.key), c.decimals),
              QString::fromUtf8(c.after))
        << c.text << " + " << c.key;
  EXPECT_EQ(fc::applyNumpadKey(QStringLiteral("1.2"), QStringLiteral("3")), QStringLiteral("1.23")) << "two by default";
}

}  // namespace
