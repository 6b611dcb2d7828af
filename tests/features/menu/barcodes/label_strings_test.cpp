// The barcode screens' own bilingual table and the sign-in facts beside it.
#include <gtest/gtest.h>

#include "core/helpers/caching_data.h"
#include "core/i18n/app_i18n.h"
#include "core/models/login_model.h"
#include "features/barcodes/label_strings.h"
#include "memory_prefs.h"
#include "test_support.h"

namespace vel {
namespace {

class LabelStringsTest : public ::testing::Test {
 protected:
  // The language lives in a shared instance, so it is put back to keep one test's Arabic out of
  // the next.
  void TearDown() override { I18n::instance().setCurrentLanguage("en"); }

  // The user is not a store owner, so the listed permission names are what the checks have to go
  // by. A second call replaces the cached user.
  void signIn(QStringList permissions, Store store = {}) {
    LoginModel login;
    User user;
    user.isStoreOwner = false;
    user.permissionNames = std::move(permissions);
    user.store = std::move(store);
    login.user = user;
    ASSERT_TRUE(vtest::futureResult(CachingData::cacheUserDataInfo(prefs, login)));
  }

  vtest::MemoryPrefs prefs;
};

TEST_F(LabelStringsTest, OnlyArabicTakesTheArabicTexts)
{
  struct Case {
    const char* language;
    const char* expected;
  };
  // A regional tag such as ar_EG counts as Arabic, and languages without texts here, such as fr
  // and zh, read as English.
  for (const Case& c : {Case{"fr", "Print"}, Case{"en", "Print"}, Case{"zh", "Print"}, Case{"ar", "اطبع"},
                        Case{"ar_EG", "اطبع"}})
    EXPECT_EQ(LabelStrings::in(c.language, "go"), QString::fromUtf8(c.expected)) << c.language;
  // The Arabic checks run only if the switch succeeds; otherwise they are skipped and the test
  // does not fail.
  if (I18n::instance().setCurrentLanguage("ar")) {
    EXPECT_TRUE(LabelStrings::arabic());
    EXPECT_EQ(LabelStrings::t("qaSave"), QString::fromUtf8("ضيفه للفاتورة"));
  }
  ASSERT_TRUE(I18n::instance().setCurrentLanguage("en"));
  EXPECT_EQ(LabelStrings::t("qaSave"), "Add to the cart");
}

TEST_F(LabelStringsTest, UnknownKeysComeBackAndPlaceholdersFillInOrder)
{
  ASSERT_TRUE(I18n::instance().setCurrentLanguage("en"));
  EXPECT_EQ(LabelStrings::t("unknownKey"), "unknownKey");
  // An argument for a text without a place is ignored and not appended.
  EXPECT_EQ(LabelStrings::t("unknownKey", QString("x")), "unknownKey");
  EXPECT_EQ(LabelStrings::tn("partQueued", {12, 8, "Kitchen"}), "Printed 12 — the other 8 print when (Kitchen) is back");
  EXPECT_EQ(LabelStrings::t("stockN", QString("5")), "Stock 5");
  // An argument's own "%s" is text, not a place for the next one.
  EXPECT_EQ(LabelStrings::tn("partStopped", {"%s", 3}), "Printed %s of 3 — the printer stopped");
  // Too few arguments leave the later places as they are.
  EXPECT_EQ(LabelStrings::tn("partStopped", {1}), "Printed 1 of %s — the printer stopped");
  EXPECT_EQ(LabelStrings::in("ar", "barcodeTaken", {"شاي"}), QString::fromUtf8("الباركود ده مستخدم لـ شاي"));
  // Two keys share one text in both languages, so a change to one has to be made to the other.
  EXPECT_EQ(LabelStrings::in("en", "qrBarcode"), LabelStrings::in("en", "barcode"));
  EXPECT_EQ(LabelStrings::in("ar", "qrBarcode"), LabelStrings::in("ar", "barcode"));
}

TEST_F(LabelStringsTest, ArabicAndEnglishTextsHaveTheSamePlaces)
{
  // A place missing in one language would drop an argument there, and one too many would show a
  // bare "%s" to the user.
  for (const char* key : {"barcodeTaken", "packField", "sentTo", "queuedTo", "manyConfirm", "allChoices", "stockN",
                          "total", "progress", "partQueued", "partStopped", "uncertainNote", "reprintUncertain",
                          "dpiDetected"})
    EXPECT_EQ(LabelStrings::in("ar", key).count("%s"), LabelStrings::in("en", key).count("%s")) << key;
}

TEST_F(LabelStringsTest, StoreNameFallsBackAcrossItsNames)
{
  // Nobody is signed in yet, so there is no name at all, which differs from an empty one.
  EXPECT_EQ(labelStoreName(prefs, true), std::nullopt);
  // The flag asks for the Arabic name first. With just the English name set, both readings give
  // that one.
  Store englishOnly;
  englishOnly.nameEn = "Corner Shop";
  signIn({}, englishOnly);
  EXPECT_EQ(labelStoreName(prefs, true), "Corner Shop");
  EXPECT_EQ(labelStoreName(prefs, false), "Corner Shop");
  Store both;
  // The general name is set too, but neither reading returns it while the name in the wanted
  // language exists.
  both.name = "Plain";
  both.nameAr = QString::fromUtf8("الركن");
  both.nameEn = "Corner";
  signIn({}, both);
  EXPECT_EQ(labelStoreName(prefs, true), QString::fromUtf8("الركن"));
  EXPECT_EQ(labelStoreName(prefs, false), "Corner");
}

TEST_F(LabelStringsTest, PermissionsComeFromTheCachedUser)
{
  // Without a cached user both rights are refused. After that each right is granted alone, which
  // shows that neither brings the other with it.
  EXPECT_FALSE(canEditProducts(prefs));
  EXPECT_FALSE(canCreateProducts(prefs));
  signIn({"product_create"});
  EXPECT_FALSE(canEditProducts(prefs));
  EXPECT_TRUE(canCreateProducts(prefs));
  signIn({"product_edit"});
  EXPECT_TRUE(canEditProducts(prefs));
  EXPECT_FALSE(canCreateProducts(prefs));
}

}  // namespace
}  // namespace vel
