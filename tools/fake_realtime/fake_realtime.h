#pragma once
// A stand-in for the realtime channel server, for tests: it speaks the
// Pusher Channels protocol version 7 over WebSocket on 127.0.0.1 only.
//
// Each connection gets "pusher:connection_established" with a socket id and
// the activity timeout set here; a "pusher:subscribe" to a private or a
// presence channel is checked against the HMAC-SHA256 signature the
// application secret gives (pusher_auth.h; a presence channel signs the
// member's "channel_data" too, which must name a "user_id") and answered
// "pusher_internal:subscription_succeeded" or "pusher:subscription_error".
// A presence channel's success carries its members ({"presence": {"ids",
// "hash", "count"}}), and the channel's other connections hear
// "pusher_internal:member_added" and "member_removed" as a member comes and
// goes. A "pusher:unsubscribe" leaves the channel: its events stop. A
// "pusher:ping" gets its "pusher:pong". A path whose key is not the app's
// is closed with 4001, a protocol other than 7 with 4007.
//
// On the same port it takes the HTTP API a back end triggers events with:
// "POST /apps/<app id>/events" with {"name", "channel" or "channels",
// "data" (a text)}, signed as pusher_auth.h says, its timestamp within ten
// minutes of now; the event goes to every subscriber of its channels and
// the answer is 200 "{}". A wrong key or signature is 401, an unknown path
// 404, a body that is none of this 400, one over 64 KiB 413.
//
// Faults: close every connection with any code, drop the TCP links without
// a word, go silent (no frame at all, the links kept open), refuse (every
// new TCP connection is accepted and closed at once, and logged), stop and
// start again on the same port. Every TCP connection is logged.
#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QUrlQuery>
#include <memory>
#include <utility>

#include <nlohmann/json.hpp>

#include "pusher_auth.h"

class QTcpServer;
class QTcpSocket;
class QUrl;
class QWebSocket;
class QWebSocketServer;

namespace vtest {

struct FakeRealtimeConnect {
  QDateTime at;       // UTC
  bool refused = false;  // closed at once (refuse mode)
  QString path;       // "" when refused before the handshake
  QUrlQuery query;
};

// An event the server pushed, by push() or through the HTTP API.
struct FakeRealtimeEvent {
  QString channel;
  QString event;
  QString data;  // the frame's "data" text
  bool viaApi = false;
};

class FakeRealtimeServer : public QObject {
  Q_OBJECT
 public:
  explicit FakeRealtimeServer(QString key = kFakeRealtimeKey, QString secret = kFakeRealtimeSecret,
                              QObject* parent = nullptr);
  ~FakeRealtimeServer() override;

  // Listening on 127.0.0.1. start(0) picks a free port the first time and
  // takes the same port again after stop().
  bool start(quint16 port = 0);
  // Stops listening and drops every connection (the server killed).
  void stop();
  bool isListening() const;
  // Why the last start() failed (the system's words).
  QString listenError() const;
  quint16 port() const;
  QString url() const;  // "ws://127.0.0.1:PORT"
  const QString& key() const { return key_; }
  // The application id of the HTTP API's path (kFakeRealtimeAppId unless set).
  void setAppId(QString appId) { appId_ = std::move(appId); }
  const QString& appId() const { return appId_; }

  // What connection_established announces: a number of seconds, or any
  // JSON value as it stands (0, -5, "abc"); null leaves the key out.
  void setActivityTimeout(nlohmann::ordered_json seconds) { activityTimeout_ = std::move(seconds); }

  // Pushes an event to every connection subscribed to the channel; `data`
  // goes as JSON text when it is an object or an array, raw otherwise (a
  // string is sent as the text it holds).
  void push(const QString& channel, const QString& event, const nlohmann::ordered_json& data);
  // Sends one frame as it stands to every open connection.
  void sendRaw(const QString& frame);
  // Sends "pusher:ping" to every open connection.
  void ping();
  void closeAll(int code, const QString& reason = {});
  void dropAll();
  // Silent: nothing is sent (no hello, no pong, no answer to a subscribe).
  void setSilent(bool silent) { silent_ = silent; }
  // Refusing: every new TCP connection is closed at once.
  void setRefusing(bool refusing) { refusing_ = refusing; }
  // A subscribe with a bad signature is answered as some servers do, with
  // "pusher:error" 4009 "Connection is unauthorized" on the open socket,
  // rather than with "pusher:subscription_error".
  void setRefusesAsError(bool on) { refusesAsError_ = on; }

  QList<FakeRealtimeConnect> connects() const { return connects_; }
  int connectCount() const { return int(connects_.size()); }
  int openConnectionCount() const { return int(sockets_.size()); }
  // Channels each open connection is subscribed to, in all.
  int subscriptionCount(const QString& channel) const;
  // Subscribes refused for a bad signature.
  int refusedSubscriptions() const { return refusedSubscriptions_; }
  int pingsReceived() const { return pingsReceived_; }
  // Answers to the server's own pings.
  int pongsReceived() const { return pongsReceived_; }
  // Every event pushed, in order, and the HTTP API requests refused.
  QList<FakeRealtimeEvent> events() const { return events_; }
  int refusedTriggers() const { return refusedTriggers_; }

  // Spins the event loop until the condition holds or the time ran out.
  bool waitForConnects(int n, int timeoutMs = 5000);
  bool waitForSubscriptions(const QString& channel, int n, int timeoutMs = 5000);
  bool waitForEvents(int n, int timeoutMs = 5000);

 signals:
  void connected();
  void subscribed(const QString& channel);
  void eventPushed(const vtest::FakeRealtimeEvent& event);

 private:
  struct Peer;
  void onTcpConnection();
  void onSocket();
  // A new connection's first bytes: the HTTP API's request, or a WebSocket
  // handshake handed to the WebSocket server.
  void onFirstBytes(QTcpSocket* socket, qsizetype connectIndex);
  void answerApi(QTcpSocket* socket, int status, const QByteArray& body);
  // The HTTP API's status for a request (200 once its event is pushed).
  std::pair<int, QByteArray> triggerFromApi(const QByteArray& method, const QUrl& target, const QByteArray& body);
  void pushText(const QString& channel, const QString& event, const QString& data, bool viaApi);
  void recordEvent(const FakeRealtimeEvent& event);
  void onText(QWebSocket* socket, const QString& text);
  void send(QWebSocket* socket, const nlohmann::ordered_json& frame);
  void unsubscribe(Peer& peer, const QString& channel);
  // A presence channel's members as the subscription's success gives them.
  nlohmann::ordered_json presenceOf(const QString& channel) const;
  static std::string rtUserId(const nlohmann::ordered_json& member);
  Peer* peerOf(QWebSocket* socket);
  void forget(QWebSocket* socket);

  QString key_;
  QString secret_;
  QString appId_ = QString::fromLatin1(kFakeRealtimeAppId);
  std::unique_ptr<QTcpServer> tcp_;
  std::unique_ptr<QWebSocketServer> ws_;
  quint16 lastPort_ = 0;
  nlohmann::ordered_json activityTimeout_ = 120;
  bool silent_ = false;
  bool refusing_ = false;
  bool refusesAsError_ = false;
  quint64 nextSocketId_ = 1;
  QList<QWebSocket*> sockets_;
  QList<std::shared_ptr<Peer>> peers_;
  QList<FakeRealtimeConnect> connects_;
  int refusedSubscriptions_ = 0;
  int pingsReceived_ = 0;
  int pongsReceived_ = 0;
  int refusedTriggers_ = 0;
  QList<FakeRealtimeEvent> events_;
};

}  // namespace vtest
