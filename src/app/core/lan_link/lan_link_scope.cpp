/*
 * Supplies the system-backed random source and UDP socket of the LAN link, and its two ready-made
 * scopes. configured chooses between the default scope and loopbackOnly by an environment
 * variable. A scope opens its beacon through openUdpBeaconSocket unless given another function,
 * and that hands out a socket only after the bind and both socket options have succeeded.
 */
#include "core/lan_link/lan_link_scope.h"

#include <QtCore/QRandomGenerator>
#include <QtNetwork/QHostAddress>
#include <QtNetwork/QUdpSocket>

#ifdef _WIN32
#include <winsock2.h>
#include <ws2tcpip.h>
#else
#include <netinet/in.h>
#include <sys/socket.h>
#endif

namespace vel {

namespace {

class SystemLanRandom final : public LanRandom {
 public:
  quint32 below(quint32 bound) override { return QRandomGenerator::system()->bounded(bound); }
};

class UdpBeaconSocket final : public LanBeaconSocket {
 public:
  bool open(const QString& address)
  {
    if (!socket_.bind(QHostAddress(address), 0, QAbstractSocket::ShareAddress | QAbstractSocket::ReuseAddressHint))
      return false;
    // Qt has no option for the time-to-live of plain datagrams.
    const auto fd = socket_.socketDescriptor();
    // The descriptor exists only once the socket is bound, so the options below cannot be set
    // earlier.
    if (fd == -1) return false;
    const int ttl = 1;
    // Without this option the system refuses datagrams sent to a broadcast address.
    const int on = 1;
#ifdef _WIN32
    const auto s = static_cast<SOCKET>(fd);
    return setsockopt(s, IPPROTO_IP, IP_TTL, reinterpret_cast<const char*>(&ttl), sizeof ttl) == 0 &&
           setsockopt(s, SOL_SOCKET, SO_BROADCAST, reinterpret_cast<const char*>(&on), sizeof on) == 0;
#else
    return setsockopt(int(fd), IPPROTO_IP, IP_TTL, &ttl, sizeof ttl) == 0 &&
           setsockopt(int(fd), SOL_SOCKET, SO_BROADCAST, &on, sizeof on) == 0;
#endif
  }

  Sent send(const QByteArray& payload, const QString& address, quint16 port) override
  {
    // Only a literal IP address is parsed; a host name gives a null address, and no lookup is
    // made.
    const QHostAddress to(address);
    if (to.isNull()) return Sent::otherError;
    if (socket_.writeDatagram(payload, to, port) == payload.size()) return Sent::ok;
    // A refused address (no route, …) is that target's; a socket that
    // broke is replaced at the next beat.
    return socket_.state() == QAbstractSocket::BoundState ? Sent::otherError : Sent::socketError;
  }

 private:
  QUdpSocket socket_;
};

}  // namespace

std::shared_ptr<LanRandom> systemLanRandom() { return std::make_shared<SystemLanRandom>(); }

std::unique_ptr<LanBeaconSocket> openUdpBeaconSocket(const QString& address)
{
  auto socket = std::make_unique<UdpBeaconSocket>();
  // On failure the half-prepared socket is closed as the pointer goes out of scope.
  if (!socket->open(address)) return nullptr;
  return socket;
}

LanLinkScope LanLinkScope::loopbackOnly()
{
  LanLinkScope scope;
  scope.httpAddress = QStringLiteral("127.0.0.1");
  scope.beaconAddress = QStringLiteral("127.0.0.1");
  scope.beaconTargets = QStringList{QStringLiteral("127.0.0.1")};
  scope.loopback = true;
  scope.interfaces = [] { return QList<LanNetInterface>{{QStringLiteral("lo"), {QStringLiteral("127.0.0.1")}, {8}}}; };
  return scope;
}

LanLinkScope LanLinkScope::configured()
{
  // Spaces and case do not matter, so " LoopBack " also counts; an unset variable or any other
  // word gives the default scope.
  const QString asked = qEnvironmentVariable("VELMORA_LAN_SCOPE").trimmed().toLower();
  return asked == QStringLiteral("loopback") ? loopbackOnly() : LanLinkScope{};
}

}  // namespace vel
