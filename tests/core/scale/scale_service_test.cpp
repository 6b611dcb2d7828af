// The scale service: the stored configuration, which driver each one
// builds, the status only at its moments, one readings signal across
// reconfigurations, the connection test and the release for the probe.
#include <gtest/gtest.h>

#include <QtTest/QSignalSpy>

#include "core/scale/scale_parsers.h"
#include "core/scale/scale_service.h"
#include "fake_scale.h"
#include "memory_prefs.h"
#include "scripted_serial.h"
#include "test_support.h"

namespace {

using vel::ScaleConfig;
using vel::ScaleConnectionType;
using vel::ScaleProtocol;
using vel::ScaleReading;
using vel::ScaleService;

// The fixture runs a real ScaleService on in-memory preferences, a scripted serial backend and a
// fake clock, so polls, retries and timeouts happen when a test advances the clock. Most tests
// store or save a configuration, then look at the driver the service built, the readings it passes
// on and the status signals counted by the spy. Members are built from top to bottom and destroyed
// in reverse: the service needs the preferences and ports before it, and the spy needs the
// service.
class ScaleServiceTest : public ::testing::Test {
 protected:
  void SetUp() override { prefs.initInMemory(); }
  // Waits for the write, so that an init() right after it reads this text.
  void stored(const QString& text) { prefs.putString(ScaleService::kConfigKey, text).waitForFinished(); }
  void save(const ScaleConfig& c)
  {
    vtest::resultOf([&] { return service.saveConfig(c); });
  }
  static ScaleConfig serialAt(const char* port, ScaleProtocol p = ScaleProtocol::generic)
  {
    ScaleConfig c;
    c.enabled = true;
    c.connectionType = ScaleConnectionType::serial;
    c.serialPortName = QString(port);
    c.protocol = p;
    return c;
  }

  vel::FakeClock clock;
  vtest::MemoryPrefs prefs;
  // Shared with the service, so what a test plugs in, sends or clears here acts on the very ports
  // the service opens.
  std::shared_ptr<vtest::ScriptedSerialBackend> ports = std::make_shared<vtest::ScriptedSerialBackend>();
  ScaleService service{prefs, ports};
  // Listens from the start of each test, which is why the tests can check absolute counts.
  QSignalSpy status{&service, &ScaleService::connectionStatus};
};

TEST_F(ScaleServiceTest, AnUnreadableStoredConfigurationGivesTheDefault)
{
  // One field of the wrong type drops the whole configuration: with "tcp_host" as 5, the
  // "enabled": true beside it is lost too. "7" and "[1,2]" are valid JSON but no objects.
  for (const char* text : {"", "not json", "[1,2]", R"({"tcp_host":5,"enabled":true})", "7"}) {
    ScaleService fresh(prefs, ports);
    // The empty text stands for nothing stored. It has to be the first case, as the preferences
    // keep the text of each later one.
    if (*text) stored(text);
    vtest::resultOf([&] { return fresh.init(); });
    EXPECT_FALSE(fresh.config().enabled) << text;
    EXPECT_EQ(fresh.config().connectionType, ScaleConnectionType::simulator) << text;
    EXPECT_FALSE(fresh.driver()) << text;
    EXPECT_FALSE(fresh.isConnected()) << text;
  }
  EXPECT_EQ(status.count(), 0);
}

TEST_F(ScaleServiceTest, AnEnabledSimulatorSpeaksTwiceAndSavedConfigurationsAreStored)
{
  stored(R"({"enabled":true,"connection_type":"simulator"})");
  vtest::resultOf([&] { return service.init(); });
  ASSERT_TRUE(service.isConnected());
  EXPECT_EQ(status.count(), 1);
  // The second connected status comes later than the first, within these 500 ms.
  clock.advance(500);
  ASSERT_EQ(status.count(), 2);
  EXPECT_TRUE(status.at(1).at(0).toBool());
  auto* sim = qobject_cast<vel::ScaleSimulatorDriver*>(service.driver());
  ASSERT_TRUE(sim);
  sim->putItem(0.75);
  clock.advance(480);
  ASSERT_TRUE(service.lastStable());
  EXPECT_DOUBLE_EQ(service.lastStable()->weightKg, 0.75);

  // A default configuration is switched off: saving it says disconnected once, drops the driver
  // and forgets the last stable weight.
  ScaleConfig off;
  save(off);
  EXPECT_EQ(status.count(), 3);
  EXPECT_FALSE(status.at(2).at(0).toBool());
  EXPECT_FALSE(service.driver());
  EXPECT_FALSE(service.lastStable());
  EXPECT_EQ(prefs.getDataString(ScaleService::kConfigKey), QString::fromStdString(off.toJson().dump()));

  // Bluetooth has no driver: the old one goes and nothing is said.
  save(ScaleConfig{}.copyWith({.enabled = true}));
  ASSERT_TRUE(service.driver());
  // Lets the simulator's second status pass before the count is taken; otherwise it could be
  // mistaken for one caused by the switch to Bluetooth.
  clock.advance(500);
  const int before = status.count();
  save(ScaleConfig{}.copyWith({.enabled = true, .connectionType = ScaleConnectionType::bluetooth}));
  EXPECT_FALSE(service.driver());
  clock.advance(1000);
  EXPECT_EQ(status.count(), before);
  vtest::resultOf([&] { return service.tare(); });  // no driver: nothing
}

TEST_F(ScaleServiceTest, APresetsPollBytesAndTheStabilitySetItGets)
{
  ScaleConfig pd2 = serialAt("COM3").applyPreset(*vel::ScaleProtocolPreset::byId(QString("cas_pd2_usb")));
  auto d = service.buildDriver(pd2);
  auto* serial = dynamic_cast<vel::WindowsSerialScaleDriver*>(d.get());
  ASSERT_TRUE(serial);
  // The preset polls, so its detector is content with 2 samples within 1200 ms; the same protocol
  // without the preset needs 5.
  EXPECT_EQ(serial->detector().minSamples(), 2);
  EXPECT_EQ(serial->detector().windowMs(), 1200);
  vtest::resultOf([&] { return serial->connect(); });
  clock.advance(800);
  // Two polls of two bytes each fall within the 800 ms.
  EXPECT_EQ(ports->written, QByteArray("\x05\x11\x05\x11", 4));
  d->dispose();

  // The backend collects the bytes of all its ports, so it is emptied to make the check below
  // speak for the second driver alone.
  ports->written.clear();
  ScaleConfig plainCas = pd2;
  // The protocol stays as the preset set it; only the poll bytes go, and the driver then just
  // listens.
  plainCas.preset.reset();
  d = service.buildDriver(plainCas);
  // The plain pointer belongs to the driver held by d, so it must be fetched again after each
  // assignment to d.
  serial = dynamic_cast<vel::WindowsSerialScaleDriver*>(d.get());
  EXPECT_EQ(serial->detector().minSamples(), 5);
  vtest::resultOf([&] { return serial->connect(); });
  clock.advance(800);
  EXPECT_TRUE(ports->written.isEmpty());
  d->dispose();

  // The probe as override: no preset bytes, the streaming set.
  d = service.buildDriver(pd2, std::make_shared<vel::ProbeScaleParser>());
  EXPECT_EQ(dynamic_cast<vel::WindowsSerialScaleDriver*>(d.get())->detector().minSamples(), 5);
  // An address that is incomplete gives no driver: serial without a port name, or TCP with a host
  // but no port until the last line adds one.
  EXPECT_FALSE(service.buildDriver(serialAt("")));
  ScaleConfig tcp = ScaleConfig{}.copyWith({.connectionType = ScaleConnectionType::tcp, .tcpHost = QString("127.0.0.1")});
  EXPECT_FALSE(service.buildDriver(tcp));
  EXPECT_TRUE(service.buildDriver(tcp.copyWith({.tcpPort = 4001})));
}

TEST_F(ScaleServiceTest, OneReadingsSignalAcrossReconfigurations)
{
  std::vector<ScaleReading> seen;
  // Connected once, before any driver exists; the readings of both later drivers must arrive here
  // without connecting again.
  QObject::connect(&service, &ScaleService::readings, &service, [&](const ScaleReading& r) { seen.push_back(r); });
  save(serialAt("COM3"));
  ASSERT_TRUE(service.isConnected());
  ports->send("ST,GS,0.250kg\r\n");
  // The scripted port refuses to open under a name that is not listed, so COM4 has to be there
  // before the save.
  ports->plugIn("COM4");
  save(serialAt("COM4", ScaleProtocol::sics));
  ASSERT_TRUE(service.isConnected());
  // The backend sends to the port opened last, now COM4, and the frame is in the new protocol.
  ports->send("S S 0.300 kg\r\n");
  ASSERT_EQ(seen.size(), 2u);
  EXPECT_DOUBLE_EQ(seen[0].weightKg, 0.25);
  EXPECT_DOUBLE_EQ(seen[1].weightKg, 0.3);
  EXPECT_EQ(service.listSerialPorts(), (QList<vel::SerialPortChoice>{{"COM3", "COM3"}, {"COM4", "COM4"}}));

  vtest::resultOf([&] { return service.releaseForProbe(); });
  EXPECT_FALSE(service.driver());
  EXPECT_FALSE(status.last().at(0).toBool());
  ports->send("S S 0.400 kg\r\n");
  EXPECT_EQ(seen.size(), 2u);
  // The port is free for the probe: nothing reopens it by itself.
  const int opens = ports->openCount();
  // Far longer than the 3 s in which an unplugged scale is found again in the connection test
  // below, so a retry still running would show as another open.
  clock.advance(10000);
  EXPECT_EQ(ports->openCount(), opens);
}

TEST_F(ScaleServiceTest, TheConnectionTestGivesTheFirstReadingOrNoneAfterFiveSeconds)
{
  // A TCP scale answering "W".
  vtest::FakeTcpScale scale;
  // The configuration below takes its port number from the running server, so this comes first.
  ASSERT_TRUE(scale.start());
  scale.answer("W", "\x02" "01.250\r");
  ScaleConfig tcp = ScaleConfig{}.copyWith({.enabled = true, .connectionType = ScaleConnectionType::tcp,
                                            .protocol = ScaleProtocol::toledo8217, .tcpHost = QString("127.0.0.1"),
                                            .tcpPort = int(scale.port())});
  save(tcp);
  ASSERT_TRUE(service.isConnected());
  // Started without waiting, because the answer depends on a poll that is sent only when the clock
  // moves.
  auto test = vtest::start([&] { return service.testConnection(); });
  clock.advance(400);
  ASSERT_TRUE(vtest::finish(test));
  // Two layers: the outer value says the call has finished, the inner one whether there was a
  // reading.
  ASSERT_TRUE(test->value && *test->value);
  EXPECT_DOUBLE_EQ((*test->value)->weightKg, 1.25);

  // An unplugged serial scale: none after 5 s, one driver left trying.
  ports->ports.clear();
  save(serialAt("COM3"));
  auto unplugged = vtest::start([&] { return service.testConnection(); });
  // One millisecond short of the limit it must still be waiting; the next one ends it with no
  // reading.
  clock.advance(4999);
  EXPECT_FALSE(unplugged->done);
  clock.advance(1);
  ASSERT_TRUE(vtest::finish(unplugged));
  EXPECT_FALSE(unplugged->value->has_value());
  ASSERT_TRUE(service.driver());
  ports->plugIn("COM3");
  clock.advance(3000);
  EXPECT_TRUE(service.isConnected());
  // Failed attempts are not in this count. One successful open means a single driver was left
  // retrying; a second one left by the test would have opened COM3 as well.
  EXPECT_EQ(ports->openCount(), 1);

  // An enabled simulator answers with what its pan holds, as it stands.
  save(ScaleConfig{}.copyWith({.enabled = true, .connectionType = ScaleConnectionType::simulator}));
  auto* sim = qobject_cast<vel::ScaleSimulatorDriver*>(service.driver());
  ASSERT_TRUE(sim);
  sim->putItem(0.5);
  // The clock is not moved, so the answer comes from the pan as it is and not from a later
  // reading.
  auto settling = vtest::start([&] { return service.testConnection(); });
  ASSERT_TRUE(vtest::finish(settling));
  ASSERT_TRUE(settling->value && *settling->value);
  EXPECT_FALSE((*settling->value)->stable) << "the item is still settling";
  // The simulator's own constants give the full settling time, so the test follows if they change.
  clock.advance(vel::ScaleSimulatorDriver::kSettleStepMs * vel::ScaleSimulatorDriver::kSettleSteps);
  auto settled = vtest::start([&] { return service.testConnection(); });
  ASSERT_TRUE(vtest::finish(settled));
  ASSERT_TRUE(settled->value && *settled->value);
  EXPECT_DOUBLE_EQ((*settled->value)->weightKg, 0.5);
  EXPECT_TRUE((*settled->value)->stable);

  // A disabled simulator is connected for the test, and says nothing.
  save(ScaleConfig{});
  auto silent = vtest::start([&] { return service.testConnection(); });
  // Checked while the call is still waiting: a driver exists although the saved configuration is
  // switched off.
  EXPECT_TRUE(qobject_cast<vel::ScaleSimulatorDriver*>(service.driver()));
  // Nothing is read, so the call runs into its 5 s limit and ends without a reading.
  clock.advance(5000);
  ASSERT_TRUE(vtest::finish(silent));
  EXPECT_FALSE(silent->value->has_value());
}

}  // namespace
