// How the hub answers kitchen screens: the routes and the order of the
// checks, the answers and refusals, paging, status posts, the screens heard
// from and the lock on guessing; then over HTTP on 127.0.0.1 what the
// server bounds: heads, bodies (declared, chunked, stalled), repeated
// headers, kept-alive connections and their number.
#include <QtNetwork/QTcpSocket>

#include <functional>

#include "lan_hub_rig.h"

namespace {

using ReqJson = nlohmann::ordered_json;

class LanHubRequests : public vtest::LanHubRig {
 protected:
  ReqJson tickets(const std::optional<QString>& since)
  {
    const QString target = since ? QStringLiteral("/lan/v1/tickets?since=") + *since : QStringLiteral("/lan/v1/tickets");
    const vel::LanHttpReply r = ask(request("GET", target));
    EXPECT_EQ(r.status, 200) << r.body.dump();
    return r.body;
  }
};

// A raw HTTP client on the hub's port.
class LanWire {
 public:
  explicit LanWire(quint16 port)
  {
    socket.connectToHost(QStringLiteral("127.0.0.1"), port);
    connected = socket.waitForConnected(2000);
  }
  // Everything that came until a whole JSON answer is in; `each` runs
  // before every look (the test's clock moved on).
  QByteArray answer(const QByteArray& bytes, const std::function<void()>& each = {})
  {
    got.clear();
    if (!bytes.isEmpty()) socket.write(bytes);
    (void)vtest::waitUntil([&] {
      if (each) each();
      got += socket.readAll();
      return got.indexOf("\r\n\r\n") >= 0 && got.endsWith('}');
    });
    return got;
  }
  bool closes()
  {
    return vtest::waitUntil([&] {
      got += socket.readAll();
      return socket.state() == QAbstractSocket::UnconnectedState;
    });
  }
  QTcpSocket socket;
  QByteArray got;
  bool connected = false;
};

QByteArray reqHead(const vel::LanHttpRequest& r, const QByteArray& extra = {})
{
  QByteArray out = r.method + ' ' + r.path.toUtf8() + (r.query ? '?' + r.query->toUtf8() : QByteArray()) + " HTTP/1.1\r\n";
  for (const auto& [name, value] : r.headers) out += name + ": " + value + "\r\n";
  return out + extra;
}

}  // namespace

TEST_F(LanHubRequests, RoutesAreCheckedBeforeTheSignature)
{
  struct Case {
    const char* method;
    const char* path;
    int status;
    const char* error;
  };
  const Case cases[] = {
      {"GET", "/lan/v1/status", 405, "method"},
      {"POST", "/lan/v1/ping", 405, "method"},
      {"DELETE", "/lan/v1/tickets", 405, "method"},
      {"GET", "/lan/v1", 404, "not_found"},
      {"GET", "/lan/v1/ping/", 404, "not_found"},
  };
  for (const Case& c : cases) {
    vel::LanHttpRequest r;
    r.method = c.method;
    r.path = QString::fromLatin1(c.path);
    const vel::LanHttpReply a = ask(r);
    EXPECT_EQ(a.status, c.status) << c.method << ' ' << c.path;
    EXPECT_EQ(a.body.dump(), ReqJson({{"ok", false}, {"error", c.error}}).dump()) << c.path;
  }
  // A known route unsigned: the refusal carries the till's scope and clock.
  vel::LanHttpRequest ping;
  ping.method = "GET";
  ping.path = QStringLiteral("/lan/v1/ping");
  const vel::LanHttpReply a = ask(ping);
  EXPECT_EQ(a.status, 401);
  EXPECT_EQ(a.body.dump(), ReqJson({{"ok", false}, {"error", "unsigned"}, {"pos", hub->pos()->toStdString()},
                                    {"store", "s1"}, {"branch", "b1"}, {"now", vel::Clock::nowMs()}})
                               .dump());
  // A request of a server that was stopped or rebound.
  EXPECT_EQ(hub->handle(request("GET", QStringLiteral("/lan/v1/ping")), hub->generation() - 1).body.dump(),
            ReqJson({{"ok", false}, {"error", "stopped"}}).dump());
}

TEST_F(LanHubRequests, PingNamesTheTillItsReachAndTheNewestNumber)
{
  ticket(QStringLiteral("c-1"));
  ports.reach = false;
  const vel::LanHttpReply a = ask(request("GET", QStringLiteral("/lan/v1/ping")));
  EXPECT_EQ(a.status, 200);
  EXPECT_EQ(a.body.dump(), ReqJson({{"ok", true}, {"v", 1}, {"pos", hub->pos()->toStdString()}, {"store", "s1"},
                                    {"branch", "b1"}, {"online", false}, {"seq", 1}})
                               .dump());
}

TEST_F(LanHubRequests, TicketsComeInPagesFromTheNumberAsked)
{
  // An empty log ahead of the screen's number: reset, and seq is the head.
  ReqJson page = tickets(QStringLiteral("9"));
  EXPECT_EQ(page.dump(), R"({"ok":true,"seq":0,"head":0,"more":false,"reset":true,"tickets":[]})");
  for (int i = 0; i < 150; ++i) ticket(QStringLiteral("c-%1").arg(i));
  // What cannot be read as a number, or is negative, is 0.
  for (const std::optional<QString>& since :
       {std::optional<QString>(), std::optional<QString>(QString()), std::optional<QString>(QStringLiteral("abc")),
        std::optional<QString>(QStringLiteral("-3")), std::optional<QString>(QStringLiteral(" 0 "))}) {
    page = tickets(since);
    EXPECT_EQ(page["tickets"].size(), 100u) << since.value_or(QStringLiteral("(none)")).toStdString();
    EXPECT_EQ(page["seq"], 100);
    EXPECT_EQ(page["more"], true);
    EXPECT_FALSE(page.contains("reset"));
  }
  page = tickets(QStringLiteral("100"));
  EXPECT_EQ(page["tickets"].size(), 50u);
  EXPECT_EQ(page["tickets"][0]["seq"], 101);
  EXPECT_EQ(page["seq"], 150);
  EXPECT_EQ(page["head"], 150);
  EXPECT_EQ(page["more"], false);
  // Up to date: nothing, and the number stays.
  page = tickets(QStringLiteral("150"));
  EXPECT_TRUE(page["tickets"].empty());
  EXPECT_EQ(page["seq"], 150);
  // Ahead of the log: from the beginning again.
  page = tickets(QStringLiteral("151"));
  EXPECT_EQ(page["reset"], true);
  EXPECT_EQ(page["tickets"][0]["seq"], 1);
  // A signature over the path with its query passes as well.
  vel::LanHttpRequest bare = request("GET", QStringLiteral("/lan/v1/tickets"));
  bare.query = QStringLiteral("since=140");
  EXPECT_EQ(ask(bare).body["tickets"].size(), 10u);
}

TEST_F(LanHubRequests, AStatusPostIsCheckedRecordedAnnouncedAndSentOn)
{
  ticket(QStringLiteral("c-1"), QStringLiteral("501"));
  std::vector<vel::LanStatusEvent> events;
  QObject::connect(hub.get(), &vel::LanHub::statusEvent, [&](const vel::LanStatusEvent& e) { events.push_back(e); });
  const std::string longId(65, 'x');
  const std::string refused[][3] = {
      {R"(["c-1","ready"])", "400", "bad_json"},
      {R"({"client_order_id":"c-1",)", "400", "bad_json"},
      {R"({"status":"ready"})", "422", "client_order_id"},
      {R"({"client_order_id":")" + longId + R"(","status":"ready"})", "422", "client_order_id"},
      {R"({"client_order_id":"c-1","status":"READY"})", "422", "status"},
      {R"({"client_order_id":"c-1","status":"placed"})", "422", "status"},
      {R"({"client_order_id":"c-9","status":"ready"})", "404", "unknown_order"},
  };
  for (const auto& r : refused) {
    const vel::LanHttpReply a = ask(request("POST", QStringLiteral("/lan/v1/status"), QByteArray::fromStdString(r[0])));
    EXPECT_EQ(a.status, std::stoi(r[1])) << r[0];
    EXPECT_EQ(a.body.value("error", ""), r[2]) << r[0];
  }
  EXPECT_TRUE(events.empty());
  const qint64 before = hub->tickets().byClientId(QStringLiteral("c-1"))->seq;
  vel::LanHttpReply a = post({{"client_order_id", " c-1 "}, {"status", "ready"}});
  EXPECT_EQ(a.status, 200);
  const qint64 after = hub->tickets().byClientId(QStringLiteral("c-1"))->seq;
  EXPECT_GT(after, before);
  EXPECT_EQ(a.body.dump(), ReqJson({{"ok", true}, {"seq", after}}).dump());
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(events[0].serverOrderId, QStringLiteral("501"));
  EXPECT_EQ(events[0].status, u"ready");
  ASSERT_TRUE(vtest::waitUntil([&] { return !ports.posts.empty() && !hub->flushing(); }));
  EXPECT_EQ(ports.posts[0], std::make_pair(QStringLiteral("501"), QStringLiteral("ready")));
  // The same status again: a duplicate, no event, no send, the same number.
  a = post({{"client_order_id", "c-1"}, {"status", "ready"}});
  EXPECT_EQ(a.body.dump(), ReqJson({{"ok", true}, {"duplicate", true}, {"seq", after}}).dump());
  EXPECT_EQ(events.size(), 1u);
  EXPECT_EQ(ports.posts.size(), 1u);
}

TEST_F(LanHubRequests, AScreensTimeADayOffIsReplacedByNow)
{
  const qint64 now = vel::Clock::nowMs();
  const qint64 hour = 3'600'000;
  struct Case {
    const char* id;
    ReqJson at;
    qint64 expected;
  };
  const Case cases[] = {
      {"a", now - 25 * hour, now},
      {"b", now - 23 * hour, now - 23 * hour},
      {"c", now + 25 * hour, now},
      {"d", vel::lanTime(QDateTime::fromMSecsSinceEpoch(now - 2 * hour)).toStdString(), now - 2 * hour},
      {"e", "yesterday", now},
      {"f", ReqJson::array(), now},
  };
  for (const Case& c : cases) {
    ticket(QString::fromLatin1(c.id));
    ASSERT_EQ(post({{"client_order_id", c.id}, {"status", "preparing"}, {"at", c.at}}).status, 200) << c.id;
    EXPECT_EQ(hub->tickets().byClientId(QString::fromLatin1(c.id))->updatedAt.toMSecsSinceEpoch(), c.expected) << c.id;
  }
}

TEST_F(LanHubRequests, ScreensAreListedByTheirIdOrAddressTwentyAtMost)
{
  const auto ids = [&] {
    QStringList out;
    for (const vel::LanKdsDevice& d : hub->state().devices) out << d.id + u'@' + d.address;
    return out;
  };
  ask(request("GET", QStringLiteral("/lan/v1/ping"), {}, QStringLiteral("10.0.0.5")));
  EXPECT_EQ(ids(), QStringList{QStringLiteral("10.0.0.5@10.0.0.5")});
  // Its id, once sent, replaces the entry filed under its address.
  vel::LanHttpRequest named = request("GET", QStringLiteral("/lan/v1/ping"), {}, QStringLiteral("10.0.0.5"));
  named.headers.push_back({vel::LanProtocol::kDeviceHeader, " grill-1 "});
  ask(named);
  EXPECT_EQ(ids(), QStringList{QStringLiteral("grill-1@10.0.0.5")});
  // Heard again without its id: still the same screen.
  ask(request("GET", QStringLiteral("/lan/v1/ping"), {}, QStringLiteral("10.0.0.5")));
  EXPECT_EQ(ids(), QStringList{QStringLiteral("grill-1@10.0.0.5")});
  // A status post's own device id counts, cut to 64 characters.
  ticket(QStringLiteral("c-1"));
  post({{"client_order_id", "c-1"}, {"status", "ready"}, {"kds_device_id", std::string(70, 'k')}},
       QStringLiteral("10.0.0.6"));
  EXPECT_EQ(ids().last(), QString(64, u'k') + QStringLiteral("@10.0.0.6"));
  // The 21st pushes out the one heard from least recently.
  for (int i = 0; i < 19; ++i) {
    clock.advance(10);
    ask(request("GET", QStringLiteral("/lan/v1/ping"), {}, QStringLiteral("10.0.1.%1").arg(i)));
  }
  EXPECT_EQ(hub->state().devices.size(), 20);
  EXPECT_TRUE(ids().contains(QStringLiteral("grill-1@10.0.0.5")));
  ask(request("GET", QStringLiteral("/lan/v1/ping"), {}, QStringLiteral("10.0.2.1")));
  EXPECT_EQ(hub->state().devices.size(), 20);
  EXPECT_FALSE(ids().contains(QStringLiteral("grill-1@10.0.0.5")));
  EXPECT_EQ(ids().last(), QStringLiteral("10.0.2.1@10.0.2.1"));
  // Unsigned traffic never enters the list.
  vel::LanHttpRequest unsignedPing;
  unsignedPing.method = "GET";
  unsignedPing.path = QStringLiteral("/lan/v1/ping");
  unsignedPing.remoteAddress = QStringLiteral("10.0.3.3");
  ask(unsignedPing);
  EXPECT_FALSE(ids().contains(QStringLiteral("10.0.3.3@10.0.3.3")));
}

// Ten wrong signatures within a minute lock the address out, unchecked, for
// 60 s, then twice as long each time up to 15 min; a good request ends it.
TEST_F(LanHubRequests, GuessingTheCodeLocksTheAddressOutForLongerEachTime)
{
  const QString guesser = QStringLiteral("10.0.0.66");
  const QByteArray wrong(32, 'w');
  const auto guess = [&] {
    return ask(request("GET", QStringLiteral("/lan/v1/ping"), {}, guesser, wrong)).body.value("error", "");
  };
  const auto good = [&] { return ask(request("GET", QStringLiteral("/lan/v1/ping"), {}, guesser)).status; };
  const auto lockFor = [&](qint64 ms) {
    for (int i = 0; i < vel::LanHub::kGuessesPerMinute; ++i) ASSERT_EQ(guess(), "bad_sig");
    EXPECT_EQ(ask(request("GET", QStringLiteral("/lan/v1/ping"), {}, guesser)).body.value("error", ""), "bad_sig")
        << "locked: the right key is not even checked";
    EXPECT_EQ(ask(request("GET", QStringLiteral("/lan/v1/ping"), {}, QStringLiteral("10.0.0.67"))).status, 200)
        << "another address is not locked";
    clock.advance(ms - 1);
    EXPECT_EQ(ask(request("GET", QStringLiteral("/lan/v1/ping"), {}, guesser)).status, 401);
    clock.advance(1);
  };
  // Nine within a minute, then a tenth after it: no lock.
  for (int i = 0; i < 9; ++i) guess();
  clock.advance(vel::LanHub::kGuessWindowMs);
  guess();
  EXPECT_EQ(good(), 200);
  ASSERT_NO_FATAL_FAILURE(lockFor(60'000));
  for (qint64 ms : {120'000, 240'000, 480'000, 900'000, 900'000}) ASSERT_NO_FATAL_FAILURE(lockFor(ms));
  // A good request after the lock starts the count and the doubling again.
  EXPECT_EQ(good(), 200);
  ASSERT_NO_FATAL_FAILURE(lockFor(60'000));
}

TEST_F(LanHubRequests, TheServerBoundsHeadsBodiesAndConnections)
{
  const quint16 port = hub->servingPort();
  ticket(QStringLiteral("c-1"));
  // A body of exactly 16384 bytes with a wrong signature is read and refused.
  {
    LanWire w(port);
    ASSERT_TRUE(w.connected);
    const QByteArray body(vel::LanHttpServer::kMaxBody, ' ');
    vel::LanHttpRequest r = request("POST", QStringLiteral("/lan/v1/status"), "{}");
    const QByteArray got = w.answer(reqHead(r, "Content-Length: 16384\r\n\r\n") + body);
    EXPECT_TRUE(got.startsWith("HTTP/1.1 401 ")) << got.left(200).toStdString();
    EXPECT_TRUE(got.contains(R"("error":"bad_sig","pos":)"));
    // Declared one byte more: refused without the body, which is given 3 s.
    const auto drain = [&] { clock.advance(vel::LanHttpServer::kDrainMs); };
    EXPECT_TRUE(w.answer(reqHead(r, "Content-Length: 16385\r\n\r\n"), drain).startsWith("HTTP/1.1 413 "))
        << w.got.toStdString();
    EXPECT_TRUE(w.got.endsWith(R"({"ok":false,"error":"too_large"})"));
    EXPECT_TRUE(w.closes());
  }
  // In chunks: past 16384 the answer comes at once and the connection ends.
  {
    LanWire w(port);
    const QByteArray chunk(8'000, 'a');
    const QByteArray head = reqHead(request("POST", QStringLiteral("/lan/v1/status")), "Transfer-Encoding: chunked\r\n\r\n");
    const QByteArray one = "1f40\r\n" + chunk + "\r\n";
    EXPECT_TRUE(w.answer(head + one + one + "1f40\r\n").startsWith("HTTP/1.1 413 ")) << w.got.left(100).toStdString();
    EXPECT_TRUE(w.closes());
  }
  // A body that stalls counts as empty after 5 s: signed over the empty
  // text it passes, and is then no JSON.
  {
    LanWire w(port);
    const vel::LanHttpRequest r = request("POST", QStringLiteral("/lan/v1/status"));
    const auto silence = [&] { clock.advance(vel::LanHttpServer::kReadSilenceMs); };
    EXPECT_TRUE(w.answer(reqHead(r, "Content-Length: 40\r\n\r\n{\"client"), silence).startsWith("HTTP/1.1 400 "))
        << w.got.toStdString();
    EXPECT_TRUE(w.closes());
  }
  // Malformed UTF-8 is verified as it decodes; kept alive, a wrong path
  // next is refused before its signature.
  {
    LanWire w(port);
    const QByteArray body = "{\"client_order_id\":\"c-1\xff\",\"status\":\"ready\"}";
    vel::LanHttpRequest r = request("POST", QStringLiteral("/lan/v1/status"), body);
    const QByteArray extra = "Content-Length: " + QByteArray::number(body.size()) + "\r\n\r\n" + body;
    EXPECT_TRUE(w.answer(reqHead(r, extra)).startsWith("HTTP/1.1 404 ")) << w.got.toStdString();
    EXPECT_TRUE(w.got.endsWith(R"("error":"unknown_order"})"));
    EXPECT_TRUE(w.answer("GET /lan/v2/ping HTTP/1.1\r\n\r\n").endsWith(R"("error":"not_found"})"));
  }
  // A repeated signature header, and heads past 100 lines or 16 KiB.
  {
    LanWire w(port);
    vel::LanHttpRequest r = request("GET", QStringLiteral("/lan/v1/ping"));
    r.headers.push_back(r.headers.last());
    EXPECT_TRUE(w.answer(reqHead(r, "\r\n")).startsWith("HTTP/1.1 500 ")) << w.got.toStdString();
    EXPECT_TRUE(w.got.endsWith(R"({"ok":false,"error":"server"})"));
  }
  for (const QByteArray& filler :
       {QByteArray("X-Pad: 1\r\n").repeated(100), "X-Pad: " + QByteArray(vel::LanHttpServer::kMaxHead, 'p') + "\r\n"}) {
    LanWire w(port);
    EXPECT_TRUE(w.answer("GET /lan/v1/ping HTTP/1.1\r\nHost: x\r\n" + filler + "\r\n").startsWith("HTTP/1.1 500 "))
        << w.got.left(80).toStdString();
    EXPECT_TRUE(w.closes());
  }
  {
    LanWire w(port);
    EXPECT_TRUE(w.answer("GET /lan/v1/ping HTTP/1.1\r\n" + QByteArray("X-Pad: 1\r\n").repeated(99) + "\r\n")
                    .startsWith("HTTP/1.1 401 "))
        << "100 lines with the request line are still a head";
  }
}

TEST(LanHttpServerLimits, ThirtyTwoConnectionsAtMost)
{
  vel::FakeClock clock;
  vel::LanHttpServer server([](const vel::LanHttpRequest&) { return vel::LanHttpReply{200, ReqJson{{"ok", true}}}; });
  ASSERT_EQ(server.listen(QHostAddress(QStringLiteral("127.0.0.1")), 0), vel::LanBindResult::ok);
  std::vector<std::unique_ptr<LanWire>> open;
  for (int i = 0; i < vel::LanHttpServer::kMaxConnections; ++i) {
    open.push_back(std::make_unique<LanWire>(server.port()));
    ASSERT_TRUE(open.back()->connected);
  }
  ASSERT_TRUE(vtest::waitUntil([&] { return server.connectionCount() == vel::LanHttpServer::kMaxConnections; }));
  EXPECT_TRUE(open.back()->answer("GET /x HTTP/1.1\r\n\r\n").startsWith("HTTP/1.1 200 "));
  LanWire extra(server.port());
  EXPECT_TRUE(extra.closes());
  EXPECT_TRUE(extra.got.isEmpty());
  // One gone, another may come.
  open.front()->socket.abort();
  open.erase(open.begin());
  ASSERT_TRUE(vtest::waitUntil([&] { return server.connectionCount() == vel::LanHttpServer::kMaxConnections - 1; }));
  LanWire next(server.port());
  EXPECT_TRUE(next.answer("GET /x HTTP/1.1\r\n\r\n").startsWith("HTTP/1.1 200 "));
  EXPECT_EQ(server.connectionCount(), vel::LanHttpServer::kMaxConnections);
}
