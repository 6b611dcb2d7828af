#pragma once
// The channel signatures of the Pusher Channels protocol, shared by the fake
// back end (which issues them) and the fake realtime server (which checks
// them): "<key>:" + hex(HMAC-SHA256(secret, socket_id + ":" + channel)) for
// a private channel; a presence channel signs its member's "channel_data"
// too (socket_id + ":" + channel + ":" + channel_data).
//
// And the HTTP API's request signature, with which a back end triggers an
// event: the query carries "auth_key", "auth_timestamp", "auth_version"
// ("1.0") and "body_md5" (hex MD5 of the body), and "auth_signature" is
// hex(HMAC-SHA256(secret, method + "\n" + path + "\n" + those parameters
// sorted by name, "name=value" joined with "&")).
#include <QtCore/QCryptographicHash>
#include <QtCore/QMessageAuthenticationCode>
#include <QtCore/QPair>
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <QtCore/QUrlQuery>

#include <algorithm>

namespace vtest {

inline constexpr const char* kFakeRealtimeKey = "velmora-test-key";
inline constexpr const char* kFakeRealtimeSecret = "velmora-test-secret";
inline constexpr const char* kFakeRealtimeAppId = "velmora-test-app";

inline QString pusherChannelAuth(const QString& key, const QString& secret, const QString& socketId,
                                 const QString& channel, const QString& channelData = {})
{
  QString signed_ = socketId + QLatin1Char(':') + channel;
  if (!channelData.isEmpty()) signed_ += QLatin1Char(':') + channelData;
  const QByteArray mac =
      QMessageAuthenticationCode::hash(signed_.toUtf8(), secret.toUtf8(), QCryptographicHash::Sha256).toHex();
  return key + QLatin1Char(':') + QString::fromLatin1(mac);
}

// The signature of an HTTP API request whose query holds `params` (every
// parameter but "auth_signature", values as sent, unencoded).
inline QString pusherApiSignature(const QString& secret, const QByteArray& method, const QString& path,
                                  const QList<QPair<QString, QString>>& params)
{
  QList<QPair<QString, QString>> sorted = params;
  std::sort(sorted.begin(), sorted.end());
  QStringList pairs;
  for (const auto& [name, value] : sorted) pairs << name + QLatin1Char('=') + value;
  const QString signed_ = QString::fromLatin1(method) + QLatin1Char('\n') + path + QLatin1Char('\n') +
                          pairs.join(QLatin1Char('&'));
  return QString::fromLatin1(
      QMessageAuthenticationCode::hash(signed_.toUtf8(), secret.toUtf8(), QCryptographicHash::Sha256).toHex());
}

// The query of a signed "POST /apps/<appId>/events" whose body is `body`,
// made at `unixSeconds`.
inline QUrlQuery pusherSignedEventsQuery(const QString& appId, const QString& key, const QString& secret,
                                         const QByteArray& body, qint64 unixSeconds)
{
  const QList<QPair<QString, QString>> params = {
      {QStringLiteral("auth_key"), key},
      {QStringLiteral("auth_timestamp"), QString::number(unixSeconds)},
      {QStringLiteral("auth_version"), QStringLiteral("1.0")},
      {QStringLiteral("body_md5"), QString::fromLatin1(QCryptographicHash::hash(body, QCryptographicHash::Md5).toHex())}};
  QUrlQuery query;
  for (const auto& [name, value] : params) query.addQueryItem(name, value);
  query.addQueryItem(QStringLiteral("auth_signature"),
                     pusherApiSignature(secret, "POST", QStringLiteral("/apps/") + appId + QStringLiteral("/events"), params));
  return query;
}

// The application the fake back end and the fake realtime server share, as
// their programs read it: VELMORA_FAKE_REALTIME_APP_ID, VELMORA_FAKE_REALTIME_KEY
// and VELMORA_FAKE_REALTIME_SECRET, each the tests' own when unset. The
// secret is only ever read here, never printed.
struct FakeRealtimeCredentials {
  QString appId = QString::fromLatin1(kFakeRealtimeAppId);
  QString key = QString::fromLatin1(kFakeRealtimeKey);
  QString secret = QString::fromLatin1(kFakeRealtimeSecret);

  static FakeRealtimeCredentials fromEnvironment()
  {
    FakeRealtimeCredentials c;
    const auto take = [](const char* name, QString& into) {
      const QString v = qEnvironmentVariable(name).trimmed();
      if (!v.isEmpty()) into = v;
    };
    take("VELMORA_FAKE_REALTIME_APP_ID", c.appId);
    take("VELMORA_FAKE_REALTIME_KEY", c.key);
    take("VELMORA_FAKE_REALTIME_SECRET", c.secret);
    return c;
  }
};

}  // namespace vtest
