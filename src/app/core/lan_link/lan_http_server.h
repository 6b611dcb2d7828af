#pragma once
// The small HTTP/1.1 server kitchen screens on the shop's network talk to.
// It reads one request at a time per connection (the head, then a body of
// a declared length or in chunks), hands it whole to its handler and writes
// the JSON answer; kept-alive connections close after 15 s of silence, and
// closing the server aborts every connection at once. What a screen may
// send is bounded: a head of 16 KiB and 100 lines, a body of 16 KiB (a
// larger one is refused, declared or as it comes), 5 s of silence within a
// body, 3 s to discard the body of a refused request, 32 connections.
#include <QtCore/QByteArray>
#include <QtCore/QList>
#include <QtCore/QObject>
#include <QtCore/QPair>
#include <QtCore/QString>
#include <QtNetwork/QHostAddress>
#include <nlohmann/json.hpp>

#include <functional>
#include <optional>

class QTcpServer;
class QTcpSocket;

namespace vel {

struct LanHttpRequest {
  QByteArray method;  // upper case
  QString path;
  std::optional<QString> query;  // the raw text after "?"
  // In the order sent, names in lower case.
  QList<QPair<QByteArray, QByteArray>> headers;
  QByteArray body;
  QString remoteAddress;

  // The first value of a header, trimmed; none when it was not sent.
  std::optional<QString> header(const QByteArray& lowerName) const;
  int headerCount(const QByteArray& lowerName) const;
};

struct LanHttpReply {
  int status = 200;
  nlohmann::ordered_json body;
};

enum class LanBindResult { ok, portBusy, error };

class LanHttpServer : public QObject {
  Q_OBJECT

 public:
  static constexpr qint64 kIdleMs = 15'000;
  static constexpr qint64 kReadSilenceMs = 5'000;
  static constexpr qint64 kDrainMs = 3'000;
  static constexpr int kMaxBody = 16'384;
  static constexpr int kMaxHead = 16'384;
  static constexpr int kMaxHeadLines = 100;
  static constexpr int kMaxConnections = 32;

  using Handler = std::function<LanHttpReply(const LanHttpRequest&)>;
  // Looks at a request's head (no body yet): a refusal is sent once the
  // body is discarded, and the handler is not asked.
  using HeadCheck = std::function<std::optional<LanHttpReply>(const LanHttpRequest&)>;
  explicit LanHttpServer(Handler handler, HeadCheck headCheck = {}, QObject* parent = nullptr);
  ~LanHttpServer() override;

  // Binds and listens; a port another program holds is `portBusy`, any
  // other refusal (an address this machine does not have, …) `error`.
  LanBindResult listen(const QHostAddress& address, quint16 port, QString* why = nullptr);
  quint16 port() const;
  bool isListening() const;
  // Stops listening and aborts every open connection.
  void closeNow();
  int connectionCount() const;

  // The bytes of an answer.
  static QByteArray replyBytes(const LanHttpReply& reply, bool keepAlive);

 private:
  class Connection;
  void accept();
  void drop(Connection* connection);

  Handler handler_;
  HeadCheck headCheck_;
  QTcpServer* server_ = nullptr;
  QList<Connection*> connections_;
};

}  // namespace vel
