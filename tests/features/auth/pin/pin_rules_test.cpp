#include <gtest/gtest.h>

#include "features/auth/domain/pin_rules.h"

using vel::PinRules;

TEST(PinRules, NewPinProblemTable)
{
  struct Case {
    const char* pin;
    std::optional<QString> old;
    const char* want;  // nullptr = acceptable
  };
  const Case cases[] = {
      {"123", {}, "auth.pinNewFormat"},
      {"12345", {}, "auth.pinNewFormat"},
      {"", {}, "auth.pinNewFormat"},
      {"12a4", {}, "auth.pinNewFormat"},
      {"١٣٥٧", {}, "auth.pinNewFormat"},  // Arabic-Indic digits
      {"１３５７", {}, "auth.pinNewFormat"},  // full-width digits
      {"0000", {}, "auth.pinNewTooEasy"},
      {"9999", {}, "auth.pinNewTooEasy"},
      {"0123", {}, "auth.pinNewTooEasy"},
      {"6789", {}, "auth.pinNewTooEasy"},
      {"9876", {}, "auth.pinNewTooEasy"},
      {"3210", {}, "auth.pinNewTooEasy"},
      {"7890", {}, nullptr},  // +1 +1 -9: a run that wraps is fine
      {"1357", {}, nullptr},  // steps of two
      {"1357", QString("1357"), "auth.pinNewSameAsOld"},
      {"1111", QString("1111"), "auth.pinNewTooEasy"},  // triviality is checked first
      {"1357", QString(""), nullptr},
      {"1357", QString("2468"), nullptr},
  };
  for (const auto& c : cases) {
    const auto got = PinRules::newPinProblem(QString::fromUtf8(c.pin), c.old);
    if (c.want)
      EXPECT_EQ(got.value_or("<none>"), QString(c.want)) << c.pin;
    else
      EXPECT_FALSE(got) << c.pin << " -> " << got->toStdString();
  }
}

TEST(PinRules, ExactlyTwentyFourTrivialPins)
{
  int trivial = 0;
  for (int i = 0; i < 10000; ++i) trivial += PinRules::isTrivial(QString("%1").arg(i, 4, 10, QChar('0')));
  EXPECT_EQ(trivial, 24);
  EXPECT_FALSE(PinRules::isTrivial("123"));
  EXPECT_FALSE(PinRules::isTrivial("abcd"));  // consecutive letters are not four digits
}
