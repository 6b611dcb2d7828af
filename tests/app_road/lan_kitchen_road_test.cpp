// Kitchen screens on the LAN tried as a new user would: a fresh till
// against the demo café's back end, in English picked on the sign-in
// screen, and the fake kitchen screen on 127.0.0.1 listening for the till's
// beacon. Devices: the link is turned on and its code typed into the screen,
// which the card then lists. A sale sent to the kitchen from the pay
// screen's options is in the screen's next poll; its "ready" reaches the back
// end and the till's orders list. A sale kept offline is ticketed at once and
// its status waits for its upload. Bad requests get their answers, a new
// code refuses the old one, and guessing the code locks the screen out.
#include <QImage>
#include <QQuickItem>

#include "core/i18n/app_i18n.h"
#include "core/lan_link/lan_hub.h"
#include "core/lan_link/lan_link_scope.h"
#include "fake_kds.h"
#include "menu_catalog.h"
#include "offline_sync_routes.h"
#include "offers_routes.h"
#include "order_routes.h"
#include "catalog_routes.h"
#include "road_drag.h"
#include "shift_routes.h"
#include "road_fit.h"
#include "till_road_fixture.h"
#include "app_root/modules/orders_module.h"
#include "features/orders/presentation/orders_list_cubit.h"

namespace vel {
namespace {

using KitchenRoadJson = nlohmann::ordered_json;

// Fixed, so the kept pictures show the same address every run; below the
// system's range for outgoing connections.
constexpr quint16 kKitchenRoadPort = 27892;

class KitchenRoadDigits final : public LanRandom {
 public:
  quint32 below(quint32 bound) override { return kDigits[next_++ % 7] % bound; }

 private:
  static constexpr quint32 kDigits[7] = {3, 1, 4, 1, 5, 9, 2};
  int next_ = 0;
};

class LanKitchenRoad : public vtest::TillRoad {
 protected:
  // The road with pictures keeps its port; the others take the system's.
  virtual quint16 port() const { return kKitchenRoadPort; }
  TillPlatform platform() override
  {
    EXPECT_TRUE(kds.listen());
    TillPlatform p = TillRoad::platform();
    p.lanLink.httpPort = port();
    p.lanLink.beaconPort = kds.beaconPort();
    p.lanLink.random = std::make_shared<KitchenRoadDigits>();
    return p;
  }
  void SetUp() override
  {
    backend.seed()["products"] = vtest::MenuCatalog::products(20);
    vtest::installCatalogRoutes(backend);
    vtest::installOrderRoutes(backend);
    vtest::installOffersRoutes(backend);
    vtest::installOfflineSyncRoutes(backend);
    vtest::installShiftRoutes(backend);
    TillRoad::SetUp();
    ASSERT_NO_FATAL_FAILURE(pickLanguageOnSignIn(QStringLiteral("en")));
    signInAsCashier();
  }
  // Devices, the LAN card's switch on, and the code it shows typed into
  // the kitchen screen, which then reaches the till.
  void pairTheScreen()
  {
    click("pos-nav-devices");
    ASSERT_TRUE(waitFor("page.DevicesScreen"));
    ASSERT_NO_FATAL_FAILURE(scrollTo("devices-lan-switch"));
    click("devices-lan-switch");
    ASSERT_TRUE(vtest::waitUntil([&] { return shownText("devices-lan-state") == u"On"; }, std::chrono::seconds(10)));
    ASSERT_TRUE(vtest::waitUntil([&] { return kds.heardTill(); }, std::chrono::seconds(10)));
    EXPECT_EQ(kds.tillPort(), root->core().lanHub().servingPort());
    EXPECT_EQ(shownText("devices-lan-screens-line"), u"No kitchen screen has reached the till yet");
    kds.typeCode(shownText("devices-lan-code"));
    ASSERT_EQ(kds.code().size(), 6) << shownText("devices-lan-code").toStdString();
    const auto a = answer(kds.ping());
    ASSERT_EQ(a.status, 200) << a.raw.toStdString();
    EXPECT_TRUE(vtest::waitUntil([&] { return shownText("devices-lan-screens-line") == u"Kitchen screens heard from: 1"; }));
  }
  vtest::FakeKdsAnswer answer(int request)
  {
    (void)vtest::waitUntil([&] { return kds.answer(request).has_value(); }, std::chrono::seconds(10));
    return kds.answer(request).value_or(vtest::FakeKdsAnswer{});
  }
  // The screen's polls until a ticket matches.
  std::optional<KitchenRoadJson> ticketWhere(const std::function<bool(const KitchenRoadJson&)>& match)
  {
    std::optional<KitchenRoadJson> hit;
    (void)vtest::waitUntil([&] {
      for (const auto& t : kds.tickets())
        if (match(t)) hit = t;
      if (!hit && !kds.polling()) kds.poll();
      return hit.has_value();
    }, std::chrono::seconds(15));
    return hit;
  }
  // A cash sale of the menu's first product, sent to the kitchen from the
  // pay screen's options.
  void kitchenCashSale()
  {
    ASSERT_NO_FATAL_FAILURE(tapProductAndPay());
    ASSERT_TRUE(vtest::waitForAnimations(view.get()));
    ASSERT_TRUE(tapUntil("pay-options", [&] { return shown("options-kitchen-send"); }));
    click("options-kitchen-send");
    click("options-save");
    ASSERT_TRUE(vtest::waitUntil([&] { return !shown("pay-options-dialog"); }));
    click("pay-method-1");
    ASSERT_TRUE(waitFor("pay-page-cash"));
    for (const char* key : {"numpad-1", "numpad-0", "numpad-0"}) click(QString::fromLatin1(key));
    click("cash-confirm");
    ASSERT_TRUE(vtest::waitUntil([&] { return waitFor("paid-new-order") != nullptr; }, std::chrono::seconds(60)));
    click("paid-new-order");
    ASSERT_TRUE(vtest::waitUntil([&] { return find(QStringLiteral("paid-new-order")) == nullptr; }));
  }
  KitchenRoadJson* backEndOrder(const QString& clientId)
  {
    for (auto& o : backend.seed()["orders"])
      if (o.value("client_order_id", KitchenRoadJson()) == clientId.toStdString()) return &o;
    return nullptr;
  }
  std::optional<QString> listedStatus(const QString& orderId)
  {
    for (const Orders& o : root->orders().ordersList().state().orders.list())
      if (o.id == orderId) return o.status;
    return std::nullopt;
  }
  void shots(const char* name)
  {
    click("pos-nav-devices");
    ASSERT_TRUE(waitFor("page.DevicesScreen"));
    for (const char* lang : {"ar", "en"}) {
      I18n::instance().setCurrentLanguage(QString::fromLatin1(lang));
      ASSERT_TRUE(vtest::waitForAnimations(view.get()));
      ASSERT_NO_FATAL_FAILURE(scrollTo("devices-lan-screen-0"));
      const QString file = QStringLiteral("lan_kitchen_%1_%2.png").arg(QLatin1String(name), QLatin1String(lang));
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

  vtest::FakeKds kds;
};

TEST_F(LanKitchenRoad, APlacedSaleReachesTheScreenAndItsReadyTheBackEndAndTheList)
{
  ASSERT_NO_FATAL_FAILURE(pairTheScreen());
  ASSERT_TRUE(find(QStringLiteral("devices-lan-screen-0")));
  ASSERT_NO_FATAL_FAILURE(shots("paired"));

  // Online: the sale is in the screen's next poll, with its back-end id.
  // Payment waits for an open shift.
  ASSERT_NO_FATAL_FAILURE(openShiftFromItsPane());
  const QString product = QString::fromStdString(backend.seed()["products"][0].value("name", std::string()));
  ASSERT_NO_FATAL_FAILURE(kitchenCashSale());
  const auto placed = ticketWhere([](const KitchenRoadJson& t) { return !t.value("offline", true); });
  ASSERT_TRUE(placed) << "no ticket";
  const QString clientId = QString::fromStdString(placed->value("client_order_id", std::string()));
  KitchenRoadJson* order = backEndOrder(clientId);
  ASSERT_TRUE(order) << clientId.toStdString();
  const QString orderId = QString::fromStdString((*order)["id"].get<std::string>());
  EXPECT_EQ((*placed)["server_order_id"], orderId.toStdString());
  ASSERT_EQ((*placed)["lines"].size(), 1u) << placed->dump();
  EXPECT_EQ(QString::fromStdString((*placed)["lines"][0].value("name", std::string())), product);
  EXPECT_EQ((*placed)["status"], "placed");

  // The kitchen starts it: the back end has it, and the orders list shows
  // it once refreshed. Then it is ready: the list says so at once, from the
  // till's own status event, and the back end hears of it.
  ASSERT_EQ(answer(kds.postStatus(clientId, QStringLiteral("preparing"))).status, 200);
  ASSERT_TRUE(vtest::waitUntil([&] { return backEndOrder(clientId)->value("status", "") == "preparing"; },
                               std::chrono::seconds(10)))
      << backEndOrder(clientId)->dump();
  click("pos-nav-orders");
  ASSERT_TRUE(waitFor(QStringLiteral("page.orders")));
  click("orders-refresh");
  ASSERT_TRUE(vtest::waitUntil([&] { return listedStatus(orderId) == QStringLiteral("preparing"); },
                               std::chrono::seconds(10)));
  ASSERT_EQ(answer(kds.postStatus(clientId, QStringLiteral("ready"))).status, 200);
  EXPECT_EQ(listedStatus(orderId), QStringLiteral("ready"));
  ASSERT_TRUE(vtest::waitUntil([&] { return backEndOrder(clientId)->value("status", "") == "ready"; },
                               std::chrono::seconds(10)))
      << backEndOrder(clientId)->dump();
  EXPECT_TRUE(vtest::waitUntil([&] { return root->core().lanHub().tickets().outbox().isEmpty(); }));

  // Offline: ticketed at once, its status waits for the upload.
  backend.stop();
  ASSERT_NO_FATAL_FAILURE(kitchenCashSale());
  const auto kept = ticketWhere([](const KitchenRoadJson& t) { return t.value("offline", false); });
  ASSERT_TRUE(kept);
  EXPECT_TRUE((*kept)["server_order_id"].is_null());
  const QString keptId = QString::fromStdString(kept->value("client_order_id", std::string()));
  ASSERT_EQ(answer(kds.postStatus(keptId, QStringLiteral("ready"))).status, 200);
  EXPECT_EQ(root->core().lanHub().tickets().outbox().size(), 1);
  ASSERT_TRUE(backend.start());
  // The queue uploads by itself once the back end is seen again.
  ASSERT_TRUE(vtest::waitUntil([&] { return backEndOrder(keptId) != nullptr; }, std::chrono::seconds(90)));
  ASSERT_TRUE(vtest::waitUntil([&] { return backEndOrder(keptId)->value("status", "") == "ready"; },
                               std::chrono::seconds(20)))
      << backEndOrder(keptId)->dump();
  EXPECT_TRUE(vtest::waitUntil([&] { return root->core().lanHub().tickets().outbox().isEmpty(); }));
  // The screen sees the ticket again, now with its back-end id.
  const auto uploaded = ticketWhere([&](const KitchenRoadJson& t) {
    return t.value("client_order_id", std::string()) == keptId.toStdString() && t["server_order_id"].is_string();
  });
  ASSERT_TRUE(uploaded);
  EXPECT_EQ((*uploaded)["server_order_id"], (*backEndOrder(keptId))["id"]);
}

class LanKitchenBadInputRoad : public LanKitchenRoad {
 protected:
  quint16 port() const override { return 0; }
};

TEST_F(LanKitchenBadInputRoad, BadRequestsAreAnsweredANewCodeRefusesTheOldAndGuessingLocksOut)
{
  ASSERT_NO_FATAL_FAILURE(pairTheScreen());
  const auto ask = [&](vtest::FakeKdsRequest r) { return answer(kds.send(r)); };
  const auto error = [](const vtest::FakeKdsAnswer& a) { return a.body.value("error", std::string()); };
  const auto post = [&](const std::string& body) {
    return ask({"POST", QStringLiteral("/lan/v1/status"), QByteArray::fromStdString(body), {}, true, std::nullopt});
  };
  vtest::FakeKdsAnswer a = ask({"GET", QStringLiteral("/lan/v1/status"), {}, {}, false, std::nullopt});
  EXPECT_EQ(a.status, 405);
  EXPECT_EQ(error(a), "method");
  a = ask({"GET", QStringLiteral("/lan/v1/orders"), {}, {}, false, std::nullopt});
  EXPECT_EQ(a.status, 404);
  EXPECT_EQ(error(a), "not_found");
  a = ask({"GET", QStringLiteral("/lan/v1/ping"), {}, {}, false, std::nullopt});
  EXPECT_EQ(error(a), "unsigned");
  EXPECT_EQ(a.body.value("store", ""), kds.store().toStdString());
  a = answer(kds.sendBytes("POST /lan/v1/status HTTP/1.1\r\nConnection: close\r\nContent-Length: 16385\r\n\r\n" + QByteArray(16385, ' ')));
  EXPECT_EQ(a.status, 413);
  EXPECT_EQ(error(a), "too_large");
  a = ask({"GET", QStringLiteral("/lan/v1/ping"), {}, {{"x-vlm-sig", "00"}}, true, std::nullopt});
  EXPECT_EQ(a.status, 500) << "a repeated signature";
  EXPECT_EQ(error(a), "server");
  for (const auto& [body, word] : std::vector<std::pair<std::string, std::string>>{
           {R"(["c-1"])", "bad_json"},
           {R"({"client_order_id":")" + std::string(65, 'x') + R"(","status":"ready"})", "client_order_id"},
           {R"({"client_order_id":"c-1","status":"READY"})", "status"},
           {R"({"client_order_id":"c-1","status":"ready"})", "unknown_order"}}) {
    EXPECT_EQ(error(post(body)), word) << body;
  }
  // Tickets asked for from nonsense numbers start at the beginning.
  for (const char* since : {"", "abc", "-3"})
    EXPECT_EQ(ask({"GET", QStringLiteral("/lan/v1/tickets?since=") + QLatin1String(since), {}, {}, true, std::nullopt}).status,
              200)
        << since;
  a = ask({"GET", QStringLiteral("/lan/v1/tickets?since=99"), {}, {}, true, std::nullopt});
  EXPECT_EQ(a.body.value("reset", false), true) << a.raw.toStdString();

  // "New code": the screen's old key is refused until the new one is typed.
  ASSERT_NO_FATAL_FAILURE(scrollTo("devices-lan-rotate"));
  const QString before = shownText("devices-lan-code");
  click("devices-lan-rotate");
  ASSERT_TRUE(vtest::waitUntil([&] { return shownText("devices-lan-code") != before; }));
  EXPECT_EQ(shownText("devices-lan-screens-line"), u"No kitchen screen has reached the till yet");
  a = answer(kds.ping());
  EXPECT_EQ(error(a), "bad_sig");
  kds.typeCode(shownText("devices-lan-code"));
  EXPECT_EQ(answer(kds.ping()).status, 200);

  // Guessing: ten wrong codes within a minute, and even the right one is
  // refused from that address.
  const QByteArray wrong = vtest::FakeKds::deriveKey(QStringLiteral("000000"), kds.store(), kds.branch(), kds.pos());
  for (int i = 0; i < LanHub::kGuessesPerMinute; ++i)
    EXPECT_EQ(error(ask({"GET", QStringLiteral("/lan/v1/ping"), {}, {}, true, wrong})), "bad_sig");
  a = answer(kds.ping());
  EXPECT_EQ(a.status, 401);
  EXPECT_EQ(error(a), "bad_sig");
}

}  // namespace
}  // namespace vel
