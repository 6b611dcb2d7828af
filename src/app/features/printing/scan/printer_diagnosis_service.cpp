#include "features/printing/scan/printer_diagnosis_service.h"

#include <QCoroTask>

#include "core/observability/report_caught.h"
#include "features/printing/scan/printer_discovery_service.h"
#include "features/printing/services/bluetooth_pos_printer_service.h"
#include "features/printing/services/spooler/windows_raw_printer.h"

namespace vel {

QString DiagStep::detailKey() const
{
  return QStringLiteral("smartPrinter.diag.") + key +
         (outcome == DiagOutcome::pass ? QStringLiteral(".ok") : QStringLiteral(".fix"));
}

QString DiagStep::titleKey() const { return QStringLiteral("smartPrinter.diag.") + key + QStringLiteral(".title"); }

bool DiagReport::allGood() const
{
  for (const DiagStep& s : steps)
    if (s.outcome == DiagOutcome::fail) return false;
  return true;
}

namespace {

void diagAdd(DiagReport& report, const PrinterDiagnosisService::OnStep& onStep, const char* key, DiagOutcome outcome,
             QMap<QString, QString> data = {})
{
  DiagStep step{QString::fromLatin1(key), outcome, std::move(data)};
  report.steps.push_back(step);
  if (onStep) onStep(step);
}

}  // namespace

QCoro::Task<DiagReport> PrinterDiagnosisService::run(PrinterProfile profile, OnStep onStep)
{
  auto report = std::make_shared<DiagReport>();
  try {
    switch (profile.transport) {
      case PrinterTransport::bluetooth: co_await bluetooth(profile, report, onStep); break;
      case PrinterTransport::system: system(profile, *report, onStep); break;
      default: co_await lan(profile, report, onStep); break;
    }
  } catch (...) {
    reportCaught(u"printer diagnosis");
  }
  co_return DiagReport(*report);
}

QCoro::Task<void> PrinterDiagnosisService::hardware(QString host, int port, std::shared_ptr<DiagReport> report,
                                                    OnStep onStep)
{
  const PrinterHardwareStatus s = co_await p_.discovery.readStatus(host, port);
  if (!s.reachable) diagAdd(*report, onStep, "busy", DiagOutcome::warn);
  else if (s.coverOpen) diagAdd(*report, onStep, "cover", DiagOutcome::fail);
  else if (s.paperOut) diagAdd(*report, onStep, "paper", DiagOutcome::fail);
  else diagAdd(*report, onStep, "paper", s.paperLow ? DiagOutcome::warn : DiagOutcome::pass);
}

QCoro::Task<void> PrinterDiagnosisService::lan(PrinterProfile profile, std::shared_ptr<DiagReport> report, OnStep onStep)
{
  const QString host = profile.host.value_or(QString()).trimmed();
  const int port = profile.port;
  if (host.isEmpty()) {
    diagAdd(*report, onStep, "noAddress", DiagOutcome::fail);
    co_return;
  }
  const QStringList mine = p_.discovery.localIPv4();
  if (mine.isEmpty()) {
    diagAdd(*report, onStep, "network", DiagOutcome::fail);
    co_return;
  }
  diagAdd(*report, onStep, "network", DiagOutcome::pass, {{QStringLiteral("ip"), mine.first()}});
  bool onSubnet = false;
  for (const QString& a : mine) onSubnet = onSubnet || PrinterDiscoveryService::sameSubnet(a, host);
  diagAdd(*report, onStep, "subnet", onSubnet ? DiagOutcome::pass : DiagOutcome::warn,
          {{QStringLiteral("ip"), mine.first()}, {QStringLiteral("printer"), host}});
  const QMap<QString, QString> at{{QStringLiteral("printer"), host}, {QStringLiteral("port"), QString::number(port)}};

  const PortState state = co_await p_.discovery.probePort(host, port, kProbeMs);
  if (state == PortState::open) {
    diagAdd(*report, onStep, "port", DiagOutcome::pass, at);
    co_await hardware(host, port, report, onStep);
    diagAdd(*report, onStep, "sharedPrinter", DiagOutcome::info);
    co_return;
  }
  if (state == PortState::refused) {
    const PortState files = co_await p_.discovery.probePort(host, 445, kProbeMs);
    const PortState ipp = co_await p_.discovery.probePort(host, 631, kProbeMs);
    if (files == PortState::open && ipp != PortState::open) {
      diagAdd(*report, onStep, "usbOnPc", DiagOutcome::fail, {{QStringLiteral("printer"), host}});
      co_return;
    }
    std::optional<int> other;
    for (const int candidate : {9100, 9101, 4000}) {
      if (candidate == port) continue;
      if (co_await p_.discovery.probePort(host, candidate, kProbeMs) == PortState::open && !other) other = candidate;
    }
    if (!other) {
      diagAdd(*report, onStep, "portClosed", DiagOutcome::fail, at);
      co_return;
    }
    PrinterProfile repaired = profile;
    repaired.port = *other;
    co_await save(repaired);
    diagAdd(*report, onStep, "wrongPort", DiagOutcome::warn,
            {{QStringLiteral("port"), QString::number(port)}, {QStringLiteral("newPort"), QString::number(*other)}});
    diagAdd(*report, onStep, "port", DiagOutcome::pass,
            {{QStringLiteral("printer"), host}, {QStringLiteral("port"), QString::number(*other)}});
    co_await hardware(host, *other, report, onStep);
    report->fixedProfile = repaired;
    co_return;
  }
  diagAdd(*report, onStep, "port", DiagOutcome::fail, at);
  const std::optional<DiscoveredDevice> found = co_await p_.discovery.refind(profile);
  if (found && found->address && *found->address != host) {
    PrinterProfile repaired = profile;
    repaired.host = *found->address;
    repaired.port = found->port;
    co_await save(repaired);
    diagAdd(*report, onStep, "ipChanged", DiagOutcome::warn,
            {{QStringLiteral("printer"), host},
             {QStringLiteral("newIp"), *found->address + u':' + QString::number(found->port)}});
    co_await hardware(*found->address, found->port, report, onStep);
    report->fixedProfile = repaired;
    co_return;
  }
  const QString gateway = PrinterDiscoveryService::subnetPrefix(mine.first()) + QStringLiteral(".1");
  bool gatewayAnswers = false;
  // Only a gateway on a network the till may reach is asked.
  if (p_.discovery.inScope(gateway))
    for (const int candidate : {80, 443, 53}) {
      const PortState g = co_await p_.discovery.probePort(gateway, candidate);
      if (g == PortState::open || g == PortState::refused) {
        gatewayAnswers = true;
        break;
      }
    }
  if (onSubnet) {
    if (gatewayAnswers) diagAdd(*report, onStep, "isolation", DiagOutcome::warn);
    diagAdd(*report, onStep, "printerOff", DiagOutcome::fail);
  } else {
    diagAdd(*report, onStep, "otherSubnet", DiagOutcome::fail,
            {{QStringLiteral("ip"), mine.first()}, {QStringLiteral("printer"), host}});
  }
}

void PrinterDiagnosisService::system(const PrinterProfile& profile, DiagReport& report, const OnStep& onStep)
{
  const QString name = profile.host.value_or(QString()).trimmed();
  const std::optional<WindowsPrinterInfo> queue = WindowsRawPrinter(p_.spooler).find(name);
  if (!queue) {
    diagAdd(report, onStep, "winMissing", DiagOutcome::fail, {{QStringLiteral("printer"), name}});
    return;
  }
  diagAdd(report, onStep, "winFound", DiagOutcome::pass,
          {{QStringLiteral("printer"), name}, {QStringLiteral("port"), queue->port}});
  namespace bits = printer_bits;
  if ((queue->status & bits::statusOffline) || (queue->attributes & bits::attributeWorkOffline))
    diagAdd(report, onStep, name.startsWith(QLatin1String("\\\\")) ? "winSharedOffline" : "winOffline",
            DiagOutcome::fail);
  else if (queue->status & bits::statusDoorOpen) diagAdd(report, onStep, "cover", DiagOutcome::fail);
  else if (queue->status & (bits::statusPaperOut | bits::statusPaperJam)) diagAdd(report, onStep, "paper", DiagOutcome::fail);
  else if (queue->status & bits::statusError) diagAdd(report, onStep, "winError", DiagOutcome::fail);
  else {
    diagAdd(report, onStep, "paper", DiagOutcome::pass);
    // Busy (0x200) or printing (0x4000).
    if (queue->status & (0x200u | 0x4000u)) diagAdd(report, onStep, "busy", DiagOutcome::warn);
  }
  diagAdd(report, onStep, "sharedPrinter", DiagOutcome::info);
}

QCoro::Task<void> PrinterDiagnosisService::bluetooth(PrinterProfile profile, std::shared_ptr<DiagReport> report,
                                                     OnStep onStep)
{
  const QString mac = profile.macAddress.value_or(QString()).trimmed();
  try {
    const std::shared_ptr<BluetoothPosPrinterService> printers = p_.printers;
    const QList<PrinterDevice> paired = co_await printers->scanPrinters();
    bool found = false;
    for (const PrinterDevice& d : paired) found = found || d.address.compare(mac, Qt::CaseInsensitive) == 0;
    diagAdd(*report, onStep, "btPaired", found ? DiagOutcome::pass : DiagOutcome::fail);
    if (!found) co_return;
    const bool connected = co_await printers->connectPrinter(mac);
    diagAdd(*report, onStep, "btConnect", connected ? DiagOutcome::pass : DiagOutcome::fail);
  } catch (...) {
    diagAdd(*report, onStep, "btConnect", DiagOutcome::fail);
  }
}

QCoro::Task<void> PrinterDiagnosisService::save(PrinterProfile repaired)
{
  try {
    const std::shared_ptr<BluetoothPosPrinterService> printers = p_.printers;
    QList<PrinterProfile> profiles = co_await printers->loadProfiles();
    bool replaced = false;
    for (PrinterProfile& p : profiles)
      if (p.id == repaired.id) {
        p = repaired;
        replaced = true;
      }
    if (!replaced) profiles << repaired;
    printers->saveProfiles(profiles);
    if (repaired.isDefault || printers->loadActiveProfileId() == std::optional<QString>(repaired.id))
      co_await printers->applyProfile(repaired);
  } catch (...) {
    reportCaught(u"saving the repaired printer");
  }
}

}  // namespace vel
