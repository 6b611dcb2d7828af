#include "features/printing/scan/printer_scan_engine.h"

#include <QtCore/QHash>
#include <QtCore/QRegularExpression>
#include <QtCore/QSet>

#include <QCoroSignal>

#include <algorithm>
#include <coroutine>
#include <exception>
#include <vector>

#include "core/async/async.h"
#include "core/async/async_notifier.h"
#include "core/time/clock.h"

namespace vel {

std::optional<ManualTarget> PrinterScanEngine::parseManual(const QString& text)
{
  const QString t = text.trimmed();
  if (t.isEmpty()) return std::nullopt;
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

ScanScope ScanScope::loopback()
{
  ScanScope scope;
  scope.ranges = {{QStringLiteral("127.0.0.0"), 8}};
  scope.factoryDefaults.clear();
  scope.mdns.group = QStringLiteral("127.0.0.1");
  scope.mdns.port = 9;
  scope.mdns.listenAddress = QStringLiteral("127.0.0.1");
  scope.mdns.listenPort = 0;
  return scope;
}

ScanScope ScanScope::configured()
{
  const QString asked = qEnvironmentVariable("VELMORA_PRINTER_SCAN_SCOPE").trimmed().toLower();
  return asked == QStringLiteral("loopback") ? loopback() : ScanScope{};
}

bool ProbingPrinterScanEngine::inSubnet(const QString& ip, const ScanSubnet& subnet)
{
  // Each "."-separated part as a number (0 when it is none), without range
  // checks; read in place, as every connect of a sweep asks.
  const auto fold = [](const QString& text) {
    quint32 v = 0;
    quint32 part = 0;
    bool number = true;
    for (const QChar ch : text) {
      if (ch == QLatin1Char('.')) {
        v = v * 256 + (number ? part : 0);
        part = 0;
        number = true;
      } else if (ch.isDigit() && ch.unicode() < 128) {
        part = part * 10 + quint32(ch.unicode() - '0');
      } else {
        number = false;
      }
    }
    return v * 256 + (number ? part : 0);
  };
  const quint32 mask = os_text::maskOf(std::max(subnet.prefix, 22));
  return (fold(ip) & mask) == (fold(subnet.address) & mask);
}

void ProbingPrinterScanEngine::sortFindings(QList<ScanFinding>& findings)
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

namespace {

// The connects of one scan, at most `size` at a time. A waiting probe
// without a key (follow-up ports, saved, ARP, mDNS) goes before every
// waiting sweep probe, and sweep probes go in the rank of their host.
class ScanPool {
 public:
  explicit ScanPool(int size) : size_(std::max(size, 1)) {}

  QHash<QString, qint64> priorities;

  // Awaited once per connect, thousands of times a scan: a free slot is
  // taken without suspending, and a waiter is resumed straight from the
  // release that hands it the slot, with no signal or frame of its own.
  class Slot {
   public:
    Slot(ScanPool& pool, qint64 priority) : pool_(pool), priority_(priority) {}
    bool await_ready() const noexcept
    {
      if (pool_.running_ >= pool_.size_) return false;
      ++pool_.running_;
      return true;
    }
    void await_suspend(std::coroutine_handle<> waiter)
    {
      pool_.waiting_.push_back({priority_, pool_.queued_++, waiter});
      std::push_heap(pool_.waiting_.begin(), pool_.waiting_.end(), Waiter::later);
    }
    void await_resume() const noexcept {}

   private:
    ScanPool& pool_;
    qint64 priority_;
  };

  Slot acquire(const std::optional<QString>& key)
  {
    return Slot(*this, !key ? -1 : priorities.value(*key, qint64(1) << 30));
  }

  void release()
  {
    if (waiting_.empty()) {
      --running_;
      return;
    }
    // The slot is handed over: the count stays.
    std::pop_heap(waiting_.begin(), waiting_.end(), Waiter::later);
    const std::coroutine_handle<> next = waiting_.back().handle;
    waiting_.pop_back();
    next.resume();
  }

 private:
  int size_;
  int running_ = 0;
  // A heap in one vector rather than a queue per rank: a sweep gives every
  // host a rank of its own, and a node and a block for each would be most of
  // the pool's cost. The arrival count keeps equal ranks in their order.
  struct Waiter {
    qint64 priority;
    quint64 arrival;
    std::coroutine_handle<> handle;
    static bool later(const Waiter& a, const Waiter& b)
    {
      return a.priority != b.priority ? a.priority > b.priority : a.arrival > b.arrival;
    }
  };
  std::vector<Waiter> waiting_;
  quint64 queued_ = 0;
};

using IdentityOutcome = detail::SharedOutcome<EscPosIdentity>;

struct ScanRun {
  ScanRun(PrinterScanRequest r, const PrinterScanParts& parts)
      : request(std::move(r)), os(parts.os), probe(parts.probe), scope(parts.scope), pool(parts.scope.poolSize)
  {
  }

  PrinterScanRequest request;
  std::shared_ptr<OsProbe> os;
  std::shared_ptr<EscPosProbe> probe;
  ScanScope scope;
  ScanPool pool;
  QList<ScanFinding> findings;
  QHash<QString, qsizetype> at;
  QHash<QString, std::shared_ptr<IdentityOutcome>> identities;
  QList<ScanSubnet> subnets;
  ArpTable arp;
  // The ARP step's targets, once it ended: the sweep skips them.
  QSet<QString> gateSet;
  bool gateOpen = false;
  AsyncNotifier gate;
  std::exception_ptr error;

  std::optional<QString> src(const QString& host) const
  {
    for (const ScanSubnet& s : subnets)
      if (ProbingPrinterScanEngine::inSubnet(host, s)) return s.address;
    return std::nullopt;
  }
  bool inOwnSubnet(const QString& host) const
  {
    return std::any_of(subnets.begin(), subnets.end(),
                       [&host](const ScanSubnet& s) { return ProbingPrinterScanEngine::inSubnet(host, s); });
  }
  // Inside one of the scope's ranges (each by its own prefix).
  bool inScope(const QString& host) const
  {
    const std::optional<quint32> v = os_text::ipToInt(host);
    if (!v || os_text::intToIp(*v) != host) return false;
    for (const ScanSubnet& range : scope.ranges) {
      const std::optional<quint32> r = os_text::ipToInt(range.address);
      const quint32 mask = os_text::maskOf(range.prefix);
      if (r && (*v & mask) == (*r & mask)) return true;
    }
    return false;
  }

  void emitFinding(const ScanFinding& f)
  {
    const auto it = at.constFind(f.key);
    qsizetype index = 0;
    if (it == at.constEnd()) {
      index = findings.size();
      at.insert(f.key, index);
      findings.append(f);
    } else {
      index = *it;
      ScanFinding& s = findings[index];
      for (const QString& step : f.steps)
        if (!s.steps.contains(step)) s.steps.append(step);
      if (f.verified && !s.verified) {
        s.verified = true;
        s.pos = true;
      }
      if (f.pos) s.pos = true;
      if (!s.model) s.model = f.model;
      if (!s.maker) s.maker = f.maker;
      if (!s.mac) s.mac = f.mac;
      if (!s.paper) s.paper = f.paper;
      if (!s.movedFrom) s.movedFrom = f.movedFrom;
      if (!s.savedProfileId) s.savedProfileId = f.savedProfileId;
      if (s.health == ScanHealth::unknown) s.health = f.health;
      if (f.steps.contains(scanStepName(ScanStep::mdns)) && f.host && f.name != *f.host && s.host &&
          s.name == *s.host)
        s.name = f.name;
    }
    if (request.onFinding) request.onFinding(findings[index]);
  }
};

ScanFinding scanLanFinding(const QString& host, int port, const EscPosIdentity& id, ScanStep step,
                           std::optional<QString> mac = std::nullopt, std::optional<QString> name = std::nullopt)
{
  ScanFinding f;
  f.key = ScanFinding::lanKey(host, port);
  f.name = name && !name->isEmpty() ? *name : id.model.value_or(host);
  f.connection = ScanConnection::lan;
  f.host = host;
  f.port = port;
  f.mac = mac;
  f.model = id.model;
  f.maker = id.maker;
  f.paper = paperFromModel(id.model);
  f.verified = id.isEscPos;
  f.pos = id.isEscPos;
  f.health = id.isEscPos ? id.health : ScanHealth::unknown;
  f.steps = {scanStepName(step)};
  return f;
}

QCoro::Task<TcpState> scanConnect(std::shared_ptr<ScanRun> run, QString host, int port, std::optional<QString> key)
{
  co_await run->pool.acquire(key);
  const std::optional<QString> source = run->src(host);
  const TcpState state = co_await run->probe->connectState(host, port, source, run->scope.probeTimeoutMs);
  run->pool.release();
  co_return state;
}

QCoro::Task<EscPosIdentity> scanIdentifyTwice(std::shared_ptr<ScanRun> run, QString host, int port)
{
  const std::optional<QString> source = run->src(host);
  EscPosIdentity id = co_await run->probe->identify(host, port, run->scope.identifyConnectMs, source);
  if (!id.isEscPos && port == 9100) {
    co_await Clock::sleep(run->scope.retryMs);
    id = co_await run->probe->identify(host, port, run->scope.identifyConnectMs, source);
  }
  co_return id;
}

// One identification per endpoint and scan, shared by every step that asks.
QCoro::Task<EscPosIdentity> scanIdent(std::shared_ptr<ScanRun> run, QString host, int port)
{
  const QString key = host + QLatin1Char(':') + QString::number(port);
  std::shared_ptr<IdentityOutcome> out = run->identities.value(key);
  if (!out) {
    out = std::make_shared<IdentityOutcome>();
    run->identities.insert(key, out);
    detail::settleInto(scanIdentifyTwice(run, host, port), out);
  }
  co_await out->wait();
  if (!out->value) co_return EscPosIdentity{};
  co_return EscPosIdentity(*out->value);
}

QCoro::Task<TcpState> scanProbeHostPort(std::shared_ptr<ScanRun> run, QString host, int port, ScanStep step,
                                        std::optional<QString> mac, std::optional<QString> rankOf)
{
  // The connect is made here rather than through scanConnect: a sweep makes
  // thousands, and a frame fewer each is a tenth of the engine's own cost.
  co_await run->pool.acquire(rankOf);
  const std::optional<QString> source = run->src(host);
  const TcpState state = co_await run->probe->connectState(host, port, source, run->scope.probeTimeoutMs);
  run->pool.release();
  if (state == TcpState::open) {
    const EscPosIdentity id = co_await scanIdent(run, host, port);
    if (id.isEscPos || port == 9100) run->emitFinding(scanLanFinding(host, port, id, step, mac));
  }
  co_return state;
}

QCoro::Task<void> scanLocal(std::shared_ptr<ScanRun> run)
{
  const QList<ScanFinding> found = co_await run->os->localPrinters();
  for (const ScanFinding& f : found) run->emitFinding(f);
}

QCoro::Task<void> scanSavedOne(std::shared_ptr<ScanRun> run, SavedPrinterRef ref)
{
  const std::optional<QString> none;
  const TcpState state = co_await scanProbeHostPort(run, ref.host, ref.port, ScanStep::saved, none, none);
  const QString key = ScanFinding::lanKey(ref.host, ref.port);
  if (state == TcpState::open && run->at.contains(key) && run->findings[run->at.value(key)].verified) {
    run->findings[run->at.value(key)].savedProfileId = ref.id;
    co_return;
  }
  if (!ref.mac) co_return;
  const QString mac = OsProbe::normalizeMac(*ref.mac);
  QStringList candidates;
  for (const ArpEntry& e : run->arp)
    if (e.mac == mac && e.ip != ref.host) candidates.append(e.ip);
  for (const QString& candidate : candidates) {
    const TcpState moved = co_await scanConnect(run, candidate, ref.port, none);
    if (moved != TcpState::open) continue;
    const EscPosIdentity id = co_await scanIdent(run, candidate, ref.port);
    if (!id.isEscPos) continue;
    ScanFinding f = scanLanFinding(candidate, ref.port, id, ScanStep::saved, mac);
    f.movedFrom = ref.host;
    f.savedProfileId = ref.id;
    run->emitFinding(f);
    co_return;
  }
}

QCoro::Task<void> scanSaved(std::shared_ptr<ScanRun> run)
{
  std::vector<QCoro::Task<void>> all;
  for (const SavedPrinterRef& ref : run->request.savedPrinters) all.push_back(scanSavedOne(run, ref));
  co_await whenAll(std::move(all));
}

QCoro::Task<void> scanArpBody(std::shared_ptr<ScanRun> run)
{
  QStringList targets;
  for (const ArpEntry& e : run->arp)
    if (!targets.contains(e.ip) && run->inScope(e.ip)) targets.append(e.ip);
  // Factory defaults only where the till itself is: on another network
  // they would be someone else's machines.
  for (const QString& d : run->scope.factoryDefaults)
    if (!targets.contains(d) && run->inScope(d) && run->inOwnSubnet(d)) targets.append(d);
  run->gateSet = QSet<QString>(targets.begin(), targets.end());
  std::vector<QCoro::Task<TcpState>> all;
  for (const QString& t : targets) {
    const std::optional<QString> mac = arpMacOf(run->arp, t);
    for (int port : run->scope.ports) all.push_back(scanProbeHostPort(run, t, port, ScanStep::arp, mac, std::nullopt));
  }
  co_await whenAll(std::move(all));
}

QCoro::Task<void> scanArp(std::shared_ptr<ScanRun> run)
{
  std::exception_ptr failure;
  try {
    co_await scanArpBody(run);
  } catch (...) {
    failure = std::current_exception();
  }
  run->gateOpen = true;
  emit run->gate.fired();
  if (failure) std::rethrow_exception(failure);
}

QCoro::Task<void> scanSweepHost(std::shared_ptr<ScanRun> run, QString host)
{
  const std::optional<QString> none;
  const std::optional<QString> rank = host;
  const int first = run->scope.ports.value(0, 9100);
  const TcpState state = co_await scanProbeHostPort(run, host, first, ScanStep::sweep, none, rank);
  if (state != TcpState::open && state != TcpState::refused) co_return;
  // Alive: the other ports go ahead of the queued sweep.
  std::vector<QCoro::Task<TcpState>> more;
  for (qsizetype i = 1; i < run->scope.ports.size(); ++i)
    more.push_back(scanProbeHostPort(run, host, run->scope.ports[i], ScanStep::sweep, none, none));
  co_await whenAll(std::move(more));
}

QCoro::Task<void> scanSweep(std::shared_ptr<ScanRun> run)
{
  if (!run->gateOpen) co_await qCoro(&run->gate, &AsyncNotifier::fired);
  QList<QStringList> lists;
  for (const ScanSubnet& subnet : run->subnets) {
    QStringList hosts;
    for (const QString& h : OsProbe::hostsOf(subnet))
      if (!run->gateSet.contains(h) && run->inScope(h)) hosts.append(h);
    lists.append(hosts);
  }
  QHash<QString, qint64> ranks;
  qint64 next = 0;
  for (qsizetype j = 0;; ++j) {
    bool any = false;
    for (const QStringList& list : lists) {
      if (j >= list.size()) continue;
      any = true;
      ranks.insert(list[j], next++);
    }
    if (!any) break;
  }
  run->pool.priorities = ranks;
  std::vector<QCoro::Task<void>> all;
  for (const QStringList& list : lists)
    for (const QString& host : list) all.push_back(scanSweepHost(run, host));
  co_await whenAll(std::move(all));
}

QCoro::Task<void> scanMdnsOne(std::shared_ptr<ScanRun> run, MdnsPrinter printer)
{
  // An answer naming an address outside the till's own subnets is not
  // followed: no announcement points the scan at another network.
  std::optional<QString> host;
  for (const QString& a : printer.addresses)
    if (run->inOwnSubnet(a) && run->inScope(a)) {
      host = a;
      break;
    }
  if (!host) co_return;
  const int port = printer.service.startsWith(QLatin1String("_pdl-datastream")) && printer.srvPort
                       ? *printer.srvPort
                       : 9100;
  const std::optional<QString> none;
  const TcpState state = co_await scanConnect(run, *host, port, none);
  EscPosIdentity id;
  if (state == TcpState::open) id = co_await scanIdent(run, *host, port);
  const std::optional<QString> model = id.model ? id.model : printer.model();
  const QString display = printer.displayName();
  ScanFinding f = scanLanFinding(*host, port, id, ScanStep::mdns, std::nullopt, display);
  f.model = model;
  f.paper = paperFromModel(model);
  if (!f.paper) f.paper = paperFromModel(display);
  f.pos = id.isEscPos || looksLikePosQueue(display + QLatin1Char(' ') + model.value_or(QString()));
  if (state == TcpState::open || f.pos) run->emitFinding(f);
}

QCoro::Task<void> scanMdns(std::shared_ptr<ScanRun> run)
{
  QStringList own;
  for (const ScanSubnet& s : run->subnets) own.append(s.address);
  MdnsProbe probe(run->scope.mdns);
  const QList<MdnsPrinter> printers = co_await probe.browse(own);
  std::vector<QCoro::Task<void>> all;
  for (const MdnsPrinter& p : printers) all.push_back(scanMdnsOne(run, p));
  co_await whenAll(std::move(all));
}

QCoro::Task<void> scanManualOne(std::shared_ptr<ScanRun> run, QString entry)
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
    run->emitFinding(f);
    co_return;
  }
  const QString host = *target->host;
  const QList<int> ports = target->port ? QList<int>{*target->port} : run->scope.manualPorts;
  const std::optional<QString> source = run->src(host);
  std::vector<QCoro::Task<TcpState>> opens;
  for (int port : ports) opens.push_back(run->probe->connectState(host, port, source, run->scope.manualConnectMs));
  const std::vector<TcpState> states = co_await whenAll(std::move(opens));
  for (qsizetype i = 0; i < ports.size(); ++i) {
    if (states[size_t(i)] != TcpState::open) continue;
    const EscPosIdentity id = co_await scanIdent(run, host, ports[i]);
    ScanFinding f = scanLanFinding(host, ports[i], id, ScanStep::manual);
    f.pos = true;
    run->emitFinding(f);
    if (id.isEscPos) break;
  }
}

QCoro::Task<void> scanManual(std::shared_ptr<ScanRun> run)
{
  std::vector<QCoro::Task<void>> all;
  for (const QString& entry : run->request.manual) all.push_back(scanManualOne(run, entry));
  co_await whenAll(std::move(all));
}

QCoro::Task<void> scanStep(std::shared_ptr<ScanRun> run, ScanStep step)
{
  const qint64 started = Clock::nowMs();
  try {
    switch (step) {
      case ScanStep::local: co_await scanLocal(run); break;
      case ScanStep::saved: co_await scanSaved(run); break;
      case ScanStep::arp: co_await scanArp(run); break;
      case ScanStep::sweep: co_await scanSweep(run); break;
      case ScanStep::mdns: co_await scanMdns(run); break;
      case ScanStep::manual: co_await scanManual(run); break;
    }
  } catch (...) {
    if (!run->error) run->error = std::current_exception();
  }
  if (run->request.onStep) run->request.onStep(step, Clock::nowMs() - started);
}

}  // namespace

QCoro::Task<ScanReport> ProbingPrinterScanEngine::scan(PrinterScanRequest request)
{
  auto run = std::make_shared<ScanRun>(std::move(request), p_);
  std::vector<QCoro::Task<void>> steps;
  if (run->request.local) steps.push_back(scanStep(run, ScanStep::local));
  if (run->request.lan) {
    run->subnets = co_await run->os->subnets();
    run->arp = co_await run->os->arpTable();
  }
  if (!run->request.savedPrinters.isEmpty()) steps.push_back(scanStep(run, ScanStep::saved));
  if (run->request.lan) {
    steps.push_back(scanStep(run, ScanStep::arp));
    steps.push_back(scanStep(run, ScanStep::sweep));
  }
  if (run->request.mdns && run->request.lan && !run->subnets.isEmpty()) steps.push_back(scanStep(run, ScanStep::mdns));
  if (!run->request.manual.isEmpty()) steps.push_back(scanStep(run, ScanStep::manual));
  co_await whenAll(std::move(steps));
  if (run->error) std::rethrow_exception(run->error);

  QList<ScanFinding> findings = run->findings;
  const auto lanWithoutMac = [](const ScanFinding& f) { return f.connection == ScanConnection::lan && !f.mac; };
  if (run->request.lan && std::any_of(findings.begin(), findings.end(), lanWithoutMac)) {
    const ArpTable fresh = co_await run->os->arpTable();
    for (ScanFinding& f : findings)
      if (lanWithoutMac(f) && f.host) f.mac = arpMacOf(fresh, *f.host);
  }
  // A service of the till itself listening on all its addresses shows once.
  QStringList own;
  for (const ScanSubnet& s : run->subnets) own.append(s.address);
  QList<ScanFinding> kept;
  for (const ScanFinding& f : findings) {
    if (f.connection == ScanConnection::lan && f.host && own.contains(*f.host)) {
      const bool twin = std::any_of(kept.begin(), kept.end(), [&f, &own](const ScanFinding& k) {
        return k.connection == ScanConnection::lan && k.host && own.contains(*k.host) && k.port == f.port &&
               k.model == f.model && k.verified == f.verified;
      });
      if (twin) continue;
    }
    kept.append(f);
  }
  sortFindings(kept);
  co_return ScanReport{kept};
}

}  // namespace vel
