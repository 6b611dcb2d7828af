// The scale settings page's state over a scale service on a scripted serial
// line and the fake clock: the text fields' rules, protocol and preset
// changes, Save, Test, a diagnosis applied or left, and the simulated pan.
#include <gtest/gtest.h>

#include <QCoroTask>
#include <QtCore/QCoreApplication>

#include "../../core/scale/scripted_serial.h"
#include "core/i18n/app_i18n.h"
#include "core/network/http_helper.h"
#include "core/scale/scale_diagnosis.h"
#include "core/scale/scale_service.h"
#include "core/widgets/dialogs/vo_dialog.h"
#include "features/settings/presentation/scale/scale_settings_model.h"
#include "memory_prefs.h"
#include "scale_page_ports.h"
#include "test_support.h"

namespace vel {
namespace {

class ScaleSettingsModelTest : public ::testing::Test {
 protected:
  void SetUp() override { prefs.initInMemory(); }

  void saved(const ScaleConfig& config)
  {
    vtest::resultOf([&] { return service.saveConfig(config); });
  }
  static ScaleConfig serialAt(int baud)
  {
    ScaleConfig c;
    c.enabled = true;
    c.connectionType = ScaleConnectionType::serial;
    c.serialPortName = QStringLiteral("COM3");
    c.baudRate = baud;
    return c;
  }
  template <typename F>
  void runOnClock(F call)
  {
    auto run = vtest::start(call);
    // The line's bytes and the service's reconnects come as posted events
    // between the fake clock's steps.
    for (int i = 0; i < 2000 && !run->done; ++i) {
      clock.advance(100);
      QCoreApplication::processEvents();
    }
    ASSERT_TRUE(run->done);
    if (run->error) std::rethrow_exception(run->error);
  }

  FakeClock clock;
  vtest::MemoryPrefs prefs;
  std::shared_ptr<vtest::ScriptedSerialBackend> line = std::make_shared<vtest::ScriptedSerialBackend>();
  ScaleService service{prefs, line};
  ScaleDiagnosis diagnosis{service};
  HttpHelper http{prefs};
  // As a person takes a moment to answer, on the till's clock.
  vtest::ScalePagePorts ports{service, diagnosis, http, prefs, 1000};
};

TEST_F(ScaleSettingsModelTest, TheTextFieldsCompleteTheWorkingCopyByTheirRules)
{
  ScaleConfig tcp;
  tcp.enabled = true;
  tcp.connectionType = ScaleConnectionType::tcp;
  tcp.tcpHost = QStringLiteral("127.0.0.1");
  tcp.tcpPort = 4001;
  tcp.baudRate = 4800;
  saved(tcp);
  ScaleSettingsModel page;
  page.setPorts(&ports);
  EXPECT_EQ(page.hostText(), "127.0.0.1");
  EXPECT_EQ(page.portText(), "4001");
  EXPECT_EQ(page.baudText(), "4800");

  struct Case {
    const char* host;
    const char* port;
    const char* baud;
    const char* wantHost;
    int wantPort;
    int wantBaud;
  };
  const Case cases[] = {
      {"", "", "", "127.0.0.1", 4001, 9600},             // blank: the copy's host and port, the default speed
      {"  10.0.0.9 ", " 5001 ", " 2400 ", "10.0.0.9", 5001, 2400},
      {"   ", "50x1", "fast", "127.0.0.1", 4001, 9600},    // not numbers: kept, or the default
  };
  for (const Case& c : cases) {
    page.setHostText(QString::fromUtf8(c.host));
    page.setPortText(QString::fromUtf8(c.port));
    page.setBaudText(QString::fromUtf8(c.baud));
    const ScaleConfig out = page.withFields();
    EXPECT_EQ(out.tcpHost.value_or(QString()), c.wantHost) << c.host;
    EXPECT_EQ(out.tcpPort.value_or(0), c.wantPort) << c.port;
    EXPECT_EQ(out.baudRate, c.wantBaud) << c.baud;
  }

  // Save keeps a blank host field blank while the stored host stays.
  page.setHostText(QString());
  page.setPortText(QString());
  page.setBaudText(QString());
  vtest::resultOf([&] { return page.saveNow(nullptr); });
  EXPECT_EQ(service.config().tcpHost.value_or(QString()), "127.0.0.1");
  EXPECT_EQ(service.config().baudRate, 9600);
  EXPECT_EQ(page.hostText(), "");
  EXPECT_TRUE(prefs.getDataString(ScaleService::kConfigKey).has_value());
}

// A port or speed no link can use is refused under its field: Save, Test
// and the diagnosis leave the stored link as it was.
TEST_F(ScaleSettingsModelTest, AFieldNoLinkCanUseIsRefusedAndNothingIsSaved)
{
  I18n::instance().setCurrentLanguage(QStringLiteral("en"));
  struct Case {
    const char* type;
    const char* port;
    const char* baud;
    bool refused;
  };
  const Case cases[] = {
      {"tcp", "abc", "", true},
      {"tcp", "0", "", true},
      {"tcp", "70000", "", true},
      {"tcp", "-1", "", true},
      {"tcp", " 65535 ", "", false},
      {"tcp", "", "", false},
      // A hidden field keeps the text fields' rules.
      {"tcp", "4001", "fast", false},
      {"serial", "70000", "-1", true},
      {"serial", "", "9600.5", true},
      {"serial", "", "12345678901234567890", true},
      {"serial", "", "0", true},
      {"serial", "", "12345678", true},
      {"serial", "", "1234567", false},
      {"serial", "", "", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.type) + " port '" + c.port + "' baud '" + c.baud + "'");
    prefs.removeData(ScaleService::kConfigKey).waitForFinished();
    ScaleSettingsModel page;
    page.setPorts(&ports);
    page.setEnabled(true);
    page.setConnectionType(QString::fromLatin1(c.type));
    page.setPortText(QString::fromLatin1(c.port));
    page.setBaudText(QString::fromLatin1(c.baud));
    const bool tcp = QLatin1String(c.type) == QLatin1String("tcp");
    EXPECT_EQ(!page.portError().isEmpty(), c.refused && tcp);
    EXPECT_EQ(!page.baudError().isEmpty(), c.refused && !tcp);
    vtest::resultOf([&] { return page.saveNow(nullptr); });
    runOnClock([&] { return page.testNow(); });
    EXPECT_EQ(prefs.getDataString(ScaleService::kConfigKey).has_value(), !c.refused);
  }
}

TEST_F(ScaleSettingsModelTest, ProtocolsAndPresetsSetTheFramingAndKeepTheLink)
{
  ScaleSettingsModel page;
  page.setPorts(&ports);
  page.setEnabled(true);
  page.setConnectionType(QStringLiteral("tcp"));
  page.setHostText(QStringLiteral("127.0.0.1"));
  page.setProtocol(QStringLiteral("toledo8217"));
  EXPECT_EQ(page.dataBits(), 7);
  EXPECT_EQ(page.stopBits(), 1);
  EXPECT_EQ(page.parity(), "E");
  page.setProtocol(QStringLiteral("generic"));
  EXPECT_EQ(page.dataBits(), 8);
  EXPECT_EQ(page.parity(), "N");

  page.applyPreset(QStringLiteral("cas_pd2_usb"));
  EXPECT_EQ(page.connectionType(), "tcp");
  EXPECT_EQ(page.protocol(), "cas");
  EXPECT_EQ(page.selectedPreset(), "cas_pd2_usb");
  EXPECT_EQ(page.baudText(), "9600");
  EXPECT_EQ(page.withFields().tcpHost.value_or(QString()), "127.0.0.1");
  // The preset stays named, but its chip shows only while its protocol does.
  page.setProtocol(QStringLiteral("sics"));
  EXPECT_EQ(page.selectedPreset(), "");
  page.setProtocol(QStringLiteral("cas"));
  EXPECT_EQ(page.selectedPreset(), "cas_pd2_usb");

  // Bluetooth is "soon": nothing selects it; other types keep every field.
  page.setConnectionType(QStringLiteral("bluetooth"));
  EXPECT_EQ(page.connectionType(), "tcp");
  page.setConnectionType(QStringLiteral("serial"));
  page.setConnectionType(QStringLiteral("tcp"));
  EXPECT_EQ(page.withFields().tcpHost.value_or(QString()), "127.0.0.1");
}

TEST_F(ScaleSettingsModelTest, TestSavesThePageAndSaysWhetherAReadingCame)
{
  ScaleSettingsModel page;
  page.setPorts(&ports);
  page.setEnabled(true);
  page.setConnectionType(QStringLiteral("serial"));
  page.setSerialPort(QStringLiteral("COM3"));
  EXPECT_EQ(page.serialPortName(), "COM3");
  page.setBaudText(QStringLiteral("9600"));
  page.setProtocol(QStringLiteral("cas"));

  runOnClock([&] { return page.testNow(); });
  EXPECT_FALSE(page.testing());
  EXPECT_TRUE(page.noReading());
  EXPECT_EQ(page.testReading(), "");
  EXPECT_EQ(service.config().serialPortName.value_or(QString()), "COM3");

  line->stream = [](const ScaleSerialParams&) { return QByteArray("\x02S 001.250kg\r\n"); };
  runOnClock([&] { return page.testNow(); });
  EXPECT_FALSE(page.noReading());
  EXPECT_EQ(page.testReading(), "1.250 kg");
}

// A scale streaming at 2400 while the till is set to 9600; one diagnosis a
// test, as the scripted line reopens a port with its stream once.
class ScaleDiagnosisOnPageTest : public ScaleSettingsModelTest {
 protected:
  void SetUp() override
  {
    ScaleSettingsModelTest::SetUp();
    line->stream = [](const ScaleSerialParams& p) {
      return p.baudRate == 2400 ? QByteArray("\x02S 001.250kg\r\n") : QByteArray();
    };
    saved(serialAt(9600));
  }
};

TEST_F(ScaleDiagnosisOnPageTest, AFindingConfirmedIsAppliedAndShown)
{
  ScaleSettingsModel page;
  page.setPorts(&ports);
  runOnClock([&] { return page.diagnoseNow(nullptr); });
  ASSERT_EQ(ports.asked.size(), 1u);
  const ConfirmRequest& asked = ports.asked[0];
  EXPECT_EQ(asked.confirmKey, "scale.smart.apply");
  EXPECT_EQ(asked.confirmLabel, translate(QStringLiteral("scaleSmart.apply")));
  EXPECT_TRUE(asked.message.contains(QStringLiteral(" · 2400"))) << asked.message.toStdString();
  EXPECT_TRUE(asked.message.contains(QStringLiteral("1.250 kg")));
  EXPECT_EQ(service.config().baudRate, 2400);
  EXPECT_EQ(service.config().protocol, ScaleProtocol::cas);
  EXPECT_EQ(page.baudText(), "2400");
  EXPECT_FALSE(page.diagnosing());
}

TEST_F(ScaleDiagnosisOnPageTest, AFindingLeftChangesNothing)
{
  ports.answer = false;
  auto page = std::make_unique<ScaleSettingsModel>();
  page->setPorts(&ports);
  runOnClock([&] { return page->diagnoseNow(nullptr); });
  ASSERT_EQ(ports.asked.size(), 1u);
  // The saved link is back as it was.
  EXPECT_EQ(service.config().baudRate, 9600);
  EXPECT_TRUE(service.driver());
  EXPECT_EQ(page->baudText(), "9600");
}

TEST_F(ScaleDiagnosisOnPageTest, APageClosedWhileItAsksAppliesNothing)
{
  auto page = std::make_unique<ScaleSettingsModel>();
  page->setPorts(&ports);
  ScaleSettingsModel* raw = page.get();
  auto run = vtest::start([raw] { return raw->diagnoseNow(nullptr); });
  for (int i = 0; i < 2000 && ports.asked.empty(); ++i) {
    clock.advance(100);
    QCoreApplication::processEvents();
  }
  ASSERT_EQ(ports.asked.size(), 1u);
  page.reset();
  for (int i = 0; i < 100 && !run->done; ++i) {
    clock.advance(100);
    QCoreApplication::processEvents();
  }
  EXPECT_TRUE(run->done);
  EXPECT_EQ(service.config().baudRate, 9600);
}

TEST_F(ScaleSettingsModelTest, TheSimulatedPanReadsOnlyWhileTheSimulatorRuns)
{
  ScaleSettingsModel page;
  page.setPorts(&ports);
  page.putSimulatedItem(1.0);  // no simulator yet: nothing happens
  EXPECT_FALSE(page.simulatorRunning());
  page.setEnabled(true);
  page.setConnectionType(QStringLiteral("simulator"));
  vtest::resultOf([&] { return page.saveNow(nullptr); });
  ASSERT_TRUE(page.simulatorRunning());
  page.putSimulatedItem(1.0);
  for (int i = 0; i < 20 && page.simulatorReadout() != "1.000 kg"; ++i) clock.advance(120);
  EXPECT_EQ(page.simulatorReadout(), "1.000 kg");
  page.removeSimulatedItem();
  clock.advance(1);
  EXPECT_EQ(page.simulatorReadout(), "0.000 kg…");
}

}  // namespace
}  // namespace vel
