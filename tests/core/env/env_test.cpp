/*
 * Checks how the back-end address is chosen and how the application's name and version are loaded.
 * The address depends on a stored environment name and on two environment variables that can
 * replace the built-in hosts, so the tests control both sources and put the variables back.
 * AppInfo is given loaders that count their calls, and some wait on a timer driven by a fake
 * clock. That lets the tests hold a load open, add callers meanwhile, and then release it or let
 * it time out without real waiting.
 */
#include "core/env/app_environment.h"
#include "memory_prefs.h"
#include "core/env/app_info.h"
#include "core/helpers/cache_helper.h"
#include "core/time/clock.h"

#include <QCoroSignal>
#include <QCoroTask>
#include <gtest/gtest.h>

#include "test_support.h"

namespace vel {

namespace {

// Sets or clears an environment variable for one test and puts it back.
class ScopedEnv {
 public:
  // An unset variable leaves saved_ empty, which keeps it apart from one set to an empty text; the
  // destructor needs that difference to choose between restoring and unsetting.
  ScopedEnv(const char* name, const std::optional<QByteArray>& value) : name_(name)
  {
    if (qEnvironmentVariableIsSet(name)) saved_ = qgetenv(name);
    if (value) qputenv(name, *value);
    else qunsetenv(name);
  }
  // Objects in nested scopes undo their changes from the inside out, so an inner block hands back
  // the value the enclosing object had set, not the one from before the test.
  ~ScopedEnv()
  {
    if (saved_) qputenv(name_, *saved_);
    else qunsetenv(name_);
  }

 private:
  // Only the pointer is held, so the name must outlive the object; the string literals used here
  // do.
  const char* name_;
  std::optional<QByteArray> saved_;
};

class EnvTest : public ::testing::Test {
 protected:
  vtest::MemoryPrefs prefs;
  void SetUp() override { prefs.initInMemory(); }
  void selectEnv(const QString& name)
  {
    prefs.putString(EnvRepository::kPrefKey, name).waitForFinished();
  }
};

}  // namespace

TEST_F(EnvTest, CurrentFollowsExactPreferenceName)
{
  EXPECT_EQ(EnvRepository::current(prefs), AppEnvironment::prod);
  // The stored name must match exactly. A capital letter, a leading space, an empty text or an
  // unknown name all lead to prod, so a mistyped value never selects staging.
  const std::vector<std::pair<QString, AppEnvironment>> cases = {
      {QStringLiteral("staging"), AppEnvironment::staging}, {QStringLiteral("local"), AppEnvironment::local},
      {QStringLiteral("dev"), AppEnvironment::dev},         {QStringLiteral("prod"), AppEnvironment::prod},
      {QStringLiteral("Staging"), AppEnvironment::prod},    {QStringLiteral(" staging"), AppEnvironment::prod},
      {QStringLiteral(""), AppEnvironment::prod},           {QStringLiteral("qa"), AppEnvironment::prod},
  };
  for (const auto& [name, env] : cases) {
    selectEnv(name);
    EXPECT_EQ(EnvRepository::current(prefs), env) << name.toStdString();
  }
  // A value of another kind under the key is not a name either.
  prefs.putBool(EnvRepository::kPrefKey, true).waitForFinished();
  EXPECT_EQ(EnvRepository::current(prefs), AppEnvironment::prod);
}

TEST_F(EnvTest, OnlyStagingUsesTheStagingHost)
{
  // Both variables are cleared first, since a value set on the machine running the tests would
  // replace the built-in address.
  ScopedEnv api("VELMORA_API_BASE_URL", std::nullopt);
  ScopedEnv staging("VELMORA_STAGING_API_BASE_URL", std::nullopt);
  const QString prodBase = QStringLiteral("https://") + ApiConfig::productionHost() + QStringLiteral("/api");
  const QString stagingBase = QStringLiteral("https://") + ApiConfig::stagingHost() + QStringLiteral("/api");
  // Were the two hosts equal, the comparisons below could not tell which one was chosen.
  ASSERT_NE(prodBase, stagingBase);
  EXPECT_EQ(ApiConfig::apiBaseUrl(AppEnvironment::prod), prodBase);
  EXPECT_EQ(ApiConfig::apiBaseUrl(AppEnvironment::local), prodBase);
  EXPECT_EQ(ApiConfig::apiBaseUrl(AppEnvironment::dev), prodBase);
  EXPECT_EQ(ApiConfig::apiBaseUrl(AppEnvironment::staging), stagingBase);

  selectEnv(QStringLiteral("staging"));
  EXPECT_EQ(ApiConfig::apiBaseUrl(prefs), stagingBase);
  // The overload that takes preferences goes through the same exact match, so the capital S leads
  // to the production address.
  selectEnv(QStringLiteral("Staging"));
  EXPECT_EQ(ApiConfig::apiBaseUrl(prefs), prodBase);
}

TEST_F(EnvTest, BaseUrlOverride)
{
  // Cleared for the whole test; the second block sets it in an inner scope, and it is cleared
  // again when that block ends.
  ScopedEnv staging("VELMORA_STAGING_API_BASE_URL", std::nullopt);
  {
    // The trailing slash is dropped, so paths that begin with a slash can be appended. Plain http
    // is kept because the host is the local machine.
    ScopedEnv api("VELMORA_API_BASE_URL", QByteArray("http://127.0.0.1:4567/api/"));
    EXPECT_EQ(ApiConfig::apiBaseUrl(AppEnvironment::prod), QStringLiteral("http://127.0.0.1:4567/api"));
    // Staging without an address of its own stays on the local back end too.
    EXPECT_EQ(ApiConfig::apiBaseUrl(AppEnvironment::staging), QStringLiteral("http://127.0.0.1:4567/api"));
  }
  {
    ScopedEnv api("VELMORA_API_BASE_URL", QByteArray("http://127.0.0.1:4567/api"));
    // Staging prefers its own variable over the general one, while dev keeps using the general
    // one.
    ScopedEnv stg("VELMORA_STAGING_API_BASE_URL", QByteArray("http://localhost:9/api"));
    EXPECT_EQ(ApiConfig::apiBaseUrl(AppEnvironment::staging), QStringLiteral("http://localhost:9/api"));
    EXPECT_EQ(ApiConfig::apiBaseUrl(AppEnvironment::dev), QStringLiteral("http://127.0.0.1:4567/api"));
  }
  {
    // Clear text is only for this machine.
    ScopedEnv api("VELMORA_API_BASE_URL", QByteArray("http://pos.example.com/api"));
    // The address is not refused: the scheme becomes https, and host and path stay as given.
    EXPECT_EQ(ApiConfig::apiBaseUrl(AppEnvironment::prod), QStringLiteral("https://pos.example.com/api"));
  }
  const QString builtIn = QStringLiteral("https://") + ApiConfig::productionHost() + QStringLiteral("/api");
  // Each entry breaks a different rule: a foreign scheme, no address at all, user details, a
  // query, and a path without a host. The override is then ignored as a whole and the built-in
  // address is used.
  for (const char* bad : {"ftp://127.0.0.1/api", "not a url", "http://user:pw@127.0.0.1/api",
                          "http://127.0.0.1/api?x=1", "/api"}) {
    ScopedEnv api("VELMORA_API_BASE_URL", QByteArray(bad));
    EXPECT_EQ(ApiConfig::apiBaseUrl(AppEnvironment::prod), builtIn) << bad;
  }
}

TEST(EndPoints, BranchPaths)
{
  EXPECT_EQ(EndPoints::branchAvailability(QStringLiteral("7")), QStringLiteral("/store/branch/7/availability"));
  EXPECT_EQ(EndPoints::branchBusy(QStringLiteral("7")), QStringLiteral("/store/branch/7/availability/busy"));
  EXPECT_EQ(EndPoints::branchResume(QStringLiteral("7")), QStringLiteral("/store/branch/7/availability/resume"));
  // An id can never add path segments or a query.
  EXPECT_EQ(EndPoints::branchBusy(QStringLiteral("../x?y=1")),
            QStringLiteral("/store/branch/..%2Fx%3Fy%3D1/availability/busy"));
}

TEST(AppInfoTest, BuiltInInformation)
{
  AppInfo info;
  const PackageInfo builtIn = AppInfo::builtInPackageInfo();
  EXPECT_FALSE(builtIn.version.isEmpty());
  EXPECT_FALSE(builtIn.appName.isEmpty());
  EXPECT_EQ(QCoro::waitFor(info.appName()), builtIn.appName);
  const QString v = QCoro::waitFor(info.versionWithBuild());
  // Compares only the beginning, because a build number may follow after a plus sign.
  EXPECT_TRUE(v.startsWith(builtIn.version));
}

TEST(AppInfoTest, VersionWithAndWithoutBuild)
{
  // An empty build number drops the plus sign as well, so the result is 1.0.27 with nothing behind
  // it.
  AppInfo withoutBuild{[]() -> QCoro::Task<PackageInfo> {
    co_return PackageInfo{QStringLiteral("Velmora"), QStringLiteral("1.0.27"), QString()};
  }};
  EXPECT_EQ(QCoro::waitFor(withoutBuild.versionWithBuild()), QStringLiteral("1.0.27"));
  AppInfo withBuild{[]() -> QCoro::Task<PackageInfo> {
    co_return PackageInfo{QStringLiteral("Velmora"), QStringLiteral("1.0.27"), QStringLiteral("41")};
  }};
  EXPECT_EQ(QCoro::waitFor(withBuild.versionWithBuild()), QStringLiteral("1.0.27+41"));
  EXPECT_EQ(QCoro::waitFor(withBuild.appName()), QStringLiteral("Velmora"));
}

TEST(AppInfoTest, LoadsOnceAndKeepsSuccess)
{
  // Counts the runs of the loader: the first call starts it and the six calls in the loop must be
  // served from what was kept.
  int loads = 0;
  AppInfo info{[&loads]() -> QCoro::Task<PackageInfo> {
    ++loads;
    co_return PackageInfo{QStringLiteral("A"), QStringLiteral("2.0"), QString()};
  }};
  EXPECT_EQ(QCoro::waitFor(info.versionWithBuild()), QStringLiteral("2.0"));
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(QCoro::waitFor(info.appName()), QStringLiteral("A"));
    EXPECT_EQ(QCoro::waitFor(info.versionWithBuild()), QStringLiteral("2.0"));
  }
  EXPECT_EQ(loads, 1);
}

// The root hands copies of its source to the parts that send the version:
// they share one load and what it kept, while a source made apart (another
// root's, a test's) loads and keeps its own.
TEST(AppInfoTest, CopiesShareTheLoadAndWhatItKeptAndAnotherSourceKeepsItsOwn)
{
  FakeClock clock;
  auto gate = std::make_shared<ClockTimer>();
  gate->setSingleShot(true);
  int loads = 0;
  // Captured variables live in the closure and not in the coroutine's own frame, so the loader
  // must stay alive while the load is suspended at the gate.
  AppInfo::Loader loader = [&loads, gate]() -> QCoro::Task<PackageInfo> {
    ++loads;
    co_await qCoro(gate.get(), &ClockTimer::timeout);
    co_return PackageInfo{QStringLiteral("Till"), QStringLiteral("4.2"), QStringLiteral("9")};
  };
  AppInfo root{loader};
  // The local copy is gone as soon as this lambda returns, while the load is still waiting. The
  // call therefore works on a copy captured by value, and the load must not depend on any single
  // copy staying alive.
  auto viaCopy = [&] {
    const AppInfo held = root;
    return vtest::start([held] { return held.versionWithBuild(); });
  }();
  auto viaRoot = vtest::start([&] { return root.versionWithBuild(); });
  // Started after both calls are under way, so each of them has joined the pending load before the
  // clock moves.
  gate->start(10);
  clock.advance(10);
  ASSERT_TRUE(vtest::finish(viaCopy));
  ASSERT_TRUE(vtest::finish(viaRoot));
  EXPECT_EQ(viaCopy->value, QStringLiteral("4.2+9"));
  EXPECT_EQ(viaRoot->value, QStringLiteral("4.2+9"));
  EXPECT_EQ(loads, 1);
  const AppInfo later = root;
  EXPECT_EQ(QCoro::waitFor(later.appName()), QStringLiteral("Till"));
  EXPECT_EQ(loads, 1) << "a copy made after the load reads what was kept";

  // Built from the same loader but not copied from root, so it shares nothing with it and raises
  // the count to 2. The gate is single-shot and has to be started again for this load.
  AppInfo other{loader};
  auto fresh = vtest::start([&] { return other.appName(); });
  gate->start(10);
  clock.advance(10);
  ASSERT_TRUE(vtest::finish(fresh));
  EXPECT_EQ(fresh->value, QStringLiteral("Till"));
  EXPECT_EQ(loads, 2);
}

namespace {
// The coroutine stores only the reference and the pointer, so both the AppInfo and the vector must
// outlive the task.
QCoro::Task<void> collectName(const AppInfo& info, std::vector<QString>* out) { out->push_back(co_await info.appName()); }
}  // namespace

TEST(AppInfoTest, ConcurrentCallersShareOneLoadAndAllGetTheValue)
{
  FakeClock clock;
  auto gate = std::make_shared<ClockTimer>();
  gate->setSingleShot(true);
  int loads = 0;
  AppInfo info{[&loads, gate]() -> QCoro::Task<PackageInfo> {
    ++loads;
    co_await qCoro(gate.get(), &ClockTimer::timeout);
    co_return PackageInfo{QStringLiteral("Shared"), QStringLiteral("1.2"), QString()};
  }};
  // The timer may be started before the callers here, because the fake clock does not move until
  // all four have asked.
  gate->start(100);
  std::vector<QString> got;
  std::vector<QCoro::Task<void>> tasks;
  for (int i = 0; i < 4; ++i) tasks.push_back(collectName(info, &got));
  clock.advance(100);
  ASSERT_TRUE(vtest::waitUntil([&] { return got.size() == 4; }));
  for (const QString& n : got) EXPECT_EQ(n, QStringLiteral("Shared"));
  EXPECT_EQ(loads, 1);
}

TEST(AppInfoTest, FailureGivesDashAndIsRetried)
{
  int loads = 0;
  AppInfo info{[&loads]() -> QCoro::Task<PackageInfo> {
    // An exception thrown in the coroutine reaches whoever awaits it. AppInfo turns it into a dash
    // but does not keep it, so the second call loads again and gets 3.1.
    if (++loads == 1) throw std::runtime_error("no package information");
    co_return PackageInfo{QStringLiteral("A"), QStringLiteral("3.1"), QString()};
  }};
  EXPECT_EQ(QCoro::waitFor(info.versionWithBuild()), QStringLiteral("-"));
  EXPECT_EQ(QCoro::waitFor(info.versionWithBuild()), QStringLiteral("3.1"));
  EXPECT_EQ(loads, 2);
}

TEST(AppInfoTest, TimeOutAfterThreeSecondsGivesDash)
{
  FakeClock clock;
  auto never = std::make_shared<ClockTimer>();  // never started: the load hangs
  int loads = 0;
  AppInfo info{[&loads, never]() -> QCoro::Task<PackageInfo> {
    ++loads;
    co_await qCoro(never.get(), &ClockTimer::timeout);
    co_return PackageInfo{};
  }};
  auto name = vtest::start([&] { return info.appName(); });
  auto version = vtest::start([&] { return info.versionWithBuild(); });
  // Tests the limit to the millisecond: one before it the caller is still waiting, and the next
  // one ends both calls.
  clock.advance(AppInfo::kLoadTimeoutMs - 1);
  EXPECT_FALSE(name->done);
  clock.advance(1);
  ASSERT_TRUE(vtest::finish(name));
  ASSERT_TRUE(vtest::finish(version));
  EXPECT_EQ(name->value, QStringLiteral("-"));
  EXPECT_EQ(version->value, QStringLiteral("-"));
  EXPECT_EQ(loads, 1);  // both callers shared one load
}

}  // namespace vel
