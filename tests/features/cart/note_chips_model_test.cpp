/*
 * Drives NoteChipsModel and NoteDialogModel through taps, typed text and long presses, then checks
 * the chip rows, the joined text and what reaches the preferences or the cart. Each test gets its
 * own in-memory preferences from the fixture and passes their address to the model under test.
 * Saving and removing notes finish asynchronously, so those tests put a spy on notesChanged first,
 * act, and wait for the count before they read the stored list. The dialog tests use a recording
 * cart whose fields show what open, save, cancel and dismiss write.
 */
#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <gtest/gtest.h>

#include "cart_test_doubles.h"
#include "memory_prefs.h"
#include "core/helpers/cache_helper.h"
#include "core/i18n/app_i18n.h"
#include "core/widgets/fields/quick_notes.h"
#include "features/cart/presentation/note_chips_model.h"

namespace {

const QString kChipAllergy = QStringLiteral("حساسية");
const QString kChipQuick = QStringLiteral("بسرعة");  // a salon preset

QStringList chipTexts(vel::NoteChipsModel& m) {
  QStringList out;
  for (const auto& r : m.chips().rows()) out.append(r.text);
  return out;
}

// Rows are looked up by text because saved notes shift the presets down. -1 means no such chip,
// which the removal test uses as its proof of absence.
int chipRow(vel::NoteChipsModel& m, const QString& text) {
  for (int i = 0; i < m.chips().rowCount(); ++i)
    if (m.chips().at(i).text == text) return i;
  return -1;
}

// The save chip is looked for in the last row only, which is why the tests tap rowCount() - 1 to
// save.
bool hasSaveChip(vel::NoteChipsModel& m) {
  const auto& rows = m.chips().rows();
  return !rows.empty() && rows.back().kind == vel::NoteChipRow::Kind::save;
}

class NoteChipsTest : public ::testing::Test {
 protected:
  vtest::MemoryPrefs prefs;
  void SetUp() override { prefs.initInMemory(); }
};

}  // namespace

TEST_F(NoteChipsTest, TheAllergyChipComesFirstAndTogglesWithTheOthers) {
  vel::NoteChipsModel chips(&prefs, QStringLiteral("salon"));
  // Checks the model's signals and indexes on every row change below; Fatal aborts the run at the
  // first inconsistency.
  QAbstractItemModelTester tester(&chips.chips(), QAbstractItemModelTester::FailureReportingMode::Fatal);
  EXPECT_EQ(chipTexts(chips), QStringList({kChipAllergy, QStringLiteral("أول زيارة"), QStringLiteral("عميل دايم"),
                                           kChipQuick}));
  EXPECT_EQ(chips.chips().at(0).kind, vel::NoteChipRow::Kind::allergy);
  EXPECT_FALSE(hasSaveChip(chips));

  chips.tap(0);
  EXPECT_EQ(chips.text(), kChipAllergy);
  EXPECT_TRUE(chips.chips().at(0).selected);
  chips.tap(chipRow(chips, kChipQuick));
  // Selected chips are joined in tap order with a spaced middle dot, the same separator that text
  // is split on when it is set.
  EXPECT_EQ(chips.text(), kChipAllergy + QStringLiteral(" · ") + kChipQuick);
  EXPECT_TRUE(chips.chips().at(chipRow(chips, kChipQuick)).selected);
  chips.tap(0);
  EXPECT_EQ(chips.text(), kChipQuick);
  EXPECT_FALSE(chips.chips().at(0).selected);

  // Parts are read back trimmed, empty ones dropped.
  chips.setText(QStringLiteral(" extra ·  · ") + kChipQuick + QStringLiteral(" "));
  EXPECT_TRUE(chips.chips().at(chipRow(chips, kChipQuick)).selected);
  chips.tap(chipRow(chips, kChipQuick));
  // Tapping a selected chip rewrites the whole text from its parts: "extra", empty and the preset
  // become just "extra", with the stray separators gone.
  EXPECT_EQ(chips.text(), QStringLiteral("extra"));
}

TEST_F(NoteChipsTest, TheSaveChipOffersOnlyANewSingleNote) {
  vel::NoteChipsModel chips(&prefs, QStringLiteral("salon"));
  QAbstractItemModelTester tester(&chips.chips(), QAbstractItemModelTester::FailureReportingMode::Fatal);
  struct Case {
    QString text;
    bool offered;
  };
  // An offer needs exactly one part that no chip already carries. Blank text has no part, "a · b"
  // has two, and the last two texts match a preset and the allergy chip.
  const Case cases[] = {{QStringLiteral("  "), false},
                        {QStringLiteral(" extra hot "), true},
                        {QStringLiteral("a · b"), false},
                        {kChipQuick, false},
                        {kChipAllergy, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text.toStdString());
    chips.setText(c.text);
    EXPECT_EQ(hasSaveChip(chips), c.offered);
  }

  chips.setText(QStringLiteral(" extra hot "));
  // The spy must exist before the tap, or a rebuild signal could go uncounted.
  QSignalSpy rebuilt(&chips, &vel::NoteChipsModel::notesChanged);
  chips.tap(chips.chips().rowCount() - 1);
  ASSERT_TRUE(vtest::waitUntil([&] { return rebuilt.count() == 1; }));
  EXPECT_EQ(vel::QuickNotes::saved(prefs), QStringList({"extra hot"}));
  EXPECT_FALSE(hasSaveChip(chips));
  const int saved = chipRow(chips, QStringLiteral("extra hot"));
  // Row 0 stays with the allergy chip, so the first saved note lands on row 1.
  ASSERT_EQ(saved, 1);  // saved notes come before the presets
  EXPECT_TRUE(chips.chips().at(saved).removable);
  EXPECT_FALSE(chips.chips().at(chipRow(chips, kChipQuick)).removable);
}

TEST_F(NoteChipsTest, ANoteLongerThanFortyCharactersIsNotSaved) {
  vel::NoteChipsModel chips(&prefs, QStringLiteral("salon"));
  QSignalSpy rebuilt(&chips, &vel::NoteChipsModel::notesChanged);
  // At 41 characters the save chip is still offered. The limit applies on the tap, which stores
  // nothing yet still emits notesChanged.
  chips.setText(QString(41, QLatin1Char('x')));
  ASSERT_TRUE(hasSaveChip(chips));
  chips.tap(chips.chips().rowCount() - 1);
  ASSERT_TRUE(vtest::waitUntil([&] { return rebuilt.count() == 1; }));
  EXPECT_TRUE(vel::QuickNotes::saved(prefs).isEmpty());

  // Exactly 40 characters is still accepted, and the second notesChanged marks that save.
  chips.setText(QString(40, QLatin1Char('x')));
  chips.tap(chips.chips().rowCount() - 1);
  ASSERT_TRUE(vtest::waitUntil([&] { return rebuilt.count() == 2; }));
  EXPECT_EQ(vel::QuickNotes::saved(prefs), QStringList({QString(40, QLatin1Char('x'))}));
}

TEST_F(NoteChipsTest, ALongPressRemovesASavedNoteButNotAPreset) {
  // Stored as a JSON array before the model is built, because the first rows must already hold
  // both notes.
  prefs.putString(vel::QuickNotes::kKey, QStringLiteral(R"(["no ice", "large"])"));
  vel::NoteChipsModel chips(&prefs, QStringLiteral("salon"));
  QAbstractItemModelTester tester(&chips.chips(), QAbstractItemModelTester::FailureReportingMode::Fatal);
  QSignalSpy rebuilt(&chips, &vel::NoteChipsModel::notesChanged);
  chips.longPress(chipRow(chips, kChipQuick));
  chips.longPress(0);  // the allergy chip
  chips.longPress(chipRow(chips, QStringLiteral("no ice")));
  ASSERT_TRUE(vtest::waitUntil([&] { return rebuilt.count() == 1; }));
  EXPECT_EQ(vel::QuickNotes::saved(prefs), QStringList({"large"}));
  EXPECT_EQ(chipRow(chips, QStringLiteral("no ice")), -1);
  EXPECT_NE(chipRow(chips, kChipQuick), -1);
}

TEST_F(NoteChipsTest, TheOrderNoteDialogFillsSavesAndCancels) {
  cart_test::RecordingCart cart;
  cart.notes = QStringLiteral("no onions");
  vel::NoteDialogModel dialog(&prefs, cart, QStringLiteral("salon"));
  dialog.openOrderNote();
  EXPECT_TRUE(dialog.isOpen());
  EXPECT_EQ(dialog.text(), QStringLiteral("no onions"));
  EXPECT_EQ(dialog.quickNotes().text(), QStringLiteral("no onions"));

  dialog.quickNotes().tap(0);  // a chip writes into the field
  // A chip tap goes through to the cart's field at once, but cart.notes changes only on save.
  EXPECT_EQ(cart.orderField, QStringLiteral("no onions · ") + kChipAllergy);
  dialog.cancel();
  EXPECT_FALSE(dialog.isOpen());
  EXPECT_EQ(cart.orderField, QString());
  EXPECT_EQ(cart.notes, QStringLiteral("no onions"));  // the cart keeps its note

  dialog.openOrderNote();
  EXPECT_EQ(cart.orderField, QStringLiteral("no onions"));
  dialog.setText(QStringLiteral("  spicy  "));
  EXPECT_EQ(dialog.quickNotes().text(), QStringLiteral("  spicy  "));
  dialog.save();
  EXPECT_EQ(cart.notes, QStringLiteral("spicy"));
  EXPECT_FALSE(dialog.isOpen());

  dialog.openOrderNote();
  // Saving blank text removes the note: the cart ends with no value, not an empty string.
  dialog.setText(QStringLiteral("   "));
  dialog.save();
  EXPECT_EQ(cart.notes, std::nullopt);

  // A tap outside closes and leaves the field as typed.
  dialog.openOrderNote();
  dialog.setText(QStringLiteral("half typed"));
  dialog.dismiss();
  EXPECT_FALSE(dialog.isOpen());
  EXPECT_EQ(cart.orderField, QStringLiteral("half typed"));
  EXPECT_EQ(cart.notes, std::nullopt);
}

TEST_F(NoteChipsTest, TheLineNoteDialogNamesTheLineAndEmptiesItsField) {
  vel::I18n::instance().setCurrentLanguage(QStringLiteral("en"));
  cart_test::RecordingCart cart;
  cart.lines = {{QStringLiteral("Latte"), QStringLiteral("oat milk")}, {QStringLiteral("Tea"), QString()}};
  vel::NoteDialogModel dialog(&prefs, cart, QStringLiteral("salon"));
  // With two lines, index 2 is one past the end. A refused index returns false and leaves the
  // dialog closed.
  EXPECT_FALSE(dialog.openLineNote(2));
  EXPECT_FALSE(dialog.openLineNote(-1));
  EXPECT_FALSE(dialog.isOpen());

  ASSERT_TRUE(dialog.openLineNote(0));
  EXPECT_EQ(dialog.title(), QStringLiteral("Note for Latte"));
  EXPECT_EQ(cart.itemField, QStringLiteral("oat milk"));
  dialog.cancel();
  EXPECT_EQ(cart.itemField, QString());
  EXPECT_EQ(cart.lines[0].second, QStringLiteral("oat milk"));

  ASSERT_TRUE(dialog.openLineNote(1));
  dialog.quickNotes().tap(chipRow(dialog.quickNotes(), kChipQuick));
  EXPECT_EQ(cart.itemField, kChipQuick);
  dialog.save();
  EXPECT_EQ(cart.addNoteCalls, std::vector<int>{1});
  EXPECT_EQ(cart.lines[1].second, kChipQuick);
  EXPECT_EQ(cart.itemField, QString());
}
