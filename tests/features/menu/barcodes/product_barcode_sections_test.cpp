// The barcode sheet's extra barcodes and pack barcodes as the cashier drives
// them: what is read once online, what an add or a remove sends and shows,
// which field a scan lands in, and how a pack code is checked, drawn again
// when taken, and written into the code index even after the sheet closed.
#include <gtest/gtest.h>

#include <QCoroTask>

#include "barcode_sheet_till.h"
#include "core/i18n/app_i18n.h"
#include "features/barcodes/label_strings.h"
#include "features/barcodes/presentation/product_barcode_sheet_model.h"
#include "test_support.h"

namespace vel {
namespace {

using SectionsJson = nlohmann::ordered_json;

// Each test sets up the till's lists and failures, opens a sheet, drives it as the buttons would,
// then compares the sheet's rows and texts with what the till recorded. The till is a fixture
// member and the sheets are locals, so the till outlives every sheet that refers to it, including
// one destroyed while a save is still waiting.
class BarcodeSectionsTest : public ::testing::Test {
 protected:
  void SetUp() override
  {
    // The language is shared by the whole process and the expected texts are English, so it is set
    // before each test and put back to "ar" in TearDown.
    ASSERT_TRUE(I18n::instance().setCurrentLanguage("en"));
    // The two packs differ in form: a numeric and a text id, a numeric and a text factor, true and
    // 0 for is_active, and a pack with no code beside one that has TRAY-1.
    till.packList = {SectionsJson{{"id", 5}, {"name_ar", "علبة"}, {"name_en", "Box"}, {"factor", 6},
                                  {"price", "54.00"}, {"barcode", nullptr}, {"is_active", true}},
                     SectionsJson{{"id", "6"}, {"name_en", "Tray"}, {"factor", "2.50"}, {"barcode", "TRAY-1"},
                                  {"is_active", 0}}};
    till.aliasList = {{QStringLiteral("9"), QStringLiteral("SUP-1"), QStringLiteral("supplier")}};
  }
  void TearDown() override { I18n::instance().setCurrentLanguage("ar"); }
  std::unique_ptr<ProductBarcodeSheetModel> open(const QString& current = QStringLiteral("6221"))
  {
    // The same till is passed twice because it plays both of the roles the model asks for.
    auto sheet = std::make_unique<ProductBarcodeSheetModel>(till, till, QStringLiteral("41"), QStringLiteral("Tea"),
                                                            current, false);
    // The section tests expect the lists to be read by the time open returns, which is so when the
    // till is online.
    sheet->shown();
    return sheet;
  }
  static QString t(const char* key) { return LabelStrings::t(QString::fromLatin1(key)); }
  static QString row(RowListModel* model, int i, const char* role)
  {
    // Looks up the role number from its name, as a view does by name. The value is turned into
    // text, so a boolean role reads as "true" or "false".
    return model->data(model->index(i), model->roleNames().key(role)).toString();
  }
  vtest::BarcodeSheetTill till;
};

TEST_F(BarcodeSectionsTest, BothListsAreReadOnceOnlineAndShownAsRows)
{
  // This has to be set before open, or the lists would be read at once and the offline state would
  // be missed.
  till.isOnline = false;
  auto sheet = open();
  EXPECT_EQ(till.aliasReads + till.packReads, 0) << "nothing is read offline";
  EXPECT_EQ(sheet->aliasesEmptyText(), t("needsNet"));
  EXPECT_FALSE(sheet->packsShown()) << "nothing shows before the first read";
  till.goOnline(true);
  EXPECT_EQ(till.aliasReads, 1);
  EXPECT_EQ(till.packReads, 1);
  // Going offline and back gives the sheet a second chance to read. The total staying at 2, one
  // read for each list, shows that it did not.
  till.goOnline(false);
  till.goOnline(true);
  EXPECT_EQ(till.aliasReads + till.packReads, 2) << "a list once read is not read again";

  ASSERT_EQ(sheet->aliasRows()->rowCount(), 1);
  // U+200E is the left-to-right mark. It keeps a Latin code or a "× 6" in order when the
  // surrounding text runs right to left.
  EXPECT_EQ(row(sheet->aliasRows(), 0, "code"), QStringLiteral("\u200ESUP-1"));
  EXPECT_EQ(row(sheet->aliasRows(), 0, "tag"), t("kindSupplier"));
  ASSERT_EQ(sheet->packRows()->rowCount(), 2);
  EXPECT_TRUE(sheet->packsShown());
  EXPECT_EQ(row(sheet->packRows(), 0, "title"), QStringLiteral("Box · \u200E× 6"));
  EXPECT_EQ(row(sheet->packRows(), 0, "code"), QString()) << "the view shows \"No barcode yet\"";
  EXPECT_EQ(row(sheet->packRows(), 0, "editLabel"), t("packSet"));
  // The factor arrived as the text "2.50" and is shown as 2.5, without the trailing zero.
  EXPECT_EQ(row(sheet->packRows(), 1, "title"), QStringLiteral("Tray · \u200E× 2.5"));
  EXPECT_EQ(row(sheet->packRows(), 1, "editLabel"), t("packChange"));
  // is_active was sent as 0, a number, and still has to count as inactive.
  EXPECT_TRUE(sheet->packRows()->data(sheet->packRows()->index(1), sheet->packRows()->roleNames().key("inactive")).toBool());
}

TEST(BarcodePackFields, NameAndFactorReadAsTheRowShowsThem)
{
  ASSERT_TRUE(I18n::instance().setCurrentLanguage("en"));
  struct Case {
    SectionsJson factor;
    const char* shown;
  };
  // Numbers and numeric text give the same form, without needless decimals: 2.0 gives "2" and
  // "2.50" gives "2.5". Null or text that is no number gives an empty string, not 0.
  const Case cases[] = {{12, "12"}, {2.0, "2"}, {"2.50", "2.5"}, {0.25, "0.25"}, {nullptr, ""}, {"box", ""}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.factor.dump());
    EXPECT_EQ(ProductBarcodeSheetModel::packFactorText({{"factor", c.factor}}), QLatin1String(c.shown));
  }
  // A missing name in the current language falls back to the other one. Here English is null, so
  // the Arabic name is used, trimmed; below, an empty Arabic name gives way to "Box".
  const SectionsJson onlyArabic{{"name_ar", " علبة "}, {"name_en", nullptr}};
  EXPECT_EQ(ProductBarcodeSheetModel::packName(onlyArabic), QStringLiteral("علبة"));
  // This test has no fixture to restore the language, but it ends on "ar", the one the fixture's
  // TearDown also leaves.
  ASSERT_TRUE(I18n::instance().setCurrentLanguage("ar"));
  EXPECT_EQ(ProductBarcodeSheetModel::packName({{"name_ar", ""}, {"name_en", "Box"}}), QStringLiteral("Box"));
  EXPECT_EQ(ProductBarcodeSheetModel::packName({{"name_ar", "علبة"}, {"name_en", "Box"}}), QStringLiteral("علبة"));
}

TEST_F(BarcodeSectionsTest, FailedReadsOfferARetry)
{
  // The two reads fail with different codes, yet each section shows its own load message and not
  // the text of the code.
  till.aliasReadFailure = QStringLiteral("needsNet");
  till.packReadFailure = QStringLiteral("error");
  auto sheet = open();
  EXPECT_EQ(sheet->aliasesLoadError(), t("aliasLoadFailed"));
  EXPECT_EQ(sheet->packsLoadError(), t("packsLoadFailed"));
  EXPECT_TRUE(sheet->packsShown()) << "the failure shows the section with its retry";
  EXPECT_FALSE(sheet->canOpenAliasForm()) << "never read";
  till.aliasReadFailure.clear();
  till.packReadFailure.clear();
  // The retry runs on the same sheet, so it also shows that a failed read does not count as the
  // list having been read.
  sheet->loadAliases();
  sheet->loadPacks();
  EXPECT_EQ(sheet->aliasesLoadError(), QString());
  EXPECT_TRUE(sheet->aliasesLoaded());
  EXPECT_EQ(sheet->packRows()->rowCount(), 2);

  till.packList.clear();
  // A second sheet is needed because the first has already read its packs and keeps them.
  auto none = open();
  EXPECT_FALSE(none->packsShown()) << "a product without packs shows no pack section";
}

TEST_F(BarcodeSectionsTest, AnExtraBarcodeIsAddedOnlyWhenNewAndValid)
{
  auto sheet = open();
  sheet->openAliasForm();
  ASSERT_TRUE(sheet->aliasFormOpen());
  // The product's own main barcode, or one already listed, closes the form
  // without a request.
  for (const char* known : {"6221", "SUP-1"}) {
    SCOPED_TRACE(known);
    // The previous turn closed the form, so each turn opens it again. On the first turn it is
    // already open, and opening it once more must leave it open.
    sheet->openAliasForm();
    sheet->setAliasInput(QString::fromLatin1(known));
    sheet->addAlias();
    EXPECT_FALSE(sheet->aliasFormOpen());
    EXPECT_EQ(sheet->aliasInput(), QString());
  }
  EXPECT_TRUE(till.added.isEmpty());

  sheet->openAliasForm();
  sheet->setAliasKind(QStringLiteral("internal"));
  sheet->setAliasInput(QStringLiteral("INT 7#"));
  // The space and the "#" are dropped as the field is set, so the code that is sent is the one the
  // cashier sees.
  EXPECT_EQ(sheet->aliasInput(), QStringLiteral("INT7"));
  // With this off the add succeeds without returning the list, so the model cannot show the new
  // row until it reads the aliases again.
  till.addAnswersList = false;
  till.addWarnings = {QStringLiteral("Looks like an EAN of another maker")};
  const int readsBefore = till.aliasReads;
  sheet->addAlias();
  EXPECT_EQ(till.added, QStringList{"INT7:internal"});
  EXPECT_EQ(till.aliasReads, readsBefore + 1) << "an answer without the list reads it again";
  EXPECT_FALSE(sheet->aliasFormOpen());
  ASSERT_EQ(sheet->aliasRows()->rowCount(), 2);
  EXPECT_EQ(row(sheet->aliasRows(), 1, "tag"), t("kindInternal"));
  ASSERT_EQ(sheet->aliasWarningRows()->rowCount(), 1);
  EXPECT_EQ(sheet->aliasKind(), QStringLiteral("internal")) << "kept while the sheet is open";
  sheet->openAliasForm();
  EXPECT_EQ(sheet->aliasWarningRows()->rowCount(), 0) << "opening the form again clears the warnings";
}

TEST_F(BarcodeSectionsTest, AFailedAddKeepsTheFormAndTheCodeAndRemoveFailuresShow)
{
  auto sheet = open();
  sheet->openAliasForm();
  sheet->setAliasInput(QStringLiteral("OTHER-9"));
  // The text after "taken:" is the owner's name, which the model puts into a sentence. The failure
  // stays set until the test changes it.
  till.failure = QStringLiteral("taken:Mint tea");
  sheet->addAlias();
  EXPECT_TRUE(sheet->aliasFormOpen());
  EXPECT_EQ(sheet->aliasInput(), QStringLiteral("OTHER-9"));
  EXPECT_EQ(sheet->aliasError(), QStringLiteral("This barcode belongs to Mint tea"));
  EXPECT_FALSE(sheet->aliasSaving());

  // The form is closed first so that the next error belongs to the list and not to the field.
  sheet->closeAliasForm();
  till.failure = QStringLiteral("needsNet");
  sheet->removeAlias(QStringLiteral("9"));
  // The till records the request even though it then fails, so this shows that the remove was
  // really sent.
  EXPECT_EQ(till.removed, QStringList{"9"});
  EXPECT_EQ(sheet->aliasError(), t("needsNet")) << "shown under the list, the form being closed";
  // The id marks the row being removed; it must be empty again after a failure so the row does not
  // stay busy.
  EXPECT_EQ(sheet->removingAliasId(), QString());
  EXPECT_EQ(sheet->aliasRows()->rowCount(), 1) << "the failed remove keeps the row";

  till.failure.clear();
  sheet->removeAlias(QStringLiteral("9"));
  EXPECT_EQ(sheet->aliasRows()->rowCount(), 0);
  EXPECT_EQ(sheet->aliasError(), QString());
}

TEST_F(BarcodeSectionsTest, AProductWithoutAMainBarcodeTakesNoExtraOne)
{
  auto sheet = open(QString());
  EXPECT_FALSE(sheet->canOpenAliasForm());
  // The call is made although the form may not be opened, which shows that the model itself
  // refuses and does not rely on a disabled button.
  sheet->openAliasForm();
  EXPECT_FALSE(sheet->aliasFormOpen());
}

TEST_F(BarcodeSectionsTest, AScanLandsInTheOpenFormFirstAndOneFormIsOpenAtATime)
{
  auto sheet = open();
  sheet->openAliasForm();
  sheet->scanned(QStringLiteral(" 111 "));
  EXPECT_EQ(sheet->aliasInput(), QStringLiteral("111"));
  // A scan goes to one field, so the main code must stay as it was while the extra form takes it.
  EXPECT_EQ(sheet->code(), QStringLiteral("6221"));

  sheet->openPack(QStringLiteral("6"));
  EXPECT_FALSE(sheet->aliasFormOpen()) << "a pack editor closes the extra-barcode form";
  EXPECT_EQ(sheet->aliasInput(), QString());
  EXPECT_EQ(sheet->packInput(), QStringLiteral("TRAY-1"));
  EXPECT_EQ(sheet->packFieldLabel(), QStringLiteral("Tray barcode"));
  // The editor already holds TRAY-1, and the scan replaces it instead of being added to its end.
  sheet->scanned(QStringLiteral("222"));
  EXPECT_EQ(sheet->packInput(), QStringLiteral("222"));

  sheet->openAliasForm();
  EXPECT_EQ(sheet->openPackId(), QString()) << "and the other way round";
  EXPECT_EQ(sheet->packInput(), QString());
  // With both forms closed, the main field is the one left to take the scan.
  sheet->closeAliasForm();
  sheet->scanned(QStringLiteral("333"));
  EXPECT_EQ(sheet->code(), QStringLiteral("333"));
}

TEST_F(BarcodeSectionsTest, APackCodeIsCheckedHereBeforeAnythingIsSent)
{
  auto sheet = open();
  sheet->openPack(QStringLiteral("5"));
  struct Case {
    const char* typed;
    QString error;
  };
  // Pack 5 has no code of its own, so each of these clashes: the first with the other pack, the
  // last two with the product's main and extra barcodes. The error names the pack or the product
  // accordingly.
  const Case cases[] = {
      {"TRAY-1", QStringLiteral("This barcode belongs to Tray")},
      {"6221", QStringLiteral("This barcode belongs to Tea")},
      {"SUP-1", QStringLiteral("This barcode belongs to Tea")},
  };
  // The editor is opened once before the loop because a refused code leaves it open with the text
  // as typed.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    sheet->setPackInput(QString::fromLatin1(c.typed));
    sheet->savePack();
    EXPECT_EQ(sheet->packError(), c.error);
    EXPECT_EQ(sheet->packInput(), QLatin1String(c.typed));
  }
  EXPECT_TRUE(till.packSaves.isEmpty());

  // Pack 6 starts with its own TRAY-1. The clash check must leave out the pack being edited, or
  // this code would be refused as belonging to Tray.
  sheet->openPack(QStringLiteral("6"));
  sheet->savePack();
  EXPECT_EQ(sheet->openPackId(), QString()) << "its unchanged code just closes the editor";
  EXPECT_TRUE(till.packSaves.isEmpty());
}

TEST_F(BarcodeSectionsTest, AMadePackCodeTakenTwiceIsSavedAtTheThirdDraw)
{
  // Three draws is the limit, so these counts sit on both sides of it: two refusals leave the
  // third draw to succeed, and three use up every draw.
  for (const int refusals : {2, 3}) {
    SCOPED_TRACE(refusals);
    // Both rounds share one till, so its records and the box's code are reset, or the second round
    // would see what the first one saved.
    till.packSaves.clear();
    till.patched.clear();
    till.packList[0]["barcode"] = nullptr;  // the box has no code yet
    till.packRefusals.assign(size_t(refusals), QStringLiteral("taken:The barcode has already been taken."));
    auto sheet = open();
    sheet->openPack(QStringLiteral("5"));
    ASSERT_TRUE(sheet->packGenerateEnabled());
    // The argument asks for a made code, so nothing has to be typed first. It also allows a new
    // draw when a code is taken.
    sheet->savePack(true);
    ASSERT_EQ(till.packSaves.size(), 3) << "the first code and two more draws";
    for (const QString& s : till.packSaves) {
      // Each record reads "packId=code", so the part after the first "=" is the code.
      const QString code = s.section(u'=', 1);
      EXPECT_TRUE(s.startsWith(u"5=VLM")) << s.toStdString();
      EXPECT_TRUE(isValidProductBarcode(code)) << s.toStdString();
    }
    EXPECT_FALSE(sheet->packSaving());
    if (refusals == 2) {
      EXPECT_EQ(sheet->lastSavedPackId(), QStringLiteral("5"));
      EXPECT_EQ(sheet->openPackId(), QString());
      EXPECT_EQ(row(sheet->packRows(), 0, "code"), QChar(0x200E) + till.packSaves.last().section(u'=', 1));
      EXPECT_EQ(row(sheet->packRows(), 0, "savedTick"), QStringLiteral("true"));
      ASSERT_EQ(till.patched.size(), 1u);
      EXPECT_EQ(till.patched[0].first, QStringLiteral("41"));
      // Both packs go to the code index although one changed.
      EXPECT_EQ(till.patched[0].second.size(), 2u) << "every unit of the product";
    } else {
      // For a pack, the text after "taken:" here is the full message, so it is shown as it is and
      // not placed in the "belongs to" sentence.
      EXPECT_EQ(sheet->packError(), QStringLiteral("The barcode has already been taken."));
      EXPECT_EQ(sheet->openPackId(), QStringLiteral("5")) << "the editor stays open";
      EXPECT_TRUE(till.patched.empty());
    }
  }
}

TEST_F(BarcodeSectionsTest, ATypedPackCodeIsNotDrawnAgainAndAGonePackIsReadAgain)
{
  // The refusals are used in order, one for each save: the first save meets the taken code, the
  // second a pack that is gone.
  till.packRefusals = {QStringLiteral("taken:The barcode has already been taken."), QStringLiteral("packGone")};
  auto sheet = open();
  sheet->openPack(QStringLiteral("5"));
  sheet->setPackInput(QStringLiteral("BOX-6"));
  sheet->savePack();
  EXPECT_EQ(till.packSaves, QStringList{"5=BOX-6"});
  EXPECT_EQ(sheet->packError(), QStringLiteral("The barcode has already been taken."));
  EXPECT_EQ(sheet->packInput(), QStringLiteral("BOX-6"));

  const int reads = till.packReads;
  // The pack leaves the till's list after the sheet has read it, so the sheet still shows it when
  // Save is pressed. The new read after the refusal brings the rows down to one.
  till.packList.erase(till.packList.begin());
  sheet->savePack();
  EXPECT_EQ(sheet->packError(), t("packGone"));
  EXPECT_EQ(till.packReads, reads + 1);
  EXPECT_EQ(sheet->packRows()->rowCount(), 1) << "the removed pack is gone";
}

TEST_F(BarcodeSectionsTest, ASavedPackCodeReachesTheIndexAfterTheSheetClosed)
{
  // The hold keeps the save waiting until fired is emitted, which leaves time to close the sheet
  // in the middle of it.
  till.hold = std::make_unique<vel::AsyncNotifier>();
  auto sheet = open();
  sheet->openPack(QStringLiteral("5"));
  sheet->setPackInput(QStringLiteral("BOX-6"));
  sheet->savePack();
  ASSERT_TRUE(sheet->packSaving());
  // The sheet is detached and then destroyed while the save still waits, so whatever runs after
  // the answer must not need the model.
  sheet->detach();
  sheet.reset();
  emit till.hold->fired();
  // The rest of the save may go on through the event loop, so the test waits for the patch instead
  // of checking right after the signal.
  ASSERT_TRUE(vtest::waitUntil([&] { return !till.patched.empty(); }));
  EXPECT_EQ(till.patched[0].second[0]["barcode"], "BOX-6");
}

}  // namespace
}  // namespace vel
