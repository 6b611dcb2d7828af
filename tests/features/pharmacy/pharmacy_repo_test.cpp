// The barcode lookup's two paths, the sellable rule and the expiry rule.
#include <gtest/gtest.h>

#include "core/helpers/cache_helper.h"
#include "memory_prefs.h"
#include "core/network/http_helper.h"
#include "core/time/clock.h"
#include "features/pharmacy/data/pharmacy_repo.h"
#include "pharmacy_fixture.h"

namespace vel {
namespace {

using Json = nlohmann::ordered_json;

class PharmacyLookupTest : public vtest::PharmacyBackendTest {
 protected:
  static constexpr const char* kFirst = "/api/store/product/barcode/628";
  static constexpr const char* kSecond = "/api/store/pharmacy/products/barcode/628";
  static vtest::FakeResponse dropped()
  {
    vtest::FakeResponse r;
    r.dropWithoutResponse = true;
    return r;
  }
  int asked(const char* path) { return int(backend.requestsTo(QString::fromLatin1(path)).size()); }
  PharmacyRepo repo{http, prefs};
};

TEST_F(PharmacyLookupTest, ThePharmacyCatalogueAnswersWhenTheStoreHasNoSuchCode)
{
  backend.enqueue("GET", kFirst, vtest::FakeResponse::json(404, {{"message", "Product not found"}}));
  backend.enqueue("GET", kSecond,
                  vtest::FakeResponse::json(200, {{"data", {{"id", 77}, {"name", "Panadol"}}},
                                                  {"matched_barcode", {{"barcode", "628"}}}}));
  const auto found = vtest::resultOf([&] { return repo.lookupBarcode(QStringLiteral("628")); });
  ASSERT_TRUE(found);
  EXPECT_EQ((*found)["id"], 77);
  EXPECT_EQ((*found)["_matched_barcode"]["barcode"], "628") << "the marker the scanned-line resolver reads";
  EXPECT_FALSE(repo.offline());
}

TEST_F(PharmacyLookupTest, NoAnswerEndsTheLookupAsOffline)
{
  // No answer on the first path (the client tries a dropped request once
  // more itself): the second is never asked.
  backend.on("GET", "/api/store/product/barcode/:code", [](const vtest::FakeRequest&) { return dropped(); });
  EXPECT_THROW(vtest::resultOf([&] { return repo.lookupBarcode(QStringLiteral("628")); }),
               BarcodeLookupOfflineException);
  EXPECT_EQ(asked(kSecond), 0);
  EXPECT_TRUE(repo.offline());
  // The first path misses, the second gets no answer.
  backend.clearRequests();
  backend.reply("GET", "/api/store/product/barcode/:code", 404, Json{{"message", "nope"}});
  backend.on("GET", "/api/store/pharmacy/products/barcode/:code", [](const vtest::FakeRequest&) { return dropped(); });
  EXPECT_THROW(vtest::resultOf([&] { return repo.lookupBarcode(QStringLiteral("628")); }),
               BarcodeLookupOfflineException);
  EXPECT_EQ(asked(kFirst), 1);
  EXPECT_GE(asked(kSecond), 1);
}

TEST_F(PharmacyLookupTest, ScaleLabelRefusalsEndTheLookupOthersFallThrough)
{
  backend.enqueue("GET", kFirst,
                  vtest::FakeResponse::json(422, {{"message", "bad"}, {"error_code", "scale_label_check_digit"}}));
  try {
    vtest::resultOf([&] { return repo.lookupBarcode(QStringLiteral("628")); });
    ADD_FAILURE() << "a scale label refusal throws";
  } catch (const InvalidScaleBarcodeException& e) {
    EXPECT_EQ(e.errorCode, QStringLiteral("scale_label_check_digit"));
  }
  EXPECT_EQ(asked(kSecond), 0);

  // Any other 422 in a store that does not sell by weight, a code sent as
  // a number among them: the second path.
  for (const Json& code : {Json("other"), Json(42)}) {
    backend.clearRequests();
    backend.enqueue("GET", kFirst, vtest::FakeResponse::json(422, {{"message", "bad"}, {"error_code", code}}));
    backend.enqueue("GET", kSecond, vtest::FakeResponse::json(404, {{"message", "nope"}}));
    EXPECT_FALSE(vtest::resultOf([&] { return repo.lookupBarcode(QStringLiteral("628")); })) << code.dump();
    EXPECT_EQ(asked(kSecond), 1) << code.dump();
  }

  backend.enqueue("GET", kFirst,
                  vtest::FakeResponse::json(404, {{"message", "unknown"},
                                                  {"error_code", "scale_label_unknown_item"},
                                                  {"item_ref", "00412"}}));
  try {
    vtest::resultOf([&] { return repo.lookupBarcode(QStringLiteral("628")); });
    ADD_FAILURE() << "an unknown scale item throws";
  } catch (const InvalidScaleBarcodeException& e) {
    EXPECT_EQ(e.errorCode, QStringLiteral("scale_label_unknown_item"));
    EXPECT_EQ(e.itemRef, QStringLiteral("00412"));
  }
}

TEST_F(PharmacyLookupTest, AnAnswerWithoutAProductMapIsNoProduct)
{
  backend.enqueue("GET", kFirst, vtest::FakeResponse::json(200, {{"data", nullptr}}));
  backend.enqueue("GET", kSecond, vtest::FakeResponse::json(200, {{"data", Json::array({{{"id", 77}}})}}));
  EXPECT_FALSE(vtest::resultOf([&] { return repo.lookupBarcode(QStringLiteral("628")); }));
  EXPECT_EQ(asked(kSecond), 1) << "a null data tries the second path";
  EXPECT_FALSE(repo.offline());
}

TEST_F(PharmacyLookupTest, TheCodeIsOnePathSegment)
{
  backend.enqueue("GET", "/api/store/product/barcode/a/b", vtest::FakeResponse::json(500, {}));
  vtest::resultOf([&] { return repo.lookupBarcode(QStringLiteral("a/b")); });
  ASSERT_FALSE(backend.requests().isEmpty());
  EXPECT_EQ(backend.requests().front().encodedPath, QStringLiteral("/api/store/product/barcode/a%2Fb"));

  // A code that would name the path above it is no product and asks
  // nothing.
  backend.clearRequests();
  for (const char* code : {".", "..", "", "  "}) {
    EXPECT_FALSE(vtest::resultOf([&] { return repo.lookupBarcode(QString::fromLatin1(code)); })) << code;
    EXPECT_FALSE(repo.offline()) << code;
  }
  EXPECT_TRUE(backend.requests().isEmpty());
}

TEST(PharmacyMarkersTest, TheLookupAnswerBecomesTheProductWithItsMarkers)
{
  const Json answer{{"data", {{"id", 5}}},
                    {"matched_variant", {{"id", 9}}},
                    {"matched_sell_unit", {{"id", 3}}},
                    {"variable_measure", {{"unit", "kg"}}}};
  const auto product = PharmacyRepo::productFromLookupResponse(answer);
  ASSERT_TRUE(product);
  EXPECT_EQ((*product)["_matched_variant"]["id"], 9);
  EXPECT_EQ((*product)["_matched_sell_unit"]["id"], 3);
  EXPECT_EQ((*product)["_weight_scan"], answer) << "the whole answer";
  EXPECT_FALSE(product->contains("_matched_barcode"));
  EXPECT_FALSE(PharmacyRepo::productFromLookupResponse(Json{{"data", "x"}}));
  EXPECT_FALSE(PharmacyRepo::productFromLookupResponse(Json::array()));
}

TEST(PharmacySellableTest, QuantityAndExpiryDecide)
{
  const QDateTime now(QDate(2026, 3, 5), QTime(15, 0));
  struct Case {
    Json batch;
    bool sellable;
  };
  const Case cases[] = {
      {{{"quantity", 0}}, false},
      {{{"quantity", -1}}, false},
      {{{"quantity", "lots"}}, false},
      {{{"quantity", "3 boxes"}}, false},
      {{{"quantity", 1e308}}, false},
      {{{"quantity", "1e308"}}, false},
      {{{"quantity", 9007199254740992.0}}, true},
      {{{"quantity", Json::array({3})}}, false},
      {{{"batch_number", "L1"}}, false},
      {{{"quantity", "3"}}, true},
      {{{"quantity", 3}, {"expiry_date", "2026-03-05"}}, true},
      {{{"quantity", 3}, {"expiry_date", "2026-03-04"}}, false},
      {{{"quantity", 3}, {"expiry_date", "2026-03-04T23:00:00"}}, false},
      {{{"quantity", 3}, {"expiry_date", "not a date"}}, true},
      {{{"quantity", 3}, {"expiry_date", "31/02/2026"}}, true},
      {{{"quantity", 0.5}, {"expiry_date", "  "}}, true},
  };
  for (const Case& c : cases) EXPECT_EQ(isSellableBatch(c.batch, now), c.sellable) << c.batch.dump();
}

TEST(PharmacySellableTest, ABoxThatExpiresTodayIsStillSold)
{
  const QDateTime now(QDate(2026, 3, 5), QTime(23, 59));
  EXPECT_FALSE(isPastExpiry(std::optional<QDateTime>(QDateTime(QDate(2026, 3, 5), QTime(0, 0))), now));
  EXPECT_TRUE(isPastExpiry(std::optional<QDateTime>(QDateTime(QDate(2026, 3, 4), QTime(23, 59))), now));
  EXPECT_FALSE(isPastExpiry(std::optional<QDateTime>(), now));
  EXPECT_TRUE(isPastExpiry(std::optional<QDate>(QDate(2020, 1, 1))));
}

TEST_F(PharmacyLookupTest, BatchesAreAskedSellableAndFilteredAgain)
{
  seedBatches("7", Json::array({{{"id", 1}, {"batch_number", "A"}, {"quantity", 4}, {"expiry_date", "2099-01-01"}},
                                {{"id", 2}, {"batch_number", "B"}, {"quantity", 0}}}));
  // The server's own filter is applied again: a batch it let through
  // with nothing left is dropped on the till.
  backend.enqueue("GET", "/api/store/pharmacy/batches",
                  vtest::FakeResponse::json(200, {{"data", Json::array({{{"id", 1}, {"quantity", 4}},
                                                                        {{"id", 2}, {"quantity", 0}},
                                                                        "not a batch"})}}));
  const auto read = [this] { return PharmacyRepo::batchesForProduct(http, QStringLiteral("7")); };
  const auto batches = vtest::resultOf(read);
  ASSERT_EQ(batches.size(), 1u);
  EXPECT_EQ(batches[0]["id"], 1);
  const auto sent = backend.requestsTo(QStringLiteral("/api/store/pharmacy/batches"));
  ASSERT_EQ(sent.size(), 1);
  EXPECT_EQ(sent[0].query.queryItemValue("product_id"), "7");
  EXPECT_EQ(sent[0].query.queryItemValue("per_page"), "50");
  EXPECT_EQ(sent[0].query.queryItemValue("sellable"), "1");

  backend.enqueue("GET", "/api/store/pharmacy/batches", vtest::FakeResponse::json(200, {{"data", {{"id", 1}}}}));
  EXPECT_TRUE(vtest::resultOf(read).empty());
  backend.enqueue("GET", "/api/store/pharmacy/batches", vtest::FakeResponse::json(500, {}));
  EXPECT_THROW(vtest::resultOf(read), PharmacyBatchReadFailed);
}

}  // namespace
}  // namespace vel
