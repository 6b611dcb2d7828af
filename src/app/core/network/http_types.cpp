/*
 * Builds and reads the values a request passes through, from headers and call options to the error
 * or result. HttpHeaders looks names up through indexOf, so set, setIfAbsent, has, value and merge
 * agree on which names are equal. HttpCallOptions::request fills a new request and then lays the
 * call options on it through applyTo. For text output, redacted masks credential values and
 * describe cuts the query off the path.
 */
#include "core/network/http_types.h"

namespace vel {

namespace {
bool sameName(const QByteArray& a, const QByteArray& b) { return a.compare(b, Qt::CaseInsensitive) == 0; }
}  // namespace

HttpHeaders::HttpHeaders(std::initializer_list<Entry> entries)
{
  for (const auto& e : entries) set(e.first, e.second);
}

qsizetype HttpHeaders::indexOf(const QByteArray& name) const
{
  for (qsizetype i = 0; i < entries_.size(); ++i)
    if (sameName(entries_[i].first, name)) return i;
  return -1;
}

void HttpHeaders::set(const QByteArray& name, const QByteArray& value)
{
  const qsizetype i = indexOf(name);
  // Only the value is replaced, so the first spelling stays: setting "Accept" and then "accept"
  // leaves one entry named "Accept".
  if (i >= 0)
    entries_[i].second = value;
  else
    entries_.append({name, value});
}

void HttpHeaders::setIfAbsent(const QByteArray& name, const QByteArray& value)
{
  if (indexOf(name) < 0) entries_.append({name, value});
}

void HttpHeaders::remove(const QByteArray& name)
{
  entries_.removeIf([&](const Entry& e) { return sameName(e.first, name); });
}

bool HttpHeaders::has(const QByteArray& name) const { return indexOf(name) >= 0; }

std::optional<QByteArray> HttpHeaders::value(const QByteArray& name) const
{
  const qsizetype i = indexOf(name);
  if (i < 0) return std::nullopt;
  return entries_[i].second;
}

void HttpHeaders::merge(const HttpHeaders& over)
{
  for (const auto& e : over.entries_) set(e.first, e.second);
}

bool HttpHeaders::isCredentialHeader(const QByteArray& name)
{
  // redacted prints the value of a header that is not listed here in full. Case does not matter,
  // since sameName does the comparing.
  static const QByteArray kNames[] = {"authorization", "proxy-authorization", "cookie", "set-cookie",
                                      "x-api-key", "x-auth-token"};
  for (const auto& n : kNames)
    if (sameName(n, name)) return true;
  return false;
}

QString HttpHeaders::redacted() const
{
  QStringList lines;
  for (const auto& [name, value] : entries_) {
    const QString shown = isCredentialHeader(name) ? QStringLiteral("<redacted>") : QString::fromLatin1(value);
    lines << QString::fromLatin1(name) + QStringLiteral(": ") + shown;
  }
  return lines.join(QLatin1Char('\n'));
}

void CancelToken::cancel()
{
  if (cancelled_) return;
  // The flag is set before the signal, so a slot already sees isCancelled() as true and a nested
  // cancel() returns without a second signal.
  cancelled_ = true;
  emit cancelled();
}

void HttpCallOptions::applyTo(HttpRequestOptions& options) const
{
  options.responseType = responseType;
  // An unset timeout or token leaves the request's own value, while responseType has no unset
  // state and replaces it. A timeout of 0 is still a set optional and is copied.
  if (receiveTimeoutMs) options.receiveTimeoutMs = receiveTimeoutMs;
  if (sendTimeoutMs) options.sendTimeoutMs = sendTimeoutMs;
  // On a shared key the call's value replaces the request's; the request's other keys stay.
  for (auto it = extra.cbegin(); it != extra.cend(); ++it) options.extra.insert(it.key(), it.value());
  if (cancelToken) options.cancelToken = cancelToken;
}

HttpRequestOptions HttpCallOptions::request(QByteArray method, QString path, HttpHeaders headers, HttpBody body,
                                            HttpQuery query) const
{
  HttpRequestOptions o;
  o.method = std::move(method);
  o.path = std::move(path);
  o.query = std::move(query);
  o.headers = std::move(headers);
  o.body = std::move(body);
  applyTo(o);
  return o;
}

QString transportErrorKindName(TransportErrorKind kind)
{
  switch (kind) {
    case TransportErrorKind::connectionTimeout: return QStringLiteral("connectionTimeout");
    case TransportErrorKind::sendTimeout: return QStringLiteral("sendTimeout");
    case TransportErrorKind::receiveTimeout: return QStringLiteral("receiveTimeout");
    case TransportErrorKind::badCertificate: return QStringLiteral("badCertificate");
    case TransportErrorKind::badResponse: return QStringLiteral("badResponse");
    case TransportErrorKind::cancel: return QStringLiteral("cancel");
    case TransportErrorKind::connectionError: return QStringLiteral("connectionError");
    case TransportErrorKind::unknown: return QStringLiteral("unknown");
  }
  return QStringLiteral("unknown");
}

const nlohmann::ordered_json& TransportError::body() const
{
  // The method returns a reference, so the null value is static; a local would be gone when the
  // caller reads it.
  static const nlohmann::ordered_json kNull;
  return response ? response->data : kNull;
}

QString TransportError::describe() const
{
  QString path = request.path;
  const qsizetype q = path.indexOf(QLatin1Char('?'));
  // "/store/orders?page=2" becomes "/store/orders", which keeps query values out of the text.
  if (q >= 0) path.truncate(q);
  QString text = QString::fromLatin1(request.method) + QLatin1Char(' ') + path + QLatin1Char(' ') +
                 transportErrorKindName(kind);
  if (const auto s = status()) text += QStringLiteral(" status %1").arg(*s);
  if (!message.isEmpty()) text += QStringLiteral(": ") + message;
  return text;
}

const nlohmann::ordered_json& HttpResult::data() const
{
  static const nlohmann::ordered_json kNull;
  return ok() ? response().data : kNull;
}


}  // namespace vel
