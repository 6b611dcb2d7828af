/*
 * Checks the printer service from its saved settings to the route a print takes, using in-memory
 * preferences, test doubles for Bluetooth, the spooler and the LAN scan, and real sockets on this
 * machine. The tests put preferences in place, through the service's save methods or as raw text,
 * and then ask the service for its answer or let it connect. Calls that are expected to fail are
 * begun with vtest::start and ended with vtest::finish, so that printerErrorOf() can read the
 * error. Table-driven tests that store settings clear the preferences before each case, since one
 * case would otherwise colour the next.
 */
#include <gtest/gtest.h>

#include <QtCore/QByteArray>

#include <optional>

#include "core/helpers/cache_helper.h"
#include "memory_prefs.h"
#include "core/env/device_identity.h"
#include "core/time/clock.h"
#include "fake_printer.h"
#include "printer_service_fixture.h"
#include "test_support.h"

namespace vel {
namespace {

using PrinterServiceConfig = vtest::PrinterServiceFixture;

// Gives the printer error that ended a started call, and nothing when the call ended well or with
// another type of error. Ask only after vtest::finish() has answered true, because before that
// there is no outcome. The word template is needed because the type of started depends on T.
template <typename T>
std::optional<PrinterException> printerErrorOf(const vtest::StartedPtr<T>& started) {
  return started->template errorAs<PrinterException>();
}

// Sets only what the tests vary; isDefault, stationId, macAddress and the rest keep the defaults
// of PrinterProfile. A Bluetooth profile passes std::nullopt as its host.
PrinterProfile configProfile(QString id, PrinterTransport transport, std::optional<QString> host, int port = 9100) {
  PrinterProfile p;
  p.id = id;
  p.transport = transport;
  p.host = host;
  p.port = port;
  return p;
}

TEST_F(PrinterServiceConfig, PreferencesAnswerTheirDefaultsAndKeepWhatIsSaved) {
  EXPECT_EQ(service.loadTransport(), PrinterTransport::network);
  EXPECT_EQ(service.loadNetworkHost(), QStringLiteral("192.168.0.50"));
  EXPECT_EQ(service.loadNetworkPort(), 9100);
  EXPECT_EQ(service.loadPaperSize(), PrinterPaperSize::mm80);
  EXPECT_FALSE(service.loadAutoPrintAfterOrder());
  EXPECT_FALSE(service.loadInvertPrintPolarity());
  EXPECT_FALSE(service.loadPreferredAddress());

  // An unknown transport, a blank host and an unknown paper size are read as if nothing were
  // stored, so loading answers the defaults again.
  prefs.putString(PrinterPrefKeys::transport, QStringLiteral("carrier pigeon"));
  prefs.putString(PrinterPrefKeys::networkHost, QStringLiteral("   "));
  prefs.putString(PrinterPrefKeys::paperSize, QStringLiteral("a4"));
  EXPECT_EQ(service.loadTransport(), PrinterTransport::network);
  EXPECT_EQ(service.loadNetworkHost(), QStringLiteral("192.168.0.50"));
  EXPECT_EQ(service.loadPaperSize(), PrinterPaperSize::mm80);

  service.saveTransport(PrinterTransport::usb);
  service.saveNetworkHost(QStringLiteral("  10.0.0.9 "));
  service.savePaperSize(PrinterPaperSize::mm58);
  service.saveAutoPrintAfterOrder(true);
  service.saveInvertPrintPolarity(true);
  EXPECT_EQ(service.loadTransport(), PrinterTransport::usb);
  EXPECT_EQ(service.loadNetworkHost(), QStringLiteral("10.0.0.9"));
  EXPECT_EQ(service.loadPaperSize(), PrinterPaperSize::mm58);
  EXPECT_EQ(service.loadAutoPrintAfterOrder(), true);
  EXPECT_TRUE(service.defaultPrintOptions(PrinterPaperSize::mm58).invert);
  // nullopt takes the entry out of the preferences, which is not the same as storing false.
  service.saveAutoPrintAfterOrder(std::nullopt);
  EXPECT_FALSE(prefs.get(PrinterPrefKeys::autoPrintAfterOrder));
}

TEST_F(PrinterServiceConfig, AFreshTillSeedsOneLanPrinterAndIsNotConfigured) {
  // Loading also writes: with nothing stored, loadProfiles() saves the seed and makes it the
  // active profile. hasConfiguredPrinter() must still say no afterwards, so the mere presence of a
  // profile does not count as a set-up.
  const QList<PrinterProfile> profiles = vtest::resultOf([&] { return service.loadProfiles(); });
  ASSERT_EQ(profiles.size(), 1);
  EXPECT_EQ(profiles[0], PrinterProfile::seededDefault());
  EXPECT_TRUE(prefs.getDataString(PrinterPrefKeys::profiles));
  EXPECT_EQ(prefs.getDataString(PrinterPrefKeys::activeProfileId), QStringLiteral("lab-lan-xp-q808k"));
  EXPECT_FALSE(vtest::resultOf([&] { return service.hasConfiguredPrinter(); }));
}

TEST_F(PrinterServiceConfig, UnreadableProfileListsFallBackToTheSeed) {
  struct Case {
    const char* stored;
    bool savedAgain;
  };
  const Case cases[] = {
      {"[1, 2]", true},                     // no objects: replaced by the seed
      {"{\"id\": \"x\"}", false},           // not an array: answered, not saved
      {"not json", false},
      {"[{\"id\": \"x\", \"port\": \"nine\"}]", false},  // one malformed profile
  };
  for (const Case& c : cases) {
    prefs.initInMemory();
    prefs.putString(PrinterPrefKeys::profiles, QString::fromUtf8(c.stored));
    const QList<PrinterProfile> profiles = vtest::resultOf([&] { return service.loadProfiles(); });
    ASSERT_EQ(profiles.size(), 1) << c.stored;
    EXPECT_EQ(profiles[0].id, QStringLiteral("lab-lan-xp-q808k")) << c.stored;
    // Comparing with the text put in shows whether loading overwrote it. Only the array without
    // objects is replaced; in the other three cases the stored text stays as it was, although the
    // seed is answered each time.
    const bool replaced = prefs.getDataString(PrinterPrefKeys::profiles) != QString::fromUtf8(c.stored);
    EXPECT_EQ(replaced, c.savedAgain) << c.stored;
  }
}

TEST_F(PrinterServiceConfig, StationProfilesAreKeptForThisDeviceOnly) {
  const QString me = vtest::resultOf([&] { return DeviceIdentity::id(prefs); });
  PrinterProfile mine = configProfile("mine", PrinterTransport::network, "10.0.0.1");
  mine.stationId = me;
  PrinterProfile shared = configProfile("shared", PrinterTransport::network, "10.0.0.2");
  PrinterProfile other = configProfile("other", PrinterTransport::network, "10.0.0.3");
  other.stationId = QStringLiteral("another-device");

  // "mine" carries this device's id and "shared" carries none, so both are kept in their order;
  // "other" is left out.
  service.saveProfiles({mine, shared, other});
  QList<PrinterProfile> got = vtest::resultOf([&] { return service.loadProfiles(); });
  ASSERT_EQ(got.size(), 2);
  EXPECT_EQ(got[0].id, QStringLiteral("mine"));
  EXPECT_EQ(got[1].id, QStringLiteral("shared"));

  // Every profile belongs to another device: all of them are answered.
  service.saveProfiles({other});
  got = vtest::resultOf([&] { return service.loadProfiles(); });
  ASSERT_EQ(got.size(), 1);
  EXPECT_EQ(got[0].id, QStringLiteral("other"));
}

TEST_F(PrinterServiceConfig, TheActiveProfileFallsBackToTheDefaultThenTheFirst) {
  PrinterProfile a = configProfile("a", PrinterTransport::network, "10.0.0.1");
  PrinterProfile b = configProfile("b", PrinterTransport::network, "10.0.0.2");
  b.isDefault = true;
  service.saveProfiles({a, b});
  service.saveActiveProfileId(QStringLiteral("a"));
  EXPECT_EQ(vtest::resultOf([&] { return service.loadActiveProfile(); }).id, QStringLiteral("a"));
  // An id that no profile has leads to the default "b", although "a" comes first in the list. Once
  // "b" is no longer the default, the first profile is taken.
  service.saveActiveProfileId(QStringLiteral("removed"));
  EXPECT_EQ(vtest::resultOf([&] { return service.loadActiveProfile(); }).id, QStringLiteral("b"));
  b.isDefault = false;
  service.saveProfiles({a, b});
  EXPECT_EQ(vtest::resultOf([&] { return service.loadActiveProfile(); }).id, QStringLiteral("a"));
}

TEST_F(PrinterServiceConfig, TheLegacyMigrationRunsOnceAndSpotsAHandMadeSetUp) {
  // A host that differs from the default is enough to count as a hand-made set-up, so the first
  // call migrates and answers true.
  service.saveNetworkHost(QStringLiteral("192.168.1.80"));
  EXPECT_TRUE(vtest::resultOf([&] { return service.hasConfiguredPrinter(); }));
  // The changed host is still stored, so a second migration would answer true again; false shows
  // that only the flag is read now.
  prefs.putBool(PrinterPrefKeys::configured, false);
  EXPECT_FALSE(vtest::resultOf([&] { return service.hasConfiguredPrinter(); })) << "the migration ran once";

  struct Case {
    const char* what;
    std::function<void(BluetoothPosPrinterService&)> seed;
    bool configured;
  };
  // The LAN case keeps the default host and differs in its port, 9101 in place of 9100, which is
  // enough. A MAC with spaces around it counts as given.
  const Case cases[] = {
      {"only the seed", [](BluetoothPosPrinterService&) {}, false},
      {"a saved MAC", [&](BluetoothPosPrinterService&) { prefs.putString(PrinterPrefKeys::mac, "AA:BB"); }, true},
      {"a custom LAN profile",
       [](BluetoothPosPrinterService& s) { s.saveProfiles({configProfile("c", PrinterTransport::network, "192.168.0.50", 9101)}); },
       true},
      {"a Bluetooth profile with a MAC",
       [](BluetoothPosPrinterService& s) {
         PrinterProfile p = configProfile("b", PrinterTransport::bluetooth, std::nullopt);
         p.macAddress = QStringLiteral(" 11:22 ");
         s.saveProfiles({p});
       },
       true},
  };
  for (const Case& c : cases) {
    // Clears migrationDone too, without which the migration run at the top of this test would have
    // been the last.
    prefs.initInMemory();
    c.seed(service);
    EXPECT_EQ(vtest::resultOf([&] { return service.hasConfiguredPrinter(); }), c.configured) << c.what;
    EXPECT_EQ(prefs.getDataBool(PrinterPrefKeys::migrationDone), true) << c.what;
  }
}

TEST_F(PrinterServiceConfig, ApplyingABluetoothProfileWithoutMacFailsAfterSaving) {
  PrinterProfile p = configProfile("bt", PrinterTransport::bluetooth, std::nullopt);
  p.paperSize = PrinterPaperSize::mm58;
  auto applied = vtest::start([&] { return service.applyProfile(p); });
  ASSERT_TRUE(vtest::finish(applied));
  const auto error = printerErrorOf(applied);
  ASSERT_TRUE(error);
  EXPECT_EQ(error->code(), PrinterErrorCode::printerNotPaired);
  EXPECT_EQ(error->message(), QStringLiteral("Bluetooth printer MAC is empty."));
  // The settings are saved before the MAC is checked, so the call fails and the profile is the
  // active one all the same, with its transport, paper size and configured flag stored.
  EXPECT_EQ(service.loadActiveProfileId(), QStringLiteral("bt"));
  EXPECT_EQ(service.loadTransport(), PrinterTransport::bluetooth);
  EXPECT_EQ(service.loadPaperSize(), PrinterPaperSize::mm58);
  EXPECT_EQ(prefs.getDataBool(PrinterPrefKeys::configured), true);
}

TEST_F(PrinterServiceConfig, BluetoothConnectsOnlyToAPairedPrinter) {
  // One paired printer whose name is blank; scanPrinters() has to answer "Unknown printer" for it
  // further down.
  bluetooth->paired = {{QStringLiteral("  "), QStringLiteral("AA:BB:CC")}};
  auto unpaired = vtest::start([&] { return service.connectPrinter(QStringLiteral("11:22:33")); });
  ASSERT_TRUE(vtest::finish(unpaired));
  ASSERT_TRUE(printerErrorOf(unpaired));
  EXPECT_EQ(printerErrorOf(unpaired)->code(), PrinterErrorCode::printerNotPaired);
  EXPECT_EQ(service.loadTransport(), PrinterTransport::bluetooth);

  EXPECT_TRUE(vtest::resultOf([&] { return service.connectPrinter(QStringLiteral("AA:BB:CC")); }));
  EXPECT_EQ(service.currentAddress(), QStringLiteral("AA:BB:CC"));
  EXPECT_EQ(service.loadPreferredAddress(), QStringLiteral("AA:BB:CC"));
  const QList<PrinterDevice> scanned = vtest::resultOf([&] { return service.scanPrinters(); });
  ASSERT_EQ(scanned.size(), 1);
  EXPECT_EQ(scanned[0].name, QStringLiteral("Unknown printer"));

  bluetooth->connectAnswer = false;
  auto refused = vtest::start([&] { return service.connectPrinter(QStringLiteral("AA:BB:CC")); });
  ASSERT_TRUE(vtest::finish(refused));
  EXPECT_EQ(printerErrorOf(refused)->code(), PrinterErrorCode::connectionFailed);

  struct Ready {
    bool permission, enabled;
    PrinterErrorCode code;
  };
  // connectAnswer is still false from above, so a connect that got through would end in
  // connectionFailed. The codes expected here show that the permission and the Bluetooth switch
  // are checked first.
  for (const Ready& r : {Ready{false, true, PrinterErrorCode::permissionDenied}, Ready{true, false, PrinterErrorCode::bluetoothDisabled}}) {
    bluetooth->permission = r.permission;
    bluetooth->enabled = r.enabled;
    auto blocked = vtest::start([&] { return service.connectPrinter(QStringLiteral("AA:BB:CC")); });
    ASSERT_TRUE(vtest::finish(blocked));
    EXPECT_EQ(printerErrorOf(blocked)->code(), r.code);
  }
}

TEST_F(PrinterServiceConfig, ALanConnectKeepsTheSocketAndSavesTheAddress) {
  vtest::FakePrinter printer;
  ASSERT_TRUE(printer.start());
  // The host is trimmed before it is used and saved, and the current address is made of the
  // trimmed host and the port.
  EXPECT_TRUE(vtest::resultOf([&] { return service.connectNetwork(QStringLiteral(" 127.0.0.1 "), printer.port()); }));
  EXPECT_TRUE(service.hasLanSocket());
  EXPECT_EQ(service.currentAddress(), QStringLiteral("127.0.0.1:%1").arg(printer.port()));
  EXPECT_EQ(service.loadNetworkHost(), QStringLiteral("127.0.0.1"));
  EXPECT_EQ(service.loadNetworkPort(), printer.port());
  EXPECT_EQ(bluetooth->disconnects, 1) << "the Bluetooth link is let go";
  // The fake printer may count the connection later than the service's own side is connected, so
  // the test waits for it.
  ASSERT_TRUE(vtest::waitUntil([&] { return printer.connections() == 1; }));

  auto empty = vtest::start([&] { return service.connectNetwork(QStringLiteral("  ")); });
  ASSERT_TRUE(vtest::finish(empty));
  EXPECT_EQ(printerErrorOf(empty)->message(), QStringLiteral("Network printer host is empty."));
}

TEST_F(PrinterServiceConfig, AClosedPortIsUnreachableAtOnce) {
  FakeClock clock;  // never moved: only the refusal can end the connect
  const quint16 port = vtest::FakePrinter::closedPort();
  auto connect = vtest::start([&] { return service.connectNetwork(QStringLiteral("127.0.0.1"), port); });
  ASSERT_TRUE(vtest::finish(connect));
  const auto error = printerErrorOf(connect);
  ASSERT_TRUE(error);
  // A refused connect gives the same code and message as one that runs out of time in the next
  // test, and leaves neither a socket nor a current address behind.
  EXPECT_EQ(error->code(), PrinterErrorCode::networkUnreachable);
  EXPECT_EQ(error->message(), QStringLiteral("Unable to reach network printer at 127.0.0.1:%1.").arg(port));
  EXPECT_FALSE(service.hasLanSocket());
  EXPECT_FALSE(service.currentAddress());
}

TEST_F(PrinterServiceConfig, AListenerThatNeverAcceptsFailsAfterFourSeconds) {
  FakeClock clock;
  vtest::UnacceptingListener listener;
  ASSERT_TRUE(listener.start());
  auto connect = vtest::start([&] { return service.connectNetwork(QStringLiteral("127.0.0.1"), listener.port()); });
  // At 3999 ms the connect is still open and at 4000 ms it has failed. The fake clock makes this
  // edge exact and costs no real seconds.
  clock.advance(BluetoothPosPrinterService::kLanConnectMs - 1);
  EXPECT_FALSE(connect->done);
  clock.advance(1);
  ASSERT_TRUE(vtest::finish(connect));
  const auto error = printerErrorOf(connect);
  ASSERT_TRUE(error);
  EXPECT_EQ(error->code(), PrinterErrorCode::networkUnreachable);
  EXPECT_EQ(error->message(), QStringLiteral("Unable to reach network printer at 127.0.0.1:%1.").arg(listener.port()));
  EXPECT_FALSE(service.hasLanSocket());
}

TEST_F(PrinterServiceConfig, ReadinessOfTheSavedTransport) {
  struct Case {
    const char* what;
    std::function<void()> seed;
    QString message;
  };
  // Only the message tells the cases apart, as the code is notConnected for all of them. That
  // includes the closed LAN port, for which connectNetwork() itself answers networkUnreachable.
  const Case cases[] = {
      {"system, no queue name", [&] { service.saveTransport(PrinterTransport::system); }, "Windows printer not found."},
      {"system, unknown queue",
       [&] {
         service.saveTransport(PrinterTransport::system);
         prefs.putString(PrinterPrefKeys::systemPrinter, "Gone");
       },
       "Windows printer not found."},
      {"usb", [&] { service.saveTransport(PrinterTransport::usb); }, "USB printer is not plugged in."},
      {"network, nothing listening",
       [&] {
         service.saveNetworkHost("127.0.0.1");
         service.saveNetworkPort(vtest::FakePrinter::closedPort());
       },
       "No active network printer connection."},
      {"bluetooth, nothing paired",
       [&] {
         // The active profile is Bluetooth too, so no LAN connect is tried.
         service.saveProfiles({configProfile("bt", PrinterTransport::bluetooth, std::nullopt)});
         service.saveActiveProfileId(QStringLiteral("bt"));
         service.saveTransport(PrinterTransport::bluetooth);
       },
       "No active printer connection."},
  };
  for (const Case& c : cases) {
    // Has to come before seed(), which writes to the preferences; it also removes the transport
    // and queue name left by the case before.
    prefs.initInMemory();
    c.seed();
    auto ready = vtest::start([&] { return service.ensureConnected(); });
    ASSERT_TRUE(vtest::finish(ready)) << c.what;
    const auto error = printerErrorOf(ready);
    ASSERT_TRUE(error) << c.what;
    EXPECT_EQ(error->code(), PrinterErrorCode::notConnected) << c.what;
    EXPECT_EQ(error->message(), c.message) << c.what;
  }
}

TEST_F(PrinterServiceConfig, TheRouteChoiceFollowsNameTransportAndConfiguredFlag) {
  spooler->setPrinters({WindowsPrinterInfo{"POS-80", "USB001", "Generic / Text Only", 0, 0}});
  // A typed IPv4 address is the LAN printer itself; another name is a queue.
  EXPECT_EQ(vtest::resultOf([&] { return service.desktopLanTarget(QStringLiteral("10.1.2.3:9101")); })->port, 9101);
  EXPECT_FALSE(vtest::resultOf([&] { return service.desktopLanTarget(QStringLiteral("POS-80")); }));
  EXPECT_EQ(vtest::resultOf([&] { return service.windowsTarget(QStringLiteral("POS-80")); })->name(), QStringLiteral("POS-80"));

  // Nothing configured: the automatic search runs, and the queue is the fallback.
  EXPECT_FALSE(vtest::resultOf([&] { return service.desktopLanTarget(); }));
  EXPECT_EQ(scan->scans, 1);
  EXPECT_EQ(vtest::resultOf([&] { return service.windowsTarget(); })->name(), QStringLiteral("POS-80"));

  // Configured for the LAN: neither is asked; the service's own link prints.
  service.markPrinterConfigured();
  EXPECT_FALSE(vtest::resultOf([&] { return service.desktopLanTarget(); }));
  EXPECT_FALSE(vtest::resultOf([&] { return service.windowsTarget(); }));
  EXPECT_EQ(scan->scans, 1);

  // Transport system: the saved queue, never the LAN search.
  service.saveTransport(PrinterTransport::system);
  EXPECT_FALSE(vtest::resultOf([&] { return service.desktopLanTarget(); }));
  EXPECT_EQ(vtest::resultOf([&] { return service.windowsTarget(); })->name(), QStringLiteral("POS-80"));
}

}  // namespace
}  // namespace vel
