/*
 * Runs a small HTTP/1.x server on the loopback address, driven by the Qt event loop, and answers
 * from registered handlers. Bytes go from onNewConnection() into a connection's buffer,
 * processBuffer() cuts requests out of it, dispatch() records each one and runs its handler, and
 * send() writes the answer. Each connection handles one request at a time: busy is set before
 * dispatch() and cleared in send(), so a delayed or held answer also holds back the requests
 * behind it. Routes, queued answers, recorded requests, remembered writes and the seed all live in
 * Impl. Handlers and signal listeners run inside this flow and may close the connection, which is
 * why dead is checked again after they return.
 */
#include <map>
#include "fake_backend.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFile>
#include <QHostAddress>
#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QThread>
#include <QTimer>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <utility>

namespace vtest {

namespace {

// Bounds the header section, and with it how much is buffered while the empty line that ends it
// has not come; beyond it the answer is 431.
constexpr qsizetype kMaxHead = 64 * 1024;
// Bounds a body: a larger Content-Length is answered 413 before the body is read, and chunks
// adding up to more count as malformed.
constexpr qint64 kMaxBody = 64LL * 1024 * 1024;

// Keeps a stopped back end's port its own: a socket bound to it but not
// listening, so a client still meets "connection refused" while no other
// process (nor an outgoing connection's ephemeral port, plentiful while the
// benchmarks run beside the tests) can take the port before start() again.
class FakeBackendPortHold {
 public:
  FakeBackendPortHold() = default;
  // A copy would close the same descriptor a second time.
  FakeBackendPortHold(const FakeBackendPortHold&) = delete;
  FakeBackendPortHold& operator=(const FakeBackendPortHold&) = delete;
  ~FakeBackendPortHold() { release(); }

  // Port 0 means there is nothing to hold. A failed socket() or bind() is not reported; the port
  // is then simply not held.
  void take(quint16 port)
  {
    release();
    if (port == 0) return;
    fd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd_ < 0) return;
    // The port's own closed connections linger in TIME_WAIT.
    const int on = 1;
    ::setsockopt(fd_, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
    sockaddr_in at{};
    at.sin_family = AF_INET;
    at.sin_port = htons(port);
    at.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (::bind(fd_, reinterpret_cast<const sockaddr*>(&at), sizeof at) != 0) release();
  }
  void release()
  {
    if (fd_ >= 0) ::close(fd_);
    // Reset so that a second release() cannot close a descriptor number the process has since
    // reused.
    fd_ = -1;
  }

 private:
  int fd_ = -1;
};

bool sameName(const QByteArray& a, const QByteArray& b) { return a.compare(b, Qt::CaseInsensitive) == 0; }

// The first match wins. A missing name gives a null array, which send() tests to decide whether to
// add a header itself.
QByteArray findHeader(const HeaderList& headers, const QByteArray& name) {
  for (const auto& [k, v] : headers)
    if (sameName(k, name)) return v;
  return {};
}

// Compares whole list items without regard to case: "Keep-Alive, Close" holds "close", while
// "closed" does not.
bool hasToken(const QByteArray& value, const QByteArray& token) {
  for (const QByteArray& part : value.split(','))
    if (sameName(part.trimmed(), token)) return true;
  return false;
}

// Checks a method or header name: printable ASCII without separators. "Host " with a space before
// the colon is therefore refused.
bool isToken(const QByteArray& s) {
  if (s.isEmpty()) return false;
  for (char ch : s) {
    const auto u = static_cast<unsigned char>(ch);
    if (u <= 32 || u >= 127 || QByteArrayView("()<>@,;:\\\"/[]?={}").contains(ch)) return false;
  }
  return true;
}

const char* reasonPhrase(int status) {
  switch (status) {
    case 100: return "Continue";
    case 200: return "OK";
    case 201: return "Created";
    case 202: return "Accepted";
    case 204: return "No Content";
    case 304: return "Not Modified";
    case 400: return "Bad Request";
    case 401: return "Unauthorized";
    case 403: return "Forbidden";
    case 404: return "Not Found";
    case 405: return "Method Not Allowed";
    case 408: return "Request Timeout";
    case 409: return "Conflict";
    case 413: return "Content Too Large";
    case 422: return "Unprocessable Content";
    case 426: return "Upgrade Required";
    case 429: return "Too Many Requests";
    case 431: return "Request Header Fields Too Large";
    case 500: return "Internal Server Error";
    case 501: return "Not Implemented";
    case 502: return "Bad Gateway";
    case 503: return "Service Unavailable";
    case 504: return "Gateway Timeout";
    // Keeps the status line well formed for a status the table lacks.
    default: return "Status";
  }
}

// Decodes a complete chunked body at the start of buf. Returns the bytes
// consumed, 0 while incomplete, -1 when malformed.
qsizetype parseChunked(const QByteArray& buf, QByteArray& out) {
  out.clear();
  // Example: 4 CRLF abcd CRLF 0 CRLF CRLF. The first size line moves pos to 3, the data and its
  // CRLF to 9, the zero size line to 12, and the empty line returns 14. The shortest complete body
  // takes 5 bytes, so 0 can stand for incomplete.
  qsizetype pos = 0;
  for (;;) {
    const qsizetype eol = buf.indexOf("\r\n", pos);
    // A size line still unfinished after 1024 bytes is taken as malformed instead of being waited
    // for.
    if (eol < 0) return buf.size() - pos > 1024 ? -1 : 0;
    QByteArray sizeText = buf.mid(pos, eol - pos);
    // Chunk extensions after a semicolon are dropped.
    if (const qsizetype semi = sizeText.indexOf(';'); semi >= 0) sizeText.truncate(semi);
    sizeText = sizeText.trimmed();
    bool ok = false;
    // Sizes are hexadecimal: "1A" means 26 bytes.
    const qint64 size = sizeText.toLongLong(&ok, 16);
    if (!ok || size < 0 || sizeText.isEmpty() || out.size() + size > kMaxBody) return -1;
    pos = eol + 2;
    if (size == 0) {
      // Trailer fields up to the empty line; they are not kept.
      for (;;) {
        const qsizetype tl = buf.indexOf("\r\n", pos);
        if (tl < 0) return 0;
        const bool empty = tl == pos;
        pos = tl + 2;
        if (empty) return pos;
      }
    }
    // Waits for the chunk's closing CRLF as well as its data, so the check below has both bytes to
    // look at.
    if (buf.size() < pos + size + 2) return 0;
    if (buf.mid(pos + size, 2) != "\r\n") return -1;
    out.append(buf.constData() + pos, size);
    pos += size + 2;
  }
}

// "/api/store/branch/:id" or "/api/store/*" against a concrete path.
bool matchPattern(const QString& pattern, const QString& path, QHash<QString, QString>* params) {
  // Both sides start with a slash, so both lists begin with an empty segment and stay aligned.
  // "/api/store/branch/:id" against "/api/store/branch/7" gives id = 7.
  const QStringList want = pattern.split('/');
  const QStringList got = path.split('/');
  // Collected here and copied out only on success, so a failed match leaves the caller's params as
  // they were.
  QHash<QString, QString> caught;
  for (qsizetype i = 0; i < want.size(); ++i) {
    const QString& w = want[i];
    if (w == QLatin1String("*") && i == want.size() - 1) {
      if (got.size() < want.size()) return false;
      caught.insert(QStringLiteral("*"), got.mid(i).join('/'));
      if (params) *params = caught;
      return true;
    }
    if (i >= got.size()) return false;
    if (w.startsWith(':') && w.size() > 1) {
      // A parameter must hold something, so a doubled or trailing slash does not fill one.
      if (got[i].isEmpty()) return false;
      caught.insert(w.mid(1), got[i]);
    } else if (w != got[i]) {
      return false;
    }
  }
  // Without a star, leftover segments in the path mean no match.
  if (got.size() != want.size()) return false;
  if (params) *params = caught;
  return true;
}

bool isPattern(const QString& path) { return path.contains(QLatin1String("/:")) || path.endsWith(QLatin1String("/*")); }

// HEAD falls back to a GET route only when allowHeadAsGet is set; take() sets it on a second pass,
// so a handler registered for HEAD itself is found first.
bool methodMatches(const QByteArray& routeMethod, const QByteArray& method, bool allowHeadAsGet) {
  if (routeMethod == "*" || routeMethod == method) return true;
  return allowHeadAsGet && method == "HEAD" && routeMethod == "GET";
}

}  // namespace

// ---------------------------------------------------------------- requests

QByteArray FakeRequest::header(const QByteArray& name) const { return findHeader(headers, name); }

// Tells a header that was sent empty from one that was not sent.
bool FakeRequest::hasHeader(const QByteArray& name) const {
  for (const auto& h : headers)
    if (sameName(h.first, name)) return true;
  return false;
}

// Parses without exceptions: an empty or broken body gives a discarded value, for which
// is_object() is false, so handlers test that before reading fields.
nlohmann::ordered_json FakeRequest::json() const {
  return nlohmann::ordered_json::parse(body.cbegin(), body.cend(), nullptr, false);
}

FakeResponse FakeResponse::json(int status, const nlohmann::ordered_json& body) {
  FakeResponse r;
  r.status = status;
  // dump() throws on strings that are not valid UTF-8; inside a handler, dispatch() turns that
  // into a 500.
  r.body = QByteArray::fromStdString(body.dump());
  r.headers.append(QPair<QByteArray, QByteArray>{"Content-Type", "application/json"});
  return r;
}

// An empty contentType leaves the header out altogether.
FakeResponse FakeResponse::raw(int status, QByteArray body, QByteArray contentType) {
  FakeResponse r;
  r.status = status;
  r.body = std::move(body);
  if (!contentType.isEmpty()) r.headers.append(QPair<QByteArray, QByteArray>{"Content-Type", std::move(contentType)});
  return r;
}

// Appends without replacing, so with a repeated name both are sent while header() still finds the
// first.
FakeResponse& FakeResponse::withHeader(QByteArray name, QByteArray value) {
  headers.append(QPair<QByteArray, QByteArray>{std::move(name), std::move(value)});
  return *this;
}

QByteArray FakeResponse::header(const QByteArray& name) const { return findHeader(headers, name); }

// ---------------------------------------------------------------- internals

struct FakeBackend::Connection : QObject {
  // A child of this object, deleted together with it.
  QTcpSocket* socket = nullptr;
  quint64 id = 0;
  // Bytes received but not yet used; may hold part of a request or several.
  QByteArray buffer;
  // Set once and never cleared. The object lives on until its deferred deletion, so late callbacks
  // test this first.
  bool dead = false;
  bool busy = false;     // a request is being answered; later ones wait in buffer
  bool inBody = false;   // head parsed, waiting for the body
  bool chunked = false;
  // Used only when chunked is false; 0 means no body.
  qint64 contentLength = 0;
  bool closeAfter = false;
  FakeRequest pending;
};

struct FakeBackend::Impl {
  // While empty, now() uses the system clock.
  std::function<QDateTime()> clock;
  struct Route {
    QByteArray method;
    QString path;
    // Worked out once in on(), so take() can try exact paths before patterns.
    bool pattern = false;
    FakeHandler handler;
  };
  // A one-time answer: take() removes it when it matches.
  struct Queued {
    QByteArray method;
    QString path;
    FakeHandler handler;
  };

  QTcpServer server;
  // The port last listened on, 0 before the first start. It lets a restart come back at the same
  // address.
  quint16 lastPort = 0;
  FakeBackendPortHold portHold;
  quint64 nextConnectionId = 1;
  quint64 accepted = 0;
  QList<Connection*> connections;
  QList<Route> routes;
  QList<Queued> queue;
  struct Held {
    // Turns null when the connection is deleted, so releaseHeld() can tell that nobody is waiting
    // any more.
    QPointer<Connection> connection;
    FakeRequest request;
    FakeResponse response;
    bool closeAfter = false;
  };
  QList<Held> held;
  QList<FakeRequest> requests;
  // The first successful answer for each key, replayed by idempotent().
  QHash<QString, FakeResponse> idempotency;
  int replays = 0;
  nlohmann::ordered_json seed = nlohmann::ordered_json::object();

  // Finds the handler for req and fills req.params. Queued answers first,
  // then exact routes, then patterns; the latest registered wins.
  std::optional<FakeHandler> take(FakeRequest& req) {
    // The whole queue is searched for the request's own method before HEAD may use a GET entry.
    for (bool headAsGet : {false, true}) {
      // Front to back, so answers queued for the same call come out in the order they were added.
      for (qsizetype i = 0; i < queue.size(); ++i) {
        QHash<QString, QString> params;
        if (!methodMatches(queue[i].method, req.method, headAsGet) || !matchPattern(queue[i].path, req.path, &params))
          continue;
        FakeHandler h = queue.takeAt(i).handler;
        req.params = params;
        return h;
      }
    }
    // Exactness of the path is the outer loop and so outranks the method: a HEAD request takes an
    // exact GET route before a HEAD pattern.
    for (bool wantPattern : {false, true}) {
      for (bool headAsGet : {false, true}) {
        // Backwards, because on() appends and the newest route is last.
        for (qsizetype i = routes.size() - 1; i >= 0; --i) {
          const Route& r = routes[i];
          if (r.pattern != wantPattern || !methodMatches(r.method, req.method, headAsGet)) continue;
          QHash<QString, QString> params;
          if (wantPattern ? matchPattern(r.path, req.path, &params) : r.path == req.path) {
            req.params = params;
            return r.handler;
          }
        }
      }
    }
    return std::nullopt;
  }
};

// ---------------------------------------------------------------- lifecycle

FakeBackend::FakeBackend(QObject* parent) : QObject(parent), d(std::make_unique<Impl>()) {
  connect(&d->server, &QTcpServer::newConnection, this, &FakeBackend::onNewConnection);
  // A failed load leaves the seed an empty object and the server still usable.
  if (!loadSeed(embeddedSeedPath())) qWarning("fake backend: the embedded seed did not load");
  reply("GET", QStringLiteral("/up"), 200, nlohmann::ordered_json{{"status", "ok"}});
}

FakeBackend::~FakeBackend() {
  // Comes first so that no new connection is accepted during teardown.
  disconnect(&d->server, nullptr, this, nullptr);
  d->server.close();
  // Lingering graceful closes are children too; none may call back into us.
  const QObjectList kids = children();
  // Runs over a copy, since each delete changes children(). The connections must go here: left to
  // the QObject base destructor, they would outlive d, which their callbacks use.
  for (QObject* child : kids) {
    // Connection has no Q_OBJECT macro, so qobject_cast is not available for it.
    if (auto* c = dynamic_cast<Connection*>(child)) {
      c->dead = true;
      // Deleting an open socket can emit disconnected, which would lead back into
      // dropConnection().
      c->socket->disconnect();
      delete c;
    }
  }
}

// While already listening this changes nothing, and succeeds only for port 0 or the port in use.
bool FakeBackend::start(quint16 port) {
  if (d->server.isListening()) return port == 0 || port == d->server.serverPort();
  // Port 0 asks for the previous port, so URLs handed out before a stop() stay valid after the
  // restart.
  const quint16 wanted = port ? port : d->lastPort;
  // Must come before listen(), which would otherwise find the port bound by our own hold.
  d->portHold.release();
  bool ok = d->server.listen(QHostAddress::LocalHost, wanted);
  // Moves to another port only when the caller named none; a port asked for explicitly fails
  // instead.
  if (!ok && port == 0 && wanted != 0) {
    qWarning("fake backend: port %u is taken, listening on another", unsigned(wanted));
    ok = d->server.listen(QHostAddress::LocalHost, 0);
  }
  if (ok) d->lastPort = d->server.serverPort();
  return ok;
}

void FakeBackend::stop() {
  // Read before close(), which ends the listening state. The hold is taken last, once the server
  // has given up the port.
  const bool was = d->server.isListening();
  d->server.close();
  closeAllConnections();
  if (was) d->portHold.take(d->lastPort);
}

bool FakeBackend::isListening() const { return d->server.isListening(); }
// Still names the last port after stop(), so a client can be pointed at an address that refuses
// it.
quint16 FakeBackend::port() const { return d->server.isListening() ? d->server.serverPort() : d->lastPort; }
QString FakeBackend::baseUrl() const { return QStringLiteral("http://127.0.0.1:%1").arg(port()); }
QString FakeBackend::apiUrl() const { return baseUrl() + QStringLiteral("/api"); }

void FakeBackend::closeAllConnections() {
  // A copy, because dropConnection() removes entries from the list.
  const auto all = d->connections;
  for (Connection* c : all) dropConnection(c, false);
}

// Connections in a graceful close have already left this list and are not counted.
int FakeBackend::openConnectionCount() const { return int(d->connections.size()); }
quint64 FakeBackend::acceptedConnectionCount() const { return d->accepted; }

// ---------------------------------------------------------------- routes

void FakeBackend::on(const QByteArray& method, const QString& path, FakeHandler handler) {
  // Registering the same method and path again replaces the route and moves it to the end, making
  // it the newest.
  removeRoute(method, path);
  // Only the registered method is upper-cased; a request's method is compared as it was sent, so
  // "get" does not reach a "GET" route.
  d->routes.append({method.toUpper(), path, isPattern(path), std::move(handler)});
}

void FakeBackend::reply(const QByteArray& method, const QString& path, int status,
                        const nlohmann::ordered_json& json) {
  const FakeResponse r = FakeResponse::json(status, json);
  // The answer is built once, and each request gets its own copy.
  on(method, path, [r](const FakeRequest&) { return r; });
}

void FakeBackend::reply(const QByteArray& method, const QString& path, int status, const QByteArray& body,
                        const QByteArray& contentType) {
  const FakeResponse r = FakeResponse::raw(status, body, contentType);
  on(method, path, [r](const FakeRequest&) { return r; });
}

void FakeBackend::removeRoute(const QByteArray& method, const QString& path) {
  const QByteArray m = method.toUpper();
  d->routes.removeIf([&](const Impl::Route& r) { return r.method == m && r.path == path; });
}

void FakeBackend::enqueue(const QByteArray& method, const QString& path, FakeResponse response) {
  enqueue(method, path, [r = std::move(response)](const FakeRequest&) { return r; });
}

// The path may be a pattern too, since take() runs matchPattern() on queued entries.
void FakeBackend::enqueue(const QByteArray& method, const QString& path, FakeHandler handler) {
  d->queue.append({method.toUpper(), path, std::move(handler)});
}

int FakeBackend::queuedCount() const { return int(d->queue.size()); }

// ---------------------------------------------------------------- recording

QList<FakeRequest> FakeBackend::requests() const { return d->requests; }

// Compares the decoded path without its query, and literally: a route pattern finds nothing here.
// An empty method accepts any.
QList<FakeRequest> FakeBackend::requestsTo(const QString& path, const QByteArray& method) const {
  QList<FakeRequest> out;
  for (const FakeRequest& r : d->requests)
    if (r.path == path && (method.isEmpty() || r.method == method.toUpper())) out.append(r);
  return out;
}

void FakeBackend::clearRequests() { d->requests.clear(); }

// Runs the calling thread's event loop while waiting, because the awaited requests are read by
// that loop and a plain sleep would stall them. The condition is tested once more after the
// deadline.
static bool spinUntil(const std::function<bool()>& done, int timeoutMs) {
  QDeadlineTimer deadline(timeoutMs);
  while (!done()) {
    if (deadline.hasExpired()) return done();
    QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    QThread::msleep(1);
  }
  return true;
}

// Counts everything recorded since the last clearRequests(), not since this call. A request is
// recorded before it is answered, so its answer may still be delayed or held.
bool FakeBackend::waitForRequests(int n, int timeoutMs) {
  return spinUntil([&] { return d->requests.size() >= n; }, timeoutMs);
}

bool FakeBackend::waitForRequestsTo(const QString& path, int n, int timeoutMs) {
  return spinUntil([&] { return requestsTo(path).size() >= n; }, timeoutMs);
}

// ---------------------------------------------------------------- idempotency

FakeHandler FakeBackend::idempotent(FakeHandler handler, const QString& clientIdField) {
  return [this, handler = std::move(handler), clientIdField](const FakeRequest& req) {
    // The prefixes keep the two kinds of key apart: a header "abc" gives "key:abc", and a field
    // "client_id" of 7 gives "id:client_id:7".
    QStringList keys;
    const QByteArray headerKey = req.header("Idempotency-Key").trimmed();
    if (!headerKey.isEmpty()) keys << QStringLiteral("key:") + QString::fromUtf8(headerKey);
    if (!clientIdField.isEmpty()) {
      const auto j = req.json();
      const std::string field = clientIdField.toStdString();
      // A null field counts as absent, otherwise unrelated writes without an id would share one
      // key.
      if (j.is_object() && j.contains(field) && !j[field].is_null()) {
        const auto& v = j[field];
        const std::string text = v.is_string() ? v.get<std::string>() : v.dump();
        if (!text.empty()) keys << QStringLiteral("id:%1:%2").arg(clientIdField, QString::fromStdString(text));
      }
    }
    for (const QString& k : keys) {
      // One known key is enough for a replay, and the handler does not run.
      if (auto hit = remembered(k)) {
        ++d->replays;
        // Ties the request's other keys to the same answer, so a later retry carrying only one of
        // them is recognised too. Done before the replay header is added, which keeps that mark
        // out of the store.
        for (const QString& other : keys) remember(other, *hit);
        return hit->withHeader("Idempotent-Replayed", "true");
      }
    }
    const FakeResponse resp = handler(req);
    // Only a write that happened is remembered, and it is remembered even if
    // the wire then failed: the retry after a lost answer must not write twice.
    if (resp.status >= 200 && resp.status < 300 && !keys.isEmpty()) {
      // Removes the delay and the simulated wire faults, so a replay arrives whole even if the
      // first answer was cut off.
      FakeResponse clean = resp;
      clean.delayMs = 0;
      clean.closeAfterBytes = -1;
      clean.dropWithoutResponse = false;
      for (const QString& k : keys) remember(k, clean);
    }
    return resp;
  };
}

std::optional<FakeResponse> FakeBackend::remembered(const QString& key) const {
  const auto it = d->idempotency.constFind(key);
  if (it == d->idempotency.cend()) return std::nullopt;
  return *it;
}

void FakeBackend::remember(const QString& key, const FakeResponse& response) {
  // The first answer stays; a later one for the same key is ignored.
  if (!d->idempotency.contains(key)) d->idempotency.insert(key, response);
}

int FakeBackend::idempotentReplays() const { return d->replays; }

void FakeBackend::clearIdempotency() {
  d->idempotency.clear();
  d->replays = 0;
}

// ---------------------------------------------------------------- seed

bool FakeBackend::loadSeed(const QString& path) {
  QFile f(path);
  if (!f.open(QIODevice::ReadOnly)) return false;
  const QByteArray bytes = f.readAll();
  // Parsed aside, so a file that cannot be read or is no JSON object leaves the current seed
  // untouched. Success replaces the whole seed, including whatever handlers had written into it.
  auto parsed = nlohmann::ordered_json::parse(bytes.cbegin(), bytes.cend(), nullptr, false);
  if (parsed.is_discarded() || !parsed.is_object()) return false;
  d->seed = std::move(parsed);
  return true;
}

const nlohmann::ordered_json& FakeBackend::seed() const { return d->seed; }
// A live reference: handlers and tests change the same object.
nlohmann::ordered_json& FakeBackend::seed() { return d->seed; }
// The ":/" prefix names a Qt resource built into the program.
QString FakeBackend::embeddedSeedPath() { return QStringLiteral(":/velmora_fake_backend/seed/demo_store.json"); }

void FakeBackend::setClock(std::function<QDateTime()> now) { d->clock = std::move(now); }
// Serves those who ask the back end for the time; dispatch() stamps requests with the system clock
// regardless.
QDateTime FakeBackend::now() const { return d->clock ? d->clock().toUTC() : QDateTime::currentDateTimeUtc(); }

// ---------------------------------------------------------------- wire

void FakeBackend::onNewConnection() {
  // One signal may stand for several waiting connections, so the queue is emptied.
  while (QTcpSocket* socket = d->server.nextPendingConnection()) {
    auto* c = new Connection;
    c->setParent(this);
    c->socket = socket;
    // Moves the socket from the server to the connection, which itself belongs to the back end;
    // deleting the connection takes both.
    socket->setParent(c);
    c->id = d->nextConnectionId++;
    ++d->accepted;
    d->connections.append(c);
    // The connection is the context object, so these callbacks end with it.
    connect(socket, &QTcpSocket::readyRead, c, [this, c] {
      if (c->dead) return;
      c->buffer.append(c->socket->readAll());
      processBuffer(c);
    });
    connect(socket, &QTcpSocket::disconnected, c, [this, c] {
      if (c->dead) c->deleteLater();  // a graceful close has finished
      else dropConnection(c, false);
    });
    // Data that came before readyRead was connected may raise no further signal until more
    // arrives.
    if (socket->bytesAvailable()) {
      c->buffer.append(socket->readAll());
      processBuffer(c);
    }
  }
}

// Alternates between reading a head and reading its body. It returns whenever bytes are missing
// and resumes at the same stage on the next readyRead, with inBody, pending and buffer carrying
// the state.
void FakeBackend::processBuffer(Connection* c) {
  while (!c->dead && !c->busy) {
    if (!c->inBody) {
      // Stray empty lines before a request line are allowed.
      while (c->buffer.startsWith("\r\n")) c->buffer.remove(0, 2);
      const qsizetype end = c->buffer.indexOf("\r\n\r\n");
      if (end < 0) {
        if (c->buffer.size() > kMaxHead) fail(c, 431, "header section too large");
        return;
      }
      // The check above covers only an unfinished head; this one catches a head that is too long
      // but arrived complete.
      if (end > kMaxHead) return fail(c, 431, "header section too large");
      const QByteArray headText = c->buffer.left(end);
      // Drops the head and the four bytes of the empty line that ends it.
      c->buffer.remove(0, end + 4);
      if (headText.contains('\0')) return fail(c, 400, "bad header section");
      QList<QByteArray> lines;
      for (qsizetype from = 0;;) {
        const qsizetype eol = headText.indexOf("\r\n", from);
        lines.append(headText.mid(from, eol < 0 ? -1 : eol - from));
        if (eol < 0) break;
        from = eol + 2;
      }

      FakeRequest req;
      // After the split at CRLF, a remaining CR or LF was a bare one.
      if (lines[0].contains('\r') || lines[0].contains('\n')) return fail(c, 400, "bad line ending");
      const QList<QByteArray> parts = lines[0].split(' ');
      // Exactly three parts: a doubled space makes a fourth, empty part and is refused.
      if (parts.size() != 3 || !isToken(parts[0]) || !parts[2].startsWith("HTTP/1."))
        return fail(c, 400, "bad request line");
      req.method = parts[0];
      const QByteArray target = parts[1];
      // Stays invalid unless one of the accepted target forms fills it, which leads to the 400
      // below.
      QUrl url;
      if (target.startsWith('/')) {
        url = QUrl::fromEncoded("http://127.0.0.1" + target, QUrl::StrictMode);
      } else if (target.startsWith("http://")) {
        url = QUrl::fromEncoded(target, QUrl::StrictMode);
      } else if (target == "*" && req.method == "OPTIONS") {
        url = QUrl(QStringLiteral("http://127.0.0.1"));
      }
      if (!url.isValid()) return fail(c, 400, "bad request target");
      // Routes match the decoded path: "/a%20b?x=1" gives path "/a b" and encodedPath "/a%20b".
      // The query is kept apart and still encoded, so a "%26" inside a value does not split it.
      req.path = url.path(QUrl::FullyDecoded);
      if (req.path.isEmpty()) req.path = QStringLiteral("/");
      req.encodedPath = url.path(QUrl::FullyEncoded);
      if (req.encodedPath.isEmpty()) req.encodedPath = QStringLiteral("/");
      req.query = QUrlQuery(url.query(QUrl::FullyEncoded));

      for (qsizetype i = 1; i < lines.size(); ++i) {
        const QByteArray& line = lines[i];
        if (line.contains('\r') || line.contains('\n')) return fail(c, 400, "bad line ending");
        // A continuation line is refused, not joined to the header before it.
        if (line.startsWith(' ') || line.startsWith('\t')) return fail(c, 400, "folded header");
        const qsizetype colon = line.indexOf(':');
        if (colon <= 0 || !isToken(line.left(colon))) return fail(c, 400, "bad header");
        req.headers.append(QPair<QByteArray, QByteArray>{line.left(colon), line.mid(colon + 1).trimmed()});
      }

      const bool http10 = parts[2] == "HTTP/1.0";
      const QByteArray connection = req.header("Connection");
      // HTTP/1.0 closes unless keep-alive is asked for; later 1.x versions stay open unless close
      // is.
      c->closeAfter = http10 ? !hasToken(connection, "keep-alive") : hasToken(connection, "close");

      // The connection may serve many requests, so the framing of the previous one is cleared.
      c->chunked = false;
      c->contentLength = 0;
      const QByteArray te = req.header("Transfer-Encoding");
      if (!te.isEmpty()) {
        // Chunked must be the last coding, as it is what marks the end of the body.
        if (!sameName(te.split(',').last().trimmed(), "chunked")) return fail(c, 501, "unsupported transfer coding");
        c->chunked = true;
      } else {
        QByteArray cl;
        for (const auto& [k, v] : req.headers) {
          if (!sameName(k, "Content-Length")) continue;
          // Repeated headers with the same value pass; differing ones leave the body's end
          // unclear.
          if (!cl.isNull() && v != cl) return fail(c, 400, "conflicting Content-Length");
          cl = v;
        }
        if (!cl.isNull()) {
          bool ok = false;
          const qint64 n = cl.toLongLong(&ok);
          // toLongLong() accepts a sign, so "+5" needs its own refusal.
          if (!ok || n < 0 || cl.contains('+') || cl.contains('-')) return fail(c, 400, "bad Content-Length");
          if (n > kMaxBody) return fail(c, 413, "body too large");
          c->contentLength = n;
        }
      }
      // A client that sent Expect may hold its body back until it sees this line.
      if ((c->chunked || c->contentLength > 0) && hasToken(req.header("Expect"), "100-continue"))
        c->socket->write("HTTP/1.1 100 Continue\r\n\r\n");
      c->pending = std::move(req);
      c->inBody = true;
    }

    if (c->chunked) {
      QByteArray body;
      const qsizetype used = parseChunked(c->buffer, body);
      if (used < 0) return fail(c, 400, "bad chunked body");
      // Nothing was removed from the buffer, so the next call decodes again from the first chunk.
      if (used == 0) return;
      c->buffer.remove(0, used);
      c->pending.body = std::move(body);
    } else {
      if (c->buffer.size() < c->contentLength) return;
      c->pending.body = c->buffer.left(c->contentLength);
      // Bytes past the body belong to the next request and stay in the buffer.
      c->buffer.remove(0, c->contentLength);
    }
    c->inBody = false;
    // Set before dispatch(): a handler may run the event loop, and newly arrived bytes must not
    // start a second request on this connection.
    c->busy = true;
    dispatch(c, std::move(c->pending), c->closeAfter);
  }
}

namespace {

// The back end words a refusal in the language the request asks for; the
// fake knows the Arabic of the refusals a cashier reads on screen.
FakeResponse inAskedLanguage(const FakeRequest& req, FakeResponse resp) {
  // Looks only at the start of the header: "ar-EG,en" qualifies, "en,ar" does not.
  if (resp.status < 400 || !req.header("Accept-Language").trimmed().toLower().startsWith("ar")) return resp;
  static const std::map<std::string, std::string> arabic = {
      {"invalid_supervisor_pin", "الرقم السري للمدير غلط."},
  };
  nlohmann::ordered_json body = nlohmann::ordered_json::parse(resp.body.toStdString(), nullptr, false);
  if (!body.is_object() || !body.contains("code") || !body["code"].is_string()) return resp;
  const auto hit = arabic.find(body["code"].get<std::string>());
  if (hit == arabic.end()) return resp;
  // Only the wording changes; code and status stay for the client's logic.
  body["message"] = hit->second;
  resp.body = QByteArray::fromStdString(body.dump());
  // A length set by the handler must follow the new body, counted in bytes, where an Arabic letter
  // takes two. Without one, send() works it out.
  for (auto& [name, value] : resp.headers)
    if (name.compare("Content-Length", Qt::CaseInsensitive) == 0) value = QByteArray::number(resp.body.size());
  return resp;
}

}  // namespace

void FakeBackend::dispatch(Connection* c, FakeRequest req, bool closeAfter) {
  req.received = QDateTime::currentDateTimeUtc();
  req.connectionId = c->id;
  req.peer = c->socket->peerAddress().toString();
  // Copied out: a handler or a listener may change the routes meanwhile.
  const std::optional<FakeHandler> handler = d->take(req);
  // Recorded before the handler runs, so refused and unmatched requests appear in the list as
  // well.
  d->requests.append(req);
  emit requestReceived(req);

  FakeResponse resp;
  // A device waiting for approval is refused every store request, as the
  // real back end refuses it.
  const bool pendingDevice = d->seed.is_object() && d->seed.value("device_pending", false) &&
                             req.path.startsWith(QLatin1String("/api/store/"));
  // The handler has already been taken above, so a queued answer is used up even when this refusal
  // goes out in its place.
  if (pendingDevice) {
    resp = FakeResponse::json(403, {{"code", "device_pending_approval"},
                                    {"message", "This device is waiting for approval"}});
  } else if (!handler) {
    resp = FakeResponse::json(404, {{"message", "not found"}});
  } else {
    // A JSON type error in a handler becomes a 500 carrying its text and does not escape into the
    // event loop.
    try {
      resp = (*handler)(req);
    } catch (const std::exception& e) {
      resp = FakeResponse::json(500, {{"message", std::string("handler failed: ") + e.what()}});
    }
  }
  resp = inAskedLanguage(req, std::move(resp));
  // A handler or listener may have closed the connection, for example through stop(). Deletion is
  // deferred, so c can still be read here.
  if (c->dead) return;
  if (resp.held) {
    // Cleared in the stored copy. The connection stays busy until releaseHeld() sends the answer,
    // without regard to delayMs.
    resp.held = false;
    d->held.append({c, req, resp, closeAfter});
    return;
  }
  if (resp.delayMs > 0) {
    // The connection is the timer's context, so its deletion cancels the send; the copies keep
    // request and answer alive until then.
    QTimer::singleShot(resp.delayMs, c, [this, c, req, resp, closeAfter] {
      if (!c->dead) send(c, req, resp, closeAfter);
    });
  } else {
    send(c, req, resp, closeAfter);
  }
}

int FakeBackend::releaseHeld() {
  // Emptied first, so answers that become held while these are sent wait for the next call.
  const QList<Impl::Held> all = std::exchange(d->held, {});
  int sent = 0;
  for (const Impl::Held& h : all) {
    if (!h.connection || h.connection->dead) continue;
    send(h.connection, h.request, h.response, h.closeAfter);
    ++sent;
  }
  return sent;
}

void FakeBackend::send(Connection* c, const FakeRequest& req, const FakeResponse& resp, bool closeAfter) {
  if (resp.dropWithoutResponse) {
    // Status 0 tells listeners that nothing was sent.
    emit responded(req, 0);
    dropConnection(c, false);
    return;
  }
  // Any value from 0 up cuts the body; 0 sends the head alone, and a negative value sends
  // everything.
  const bool cut = resp.closeAfterBytes >= 0;
  closeAfter = closeAfter || cut || hasToken(resp.header("Connection"), "close");

  QByteArray head = "HTTP/1.1 " + QByteArray::number(resp.status) + ' ' + reasonPhrase(resp.status) + "\r\n";
  for (const auto& [k, v] : resp.headers) head += k + ": " + v + "\r\n";
  // Uses the full body size even for HEAD or a cut answer: with 100 bytes cut at 10, the client is
  // promised 100 and sees the connection close early.
  if (resp.header("Content-Length").isNull()) head += "Content-Length: " + QByteArray::number(resp.body.size()) + "\r\n";
  if (closeAfter && resp.header("Connection").isNull()) head += "Connection: close\r\n";
  head += "\r\n";

  QByteArray body = req.method == "HEAD" ? QByteArray() : resp.body;
  if (cut) body.truncate(resp.closeAfterBytes);
  c->socket->write(head + body);
  emit responded(req, resp.status);
  // A listener of responded() may have dropped the connection.
  if (c->dead) return;

  if (closeAfter) {
    dropConnection(c, true);
    return;
  }
  c->busy = false;
  // Later pipelined requests are taken from the event loop, not by recursion.
  QMetaObject::invokeMethod(c, [this, c] { if (!c->dead) processBuffer(c); }, Qt::QueuedConnection);
}

// Always closes, since after a malformed request the start of the next one is unknown. It bypasses
// dispatch(), so requests() does not show it, though responded() is still emitted with the
// placeholder path.
void FakeBackend::fail(Connection* c, int status, const char* message) {
  c->busy = true;  // nothing more is read from this connection
  FakeRequest none;
  none.path = QStringLiteral("(malformed request)");
  none.connectionId = c->id;
  send(c, none, FakeResponse::json(status, {{"message", message}}), true);
}

void FakeBackend::dropConnection(Connection* c, bool graceful) {
  if (c->dead) return;
  // Set before the socket is touched: abort() emits disconnected at once, and that callback must
  // find the connection dead and not come back here.
  c->dead = true;
  d->connections.removeOne(c);
  if (graceful) {
    // The written bytes still go out before the FIN; the connection object
    // goes once the socket is closed (or after a grace period if the peer
    // stops reading).
    QTimer::singleShot(5000, c, [c] { c->socket->abort(); c->deleteLater(); });
    c->socket->disconnectFromHost();
  } else {
    // Discards unsent bytes, unlike the graceful branch. Deletion is deferred because callers up
    // the stack still use c.
    c->socket->abort();
    c->deleteLater();
  }
}

}  // namespace vtest
