/*
 * Checks how a saved locale is repaired at program start, which UI language follows from it, and
 * how languages map to flags and shops to countries. The start runs as three steps over shared
 * preferences: seed a default, remove unusable locales, then derive "lang" from what is left. Most
 * checks are tables of input and expected output, with the preferences emptied before each stored
 * case. The rules that need no preferences are tested as plain functions.
 */
#include <QAbstractItemModelTester>
#include <QCoroFuture>
#include <QCoroTask>
#include <gtest/gtest.h>

#include "test_support.h"
#include "memory_prefs.h"

#include "core/helpers/cache_helper.h"
#include "core/i18n/app_i18n.h"
#include "core/i18n/locale_rules.h"

namespace {

using vel::CacheHelper;

class LocaleStartTest : public ::testing::Test {
 protected:
  vtest::MemoryPrefs prefs;
  void SetUp() override {
    prefs.initInMemory();
  }
  // Waits for the write to finish, so the step that follows is sure to see the value.
  void put(const QString& k, const QString& v) { prefs.putString(k, v).waitForFinished(); }
  // The order matters. Seeding comes first and fills only a missing or empty "locale"; a bad value
  // such as "xx" is removed afterwards and therefore stays absent for this start instead of
  // turning into "ar". Syncing comes last, because it reads what the sanitiser left.
  void runStart() {
    QCoro::waitFor(vel::seedDefaultLocale(prefs));
    QCoro::waitFor(vel::sanitizePersistedLocales(prefs));
    QCoro::waitFor(vel::syncLangFromLocale(prefs));
  }
};

// One row of the start table. An empty optional means the entry is absent, which is not the same
// as an entry holding empty text.
struct StartCase {
  const char* name;
  std::optional<QString> storedLocale;   // "locale" before start
  std::optional<QString> expectLocale;   // after
  QString expectLang;                    // "lang" after ("prev" stands for the earlier value)
};

TEST_F(LocaleStartTest, SeedSanitiseAndLangTable) {
  const StartCase cases[] = {
      {"first start", std::nullopt, QString("ar"), "ar"},
      {"empty", QString(""), QString("ar"), "ar"},
      {"en_US kept", QString("en_US"), QString("en_US"), "en"},
      {"en-US kept as written", QString("en-US"), QString("en-US"), "en"},
      {"plain de", QString("de"), QString("de"), "de"},
      {"EN is case-sensitive", QString("EN"), std::nullopt, "prev"},
      {"blank", QString(" "), std::nullopt, "prev"},
      {"unknown language", QString("xx"), std::nullopt, "prev"},
      {"empty language part", QString("_US"), std::nullopt, "prev"},
      {"padded value kept", QString(" fr_FR "), QString(" fr_FR "), "fr"},
      {"es_ES kept", QString("es_ES"), QString("es_ES"), "es"},
      {"script and country kept", QString("zh_Hans_CN"), QString("zh_Hans_CN"), "zh"},
      {"de-AT kept", QString("de-AT"), QString("de-AT"), "de"},
      {"unsupported pt", QString("pt"), std::nullopt, "prev"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Emptied for each row, since the previous row's locale would otherwise count as already
    // stored.
    prefs.initInMemory();
    // An earlier language is planted so the table can show when syncing leaves it alone. For "EN"
    // the locale is removed, nothing is left to derive from, and "lang" is still "prev"; for "
    // fr_FR " the locale is kept with its blanks and "lang" becomes "fr".
    put("lang", "prev");
    if (c.storedLocale) put("locale", *c.storedLocale);
    runStart();
    EXPECT_EQ(prefs.getDataString("locale"), c.expectLocale);
    EXPECT_EQ(prefs.getDataString("lang").value_or("<none>"), c.expectLang);
  }
}

TEST_F(LocaleStartTest, SanitiserLooksAtEveryLocaleKeyAndSparesOtherKinds) {
  put("locale", "ar");
  put("printer_locale", "de_DE");
  // The key is matched without regard to case, while its value is judged like any other locale:
  // "xx" is no supported language, so the entry goes, whereas "de_DE" under "printer_locale"
  // stays.
  put("receipt_Locale", "xx");
  put("LOCALE_backup", "zz-ZZ");
  // Holds the same bad value under a key without "locale" in it, to show that the key decides what
  // is looked at.
  put("unrelated", "xx");
  // Numbers and flags whose key happens to contain "locale" must survive with their values.
  prefs.putInt("locale_count", 5).waitForFinished();
  prefs.putBool("saved_locale_flag", true).waitForFinished();
  QCoro::waitFor(vel::sanitizePersistedLocales(prefs));
  const auto keys = prefs.getKeys();
  EXPECT_TRUE(keys.contains("locale"));
  EXPECT_TRUE(keys.contains("printer_locale"));
  EXPECT_FALSE(keys.contains("receipt_Locale"));
  EXPECT_FALSE(keys.contains("LOCALE_backup"));
  EXPECT_TRUE(keys.contains("unrelated"));
  EXPECT_EQ(prefs.getDataInt("locale_count"), 5);
  EXPECT_EQ(prefs.getDataBool("saved_locale_flag"), true);
}

// Here no sanitiser runs first, so initFromPreferences has to cope with bad stored values itself
// and fall back to "ar" for "xx", "EN", "pt" and empty text.
TEST_F(LocaleStartTest, LayerStartsFromSavedLocaleOrArabic) {
  const std::pair<std::optional<QString>, QString> cases[] = {
      {std::nullopt, "ar"}, {QString("en_US"), "en"}, {QString("zh"), "zh"}, {QString("xx"), "ar"},
      {QString("EN"), "ar"}, {QString("es_ES"), "es"}, {QString("zh_Hans_CN"), "zh"}, {QString("de-AT"), "de"},
      {QString("pt"), "ar"}, {QString(""), "ar"}};
  for (const auto& [stored, expected] : cases) {
    prefs.initInMemory();
    if (stored) put("locale", *stored);
    vel::I18n::instance().initFromPreferences(prefs);
    EXPECT_EQ(vel::currentUiLanguage(), expected) << stored.value_or("<none>").toStdString();
  }
}

TEST(LocaleRulesTest, LegacyCodesAndArabicTest) {
  EXPECT_EQ(vel::mapLegacyLanguageCode("iw"), "he");
  EXPECT_EQ(vel::mapLegacyLanguageCode("in"), "id");
  EXPECT_EQ(vel::mapLegacyLanguageCode("ar"), "ar");
  EXPECT_EQ(vel::languageOfLocale("ar-EG"), "ar");
  // Both rules apply in turn: the region is cut from "iw_IL", and the remaining old code "iw"
  // becomes "he".
  EXPECT_EQ(vel::languageOfLocale("iw_IL"), "he");
  EXPECT_TRUE(vel::isRtlLanguage("ar"));
  EXPECT_FALSE(vel::isRtlLanguage("en"));
  ASSERT_EQ(vel::supportedLanguages(), (QStringList{"ar", "en", "es", "fr", "zh", "de"}));
  QStringList pickerOrder;
  for (const auto& c : vel::languageChoices()) pickerOrder << c.code;
  // The picker has its own order, with French before Spanish, while supportedLanguages puts
  // Spanish first. Both lists are compared whole, so adding a language means updating both.
  EXPECT_EQ(pickerOrder, (QStringList{"ar", "en", "fr", "es", "zh", "de"}));
  EXPECT_EQ(vel::languageChoices()[1].name, "English (UK)");
}

TEST_F(LocaleStartTest, ThePickersReadTheLanguagesAsRows) {
  auto* rows = vel::I18n::instance().languages();
  // Checks the model against Qt's general rules for item models; in this mode a violation ends the
  // test program instead of being logged.
  QAbstractItemModelTester tester(rows, QAbstractItemModelTester::FailureReportingMode::Fatal);
  ASSERT_EQ(rows->rowCount(), int(vel::languageChoices().size()));
  for (int i = 0; i < rows->rowCount(); ++i) {
    EXPECT_EQ(rows->data(rows->index(i), rows->roleOf("code")).toString(), vel::languageChoices()[std::size_t(i)].code);
    EXPECT_EQ(rows->data(rows->index(i), rows->roleOf("name")).toString(), vel::languageChoices()[std::size_t(i)].name);
  }
}

TEST(LocaleRulesTest, FlagCodes) {
  EXPECT_EQ(vel::flagIsoForLanguage("ar", "SA"), "sa");
  // The country decides the flag for Arabic but not for English: "SA" still gives "gb". A language
  // outside the supported ones, such as "pt", also gets "gb".
  EXPECT_EQ(vel::flagIsoForLanguage("en", "SA"), "gb");
  EXPECT_EQ(vel::flagIsoForLanguage("zh", ""), "cn");
  EXPECT_EQ(vel::flagIsoForLanguage("de", ""), "de");
  EXPECT_EQ(vel::flagIsoForLanguage("pt", ""), "gb");
}

// The sources are tried in the order store, last remembered, system, and then "EG". A code that is
// not recognised is passed over: store "us" with system "US" ends at "EG", while last "us" with
// system "AE" gives "AE".
TEST(LocaleRulesTest, TenantCountryTable) {
  struct Case {
    const char* name;
    std::optional<QString> store, last;
    QString system, expected;
    // What the call asks to have stored, in lower case. It is set only for a recognised store
    // country that differs from the remembered one: " SA " with nothing remembered gives "sa", but
    // store "sa" with last "sa" gives nothing.
    std::optional<QString> remembered;
  };
  const Case cases[] = {
      {"store code with blanks and capitals", QString(" SA "), std::nullopt, "US", "SA", QString("sa")},
      {"same as stored is not rewritten", QString("sa"), QString("sa"), "US", "SA", std::nullopt},
      {"unknown store country, US system", QString("us"), std::nullopt, "US", "EG", std::nullopt},
      {"no store, France excluded", std::nullopt, std::nullopt, "FR", "EG", std::nullopt},
      {"last stored qa", std::nullopt, QString("qa"), "US", "QA", std::nullopt},
      {"stored value not recognised", std::nullopt, QString("us"), "AE", "AE", std::nullopt},
      {"legacy system code YD", std::nullopt, std::nullopt, "YD", "YE", std::nullopt},
      {"nothing at all", std::nullopt, std::nullopt, "", "EG", std::nullopt},
  };
  for (const auto& c : cases) {
    // Fresh for each row, so a value left by an earlier row cannot pass for this row's answer.
    std::optional<QString> remember;
    EXPECT_EQ(vel::pickTenantCountry(c.store, c.last, c.system, &remember), c.expected) << c.name;
    EXPECT_EQ(remember, c.remembered) << c.name;
  }
}

// No user data is stored, so there is no store country and the remembered one answers. Once the
// preferences are emptied, "US" is not accepted either and "EG" remains.
TEST_F(LocaleStartTest, ResolveTenantCountryFallsBackWithoutUser) {
  put("last_tenant_country_v1", "qa");
  EXPECT_EQ(vel::resolveTenantCountryCode(prefs, "US"), "QA");
  prefs.initInMemory();
  EXPECT_EQ(vel::resolveTenantCountryCode(prefs, "US"), "EG");
}

}  // namespace
