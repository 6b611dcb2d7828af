// Building the large catalog's in-memory state: row order, the code table
// with its strengths, scale references, categories and delivery rows; and
// the synthetic catalog the large-store tests and benchmarks use.
#include <gtest/gtest.h>

#include <QtCore/QSet>

#include "features/menu/data/large/catalog_state.h"
#include "synthetic_catalog.h"

namespace vel {
using Json = nlohmann::ordered_json;
using CatalogStateKind = CatalogState::CodeKind;

namespace {

// The result of fromFeed is dereferenced without a check, so a row passed here needs a usable id.
// With the empty base a relative image path would be dropped. Rows come out in feed order; build
// does the sorting.
std::vector<CompactProduct> rowsOf(std::initializer_list<Json> feed)
{
  std::vector<CompactProduct> out;
  for (const Json& j : feed) out.push_back(*CompactProduct::fromFeed(j, QString()));
  return out;
}

// Turns a missing row into "-", so a hit and a miss can both be compared as one string and no
// empty optional is read.
QString idAt(const CatalogState& s, const std::optional<int>& row) { return row ? s.row(*row).id : QStringLiteral("-"); }

// Names are compared folded, so "Tea" and "tea" tie and the id decides: "a" comes before "b"
// although "b" was fed first. Row "e" has no name, folds to an empty text and sorts first; the
// Arabic name comes after the Latin ones because its letters have higher code points.
TEST(CatalogStateTest, SortsByFoldedNameThenId) {
  const auto s = CatalogState::build(rowsOf({
      Json{{"id", "b"}, {"n_en", "Tea"}},
      Json{{"id", "a"}, {"n_en", "tea"}},
      Json{{"id", "c"}, {"n_en", "Apple"}},
      Json{{"id", "d"}, {"n_ar", "أرز"}},
      Json{{"id", "e"}},
  }));
  QStringList order;
  for (const auto& r : s->rows()) order.append(r.id);
  EXPECT_EQ(order, (QStringList{"e", "c", "a", "b", "d"}));
  // A row number is the position after sorting, not the feed position: order e, c, a, b, d puts
  // "a" at 2.
  EXPECT_EQ(s->rowOf("a"), 2);
  EXPECT_EQ(s->rowOf("zz"), std::nullopt);
  EXPECT_EQ(s->folded(2), QStringLiteral("tea"));
  EXPECT_EQ(s->foldedLength(0), 0);
}

// One code may be claimed by several rows, and build keeps a single owner. A stronger kind takes
// the code from a weaker one even when its row comes later: variant over sell unit and product
// code, sell unit over extra barcode. Between equal kinds the earlier row stays, so "555" belongs
// to a1 and not a2.
TEST(CatalogStateTest, StrongerCodeKindsWinAndEqualKindsKeepTheFirst) {
  const auto s = CatalogState::build(rowsOf({
      // Row order after sorting: a1, a2, a3, a4.
      Json{{"id", "a1"}, {"n_en", "a1"}, {"bc", "555"}, {"pc", "P-1"}, {"a", Json::array({"888", "999"})}},
      Json{{"id", "a2"}, {"n_en", "a2"}, {"bc", "555"},
           {"su", Json::array({Json::array({"u0", "", "", 6, 1, "777", false}),
                               Json::array({"u1", "", "", 6, 1, "888", 0}),
                               Json::array({"u2", "", "", 6, 1, "999", true}),
                               Json::array({"u3", "", "", 6, 1, "444"})})}},
      Json{{"id", "a3"}, {"n_en", "a3"}, {"bc", "777"},
           {"va", Json::array({Json::array({"v0", "L", "", "", "444"}), Json::array({"v1", "M", "", "", "P-1"}),
                               Json::array({"v2", "S", "", ""})})}},
      Json{{"id", "a4"}, {"n_en", "a4"}, {"bc", "036000291452"}, {"pc", " "}},
  }));
  // The sub field is the position in the product's own list, with skipped entries still counted.
  // "999" sits in the third sell unit of a2, so sub is 2 even though the second unit is inactive.
  const struct {
    const char* key;
    CatalogStateKind kind;
    const char* id;
    int sub;
  } cases[] = {
      {"555", CatalogStateKind::mainBarcode, "a1", 0},   // same main barcode: first in row order
      {"888", CatalogStateKind::extraBarcode, "a1", 0},  // an inactive sell unit puts nothing
      {"999", CatalogStateKind::sellUnit, "a2", 2},      // sell unit beats an earlier extra barcode
      {"777", CatalogStateKind::mainBarcode, "a3", 0},   // inactive unit "777" never put
      {"444", CatalogStateKind::variant, "a3", 0},       // variant beats a six-position unit
      {"P-1", CatalogStateKind::variant, "a3", 1},       // variant beats a product code
      {"0036000291452", CatalogStateKind::mainBarcode, "a4", 0},  // keyed as the code index keys it
  };
  for (const auto& c : cases) {
    const auto code = s->code(QString::fromLatin1(c.key));
    ASSERT_TRUE(code) << c.key;
    EXPECT_EQ(code->kind, c.kind) << c.key;
    EXPECT_EQ(s->row(code->row).id, c.id) << c.key;
    EXPECT_EQ(code->sub, c.sub) << c.key;
  }
  // The blank product code of a4 and the variant without a barcode must leave no empty key in the
  // table, or an empty scan would find a product.
  EXPECT_FALSE(s->code(QString()));
  // code() takes the key exactly as stored. The 12-digit barcode went in with a zero in front, as
  // 13 digits, so the short form misses here; LargeCatalogReads::lookup is the call that accepts
  // both.
  EXPECT_FALSE(s->code("036000291452"));
}

// Bit 2 of the flags marks a weighed row. Its reference is the third position of the weight entry,
// or else the product code, and leading zeros are cut: "000123" is found as "123". Here the later
// row wins, unlike equal kinds in the code table, so "42" gives w3.
TEST(CatalogStateTest, ScaleReferencesOfWeighedRows) {
  const auto s = CatalogState::build(rowsOf({
      Json{{"id", "w1"}, {"n_en", "a"}, {"f", 2}, {"pc", "000123"}},                             // code as reference
      Json{{"id", "w2"}, {"n_en", "b"}, {"f", 2}, {"pc", "9"}, {"w", Json::array({"weight", "kg", "0042"})}},
      Json{{"id", "w3"}, {"n_en", "c"}, {"f", 2}, {"w", Json::array({"weight", "kg", "42"})}},    // replaces w2
      Json{{"id", "w4"}, {"n_en", "d"}, {"f", 2}, {"w", Json::array({"weight", "kg", "A7"})}},
      Json{{"id", "w5"}, {"n_en", "e"}, {"f", 2}, {"pc", "0000"}},
      Json{{"id", "u1"}, {"n_en", "f"}, {"pc", "555"}},                                            // not weighed
  }));
  EXPECT_EQ(idAt(*s, s->scaleRow("123")), "w1");
  EXPECT_EQ(idAt(*s, s->scaleRow("42")), "w3");
  // The weight entry of w2 names its own reference, so its product code "9" is not used as one.
  EXPECT_EQ(idAt(*s, s->scaleRow("9")), "-");
  // A reference that is not all digits gets no entry.
  EXPECT_EQ(idAt(*s, s->scaleRow("A7")), "-");
  // Cutting the zeros of "0000" must leave one of them, or the key would be empty.
  EXPECT_EQ(idAt(*s, s->scaleRow("0")), "w5");
  EXPECT_EQ(idAt(*s, s->scaleRow("555")), "-");
}

// Sorted by name, ids 1, 2, 3, 4 become rows 0 to 3, whatever the feed order. Category k1 holds
// ids 1 and 3, so rows 0 and 2. Delivery is bit 4 of the flags: id 2 has 6 (2 + 4) and id 3 has 4,
// which gives rows 1 and 2.
TEST(CatalogStateTest, CategoriesAndDeliveryRowsInRowOrder) {
  const auto s = CatalogState::build(rowsOf({
      Json{{"id", "3"}, {"n_en", "c"}, {"c", "k1"}, {"f", 4}},
      Json{{"id", "1"}, {"n_en", "a"}, {"c", "k1"}},
      Json{{"id", "2"}, {"n_en", "b"}, {"c", "k2"}, {"f", 6}},
      Json{{"id", "4"}, {"n_en", "d"}},
  }));
  ASSERT_TRUE(s->categoryRows("k1"));
  EXPECT_EQ(*s->categoryRows("k1"), (std::vector<int>{0, 2}));
  // An unknown category gives a null pointer and not an empty list, so a caller has to test it
  // before reading through it.
  EXPECT_EQ(s->categoryRows("k9"), nullptr);
  // Id 4 has no category and adds no entry under an empty key.
  EXPECT_EQ(s->categoryCounts(), (QHash<QString, int>{{"k1", 2}, {"k2", 1}}));
  EXPECT_EQ(s->deliveryRows(), (std::vector<int>{1, 2}));
}

// The sorted rows are "green tea", "te a", "tea", because a blank sorts before a letter. Each list
// holds row numbers in rising order with no repeats: "green tea" has two separate e's but is
// listed once under each piece.
TEST(CatalogStateTest, PieceIndexHoldsExactlyTheRowsWithThePiece) {
  const auto s = CatalogState::build(rowsOf({
      Json{{"id", "1"}, {"n_en", "tea"}},
      Json{{"id", "2"}, {"n_en", "green tea"}},
      Json{{"id", "3"}, {"n_en", "te a"}},
  }));
  ASSERT_TRUE(s->rowsWithPair(u't', u'e'));
  EXPECT_EQ(*s->rowsWithPair(u't', u'e'), (std::vector<int>{0, 1, 2}));
  EXPECT_EQ(*s->rowsWithPair(u'e', u'a'), (std::vector<int>{0, 2}));  // "te a" has no "ea"
  EXPECT_EQ(*s->rowsWithUnit(u'g'), (std::vector<int>{0}));
  // "te a" does have an e followed by a blank, yet pairs with a blank are not indexed. A null list
  // for such a pair therefore doesn't mean that no name contains it.
  EXPECT_EQ(s->rowsWithPair(u'e', u' '), nullptr);
  EXPECT_EQ(s->rowsWithUnit(u'z'), nullptr);
}

// Tests elsewhere rely on a row depending on nothing but the arguments, so that they can ask for
// one row or page without making the rows before it. The rest checks that the mix has enough of
// each kind of row to make those tests meaningful.
TEST(SyntheticCatalogTest, RowsAreDeterministicAndReadable) {
  using vtest::SyntheticCatalog;
  const auto rows = SyntheticCatalog::rows(0, 2000);
  EXPECT_EQ(SyntheticCatalog::rows(700, 3)[1], rows[701]);  // a page is made on its own
  EXPECT_EQ(SyntheticCatalog::row(5).dump(), rows[5].dump());
  // The same index with another second argument gives a different row, which can stand for a
  // changed product.
  EXPECT_NE(SyntheticCatalog::row(5, 2).dump(), rows[5].dump());

  int weighed = 0, variants = 0, units = 0, extra = 0, arabicOnly = 0, englishOnly = 0, hamza = 0, digitsAr = 0;
  QSet<QString> barcodes;
  std::vector<CompactProduct> read;
  for (size_t i = 0; i < rows.size(); ++i) {
    const auto r = CompactProduct::fromFeed(rows[i], QString::fromLatin1(SyntheticCatalog::kImageBase));
    ASSERT_TRUE(r) << i;
    EXPECT_FALSE(r->isDeleted());
    // The barcode is read without a check, so a synthetic row that lacked one would break this
    // loop.
    barcodes.insert(*r->barcode);
    weighed += r->isWeighed();
    variants += r->variants.has_value();
    units += r->sellUnits.has_value();
    extra += r->extraBarcodes.has_value();
    arabicOnly += !r->nameEn.has_value();
    englishOnly += !r->nameAr.has_value();
    if (r->nameAr) {
      // These are the alef forms with a hamza above and below. Folding turns both into a bare
      // alef, and the search tests need names that exercise this.
      hamza += r->nameAr->contains(QChar(0x0623)) || r->nameAr->contains(QChar(0x0625));
      // Arabic-Indic three and one, which search folds to plain digits.
      digitsAr += r->nameAr->contains(QChar(0x0663)) || r->nameAr->contains(QChar(0x0661));
    }
    if (r->photo) { EXPECT_TRUE(r->photo->startsWith(QLatin1String(SyntheticCatalog::kImageBase))); }
    read.push_back(*r);
  }
  // With no barcode used twice, a code lookup has just one possible owner; a repeat would make the
  // lookup below depend on row order.
  EXPECT_EQ(barcodes.size(), 2000);
  // One row in ten is weighed, checked exactly, while the other kinds only need to pass a low
  // floor.
  EXPECT_EQ(weighed, 200);
  for (int n : {variants, units, extra, arabicOnly, englishOnly, hamza, digitsAr}) EXPECT_GT(n, 20);

  const auto state = CatalogState::build(read);
  const auto code = state->code(SyntheticCatalog::barcodeOf(1234));
  ASSERT_TRUE(code);
  // Ids count from 1 and indexes from 0, so index 1234 is "sp1235".
  EXPECT_EQ(state->row(code->row).id, "sp1235");
  ASSERT_TRUE(SyntheticCatalog::isWeighed(13));
  // scaleRow wants the key as stored, without leading zeros, so the first character of the
  // reference is cut off before the lookup.
  EXPECT_EQ(idAt(*state, state->scaleRow(SyntheticCatalog::scaleRefOf(13).mid(1))), "sp14");
}

}  // namespace

}  // namespace vel
