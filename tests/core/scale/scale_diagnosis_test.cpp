// The scale diagnosis over a scripted serial line on the fake clock: the
// speed order, the early stop at the speed that is recognised, each
// verdict, one run at a time; and the wizard's bilingual texts.
#include <gtest/gtest.h>

#include "core/i18n/app_i18n.h"
#include "core/scale/scale_diagnosis.h"
#include "core/scale/scale_service.h"
#include "memory_prefs.h"
#include "scripted_serial.h"
#include "test_support.h"

namespace {

using vel::ScaleConfig;
using vel::ScaleDiagnosis;
using vel::ScaleDiagnosisResult;
using vel::ScaleFinding;
using vel::ScaleProtocol;
using vel::ScaleSerialParams;

// Runs the diagnosis against a scripted backend whose stream and answer callbacks receive the
// serial parameters in use, so a test decides at which speed and framing a scale is heard. runOn
// starts a run, pushes the fake clock until it ends and returns the result, while the speeds
// reported on the way collect in progress. The service shares the scripted ports with the test,
// and their counters show whether a port was touched. The last two tests need no fixture, as they
// look at results and texts alone.
class ScaleDiagnosisTest : public ::testing::Test {
 protected:
  void SetUp() override { prefs.initInMemory(); }
  // Does not clear progress, so a test that calls it repeatedly and compares speeds has to do that
  // itself.
  ScaleDiagnosisResult runOn(const ScaleConfig& config)
  {
    auto run = vtest::start([&] {
      return diagnosis.run(config, [this](std::optional<int> baud) { progress.push_back(baud.value_or(0)); });
    });
    // At most 200 steps of 200 ms, 40 s of fake time, so a run that never ends fails the
    // expectation instead of hanging the test.
    for (int i = 0; i < 200 && !run->done; ++i) clock.advance(200);
    EXPECT_TRUE(run->done);
    // An unfinished run has no value; the default result lets the test go on and report.
    return run->value.value_or(ScaleDiagnosisResult{});
  }
  static ScaleConfig serialAt(int baud, const char* port = "COM3")
  {
    ScaleConfig c;
    c.enabled = true;
    c.connectionType = vel::ScaleConnectionType::serial;
    c.serialPortName = QString(port);
    c.baudRate = baud;
    return c;
  }

  // The order of these members matters: service is built from prefs and ports, and diagnosis from
  // service, so each must stand below what it uses. Destruction then runs the other way round.
  vel::FakeClock clock;
  vtest::MemoryPrefs prefs;
  std::shared_ptr<vtest::ScriptedSerialBackend> ports = std::make_shared<vtest::ScriptedSerialBackend>();
  vel::ScaleService service{prefs, ports};
  vel::ScaleDiagnosis diagnosis{service};
  std::vector<int> progress;
};

TEST_F(ScaleDiagnosisTest, AToledoAnswersItsPollsAtTheConfiguredFraming)
{
  // Answers W at 9600 7E1 and is silent otherwise. serialAt starts at 8N1 and copyWith moves the
  // framing, so an ok verdict shows that the run opened the port with the moved framing.
  ports->answer = [](const ScaleSerialParams& p, const QByteArray& poll) {
    return poll == "W" && p == ScaleSerialParams{9600, 7, 1, "E"} ? QByteArray("\x02" "01.234\r") : QByteArray();
  };
  ScaleConfig cfg = serialAt(9600).copyWith({.protocol = ScaleProtocol::toledo8217});
  // The service holds the port first, so the run also has to make it let go before it can listen
  // itself.
  vtest::resultOf([&] { return service.saveConfig(cfg); });
  ASSERT_TRUE(service.isConnected());
  const auto r = runOn(cfg);
  EXPECT_EQ(r.finding, ScaleFinding::ok);
  EXPECT_EQ(r.protocol, ScaleProtocol::toledo8217);
  EXPECT_EQ(r.baud, 9600);
  EXPECT_DOUBLE_EQ(r.weightKg.value_or(0), 1.234);
  EXPECT_EQ(progress, std::vector<int>{9600});
  // The run polls SI and then W in turn; the comparison covers two rounds and leaves the total
  // number open.
  EXPECT_TRUE(ports->written.startsWith("SI\r\nWSI\r\nW"));
  // The service stays released until its caller saves.
  EXPECT_FALSE(service.driver());
  EXPECT_FALSE(r.differsFrom(cfg));
}

TEST_F(ScaleDiagnosisTest, AStreamAtAnotherSpeedIsFoundAtItsSpeedAndTheRunStopsThere)
{
  // Only 2400 gives readable weights; any other speed gives bytes that form no line of text.
  ports->stream = [](const ScaleSerialParams& p) {
    return p.baudRate == 2400 ? QByteArray("\x02S 001.250kg\r\n") : QByteArray("\xf0\x8c\x11\x93\xfe\x80", 6);
  };
  const auto r = runOn(serialAt(9600));
  EXPECT_EQ(progress, (std::vector<int>{9600, 4800, 2400}));
  EXPECT_EQ(r.finding, ScaleFinding::ok);
  EXPECT_EQ(r.protocol, ScaleProtocol::cas);
  EXPECT_EQ(r.baud, 2400);
  EXPECT_EQ(r.samples.size(), 5);
  // The protocol already agrees here, so the speed alone, 2400 against 9600, makes the result
  // differ.
  EXPECT_TRUE(r.differsFrom(serialAt(9600).copyWith({.protocol = ScaleProtocol::cas})));
  // It ended early: more than five lines and one stable, well before 2.6 s.
  EXPECT_LT(ports->openCount(), 4);
}

TEST_F(ScaleDiagnosisTest, VerdictsOfWhatArrived)
{
  // A recognised format ends the run at the first speed, even if the weight never settles or is
  // zero, and so does a missing port. Silence, noise and unknown text go through all six speeds.
  // Unknown text is still reported with 4800, the first speed tried, while noise is reported with
  // no speed.
  const struct {
    const char* what;
    std::function<QByteArray(const ScaleSerialParams&)> stream;
    bool portExists;
    ScaleFinding finding;
    std::optional<ScaleProtocol> protocol;
    std::optional<int> baud;
    std::vector<int> speeds;
  } cases[] = {
      {"no such port", nullptr, false, ScaleFinding::noConnection, std::nullopt, std::nullopt, {4800}},
      {"silent", nullptr, true, ScaleFinding::noData, std::nullopt, std::nullopt, {4800, 9600, 2400, 19200, 1200, 38400}},
      {"in motion", [](const ScaleSerialParams&) { return QByteArray("\x02U 000.500kg\r\n"); }, true,
       ScaleFinding::neverStable, ScaleProtocol::cas, 4800, {4800}},
      {"empty pan", [](const ScaleSerialParams&) { return QByteArray("ST,GS,0.000kg\r\n"); }, true,
       ScaleFinding::okEmptyPan, ScaleProtocol::cas, 4800, {4800}},
      {"words", [](const ScaleSerialParams&) { return QByteArray("HELLO SCALE\r\n"); }, true,
       ScaleFinding::unknownFormat, std::nullopt, 4800, {4800, 9600, 2400, 19200, 1200, 38400}},
      {"noise", [](const ScaleSerialParams&) { return QByteArray("\xf0\x8c\x11\x93\xfe\x80", 6); }, true,
       ScaleFinding::garbled, std::nullopt, std::nullopt, {4800, 9600, 2400, 19200, 1200, 38400}},
  };
  for (const auto& c : cases) {
    // The fixture lives through all rows, so the speeds of the row before must go, and the stream
    // and the port list are set anew.
    progress.clear();
    ports->stream = c.stream;
    ports->ports = c.portExists ? QStringList{"COM3"} : QStringList{};
    const auto r = runOn(serialAt(4800));
    EXPECT_EQ(r.finding, c.finding) << c.what;
    EXPECT_EQ(r.protocol, c.protocol) << c.what;
    EXPECT_EQ(r.baud, c.baud) << c.what;
    EXPECT_EQ(progress, c.speeds) << c.what;
    if (c.finding == ScaleFinding::unknownFormat) {
      EXPECT_EQ(r.samples, QStringList(5, "HELLO SCALE")) << c.what;
    }
    // A run still marked as running would make the next row return at once with noData.
    EXPECT_FALSE(diagnosis.isRunning()) << c.what;
  }
}

TEST_F(ScaleDiagnosisTest, WhatIsNotProbedAndOneRunAtATime)
{
  ScaleConfig bt;
  bt.connectionType = vel::ScaleConnectionType::bluetooth;
  ScaleConfig tcpNoPort = ScaleConfig{}.copyWith({.connectionType = vel::ScaleConnectionType::tcp,
                                                  .tcpHost = QString("127.0.0.1")});
  EXPECT_EQ(runOn(bt).finding, ScaleFinding::unsupported);
  EXPECT_EQ(runOn(ScaleConfig{}).finding, ScaleFinding::ok);
  EXPECT_EQ(runOn(tcpNoPort).finding, ScaleFinding::notConfigured);
  EXPECT_EQ(runOn(serialAt(9600, "")).finding, ScaleFinding::notConfigured);
  // All four were settled from the configuration alone. For the serial one, an empty port name is
  // enough to stop before an open is attempted.
  EXPECT_EQ(ports->openAttempts, 0);

  // The clock is not moved after this start, so the first run is still waiting when the second
  // call comes.
  auto first = vtest::start([&] { return diagnosis.run(serialAt(9600), nullptr); });
  EXPECT_TRUE(diagnosis.isRunning());
  const int attempts = ports->openAttempts;
  auto second = vtest::start([&] { return diagnosis.run(serialAt(9600), nullptr); });
  ASSERT_TRUE(second->done);
  // The second call is refused and not queued: it completes at once and opens nothing. Its finding
  // is the one a silent scale gives, so a caller who must tell the two apart has to ask isRunning
  // beforehand.
  EXPECT_EQ(second->value->finding, ScaleFinding::noData);
  EXPECT_EQ(ports->openAttempts, attempts);
  // The refused call must not have disturbed the first run, which still has to reach its end.
  for (int i = 0; i < 200 && !first->done; ++i) clock.advance(200);
  EXPECT_TRUE(first->done);
  EXPECT_FALSE(diagnosis.isRunning());
  // The configured speed moves to the front and is not tried twice: 4800 is one of the usual six,
  // while 57600 is not and makes seven.
  EXPECT_EQ(ScaleDiagnosis::speedsFor(4800), (QList<int>{4800, 9600, 2400, 19200, 1200, 38400}));
  EXPECT_EQ(ScaleDiagnosis::speedsFor(57600).size(), 7);
}

TEST(ScaleDiagnosisResult, DiffersFromAndKeys)
{
  ScaleConfig cas9600;
  cas9600.protocol = ScaleProtocol::cas;
  ScaleDiagnosisResult cas{ScaleFinding::ok, ScaleProtocol::cas, 9600, 1.0, {}};
  EXPECT_FALSE(cas.differsFrom(cas9600));
  // The default configuration is also at 9600, so here the protocol alone differs, and in the next
  // line the speed alone.
  EXPECT_TRUE(cas.differsFrom(ScaleConfig{}));
  EXPECT_TRUE(cas.differsFrom(cas9600.copyWith({.baudRate = 4800})));
  ScaleDiagnosisResult silent{ScaleFinding::noData, std::nullopt, 4800, std::nullopt, {}};
  // Without a recognised protocol the result does not count as different, although its 4800 is not
  // the configured 9600.
  EXPECT_FALSE(silent.differsFrom(cas9600));
  EXPECT_EQ(silent.findingKey(), "scaleSmart.finding.noData");
  EXPECT_EQ(cas.fixKey(), "scaleSmart.fix.ok");
  // The language belongs to a singleton that the tests of one process share, so it is set before a
  // text is compared.
  vel::I18n::instance().setCurrentLanguage("en");
  EXPECT_EQ(vel::translate(cas.findingKey()), "Scale works");
  EXPECT_EQ(vel::translate("scaleSmart.protocol.reversedEquals"), "Chinese indicator (=)");
}

TEST(ScaleProbeStrings, BothLanguagesAndTheirValues)
{
  vel::I18n::instance().setCurrentLanguage("en");
  EXPECT_EQ(vel::ScaleProbeStrings::f("probingBaud", {{"port", "COM3"}, {"baud", "9600"}}),
            "Looking for the scale on COM3 · speed 9600…");
  // An unknown key gives an empty text, not the key itself.
  EXPECT_EQ(vel::ScaleProbeStrings::t("nope"), "");
  // German gets the English text, while Arabic below has its own.
  vel::I18n::instance().setCurrentLanguage("de");
  EXPECT_EQ(vel::ScaleProbeStrings::t("retry"), "Try again");
  vel::I18n::instance().setCurrentLanguage("ar");
  EXPECT_EQ(vel::ScaleProbeStrings::f("weight", {{"kg", "1.250"}}), "الوزن دلوقتي 1.250 كجم");
  // The singleton outlives this test, so English is put back for whatever runs next.
  vel::I18n::instance().setCurrentLanguage("en");
}

}  // namespace
