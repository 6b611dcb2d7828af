// The small-store menu: pages fetched from the fake back end, the disk copy
// per scope, what is shown when, and the local filters.
#include <gtest/gtest.h>

#include <algorithm>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <nlohmann/json.hpp>

#include "catalog_routes.h"
#include "memory_prefs.h"
#include "core/helpers/cache_helper.h"
#include "core/kitchen_send/product_routes.h"
#include "core/network/http_helper.h"
#include "core/time/clock.h"
#include "fake_backend.h"
#include "features/menu/data/catalog_files.h"
#include "features/menu/data/menu_catalog_repo.h"
#include "features/menu/data/menu_record_sharing.h"
#include "features/menu/data/product_catalog_index.h"
#include "core/catalog/product_model.h"
#include "features/menu/domain/menu_list.h"
#include "menu_test_support.h"

namespace vel {
using json = nlohmann::ordered_json;

namespace {

const QString kPath = "/api/store/product";

// A file that can't be opened reads as empty bytes, so the callers' startsWith checks fail as
// ordinary expectations.
QByteArray repoReadAll(const QString& path)
{
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// No list and an empty list both come out empty here, so callers that must tell them apart check
// the optional itself. A record without an id still takes its place, as "<null>".
QStringList ids(const std::optional<MenuList>& list)
{
  QStringList out;
  if (list)
    for (const auto& p : list->products()) out << p->id.value_or("<null>");
  return out;
}

// Each case gets its own back end, directory, preferences, index and repository. The member order
// matters: http is built on prefs, and since members are destroyed in reverse, the repository goes
// before the index, the http helper and the directory it was built with.
class MenuCatalogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(vtest::startClientOn(backend, http));
    vtest::installCatalogRoutes(backend);
    // Each write is waited for because scopeFor, at the end of this set-up, reads these values
    // back to make the scope.
    for (const auto& [k, v] : std::initializer_list<std::pair<const char*, const char*>>{
             {"token", "tok"}, {"storeId", "1"}, {"branchId", "11"}, {"lang", "en"}})
      prefs.putString(k, v).waitForFinished();
    // At 100 products a page, 250 make three pages of 100, 100 and 50; the page counts in the
    // cases below rest on this.
    backend.seed()["products"] = vtest::generatedProducts(250);
    index = std::make_shared<ProductCatalogIndex>(http, prefs, dir.filePath("index.json"));
    repo = std::make_unique<MenuCatalogRepo>(http, index, dir.path());
    scope = MenuCatalogRepo::scopeFor(prefs, 0);
  }

  // Runs one refetch of the fixture's scope to its end. When the repository declines to start one,
  // the case is marked failed and a failure is returned, so a caller that expects no refetch must
  // call repo->revalidate itself.
  Result<bool> revalidate(bool force = false, std::function<void()> onFirstPage = {}) {
    auto task = repo->revalidate(scope, force, std::move(onFirstPage));
    if (!task) {
      ADD_FAILURE() << "no refetch started";
      return Result<bool>(LocalFailures("no refetch"));
    }
    auto r = mtest::wait(std::move(*task));
    // The disk copy is written apart from the fetch's result; waiting here lets a case read the
    // cache file, or open a second repository on it, right after this returns.
    QCoro::waitFor(repo->flushWrites());
    return r;
  }
  // In page order: pages after the first are asked in groups at once, and a
  // group's requests may arrive in any order.
  QList<int> pagesAsked() const {
    QList<int> out;
    // Counts every request to the path since the last clearRequests, repeats included, so two full
    // fetches of three pages give six entries.
    for (const auto& r : backend.requestsTo(kPath)) out << r.query.queryItemValue("page").toInt();
    std::sort(out.begin(), out.end());
    return out;
  }
  // Every page answers with a full page of 100 and this meta.
  void serveFullPages(const json& lastPage) {
    backend.on("GET", kPath, [lastPage](const vtest::FakeRequest& req) {
      const int page = req.query.queryItemValue("page").toInt();
      json rows = json::array();
      // Ids differ from page to page (page 1 gives 1000 to 1099, page 2 gives 2000 to 2099), so no
      // row is dropped as a repeat and the list's size is pages times 100.
      for (int i = 0; i < 100; ++i) rows.push_back({{"id", page * 1000 + i}, {"name", "p"}});
      json body = {{"products", rows}, {"meta", json::object()}};
      // A discarded value leaves last_page out of meta altogether; a null one is still sent, as
      // null.
      if (!lastPage.is_discarded()) body["meta"]["last_page"] = lastPage;
      return vtest::FakeResponse::json(200, body);
    });
  }

  FakeClock clock;
  vtest::FakeBackend backend;
  QTemporaryDir dir;
  vtest::MemoryPrefs prefs;
  HttpHelper http{prefs};
  std::shared_ptr<ProductCatalogIndex> index;
  std::unique_ptr<MenuCatalogRepo> repo;
  QString scope;
};

// A missing language reads as "ar", while a missing branch leaves its field empty between the
// bars, so the other fields keep their positions.
TEST_F(MenuCatalogTest, ScopeNamesStoreBranchChannelAndLanguage) {
  EXPECT_EQ(MenuCatalogRepo::scopeFor(prefs, 0), "1|11|0|en");
  EXPECT_EQ(MenuCatalogRepo::scopeFor(prefs, 1), "1|11|1|en");
  prefs.removeData("lang").waitForFinished();
  prefs.removeData("branchId").waitForFinished();
  EXPECT_EQ(MenuCatalogRepo::scopeFor(prefs, 0), "1||0|ar");
}

TEST_F(MenuCatalogTest, AFirstStartShowsPageOneEarlyThenTheWholeMenuAndKeepsItOnDisk) {
  int shownEarly = -1;
  int askedWhenShown = -1;
  // The callback runs in the middle of the fetch, so what it records is the state at that moment;
  // the same questions asked after the fetch would give 250 products and three requests.
  ASSERT_TRUE(revalidate(false, [&] {
    shownEarly = int(repo->productsFor(scope)->size());
    askedWhenShown = int(backend.requestsTo(kPath).size());
  }));
  EXPECT_EQ(shownEarly, 100);
  EXPECT_EQ(askedWhenShown, 1) << "page 1 is shown before pages 2 and 3 are asked for";
  EXPECT_EQ(pagesAsked(), (QList<int>{1, 2, 3}));
  const auto first = backend.requestsTo(kPath).first();
  EXPECT_EQ(first.query.queryItemValue("per_page"), "100");
  EXPECT_EQ(first.query.queryItemValue("is_delivery"), "0");
  EXPECT_EQ(first.header("Authorization"), "Bearer tok");

  const auto list = repo->productsFor(scope);
  ASSERT_TRUE(list);
  EXPECT_EQ(list->size(), 250);
  EXPECT_EQ(list->at(0)->id, "1");
  EXPECT_EQ(list->at(249)->id, "250");
  EXPECT_FALSE(repo->truncatedFor(scope));
  // Lists are held per scope: fetching channel 0 gives channel 1 nothing to show.
  EXPECT_FALSE(repo->productsFor(MenuCatalogRepo::scopeFor(prefs, 1)));

  // The cache holds the three page bodies exactly as they came.
  const QByteArray file = repoReadAll(repo->cachePath(scope));
  // The raw bytes are compared, so the order of the keys and the absence of blanks are part of
  // what is checked, not only the values.
  ASSERT_TRUE(file.startsWith("{\"v\":2,\"truncated\":false,\"pages\":[{"));
  const json doc = json::parse(file.toStdString());
  ASSERT_EQ(doc["pages"].size(), 3u);
  EXPECT_EQ(doc["pages"][2]["products"].size(), 50u);

  // The published list reached the code index.
  EXPECT_EQ(QString::fromStdString((*index->lookup("6280000000007"))["id"].dump()), "\"7\"");
}

// Products 1 and 6 are in category 2; every product was updated at the same
// time and sends its English name as its plain one.
void expectSharedAlike(const MenuList& list, const char* how)
{
  SCOPED_TRACE(how);
  // Positions count from 0: at(0) is product 1, at(5) product 6, and at(1), used below, product 2
  // of another category.
  const Products& a = *list.at(0);
  const Products& b = *list.at(5);
  // In a helper a failed ASSERT leaves only the helper; the calling case goes on.
  ASSERT_TRUE(a.category && b.category);
  EXPECT_EQ(a.category->id, "2");
  EXPECT_TRUE(a.category.sharesWith(b.category));
  EXPECT_FALSE(a.category.sharesWith(list.at(1)->category)) << "another category is its own";
  EXPECT_TRUE(a.updatedAt.sharesWith(b.updatedAt));
  // isSharedWith compares the block that holds the characters, not the characters themselves. Two
  // different texts packed in one block count as shared, and two equal texts in separate blocks do
  // not.
  EXPECT_TRUE(a.nameEn->isSharedWith(*a.name));
  EXPECT_EQ(*a.nameEn, "Product 1");
  // The texts that are the product's alone lie in one block.
  for (const OptionalText* own : {&a.id, &a.nameAr, &a.barcode, &a.productCode})
    EXPECT_TRUE((*own)->isSharedWith(*a.name)) << (*own)->toStdString();
  // Each product has a block of its own, so sharing inside one product does not tie its id to
  // another's.
  EXPECT_FALSE(a.id->isSharedWith(*b.id));
  // What was shared reads as it was sent.
  EXPECT_EQ(a, Products::fromJson(vtest::generatedProducts(1)[0]));
}

// Checked for both ways a list comes to be, since a fetched page and a disk copy must each pass
// through the sharing step.
TEST_F(MenuCatalogTest, ProductsOfOneMenuHoldTheirCategoryAndRepeatedTextsOnce) {
  ASSERT_TRUE(revalidate());
  expectSharedAlike(*repo->productsFor(scope), "fetched");

  auto index2 = std::make_shared<ProductCatalogIndex>(http, prefs, dir.filePath("index2.json"));
  // The second repository starts with nothing in memory but works in the same directory, so it
  // finds the file the first one wrote; its index has a file of its own.
  MenuCatalogRepo next(http, index2, dir.path());
  QCoro::waitFor(next.loadCached(scope, {}));
  ASSERT_TRUE(next.productsFor(scope));
  expectSharedAlike(*next.productsFor(scope), "from disk");
}

TEST(MenuRecordSharingTest, AnotherCategoryUnderAnIdSeenKeepsItsOwn) {
  const json row = {{"id", 1}, {"name", "Tea"}, {"name_ar", "Tea"}, {"category", {{"id", 4}, {"name", "Hot"}}}};
  // Only the category's name changes; its id stays 4. Sharing by id alone would turn "Warm" into
  // "Hot".
  json renamed = row;
  renamed["category"]["name"] = "Warm";
  Products first = Products::fromJson(row);
  Products second = Products::fromJson(renamed);
  Products third = Products::fromJson(row);
  MenuRecordSharing sharing;
  // The order is the point: the first record's category is kept for sharing, the second differs
  // from it and stays apart, and the third must still find the first one's although the second
  // came between.
  for (Products* p : {&first, &second, &third}) sharing.share(*p);
  EXPECT_EQ(second.category->name, "Warm");
  EXPECT_FALSE(second.category.sharesWith(first.category));
  EXPECT_TRUE(third.category.sharesWith(first.category));
  EXPECT_TRUE(first.nameAr->isSharedWith(*first.name)) << "no English name: the Arabic one is the plain one";
  EXPECT_EQ(first, Products::fromJson(row));
}

// A product's own texts and its lists' lie in one block; a price that a
// later product repeats is held once, from the product that first gave it.
TEST(MenuRecordSharingTest, AProductsOwnTextsAndItsListsLieInOneBlock) {
  // The name and the English name are equal, and the variant and the sell unit carry prices unlike
  // the product's, so repeated texts, own texts and the texts of nested lists are all in one
  // record.
  const json shirt = {{"id", 7},
                      {"name", "Shirt"},
                      {"name_en", "Shirt"},
                      {"name_ar", "قميص"},
                      {"price", "20.00"},
                      {"barcode", "6281007"},
                      {"product_code", "SH-7"},
                      {"variants", json::array({{{"id", 71}, {"size", "M"}, {"sku", "SH-7-M"}, {"price", "21.00"}}})},
                      {"sell_units", json::array({{{"id", "box"}, {"name_en", "Box"}, {"factor", 6}, {"price", "110"}}})}};
  json cap = {{"id", 8}, {"name", "Cap"}, {"price", "20.00"}, {"barcode", "6281008"}};
  Products first = Products::fromJson(shirt);
  Products second = Products::fromJson(cap);
  // One object serves both products, because a price can be recognised as a repeat only by what
  // earlier calls have left in it.
  MenuRecordSharing sharing;
  // The shirt goes first, so "20.00" lies in its block; the cap, shared second, then takes its
  // price from there.
  sharing.share(first);
  sharing.share(second);

  const ProductLists& lists = first.lists.get();
  ASSERT_EQ(lists.variants.size(), 1u);
  ASSERT_EQ(lists.sellUnits.size(), 1u);
  const std::initializer_list<const QString*> own = {
      &*first.id, &*first.nameAr, &*first.nameEn, &*first.price, &*first.barcode, &*first.productCode,
      &*lists.variants[0].sku, &*lists.variants[0].price, &lists.sellUnits[0].id, &*lists.sellUnits[0].nameEn};
  for (const QString* text : own)
    EXPECT_TRUE(text->isSharedWith(*first.name)) << text->toStdString();
  EXPECT_TRUE(second.price->isSharedWith(*first.price));
  EXPECT_TRUE(second.id->isSharedWith(*second.barcode));
  EXPECT_FALSE(second.id->isSharedWith(*first.id));
  // What was packed and shared reads as it was sent.
  EXPECT_EQ(first, Products::fromJson(shirt));
  EXPECT_EQ(second, Products::fromJson(cap));
}

TEST_F(MenuCatalogTest, WithOnePageNothingIsShownEarly) {
  // Forty products fit on page 1, so the first page is already the whole menu and there is no
  // partial list to announce.
  backend.seed()["products"] = vtest::generatedProducts(40);
  bool early = false;
  ASSERT_TRUE(revalidate(false, [&] { early = true; }));
  EXPECT_FALSE(early);
  EXPECT_EQ(repo->productsFor(scope)->size(), 40);
}

TEST_F(MenuCatalogTest, PagesAfterTheFirstGoInGroupsOfThree) {
  // Page 1 goes alone, then 2 to 4, 5 to 7, and 8 by itself.
  backend.seed()["products"] = vtest::generatedProducts(750);  // 8 pages
  QStringList events;
  // Requests and answers go into one list, so their positions tell which came first across both
  // kinds.
  QObject::connect(&backend, &vtest::FakeBackend::requestReceived, [&](const vtest::FakeRequest& r) {
    events << "ask " + r.query.queryItemValue("page");
  });
  QObject::connect(&backend, &vtest::FakeBackend::responded, [&](const vtest::FakeRequest& r, int) {
    events << "got " + r.query.queryItemValue("page");
  });
  ASSERT_TRUE(revalidate());
  EXPECT_EQ(repo->productsFor(scope)->size(), 750);
  const auto at = [&](const QString& e) { return events.indexOf(e); };
  // All nine pairs are compared: a group starts only when the whole group before it has been
  // answered, in whatever order its own answers came.
  for (const char* later : {"ask 5", "ask 6", "ask 7"})
    for (const char* before : {"got 2", "got 3", "got 4"}) EXPECT_LT(at(before), at(later)) << before << " " << later;
  EXPECT_LT(at("got 7"), at("ask 8"));
  EXPECT_EQ(pagesAsked().size(), 8);
}

TEST_F(MenuCatalogTest, MoreThanFiftyPagesAreCutAndMarkedTruncated) {
  // The back end announces 80 pages; fetching stops at 50, which at 100 rows each gives the 5,000
  // products below.
  serveFullPages(80);
  ASSERT_TRUE(revalidate());
  EXPECT_EQ(pagesAsked().size(), 50);
  EXPECT_TRUE(repo->truncatedFor(scope));
  EXPECT_EQ(repo->productsFor(scope)->size(), 5000);
  // The mark is kept on disk too, so a till that starts from this copy still knows that the list
  // was cut.
  EXPECT_TRUE(repoReadAll(repo->cachePath(scope)).startsWith("{\"v\":2,\"truncated\":true,"));
}

TEST_F(MenuCatalogTest, TheLastPageIsReadAsAWholeNumberElseFetchingStopsAtAShortPage) {
  // The value sent as last_page and the number of requests it should lead to. Zero still costs
  // one, since page 1 must be asked to learn it; a whole number may also come as 3.0 or as text,
  // with blanks around it.
  const struct {
    json lastPage;
    int pages;
  } cases[] = {{json(0), 1}, {json(3), 3}, {json(3.0), 3}, {json("3.0"), 3}, {json(" 2 "), 2}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.lastPage.dump());
    // pagesAsked counts since the last clearing, so without this each case would also count the
    // requests of those before it.
    backend.clearRequests();
    repo->clearMemory();
    serveFullPages(c.lastPage);
    ASSERT_TRUE(revalidate(true));
    EXPECT_EQ(pagesAsked().size(), c.pages);
  }
  // No readable last page: pages until one comes back short.
  for (const json& unreadable : {json("many"), json(2.5), json()}) {
    SCOPED_TRACE(unreadable.dump());
    backend.clearRequests();
    repo->clearMemory();
    backend.on("GET", kPath, [unreadable](const vtest::FakeRequest& req) {
      const int page = req.query.queryItemValue("page").toInt();
      json rows = json::array();
      // 520 rows in all: page 6 gives only ids 500 to 519, and page 7 starts past the end and
      // comes back empty.
      for (int i = (page - 1) * 100; i < qMin(520, page * 100); ++i) rows.push_back({{"id", i}});
      json body = {{"products", rows}, {"meta", {{"last_page", unreadable}}}};
      return vtest::FakeResponse::json(200, body);
    });
    bool early = false;
    ASSERT_TRUE(revalidate(true, [&] { early = true; }));
    EXPECT_TRUE(early);
    EXPECT_EQ(pagesAsked(), (QList<int>{1, 2, 3, 4, 5, 6, 7}));  // groups of three: the short 6th ends it
    EXPECT_EQ(repo->productsFor(scope)->size(), 520);
    // Ending at a short page means the menu was read to its end, so it isn't marked as cut.
    EXPECT_FALSE(repo->truncatedFor(scope));
  }
}

TEST_F(MenuCatalogTest, RepeatedIdsAreHeldOnceAsFirstSeen) {
  backend.on("GET", kPath, [](const vtest::FakeRequest& req) {
    const int page = req.query.queryItemValue("page").toInt();
    // The repeated id is the number 1 on page 1 and the text "1" on page 2; both read as the same
    // id.
    json rows = page == 1 ? json::parse(R"([{"id":1,"name":"first"},{"name":"no id"},{"id":2}])")
                          : json::parse(R"([{"id":"1","name":"again"},{"name":"no id 2"},{"id":3}])");
    return vtest::FakeResponse::json(200, {{"products", rows}, {"meta", {{"last_page", 2}}}});
  });
  ASSERT_TRUE(revalidate());
  const auto list = repo->productsFor(scope);
  // Six rows become four. The second "1" is dropped, and so is "no id 2": rows without an id count
  // as repeats of one another, and the first stays.
  EXPECT_EQ(ids(list), (QStringList{"1", "<null>", "2", "3"}));
  EXPECT_EQ(list->at(0)->name, "first");
}

TEST_F(MenuCatalogTest, RefetchesAtMostOnceAMinuteUnlessForced) {
  ASSERT_TRUE(revalidate());
  // No task comes back at all, which differs from a task that ends in failure.
  EXPECT_FALSE(repo->revalidate(scope, false));
  clock.advance(30 * 1000);
  EXPECT_FALSE(repo->revalidate(scope, false));
  // Force passes over the minute's limit and asks all three pages again, hence six requests.
  ASSERT_TRUE(revalidate(true));
  EXPECT_EQ(pagesAsked().size(), 6);
  clock.advance(MenuCatalogRepo::kFreshMs);
  // The task is held, not waited for, so that the next call meets a fetch still under way.
  auto again = repo->revalidate(scope, false);
  ASSERT_TRUE(again);
  // A second call while it runs joins it.
  auto joined = repo->revalidate(scope, true);
  ASSERT_TRUE(joined);
  EXPECT_TRUE(mtest::wait(std::move(*again)));
  EXPECT_TRUE(mtest::wait(std::move(*joined)));
  // Three fetches of three pages. The joined call adds none, even though it was forced.
  EXPECT_EQ(pagesAsked().size(), 9);
}

TEST_F(MenuCatalogTest, TheNextStartShowsTheDiskCopyBeforeAnyRequestAndRefetchesAtOnce) {
  ASSERT_TRUE(revalidate());
  backend.clearRequests();

  auto index2 = std::make_shared<ProductCatalogIndex>(http, prefs, dir.filePath("index2.json"));
  MenuCatalogRepo next(http, index2, dir.path());
  // The scope has a file of its own, so the other channel's scope is only a fallback here.
  QCoro::waitFor(next.loadCached(scope, {MenuCatalogRepo::scopeFor(prefs, 1)}));
  EXPECT_EQ(next.productsFor(scope)->size(), 250);
  EXPECT_TRUE(backend.requests().isEmpty());
  // Showing a disk copy doesn't count as a fetch, which is why the unforced refetch below starts
  // although the clock hasn't moved.
  EXPECT_FALSE(next.isLastFetchSet());
  EXPECT_TRUE(index2->lookup("6280000000007")) << "the disk copy reaches the code index too";
  auto refetch = next.revalidate(scope, false);
  ASSERT_TRUE(refetch);
  EXPECT_TRUE(mtest::wait(std::move(*refetch)));
  QCoro::waitFor(next.flushWrites());
}

TEST_F(MenuCatalogTest, TheFallbackScopesFileIsShownUnderTheCurrentScope) {
  const QString delivery = MenuCatalogRepo::scopeFor(prefs, 1);
  ASSERT_TRUE(writeFileAtomically(repo->cachePath(delivery),
                                  encodeMenuCache(true, {R"({"products":[{"id":9,"name":"from delivery"}]})"})));
  // Fallback scopes may lack a file: "missing|scope" has none and is passed over for the next.
  QCoro::waitFor(repo->loadCached(scope, {"missing|scope", delivery}));
  EXPECT_EQ(ids(repo->productsFor(scope)), QStringList{"9"});
  EXPECT_TRUE(repo->truncatedFor(scope));
  // The borrowed list is held under the scope that was asked for, not under the one whose file it
  // came from.
  EXPECT_FALSE(repo->productsFor(delivery));
  auto refetch = repo->revalidate(scope, false);
  ASSERT_TRUE(refetch) << "a disk copy is refetched at once";
  EXPECT_TRUE(mtest::wait(std::move(*refetch)));
  QCoro::waitFor(repo->flushWrites());
}

TEST_F(MenuCatalogTest, AnOlderCacheFormIsShownAndTheNextRefetchRewritesIt) {
  ASSERT_TRUE(writeFileAtomically(repo->cachePath(scope), R"({"rows":[{"id":5,"name":"old"},{"id":5,"name":"dup"}]})"));
  QCoro::waitFor(repo->loadCached(scope, {}));
  // Both rows with id 5 stay: unlike fetched pages, this older form is shown without dropping
  // repeats.
  EXPECT_EQ(ids(repo->productsFor(scope)), (QStringList{"5", "5"}));
  ASSERT_TRUE(revalidate());
  EXPECT_TRUE(repoReadAll(repo->cachePath(scope)).startsWith("{\"v\":2,"));
}

TEST_F(MenuCatalogTest, UnreadableCacheFilesLeaveTheRepositoryAsItWas) {
  // One file breaks off in the middle of its JSON, the other is valid JSON but an array instead of
  // an object.
  for (const QByteArray& bad : {QByteArray("{\"v\":2,\"pages\":[{\"prod"), QByteArray("[1,2]")}) {
    SCOPED_TRACE(bad.toStdString());
    ASSERT_TRUE(writeFileAtomically(repo->cachePath(scope), bad));
    QCoro::waitFor(repo->loadCached(scope, {}));
    EXPECT_FALSE(repo->productsFor(scope));
  }
}

TEST_F(MenuCatalogTest, AFailingPageFailsTheFetchKeepsPageOneAndWritesNothing) {
  // A queued answer serves one request, and the ordinary routes answer again once the queue is
  // empty. Page 1 takes this one and announces three pages.
  backend.enqueue("GET", kPath, [&](const vtest::FakeRequest& req) {
    (void)req;
    return vtest::FakeResponse::json(200, {{"products", json::array({{{"id", 1}}})}, {"meta", {{"last_page", 3}}}});
  });
  // Pages 2 and 3 are asked together, so whichever arrives first gets the 500; either way the
  // fetch fails.
  backend.enqueue("GET", kPath, vtest::FakeResponse::json(500, json{{"message", "down"}}));
  const auto r = revalidate();
  ASSERT_FALSE(r);
  EXPECT_EQ(ids(repo->productsFor(scope)), QStringList{"1"});
  // A partial list may be shown for now but must not reach the disk, where the next start would
  // take it for the menu.
  EXPECT_FALSE(QFile::exists(repo->cachePath(scope)));
  auto again = repo->revalidate(scope, false);
  ASSERT_TRUE(again) << "a partial list is fetched again";
  EXPECT_TRUE(mtest::wait(std::move(*again)));
  QCoro::waitFor(repo->flushWrites());

  // With its memory cleared the repository fetches again without force, though a full fetch has
  // only just ended.
  repo->clearMemory();
  // Status 200 and valid JSON, but no object with products: this must end as a failure with its
  // own message, not as an empty menu.
  backend.enqueue("GET", kPath, vtest::FakeResponse::raw(200, "[1,2,3]", "application/json"));
  const auto bad = revalidate();
  ASSERT_FALSE(bad);
  EXPECT_EQ(bad.failure().message, MenuCatalogRepo::unexpectedPayloadMessage());
}

TEST_F(MenuCatalogTest, ServerSearchSendsTheTextChannelAndCategory) {
  auto found = mtest::wait(repo->searchServer("Product 12", 1, QString("3")));
  ASSERT_TRUE(found);
  const auto req = backend.requestsTo(kPath).last();
  // The blank in the text travels encoded in the query, so the value is decoded before it is
  // compared.
  EXPECT_EQ(req.query.queryItemValue("name", QUrl::FullyDecoded), "Product 12");
  EXPECT_EQ(req.query.queryItemValue("is_delivery"), "1");
  EXPECT_EQ(req.query.queryItemValue("category_id"), "3");
  EXPECT_EQ(req.query.queryItemValue("page"), "1");
  for (const auto& p : found.value()) EXPECT_TRUE(p->name->contains("Product 12"));
  // The loop above passes on an empty result, so the result is also required to hold something.
  EXPECT_FALSE(found.value().isEmpty());

  // Category "0" stands for all categories, so the parameter is left out instead of being sent as
  // 0.
  ASSERT_TRUE(mtest::wait(repo->searchServer("x", 0, QString("0"))));
  EXPECT_FALSE(backend.requestsTo(kPath).last().query.hasQueryItem("category_id"));
  backend.enqueue("GET", kPath, vtest::FakeResponse::json(500, json::object()));
  EXPECT_FALSE(mtest::wait(repo->searchServer("x", 0, std::nullopt)));
}

// The products the menu reads from the back end note their kitchen routes
// in the book of the index it feeds (the till's catalogs' book, which the
// kitchen send reads): a fetched page's and a server search's alike.
TEST_F(MenuCatalogTest, FetchedAndSearchedProductsNoteTheirKitchenRoutes) {
  auto routes = std::make_shared<ProductKitchenRoutes>();
  // The index made in SetUp has no book from this case, so both it and the repository that feeds
  // it are made anew.
  index = std::make_shared<ProductCatalogIndex>(http, prefs, dir.filePath("routed.json"), nullptr, routes);
  repo = std::make_unique<MenuCatalogRepo>(http, index, dir.path());
  json rows = json::array({{{"id", 1}, {"name", "Tea"}, {"kitchen_route", "counter"}},
                           {{"id", 2}, {"name", "Soup"}, {"kitchen_route_effective", "kitchen"},
                            {"kitchen_route", "counter"}}});
  // The handler holds rows by reference, so changing them further down changes what the next
  // request gets.
  backend.on("GET", kPath, [&rows](const vtest::FakeRequest&) {
    return vtest::FakeResponse::json(200, json{{"products", rows}, {"meta", {{"last_page", 1}}}});
  });
  ASSERT_TRUE(revalidate(true));
  EXPECT_EQ(routes->isCounter("1"), true);
  EXPECT_EQ(routes->isCounter("2"), false) << "the effective route wins";
  rows = json::array({{{"id", 3}, {"name", "Cake"}, {"kitchen_route", "counter"}}});
  ASSERT_TRUE(mtest::wait(repo->searchServer("Cake", 0, std::nullopt)));
  EXPECT_EQ(routes->isCounter("3"), true);
}

// ---- local filters --------------------------------------------------------------

MenuList menu(const char* products)
{
  QList<ProductRef> list;
  // Literals that aren't valid JSON throw here and fail the case, so a typing slip can't pass as
  // an empty menu.
  for (const json& p : json::parse(products)) list << std::make_shared<Products>(Products::fromJson(p));
  return MenuList(list);
}

QStringList ids(const MenuList& list) { return ids(std::optional<MenuList>(list)); }

TEST(MenuFilterTest, FiltersByCategoryAndFoldedText) {
  // Product 4 has no category. In 5 the plain name repeats the English one and in 6 the Arabic
  // one, while 3 has only a plain name, so each place a name can stand is searched.
  const MenuList list = menu(R"([
    {"id": 1, "name_ar": "أرز بسمتي", "name_en": "Basmati rice", "category": {"id": 1}, "barcode": " 6281234 ", "product_code": "RICE-B"},
    {"id": 2, "name_ar": "شَاي", "name_en": "Tea", "category": {"id": 2}, "barcode": "111"},
    {"id": 3, "name": "كـعكة", "category": {"id": 2}},
    {"id": 4, "name_en": "Mug", "product_code": "MUG-01"},
    {"id": 5, "name": "Kettle", "name_ar": "غلاية", "name_en": "Kettle"},
    {"id": 6, "name": "إبريق", "name_ar": "إبريق", "name_en": "Jug"}
  ])");
  const struct {
    // No value and "0" both let every category through. A category and a text must both match: the
    // rice is in category 1, so asking for it in category 2 finds nothing.
    std::optional<QString> category;
    // A text of blanks alone filters nothing. A barcode must match whole once blanks are taken
    // out: "6281 234" finds " 6281234 " but "628" doesn't. A product code matches by a part, as
    // "mug-0" does in "MUG-01".
    const char16_t* text;
    QStringList ids;
  } cases[] = {
      {std::nullopt, u"", {"1", "2", "3", "4", "5", "6"}},
      {QString("0"), u"  ", {"1", "2", "3", "4", "5", "6"}},
      {QString("2"), u"", {"2", "3"}},
      {QString("0"), u"ارز", {"1"}},         // bare alef finds the hamza on the alef
      {QString("1"), u"ارز", {"1"}},
      {QString("2"), u"ارز", {}},
      {std::nullopt, u"شاي", {"2"}},          // the name has a fatha
      {std::nullopt, u"شَــاي", {"2"}},        // the query has marks and tatweel
      {std::nullopt, u"كعكه", {"3"}},         // plain name, tatweel, teh marbuta
      {std::nullopt, u"RICE", {"1"}},
      {std::nullopt, u"6281 234", {"1"}},     // a barcode typed with blanks
      {std::nullopt, u"628", {}},
      {std::nullopt, u"mug-0", {"4"}},
      {std::nullopt, u"kettle", {"5"}},      // the plain name is the English one
      {std::nullopt, u"غلايه", {"5"}},
      {std::nullopt, u"ابريق", {"6"}},       // the plain name is the Arabic one
      {std::nullopt, u"jug", {"6"}},
      {std::nullopt, u"بسمتيb", {}},         // one name's end and the next one's start are apart
      {std::nullopt, u"mugغ", {}},           // nor one product's last name and the next one's first
  };
  for (const auto& c : cases) {
    const QString text = QString::fromUtf16(c.text);
    EXPECT_EQ(ids(filterMenu(list, c.category, text)), c.ids) << c.category.value_or("null").toStdString() << " / "
                                                              << text.toStdString();
  }
}

TEST(MenuFilterTest, DeliveryKeepsProductsNotMarkedOff) {
  const MenuList none = menu(R"([{"id":1,"is_delivery":1},{"id":2}])");
  EXPECT_EQ(ids(filterChannel(none, true)), (QStringList{"1", "2"}));
  // Only an explicit 0 takes a product out of delivery; product 3 says nothing and stays.
  const MenuList some = menu(R"([{"id":1,"is_delivery":1},{"id":2,"is_delivery":0},{"id":3}])");
  EXPECT_EQ(ids(filterChannel(some, true)), (QStringList{"1", "3"}));
  EXPECT_EQ(ids(filterChannel(some, false)), (QStringList{"1", "2", "3"}));
  // Filtering what the channel left keeps the prepared texts in step.
  EXPECT_EQ(ids(filterMenu(filterChannel(some, true), std::nullopt, "")), (QStringList{"1", "3"}));

  // A narrowed list holds the records of the list it was taken from.
  const MenuList kept = filterChannel(some, true);
  // The records themselves are compared, not their contents: narrowing hands on the same objects
  // and copies none.
  EXPECT_EQ(kept.at(1), some.at(2));
  EXPECT_TRUE(kept == filterChannel(some, true)) << "the same records in the same order";
  // sameRows asks for more than equality: two runs of the filter give equal lists, yet each run
  // builds rows of its own.
  EXPECT_FALSE(kept.sameRows(filterChannel(some, true)));
  // With nothing to narrow, the filter gives back the list it was handed, rows and all.
  EXPECT_TRUE(filterMenu(kept, std::nullopt, "").sameRows(kept));
  EXPECT_FALSE(kept == some);
}

}  // namespace

}  // namespace vel
