// The bare HTTP client against the fake back end and a few hand-made peers:
// what each kind of broken answer or connection turns into, its own
// time-outs, keep-alive, path refusal and the order of its interceptors.
#include <QCoroSignal>
#include <QCoroTask>
#include <QFile>
#include <QSslCertificate>
#include <QSslConfiguration>
#include <QSslKey>
#include <QSslServer>
#include <QSslSocket>
#include <QTcpServer>
#include <QTcpSocket>
#include <gtest/gtest.h>

#include <atomic>

#include "core/async/async_notifier.h"
#include "core/errors/failures.h"
#include "core/network/api_path.h"
#include "core/network/http_client.h"
#include "core/time/clock.h"
#include "fake_backend.h"
#include "test_support.h"

namespace vel {
using Json = nlohmann::ordered_json;

namespace {

class HttpClientTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(backend.start()); }

  std::unique_ptr<HttpClient> makeClient(const QString& base = {})
  {
    // Apart from the base address the settings keep their defaults, and the time-out tests below
    // count on those defaults.
    HttpClientSettings s;
    s.baseUrl = base.isEmpty() ? backend.apiUrl() : base;
    return std::make_unique<HttpClient>(s);
  }

  // Blocks in an event loop until the request ends. A test that has to advance the clock or cancel
  // meanwhile uses start instead.
  HttpResult run(HttpClient& client, HttpRequestOptions o) { return QCoro::waitFor(client.send(std::move(o))); }

  HttpResult get(HttpClient& client, const QString& path)
  {
    HttpRequestOptions o;
    o.path = path;
    return run(client, std::move(o));
  }

  // Starts a request and returns a holder filled when it ends.
  static QCoro::Task<void> sendInto(HttpClient& client, HttpRequestOptions o, std::shared_ptr<std::optional<HttpResult>> out)
  {
    // The coroutine frame owns the options and a share of the holder, but only refers to the
    // client. After the wait it touches nothing except the holder, which is why a test may destroy
    // the client while a request is still open.
    out->emplace(co_await client.send(std::move(o)));
  }
  // A QCoro task begins running when called and goes on after its Task object is dropped, so the
  // returned holder is the only handle on it. It stays empty until the request has ended, which is
  // how tests tell waiting from finished.
  std::shared_ptr<std::optional<HttpResult>> start(HttpClient& client, HttpRequestOptions o)
  {
    auto out = std::make_shared<std::optional<HttpResult>>();
    sendInto(client, std::move(o), out);
    return out;
  }

  vtest::FakeBackend backend;
};

// One row of the table below: what the back end sends, and the message and kind the caller must
// get for it.
struct BadAnswer {
  const char* name;
  vtest::FakeResponse response;
  QString message;
  FailureKind kind;
};

TEST_F(HttpClientTest, BrokenAnswersBecomeTheirFailureNeverASuccess)
{
  auto truncated = vtest::FakeResponse::json(200, Json{{"items", Json::array({1, 2, 3, 4, 5, 6, 7, 8})}});
  // The body is cut after ten bytes, in the middle of the JSON, although the head promised all of
  // it.
  truncated.closeAfterBytes = 10;
  // The head says how long the body is and none of it comes: Qt may finish
  // such an answer as if it were whole.
  auto bodiless = vtest::FakeResponse::json(201, Json{{"product", {{"id", 9}}}});
  bodiless.closeAfterBytes = 0;
  auto truncatedError = vtest::FakeResponse::json(503, Json{{"message", std::string(400, 'x')}});
  truncatedError.closeAfterBytes = 20;
  vtest::FakeResponse dropped;
  dropped.dropWithoutResponse = true;
  // Qt sends a request again when a kept-alive connection closes without an
  // answer: every try is dropped.

  const QString unexpected = QStringLiteral("UnExpected Error , Please try again");
  // Connected, the request sent, the answer cut: not "no connection", since
  // the back end may have acted on it.
  const QString cut = QStringLiteral("receive Timeout");
  // Three rules are at work. A success status with a body that is not JSON is an unknown failure.
  // A connection cut before a whole success answer came counts as a time-out. An error status
  // decides the kind by itself, and fields of the wrong type in its body count as absent, so the
  // wording for that status is used. Plain text on a 409 is taken as the message, trimmed.
  const std::vector<BadAnswer> cases = {
      {"plain text 200", vtest::FakeResponse::raw(200, "OK, done"), unexpected, FailureKind::unknown},
      {"HTML 200", vtest::FakeResponse::raw(200, "<html><body>Portal</body></html>", "text/html"), unexpected,
       FailureKind::unknown},
      {"JSON cut short but complete on the wire", vtest::FakeResponse::raw(200, "{\"a\": [1, 2", "application/json"),
       unexpected, FailureKind::unknown},
      {"connection reset mid-body", truncated, cut, FailureKind::timeout},
      {"connection closed after a success head", bodiless, cut, FailureKind::timeout},
      {"connection reset mid error body: the status stands, the cut body goes", truncatedError,
       QStringLiteral("Service Unavailable: Please try again later."), FailureKind::serverUnavailable},
      {"connection dropped without answer", dropped, cut, FailureKind::timeout},
      {"HTML 500", vtest::FakeResponse::raw(500, "<!DOCTYPE html><h1>Server Error</h1>", "text/html"),
       QStringLiteral("Internal Server Error: Please try again later."), FailureKind::serverError},
      {"empty 500", vtest::FakeResponse::raw(500, ""), QStringLiteral("Internal Server Error: Please try again later."),
       FailureKind::serverError},
      {"empty 422", vtest::FakeResponse::raw(422, ""), QStringLiteral("Validation failed."), FailureKind::rejected},
      {"422 with wrong types", vtest::FakeResponse::json(422, Json{{"message", 5}, {"errors", "x"}, {"code", Json::array()}}),
       QStringLiteral("Validation failed."), FailureKind::rejected},
      {"422 whose errors hold numbers",
       vtest::FakeResponse::json(422, Json{{"errors", Json{{"qty", Json::array({1})}}}}),
       QStringLiteral("Validation failed."), FailureKind::rejected},
      {"400 with a list as message", vtest::FakeResponse::json(400, Json{{"message", Json::array({"a"})}}),
       QStringLiteral("Bad request."), FailureKind::rejected},
      {"plain text 409", vtest::FakeResponse::raw(409, "  Order already paid  "), QStringLiteral("Order already paid"),
       FailureKind::rejected},
      {"503 with JSON that is not an object", vtest::FakeResponse::json(503, Json::array({"down"})),
       QStringLiteral("Service Unavailable: Please try again later."), FailureKind::serverUnavailable},
  };
  auto client = makeClient();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // A route, not one queued answer: Qt's network stack may send a GET
    // again on a fresh connection when the first one was cut, and the
    // second try must meet the same broken answer.
    backend.on("GET", "/api/bad", [r = c.response](const vtest::FakeRequest&) { return r; });
    const HttpResult r = get(*client, "/bad");
    ASSERT_FALSE(r.ok());
    const ServerFailure f = r.failure();
    EXPECT_EQ(f.message, c.message);
    EXPECT_EQ(f.kind, c.kind);
    // Removed so that the next row meets only its own answer.
    backend.removeRoute("GET", "/api/bad");
  }
}

TEST_F(HttpClientTest, EmptySuccessBodyIsNullAndJsonIsDecodedInOrder)
{
  backend.reply("DELETE", "/api/thing", 204, QByteArray());
  backend.reply("GET", "/api/thing", 200, Json{{"z", 1}, {"a", 2.50}, {"m", "نص"}});
  auto client = makeClient();

  HttpRequestOptions del;
  del.method = "DELETE";
  del.path = "/thing";
  const HttpResult d = run(*client, del);
  ASSERT_TRUE(d.ok());
  EXPECT_EQ(d.response().status, 204);
  // No body is a success with JSON null, so a caller that needs an object has to look before
  // reading keys.
  EXPECT_TRUE(d.data().is_null());

  const HttpResult g = get(*client, "/thing");
  ASSERT_TRUE(g.ok());
  // The keys come back in the order they were sent, z before a, which a sorted JSON object would
  // not keep. The Arabic text passes through unchanged.
  EXPECT_EQ(g.data().dump(), R"({"z":1,"a":2.5,"m":"نص"})");
}

TEST_F(HttpClientTest, ErrorBodiesAreKeptDecodedWithTheError)
{
  backend.reply("POST", "/api/orders", 422, Json{{"message", "Bad"}, {"errors", Json{{"qty", Json::array({"too big"})}}}});
  auto client = makeClient();
  HttpRequestOptions o;
  o.method = "POST";
  o.path = "/orders";
  o.body = Json{{"qty", 5}};
  const HttpResult r = run(*client, o);
  ASSERT_FALSE(r.ok());
  EXPECT_EQ(r.error().kind, TransportErrorKind::badResponse);
  EXPECT_EQ(r.error().status(), 422);
  // The decoded body stays on the error, so code that needs more than the failure's message can
  // still read the fields.
  EXPECT_EQ(r.error().body()["message"], "Bad");
  // The server's message and the field's own text are joined, here "Bad" and "too big".
  EXPECT_EQ(r.failure().message, QStringLiteral("Bad: too big"));
  // A JSON body given in the options must reach the server as the same JSON.
  EXPECT_EQ(backend.requestsTo("/api/orders").first().json(), (Json{{"qty", 5}}));
}

// A feature's wording of its refusal, standing for the till's.
class SoldOutWording final : public RefusalWording {
 public:
  explicit SoldOutWording(QString text) : text_(std::move(text)) {}
  std::optional<std::pair<QString, QString>> word(const Json& body) const override
  {
    // An empty result says there is no special wording for this body. Reading with a default needs
    // the body to be an object, as the route in the test below sends it.
    if (body.value("code", std::string()) != "sold_out") return std::nullopt;
    // The code comes first and the message second.
    return std::pair{QStringLiteral("sold_out"), text_};
  }

 private:
  QString text_;
};

// The failure of a refusal is worded by the book its client was made with:
// two clients made with two books (two roots') each word it by their own,
// and one made with none reads it by the generic rules.
TEST_F(HttpClientTest, RefusalsAreWordedByTheBookTheirClientWasMadeWith)
{
  backend.on("GET", "/api/sell", [](const vtest::FakeRequest&) {
    return vtest::FakeResponse::json(409, Json{{"code", "sold_out"}, {"message", "Out of stock"}});
  });
  // The book has to be in the settings before the client is built, so makeClient, which sets only
  // the address, cannot be used here.
  const auto clientWith = [&](std::shared_ptr<const RefusalWordings> book) {
    HttpClientSettings s;
    s.baseUrl = backend.apiUrl();
    s.refusalWordings = std::move(book);
    return std::make_unique<HttpClient>(s);
  };
  auto first = std::make_shared<RefusalWordings>();
  first->add(std::make_shared<SoldOutWording>(QStringLiteral("Sold out today")));
  auto second = std::make_shared<RefusalWordings>();
  second->add(std::make_shared<SoldOutWording>(QStringLiteral("Gone for now")));

  struct Case {
    const char* name;
    std::shared_ptr<const RefusalWordings> book;
    QString message;
  };
  // Without a book the text the server sent is the message. The answer is the same in all three
  // rows, so a different message can only come from the book.
  const Case cases[] = {
      {"first root's", first, QStringLiteral("Sold out today")},
      {"second root's", second, QStringLiteral("Gone for now")},
      {"no book", nullptr, QStringLiteral("Out of stock")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto client = clientWith(c.book);
    const HttpResult r = get(*client, "/sell");
    ASSERT_FALSE(r.ok());
    // The error carries the very book of its client, compared by pointer. That lets failure() word
    // the refusal later without asking the client or any global state.
    EXPECT_EQ(r.error().refusalWordings, c.book);
    const ServerFailure f = r.failure();
    EXPECT_EQ(f.message, c.message);
    // A book changes the words only: code, kind and status are the same for every row.
    EXPECT_EQ(f.code, QStringLiteral("sold_out"));
    EXPECT_EQ(f.kind, FailureKind::rejected);
    EXPECT_TRUE(f.hasServerMessage);
    EXPECT_EQ(f.statusCode, 409);
  }
}

TEST_F(HttpClientTest, ConnectionRefusedIsAConnectionError)
{
  // Built while the back end still runs, because the client takes its address, port included, from
  // it. Stopping the back end then leaves that port without a listener.
  auto client = makeClient();
  backend.stop();
  const HttpResult r = get(*client, "/anything");
  ASSERT_FALSE(r.ok());
  // Here no connection was made, so the failure may say there is no internet. A connection cut
  // after the request was sent is reported as a time-out instead.
  EXPECT_EQ(r.error().kind, TransportErrorKind::connectionError);
  EXPECT_EQ(r.failure().kind, FailureKind::connectivity);
  EXPECT_EQ(r.failure().message, QStringLiteral("No Internet Connection"));
}

// Qt's warnings of a read from a reply already closed: a timed-out or
// cancelled request is aborted, and reading it then only fills the log.
class ClosedReplyReads {
 public:
  ClosedReplyReads()
  {
    // Reset before the handler goes in, so warnings of an earlier test are not counted. Only one
    // of these objects may exist at a time: a second would store handle itself as the previous
    // handler, and handle would then call itself without end.
    seen() = 0;
    previous() = qInstallMessageHandler(&ClosedReplyReads::handle);
  }
  ~ClosedReplyReads() { qInstallMessageHandler(previous()); }
  int count() const { return seen().load(); }

 private:
  // Static, because a Qt message handler is a plain function with no object behind it, and atomic,
  // because Qt may call it from another thread.
  static std::atomic<int>& seen()
  {
    static std::atomic<int> n{0};
    return n;
  }
  static QtMessageHandler& previous()
  {
    static QtMessageHandler handler = nullptr;
    return handler;
  }
  static void handle(QtMsgType type, const QMessageLogContext& context, const QString& message)
  {
    // A matching warning is counted and goes no further; other messages are passed on, so the
    // usual log is kept.
    if (type == QtWarningMsg && message.contains(QStringLiteral("device not open"))) ++seen();
    else if (previous()) previous()(type, context, message);
  }
};

TEST_F(HttpClientTest, ReceiveTimeoutIsTheClientsOwnTimer)
{
  // In place before the client starts its request, so the client's time-outs follow this clock and
  // the test need not wait in real time.
  FakeClock clock;
  ClosedReplyReads reads;
  vtest::FakeResponse slow = vtest::FakeResponse::json(200, Json::object());
  // Ten minutes of delay, far beyond the limit, so the server cannot end the request before the
  // client does.
  slow.delayMs = 600000;
  backend.reply("GET", "/api/slow", 200, Json::object());
  backend.enqueue("GET", "/api/slow", slow);
  auto client = makeClient();
  HttpRequestOptions o;
  o.path = "/slow";
  auto out = start(*client, o);
  ASSERT_TRUE(backend.waitForRequestsTo("/api/slow", 1));
  // The receive time-out runs once the client has seen its request go out.
  ASSERT_TRUE(vtest::waitUntil([&] { return client->transfersIn(TransferPhase::receiving) == 1; }));
  // 19000 must not be enough, and 1001 more, 20001 in all, must be: the default limit lies between
  // the two.
  clock.advance(19000);
  EXPECT_FALSE(out->has_value());
  clock.advance(1001);
  ASSERT_TRUE(vtest::waitUntil([&] { return out->has_value(); }));
  ASSERT_FALSE((*out)->ok());
  EXPECT_EQ((*out)->error().kind, TransportErrorKind::receiveTimeout);
  EXPECT_EQ((*out)->failure().message, QStringLiteral("receive Timeout"));
  EXPECT_EQ((*out)->failure().kind, FailureKind::timeout);
  EXPECT_EQ(reads.count(), 0) << "the aborted reply is not read";
}

TEST_F(HttpClientTest, PerRequestReceiveTimeoutReplacesTheDefault)
{
  FakeClock clock;
  vtest::FakeResponse slow = vtest::FakeResponse::json(200, Json::object());
  slow.delayMs = 600000;
  backend.enqueue("GET", "/api/slow", slow);
  auto client = makeClient();
  HttpRequestOptions o;
  o.path = "/slow";
  // 30000 below is well past the default limit, so a request still open then shows that its own
  // limit is used. Another 30001 makes 60001, just over the 60000 set here.
  o.receiveTimeoutMs = 60000;
  auto out = start(*client, o);
  ASSERT_TRUE(backend.waitForRequestsTo("/api/slow", 1));
  ASSERT_TRUE(vtest::waitUntil([&] { return client->transfersIn(TransferPhase::receiving) == 1; }));
  clock.advance(30000);
  EXPECT_FALSE(out->has_value());
  // Looks at the transfer too: an empty holder alone would not show that the request is still
  // being received.
  EXPECT_EQ(client->transfersIn(TransferPhase::receiving), 1);
  clock.advance(30001);
  ASSERT_TRUE(vtest::waitUntil([&] { return out->has_value(); }));
  EXPECT_EQ((*out)->error().kind, TransportErrorKind::receiveTimeout);
}

TEST_F(HttpClientTest, ConnectTimeoutWhenTheHandshakeNeverCompletes)
{
  FakeClock clock;
  QTcpServer silent;  // takes the connection, never speaks TLS
  // Port 0 lets the system choose a free port, which the client's address then takes from
  // serverPort.
  ASSERT_TRUE(silent.listen(QHostAddress::LocalHost, 0));
  int accepted = 0;
  QObject::connect(&silent, &QTcpServer::newConnection, [&] { ++accepted; });
  // An https address on a plain TCP listener: the TCP connection succeeds, but the client's TLS
  // greeting is never answered. The request must still count as connecting, so that the connect
  // limit applies and not the receive one.
  auto client = makeClient(QStringLiteral("https://127.0.0.1:%1/api").arg(silent.serverPort()));
  HttpRequestOptions o;
  o.path = "/x";
  auto out = start(*client, o);
  ASSERT_TRUE(vtest::waitUntil([&] { return accepted > 0; }));
  // Its socket's connect has begun: the connect time-out runs from there.
  ASSERT_TRUE(vtest::waitUntil([&] { return client->transfersIn(TransferPhase::connecting) == 1; }));
  clock.advance(10001);
  ASSERT_TRUE(vtest::waitUntil([&] { return out->has_value(); }));
  ASSERT_FALSE((*out)->ok());
  EXPECT_EQ((*out)->error().kind, TransportErrorKind::connectionTimeout);
  EXPECT_EQ((*out)->failure().message, QStringLiteral("Connection TimeOut"));
}

TEST_F(HttpClientTest, SendTimeoutWhenThePeerStopsReading)
{
  FakeClock clock;
  QTcpServer deaf;  // reads 64 KiB and then nothing more, so the upload stalls
  ASSERT_TRUE(deaf.listen(QHostAddress::LocalHost, 0));
  QTcpSocket* peer = nullptr;
  QObject::connect(&deaf, &QTcpServer::newConnection, [&] {
    peer = deaf.nextPendingConnection();
    // With its read buffer full the socket stops taking data, the system's buffers fill behind it,
    // and the sender can write no more.
    peer->setReadBufferSize(64 * 1024);
  });
  auto client = makeClient(QStringLiteral("http://127.0.0.1:%1/api").arg(deaf.serverPort()));
  HttpRequestOptions o;
  o.method = "POST";
  o.path = "/upload";
  // 64 MiB, meant to be far more than the socket buffers on both sides can swallow, so the upload
  // cannot finish unread.
  o.body = QByteArray(64 * 1024 * 1024, 'x');
  auto out = start(*client, o);
  // A full read buffer shows that the upload is under way. This wait is in real time, hence the
  // longer allowance.
  ASSERT_TRUE(vtest::waitUntil([&] { return peer && peer->bytesAvailable() >= 64 * 1024; }, std::chrono::seconds(20)));
  ASSERT_TRUE(vtest::waitUntil([&] { return client->transfersIn(TransferPhase::sending) == 1; }));
  EXPECT_FALSE(out->has_value());
  // The last upload steps (filling the socket buffers) may still be on
  // their way and restart the time-out; every advance passes a whole quiet
  // period, so the first one after the upload has stalled must end it.
  ASSERT_TRUE(vtest::waitUntil([&] {
    clock.advance(20001);
    return out->has_value();
  }));
  ASSERT_FALSE((*out)->ok());
  EXPECT_EQ((*out)->error().kind, TransportErrorKind::sendTimeout);
  EXPECT_EQ((*out)->failure().message, QStringLiteral("send Timeout"));
}

TEST_F(HttpClientTest, ACertificateThatDoesNotVerifyIsItsOwnKindNotOffline)
{
  // Without TLS support in Qt no handshake could take place, and the test would say nothing about
  // certificates.
  if (!QSslSocket::supportsSsl()) GTEST_SKIP() << "no TLS backend";
  QFile certFile(vtest::sourceDir() + "/tests/core/network/data/self_signed_cert.pem");
  QFile keyFile(vtest::sourceDir() + "/tests/core/network/data/self_signed_key.pem");
  ASSERT_TRUE(certFile.open(QIODevice::ReadOnly));
  ASSERT_TRUE(keyFile.open(QIODevice::ReadOnly));
  QSslConfiguration conf = QSslConfiguration::defaultConfiguration();
  conf.setLocalCertificate(QSslCertificate(certFile.readAll()));
  conf.setPrivateKey(QSslKey(keyFile.readAll(), QSsl::Rsa));
  QSslServer server;
  server.setSslConfiguration(conf);
  ASSERT_TRUE(server.listen(QHostAddress::LocalHost, 0));

  auto client = makeClient(QStringLiteral("https://127.0.0.1:%1/api").arg(server.serverPort()));
  // The handshake is a real one, and the client must turn down the server's certificate during it.
  const HttpResult r = get(*client, "/x");
  ASSERT_FALSE(r.ok());
  EXPECT_EQ(r.error().kind, TransportErrorKind::badCertificate);
  EXPECT_EQ(r.failure().kind, FailureKind::badCertificate);
  // The user must not be told to look at the network when it is the certificate that failed.
  EXPECT_NE(r.failure().message, QStringLiteral("No Internet Connection"));
}

TEST_F(HttpClientTest, CancelStopsARequestInFlight)
{
  ClosedReplyReads reads;
  vtest::FakeResponse slow = vtest::FakeResponse::json(200, Json::object());
  slow.delayMs = 600000;
  backend.enqueue("GET", "/api/slow", slow);
  auto client = makeClient();
  HttpRequestOptions o;
  o.path = "/slow";
  // start gets a copy of the options, but both copies hold the same token, so cancelling through
  // this one reaches the running request.
  o.cancelToken = CancelToken::create();
  auto out = start(*client, o);
  // Cancelled only after the server has the request, so this covers stopping a running transfer
  // and not one that has yet to begin.
  ASSERT_TRUE(backend.waitForRequestsTo("/api/slow", 1));
  o.cancelToken->cancel();
  ASSERT_TRUE(vtest::waitUntil([&] { return out->has_value(); }));
  EXPECT_EQ((*out)->error().kind, TransportErrorKind::cancel);
  EXPECT_EQ((*out)->failure().message, QStringLiteral("Request was cancelled "));
  EXPECT_EQ((*out)->failure().kind, FailureKind::cancelled);
  EXPECT_EQ(reads.count(), 0) << "the aborted reply is not read";
}

TEST_F(HttpClientTest, ConnectionsAreKeptAliveAndReused)
{
  backend.reply("GET", "/api/ping", 200, Json{{"ok", true}});
  auto client = makeClient();
  // Each request ends before the next begins. Requests running side by side could rightly open
  // more than one connection.
  for (int i = 0; i < 5; ++i) ASSERT_TRUE(get(*client, "/ping").ok());
  const auto requests = backend.requestsTo("/api/ping");
  ASSERT_EQ(requests.size(), 5);
  for (const auto& r : requests) EXPECT_EQ(r.connectionId, requests.first().connectionId);
  // The second half of the proof: the equal ids show that one connection was used, this shows that
  // no further one was opened.
  EXPECT_EQ(backend.acceptedConnectionCount(), 1u);
}

TEST_F(HttpClientTest, PathsWithAMissingIdAreRefusedBeforeAnyTraffic)
{
  // This route would answer if the client quietly dropped the trailing slash. A detail request
  // with an empty id would then come back as a successful list, which the loop below would catch.
  backend.reply("GET", "/api/store/branch", 200, Json::array());
  auto client = makeClient();
  // In turn: an id missing at the end, one missing in the middle, no path, a step upward, a full
  // address of another host, and a fragment.
  for (const char* path : {"/store/branch/", "/store//items", "", "/store/../admin", "https://evil.example/x", "/a#b"}) {
    SCOPED_TRACE(path);
    const HttpResult r = get(*client, QString::fromLatin1(path));
    ASSERT_FALSE(r.ok());
    // The cause tells a refused path from trouble on the wire, while the failure shown to the user
    // is just the unknown kind.
    EXPECT_EQ(r.error().cause, TransportErrorCause::invalidRequest);
    EXPECT_EQ(r.failure().kind, FailureKind::unknown);
  }
  EXPECT_TRUE(backend.requests().isEmpty());
}

TEST_F(HttpClientTest, IdsAreOnePercentEncodedSegment)
{
  // A slash at the end of the prefix is accepted and not doubled.
  EXPECT_EQ(ApiPath::withId("/store/branch/", "7"), QStringLiteral("/store/branch/7"));
  // Characters that would split the path, begin a query or begin a fragment are encoded, so an id
  // stays one segment whatever it holds.
  EXPECT_EQ(ApiPath::withId("/store/branch", "a/b?c#d e"), QStringLiteral("/store/branch/a%2Fb%3Fc%23d%20e"));
  EXPECT_EQ(ApiPath::join("/store/order", {"5", "items", "x/y"}), QStringLiteral("/store/order/5/items/x%2Fy"));
  // An empty, blank or ".." id gives no path at all, so the caller has to deal with it before a
  // request can be made. One bad part spoils a whole join as well.
  EXPECT_FALSE(ApiPath::withId("/store/branch", ""));
  EXPECT_FALSE(ApiPath::withId("/store/branch", "  "));
  EXPECT_FALSE(ApiPath::withId("/store/branch", ".."));
  EXPECT_FALSE(ApiPath::join("/store/order", {"5", ""}));

  auto client = makeClient();
  HttpRequestOptions o;
  o.path = *ApiPath::withId("/store/branch", "a/b?c");
  const auto url = client->urlFor(o);
  ASSERT_TRUE(url);
  // The encoded id must pass through URL building untouched: decoding %2F would add a segment, and
  // encoding it again would give %252F.
  EXPECT_EQ(url->path(QUrl::FullyEncoded), QStringLiteral("/api/store/branch/a%2Fb%3Fc"));
  EXPECT_FALSE(url->hasQuery());

  // The "?" stayed in the path: the server sees no query.
  backend.reply("GET", "/api/store/branch/*", 200, Json::object());
  ASSERT_TRUE(run(*client, o).ok());
  const auto seen = backend.requests().last();
  // The fake back end reports the path decoded, so the id is seen here in its original form.
  EXPECT_EQ(seen.path, QStringLiteral("/api/store/branch/a/b?c"));
  EXPECT_TRUE(seen.query.isEmpty());
}

TEST_F(HttpClientTest, QueryValuesArriveExactly)
{
  backend.reply("GET", "/api/search", 200, Json::object());
  auto client = makeClient();
  HttpRequestOptions o;
  // The query already in the path is kept and the values from the options are added to it.
  o.path = "/search?page=2";
  // The value is full of characters with a meaning in a query: a bare plus is often read as a
  // blank, an ampersand would start a new pair. Each must arrive as plain text.
  o.query = {{"q", "a+b & c=d"}, {"name", "قهوة"}};
  ASSERT_TRUE(run(*client, o).ok());
  const auto req = backend.requestsTo("/api/search").first();
  EXPECT_EQ(req.query.queryItemValue("page"), QStringLiteral("2"));
  EXPECT_EQ(req.query.queryItemValue("q", QUrl::FullyDecoded), QStringLiteral("a+b & c=d"));
  EXPECT_EQ(req.query.queryItemValue("name", QUrl::FullyDecoded), QStringLiteral("قهوة"));
}

TEST_F(HttpClientTest, CookiesAreNeitherKeptNorSent)
{
  backend.on("GET", "/api/login-ish", [](const vtest::FakeRequest&) {
    // Path=/ makes the cookie valid for the next request too, so a client that kept cookies would
    // send it there.
    return vtest::FakeResponse::json(200, Json::object()).withHeader("Set-Cookie", "laravel_session=abc; Path=/");
  });
  backend.reply("GET", "/api/next", 200, Json::object());
  auto client = makeClient();
  ASSERT_TRUE(get(*client, "/login-ish").ok());
  ASSERT_TRUE(get(*client, "/next").ok());
  EXPECT_FALSE(backend.requestsTo("/api/next").first().hasHeader("Cookie"));
}

class Recorder : public HttpInterceptor {
 public:
  // The log is shared by pointer among several recorders so that their order against each other
  // can be read; it has to outlive the client that holds them.
  Recorder(QString name, QStringList* log, bool resolve = false) : name_(std::move(name)), log_(log), resolve_(resolve) {}
  QCoro::Task<void> onRequest(HttpRequestOptions& o) override
  {
    *log_ << name_ + ":request";
    // Appends its name to what earlier interceptors left, so the header's final value shows the
    // order and also that changes to the options reach the wire.
    o.headers.set("X-Trace", (o.headers.value("X-Trace").value_or("") + name_.toUtf8()));
    co_return;
  }
  QCoro::Task<void> onResponse(HttpResponse&) override
  {
    *log_ << name_ + ":response";
    co_return;
  }
  QCoro::Task<HttpResult> onError(TransportError e) override
  {
    *log_ << name_ + ":error";
    // Returning a response turns the error into a success for the caller; returning the error
    // hands it on to the next interceptor.
    if (resolve_) {
      HttpResponse r;
      r.status = 200;
      r.data = Json{{"resolved", true}};
      co_return r;
    }
    co_return e;
  }

 private:
  QString name_;
  QStringList* log_;
  bool resolve_;
};

TEST_F(HttpClientTest, InterceptorsRunInListOrderAndMayResolveAnError)
{
  backend.reply("GET", "/api/ok", 200, Json::object());
  backend.reply("GET", "/api/fail", 500, Json::object());
  QStringList log;
  auto client = makeClient();
  client->addInterceptor(std::make_shared<Recorder>("a", &log));
  // The middle one resolves errors, so the list has one interceptor before the turning point and
  // one after it.
  client->addInterceptor(std::make_shared<Recorder>("b", &log, true));
  client->addInterceptor(std::make_shared<Recorder>("c", &log));

  ASSERT_TRUE(get(*client, "/ok").ok());
  // Requests and responses both run in list order; the responses are not run backwards as in
  // nested layers.
  EXPECT_EQ(log, (QStringList{"a:request", "b:request", "c:request", "a:response", "b:response", "c:response"}));
  EXPECT_EQ(backend.requestsTo("/api/ok").first().header("X-Trace"), "abc");

  log.clear();
  const HttpResult r = get(*client, "/fail");
  ASSERT_TRUE(r.ok());
  EXPECT_EQ(r.data()["resolved"], true);
  // Once b has resolved the error, c is not asked, and no response step runs for the made-up
  // answer.
  EXPECT_EQ(log, (QStringList{"a:request", "b:request", "c:request", "a:error", "b:error"}));
}

// Replies die with their client, and with them the wake-up of whoever waits
// on one: each waiter must still end, as a cancel.
TEST_F(HttpClientTest, DestroyingTheClientEndsItsRequestsInFlightAsCancelled)
{
  vtest::FakeResponse slow = vtest::FakeResponse::json(200, Json::object());
  slow.delayMs = 600000;
  // A route instead of a queued answer, because both requests have to meet the slow one.
  backend.on("GET", "/api/slow", [slow](const vtest::FakeRequest&) { return slow; });
  auto client = makeClient();
  HttpRequestOptions o;
  o.path = "/slow";
  const auto first = start(*client, o);
  const auto second = start(*client, o);
  ASSERT_TRUE(backend.waitForRequestsTo("/api/slow", 2));
  ASSERT_EQ(client->inFlight(), 2);
  client.reset();
  // The client is already gone here; the waiting coroutines must be woken by the event loop alone.
  ASSERT_TRUE(vtest::waitUntil([&] { return first->has_value() && second->has_value(); }));
  for (const auto& out : {first, second}) {
    ASSERT_FALSE((*out)->ok());
    EXPECT_EQ((*out)->error().kind, TransportErrorKind::cancel);
    EXPECT_EQ((*out)->error().message, QStringLiteral("client closed"));
    // Request and URL are still readable on the error after the client's end, so they can be
    // logged without it.
    EXPECT_EQ((*out)->error().request.path, QStringLiteral("/slow"));
    EXPECT_EQ((*out)->error().url.path(), QStringLiteral("/api/slow"));
    EXPECT_EQ((*out)->failure().kind, FailureKind::cancelled);
  }
}

TEST_F(HttpClientTest, DestroyingTheClientMidUploadEndsTheUploadAsCancelled)
{
  QTcpServer deaf;  // reads 64 KiB and then nothing more: the body is still on its way
  ASSERT_TRUE(deaf.listen(QHostAddress::LocalHost, 0));
  QTcpSocket* peer = nullptr;
  QObject::connect(&deaf, &QTcpServer::newConnection, [&] {
    peer = deaf.nextPendingConnection();
    peer->setReadBufferSize(64 * 1024);
  });
  auto client = makeClient(QStringLiteral("http://127.0.0.1:%1/api").arg(deaf.serverPort()));
  HttpRequestOptions o;
  o.method = "POST";
  o.path = "/upload";
  o.body = QByteArray(64 * 1024 * 1024, 'x');
  const auto out = start(*client, o);
  // The peer has taken all it will take, so most of the body is still unsent when the client goes.
  ASSERT_TRUE(vtest::waitUntil([&] { return peer && peer->bytesAvailable() >= 64 * 1024; }, std::chrono::seconds(20)));
  client.reset();
  ASSERT_TRUE(vtest::waitUntil([&] { return out->has_value(); }));
  ASSERT_FALSE((*out)->ok());
  EXPECT_EQ((*out)->error().kind, TransportErrorKind::cancel);
  // The error still names the request it belonged to, which matters for a POST that may have
  // partly arrived.
  EXPECT_EQ((*out)->error().request.method, QByteArray("POST"));
}

// An interceptor that waits on something of its own (here: for ever).
class Stuck : public HttpInterceptor {
 public:
  QCoro::Task<HttpResult> onError(TransportError e) override
  {
    // Lives in the coroutine's own frame and nobody else knows of it, so nothing can ever fire it
    // and the line after the wait is not reached.
    AsyncNotifier never;
    co_await qCoro(&never, &AsyncNotifier::fired);
    co_return e;
  }
};

TEST_F(HttpClientTest, DestroyingTheClientEndsARequestWaitingInsideAnInterceptor)
{
  backend.reply("GET", "/api/fail", 500, Json::object());
  auto client = makeClient();
  client->addInterceptor(std::make_shared<Stuck>());
  HttpRequestOptions o;
  o.path = "/fail";
  const auto out = start(*client, o);
  ASSERT_TRUE(backend.waitForRequestsTo("/api/fail", 1));
  // The count drops to zero once the reply has finished, although the caller is still waiting
  // inside the interceptor. Ending only the transfers in flight would therefore miss this request.
  ASSERT_TRUE(vtest::waitUntil([&] { return client->inFlight() == 0; }));
  EXPECT_FALSE(out->has_value());
  // The interceptor never returns, so the answer has to come from the client's end itself.
  client.reset();
  ASSERT_TRUE(vtest::waitUntil([&] { return out->has_value(); }));
  EXPECT_EQ((*out)->error().kind, TransportErrorKind::cancel);
}

TEST_F(HttpClientTest, ErrorDescriptionsCarryNoQueryOrCredentials)
{
  backend.reply("GET", "/api/secret", 500, Json::object());
  auto client = makeClient();
  HttpRequestOptions o;
  o.path = "/secret";
  o.query = {{"pin", "1234"}, {"password", "hunter2"}};
  o.headers.set("Authorization", "Bearer tok-123");
  const HttpResult r = run(*client, o);
  ASSERT_FALSE(r.ok());
  // Puts together the places from which a log or a screen could take its text: description, URL,
  // redacted headers and message.
  const QString text = r.error().describe() + r.error().url.toString() + r.error().request.headers.redacted() +
                       r.failure().message;
  // "pin=" is looked for besides the values, since even the name of a query field shows that the
  // query was kept.
  for (const char* secret : {"1234", "hunter2", "tok-123", "pin="}) EXPECT_FALSE(text.contains(secret)) << secret;
  // The path has to stay, or an empty text would pass the loop above and a logged error could not
  // be traced to its request.
  EXPECT_TRUE(text.contains("/secret"));
}

}  // namespace

}  // namespace vel
