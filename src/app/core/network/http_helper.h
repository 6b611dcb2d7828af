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
//   auto r = co_await http.getDataWithToken(token, "/store/orders", {{"page", "1"}});
//   if (!r) co_return r.failure();           // a ServerFailure
//   const auto& body = r.data();             // decoded ordered_json
//
// Ids put into a path go through ApiPath (api_path.h).
#include <QtCore/QObject>
#include <QtCore/QPointer>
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
// till's (HttpHelper::setEvents on its helper); without one, nobody is told.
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

class CacheHelper;
struct HttpHelperState;

// The till's one helper object: the composition root makes it, installs its
// events, session port and reply listeners, and hands it to every part that
// talks to the back end. Its clients go with it; a request under way then
// ends as a cancel, and the work it started keeps the helper's state alive
// until it has unwound. A view that makes an object which talks to the back
// end hands it the helper QML reads as HttpHelper. The token, store and branch
// every request carries come from the preference store it is given, which
// outlives it.
class HttpHelper : public QObject {
  Q_OBJECT

 public:
  explicit HttpHelper(CacheHelper& prefs);
  ~HttpHelper() override;
  HttpHelper(const HttpHelper&) = delete;
  HttpHelper& operator=(const HttpHelper&) = delete;

  // Take effect at once; null tells nobody.
  void setEvents(std::shared_ptr<HttpHelperEvents> events);
  bool hasEvents() const;

  void setSessionPort(std::shared_ptr<HttpSessionPort> port);
  bool hasSessionPort() const;

  void addReplyListener(std::shared_ptr<HttpReplyListener> listener);
  void clearReplyListeners();
  int replyListenerCount() const;

  static constexpr const char* kRetryMark = "pos_retried_after_refresh";

  // Once, after the preferences are open (the base address is read then).
  // Synchronous; the package information and the device id fill in shortly
  // after.
  void init();
  bool isInitialized() const;
  QString baseUrl();
  // The shared client (made by init on first use if need be).
  HttpClient& client();
  // Same base address and time-outs, no hooks.
  HttpClient& bareClient();

  // GET path with "Content-Type" "application/json", "Authorization" "Bearer "
  // + token, "Accept-Language" and "X-Branch-Id" (the "branchId" preference,
  // when one is stored).
  QCoro::Task<HttpResult> getDataWithToken(QString token, QString path, HttpQuery query = {},
                                           HttpCallOptions options = {});
  // POST with the same headers, then the extra headers (e.g. "Idempotency-Key").
  QCoro::Task<HttpResult> postDataWithToken(QString token, QString path, HttpBody body = {},
                                            HttpHeaders extraHeaders = {}, HttpCallOptions options = {});
  // POST with "Content-Type", "X-Requested-With" "XMLHttpRequest", the bearer
  // token when one is given, "Accept-Language" and "X-Branch-Id".
  QCoro::Task<HttpResult> postData(nlohmann::ordered_json body, QString path,
                                   std::optional<QString> token = std::nullopt, HttpCallOptions options = {});
  // PUT with "Content-Type", "Accept-Language" and the bearer token when given.
  QCoro::Task<HttpResult> putData(nlohmann::ordered_json body, std::optional<QString> token, QString path,
                                  HttpCallOptions options = {});
  // DELETE with "Content-Type", the bearer token and "Accept-Language".
  QCoro::Task<HttpResult> deleteDataWithToken(QString token, QString path, HttpBody body = {},
                                              HttpCallOptions options = {});
  // On the bare client, with only "Authorization" (when a token is given),
  // "Accept" and "X-App-Type": POST "/auth/user/logout" with a form body, and
  // DELETE path.
  QCoro::Task<HttpResult> postDataStandalone(HttpFormBody form, std::optional<QString> token);
  QCoro::Task<HttpResult> deleteDataStandalone(QString token, QString path);

  // The same with the stored "token" read at the call.
  QCoro::Task<HttpResult> get(QString path, HttpQuery query = {}, HttpCallOptions options = {});
  QCoro::Task<HttpResult> post(QString path, HttpBody body = {}, HttpHeaders extraHeaders = {},
                               HttpCallOptions options = {});
  QCoro::Task<HttpResult> put(QString path, nlohmann::ordered_json body, HttpCallOptions options = {});
  QCoro::Task<HttpResult> del(QString path, HttpBody body = {}, HttpCallOptions options = {});

  // The header sets of the helpers, built now.
  HttpHeaders tokenHeaders(const QString& token) const;                    // get / postDataWithToken
  HttpHeaders postDataHeaders(const std::optional<QString>& token) const;  // postData
  HttpHeaders putDataHeaders(const std::optional<QString>& token) const;
  HttpHeaders deleteHeaders(const QString& token) const;
  static HttpHeaders standaloneHeaders(const std::optional<QString>& token);

  // The "token" preference; empty when absent.
  // The token in this helper's preference store; empty when signed out.
  QString token() const;

  // Token refresh. The shared refresh: one POST "/auth/user/refresh" on the
  // bare client for every caller that asks while it runs; the new token (also
  // stored as "token") or nothing.
  QCoro::Task<std::optional<QString>> refreshAccessToken();
  // Refreshes when the token needs rotation; every error swallowed.
  QCoro::Task<void> refreshSessionQuietly();
  // True when a token is stored and it has less than a day left (or its
  // expiry cannot be read).
  bool tokenNeedsRotation() const;
  static bool tokenNeedsRotation(const QString& token, qint64 nowSeconds);
  // Ends the session with the refusal in a device-refusal body.
  QCoro::Task<void> forceLogoutForDevice(nlohmann::ordered_json body);

  bool refreshInFlight() const;
  bool lastRefreshRefused() const;
  std::optional<RefusalInfo> lastRefusal() const;
  std::optional<QString> deviceId() const;
  // The program's version once the package information has loaded.
  std::optional<QString> appVersion() const;

  // Paths where a 401 refuses the credentials typed in, not a session.
  static bool isCredentialPath(const QString& path);

  // What a call reads when the helper it would go through was never given or
  // is gone (its root went while a load ran on): nothing was sent, as with
  // the link down.
  static HttpResult unsent();
  // GET with the stored token through `http`, or unsent once it is gone:
  // for a part that a load may keep past its root.
  static QCoro::Task<HttpResult> getIfThere(QPointer<HttpHelper> http, QString path, HttpQuery query = {},
                                            HttpCallOptions options = {});

 private:
  std::shared_ptr<HttpHelperState> s_;
};

}  // namespace vel
