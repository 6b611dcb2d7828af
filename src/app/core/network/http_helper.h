#pragma once
// The till's one way to the back end. HttpHelper owns the shared client (with
// the common headers, the token refresh and the refusal rules in its hooks)
// and a bare client (no hooks) for the calls that must not trigger them.
//
// Every helper builds its headers for that one request from its own arguments
// and the current preferences: the shared client keeps no default header set,
// so no request can carry an earlier user's token or branch. A request made
// without a token carries no "Authorization".
//
//   auto r = co_await HttpHelper::getDataWithToken(token, "/store/orders", {{"page", "1"}});
//   if (!r) co_return r.failure();           // a ServerFailure
//   const auto& body = r.data();             // decoded ordered_json
//
// Ids put into a path go through ApiPath (api_path.h).
#include <QtCore/QString>
#include <QtCore/QUrl>
#include <functional>
#include <memory>
#include <optional>

#include "core/env/app_info.h"
#include "core/network/http_client.h"
#include "core/network/http_types.h"

namespace QCoro { template <typename T> class Task; }

namespace vel {

class StoreSyncOnly;

// What a refusal body says about why: the first non-blank of "code" and
// "error", "reason", and the first non-blank of "message_ar" and "message".
struct RefusalInfo {
  std::optional<QString> code;
  std::optional<QString> reason;
  std::optional<QString> message;

  // None when the body is not an object or has neither code nor message.
  static std::optional<RefusalInfo> fromBody(const nlohmann::ordered_json& body);
  // A code that says more than "the refresh token is bad".
  bool isSpecific() const;
  bool operator==(const RefusalInfo&) const = default;
};

// Sees every answer of the shared client after the client's own rules ran.
// Parts of the program that learn from replies implement it; the
// composition root adds them. A listener must not throw.
class HttpReplyListener {
 public:
  virtual ~HttpReplyListener() = default;
  virtual void onReply(const HttpResponse& response) = 0;
};

// What the client needs of the layers above it when the back end refuses a
// session: ending it, and the root navigator for the PIN change screen. The
// session layer implements it; the composition root installs it.
class HttpSessionPort {
 public:
  virtual ~HttpSessionPort() = default;
  virtual QCoro::Task<void> forceSignOut(std::optional<QString> code, std::optional<QString> reason,
                                         std::optional<QString> message) = 0;
  // The path of the page on top; nothing while no page is mounted.
  virtual std::optional<QString> currentPath() = 0;
  virtual void go(const QString& path) = 0;
};

// What the shared client tells parts of the till that are not its own, and
// the one thing it asks of them. The composition root installs the running
// till's (HttpHelper::setEvents); without one, nobody is told.
class HttpHelperEvents {
 public:
  virtual ~HttpHelperEvents() = default;
  // For the reachability monitor: an API answer arrived / a request failed
  // (cantConnect for a refused or unreachable connection).
  virtual void apiAnswered() {}
  virtual void apiFailed(bool /*cantConnect*/, const QUrl& /*url*/) {}
  // A 426 answer: the update gate reads the body and shows the
  // update-required screen (once per process).
  virtual void upgradeRequired(const nlohmann::ordered_json& /*body*/) {}
  // Called by init with the base address, before the client exists: the
  // error reporter starts here.
  virtual void clientStarting(const QString& /*baseUrl*/) {}
  // The error-reporting interceptor, installed first by init (none: no
  // reporting).
  virtual std::shared_ptr<HttpInterceptor> errorReportingInterceptor() { return nullptr; }
  // The paused-store flag the client enters on a 403 "store_sync_only" and
  // leaves on an accepted request a paused store may not make. None (or
  // gone): that refusal is read as any other 403.
  virtual StoreSyncOnly* syncOnly() { return nullptr; }
  // Where init reads the version and build every request carries: the
  // till's package information (the built-in one without a till's).
  virtual AppInfo appInfo() { return AppInfo{}; }
  // How the clients' refusals are worded (RefusalWordings,
  // core/errors/failures.h), read when a client is made; none: by the
  // generic rules alone.
  virtual std::shared_ptr<const RefusalWordings> refusalWordings() { return nullptr; }
};

class HttpHelper {
 public:
  // Takes effect at once; null tells nobody.
  static void setEvents(std::shared_ptr<HttpHelperEvents> events);
  static bool hasEvents();

  static void setSessionPort(std::shared_ptr<HttpSessionPort> port);
  static bool hasSessionPort();

  static void addReplyListener(std::shared_ptr<HttpReplyListener> listener);
  static void clearReplyListeners();
  static int replyListenerCount();

  static constexpr const char* kRetryMark = "pos_retried_after_refresh";

  // Once per process, after the preferences are open. Synchronous; the
  // package information and the device id fill in shortly after.
  static void init();
  static bool isInitialized();
  static QString baseUrl();
  // The shared client (made by init on first use if need be).
  static HttpClient& client();
  // Same base address and time-outs, no hooks.
  static HttpClient& bareClient();

  // GET path with "Content-Type" "application/json", "Authorization" "Bearer "
  // + token, "Accept-Language" and "X-Branch-Id" (the "branchId" preference,
  // when one is stored).
  static QCoro::Task<HttpResult> getDataWithToken(QString token, QString path, HttpQuery query = {},
                                                  HttpCallOptions options = {});
  // POST with the same headers, then the extra headers (e.g. "Idempotency-Key").
  static QCoro::Task<HttpResult> postDataWithToken(QString token, QString path, HttpBody body = {},
                                                   HttpHeaders extraHeaders = {}, HttpCallOptions options = {});
  // POST with "Content-Type", "X-Requested-With" "XMLHttpRequest", the bearer
  // token when one is given, "Accept-Language" and "X-Branch-Id".
  static QCoro::Task<HttpResult> postData(nlohmann::ordered_json body, QString path,
                                          std::optional<QString> token = std::nullopt, HttpCallOptions options = {});
  // PUT with "Content-Type", "Accept-Language" and the bearer token when given.
  static QCoro::Task<HttpResult> putData(nlohmann::ordered_json body, std::optional<QString> token, QString path,
                                         HttpCallOptions options = {});
  // DELETE with "Content-Type", the bearer token and "Accept-Language".
  static QCoro::Task<HttpResult> deleteDataWithToken(QString token, QString path, HttpBody body = {},
                                                     HttpCallOptions options = {});
  // On the bare client, with only "Authorization" (when a token is given),
  // "Accept" and "X-App-Type": POST "/auth/user/logout" with a form body, and
  // DELETE path.
  static QCoro::Task<HttpResult> postDataStandalone(HttpFormBody form, std::optional<QString> token);
  static QCoro::Task<HttpResult> deleteDataStandalone(QString token, QString path);

  // The same with the stored "token" read at the call.
  static QCoro::Task<HttpResult> get(QString path, HttpQuery query = {}, HttpCallOptions options = {});
  static QCoro::Task<HttpResult> post(QString path, HttpBody body = {}, HttpHeaders extraHeaders = {},
                                      HttpCallOptions options = {});
  static QCoro::Task<HttpResult> put(QString path, nlohmann::ordered_json body, HttpCallOptions options = {});
  static QCoro::Task<HttpResult> del(QString path, HttpBody body = {}, HttpCallOptions options = {});

  // The header sets of the helpers, built now.
  static HttpHeaders tokenHeaders(const QString& token);                    // get / postDataWithToken
  static HttpHeaders postDataHeaders(const std::optional<QString>& token);  // postData
  static HttpHeaders putDataHeaders(const std::optional<QString>& token);
  static HttpHeaders deleteHeaders(const QString& token);
  static HttpHeaders standaloneHeaders(const std::optional<QString>& token);

  // The "token" preference; empty when absent.
  static QString storedToken();

  // Token refresh. The shared refresh: one POST "/auth/user/refresh" on the
  // bare client for every caller that asks while it runs; the new token (also
  // stored as "token") or nothing.
  static QCoro::Task<std::optional<QString>> refreshAccessToken();
  // Refreshes when the token needs rotation; every error swallowed.
  static QCoro::Task<void> refreshSessionQuietly();
  // True when a token is stored and it has less than a day left (or its
  // expiry cannot be read).
  static bool tokenNeedsRotation();
  static bool tokenNeedsRotation(const QString& token, qint64 nowSeconds);
  // Ends the session with the refusal in a device-refusal body.
  static QCoro::Task<void> forceLogoutForDevice(nlohmann::ordered_json body);

  static bool refreshInFlight();
  static bool lastRefreshRefused();
  static std::optional<RefusalInfo> lastRefusal();
  static std::optional<QString> deviceId();
  // The program's version once the package information has loaded.
  static std::optional<QString> appVersion();

  // Paths where a 401 refuses the credentials typed in, not a session.
  static bool isCredentialPath(const QString& path);

  // Drops both clients and all state (not the hooks); the next use makes new ones.
  static void resetForTesting();
};

}  // namespace vel
