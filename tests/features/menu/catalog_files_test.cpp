// The catalog's file forms and page reading.
#include <gtest/gtest.h>

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QStandardPaths>
#include <nlohmann/json.hpp>

#include "features/menu/data/catalog_files.h"
#include "features/menu/data/packed_bodies.h"

namespace vel {
using json = nlohmann::ordered_json;

namespace {

// Servers may send the count as a number or as text. A fraction of zero is accepted, so 3.0 reads
// as 3, but 3.5 is refused and not rounded.
TEST(CatalogFilesTest, LastPageReadsAsAWholeNumberOrNotAtAll) {
  const struct {
    // JSON text, so the inner quotes make the value a string: "\"3\"" is the text 3, "3" the
    // number.
    const char* value;
    std::optional<qint64> expected;
  } cases[] = {
      {"3", 3}, {"\"3\"", 3}, {"3.0", 3}, {"\"3.0\"", 3}, {"\" 7 \"", 7}, {"0", 0}, {"80", 80},
      {"3.5", std::nullopt}, {"\"three\"", std::nullopt}, {"null", std::nullopt}, {"[3]", std::nullopt},
      {"\"\"", std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(readWholeNumber(json::parse(c.value)), c.expected) << c.value;
}

TEST(CatalogFilesTest, APageKeepsItsBytesAndItsObjectRows) {
  // The bare 7 among the products is no object and is skipped, which leaves two rows.
  const QByteArray raw = R"({"products":[{"id":1},7,{"id":"2"}],"meta":{"last_page":"4.0"}})";
  const auto page = parseMenuPage(raw);
  ASSERT_TRUE(page);
  // The bytes are kept as received because the cache file is built from them and not from a fresh
  // dump.
  EXPECT_EQ(page->raw, raw);
  EXPECT_EQ(page->lastPage, 4);
  ASSERT_EQ(page->rows.size(), 2u);
  EXPECT_EQ(page->rows[1]["id"], "2");

  EXPECT_FALSE(parseMenuPage("[1,2]"));
  EXPECT_FALSE(parseMenuPage("not json"));
  // An object with the wrong kinds inside is still a page, only without rows or a last page. A
  // root that is no object, or no JSON, gives no page at all.
  const auto bare = parseMenuPage(R"({"products":{"a":1},"meta":[]})");
  ASSERT_TRUE(bare);
  EXPECT_FALSE(bare->lastPage);
  EXPECT_TRUE(bare->rows.empty());
}

TEST(CatalogFilesTest, TheMenuCacheIsWrittenExactlyAndReadInBothForms) {
  const QByteArray p1 = R"({"products":[{"id":1,"name":"a"},{"name":"no id"}],"meta":{"last_page":2}})";
  // The blanks after the colons are deliberate: a page that was parsed and dumped again would lose
  // them and fail the exact comparison below.
  const QByteArray p2 = R"({"products": [{"id":"1","name":"again"},{"id":2},{"name":"no id either"}], "meta": {}})";
  const QByteArray file = encodeMenuCache(true, {p1, p2});
  EXPECT_EQ(file, "{\"v\":2,\"truncated\":true,\"pages\":[" + p1 + "," + p2 + "]}");

  const auto rows = decodeMenuCache(file);
  ASSERT_TRUE(rows);
  EXPECT_TRUE(rows->truncated);
  // First occurrence of an id wins across pages; id-less rows share one key.
  ASSERT_EQ(rows->rows.size(), 3u);
  EXPECT_EQ(rows->rows[0]["name"], "a");
  EXPECT_EQ(rows->rows[1]["name"], "no id");
  EXPECT_EQ(rows->rows[2]["id"], 2);

  // The form without "v" keeps its rows directly. Its repeated id stays, only the "x" is dropped,
  // and a truncated that is not a boolean reads as false.
  const auto older = decodeMenuCache(R"({"rows":[{"id":1},{"id":1},"x"],"truncated":"yes"})");
  ASSERT_TRUE(older);
  EXPECT_EQ(older->rows.size(), 2u) << "the older form is taken whole";
  EXPECT_FALSE(older->truncated);

  // Each of these gives an empty result instead of throwing, including the file cut off in the
  // middle.
  EXPECT_FALSE(decodeMenuCache(R"({"v":2,"pages":{}})"));
  EXPECT_FALSE(decodeMenuCache(R"({"v":3})"));
  EXPECT_FALSE(decodeMenuCache("[]"));
  EXPECT_FALSE(decodeMenuCache("{\"v\":2,\"pages\":["));
}

TEST(CatalogFilesTest, AFileWrittenInPiecesIsWholeOrTheOldOneStays) {
  QTemporaryDir dir;
  const QString path = dir.filePath("menu.json");
  const QList<QByteArray> pages{R"({"products":[{"id":1}]})", R"({"products":[{"id":2}]})"};
  // The callback writes straight to the device and its result decides whether the new file takes
  // the old one's place.
  ASSERT_TRUE(writeFileAtomically(path, [&](QIODevice& out) { return writeMenuCache(out, false, pages); }));
  QFile written(path);
  ASSERT_TRUE(written.open(QIODevice::ReadOnly));
  EXPECT_EQ(written.readAll(), encodeMenuCache(false, pages));
  // Closed so that the same QFile can open the path again and read what is there after the failed
  // write.
  written.close();

  EXPECT_FALSE(writeFileAtomically(path, [](QIODevice& out) {
    // Some bytes go out before the refusal, so the test shows that a half-written file never
    // reaches the path.
    out.write("{\"v\":2,");
    return false;
  }));
  ASSERT_TRUE(written.open(QIODevice::ReadOnly));
  EXPECT_EQ(written.readAll(), encodeMenuCache(false, pages)) << "a write given up keeps the old file";
  // The abandoned write must not leave a temporary file behind either.
  EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{"menu.json"});
}

TEST(CatalogFilesTest, TheCodeIndexKeepsScopeCursorAndBodiesTogether) {
  CodeIndexSnapshot s;
  s.scope = "1|11";
  s.cursor = "2026-01-01T09:00:00Z";
  s.bodies = {json{{"id", "1"}, {"price", "12.0"}}, json{{"id", "2"}}};
  const auto back = decodeCodeIndex(encodeCodeIndex(s));
  ASSERT_TRUE(back);
  EXPECT_TRUE(back->hasCursor);
  EXPECT_EQ(back->scope, "1|11");
  EXPECT_EQ(back->cursor, "2026-01-01T09:00:00Z");
  EXPECT_EQ(back->bodies, s.bodies);

  // The older form is a bare array of bodies. It has no cursor, which hasCursor tells apart from a
  // cursor that is empty.
  const auto older = decodeCodeIndex(R"([{"id":"1"},3])");
  ASSERT_TRUE(older);
  EXPECT_FALSE(older->hasCursor);
  EXPECT_EQ(older->bodies.size(), 1u);
  EXPECT_FALSE(decodeCodeIndex(R"({"x":1})"));
  // Unlike the menu cache, broken JSON throws here, while valid JSON of the wrong form gives an
  // empty result. A caller has to handle both.
  EXPECT_THROW(decodeCodeIndex("[{"), nlohmann::json::exception);
}

// The index keeps its bodies packed and writes them from that form: the file
// is the same, byte for byte, as the one written from the trees, whether the
// bodies are MessagePack or packed with shapes read by the snapshot's reader.
TEST(CatalogFilesTest, APackedCodeIndexWritesTheSameFile) {
  // Picked for what a second writer could get wrong: escaped quotes and Arabic text, a small
  // exponent, the largest unsigned 64-bit number, null, an empty object, and the same keys in a
  // different order.
  const std::vector<json> bodies = {
      json::parse(R"({"id":"1","price":"12.50","name_ar":"قهوة \"خاصة\"","stock":3})"),
      json::parse(R"({"id":2,"weight":0.125,"cost":1e-7,"big":18446744073709551615,"neg":-4,"none":null})"),
      json::parse(R"({"id":"3","variants":[{"id":"3-s","size":"S","barcode":"111"}],"flags":[true,false],"empty":{}})"),
      json::parse(R"({"price":"12.50","id":"4","variants":[{"size":"S","id":"4-s","barcode":"112"}],"built":1.5})"),
  };
  for (const bool withShapes : {false, true})
    for (const char* cursor : {"", "2026-01-01T09:00:00Z"}) {
      CodeIndexSnapshot trees;
      PackedCodeIndex packed;
      // A fresh packer for each combination, so no shapes carry over from the round before.
      BodyPacker packer;
      trees.scope = packed.scope = QStringLiteral("1|11");
      trees.cursor = packed.cursor = QString::fromLatin1(cursor);
      for (const json& b : bodies) {
        trees.bodies.push_back(b);
        if (withShapes) {
          packed.bodies.push_back(packer.pack(b));
        } else {
          // The string is added empty first because to_msgpack writes into an existing one.
          packed.bodies.push_back({});
          json::to_msgpack(b, packed.bodies.back());
        }
      }
      // Taken once all the bodies are packed, and held by the lambda itself. Without unpack the
      // bodies are read as plain MessagePack.
      if (withShapes) packed.unpack = [shapes = packer.shapes()](const std::string& b) { return shapes->unpack(b); };
      EXPECT_EQ(encodeCodeIndex(packed), encodeCodeIndex(trees)) << cursor << (withShapes ? " with shapes" : "");
    }
  EXPECT_EQ(encodeCodeIndex(PackedCodeIndex{}), encodeCodeIndex(CodeIndexSnapshot{}));
}

TEST(CatalogFilesTest, FilesLiveInTheApplicationDataFolder) {
  const QString data = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
  // The key has characters that do not suit file names, so the name uses the first 16 hex digits
  // of its SHA-1. A change to the key or the cut would leave existing caches unfound.
  const QByteArray hex = QCryptographicHash::hash(QByteArray("1|11|0|ar"), QCryptographicHash::Sha1).toHex().left(16);
  EXPECT_EQ(menuCachePath("1|11|0|ar"), QDir(data).filePath("menu_catalog_v1_" + QString::fromLatin1(hex) + ".json"));
  EXPECT_EQ(codeIndexPath(), QDir(data).filePath("product_catalog_v1.json"));
  EXPECT_TRUE(QDir(data).exists());
}

}  // namespace

}  // namespace vel
