// Quick notes: toggling a note in an order's note text, and the saved list.
#include <gtest/gtest.h>

#include <QCoroTask>

#include "core/helpers/cache_helper.h"
#include "memory_prefs.h"
#include "core/widgets/fields/quick_notes.h"

using vel::CacheHelper;
using vel::QuickNotes;

namespace {

// The in-memory store is the only state the tests share with QuickNotes, and gtest builds a new
// fixture for each test, so no saved note leaks into the next one.
class QuickNotesTest : public ::testing::Test {
 protected:
  vtest::MemoryPrefs prefs;
  void SetUp() override { prefs.initInMemory(); }
  // Saving is asynchronous; waiting here lets the next saved() call see the write.
  void save(const QString& n) { QCoro::waitFor(QuickNotes::save(prefs, n)); }
};

TEST(QuickNotesToggle, AddsOrTakesOutOnePiece) {
  const QString hot = QString::fromUtf8("حار");
  const QString fast = QString::fromUtf8("بسرعة");
  // A piece already in the text is taken out along with its separator; one that is missing goes to
  // the end, as the third check shows.
  EXPECT_EQ(QuickNotes::toggle(hot + " · " + fast, hot), fast);
  EXPECT_EQ(QuickNotes::toggle("", hot), hot);
  EXPECT_EQ(QuickNotes::toggle(fast, hot), fast + " · " + hot);
  // Untidy separators and empty pieces are tidied; only the first copy goes.
  EXPECT_EQ(QuickNotes::toggle(QString::fromUtf8(" a ·· b·a "), "a"), "b · a");
}

TEST_F(QuickNotesTest, SavingMovesToFrontWithoutDuplicatesAndKeepsTwelve) {
  for (int i = 1; i <= 12; ++i) save(QString("note %1").arg(i));
  EXPECT_EQ(QuickNotes::saved(prefs).size(), 12);
  EXPECT_EQ(QuickNotes::saved(prefs).first(), "note 12");
  // Trimmed to "note 5", this matches an entry already in the list, so it moves to the front and
  // the list stays at twelve.
  save("  note 5 ");
  EXPECT_EQ(QuickNotes::saved(prefs).first(), "note 5");
  EXPECT_EQ(QuickNotes::saved(prefs).count("note 5"), 1);
  save("note 13");
  const QStringList list = QuickNotes::saved(prefs);
  EXPECT_EQ(list.size(), 12);
  EXPECT_EQ(list.first(), "note 13");
  EXPECT_FALSE(list.contains("note 1"));  // the oldest went
}

TEST_F(QuickNotesTest, EmptyOrTooLongNotesAreNotSaved) {
  save("   ");
  // The limit is 40 characters: 41 are refused whole, not cut down to fit.
  save(QString(41, 'x'));
  EXPECT_TRUE(QuickNotes::saved(prefs).isEmpty());
  save(QString(40, 'x'));
  EXPECT_EQ(QuickNotes::saved(prefs).size(), 1);
}

TEST_F(QuickNotesTest, UnreadableValueReadsEmptyAndIsOverwritten) {
  // Writing the key directly goes around save(), which is how a malformed value gets into the
  // store.
  prefs.putString(QuickNotes::kKey, "{not an array").waitForFinished();
  EXPECT_TRUE(QuickNotes::saved(prefs).isEmpty());
  prefs.putString(QuickNotes::kKey, "[\"a\", 5, true]").waitForFinished();
  EXPECT_EQ(QuickNotes::saved(prefs), (QStringList{"a", "5", "true"}));
  // This is valid JSON but an object, not an array; the next save starts a new list from it.
  prefs.putString(QuickNotes::kKey, "{}").waitForFinished();
  save("fresh");
  EXPECT_EQ(QuickNotes::saved(prefs), QStringList{"fresh"});
}

TEST_F(QuickNotesTest, RemoveIsExactAndUntrimmed) {
  save("a");
  save("b");
  // Unlike save(), remove() does not trim, so " a" matches nothing and both notes stay.
  QCoro::waitFor(QuickNotes::remove(prefs, " a"));
  EXPECT_EQ(QuickNotes::saved(prefs), (QStringList{"b", "a"}));
  QCoro::waitFor(QuickNotes::remove(prefs, "a"));
  EXPECT_EQ(QuickNotes::saved(prefs), QStringList{"b"});
}

TEST_F(QuickNotesTest, LoadListsSavedThenTheVerticalsMissingPresets) {
  const QString hot = QString::fromUtf8("حار");
  save(hot);
  const QStringList list = QuickNotes::load(prefs, "restaurant");
  EXPECT_EQ(list.first(), hot);
  EXPECT_EQ(list.count(hot), 1);
  // One saved note plus six presets that do not repeat it.
  EXPECT_EQ(list.size(), 7);
  // Only "cafe" selects the café presets.
  EXPECT_EQ(QuickNotes::load(prefs, "coffee_shop"), QuickNotes::load(prefs, "restaurant"));
  EXPECT_TRUE(QuickNotes::load(prefs, "cafe").contains(QString::fromUtf8("حليب لوز")));
  EXPECT_TRUE(QuickNotes::load(prefs, "pharmacy").contains(QString::fromUtf8("روشتة")));
}

}  // namespace
