/*
 * Runs one station's printer setup: it scans for printers, matches them to saved profiles, gives
 * them roles, prints samples and checks the network ones on a timer. init has to come first, as it
 * sets the station id that matching and heartbeats compare with. Changes go to local storage and
 * profiles_ first and to the back end afterwards, when someone is signed in. The coroutines share
 * profiles_, findings_ and paperByKey_ and may interleave at each suspension, so they work on
 * copies or look entries up again. They hold the controller through shared_from_this, so a shared
 * pointer must own it.
 */
#include "features/printing/scan/print_station_controller.h"

#include <QtCore/QDateTime>
#include <QtCore/QRegularExpression>

#include <QCoroTask>

#include <algorithm>

#include "core/env/device_identity.h"
#include "core/helpers/cache_helper.h"
#include "core/observability/report_caught.h"
#include "core/time/clock.h"
#include "features/printing/receipts/receipt_print_service.h"
#include "features/printing/scan/device_publish_queue.h"
#include "features/printing/scan/peripheral_status_service.h"
#include "features/printing/scan/printer_settings_publish.h"
#include "features/printing/services/bluetooth_pos_printer_service.h"
#include "features/printing/services/lan/lan_print_route.h"
#include "features/printing/services/receipt_settings_store.h"

namespace vel {

namespace {

// The first 60 characters, never splitting a surrogate pair.
QString stationCut(const QString& text)
{
  if (text.size() <= 60) return text;
  qsizetype n = 60;
  // Sizes count UTF-16 units. If unit 60 is the first half of a pair, the cut falls at 59 and the
  // whole character goes.
  if (text.at(n - 1).isHighSurrogate()) --n;
  return text.left(n);
}

}  // namespace

PrintStationController::PrintStationController(PrintStationParts parts) : p_(std::move(parts)) {}

PrintStationController::~PrintStationController() = default;

void PrintStationController::notify()
{
  // After dispose, work still under way may finish, but it no longer signals the page.
  if (!disposed_) emit changed();
}

bool PrintStationController::signedIn() const
{
  // Read from the preferences on every call, so signing in or out takes effect on the next step
  // without any notice to this class.
  return !p_.prefs.getDataString(QStringLiteral("token")).value_or(QString()).isEmpty();
}

bool PrintStationController::heartbeatRunning() const { return heartbeatTimer_ && heartbeatTimer_->isActive(); }

void PrintStationController::dispose()
{
  // Set before the timer is stopped. The timer may not exist yet, and in that case init sees this
  // flag and does not start it.
  disposed_ = true;
  if (heartbeatTimer_) heartbeatTimer_->stop();
}

void PrintStationController::sortFindings(QList<ScanFinding>& findings)
{
  // Findings with pos set come first, then names in order. Being stable, it leaves equal entries
  // in the order they came in.
  std::stable_sort(findings.begin(), findings.end(), [](const ScanFinding& a, const ScanFinding& b) {
    if (a.pos != b.pos) return a.pos;
    return a.name < b.name;
  });
}

bool PrintStationController::addressable(const ScanFinding& f)
{
  // A network printer needs both host and port, any other one a system queue name; without them no
  // profile could reach it.
  if (f.connection == ScanConnection::lan) return f.host.has_value() && f.port.has_value();
  return f.system.has_value() && f.connection != ScanConnection::other;
}

// Finds the saved profile that stands for a finding, the first match winning. Network printers
// match by host and port. System queues match by name without regard to case, and only if the
// profile belongs to this station or to none, since two PCs can have queues of the same name.
std::optional<PrinterProfile> PrintStationController::profileFor(const ScanFinding& f) const
{
  for (const PrinterProfile& p : profiles_) {
    if (f.connection == ScanConnection::lan) {
      if (p.transport == PrinterTransport::network && f.host &&
          p.host.value_or(QString()).trimmed() == *f.host && f.port && p.port == *f.port)
        return p;
    } else if (p.transport == PrinterTransport::system && f.system &&
               p.host.value_or(QString()).trimmed().compare(*f.system, Qt::CaseInsensitive) == 0 &&
               (!p.stationId || *p.stationId == stationId_)) {
      return p;
    }
  }
  return std::nullopt;
}

std::optional<int> PrintStationController::paperOf(const ScanFinding& f) const
{
  // The width remembered for this key goes before the one the scan found, and that before the
  // saved profile's. No value at all means the width is unknown, which printSample refuses and
  // setRoles turns into 80.
  if (const auto it = paperByKey_.constFind(f.key); it != paperByKey_.constEnd()) return *it;
  if (f.paper) return f.paper;
  if (const std::optional<PrinterProfile> saved = profileFor(f))
    return saved->paperSize == PrinterPaperSize::mm58 ? 58 : 80;
  return std::nullopt;
}

PrinterProfile PrintStationController::buildProfile(const ScanFinding& f,
                                                    const std::optional<PrinterProfile>& existing) const
{
  const bool lan = f.connection == ScanConnection::lan;
  PrinterProfile p;
  // Keeping the old id makes a later save replace the profile instead of adding one. A new id is
  // the time in base 36: 1700000000000 gives ps-loyw3v28.
  p.id = existing ? existing->id : QStringLiteral("ps-") + QString::number(QDateTime::currentMSecsSinceEpoch(), 36);
  const QString base = stationCut((f.model && !f.model->trimmed().isEmpty() ? *f.model : f.name).trimmed());
  // A queue's name carries its station, as in "X80 · TILL-2". The second cut covers the joined
  // text, so a base of 60 units leaves no room for the station.
  p.name = lan ? base : stationCut(base + QStringLiteral(" · ") + stationName_);
  p.transport = lan ? PrinterTransport::network : PrinterTransport::system;
  p.host = lan ? f.host : f.system;
  p.port = lan ? f.port.value_or(9100) : 9100;
  p.macAddress = lan ? f.mac : std::nullopt;
  // An unknown width is treated as 80 mm here.
  p.paperSize = paperOf(f) == std::optional<int>(58) ? PrinterPaperSize::mm58 : PrinterPaperSize::mm80;
  // Only a system queue is tied to this station, because it exists on this PC. A network profile
  // gets no station.
  if (!lan) {
    p.stationId = stationId_;
    p.stationName = stationName_;
  }
  p.model = f.model;
  // A scan cannot know these settings, so they are carried over from the saved profile. A field
  // not copied here would fall back to its default each time the profile is rebuilt.
  if (existing) {
    p.isDefault = existing->isDefault;
    p.role = existing->role;
    p.roles = existing->roles;
    p.productIds = existing->productIds;
    p.language = existing->language;
    p.labelSize = existing->labelSize;
    p.labelFlip = existing->labelFlip;
    p.labelDpi = existing->labelDpi;
    p.labelImageMode = existing->labelImageMode;
  } else {
    p.isDefault = false;
    p.role = PrinterRole::receipt;
    p.language = PrinterLanguage::automatic;
    p.labelFlip = false;
    p.labelDpi = 203;
    p.labelImageMode = false;
  }
  return p;
}

QCoro::Task<void> PrintStationController::init()
{
  auto self = shared_from_this();
  stationId_ = co_await DeviceIdentity::id(p_.prefs);
  const QString host = p_.hostName.value_or(QString()).trimmed();
  // Used in the names of system printers, so it must not be blank.
  stationName_ = host.isEmpty() ? QStringLiteral("PC") : stationCut(host);
  try {
    manualEntries_ = p_.prefs.getDataStringList(kManualKey).value_or(QStringList());
    const std::optional<QString> paper = p_.prefs.getDataString(kPaperKey);
    if (paper) {
      const nlohmann::ordered_json j = nlohmann::ordered_json::parse(paper->toStdString(), nullptr, false);
      if (j.is_object())
        for (auto it = j.begin(); it != j.end(); ++it)
          // Read wide, so a huge number does not wrap round to 58 or 80.
          if (it->is_number_integer() && (it->get<qint64>() == 58 || it->get<qint64>() == 80))
            paperByKey_.insert(QString::fromStdString(it.key()), int(it->get<qint64>()));
    }
  } catch (...) {
    reportCaught(u"print station preferences");
  }
  profiles_ = co_await p_.printer->loadProfiles();
  // Not awaited, so the page starts with the locally stored profiles while the fleet loads, and
  // profiles_ is replaced when it arrives.
  if (signedIn()) refreshFleet();
  heartbeatTimer_ = new ClockTimer(this);
  heartbeatTimer_->setInterval(kHeartbeatMs);
  connect(heartbeatTimer_, &ClockTimer::timeout, this, [this] { heartbeat(); });
  // dispose may have run while the calls above were suspended, and a timer started then would go
  // on beating.
  if (!disposed_) heartbeatTimer_->start();
  notify();
  scan();
}

QCoro::Task<void> PrintStationController::scan()
{
  // A second call during a scan does nothing. There is no suspension between this test and setting
  // the flag, so two calls cannot both get past it.
  if (scanning_) co_return;
  auto self = shared_from_this();
  scanning_ = true;
  stepTimes_.clear();
  findings_.clear();
  notify();
  try {
    PrinterScanRequest request;
    request.manual = manualEntries_;
    // Saved network printers go along with their id and, if known, their MAC, so that a finding
    // can name the profile it belongs to and followMoved can act on it.
    for (const PrinterProfile& p : profiles_) {
      const QString host = p.host.value_or(QString()).trimmed();
      if (p.transport != PrinterTransport::network || host.isEmpty()) continue;
      SavedPrinterRef ref{p.id, host, p.port, std::nullopt};
      static const QRegularExpression macForm(QStringLiteral("^([0-9a-fA-F]{2}[:-]){5}[0-9a-fA-F]{2}$"));
      const QString mac = p.macAddress.value_or(QString()).trimmed();
      // Only six hex pairs with colons or dashes are passed on; any other text leaves the
      // reference without a MAC.
      if (macForm.match(mac).hasMatch()) ref.mac = mac;
      request.savedPrinters.append(ref);
    }
    auto working = std::make_shared<QHash<QString, ScanFinding>>();
    // The engine's callbacks hold a weak pointer, so they neither keep the controller alive nor
    // touch it once it is gone.
    std::weak_ptr<PrintStationController> weak = self;
    request.onFinding = [weak, working](const ScanFinding& f) {
      auto me = weak.lock();
      if (!me) return;
      // Keyed storage lets a newer finding for the same printer replace the earlier one.
      working->insert(f.key, f);
      QList<ScanFinding> shown = working->values();
      // A hash has no fixed order. Sorting by key first gives the stable sort a steady base, so
      // equal names do not swap places between updates.
      std::sort(shown.begin(), shown.end(), [](const ScanFinding& a, const ScanFinding& b) { return a.key < b.key; });
      sortFindings(shown);
      me->findings_ = shown;
      me->notify();
    };
    request.onStep = [weak](ScanStep step, qint64 ms) {
      auto me = weak.lock();
      if (!me) return;
      me->stepTimes_.insert(scanStepName(step), ms);
      me->notify();
    };
    ScanReport report = co_await p_.scanEngine->scan(std::move(request));
    // The remembered width only fills a gap here; a width the scan found stays in the finding.
    for (ScanFinding& f : report.findings)
      if (!f.paper)
        if (const auto it = paperByKey_.constFind(f.key); it != paperByKey_.constEnd()) f.paper = *it;
    // The final report replaces the list built up by the callbacks. If the scan throws, that
    // partial list stays on show.
    findings_ = report.findings;
    co_await followMoved(report.findings);
  } catch (...) {
    reportCaught(u"print station scan");
  }
  // Reached after success and failure alike; otherwise no further scan could start.
  scanning_ = false;
  notify();
}

// Writes a printer's new address into its saved profile when the scan found it at another host.
// The report is passed by value, as findings_ can change while a push is suspended.
QCoro::Task<void> PrintStationController::followMoved(QList<ScanFinding> report)
{
  for (const ScanFinding& f : report) {
    if (!f.movedFrom || !f.savedProfileId || !f.host) continue;
    qsizetype at = -1;
    // Looked up again for each finding, because a push can lead to a fleet refresh that replaces
    // profiles_. A profile deleted by then gives -1 and is skipped.
    for (qsizetype i = 0; i < profiles_.size(); ++i)
      if (profiles_.at(i).id == *f.savedProfileId) {
        at = i;
        break;
      }
    if (at < 0) continue;
    PrinterProfile moved = profiles_.at(at);
    moved.host = f.host;
    if (f.mac) moved.macAddress = f.mac;
    QList<PrinterProfile> list = profiles_;
    list[at] = moved;
    // Saved before the push, so this till prints to the new address even if publishing fails.
    p_.printer->saveProfiles(list);
    profiles_ = list;
    if (signedIn()) {
      try {
        co_await pushProfile(moved, false);
      } catch (...) {
        reportCaught(u"print station moved printer");
      }
    }
  }
}

QCoro::Task<void> PrintStationController::heartbeat()
{
  auto self = shared_from_this();
  // A copy, since profiles_ may be replaced while a probe is suspended and the loop would lose its
  // footing.
  const QList<PrinterProfile> saved = profiles_;
  for (const PrinterProfile& p : saved) {
    const QString host = p.host.value_or(QString()).trimmed();
    if (p.transport != PrinterTransport::network || host.isEmpty()) continue;
    // A printer tied to another station is left for that station to check.
    if (p.stationId && *p.stationId != stationId_) continue;
    std::optional<QString> key;
    for (const ScanFinding& f : findings_)
      if (const std::optional<PrinterProfile> fp = profileFor(f); fp && fp->id == p.id) {
        key = f.key;
        break;
      }
    const EscPosIdentity id = co_await p_.probe->identify(host, p.port, 600, std::nullopt);
    // The finding is searched again by key because a scan may have rebuilt findings_ during the
    // probe; a reference taken earlier could dangle.
    if (key)
      for (ScanFinding& f : findings_)
        if (f.key == *key) f.health = id.isEscPos ? id.health : ScanHealth::offline;
    // Only ready counts as a success. A printer that answers but has a fault is recorded with that
    // fault's name, a silent one as not_answering.
    p_.peripherals.recordPrinter(p.id, id.isEscPos && id.health == ScanHealth::ready,
                                 id.isEscPos ? scanHealthName(id.health) : QStringLiteral("not_answering"));
  }
  try {
    // Signed out, the lines are still refreshed for the page, but no heartbeat goes out.
    if (signedIn())
      co_await p_.peripherals.beat();
    else
      co_await p_.peripherals.refresh();
  } catch (...) {
    reportCaught(u"print station heartbeat");
  }
  notify();
}

QCoro::Task<StationResult> PrintStationController::setRoles(ScanFinding finding, std::set<PrinterRole> roles,
                                                            std::optional<PrinterLanguage> language,
                                                            std::optional<PrinterProfile> replaced)
{
  auto self = shared_from_this();
  // The TSPL language overrides the chosen roles: such a printer can only be a label printer.
  if (language == PrinterLanguage::tspl) roles = {PrinterRole::label};
  if (roles.empty() || !addressable(finding)) co_return StationResult::failed;
  // Stored under the finding's key, so a later sample print no longer asks for the width.
  if (!paperOf(finding)) paperByKey_.insert(finding.key, 80);
  busyKeys_.insert(finding.key);
  notify();
  // The exception is kept until the busy mark is gone and the page is told; thrown straight on, it
  // would leave the printer marked busy.
  std::exception_ptr failure;
  StationResult result = StationResult::failed;
  try {
    std::vector<PrinterRole> list;
    // This fixed order decides the main role, which is the first one listed: label and kitchen
    // together give kitchen.
    for (PrinterRole r : {PrinterRole::receipt, PrinterRole::kitchen, PrinterRole::bar, PrinterRole::label})
      if (roles.count(r)) list.push_back(r);
    PrinterProfile profile = buildProfile(finding, profileFor(finding));
    profile.roles = list;
    profile.role = list.front();
    // No language given means automatic, even where buildProfile carried over another one.
    profile.language = language.value_or(PrinterLanguage::automatic);
    // With the same id, saveProfile replaces the old entry by itself, so only a different profile
    // has to be removed first.
    if (replaced && replaced->id != profile.id) co_await removeProfile(*replaced);
    const bool receipt = roles.count(PrinterRole::receipt) > 0;
    result = co_await saveProfile(profile, receipt);
    if (receipt) {
      p_.printer->saveActiveProfileId(profile.id);
      // The profile is already saved by now, so a printer that cannot be applied is reported but
      // leaves the result as it is.
      try {
        co_await p_.printer->applyProfile(profile);
      } catch (...) {
        reportCaught(u"print station apply profile");
      }
    }
    results_.insert(finding.key, result);
  } catch (...) {
    failure = std::current_exception();
  }
  busyKeys_.remove(finding.key);
  notify();
  if (failure) std::rethrow_exception(failure);
  co_return result;
}

QCoro::Task<StationResult> PrintStationController::saveProfile(PrinterProfile profile, bool receipt)
{
  // The printer service's sample profile gives way to the first printer a
  // person sets up: it is no device of the till's.
  QList<PrinterProfile> list;
  for (const PrinterProfile& p : profiles_)
    if (p.id != profile.id && !p.isSeededPlaceholder()) list.append(p);
  // A changed profile moves to the end of the list, as the old entry is dropped and the new one
  // appended.
  list.append(profile);
  p_.printer->saveProfiles(list);
  profiles_ = list;
  if (receipt && !p_.printer->loadActiveProfileId()) p_.printer->saveActiveProfileId(profile.id);
  if (!signedIn()) co_return StationResult::savedLocalOnly;
  co_return co_await pushProfile(profile, false);
}

QCoro::Task<StationResult> PrintStationController::removeProfile(PrinterProfile profile)
{
  QList<PrinterProfile> list;
  for (const PrinterProfile& p : profiles_)
    if (p.id != profile.id) list.append(p);
  p_.printer->saveProfiles(list);
  profiles_ = list;
  if (!signedIn()) co_return StationResult::removed;
  const StationResult r = co_await pushProfile(profile, true);
  // The publisher answers saved for a removal too, which is renamed for the page. Other results
  // pass through unchanged.
  co_return r == StationResult::saved ? StationResult::removed : r;
}

QCoro::Task<StationResult> PrintStationController::pushProfile(PrinterProfile profile, bool remove)
{
  auto self = shared_from_this();
  const StationResult result = co_await p_.publisher.publish(profile, remove);
  // Not awaited: the caller gets its result while the fleet reloads. The queue below is told of
  // each outcome, success or not.
  if (result == StationResult::saved) refreshFleet();
  co_await p_.publishQueue.settle(profile, remove, result);
  co_return result;
}

QCoro::Task<void> PrintStationController::refreshFleet()
{
  auto self = shared_from_this();
  try {
    co_await p_.receiptSettings.refresh();
  } catch (...) {
    // The fleet stays as this till has it.
  }
  // Once the wizard let go of the station, its till may be gone too.
  if (disposed_) co_return;
  profiles_ = co_await p_.printer->loadProfiles();
  notify();
}

QCoro::Task<StationResult> PrintStationController::printSample(ScanFinding finding)
{
  auto self = shared_from_this();
  if (!paperOf(finding)) {
    results_.insert(finding.key, StationResult::needPaper);
    notify();
    co_return StationResult::needPaper;
  }
  if (!addressable(finding)) co_return StationResult::printFailed;
  busyKeys_.insert(finding.key);
  notify();
  // Remembers the active printer, because the sample switches the printer service to another one.
  // If it cannot be read, nothing is restored afterwards.
  std::optional<PrinterProfile> remembered;
  try {
    remembered = co_await p_.printer->loadActiveProfile();
  } catch (...) {
    remembered.reset();
  }
  const std::optional<PrinterProfile> saved = profileFor(finding);
  // Applied for this print only and never saved, so a printer can be tried before it gets a role.
  const PrinterProfile temp = buildProfile(finding, saved);
  StationResult result = StationResult::printFailed;
  try {
    co_await p_.printer->applyProfile(temp);
    ReceiptSettings::Changes paper;
    paper.paperSize = temp.paperSize;
    // The paper size is changed in a copy; the stored receipt settings stay as they are.
    const ReceiptSettings settings = p_.receiptSettings.load().copyWith(paper);
    const QByteArray pdf = co_await p_.receipts.renderReceipt(true, sampleReceipt(), settings);
    co_await p_.printer->printPdfBytesCopies(pdf, p_.printer->defaultPrintOptions(temp.paperSize), 1);
    result = StationResult::printed;
    // An unsaved printer has only a temporary id, so its print is not recorded.
    if (saved) p_.peripherals.recordPrinter(saved->id, true);
  } catch (...) {
    result = StationResult::printFailed;
    if (saved) p_.peripherals.recordPrinter(saved->id, false);
  }
  // Needed after a failed print as well, or the next receipt would go to the sampled printer. With
  // the same id there is nothing to switch back.
  if (remembered && remembered->id != temp.id) {
    try {
      co_await p_.printer->applyProfile(*remembered);
    } catch (...) {
      reportCaught(u"print station restore printer");
    }
  }
  busyKeys_.remove(finding.key);
  results_.insert(finding.key, result);
  notify();
  co_return result;
}

// An empty return means the entry was accepted and looked up, even if nothing answered; that case
// shows as offline under kManualResult.
QCoro::Task<std::optional<StationResult>> PrintStationController::addManual(QString text)
{
  auto self = shared_from_this();
  const QString t = text.trimmed();
  if (!PrinterScanEngine::parseManual(t)) {
    results_.insert(kManualResult, StationResult::invalidManual);
    notify();
    co_return StationResult::invalidManual;
  }
  results_.remove(kManualResult);
  // The same text is stored once, but entering it again still probes it.
  if (!manualEntries_.contains(t)) {
    QStringList list = manualEntries_;
    list.append(t);
    manualEntries_ = list;
    p_.prefs.putStringList(kManualKey, manualEntries_);
  }
  PrinterScanRequest request;
  request.manual = {t};
  // With the other searches off, only the typed entry is tried, which spares the page a full scan.
  request.local = false;
  request.lan = false;
  request.mdns = false;
  const ScanReport report = co_await p_.scanEngine->scan(std::move(request));
  // Copied after the scan, so findings that came in meanwhile are kept. A known key is overwritten
  // in place and a new one appended.
  QList<ScanFinding> merged = findings_;
  for (ScanFinding f : report.findings) {
    if (!f.paper)
      if (const auto it = paperByKey_.constFind(f.key); it != paperByKey_.constEnd()) f.paper = *it;
    const auto at = std::find_if(merged.begin(), merged.end(), [&f](const ScanFinding& m) { return m.key == f.key; });
    if (at != merged.end())
      *at = f;
    else
      merged.append(f);
  }
  sortFindings(merged);
  findings_ = merged;
  if (report.findings.isEmpty()) results_.insert(kManualResult, StationResult::offline);
  notify();
  co_return std::nullopt;
}

ReceiptData PrintStationController::sampleReceipt()
{
  ReceiptData d;
  d.storeName = QStringLiteral("فيلمورا — نموذج طباعة");
  d.branchName = QStringLiteral("محطة الطباعة");
  d.cashierName = QStringLiteral("تجربة");
  d.orderNo = QStringLiteral("1024");
  d.orderTypeLabel = QStringLiteral("تيك أواي");
  d.dateTime = Clock::now().toLocalTime();
  d.paymentNotes = QStringLiteral("ده نموذج — مش أوردر حقيقي");
  d.currency = QStringLiteral("EGP");
  d.paymentMethod = QStringLiteral("كاش");
  // The totals are written by hand and must match the lines below: 170 + 35 + 120 = 325.
  d.subtotal = Decimal(325);
  d.grandTotal = Decimal(325);
  // The line total is passed in, not worked out, so it has to equal quantity times unit price, as
  // in 2 × 85 = 170.
  const auto line = [](QString name, int qty, int unit, int total, QStringList options, std::optional<QString> note) {
    ReceiptLine l;
    l.name = std::move(name);
    l.quantity = qty;
    l.unitPrice = Decimal(unit);
    l.lineTotal = Decimal(total);
    l.options = std::move(options);
    l.note = std::move(note);
    return l;
  };
  d.lines.push_back(line(QStringLiteral("ساندوتش فراخ مشوية كبير بالجبنة الموتزاريلا والصوص الحار"), 2, 85, 170,
                         {QStringLiteral("بدون بصل"), QStringLiteral("عيش سوري")}, std::nullopt));
  d.lines.push_back(line(QStringLiteral("بطاطس"), 1, 35, 35, {}, std::nullopt));
  d.lines.push_back(line(QStringLiteral("عصير مانجو فريش"), 3, 40, 120, {}, QStringLiteral("سكر خفيف")));
  return d;
}

}  // namespace vel
