#include "features/printing/scan/printer_discovery_service.h"

#include <QCoroTask>

#include <array>

#include "core/async/async.h"
#include "core/observability/report_caught.h"
#include "features/printing/scan/escpos_reader.h"
#include "features/printing/scan/mdns_probe.h"
#include "features/printing/services/bluetooth_pos_printer_service.h"
#include "features/printing/services/spooler/windows_raw_printer.h"

namespace vel {

PrinterHardwareStatus PrinterHardwareStatus::fromBytes(const QByteArray& answer)
{
  if (answer.size() < 3) return {};
  const quint8 printer = quint8(answer.at(0));
  const quint8 offlineCause = quint8(answer.at(1));
  const quint8 paper = quint8(answer.at(2));
  PrinterHardwareStatus s;
  s.reachable = true;
  s.coverOpen = offlineCause & 0x04;
  s.paperOut = (paper & 0x60) || (offlineCause & 0x20);
  s.paperLow = paper & 0x0C;
  s.offline = printer & 0x08;
  return s;
}

QString DiscoveredDevice::key() const
{
  switch (transport) {
    case PrinterTransport::network:
      return QStringLiteral("net:") + address.value_or(QString()) + u':' + QString::number(port);
    case PrinterTransport::system: return QStringLiteral("os:") + address.value_or(QString());
    case PrinterTransport::usb: return address ? *address : QStringLiteral("usb:") + name;
    case PrinterTransport::bluetooth: return QStringLiteral("bt:") + name;
  }
  return {};
}

DiscoveredDevice DiscoveredDevice::copyWith(QString newName, bool newEscPos, std::optional<QString> newDetail) const
{
  DiscoveredDevice out = *this;
  out.name = std::move(newName);
  out.escPos = newEscPos;
  if (newDetail) out.detail = std::move(newDetail);
  return out;
}

namespace {

// Interfaces the till never prints through: tunnels, VPNs, virtual
// machines and containers.
bool discoverySkippedInterface(const QString& name)
{
  const QString n = name.toLower();
  if (n.startsWith(QLatin1String("tun")) || n.startsWith(QLatin1String("tap"))) return true;
  static constexpr std::array<const char*, 14> kSkipped{
      "tailscale", "zerotier", "vethernet", "virtualbox", "vmware",  "wsl",     "docker",
      "hyper-v",   "vboxnet",  "loopback",  "bluetooth",  "outline", "openvpn", "wireguard"};
  for (const char* w : kSkipped)
    if (n.contains(QLatin1String(w))) return true;
  return false;
}

struct DiscoverySweep {
  QList<QPair<QString, int>> candidates;
  qsizetype next = 0;
  bool stopped = false;
  PrinterDiscoveryService::OnFound onFound;
};

QCoro::Task<void> discoverySweepWorker(std::shared_ptr<TcpConnector> connector, std::shared_ptr<DiscoverySweep> run)
{
  while (!run->stopped && run->next < run->candidates.size()) {
    const auto [host, port] = run->candidates.at(run->next++);
    const std::optional<QString> source;
    TcpDial dial = co_await connector->dial(host, port, source, PrinterDiscoveryService::kProbeMs);
    if (dial.socket) dial.socket->abort();
    if (dial.state != TcpState::open || run->stopped) continue;
    DiscoveredDevice found;
    found.name = host;
    found.source = DiscoverySource::sweep;
    found.address = host;
    found.port = port;
    if (!run->onFound(found)) run->stopped = true;
  }
}

}  // namespace

QCoro::Task<PortState> PrinterDiscoveryService::probePort(QString host, int port, qint64 timeoutMs)
{
  try {
    const std::optional<QString> source;
    TcpDial dial = co_await p_.connector->dial(host, port, source, timeoutMs);
    if (dial.socket) dial.socket->abort();
    co_return dial.state;
  } catch (...) {
    reportCaught(u"printer port probe");
  }
  co_return PortState::timeout;
}

QCoro::Task<PrinterHardwareStatus> PrinterDiscoveryService::readStatus(QString host, int port, qint64 timeoutMs)
{
  try {
    const std::optional<QString> source;
    const qint64 deadline = Clock::nowMs() + timeoutMs;
    TcpDial dial = co_await p_.connector->dial(host, port, source, timeoutMs);
    if (dial.state != TcpState::open || !dial.socket) co_return PrinterHardwareStatus{};
    QByteArray answer;
    {
      EscPosReader reader(dial.socket.get());
      if (reader.send(QByteArray("\x10\x04\x01\x10\x04\x02\x10\x04\x04", 9)))
        while (answer.size() < 3) {
          const std::optional<quint8> b = co_await reader.take(std::max<qint64>(0, deadline - Clock::nowMs()));
          if (!b) break;
          answer.append(char(*b));
        }
    }
    dial.socket->abort();
    co_return PrinterHardwareStatus::fromBytes(answer);
  } catch (...) {
    reportCaught(u"printer status read");
  }
  co_return PrinterHardwareStatus{};
}

QCoro::Task<std::optional<QString>> PrinterDiscoveryService::readModel(QString host, int port)
{
  try {
    const std::optional<QString> source;
    TcpDial dial = co_await p_.connector->dial(host, port, source, kProbeMs);
    if (dial.state != TcpState::open || !dial.socket) co_return std::nullopt;
    QByteArray answer;
    {
      EscPosReader reader(dial.socket.get());
      if (reader.send(QByteArray("\x1D\x49\x43", 3))) answer = co_await reader.takeUntilNul(kModelReadMs);
    }
    dial.socket->abort();
    QString text;
    for (const char c : answer)
      if (quint8(c) >= 32 && quint8(c) <= 126 && c != '_') text += QLatin1Char(c);
    text = text.trimmed();
    if (text.isEmpty()) co_return std::nullopt;
    co_return text;
  } catch (...) {
    reportCaught(u"printer model read");
  }
  co_return std::nullopt;
}

bool PrinterDiscoveryService::inScope(const QString& address) const
{
  const std::optional<quint32> v = os_text::ipToInt(address);
  if (!v || os_text::intToIp(*v) != address.trimmed()) return false;
  for (const ScanSubnet& range : p_.scope.ranges) {
    const std::optional<quint32> base = os_text::ipToInt(range.address);
    const quint32 mask = os_text::maskOf(range.prefix);
    if (base && (*v & mask) == (*base & mask)) return true;
  }
  return false;
}

QStringList PrinterDiscoveryService::localIPv4() const
{
  QStringList out;
  try {
    if (!p_.interfaces) return out;
    for (const NetInterfaceFacts& iface : p_.interfaces()) {
      if (discoverySkippedInterface(iface.name)) continue;
      for (const QString& address : iface.addresses) {
        if (address.startsWith(QLatin1String("100.")) || address.startsWith(QLatin1String("169.254."))) continue;
        // Only the networks the scan may reach: a public address of the
        // till is never swept.
        if (!inScope(address)) continue;
        if (!out.contains(address)) out << address;
      }
    }
  } catch (...) {
    reportCaught(u"reading the till's addresses");
    out.clear();
  }
  return out;
}

QString PrinterDiscoveryService::subnetPrefix(const QString& address)
{
  const QStringList parts = address.split(u'.');
  if (parts.size() != 4) return address;
  return parts.mid(0, 3).join(u'.');
}

QCoro::Task<DiscoveredDevice> PrinterDiscoveryService::enrich(DiscoveredDevice printer)
{
  if (printer.transport != PrinterTransport::network || !printer.address) co_return printer;
  const PrinterHardwareStatus status = co_await readStatus(*printer.address, printer.port, kEnrichStatusMs);
  std::optional<QString> model;
  if (status.reachable) model = co_await readModel(*printer.address, printer.port);
  const QString name = model && printer.source != DiscoverySource::saved ? *model : printer.name;
  co_return printer.copyWith(name, status.reachable, model);
}

QCoro::Task<QList<DiscoveredDevice>> PrinterDiscoveryService::browseMdns()
{
  QList<DiscoveredDevice> out;
  try {
    MdnsProbe probe(p_.scope.mdns);
    const QList<MdnsPrinter> found = co_await probe.browse(localIPv4());
    for (const MdnsPrinter& m : found) {
      std::optional<QString> address;
      for (const QString& a : m.addresses)
        if (os_text::ipToInt(a) && !a.contains(u':')) {
          address = a;
          break;
        }
      if (!address && !m.addresses.isEmpty()) address = m.addresses.first();
      if (!address && m.target && !m.target->isEmpty()) address = m.target;
      if (!address) continue;
      // An answer naming an address outside the scan's networks is not
      // followed.
      if (!inScope(*address)) continue;
      DiscoveredDevice p;
      const QString shown = m.displayName();
      p.name = shown.isEmpty() ? *address : shown;
      p.source = DiscoverySource::mdns;
      p.address = address;
      p.port = m.service.startsWith(QLatin1String("_pdl-datastream._tcp")) ? m.srvPort.value_or(9100) : 9100;
      p.detail = shown;
      out << p;
    }
  } catch (...) {
    reportCaught(u"printer DNS-SD browse");
  }
  co_return out;
}

QCoro::Task<void> PrinterDiscoveryService::sweepSubnet(QString address, OnFound onFound)
{
  auto run = std::make_shared<DiscoverySweep>();
  run->onFound = std::move(onFound);
  const QString prefix = subnetPrefix(address);
  for (int host = 1; host <= 254; ++host)
    for (const int port : {9100, 9101, 4000}) {
      const QString ip = prefix + u'.' + QString::number(host);
      if (inScope(ip)) run->candidates.append({ip, port});
    }
  std::vector<QCoro::Task<void>> workers;
  for (int i = 0; i < kSweepConcurrency; ++i) workers.push_back(discoverySweepWorker(p_.connector, run));
  co_await whenAll(std::move(workers));
}

QCoro::Task<void> PrinterDiscoveryService::discover(OnFound onFound)
{
  QSet<QString> seen;
  bool stopped = false;
  const auto emitOnce = [&](const DiscoveredDevice& p) {
    if (stopped || seen.contains(p.key())) return;
    seen.insert(p.key());
    if (!onFound(p)) stopped = true;
  };
  // 1. Saved LAN printers that answer where they were saved.
  QList<PrinterProfile> profiles;
  try {
    if (p_.printers) profiles = co_await p_.printers->loadProfiles();
  } catch (...) {
    profiles.clear();
  }
  for (const PrinterProfile& profile : profiles) {
    if (stopped) co_return;
    const QString host = profile.host.value_or(QString()).trimmed();
    if (profile.transport != PrinterTransport::network || host.isEmpty() || !inScope(host)) continue;
    if (co_await probePort(host, profile.port) != PortState::open) continue;
    DiscoveredDevice p;
    p.name = profile.name;
    p.source = DiscoverySource::saved;
    p.address = host;
    p.port = profile.port;
    if (seen.contains(p.key())) continue;
    emitOnce(co_await enrich(p));
  }
  // 2. The system's queues.
  if (p_.spooler)
    for (const WindowsPrinterInfo& queue : WindowsRawPrinter(p_.spooler).list()) {
      if (stopped) co_return;
      DiscoveredDevice p;
      p.name = queue.name;
      p.transport = PrinterTransport::system;
      p.source = DiscoverySource::os;
      p.address = queue.name;
      p.port = 9100;
      if (!queue.driver.isEmpty()) p.detail = queue.name + QStringLiteral(" · ") + queue.port;
      emitOnce(p);
    }
  // 3. Announced printers.
  for (const DiscoveredDevice& p : co_await browseMdns()) {
    if (stopped) co_return;
    if (seen.contains(p.key())) continue;
    emitOnce(co_await enrich(p));
  }
  // 4. A sweep of each network once.
  QSet<QString> swept;
  for (const QString& address : localIPv4()) {
    if (stopped) co_return;
    const QString prefix = subnetPrefix(address);
    if (swept.contains(prefix)) continue;
    swept.insert(prefix);
    QList<DiscoveredDevice> found;
    co_await sweepSubnet(address, [&](const DiscoveredDevice& p) {
      if (!seen.contains(p.key())) found << p;
      return !stopped;
    });
    for (const DiscoveredDevice& p : found) {
      if (stopped) co_return;
      if (seen.contains(p.key())) continue;
      emitOnce(co_await enrich(p));
    }
  }
}

QCoro::Task<std::optional<DiscoveredDevice>> PrinterDiscoveryService::refind(PrinterProfile profile)
{
  QList<DiscoveredDevice> collected;
  std::optional<DiscoveredDevice> named;
  co_await discover([&](const DiscoveredDevice& p) {
    if (p.source == DiscoverySource::saved) return true;
    collected << p;
    if (p.source == DiscoverySource::mdns && p.name.compare(profile.name, Qt::CaseInsensitive) == 0) {
      named = p;
      return false;
    }
    return true;
  });
  if (named) co_return named;
  QList<DiscoveredDevice> escPos;
  for (const DiscoveredDevice& p : collected)
    if (p.escPos) escPos << p;
  if (escPos.size() == 1) co_return escPos.first();
  if (collected.size() == 1) co_return collected.first();
  co_return std::nullopt;
}

}  // namespace vel
