#include <gtest/gtest.h>

#include <QtCore/QHashFunctions>

#include "core/models/optional_text.h"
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
  QString literal = QStringLiteral("static");
  std::optional<QString> size = made("XL");
  packTexts({&*id, &*name, &*arabic, &*absent, &*empty, &*code, &*price, &literal, &*size, nullptr});

  EXPECT_EQ(id, "sp17");
  EXPECT_EQ(name, "Olive oil 500g");
  EXPECT_EQ(arabic, QStringLiteral("زيت زيتون ٥٠٠ غ"));
  EXPECT_EQ(code, "SKU-000017");
  EXPECT_EQ(*size, "XL");
  for (const QString* t : {&*id, &*name, &*arabic, &*code, &*size}) {
    EXPECT_TRUE(t->isSharedWith(*name)) << t->toStdString();
    EXPECT_TRUE(endsInZero(*t)) << t->toStdString();
  }
  EXPECT_EQ(qHash(*name), qHash(QStringLiteral("Olive oil 500g")));
  // What was absent, empty, shared or never allocated stays as it was.
  EXPECT_FALSE(absent.has_value());
  EXPECT_EQ(literal, "static");
  EXPECT_FALSE(literal.isSharedWith(*name));
  EXPECT_TRUE(empty.has_value() && empty->isEmpty());
  EXPECT_TRUE(price->isSharedWith(elsewhere));
  EXPECT_FALSE(price->isSharedWith(*name));

  // A single text of its own is left alone.
  OptionalText only = made("alone");
  OptionalText shared = elsewhere;
  packTexts({&*only, &*shared});
  EXPECT_FALSE(only->isSharedWith(*name));
  EXPECT_TRUE(only->isDetached());
}

// A packed text changed, or the last one left, never writes over another.
TEST(TextBlock, AChangedTextLeavesTheOthersWhole)
{
  OptionalText a = made("first");
  OptionalText b = made("second");
  OptionalText c = made("third");
  packTexts({&*a, &*b, &*c});
  ASSERT_TRUE(a->isSharedWith(*c));

  a->append(QStringLiteral(" and more than the room before the next"));
  EXPECT_EQ(a, "first and more than the room before the next");
  EXPECT_EQ(b, "second");
  (*b)[0] = QLatin1Char('S');
  b->truncate(3);
  EXPECT_EQ(b, "Sec");
  EXPECT_EQ(c, "third");
  EXPECT_TRUE(endsInZero(*c));

  // The block lives while one of its texts does. Its last holder grows in
  // place over the room of the texts gone, then beyond the block.
  OptionalText x = made("one");
  OptionalText y = made("two");
  packTexts({&*x, &*y});
  QString kept = *y;
  QString last = std::move(*x);
  x.reset();
  y = made("other");
  EXPECT_EQ(kept, "two");
  EXPECT_FALSE(last.isDetached());
  kept = QString();
  EXPECT_TRUE(last.isDetached());
  last += QStringLiteral("-a");
  EXPECT_EQ(last, "one-a");
  EXPECT_TRUE(endsInZero(last));
  last += QStringLiteral("nd-on-and-on");
  EXPECT_EQ(last, "one-and-on-and-on");
  last.squeeze();
  EXPECT_EQ(last, "one-and-on-and-on");
}

}  // namespace
}  // namespace vel
