/*
 * Turns a UDP beacon and a typed code into signed HTTP/1.1 requests, written by hand on TCP
 * sockets, and turns the replies into a local table of tickets. A beacon has to set the till's
 * port and identity before a request can reach it, and the code has to be typed before a signature
 * can match. Each request gets a number; its reply is parsed, stored in answers_ under that
 * number, then announced by answered(). The constructor listens to the same signal and hands the
 * poll's reply to pageIn(), which stores tickets, moves seq_ forward and asks for the next page.
 */
#include "fake_kds.h"

#include <QtCore/QDateTime>
#include <QtCore/QMessageAuthenticationCode>
#include <QtNetwork/QHostAddress>
#include <QtNetwork/QNetworkDatagram>
#include <QtNetwork/QTcpSocket>
#include <QtNetwork/QUdpSocket>

#include <algorithm>

namespace vtest {

namespace {

using KdsJson = nlohmann::ordered_json;

const QString kKdsLoopback = QStringLiteral("127.0.0.1");

// Splits a whole reply at the first blank line: "HTTP/1.1 200 OK" gives status 200, and the rest
// is read as JSON. Without a complete head the status stays 0 and just the raw bytes are kept. A
// body that is not JSON becomes a discarded value instead of an exception, so readers check
// is_object() first.
FakeKdsAnswer kdsParse(const QByteArray& raw)
{
  FakeKdsAnswer a;
  a.raw = raw;
  const qsizetype headEnd = raw.indexOf("\r\n\r\n");
  if (headEnd < 0) return a;
  const QList<QByteArray> status = raw.left(raw.indexOf("\r\n")).split(' ');
  if (status.size() >= 2) a.status = status.at(1).toInt();
  a.body = KdsJson::parse(raw.mid(headEnd + 4).toStdString(), nullptr, false);
  return a;
}

}  // namespace

FakeKds::FakeKds(QObject* parent) : QObject(parent), udp_(new QUdpSocket(this))
{
  clock = [] { return QDateTime::currentMSecsSinceEpoch(); };
  connect(udp_, &QUdpSocket::readyRead, this, [this] { readBeacons(); });
  // Connected before any outside slot, so pageIn() has updated the tickets and seq_ by the time a
  // caller's own answered() handler runs. value() gives a copy, which stays valid while pageIn()
  // sends the next request.
  connect(this, &FakeKds::answered, this, [this](int id) {
    if (id == pollRequest_) pageIn(answers_.value(id));
  });
}

FakeKds::~FakeKds() = default;

bool FakeKds::listen(quint16 port)
{
  return udp_->bind(QHostAddress(kKdsLoopback), port, QAbstractSocket::ShareAddress | QAbstractSocket::ReuseAddressHint);
}

quint16 FakeKds::beaconPort() const { return udp_->localPort(); }

void FakeKds::readBeacons()
{
  // One readyRead can stand for several datagrams, so the queue is drained. Datagrams that are not
  // a JSON object of the expected type with an integer port are skipped and leave the known till
  // as it was.
  while (udp_->hasPendingDatagrams()) {
    const QNetworkDatagram d = udp_->receiveDatagram();
    const KdsJson b = KdsJson::parse(d.data().toStdString(), nullptr, false);
    if (!b.is_object() || b.value("t", KdsJson()) != "vlm-pos" || !b.value("port", KdsJson()).is_number_integer())
      continue;
    // Later beacons still replace port, store, branch and pos, but tillHeard() goes out just for
    // the one that finds no port known.
    const bool first = tillPort_ == 0;
    tillPort_ = quint16(b["port"].get<int>());
    store_ = QString::fromStdString(b.value("store", std::string()));
    branch_ = b.value("branch", KdsJson()).is_string() ? std::optional<QString>(QString::fromStdString(b["branch"].get<std::string>()))
                                                       : std::nullopt;
    pos_ = QString::fromStdString(b.value("pos", std::string()));
    if (first) emit tillHeard();
  }
}

void FakeKds::typeCode(const QString& code)
{
  code_.clear();
  for (const QChar c : code)
    if (c.isDigit()) code_ += c;
}

// The code's digits are the HMAC key and the identity is the message. A missing branch leaves its
// field empty but keeps both bars: store "s1" and pos "p1" give "s1||p1".
QByteArray FakeKds::deriveKey(const QString& code, const QString& store, const std::optional<QString>& branch,
                              const QString& pos)
{
  const QByteArray message = (store + u'|' + branch.value_or(QString()) + u'|' + pos).toUtf8();
  return QMessageAuthenticationCode::hash(message, code.toUtf8(), QCryptographicHash::Sha256);
}

// Covers "METHOD|path|ts|body", with the method in upper case and the result in lower-case hex. A
// ping stamped 1000 signs "GET|/lan/v1/ping|1000|"; the last bar stays although the body is empty.
QString FakeKds::sign(const QByteArray& key, const QString& method, const QString& path, const QString& ts,
                      const QString& body)
{
  const QByteArray canonical = (method.toUpper() + u'|' + path + u'|' + ts + u'|' + body).toUtf8();
  return QString::fromLatin1(QMessageAuthenticationCode::hash(canonical, key, QCryptographicHash::Sha256).toHex());
}

// Derived afresh on each call, so a new code or beacon counts from the next request on.
QByteArray FakeKds::key() const { return deriveKey(code_, store_, branch_, pos_); }

int FakeKds::send(const FakeKdsRequest& request)
{
  QByteArray head = request.method + ' ' + request.target.toUtf8() + " HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\n";
  if (request.sign) {
    // Two requests in one millisecond would be one to the replay memory.
    const qint64 ts = std::max(clock(), lastTs_ + 1);
    // If the clock still reads 1000 after a request stamped 1000, this one is stamped 1001. Stamps
    // therefore keep rising even when the clock is set back.
    lastTs_ = ts;
    const QString tsText = QString::number(ts);
    const QString sig = sign(request.key.value_or(key()), QString::fromLatin1(request.method), request.target, tsText,
                             QString::fromUtf8(request.body));
    head += "x-vlm-ts: " + tsText.toLatin1() + "\r\nx-vlm-sig: " + sig.toLatin1() + "\r\n";
  }
  if (!deviceId_.isEmpty()) head += "x-vlm-device: " + deviceId_.toUtf8() + "\r\n";
  for (const auto& [name, value] : request.headers) head += name + ": " + value + "\r\n";
  // A POST states its length even when it is 0, so the receiver knows that no body follows.
  if (!request.body.isEmpty() || request.method == "POST") head += "Content-Length: " + QByteArray::number(request.body.size()) + "\r\n";
  return sendBytes(head + "\r\n" + request.body);
}

int FakeKds::sendBytes(const QByteArray& bytes)
{
  const int id = ++nextRequest_;
  auto* socket = new QTcpSocket(this);
  auto got = std::make_shared<QByteArray>();
  connect(socket, &QTcpSocket::connected, socket, [socket, bytes] { socket->write(bytes); });
  connect(socket, &QTcpSocket::readyRead, socket, [socket, got] { *got += socket->readAll(); });
  // Both disconnected and errorOccurred can end one request; the check on answers_ lets the first
  // store the reply and makes the second a no-op. The reply is stored before answered() goes out,
  // so a slot can fetch it with answer(id).
  const auto done = [this, socket, got, id] {
    if (answers_.contains(id)) return;
    *got += socket->readAll();
    answers_.insert(id, kdsParse(*got));
    socket->deleteLater();
    emit answered(id);
  };
  connect(socket, &QTcpSocket::disconnected, this, done);
  connect(socket, &QTcpSocket::errorOccurred, this, [socket, done](QAbstractSocket::SocketError e) {
    // The till closing after its answer is how an answer ends.
    if (e == QAbstractSocket::RemoteHostClosedError || socket->state() != QAbstractSocket::ConnectedState) done();
  });
  socket->connectToHost(kKdsLoopback, tillPort_);
  return id;
}

std::optional<FakeKdsAnswer> FakeKds::answer(int request) const
{
  const auto it = answers_.constFind(request);
  if (it == answers_.cend()) return std::nullopt;
  return *it;
}

int FakeKds::ping() { return send(FakeKdsRequest{"GET", QStringLiteral("/lan/v1/ping"), {}, {}, true, std::nullopt}); }

int FakeKds::postStatus(const QString& clientOrderId, const QString& status, const std::optional<KdsJson>& at)
{
  KdsJson body;
  body["client_order_id"] = clientOrderId.toStdString();
  body["status"] = status.toStdString();
  if (at) body["at"] = *at;
  if (!deviceId_.isEmpty()) body["kds_device_id"] = deviceId_.toStdString();
  return send(FakeKdsRequest{"POST", QStringLiteral("/lan/v1/status"), QByteArray::fromStdString(body.dump()), {}, true,
                             std::nullopt});
}

int FakeKds::poll()
{
  polling_ = true;
  // pageIn() is run for this number alone, so replies to pings and statuses are not taken for
  // ticket pages.
  pollRequest_ =
      send(FakeKdsRequest{"GET", QStringLiteral("/lan/v1/tickets?since=%1").arg(seq_), {}, {}, true, std::nullopt});
  return pollRequest_;
}

// Applies one page. A failed page ends the poll with seq_ unchanged, so the next poll asks for the
// same tickets again.
void FakeKds::pageIn(const FakeKdsAnswer& a)
{
  if (a.status != 200 || !a.body.is_object()) {
    polling_ = false;
    return;
  }
  // The old tickets go before this page's are added; the other way round would drop the new ones
  // too.
  if (a.body.value("reset", false)) {
    ++resets_;
    tickets_.clear();
  }
  bool changed = false;
  for (const KdsJson& t : a.body.value("tickets", KdsJson::array())) {
    tickets_.insert(QString::fromStdString(t.value("client_order_id", std::string())), t);
    changed = true;
  }
  // Has to be set before poll() builds its "since". With seq_ at 0, a page with "seq" 50 and
  // "more" true leads to a request for since=50, while polling_ stays true across both.
  seq_ = a.body.value("seq", seq_);
  if (changed) emit ticketsChanged();
  if (a.body.value("more", false)) {
    poll();
    return;
  }
  polling_ = false;
}

}  // namespace vtest
