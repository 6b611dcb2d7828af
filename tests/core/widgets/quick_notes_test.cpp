// Quick notes: toggling a note in an order's note text, and the saved list.
#include <gtest/gtest.h>

#include <QCoroTask>

#include "core/helpers/cache_helper.h"
#include "core/widgets/fields/quick_notes.h"

using vel::CacheHelper;
using vel::QuickNotes;

namespace {

class QuickNotesTest : public ::testing::Test {
 protected:
  void SetUp() override { CacheHelper::shared().initInMemory(); }
  static void save(const QString& n) { QCoro::waitFor(QuickNotes::save(CacheHelper::shared(), n)); }
};

TEST(QuickNotesToggle, AddsOrTakesOutOnePiece) {
  const QString hot = QString::fromUtf8("حار");
  const QString fast = QString::fromUtf8("بسرعة");
  EXPECT_EQ(QuickNotes::toggle(hot + " · " + fast, hot), fast);
  EXPECT_EQ(QuickNotes::toggle("", hot), hot);
  EXPECT_EQ(QuickNotes::toggle(fast, hot), fast + " · " + hot);
  // Untidy separators and empty pieces are tidied; only the first copy goes.
  EXPECT_EQ(QuickNotes::toggle(QString::fromUtf8(" a ·· b·a "), "a"), "b · a");
}

TEST_F(QuickNotesTest, SavingMovesToFrontWithoutDuplicatesAndKeepsTwelve) {
  for (int i = 1; i <= 12; ++i) save(QString("note %1").arg(i));
  EXPECT_EQ(QuickNotes::saved(CacheHelper::shared()).size(), 12);
  EXPECT_EQ(QuickNotes::saved(CacheHelper::shared()).first(), "note 12");
  save("  note 5 ");
  EXPECT_EQ(QuickNotes::saved(CacheHelper::shared()).first(), "note 5");
  EXPECT_EQ(QuickNotes::saved(CacheHelper::shared()).count("note 5"), 1);
  save("note 13");
  const QStringList list = QuickNotes::saved(CacheHelper::shared());
  EXPECT_EQ(list.size(), 12);
  EXPECT_EQ(list.first(), "note 13");
  EXPECT_FALSE(list.contains("note 1"));  // the oldest went
}

TEST_F(QuickNotesTest, EmptyOrTooLongNotesAreNotSaved) {
  save("   ");
  save(QString(41, 'x'));
  EXPECT_TRUE(QuickNotes::saved(CacheHelper::shared()).isEmpty());
  save(QString(40, 'x'));
  EXPECT_EQ(QuickNotes::saved(CacheHelper::shared()).size(), 1);
}

TEST_F(QuickNotesTest, UnreadableValueReadsEmptyAndIsOverwritten) {
  CacheHelper::shared().putString(QuickNotes::kKey, "{not an array").waitForFinished();
  EXPECT_TRUE(QuickNotes::saved(CacheHelper::shared()).isEmpty());
  CacheHelper::shared().putString(QuickNotes::kKey, "[\"a\", 5, true]").waitForFinished();
  EXPECT_EQ(QuickNotes::saved(CacheHelper::shared()), (QStringList{"a", "5", "true"}));
  CacheHelper::shared().putString(QuickNotes::kKey, "{}").waitForFinished();
  save("fresh");
  EXPECT_EQ(QuickNotes::saved(CacheHelper::shared()), QStringList{"fresh"});
}

TEST_F(QuickNotesTest, RemoveIsExactAndUntrimmed) {
  save("a");
  save("b");
  QCoro::waitFor(QuickNotes::remove(CacheHelper::shared(), " a"));
  EXPECT_EQ(QuickNotes::saved(CacheHelper::shared()), (QStringList{"b", "a"}));
  QCoro::waitFor(QuickNotes::remove(CacheHelper::shared(), "a"));
  EXPECT_EQ(QuickNotes::saved(CacheHelper::shared()), QStringList{"b"});
}

TEST_F(QuickNotesTest, LoadListsSavedThenTheVerticalsMissingPresets) {
  const QString hot = QString::fromUtf8("حار");
  save(hot);
  const QStringList list = QuickNotes::load(CacheHelper::shared(), "restaurant");
  EXPECT_EQ(list.first(), hot);
  EXPECT_EQ(list.count(hot), 1);
  EXPECT_EQ(list.size(), 7);
  // Only "cafe" selects the café presets.
  EXPECT_EQ(QuickNotes::load(CacheHelper::shared(), "coffee_shop"), QuickNotes::load(CacheHelper::shared(), "restaurant"));
  EXPECT_TRUE(QuickNotes::load(CacheHelper::shared(), "cafe").contains(QString::fromUtf8("حليب لوز")));
  EXPECT_TRUE(QuickNotes::load(CacheHelper::shared(), "pharmacy").contains(QString::fromUtf8("روشتة")));
}

}  // namespace
