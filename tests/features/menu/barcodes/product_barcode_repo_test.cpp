// The product barcode calls against the fake back end: what is sent, what
// is read from the answers, and the forms the failures take.
#include <gtest/gtest.h>

#include <QCoroTask>
#include <QRegularExpression>
#include <nlohmann/json.hpp>

#include "barcode_routes.h"
#include "core/network/http_helper.h"
#include "fake_backend.h"
#include "features/barcodes/product_barcode_repo.h"
#include "memory_prefs.h"
#include "test_support.h"

namespace vel {
namespace {

using BJson = nlohmann::ordered_json;

// The task is moved into a mutable lambda because a QCoro task cannot be copied, while resultOf
// takes something it can call to get the task. The lambda can hand its task over a single time, so
// each barcodeWait covers exactly one repo call.
template <class T>
T barcodeWait(QCoro::Task<T> task)
{
  return vtest::resultOf([t = std::move(task)]() mutable { return std::move(t); });
}

// The text a failed call threw, or "<none>" when it did not fail.
template <class T>
QString barcodeFailureOf(QCoro::Task<T> task)
{
  // Two exception types are turned into text here. Anything else leaves this function uncaught and
  // fails the test, so an unexpected kind of failure is not mistaken for an expected message. The
  // value of a successful call is dropped.
  try {
    barcodeWait(std::move(task));
  } catch (const ProductBarcodeError& e) {
    return e.text();
  } catch (const PackBarcodeTaken& e) {
    // The prefix keeps this type apart from a ProductBarcodeError carrying the same words.
    // PackSaveRefusals depends on it: a plain error with "The barcode has already been taken."
    // would not match there.
    return QStringLiteral("PackBarcodeTaken:") + e.message();
  }
  return QStringLiteral("<none>");
}

class ProductBarcodeRepoTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // A fatal failure in SetUp makes gtest skip the test body, so no test runs against a client
    // that did not start.
    ASSERT_TRUE(vtest::startClientOn(backend, http));
    vtest::installBarcodeRoutes(backend);
    // The token has to be stored before the first call, because the save test expects the header
    // "Bearer tok". The write is asynchronous, hence the wait.
    prefs.putString("token", "tok").waitForFinished();
    // The units differ on purpose: ids come as a number and as a string, is_active as 0, true or
    // absent, one name_en is absent, and the last unit has no id. The pack tests check how each of
    // these is read and sent back.
    backend.seed()["products"] = BJson::parse(R"([
      {"id": 41, "name": "Tea", "barcode": "6221000000017",
       "barcodes": [{"id": 3, "barcode": "5000000000001", "kind": "supplier"}],
       "sell_units": [
         {"id": 1, "name_ar": "علبة", "name_en": "Box", "factor": 6, "price": "30.00", "barcode": "BOX6", "is_active": 0},
         {"id": "2", "name_ar": "كرتونة", "name_en": "Carton", "factor": 24, "price": "110.00", "barcode": null},
         {"id": 9, "name_ar": "شوال", "factor": 48, "price": "200.00", "barcode": "SACK", "is_active": true},
         {"name_ar": "بدون رقم"}]},
      {"id": 42, "name": "Coffee", "barcode": "6221000000024"}
    ])");
  }

  // Reads the seed at the moment of the call and returns a copy, so it has to be called again
  // after a save to see the new value.
  BJson product(int i) const { return backend.seed()["products"][size_t(i)]; }

  // Declaration order matters: http is built from prefs and repo from http, so each must exist
  // before the next and outlive it on teardown.
  vtest::FakeBackend backend;
  vtest::MemoryPrefs prefs;
  HttpHelper http{prefs};
  ProductBarcodeRepo repo{http};
};

TEST(ProductBarcodeRules, CodeForm)
{
  struct Case {
    QString code;
    bool valid;
  };
  // 64 characters is the longest code accepted; the case that appends one more "7" makes 65 and
  // must be refused.
  const QString max64(64, u'7');
  for (const Case& c : {Case{"Ab-9._z", true}, Case{max64, true}, Case{"", false}, Case{max64 + "7", false},
                        Case{"12 34", false}, Case{QString::fromUtf8("باركود"), false}, Case{"A#1", false},
                        Case{" 12", false}})
    EXPECT_EQ(isValidProductBarcode(c.code), c.valid) << c.code.toStdString();
  const QRegularExpression form("^VLM[0-9]{9}$");
  // The generated part differs between calls, so one draw could fit the form by luck. Many draws
  // make it likelier that a code of the wrong length or with a stray character shows up.
  for (int i = 0; i < 200; ++i) {
    const QString code = internalPackBarcode();
    ASSERT_TRUE(form.match(code).hasMatch()) << code.toStdString();
  }
}

TEST(ProductBarcodeRules, AliasesFromJson)
{
  // Three of the seven entries survive. A missing or empty id, a blank barcode and a non-object
  // are dropped; the numbers 7 and 456 become text, and "  123  " is trimmed. A missing kind reads
  // as "manufacturer", while an unfamiliar one such as "pallet" is kept as sent.
  const auto list = ProductBarcodeAlias::listFrom(BJson::parse(R"([
    {"id": 7, "barcode": "  123  "}, {"barcode": "no id"}, {"id": "", "barcode": "empty id"},
    {"id": "8", "barcode": "   "}, "not an object", {"id": "9", "barcode": 456, "kind": "internal"},
    {"id": "10", "barcode": "X", "kind": "pallet"}
  ])"));
  ASSERT_EQ(list.size(), 3u);
  EXPECT_EQ(list[0], (ProductBarcodeAlias{"7", "123", "manufacturer"}));
  EXPECT_EQ(list[1], (ProductBarcodeAlias{"9", "456", "internal"}));
  EXPECT_EQ(list[2], (ProductBarcodeAlias{"10", "X", "pallet"}));
  // An answer that is not a list gives an empty result, not an exception.
  EXPECT_TRUE(ProductBarcodeAlias::listFrom(BJson::object()).empty());
}

TEST_F(ProductBarcodeRepoTest, MainBarcodeSavesAndGenerates)
{
  barcodeWait(repo.save("41", "NEW-1"));
  EXPECT_EQ(product(0)["barcode"], "NEW-1");
  const auto put = backend.requestsTo("/api/store/product/41", "PUT");
  ASSERT_EQ(put.size(), 1);
  // The body must hold the barcode alone, so saving it cannot overwrite the product's other fields
  // with old values.
  EXPECT_EQ(put[0].json(), (BJson{{"barcode", "NEW-1"}}));
  EXPECT_EQ(put[0].header("Authorization"), "Bearer tok");
  // Another product's code is refused with the back end's own message.
  EXPECT_EQ(barcodeFailureOf(repo.save("41", "6221000000024")), "The barcode has already been taken.");

  EXPECT_FALSE(barcodeWait(repo.generate("41")).isEmpty());
  // value(0) returns a default request when none was sent, so a missing request does not index
  // past the end of the list.
  EXPECT_EQ(backend.requestsTo("/api/store/product/41/generate-barcode", "POST").value(0).json(), BJson::object());
  // All three answers have status 200 but hold no usable code: a blank one, an absent one, and a
  // body that is not an object. Success by status alone is not enough for generate.
  for (const BJson& answer : {BJson{{"data", {{"barcode", "   "}}}}, BJson{{"data", BJson::object()}}, BJson("text")}) {
    backend.enqueue("POST", "/api/store/product/41/generate-barcode", vtest::FakeResponse::json(200, answer));
    EXPECT_EQ(barcodeFailureOf(repo.generate("41")), "error") << answer.dump();
  }
}

TEST_F(ProductBarcodeRepoTest, ExtraBarcodesAddListAndRemove)
{
  auto listed = barcodeWait(repo.aliases("41"));
  ASSERT_EQ(listed.size(), 1u);
  EXPECT_EQ(listed[0], (ProductBarcodeAlias{"3", "5000000000001", "supplier"}));

  const AliasAddResult added = barcodeWait(repo.addAlias("41", "777", "internal"));
  ASSERT_TRUE(added.list);
  ASSERT_EQ(added.list->size(), 2u);
  EXPECT_EQ(added.list->back().barcode, "777");
  EXPECT_EQ(backend.requestsTo("/api/store/product/41/barcodes", "POST").value(0).json(),
            (BJson{{"barcode", "777"}, {"kind", "internal"}}));

  // The id comes from the list in the add's answer, as the new alias did not exist in the seed.
  // Removing it takes the count from 2 back to 1.
  barcodeWait(repo.removeAlias("41", added.list->back().id));
  EXPECT_EQ(barcodeWait(repo.aliases("41")).size(), 1u);
  // Already gone on another device: still removed.
  EXPECT_EQ(barcodeFailureOf(repo.removeAlias("41", added.list->back().id)), "<none>");
  // The queued answer stands in for the route's own. A server error must still surface, unlike the
  // alias that was already gone.
  backend.enqueue("DELETE", "/api/store/product/41/barcodes/3",
                  vtest::FakeResponse::json(500, {{"message", "Server Error"}}));
  EXPECT_EQ(barcodeFailureOf(repo.removeAlias("41", "3")), "Server Error");
}

TEST_F(ProductBarcodeRepoTest, AliasAnswersAndRefusals)
{
  const QString path = "/api/store/product/41/barcodes";
  // This answer has no list, so the result's list stays unset, which differs from an empty list.
  // Of the three warnings one survives, trimmed; the bare string and the blank message are
  // dropped.
  backend.enqueue("POST", path, vtest::FakeResponse::json(200, BJson::parse(R"({
    "warnings": [{"message": "  Looks like an EAN of another maker  "}, "no object", {"message": ""}]})")));
  const AliasAddResult r = barcodeWait(repo.addAlias("41", "888", "manufacturer"));
  EXPECT_FALSE(r.list);
  EXPECT_EQ(r.warnings, QStringList{"Looks like an EAN of another maker"});

  // Taken by the fake's own check, then owner forms the fake cannot make.
  EXPECT_EQ(barcodeFailureOf(repo.addAlias("41", "6221000000024", "manufacturer")), "taken:Coffee");
  struct Case {
    const char* body;
    const char* expected;
  };
  // The cases fix the order of preference: a trimmed owner name first, then the field's first
  // error, then the general message. An empty owner or an empty error list falls through to the
  // next choice.
  for (const Case& c : {Case{R"({"error_code": "barcode_taken", "owner": {"name": "  Tea pack "}})", "taken:Tea pack"},
                        Case{R"({"error_code": "barcode_taken", "owner": {}, "message": "Taken"})", "Taken"},
                        Case{R"({"errors": {"barcode": ["Too long"]}, "message": "Invalid"})", "Too long"},
                        Case{R"({"errors": {"barcode": []}, "message": "Invalid"})", "Invalid"}}) {
    backend.enqueue("POST", path, vtest::FakeResponse::json(422, BJson::parse(c.body)));
    EXPECT_EQ(barcodeFailureOf(repo.addAlias("41", "999", "manufacturer")), c.expected) << c.body;
  }
}

TEST_F(ProductBarcodeRepoTest, PackSaveSendsEveryUnitWithOneChanged)
{
  const auto packs = barcodeWait(repo.packs("41"));
  ASSERT_EQ(packs.size(), 3u);  // the unit without an id is dropped
  const auto units = barcodeWait(repo.savePackBarcode("41", "2", "VLM000000012"));
  const auto put = backend.requestsTo("/api/store/product/41", "PUT");
  ASSERT_EQ(put.size(), 1);
  const BJson sent = put[0].json()["units"];
  // savePackBarcode returns the very units it sent, so a caller can use them without reading the
  // product again.
  EXPECT_EQ(sent, BJson(units));
  // Comparing dumps checks key order and value types too. The seed is normalised on the way: id 1
  // becomes "1", is_active 0 becomes false, an absent is_active becomes true and an absent name_en
  // becomes null.
  EXPECT_EQ(sent.dump(), BJson::parse(R"([
    {"id": "1", "name_ar": "علبة", "name_en": "Box", "factor": 6, "price": "30.00", "barcode": "BOX6", "is_active": false},
    {"id": "2", "name_ar": "كرتونة", "name_en": "Carton", "factor": 24, "price": "110.00", "barcode": "VLM000000012",
     "is_active": true},
    {"id": "9", "name_ar": "شوال", "name_en": null, "factor": 48, "price": "200.00", "barcode": "SACK", "is_active": true}
  ])").dump());
}

TEST_F(ProductBarcodeRepoTest, PackSaveRefusals)
{
  backend.seed()["barcode_faults"] = {{"pack_taken", 1}};
  EXPECT_EQ(barcodeFailureOf(repo.savePackBarcode("41", "9", "VLM111111111")),
            "PackBarcodeTaken:The barcode has already been taken.");
  // A 422 naming only another field of the units is that field's message.
  backend.enqueue("PUT", "/api/store/product/41", vtest::FakeResponse::json(422, BJson::parse(R"({
    "message": "Invalid", "errors": {"units.0.barcode": [], "units.2.name_ar": ["The name is required."]}})")));
  // The barcode field is named but its list is empty, so this is not a taken code. The first field
  // with a message supplies the text, and the failure is an ordinary ProductBarcodeError.
  EXPECT_EQ(barcodeFailureOf(repo.savePackBarcode("41", "9", "VLM111111111")), "The name is required.");
  // Removed on another device: nothing is written.
  backend.clearRequests();
  // Id 77 matches none of the units 1, 2 and 9, so the save stops before its PUT.
  EXPECT_EQ(barcodeFailureOf(repo.savePackBarcode("41", "77", "VLM111111111")), "packGone");
  EXPECT_TRUE(backend.requestsTo("/api/store/product/41", "PUT").isEmpty());
  EXPECT_EQ(barcodeFailureOf(repo.packs("404")), "Product not found");
}

TEST_F(ProductBarcodeRepoTest, OddIdsStayOneSegmentAndNoAnswerNeedsNet)
{
  // If the slashes reached the path as they are, "41/../42" could resolve to product 42. The first
  // check accepts any failure; the next one shows that product 42 was not asked for.
  EXPECT_NE(barcodeFailureOf(repo.aliases("41/../42")), "<none>");
  EXPECT_TRUE(backend.requestsTo("/api/store/product/42/barcodes").isEmpty());
  EXPECT_EQ(barcodeFailureOf(repo.save("", "X")), "error");
  // Stopping the back end comes last because no later call in the test can get an answer.
  backend.stop();
  EXPECT_EQ(barcodeFailureOf(repo.aliases("41")), "needsNet");
  EXPECT_EQ(barcodeFailureOf(repo.savePackBarcode("41", "2", "X")), "needsNet");
}

}  // namespace
}  // namespace vel
