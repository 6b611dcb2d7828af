// The product barcode sheet as its buttons drive it: what the field keeps,
// when Save sends, what the primary button becomes, Make a barcode only for
// a product without one, and how failures read.
#include <gtest/gtest.h>

#include <QCoroTask>

#include "core/i18n/app_i18n.h"
#include "features/barcodes/label_strings.h"
#include "features/barcodes/presentation/product_barcode_ports.h"
#include "features/barcodes/presentation/product_barcode_sheet_model.h"
#include "features/barcodes/product_barcode_repo.h"
#include "barcode_sheet_till.h"

namespace vel {
namespace {

using vtest::BarcodeSheetTill;

// These tests do not call shown(), as they are about the main field and its buttons and not the
// lists. Each one builds a sheet on the shared till, presses buttons, and checks the sheet's state
// against the till's record of saves. The till keeps its settings and records from one sheet to
// the next within a test, so loops reset what they need.
class ProductBarcodeSheetTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(I18n::instance().setCurrentLanguage("en")); }
  void TearDown() override { I18n::instance().setCurrentLanguage("ar"); }
  std::unique_ptr<ProductBarcodeSheetModel> open(const QString& current, bool canPrint = false)
  {
    return std::make_unique<ProductBarcodeSheetModel>(till, till, QStringLiteral("41"), QStringLiteral("Tea"), current,
                                                      canPrint);
  }
  static QString t(const char* key) { return LabelStrings::t(QString::fromLatin1(key)); }
  BarcodeSheetTill till;
};

TEST(ProductBarcodeField, KeepsLettersDigitsAndThreeMarksUpTo64)
{
  // Letters and digits mean the ASCII ones: "é" and the Arabic digit are dropped along with the
  // "#" and the space.
  EXPECT_EQ(ProductBarcodeSheetModel::fieldText(QStringLiteral("AB-12.x_#é ٣")), QStringLiteral("AB-12.x_"));
  // Longer text is cut, not refused: of 70 digits the field keeps 64, the longest code
  // isValidProductBarcode accepts.
  EXPECT_EQ(ProductBarcodeSheetModel::fieldText(QString(70, u'7')).size(), 64);
}

TEST_F(ProductBarcodeSheetTest, ANewCodeIsSavedOnceAndThePrimaryButtonMovesOn)
{
  for (const bool canPrint : {false, true}) {
    SCOPED_TRACE(canPrint ? "the caller prints" : "no printing");
    till.saves.clear();
    auto sheet = open(QString(), canPrint);
    EXPECT_TRUE(sheet->canGenerate());
    EXPECT_EQ(sheet->primary(), "save");
    EXPECT_FALSE(sheet->primaryEnabled()) << "nothing typed yet";
    sheet->setCode(QStringLiteral("6221#"));
    EXPECT_EQ(sheet->code(), "6221");
    // runPrimary does whatever primary() names at that moment. The first press saves, and the same
    // button then closes the sheet.
    sheet->runPrimary();
    EXPECT_EQ(till.saves, QStringList{"41=6221"});
    EXPECT_TRUE(sheet->showSaved());
    EXPECT_EQ(sheet->result(), QStringLiteral("6221"));
    EXPECT_FALSE(sheet->canGenerate()) << "the product has a barcode now";
    EXPECT_EQ(sheet->primary(), canPrint ? "print" : "done");
    bool printed = false;
    // The signal's argument tells the caller whether to print after closing, so it must follow
    // canPrint.
    QObject::connect(sheet.get(), &ProductBarcodeSheetModel::closeRequested, [&](bool print) { printed = print; });
    sheet->runPrimary();
    EXPECT_EQ(printed, canPrint);
    // Still one save: the second press closed the sheet and did not send the code again.
    EXPECT_EQ(till.saves.size(), 1);
  }
}

TEST_F(ProductBarcodeSheetTest, TheUnchangedCodeSendsNothingAndAScanIsNeverSavedByItself)
{
  auto sheet = open(QStringLiteral(" 6221 "));
  EXPECT_EQ(sheet->code(), "6221");
  EXPECT_FALSE(sheet->canGenerate());
  // The trimmed code equals the one the sheet opened with, so Save reports success without a
  // request. The result stays unset, which tells the caller that nothing changed.
  sheet->save();
  EXPECT_TRUE(till.saves.isEmpty());
  EXPECT_TRUE(sheet->showSaved());
  EXPECT_EQ(sheet->primary(), "done");
  EXPECT_EQ(sheet->result(), std::nullopt);

  // A scan after a save puts the sheet back into editing: the saved mark goes and the hint
  // changes, but the code waits for Save.
  sheet->scanned(QStringLiteral("  6290000000024 "));
  EXPECT_EQ(sheet->code(), "6290000000024");
  EXPECT_EQ(sheet->hint(), t("listening"));
  EXPECT_FALSE(sheet->showSaved());
  EXPECT_TRUE(till.saves.isEmpty());
  sheet->save();
  EXPECT_EQ(till.saves, QStringList{"41=6290000000024"});
  EXPECT_EQ(sheet->hint(), t("barcodeHint"));
}

TEST_F(ProductBarcodeSheetTest, FailuresReadForTheCashierAndLeaveTheFieldAsTyped)
{
  struct Case {
    const char* failure;
    QString shown;
  };
  // The three forms a failure takes: a key with its own label, an owner's name behind "taken:",
  // and a message that is shown as it came.
  const Case cases[] = {
      {"needsNet", t("needsNet")},
      {"taken:Mint tea", QStringLiteral("This barcode belongs to Mint tea")},
      {"The barcode has already been taken.", QStringLiteral("The barcode has already been taken.")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.failure);
    till.failure = QString::fromUtf8(c.failure);
    auto sheet = open(QString());
    sheet->setCode(QStringLiteral("6221"));
    sheet->save();
    EXPECT_EQ(sheet->error(), c.shown);
    EXPECT_FALSE(sheet->saving());
    EXPECT_EQ(sheet->code(), "6221");
    EXPECT_EQ(sheet->result(), std::nullopt);
    // The product still has no barcode after the failed save, so a code may be made, and its
    // failure is worded in the same way.
    sheet->generate();
    EXPECT_EQ(sheet->error(), c.shown);
    sheet->setCode(QStringLiteral("62210"));
    EXPECT_EQ(sheet->error(), QString()) << "typing clears it";
  }
  // The failure would otherwise carry over from the last case and stop the code from being made.
  till.failure.clear();
  auto made = open(QString());
  made->generate();
  EXPECT_EQ(made->code(), "VLM000000042");
  EXPECT_EQ(made->result(), QStringLiteral("VLM000000042"));
  EXPECT_FALSE(made->canGenerate());
}

TEST_F(ProductBarcodeSheetTest, OfflineOrWithoutTheRightNothingIsSent)
{
  struct Case {
    const char* name;
    bool mayEdit, online;
    const char* notice;
    const char* icon;
  };
  // Text and icon follow different rules. The missing right decides the text even when offline,
  // while being offline decides the icon; the third case, with both, shows "noPermission" beside
  // "cloud_off".
  const Case cases[] = {
      {"offline, may edit", true, false, "needsNet", "cloud_off"},
      {"online, may not", false, true, "noPermission", "lock"},
      {"offline, may not", false, false, "noPermission", "cloud_off"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    till.mayEdit = c.mayEdit;
    till.isOnline = c.online;
    auto sheet = open(QString());
    sheet->setCode(QStringLiteral("6221"));
    EXPECT_EQ(sheet->notice(), t(c.notice));
    EXPECT_EQ(sheet->noticeIcon(), QLatin1String(c.icon));
    EXPECT_FALSE(sheet->canSave());
    EXPECT_FALSE(sheet->canGenerate());
    EXPECT_FALSE(sheet->primaryEnabled());
    // Both are called in spite of the disabled buttons, so the model has to hold them back itself.
    sheet->save();
    sheet->generate();
    EXPECT_TRUE(till.saves.isEmpty());
    EXPECT_EQ(till.generated, 0);
  }
  till.mayEdit = true;
  auto sheet = open(QString());
  sheet->setCode(QStringLiteral("6221"));
  // The last case left the till offline, so this sheet opened offline. The change has to reach a
  // sheet that is already open and free its button without retyping the code.
  till.goOnline(true);
  EXPECT_EQ(sheet->notice(), QString());
  EXPECT_TRUE(sheet->primaryEnabled());
}

}  // namespace
}  // namespace vel
