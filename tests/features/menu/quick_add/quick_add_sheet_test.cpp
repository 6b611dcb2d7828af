// The quick add and starter menu sheets' state against the fake back end:
// the default category made once and reused, a form that blocks saving and
// sends nothing, the retry of a save whose answer was lost (one product,
// one key), the server's reasons, and a starter menu applied once through a
// lost answer.
#include <gtest/gtest.h>

#include <QSet>

#include "core/helpers/cache_helper.h"
#include "memory_prefs.h"
#include "core/i18n/app_i18n.h"
#include "core/network/http_helper.h"
#include "fake_backend.h"
#include "features/menu/presentation/quick_add_sheet_model.h"
#include "features/menu/presentation/starter_menu_sheet_model.h"
#include "onboarding_routes.h"
#include "quick_add_test_till.h"
#include "test_support.h"

namespace {

using Json = nlohmann::ordered_json;

// Gives each test a back end with no products or categories and an English till signed in to store
// 1, branch 11. The order of the fields matters: prefs comes before till because till's helper is
// built from it, and members go away in reverse order. Sheets are locals of the tests, so they end
// before the till they hold.
class QuickAddSheetTest : public ::testing::Test {
 protected:
  vtest::MemoryPrefs prefs;
  void SetUp() override
  {
    backend.seed()["products"] = Json::array();
    backend.seed()["categories"] = Json::array();
    vtest::installOnboardingRoutes(backend);
    // A failed assertion here also keeps the test body from running, so no test goes on without a
    // client.
    ASSERT_TRUE(vtest::startClientOn(backend, till.http()));
    // Each write is waited for, so no request can start before the token and the ids are stored.
    for (const auto& [k, v] : std::initializer_list<std::pair<const char*, const char*>>{
             {"token", "tok"}, {"storeId", "1"}, {"branchId", "11"}, {"lang", "en"}})
      prefs.putString(k, v).waitForFinished();
    // The tests compare error texts word for word, so the language is fixed.
    vel::I18n::instance().setCurrentLanguage("en");
  }
  // Fills the form and saves; returns once the save has ended (the sheet
  // idle again, or asked to close).
  void saveForm(vel::QuickAddSheetModel& sheet, const QString& name, const QString& price, bool another)
  {
    // A save that closes the sheet and one that leaves it open end differently, so the wait below
    // accepts either sign.
    bool closing = false;
    const auto link = QObject::connect(&sheet, &vel::QuickAddSheetModel::closeRequested, [&] { closing = true; });
    sheet.setName(name);
    sheet.setPrice(price);
    sheet.save(another);
    const bool ended = vtest::waitUntil([&] { return !sheet.saving() || closing; }, std::chrono::seconds(10));
    // The lambda writes to a local of this helper. A sheet that outlives the call and closes
    // later, as in the lost answer test, would otherwise write to a variable that is gone.
    QObject::disconnect(link);
    // A fatal assertion only leaves this helper, so callers wrap it in ASSERT_NO_FATAL_FAILURE to
    // stop the test too.
    ASSERT_TRUE(ended);
  }
  QList<vtest::FakeRequest> productPosts() { return backend.requestsTo("/api/store/product", "POST"); }

  vtest::FakeBackend backend;
  vtest::QuickAddTestTill till{prefs};
};

TEST_F(QuickAddSheetTest, AStoreWithoutCategoriesGetsOursOnceAndFilesEveryProductThere)
{
  vel::QuickAddSheetModel sheet(till, nullptr);
  // The till's list holds only its "All" entry with id "0", which does not count as a category to
  // file under.
  EXPECT_FALSE(sheet.hasCategories());
  int closed = 0;
  QObject::connect(&sheet, &vel::QuickAddSheetModel::closeRequested, [&] { ++closed; });

  // With another set to true the sheet stays open for the next product, so closed is still 0 after
  // both saves. The blanks around the name are gone in the request checked below.
  ASSERT_NO_FATAL_FAILURE(saveForm(sheet, " Mint tea ", "12.5", true));
  EXPECT_EQ(sheet.error(), "");
  EXPECT_EQ(sheet.savedCount(), 1);
  EXPECT_EQ(sheet.name(), "");  // cleared for the next one
  ASSERT_NO_FATAL_FAILURE(saveForm(sheet, "Coffee", "9", true));
  EXPECT_EQ(sheet.savedCount(), 2);
  EXPECT_EQ(closed, 0);

  const auto categoryPosts = backend.requestsTo("/api/store/category", "POST");
  // The test till's refresh only counts and its list still has just "All", so the second save
  // cannot have found the new category there.
  ASSERT_EQ(categoryPosts.size(), 1);
  const Json category = categoryPosts[0].json();
  EXPECT_EQ(category["name_en"], "Our products");
  EXPECT_GE(category["reference_number"].get<qint64>(), 1000000);
  EXPECT_LE(category["reference_number"].get<qint64>(), 1899999);

  const auto posts = productPosts();
  ASSERT_EQ(posts.size(), 2);
  // dump() turns the seeded id into text, since the product request carries category_id as a
  // string.
  const std::string categoryId = backend.seed()["categories"][0]["id"].dump();
  EXPECT_EQ(posts[0].json()["name_ar"], "Mint tea");
  EXPECT_EQ(posts[0].json()["price"], 12.5);
  EXPECT_EQ(posts[0].json()["category_id"], categoryId);
  EXPECT_EQ(posts[1].json()["category_id"], categoryId);
  // Two products, two keys.
  EXPECT_NE(posts[0].header("Idempotency-Key"), posts[1].header("Idempotency-Key"));
  EXPECT_EQ(vtest::onboardingCreatedProducts(backend), 2);
  // The catalog is reloaded after each saved product, not once when the sheet closes.
  EXPECT_EQ(till.catalogRefreshes, 2);
}

TEST_F(QuickAddSheetTest, AnIncompleteFormSendsNothing)
{
  // With a real category at hand, only the name or the price can be what blocks the save.
  till.loaded.push_back({"4", "Coffee", "", ""});
  vel::QuickAddSheetModel sheet(till, nullptr);
  EXPECT_EQ(sheet.nameError(), "");  // nothing shown before the cashier edits
  // A blank name, a zero price, no price and a lone decimal point are each refused within save()
  // itself, so saving() can be checked straight after the call.
  for (const auto& [name, price] : std::vector<std::pair<QString, QString>>{{"   ", "5"}, {"Tea", "0"}, {"Tea", ""}, {"Tea", "."}}) {
    sheet.setName(name);
    sheet.setPrice(price);
    sheet.save(false);
    EXPECT_FALSE(sheet.saving());
  }
  EXPECT_EQ(sheet.priceError(), "Enter a price above 0");
  sheet.setName(" ");
  EXPECT_EQ(sheet.nameError(), "Enter the product name");
  // Lets queued work run first, so a request started late would still be seen by the check.
  vtest::drainEvents();
  EXPECT_TRUE(backend.requests().isEmpty());
}

TEST_F(QuickAddSheetTest, ASaveWhoseAnswerWasLostIsSentAgainUnderItsKey)
{
  backend.seed()["categories"] = Json::parse(R"([{"id": 4, "name": "Coffee"}])");
  till.loaded.push_back({"4", "Coffee", "", ""});
  // The back end creates the product but its answer is dropped, which to the till looks like a
  // failed save.
  vtest::setOnboardingFaults(backend, {{"drop_product_answers", 1}});
  vel::QuickAddSheetModel sheet(till, nullptr);
  EXPECT_EQ(sheet.categoryId(), "4");
  // One int tells three states apart: -1 is not closed, 0 is closed with false, 1 is closed with
  // true.
  int closedWith = -1;
  QObject::connect(&sheet, &vel::QuickAddSheetModel::closeRequested, [&](bool r) { closedWith = r; });

  ASSERT_NO_FATAL_FAILURE(saveForm(sheet, "Tea", "8", false));
  // The back end made it, the till never heard: the form stays with a reason.
  EXPECT_NE(sheet.error(), "");
  EXPECT_EQ(sheet.name(), "Tea");
  EXPECT_EQ(closedWith, -1);
  EXPECT_EQ(vtest::onboardingCreatedProducts(backend), 1);

  // The form is not touched between the tries, so this save belongs to the same product and must
  // carry the same key.
  sheet.save(false);
  ASSERT_TRUE(vtest::waitUntil([&] { return closedWith != -1; }, std::chrono::seconds(10)));
  EXPECT_EQ(closedWith, 1);
  EXPECT_EQ(vtest::onboardingCreatedProducts(backend), 1);
  EXPECT_EQ(backend.seed()["products"].size(), 1u);
  QSet<QByteArray> keys;
  for (const auto& r : productPosts()) keys << r.header("Idempotency-Key");
  // The client may resend a lost request itself, so the number of posts has only a lower bound;
  // the number of keys is exact.
  EXPECT_GE(productPosts().size(), 2);
  EXPECT_EQ(keys.size(), 1);
  // Posts that all lacked the header would also make a set of one, so the empty key is ruled out.
  EXPECT_FALSE(keys.contains(QByteArray()));
  EXPECT_GE(backend.idempotentReplays(), 1);
}

TEST_F(QuickAddSheetTest, TheServersReasonShowsAndAChangedFormGetsANewKey)
{
  backend.seed()["categories"] = Json::parse(R"([{"id": 4, "name": "Coffee"}])");
  till.loaded.push_back({"4", "Coffee", "", ""});
  vel::QuickAddSheetModel sheet(till, nullptr);

  vtest::setOnboardingFaults(backend, {{"product_status", 403}});
  ASSERT_NO_FATAL_FAILURE(saveForm(sheet, "Tea", "8", false));
  EXPECT_EQ(sheet.error(), "Your account cannot add products. Ask the store owner.");
  vtest::setOnboardingFaults(backend, {{"product_status", 422}});
  ASSERT_NO_FATAL_FAILURE(saveForm(sheet, "Tea", "8", false));
  EXPECT_EQ(sheet.error(), "The name has already been taken.");

  // A refusal settles the key: the same form asked again is a new request.
  vtest::setOnboardingFaults(backend, Json::object());
  ASSERT_NO_FATAL_FAILURE(saveForm(sheet, "Tea", "8", false));
  EXPECT_EQ(sheet.error(), "");
  const auto posts = productPosts();
  // Exactly three posts means that each refusal was sent once and not retried by the client.
  ASSERT_EQ(posts.size(), 3);
  EXPECT_NE(posts[0].header("Idempotency-Key"), posts[2].header("Idempotency-Key"));
  EXPECT_EQ(vtest::onboardingCreatedProducts(backend), 1);
}

TEST_F(QuickAddSheetTest, ACategoryAnswerWithoutAnIdSavesNothing)
{
  // The status says created but the id is null. Without an id there is no category to file the
  // product under, so the save must end before the product request.
  backend.on("POST", "/api/store/category",
             [](const vtest::FakeRequest&) { return vtest::FakeResponse::json(201, {{"category", {{"id", nullptr}}}}); });
  vel::QuickAddSheetModel sheet(till, nullptr);
  ASSERT_NO_FATAL_FAILURE(saveForm(sheet, "Tea", "8", false));
  EXPECT_NE(sheet.error(), "");
  EXPECT_TRUE(productPosts().isEmpty());
}

// Reuses the fixture's set-up and only gives the starter menu tests a suite name of their own.
class StarterMenuSheetTest : public QuickAddSheetTest {};

TEST_F(StarterMenuSheetTest, ListsThePresetsOrSaysThereAreNone)
{
  vel::StarterMenuSheetModel sheet(till, nullptr);
  // The sheet counts as loading before load() is called, so an empty list is not yet taken for
  // "none".
  EXPECT_TRUE(sheet.loading());
  sheet.load();
  ASSERT_TRUE(vtest::waitUntil([&] { return !sheet.loading(); }));
  ASSERT_EQ(sheet.presetCount(), 2);
  EXPECT_EQ(sheet.presetList()[0].key, "cafe");
  EXPECT_EQ(sheet.presets()->rowCount(), 2);

  // The only entry has no key and could not be applied, so it is left out: no presets, and no
  // error either.
  backend.reply("GET", "/api/store/onboarding/catalog-presets", 200, Json::parse(R"({"data": [{"label_en": "x"}]})"));
  sheet.load();
  ASSERT_TRUE(vtest::waitUntil([&] { return !sheet.loading(); }));
  EXPECT_EQ(sheet.presetCount(), 0);
  EXPECT_EQ(sheet.error(), "");

  // A failed load keeps what was shown and says why.
  backend.reply("GET", "/api/store/onboarding/catalog-presets", 200, Json::parse(R"({"data": [{"key": "k"}]})"));
  // Loads one usable preset first, so that a list kept through the failure differs from an empty
  // one.
  sheet.load();
  ASSERT_TRUE(vtest::waitUntil([&] { return !sheet.loading(); }));
  backend.reply("GET", "/api/store/onboarding/catalog-presets", 500, Json{{"message", "down"}});
  sheet.load();
  ASSERT_TRUE(vtest::waitUntil([&] { return !sheet.loading(); }));
  EXPECT_EQ(sheet.presetCount(), 1);
  EXPECT_NE(sheet.error(), "");
}

TEST_F(StarterMenuSheetTest, AnApplyWhoseAnswerWasLostLoadsTheMenuOnce)
{
  vtest::setOnboardingFaults(backend, {{"drop_apply_answers", 1}});
  vel::StarterMenuSheetModel sheet(till, nullptr);
  sheet.load();
  ASSERT_TRUE(vtest::waitUntil([&] { return !sheet.loading(); }));
  bool closed = false;
  // Only a close that reports true sets the flag.
  QObject::connect(&sheet, &vel::StarterMenuSheetModel::closeRequested, [&](bool r) { closed = r; });

  // The key is set before apply() returns, which is what lets the sheet turn away the two calls
  // that follow.
  sheet.apply("cafe");
  EXPECT_EQ(sheet.applyingKey(), "cafe");
  // While one applies, nothing else starts.
  sheet.apply("bakery");
  sheet.load();
  EXPECT_EQ(sheet.applyingKey(), "cafe");
  EXPECT_FALSE(sheet.loading());
  ASSERT_TRUE(vtest::waitUntil([&] { return !sheet.applying(); }, std::chrono::seconds(10)));
  EXPECT_NE(sheet.error(), "");
  EXPECT_FALSE(closed);

  sheet.apply("cafe");
  ASSERT_TRUE(vtest::waitUntil([&] { return closed; }, std::chrono::seconds(10)));
  // Two tries leave three products in all; a menu loaded twice would give more.
  EXPECT_EQ(vtest::onboardingCreatedProducts(backend), 3);
  // Every try of that preset went under one key (the client may retry a
  // lost answer itself too).
  const auto applies = backend.requestsTo("/api/store/onboarding/catalog-presets/cafe/apply", "POST");
  ASSERT_GE(applies.size(), 2);
  for (const auto& a : applies) EXPECT_EQ(a.header("Idempotency-Key"), applies[0].header("Idempotency-Key"));
  EXPECT_FALSE(applies[0].header("Idempotency-Key").isEmpty());
  EXPECT_TRUE(backend.requestsTo("/api/store/onboarding/catalog-presets/bakery/apply").isEmpty());
  // The try that ended in an error did not reload the catalog, only the one that closed the sheet.
  EXPECT_EQ(till.catalogRefreshes, 1);
}

}  // namespace
