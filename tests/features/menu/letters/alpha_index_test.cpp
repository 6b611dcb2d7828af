// The menu's letter index: which slot a name's first letter selects, the
// order of slots in each language, the sort inside a slot, the sections and
// the sorted view, and the builder: one index per list and language, built
// at once up to 1,500 products and in a worker above, the newest request
// winning.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <QtTest/QSignalSpy>

#include "menu_catalog.h"
#include "core/catalog/product_model.h"
#include "features/menu/data/packed_menu_rows.h"
#include "features/menu/domain/alpha_index.h"
#include "features/menu/domain/menu_search.h"
#include "test_support.h"

namespace {

using AlphaJ = nlohmann::ordered_json;

vel::ProductRef alphaProduct(int id, const QString& ar, const QString& en, const QString& plain = {})
{
  AlphaJ j = {{"id", std::to_string(id)}, {"price", "1"}};
  if (!ar.isNull()) j["name_ar"] = ar.toStdString();
  if (!en.isNull()) j["name_en"] = en.toStdString();
  if (!plain.isNull()) j["name"] = plain.toStdString();
  return std::make_shared<vel::Products>(vel::Products::fromJson(j));
}

vel::ShownProducts alphaList(const QList<vel::ProductRef>& products) { return {vel::MenuList(products), nullptr}; }

// Names of the products of a view, in its order.
QStringList alphaNames(const vel::ProductsInOrder& view, bool arabic)
{
  QStringList out;
  for (int i = 0; i < view.size(); ++i) out << vel::AlphaIndexer::rawNameOf(*view.at(i), arabic);
  return out;
}

int alphaSlotOfName(const QString& name) { return vel::AlphaIndex::slotOf(vel::ArabicFold::fold(name)); }

TEST(AlphaIndexSlots, FirstDecidingCharacterPicksTheSlot)
{
  struct Case {
    const char16_t* name;
    int slot;
  };
  const Case cases[] = {
      {u"apple", 28},          {u"Zebra", 53},        {u"   Apple", 28},         // leading blanks skipped
      {u"(Burger)", 29},       {u"--- cake", 30},     {u"9 lives", 54},          // punctuation skipped, digit -> #
      {u"Éclair", 54},         {u"é", 54},             {u"« شاي", 12},            // accented Latin -> #; guillemet skipped
      {u"»–—x", 51},           {u"أرز", 0},            {u"إبريق", 0},             // dashes skipped; alef with hamza -> bare alef
      {u"آيس", 0},             {u"ءلا", 0},           {u"ؤلؤ", 26},             // madda; bare hamza; waw with hamza -> و
      {u"ئل", 27},             {u"ـشاي", 12},         {u"َبيت", 1},             // yeh with hamza -> ي; tatweel; a diacritic first
      {u"ةلا", 25},            {u"ىلا", 27},           {u"ی", 27},                // teh marbuta -> ه; alef maksura -> ي; Farsi yeh
      {u"کیک", 21},            {u"ت", 2},              {u"غ", 18},                // keheh -> ك; first and last of the run
      {u"ف", 19},              {u"ن", 24},            {u"،؛؟٪ب", 1},            // Arabic punctuation skipped
      {u"٣ قهوة", 54},         {u"ٱلف", 0},            {u"", 54},                 // Arabic-Indic digit -> #; alef wasla
      {u"   ", 54},            {u"()", 54},            {u"😀 x", 54},             // nothing decides; an emoji decides
  };
  for (const Case& c : cases)
    EXPECT_EQ(alphaSlotOfName(QString::fromUtf16(c.name)), c.slot) << QString::fromUtf16(c.name).toStdString();
  // Unfolded keys send the hamza-carrying forms, tatweel and marks to "#".
  EXPECT_EQ(vel::AlphaIndex::slotOf(u"أرز"), 54);
  EXPECT_EQ(vel::AlphaIndex::slotOf(u"ـشاي"), 54);
}

TEST(AlphaIndexSlots, LabelsAndDisplayOrder)
{
  EXPECT_EQ(vel::AlphaIndex::labelOf(0), u"أ");
  EXPECT_EQ(vel::AlphaIndex::labelOf(25), u"ه");
  EXPECT_EQ(vel::AlphaIndex::labelOf(27), u"ي");
  EXPECT_EQ(vel::AlphaIndex::labelOf(28), "A");
  EXPECT_EQ(vel::AlphaIndex::labelOf(53), "Z");
  for (const int outside : {54, -1, 55, 1000}) EXPECT_EQ(vel::AlphaIndex::labelOf(outside), "#");
  const auto ar = vel::AlphaIndex::orderFor(true);
  const auto en = vel::AlphaIndex::orderFor(false);
  EXPECT_EQ(ar[0], 0);
  EXPECT_EQ(ar[27], 27);
  EXPECT_EQ(ar[28], 28);
  EXPECT_EQ(en[0], 28);
  EXPECT_EQ(en[25], 53);
  EXPECT_EQ(en[26], 0);
  EXPECT_EQ(ar[54], 54);
  EXPECT_EQ(en[54], 54);
}

TEST(AlphaIndexCompute, EmptyListStillHas55Slots)
{
  const vel::AlphaIndexParts parts = vel::AlphaIndex::compute({}, nullptr, true);
  EXPECT_TRUE(parts.perm.empty());
  for (const int c : parts.counts) EXPECT_EQ(c, 0);
  for (const int s : parts.starts) EXPECT_EQ(s, 0);
  EXPECT_EQ(parts.order.size(), 55u);
  const vel::AlphaIndex index(alphaList({}), parts, true);
  EXPECT_TRUE(index.lettersArabicFirst().empty());
  EXPECT_EQ(index.sorted().size(), 0);
}

TEST(AlphaIndexCompute, RankThenKeyThenListPosition)
{
  const QStringList keys = {"banana", "#1", "apple", "شاي", "apple", "أرز", "cherry", "ب"};
  const vel::AlphaIndexParts en = vel::AlphaIndex::compute(keys, nullptr, false);
  // Latin first (apple, apple, banana, cherry), then Arabic (the unfolded
  // alef with hamza is "#"), then "#".
  EXPECT_EQ(en.perm, (std::vector<qint32>{2, 4, 0, 6, 7, 3, 1, 5}));
  const vel::AlphaIndexParts ar = vel::AlphaIndex::compute(keys, nullptr, true);
  EXPECT_EQ(ar.perm, (std::vector<qint32>{7, 3, 2, 4, 0, 6, 1, 5}));
  EXPECT_EQ(ar.counts[28], 2);
  EXPECT_EQ(ar.counts[54], 2);
  EXPECT_EQ(ar.starts[1], 0);   // أ is empty: its start is ب's
  EXPECT_EQ(ar.starts[2], 1);
  EXPECT_EQ(ar.starts[55], 8);
  // Fold flags fold only the flagged keys.
  const std::vector<std::uint8_t> flags = {0, 0, 0, 0, 0, 1, 0, 0};
  EXPECT_EQ(vel::AlphaIndex::compute(keys, &flags, true).counts[0], 1);
}

TEST(AlphaIndexCompute, NamesPickedByLanguage)
{
  const auto englishOnly = alphaProduct(1, QString(), "Tea");
  const auto arabicOnly = alphaProduct(2, "شاي", QString());
  const auto both = alphaProduct(3, "قهوة", "Coffee");
  const auto digits = alphaProduct(4, "7up", "7up");
  const auto blankEnglish = alphaProduct(5, "موز", "   ", "Banana");
  const vel::ShownProducts list = alphaList({englishOnly, arabicOnly, both, digits, blankEnglish});
  vel::AlphaIndexer indexer;
  const auto ar = indexer.peek(list, true);
  ASSERT_TRUE(ar);
  // Arabic slots first, the English-only name in its Latin slot after them.
  EXPECT_EQ(alphaNames(ar->sorted(), true), (QStringList{"شاي", "قهوة", "موز", "Tea", "7up"}));
  const auto en = indexer.peek(list, false);
  ASSERT_TRUE(en);
  EXPECT_NE(en, ar);
  // A blank English name falls back to the plain name; the Arabic-only name
  // sorts after every Latin slot and before "#".
  EXPECT_EQ(alphaNames(en->sorted(), false), (QStringList{"Banana", "Coffee", "Tea", "شاي", "7up"}));
  EXPECT_EQ(en->lettersArabicFirst(), (std::vector<int>{29, 30, 47, 12, 54}));
}

TEST(AlphaIndexCompute, EqualKeysKeepListOrderAndSectionsAreViews)
{
  QList<vel::ProductRef> products;
  for (int i = 0; i < 6; ++i) products << alphaProduct(i, QString(), i % 2 ? "Tea" : "Apple");
  vel::AlphaIndexer indexer;
  const auto index = indexer.peek(alphaList(products), false);
  ASSERT_TRUE(index);
  const auto apples = index->sectionOfSlot(28);
  ASSERT_EQ(apples->size(), 3);
  EXPECT_EQ(apples->at(0), products[0]);
  EXPECT_EQ(apples->at(1), products[2]);
  EXPECT_EQ(apples->at(2), products[4]);
  EXPECT_EQ(index->sectionOfSlot(28), apples);  // the same object
  EXPECT_EQ(index->sectionOfSlot(47)->at(0), products[1]);
  EXPECT_TRUE(index->sectionOfSlot(55)->isEmpty());
  EXPECT_TRUE(index->sectionOfSlot(-1)->isEmpty());
  EXPECT_NE(index->sectionOfSlot(55), index->sectionOfSlot(55));  // not kept
  EXPECT_EQ(&index->sorted(), &index->sorted());
  EXPECT_EQ(index->sorted().at(3), products[1]);
  EXPECT_FALSE(index->sorted().at(6));
}

TEST(AlphaIndexBuilder, SameListAndLanguageReuseTheIndex)
{
  QList<vel::ProductRef> products = {alphaProduct(1, "ب", "B"), alphaProduct(2, "أ", "A")};
  vel::ShownProducts list = alphaList(products);
  vel::AlphaIndexer indexer;
  const auto first = indexer.peek(list, true);
  EXPECT_EQ(indexer.peek(list, true), first);
  const vel::ShownProducts copy = list;  // the same list shared
  EXPECT_EQ(indexer.peek(copy, true), first);
  EXPECT_EQ(indexer.builtCount(), 0);  // built at once, no worker
  // A new list object (or a longer one) builds anew.
  products << alphaProduct(3, "ت", "C");
  EXPECT_NE(indexer.peek(alphaList(products), true), first);
}

// Over a menu kept as packed rows the index reads every name, at once and
// in a worker alike, and keeps no record for it: it sorts as over records.
TEST(AlphaIndexBuilder, OverPackedRowsTheIndexSortsAsOverRecordsAndKeepsNone)
{
  for (const int n : {300, 1600}) {
    SCOPED_TRACE(n);
    std::vector<AlphaJ> rows;
    QList<vel::ProductRef> records;
    for (const AlphaJ& row : vtest::MenuCatalog::products(n)) {
      rows.push_back(row);
      records << std::make_shared<vel::Products>(vel::Products::fromJson(row));
    }
    for (const bool arabic : {true, false}) {
      const vel::ShownProducts packed{vel::packMenuRows(rows), nullptr};
      vel::AlphaIndexer indexer;
      QSignalSpy built(&indexer, &vel::AlphaIndexer::built);
      auto index = indexer.peek(packed, arabic);
      if (!index) {
        ASSERT_TRUE(vtest::waitUntil([&] { return built.count() == 1; }));
        index = indexer.peek(packed, arabic);
      }
      ASSERT_TRUE(index);
      EXPECT_EQ(packed.list.keptRecords(), 0);
      vel::AlphaIndexer other;
      QSignalSpy otherBuilt(&other, &vel::AlphaIndexer::built);
      const vel::ShownProducts plain = alphaList(records);
      auto expected = other.peek(plain, arabic);
      if (!expected) {
        ASSERT_TRUE(vtest::waitUntil([&] { return otherBuilt.count() == 1; }));
        expected = other.peek(plain, arabic);
      }
      ASSERT_TRUE(expected);
      EXPECT_EQ(alphaNames(index->sorted(), arabic), alphaNames(expected->sorted(), arabic));
    }
  }
}

TEST(AlphaIndexBuilder, OverFifteenHundredIsBuiltInAWorker)
{
  auto listOf = [](int n, const char* prefix) {
    QList<vel::ProductRef> products;
    for (int i = 0; i < n; ++i) products << alphaProduct(i, QString(), QString("%1 %2").arg(prefix).arg(n - i));
    return alphaList(products);
  };
  vel::AlphaIndexer indexer;
  ASSERT_TRUE(indexer.peek(listOf(1500, "Tea"), false));
  const vel::ShownProducts big = listOf(1501, "Tea");
  QSignalSpy built(&indexer, &vel::AlphaIndexer::built);
  EXPECT_FALSE(indexer.peek(big, false));
  EXPECT_TRUE(indexer.busy());
  ASSERT_TRUE(vtest::waitUntil([&] { return built.count() == 1; }));
  EXPECT_EQ(indexer.builtCount(), 1);
  const auto index = indexer.peek(big, false);
  ASSERT_TRUE(index);
  EXPECT_EQ(index->countOf(47), 1501);
  EXPECT_EQ(vel::AlphaIndexer::rawNameOf(*index->sorted().at(0), false), "Tea 1");
  EXPECT_EQ(vel::AlphaIndexer::rawNameOf(*index->sorted().at(1), false), "Tea 10");

  // A language switch while the worker runs: its result is dropped and the
  // newer request is built and published instead.
  EXPECT_FALSE(indexer.peek(big, true));
  const vel::ShownProducts other = listOf(1600, "Apple");
  EXPECT_FALSE(indexer.peek(other, false));
  EXPECT_FALSE(indexer.peek(other, true));
  ASSERT_TRUE(vtest::waitUntil([&] { return !indexer.busy() && built.count() >= 2; }));
  const auto last = indexer.peek(other, true);
  ASSERT_TRUE(last);
  EXPECT_TRUE(last->arabicFirst());
  EXPECT_EQ(last->countOf(28), 1600);
  EXPECT_EQ(built.count(), 2);  // only the newest was published
}

}  // namespace
