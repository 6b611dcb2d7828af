// The realtime channel against the fake realtime server and the fake back
// end's channel authorisation, on a fake clock; and the records it reads.
#include <QCoroTask>
#include <QtCore/QMutex>
#include <QtCore/QUrlQuery>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "core/env/app_environment.h"
#include "core/helpers/cache_helper.h"
#include "core/network/http_helper.h"
#include "core/network/net_status.h"
#include "core/realtime/pusher_link.h"
#include "core/realtime/realtime_service.h"
#include "core/realtime/sync_listener.h"
#include "core/time/clock.h"
#include "fake_backend.h"
#include "fake_realtime.h"
#include "memory_prefs.h"
#include "sync_feed_routes.h"
#include "test_support.h"

namespace vel {
namespace {

using ChannelJson = nlohmann::ordered_json;

// Matches the branchId "11" that SetUp() stores: the channel name is "private-branch." plus the
// branch id, so branch 12 subscribes to "private-branch.12".
const QString kBranchChannel = QStringLiteral("private-branch.11");

// Starts but reports no status, so the feed test gets its link state from the fake server and not
// from the network of the machine it runs on.
class ChannelTestLink final : public ConnectivitySource {
 public:
  bool start() override { return true; }
  std::optional<Status> status() const override { return std::nullopt; }
};

// What the channel writes to the log while it lives.
class RealtimeLogLines {
 public:
  // The handler goes in while previous_ is being initialised, before mutex_ and lines_ exist.
  // current() is still null then, so handle() returns early and does not touch the half-built
  // object; it is set last for that reason.
  RealtimeLogLines() : previous_(qInstallMessageHandler(&RealtimeLogLines::handle)) { current() = this; }
  // Undoes the constructor in reverse: current() is cleared first, so a message that arrives
  // before the old handler is back finds no object to write to.
  ~RealtimeLogLines()
  {
    current() = nullptr;
    qInstallMessageHandler(previous_);
  }
  // Returns a copy taken under the lock, so has() and the failure messages can walk it while more
  // lines are being logged.
  QStringList lines() const
  {
    QMutexLocker lock(&mutex_);
    return lines_;
  }
  // True when one single line holds all the parts. Parts spread over two lines do not count, so
  // "4200" in one message and "back at once" in another would not match.
  bool has(const QStringList& parts) const
  {
    for (const QString& line : lines()) {
      bool all = true;
      for (const QString& part : parts) all = all && line.contains(part);
      if (all) return true;
    }
    return false;
  }

 private:
  // Qt's message handler is a plain function without a context argument, so the live object is
  // found through this static pointer. It holds one object at a time: a second instance may only
  // be made once the first is destroyed, as happens when one is declared inside a loop body.
  static RealtimeLogLines*& current()
  {
    static RealtimeLogLines* log = nullptr;
    return log;
  }
  static void handle(QtMsgType type, const QMessageLogContext& context, const QString& message)
  {
    RealtimeLogLines* log = current();
    if (!log) return;
    // Only this category is kept, but the other messages are still passed on below. The category
    // pointer is tested first because it can be null.
    if (context.category && QLatin1String(context.category) == QLatin1String("vel.realtime")) {
      // The lock ends with this block, so the previous handler runs without the mutex held.
      QMutexLocker lock(&log->mutex_);
      log->lines_ << message;
    }
    if (log->previous_) log->previous_(type, context, message);
  }

  QtMessageHandler previous_;
  mutable QMutex mutex_;
  QStringList lines_;
};

// Each test gets its own clock, fake back end, fake realtime server and service. The tests move
// time by hand through the clock, while sockets and HTTP requests are real local traffic that has
// to be waited for.
class RealtimeChannelTest : public ::testing::Test {
 protected:
  void SetUp() override
  {
    vtest::installSyncFeedRoutes(backend);
    ASSERT_TRUE(vtest::startClientOn(backend, http));
    // The server must be up before makeService() below, which copies its port and key into the
    // endpoint.
    ASSERT_TRUE(server.start());
    // The token and the branch id have to be stored before a connect: connectChannel() makes no
    // client when the token is missing.
    prefs.putString(QStringLiteral("token"), QStringLiteral("demo-token-101"));
    prefs.putString(QStringLiteral("branchId"), QStringLiteral("11"));
    realtime = makeService();
  }
  // Builds a service over the fixture's shared preferences, HTTP client and network status. When a
  // test assigns the result to realtime, the new service is constructed before the old one is
  // destroyed.
  std::unique_ptr<RealtimeService> makeService()
  {
    RealtimeEndpoint e;
    e.scheme = QStringLiteral("ws");
    e.host = QStringLiteral("127.0.0.1");
    e.port = server.port();
    e.key = server.key();
    return std::make_unique<RealtimeService>(prefs, http, net, std::make_shared<FixedRealtimeEndpoint>(e));
  }
  ::testing::AssertionResult live(bool up = true)
  {
    // Polls until the state equals the one asked for. live(false) therefore waits for the link to
    // go down; it is not the same as !live(), which would sit out the whole wait for a connection.
    if (vtest::waitUntil([this, up] { return realtime->isConnected() == up; })) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "the channel is " << (up ? "not live" : "still live");
  }
  // Waits for the failure to be handled: a reconnect waits on the clock.
  ::testing::AssertionResult scheduled()
  {
    if (vtest::waitUntil([this] { return realtime->reconnectScheduled(); })) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "no reconnect was scheduled (client " << realtime->hasClient()
                                         << ", live " << realtime->isConnected() << ", attempts "
                                         << realtime->reconnectAttempts() << ", tries " << server.connectCount() << ")";
  }

  // One step of the back-off: the wait is within its cap, and the clock
  // run to its end brings exactly one more try, which fails to a new wait.
  void nextTryAfterBackOff(int step)
  {
    // Needs a reconnect already scheduled, since the delay is read from it. Only the upper bound
    // is checked, because the wait is drawn at random below the cap and may be as short as
    // nothing.
    EXPECT_LE(realtime->reconnectDelayMs(), RealtimeService::backoffCapMs(step));
    // Taken before the clock moves, because waitForConnects() takes a total and not an increment:
    // with 3 tries so far it waits for the fourth.
    const int tries = server.connectCount();
    // To the reconnect itself: time jumping past it would also run the
    // opening's own bound before the refusal could be heard.
    clock.advance(realtime->reconnectDelayMs());
    // An ASSERT here leaves only this helper, so callers wrap the call in ASSERT_NO_FATAL_FAILURE
    // to stop the test as well.
    ASSERT_TRUE(server.waitForConnects(tries + 1));
    ASSERT_TRUE(scheduled());
    // Checked again after the new wait is scheduled, to show that the step brought one try and not
    // two.
    EXPECT_EQ(server.connectCount(), tries + 1);
  }

  // The order of these members matters. They are destroyed from the bottom up, so the service goes
  // before the network status, HTTP client and preferences it was given, and the clock goes last.
  FakeClock clock;
  vtest::FakeBackend backend;
  vtest::FakeRealtimeServer server;
  vtest::MemoryPrefs prefs;
  HttpHelper http{prefs};
  NetStatus net{http};
  std::unique_ptr<RealtimeService> realtime;
};

TEST_F(RealtimeChannelTest, TheFiveEventsReachTheirListenersAndUnreadableOnesAreDropped)
{
  // Bounds the connections below. The lambdas hold references to locals of this test, while the
  // service belongs to the fixture and outlives them; destroying ctx disconnects them.
  QObject ctx;
  std::vector<OrderChangedEvent> orders;
  std::vector<InventoryEvent> stock;
  std::vector<StoreSettingsEvent> settings;
  std::vector<ChannelJson> tests;
  int printerSettings = 0;
  QObject::connect(realtime.get(), &RealtimeService::orderEvent, &ctx, [&](const auto& e) { orders.push_back(e); });
  QObject::connect(realtime.get(), &RealtimeService::inventoryEvent, &ctx, [&](const auto& e) { stock.push_back(e); });
  QObject::connect(realtime.get(), &RealtimeService::storeSettingsEvent, &ctx,
                   [&](const auto& e) { settings.push_back(e); });
  QObject::connect(realtime.get(), &RealtimeService::printerTestRequested, &ctx,
                   [&](const auto& e) { tests.push_back(e); });
  QObject::connect(realtime.get(), &RealtimeService::printerSettingsUpdated, &ctx, [&] { ++printerSettings; });
  realtime->connectChannel();
  ASSERT_TRUE(live());

  // Frames and data that are no JSON objects, and another channel's event.
  server.sendRaw(QStringLiteral("[1, 2]"));
  server.sendRaw(QStringLiteral("not json"));
  server.push(kBranchChannel, QStringLiteral("order.changed"), ChannelJson::array({1}));
  server.push(kBranchChannel, QStringLiteral("order.changed"), ChannelJson("not json"));
  // If this were let through, orders would hold two entries and the size check below would fail.
  server.push(QStringLiteral("private-branch.12"), QStringLiteral("order.changed"), {{"order_id", "other"}});

  // The id is sent as a number and read back as the string "12"; the version 7.9 loses its
  // fraction and becomes 7.
  server.push(kBranchChannel, QStringLiteral("order.changed"),
              {{"type", "status_changed"}, {"order_id", 12}, {"status", "ready"}, {"v", 7.9},
               {"cursor", "2026-01-01T09:00:00.000000Z|12"}, {"updated_at", "2026-01-01T09:00:00Z"},
               {"branch_id", 11}});
  // Of the three products only the object survives; 5 and "x" are dropped without losing the event
  // or its quantity.
  server.push(kBranchChannel, QStringLiteral("product.availability_changed"),
              {{"type", "product.availability_changed"}, {"quantity", 3}, {"products", {{{"id", 1}}, 5, "x"}}});
  server.push(kBranchChannel, QStringLiteral("store.settings_changed"), {{"reason", "tax"}});
  server.push(kBranchChannel, QStringLiteral("printer.test_requested"), {{"id", "tp-1"}});
  // The payload is a plain string, which got order.changed dropped above. This event carries
  // nothing the till reads, so it is announced all the same.
  server.push(kBranchChannel, QStringLiteral("printer_settings.updated"), ChannelJson("ignored"));
  // This event was pushed last on the same socket, and frames arrive in order, so once it is heard
  // the earlier ones have been handled or dropped and the counts below are final.
  ASSERT_TRUE(vtest::waitUntil([&] { return printerSettings == 1; }));
  vtest::drainEvents();

  ASSERT_EQ(orders.size(), 1u);
  EXPECT_EQ(orders[0].orderId, "12");
  EXPECT_EQ(orders[0].status, "ready");
  EXPECT_EQ(orders[0].v, 7);
  EXPECT_EQ(orders[0].cursor, "2026-01-01T09:00:00.000000Z|12");
  ASSERT_EQ(stock.size(), 1u);
  EXPECT_EQ(stock[0].quantity, 3.0);
  ASSERT_EQ(stock[0].products.size(), 1u);
  ASSERT_EQ(settings.size(), 1u);
  EXPECT_EQ(settings[0].reason, "tax");
  ASSERT_EQ(tests.size(), 1u);
  EXPECT_EQ(tests[0]["id"], "tp-1");
  EXPECT_TRUE(realtime->isConnected()) << "bad frames break nothing";

  server.ping();
  EXPECT_TRUE(vtest::waitUntil([&] { return server.pongsReceived() == 1; })) << "the server's ping is answered";
}

TEST_F(RealtimeChannelTest, ConnectsAtOnceGiveOneClientAndABranchChangeMovesIt)
{
  int changes = 0;
  QObject ctx;
  QObject::connect(realtime.get(), &RealtimeService::connectedChanged, &ctx, [&] { ++changes; });
  // Two calls before the socket is open and a third once it is live: none of the repeats may open
  // a second connection, subscribe again or signal another change.
  realtime->connectChannel();
  realtime->connectChannel();
  ASSERT_TRUE(live());
  realtime->connectChannel();
  vtest::drainEvents();
  EXPECT_EQ(server.connectCount(), 1);
  EXPECT_EQ(server.subscriptionCount(kBranchChannel), 1);
  EXPECT_EQ(changes, 1);

  // The authorisation went out as the protocol has it.
  const auto auths = backend.requestsTo(QStringLiteral("/api/broadcasting/auth"), "POST");
  ASSERT_EQ(auths.size(), 1);
  EXPECT_EQ(auths[0].header("Authorization"), "Bearer demo-token-101");
  EXPECT_EQ(auths[0].header("Accept"), "application/json");
  EXPECT_TRUE(auths[0].header("Content-Type").startsWith("application/x-www-form-urlencoded"));
  const QUrlQuery form(QString::fromUtf8(auths[0].body));
  EXPECT_EQ(form.queryItemValue("channel_name"), kBranchChannel);
  EXPECT_FALSE(form.queryItemValue("socket_id").isEmpty());
  const auto hello = server.connects().value(0);
  EXPECT_EQ(hello.path, "/app/" + server.key());
  EXPECT_EQ(hello.query.queryItemValue("protocol"), "7");

  prefs.putString(QStringLiteral("branchId"), QStringLiteral("12"));
  // The same call that changed nothing above now finds another branch id in the preferences and
  // moves the channel.
  realtime->connectChannel();
  ASSERT_TRUE(server.waitForSubscriptions(QStringLiteral("private-branch.12"), 1));
  // The old and the new connection may overlap for a moment, so the test waits for the count to
  // settle at one before it checks that the old branch has no subscriber left.
  ASSERT_TRUE(vtest::waitUntil([this] { return server.openConnectionCount() == 1; }));
  EXPECT_EQ(server.subscriptionCount(kBranchChannel), 0);
  EXPECT_TRUE(live());
}

TEST_F(RealtimeChannelTest, ARefusedSubscriptionIsNotLiveUntilTheTokenIsRefreshed)
{
  prefs.putString(QStringLiteral("token"), QStringLiteral("expired-token"));
  realtime->connectChannel();
  ASSERT_TRUE(scheduled());
  EXPECT_FALSE(realtime->isConnected()) << "an open socket without its channel is no live link";
  EXPECT_EQ(server.subscriptionCount(kBranchChannel), 0);

  prefs.putString(QStringLiteral("token"), QStringLiteral("demo-token-101"));
  // The drawn wait is at most the cap of step 0, so moving the clock by the whole cap reaches the
  // retry whatever was drawn.
  clock.advance(RealtimeService::backoffCapMs(0));
  ASSERT_TRUE(live());
  const auto auths = backend.requestsTo(QStringLiteral("/api/broadcasting/auth"), "POST");
  // One request with the expired token and one with the new one: the signature is asked for again
  // on the retry.
  ASSERT_EQ(auths.size(), 2);
  EXPECT_EQ(auths[1].header("Authorization"), "Bearer demo-token-101") << "each authorisation reads the token";
  EXPECT_EQ(realtime->reconnectAttempts(), 0) << "a live link starts the back-off afresh";
}

TEST_F(RealtimeChannelTest, ASignatureTheServerRejectsIsABrokenLink)
{
  // The back end now signs with a secret the realtime server does not share, so the authorisation
  // request succeeds and the subscription is what fails.
  backend.seed()["realtime_secret"] = "not the app's secret";
  realtime->connectChannel();
  ASSERT_TRUE(scheduled());
  EXPECT_EQ(server.refusedSubscriptions(), 1);
  EXPECT_FALSE(realtime->isConnected());
  backend.seed().erase("realtime_secret");
  clock.advance(RealtimeService::backoffCapMs(0));
  EXPECT_TRUE(live());
}

// Each case goes silent after connecting and checks both bounds to the millisecond. In smart mode
// the ping goes out after 60,000 ms without traffic, the link still counts as live at 69,999 and
// is given up at 70,000.
TEST_F(RealtimeChannelTest, ALostPongIsFoundByTheModesTiming)
{
  struct Case {
    bool smart;
    ChannelJson announced;
    qint64 activityMs;
    qint64 pongMs;
  };
  // Outside smart mode a positive number of seconds is taken as announced, so 45 gives 45,000 ms.
  // Zero, a negative number, text and null fall back to 120,000 ms. The smart case uses 60,000 ms
  // although 120 seconds were announced.
  const Case cases[] = {
      {true, 120, 60'000, 10'000},  {false, 120, 120'000, 30'000}, {false, 45, 45'000, 30'000},
      {false, 0, 120'000, 30'000},  {false, -5, 120'000, 30'000},  {false, "abc", 120'000, 30'000},
      {false, nullptr, 120'000, 30'000},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.announced.dump() + (c.smart ? " smart" : ""));
    // Undoes the silence of the previous case, without which the next service would never get its
    // handshake answered.
    server.setSilent(false);
    server.setActivityTimeout(c.announced);
    realtime = makeService();
    // Set before the connect, so the first client already has the right timing; on a live channel
    // a change of mode would rebuild the client and add a connection.
    realtime->applySmartMode(c.smart);
    realtime->connectChannel();
    ASSERT_TRUE(live());
    EXPECT_EQ(realtime->activityTimeoutMs(), c.activityMs);

    server.setSilent(true);
    const int pings = server.pingsReceived();
    clock.advance(c.activityMs);
    // The ping must have reached the server before the clock moves on, because the wait for the
    // pong only starts with it.
    ASSERT_TRUE(vtest::waitUntil([&] { return server.pingsReceived() > pings; }));
    clock.advance(c.pongMs - 1);
    vtest::drainEvents();
    EXPECT_TRUE(realtime->isConnected());
    // Read before the last millisecond, so that a retry made within that same step shows up as a
    // higher count.
    const int tries = server.connectCount();
    clock.advance(1);
    EXPECT_TRUE(live(false));
    // The back-off may draw no wait at all, and then the same step of the
    // clock has already tried again.
    EXPECT_TRUE(vtest::waitUntil([&] { return realtime->reconnectScheduled() || server.connectCount() > tries; }))
        << "no reconnect was scheduled or tried";
    server.dropAll();
  }
}

TEST_F(RealtimeChannelTest, CloseCodesDecideWhetherAndWhenToComeBack)
{
  // 4000–4099: not until the next connect.
  realtime->connectChannel();
  ASSERT_TRUE(live());
  server.closeAll(4001, QStringLiteral("over quota"));
  ASSERT_TRUE(live(false));
  vtest::drainEvents();
  EXPECT_FALSE(realtime->hasClient());
  EXPECT_FALSE(realtime->reconnectScheduled());
  // Five minutes is well past the longest back-off of 60 seconds, so a retry that was still
  // pending would have shown itself.
  clock.advance(5 * 60'000);
  vtest::drainEvents();
  EXPECT_EQ(server.connectCount(), 1);
  // An explicit connect is the way back after such a close, and it needs no wait.
  realtime->connectChannel();
  ASSERT_TRUE(live());
  EXPECT_EQ(server.connectCount(), 2);

  // 4100–4199: after at least a second.
  server.closeAll(4100, QStringLiteral("over capacity"));
  ASSERT_TRUE(scheduled());
  EXPECT_GE(realtime->reconnectDelayMs(), 1000);
  // The two steps pin the wait to 1,000 ms exactly: nothing at 999, and a third connection one
  // millisecond later.
  clock.advance(999);
  vtest::drainEvents();
  EXPECT_EQ(server.connectCount(), 2);
  clock.advance(1);
  ASSERT_TRUE(live());
  EXPECT_EQ(server.connectCount(), 3);

  // 4200–4299: at once, without the clock.
  server.closeAll(4200, QStringLiteral("generic reconnect"));
  // Waits for the fourth connection in total without moving the clock, so a retry placed on a
  // timer would fail here.
  ASSERT_TRUE(server.waitForConnects(4));
  EXPECT_TRUE(live());

  // The error the server sends before it closes says the same.
  server.sendRaw(QStringLiteral(R"({"event":"pusher:error","data":{"code":4001,"message":"App key not in this cluster"}})"));
  ASSERT_TRUE(live(false));
  EXPECT_FALSE(realtime->hasClient());
  EXPECT_FALSE(realtime->reconnectScheduled());
}

// "Connection is unauthorized" is about the authorisation the back end
// signed with the till's token, not about the app: the channel backs off and
// asks again, and the log says what happened.
TEST_F(RealtimeChannelTest, ARefusedAuthorisationBacksOffAndTheLogSaysWhy)
{
  struct Case {
    const char* what;
    std::function<void()> refuse;
  };
  // The same refusal in three shapes: the data as an object, the data as a string that holds JSON
  // and has to be parsed a second time, and a close frame with no error event before it.
  const Case cases[] = {
      {"the error on the open socket",
       [this] {
         server.sendRaw(
             QStringLiteral(R"({"event":"pusher:error","data":{"code":4009,"message":"Connection is unauthorized"}})"));
       }},
      {"the error as a string", [this] {
         server.sendRaw(QStringLiteral(
             R"({"event":"pusher:error","data":"{\"code\":4009,\"message\":\"Connection is unauthorized\"}"})"));
       }},
      {"a close with the code", [this] { server.closeAll(4009, QStringLiteral("Connection is unauthorized")); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Made anew for each case and before the service, so it holds only this case's lines, from the
    // first connect on.
    RealtimeLogLines log;
    realtime = makeService();
    realtime->connectChannel();
    ASSERT_TRUE(live());
    const int tries = server.connectCount();
    c.refuse();
    ASSERT_TRUE(live(false));
    ASSERT_TRUE(scheduled());
    // 4009 lies in the 4000–4099 range, where 4001 drops the client for good. This code is the
    // exception: the client stays and a reconnect is scheduled.
    EXPECT_TRUE(realtime->hasClient());
    EXPECT_LE(realtime->reconnectDelayMs(), RealtimeService::backoffCapMs(0));
    EXPECT_TRUE(log.has({kBranchChannel, QStringLiteral("4009"), QStringLiteral("refused"), QStringLiteral("trying again in")}))
        << log.lines().join(QLatin1Char('\n')).toStdString();
    clock.advance(realtime->reconnectDelayMs());
    ASSERT_TRUE(server.waitForConnects(tries + 1));
    EXPECT_TRUE(live());
    server.dropAll();
    ASSERT_TRUE(live(false));
    // Cancels the reconnect that the drop has just caused, so it cannot add to the connection
    // count of the next case.
    realtime->disconnectChannel();
  }
}

// A server that answers a bad signature with "pusher:error" 4009 (as some
// do) while the back end signs with a secret the server does not hold: the
// channel keeps trying on its back-off, and is live once the two agree.
TEST_F(RealtimeChannelTest, ASubscriptionRefusedWithAnErrorComesBackOnceTheSignatureIsRight)
{
  RealtimeLogLines log;
  // The refusal now comes as an error event and not as a failed subscription, so the channel has
  // to recognise it before it was ever live.
  server.setRefusesAsError(true);
  backend.seed()["realtime_secret"] = "not the app's secret";
  realtime->connectChannel();
  ASSERT_TRUE(scheduled());
  EXPECT_EQ(server.refusedSubscriptions(), 1);
  EXPECT_TRUE(log.has({kBranchChannel, QStringLiteral("4009"), QStringLiteral("while subscribing")}))
      << log.lines().join(QLatin1Char('\n')).toStdString();
  // Still refused: the next wait may be longer.
  clock.advance(realtime->reconnectDelayMs());
  // The second refusal is awaited first, so that the reconnect found by scheduled() is the new one
  // and not what was left of the first.
  ASSERT_TRUE(vtest::waitUntil([&] { return server.refusedSubscriptions() == 2; }));
  ASSERT_TRUE(scheduled());
  EXPECT_EQ(realtime->reconnectAttempts(), 2);
  // The step is one less than the attempts: after two failures the wait is bounded by the cap of
  // step 1.
  EXPECT_LE(realtime->reconnectDelayMs(), RealtimeService::backoffCapMs(1));

  backend.seed().erase("realtime_secret");
  clock.advance(realtime->reconnectDelayMs());
  ASSERT_TRUE(live());
  EXPECT_EQ(server.subscriptionCount(kBranchChannel), 1);
  EXPECT_EQ(realtime->reconnectAttempts(), 0);
}

// A server that closes for a reconnect (4200–4299) as soon as the channel is
// in: the first retry is at once, the ones after it back off, so the till
// does not spin against it.
TEST_F(RealtimeChannelTest, AServerThatKeepsClosingForAReconnectGetsTheBackOff)
{
  RealtimeLogLines log;
  bool closing = true;
  QObject ctx;
  // Closes from inside the server's own subscribed signal, so the channel is let in each time and
  // loses the link straight after.
  QObject::connect(&server, &vtest::FakeRealtimeServer::subscribed, &ctx, [&] {
    if (closing) server.closeAll(4200, QStringLiteral("generic reconnect"));
  });
  realtime->connectChannel();
  // The retry at once needs no clock.
  ASSERT_TRUE(server.waitForConnects(2));
  ASSERT_TRUE(scheduled()) << "the second close backs off";
  EXPECT_EQ(server.connectCount(), 2);
  EXPECT_TRUE(log.has({QStringLiteral("4200"), QStringLiteral("back at once")}))
      << log.lines().join(QLatin1Char('\n')).toStdString();
  EXPECT_TRUE(log.has({QStringLiteral("4200"), QStringLiteral("trying again in")}))
      << log.lines().join(QLatin1Char('\n')).toStdString();
  // Each close after that waits longer, though the channel was let in
  // every time.
  for (int step = 0; step < 4; ++step) {
    SCOPED_TRACE(step);
    // The retry made at once is not counted, so the first scheduled wait is attempt 1. Being let
    // in briefly does not reset the count either, or it would stay at 1 here.
    EXPECT_EQ(realtime->reconnectAttempts(), step + 1);
    ASSERT_NO_FATAL_FAILURE(nextTryAfterBackOff(step));
  }

  // Once the server keeps it, the channel stays live.
  closing = false;
  clock.advance(realtime->reconnectDelayMs());
  ASSERT_TRUE(live());
  // The earlier connections were closed just after they subscribed, so pending events are run
  // before the link is checked once more.
  vtest::drainEvents();
  EXPECT_TRUE(realtime->isConnected());
}

TEST_F(RealtimeChannelTest, AServerRefusingEveryConnectSeesOneTryPerBackOffStep)
{
  server.setRefusing(true);
  realtime->applySmartMode(true);
  realtime->connectChannel();
  ASSERT_TRUE(server.waitForConnects(1));
  // Nine steps go past the point where the cap stops growing: 32,000 ms at step 5, then 60,000
  // from step 6 on.
  for (int step = 0; step < 9; ++step) {
    SCOPED_TRACE(step);
    ASSERT_TRUE(scheduled());
    ASSERT_NO_FATAL_FAILURE(nextTryAfterBackOff(step));
  }
  EXPECT_EQ(RealtimeService::backoffCapMs(5), 32'000);
  EXPECT_EQ(RealtimeService::backoffCapMs(6), 60'000) << "not 64 s";
  // A step this high would overflow if the wait were simply doubled each time; the cap has to hold
  // here too.
  EXPECT_EQ(RealtimeService::backoffCapMs(40), 60'000);

  // The link coming back skips the wait and starts the back-off afresh.
  server.setRefusing(false);
  // The clock is not moved, so the connection that follows comes from this call and not from the
  // pending wait.
  realtime->reconnectNow();
  ASSERT_TRUE(live());
  EXPECT_EQ(realtime->reconnectAttempts(), 0);
}

TEST_F(RealtimeChannelTest, ADisconnectStopsEverythingAndALateFailureBringsNothingBack)
{
  realtime->connectChannel();
  ASSERT_TRUE(live());
  realtime->disconnectChannel();
  EXPECT_FALSE(realtime->isConnected());
  EXPECT_FALSE(realtime->hasClient());
  // Breaks the sockets on the server's side after the client has let go; the late failure must not
  // schedule anything.
  server.dropAll();
  // Twice the longest back-off, enough for a forgotten retry to fire.
  clock.advance(120'000);
  vtest::drainEvents();
  EXPECT_EQ(server.connectCount(), 1);
  EXPECT_FALSE(realtime->reconnectScheduled());

  // Nothing connects without a token or a branch.
  prefs.removeData(QStringLiteral("token"));
  realtime->connectChannel();
  EXPECT_FALSE(realtime->hasClient());
}

TEST_F(RealtimeChannelTest, SmartModeRebuildsALiveClientWithItsTiming)
{
  realtime->connectChannel();
  ASSERT_TRUE(live());
  EXPECT_EQ(realtime->activityTimeoutMs(), 120'000);
  realtime->applySmartMode(true);
  // The change of mode opens a second connection by itself; the test does not call
  // connectChannel() again.
  ASSERT_TRUE(server.waitForConnects(2));
  ASSERT_TRUE(live());
  EXPECT_EQ(realtime->activityTimeoutMs(), 60'000);
  realtime->applySmartMode(true);
  vtest::drainEvents();
  EXPECT_EQ(server.connectCount(), 2) << "the same mode again changes nothing";
}

// The whole live sync: the server goes away and comes back; the channel
// reconnects by itself, the feed catches up from its cursor and says live.
TEST_F(RealtimeChannelTest, AfterTheServerWasKilledTheFeedCatchesUpFromItsCursor)
{
  SyncListener sync{prefs, http, *realtime, std::make_unique<ChannelTestLink>()};
  QObject ctx;
  std::vector<OrderDelta> deltas;
  QObject::connect(&sync, &SyncListener::orderDelta, &ctx, [&](const OrderDelta& d) { deltas.push_back(d); });
  // Waits until no catch-up is running and no request is in flight, then runs what is still
  // queued. Call it after each move of the clock that may start a catch-up, or the checks would
  // see a half-finished one. The ASSERT inside leaves only the lambda.
  const auto settle = [&] {
    ASSERT_TRUE(vtest::waitUntil([&] { return !sync.catchUpRunning() && http.client().inFlight() == 0; }));
    vtest::drainEvents();
  };
  vtest::recordOrderChange(backend, {{"id", "o-1"}});
  // Turning the feed's flag on also puts the channel into smart mode, which the shorter activity
  // time below shows.
  vtest::resultOf([&] { return sync.setFlag(true); });
  realtime->connectChannel();
  ASSERT_TRUE(live());
  EXPECT_EQ(realtime->activityTimeoutMs(), 60'000) << "the feed's smart mode";
  sync.start();
  clock.advance(SyncListener::kNudgeMs);
  settle();
  EXPECT_EQ(sync.health(), SyncHealth::live);
  const QString cursor = sync.cursorOf("11");
  // A cursor is a time and an order id joined by "|", so its end tells which change the feed has
  // read last.
  ASSERT_TRUE(cursor.endsWith("|o-1"));

  server.stop();
  ASSERT_TRUE(live(false));
  // Recorded while the channel is down, so no event can announce it and the feed has to fetch it.
  vtest::recordOrderChange(backend, {{"id", "o-2"}, {"status", "placed"}});
  clock.advance(SyncListener::kWatchdogMs);
  settle();
  EXPECT_EQ(sync.health(), SyncHealth::degraded);

  ASSERT_TRUE(server.start());
  // Each try is heard before the clock moves on: time jumping past a try
  // under way would also run its opening's own bound.
  for (int tries = 0; tries < 20; ++tries) {
    // A try ends either live or with a new wait. Stopping at whichever comes first keeps the clock
    // from being moved while an opening is under way.
    ASSERT_TRUE(vtest::waitUntil([&] { return realtime->isConnected() || realtime->reconnectScheduled(); }));
    if (realtime->isConnected()) break;
    clock.advance(realtime->reconnectDelayMs());
    settle();
  }
  ASSERT_TRUE(live());
  // What the feed had when the channel came back (a pulse while it was
  // down may have moved it).
  const QString cursorBefore = sync.cursorOf("11");
  clock.advance(SyncListener::kNudgeMs);
  settle();
  EXPECT_EQ(sync.health(), SyncHealth::live);
  ASSERT_FALSE(deltas.empty());
  const OrderDelta& last = deltas.back();
  EXPECT_EQ(last.reason, "reconnect");
  ASSERT_FALSE(last.changed.empty());
  EXPECT_EQ(last.changed.back()["id"], "o-2");
  const auto feed = backend.requestsTo(QStringLiteral("/api/store/order/changes"));
  ASSERT_FALSE(feed.isEmpty());
  // Fully decoded, because the cursor's time and separator may be percent-encoded in the query.
  const auto since = SyncListener::cursorTime(feed.back().query.queryItemValue("since", QUrl::FullyDecoded));
  ASSERT_TRUE(since);
  // The request reaches 2 seconds behind the cursor: with a cursor at 09:00:10 it asks for changes
  // since 09:00:08. Changes in that overlap can therefore be delivered twice.
  EXPECT_EQ(since->msecsTo(*SyncListener::cursorTime(cursorBefore)), 2000) << "from the saved cursor, 2 s back";
  sync.stop();
}

TEST(RealtimeRecords, AnOrderEventIsReadLeniently)
{
  struct Case {
    ChannelJson v;
    std::optional<qint64> read;
  };
  // Fractions are cut towards zero, so -7.9 gives -7 and not -8. A string counts only when it is a
  // whole number, which rules out "7.5", and true is not taken as 1.
  const Case cases[] = {{7.9, 7}, {-7.9, -7}, {"12", 12}, {"-3", -3}, {true, std::nullopt},
                        {"abc", std::nullopt}, {nullptr, std::nullopt}, {"7.5", std::nullopt}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.v.dump());
    EXPECT_EQ(OrderChangedEvent::fromJson({{"v", c.v}}).v, c.read);
  }
  // Null or missing text becomes an empty string, while an empty cursor or time becomes no value
  // at all, so callers can tell that there is nothing to resume from.
  const OrderChangedEvent e = OrderChangedEvent::fromJson(
      {{"order_id", 12}, {"status", nullptr}, {"cursor", ""}, {"updated_at", ""}, {"previous_status", "x"}});
  EXPECT_EQ(e.orderId, "12");
  EXPECT_EQ(e.status, "");
  EXPECT_EQ(e.cursor, std::nullopt);
  EXPECT_EQ(e.updatedAt, std::nullopt);
  EXPECT_EQ(e.type, "");
}

TEST(RealtimeRecords, StockEventsKeepTheirObjectsOnly)
{
  EXPECT_EQ(InventoryEvent::fromJson({{"products", {{{"id", 1}}, 5, "x"}}}).products.size(), 1u);
  // These braces build an object and not an array with one object in it, so there is no list to
  // read and the result is empty.
  EXPECT_TRUE(InventoryEvent::fromJson({{"products", {{"id", 1}}}}).products.empty());
  // Stricter than the order version above: a number sent as text is not read as a quantity.
  EXPECT_EQ(InventoryEvent::fromJson({{"quantity", "3"}}).quantity, std::nullopt);
  EXPECT_EQ(InventoryEvent::fromJson(ChannelJson::object()).type, "");
}

TEST(RealtimeRecords, EventDataAndTheAnnouncedTimeout)
{
  EXPECT_TRUE(PusherLink::eventObject(ChannelJson("{\"a\": 1}")));
  EXPECT_TRUE(PusherLink::eventObject(ChannelJson{{"a", 1}}));
  // Valid JSON, but an array: decoding the string is not enough, the result must be an object.
  EXPECT_FALSE(PusherLink::eventObject(ChannelJson("[1]")));
  EXPECT_FALSE(PusherLink::eventObject(ChannelJson("not json")));
  EXPECT_FALSE(PusherLink::eventObject(ChannelJson(5)));
  EXPECT_EQ(PusherLink::announcedActivitySeconds({{"activity_timeout", 30}}), 30);
  // The string "30" is refused although the number 30 is accepted, and zero is refused along with
  // negative numbers.
  for (const ChannelJson& bad : {ChannelJson(0), ChannelJson(-5), ChannelJson("abc"), ChannelJson("30")})
    EXPECT_EQ(PusherLink::announcedActivitySeconds({{"activity_timeout", bad}}), std::nullopt) << bad.dump();
}

TEST(RealtimeRecords, PlainWebSocketsOnlyToThisMachine)
{
  RealtimeEndpoint e;
  e.scheme = QStringLiteral("ws");
  e.host = QStringLiteral("127.0.0.1");
  e.port = 6001;
  e.key = QStringLiteral("k");
  const QUrl local = e.socketUrl();
  EXPECT_EQ(local.scheme(), "ws");
  EXPECT_EQ(local.path(), "/app/k");
  EXPECT_EQ(QUrlQuery(local).queryItemValue("protocol"), "7");
  EXPECT_FALSE(QUrlQuery(local).queryItemValue("client").isEmpty());
  e.host = QStringLiteral("rt.example.test");
  // The scheme field still says "ws"; socketUrl() raises it to "wss" because the host is no longer
  // this machine.
  EXPECT_EQ(e.socketUrl().scheme(), "wss");
  EXPECT_EQ(RealtimeEndpoint{}.socketUrl().port(), 443);
}

// The channel's address is configuration; a till pointed at a local back end
// never reaches out to the real channel server.
TEST(RealtimeRecords, TheConfiguredEndpointNeverLeavesALocalTill)
{
  // The variables belong to the whole process, so their values are kept here and put back after
  // the loop for the tests that run later.
  const QByteArray api = qgetenv("VELMORA_API_BASE_URL");
  const QByteArray url = qgetenv("VELMORA_REALTIME_URL");
  const QByteArray key = qgetenv("VELMORA_REALTIME_KEY");
  struct Case {
    const char* api;
    const char* url;
    const char* key;
    std::optional<QString> socket;
  };
  // No URL means the production host, but only when the API address is not local and a key is set.
  // A URL without a port gets 443, a remote "ws" becomes "wss" on its own port, and a scheme that
  // is not a WebSocket one gives no endpoint.
  const Case cases[] = {
      {"", "", "k", QStringLiteral("wss://") + ApiConfig::productionHost() + ":443/app/k"},
      {"", "", "", std::nullopt},
      {"http://127.0.0.1:8080/api", "", "k", std::nullopt},
      {"http://127.0.0.1:8080/api", "ws://127.0.0.1:6001", "k", QStringLiteral("ws://127.0.0.1:6001/app/k")},
      {"", "ws://rt.example.test:6001", "k", QStringLiteral("wss://rt.example.test:6001/app/k")},
      {"", "wss://rt.example.test", "k", QStringLiteral("wss://rt.example.test:443/app/k")},
      {"", "http://rt.example.test", "k", std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.api) + " " + c.url + " " + c.key);
    qputenv("VELMORA_API_BASE_URL", c.api);
    qputenv("VELMORA_REALTIME_URL", c.url);
    qputenv("VELMORA_REALTIME_KEY", c.key);
    const auto e = RealtimeConfig::configuredEndpoint();
    // The query is left out of the comparison because it carries the protocol and client
    // parameters, which another test covers.
    EXPECT_EQ(e ? std::optional<QString>(e->socketUrl().toString(QUrl::RemoveQuery)) : std::nullopt, c.socket);
  }
  // The loop uses EXPECT and not ASSERT, so a failing case does not leave the test before this
  // point.
  qputenv("VELMORA_API_BASE_URL", api);
  qputenv("VELMORA_REALTIME_URL", url);
  qputenv("VELMORA_REALTIME_KEY", key);
}

}  // namespace
}  // namespace vel
