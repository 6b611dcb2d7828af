// Scales through the assembled till, set up as a new manager does: Devices
// → Connect a device → Scale → Detect the scale. A scale behind a socat
// pseudo-terminal (served by the QSerialPort backend the platform takes)
// streams CAS frames of 1.250 kg: the wizard finds and saves it, reads its
// weight, and the weighed product's sheet shows it and adds it to the cart.
// On a scripted line of two ports, the second answering only at 2400 baud,
// the wizard finds the scale there on the fake clock and saves it. A
// network scale on 127.0.0.1 that answers "W", entered on the scale
// settings page the wizard opens, feeds the device test's scale check.
#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QQuickItem>
#include <QTemporaryDir>
#include <QTimer>

#include "../core/scale/scripted_serial.h"
#include "catalog_routes.h"
#include "core/i18n/app_i18n.h"
#include "core/scale/scale_service.h"
#include "core/scale/serial_port.h"
#include "fake_scale.h"
#include "features/cart/presentation/order_details_cubit.h"
#include "menu_catalog.h"
#include "till_road_fixture.h"

namespace vel {
namespace {

// A scale on the far side of a socat pseudo-terminal pair: what the test
// writes to socat's input, the scale sends.
class SocatScale {
 public:
  bool start()
  {
    if (!dir_.isValid()) return false;
    link_ = QDir(dir_.path()).filePath(QStringLiteral("scale"));
    socat_.start(QStringLiteral("socat"), {QStringLiteral("PTY,raw,echo=0,link=") + link_, QStringLiteral("STDIN")});
    if (!socat_.waitForStarted(5000)) return false;
    return vtest::waitUntil([&] { return QFileInfo::exists(link_); });
  }
  ~SocatScale()
  {
    socat_.kill();
    socat_.waitForFinished(5000);
  }
  void sends(const QByteArray& bytes) { socat_.write(bytes); }
  const QString& port() const { return link_; }

 private:
  QTemporaryDir dir_;
  QString link_;
  QProcess socat_;
};

class ScaleRoad : public vtest::TillRoad {
 protected:
  TillPlatform platform() override
  {
    TillPlatform parts = vtest::testPlatform();
    if (scripted_) {
      parts.serialPorts = scripted_;
    } else {
      EXPECT_TRUE(scale_.start());
      parts.serialPorts = makeQtSerialPortBackend({scale_.port()});
    }
    return parts;
  }
  void seedWeighedMenu()
  {
    // The weighed product first, so that its tile is on screen.
    nlohmann::ordered_json products = nlohmann::ordered_json::array({vtest::MenuCatalog::product(27)});
    for (int i = 0; i < 12; ++i) products.push_back(vtest::MenuCatalog::product(i));
    backend.seed()["products"] = products;
    backend.seed()["store"]["catalog_profile"] = {{"scale_enabled", true}, {"weight_step", "0.005"}};
    vtest::installCatalogRoutes(backend);
  }
  void toTheScaleStep()
  {
    signInAsCashier();
    // The sale screen first, as the till opens on it.
    click("pos-nav-menu");
    ASSERT_TRUE(waitFor("product-tile-m28"));
    ASSERT_TRUE(vtest::waitForAnimations(view.get()));
    click("pos-nav-devices");
    ASSERT_TRUE(waitFor("page.DevicesScreen"));
    click("devices-connect");
    ASSERT_NO_FATAL_FAILURE(passDeviceGate("connect-kind-scale"));
    click("connect-kind-scale");
    ASSERT_TRUE(waitFor("connect-scale-primary"));
    ASSERT_TRUE(vtest::waitForAnimations(view.get()));
  }
  QString text(const char* name)
  {
    QQuickItem* item = find(QString::fromLatin1(name));
    return item ? item->property("text").toString() : QString();
  }
  bool shown(const char* name)
  {
    QQuickItem* item = find(QString::fromLatin1(name));
    return item && item->isVisible() && item->width() > 0;
  }
  OrderDetailsCubit* cart() { return root->core().providers().orderDetailsCubit(); }

  SocatScale scale_;
  std::shared_ptr<vtest::ScriptedSerialBackend> scripted_;
};

TEST_F(ScaleRoad, TheWizardFindsASerialScaleReadsItAndTheSaleWeighsWithIt)
{
  seedWeighedMenu();
  ASSERT_NO_FATAL_FAILURE(toTheScaleStep());
  QTimer streaming;
  QObject::connect(&streaming, &QTimer::timeout, &streaming, [this] { scale_.sends("\x02S 001.250kg\r\n"); });
  streaming.start(50);

  click("connect-scale-primary");
  ASSERT_TRUE(vtest::waitUntil([&] { return shown("connect-scale-result"); }, std::chrono::seconds(30)));
  EXPECT_TRUE(waitFor("connect-scale-result")->property("ok").toBool()) << text("connect-scale-result").toStdString();
  // The till's first language.
  EXPECT_EQ(text("connect-scale-result"),
            QString::fromUtf8("الميزان شغّال\nاتعرف واتحفظ: كاس · سرعة 9600\nالوزن دلوقتي 1.250 كجم"));
  ASSERT_TRUE(vtest::waitUntil([&] { return shown("connect-primary"); }));
  EXPECT_EQ(find("connect-primary")->property("label").toString(), QString::fromUtf8("تم"));

  click("connect-scale-read");
  ASSERT_TRUE(vtest::waitUntil([&] { return text("connect-scale-result") == QString::fromUtf8("الميزان بيقرا 1.250 كجم"); },
                               std::chrono::seconds(10)))
      << text("connect-scale-result").toStdString();
  click("connect-primary");
  ASSERT_TRUE(vtest::waitUntil([&] { return !shown("connect-device-dialog"); }));

  click("pos-nav-menu");
  ASSERT_TRUE(waitFor("product-tile-m28"));
  ASSERT_TRUE(vtest::waitForAnimations(view.get()));
  click("product-tile-m28");
  ASSERT_TRUE(waitFor("weight-confirm"));
  ASSERT_TRUE(vtest::waitUntil([&] { return find("weight-field")->property("text").toString() == "1.250"; }))
      << find("weight-field")->property("text").toString().toStdString();
  // The field shows the first reading at once; the confirm waits for the
  // scale to settle over its next readings.
  EXPECT_TRUE(vtest::waitUntil([&] { return find("weight-confirm")->property("enabledNow").toBool(); }));
  EXPECT_TRUE(waitFor("weight-connected"));
  ASSERT_TRUE(vtest::waitForAnimations(view.get()));
  // The sheet and what it covers; the category strip above it comes to rest
  // at a place of its own after the devices screen was shown.
  const QImage grab = vtest::settledGrab(view.get());
  const int top = int(find("weight-field")->mapToScene(QPointF(0, 0)).y()) - 180;
  EXPECT_TRUE(vtest::compareShot(grab.copy(0, top, grab.width(), grab.height() - top),
                                 QStringLiteral("scale_weight_sheet_1250.png")));
  click("weight-confirm");
  ASSERT_TRUE(vtest::waitUntil([&] { return cart()->lineCount() == 1; }));
  ASSERT_TRUE(cart()->cart().products[0].weight);
  EXPECT_EQ(*cart()->cart().products[0].weight, *Decimal::parse("1.25"));
}

class ScriptedScaleRoad : public ScaleRoad {
 protected:
  ScriptedScaleRoad()
  {
    scripted_ = std::make_shared<vtest::ScriptedSerialBackend>();
    scripted_->ports = {QStringLiteral("/dev/ttyUSB0"), QStringLiteral("/dev/ttyUSB1")};
    // A CAS scale on the second port that speaks only at 2400 baud; the
    // first port is silent.
    scripted_->stream = [this](const ScaleSerialParams& p) {
      const bool scale = scripted_->current && scripted_->current->name() == u"/dev/ttyUSB1";
      if (!scale) return QByteArray();
      return p.baudRate == 2400 ? QByteArray("\x02S 000.480kg\r\n") : QByteArray("\xf0\x8c\x11\x93\xfe\x80", 6);
    };
  }
};

TEST_F(ScriptedScaleRoad, TheWizardFindsTheScaleOnTheSecondPortAtItsSpeedAndSavesIt)
{
  seedWeighedMenu();
  ASSERT_NO_FATAL_FAILURE(toTheScaleStep());
  I18n::instance().setCurrentLanguage(QStringLiteral("en"));
  FakeClock clock(QDateTime::currentDateTimeUtc());
  click("connect-scale-primary");
  QStringList statuses;
  for (int i = 0; i < 1000 && !shown("connect-scale-result"); ++i) {
    clock.advance(100);
    const QString now = text("connect-scale-status");
    if (!now.isEmpty() && (statuses.isEmpty() || statuses.last() != now)) statuses << now;
  }
  ASSERT_TRUE(shown("connect-scale-result"));
  EXPECT_EQ(text("connect-scale-result"),
            "Scale works\nRecognised and saved: CAS · speed 2400\nWeight now 0.480 kg");
  EXPECT_TRUE(statuses.contains("Looking for the scale on /dev/ttyUSB0 · speed 38400…")) << statuses.join(" | ").toStdString();
  EXPECT_EQ(statuses.last(), "Looking for the scale on /dev/ttyUSB1 · speed 2400…");
  // The till keeps it: the configuration the scale reconnects with.
  const ScaleConfig kept = root->core().scaleService().config();
  EXPECT_TRUE(kept.enabled);
  EXPECT_EQ(kept.serialPortName, "/dev/ttyUSB1");
  EXPECT_EQ(kept.baudRate, 2400);
  EXPECT_EQ(kept.protocol, ScaleProtocol::cas);
  EXPECT_TRUE(root->core().scaleService().isConnected());
  EXPECT_EQ(scripted_->opens.back().name, "/dev/ttyUSB1");
  EXPECT_EQ(scripted_->opens.back().params.baudRate, 2400);
}

// A network scale is entered on the scale settings page the wizard opens;
// back in the wizard, the weight read (the device test's scale check)
// polls it with "W".
TEST_F(ScaleRoad, ANetworkScaleSetOnTheSettingsPageAnswersTheDeviceTest)
{
  seedWeighedMenu();
  vtest::FakeTcpScale scale;
  ASSERT_TRUE(scale.start());
  scale.answer("W", "\x02" "02.340\r");
  ASSERT_NO_FATAL_FAILURE(toTheScaleStep());

  click("connect-scale-settings");
  ASSERT_TRUE(onPage("page.ScaleSettingsScreen"));
  ASSERT_TRUE(vtest::waitUntil([&] { return !shown("connect-device-dialog"); }));
  ASSERT_TRUE(vtest::waitForAnimations(view.get()));
  click("scale.enable");
  click("scale.type.tcp");
  click("scale.protocol.toledo8217");
  typeInto("scale.host", QStringLiteral("127.0.0.1"));
  typeInto("scale.port", QString::number(scale.port()));
  click("scale.save");
  ASSERT_TRUE(vtest::waitUntil([&] { return text("scale.connection") == translate(QStringLiteral("Connected")); },
                               std::chrono::seconds(10)))
      << text("scale.connection").toStdString();
  click("posFitPage.back");

  ASSERT_TRUE(vtest::waitUntil([&] { return shown("connect-scale-read"); }));
  ASSERT_TRUE(vtest::waitForAnimations(view.get()));
  click("connect-scale-read");
  ASSERT_TRUE(vtest::waitUntil([&] { return text("connect-scale-result") == QString::fromUtf8("الميزان بيقرا 2.340 كجم"); },
                               std::chrono::seconds(10)))
      << text("connect-scale-result").toStdString();
  EXPECT_TRUE(scale.received().startsWith("W"));
}

// With no scale at hand, as the demo's guide says: the wizard's "Set up the
// scale manually", the simulator switched on and saved on the scale page,
// and back in the wizard its end step, "Done", closes it; the devices hub
// then lists the scale.
TEST_F(ScaleRoad, AScaleSetUpOnTheScalePageEndsTheWizardAndIsListed)
{
  seedWeighedMenu();
  ASSERT_NO_FATAL_FAILURE(toTheScaleStep());
  click("connect-scale-settings");
  ASSERT_TRUE(onPage("page.ScaleSettingsScreen"));
  ASSERT_TRUE(vtest::waitUntil([&] { return !shown("connect-device-dialog"); }));
  ASSERT_TRUE(vtest::waitForAnimations(view.get()));
  click("scale.enable");
  click("scale.type.simulator");
  click("scale.save");
  ASSERT_TRUE(vtest::waitUntil([&] { return shown("scale.sim.random"); }, std::chrono::seconds(10)));
  // Half a kilo on the simulated pan.
  click("scale.sim.0.500");
  ASSERT_TRUE(vtest::waitUntil([&] { return text("scale.sim.readout").contains(QStringLiteral("0.500")); }))
      << text("scale.sim.readout").toStdString();
  click("posFitPage.back");

  ASSERT_TRUE(vtest::waitUntil([&] { return shown("connect-step"); }));
  // The wizard's last step: 3 of 3, and its "Done".
  ASSERT_TRUE(vtest::waitUntil([&] { return shown("connect-primary"); }, std::chrono::seconds(10)))
      << text("connect-step").toStdString() << " " << text("connect-scale-result").toStdString();
  ASSERT_TRUE(vtest::waitForAnimations(view.get()));
  EXPECT_EQ(text("connect-step"), QString::fromUtf8("خطوة 3 من 3"));
  EXPECT_EQ(find("connect-primary")->property("label").toString(), QString::fromUtf8("تم"));
  EXPECT_TRUE(text("connect-scale-result").contains(QStringLiteral("0.500"))) << text("connect-scale-result").toStdString();
  click("connect-primary");
  ASSERT_TRUE(vtest::waitUntil([&] { return !shown("connect-step"); }));

  // The hub checks again and lists the scale it did not list before.
  ASSERT_TRUE(vtest::waitUntil([&] { return find("devices-row-scale") || find("devices-broken-scale"); },
                               std::chrono::seconds(20)));
}

}  // namespace
}  // namespace vel
