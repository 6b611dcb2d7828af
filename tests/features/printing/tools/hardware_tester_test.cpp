// The one-tap device tests: the print test on every transport with the
// active profile put back, the label printer's statuses, the scale reading,
// the drawer pulse with the other pin and its audit, and the kitchen
// display's presence and test ticket against the fake back end, its 25 s
// deadline on the fake clock.
#include "features/printing/tools/hardware_tester.h"
#include "memory_prefs.h"

#include <QCoroTask>
#include <nlohmann/json.hpp>

#include "core/helpers/cache_helper.h"
#include "core/i18n/app_i18n.h"
#include "core/network/http_helper.h"
#include "core/session/store_capabilities.h"
#include "core/time/clock.h"
#include "fake_backend.h"
#include "features/printing/scan/kitchen_presence_service.h"
#include "features/printing/services/cash_drawer_service.h"
#include "features/printing/tools/hw_test_ports.h"
#include "kitchen_presence_routes.h"
#include "printer_test_routes.h"
#include "../services/receipt_printing_fixture.h"
#include "client_start.h"

namespace vel {
namespace {

using HwJson = nlohmann::ordered_json;

// Scale double that replies with whatever the test stored; an empty reading is a scale that gave
// no answer.
class HwScale final : public ScaleTestPort {
 public:
  bool enabled = true;
  std::optional<ScaleTestReading> reading;
  bool scaleEnabled() override { return enabled; }
  QCoro::Task<std::optional<ScaleTestReading>> testConnection() override { co_return reading; }
};

// Label printer double. A set issue wins over unreachable because it is checked first, and the
// title is recorded before either throw, so failed attempts are listed too.
class HwLabels final : public TestLabelPrinter {
 public:
  std::optional<TsplIssue> issue;
  bool unreachable = false;
  QStringList titles;
  QCoro::Task<void> testLabel(PrinterProfile, QString title) override {
    titles << title;
    if (issue) throw TsplStatusException(*issue);
    if (unreachable) throw std::runtime_error("no route to the label printer");
    co_return;
  }
  QCoro::Task<std::optional<PrinterLanguage>> detectLanguage(PrinterProfile) override { co_return std::nullopt; }
};

// Keeps the audit entries in memory, so a test can count them and look at their fields.
class HwNoSale final : public DrawerNoSaleLog {
 public:
  std::vector<HwJson> events;
  void drawerOpenedNoSale(HwJson details) override { events.push_back(std::move(details)); }
};

class HardwareTesterTest : public vtest::ReceiptPrintingFixture {
 protected:
  CashDrawerService drawer{prefs, sharedService(), router, lan};
  // Started only by the kitchen display tests, on their fake back end.
  HttpHelper http{prefs};
  // The till's store capabilities, which the kitchen presence follows.
  StoreCapabilities caps{http, prefs};
  KitchenPresenceService kitchens{http, prefs, caps};
  HwScale scale;
  HwLabels labels;
  HwNoSale noSale;
  // Built from the members above, so it has to stay declared after them.
  HardwareTester tester{HardwareTesterParts{sharedService(), drawer, noSale, kitchens, nullptr, scale, labels,
                                            QStringLiteral("https://velmora.app")}};

  // Runs a test to its end, moving a fake clock on while it waits on it.
  HwTestResult finish(const std::function<QCoro::Task<HwTestResult>()>& call, FakeClock* clock = nullptr,
                      qint64 stepMs = 150) {
    // Started without blocking, so the loop below can move the clock while the test is still
    // waiting on a timer.
    auto run = vtest::start(call);
    // With a fake clock each round waits 20 ms of real time and, if the run is still going, moves
    // the clock by stepMs: at 150 ms, 400 rounds cover 60 s of fake time. Without one, a round
    // simply waits up to 5 s.
    for (int i = 0; i < 400 && !run->done; ++i)
      if (!vtest::waitUntil([&] { return run->done; }, std::chrono::milliseconds(clock ? 20 : 5000)) && clock)
        clock->advance(stepMs);
    EXPECT_TRUE(run->done);
    // A run that did not end or left no value yields an empty result, so the caller's comparison
    // fails instead of reading an empty optional.
    return run->done && run->value ? *run->value : HwTestResult{};
  }
  PrinterProfile lanProfile(const QString& id, int port) {
    PrinterProfile p;
    p.id = id;
    p.name = id;
    p.transport = PrinterTransport::network;
    p.host = QStringLiteral("127.0.0.1");
    p.port = port;
    return p;
  }
  // For a system printer the host field carries the queue name, and the port is left alone.
  PrinterProfile queueProfile(const QString& id, const QString& queue) {
    PrinterProfile p;
    p.id = id;
    p.name = queue;
    p.transport = PrinterTransport::system;
    p.host = queue;
    return p;
  }
  // Read back through the service, so it shows what is stored after a test rather than what the
  // tester holds.
  std::optional<QString> activeId() { return service.loadActiveProfileId(); }
};

TEST_F(HardwareTesterTest, TicketLinesFollowThePaperAndTheTransport) {
  struct Case {
    PrinterPaperSize paper;
    PrinterTransport transport;
    PrinterRole role;
    const char* widthLine;
    // The rule is as wide as the paper in characters: 32 at 58 mm and 48 at 80 mm.
    int dashes;
    const char* roleText;
  } cases[] = {
      {PrinterPaperSize::mm58, PrinterTransport::bluetooth, PrinterRole::kitchen, "58mm | Bluetooth", 32, "Kitchen"},
      {PrinterPaperSize::mm80, PrinterTransport::network, PrinterRole::receipt, "80mm | Network (LAN)", 48, "Receipt"},
      {PrinterPaperSize::mm80, PrinterTransport::system, PrinterRole::bar, "80mm | USB / Windows printer", 48,
       "Bar / drinks"},
      {PrinterPaperSize::mm58, PrinterTransport::usb, PrinterRole::label, "58mm | USB (Android)", 32, "Labels"},
  };
  // The expected texts below are English, and the ticket follows the current language.
  I18n::instance().setCurrentLanguage(QStringLiteral("en"));
  for (const Case& c : cases) {
    PrinterProfile p;
    p.name = QStringLiteral("Front");
    p.paperSize = c.paper;
    p.transport = c.transport;
    p.role = c.role;
    // The time is passed in rather than read from the clock, which is what makes the last line
    // predictable.
    const QStringList lines =
        HardwareTester::testTicketLines(p, QStringLiteral("https://velmora.app"), QDateTime(QDate(2026, 3, 1), QTime(9, 5)));
    ASSERT_EQ(lines.size(), 11);
    EXPECT_EQ(lines[0], "Velmora test print");
    EXPECT_EQ(lines[1], "Front");
    EXPECT_EQ(lines[2], p.addressLabel());
    EXPECT_EQ(lines[3], c.roleText);
    EXPECT_EQ(lines[5], "0123456789   1,250.50   #1042");
    EXPECT_EQ(lines[6], c.widthLine);
    EXPECT_EQ(lines[7], QString(c.dashes, QLatin1Char('-')));
    EXPECT_EQ(lines[9], "https://velmora.app");
    EXPECT_EQ(lines[10], "2026-03-01 09:05");
  }
}

TEST_F(HardwareTesterTest, LanTestTicketPrintsAndTheActiveProfileComesBack) {
  useFakePrinter();  // "front-lan" is active
  // Same address as the active printer but another id, so the ticket can print while the id still
  // shows whether the active profile was put back.
  const PrinterProfile back = lanProfile(QStringLiteral("back-lan"), printer.port());
  HwTestResult r = finish([&] { return tester.testPrint(back); });
  EXPECT_EQ(r, (HwTestResult{true, "hwHub.test.printOk", {}}));
  EXPECT_GE(completePrints(), 1);
  EXPECT_EQ(activeId(), QStringLiteral("front-lan"));

  // A printer nobody listens on: the test fails, the active one is still there.
  const PrinterProfile gone = lanProfile(QStringLiteral("gone-lan"), vtest::FakePrinter::closedPort());
  r = finish([&] { return tester.testPrint(gone); });
  EXPECT_EQ(r.key, "hwHub.test.printFail");
  EXPECT_FALSE(r.ok);
  EXPECT_EQ(activeId(), QStringLiteral("front-lan"));
}

TEST_F(HardwareTesterTest, QueueTestPrintsOnTheQueueAndLeavesTheOtherProfileActive) {
  useFakePrinter();
  // The queue must be known to the spooler under exactly the name the profile carries in its host.
  spooler->setPrinters({WindowsPrinterInfo{QStringLiteral("POS-80 Bar"), QStringLiteral("USB001"),
                                           QStringLiteral("Generic / Text Only"), 0, 0}});
  const PrinterProfile bar = queueProfile(QStringLiteral("bar-queue"), QStringLiteral("POS-80 Bar"));
  HwTestResult r = finish([&] { return tester.testPrint(bar); });
  EXPECT_TRUE(r.ok) << r.key.toStdString();
  // Stops the test here when nothing was printed, since last() must not be called on an empty
  // list.
  ASSERT_FALSE(spooler->documents().isEmpty());
  EXPECT_EQ(spooler->documents().last().printer, "POS-80 Bar");
  EXPECT_EQ(activeId(), QStringLiteral("front-lan"));

  // The queue refuses the bytes: printFail, and still the other profile back.
  spooler->refuseWrites(QStringLiteral("paper out"));
  r = finish([&] { return tester.testPrint(bar); });
  EXPECT_EQ(r.key, "hwHub.test.printFail");
  EXPECT_EQ(activeId(), QStringLiteral("front-lan"));
}

TEST_F(HardwareTesterTest, LabelPrinterStatusesNameTheirKeysAndLeaveThePrinterServiceAlone) {
  useFakePrinter();
  // Points at the live fake printer on purpose: if the test went out through the ordinary print
  // path, the connection count checked at the end would rise.
  PrinterProfile label = lanProfile(QStringLiteral("labels"), printer.port());
  // This language is what sends the test to the label printer double instead of printing a ticket.
  label.language = PrinterLanguage::tspl;
  struct Case {
    std::optional<TsplIssue> issue;
    bool unreachable;
    bool ok;
    const char* key;
  } cases[] = {
      {std::nullopt, false, true, "hwHub.test.printOk"},
      {TsplIssue::headOpen, false, false, "hwHub.tspl.statusHeadOpen"},
      {TsplIssue::paperJam, false, false, "hwHub.tspl.statusPaperJam"},
      {TsplIssue::outOfPaper, false, false, "hwHub.tspl.statusOutOfPaper"},
      {TsplIssue::outOfRibbon, false, false, "hwHub.tspl.statusOutOfRibbon"},
      {TsplIssue::paused, false, false, "hwHub.tspl.statusPaused"},
      {TsplIssue::error, false, false, "hwHub.tspl.statusError"},
      {std::nullopt, true, false, "hwHub.test.printFail"},
  };
  I18n::instance().setCurrentLanguage(QStringLiteral("en"));
  // Compared as before and after, so connections made while setting up do not count.
  const int connectionsBefore = printer.connections();
  for (const Case& c : cases) {
    // Both knobs are written in every round, so an issue from the case before cannot hide the
    // unreachable one.
    labels.issue = c.issue;
    labels.unreachable = c.unreachable;
    const HwTestResult r = finish([&] { return tester.testPrint(label); });
    EXPECT_EQ(r, (HwTestResult{c.ok, c.key, {}})) << c.key;
  }
  EXPECT_EQ(labels.titles.first(), "Label printer test");
  EXPECT_EQ(printer.connections(), connectionsBefore);
  EXPECT_EQ(activeId(), QStringLiteral("front-lan"));
}

TEST_F(HardwareTesterTest, ScaleReadingTable) {
  struct Case {
    bool enabled;
    std::optional<ScaleTestReading> reading;
    // Success flag, text key and the values to fill into that text, such as the weight.
    HwTestResult expected;
  } cases[] = {
      {false, ScaleTestReading{2.0, true}, {false, "hwHub.test.scaleOff", {}}},
      {true, std::nullopt, {false, "hwHub.test.scaleFail", {}}},
      {true, ScaleTestReading{2.0, true}, {true, "hwHub.test.scaleOk", {{"kg", "2.000"}}}},
      {true, ScaleTestReading{1.5, false}, {true, "hwHub.test.scaleUnstable", {{"kg", "1.500"}}}},
      {true, ScaleTestReading{0.1234, true}, {true, "hwHub.test.scaleOk", {{"kg", "0.123"}}}},
  };
  // A scale that is switched off wins over a reading: the first case has 2.0 kg ready and still
  // gets scaleOff. An unstable weight counts as a success under its own key. The weight is written
  // with three decimals, so 0.1234 comes out as "0.123".
  for (const Case& c : cases) {
    scale.enabled = c.enabled;
    scale.reading = c.reading;
    EXPECT_EQ(finish([&] { return tester.testScale(); }), c.expected) << c.expected.key.toStdString();
  }
}

TEST_F(HardwareTesterTest, DrawerPulseResultsPinsAndTheNoSaleAudit) {
  FakeClock clock;
  useFakePrinter();
  drawer.savePrinterId(QStringLiteral("front-lan"));
  // Expected when it is worth offering the other pin: after a pulse that did not open the drawer
  // or could not be confirmed, but not after the other pin has failed as well.
  const QMap<QString, QString> tryOther{{"tryOther", "1"}};
  struct Case {
    const char* name;
    bool otherWay;
    // Empty means the printer sends no status reply, so the pulse counts as sent but its effect
    // stays unknown.
    std::optional<quint8> status;
    bool jammed;
    HwTestResult expected;
    int pinAfter;  // the saved pin after the pulse
  } cases[] = {
      {"opened", false, quint8(0x12), false, {true, "hwHub.test.drawerOk", {}}, 2},
      {"not opened: try the other pin", false, quint8(0x16), true, {false, "hwHub.test.drawerNotOpened", tryOther}, 2},
      {"no sensor reply", false, std::nullopt, false, {true, "hwHub.test.drawerSent", tryOther}, 2},
      {"other pin, not opened: not kept", true, quint8(0x16), true, {false, "hwHub.test.drawerNotOpened", {}}, 2},
      {"other pin, unknown: kept", true, std::nullopt, false, {true, "hwHub.test.drawerSent", tryOther}, 5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // pinAfter is judged from pin 2, so the pin is written back before each pulse; a case that
    // keeps pin 5 must not leak into the next one.
    drawer.savePin(QStringLiteral("front-lan"), DrawerPin::pin2);
    printer.setStatusByte(c.status);
    printer.setDrawerJammed(c.jammed);
    // Cleared in every round, so exactly one entry below means one audit for this pulse.
    noSale.events.clear();
    const bool otherWay = c.otherWay;
    // The drawer test waits on timers, so the fake clock goes along and those waits pass without
    // real delay.
    EXPECT_EQ(finish([&] { return tester.testDrawer(otherWay); }, &clock), c.expected);
    // The audit is written for a jammed drawer too; what counts is that a pulse went out, not that
    // the drawer opened.
    ASSERT_EQ(noSale.events.size(), 1u);
    EXPECT_EQ(noSale.events[0]["source"], "hardware_hub_test");
    // This is the pin that was pulsed, not the one saved. In the fourth case the audit says 5
    // while the saved pin stays 2, because the other pin is not kept when the drawer is reported
    // as not opened.
    EXPECT_EQ(noSale.events[0]["pin"], c.otherWay ? 5 : 2);
    EXPECT_EQ(drawerPinNumber(drawer.loadPin(QStringLiteral("front-lan"))), c.pinAfter);
  }
  // The entry of the last case is still here, since clearing happens at the start of a round. That
  // case had no status reply, hence "unknown".
  EXPECT_EQ(noSale.events[0]["state"], "unknown");

  // Nothing can take the pulse: no audit, drawerFail.
  drawer.savePrinterId(std::nullopt);
  // Keeps the id of the active profile but moves it to a port nobody listens on, so the profile is
  // still found and only the connection fails.
  PrinterProfile gone = lanProfile(QStringLiteral("front-lan"), vtest::FakePrinter::closedPort());
  service.saveProfiles({gone});
  // The port is also stored on its own, so both places are pointed at the closed one.
  service.saveNetworkPort(vtest::FakePrinter::closedPort());
  noSale.events.clear();
  const HwTestResult failed = finish([&] { return tester.testDrawer(false); }, &clock);
  EXPECT_EQ(failed, (HwTestResult{false, "hwHub.test.drawerFail", {}}));
  EXPECT_TRUE(noSale.events.empty());
}

// Adds a running back end, a signed-in till and the kitchen capability to the hardware tests. The
// display starts online, so a test that does not care about presence gets straight to the ticket.
class HardwareTesterKdsTest : public HardwareTesterTest {
 protected:
  void SetUp() override {
    HardwareTesterTest::SetUp();
    vtest::installPrinterTestRoutes(backend);
    ASSERT_TRUE(vtest::startClientOn(backend, http));
    prefs.putString(QStringLiteral("token"), QStringLiteral("demo-token-102"));
    // The presence service follows the store's capabilities, so the kitchen display is switched on
    // here before a test asks for it.
    caps.applyFrom(HwJson{{"capabilities", {{"kds", true}}}});
    vtest::installKitchenPresenceRoute(backend);
    answerPresence(KitchenPresenceState::online);
  }
  void TearDown() override {
    // The variable belongs to the whole process, so left in place it would reach the tests that
    // run later.
    qunsetenv("VELMORA_API_BASE_URL");
    HardwareTesterTest::TearDown();
  }
  // A reference into the seed, so assigning to it changes how the back end answers the next test
  // ticket.
  HwJson& knob() { return backend.seed()["kitchen_test_ticket"]; }
  // Counts the GETs for the ticket id kt-1 only; it stays 0 until the first poll has arrived.
  int polls() const {
    return int(backend.requestsTo(QStringLiteral("/api/store/kitchen/test-ticket/kt-1"), "GET").size());
  }

  vtest::FakeBackend backend;
  // The fake back end's presence answer for `state`.
  void answerPresence(KitchenPresenceState state) {
    HwJson& seed = backend.seed();
    // Removes the 500 a former "unknown" case left behind; otherwise every later state would be
    // answered with that error too.
    seed.erase("kitchen_presence_status");
    if (state == KitchenPresenceState::unknown) seed["kitchen_presence_status"] = 500;
    // Offline is a display that is registered but not online; none is one that was never
    // registered.
    seed["kitchen_presence"] = HwJson{{"registered", state != KitchenPresenceState::none},
                                      {"online", state == KitchenPresenceState::online}};
  }
};

// An online display is enough for kdsOk when no ticket can be followed, be it a 404 on creation or
// an empty id. Once a ticket exists the answer depends on its acknowledgement, so a 404 while
// polling counts as not acknowledged.
TEST_F(HardwareTesterKdsTest, PresenceAndTestTicketAnswers) {
  FakeClock clock;
  struct Case {
    const char* name;
    KitchenPresenceState presence;
    HwJson knob;
    const char* key;
    bool ok;
  } cases[] = {
      {"presence unknown", KitchenPresenceState::unknown, HwJson::object(), "hwHub.test.kdsUnknown", false},
      {"no kitchen display", KitchenPresenceState::none, HwJson::object(), "hwHub.test.kdsNone", false},
      {"display offline", KitchenPresenceState::offline, HwJson::object(), "hwHub.test.kdsOffline", false},
      {"test tickets unsupported (404)", KitchenPresenceState::online, {{"status", 404}}, "hwHub.test.kdsOk", true},
      {"server error", KitchenPresenceState::online, {{"status", 500}}, "hwHub.test.kdsUnknown", false},
      {"no ticket id", KitchenPresenceState::online, {{"id", ""}}, "hwHub.test.kdsOk", true},
      {"acknowledged on the 2nd poll", KitchenPresenceState::online, {{"ack_after", 2}}, "hwHub.test.kdsTicketShown",
       true},
      {"ticket forgotten (404 poll)", KitchenPresenceState::online, {{"poll_status", 404}},
       "hwHub.test.kdsTicketNoAck", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    answerPresence(c.presence);
    knob() = c.knob;
    // Steps of one second cross the 3 s poll pause in three rounds, so an acknowledgement on the
    // second poll comes after about 6 s of fake time.
    const HwTestResult r = finish([&] { return tester.testKds(); }, &clock, 1000);
    EXPECT_EQ(r, (HwTestResult{c.ok, c.key, {}}));
  }
}

TEST_F(HardwareTesterKdsTest, UnacknowledgedTicketEndsAtTheDeadline) {
  FakeClock clock;
  knob() = HwJson::object();  // never acknowledged
  auto run = vtest::start([&] { return tester.testKds(); });
  // Waiting for the next poll: nothing in flight, the 3 s sleep set.
  const auto sleeping = [&](int pollsSoFar) {
    return vtest::waitUntil([&] {
      // All three are needed before the clock moves. If it were advanced while a reply was still
      // in flight, the next sleep would be set from the later time and the polls would no longer
      // fall at 3, 6, 9 s.
      return polls() == pollsSoFar && http.client().inFlight() == 0 && clock.activeTimers() >= 1;
    });
  };
  // Each poll waits 3 s first; the deadline is 25 s after the ticket.
  for (int i = 1; i <= 8; ++i) {
    ASSERT_TRUE(sleeping(i - 1)) << "before poll " << i;
    EXPECT_FALSE(run->done);
    clock.advance(HardwareTester::kKdsPollMs);
  }
  ASSERT_TRUE(sleeping(8));
  clock.advance(HardwareTester::kKdsPollMs);  // the 9th poll, at 27 s: past the deadline
  ASSERT_TRUE(vtest::waitUntil([&] { return run->done; }));
  // At 24 s the deadline has not passed, so one more pause is taken and a ninth poll sent at 27 s.
  // The run gives up only after that answer.
  EXPECT_EQ(polls(), 9);
  ASSERT_TRUE(run->value);
  EXPECT_EQ(*run->value, (HwTestResult{false, "hwHub.test.kdsTicketNoAck", {}}));
}

}  // namespace
}  // namespace vel
