// The fake kitchen screen against a till's LAN hub on 127.0.0.1: it hears
// the beacon, signs with a key of its own making that the till accepts,
// follows the pages of tickets, starts again when the till's log is behind
// it, and posts statuses; a wrong code is refused.
#include <gtest/gtest.h>

#include "core/helpers/cache_helper.h"
#include "core/kitchen_send/kitchen_send.h"
#include "core/lan_link/lan_hub.h"
#include "core/network/http_helper.h"
#include "core/time/clock.h"
#include "fake_kds.h"
#include "memory_prefs.h"
#include "test_support.h"

namespace {

// What the hub asks of its surroundings, fixed for these tests: the kitchen is on and the till is
// offline, so nothing here depends on a back end.
class KdsTestPorts final : public vel::LanHubPorts {
 public:
  bool kitchenOn() override { return true; }
  bool online() override { return false; }
  // Completes without suspending and answers 200 whatever the order or the status.
  QCoro::Task<vel::LanStatusPost> postStatus(QString, QString) override { co_return vel::LanStatusPost{true, 200}; }
};

class FakeKdsTest : public ::testing::Test {
 protected:
  void SetUp() override
  {
    // The screen listens first, because the hub's scope below needs its beacon port.
    ASSERT_TRUE(kds.listen());
    (void)prefs.putString(QStringLiteral("userdata"), QString::fromLatin1(R"j({"user":{"store":{"id":"s9"}}})j"));
    vel::LanLinkScope scope = vel::LanLinkScope::loopbackOnly();
    // Port 0 leaves the choice to the system; the tests read the real port back from the hub.
    scope.httpPort = 0;
    scope.beaconPort = kds.beaconPort();
    hub = std::make_unique<vel::LanHub>(prefs, std::move(scope), ports, kitchen);
    hub->startSession();
    hub->setEnabled(true);
    // Once the beacon is heard the screen knows the till's port, store and pos, which a test needs
    // before it types a code.
    ASSERT_TRUE(vtest::waitUntil([&] { return kds.heardTill(); }));
  }
  void TearDown() override
  {
    // The hub goes before the events are drained, so what it leaves queued is handled while the
    // screen still exists.
    hub.reset();
    vtest::drainEvents();
  }
  std::optional<vtest::FakeKdsAnswer> await(int request)
  {
    (void)vtest::waitUntil([&] { return kds.answer(request).has_value(); });
    // Empty when no answer came in time, so callers assert on it before they read it.
    return kds.answer(request);
  }
  void ticket(int n)
  {
    // The log hands out the sequence number and the callback builds the ticket around it; n only
    // makes the client order id, as 7 gives "c-7".
    hub->tickets().add([n](qint64 seq) {
      vel::LanTicket t;
      t.seq = seq;
      t.clientOrderId = QStringLiteral("c-%1").arg(n);
      t.createdAt = t.updatedAt = vel::Clock::now();
      return t;
    });
  }

  vtest::FakeKds kds;
  vtest::MemoryPrefs prefs;
  vel::HttpHelper http{prefs};
  vel::KitchenSend kitchen{http, prefs};
  KdsTestPorts ports;
  // Held by pointer so that a test can replace the till while the screen keeps what it has read.
  std::unique_ptr<vel::LanHub> hub;
};

}  // namespace

TEST_F(FakeKdsTest, ItsOwnKeyIsTheTillsAndAWrongCodeIsRefused)
{
  EXPECT_EQ(kds.tillPort(), hub->servingPort());
  EXPECT_EQ(kds.store(), u"s9");
  // The stored user data names a store but no branch, and the key below is derived without one
  // too.
  EXPECT_EQ(kds.branch(), std::nullopt);
  EXPECT_EQ(kds.pos(), *hub->pos());
  // Signed the screens' way, and the till's way, the same.
  kds.typeCode(QStringLiteral("12 34 56"));
  // The spaces typed between the digits are dropped before the key is derived.
  EXPECT_EQ(kds.code(), u"123456");
  EXPECT_EQ(kds.key(), vel::LanProtocol::deriveKey(QStringLiteral("123456"), QStringLiteral("s9"), std::nullopt, kds.pos()));
  // The fake is given the verb in lower case and the till in upper case; equal signatures show
  // that the case of the verb makes no difference.
  EXPECT_EQ(vtest::FakeKds::sign(kds.key(), QStringLiteral("get"), QStringLiteral("/p"), QStringLiteral("1"), QString()),
            vel::LanProtocol::sign(kds.key(), QStringLiteral("GET"), QStringLiteral("/p"), QStringLiteral("1"), QString()));
  auto a = await(kds.ping());
  ASSERT_TRUE(a);
  EXPECT_EQ(a->status, 401);
  EXPECT_EQ(a->body.value("error", ""), "bad_sig");
  // Typing the hub's own code replaces the key, so the same ping is now accepted.
  kds.typeCode(*hub->state().code);
  a = await(kds.ping());
  ASSERT_TRUE(a);
  EXPECT_EQ(a->status, 200) << a->raw.toStdString();
  EXPECT_EQ(a->body.value("store", ""), "s9");
  // Two pings were sent, one refused and one accepted, and the list holds a single device.
  ASSERT_EQ(hub->state().devices.size(), 1);
  EXPECT_EQ(hub->state().devices.first().id, u"fake-kds");
}

TEST_F(FakeKdsTest, ItFollowsThePagesPostsStatusesAndStartsAgainOnAReset)
{
  kds.typeCode(*hub->state().code);
  for (int i = 0; i < 130; ++i) ticket(i);
  kds.poll();
  // One poll is enough: the screen stays in the polling state until it has followed the pages to
  // the end.
  ASSERT_TRUE(vtest::waitUntil([&] { return !kds.polling(); }));
  EXPECT_EQ(kds.tickets().size(), 130);
  EXPECT_EQ(kds.seq(), 130);
  auto a = await(kds.postStatus(QStringLiteral("c-7"), QStringLiteral("ready")));
  ASSERT_TRUE(a);
  EXPECT_EQ(a->status, 200) << a->raw.toStdString();
  EXPECT_EQ(hub->tickets().byClientId(QStringLiteral("c-7"))->status, u"ready");
  kds.poll();
  ASSERT_TRUE(vtest::waitUntil([&] { return !kds.polling(); }));
  EXPECT_EQ(kds.tickets()[QStringLiteral("c-7")].value("status", ""), "ready");
  // A status change takes a number of its own in the log: 130 tickets and one change give 131.
  EXPECT_EQ(kds.seq(), 131);
  // Another till's log (a fresh hub) is behind the screen: it starts again.
  hub.reset();
  vtest::MemoryPrefs fresh;
  (void)fresh.putString(QStringLiteral("userdata"), QString::fromLatin1(R"j({"user":{"store":{"id":"s9"}}})j"));
  vel::LanLinkScope scope = vel::LanLinkScope::loopbackOnly();
  // The new hub takes the port the old one served on, which is free because the old hub was
  // destroyed first.
  scope.httpPort = kds.tillPort();
  scope.beaconPort = kds.beaconPort();
  hub = std::make_unique<vel::LanHub>(fresh, std::move(scope), ports, kitchen);
  hub->startSession();
  hub->setEnabled(true);
  // The key depends on the pos, so the code is typed only after the new hub's pos has been heard.
  ASSERT_TRUE(vtest::waitUntil([&] { return hub->pos() && kds.pos() == *hub->pos(); }));
  kds.typeCode(*hub->state().code);
  ticket(1);
  kds.poll();
  ASSERT_TRUE(vtest::waitUntil([&] { return !kds.polling(); }));
  // The screen stood at 131 and the new log ends at 1, so it drops its 130 tickets and reads from
  // the start, leaving one ticket.
  EXPECT_EQ(kds.resets(), 1);
  EXPECT_EQ(kds.tickets().size(), 1);
  EXPECT_EQ(kds.seq(), 1);
}
