#include "features/auth/presentation/signin_views/signin_links.h"

#include <QtCore/QUrlQuery>
#include <QtGui/QDesktopServices>
#include <QtQml/QQmlEngine>

namespace vel {

namespace {
SigninLinks::Opener& opener()
{
  static SigninLinks::Opener fn;
  return fn;
}

QString signinLinksJoined(const QString& path)
{
  QString base = SigninLinks::dashboardBase();
  while (base.endsWith(QLatin1Char('/'))) base.chop(1);
  return base + path;
}
}  // namespace

QString SigninLinks::dashboardBase()
{
  const QString fromEnv = qEnvironmentVariable("VELMORA_DASHBOARD_URL").trimmed();
  return fromEnv.isEmpty() ? QStringLiteral("https://dashboard.velmora.app") : fromEnv;
}

QString SigninLinks::signupUrl() { return signinLinksJoined(QStringLiteral("/signup?src=pos")); }

QString SigninLinks::devicesUrl() { return signinLinksJoined(QStringLiteral("/store/devices")); }

QString SigninLinks::ownerMessage(bool english)
{
  const QString lead =
      english ? QStringLiteral("Hi, the new cashier tablet is waiting for your approval. Open Devices in the store "
                               "dashboard and approve it, or send me the pairing code: ")
              : QStringLiteral("أهلاً، تابلت الكاشير الجديد مستني موافقتك. افتح «الأجهزة» في لوحة المحل ووافق عليه، "
                               "أو اديني كود التوصيل: ");
  return lead + devicesUrl();
}

QString SigninLinks::whatsAppUrl(const QString& message)
{
  return QStringLiteral("https://wa.me/?text=") + QString::fromLatin1(QUrl::toPercentEncoding(message));
}

bool SigninLinks::isAllowed(const QUrl& url)
{
  return url.isValid() && url.scheme().compare(QLatin1String("https"), Qt::CaseInsensitive) == 0 &&
         !url.host().isEmpty() && url.userInfo().isEmpty();
}

bool SigninLinks::open(const QString& url)
{
  const QUrl parsed(url, QUrl::StrictMode);
  if (!isAllowed(parsed)) return false;
  if (opener()) return opener()(parsed);
  return QDesktopServices::openUrl(parsed);
}

void SigninLinks::setOpenerForTesting(Opener fn) { opener() = std::move(fn); }

SigninLinks* SigninLinks::create(QQmlEngine*, QJSEngine*)
{
  static SigninLinks* one = new SigninLinks;
  QQmlEngine::setObjectOwnership(one, QQmlEngine::CppOwnership);
  return one;
}

}  // namespace vel
