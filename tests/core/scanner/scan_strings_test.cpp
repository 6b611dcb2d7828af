// The scanning tables' language rule and their texts: the scan messages
// with their detail, named values, and the scale labels' "%s" texts.
#include <gtest/gtest.h>

#include "core/i18n/app_i18n.h"
#include "core/scale/scale_label_strings.h"
#include "core/scanner/scan_strings.h"

namespace {

// The current language lives in one shared I18n object that both string tables read, so a single
// switch has to change the texts of both. "tooLong" comes from the scan messages and "cancel" from
// the scale labels.
TEST(ScanStringsTest, EachTillLanguageGetsItsOwnTextArabicOnlyInArabic)
{
  const struct {
    const char* lang;
    bool arabic;
    const char* tooLong;
    const char* cancel;
  } cases[] = {
      {"en", false, "Code too long to read — scan it again", "Cancel"},
      {"fr", false, "Code trop long pour être lu — scannez-le à nouveau", "Annuler"},
      {"de", false, "Code zu lang zum Lesen — bitte erneut scannen", "Abbrechen"},
      {"es", false, "Código demasiado largo para leerlo — escanéalo de nuevo", "Cancelar"},
      {"zh", false, "条码太长无法读取——请重新扫码", "取消"},
      {"ar", true, "الكود طويل ومش مفهوم — امسحه تاني", "إلغاء"},
  };
  for (const auto& c : cases) {
    // Stops the test if the switch fails, since the checks below would otherwise compare against
    // the previous language's texts.
    ASSERT_TRUE(vel::I18n::instance().setCurrentLanguage(c.lang)) << c.lang;
    EXPECT_EQ(vel::ScaleLabelStrings::isArabic(), c.arabic) << c.lang;
    EXPECT_EQ(vel::ScanStrings::t("tooLong"), QString::fromUtf8(c.tooLong)) << c.lang;
    EXPECT_EQ(vel::ScaleLabelStrings::t("cancel"), QString::fromUtf8(c.cancel)) << c.lang;
  }
  // The shared language outlives this test, so it is put back for whatever runs next in the same
  // process.
  vel::I18n::instance().setCurrentLanguage("en");
}

TEST(ScanStringsTest, DetailsAndValuesGoIntoTheText)
{
  vel::I18n::instance().setCurrentLanguage("en");
  EXPECT_EQ(vel::ScanStrings::t("notProduct", "ABC"), "This code is not one of our products: ABC");
  EXPECT_EQ(vel::ScanStrings::t("notProduct", ""), "This code is not one of our products");
  EXPECT_EQ(vel::ScanStrings::t("close"), "Close");
  // The text has no place for a value named "ms", so 84 is left out and the message stays
  // unchanged.
  EXPECT_EQ(vel::ScanStrings::f("notProduct", {{"ms", "84"}}), "This code is not one of our products");

  // Values fill the "%s" places in the order given: 12.50 first, then 12.45.
  EXPECT_EQ(vel::ScaleLabelStrings::t("labelPriceAdjusted", {"12.50", "12.45"}),
            "Label price 12.50 — charged 12.45 at the nearest allowed weight.");
  // With too few values the leftover place becomes empty, which is why two spaces stand between
  // "charged" and "at".
  EXPECT_EQ(vel::ScaleLabelStrings::t("labelPriceAdjusted", {"12.50"}),
            "Label price 12.50 — charged  at the nearest allowed weight.");
  // A value holding "%s" stays as it is.
  EXPECT_EQ(vel::ScaleLabelStrings::t("scale_label_unknown_item", {"%s1"}),
            "Scale code %s1 is not linked to any item. Add it as the item's scale code.");
  // An unknown key gives the general scale message instead of the key's name.
  EXPECT_EQ(vel::ScaleLabelStrings::t("no_such_key"), "Invalid scale barcode");

  const struct {
    const char* code;
    const char* text;
  } failures[] = {
      {"scale_label_unknown_item", "Scale code 00123 is not linked to any item. Add it as the item's scale code."},
      {"scale_label_zero", "This label reads zero. Print it again from the scale."},
      {"scale_label_check_digit", "Invalid scale barcode"},
      {"scale_label_from_the_future", "Invalid scale barcode"},
      {"", "Invalid scale barcode"},
  };
  // The scanned code appears only in texts with a place for it, so the zero-label message ignores
  // 00123. Codes without a text of their own get the general message, which the Arabic check below
  // shows is translated too.
  for (const auto& f : failures) EXPECT_EQ(vel::ScaleLabelStrings::scanFailure(f.code, "00123"), f.text) << f.code;
  vel::I18n::instance().setCurrentLanguage("ar");
  EXPECT_EQ(vel::ScaleLabelStrings::scanFailure("", "00123"), "باركود الميزان غير صالح");
  vel::I18n::instance().setCurrentLanguage("en");
}

}  // namespace
