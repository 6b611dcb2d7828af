// The update check: the request on its own client, the reply -> outcome ->
// state table, the code-push service's period, guard and single flight, and
// the opener's https rule.
#include <QCoroTask>
#include <gtest/gtest.h>

#include "core/env/app_info.h"
#include "memory_prefs.h"
#include "core/helpers/cache_helper.h"
#include "core/time/clock.h"
#include "core/updates/app_update_cubit.h"
#include "core/updates/shorebird_update_service.h"
#include "fake_backend.h"
#include "fake_code_push_client.h"
#include "test_support.h"

namespace vel {
using Json = nlohmann::ordered_json;
using SK = AppUpdateState::Kind;

namespace {

QCoro::Task<PackageInfo> package77() { co_return PackageInfo{"Velmora", "2.5.0", "77"}; }
// The build is not a whole number, which the request test below expects to be sent as 0.
QCoro::Task<PackageInfo> packageOddBuild() { co_return PackageInfo{"Velmora", "2.5.0", "77-beta"}; }
QCoro::Task<PackageInfo> packageFails() {
  throw std::runtime_error("no package info");
  // Not reached, but a co_return is what makes this function a coroutine. Without it the exception
  // would leave the plain call instead of being kept in the task and rethrown where the task is
  // awaited.
  co_return PackageInfo{};
}

// Update API that answers from a script. The two failure modes are kept apart because they end
// differently: a transport error falls back to the code-push patch check, while an unreadable
// reply ends in the check-failed state.
class ScriptedApi : public AppUpdateApi {
 public:
  enum class Mode { reply, transport, unreadable };
  Mode mode = Mode::reply;
  Json body;
  std::vector<AppUpdateRequest> requests;
  QCoro::Task<AppUpdateResponse> checkForUpdate(AppUpdateRequest request) override {
    // Recorded before any throw, so a failed request is counted too, and an unchanged count means
    // that none was made.
    requests.push_back(request);
    if (mode == Mode::transport) throw AppUpdateTransportError("unreachable");
    if (mode == Mode::unreadable) throw AppUpdateReadError("Empty app-update response");
    co_return AppUpdateResponse::fromJson(body);
  }
};

class ScriptedUpdater : public AppUpdater {
 public:
  bool available = false;
  bool patchWaiting = false;
  bool throwOnCheck = false;
  bool downloadOk = true;
  bool isAvailable() const override { return available; }
  QCoro::Task<bool> checkForPatch() override {
    if (throwOnCheck) throw std::runtime_error("x");
    co_return patchWaiting;
  }
  // A download needs both flags, so an unavailable updater cannot report success even though
  // downloadOk starts as true.
  QCoro::Task<bool> downloadLatestPatch() override { co_return available && downloadOk; }
  // Without code push there is no number at all, which lets the HTTP test check that the query
  // item is left out.
  std::optional<int> currentPatchNumber() const override { return available ? std::optional<int>(4) : std::nullopt; }
};

AppUpdatePlatform testPlatform(AppInfo package = AppInfo{&package77}) {
  AppUpdatePlatform p;
  p.package = std::move(package);
  p.osVersion = [] { return std::optional<QString>("10.0.19045"); };
  p.localeName = [] { return std::optional<QString>("en_US"); };
  // No installer is known, which the request reports as download_page.
  p.installerId = [] { return std::optional<QString>(); };
  p.deviceModel = []() -> QCoro::Task<QString> { co_return QString("Till-9"); };
  return p;
}

// Runs one check to its end and returns the state it settled in. The states passed through on the
// way can only be seen by connecting to stateChanged beforehand.
AppUpdateState runCheck(AppUpdateCubit& cubit) {
  EXPECT_TRUE(vtest::finish(vtest::start([&] { return cubit.run(); })));
  return cubit.state();
}

TEST(AppUpdateCheck, ReplyToFinalStateTable) {
  // The default pair also fills in single languages: a reply with only Arabic text keeps the
  // English half of the default.
  const auto& D = UpdateMessages::upToDate();
  struct Case {
    const char* name;
    ScriptedApi::Mode mode;
    const char* reply;
    bool updaterAvailable;
    bool patchWaiting;
    bool downloadOk;
    SK state;
    QString link;
    UpdateMessages messages;
  };
  // The status picks the outcome, and an unknown or missing one goes by the link: with a link it
  // is LinkReady, without one up to date. Force counts only as a JSON true, so the text "true"
  // gives an ordinary store update. A message of the wrong type spoils the whole reply, which ends
  // as a failed check. When the server is unreachable, the updater alone decides, so a waiting
  // patch is still downloaded.
  const Case cases[] = {
      {"up to date, no messages", ScriptedApi::Mode::reply, R"({"status":"up_to_date"})", false, false, true,
       SK::AppUpdateUpToDateState, "", D},
      {"forced store update", ScriptedApi::Mode::reply, R"({"status":"store_update","force":true,"update_url":"https://dl/x"})",
       false, false, true, SK::AppUpdateForceReady, "https://dl/x", UpdateMessages::updateRequired()},
      {"force as text is not forced", ScriptedApi::Mode::reply,
       R"({"status":"store_update","force":"true","update_url":"https://dl/x"})", false, false, true,
       SK::AppUpdateStoreReady, "https://dl/x", UpdateMessages::newVersion()},
      {"store update without link", ScriptedApi::Mode::reply, R"({"status":"store_update"})", false, false, true,
       SK::AppUpdateStoreReady, "", UpdateMessages::newVersion()},
      {"other status with link", ScriptedApi::Mode::reply, R"({"status":"beta","update_url":"https://dl/b"})", false,
       false, true, SK::AppUpdateLinkReady, "https://dl/b", UpdateMessages::newVersion()},
      {"other status without link", ScriptedApi::Mode::reply, R"({"status":"beta"})", false, false, true,
       SK::AppUpdateUpToDateState, "", D},
      {"no status at all", ScriptedApi::Mode::reply, R"({"update_url":"https://dl/u"})", false, false, true,
       SK::AppUpdateLinkReady, "https://dl/u", UpdateMessages::newVersion()},
      {"patch without code push", ScriptedApi::Mode::reply, R"({"status":"patch_available","message_en":"Hi"})", false,
       false, true, SK::AppUpdatePatchFailed, "", UpdateMessages::patchNotPossible()},
      {"patch downloaded", ScriptedApi::Mode::reply, R"({"status":"patch_available","message_en":"Patch!"})", true,
       false, true, SK::AppUpdatePatchReady, "", {UpdateMessages::patchAvailable().ar, "Patch!"}},
      {"patch download fails", ScriptedApi::Mode::reply, R"({"status":"patch_available"})", true, false, false,
       SK::AppUpdatePatchFailed, "", UpdateMessages::patchNotPossible()},
      {"message_en is a number", ScriptedApi::Mode::reply, R"({"status":"up_to_date","message_en":5})", false, false,
       true, SK::AppUpdateCheckFailedState, "", UpdateMessages::checkFailed()},
      {"only the Arabic message", ScriptedApi::Mode::reply, R"({"status":"up_to_date","message_ar":"تمام"})", false,
       false, true, SK::AppUpdateUpToDateState, "", {"تمام", D.en}},
      {"empty body", ScriptedApi::Mode::unreadable, "", false, false, true, SK::AppUpdateCheckFailedState, "",
       UpdateMessages::checkFailed()},
      {"unreachable, no code push", ScriptedApi::Mode::transport, "", false, false, true, SK::AppUpdateUpToDateState, "", D},
      {"unreachable, patch waiting", ScriptedApi::Mode::transport, "", true, true, true, SK::AppUpdatePatchReady, "",
       UpdateMessages::patchAvailable()},
      {"unreachable, no patch", ScriptedApi::Mode::transport, "", true, false, true, SK::AppUpdateUpToDateState, "", D},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto api = std::make_shared<ScriptedApi>();
    api->mode = c.mode;
    // The transport and unreadable rows have an empty reply, which Json::parse would reject with
    // an exception. Their body is not used.
    if (*c.reply) api->body = Json::parse(c.reply);
    auto updater = std::make_shared<ScriptedUpdater>();
    updater->available = c.updaterAvailable;
    updater->patchWaiting = c.patchWaiting;
    updater->downloadOk = c.downloadOk;
    AppUpdateCubit cubit(std::make_shared<AppUpdateService>(api, updater, testPlatform()));
    QList<SK> seen;
    // Connected before the run, so that the first state, Checking, is caught as well.
    QObject::connect(&cubit, &CubitBase::stateChanged, [&] { seen << cubit.state().kind; });
    const AppUpdateState s = runCheck(cubit);
    // Names are compared instead of enum values, so a failure prints readable states.
    EXPECT_EQ(AppUpdateState::kindName(s.kind), AppUpdateState::kindName(c.state));
    EXPECT_EQ(s.link, c.link);
    EXPECT_EQ(s.messages, c.messages);
    // Stops here on an empty list, because first() needs at least one element.
    ASSERT_FALSE(seen.isEmpty());
    EXPECT_EQ(seen.first(), SK::AppUpdateChecking);
    // PatchReady must have passed through the download state. PatchFailed must have done so only
    // when an updater was there: without code push it is reached with no download to try.
    if (c.state == SK::AppUpdatePatchReady || (c.updaterAvailable && c.state == SK::AppUpdatePatchFailed)) {
      EXPECT_TRUE(seen.contains(SK::AppUpdateDownloadingPatch));
    }
  }
}

TEST(AppUpdateCheck, RequestValuesAndMissingPackageInfo) {
  auto api = std::make_shared<ScriptedApi>();
  api->body = Json::parse(R"({"status":"up_to_date"})");
  auto updater = std::make_shared<ScriptedUpdater>();
  updater->available = true;
  AppUpdateCubit cubit(std::make_shared<AppUpdateService>(api, updater, testPlatform(AppInfo{&packageOddBuild})));

  runCheck(cubit);
  ASSERT_EQ(api->requests.size(), 1u);
  QStringList q;
  for (const auto& [k, v] : api->requests[0].query()) q << k + "=" + v;
  // Compares the order of the items as well as their values. The patch number 4 is present because
  // the updater was made available above.
  EXPECT_EQ(q, (QStringList{"app=pos", "platform=windows", "version=2.5.0", "build=0", "os_version=10.0.19045",
                            "device_model=Till-9", "shorebird_patch=4", "install_source=download_page", "locale=en_US"}));

  AppUpdateCubit noPackage(std::make_shared<AppUpdateService>(api, updater, testPlatform(AppInfo{&packageFails})));
  EXPECT_EQ(runCheck(noPackage).kind, SK::AppUpdateCheckFailedState);
  // Still the one request from the first cubit: when the package info fails, the check ends before
  // the API is called.
  EXPECT_EQ(api->requests.size(), 1u);

  EXPECT_EQ(installSourceWireValueFor(QString("com.android.vending"), false), "google_play");
  EXPECT_EQ(installSourceWireValueFor(QString("com.apple.testflight"), false), "app_store");
  EXPECT_EQ(installSourceWireValueFor(QString("AppStore"), false), "app_store");
  // The true flag outranks the installer id: the same id that gives google_play above gives
  // download_page here.
  EXPECT_EQ(installSourceWireValueFor(QString("com.android.vending"), true), "download_page");
  EXPECT_EQ(installSourceWireValueFor(std::nullopt, false), "download_page");
}

TEST(AppUpdateCheck, HttpRequestGoesOutBareAndA500FallsBackToThePatchCheck) {
  vtest::MemoryPrefs prefs;
  vtest::FakeBackend backend;
  ASSERT_TRUE(backend.start());
  // The extra "latest" and "shorebird" objects must not disturb the reading of the reply.
  backend.reply("GET", "/api/home/app-update", 200,
                Json::parse(R"({"status":"store_update","update_url":"https://dl/x","latest":{"version":"3"},"shorebird":{}})"));
  auto api = std::make_shared<HttpAppUpdateApi>(backend.apiUrl());
  AppUpdateCubit cubit(std::make_shared<AppUpdateService>(api, std::make_shared<ScriptedUpdater>(), testPlatform()));
  EXPECT_EQ(runCheck(cubit).kind, SK::AppUpdateStoreReady);
  const auto req = backend.requestsTo("/api/home/app-update").first();
  EXPECT_EQ(req.query.queryItemValue("build"), "77");
  EXPECT_EQ(req.query.queryItemValue("app"), "pos");
  // This updater has no patch number, and the item is then left out of the query instead of being
  // sent empty.
  EXPECT_FALSE(req.query.hasQueryItem("shorebird_patch"));
  for (const char* h : {"Authorization", "X-Device-Id", "X-Branch-Id"}) EXPECT_FALSE(req.hasHeader(h)) << h;

  backend.reply("GET", "/api/home/app-update", 500, Json::object());
  // A 500 is handled like an unreachable server, not like a failed check. The default updater
  // offers no code push, so the fallback ends as up to date.
  EXPECT_EQ(runCheck(cubit).kind, SK::AppUpdateUpToDateState);
}

TEST(AppUpdateCheck, NoAnswerWithinEightSecondsFallsBackToThePatchCheck) {
  FakeClock clock;
  vtest::FakeBackend backend;
  ASSERT_TRUE(backend.start());
  backend.on("GET", "/api/home/app-update", [](const vtest::FakeRequest&) {
    // Were this reply accepted, the run would end in AppUpdateForceReady. The up-to-date state at
    // the end therefore shows that the timeout won.
    auto r = vtest::FakeResponse::json(200, Json::parse(R"({"status":"store_update","force":true,"update_url":"https://x"})"));
    r.delayMs = 3000;
    return r;
  });
  auto updater = std::make_shared<ScriptedUpdater>();
  AppUpdateCubit cubit(std::make_shared<AppUpdateService>(std::make_shared<HttpAppUpdateApi>(backend.apiUrl()), updater,
                                                          testPlatform()));
  auto run = vtest::start([&] { return cubit.run(); });
  // The clock may only be moved once the request is out. Advanced earlier, it could pass before
  // the timeout had been started, and the run would then wait for the late reply.
  ASSERT_TRUE(backend.waitForRequestsTo("/api/home/app-update", 1));
  clock.advance(HttpAppUpdateApi::kTimeoutMs);
  ASSERT_TRUE(vtest::finish(run));
  EXPECT_EQ(cubit.state().kind, SK::AppUpdateUpToDateState);
}

// A browser that notes what it was handed and opens it.
class NotingBrowser final : public SystemBrowser {
 public:
  QList<QUrl> opened;
  // Accepts whatever it is given, so a false from the opener means that the link was refused
  // before it reached the browser.
  bool openUrl(const QUrl& url) override {
    opened << url;
    return true;
  }
};

TEST(UpdateLinks, OnlyHttpsOrLoopbackHttpIsOpened) {
  auto browser = std::make_shared<NotingBrowser>();
  const QList<QUrl>& opened = browser->opened;
  LaunchUpdateUrlOpener opener(browser);
  // An https link may point to any host, while plain http is accepted only for the local machine.
  // Other schemes and text that is no link are refused, and so is an https link that carries a
  // user name and password.
  EXPECT_TRUE(opener.open("https://downloads.example/velmora.msi"));
  EXPECT_TRUE(opener.open("http://127.0.0.1:8080/velmora.msi"));
  EXPECT_TRUE(opener.open("http://localhost/x"));
  EXPECT_FALSE(opener.open("http://downloads.example/velmora.msi"));
  EXPECT_FALSE(opener.open("file:///C:/Windows/System32/cmd.exe"));
  EXPECT_FALSE(opener.open("javascript:alert(1)"));
  EXPECT_FALSE(opener.open("not a link"));
  EXPECT_FALSE(opener.open("https://user:pw@downloads.example/x"));
  // Exactly the three accepted links were handed over, so a refused one is not passed on to the
  // browser.
  EXPECT_EQ(opened.size(), 3);
}

class CodePushTest : public ::testing::Test {
 protected:
  vtest::MemoryPrefs prefs;
  void SetUp() override {
    client = std::make_shared<utest::FakeCodePushClient>();
    codePush = std::make_unique<ShorebirdUpdateService>(client);
  }
  // Goes through the pointer on each call, so a test that replaces codePush gets the new service.
  ShorebirdUpdateService& service() { return *codePush; }
  // Runs a task to its end. A task can be moved but not copied, so it sits behind a shared_ptr to
  // keep the lambda copyable; the lambda moves it out and can therefore run it only once. A failed
  // ASSERT here leaves this helper, not the calling test.
  void await(QCoro::Task<void> task) {
    auto shared = std::make_shared<QCoro::Task<void>>(std::move(task));
    ASSERT_TRUE(vtest::finish(vtest::start([shared] { return std::move(*shared); })));
  }
  // Shared with the service, so a test can change the script and read the counters while the
  // service is using it.
  std::shared_ptr<utest::FakeCodePushClient> client;
  // The till's code-push service, as the root makes it, over the fake client.
  std::unique_ptr<ShorebirdUpdateService> codePush;
};

TEST_F(CodePushTest, ABuildWithoutCodePushDoesNothing) {
  // Built without a client. Each call must then give a quiet negative answer (no timer, no patch
  // number, no patch available) instead of failing.
  codePush = std::make_unique<ShorebirdUpdateService>();
  await(service().start());
  EXPECT_FALSE(service().hasTimer());
  EXPECT_FALSE(service().patchNumber());
  auto available = vtest::start([&] { return service().isPatchAvailable(); });
  ASSERT_TRUE(vtest::finish(available));
  EXPECT_EQ(available->value, false);
  ShorebirdAppUpdater updater{service()};
  EXPECT_FALSE(updater.isAvailable());
}

TEST_F(CodePushTest, StartReadsThePatchChecksOnceAndThenEvery1800Seconds) {
  FakeClock clock;
  client->current = 3;
  await(service().start());
  EXPECT_EQ(service().patchNumber(), 3);
  // Starting already includes a check; the timer only brings the later ones.
  EXPECT_EQ(client->checks, 1);
  EXPECT_TRUE(service().hasTimer());
  await(service().start());  // once per process
  EXPECT_EQ(client->checks, 1);
  // The fake client answers without suspending, so the timer's check has been counted by the time
  // advance() returns.
  clock.advance(ShorebirdUpdateService::kPeriodMs);
  EXPECT_EQ(client->checks, 2);
}

TEST_F(CodePushTest, SpacingGuardForcedRunsAndSingleFlight) {
  FakeClock clock;
  await(service().checkAndDownload());
  EXPECT_EQ(client->checks, 1);
  clock.advance(30000);
  await(service().checkAndDownload());
  EXPECT_EQ(client->checks, 1);  // 30 s after the last: skipped
  clock.advance(60000);
  await(service().checkAndDownload());
  EXPECT_EQ(client->checks, 2);  // 90 s after: runs
  // Only 10 s after the last run, which is less than the 30 s that were refused above, so force
  // alone lets this one through.
  clock.advance(10000);
  await(service().checkAndDownload(true));
  EXPECT_EQ(client->checks, 3);  // forced skips the spacing

  // From here the fake counts a check and then suspends until release fires, which keeps one check
  // open.
  client->holdChecks = true;
  clock.advance(120000);
  // A QCoro task starts running when it is called, so this check is in flight and counted as the
  // fourth before anything awaits it.
  auto running = service().checkAndDownload(true);
  EXPECT_TRUE(service().isChecking());
  // Force skips the spacing but not the single flight. If this call waited for the open check it
  // could not finish, because release has not fired yet.
  await(service().checkAndDownload(true));  // returns at once, no second check
  EXPECT_EQ(client->checks, 4);
  client->holdChecks = false;
  // Has to come after the check has suspended on the signal: an emission with nobody waiting would
  // be lost and the check would stay open.
  emit client->release.fired();
  await(std::move(running));
  EXPECT_FALSE(service().isChecking());
}

TEST_F(CodePushTest, RestartRequiredSetsTheFlagWithoutADownloadAndErrorsKeepFlags) {
  client->current = 2;
  client->next = 3;
  // The patch is already in place and needs only a restart, so the flag is set without calling
  // update().
  client->status = CodePushClient::UpdateStatus::restartRequired;
  await(service().checkAndDownload(true));
  EXPECT_TRUE(service().restartReady());
  EXPECT_EQ(client->updates, 0);

  // The exception of the check must stay inside the service. The restart flag keeps its value, and
  // the checking flag is cleared, since a stuck one would make the single flight turn away later
  // checks.
  client->failCheck = true;
  await(service().checkAndDownload(true));
  EXPECT_TRUE(service().restartReady());
  EXPECT_FALSE(service().isChecking());

  client->failCheck = false;
  client->status = CodePushClient::UpdateStatus::outdated;
  // With no next patch, success has to come from a real download: update() in the fake sets next
  // to 2 + 1 = 3, and the updater then reports true.
  client->next.reset();
  ShorebirdAppUpdater updater{service()};
  auto ready = vtest::start([&] { return updater.downloadLatestPatch(); });
  ASSERT_TRUE(vtest::finish(ready));
  EXPECT_EQ(ready->value, true);
  EXPECT_EQ(client->updates, 1);
}

}  // namespace

}  // namespace vel
