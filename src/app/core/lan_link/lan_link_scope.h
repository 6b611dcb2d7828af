#pragma once
// What the LAN link may reach, given by the root: where the kitchen
// screens' HTTP server listens, how the beacon leaves and to which
// addresses, the machine's network interfaces the till's address is chosen
// from, and the secure random source of the pairing code.
#include <QtCore/QByteArray>
#include <QtCore/QList>
#include <QtCore/QString>
#include <QtCore/QStringList>

#include <functional>
#include <memory>
#include <optional>

namespace vel {

// One network interface of this machine; prefixes run beside addresses
// (-1 when unknown).
struct LanNetInterface {
  QString name;
  QStringList addresses;
  QList<int> prefixes;
};

// The beacon's UDP socket.
class LanBeaconSocket {
 public:
  enum class Sent { ok, socketError, otherError };
  virtual ~LanBeaconSocket() = default;
  virtual Sent send(const QByteArray& payload, const QString& address, quint16 port) = 0;
};

// A whole number drawn uniformly from 0 to `bound` - 1.
class LanRandom {
 public:
  virtual ~LanRandom() = default;
  virtual quint32 below(quint32 bound) = 0;
};

// The operating system's secure source.
std::shared_ptr<LanRandom> systemLanRandom();

// A UDP socket bound on `address` and a port of the system's choosing,
// with address reuse, a time-to-live of 1 (the beacon never leaves the
// shop's network) and broadcast on; none when it cannot be had.
std::unique_ptr<LanBeaconSocket> openUdpBeaconSocket(const QString& address);

struct LanLinkScope {
  QString httpAddress = QStringLiteral("0.0.0.0");
  quint16 httpPort = 47800;
  quint16 beaconPort = 47801;
  // Where the beacon's socket binds.
  QString beaconAddress = QStringLiteral("0.0.0.0");
  // The beacon's addresses in place of the broadcast ones worked out from
  // the till's address.
  std::optional<QStringList> beaconTargets;
  // The till's own address is looked for among loopback addresses only.
  bool loopback = false;
  std::function<std::unique_ptr<LanBeaconSocket>(const QString& address)> openBeacon = &openUdpBeaconSocket;
  std::shared_ptr<LanRandom> random = systemLanRandom();
  std::function<QList<LanNetInterface>()> interfaces;

  // Everything on 127.0.0.1: the server, the beacon's socket and its one
  // target, and the till's address (its one interface is loopback's). A demo or a test on a machine whose
  // network is not the till's reaches nothing else.
  static LanLinkScope loopbackOnly();
  // The running till's: every IPv4 address, unless the configuration
  // (VELMORA_LAN_SCOPE=loopback) keeps the link on this machine.
  static LanLinkScope configured();
};

}  // namespace vel
