#include "features/printing/scan/os_probe.h"

// The text side of the operating-system probe: readers of command output
// and address arithmetic, which run nothing (the fuzz targets build them
// alone).
#include <QtCore/QRegularExpression>
#include <QtCore/QSet>

#include <algorithm>
#include <array>

namespace vel {

std::optional<QString> arpMacOf(const ArpTable& table, const QString& ip)
{
  for (const ArpEntry& e : table)
    if (e.ip == ip) return e.mac;
  return std::nullopt;
}

QString OsProbe::normalizeMac(const QString& text)
{
  QStringList parts = text.toLower().replace(QLatin1Char('-'), QLatin1Char(':')).split(QLatin1Char(':'));
  for (QString& part : parts) part = part.rightJustified(2, QLatin1Char('0'));
  return parts.join(QLatin1Char(':'));
}

QStringList OsProbe::hostsOf(const ScanSubnet& subnet)
{
  const std::optional<quint32> own = os_text::ipToInt(subnet.address);
  if (!own) return {};
  const quint32 mask = os_text::maskOf(std::max(subnet.prefix, 22));
  const quint32 network = *own & mask;
  const quint32 broadcast = network | ~mask;
  QStringList near;
  QStringList far;
  for (quint32 v = network + 1; v < broadcast; ++v) ((v >> 8) == (*own >> 8) ? near : far).append(os_text::intToIp(v));
  return near + far;
}

namespace os_text {

namespace {

const QRegularExpression& osQuad()
{
  static const QRegularExpression quad(QStringLiteral(R"((\d{1,3})\.(\d{1,3})\.(\d{1,3})\.(\d{1,3}))"));
  return quad;
}

// Lines without their carriage returns: the commands write CRLF.
QStringList osLines(const QString& text)
{
  QStringList lines = text.split(QLatin1Char('\n'));
  for (QString& line : lines)
    if (line.endsWith(QLatin1Char('\r'))) line.chop(1);
  return lines;
}

}  // namespace

std::optional<quint32> ipToInt(const QString& text)
{
  const QRegularExpressionMatch m = osQuad().match(text);
  if (!m.hasMatch()) return std::nullopt;
  quint32 value = 0;
  for (int i = 1; i <= 4; ++i) {
    const uint octet = m.captured(i).toUInt();
    if (octet > 255) return std::nullopt;
    value = value * 256 + octet;
  }
  return value;
}

QString intToIp(quint32 v)
{
  return QStringLiteral("%1.%2.%3.%4").arg(v >> 24).arg((v >> 16) & 0xff).arg((v >> 8) & 0xff).arg(v & 0xff);
}

bool isPrivate(quint32 v)
{
  const quint32 a = v >> 24;
  const quint32 b = (v >> 16) & 0xff;
  return a == 10 || (a == 172 && b >= 16 && b <= 31) || (a == 192 && b == 168);
}

quint32 maskOf(int prefix)
{
  if (prefix <= 0) return 0;
  if (prefix >= 32) return 0xffffffffu;
  return 0xffffffffu << (32 - prefix);
}

void parseIpconfig(const QString& output, QHash<QString, int>& prefixes)
{
  QString pending;
  QString last;
  for (const QString& line : osLines(output)) {
    if (!line.isEmpty() && !line.startsWith(QLatin1Char(' '))) {
      pending.clear();
      last.clear();
      continue;
    }
    const QRegularExpressionMatch m = osQuad().match(line);
    if (!m.hasMatch()) continue;
    const QString quad = m.captured(0);
    if (quad.startsWith(QLatin1String("255.")) || quad == QLatin1String("0.0.0.0")) {
      if (pending.isEmpty() || !quad.startsWith(QLatin1String("255."))) continue;
      const std::optional<quint32> mask = ipToInt(quad);
      if (!mask) continue;
      int ones = 0;
      for (int bit = 31; bit >= 0 && ((*mask >> bit) & 1u); --bit) ++ones;
      prefixes.insert(pending, ones);
      last = pending;
      pending.clear();
      continue;
    }
    if (!last.isEmpty() && pending.isEmpty() && !prefixes.contains(quad) && quad != last) {
      // The adapter's default gateway: in its subnet, after its mask.
      const std::optional<quint32> a = ipToInt(quad);
      const std::optional<quint32> own = ipToInt(last);
      const quint32 mask = maskOf(prefixes.value(last));
      if (a && own && (*a & mask) == (*own & mask)) continue;
    }
    pending = quad;
  }
}

bool skippedAdapter(const QString& name)
{
  const QString n = name.toLower();
  if (n.startsWith(QLatin1String("tun")) || n.startsWith(QLatin1String("tap")) || n.startsWith(QLatin1String("ppp")))
    return true;
  static constexpr std::array<const char*, 16> kVirtual{
      "tailscale", "zerotier", "vethernet", "wsl",  "docker", "hyper-v",   "loopback", "outline",
      "openvpn",   "wireguard", "vpn",      "npcap", "utun",  "bridge100", "awdl",     "llw"};
  for (const char* w : kVirtual)
    if (n.contains(QLatin1String(w))) return true;
  return false;
}

QList<ScanSubnet> subnetsOf(const QList<NetInterfaceFacts>& interfaces, const QHash<QString, int>& prefixes)
{
  QList<ScanSubnet> out;
  QSet<QPair<quint32, int>> seen;
  for (const NetInterfaceFacts& iface : interfaces) {
    if (skippedAdapter(iface.name)) continue;
    for (const QString& address : iface.addresses) {
      const std::optional<quint32> v = ipToInt(address);
      if (!v || !isPrivate(*v)) continue;
      const int prefix = prefixes.value(address, 24);
      if (prefix > 30 || prefix < 0) continue;
      const QPair<quint32, int> id{*v & maskOf(prefix), prefix};
      if (seen.contains(id)) continue;
      seen.insert(id);
      out.append(ScanSubnet{address, prefix});
    }
  }
  return out;
}

ArpTable parseArp(const QString& output)
{
  static const QRegularExpression line(
      QStringLiteral(R"((\d{1,3}\.\d{1,3}\.\d{1,3}\.\d{1,3})\D+?((?:[0-9a-fA-F]{1,2}[:-]){5}[0-9a-fA-F]{1,2}))"));
  ArpTable table;
  for (const QString& text : osLines(output)) {
    const QRegularExpressionMatch m = line.match(text);
    if (!m.hasMatch()) continue;
    const QString mac = OsProbe::normalizeMac(m.captured(2));
    if (mac == QLatin1String("ff:ff:ff:ff:ff:ff") || mac == QLatin1String("00:00:00:00:00:00") ||
        mac.startsWith(QLatin1String("01:00:5e")) || mac.startsWith(QLatin1String("33:33")))
      continue;
    const QString ip = m.captured(1);
    const std::optional<quint32> v = ipToInt(ip);
    if (!v || !isPrivate(*v) || ip.endsWith(QLatin1String(".255"))) continue;
    const auto at = std::find_if(table.begin(), table.end(), [&ip](const ArpEntry& e) { return e.ip == ip; });
    if (at != table.end())
      at->mac = mac;
    else
      table.append(ArpEntry{ip, mac});
  }
  return table;
}

QList<ComPortRecord> parseComPorts(const QString& output)
{
  static const QRegularExpression line(QStringLiteral(R"(^\s*(\S+)\s+REG_SZ\s+(COM\d+)\s*$)"),
                                       QRegularExpression::MultilineOption);
  QList<ComPortRecord> out;
  for (auto it = line.globalMatch(output); it.hasNext();) {
    const QRegularExpressionMatch m = it.next();
    out.append(ComPortRecord{m.captured(1).toLower().contains(QLatin1String("bth")), m.captured(1), m.captured(2)});
  }
  return out;
}

QList<UsbPrinterInterface> parseUsbInterfaces(const QString& output)
{
  static const QRegularExpression vidOf(QStringLiteral("VID_([0-9A-Fa-f]{4})"));
  static const QRegularExpression pidOf(QStringLiteral("PID_([0-9A-Fa-f]{4})"));
  QList<UsbPrinterInterface> out;
  QString current;
  bool armed = false;
  for (const QString& raw : osLines(output)) {
    const QString line = raw.trimmed();
    if (line.startsWith(QLatin1String("HKEY_"))) {
      const QString part = line.mid(line.lastIndexOf(QLatin1Char('\\')) + 1);
      if (part.startsWith(QLatin1String("##?#"))) {
        current = part;
        armed = false;
      } else {
        armed = part == QLatin1String("Control") && !current.isEmpty();
      }
      continue;
    }
    if (!armed || current.isEmpty()) continue;
    if (!line.startsWith(QLatin1String("Linked")) || !line.endsWith(QLatin1String("0x1"))) continue;
    const QRegularExpressionMatch v = vidOf.match(current);
    const QRegularExpressionMatch p = pidOf.match(current);
    const QString vid = v.hasMatch() ? v.captured(1) : QStringLiteral("----");
    out.append(UsbPrinterInterface{usbVendor(vid), QStringLiteral("\\\\?\\") + current.mid(4),
                                   p.hasMatch() ? p.captured(1).toUpper() : QStringLiteral("----"), vid.toUpper()});
    armed = false;
  }
  return out;
}

QString usbVendor(const QString& vid)
{
  const QString v = vid.toUpper();
  static const QList<QPair<QStringList, const char*>> kMakers{
      {{"0416", "0483", "1FC9", "0FE6", "2D37"}, "USB POS printer (Xprinter / POS-80)"},
      {{"04B8"}, "Epson USB printer"},
      {{"0519"}, "Star USB printer"},
      {{"6868", "0471"}, "Gprinter USB printer"},
      {{"1504"}, "Bixolon USB printer"},
      {{"1D90"}, "Citizen USB printer"},
      {{"0DD4"}, "Custom USB printer"},
      {{"20D1"}, "Rongta USB printer"},
      {{"28E9"}, "HPRT / GD32 USB printer"}};
  for (const auto& [ids, label] : kMakers)
    if (ids.contains(v)) return QString::fromLatin1(label);
  return QStringLiteral("USB printer (VID ") + vid + QLatin1Char(')');
}

QList<ScanFinding> localPrintersFrom(const QList<WindowsPrinterInfo>& queues, const QList<UsbPrinterInterface>& usb,
                                     const QList<ComPortRecord>& com)
{
  static const QRegularExpression tcpPort(QStringLiteral(R"(^(?:IP_)?(\d+\.\d+\.\d+\.\d+)(?:[:_](\d+))?$)"));
  QList<ScanFinding> out;
  int onlineUsb = 0;
  for (const WindowsPrinterInfo& q : queues) {
    const QString port = q.port.trimmed();
    const QRegularExpressionMatch m = tcpPort.match(port);
    ScanConnection connection = ScanConnection::other;
    if (q.name.startsWith(QLatin1String("\\\\"))) {
      connection = ScanConnection::shared;
    } else if (port.toUpper().startsWith(QLatin1String("USB"))) {
      connection = ScanConnection::usb;
      if (!(q.status & 0x80) && !(q.attributes & 0x400)) ++onlineUsb;
    } else if (!m.hasMatch()) {
      connection = port.toUpper().startsWith(QLatin1String("COM")) ? ScanConnection::serial : ScanConnection::other;
    } else {
      connection = ScanConnection::spoolerLan;
    }
    ScanHealth health = ScanHealth::ready;
    if ((q.status & 0x80) || (q.attributes & 0x400))
      health = ScanHealth::offline;
    else if (q.status & 0x10)
      health = ScanHealth::paperOut;
    else if (q.status & 0x400000)
      health = ScanHealth::coverOpen;
    else if ((q.status & 0x200) || (q.status & 0x4000))
      health = ScanHealth::busy;
    else if (q.status & 0x2)
      health = ScanHealth::offline;
    ScanFinding f;
    f.key = QStringLiteral("os:") + q.name;
    f.name = q.name;
    f.system = q.name;
    f.connection = connection;
    if (m.hasMatch()) f.host = m.captured(1);
    if (!q.driver.isEmpty()) f.model = q.driver;
    f.paper = paperFromModel(q.name + QLatin1Char(' ') + q.driver);
    f.pos = connection != ScanConnection::other && looksLikePosQueue(q.name + QLatin1Char(' ') + q.driver);
    f.health = health;
    f.steps = {scanStepName(ScanStep::local)};
    out.append(f);
  }
  if (usb.size() > onlineUsb) {
    for (const UsbPrinterInterface& u : usb) {
      ScanFinding f;
      f.key = QStringLiteral("dev:") + u.path.toLower();
      f.name = u.label;
      f.model = u.label;
      f.connection = ScanConnection::usbRaw;
      f.system = u.path;
      f.pos = true;
      f.health = ScanHealth::ready;
      f.steps = {scanStepName(ScanStep::local)};
      out.append(f);
    }
  }
  for (const ComPortRecord& c : com) {
    ScanFinding f;
    f.key = QStringLiteral("dev:") + c.port.toLower();
    f.name = c.port;
    f.system = c.port;
    f.connection = c.bluetooth ? ScanConnection::bluetooth : ScanConnection::serial;
    f.pos = c.bluetooth;
    f.health = ScanHealth::unknown;
    f.steps = {scanStepName(ScanStep::local)};
    out.append(f);
  }
  return out;
}

}  // namespace os_text

}  // namespace vel
