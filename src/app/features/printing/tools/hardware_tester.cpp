/*
 * Turns each request into an exchange with a device service, then maps the answer, or an exception
 * caught on the way, to a translation key with optional parameters. Receipt printers need the most
 * care, because testing one can change the active printer: the code takes the printer's session
 * lane, remembers the active profile, prints, and puts that profile back. Label printers leave
 * through their own port before any of that. The later steps of the other tests hang on earlier
 * answers: a drawer pulse must be sent before it is logged, and a kitchen screen must be online
 * before it gets a ticket.
 */
#include "features/printing/tools/hardware_tester.h"

#include <QtCore/QDateTime>
#include <QtCore/QLocale>
#include <QtCore/QPointer>

#include <QCoroTask>
#include <nlohmann/json.hpp>

#include "core/async/async_lane.h"
#include "core/i18n/app_i18n.h"
#include "core/observability/report_caught.h"
#include "core/time/clock.h"
#include "features/printing/models/drawer_kick.h"
#include "features/printing/scan/kitchen_presence_service.h"
#include "features/printing/services/bluetooth_pos_printer_service.h"
#include "features/printing/services/cash_drawer_service.h"
#include "features/printing/services/store_logo_cache.h"
#include "features/printing/tools/hw_test_ports.h"

namespace vel {

namespace {

// The key is read as Latin-1, which is exact for the ASCII keys used here; wording in any language
// belongs in the text tables.
HwTestResult hwResult(bool ok, const char* key, QMap<QString, QString> params = {}) {
  return HwTestResult{ok, QString::fromLatin1(key), std::move(params)};
}

// The error case and any value outside the enum share the general key after the switch. With no
// default label, a compiler can still warn about a newly added issue that has no case.
const char* tsplIssueKey(TsplIssue issue) {
  switch (issue) {
    case TsplIssue::headOpen: return "hwHub.tspl.statusHeadOpen";
    case TsplIssue::paperJam: return "hwHub.tspl.statusPaperJam";
    case TsplIssue::outOfPaper: return "hwHub.tspl.statusOutOfPaper";
    case TsplIssue::outOfRibbon: return "hwHub.tspl.statusOutOfRibbon";
    case TsplIssue::paused: return "hwHub.tspl.statusPaused";
    case TsplIssue::error: break;
  }
  return "hwHub.tspl.statusError";
}

QString hwTransportLabel(PrinterTransport t) {
  switch (t) {
    case PrinterTransport::bluetooth: return QStringLiteral("Bluetooth");
    case PrinterTransport::network: return QStringLiteral("Network (LAN)");
    case PrinterTransport::system: return QStringLiteral("USB / Windows printer");
    case PrinterTransport::usb: break;
  }
  return QStringLiteral("USB (Android)");
}

}  // namespace

QStringList HardwareTester::testTicketLines(const PrinterProfile& profile, const QString& brandWebAddress,
                                            const QDateTime& now) {
  // Any size other than 58 mm counts as wide. A narrow profile gets 32 dashes and "58mm", the rest
  // 48 dashes and "80mm". The Arabic line after the dashes says they must fill exactly one line,
  // so a rule that wraps or stops short shows up on paper.
  const bool narrow = profile.paperSize == PrinterPaperSize::mm58;
  return {
      translate(QStringLiteral("smartPrinter.testTitle")),
      profile.name,
      profile.addressLabel(),
      translate(QStringLiteral("smartPrinter.role.") + printerRoleName(profile.role)),
      QStringLiteral("أهلاً بيك في فيلمورا"),
      QStringLiteral("0123456789   1,250.50   #1042"),
      (narrow ? QStringLiteral("58mm") : QStringLiteral("80mm")) + QStringLiteral(" | ") +
          hwTransportLabel(profile.transport),
      QString(narrow ? 32 : 48, QLatin1Char('-')),
      QStringLiteral("الخط لازم يملا سطر واحد"),
      brandWebAddress,
      // English digits whatever the UI language.
      QLocale::c().toString(now, QStringLiteral("yyyy-MM-dd HH:mm")),
  };
}

QCoro::Task<HwTestResult> HardwareTester::testPrint(PrinterProfile profile) {
  // Label printers never take the session lane or touch the active profile. A reported status gets
  // its own hint, so paperJam answers hwHub.tspl.statusPaperJam, while any other exception becomes
  // the general print failure.
  if (profile.isTspl()) {
    try {
      const QString title = translate(QStringLiteral("hwHub.tspl.testTitle"));
      co_await p_.labels.testLabel(profile, title);
      co_return hwResult(true, "hwHub.test.printOk");
    } catch (const TsplStatusException& e) {
      co_return hwResult(false, tsplIssueKey(e.issue()));
    } catch (...) {
      co_return hwResult(false, "hwHub.test.printFail");
    }
  }

  // Declared before the lane turn, so it is destroyed after it and the service outlives the turn
  // taken from it.
  const std::shared_ptr<BluetoothPosPrinterService> printer = p_.printer;
  // From the connect to the active printer put back.
  AsyncLane::Turn session = co_await printer->sessionLane().take();
  // Must be read before connecting, which may change the active printer. If the read fails the
  // test still runs, with nothing to put back.
  std::optional<PrinterProfile> previous;
  try {
    previous = co_await printer->loadActiveProfile();
  } catch (...) {
    previous.reset();
  }

  bool printed = false;
  try {
    // Bluetooth and network connections answer with a bool. The system and usb branches leave this
    // true, so there only an exception stops the print.
    bool reached = true;
    switch (profile.transport) {
      case PrinterTransport::bluetooth: {
        const QString mac = profile.macAddress.value_or(QString());
        reached = co_await printer->connectPrinter(mac);
        break;
      }
      case PrinterTransport::network: {
        const std::optional<QString> host = profile.host;
        const std::optional<int> port = profile.port;
        reached = co_await printer->connectNetwork(host, port);
        break;
      }
      case PrinterTransport::system:
      case PrinterTransport::usb:
        co_await printer->applyProfile(profile);
        break;
    }
    if (reached) {
      // The logo is optional: a failed load prints the ticket without one instead of failing the
      // test.
      std::optional<QByteArray> logo;
      if (p_.logo) {
        try {
          logo = co_await p_.logo->load();
        } catch (...) {
          logo.reset();
        }
      }
      PrintPdfOptions options;
      options.paperSize = profile.paperSize;
      const QStringList lines = testTicketLines(profile, p_.brandWebAddress, Clock::now().toLocalTime());
      co_await printer->printTextTicket(lines, logo, options);
      printed = true;
    }
  } catch (...) {
    printed = false;
  }

  // Runs after a failed print too, since the attempt may already have switched printers. It is
  // skipped when the tested profile was the active one, and a failure here is reported without
  // changing the test's result.
  if (previous && previous->id != profile.id) {
    try {
      co_await printer->applyProfile(*previous);
    } catch (...) {
      reportCaught(u"restoring the active printer after a test print");
    }
  }
  co_return printed ? hwResult(true, "hwHub.test.printOk") : hwResult(false, "hwHub.test.printFail");
}

QCoro::Task<HwTestResult> HardwareTester::testScale() {
  if (!p_.scale.scaleEnabled()) co_return hwResult(false, "hwHub.test.scaleOff");
  std::optional<ScaleTestReading> reading;
  try {
    reading = co_await p_.scale.testConnection();
  } catch (...) {
    reading.reset();
  }
  if (!reading) co_return hwResult(false, "hwHub.test.scaleFail");
  // Three decimals, so 0.5 is shown as 0.500. A weight that is still moving also passes, because
  // the scale did answer; only the key differs.
  QMap<QString, QString> params{{QStringLiteral("kg"), QString::number(reading->kg, 'f', 3)}};
  co_return hwResult(true, reading->stable ? "hwHub.test.scaleOk" : "hwHub.test.scaleUnstable", params);
}

QCoro::Task<HwTestResult> HardwareTester::testDrawer(bool otherWay) {
  CashDrawerService& drawer = p_.drawer;
  // Left empty for an ordinary test, which leaves the choice of pin to the drawer service.
  std::optional<DrawerPin> pin;
  if (otherWay) {
    std::optional<PrinterProfile> target;
    try {
      target = co_await drawer.target();
    } catch (...) {
      target.reset();
    }
    const std::optional<QString> targetId = target ? std::optional<QString>(target->id) : std::nullopt;
    // A saved pin2 leads to pin5, and anything else to pin2. If no target printer was found, the
    // pin is looked up with an empty id.
    pin = drawer.loadPin(targetId) == DrawerPin::pin2 ? DrawerPin::pin5 : DrawerPin::pin2;
  }
  const QString source = CashDrawerService::kHardwareTest;
  const DrawerKick kick = co_await drawer.kick(source, pin, true);
  // Nothing reached the drawer, so this returns before the no-sale entry and before a pin could be
  // saved.
  if (!kick.sent)
    co_return kick.windowsDriver ? hwResult(false, "hwHub.test.drawerWinDriver") : hwResult(false, "hwHub.test.drawerFail");

  // Logged for each pulse sent, even when the drawer stayed shut or its state is unknown. A
  // failing log is reported and does not fail the test.
  nlohmann::ordered_json details = {{"source", source.toStdString()},
                                    {"pin", drawerPinNumber(kick.pin)},
                                    {"state", drawerOpenStateName(kick.state).toStdString()}};
  try {
    p_.noSaleLog.drawerOpenedNoSale(std::move(details));
  } catch (...) {
    reportCaught(u"recording a test drawer pulse");
  }
  // The other pin is kept unless the drawer is known to have stayed shut, so an unknown state
  // saves it as well.
  if (otherWay && kick.state != DrawerOpenState::notOpened) drawer.savePin(kick.printerId, kick.pin);

  const QMap<QString, QString> tryOther{{QStringLiteral("tryOther"), QStringLiteral("1")}};
  switch (kick.state) {
    case DrawerOpenState::opened: co_return hwResult(true, "hwHub.test.drawerOk");
    case DrawerOpenState::notOpened:
      // The other pin is suggested only after an ordinary test; once it has been tried and the
      // drawer stayed shut, the parameters are empty.
      co_return hwResult(false, "hwHub.test.drawerNotOpened", otherWay ? QMap<QString, QString>{} : tryOther);
    case DrawerOpenState::unknown: break;
  }
  co_return hwResult(true, "hwHub.test.drawerSent", tryOther);
}

QCoro::Task<HwTestResult> HardwareTester::testKds() {
  KitchenPresenceState presence = KitchenPresenceState::unknown;
  try {
    presence = co_await p_.kitchens.refresh();
  } catch (...) {
    presence = KitchenPresenceState::unknown;
  }
  switch (presence) {
    case KitchenPresenceState::unknown: co_return hwResult(false, "hwHub.test.kdsUnknown");
    case KitchenPresenceState::none: co_return hwResult(false, "hwHub.test.kdsNone");
    case KitchenPresenceState::offline: co_return hwResult(false, "hwHub.test.kdsOffline");
    case KitchenPresenceState::online: break;
  }

  const KitchenTestTicketReply sent = co_await p_.kitchens.sendTestTicket();
  // The screen is already known to be online here, so a 404 for the ticket call still counts as a
  // pass on presence alone. Other failures answer as an unreachable server.
  if (sent.failed)
    co_return sent.status == 404 ? hwResult(true, "hwHub.test.kdsOk") : hwResult(false, "hwHub.test.kdsUnknown");
  if (!sent.ticketId) co_return hwResult(true, "hwHub.test.kdsOk");

  // The deadline runs on the project's clock, so a test moves it on.
  const qint64 deadline = Clock::nowMs() + kKdsDeadlineMs;
  const QString ticketId = *sent.ticketId;
  // Sleeps before each look and tests the deadline only before sleeping. If the calls took no
  // time, looks would come at 3, 6 and so on up to 27 s: the sleep begun at 24 s is still inside
  // the 25 s limit, which makes nine looks.
  while (Clock::nowMs() < deadline) {
    co_await Clock::sleep(kKdsPollMs);
    const KitchenTestTicketReply seen = co_await p_.kitchens.testTicketAcknowledged(ticketId);
    if (seen.failed) {
      // A 404 ends the wait as unacknowledged; other failures use up one poll and the loop tries
      // again.
      if (seen.status == 404) break;
      continue;
    }
    if (seen.acknowledged) co_return hwResult(true, "hwHub.test.kdsTicketShown");
  }
  co_return hwResult(false, "hwHub.test.kdsTicketNoAck");
}

}  // namespace vel
