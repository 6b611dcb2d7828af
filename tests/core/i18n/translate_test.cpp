/*
 * Checks the path of a text from the tables to the screen: lookup with fallback, filling of
 * placeholders, and QML bindings that follow a language switch. Small test texts are added to the
 * shared tables once, with gaps left on purpose so that each fallback step can be seen. The
 * current language lives in the I18n singleton and outlasts a single test, so most tests set it
 * before they look anything up. Preferences are new for each test and show what a switch saves.
 */
#include <QCoroTask>
#include <QGuiApplication>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "test_support.h"
#include "memory_prefs.h"

#include "core/helpers/cache_helper.h"
#include "core/i18n/app_i18n.h"
#include "core/i18n/locale_rules.h"
#include "core/i18n/text_tables.h"

namespace {

using vel::CacheHelper;

// The tables belong to the whole program and not to one fixture, so the flag makes the additions
// happen once however many tests run.
void addTestTexts() {
  static bool done = false;
  if (done) return;
  done = true;
  vel::CodegenLoader::addTexts("en", {{"test.everywhere", "EN everywhere"},
                                      {"test.english_only", "EN only"},
                                      {"test.count", "{} of {} digits"},
                                      {"test.minutes", "Try again in {minutes} minute(s)."}});
  // Arabic has no "test.english_only" and no "test.minutes", and German below has only one text.
  // These gaps are what the fallback checks rely on, so filling one in would change their results.
  vel::CodegenLoader::addTexts("ar", {{"test.everywhere", "AR everywhere"}, {"test.count", "{} من {} أرقام"}});
  vel::CodegenLoader::addTexts("de", {{"test.everywhere", "DE überall"}});
}

class TranslateTest : public ::testing::Test {
 protected:
  vtest::MemoryPrefs prefs;
  void SetUp() override {
    addTestTexts();
    prefs.initInMemory();
  }
};

// The lookup tries the current language, then English, then gives back the key. German
// "test.english_only" therefore gives "EN only", and a sentence that is no key at all comes back
// unchanged.
TEST_F(TranslateTest, LooksUpCurrentThenEnglishThenKey) {
  struct Case {
    QString lang, key, expected;
  };
  const Case cases[] = {
      {"ar", "test.everywhere", "AR everywhere"}, {"ar", "test.english_only", "EN only"},
      {"de", "test.everywhere", "DE überall"},    {"de", "test.english_only", "EN only"},
      {"es", "test.everywhere", "EN everywhere"}, {"en", "test.everywhere", "EN everywhere"},
      {"de", "Do you want to leave?", "Do you want to leave?"},
      {"ar", "settings.appearance.dark", QString::fromUtf8("كحلي")},
      // Outside the four languages' subset: the English text, never the key.
      {"fr", "ordersScreen.bucket.preparing", "Preparing"},
  };
  for (const auto& c : cases) {
    // Asserted, because after a refused language the comparison below would judge the texts of the
    // previous one.
    ASSERT_TRUE(vel::I18n::instance().setCurrentLanguage(c.lang));
    EXPECT_EQ(vel::translate(c.key), c.expected) << c.lang.toStdString() << " " << c.key.toStdString();
  }
}

// A screen told only whether it is Arabic still speaks the UI's language
// when that is one of the four others; paper keeps Arabic-or-English.
TEST_F(TranslateTest, ScreenTextsFollowTheUiWherePaperKeepsArabicOrEnglish) {
  // The ui column is the current language and arabic the flag passed by the caller; screen and
  // paper are the results of the two functions for the same key.
  struct Case {
    QString ui;
    bool arabic;
    QString key, screen, paper;
  };
  // With the UI in German and the flag false, the screen says "DE überall" while paper says "EN
  // everywhere". The flag wins in both when it is true. With the UI in Arabic and the flag false
  // both give English, so the UI language replaces English only when it is neither Arabic nor
  // English.
  const Case cases[] = {
      {"de", false, "test.everywhere", "DE überall", "EN everywhere"},
      {"de", false, "test.english_only", "EN only", "EN only"},
      {"de", true, "test.everywhere", "AR everywhere", "AR everywhere"},
      {"ar", false, "test.everywhere", "EN everywhere", "EN everywhere"},
      {"en", false, "test.everywhere", "EN everywhere", "EN everywhere"},
      {"es", false, "test.count", "1 of 4 digits", "1 of 4 digits"},
  };
  for (const auto& c : cases) {
    ASSERT_TRUE(vel::I18n::instance().setCurrentLanguage(c.ui));
    const QStringList args = c.key == "test.count" ? QStringList{"1", "4"} : QStringList{};
    EXPECT_EQ(vel::translateOnScreen(c.arabic, c.key, args), c.screen) << c.ui.toStdString() << " " << c.key.toStdString();
    EXPECT_EQ(vel::translateArabicOrEnglish(c.arabic, c.key, args), c.paper) << c.ui.toStdString();
  }
  // Puts Arabic back, since the loop ends in Spanish and the singleton would carry that into later
  // tests.
  ASSERT_TRUE(vel::I18n::instance().setCurrentLanguage("ar"));
}

TEST_F(TranslateTest, CodegenLoaderKnowsTheSixLanguagesOnly) {
  for (const auto& lang : vel::supportedLanguages()) EXPECT_TRUE(vel::CodegenLoader::load(lang)) << lang.toStdString();
  // A locale with a region loads the table of its language, while "pt" has no table and gives
  // nothing.
  EXPECT_TRUE(vel::CodegenLoader::load("en_US"));
  EXPECT_FALSE(vel::CodegenLoader::load("pt"));
  EXPECT_EQ(vel::CodegenLoader::load("en")->value("settings.appearance.store"), "Store default");
}

// Arguments fill the slots from left to right in a single pass. Slots without an argument stay
// visible, and surplus arguments are dropped.
TEST(PlaceholderTest, PositionalAndNamed) {
  EXPECT_EQ(vel::fillPositional("{} of {} digits", {"2", "4"}), "2 of 4 digits");
  EXPECT_EQ(vel::fillPositional("{} of {} digits", {"2"}), "2 of {} digits");
  EXPECT_EQ(vel::fillPositional("{} left", {"3", "extra"}), "3 left");
  EXPECT_EQ(vel::fillPositional("{} and {}", {"{}", "x"}), "{} and x");  // an argument is not filled again
  EXPECT_EQ(vel::fillPositional("no slot", {"x"}), "no slot");
  EXPECT_EQ(vel::fillNamed("in {minutes} min, {n} left", {{"minutes", "5"}, {"n", "2"}}), "in 5 min, 2 left");
  EXPECT_EQ(vel::fillNamed("in {minutes} min", {}), "in {minutes} min");
  // A filled value is not scanned again, so the text "{n}" coming from the argument stays as it
  // is, and an unknown name keeps its braces.
  EXPECT_EQ(vel::fillNamed("{unknown} {n}", {{"n", "{n}"}}), "{unknown} {n}");
  // An opening brace without its partner is ordinary text and must not swallow the rest of the
  // line.
  EXPECT_EQ(vel::fillNamed("brace { alone", {{"n", "1"}}), "brace { alone");
}

TEST_F(TranslateTest, PlaceholdersThroughLookup) {
  vel::I18n::instance().setCurrentLanguage("en");
  EXPECT_EQ(vel::translate("test.count", {"1", "4"}), "1 of 4 digits");
  EXPECT_EQ(vel::translateNamed("test.minutes", {{"minutes", "5"}}), "Try again in 5 minute(s).");
  vel::I18n::instance().setCurrentLanguage("ar");
  EXPECT_EQ(vel::translate("test.count", {"1", "4"}), QString::fromUtf8("1 من 4 أرقام"));
}

// One QML object is created once and stays alive across the switches. Its texts can only change
// because their bindings are evaluated again, which is the behaviour under test.
TEST_F(TranslateTest, SwitchingLanguageRedrawsBoundTextsAndDirection) {
  QQmlEngine engine;
  // The Velmora module, which supplies Tr and I18n to the view, is looked up in the compiled-in
  // resources.
  engine.addImportPath(QStringLiteral("qrc:/"));
  QQmlComponent component(&engine);
  component.setData(R"(
import QtQuick
import Velmora
Item {
    width: 200; height: 50
    LayoutMirroring.enabled: I18n.isRtl
    LayoutMirroring.childrenInherit: true
    property string plain: Tr.t("test.everywhere")
    property string counted: Tr.t("test.count", [2, 4])
    property string named: Tr.t("test.minutes", {minutes: 7})
    property alias firstX: first.x
    Row {
        width: 200
        Item { id: first; width: 50; height: 10 }
        Item { width: 50; height: 10 }
    }
    Row {
        objectName: "pinDots"
        LayoutMirroring.enabled: false
        Item { objectName: "dot0"; width: 10; height: 10 }
        Item { width: 10; height: 10 }
    }
}
)",
                    QUrl());
  // Declared after the engine and the component, so it is destroyed before them.
  std::unique_ptr<QObject> root(component.create());
  ASSERT_TRUE(root) << component.errorString().toStdString();
  auto* dot0 = root->findChild<QQuickItem*>("dot0");
  ASSERT_TRUE(dot0);

  // The first checks expect Arabic to be the current language on entry; the preceding test of this
  // fixture ends in "ar".
  EXPECT_EQ(root->property("plain").toString(), "AR everywhere");
  EXPECT_EQ(root->property("counted").toString(), QString::fromUtf8("2 من 4 أرقام"));
  // Arabic has no text for this key, so the English one is used, and its named slot is still
  // filled.
  EXPECT_EQ(root->property("named").toString(), "Try again in 7 minute(s).");
  // In a row 200 wide, a mirrored first child of width 50 starts at 150. The second row turns
  // mirroring off for itself, which overrides what it would inherit from the root.
  EXPECT_GT(root->property("firstX").toDouble(), 0.0);  // mirrored: the first child sits at the right
  EXPECT_EQ(dot0->x(), 0.0);                           // PIN dots stay left to right

  // The coroutine is run to its end first, because the checks cover everything it changes: the
  // bound texts, the application's layout direction and the two saved entries "locale" and "lang".
  QCoro::waitFor(vel::switchAppLocale(prefs, "en"));
  EXPECT_EQ(root->property("plain").toString(), "EN everywhere");
  EXPECT_EQ(root->property("counted").toString(), "2 of 4 digits");
  EXPECT_EQ(root->property("firstX").toDouble(), 0.0);
  EXPECT_EQ(dot0->x(), 0.0);
  EXPECT_EQ(QGuiApplication::layoutDirection(), Qt::LeftToRight);
  EXPECT_EQ(prefs.getDataString("locale"), "en");
  EXPECT_EQ(prefs.getDataString("lang"), "en");

  // Goes from one left-to-right language to another before returning to Arabic, so a text change
  // without a change of direction is covered too.
  QCoro::waitFor(vel::switchAppLocale(prefs, "de"));
  EXPECT_EQ(root->property("plain").toString(), QString::fromUtf8("DE überall"));
  QCoro::waitFor(vel::switchAppLocale(prefs, "ar"));
  EXPECT_EQ(root->property("plain").toString(), "AR everywhere");
  EXPECT_EQ(QGuiApplication::layoutDirection(), Qt::RightToLeft);
  EXPECT_EQ(prefs.getDataString("locale"), "ar");
  EXPECT_EQ(prefs.getDataString("lang"), "ar");
}

TEST_F(TranslateTest, UnsupportedLanguageChangesNothing) {
  QCoro::waitFor(vel::switchAppLocale(prefs, "en"));
  // Noted after the switch to English has finished, so any later difference could only come from
  // the refused one.
  const int revision = vel::I18n::instance().revision();
  // A refused locale must leave no trace: the language, the revision and the saved "locale" all
  // stay as English left them.
  QCoro::waitFor(vel::switchAppLocale(prefs, "pt_BR"));
  EXPECT_EQ(vel::currentUiLanguage(), "en");
  EXPECT_EQ(vel::I18n::instance().revision(), revision);
  EXPECT_EQ(prefs.getDataString("locale"), "en");
}

// In Arabic the order is Arabic name, plain name, English name; otherwise it is English, plain,
// Arabic. Blank names are skipped and the chosen one is trimmed: " شاي " shows without its spaces,
// and with an empty Arabic name "Tea" comes before "Tea EN".
TEST_F(TranslateTest, DisplayNamesFollowTheUiLanguage) {
  using N = vel::LocalizedNames;
  struct Case {
    const char* name;
    N names;
    QString arabic, other;
  };
  const Case cases[] = {
      {"all three", {QString(" شاي "), QString("Tea"), QString("Tea EN")}, QString::fromUtf8("شاي"), "Tea EN"},
      {"empty name_ar", {QString(""), QString("Tea"), QString("Tea EN")}, "Tea", "Tea EN"},
      {"blank name_en", {QString("شاي"), QString(" "), QString("  ")}, QString::fromUtf8("شاي"), QString::fromUtf8("شاي")},
      {"all blank", {QString(" "), QString(""), std::nullopt}, "", ""},
      {"none set", {}, "", ""},
  };
  for (const auto& c : cases) {
    vel::I18n::instance().setCurrentLanguage("ar");
    EXPECT_EQ(vel::localizedCategoryName(c.names), c.arabic) << c.name;
    EXPECT_EQ(vel::localizedOrderProductName(&c.names), c.arabic) << c.name;
    vel::I18n::instance().setCurrentLanguage("en");
    EXPECT_EQ(vel::localizedCategoryName(c.names), c.other) << c.name;
  }
  // The cast picks the overload, since a bare nullptr would fit more than one pointer type. A
  // missing product gives an empty name.
  EXPECT_EQ(vel::localizedOrderProductName(static_cast<const N*>(nullptr)), "");

  vel::I18n::instance().setCurrentLanguage("ar");
  // A name of the wrong type counts as absent: the number in name_ar is passed over without an
  // exception and the plain name is used.
  const auto j = nlohmann::ordered_json::parse(R"({"name_ar": 5, "name": "Tea", "name_en": null})");
  EXPECT_EQ(vel::localizedCategoryName(j), "Tea");
  EXPECT_EQ(vel::localizedOrderProductName(static_cast<const nlohmann::ordered_json*>(nullptr)), "");

  // A local type shows that any struct with these three members is accepted, without a conversion
  // to LocalizedNames.
  struct Product {
    QString nameAr, name, nameEn;
  } p{"", "Chai", "Chai EN"};
  EXPECT_EQ(vel::localizedCategoryName(p), "Chai");
}

}  // namespace
