// The quick add's price field: Arabic-Indic and Persian digits and the
// Arabic decimal separator become Latin, at most 9 whole digits and 2
// decimals are taken, and any other edit leaves the field as it was; the
// same through a real text field typed into.
#include <gtest/gtest.h>

#include <QQuickItem>
#include <QQuickView>
#include <QTest>

#include "features/menu/domain/latin_decimal_input.h"
#include "quick_add_keys.h"
#include "qml_view_host.h"
#include "test_support.h"

namespace {

using Formatter = vel::LatinDecimalFormatter;

struct PriceEdit {
  const char* name;
  QString before;
  QString typed;     // the field's text after the edit, as the keyboard made it
  QString expected;  // what the field holds
};

class PriceFieldEdits : public ::testing::TestWithParam<PriceEdit> {};

TEST_P(PriceFieldEdits, TakesOrRefusesTheEdit)
{
  const PriceEdit& e = GetParam();
  const Formatter::Value before{e.before, int(e.before.size())};
  const Formatter::Value after = Formatter::formatEditUpdate(before, {e.typed, int(e.typed.size())});
  EXPECT_EQ(after.text, e.expected);
  // A taken edit puts the caret at the end; a refused one keeps the old
  // value, whose caret was at its end.
  EXPECT_EQ(after.caret, after.text.size());
}

INSTANTIATE_TEST_SUITE_P(
    Table, PriceFieldEdits,
    ::testing::Values(PriceEdit{"ArabicIndicWithArabicSeparator", "", QString::fromUtf8("١٢٫٥"), "12.5"},
                      PriceEdit{"Comma", "", "12,5", "12.5"},
                      PriceEdit{"Persian", "", QString::fromUtf8("۱۲۳۴"), "1234"},
                      PriceEdit{"MixedScriptsPasted", "", QString::fromUtf8("٣۴5٫٠1"), "345.01"},
                      PriceEdit{"NineWholeDigits", "12345678", "123456789", "123456789"},
                      PriceEdit{"TenthWholeDigit", "123456789", "1234567890", "123456789"},
                      PriceEdit{"TenthArabicDigit", QString::fromUtf8("123456789"), QString::fromUtf8("123456789٠"),
                                "123456789"},
                      PriceEdit{"TwoDecimals", "1.2", "1.25", "1.25"},
                      PriceEdit{"ThirdDecimal", "1.25", "1.255", "1.25"},
                      PriceEdit{"SecondPoint", "1.2", "1.2.", "1.2"},
                      PriceEdit{"SecondSeparatorArabic", "1.2", QString::fromUtf8("1.2٫"), "1.2"},
                      PriceEdit{"Letter", "12", "12a", "12"},
                      PriceEdit{"ArabicLetter", "12", QString::fromUtf8("12ب"), "12"},
                      PriceEdit{"Minus", "", "-", ""},
                      PriceEdit{"MinusBeforeDigits", "5", "-5", "5"},
                      PriceEdit{"Space", "5", "5 ", "5"},
                      PriceEdit{"LonePoint", "", ".", "."},
                      PriceEdit{"LoneArabicSeparator", "", QString::fromUtf8("٫"), "."},
                      PriceEdit{"PointThenDigits", ".", ".5", ".5"},
                      PriceEdit{"DeletedEverything", "12.5", "", ""}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(LatinDecimalFoldDigits, FoldsOnlyDigitsAndSeparators)
{
  EXPECT_EQ(Formatter::foldDigits(QString::fromUtf8("٠١٢٣٤٥٦٧٨٩")), "0123456789");
  EXPECT_EQ(Formatter::foldDigits(QString::fromUtf8("۰۱۲۳۴۵۶۷۸۹")), "0123456789");
  EXPECT_EQ(Formatter::foldDigits(QString::fromUtf8("٫,")), "..");
  // Anything else stays, so the shape check can refuse it.
  EXPECT_EQ(Formatter::foldDigits(QString::fromUtf8("a-ب ")), QString::fromUtf8("a-ب "));
}

// The formatter as the sheet's field uses it: typed key by key into a text
// input, a refused key leaves the text as it was.
TEST(LatinDecimalValidatorField, TypedKeysReachTheFieldInLatin)
{
  QString why;
  auto view = vtest::showQml("import QtQuick\nimport Velmora\n"
                             "Item { TextInput { objectName: 'price'; width: 200; height: 40; focus: true;"
                             " validator: LatinDecimalValidator {} } }",
                             {{300, 80}}, &why);
  ASSERT_TRUE(view) << why.toStdString();
  QQuickItem* field = vtest::findItem(view->contentItem(), "price");
  ASSERT_TRUE(field);
  field->forceActiveFocus();
  ASSERT_TRUE(vtest::waitUntil([&] { return field->hasActiveFocus(); }));
  const auto text = [&] { return field->property("text").toString(); };

  vtest::typeQuickAddText(view.get(), QString::fromUtf8("١٢٫٥"));
  EXPECT_EQ(text(), "12.5");
  EXPECT_EQ(field->property("cursorPosition").toInt(), 4);
  vtest::typeQuickAddText(view.get(), "5");
  EXPECT_EQ(text(), "12.55");
  vtest::typeQuickAddText(view.get(), "9");  // a third decimal
  EXPECT_EQ(text(), "12.55");
  vtest::typeQuickAddText(view.get(), "-x,");
  EXPECT_EQ(text(), "12.55");
  for (int i = 0; i < 5; ++i) QTest::keyClick(view.get(), Qt::Key_Backspace);
  EXPECT_EQ(text(), "");
  vtest::typeQuickAddText(view.get(), QString::fromUtf8("٫"));
  EXPECT_EQ(text(), ".");
  QTest::keyClick(view.get(), Qt::Key_Backspace);
  vtest::typeQuickAddText(view.get(), QString::fromUtf8("۱۲۳۴۵۶۷۸۹۰"));  // ten Persian digits
  EXPECT_EQ(text(), "123456789");
}

}  // namespace
