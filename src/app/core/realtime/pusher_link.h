#pragma once
// One socket of the realtime channel, speaking the Pusher Channels protocol
// version 7 over a WebSocket: the connection handshake, the ping and pong
// that find a dead peer, one private channel's subscribe and its events.
// Signal-driven throughout: nothing awaits a socket signal. Each open() is
// a fresh socket; whatever ends it (a close frame, a lost TCP link, a missed
// pong, a refused subscription) is told once, as `broken`, with the close
// code (0 when the socket gave none) and what ended it, for the log.
#include <QtCore/QObject>
#include <QtCore/QPointer>
#include <QtCore/QString>
#include <QtCore/QUrl>
#include <nlohmann/json.hpp>

#include "core/time/clock.h"

#include <QtWebSockets/QWebSocket>

namespace vel {

struct PusherTiming {
  // Silence after which the client pings; nothing means "what the server
  // announces, 120 s when it announces none".
  std::optional<qint64> activityTimeoutMs;
  qint64 pongTimeoutMs = 30'000;
  static constexpr qint64 kDefaultActivityMs = 120'000;
};

class PusherLink : public QObject {
  Q_OBJECT
 public:
  PusherLink(QUrl url, QString channel, PusherTiming timing, QObject* parent = nullptr);
  ~PusherLink() override;

  // A fresh socket (the previous one, if any, is dropped without a word).
  void open();
  // Closes quietly: no `broken` follows.
  void close();
  // Sends the subscribe for the channel with its authorisation.
  void subscribe(const QString& auth);
  // Ends the current socket as broken (a refused authorisation).
  void fail(const QString& why);

  const QString& channel() const { return channel_; }
  const QString& socketId() const { return socketId_; }
  bool isOpen() const { return socket_ != nullptr; }
  qint64 activityTimeoutMs() const { return activityMs_; }
  // Whether a ping is out and its pong awaited.
  bool awaitingPong() const { return pong_.isActive(); }

  // The announced "activity_timeout" in seconds as the client takes it:
  // a positive whole number, else none.
  static std::optional<qint64> announcedActivitySeconds(const nlohmann::ordered_json& data);
  // An event's "data": the JSON object it carries (as JSON text, or already
  // an object), else none.
  static std::optional<nlohmann::ordered_json> eventObject(const nlohmann::ordered_json& data);

 signals:
  void established(const QString& socketId);
  void subscribed();
  void channelEvent(const QString& event, const nlohmann::ordered_json& data);
  void broken(int closeCode, const QString& why);

 private:
  void onText(const QString& text);
  void onClosed();
  void send(const nlohmann::ordered_json& message);
  void breakWith(int code, const QString& why);
  void dropSocket();
  void noteActivity();
  void onActivityTimeout();

  QUrl url_;
  QString channel_;
  PusherTiming timing_;
  QPointer<QWebSocket> socket_;
  QString socketId_;
  qint64 activityMs_ = PusherTiming::kDefaultActivityMs;
  bool subscribing_ = false;
  // Silence on the socket: ping when it fires.
  ClockTimer activity_;
  // The ping is out: the socket is dead when this fires first. Also bounds
  // the opening handshake.
  ClockTimer pong_;
};

}  // namespace vel
