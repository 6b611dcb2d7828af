// The LAN hub's life: the switch and the signed-in period, binding and a
// port another program holds, a stop that overtakes a bind, the pairing
// code, the till's address and the beacon's targets, and the checks a
// kitchen screen's request passes. The server listens on 127.0.0.1 only;
// the beacon goes to a recorder, never onto a network.
#include <gtest/gtest.h>
#include <QCoroTask>

#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>
#include <QtNetwork/QTcpServer>
#include <QtNetwork/QNetworkDatagram>
#include <QtNetwork/QTcpSocket>
#include <QtNetwork/QUdpSocket>

#include "core/helpers/cache_helper.h"
#include "core/lan_link/lan_http_server.h"
#include "core/lan_link/lan_hub.h"
#include "core/time/clock.h"
#include "lan_hub_rig.h"
#include "memory_prefs.h"
#include "test_support.h"

namespace {

using vel::LanAuthResult;
using vel::LanHub;
using vel::LanHubPhase;
using vel::LanNetInterface;
using vel::LanProtocol;

struct BeaconSent {
  QByteArray payload;
  QString address;
  quint16 port = 0;
};

// The log is shared with the fixture, because the hub owns the socket and may destroy it at a stop
// while the test still reads what was sent. Reporting ok for each send keeps the hub off its
// failure paths.
class RecordingBeacon final : public vel::LanBeaconSocket {
 public:
  explicit RecordingBeacon(std::shared_ptr<QList<BeaconSent>> log) : log_(std::move(log)) {}
  Sent send(const QByteArray& payload, const QString& address, quint16 port) override
  {
    log_->push_back({payload, address, port});
    return Sent::ok;
  }

 private:
  std::shared_ptr<QList<BeaconSent>> log_;
};

class ScriptedLanRandom final : public vel::LanRandom {
 public:
  // Walks the digits in a cycle and takes the remainder by bound to stay below it. With no digits
  // it gives 0. The position carries on between draws, so a later code does not start again at the
  // first digit.
  quint32 below(quint32 bound) override { return digits.isEmpty() ? 0 : digits.at(next++ % digits.size()) % bound; }
  QList<quint32> digits;
  int next = 0;
};

class LanHubLifecycle : public ::testing::Test {
 protected:
  void SetUp() override
  {
    (void)prefs.putString(QStringLiteral("userdata"), QString::fromLatin1(R"j({"user":{"store":{"id":"s1"}}})j"));
    (void)prefs.putString(QStringLiteral("branchId"), QStringLiteral("b1"));
    // The first six make the code 042173. The seventh keeps the cycle out of step with a six-digit
    // code: one drawn straight after starts at 9 and reads 904217, where a cycle of six would
    // repeat the first code and a rotation could not be told from none.
    random->digits = {0, 4, 2, 1, 7, 3, 9};
  }
  vel::LanLinkScope scope()
  {
    vel::LanLinkScope s = vel::LanLinkScope::loopbackOnly();
    // Port 0 lets the system choose a free port, so tests running side by side do not collide. The
    // number is known after the bind, from servingPort().
    s.httpPort = 0;
    s.random = random;
    s.openBeacon = [log = sent](const QString&) { return std::make_unique<RecordingBeacon>(log); };
    // Reads the fixture's list at the time of the call, so a test can change the interfaces while
    // the hub runs.
    s.interfaces = [this] { return interfaces; };
    return s;
  }
  // The new hub is built before the old one is destroyed, so a test that makes several should
  // reset the old one first. All of them share the fixture's prefs, and so the stored switch and
  // code.
  void make(vel::LanLinkScope s) { hub = std::make_unique<LanHub>(prefs, std::move(s), ports, kitchen); }
  void make() { make(scope()); }
  // The bind finishes through the event loop, so the phase has to be waited for; reading it right
  // after setEnabled(true) would be too early.
  bool reaches(LanHubPhase phase)
  {
    return vtest::waitUntil([&] { return hub->state().phase == phase; });
  }
  // Whether something listens on the hub's port of 127.0.0.1.
  bool listening()
  {
    if (hub->servingPort() == 0) return false;
    QTcpSocket probe;
    probe.connectToHost(QStringLiteral("127.0.0.1"), hub->servingPort());
    // The system completes the handshake for a listening socket by itself, so this blocking wait
    // succeeds without the hub getting a turn of the event loop.
    return probe.waitForConnected(2000);
  }
  vel::LanHttpRequest signedGet(const QString& path, const std::optional<QString>& query, const QString& ts,
                                const QString& sig)
  {
    vel::LanHttpRequest r;
    r.method = "GET";
    r.path = path;
    r.query = query;
    r.headers = {{LanProtocol::kTsHeader, ts.toUtf8()}, {LanProtocol::kSigHeader, sig.toUtf8()}};
    return r;
  }
  // Derives the key a paired screen would hold, from the code in force at the time of the call.
  // After rotateCode() it gives the new key, so a test that needs the old one must copy it before.
  // The session must be started, as code and pos are dereferenced unchecked.
  QByteArray key() const
  {
    return LanProtocol::deriveKey(*hub->state().code, QStringLiteral("s1"), QStringLiteral("b1"), *hub->pos());
  }

  vel::FakeClock clock;
  vtest::MemoryPrefs prefs;
  vel::HttpHelper http{prefs};
  vel::KitchenSend kitchen{http, prefs};
  vtest::FakeLanPorts ports;
  std::shared_ptr<ScriptedLanRandom> random = std::make_shared<ScriptedLanRandom>();
  std::shared_ptr<QList<BeaconSent>> sent = std::make_shared<QList<BeaconSent>>();
  QList<LanNetInterface> interfaces{{QStringLiteral("lo"), {QStringLiteral("127.0.0.1")}, {8}}};
  // Declared last and therefore destroyed first, while the prefs, ports and kitchen handed to it
  // still exist.
  std::unique_ptr<LanHub> hub;
};

TEST_F(LanHubLifecycle, OnOutsideTheSignedInPeriodOnlyKeepsTheSwitch)
{
  make();
  hub->setEnabled(true);
  EXPECT_TRUE(hub->state().enabled);
  EXPECT_EQ(prefs.getDataBool(LanHub::kEnabledKey), std::optional<bool>(true));
  // Gives a start that was wrongly queued the chance to run; without it the phase would read off
  // simply because nothing had happened yet.
  QCoreApplication::processEvents();
  EXPECT_EQ(hub->state().phase, LanHubPhase::off);
  EXPECT_FALSE(listening());

  // The switch stored earlier is enough: opening the session starts the server with no second
  // setEnabled().
  hub->startSession();
  ASSERT_TRUE(reaches(LanHubPhase::running));
  EXPECT_TRUE(listening());
  EXPECT_EQ(hub->state().code, std::optional<QString>(QStringLiteral("042173")));
  EXPECT_EQ(hub->state().ip, std::optional<QString>(QStringLiteral("127.0.0.1")));
  // The beacon went out at once, to the scope's target.
  ASSERT_FALSE(sent->isEmpty());
  EXPECT_EQ(sent->first().address, u"127.0.0.1");
  EXPECT_EQ(sent->first().port, LanProtocol::kBeaconPort);
  // The expected text is built from servingPort(), so the beacon has to announce the port actually
  // bound and not the 0 asked for in the scope.
  EXPECT_EQ(QString::fromUtf8(sent->first().payload),
            LanProtocol::beacon(QStringLiteral("s1"), QStringLiteral("b1"), *hub->pos(), hub->servingPort()));
  EXPECT_EQ(hub->pos()->size(), 32);
  // Then every 3 s.
  sent->clear();
  clock.advance(LanHub::kBeaconMs);
  EXPECT_EQ(sent->size(), 1);

  hub->endSession();
  EXPECT_EQ(hub->state().phase, LanHubPhase::off);
  // Signing out stops the server but leaves the switch on, so the next session starts it again.
  EXPECT_TRUE(hub->state().enabled);
  sent->clear();
  // Two full beats pass, so a timer left running after the stop would show up in the log.
  clock.advance(LanHub::kBeaconMs * 2);
  EXPECT_TRUE(sent->isEmpty());
}

// A new code the store cannot keep would be gone at the next start: the
// screens keep the code in force, and the caller is told.
TEST_F(LanHubLifecycle, ANewCodeThatCannotBeStoredKeepsTheCodeInForce)
{
  // A plain file stands where the path needs a directory, so the database below it cannot be
  // created and the store cannot keep what it is given.
  QTemporaryDir dir;
  QFile blocker(dir.filePath(QStringLiteral("not-a-dir")));
  ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
  blocker.close();
  vel::CacheHelper failing;
  const QFuture<bool> opened = failing.init(dir.filePath(QStringLiteral("not-a-dir/prefs.sqlite")));
  ASSERT_TRUE(vtest::waitUntil([&] { return opened.isFinished(); }));
  LanHub lost(failing, scope(), ports, kitchen);
  lost.startSession();
  const std::optional<QString> before = lost.state().code;
  // The hub still has a code to work with when the store fails; what must not happen is swapping
  // it for one that is lost at the next start.
  ASSERT_TRUE(before.has_value());
  EXPECT_FALSE(QCoro::waitFor(lost.rotateCode()));
  EXPECT_EQ(lost.state().code, before);

  // The counterpart over a store that works: the same call reports success, changes the code and
  // stores the new one.
  make();
  hub->startSession();
  const std::optional<QString> first = hub->state().code;
  EXPECT_TRUE(QCoro::waitFor(hub->rotateCode()));
  EXPECT_NE(hub->state().code, first);
  EXPECT_EQ(prefs.getDataString(LanHub::kCodeKey), hub->state().code);
}

TEST_F(LanHubLifecycle, NoSignedInStoreServesNothing)
{
  // The stored user may be absent, hold a blank store id, hold no store, or not be an object at
  // all. Each ends in noStore with no key, so there is nothing a request could be verified
  // against.
  for (const char* user : {"", R"j({"user":{"store":{"id":"  "}}})j", R"j({"user":{}})j", "[1]"}) {
    vtest::MemoryPrefs own;
    if (*user) (void)own.putString(QStringLiteral("userdata"), QString::fromLatin1(user));
    LanHub lone(own, scope(), ports, kitchen);
    lone.startSession();
    lone.setEnabled(true);
    QCoreApplication::processEvents();
    EXPECT_EQ(lone.state().phase, LanHubPhase::noStore) << user;
    EXPECT_FALSE(lone.hasKey()) << user;
  }
}

TEST_F(LanHubLifecycle, APortAnotherProgramHoldsIsPortBusyUntilItIsFree)
{
  auto holder = std::make_unique<QTcpServer>();
  ASSERT_TRUE(holder->listen(QHostAddress(QStringLiteral("127.0.0.1")), 0));
  vel::LanLinkScope s = scope();
  // The exact port the holder listens on, in place of the scope's 0, so that the bind is certain
  // to meet it.
  s.httpPort = holder->serverPort();
  make(s);
  hub->startSession();
  hub->setEnabled(true);
  ASSERT_TRUE(reaches(LanHubPhase::portBusy));
  // While the port is taken no beacon goes out, as it would send the screens to another program.
  EXPECT_TRUE(sent->isEmpty());
  holder.reset();
  // Switching off and on makes the hub try the bind again now that the holder is gone.
  hub->setEnabled(false);
  hub->setEnabled(true);
  ASSERT_TRUE(reaches(LanHubPhase::running));
  EXPECT_TRUE(listening());
}

TEST_F(LanHubLifecycle, AnAddressThisMachineCannotBindIsAnError)
{
  vel::LanLinkScope s = scope();
  // The last part is above 255, so this is no IPv4 address. The bind fails for a reason other than
  // a taken port, and the phase must tell the two apart.
  s.httpAddress = QStringLiteral("127.0.0.300");
  make(s);
  hub->startSession();
  hub->setEnabled(true);
  ASSERT_TRUE(reaches(LanHubPhase::error));
}

TEST_F(LanHubLifecycle, AStopOvertakingABindLeavesNothingBound)
{
  make();
  hub->startSession();
  // Switched off the moment the bind is under way.
  bool stopped = false;
  QObject::connect(hub.get(), &LanHub::stateChanged, hub.get(), [&] {
    if (stopped || hub->state().phase != LanHubPhase::starting) return;
    // Set before the hub is switched off, because setEnabled(false) changes the state too and can
    // bring the signal back into this handler.
    stopped = true;
    hub->setEnabled(false);
  });
  hub->setEnabled(true);
  ASSERT_TRUE(vtest::waitUntil([&] { return stopped; }));
  // The bind completes under an older generation and closes its server.
  for (int i = 0; i < 5; ++i) QCoreApplication::processEvents();
  EXPECT_EQ(hub->state().phase, LanHubPhase::off);
  // The phase alone would not show a server that was bound late and left open; the port does.
  EXPECT_EQ(hub->servingPort(), 0);
  EXPECT_TRUE(sent->isEmpty());
}

TEST_F(LanHubLifecycle, ADamagedStoredCodeIsReplacedInTheSecretStore)
{
  for (const char* stored : {"12345", "abcdef", " 123456", "1234567"}) {
    // Fresh prefs for each value, or the good code written for one case would be in the way of the
    // next.
    vtest::MemoryPrefs own;
    (void)own.putString(LanHub::kCodeKey, QString::fromLatin1(stored));
    LanHub lone(own, scope(), ports, kitchen);
    lone.startSession();
    const auto code = lone.state().code;
    ASSERT_TRUE(code) << stored;
    EXPECT_TRUE(LanProtocol::isPairingCode(*code)) << stored;
    EXPECT_EQ(own.getDataString(LanHub::kCodeKey), code) << stored;
  }
  EXPECT_TRUE(vel::CacheHelper::isSecretKey(LanHub::kCodeKey));
  // A good code stays.
  (void)prefs.putString(LanHub::kCodeKey, QStringLiteral("000917"));
  make();
  hub->startSession();
  // The code is text: read as a number, "000917" would lose its leading zeros and no longer match
  // what the screens were given.
  EXPECT_EQ(hub->state().code, std::optional<QString>(QStringLiteral("000917")));
}

TEST_F(LanHubLifecycle, TheBestAddressAndTheBeaconsTargets)
{
  struct Case {
    const char* what;
    QList<LanNetInterface> interfaces;
    std::optional<QString> ip;
    QStringList targets;
  };
  const QString all = QStringLiteral("255.255.255.255");
  const Case cases[] = {
      {"Wi-Fi over a tunnel",
       {{QStringLiteral("tun0"), {QStringLiteral("10.8.0.2")}, {24}},
        {QStringLiteral("Wi-Fi"), {QStringLiteral("fe80::1"), QStringLiteral("192.168.1.20")}, {64, 24}}},
       QStringLiteral("192.168.1.20"),
       {all, QStringLiteral("192.168.1.255")}},
      {"mobile data only", {{QStringLiteral("rmnet0"), {QStringLiteral("100.64.1.2")}, {10}}}, std::nullopt, {all}},
      {"a /16 network", {{QStringLiteral("wlan0"), {QStringLiteral("172.16.5.9")}, {16}}},
       QStringLiteral("172.16.5.9"), {all, QStringLiteral("172.16.255.255")}},
      {"no netmask known", {{QStringLiteral("eth0"), {QStringLiteral("10.1.2.3")}, {}}}, QStringLiteral("10.1.2.3"),
       {all, QStringLiteral("10.1.2.255")}},
      {"a tie keeps the first", {{QStringLiteral("en0"), {QStringLiteral("10.0.0.5"), QStringLiteral("10.0.0.6")}, {8, 8}}},
       QStringLiteral("10.0.0.5"), {all, QStringLiteral("10.255.255.255")}},
      {"loopback and link-local only",
       {{QStringLiteral("lo"), {QStringLiteral("127.0.0.1")}, {8}}, {QStringLiteral("eth0"), {QStringLiteral("169.254.3.4")}, {16}}},
       std::nullopt, {all}},
  };
  for (const Case& c : cases) {
    interfaces = c.interfaces;
    vel::LanLinkScope s = scope();
    // The till's own scope, but the server on 127.0.0.1 and the beacon to
    // the recorder.
    s.loopback = false;
    // With no fixed targets the hub has to work them out from the interfaces, which is what the
    // cases check.
    s.beaconTargets.reset();
    make(s);
    sent->clear();
    hub->startSession();
    hub->setEnabled(true);
    ASSERT_TRUE(reaches(LanHubPhase::running)) << c.what;
    EXPECT_EQ(hub->state().ip, c.ip) << c.what;
    QStringList targets;
    for (const BeaconSent& b : *sent) targets << b.address;
    EXPECT_EQ(targets, c.targets) << c.what;
    // Destroyed here so that no beacon of this hub lands in the next case's log.
    hub.reset();
  }
  EXPECT_EQ(LanHub::rank(QStringLiteral("Wi-Fi"), QStringLiteral("192.168.1.20")), 6);
  EXPECT_EQ(LanHub::rank(QStringLiteral("eth0"), QStringLiteral("192.168.1.20")), 5);
  EXPECT_EQ(LanHub::rank(QStringLiteral("tun0"), QStringLiteral("10.8.0.2")), -4);
  EXPECT_EQ(LanHub::rank(QStringLiteral("rmnet0"), QStringLiteral("100.64.1.2")), -9);
  EXPECT_EQ(LanHub::rank(QStringLiteral("bridge"), QStringLiteral("172.32.0.1")), 0);
  EXPECT_EQ(LanHub::rank(QStringLiteral("bridge"), QStringLiteral("172.31.0.1")), 2);
}

TEST_F(LanHubLifecycle, TheAddressIsChosenAgainEveryFifthBeatAndOnResume)
{
  make();
  hub->startSession();
  hub->setEnabled(true);
  ASSERT_TRUE(reaches(LanHubPhase::running));
  interfaces.clear();
  // The beacon at the start is the first beat, so these three make four and the address is still
  // the old one. The next advance is the fifth beat, which finds no interface and clears it.
  clock.advance(LanHub::kBeaconMs * 3);
  EXPECT_TRUE(hub->state().ip);
  clock.advance(LanHub::kBeaconMs);
  EXPECT_FALSE(hub->state().ip);
  // Resuming restarts the beacon: one goes out at once.
  interfaces = {{QStringLiteral("lo"), {QStringLiteral("127.0.0.1")}, {8}}};
  sent->clear();
  hub->didChangeAppLifecycleState(vel::LanAppState::resumed);
  ASSERT_TRUE(vtest::waitUntil([&] { return !sent->isEmpty(); }));
  EXPECT_TRUE(hub->state().ip);
  EXPECT_EQ(sent->size(), 1);
  hub->didChangeAppLifecycleState(vel::LanAppState::detached);
  EXPECT_EQ(hub->state().phase, LanHubPhase::off);
  EXPECT_FALSE(listening());
}

TEST_F(LanHubLifecycle, RequestsAreCheckedInOrder)
{
  make();
  const QString ts = QString::number(vel::Clock::nowMs());
  const QString path = QStringLiteral("/lan/v1/tickets");
  // No key yet: every request is unsigned.
  EXPECT_EQ(hub->verify(signedGet(path, std::nullopt, ts, QStringLiteral("00")), QStringLiteral("GET"), QString()),
            LanAuthResult::unsigned_);
  hub->startSession();
  hub->setEnabled(true);
  ASSERT_TRUE(reaches(LanHubPhase::running));
  ASSERT_TRUE(hub->hasKey());
  // A copy, kept on purpose: after the rotation below, sig() still signs with the old key while
  // key() gives the new one.
  const QByteArray k = key();
  const auto sig = [&](const QString& signedPath, const QString& t) {
    return LanProtocol::sign(k, QStringLiteral("GET"), signedPath, t, QString());
  };
  // The fake clock holds still while the cases run, which the limits need: 120,000 ms away is
  // accepted and 120,001 is not.
  const qint64 now = vel::Clock::nowMs();
  struct Case {
    const char* what;
    std::optional<QString> ts;
    std::optional<QString> sig;
    LanAuthResult verdict;
  };
  const QString atNow = QString::number(now);
  const QString early = QString::number(now - 120'000);
  const QString late = QString::number(now + 120'000);
  const QString tooEarly = QString::number(now - 120'001);
  const QString tooLate = QString::number(now + 120'001);
  // The order of the rows matters: the replay row repeats the pair accepted just before it. That
  // one came with blanks and upper-case hex, so pairs are compared after trimming and case
  // folding. The malformed signatures carry times of their own, so badSig cannot be confused with
  // a replay. "1e3" and "5" are correctly signed yet stale, which puts the time check before the
  // signature check.
  const Case cases[] = {
      {"no time", std::nullopt, sig(path, atNow), LanAuthResult::unsigned_},
      {"blank signature", atNow, QStringLiteral("  "), LanAuthResult::unsigned_},
      {"a time not an integer", QStringLiteral("1e3"), sig(path, QStringLiteral("1e3")), LanAuthResult::staleTs},
      {"a small integer", QStringLiteral(" 5 "), sig(path, QStringLiteral("5")), LanAuthResult::staleTs},
      {"two minutes behind", early, sig(path, early), LanAuthResult::ok},
      {"two minutes ahead", late, sig(path, late), LanAuthResult::ok},
      {"a millisecond more behind", tooEarly, sig(path, tooEarly), LanAuthResult::staleTs},
      {"a millisecond more ahead", tooLate, sig(path, tooLate), LanAuthResult::staleTs},
      {"upper-case hex", QStringLiteral(" %1 ").arg(atNow), sig(path, atNow).toUpper(), LanAuthResult::ok},
      {"the same pair again", atNow, sig(path, atNow), LanAuthResult::replay},
      {"63 digits", QString::number(now + 1), sig(path, QString::number(now + 1)).left(63), LanAuthResult::badSig},
      {"65 digits", QString::number(now + 2), sig(path, QString::number(now + 2)) + u'0', LanAuthResult::badSig},
      {"not hex", QString::number(now + 3), QString(64, u'z'), LanAuthResult::badSig},
  };
  for (const Case& c : cases) {
    vel::LanHttpRequest r = signedGet(path, std::nullopt, QString(), QString());
    // Emptied so that a missing value means no header at all, which is not the same as a blank
    // one.
    r.headers.clear();
    if (c.ts) r.headers.push_back({LanProtocol::kTsHeader, c.ts->toUtf8()});
    if (c.sig) r.headers.push_back({LanProtocol::kSigHeader, c.sig->toUtf8()});
    EXPECT_EQ(hub->verify(r, QStringLiteral("GET"), QString()), c.verdict) << c.what;
  }
  // With a query, the bare path and the path with its query both sign.
  const QString t1 = QString::number(now + 10);
  const QString t2 = QString::number(now + 11);
  const QString q = QStringLiteral("since=5");
  // The two forms use different times, because an accepted pair is remembered and a reused one
  // could be refused as a replay.
  EXPECT_EQ(hub->verify(signedGet(path, q, t1, sig(path, t1)), QStringLiteral("GET"), QString()), LanAuthResult::ok);
  EXPECT_EQ(hub->verify(signedGet(path, q, t2, sig(path + u'?' + q, t2)), QStringLiteral("GET"), QString()),
            LanAuthResult::ok);
  // A new code: what the old key signs is refused before the replay rule.
  const QString t3 = QString::number(now + 12);
  // Signed before the rotation at a time not used so far, so only the change of key can explain
  // the refusal.
  const QString old = sig(path, t3);
  ASSERT_TRUE(QCoro::waitFor(hub->rotateCode()));
  EXPECT_NE(hub->state().code, std::optional<QString>(QStringLiteral("042173")));
  EXPECT_TRUE(hub->state().devices.isEmpty());
  EXPECT_EQ(hub->verify(signedGet(path, std::nullopt, t3, old), QStringLiteral("GET"), QString()), LanAuthResult::badSig);
  EXPECT_EQ(hub->verify(signedGet(path, std::nullopt, t1, sig(path, t1)), QStringLiteral("GET"), QString()),
            LanAuthResult::badSig);
  // The new key's pairs are new to the emptied memory.
  EXPECT_EQ(hub->verify(signedGet(path, std::nullopt, t1, LanProtocol::sign(key(), QStringLiteral("GET"), path, t1, QString())),
                        QStringLiteral("GET"), QString()),
            LanAuthResult::ok);
}

TEST_F(LanHubLifecycle, RoutesAreAnsweredOverHttpAndIdleConnectionsClose)
{
  make();
  hub->startSession();
  hub->setEnabled(true);
  ASSERT_TRUE(reaches(LanHubPhase::running));
  QTcpSocket client;
  client.connectToHost(QStringLiteral("127.0.0.1"), hub->servingPort());
  ASSERT_TRUE(client.waitForConnected(2000));
  QByteArray got;
  const auto answer = [&](const QByteArray& request) {
    got.clear();
    client.write(request);
    // An answer can arrive in pieces, so it is collected until the blank line after the headers is
    // there and the text ends in a brace. That is enough here because the bodies are JSON objects.
    return vtest::waitUntil([&] {
      got += client.readAll();
      const qsizetype head = got.indexOf("\r\n\r\n");
      return head >= 0 && got.endsWith('}');
    });
  };
  ASSERT_TRUE(answer("GET /lan/v1/pong HTTP/1.1\r\nHost: x\r\n\r\n"));
  // The request carries no signature and still gets 404, not 401: an unknown path is answered
  // before the signature is looked at.
  EXPECT_TRUE(got.startsWith("HTTP/1.1 404 ")) << got.toStdString();
  EXPECT_TRUE(got.contains("Content-Type: application/json; charset=utf-8\r\n"));
  EXPECT_TRUE(got.contains("Cache-Control: no-store\r\n"));
  EXPECT_TRUE(got.endsWith(R"({"ok":false,"error":"not_found"})")) << got.toStdString();
  // Kept alive: a body in chunks is read to its end, then answered.
  ASSERT_TRUE(answer("POST /lan/v1/status HTTP/1.1\r\nTransfer-Encoding: chunked\r\n\r\n4\r\n{\"a\"\r\n2\r\n:1\r\n0\r\n\r\n"));
  // The two chunks join to {"a":1 with no closing brace. The answer is still 401 unsigned, so the
  // signature check comes before the body is parsed.
  EXPECT_TRUE(got.startsWith("HTTP/1.1 401 ")) << got.toStdString();
  EXPECT_TRUE(got.contains(R"("error":"unsigned")")) << got.toStdString();
  // A kept-alive connection closes after 15 s of silence.
  clock.advance(vel::LanHttpServer::kIdleMs);
  EXPECT_TRUE(vtest::waitUntil([&] { return client.state() == QAbstractSocket::UnconnectedState; }));
}

TEST_F(LanHubLifecycle, AnEmptyBranchIsNone)
{
  (void)prefs.putString(QStringLiteral("branchId"), QString());
  make();
  hub->startSession();
  hub->setEnabled(true);
  ASSERT_TRUE(reaches(LanHubPhase::running));
  EXPECT_EQ(hub->branchId(), std::nullopt);
  ASSERT_FALSE(sent->isEmpty());
  const auto beacon = nlohmann::ordered_json::parse(sent->first().payload.toStdString());
  // The beacon says null for the branch, so a screen can tell no branch from one with a blank
  // name.
  EXPECT_TRUE(beacon["branch"].is_null());
  EXPECT_EQ(beacon["store"], "s1");
}

// Uses the real UDP socket, not the recorder, and stays on 127.0.0.1.
TEST(LanBeaconSocket, ADatagramLeavesWithATimeToLiveOfOne)
{
  QUdpSocket listener;
  ASSERT_TRUE(listener.bind(QHostAddress(QStringLiteral("127.0.0.1")), 0));
  const std::unique_ptr<vel::LanBeaconSocket> socket = vel::openUdpBeaconSocket(QStringLiteral("127.0.0.1"));
  ASSERT_TRUE(socket);
  EXPECT_EQ(socket->send("hello", QStringLiteral("127.0.0.1"), listener.localPort()), vel::LanBeaconSocket::Sent::ok);
  // An address that is none is that target's failure, not the socket's.
  EXPECT_EQ(socket->send("hello", QStringLiteral("not an address"), listener.localPort()),
            vel::LanBeaconSocket::Sent::otherError);
  ASSERT_TRUE(vtest::waitUntil([&] { return listener.hasPendingDatagrams(); }));
  const QNetworkDatagram got = listener.receiveDatagram();
  EXPECT_EQ(got.data(), "hello");
  // The hop limit is told where the system reports it.
  if (got.hopLimit() != -1) {
    // Routers discard a datagram whose hop limit runs out, so with 1 the beacon cannot leave the
    // local network.
    EXPECT_EQ(got.hopLimit(), 1);
  }
}

}  // namespace
