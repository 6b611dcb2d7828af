#include "features/printing/scan/os_probe.h"

#include <QtCore/QProcess>
#include <QtCore/QStringDecoder>
#include <QtNetwork/QHostAddress>
#include <QtNetwork/QNetworkInterface>

#include <QCoroSignal>

#include "core/async/async_notifier.h"
#include "core/observability/report_caught.h"
#include "core/time/clock.h"
#include "features/printing/services/spooler/print_spooler.h"

namespace vel {

QCoro::Task<QString> ProcessCommandRunner::run(QString program, QStringList arguments)
{
  QProcess process;
  process.setProgram(program);
  process.setArguments(arguments);
  process.setStandardInputFile(QProcess::nullDevice());
  AsyncNotifier done;
  bool fired = false;
  bool finished = false;
  const auto fire = [&done, &fired] {
    if (fired) return;
    fired = true;
    emit done.fired();
  };
  QObject::connect(&process, &QProcess::finished, &done, [&finished, fire] {
    finished = true;
    fire();
  });
  QObject::connect(&process, &QProcess::errorOccurred, &done, [fire](QProcess::ProcessError e) {
    if (e == QProcess::FailedToStart) fire();
  });
  ClockTimer limit;
  limit.setSingleShot(true);
  QObject::connect(&limit, &ClockTimer::timeout, &done, fire);
  limit.start(kLimitMs);
  process.start(QIODevice::ReadOnly);
  if (!fired) co_await qCoro(&done, &AsyncNotifier::fired);
  QObject::disconnect(&process, nullptr, &done, nullptr);
  if (!finished) {
    if (process.state() != QProcess::NotRunning) {
      process.kill();
      process.waitForFinished(1'000);
    }
    co_return QString();
  }
  QStringDecoder decode(QStringDecoder::System);
  co_return QString(decode(process.readAllStandardOutput()));
}

QList<NetInterfaceFacts> systemNetInterfaces()
{
  QList<NetInterfaceFacts> out;
  for (const QNetworkInterface& iface : QNetworkInterface::allInterfaces()) {
    if (!iface.flags().testFlag(QNetworkInterface::IsUp)) continue;
    NetInterfaceFacts facts;
    facts.name = iface.humanReadableName();
    for (const QNetworkAddressEntry& entry : iface.addressEntries()) {
      const QHostAddress ip = entry.ip();
      if (ip.protocol() != QAbstractSocket::IPv4Protocol || ip.isLoopback() || ip.isLinkLocal()) continue;
      facts.addresses.append(ip.toString());
      facts.prefixes.append(entry.prefixLength());
    }
    if (!facts.addresses.isEmpty()) out.append(facts);
  }
  return out;
}

QCoro::Task<QString> SystemOsProbe::runSystem(QString program, QStringList arguments)
{
  if (!p_.systemFolder || p_.systemFolder->isEmpty() || !p_.commands) co_return QString();
  // By full path: a program of that name planted in the working folder or
  // on the search path is never the one asked.
  const QString full = *p_.systemFolder + QLatin1Char('\\') + program + QStringLiteral(".exe");
  co_return co_await p_.commands->run(full, arguments);
}

QCoro::Task<QList<ScanSubnet>> SystemOsProbe::subnets()
{
  QList<NetInterfaceFacts> interfaces;
  try {
    if (p_.interfaces) interfaces = p_.interfaces();
  } catch (...) {
    reportCaught(u"network interface list");
  }
  QHash<QString, int> prefixes;
  if (p_.systemFolder) {
    const QString program = QStringLiteral("ipconfig");
    const QString ipconfig = co_await runSystem(program, QStringList());
    os_text::parseIpconfig(ipconfig, prefixes);
  } else {
    for (const NetInterfaceFacts& iface : interfaces)
      for (qsizetype i = 0; i < iface.addresses.size() && i < iface.prefixes.size(); ++i)
        if (iface.prefixes[i] >= 0 && !prefixes.contains(iface.addresses[i]))
          prefixes.insert(iface.addresses[i], iface.prefixes[i]);
  }
  co_return os_text::subnetsOf(interfaces, prefixes);
}

QCoro::Task<ArpTable> SystemOsProbe::arpTable()
{
  const QString program = QStringLiteral("arp");
  const QStringList arguments{QStringLiteral("-a")};
  const QString text = co_await runSystem(program, arguments);
  co_return os_text::parseArp(text);
}

QCoro::Task<QList<ComPortRecord>> SystemOsProbe::comPorts()
{
  const QString program = QStringLiteral("reg");
  const QStringList arguments{QStringLiteral("query"), QStringLiteral("HKLM\\HARDWARE\\DEVICEMAP\\SERIALCOMM")};
  const QString text = co_await runSystem(program, arguments);
  co_return os_text::parseComPorts(text);
}

QCoro::Task<QList<UsbPrinterInterface>> SystemOsProbe::usbPrinterInterfaces()
{
  // The device interface class of USB printers.
  const QString program = QStringLiteral("reg");
  const QStringList arguments{
      QStringLiteral("query"),
      QStringLiteral("HKLM\\SYSTEM\\CurrentControlSet\\Control\\DeviceClasses\\{28d78fad-5a12-11d1-ae5b-0000f803a8c2}"),
      QStringLiteral("/s")};
  const QString text = co_await runSystem(program, arguments);
  co_return os_text::parseUsbInterfaces(text);
}

QCoro::Task<QList<ScanFinding>> SystemOsProbe::localPrinters()
{
  QList<WindowsPrinterInfo> queues;
  try {
    if (p_.spooler) queues = p_.spooler->list();
  } catch (...) {
    reportCaught(u"print queue list");
  }
  const QList<UsbPrinterInterface> usb = co_await usbPrinterInterfaces();
  const QList<ComPortRecord> com = co_await comPorts();
  co_return os_text::localPrintersFrom(queues, usb, com);
}

QStringList SystemOsProbe::localAddresses()
{
  QStringList out;
  for (const QHostAddress& a : QNetworkInterface::allAddresses()) out.append(a.toString());
  return out;
}

}  // namespace vel
