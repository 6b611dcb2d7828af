#include "fake_realtime.h"

#include <QCoreApplication>
#include <QHash>
#include <QDeadlineTimer>
#include <QHostAddress>
#include <QTcpServer>
#include <QTcpSocket>
#include <QWebSocket>
#include <QWebSocketServer>

namespace vtest {

namespace {

using RtJson = nlohmann::ordered_json;

QString rtText(const RtJson& o, const char* key)
{
  if (!o.is_object()) return {};
  const auto it = o.find(key);
  return it != o.end() && it->is_string() ? QString::fromStdString(it->get<std::string>()) : QString();
}

bool rtSpin(const std::function<bool()>& done, int timeoutMs)
{
  QDeadlineTimer deadline(timeoutMs);
  while (!done()) {
    if (deadline.hasExpired()) return false;
    QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
  }
  return true;
}

}  // namespace

struct FakeRealtimeServer::Peer {
  QWebSocket* socket = nullptr;
  QString socketId;
  QStringList channels;
  // A presence channel's member this connection is: channel -> the
  // "channel_data" it subscribed with ({"user_id", "user_info"}).
  QHash<QString, RtJson> members;
};

FakeRealtimeServer::FakeRealtimeServer(QString key, QString secret, QObject* parent)
    : QObject(parent), key_(std::move(key)), secret_(std::move(secret)), tcp_(std::make_unique<QTcpServer>()),
      ws_(std::make_unique<QWebSocketServer>(QStringLiteral("fake-realtime"), QWebSocketServer::NonSecureMode))
{
  connect(tcp_.get(), &QTcpServer::newConnection, this, &FakeRealtimeServer::onTcpConnection);
  connect(ws_.get(), &QWebSocketServer::newConnection, this, &FakeRealtimeServer::onSocket);
}

FakeRealtimeServer::~FakeRealtimeServer()
{
  tcp_->disconnect(this);
  ws_->disconnect(this);
  for (QWebSocket* s : std::as_const(sockets_)) {
    s->disconnect(this);
    s->abort();
    delete s;
  }
  sockets_.clear();
}

bool FakeRealtimeServer::start(quint16 port)
{
  if (tcp_->isListening()) return port == 0 || port == tcp_->serverPort();
  const quint16 wanted = port ? port : lastPort_;
  bool ok = tcp_->listen(QHostAddress::LocalHost, wanted);
  if (!ok && port == 0 && wanted != 0) ok = tcp_->listen(QHostAddress::LocalHost, 0);
  if (ok) lastPort_ = tcp_->serverPort();
  return ok;
}

void FakeRealtimeServer::stop()
{
  tcp_->close();
  dropAll();
}

bool FakeRealtimeServer::isListening() const { return tcp_->isListening(); }
quint16 FakeRealtimeServer::port() const { return tcp_->isListening() ? tcp_->serverPort() : lastPort_; }
QString FakeRealtimeServer::url() const { return QStringLiteral("ws://127.0.0.1:%1").arg(port()); }

void FakeRealtimeServer::onTcpConnection()
{
  while (QTcpSocket* socket = tcp_->nextPendingConnection()) {
    FakeRealtimeConnect c;
    c.at = QDateTime::currentDateTimeUtc();
    c.refused = refusing_;
    connects_ << c;
    if (refusing_) {
      socket->abort();
      socket->deleteLater();
      continue;
    }
    ws_->handleConnection(socket);
  }
  emit connected();
}

void FakeRealtimeServer::onSocket()
{
  while (QWebSocket* socket = ws_->nextPendingConnection()) {
    const QUrl url = socket->requestUrl();
    for (auto it = connects_.rbegin(); it != connects_.rend(); ++it)
      if (!it->refused && it->path.isEmpty()) {
        it->path = url.path();
        it->query = QUrlQuery(url);
        break;
      }
    sockets_ << socket;
    auto peer = std::make_shared<Peer>();
    peer->socket = socket;
    peer->socketId = QStringLiteral("%1.%2").arg(nextSocketId_).arg(nextSocketId_ * 7919 % 100000);
    ++nextSocketId_;
    peers_ << peer;
    connect(socket, &QWebSocket::textMessageReceived, this,
            [this, socket](const QString& text) { onText(socket, text); });
    connect(socket, &QWebSocket::disconnected, this, [this, socket] { forget(socket); });
    const QUrlQuery query(url);
    if (url.path() != QStringLiteral("/app/") + key_) {
      send(socket, {{"event", "pusher:error"}, {"data", {{"code", 4001}, {"message", "App key not in this cluster"}}}});
      socket->close(QWebSocketProtocol::CloseCode(4001), QStringLiteral("App key not in this cluster"));
      continue;
    }
    if (query.queryItemValue(QStringLiteral("protocol")) != u"7") {
      socket->close(QWebSocketProtocol::CloseCode(4007), QStringLiteral("Unsupported protocol version"));
      continue;
    }
    RtJson hello = {{"socket_id", peer->socketId.toStdString()}};
    if (!activityTimeout_.is_null()) hello["activity_timeout"] = activityTimeout_;
    send(socket, {{"event", "pusher:connection_established"}, {"data", hello.dump()}});
  }
}

FakeRealtimeServer::Peer* FakeRealtimeServer::peerOf(QWebSocket* socket)
{
  for (const auto& p : std::as_const(peers_))
    if (p->socket == socket) return p.get();
  return nullptr;
}

void FakeRealtimeServer::forget(QWebSocket* socket)
{
  if (Peer* peer = peerOf(socket)) {
    const QStringList channels = peer->channels;
    for (const QString& channel : channels) unsubscribe(*peer, channel);
  }
  sockets_.removeAll(socket);
  peers_.removeIf([socket](const std::shared_ptr<Peer>& p) { return p->socket == socket; });
  socket->deleteLater();
}

void FakeRealtimeServer::send(QWebSocket* socket, const RtJson& frame)
{
  if (silent_ || !socket) return;
  socket->sendTextMessage(QString::fromStdString(frame.dump()));
}

void FakeRealtimeServer::onText(QWebSocket* socket, const QString& text)
{
  Peer* peer = peerOf(socket);
  if (!peer) return;
  const RtJson frame = RtJson::parse(text.toStdString(), nullptr, false);
  const QString event = rtText(frame, "event");
  if (event == u"pusher:ping") {
    ++pingsReceived_;
    send(socket, {{"event", "pusher:pong"}, {"data", RtJson::object()}});
    return;
  }
  if (event == u"pusher:pong") {
    ++pongsReceived_;
    return;
  }
  RtJson data = frame.value("data", RtJson());
  if (data.is_string()) data = RtJson::parse(data.get<std::string>(), nullptr, false);
  const QString channel = rtText(data, "channel");
  if (event == u"pusher:unsubscribe") {
    unsubscribe(*peer, channel);
    return;
  }
  if (event != u"pusher:subscribe") return;
  const QString auth = rtText(data, "auth");
  const bool isPresence = channel.startsWith(QLatin1String("presence-"));
  const bool isPrivate = isPresence || channel.startsWith(QLatin1String("private-"));
  // A presence member's data is signed with the channel, as the text sent.
  const QString channelData = isPresence ? rtText(data, "channel_data") : QString();
  const RtJson member = isPresence ? RtJson::parse(channelData.toStdString(), nullptr, false) : RtJson();
  const bool memberReadable =
      !isPresence || (member.is_object() && member.contains("user_id") &&
                      (member["user_id"].is_string() || member["user_id"].is_number()));
  if (isPrivate && (!memberReadable || auth != pusherChannelAuth(key_, secret_, peer->socketId, channel, channelData))) {
    ++refusedSubscriptions_;
    if (refusesAsError_) {
      send(socket, {{"event", "pusher:error"}, {"data", {{"code", 4009}, {"message", "Connection is unauthorized"}}}});
      return;
    }
    send(socket, {{"event", "pusher:subscription_error"},
                  {"channel", channel.toStdString()},
                  {"data", RtJson{{"type", "AuthError"}, {"status", 401}}.dump()}});
    return;
  }
  if (silent_) return;
  if (peer->channels.contains(channel)) {
    send(socket, {{"event", "pusher_internal:subscription_succeeded"},
                  {"channel", channel.toStdString()},
                  {"data", isPresence ? presenceOf(channel).dump() : "{}"}});
    emit subscribed(channel);
    return;
  }
  peer->channels << channel;
  if (isPresence) {
    const std::string id = rtUserId(member);
    bool known = false;
    for (const auto& p : std::as_const(peers_))
      if (p.get() != peer && p->members.contains(channel) && rtUserId(p->members[channel]) == id) known = true;
    peer->members.insert(channel, member);
    // The others hear of a member only once, however many connections it has.
    if (!known) {
      RtJson added = {{"user_id", id}};
      if (member.contains("user_info")) added["user_info"] = member["user_info"];
      for (const auto& p : std::as_const(peers_))
        if (p.get() != peer && p->channels.contains(channel))
          send(p->socket, {{"event", "pusher_internal:member_added"},
                           {"channel", channel.toStdString()},
                           {"data", added.dump()}});
    }
  }
  send(socket, {{"event", "pusher_internal:subscription_succeeded"},
                {"channel", channel.toStdString()},
                {"data", isPresence ? presenceOf(channel).dump() : "{}"}});
  emit subscribed(channel);
}

std::string FakeRealtimeServer::rtUserId(const RtJson& member)
{
  const RtJson& id = member.is_object() ? member.value("user_id", RtJson()) : RtJson();
  return id.is_string() ? id.get<std::string>() : id.dump();
}

RtJson FakeRealtimeServer::presenceOf(const QString& channel) const
{
  RtJson ids = RtJson::array();
  RtJson hash = RtJson::object();
  for (const auto& p : peers_) {
    const auto it = p->members.constFind(channel);
    if (it == p->members.constEnd()) continue;
    const std::string id = rtUserId(*it);
    if (hash.contains(id)) continue;
    ids.push_back(id);
    hash[id] = it->value("user_info", RtJson());
  }
  return {{"presence", {{"ids", ids}, {"hash", hash}, {"count", ids.size()}}}};
}

void FakeRealtimeServer::unsubscribe(Peer& peer, const QString& channel)
{
  if (!peer.channels.removeAll(channel)) return;
  const auto it = peer.members.find(channel);
  if (it == peer.members.end()) return;
  const std::string id = rtUserId(*it);
  peer.members.erase(it);
  for (const auto& p : std::as_const(peers_))
    if (p->members.contains(channel) && rtUserId(p->members[channel]) == id) return;
  for (const auto& p : std::as_const(peers_))
    if (p.get() != &peer && p->channels.contains(channel))
      send(p->socket, {{"event", "pusher_internal:member_removed"},
                       {"channel", channel.toStdString()},
                       {"data", RtJson{{"user_id", id}}.dump()}});
}

void FakeRealtimeServer::push(const QString& channel, const QString& event, const RtJson& data)
{
  RtJson frame = {{"event", event.toStdString()}, {"channel", channel.toStdString()}};
  frame["data"] = data.is_object() || data.is_array() ? RtJson(data.dump()) : data;
  for (const auto& p : std::as_const(peers_))
    if (p->channels.contains(channel)) send(p->socket, frame);
}

void FakeRealtimeServer::sendRaw(const QString& frame)
{
  if (silent_) return;
  for (QWebSocket* s : std::as_const(sockets_)) s->sendTextMessage(frame);
}

void FakeRealtimeServer::ping()
{
  for (QWebSocket* s : std::as_const(sockets_)) send(s, {{"event", "pusher:ping"}, {"data", RtJson::object()}});
}

void FakeRealtimeServer::closeAll(int code, const QString& reason)
{
  const auto all = sockets_;
  for (QWebSocket* s : all) s->close(QWebSocketProtocol::CloseCode(code), reason);
}

void FakeRealtimeServer::dropAll()
{
  const auto all = sockets_;
  for (QWebSocket* s : all) {
    s->disconnect(this);
    s->abort();
    forget(s);
  }
}

int FakeRealtimeServer::subscriptionCount(const QString& channel) const
{
  int n = 0;
  for (const auto& p : peers_) n += p->channels.count(channel);
  return n;
}

bool FakeRealtimeServer::waitForConnects(int n, int timeoutMs)
{
  return rtSpin([this, n] { return connectCount() >= n; }, timeoutMs);
}

bool FakeRealtimeServer::waitForSubscriptions(const QString& channel, int n, int timeoutMs)
{
  return rtSpin([this, channel, n] { return subscriptionCount(channel) >= n; }, timeoutMs);
}

}  // namespace vtest
