#include "core/errors/failures.h"

#include <QtCore/QRegularExpression>

#include <vector>

#include "core/errors/server_message_locale.h"
#include "core/network/http_types.h"
#include "core/utils/json_readers.h"

namespace vel {

namespace {

using Json = nlohmann::ordered_json;

bool isLowerCode(const QString& s)
{
  static const QRegularExpression re(QStringLiteral("^[a-z][a-z_]*$"));
  return re.match(s).hasMatch();
}

std::optional<QString> stringValue(const Json& v)
{
  if (!v.is_string()) return std::nullopt;
  return QString::fromStdString(v.get_ref<const std::string&>());
}

std::optional<QString> failuresNonBlank(const Json& v)
{
  auto s = stringValue(v);
  if (!s || s->trimmed().isEmpty()) return std::nullopt;
  return s;
}

std::optional<QString> serverCode(const Json& body)
{
  if (!body.is_object()) return std::nullopt;
  const Json& code = jsonField(body, "code");
  if (!code.is_null()) {
    if (code.is_object() || code.is_array()) return std::nullopt;
    return coerceString(code);
  }
  if (const auto err = stringValue(jsonField(body, "error")); err && isLowerCode(*err)) return err;
  return std::nullopt;
}

bool bodyHasServerMessage(const Json& body)
{
  if (!body.is_object()) return false;
  if (failuresNonBlank(jsonField(body, "message")) || failuresNonBlank(jsonField(body, "error"))) return true;
  const Json& errors = jsonField(body, "errors");
  return errors.is_object() && !errors.empty();
}

std::optional<QString> firstErrorDetail(const Json& errors)
{
  if (!errors.is_object() || errors.empty()) return std::nullopt;
  const Json* first = &errors.begin().value();
  if (first->is_array()) {
    if (first->empty()) return std::nullopt;
    first = &(*first)[0];
  }
  return stringValue(*first);
}

QString serverMessage(const Json& body, const QString& fallback)
{
  if (body.is_object()) {
    std::optional<QString> message = ServerMessageLocale::pick(body);
    if (!message) message = failuresNonBlank(jsonField(body, "message"));
    if (!message) message = failuresNonBlank(jsonField(body, "error"));
    if (message && serverCode(body) == QStringLiteral("order_type_not_allowed")) return *message;
    const Json& errors = jsonField(body, "errors");
    if (errors.is_object() && !errors.empty()) {
      const auto detail = firstErrorDetail(errors);
      if (!message) {
        if (detail && !detail->trimmed().isEmpty()) return detail->trimmed();
        return fallback;
      }
      const QString m = message->trimmed();
      const QString d = detail ? detail->trimmed() : QString();
      if (d.isEmpty() || m.contains(d)) return m;
      if (d.contains(m)) return d;
      return m + QStringLiteral(": ") + d;
    }
    if (message) return *message;
    return fallback;
  }
  if (const auto text = stringValue(body)) {
    const QString trimmed = text->trimmed();
    if (!trimmed.isEmpty() && !trimmed.startsWith(QLatin1Char('<'))) return trimmed;
  }
  return fallback;
}

enum class ServerFirst { no, yes, messageOnly };

ServerFirst serverFirst(int status)
{
  switch (status) {
    case 400:
    case 403:
    case 409:
    case 422:
    case 423:
    case 429: return ServerFirst::yes;
    case 401: return ServerFirst::messageOnly;
    default: return ServerFirst::no;
  }
}

}  // namespace

QString failureKindName(FailureKind kind)
{
  switch (kind) {
    case FailureKind::connectivity: return QStringLiteral("connectivity");
    case FailureKind::timeout: return QStringLiteral("timeout");
    case FailureKind::serverUnavailable: return QStringLiteral("serverUnavailable");
    case FailureKind::rejected: return QStringLiteral("rejected");
    case FailureKind::serverError: return QStringLiteral("serverError");
    case FailureKind::cancelled: return QStringLiteral("cancelled");
    case FailureKind::local: return QStringLiteral("local");
    case FailureKind::unknown: return QStringLiteral("unknown");
    case FailureKind::badCertificate: return QStringLiteral("badCertificate");
  }
  return QStringLiteral("unknown");
}

QString ServerFailure::statusText(int status)
{
  switch (status) {
    case 400: return QStringLiteral("Bad request.");
    case 401: return QStringLiteral("Session expired. Please sign in again.");
    case 402: return QStringLiteral("Payment Required: Payment is required to access this resource.");
    case 403: return QStringLiteral("Forbidden.");
    case 404: return QStringLiteral("Not Found: Your request was not found.");
    case 405: return QStringLiteral("Method Not Allowed: This HTTP method is not supported for this resource.");
    case 406:
      return QStringLiteral(
          "Not Acceptable: The requested resource cannot produce the content in the format specified.");
    case 407: return QStringLiteral("Proxy Authentication Required: You must authenticate with the proxy server.");
    case 408: return QStringLiteral("Request Timeout: The server timed out waiting for the request.");
    case 409: return QStringLiteral("Conflict: There was a conflict with the current state of the resource.");
    case 410: return QStringLiteral("Gone: The requested resource is no longer available.");
    case 411: return QStringLiteral("Length Required: The 'Content-Length' header is missing or invalid.");
    case 412:
      return QStringLiteral(
          "Precondition Failed: The server does not meet one of the preconditions specified in the request.");
    case 413: return QStringLiteral("Payload Too Large: The request payload exceeds the server's limits.");
    case 414: return QStringLiteral("URI Too Long: The request URI exceeds the server's limits.");
    case 415: return QStringLiteral("Unsupported Media Type: The media type of the request is not supported.");
    case 416: return QStringLiteral("Range Not Satisfiable: The requested range is not satisfiable.");
    case 417:
      return QStringLiteral("Expectation Failed: The server cannot meet the requirements of the 'Expect' header.");
    case 418: return QStringLiteral("I'm a Teapot: This request cannot be handled.");
    case 421:
      return QStringLiteral(
          "Misdirected Request: The request was directed at a server that is not able to produce a response.");
    case 422: return QStringLiteral("Validation failed.");
    case 423: return QStringLiteral("Locked: The resource is locked and cannot be accessed.");
    case 424: return QStringLiteral("Failed Dependency: The request failed due to a failed dependency.");
    case 425: return QStringLiteral("Unordered Collection: The server is unable to respond to the request.");
    case 426: return QStringLiteral("Upgrade Required: The client must upgrade to a newer protocol.");
    case 428: return QStringLiteral("Precondition Required: The server requires the request to be conditional.");
    case 429: return QStringLiteral("Too Many Requests: Please slow down and try again later.");
    case 431: return QStringLiteral("Request Header Fields Too Large: The request headers are too large.");
    case 451:
      return QStringLiteral("Unavailable For Legal Reasons: Access to this resource is denied for legal reasons.");
    case 500: return QStringLiteral("Internal Server Error: Please try again later.");
    case 501:
      return QStringLiteral(
          "Not Implemented: The server does not support the functionality required to fulfill the request.");
    case 502: return QStringLiteral("Bad Gateway: The server received an invalid response from the upstream server.");
    case 503: return QStringLiteral("Service Unavailable: Please try again later.");
    case 504: return QStringLiteral("Gateway Timeout: Please try again later.");
    case 505: return QStringLiteral("HTTP Version Not Supported: The server does not support the HTTP protocol version.");
    case 506: return QStringLiteral("Variant Also Negotiates: The server has an internal configuration error.");
    case 507:
      return QStringLiteral(
          "Insufficient Storage: The server is unable to store the representation needed to complete the request.");
    case 508: return QStringLiteral("Loop Detected: The server detected an infinite loop while processing the request.");
    case 510: return QStringLiteral("Not Extended: Further extensions to the request are required.");
    case 511:
      return QStringLiteral(
          "Network Authentication Required: The client must authenticate with the network before accessing the "
          "resource.");
    default: return QStringLiteral("An unknown error occurred: Please try again.");
  }
}

void RefusalWordings::add(std::shared_ptr<const RefusalWording> wording)
{
  if (wording) wordings_.push_back(std::move(wording));
}

std::optional<std::pair<QString, QString>> RefusalWordings::word(const Json& body) const
{
  for (const auto& wording : wordings_) {
    if (auto worded = wording->word(body)) return worded;
  }
  return std::nullopt;
}

ServerFailure HttpResult::failure() const { return ServerFailure::fromTransportError(error()); }

FailureKind ServerFailure::kindForStatus(int status)
{
  if (status == 408 || status == 502 || status == 503 || status == 504) return FailureKind::serverUnavailable;
  if (status >= 400 && status <= 499) return FailureKind::rejected;
  if (status >= 500) return FailureKind::serverError;
  return FailureKind::unknown;
}

ServerFailure ServerFailure::fromResponse(int status, const HttpResponse& reply, const RefusalWordings* wordings)
{
  return fromResponse(status, reply.data, wordings);
}

ServerFailure ServerFailure::fromResponse(int status, const Json& body, const RefusalWordings* wordings)
{
  const FailureKind kind = kindForStatus(status);
  if (isProductNotSoldInPos(body)) {
    return {productNotSoldInPosMessage(), QStringLiteral("product_not_sold_in_pos"), FailureKind::rejected, true, status};
  }
  if (wordings) {
    if (auto worded = wordings->word(body)) return {worded->second, worded->first, FailureKind::rejected, true, status};
  }

  const QString fixed = statusText(status);
  switch (serverFirst(status)) {
    case ServerFirst::no: return {fixed, std::nullopt, kind, false, status};
    case ServerFirst::messageOnly: return {serverMessage(body, fixed), std::nullopt, kind, false, status};
    case ServerFirst::yes: break;
  }

  std::optional<QString> code = serverCode(body);
  if (status == 403 && code) {
    if (const auto branch = branchScopeMessage(*code)) return {*branch, code, kind, true, status};
  }
  if (status == 422 && !code) {
    const Json& errors = jsonField(body, "errors");
    if (errors.is_object() && errors.contains("supervisor_pin")) code = QStringLiteral("supervisor_pin_required");
  }
  return {serverMessage(body, fixed), code, kind, bodyHasServerMessage(body), status};
}

ServerFailure ServerFailure::fromTransportError(const TransportError& error)
{
  switch (error.kind) {
    case TransportErrorKind::connectionTimeout:
      return {QStringLiteral("Connection TimeOut"), std::nullopt, FailureKind::timeout, false, std::nullopt};
    case TransportErrorKind::sendTimeout:
      return {QStringLiteral("send Timeout"), std::nullopt, FailureKind::timeout, false, std::nullopt};
    case TransportErrorKind::receiveTimeout:
      return {QStringLiteral("receive Timeout"), std::nullopt, FailureKind::timeout, false, std::nullopt};
    case TransportErrorKind::badCertificate:
      return {QStringLiteral("Oops UnExpected Error "), std::nullopt, FailureKind::badCertificate, false, std::nullopt};
    case TransportErrorKind::badResponse:
      if (const auto status = error.status(); status && *status > 0)
        return fromResponse(*status, *error.response, error.refusalWordings.get());
      return {QStringLiteral("Oops UnExpected Error "), std::nullopt, FailureKind::unknown, false, std::nullopt};
    case TransportErrorKind::cancel:
      return {QStringLiteral("Request was cancelled "), std::nullopt, FailureKind::cancelled, false, std::nullopt};
    case TransportErrorKind::connectionError:
      return {QStringLiteral("No Internet Connection"), std::nullopt, FailureKind::connectivity, false, std::nullopt};
    case TransportErrorKind::unknown:
      switch (error.cause) {
        case TransportErrorCause::socket:
        case TransportErrorCause::httpProtocol:
          // The connection was made and the request may have gone out: the
          // answer was cut or unreadable, so the back end may have acted on
          // it. Only a request that never left is "no connection".
          return {QStringLiteral("receive Timeout"), std::nullopt, FailureKind::timeout, false, std::nullopt};
        case TransportErrorCause::tlsHandshake:
        case TransportErrorCause::operatingSystem:
          return {QStringLiteral("No Internet Connection"), std::nullopt, FailureKind::connectivity, false,
                  std::nullopt};
        default:
          return {QStringLiteral("UnExpected Error , Please try again"), std::nullopt, FailureKind::unknown, false,
                  std::nullopt};
      }
  }
  return {QStringLiteral("UnExpected Error , Please try again"), std::nullopt, FailureKind::unknown, false,
          std::nullopt};
}

}  // namespace vel
