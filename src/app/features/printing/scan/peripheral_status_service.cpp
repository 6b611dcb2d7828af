/*
 * Turns the till's equipment into a list of status lines, each with a health and a short code.
 * refreshLines reads the app version, checks the saved printers one by one, derives the remaining
 * lines and publishes the finished list in statuses_ before it signals. It suspends along the way,
 * so refreshing_ keeps runs from overlapping and a guarded pointer tells whether the service still
 * exists. Between refreshes only the kitchen line changes in the published list; scans and print
 * results go to lastScanAt_ and printerLog_. Heartbeat entries come from the published lines and
 * that log, without a new check.
 */
#include "features/printing/scan/peripheral_status_service.h"

#include <QCoroTask>

#include <algorithm>

#include "core/helpers/cache_helper.h"
#include "core/observability/report_caught.h"
#include "core/scale/scale_service.h"
#include "core/session/store_capabilities.h"
#include "core/time/clock.h"
#include "core/vertical/vertical_gate.h"
#include "features/printing/scan/device_heartbeat.h"
#include "features/printing/scan/escpos_probe.h"
#include "features/printing/scan/kitchen_presence_service.h"
#include "features/printing/services/bluetooth_pos_printer_service.h"
#include "features/printing/services/spooler/windows_raw_printer.h"
#include "features/printing/tools/hw_test_ports.h"

namespace vel {

namespace {

using PeripheralData = QMap<QString, QString>;

PeripheralStatus peripheralLine(QString id, PeripheralKind kind, PeripheralHealth health, const QString& code,
                                const QDateTime& at, PeripheralData data = {})
{
  PeripheralStatus s;
  // The id doubles as the name until a caller sets a better one. It has to be copied here, before
  // the next line moves it away.
  s.name = id;
  s.id = std::move(id);
  s.kind = kind;
  s.health = health;
  s.detail = PeripheralStatus::kDetailPrefix + code;
  s.data = std::move(data);
  s.at = at;
  return s;
}

PeripheralKind printerKindOf(PrinterRole role)
{
  switch (role) {
    case PrinterRole::receipt: return PeripheralKind::receiptPrinter;
    case PrinterRole::kitchen: return PeripheralKind::kitchenPrinter;
    case PrinterRole::label: return PeripheralKind::labelPrinter;
    case PrinterRole::bar: return PeripheralKind::barPrinter;
  }
  // Reached only by a value outside the four roles, which then counts as a receipt printer.
  return PeripheralKind::receiptPrinter;
}

// The untouched built-in printer stands for "nothing set up": its address is
// a placeholder, never probed.
bool peripheralPlaceholder(const PrinterProfile& p) { return p.isSeededPlaceholder(); }

// Whether any printer was ever saved: asking the printer service for its
// profiles without one would store its built-in placeholder.
bool peripheralAnySaved(const CacheHelper& prefs)
{
  const QString text = prefs.getDataString(PrinterPrefKeys::profiles).value_or(QString());
  // With exceptions switched off, malformed text gives a discarded value. That is no array, so
  // broken settings count as no saved printer.
  const nlohmann::ordered_json list = nlohmann::ordered_json::parse(text.toStdString(), nullptr, false);
  if (!list.is_array()) return false;
  // One object is enough: [1, {}] counts as saved, while [] and [1] do not.
  for (const auto& e : list)
    if (e.is_object()) return true;
  return false;
}

QString peripheralPrefixes(const nlohmann::ordered_json& layout)
{
  const auto it = layout.find("prefixes");
  if (it == layout.end() || !it->is_array()) return {};
  QStringList out;
  // A prefix may be stored as text or as a number; dump() writes the number out, so [20, "21"]
  // becomes "20, 21".
  for (const auto& v : *it) out << (v.is_string() ? QString::fromStdString(v.get<std::string>()) : QString::fromStdString(v.dump()));
  return out.join(QStringLiteral(", "));
}

QString peripheralDigits(const nlohmann::ordered_json& layout)
{
  const auto it = layout.find("value_digits");
  // A dash stands for a missing or null digit count, the same mark the weight label line shows
  // when no layout is set.
  if (it == layout.end() || it->is_null()) return QStringLiteral("-");
  return it->is_string() ? QString::fromStdString(it->get<std::string>()) : QString::fromStdString(it->dump());
}

}  // namespace

LivePeripheralStatus::LivePeripheralStatus(PeripheralStatusParts parts, QObject* parent)
    : QObject(parent), parts_(std::move(parts))
{
  connect(&parts_.kitchens, &KitchenPresenceService::presenceChanged, this, &LivePeripheralStatus::onKitchenPresence);
  try {
    // Stored as UTC milliseconds. If the key is absent or the read throws, lastScanAt_ stays empty
    // and the scanner line says it never scanned.
    if (const auto ms = parts_.prefs.getDataInt(kLastScanKey)) lastScanAt_ = QDateTime::fromMSecsSinceEpoch(*ms, Qt::UTC);
  } catch (...) {
    reportCaught(u"reading the last scan time");
  }
}

LivePeripheralStatus::~LivePeripheralStatus() = default;

// Drops the old kitchen line before it inserts a new one, so it can run on a fresh list as well as
// on the published one and never leaves two.
void LivePeripheralStatus::placeKitchenLine(std::vector<PeripheralStatus>& lines, const QDateTime& now) const
{
  std::erase_if(lines, [](const PeripheralStatus& s) { return s.kind == PeripheralKind::kds; });
  // Returning after the erase is what makes the line vanish once the store stops sending to a
  // kitchen.
  if (!VerticalGate::showKitchenSend(parts_.prefs, &parts_.capabilities)) return;
  PeripheralHealth health = PeripheralHealth::warn;
  QString code = QStringLiteral("kdsUnknown");
  switch (parts_.kitchens.current()) {
    // Unknown keeps the defaults set above: a warning with kdsUnknown.
    case KitchenPresenceState::unknown: break;
    case KitchenPresenceState::none: health = PeripheralHealth::none, code = QStringLiteral("kdsNone"); break;
    case KitchenPresenceState::online: health = PeripheralHealth::ok, code = QStringLiteral("kdsOnline"); break;
    case KitchenPresenceState::offline: health = PeripheralHealth::error, code = QStringLiteral("kdsOffline"); break;
  }
  // Right after the till's own line, where a refresh has always put it.
  const auto at = std::find_if(lines.begin(), lines.end(), [](const PeripheralStatus& s) { return s.kind == PeripheralKind::pos; });
  // With the till's line at index 0 the kitchen line lands at index 1; without a till line it goes
  // to the front.
  lines.insert(at == lines.end() ? lines.begin() : std::next(at),
               peripheralLine(QStringLiteral("kds"), PeripheralKind::kds, health, code, now));
}

void LivePeripheralStatus::onKitchenPresence()
{
  // Nothing published yet: the first refresh takes the presence itself.
  if (statuses_.empty()) return;
  // Edits the published list in place, so a change of presence shows at once and no printer is
  // probed for it. A refresh under way replaces this list later, but places the kitchen line again
  // itself.
  placeKitchenLine(statuses_, Clock::now().toLocalTime());
  emit statusesChanged();
}

void LivePeripheralStatus::markScan()
{
  // The time is set in memory first, so a failed write costs only its survival across a restart.
  // No signal is sent here; the scanner line shows the scan after the next refresh.
  lastScanAt_ = Clock::now();
  try {
    parts_.prefs.putInt(kLastScanKey, lastScanAt_->toMSecsSinceEpoch());
  } catch (...) {
    reportCaught(u"storing the last scan time");
  }
}

void LivePeripheralStatus::recordPrinter(QString profileId, bool ok, std::optional<QString> error)
{
  // Creates the entry on the printer's first record. A success leaves the last error in place and
  // a failure leaves the last good time, so both can be reported side by side.
  PrinterLogEntry& log = printerLog_[profileId];
  if (ok) {
    log.okAt = Clock::now();
  } else {
    // value_or copies here, so error is still whole for the call below, which passes on the
    // caller's own value and not the print_failed fallback.
    log.error = error.value_or(QStringLiteral("print_failed"));
    log.errorAt = Clock::now();
  }
  // Comes last because it moves profileId and error away.
  parts_.tests.recordPrinter(std::move(profileId), ok, std::move(error));
}

std::optional<PrinterLogEntry> LivePeripheralStatus::printerLog(const QString& profileId) const
{
  const auto it = printerLog_.constFind(profileId);
  return it == printerLog_.constEnd() ? std::nullopt : std::optional<PrinterLogEntry>(*it);
}

QCoro::Task<void> LivePeripheralStatus::beat() { co_await parts_.heartbeat.beat(); }

QCoro::Task<void> LivePeripheralStatus::refresh()
{
  (void)co_await refreshLines(false);
}

nlohmann::ordered_json LivePeripheralStatus::heartbeatEntries() const
{
  nlohmann::ordered_json out = nlohmann::ordered_json::array();
  for (const PeripheralStatus& s : statuses_) {
    if (s.kind == PeripheralKind::pos) continue;
    const bool printer = s.kind == PeripheralKind::receiptPrinter || s.kind == PeripheralKind::kitchenPrinter ||
                         s.kind == PeripheralKind::labelPrinter || s.kind == PeripheralKind::barPrinter;
    // This leaves out the receiptMissing line, which has a printer's kind but describes no device.
    if (printer && !s.profile) continue;
    const auto log = s.profile ? printerLog(s.profile->id) : std::nullopt;
    // The pointer leads to the local log copy, which lives until the end of this loop pass. A
    // printer without an entry passes null.
    out.push_back(s.toHeartbeat(log ? &*log : nullptr));
  }
  return out;
}

// Gives one printer its verdict according to its transport. The arguments are taken by value
// because the network case suspends, and a reference to the caller's data could dangle by then.
QCoro::Task<PeripheralStatus> LivePeripheralStatus::printerLine(PrinterProfile profile, QDateTime now)
{
  PeripheralStatus s = peripheralLine(QStringLiteral("printer:") + profile.id, printerKindOf(profile.role),
                                      PeripheralHealth::none, QString(), now,
                                      {{QStringLiteral("address"), profile.addressLabel()}});
  s.name = profile.name;
  const auto verdict = [&s](PeripheralHealth health, const char* code) {
    s.health = health;
    s.detail = PeripheralStatus::kDetailPrefix + QString::fromLatin1(code);
  };
  // For a system printer this field holds the name of its print queue, which is looked up below.
  const QString host = profile.host.value_or(QString()).trimmed();
  const std::optional<QString> current = parts_.printers ? parts_.printers->currentAddress() : std::nullopt;
  switch (profile.transport) {
    case PrinterTransport::usb:
      // No probing happens for USB: the line is an error either way, and the code only tells an
      // empty address from a filled one.
      verdict(PeripheralHealth::error, host.isEmpty() ? "noAddress" : "usbMissing");
      break;
    case PrinterTransport::system: {
      const std::optional<WindowsPrinterInfo> queue = WindowsRawPrinter(parts_.spooler).find(host);
      namespace bits = printer_bits;
      // The order ranks the causes, since a queue can have several bits set and the first match
      // wins. With both door open and paper out the code is "cover"; an offline queue hides either
      // of them.
      if (!queue) verdict(PeripheralHealth::error, "winMissing");
      else if ((queue->status & bits::statusOffline) || (queue->attributes & bits::attributeWorkOffline))
        verdict(PeripheralHealth::error, "notAnswering");
      else if (queue->status & bits::statusDoorOpen) verdict(PeripheralHealth::error, "cover");
      else if (queue->status & (bits::statusPaperOut | bits::statusPaperJam)) verdict(PeripheralHealth::error, "paper");
      else if (queue->status & bits::statusError) verdict(PeripheralHealth::error, "winError");
      else verdict(PeripheralHealth::ok, "ready");
      break;
    }
    case PrinterTransport::network: {
      if (host.isEmpty()) {
        verdict(PeripheralHealth::error, "noAddress");
        break;
      }
      // The local copy of the pointer keeps the probe alive while the call below is suspended.
      const std::shared_ptr<EscPosProbe> probe = parts_.probe;
      const TcpState state = co_await probe->connectState(host, profile.port, std::nullopt, kLanProbeMs);
      // A refusal while this till holds the printer's one connection is the
      // printer busy with us, not a closed port. Only a link still connected
      // counts: the address of the last connect outlives a printer that went
      // away, and a port that refuses then is a printer that is off.
      const bool heldByUs = current && parts_.printers && parts_.printers->lanLinkOpen() &&
                            (*current == host + u':' + QString::number(profile.port) || *current == host);
      // heldByUs changes the outcome of a refusal only. With host H and port 9100, a current
      // address of "H:9100" or plain "H" counts as ours, provided the link is open.
      if (state == TcpState::open) verdict(PeripheralHealth::ok, "ready");
      else if (state == TcpState::refused) verdict(heldByUs ? PeripheralHealth::ok : PeripheralHealth::error,
                                                   heldByUs ? "ready" : "portClosed");
      else verdict(PeripheralHealth::error, "notAnswering");
      break;
    }
    case PrinterTransport::bluetooth: {
      const QString mac = profile.macAddress.value_or(QString()).trimmed();
      // An empty current address differs from every mac, so a printer that is not connected shows
      // as idle, which is a warning and no error.
      if (mac.isEmpty()) verdict(PeripheralHealth::error, "noAddress");
      else if (current != mac) verdict(PeripheralHealth::warn, "btIdle");
      else verdict(PeripheralHealth::ok, "ready");
      break;
    }
  }
  // Moved in last, after the final read of profile. heartbeatEntries relies on it to tell a real
  // printer from a bare notice.
  s.profile = std::move(profile);
  co_return s;
}

QCoro::Task<std::vector<PeripheralStatus>> LivePeripheralStatus::refreshLines(bool force)
{
  // Becomes null when the service is deleted. Members are reached through it after a suspension,
  // and it is checked first.
  QPointer<LivePeripheralStatus> self(this);
  if (refreshing_) {
    if (!force) co_return statuses_;
    // Forty steps of 100 ms make the 4 s limit. If the other refresh ends in time, this call goes
    // on to do its own; if not, it answers the last published lines.
    for (int i = 0; i < kForcedWaitSteps && self && self->refreshing_; ++i) co_await Clock::sleep(kForcedWaitStepMs);
    if (!self) co_return {};
    if (self->refreshing_) co_return self->statuses_;
  }
  refreshing_ = true;
  const QDateTime now = Clock::now().toLocalTime();
  std::vector<PeripheralStatus> lines;
  try {
    // A local copy, so the pending version call does not depend on a member of a service that may
    // be deleted meanwhile.
    const AppInfo appInfo = parts_.appInfo;
    const QString version = co_await appInfo.versionWithBuild();
    if (!self) co_return {};
    PeripheralStatus pos = peripheralLine(QStringLiteral("pos"), PeripheralKind::pos, PeripheralHealth::ok,
                                          QStringLiteral("thisDevice"), now, {{QStringLiteral("version"), version}});
    pos.name = QStringLiteral("windows");
    lines.push_back(pos);

    QList<PrinterProfile> profiles;
    try {
      const std::shared_ptr<BluetoothPosPrinterService> printers = self->parts_.printers;
      // When loading throws, the list is emptied and the refresh goes on, so the till still gets
      // its other lines.
      if (printers && peripheralAnySaved(self->parts_.prefs)) profiles = co_await printers->loadProfiles();
    } catch (...) {
      profiles.clear();
    }
    if (!self) co_return {};
    profiles.removeIf(peripheralPlaceholder);
    std::optional<PeripheralHealth> receiptHealth;
    bool anyTspl = false;
    for (const PrinterProfile& profile : profiles) {
      anyTspl = anyTspl || profile.isTspl();
      const PeripheralStatus line = co_await self->printerLine(profile, now);
      if (!self) co_return {};
      // Only ok and error touch the log. An idle Bluetooth printer is a warning, so both of its
      // times stay as they were.
      PrinterLogEntry& log = self->printerLog_[profile.id];
      if (line.health == PeripheralHealth::ok) {
        log.okAt = now;
      } else if (line.health == PeripheralHealth::error) {
        log.error = line.detailCode();
        log.errorAt = now;
      }
      // The first receipt printer sets the value and any later one that is ok overrides it: error,
      // ok, warn gives ok, while warn, error stays warn.
      if (profile.role == PrinterRole::receipt && (!receiptHealth || line.health == PeripheralHealth::ok))
        receiptHealth = line.health;
      lines.push_back(line);
    }
    // A till with a TSPL printer but no receipt printer gets a notice. It has no profile, so it
    // shows in the lines but not in the heartbeat.
    if (!receiptHealth && anyTspl)
      lines.push_back(peripheralLine(QStringLiteral("receiptMissing"), PeripheralKind::receiptPrinter,
                                     PeripheralHealth::warn, QStringLiteral("noReceiptPrinter"), now));

    const CatalogProfile catalog = VerticalGate::catalogProfile(self->parts_.prefs);
    const ScaleService& scale = self->parts_.scale;
    // A scale set up on the scale page is one of the till's devices, also
    // where the store sells nothing by weight yet.
    if (catalog.scaleEnabled || scale.config().enabled) {
      PeripheralHealth health = PeripheralHealth::error;
      QString code = QStringLiteral("scaleDisconnected");
      // Switched off is tested first, so a disabled scale is never shown as simulated or
      // connected. The simulator is a warning even though it may answer.
      if (!scale.config().enabled) health = PeripheralHealth::none, code = QStringLiteral("scaleOff");
      else if (scale.config().connectionType == ScaleConnectionType::simulator)
        health = PeripheralHealth::warn, code = QStringLiteral("scaleSimulator");
      else if (scale.isConnected()) health = PeripheralHealth::ok, code = QStringLiteral("scaleReady");
      lines.push_back(peripheralLine(QStringLiteral("scale"), PeripheralKind::scale, health, code, now));
    }
    if (catalog.scaleEnabled) {
      const nlohmann::ordered_json layout =
          catalog.variableMeasureBarcode && catalog.variableMeasureBarcode->is_object() ? *catalog.variableMeasureBarcode
                                                                                        : nlohmann::ordered_json();
      // A missing layout is a null value here and so counts as off, with no prefixes and a dash
      // for the digits.
      const bool on = layout.is_object();
      lines.push_back(peripheralLine(QStringLiteral("weightLabel"), PeripheralKind::weightLabel,
                                     on ? PeripheralHealth::ok : PeripheralHealth::none,
                                     on ? QStringLiteral("weightLabelOn") : QStringLiteral("weightLabelOff"), now,
                                     {{QStringLiteral("prefixes"), on ? peripheralPrefixes(layout) : QString()},
                                      {QStringLiteral("digits"), on ? peripheralDigits(layout) : QStringLiteral("-")}}));
    }

    // The line tells of the last barcode read, not of a device being plugged in: after one scan it
    // stays ok and shows the local time, such as 14:05.
    if (!self->lastScanAt_)
      lines.push_back(peripheralLine(QStringLiteral("scanner"), PeripheralKind::scanner, PeripheralHealth::none,
                                     QStringLiteral("scannerNever"), now));
    else
      lines.push_back(peripheralLine(QStringLiteral("scanner"), PeripheralKind::scanner, PeripheralHealth::ok,
                                     QStringLiteral("scannerLast"), now,
                                     {{QStringLiteral("time"), self->lastScanAt_->toLocalTime().toString(QStringLiteral("HH:mm"))}}));

    // The drawer has no check of its own and follows the receipt printer. A printer in error makes
    // the drawer a warning, not an error.
    if (!receiptHealth)
      lines.push_back(peripheralLine(QStringLiteral("drawer"), PeripheralKind::drawer, PeripheralHealth::none,
                                     QStringLiteral("drawerNoPrinter"), now));
    else
      lines.push_back(peripheralLine(QStringLiteral("drawer"), PeripheralKind::drawer,
                                     *receiptHealth == PeripheralHealth::ok ? PeripheralHealth::ok : PeripheralHealth::warn,
                                     QStringLiteral("drawerViaPrinter"), now));
    lines.push_back(peripheralLine(QStringLiteral("customerDisplay"), PeripheralKind::customerDisplay,
                                   PeripheralHealth::none, QStringLiteral("customerDisplayNone"), now));
  } catch (...) {
    // Without this reset, each later refresh would take this one for still running and answer old
    // lines.
    if (self) self->refreshing_ = false;
    throw;
  }
  // Nothing suspends between the last check of self and this point, so it is still valid.
  self->refreshing_ = false;
  // The kitchen's presence as it stands now, not as it stood when the
  // printers' probes began: its answer may have come in meanwhile.
  self->placeKitchenLine(lines, now);
  // Stored before the signal, so a slot that reads statuses() sees the new lines. The return value
  // is the local list, which stands even if a slot deletes the service.
  self->statuses_ = lines;
  emit self->statusesChanged();
  co_return lines;
}

}  // namespace vel
