#pragma once
// The till's HTTP client: one QNetworkAccessManager (so connections are kept
// alive and reused), a base address, its own connect / send / receive
// time-outs (Qt has only one transfer time-out), and an ordered list of
// interceptors that see every request, answer and error.
#include <QtCore/QList>
#include <QtCore/QObject>
#include <QtCore/QString>
#include <QtCore/QUrl>
#include <array>
#include <memory>
#include <optional>

#include "core/network/http_types.h"

class QNetworkAccessManager;

namespace QCoro { template <typename T> class Task; }

namespace vel {

// Interceptors run in list order for requests, answers and errors alike.
class HttpInterceptor {
 public:
  virtual ~HttpInterceptor();
  // May change the request before it is sent.
  virtual QCoro::Task<void> onRequest(HttpRequestOptions& options);
  // Sees every answer with a success status.
  virtual QCoro::Task<void> onResponse(HttpResponse& response);
  // Passes the error on (possibly changed) or resolves it into an answer,
  // which then ends the chain as the request's success.
  virtual QCoro::Task<HttpResult> onError(TransportError error);
};

// Where a request handed to the network stands: waiting for a connection,
// its socket connecting, its request going out, or waiting for and reading
// its answer.
enum class TransferPhase { waiting, connecting, sending, receiving };

struct HttpClientSettings {
  QString baseUrl;  // "https://host/api", no trailing "/"
  qint64 connectTimeoutMs = 10000;
  qint64 sendTimeoutMs = 20000;
  qint64 receiveTimeoutMs = 20000;
  int idleConnectionSeconds = 60;  // a kept-alive connection idle this long is closed
  // Carried by every error this client returns (TransportError::refusalWordings).
  std::shared_ptr<const RefusalWordings> refusalWordings;
};

class AsyncNotifier;

class HttpClient : public QObject {
  Q_OBJECT

 public:
  explicit HttpClient(HttpClientSettings settings, QObject* parent = nullptr);
  ~HttpClient() override;

  const HttpClientSettings& settings() const { return settings_; }
  void setBaseUrl(const QString& baseUrl) { settings_.baseUrl = baseUrl; }

  void addInterceptor(std::shared_ptr<HttpInterceptor> interceptor);
  void insertInterceptor(qsizetype index, std::shared_ptr<HttpInterceptor> interceptor);
  void removeInterceptor(const HttpInterceptor* interceptor);
  QList<std::shared_ptr<HttpInterceptor>> interceptors() const { return interceptors_; }

  // Sends through the interceptors. Never throws: every failure is the
  // result's TransportError. A path that is refused (empty segment, "." or
  // "..", a scheme, a fragment) fails at once with cause invalidRequest,
  // without the interceptors and without any traffic. A request still on its
  // way when the client is destroyed ends at once as a cancel ("client
  // closed"), wherever it waits: for the network or inside an interceptor.
  QCoro::Task<HttpResult> send(HttpRequestOptions options);

  QCoro::Task<HttpResult> get(QString path, HttpQuery query = {}, HttpHeaders headers = {}, HttpCallOptions call = {});
  QCoro::Task<HttpResult> post(QString path, HttpBody body = {}, HttpHeaders headers = {}, HttpCallOptions call = {});
  QCoro::Task<HttpResult> put(QString path, HttpBody body = {}, HttpHeaders headers = {}, HttpCallOptions call = {});
  QCoro::Task<HttpResult> deleteResource(QString path, HttpBody body = {}, HttpHeaders headers = {},
                                         HttpCallOptions call = {});

  // The address of a request; nothing when its path is refused.
  std::optional<QUrl> urlFor(const HttpRequestOptions& options) const;
  // Why a path is refused, or nothing when it is acceptable.
  static std::optional<QString> pathProblem(const QString& path);
  // A path's own query ("/x?a=1") moved into the options' query list.
  static void splitPathQuery(HttpRequestOptions& options);

  QNetworkAccessManager& manager() { return *manager_; }
  // Requests that have been handed to the network and not finished yet.
  int inFlight() const { return inFlight_; }
  // Of those, the ones in this phase (its time-out runs on the phase).
  int transfersIn(TransferPhase phase) const { return (*phases_)[static_cast<int>(phase)]; }

 private:
  // The interceptors and the transfer; stops where it finds the client gone.
  QCoro::Task<HttpResult> runChain(HttpRequestOptions options);
  QCoro::Task<HttpResult> transmit(HttpRequestOptions options);

  HttpClientSettings settings_;
  // Fired once by the destructor: every request waiting on this client ends.
  std::unique_ptr<AsyncNotifier> closing_;
  QNetworkAccessManager* manager_;
  QList<std::shared_ptr<HttpInterceptor>> interceptors_;
  int inFlight_ = 0;
  std::shared_ptr<std::array<int, 4>> phases_ = std::make_shared<std::array<int, 4>>();
};

}  // namespace vel
