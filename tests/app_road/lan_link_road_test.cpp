// The kitchen screens' LAN link tried as a new manager would: a fresh till
// against the demo café's back end, in English picked on the sign-in
// screen. Devices shows the LAN card off; turned on while another program
// holds its port it says "Port busy"; with the port free, off and on again
// it runs: it shows its pairing code and address, a listener on 127.0.0.1
// hears its beacon, and "New code" gives another code. The card is kept in
// Arabic and English. Everything stays on 127.0.0.1: the till's link scope
// is loopback, as the demo's is.
#include <QImage>
#include <QQuickItem>
#include <QtNetwork/QTcpServer>
#include <QtNetwork/QUdpSocket>

#include "core/i18n/app_i18n.h"
#include "core/lan_link/lan_link_scope.h"
#include "road_drag.h"
#include "road_fit.h"
#include "till_road_fixture.h"

namespace vel {
namespace {

using LanRoadJson = nlohmann::ordered_json;

// A port of its own, fixed so that the kept screenshots show the same
// address every run, and below the system's range of ports for outgoing
// connections, so that no other test's connection has it at the moment.
constexpr quint16 kLanRoadPort = 27890;

// The codes' digits, the same every run for the screenshots.
class LanRoadDigits final : public LanRandom {
 public:
  quint32 below(quint32 bound) override { return kDigits[next_++ % 7] % bound; }

 private:
  static constexpr quint32 kDigits[7] = {5, 8, 1, 0, 3, 6, 2};
  int next_ = 0;
};

class LanLinkRoad : public vtest::TillRoad {
 protected:
  TillPlatform platform() override
  {
    EXPECT_TRUE(holder.listen(QHostAddress(QStringLiteral("127.0.0.1")), kLanRoadPort)) << "port taken before the road";
    EXPECT_TRUE(listener.bind(QHostAddress(QStringLiteral("127.0.0.1")), 0));
    TillPlatform p = TillRoad::platform();
    p.lanLink.httpPort = kLanRoadPort;
    p.lanLink.beaconPort = listener.localPort();
    p.lanLink.random = std::make_shared<LanRoadDigits>();
    return p;
  }
  void SetUp() override
  {
    TillRoad::SetUp();
    ASSERT_NO_FATAL_FAILURE(pickLanguageOnSignIn(QStringLiteral("en")));
    signInAsCashier();
  }
  void flipSwitch()
  {
    ASSERT_NO_FATAL_FAILURE(scrollTo("devices-lan-switch"));
    const bool was = find("devices-lan-switch")->property("checked").toBool();
    click("devices-lan-switch");
    ASSERT_TRUE(vtest::waitUntil([&] { return find("devices-lan-switch")->property("checked").toBool() != was; }));
  }
  bool stateIs(const char16_t* word)
  {
    return vtest::waitUntil([&] { return shownText("devices-lan-state") == QStringView(word); }, std::chrono::seconds(10));
  }
  // The next beacon heard on 127.0.0.1.
  LanRoadJson beacon()
  {
    if (!vtest::waitUntil([&] { return listener.hasPendingDatagrams(); }, std::chrono::seconds(10))) return {};
    QByteArray datagram(int(listener.pendingDatagramSize()), '\0');
    listener.readDatagram(datagram.data(), datagram.size());
    return LanRoadJson::parse(datagram.toStdString(), nullptr, false);
  }
  void shots(const char* name)
  {
    for (const char* lang : {"ar", "en"}) {
      I18n::instance().setCurrentLanguage(QString::fromLatin1(lang));
      ASSERT_TRUE(vtest::waitForAnimations(view.get()));
      ASSERT_NO_FATAL_FAILURE(scrollTo("devices-lan-rotate"));
      const QString file = QStringLiteral("lan_link_%1_%2.png").arg(QLatin1String(name), QLatin1String(lang));
      // The card alone: the page's last-check time differs every run.
      const QImage page = vtest::settledGrab(view.get());
      QQuickItem* card = find(QStringLiteral("devices-lan"));
      ASSERT_TRUE(card);
      const QRectF area = card->mapRectToScene(QRectF(0, 0, card->width(), card->height()));
      const qreal dpr = page.devicePixelRatio();
      const QRect pixels(QPointF(area.topLeft() * dpr).toPoint(), QPointF(area.bottomRight() * dpr).toPoint());
      EXPECT_TRUE(vtest::compareShot(page.copy(pixels), file)) << file.toStdString();
      const QStringList wrong = vtest::misfits(view.get());
      EXPECT_TRUE(wrong.isEmpty()) << lang << ":\n  " << wrong.join(QStringLiteral("\n  ")).toStdString();
    }
    I18n::instance().setCurrentLanguage(QStringLiteral("en"));
  }

  QTcpServer holder;
  QUdpSocket listener;
};

TEST_F(LanLinkRoad, AManagerTurnsTheLinkOnReadsTheCodeAndGetsANewOne)
{
  click("pos-nav-devices");
  ASSERT_TRUE(waitFor("page.DevicesScreen"));
  ASSERT_TRUE(waitFor("devices-lan"));
  ASSERT_NO_FATAL_FAILURE(scrollTo("devices-lan-switch"));
  EXPECT_TRUE(stateIs(u"Off")) << shownText("devices-lan-state").toStdString();
  EXPECT_EQ(shownText("devices-lan-line"), u"Turn it on to pair a kitchen screen.");
  QQuickItem* hiddenCode = find("devices-lan-code");
  EXPECT_TRUE(!hiddenCode || !hiddenCode->isVisible());

  // Another program holds the port.
  ASSERT_NO_FATAL_FAILURE(flipSwitch());
  ASSERT_TRUE(stateIs(u"Port busy")) << shownText("devices-lan-state").toStdString();
  EXPECT_EQ(shownText("devices-lan-line"),
            u"Port busy: another program uses port 27890. Close it, then turn the link off and on.");
  EXPECT_FALSE(listener.hasPendingDatagrams());

  // It lets go: off and on again, and the link runs.
  holder.close();
  ASSERT_NO_FATAL_FAILURE(flipSwitch());
  ASSERT_TRUE(stateIs(u"Off"));
  ASSERT_NO_FATAL_FAILURE(flipSwitch());
  ASSERT_TRUE(stateIs(u"On")) << shownText("devices-lan-state").toStdString();
  const QString code = shownText("devices-lan-code");
  EXPECT_EQ(code, u"581 036");
  EXPECT_EQ(shownText("devices-lan-address"), u"Address: 127.0.0.1:27890");
  EXPECT_TRUE(shownText("devices-lan-line").isEmpty()) << shownText("devices-lan-line").toStdString();

  // The beacon names the till's port and scope.
  const LanRoadJson heard = beacon();
  ASSERT_TRUE(heard.is_object()) << heard.dump();
  EXPECT_EQ(heard.value("t", ""), "vlm-pos");
  EXPECT_EQ(heard.value("v", 0), 1);
  EXPECT_EQ(heard.value("port", 0), kLanRoadPort);
  EXPECT_FALSE(heard.value("store", "").empty()) << heard.dump();
  EXPECT_EQ(heard.value("pos", "").size(), 32u) << heard.dump();
  ASSERT_NO_FATAL_FAILURE(shots("running"));

  click("devices-lan-rotate");
  ASSERT_TRUE(vtest::waitUntil([&] { return shownText("devices-lan-code") != code; }));
  EXPECT_EQ(shownText("devices-lan-code"), u"258 103");
  EXPECT_TRUE(stateIs(u"On"));
}

}  // namespace
}  // namespace vel
