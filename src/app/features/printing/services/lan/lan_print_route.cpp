#include "features/printing/services/lan/lan_print_route.h"

#include <QtCore/QRegularExpression>
#include <QtNetwork/QHostAddress>
#include <QtNetwork/QNetworkInterface>

#include <algorithm>
#include <exception>

#include "core/time/clock.h"
#include "features/printing/services/lan/tcp_link.h"

namespace vel {

namespace {

// Each octet of a dotted IPv4 literal, first octet highest; none for any
// other text (a host name, an IPv6 address).
std::optional<quint32> lanIpv4Number(const QString& text) {
  const QStringList parts = text.trimmed().split(QLatin1Char('.'));
  if (parts.size() != 4) return std::nullopt;
  quint32 value = 0;
  for (const QString& part : parts) {
    if (part.isEmpty() || part.size() > 3) return std::nullopt;
    bool ok = false;
    const uint octet = part.toUInt(&ok, 10);
    if (!ok || octet > 255) return std::nullopt;
    for (QChar c : part)
      if (!c.isDigit()) return std::nullopt;
    value = (value << 8) | octet;
  }
  return value;
}

bool isPrivateIpv4(quint32 a) {
  return (a >> 24) == 10 || (a >> 20) == ((172u << 4) | 1u) || (a >> 16) == ((192u << 8) | 168u);
}

}  // namespace

std::optional<LanPrinter> LanPrinter::parse(const std::optional<QString>& text) {
  static const QRegularExpression pattern(QStringLiteral("^([0-9]{1,3}(?:\\.[0-9]{1,3}){3})(?::([0-9]{1,5}))?$"));
  const QString trimmed = text.value_or(QString()).trimmed();
  const QRegularExpressionMatch m = pattern.match(trimmed);
  if (!m.hasMatch()) return std::nullopt;
  int port = 9100;
  if (m.hasCaptured(2) && !m.captured(2).isEmpty()) {
    port = m.captured(2).toInt();
    if (port < 1 || port > 65535) return std::nullopt;
  }
  LanPrinter p;
  p.host = m.captured(1);
  p.port = port;
  return p;
}

QString LanPrinter::label() const {
  QString out;
  if (name && !name->isEmpty()) out = *name + QLatin1Char(' ');
  return out + host + QLatin1Char(':') + QString::number(port);
}

LanPrintRoute::LanPrintRoute(std::shared_ptr<OsProbe> os, std::shared_ptr<EscPosProbe> probe,
                             std::shared_ptr<PrinterScanEngine> scanner)
    : os_(std::move(os)), probe_(std::move(probe)), scanner_(std::move(scanner)) {}

std::optional<QString> LanPrintRoute::sourceFor(const QString& host) {
  const std::optional<quint32> target = lanIpv4Number(host);
  if (!target) return std::nullopt;
  const qint64 now = Clock::nowMs();
  if (!subnetsReadAt_ || subnets_.isEmpty() || now - *subnetsReadAt_ > kSubnetCacheMs) {
    try {
      subnets_ = os_->subnets();
    } catch (...) {
      subnets_.clear();
    }
    subnetsReadAt_ = now;
  }
  for (const ScanSubnet& subnet : subnets_) {
    const std::optional<quint32> own = lanIpv4Number(subnet.address);
    if (!own || subnet.prefixLength < 1 || subnet.prefixLength > 30) continue;
    const quint32 mask = ~quint32(0) << (32 - subnet.prefixLength);
    if ((*own & mask) == (*target & mask)) return subnet.address;
  }
  return std::nullopt;
}

QCoro::Task<void> LanPrintRoute::writeLan(LanPrinter printer, QByteArray bytes) {
  const std::optional<QString> source = sourceFor(printer.host);
  std::optional<QHostAddress> from;
  if (source) from = QHostAddress(*source);
  std::unique_ptr<TcpLink> link;
  try {
    link = co_await TcpLink::open(QHostAddress(printer.host), quint16(printer.port), from, kConnectTimeoutMs);
  } catch (const TcpLinkError& e) {
    throw LanWriteError(e.message(), false, false);
  }
  std::optional<TcpLinkError> failure;
  try {
    link->write(bytes);
    co_await link->flush(kFlushTimeoutMs);
  } catch (const TcpLinkError& e) {
    failure = e;
  }
  if (failure) {
    const bool handed = link->handedOver() > 0;
    co_await link->close(0);
    throw LanWriteError(failure->message(), handed, failure->kind() == TcpLinkError::Kind::timeout);
  }
  co_await link->close(kCloseTimeoutMs);
}

QCoro::Task<bool> LanPrintRoute::answers(LanPrinter printer) {
  try {
    const EscPosIdentity id = co_await probe_->identify(printer.host, printer.port, kProbeConnectMs,
                                                        sourceFor(printer.host));
    co_return id.isEscPos;
  } catch (...) {
    co_return false;
  }
}

QCoro::Task<std::optional<LanPrinter>> LanPrintRoute::autoLan(std::optional<QString> savedHost, int port) {
  if (last_ && Clock::nowMs() - lastAt_ < kPrinterCacheMs) co_return LanPrinter(*last_);

  QList<LanPrinter> candidates;
  if (last_) candidates.append(*last_);
  if (savedHost && !savedHost->trimmed().isEmpty()) {
    if (auto saved = LanPrinter::parse(savedHost->trimmed() + QLatin1Char(':') + QString::number(port)))
      candidates.append(*saved);
  }
  for (const LanPrinter& candidate : candidates) {
    if (co_await answers(candidate)) {
      LanPrinter kept = candidate;
      if (kept.via.isEmpty()) kept.via = QStringLiteral("saved");
      last_ = kept;
      lastAt_ = Clock::nowMs();
      co_return LanPrinter(candidate);
    }
  }

  try {
    PrinterScanRequest request;
    request.poolSize = 256;
    request.probeTimeoutMs = 300;
    request.sweepPorts = {9100, 9101, 9102, 4000};
    request.lan = true;
    request.local = false;
    request.mdns = false;
    const ScanReport report = co_await scanner_->scan(request);
    QStringList own;
    try {
      own = os_->localAddresses();
    } catch (...) {
    }
    QList<ScanFinding> kept;
    for (const ScanFinding& f : report.findings) {
      if (f.connection == ScanFinding::Connection::lan && f.verified && f.host && !f.host->isEmpty() && f.port)
        kept.append(f);
    }
    std::stable_sort(kept.begin(), kept.end(), [&own](const ScanFinding& a, const ScanFinding& b) {
      return !own.contains(*a.host) && own.contains(*b.host);
    });
    if (kept.isEmpty()) {
      last_.reset();
      co_return std::nullopt;
    }
    const ScanFinding& first = kept.first();
    QStringList nameParts;
    if (first.maker && !first.maker->trimmed().isEmpty()) nameParts << *first.maker;
    if (first.model && !first.model->trimmed().isEmpty()) nameParts << *first.model;
    LanPrinter found;
    found.host = *first.host;
    found.port = *first.port;
    if (!nameParts.isEmpty()) found.name = nameParts.join(QLatin1Char(' '));
    found.via = first.steps.join(QLatin1Char('+'));
    last_ = found;
    lastAt_ = Clock::nowMs();
    co_return found;
  } catch (...) {
    last_.reset();
    co_return std::nullopt;
  }
}

QList<ScanSubnet> SystemOsProbe::subnets() {
  QList<ScanSubnet> out;
  QSet<QString> seen;
  for (const QNetworkInterface& iface : QNetworkInterface::allInterfaces()) {
    const auto flags = iface.flags();
    if (!flags.testFlag(QNetworkInterface::IsUp) || !flags.testFlag(QNetworkInterface::IsRunning) ||
        flags.testFlag(QNetworkInterface::IsLoopBack) || iface.type() == QNetworkInterface::Virtual ||
        iface.type() == QNetworkInterface::Loopback)
      continue;
    for (const QNetworkAddressEntry& entry : iface.addressEntries()) {
      const QHostAddress ip = entry.ip();
      if (ip.protocol() != QAbstractSocket::IPv4Protocol) continue;
      const quint32 a = ip.toIPv4Address();
      if (!isPrivateIpv4(a)) continue;
      const int prefix = entry.prefixLength();
      const quint32 mask = prefix <= 0 ? 0 : ~quint32(0) << (32 - std::min(prefix, 32));
      const QString network = QHostAddress(a & mask).toString() + QLatin1Char('/') + QString::number(prefix);
      if (seen.contains(network)) continue;
      seen.insert(network);
      out.append(ScanSubnet{ip.toString(), prefix});
    }
  }
  return out;
}

QStringList SystemOsProbe::localAddresses() {
  QStringList out;
  for (const QHostAddress& a : QNetworkInterface::allAddresses()) out.append(a.toString());
  return out;
}

QCoro::Task<EscPosIdentity> TcpEscPosProbe::identify(QString host, int port, qint64 connectTimeoutMs,
                                                     std::optional<QString> source) {
  EscPosIdentity identity;
  const QHostAddress address(host);
  if (address.isNull() || port < 1 || port > 65535) co_return identity;
  try {
    std::optional<QHostAddress> from;
    if (source) from = QHostAddress(*source);
    std::unique_ptr<TcpLink> link = co_await TcpLink::open(address, quint16(port), from, connectTimeoutMs);
    link->write(QByteArray("\x10\x04\x01", 3));
    co_await link->flush(connectTimeoutMs);
    QByteArray answer = co_await link->read(connectTimeoutMs);
    if (answer.size() == 1) answer += co_await link->read(60);
    identity.isEscPos = answer.size() == 1 && (quint8(answer[0]) & 0x93) == 0x12;
    if (identity.isEscPos) identity.health = (quint8(answer[0]) & 0x08) ? ScanHealth::offline : ScanHealth::ready;
    co_await link->close(LanPrintRoute::kCloseTimeoutMs);
  } catch (...) {
    identity.isEscPos = false;
  }
  co_return identity;
}

QCoro::Task<ScanReport> NoPrinterScanEngine::scan(PrinterScanRequest) { co_return ScanReport{}; }

}  // namespace vel
