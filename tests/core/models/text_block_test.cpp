#include <gtest/gtest.h>

#include <QtCore/QHashFunctions>

#include "core/models/text_block.h"

namespace vel {
namespace {

// Texts made at run time, each in a block of its own, as a record read from
// the back end holds them.
QString made(const char* utf8) { return QString::fromUtf8(utf8); }

bool endsInZero(const QString& s) { return s.utf16()[s.size()] == 0; }

TEST(TextBlock, PacksARecordsOwnTextsIntoOneBlockAndReadsThemAsBefore)
{
  OptionalText id = made("sp17");
  OptionalText name = made("Olive oil 500g");
  OptionalText arabic = made("زيت زيتون ٥٠٠ غ");
  OptionalText absent;
  OptionalText empty = made("");
  OptionalText code = made("SKU-000017");
  const QString elsewhere = made("12.50");
  OptionalText price = elsewhere;  // held by another record too
  packTexts({&id, &name, &arabic, &absent, &empty, &code, &price, nullptr});

  EXPECT_EQ(id, "sp17");
  EXPECT_EQ(name, "Olive oil 500g");
  EXPECT_EQ(arabic, QStringLiteral("زيت زيتون ٥٠٠ غ"));
  EXPECT_EQ(code, "SKU-000017");
  for (const OptionalText* t : {&id, &name, &arabic, &code}) {
    EXPECT_TRUE((*t)->isSharedWith(*name)) << (*t)->toStdString();
    EXPECT_TRUE(endsInZero(**t)) << (*t)->toStdString();
  }
  EXPECT_EQ(qHash(*name), qHash(QStringLiteral("Olive oil 500g")));
  // What was absent, empty or shared stays as it was.
  EXPECT_FALSE(absent.has_value());
  EXPECT_TRUE(empty.has_value() && empty->isEmpty());
  EXPECT_TRUE(price->isSharedWith(elsewhere));
  EXPECT_FALSE(price->isSharedWith(*name));

  // A single text of its own is left alone.
  OptionalText only = made("alone");
  OptionalText shared = elsewhere;
  packTexts({&only, &shared});
  EXPECT_FALSE(only->isSharedWith(*name));
  EXPECT_TRUE(only->isDetached());
}

// A packed text changed, or the last one left, never writes over another.
TEST(TextBlock, AChangedTextLeavesTheOthersWhole)
{
  OptionalText a = made("first");
  OptionalText b = made("second");
  OptionalText c = made("third");
  packTexts({&a, &b, &c});
  ASSERT_TRUE(a->isSharedWith(*c));

  a->append(QStringLiteral(" and more than the room before the next"));
  EXPECT_EQ(a, "first and more than the room before the next");
  EXPECT_EQ(b, "second");
  (*b)[0] = QLatin1Char('S');
  b->truncate(3);
  EXPECT_EQ(b, "Sec");
  EXPECT_EQ(c, "third");
  EXPECT_TRUE(endsInZero(*c));

  // The block lives while one of its texts does, which then grows in place.
  OptionalText x = made("one");
  OptionalText y = made("two");
  packTexts({&x, &y});
  const QString kept = *x;
  x.reset();
  y = made("other");
  QString last = kept;
  EXPECT_EQ(last, "one");
  last += QStringLiteral("-and-on");
  EXPECT_EQ(last, "one-and-on");
  EXPECT_EQ(kept, "one");
  last.squeeze();
  EXPECT_EQ(last, "one-and-on");
}

}  // namespace
}  // namespace vel
