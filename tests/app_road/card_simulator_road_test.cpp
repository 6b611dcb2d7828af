// The simulated card terminal tried as a new manager and cashier would: a
// fresh till against the demo café's back end, in English picked on the
// sign-in screen. The devices pane's card terminal row reads "Off"; its
// settings open from the row, and the first change asks a manager's PIN.
// The simulator is switched on, answering after 1 s with "Decline — card
// blocked": a card sale then says why and places nothing. "Approve" next,
// and the same cart paid by card is placed once, its "card_payment" naming
// the simulator and its terminal. The panel is kept in Arabic and English.
// The connect wizard's card terminal step opens the same settings.
#include <QQuickItem>
#include <QRegularExpression>
#include <QTest>

#include "core/i18n/app_i18n.h"
#include "demo_routes.h"
#include "till_road_fixture.h"

namespace vel {
namespace {

using SimRoadJson = nlohmann::ordered_json;

class CardSimulatorRoad : public vtest::TillRoad {
 protected:
  void SetUp() override
  {
    vtest::installDemoRoutes(backend);
    // The demo's routes check the manager's PIN already.
    deviceGateReady = true;
    TillRoad::SetUp();
    ASSERT_NO_FATAL_FAILURE(pickLanguageOnSignIn(QStringLiteral("en")));
    signInAsCashier();
    openShiftFromItsPane();
  }
  QList<vtest::FakeRequest> placements()
  {
    return backend.requestsTo(QStringLiteral("/api/store/order/place-order"), "POST");
  }
  int orders() { return int(std::as_const(backend).seed().value("orders", SimRoadJson::array()).size()); }
  bool chipSelected(const char* key)
  {
    QQuickItem* chip = find(QStringLiteral("card-terminal-outcome-") + QLatin1String(key));
    return chip && chip->property("selected").toBool();
  }
  bool panelBusy()
  {
    QQuickItem* modes = find(QStringLiteral("settings-card-terminal-mode"));
    return !modes || modes->opacity() < 1;
  }
  // Devices, the card terminal row's button: its settings sheet.
  void openTerminalSettings()
  {
    click(find("pos-panel-devices") ? QStringLiteral("pos-panel-devices") : QStringLiteral("pos-nav-devices"));
    ASSERT_TRUE(waitFor("page.DevicesScreen"));
    click("devices-card-terminal");
    ASSERT_TRUE(waitFor("settings-card-terminal-mode-off"));
    ASSERT_TRUE(vtest::waitForAnimations(view.get()));
  }
  // A tap on a setting, then the manager's PIN when the gate asks for it
  // (it keeps a change unlocked for two minutes), until `saved` holds.
  template <class Pred>
  void changeSetting(const char* control, Pred saved)
  {
    click(QString::fromLatin1(control));
    ASSERT_TRUE(vtest::waitUntil([&] { return find("approval.approver.101") || (saved() && !panelBusy()); },
                                 std::chrono::seconds(20)))
        << control;
    if (find("approval.approver.101")) {
      ASSERT_NO_FATAL_FAILURE(passDeviceGate("settings-card-terminal-mode"));
    }
    ASSERT_TRUE(vtest::waitUntil([&] { return saved() && !panelBusy(); }, std::chrono::seconds(20))) << control;
  }
  // A tap above the sheet closes it.
  void closeSheet()
  {
    QQuickItem* sheet = waitFor("settings-card-terminal-mode");
    ASSERT_TRUE(sheet);
    stamp_ += 1000;
    vtest::sendTap(view.get(), QPointF(view->width() / 2, 8), stamp_, 5);
    ASSERT_TRUE(vtest::waitUntil([&] { return !find("settings-card-terminal-mode"); }));
  }
  // Espresso into the cart, the pay screen's card page.
  void espressoOnCard()
  {
    OrderDetailsCubit* cart = root->core().providers().orderDetailsCubit();
    click("pos-nav-menu");
    if (cart->lineCount() == 0) {
      ASSERT_TRUE(waitFor("product-tile-1"));
      ASSERT_TRUE(vtest::waitForAnimations(view.get()));
      click("product-tile-1");
      ASSERT_TRUE(vtest::waitUntil([&] { return cart->lineCount() == 1; }));
    }
    ASSERT_TRUE(vtest::waitUntil([&] { return cart->readyToCharge(); }, std::chrono::seconds(10)));
    ASSERT_TRUE(tapUntil("cart-pay", [&] { return find("pay-host") != nullptr; }));
    click("pay-method-0");
    ASSERT_TRUE(waitFor("pay-page-card"));
    ASSERT_TRUE(vtest::waitUntil([&] { return shownText("card-confirm").startsWith(u"Pay on terminal "); }))
        << shownText("card-confirm").toStdString();
  }
  void shots(const char* name)
  {
    for (const char* lang : {"ar", "en"}) {
      I18n::instance().setCurrentLanguage(QString::fromLatin1(lang));
      ASSERT_TRUE(vtest::waitForAnimations(view.get()));
      const QString file = QStringLiteral("card_terminal_%1_%2.png").arg(QLatin1String(name), QLatin1String(lang));
      EXPECT_TRUE(vtest::compareShot(vtest::settledGrab(view.get()), file)) << file.toStdString();
    }
  }
};

TEST_F(CardSimulatorRoad, AManagerSwitchesTheSimulatorOnAndItsAnswersDecideTheCardSale)
{
  click("pos-nav-devices");
  ASSERT_TRUE(waitFor("page.DevicesScreen"));
  ASSERT_TRUE(vtest::waitUntil([&] { return shownText("devices-card-terminal-state") == u"Off"; }))
      << shownText("devices-card-terminal-state").toStdString();
  // The store has no kitchen screen: its row leaves once the till's
  // background work has asked.
  ASSERT_TRUE(vtest::waitUntil([&] { return !find("devices-row-kds"); }, std::chrono::seconds(10)));
  ASSERT_NO_FATAL_FAILURE(openTerminalSettings());
  EXPECT_FALSE(find("card-terminal-outcome-approve")) << "no demo answers while off";

  // The first change asks for the manager's PIN.
  ASSERT_NO_FATAL_FAILURE(changeSetting("settings-card-terminal-mode-simulator",
                                        [&] { return find("card-terminal-outcome-approve") != nullptr; }));
  EXPECT_EQ(shownText("card-terminal-id"), u"SIM-000001") << "the store's own demo id";
  ASSERT_NO_FATAL_FAILURE(changeSetting("card-terminal-delay-1", [&] { return shownText("card-terminal-delay") == u"Answer after: 1 s"; }));
  ASSERT_NO_FATAL_FAILURE(changeSetting("card-terminal-outcome-cardBlocked", [&] { return chipSelected("cardBlocked"); }));
  EXPECT_EQ(shownText("devices-card-terminal-state"), u"Simulator (demo)");
  ASSERT_NO_FATAL_FAILURE(shots("settings"));
  I18n::instance().setCurrentLanguage(QStringLiteral("en"));
  ASSERT_NO_FATAL_FAILURE(closeSheet());

  // A blocked card: the sheet says why and nothing is placed.
  ASSERT_NO_FATAL_FAILURE(espressoOnCard());
  click("card-confirm");
  ASSERT_TRUE(vtest::waitUntil([&] { return shownText("card-terminal-heading") == u"Payment not completed"; },
                               std::chrono::seconds(20)))
      << shownText("card-terminal-heading").toStdString();
  EXPECT_EQ(shownText("card-terminal-body"), u"This card is blocked by the bank. Ask for another card or cash.");
  EXPECT_EQ(shownText("card-terminal-title"), u"Card terminal (demo)");
  EXPECT_TRUE(placements().isEmpty());
  EXPECT_EQ(orders(), 0);
  click("card-terminal-close");
  ASSERT_TRUE(vtest::waitUntil([&] { return !root->cardTerminal().chargeSheet().shown(); }));

  // The demo terminal approves now: the same cart is placed once.
  click("pay-back");
  ASSERT_TRUE(vtest::waitUntil([&] { return !find("pay-host"); }));
  ASSERT_NO_FATAL_FAILURE(openTerminalSettings());
  ASSERT_NO_FATAL_FAILURE(changeSetting("card-terminal-outcome-approve", [&] { return chipSelected("approve"); }));
  ASSERT_NO_FATAL_FAILURE(closeSheet());
  ASSERT_NO_FATAL_FAILURE(espressoOnCard());
  click("card-confirm");
  ASSERT_TRUE(vtest::waitUntil([&] { return orders() == 1; }, std::chrono::seconds(20)))
      << shownText("card-error").toStdString();
  ASSERT_TRUE(waitFor("paid-new-order"));
  ASSERT_EQ(placements().size(), 1);
  const SimRoadJson body = placements()[0].json();
  EXPECT_EQ(body.value("method", ""), "credit");
  ASSERT_TRUE(body.contains("card_payment")) << body.dump();
  const SimRoadJson& card = body["card_payment"];
  EXPECT_EQ(card.value("provider", ""), "simulator");
  EXPECT_EQ(card.value("terminal_id", ""), "SIM-000001");
  EXPECT_TRUE(QRegularExpression(QStringLiteral("^[0-9]{12}$"))
                  .match(QString::fromStdString(card.value("rrn", "")))
                  .hasMatch())
      << card.dump();
  EXPECT_EQ(card.value("auth_code", "").size(), 6u);
  EXPECT_EQ(card.value("last4", "").size(), 4u);
}

TEST_F(CardSimulatorRoad, TheConnectWizardsCardTerminalStepOpensTheTerminalsSettingsOverIt)
{
  click("pos-nav-devices");
  ASSERT_TRUE(waitFor("page.DevicesScreen"));
  click("devices-connect");
  ASSERT_NO_FATAL_FAILURE(passDeviceGate("connect-kind-payment"));
  ASSERT_TRUE(waitFor("connect-kind-payment"));
  ASSERT_TRUE(vtest::waitForAnimations(view.get()));
  click("connect-kind-payment");
  ASSERT_TRUE(waitFor("connect-payment-settings"));
  ASSERT_TRUE(vtest::waitForAnimations(view.get()));
  click("connect-payment-settings");
  ASSERT_TRUE(waitFor("settings-card-terminal-mode-off"));
  ASSERT_TRUE(vtest::waitForAnimations(view.get()));
  // The sheet is over the wizard: its controls take the taps.
  ASSERT_NO_FATAL_FAILURE(changeSetting("settings-card-terminal-mode-simulator",
                                        [&] { return find("card-terminal-outcome-approve") != nullptr; }));
  ASSERT_NO_FATAL_FAILURE(closeSheet());
  // The wizard waits where it was, and its footer ends it.
  ASSERT_TRUE(waitFor("connect-payment-settings"));
  click("connect-primary");
  ASSERT_TRUE(vtest::waitUntil([&] { return !find("connect-device-dialog"); }));
  EXPECT_EQ(shownText("devices-card-terminal-state"), u"Simulator (demo)");
}

}  // namespace
}  // namespace vel
