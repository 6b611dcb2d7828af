// Scales through the assembled till: a serial scale on a pseudo-terminal
// (served by the QSerialPort backend the platform takes) streams 1.250 kg,
// the weighed product's sheet shows it and adds it to the cart; the
// diagnosis finds the same scale streaming CAS at 2400 baud; then a
// network scale on 127.0.0.1 that answers "W" feeds the device test's scale
// check. The scale is configured through the scale service, as the scale
// settings screen hands it its configuration.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <pty.h>
#include <termios.h>
#include <unistd.h>

#include <QQuickItem>
#include <QTimer>

#include "app_root/modules/printing_module.h"
#include "catalog_routes.h"
#include "core/scale/scale_diagnosis.h"
#include "core/scale/scale_service.h"
#include "core/scale/serial_port.h"
#include "fake_scale.h"
#include "features/cart/presentation/order_details_cubit.h"
#include "features/printing/tools/hardware_tester.h"
#include "menu_catalog.h"
#include "till_road_fixture.h"

namespace vel {
namespace {

class ScaleRoad : public vtest::TillRoad {
 protected:
  ScaleRoad()
  {
    char name[128] = {};
    if (openpty(&master_, &slave_, name, nullptr, nullptr) == 0) {
      fcntl(master_, F_SETFL, fcntl(master_, F_GETFL) | O_NONBLOCK);
      termios raw{};
      tcgetattr(slave_, &raw);
      cfmakeraw(&raw);
      tcsetattr(slave_, TCSANOW, &raw);
      ptyName_ = QString::fromLocal8Bit(name);
    }
  }
  ~ScaleRoad() override
  {
    if (slave_ >= 0) ::close(slave_);
    if (master_ >= 0) ::close(master_);
  }
  TillPlatform platform() override
  {
    TillPlatform parts = vtest::testPlatform();
    parts.serialPorts = makeQtSerialPortBackend({ptyName_});
    return parts;
  }
  void scaleSends(const QByteArray& bytes) { ASSERT_EQ(::write(master_, bytes.constData(), size_t(bytes.size())), bytes.size()); }
  void save(const ScaleConfig& config)
  {
    vtest::resultOf([&] { return root->core().scaleService().saveConfig(config); });
  }
  OrderDetailsCubit* cart() { return root->core().providers().orderDetailsCubit(); }

  int master_ = -1;
  int slave_ = -1;
  QString ptyName_;
};

TEST_F(ScaleRoad, ASerialScaleWeighsTheLineIsDiagnosedAndANetworkScaleAnswersTheDeviceTest)
{
  ASSERT_FALSE(ptyName_.isEmpty());
  // The weighed product first, so that its tile is on screen.
  nlohmann::ordered_json products = nlohmann::ordered_json::array({vtest::MenuCatalog::product(27)});
  for (int i = 0; i < 12; ++i) products.push_back(vtest::MenuCatalog::product(i));
  backend.seed()["products"] = products;
  backend.seed()["store"]["catalog_profile"] = {{"scale_enabled", true}, {"weight_step", "0.005"}};
  vtest::installCatalogRoutes(backend);
  signInAsCashier();
  click("pos-nav-menu");
  ASSERT_TRUE(waitFor("product-tile-m28"));

  ScaleConfig serial;
  serial.enabled = true;
  serial.connectionType = ScaleConnectionType::serial;
  serial.serialPortName = ptyName_;
  save(serial);
  ASSERT_TRUE(root->core().scaleService().isConnected());

  ASSERT_TRUE(vtest::waitForAnimations(view.get()));
  click("product-tile-m28");
  ASSERT_TRUE(waitFor("weight-confirm"));
  QByteArray frames;
  for (int i = 0; i < 6; ++i) frames += "ST,GS,+0001.250kg\r\n";
  scaleSends(frames);
  ASSERT_TRUE(vtest::waitUntil([&] { return find("weight-field")->property("text").toString() == "1.250"; }))
      << find("weight-field")->property("text").toString().toStdString();
  EXPECT_TRUE(find("weight-confirm")->property("enabledNow").toBool());
  EXPECT_TRUE(waitFor("weight-connected"));
  ASSERT_TRUE(vtest::waitForAnimations(view.get()));
  EXPECT_TRUE(vtest::compareShot(vtest::settledGrab(view.get()), QStringLiteral("scale_weight_sheet_1250.png")));
  click("weight-confirm");
  ASSERT_TRUE(vtest::waitUntil([&] { return cart()->lineCount() == 1; }));
  ASSERT_TRUE(cart()->cart().products[0].weight);
  EXPECT_EQ(*cart()->cart().products[0].weight, *Decimal::parse("1.25"));

  // The same scale streams CAS frames at 2400 baud, and noise at any other
  // speed: the diagnosis, set to 9600, finds it at 2400.
  QTimer streaming;
  QObject::connect(&streaming, &QTimer::timeout, &streaming, [this] {
    termios now{};
    tcgetattr(slave_, &now);
    const QByteArray bytes = cfgetospeed(&now) == B2400 ? QByteArray("\x02S 001.250kg\r\n")
                                                         : QByteArray("\xf0\x8c\x11\x93\xfe\x80", 6);
    (void)::write(master_, bytes.constData(), size_t(bytes.size()));
  });
  streaming.start(50);
  std::vector<int> tried;
  const ScaleDiagnosisResult found = vtest::resultOf([&] {
    return root->core().scaleDiagnosis().run(serial, [&tried](std::optional<int> baud) { tried.push_back(baud.value_or(0)); });
  });
  streaming.stop();
  EXPECT_EQ(tried, (std::vector<int>{9600, 4800, 2400}));
  EXPECT_EQ(found.finding, ScaleFinding::ok);
  EXPECT_EQ(found.protocol, ScaleProtocol::cas);
  EXPECT_EQ(found.baud, 2400);
  EXPECT_FALSE(root->core().scaleService().driver());  // released until the caller saves

  vtest::FakeTcpScale scale;
  ASSERT_TRUE(scale.start());
  scale.answer("W", "\x02" "02.340\r");
  save(ScaleConfig{}.copyWith({.enabled = true, .connectionType = ScaleConnectionType::tcp,
                               .protocol = ScaleProtocol::toledo8217, .tcpHost = QString("127.0.0.1"),
                               .tcpPort = int(scale.port())}));
  const HwTestResult checked = vtest::resultOf([&] { return root->printing().hardwareTester().testScale(); });
  EXPECT_TRUE(checked.ok);
  EXPECT_EQ(checked.params.value("kg"), "2.340");
  EXPECT_TRUE(scale.received().startsWith("W"));
}

}  // namespace
}  // namespace vel
