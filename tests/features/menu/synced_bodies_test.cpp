// The code index's storage: keys of every length come back and compare as
// their bytes, and the synced bodies keep their rows, their order and their
// bytes through replacements and removals.
#include <gtest/gtest.h>

#include <QtCore/QHash>
#include <string>
#include <vector>

#include "features/menu/data/short_key.h"
#include "features/menu/data/synced_bodies.h"

namespace vel {
namespace {

TEST(ShortKeyTest, KeysOfEveryLengthKeepTheirBytesThroughCopiesAndMoves) {
  // Around the fifteen bytes a key holds in place, and a multi-byte text
  // that crosses it.
  const std::vector<std::string> codes = {"",
                                          "7",
                                          "629000000001",
                                          std::string(15, 'x'),
                                          std::string(16, 'y'),
                                          "MUG-2026-NEW-LONG-CODE-7",
                                          QStringLiteral("كوب-قديم").toStdString()};
  for (const std::string& code : codes) {
    SCOPED_TRACE(code);
    const ShortKey key(code);
    EXPECT_EQ(key.view(), code);
    // The key built from a QString must hold the same UTF-8 bytes as the one built from the
    // std::string, or the two would miss each other in a map.
    EXPECT_EQ(ShortKey(QString::fromStdString(code)).view(), code);
    ShortKey copy(key);
    EXPECT_EQ(copy, key);
    ShortKey moved(std::move(copy));
    EXPECT_EQ(moved.view(), code);
    // Reading copy after the move is deliberate. The move has to leave its source empty, because
    // both keys are destroyed at the end of the round and two owners of one block would free it
    // twice.
    EXPECT_EQ(copy.view(), "") << "a moved-from key is empty, not a second owner of the block";
    // The target starts with a text longer than fifteen bytes, so the assignment replaces a block,
    // with short codes as well as long ones.
    ShortKey assigned(std::string_view("other, and long enough for a block"));
    assigned = moved;
    EXPECT_EQ(assigned.view(), code);
    // Equal keys must hash alike under the same seed, or QHash would look in the wrong bucket.
    EXPECT_EQ(qHash(assigned, 7), qHash(key, 7));
  }
  // Fifteen and sixteen bytes of the same letter lie on either side of the in-place limit, and the
  // shorter text is a prefix of the longer.
  EXPECT_NE(ShortKey(std::string(15, 'x')), ShortKey(std::string(16, 'x')));
  // The explicit length 3 keeps the zero byte in the string. Length therefore counts in the
  // comparison, which must not stop at a zero as a C string would.
  EXPECT_NE(ShortKey(std::string_view("12")), ShortKey(std::string("12\0", 3)));
}

// Numbers up to 499 fit in place, while the prefixed texts run past 35 bytes. A thousand inserts
// make the hash grow several times, so keys of both kinds are relocated along the way.
TEST(ShortKeyTest, AMapFindsKeysOfBothKindsAfterItGrows) {
  QHash<ShortKey, int> map;
  for (int i = 0; i < 500; ++i) {
    map.insert(ShortKey(std::to_string(i)), i);
    map.insert(ShortKey("a code long enough to need a block " + std::to_string(i)), -i);
  }
  ASSERT_EQ(map.size(), 1000);
  for (int i = 0; i < 500; ++i) {
    // The fallbacks are values the map never holds for that kind of key: -1 where i is stored and
    // 1 where -i is. A key that got lost therefore fails the check, even at i = 0.
    EXPECT_EQ(map.value(ShortKey(std::to_string(i)), -1), i);
    EXPECT_EQ(map.value(ShortKey("a code long enough to need a block " + std::to_string(i)), 1), -i);
  }
}

// The prefix names the id and the version, and the rest is padding in a letter taken from the id:
// bodyOf(3, 1) is "3/1:" followed by 36 times 'd'. Ids 26 apart share a letter, so the prefix is
// what tells them apart. A size below the prefix length would cut it short.
std::string bodyOf(int id, int version, size_t size = 40)
{
  std::string b = std::to_string(id) + "/" + std::to_string(version) + ":";
  b.resize(size, char('a' + id % 26));
  return b;
}

// Copies the bodies out in the order forEach visits their rows. Comparing the result with a vector
// checks the order, the bytes and the skipping of removed rows in one go.
std::vector<std::string> heldBodies(const SyncedBodies& s)
{
  std::vector<std::string> out;
  s.forEach([&](SyncedBodies::Row r) { out.emplace_back(s.body(r)); });
  return out;
}

TEST(SyncedBodiesTest, ANewBodyKeepsItsRowAndARemovalKeepsTheOthersInOrder) {
  SyncedBodies s;
  EXPECT_EQ(s.put("a", bodyOf(1, 1)), 0u);
  EXPECT_EQ(s.put("b", bodyOf(2, 1)), 1u);
  EXPECT_EQ(s.put("c", bodyOf(3, 1)), 2u);
  EXPECT_EQ(s.put("a", bodyOf(1, 2)), 0u) << "a new body for a held id stays in its row";
  // This leaves row 1 empty without moving c from row 2. Removing an id that is not held must
  // change nothing.
  s.remove("b");
  s.remove("missing");
  EXPECT_EQ(s.size(), 2);
  EXPECT_FALSE(s.find("b"));
  EXPECT_EQ(s.put("b", bodyOf(2, 2)), 3u) << "a product that comes back goes last, as the feed gave it";
  // Row order is a in 0 with its second body, c in 2, b in 3. Row 1 is passed over.
  EXPECT_EQ(heldBodies(s), (std::vector<std::string>{bodyOf(1, 2), bodyOf(3, 1), bodyOf(2, 2)}));
  EXPECT_EQ(s.body(*s.find("c")), bodyOf(3, 1));
  // Another text of a held id takes its place in the map; one not held is
  // not added.
  s.shareId(QString::fromStdString("c"));
  s.shareId(QStringLiteral("d"));
  // The row is still 2 after the id's text was swapped, and a QString finds what was put under a
  // plain literal.
  EXPECT_EQ(s.find(QStringLiteral("c")), 2u);
  EXPECT_FALSE(s.find(QStringLiteral("d")));
  EXPECT_EQ(s.size(), 3);

  s.remove("a");
  s.remove("c");
  s.remove("b");
  EXPECT_TRUE(s.isEmpty());
  EXPECT_EQ(s.pageBytes(), 0u);
  // Four rows had been handed out, 0 to 3. With nothing held any more, numbering starts again at 0
  // instead of going on at 4.
  EXPECT_EQ(s.put("z", bodyOf(9, 1)), 0u) << "the last removal empties the rows too";
}

TEST(SyncedBodiesTest, ReplacedBytesAreGivenBackAndBodiesOfAnySizeComeBack) {
  SyncedBodies s;
  const size_t page = SyncedBodies::kPageBytes;
  // A body of a page and more, one that fills a page exactly, and small ones.
  s.put("big", bodyOf(1, 1, page * 2 + 5));
  s.put("full", bodyOf(2, 1, page));
  for (int i = 0; i < 100; ++i) s.put(QString::number(i), bodyOf(i, 1, 300));
  // Bytes in use: two pages and 5 for "big", one page for "full", and 100 bodies of 300. Replacing
  // a body with one of the same size leaves this sum unchanged.
  size_t live = page * 3 + 5 + 100 * 300;
  for (int round = 2; round < 40; ++round)
    for (int i = 0; i < 100; ++i) s.put(QString::number(i), bodyOf(i, round, 300));
  // The 38 rounds write 1,140,000 bytes of replacements. The bound allows half as much again as
  // the live bytes plus one page, so it holds only if replaced bytes are reclaimed on the way.
  EXPECT_LE(s.pageBytes(), live + live / 2 + page) << "replaced bodies' bytes are not kept without end";
  EXPECT_EQ(s.body(*s.find("big")), bodyOf(1, 1, page * 2 + 5));
  EXPECT_EQ(s.body(*s.find("full")), bodyOf(2, 1, page));
  // The last round is 39, so that version must be the one found, and reclaiming space must not
  // have mixed up the bodies.
  for (int i = 0; i < 100; ++i) ASSERT_EQ(s.body(*s.find(QString::number(i))), bodyOf(i, 39, 300));
  s.settle();
  EXPECT_EQ(s.body(*s.find("99")), bodyOf(99, 39, 300));
  s.put("after", bodyOf(5, 1));
  EXPECT_EQ(s.body(*s.find("after")), bodyOf(5, 1)) << "a settled table takes bodies again";
}

// A body held elsewhere is a number in its row: it keeps the row, its bytes
// here count as given up, and the pages' compaction leaves it be.
TEST(SyncedBodiesTest, ABodyHeldElsewhereKeepsItsRowAndOnlyItsNumber) {
  SyncedBodies s;
  const size_t page = SyncedBodies::kPageBytes;
  for (int i = 0; i < 400; ++i) s.put(QString::number(i), bodyOf(i, 1, 400));
  const size_t before = s.pageBytes();
  // The ids went in as 0 to 399, so each id equals its row. The stored number is 1000 + i so that
  // it cannot be mistaken for the row.
  for (int i = 0; i < 400; i += 2) EXPECT_EQ(s.putElsewhere(QString::number(i), std::uint32_t(1000 + i)), SyncedBodies::Row(i));
  EXPECT_EQ(s.putElsewhere("new", 7), 400u);
  // Of 160,000 bytes, the 200 even ids give up 80,000. The check asks for a drop of more than
  // 60,000, which leaves room for partly filled pages.
  EXPECT_LT(s.pageBytes(), before - 150 * 400) << "the pages closed up once half their bytes were given up";
  for (int i = 0; i < 400; ++i) {
    const auto row = s.find(QString::number(i));
    ASSERT_TRUE(row);
    if (i % 2) {
      EXPECT_FALSE(s.elsewhere(*row));
      EXPECT_EQ(s.body(*row), bodyOf(i, 1, 400));
    } else {
      EXPECT_EQ(s.elsewhere(*row), std::uint32_t(1000 + i));
      // The body of such a row reads as empty, so a caller has to ask elsewhere() to tell it from
      // a body that really is empty.
      EXPECT_EQ(s.body(*row), "");
    }
  }
  // Held here again, and removed.
  EXPECT_EQ(s.put("0", bodyOf(0, 2)), 0u);
  EXPECT_FALSE(s.elsewhere(0));
  EXPECT_EQ(s.body(0), bodyOf(0, 2));
  s.remove("2");
  EXPECT_FALSE(s.find("2"));
  // There were 401 rows in use with "new", and removing "2", whose body was held elsewhere, leaves
  // 400.
  EXPECT_EQ(s.size(), 400);
  // The 200 odd ids keep 400 bytes each, and id 0 is back with 40. The bound counts that one as a
  // full 400 and allows one page on top.
  EXPECT_LE(s.pageBytes(), 201 * 400 + page);
}

TEST(SyncedBodiesTest, ManyRemovalsNumberTheRowsAgainAndSayWhereEachWent) {
  SyncedBodies s;
  for (int i = 0; i < 300; ++i) s.put(QString::number(i), bodyOf(i, 1));
  for (int i = 0; i < 10; ++i) s.remove(QString::number(i));
  // Ten empty rows out of 300 are too few to renumber. The empty result tells a caller that the
  // row numbers it holds still stand.
  EXPECT_FALSE(s.dropRemovedRows()) << "a few empty rows stay";
  for (int i = 10; i < 300; i += 2) s.remove(QString::number(i));
  const auto renumbered = s.dropRemovedRows();
  ASSERT_TRUE(renumbered);
  // The answer is indexed by old row and covers removed rows too, so a caller can translate any
  // row number it kept from before.
  ASSERT_EQ(renumbered->size(), 300u);
  EXPECT_EQ((*renumbered)[0], SyncedBodies::kNoRow);
  EXPECT_EQ((*renumbered)[11], 0u);
  // The odd ids from 11 on remain, so old row 299 becomes (299 - 11) / 2 = 144, the last of 145
  // rows.
  EXPECT_EQ((*renumbered)[299], 144u);
  EXPECT_EQ(s.size(), 145);
  for (int i = 11; i < 300; i += 2) {
    const auto row = s.find(QString::number(i));
    ASSERT_TRUE(row);
    EXPECT_EQ(*row, (*renumbered)[size_t(i)]);
    EXPECT_EQ(s.body(*row), bodyOf(i, 1));
  }
  // New rows go on after the renumbered ones, not after the old count of 300.
  EXPECT_EQ(s.put("new", bodyOf(1, 2)), 145u);
}

}  // namespace
}  // namespace vel
