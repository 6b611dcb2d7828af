// The sign-in keypad's filters.
#include <gtest/gtest.h>

#include "features/auth/domain/login_input_rules.h"

using vel::LoginInputRules;

TEST(LoginInputRules, StoreCodeDropsLookAlikesAndStopsAtTwelve)
{
  // Letters are raised to capitals before the filter, so d, e and m stay while o, 0 and 1 drop
  // out.
  EXPECT_EQ(LoginInputRules::appendStoreCode("", "demo01"), "DEM");
  EXPECT_EQ(LoginInputRules::appendStoreCode("", "ILO01abc29"), "ABC29");
  EXPECT_EQ(LoginInputRules::appendStoreCode("", "ÄÉ٣٤"), "");
  EXPECT_EQ(LoginInputRules::appendStoreCode("ABCDEFGHJKMN", "P"), "ABCDEFGHJKMN");
  for (QChar c : QStringLiteral("ABCDEFGHJKMNPQRSTUVWXYZ23456789")) EXPECT_TRUE(LoginInputRules::isStoreCodeChar(c)) << c.toLatin1();
  for (QChar c : QStringLiteral("ILO01a -")) EXPECT_FALSE(LoginInputRules::isStoreCodeChar(c)) << c.toLatin1();
}

TEST(LoginInputRules, EmployeeNumberIsAsciiDigitsUpToSix)
{
  // Without the letter and the Arabic digit 1235678 is left, and the limit of six cuts the 8.
  EXPECT_EQ(LoginInputRules::appendEmployeeNumber("", "12a3٤5678"), "123567");
  // Four store-code characters and one digit are enough; a blank is no number.
  EXPECT_TRUE(LoginInputRules::canProceed("ABCD", "1"));
  EXPECT_FALSE(LoginInputRules::canProceed("ABC", "1"));
  EXPECT_FALSE(LoginInputRules::canProceed("ABCD", " "));
}
