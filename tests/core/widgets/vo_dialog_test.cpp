// The dialog family: sheet widths, card colours per mode and the reason
// dialog's validation and result.
#include <gtest/gtest.h>

#include <QAbstractItemModelTester>
#include <QCoroTask>
#include <QSignalSpy>
#include <nlohmann/json.hpp>

#include "core/helpers/cache_helper.h"
#include "memory_prefs.h"
#include "core/i18n/app_i18n.h"
#include "core/network/http_helper.h"
#include "core/theme/pos_theme_controller.h"
#include "core/widgets/dialogs/vo_dialog.h"

namespace vel {

namespace {

TEST(VoSheetWidth, CapsByWindowAndWideFlag) {
  // At 1600 the fixed caps decide, 1100 for a wide sheet and 840 for a normal one. At 700 the
  // window decides: the normal sheet takes all of it, the wide one 630, which is nine tenths.
  EXPECT_DOUBLE_EQ(VoSheetWidth::maxWidth(1600, true), 1100);
  EXPECT_DOUBLE_EQ(VoSheetWidth::maxWidth(1600, false), 840);
  EXPECT_DOUBLE_EQ(VoSheetWidth::maxWidth(700, false), 700);
  EXPECT_DOUBLE_EQ(VoSheetWidth::maxWidth(700, true), 630);
}

// Member order matters: http is built from prefs, and theme_, which is given both, is declared
// last so that it is destroyed first.
class VoColorsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    prefs.initInMemory();
    theme_ = std::make_unique<PosThemeController>(prefs, PosThemeRepository(http));
  }
  // Blocks until the change is done, so that current() read on the next line already belongs to
  // the new mode.
  void mode(const char* m) { QCoro::waitFor(theme_->setAppearance(m)); }
  const PosThemeData& current() const { return theme_->current(); }

  vtest::MemoryPrefs prefs;
  HttpHelper http{prefs};
  std::unique_ptr<PosThemeController> theme_;
};

TEST_F(VoColorsTest, LightHasNoBorderFlagDarkAndBlackDo) {
  mode("light");
  const auto light = VoDialogColors::of(current());
  EXPECT_FALSE(light.dark);
  EXPECT_EQ(light.surface, 0xFFFFFFFFu);
  EXPECT_EQ(light.button, current().buttonPrimary);
  EXPECT_EQ(VoDialogColors::tone(VoTone::danger, current()), 0xFFB91C1Cu);
  // The neutral tone has no colour of its own in light mode: it follows the theme's primary, while
  // dark mode below gives white.
  EXPECT_EQ(VoDialogColors::tone(VoTone::neutral, current()), current().primary);
  mode("dark");
  EXPECT_TRUE(VoDialogColors::of(current()).dark);
  EXPECT_EQ(VoDialogColors::of(current()).surface, 0xFF13224Au);
  EXPECT_EQ(VoDialogColors::tone(VoTone::neutral, current()), 0xFFFFFFFFu);
  mode("black");
  EXPECT_EQ(VoDialogColors::of(current()).surface, 0xFF161616u);
  // The button's source changes with the mode: buttonPrimary in light, darkButton() here.
  EXPECT_EQ(VoDialogColors::of(current()).button, current().darkButton());
  EXPECT_EQ(VoDialogColors::tone(VoTone::success, current()), 0xFF6EE7B7u);
}

class ReasonDialogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The language lives in a process-wide singleton, and one test below switches it to Arabic.
    // Setting it before each test keeps the English labels independent of the order they run in.
    I18n::instance().setCurrentLanguage("en");
  }
};

TEST_F(ReasonDialogTest, NoteOnlyDialogNeedsTheNote) {
  VoReasonDialogModel m;
  m.setReasonList({});
  m.setNoteRequired(true);
  // Spaces alone count as no note, because the note is trimmed before it is judged.
  m.setNote("   ");
  EXPECT_FALSE(m.submit());
  EXPECT_TRUE(m.showNoteError());
  // With an empty reason list there is nothing to choose, so the missing reason is not an error.
  EXPECT_FALSE(m.showReasonError());
  m.setNote("  guest left  ");
  const auto r = m.submit();
  ASSERT_TRUE(r);
  EXPECT_EQ(r->reason, "");
  EXPECT_EQ(r->note, "guest left");
  EXPECT_EQ(r->auditText(), "guest left");
}

TEST_F(ReasonDialogTest, OtherMakesTheNoteRequiredAndDelayOptional) {
  VoReasonDialogModel m;
  EXPECT_EQ(m.reasonsForView().size(), 5);
  EXPECT_FALSE(m.submit());
  EXPECT_TRUE(m.showReasonError());
  m.select("other");
  EXPECT_TRUE(m.noteNeeded());
  EXPECT_FALSE(m.valid());
  // After the failed submit, choosing "other" shows the note error at once, with no second submit.
  EXPECT_TRUE(m.showNoteError());
  m.select("delay");
  EXPECT_FALSE(m.noteNeeded());
  EXPECT_TRUE(m.valid());
  // An unknown code is ignored and does not clear the earlier choice.
  m.select("no_such_reason");
  EXPECT_EQ(m.selectedCode(), "delay");
}

TEST_F(ReasonDialogTest, ChipRowsFollowTheListAndTheChoice) {
  VoReasonDialogModel m;
  auto* rows = m.reasonRows();
  // The tester listens to the model's signals for the rest of the test and aborts if a change is
  // announced inconsistently.
  QAbstractItemModelTester tester(rows, QAbstractItemModelTester::FailureReportingMode::Fatal);
  ASSERT_EQ(rows->rowCount(), 5);
  const int code = rows->roleOf("code");
  const int selected = rows->roleOf("selected");
  const auto selectedCodes = [&] {
    QStringList out;
    for (int i = 0; i < rows->rowCount(); ++i)
      if (rows->data(rows->index(i), selected).toBool()) out << rows->data(rows->index(i), code).toString();
    return out;
  };
  EXPECT_TRUE(selectedCodes().isEmpty());

  // A choice touches only the chips whose state changes; nothing is reset.
  QSignalSpy changed(rows, &QAbstractItemModel::dataChanged);
  QSignalSpy reset(rows, &QAbstractItemModel::modelReset);
  m.select("delay");
  EXPECT_EQ(selectedCodes(), QStringList{"delay"});
  EXPECT_EQ(changed.size(), 1);
  m.select("other");
  EXPECT_EQ(selectedCodes(), QStringList{"other"});
  // Moving the choice changes two chips, "delay" off and "other" on, so the count goes from 1 to
  // 3.
  EXPECT_EQ(changed.size(), 3);
  m.select("no_such_reason");
  EXPECT_EQ(changed.size(), 3);

  // A list without the chosen one drops the choice with it.
  m.setReasonList({{"delay", "voReason.delay", "clock", false}});
  ASSERT_EQ(rows->rowCount(), 1);
  EXPECT_EQ(rows->data(rows->index(0), rows->roleOf("icon")).toString(), "clock");
  // "other" was selected and is not in the new list; "delay" is, but it does not inherit the
  // choice.
  EXPECT_TRUE(selectedCodes().isEmpty());
  m.setReasonList({});
  EXPECT_EQ(rows->count(), 0);
  // Going from five rows to one and then to none must also be announced row by row, not as a
  // reset.
  EXPECT_EQ(reset.size(), 0);
}

TEST_F(ReasonDialogTest, AuditTextCarriesTheStableCodeNotTheLabel) {
  VoReasonDialogModel m;
  m.select("out_of_stock");
  m.setNote(" last one sold ");
  auto r = m.submit();
  ASSERT_TRUE(r);
  // The reason is the label in the current language; only auditText() uses the code.
  EXPECT_EQ(r->reason, "Item ran out");
  EXPECT_EQ(r->auditText(), QString::fromUtf8("out_of_stock — last one sold"));
  EXPECT_EQ(r->displayText(), QString::fromUtf8("Item ran out — last one sold"));
  // The same choice in Arabic audits the same text.
  I18n::instance().setCurrentLanguage("ar");
  // The choice and the note survive both the first submit and the language switch, so nothing is
  // entered again.
  r = m.submit();
  ASSERT_TRUE(r);
  EXPECT_EQ(r->reason, QString::fromUtf8("خلص المنتج"));
  EXPECT_EQ(r->auditText(), QString::fromUtf8("out_of_stock — last one sold"));
  // Without a note the separating dash goes too.
  m.setNote("");
  EXPECT_EQ(m.submit()->auditText(), "out_of_stock");
}

TEST_F(ReasonDialogTest, NoteIsCappedAt255) {
  VoReasonDialogModel m;
  // A note that is too long is cut, not refused: 300 characters leave 255.
  m.setNote(QString(300, 'n'));
  EXPECT_EQ(m.note().size(), 255);
}

}  // namespace

}  // namespace vel
