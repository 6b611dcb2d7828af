// The risk event queue: what an event stores and sends, the 500-event cap,
// the upload in batches of 100 with what it keeps and drops, and the events
// of another user.
#include <gtest/gtest.h>

#include "auth_routes.h"
#include "memory_prefs.h"
#include "core/helpers/cache_helper.h"
#include "core/helpers/caching_data.h"
#include "core/network/http_helper.h"
#include "core/time/clock.h"
#include "fake_backend.h"
#include "features/offline_sync/data/risk_event_queue.h"
#include "features/shift/domain/shift_guard.h"
#include "order_items_routes.h"
#include "test_support.h"

namespace {

using RiskTestJson = nlohmann::ordered_json;
// Drives the risk event queue against a fake back end, in-memory preferences and a clock moved by
// hand. Events are recorded through the queue or written straight into its stored list; an upload
// then posts those of the signed-in user in batches, and the reply decides whether they leave the
// list. The tests look at both ends, the request bodies the back end received and what readAll
// still returns. signIn has to come before anything that should be uploaded, because without a
// user nothing is sent.
const QString kRiskPath = QStringLiteral("/api/store/risk-events");

class RiskQueueTest : public ::testing::Test {
 protected:
  void SetUp() override {
    vtest::installAuthRoutes(backend);
    vtest::installOrderItemsRoutes(backend);
    ASSERT_TRUE(vtest::startClientOn(backend, http));
  }
  // The variable belongs to the whole process, so it is removed before the next test can see it.
  void TearDown() override { qunsetenv("VELMORA_API_BASE_URL"); }
  vel::RiskEventQueue& queue() { return queue_; }

  // Signs in a user of store 1 at branch 11; the branch later shows up in the events sent.
  void signIn(const char* userId) {
    RiskTestJson j = {{"access_token", "t"}, {"user", {{"id", userId}, {"store_id", "1"}, {"store", {{"id", "1"}}}}}};
    QFuture<bool> f = vel::CachingData::cacheUserDataInfo(prefs, vel::LoginModel::fromJson(j));
    // The user data is written asynchronously and must be in place before the queue asks whose
    // events it may send.
    ASSERT_TRUE(vtest::waitUntil([&] { return f.isFinished(); }));
    prefs.putString(QStringLiteral("token"), QStringLiteral("demo-token-102"));
    prefs.putString(QStringLiteral("branchId"), QStringLiteral("11"));
  }
  // `n` events of `user` in the stored queue, written as the queue writes them.
  void storeEvents(int n, const char* user, int from = 0) {
    // Starts from what is already stored, so repeated calls append and can mix users. The new ids
    // run from e-`from` to e-(`from` + n - 1); calls in one test need different ranges to keep ids
    // apart.
    RiskTestJson list = RiskTestJson::array();
    for (const auto& e : queue().readAll()) list.push_back(e.toJson());
    for (int i = from; i < from + n; ++i) {
      vel::QueuedRiskEvent e;
      e.clientEventId = QStringLiteral("e-%1").arg(i);
      e.type = QStringLiteral("item_removed_after_print");
      e.occurredAt = QDateTime(QDate(2026, 1, 1), QTime(9, 0));
      e.storeId = QStringLiteral("1");
      e.userId = QString::fromLatin1(user);
      list.push_back(e.toJson());
    }
    // Replaces the whole stored list, going round the queue's own record and its upload.
    prefs.putString(QString::fromLatin1(vel::RiskEventQueue::kPreference), QString::fromStdString(list.dump()));
  }
  void flush() { vtest::resultOf([this] { return queue().flush(); }); }
  int stored() { return int(queue().readAll().size()); }

  vtest::FakeBackend backend;
  vel::FakeClock clock;
  vtest::MemoryPrefs prefs;
  vel::HttpHelper http{prefs};
  vel::ShiftRepo shiftRepo{http};
  vel::ShiftGuard shift{prefs, shiftRepo};
  // Declared last because it is built from http, prefs and shift; members are destroyed in reverse
  // order, so it also goes before them.
  vel::RiskEventQueue queue_{http, prefs, shift};
};

TEST_F(RiskQueueTest, AnItemRemovedAfterPrintIsStoredAndSent) {
  signIn("102");
  vtest::resultOf([this] {
    return queue().itemRemovedAfterPrint(QStringLiteral("Latte"), QStringLiteral("7001"), QStringLiteral("500"),
                                         QStringLiteral("42"), 2, -12.346);
  });
  // No flush is called here: recording the event starts the upload by itself.
  ASSERT_TRUE(backend.waitForRequestsTo(kRiskPath, 1));
  // The request arrives before its reply is handled, so the stored list may be checked only once
  // the upload has ended.
  ASSERT_TRUE(vtest::waitUntil([this] { return !queue().isFlushing(); }));
  const auto sent = backend.requestsTo(kRiskPath)[0].json()["events"];
  ASSERT_EQ(sent.size(), 1u);
  const auto& e = sent[0];
  EXPECT_EQ(e["type"], "item_removed_after_print");
  // -12.346 is sent without its sign and rounded to two decimals.
  EXPECT_EQ(e["amount"], 12.35);
  EXPECT_EQ(e["order_id"], "500");
  EXPECT_EQ(e["branch_id"], "11");
  // ordered_json compares the order of keys as well as their values, so a reordered metadata
  // object fails here.
  EXPECT_EQ(e["metadata"], RiskTestJson({{"item_name", "Latte"}, {"quantity", 2}, {"product_id", "42"}, {"line_id", "7001"}}));
  // The store and user ids stay in the stored form and are not part of the request.
  EXPECT_FALSE(e.contains("store_id"));
  EXPECT_FALSE(e.contains("user_id"));
  EXPECT_TRUE(QString::fromStdString(e["occurred_at"].get<std::string>()).endsWith(u'Z'));
  EXPECT_EQ(QString::fromStdString(e["client_event_id"].get<std::string>()).size(), 36);
  EXPECT_EQ(stored(), 0);
  // An emptied queue removes its preference instead of leaving an empty list behind.
  EXPECT_FALSE(prefs.getDataString(QString::fromLatin1(vel::RiskEventQueue::kPreference)).has_value());
  EXPECT_EQ(queue().pending(), 0);
}

TEST_F(RiskQueueTest, TheRequestFormLeavesOutWhatIsEmpty) {
  vel::QueuedRiskEvent e;
  e.clientEventId = "id";
  e.type = "t";
  e.occurredAt = QDateTime(QDate(2026, 1, 1), QTime(9, 0), Qt::UTC);
  // Zero is a real amount and is sent; only an unset one is left out, as the reset below shows.
  // The null order id and the empty metadata object disappear from the body.
  e.amount = 0.0;
  e.orderId = QString();
  e.metadata = RiskTestJson::object();
  const auto body = e.toRequestBody();
  EXPECT_EQ(body, RiskTestJson({{"client_event_id", "id"}, {"type", "t"}, {"occurred_at", "2026-01-01T09:00:00.000Z"}, {"amount", 0.0}}));
  e.amount.reset();
  EXPECT_FALSE(e.toRequestBody().contains("amount"));
  // A stored time that does not parse reads as the time of reading.
  auto stored = e.toJson();
  // The stored form writes unset fields too: 12 entries, where the request body now has three.
  EXPECT_EQ(stored.size(), 12u);
  stored["occurred_at"] = "soon";
  // Exact equality works because the fake clock stands still between the two readings.
  EXPECT_EQ(vel::QueuedRiskEvent::fromJson(stored).occurredAt, vel::Clock::now());
}

TEST_F(RiskQueueTest, The501stEventDropsTheOldest) {
  storeEvents(500, "102");
  vtest::resultOf([this] { return queue().record(QStringLiteral("drawer_opened_no_sale"), RiskTestJson::object()); });
  const auto all = queue().readAll();
  ASSERT_EQ(all.size(), 500u);
  // With e-0 to e-499 stored, the new event makes 501: e-0 goes and the new one stands at the end.
  EXPECT_EQ(all.front().clientEventId, QStringLiteral("e-1"));
  EXPECT_EQ(all.back().type, QStringLiteral("drawer_opened_no_sale"));
  // Nobody signed in: nothing is uploaded and nothing is mine.
  EXPECT_TRUE(backend.requestsTo(kRiskPath).isEmpty());
  EXPECT_EQ(queue().refreshPending(), 0);
}

TEST_F(RiskQueueTest, BatchesOfAHundredStopAtAServerErrorAndRetryLater) {
  signIn("102");
  storeEvents(250, "102");
  EXPECT_EQ(queue().refreshPending(), 250);
  // The first batch is accepted and the second refused, so the run ends after two requests and the
  // last 50 events are not tried.
  backend.enqueue("POST", kRiskPath, vtest::FakeResponse::json(200, {{"accepted", 100}}));
  backend.enqueue("POST", kRiskPath, vtest::FakeResponse::json(500, {{"message", "down"}}));
  flush();
  const auto sent = backend.requestsTo(kRiskPath);
  ASSERT_EQ(sent.size(), 2);
  EXPECT_EQ(sent[0].json()["events"].size(), 100u);
  EXPECT_EQ(sent[1].json()["events"].size(), 100u);
  EXPECT_EQ(stored(), 150);
  // Only the accepted e-0 to e-99 have left; the refused batch keeps its place at the front.
  EXPECT_EQ(queue().readAll().front().clientEventId, QStringLiteral("e-100"));
  EXPECT_EQ(queue().pending(), 150);
  EXPECT_EQ(queue().failureStreak(), 1);
  // The delay is drawn at random, so only its range can be checked.
  EXPECT_GE(queue().retryInMs(), 0);
  EXPECT_LE(queue().retryInMs(), 60000);

  // The retry sends the rest: 100, then 50. (Only up to the retry: a
  // longer jump would also run out the time-outs of the requests it starts.)
  clock.advance(queue().retryInMs());
  // Two requests from the first run and two from the retry make four. Waiting for the upload to
  // end as well lets the last reply take effect before the store is read.
  const bool sentRest = vtest::waitUntil([this] { return backend.requestsTo(kRiskPath).size() == 4 && !queue().isFlushing(); });
  ASSERT_TRUE(sentRest) << backend.requestsTo(kRiskPath).size() << " requests, retry in " << queue().retryInMs()
                        << " flushing " << queue().isFlushing();
  EXPECT_EQ(backend.requestsTo(kRiskPath)[3].json()["events"].size(), 50u);
  EXPECT_EQ(stored(), 0);
  EXPECT_EQ(queue().failureStreak(), 0);
}

TEST_F(RiskQueueTest, RefusalsThatCanPassLaterKeepTheBatchOthersDropIt) {
  signIn("102");
  struct Case {
    vtest::FakeResponse answer;
    bool kept;
  };
  // A 403 keeps the batch only for certain codes, read from "code" or from "error"; "forbidden"
  // drops it like a 404 or 422. A 503 keeps it.
  const std::vector<Case> cases = {
      {vtest::FakeResponse::json(403, {{"code", "sync_only"}}), true},
      {vtest::FakeResponse::json(403, {{"error", "device_pending"}}), true},
      {vtest::FakeResponse::json(403, {{"code", "pin_change_required"}}), true},
      {vtest::FakeResponse::json(403, {{"code", "forbidden"}}), false},
      {vtest::FakeResponse::json(404, {{"message", "no"}}), false},
      {vtest::FakeResponse::json(422, {{"message", "bad"}}), false},
      {vtest::FakeResponse::json(503, {{"message", "later"}}), true},
  };
  int n = 0;
  for (const auto& c : cases) {
    // A kept batch would otherwise be counted in the next case.
    prefs.removeData(QString::fromLatin1(vel::RiskEventQueue::kPreference));
    // n grows before it is passed, so the cases use e-3 to e-5, then e-6 to e-8, and no id comes
    // back.
    storeEvents(3, "102", n += 3);
    backend.enqueue("POST", kRiskPath, c.answer);
    // The clock is not moved in this test, so it is this call, and not a waiting retry, that sends
    // the batch.
    flush();
    EXPECT_EQ(stored(), c.kept ? 3 : 0) << c.answer.status << c.answer.body.constData();
  }
}

TEST_F(RiskQueueTest, FlushAndWaitWaitsForTheRunningUploadThenSendsWhatCameSince) {
  signIn("102");
  storeEvents(1, "102");
  vtest::FakeResponse slow = vtest::FakeResponse::json(200, {{"accepted", 1}});
  // Holds the first reply back long enough for a second event to be stored and flushAndWait to
  // start.
  slow.delayMs = 300;
  backend.enqueue("POST", kRiskPath, slow);
  auto running = vtest::start([this] { return queue().flush(); });
  ASSERT_TRUE(backend.waitForRequestsTo(kRiskPath, 1));
  EXPECT_TRUE(queue().isFlushing());
  // The list now holds e-0, still on its way, and e-50. The reply to the first batch must remove
  // e-0 alone.
  storeEvents(1, "102", 50);  // recorded while the first batch is on its way
  auto leaving = vtest::start([this] { return queue().flushAndWait(); });
  // Polls on the clock: move it on until the first upload has ended.
  for (int i = 0; i < 100 && !running->done; ++i) {
    clock.advance(150);
    vtest::waitUntil([&] { return running->done; }, std::chrono::milliseconds(20));
  }
  ASSERT_TRUE(running->done);
  // One more step lets flushAndWait notice that the first upload has ended and send its own.
  clock.advance(150);
  ASSERT_TRUE(vtest::finish(leaving));
  const auto sent = backend.requestsTo(kRiskPath);
  ASSERT_EQ(sent.size(), 2);
  // e-50 leads the second request, so the accepted e-0 was not sent again.
  EXPECT_EQ(sent[1].json()["events"][0]["client_event_id"], "e-50");
  EXPECT_EQ(stored(), 0);
}

// The till may close while an upload is on its way: the queue that started
// it goes, the answer still comes, and the events stay stored for the next
// start (their ids let the back end tell a second upload from a new one).
TEST_F(RiskQueueTest, AQueueGoneDuringItsUploadKeepsTheEventsAndTouchesNothing) {
  signIn("102");
  // Even a 200 leaves the event stored, because the queue that would have removed it no longer
  // exists.
  for (const int status : {500, 200}) {
    prefs.removeData(QString::fromLatin1(vel::RiskEventQueue::kPreference));
    storeEvents(1, "102");
    vtest::FakeResponse slow = vtest::FakeResponse::json(status, {{"accepted", 1}});
    slow.delayMs = 200;
    backend.enqueue("POST", kRiskPath, slow);
    // The back end's request list carries over from one status to the next, so the wait below is
    // for one request more than before.
    const auto before = backend.requestsTo(kRiskPath).size();
    // A queue of its own on the heap, which can be destroyed in mid-upload while the fixture's
    // http and prefs live on.
    auto gone = std::make_unique<vel::RiskEventQueue>(http, prefs, shift);
    auto running = vtest::start([&] { return gone->flush(); });
    ASSERT_TRUE(backend.waitForRequestsTo(kRiskPath, int(before) + 1)) << status;
    gone.reset();
    ASSERT_TRUE(vtest::finish(running)) << status;
    // Waits until no request is open and the pending events have run, so that a late reply handler
    // has had its chance to change the list before it is checked.
    ASSERT_TRUE(vtest::waitUntil([this] { return http.client().inFlight() == 0; })) << status;
    vtest::drainEvents();
    EXPECT_EQ(stored(), 1) << status;
  }
}

TEST_F(RiskQueueTest, AnotherUsersEventsWaitForThatUser) {
  signIn("102");
  storeEvents(2, "101");
  // The list holds e-0 and e-1 of user 101 and e-10 of user 102; only the last counts as pending
  // for 102.
  storeEvents(1, "102", 10);
  EXPECT_EQ(queue().refreshPending(), 1);
  flush();
  ASSERT_EQ(backend.requestsTo(kRiskPath).size(), 1);
  EXPECT_EQ(backend.requestsTo(kRiskPath)[0].json()["events"].size(), 1u);
  // The two events of 101 are neither sent nor dropped, and they do not count in pending.
  EXPECT_EQ(stored(), 2);
  EXPECT_EQ(queue().pending(), 0);

  signIn("101");
  EXPECT_EQ(queue().refreshPending(), 2);
  flush();
  EXPECT_EQ(stored(), 0);
}

// Text that is not a list reads as an empty queue, but the next record
// keeps it aside before replacing it; entries that cannot be read are
// skipped one by one. An event carries the active shift's id.
TEST_F(RiskQueueTest, UnreadableTextIsKeptAsideAndEventsCarryTheShift) {
  signIn("102");
  // Uploads are refused with a 503, so recorded events stay in the list where they can be read.
  backend.reply("POST", kRiskPath, 503, RiskTestJson{{"message", "down"}});
  const QString key = QString::fromLatin1(vel::RiskEventQueue::kPreference);
  const QString aside = QString::fromLatin1(vel::RiskEventQueue::kUnreadablePreference);
  // One text is not JSON at all; the other is valid JSON but an object where a list is needed.
  for (const char* broken : {"{not json", "{\"events\": []}"}) {
    SCOPED_TRACE(broken);
    prefs.putString(key, QString::fromLatin1(broken));
    EXPECT_TRUE(queue().readAll().empty());
    vtest::resultOf([this] { return queue().drawerOpenedNoSale(RiskTestJson::object()); });
    ASSERT_TRUE(vtest::waitUntil([this] { return !queue().isFlushing(); }));
    EXPECT_EQ(prefs.getDataString(aside), QString::fromLatin1(broken));
    ASSERT_EQ(stored(), 1);
    EXPECT_FALSE(queue().readAll()[0].shiftId) << "no shift open";
    // Only the queue's own key is cleared. The text kept aside stays, and the last check of this
    // test relies on it.
    prefs.removeData(key);
  }

  vel::ShiftEntity open;
  open.id = QStringLiteral("77");
  // Makes shift 77 the active one, so the event recorded below should carry its id.
  vtest::resultOf([this, open] { return shift.persist(open); });
  // A number, an object without an id and a readable event: only the third survives reading.
  RiskTestJson list = RiskTestJson::array({42, {{"type", "x"}}, {{"client_event_id", "e-1"}, {"type", "drawer_opened_no_sale"}}});
  prefs.putString(key, QString::fromStdString(list.dump()));
  ASSERT_EQ(stored(), 1) << "the readable entry stays";
  vtest::resultOf([this] { return queue().drawerOpenedNoSale(RiskTestJson::object()); });
  ASSERT_TRUE(vtest::waitUntil([this] { return !queue().isFlushing(); }));
  const auto events = queue().readAll();
  ASSERT_EQ(events.size(), 2u);
  EXPECT_EQ(events[0].clientEventId, QStringLiteral("e-1"));
  EXPECT_EQ(events[1].shiftId, QStringLiteral("77"));
  EXPECT_EQ(prefs.getDataString(aside), QStringLiteral("{\"events\": []}")) << "a readable list is not kept aside";
}

}  // namespace
