#pragma once
// A networked scale on 127.0.0.1 for the scale tests: it listens on a port
// of its own, keeps what the till writes, answers the till's polls with the
// frame the test set (a Toledo answers "W" with its weight), streams frames
// to every connection on request, and can drop its connections or stop
// listening. Nothing here reaches another address.
#include <QtCore/QByteArray>
#include <QtCore/QList>
#include <QtCore/QMap>
#include <QtCore/QPointer>
#include <QtNetwork/QHostAddress>
#include <QtNetwork/QTcpServer>
#include <QtNetwork/QTcpSocket>

#include <memory>

namespace vtest {

class FakeTcpScale {
 public:
  FakeTcpScale() = default;
  ~FakeTcpScale() { stop(); }

  bool start(quint16 port = 0)
  {
    if (!server_) {
      server_ = std::make_unique<QTcpServer>();
      QObject::connect(server_.get(), &QTcpServer::newConnection, server_.get(), [this] { accept(); });
    }
    return server_->listen(QHostAddress::LocalHost, port);
  }
  void stop()
  {
    dropConnections();
    if (server_) server_->close();
  }
  quint16 port() const { return server_ ? server_->serverPort() : 0; }
  int connectionCount() const { return accepted_; }
  int openConnections() const
  {
    int n = 0;
    for (const auto& s : sockets_)
      if (s && s->state() == QAbstractSocket::ConnectedState) ++n;
    return n;
  }
  const QByteArray& received() const { return received_; }
  // Each time the till writes `poll`, the scale answers `frame`.
  void answer(const QByteArray& poll, const QByteArray& frame) { answers_[poll] = frame; }
  void send(const QByteArray& bytes)
  {
    for (const auto& s : sockets_)
      if (s && s->state() == QAbstractSocket::ConnectedState) s->write(bytes);
  }
  void dropConnections()
  {
    for (const auto& s : sockets_)
      if (s) s->disconnectFromHost();
    sockets_.clear();
  }

 private:
  void accept()
  {
    while (QTcpSocket* s = server_->nextPendingConnection()) {
      ++accepted_;
      sockets_.append(s);
      QObject::connect(s, &QTcpSocket::readyRead, s, [this, s] {
        const QByteArray in = s->readAll();
        received_ += in;
        for (auto it = answers_.cbegin(); it != answers_.cend(); ++it)
          if (in.contains(it.key())) s->write(it.value());
      });
    }
  }

  std::unique_ptr<QTcpServer> server_;
  QList<QPointer<QTcpSocket>> sockets_;
  QMap<QByteArray, QByteArray> answers_;
  QByteArray received_;
  int accepted_ = 0;
};

}  // namespace vtest
