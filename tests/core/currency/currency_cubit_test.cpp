/*
 * Runs CurrencyCubit against an in-memory preference store and checks both the currency it starts
 * with and what a store profile makes it write back. Each test fills the store before it builds
 * the cubit, because the starting state comes from the keys found there at that moment. Applying a
 * profile is a coroutine, so QCoro::waitFor drives it to its end before the state, the signal
 * count and the stored keys are compared.
 */
#include "core/currency/currency_cubit.h"
#include "memory_prefs.h"
#include "core/helpers/cache_helper.h"

#include <QCoroTask>
#include <QSignalSpy>
#include <gtest/gtest.h>

namespace vel {

namespace {

class CurrencyCubitTest : public ::testing::Test {
 protected:
  vtest::MemoryPrefs prefs;
  void SetUp() override { prefs.initInMemory(); }
  // Blocks until the write has finished, so a cubit built on the next line already finds the
  // value.
  void put(const QString& k, const QString& v) { prefs.putString(k, v).waitForFinished(); }
};

}  // namespace

TEST_F(CurrencyCubitTest, StartsAsSarWithNothingStored)
{
  CurrencyCubit cubit{prefs};
  EXPECT_EQ(cubit.state(), AppCurrency::sar());
}

TEST_F(CurrencyCubitTest, StartsFromStoredCode)
{
  // The stored code is matched without regard to case: kwd is reported as KWD and brings its three
  // decimals.
  put(QStringLiteral("currency"), QStringLiteral("kwd"));
  CurrencyCubit cubit{prefs};
  EXPECT_EQ(cubit.code(), QStringLiteral("KWD"));
  EXPECT_EQ(cubit.decimals(), 3);
}

TEST_F(CurrencyCubitTest, StartsFromCustomCurrency)
{
  put(QStringLiteral("currency"), QStringLiteral("OTHER"));
  // The padding is part of the input: the code is trimmed and upper-cased to XAU, symbol and name
  // are only trimmed.
  put(QStringLiteral("custom_currency_code"), QStringLiteral(" xau "));
  put(QStringLiteral("custom_currency_symbol"), QStringLiteral(" oz "));
  put(QStringLiteral("custom_currency_name"), QStringLiteral(" Gold "));
  CurrencyCubit cubit{prefs};
  EXPECT_EQ(cubit.state(), AppCurrency::custom(QStringLiteral("XAU"), QStringLiteral("oz"), QStringLiteral("Gold")));
}

TEST_F(CurrencyCubitTest, CustomCurrencyNameDefaultsAndBlankSymbolFallsBack)
{
  put(QStringLiteral("currency"), QStringLiteral("OTHER"));
  put(QStringLiteral("custom_currency_code"), QStringLiteral("XAU"));
  put(QStringLiteral("custom_currency_symbol"), QStringLiteral("oz"));
  put(QStringLiteral("custom_currency_name"), QStringLiteral("  "));
  EXPECT_EQ(CurrencyCubit::initialFromPreferences(prefs).nameKey, QStringLiteral("Other Currency"));

  // A blank name is merely replaced, but a blank symbol discards the whole custom entry: XAU is
  // still stored, yet the result is the built-in OTHER.
  put(QStringLiteral("custom_currency_symbol"), QStringLiteral("  "));
  const AppCurrency c = CurrencyCubit::initialFromPreferences(prefs);
  EXPECT_EQ(c.code, QStringLiteral("OTHER"));
  EXPECT_EQ(c.symbol, QStringLiteral("¤"));
}

TEST_F(CurrencyCubitTest, ApplyFromStoreProfileStoresCodeAndDropsCustom)
{
  put(QStringLiteral("currency"), QStringLiteral("OTHER"));
  put(QStringLiteral("custom_currency_code"), QStringLiteral("XAU"));
  put(QStringLiteral("custom_currency_symbol"), QStringLiteral("oz"));
  put(QStringLiteral("custom_currency_name"), QStringLiteral("Gold"));
  CurrencyCubit cubit{prefs};
  // Attached after construction, so it counts only the changes caused by the apply calls.
  QSignalSpy spy(&cubit, &CubitBase::stateChanged);

  // The alias is resolved before it is stored, so the key holds EGP and not the padded egy.
  QCoro::waitFor(cubit.applyFromStoreProfile(QStringLiteral(" egy ")));
  EXPECT_EQ(cubit.code(), QStringLiteral("EGP"));
  EXPECT_EQ(spy.count(), 1);
  EXPECT_EQ(prefs.getDataString(QStringLiteral("currency")), QStringLiteral("EGP"));
  EXPECT_FALSE(prefs.getDataString(QStringLiteral("custom_currency_code")).has_value());
  EXPECT_FALSE(prefs.getDataString(QStringLiteral("custom_currency_symbol")).has_value());
  EXPECT_FALSE(prefs.getDataString(QStringLiteral("custom_currency_name")).has_value());

  // The same currency again changes nothing that listeners see.
  QCoro::waitFor(cubit.applyFromStoreProfile(QStringLiteral("EGP")));
  EXPECT_EQ(spy.count(), 1);
}

TEST_F(CurrencyCubitTest, ApplyOtherShowsGenericSymbol)
{
  // A leftover custom code without its symbol; applying OTHER has to clear it too.
  put(QStringLiteral("custom_currency_code"), QStringLiteral("XAU"));
  CurrencyCubit cubit{prefs};
  QCoro::waitFor(cubit.applyFromStoreProfile(QStringLiteral("OTHER")));
  EXPECT_EQ(prefs.getDataString(QStringLiteral("currency")), QStringLiteral("OTHER"));
  EXPECT_FALSE(prefs.getDataString(QStringLiteral("custom_currency_code")).has_value());
  EXPECT_EQ(cubit.symbol(), QStringLiteral("¤"));
  EXPECT_TRUE(cubit.isCustom());
}

TEST_F(CurrencyCubitTest, ApplyWithoutCodeIsSar)
{
  put(QStringLiteral("currency"), QStringLiteral("USD"));
  CurrencyCubit cubit{prefs};
  // A missing code is not ignored: SAR replaces the stored USD in the state and in the store.
  QCoro::waitFor(cubit.applyFromStoreProfile(std::nullopt));
  EXPECT_EQ(cubit.code(), QStringLiteral("SAR"));
  EXPECT_EQ(prefs.getDataString(QStringLiteral("currency")), QStringLiteral("SAR"));
}

}  // namespace vel
