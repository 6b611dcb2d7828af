// The scale drivers on the till's fake clock: the serial driver over a
// scripted port (framing, a busy port, unplugging, polls), over a real
// pseudo-terminal through QSerialPort, the TCP driver against a scale on
// 127.0.0.1, and the simulator's settling.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <pty.h>
#include <termios.h>
#include <unistd.h>

#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>

#include "core/scale/scale_driver.h"
#include "core/scale/scale_parsers.h"
#include "fake_printer.h"
#include "fake_scale.h"
#include "scripted_serial.h"
#include "test_support.h"

namespace {

using vel::ScaleProtocol;
using vel::ScaleReading;

// Takes the serial, TCP and simulator drivers through connecting, losing the link, reconnecting
// and being disposed of, and collects what their reading signal delivers. Most tests move time by
// hand, and there the clock is declared before the driver so that it outlives it. Over real
// sockets the clock only fires timers while the bytes still need the event loop, so those tests
// advance the clock first and then wait for the effect. Attempt counts and active timers show what
// a driver does when no reading comes.
struct DriverReadings {
  std::vector<ScaleReading> got;
  // The driver is also the context of the connection, which ends with it. The lambda keeps the
  // address of this object, so the object must stay where it is while the driver can emit.
  void follow(vel::ScaleDriver& d)
  {
    QObject::connect(&d, &vel::ScaleDriver::reading, &d, [this](const ScaleReading& r) { got.push_back(r); });
  }
};

// Uses the streaming stability rule even for a polled protocol, so tests built on this helper
// check weights and not the stable flag.
std::unique_ptr<vel::WindowsSerialScaleDriver> serialDriver(vtest::ScriptedSerialBackend& ports, ScaleProtocol p,
                                                            vel::ScaleSerialParams params = {})
{
  return std::make_unique<vel::WindowsSerialScaleDriver>(ports, QStringLiteral("COM3"), params, vel::scaleParserFor(p),
                                                          vel::StabilityDetector::streaming());
}

TEST(SerialScaleDriver, OpensWithItsFramingAndRetriesABusyPortEveryThreeSeconds)
{
  vel::FakeClock clock;
  vtest::ScriptedSerialBackend ports;
  ports.busy.insert("COM3");
  auto d = serialDriver(ports, ScaleProtocol::toledo8217, {9600, 7, 1, "E"});
  DriverReadings seen;
  seen.follow(*d);
  // connect completes although the port is busy; the driver stays disconnected and goes on trying
  // by itself.
  vtest::resultOf([&] { return d->connect(); });
  EXPECT_FALSE(d->isConnected());
  EXPECT_EQ(ports.openAttempts, 1);
  // One millisecond short of the delay and then the last one pin it to exactly 3000 ms.
  clock.advance(2999);
  EXPECT_EQ(ports.openAttempts, 1);
  clock.advance(1);
  EXPECT_EQ(ports.openAttempts, 2);
  ports.busy.clear();
  clock.advance(3000);
  ASSERT_TRUE(d->isConnected());
  // Two tries failed before this one, yet the count is 1: openCount counts openings that
  // succeeded, openAttempts also those that did not.
  ASSERT_EQ(ports.openCount(), 1);
  EXPECT_EQ(ports.opens[0].params, (vel::ScaleSerialParams{9600, 7, 1, "E"}));
  // Toledo answers polls: "W" every 400 ms while connected.
  clock.advance(1200);
  // 1200 ms hold three intervals of 400 ms. A poll sent at the moment of connecting would have
  // made it four.
  EXPECT_EQ(ports.written, "WWW");
  // The literal is in two pieces because a hex escape takes in all hex digits that follow, so the
  // 01 would otherwise become part of it.
  ports.send("\x02" "01.234\r");
  ASSERT_EQ(seen.got.size(), 1u);
  EXPECT_DOUBLE_EQ(seen.got[0].weightKg, 1.234);
  // Tare sends nothing: the weight stays as the scale reports it.
  vtest::resultOf([&] { return d->tare(); });
  EXPECT_EQ(ports.written, "WWW");
  EXPECT_EQ(seen.got.size(), 1u);
}

TEST(SerialScaleDriver, AnUnpluggedAdapterIsSeenWithinTwoSecondsAndReopenedWhenItIsBack)
{
  vel::FakeClock clock;
  vtest::ScriptedSerialBackend ports;
  auto d = serialDriver(ports, ScaleProtocol::generic);
  vtest::resultOf([&] { return d->connect(); });
  ASSERT_TRUE(d->isConnected());
  clock.advance(1200);
  EXPECT_TRUE(ports.written.isEmpty());  // a streaming scale is never polled
  ports.send("ST,GS,0.4");  // a frame cut off by the unplug
  ports.unplug("COM3");
  clock.advance(2000);
  EXPECT_FALSE(d->isConnected());
  // The retry falls due while the port is still gone, which must not end the retries.
  clock.advance(3000);
  EXPECT_FALSE(d->isConnected());
  ports.plugIn("COM3");
  clock.advance(3000);
  ASSERT_TRUE(d->isConnected());
  EXPECT_EQ(ports.openCount(), 2);
  // The cut-off frame was dropped with the old link.
  DriverReadings seen;
  seen.follow(*d);
  // Had the old piece survived, it would now stand in front of this frame as
  // ST,GS,0.4ST,GS,0.500kg.
  ports.send("ST,GS,0.500kg\r\n");
  ASSERT_EQ(seen.got.size(), 1u);
  EXPECT_DOUBLE_EQ(seen.got[0].weightKg, 0.5);
  EXPECT_EQ(d->stats()->lines, 1);
  // A read error reconnects too.
  ports.current->fail();
  EXPECT_FALSE(d->isConnected());
  clock.advance(3000);
  EXPECT_TRUE(d->isConnected());
}

TEST(SerialScaleDriver, DisconnectCancelsTheReconnectAndDisposeEndsEverything)
{
  vel::FakeClock clock;
  vtest::ScriptedSerialBackend ports;
  ports.ports.clear();
  auto d = serialDriver(ports, ScaleProtocol::sics);
  vtest::resultOf([&] { return d->connect(); });
  EXPECT_EQ(ports.openAttempts, 0);  // not listed: not even tried
  // connect found no port and left a reconnect pending. If disconnect did not withdraw it, the
  // port plugged in next would be opened within the 10 s.
  vtest::resultOf([&] { return d->disconnect(); });
  ports.plugIn("COM3");
  clock.advance(10000);
  EXPECT_FALSE(d->isConnected());
  EXPECT_EQ(ports.openCount(), 0);
  // disconnect is not final, so a new connect works; after dispose, below, connect still completes
  // but opens nothing.
  vtest::resultOf([&] { return d->connect(); });
  ASSERT_TRUE(d->isConnected());
  clock.advance(400);
  EXPECT_EQ(ports.written, "SI\r\n");
  d->dispose();
  EXPECT_FALSE(d->isConnected());
  clock.advance(10000);
  vtest::resultOf([&] { return d->connect(); });
  EXPECT_FALSE(d->isConnected());
  EXPECT_EQ(ports.written, "SI\r\n");
  // A poll or reconnect timer left behind would later fire for a driver that has been disposed of.
  EXPECT_EQ(clock.activeTimers(), 0);
}

TEST(SerialScaleDriver, ReadsAPseudoTerminalThroughQSerialPort)
{
  int master = -1;
  int slave = -1;
  char name[128] = {};
  ASSERT_EQ(openpty(&master, &slave, name, nullptr, nullptr), 0);
  // The read at the end is repeated by waitUntil. If it blocked, the event loop could not run and
  // the poll it waits for would never be sent.
  fcntl(master, F_SETFL, fcntl(master, F_GETFL) | O_NONBLOCK);
  termios raw{};
  tcgetattr(slave, &raw);
  // Raw mode switches off echo, line editing and the translation of CR. With echo, the read below
  // could meet the frame's own bytes instead of the poll.
  cfmakeraw(&raw);
  tcsetattr(slave, TCSANOW, &raw);
  // The backend is told the terminal's name, and the list must then contain it, because the driver
  // does not try a port that is not listed.
  auto ports = vel::makeQtSerialPortBackend({QString::fromLocal8Bit(name)});
  ASSERT_TRUE(ports->listPorts().contains(QString::fromLocal8Bit(name)));
  // A pseudo-terminal keeps 8N1 whatever it is asked (the scripted port
  // shows 7E1 above); its speed it keeps.
  vel::WindowsSerialScaleDriver d(*ports, QString::fromLocal8Bit(name), {2400, 8, 1, "N"},
                                  vel::scaleParserFor(ScaleProtocol::toledo8217), vel::StabilityDetector::polled());
  DriverReadings seen;
  seen.follow(d);
  vtest::resultOf([&] { return d.connect(); });
  ASSERT_TRUE(d.isConnected());
  termios now{};
  // The test's own descriptor refers to the same terminal as the driver's port, so it shows the
  // settings the driver made.
  tcgetattr(slave, &now);
  EXPECT_EQ(cfgetospeed(&now), speed_t(B2400));
  EXPECT_FALSE(now.c_cflag & PARENB);
  const QByteArray frame("\x02" "01.250\r");
  ASSERT_EQ(::write(master, frame.constData(), size_t(frame.size())), frame.size());
  ASSERT_TRUE(vtest::waitUntil([&] { return !seen.got.empty(); }));
  EXPECT_DOUBLE_EQ(seen.got[0].weightKg, 1.25);
  // Its poll reaches the scale's end of the line.
  char in[8] = {};
  // No fake clock is installed in this test, so the poll comes in real time and has to be waited
  // for.
  ASSERT_TRUE(vtest::waitUntil([&] { return ::read(master, in, 1) == 1; }));
  EXPECT_EQ(in[0], 'W');
  d.dispose();
  ::close(slave);
  ::close(master);
}

TEST(SerialScaleDriver, TheTillsLibSerialPortBackendRefusesWhatIsNoSerialPort)
{
  auto ports = vel::makeLibSerialPortBackend();
  const QStringList listed = ports->listPorts();  // whatever this machine has; never fails
  EXPECT_FALSE(listed.contains("/dev/velmora-no-such-port"));
  auto port = ports->create("/dev/velmora-no-such-port");
  // A port that cannot be opened reports it by returning false, and so does a write to it; close
  // must then simply return.
  EXPECT_FALSE(port->open({}));
  EXPECT_FALSE(port->isOpen());
  EXPECT_FALSE(port->write("W"));
  port->close();
}

TEST(TcpScaleDriver, ConnectsPollsAndReconnectsThreeSecondsAfterTheScaleHangsUp)
{
  vel::FakeClock clock;
  vtest::FakeTcpScale scale;
  ASSERT_TRUE(scale.start());
  // One frame for each W, so the number of readings follows the number of polls.
  scale.answer("W", "\x02" "02.500\r");
  vel::ScaleTcpDriver d("127.0.0.1", scale.port(), vel::scaleParserFor(ScaleProtocol::toledo8217),
                        vel::StabilityDetector::polled());
  DriverReadings seen;
  seen.follow(d);
  vtest::resultOf([&] { return d.connect(); });
  ASSERT_TRUE(d.isConnected());
  clock.advance(400);
  // The reading is awaited before the clock moves on, because the poll and its answer travel over
  // a real socket that the fake clock does not drive.
  ASSERT_TRUE(vtest::waitUntil([&] { return seen.got.size() == 1u; }));
  clock.advance(400);
  ASSERT_TRUE(vtest::waitUntil([&] { return seen.got.size() == 2u; }));
  EXPECT_DOUBLE_EQ(seen.got[1].weightKg, 2.5);
  EXPECT_TRUE(seen.got[1].stable);  // the polled set: two close frames
  scale.dropConnections();
  // The fake clock stands still during this wait, so the 3000 ms count from the moment the driver
  // noticed the loss.
  ASSERT_TRUE(vtest::waitUntil([&] { return !d.isConnected(); }));
  clock.advance(2999);
  EXPECT_EQ(scale.connectionCount(), 1);
  clock.advance(1);
  ASSERT_TRUE(vtest::waitUntil([&] { return d.isConnected(); }));
  EXPECT_EQ(scale.connectionCount(), 2);
  d.dispose();
}

TEST(TcpScaleDriver, ARefusedScaleIsRetriedAndALateConnectionIsDestroyed)
{
  vel::FakeClock clock;
  vtest::FakeTcpScale scale;
  ASSERT_TRUE(scale.start());
  // The number is kept after the listener stops. Nobody answers there now, so the first connection
  // is refused, and the scale can come back later under the same number.
  const quint16 port = scale.port();
  scale.stop();
  vel::ScaleTcpDriver d("127.0.0.1", port, vel::scaleParserFor(ScaleProtocol::generic),
                        vel::StabilityDetector::streaming());
  vtest::resultOf([&] { return d.connect(); });
  EXPECT_FALSE(d.isConnected());
  ASSERT_TRUE(scale.start(port));
  clock.advance(3000);
  ASSERT_TRUE(vtest::waitUntil([&] { return d.isConnected(); }));
  vtest::resultOf([&] { return d.disconnect(); });
  EXPECT_FALSE(d.isConnected());
  // A connection under way when the driver is disconnected ends in nothing.
  auto late = vtest::start([&] { return d.connect(); });
  vtest::resultOf([&] { return d.disconnect(); });
  // The interrupted connect still has to complete, or its caller would wait for ever.
  ASSERT_TRUE(vtest::finish(late));
  EXPECT_FALSE(d.isConnected());
  // The scale does see the second connection arrive and then close. The 10 s that follow must not
  // bring a third.
  ASSERT_TRUE(vtest::waitUntil([&] { return scale.connectionCount() == 2 && scale.openConnections() == 0; }));
  clock.advance(10000);
  EXPECT_FALSE(d.isConnected());
  EXPECT_EQ(scale.connectionCount(), 2);
}

TEST(TcpScaleDriver, AScaleThatNeverAnswersIsTriedEveryEightSeconds)
{
  vel::FakeClock clock;
  vtest::UnacceptingListener silent;
  ASSERT_TRUE(silent.start());
  vel::ScaleTcpDriver d("127.0.0.1", silent.port(), vel::scaleParserFor(ScaleProtocol::generic),
                        vel::StabilityDetector::streaming());
  auto first = vtest::start([&] { return d.connect(); });
  // Gives the event loop a chance to report a connection or a refusal, so that the check after it
  // means something.
  vtest::drainEvents();
  EXPECT_FALSE(first->done);  // neither connected nor refused
  // The attempt gives up after 5 s; with the pause of 3 s before the next one this makes the eight
  // seconds.
  clock.advance(4999);
  EXPECT_FALSE(first->done);
  clock.advance(1);
  ASSERT_TRUE(vtest::finish(first));
  EXPECT_FALSE(d.isConnected());
  // The next attempt starts 3 s later and waits its own 5 s.
  EXPECT_EQ(clock.activeTimers(), 1);
  clock.advance(3000);
  EXPECT_EQ(clock.activeTimers(), 1);  // the new attempt's time-out
  clock.advance(5000);
  EXPECT_EQ(clock.activeTimers(), 1);  // and the reconnect after it
  d.dispose();
  // The time-out and the reconnect took turns, which kept the count at 1; dispose removes the one
  // that is pending.
  EXPECT_EQ(clock.activeTimers(), 0);
}

TEST(ScaleSimulator, SettlesInFiveStepsAndEmptiesInTwo)
{
  vel::FakeClock clock;
  vel::ScaleSimulatorDriver sim;
  DriverReadings seen;
  seen.follow(sim);
  sim.putItem(1.2);
  clock.advance(1000);
  EXPECT_TRUE(seen.got.empty());  // not connected: nothing
  vtest::resultOf([&] { return sim.connect(); });
  // The item put down before connecting was dropped and is not made up for now.
  EXPECT_TRUE(seen.got.empty());
  sim.putItem(1.2);
  // Four of the five steps fall within 479 ms, and the last one, the stable weight, comes at 480
  // ms.
  clock.advance(479);
  ASSERT_EQ(seen.got.size(), 4u);
  for (int i = 0; i < 4; ++i) {
    // Step i lies near (i + 1) fifths of 1.2 kg, so 0.24, 0.48, 0.72 and 0.96, at most 10 g off.
    // The extra digits leave room for rounding in the floating-point sum.
    EXPECT_NEAR(seen.got[i].weightKg, 0.24 * (i + 1), 0.0100001);
    EXPECT_FALSE(seen.got[i].stable);
    EXPECT_EQ(seen.got[i].raw, "SIM");
  }
  clock.advance(1);
  ASSERT_EQ(seen.got.size(), 5u);
  EXPECT_EQ(seen.got[4], (ScaleReading{1.2, true, "SIM"}));
  // A second item during an animation leaves the first one's steps running.
  seen.got.clear();
  sim.putItem(2.0);
  clock.advance(240);
  sim.putItem(0.5);
  clock.advance(1000);
  // Five steps from each item. The second item started later, so its final step comes last and 0.5
  // remains.
  EXPECT_EQ(seen.got.size(), 10u);
  EXPECT_DOUBLE_EQ(sim.weightKg(), 0.5);
  seen.got.clear();
  sim.removeItem();
  // Removal reports an unstable weight at once, and the stable zero follows 200 ms later.
  ASSERT_EQ(seen.got.size(), 1u);
  EXPECT_FALSE(seen.got[0].stable);
  clock.advance(200);
  ASSERT_EQ(seen.got.size(), 2u);
  EXPECT_EQ(seen.got[1].weightKg, 0);
  EXPECT_TRUE(seen.got[1].stable);
  sim.putRandomItem();
  clock.advance(480);
  // Two readings from the removal and five from the new item. Its weight is random, so just the
  // range from 50 g to 3 kg is checked.
  ASSERT_EQ(seen.got.size(), 7u);
  EXPECT_GE(seen.got.back().weightKg, 0.05);
  EXPECT_LE(seen.got.back().weightKg, 3.0);
  sim.putItem(1.0);
  // The clock has not moved since the item was put down, so none of its steps has run;
  // disconnecting must drop all five.
  vtest::resultOf([&] { return sim.disconnect(); });
  clock.advance(1000);
  EXPECT_EQ(seen.got.size(), 7u);
}

}  // namespace
