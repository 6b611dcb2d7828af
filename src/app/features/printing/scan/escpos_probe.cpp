/*
 * Finds out whether a network address answers as an ESC/POS printer, and in what state it is. The
 * connector opens a TCP socket within a time limit and sorts failures into refused, unreachable or
 * timeout. Over an open socket the probe first asks for the status, and only a well-formed answer
 * leads on to the questions about cause, paper, model and maker. Questions go out one at a time,
 * because the answers share one stream.
 */
#include "features/printing/scan/escpos_probe.h"
#include "features/printing/scan/escpos_reader.h"

#include <QtNetwork/QHostAddress>
#include <QtNetwork/QTcpSocket>

#include <QCoroSignal>

#include "core/async/async_notifier.h"
#include "core/observability/report_caught.h"
#include "core/time/clock.h"

namespace vel {

QString tcpStateName(TcpState s)
{
  switch (s) {
    case TcpState::open: return QStringLiteral("open");
    case TcpState::refused: return QStringLiteral("refused");
    case TcpState::timeout: return QStringLiteral("timeout");
    case TcpState::unreachable: return QStringLiteral("unreachable");
  }
  return {};
}

// Tests run from the surest to the loosest, with refused before unreachable. The numbers are the
// system error codes of macOS, Linux and Windows: 111 gives refused, 113 gives unreachable.
// Whatever fits neither counts as a timeout.
TcpState tcpStateOf(QAbstractSocket::SocketError error, const QString& message, std::optional<int> osCode)
{
  const QString text = message.toLower();
  if (error == QAbstractSocket::ConnectionRefusedError) return TcpState::refused;
  if (osCode && (*osCode == 61 || *osCode == 111 || *osCode == 10061)) return TcpState::refused;
  if (text.contains(QLatin1String("refused"))) return TcpState::refused;
  if (osCode && (*osCode == 51 || *osCode == 65 || *osCode == 101 || *osCode == 113 || *osCode == 10051 ||
                 *osCode == 10065))
    return TcpState::unreachable;
  if (text.contains(QLatin1String("unreachable"))) return TcpState::unreachable;
  return TcpState::timeout;
}

QCoro::Task<TcpDial> SocketTcpConnector::dial(QString host, int port, std::optional<QString> source, qint64 timeoutMs)
{
  TcpDial out;
  // Parses a literal IP address only; a host name gives a null address and no dial, as no lookup
  // is made.
  const QHostAddress address(host);
  if (address.isNull() || port < 1 || port > 65535) co_return out;
  auto socket = std::make_unique<QTcpSocket>();
  if (source) {
    const QHostAddress from(*source);
    // When the source address cannot be used, the socket is reset and the dial goes on with the
    // address the system picks.
    if (from.isNull() || !socket->bind(from, 0)) socket->abort();
  }
  AsyncNotifier done;
  bool fired = false;
  // Connection, error and timer all end the wait here, and only the first one counts.
  const auto fire = [&done, &fired] {
    if (fired) return;
    fired = true;
    emit done.fired();
  };
  QObject::connect(socket.get(), &QTcpSocket::connected, &done, fire);
  QObject::connect(socket.get(), &QTcpSocket::errorOccurred, &done, fire);
  ClockTimer timer;
  timer.setSingleShot(true);
  QObject::connect(&timer, &ClockTimer::timeout, &done, fire);
  timer.start(timeoutMs);
  socket->connectToHost(address, quint16(port));
  // The connect may already have failed inside the call above. Its signal would then be over, and
  // waiting for it would never end.
  if (!fired && socket->state() != QAbstractSocket::ConnectedState)
    co_await qCoro(&done, &AsyncNotifier::fired);
  QObject::disconnect(socket.get(), nullptr, &done, nullptr);
  if (socket->state() == QAbstractSocket::ConnectedState) {
    // Sends the short commands at once instead of holding them back to fill a packet.
    socket->setSocketOption(QAbstractSocket::LowDelayOption, 1);
    out.state = TcpState::open;
    out.socket = std::move(socket);
    co_return out;
  }
  // When our own timer ended the wait, the socket has no error yet and the state stays as
  // `TcpDial` set it.
  const QAbstractSocket::SocketError error = socket->error();
  if (error != QAbstractSocket::UnknownSocketError && error != QAbstractSocket::SocketTimeoutError)
    out.state = tcpStateOf(error, socket->errorString());
  socket->abort();
  co_return out;
}

namespace {

QByteArray escposCommand(char a, char b, char c)
{
  QByteArray out;
  out.append(a).append(b).append(c);
  return out;
}

QCoro::Task<std::optional<QString>> escposName(EscPosReader& reader, char n)
{
  if (!reader.send(escposCommand('\x1d', 'I', n))) co_return std::nullopt;
  const QByteArray answer = co_await reader.takeUntilNul(TcpEscPosProbe::kNameMs);
  co_return TcpEscPosProbe::nameOf(answer);
}

// Every path but the full answer ends here: not ESC/POS.
QCoro::Task<EscPosIdentity> escposAsk(QTcpSocket* socket)
{
  EscPosReader reader(socket);
  if (!reader.send(escposCommand('\x10', '\x04', '\x01'))) co_return EscPosIdentity{};
  const std::optional<quint8> status = co_await reader.take(TcpEscPosProbe::kStatusMs);
  // The mask keeps the fixed bits of the status byte: 0x12 and 0x1A both pass, while 0x48, the
  // letter H, gives 0x00 and is rejected.
  if (!status || (*status & 0x93) != 0x12) co_return EscPosIdentity{};
  // A second byte means it streams or echoes rather than answers.
  const std::optional<quint8> extra = co_await reader.take(TcpEscPosProbe::kQuietMs);
  if (extra) co_return EscPosIdentity{};
  if (!reader.send(escposCommand('\x10', '\x04', '\x02'))) co_return EscPosIdentity{};
  // From here on a missing answer no longer rejects the printer; only a failed send does. A
  // missing byte reaches `healthOf()` as none.
  const std::optional<quint8> cause = co_await reader.take(TcpEscPosProbe::kCauseMs);
  if (!reader.send(escposCommand('\x10', '\x04', '\x04'))) co_return EscPosIdentity{};
  const std::optional<quint8> paper = co_await reader.take(TcpEscPosProbe::kCauseMs);

  EscPosIdentity identity;
  identity.isEscPos = true;
  identity.health = TcpEscPosProbe::healthOf(*status, cause, paper);
  identity.model = co_await escposName(reader, char(67));
  identity.maker = co_await escposName(reader, char(66));
  // Printers without a model name may still give a one-byte model id: 0x0a becomes "ID 0x0A".
  if (!identity.model && reader.send(escposCommand('\x1d', 'I', '\x01'))) {
    const std::optional<quint8> id = co_await reader.take(TcpEscPosProbe::kModelIdMs);
    if (id) identity.model = QStringLiteral("ID 0x") + QStringLiteral("%1").arg(uint(*id), 2, 16, QLatin1Char('0')).toUpper();
  }
  co_return identity;
}

}  // namespace

// Later tests override earlier ones, so paper out beats an open cover, which beats offline. Low
// paper shows only on a printer that is otherwise ready. Status 0x12 with paper 0x1E gives paper
// low; with status 0x1A, the same paper byte leaves it offline.
ScanHealth TcpEscPosProbe::healthOf(quint8 status, std::optional<quint8> cause, std::optional<quint8> paper)
{
  ScanHealth h = (status & 0x08) ? ScanHealth::offline : ScanHealth::ready;
  if (cause && (*cause & 0x04)) h = ScanHealth::coverOpen;
  if (paper && (*paper & 0x60))
    h = ScanHealth::paperOut;
  else if (paper && (*paper & 0x0c) && h == ScanHealth::ready)
    h = ScanHealth::paperLow;
  if (cause && (*cause & 0x20)) h = ScanHealth::paperOut;
  return h;
}

// Drops control and non-ASCII bytes and turns underscores into spaces, so "_AB-80" becomes
// "AB-80". Fewer than two characters count as no name.
std::optional<QString> TcpEscPosProbe::nameOf(const QByteArray& answer)
{
  QString text;
  for (const char c : answer) {
    const quint8 b = quint8(c);
    if (b >= 0x20 && b <= 0x7e) text.append(QLatin1Char(b == '_' ? ' ' : char(b)));
  }
  text = text.trimmed();
  if (text.size() < 2) return std::nullopt;
  return text;
}

QCoro::Task<EscPosIdentity> TcpEscPosProbe::identify(QString host, int port, qint64 connectTimeoutMs,
                                                     std::optional<QString> source)
{
  try {
    TcpDial dial = co_await connector_->dial(host, port, source, connectTimeoutMs);
    // A device that does not accept the connection gives the same empty identity as one that is no
    // ESC/POS printer; `connectState()` tells such cases apart.
    if (dial.state != TcpState::open || !dial.socket) co_return EscPosIdentity{};
    const EscPosIdentity identity = co_await escposAsk(dial.socket.get());
    // No graceful close: the printer need not hear more.
    dial.socket->abort();
    co_return identity;
  } catch (...) {
    reportCaught(u"printer identification");
  }
  co_return EscPosIdentity{};
}

// Only opens and drops the connection; no byte is sent, so nothing can be printed by it.
QCoro::Task<TcpState> TcpEscPosProbe::connectState(QString host, int port, std::optional<QString> source,
                                                   qint64 timeoutMs)
{
  try {
    TcpDial dial = co_await connector_->dial(host, port, source, timeoutMs);
    if (dial.socket) dial.socket->abort();
    co_return dial.state;
  } catch (...) {
    reportCaught(u"printer connect check");
  }
  co_return TcpState::timeout;
}

}  // namespace vel
