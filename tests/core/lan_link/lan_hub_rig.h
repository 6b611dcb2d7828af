/*
 * Builds a running hub on in-memory preferences and a fake clock, so tests can put signed requests
 * straight into its handler or connect to its port. SetUp stores the session, starts the hub and
 * waits until it runs; the request helpers depend on that, because they sign with the code and
 * till id the hub then holds. Statuses the hub sends on end in the fake ports, where a test reads
 * them and sets the replies.
 */
#pragma once
// A LAN hub serving on 127.0.0.1 for the feed and request tests: the
// signed-in store "s1", branch "b1", a kitchen send of its own, and ports
// that record every status the hub puts on the back end and answer as the
// test scripts them.
#include <gtest/gtest.h>

#include <QCoroSignal>
#include <QCoroTask>
#include <QtCore/QObject>

#include <deque>

#include "core/helpers/cache_helper.h"
#include "core/kitchen_send/kitchen_send.h"
#include "core/kitchen_send/product_routes.h"
#include "core/lan_link/lan_hub.h"
#include "core/network/http_helper.h"
#include "core/session/store_capabilities.h"
#include "core/time/clock.h"
#include "memory_prefs.h"
#include "test_support.h"

namespace vtest {

// Opens the held status posts at once.
class LanPostGate : public QObject {
  Q_OBJECT
 signals:
  void opened();
};

class FakeLanPorts final : public vel::LanHubPorts {
 public:
  bool kitchenOn() override { return kitchen; }
  bool online() override { return reach; }
  QCoro::Task<vel::LanStatusPost> postStatus(QString serverOrderId, QString status) override
  {
    posts.push_back({serverOrderId, status});
    // The post is recorded before this wait, so a test can see it while it is still in flight. The
    // signal is not remembered: a post that arrives after an emission waits for the next one.
    if (hold) co_await qCoro(&gate, &LanPostGate::opened);
    // Read after the wait, so answers can still be queued while a post is held. With none queued,
    // the post succeeds.
    if (answers.empty()) co_return vel::LanStatusPost{true, 200};
    const vel::LanStatusPost a = answers.front();
    answers.pop_front();
    co_return a;
  }

  bool kitchen = true;
  bool reach = true;
  bool hold = false;
  LanPostGate gate;
  std::deque<vel::LanStatusPost> answers;
  std::vector<std::pair<QString, QString>> posts;
};

class LanHubRig : public ::testing::Test {
 protected:
  void SetUp() override
  {
    (void)prefs.putString(QStringLiteral("userdata"), QString::fromLatin1(R"j({"user":{"store":{"id":"s1"}}})j"));
    (void)prefs.putString(QStringLiteral("branchId"), QStringLiteral("b1"));
    vel::LanLinkScope s = vel::LanLinkScope::loopbackOnly();
    // Port 0 lets the system pick a free port, so the number has to be asked of the hub.
    s.httpPort = 0;
    s.openBeacon = [](const QString&) { return std::unique_ptr<vel::LanBeaconSocket>(); };
    hub = std::make_unique<vel::LanHub>(prefs, std::move(s), ports, kitchen);
    hub->startSession();
    hub->setEnabled(true);
    ASSERT_TRUE(vtest::waitUntil([&] { return hub->state().phase == vel::LanHubPhase::running; }));
  }
  void TearDown() override
  {
    // The hub goes first, while the ports and preferences it was given still exist; then events
    // left behind are drained.
    hub.reset();
    vtest::drainEvents();
  }
  QByteArray key() const
  {
    return vel::LanProtocol::deriveKey(*hub->state().code, QStringLiteral("s1"), QStringLiteral("b1"), *hub->pos());
  }
  // A request signed now with the hub's key (or `withKey`), from `from`.
  vel::LanHttpRequest request(const QByteArray& method, const QString& target, const QByteArray& body = {},
                              const QString& from = QStringLiteral("127.0.0.1"),
                              const std::optional<QByteArray>& withKey = std::nullopt)
  {
    vel::LanHttpRequest r;
    r.method = method;
    const qsizetype q = target.indexOf(u'?');
    r.path = q < 0 ? target : target.left(q);
    if (q >= 0) r.query = target.mid(q + 1);
    // The fake clock stands still between calls, so the tick keeps timestamps apart: at time T the
    // first request carries T+1, the second T+2.
    const QString ts = QString::number(vel::Clock::nowMs() + (++tick_));
    // The signature covers the whole target, query included, and the body as decoded from UTF-8,
    // while r.body keeps the raw bytes.
    r.headers = {{vel::LanProtocol::kTsHeader, ts.toUtf8()},
                 {vel::LanProtocol::kSigHeader,
                  vel::LanProtocol::sign(withKey.value_or(key()), QString::fromLatin1(method), target, ts,
                                         QString::fromUtf8(body))
                      .toUtf8()}};
    r.body = body;
    r.remoteAddress = from;
    return r;
  }
  vel::LanHttpReply ask(const vel::LanHttpRequest& r) { return hub->handle(r, hub->generation()); }
  vel::LanHttpReply post(const nlohmann::ordered_json& body, const QString& from = QStringLiteral("127.0.0.1"))
  {
    return ask(request("POST", QStringLiteral("/lan/v1/status"), QByteArray::fromStdString(body.dump()), from));
  }
  // A ticket in the log under `clientId`, with a back-end id or without.
  void ticket(const QString& clientId, const std::optional<QString>& serverId = std::nullopt)
  {
    hub->tickets().add([&](qint64 seq) {
      vel::LanTicket t;
      t.seq = seq;
      t.clientOrderId = clientId;
      // Not unique: "c-100" and "c-101" both become "c-10".
      t.number = clientId.left(4);
      t.serverOrderId = serverId;
      t.createdAt = t.updatedAt = vel::Clock::now();
      return t;
    });
  }

  vel::FakeClock clock;
  vtest::MemoryPrefs prefs;
  vel::HttpHelper http{prefs};
  vel::StoreCapabilities caps{http, prefs};
  vel::KitchenSend kitchen{http, prefs, &caps};
  FakeLanPorts ports;
  std::unique_ptr<vel::LanHub> hub;

 private:
  qint64 tick_ = 0;
};

}  // namespace vtest
