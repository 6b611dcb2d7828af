/*
 * Checks an HTTP server that answers from scripted routes and a JSON seed, first inside the test
 * process and then as the velmora-fake-backend program. The fixture's tests script routes, send
 * requests through a network manager or a bare socket, and compare what the client got with what
 * the server recorded. The program's tests start a child process and take its base address from
 * the first line it prints, so that line has to be read before a request can be sent. Tests of one
 * store kind sign in next, because the login's access token goes with their later requests.
 */
#include "fake_backend.h"

#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QProcess>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTcpSocket>
#include <QTemporaryDir>

#include "test_support.h"

using vtest::FakeBackend;
using vtest::FakeRequest;
using vtest::FakeResponse;
using json = nlohmann::ordered_json;

namespace {

// What the client saw of one exchange. The body has already been read out of reply, so tests use
// body for the content and reply for headers only.
struct Answer {
  QNetworkReply::NetworkError error = QNetworkReply::NoError;
  int status = 0;
  QByteArray body;
  QNetworkReply* reply = nullptr;  // kept alive for header checks; owned by the manager
};

// A reply that does not finish in time is recorded as a failure, but the function still returns
// what there is, so the checks after it run too.
Answer await(QNetworkReply* reply) {
  EXPECT_TRUE(vtest::waitUntil([&] { return reply->isFinished(); }));
  Answer a;
  a.error = reply->error();
  a.status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
  a.body = reply->readAll();
  a.reply = reply;
  return a;
}

// The fake back end as a program, started with one store's seed, with that
// store's cashier signed in: where each store kind's own case begins.
struct SignedInStore {
  QProcess process;
  QString base;
  json user;
  QByteArray bearer;
  // Runs on an early return from a failed ASSERT as well, so no child process outlives its test.
  // Waiting after the kill lets the process end before QProcess is destroyed.
  ~SignedInStore() {
    process.kill();
    process.waitForFinished(5000);
  }
};

// Fills s step by step, each step needing the one before: process, address, login, token. An
// ASSERT in here leaves only this function, so callers wrap it in ASSERT_NO_FATAL_FAILURE to stop
// their own test too.
void startAndSignIn(SignedInStore& s, const QString& kind, const QByteArray& storeCode, QNetworkAccessManager& nam) {
  // Port 0 lets the system choose a free port, so runs side by side do not collide; the real port
  // is known only from the printed line.
  s.process.start(vtest::binDir() + "/velmora-fake-backend", {"--port", "0", "--store", kind});
  ASSERT_TRUE(s.process.waitForStarted(5000));
  ASSERT_TRUE(vtest::waitUntil([&] { return s.process.canReadLine(); }));
  s.base = QString::fromUtf8(s.process.readLine()).trimmed();
  QNetworkRequest login(QUrl(s.base + "/api/auth/user/employee-login"));
  login.setHeader(QNetworkRequest::ContentTypeHeader, "application/json");
  // The body is joined from raw text, so storeCode must hold nothing that JSON would need escaped.
  const Answer in = await(nam.post(login, R"({"store_code": ")" + storeCode +
                                              R"(", "employee_code": "1001", "pin": "4321", "device_id": "till-1"})"));
  ASSERT_EQ(in.status, 200) << in.body.toStdString();
  s.user = json::parse(in.body.toStdString());
  s.bearer = QByteArray("Bearer ") + QByteArray::fromStdString(s.user.value("access_token", ""));
}

// Each test gets a fresh server and client, so recorded requests, connection counts and routes
// start from the same state.
class FakeBackendTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(backend.start()); }

  QNetworkRequest request(const QString& path) const { return QNetworkRequest(QUrl(backend.baseUrl() + path)); }
  Answer get(const QString& path) { return await(nam.get(request(path))); }
  // Extra headers are set raw, after the content type, so a test can add ones such as
  // Idempotency-Key.
  Answer post(const QString& path, const QByteArray& body, const QList<QPair<QByteArray, QByteArray>>& headers = {}) {
    QNetworkRequest r = request(path);
    r.setHeader(QNetworkRequest::ContentTypeHeader, "application/json");
    for (const auto& [k, v] : headers) r.setRawHeader(k, v);
    return await(nam.post(r, body));
  }

  // Sends raw bytes and returns everything the server writes until it closes
  // (or the wait ends).
  QByteArray rawExchange(const QByteArray& bytes, bool* closed = nullptr) {
    // A bare socket lets a test send bytes that QNetworkAccessManager would never produce and see
    // the answer exactly as it was written.
    QTcpSocket s;
    s.connectToHost(QHostAddress::LocalHost, backend.port());
    EXPECT_TRUE(s.waitForConnected(3000));
    s.write(bytes);
    QByteArray got;
    // Collects on every check until the server has closed the connection. A server that keeps it
    // open costs the full three seconds and leaves closed false.
    const bool ended = vtest::waitUntil(
        [&] {
          got += s.readAll();
          return s.state() == QAbstractSocket::UnconnectedState;
        },
        std::chrono::seconds(3));
    // Picks up bytes that came in after the last check.
    got += s.readAll();
    if (closed) *closed = ended;
    return got;
  }

  FakeBackend backend;
  QNetworkAccessManager nam;
};

TEST_F(FakeBackendTest, RecordsMethodPathQueryHeadersAndBody) {
  QSignalSpy spy(&backend, &FakeBackend::requestReceived);
  backend.reply("POST", "/api/store/order", 201, json{{"id", 5}});

  // In the query %C3%A9 is é in UTF-8 and %20 is a space, so a full decode has to give back the
  // original words.
  const Answer a = post("/api/store/order?page=2&q=caf%C3%A9%20au%20lait", R"({"client_order_id":"c-1"})",
                        {{"X-Store-Id", "1"}, {"Idempotency-Key", "k-1"}});
  EXPECT_EQ(a.error, QNetworkReply::NoError);
  EXPECT_EQ(a.status, 201);
  EXPECT_EQ(json::parse(a.body.toStdString()), (json{{"id", 5}}));

  ASSERT_EQ(backend.requests().size(), 1);
  ASSERT_EQ(spy.count(), 1);
  const FakeRequest r = backend.requests().first();
  EXPECT_EQ(r.method, "POST");
  EXPECT_EQ(r.path, "/api/store/order");
  EXPECT_EQ(r.query.queryItemValue("page"), "2");
  EXPECT_EQ(r.query.queryItemValue("q", QUrl::FullyDecoded), QString::fromUtf8("café au lait"));
  // Lookup by name ignores case, while the stored list keeps the spelling the client sent, which
  // the loop below checks.
  EXPECT_EQ(r.header("x-store-id"), "1");
  EXPECT_EQ(r.header("IDEMPOTENCY-KEY"), "k-1");
  EXPECT_FALSE(r.hasHeader("X-Branch-Id"));
  bool originalCase = false;
  for (const auto& h : r.headers) originalCase |= h.first == "X-Store-Id";
  EXPECT_TRUE(originalCase);
  EXPECT_EQ(r.body, R"({"client_order_id":"c-1"})");
  EXPECT_EQ(r.json()["client_order_id"], "c-1");
  EXPECT_TRUE(r.received.isValid());
  EXPECT_EQ(backend.requestsTo("/api/store/order").size(), 1);
  // The second argument narrows the count to one method; the only request to this path was a POST.
  EXPECT_EQ(backend.requestsTo("/api/store/order", "GET").size(), 0);

  backend.clearRequests();
  EXPECT_TRUE(backend.requests().isEmpty());
}

TEST_F(FakeBackendTest, DefaultProbeAndUnmatchedPaths) {
  // This test registers no route, so /up is one the server brings along itself.
  const Answer up = get("/up");
  EXPECT_EQ(up.status, 200);
  EXPECT_EQ(json::parse(up.body.toStdString()), (json{{"status", "ok"}}));

  const Answer missing = get("/api/nowhere");
  EXPECT_EQ(missing.status, 404);
  EXPECT_EQ(json::parse(missing.body.toStdString()), (json{{"message", "not found"}}));
  EXPECT_EQ(missing.reply->header(QNetworkRequest::ContentTypeHeader).toString(), "application/json");
  // A wrong method on a known path is unmatched too.
  EXPECT_EQ(post("/up", "{}").status, 404);
  EXPECT_EQ(backend.requests().size(), 3);  // unmatched requests are recorded as well
}

TEST_F(FakeBackendTest, ScriptedStatusBodyHeadersAndDelay) {
  // The handler describes the whole answer, including the wait before it is sent, and the server
  // carries it out.
  backend.on("GET", "/api/slow", [](const FakeRequest&) {
    FakeResponse r = FakeResponse::raw(503, "busy", "text/plain");
    r.withHeader("Retry-After", "7");
    r.delayMs = 80;
    return r;
  });
  QElapsedTimer t;
  t.start();
  const Answer a = get("/api/slow");
  // Only the lower bound is checked: the clock started before the request, so the delay is
  // contained in it, while an upper bound would depend on the machine's load.
  EXPECT_GE(t.elapsed(), 80);
  EXPECT_EQ(a.status, 503);
  EXPECT_EQ(a.body, "busy");
  EXPECT_EQ(a.reply->rawHeader("Retry-After"), "7");
  EXPECT_EQ(a.error, QNetworkReply::ServiceUnavailableError);
}

TEST_F(FakeBackendTest, RoutePatternsAndPrecedence) {
  // Registered before the exact path below, so the exact one wins for being exact and not for
  // coming first.
  backend.on("GET", "/api/store/branch/:id", [](const FakeRequest& r) {
    return FakeResponse::json(200, {{"id", r.params.value("id").toStdString()}});
  });
  backend.reply("GET", "/api/store/branch/current", 200, json{{"id", "current"}});
  // A method of * takes any method, and a * at the end of the path takes the rest of it, slashes
  // included: a/b.pdf arrives as one parameter.
  backend.on("*", "/api/files/*", [](const FakeRequest& r) {
    return FakeResponse::raw(200, (r.method + " " + r.params.value("*").toUtf8()));
  });

  // A :id matches exactly one segment that is not empty, so both /7/extra and a bare trailing
  // slash get 404. An empty body in a case means the body is not compared.
  struct Case {
    QString path;
    int status;
    QByteArray body;
  } cases[] = {
      {"/api/store/branch/7", 200, R"({"id":"7"})"},
      {"/api/store/branch/current", 200, R"({"id":"current"})"},  // exact beats pattern
      {"/api/store/branch/7/extra", 404, {}},
      {"/api/store/branch/", 404, {}},
      {"/api/files/a/b.pdf", 200, "GET a/b.pdf"},
      {"/api/files", 404, {}},
  };
  for (const Case& c : cases) {
    const Answer a = get(c.path);
    EXPECT_EQ(a.status, c.status) << c.path.toStdString();
    if (!c.body.isEmpty()) {
      EXPECT_EQ(a.body, c.body) << c.path.toStdString();
    }
  }
  // The same route answers a POST, and the method in the body shows that the handler saw the real
  // one.
  EXPECT_EQ(post("/api/files/x", "{}").body, "POST x");

  // Registering the same route again replaces it; removing it unmatches.
  backend.reply("GET", "/api/store/branch/current", 200, json{{"id", "replaced"}});
  EXPECT_EQ(get("/api/store/branch/current").body, R"({"id":"replaced"})");
  backend.removeRoute("GET", "/api/store/branch/current");
  EXPECT_EQ(get("/api/store/branch/current").body, R"({"id":"current"})");  // now the pattern answers

  // HEAD is answered by the GET route, without a body.
  const Answer head = await(nam.head(request("/up")));
  // The earlier checks left the /up route alone, and the record keeps HEAD as the method even
  // though a GET route answered it.
  EXPECT_EQ(head.status, 200);
  EXPECT_TRUE(head.body.isEmpty());
  EXPECT_EQ(backend.requests().last().method, "HEAD");
}

TEST_F(FakeBackendTest, QueuedOneShotsComeFirstInOrder) {
  backend.reply("GET", "/api/store/profile", 200, json{{"ok", true}});
  // Each queued answer serves one request and is then gone, so the path gives 500, 502 and after
  // that the standing 200 for good.
  backend.enqueue("GET", "/api/store/profile", FakeResponse::json(500, {{"message", "boom"}}));
  backend.enqueue("GET", "/api/store/profile", FakeResponse::json(502, {{"message", "gateway"}}));
  EXPECT_EQ(backend.queuedCount(), 2);

  EXPECT_EQ(get("/api/store/profile").status, 500);
  EXPECT_EQ(get("/api/store/profile").status, 502);
  EXPECT_EQ(get("/api/store/profile").status, 200);
  EXPECT_EQ(get("/api/store/profile").status, 200);
  EXPECT_EQ(backend.queuedCount(), 0);

  // A queued answer for a path without a standing route, then 404.
  backend.enqueue("POST", "/api/once/:id", [](const FakeRequest& r) {
    return FakeResponse::json(200, {{"id", r.params.value("id").toStdString()}});
  });
  EXPECT_EQ(post("/api/once/3", "{}").body, R"({"id":"3"})");
  EXPECT_EQ(post("/api/once/3", "{}").status, 404);
}

TEST_F(FakeBackendTest, WireFaultsGiveClientErrors) {
  // Stops far short of the 4000-byte body, so the client has a started answer that can never be
  // complete.
  backend.on("GET", "/api/cut", [](const FakeRequest&) {
    FakeResponse r = FakeResponse::raw(200, QByteArray(4000, 'x'));
    r.closeAfterBytes = 100;
    return r;
  });
  backend.on("GET", "/api/drop", [](const FakeRequest&) {
    // Closes the connection with no byte of an answer, unlike the cut above.
    FakeResponse r;
    r.dropWithoutResponse = true;
    return r;
  });
  const Answer cut = get("/api/cut");
  EXPECT_NE(cut.error, QNetworkReply::NoError);
  EXPECT_EQ(cut.error, QNetworkReply::RemoteHostClosedError);
  const Answer drop = get("/api/drop");
  EXPECT_NE(drop.error, QNetworkReply::NoError);
  // No status line ever came, so the attribute is unset and converts to 0.
  EXPECT_EQ(drop.status, 0);

  // The server keeps serving afterwards.
  EXPECT_EQ(get("/up").status, 200);
}

TEST_F(FakeBackendTest, RouteControlsContentLengthOnTheWire) {
  // The route claims 50 bytes and sends 5. A client that believed it would wait for 45 more, so
  // the close is asked for as well to end the exchange.
  backend.on("GET", "/api/lie", [](const FakeRequest&) {
    FakeResponse r = FakeResponse::raw(200, "short");
    r.withHeader("Content-Length", "50").withHeader("Connection", "close");
    return r;
  });
  bool closed = false;
  const QByteArray got = rawExchange("GET /api/lie HTTP/1.1\r\nHost: x\r\n\r\n", &closed);
  EXPECT_TRUE(closed);
  EXPECT_TRUE(got.contains("\r\nContent-Length: 50\r\n")) << got.toStdString();
  // The server must not add its own length beside the one the route set.
  EXPECT_EQ(got.count("Content-Length"), 1);
  EXPECT_TRUE(got.endsWith("\r\n\r\nshort"));
}

TEST_F(FakeBackendTest, KeepAliveReusesOneConnection) {
  EXPECT_EQ(get("/up").status, 200);
  EXPECT_EQ(get("/up").status, 200);
  ASSERT_EQ(backend.requests().size(), 2);
  // The same connection id on both requests shows that the second went over the socket the first
  // had opened.
  EXPECT_EQ(backend.requests()[0].connectionId, backend.requests()[1].connectionId);
  // The accepted count is a running total, while the open count is what exists now; the checks
  // below rely on that difference.
  EXPECT_EQ(backend.acceptedConnectionCount(), 1u);
  EXPECT_EQ(backend.openConnectionCount(), 1);

  // "Connection: close" from the client ends the connection after the answer.
  QNetworkRequest r = request("/up");
  r.setRawHeader("Connection", "close");
  const Answer closing = await(nam.get(r));
  EXPECT_EQ(closing.status, 200);
  EXPECT_EQ(closing.reply->rawHeader("Connection"), "close");
  // The server may notice the end of the connection a little after the client has its answer, so
  // the count is waited for.
  EXPECT_TRUE(vtest::waitUntil([&] { return backend.openConnectionCount() == 0; }));
  EXPECT_EQ(get("/up").status, 200);
  // Two in all: the request that asked for the close still used the first connection, and only the
  // one after it needed a new one.
  EXPECT_EQ(backend.acceptedConnectionCount(), 2u);
}

TEST_F(FakeBackendTest, PipelinedAndChunkedRequestsOnOneSocket) {
  backend.on("POST", "/api/echo", [](const FakeRequest& r) { return FakeResponse::raw(200, r.body); });
  bool closed = false;
  // Both requests go out in one write. The first body is two chunks, 4 bytes and 3 bytes, joined
  // to abcdefg; the chunk extension and the trailer are not part of it. The second asks for the
  // close, which is what lets rawExchange return early.
  const QByteArray got = rawExchange(
      "POST /api/echo HTTP/1.1\r\nTransfer-Encoding: chunked\r\n\r\n"
      "4;ext=1\r\nabcd\r\n3\r\nefg\r\n0\r\nTrailer: x\r\n\r\n"
      "\r\n"  // a stray empty line between requests is tolerated
      "POST /api/echo HTTP/1.1\r\ncontent-length: 5\r\nConnection: close\r\n\r\nhello",
      &closed);
  EXPECT_TRUE(closed);
  EXPECT_EQ(got.count("HTTP/1.1 200 OK"), 2) << got.toStdString();
  // The second status line follows the first body directly, so the answers are in order and
  // nothing of the chunk framing leaked into the echo.
  EXPECT_TRUE(got.contains("\r\n\r\nabcdefgHTTP/1.1"));
  EXPECT_TRUE(got.endsWith("\r\n\r\nhello"));
  ASSERT_EQ(backend.requests().size(), 2);
  EXPECT_EQ(backend.requests()[0].connectionId, backend.requests()[1].connectionId);
}

TEST_F(FakeBackendTest, MalformedRequestsGet400AndClose) {
  // Each entry breaks one rule: the request line, the version, the path's leading slash, header
  // syntax, line endings, the length, or the chunk size. The last one is joined from pieces
  // because a QByteArray made from a literal would stop at the zero byte.
  const QByteArray cases[] = {
      "GARBAGE\r\n\r\n",
      "GET /up\r\n\r\n",
      "GET /up HTTP/2.0\r\n\r\n",
      "GET up HTTP/1.1\r\n\r\n",
      "GET /up HTTP/1.1\r\nno colon here\r\n\r\n",
      "GET /up HTTP/1.1\r\nBad Name: x\r\n\r\n",
      "GET /up HTTP/1.1\r\nX: a\r\n folded\r\n\r\n",
      "GET /up HTTP/1.1\nHost: x\r\n\r\n",
      "POST /up HTTP/1.1\r\nContent-Length: abc\r\n\r\n",
      "POST /up HTTP/1.1\r\nContent-Length: -1\r\n\r\n",
      "POST /up HTTP/1.1\r\nContent-Length: 3\r\nContent-Length: 4\r\n\r\nabcd",
      "POST /up HTTP/1.1\r\nTransfer-Encoding: chunked\r\n\r\nzz\r\n",
      QByteArray("GET /up HTTP/1.1\r\nX: a") + '\0' + QByteArray("b\r\n\r\n"),
  };
  for (const QByteArray& bytes : cases) {
    bool closed = false;
    const QByteArray got = rawExchange(bytes, &closed);
    EXPECT_TRUE(got.startsWith("HTTP/1.1 400 ")) << bytes.toStdString() << " -> " << got.toStdString();
    // After a request that cannot be parsed there is no telling where the next one would begin, so
    // the connection has to end.
    EXPECT_TRUE(closed) << bytes.toStdString();
  }
  // The request is well formed but asks for a transfer coding the server does not handle, hence
  // 501 and not 400.
  EXPECT_TRUE(rawExchange("GET /up HTTP/1.1\r\nTransfer-Encoding: gzip\r\n\r\n").startsWith("HTTP/1.1 501 "));
  // 71680 bytes without a single line end: the server gives up on the header instead of buffering
  // on.
  EXPECT_TRUE(rawExchange(QByteArray(70 * 1024, 'a')).startsWith("HTTP/1.1 431 "));
  // Refused from the announced length alone, since no body is ever sent.
  EXPECT_TRUE(rawExchange("POST /up HTTP/1.1\r\nContent-Length: 999999999999\r\n\r\n").startsWith("HTTP/1.1 413 "));
  // A request is recorded only once it has been read as a valid one, so none of the refused ones
  // above may show up.
  EXPECT_TRUE(backend.requests().isEmpty());
  EXPECT_EQ(get("/up").status, 200);
}

TEST_F(FakeBackendTest, StopAndStartAgainOnTheSamePort) {
  const QString url = backend.apiUrl();
  EXPECT_EQ(url, QStringLiteral("http://127.0.0.1:%1/api").arg(backend.port()));
  // Kept from before the stop, because a till that was given this address must find the server
  // there again.
  const quint16 port = backend.port();
  EXPECT_EQ(get("/up").status, 200);  // leaves a keep-alive connection open

  backend.stop();
  EXPECT_FALSE(backend.isListening());
  // Stopping also ends the idle connection left by the request above, not just the listening.
  EXPECT_EQ(backend.openConnectionCount(), 0);
  const Answer offline = get("/up");
  EXPECT_NE(offline.error, QNetworkReply::NoError);

  // No port is passed, yet the server comes back on the one it had, so an outage can be played
  // without configuring the client anew.
  ASSERT_TRUE(backend.start());
  EXPECT_EQ(backend.port(), port);
  EXPECT_EQ(backend.apiUrl(), url);
  EXPECT_EQ(get("/up").status, 200);
}

TEST_F(FakeBackendTest, StopDropsARequestWaitingForItsDelay) {
  backend.on("GET", "/api/slow", [](const FakeRequest&) {
    FakeResponse r = FakeResponse::json(200, json::object());
    // A minute, so the answer cannot go out by itself before stop() is called.
    r.delayMs = 60000;
    return r;
  });
  QNetworkReply* reply = nam.get(request("/api/slow"));
  // Makes sure the request has arrived and is waiting for its delay; stopping earlier would only
  // test a refused connection.
  ASSERT_TRUE(backend.waitForRequestsTo("/api/slow", 1));
  backend.stop();
  const Answer a = await(reply);
  EXPECT_NE(a.error, QNetworkReply::NoError);
}

TEST_F(FakeBackendTest, IdempotentWritesAnswerRepeatsWithTheFirstAnswer) {
  int created = 0;
  // The wrapper knows a write by its Idempotency-Key header or by the named body field, and runs
  // the handler only when neither has been seen. The counter therefore tells how often something
  // was really written.
  backend.on("POST", "/api/store/order", backend.idempotent(
                                             [&](const FakeRequest& r) {
                                               ++created;
                                               return FakeResponse::json(201, {{"id", created}});
                                             },
                                             "client_order_id"));
  const auto order = [&](const QByteArray& key, const QByteArray& clientId) {
    QList<QPair<QByteArray, QByteArray>> h;
    // With an empty key the header is left out, so client_order_id alone has to identify the
    // write.
    if (!key.isEmpty()) h.append({"Idempotency-Key", key});
    return post("/api/store/order", R"({"client_order_id":")" + clientId + R"("})", h);
  };

  const Answer first = order("k1", "c1");
  EXPECT_EQ(first.status, 201);
  EXPECT_EQ(first.body, R"({"id":1})");
  // The key is enough on its own: the body names another client id and the first answer still
  // comes back.
  const Answer sameKey = order("k1", "c-other");
  EXPECT_EQ(sameKey.body, R"({"id":1})");
  EXPECT_EQ(sameKey.reply->rawHeader("Idempotent-Replayed"), "true");
  EXPECT_EQ(order("k2", "c1").body, R"({"id":1})");  // same client id, new key
  EXPECT_EQ(order("", "c1").body, R"({"id":1})");    // client id alone
  EXPECT_EQ(created, 1);
  // The three repeats are k1 with another client id, k2 with c1, and c1 without a key.
  EXPECT_EQ(backend.idempotentReplays(), 3);

  EXPECT_EQ(order("k3", "c3").body, R"({"id":2})");
  EXPECT_EQ(order("", "c4").body, R"({"id":3})");
  EXPECT_EQ(created, 3);

  backend.clearIdempotency();
  // The old key and client id are forgotten, so the handler runs again. Its counter was not reset,
  // which is why the id is 4 and not 1.
  EXPECT_EQ(order("k1", "c1").body, R"({"id":4})");
}

TEST_F(FakeBackendTest, IdempotentWriteLostOnTheWireIsNotWrittenTwice) {
  int created = 0;
  int failures = 0;
  // No body field is named here, so only the Idempotency-Key header ties the three posts together.
  backend.on("POST", "/api/store/order/:id/tenders", backend.idempotent([&](const FakeRequest&) {
    // A refused write is not remembered: the retry is judged again.
    if (failures++ == 0) return FakeResponse::json(422, {{"message", "try again"}});
    FakeResponse r = FakeResponse::json(200, {{"tender", ++created}});
    // The cut applies to the first successful write only; the answer is remembered before the
    // client can have received it.
    if (created == 1) r.closeAfterBytes = 3;  // written, but the answer is lost
    return r;
  }));
  const QList<QPair<QByteArray, QByteArray>> key{{"Idempotency-Key", "t-1"}};
  EXPECT_EQ(post("/api/store/order/9/tenders", "{}", key).status, 422);
  EXPECT_NE(post("/api/store/order/9/tenders", "{}", key).error, QNetworkReply::NoError);
  const Answer retry = post("/api/store/order/9/tenders", "{}", key);
  EXPECT_EQ(retry.error, QNetworkReply::NoError);
  // The remembered answer is sent whole this time, without the cut, and the tender still has
  // number 1 because the handler did not run again.
  EXPECT_EQ(retry.body, R"({"tender":1})");
  EXPECT_EQ(created, 1);
}

TEST(FakeBackendSeed, EmbeddedDemoStoreAndLoading) {
  FakeBackend backend;
  // This and the two references below point into the live seed, so they are not read after
  // loadSeed() replaces it. The server is never started, since the seed is there from
  // construction.
  const json& s = backend.seed();
  EXPECT_EQ(s["store"]["store_code"], "CAFE42");
  EXPECT_EQ(s["store"]["currency"], "SAR");
  EXPECT_EQ(s["store"]["business_vertical"], "restaurant");
  EXPECT_FALSE(s["store"]["name_ar"].get<std::string>().empty());
  EXPECT_EQ(s["branches"].size(), 2u);
  const json& owner = s["users"][0];
  const json& employee = s["users"][1];
  EXPECT_EQ(owner["email"], "owner@demo.test");
  EXPECT_FALSE(owner["password"].get<std::string>().empty());
  EXPECT_EQ(employee["store_code"], s["store"]["store_code"]);
  EXPECT_TRUE(QRegularExpression("^\\d{4}$").match(QString::fromStdString(employee["pin"])).hasMatch());
  EXPECT_EQ(s.begin().key(), "store");  // order as written

  QTemporaryDir dir;
  const QString good = dir.filePath("seed.json");
  const QString bad = dir.filePath("bad.json");
  QFile f(good);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write(R"({"z":1,"a":2})");
  // Closing writes the buffered text out, so loadSeed() finds the complete file.
  f.close();
  QFile b(bad);
  ASSERT_TRUE(b.open(QIODevice::WriteOnly));
  b.write("{ not json");
  b.close();

  ASSERT_TRUE(backend.loadSeed(good));
  // The keys come back as z then a, so loading keeps the file's order and does not sort them.
  EXPECT_EQ(backend.seed().dump(), R"({"z":1,"a":2})");
  EXPECT_FALSE(backend.loadSeed(bad));
  EXPECT_FALSE(backend.loadSeed(dir.filePath("missing.json")));
  EXPECT_EQ(backend.seed().dump(), R"({"z":1,"a":2})");  // a failed load keeps the old seed
  // The seed can be changed in place, which is how tests prepare data for the routes.
  backend.seed()["z"] = 5;
  EXPECT_EQ(backend.seed()["z"], 5);
}

TEST(FakeBackendProgram, PrintsItsAddressAndServes) {
  QProcess p;
  p.start(vtest::binDir() + "/velmora-fake-backend", {"--port", "0"});
  ASSERT_TRUE(p.waitForStarted(5000));
  // Waits for a whole line, so a half-written address is never taken.
  ASSERT_TRUE(vtest::waitUntil([&] { return p.canReadLine(); }));
  const QString line = QString::fromUtf8(p.readLine()).trimmed();
  const QRegularExpression shape("^http://127\\.0\\.0\\.1:(\\d+)$");
  const auto m = shape.match(line);
  ASSERT_TRUE(m.hasMatch()) << line.toStdString();
  EXPECT_GT(m.captured(1).toInt(), 0);

  QNetworkAccessManager nam;
  const Answer a = await(nam.get(QNetworkRequest(QUrl(line + "/up"))));
  EXPECT_EQ(a.status, 200);
  QByteArray log;
  // Standard error may arrive in pieces, so it is gathered until the request's line is complete.
  EXPECT_TRUE(vtest::waitUntil([&] {
    log += p.readAllStandardError();
    return log.contains("GET /up -> 200");
  })) << log.toStdString();
  EXPECT_TRUE(p.readAllStandardOutput().isEmpty());  // exactly one line on stdout

  // The program serves until it is ended, so the test has to stop it.
  p.kill();
  p.waitForFinished(5000);
}

TEST(FakeBackendProgram, RefusesABadSeedOrPort) {
  // The first run names a file that is not there, the second a port above the highest possible
  // one, 65535.
  for (const QStringList& args : {QStringList{"--seed", "no/such/seed.json"}, QStringList{"--port", "70000"}}) {
    QProcess p;
    p.start(vtest::binDir() + "/velmora-fake-backend", args);
    // True only if the program ended by itself, so a bad argument must not leave it serving.
    ASSERT_TRUE(p.waitForFinished(5000));
    EXPECT_EQ(p.exitCode(), 2) << args.join(' ').toStdString();
    EXPECT_TRUE(p.readAllStandardOutput().isEmpty());
  }
}

// The demo store's kind is a name the program knows; anything else is
// refused with one line that names the kinds it has.
TEST(FakeBackendProgram, RefusesAStoreKindItHasNoSeedFor) {
  // Matching is exact: an empty name and one in capitals are refused, and so is a resource path,
  // because the option takes a kind and not a file.
  for (const char* kind : {"bakery", "", "RETAIL", ":/velmora_fake_backend/seed/retail_store.json"}) {
    QProcess p;
    p.start(vtest::binDir() + "/velmora-fake-backend", {"--port", "0", "--store", kind});
    ASSERT_TRUE(p.waitForFinished(5000)) << kind;
    EXPECT_EQ(p.exitCode(), 2) << kind;
    EXPECT_TRUE(p.readAllStandardOutput().isEmpty()) << kind;
    const QByteArray why = p.readAllStandardError();
    EXPECT_EQ(why.count('\n'), 1) << why.toStdString();
    // Looks for these three within the line, so a list that goes on with further kinds also
    // passes.
    EXPECT_TRUE(why.contains("restaurant, retail, pharmacy")) << why.toStdString();
  }
}

// A retail shop: its cashier signs in to a retail store and its goods are
// found by their barcodes; it has no floor.
TEST(FakeBackendProgram, TheRetailStoreSignsInAndSellsBarcodedGoods) {
  using Json = nlohmann::ordered_json;
  QNetworkAccessManager nam;
  SignedInStore store;
  ASSERT_NO_FATAL_FAILURE(startAndSignIn(store, "retail", "SHOP42", nam));
  const QString& base = store.base;
  const Json& user = store.user;
  EXPECT_EQ(user["user"]["store"].value("business_vertical", ""), "retail");

  // Every call carries the cashier's token from the login.
  const auto get = [&](const QString& path) {
    QNetworkRequest r(QUrl(base + path));
    r.setRawHeader("Authorization", store.bearer);
    return await(nam.get(r));
  };
  const Answer page = get("/api/store/product");
  ASSERT_EQ(page.status, 200);
  const Json products = Json::parse(page.body.toStdString());
  const Json& list = products["products"];
  ASSERT_FALSE(list.empty()) << page.body.toStdString();
  for (const Json& product : list) {
    const std::string code = product.value("barcode", "");
    EXPECT_EQ(code.size(), 13u) << product.dump();
    // Each listed code must lead back to a product, so the list and the barcode lookup agree.
    EXPECT_EQ(get(QString::fromStdString("/api/store/product/barcode/" + code)).status, 200) << code;
  }
  const Answer floor = get("/api/store/v2/tables");
  EXPECT_EQ(floor.status, 200);
  // A store without a floor answers with an empty list and not with an error, so a till can ask
  // any store the same way.
  EXPECT_TRUE(floor.body.contains("\"data\":[]")) << floor.body.toStdString();
}

// A pharmacy: its cashier signs in to a store that asks for the soft
// prescription confirmation; its medicines' batches come sellable (the
// expired box left out), its pharmacist's PIN approves controlled ones and
// the owner's does not, and a placed order keeps each line's batch and
// prescription.
TEST(FakeBackendProgram, ThePharmacySellsByBatchWithItsPharmacistsApproval) {
  using Json = nlohmann::ordered_json;
  QNetworkAccessManager nam;
  SignedInStore store;
  ASSERT_NO_FATAL_FAILURE(startAndSignIn(store, "pharmacy", "MED42", nam));
  const QString& base = store.base;
  const Json& user = store.user;
  EXPECT_EQ(user["user"]["store"].value("business_vertical", ""), "pharmacy");
  EXPECT_EQ(user["user"]["store"].value("rx_soft_confirm", Json()), true);
  const QByteArray& bearer = store.bearer;
  const auto get = [&](const QString& path) {
    QNetworkRequest r(QUrl(base + path));
    r.setRawHeader("Authorization", bearer);
    return await(nam.get(r));
  };
  const auto post = [&](const QString& path, const Json& body) {
    QNetworkRequest r(QUrl(base + path));
    r.setRawHeader("Authorization", bearer);
    r.setHeader(QNetworkRequest::ContentTypeHeader, "application/json");
    return await(nam.post(r, QByteArray::fromStdString(body.dump())));
  };

  // The sellable=1 in the query is what leaves the expired box out.
  const Answer batches = get("/api/store/pharmacy/batches?product_id=1&per_page=50&sellable=1");
  ASSERT_EQ(batches.status, 200);
  const Json listed = Json::parse(batches.body.toStdString())["data"];
  ASSERT_EQ(listed.size(), 2u) << "the expired box is not sellable: " << listed.dump();
  EXPECT_EQ(listed[0]["batch_number"], "PA-2406");

  const auto check = [&](const char* approver, const char* pin) {
    return post("/api/store/kitchen/manager-check",
                Json{{"supervisor_pin", pin}, {"approver_id", approver}, {"permission", "controlled_dispense"}});
  };
  const Answer pharmacist = check("104", "2580");
  ASSERT_EQ(pharmacist.status, 200);
  // The owner's PIN below gets 200 as well. Status tells only whether the PIN is right; whether
  // controlled medicine may be dispensed is in this flag, so a caller has to read both.
  EXPECT_EQ(Json::parse(pharmacist.body.toStdString())["can_dispense_controlled"], true);
  const Answer owner = check("101", "2468");
  ASSERT_EQ(owner.status, 200);
  EXPECT_EQ(Json::parse(owner.body.toStdString())["can_dispense_controlled"], false);
  EXPECT_EQ(check("104", "0000").status, 422);

  // Held in one value because the same object is sent with the order and later compared whole with
  // what was kept.
  const Json rx{{"prescription_number", "RX-1"}, {"patient_name", "Mona"}, {"pharmacist_id", "104"},
                {"pin_verified", true}, {"captured_offline", false}, {"captured_at", "2026-03-05T10:00:00.000Z"}};
  // One line has a batch and a prescription and the other has neither, so the test can tell
  // whether details stay with their own line.
  const Answer placed = post("/api/store/order/place-order",
                             Json{{"order_type", "takeaway"},
                                  {"products", Json::array({{{"product_id", 3}, {"quantity", 1},
                                                             {"product_batch_id", "221"}, {"rx", rx}},
                                                            {{"product_id", 1}, {"quantity", 2}}})}});
  ASSERT_EQ(placed.status, 200) << placed.body.toStdString();
  const Json placedId = Json::parse(placed.body.toStdString())["data"]["id"];
  // The id may be a string or a number. dump() on a string would add quotes and spoil the path, so
  // a string is taken as it is.
  const std::string id = placedId.is_string() ? placedId.get<std::string>() : placedId.dump();
  const Answer kept = get(QString::fromStdString("/api/store/order/" + id));
  ASSERT_EQ(kept.status, 200) << kept.body.toStdString();
  const Json items = Json::parse(kept.body.toStdString())["order"]["items"];
  ASSERT_EQ(items.size(), 2u);
  EXPECT_EQ(items[0]["product_batch_id"], "221");
  EXPECT_EQ(items[0]["rx"], rx);
  // The fields must be absent, not null, on a line that was sent without them.
  EXPECT_FALSE(items[1].contains("product_batch_id"));
  EXPECT_FALSE(items[1].contains("rx"));
}

}  // namespace

// A refusal the cashier reads is worded in the language the till asks for;
// other answers, and a till that asks for English, are left as the route
// wrote them.
TEST_F(FakeBackendTest, ARefusalComesInTheAskedLanguage) {
  // The handler writes English and ignores the language header, so any other wording must come
  // from the server after the handler has returned.
  backend.on("POST", "/api/refuse", [](const FakeRequest&) {
    return FakeResponse::json(422, {{"code", "invalid_supervisor_pin"}, {"message", "The manager PIN is wrong."}});
  });
  backend.on("POST", "/api/other", [](const FakeRequest&) {
    return FakeResponse::json(422, {{"code", "something_else"}, {"message", "No."}});
  });
  const auto message = [](const Answer& a) { return json::parse(a.body.toStdString()).value("message", std::string()); };
  EXPECT_EQ(message(post("/api/refuse", "{}", {{"Accept-Language", "ar"}})), "الرقم السري للمدير غلط.");
  EXPECT_EQ(message(post("/api/refuse", "{}", {{"Accept-Language", "en"}})), "The manager PIN is wrong.");
  EXPECT_EQ(message(post("/api/refuse", "{}")), "The manager PIN is wrong.");
  // The wording is chosen by the code field: this one has no Arabic text, so the route's own
  // message stays even for a till that asks for Arabic.
  EXPECT_EQ(message(post("/api/other", "{}", {{"Accept-Language", "ar"}})), "No.");
}

namespace {

// A salon: its receptionist signs in to a salon store, whose day lists one
// appointment of each status, dated today, and whose check-in is kept.
TEST(FakeBackendProgram, TheSalonServesTodaysAppointmentsAndKeepsACheckIn) {
  using Json = nlohmann::ordered_json;
  QNetworkAccessManager nam;
  SignedInStore store;
  ASSERT_NO_FATAL_FAILURE(startAndSignIn(store, "salon", "SPA42", nam));
  const QString& base = store.base;
  const Json& user = store.user;
  EXPECT_EQ(user["user"]["store"].value("business_vertical", ""), "salon");
  const QByteArray& bearer = store.bearer;
  QNetworkRequest today(QUrl(base + "/api/store/pos/appointments/today"));
  today.setRawHeader("Authorization", bearer);
  // Fetches the day anew on each call, so a later call shows what the server has kept and not an
  // earlier copy.
  const auto statuses = [&] {
    const Answer day = await(nam.get(today));
    std::vector<std::string> out;
    const Json body = Json::parse(day.body.toStdString());
    for (const Json& a : body["data"]) out.push_back(a.value("status", ""));
    return out;
  };
  // Seven entries in a fixed order, with booked both first and last; the check-in below is for the
  // first.
  EXPECT_EQ(statuses(), (std::vector<std::string>{"booked", "confirmed", "checked_in", "completed", "no_show",
                                                  "cancelled", "booked"}));
  QNetworkRequest checkIn(QUrl(base + "/api/store/pos/appointments/ap-1/check-in"));
  checkIn.setRawHeader("Authorization", bearer);
  // The PATCH has no body: the appointment's id in the path says all that is needed.
  EXPECT_EQ(await(nam.sendCustomRequest(checkIn, "PATCH")).status, 200);
  EXPECT_EQ(statuses()[0], "checked_in");
}

}  // namespace
