// Reading the large catalog: the ranked search and its cap, the menu query,
// tiles and bodies with their caches, code and scale lookups, letter keys.
#include <gtest/gtest.h>

#include "core/helpers/cache_helper.h"
#include "memory_prefs.h"
#include "core/network/http_helper.h"
#include "core/time/clock.h"
#include "fake_backend.h"
#include "features/menu/data/large/large_catalog_reads.h"
#include "core/catalog/product_model.h"
#include "synthetic_catalog.h"
#include "test_support.h"

namespace vel {
using Json = nlohmann::ordered_json;

namespace {

// Rows are numbered by folded name, not by their place in the feed, so expected orders below
// follow the names.
std::shared_ptr<const CatalogState> stateOf(const std::vector<Json>& feed)
{
  std::vector<CompactProduct> rows;
  for (const Json& j : feed) rows.push_back(*CompactProduct::fromFeed(j, QString()));
  return CatalogState::build(std::move(rows));
}

// Reads the row records and not at(), because at() builds tiles and would disturb the tests that
// count them.
QStringList idsOf(const LargeProductsView& view)
{
  QStringList out;
  for (int i = 0; i < view.size(); ++i) out.append(view.rowRecordAt(i).id);
  return out;
}

// Makes a row with an English name. Keys in extra are added afterwards, and one that is already
// set is replaced.
Json en(const char* id, const char* name, Json extra = Json::object())
{
  Json j{{"id", id}, {"n_en", name}};
  for (auto it = extra.begin(); it != extra.end(); ++it) j[it.key()] = it.value();
  return j;
}

// The order of the members matters: http is built on prefs and reads on http, and they are
// destroyed the other way round.
class LargeReadsTest : public ::testing::Test {
 protected:
  vtest::MemoryPrefs prefs;
  HttpHelper http{prefs};
  LargeCatalogReads reads{http};
};

// Bucket 0 for "tea" holds "tea" (3 letters) and "teapot" (6). Bucket 1 follows by folded length:
// shai 7, ice 8, green 9, then mint and shai2 with 12 each, where the lower row number puts mint
// first. "steam" has the text only inside a word and comes last.
TEST_F(LargeReadsTest, SearchRanksByBucketThenLengthThenRow) {
  reads.setState(stateOf({
      en("green", "green tea"),
      en("tea", "tea"),
      en("steam", "Steam"),
      en("teapot", "Teapot"),
      {{"id", "shai"}, {"n_ar", "شاي"}, {"n_en", "Tea"}},       // "شاي tea": tea is its second word
      {{"id", "shai2"}, {"n_ar", "شاي أخضر"}, {"n_en", "tea"}},
      en("mint", "mint tea bag"),
      en("ice", "ICED  TEA"),
  }));
  // Tokens are looked for separately and may sit inside a word, so "TEA  p" finds "teapot", which
  // nowhere contains "tea p". All of them must be present.
  const struct {
    const char* text;
    QStringList ids;
  } cases[] = {
      // Bucket 0 (starts with the query), 1 (a word starts with the first
      // token), 2 (anywhere); each shortest first.
      {"tea", {"tea", "teapot", "shai", "ice", "green", "mint", "shai2", "steam"}},
      {"TEA  p", {"teapot"}},
      {"tea bag", {"mint"}},
      {"iced tea", {"ice"}},
      {"شاي", {"shai", "shai2"}},
      {"xyz", {}},
  };
  // Each query also runs through the plain scan, given a null list to mean all rows, so the
  // expected order binds both searches.
  for (const auto& c : cases) {
    EXPECT_EQ(idsOf(reads.query(std::nullopt, false, QString::fromUtf8(c.text))), c.ids) << c.text;
    EXPECT_EQ(idsOf(LargeProductsView(reads.state(),
                                      std::make_shared<std::vector<int>>(largeCatalogPlainSearch(*reads.state(), QString::fromUtf8(c.text), nullptr)),
                                      nullptr)),
              c.ids)
        << c.text;
  }
}

// Query and names pass through the same folding, so either side may carry the marks. Both hamza
// forms of alef become bare, vowel marks vanish, the final letter of "قهوة" becomes "ه", and the
// Arabic digit three becomes "3".
TEST_F(LargeReadsTest, SearchFoldsHamzaMarksAndDigits) {
  reads.setState(stateOf({
      {{"id", "rice"}, {"n_ar", "أرز بسمتي"}},
      {{"id", "rice2"}, {"n_ar", "ارز مصري ٣ كغ"}},
      {{"id", "coffee"}, {"n_ar", "قَهْوَة"}},
  }));
  EXPECT_EQ(idsOf(reads.query(std::nullopt, false, QString::fromUtf16(u"ارز"))), (QStringList{"rice", "rice2"}));
  EXPECT_EQ(idsOf(reads.query(std::nullopt, false, QString::fromUtf16(u"إرز"))), (QStringList{"rice", "rice2"}));
  EXPECT_EQ(idsOf(reads.query(std::nullopt, false, QString::fromUtf16(u"قهوه"))), (QStringList{"coffee"}));
  EXPECT_EQ(idsOf(reads.query(std::nullopt, false, QStringLiteral("3"))), (QStringList{"rice2"}));
  // Marks only: no tokens, so the unfiltered rows in row order.
  EXPECT_EQ(idsOf(reads.query(std::nullopt, false, QString::fromUtf16(u"\u064E\u064F"))),
            (QStringList{"rice", "rice2", "coffee"}));
}

// Barcodes are not part of the folded text, so a barcode is found only when the whole code
// matches; "6281" does not find Banana. The exact hit goes first and the text hits follow.
TEST_F(LargeReadsTest, ExactCodeComesFirstWithinItsCategory) {
  reads.setState(stateOf({
      en("a", "Apple 6281", {{"c", "fruit"}}),
      en("b", "Banana", {{"c", "fruit"}, {"bc", "6281000000001"}}),
      en("m", "Milk", {{"c", "dairy"}, {"bc", "6281"}, {"pc", "M-1"}}),
      en("t", "Tea", {{"va", Json::array({Json::array({"tv", "L", "", "", "6281000000999"})})}}),
  }));
  // For the code table blanks inside the query are removed, so a number typed in groups still
  // matches.
  EXPECT_EQ(idsOf(reads.query(std::nullopt, false, "6281000000001")), (QStringList{"b"}));
  EXPECT_EQ(idsOf(reads.query(std::nullopt, false, "6281 0000 00999")), (QStringList{"t"}));  // variant barcode, blanks
  // "6281" is Milk's barcode and in Apple's name: Milk first, once.
  EXPECT_EQ(idsOf(reads.query(std::nullopt, false, "6281")), (QStringList{"m", "a"}));
  // The exact hit has to pass the category filter too. Milk owns "6281" but is in dairy, so only
  // the text hit in fruit is left.
  EXPECT_EQ(idsOf(reads.query(QStringLiteral("fruit"), false, "6281")), (QStringList{"a"}));
  EXPECT_EQ(idsOf(reads.query(QStringLiteral("dairy"), false, "6281")), (QStringList{"m"}));
  // The text search is what finds the lower-case code here, since the folded product code reads
  // "m-1".
  EXPECT_EQ(idsOf(reads.query(std::nullopt, false, "m-1")), (QStringList{"m"}));  // the code is in the folded name
}

// The cap is applied after ranking, so the best rows are kept and not the first 200 by row. It
// covers searches only; a plain list of the menu is never cut.
TEST_F(LargeReadsTest, SearchStopsAtTwoHundredRows) {
  std::vector<Json> feed;
  for (int i = 0; i < 450; ++i)
    feed.push_back(en(QStringLiteral("i%1").arg(i, 3, 10, QLatin1Char('0')).toUtf8().constData(),
                      QStringLiteral("item %1").arg(i).toUtf8().constData(),
                      {{"bc", QStringLiteral("99%1").arg(i).toStdString()}}));
  reads.setState(stateOf(feed));
  const auto all = reads.query(std::nullopt, false, "item");
  // This has to stop the test on failure, because the next lines read fixed positions.
  ASSERT_EQ(all.size(), LargeCatalogReads::kSearchCap);
  EXPECT_EQ(all.rowRecordAt(0).id, "i000");  // "item 0": shortest
  // Positions 0 to 9 hold the one-digit names. Among the longer two-digit names "item 10" has the
  // lowest row, so it stands at 10.
  EXPECT_EQ(all.rowRecordAt(10).id, "i010");
  // This is the barcode of i449 and appears in no name, so the hit comes from the code table.
  const auto coded = reads.query(std::nullopt, false, "99449");
  ASSERT_GE(coded.size(), 1);
  EXPECT_EQ(coded.rowRecordAt(0).id, "i449");
  // One letter that every name starts with is the widest query, and it must be capped as well.
  EXPECT_EQ(reads.query(std::nullopt, false, "i").size(), LargeCatalogReads::kSearchCap);
  // No search text: no cap.
  EXPECT_EQ(reads.query(std::nullopt, false, "  ").size(), 450);
}

// A query that extends the one before, with the same category and delivery filter, can only lose
// hits, so just those hits are walked again. lastSearchWalked counts the rows looked at and proves
// the shortcut was taken.
TEST_F(LargeReadsTest, ExtendedSearchWalksOnlyThePreviousHits) {
  reads.setState(stateOf({
      en("1", "green tea", {{"c", "k"}}),
      en("2", "grape", {{"c", "k"}, {"f", 4}}),
      en("3", "great oats"),
      en("4", "milk", {{"c", "k"}}),
      en("5", "bread"),
  }));
  EXPECT_EQ(reads.query(std::nullopt, false, "gr").size(), 3);
  // There is no earlier query to build on, so all five rows are walked.
  EXPECT_EQ(reads.lastSearchWalked(), 5);
  EXPECT_EQ(idsOf(reads.query(std::nullopt, false, "gre")), (QStringList{"1", "3"}));
  // "gre" extends "gr" and walks its three hits, then leaves two for "green t".
  EXPECT_EQ(reads.lastSearchWalked(), 3);
  EXPECT_EQ(idsOf(reads.query(std::nullopt, false, "green t")), (QStringList{"1"}));
  EXPECT_EQ(reads.lastSearchWalked(), 2);
  // Another category starts from its candidates; so does a query that does not extend.
  EXPECT_EQ(idsOf(reads.query(QStringLiteral("k"), false, "green")), (QStringList{"1"}));
  // Category k holds ids 1, 2 and 4. The hits remembered for all categories aren't reused here.
  EXPECT_EQ(reads.lastSearchWalked(), 3);
  EXPECT_EQ(idsOf(reads.query(QStringLiteral("k"), true, "gr")), (QStringList{"2"}));
  // Only id 2 is both in k and open for delivery.
  EXPECT_EQ(reads.lastSearchWalked(), 1);
  EXPECT_EQ(idsOf(reads.query(std::nullopt, false, "bread")), (QStringList{"5"}));
  // "bread" does not extend the last text, so the search starts again from all rows.
  EXPECT_EQ(reads.lastSearchWalked(), 5);
  // A new state drops the memo.
  reads.query(std::nullopt, false, "gr");
  // Row numbers mean something only within one state. Had the hits of the old state been kept,
  // "gree" would have walked stale numbers and missed the new id 9.
  reads.setState(stateOf({en("1", "green tea"), en("9", "greek salad")}));
  EXPECT_EQ(idsOf(reads.query(std::nullopt, false, "gree")), (QStringList{"1", "9"}));
  EXPECT_EQ(reads.lastSearchWalked(), 2);
}

// The indexed, narrowed search must give what the plain scan gives, for
// typed sequences over a catalog with every kind of name.
TEST_F(LargeReadsTest, FastSearchAgreesWithThePlainScan) {
  // Three thousand mixed rows are enough for the cap, the index and the narrowing to come into
  // play together. The plain scan is the reference: a change to the ranking has to be made in both
  // searches.
  std::vector<CompactProduct> rows;
  for (const Json& j : vtest::SyntheticCatalog::rows(0, 3000))
    rows.push_back(*CompactProduct::fromFeed(j, QString::fromLatin1(vtest::SyntheticCatalog::kImageBase)));
  const auto state = CatalogState::build(std::move(rows));
  reads.setState(state);
  // Each text is typed letter by letter, which makes each prefix extend the one before and drives
  // the narrowed path. The list covers folded letters, Arabic digits, a double blank, a product
  // code and a full barcode, so the exact hit must land in the same place too.
  const QString typed[] = {QString::fromUtf16(u"ارز ممتاز"), QStringLiteral("green tea 150"), QStringLiteral("SKU-0012"),
                           QString::fromUtf16(u"قهوة"), QStringLiteral("oasis  fresh"), QString::fromUtf16(u"٣٥٠"),
                           vtest::SyntheticCatalog::barcodeOf(77), QStringLiteral("e"), QString::fromUtf16(u"مؤونة")};
  const std::optional<QString> categories[] = {std::nullopt, QStringLiteral("cat3"), QStringLiteral("cat99")};
  for (const auto& category : categories)
    for (bool delivery : {false, true})
      for (const QString& text : typed)
        for (int n = 1; n <= text.size(); ++n) {
          const QString prefix = text.left(n);
          const auto fast = reads.query(category, delivery, prefix);
          // An empty query gives the filtered rows in row order and without a cap, which is just
          // the candidate list that the plain scan needs.
          const auto all = reads.query(category, delivery, QString());
          std::vector<int> candidates = all.rowIndices();
          // Without a filter the plain scan gets null, meaning all rows, and not a list of them.
          const bool limited = category || delivery;
          const auto plain = largeCatalogPlainSearch(*state, prefix, limited ? &candidates : nullptr);
          // A blank prefix is no search: it returns the full list, so there is nothing to compare.
          if (prefix.trimmed().isEmpty()) continue;
          ASSERT_EQ(fast.rowIndices(), plain) << prefix.toStdString() << " in " << category.value_or("-").toStdString()
                                              << (delivery ? " delivery" : "");
        }
}

// Category and delivery are combined, so a row must pass both. The order stays the row order
// throughout.
TEST_F(LargeReadsTest, QueryCandidatesByCategoryAndDelivery) {
  // Before the first setState the calls have to work and give empty results, since a screen may
  // ask before the catalog is there.
  EXPECT_EQ(reads.query(std::nullopt, false, "x").size(), 0);  // nothing loaded
  EXPECT_EQ(reads.allView().size(), 0);
  reads.setState(stateOf({
      en("1", "a", {{"c", "k1"}, {"f", 4}}),
      en("2", "b", {{"c", "k1"}}),
      en("3", "c", {{"c", "k2"}, {"f", 4}}),
      en("4", "d"),
  }));
  EXPECT_EQ(idsOf(reads.query(std::nullopt, false, "")), (QStringList{"1", "2", "3", "4"}));
  // The category "0" means no category filter, the same as passing none.
  EXPECT_EQ(idsOf(reads.query(QStringLiteral("0"), false, "")), (QStringList{"1", "2", "3", "4"}));
  EXPECT_EQ(idsOf(reads.query(QStringLiteral("k1"), false, "")), (QStringList{"1", "2"}));
  // An unknown category gives an empty list and must not fall back to all rows.
  EXPECT_EQ(idsOf(reads.query(QStringLiteral("nope"), false, "")), QStringList());
  EXPECT_EQ(idsOf(reads.query(std::nullopt, true, "")), (QStringList{"1", "3"}));
  EXPECT_EQ(idsOf(reads.query(QStringLiteral("k1"), true, "")), (QStringList{"1"}));
  EXPECT_EQ(reads.length(), 4);
  EXPECT_EQ(reads.categoryCounts(), (QHash<QString, int>{{"k1", 2}, {"k2", 1}}));
}

// The cache drops the tile that was used longest ago, not the one built first. Counting builds
// through the hook tells a hit from a rebuild.
TEST_F(LargeReadsTest, TileCacheKeepsTheLatestSixHundred) {
  std::vector<Json> feed;
  // With the same name everywhere the id decides the order, and the padded numbers make row i the
  // product p followed by i.
  for (int i = 0; i < 700; ++i) feed.push_back(en(QStringLiteral("p%1").arg(i, 3, 10, QLatin1Char('0')).toUtf8().constData(), "x"));
  reads.setState(stateOf(feed));
  int built = 0;
  reads.setTileHook([&built](const std::shared_ptr<Products>&) { ++built; });
  const auto all = reads.allView();
  for (int i = 0; i < 600; ++i) all.at(i);
  EXPECT_EQ(built, 600);
  const auto first = all.at(0);  // a hit: now the most recent
  EXPECT_EQ(built, 600);
  // Views and productById share one cache, so both hand out the same object.
  EXPECT_EQ(first, reads.productById("p000"));
  all.at(600);  // the 601st evicts the least recent: p001
  EXPECT_EQ(built, 601);
  // The list runs from least to most recently used. After p000 was touched and p001 dropped, it
  // holds p002 to p599, then p000 at 598 and p600 at 599.
  const auto tiles = reads.builtTiles();
  ASSERT_EQ(tiles.size(), 600);
  EXPECT_EQ(tiles.front()->id, "p002");
  EXPECT_EQ(tiles[598]->id, "p000");
  EXPECT_EQ(tiles.back()->id, "p600");
  // p001 was dropped, so reading it builds it again and raises the count to 602.
  all.at(1);
  EXPECT_EQ(built, 602);
  EXPECT_EQ(reads.productById("nope"), nullptr);

  // A list from before a new state reads its own rows, uncached.
  reads.setState(stateOf({en("p000", "y")}));
  EXPECT_TRUE(reads.builtTiles().isEmpty());
  // The old view keeps its own state alive, so row 5 is still p005. Its tile is built and the hook
  // runs, but it stays out of the cache, where it could be mistaken for a product of the new
  // state.
  const auto old = all.at(5);
  EXPECT_EQ(old->id, "p005");
  EXPECT_EQ(built, 603);
  EXPECT_TRUE(reads.builtTiles().isEmpty());
  // The same id now gives the new name, so no tile of the old state has survived.
  EXPECT_EQ(reads.productById("p000")->nameEn, "y");
  EXPECT_EQ(reads.builtTiles().size(), 1);
}

// Tiles and bodies carry the price as finished text, so they depend on the number of decimals as
// well as on the row.
TEST_F(LargeReadsTest, PricesFollowTheStoreCurrencyDecimals) {
  reads.setState(stateOf({en("1", "a", {{"p", 1.2345}})}));
  EXPECT_EQ(reads.productById("1")->price, "1.23");
  EXPECT_EQ(reads.productBodyById("1")->at("price"), "1.23");
  // The tile with "1.23" is already cached. Changing the decimals must drop it, or the next read
  // would still show the old text.
  reads.setPriceDecimals(3);
  EXPECT_EQ(reads.productById("1")->price, "1.235");
  EXPECT_EQ(reads.productBodyById("1")->at("price"), "1.235");
  EXPECT_EQ(reads.lookup("nothing"), std::nullopt);
}

// lookup returns the body of the product and adds one extra key that names the variant, sell unit
// or extra barcode that was scanned. The code table gives the row and the position in the list for
// this.
TEST_F(LargeReadsTest, LookupMarksTheMatchedCode) {
  EXPECT_EQ(reads.lookup("111"), std::nullopt);  // nothing loaded
  reads.setState(stateOf({
      en("s", "Shirt", {{"bc", "036000291452"}, {"pc", "SH-1"}, {"a", Json::array({"777", "778"})},
                        {"va", Json::array({Json::array({"v1", "M", "red", "S-M", "222", "13", true}),
                                            Json::array({"v2", "L", "", "", "223"})})},
                        {"su", Json::array({Json::array({"u1", "كرتون", "Box", 6, 60, "555", true})})}}),
      en("w", "Dates", {{"f", 2}, {"pc", "00042"}, {"p", 30}}),
  }));
  const auto variant = reads.lookup(" 222 ");
  ASSERT_TRUE(variant);
  EXPECT_EQ(variant->at("id"), "s");
  // The price stays the text "13" as the feed had it, and the active mark is left out.
  EXPECT_EQ(variant->at("_matched_variant").dump(),
            R"({"id":"v1","size":"M","color":"red","sku":"S-M","barcode":"222","price":"13"})");
  // The entry ends after the barcode. It still counts as active, its blank texts are kept and the
  // missing price is null.
  EXPECT_EQ(reads.lookup("223")->at("_matched_variant").dump(),
            R"({"id":"v2","size":"L","color":"","sku":"","barcode":"223","price":null})");
  EXPECT_EQ(reads.lookup("555")->at("_matched_sell_unit").dump(),
            R"({"id":"u1","name_ar":"كرتون","name_en":"Box","factor":6,"price":60,"barcode":"555"})");
  EXPECT_EQ(reads.lookup("778")->at("_matched_barcode").dump(), R"({"id":null,"barcode":"778","kind":"manufacturer"})");
  // The main barcode, with or without the zero in front, and the product code stand for the
  // product itself, so the body has no mark.
  for (const char* plain : {"0036000291452", "036000291452", "SH-1"}) {
    const auto body = reads.lookup(plain);
    ASSERT_TRUE(body) << plain;
    EXPECT_EQ(body->at("id"), "s");
    for (const char* mark : {"_matched_variant", "_matched_sell_unit", "_matched_barcode"}) EXPECT_FALSE(body->contains(mark));
  }
  EXPECT_EQ(reads.lookup(""), std::nullopt);
  // Trimming leaves nothing, which must be a miss like the empty code.
  EXPECT_EQ(reads.lookup("   "), std::nullopt);
  EXPECT_EQ(reads.lookup("999"), std::nullopt);

  // The row got its reference from the product code "00042". scaleProduct trims and cuts leading
  // zeros before it asks the state, so callers may pass the digits as scanned, unlike with
  // scaleRow.
  EXPECT_EQ(reads.scaleProduct(" 0042")->at("id"), "w");
  EXPECT_EQ(reads.scaleProduct("42")->at("price"), "30");
  EXPECT_EQ(reads.scaleProduct("43"), std::nullopt);
}

// The flag in the key tells whether the text is folded already. In English the trimmed name is
// returned raw with false; in Arabic, or when the English name is blank, the row's whole folded
// text comes with true, so nothing is folded twice.
TEST_F(LargeReadsTest, LetterKeysFollowTheInterfaceLanguage) {
  reads.setState(stateOf({
      {{"id", "1"}, {"n_ar", "أرز"}, {"n_en", " Rice "}},
      {{"id", "2"}, {"n_ar", "شاي"}, {"n_en", "  "}},
  }));
  const auto all = reads.allView();
  EXPECT_EQ(LargeCatalogReads::displayKeyAt(all, 0, false), (LargeDisplayKey{false, "Rice"}));
  EXPECT_EQ(LargeCatalogReads::displayKeyAt(all, 0, true), (LargeDisplayKey{true, QString::fromUtf16(u"ارز rice")}));
  EXPECT_EQ(LargeCatalogReads::displayKeyAt(all, 1, false), (LargeDisplayKey{true, QString::fromUtf16(u"شاي")}));
  // displayFoldAt gives folded text in each case, so here "Rice" becomes "rice".
  EXPECT_EQ(LargeCatalogReads::displayFoldAt(all, 0, false), "rice");
  EXPECT_EQ(LargeCatalogReads::displayFoldAt(all, 0, true), QString::fromUtf16(u"ارز rice"));
  EXPECT_EQ(LargeCatalogReads::displayFoldAt(all, 1, false), QString::fromUtf16(u"شاي"));
}

// The body may come from a cache while the tile reflects the current catalog, so price and
// availability are taken from the tile. Stock status and quantity are replaced only if the tile
// has them, and a picture is taken over only where the body's is blank.
TEST(LargeMergeTileTest, LiveTileFieldsWinOverTheBody) {
  Products body;
  body.price = "10";
  body.isAvailable = true;
  body.stock.edit().stockStatus = "in_stock";
  body.stock.edit().quantity = 9;
  body.stock.edit().resumeAt = "2026-01-01";
  body.photo = "";
  body.thumbUrl = "https://b/t.jpg";
  Products tile;
  tile.price = "12";
  tile.isAvailable = false;
  tile.photo = "https://t/p.jpg";
  tile.thumbUrl = "https://t/t.jpg";
  LargeCatalogReads::mergeTile(body, tile);
  EXPECT_EQ(body.price, "12");
  EXPECT_EQ(body.isAvailable, false);
  EXPECT_EQ(body.stock.get().stockStatus, "in_stock");  // the tile has none
  EXPECT_EQ(body.stock.get().quantity, 9);
  EXPECT_EQ(body.stock.get().resumeAt, std::nullopt);  // always the tile's
  EXPECT_EQ(body.photo, "https://t/p.jpg");  // the body's was blank
  EXPECT_EQ(body.thumbUrl, "https://b/t.jpg");
}

// The backend is declared first and so destroyed last, after the client that talks to it.
class LargeBodyTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(vtest::startClientOn(backend, http));
    // The write is waited for, because the first request must already carry the token.
    prefs.putString("token", "tok").waitForFinished();
    // Answers for any id. Its price "99" differs from the 5 in the feed, so a test can see which
    // of the two won.
    backend.on("GET", "/api/store/product/:id", [](const vtest::FakeRequest& r) {
      const QString id = r.path.section('/', -1);
      return vtest::FakeResponse::json(200, Json{{"product", {{"id", id.toStdString()}, {"name", "Full"}, {"price", "99"},
                                                               {"description", "long"}}}});
    });
    std::vector<Json> feed;
    // Seventy rows are more than the 64 bodies that the cache keeps, which leaves enough for one
    // to be pushed out.
    for (int i = 0; i < 70; ++i) feed.push_back(en(QStringLiteral("b%1").arg(i, 2, 10, QLatin1Char('0')).toUtf8().constData(), "x", {{"p", 5}}));
    reads.setState(stateOf(feed));
  }
  // Runs the fetch to its end and returns the body or the reason it is missing. If it never ends,
  // the check fails and the pair is empty on both sides. EXPECT is used because ASSERT can't be
  // used in a function that returns a value.
  std::pair<std::shared_ptr<Products>, std::optional<BodyMiss>> bodyOf(std::shared_ptr<Products> tile) {
    auto r = vtest::start([this, tile] { return reads.bodyFor(tile); });
    EXPECT_TRUE(vtest::finish(r));
    return r->value.value_or(std::pair<std::shared_ptr<Products>, std::optional<BodyMiss>>{});
  }

  vtest::FakeBackend backend;
  vtest::MemoryPrefs prefs;
  HttpHelper http{prefs};
  LargeCatalogReads reads{http};
};

TEST_F(LargeBodyTest, FetchesOnceAndKeepsTheLatestSixtyFour) {
  // The fetch starts from a tile, as its id chooses the address and its live fields are merged
  // into the answer.
  const auto tile = reads.productById("b00");
  auto [body, miss] = bodyOf(tile);
  ASSERT_TRUE(body);
  EXPECT_EQ(miss, std::nullopt);
  EXPECT_EQ(body->name, "Full");
  EXPECT_EQ(body->price, "5");  // the tile's price wins
  EXPECT_EQ(backend.requestsTo("/api/store/product/b00").size(), 1);
  EXPECT_EQ(backend.requestsTo("/api/store/product/b00").front().header("Authorization"), "Bearer tok");
  // The same object comes back, and the request count below stays at 1.
  EXPECT_EQ(bodyOf(tile).first, body);  // from the cache
  EXPECT_EQ(backend.requestsTo("/api/store/product/b00").size(), 1);

  // Together with b00 this makes 65 bodies, one more than the cache holds.
  for (int i = 1; i <= 64; ++i) bodyOf(reads.productById(QStringLiteral("b%1").arg(i, 2, 10, QLatin1Char('0'))));
  EXPECT_EQ(reads.cachedBody("b00"), nullptr);  // the 65th evicted the least recent
  EXPECT_NE(reads.cachedBody("b01"), nullptr);
  EXPECT_NE(reads.cachedBody("b64"), nullptr);

  // A new state keeps the bodies of the ids it still has.
  reads.setState(stateOf({en("b01", "x"), en("zz", "y")}));
  EXPECT_NE(reads.cachedBody("b01"), nullptr);
  // The new state has no b02, so its body goes, although it had been fetched like b01.
  EXPECT_EQ(reads.cachedBody("b02"), nullptr);
  // Unlike setState, clear drops the bodies whatever their ids.
  reads.clear();
  EXPECT_EQ(reads.cachedBody("b01"), nullptr);
}

// Unavailable means the server answered and there is no such product; offline means that trying
// again may help. A 404 and a 200 without a product are the first kind, a 503 and no answer the
// second. The queued answers come before the handler from SetUp.
TEST_F(LargeBodyTest, TellsUnavailableFromOffline) {
  backend.enqueue("GET", "/api/store/product/b01", vtest::FakeResponse::json(404, Json{{"message", "gone"}}));
  EXPECT_EQ(bodyOf(reads.productById("b01")).second, BodyMiss::unavailable);
  backend.enqueue("GET", "/api/store/product/b02", vtest::FakeResponse::json(200, Json{{"data", {}}}));
  EXPECT_EQ(bodyOf(reads.productById("b02")).second, BodyMiss::unavailable);
  backend.enqueue("GET", "/api/store/product/b03", vtest::FakeResponse::json(503, Json::object()));
  EXPECT_EQ(bodyOf(reads.productById("b03")).second, BodyMiss::offline);
  // A tile without an id can't be fetched, which counts as unavailable.
  EXPECT_EQ(bodyOf(std::make_shared<Products>()).second, BodyMiss::unavailable);
  // A miss isn't cached, so the next opening asks the server again.
  EXPECT_EQ(reads.cachedBody("b01"), nullptr);
  backend.stop();  // no answer at all
  EXPECT_EQ(bodyOf(reads.productById("b04")).second, BodyMiss::offline);
}

// Fake time lets the fetch reach its own time limit without the test waiting for it.
TEST_F(LargeBodyTest, ATimedOutFetchIsOffline) {
  FakeClock clock;
  vtest::FakeResponse slow = vtest::FakeResponse::json(200, Json{{"product", {{"id", "b05"}}}});
  // Ten minutes, far more than the fetch will wait, so the answer can't arrive first.
  slow.delayMs = 600000;
  backend.enqueue("GET", "/api/store/product/b05", slow);
  auto r = vtest::start([this] { return reads.bodyFor(reads.productById("b05")); });
  // The request must have reached the server before time moves, so that the limit runs out on a
  // fetch under way.
  ASSERT_TRUE(backend.waitForRequestsTo("/api/store/product/b05", 1));
  // Fake time moves on until the fetch gives up by itself.
  ASSERT_TRUE(vtest::waitUntil([&] {
    clock.advance(1000);
    return r->done;
  }));
  // The fetch must finish with a value: a timeout is reported as a miss and not as a failed call.
  ASSERT_TRUE(r->value);
  EXPECT_EQ(r->value->second, BodyMiss::offline);
}

}  // namespace

}  // namespace vel
