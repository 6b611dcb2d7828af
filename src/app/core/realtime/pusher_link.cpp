/*
 * Drives one WebSocket at a time through hello, subscribe and events, and reports its end through
 * a single signal. open() starts the socket with the pong timer as a deadline; the server's hello
 * stores the socket id, switches to the silence timer and emits established, upon which the owner
 * is expected to call subscribe(). Incoming text goes through onText(), which restarts the silence
 * timer before it looks at the content. Failures found here meet in breakWith(), where a null
 * socket_ means the end was already told.
 */
#include "core/realtime/pusher_link.h"

#include <QtWebSockets/QWebSocket>

namespace vel {

namespace {

using PusherJson = nlohmann::ordered_json;

// A missing key and a value that is not a string both read as empty, so callers need one test.
QString pusherText(const PusherJson& message, const char* key)
{
  const auto it = message.find(key);
  if (it == message.end() || !it->is_string()) return {};
  return QString::fromStdString(it->get<std::string>());
}

}  // namespace

PusherLink::PusherLink(QUrl url, QString channel, PusherTiming timing, QObject* parent)
    : QObject(parent), url_(std::move(url)), channel_(std::move(channel)), timing_(timing), activity_(this), pong_(this)
{
  activity_.setSingleShot(true);
  pong_.setSingleShot(true);
  QObject::connect(&activity_, &ClockTimer::timeout, this, &PusherLink::onActivityTimeout);
  QObject::connect(&pong_, &ClockTimer::timeout, this, [this] {
    // One timer guards two phases; the socket id, empty until the hello, tells which of them ran
    // out.
    breakWith(0, socketId_.isEmpty() ? QStringLiteral("no hello from the server within %1 ms").arg(timing_.pongTimeoutMs)
                                     : QStringLiteral("no pong within %1 ms").arg(timing_.pongTimeoutMs));
  });
}

PusherLink::~PusherLink() { dropSocket(); }

std::optional<qint64> PusherLink::announcedActivitySeconds(const PusherJson& data)
{
  if (!data.is_object()) return std::nullopt;
  const auto it = data.find("activity_timeout");
  if (it == data.end() || !it->is_number()) return std::nullopt;
  const double seconds = it->get<double>();
  // Written as a negation so that NaN fails too. Accepted values run from 1 second to a day and
  // lose their fraction: 30.9 gives 30, 0.5 gives none.
  if (!(seconds >= 1) || seconds > 86'400) return std::nullopt;
  return static_cast<qint64>(seconds);
}

// Servers often send "data" as JSON text inside the JSON frame, so "{\"code\":4001}" needs a
// second parse, while a plain object is returned as it is.
std::optional<PusherJson> PusherLink::eventObject(const PusherJson& data)
{
  if (data.is_object()) return data;
  if (!data.is_string()) return std::nullopt;
  const std::string& text = data.get_ref<const std::string&>();
  // With exceptions turned off, bad text gives a discarded value instead of a throw inside a
  // socket slot.
  PusherJson parsed = PusherJson::parse(text, nullptr, false);
  if (parsed.is_discarded() || !parsed.is_object()) return std::nullopt;
  return parsed;
}

void PusherLink::open()
{
  dropSocket();
  // The id and the subscribe flag belong to the old socket; a stale id would let subscribe()
  // through before the new hello.
  socketId_.clear();
  subscribing_ = false;
  auto* socket = new QWebSocket(QString(), QWebSocketProtocol::VersionLatest, this);
  socket_ = socket;
  // Connected before open(), or the server's first frame is lost.
  QObject::connect(socket, &QWebSocket::textMessageReceived, this, &PusherLink::onText);
  QObject::connect(socket, &QWebSocket::disconnected, this, &PusherLink::onClosed);
  QObject::connect(socket, QOverload<QAbstractSocket::SocketError>::of(&QWebSocket::error), this, [this, socket](QAbstractSocket::SocketError) {
    // A failed connection attempt may end without a disconnected signal, so it is handled here.
    // While still connected, the error is left to the disconnected signal. The comparison ignores
    // a socket that has since been replaced.
    if (socket == socket_ && socket->state() != QAbstractSocket::ConnectedState) onClosed();
  });
  QObject::connect(socket, &QWebSocket::pong, this, [this](quint64, const QByteArray&) { noteActivity(); });
  // The opening handshake is bounded as a ping is: a peer that accepts the
  // connection and then says nothing is as dead as one that stops answering.
  pong_.start(timing_.pongTimeoutMs);
  socket->open(url_);
}

void PusherLink::close()
{
  activity_.stop();
  pong_.stop();
  dropSocket();
}

void PusherLink::fail(const QString& why) { breakWith(0, why); }

// The order matters: socket_ is cleared first so that re-entered handlers see no socket, and the
// signals are cut before abort(), which could otherwise call onClosed() for a deliberate close.
// Deletion is deferred because this can run inside one of the socket's own signals.
void PusherLink::dropSocket()
{
  QWebSocket* socket = socket_;
  socket_ = nullptr;
  if (!socket) return;
  socket->disconnect(this);
  socket->abort();
  socket->deleteLater();
}

// The first cause wins: once socket_ is null, a later error or close of the same socket returns
// here. The signal goes last, since a receiver may call open() at once and stopping the timers
// after that would remove the new socket's handshake deadline.
void PusherLink::breakWith(int code, const QString& why)
{
  if (!socket_) return;
  activity_.stop();
  pong_.stop();
  dropSocket();
  emit broken(code, why);
}

void PusherLink::onClosed()
{
  if (!socket_) return;
  // Code, reason and error text are read before breakWith(), which lets go of the socket that
  // holds them.
  const int code = static_cast<int>(socket_->closeCode());
  const QString reason = socket_->closeReason();
  QString why;
  // UnknownSocketError is also what Qt reports when no specific error was recorded, so it counts
  // as an ordinary close.
  if (socket_->error() != QAbstractSocket::UnknownSocketError && socket_->state() != QAbstractSocket::ConnectedState)
    why = QStringLiteral("the socket failed: ") + socket_->errorString();
  else
    why = QStringLiteral("the server closed the socket with %1").arg(code) +
          (reason.isEmpty() ? QString() : QStringLiteral(" (") + reason + QLatin1Char(')'));
  breakWith(code, why);
}

void PusherLink::send(const PusherJson& message)
{
  if (!socket_) return;
  socket_->sendTextMessage(QString::fromStdString(message.dump()));
}

void PusherLink::subscribe(const QString& auth)
{
  // The authorisation is bound to a socket id, so nothing can be subscribed before the hello.
  if (!socket_ || socketId_.isEmpty()) return;
  subscribing_ = true;
  send({{"event", "pusher:subscribe"},
        {"data", {{"auth", auth.toStdString()}, {"channel", channel_.toStdString()}}}});
}

void PusherLink::noteActivity()
{
  // Before the hello this does nothing, so stray frames cannot stop the timer that bounds the
  // handshake.
  if (!socket_ || socketId_.isEmpty()) return;
  pong_.stop();
  activity_.start(activityMs_);
}

void PusherLink::onActivityTimeout()
{
  if (!socket_) return;
  send({{"event", "pusher:ping"}, {"data", PusherJson::object()}});
  // A frame or pong that arrives in time stops this timer through noteActivity(); otherwise the
  // link is broken.
  pong_.start(timing_.pongTimeoutMs);
}

void PusherLink::onText(const QString& text)
{
  if (!socket_) return;
  const std::string raw = text.toStdString();
  const PusherJson message = PusherJson::parse(raw, nullptr, false);
  // Any frame is a sign of life, even one we cannot read.
  noteActivity();
  if (message.is_discarded() || !message.is_object()) return;
  const QString event = pusherText(message, "event");
  const PusherJson data = message.value("data", PusherJson());

  if (event == u"pusher:connection_established") {
    const auto fields = eventObject(data);
    const QString id = fields ? pusherText(*fields, "socket_id") : QString();
    if (id.isEmpty()) {
      breakWith(0, QStringLiteral("the server's hello carried no socket id"));
      return;
    }
    socketId_ = id;
    const auto announced = fields ? announcedActivitySeconds(*fields) : std::nullopt;
    // The caller's own setting wins, then the server's announcement (30 becomes 30000 ms), then
    // the default.
    activityMs_ = timing_.activityTimeoutMs.value_or(announced ? *announced * 1000 : PusherTiming::kDefaultActivityMs);
    // The call at the top of onText() had no effect without a socket id. This one ends the
    // handshake deadline and starts the silence timer, so it must follow both assignments.
    noteActivity();
    emit established(socketId_);
    return;
  }
  if (socketId_.isEmpty()) return;
  if (event == u"pusher:ping") {
    send({{"event", "pusher:pong"}, {"data", PusherJson::object()}});
    return;
  }
  // Nothing left to do: noteActivity() above has already stopped the pong timer.
  if (event == u"pusher:pong") return;
  const QString channel = pusherText(message, "channel");
  if (event == u"pusher_internal:subscription_succeeded") {
    // The flag lets one confirmation through per subscribe, so a repeated one does not emit again.
    if (channel != channel_ || !subscribing_) return;
    subscribing_ = false;
    emit subscribed();
    return;
  }
  // A channel that cannot be had is a link that does not work: the next
  // connection asks again, with the token then current.
  if (event == u"pusher:subscription_error" && (channel.isEmpty() || channel == channel_)) {
    breakWith(0, QStringLiteral("the server refused the subscription of ") + channel_);
    return;
  }
  if (event == u"pusher:error") {
    // A code the server closes with anyway says whether to come back; any
    // other error while subscribing leaves the channel unusable.
    const auto fields = eventObject(data);
    int value = 0;
    QString message;
    if (fields) {
      const auto code = fields->find("code");
      if (code != fields->end() && code->is_number_integer()) value = code->get<int>();
      message = pusherText(*fields, "message");
    }
    const QString said = message.isEmpty() ? QString() : QStringLiteral(" (") + message + QLatin1Char(')');
    // Codes 4000 to 4299 are passed on because the receiver chooses its retry by them. Another
    // code, such as 4301, breaks the link with 0 while subscribing and is ignored once subscribed.
    if (value >= 4000 && value <= 4299)
      breakWith(value, QStringLiteral("the server sent error %1").arg(value) + said +
                           (subscribing_ ? QStringLiteral(" while subscribing to ") + channel_ : QString()));
    else if (subscribing_)
      breakWith(0, QStringLiteral("the server sent an error while subscribing to ") + channel_ + said);
    return;
  }
  // The prefix also covers "pusher_internal:", so protocol events do not reach the owner as
  // channel events.
  if (channel != channel_ || event.startsWith(QLatin1String("pusher"))) return;
  emit channelEvent(event, data);
}

}  // namespace vel
