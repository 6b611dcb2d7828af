#pragma once
// The private-channel signature of the Pusher Channels protocol, shared by
// the fake back end (which issues it) and the fake realtime server (which
// checks it): "<key>:" + hex(HMAC-SHA256(secret, socket_id + ":" + channel)).
#include <QtCore/QMessageAuthenticationCode>
#include <QtCore/QString>

namespace vtest {

inline constexpr const char* kFakeRealtimeKey = "velmora-test-key";
inline constexpr const char* kFakeRealtimeSecret = "velmora-test-secret";

inline QString pusherChannelAuth(const QString& key, const QString& secret, const QString& socketId,
                                 const QString& channel)
{
  const QByteArray mac = QMessageAuthenticationCode::hash((socketId + QLatin1Char(':') + channel).toUtf8(),
                                                          secret.toUtf8(), QCryptographicHash::Sha256)
                             .toHex();
  return key + QLatin1Char(':') + QString::fromLatin1(mac);
}

}  // namespace vtest
