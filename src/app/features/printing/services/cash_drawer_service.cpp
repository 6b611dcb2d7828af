/*
 * Opens the cash drawer by sending a pulse through a receipt printer. A kick first waits its turn
 * in the pulse lane, then settles the printer profile and the pin from the saved preferences,
 * takes the printer service's session lane, and lets send() choose the path. What happens on that
 * path comes back either as a state or as an exception, and kickOnce() turns both into a
 * DrawerKick and logs it. The printer choice, the pins and the log are all kept in the same
 * preference store, the last two as JSON text. The lanes are taken in the order pulse, then
 * session.
 */
#include "features/printing/services/cash_drawer_service.h"

#include <QtCore/QDateTime>
#include <QtNetwork/QHostAddress>


#include <exception>
#include <nlohmann/json.hpp>

#include "core/async/async_lane.h"
#include "core/async/async.h"
#include "core/helpers/cache_helper.h"
#include "core/time/clock.h"
#include "features/printing/services/bluetooth_pos_printer_service.h"
#include "features/printing/services/lan/lan_print_route.h"
#include "features/printing/services/lan/tcp_link.h"
#include "features/printing/services/spooler/windows_print_router.h"

namespace vel {

// These names are stored in the drawer log, so renaming one makes new entries differ from those
// already saved. A value outside the enum also reads as "unknown".
QString drawerOpenStateName(DrawerOpenState state) {
  switch (state) {
    case DrawerOpenState::opened: return QStringLiteral("opened");
    case DrawerOpenState::notOpened: return QStringLiteral("notOpened");
    case DrawerOpenState::unknown: break;
  }
  return QStringLiteral("unknown");
}

namespace {

using DrawerJson = nlohmann::ordered_json;

// Reads the saved pins as a map from profile key to whole number. Missing text, broken JSON or a
// value that is not an object gives an empty map, because the parser is told not to throw. A
// fraction is cut to its whole part: {"a":5.9,"b":"5"} gives {"a":5}.
DrawerJson drawerPinsObject(const CacheHelper& prefs) {
  DrawerJson out = DrawerJson::object();
  try {
    const std::optional<QString> text = prefs.getDataString(CashDrawerPrefKeys::pins);
    if (!text) return out;
    const DrawerJson parsed = DrawerJson::parse(text->toStdString(), nullptr, false);
    if (!parsed.is_object()) return out;
    for (auto it = parsed.begin(); it != parsed.end(); ++it) {
      // Only numbers count: the text "5" is dropped.
      if (it.value().is_number()) out[it.key()] = it.value().is_number_integer() ? it.value().get<qint64>()
                                                                                 : qint64(it.value().get<double>());
    }
  } catch (...) {
  }
  return out;
}

// Pulses sent without a printer profile share one pin entry, "_auto".
QString drawerPinKey(const std::optional<QString>& profileId) {
  return profileId ? *profileId : QStringLiteral("_auto");
}

// The last byte received, when it is a status byte.
std::optional<quint8> drawerStatusOf(const QByteArray& reply) {
  if (reply.isEmpty()) return std::nullopt;
  const quint8 b = quint8(reply.back());
  if (!DrawerBytes::isStatus(b)) return std::nullopt;
  return b;
}

// The link is borrowed, so the caller must keep it alive until this completes. Draining comes
// before the query, otherwise an older byte could be taken for the answer. An empty reply, or one
// whose last byte is not a status byte, gives nullopt.
QCoro::Task<std::optional<quint8>> drawerReadStatus(TcpLink* link) {
  co_await link->read(0);  // whatever arrived before this query
  link->write(DrawerBytes::statusQuery());
  co_await link->flush(CashDrawerService::kQueryFlushMs);
  const QByteArray reply = co_await link->read(CashDrawerService::kReplyMs);
  co_return drawerStatusOf(reply);
}

QCoro::Task<std::unique_ptr<TcpLink>> drawerOpenLink(QHostAddress address, quint16 port,
                                                     std::optional<QHostAddress> source) {
  co_return co_await TcpLink::open(address, port, source, CashDrawerService::kConnectMs);
}

}  // namespace

CashDrawerService::CashDrawerService(CacheHelper& prefs, std::shared_ptr<BluetoothPosPrinterService> printer,
                                     std::shared_ptr<WindowsPrintRouter> router, std::shared_ptr<LanPrintRoute> lan)
    : prefs_(prefs), printer_(std::move(printer)), router_(std::move(router)), lan_(std::move(lan)) {}

CashDrawerService::~CashDrawerService() = default;

bool CashDrawerService::autoOpenOnCash() { return printer_->loadAutoOpenDrawerOnCash(); }

// ---------------------------------------------------------------- preferences

std::optional<QString> CashDrawerService::loadPrinterId() const {
  // A blank saved id counts as no choice, which lets target() fall back to the active profile.
  try {
    const QString id = prefs_.getDataString(CashDrawerPrefKeys::printerId).value_or(QString()).trimmed();
    if (id.isEmpty()) return std::nullopt;
    return id;
  } catch (...) {
    return std::nullopt;
  }
}

void CashDrawerService::savePrinterId(const std::optional<QString>& id) {
  try {
    const QString trimmed = id.value_or(QString()).trimmed();
    // A blank id removes the key instead of storing empty text.
    if (trimmed.isEmpty())
      prefs_.removeData(CashDrawerPrefKeys::printerId);
    else
      prefs_.putString(CashDrawerPrefKeys::printerId, trimmed);
  } catch (...) {
  }
}

// Pin 2 is the default: for a profile with no entry and for any saved number other than 5. The
// contains() test must come first, since indexing a const JSON object with a missing key is
// undefined.
DrawerPin CashDrawerService::loadPin(const std::optional<QString>& profileId) const {
  const DrawerJson pins = drawerPinsObject(prefs_);
  const std::string key = drawerPinKey(profileId).toStdString();
  if (pins.contains(key) && pins[key].get<qint64>() == 5) return DrawerPin::pin5;
  return DrawerPin::pin2;
}

void CashDrawerService::savePin(const std::optional<QString>& profileId, DrawerPin pin) {
  try {
    // The whole map is read, changed and written back, so the pins of other profiles are kept.
    // Entries that are not numbers are lost on the first save.
    DrawerJson pins = drawerPinsObject(prefs_);
    pins[drawerPinKey(profileId).toStdString()] = drawerPinNumber(pin);
    prefs_.putString(CashDrawerPrefKeys::pins, QString::fromStdString(pins.dump()));
  } catch (...) {
  }
}

// ---------------------------------------------------------------- the drawer printer

QCoro::Task<QList<PrinterProfile>> CashDrawerService::candidates() {
  // LAN and system queue profiles qualify at any time, as send() can reach them by host or queue
  // name. A profile on another transport qualifies only while active, because its pulse goes
  // through the printer service's own link.
  QList<PrinterProfile> out;
  try {
    const bool configured = co_await printer_->hasConfiguredPrinter();
    if (!configured) co_return out;
    const QList<PrinterProfile> profiles = co_await printer_->loadProfiles();
    const std::optional<QString> active = printer_->loadActiveProfileId();
    for (const PrinterProfile& p : profiles)
      if ((active && p.id == *active) || p.transport == PrinterTransport::network ||
          p.transport == PrinterTransport::system)
        out.append(p);
  } catch (...) {
    out.clear();
  }
  co_return out;
}

// The saved drawer printer wins while it is still a candidate. If it was deleted, or uses another
// transport and is no longer active, the active profile drives the drawer. Nullopt means that no
// printer is configured or that a lookup failed, and send() then looks for a printer without a
// profile.
QCoro::Task<std::optional<PrinterProfile>> CashDrawerService::target() {
  try {
    const bool configured = co_await printer_->hasConfiguredPrinter();
    if (!configured) co_return std::nullopt;
    if (const std::optional<QString> saved = loadPrinterId()) {
      const QList<PrinterProfile> all = co_await candidates();
      for (const PrinterProfile& p : all)
        if (p.id == *saved) co_return std::optional<PrinterProfile>(p);
    }
    const PrinterProfile active = co_await printer_->loadActiveProfile();
    co_return std::optional<PrinterProfile>(active);
  } catch (...) {
  }
  co_return std::nullopt;
}

// ---------------------------------------------------------------- kicking

QCoro::Task<DrawerKick> CashDrawerService::kick(QString source, std::optional<DrawerPin> pin, bool readStatus) {
  // One pulse at a time, in the order asked; the lane's state is shared, so
  // a waiting pulse holds it whatever becomes of the service.
  AsyncLane::Turn turn = co_await pulses_.take();
  DrawerKick outcome;
  try {
    outcome = co_await kickOnce(source, pin, readStatus);
  } catch (...) {
    outcome.sent = false;
    outcome.state = DrawerOpenState::unknown;
  }
  co_return outcome;
}

QCoro::Task<DrawerKick> CashDrawerService::kickOnce(QString source, std::optional<DrawerPin> pin, bool readStatus) {
  const std::optional<PrinterProfile> drawer = co_await target();
  std::optional<QString> id;
  if (drawer) id = drawer->id;
  // A pin given by the caller overrides the saved one for this pulse only; nothing is saved.
  const DrawerPin usedPin = pin ? *pin : loadPin(id);
  DrawerKick outcome;
  outcome.pin = usedPin;
  outcome.printerId = id;
  // Declared outside the try block and passed by pointer, so that its value survives the exception
  // send() throws for an office queue.
  bool windowsDriver = false;
  try {
    // The pulse may go through the printer service's own connection, or
    // close it: never in the middle of another print on it.
    const std::shared_ptr<BluetoothPosPrinterService> printer = printer_;
    // The turn is scoped to the try block, so the log is written after it ends. The local shared
    // pointer is declared before it and therefore outlives it, which keeps the printer service and
    // its lane alive until then.
    AsyncLane::Turn session = co_await printer->sessionLane().take();
    outcome.state = co_await send(drawer, usedPin, readStatus, &windowsDriver);
    outcome.sent = true;
  } catch (...) {
    outcome.sent = false;
    outcome.state = DrawerOpenState::unknown;
    outcome.windowsDriver = windowsDriver;
  }
  log(source, drawer, outcome);
  co_return outcome;
}

// Resolves the queue again by name right before writing, and throws if it is gone, reports a
// problem or belongs to an office driver.
QCoro::Task<void> CashDrawerService::sendRaw(QString queue, DrawerPin pin, bool* windowsDriver) {
  const QString none;
  const std::optional<WindowsPrintTarget> resolved = co_await router_->resolveAsync(queue, none);
  if (!resolved) throw std::runtime_error("the drawer's queue was not found");
  if (resolved->problem) throw std::runtime_error("the drawer's queue has a problem");
  // The flag must be set before the throw, since kickOnce() reads it in its catch block.
  if (resolved->kind == WindowsPrinterKind::office) {
    *windowsDriver = true;
    throw std::runtime_error("an office driver cannot pass the drawer pulse");
  }
  const QString name = resolved->name();
  const QByteArray bytes = DrawerBytes::pulse(pin);
  const QString job = kJobName;
  co_await router_->writeRawAsync(name, bytes, job);
}

QCoro::Task<DrawerOpenState> CashDrawerService::send(std::optional<PrinterProfile> drawer, DrawerPin pin,
                                                     bool readStatus, bool* windowsDriver) {
  // With no profile the order is a desktop LAN printer, then a system queue, then the printer
  // service's own link. Only the queue is written from here, through sendRaw(), so that an office
  // driver is reported. None of the three reads the sensor, so the state is unknown.
  if (!drawer) {
    const std::optional<QString> unnamed;
    const std::optional<LanPrinter> lanTarget = co_await printer_->desktopLanTarget(unnamed);
    if (lanTarget) {
      co_await printer_->kickCashDrawer(pin);
      co_return DrawerOpenState::unknown;
    }
    const std::optional<WindowsPrintTarget> queue = co_await printer_->windowsTarget(unnamed);
    if (!queue) {
      co_await printer_->kickCashDrawer(pin);
      co_return DrawerOpenState::unknown;
    }
    const QString queueName = queue->name();
    co_await sendRaw(queueName, pin, windowsDriver);
    co_return DrawerOpenState::unknown;
  }
  const QString host = drawer->host.value_or(QString()).trimmed();
  // An unset active id compares unequal to every profile id.
  const bool active = printer_->loadActiveProfileId() == std::optional<QString>(drawer->id);
  if (drawer->transport == PrinterTransport::network && !host.isEmpty()) {
    // The printer service's pulse returns no drawer state, so it is enough only when no reading
    // was asked for.
    if (active && !readStatus) {
      co_await printer_->kickCashDrawer(pin);
      co_return DrawerOpenState::unknown;
    }
    // The printer service's own open connection would hold the printer.
    if (active) co_await printer_->closeLanSocket();
    // C++ does not allow co_await inside a catch block. The exception is kept here so that the
    // fallback pulse can be awaited after the handler has ended.
    std::exception_ptr failure;
    try {
      const std::optional<QString> source = co_await lan_->sourceFor(host);
      const DrawerOpenState state = co_await kickLan(host, drawer->port, source, pin, readStatus);
      co_return state;
    } catch (...) {
      failure = std::current_exception();
    }
    // Only the active printer may fall back to the printer service's link. For another profile
    // that link would pulse a different printer, so the failure goes to the caller.
    if (!active) std::rethrow_exception(failure);
    co_await printer_->kickCashDrawer(pin);
    co_return DrawerOpenState::unknown;
  }
  if (drawer->transport == PrinterTransport::system) {
    if (host.isEmpty()) throw std::runtime_error("the drawer's queue has no name");
    co_await sendRaw(host, pin, windowsDriver);
    co_return DrawerOpenState::unknown;
  }
  // Reached by the remaining transports and by a network profile whose host is blank.
  co_await printer_->kickCashDrawer(pin);
  co_return DrawerOpenState::unknown;
}

QCoro::Task<DrawerOpenState> CashDrawerService::kickLan(QString host, int port, std::optional<QString> source,
                                                        DrawerPin pin, bool readStatus) {
  const QHostAddress address(host);
  // QHostAddress parses literal IP addresses only and does no name lookup, so a host name ends
  // here as a null address.
  if (address.isNull()) throw TcpLinkError(TcpLinkError::Kind::socket, QStringLiteral("not an address: ") + host);
  // Checked before the cast to quint16, which would turn 65536 into 0.
  if (port < 1 || port > 65535) throw TcpLinkError(TcpLinkError::Kind::socket, QStringLiteral("port out of range"));
  std::optional<QHostAddress> from;
  if (source) from = QHostAddress(*source);
  // The 4,000 ms limit covers the whole attempt and sits above the 3,000 ms connect limit inside
  // it. An empty result means that the outer limit ran out.
  std::optional<std::unique_ptr<TcpLink>> opened =
      co_await withTimeout(drawerOpenLink(address, quint16(port), from), kAttemptMs);
  if (!opened) throw TcpLinkError(TcpLinkError::Kind::timeout, QStringLiteral("drawer connection timed out"));
  std::unique_ptr<TcpLink> link = std::move(*opened);

  std::optional<quint8> before;
  // A missing first reading does not stop the pulse; it only leaves the state unknown and skips
  // the second reading.
  if (readStatus) before = co_await drawerReadStatus(link.get());
  link->write(DrawerBytes::pulse(pin));
  co_await link->flush(kPulseFlushMs);
  DrawerOpenState state = DrawerOpenState::unknown;
  if (readStatus && before) {
    // The drawer needs time to move; a query sent at once could still see the old sensor level.
    co_await Clock::sleep(kSettleMs);
    const std::optional<quint8> after = co_await drawerReadStatus(link.get());
    // Only a change counts, in either direction, so it does not matter which level means open.
    // Equal readings give notOpened, also for a drawer that already stood open.
    if (after)
      state = DrawerBytes::sensor(*before) != DrawerBytes::sensor(*after) ? DrawerOpenState::opened
                                                                         : DrawerOpenState::notOpened;
  }
  co_return state;
}

// Appends one entry to the saved JSON array and drops entries from the front beyond kMaxLog: with
// 50 saved, the new one pushes out the oldest. Text that is not an array is replaced by a fresh
// log. Any exception is swallowed, so logging cannot change the outcome of a pulse.
void CashDrawerService::log(const QString& source, const std::optional<PrinterProfile>& drawer,
                            const DrawerKick& outcome) {
  try {
    DrawerJson entries = DrawerJson::array();
    if (const std::optional<QString> text = prefs_.getDataString(CashDrawerPrefKeys::log)) {
      const DrawerJson parsed = DrawerJson::parse(text->toStdString(), nullptr, false);
      if (parsed.is_array()) entries = parsed;
    }
    DrawerJson entry = DrawerJson::object();
    entry["at"] = Clock::now().toLocalTime().toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzz")).toStdString();
    entry["source"] = source.toStdString();
    // A pulse sent without a profile is logged with a null printer.
    entry["printer"] = drawer ? DrawerJson(drawer->name.toStdString()) : DrawerJson();
    entry["pin"] = drawerPinNumber(outcome.pin);
    entry["sent"] = outcome.sent;
    entry["state"] = drawerOpenStateName(outcome.state).toStdString();
    if (outcome.windowsDriver) entry["windows_driver"] = true;
    entries.push_back(std::move(entry));
    while (entries.size() > size_t(kMaxLog)) entries.erase(entries.begin());
    // Not awaited: neither the caller nor the next pulse waits for the log.
    prefs_.putString(CashDrawerPrefKeys::log, QString::fromStdString(entries.dump()));
  } catch (...) {
  }
}

}  // namespace vel
