// A till's device health as its cashier and the back end see it: a fresh
// till against the demo café's back end and a fake printer on loopback. The
// kitchen display's chip turns green once the branch's display answers; the
// receipt printer connected while the back end refuses its printer settings
// waits on the till and reaches the branch once after the till starts
// again; the heartbeat lists the printer ready, then, once the printer
// stops answering, "notAnswering", and the chip turns red when the display
// goes offline. Last, on a test clock, the live order feed's pulse alone
// tells of the display going offline, and the chip turns red.
#include <QQuickItem>
#include <QtCore/QElapsedTimer>

#include "core/time/clock.h"

#include "demo_routes.h"
#include "fake_printer.h"
#include "printer_settings_routes.h"
#include "test_platform.h"
#include "till_road_fixture.h"

namespace vel {
namespace {

using HealthJson = nlohmann::ordered_json;

class DeviceHealthRoad : public vtest::TillRoad {
 protected:
  void SetUp() override
  {
    vtest::installDemoRoutes(backend);
    backend.seed()["kitchen_presence"] = HealthJson{{"registered", true}, {"online", true}};
    backend.seed()["kitchen_online"] = true;
    // The store runs the live order feed, whose pulses tell of the display.
    backend.seed()["store"]["features"] = {{"realtime_sync_v2", true}};
    ASSERT_TRUE(printer.start());
    TillRoad::SetUp();
  }
  // The test platform, its connector (the shop's network) kept over the
  // till's restarts.
  vel::TillPlatform platform() override
  {
    vel::TillPlatform p = vtest::testPlatform();
    p.tcpConnector = connector;
    return p;
  }
  QList<vtest::FakeRequest> puts() const
  {
    return backend.requestsTo(QStringLiteral("/api/store/printer-settings"), "PUT");
  }
  // The printer's entry in the first heartbeat after the `after`th that
  // reports it `status` (the last one seen when none does).
  HealthJson printerBeat(qsizetype after, const char* status)
  {
    HealthJson found;
    const QString path = QStringLiteral("/api/store/pos-devices/heartbeat");
    vtest::waitUntil([&] {
      const auto sent = backend.requestsTo(path, "POST");
      for (qsizetype i = after; i < sent.size(); ++i)
        for (const auto& e : sent[i].json().value("peripherals", HealthJson::array()))
          if (e.value("kind", "") == "receipt_printer") {
            found = e;
            if (e.value("status", "") == status) return true;
          }
      return false;
    }, std::chrono::seconds(20));
    return found;
  }
  // The till started again over its folder; the kept session asks the
  // cashier's PIN.
  void startAgain()
  {
    restartTill();
    ASSERT_TRUE(waitFor("page.PinCodeScreen")) << root->core().router().location().toStdString();
    pin("pin.pad", "4321");
    ASSERT_TRUE(onPage("page.LayoutScreen")) << root->core().router().location().toStdString();
  }
  // Moves the till's clock on in steps of 100 ms, paced by the real time
  // so that what each step started can answer, until `pred` holds (at
  // most five minutes of the till's time).
  bool waitOnClock(vel::FakeClock& clock, const std::function<bool()>& pred)
  {
    qint64 ran = 0;
    QElapsedTimer paced;
    paced.start();
    return vtest::waitUntil([&] {
      if (pred()) return true;
      if (ran < 300'000 && paced.elapsed() >= 5) clock.advance(100), ran += 100, paced.restart();
      return pred();
    }, std::chrono::seconds(60));
  }
  qsizetype beats() const
  {
    return backend.requestsTo(QStringLiteral("/api/store/pos-devices/heartbeat"), "POST").size();
  }

  vtest::FakePrinter printer;
  std::shared_ptr<vtest::ScriptedTcpConnector> connector = std::make_shared<vtest::ScriptedTcpConnector>();
};

TEST_F(DeviceHealthRoad, TheHeartbeatAndTheKitchenChipFollowTheDevices)
{
  signInAsCashier();
  ASSERT_TRUE(waitFor("kitchen-online-chip"));
  EXPECT_FALSE(find("kitchen-offline-chip"));

  // The back end fails while the printer is connected: nothing reaches the
  // branch yet.
  vtest::setPrinterSettingsBehaviour(backend, QStringLiteral("error"));
  ASSERT_NO_FATAL_FAILURE(connectPrinter(printer));
  EXPECT_TRUE(puts().isEmpty());

  // Back again, and the till started anew: the waiting printer is sent
  // once, and the heartbeat lists it ready.
  vtest::setPrinterSettingsBehaviour(backend, QStringLiteral("ok"));
  qsizetype before = beats();
  ASSERT_NO_FATAL_FAILURE(startAgain());
  HealthJson line = printerBeat(before, "ok");
  EXPECT_EQ(line.value("status", ""), "ok") << line.dump();
  EXPECT_EQ(line.value("detail", ""), "ready");
  ASSERT_TRUE(vtest::waitUntil([&] { return puts().size() == 1; }, std::chrono::seconds(20)));
  const HealthJson profiles = puts()[0].json()["profiles"];
  ASSERT_EQ(profiles.size(), 1u);
  EXPECT_EQ(profiles[0].value("port", 0), int(printer.port()));
  EXPECT_EQ(profiles[0].value("id", ""), line.value("profile_id", "-"));
  ASSERT_TRUE(waitFor("kitchen-online-chip"));

  // The printer stops answering on the network and the kitchen display goes
  // offline; the till started again reports both.
  connector->script(QStringLiteral("127.0.0.1"), printer.port(), TcpState::timeout);
  printer.stop();
  backend.seed()["kitchen_presence"] = HealthJson{{"registered", true}, {"online", false}};
  backend.seed()["kitchen_online"] = false;
  before = beats();
  ASSERT_NO_FATAL_FAILURE(startAgain());
  line = printerBeat(before, "error");
  EXPECT_EQ(line.value("status", ""), "error") << line.dump();
  EXPECT_EQ(line.value("detail", ""), "notAnswering");
  ASSERT_TRUE(waitFor("kitchen-offline-chip"));
  EXPECT_FALSE(find("kitchen-online-chip"));
  EXPECT_EQ(puts().size(), 1) << "the queued printer was sent once";

  // The display answers again, and the till started anew runs on a test
  // clock: the chip is green. Then the feed's pulse says the display went
  // offline while the presence answer still says online: the chip turns red
  // and stays so, the pulse sparing the polls after it.
  backend.seed()["kitchen_presence"] = HealthJson{{"registered", true}, {"online", true}};
  backend.seed()["kitchen_online"] = true;
  vel::FakeClock clock(QDateTime::currentDateTimeUtc());
  ASSERT_NO_FATAL_FAILURE(startAgain());
  ASSERT_TRUE(waitOnClock(clock, [&] { return find("kitchen-online-chip") != nullptr; }));
  const QString pulsePath = QStringLiteral("/api/store/sync/pulse");
  const qsizetype pulses = backend.requestsTo(pulsePath).size();
  backend.seed()["kitchen_online"] = false;
  ASSERT_TRUE(waitOnClock(clock, [&] { return find("kitchen-offline-chip") != nullptr; }));
  EXPECT_GT(backend.requestsTo(pulsePath).size(), pulses);
  EXPECT_FALSE(find("kitchen-online-chip"));
}

}  // namespace
}  // namespace vel
