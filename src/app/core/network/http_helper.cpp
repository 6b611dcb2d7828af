#include "core/network/http_helper.h"

#include <QCoroFuture>
#include <QCoroTask>
#include <QtCore/QCoreApplication>
#include <QtCore/QPointer>

#include "core/async/async.h"
#include "core/env/app_environment.h"
#include "core/env/app_info.h"
#include "core/helpers/cache_helper.h"
#include "core/network/api_language.h"
#include "core/env/device_identity.h"
#include "core/network/store_sync_only.h"
#include "core/time/clock.h"
#include "core/utils/json_readers.h"
#include "core/observability/report_caught.h"

#include <vector>

namespace vel {

namespace {

using Json = nlohmann::ordered_json;

constexpr qint64 kPinScreenGapMs = 3000;
constexpr qint64 kRotationMarginSeconds = 86399;

}  // namespace

// The result of the shared refresh. SingleFlight hands its one stored value to
// every waiter with co_return, and QCoro 0.8 moves from a co_return'ed lvalue,
// so every waiter after the first would read an emptied token: moving this
// copies.
struct HttpRefreshResult {
  std::optional<QString> token;
  HttpRefreshResult() = default;
  HttpRefreshResult(std::optional<QString> t) : token(std::move(t)) {}
  HttpRefreshResult(const HttpRefreshResult&) = default;
  HttpRefreshResult(HttpRefreshResult&& o) noexcept : token(o.token) {}
  HttpRefreshResult& operator=(const HttpRefreshResult&) = default;
  HttpRefreshResult& operator=(HttpRefreshResult&& o) noexcept
  {
    token = o.token;
    return *this;
  }
};

struct HttpHelperState {
  // Held weakly: work that outlives the helper finds the store gone too.
  QPointer<CacheHelper> prefs;
  QPointer<HttpClient> client;
  QPointer<HttpClient> bare;
  bool initialized = false;
  // Made before its store was open: the stored facts wait for init().
  bool awaitingStore = false;
  QString baseUrl;

  std::optional<QString> version;
  std::optional<QString> build;
  std::optional<QString> platform;
  std::optional<QString> installSource;
  std::optional<QString> rawInstallSource;
  std::optional<QString> deviceId;

  std::unique_ptr<SingleFlight<HttpRefreshResult>> refresh = std::make_unique<SingleFlight<HttpRefreshResult>>();
  bool refreshRefused = false;
  std::optional<RefusalInfo> lastRefusal;
  std::optional<QString> refusedToken;
  std::optional<qint64> lastPinOpeningMs;

  std::shared_ptr<HttpHelperEvents> events;
  std::shared_ptr<HttpSessionPort> sessionPort;
  std::vector<std::shared_ptr<HttpReplyListener>> replyListeners;

  HttpHelperEvents& told()
  {
    static HttpHelperEvents nobody;
    return events ? *events : nobody;
  }
};

namespace {

using HelperStatePtr = std::shared_ptr<HttpHelperState>;
using WeakHelperState = std::weak_ptr<HttpHelperState>;

std::optional<QString> text(const Json& body, const char* key)
{
  const Json& v = jsonField(body, key);
  if (v.is_null() || v.is_object() || v.is_array()) return std::nullopt;
  auto s = coerceString(v);
  if (!s) return std::nullopt;
  *s = s->trimmed();
  if (s->isEmpty()) return std::nullopt;
  return s;
}

std::optional<QString> codeOf(const Json& body)
{
  const Json& v = jsonField(body, "code");
  if (v.is_null() || v.is_object() || v.is_array()) return std::nullopt;
  return coerceString(v);
}

// The token in a "Bearer ..." header; empty when there is none.
QString bearerToken(const std::optional<QByteArray>& header)
{
  if (!header) return QString();
  const QByteArray v = header->trimmed();
  if (!v.startsWith("Bearer")) return QString();
  return QString::fromUtf8(v.mid(6)).trimmed();
}

QByteArray bearer(const QString& token) { return "Bearer " + token.toUtf8(); }

void putBranch(const CacheHelper* prefs, HttpHeaders& h)
{
  if (!prefs) return;
  if (const auto branch = prefs->getDataString(Keys::kBranchId)) h.set("X-Branch-Id", branch->toUtf8());
}

// The store's "lang", so that a helper asks in its own till's language.
QByteArray acceptLanguageIn(const CacheHelper* prefs)
{
  return (prefs ? Keys::apiAcceptLanguage(*prefs) : Keys::apiAcceptLanguage()).toUtf8();
}

// The environment chosen in the store; production without one.
QString baseUrlFor(const CacheHelper* prefs)
{
  return prefs ? ApiConfig::apiBaseUrl(*prefs) : ApiConfig::apiBaseUrl(AppEnvironment::prod);
}

QString tokenIn(const CacheHelper* prefs)
{
  return prefs ? prefs->getDataString(Keys::kToken).value_or(QString()) : QString();
}

// The work a helper starts holds its state, never the helper: a helper that
// goes (its root with it) leaves that work writing into state nobody reads.
QCoro::Task<void> loadPackageInfo(WeakHelperState weak, AppInfo source)
{
  std::optional<PackageInfo> info;
  try {
    info = co_await source.packageInfo();
  } catch (...) {
    reportCaught(u"reading the package information");
  }
  const HelperStatePtr s = weak.lock();
  if (!info || !s) co_return;
  s->version = info->version;
  s->build = info->buildNumber;
  s->platform = QString::fromLatin1(kTillPlatform);
  s->installSource = QStringLiteral("download_page");
  // This platform reports no installer store: no raw install source.
}

QCoro::Task<std::optional<QString>> loadDeviceId(HelperStatePtr s)
{
  // co_return of an lvalue moves from it in QCoro 0.8: hand out copies.
  if (s->deviceId) co_return std::optional<QString>(s->deviceId);
  QString id;
  const QPointer<CacheHelper> prefs = s->prefs;
  if (!prefs) co_return std::optional<QString>(s->deviceId);
  try {
    id = co_await DeviceIdentity::id(*prefs);
  } catch (...) {
    reportCaught(u"reading the device id");
  }
  if (!id.isEmpty()) s->deviceId = id;
  co_return std::optional<QString>(s->deviceId);
}

QCoro::Task<void> startDeviceIdLoad(HelperStatePtr s) { co_await loadDeviceId(std::move(s)); }

HttpClient& helperBareClientOf(const HelperStatePtr& s);

QCoro::Task<HttpRefreshResult> doRefresh(HelperStatePtr s)
{
  const QString token = tokenIn(s->prefs);
  // The back end already refused this very token: asking again only repeats
  // the refusal (late 401s of requests sent before it would each ask).
  if (!token.isEmpty() && s->refusedToken == token) co_return HttpRefreshResult();
  s->refreshRefused = false;
  s->lastRefusal.reset();
  if (token.isEmpty()) co_return HttpRefreshResult();

  const auto device = co_await loadDeviceId(s);

  HttpRequestOptions o;
  o.method = "POST";
  o.path = QStringLiteral("/auth/user/refresh");
  o.headers.set("Authorization", bearer(token));
  o.headers.set("Accept", "application/json");
  o.headers.set("X-App-Type", "pos");
  if (device) o.headers.set("X-Device-Id", device->toUtf8());
  const QPointer<HttpClient> bare = &helperBareClientOf(s);
  HttpResult r = co_await bare->send(std::move(o));
  // Its helper went meanwhile: the client was dropped with it.
  if (!bare) co_return HttpRefreshResult();

  if (r.ok()) {
    const Json& fresh = jsonField(r.data(), "access_token");
    if (fresh.is_string() && !fresh.get_ref<const std::string&>().empty()) {
      const QString t = QString::fromStdString(fresh.get_ref<const std::string&>());
      // A store that went meanwhile went with its till: nothing to keep.
      if (const QPointer<CacheHelper> prefs = s->prefs) co_await prefs->putString(Keys::kToken, t);
      co_return HttpRefreshResult(t);
    }
    co_return HttpRefreshResult();
  }
  const auto status = r.error().status();
  if (r.error().kind == TransportErrorKind::badResponse && status && (*status == 401 || *status == 403)) {
    s->refreshRefused = true;
    s->lastRefusal = RefusalInfo::fromBody(r.error().body());
    s->refusedToken = token;
  }
  co_return HttpRefreshResult();
}

QCoro::Task<std::optional<QString>> sharedRefresh(HelperStatePtr s)
{
  // A named factory: g++ 12 destroys a capturing lambda made inside a
  // co_await expression twice, which would release the state twice.
  const auto start = [s] { return doRefresh(s); };
  const HttpRefreshResult result = co_await s->refresh->run(start);
  co_return result.token;
}

// Ends the session with the best refusal known. A session that is already
// gone (no token stored) is not ended again: refusals of requests sent before
// the end arrive after it.
QCoro::Task<void> forceLogout(HelperStatePtr s, std::optional<RefusalInfo> given)
{
  const auto& last = s->lastRefusal;
  std::optional<RefusalInfo> chosen;
  if (last && last->isSpecific())
    chosen = last;
  else if (given)
    chosen = given;
  else
    chosen = last;
  if (tokenIn(s->prefs).isEmpty()) co_return;
  const std::shared_ptr<HttpSessionPort> port = s->sessionPort;
  if (!port) co_return;
  if (chosen)
    co_await port->forceSignOut(chosen->code, chosen->reason, chosen->message);
  else
    co_await port->forceSignOut(std::nullopt, std::nullopt, std::nullopt);
}

QCoro::Task<void> forceLogoutForDeviceOn(HelperStatePtr s, Json body)
{
  const auto refusal = RefusalInfo::fromBody(body);
  const QString code = refusal && refusal->code ? *refusal->code : QStringLiteral("device_revoked");
  const std::optional<QString> message = refusal ? refusal->message : std::nullopt;
  const std::shared_ptr<HttpSessionPort> port = s->sessionPort;
  if (port) co_await port->forceSignOut(code, std::nullopt, message);
}

void openPinChange(HttpHelperState& s)
{
  const qint64 now = Clock::nowMs();
  if (s.lastPinOpeningMs && now - *s.lastPinOpeningMs < kPinScreenGapMs) return;
  const std::shared_ptr<HttpSessionPort> port = s.sessionPort;
  if (!port) return;
  const std::optional<QString> current = port->currentPath();
  if (!current) return;
  const QString& path = *current;
  if (path == QLatin1String("/pinCodeScreen") || path == QLatin1String("/LoginScreen") ||
      path == QLatin1String("/splash"))
    return;
  s.lastPinOpeningMs = now;
  try {
    port->go(QStringLiteral("/pinCodeScreen"));
  } catch (...) {
    reportCaught(u"opening the PIN screen for a PIN change");
  }
}

bool isCredentialCode(const std::optional<QString>& code)
{
  if (!code) return false;
  for (const char* c : {"invalid_pos_pin", "pos_pin_locked", "invalid_password", "invalid_current_password",
                        "invalid_credentials", "invalid_supervisor_pin"})
    if (*code == QLatin1String(c)) return true;
  return false;
}

HttpRequestOptions markedRetry(const HttpRequestOptions& request, const QString& token)
{
  HttpRequestOptions again = request;
  again.extra.insert(QString::fromLatin1(HttpHelper::kRetryMark), true);
  again.headers.set("Authorization", bearer(token));
  return again;
}

// The shared client's own rules. It holds its helper's state weakly: the
// state owns the client that owns these hooks, and a call under way holds the
// state for as long as it runs.
class HelperHooks : public HttpInterceptor {
 public:
  explicit HelperHooks(WeakHelperState state) : state_(std::move(state)) {}

  QCoro::Task<void> onRequest(HttpRequestOptions& options) override
  {
    const HelperStatePtr s = state_.lock();
    if (!s) co_return;
    if (s->refresh->isRunning() && !options.path.contains(QLatin1String("/auth/user/refresh"))) {
      const auto auth = options.headers.value("Authorization");
      if (auth && auth->startsWith("Bearer ")) {
        const auto fresh = co_await sharedRefresh(s);
        if (fresh && !fresh->isEmpty()) options.headers.set("Authorization", bearer(*fresh));
      }
    }
    // "Bearer " with nothing after it is no credential at all.
    if (const auto auth = options.headers.value("Authorization"); auth && bearerToken(auth).isEmpty() &&
                                                                  auth->trimmed().startsWith("Bearer"))
      options.headers.remove("Authorization");

    HttpHeaders& h = options.headers;
    h.set("X-App-Type", "pos");
    if (s->deviceId) h.set("X-Device-Id", s->deviceId->toUtf8());
    h.setIfAbsent("Accept", "application/json");
    h.setIfAbsent("Accept-Language", acceptLanguageIn(s->prefs));
    if (s->version) h.set("X-App-Version", s->version->toUtf8());
    if (s->build) h.set("X-App-Build", s->build->toUtf8());
    if (s->platform) h.set("X-App-Platform", s->platform->toUtf8());
    if (s->installSource) h.set("X-App-Install-Source", s->installSource->toUtf8());
    if (s->rawInstallSource) h.set("X-App-Install-Source-Raw", s->rawInstallSource->toUtf8());
    if (const CacheHelper* prefs = s->prefs) {
      if (const auto store = prefs->getDataString(Keys::kStoreId); store && !store->isEmpty())
        h.set("X-Store-Id", store->toUtf8());
      // A request that names its own branch (a sale queued under another
      // one) keeps it.
      if (const auto branch = prefs->getDataString(Keys::kBranchId); branch && !branch->isEmpty())
        h.setIfAbsent("X-Branch-Id", branch->toUtf8());
    }
  }

  QCoro::Task<void> onResponse(HttpResponse& response) override
  {
    const HelperStatePtr s = state_.lock();
    if (!s) co_return;
    s->told().apiAnswered();
    if (StoreSyncOnly* paused = s->told().syncOnly();
        paused && paused->until() && !StoreSyncOnly::isSyncPath(response.request.path))
      paused->clear();
    // A listener added while this runs waits for the next answer.
    const auto listeners = s->replyListeners;
    for (const auto& listener : listeners) {
      try {
        listener->onReply(response);
      } catch (...) {
        reportCaught(u"noting order stamps from an answer");
      }
    }
    co_return;
  }

  QCoro::Task<HttpResult> onError(TransportError error) override
  {
    const HelperStatePtr s = state_.lock();
    if (!s) co_return error;
    if (!error.response) {
      switch (error.kind) {
        case TransportErrorKind::connectionTimeout:
        case TransportErrorKind::sendTimeout:
        case TransportErrorKind::receiveTimeout:
        case TransportErrorKind::unknown:
          s->told().apiFailed(false, error.url);
          break;
        case TransportErrorKind::connectionError:
          s->told().apiFailed(true, error.url);
          break;
        default: break;
      }
    }
    if (error.kind != TransportErrorKind::badResponse || !error.response) co_return error;
    switch (error.response->status) {
      case 426:
        try {
          s->told().upgradeRequired(error.body());
        } catch (...) {
          reportCaught(u"the update-required gate");
        }
        co_return error;
      case 401: co_return co_await on401(s, std::move(error));
      case 403: co_return co_await on403(s, std::move(error));
      default: co_return error;
    }
  }

 private:
  static QCoro::Task<HttpResult> on401(HelperStatePtr s, TransportError error)
  {
    const Json body = error.body();
    if (isCredentialCode(codeOf(body))) co_return error;

    const HttpRequestOptions& request = error.request;
    const auto sentAuth = request.headers.value("Authorization");
    // Without a bearer token, or on a sign-in, one-time-code or reset call,
    // a 401 refuses the credentials typed in: there is no session to renew
    // or to end.
    if (bearerToken(sentAuth).isEmpty() || HttpHelper::isCredentialPath(request.path)) co_return error;

    const bool retried = request.extra.value(QString::fromLatin1(HttpHelper::kRetryMark)).toBool();
    const bool authPath = request.path.contains(QLatin1String("/auth/user/refresh"));
    const bool pinPath = request.path.contains(QLatin1String("/pos-pin"));

    // A retry goes out only on the client that sent the request: once that
    // one is gone its caller has ended, and nobody waits for the answer.
    const QPointer<HttpClient> owner = s->client;
    if (!retried && !authPath && owner) {
      const QString stored = tokenIn(s->prefs);
      if (!stored.isEmpty() && *sentAuth != bearer(stored)) {
        // The token changed while this request was out: try once with the new one.
        HttpResult again = co_await owner->send(markedRetry(request, stored));
        if (again.ok()) co_return again;
        if (again.error().kind != TransportErrorKind::badResponse || again.error().status() != 401) co_return again;
        // A 401 there has already ended the session in the retry's own pass.
      }
      const auto fresh = co_await sharedRefresh(s);
      if (!owner) co_return error;
      if (fresh && !fresh->isEmpty()) {
        HttpResult again = co_await owner->send(markedRetry(request, *fresh));
        if (again.ok()) co_return again;
        if (pinPath) co_return again;
      }
    }

    if (pinPath) {
      // The PIN screen reads this as a connection problem and checks the PIN
      // offline; a PIN call never ends the session.
      if (!s->refreshRefused && !retried) {
        error.kind = TransportErrorKind::connectionError;
        error.cause = TransportErrorCause::socket;
        error.message = QStringLiteral("session refresh unavailable");
        error.response.reset();
      }
      co_return error;
    }
    if (retried || authPath || s->refreshRefused) co_await forceLogout(s, RefusalInfo::fromBody(body));
    co_return error;
  }

  static QCoro::Task<HttpResult> on403(HelperStatePtr s, TransportError error)
  {
    const Json body = error.body();
    if (StoreSyncOnly* paused = s->told().syncOnly(); paused && paused->markFrom(body)) co_return error;
    const auto code = codeOf(body);
    if (code == QStringLiteral("pin_change_required")) {
      openPinChange(*s);
      co_return error;
    }
    if (code == QStringLiteral("device_revoked") || code == QStringLiteral("device_pending")) {
      const HttpRequestOptions& request = error.request;
      // On a sign-in call the refusal is the sign-in screen's to show.
      const bool signIn = request.path.contains(QLatin1String("/auth/user/login")) ||
                          HttpHelper::isCredentialPath(request.path) ||
                          bearerToken(request.headers.value("Authorization")).isEmpty();
      // A session that is already gone is not ended twice.
      if (!signIn && !tokenIn(s->prefs).isEmpty()) co_await forceLogoutForDeviceOn(s, body);
    }
    co_return error;
  }

  WeakHelperState state_;
};

HttpClientSettings settingsFor(const QString& baseUrl, HttpHelperState& state)
{
  HttpClientSettings s;
  s.baseUrl = baseUrl;
  s.refusalWordings = state.told().refusalWordings();
  return s;
}

// What the helper reads from its store: the environment's address, the
// device id, and the error reporter started with that address.
void readStoredFacts(const HelperStatePtr& s)
{
  s->awaitingStore = false;
  startDeviceIdLoad(s);
  s->told().clientStarting(s->baseUrl);
}

void initState(const HelperStatePtr& s)
{
  if (s->initialized) return;
  s->initialized = true;
  s->baseUrl = baseUrlFor(s->prefs);
  loadPackageInfo(s, s->told().appInfo());
  // Wired before the start-up opened the store: nothing read now would be
  // the stored one (an empty device id would make a new one). The start-up's
  // init reads them once the store is open.
  if (s->prefs && !s->prefs->isOpen()) s->awaitingStore = true;
  else readStoredFacts(s);

  s->client = new HttpClient(settingsFor(s->baseUrl, *s), QCoreApplication::instance());
  s->bare = new HttpClient(settingsFor(s->baseUrl, *s), QCoreApplication::instance());
  if (auto reporting = s->told().errorReportingInterceptor()) s->client->addInterceptor(std::move(reporting));
  s->client->addInterceptor(std::make_shared<HelperHooks>(s));
}

HttpClient& helperClientOf(const HelperStatePtr& s)
{
  if (!s->client) {
    s->initialized = false;
    initState(s);
  }
  return *s->client;
}

HttpClient& helperBareClientOf(const HelperStatePtr& s)
{
  if (!s->bare) {
    if (!s->initialized) initState(s);
    // Made by the first use after the environment changed: read it now.
    if (!s->bare) s->bare = new HttpClient(settingsFor(baseUrlFor(s->prefs), *s), QCoreApplication::instance());
  }
  return *s->bare;
}

QCoro::Task<HttpResult> sendOn(HttpClient& client, HttpRequestOptions options) { co_return co_await client.send(std::move(options)); }

}  // namespace

std::optional<RefusalInfo> RefusalInfo::fromBody(const Json& body)
{
  if (!body.is_object()) return std::nullopt;
  RefusalInfo info;
  info.code = text(body, "code");
  if (!info.code) info.code = text(body, "error");
  info.reason = text(body, "reason");
  info.message = text(body, "message_ar");
  if (!info.message) info.message = text(body, "message");
  if (!info.code && !info.message) return std::nullopt;
  return info;
}

bool RefusalInfo::isSpecific() const
{
  return code && !code->isEmpty() && *code != QLatin1String("invalid_refresh") &&
         *code != QLatin1String("refresh_expired");
}

HttpHelper::HttpHelper(CacheHelper& prefs) : s_(std::make_shared<HttpHelperState>()) { s_->prefs = &prefs; }

HttpHelper::~HttpHelper()
{
  // A request under way ends as a cancel; the refresh it may wait on holds
  // the state until it has unwound.
  delete s_->client.data();
  delete s_->bare.data();
}

void HttpHelper::setSessionPort(std::shared_ptr<HttpSessionPort> port) { s_->sessionPort = std::move(port); }

bool HttpHelper::hasSessionPort() const { return s_->sessionPort != nullptr; }

void HttpHelper::addReplyListener(std::shared_ptr<HttpReplyListener> listener)
{
  if (listener) s_->replyListeners.push_back(std::move(listener));
}

void HttpHelper::clearReplyListeners() { s_->replyListeners.clear(); }

int HttpHelper::replyListenerCount() const { return static_cast<int>(s_->replyListeners.size()); }

void HttpHelper::setEvents(std::shared_ptr<HttpHelperEvents> events) { s_->events = std::move(events); }

bool HttpHelper::hasEvents() const { return s_->events != nullptr; }

void HttpHelper::init()
{
  if (!s_->initialized || !s_->awaitingStore) {
    initState(s_);
    return;
  }
  // Made early: the stored environment decides the address now.
  const QString base = baseUrlFor(s_->prefs);
  if (base != s_->baseUrl) {
    s_->baseUrl = base;
    if (s_->client) s_->client->setBaseUrl(base);
    if (s_->bare) s_->bare->setBaseUrl(base);
  }
  readStoredFacts(s_);
}

bool HttpHelper::isInitialized() const { return s_->initialized; }

QString HttpHelper::baseUrl()
{
  if (!s_->initialized) init();
  return s_->baseUrl;
}

HttpClient& HttpHelper::client() { return helperClientOf(s_); }

HttpClient& HttpHelper::bareClient() { return helperBareClientOf(s_); }

QString HttpHelper::token() const { return tokenIn(s_->prefs); }

HttpHeaders HttpHelper::tokenHeaders(const QString& token) const
{
  HttpHeaders h;
  h.set("Content-Type", "application/json");
  if (!token.trimmed().isEmpty()) h.set("Authorization", bearer(token));
  h.set("Accept-Language", acceptLanguageIn(s_->prefs));
  putBranch(s_->prefs, h);
  return h;
}

HttpHeaders HttpHelper::postDataHeaders(const std::optional<QString>& token) const
{
  HttpHeaders h;
  h.set("Content-Type", "application/json");
  h.set("X-Requested-With", "XMLHttpRequest");
  if (token && !token->trimmed().isEmpty()) h.set("Authorization", bearer(*token));
  h.set("Accept-Language", acceptLanguageIn(s_->prefs));
  putBranch(s_->prefs, h);
  return h;
}

HttpHeaders HttpHelper::putDataHeaders(const std::optional<QString>& token) const
{
  HttpHeaders h;
  h.set("Content-Type", "application/json");
  h.set("Accept-Language", acceptLanguageIn(s_->prefs));
  if (token && !token->trimmed().isEmpty()) h.set("Authorization", bearer(*token));
  return h;
}

HttpHeaders HttpHelper::deleteHeaders(const QString& token) const
{
  HttpHeaders h;
  h.set("Content-Type", "application/json");
  if (!token.trimmed().isEmpty()) h.set("Authorization", bearer(token));
  h.set("Accept-Language", acceptLanguageIn(s_->prefs));
  return h;
}

HttpHeaders HttpHelper::standaloneHeaders(const std::optional<QString>& token)
{
  HttpHeaders h;
  if (token && !token->trimmed().isEmpty()) h.set("Authorization", bearer(*token));
  h.set("Accept", "application/json");
  h.set("X-App-Type", "pos");
  return h;
}

// The calls below are no coroutines of their own: each hands its request to
// the client at once, so the task it returns never reaches back into a helper
// that may be gone by the time it resumes.
QCoro::Task<HttpResult> HttpHelper::getDataWithToken(QString token, QString path, HttpQuery query,
                                                     HttpCallOptions options)
{
  return sendOn(client(), options.request("GET", std::move(path), tokenHeaders(token), {}, std::move(query)));
}

QCoro::Task<HttpResult> HttpHelper::postDataWithToken(QString token, QString path, HttpBody body,
                                                      HttpHeaders extraHeaders, HttpCallOptions options)
{
  HttpHeaders headers = tokenHeaders(token);
  headers.merge(extraHeaders);
  return sendOn(client(), options.request("POST", std::move(path), std::move(headers), std::move(body)));
}

QCoro::Task<HttpResult> HttpHelper::postData(Json body, QString path, std::optional<QString> token,
                                             HttpCallOptions options)
{
  return sendOn(client(), options.request("POST", std::move(path), postDataHeaders(token), std::move(body)));
}

QCoro::Task<HttpResult> HttpHelper::putData(Json body, std::optional<QString> token, QString path,
                                            HttpCallOptions options)
{
  return sendOn(client(), options.request("PUT", std::move(path), putDataHeaders(token), std::move(body)));
}

QCoro::Task<HttpResult> HttpHelper::deleteDataWithToken(QString token, QString path, HttpBody body,
                                                        HttpCallOptions options)
{
  return sendOn(client(), options.request("DELETE", std::move(path), deleteHeaders(token), std::move(body)));
}

QCoro::Task<HttpResult> HttpHelper::postDataStandalone(HttpFormBody form, std::optional<QString> token)
{
  HttpRequestOptions o;
  o.method = "POST";
  o.path = QStringLiteral("/auth/user/logout");
  o.body = std::move(form);
  o.headers = standaloneHeaders(token);
  return sendOn(bareClient(), std::move(o));
}

QCoro::Task<HttpResult> HttpHelper::deleteDataStandalone(QString token, QString path)
{
  HttpRequestOptions o;
  o.method = "DELETE";
  o.path = std::move(path);
  o.headers = standaloneHeaders(token);
  return sendOn(bareClient(), std::move(o));
}

QCoro::Task<HttpResult> HttpHelper::get(QString path, HttpQuery query, HttpCallOptions options)
{
  return getDataWithToken(token(), std::move(path), std::move(query), std::move(options));
}

QCoro::Task<HttpResult> HttpHelper::post(QString path, HttpBody body, HttpHeaders extraHeaders, HttpCallOptions options)
{
  return postDataWithToken(token(), std::move(path), std::move(body), std::move(extraHeaders),
                           std::move(options));
}

QCoro::Task<HttpResult> HttpHelper::put(QString path, Json body, HttpCallOptions options)
{
  return putData(std::move(body), token(), std::move(path), std::move(options));
}

QCoro::Task<HttpResult> HttpHelper::del(QString path, HttpBody body, HttpCallOptions options)
{
  return deleteDataWithToken(token(), std::move(path), std::move(body), std::move(options));
}

QCoro::Task<std::optional<QString>> HttpHelper::refreshAccessToken() { return sharedRefresh(s_); }

namespace {

QCoro::Task<void> refreshQuietlyOn(HelperStatePtr s)
{
  if (!HttpHelper::tokenNeedsRotation(tokenIn(s->prefs), Clock::nowMs() / 1000)) co_return;
  try {
    co_await sharedRefresh(std::move(s));
  } catch (...) {
    reportCaught(u"the quiet session refresh");
  }
}

}  // namespace

QCoro::Task<void> HttpHelper::refreshSessionQuietly() { return refreshQuietlyOn(s_); }

bool HttpHelper::tokenNeedsRotation() const { return tokenNeedsRotation(token(), Clock::nowMs() / 1000); }

bool HttpHelper::tokenNeedsRotation(const QString& token, qint64 nowSeconds)
{
  if (token.isEmpty()) return false;
  const QStringList parts = token.split(QLatin1Char('.'));
  if (parts.size() != 3) return true;
  const auto decoded = QByteArray::fromBase64Encoding(
      parts[1].toLatin1(), QByteArray::Base64UrlEncoding | QByteArray::AbortOnBase64DecodingErrors);
  if (!decoded) return true;
  const Json payload = Json::parse(decoded.decoded.constData(), decoded.decoded.constData() + decoded.decoded.size(),
                                   nullptr, false);
  if (!payload.is_object()) return true;
  const Json& exp = jsonField(payload, "exp");
  if (!exp.is_number()) return true;
  const double left = exp.get<double>() - static_cast<double>(nowSeconds);
  return !(left > static_cast<double>(kRotationMarginSeconds));
}

QCoro::Task<void> HttpHelper::forceLogoutForDevice(Json body) { return forceLogoutForDeviceOn(s_, std::move(body)); }

bool HttpHelper::refreshInFlight() const { return s_->refresh->isRunning(); }

bool HttpHelper::lastRefreshRefused() const { return s_->refreshRefused; }

std::optional<RefusalInfo> HttpHelper::lastRefusal() const { return s_->lastRefusal; }

std::optional<QString> HttpHelper::deviceId() const { return s_->deviceId; }

std::optional<QString> HttpHelper::appVersion() const { return s_->version; }

HttpResult HttpHelper::unsent()
{
  TransportError e;
  e.kind = TransportErrorKind::connectionError;
  e.cause = TransportErrorCause::socket;
  e.message = QStringLiteral("no helper to the back end");
  return HttpResult(std::move(e));
}

QCoro::Task<HttpResult> HttpHelper::getIfThere(QPointer<HttpHelper> http, QString path, HttpQuery query,
                                               HttpCallOptions options)
{
  if (!http) co_return unsent();
  co_return co_await http->get(std::move(path), std::move(query), std::move(options));
}

bool HttpHelper::isCredentialPath(const QString& path)
{
  for (const char* p : {"/auth/user/login", "/auth/user/employee-login", "/auth/user/phone/request-otp",
                        "/auth/user/phone/verify-otp", "/auth/user/forgot-password", "/auth/user/reset-password",
                        "/pos-devices/pair"})
    if (path.contains(QLatin1String(p))) return true;
  return false;
}

}  // namespace vel
