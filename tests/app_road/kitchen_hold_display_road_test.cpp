// Sending by hand to the kitchen and the customer display, tried as a new
// user would: a fresh till against the demo café's back end, which sends
// every line at once until the cashier switches the kitchen row on in
// Settings, the fake kitchen screen on 127.0.0.1 paired through Devices, and
// two customer displays paired with the branch. Of two new lines one is
// unticked: the order holds it and fires the other, and says so; a fire
// whose answer is lost is fired again by the chef's hat, once on the back
// end and once on the kitchen screen, and one answered without its order
// still reaches the kitchen screen. The customer displays get one push a
// burst, the pay link's QR, the paid document, and idle 6 s later.
#include <QImage>
#include <QQuickItem>

#include "app_root/modules/customer_display_module.h"
#include "catalog_routes.h"
#include "core/lan_link/lan_hub.h"
#include "core/lan_link/lan_link_scope.h"
#include "core/widgets/notices/app_notice.h"
#include "display_routes.h"
#include "fake_kds.h"
#include "features/cart/presentation/order_details_cubit.h"
#include "kitchen_routes.h"
#include "menu_catalog.h"
#include "offers_routes.h"
#include "order_items_routes.h"
#include "order_routes.h"
#include "pay_token_routes.h"
#include "road_fit.h"
#include "shift_routes.h"
#include "store_routes.h"
#include "till_road_fixture.h"

namespace vel {
namespace {

using HoldRoadJson = nlohmann::ordered_json;

const QString kHoldRoadChef = QString::fromUtf8("👨‍🍳");

class KitchenHoldRoad : public vtest::TillRoad {
 protected:
  TillPlatform platform() override
  {
    EXPECT_TRUE(kds.listen());
    TillPlatform p = TillRoad::platform();
    p.lanLink.httpPort = 0;
    p.lanLink.beaconPort = kds.beaconPort();
    return p;
  }
  void SetUp() override
  {
    backend.seed()["products"] = vtest::MenuCatalog::products(20);
    backend.seed()["kitchen_send_mode"] = "auto";
    backend.seed()["pay_link_host"] = payLinkHost().toStdString();
    // The store takes QR payments: its profile, read at sign-in, says so.
    backend.seed()["store_profile"]["qr_pay_enabled"] = true;
    backend.seed()["displays"] = HoldRoadJson::parse(R"([
        {"id": "cfd-front", "type": "cfd", "name": "Front", "online": true, "branch_id": 11},
        {"id": "cfd-side", "type": "cfd", "name": "Side", "online": true, "branch_id": 11}])");
    vtest::installCatalogRoutes(backend);
    vtest::installOrderRoutes(backend);
    vtest::installOrderItemsRoutes(backend);
    vtest::installKitchenRoutes(backend);
    vtest::installOffersRoutes(backend);
    vtest::installShiftRoutes(backend);
    vtest::installDisplayRoutes(backend);
    vtest::installPayTokenRoutes(backend);
    vtest::installStoreProfileRoute(backend);
    TillRoad::SetUp();
    ASSERT_NO_FATAL_FAILURE(pickLanguageOnSignIn(QStringLiteral("en")));
    signInAsCashier();
  }
  // Devices, the LAN card's switch on, and its code typed into the screen.
  void pairTheScreen()
  {
    click("pos-nav-devices");
    ASSERT_TRUE(waitFor("page.DevicesScreen"));
    ASSERT_NO_FATAL_FAILURE(scrollTo("devices-lan-switch"));
    click("devices-lan-switch");
    ASSERT_TRUE(vtest::waitUntil([&] { return shownText("devices-lan-state") == u"On"; }, std::chrono::seconds(10)));
    ASSERT_TRUE(vtest::waitUntil([&] { return kds.heardTill(); }, std::chrono::seconds(10)));
    kds.typeCode(shownText("devices-lan-code"));
    ASSERT_EQ(kds.code().size(), 6);
  }
  // Settings, Device & branch, the kitchen row switched on.
  void switchKitchenSendOn()
  {
    openPane("settings");
    ASSERT_TRUE(onPage("page.SettingsScreen"));
    ASSERT_TRUE(vtest::waitForAnimations(view.get()));
    click("settings-group-device");
    QQuickItem* chef = waitFor("settings-kitchen-send-chef");
    ASSERT_TRUE(chef);
    ASSERT_TRUE(vtest::waitUntil([&] { return backend.requestsTo(kSettingsPath, "GET").size() >= 1; }));
    ASSERT_FALSE(chef->property("checked").toBool());
    click("settings-kitchen-send-chef");
    // The store's mode changes on every device: a manager approves it.
    ASSERT_NO_FATAL_FAILURE(managerApproves(QStringLiteral("2468")));
    ASSERT_TRUE(vtest::waitUntil([&] { return backend.seed()["kitchen_send_mode"] == "manual"; })) << "the store's setting";
    ASSERT_TRUE(vtest::waitUntil([&] {
      QQuickItem* picked = find("settings-kitchen-send-chef");
      return picked && picked->property("checked").toBool();
    }));
  }
  std::vector<HoldRoadJson> ticketsOf(const QString& orderId)
  {
    std::vector<HoldRoadJson> out;
    for (const auto& t : kds.tickets())
      if (t.value("server_order_id", HoldRoadJson()) == orderId.toStdString()) out.push_back(t);
    return out;
  }
  // Polls the kitchen screen until it holds `n` tickets of the order.
  bool screenHolds(const QString& orderId, std::size_t n)
  {
    return vtest::waitUntil([&] {
      if (!kds.polling()) kds.poll();
      return ticketsOf(orderId).size() >= n;
    }, std::chrono::seconds(15));
  }
  QString notices()
  {
    QStringList out;
    if (AppNoticeHostState* host = AppNoticeHostState::globalHost())
      for (const auto& n : host->shown()) out << n.text;
    return out.join(u" / ");
  }
  bool noticeSays(const QString& text)
  {
    return vtest::waitUntil([&] {
      if (AppNoticeHostState* host = AppNoticeHostState::globalHost())
        for (const auto& n : host->shown()) {
          if (!seen.contains(n.text)) seen << n.text;
          if (n.text == text) return true;
        }
      return false;
    }, std::chrono::seconds(10));
  }
  QList<HoldRoadJson> documentsTo(const char* display)
  {
    QList<HoldRoadJson> out;
    for (const auto& p : backend.seed().value("display_pushes", HoldRoadJson::array()))
      if (p["display_id"] == display) out << p["document"];
    return out;
  }
  HoldRoadJson* backEndOrder(const QString& id)
  {
    for (auto& o : backend.seed()["orders"])
      if (o.value("id", HoldRoadJson()) == id.toStdString()) return &o;
    return nullptr;
  }
  void cartShots(const char* name)
  {
    // The cart as it stands, without the notices that pass over it.
    ASSERT_TRUE(vtest::waitUntil([] {
      AppNoticeHostState* host = AppNoticeHostState::globalHost();
      return !host || host->shown().isEmpty();
    }, std::chrono::seconds(15)));
    // Each language picked on the settings page, as the cashier picks it,
    // and back to the menu beside the cart.
    for (const char* lang : {"ar", "en"}) {
      openPane("settings");
      ASSERT_TRUE(onPage("page.SettingsScreen"));
      ASSERT_TRUE(vtest::waitForAnimations(view.get()));
      ASSERT_NO_FATAL_FAILURE(pickLanguageInSettings(QString::fromLatin1(lang)));
      click("pos-nav-menu");
      ASSERT_TRUE(waitFor("product-tile-m1"));
      ASSERT_TRUE(vtest::waitForAnimations(view.get()));
      QQuickItem* send = waitFor("cart-chef-hat-send");
      ASSERT_TRUE(send);
      // The cart panel the chef's hat belongs to.
      QQuickItem* panel = send->parentItem();
      while (panel->parentItem() && panel->height() < 400) panel = panel->parentItem();
      QImage shot;
      ASSERT_NO_FATAL_FAILURE(settledShotOf(panel, shot));
      const QString file = QStringLiteral("kitchen_hold_%1_%2.png").arg(QLatin1String(name), QLatin1String(lang));
      EXPECT_TRUE(vtest::compareShot(shot, file))
          << file.toStdString();
      const QStringList wrong = vtest::misfits(view.get());
      EXPECT_TRUE(wrong.isEmpty()) << lang << ":\n  " << wrong.join(QStringLiteral("\n  ")).toStdString();
    }
  }

  QStringList seen;
  const QString kSettingsPath = QStringLiteral("/api/store/kitchen-send/settings");
  vtest::FakeKds kds;
};

TEST_F(KitchenHoldRoad, AnUntickedLineIsHeldTheOtherFiredAndALostFireAnswerFiresOnce)
{
  ASSERT_NO_FATAL_FAILURE(pairTheScreen());
  ASSERT_NO_FATAL_FAILURE(switchKitchenSendOn());

  // Two new lines; the second is unticked.
  OrderDetailsCubit* cart = root->core().providers().orderDetailsCubit();
  click("pos-nav-menu");
  ASSERT_TRUE(waitFor("product-tile-m1"));
  click("product-tile-m1");
  click("product-tile-m2");
  ASSERT_TRUE(vtest::waitUntil([&] { return cart->lineCount() == 2 && cart->readyToCharge(); }, std::chrono::seconds(10)));
  ASSERT_TRUE(vtest::waitUntil([&] { return shown("cart-chef-hat-label-1"); }));
  EXPECT_EQ(shownText("cart-chef-hat-label-1"), u"Kitchen");
  click("cart-chef-hat-label-1");
  ASSERT_TRUE(vtest::waitUntil([&] { return shownText("cart-chef-hat-send-text").contains(u'1'); }))
      << shownText("cart-chef-hat-send-text").toStdString();
  EXPECT_EQ(shownText("cart-chef-hat-label-1"), u"Held");
  ASSERT_NO_FATAL_FAILURE(cartShots("unticked"));

  // The order is placed with the kitchen held, and the ticked line fired.
  ASSERT_TRUE(tapUntil("cart-chef-hat-send", [&] { return cart->cart().serverOrderId.has_value(); }));
  EXPECT_TRUE(noticeSays(kHoldRoadChef + QStringLiteral(" 1 sent — the rest is held"))) << seen.join(u" / ").toStdString();
  const QString orderId = *cart->cart().serverOrderId;
  const auto placed = backend.requestsTo(QStringLiteral("/api/store/order/place-order"), "POST");
  ASSERT_EQ(placed.size(), 1);
  EXPECT_EQ(placed[0].json().value("hold_kitchen", false), true);
  HoldRoadJson* order = backEndOrder(orderId);
  ASSERT_TRUE(order);
  ASSERT_EQ((*order)["items"].size(), 2u) << order->dump();
  EXPECT_EQ((*order)["items"][0]["kitchen_state"], "sent");
  EXPECT_EQ((*order)["items"][1]["kitchen_state"], "held");
  ASSERT_TRUE(screenHolds(orderId, 1)) << "the placed ticket";
  // The held line stays ticked: it goes with the next tap of the chef's hat.
  EXPECT_TRUE(shownText("cart-chef-hat-label-0").startsWith(u"Sent ✓")) << shownText("cart-chef-hat-label-0").toStdString();
  EXPECT_EQ(shownText("cart-chef-hat-label-1"), u"Kitchen");

  // The held line's fire loses its answer; the chef's hat again fires it
  // once on the back end and once on the kitchen screen.
  backend.seed()["kitchen_fire_lose_answers"] = 1;
  const QString firePath = QStringLiteral("/api/store/order/") + orderId + QStringLiteral("/kitchen/fire");
  const qsizetype firesBefore = backend.requestsTo(firePath, "POST").size();
  const int replaysBefore = backend.idempotentReplays();
  click("cart-chef-hat-send");
  ASSERT_TRUE(vtest::waitUntil([&] { return backend.requestsTo(firePath, "POST").size() >= firesBefore + 1; }));
  EXPECT_TRUE(noticeSays(QStringLiteral("Connection lost — lines saved")));
  ASSERT_TRUE(vtest::waitUntil([&] { return shownText("cart-chef-hat-send-text").contains(u'1'); }));
  const qsizetype lostFires = backend.requestsTo(firePath, "POST").size();
  ASSERT_TRUE(tapUntil("cart-chef-hat-send",
                       [&] { return backend.requestsTo(firePath, "POST").size() > lostFires; }));
  EXPECT_TRUE(noticeSays(kHoldRoadChef + QStringLiteral(" 1 sent to the kitchen")));
  // Every attempt, Qt's own resend of the dropped one too, is the same fire.
  const auto fires = backend.requestsTo(firePath, "POST");
  for (qsizetype i = firesBefore + 1; i < fires.size(); ++i)
    EXPECT_EQ(fires[i].header("Idempotency-Key"), fires[firesBefore].header("Idempotency-Key"));
  EXPECT_GE(backend.idempotentReplays(), replaysBefore + 1) << "a later attempt is the first's answer again";
  EXPECT_EQ(backEndOrder(orderId)->at("items")[1]["kitchen_state"], "sent");
  ASSERT_TRUE(screenHolds(orderId, 2));
  EXPECT_EQ(ticketsOf(orderId).size(), 2u) << "one add-on ticket";
  ASSERT_TRUE(vtest::waitUntil([&] { return shownText("cart-chef-hat-label-1").startsWith(u"Sent"); }));

  // Two more lines, one unticked: both go on the order held and the ticked
  // one is fired. The other's fire, later and alone, is answered without the
  // order, and the kitchen screen still gets its add-on ticket.
  ASSERT_TRUE(tapUntil("product-tile-m1", [&] { return cart->lineCount() == 3; }));
  ASSERT_TRUE(tapUntil("product-tile-m2", [&] { return cart->lineCount() == 4; }));
  ASSERT_TRUE(vtest::waitUntil([&] { return shown("cart-chef-hat-label-3"); }));
  click("cart-chef-hat-label-3");
  ASSERT_TRUE(vtest::waitUntil([&] { return shownText("cart-chef-hat-label-3") == u"Held"; }));
  ASSERT_TRUE(tapUntil("cart-chef-hat-send", [&] { return backEndOrder(orderId)->at("items").size() == 4u; }));
  ASSERT_TRUE(screenHolds(orderId, 3)) << "the ticked line's add-on ticket";
  ASSERT_TRUE(vtest::waitUntil([&] { return shownText("cart-chef-hat-label-3") == u"Kitchen"; }))
      << shownText("cart-chef-hat-label-3").toStdString();
  EXPECT_EQ(backEndOrder(orderId)->at("items")[3]["kitchen_state"], "held");
  backend.seed()["kitchen_fire_without_order"] = true;
  const qsizetype firesNow = backend.requestsTo(firePath, "POST").size();
  ASSERT_TRUE(tapUntil("cart-chef-hat-send", [&] { return backend.requestsTo(firePath, "POST").size() > firesNow; }));
  EXPECT_EQ(backEndOrder(orderId)->at("items")[3]["kitchen_state"], "sent");
  ASSERT_TRUE(screenHolds(orderId, 4)) << "the held line's add-on ticket, from the order read again";
  EXPECT_EQ(ticketsOf(orderId).size(), 4u);
}

TEST_F(KitchenHoldRoad, TheCustomerDisplaysFollowTheCartTheQrAndThePaidSale)
{
  openShiftFromItsPane();
  ASSERT_TRUE(vtest::waitUntil([&] { return root->core().providers().settingCubit()->qrPayEnabled(); },
                               std::chrono::seconds(10)));
  OrderDetailsCubit* cart = root->core().providers().orderDetailsCubit();
  click("pos-nav-menu");
  ASSERT_TRUE(waitFor("product-tile-m1"));
  click("product-tile-m1");
  click("product-tile-m2");
  const auto firstCart = [&](const char* display) -> std::optional<HoldRoadJson> {
    for (const auto& d : documentsTo(display))
      if (d["state"] == "cart") return d;
    return std::nullopt;
  };
  ASSERT_TRUE(vtest::waitUntil([&] { return firstCart("cfd-side").has_value(); }, std::chrono::seconds(10)));
  // One push a burst: the first cart each display got holds both lines, and
  // the two displays got the same documents.
  ASSERT_TRUE(vtest::waitUntil([&] { return documentsTo("cfd-front").size() == documentsTo("cfd-side").size(); }));
  EXPECT_EQ(documentsTo("cfd-front").front(), (HoldRoadJson{{"state", "idle"}})) << "the empty cart of the new shift";
  const HoldRoadJson first = *firstCart("cfd-front");
  EXPECT_EQ(first["state"], "cart");
  EXPECT_EQ(first["items"].size(), 2u) << first.dump();
  EXPECT_EQ(first["currency"], "SAR");
  EXPECT_EQ(documentsTo("cfd-front"), documentsTo("cfd-side"));
  const auto docs = documentsTo("cfd-front");
  for (qsizetype i = 1; i < docs.size(); ++i) EXPECT_NE(docs[i], docs[i - 1]) << "an unchanged cart is not sent again";

  // Paid by QR: the code shows on both displays with the cart.
  ASSERT_TRUE(vtest::waitUntil([&] { return cart->readyToCharge(); }, std::chrono::seconds(10)));
  ASSERT_TRUE(tapUntil("cart-pay", [&] { return find("pay-host") != nullptr; }));
  ASSERT_TRUE(waitFor("pay-method-3"));
  click("pay-method-3");
  ASSERT_TRUE(waitFor("pay-page-qr"));
  click("qr-show-code");
  QQuickItem* code = waitFor("qr-code");
  ASSERT_TRUE(code);
  const std::string link = code->property("text").toString().toStdString();
  ASSERT_TRUE(vtest::waitUntil([&] {
    const auto d = documentsTo("cfd-side");
    return !d.isEmpty() && d.last().value("qr_payload", std::string()) == link;
  }, std::chrono::seconds(10)));
  EXPECT_EQ(documentsTo("cfd-front").last().value("qr_payload", std::string()), link);
  EXPECT_EQ(documentsTo("cfd-front").last()["items"].size(), 2u);

  // The customer pays on the phone: the paid document, then idle.
  const QString orderId = QString::fromStdString(backend.seed()["orders"][0]["id"].get<std::string>());
  ASSERT_TRUE(vtest::markOrderPaid(backend, orderId, QStringLiteral("card")));
  ASSERT_TRUE(vtest::waitUntil([&] { return find("paid-new-order") != nullptr; }, std::chrono::seconds(30)));
  ASSERT_TRUE(vtest::waitUntil([&] {
    const auto d = documentsTo("cfd-side");
    return !d.isEmpty() && d.last()["state"] == "paid";
  }, std::chrono::seconds(10)));
  const HoldRoadJson paid = documentsTo("cfd-front").last();
  EXPECT_EQ(paid["state"], "paid");
  EXPECT_FALSE(paid.contains("qr_payload"));
  EXPECT_EQ(paid["items"].size(), 2u);
  click("paid-new-order");
  ASSERT_TRUE(vtest::waitUntil([&] { return cart->lineCount() == 0; }));
  ASSERT_TRUE(vtest::waitUntil([&] {
    const HoldRoadJson idle = {{"state", "idle"}};
    return documentsTo("cfd-front").last() == idle && documentsTo("cfd-side").last() == idle;
  }, std::chrono::seconds(10))) << "after the paid screen's 6 s";
  EXPECT_EQ(documentsTo("cfd-front"), documentsTo("cfd-side"));
}

}  // namespace
}  // namespace vel
