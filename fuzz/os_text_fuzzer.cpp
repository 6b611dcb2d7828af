// The output of ipconfig, arp and reg is read as text from another program:
// the readers never throw and keep their promises (a prefix of at most 32,
// a MAC of six two-digit parts, a COM port named COM and digits).
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include <QtCore/QString>

#include "features/printing/scan/os_probe.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > 16384) return 0;
  const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
  QHash<QString, int> prefixes;
  vel::os_text::parseIpconfig(text, prefixes);
  for (auto it = prefixes.constBegin(); it != prefixes.constEnd(); ++it)
    if (it.value() < 0 || it.value() > 32) std::abort();
  for (const vel::ArpEntry& e : vel::os_text::parseArp(text))
    if (e.mac.size() != 17 || !vel::os_text::ipToInt(e.ip)) std::abort();
  for (const vel::ComPortRecord& c : vel::os_text::parseComPorts(text))
    if (!c.port.startsWith(QLatin1String("COM"))) std::abort();
  for (const vel::UsbPrinterInterface& u : vel::os_text::parseUsbInterfaces(text))
    if (u.vid.size() != 4 || u.pid.size() != 4) std::abort();
  const QStringList hosts = vel::OsProbe::hostsOf({text.left(15), 20});
  if (hosts.size() > 1022) std::abort();
  return 0;
}
