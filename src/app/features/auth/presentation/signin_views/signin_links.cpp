/*
 * Builds the dashboard and WhatsApp addresses for the sign-in screens and hands an address to the
 * opener only when isAllowed accepts it. The dashboard links and the owner message all start from
 * dashboardBase, so one environment value moves them together.
 */
#include "features/auth/presentation/signin_views/signin_links.h"

#include <QtCore/QUrlQuery>
#include <QtGui/QDesktopServices>

namespace vel {

namespace {
QString signinLinksJoined(const QString& path)
{
  // Trailing slashes go because the given paths begin with one; a base ending in "//" still joins
  // with a single slash.
  QString base = SigninLinks::dashboardBase();
  while (base.endsWith(QLatin1Char('/'))) base.chop(1);
  return base + path;
}
}  // namespace

SigninLinks::SigninLinks(Opener opener, QObject* parent) : QObject(parent), opener_(std::move(opener)) {}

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
  // Encoding keeps a "&" or "#" in the message from ending the text value; its output is plain
  // ASCII, so fromLatin1 loses nothing.
  return QStringLiteral("https://wa.me/?text=") + QString::fromLatin1(QUrl::toPercentEncoding(message));
}

bool SigninLinks::isAllowed(const QUrl& url)
{
  // An address with a user name or password before the host is refused as well.
  return url.isValid() && url.scheme().compare(QLatin1String("https"), Qt::CaseInsensitive) == 0 &&
         !url.host().isEmpty() && url.userInfo().isEmpty();
}

bool SigninLinks::open(const QString& url) const
{
  // StrictMode makes a malformed address invalid instead of letting Qt repair it.
  const QUrl parsed(url, QUrl::StrictMode);
  if (!isAllowed(parsed)) return false;
  // An empty opener counts as not opened.
  return opener_ && opener_(parsed);
}

bool SigninLinks::openInBrowser(const QUrl& url) { return QDesktopServices::openUrl(url); }

}  // namespace vel
