// The parked carts store against the fake back end: parking online and
// offline with the caps, loading with upload and merge, claiming, putting
// back, removing and signing out.
#include <memory>

#include "parked_fixture.h"
#include "memory_prefs.h"
#include "core/helpers/cache_helper.h"

using namespace vel;
using namespace parked_test;

namespace {

class ParkedCartStoreTest : public ParkedFixture {
 public:
  ParkResult park(ParkedCartStore& store, SelectedOrderModel draft, std::optional<QString> label = {})
  {
    auto r = run([&store, draft, label] { return store.park(std::nullopt, label, 1, draft, 0); });
    return r->value.value_or(ParkResult::empty);
  }
  std::vector<ParkedCart> load(ParkedCartStore& store)
  {
    auto r = run([&store] { return store.load(); });
    return r->value.value_or(std::vector<ParkedCart>{});
  }
  ClaimResult claim(ParkedCartStore& store, const ParkedCart& cart)
  {
    auto r = run([&store, cart] { return store.claim(cart); });
    return r->value.value_or(ClaimResult{});
  }
  // Local carts of another store, parked while it was signed in.
  void parkForOtherStore(int n)
  {
    backend.stop();
    signInStore("2");
    ParkedCartStore other{http, prefs};
    for (int i = 0; i < n; ++i) ASSERT_EQ(park(other, draftOf({"Tea"})), ParkResult::parked);
    signInStore("1");
    ASSERT_TRUE(backend.start());
  }
};

// Every outcome of a claim and of the caps, with what it does to the
// counts, the back end and the local list.
TEST_F(ParkedCartStoreTest, ClaimOutcomesAndCaps)
{
  struct Row {
    const char* name;
    std::function<void(ParkedCartStoreTest&, ParkedCartStore&)> act;
  };
  const Row rows[] = {
      {"a server cart is taken for this till",
       [](ParkedCartStoreTest& t, ParkedCartStore& s) {
         t.putOnServer("s-1", {"Tea", "Cake"});
         const auto listed = t.load(s);
         ASSERT_EQ(listed.size(), 1u);
         const ClaimResult r = t.claim(s, listed.front());
         EXPECT_EQ(r.status, ClaimStatus::ok);
         ASSERT_TRUE(r.cart);
         EXPECT_EQ(r.cart->preview(), "Tea · Cake");
         EXPECT_EQ(t.serverCount(), 0);
         EXPECT_EQ(s.count(), 0);
         // Until the restore is confirmed a copy stays on this till.
         EXPECT_EQ(t.localCount(), 1);
         s.confirmLocalRecall(*r.cart);
         EXPECT_EQ(t.localCount(), 0);
       }},
      {"a cart another till took is gone",
       [](ParkedCartStoreTest& t, ParkedCartStore& s) {
         t.putOnServer("s-1", {"Tea"});
         const ParkedCart listed = t.load(s).front();
         t.serverCarts() = Json::array();
         const ClaimResult r = t.claim(s, listed);
         EXPECT_EQ(r.status, ClaimStatus::gone);
         EXPECT_FALSE(r.cart);
         EXPECT_EQ(s.count(), 0);
         EXPECT_EQ(t.localCount(), 0);
       }},
      {"a claim without network is offline and keeps the count",
       [](ParkedCartStoreTest& t, ParkedCartStore& s) {
         t.putOnServer("s-1", {"Tea"});
         const ParkedCart listed = t.load(s).front();
         t.backend.stop();
         const ClaimResult r = t.claim(s, listed);
         EXPECT_EQ(r.status, ClaimStatus::offline);
         EXPECT_FALSE(r.cart);
         EXPECT_EQ(s.count(), 1);
       }},
      {"a local cart needs no call",
       [](ParkedCartStoreTest& t, ParkedCartStore& s) {
         t.backend.stop();
         ASSERT_EQ(t.park(s, draftOf({"Tea"})), ParkResult::parked);
         const ParkedCart listed = t.load(s).front();
         ASSERT_TRUE(t.backend.start());
         t.backend.clearRequests();
         const ClaimResult r = t.claim(s, listed);
         EXPECT_EQ(r.status, ClaimStatus::ok);
         EXPECT_EQ(r.cart->id, listed.id);
         EXPECT_TRUE(t.backend.requests().isEmpty());
       }},
      {"the back end's own cap refuses without a local fallback",
       [](ParkedCartStoreTest& t, ParkedCartStore& s) {
         t.backend.seed()["parked_carts_cap"] = 0;
         EXPECT_EQ(t.park(s, draftOf({"Tea"})), ParkResult::full);
         EXPECT_EQ(t.localCount(), 0);
         EXPECT_EQ(s.count(), 0);
       }},
      {"offline, 20 local carts per store, other stores apart",
       [](ParkedCartStoreTest& t, ParkedCartStore& s) {
         t.parkForOtherStore(3);
         t.backend.stop();
         for (int i = 0; i < 19; ++i) ASSERT_EQ(t.park(s, draftOf({"Tea"})), ParkResult::parked);
         EXPECT_EQ(t.park(s, draftOf({"Tea"})), ParkResult::parked);
         EXPECT_EQ(t.park(s, draftOf({"Tea"})), ParkResult::full);
         EXPECT_EQ(t.localCount(), 23);
         EXPECT_EQ(s.count(), 20);
       }},
      {"a cart without lines is not parked",
       [](ParkedCartStoreTest& t, ParkedCartStore& s) {
         EXPECT_EQ(t.park(s, SelectedOrderModel{}), ParkResult::empty);
         EXPECT_EQ(t.serverCount(), 0);
         EXPECT_EQ(t.localCount(), 0);
       }},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    prefs.removeData(ParkedCartStore::kLocalKey);
    backend.seed()["parked_carts"] = Json::array();
    backend.seed().erase("parked_carts_cap");
    if (!backend.isListening()) { ASSERT_TRUE(backend.start()); }
    ParkedCartStore store{http, prefs};
    row.act(*this, store);
  }
}

// A claim the back end took whose answer never arrived: the cart is still
// on this till, and claiming it again is answered, never refused as gone.
TEST_F(ParkedCartStoreTest, ALostClaimAnswerLosesNoCart)
{
  ParkedCartStore store{http, prefs};
  putOnServer("s-9", {"Latte", "Cake"});
  const ParkedCart listed = load(store).front();
  backend.seed()["parked_carts_lose_claim_answers"] = 1;
  EXPECT_EQ(claim(store, listed).status, ClaimStatus::offline);
  EXPECT_EQ(serverCount(), 0);  // the back end did take it
  ASSERT_EQ(localCount(), 1);

  const ClaimResult again = claim(store, listed);
  EXPECT_EQ(again.status, ClaimStatus::ok);
  ASSERT_TRUE(again.cart);
  EXPECT_EQ(again.cart->preview(), "Latte · Cake");
  const auto claims = backend.requestsTo("/api/store/parked-carts/s-9/claim", "POST");
  ASSERT_EQ(claims.size(), 2);
  EXPECT_FALSE(claims[0].header("Idempotency-Key").isEmpty());
  EXPECT_EQ(claims[0].header("Idempotency-Key"), claims[1].header("Idempotency-Key"));
  EXPECT_EQ(claims[1].json(), Json::object());
}

// When the cashier walks away after a lost answer, the kept copy goes back
// to the back end with the next load and the cart is listed again.
TEST_F(ParkedCartStoreTest, AKeptClaimCopyIsUploadedAgain)
{
  ParkedCartStore store{http, prefs};
  putOnServer("s-9", {"Latte"});
  const ParkedCart listed = load(store).front();
  backend.seed()["parked_carts_lose_claim_answers"] = 1;
  ASSERT_EQ(claim(store, listed).status, ClaimStatus::offline);
  const auto carts = load(store);
  ASSERT_EQ(carts.size(), 1u);
  EXPECT_TRUE(carts.front().isRemote);
  EXPECT_EQ(serverCount(), 1);
  EXPECT_EQ(localCount(), 0);
  EXPECT_EQ(store.count(), 1);
}

TEST_F(ParkedCartStoreTest, LoadUploadsLocalCartsAndMergesOldestFirst)
{
  ParkedCartStore store{http, prefs};
  FakeClock clock(QDateTime(QDate(2026, 1, 1), QTime(9, 0)));
  backend.stop();
  ASSERT_EQ(park(store, draftOf({"Tea"}), QStringLiteral("  A1 ")), ParkResult::parked);
  clock.setNow(QDateTime(QDate(2026, 1, 1), QTime(10, 0)));
  ASSERT_EQ(park(store, draftOf({"Cake"}), QStringLiteral("   ")), ParkResult::parked);
  EXPECT_EQ(store.count(), 2);
  // Offline the list is the local carts, oldest first.
  auto offline = load(store);
  ASSERT_EQ(offline.size(), 2u);
  EXPECT_EQ(offline[0].label, QString("A1"));
  EXPECT_FALSE(offline[1].label);
  EXPECT_FALSE(offline[0].order.clientOrderId);

  ASSERT_TRUE(backend.start());
  putOnServer("s-early", {"Water"});  // parked at 08:00 by another till
  // One upload fails and stays local.
  backend.enqueue("POST", "/api/store/parked-carts", vtest::FakeResponse::json(500, {{"message", "down"}}));
  const auto merged = load(store);
  ASSERT_EQ(merged.size(), 3u);
  EXPECT_EQ(merged[0].id, "s-early");
  EXPECT_EQ(merged[1].preview(), "Tea");
  EXPECT_EQ(merged[2].preview(), "Cake");
  EXPECT_EQ(localCount(), 1);
  EXPECT_EQ(serverCount(), 2);
  EXPECT_EQ(store.count(), 3);
  EXPECT_EQ(store.remoteCount(), 2);
}

TEST_F(ParkedCartStoreTest, ALocalCartAlsoOnTheBackEndIsListedOnce)
{
  ParkedCartStore store{http, prefs};
  backend.stop();
  ASSERT_EQ(park(store, draftOf({"Tea"})), ParkResult::parked);
  const QString id = QString::fromStdString(localList()[0]["id"].get<std::string>());
  ASSERT_TRUE(backend.start());
  ParkedCart same = putOnServer(id, {"Tea", "Cake"});
  // The upload is refused, the fetch lists the same id: the server copy wins.
  backend.enqueue("POST", "/api/store/parked-carts", vtest::FakeResponse::json(503, {{"message", "busy"}}));
  const auto carts = load(store);
  ASSERT_EQ(carts.size(), 1u);
  EXPECT_TRUE(carts[0].isRemote);
  EXPECT_EQ(carts[0].preview(), "Tea · Cake");
  EXPECT_EQ(store.count(), 1);
}

TEST_F(ParkedCartStoreTest, LoadsShareOneRun)
{
  ParkedCartStore store{http, prefs};
  putOnServer("s-1", {"Tea"});
  auto a = vtest::start([&store] { return store.load(); });
  auto b = vtest::start([&store] { return store.load(); });
  ASSERT_TRUE(vtest::finish(a));
  ASSERT_TRUE(vtest::finish(b));
  EXPECT_EQ(backend.requestsTo("/api/store/parked-carts", "GET").size(), 1);
  EXPECT_EQ(b->value->size(), 1u);
}

// The till's root may be taken down while a load awaits the back end: the
// load resumes without its store, sends nothing more and answers an empty
// list, and what was not sent stays on disk.
TEST_F(ParkedCartStoreTest, ALoadWhoseStoreIsGoneStopsAtTheNextAnswer)
{
  auto store = std::make_unique<ParkedCartStore>(http, prefs);
  backend.stop();
  ASSERT_EQ(park(*store, draftOf({"Tea"})), ParkResult::parked);
  ASSERT_EQ(park(*store, draftOf({"Cake"})), ParkResult::parked);
  ASSERT_TRUE(backend.start());
  vtest::FakeResponse held = vtest::FakeResponse::json(201, {{"data", Json::object()}});
  held.held = true;
  backend.enqueue("POST", "/api/store/parked-carts", held);
  auto listing = vtest::start([s = store.get()] { return s->load(); });
  ASSERT_TRUE(backend.waitForRequestsTo("/api/store/parked-carts", 1));

  store.reset();
  ASSERT_EQ(backend.releaseHeld(), 1);
  ASSERT_TRUE(vtest::finish(listing));
  ASSERT_TRUE(listing->value);
  EXPECT_TRUE(listing->value->empty());
  EXPECT_EQ(backend.requestsTo("/api/store/parked-carts", "POST").size(), 1);
  EXPECT_TRUE(backend.requestsTo("/api/store/parked-carts", "GET").isEmpty());
  EXPECT_EQ(localCount(), 1) << "the cart sent went, the other one waits for the next load";
}

// A list asked for before a park answered may not hold the parked cart:
// the count keeps the park, and the next load counts from the back end again.
TEST_F(ParkedCartStoreTest, AParkAnsweredDuringALoadStaysCounted)
{
  ParkedCartStore store{http, prefs};
  vtest::FakeResponse late = vtest::FakeResponse::json(200, {{"data", Json::array()}});
  late.delayMs = 400;
  backend.enqueue("GET", "/api/store/parked-carts", late);
  auto listing = vtest::start([&store] { return store.load(); });
  ASSERT_TRUE(backend.waitForRequestsTo("/api/store/parked-carts", 1));
  ASSERT_EQ(park(store, draftOf({"Tea"})), ParkResult::parked);
  EXPECT_EQ(store.count(), 1);
  ASSERT_TRUE(vtest::finish(listing));
  EXPECT_EQ(store.count(), 1) << "the stale list does not undo the park";
  load(store);
  EXPECT_EQ(store.count(), 1);
  EXPECT_EQ(store.remoteCount(), 1);
}

TEST_F(ParkedCartStoreTest, PutBackAndRemove)
{
  ParkedCartStore store{http, prefs};
  putOnServer("s-1", {"Tea"});
  const ParkedCart listed = load(store).front();
  const ClaimResult claimed = claim(store, listed);
  ASSERT_EQ(claimed.status, ClaimStatus::ok);
  // Put back online: on the back end again, no local copy.
  run([&store, c = claimed.cart->asRemote()] { return store.putBack(c); });
  EXPECT_EQ(serverCount(), 1);
  EXPECT_EQ(localCount(), 0);
  EXPECT_EQ(store.count(), 1);

  // A server cart cannot be removed offline; a local one can.
  backend.stop();
  auto removed = run([&store, listed] { return store.remove(listed); });
  EXPECT_EQ(removed->value, false);
  EXPECT_EQ(store.count(), 1);
  run([&store, c = claimed.cart->asRemote()] { return store.putBack(c); });
  EXPECT_EQ(localCount(), 1);
  const ParkedCart local = store.localCarts().front();
  removed = run([&store, local] { return store.remove(local); });
  EXPECT_EQ(removed->value, true);
  EXPECT_EQ(localCount(), 0);

  ASSERT_TRUE(backend.start());
  removed = run([&store, listed] { return store.remove(listed); });
  EXPECT_EQ(removed->value, true);
  EXPECT_EQ(serverCount(), 0);
  EXPECT_EQ(store.count(), 0);
}

TEST_F(ParkedCartStoreTest, SignOutFilesUnstampedCartsUnderTheStoreAndResetsTheCount)
{
  ParkedCartStore store{http, prefs};
  ParkedCart orphan;
  orphan.id = QStringLiteral("o-1");
  orphan.createdAt = QDateTime(QDate(2026, 1, 1), QTime(8, 0));
  orphan.order = draftOf({"Tea"});
  ParkedCart other = orphan;
  other.id = QStringLiteral("o-2");
  other.storeId = QStringLiteral("2");
  prefs.putString(ParkedCartStore::kLocalKey,
                         QString::fromStdString(Json::array({orphan.toJson(), other.toJson(), "junk"}).dump()));
  EXPECT_EQ(store.refreshCount(), 0);  // the orphan belongs to no store yet
  run([&store] { return store.prepareForSignOut(); });
  EXPECT_EQ(store.count(), 0);
  const Json list = localList();
  ASSERT_EQ(list.size(), 2u);
  EXPECT_EQ(list[0]["store_id"], "1");
  EXPECT_EQ(list[1]["store_id"], "2");
  EXPECT_EQ(store.refreshCount(), 1);
}

}  // namespace
