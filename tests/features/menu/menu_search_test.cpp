// Search folding and the matching of prepared product texts.
#include <gtest/gtest.h>

#include "core/catalog/product_model.h"
#include "features/menu/domain/menu_list.h"
#include "features/menu/domain/menu_search.h"

namespace vel {

namespace {

TEST(FoldArabicTest, FoldsCaseMarksAndLetterForms) {
  const struct {
    const char16_t* in;
    const char16_t* out;
  } cases[] = {
      {u"Latte", u"latte"},
      {u"أحمد", u"احمد"},                 // alef with hamza above
      {u"إسبريسو", u"اسبريسو"},           // hamza below
      {u"آيس", u"ايس"},                   // madda
      {u"قهوة", u"قهوه"},                 // teh marbuta
      {u"حلوى", u"حلوي"},                 // alef maksura
      {u"شَايٌ", u"شاي"},                   // fatha, dammatan
      {u"كـــبير", u"كبير"},              // tatweel
      {u"مُحَمَّدْ", u"محمد"},                // damma, fatha, shadda, sukun
      {u"ABC قهوة", u"abc قهوه"},
      {u"", u""},
  };
  for (const auto& c : cases)
    EXPECT_EQ(foldArabic(QString::fromUtf16(c.in)), QString::fromUtf16(c.out)) << QString::fromUtf16(c.in).toStdString();
}

TEST(MenuQueryTest, MatchesNamesThenTheWholeBarcodeThenPartOfTheCode) {
  MenuSearchKeys k;
  k.nameAr = foldArabic(QString::fromUtf16(u"قهوة عربية"));
  k.nameEn = foldArabic("Arabic Coffee");
  k.barcode = "6281000000011";
  k.hasBarcode = true;
  k.productCode = "cof-ar";
  k.hasProductCode = true;

  const struct {
    const char16_t* query;
    bool matches;
  } cases[] = {
      {u"قهوه", true},              // folded on both sides
      {u"قَهْوَة", true},               // with marks
      {u"coffee", true},
      {u"  COFFEE ", true},
      {u"6281 0000 00011", true},   // a barcode typed with blanks
      {u"628100000001", false},     // part of a barcode is not enough
      {u"COF", true},               // part of the product code
      {u"ar", true},
      {u"tea", false},
  };
  for (const auto& c : cases) {
    const auto q = MenuQuery::from(QString::fromUtf16(c.query));
    EXPECT_EQ(matchesMenuQuery(k, q), c.matches) << QString::fromUtf16(c.query).toStdString();
  }
}

}  // namespace

namespace {

TEST(ArabicFoldTest, FoldsTheCatalogRule) {
  const struct {
    const char16_t* in;
    const char16_t* out;
  } cases[] = {
      {u"أرز", u"ارز"},                       // hamza above folds like a bare alef
      {u"إرز آس ٱل", u"ارز اس ال"},           // hamza below, madda, wasla
      {u"مؤونة", u"موونه"},                   // hamza on waw; final teh marbuta as heh
      {u"شاطئ حلوى", u"شاطي حلوي"},           // hamza on yeh, alef maksura
      {u"قَهْوَةٌ", u"قهوه"},                     // marks
      {u"ـهـٰـذا\u061C\u200F\uFEFF", u"هذا"},  // tatweel, superscript alef, letter and direction marks
      {u"\u0653\u065F", u""},                 // marks only fold to nothing
      {u"  Green\t\u00A0 TEA  ", u"green tea"},  // blanks collapse, none at the ends
      {u"٣ كغ ۵", u"3 كغ 5"},                 // Arabic-Indic and Persian digits
      {u"ÀÉ Straße", u"ÀÉ straße"},           // only A to Z are lowered
      {u"", u""},
  };
  for (const auto& c : cases)
    EXPECT_EQ(ArabicFold::fold(QString::fromUtf16(c.in)), QString::fromUtf16(c.out)) << QString::fromUtf16(c.in).toStdString();
  EXPECT_EQ(ArabicFold::tokens(QStringLiteral(" Green  tea ")), (QStringList{"green", "tea"}));
  EXPECT_TRUE(ArabicFold::tokens(QString::fromUtf16(u"\u064B\u064C ")).isEmpty());
}

}  // namespace

}  // namespace vel

namespace vel {

namespace {

// A barcode given to a product in place (the stop-product sheet, a label
// print) is found by the next search; the old code no longer is.
TEST(MenuListTest, SearchReadsTheCodesAsTheyAreNow) {
  auto p = std::make_shared<Products>();
  p->id = QStringLiteral("1");
  p->name = QStringLiteral("Latte");
  p->barcode = QStringLiteral(" 111 ");
  p->productCode = QStringLiteral("LAT-1");
  const MenuList list({p});
  ASSERT_EQ(filterMenu(list, std::nullopt, QStringLiteral("111")).size(), 1);

  p->barcode = QStringLiteral("6281000000035");
  p->productCode = QStringLiteral("LAT-NEW");
  EXPECT_EQ(filterMenu(list, std::nullopt, QStringLiteral("6281000000035")).size(), 1);
  EXPECT_EQ(filterMenu(list, std::nullopt, QStringLiteral("111")).size(), 0);
  EXPECT_EQ(filterMenu(list, std::nullopt, QStringLiteral("lat-new")).size(), 1);
  EXPECT_EQ(filterMenu(list, std::nullopt, QStringLiteral("latte")).size(), 1) << "names as prepared";
}

}  // namespace

}  // namespace vel
