#pragma once
// A stand-in for a network receipt printer, for tests and local runs: it
// listens on 127.0.0.1 (raw TCP, as a printer's port 9100 does) and keeps
// every byte each connection sent, one record per connection in the order
// they were accepted. It reads the ESC/POS commands as they arrive: a status
// query (DLE EOT) is answered with the status byte, whose drawer bit a drawer
// pulse (ESC p) flips, and raster images can be read back. Asked with a
// folder, it also writes each job it receives as a picture of its paper.
#include <QByteArray>
#include <QHash>
#include <QDir>
#include <QList>
#include <QObject>
#include <QStringList>
#include <QTcpServer>
#include <QThreadPool>

#include <chrono>
#include <optional>

#include "escpos_parser.h"

class QTcpSocket;

namespace vtest {

class FakePrinter : public QObject {
  Q_OBJECT

 public:
  explicit FakePrinter(QObject* parent = nullptr);
  ~FakePrinter() override;

  // Listens on 127.0.0.1; port 0 lets the system choose (read it with port()).
  bool start(quint16 port = 0);
  void stop();
  quint16 port() const;

  // Connections accepted so far, and what each one sent (until now).
  int connections() const { return int(records_.size()); }
  QByteArray bytes(int connection) const;
  bool isClosed(int connection) const;
  // Every byte of every connection, in order of connection.
  QByteArray allBytes() const;

  // What a connection sent, read back as commands, and its raster images
  // (the blocks of one tall image joined).
  EscPosParse commands(int connection) const { return parseEscPos(bytes(connection)); }
  QList<QImage> rasters(int connection) const { return escPosRasters(commands(connection), true); }

  // Pictures of the paper: from now on each job (the bytes up to a cut,
  // GS V, or up to the connection's close) that prints anything is drawn as
  // EscPosPaper draws it and written into `folder` as a PNG named by the
  // time the job ended, the printer and the job's number among the pictures
  // ("20261219-093012.345-127.0.0.1-9100-job3.png"). The bytes are kept as
  // ever; the pictures are drawn and written on a worker thread, in order.
  // A TSPL label job (the connection opens with a TSPL command or status
  // query) is not drawn. False when the folder cannot be made.
  bool writePicturesTo(const QString& folder);
  // The pictures written so far (full paths), in the order they were written.
  const QStringList& pictures() const { return pictures_; }
  // Runs the event loop until `count` pictures are written, or the guard
  // time ran out; answers whether they were.
  bool waitForPictures(int count, std::chrono::milliseconds guard = std::chrono::seconds(20));

  // The byte answered to every DLE EOT query (0x12: online, drawer closed);
  // none: queries go unanswered. A byte of the valid form (AND 0x93 = 0x12)
  // carries the drawer sensor in bit 0x04; any other is sent as it is.
  void setStatusByte(std::optional<quint8> status) { status_ = status; }
  // The byte answered to DLE EOT n for n other than 1 (2: offline cause, 4:
  // paper sensor); none: unanswered. Unset: the status byte without the
  // drawer bit.
  void setStatusAnswer(int n, std::optional<quint8> answer) { statusAnswers_.insert(n, answer); }
  // The bytes answered to GS I n (a name: 0x5F, the text, 0x00; a model ID:
  // one byte); unset: unanswered.
  void setIdentityAnswer(int n, QByteArray answer) { identityAnswers_.insert(n, answer); }
  int identityQueries() const { return identityQueries_; }
  // Sends every byte back as it arrives, answering nothing else: a device
  // that is no printer.
  void setEcho(bool echo) { echo_ = echo; }
  // A label printer's TSPL answer: the byte answered to every ESC ! ?
  // status query (0x00: ready); none (the default): the query goes
  // unanswered, as on an ESC/POS printer.
  void setTsplStatus(std::optional<quint8> status) { tspl_ = status; }
  int tsplQueries() const { return tsplQueries_; }
  // The bytes answered to every ~!T model query (a name and CR LF, or
  // anything); none (the default): unanswered.
  void setTsplModel(std::optional<QByteArray> answer) { tsplModel_ = std::move(answer); }
  // The labels of a TSPL stream: each CLS starts a white label, each BITMAP
  // is drawn onto it (a 0 bit black), each PRINT ends it; a label is as
  // wide as its widest raster and as high as its lowest row.
  static QList<QImage> tsplLabels(const QByteArray& bytes);
  bool drawerOpen() const { return drawerOpen_; }
  void setDrawerOpen(bool open) { drawerOpen_ = open; }
  int statusQueries() const { return statusQueries_; }
  // A jammed drawer: pulses are counted but the sensor does not move.
  void setDrawerJammed(bool jammed) { drawerJammed_ = jammed; }
  // The pin byte (0x30 pin 2, 0x31 pin 5) of every drawer pulse seen, in order.
  const QList<int>& drawerPulses() const { return drawerPulses_; }

  // Faults, for the connections accepted after the call:
  // each connection is reset (RST, not a graceful close) once it has sent
  // `bytes` bytes; none: never.
  void resetAfter(std::optional<qsizetype> bytes);
  // Reads the first bytes of each connection, then nothing more, so the
  // sender's buffers fill and its writes stall.
  void stallReading(bool stall);
  // Connections from the n-th on (0-based) stall as with stallReading.
  void stallFrom(std::optional<int> connection);

  // Switched off: nothing listens on its port any more (a connect is
  // refused) and open connections are reset. comeUp() listens on the same
  // port again; the recorded connections are kept.
  void goDown();
  bool comeUp();
  bool isDown() const { return down_; }

  // Connections reset so far.
  int resets() const { return resets_; }

  // A port on 127.0.0.1 that nothing listens on (a connect is refused).
  static quint16 closedPort();

  // Runs the event loop until `count` connections have been closed by their
  // sender, or the guard time ran out; answers whether they were.
  bool waitForClosed(int count, std::chrono::milliseconds guard = std::chrono::seconds(20));

 signals:
  void connectionOpened(int connection);
  void bytesReceived(int connection);
  void connectionClosed(int connection);
  void pictureWritten(const QString& path);

 private:
  struct Record {
    QByteArray bytes;
    bool closed = false;
    qsizetype answeredUpTo = 0;  // bytes whose commands were acted on
    qsizetype tsplUpTo = 0;      // bytes searched for TSPL status queries
    qsizetype modelUpTo = 0;     // bytes searched for TSPL model queries
    QList<EscPosItem> job;       // the commands since the last cut, while pictures are written
  };

  void accept();
  void applyWindow();
  void take(int index, QTcpSocket* socket, const QByteArray& bytes);
  void endJob(int index);
  void closed(int index);

  std::optional<qsizetype> resetAfter_;
  bool stall_ = false;
  std::optional<int> stallFrom_;
  bool down_ = false;
  quint16 downPort_ = 0;
  int resets_ = 0;
  std::optional<quint8> status_ = quint8(0x12);
  QHash<int, std::optional<quint8>> statusAnswers_;
  QHash<int, QByteArray> identityAnswers_;
  int identityQueries_ = 0;
  bool echo_ = false;
  std::optional<quint8> tspl_;
  int tsplQueries_ = 0;
  std::optional<QByteArray> tsplModel_;
  bool drawerOpen_ = false;
  bool drawerJammed_ = false;
  QList<int> drawerPulses_;
  int statusQueries_ = 0;

  QTcpServer server_;
  QList<Record> records_;
  std::optional<QDir> pictureFolder_;
  int jobsDrawn_ = 0;
  QStringList pictures_;
  // One thread, so pictures are written in the order their jobs ended; it
  // is waited for before the printer goes.
  QThreadPool painters_;
};

// A listener whose accept queue is full and that never accepts: the system
// drops every further connection request, so a connect neither succeeds nor
// fails until the caller's own time-out.
class UnacceptingListener {
 public:
  UnacceptingListener() = default;
  ~UnacceptingListener();
  UnacceptingListener(const UnacceptingListener&) = delete;
  UnacceptingListener& operator=(const UnacceptingListener&) = delete;

  // Listens on 127.0.0.1 (port chosen by the system) and fills the queue.
  bool start();
  quint16 port() const { return port_; }

 private:
  int listener_ = -1;
  QList<int> fillers_;
  quint16 port_ = 0;
};

}  // namespace vtest
