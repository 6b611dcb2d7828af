// The demo's control walked as a person shows the till to someone: the demo
// café's seed runs the live order feed, the cashier signs in, and from a
// second terminal `scripts/demo.sh order` asks the fake back end for a
// delivery-app order, which it announces on the branch's channel through
// the fake realtime server's HTTP API; the till rings with its banner at
// once and the order is accepted through the accept sheet. Then
// `scripts/demo.sh order-changed ID` moves it on in the kitchen, and its
// card on the orders screen shows it at once.
#include <gtest/gtest.h>

#include <QNetworkAccessManager>
#include <QNetworkProxy>
#include <QNetworkReply>
#include <QtQuick/QQuickItem>

#include "core/i18n/app_i18n.h"
#include "core/time/clock.h"
#include "demo_control_routes.h"
#include "demo_routes.h"
#include "fake_realtime.h"
#include "pusher_auth.h"
#include "test_support.h"
#include "till_road_fixture.h"

namespace vel {
namespace {

using DemoRoadJson = nlohmann::ordered_json;

class DemoControlRoad : public vtest::TillRoad {
 protected:
  void SetUp() override
  {
    vtest::installDemoRoutes(backend);
    // The live order feed as the demo seed has it (the fixture's other
    // roads are walked without it).
    const vtest::FakeBackend demo;
    backend.seed()["store"]["features"] = std::as_const(demo).seed()["store"]["features"];
    ASSERT_TRUE(server.start());
    // The fake back end paired with the server as the run script pairs
    // the two programs.
    vtest::FakeRealtimeApp app;
    app.api = QUrl(QStringLiteral("http://127.0.0.1:%1").arg(server.port()));
    app.appId = server.appId();
    app.key = server.key();
    app.secret = QString::fromLatin1(vtest::kFakeRealtimeSecret);
    vtest::installDemoControlRoutes(backend, app);
    qputenv("VELMORA_REALTIME_URL", server.url().toUtf8());
    qputenv("VELMORA_REALTIME_KEY", server.key().toUtf8());
    TillRoad::SetUp();
    signInAsCashier();
  }
  void TearDown() override
  {
    TillRoad::TearDown();
    qunsetenv("VELMORA_REALTIME_URL");
    qunsetenv("VELMORA_REALTIME_KEY");
  }
  // What scripts/demo.sh sends: one POST with a JSON body.
  DemoRoadJson demoCommand(const char* verb, const DemoRoadJson& body = DemoRoadJson::object())
  {
    QNetworkAccessManager nam;
    nam.setProxy(QNetworkProxy::NoProxy);
    QNetworkRequest request(QUrl(backend.baseUrl() + QStringLiteral("/demo/") + QLatin1String(verb)));
    request.setHeader(QNetworkRequest::ContentTypeHeader, QByteArrayLiteral("application/json"));
    QNetworkReply* reply = nam.post(request, QByteArray::fromStdString(body.dump()));
    EXPECT_TRUE(vtest::waitUntil([&] { return reply->isFinished(); }));
    EXPECT_EQ(reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(), 200);
    const DemoRoadJson answer = DemoRoadJson::parse(reply->readAll().toStdString(), nullptr, false);
    delete reply;
    return answer;
  }
  DemoRoadJson orderOnBackend(const std::string& id)
  {
    for (const auto& o : std::as_const(backend).seed().value("orders", DemoRoadJson::array()))
      if (o.value("id", std::string()) == id) return o;
    return {};
  }
  bool bannerFor(const std::string& id)
  {
    return vtest::waitUntil([&] {
             QQuickItem* b = find(QStringLiteral("new-order-banner-") + QString::fromStdString(id));
             QQuickItem* area = find(QStringLiteral("newOrderAlertArea"));
             return b && b->isVisible() && area && b->height() > 0 && area->height() == b->height();
           }) &&
           vtest::waitForAnimations(view.get());
  }

  vtest::FakeRealtimeServer server;
};

TEST_F(DemoControlRoad, ADemoOrderRingsAtOnceWithItsBannerAndIsAcceptedThroughTheSheet)
{
  // The till is on its branch's channel, signed by the fake back end. Only
  // then the clock stands: a till still connecting when it stops would wait
  // on it for ever.
  const QString channel = QStringLiteral("private-branch.11");
  ASSERT_TRUE(server.waitForSubscriptions(channel, 1, 20000));
  ASSERT_FALSE(backend.requestsTo(QStringLiteral("/api/broadcasting/auth"), "POST").isEmpty());
  FakeClock clock;

  const DemoRoadJson answer = demoCommand("order");
  const std::string id = answer["order"].value("id", std::string());
  ASSERT_FALSE(id.empty()) << answer.dump();
  ASSERT_TRUE(server.waitForEvents(1));
  EXPECT_TRUE(server.events()[0].viaApi);

  // The banner comes with the event, no poll waited for (the clock stands).
  ASSERT_TRUE(bannerFor(id));
  EXPECT_TRUE(find(QStringLiteral("page.LayoutScreen")));

  click(QStringLiteral("newOrderAlert.accept"));
  ASSERT_TRUE(waitFor(QStringLiteral("accept.preset.30")));
  ASSERT_TRUE(vtest::waitForAnimations(view.get()));
  click(QStringLiteral("accept.preset.30"));
  click(QStringLiteral("accept.accept"));
  ASSERT_TRUE(vtest::waitUntil([&] { return orderOnBackend(id).value("status", std::string()) == "placed"; }));
  ASSERT_TRUE(vtest::waitUntil([&] { return find(QStringLiteral("accept.accept")) == nullptr; }));
  const auto approved =
      backend.requestsTo(QStringLiteral("/api/store/order/") + QString::fromStdString(id) + QStringLiteral("/approve"), "POST");
  ASSERT_EQ(approved.size(), 1);
  EXPECT_EQ(approved[0].json().dump(), R"({"prep_time_minutes":30})");
  ASSERT_TRUE(vtest::waitUntil([&] {
    QQuickItem* area = find(QStringLiteral("newOrderAlertArea"));
    return area && area->height() == 0;
  }));

  // The seed's live order feed is on: once the main screen's background
  // work starts, the till follows the change feed. Its first catch-up is
  // a full load from the pulse when it holds no cursor yet (the demo order
  // may have come before the feed started, and then nothing nudged it
  // since), a page of changes when it does.
  const auto changesAsked = [&] { return backend.requestsTo(QStringLiteral("/api/store/order/changes"), "GET").size(); };
  ASSERT_TRUE(stepClockUntil(clock, 4'000, [&] {
    return changesAsked() > 0 || !backend.requestsTo(QStringLiteral("/api/store/sync/pulse"), "GET").isEmpty();
  }));

  // The kitchen starts on it: its card says so with no one refreshing (the
  // clock stands, so no poll came either).
  click(QStringLiteral("pos-nav-orders"));
  const QString cardName = QStringLiteral("order-card-") + QString::fromStdString(id);
  const auto pill = [&] {
    QQuickItem* card = find(cardName);
    return card ? card->property("pillText").toString() : QString();
  };
  ASSERT_TRUE(vtest::waitUntil([&] { return pill() == translate(QStringLiteral("ordersScreen.bucket.fresh")); }))
      << pill().toStdString();
  const DemoRoadJson changed = demoCommand("order-changed", {{"id", id}});
  EXPECT_EQ(changed["order"].value("status", std::string()), "preparing") << changed.dump();
  ASSERT_TRUE(server.waitForEvents(2));
  ASSERT_TRUE(vtest::waitUntil([&] { return pill() == translate(QStringLiteral("ordersScreen.bucket.preparing")); }))
      << pill().toStdString();
  // The event nudged the feed too: it reads the page of changes from its
  // cursor, so a change an event missed would still come.
  const auto changesBefore = changesAsked();
  ASSERT_TRUE(stepClockUntil(clock, 1'000, [&] { return changesAsked() > changesBefore; }));
}

}  // namespace
}  // namespace vel
