#pragma once
// Value types of the till's HTTP client: what a request is made of, what came
// back, and how a request failed. Every repository speaks in these.
#include <QtCore/QByteArray>
#include <QtCore/QList>
#include <QtCore/QObject>
#include <QtCore/QPair>
#include <QtCore/QString>
#include <QtCore/QUrl>
#include <QtCore/QVariantMap>
#include <memory>
#include <optional>
#include <variant>

#include <nlohmann/json.hpp>


namespace vel {

class RefusalWordings;
class ServerFailure;

// Header names compare without regard to case; entries keep the order and
// spelling they were set with.
class HttpHeaders {
 public:
  using Entry = QPair<QByteArray, QByteArray>;

  HttpHeaders() = default;
  HttpHeaders(std::initializer_list<Entry> entries);

  // Replaces the value of an existing header (keeping its place) or appends.
  void set(const QByteArray& name, const QByteArray& value);
  void setIfAbsent(const QByteArray& name, const QByteArray& value);
  void remove(const QByteArray& name);
  bool has(const QByteArray& name) const;
  std::optional<QByteArray> value(const QByteArray& name) const;
  // The entries of `over` replace or join these.
  void merge(const HttpHeaders& over);

  const QList<Entry>& entries() const { return entries_; }
  qsizetype size() const { return entries_.size(); }
  bool isEmpty() const { return entries_.isEmpty(); }

  // "Name: value" lines with the values of credential headers masked; the only
  // form in which headers may reach a log or an error report.
  QString redacted() const;
  static bool isCredentialHeader(const QByteArray& name);

  bool operator==(const HttpHeaders& other) const { return entries_ == other.entries_; }

 private:
  qsizetype indexOf(const QByteArray& name) const;
  QList<Entry> entries_;
};

using HttpQuery = QList<QPair<QString, QString>>;

// Fields of a multipart form body.
struct HttpFormBody {
  QList<QPair<QString, QString>> fields;
  bool operator==(const HttpFormBody&) const = default;
};

using HttpBody = std::variant<std::monostate, nlohmann::ordered_json, HttpFormBody, QByteArray>;

enum class ResponseType {
  json,   // the body is decoded; a success body that is not JSON fails the request
  text,   // the body as a JSON string
  bytes,  // the body kept as raw bytes (HttpResponse::bytes), data left null
};

// Lets a caller stop a request in flight; the request then fails with the
// transport error kind `cancel`.
class CancelToken : public QObject {
  Q_OBJECT
 public:
  static std::shared_ptr<CancelToken> create() { return std::make_shared<CancelToken>(); }
  void cancel();
  bool isCancelled() const { return cancelled_; }
 signals:
  void cancelled();

 private:
  bool cancelled_ = false;
};

// The options of one request. `extra` travels with the request through the
// interceptors and into its error, and is never sent.
struct HttpRequestOptions {
  QByteArray method = "GET";
  QString path;  // under the client's base address, "/store/orders"
  HttpQuery query;
  HttpHeaders headers;
  HttpBody body;
  QVariantMap extra;
  ResponseType responseType = ResponseType::json;
  std::optional<qint64> connectTimeoutMs;
  std::optional<qint64> sendTimeoutMs;
  std::optional<qint64> receiveTimeoutMs;
  std::shared_ptr<CancelToken> cancelToken;

  bool hasBody() const { return !std::holds_alternative<std::monostate>(body); }
};

// Options a caller may add to a helper call.
struct HttpCallOptions {
  ResponseType responseType = ResponseType::json;
  std::optional<qint64> receiveTimeoutMs;
  std::optional<qint64> sendTimeoutMs;
  QVariantMap extra;
  std::shared_ptr<CancelToken> cancelToken;

  void applyTo(HttpRequestOptions& options) const;
  // A request with these options applied.
  HttpRequestOptions request(QByteArray method, QString path, HttpHeaders headers, HttpBody body = {},
                             HttpQuery query = {}) const;
};

struct HttpResponse {
  int status = 0;
  HttpHeaders headers;
  // The decoded JSON body; a body that is not JSON as a JSON string of its
  // text; null when empty (and for ResponseType::bytes).
  nlohmann::ordered_json data;
  QByteArray bytes;  // only for ResponseType::bytes
  HttpRequestOptions request;

  std::optional<QByteArray> header(const QByteArray& name) const { return headers.value(name); }
};

enum class TransportErrorKind {
  connectionTimeout,
  sendTimeout,
  receiveTimeout,
  badCertificate,
  badResponse,
  cancel,
  connectionError,
  unknown,
};

// What lies behind an `unknown` error; decides whether it reads as a lost
// connection or as an unexpected error.
enum class TransportErrorCause {
  none,
  socket,         // the connection broke (reset, closed mid-answer)
  httpProtocol,   // a malformed answer or a refused redirect
  tlsHandshake,   // the TLS handshake failed for a reason other than the certificate
  operatingSystem,
  undecodableBody,  // a success answer whose body is not what was asked for
  invalidRequest,   // refused before sending (a bad path); nothing was sent
  other,
};

QString transportErrorKindName(TransportErrorKind kind);

struct TransportError {
  TransportErrorKind kind = TransportErrorKind::unknown;
  TransportErrorCause cause = TransportErrorCause::none;
  // A short description made by the client; never the address, a header value
  // or a body.
  QString message;
  HttpRequestOptions request;
  // The address without query, fragment or user information.
  QUrl url;
  // Present for badResponse: the status and the decoded error body.
  std::optional<HttpResponse> response;
  // How the refusals of the client that met this error are worded
  // (RefusalWordings, core/errors/failures.h), for the failure it becomes;
  // none for an error no client made.
  std::shared_ptr<const RefusalWordings> refusalWordings;

  std::optional<int> status() const {
    return response ? std::optional<int>(response->status) : std::nullopt;
  }
  const nlohmann::ordered_json& body() const;
  // "GET /store/orders receiveTimeout: ..." — safe for logs and reports.
  QString describe() const;
};

// The outcome of one request: the answer of a success status, or the error.
class HttpResult {
 public:
  // An empty result reads as an unknown error (needed by QCoro::waitFor).
  HttpResult() : v_(std::in_place_index<1>) {}
  HttpResult(HttpResponse response) : v_(std::move(response)) {}
  HttpResult(TransportError error) : v_(std::move(error)) {}

  bool ok() const { return v_.index() == 0; }
  explicit operator bool() const { return ok(); }

  const HttpResponse& response() const { return std::get<0>(v_); }
  HttpResponse& response() { return std::get<0>(v_); }
  const TransportError& error() const { return std::get<1>(v_); }
  TransportError& error() { return std::get<1>(v_); }

  // The success body (null for an error).
  const nlohmann::ordered_json& data() const;
  // The failure to hand to a screen: ServerFailure::fromTransportError of the
  // error, worded with the book it carries. Only valid when !ok(). Defined with the failures
  // (core/errors/failures.h), which the caller includes.
  ServerFailure failure() const;

 private:
  std::variant<HttpResponse, TransportError> v_;
};

}  // namespace vel
