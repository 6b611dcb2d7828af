// The offline code index against the fake back end's catalog feed: which code
// finds which product, how the feed is synced and kept, and what a branch
// switch, a restart or a failed write leave behind.
#include <gtest/gtest.h>

#include <QCoroTask>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <nlohmann/json.hpp>

#include "catalog_routes.h"
#include "memory_prefs.h"
#include "core/catalog/product_model.h"
#include "core/helpers/cache_helper.h"
#include "core/network/http_helper.h"
#include "core/time/clock.h"
#include "fake_backend.h"
#include "features/menu/data/catalog_files.h"
#include "features/menu/data/packed_menu_rows.h"
#include "features/menu/data/product_catalog_index.h"
#include "menu_catalog.h"
#include "menu_test_support.h"

namespace vel {
using json = nlohmann::ordered_json;

namespace {

// The one path used both to queue answers for the feed and to count the requests that reached it.
const QString kFeed = "/api/store/product/catalog";

TEST(CodeKeyTest, NormalisesUpcEanAndBlanks) {
  // The key is what a code is filed and looked up under, so two spellings with the same key find
  // the same product.
  const struct {
    const char* code;
    const char* key;
  } cases[] = {
      {"012345678905", "0012345678905"},   // 12-digit UPC-A gains a leading zero
      {"0012345678905", "0012345678905"},  // its 13-digit EAN form stays
      {"00012345678905", "0012345678905"}, // 14 digits with a leading zero lose it
      {"10012345678905", "10012345678905"},
      {" 6281 0000 00011 ", "6281000000011"},
      {"AbC 12", "AbC12"},  // letters keep their case
      {"12345", "12345"},
      {"", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(ProductCatalogIndex::barcodeKey(c.code), c.key) << c.code;
  // Blanks and leading zeros go, but one digit is left: " 0042 " gives "42", while "0000" gives
  // "0" and not an empty reference.
  EXPECT_EQ(ProductCatalogIndex::bareScaleRef(" 0042 "), "42");
  EXPECT_EQ(ProductCatalogIndex::bareScaleRef("0000"), "0");
}

class CodeIndexTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(vtest::startClientOn(backend, http));
    vtest::installCatalogRoutes(backend);
    // The store and branch ids form the scope the index belongs to, here "1|11". They are in place
    // before the index is made, because a change of scope makes it start over.
    for (const auto& [k, v] : std::initializer_list<std::pair<const char*, const char*>>{
             {"token", "tok"}, {"storeId", "1"}, {"branchId", "11"}, {"lang", "en"}})
      prefs.putString(k, v).waitForFinished();
    // The feed's own time becomes the cursor of the next request. The products below are stamped
    // an hour earlier, so a test that wants one in a delta gives it a later stamp.
    backend.seed()["catalog_synced_at"] = "2026-01-01T09:00:00Z";
    backend.seed()["products"] = feed();
    path = dir.filePath("product_catalog_v1.json");
    // Made but neither loaded nor synced, so each test decides what comes first. The file lies in
    // a temporary folder of its own.
    index = std::make_unique<ProductCatalogIndex>(http, prefs, path);
  }

  // The values mix forms on purpose for the lookups: ids and prices come as numbers or as text,
  // "222 333" meets product 2's "222333" once blanks are dropped, and product 5 has a product code
  // but no scale reference.
  static json feed() {
    return json::parse(R"([
      {"id": 1, "name": "Shirt", "price": 12.0, "cost": 7, "barcode": "111",
       "variants": [{"id": 10, "size": "M", "color": "red", "sku": "S-M", "barcode": "222 333", "price": "13"}],
       "sell_units": [{"id": 5, "name_en": "Box", "factor": 6, "price": 60, "barcode": "555", "is_active": 0},
                      {"id": 6, "name_en": "Pack", "factor": 3, "price": 30, "barcode": "666"}],
       "barcodes": [{"id": 9, "barcode": "777"}, {"barcode": "778", "kind": "supplier"}],
       "product_code": "SH-1", "updated_at": "2026-01-01T08:00:00Z"},
      {"id": 2, "name": "Trousers", "price": "20.50", "barcode": "222333", "updated_at": "2026-01-01T08:00:00Z"},
      {"id": 3, "name": "Dates", "price": 12.5, "sell_by": "weight", "scale_item_ref": "0042",
       "updated_at": "2026-01-01T08:00:00Z"},
      {"id": 4, "name": "Nuts", "sell_by": "each", "scale_item_ref": "43", "barcode": "012345678905",
       "updated_at": "2026-01-01T08:00:00Z"},
      {"id": 5, "name": "Zeros", "sell_by": "weight", "product_code": "000", "updated_at": "2026-01-01T08:00:00Z"}
    ])");
  }
  Result<Unit> sync(bool force = false) { return mtest::wait(index->sync(force)); }
  // The id is dumped as JSON, so a number reads 1 and a text id reads "50" with its quotes. That
  // tells a feed body from a menu body at a glance, and "none" stands for no body.
  static QString id(const std::optional<json>& body) {
    return body ? QString::fromStdString(body->value("id", json()).dump()) : QStringLiteral("none");
  }

  // It is not handed to the index, yet advance() moves the time that the sync spacing is measured
  // by, so it has to live as long as the fixture.
  FakeClock clock;
  vtest::FakeBackend backend;
  QTemporaryDir dir;
  QString path;
  vtest::MemoryPrefs prefs;
  HttpHelper http{prefs};
  // Declared last, so it is destroyed before the client, the store and the folder it works with.
  std::unique_ptr<ProductCatalogIndex> index;
};

TEST_F(CodeIndexTest, EveryCodeKindFindsItsProductWithItsMarker) {
  ASSERT_TRUE(sync());
  EXPECT_TRUE(index->isReady());

  const auto variant = index->lookup("222333");  // also product 2's main barcode: the variant wins
  ASSERT_TRUE(variant);
  EXPECT_EQ(id(variant), "1");
  // The marker carries the normalised barcode, "222333" for the feed's "222 333", while the other
  // fields stay as they were sent.
  EXPECT_EQ((*variant)["_matched_variant"],
            json::parse(R"({"id":10,"size":"M","color":"red","sku":"S-M","barcode":"222333","price":"13"})"));

  const auto unit = index->lookup("666");
  ASSERT_TRUE(unit);
  EXPECT_EQ((*unit)["_matched_sell_unit"]["name_en"], "Pack");
  EXPECT_FALSE(index->lookup("555")) << "a unit the feed marks inactive with 0";

  const auto main = index->lookup(" 111 ");
  ASSERT_TRUE(main);
  // The product's own barcode means the product as a whole, so no entry is marked. A marker
  // appears when the code belongs to a variant, a unit or an extra barcode.
  EXPECT_FALSE(main->contains("_matched_variant") || main->contains("_matched_barcode"));
  // Numbers for money are kept as text in the form they were sent: 12.0 keeps its decimal and 7
  // gains none.
  EXPECT_EQ((*main)["price"], "12.0");
  EXPECT_EQ((*main)["cost"], "7");

  // The id 9 becomes text, and a missing kind is filled in as "manufacturer". The entry with code
  // 778 names its kind and keeps it.
  EXPECT_EQ((*index->lookup("777"))["_matched_barcode"], json::parse(R"({"id":"9","barcode":"777","kind":"manufacturer"})"));
  EXPECT_EQ((*index->lookup("778"))["_matched_barcode"]["kind"], "supplier");
  EXPECT_EQ(id(index->lookup("SH-1")), "1");
  // Letters keep their case in the key, so a product code has to be given exactly.
  EXPECT_EQ(id(index->lookup("sh-1")), "none");
  // The price in the body stays the product's 12.0 even when a variant matched. The variant's 13
  // is found in the marker, and the caller has to choose between them.
  EXPECT_EQ((*index->lookup("222333"))["price"], "12.0");

  // UPC-A, its EAN-13 and its 14-digit forms meet.
  EXPECT_EQ(id(index->lookup("0012345678905")), "4");
  // Product 4 was sent as 012345678905 and is filed as 0012345678905. These 14 digits lose one
  // zero and come to the same key.
  EXPECT_EQ(id(index->lookup("00012345678905")), "4");
  EXPECT_EQ(id(index->lookup("")), "none");
  EXPECT_EQ(id(index->lookup("   ")), "none");

  // Scale references: weighed products only, leading zeros ignored.
  for (const char* ref : {"42", "042", "0042", "00042"}) EXPECT_EQ(id(index->scaleProduct(ref)), "3") << ref;
  // Product 4 does have the reference 43 but is sold by each, so the scale does not find it.
  EXPECT_EQ(id(index->scaleProduct("43")), "none");
  // Product 5 has no scale reference, so its product code "000" stands in and is reduced to "0".
  EXPECT_EQ(id(index->scaleProduct("0")), "5");
  EXPECT_EQ(id(index->lookup("0042")), "none") << "scale references are not codes";

  EXPECT_EQ(id(index->productBodyById("2")), "2");
  EXPECT_EQ((*index->productBodyById("2"))["price"], "20.50");
}

TEST_F(CodeIndexTest, MenuProductsAnswerOnlyWhileTheFeedIsEmpty) {
  // Builds a menu of one product as a parsed record, the form the menu hands over, rather than as
  // a feed body.
  const auto record = [](const char* body) {
    return QList<std::shared_ptr<Products>>{std::make_shared<Products>(Products::fromJson(json::parse(body)))};
  };
  index->absorbMenuProducts(record(R"({"id":"50","name":"Menu tea","price":"4","barcode":"999","sell_by":"weight",
      "sell_units":[{"id":"1","barcode":"998","is_active":true}],
      "variants":[{"id":"7","size":"L","barcode":"997","price":"5"}],
      "barcodes":[{"id":8,"barcode":"996","kind":"supplier"}]})"));
  QCoro::waitFor(index->load());
  // Codes are answered from the menu below while this stays false: ready speaks of the synced
  // feed, not of whether a lookup can succeed.
  EXPECT_FALSE(index->isReady());
  EXPECT_EQ(id(index->lookup("999")), "\"50\"");
  EXPECT_EQ(id(index->lookup("998")), "\"50\"");
  // The entry the code belongs to comes with it, read from the menu's record.
  EXPECT_EQ((*index->lookup("998"))["_matched_sell_unit"]["id"], "1");
  EXPECT_FALSE(index->lookup("998")->contains("sell_units")) << "the stored body, not the indexed one";
  // Fields the menu did not send are present as null, so a variant marker has the same keys
  // whichever source it came from.
  EXPECT_EQ((*index->lookup("997"))["_matched_variant"],
            json::parse(R"({"id":"7","size":"L","color":null,"sku":null,"barcode":"997","price":"5"})"));
  EXPECT_EQ((*index->lookup("996"))["_matched_barcode"], json::parse(R"({"id":"8","barcode":"996","kind":"supplier"})"));
  EXPECT_EQ((*index->lookup("999"))["price"], "4");

  ASSERT_TRUE(sync());
  // The feed is not empty now and does not hold product 50, so the menu's record stops answering,
  // by code and by id alike.
  EXPECT_EQ(id(index->lookup("999")), "none");
  EXPECT_FALSE(index->productBodyById("50"));

  // A product in both: the synced values win, the menu fills what the feed left null.
  json both = feed()[2];
  both["sell_by"] = nullptr;
  backend.seed()["products"] = json::array({both});
  backend.seed()["catalog_synced_at"] = "2026-01-01T10:00:00Z";
  // 09:30 lies between the old cursor 09:00 and the new time 10:00, which puts the change inside
  // the delta.
  backend.seed()["products"][0]["updated_at"] = "2026-01-01T09:30:00Z";
  index->absorbMenuProducts(record(R"({"id":"3","name":"Menu dates","sell_by":"weight","price":"1"})"));
  // Forced, because the sync above has just run and an unforced call would return without asking
  // the back end.
  ASSERT_TRUE(sync(true));
  const auto body = index->productBodyById("3");
  ASSERT_TRUE(body);
  EXPECT_EQ((*body)["name"], "Dates");
  EXPECT_EQ((*body)["sell_by"], "weight");

  // Emptied again, the feed leaves the menu's codes to answer.
  index->absorbMenuProducts(record(R"({"id":"60","barcode":"601","variants":[{"id":"61","barcode":"602"}]})"));
  EXPECT_EQ(id(index->lookup("601")), "none");
  // Clearing drops the synced bodies but not the menu handed over before, which is why 601 is
  // found on the next line without another absorb.
  QCoro::waitFor(index->clear());
  EXPECT_EQ(id(index->lookup("601")), "\"60\"");
  EXPECT_EQ((*index->lookup("602"))["_matched_variant"]["id"], "61");
  ASSERT_TRUE(sync(true));
  EXPECT_EQ(id(index->lookup("601")), "none");
  // The cursor was cleared too, so this was a full fetch, and the feed now holds just the one
  // product.
  EXPECT_EQ(index->syncedCount(), 1);
}

TEST_F(CodeIndexTest, DeltasApplyChangesAndDeletionsAndSurviveARestart) {
  // 6 and 7 share a barcode; 7, indexed last, owns it. Their product codes
  // are longer than a short code (and one is Arabic), kept and dropped alike.
  const QString longArabic = QStringLiteral("كوب-قديم-للمتجر-٢٠٢٦");
  json all = feed();
  // Product 6 loses the shared barcode to 7 but can still be found by its own product code, so
  // both ways can be told apart after the deletion.
  all.push_back({{"id", 6}, {"name", "Old mug"}, {"barcode", "900"}, {"product_code", longArabic.toStdString()},
                 {"updated_at", "2026-01-01T08:00:00Z"}});
  all.push_back({{"id", 7}, {"name", "New mug"}, {"barcode", "900"}, {"product_code", "MUG-2026-NEW-LONG-CODE-7"},
                 {"updated_at", "2026-01-01T08:00:00Z"}});
  backend.seed()["products"] = all;
  ASSERT_TRUE(sync());
  ASSERT_EQ(backend.requestsTo(kFeed).size(), 1);
  // With no cursor yet, the request leaves updated_since out, which asks for the whole feed.
  EXPECT_FALSE(backend.requestsTo(kFeed)[0].query.hasQueryItem("updated_since"));
  EXPECT_EQ(id(index->lookup("900")), "7");
  EXPECT_EQ(id(index->lookup(longArabic)), "6");
  EXPECT_EQ(id(index->lookup("MUG-2026-NEW-LONG-CODE-7")), "7");
  // This is the stored code without its last two characters. A long code has to match in full, and
  // a shared beginning is not enough.
  EXPECT_EQ(id(index->lookup("MUG-2026-NEW-LONG-CODE")), "none");

  // The delta: 2 changes its barcode, 1 and 7 are deleted.
  json p2 = feed()[1];
  p2["barcode"] = "444";
  p2["updated_at"] = "2026-01-01T09:30:00Z";
  backend.seed()["products"] = json::array({feed()[0], p2});
  // One id comes as a number and the other as text, and both have to find their product.
  backend.seed()["deleted_products"] = json::array({{{"id", 1}, {"deleted_at", "2026-01-01T09:40:00Z"}},
                                                    {{"id", "7"}, {"deleted_at", "2026-01-01T09:40:00Z"}}});
  backend.seed()["catalog_synced_at"] = "2026-01-01T10:00:00Z";
  ASSERT_TRUE(sync(true));
  const auto second = backend.requestsTo(kFeed).last();
  // The colons of the time may be escaped in the address, so the value is decoded fully before it
  // is compared.
  EXPECT_EQ(second.query.queryItemValue("updated_since", QUrl::FullyDecoded), "2026-01-01T09:00:00Z");
  EXPECT_EQ(id(index->lookup("111")), "none");
  EXPECT_EQ(id(index->lookup("SH-1")), "none");
  // Both owners of this code are gone: product 2 moved to 444, and the variant went with product
  // 1.
  EXPECT_EQ(id(index->lookup("222333")), "none");
  EXPECT_EQ(id(index->lookup("444")), "2");
  EXPECT_EQ(id(index->lookup("900")), "none") << "the deleted product took the shared code with it";
  EXPECT_EQ(id(index->lookup("MUG-2026-NEW-LONG-CODE-7")), "none");
  EXPECT_EQ(id(index->lookup(longArabic)), "6");
  EXPECT_EQ(index->cursor(), "2026-01-01T10:00:00Z");
  EXPECT_EQ(prefs.getDataString(ProductCatalogIndex::kCursorPref), "2026-01-01T10:00:00Z");
  // Seven products were synced, two were deleted, and the change to product 2 replaced its body
  // without adding one.
  EXPECT_EQ(index->syncedCount(), 5);

  // A new process reads the file and goes on from its cursor.
  index = std::make_unique<ProductCatalogIndex>(http, prefs, path);
  QCoro::waitFor(index->load());
  EXPECT_TRUE(index->isReady());
  EXPECT_EQ(id(index->lookup("444")), "2");
  EXPECT_EQ(id(index->lookup(longArabic)), "6");
  EXPECT_EQ(id(index->scaleProduct("42")), "3");
  // Unforced, yet it reaches the back end: the ten-minute spacing is not carried over to a new
  // index, while the cursor is.
  ASSERT_TRUE(sync());
  EXPECT_EQ(backend.requestsTo(kFeed).last().query.queryItemValue("updated_since", QUrl::FullyDecoded), "2026-01-01T10:00:00Z");
}

TEST_F(CodeIndexTest, AfterManyDeletionsEveryCodeLeftFindsItsOwnProduct) {
  // Enough deletions that the index closes up its rows and renumbers its codes.
  json all = json::array();
  // Each product gets a code of every kind, all carrying its number. Product 3 has 629003,
  // CODE-FOR-PRODUCT-3, V3, U3, X3 and the scale reference 1003, so a code pointing at a wrong row
  // shows up as a wrong id.
  for (int i = 1; i <= 300; ++i)
    all.push_back({{"id", i}, {"name", "P" + std::to_string(i)}, {"barcode", "62900" + std::to_string(i)},
                   {"product_code", "CODE-FOR-PRODUCT-" + std::to_string(i)},
                   {"variants", json::array({{{"id", i * 10}, {"barcode", "V" + std::to_string(i)}}})},
                   {"sell_units", json::array({{{"id", i * 10 + 1}, {"barcode", "U" + std::to_string(i)}}})},
                   {"barcodes", json::array({{{"id", i * 10 + 2}, {"barcode", "X" + std::to_string(i)}}})},
                   {"sell_by", "weight"}, {"scale_item_ref", std::to_string(1000 + i)},
                   {"updated_at", "2026-01-01T08:00:00Z"}});
  backend.seed()["products"] = all;
  ASSERT_TRUE(sync());
  ASSERT_EQ(index->syncedCount(), 300);

  // Deletions can also come inside the products list, as entries marked deleted. The loop removes
  // the 200 numbers not divisible by 3, and 300 is then sent anew with a single code.
  json delta = json::array();
  for (int i = 1; i <= 300; ++i)
    if (i % 3 != 0) delta.push_back({{"id", i}, {"deleted", true}});
  delta.push_back({{"id", 300}, {"name", "P300 new"}, {"barcode", "300300"}, {"updated_at", "2026-01-01T09:30:00Z"}});
  // A queued answer is given in place of the feed route's own, so the delta arrives exactly as
  // built here.
  backend.enqueue("GET", kFeed, vtest::FakeResponse::json(200, json{{"data", {{"products", delta},
                                                                               {"synced_at", "2026-01-01T10:00:00Z"}}}}));
  ASSERT_TRUE(sync(true));
  EXPECT_EQ(index->syncedCount(), 100);

  // Run on the live index and again on one read from the file. A failed ASSERT inside leaves the
  // lambda, not the test.
  const auto expectAnswers = [&] {
    for (int i = 1; i <= 300; ++i) {
      const std::string n = std::to_string(i);
      // Product 9 is expected as "9" and product 10 as "none". 300 is excluded because its new
      // body dropped all of its old codes.
      const QString kept = i % 3 == 0 && i != 300 ? QString::number(i) : QStringLiteral("none");
      ASSERT_EQ(id(index->lookup(QString::fromStdString("62900" + n))), kept) << n;
      ASSERT_EQ(id(index->lookup(QString::fromStdString("CODE-FOR-PRODUCT-" + n))), kept) << n;
      const auto variant = index->lookup(QString::fromStdString("V" + n));
      ASSERT_EQ(id(variant), kept) << n;
      if (variant) {
        // Product 9 has to come with variant 90. This catches a code that finds the right product
        // but the wrong entry after the renumbering.
        ASSERT_EQ((*variant)["_matched_variant"]["id"], i * 10);
      }
      ASSERT_EQ(id(index->lookup(QString::fromStdString("U" + n))), kept) << n;
      ASSERT_EQ(id(index->lookup(QString::fromStdString("X" + n))), kept) << n;
      ASSERT_EQ(id(index->scaleProduct(QString::number(1000 + i))), kept) << n;
    }
    EXPECT_EQ(id(index->lookup("300300")), "300");
    EXPECT_EQ(id(index->lookup("62900300")), "none") << "the changed product's old code went with its old body";
    const CatalogProductList products = index->allProducts();
    ASSERT_EQ(products.size(), 100);
    // 3 is the first number that survives. The ids are text here because these are parsed records
    // and not feed bodies.
    EXPECT_EQ(*products.at(0)->id, "3");
    EXPECT_EQ(*products.at(99)->id, "300") << "a changed product keeps its place in the feed's order";
  };
  expectAnswers();
  index = std::make_unique<ProductCatalogIndex>(http, prefs, path);
  QCoro::waitFor(index->load());
  expectAnswers();
}

TEST_F(CodeIndexTest, SyncsAtMostEveryTenMinutesUnlessForcedAndShareARunningOne) {
  ASSERT_TRUE(sync());
  // Within the spacing the call reports success without sending anything, so success alone does
  // not mean that the feed was fetched.
  ASSERT_TRUE(sync());
  EXPECT_EQ(backend.requestsTo(kFeed).size(), 1);
  // One second short of the spacing, so still no request.
  clock.advance(ProductCatalogIndex::kSyncSpacingMs - 1000);
  ASSERT_TRUE(sync());
  EXPECT_EQ(backend.requestsTo(kFeed).size(), 1);
  ASSERT_TRUE(sync(true));
  EXPECT_EQ(backend.requestsTo(kFeed).size(), 2);
  // The fake clock has stood still since the forced sync, so exactly the full spacing has passed,
  // and that is enough.
  clock.advance(ProductCatalogIndex::kSyncSpacingMs);
  ASSERT_TRUE(sync());
  EXPECT_EQ(backend.requestsTo(kFeed).size(), 3);

  // Two forced calls while the first is still on the wire share it.
  vtest::FakeResponse slow = vtest::FakeResponse::json(200, json{{"data", {{"products", json::array()}}}});
  // The delay keeps the first request open while the second call is made.
  slow.delayMs = 200;
  backend.enqueue("GET", kFeed, slow);
  // A QCoro task starts running when it is called, so this request is already on its way when b
  // asks. Both tasks then finish from the one answer.
  auto a = index->sync(true);
  auto b = index->sync(true);
  EXPECT_TRUE(mtest::wait(std::move(a)));
  EXPECT_TRUE(mtest::wait(std::move(b)));
  EXPECT_EQ(backend.requestsTo(kFeed).size(), 4);
}

TEST_F(CodeIndexTest, AFailedRequestChangesNothingButTheSyncTime) {
  ASSERT_TRUE(sync());
  // The raw bytes are kept, so the comparison below would notice even a rewrite that held the same
  // products.
  const QByteArray before = [&] { QFile f(path); f.open(QIODevice::ReadOnly); return f.readAll(); }();
  backend.enqueue("GET", kFeed, vtest::FakeResponse::json(500, json{{"message", "down"}}));
  const auto r = sync(true);
  ASSERT_FALSE(r);
  EXPECT_EQ(r.failure().kind, FailureKind::serverError);
  EXPECT_EQ(index->cursor(), "2026-01-01T09:00:00Z");
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  EXPECT_EQ(f.readAll(), before);
  // The failed attempt counts for the spacing as well, so the call succeeds without a request and
  // the count stays at 2.
  ASSERT_TRUE(sync()) << "an unforced sync waits after a failure too";
  EXPECT_EQ(backend.requestsTo(kFeed).size(), 2);

  // A body of another shape changes nothing.
  backend.enqueue("GET", kFeed, vtest::FakeResponse::json(200, json::array({1, 2})));
  // A well-formed answer that is a list instead of an object counts as success with nothing to
  // apply, unlike the broken one below.
  ASSERT_TRUE(sync(true));
  EXPECT_EQ(index->syncedCount(), 5);
  backend.enqueue("GET", kFeed, vtest::FakeResponse::raw(200, R"({"data":{"products":[{"id":8})"));
  EXPECT_FALSE(sync(true)) << "an answer cut short is not JSON";
  EXPECT_EQ(index->syncedCount(), 5);
  EXPECT_EQ(index->cursor(), "2026-01-01T09:00:00Z");

  // Only the objects of data's own "products" list are products.
  backend.enqueue("GET", kFeed, vtest::FakeResponse::json(200, json::parse(R"({
      "meta": {"products": [{"id": 20, "barcode": "2020"}]},
      "data": {"extra": {"products": [{"id": 21, "barcode": "2121"}]},
               "products": [7, {"id": 2, "deleted": true}, {"id": 22, "barcode": "2222", "variants": [{"id": 1, "barcode": "2223"}]}],
               "synced_at": "2026-01-01T11:00:00Z"}})")));
  ASSERT_TRUE(sync(true));
  // Product 2 went and 22 came, so the count stays at 5 and proves little alone. The lookups below
  // show which products are there. The bare 7 in the list is skipped because it is not an object.
  EXPECT_EQ(index->syncedCount(), 5);
  EXPECT_EQ(id(index->lookup("2222")), "22");
  // The products of this answer are indexed with their variants, and the variant's id stays the
  // number it was sent as.
  EXPECT_EQ((*index->lookup("2223"))["_matched_variant"]["id"], 1);
  EXPECT_EQ(id(index->lookup("222333")), "1") << "product 2 was deleted; the variant still finds 1";
  EXPECT_EQ(id(index->productBodyById("2")), "none");
  for (const char* code : {"2020", "2121"}) EXPECT_EQ(id(index->lookup(code)), "none") << code;
  EXPECT_EQ(index->cursor(), "2026-01-01T11:00:00Z");
}

TEST_F(CodeIndexTest, AFailedWriteIsAFailedSyncThatKeepsTheOldCursor) {
  ASSERT_TRUE(sync());
  // The index file's folder becomes a plain file: nothing can be written there.
  QFile blocker(dir.filePath("blocked"));
  // With a plain file named "blocked", no folder of that name can be made, so writing the index
  // beneath it has to fail.
  ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
  blocker.close();
  // A new index on the new path. The first sync left a cursor in the prefs, but there is no file
  // here for it to describe.
  index = std::make_unique<ProductCatalogIndex>(http, prefs, dir.filePath("blocked/product_catalog_v1.json"));
  const auto r = sync(true);
  ASSERT_FALSE(r);
  EXPECT_EQ(r.failure().message, ProductCatalogIndex::writeFailedMessage());
  // The cursor moves once the bodies are on disk. If it moved earlier, a restart would ask for
  // changes to products that were never stored.
  EXPECT_EQ(index->cursor(), "");
  // The answer is still used for lookups in this run.
  EXPECT_EQ(id(index->lookup("111")), "1");
  ASSERT_TRUE(sync(true).ok() == false);
  // Even with the bodies in memory the next attempt asks for the full feed, since nothing was
  // written that a delta could build on.
  EXPECT_FALSE(backend.requestsTo(kFeed).last().query.hasQueryItem("updated_since"));
}

TEST_F(CodeIndexTest, ABranchSwitchClearsTheIndexAndFetchesTheFullFeed) {
  ASSERT_TRUE(sync());
  ASSERT_TRUE(QFile::exists(path));
  // The index is not told of the switch. It finds out during the next sync, when the scope from
  // the prefs no longer matches its own.
  prefs.putString("branchId", "12").waitForFinished();
  json only = feed()[1];
  // This product is stamped 08:00, before the old cursor 09:00, so a delta would not bring it. It
  // arrives because the new branch is fetched in full.
  backend.seed()["products"] = json::array({only});
  ASSERT_TRUE(sync(true));
  EXPECT_FALSE(backend.requestsTo(kFeed).last().query.hasQueryItem("updated_since"));
  EXPECT_EQ(index->syncedCount(), 1);
  EXPECT_EQ(id(index->lookup("111")), "none");
  // The scope is the store id and the branch id joined by a bar.
  EXPECT_EQ(prefs.getDataString(ProductCatalogIndex::kScopePref), "1|12");

  // The file now says which branch it belongs to.
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  // Decoded straight from the bytes, so the scope is checked in the file itself and not in what
  // the index remembers.
  const auto snap = decodeCodeIndex(f.readAll());
  ASSERT_TRUE(snap);
  EXPECT_EQ(snap->scope, "1|12");
  EXPECT_EQ(snap->bodies.size(), 1u);
}

TEST_F(CodeIndexTest, ClearForgetsBodiesCursorAndFile) {
  ASSERT_TRUE(sync());
  QCoro::waitFor(index->clear());
  EXPECT_FALSE(QFile::exists(path));
  // The cursor has to go together with the file. Were it kept, the next sync would ask for changes
  // alone and the products from before it would stay missing.
  EXPECT_FALSE(prefs.getDataString(ProductCatalogIndex::kCursorPref));
  EXPECT_FALSE(index->isReady());
  EXPECT_EQ(id(index->lookup("111")), "none");
}

TEST_F(CodeIndexTest, AnUnreadableFileStartsEmptyAndTheNextSyncRewritesIt) {
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  // The text stops in the middle of a key, as after an interrupted write, so it cannot be parsed.
  f.write("[{\"id\": 1, \"barc");
  f.close();
  QCoro::waitFor(index->load());
  // Loading counts as done even though nothing could be read. The index is then empty but usable,
  // and the next sync fills it.
  EXPECT_TRUE(index->isLoaded());
  EXPECT_EQ(index->syncedCount(), 0);
  ASSERT_TRUE(sync());
  EXPECT_FALSE(backend.requestsTo(kFeed).last().query.hasQueryItem("updated_since"));
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  // The file decodes again, so the sync replaced the broken text as a whole.
  EXPECT_TRUE(decodeCodeIndex(f.readAll()));
}

TEST_F(CodeIndexTest, AnOlderBareListFileIsReadButItsCursorIsNotTrusted) {
  // The cursor and scope in the prefs both fit the current branch, so nothing there speaks against
  // a delta. What makes the sync ask for everything is the file, a bare list that does not name
  // its scope.
  prefs.putString(ProductCatalogIndex::kCursorPref, "2026-01-01T09:00:00Z").waitForFinished();
  prefs.putString(ProductCatalogIndex::kScopePref, "1|11").waitForFinished();
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write(R"([{"id":"8","barcode":"808"}])");
  f.close();
  QCoro::waitFor(index->load());
  // The old bodies are still good for lookups until the sync has run.
  EXPECT_EQ(id(index->lookup("808")), "\"8\"");
  ASSERT_TRUE(sync());
  EXPECT_FALSE(backend.requestsTo(kFeed).last().query.hasQueryItem("updated_since"));
}

TEST_F(CodeIndexTest, PatchedSellUnitsAreFoundAndWritten) {
  ASSERT_TRUE(sync());
  // The id is given as text while the feed sent the number 2, and it still finds the product.
  index->patchSellUnits("2", json::parse(R"([{"id":"u","barcode":"2020","name_en":"Pair"}])"));
  // An unknown id is ignored: no product is made for it, so its barcode finds nothing.
  index->patchSellUnits("nope", json::parse(R"([{"id":"u","barcode":"3030"}])"));
  EXPECT_EQ((*index->lookup("2020"))["_matched_sell_unit"]["name_en"], "Pair");
  EXPECT_FALSE(index->lookup("3030"));
  // The patch answers lookups at once, but its write may still be under way. Without this wait the
  // next index could read the file from before the patch.
  QCoro::waitFor(index->flushWrites());
  index = std::make_unique<ProductCatalogIndex>(http, prefs, path);
  QCoro::waitFor(index->load());
  EXPECT_EQ(id(index->lookup("2020")), "2");
}

// The bodies are kept packed over a table of shapes that grows as syncs and
// patches bring objects of new key lists, while earlier writes may still be
// under way: every file written holds the bodies the index answers with, and
// a restart answers with the same ones.
TEST_F(CodeIndexTest, TheFileHoldsTheBodiesTheIndexAnswersWithAsNewShapesCome) {
  json all = feed();
  // These add m1 to m45 to the feed's five products. The argument counts from 0, so product(11) is
  // m12.
  for (int i = 0; i < 45; ++i) all.push_back(vtest::MenuCatalog::product(i));
  backend.seed()["products"] = all;
  ASSERT_TRUE(sync());

  json changed = vtest::MenuCatalog::product(11);
  // The two entries have the same keys in opposite order, which makes them two shapes. Treating
  // them as one would swap the order when a body is read back.
  changed["allergens"] = json::parse(R"([{"code":"milk","level":2},{"level":1,"code":"nuts"}])");
  changed["updated_at"] = "2026-01-01T09:30:00Z";
  backend.seed()["products"] = json::array({changed});
  backend.seed()["catalog_synced_at"] = "2026-01-01T10:00:00Z";
  ASSERT_TRUE(sync(true));
  // The patches bring a nested object, a fraction and a flag, each with a key list the feed did
  // not have, while the sync's own write may not be finished.
  index->patchSellUnits("2", json::parse(R"([{"barcode":"2020","id":"u","label":{"ar":"زوج","en":"Pair"}}])"));
  index->patchSellUnits("m4", json::parse(R"([{"id":"b","barcode":"2021","weight_g":250.5,"is_active":true}])"));
  QCoro::waitFor(index->flushWrites());

  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  const auto written = decodeCodeIndex(f.readAll());
  ASSERT_TRUE(written);
  ASSERT_EQ(written->bodies.size(), size_t(index->syncedCount()));
  std::vector<std::string> answered;
  for (const json& b : written->bodies) {
    // Ids are numbers for the first five products and text for the rest. Dumping them and removing
    // the quotes gives the plain id for both.
    const auto body = index->productBodyById(QString::fromStdString(b["id"].dump()).remove('"'));
    ASSERT_TRUE(body) << b.dump();
    // Comparing the dumped text makes key order and number form count, which a comparison by value
    // could overlook.
    EXPECT_EQ(body->dump(), b.dump());
    answered.push_back(body->dump());
  }
  EXPECT_EQ((*index->productBodyById("m12"))["allergens"][1].begin().key(), "level");
  EXPECT_EQ((*index->lookup("2020"))["_matched_sell_unit"]["id"], "u");
  // Entry 44 of the made catalog is m45, and its barcode ends in the 44 it was made from.
  EXPECT_EQ(id(index->lookup("6290000000044")), "\"m45\"");

  index = std::make_unique<ProductCatalogIndex>(http, prefs, path);
  QCoro::waitFor(index->load());
  // The texts were taken from the index before the restart, so the new one is held to the answers
  // of the running one as well as to the file.
  ASSERT_EQ(index->syncedCount(), int(answered.size()));
  for (size_t i = 0; i < answered.size(); ++i) {
    const json& b = written->bodies[i];
    const auto body = index->productBodyById(QString::fromStdString(b["id"].dump()).remove('"'));
    ASSERT_TRUE(body) << b.dump();
    EXPECT_EQ(body->dump(), answered[i]);
  }
  EXPECT_EQ(id(index->lookup("2021")), "\"m4\"");
}

// The feed and the menu send a product's same body: the index keeps it once,
// as the menu's row, and answers and writes as an index that keeps its own
// copy does, whichever came first, through a menu whose rows then change or
// go, and a restart.
TEST_F(CodeIndexTest, ABodyTheMenuSentTheSameIsKeptOnceAndOutlivesTheMenu) {
  json all = json::array();
  for (int i = 0; i < 40; ++i) all.push_back(vtest::MenuCatalog::product(i));
  all[5]["price"] = 12.5;  // the forms of the price meet as text
  backend.seed()["products"] = all;
  // Beside it an index over the same menu made of records, which keeps no
  // row as sent and so a copy of every body.
  ProductCatalogIndex copies(http, prefs, dir.filePath("copies.json"));
  // Parsing the rows into records gives up the form in which they were sent, which is what keeps
  // this index from sharing them.
  const auto menuOf = [](const std::vector<json>& rows) {
    QList<ProductRef> records;
    for (const json& r : rows) records.append(std::make_shared<Products>(Products::fromJson(r)));
    return records;
  };
  const auto sameAnswers = [&](const char* when) {
    for (const json& p : all) {
      const QString pid = QString::fromStdString(p["id"]);
      // A missing body is dumped as null on both sides, so the two indexes also have to agree on
      // what they do not find.
      EXPECT_EQ(index->productBodyById(pid).value_or(json()).dump(), copies.productBodyById(pid).value_or(json()).dump())
          << when << " " << p["id"];
      const std::string code = p["barcode"];
      EXPECT_EQ(index->lookup(QString::fromStdString(code)).value_or(json()).dump(),
                copies.lookup(QString::fromStdString(code)).value_or(json()).dump()) << when << " " << code;
    }
    EXPECT_EQ(index->scaleProduct("10027").value_or(json()).dump(), copies.scaleProduct("10027").value_or(json()).dump()) << when;
  };

  std::vector<json> rows(all.begin(), all.end());
  for (const bool menuFirst : {true, false}) {
    SCOPED_TRACE(menuFirst ? "the menu first" : "the feed first");
    rows.assign(all.begin(), all.end());
    // Clearing keeps the menu absorbed before. In the second round the sync therefore first meets
    // the changed menu of the first round, and the full menu arrives after it.
    mtest::wait(index->clear());
    mtest::wait(copies.clear());
    if (menuFirst) index->absorbMenu(packMenuRows(rows));
    copies.absorbMenuProducts(menuOf(rows));
    ASSERT_TRUE(sync(true));
    ASSERT_TRUE(mtest::wait(copies.sync(true)));
    if (!menuFirst) index->absorbMenu(packMenuRows(rows));
    // All 40 bodies are shared, among them the one whose price was a number in the feed, because
    // both forms become the same text.
    EXPECT_EQ(index->syncedAsMenuRows(), 40);
    EXPECT_EQ(copies.syncedAsMenuRows(), 0);
    sameAnswers("kept as the menu's rows");

    // A refetched menu in which one product changed and one went.
    rows[7]["name"] = "Renamed";
    // Row 9 is removed and row 7 renamed, so two different products stop matching and 40 becomes
    // 38.
    rows.erase(rows.begin() + 9);
    index->absorbMenu(packMenuRows(rows));
    copies.absorbMenuProducts(menuOf(rows));
    EXPECT_EQ(index->syncedAsMenuRows(), 38);
    // The synced bodies must not change with the menu. The two products that lost their row have
    // to answer with what the feed sent, as the index of copies does.
    sameAnswers("after the menu changed");
  }
  for (ProductCatalogIndex* i : {index.get(), &copies}) {
    // The same patch goes to both indexes so that they stay comparable. m4 was still shared until
    // now, which brings 38 down to 37.
    i->patchSellUnits("m4", json::parse(R"([{"id":"b","barcode":"2021"}])"));
    QCoro::waitFor(i->flushWrites());
  }
  EXPECT_EQ(index->syncedAsMenuRows(), 37) << "a patched body is the menu's no longer";
  sameAnswers("after a patch");

  // The same file, byte for byte; read again, it answers with the feed's bodies.
  const auto bytesOf = [](const QString& file) {
    QFile f(file);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
  };
  const QByteArray written = bytesOf(path);
  ASSERT_FALSE(written.isEmpty());
  // How a body is kept in memory must leave no trace in the file, or files would differ with the
  // order in which menu and feed arrived.
  EXPECT_EQ(written, bytesOf(dir.filePath("copies.json")));
  const auto decoded = decodeCodeIndex(written);
  ASSERT_TRUE(decoded);
  ASSERT_EQ(decoded->bodies.size(), all.size());
  // This index is given no menu, so each answer comes from the file and shows that shared bodies
  // were written out in full.
  index = std::make_unique<ProductCatalogIndex>(http, prefs, path);
  QCoro::waitFor(index->load());
  for (const json& b : decoded->bodies)
    EXPECT_EQ(index->productBodyById(QString::fromStdString(b["id"])).value_or(json()).dump(), b.dump());
  EXPECT_EQ((*index->lookup("2021"))["_matched_sell_unit"]["id"], "b");
}

// A large catalog that records what it was asked.
class FakeLarge final : public LargeCatalogPort {
 public:
  // The port answers two questions, which tier the store is on and whether the large catalog is in
  // use. The test changes both flags together.
  bool large = true;
  bool isActive = true;
  QStringList calls;
  bool isLargeTierNow() const override { return large; }
  bool active() const override { return isActive; }
  QCoro::Task<void> ensureLoaded() override {
    calls << "ensureLoaded";
    co_return;
  }
  QCoro::Task<Result<Unit>> sync(bool force) override {
    calls << (force ? "sync(force)" : "sync");
    co_return Result<Unit>(Unit{});
  }
  std::optional<json> lookup(const QString& code) override {
    calls << "lookup " + code;
    // No product of the feed has the id "L", so the answer shows by itself that it came from here.
    return json{{"id", "L"}};
  }
  std::optional<json> scaleProduct(const QString& ref) override {
    calls << "scale " + ref;
    return std::nullopt;
  }
  std::optional<json> productBodyById(const QString& id) override {
    calls << "byId " + id;
    return std::nullopt;
  }
  // Not recorded, like allView() below, as the test asks neither of them.
  std::shared_ptr<Products> productById(const QString&) override { return nullptr; }
  CatalogProductList allView() override { return {}; }
};

TEST_F(CodeIndexTest, OnTheLargeTierEveryQuestionGoesToTheLargeCatalog) {
  // The store starts on the small tier, where the index keeps its own copy,
  // and then grows large.
  auto large = std::make_shared<FakeLarge>();
  // Both flags are off before the index is made, so the first sync goes to the back end and gives
  // the index a copy that it can later drop.
  large->large = large->isActive = false;
  index = std::make_unique<ProductCatalogIndex>(http, prefs, path, large);
  ASSERT_TRUE(sync());
  large->large = large->isActive = true;
  // Whatever was asked while the store was small is forgotten, so the list compared below starts
  // with the load on the large tier.
  large->calls.clear();
  QCoro::waitFor(index->load());
  EXPECT_EQ(index->syncedCount(), 0) << "the index drops its own copy";
  EXPECT_TRUE(mtest::wait(index->sync(true)));
  // Still the one request from the small tier: the forced sync was passed on and did not also
  // fetch the feed.
  EXPECT_EQ(backend.requestsTo(kFeed).size(), 1);
  EXPECT_EQ(id(index->lookup("111")), "\"L\"");
  // The answer is dropped, since what matters here is the entry it leaves in the call list.
  index->scaleProduct("42");
  index->productBodyById("2");
  // Ready although the index holds no products of its own, so on this tier readiness does not
  // depend on the synced count.
  EXPECT_TRUE(index->isReady());
  // Compared in order and in full, so a question asked twice, or one passed on with a changed
  // code, would fail.
  EXPECT_EQ(large->calls, (QStringList{"ensureLoaded", "sync(force)", "lookup 111", "scale 42", "byId 2"}));
  // Back on the small tier the file is read again.
  large->large = large->isActive = false;
  QCoro::waitFor(index->load());
  // The id is the feed's number again and not "L". Dropping the copy in memory had left the file
  // in place, so no new sync was needed.
  EXPECT_EQ(id(index->lookup("111")), "1");
}

}  // namespace

}  // namespace vel
