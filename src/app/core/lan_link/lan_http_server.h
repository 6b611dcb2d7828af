#pragma once
// The small HTTP/1.1 server kitchen screens on the shop's network talk to.
// It reads one request at a time per connection (the head, then a body of
// a declared length or in chunks), hands it whole to its handler and writes
// the JSON answer; kept-alive connections close after 15 s of silence, and
// closing the server aborts every connection at once.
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
  // The body passed 16384 bytes; what came was dropped.
  bool tooLarge = false;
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
  static constexpr int kMaxBody = 16'384;
  static constexpr int kMaxHead = 16'384;

  using Handler = std::function<LanHttpReply(const LanHttpRequest&)>;
  explicit LanHttpServer(Handler handler, QObject* parent = nullptr);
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
  QTcpServer* server_ = nullptr;
  QList<Connection*> connections_;
};

}  // namespace vel
