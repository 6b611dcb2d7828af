/*
 * Sends HTTP requests through a chain of interceptors and turns whatever becomes of the reply into
 * one HttpResult. send() tidies and checks the path, starts runChain() and waits for its outcome
 * or for the client to close; runChain() runs the hooks around transmit(), which builds the Qt
 * request, waits for the reply and sorts it into a response or an error. TransferWatch follows the
 * reply meanwhile and aborts it when a phase takes too long or the caller cancels. The closing_
 * notifier links the destructor to each waiting request, so code that resumes after a wait must
 * check that the client still exists.
 */
#include "core/network/http_client.h"

#include <QCoroSignal>
#include <QCoroTask>
#include <QtCore/QPointer>
#include <QtCore/QSet>
#include <QtNetwork/QHttpMultiPart>
#include <QtNetwork/QNetworkAccessManager>
#include <QtNetwork/QNetworkCookie>
#include <QtNetwork/QNetworkCookieJar>
#include <QtNetwork/QNetworkReply>
#include <QtNetwork/QSslError>

#include "core/async/async.h"
#include "core/async/async_notifier.h"
#include "core/time/clock.h"
#include "core/utils/json_parse.h"

namespace vel {

namespace {

// Cookies would carry one user's server session into the next user's calls.
class NoCookieJar : public QNetworkCookieJar {
 public:
  using QNetworkCookieJar::QNetworkCookieJar;
  QList<QNetworkCookie> cookiesForUrl(const QUrl&) const override { return {}; }
  bool setCookiesFromUrl(const QList<QNetworkCookie>&, const QUrl&) override { return false; }
};

// Key and value are encoded apart, so a "&" or "=" inside a value cannot start a new item: {"q",
// "a&b"} gives "q=a%26b". Order and repeated keys are kept. The result is plain ASCII, so Latin-1
// loses nothing.
QString encodeQuery(const HttpQuery& query)
{
  QByteArray out;
  for (const auto& [key, value] : query) {
    if (!out.isEmpty()) out += '&';
    out += QUrl::toPercentEncoding(key);
    out += '=';
    out += QUrl::toPercentEncoding(value);
  }
  return QString::fromLatin1(out);
}

// Watches one reply through its phases and aborts it when a phase lasts
// too long: connecting (until the connection shows life), sending (between
// upload steps) and receiving (between download steps).
class TransferWatch : public QObject {
 public:
  // Decides which time-out runs and which one is reported. It has no waiting state of its own:
  // connecting here covers both TransferPhase::waiting and TransferPhase::connecting, which differ
  // just in the counts.
  enum class Phase { connecting, sending, receiving };

  // Must be made right after the request is started, before control returns to the event loop, or
  // early signals are missed. `counts` has one slot for each TransferPhase and is shared with the
  // client, so a watch that outlives the client can still take its own entry out.
  TransferWatch(QNetworkReply* reply, bool hasBody, qint64 connectMs, qint64 sendMs, qint64 receiveMs,
                CancelToken* cancel, std::shared_ptr<std::array<int, 4>> counts)
      : reply_(reply), uploading_(hasBody), connectMs_(connectMs), sendMs_(sendMs), receiveMs_(receiveMs),
        counts_(std::move(counts))
  {
    count(TransferPhase::waiting, +1);
    timer_.setSingleShot(true);
    connect(&timer_, &ClockTimer::timeout, this, &TransferWatch::expire);
    // The connect time-out first covers the wait for a free connection and the
    // host lookup; a new socket then gets the whole time for its connect.
    connect(reply, &QNetworkReply::socketStartedConnecting, this, [this] {
      // A socket that starts connecting after this reply has moved on must not bring the connect
      // time-out back.
      if (phase_ != Phase::connecting) return;
      timer_.start(connectMs_);
      show(TransferPhase::connecting);
    });
    connect(reply, &QNetworkReply::encrypted, this, [this] { toSending(); });
    connect(reply, &QNetworkReply::uploadProgress, this, [this](qint64 sent, qint64 total) {
      // With a body of 500 bytes, (0, 500) is no progress and restarts nothing, (200, 500)
      // restarts the send time-out, and (500, 500) turns to waiting for the answer. With an
      // unknown total the phase stays at sending until the answer shows.
      if (sent <= 0) return;
      if (total > 0 && sent >= total) {
        uploading_ = false;
        toReceiving();
      } else {
        toSending();
      }
    });
    // Sent once the head is written; a body may still be on its way.
    connect(reply, &QNetworkReply::requestSent, this, [this] {
      if (uploading_)
        toSending();
      else
        toReceiving();
    });
    // The server may answer before the upload is through, so the first sign of an answer ends the
    // sending phase whatever uploading_ says.
    connect(reply, &QNetworkReply::metaDataChanged, this, [this] { toReceiving(); });
    connect(reply, &QNetworkReply::readyRead, this, [this] { toReceiving(); });
    connect(reply, &QNetworkReply::downloadProgress, this, [this](qint64, qint64) { toReceiving(); });
    // The errors are noted and not ignored, so Qt still fails the connection. The flag lets
    // transmit() tell a refused certificate from other handshake failures.
    connect(reply, &QNetworkReply::sslErrors, this, [this](const QList<QSslError>& errors) {
      if (!errors.isEmpty()) certificateFailed = true;
    });
    // The entry in the counts is taken out here, and done_ keeps the destructor from taking it out
    // a second time and show() from moving it afterwards.
    connect(reply, &QNetworkReply::finished, this, [this] {
      timer_.stop();
      count(shown_, -1);
      done_ = true;
    });
    if (cancel) {
      connect(cancel, &CancelToken::cancelled, this, [this] {
        if (reply_ && !reply_->isFinished()) {
          // Set before abort(), which can emit finished at once and wake transmit(), where this
          // flag is read.
          cancelled = true;
          reply_->abort();
        }
      });
    }
    timer_.start(connectMs_);
  }

  // The frame can end before the reply has finished, as when the client is destroyed; without this
  // the phase count would stay one too high.
  ~TransferWatch() override
  {
    if (!done_) count(shown_, -1);
  }

  // These four are read by transmit() after the wait. `connected` turns true at the first sign
  // past the connect and stays so; networkError() uses it to tell a connection that was not made
  // from one that broke.
  bool connected = false;
  bool certificateFailed = false;
  bool cancelled = false;
  std::optional<TransportErrorKind> timedOut;

 private:
  // Once the answer has begun, a late upload step must not swap the receive time-out for the send
  // one, so it leaves phase and timer alone.
  void toSending()
  {
    connected = true;
    if (phase_ == Phase::receiving) return;
    phase_ = Phase::sending;
    timer_.start(sendMs_);
    show(TransferPhase::sending);
  }
  // Each call restarts the timer, so the limit is on the gap between steps and not on the whole
  // answer: with 8000 ms, a piece every 5 s can go on for minutes.
  void toReceiving()
  {
    connected = true;
    phase_ = Phase::receiving;
    timer_.start(receiveMs_);
    show(TransferPhase::receiving);
  }
  void count(TransferPhase p, int by) { (*counts_)[static_cast<int>(p)] += by; }
  // One slot goes down as another goes up, so the sum of the four slots stays equal to the number
  // of watched replies that have not finished.
  void show(TransferPhase p)
  {
    if (done_ || p == shown_) return;
    count(shown_, -1);
    shown_ = p;
    count(shown_, +1);
  }
  void expire()
  {
    // The timer can run out just as the reply ends or is deleted; a finished reply keeps its own
    // result.
    if (!reply_ || reply_->isFinished()) return;
    // As with a cancel, the reason is stored before abort(), since Qt reports an aborted reply as
    // a plain cancel and the time-out would be lost.
    switch (phase_) {
      case Phase::connecting: timedOut = TransportErrorKind::connectionTimeout; break;
      case Phase::sending: timedOut = TransportErrorKind::sendTimeout; break;
      case Phase::receiving: timedOut = TransportErrorKind::receiveTimeout; break;
    }
    reply_->abort();
  }

  // The manager owns the reply and can delete it while this watch still lives in a coroutine
  // frame.
  QPointer<QNetworkReply> reply_;
  // True while part of the body may still have to go out. It decides whether requestSent leads to
  // sending or straight to receiving.
  bool uploading_;
  ClockTimer timer_;
  Phase phase_ = Phase::connecting;
  qint64 connectMs_;
  qint64 sendMs_;
  qint64 receiveMs_;
  std::shared_ptr<std::array<int, 4>> counts_;
  TransferPhase shown_ = TransferPhase::waiting;
  bool done_ = false;
};

// Relies on the numbering of Qt's enum: connection errors run from just above NoError to
// UnknownNetworkError. Errors that stand for an HTTP status, such as ContentNotFoundError for 404,
// have higher numbers and give false, which lets transmit() keep their body.
bool isNetworkLayerError(QNetworkReply::NetworkError e)
{
  return (e > QNetworkReply::NoError && e <= QNetworkReply::UnknownNetworkError) ||
         e == QNetworkReply::ProtocolUnknownError || e == QNetworkReply::ProtocolFailure;
}

// Fills kind, cause and message; the caller adds the request and its address. The same Qt error
// can give two kinds: RemoteHostClosedError is a connectionError while `connected` is false, and
// unknown once the request had reached the server's side.
TransportError networkError(QNetworkReply::NetworkError e, bool connected)
{
  TransportError err;
  const auto set = [&](TransportErrorKind kind, TransportErrorCause cause, const char* message) {
    err.kind = kind;
    err.cause = cause;
    err.message = QString::fromLatin1(message);
  };
  switch (e) {
    case QNetworkReply::ConnectionRefusedError:
      set(TransportErrorKind::connectionError, TransportErrorCause::socket, "connection refused");
      break;
    case QNetworkReply::HostNotFoundError:
      set(TransportErrorKind::connectionError, TransportErrorCause::socket, "host not found");
      break;
    case QNetworkReply::TemporaryNetworkFailureError:
    case QNetworkReply::NetworkSessionFailedError:
    case QNetworkReply::UnknownNetworkError:
    case QNetworkReply::ProxyConnectionRefusedError:
    case QNetworkReply::ProxyNotFoundError:
    case QNetworkReply::ProxyConnectionClosedError:
    case QNetworkReply::ProxyTimeoutError:
      if (connected)
        set(TransportErrorKind::unknown, TransportErrorCause::socket, "network failure");
      else
        set(TransportErrorKind::connectionError, TransportErrorCause::socket, "network unreachable");
      break;
    case QNetworkReply::RemoteHostClosedError:
      if (connected)
        set(TransportErrorKind::unknown, TransportErrorCause::socket, "connection closed before the answer ended");
      else
        set(TransportErrorKind::connectionError, TransportErrorCause::socket, "connection closed");
      break;
    case QNetworkReply::TimeoutError:
      set(TransportErrorKind::unknown, TransportErrorCause::socket, "socket time-out");
      break;
    // Cancels through the token and time-outs also end in this Qt error, but transmit() returns
    // for both before it comes here.
    case QNetworkReply::OperationCanceledError:
      set(TransportErrorKind::cancel, TransportErrorCause::none, "cancelled");
      break;
    case QNetworkReply::SslHandshakeFailedError:
      set(TransportErrorKind::unknown, TransportErrorCause::tlsHandshake, "TLS handshake failed");
      break;
    case QNetworkReply::TooManyRedirectsError:
    case QNetworkReply::InsecureRedirectError:
      set(TransportErrorKind::unknown, TransportErrorCause::httpProtocol, "redirect refused");
      break;
    case QNetworkReply::ProtocolUnknownError:
    case QNetworkReply::ProtocolFailure:
      set(TransportErrorKind::unknown, TransportErrorCause::httpProtocol, "malformed answer");
      break;
    case QNetworkReply::BackgroundRequestNotAllowedError:
      set(TransportErrorKind::unknown, TransportErrorCause::operatingSystem, "not allowed by the system");
      break;
    default:
      set(TransportErrorKind::unknown, TransportErrorCause::other, "request failed");
      break;
  }
  return err;
}

// The way through QString replaces invalid UTF-8 with U+FFFD. A JSON string holding the raw bytes
// would make a later dump() throw.
nlohmann::ordered_json textJson(const QByteArray& bytes)
{
  return QString::fromUtf8(bytes).toStdString();
}

// An error body: JSON when it is JSON, else its text, null when empty.
nlohmann::ordered_json lenientBody(const QByteArray& bytes)
{
  if (bytes.trimmed().isEmpty()) return nullptr;
  auto parsed = parseJson(bytes.constData(), bytes.constData() + bytes.size());
  // A proxy's HTML error page, for instance, is kept as a JSON string and can still be shown or
  // logged.
  if (parsed.is_discarded()) return textJson(bytes);
  return parsed;
}

// Qt can finish an answer whose connection closed before its declared length
// arrived as if it were whole (which of the two it reports is a race), so a
// body shorter than its Content-Length is checked here. Qt drops that header
// itself when it unpacks a compressed body, whose length it would not match.
bool answerCutShort(const QNetworkReply& reply, qsizetype bodyBytes)
{
  // The answer to a HEAD declares the length of a body it does not carry, so it would look cut
  // short each time.
  if (reply.operation() == QNetworkAccessManager::HeadOperation || !reply.hasRawHeader("Content-Length")) return false;
  bool ok = false;
  const qint64 declared = reply.rawHeader("Content-Length").trimmed().toLongLong(&ok);
  // Declared 500 with 320 received is cut short; a length that is not a number proves nothing and
  // gives false.
  return ok && bodyBytes < declared;
}

HttpHeaders replyHeaders(const QNetworkReply& reply)
{
  HttpHeaders headers;
  for (const auto& [name, value] : reply.rawHeaderPairs()) headers.set(name, value);
  return headers;
}

// The address is kept without query, fragment and user info, so "/orders?phone=5" is recorded as
// "/orders". The copied request still holds its query and body, so take care when writing out a
// whole error.
TransportError makeError(TransportErrorKind kind, TransportErrorCause cause, QString message,
                         const HttpRequestOptions& options, const QUrl& url)
{
  TransportError err;
  err.kind = kind;
  err.cause = cause;
  err.message = std::move(message);
  err.request = options;
  err.url = url.adjusted(QUrl::RemoveQuery | QUrl::RemoveFragment | QUrl::RemoveUserInfo);
  return err;
}

TransportError closedError(const HttpRequestOptions& options, const QUrl& url)
{
  return makeError(TransportErrorKind::cancel, TransportErrorCause::none, QStringLiteral("client closed"), options,
                   url);
}

}  // namespace

HttpInterceptor::~HttpInterceptor() = default;

QCoro::Task<void> HttpInterceptor::onRequest(HttpRequestOptions&) { co_return; }

QCoro::Task<void> HttpInterceptor::onResponse(HttpResponse&) { co_return; }

// The default hooks change nothing. This one hands the same error back, which runChain() reads as
// "not recovered" and takes to the next interceptor.
QCoro::Task<HttpResult> HttpInterceptor::onError(TransportError error) { co_return HttpResult(std::move(error)); }

HttpClient::HttpClient(HttpClientSettings settings, QObject* parent)
    : QObject(parent),
      settings_(std::move(settings)),
      closing_(std::make_unique<AsyncNotifier>()),
      manager_(new QNetworkAccessManager(this))
{
  manager_->setCookieJar(new NoCookieJar(manager_));
  manager_->setRedirectPolicy(QNetworkRequest::SameOriginRedirectPolicy);
  // Zero turns off Qt's own transfer time-out. TransferWatch keeps the time instead, because it
  // can say which phase ran out.
  manager_->setTransferTimeout(0);
}

HttpClient::~HttpClient()
{
  // The replies die with the manager, and with them any wake-up queued on
  // them: every waiting request is told here instead, and ends as a cancel
  // when its coroutine resumes (without touching this client).
  for (QNetworkReply* reply : manager_->findChildren<QNetworkReply*>())
    if (!reply->isFinished()) reply->abort();
  // Emitted from the destructor's body, while the members still exist: the handler in send() calls
  // urlFor(), which reads settings_.
  emit closing_->fired();
}

void HttpClient::addInterceptor(std::shared_ptr<HttpInterceptor> interceptor)
{
  // Null is dropped here and in insertInterceptor(), so runChain() can call each entry without a
  // test.
  if (interceptor) interceptors_.append(std::move(interceptor));
}

void HttpClient::insertInterceptor(qsizetype index, std::shared_ptr<HttpInterceptor> interceptor)
{
  if (!interceptor) return;
  // The index is held to the list: with three entries, -1 inserts at the front and 99 at the end.
  interceptors_.insert(qBound<qsizetype>(0, index, interceptors_.size()), std::move(interceptor));
}

void HttpClient::removeInterceptor(const HttpInterceptor* interceptor)
{
  // Requests already under way keep their own copy of the list, so a removed interceptor can still
  // be called for them.
  interceptors_.removeIf([&](const auto& p) { return p.get() == interceptor; });
}

// Returns what is wrong, or nothing for a usable path. It expects the query to be split off
// already, since an address or a "#" inside a query value would otherwise be refused as part of
// the path.
std::optional<QString> HttpClient::pathProblem(const QString& path)
{
  if (path.isEmpty()) return QStringLiteral("empty path");
  if (path.contains(QLatin1String("://"))) return QStringLiteral("an address in place of a path");
  if (path.contains(QLatin1Char('#'))) return QStringLiteral("a fragment in the path");
  // Just one leading slash is dropped: "//x" leaves an empty first segment and is refused, and so
  // is "/" alone.
  QString p = path.startsWith(QLatin1Char('/')) ? path.mid(1) : path;
  const QStringList segments = p.split(QLatin1Char('/'));
  for (const QString& s : segments) {
    // An empty segment is an id that was left out ("/store/branch/" + "").
    if (s.isEmpty()) return QStringLiteral("an empty path segment");
    if (s == QLatin1String(".") || s == QLatin1String("..") || s.compare(QLatin1String("%2e"), Qt::CaseInsensitive) == 0 ||
        s.compare(QLatin1String("%2e%2e"), Qt::CaseInsensitive) == 0)
      return QStringLiteral("a dot segment in the path");
  }
  return std::nullopt;
}

// Moves a query written into the path to options.query, decoded, so that encodeQuery() later
// encodes it exactly once. "/a?x=1%202&flag" with a given item y=3 becomes path "/a" and the items
// x="1 2", flag="" and y="3", in that order. A part is cut at its first "=", so "x=a=b" has the
// value "a=b".
void HttpClient::splitPathQuery(HttpRequestOptions& options)
{
  const qsizetype q = options.path.indexOf(QLatin1Char('?'));
  if (q < 0) return;
  const QString query = options.path.mid(q + 1);
  options.path.truncate(q);
  HttpQuery items;
  for (const QString& part : query.split(QLatin1Char('&'), Qt::SkipEmptyParts)) {
    const qsizetype eq = part.indexOf(QLatin1Char('='));
    const QString key = eq < 0 ? part : part.left(eq);
    const QString value = eq < 0 ? QString() : part.mid(eq + 1);
    items.append({QUrl::fromPercentEncoding(key.toUtf8()), QUrl::fromPercentEncoding(value.toUtf8())});
  }
  items.append(options.query);
  options.query = std::move(items);
}

std::optional<QUrl> HttpClient::urlFor(const HttpRequestOptions& options) const
{
  // Checked again although send() has done so: an interceptor may have changed the path since.
  if (pathProblem(options.path)) return std::nullopt;
  // Base and path are joined as plain text, so the base address must come without a slash at its
  // end.
  const QString path = options.path.startsWith(QLatin1Char('/')) ? options.path : QLatin1Char('/') + options.path;
  QUrl url(settings_.baseUrl + path, QUrl::TolerantMode);
  if (!url.isValid()) return std::nullopt;
  if (!options.query.isEmpty()) url.setQuery(encodeQuery(options.query), QUrl::TolerantMode);
  return url;
}

// The options are taken by value because the coroutine outlives the call. A refused path ends
// here, before an interceptor sees the request.
QCoro::Task<HttpResult> HttpClient::send(HttpRequestOptions options)
{
  splitPathQuery(options);
  if (const auto problem = pathProblem(options.path)) {
    co_return makeError(TransportErrorKind::unknown, TransportErrorCause::invalidRequest,
                        QStringLiteral("request refused: ") + *problem, options, QUrl());
  }

  // The caller waits for whichever comes first: the chain's result, or the
  // client going away (an interceptor may be waiting on something else, such
  // as a token refresh on another client, that outlives this one).
  auto out = std::make_shared<detail::SharedOutcome<HttpResult>>();
  // The cancel carries the request without its body (which may be large).
  HttpBody body = std::move(options.body);
  HttpRequestOptions head = options;
  options.body = std::move(body);
  // Weak: the connection lives as long as the client, the outcome only as
  // long as this request. The address is read from the request only if the
  // client does close first, not for every request that ends as it should.
  auto onClosed = [this, weak = std::weak_ptr(out), head = std::move(head)] {
    const auto o = weak.lock();
    if (!o || o->done) return;
    o->value.emplace(closedError(head, urlFor(head).value_or(QUrl())));
    o->finish();
  };
  // Connected before the chain starts, so a client that closes during the first hook is heard too.
  // With the outcome's notifier as context, the connection goes when the outcome does.
  QObject::connect(closing_.get(), &AsyncNotifier::fired, out->notifier.get(), onClosed);
  detail::settleInto(runChain(std::move(options)), out);
  // Read now: the client may be gone once the outcome is in.
  const auto wordings = settings_.refusalWordings;
  co_await out->wait();
  // An exception thrown in the chain, by an interceptor for instance, goes on to the caller
  // instead of being lost in the detached task.
  if (out->error) std::rethrow_exception(out->error);
  HttpResult result(std::move(*out->value));
  // Wordings already set on the error win; the client's are a fallback. From the wait on, only
  // locals are used.
  if (!result.ok() && !result.error().refusalWordings) result.error().refusalWordings = wordings;
  co_return result;
}

QCoro::Task<HttpResult> HttpClient::runChain(HttpRequestOptions options)
{
  QPointer<HttpClient> self(this);
  // The copy keeps the interceptors alive and the loops steady when the client's list changes, or
  // the client goes, during a wait. Requests, answers and errors run through it in the same order,
  // not reversed.
  const auto chain = interceptors_;
  for (const auto& interceptor : chain) {
    co_await interceptor->onRequest(options);
    if (!self) co_return closedError(options, QUrl());
  }

  HttpResult result = co_await transmit(std::move(options));
  // Gone meanwhile: the caller has its cancel already; no hook runs for a
  // client that is no more.
  if (!self) co_return result;
  if (result.ok()) {
    // Reached by 2xx answers straight from transmit(); a result that onError() recovers below does
    // not come through these hooks.
    for (const auto& interceptor : chain) co_await interceptor->onResponse(result.response());
    co_return result;
  }
  for (const auto& interceptor : chain) {
    result = co_await interceptor->onError(std::move(result.error()));
    // An interceptor that recovers, say by repeating the request, ends the loop with its result;
    // otherwise the next one gets the error this one returned, which may be a changed one.
    if (result.ok() || !self) break;
  }
  co_return result;
}

QCoro::Task<HttpResult> HttpClient::transmit(HttpRequestOptions options)
{
  const auto url = urlFor(options);
  if (!url) {
    co_return makeError(TransportErrorKind::unknown, TransportErrorCause::invalidRequest,
                        QStringLiteral("request refused: invalid address"), options, QUrl());
  }
  // A token cancelled earlier has already emitted its signal, so the watch made below would not
  // hear it and the request would go out.
  if (options.cancelToken && options.cancelToken->isCancelled()) {
    co_return makeError(TransportErrorKind::cancel, TransportErrorCause::none, QStringLiteral("cancelled"), options,
                        *url);
  }

  QNetworkRequest request(*url);
  request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::SameOriginRedirectPolicy);
  request.setAttribute(QNetworkRequest::ConnectionCacheExpiryTimeoutSecondsAttribute,
                       settings_.idleConnectionSeconds);
  request.setAttribute(QNetworkRequest::CookieLoadControlAttribute, QNetworkRequest::Manual);
  request.setAttribute(QNetworkRequest::CookieSaveControlAttribute, QNetworkRequest::Manual);
  request.setTransferTimeout(0);
  for (const auto& [name, value] : options.headers.entries()) request.setRawHeader(name, value);

  QNetworkReply* raw = nullptr;
  if (const auto* json = std::get_if<nlohmann::ordered_json>(&options.body)) {
    if (!options.headers.has("Content-Type")) request.setRawHeader("Content-Type", "application/json");
    // The `replace` handler writes U+FFFD for invalid UTF-8, where the default one would throw and
    // end the request with an exception.
    const std::string text = json->dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
    raw = manager_->sendCustomRequest(request, options.method, QByteArray::fromStdString(text));
  } else if (const auto* form = std::get_if<HttpFormBody>(&options.body)) {
    auto* multi = new QHttpMultiPart(QHttpMultiPart::FormDataType);
    for (const auto& [name, value] : form->fields) {
      QHttpPart part;
      QString escaped = name;
      // A bare quote would end the quoted name early: a"b is sent as a%22b.
      escaped.replace(QLatin1Char('"'), QStringLiteral("%22"));
      part.setHeader(QNetworkRequest::ContentDispositionHeader,
                     QStringLiteral("form-data; name=\"%1\"").arg(escaped));
      part.setBody(value.toUtf8());
      multi->append(part);
    }
    raw = manager_->sendCustomRequest(request, options.method, multi);
    // Qt reads the parts while it uploads, so they must live as long as the reply; as its child
    // they are freed with it.
    multi->setParent(raw);
  } else if (const auto* bytes = std::get_if<QByteArray>(&options.body)) {
    // Raw bytes get no Content-Type from here; the caller's headers have to name it.
    raw = manager_->sendCustomRequest(request, options.method, *bytes);
  } else if (options.method == "GET") {
    raw = manager_->get(request);
  } else if (options.method == "HEAD") {
    raw = manager_->head(request);
  } else if (options.method == "DELETE") {
    raw = manager_->deleteResource(request);
  } else {
    raw = manager_->sendCustomRequest(request, options.method);
  }

  QPointer<QNetworkReply> reply(raw);
  QPointer<HttpClient> self(this);
  // Matched by the decrement after the wait, which is skipped when the client, and the counter
  // with it, is gone.
  ++inFlight_;
  // Lives in this frame, so its connections and timer end with the request. A time-out given in
  // the call goes before the client's setting.
  TransferWatch watch(raw, options.hasBody(), options.connectTimeoutMs.value_or(settings_.connectTimeoutMs),
                      options.sendTimeoutMs.value_or(settings_.sendTimeoutMs),
                      options.receiveTimeoutMs.value_or(settings_.receiveTimeoutMs), options.cancelToken.get(), phases_);
  // Awaited on a notifier of this frame, not on the reply: a wake-up queued
  // on the reply is lost when the reply dies with the client. It fires once,
  // when the reply finishes or the client closes, whichever is first.
  AsyncNotifier wake;
  bool woken = false;
  const auto fire = [&wake, &woken] {
    if (woken) return;
    woken = true;
    emit wake.fired();
  };
  QObject::connect(raw, &QNetworkReply::finished, &wake, fire);
  QObject::connect(closing_.get(), &AsyncNotifier::fired, &wake, fire);
  // A reply that has finished by now will not emit the signal again, and waiting for it would
  // hang.
  if (!raw->isFinished()) co_await qCoro(&wake, &AsyncNotifier::fired);
  if (self) --self->inFlight_;
  // The reply is gone when the manager was destroyed before this coroutine resumed; raw must not
  // be used from here on.
  if (!reply) {
    co_return makeError(TransportErrorKind::cancel, TransportErrorCause::none, QStringLiteral("client closed"),
                        options, *url);
  }
  // The deletion waits for the event loop, so the reads below still find the reply. Do not add a
  // co_await after this line without holding on to what is needed.
  reply->deleteLater();

  // A cancelled or timed-out reply was aborted, and Qt warns of each read
  // of it: the log of a till whose line is down filled with them.
  if (watch.cancelled) {
    co_return makeError(TransportErrorKind::cancel, TransportErrorCause::none, QStringLiteral("cancelled"), options,
                        *url);
  }
  if (watch.timedOut) {
    co_return makeError(*watch.timedOut, TransportErrorCause::none,
                        transportErrorKindName(*watch.timedOut) + QStringLiteral(" elapsed"), options, *url);
  }
  const QByteArray body = reply->readAll();
  // A short body that Qt called whole is given the error Qt uses for a closed connection, so both
  // outcomes of that race take the same way below.
  const auto qtError = reply->error() == QNetworkReply::NoError && answerCutShort(*reply, body.size())
                           ? QNetworkReply::RemoteHostClosedError
                           : reply->error();
  const QVariant statusAttr = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
  // 0 means that no status arrived, so the failure has to be described by Qt's error alone.
  const int status = statusAttr.isValid() ? statusAttr.toInt() : 0;

  // Comes before the general errors, because Qt reports this as a failed handshake, which
  // networkError() would turn into the kind unknown.
  if (watch.certificateFailed) {
    co_return makeError(TransportErrorKind::badCertificate, TransportErrorCause::tlsHandshake,
                        QStringLiteral("the server's certificate was not accepted"), options, *url);
  }
  const bool success = status >= 200 && status < 300;
  // A connection that broke during a success answer leaves nothing usable; one
  // that broke during an error answer still said its status (the cut body is
  // dropped below). Which of the two errors Qt reports then is a race.
  const bool brokenMidAnswer = qtError != QNetworkReply::NoError && isNetworkLayerError(qtError);
  // A refused connection (status 0) and a 200 that broke off become network errors. A 404 also
  // carries a Qt error but has a status and is no broken success, so it goes on and becomes a
  // badResponse; so does a 500 that broke off, with null data.
  if (qtError != QNetworkReply::NoError && (status <= 0 || (brokenMidAnswer && success))) {
    TransportError err = networkError(qtError, watch.connected);
    err.request = std::move(options);
    err.url = url->adjusted(QUrl::RemoveQuery | QUrl::RemoveFragment | QUrl::RemoveUserInfo);
    co_return err;
  }

  HttpResponse response;
  response.status = status;
  response.headers = replyHeaders(*reply);

  if (!success) {
    response.data = brokenMidAnswer ? nlohmann::ordered_json() : lenientBody(body);
    // makeError() copies the options, so it must run before they are moved into the response.
    TransportError err = makeError(TransportErrorKind::badResponse, TransportErrorCause::none,
                                   QStringLiteral("status %1").arg(status), options, *url);
    response.request = std::move(options);
    err.response = std::move(response);
    co_return err;
  }

  switch (options.responseType) {
    case ResponseType::bytes: response.bytes = body; break;
    case ResponseType::text: response.data = textJson(body); break;
    case ResponseType::json:
      // An empty body, such as that of a 204, is a success with the data left as it was made, not
      // a JSON failure.
      if (!body.trimmed().isEmpty()) {
        response.data = parseJson(body.constData(), body.constData() + body.size());
        if (response.data.is_discarded()) {
          TransportError err = makeError(TransportErrorKind::unknown, TransportErrorCause::undecodableBody,
                                         QStringLiteral("the answer is not JSON"), options, *url);
          // A discarded value is no usable JSON, so null takes its place; status and headers stay
          // with the error for the caller.
          response.data = nullptr;
          response.request = std::move(options);
          err.response = std::move(response);
          co_return err;
        }
      }
      break;
  }
  response.request = std::move(options);
  co_return response;
}

// Like the three methods below, it awaits send() and does not just start it, so splitting, checks
// and interceptors apply here too.
QCoro::Task<HttpResult> HttpClient::get(QString path, HttpQuery query, HttpHeaders headers, HttpCallOptions call)
{
  co_return co_await send(call.request("GET", std::move(path), std::move(headers), {}, std::move(query)));
}

QCoro::Task<HttpResult> HttpClient::post(QString path, HttpBody body, HttpHeaders headers, HttpCallOptions call)
{
  co_return co_await send(call.request("POST", std::move(path), std::move(headers), std::move(body)));
}

QCoro::Task<HttpResult> HttpClient::put(QString path, HttpBody body, HttpHeaders headers, HttpCallOptions call)
{
  co_return co_await send(call.request("PUT", std::move(path), std::move(headers), std::move(body)));
}

// With a body, transmit() sends the DELETE as a custom request; without one, it uses Qt's own
// deleteResource().
QCoro::Task<HttpResult> HttpClient::deleteResource(QString path, HttpBody body, HttpHeaders headers,
                                                   HttpCallOptions call)
{
  co_return co_await send(call.request("DELETE", std::move(path), std::move(headers), std::move(body)));
}

}  // namespace vel
