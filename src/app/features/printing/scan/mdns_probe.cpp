#include "features/printing/scan/mdns_probe.h"

#include <QtNetwork/QHostAddress>
#include <QtNetwork/QNetworkDatagram>
#include <QtNetwork/QNetworkInterface>
#include <QtNetwork/QUdpSocket>

#include <memory>
#include <vector>

#include "core/observability/report_caught.h"
#include "core/time/clock.h"

namespace vel {

namespace {

QNetworkInterface mdnsIfaceOf(const QString& address)
{
  const QHostAddress wanted(address);
  for (const QNetworkInterface& iface : QNetworkInterface::allInterfaces())
    for (const QNetworkAddressEntry& entry : iface.addressEntries())
      if (entry.ip() == wanted) return iface;
  return QNetworkInterface();
}

}  // namespace

QCoro::Task<QList<MdnsPrinter>> MdnsProbe::browse(QStringList addresses)
{
  auto printers = std::make_shared<MdnsPrinters>();
  const QByteArray query = buildQuery();
  const QHostAddress group(s_.group);
  const quint16 port = quint16(s_.port);
  const auto mode = QAbstractSocket::ShareAddress | QAbstractSocket::ReuseAddressHint;
  std::vector<std::unique_ptr<QUdpSocket>> sockets;
  const auto listen = [printers](QUdpSocket* socket) {
    QObject::connect(socket, &QUdpSocket::readyRead, socket, [printers, socket] {
      while (socket->hasPendingDatagrams()) {
        const QNetworkDatagram datagram = socket->receiveDatagram();
        try {
          parse(datagram.data(), datagram.senderAddress().toString(), *printers);
        } catch (...) {
          reportCaught(u"mdns packet");
        }
      }
    });
  };

  auto listener = std::make_unique<QUdpSocket>();
  if (listener->bind(QHostAddress(s_.listenAddress), quint16(s_.listenPort), mode)) {
    listener->setSocketOption(QAbstractSocket::MulticastTtlOption, 1);
    if (group.isMulticast()) {
      for (const QString& address : addresses) {
        const QNetworkInterface iface = mdnsIfaceOf(address);
        if (iface.isValid())
          listener->joinMulticastGroup(group, iface);
        else
          listener->joinMulticastGroup(group);
      }
    }
    listen(listener.get());
    sockets.push_back(std::move(listener));
  }
  for (const QString& address : addresses) {
    const QHostAddress own(address);
    if (own.isNull()) continue;
    auto socket = std::make_unique<QUdpSocket>();
    if (!socket->bind(own, 0, mode)) continue;
    socket->setSocketOption(QAbstractSocket::MulticastTtlOption, 1);
    if (group.isMulticast()) {
      const QNetworkInterface iface = mdnsIfaceOf(address);
      if (iface.isValid()) socket->setMulticastInterface(iface);
    }
    listen(socket.get());
    socket->writeDatagram(query, group, port);
    QUdpSocket* again = socket.get();
    Clock::singleShot(s_.resendMs, again, [again, query, group, port] { again->writeDatagram(query, group, port); });
    sockets.push_back(std::move(socket));
  }
  co_await Clock::sleep(s_.windowMs);
  for (auto& socket : sockets) socket->close();
  QList<MdnsPrinter> out;
  for (const MdnsPrinter& p : printers->list)
    if (!p.addresses.isEmpty()) out.append(p);
  co_return out;
}

}  // namespace vel
