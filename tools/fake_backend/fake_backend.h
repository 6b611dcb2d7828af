#pragma once
// A scriptable stand-in for the cloud back end, for tests and local runs.
//
// It speaks HTTP/1.1 itself on a QTcpServer (not QHttpServer) so that tests
// control the wire exactly: delays, a connection closed mid-body, a wrong
// Content-Length, dropped requests, keep-alive. It listens on 127.0.0.1 only.
#include <QByteArray>
#include <QDateTime>
#include <QHash>
#include <QList>
#include <QObject>
#include <QPair>
#include <QString>
#include <QUrl>
#include <QUrlQuery>
#include <functional>
#include <memory>
#include <optional>

#include <nlohmann/json.hpp>

namespace vtest {

using HeaderList = QList<QPair<QByteArray, QByteArray>>;

// One request as it arrived. Header names keep their original case; lookup
// ignores case.
struct FakeRequest {
  QByteArray method;               // "GET", "POST", ...
  QString path;                    // decoded path, without the query: "/api/store/branch/7"
  QString encodedPath;             // the same as sent, percent-encoding kept: "/api/store/receipt/a%2Fb"
  QUrlQuery query;
  HeaderList headers;              // in arrival order
  QByteArray body;                 // de-chunked when sent chunked
  QDateTime received;              // UTC
  QHash<QString, QString> params;  // ":name" captures of the matched route
  quint64 connectionId = 0;        // same id = same TCP connection (keep-alive)
  QString peer;                    // the caller's address ("127.0.0.1")

  QByteArray header(const QByteArray& name) const;  // empty when absent
  bool hasHeader(const QByteArray& name) const;
  // The body as JSON; a discarded value (is_discarded()) when it does not parse.
  nlohmann::ordered_json json() const;
};

struct FakeResponse {
  int status = 200;
  HeaderList headers;  // a "Content-Length" here is sent as is (to lie about the length)
  QByteArray body;
  int delayMs = 0;               // wait before answering (or before dropping)
  qint64 closeAfterBytes = -1;   // >= 0: send the head and this many body bytes, then close
  bool dropWithoutResponse = false;  // close the connection without answering
  bool held = false;  // answered only when the test calls releaseHeld()

  static FakeResponse json(int status, const nlohmann::ordered_json& body);
  static FakeResponse raw(int status, QByteArray body, QByteArray contentType = "text/plain; charset=utf-8");
  FakeResponse& withHeader(QByteArray name, QByteArray value);
  QByteArray header(const QByteArray& name) const;
};

using FakeHandler = std::function<FakeResponse(const FakeRequest&)>;

class FakeBackend : public QObject {
  Q_OBJECT
 public:
  explicit FakeBackend(QObject* parent = nullptr);  // the embedded demo seed is loaded; not listening yet
  ~FakeBackend() override;

  // Listening. start(0) picks a free port the first time and takes the same
  // port again after stop(), so clients configured with apiUrl() keep working.
  bool start(quint16 port = 0);
  void stop();  // stops listening and drops every open connection
  bool isListening() const;
  quint16 port() const;
  QString baseUrl() const;  // "http://127.0.0.1:PORT"
  QString apiUrl() const;   // baseUrl() + "/api"
  void closeAllConnections();
  int openConnectionCount() const;
  quint64 acceptedConnectionCount() const;  // since construction

  // Routes. method "*" matches any method; a GET route also answers HEAD.
  // Paths are exact ("/api/store/branch"), take ":name" segments
  // ("/api/store/branch/:id") or end in "/*" for a whole subtree. Exact
  // routes win over patterns; among equals the latest registered wins;
  // registering the same method and path again replaces the handler.
  void on(const QByteArray& method, const QString& path, FakeHandler handler);
  void reply(const QByteArray& method, const QString& path, int status, const nlohmann::ordered_json& json);
  void reply(const QByteArray& method, const QString& path, int status, const QByteArray& body,
             const QByteArray& contentType = "text/plain; charset=utf-8");
  void removeRoute(const QByteArray& method, const QString& path);
  // One-shot answers, served in order before the standing route of the same
  // request (matched like routes).
  void enqueue(const QByteArray& method, const QString& path, FakeResponse response);
  void enqueue(const QByteArray& method, const QString& path, FakeHandler handler);
  int queuedCount() const;
  // Sends every held answer whose client is still connected; how many went.
  int releaseHeld();

  // Recording.
  QList<FakeRequest> requests() const;
  QList<FakeRequest> requestsTo(const QString& path, const QByteArray& method = {}) const;  // exact path
  void clearRequests();
  // Spins the event loop until at least n requests (in total / to path) are recorded.
  bool waitForRequests(int n, int timeoutMs = 5000);
  bool waitForRequestsTo(const QString& path, int n, int timeoutMs = 5000);

  // Idempotent writes, as a real back end does them: the first answer given
  // for an "Idempotency-Key" header, or for the value of clientIdField in the
  // JSON body (e.g. "client_order_id"), is given again for a repeat, without
  // calling the handler. Keys are kept until clearIdempotency().
  FakeHandler idempotent(FakeHandler handler, const QString& clientIdField = {});
  // The lower-level store, for routes that de-duplicate per item (batches).
  std::optional<FakeResponse> remembered(const QString& key) const;
  void remember(const QString& key, const FakeResponse& response);
  int idempotentReplays() const;  // answers served from the store
  void clearIdempotency();

  // Seed data. loadSeed() replaces it (a ":/..." resource path works too).
  // With "device_pending" true every "/api/store/..." request is refused
  // with 403 "device_pending_approval", before any route.
  bool loadSeed(const QString& path);
  const nlohmann::ordered_json& seed() const;
  nlohmann::ordered_json& seed();  // routes may change it, like a database
  static QString embeddedSeedPath();

  // The back end's time for the routes that keep one (a pause's end): the
  // wall's, unless a test whose till runs on a clock of its own gives it
  // that clock.
  void setClock(std::function<QDateTime()> now);
  QDateTime now() const;

 signals:
  void requestReceived(const vtest::FakeRequest& request);
  void responded(const vtest::FakeRequest& request, int status);  // status 0: dropped

 private:
  struct Impl;
  struct Connection;

  void onNewConnection();
  void processBuffer(Connection* c);
  void dispatch(Connection* c, FakeRequest req, bool closeAfter);
  void send(Connection* c, const FakeRequest& req, const FakeResponse& resp, bool closeAfter);
  void fail(Connection* c, int status, const char* message);
  void dropConnection(Connection* c, bool graceful);

  std::unique_ptr<Impl> d;
};

}  // namespace vtest
