#pragma once
// A DNS-SD answer a printer on 127.0.0.1 gives: its raw-print service
// instance `name`, the service's port and the host `host` (".local") at
// 127.0.0.1, as an mDNS responder sends it.
#include <QtCore/QByteArray>

namespace vtest {

inline QByteArray dnsSdPrinterAnswer(const QByteArray& name, quint16 port, const QByteArray& host)
{
  const auto dns = [](const QByteArray& dotted) {
    QByteArray out;
    for (const QByteArray& label : dotted.split('.')) out += char(label.size()) + label;
    return out + '\0';
  };
  const auto record = [](const QByteArray& owner, char type, const QByteArray& rdata) {
    return owner + QByteArray("\x00", 1) + type + QByteArray("\x00\x01\x00\x00\x00\x78\x00", 7) + char(rdata.size()) +
           rdata;
  };
  // The instance label may hold dots of its own: it is one label.
  const QByteArray service = dns("_pdl-datastream._tcp.local");
  const QByteArray instance = char(name.size()) + name + service;
  const QByteArray target = dns(host + ".local");
  return QByteArray("\x00\x00\x84\x00\x00\x00\x00\x03\x00\x00\x00\x00", 12) + record(service, 12, instance) +
         record(instance, 33, QByteArray("\x00\x00\x00\x00", 4) + char(port >> 8) + char(port & 0xff) + target) +
         record(target, 1, QByteArray("\x7f\x00\x00\x01", 4));
}

}  // namespace vtest
