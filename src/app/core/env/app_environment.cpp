/*
 * Decides which back end the program talks to and builds the addresses and paths for it. The
 * environment comes from a stored preference, with production as the fallback; an environment
 * variable can replace the whole base address, and otherwise it is put together from a host fixed
 * at build time. The public site's address has a variable of its own.
 */
#include "core/env/app_environment.h"

#include "core/helpers/cache_helper.h"

#include <QtCore/QUrl>
#include <QtNetwork/QHostAddress>

#ifndef VELMORA_DEFAULT_API_HOST
// A bare host in quotes: apiBaseUrl adds the scheme and "/api" around it, and QStringLiteral needs
// a literal.
#define VELMORA_DEFAULT_API_HOST "api.velmora.app"
#endif
#ifndef VELMORA_DEFAULT_STAGING_API_HOST
#define VELMORA_DEFAULT_STAGING_API_HOST "staging-api.velmora.app"
#endif

namespace vel {

namespace {

bool isLoopbackHost(const QString& host)
{
  if (host.compare(QLatin1String("localhost"), Qt::CaseInsensitive) == 0) return true;
  QHostAddress addr;
  // setAddress only parses numeric addresses and looks no name up, so any host name other than
  // "localhost" counts as remote.
  return addr.setAddress(host) && addr.isLoopback();
}

std::optional<QString> baseUrlOverride(const char* var)
{
  const QString raw = qEnvironmentVariable(var).trimmed();
  if (raw.isEmpty()) return std::nullopt;
  QUrl url(raw, QUrl::StrictMode);
  const QString scheme = url.scheme().toLower();
  if (!url.isValid() || url.host().isEmpty() || (scheme != u"http" && scheme != u"https") ||
      !url.userInfo().isEmpty() || url.hasQuery() || url.hasFragment()) {
    // Names the variable but not its value, which may contain a password. The caller then goes on
    // as if the variable were not set.
    qWarning("%s is not an http(s) base address; ignored", var);
    return std::nullopt;
  }
  // Tokens travel with every request: clear text only to this machine.
  if (scheme == u"http" && !isLoopbackHost(url.host())) url.setScheme(QStringLiteral("https"));
  // Trailing slashes go because the endpoint paths begin with one.
  QString s = url.toString(QUrl::FullyEncoded);
  while (s.endsWith(QLatin1Char('/'))) s.chop(1);
  return s;
}

}  // namespace

AppEnvironment EnvRepository::current(const CacheHelper& prefs)
{
  const auto name = prefs.getDataString(kPrefKey);
  if (!name) return AppEnvironment::prod;
  // A name that is not recognised counts as production, just like a missing one.
  return fromName(*name).value_or(AppEnvironment::prod);
}

QString EnvRepository::nameOf(AppEnvironment env)
{
  switch (env) {
    case AppEnvironment::local: return QStringLiteral("local");
    case AppEnvironment::dev: return QStringLiteral("dev");
    case AppEnvironment::staging: return QStringLiteral("staging");
    case AppEnvironment::prod: return QStringLiteral("prod");
  }
  return QStringLiteral("prod");
}

std::optional<AppEnvironment> EnvRepository::fromName(const QString& name)
{
  // Compares with nameOf, so both directions share one spelling; the match is case-sensitive. A
  // new environment must be added to this list too, or its stored name is read back as production.
  for (auto env : {AppEnvironment::local, AppEnvironment::dev, AppEnvironment::staging, AppEnvironment::prod}) {
    if (name == nameOf(env)) return env;
  }
  return std::nullopt;
}

QString ApiConfig::productionHost() { return QStringLiteral(VELMORA_DEFAULT_API_HOST); }

QString ApiConfig::stagingHost() { return QStringLiteral(VELMORA_DEFAULT_STAGING_API_HOST); }

QString ApiConfig::apiHost(AppEnvironment env)
{
  // Only staging has a host of its own; local and dev share the production host unless a variable
  // overrides the address.
  return env == AppEnvironment::staging ? stagingHost() : productionHost();
}

QString ApiConfig::apiBaseUrl(AppEnvironment env)
{
  if (env == AppEnvironment::staging) {
    // A refused staging address falls through to the general variable, then to the built-in host.
    if (auto o = baseUrlOverride("VELMORA_STAGING_API_BASE_URL")) return *o;
  }
  // Also covers staging when it has no address of its own, so a till pointed
  // at a local back end never reaches out to a real one.
  if (auto o = baseUrlOverride("VELMORA_API_BASE_URL")) return *o;
  return QStringLiteral("https://") + apiHost(env) + QStringLiteral("/api");
}

// The busy and resume paths are built on this one, so they get the encoding too: the id "a/b"
// becomes "a%2Fb" and adds no extra segment.
QString EndPoints::branchAvailability(const QString& branchId)
{
  // The id is one path segment, whatever the server or the cache hands us.
  return QStringLiteral("/store/branch/") + QString::fromLatin1(QUrl::toPercentEncoding(branchId)) +
         QStringLiteral("/availability");
}

QString EndPoints::branchBusy(const QString& branchId) { return branchAvailability(branchId) + QStringLiteral("/busy"); }

QString EndPoints::branchResume(const QString& branchId)
{
  return branchAvailability(branchId) + QStringLiteral("/resume");
}

}  // namespace vel

namespace vel {

QString PublicSite::address()
{
  const QString configured = qEnvironmentVariable("VELMORA_PUBLIC_SITE_URL").trimmed();
  return configured.isEmpty() ? QStringLiteral("https://velmora.app") : configured;
}

QString PublicSite::domain()
{
  const QString site = address();
  // Without a scheme QUrl would take a bare host name for a path and report an empty host. Any
  // port and path are dropped from the result.
  const QUrl url(site.contains(QLatin1String("://")) ? site : QStringLiteral("https://") + site);
  return url.host().toLower();
}

}  // namespace vel
