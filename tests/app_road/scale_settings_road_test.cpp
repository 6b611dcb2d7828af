// The scale settings page through the assembled till, as a new manager
// reaches it: Devices → the locked sheet (a manager's PIN) → Scale. A port no
// link can use is refused under its field; the simulator saved connects, its
// pan climbs to the weight put on it and back to zero, and a restart keeps
// the link. The demo café sells dates by weight, so the page holds the
// store's label layout card: the owner switches the layout behind its
// warning and the back end keeps it; a cashier sees it dimmed, owner only.
#include <gtest/gtest.h>

#include <QQuickItem>

#include "core/i18n/app_i18n.h"
#include "fake_backend.h"
#include "road_fit.h"
#include "scale_label_routes.h"
#include "till_road_fixture.h"

namespace vel {
namespace {

class ScaleSettingsRoad : public vtest::TillRoad {
 protected:
  ScaleSettingsRoad() { vtest::installScaleLabelRoutes(backend); }
  void toTheScalePage()
  {
    click("pos-nav-devices");
    ASSERT_TRUE(waitFor("page.DevicesScreen"));
    ASSERT_TRUE(vtest::waitForAnimations(view.get()));
    click("devices-advanced");
    ASSERT_NO_FATAL_FAILURE(passDeviceGate("devices-sheet-scale"));
    ASSERT_TRUE(vtest::waitForAnimations(view.get()));
    click("devices-sheet-scale");
    ASSERT_TRUE(onPage("page.ScaleSettingsScreen"));
    ASSERT_TRUE(vtest::waitForAnimations(view.get()));
  }
  void signInAsTheOwner()
  {
    ASSERT_NO_FATAL_FAILURE(signInAsTheNewOwnerUpToBranches());
    ASSERT_TRUE(waitFor("branch.card.11"));
    ASSERT_TRUE(vtest::waitForAnimations(view.get()));
    click("branch.card.11");
    ASSERT_TRUE(onPage("page.LayoutScreen"));
  }
  QString storedLayout() const
  {
    const nlohmann::ordered_json& all = backend.seed().value("scale_settings", nlohmann::ordered_json::object());
    return QString::fromStdString(
        all.value("1", nlohmann::ordered_json::object()).value("label_barcode_preset", std::string("default")));
  }
  bool chipSelected(const char* key)
  {
    QQuickItem* chip = find(QStringLiteral("scaleLabel.chip.") + QLatin1String(key));
    return chip && chip->property("selected").toBool();
  }
  void expectShot(const char* what)
  {
    QQuickItem* page = waitFor("page.ScaleSettingsScreen");
    ASSERT_TRUE(page);
    QImage render;
    ASSERT_NO_FATAL_FAILURE(settledShotOf(page, render));
    const QString name = QStringLiteral("scale_settings_%1_%2.png").arg(QLatin1String(what), I18n::instance().language());
    EXPECT_TRUE(vtest::compareShot(render, name)) << name.toStdString();
  }
  void expectFits(const char* stop)
  {
    const QStringList wrong = vtest::misfitsAtBothSizes(view.get());
    EXPECT_TRUE(wrong.isEmpty()) << stop << ":\n  " << wrong.join(QStringLiteral("\n  ")).toStdString();
    ASSERT_TRUE(vtest::settleAt(view.get(), QSize(1280, 900)));
  }
};

TEST_F(ScaleSettingsRoad, ACashierSetsUpTheSimulatorWhichARestartKeepsAndSeesTheLayoutOwnerOnly)
{
  signInAsCashier();
  ASSERT_NO_FATAL_FAILURE(toTheScalePage());

  // A network link on a port no scale has: refused under the field, and
  // nothing is saved.
  click("scale.enable");
  click("scale.type.tcp");
  typeInto("scale.host", QStringLiteral("127.0.0.1"));
  typeInto("scale.port", QStringLiteral("70000"));
  EXPECT_EQ(shownText("scale.portError"), translate(QStringLiteral("scale.portInvalid")));
  click("scale.save");
  EXPECT_EQ(shownText("scale.connection"), translate(QStringLiteral("Disconnected")));
  // Out and in again: the page opens on what the scale keeps, still off.
  click("posFitPage.back");
  ASSERT_NO_FATAL_FAILURE(toTheScalePage());
  EXPECT_FALSE(find("scale.enable")->property("checked").toBool());

  click("scale.enable");
  click("scale.type.simulator");
  EXPECT_EQ(shownText("scale.portError"), QString());
  click("scale.save");
  ASSERT_TRUE(vtest::waitUntil([&] { return shownText("scale.connection") == translate(QStringLiteral("Connected")); },
                               std::chrono::seconds(10)));
  EXPECT_EQ(find("scale.connection")->property("detail").toString(), translate(QStringLiteral("SIMULATOR")));
  EXPECT_FALSE(shown("scale.smart"));

  // The pan climbs to the kilo put on it, then settles; taken off, zero.
  click("scale.sim.1.000");
  ASSERT_TRUE(vtest::waitUntil([&] { return shownText("scale.sim.readout") == QStringLiteral("1.000 kg"); },
                               std::chrono::seconds(10)))
      << shownText("scale.sim.readout").toStdString();
  click("scale.sim.remove");
  ASSERT_TRUE(vtest::waitUntil([&] { return shownText("scale.sim.readout") == QStringLiteral("0.000 kg"); },
                               std::chrono::seconds(10)))
      << shownText("scale.sim.readout").toStdString();

  // The store's label layout: the cashier may look, not switch.
  ASSERT_TRUE(vtest::waitUntil([&] { return shown("scaleLabel.chip.price_5"); }, std::chrono::seconds(10)));
  EXPECT_TRUE(chipSelected("default"));
  EXPECT_EQ(shownText("scaleLabel.ownerOnly"), QString::fromUtf8("صاحب المحل بس يقدر يغيّر الصيغة."));
  EXPECT_DOUBLE_EQ(find("scaleLabel.chips")->opacity(), 0.6);
  click("scaleLabel.chip.price_5");
  EXPECT_FALSE(find("scaleLabel.confirm"));
  EXPECT_TRUE(backend.requestsTo("/api/store/scale/settings", "PUT").isEmpty());
  // The saved notice closed, as a person may, before the page is kept.
  while (QQuickItem* close = find("appNotice.close")) {
    click("appNotice.close");
    ASSERT_TRUE(vtest::waitUntil([&] { return find("appNotice.close") != close; }));
  }
  ASSERT_NO_FATAL_FAILURE(expectShot("cashier"));
  ASSERT_NO_FATAL_FAILURE(expectFits("the scale settings page"));

  // The program started again: the hub lists the scale, whose page opens
  // on the simulator, connected.
  restartTill();
  ASSERT_TRUE(onPage("page.PinCodeScreen") || onPage("page.LayoutScreen"));
  if (find("page.PinCodeScreen")) pin("pin.pad", "4321");
  ASSERT_TRUE(onPage("page.LayoutScreen"));
  click("pos-nav-devices");
  ASSERT_TRUE(waitFor("page.DevicesScreen"));
  ASSERT_TRUE(vtest::waitUntil([&] { return find("devices-row-scale") != nullptr; }, std::chrono::seconds(20)));
  ASSERT_NO_FATAL_FAILURE(toTheScalePage());
  EXPECT_TRUE(find("scale.type.simulator")->property("selected").toBool());
  ASSERT_TRUE(vtest::waitUntil([&] { return shownText("scale.connection") == translate(QStringLiteral("Connected")); },
                               std::chrono::seconds(10)));
}

TEST_F(ScaleSettingsRoad, TheOwnerSwitchesTheStoresLabelLayoutAndTheBackEndKeepsIt)
{
  pickLanguageOnSignIn(QStringLiteral("en"));
  ASSERT_NO_FATAL_FAILURE(signInAsTheOwner());
  ASSERT_NO_FATAL_FAILURE(toTheScalePage());
  ASSERT_TRUE(vtest::waitUntil([&] { return shown("scaleLabel.chip.price_5"); }, std::chrono::seconds(10)));
  EXPECT_FALSE(shown("scaleLabel.ownerOnly"));
  EXPECT_DOUBLE_EQ(find("scaleLabel.chips")->opacity(), 1.0);
  ASSERT_NO_FATAL_FAILURE(expectShot("owner"));

  // The warning first; kept back, nothing changes.
  click("scaleLabel.chip.price_5");
  ASSERT_TRUE(waitFor("scaleLabel.confirm"));
  ASSERT_TRUE(vtest::waitForAnimations(view.get()));
  click("voDialog.secondary");
  ASSERT_TRUE(vtest::waitUntil([&] { return !find("scaleLabel.confirm"); }));
  EXPECT_TRUE(chipSelected("default"));
  EXPECT_EQ(storedLayout(), "default");

  click("scaleLabel.chip.price_5");
  ASSERT_TRUE(waitFor("scaleLabel.confirm"));
  ASSERT_TRUE(vtest::waitForAnimations(view.get()));
  click("scaleLabel.confirm");
  ASSERT_TRUE(vtest::waitUntil([&] { return chipSelected("price_5"); }));
  EXPECT_FALSE(chipSelected("default"));
  EXPECT_EQ(storedLayout(), "price_5");
  EXPECT_EQ(shownText("scaleLabel.example"), QStringLiteral("2112345012507"));
}

}  // namespace
}  // namespace vel
