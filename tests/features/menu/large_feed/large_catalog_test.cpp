// The large catalog service against the fake back end's cursor feed: the
// first sync with its preview, deltas, epoch changes, a restart without the
// network, store switches, the tier probe and following announced versions.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <nlohmann/json.hpp>

#include "core/helpers/cache_helper.h"
#include "memory_prefs.h"
#include "core/network/http_helper.h"
#include "core/time/clock.h"
#include "fake_backend.h"
#include "features/menu/data/large/large_catalog.h"
#include "core/catalog/product_model.h"
#include "large_catalog_routes.h"
#include "test_support.h"

namespace vel {
using std::chrono_literals::operator""s;
using json = nlohmann::ordered_json;

namespace {

const QString kLargeFeedPath = "/api/store/product/catalog";

// Each test gets its own back end, prefs, directory and catalog, set up for scope "1|11" (store 1,
// branch 11). The order of the members matters: feed is built on backend and http on prefs, so
// each must be declared after what it uses and is destroyed before it.
class LargeCatalogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(vtest::startClientOn(backend, http));
    // Each write is waited for, so that the store and branch that make up the scope are in place
    // before the catalog is built.
    for (const auto& [k, v] : std::initializer_list<std::pair<const char*, const char*>>{
             {"token", "tok"}, {"storeId", "1"}, {"branchId", "11"}, {"lang", "en"}})
      prefs.putString(k, v).waitForFinished();
    // The key ends in the scope. Without "large" here active() is false even with rows loaded, and
    // followVersion does nothing.
    prefs.putString("pos_catalog_tier_v1|1|11", "large").waitForFinished();
    feed.install();
    catalog = std::make_unique<LargeCatalog>(http, prefs, dir.path());
  }
  void TearDown() override {
    // The catalog is let go while http, prefs and the directory it was given still exist.
    catalog.reset();
  }

  // Runs one sync to its end and flattens the outcome. nullopt means the sync was skipped, a
  // failure is held in the Result, true means rows changed and false means nothing was applied. A
  // task that gave no value would also come out as nullopt, so the two checks before the return
  // tell that case apart.
  std::optional<Result<bool>> sync(LargeCatalog::SyncOptions options = {}) {
    auto r = vtest::start([this, options] { return catalog->sync(options); });
    EXPECT_TRUE(vtest::finish(r, 60s));
    EXPECT_FALSE(r->error);
    return r->value.value_or(std::nullopt);
  }
  // The options are, in order, forced, full and the preview callback. Forced passes over the
  // one-minute hold; full asks for a pass from page one instead of a delta.
  std::optional<Result<bool>> forced(bool full = false) { return sync({true, full, {}}); }
  // Brings the catalog to 5000 rows at cursor "d0" and then empties the request list, so
  // cursorsAsked() in the test starts with the next sync. A failed ASSERT in here leaves this
  // helper but not the calling test.
  void firstSync() {
    const auto r = sync();
    ASSERT_TRUE(r && *r && r->value());
    backend.clearRequests();
  }
  size_t rowCount() const { return catalog->state() ? catalog->state()->rows().size() : 0; }
  // nullopt stands for no state at all as well as for no such row. A test that takes it as proof
  // of a removal must also know that a state is loaded.
  std::optional<double> priceOf(const QString& id) const {
    if (!catalog->state()) return std::nullopt;
    for (const CompactProduct& p : catalog->state()->rows())
      if (p.id == id) return p.price;
    return std::nullopt;
  }
  // Lists the cursors in the order they were asked. "-" marks a request without one, the start of
  // a full pass; "f2000@0" is a later page of such a pass and "d0" a delta.
  QStringList cursorsAsked() const {
    QStringList out;
    for (const auto& r : backend.requestsTo(kLargeFeedPath))
      out << (r.query.hasQueryItem("cursor") ? r.query.queryItemValue("cursor", QUrl::FullyDecoded) : QStringLiteral("-"));
    return out;
  }
  LargeCatalogFiles files() const { return catalog->filesFor("1|11"); }

  FakeClock clock;
  vtest::FakeBackend backend;
  // With 2000 rows to a page, 5000 rows make three pages of 2000, 2000 and 1000, so every full
  // pass over them takes three requests.
  vtest::LargeCatalogFeed feed{backend, vtest::SyntheticCatalog::firstRows(5000)};
  QTemporaryDir dir;
  vtest::MemoryPrefs prefs;
  HttpHelper http{prefs};
  std::unique_ptr<LargeCatalog> catalog;
};

TEST_F(LargeCatalogTest, FirstSyncShowsPageOneEarlyThenFoldsEverythingIntoTheSnapshot) {
  auto seen = std::make_shared<std::vector<std::pair<size_t, bool>>>();
  LargeCatalog* c = catalog.get();
  // The callback reads the catalog at the moment it is called, which is why it records both
  // numbers instead of checking them later. The cursor must still be empty there: one given with
  // 2000 of 5000 rows would claim a position the state has not reached. The list is shared, so
  // copies of the callback write to the same one.
  const auto r = sync({false, false, [c, seen] { seen->push_back({c->state()->rows().size(), c->cursor().has_value()}); }});
  ASSERT_TRUE(r && *r);
  EXPECT_TRUE(r->value());
  ASSERT_EQ(seen->size(), 1u);
  EXPECT_EQ(seen->front(), std::make_pair(size_t(2000), false)) << "page 1 shown alone, without a cursor";

  EXPECT_EQ(rowCount(), 5000u);
  EXPECT_EQ(catalog->cursor(), "d0");
  EXPECT_EQ(catalog->epoch(), 1);
  EXPECT_TRUE(catalog->active());
  EXPECT_EQ(cursorsAsked(), (QStringList{"-", "f2000@0", "f4000@0"}));
  const auto first = backend.requestsTo(kLargeFeedPath).front();
  // Compared as text, so the order of the parameters counts too.
  EXPECT_EQ(first.query.toString(), "v=2&limit=2000&tier=large");
  EXPECT_EQ(first.header("Authorization"), "Bearer tok");

  EXPECT_TRUE(QFile::exists(files().snapshot));
  EXPECT_FALSE(QFile::exists(files().deltaLog));
  EXPECT_FALSE(QFile::exists(files().fullLog));
  EXPECT_FALSE(QFile::exists(files().snapshotPart()));
}

TEST_F(LargeCatalogTest, DeltasApplyAndARestartLoadsSnapshotAndLogWithoutTheNetwork) {
  firstSync();
  // One row changed, one removed by "f" 1 and one added: 5000 - 1 + 1 is 5000 again, so the count
  // alone proves nothing and each id is checked. Three changes move the cursor from "d0" to "d3".
  feed.pushChanges({json{{"id", "sp1"}, {"n_en", "Changed"}, {"p", 99.5}}, json{{"id", "sp2"}, {"f", 1}},
                    json{{"id", "N1"}, {"n_en", "New"}, {"p", 3}}});
  const auto r = forced();
  ASSERT_TRUE(r && *r);
  EXPECT_TRUE(r->value());
  EXPECT_EQ(cursorsAsked(), QStringList{"d0"});
  EXPECT_EQ(rowCount(), 5000u);
  EXPECT_EQ(priceOf("sp1"), 99.5);
  EXPECT_FALSE(priceOf("sp2"));
  EXPECT_EQ(priceOf("N1"), 3.0);
  EXPECT_EQ(catalog->cursor(), "d3");
  EXPECT_TRUE(QFile::exists(files().deltaLog)) << "a short delta stays in the log";

  // With the back end stopped before the second catalog is built, its rows and cursor can come
  // from the directory alone.
  backend.stop();
  LargeCatalog restarted(http, prefs, dir.path());
  auto load = vtest::start([&] { return restarted.ensureLoaded(); });
  ASSERT_TRUE(vtest::finish(load, 30s));
  EXPECT_TRUE(restarted.active());
  EXPECT_EQ(restarted.state()->rows().size(), 5000u);
  EXPECT_EQ(restarted.cursor(), "d3");
  EXPECT_FALSE(restarted.lastSyncAt()) << "a state from disk does not hold the next sync back";
  bool sawChange = false;
  // priceOf() reads the fixture's own catalog, so the restarted one is searched here directly.
  for (const CompactProduct& p : restarted.state()->rows())
    if (p.id == "sp1") sawChange = p.price == 99.5;
  EXPECT_TRUE(sawChange);
}

TEST_F(LargeCatalogTest, ASnapshotOfTheEarlierFormIsLoadedAndWrittenAgainPacked) {
  std::vector<CompactProduct> rows;
  for (const json& r : vtest::SyntheticCatalog::rows(0, 300))
    rows.push_back(*CompactProduct::fromFeed(r, QString::fromLatin1(vtest::SyntheticCatalog::kImageBase)));
  const auto before = CatalogState::build(rows);
  {
    // The inner block closes the file before the load starts, so that no bytes are left in the
    // write buffer.
    QFile f(files().snapshot);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(encodeLargeSnapshot(*before, QString(), 2, QString("d0")));
  }
  auto load = vtest::start([this] { return catalog->ensureLoaded(); });
  ASSERT_TRUE(vtest::finish(load, 30s));
  EXPECT_TRUE(catalog->active());
  EXPECT_EQ(catalog->cursor(), "d0");
  // The rewrite is left to the worker, so the file is read again after the worker has drained;
  // before that it may still hold the earlier form.
  auto drained = vtest::start([this] { return catalog->drainWorker(); });
  ASSERT_TRUE(vtest::finish(drained, 30s));

  QFile f(files().snapshot);
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  const QByteArray packed = f.readAll();
  EXPECT_TRUE(packed.startsWith("VLCSNAP"));
  const auto back = decodeLargeSnapshot(packed);
  ASSERT_TRUE(back);
  EXPECT_EQ(back->cursor, "d0");
  EXPECT_EQ(back->epoch, 2);
  ASSERT_EQ(back->rows.size(), qsizetype(rows.size()));
  // Looked up by id, because the order of the decoded rows is not part of the check. An id that is
  // missing gives a default row, which does not equal the expected one.
  for (const CompactProduct& r : rows) EXPECT_EQ(back->rows.value(r.id), r) << r.id.toStdString();
}

TEST_F(LargeCatalogTest, AnEmptyDeltaWritesNothingAndKeepsTheCursorWhenNoneIsSent) {
  firstSync();
  auto r = forced();
  ASSERT_TRUE(r && *r);
  // A result holding false means the sync ran and found nothing new, unlike the nullopt of a
  // skipped one.
  EXPECT_FALSE(r->value());
  EXPECT_EQ(catalog->cursor(), "d0");
  EXPECT_FALSE(QFile::exists(files().deltaLog));

  feed.dropNextCursorOnce();
  r = forced();
  ASSERT_TRUE(r && *r);
  EXPECT_FALSE(r->value());
  EXPECT_EQ(catalog->cursor(), "d0") << "a page without a next cursor must not forget where the feed stands";

  backend.clearRequests();
  r = forced();
  EXPECT_EQ(cursorsAsked(), QStringList{"d0"}) << "still a delta, not a full pass";
}

TEST_F(LargeCatalogTest, AnEpochChangeTurnsTheDeltaIntoAFullPass) {
  firstSync();
  feed.setEpoch(2);
  feed.pushChanges({json{{"id", "sp5"}, {"p", 42}}});
  const auto r = forced();
  ASSERT_TRUE(r && *r);
  EXPECT_TRUE(r->value());
  // The delta is asked first, since the new epoch is known only from its answer. The number after
  // "@" is not the epoch: it is 1 because one change was pushed, and it matches the "d1" the pass
  // ends on.
  EXPECT_EQ(cursorsAsked(), (QStringList{"d0", "-", "f2000@1", "f4000@1"}));
  EXPECT_EQ(catalog->epoch(), 2);
  EXPECT_EQ(catalog->cursor(), "d1");
  EXPECT_EQ(priceOf("sp5"), 42.0);
  EXPECT_FALSE(QFile::exists(files().deltaLog)) << "the page of the other epoch is not written";
  EXPECT_FALSE(QFile::exists(files().fullLog));
}

TEST_F(LargeCatalogTest, ADeltaWithoutAReadableSnapshotFallsBackToAFullPass) {
  firstSync();
  // The rows in memory are untouched. What is missing is the file a delta log builds on, so the
  // delta cannot be kept and the pass starts again from page one.
  QFile::remove(files().snapshot);
  feed.pushChanges({json{{"id", "sp9"}, {"p", 7}}});
  const auto r = forced();
  ASSERT_TRUE(r && *r);
  EXPECT_TRUE(r->value());
  EXPECT_EQ(cursorsAsked(), (QStringList{"d0", "-", "f2000@1", "f4000@1"}));
  EXPECT_EQ(priceOf("sp9"), 7.0);
  EXPECT_TRUE(QFile::exists(files().snapshot));
}

TEST_F(LargeCatalogTest, FeedFaultsFailTheSyncAndKeepWhatIsInMemory) {
  firstSync();
  const std::optional<double> basePrice = priceOf("sp1");
  // Without a price here the comparisons below would also hold for a row that had vanished.
  ASSERT_TRUE(basePrice);
  // This change stays pending through all the cases. If a failed sync applied its page or moved
  // on, the price would read 5 or the cursor "d1".
  feed.pushChanges({json{{"id", "sp1"}, {"p", 5}}});

  struct Case {
    const char* name;
    std::function<void()> arrange;
    QString message;  // empty: any failure
  };
  const std::vector<Case> cases = {
      {"server error", [&] { backend.enqueue("GET", kLargeFeedPath, vtest::FakeResponse::json(500, {{"message", "x"}})); }, {}},
      {"not a page", [&] { backend.enqueue("GET", kLargeFeedPath, vtest::FakeResponse::json(200, {{"data", {{"v", 1}}}})); },
       LargeCatalog::badPageMessage()},
      // The page cannot be kept: the cursor must not move past rows that
      // are neither in memory nor on disk.
      {"log not writable", [&] { QDir().mkpath(files().deltaLog); }, ProductCatalogIndex::writeFailedMessage()},
  };
  // The order matters: the first two cases each use up one queued answer, but the last leaves a
  // directory where the log file belongs, and a case after it would meet that too.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    c.arrange();
    const auto r = forced();
    ASSERT_TRUE(r);
    ASSERT_FALSE(*r);
    if (!c.message.isEmpty()) {
      EXPECT_EQ(r->failure().message, c.message);
    }
    EXPECT_EQ(catalog->cursor(), "d0");
    EXPECT_EQ(priceOf("sp1"), basePrice);
  }
}

TEST_F(LargeCatalogTest, ACursorRepeatedWhileMorePagesAreDueStopsThePass) {
  feed.repeatCursorOnce();
  const auto r = sync();
  ASSERT_TRUE(r);
  ASSERT_FALSE(*r);
  EXPECT_EQ(r->failure().message, LargeCatalog::repeatedCursorMessage());
  EXPECT_EQ(cursorsAsked(), (QStringList{"-", "f2000@0"}));
  // Page one had arrived, yet no part of it stays behind as a state when the first pass fails.
  EXPECT_FALSE(catalog->state());
}

TEST_F(LargeCatalogTest, AFeedThatNeverEndsStopsAtThePageBound) {
  int served = 0;
  // Each answer carries a new cursor ("x1", "x2" and so on) and the same epoch, so neither the
  // check for repeated cursors nor an epoch change can end the pass before the bound does.
  backend.on("GET", kLargeFeedPath, [&served](const vtest::FakeRequest&) {
    ++served;
    json data = {{"v", 2}, {"epoch", 1}, {"products", json::array()}, {"has_more", true},
                 {"next_cursor", "x" + std::to_string(served)}};
    return vtest::FakeResponse::json(200, {{"data", data}});
  });
  const auto r = sync();
  ASSERT_TRUE(r);
  ASSERT_FALSE(*r);
  EXPECT_EQ(r->failure().message, LargeCatalog::tooManyPagesMessage());
  EXPECT_EQ(served, LargeCatalog::kMaxPagesPerPass);
}

TEST_F(LargeCatalogTest, AStoreSwitchDuringTheSyncAppliesNothing) {
  // Owns the connection, which ends with this test and before the fixture's members are destroyed.
  QObject context;
  QObject::connect(&backend, &vtest::FakeBackend::requestReceived, &context, [this](const vtest::FakeRequest&) {
    // The store changes while page two is on its way, so the scope becomes "2|11" in the middle of
    // a pass begun for "1|11". That is reported as a success with false, not as a failure.
    if (backend.requestsTo(kLargeFeedPath).size() == 2) prefs.putString("storeId", "2");
  });
  const auto r = sync();
  ASSERT_TRUE(r && *r);
  EXPECT_FALSE(r->value());
  EXPECT_FALSE(catalog->state());
  EXPECT_FALSE(catalog->active());
  EXPECT_EQ(backend.requestsTo(kLargeFeedPath).size(), 2) << "the pass ends at the first check after the switch";
}

TEST_F(LargeCatalogTest, ANonForcedSyncIsHeldBackForAMinuteAndASecondCallerJoinsTheRunningOne) {
  firstSync();
  EXPECT_FALSE(sync()) << "skipped";
  EXPECT_TRUE(backend.requestsTo(kLargeFeedPath).isEmpty());
  // The clock counts in milliseconds; 61 seconds is just past the hold.
  clock.advance(61 * 1000);
  EXPECT_TRUE(sync());

  backend.clearRequests();
  feed.pushChanges({json{{"id", "sp3"}, {"p", 8}}});
  // Both are started before either is waited for, so the second finds the first still running.
  auto delta = vtest::start([this] { return catalog->sync({true, false, {}}); });
  auto full = vtest::start([this] { return catalog->sync({true, true, {}}); });
  ASSERT_TRUE(vtest::finish(delta, 30s));
  ASSERT_TRUE(vtest::finish(full, 30s));
  EXPECT_EQ(cursorsAsked(), QStringList{"d0"}) << "the full request received the running delta";
  // Three layers are opened in turn: the task gave a value, the sync was not skipped, and it did
  // not fail.
  ASSERT_TRUE(full->value && *full->value && **full->value);
  EXPECT_TRUE((*full->value)->value());
}

TEST_F(LargeCatalogTest, TheTierProbeStoresANewTierAndAsksAtMostEveryHalfHour) {
  feed.setTier("small");
  auto probe = vtest::start([this] { return catalog->probeTier(); });
  ASSERT_TRUE(vtest::finish(probe));
  EXPECT_EQ(*probe->value, "small");
  EXPECT_EQ(LargeCatalog::tierFor(prefs, "1|11"), "small");
  EXPECT_FALSE(catalog->isLarge());
  const auto asked = backend.requestsTo(kLargeFeedPath);
  ASSERT_EQ(asked.size(), 1);
  EXPECT_EQ(asked.front().query.toString(), "v=2&limit=1&tier=large");

  feed.setTier(std::nullopt);
  probe = vtest::start([this] { return catalog->probeTier(); });
  ASSERT_TRUE(vtest::finish(probe));
  // Empty because no request was made, not because the feed now sends no tier; the request count
  // tells the two apart.
  EXPECT_FALSE(*probe->value);
  EXPECT_EQ(backend.requestsTo(kLargeFeedPath).size(), 1) << "within 30 minutes of the last probe";

  clock.advance(31 * 60 * 1000);
  probe = vtest::start([this] { return catalog->probeTier(); });
  ASSERT_TRUE(vtest::finish(probe));
  EXPECT_FALSE(*probe->value) << "no tier in the answer";
  EXPECT_EQ(LargeCatalog::tierFor(prefs, "1|11"), "small");
  EXPECT_EQ(backend.requestsTo(kLargeFeedPath).size(), 2);

  // An answer that is not JSON is not counted; a back end that sends its
  // whole feed with the tier is read for the tier alone.
  clock.advance(31 * 60 * 1000);
  // The closing braces are missing. As this answer does not start a new half hour, the next probe
  // goes out without the clock being moved.
  backend.enqueue("GET", kLargeFeedPath, vtest::FakeResponse::raw(200, R"({"data":{"tier":"large")"));
  probe = vtest::start([this] { return catalog->probeTier(); });
  ASSERT_TRUE(vtest::finish(probe));
  EXPECT_FALSE(*probe->value);
  // The "small" inside "meta" is a decoy: the tier directly under "data" counts, though it comes
  // last, after the products.
  backend.enqueue("GET", kLargeFeedPath, vtest::FakeResponse::json(200, json::parse(R"({"data":{
      "products":[{"id":1,"variants":[{"id":2}]},{"id":3}],"meta":{"tier":"small"},"tier":"large"}})")));
  probe = vtest::start([this] { return catalog->probeTier(); });
  ASSERT_TRUE(vtest::finish(probe));
  EXPECT_EQ(*probe->value, "large");
  EXPECT_EQ(LargeCatalog::tierFor(prefs, "1|11"), "large");
  // One request from the first probe, one after the first 31 minutes, then the broken answer and
  // the one right after it.
  EXPECT_EQ(backend.requestsTo(kLargeFeedPath).size(), 4);
}

TEST_F(LargeCatalogTest, TierReadsLargeOnlyForExactlyLarge) {
  const std::pair<const char*, const char*> cases[] = {{"large", "large"}, {"LARGE", "small"}, {"", "small"}, {"small", "small"}};
  for (const auto& [stored, tier] : cases) {
    // "5|" is a scope with a store and no branch; the separator stays, as it does in "|" when both
    // are missing.
    prefs.putString("pos_catalog_tier_v1|5|", stored).waitForFinished();
    EXPECT_EQ(LargeCatalog::tierFor(prefs, "5|"), tier) << stored;
  }
  EXPECT_EQ(LargeCatalog::tierFor(prefs, "nothing stored"), "small");
  prefs.removeData("storeId").waitForFinished();
  prefs.removeData("branchId").waitForFinished();
  EXPECT_EQ(LargeCatalog::scopeNow(prefs), "|");
}

TEST_F(LargeCatalogTest, FollowingAVersionSyncsFullOnlyWhenItsFirstPartChanges) {
  firstSync();
  const QString key = "pos_catalog_version_v1|1|11";
  struct Case {
    std::optional<const char*> stored;
    const char* announced;
    bool full;
  };
  // The cases build on each other, each stored version being the one announced before. From 3.1 to
  // 3.2 the first part stays 3 and a delta is enough; from 3.2 to 4.0 it changes and the pass is
  // full. With nothing stored there is no change to see, so that is a delta too.
  const Case cases[] = {{std::nullopt, "3.1", false}, {"3.1", "3.2", false}, {"3.2", "4.0", true}};
  int round = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.announced);
    if (c.stored)
      prefs.putString(key, *c.stored).waitForFinished();
    else
      prefs.removeData(key).waitForFinished();
    backend.clearRequests();
    // A new price each round (11, 12, 13) gives every sync something to apply and shows below that
    // this round's change arrived.
    feed.pushChanges({json{{"id", "sp1"}, {"p", 10 + ++round}}});
    // The blanks around the version must be gone in what is stored, or the next comparison with
    // the same version would fail.
    auto follow = vtest::start([this, a = QString(c.announced)] { return catalog->followVersion(" " + a + " "); });
    ASSERT_TRUE(vtest::finish(follow, 30s));
    ASSERT_TRUE(*follow->value);
    EXPECT_TRUE(**follow->value);
    const QStringList asked = cursorsAsked();
    ASSERT_FALSE(asked.isEmpty());
    EXPECT_EQ(asked.front() == "-", c.full) << asked.join(",").toStdString();
    EXPECT_EQ(prefs.getDataString(key), c.announced);
    EXPECT_EQ(priceOf("sp1"), 10.0 + round);
  }

  backend.clearRequests();
  auto same = vtest::start([this] { return catalog->followVersion("4.0"); });
  ASSERT_TRUE(vtest::finish(same));
  EXPECT_FALSE(*same->value) << "the stored version: nothing to do";
  // 5.0 would call for a full pass over 4.0, so the tier is the one thing that holds it back.
  prefs.putString("pos_catalog_tier_v1|1|11", "small").waitForFinished();
  auto small = vtest::start([this] { return catalog->followVersion("5.0"); });
  ASSERT_TRUE(vtest::finish(small));
  EXPECT_FALSE(*small->value) << "not a large store";
  EXPECT_TRUE(backend.requestsTo(kLargeFeedPath).isEmpty());
}

TEST_F(LargeCatalogTest, AFailedVersionPullDoesNotStoreTheVersion) {
  firstSync();
  backend.enqueue("GET", kLargeFeedPath, vtest::FakeResponse::json(503, {{"message", "busy"}}));
  auto follow = vtest::start([this] { return catalog->followVersion("2.0"); });
  ASSERT_TRUE(vtest::finish(follow, 30s));
  ASSERT_TRUE(*follow->value);
  // false means the pull was tried and failed, where nullopt would mean there was nothing to do.
  // With the version left unstored, a later announcement of 2.0 is not taken for one already
  // followed.
  EXPECT_FALSE(**follow->value);
  EXPECT_FALSE(prefs.getDataString("pos_catalog_version_v1|1|11"));
}

TEST_F(LargeCatalogTest, ClearMemoryDropsTheStateButKeepsFilesAndTier) {
  firstSync();
  catalog->clearMemory();
  EXPECT_FALSE(catalog->state());
  EXPECT_FALSE(catalog->cursor());
  EXPECT_FALSE(catalog->lastSyncAt());
  // active() needs a loaded state as well as the tier, while isLarge() still holds from the stored
  // tier alone.
  EXPECT_FALSE(catalog->active());
  EXPECT_TRUE(catalog->isLarge());
  EXPECT_TRUE(QFile::exists(files().snapshot));
}

}  // namespace

namespace {

TEST_F(LargeCatalogTest, TheCodeIndexHandsItsQuestionsToTheActiveLargeCatalog) {
  firstSync();
  // The deleter does nothing because the fixture's unique_ptr stays the owner. The index and this
  // pointer are locals, so they are gone before TearDown releases the catalog.
  auto shared = std::shared_ptr<LargeCatalog>(catalog.get(), [](LargeCatalog*) {});
  ProductCatalogIndex index(http, prefs, dir.filePath("index.json"), shared);
  const QString code = vtest::SyntheticCatalog::barcodeOf(41);
  const auto body = index.lookup(code);
  ASSERT_TRUE(body);
  // Synthetic rows count from 0 and their ids from 1, so row 41 is "sp42".
  EXPECT_EQ((*body)["id"], "sp42");
  ASSERT_TRUE(index.productById("sp42"));
  EXPECT_EQ(index.productBodyById("sp7").value_or(json())["id"], "sp7");
  int weighed = 0;
  while (!vtest::SyntheticCatalog::isWeighed(weighed)) ++weighed;
  const auto scaled = index.scaleProduct(vtest::SyntheticCatalog::scaleRefOf(weighed));
  ASSERT_TRUE(scaled);
  EXPECT_EQ((*scaled)["id"], "sp" + std::to_string(weighed + 1));
  EXPECT_EQ(catalog->length(), 5000);
  EXPECT_EQ(catalog->query(std::nullopt, false, "").size(), 5000);

  // Every product through the index, and no tile made until a row is read.
  const int tilesBefore = int(catalog->builtTiles().size());
  const CatalogProductList all = index.allProducts();
  EXPECT_EQ(all.size(), 5000);
  EXPECT_EQ(int(catalog->builtTiles().size()), tilesBefore);
  const std::shared_ptr<Products> last = all.at(4999);
  ASSERT_TRUE(last);
  EXPECT_TRUE(last->id);
  // At most one more tile, for the row just read; none is added if that tile had been made
  // earlier.
  EXPECT_LE(int(catalog->builtTiles().size()), tilesBefore + 1);
  EXPECT_FALSE(all.at(5000));

  // Small tier: the menu reads answer empty, the loaded rows still resolve codes.
  prefs.putString("pos_catalog_tier_v1|1|11", "small").waitForFinished();
  EXPECT_FALSE(catalog->active());
  EXPECT_EQ(catalog->length(), 0);
  EXPECT_TRUE(catalog->query(std::nullopt, false, "").isEmpty());
  EXPECT_TRUE(catalog->lookup(code));

  catalog->clearMemory();
  EXPECT_FALSE(catalog->lookup(code));
  EXPECT_FALSE(catalog->productById("sp42"));
  EXPECT_TRUE(catalog->builtTiles().isEmpty());
}

}  // namespace

}  // namespace vel
