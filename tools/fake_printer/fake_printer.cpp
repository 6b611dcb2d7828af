/*
 * Plays a network receipt printer over loopback TCP. The accept handler numbers each connection,
 * picks its fault mode and wires its socket to the step that records the bytes, answers printer
 * queries and collects commands into the current paper job. A cut or the end of the connection
 * closes that job, which a worker thread draws and hands back to this object's thread through a
 * queued call. Nothing here takes a lock, so the public calls belong on the thread that owns the
 * object, and its event loop must run for anything to arrive. Also here are a listener that never
 * accepts and a decoder for TSPL label streams.
 */
#include "fake_printer.h"

#include <QDateTime>
#include <QImage>
#include <QEventLoop>
#include <QFile>
#include <QHostAddress>
#include <QTcpSocket>
#include <QTimer>

#include "escpos_paper.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace vtest {

FakePrinter::FakePrinter(QObject* parent) : QObject(parent) {
  connect(&server_, &QTcpServer::newConnection, this, &FakePrinter::accept);
  painters_.setMaxThreadCount(1);
}

// A running worker still posts its result to this object, so the pool has to run dry before the
// object goes. Results queued but not yet delivered are dropped with it, although their files are
// on disk.
FakePrinter::~FakePrinter() {
  stop();
  painters_.waitForDone();
}

bool FakePrinter::writePicturesTo(const QString& folder) {
  QDir dir(folder);
  if (!dir.mkpath(QStringLiteral(".")))
    return false;
  // Kept as an absolute path, so a later change of working directory does not move the pictures.
  // When the folder cannot be made, an earlier setting stays in force.
  pictureFolder_ = QDir(dir.absolutePath());
  return true;
}

bool FakePrinter::start(quint16 port) {
  if (!server_.listen(QHostAddress::LocalHost, port))
    return false;
  // The option needs a listening socket, so faults chosen before the start are applied here, and
  // those chosen later by their own setters.
  applyWindow();
  return true;
}

// Both optionals are tested for presence, not value, so a reset after 0 bytes or a stall from
// connection 0 counts as a fault. Lifting a fault does not widen the window again; the listening
// socket keeps it until it is closed.
void FakePrinter::applyWindow() {
  // A small receive window (inherited by accepted connections) makes a
  // sender's buffers fill soon, so a fault meets it mid-stream.
  if (!server_.isListening() || !(stall_ || resetAfter_ || stallFrom_))
    return;
  const int size = 4096;
  ::setsockopt(int(server_.socketDescriptor()), SOL_SOCKET, SO_RCVBUF, &size, sizeof size);
}

void FakePrinter::stop() { server_.close(); }

void FakePrinter::stallFrom(std::optional<int> connection) {
  stallFrom_ = connection;
  applyWindow();
}

void FakePrinter::goDown() {
  if (down_)
    return;
  // The port has to be read before the close, after which the server reports 0. The flag is set
  // before the sockets are aborted because ending their jobs names pictures by port(), which then
  // answers with the remembered port.
  downPort_ = server_.serverPort();
  down_ = true;
  server_.close();
  for (QTcpSocket* socket : findChildren<QTcpSocket*>())
    socket->abort();
}

// On failure the printer stays down with its port remembered, so the call can be repeated, for
// instance while another process holds the port.
bool FakePrinter::comeUp() {
  if (!down_)
    return true;
  if (!start(downPort_))
    return false;
  down_ = false;
  return true;
}

quint16 FakePrinter::port() const { return down_ ? downPort_ : server_.serverPort(); }

QByteArray FakePrinter::bytes(int connection) const {
  return connection >= 0 && connection < records_.size() ? records_[connection].bytes : QByteArray();
}

bool FakePrinter::isClosed(int connection) const {
  return connection >= 0 && connection < records_.size() && records_[connection].closed;
}

QByteArray FakePrinter::allBytes() const {
  QByteArray out;
  for (const Record& record : records_)
    out += record.bytes;
  return out;
}

void FakePrinter::resetAfter(std::optional<qsizetype> bytes) {
  resetAfter_ = bytes;
  applyWindow();
}

void FakePrinter::stallReading(bool stall) {
  stall_ = stall;
  applyWindow();
}

quint16 FakePrinter::closedPort() {
  // Bound and released: the system does not hand the port out again at once.
  QTcpServer probe;
  probe.listen(QHostAddress::LocalHost, 0);
  const quint16 port = probe.serverPort();
  probe.close();
  return port;
}

void FakePrinter::accept() {
  while (QTcpSocket* socket = server_.nextPendingConnection()) {
    // The handlers hold this index and not a reference to the record, since the list may move its
    // records when a later connection is appended.
    const int index = int(records_.size());
    records_.append(Record{});
    // The server would otherwise stay the parent; goDown() finds the open sockets among this
    // object's children.
    socket->setParent(this);
    // A stall takes precedence over a reset. With stallFrom_ at 2, connections 0 and 1 go on to
    // the checks below and connection 2 is the first to stall.
    if (stall_ || (stallFrom_ && index >= *stallFrom_)) {
      // Qt stops reading from the system once its buffer holds this much.
      socket->setReadBufferSize(1);
      // One byte is taken, then the non-empty record makes every later call do nothing. Qt's
      // one-byte buffer stays full, and the system's receive buffer fills behind it.
      connect(socket, &QTcpSocket::readyRead, this, [this, socket, index] {
        if (records_[index].bytes.isEmpty())
          take(index, socket, socket->read(1));
      });
      connect(socket, &QTcpSocket::disconnected, this, [this, socket, index] {
        socket->deleteLater();
        closed(index);
      });
      emit connectionOpened(index);
      continue;
    }
    if (resetAfter_) {
      // The limit is copied at accept, so changing it later leaves open connections as they were.
      const qsizetype limit = *resetAfter_;
      socket->setReadBufferSize(4096);
      connect(socket, &QTcpSocket::readyRead, this, [this, socket, index, limit] {
        if (records_[index].closed)
          return;
        // With a limit of 10, 6 bytes recorded and 9 waiting, room is 4: the record ends at
        // exactly 10 and the rest is left unread. A limit of 0 resets at the first arrival and
        // records nothing.
        const qsizetype room = limit - records_[index].bytes.size();
        take(index, socket, socket->read(std::max<qsizetype>(room, 0)));
        if (records_[index].bytes.size() >= limit) {
          // Linger 0: the close is a reset, whatever is still unread.
          struct linger hard = {1, 0};
          ::setsockopt(int(socket->socketDescriptor()), SOL_SOCKET, SO_LINGER, &hard, sizeof hard);
          ++resets_;
          socket->abort();
          socket->deleteLater();
          // No disconnected handler is connected in this mode, so the record is closed by hand
          // after the abort.
          closed(index);
        }
      });
      emit connectionOpened(index);
      continue;
    }
    connect(socket, &QTcpSocket::readyRead, this, [this, socket, index] { take(index, socket, socket->readAll()); });
    connect(socket, &QTcpSocket::disconnected, this, [this, socket, index] {
      // Bytes still buffered at the close are recorded and acted on, but the null socket keeps
      // them from being answered.
      take(index, nullptr, socket->readAll());
      socket->deleteLater();
      closed(index);
    });
    // Emitted before the first take(), so a listener hears of the connection before any of its
    // bytes.
    emit connectionOpened(index);
    // Bytes that came with the connection itself.
    if (socket->bytesAvailable() > 0)
      take(index, socket, socket->readAll());
  }
}

// Records new bytes, then acts on whatever has become whole. Each kind of query has its own offset
// into the record, because a query may arrive in pieces. A null socket still counts queries and
// pulses but sends nothing.
void FakePrinter::take(int index, QTcpSocket* socket, const QByteArray& bytes) {
  if (bytes.isEmpty())
    return;
  Record& record = records_[index];
  record.bytes += bytes;
  // Echoed bytes are recorded but the offsets stay put, so if echo is turned off while the
  // connection is open, the next arrival has them parsed as commands too.
  if (echo_) {
    if (socket)
      socket->write(bytes);
    emit bytesReceived(index);
    return;
  }
  if (tspl_) {
    static const QByteArray query("\x1b!?", 3);
    for (qsizetype at = record.bytes.indexOf(query, record.tsplUpTo); at >= 0;
         at = record.bytes.indexOf(query, record.tsplUpTo)) {
      // The offset moves only past a query that was found. If ESC ! arrives first and ? later, the
      // first search fails, the offset stays, and the second search finds all three bytes.
      record.tsplUpTo = at + query.size();
      ++tsplQueries_;
      if (socket)
        socket->write(QByteArray(1, char(*tspl_)));
    }
  }
  if (tsplModel_) {
    static const QByteArray modelQuery("~!T");
    for (qsizetype at = record.bytes.indexOf(modelQuery, record.modelUpTo); at >= 0;
         at = record.bytes.indexOf(modelQuery, record.modelUpTo)) {
      record.modelUpTo = at + modelQuery.size();
      if (socket)
        socket->write(*tsplModel_);
    }
  }
  // Only whole commands are acted on; a command split across reads waits
  // for the rest.
  const EscPosParse parse = parseEscPos(record.bytes.mid(record.answeredUpTo));
  // The parse began at the old offset, so its count is added. With 10 bytes done and 5 new ones
  // ending in a DLE EOT that lacks its n, 3 are consumed and the next parse starts at 13.
  record.answeredUpTo += parse.consumed;
  // A label printer's job is TSPL, whose bitmaps may hold any byte: it is
  // not read as ESC/POS paper.
  static const QByteArray tsplQuery("\x1b!?", 3);
  // Judged by the start of the whole record, so the verdict holds for the rest of the connection.
  // If SIZE arrives split, its first letters may already sit in the job as text, which is why the
  // job is cleared.
  const bool tspl = record.bytes.startsWith(tsplQuery) || record.bytes.startsWith("SIZE ");
  if (tspl)
    record.job.clear();
  for (const EscPosItem& item : parse.items) {
    if (pictureFolder_ && !tspl) {
      if (item.kind == EscPosItem::cut)
        endJob(index);
      else
        records_[index].job.append(item);
    }
    if (item.kind == EscPosItem::drawerPulse) {
      drawerPulses_.append(item.value);
      if (!drawerJammed_)
        drawerOpen_ = !drawerOpen_;
    } else if (item.kind == EscPosItem::statusQuery) {
      ++statusQueries_;
      if (!socket)
        continue;
      // An entry holding no value means silence for that n, while a missing entry falls through to
      // the general status byte; hence contains() before value().
      if (item.value != 1 && statusAnswers_.contains(item.value)) {
        if (const std::optional<quint8> answer = statusAnswers_.value(item.value))
          socket->write(QByteArray(1, char(*answer)));
        continue;
      }
      if (!status_)
        continue;
      quint8 answer = *status_;
      // With status 0x12 and the drawer open, n = 1 is answered 0x16 and n = 4 is answered 0x12.
      // The sensor bit is rewritten from the drawer's state, whatever the configured byte held
      // there.
      if ((answer & 0x93) == 0x12)
        answer = drawerOpen_ && item.value == 1 ? quint8(answer | 0x04) : quint8(answer & ~0x04);
      socket->write(QByteArray(1, char(answer)));
    } else if (item.kind == EscPosItem::identityQuery) {
      ++identityQueries_;
      if (socket && identityAnswers_.contains(item.value))
        socket->write(identityAnswers_.value(item.value));
    }
  }
  // Emitted last, so a slot sees the counters, the drawer and the answers of this arrival already
  // in place.
  emit bytesReceived(index);
}

// Runs once per connection; the flag turns away a second call. Its last picture may still be in
// the making when the signal goes out, so a caller that needs the file uses waitForPictures().
void FakePrinter::closed(int index) {
  if (records_[index].closed)
    return;
  records_[index].closed = true;
  // A connection closed without a cut ends its job too.
  endJob(index);
  emit connectionClosed(index);
}

void FakePrinter::endJob(int index) {
  QList<EscPosItem> items;
  // The job is emptied even if it is not drawn, so its commands cannot leak into the next one. A
  // job with nothing printable takes no number.
  items.swap(records_[index].job);
  if (!pictureFolder_ || !EscPosPaper::printable(items))
    return;
  const QString name = QStringLiteral("%1-127.0.0.1-%2-job%3.png")
                           .arg(QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss.zzz")))
                           .arg(port())
                           .arg(++jobsDrawn_);
  const QString path = pictureFolder_->filePath(name);
  // Drawn and written away from the socket reads; a viewer never sees a
  // half-written file.
  painters_.start([this, items, path] {
    const QImage paper = EscPosPaper::draw(items);
    const QString part = path + QStringLiteral(".part");
    // QFile::rename does not overwrite, so an existing target counts as a failure too. A failed
    // picture sends no signal, and its job number is left as a gap.
    if (paper.isNull() || !paper.save(part, "PNG") || !QFile::rename(part, path)) {
      QFile::remove(part);
      return;
    }
    // The list of pictures is touched only on this object's thread, so a picture is counted once
    // the event loop has run this call.
    QMetaObject::invokeMethod(
        this,
        [this, path] {
          pictures_.append(path);
          emit pictureWritten(path);
        },
        Qt::QueuedConnection);
  });
}

bool FakePrinter::waitForPictures(int count, std::chrono::milliseconds guard) {
  if (pictures_.size() >= count)
    return true;
  QEventLoop loop;
  QTimer timer;
  timer.setSingleShot(true);
  connect(&timer, &QTimer::timeout, &loop, &QEventLoop::quit);
  // The loop is the context object, so the connection ends with it and the captured references
  // cannot outlive this call. The path is in the list before the signal, so the count is current.
  connect(this, &FakePrinter::pictureWritten, &loop, [&] {
    if (pictures_.size() >= count)
      loop.quit();
  });
  timer.start(guard);
  loop.exec();
  return pictures_.size() >= count;
}

UnacceptingListener::~UnacceptingListener() {
  for (int fd : fillers_)
    ::close(fd);
  if (listener_ >= 0)
    ::close(listener_);
}

// A false return may leave descriptors open; the destructor closes whichever were made.
bool UnacceptingListener::start() {
  listener_ = ::socket(AF_INET, SOCK_STREAM, 0);
  if (listener_ < 0)
    return false;
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  address.sin_port = 0;
  if (::bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0)
    return false;
  // A backlog of 0 holds one finished connection; the next requests are dropped.
  if (::listen(listener_, 0) != 0)
    return false;
  socklen_t length = sizeof address;
  ::getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length);
  port_ = ntohs(address.sin_port);
  // The first filler takes the one place and the second meets a full queue. They are non-blocking
  // so that connect() returns at once, and its result is ignored because a pending connect is
  // expected here.
  for (int i = 0; i < 2; ++i) {
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    if (fd < 0)
      return false;
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) | O_NONBLOCK);
    ::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
    fillers_.append(fd);
  }
  return true;
}

// The count is a total over all records, including connections closed before the call and those
// this side reset.
bool FakePrinter::waitForClosed(int count, std::chrono::milliseconds guard) {
  auto closedCount = [this] {
    int n = 0;
    for (const Record& record : records_)
      n += record.closed ? 1 : 0;
    return n;
  };
  if (closedCount() >= count)
    return true;
  QEventLoop loop;
  QTimer timer;
  timer.setSingleShot(true);
  connect(&timer, &QTimer::timeout, &loop, &QEventLoop::quit);
  connect(this, &FakePrinter::connectionClosed, &loop, [&] {
    if (closedCount() >= count)
      loop.quit();
  });
  timer.start(guard);
  loop.exec();
  return closedCount() >= count;
}

// Scans for three commands and steps over other bytes one at a time. A label is kept only if a CLS
// came before its PRINT; a stream that ends without PRINT adds none.
QList<QImage> FakePrinter::tsplLabels(const QByteArray& bytes) {
  struct Band {
    int x = 0, y = 0, rowBytes = 0, rows = 0;
    QByteArray raster;
  };
  QList<QImage> labels;
  QList<Band> bands;
  bool open = false;
  qsizetype at = 0;
  while (at < bytes.size()) {
    if (bytes.mid(at, 3) == "CLS") {
      bands.clear();
      open = true;
      at += 3;
    } else if (bytes.mid(at, 7) == "BITMAP ") {
      // BITMAP x,y,bytes,rows,mode, then bytes*rows raster bytes.
      qsizetype p = at + 7;
      int fields[5] = {0, 0, 0, 0, 0};
      for (int f = 0; f < 5; ++f) {
        const qsizetype comma = bytes.indexOf(',', p);
        if (comma < 0)
          return labels;
        fields[f] = bytes.mid(p, comma - p).trimmed().toInt();
        p = comma + 1;
      }
      // For BITMAP 0,8,2,3,0 the raster is 2 * 3 = 6 bytes and the label becomes 16 wide and 11
      // high. The scan resumes behind the raster, so pixel bytes that happen to spell a command
      // are not read as one.
      Band b{fields[0], fields[1], fields[2], fields[3], bytes.mid(p, qsizetype(fields[2]) * fields[3])};
      bands.append(b);
      at = p + b.raster.size();
    } else if (bytes.mid(at, 6) == "PRINT ") {
      if (open) {
        int w = 0, h = 0;
        for (const Band& b : bands) {
          w = std::max(w, b.x + b.rowBytes * 8);
          h = std::max(h, b.y + b.rows);
        }
        // A label without bitmaps becomes one white pixel instead of a null image.
        QImage img(std::max(w, 1), std::max(h, 1), QImage::Format_RGB32);
        img.fill(Qt::white);
        for (const Band& b : bands)
          for (int r = 0; r < b.rows; ++r)
            for (int c = 0; c < b.rowBytes * 8; ++c) {
              // The highest bit is the leftmost dot: column 10 is tested in the row's second byte
              // with mask 0x20. Dots missing from a cut-off raster stay white, and a 1 bit leaves
              // what an earlier band drew.
              const qsizetype i = qsizetype(r) * b.rowBytes + c / 8;
              if (i < b.raster.size() && !(quint8(b.raster[i]) & (0x80 >> (c % 8))))
                img.setPixel(b.x + c, b.y + r, qRgb(0, 0, 0));
            }
        labels.append(img);
      }
      open = false;
      at += 6;
    } else {
      ++at;
    }
  }
  return labels;
}

}  // namespace vtest
