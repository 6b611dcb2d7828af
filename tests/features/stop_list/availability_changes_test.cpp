// Changes of availability: the calls, refusals, the offline queue and its
// replay after the link returns.
#include <gtest/gtest.h>

#include <QSignalSpy>

#include "core/network/http_helper.h"
#include "memory_prefs.h"
#include "core/helpers/cache_helper.h"
#include "core/time/clock.h"
#include "core/widgets/notices/app_notice.h"
#include "features/stop_list/data/stop_list_remote.h"
#include "features/stop_list/domain/pending_ops_replay.h"
#include "features/stop_list/domain/unsent_changes.h"
#include "stop_list_fixture.h"

namespace vel {
using Json = nlohmann::ordered_json;

namespace {

// Each test starts with a cubit whose products are loaded through the HTTP remote against the fake
// back end. Changes and replays go through that cubit, while the queue is read straight from the
// shared preferences, so a test can compare what is shown, what was sent and what is still stored.
class AvailabilityChangesTest : public sltest::StopListFixture {
 protected:
  void SetUp() override {
    StopListFixture::SetUp();
    cubit = std::make_unique<StockScreenCubit>(prefs, std::make_shared<HttpStopListRemote>(http),
                                               &StopListFixture::scope);
    auto loaded = vtest::start([this] { return cubit->loadProducts(); });
    ASSERT_TRUE(vtest::finish(loaded));
    // The requests made by loading are dropped, so the call lists in the tests hold only what the
    // tests caused.
    backend.clearRequests();
  }
  // Runs the change to its end before returning, so callers can check the row, the queue and the
  // requests at once. A failed ASSERT leaves only this helper, not the test that called it.
  void change(const char* kind, const char* id, ItemState state) {
    auto r = vtest::start([=, this] { return cubit->changeState(kind, id, state); });
    ASSERT_TRUE(vtest::finish(r));
  }
  // Uses the cubit's own replayer, so its effects on the cubit, such as the offline note, can be
  // checked too. If the flush gives no value the result reads as busy.
  PendingOpsReplay::End replay() {
    auto r = vtest::start([this] { return cubit->replayer()->flush(); });
    EXPECT_TRUE(vtest::finish(r));
    return r->value.value_or(PendingOpsReplay::End::busy);
  }
  // Lists the stored queue from first to last as kind:id=state, for example "product:1=stopped",
  // so that one comparison checks both content and order.
  QStringList queued() const {
    QStringList out;
    for (const auto& op : PendingOpsQueue::read(prefs)) out << op.kind + ":" + op.id + "=" + op.state;
    return out;
  }
  const StockRow& row(const char* id) const {
    for (const auto& r : cubit->state().rows)
      if (r.id == id) return r;
    // A missing row fails the test but still hands back an empty row that outlives the call, so
    // the caller's reference stays valid.
    static StockRow none;
    ADD_FAILURE() << "no row " << id;
    return none;
  }

  std::unique_ptr<StockScreenCubit> cubit;
};

TEST_F(AvailabilityChangesTest, EachStateGoesOutOnTheTargetsStopPathAndIsShownWhenAccepted) {
  struct Case {
    const char* kind;
    const char* id;
    ItemState state;
    const char* call;
    Json body;
  };
  // Stopping and selling out are both a POST to the stop path and differ only by the mode in the
  // body; making available is a DELETE on the same path. The rounds build on each other: product 1
  // is stopped, then sold out today, so the last state is the one checked after the loop.
  const Case cases[] = {
      {"product", "3", ItemState::available, "DELETE /api/store/product/3/stop", Json{{"whole_store", true}}},
      {"product", "1", ItemState::stopped, "POST /api/store/product/1/stop", Json{{"whole_store", true}}},
      {"product", "1", ItemState::soldOutToday, "POST /api/store/product/1/stop",
       Json{{"whole_store", true}, {"mode", "sold_out_today"}}},
      {"option", "22", ItemState::stopped, "POST /api/store/option/22/stop", Json{{"whole_store", true}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.call);
    backend.clearRequests();
    change(c.kind, c.id, c.state);
    EXPECT_EQ(stopCalls(), QStringList{c.call});
    EXPECT_EQ(backend.requests().last().json(), c.body);
    // The busy mark must be gone once the call has ended, whichever target was changed.
    EXPECT_TRUE(cubit->state().busy.isEmpty());
  }
  EXPECT_EQ(row("3").state, ItemState::available);
  // Becoming available also clears the resume time, not just the state.
  EXPECT_EQ(row("3").resumeAt, std::nullopt);
  EXPECT_EQ(row("1").state, ItemState::soldOutToday);
  EXPECT_EQ(row("2").options[1].state, ItemState::stopped);
  EXPECT_TRUE(queued().isEmpty());
  EXPECT_FALSE(cubit->state().offlineNote);
}

TEST_F(AvailabilityChangesTest, ARefusedChangeKeepsTheRowAndIsNotQueued) {
  QSignalSpy refused(cubit.get(), &StockScreenCubit::changeRefused);
  // A 422 is a real answer from the back end, unlike a lost connection, so the change is refused
  // rather than stored for later.
  backend.reply("POST", "/api/store/product/:id/stop", 422, Json{{"message", "Product is archived"}});
  change("product", "1", ItemState::stopped);
  EXPECT_EQ(row("1").state, ItemState::available);
  EXPECT_TRUE(queued().isEmpty());
  EXPECT_TRUE(cubit->state().busy.isEmpty());
  ASSERT_EQ(refused.count(), 1);
  // The signal's first argument is the back end's own message, unchanged.
  EXPECT_EQ(refused.first().first().toString(), "Product is archived");
}

TEST_F(AvailabilityChangesTest, OfflineChangesReplayOnceAndInOrderAfterTheLinkReturns) {
  // With the back end stopped there is no answer at all, which is the case that fills the queue.
  backend.stop();
  change("product", "1", ItemState::stopped);
  EXPECT_TRUE(cubit->state().offlineNote);
  EXPECT_EQ(row("1").state, ItemState::stopped);  // shown as done at once
  change("option", "21", ItemState::soldOutToday);
  change("product", "1", ItemState::soldOutToday);  // replaces the stop, goes to the end
  EXPECT_TRUE(cubit->state().offlineNote);
  // Three changes leave two entries, because the queue holds one per target: product 1's stop is
  // removed and its newer state is added behind option 21.
  EXPECT_EQ(queued(), (QStringList{"option:21=sold_out_today", "product:1=sold_out_today"}));

  // Still down: the first is tried, goes to the end, and the replay stops.
  EXPECT_EQ(replay(), PendingOpsReplay::End::stopped);
  EXPECT_EQ(queued(), (QStringList{"product:1=sold_out_today", "option:21=sold_out_today"}));
  EXPECT_TRUE(cubit->state().offlineNote);

  ASSERT_TRUE(backend.start());
  // Clearing here keeps the failed tries made while offline out of the call list checked below.
  backend.clearRequests();
  // A refresh sends the queue before it reloads, so the reload already includes the queued
  // changes.
  auto refreshed = vtest::start([this] { return cubit->refresh(); });
  ASSERT_TRUE(vtest::finish(refreshed));
  // The order is that of the queue after the failed replay, with product 1 now ahead of option 21.
  EXPECT_EQ(stopCalls(), (QStringList{"POST /api/store/product/1/stop", "POST /api/store/option/21/stop"}));
  EXPECT_TRUE(queued().isEmpty());
  EXPECT_FALSE(cubit->state().offlineNote);
  // The reload after the replay shows the back end's state.
  EXPECT_EQ(row("1").state, ItemState::soldOutToday);
  // The change itself carries no resume time, so this value can only have come with the reloaded
  // data.
  EXPECT_EQ(row("1").resumeAt, "2026-01-02T03:00:00Z");

  // Nothing is sent twice.
  backend.clearRequests();
  // Replaying an empty queue also ends as emptied, without a call.
  EXPECT_EQ(replay(), PendingOpsReplay::End::emptied);
  EXPECT_TRUE(stopCalls().isEmpty());
}

TEST_F(AvailabilityChangesTest, ReplayOutcomesByAnswer) {
  struct Case {
    const char* what;
    std::function<void(vtest::FakeBackend&)> answerFirst;
    QStringList queueAfter;
    bool retryPlanned;
    bool cashierTold;
  };
  // The prepared answer is for product 1's call alone; option 21 gets the back end's usual answer
  // if the replay reaches it. The code is captured by value because the inner lambda is used after
  // this one has returned.
  const auto status = [](int code) {
    return [code](vtest::FakeBackend& b) {
      b.enqueue("POST", "/api/store/product/1/stop", vtest::FakeResponse::json(code, {{"message", "Not allowed"}}));
    };
  };
  // No connection, 408, 429 and the 5xx codes count as passing trouble: the change moves to the
  // end, the run stops before option 21 and a retry is planned. The other 4xx codes are final: the
  // change is dropped, the cashier is told, and option 21 waits with no retry planned. Only an
  // accepted change lets the run go on and empty the queue.
  const Case cases[] = {
      {"accepted", [](vtest::FakeBackend&) {}, {}, false, false},
      {"no connection", [](vtest::FakeBackend& b) { b.stop(); }, {"option:21=stopped", "product:1=stopped"}, true, false},
      {"500", status(500), {"option:21=stopped", "product:1=stopped"}, true, false},
      {"503", status(503), {"option:21=stopped", "product:1=stopped"}, true, false},
      {"408", status(408), {"option:21=stopped", "product:1=stopped"}, true, false},
      {"429", status(429), {"option:21=stopped", "product:1=stopped"}, true, false},
      {"400", status(400), {"option:21=stopped"}, false, true},
      {"404", status(404), {"option:21=stopped"}, false, true},
      {"422", status(422), {"option:21=stopped"}, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The round without a connection stops the back end, so each round makes sure it is running
    // again.
    ASSERT_TRUE(backend.start());
    // A new replayer for each round keeps a pause planned in one round from showing up in the
    // next.
    auto replayer = std::make_unique<PendingOpsReplay>(
        prefs, std::make_shared<StopListRepository>(std::make_shared<HttpStopListRemote>(http)),
        &StopListFixture::scope);
    QSignalSpy told(replayer.get(), &PendingOpsReplay::refused);
    PendingOpsQueue::write(prefs, {op("product", "1", "stopped"), op("option", "21", "stopped")});
    c.answerFirst(backend);
    auto r = vtest::start([&] { return replayer->flush(); });
    ASSERT_TRUE(vtest::finish(r));
    if (c.queueAfter.isEmpty()) {
      EXPECT_EQ(*r->value, PendingOpsReplay::End::emptied);
    }
    EXPECT_EQ(queued(), c.queueAfter);
    // A positive value means a retry is planned.
    EXPECT_EQ(replayer->nextTryInMs() > 0, c.retryPlanned);
    ASSERT_EQ(told.count(), c.cashierTold ? 1 : 0);
    if (c.cashierTold) {
      // The signal carries the whole dropped change first and the back end's message second.
      EXPECT_EQ(told.first().first().value<PendingOp>(), op("product", "1", "stopped"));
      EXPECT_EQ(told.first().at(1).toString(), "Not allowed");
    }
  }
}

TEST_F(AvailabilityChangesTest, TransientFailuresAreTriedAgainAfterGrowingPauses) {
  FakeClock clock;
  PendingOpsReplay replayer(
      prefs, std::make_shared<StopListRepository>(std::make_shared<HttpStopListRemote>(http)),
      &StopListFixture::scope);
  const QString path = "/api/store/product/1/stop";
  // Three failures cover the first flush and the two timed retries in the loop; the fourth request
  // finds no prepared answer left and is accepted.
  for (int i = 0; i < 3; ++i) backend.enqueue("POST", path, vtest::FakeResponse::json(503, {{"message", "busy"}}));
  PendingOpsQueue::write(prefs, {op("product", "1", "stopped")});
  auto first = vtest::start([&] { return replayer.flush(); });
  ASSERT_TRUE(vtest::finish(first));
  EXPECT_EQ(replayer.nextTryInMs(), PendingOpsReplay::kFirstPauseMs);
  // The pause doubles after each failure: 2000, then 4000, then 8000 ms. Nobody calls flush in the
  // loop, so each new request comes from the replayer's own timer.
  for (qint64 pause : {2'000, 4'000}) {
    const int before = int(backend.requestsTo(path).size());
    clock.advance(pause - 1);
    // Pending events are run first, so a request sent one millisecond too early would be counted
    // in the check below.
    vtest::drainEvents();
    EXPECT_EQ(int(backend.requestsTo(path).size()), before);
    clock.advance(1);
    ASSERT_TRUE(backend.waitForRequestsTo(path, before + 1));
    // The request reaches the back end before its answer is handled. The next pause is only set
    // once the run is over, so the clock must not move before that.
    ASSERT_TRUE(vtest::waitUntil([&] { return !replayer.running(); }));
  }
  EXPECT_EQ(replayer.nextTryInMs(), 8'000);
  clock.advance(8'000);  // the back end takes it now
  ASSERT_TRUE(vtest::waitUntil([&] { return PendingOpsQueue::read(prefs).empty() && !replayer.running(); }));
  // With the queue empty no retry is planned, which reads as -1.
  EXPECT_EQ(replayer.nextTryInMs(), -1);
  // One flush, two failed retries and the accepted one make four requests.
  EXPECT_EQ(backend.requestsTo(path).size(), 4);
}

TEST_F(AvailabilityChangesTest, ARefusedQueuedChangeTellsTheCashierWhichAndTheRestWaits) {
  QSignalSpy told(cubit.get(), &StockScreenCubit::queuedChangeDropped);
  backend.enqueue("POST", "/api/store/product/2/stop", vtest::FakeResponse::json(422, {{"message", "Archived"}}));
  PendingOpsQueue::write(prefs, {op("product", "1", "stopped"), op("product", "2", "stopped"), op("product", "3", "stopped")});
  // A refusal ends the run as well: product 1 was accepted, product 2 is dropped, and product 3 is
  // not tried.
  EXPECT_EQ(replay(), PendingOpsReplay::End::stopped);
  EXPECT_EQ(stopCalls(), (QStringList{"POST /api/store/product/1/stop", "POST /api/store/product/2/stop"}));
  EXPECT_EQ(queued(), QStringList{"product:3=stopped"});
  ASSERT_EQ(told.count(), 1);
  // The cubit turns the dropped change into text for the cashier, using the row's name and the
  // state's label instead of the id and the stored word.
  EXPECT_EQ(told.first().first().toString(), "Latte was not set to Stopped: Archived");
}

TEST_F(AvailabilityChangesTest, OnlyTheSignedInAccountsChangesAreReplayed) {
  // The last three values are store, branch and user. All three must match the signed-in account,
  // so one differing part is enough to hold a change back.
  PendingOpsQueue::write(prefs, {{"product", "1", "stopped", {"1", "12", "5"}},   // another branch
                          {"product", "2", "stopped", {"1", "11", "6"}},   // another user
                          {"product", "3", "stopped", {"", "", ""}},       // written before scopes
                          op("option", "21", "stopped")});
  // Emptied refers to this account's changes only; the three others are still stored.
  EXPECT_EQ(replay(), PendingOpsReplay::End::emptied);
  EXPECT_EQ(stopCalls(), QStringList{"POST /api/store/option/21/stop"});
  EXPECT_EQ(queued(), (QStringList{"product:1=stopped", "product:2=stopped", "product:3=stopped"}));
}

TEST_F(AvailabilityChangesTest, AChangeQueuedWhileAReplayWaitsIsKeptAndSentInItsTurn) {
  backend.enqueue("POST", "/api/store/product/1/stop", [](const vtest::FakeRequest&) {
    auto r = vtest::FakeResponse::json(503, {{"message", "busy"}});
    // The delay keeps the first run waiting for its answer while the steps below act on the queue.
    r.delayMs = 100;
    return r;
  });
  PendingOpsQueue::write(prefs, {op("product", "1", "stopped")});
  auto running = vtest::start([this] { return cubit->replayer()->flush(); });
  // Once the request has arrived the first run is surely under way, so the next flush has to meet
  // a busy replayer.
  ASSERT_TRUE(backend.waitForRequestsTo("/api/store/product/1/stop", 1));
  // A second trigger meanwhile does nothing.
  EXPECT_EQ(replay(), PendingOpsReplay::End::busy);
  // This replaces the stored stop for the same target while that stop is still on its way to the
  // back end.
  PendingOpsQueue::enqueue(prefs, op("product", "1", "available"));
  ASSERT_TRUE(vtest::finish(running));
  // The failed older change gives way to the newer one, which goes next.
  EXPECT_EQ(queued(), QStringList{"product:1=available"});
  EXPECT_EQ(replay(), PendingOpsReplay::End::emptied);
  // The first call is the stop that failed with 503; it is not sent again, and the DELETE is the
  // newer change.
  EXPECT_EQ(stopCalls(), (QStringList{"POST /api/store/product/1/stop", "DELETE /api/store/product/1/stop"}));
}

// The retry timer's own replay clears the offline note once the queue is
// sent; without a store id the replay waits and reports nothing emptied.
TEST_F(AvailabilityChangesTest, TheTimersReplayClearsTheNoteAndNoStoreWaits) {
  FakeClock clock;
  backend.stop();
  change("product", "1", ItemState::stopped);
  ASSERT_TRUE(cubit->state().offlineNote);
  // The failed replay is what sets the retry timer that the rest of the test depends on.
  EXPECT_EQ(replay(), PendingOpsReplay::End::stopped);
  ASSERT_EQ(cubit->replayer()->nextTryInMs(), PendingOpsReplay::kFirstPauseMs);

  ASSERT_TRUE(backend.start());
  backend.clearRequests();
  QSignalSpy emptied(cubit->replayer(), &PendingOpsReplay::emptied);
  // Moving the clock is the only trigger here; no refresh or flush is called.
  clock.advance(PendingOpsReplay::kFirstPauseMs);
  ASSERT_TRUE(vtest::waitUntil([&] { return emptied.count() == 1; }));
  EXPECT_EQ(stopCalls(), QStringList{"POST /api/store/product/1/stop"});
  EXPECT_TRUE(queued().isEmpty());
  EXPECT_FALSE(cubit->state().offlineNote);

  // No store id yet: nothing is sent, nothing is called emptied, and the
  // change waits for a later try.
  PendingOpsQueue::write(prefs, {op("product", "2", "stopped")});
  PendingOpsReplay waiting(
      prefs, std::make_shared<StopListRepository>(std::make_shared<HttpStopListRemote>(http)),
      [] { return OpScope{}; });
  QSignalSpy waitingEmptied(&waiting, &PendingOpsReplay::emptied);
  backend.clearRequests();
  auto r = vtest::start([&] { return waiting.flush(); });
  ASSERT_TRUE(vtest::finish(r));
  // Waiting is told apart from emptied so that listeners do not take an unsent queue for a
  // finished one.
  EXPECT_EQ(r->value, PendingOpsReplay::End::waiting);
  EXPECT_EQ(waitingEmptied.count(), 0);
  EXPECT_TRUE(stopCalls().isEmpty());
  EXPECT_EQ(queued(), QStringList{"product:2=stopped"});
  // Zero or more means a later try is planned, as opposed to the -1 of an idle replayer.
  EXPECT_GE(waiting.nextTryInMs(), 0);
}

TEST_F(AvailabilityChangesTest, SignOutShowsTheUnsentChangesThenForgetsThem) {
  PendingOpsQueue::write(prefs, {op("product", "7", "stopped"), op("option", "21", "available")});
  // Only the preferences are passed in, so the text names targets by kind and id, in queue order,
  // and not by product name.
  EXPECT_EQ(dropUnsentChangesAtSignOut(prefs),
            "Availability changes not sent: Product 7: Stopped, Option 21: Available");
  // The key itself is removed, not left holding an empty list.
  EXPECT_FALSE(prefs.get(PendingOpsQueue::kKey));
  // The second call finds nothing stored and returns an empty text, so there is nothing to show.
  EXPECT_EQ(dropUnsentChangesAtSignOut(prefs), "");
}

}  // namespace

namespace {

TEST_F(AvailabilityChangesTest, KitchenRouteChangesAreSentOnlyWhenTheyChangeSomething) {
  QSignalSpy saved(cubit.get(), &StockScreenCubit::routeSaved);
  QSignalSpy refused(cubit.get(), &StockScreenCubit::changeRefused);
  backend.reply("PUT", "/api/store/product/:id", 200, Json{{"message", "ok"}});
  const auto route = [this](const char* id, const char* to) {
    auto r = vtest::start([=, this] { return cubit->changeRoute(id, to); });
    ASSERT_TRUE(vtest::finish(r));
  };
  route("1", "kitchen");  // no route given reads as the kitchen
  EXPECT_TRUE(backend.requestsTo("/api/store/product/1").isEmpty());
  route("1", "counter");
  // Filtering by PUT and asserting exactly one request also guards the first() on the next line.
  ASSERT_EQ(backend.requestsTo("/api/store/product/1", "PUT").size(), 1);
  EXPECT_EQ(backend.requestsTo("/api/store/product/1").first().json(), (Json{{"kitchen_route", "counter"}}));
  EXPECT_EQ(row("1").kitchenRoute, "counter");
  EXPECT_EQ(saved.count(), 1);

  // From here the same route refuses. The row must keep "counter", the last value the back end
  // accepted, and routeSaved must not be emitted again.
  backend.reply("PUT", "/api/store/product/:id", 422, Json{{"message", "No kitchen here"}});
  route("1", "kitchen");
  EXPECT_EQ(row("1").kitchenRoute, "counter");
  EXPECT_EQ(saved.count(), 1);
  ASSERT_EQ(refused.count(), 1);
  EXPECT_EQ(refused.first().first().toString(), "No kitchen here");
  EXPECT_TRUE(cubit->state().busy.isEmpty());
}

}  // namespace

}  // namespace vel
