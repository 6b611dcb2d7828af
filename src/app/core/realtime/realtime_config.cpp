/*
 * Settles which channel server to use from environment variables and build-time defaults, and
 * builds the WebSocket address from the result. An address given in the environment is taken whole
 * or turns the channel off; it does not fall back to the production host. No endpoint is returned
 * without a key.
 */
#include "core/realtime/realtime_config.h"

#include <QtCore/QUrlQuery>
#include <QtNetwork/QHostAddress>

#include "core/env/app_environment.h"

#ifndef VELMORA_DEFAULT_REALTIME_KEY
#define VELMORA_DEFAULT_REALTIME_KEY ""
#endif

namespace vel {

namespace {

bool realtimeLoopbackHost(const QString& host)
{
  if (host.compare(QLatin1String("localhost"), Qt::CaseInsensitive) == 0) return true;
  QHostAddress addr;
  return addr.setAddress(host) && addr.isLoopback();
}

}  // namespace

QUrl RealtimeEndpoint::socketUrl() const
{
  QUrl url;
  // The bearer token's channel authorisation rides on this socket's id:
  // clear text only to this machine.
  const bool plain = scheme.compare(QLatin1String("ws"), Qt::CaseInsensitive) == 0 && realtimeLoopbackHost(host);
  url.setScheme(plain ? QStringLiteral("ws") : QStringLiteral("wss"));
  url.setHost(host);
  url.setPort(port);
  url.setPath(QStringLiteral("/app/") + key);
  QUrlQuery query;
  query.addQueryItem(QStringLiteral("protocol"), QStringLiteral("7"));
  query.addQueryItem(QStringLiteral("client"), clientName);
  query.addQueryItem(QStringLiteral("version"), clientVersion);
  url.setQuery(query);
  return url;
}

std::optional<RealtimeEndpoint> RealtimeConfig::configuredEndpoint()
{
  RealtimeEndpoint e;
  // Trimmed, so a variable holding just spaces counts as unset.
  const QString key = qEnvironmentVariable("VELMORA_REALTIME_KEY").trimmed();
  e.key = key.isEmpty() ? QStringLiteral(VELMORA_DEFAULT_REALTIME_KEY) : key;
  const QString raw = qEnvironmentVariable("VELMORA_REALTIME_URL").trimmed();
  if (!raw.isEmpty()) {
    const QUrl url(raw, QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    if (!url.isValid() || url.host().isEmpty() || (scheme != u"ws" && scheme != u"wss")) {
      qWarning("VELMORA_REALTIME_URL is not a ws(s) address; the realtime channel is off");
      return std::nullopt;
    }
    e.scheme = scheme;
    e.host = url.host();
    e.port = url.port(scheme == u"ws" ? 80 : 443);
  } else {
    // An overridden API base with no channel address means no channel, or a till on a local back
    // end would join the production one.
    if (!qEnvironmentVariable("VELMORA_API_BASE_URL").trimmed().isEmpty()) return std::nullopt;
    e.host = ApiConfig::productionHost();
  }
  if (e.key.isEmpty()) return std::nullopt;
  return e;
}

QString RealtimeConfig::authEndpoint(const CacheHelper& prefs) { return ApiConfig::apiBaseUrl(prefs) + authPath(); }

}  // namespace vel
