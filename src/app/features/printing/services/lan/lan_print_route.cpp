/*
 * Sends raw bytes to a network printer and settles which printer that is. Writing and probing both
 * go through sourceFor first, so the connection leaves from the till's address on the printer's
 * subnet when one matches. autoLan goes from cheap to costly: the remembered printer unprobed,
 * then known addresses by probe, then a network scan. The subnet list and the last printer live in
 * the object between calls, so the caching works only while the same object is kept.
 */
#include "features/printing/services/lan/lan_print_route.h"

#include <QtCore/QRegularExpression>
#include <QtNetwork/QHostAddress>
#include <QtNetwork/QNetworkInterface>

#include <algorithm>
#include <exception>

#include "core/observability/report_caught.h"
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
    // toUInt also takes a leading sign, so "+7" would pass the checks above.
    for (QChar c : part)
      if (!c.isDigit()) return std::nullopt;
    value = (value << 8) | octet;
  }
  return value;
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

QCoro::Task<std::optional<QString>> LanPrintRoute::sourceFor(QString host) {
  const std::optional<quint32> target = lanIpv4Number(host);
  if (!target) co_return std::nullopt;
  const qint64 now = Clock::nowMs();
  // At most once a minute, none found included: on Windows each read runs
  // ipconfig.
  if (!subnetsReadAt_ || now - *subnetsReadAt_ > kSubnetCacheMs) {
    // Stamped before the read, so a failed read also holds the next one back for a minute, and a
    // call that comes in while this one is suspended uses the list as it stands.
    subnetsReadAt_ = now;
    try {
      subnets_ = co_await os_->subnets();
    } catch (...) {
      reportCaught(u"subnet list");
      subnets_.clear();
    }
  }
  for (const ScanSubnet& subnet : subnets_) {
    const std::optional<quint32> own = lanIpv4Number(subnet.address);
    if (!own || subnet.prefix < 1 || subnet.prefix > 30) continue;
    const quint32 mask = ~quint32(0) << (32 - subnet.prefix);
    if ((*own & mask) == (*target & mask)) co_return subnet.address;
  }
  co_return std::nullopt;
}

QCoro::Task<void> LanPrintRoute::writeLan(LanPrinter printer, QByteArray bytes) {
  const std::optional<QString> source = co_await sourceFor(printer.host);
  std::optional<QHostAddress> from;
  if (source) from = QHostAddress(*source);
  std::unique_ptr<TcpLink> link;
  try {
    link = co_await TcpLink::open(QHostAddress(printer.host), quint16(printer.port), from, kConnectTimeoutMs);
  } catch (const TcpLinkError& e) {
    // No byte can have left before the connection stood, so the caller learns that nothing was
    // handed over; a connect timeout is reported the same way.
    throw LanWriteError(e.message(), false, false);
  }
  // A catch handler may not contain co_await, so the error is kept here and the link closed after
  // the block.
  std::optional<TcpLinkError> failure;
  try {
    link->write(bytes);
    co_await link->flush(kFlushTimeoutMs);
  } catch (const TcpLinkError& e) {
    failure = e;
  }
  if (failure) {
    const bool handed = link->handedOver() > 0;
    // With no time to wait, close aborts at once instead of lingering on a connection that has
    // already failed.
    co_await link->close(0);
    throw LanWriteError(failure->message(), handed, failure->kind() == TcpLinkError::Kind::timeout);
  }
  // The system has taken all bytes by now, so a slow goodbye from the printer does not turn the
  // write into a failure.
  co_await link->close(kCloseTimeoutMs);
}

QCoro::Task<bool> LanPrintRoute::answers(LanPrinter printer) {
  try {
    const std::optional<QString> source = co_await sourceFor(printer.host);
    const EscPosIdentity id = co_await probe_->identify(printer.host, printer.port, kProbeConnectMs, source);
    co_return id.isEscPos;
  } catch (...) {
    co_return false;
  }
}

QCoro::Task<std::optional<LanPrinter>> LanPrintRoute::autoLan(std::optional<QString> savedHost, int port) {
  // Reuse does not renew lastAt_: two minutes after the last successful probe or scan the printer
  // has to answer again.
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
    request.lan = true;
    request.local = false;
    request.mdns = false;
    const ScanReport report = co_await scanner_->scan(request);
    QStringList own;
    try {
      // Without the own addresses the list stays empty and the sort below simply keeps the scan's
      // order.
      own = os_->localAddresses();
    } catch (...) {
    }
    QList<ScanFinding> kept;
    for (const ScanFinding& f : report.findings) {
      // The sort and the code after it dereference host and port, so findings lacking either must
      // be dropped first.
      if (f.connection == ScanFinding::Connection::lan && f.verified && f.host && !f.host->isEmpty() && f.port)
        kept.append(f);
    }
    // Findings at the till's own addresses go last but stay usable when nothing else was found.
    // Order is otherwise kept: own, B, C becomes B, C, own.
    std::stable_sort(kept.begin(), kept.end(), [&own](const ScanFinding& a, const ScanFinding& b) {
      return !own.contains(*a.host) && own.contains(*b.host);
    });
    if (kept.isEmpty()) {
      // An empty result is not remembered, so the next call probes the saved address and scans
      // again.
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

}  // namespace vel
