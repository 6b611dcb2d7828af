/*
 * Prints receipts and opens the cash drawer over a network printer, a system print queue, USB or
 * Bluetooth. Saved preferences and profiles say which printer is the till's own; printOnce and
 * kickCashDrawer look for a LAN printer first, then a system queue, and otherwise use the saved
 * transport through ensureConnected and writeBytesChunked. The connecting methods share lan_, the
 * one open socket, and currentAddress_. Failures of the LAN, queue and Bluetooth links become a
 * PrinterException, whose partialWrite code marks a job that may already be partly on paper.
 */
#include "features/printing/services/bluetooth_pos_printer_service.h"

#include <QtConcurrent/QtConcurrent>
#include <QtCore/QFuture>
#include <QtNetwork/QHostAddress>
#include <QtNetwork/QHostInfo>

#include <QCoroFuture>
#include <QCoroSignal>

#include <algorithm>
#include <exception>

#include "core/async/async.h"
#include "core/env/device_identity.h"
#include "core/helpers/cache_helper.h"
#include "core/observability/report_caught.h"
#include "features/printing/models/pending_print_job.h"
#include "features/printing/services/bluetooth/bluetooth_printer_plugin.h"
#include "features/printing/services/lan/tcp_link.h"
#include "features/printing/services/usb/android_usb_printer.h"

namespace vel {

namespace {

// The connection attempt ran into one of its caps (the name lookup's or the
// whole attempt's): a time-out, not an unreachable printer.
class PrinterAttemptTimeout : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// An unreadable preference counts as not set, so callers fall back to their defaults instead of
// failing a print.
std::optional<QString> prefText(const CacheHelper& prefs, const QString& key) {
  try {
    return prefs.getDataString(key);
  } catch (...) {
    return std::nullopt;
  }
}

// A failed write is dropped: the setting is then not remembered, but the action that wanted it
// saved goes on.
void prefPutText(CacheHelper& prefs, const QString& key, const QString& value) {
  try {
    prefs.putString(key, value);
  } catch (...) {
  }
}

void prefPutBool(CacheHelper& prefs, const QString& key, bool value) {
  try {
    prefs.putBool(key, value);
  } catch (...) {
  }
}

// Missing and unreadable both read as false. A flag that should default to true needs its own
// read, as in loadAutoOpenDrawerOnCash.
bool prefBool(const CacheHelper& prefs, const QString& key) {
  try {
    return prefs.getDataBool(key).value_or(false);
  } catch (...) {
    return false;
  }
}

QString trimmedOf(const std::optional<QString>& text) { return text.value_or(QString()).trimmed(); }

QList<PrinterProfile> seededProfiles() { return {PrinterProfile::seededDefault()}; }

// The first address of a name, looked up by the system; throws a
// PrinterAttemptTimeout after `capMs` and runtime_error when nothing is found.
QCoro::Task<QHostAddress> printerLookup(QString host, qint64 capMs) {
  // Held together by the lookup callback, the waiting task and this function. After a time-out the
  // callback can still arrive, and the shared pointer keeps the notifier alive for it.
  struct Found {
    std::optional<QHostInfo> info;
    AsyncNotifier notifier;
  };
  auto found = std::make_shared<Found>();
  auto lookup = [](std::shared_ptr<Found> f, QString name) -> QCoro::Task<bool> {
    QHostInfo::lookupHost(name, &f->notifier, [f](const QHostInfo& info) {
      if (f->info) return;
      f->info = info;
      emit f->notifier.fired();
    });
    co_await qCoro(&f->notifier, &AsyncNotifier::fired);
    co_return true;
  };
  // None means capMs ran out first. That is kept apart from a lookup that finished with an error
  // or without an address, which throws a plain runtime_error below.
  std::optional<bool> done = co_await withTimeout(lookup(found, host), capMs);
  if (!done || !found->info) throw PrinterAttemptTimeout("name lookup timed out");
  if (found->info->error() != QHostInfo::NoError || found->info->addresses().isEmpty())
    throw std::runtime_error(("name lookup failed: " + found->info->errorString()).toStdString());
  co_return found->info->addresses().first();
}

// Runs under connectNetwork's cap for the whole attempt, while the lookup and the connect also
// have caps of their own. Exceptions leave with their type intact, because connectNetwork picks
// the error code by it.
QCoro::Task<std::unique_ptr<TcpLink>> printerAttempt(QString host, int port, std::shared_ptr<LanPrintRoute> lan) {
  QHostAddress address(host);
  if (address.isNull()) address = co_await printerLookup(host, BluetoothPosPrinterService::kLookupMs);
  std::optional<QHostAddress> source;
  const QString target = address.toString();
  const std::optional<QString> from = co_await lan->sourceFor(target);
  if (from) source = QHostAddress(*from);
  // Has to come before the quint16 cast, which would turn 70000 into 4464 and reach for a
  // different port. Thrown as a TcpLinkError, it is reported as an unreachable printer.
  if (port < 1 || port > 65535) throw TcpLinkError(TcpLinkError::Kind::socket, QStringLiteral("port out of range"));
  co_return co_await TcpLink::open(address, quint16(port), source, BluetoothPosPrinterService::kLanConnectMs);
}

// Ignores both failure and time-out. The plugin is passed by value because connectNetwork starts
// this task without waiting for it, so the task needs its own hold on the plugin.
QCoro::Task<void> bluetoothQuietDisconnect(std::shared_ptr<BluetoothPrinterPlugin> plugin) {
  auto once = [](std::shared_ptr<BluetoothPrinterPlugin> p) -> QCoro::Task<bool> {
    co_await p->disconnect();
    co_return true;
  };
  try {
    co_await withTimeout(once(plugin), BluetoothPosPrinterService::kBluetoothDisconnectMs);
  } catch (...) {
  }
}

QString unreachableMessage(const QString& host, int port) {
  return QStringLiteral("Unable to reach network printer at ") + host + QLatin1Char(':') + QString::number(port) +
         QLatin1Char('.');
}

// Takes its arguments by value, as bluetoothSliceOnce does, so the coroutine owns its copies and
// does not depend on the caller's variables once withTimeout has stopped waiting.
QCoro::Task<bool> bluetoothConnectOnce(std::shared_ptr<BluetoothPrinterPlugin> plugin, QString mac) {
  co_return co_await plugin->connect(mac);
}

QCoro::Task<bool> bluetoothSliceOnce(std::shared_ptr<BluetoothPrinterPlugin> plugin, QByteArray slice) {
  co_return co_await plugin->write(slice);
}

// True only for a known queue of the office kind. A queue that is not found, a device path or a
// CUPS queue is not refused here.
QCoro::Task<bool> officeQueueRefusesRaw(std::shared_ptr<WindowsPrintRouter> router, QString queue) {
  const std::optional<WindowsPrinterInfo> info = co_await router->findAsync(queue);
  co_return info && !WindowsRawPrinter::isDevicePath(queue) && !WindowsRawPrinter::isCups(queue) &&
      WindowsPrintRouter::kindOf(*info) == WindowsPrinterKind::office;
}

}  // namespace

BluetoothPosPrinterService::BluetoothPosPrinterService(CacheHelper& prefs,
                                                       std::shared_ptr<WindowsPrintRouter> router,
                                                       std::shared_ptr<LanPrintRoute> lan,
                                                       std::shared_ptr<AndroidUsbPrinter> usb,
                                                       std::shared_ptr<BluetoothPrinterPlugin> bluetooth)
    : prefs_(prefs),
      router_(std::move(router)),
      lanRoute_(std::move(lan)),
      usb_(std::move(usb)),
      bluetooth_(std::move(bluetooth)),
      lineDrawer_(rasterizer_) {}

BluetoothPosPrinterService::~BluetoothPosPrinterService() = default;

// ---------------------------------------------------------------- preferences

PrinterTransport BluetoothPosPrinterService::loadTransport() const {
  return PrinterTransportX::fromPrefs(prefText(prefs_, PrinterPrefKeys::transport));
}

void BluetoothPosPrinterService::saveTransport(PrinterTransport transport) {
  prefPutText(prefs_, PrinterPrefKeys::transport, printerTransportName(transport));
}

std::optional<QString> BluetoothPosPrinterService::loadPreferredAddress() const {
  return prefText(prefs_, PrinterPrefKeys::mac);
}

// A missing or blank host gives kDefaultHost. Code that must tell a saved host from the default
// reads the preference itself, as desktopLanTarget does.
QString BluetoothPosPrinterService::loadNetworkHost() const {
  const QString host = trimmedOf(prefText(prefs_, PrinterPrefKeys::networkHost));
  return host.isEmpty() ? kDefaultHost : host;
}

void BluetoothPosPrinterService::saveNetworkHost(const QString& host) {
  prefPutText(prefs_, PrinterPrefKeys::networkHost, host.trimmed());
}

// The stored value is not range-checked here; printerAttempt refuses a port outside 1 to 65535.
int BluetoothPosPrinterService::loadNetworkPort() const {
  try {
    if (const std::optional<qint64> port = prefs_.getDataInt(PrinterPrefKeys::networkPort)) return int(*port);
  } catch (...) {
  }
  return kDefaultPort;
}

void BluetoothPosPrinterService::saveNetworkPort(int port) {
  try {
    prefs_.putInt(PrinterPrefKeys::networkPort, port);
  } catch (...) {
  }
}

QString BluetoothPosPrinterService::loadUsbPrinter() const {
  return prefText(prefs_, PrinterPrefKeys::usbPrinter).value_or(QString());
}

QString BluetoothPosPrinterService::loadSystemPrinter() const {
  return prefText(prefs_, PrinterPrefKeys::systemPrinter).value_or(QString());
}

PrinterPaperSize BluetoothPosPrinterService::loadPaperSize() const {
  return PrinterPaperSizeX::fromName(prefText(prefs_, PrinterPrefKeys::paperSize).value_or(QString()));
}

void BluetoothPosPrinterService::savePaperSize(PrinterPaperSize paper) {
  prefPutText(prefs_, PrinterPrefKeys::paperSize, printerPaperSizeName(paper));
}

std::optional<QString> BluetoothPosPrinterService::loadActiveProfileId() const {
  return prefText(prefs_, PrinterPrefKeys::activeProfileId);
}

// None removes the key instead of storing an empty text, so that loadActiveProfileId gives none
// again.
void BluetoothPosPrinterService::saveActiveProfileId(const std::optional<QString>& id) {
  try {
    if (id)
      prefs_.putString(PrinterPrefKeys::activeProfileId, *id);
    else
      prefs_.removeData(PrinterPrefKeys::activeProfileId);
  } catch (...) {
  }
}

// None means the choice was never stored or cannot be read, which is kept apart from a stored
// false.
std::optional<bool> BluetoothPosPrinterService::loadAutoPrintAfterOrder() const {
  try {
    return prefs_.getDataBool(PrinterPrefKeys::autoPrintAfterOrder);
  } catch (...) {
    return std::nullopt;
  }
}

void BluetoothPosPrinterService::saveAutoPrintAfterOrder(std::optional<bool> value) {
  try {
    if (value)
      prefs_.putBool(PrinterPrefKeys::autoPrintAfterOrder, *value);
    else
      prefs_.removeData(PrinterPrefKeys::autoPrintAfterOrder);
  } catch (...) {
  }
}

bool BluetoothPosPrinterService::loadInvertPrintPolarity() const {
  return prefBool(prefs_, PrinterPrefKeys::invertPolarity);
}

void BluetoothPosPrinterService::saveInvertPrintPolarity(bool value) {
  prefPutBool(prefs_, PrinterPrefKeys::invertPolarity, value);
}

// On unless a stored false says otherwise, so a missing or unreadable setting gives true.
bool BluetoothPosPrinterService::loadAutoOpenDrawerOnCash() const {
  try {
    return prefs_.getDataBool(PrinterPrefKeys::autoOpenDrawerOnCash).value_or(true);
  } catch (...) {
    return true;
  }
}

// ---------------------------------------------------------------- profiles

void BluetoothPosPrinterService::saveProfiles(const QList<PrinterProfile>& profiles) {
  // Replaces the whole stored list, so the caller has to pass every profile that should remain. A
  // list from loadProfiles may lack the profiles of other stations.
  nlohmann::ordered_json array = nlohmann::ordered_json::array();
  for (const PrinterProfile& p : profiles) array.push_back(p.toJson());
  prefPutText(prefs_, PrinterPrefKeys::profiles, QString::fromStdString(array.dump()));
}

// Never returns an empty list, which loadActiveProfile relies on when it takes the first element:
// every fallback, the outer catch included, answers with the seeded profile.
QCoro::Task<QList<PrinterProfile>> BluetoothPosPrinterService::loadProfiles() {
  try {
    const QString text = prefText(prefs_, PrinterPrefKeys::profiles).value_or(QString());
    // Nothing stored yet: the seeded profile is saved and made active, but the configured flag is
    // not set.
    if (text.trimmed().isEmpty()) {
      saveProfiles(seededProfiles());
      saveActiveProfileId(PrinterProfile::seededDefault().id);
      co_return seededProfiles();
    }
    const nlohmann::ordered_json decoded = nlohmann::ordered_json::parse(text.toStdString(), nullptr, false);
    // Text that is not a JSON array is answered with the seeded list and stays in the store as it
    // is. Only an array without a single object in it is overwritten, below.
    if (decoded.is_discarded() || !decoded.is_array()) co_return seededProfiles();
    QList<PrinterProfile> read;
    for (const auto& element : decoded) {
      if (element.is_object()) read.append(PrinterProfile::fromJson(element));
    }
    if (read.isEmpty()) {
      saveProfiles(seededProfiles());
      co_return seededProfiles();
    }
    // The device id is looked up only when some profile is tied to a station. Profiles without a
    // station belong to every till: of one for station A, one for B and one without, till A gets
    // the first and the last. If nothing is left for this till, the full list is returned.
    const bool anyStation = std::any_of(read.begin(), read.end(), [](const PrinterProfile& p) { return p.stationId.has_value(); });
    if (anyStation) {
      const QString device = co_await DeviceIdentity::id(prefs_);
      QList<PrinterProfile> mine;
      for (const PrinterProfile& p : read)
        if (!p.stationId || *p.stationId == device) mine.append(p);
      if (!mine.isEmpty()) co_return mine;
    }
    co_return read;
  } catch (...) {
    co_return seededProfiles();
  }
}

// The stored active id wins, then the first profile marked as default, then the first of the list.
// An active id that matches no loaded profile, for instance one of another station, is passed over
// without an error.
QCoro::Task<PrinterProfile> BluetoothPosPrinterService::loadActiveProfile() {
  const QList<PrinterProfile> profiles = co_await loadProfiles();
  const std::optional<QString> active = loadActiveProfileId();
  if (active) {
    for (const PrinterProfile& p : profiles)
      if (p.id == *active) co_return PrinterProfile(p);
  }
  for (const PrinterProfile& p : profiles)
    if (p.isDefault) co_return PrinterProfile(p);
  co_return PrinterProfile(profiles.first());
}

// The migration runs first, so a till whose flag is unset is judged once by its other settings.
QCoro::Task<bool> BluetoothPosPrinterService::hasConfiguredPrinter() {
  co_await migrateLegacyPrinterConfiguredIfNeeded();
  co_return prefBool(prefs_, PrinterPrefKeys::configured);
}

void BluetoothPosPrinterService::markPrinterConfigured() { prefPutBool(prefs_, PrinterPrefKeys::configured, true); }

// Sets the configured flag when the settings show a printer chosen by hand: a profile with its own
// address, a saved host other than the default, or a saved Bluetooth address. The done mark is
// stored before the check, so the check is not repeated even if it throws.
QCoro::Task<void> BluetoothPosPrinterService::migrateLegacyPrinterConfiguredIfNeeded() {
  if (prefBool(prefs_, PrinterPrefKeys::migrationDone)) co_return;
  prefPutBool(prefs_, PrinterPrefKeys::migrationDone, true);
  if (prefBool(prefs_, PrinterPrefKeys::configured)) co_return;
  try {
    bool byHand = false;
    for (const PrinterProfile& p : co_await loadProfiles()) {
      const QString host = trimmedOf(p.host);
      if (p.transport == PrinterTransport::network) {
        // The default host on the default port is taken for the seeded entry and does not count.
        // The default host on another port does, and an empty host does not, whatever its port.
        if (!host.isEmpty() && (host != kDefaultHost || p.port != kDefaultPort)) byHand = true;
      } else if (!trimmedOf(p.macAddress).isEmpty()) {
        byHand = true;
      }
      if (byHand) break;
    }
    if (!byHand) {
      const QString savedHost = trimmedOf(prefText(prefs_, PrinterPrefKeys::networkHost));
      byHand = !savedHost.isEmpty() && savedHost != kDefaultHost;
    }
    if (!byHand) byHand = !trimmedOf(prefText(prefs_, PrinterPrefKeys::mac)).isEmpty();
    if (byHand) markPrinterConfigured();
  } catch (...) {
  }
}

// ---------------------------------------------------------------- connecting

bool BluetoothPosPrinterService::lanLinkOpen() const { return lan_ && lan_->isOpen(); }

// The link is moved out before the wait, so lan_ is already empty while the old socket closes and
// a second call in that time finds nothing to do. Errors while closing are ignored.
QCoro::Task<void> BluetoothPosPrinterService::closeLanSocket() {
  std::unique_ptr<TcpLink> link = std::move(lan_);
  if (!link) co_return;
  try {
    co_await link->close(kLanCloseMs);
  } catch (...) {
  }
}

// Permission is asked before the radio state, so a till lacking both reports the missing
// permission.
QCoro::Task<void> BluetoothPosPrinterService::ensureBluetoothReady() {
  if (!co_await bluetooth_->permissionGranted())
    throw PrinterException(PrinterErrorCode::permissionDenied, QStringLiteral("Bluetooth permission is required to print."));
  if (!co_await bluetooth_->isEnabled())
    throw PrinterException(PrinterErrorCode::bluetoothDisabled, QStringLiteral("Bluetooth is turned off."));
}

// Makes the profile the till's own. The preferences are written before any connecting, so they
// stay changed even when the connect throws. System and USB printers are only recorded here,
// without a check that they are present; network and Bluetooth printers are connected at once, and
// their failures reach the caller.
QCoro::Task<void> BluetoothPosPrinterService::applyProfile(PrinterProfile profile) {
  markPrinterConfigured();
  saveActiveProfileId(profile.id);
  saveTransport(profile.transport);
  savePaperSize(profile.paperSize);
  switch (profile.transport) {
    case PrinterTransport::system:
      prefPutText(prefs_, PrinterPrefKeys::systemPrinter, trimmedOf(profile.host));
      currentAddress_ = profile.host;
      co_return;
    case PrinterTransport::usb: {
      // The open socket belongs to the network printer used until now and would otherwise stay
      // connected.
      co_await closeLanSocket();
      const QString key = trimmedOf(profile.host);
      prefPutText(prefs_, PrinterPrefKeys::usbPrinter, key);
      currentAddress_ = key;
      co_return;
    }
    case PrinterTransport::network: {
      const QString host = profile.host.value_or(kDefaultHost).trimmed();
      saveNetworkHost(host);
      saveNetworkPort(profile.port);
      const std::optional<QString> target = host;
      const std::optional<int> port = profile.port;
      co_await connectNetwork(target, port);
      co_return;
    }
    case PrinterTransport::bluetooth: {
      const QString mac = trimmedOf(profile.macAddress);
      if (mac.isEmpty())
        throw PrinterException(PrinterErrorCode::printerNotPaired, QStringLiteral("Bluetooth printer MAC is empty."));
      co_await connectPrinter(mac);
      co_return;
    }
  }
}

// Bluetooth is saved as the transport before the checks and stays so after a failure; the address
// is saved only once the printer has connected. It must be among the paired devices, spelled
// exactly the same, letter case included.
QCoro::Task<bool> BluetoothPosPrinterService::connectPrinter(QString mac) {
  co_await closeLanSocket();
  saveTransport(PrinterTransport::bluetooth);
  co_await ensureBluetoothReady();
  const QList<PrinterDevice> paired = co_await bluetooth_->pairedDevices();
  const bool known = std::any_of(paired.begin(), paired.end(), [&mac](const PrinterDevice& d) { return d.address == mac; });
  if (!known) {
    throw PrinterException(PrinterErrorCode::printerNotPaired,
                           QStringLiteral("Printer is not paired with this device. Pair it in system Bluetooth settings first."));
  }
  // Failures that already carry a printer code pass through unchanged. Anything else is kept here
  // and becomes connectionFailed, with its text as the cause.
  std::exception_ptr failure;
  try {
    // Two levels of answer: none means the cap ran out, while a false inside means the plugin
    // answered that it could not connect.
    const std::optional<bool> connected = co_await withTimeout(bluetoothConnectOnce(bluetooth_, mac), kBluetoothConnectMs);
    if (!connected) {
      throw PrinterException(PrinterErrorCode::timeout,
                             QStringLiteral("Connection timeout while trying to connect to printer."));
    }
    if (!*connected) throw PrinterException(PrinterErrorCode::connectionFailed, QStringLiteral("Unable to connect to printer."));
    currentAddress_ = mac;
    prefPutText(prefs_, PrinterPrefKeys::mac, mac);
    co_return true;
  } catch (const PrinterException&) {
    throw;
  } catch (...) {
    failure = std::current_exception();
  }
  throw PrinterException(PrinterErrorCode::connectionFailed, QStringLiteral("Failed to connect to printer."), printFailureText(failure));
}

// A missing host or port is taken from the preferences. The attempt replaces whatever socket was
// open, and every failure past the empty-host check leaves as a PrinterException with the
// underlying text as its cause.
QCoro::Task<bool> BluetoothPosPrinterService::connectNetwork(std::optional<QString> givenHost, std::optional<int> givenPort) {
  const QString host = (givenHost ? *givenHost : loadNetworkHost()).trimmed();
  const int port = givenPort ? *givenPort : loadNetworkPort();
  // Checked before the old socket is closed, so a call with an empty host leaves a working link
  // alone.
  if (host.isEmpty())
    throw PrinterException(PrinterErrorCode::networkUnreachable, QStringLiteral("Network printer host is empty."));
  co_await closeLanSocket();
  // Not awaited: a QCoro task starts running when it is called, so the disconnect goes on beside
  // the network attempt and cannot delay it by more than its start.
  bluetoothQuietDisconnect(bluetooth_);

  std::exception_ptr failure;
  try {
    std::optional<std::unique_ptr<TcpLink>> link = co_await withTimeout(printerAttempt(host, port, lanRoute_), kLanAttemptMs);
    if (!link) throw PrinterAttemptTimeout("connect attempt timed out");
    // Link, address, transport, host and port are recorded only once the connection stands, so a
    // failed attempt does not write them.
    lan_ = std::move(*link);
    currentAddress_ = host + QLatin1Char(':') + QString::number(port);
    saveTransport(PrinterTransport::network);
    saveNetworkHost(host);
    saveNetworkPort(port);
    co_return true;
  } catch (...) {
    failure = std::current_exception();
  }
  // Done outside the handler because a coroutine may not co_await inside a catch block. For the
  // same reason the failure is kept and rethrown below to sort it by type.
  co_await closeLanSocket();
  const QString cause = printFailureText(failure);
  // PrinterAttemptTimeout derives from std::runtime_error, so its handler must stand before that
  // one, or a time-out would be reported as an unreachable host.
  try {
    std::rethrow_exception(failure);
  } catch (const TcpLinkError&) {
    throw PrinterException(PrinterErrorCode::networkUnreachable, unreachableMessage(host, port), cause);
  } catch (const PrinterAttemptTimeout&) {
    throw PrinterException(PrinterErrorCode::timeout, QStringLiteral("Timeout connecting to network printer."), cause);
  } catch (const std::runtime_error&) {
    // A failed name lookup is the socket's kind of failure.
    throw PrinterException(PrinterErrorCode::networkUnreachable, unreachableMessage(host, port), cause);
  } catch (...) {
    throw PrinterException(PrinterErrorCode::connectionFailed, QStringLiteral("Failed to connect to network printer."), cause);
  }
}

// Tries the active profile, then the saved transport, and at the end a paired Bluetooth printer.
// The answer can be false without an exception, for example when a USB printer is not attached.
QCoro::Task<bool> BluetoothPosPrinterService::connectToAvailablePrinter() {
  // Only the network and Bluetooth connects of the active profile pass their
  // answer and failure on; any other failure here falls back to the saved
  // transport below.
  std::optional<PrinterProfile> profile;
  try {
    profile = co_await loadActiveProfile();
  } catch (...) {
  }
  if (profile) {
    switch (profile->transport) {
      case PrinterTransport::system:
        try {
          co_await applyProfile(*profile);
          // A queue that is not there answers false and ends the search; only an exception leads
          // on to the saved transport.
          co_return router_->raw().find(trimmedOf(profile->host)).has_value();
        } catch (...) {
        }
        break;
      case PrinterTransport::usb:
        try {
          co_await applyProfile(*profile);
          co_return usb_->isAttached(trimmedOf(profile->host));
        } catch (...) {
        }
        break;
      case PrinterTransport::network: {
        const std::optional<QString> host = profile->host ? profile->host->trimmed() : loadNetworkHost().trimmed();
        const std::optional<int> port = profile->port;
        co_return co_await connectNetwork(host, port);
      }
      case PrinterTransport::bluetooth: {
        const QString mac = trimmedOf(profile->macAddress);
        // Without an address there is nothing to connect to, so the saved transport gets its turn
        // instead of an error.
        if (!mac.isEmpty()) co_return co_await connectPrinter(mac);
        break;
      }
    }
  }

  // Reached when no profile could be used. A saved system transport has no connect step of its own
  // here and goes on to Bluetooth like the Bluetooth one.
  switch (loadTransport()) {
    case PrinterTransport::network: co_return co_await connectNetwork();
    case PrinterTransport::usb: co_return usb_->isAttached(loadUsbPrinter());
    case PrinterTransport::bluetooth:
    case PrinterTransport::system: break;
  }
  co_await ensureBluetoothReady();
  if (co_await bluetooth_->isConnected()) co_return true;
  const QList<PrinterDevice> paired = co_await scanPrinters();
  if (paired.isEmpty())
    throw PrinterException(PrinterErrorCode::printerNotPaired, QStringLiteral("No paired Bluetooth printer found."));
  // The address last used is preferred, then the saved one. If neither is among the paired
  // devices, for instance because currentAddress_ holds a network "host:port", the first paired
  // device is taken.
  const QString wanted = currentAddress_ ? *currentAddress_ : loadPreferredAddress().value_or(QString());
  QString address = paired.first().address;
  for (const PrinterDevice& d : paired)
    if (d.address == wanted) address = d.address;
  co_return co_await connectPrinter(address);
}

// Lists the devices already paired with the system and starts no radio search. A blank name is
// replaced for display; the address is passed on unchanged.
QCoro::Task<QList<PrinterDevice>> BluetoothPosPrinterService::scanPrinters() {
  co_await ensureBluetoothReady();
  QList<PrinterDevice> out;
  for (const PrinterDevice& d : co_await bluetooth_->pairedDevices()) {
    const QString name = d.name.trimmed();
    out.append(PrinterDevice{name.isEmpty() ? QStringLiteral("Unknown printer") : name, d.address});
  }
  co_return out;
}

// ---------------------------------------------------------------- route choice

QCoro::Task<std::optional<WindowsPrintTarget>> BluetoothPosPrinterService::windowsTarget(std::optional<QString> named) {
  // A named queue is resolved by that name alone. Without a name the router gets the saved queue
  // to choose by, and may answer with none.
  const QString name = trimmedOf(named);
  // Arguments named first: g++ 12 mishandles non-trivial temporaries inside
  // a co_await expression.
  const QString none;
  if (!name.isEmpty()) co_return co_await router_->resolveAsync(name, none);
  // A till set up for another transport must not have its receipts drawn to a system queue that
  // merely happens to exist.
  if (loadTransport() != PrinterTransport::system && co_await hasConfiguredPrinter()) co_return std::nullopt;
  const QString saved = loadSystemPrinter();
  co_return co_await router_->resolveAsync(none, saved);
}

QCoro::Task<std::optional<LanPrinter>> BluetoothPosPrinterService::desktopLanTarget(std::optional<QString> named) {
  // A name is only parsed, with no search, so one that does not read as a LAN printer gives none
  // and printOnce goes on to try it as a queue.
  const QString name = trimmedOf(named);
  if (!name.isEmpty()) co_return LanPrinter::parse(std::optional<QString>(name));
  // The network is searched only for a till that has no printer set up and is not set to a system
  // queue; otherwise the saved transport decides.
  if (loadTransport() == PrinterTransport::system || co_await hasConfiguredPrinter()) co_return std::nullopt;
  std::optional<QString> saved;
  // Read directly rather than through loadNetworkHost, so that the search is told of a host only
  // when one was really saved and not of the default.
  const QString host = trimmedOf(prefText(prefs_, PrinterPrefKeys::networkHost));
  if (!host.isEmpty()) saved = host;
  co_return co_await lanRoute_->autoLan(saved, loadNetworkPort());
}

// ---------------------------------------------------------------- readiness

QCoro::Task<void> BluetoothPosPrinterService::ensureConnected() {
  // Leaves quietly when the till's own printer is ready and throws notConnected when it is not.
  // For system and USB this is only a presence check; for network and Bluetooth it also tries to
  // connect. Missing Bluetooth permission or a radio that is off keep their own codes.
  switch (loadTransport()) {
    case PrinterTransport::system: {
      const QString queue = loadSystemPrinter();
      if (queue.isEmpty() || !(co_await router_->findAsync(queue)))
        throw PrinterException(PrinterErrorCode::notConnected, QStringLiteral("Windows printer not found."));
      co_return;
    }
    case PrinterTransport::usb:
      if (!usb_->isAttached(loadUsbPrinter()))
        throw PrinterException(PrinterErrorCode::notConnected, QStringLiteral("USB printer is not plugged in."));
      co_return;
    case PrinterTransport::network: {
      if (lan_) co_return;
      bool connected = false;
      // The detailed reason is dropped here: whatever connectNetwork threw, the caller sees
      // notConnected.
      try {
        connected = co_await connectNetwork();
      } catch (...) {
        connected = false;
      }
      if (!connected)
        throw PrinterException(PrinterErrorCode::notConnected, QStringLiteral("No active network printer connection."));
      co_return;
    }
    case PrinterTransport::bluetooth: {
      co_await ensureBluetoothReady();
      if (co_await bluetooth_->isConnected()) co_return;
      // Whether the attempt threw or answered is ignored; the plugin's own connection state
      // afterwards decides.
      try {
        co_await connectToAvailablePrinter();
      } catch (...) {
      }
      if (!co_await bluetooth_->isConnected())
        throw PrinterException(PrinterErrorCode::notConnected, QStringLiteral("No active printer connection."));
      co_return;
    }
  }
}

// ---------------------------------------------------------------- printing

PrintPdfOptions BluetoothPosPrinterService::defaultPrintOptions(PrinterPaperSize paper) const {
  PrintPdfOptions o;
  o.pageGapLines = 1;
  o.paperSize = paper;
  o.threshold = 0.55;
  o.invert = loadInvertPrintPolarity();
  o.trim = true;
  o.feedLines = 4;
  o.cut = true;
  o.chunkSize = kSliceBytes;
  o.timeout = std::chrono::seconds(20);
  return o;
}

// Builds the printer bytes on a worker thread and falls back to building them on the calling
// thread when that throws. A second failure there reaches the caller.
QCoro::Task<QByteArray> BluetoothPosPrinterService::thermalPayloadOffUi(std::vector<RasterizedPdfPage> pages,
                                                                        PrintPdfOptions options) {
  std::optional<QByteArray> built;
  try {
    // The pages are captured by copy, so the originals are still whole for the fallback below.
    QFuture<QByteArray> work = QtConcurrent::run([pages, options] { return buildThermalPayload(pages, options); });
    built = co_await work;
  } catch (...) {
    built.reset();
  }
  if (!built) built = buildThermalPayload(pages, options);
  co_return std::move(*built);
}

// Missing options mean the plain PrintPdfOptions values, not those of defaultPrintOptions.
QCoro::Task<void> BluetoothPosPrinterService::printPdfBytes(QByteArray pdf, std::optional<PrintPdfOptions> options,
                                                            std::optional<QString> windowsPrinter) {
  co_await printOnce(std::move(pdf), options.value_or(PrintPdfOptions{}), std::move(windowsPrinter));
}

// The count is kept within 1 to 5: 0 prints one copy and 9 prints five. Each copy is a complete
// printOnce with its own choice of route and its own beforeFirstByte call, so a failure on the
// second copy stops the rest with the first already printed.
QCoro::Task<void> BluetoothPosPrinterService::printPdfBytesCopies(QByteArray pdf, PrintPdfOptions options, int copies,
                                                                  BeforeFirstByte beforeFirstByte) {
  const int n = std::clamp(copies, 1, 5);
  const std::optional<QString> noQueue;
  for (int i = 0; i < n; ++i) co_await printOnce(pdf, options, noQueue, beforeFirstByte);
}

// Chooses one route and sends the job there: LAN target, system queue or the till's own transport,
// in that order. A till with a configured network printer and no name given gets none from both
// searches and prints through its own socket; a till without a configured printer uses what the
// searches find, and throws if they find nothing.
QCoro::Task<void> BluetoothPosPrinterService::printOnce(QByteArray pdf, PrintPdfOptions options,
                                                        std::optional<QString> windowsPrinter,
                                                        BeforeFirstByte beforeFirstByte) {
  const QString named = trimmedOf(windowsPrinter);
  const std::optional<QString> name = named.isEmpty() ? std::nullopt : std::optional<QString>(named);

  const std::optional<LanPrinter> lanTarget = co_await desktopLanTarget(name);
  std::optional<WindowsPrintTarget> queue;
  if (!lanTarget) queue = co_await windowsTarget(name);
  if (!lanTarget && !queue) {
    // A given name that leads nowhere is an error even when the till has a printer of its own, so
    // the job does not come out somewhere else. Without a name, only a configured printer that is
    // not a system queue may take over.
    if (name || loadTransport() == PrinterTransport::system || !(co_await hasConfiguredPrinter()))
      throw PrinterException(PrinterErrorCode::notConnected, QStringLiteral("No printer found on this PC or its network."));
  }
  // Checked before the queue's kind, so that neither an office nor a thermal queue with a known
  // problem is sent anything.
  if (queue && queue->problem) {
    throw PrinterException(PrinterErrorCode::notConnected, QStringLiteral("Windows printer \"") + queue->name() +
                                                               QStringLiteral("\" is not available (") +
                                                               windowsPrinterProblemName(*queue->problem) +
                                                               QStringLiteral(")."));
  }
  // An office printer gets the PDF itself. The steps below would make ESC/POS bytes, which are
  // meant for receipt printers.
  if (queue && queue->kind == WindowsPrinterKind::office) {
    // Awaited before the job is handed over; if it throws, nothing is printed.
    if (beforeFirstByte) co_await beforeFirstByte();
    std::optional<QString> failure;
    try {
      co_await router_->printOffice(queue->name(), pdf);
    } catch (const std::exception& e) {
      failure = QString::fromUtf8(e.what());
    }
    if (failure) {
      throw PrinterException(PrinterErrorCode::printFailed, QStringLiteral("Windows printer \"") + queue->name() +
                                                                QStringLiteral("\" did not take the job."),
                             failure);
    }
    co_return;
  }
  const bool own = !lanTarget && !queue;
  if (own) co_await ensureConnected();
  std::optional<QString> queueName;
  if (queue) queueName = queue->name();
  // Comes before the costly page rendering, and after the route is known, because the check needs
  // the queue name or, without one, the saved transport.
  if (!lanTarget) co_await refuseTsplTarget(queueName);

  std::vector<RasterizedPdfPage> pages =
      co_await rasterizer_.rasterizeOffUi(pdf, PrinterPaperSizeX::dotsWidth(options.paperSize));
  if (pages.empty())
    throw PrinterException(PrinterErrorCode::pdfConversionFailed, QStringLiteral("PDF has no pages to print."));
  const QByteArray payload = co_await thermalPayloadOffUi(std::move(pages), options);
  // Called as late as possible: pages and bytes are ready, so a failure in making them ends the
  // job before this is reached.
  if (beforeFirstByte) co_await beforeFirstByte();

  if (lanTarget) {
    std::optional<LanWriteError> failure;
    try {
      co_await lanRoute_->writeLan(*lanTarget, payload);
    } catch (const LanWriteError& e) {
      failure = e;
    }
    if (failure) {
      // Bytes the printer may already have printed must not read as a print
      // that never started: a retry would print the receipt twice.
      throw PrinterException(failure->bytesHandedOver() ? PrinterErrorCode::partialWrite : PrinterErrorCode::networkUnreachable,
                             unreachableMessage(lanTarget->host, lanTarget->port), failure->message());
    }
    co_return;
  }
  if (queue) {
    co_await writeSystemQueue(queue->name(), payload);
    co_return;
  }
  // Only the till's own transport is left here, and ensureConnected has already passed for it.
  co_await writeBytesChunked(payload, options.timeout.count());
}

// Prints on the till's own transport alone, without the search for LAN printers and queues that
// printOnce makes. The empty name makes the label-printer check look at the saved printer.
QCoro::Task<void> BluetoothPosPrinterService::printTextTicket(QStringList lines, std::optional<QByteArray> logo,
                                                              PrintPdfOptions options) {
  co_await ensureConnected();
  co_await refuseTsplTarget(std::nullopt);
  const QByteArray bytes = buildTextTicket(lines, logo, options, lineDrawer_);
  co_await writeBytesChunked(bytes, 20'000);
}

// Once the spooler has started the document, a failure is partialWrite, because part of it may
// come out; before that it is ioError, and nothing was printed.
QCoro::Task<void> BluetoothPosPrinterService::writeSystemQueue(QString queue, QByteArray bytes) {
  std::optional<PrintSpoolerError> failure;
  try {
    const QString job = QStringLiteral("Velmora POS");
    co_await router_->writeRawAsync(queue, bytes, job);
  } catch (const PrintSpoolerError& e) {
    failure = e;
  } catch (const std::exception& e) {
    failure = PrintSpoolerError(QString::fromUtf8(e.what()));
  }
  if (failure) {
    throw PrinterException(failure->documentStarted() ? PrinterErrorCode::partialWrite : PrinterErrorCode::ioError,
                           QStringLiteral("Windows printer write failed."), failure->message());
  }
}

// Sends by the transport saved at this moment and expects ensureConnected to have run before.
// Empty input ends without touching a printer.
QCoro::Task<void> BluetoothPosPrinterService::writeBytesChunked(QByteArray bytes, qint64 timeoutMs) {
  if (bytes.isEmpty()) co_return;
  switch (loadTransport()) {
    case PrinterTransport::system: {
      const QString queue = loadSystemPrinter();
      // Raw bytes would reach an office printer as text or commands it does not know, so the job
      // is refused before it is queued.
      if (co_await officeQueueRefusesRaw(router_, queue))
        throw PrinterException(PrinterErrorCode::printFailed, QStringLiteral("Office printer cannot take raw ESC/POS."));
      co_await writeSystemQueue(queue, bytes);
      co_return;
    }
    case PrinterTransport::usb:
      co_await usb_->write(bytes, kUsbSliceBytes, timeoutMs);
      co_return;
    case PrinterTransport::network:
      co_await writeLanSocket(bytes, timeoutMs);
      co_return;
    case PrinterTransport::bluetooth:
      co_await writeBluetooth(bytes, timeoutMs);
      co_return;
  }
}

// Queues the bytes in slices and then waits once for the whole job to be flushed, so the time
// limit covers the job and not a single slice.
QCoro::Task<void> BluetoothPosPrinterService::writeLanSocket(QByteArray bytes, qint64 timeoutMs) {
  if (!lan_)
    throw PrinterException(PrinterErrorCode::notConnected, QStringLiteral("No active network printer connection."));
  TcpLink* link = lan_.get();
  // The link's counter runs on over earlier jobs, so only its growth tells about this one: from
  // 5000 to 5000 nothing was handed over, from 5000 to 6000 a part was, and the failure becomes
  // partialWrite.
  const qint64 before = link->handedOver();
  std::optional<TcpLinkError> failure;
  try {
    for (qsizetype at = 0; at < bytes.size(); at += kSliceBytes) link->write(bytes.mid(at, kSliceBytes));
    co_await link->flushAcknowledged(timeoutMs);
  } catch (const TcpLinkError& e) {
    failure = e;
  }
  if (!failure) co_return;
  const bool handed = link->handedOver() > before;
  // A link that failed is not used again: with lan_ empty, the next ensureConnected opens a new
  // one. The count above has to be read first, since closing destroys the link.
  co_await closeLanSocket();
  if (failure->kind() == TcpLinkError::Kind::timeout) {
    throw PrinterException(handed ? PrinterErrorCode::partialWrite : PrinterErrorCode::timeout,
                           QStringLiteral("Write timeout while printing to network printer."), failure->message());
  }
  throw PrinterException(handed ? PrinterErrorCode::partialWrite : PrinterErrorCode::printFailed,
                         QStringLiteral("Failed while sending bytes to network printer."), failure->message());
}

// Sends slice by slice, each only after the printer took the one before, so the time limit applies
// to each slice and a long receipt may take longer in total.
QCoro::Task<void> BluetoothPosPrinterService::writeBluetooth(QByteArray bytes, qint64 timeoutMs) {
  bool anySlice = false;
  for (qsizetype at = 0; at < bytes.size(); at += kSliceBytes) {
    std::optional<PrinterException> failure;
    try {
      const QByteArray slice = bytes.mid(at, kSliceBytes);
      const std::optional<bool> taken = co_await withTimeout(bluetoothSliceOnce(bluetooth_, slice), timeoutMs);
      if (!taken) {
        failure = PrinterException(PrinterErrorCode::timeout, QStringLiteral("Write timeout while printing to Bluetooth device."));
      } else if (!*taken) {
        failure = PrinterException(PrinterErrorCode::printFailed, QStringLiteral("Printer rejected print bytes."));
      }
    } catch (const PrinterException& e) {
      failure = e;
    } catch (const std::exception& e) {
      failure = PrinterException(PrinterErrorCode::printFailed, QStringLiteral("Failed while sending bytes to printer."),
                                 QString::fromUtf8(e.what()));
    }
    if (failure) {
      // If the first slice fails, the failure keeps its own code; after a slice was taken it
      // becomes partialWrite, with the original failure as the cause.
      if (anySlice) throw PrinterException(PrinterErrorCode::partialWrite, failure->message(), failure->toString());
      throw *failure;
    }
    anySlice = true;
  }
}

// Throws unsupportedPrinter when the target is also described by a TSPL profile of the same
// transport. The target is the named queue or, without one, the saved printer. Any other error
// inside, such as an unreadable setting, is swallowed, so the check cannot itself stop a receipt.
QCoro::Task<void> BluetoothPosPrinterService::refuseTsplTarget(std::optional<QString> windowsName) {
  try {
    const QString queueName = trimmedOf(windowsName);
    const PrinterTransport transport = !queueName.isEmpty() ? PrinterTransport::system : loadTransport();
    QString identity;
    switch (transport) {
      case PrinterTransport::system: identity = !queueName.isEmpty() ? queueName : loadSystemPrinter(); break;
      case PrinterTransport::usb: identity = loadUsbPrinter(); break;
      case PrinterTransport::network:
        identity = trimmedOf(prefText(prefs_, PrinterPrefKeys::networkHost)) + QLatin1Char(':') +
                   QString::number(loadNetworkPort());
        break;
      case PrinterTransport::bluetooth: identity = loadPreferredAddress().value_or(QString()); break;
    }
    identity = identity.trimmed();
    // With no saved address there is nothing to compare, and the connecting code reports the
    // missing printer.
    if (identity.isEmpty()) co_return;
    const QList<PrinterProfile> profiles = co_await loadProfiles();
    for (const PrinterProfile& p : profiles) {
      // Only a TSPL profile of the same transport is compared, so a label printer saved for USB
      // does not block a network target.
      if (!p.isTspl() || p.transport != transport) continue;
      QString theirs;
      switch (transport) {
        case PrinterTransport::system:
        case PrinterTransport::usb: theirs = trimmedOf(p.host); break;
        case PrinterTransport::network: theirs = trimmedOf(p.host) + QLatin1Char(':') + QString::number(p.port); break;
        case PrinterTransport::bluetooth: theirs = trimmedOf(p.macAddress); break;
      }
      theirs = theirs.trimmed();
      // USB keys may differ as text and still mean one device, so they get a second comparison by
      // their parts.
      const bool same = theirs.compare(identity, Qt::CaseInsensitive) == 0 ||
                        (transport == PrinterTransport::usb && sameUsbDevice(theirs, identity));
      if (same) throw PrinterException(PrinterErrorCode::unsupportedPrinter, QStringLiteral("This printer is a TSPL label printer: labels only."));
    }
  } catch (const PrinterException&) {
    throw;
  } catch (...) {
  }
}

// Chooses its route as printOnce does for a job without a name, then sends a few bytes instead of
// a receipt. An office queue, or one with a problem, is an error here, because the pulse needs a
// thermal printer that takes raw bytes.
QCoro::Task<void> BluetoothPosPrinterService::kickCashDrawer(DrawerPin pin) {
  const std::optional<QString> unnamed;
  const std::optional<LanPrinter> lanTarget = co_await desktopLanTarget(unnamed);
  std::optional<WindowsPrintTarget> queue;
  if (!lanTarget) queue = co_await windowsTarget(unnamed);
  if (!lanTarget && !queue) {
    // Nothing found and nothing set up: the seeded address is no printer
    // of this till's, so it is not pulsed.
    const bool configured = co_await hasConfiguredPrinter();
    if (loadTransport() == PrinterTransport::system || !configured)
      throw PrinterException(PrinterErrorCode::notConnected, QStringLiteral("No printer found on this PC or its network."));
    co_await ensureConnected();
  }
  if (!lanTarget) {
    std::optional<QString> queueName;
    if (queue) queueName = queue->name();
    co_await refuseTsplTarget(queueName);
  }
  // ESC @ resets the printer first, so that settings or an unfinished command left by an earlier
  // job do not affect the pulse.
  const QByteArray bytes = QByteArray("\x1B\x40", 2) + DrawerBytes::pulse(pin);
  if (lanTarget) {
    std::optional<QString> failure;
    try {
      co_await lanRoute_->writeLan(*lanTarget, bytes);
    } catch (const std::exception& e) {
      failure = QString::fromUtf8(e.what());
    }
    if (failure)
      throw PrinterException(PrinterErrorCode::networkUnreachable, unreachableMessage(lanTarget->host, lanTarget->port),
                             failure);
    co_return;
  }
  // Neither search found a target, so the till's own transport is used, made ready by
  // ensureConnected above.
  if (!queue) {
    co_await writeBytesChunked(bytes, 5'000);
    co_return;
  }
  if (!queue->problem && queue->kind == WindowsPrinterKind::thermal) {
    std::optional<QString> failure;
    try {
      const QString job = QStringLiteral("Velmora POS");
      const QString queueName = queue->name();
      co_await router_->writeRawAsync(queueName, bytes, job);
    } catch (const std::exception& e) {
      failure = QString::fromUtf8(e.what());
    }
    if (failure) throw PrinterException(PrinterErrorCode::ioError, QStringLiteral("Windows printer write failed."), failure);
    co_return;
  }
  throw PrinterException(PrinterErrorCode::notConnected, QStringLiteral("Windows printer \"") + queue->name() +
                                                             QStringLiteral("\" cannot open the drawer."));
}

// Vendor and product must agree, and the serial numbers too when both keys have one. Keys with
// serials A1 and B2 are two printers; A1 and an empty serial count as the same. A text that is no
// USB key matches nothing.
bool BluetoothPosPrinterService::sameUsbDevice(const QString& a, const QString& b) {
  const std::optional<UsbPrinterKey> ka = AndroidUsbPrinter::parseKey(a);
  const std::optional<UsbPrinterKey> kb = AndroidUsbPrinter::parseKey(b);
  if (!ka || !kb) return false;
  if (ka->vendorId != kb->vendorId || ka->productId != kb->productId) return false;
  if (!ka->serial.isEmpty() && !kb->serial.isEmpty()) return ka->serial == kb->serial;
  return true;
}

}  // namespace vel
