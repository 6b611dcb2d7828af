// The cash drawer: which printer and pin drive it, the pulse bytes on the
// drawer's own LAN connection and on the printer service's, the drawer
// sensor read before and after (opened, notOpened, unknown, invalid reply
// bytes), system queues with an office driver or a problem, two kicks at
// once sent one after the other, and the log of the last 50 pulses. Every
// wait runs on the fake clock.
#include "features/printing/services/cash_drawer_service.h"
#include "memory_prefs.h"

#include <QCoroTask>
#include <nlohmann/json.hpp>

#include "core/helpers/cache_helper.h"
#include "core/time/clock.h"
#include "receipt_printing_fixture.h"

namespace vel {
namespace {

using DrawerTestJson = nlohmann::ordered_json;

const QByteArray kPulsePin2("\x1B\x70\x30\x33\x30", 5);

class CashDrawerTest : public vtest::ReceiptPrintingFixture {
 protected:
  CashDrawerService drawer{prefs, sharedService(), router, lan};
  FakeClock clock;

  vtest::StartedPtr<DrawerKick> kick(bool readStatus, std::optional<DrawerPin> pin = std::nullopt)
  {
    return vtest::start([this, readStatus, pin] { return drawer.kick(CashDrawerService::kHardwareTest, pin, readStatus); });
  }
  // Moves the clock on while the kick waits on it.
  DrawerKick finish(const vtest::StartedPtr<DrawerKick>& run)
  {
    for (int i = 0; i < 200 && !run->done; ++i)
      if (!vtest::waitUntil([&] { return run->done; }, std::chrono::milliseconds(20))) clock.advance(150);
    EXPECT_TRUE(run->done);
    return run->done && run->value ? *run->value : DrawerKick{};
  }
  // The fake printer as a profile that is not the active one.
  void seedSecondLan()
  {
    useFakePrinter();
    PrinterProfile other;
    other.id = QStringLiteral("back-lan");
    other.name = QStringLiteral("Back");
    other.host = QStringLiteral("127.0.0.1");
    other.port = printer.port();
    QList<PrinterProfile> profiles = vtest::resultOf([&] { return service.loadProfiles(); });
    profiles.front().port = vtest::FakePrinter::closedPort();
    profiles << other;
    service.saveProfiles(profiles);
    drawer.savePrinterId(QStringLiteral("  back-lan "));
  }
  DrawerTestJson storedLog()
  {
    return DrawerTestJson::parse(prefs.getDataString(CashDrawerPrefKeys::log).value_or("[]").toStdString());
  }
};

TEST_F(CashDrawerTest, SensorReadBeforeAndAfterThePulse)
{
  struct Case {
    const char* name;
    std::optional<quint8> status;
    bool jammed;
    DrawerOpenState expected;
  } cases[] = {
      {"the sensor flips", quint8(0x12), false, DrawerOpenState::opened},
      {"the sensor stays", quint8(0x16), true, DrawerOpenState::notOpened},
      {"no reply within 900 ms", std::nullopt, false, DrawerOpenState::unknown},
      {"0x00 is no status", quint8(0x00), false, DrawerOpenState::unknown},
      {"0xFF is no status", quint8(0xFF), false, DrawerOpenState::unknown},
  };
  seedSecondLan();
  for (const Case& c : cases) {
    printer.setStatusByte(c.status);
    printer.setDrawerJammed(c.jammed);
    const int pulses = int(printer.drawerPulses().size());
    const DrawerKick k = finish(kick(true));
    EXPECT_TRUE(k.sent) << c.name;
    EXPECT_EQ(k.state, c.expected) << c.name;
    EXPECT_EQ(k.printerId, QStringLiteral("back-lan")) << c.name;
    EXPECT_EQ(int(printer.drawerPulses().size()), pulses + 1) << c.name << ": the pulse goes out all the same";
  }
  // The own connection carries the status query and the bare pulse.
  const QByteArray first = printer.bytes(0);
  EXPECT_TRUE(first.startsWith(QByteArray("\x10\x04\x01", 3) + kPulsePin2)) << first.toHex().toStdString();
}

TEST_F(CashDrawerTest, PulseBytesOnBothPathsAndThePinsAsStored)
{
  seedSecondLan();
  // The own path without status: ESC p alone, on pin 2 by default.
  DrawerKick k = finish(kick(false));
  ASSERT_TRUE(k.sent);
  EXPECT_EQ(printer.bytes(printer.connections() - 1), kPulsePin2);
  EXPECT_EQ(k.state, DrawerOpenState::unknown);

  // The active LAN printer without status: the printer service's pulse,
  // with the printer reset first.
  drawer.savePrinterId(std::nullopt);
  QList<PrinterProfile> profiles = vtest::resultOf([&] { return service.loadProfiles(); });
  profiles.front().port = printer.port();
  service.saveProfiles(profiles);
  k = finish(kick(false, DrawerPin::pin5));
  ASSERT_TRUE(k.sent);
  EXPECT_EQ(k.pin, DrawerPin::pin5);
  EXPECT_EQ(k.printerId, QStringLiteral("front-lan"));
  EXPECT_TRUE(printer.allBytes().endsWith(QByteArray("\x1B\x40\x1B\x70\x31\x33\x30", 7)))
      << printer.allBytes().toHex().toStdString();

  // Pins: only numbers count; 5 gives pin 5, anything else pin 2.
  prefs.putString(CashDrawerPrefKeys::pins, QStringLiteral(R"({"front-lan":5,"_auto":"5","x":2.0})"));
  EXPECT_EQ(drawer.loadPin(QStringLiteral("front-lan")), DrawerPin::pin5);
  EXPECT_EQ(drawer.loadPin(std::nullopt), DrawerPin::pin2);
  EXPECT_EQ(drawer.loadPin(QStringLiteral("unknown")), DrawerPin::pin2);
  drawer.savePin(std::nullopt, DrawerPin::pin5);
  EXPECT_EQ(drawer.loadPin(std::nullopt), DrawerPin::pin5);
  EXPECT_EQ(prefs.getDataString(CashDrawerPrefKeys::pins),
            QStringLiteral(R"({"front-lan":5,"x":2,"_auto":5})"));
  prefs.putString(CashDrawerPrefKeys::pins, QStringLiteral("[5]"));
  EXPECT_EQ(drawer.loadPin(QStringLiteral("front-lan")), DrawerPin::pin2);
}

TEST_F(CashDrawerTest, DrawerPrinterAndCandidates)
{
  // A cash sale opens the drawer unless switched off.
  EXPECT_TRUE(drawer.autoOpenOnCash());
  prefs.putBool(PrinterPrefKeys::autoOpenDrawerOnCash, false);
  EXPECT_FALSE(drawer.autoOpenOnCash());
  // Nothing set up on purpose: no drawer printer, no candidates.
  EXPECT_FALSE(vtest::resultOf([&] { return drawer.target(); }));
  EXPECT_TRUE(vtest::resultOf([&] { return drawer.candidates(); }).isEmpty());

  useFakePrinter();
  QList<PrinterProfile> profiles = vtest::resultOf([&] { return service.loadProfiles(); });
  PrinterProfile bt;
  bt.id = QStringLiteral("bt");
  bt.transport = PrinterTransport::bluetooth;
  PrinterProfile queue;
  queue.id = QStringLiteral("queue");
  queue.transport = PrinterTransport::system;
  queue.host = QStringLiteral("Counter");
  profiles << bt << queue;
  service.saveProfiles(profiles);
  QStringList ids;
  for (const PrinterProfile& p : vtest::resultOf([&] { return drawer.candidates(); })) ids << p.id;
  EXPECT_EQ(ids, (QStringList{QStringLiteral("front-lan"), QStringLiteral("queue")})) << "Bluetooth only when active";

  drawer.savePrinterId(QStringLiteral("queue"));
  EXPECT_EQ(vtest::resultOf([&] { return drawer.target(); })->id, QStringLiteral("queue"));
  drawer.savePrinterId(QStringLiteral("gone"));
  EXPECT_EQ(vtest::resultOf([&] { return drawer.target(); })->id, QStringLiteral("front-lan")) << "a lost id: the active one";
  drawer.savePrinterId(QStringLiteral("   "));
  EXPECT_FALSE(prefs.getDataString(CashDrawerPrefKeys::printerId).has_value());
}

TEST_F(CashDrawerTest, SystemQueuesOfficeDriverProblemsAndTheRawDocument)
{
  useFakePrinter();
  QList<PrinterProfile> profiles = vtest::resultOf([&] { return service.loadProfiles(); });
  PrinterProfile queue;
  queue.id = QStringLiteral("queue");
  queue.name = QStringLiteral("Counter queue");
  queue.transport = PrinterTransport::system;
  queue.host = QStringLiteral("Counter");
  profiles << queue;
  service.saveProfiles(profiles);
  drawer.savePrinterId(queue.id);

  struct Case {
    const char* name;
    QString driver;
    quint32 status;
    bool sent;
    bool windowsDriver;
  } cases[] = {
      {"a thermal queue takes the raw pulse", QStringLiteral("POS-80 Thermal"), 0, true, false},
      {"an office driver cannot", QStringLiteral("HP LaserJet"), 0, false, true},
      {"an offline queue", QStringLiteral("POS-80 Thermal"), 0x80 /* offline */, false, false},
  };
  for (const Case& c : cases) {
    WindowsPrinterInfo info;
    info.name = QStringLiteral("Counter");
    info.driver = c.driver;
    info.status = c.status;
    spooler->setPrinters({info});
    spooler->setOpenable({info.name});
    const int docs = int(spooler->documents().size());
    const DrawerKick k = finish(kick(false));
    EXPECT_EQ(k.sent, c.sent) << c.name;
    EXPECT_EQ(k.windowsDriver, c.windowsDriver) << c.name;
    EXPECT_EQ(k.state, DrawerOpenState::unknown) << c.name;
    EXPECT_EQ(int(spooler->documents().size()), docs + (c.sent ? 1 : 0)) << c.name;
    if (c.sent) {
      EXPECT_EQ(spooler->documents().back().bytes, kPulsePin2);
      EXPECT_EQ(spooler->documents().back().job, CashDrawerService::kJobName);
    }
  }
  const DrawerTestJson log = storedLog();
  ASSERT_EQ(log.size(), 3u);
  EXPECT_EQ(log[1].dump(), R"({"at":)" + log[1]["at"].dump() +
                               R"(,"source":"hardware_hub_test","printer":"Counter queue","pin":2,"sent":false,"state":"unknown","windows_driver":true})");
  EXPECT_FALSE(log[2].contains("windows_driver"));
}

TEST_F(CashDrawerTest, TwoKicksAtOnceRunOneAfterTheOther)
{
  seedSecondLan();
  printer.setStatusByte(std::nullopt);  // the first waits 900 ms for a reply
  const auto first = kick(true);
  const auto second = kick(false);
  ASSERT_TRUE(vtest::waitUntil([&] { return printer.statusQueries() == 1; }));
  vtest::drainEvents();
  EXPECT_EQ(printer.connections(), 1) << "the second waits for the first";
  EXPECT_FALSE(second->done);
  const DrawerKick a = finish(first);
  const DrawerKick b = finish(second);
  EXPECT_TRUE(a.sent);
  EXPECT_TRUE(b.sent);
  EXPECT_EQ(printer.connections(), 2);
  EXPECT_EQ(printer.drawerPulses().size(), 2);
}

TEST_F(CashDrawerTest, FailuresAreOutcomesAndTheLogKeepsFifty)
{
  // No printer set up and nothing found on this PC: the printer service's
  // pulse fails without trying the seeded address, the kick does not.
  DrawerKick k = finish(kick(false));
  EXPECT_FALSE(k.sent);
  EXPECT_FALSE(k.printerId);
  EXPECT_EQ(printer.connections(), 0);
  // A LAN drawer printer that is not active and does not answer.
  seedSecondLan();
  printer.goDown();
  k = finish(kick(true));
  EXPECT_FALSE(k.sent);
  EXPECT_EQ(k.state, DrawerOpenState::unknown);
  EXPECT_EQ(k.printerId, QStringLiteral("back-lan"));

  DrawerTestJson many = DrawerTestJson::array();
  for (int i = 0; i < 50; ++i) many.push_back({{"at", std::to_string(i)}});
  prefs.putString(CashDrawerPrefKeys::log, QString::fromStdString(many.dump()));
  finish(kick(false));
  const DrawerTestJson log = storedLog();
  ASSERT_EQ(log.size(), 50u);
  EXPECT_EQ(log[0]["at"], "1") << "the oldest went";
  EXPECT_EQ(log[49]["source"], "hardware_hub_test");
  EXPECT_EQ(log[49]["printer"], "Back");
  EXPECT_EQ(log[49]["sent"], false);
  prefs.putString(CashDrawerPrefKeys::log, QStringLiteral("{not json"));
  finish(kick(false));
  EXPECT_EQ(storedLog().size(), 1u);
}

}  // namespace
}  // namespace vel
