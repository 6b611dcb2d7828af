// A till killed while it parks a cart, claims one or autosaves the open cart
// loses no cart. The test program starts itself again in a child role (the
// disabled test below, run on purpose); the parent kills it with SIGKILL at
// varying moments and reads the preference store it left.
#include <QEventLoop>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QThread>

#include <unistd.h>

#include "features/orders/data/cart_autosave.h"
#include "memory_prefs.h"
#include "core/helpers/cache_helper.h"
#include "features/orders/domain/cart_autosaver.h"
#include "parked_fixture.h"

using namespace vel;
using namespace parked_test;

namespace {

constexpr char kCrashRole[] = "VELMORA_PARKED_CRASH_ROLE";
constexpr char kCrashDir[] = "VELMORA_PARKED_CRASH_DIR";

void parkedCartsCrashSay(const QByteArray& line)
{
  const QByteArray l = "\n@" + line + '\n';
  if (::write(STDOUT_FILENO, l.constData(), size_t(l.size())) != l.size()) std::_Exit(6);
}

template <typename F>
auto finishInChild(F call)
{
  auto r = vtest::start(std::move(call));
  if (!vtest::finish(r, std::chrono::seconds(60))) std::_Exit(7);
  return r;
}

void signInChild(vel::CacheHelper& prefs)
{
  Json j = {{"access_token", "t"}, {"user", {{"id", "101"}, {"store_id", "1"}, {"store", {{"id", "1"}}}}}};
  QFuture<bool> f = CachingData::cacheUserDataInfo(prefs, LoginModel::fromJson(j));
  vtest::waitUntil([&] { return f.isFinished(); });
  prefs.putString(QStringLiteral("token"), QStringLiteral("demo-token-102"));
}

// The child's work, in a loop until it is killed.
TEST(ParkedCrash, DISABLED_Child)
{
  const QByteArray role = qgetenv(kCrashRole);
  // The child's store is a file in the parent's directory, which the parent
  // reads once the child is killed.
  vel::CacheHelper preferences;
  QFuture<bool> opened = preferences.init(qEnvironmentVariable(kCrashDir) + "/prefs.sqlite");
  vtest::waitUntil([&] { return opened.isFinished(); });
  signInChild(preferences);
  HttpHelper http{preferences};
  http.init();
  ParkedCartStore store{http, preferences};
  if (role == "park") {
    // No back end: every cart goes to the local list.
    for (int i = 1; i < 100000; ++i) {
      const SelectedOrderModel d = draftOf({"Tea", "Cake"});
      auto r = finishInChild([&store, d] { return store.park(std::nullopt, std::nullopt, 1, d, 0); });
      if (r->value != ParkResult::parked) {
        preferences.removeData(ParkedCartStore::kLocalKey);
        continue;
      }
      parkedCartsCrashSay("parked " + QByteArray::number(int(store.localCarts().size())));
    }
  } else if (role == "claim") {
    auto listed = finishInChild([&store] { return store.load(); });
    for (const ParkedCart& c : *listed->value) {
      auto r = finishInChild([&store, c] { return store.claim(c); });
      parkedCartsCrashSay("claimed");
    }
    QEventLoop idle;  // until the parent kills it
    idle.exec();
  } else if (role == "autosave") {
    FakeClock clock;
    TestCart cart{http, preferences};
    TestSell sell;
    CartAutosaver saver(preferences, cart, sell);
    for (int i = 1; i < 100000; ++i) {
      CartSeed s;
      for (int n = 0; n < 1 + i % 7; ++n) s.draft.products.push_back(parked_test::line("Tea"));
      s.badgerNumber = QString::number(i);
      cart.setState(s);
      clock.advance(CartAutosaver::kDebounceMs);
      QFuture<bool> f = saver.saveNow();
      vtest::waitUntil([&] { return f.isFinished(); });
      parkedCartsCrashSay("saved " + QByteArray::number(1 + i % 7));
    }
  }
  std::_Exit(3);
}

class ParkedCrashTest : public ParkedFixture {
 public:
  // Starts the child, waits for `lines` of its reports (or for `until`), then
  // kills it after up to `jitterMs`. Its own lines start with "@".
  QByteArray runAndKill(const char* role, const QString& dir, int lines, int jitterMs,
                        std::function<bool()> until = {})
  {
    QProcess child;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(kCrashRole, role);
    env.insert(kCrashDir, dir);
    env.insert("VELMORA_API_BASE_URL", backend.apiUrl());
    child.setProcessEnvironment(env);
    child.setProgram(QCoreApplication::applicationFilePath());
    child.setArguments({"--gtest_filter=ParkedCrash.DISABLED_Child", "--gtest_also_run_disabled_tests"});
    child.start();
    EXPECT_TRUE(child.waitForStarted());
    QByteArray seen;
    const bool reached = vtest::waitUntil(
        [&] {
          seen += child.readAllStandardOutput();
          return until ? until() : seen.count("\n@") >= lines;
        },
        std::chrono::seconds(60));
    EXPECT_TRUE(reached) << child.readAllStandardError().toStdString();
    if (jitterMs > 0) QThread::msleep(ulong(QRandomGenerator::global()->bounded(jitterMs)));
    child.kill();  // SIGKILL: no clean-up, no flush
    EXPECT_TRUE(child.waitForFinished(30000));
    seen += child.readAllStandardOutput();
    return seen;
  }
  // The preference store the child left, read as the next start reads it.
  void openChildStore(const QString& dir)
  {
    QFuture<bool> f = prefs.init(dir + "/prefs.sqlite");
    ASSERT_TRUE(vtest::waitUntil([&] { return f.isFinished(); }));
  }
  static int lastNumber(const QByteArray& out)
  {
    int last = 0;
    for (const QByteArray& l : out.split('\n'))
      if (l.startsWith('@')) last = l.split(' ').value(1).toInt();
    return last;
  }
};

TEST_F(ParkedCrashTest, KillingTheTillWhileItParksLosesNoParkedCart)
{
  backend.stop();  // the child parks offline
  for (int round = 0; round < 5; ++round) {
    SCOPED_TRACE(round);
    QTemporaryDir dir;
    const QByteArray out = runAndKill("park", dir.path(), 1 + round, 15);
    const int acknowledged = lastNumber(out);
    openChildStore(dir.path());
    const Json list = localList();
    ASSERT_TRUE(list.is_array());
    EXPECT_GE(int(list.size()), acknowledged);
    for (const Json& e : list) EXPECT_TRUE(ParkedCart::fromJson(e)) << e.dump();
  }
}

// Killed the moment the back end takes the cart: the cart is on the back end
// or on the till, never nowhere.
TEST_F(ParkedCrashTest, KillingTheTillWhileItClaimsLosesNoCart)
{
  for (int round = 0; round < 4; ++round) {
    SCOPED_TRACE(round);
    QTemporaryDir dir;
    serverCarts() = Json::array();
    putOnServer("s-1", {"Latte", "Cake"});
    bool claimSeen = false;
    auto seenClaim = QObject::connect(&backend, &vtest::FakeBackend::requestReceived,
                                      [&](const vtest::FakeRequest& r) { claimSeen |= r.path.endsWith("/claim"); });
    // Every other run the answer is lost on the way as well.
    backend.seed()["parked_carts_lose_claim_answers"] = round % 2;
    runAndKill("claim", dir.path(), 0, round < 2 ? 0 : 20, [&] { return claimSeen; });
    QObject::disconnect(seenClaim);
    openChildStore(dir.path());
    bool onTill = false;
    for (const Json& e : localList()) onTill |= e["id"] == "s-1";
    EXPECT_TRUE(onTill || serverCount() == 1) << "the cart is gone";
    // The next start lists it again.
    signInStore("1");
    ParkedCartStore store{http, prefs};
    auto loaded = run([&store] { return store.load(); });
    ASSERT_TRUE(loaded->value);
    ASSERT_EQ(loaded->value->size(), 1u);
    EXPECT_EQ(loaded->value->front().preview(), "Latte · Cake");
  }
}

TEST_F(ParkedCrashTest, KillingTheTillWhileItAutosavesLeavesTheLastCart)
{
  for (int round = 0; round < 5; ++round) {
    SCOPED_TRACE(round);
    QTemporaryDir dir;
    const QByteArray out = runAndKill("autosave", dir.path(), 2 + round, 15);
    const int acknowledged = lastNumber(out);
    openChildStore(dir.path());
    const auto text = prefs.getDataString(CartAutosave::kKey);
    ASSERT_TRUE(text) << "no autosaved cart";
    const auto cart = ParkedCart::fromJson(Json::parse(text->toStdString(), nullptr, false));
    ASSERT_TRUE(cart) << text->toStdString();
    EXPECT_EQ(cart->id, "autosave");
    // The acknowledged cart, or the next one whose write was under way.
    const int lines = int(cart->order.products.size());
    EXPECT_TRUE(lines == acknowledged || lines == acknowledged % 7 + 1) << lines << " vs " << acknowledged;
  }
}

}  // namespace
