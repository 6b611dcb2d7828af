// The reachability monitor: its state table under connectivity events, probes
// of "/up" and the HTTP client's reports, and checkInternet.
#include <QCoroTask>
#include <gtest/gtest.h>

#include "core/helpers/cache_helper.h"
#include "memory_prefs.h"
#include "core/network/http_helper.h"
#include "core/network/net_status.h"
#include "core/time/clock.h"
#include "fake_backend.h"
#include "test_support.h"

namespace vel {
using Json = nlohmann::ordered_json;

namespace {

using Status = ConnectivitySource::Status;

// Both the start() result and the first status are fixed at construction, so a test can play a
// platform without connectivity service (false, nullopt) or one that begins on a given link.
class FakeConnectivity final : public ConnectivitySource {
 public:
  FakeConnectivity(bool loads, std::optional<Status> initial) : loads_(loads), status_(initial) {}
  bool start() override { return loads_; }
  std::optional<Status> status() const override { return status_; }
  // The new status is stored before the signal goes out, so a slot that reads status() back sees
  // the same value as its argument.
  void set(Status s) {
    status_ = s;
    emit statusChanged(s);
  }
  void set(bool up) { set(up ? Status::wifi : Status::none); }

 private:
  bool loads_;
  std::optional<Status> status_;
};

// Members are destroyed in reverse order, so status_ must stay last: it is built on http and goes
// before http, prefs, the back end and the clock. Likewise http needs prefs declared above it.
class NetStatusTest : public ::testing::Test {
 public:  // the state table's steps reach the fixture through a reference
  void SetUp() override {
    prefs.initInMemory();
    ASSERT_TRUE(backend.start());
    healthy();
  }
  NetStatus& current() { return *status_; }

  // Sets up the monitor without reading it; the test makes the first read through isOnline() or
  // listenable(). The source is handed over to the monitor and link keeps a bare pointer to it, so
  // link must not be used once status_ is replaced or gone.
  NetStatus& monitor(bool loads = true, std::optional<Status> initial = Status::ethernet) {
    auto& net = current();
    net.setApiBaseUrl(backend.apiUrl());
    auto source = std::make_unique<FakeConnectivity>(loads, initial);
    link = source.get();
    net.setConnectivitySource(std::move(source));
    // Stands in for the general internet check: it counts its calls and answers generalAnswer as
    // it is at the time of the call, so a test may change the answer between calls.
    net.setGeneralCheck([this]() -> QCoro::Task<bool> {
      ++generalChecks;
      co_return generalAnswer;
    });
    return net;
  }
  void healthy() { backend.reply("GET", "/up", 200, Json{{"status", "ok"}}); }
  // Waits for a probe in flight to end, without moving the fake clock. A failed ASSERT here leaves
  // this helper but not the calling test, which goes on with the failure recorded.
  void settle() { ASSERT_TRUE(vtest::waitUntil([this] { return !status_->probing(); })); }
  // Counts the requests since the back end started, so a caller that wants the probes of one step
  // has to subtract an earlier count.
  int probes() const { return int(backend.requestsTo("/up").size()); }

  FakeClock clock;
  vtest::FakeBackend backend;
  FakeConnectivity* link = nullptr;
  int generalChecks = 0;
  bool generalAnswer = true;
  vtest::MemoryPrefs prefs;
  HttpHelper http{prefs};
  std::unique_ptr<NetStatus> status_ = std::make_unique<NetStatus>(http);
};

// The expected values hold after act has run and any probe it set off has ended. failures and
// nextProbeMs are absolute, newProbes is the difference made by this step.
struct Step {
  const char* what;
  std::function<void(NetStatusTest&)> act;
  bool online;
  int failures;
  qint64 nextProbeMs;  // -1: none scheduled
  int newProbes;
};

// The steps form one continuous run: clock, failures, link and the reply for "/up" carry over from
// each to the next. Moving, adding or removing a step changes what the later ones should expect.
TEST_F(NetStatusTest, FollowsTheStateTable) {
  auto& net = monitor();
  const QUrl api(backend.apiUrl() + "/store/orders");
  const std::vector<Step> steps = {
      {"first read probes at once", [](NetStatusTest& t) { t.current().isOnline(); }, true, 0, 30000, 1},
      {"a 500 from /up is one failure: still online, retry in 5 s",
       [](NetStatusTest& t) {
         // This reply stays in force for the next step too, which is why that one merely advances
         // 5 s to get its second failure.
         t.backend.reply("GET", "/up", 500, Json{{"status", "down"}});
         t.clock.advance(30000);
       },
       true, 1, 5000, 1},
      {"a second failure turns it offline, probes every 8 s", [](NetStatusTest& t) { t.clock.advance(5000); }, false,
       2, 8000, 1},
      {"an API answer with the link up brings it back",
       [](NetStatusTest& t) { t.current().reportApiAnswer(); }, true, 0, 30000, 0},
      {"a 200 whose body lacks the status key is a failure",
       [](NetStatusTest& t) {
         t.backend.reply("GET", "/up", 200, Json{{"ok", true}});
         t.clock.advance(30000);
       },
       true, 1, 5000, 1},
      {"a good probe clears the failure",
       [](NetStatusTest& t) {
         t.healthy();
         t.clock.advance(5000);
       },
       true, 0, 30000, 1},
      {"the link drops: offline at once", [](NetStatusTest& t) { t.link->set(false); }, false, 2, 8000, 0},
      {"an API answer while the link is down does not bring it back",
       [](NetStatusTest& t) { t.current().reportApiAnswer(); }, false, 0, 8000, 0},
      {"a good probe with the link down keeps it offline", [](NetStatusTest& t) { t.clock.advance(8000); }, false, 0,
       8000, 1},
      {"the link returns: a probe brings it back", [](NetStatusTest& t) { t.link->set(true); }, true, 0, 30000, 1},
      {"one cannot-connect report probes (and the probe succeeds)",
       [api](NetStatusTest& t) { t.current().reportApiFailure(true, 3000, api); }, true, 0, 30000, 1},
      {"a second one 4 s later turns it offline without a probe",
       [api](NetStatusTest& t) {
         // The first report's probe succeeded, yet the report still counts towards the pair: two
         // within 4 s are proof enough and no probe is sent. The later pair, 6 s apart, is not.
         t.clock.advance(4000);
         t.current().reportApiFailure(true, 3000, api);
       },
       false, 2, 8000, 0},
      {"the offline probe brings it back", [](NetStatusTest& t) { t.clock.advance(8000); }, true, 0, 30000, 1},
      {"cannot-connect reports 6 s apart each probe instead",
       [api](NetStatusTest& t) {
         t.current().reportApiFailure(true, 3000, api);
         // The first probe has to end before the second report, as a report made while one is in
         // flight could not be seen to probe by itself. The last report before this step was 8 s
         // ago, so it forms no close pair either.
         t.settle();
         t.clock.advance(6000);
         t.current().reportApiFailure(true, 3000, api);
       },
       true, 0, 30000, 2},
      {"a time-out of another host changes nothing",
       [](NetStatusTest& t) { t.current().reportApiFailure(false, 3000, QUrl("http://127.0.0.2:9100/print")); },
       true, 0, 30000, 0},
      {"a time-out of the API probes; a second within the gap does not",
       [api](NetStatusTest& t) {
         t.current().reportApiFailure(false, 3000, api);
         t.settle();
         // The good probe set the next one to 30000 ms; 2000 ms later the second report leaves
         // that schedule alone, hence the 28000 expected below.
         t.clock.advance(2000);
         t.current().reportApiFailure(false, 3000, api);
       },
       true, 0, 28000, 1},
      {"past the gap it probes again",
       [api](NetStatusTest& t) {
         // With the 2000 ms of the step before, this is 3 s after the report that probed, and the
         // gap counts as over at exactly that point. The new probe starts the 30000 ms afresh.
         t.clock.advance(1000);
         t.current().reportApiFailure(false, 3000, api);
       },
       true, 0, 30000, 1},
  };
  for (const auto& step : steps) {
    SCOPED_TRACE(step.what);
    const int before = probes();
    step.act(*this);
    settle();
    EXPECT_EQ(net.isOnline(), step.online);
    EXPECT_EQ(net.failures(), step.failures);
    EXPECT_EQ(net.nextProbeInMs(), step.nextProbeMs);
    EXPECT_EQ(probes() - before, step.newProbes);
  }
}

TEST_F(NetStatusTest, ProbesTheRootOfTheApiHostAndTellsListeners) {
  auto& net = monitor();
  QList<bool> seen;
  // Declared after seen, so it is destroyed first and takes the connection with it before the list
  // that the lambda writes to is gone.
  QObject ctx;
  QObject::connect(&net.listenable(), &NetStatus::onlineChanged, &ctx, [&](bool on) { seen << on; });
  settle();
  const auto reqs = backend.requestsTo("/up");
  // Asking for listenable() was enough to cause the first probe; isOnline() has not been called.
  // The API base address has the path "/api", but the probe goes to "/up" at the root of the host.
  ASSERT_EQ(reqs.size(), 1);
  EXPECT_EQ(reqs[0].method, "GET");
  EXPECT_TRUE(backend.requestsTo("/api/up").isEmpty());
  // No interceptor and none of the program's headers on the probe.
  EXPECT_FALSE(reqs[0].hasHeader("Authorization"));
  EXPECT_FALSE(reqs[0].hasHeader("X-App-Type"));
  link->set(false);
  link->set(true);
  settle();
  // Signals mark changes: the first good probe adds nothing because the monitor was online
  // already, then the drop gives false and the probe after the link's return gives true.
  EXPECT_EQ(seen, (QList<bool>{false, true}));
}

// When the source cannot start, the monitor still counts as started and assumes online, but it
// neither probes nor schedules a probe until a report arrives.
TEST_F(NetStatusTest, WithoutAConnectivityServiceReportsAndProbesStillDecide) {
  auto& net = monitor(/*loads=*/false, std::nullopt);
  EXPECT_TRUE(net.isOnline());
  EXPECT_TRUE(net.isStarted());
  EXPECT_EQ(net.nextProbeInMs(), -1);
  EXPECT_EQ(probes(), 0);
  const QUrl api(backend.apiUrl() + "/x");
  backend.reply("GET", "/up", 503, Json{{"status", "maintenance"}});
  // One cannot-connect report whose probe then fails is enough to go offline, while a scheduled
  // probe that fails alone leaves the monitor online with one failure.
  net.reportApiFailure(true, 3000, api);
  settle();
  EXPECT_FALSE(net.isOnline());
  healthy();
  // Once offline, the 8 s probes run here as well, so recovery does not depend on a connectivity
  // event.
  clock.advance(8000);
  settle();
  EXPECT_TRUE(net.isOnline());
}

TEST_F(NetStatusTest, AProbeFailureCountsEvenWhenAnAnswerCameMeanwhile) {
  auto& net = monitor();
  net.isOnline();
  settle();
  // The probe is out (slow 500) when a request of the till gets its answer:
  // the answer clears the failures, the probe's failure is then the first.
  backend.on("GET", "/up", [](const vtest::FakeRequest&) {
    auto r = vtest::FakeResponse::json(500, Json{{"status", "down"}});
    // This delay passes in real time while settle() waits; the fake clock stands still, so the
    // retry can be compared with exactly 5000 ms.
    r.delayMs = 300;
    return r;
  });
  clock.advance(30000);
  // Without a probe in flight at this point the answer below would come before or after it, and
  // the overlap would not be tested.
  ASSERT_TRUE(net.probing());
  net.reportApiAnswer();
  settle();
  EXPECT_EQ(net.failures(), 1);
  EXPECT_TRUE(net.isOnline());
  EXPECT_EQ(net.nextProbeInMs(), 5000);
}

TEST_F(NetStatusTest, OnlyWifiMobileEthernetAndVpnAreALink) {
  const std::pair<Status, bool> table[] = {
      {Status::wifi, true},       {Status::mobile, true}, {Status::ethernet, true}, {Status::vpn, true},
      {Status::bluetooth, false}, {Status::other, false}, {Status::none, false},
  };
  auto& net = monitor();
  net.isOnline();
  settle();
  for (const auto& [status, up] : table) {
    SCOPED_TRACE(QVariant::fromValue(status).toString().toStdString());
    EXPECT_EQ(NetStatus::isLinkUp(status), up);
    link->set(status);
    settle();
    // A link probes at once and a good probe makes it online; anything else
    // is offline at once, however well the API answers.
    EXPECT_EQ(net.linkUp(), up);
    EXPECT_EQ(net.isOnline(), up);
    net.reportApiAnswer();
    EXPECT_EQ(net.isOnline(), up);
  }
}

// Starting without a link gives the same state as losing one: two failures at once and the 8 s
// interval, with no probe needed to get there.
TEST_F(NetStatusTest, AStartingStatusThatIsNoLinkIsOfflineWithoutAProbe) {
  auto& net = monitor(/*loads=*/true, Status::other);
  EXPECT_FALSE(net.isOnline());
  EXPECT_EQ(net.failures(), 2);
  EXPECT_EQ(net.nextProbeInMs(), 8000);
  EXPECT_EQ(probes(), 0);
}

TEST_F(NetStatusTest, ProbeNowDuringAProbeAnswersTheCurrentFlag) {
  auto& net = monitor();
  net.isOnline();
  settle();
  backend.on("GET", "/up", [](const vtest::FakeRequest&) {
    auto r = vtest::FakeResponse::json(200, Json{{"status", "ok"}});
    r.delayMs = 200;
    return r;
  });
  // Runs up to the point where it waits for the delayed reply, so the probe is in flight when the
  // second call is made.
  auto first = vtest::start([&] { return net.probeNow(); });
  auto second = vtest::start([&] { return net.probeNow(); });
  EXPECT_TRUE(second->done);  // at once
  EXPECT_EQ(second->value, true);
  settle();
  ASSERT_TRUE(vtest::finish(first));
  EXPECT_EQ(first->value, true);
  // One probe from the first read and one from the first probeNow(); the second call sent none.
  EXPECT_EQ(probes(), 2);
}

// The window for recent evidence ends between 19 and 21 s after the API answer: at 19 s the answer
// suffices, at 21 s the general check decides.
TEST_F(NetStatusTest, CheckInternetUsesRecentEvidenceFirst) {
  auto& net = monitor();
  net.isOnline();
  settle();
  net.reportApiAnswer();
  clock.advance(19000);
  EXPECT_TRUE(QCoro::waitFor(net.checkInternet()));
  EXPECT_EQ(generalChecks, 0);
  clock.advance(2000);
  // The monitor itself is still online here, so a false result can come from nowhere but the
  // general check.
  generalAnswer = false;
  EXPECT_FALSE(QCoro::waitFor(net.checkInternet()));
  EXPECT_EQ(generalChecks, 1);
  link->set(false);
  // Set to true so that the false result shows the missing link deciding; the unchanged count
  // confirms that the general check was not asked.
  generalAnswer = true;
  EXPECT_FALSE(QCoro::waitFor(net.checkInternet()));
  EXPECT_EQ(generalChecks, 1);
}

TEST(NetStatusStatic, OnlyQrAndPointsNeedTheNetwork) {
  // The match is exact and depends on case: "QR" and the empty string do not count as online-only.
  for (const char* m : {"qr", "points"}) EXPECT_TRUE(NetStatus::isOnlineOnlyMethod(m)) << m;
  for (const char* m : {"cash", "credit", "QR", ""}) EXPECT_FALSE(NetStatus::isOnlineOnlyMethod(m)) << m;
}

// Whether the source loads depends on the machine, so both outcomes pass; the rule kept is that a
// source that failed to start reports no status.
TEST(NetStatusStatic, TheSystemSourceLoadsByFeatureOrSaysItCannot) {
  SystemConnectivitySource source;
  const bool loaded = source.start();
  if (!loaded) { EXPECT_FALSE(source.status().has_value()); }
}

}  // namespace

}  // namespace vel
