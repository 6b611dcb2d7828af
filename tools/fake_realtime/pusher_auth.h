#pragma once
// The channel signatures of the Pusher Channels protocol, shared by the fake
// back end (which issues them) and the fake realtime server (which checks
// them): "<key>:" + hex(HMAC-SHA256(secret, socket_id + ":" + channel)) for
// a private channel; a presence channel signs its member's "channel_data"
// too (socket_id + ":" + channel + ":" + channel_data).
#include <QtCore/QMessageAuthenticationCode>
#include <QtCore/QString>

namespace vtest {

inline constexpr const char* kFakeRealtimeKey = "velmora-test-key";
inline constexpr const char* kFakeRealtimeSecret = "velmora-test-secret";

inline QString pusherChannelAuth(const QString& key, const QString& secret, const QString& socketId,
                                 const QString& channel, const QString& channelData = {})
{
  QString signed_ = socketId + QLatin1Char(':') + channel;
  if (!channelData.isEmpty()) signed_ += QLatin1Char(':') + channelData;
  const QByteArray mac =
      QMessageAuthenticationCode::hash(signed_.toUtf8(), secret.toUtf8(), QCryptographicHash::Sha256).toHex();
  return key + QLatin1Char(':') + QString::fromLatin1(mac);
}

}  // namespace vtest
