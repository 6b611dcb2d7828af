#include "features/printing/scan/mdns_probe.h"

// The packet side of the mDNS probe: the query and the reading of answers,
// which touch no socket (the fuzz targets build them alone).
#include <algorithm>
#include <array>

namespace vel {

namespace {

constexpr std::array<const char*, 3> kMdnsServices{"_pdl-datastream._tcp.local", "_printer._tcp.local",
                                                  "_ipp._tcp.local"};

int mdnsU16(const QByteArray& p, int at) { return (int(quint8(p[at])) << 8) | int(quint8(p[at + 1])); }

QString mdnsLatin1(const QByteArray& p, int at, int size) { return QString::fromLatin1(p.constData() + at, size); }

void mdnsAddAddress(MdnsPrinter& printer, const QString& address)
{
  if (!printer.addresses.contains(address)) printer.addresses.append(address);
}

}  // namespace

QString MdnsPrinter::displayName() const
{
  const qsizetype cut = instance.indexOf(QLatin1String("._"));
  QString name = cut < 0 ? instance : instance.left(cut);
  return name.replace(QLatin1String("\\032"), QLatin1String(" ")).trimmed();
}

std::optional<QString> MdnsPrinter::model() const
{
  std::optional<QString> text;
  if (txt.contains(QStringLiteral("mdl")))
    text = txt.value(QStringLiteral("mdl"));
  else if (txt.contains(QStringLiteral("ty")))
    text = txt.value(QStringLiteral("ty"));
  else if (txt.contains(QStringLiteral("product")))
    text = txt.value(QStringLiteral("product")).remove(QLatin1Char('(')).remove(QLatin1Char(')'));
  std::optional<QString> maker;
  if (txt.contains(QStringLiteral("mfg")))
    maker = txt.value(QStringLiteral("mfg"));
  else if (txt.contains(QStringLiteral("usb_mfg")))
    maker = txt.value(QStringLiteral("usb_mfg"));
  if (!text || text->trimmed().isEmpty()) return maker;
  if (maker && !text->toLower().contains(maker->toLower())) return *maker + QLatin1Char(' ') + *text;
  return text->trimmed();
}

QByteArray MdnsProbe::buildQuery()
{
  QByteArray q;
  q.append("\x00\x2a\x00\x00\x00\x03\x00\x00\x00\x00\x00\x00", 12);
  for (const char* service : kMdnsServices) {
    for (const QByteArray& label : QByteArray(service).split('.')) {
      q.append(char(label.size()));
      q.append(label);
    }
    q.append("\x00\x00\x0c\x00\x01", 5);
  }
  return q;
}

std::pair<QString, int> MdnsProbe::name(const QByteArray& packet, int offset)
{
  const int n = int(packet.size());
  QStringList parts;
  int jumps = 0;
  std::optional<int> back;
  int o = offset;
  while (o >= 0 && o < n) {
    const int c = quint8(packet[o]);
    if (c == 0) {
      ++o;
      break;
    }
    if ((c & 0xc0) == 0xc0) {
      // A loop of pointers ends at the 21st jump.
      if (o + 1 >= n || jumps >= 20) break;
      ++jumps;
      if (!back) back = o + 2;
      o = ((c & 0x3f) << 8) | int(quint8(packet[o + 1]));
      continue;
    }
    if (o + 1 + c > n) break;
    parts.append(mdnsLatin1(packet, o + 1, c));
    o += 1 + c;
  }
  return {parts.join(QLatin1Char('.')), back.value_or(o)};
}

void MdnsProbe::parse(const QByteArray& packet, const QString& sender, MdnsPrinters& printers)
{
  const int n = int(packet.size());
  if (n < 12) return;
  const int questions = mdnsU16(packet, 4);
  const int records = mdnsU16(packet, 6) + mdnsU16(packet, 8) + mdnsU16(packet, 10);
  int o = 12;
  for (int i = 0; i < questions && o < n; ++i) o = name(packet, o).second + 4;

  QList<std::pair<QString, QString>> ptrs;  // lower-case owner, instance as written
  QHash<QString, QStringList> addresses;
  QHash<QString, QHash<QString, QString>> txts;
  QHash<QString, std::pair<QString, int>> srvs;
  for (int r = 0; r < records && n - o >= 10; ++r) {
    const auto [ownerName, at] = name(packet, o);
    if (at < 0 || at + 10 > n) break;
    const QString owner = ownerName.toLower();
    const int type = mdnsU16(packet, at);
    const int length = mdnsU16(packet, at + 8);
    const int start = at + 10;
    const int end = start + length;
    if (end > n) break;
    if (type == 12) {
      ptrs.append({owner, name(packet, start).first});
    } else if (type == 1 && length == 4) {
      const QString ip = QStringLiteral("%1.%2.%3.%4")
                             .arg(quint8(packet[start]))
                             .arg(quint8(packet[start + 1]))
                             .arg(quint8(packet[start + 2]))
                             .arg(quint8(packet[start + 3]));
      QStringList& list = addresses[owner];
      if (!list.contains(ip)) list.append(ip);
    } else if (type == 16) {
      QHash<QString, QString> map;
      for (int i = start; i < end;) {
        const int size = std::min(int(quint8(packet[i])), end - i - 1);
        const QString text = mdnsLatin1(packet, i + 1, size);
        i += 1 + size;
        const qsizetype eq = text.indexOf(QLatin1Char('='));
        if (eq > 0) map.insert(text.left(eq).toLower(), text.mid(eq + 1));
      }
      txts.insert(owner, map);
    } else if (type == 33 && length >= 6) {
      // Priority and weight first; the target may point outside the RDATA.
      srvs.insert(owner, {name(packet, start + 6).first.toLower(), mdnsU16(packet, start + 4)});
    }
    o = end;
  }

  const auto apply = [&srvs, &txts](MdnsPrinter& printer, const QString& key) {
    if (const auto srv = srvs.constFind(key); srv != srvs.constEnd()) {
      printer.target = srv->first;
      printer.srvPort = srv->second;
    }
    if (const auto txt = txts.constFind(key); txt != txts.constEnd())
      for (auto it = txt->constBegin(); it != txt->constEnd(); ++it) printer.txt.insert(it.key(), it.value());
  };
  for (const auto& [service, instance] : ptrs) {
    bool known = false;
    for (const char* s : kMdnsServices) known = known || service == QLatin1String(s);
    // A name lost to a broken pointer names no instance.
    if (!known || instance.isEmpty()) continue;
    const QString key = instance.toLower();
    if (!printers.index.contains(key)) {
      printers.index.insert(key, printers.list.size());
      printers.list.append(MdnsPrinter{instance, service, std::nullopt, std::nullopt, {}, {}});
    }
    apply(printers.list[printers.index.value(key)], key);
  }
  for (MdnsPrinter& printer : printers.list) {
    apply(printer, printer.instance.toLower());
    if (printer.target)
      for (const QString& ip : addresses.value(*printer.target)) mdnsAddAddress(printer, ip);
    if (printer.addresses.isEmpty())
      for (const auto& ptr : ptrs)
        if (ptr.second == printer.instance) mdnsAddAddress(printer, sender);
  }
}

}  // namespace vel
