// Reading the large catalog's logs straight into packed rows: it must take
// the same lines, keep the same rows and read every field as the tree reader
// (CompactProduct::fromFeed over nlohmann) does, codes and folded names
// included.
#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>
#include <nlohmann/json.hpp>

#include "features/menu/data/large/large_catalog_files.h"
#include "features/menu/data/large/large_feed_reader.h"
#include "features/menu/data/product_catalog_index.h"
#include "features/menu/domain/menu_search.h"
#include "synthetic_catalog.h"

namespace vel {
using json = nlohmann::ordered_json;

namespace {

void writeLog(const QString& path, const QByteArray& bytes)
{
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
  f.write(bytes);
}

// Both readers over one log: the rows in state order, and what each replay said.
struct BothReads {
  std::shared_ptr<const CatalogState> tree, packed;
  LargeReplay treeReplay, packedReplay;
};

BothReads readBoth(const QString& path, const QString& imageBase)
{
  BothReads out;
  LargeRowsById byId;
  out.treeReplay = replayLargeLog(path, byId, imageBase);
  std::vector<CompactProduct> list;
  for (auto it = byId.begin(); it != byId.end(); ++it) list.push_back(it.value());
  out.tree = CatalogState::build(std::move(list));
  LargeFeedRows rows;
  out.packedReplay = replayLargeLogPacked(path, rows, imageBase);
  EXPECT_EQ(rows.count(), out.tree->size());
  out.packed = CatalogState::fromTable(rows.packed());
  return out;
}

void expectSameRows(const CatalogState& tree, const CatalogState& packed)
{
  ASSERT_EQ(tree.size(), packed.size());
  for (int i = 0; i < tree.size(); ++i) {
    const CompactProduct a = tree.row(i), b = packed.row(i);
    EXPECT_EQ(a, b) << "row " << i << ": " << a.toFeed().dump() << "\n vs " << b.toFeed().dump();
    EXPECT_EQ(tree.folded(i), packed.folded(i)) << i;
    std::vector<std::pair<int, std::string>> ca, cb;
    for (const LargeRowCode& c : tree.table().codes(i)) ca.emplace_back(c.kind * 1000 + c.sub, std::string(c.key));
    for (const LargeRowCode& c : packed.table().codes(i)) cb.emplace_back(c.kind * 1000 + c.sub, std::string(c.key));
    EXPECT_EQ(ca, cb) << "codes of row " << i;
  }
}

// Rows whose fields take every reading rule off its plain path.
json trickyRows()
{
  return json::array({
      // Texts with escapes, blanks around them (ASCII and Unicode), "null".
      {{"id", " t1 "}, {"n_ar", "\u00a0\u0623\u0631\u0632\u00a0"}, {"n_en", "Tea \"Gold\"\tline\n"},
       {"pc", "null"}, {"bc", " 6 2800 0000 001 "}, {"c", "\u2003cat\u2003"}},
      // Numbers and booleans where texts are due; texts where numbers are.
      {{"id", 42}, {"n_en", true}, {"pc", 12.0}, {"bc", 628000000002LL}, {"p", "12.50"}, {"f", 6.9}, {"u", -3},
       {"s", 2.5}},
      {{"id", 1.5}, {"n_en", "Float id"}, {"p", "0x10"}, {"f", "4"}, {"u", 1e3}, {"s", "2"}},
      {{"id", "big"}, {"n_en", "Big numbers"}, {"p", 18446744073709551615ULL}, {"f", 9223372036854775807LL},
       {"u", -9223372036854775807LL - 1}},
      // Images: absolute kept, relative joined with and without a slash, a
      // thumbnail only beside a photo.
      {{"id", "img1"}, {"img", "http://cdn/x.png"}, {"th", "/t/x.png"}},
      {{"id", "img2"}, {"img", "rel/y.png"}, {"th", "https://cdn/t.png"}},
      {{"id", "img3"}, {"img", nullptr}, {"th", "/t/z.png"}},
      {{"id", "img4"}, {"img", "noslash.png"}},
      // Lists: weight lists, units, variants, extra codes, pharmacy fields.
      {{"id", "w1"}, {"n_en", "Cheese"}, {"f", 2}, {"pc", "000123"}, {"w", json::array({"weight", "kg"})}},
      {{"id", "w2"}, {"n_en", "Dates"}, {"f", 2}, {"w", json::array({"weight", nullptr, " 0042 "})}},
      {{"id", "w3"}, {"n_en", "Figs"}, {"f", 2}, {"pc", "A12"}, {"w", json::array()}},
      {{"id", "w4"}, {"n_en", "Nuts"}, {"f", 2}, {"pc", "0000"}, {"w", "not a list"}},
      {{"id", "su"},
       {"su", json::array({json::array({"u1", "a", "Box", 6, 10.5, "12345678901234", true}), "drop",
                           json::array({"u2", "b", "Pack", 2, 3, "999", 0}), json::array({"u3", "c", "Six", 6, 1, " 77 "})})},
       {"va", json::array({json::array({"v1", "S", "Red", "sku", "01234567890123", 1, true}), json::array({"v2"})})}},
      {{"id", "empty-lists"}, {"su", json::array()}, {"va", json::array({1, 2})}, {"a", json::array()}},
      {{"id", "extra"}, {"a", json::array({" 111 ", nullptr, "", "null", 222, "\u0661\u0662"})}},
      {{"id", "rx"}, {"sp", json::array({"500 mg", nullptr, "Tablets"})}},
      {{"id", "rx-none"}, {"sp", json::array({nullptr, "", " "})}},
      {{"id", "rx-long"}, {"sp", json::array({"a", "b", "c", "d", "e"})}},
      // Odd values of known keys, unknown keys of every shape.
      {{"id", "odd"}, {"n_ar", json::object({{"x", 1}})}, {"p", json::array({1})}, {"f", nullptr}, {"s", "x"},
       {"extra", json::object({{"deep", json::array({json::array({json::object()})})}})}},
      {{"id", "surrogates"}, {"n_en", "\xF0\x9F\x8D\x8E Apple \xE2\x80\x8B"}, {"pc", "X\xF0\x9F\x8D\x8E"}},
  });
}

class LargeFeedReaderTest : public ::testing::Test {
 protected:
  QTemporaryDir dir;
  QString path = dir.filePath("feed.full");
};

TEST_F(LargeFeedReaderTest, StreamedRowsMatchTheTreeReaderFieldForField) {
  QByteArray log;
  log += encodeLargeLogLine(1, "c1", QString("http://img/base/"), trickyRows());
  // The synthetic catalog, a later page changing and removing rows of the
  // first, and a base given again only on the later page.
  log += encodeLargeLogLine(1, "c2", std::nullopt, vtest::SyntheticCatalog::page(0, 300));
  json later = vtest::SyntheticCatalog::page(100, 50, 7);
  later.push_back({{"id", "sp5"}, {"f", 1}});
  later.push_back({{"id", "t1"}, {"f", 3}});
  later.push_back({{"id", "never-there"}, {"f", 1}});
  later.push_back({{"id", "img4"}, {"f", 5}});
  later.push_back({{"id", "img4"}, {"n_en", "Back again"}, {"img", "/again.png"}});
  log += encodeLargeLogLine(2, "c3", QString("http://other/"), later);
  writeLog(path, log);

  const BothReads r = readBoth(path, QString());
  EXPECT_EQ(r.packedReplay.lines, r.treeReplay.lines);
  EXPECT_EQ(r.packedReplay.epoch, r.treeReplay.epoch);
  EXPECT_EQ(r.packedReplay.cursor, r.treeReplay.cursor);
  EXPECT_EQ(r.packedReplay.imageBase, r.treeReplay.imageBase);
  EXPECT_FALSE(r.packed->rowOf("sp5"));
  EXPECT_FALSE(r.packed->rowOf("t1"));
  ASSERT_TRUE(r.packed->rowOf("img4"));
  EXPECT_EQ(r.packed->row(*r.packed->rowOf("img4")).photo, "http://other/again.png");
  expectSameRows(*r.tree, *r.packed);
}

// Lines written by hand, not by the till: key order, repeated keys, escaped
// keys, blanks, a byte order mark, lines that are not objects, and a torn
// last line that ends the replay.
TEST_F(LargeFeedReaderTest, HandWrittenLinesReadAsTheTreeReaderReadsThem) {
  const char* lines[] = {
      R"({"p":[{"id":"a","n_en":"Late base"}],"b":"http://late/","e":3,"c":"k1"})",
      R"(  { "e" : 4 , "p" : [ { "id" : "b" , "img" : "/b.png" , "id" : "b2" } ] , "p" : [ {"id":"c","img":"c.png"} ] }  )",
      R"({"\u0065":5.9,"\u0070":[{"\u0069d":"d","n\u005fen":"Escaped keys"}],"c":"\u006b2"})",
      "\xEF\xBB\xBF{\"e\":6,\"p\":[{\"id\":\"e\"}]}",
      R"([{"id":"not-an-object-line"}])",
      R"("text")",
      R"({"e":"7","c":"","b":"","p":{"id":"not-a-list"}})",
      R"({"e":1e2,"c":null,"p":[null,1,"x",[],{"id":"f","p":-0,"f":-0}]})",
      R"({"e":8,"p":[{"id":"g"}]} trailing)",
      R"({"e":9,"p":[{"id":"h"}]})",
  };
  QByteArray log;
  for (const char* l : lines) log += QByteArray(l) + "\n";
  writeLog(path, log);

  const BothReads r = readBoth(path, QString("http://start/"));
  EXPECT_EQ(r.treeReplay.lines, 6) << "lines that are not objects do not count; the line with trailing text is torn, nothing after it counts";
  EXPECT_EQ(r.packedReplay.lines, r.treeReplay.lines);
  EXPECT_EQ(r.packedReplay.epoch, r.treeReplay.epoch);
  EXPECT_EQ(r.packedReplay.cursor, r.treeReplay.cursor);
  EXPECT_EQ(r.packedReplay.imageBase, r.treeReplay.imageBase);
  EXPECT_FALSE(r.packed->rowOf("h"));
  EXPECT_FALSE(r.packed->rowOf("b")) << "a repeated key counts with its last value";
  expectSameRows(*r.tree, *r.packed);
}

TEST(LargeJsonScannerTest, AcceptsAndRefusesWhatNlohmannDoes) {
  const std::string texts[] = {
      "{}", "[]", " [1, 2.5, -0, 1e5, 1E-3, true, false, null, \"x\"] ", "{\"a\":{\"b\":[{}]}}", "\"\\u00e9\\ud83c\\udf4e\"",
      "\"caf\xC3\xA9\"", "[[[[[[[[[[[[[[[[[[[[1]]]]]]]]]]]]]]]]]]]",
      // Refused:
      "", " ", "{", "[1,]", "{\"a\":1,}", "{\"a\" 1}", "{a:1}", "[01]", "[1.]", "[.5]", "[-]", "[1e]", "[+1]", "[1e400]",
      "[-1e400]", "tru", "nul", "[true false]", "\"\\x\"", "\"\\ud83c\"", "\"\\udf4e\"", "\"\\ud83cx\"", "\"\\u12g4\"",
      "\"a\tb\"", "\"\xC0\xAF\"", "\"\xED\xA0\x80\"", "\"\xF4\x90\x80\x80\"", "\"\xE2\x82\"", "\"\x80\"", "\"open",
      "{\"a\":1}}", "[1]]", "[1][2]", "\xEF\xBB{}",
  };
  for (const std::string& t : texts) {
    LargeJsonSpan span;
    const bool mine = LargeJsonScanner::document(t, span);
    const bool theirs = !json::parse(t.begin(), t.end(), nullptr, false).is_discarded();
    EXPECT_EQ(mine, theirs) << t;
  }
  std::string deep(100000, '[');
  deep += std::string(100000, ']');
  LargeJsonSpan span;
  EXPECT_TRUE(LargeJsonScanner::document(deep, span)) << "deep nesting is read without recursion";
}

// The folded name is computed from UTF-8 without a QString in between: it
// must agree with ArabicFold on every code unit, blanks and surrogate pairs
// included.
TEST(LargeFeedFoldTest, FoldingFromUtf8AgreesWithArabicFoldOnEveryCodeUnit) {
  LargeRowTable table;
  std::vector<QString> texts;
  std::vector<std::string> utf8;
  QString text;
  for (char32_t cp = 1; cp < 0x10000; ++cp) {
    if (cp >= 0xD800 && cp <= 0xDFFF) continue;
    text.append(QChar(char16_t(cp)));
    if (cp % 7 == 0) text.append(QLatin1Char(' '));
    if (text.size() >= 96) {
      texts.push_back(text);
      text.clear();
    }
  }
  texts.push_back(QString::fromUtf16(u"  \U0001F34E\u0623 \u00a0 A\u0640B\t\t  "));
  texts.push_back(QString());
  utf8.reserve(texts.size());
  for (const QString& t : texts) utf8.push_back(t.toUtf8().toStdString());
  for (size_t i = 0; i < texts.size(); ++i) {
    LargeRowFields f;
    f.id = "x";
    f.nameEn = utf8[i];
    f.productCode = std::string_view(" Z ");
    table.append(f);
    EXPECT_EQ(table.folded(int(i)), ArabicFold::fold(texts[i] + " " + " Z ")) << i;
  }
}

// Compaction writes the snapshot part by part, its checksum fed as it goes:
// the file must hold exactly the bytes of the one-buffer encoding, whatever
// the lengths of the parts (row counts that leave every remainder of 8).
TEST_F(LargeFeedReaderTest, TheSnapshotWrittenPartByPartIsTheEncodedOne) {
  for (const int rows : {0, 1, 2, 3, 5, 8, 13, 40}) {
    std::vector<CompactProduct> list;
    for (const json& j : vtest::SyntheticCatalog::rows(0, rows))
      list.push_back(*CompactProduct::fromFeed(j, QString::fromLatin1(vtest::SyntheticCatalog::kImageBase)));
    const auto state = CatalogState::build(std::move(list));
    const QString file = dir.filePath(QStringLiteral("snap-%1").arg(rows));
    ASSERT_TRUE(writeLargePackedSnapshot(file, *state, "http://b/", 3, QString("cur")));
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray written = f.readAll();
    EXPECT_EQ(written, encodeLargePackedSnapshot(*state, "http://b/", 3, QString("cur"))) << rows;
    const auto back = readLargeSnapshot(written);
    ASSERT_TRUE(back) << rows;
    EXPECT_EQ(back->table.size(), rows);
  }
}

// Codes keyed from UTF-8: the same keys as ProductCatalogIndex::barcodeKey.
TEST(LargeFeedCodesTest, CodeKeysAgreeWithTheCatalogIndexRule) {
  const QString codes[] = {"628000000001", "0628000000001", "06280000000012", "16280000000012", " 12 34 ",
                           "\t99\r", "SKU-1", "\u0661\u0662\u0663", "12\u00a034", "ab\u2003cd", "000000000000"};
  std::vector<CompactProduct> rows;
  int n = 0;
  for (const QString& c : codes)
    rows.push_back(*CompactProduct::fromFeed(json{{"id", "r" + std::to_string(n++)}, {"bc", c.toStdString()}}, {}));
  const auto state = CatalogState::build(rows);
  for (const QString& c : codes) {
    const auto hit = state->code(ProductCatalogIndex::barcodeKey(c.trimmed()));
    EXPECT_TRUE(hit) << c.toStdString();
  }
}

}  // namespace
}  // namespace vel
