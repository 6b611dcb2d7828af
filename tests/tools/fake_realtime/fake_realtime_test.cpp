// The fake realtime server holds a client to what a real channel server
// does: every private and presence signature checked, a presence channel's
// members in its success and to the others, and an unsubscribe that stops
// the channel's events; and a back end to the HTTP API's signed triggers.
#include <gtest/gtest.h>

#include <QNetworkAccessManager>
#include <QNetworkProxy>
#include <QNetworkReply>
#include <QtWebSockets/QWebSocket>

#include <nlohmann/json.hpp>

#include "fake_realtime.h"
#include "pusher_auth.h"
#include "test_support.h"

namespace vtest {
namespace {

using RtTestJson = nlohmann::ordered_json;

// A bare protocol 7 client: every frame it is sent, parsed, in order.
class RtTestClient {
 public:
  // The handler is connected before the socket opens, so the server's first frame cannot be
  // missed.
  explicit RtTestClient(const FakeRealtimeServer& server)
  {
    QObject::connect(&socket_, &QWebSocket::textMessageReceived, [this](const QString& text) {
      // Parsing without exceptions gives a discarded value for bad JSON, since throwing out of a
      // Qt slot is not supported.
      RtTestJson frame = RtTestJson::parse(text.toStdString(), nullptr, false);
      // The protocol carries data as JSON text inside the JSON frame. It is unwrapped here so that
      // tests can index into it, and text that is not JSON is left as it came.
      if (frame.is_object() && frame.contains("data") && frame["data"].is_string()) {
        RtTestJson inner = RtTestJson::parse(frame["data"].get<std::string>(), nullptr, false);
        if (!inner.is_discarded()) frame["data"] = inner;
      }
      frames_.push_back(frame);
    });
    socket_.open(QUrl(server.url() + QStringLiteral("/app/") + server.key() + QStringLiteral("?protocol=7")));
  }
  // Waits for the server's hello and gives the socket id it names.
  QString hello()
  {
    const RtTestJson* frame = waitFor("pusher:connection_established");
    // An empty id means the hello did not come in time, which the callers can assert on.
    return frame ? QString::fromStdString((*frame)["data"].value("socket_id", std::string())) : QString();
  }
  void send(const RtTestJson& frame) { socket_.sendTextMessage(QString::fromStdString(frame.dump())); }
  void subscribe(const QString& channel, const QString& auth, const QString& channelData = {})
  {
    RtTestJson data = {{"channel", channel.toStdString()}, {"auth", auth.toStdString()}};
    // The member's data belongs to presence channels, so the field is left out when none is given.
    if (!channelData.isEmpty()) data["channel_data"] = channelData.toStdString();
    send({{"event", "pusher:subscribe"}, {"data", data}});
  }
  // The first frame of that event (and channel) not taken before.
  const RtTestJson* waitFor(const char* event, const QString& channel = {})
  {
    // Stays null when the wait runs out. Otherwise it points into the vector of frames, where a
    // later frame may move the storage, so read it before waiting again.
    const RtTestJson* found = nullptr;
    waitUntil([&] {
      for (std::size_t i = taken_; i < frames_.size(); ++i) {
        const RtTestJson& f = frames_[i];
        if (f.value("event", std::string()) != event) continue;
        if (!channel.isEmpty() && f.value("channel", std::string()) != channel.toStdString()) continue;
        // Taking a frame also passes over those before it: with frames A, B, C, waiting for B
        // leaves only C to be found, and a later wait for A fails. Tests must therefore wait in
        // the order the server sends.
        taken_ = i + 1;
        found = &frames_[i];
        return true;
      }
      return false;
    });
    return found;
  }
  int count(const char* event) const
  {
    // Counts over all the frames received, taken or not, so it can show that something came once
    // or not at all.
    int n = 0;
    for (const auto& f : frames_) n += f.value("event", std::string()) == event ? 1 : 0;
    return n;
  }

 private:
  QWebSocket socket_;
  std::vector<RtTestJson> frames_;
  // Index of the first frame that waitFor may still return; it only moves forward.
  std::size_t taken_ = 0;
};

// Signs as a back end would for its client, with the secret the fake server checks against. The
// result is the key, a colon and the signature, which covers the socket id, the channel and, where
// given, the member's data.
QString rtTestAuth(const FakeRealtimeServer& server, const QString& socketId, const QString& channel,
                   const QString& channelData = {})
{
  return pusherChannelAuth(server.key(), QString::fromLatin1(kFakeRealtimeSecret), socketId, channel, channelData);
}

TEST(FakeRealtime, EverySignatureIsCheckedAsARealServerChecksIt)
{
  FakeRealtimeServer server;
  ASSERT_TRUE(server.start());
  RtTestClient client(server);
  const QString id = client.hello();
  ASSERT_FALSE(id.isEmpty());
  // This client subscribes to nothing; it supplies a real socket id that is not the first
  // client's.
  RtTestClient other(server);
  const QString otherId = other.hello();
  ASSERT_FALSE(otherId.isEmpty());

  const QString priv = QStringLiteral("private-branch.11");
  const QString presence = QStringLiteral("presence-branch.11");
  const QString member = QStringLiteral(R"({"user_id":"101","user_info":{"name":"Sara"}})");
  // Signed correctly further down, so its refusal comes from the missing user id and not from the
  // signature.
  const QString noUser = QStringLiteral(R"({"user_info":{"name":"Sara"}})");
  // One subscription attempt and whether the server is to accept it; the text names it in a
  // failure.
  struct Case {
    const char* what;
    QString channel;
    QString auth;
    QString channelData;
    bool accepted;
  };
  // Each refused case gets one thing wrong. The accepted ones come last, so the eight refusals
  // before them are made on the same open socket and must not spoil it.
  const Case cases[] = {
      {"a private channel with no signature", priv, QString(), QString(), false},
      {"a private channel signed for another socket", priv, rtTestAuth(server, otherId, priv), QString(), false},
      {"a private channel signed for another channel", priv, rtTestAuth(server, id, QStringLiteral("private-branch.12")),
       QString(), false},
      {"a private channel signed under another key",
       priv, QStringLiteral("other-key:") + rtTestAuth(server, id, priv).section(QLatin1Char(':'), 1), QString(), false},
      {"a presence channel with any signature", presence, QStringLiteral("velmora-test-key:00"), member, false},
      {"a presence channel signed without its member", presence, rtTestAuth(server, id, presence), member, false},
      {"a presence channel signed for another member", presence,
       rtTestAuth(server, id, presence, QStringLiteral(R"({"user_id":"102"})")), member, false},
      {"a presence member without a user id", presence, rtTestAuth(server, id, presence, noUser), noUser, false},
      {"a presence channel signed with its member", presence, rtTestAuth(server, id, presence, member), member, true},
      {"a private channel signed for this socket", priv, rtTestAuth(server, id, priv), QString(), true},
  };
  int refused = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    client.subscribe(c.channel, c.auth, c.channelData);
    const char* answer = c.accepted ? "pusher_internal:subscription_succeeded" : "pusher:subscription_error";
    // The same channel is refused several times over; since taken frames are not returned again,
    // each turn needs an answer of its own.
    ASSERT_TRUE(client.waitFor(answer, c.channel));
    refused += c.accepted ? 0 : 1;
    // Checked at each turn, so an acceptance that also raised the counter would show at once.
    EXPECT_EQ(server.refusedSubscriptions(), refused);
  }
  // The refused attempts on the same channels left no subscription behind.
  EXPECT_EQ(server.subscriptionCount(priv), 1);
  EXPECT_EQ(server.subscriptionCount(presence), 1);

  // Answered as some servers do: an error on the open socket.
  server.setRefusesAsError(true);
  client.subscribe(QStringLiteral("private-branch.12"), QString());
  // This frame is awaited without a channel, as it is an error of the connection and not a
  // subscription's answer.
  const RtTestJson* error = client.waitFor("pusher:error");
  ASSERT_TRUE(error);
  EXPECT_EQ((*error)["data"].value("code", 0), 4009);
}

TEST(FakeRealtime, APresenceChannelTellsItsMembers)
{
  FakeRealtimeServer server;
  ASSERT_TRUE(server.start());
  const QString channel = QStringLiteral("presence-branch.11");
  const QString sara = QStringLiteral(R"({"user_id":"101","user_info":{"name":"Sara"}})");
  // This user id is a number where the other is a text; the server is expected to report both as
  // texts.
  const QString omar = QStringLiteral(R"({"user_id":102,"user_info":{"name":"Omar"}})");

  RtTestClient first(server);
  const QString firstId = first.hello();
  first.subscribe(channel, rtTestAuth(server, firstId, channel, sara), sara);
  const RtTestJson* alone = first.waitFor("pusher_internal:subscription_succeeded", channel);
  ASSERT_TRUE(alone);
  // Comparing the dumped text checks the order of the fields too, because ordered_json keeps them
  // as they were received.
  EXPECT_EQ((*alone)["data"].dump(), R"({"presence":{"ids":["101"],"hash":{"101":{"name":"Sara"}},"count":1}})");

  RtTestClient second(server);
  const QString secondId = second.hello();
  second.subscribe(channel, rtTestAuth(server, secondId, channel, omar), omar);
  const RtTestJson* both = second.waitFor("pusher_internal:subscription_succeeded", channel);
  ASSERT_TRUE(both);
  EXPECT_EQ((*both)["data"]["presence"]["count"], 2);
  // The newcomer is told of the members already there as well as itself, in the order they joined,
  // and the numeric 102 has become "102".
  EXPECT_EQ((*both)["data"]["presence"]["ids"].dump(), R"(["101","102"])");
  EXPECT_EQ((*both)["data"]["presence"]["hash"]["102"]["name"], "Omar");
  // The first member learns of the newcomer by this frame and does not get the whole list again.
  const RtTestJson* added = first.waitFor("pusher_internal:member_added", channel);
  ASSERT_TRUE(added);
  EXPECT_EQ((*added)["data"].dump(), R"({"user_id":"102","user_info":{"name":"Omar"}})");
  EXPECT_EQ(second.count("pusher_internal:member_added"), 0) << "a member does not hear of itself";

  // Leaves the channel but keeps the socket open, so the removal comes from the unsubscribe and
  // not from a lost connection.
  second.send({{"event", "pusher:unsubscribe"}, {"data", {{"channel", channel.toStdString()}}}});
  const RtTestJson* removed = first.waitFor("pusher_internal:member_removed", channel);
  ASSERT_TRUE(removed);
  // A removal names the user id alone, without the user's info.
  EXPECT_EQ((*removed)["data"].dump(), R"({"user_id":"102"})");
  EXPECT_EQ(server.subscriptionCount(channel), 1);
}

TEST(FakeRealtime, AnUnsubscribedChannelHearsNothingMore)
{
  FakeRealtimeServer server;
  ASSERT_TRUE(server.start());
  const QString channel = QStringLiteral("private-branch.11");
  RtTestClient client(server);
  const QString id = client.hello();
  client.subscribe(channel, rtTestAuth(server, id, channel));
  ASSERT_TRUE(client.waitFor("pusher_internal:subscription_succeeded", channel));
  // This first event proves that the channel delivers; without it, the silence after the
  // unsubscribe would prove nothing.
  server.push(channel, QStringLiteral("order.changed"), RtTestJson{{"order_id", "1"}});
  ASSERT_TRUE(client.waitFor("order.changed", channel));

  client.send({{"event", "pusher:unsubscribe"}, {"data", {{"channel", channel.toStdString()}}}});
  // The client waits for no reply to an unsubscribe, so the server's own count tells when it has
  // taken effect. Pushing earlier could still reach the client.
  ASSERT_TRUE(waitUntil([&] { return server.subscriptionCount(channel) == 0; }));
  server.push(channel, QStringLiteral("order.changed"), RtTestJson{{"order_id", "2"}});
  // The ping goes after the event would have: once it is in, nothing else
  // is on its way.
  server.ping();
  ASSERT_TRUE(client.waitFor("pusher:ping"));
  // Order 1 arrived and order 2 did not.
  EXPECT_EQ(client.count("order.changed"), 1);
  EXPECT_EQ(server.openConnectionCount(), 1) << "the socket stays open";
}

// Posts to the server's HTTP API as a back end does; the answer's status
// (0 when none came).
int rtApiPost(QNetworkAccessManager& nam, const FakeRealtimeServer& server, const QString& path,
              const QUrlQuery& query, const QByteArray& body)
{
  QUrl url(QStringLiteral("http://127.0.0.1:%1%2").arg(server.port()).arg(path));
  url.setQuery(query);
  QNetworkRequest request(url);
  request.setHeader(QNetworkRequest::ContentTypeHeader, QByteArrayLiteral("application/json"));
  QNetworkReply* reply = nam.post(request, body);
  // Runs the event loop until the reply ends; the server lives in the same thread and could not
  // answer if this blocked.
  waitUntil([&] { return reply->isFinished(); });
  // Without an answer the attribute is an invalid variant, which converts to 0.
  const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
  reply->deleteLater();
  return status;
}

TEST(FakeRealtime, TheHttpApiPushesASignedTriggerAndRefusesEveryOther)
{
  FakeRealtimeServer server;
  ASSERT_TRUE(server.start());
  const QString channel = QStringLiteral("private-branch.11");
  RtTestClient client(server);
  const QString id = client.hello();
  client.subscribe(channel, rtTestAuth(server, id, channel));
  ASSERT_TRUE(client.waitFor("pusher_internal:subscription_succeeded", channel));
  QNetworkAccessManager nam;
  // A proxy set on the machine must not get between the test and the loopback address.
  nam.setProxy(QNetworkProxy::NoProxy);

  const QString secret = QString::fromLatin1(kFakeRealtimeSecret);
  const QString events = QStringLiteral("/apps/") + server.appId() + QStringLiteral("/events");
  // Taken once, so the cases share one time and the hour-old one is exactly 3600 seconds behind.
  const qint64 now = QDateTime::currentSecsSinceEpoch();
  // The data is itself JSON written as a text, hence the escaped quotes; the next body gives the
  // same data as an object, which the server refuses.
  const QByteArray good = R"({"name":"order.changed","channel":"private-branch.11","data":"{\"order_id\":\"7\"}"})";
  const QByteArray notText = R"({"name":"order.changed","channel":"private-branch.11","data":{"order_id":"7"}})";
  struct Case {
    const char* what;
    QString path;
    QUrlQuery query;
    QByteArray body;
    int status;
  };
  // The signature covers the body: the third case signs one body and sends the other. The cases
  // for another application and for data that is not a text are signed correctly for what they
  // send, so their 404 and 400 come from checks other than the signature.
  const Case cases[] = {
      {"signed with another secret", events, pusherSignedEventsQuery(server.appId(), server.key(), "other", good, now),
       good, 401},
      {"under another key", events, pusherSignedEventsQuery(server.appId(), "other-key", secret, good, now), good, 401},
      {"a body changed after it was signed", events,
       pusherSignedEventsQuery(server.appId(), server.key(), secret, notText, now), good, 401},
      {"signed an hour ago", events, pusherSignedEventsQuery(server.appId(), server.key(), secret, good, now - 3600),
       good, 401},
      {"for another application", QStringLiteral("/apps/other/events"),
       pusherSignedEventsQuery(QStringLiteral("other"), server.key(), secret, good, now), good, 404},
      {"data that is not a text", events, pusherSignedEventsQuery(server.appId(), server.key(), secret, notText, now),
       notText, 400},
      {"signed right", events, pusherSignedEventsQuery(server.appId(), server.key(), secret, good, now), good, 200},
  };
  int refused = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(rtApiPost(nam, server, c.path, c.query, c.body), c.status);
    refused += c.status == 200 ? 0 : 1;
    // Of the seven triggers the first six are refused, and the counter must follow one by one.
    EXPECT_EQ(server.refusedTriggers(), refused);
  }

  // Only the signed trigger went out, to the channel's subscriber.
  const RtTestJson* pushed = client.waitFor("order.changed", channel);
  ASSERT_TRUE(pushed);
  // The client has already unwrapped the text, so the data compares as an object here.
  EXPECT_EQ((*pushed)["data"].dump(), R"({"order_id":"7"})");
  // Refused triggers are not recorded as events either.
  ASSERT_EQ(server.events().size(), 1);
  EXPECT_TRUE(server.events()[0].viaApi);
  // The server keeps the data as the text the back end sent, with the escapes of the outer JSON
  // removed.
  EXPECT_EQ(server.events()[0].data, QStringLiteral(R"({"order_id":"7"})"));
  server.ping();
  // The ping is sent after the event, so once it has arrived a second copy would already have been
  // counted.
  ASSERT_TRUE(client.waitFor("pusher:ping"));
  EXPECT_EQ(client.count("order.changed"), 1);
  EXPECT_EQ(server.openConnectionCount(), 1);
}

}  // namespace
}  // namespace vtest
