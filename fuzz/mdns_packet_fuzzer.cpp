// An mDNS answer is whatever any device on the network sends: reading it
// never throws, never reads past the packet, and every address it keeps is
// a dotted quad.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include <QtCore/QByteArray>

#include "features/printing/scan/mdns_probe.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > 9000) return 0;
  const QByteArray packet(reinterpret_cast<const char*>(data), qsizetype(size));
  vel::MdnsPrinters printers;
  // Twice: a later packet completes printers of an earlier one.
  vel::MdnsProbe::parse(packet, QStringLiteral("127.0.0.1"), printers);
  vel::MdnsProbe::parse(packet, QStringLiteral("127.0.0.2"), printers);
  for (const vel::MdnsPrinter& p : printers.list) {
    if (p.instance.isEmpty()) std::abort();
    for (const QString& a : p.addresses)
      if (a.count(QLatin1Char('.')) != 3) std::abort();
    (void)p.displayName();
    (void)p.model();
  }
  for (int offset = 0; offset < int(size) && offset < 64; ++offset) {
    const auto [name, next] = vel::MdnsProbe::name(packet, offset);
    if (next < offset || next > int(size) + 1) std::abort();
  }
  return 0;
}
