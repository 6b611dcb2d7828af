#pragma once
// Two questions about a TCP endpoint on the local network: can a connection
// be opened, and if not why; and is the device an ESC/POS printer, how
// healthy, with what model and maker names. Every connection goes through a
// TcpConnector, so a test scripts the targets it may not reach (refused,
// time-out, unreachable) and maps others onto a fake printer on 127.0.0.1.
#include <QtCore/QByteArray>
#include <QtCore/QString>
#include <QtNetwork/QAbstractSocket>
#include <QtNetwork/QTcpSocket>

#include <QCoroTask>

#include <memory>
#include <optional>

#include "features/printing/scan/scan_models.h"

namespace vel {

enum class TcpState { open, refused, timeout, unreachable };
QString tcpStateName(TcpState s);

// What a failed connect means: a refusal (the host is alive), no route, or
// anything else, taken as a time-out. `osCode` is the system's error code
// when known (ECONNREFUSED and the like on macOS, Linux and Windows).
TcpState tcpStateOf(QAbstractSocket::SocketError error, const QString& message, std::optional<int> osCode = std::nullopt);

// A connect's outcome: the open socket, or why there is none.
struct TcpDial {
  TcpState state = TcpState::timeout;
  std::unique_ptr<QTcpSocket> socket;
};

class TcpConnector {
 public:
  virtual ~TcpConnector() = default;
  // Connects within `timeoutMs`, from `source` when given (a source that
  // cannot be bound leaves the choice to the system); never throws.
  virtual QCoro::Task<TcpDial> dial(QString host, int port, std::optional<QString> source, qint64 timeoutMs) = 0;
};

// Real sockets, the no-delay option on.
class SocketTcpConnector final : public TcpConnector {
 public:
  QCoro::Task<TcpDial> dial(QString host, int port, std::optional<QString> source, qint64 timeoutMs) override;
};

struct EscPosIdentity {
  bool isEscPos = false;
  ScanHealth health = ScanHealth::unknown;
  std::optional<QString> model;
  std::optional<QString> maker;
  bool operator==(const EscPosIdentity&) const = default;
};

// Asks a device whether it is an ESC/POS printer; never fails.
class EscPosProbe {
 public:
  static constexpr qint64 kIdentifyConnectMs = 600;
  virtual ~EscPosProbe() = default;
  virtual QCoro::Task<EscPosIdentity> identify(QString host, int port, qint64 connectTimeoutMs,
                                               std::optional<QString> source) = 0;
  // Opens and closes at once, sending nothing.
  virtual QCoro::Task<TcpState> connectState(QString host, int port, std::optional<QString> source,
                                             qint64 timeoutMs) = 0;
};

// The ESC/POS real-time status protocol: DLE EOT 1 must be answered with
// exactly one byte whose fixed bits read (byte AND 0x93) = 0x12 and nothing
// more within 60 ms; DLE EOT 2 and 4 tell the offline cause and the paper;
// GS I 67, 66 and 1 the names.
class TcpEscPosProbe final : public EscPosProbe {
 public:
  static constexpr qint64 kStatusMs = 500;
  static constexpr qint64 kQuietMs = 60;
  static constexpr qint64 kCauseMs = 400;
  static constexpr qint64 kNameMs = 400;
  static constexpr qint64 kModelIdMs = 300;

  explicit TcpEscPosProbe(std::shared_ptr<TcpConnector> connector) : connector_(std::move(connector)) {}

  QCoro::Task<EscPosIdentity> identify(QString host, int port, qint64 connectTimeoutMs,
                                       std::optional<QString> source) override;
  QCoro::Task<TcpState> connectState(QString host, int port, std::optional<QString> source, qint64 timeoutMs) override;

  // The health the status bytes tell: b of DLE EOT 1, s2 and s4 when given.
  static ScanHealth healthOf(quint8 status, std::optional<quint8> cause, std::optional<quint8> paper);
  // A GS I name answer: printable bytes, "_" as a blank, trimmed; under two
  // characters: none.
  static std::optional<QString> nameOf(const QByteArray& answer);

 private:
  std::shared_ptr<TcpConnector> connector_;
};

}  // namespace vel
