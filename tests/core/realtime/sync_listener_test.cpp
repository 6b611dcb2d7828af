// The order change feed against the fake back end's feed and pulse, on a
// fake clock.
#include <QCoroFuture>
#include <QCoroTask>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "core/helpers/cache_helper.h"
#include "core/network/http_helper.h"
#include "core/network/net_status.h"
#include "core/realtime/realtime_service.h"
#include "core/realtime/sync_listener.h"
#include "core/time/clock.h"
#include "fake_backend.h"
#include "memory_prefs.h"
#include "sync_feed_routes.h"
#include "test_support.h"

namespace vel {
namespace {

using FeedTestJson = nlohmann::ordered_json;

// A connectivity source the tests steer by hand. It reports no status at all until set() is first
// called, which is how most tests here run it.
class FeedTestLink final : public ConnectivitySource {
 public:
  bool start() override { return true; }
  std::optional<Status> status() const override { return now; }
  void set(Status s)
  {
    // Stored before the signal goes out, so a slot that asks status() while handling the change
    // reads the new value and not the old one.
    now = s;
    emit statusChanged(s);
  }
  std::optional<Status> now;
};

// Stands in for the outbox and proves order rather than content: each replay notes how many sync
// requests the back end had already seen. A first entry of 0 means that the replay ran ahead of
// the first request.
class FeedTestReplay final : public OutboxReplay {
 public:
  explicit FeedTestReplay(vtest::FakeBackend& backend) : backend_(backend) {}
  QCoro::Task<void> replay() override
  {
    // What the feed had asked for before this replay ran.
    asked << int(backend_.requestsTo(QStringLiteral("/api/store/order/changes")).size() +
                 backend_.requestsTo(QStringLiteral("/api/store/sync/pulse")).size());
    co_return;
  }
  QList<int> asked;

 private:
  // A plain reference, so the back end has to outlive every holder of the replay, the listener
  // included. The fixture ensures this by declaring its backend before sync.
  vtest::FakeBackend& backend_;
};

const QString kFeedPath = QStringLiteral("/api/store/order/changes");
const QString kPulsePath = QStringLiteral("/api/store/sync/pulse");

// Runs a real SyncListener on fake edges. Members are built in the order written and destroyed in
// reverse, and each constructor takes references to earlier ones (prefs, then http, then net and
// realtime, then sync), so reordering them breaks the fixture. Tests seed a cursor or queue
// answers first, call startOn(), then move time with advance() and look at the request log, deltas
// and pulses.
class SyncFeedTest : public ::testing::Test {
 protected:
  void SetUp() override
  {
    vtest::installSyncFeedRoutes(backend);
    ASSERT_TRUE(vtest::startClientOn(backend, http));
    prefs.putString(QStringLiteral("token"), QStringLiteral("demo-token-101"));
    // Cursors are stored per branch. The seeding helper writes the keys ending in 11, so this
    // value must agree with it or the listener would find no cursor.
    prefs.putString(QStringLiteral("branchId"), QStringLiteral("11"));
    QObject::connect(&sync, &SyncListener::orderDelta, &ctx, [this](const OrderDelta& d) { deltas.push_back(d); });
    QObject::connect(&sync, &SyncListener::pulse, &ctx, [this](const SyncPulse& p) { pulses.push_back(p); });
  }
  // Waits for both the catch-up and the HTTP client to go idle, then lets queued events run so
  // that signals have reached deltas and pulses. The ASSERT returns from this helper alone; a
  // timeout marks the test as failed, but the test body goes on.
  void settle()
  {
    ASSERT_TRUE(vtest::waitUntil([this] { return !sync.catchUpRunning() && http.client().inFlight() == 0; }));
    vtest::drainEvents();
  }
  // Moves the clock in a single jump and then waits for whatever that set off. Tests that care
  // when something happened within a span take it in one-second steps instead.
  void advance(qint64 ms)
  {
    clock.advance(ms);
    settle();
  }
  // Started with the flag on; the first catch-up has run.
  void startOn()
  {
    // The flag is awaited before start(), so the listener is already enabled when it starts.
    // Starting merely schedules the first catch-up, which is why the nudge delay has to pass next.
    vtest::resultOf([this] { return sync.setFlag(true); });
    sync.start();
    advance(SyncListener::kNudgeMs);
  }
  // A usable cursor takes two keys, the text and the time it was last confirmed. ageMs moves that
  // time into the past; a negative age puts it in the future. Without a call to this helper the
  // listener has no cursor and begins with a full load.
  void seedCursor(const QString& cursor, qint64 ageMs = 0)
  {
    prefs.putString(SyncListener::kCursorPrefix + "11", cursor);
    prefs.putInt(SyncListener::kCursorAtPrefix + "11", Clock::nowMs() - ageMs);
  }
  QList<vtest::FakeRequest> feedCalls() { return backend.requestsTo(kFeedPath); }
  QList<vtest::FakeRequest> pulseCalls() { return backend.requestsTo(kPulsePath); }
  static vtest::FakeResponse page(FeedTestJson body) { return vtest::FakeResponse::json(200, body); }

  FakeClock clock{QDateTime(QDate(2026, 1, 1), QTime(9, 0), Qt::UTC)};
  vtest::FakeBackend backend;
  vtest::MemoryPrefs prefs;
  HttpHelper http{prefs};
  NetStatus net{http};
  RealtimeService realtime{prefs, http, net, nullptr};
  // Kept as a raw pointer for the tests, while sync takes ownership through the unique_ptr on the
  // next line. It must be declared before sync, whose initializer reads it, and is valid as long
  // as sync lives.
  FeedTestLink* link = new FeedTestLink;
  SyncListener sync{prefs, http, realtime, std::unique_ptr<ConnectivitySource>(link)};
  // Context object for the two connections. It is destroyed before sync, which cuts them, so no
  // late signal reaches the lambdas during teardown.
  QObject ctx;
  std::vector<OrderDelta> deltas;
  std::vector<SyncPulse> pulses;
};

TEST_F(SyncFeedTest, TheFirstPageRereadsTheLastTwoSecondsLaterPagesFollowTheServer)
{
  // The saved time is 07:08:09.012, so the first request asks from 07:08:07.012. The row id after
  // the bar is dropped there, because it belongs to the later instant.
  seedCursor(QStringLiteral("2026-01-01T07:08:09.012000Z|ord-9"));
  backend.enqueue("GET", kFeedPath,
                  page({{"data", {{{"id", "a"}}}}, {"next_cursor", "2026-01-01T08:00:00.000001Z|a"}, {"has_more", 1}}));
  // The page before says has_more with the number 1, which continues the loop. Here the value is
  // the string "1", which does not count as more, so the page queued after it stays unasked.
  backend.enqueue("GET", kFeedPath,
                  page({{"data", {{{"id", "b"}}}}, {"next_cursor", "2026-01-01T08:00:01.5Z|b"}, {"has_more", "1"}}));
  backend.enqueue("GET", kFeedPath, page({{"data", FeedTestJson::array()}}));
  startOn();

  const auto calls = feedCalls();
  ASSERT_EQ(calls.size(), 2) << "has_more \"1\" ends the loop";
  EXPECT_EQ(calls[0].query.queryItemValue("since", QUrl::FullyDecoded), "2026-01-01T07:08:07.012000Z|");
  EXPECT_EQ(calls[0].query.queryItemValue("branch_id"), "11");
  EXPECT_EQ(calls[0].query.queryItemValue("limit"), "200");
  // From the second page on, the server's next_cursor goes back word for word, without stepping
  // back two seconds.
  EXPECT_EQ(calls[1].query.queryItemValue("since", QUrl::FullyDecoded), "2026-01-01T08:00:00.000001Z|a");
  ASSERT_EQ(deltas.size(), 2u);
  EXPECT_EQ(deltas[0].reason, "start");
  // The last page's cursor is saved as the server wrote it: ".5Z" is not rewritten to six
  // decimals.
  EXPECT_EQ(sync.cursorOf("11"), "2026-01-01T08:00:01.5Z|b");
  EXPECT_EQ(sync.health(), SyncHealth::live);
}

TEST_F(SyncFeedTest, RowsAndRemovedIdsAreReadLeniently)
{
  seedCursor(QStringLiteral("2026-01-01T08:59:00.000000Z|"));
  // The whole page sits one level down, under an outer data key. Of its four rows only the one
  // with id 7 is usable; an empty id, a missing id and a bare string are skipped without failing
  // the page. Removed ids may come as objects or as plain strings, and numbers become text, so 5
  // and "6" survive while the empty, null and id-less entries go.
  backend.enqueue("GET", kFeedPath,
                  page({{"data", {{"next_cursor", "2026-01-01T09:00:00.000000Z|7"},
                                  {"data", {{{"id", 7}}, {{"id", ""}}, {{"name", "no id"}}, "not a row"}},
                                  {"removed", {{{"id", 5}}, "6", "", nullptr, FeedTestJson::object()}},
                                  {"has_more", "true"}}}}));
  startOn();
  ASSERT_EQ(deltas.size(), 1u) << "a body whose data holds the page is unwrapped";
  ASSERT_EQ(deltas[0].changed.size(), 1u);
  EXPECT_EQ(deltas[0].changed[0]["id"], 7);
  EXPECT_EQ(deltas[0].removed, QStringList({"5", "6"}));
  EXPECT_FALSE(deltas[0].fullLoad);
  EXPECT_EQ(sync.cursorOf("11"), "2026-01-01T09:00:00.000000Z|7");
}

TEST_F(SyncFeedTest, AnEmptyPageOnlyConfirmsTheCursor)
{
  // Confirmed a minute ago, so the check of the timestamp below can tell a refreshed time from an
  // untouched one.
  seedCursor(QStringLiteral("2026-01-01T08:59:00.000000Z|4"), 60'000);
  backend.enqueue("GET", kFeedPath, page({{"data", FeedTestJson::array()}, {"removed", FeedTestJson::array()},
                                          {"next_cursor", ""}}));
  startOn();
  EXPECT_TRUE(deltas.empty());
  EXPECT_TRUE(pulses.empty());
  // An empty next_cursor must not overwrite the saved one; losing it would force a full load at
  // the next catch-up.
  EXPECT_EQ(sync.cursorOf("11"), "2026-01-01T08:59:00.000000Z|4");
  // Exact equality works because the fake clock has stood still since the catch-up ran.
  EXPECT_EQ(prefs.getDataInt(SyncListener::kCursorAtPrefix + "11"), Clock::nowMs());
}

TEST_F(SyncFeedTest, ElevenFullPagesEndInAFullLoadAfterTen)
{
  seedCursor(QStringLiteral("2026-01-01T08:59:00.000000Z|"));
  // Each page claims there is more, so nothing but the listener's own page limit can end the loop.
  // The eleventh answer stays in the queue.
  for (int i = 0; i < 11; ++i)
    backend.enqueue("GET", kFeedPath,
                    page({{"data", {{{"id", i}}}}, {"next_cursor", "2026-01-01T08:59:30.000000Z|" + std::to_string(i)},
                          {"has_more", true}}));
  startOn();
  EXPECT_EQ(feedCalls().size(), 10);
  // Ten deltas for the ten pages read, ids 0 to 9, plus one for the full load that replaces the
  // rest.
  ASSERT_EQ(deltas.size(), 11u);
  EXPECT_TRUE(deltas.back().fullLoad);
  EXPECT_EQ(deltas.back().reason, "start/too-many");
  EXPECT_TRUE(deltas.back().changed.empty());
  ASSERT_EQ(pulses.size(), 1u) << "the full load hands on the pulse it read";
  // Without an orders cursor in the pulse, the epoch cursor is stored in place of the last page's
  // one.
  EXPECT_EQ(sync.cursorOf("11"), SyncListener::kEpochCursor) << "the pulse had no orders cursor";
}

TEST_F(SyncFeedTest, ACursorOlderThanSixHoursIsAFullLoad)
{
  struct Case {
    qint64 ageMs;
    bool fullLoad;
  };
  // Aged as the catch-up reads it, 400 ms after the start's nudge.
  const qint64 sixHours = SyncListener::kCursorMaxAgeMs - SyncListener::kNudgeMs;
  // At the moment of reading, the first cursor is 6 h and 600 ms old, the second exactly 6 h, and
  // the third is stamped 600 ms in the future. The limit itself is still accepted, while a future
  // stamp is treated like an expired one, as it gives no usable age.
  for (const Case c : {Case{sixHours + 1000, true}, Case{sixHours, false}, Case{-1000, true}}) {
    SCOPED_TRACE(c.ageMs);
    // The listener is still running from the round before; stopping it makes the next start()
    // schedule a fresh catch-up with the reason "start".
    sync.stop();
    backend.clearRequests();
    deltas.clear();
    seedCursor(QStringLiteral("2026-01-01T08:00:00.000000Z|"), c.ageMs);
    startOn();
    // A full load asks the pulse for its cursor and leaves the change feed alone, so an empty feed
    // log goes together with fullLoad.
    EXPECT_EQ(feedCalls().isEmpty(), c.fullLoad);
    EXPECT_EQ(!deltas.empty() && deltas.back().fullLoad, c.fullLoad);
  }
}

TEST_F(SyncFeedTest, ARejectedCursorIsDroppedAndAFullLoadFollows)
{
  for (int status : {410, 422}) {
    SCOPED_TRACE(status);
    sync.stop();
    deltas.clear();
    seedCursor(QStringLiteral("2026-01-01T08:00:00.000000Z|"));
    // Queued once, so only the first feed request is rejected. The order recorded next gives the
    // pulse a cursor that the full load can adopt.
    backend.enqueue("GET", kFeedPath, vtest::FakeResponse::json(status, {{"code", "cursor"}}));
    vtest::recordOrderChange(backend, {{"id", "o-1"}});
    startOn();
    ASSERT_FALSE(deltas.empty());
    EXPECT_TRUE(deltas.back().fullLoad);
    // The reason joins what set off the catch-up and why it turned into a full load, separated by
    // a slash.
    EXPECT_EQ(deltas.back().reason, "start/cursor-invalid");
    EXPECT_TRUE(sync.cursorOf("11").endsWith("|o-1")) << "the pulse's orders cursor";
    EXPECT_EQ(sync.health(), SyncHealth::live);
  }
}

TEST_F(SyncFeedTest, RefusalsHaltTheFeedUntilTheNextStart)
{
  seedCursor(QStringLiteral("2026-01-01T08:00:00.000000Z|"));
  // A standing status rather than one queued answer: the feed refuses until the key is erased, so
  // recovery further down can't come from the queue running dry.
  backend.seed()["order_feed_status"] = 403;
  startOn();
  EXPECT_EQ(sync.health(), SyncHealth::halted);
  EXPECT_FALSE(sync.active());
  // Later checks compare with this count, so they hold however many requests were made before the
  // halt.
  const qsizetype asked = feedCalls().size();
  sync.nudge(QStringLiteral("event"));
  advance(SyncListener::kLivePulseMs);
  EXPECT_EQ(feedCalls().size(), asked);
  EXPECT_TRUE(pulseCalls().isEmpty());

  backend.seed().erase("order_feed_status");
  // start() alone lifts the halt; no stop() is needed in between. Exactly one more feed request
  // shows that the nudge sent while halted was not saved up.
  sync.start();
  advance(SyncListener::kNudgeMs);
  EXPECT_EQ(sync.health(), SyncHealth::live);
  EXPECT_EQ(feedCalls().size(), asked + 1);
}

TEST_F(SyncFeedTest, AMissingFeedFallsBackToFullReloadsForHalfAnHour)
{
  // With no cursor seeded, the first request goes to the pulse, so its 404 is what marks the feed
  // as unsupported. Listeners still get a full-load delta and can refresh by their own means.
  backend.seed()["sync_pulse_status"] = 404;
  startOn();  // no cursor: the full load asks the pulse
  ASSERT_EQ(deltas.size(), 1u);
  EXPECT_TRUE(deltas[0].fullLoad);
  EXPECT_EQ(deltas[0].reason, "unsupported");
  EXPECT_EQ(sync.health(), SyncHealth::off);
  EXPECT_FALSE(sync.active());

  // Stopping and starting again within the half hour changes nothing.
  backend.seed().erase("sync_pulse_status");
  sync.stop();
  sync.start();
  advance(SyncListener::kNudgeMs);
  EXPECT_FALSE(sync.active());
  EXPECT_EQ(pulseCalls().size(), 1);

  // One nudge delay has already gone by since the 404, so this advance ends exactly kUnsupportedMs
  // after it. The block is measured from the 404 and is not prolonged by the restart.
  advance(SyncListener::kUnsupportedMs - SyncListener::kNudgeMs);
  EXPECT_TRUE(sync.active()) << "the time has passed";
  sync.nudge(QStringLiteral("fcm"));
  advance(SyncListener::kNudgeMs);
  EXPECT_EQ(pulseCalls().size(), 2);
  EXPECT_EQ(sync.health(), SyncHealth::live);
}

TEST_F(SyncFeedTest, ThePulseAsksWithItsEtagAndACursorChangeCatchesUp)
{
  vtest::recordOrderChange(backend, {{"id", "o-1"}});
  startOn();  // no cursor: a full load, which saves the pulse's cursor
  ASSERT_TRUE(sync.cursorOf("11").endsWith("|o-1"));
  ASSERT_EQ(pulses.size(), 1u);

  // The socket has been down 10 s: a pulse at once, answered 304 (nothing
  // changed): no pulse, no catch-up.
  advance(SyncListener::kWatchdogMs - SyncListener::kNudgeMs);
  auto calls = pulseCalls();
  ASSERT_EQ(calls.size(), 2);
  EXPECT_FALSE(calls[1].header("If-None-Match").isEmpty());
  EXPECT_TRUE(calls[0].header("If-None-Match").isEmpty()) << "a full load reads the pulse afresh";
  EXPECT_EQ(pulses.size(), 1u);
  EXPECT_TRUE(feedCalls().isEmpty());

  vtest::recordOrderChange(backend, {{"id", "o-2"}, {"status", "placed"}});
  // The pulse interval varies, so time goes in one-second steps until the second pulse arrives.
  // Forty steps are enough for the longest early interval, 36 s.
  for (int s = 0; s < 40 && pulses.size() < 2; ++s) advance(1000);
  EXPECT_EQ(pulses.size(), 2u);
  // The catch-up belongs to the same settle as the pulse that revealed the new cursor; no extra
  // nudge delay has to pass.
  ASSERT_EQ(feedCalls().size(), 1);
  ASSERT_FALSE(deltas.empty());
  EXPECT_EQ(deltas.back().reason, "pulse");
  // The first page reads the last 2 s again: o-1 comes along.
  ASSERT_FALSE(deltas.back().changed.empty());
  EXPECT_EQ(deltas.back().changed.back()["id"], "o-2");
  EXPECT_TRUE(sync.cursorOf("11").endsWith("|o-2"));
}

TEST_F(SyncFeedTest, WithTheSocketDownTheFeedDegradesAndPulsesOftener)
{
  seedCursor(QStringLiteral("2026-01-01T08:00:00.000000Z|"));
  startOn();
  EXPECT_EQ(sync.health(), SyncHealth::live) << "not down for 10 s yet";
  const qsizetype before = pulseCalls().size();
  advance(SyncListener::kWatchdogMs - SyncListener::kNudgeMs);
  EXPECT_EQ(sync.health(), SyncHealth::degraded);
  EXPECT_EQ(pulseCalls().size(), before + 1) << "a pulse at once";

  // Every 24 to 36 s for the first five minutes, 48 to 72 s after.
  QList<qint64> gaps;
  qint64 last = Clock::nowMs();
  // Fifteen minutes cover both intervals. Even with the longest gaps there are nine short ones,
  // ending at 333 s, and seven long ones, 16 in all, so the check for more than 12 has room.
  for (int step = 0; step < 900; ++step) {
    const qsizetype n = pulseCalls().size();
    advance(1000);
    if (pulseCalls().size() > n) {
      gaps << Clock::nowMs() - last;
      last = Clock::nowMs();
    }
  }
  ASSERT_GT(gaps.size(), 12);
  qint64 sinceDown = 0;
  for (qint64 gap : gaps) {
    // A gap is judged by when it began, so this must be worked out before the gap is added. One
    // that starts at 296 s and ends at 333 s still counts as short. The upper bounds allow an
    // extra second because a pulse is noticed only at the end of a step.
    const bool early = sinceDown <= 300'000;
    sinceDown += gap;
    if (early) {
      EXPECT_GE(gap, 24'000);
      EXPECT_LE(gap, 37'000);
    } else {
      EXPECT_GE(gap, 48'000);
      EXPECT_LE(gap, 73'000);
    }
  }
}

TEST_F(SyncFeedTest, NudgesCloseTogetherMakeOneCatchUpWithTheLastReason)
{
  seedCursor(QStringLiteral("2026-01-01T08:00:00.000000Z|"));
  startOn();
  backend.clearRequests();
  vtest::recordOrderChange(backend, {{"id", "o-3"}});
  sync.nudge(QStringLiteral("event"));
  // The clock is moved directly here, without settling, to keep the nudges 200 ms apart and inside
  // one nudge delay.
  clock.advance(200);
  sync.nudge(QStringLiteral("connectivity"));
  clock.advance(200);
  sync.nudge(QStringLiteral("fcm"));
  advance(SyncListener::kNudgeMs);
  EXPECT_EQ(feedCalls().size(), 1);
  // The catch-up from startOn() found no changes and so sent no delta, which leaves this one to
  // the three nudges.
  ASSERT_EQ(deltas.size(), 1u);
  EXPECT_EQ(deltas[0].reason, "fcm");
}

TEST_F(SyncFeedTest, ACallDuringACatchUpRunsOnceMoreAfterIt)
{
  seedCursor(QStringLiteral("2026-01-01T08:00:00.000000Z|"));
  startOn();
  backend.clearRequests();
  vtest::FakeResponse held = page({{"data", FeedTestJson::array()}});
  // A held answer keeps the first catch-up in flight while the other two calls arrive. Without it
  // the first could end early and the calls would run one after another.
  held.held = true;
  backend.enqueue("GET", kFeedPath, held);
  auto first = vtest::start([this] { return sync.catchUp(QStringLiteral("event")); });
  ASSERT_TRUE(backend.waitForRequestsTo(kFeedPath, 1));
  auto second = vtest::start([this] { return sync.catchUp(QStringLiteral("pulse")); });
  auto third = vtest::start([this] { return sync.catchUp(QStringLiteral("fcm")); });
  EXPECT_EQ(feedCalls().size(), 1);
  backend.releaseHeld();
  // All three callers must complete, including those whose call was folded into the rerun; a
  // caller left waiting would fail here.
  ASSERT_TRUE(vtest::finish(first));
  ASSERT_TRUE(vtest::finish(second));
  ASSERT_TRUE(vtest::finish(third));
  settle();
  EXPECT_EQ(feedCalls().size(), 2) << "one rerun, however many asked";
}

TEST_F(SyncFeedTest, TheOutboxIsReplayedBeforeEachCatchUp)
{
  auto replay = std::make_shared<FeedTestReplay>(backend);
  sync.setOutboxReplay(replay);
  seedCursor(QStringLiteral("2026-01-01T08:00:00.000000Z|"));
  startOn();
  sync.nudge(QStringLiteral("event"));
  advance(SyncListener::kNudgeMs);
  // No request had gone out at the first replay and one, the first catch-up's, at the second.
  // Replaying after the request would have given 1 and 2.
  EXPECT_EQ(replay->asked, QList<int>({0, 1}));
  EXPECT_EQ(feedCalls().size(), 2);
}

TEST_F(SyncFeedTest, AnotherBranchStartsFromAFullLoadWhileTheFirstKeepsItsCursor)
{
  seedCursor(QStringLiteral("2026-01-01T08:00:00.000000Z|"));
  // Branch 12 has a fresh cursor of its own, so the full load below is due to the change of branch
  // and not to a missing or expired cursor.
  prefs.putString(SyncListener::kCursorPrefix + "12", QStringLiteral("2026-01-01T08:30:00.000000Z|"));
  prefs.putInt(SyncListener::kCursorAtPrefix + "12", Clock::nowMs());
  startOn();
  // Rules out a full load before the switch, so the one found afterwards must come from it.
  ASSERT_TRUE(deltas.empty() || !deltas.back().fullLoad);
  prefs.putString(QStringLiteral("branchId"), QStringLiteral("12"));
  sync.nudge(QStringLiteral("fcm"));
  advance(SyncListener::kNudgeMs);
  ASSERT_FALSE(deltas.empty());
  EXPECT_TRUE(deltas.back().fullLoad);
  EXPECT_EQ(pulseCalls().back().query.queryItemValue("branch_id"), "12");
  EXPECT_EQ(sync.cursorOf("11"), "2026-01-01T08:00:00.000000Z|");
}

TEST_F(SyncFeedTest, AStaleOrderEventIsIgnoredARecentOneCatchesUp)
{
  seedCursor(QStringLiteral("2026-01-01T08:00:10.000000Z|"));
  startOn();
  backend.clearRequests();
  OrderChangedEvent old;
  // Three seconds behind the saved cursor of 08:00:10, so it is taken as already seen. The later
  // event is one second behind, within the two seconds that a first page reads again, and must not
  // be dropped: a row can turn up slightly out of order.
  old.cursor = QStringLiteral("2026-01-01T08:00:07.000000Z|3");
  realtime.publishOrderEvent(old);
  advance(SyncListener::kNudgeMs);
  EXPECT_TRUE(feedCalls().isEmpty());
  OrderChangedEvent recent;
  recent.cursor = QStringLiteral("2026-01-01T08:00:09.000000Z|3");
  realtime.publishOrderEvent(recent);
  advance(SyncListener::kNudgeMs);
  EXPECT_EQ(feedCalls().size(), 1);
}

TEST_F(SyncFeedTest, TheLinkComingBackCatchesUp)
{
  seedCursor(QStringLiteral("2026-01-01T08:00:00.000000Z|"));
  startOn();
  backend.clearRequests();
  // The change from no link to some link is what triggers the catch-up. The source had no status
  // before, so the loss has to be reported first.
  link->set(ConnectivitySource::Status::none);
  link->set(ConnectivitySource::Status::ethernet);
  advance(SyncListener::kNudgeMs);
  EXPECT_EQ(feedCalls().size(), 1);
  link->set(ConnectivitySource::Status::wifi);  // link to link: nothing
  advance(SyncListener::kNudgeMs);
  EXPECT_EQ(feedCalls().size(), 1);
}

TEST_F(SyncFeedTest, TheCursorKeysOutliveASignOut)
{
  seedCursor(QStringLiteral("2026-01-01T08:00:00.000000Z|"));
  prefs.putString(QStringLiteral("rt_v2_cursorless"), QStringLiteral("gone"));
  ASSERT_TRUE(vtest::resultOf([this]() -> QCoro::Task<bool> { co_return co_await prefs.clearDataExcept(); }));
  EXPECT_EQ(sync.cursorOf("11"), "2026-01-01T08:00:00.000000Z|");
  EXPECT_TRUE(prefs.getDataInt(SyncListener::kCursorAtPrefix + "11"));
  // Shows that the clearing really took place; otherwise the surviving cursor would prove nothing.
  EXPECT_FALSE(prefs.getDataString(QStringLiteral("token")));
}

TEST(SyncFeedStatics, CursorTimesAreWrittenToTheMicrosecondAndReadBack)
{
  const QDateTime at(QDate(2026, 3, 4), QTime(7, 8, 9, 12), Qt::UTC);
  EXPECT_EQ(SyncListener::formatCursorTime(at), "2026-03-04T07:08:09.012000Z");
  EXPECT_EQ(SyncListener::formatCursorTime(QDateTime(QDate(2026, 3, 4), QTime(7, 8, 9), Qt::UTC)),
            "2026-03-04T07:08:09.000000Z");
  // The same instant at +03:00 reads 10:08:09 on the wall clock, yet is written in UTC. Cursor
  // texts therefore don't depend on the zone of the value passed in.
  EXPECT_EQ(SyncListener::formatCursorTime(at.toOffsetFromUtc(3 * 3600)), "2026-03-04T07:08:09.012000Z");
  struct Case {
    std::optional<QString> cursor;
    std::optional<QDateTime> time;
  };
  // Only the part before the bar is read, and the bar itself may be missing. QDateTime holds
  // milliseconds, so .012345 comes back as .012. A bare date means midnight in local time, hence
  // the toUTC() on the expected value. Text that is not a time gives no value rather than an
  // invalid QDateTime.
  const Case cases[] = {
      {QStringLiteral("2026-03-04T07:08:09.012345Z|ord-1"), at},
      {QStringLiteral("2026-03-04T10:08:09.012+03:00|"), at},
      {QStringLiteral("2026-03-04T07:08:09.012Z"), at},
      {QStringLiteral("2026-03-04|x"), QDateTime(QDate(2026, 3, 4), QTime(0, 0)).toUTC()},
      {QStringLiteral("not a time|1"), std::nullopt},
      {QString(), std::nullopt},
      {std::nullopt, std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.cursor.value_or("(none)").toStdString());
    EXPECT_EQ(SyncListener::cursorTime(c.cursor), c.time);
  }
}

TEST(SyncFeedStatics, VersionsAndTablesOfARow)
{
  struct Case {
    FeedTestJson row;
    std::optional<qint64> version;
  };
  // Fractions are cut towards zero, so -7.9 gives -7 and not -8. When v can't be read as a number,
  // updated_at takes over as milliseconds since the epoch: one second into 2026 is 1767225601000.
  // A boolean is not taken as 1, and with no readable time either there is no version.
  const Case cases[] = {
      {{{"v", 7.9}}, 7},
      {{{"v", -7.9}}, -7},
      {{{"v", "12"}}, 12},
      {{{"v", "abc"}, {"updated_at", "2026-01-01T00:00:01Z"}}, 1767225601000},
      {{{"v", true}}, std::nullopt},
      {{{"updated_at", "yesterday"}}, std::nullopt},
      {FeedTestJson::object(), std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.row.dump());
    EXPECT_EQ(SyncListener::versionOf(c.row), c.version);
  }
  EXPECT_EQ(SyncListener::tableIdOf({{"table_id", 4}}), "4");
  // An empty table_id counts as absent, so the id inside the table object is used. A table that is
  // only a string, as in the next check, yields nothing.
  EXPECT_EQ(SyncListener::tableIdOf({{"table_id", ""}, {"table", {{"id", "t-2"}}}}), "t-2");
  EXPECT_EQ(SyncListener::tableIdOf({{"table", "t-2"}}), std::nullopt);
}

TEST(SyncFeedStatics, APulseIsReadLeniently)
{
  // Empty text and the word null, even with blanks around it, both mean no value. Counts may
  // arrive as text, and versions may arrive as numbers but are kept as text.
  const SyncPulse p = SyncPulse::fromJson({{"orders_cursor", ""},
                                           {"pending_approval_count", "3"},
                                           {"kitchen_online", true},
                                           {"settings_version", 12},
                                           {"catalog_version", " null "}});
  EXPECT_EQ(p.ordersCursor, std::nullopt);
  EXPECT_EQ(p.pendingApprovalCount, 3);
  EXPECT_EQ(p.kitchenOnline, true);
  EXPECT_EQ(p.settingsVersion, "12");
  EXPECT_EQ(p.catalogVersion, std::nullopt);
  EXPECT_EQ(SyncPulse::fromJson({{"pending_approval_count", 2.7}, {"catalog_version", " c9 "}}).catalogVersion, "c9");
  EXPECT_EQ(SyncPulse::fromJson({{"pending_approval_count", 2.7}}).pendingApprovalCount, 2);
}

}  // namespace
}  // namespace vel
