// The demo's control as scripts/demo.sh meets it: only a caller on this
// machine with a JSON body is served, an unknown command or order is
// refused and changes nothing, and each command lands in the seed and goes
// out on the channel as the real back end announces it.
#include "demo_control_routes.h"

#include <gtest/gtest.h>

#include <QNetworkAccessManager>
#include <QNetworkProxy>
#include <QNetworkReply>
#include <QtWebSockets/QWebSocket>

#include "demo_routes.h"
#include "fake_backend.h"
#include "fake_realtime.h"
#include "pusher_auth.h"
#include "test_support.h"

namespace vtest {
namespace {

using DemoTestJson = nlohmann::ordered_json;

// The HTTP status and parsed body of one command. A body that is not JSON is held as a discarded
// value, since post() parses without throwing.
struct DemoTestAnswer {
  int status = 0;
  DemoTestJson body;
};

// Joins three parties: the back end takes a command over HTTP and passes its event to the realtime
// server, and the till's socket hears it there and fills heard.
class DemoControl : public ::testing::Test {
 protected:
  // The realtime server starts first because its port goes into the app the control routes are
  // given. The back end starts once its routes are in, and the till connects last.
  void SetUp() override
  {
    installDemoRoutes(backend);
    ASSERT_TRUE(server.start());
    FakeRealtimeApp app;
    app.api = QUrl(QStringLiteral("http://127.0.0.1:%1").arg(server.port()));
    app.appId = server.appId();
    app.key = server.key();
    app.secret = QString::fromLatin1(kFakeRealtimeSecret);
    installDemoControlRoutes(backend, app);
    ASSERT_TRUE(backend.start());
    // Keeps a proxy set on the machine from catching requests meant for the local back end.
    nam.setProxy(QNetworkProxy::NoProxy);
    // A till on the main branch's channel.
    QObject::connect(&till, &QWebSocket::textMessageReceived, [this](const QString& text) {
      const DemoTestJson frame = DemoTestJson::parse(text.toStdString(), nullptr, false);
      const std::string event = frame.value("event", std::string());
      if (event == "pusher:connection_established") {
        // The frame's data is itself a string of JSON, so it is parsed a second time to reach
        // socket_id.
        const std::string socketId =
            DemoTestJson::parse(frame.value("data", std::string()), nullptr, false).value("socket_id", std::string());
        // A private channel needs a signature over this connection's socket id and the channel
        // name, so subscribing has to wait for the connection_established frame.
        const QString auth = pusherChannelAuth(server.key(), QString::fromLatin1(kFakeRealtimeSecret),
                                               QString::fromStdString(socketId), channel);
        till.sendTextMessage(QString::fromStdString(
            DemoTestJson{{"event", "pusher:subscribe"},
                         {"data", {{"channel", channel.toStdString()}, {"auth", auth.toStdString()}}}}
                .dump()));
      } else if (event == "order.changed") {
        // Only order.changed is kept, so heard.size() counts announcements and not the protocol's
        // own frames.
        heard.push_back(DemoTestJson::parse(frame.value("data", std::string()), nullptr, false));
      }
    });
    till.open(QUrl(server.url() + QStringLiteral("/app/") + server.key() + QStringLiteral("?protocol=7")));
    // Without this wait a test could post a command before the till has subscribed, and its event
    // would reach nobody.
    ASSERT_TRUE(server.waitForSubscriptions(channel, 1));
  }

  // The defaults make a well-formed request, so a test names only what it wants to differ. The
  // answer to the command says nothing about the channel; tests wait on heard for that.
  DemoTestAnswer post(const QString& verb, const QByteArray& body = "{}",
                      const QByteArray& type = "application/json")
  {
    QNetworkRequest request(QUrl(backend.baseUrl() + QStringLiteral("/demo/") + verb));
    request.setHeader(QNetworkRequest::ContentTypeHeader, type);
    QNetworkReply* reply = nam.post(request, body);
    waitUntil([&] { return reply->isFinished(); });
    DemoTestAnswer a;
    a.status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    a.body = DemoTestJson::parse(reply->readAll().toStdString(), nullptr, false);
    reply->deleteLater();
    return a;
  }
  std::size_t seedCount(const char* key) const
  {
    // A list that no command has made yet counts as 0, and value() reads it without creating it,
    // which operator[] on a changeable seed would do.
    const DemoTestJson list = std::as_const(backend).seed().value(key, DemoTestJson::array());
    return list.is_array() ? list.size() : 0;
  }

  FakeBackend backend;
  FakeRealtimeServer server;
  QNetworkAccessManager nam;
  QWebSocket till;
  const QString channel = QStringLiteral("private-branch.11");
  std::vector<DemoTestJson> heard;
};

TEST_F(DemoControl, RefusesWhatItDoesNotKnowAndChangesNothing)
{
  struct Case {
    const char* what;
    QString verb;
    QByteArray body;
    QByteArray type;
    int status;
  };
  // Run in this order on one server: the refused text/plain order leaves no order behind, which is
  // why the complaint after it gets 409.
  const Case cases[] = {
      {"an unknown command", QStringLiteral("bogus"), "{}", "application/json", 404},
      {"a change without an id", QStringLiteral("order-changed"), "{}", "application/json", 422},
      {"a change of an order there is none of", QStringLiteral("order-changed"), R"({"id":"nope"})",
       "application/json", 404},
      {"a body a web page could send", QStringLiteral("order"), "{}", "text/plain", 415},
      {"a complaint before any order", QStringLiteral("complaint"), "{}", "application/json", 409},
      {"the pharmacist check neither off nor on", QStringLiteral("pharmacist-check"), R"({"state":"maybe"})",
       "application/json", 422},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const DemoTestAnswer a = post(c.verb, c.body, c.type);
    EXPECT_EQ(a.status, c.status);
    EXPECT_FALSE(a.body.value("message", std::string()).empty());
  }
  // A status alone would not show that a refused command left no trace, so the lists and the
  // channel are checked as well.
  EXPECT_EQ(seedCount("orders"), 0u);
  EXPECT_EQ(seedCount("order_issues"), 0u);
  EXPECT_EQ(seedCount("order_feed"), 0u);
  EXPECT_TRUE(server.events().isEmpty());

  // The caller's address decides before anything else.
  struct Caller {
    const char* peer;
    QByteArray type;
    // Empty when the request may go on to its command, otherwise the HTTP status to refuse it
    // with.
    std::optional<int> refusal;
  };
  // A charset after the media type is accepted. An unknown peer, given as an empty string, is
  // refused like a remote one.
  const Caller callers[] = {
      {"127.0.0.1", "application/json", std::nullopt},
      {"::1", "application/json; charset=utf-8", std::nullopt},
      {"192.0.2.7", "application/json", 403},
      {"", "application/json", 403},
      {"127.0.0.1", "text/plain", 415},
      {"127.0.0.1", "", 415},
  };
  for (const Caller& c : callers) {
    SCOPED_TRACE(std::string(c.peer) + " " + c.type.toStdString());
    FakeRequest req;
    req.peer = QString::fromLatin1(c.peer);
    // An empty type stands for a request with no Content-Type header at all.
    if (!c.type.isEmpty()) req.headers.append({"Content-Type", c.type});
    EXPECT_EQ(demoControlRefusal(req), c.refusal);
  }
}

TEST_F(DemoControl, AnOrderItsChangesAndAComplaintLandInTheSeedAndGoOutOnTheChannel)
{
  const DemoTestAnswer made = post(QStringLiteral("order"));
  ASSERT_EQ(made.status, 200) << made.body.dump();
  ASSERT_EQ(seedCount("orders"), 1u);
  // A copy, so it keeps the order as created while the changes below rewrite the seed; updated_at
  // is compared with it.
  const DemoTestJson order = backend.seed()["orders"][0];
  const std::string id = order["id"].get<std::string>();
  EXPECT_EQ(made.body["order"]["id"], id);
  EXPECT_EQ(order["status"], "pos_review");
  EXPECT_EQ(order["order_type"], "delivery");
  EXPECT_EQ(order["branch_id"], 11);
  // Priced from the catalog: its lines add up to what it costs before tax.
  ASSERT_FALSE(order["items"].empty());
  double lines = 0;
  // Prices are decimal strings, so they are converted before adding.
  for (const auto& item : order["items"]) lines += std::stod(item["total_price"].get<std::string>());
  EXPECT_GT(lines, 0);
  EXPECT_DOUBLE_EQ(std::stod(order["sub_total"].get<std::string>()), lines);

  // Announced as created, with the change feed's cursor of the change.
  ASSERT_TRUE(waitUntil([&] { return heard.size() == 1; }));
  ASSERT_EQ(seedCount("order_feed"), 1u);
  const DemoTestJson entry = backend.seed()["order_feed"][0];
  EXPECT_EQ(heard[0]["type"], "created");
  EXPECT_EQ(heard[0]["order_id"], id);
  EXPECT_EQ(heard[0]["status"], "pos_review");
  // The cursor is the feed entry's time, a bar and the order id.
  EXPECT_EQ(heard[0]["cursor"], entry["at"].get<std::string>() + "|" + id);
  EXPECT_EQ(entry["row"]["status"], "pos_review");
  ASSERT_EQ(server.events().size(), 1);
  EXPECT_TRUE(server.events()[0].viaApi);
  EXPECT_EQ(server.events()[0].channel, channel);
  EXPECT_EQ(server.events()[0].event, QStringLiteral("order.changed"));

  // Each change moves it one status on and is announced.
  const QByteArray change = QByteArray::fromStdString(DemoTestJson{{"id", id}}.dump());
  // Six changes take the order from pos_review to completed; a seventh has no status to move to
  // and gets 409.
  for (const char* status : {"placed", "preparing", "ready", "out_for_delivery", "delivered", "completed"}) {
    SCOPED_TRACE(status);
    const std::size_t before = heard.size();
    const DemoTestAnswer changed = post(QStringLiteral("order-changed"), change);
    ASSERT_EQ(changed.status, 200) << changed.body.dump();
    EXPECT_EQ(backend.seed()["orders"][0]["status"], status);
    ASSERT_TRUE(waitUntil([&] { return heard.size() == before + 1; }));
    EXPECT_EQ(heard.back()["type"], "status_changed");
    EXPECT_EQ(heard.back()["order_id"], id);
    EXPECT_EQ(heard.back()["status"], status);
    EXPECT_EQ(backend.seed()["order_feed"].back()["row"]["status"], status);
    // Compared as text, which follows time as long as both stamps have the same fixed-width form.
    // The baseline is the order as created, not the step before.
    EXPECT_GT(backend.seed()["orders"][0]["updated_at"].get<std::string>(), order["updated_at"].get<std::string>());
  }
  EXPECT_EQ(post(QStringLiteral("order-changed"), change).status, 409);

  // A complaint about it, open for the complaints tab; no channel event.
  const std::size_t announced = heard.size();
  const DemoTestAnswer complaint = post(QStringLiteral("complaint"));
  ASSERT_EQ(complaint.status, 200) << complaint.body.dump();
  ASSERT_EQ(seedCount("order_issues"), 1u);
  const DemoTestJson issue = backend.seed()["order_issues"][0];
  EXPECT_EQ(issue["status"], "submitted");
  // dump() writes a number without quotes, so order number 12 would be shown as #12.
  EXPECT_EQ(issue["order"]["order_number"], "#" + order["order_number"].dump());
  EXPECT_EQ(issue["requested_amount"], order["items"][0]["total_price"]);
  // One created and six status_changed events make 7 on both sides, so a complaint that announced
  // itself would show as an eighth.
  EXPECT_EQ(server.events().size(), qsizetype(announced));
}

// The pharmacist check switched off answers as a back end without it, and
// on again checks PINs.
TEST_F(DemoControl, ThePharmacistCheckGoesOffAndOnAgain)
{
  // Sends the same valid PIN each time, so a different status can come only from the switch.
  const auto check = [&] {
    QNetworkRequest request(QUrl(backend.baseUrl() + QStringLiteral("/api/store/kitchen/manager-check")));
    request.setHeader(QNetworkRequest::ContentTypeHeader, "application/json");
    QNetworkReply* reply = nam.post(request, R"({"supervisor_pin":"2468","approver_id":"101","permission":"x"})");
    waitUntil([&] { return reply->isFinished(); });
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    reply->deleteLater();
    return status;
  };
  EXPECT_EQ(check(), 200);
  const DemoTestAnswer off = post(QStringLiteral("pharmacist-check"), R"({"state":"off"})");
  EXPECT_EQ(off.status, 200);
  EXPECT_FALSE(off.body.value("message", std::string()).empty());
  EXPECT_EQ(check(), 404);
  EXPECT_EQ(post(QStringLiteral("pharmacist-check"), R"({"state":"on"})").status, 200);
  EXPECT_EQ(check(), 200);
}

// The dashboard's unmute reaches the till in the next heartbeat answer; a
// later request is never older.
TEST_F(DemoControl, TheDashboardsUnmuteRidesOnTheHeartbeatAnswer)
{
  const DemoTestAnswer first = post(QStringLiteral("unmute"));
  ASSERT_EQ(first.status, 200) << first.body.dump();
  EXPECT_FALSE(first.body.value("message", std::string()).empty());
  const DemoTestJson asked = backend.seed()["heartbeat_answer"]["unmute_requested_at"];
  ASSERT_TRUE(asked.is_number_integer()) << asked.dump();
  // A stamp in seconds would be about a thousand times smaller and fail here.
  EXPECT_GT(asked.get<qint64>(), 1'700'000'000'000LL) << "milliseconds since the epoch";
  ASSERT_EQ(post(QStringLiteral("unmute")).status, 200);
  // Both requests may fall in the same millisecond, so equal stamps pass.
  EXPECT_GE(backend.seed()["heartbeat_answer"]["unmute_requested_at"].get<qint64>(), asked.get<qint64>());
}

}  // namespace
}  // namespace vtest
