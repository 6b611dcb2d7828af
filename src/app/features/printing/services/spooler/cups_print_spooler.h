#pragma once
// The print system of Linux and macOS tills: the CUPS scheduler, asked over
// IPP for its configured queues only. Nothing here asks CUPS to look for
// devices or browse the network for printers (its snmp and dnssd back ends
// and cupsGetDests2's DNS-SD pass probe the LAN).
//
// CUPS states are read into the spooler bits the router knows: a stopped
// queue or "offline-report" is offline, "paused" is work-offline,
// "media-empty" is paper out, "media-jam", "door-open" and "cover-open" are
// errors. Each call opens its own connection, so calls may run in several
// workers at once.
#include <QtCore/QString>
#include <QtCore/QStringList>

#include "features/printing/services/spooler/print_spooler.h"

#ifndef _WIN32

namespace vel {

class CupsPrintSpooler final : public PrintSpooler {
 public:
  // `server` is "host:port" of the scheduler; empty is the system's own
  // (CUPS_SERVER, client.conf, else the local socket).
  explicit CupsPrintSpooler(QString server = {});

  QList<WindowsPrinterInfo> list() override;
  QString defaultName() override;
  bool canOpen(const QString& name) override;
  // CUPS has no DOS devices and its ports are device URIs, which the
  // router never takes for a local port: always yes.
  bool portExists(const QString& deviceName) override;
  void writeRaw(const QString& name, const QByteArray& bytes, const QString& job) override;
  void writeDevice(const QString& path, const QByteArray& bytes) override;
  bool printPdf(const QString& name, const QByteArray& pdf, const QString& job) override;

  // The spooler bits of a CUPS printer-state and its state reasons.
  static void readState(int printerState, const QStringList& reasons, quint32& status, quint32& attributes);

 private:
  QString server_;
};

}  // namespace vel

#endif
