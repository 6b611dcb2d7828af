#include "features/printing/scan/printer_scan_engine.h"

#include <QtCore/QHash>
#include <QtCore/QRegularExpression>
#include <QtNetwork/QHostAddress>

#include <algorithm>
#include <vector>

#include "core/time/clock.h"
#include "features/printing/services/lan/tcp_link.h"

namespace vel {

std::optional<ManualTarget> PrinterScanEngine::parseManual(const QString& text)
{
  const QString t = text.trimmed();
  static const QRegularExpression share(QStringLiteral(R"(^\\\\[^\\/:*?"<>|]+\\[^\\]+$)"));
  if (share.match(t).hasMatch()) return ManualTarget{std::nullopt, std::nullopt, t};
  static const QRegularExpression ip(QStringLiteral(R"(^(\d{1,3}(?:\.\d{1,3}){3})(?::(\d{1,5}))?$)"));
  const QRegularExpressionMatch m = ip.match(t);
  if (!m.hasMatch()) return std::nullopt;
  const QString host = m.captured(1);
  for (const QString& part : host.split(QLatin1Char('.')))
    if (part.toInt() > 255) return std::nullopt;
  ManualTarget target{host, std::nullopt, std::nullopt};
  if (m.lastCapturedIndex() >= 2 && !m.captured(2).isEmpty()) {
    const int port = m.captured(2).toInt();
    if (port < 1 || port > 65535) return std::nullopt;
    target.port = port;
  }
  return target;
}

namespace {

// The findings of one scan, merged by key as the evidence comes in.
struct ScanMerge {
  QList<ScanFinding> order;
  QHash<QString, qsizetype> at;
  const PrinterScanRequest* request = nullptr;

  void emitFinding(ScanFinding f)
  {
    const auto it = at.constFind(f.key);
    if (it == at.constEnd()) {
      at.insert(f.key, order.size());
      order.append(f);
    } else {
      ScanFinding& s = order[*it];
      if (f.verified && !s.verified) {
        s.verified = true;
        s.pos = true;
        s.health = f.health;
        if (f.model) s.name = f.name;
      }
      if (f.pos) s.pos = true;
      if (!s.model && f.model) s.model = f.model;
      if (!s.maker && f.maker) s.maker = f.maker;
      if (!s.paper && f.paper) s.paper = f.paper;
      if (!s.mac && f.mac) s.mac = f.mac;
      if (!s.savedProfileId && f.savedProfileId) s.savedProfileId = f.savedProfileId;
      if (!s.movedFrom && f.movedFrom) s.movedFrom = f.movedFrom;
      for (const QString& step : f.steps)
        if (!s.steps.contains(step)) s.steps.append(step);
    }
    if (request->onFinding) request->onFinding(order[at.value(f.key)]);
  }
};

ScanFinding lanFinding(const QString& host, int port, const EscPosIdentity& id, ScanStep step)
{
  ScanFinding f;
  f.key = ScanFinding::lanKey(host, port);
  f.name = id.model.value_or(host);
  f.connection = ScanConnection::lan;
  f.host = host;
  f.port = port;
  f.model = id.model;
  f.maker = id.maker;
  f.paper = paperFromModel(id.model);
  f.verified = id.isEscPos;
  f.pos = id.isEscPos;
  f.health = id.isEscPos ? id.health : ScanHealth::unknown;
  f.steps = {scanStepName(step)};
  return f;
}

QCoro::Task<bool> portOpen(QString host, int port, qint64 timeoutMs)
{
  const QHostAddress address(host);
  if (address.isNull() || port < 1 || port > 65535) co_return false;
  try {
    std::unique_ptr<TcpLink> link = co_await TcpLink::open(address, quint16(port), std::nullopt, timeoutMs);
    co_await link->close(0);
    co_return true;
  } catch (...) {
    co_return false;
  }
}

// A host and port of the scope: listed when it speaks ESC/POS, or when it
// is the raw printing port.
QCoro::Task<void> sweepOne(std::shared_ptr<EscPosProbe> probe, std::shared_ptr<ScanMerge> merge, QString host, int port,
                           qint64 timeoutMs)
{
  if (!co_await portOpen(host, port, timeoutMs)) co_return;
  const EscPosIdentity id = co_await probe->identify(host, port, 600, std::nullopt);
  if (id.isEscPos || port == 9100) merge->emitFinding(lanFinding(host, port, id, ScanStep::sweep));
}

QCoro::Task<void> savedOne(std::shared_ptr<EscPosProbe> probe, std::shared_ptr<ScanMerge> merge, SavedPrinterRef ref,
                           qint64 timeoutMs)
{
  if (!co_await portOpen(ref.host, ref.port, timeoutMs)) co_return;
  const EscPosIdentity id = co_await probe->identify(ref.host, ref.port, 600, std::nullopt);
  if (!id.isEscPos && ref.port != 9100) co_return;
  ScanFinding f = lanFinding(ref.host, ref.port, id, ScanStep::saved);
  if (id.isEscPos) f.savedProfileId = ref.id;
  merge->emitFinding(f);
}

QCoro::Task<void> manualOne(std::shared_ptr<EscPosProbe> probe, std::shared_ptr<ScanMerge> merge, QString entry)
{
  const std::optional<ManualTarget> target = PrinterScanEngine::parseManual(entry);
  if (!target) co_return;
  if (target->share) {
    ScanFinding f;
    f.key = QStringLiteral("os:") + *target->share;
    f.name = *target->share;
    f.system = *target->share;
    f.connection = ScanConnection::shared;
    f.pos = true;
    f.steps = {scanStepName(ScanStep::manual)};
    merge->emitFinding(f);
    co_return;
  }
  const QString host = *target->host;
  const QList<int> ports = target->port ? QList<int>{*target->port} : ScopedPrinterScanEngine::kManualPorts;
  std::vector<QCoro::Task<bool>> opens;
  for (int port : ports) opens.push_back(portOpen(host, port, ScopedPrinterScanEngine::kManualConnectMs));
  QList<int> open;
  for (qsizetype i = 0; i < qsizetype(opens.size()); ++i)
    if (co_await std::move(opens[size_t(i)])) open.append(ports[i]);
  for (int port : open) {
    const EscPosIdentity id = co_await probe->identify(host, port, 600, std::nullopt);
    ScanFinding f = lanFinding(host, port, id, ScanStep::manual);
    f.pos = true;
    merge->emitFinding(f);
    if (id.isEscPos) break;
  }
}

QCoro::Task<void> timedStep(ScanStep step, std::vector<QCoro::Task<void>> parts, std::function<void(ScanStep, qint64)> onStep)
{
  const qint64 started = Clock::nowMs();
  for (QCoro::Task<void>& t : parts) co_await std::move(t);
  if (onStep) onStep(step, Clock::nowMs() - started);
}

}  // namespace

void ScopedPrinterScanEngine::sortFindings(QList<ScanFinding>& findings)
{
  const auto rank = [](const ScanFinding& f) {
    return (f.pos ? 0 : 4) + (f.verified ? 0 : 2) + (f.health == ScanHealth::ready ? 0 : 1);
  };
  std::stable_sort(findings.begin(), findings.end(), [&rank](const ScanFinding& a, const ScanFinding& b) {
    const int ra = rank(a), rb = rank(b);
    if (ra != rb) return ra < rb;
    return a.name < b.name;
  });
}

QCoro::Task<ScanReport> ScopedPrinterScanEngine::scan(PrinterScanRequest request)
{
  auto merge = std::make_shared<ScanMerge>();
  auto req = std::make_shared<PrinterScanRequest>(std::move(request));
  merge->request = req.get();
  std::shared_ptr<EscPosProbe> probe = probe_;
  std::vector<QCoro::Task<void>> steps;

  if (!req->savedPrinters.isEmpty()) {
    std::vector<QCoro::Task<void>> saved;
    for (const SavedPrinterRef& ref : req->savedPrinters)
      saved.push_back(savedOne(probe, merge, ref, req->probeTimeoutMs));
    steps.push_back(timedStep(ScanStep::saved, std::move(saved), req->onStep));
  }
  if (req->lan) {
    std::vector<QCoro::Task<void>> sweep;
    const QList<int> ports = scope_.ports;
    for (const QString& host : scope_.hosts)
      for (int port : ports) sweep.push_back(sweepOne(probe, merge, host, port, req->probeTimeoutMs));
    steps.push_back(timedStep(ScanStep::sweep, std::move(sweep), req->onStep));
  }
  if (!req->manual.isEmpty()) {
    std::vector<QCoro::Task<void>> manual;
    for (const QString& entry : req->manual) manual.push_back(manualOne(probe, merge, entry));
    steps.push_back(timedStep(ScanStep::manual, std::move(manual), req->onStep));
  }
  for (QCoro::Task<void>& s : steps) co_await std::move(s);

  ScanReport report;
  report.findings = merge->order;
  sortFindings(report.findings);
  co_return report;
}

}  // namespace vel
