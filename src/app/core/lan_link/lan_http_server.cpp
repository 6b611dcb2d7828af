/*
 * Accepts TCP connections and turns their bytes into whole requests for a handler, whose JSON
 * reply goes back on the same socket. Each connection is a small state machine: a head is parsed,
 * its body is collected by length or by chunks, then the handler answers and parsing returns to
 * the next head. Bytes wait in one buffer, so requests sent back to back are served in order. One
 * timer per connection covers idling, slow reads and the draining of refused bodies, and the
 * closing flag stops all further work once the connection is ending.
 */
#include "core/lan_link/lan_http_server.h"

#include <QtNetwork/QTcpServer>
#include <QtNetwork/QTcpSocket>

#include <algorithm>
#include <utility>

#include "core/time/clock.h"

namespace vel {

namespace {

using LanHttpJson = nlohmann::ordered_json;

LanHttpReply lanHttpRefusal(int status, const char* word)
{
  return LanHttpReply{status, LanHttpJson{{"ok", false}, {"error", word}}};
}

// A status without its own case still gets a phrase: 409 gives "Error" and 502 gives "Internal
// Server Error".
const char* lanHttpReason(int status)
{
  switch (status) {
    case 200: return "OK";
    case 400: return "Bad Request";
    case 401: return "Unauthorized";
    case 404: return "Not Found";
    case 405: return "Method Not Allowed";
    case 413: return "Payload Too Large";
    case 422: return "Unprocessable Entity";
    case 503: return "Service Unavailable";
    default: return status >= 500 ? "Internal Server Error" : "Error";
  }
}

}  // namespace

// Names are compared byte for byte. startRequest() stores them in lower case, so a caller passing
// "Content-Length" would find nothing.
std::optional<QString> LanHttpRequest::header(const QByteArray& lowerName) const
{
  for (const auto& h : headers)
    if (h.first == lowerName) return QString::fromUtf8(h.second).trimmed();
  return std::nullopt;
}

int LanHttpRequest::headerCount(const QByteArray& lowerName) const
{
  return int(std::count_if(headers.cbegin(), headers.cend(), [&](const auto& h) { return h.first == lowerName; }));
}

// One client connection: reads requests one after the other and answers
// each before reading on.
class LanHttpServer::Connection : public QObject {
 public:
  // The socket becomes a child of the connection, so deleting the connection frees both. The timer
  // starts at once, which also closes a client that connects and never sends anything.
  Connection(LanHttpServer& server, QTcpSocket* socket) : server_(server), socket_(socket)
  {
    socket_->setParent(this);
    timer_.setSingleShot(true);
    QObject::connect(socket_, &QTcpSocket::readyRead, this, [this] { read(); });
    QObject::connect(socket_, &QTcpSocket::disconnected, this, [this] { server_.drop(this); });
    QObject::connect(&timer_, &ClockTimer::timeout, this, [this] { silence(); });
    timer_.start(kIdleMs);
  }

  // Gone with its server: nothing of this connection runs any more.
  void abort()
  {
    // The flag also stops a process() loop that is still on the stack when the handler closes the
    // server. Signals are cut before the socket is aborted, because aborting emits disconnected
    // and would call back into drop().
    closing_ = true;
    timer_.stop();
    socket_->disconnect(this);
    socket_->abort();
  }

 private:
  enum class Stage { head, body, chunked };

  void read()
  {
    if (closing_) {
      (void)socket_->readAll();
      return;
    }
    buffer_ += socket_->readAll();
    // A refused request's body has its 3 s in all; any other read waits
    // 5 s for its next bytes.
    if (!refusal_) timer_.start(kReadSilenceMs);
    process();
    // When everything received has been used up and no request is open, the longer idle limit
    // replaces the read limit set above.
    if (!closing_ && stage_ == Stage::head && buffer_.isEmpty()) timer_.start(kIdleMs);
  }

  // Silence: between requests the connection has idled out; inside one the
  // body read has failed, which counts as an empty body, and a refused
  // request's body is given up on.
  void silence()
  {
    if (closing_) return;
    if (stage_ != Stage::head) {
      // The unread part of the body could still arrive and would be taken for the next head, so
      // this connection must end with the answer.
      keepAlive_ = false;
      stage_ = Stage::head;
      if (refusal_) {
        const LanHttpReply reply = *std::exchange(refusal_, std::nullopt);
        send(reply);
        return;
      }
      request_.body.clear();
      answer();
      return;
    }
    socket_->disconnectFromHost();
  }

  void fail(const LanHttpReply& reply)
  {
    // The reply is written before the disconnect, which lets pending bytes go out first. Clearing
    // the buffer and setting closing_ then ends the process() loop.
    socket_->write(replyBytes(reply, false));
    socket_->disconnectFromHost();
    buffer_.clear();
    closing_ = true;
    timer_.stop();
  }

  void process()
  {
    // One read may hold several requests or a fraction of one. The loop runs until a stage needs
    // more bytes or the connection is closing.
    while (!closing_) {
      if (stage_ == Stage::head) {
        const qsizetype end = buffer_.indexOf("\r\n\r\n");
        if (end < 0 || end > kMaxHead) {
          if (end > kMaxHead || buffer_.size() > kMaxHead) fail(lanHttpRefusal(500, "server"));
          return;
        }
        const QByteArray head = buffer_.left(end);
        buffer_.remove(0, end + 4);
        if (!startRequest(head)) {
          fail(lanHttpRefusal(500, "server"));
          return;
        }
      } else if (stage_ == Stage::body) {
        // Takes no more than this request owns: with 10 bytes remaining and 25 buffered, 10 go to
        // the body and 15 stay for the next head. A request without a body has 0 remaining and
        // finishes in the same pass.
        const qsizetype take = std::min<qsizetype>(remaining_, buffer_.size());
        if (!refusal_) request_.body += buffer_.left(take);
        buffer_.remove(0, take);
        remaining_ -= take;
        if (remaining_ > 0) return;
        finish();
      } else if (!readChunks()) {
        return;
      }
    }
  }

  // Takes what is there of a chunked body; false while more must come (or
  // the connection failed).
  bool readChunks()
  {
    // Chunk data may be split over many reads, so dataLeft_ and needCrlf_ remember the position
    // between calls. The line break after the data is awaited separately, as it can arrive later
    // than the data itself.
    if (dataLeft_ > 0) {
      const qsizetype take = std::min<qsizetype>(dataLeft_, buffer_.size());
      if (!refusal_) request_.body += buffer_.left(take);
      buffer_.remove(0, take);
      dataLeft_ -= take;
      if (dataLeft_ > 0) return false;
      needCrlf_ = true;
    }
    if (needCrlf_) {
      if (buffer_.size() < 2) return false;
      if (!buffer_.startsWith("\r\n")) {
        fail(lanHttpRefusal(500, "server"));
        return false;
      }
      buffer_.remove(0, 2);
      needCrlf_ = false;
    }
    const qsizetype lineEnd = buffer_.indexOf("\r\n");
    if (lineEnd < 0) {
      // A size line that has not ended within 64 bytes is refused, so the buffer cannot grow while
      // waiting for its end.
      if (buffer_.size() > 64) fail(lanHttpRefusal(500, "server"));
      return false;
    }
    bool ok = false;
    // The size is hexadecimal and anything after a semicolon is ignored: "1A;x=y" means 26 bytes.
    const qint64 size = buffer_.left(lineEnd).split(';').first().trimmed().toLongLong(&ok, 16);
    if (!ok || size < 0) {
      fail(lanHttpRefusal(500, "server"));
      return false;
    }
    if (size == 0) {
      // The last chunk, then trailer lines up to an empty one.
      const qsizetype trailerAt = buffer_.indexOf("\r\n\r\n", lineEnd);
      if (trailerAt < 0) {
        if (buffer_.size() > kMaxHead) fail(lanHttpRefusal(500, "server"));
        return false;
      }
      // The search starts at the size line's own line break, so a body without trailers is found
      // too: for "0", CR LF, CR LF both positions are 1 and five bytes are removed.
      buffer_.remove(0, trailerAt + 4);
      finish();
      return true;
    }
    // Past the cap the rest is not waited for: the answer goes at once and
    // the connection with it, since its stream can no longer be followed.
    if (!refusal_ && request_.body.size() + size > kMaxBody) {
      fail(lanHttpRefusal(413, "too_large"));
      return false;
    }
    buffer_.remove(0, lineEnd + 2);
    dataLeft_ = size;
    return true;
  }

  bool startRequest(const QByteArray& head)
  {
    // Everything left over from the previous request on this connection is reset here, or its
    // headers, body or refusal would leak into this one.
    request_ = LanHttpRequest{};
    refusal_.reset();
    dataLeft_ = 0;
    needCrlf_ = false;
    const QList<QByteArray> lines = head.split('\n');
    // The request line is not counted, so 100 header lines pass. Splitting at the line feed leaves
    // a carriage return on each line, which the trimming below removes.
    if (lines.size() - 1 > kMaxHeadLines) return false;
    const QList<QByteArray> first = lines.first().trimmed().split(' ');
    if (first.size() != 3 || !first.at(2).startsWith("HTTP/1.")) return false;
    request_.method = first.at(0).toUpper();
    const QString target = QString::fromUtf8(first.at(1));
    const qsizetype q = target.indexOf(u'?');
    request_.path = q < 0 ? target : target.left(q);
    if (q >= 0) request_.query = target.mid(q + 1);
    for (qsizetype i = 1; i < lines.size(); ++i) {
      const QByteArray line = lines.at(i).trimmed();
      if (line.isEmpty()) continue;
      const qsizetype colon = line.indexOf(':');
      if (colon <= 0) return false;
      request_.headers.push_back({line.left(colon).trimmed().toLower(), line.mid(colon + 1).trimmed()});
    }
    request_.remoteAddress = socket_->peerAddress().toString();
    const QString connection = request_.header("connection").value_or(QString()).toLower();
    // HTTP/1.1 stays open unless the client says close; any other 1.x version closes unless it
    // asks for keep-alive.
    keepAlive_ = first.at(2) == "HTTP/1.1" ? connection != u"close" : connection == u"keep-alive";
    // The check runs once the headers and remote address are filled in, while the body is still
    // empty. Its refusal is only stored here, so the body can be drained and the next request
    // still be found.
    if (server_.headCheck_) refusal_ = server_.headCheck_(request_);
    if (request_.header("transfer-encoding").value_or(QString()).toLower().contains(u"chunked")) {
      stage_ = Stage::chunked;
    } else {
      // Two lengths could be read two ways.
      if (request_.headerCount("content-length") > 1) return false;
      bool ok = true;
      remaining_ = request_.headerCount("content-length") == 0 ? 0 : request_.header("content-length")->toLongLong(&ok);
      if (!ok || remaining_ < 0) return false;
      // A declared length tells where the body ends, so an oversized one can be discarded and the
      // connection kept, unlike an oversized chunked body.
      if (!refusal_ && remaining_ > kMaxBody) refusal_ = lanHttpRefusal(413, "too_large");
      stage_ = Stage::body;
    }
    // Started once per refused request. read() leaves the timer alone while a refusal is pending,
    // so arriving bytes do not extend the limit.
    if (refusal_) timer_.start(kDrainMs);
    return true;
  }

  // The body is in (or discarded).
  void finish()
  {
    // The stage goes back to head before the reply is sent, so that the bytes that follow are
    // parsed as a new request.
    stage_ = Stage::head;
    if (refusal_) {
      const LanHttpReply reply = *std::exchange(refusal_, std::nullopt);
      send(reply);
      return;
    }
    answer();
  }

  void answer()
  {
    LanHttpReply reply;
    try {
      // The handler runs on this connection's stack and may close the server meanwhile; send()
      // then sees closing_ and writes nothing. An exception becomes a 500 instead of escaping into
      // the event loop.
      reply = server_.handler_(request_);
    } catch (...) {
      reply = lanHttpRefusal(500, "server");
    }
    send(reply);
  }

  void send(const LanHttpReply& reply)
  {
    if (closing_) return;
    socket_->write(replyBytes(reply, keepAlive_));
    if (!keepAlive_) {
      closing_ = true;
      timer_.stop();
      socket_->disconnectFromHost();
      return;
    }
    // Bytes already buffered belong to a next request that has begun, so it gets the shorter read
    // limit.
    timer_.start(buffer_.isEmpty() ? kIdleMs : kReadSilenceMs);
  }

  LanHttpServer& server_;
  QTcpSocket* socket_;
  ClockTimer timer_;
  QByteArray buffer_;
  Stage stage_ = Stage::head;
  qint64 remaining_ = 0;
  qint64 dataLeft_ = 0;
  bool needCrlf_ = false;
  LanHttpRequest request_;
  // The answer of a request refused from its head, sent once its body is
  // discarded.
  std::optional<LanHttpReply> refusal_;
  bool keepAlive_ = true;
  bool closing_ = false;
};

LanHttpServer::LanHttpServer(Handler handler, HeadCheck headCheck, QObject* parent)
    : QObject(parent), handler_(std::move(handler)), headCheck_(std::move(headCheck)), server_(new QTcpServer(this))
{
  connect(server_, &QTcpServer::newConnection, this, [this] { accept(); });
}

LanHttpServer::~LanHttpServer() { closeNow(); }

LanBindResult LanHttpServer::listen(const QHostAddress& address, quint16 port, QString* why)
{
  if (server_->listen(address, port)) return LanBindResult::ok;
  if (why) *why = server_->errorString();
  const bool inUse = server_->serverError() == QAbstractSocket::AddressInUseError ||
                     server_->errorString().contains(u"in use", Qt::CaseInsensitive);
  return inUse ? LanBindResult::portBusy : LanBindResult::error;
}

quint16 LanHttpServer::port() const { return server_->serverPort(); }

bool LanHttpServer::isListening() const { return server_->isListening(); }

int LanHttpServer::connectionCount() const { return int(connections_.size()); }

void LanHttpServer::accept()
{
  // One signal can stand for several waiting clients, so the queue is emptied in one go.
  while (QTcpSocket* socket = server_->nextPendingConnection()) {
    // A screen has no need of more; past them a connection is closed at once.
    if (connections_.size() >= kMaxConnections) {
      socket->abort();
      socket->deleteLater();
      continue;
    }
    connections_.push_back(new Connection(*this, socket));
  }
}

void LanHttpServer::drop(Connection* connection)
{
  // The call comes from a signal of the connection's own socket, so deletion waits for the event
  // loop. Removal from the list decides who deletes it, which keeps a second call harmless.
  if (connections_.removeOne(connection)) connection->deleteLater();
}

void LanHttpServer::closeNow()
{
  server_->close();
  // The list is emptied before the connections are aborted, so connectionCount() is already 0
  // while they go down.
  const QList<Connection*> open = std::exchange(connections_, {});
  for (Connection* c : open) {
    c->abort();
    c->deleteLater();
  }
}

QByteArray LanHttpServer::replyBytes(const LanHttpReply& reply, bool keepAlive)
{
  // The length header below must count UTF-8 bytes, not characters, so the body is serialised
  // first and measured as bytes.
  const QByteArray body = QByteArray::fromStdString(reply.body.dump());
  QByteArray out = "HTTP/1.1 " + QByteArray::number(reply.status) + ' ' + lanHttpReason(reply.status) + "\r\n";
  out += "Content-Type: application/json; charset=utf-8\r\n";
  out += "Cache-Control: no-store\r\n";
  out += "Content-Length: " + QByteArray::number(body.size()) + "\r\n";
  out += keepAlive ? "Connection: keep-alive\r\n" : "Connection: close\r\n";
  out += "\r\n";
  out += body;
  return out;
}

}  // namespace vel
