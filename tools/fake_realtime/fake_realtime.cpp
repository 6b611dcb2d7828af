/*
 * Imitates a Pusher-style realtime service on one loopback port. Every TCP connection is logged,
 * then its first bytes decide its way: a WebSocket handshake goes to an inner WebSocket server
 * that has no port of its own, and other HTTP requests are treated as signed event triggers.
 * Accepted WebSockets become peers with a socket id and a channel list, and pushes from the test
 * or from the HTTP side reach the peers subscribed to the channel. All of it runs on one thread's
 * event loop, which the wait functions spin. Stopping remembers the port, so a client can find the
 * server there again.
 */
#include "fake_realtime.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QHash>
#include <QDeadlineTimer>
#include <QHostAddress>
#include <QTcpServer>
#include <QTcpSocket>
#include <QWebSocket>
#include <QWebSocketServer>

#include <cstdlib>

namespace vtest {

namespace {

using RtJson = nlohmann::ordered_json;

// A missing key, a value that is not text and a document that failed to parse all read as an empty
// string, so callers need just one check for bad input.
QString rtText(const RtJson& o, const char* key)
{
  if (!o.is_object()) return {};
  const auto it = o.find(key);
  return it != o.end() && it->is_string() ? QString::fromStdString(it->get<std::string>()) : QString();
}

// The condition is tested before the deadline, so one that already holds succeeds even with a
// time-out of 0. Events are processed here because server and client may share this thread; a
// plain sleep would stop both.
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

// One open WebSocket. The socket id is part of what a private subscription signs. A channel has an
// entry in members only while it is in channels too, and unsubscribe() removes both.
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
  // Signals are cut first, because an abort would otherwise call forget(), which changes the
  // socket list while the loop below walks it.
  tcp_->disconnect(this);
  ws_->disconnect(this);
  for (QWebSocket* s : std::as_const(sockets_)) {
    s->disconnect(this);
    s->abort();
    delete s;
  }
  sockets_.clear();
}

// While listening, succeeds only for port 0 or the port already in use. Otherwise 0 means the last
// port if there was one: after a run on 40001, start(0) tries 40001 again so clients can
// reconnect, and takes any free port if that fails. A port asked for by number has no such
// fallback.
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
QString FakeRealtimeServer::listenError() const { return tcp_->errorString(); }
// Still answers with the last port while stopped, so url() stays the address a client should
// retry.
quint16 FakeRealtimeServer::port() const { return tcp_->isListening() ? tcp_->serverPort() : lastPort_; }
QString FakeRealtimeServer::url() const { return QStringLiteral("ws://127.0.0.1:%1").arg(port()); }

void FakeRealtimeServer::onTcpConnection()
{
  while (QTcpSocket* socket = tcp_->nextPendingConnection()) {
    FakeRealtimeConnect c;
    c.at = QDateTime::currentDateTimeUtc();
    // A refused connection is logged as well. It is aborted after the system has accepted it, so
    // the client sees a connection that drops, not a failed connect.
    c.refused = refusing_;
    connects_ << c;
    if (refusing_) {
      socket->abort();
      socket->deleteLater();
      continue;
    }
    const qsizetype index = connects_.size() - 1;
    connect(socket, &QTcpSocket::readyRead, this, [this, socket, index] { onFirstBytes(socket, index); });
    // The receiver here is the socket itself, so disconnect(this) does not remove this link; the
    // handover to the WebSocket server has to cut it separately.
    connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
  }
  // Sent once after the loop, so one signal can stand for several connections.
  emit connected();
}

// Runs on each arrival until the connection's kind is settled. The bytes are only peeked at, since
// the WebSocket server must still read the handshake from the start.
void FakeRealtimeServer::onFirstBytes(QTcpSocket* socket, qsizetype connectIndex)
{
  constexpr qsizetype kMaxHead = 16 * 1024;
  constexpr qsizetype kMaxBody = 64 * 1024;
  const QByteArray seen = socket->peek(kMaxHead);
  const qsizetype lineEnd = seen.indexOf("\r\n");
  if (lineEnd < 0) {
    if (seen.size() >= kMaxHead) socket->abort();
    return;
  }
  const QList<QByteArray> requestLine = seen.left(lineEnd).split(' ');
  // GET and any first line that is not three words go to the WebSocket server, so the trigger path
  // sees other methods alone.
  if (requestLine.size() != 3 || requestLine[0] == "GET") {
    // A WebSocket handshake: from here on the WebSocket server's.
    socket->disconnect(this);
    // The WebSocket server goes on using this socket, so the deletion tied to its disconnect must
    // not stay behind.
    QObject::disconnect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
    ws_->handleConnection(socket);
    return;
  }
  const qsizetype headEnd = seen.indexOf("\r\n\r\n");
  if (headEnd < 0) {
    if (seen.size() >= kMaxHead) answerApi(socket, 431, "Request header fields too large");
    return;
  }
  qsizetype length = 0;
  // Lines are split at the line feed and trimmed, which removes the carriage return. A missing or
  // unreadable length counts as 0, so the request is then taken to have no body.
  for (const QByteArray& line : seen.mid(lineEnd + 2, headEnd - lineEnd - 2).split('\n')) {
    const qsizetype colon = line.indexOf(':');
    if (colon > 0 && line.left(colon).trimmed().toLower() == "content-length") length = line.mid(colon + 1).trimmed().toLongLong();
  }
  if (length < 0 || length > kMaxBody) {
    ++refusedTriggers_;
    answerApi(socket, 413, "Request entity too large");
    return;
  }
  // The 4 is the blank line that ends the header. With the header ending at 200 and a length of
  // 50, nothing is read until 254 bytes are there; until then each arrival starts over from the
  // peek.
  if (socket->bytesAvailable() < headEnd + 4 + length) return;
  const QByteArray request = socket->read(headEnd + 4 + length);
  // One request per connection: later bytes are ignored, while the socket's own link still deletes
  // it after the close.
  socket->disconnect(this);
  const QUrl target(QString::fromLatin1(requestLine[1]));
  // The index was taken at connect time, so it is checked against the log as it stands now.
  if (connectIndex >= 0 && connectIndex < connects_.size()) {
    connects_[connectIndex].path = target.path();
    connects_[connectIndex].query = QUrlQuery(target);
  }
  const auto [status, answer] = triggerFromApi(requestLine[0], target, request.mid(headEnd + 4));
  if (status != 200) ++refusedTriggers_;
  answerApi(socket, status, answer);
}

void FakeRealtimeServer::answerApi(QTcpSocket* socket, int status, const QByteArray& body)
{
  const QByteArray reason = status == 200 ? "OK" : "Error";
  const QByteArray type = status == 200 ? "application/json" : "text/plain";
  socket->write("HTTP/1.1 " + QByteArray::number(status) + ' ' + reason + "\r\nContent-Type: " + type +
                "\r\nContent-Length: " + QByteArray::number(body.size()) + "\r\nConnection: close\r\n\r\n" + body);
  // Closes after the pending answer has been written, where an abort would discard it.
  socket->disconnectFromHost();
}

// Checks in turn the path, the key, the signature, the time and the body. Nothing is pushed until
// all have passed, so a refused request reaches no subscriber and adds no event.
std::pair<int, QByteArray> FakeRealtimeServer::triggerFromApi(const QByteArray& method, const QUrl& target,
                                                               const QByteArray& body)
{
  const QString path = target.path();
  if (method != "POST" || path != QStringLiteral("/apps/") + appId_ + QStringLiteral("/events"))
    return {404, "Not found"};
  const QUrlQuery query(target);
  if (query.queryItemValue(QStringLiteral("auth_key")) != key_) return {401, "Unknown auth_key"};
  // The signature is computed over every query parameter except itself, with names in lower case
  // and values decoded. The body is covered through body_md5, which is one of those parameters and
  // is compared with the hash of the bytes received.
  QList<QPair<QString, QString>> params;
  for (const auto& [name, value] : query.queryItems(QUrl::FullyDecoded))
    if (name != u"auth_signature") params << qMakePair(name.toLower(), value);
  const bool signedRight =
      query.queryItemValue(QStringLiteral("auth_signature")) == pusherApiSignature(secret_, method, path, params) &&
      query.queryItemValue(QStringLiteral("body_md5")) ==
          QString::fromLatin1(QCryptographicHash::hash(body, QCryptographicHash::Md5).toHex());
  if (!signedRight) return {401, "Invalid signature"};
  bool stamped = false;
  const qint64 at = query.queryItemValue(QStringLiteral("auth_timestamp")).toLongLong(&stamped);
  // The stamp may be off by 600 seconds either way: 600 passes, 601 is refused, and so is a stamp
  // that is not a number.
  if (!stamped || std::abs(QDateTime::currentSecsSinceEpoch() - at) > 600) return {401, "Timestamp expired"};
  const RtJson event = RtJson::parse(body.toStdString(), nullptr, false);
  const QString name = rtText(event, "name");
  QStringList channels;
  if (event.is_object() && event.contains("channels") && event["channels"].is_array())
    for (const auto& c : event["channels"])
      if (c.is_string()) channels << QString::fromStdString(c.get<std::string>());
  // Both the list and the single form are accepted, and their channels add up.
  if (const QString one = rtText(event, "channel"); !one.isEmpty()) channels << one;
  // The order matters: a name can be non-empty only if the event is an object, so the lookups of
  // data behind it are reached with an object alone.
  if (name.isEmpty() || channels.isEmpty() || !event.contains("data") || !event["data"].is_string())
    return {400, "An event needs a name, its channels and its data as a text"};
  const QString data = QString::fromStdString(event["data"].get<std::string>());
  for (const QString& channel : std::as_const(channels)) pushText(channel, name, data, true);
  return {200, "{}"};
}

void FakeRealtimeServer::onSocket()
{
  while (QWebSocket* socket = ws_->nextPendingConnection()) {
    const QUrl url = socket->requestUrl();
    // The index of the TCP connection is not at hand here, so the address goes to the newest
    // accepted entry that still has no path.
    for (auto it = connects_.rbegin(); it != connects_.rend(); ++it)
      if (!it->refused && it->path.isEmpty()) {
        it->path = url.path();
        it->query = QUrlQuery(url);
        break;
      }
    sockets_ << socket;
    auto peer = std::make_shared<Peer>();
    peer->socket = socket;
    // Two numbers joined by a dot: counter 13 gives 13 * 7919 = 102947, hence 13.2947. The counter
    // in front keeps the ids distinct.
    peer->socketId = QStringLiteral("%1.%2").arg(nextSocketId_).arg(nextSocketId_ * 7919 % 100000);
    ++nextSocketId_;
    // The peer is listed and its handlers connected before the key and protocol checks, so a
    // socket turned away below is also cleaned up by forget() when it disconnects.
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
    // The greeting's data is JSON packed as text inside the frame, so a client decodes it twice.
    // The activity time-out is left out unless one was set.
    RtJson hello = {{"socket_id", peer->socketId.toStdString()}};
    if (!activityTimeout_.is_null()) hello["activity_timeout"] = activityTimeout_;
    send(socket, {{"event", "pusher:connection_established"}, {"data", hello.dump()}});
  }
}

// Null once the socket has been forgotten. The pointer is borrowed from the list and is good only
// until forget() removes that peer.
FakeRealtimeServer::Peer* FakeRealtimeServer::peerOf(QWebSocket* socket)
{
  for (const auto& p : std::as_const(peers_))
    if (p->socket == socket) return p.get();
  return nullptr;
}

void FakeRealtimeServer::forget(QWebSocket* socket)
{
  if (Peer* peer = peerOf(socket)) {
    // Copied because unsubscribe() shortens the peer's own list. This runs while the peer is still
    // listed, and the remaining presence members are told that it left.
    const QStringList channels = peer->channels;
    for (const QString& channel : channels) unsubscribe(*peer, channel);
  }
  sockets_.removeAll(socket);
  peers_.removeIf([socket](const std::shared_ptr<Peer>& p) { return p->socket == socket; });
  // Deletion is deferred, since this may be running inside a signal of that very socket.
  socket->deleteLater();
}

// In silent mode frames are swallowed here while the connection stays open, so a client meets a
// server that has gone mute, not one that has closed.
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
    // Counted even in silent mode, when the pong itself is not sent.
    ++pingsReceived_;
    send(socket, {{"event", "pusher:pong"}, {"data", RtJson::object()}});
    return;
  }
  if (event == u"pusher:pong") {
    ++pongsReceived_;
    return;
  }
  RtJson data = frame.value("data", RtJson());
  // Clients may send data as an object or as JSON packed in text; both end up as the same value.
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
  // The signature includes this connection's socket id, so one made for another connection does
  // not match. A presence member without a text or numeric user_id is refused whatever its
  // signature; a channel with neither prefix needs none.
  if (isPrivate && (!memberReadable || auth != pusherChannelAuth(key_, secret_, peer->socketId, channel, channelData))) {
    ++refusedSubscriptions_;
    // Two shapes of refusal: a general error that names no channel, or a subscription error that
    // does.
    if (refusesAsError_) {
      send(socket, {{"event", "pusher:error"}, {"data", {{"code", 4009}, {"message", "Connection is unauthorized"}}}});
      return;
    }
    send(socket, {{"event", "pusher:subscription_error"},
                  {"channel", channel.toStdString()},
                  {"data", RtJson{{"type", "AuthError"}, {"status", 401}}.dump()}});
    return;
  }
  // A silent server does not register the subscription either, so the count for the channel does
  // not rise. Refusals above are still counted.
  if (silent_) return;
  // A repeated subscription is confirmed again but not added, so a channel stands at most once in
  // a peer's list. A presence member keeps the data it first gave.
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
    // If user 7 is already in the channel through one connection, a second connection of user 7
    // finds it known and no member_added goes out.
    bool known = false;
    for (const auto& p : std::as_const(peers_))
      if (p.get() != peer && p->members.contains(channel) && rtUserId(p->members[channel]) == id) known = true;
    // Stored before the confirmation is built, so the member finds itself in the list it receives.
    // It gets no member_added about itself.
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

// Brings both allowed forms of the id to one text, so the number 7 and the text 7 are the same
// user.
std::string FakeRealtimeServer::rtUserId(const RtJson& member)
{
  const RtJson& id = member.is_object() ? member.value("user_id", RtJson()) : RtJson();
  return id.is_string() ? id.get<std::string>() : id.dump();
}

// Lists users, not connections: two connections of user 7 and one of user 9 give two ids and a
// count of 2. The first connection found supplies the user_info, or null if it has none.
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
  // Nothing removed means the peer was not subscribed, so nobody is told. A channel that is not a
  // presence channel stops at the next check, having no member entry.
  if (!peer.channels.removeAll(channel)) return;
  const auto it = peer.members.find(channel);
  if (it == peer.members.end()) return;
  // The id is read before the entry is erased, and the erase comes before the search, so the peer
  // cannot be mistaken for another connection of the same user. Member_removed goes out only with
  // the user's last connection.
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
  // Objects and arrays travel as JSON packed in text, other values as they are: the number 5 is
  // sent as 5 and recorded as the text 5.
  frame["data"] = data.is_object() || data.is_array() ? RtJson(data.dump()) : data;
  for (const auto& p : std::as_const(peers_))
    if (p->channels.contains(channel)) send(p->socket, frame);
  const RtJson& sent = frame["data"];
  recordEvent({channel, event, QString::fromStdString(sent.is_string() ? sent.get<std::string>() : sent.dump()), false});
}

// The data is sent exactly as given, with no second encoding, which suits a trigger whose data is
// already text. The event is recorded even if no peer is subscribed or the server is silent.
void FakeRealtimeServer::pushText(const QString& channel, const QString& event, const QString& data, bool viaApi)
{
  const RtJson frame = {{"event", event.toStdString()}, {"channel", channel.toStdString()}, {"data", data.toStdString()}};
  for (const auto& p : std::as_const(peers_))
    if (p->channels.contains(channel)) send(p->socket, frame);
  recordEvent({channel, event, data, viaApi});
}

void FakeRealtimeServer::recordEvent(const FakeRealtimeEvent& event)
{
  // Stored before the signal, so a slot already finds the event in the list.
  events_ << event;
  emit eventPushed(event);
}

// Goes to every WebSocket, subscribed or not, with no check of its form, so malformed frames can
// be sent too. It is not recorded as an event.
void FakeRealtimeServer::sendRaw(const QString& frame)
{
  if (silent_) return;
  for (QWebSocket* s : std::as_const(sockets_)) s->sendTextMessage(frame);
}

// The answers arrive later through onText(), which counts the pongs.
void FakeRealtimeServer::ping()
{
  for (QWebSocket* s : std::as_const(sockets_)) send(s, {{"event", "pusher:ping"}, {"data", RtJson::object()}});
}

void FakeRealtimeServer::closeAll(int code, const QString& reason)
{
  // Works on a copy, because a close can lead to forget(), which removes entries from the list.
  // The peers go as their disconnects come in, and the server goes on listening.
  const auto all = sockets_;
  for (QWebSocket* s : all) s->close(QWebSocketProtocol::CloseCode(code), reason);
}

void FakeRealtimeServer::dropAll()
{
  const auto all = sockets_;
  for (QWebSocket* s : all) {
    // Without this the abort would call forget() by signal as well as by the line below. Calling
    // it directly means every peer is gone when the function returns.
    s->disconnect(this);
    s->abort();
    forget(s);
  }
}

// Each peer holds a channel at most once, so this is the number of connections subscribed, not of
// users.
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

// The number is a total that includes events recorded before the call, so to wait for one more,
// pass the present count plus one.
bool FakeRealtimeServer::waitForEvents(int n, int timeoutMs)
{
  return rtSpin([this, n] { return events_.size() >= n; }, timeoutMs);
}

// Looks at the current count, which falls when a peer unsubscribes or disconnects, so it does not
// show how many ever subscribed.
bool FakeRealtimeServer::waitForSubscriptions(const QString& channel, int n, int timeoutMs)
{
  return rtSpin([this, channel, n] { return subscriptionCount(channel) >= n; }, timeoutMs);
}

}  // namespace vtest
