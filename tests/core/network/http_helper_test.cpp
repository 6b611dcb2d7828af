// HttpHelper against the fake back end: the exact header set of every helper,
// the reply and error hooks, and the token refresh with its refusal rules.
#include <QCoroTask>
#include <QtCore/QTemporaryDir>
#include <gtest/gtest.h>

#include <map>

#include "core/env/app_info.h"
#include "memory_prefs.h"
#include "core/errors/failures.h"
#include "core/helpers/cache_helper.h"
#include "core/network/http_helper.h"
#include "core/routes/navigation.h"
#include "core/env/device_identity.h"
#include "core/session/session_end.h"
#include "core/network/store_sync_only.h"
#include "core/time/clock.h"
#include "fake_backend.h"
#include "features/offline_sync/domain/order_stamps.h"
#include "test_doubles.h"
#include "test_support.h"

namespace vel {
using Json = nlohmann::ordered_json;

namespace {

using vtest::testPackage;

// The JWT payload {"exp": exp} in a three-part token.
// The client's events with nothing but the paused-store flag and the test's
// package information.
struct PausedStoreEvents : HttpHelperEvents {
  // Keeps a reference to the flag, not a copy, so what the client marks is visible to the test at
  // once. The flag must outlive these events.
  explicit PausedStoreEvents(StoreSyncOnly& flag) : paused(flag) {}
  StoreSyncOnly* syncOnly() override { return &paused; }
  AppInfo appInfo() override { return AppInfo{&testPackage}; }
  StoreSyncOnly& paused;
};

// Builds a started client against a fake back end for each test, with a real session end behind
// it, so a test can judge a call by the requests sent, the stored keys, the navigation and the
// number of resets. Members are destroyed in reverse order of declaration, so their order here
// matters.
class HttpHelperTest : public ::testing::Test {
 protected:
  // Declared ahead of sessionEnd and http_, which are both built on it, so it exists before them
  // and goes after them.
  vtest::MemoryPrefs preferences;
  // The stamps the helper's answers note, as the root shares them.
  std::shared_ptr<OrderStamps> stamps = std::make_shared<OrderStamps>();
  // The back end has to be running before its address can go into the environment, and the address
  // has to be there before the helper starts and takes its base URL.
  void SetUp() override
  {
    preferences.initInMemory();
    ASSERT_TRUE(backend.start());
    qputenv("VELMORA_API_BASE_URL", backend.apiUrl().toUtf8());
    // The paused-store flag, as the till's events carry it.
    freshHelper(std::make_shared<PausedStoreEvents>(paused));
    http().init();
    // Both values turn up some time after init() has returned. Without this wait a first request
    // could leave without them, and common() would dereference an empty device id.
    ASSERT_TRUE(vtest::waitUntil([this] { return http().deviceId() && http().appVersion(); }));
    // Counts every account reset (one per sign-out).
    sessionEnd->accountReset().addStep(AccountReset::Stage::newOrderAlerts, [this]() -> QCoro::Task<void> {
      // The count covers whole sign-outs, not failed calls: fifty refused requests that share one
      // sign-out add 1.
      ++resets;
      co_return;
    });
  }

  void TearDown() override
  {
    qunsetenv("VELMORA_API_BASE_URL");
  }

  // Refers to whichever helper is current. freshHelper() replaces it, so a reference taken before
  // that call must not be used after it.
  HttpHelper& http() { return *http_; }

  // A new helper with the given events and, as the till installs them, the
  // session layer and the order stamps; not started yet.
  void freshHelper(std::shared_ptr<HttpHelperEvents> events)
  {
    // The assignment destroys the previous helper together with its events, session port and
    // listeners, so everything below has to be installed again, and the caller still has to run
    // init().
    http_ = std::make_unique<HttpHelper>(preferences);
    http_->setEvents(std::move(events));
    // The Navigation pointer is an aliasing shared_ptr over an empty owner: it points at nav but
    // owns nothing, so releasing it never deletes the fixture's member. nav therefore has to
    // outlive the helper.
    http_->setSessionPort(
        std::make_shared<SessionEndPort>(sessionEnd, std::shared_ptr<Navigation>(std::shared_ptr<void>(), &nav)));
    http_->addReplyListener(std::make_shared<OrderStampNoter>(stamps));
  }

  template <class T>
  T wait(QCoro::Task<T> t)
  {
    // Runs an event loop until the task is done, so replies and timers are served meanwhile. Tests
    // that need several calls in flight use vtest::start() and vtest::finish() instead.
    return QCoro::waitFor(std::move(t));
  }

  void put(const char* key, const QString& value) { preferences.putString(QString::fromLatin1(key), value); }

  // The request's headers by lower-case name, without the ones Qt adds for
  // the transport itself.
  static std::map<std::string, std::string> appHeaders(const vtest::FakeRequest& r, bool dropLanguage = false)
  {
    std::map<std::string, std::string> out;
    for (const auto& [name, value] : r.headers) {
      // Names are compared and stored in lower case because HTTP header names do not depend on
      // case. The expected maps must be written in lower case too.
      const QByteArray n = name.toLower();
      if (n == "host" || n == "connection" || n == "accept-encoding" || n == "user-agent" || n == "content-length")
        continue;
      // Wanted for calls on the bare client, which sets no language of its own. For the other
      // calls the language is part of what is checked and must stay in.
      if (dropLanguage && n == "accept-language") continue;
      out[n.toStdString()] = value.toStdString();
    }
    return out;
  }

  // Needs the device id to be present already, as it is dereferenced without a check; SetUp()
  // waits for it. A test adds the headers of its own call on top of this set.
  std::map<std::string, std::string> common(const char* lang) const
  {
    return {{"x-app-type", "pos"},
            {"x-device-id", http_->deviceId()->toStdString()},
            {"accept", "application/json"},
            {"accept-language", lang},
            {"x-app-version", "2.5.0"},
            {"x-app-build", "77"},
            {"x-app-platform", "windows"},
            {"x-app-install-source", "download_page"}};
  }

  // Routes answering 200 to the token "good" and 401 to any other.
  void tokenGuardedRoute(const QString& path)
  {
    // The answer depends on the token alone, so one route serves both halves of a refresh: "Bearer
    // old" gets the 401 that sets it off, and the retry with "Bearer good" gets the 200.
    backend.on("*", path, [](const vtest::FakeRequest& r) {
      if (r.header("Authorization") == "Bearer good") return vtest::FakeResponse::json(200, Json{{"ok", true}});
      return vtest::FakeResponse::json(401, Json{{"message", "Unauthenticated."}});
    });
  }

  vtest::FakeBackend backend;
  vtest::RecordingNavigation nav;
  // The session end the client's port signs out through.
  std::shared_ptr<SessionEnd> sessionEnd = std::make_shared<SessionEnd>(preferences);
  // Shared by reference with the events inside http_, hence declared before it.
  StoreSyncOnly paused;
  int resets = 0;
  // Last, so it goes before what its events, session port and listeners
  // point at.
  std::unique_ptr<HttpHelper> http_;
};

// One row of the header table: what to store, which call to make and what must arrive.
struct HeaderCase {
  const char* name;
  // Run before call, since the stored language, branch, store and token decide the headers.
  std::function<void()> prefs;
  // A function rather than a ready task, so the request is created only after the row's
  // preferences and route are in place.
  std::function<QCoro::Task<HttpResult>()> call;
  const char* method;
  std::map<std::string, std::string> own;  // the helper's own headers on top of the common set
  // The language the request must carry, which is not always the stored one: a row that stores
  // nothing expects "ar", and the one that stores "fr" expects "en".
  const char* lang = "ar";
  // True for a call on the bare client: the expected set then starts empty instead of from
  // common(), and Accept-Language is left out of the comparison.
  bool bare = false;
};

// The root's wiring takes the client before the start-up has opened the
// store: nothing read then is the stored value. The helper's start, once
// the store is open, reads the chosen environment and the stored device id
// (never making a new one over it).
TEST(HttpHelperBeforeItsStore, ItsStartReadsTheStoredEnvironmentAndDeviceId)
{
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("prefs.sqlite"));
  {
    // Lives in its own block so that this cache is gone before the second one opens the same file.
    CacheHelper first;
    ASSERT_TRUE(vtest::futureResult(first.init(path)));
    ASSERT_TRUE(vtest::futureResult(first.putString(QStringLiteral("selected_env"), QStringLiteral("staging"))));
    ASSERT_TRUE(vtest::futureResult(first.putString(DeviceIdentity::kPrefKey, QStringLiteral("dev-stored"))));
  }
  // The two addresses differ only in the port, so the base URL read back tells which environment
  // was chosen.
  qputenv("VELMORA_API_BASE_URL", "http://127.0.0.1:9/api");
  qputenv("VELMORA_STAGING_API_BASE_URL", "http://127.0.0.1:8/api");
  CacheHelper prefs;
  // Built over a cache that has no file open yet, which is the order of events under test.
  HttpHelper http{prefs};
  (void)http.client();  // wired early
  ASSERT_TRUE(vtest::futureResult(prefs.init(path)));
  http.init();
  // The production address is set as well, so a helper that stuck to what it knew before the store
  // was open would give the other port here.
  EXPECT_EQ(http.baseUrl(), QStringLiteral("http://127.0.0.1:8/api")) << "the stored choice of staging";
  ASSERT_TRUE(vtest::waitUntil([&] { return http.deviceId().has_value(); }));
  EXPECT_EQ(http.deviceId(), QStringLiteral("dev-stored"));
  // Looks at the store and not just at the helper: an id made up during the early wiring must not
  // have been written over the stored one.
  EXPECT_EQ(prefs.getDataString(DeviceIdentity::kPrefKey), QStringLiteral("dev-stored"));
  // Environment variables belong to the whole process, so they are removed before later tests run.
  qunsetenv("VELMORA_API_BASE_URL");
  qunsetenv("VELMORA_STAGING_API_BASE_URL");
}

TEST_F(HttpHelperTest, EveryHelperSendsExactlyItsHeaderSet)
{
  // The received map has to equal the common set plus the row's own headers, so a header too many
  // fails a row just as a missing one does. A new default header on the client therefore has to be
  // added to common().
  const std::vector<HeaderCase> cases = {
      {"GET, nothing stored", [] {}, [this] { return http().getDataWithToken("t1", "/h"); }, "GET",
       {{"content-type", "application/json"}, {"authorization", "Bearer t1"}}},
      {"GET, French UI, branch and store",
       [this] {
         // The stored language is not passed through as it stands: a French UI asks the server for
         // "en".
         put("lang", "fr");
         put("branchId", "7");
         put("storeId", "3");
       },
       [this] { return http().getDataWithToken("t1", "/h"); }, "GET",
       {{"content-type", "application/json"}, {"authorization", "Bearer t1"}, {"x-branch-id", "7"}, {"x-store-id", "3"}},
       "en"},
      {"GET, empty branch stored: the helper sends it empty, the hook adds none",
       [this] {
         put("lang", "ar");
         put("branchId", "");
         put("storeId", "");
       },
       [this] { return http().getDataWithToken("t1", "/h"); }, "GET",
       {{"content-type", "application/json"}, {"authorization", "Bearer t1"}, {"x-branch-id", ""}}},
      {"GET without a token carries no Authorization", [this] { put("lang", "en"); },
       [this] { return http().getDataWithToken("", "/h"); }, "GET", {{"content-type", "application/json"}}, "en"},
      {"POST with token and an idempotency key", [this] { put("branchId", "9"); },
       [this] {
         // The extra headers are given per call and are expected next to the token and branch, not
         // in place of them.
         return http().postDataWithToken("t2", "/h", Json{{"a", 1}}, HttpHeaders{{"Idempotency-Key", "k-1"}});
       },
       "POST",
       {{"content-type", "application/json"}, {"authorization", "Bearer t2"}, {"x-branch-id", "9"},
        {"idempotency-key", "k-1"}}},
      {"postData without a token", [] {}, [this] { return http().postData(Json{{"email", "a@b.c"}}, "/h"); }, "POST",
       {{"content-type", "application/json"}, {"x-requested-with", "XMLHttpRequest"}}},
      {"postData with a token and a branch", [this] { put("branchId", "4"); },
       [this] { return http().postData(Json::object(), "/h", QStringLiteral("t3")); }, "POST",
       {{"content-type", "application/json"}, {"x-requested-with", "XMLHttpRequest"}, {"authorization", "Bearer t3"},
        {"x-branch-id", "4"}}},
      {"putData without a token; the branch comes from the hook", [this] { put("branchId", "5"); },
       [this] { return http().putData(Json::object(), std::nullopt, "/h"); }, "PUT",
       {{"content-type", "application/json"}, {"x-branch-id", "5"}}},
      {"deleteDataWithToken", [] {}, [this] { return http().deleteDataWithToken("t4", "/h"); }, "DELETE",
       {{"content-type", "application/json"}, {"authorization", "Bearer t4"}}},
      {"the stored-token shorthand", [this] { put("token", "stored"); }, [this] { return http().get("/h"); }, "GET",
       {{"content-type", "application/json"}, {"authorization", "Bearer stored"}}},
      {"deleteDataStandalone on the bare client", [this] { put("branchId", "8"); },
       [this] { return http().deleteDataStandalone("t5", "/h"); }, "DELETE",
       {{"authorization", "Bearer t5"}, {"accept", "application/json"}, {"x-app-type", "pos"}}, "ar", true},
  };

  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Starts every row from a new store, so a branch or token put by one row cannot show up in the
    // next. The expected device id is taken from the helper, which read it during SetUp().
    preferences.initInMemory();
    c.prefs();
    // Every row uses the same path, so without this the check for exactly one request would count
    // those of earlier rows.
    backend.clearRequests();
    backend.reply(c.method, "/api/h", 200, Json::object());
    ASSERT_TRUE(wait(c.call()).ok());
    const auto requests = backend.requestsTo("/api/h");
    ASSERT_EQ(requests.size(), 1);
    std::map<std::string, std::string> expected = c.bare ? std::map<std::string, std::string>{} : common(c.lang);
    // Assigning by key lets a row override a common header as well as add one. The branch "9" row,
    // for instance, ends with the eight common headers plus content type, token, branch and
    // idempotency key.
    for (const auto& [k, v] : c.own) expected[k] = v;
    // Qt itself adds an "Accept-Language" from the system locale when none is set.
    EXPECT_EQ(appHeaders(requests.first(), c.bare), expected);
  }
}

TEST_F(HttpHelperTest, StandaloneSignOutSendsAFormWithOnlyItsThreeHeaders)
{
  backend.reply("POST", "/api/auth/user/logout", 200, Json::object());
  // Stored only to show that the bare client does not pick it up: no X-Branch-Id is among the
  // headers expected below.
  put("branchId", "8");
  ASSERT_TRUE(wait(http().postDataStandalone(HttpFormBody{{{"mac_address", "02:aa"}, {"device_id", "d1"}}},
                                                  QStringLiteral("t6")))
                  .ok());
  const auto r = backend.requestsTo("/api/auth/user/logout").first();
  auto headers = appHeaders(r, true);
  // Checked by its start only, because the rest holds a boundary generated for the body. It is
  // then taken out so that the remaining headers can be compared exactly.
  EXPECT_TRUE(QByteArray::fromStdString(headers["content-type"]).startsWith("multipart/form-data"));
  headers.erase("content-type");
  headers.erase("mime-version");  // Qt's multipart body adds it
  EXPECT_EQ(headers, (std::map<std::string, std::string>{
                         {"authorization", "Bearer t6"}, {"accept", "application/json"}, {"x-app-type", "pos"}}));
  EXPECT_TRUE(r.body.contains("name=\"mac_address\""));
  EXPECT_TRUE(r.body.contains("02:aa"));
}

TEST_F(HttpHelperTest, NoRequestCarriesAnEarlierCallsTokenOrBranch)
{
  backend.reply("*", "/api/h", 200, Json::object());
  put("branchId", "1");
  // The first call carries both a token and a branch. The two after it go through different entry
  // points, the client directly and postData(), and must show that neither value stayed behind as
  // a default of the shared client.
  ASSERT_TRUE(wait(http().getDataWithToken("user-a", "/h")).ok());
  // With the branch still stored the request hook would rightly add it again, and the checks below
  // could not tell a stored branch from a leftover one.
  preferences.removeData("branchId");
  ASSERT_TRUE(wait(http().client().get("/h")).ok());
  ASSERT_TRUE(wait(http().postData(Json::object(), "/h")).ok());
  const auto requests = backend.requestsTo("/api/h");
  ASSERT_EQ(requests.size(), 3);
  EXPECT_EQ(requests[0].header("Authorization"), "Bearer user-a");
  // Starts at 1 because request 0 is the one that is meant to carry the token.
  for (qsizetype i = 1; i < requests.size(); ++i) {
    EXPECT_FALSE(requests[i].hasHeader("Authorization")) << i;
    EXPECT_FALSE(requests[i].hasHeader("X-Branch-Id")) << i;
  }
}

TEST_F(HttpHelperTest, RequestHookKeepsAChosenLanguageAndForcesTheAppType)
{
  backend.reply("GET", "/api/h", 200, Json::object());
  HttpRequestOptions o;
  o.path = "/h";
  // Each header meets a different rule of the hook: a language already set is kept, the app type
  // is overwritten, and an authorization with no token after "Bearer" is dropped.
  o.headers = HttpHeaders{{"Accept-Language", "de"}, {"X-App-Type", "kiosk"}, {"Authorization", "Bearer "}};
  ASSERT_TRUE(wait(http().client().send(o)).ok());
  const auto r = backend.requestsTo("/api/h").first();
  EXPECT_EQ(r.header("Accept-Language"), "de");
  EXPECT_EQ(r.header("X-App-Type"), "pos");
  EXPECT_FALSE(r.hasHeader("Authorization"));
}

TEST_F(HttpHelperTest, ReplyHookReportsAnswersEndsSyncOnlyAndNotesOrderStamps)
{
  // Extends the paused-store events instead of the plain ones, so the reply hook can still reach
  // the flag while the answers are counted.
  struct Counting : PausedStoreEvents {
    using PausedStoreEvents::PausedStoreEvents;
    int answers = 0;
    void apiAnswered() override { ++answers; }
  };
  const auto events = std::make_shared<Counting>(paused);
  // Swaps only the events of a helper that is already running; the order stamp listener installed
  // by freshHelper() stays and is needed further down.
  http().setEvents(events);
  backend.reply("POST", "/api/store/order/batch-sync", 200, Json::object());
  backend.reply("GET", "/api/store/shift/current", 200, Json::object());
  backend.reply("GET", "/api/store/orders", 200, Json::array());
  backend.reply("POST", "/api/store/order", 201,
                Json{{"order", Json{{"id", 42}, {"updated_at", "2026-01-01T10:00:00Z"}, {"status", "new"}}}});

  paused.markFrom(Json{{"code", "store_sync_only"}});
  ASSERT_TRUE(paused.isActive());
  // A success on this path or on the current shift says nothing about the store being open again,
  // so the mode must survive both. The order list is the first answer here that ends it.
  ASSERT_TRUE(wait(http().postDataWithToken("t", "/store/order/batch-sync", Json::array())).ok());
  ASSERT_TRUE(wait(http().getDataWithToken("t", "/store/shift/current")).ok());
  EXPECT_TRUE(paused.isActive());
  ASSERT_TRUE(wait(http().getDataWithToken("t", "/store/orders")).ok());
  EXPECT_FALSE(paused.isActive());

  ASSERT_TRUE(wait(http().postDataWithToken("t", "/store/order", Json::object())).ok());
  // The reply has the id as the number 42, while the stamps are looked up by its text form.
  ASSERT_TRUE(stamps->stampFor("42"));
  EXPECT_EQ(stamps->stampFor("42")->text, QStringLiteral("2026-01-01T10:00:00Z"));
  // Two calls that leave the mode on, one that ends it and one new order: each answer is reported
  // once.
  EXPECT_EQ(events->answers, 4);
}

TEST_F(HttpHelperTest, ErrorHookReportsFailuresAfterTheErrorReporter)
{
  QStringList log;
  class Reporter : public HttpInterceptor {
   public:
    explicit Reporter(QStringList* log) : log_(log) {}
    QCoro::Task<HttpResult> onError(TransportError e) override
    {
      *log_ << "reporter:" + transportErrorKindName(e.kind);
      // Returning the error unchanged passes it on, so the client's own hook still sees the
      // failure after the reporter.
      co_return e;
    }
    QStringList* log_;
  };
  struct Events : HttpHelperEvents {
    explicit Events(QStringList* log) : log_(log) {}
    std::shared_ptr<HttpInterceptor> errorReportingInterceptor() override { return std::make_shared<Reporter>(log_); }
    void apiFailed(bool cantConnect, const QUrl& url) override
    {
      *log_ << QStringLiteral("netstatus:%1:%2").arg(cantConnect).arg(url.host());
    }
    QStringList* log_;
  };
  freshHelper(std::make_shared<Events>(&log));
  // freshHelper() leaves the new helper unstarted, and the wait in SetUp() was for the one it
  // replaced.
  http().init();
  // With nothing listening any more the connection itself fails, so there is no HTTP status and
  // the failure counts as one of connecting.
  backend.stop();
  EXPECT_FALSE(wait(http().getDataWithToken("t", "/h")).ok());
  // The list fixes both the order and the number of entries. The flag is written as 1 by arg().
  EXPECT_EQ(log, (QStringList{"reporter:connectionError", "netstatus:1:127.0.0.1"}));
}

TEST_F(HttpHelperTest, UpgradeRequiredGoesToTheUpdateGate)
{
  struct Events : HttpHelperEvents {
    std::optional<Json> seen;
    void upgradeRequired(const Json& body) override { seen = body; }
  };
  const auto events = std::make_shared<Events>();
  http().setEvents(events);
  // Refers into the events object, which the local shared pointer keeps alive to the end of the
  // test.
  auto& seen = events->seen;
  backend.reply("GET", "/api/h", 426, Json{{"update_url", "https://example.invalid/app"}});
  const HttpResult r = wait(http().getDataWithToken("t", "/h"));
  ASSERT_FALSE(r.ok());
  // Telling the gate does not consume the error: the caller still gets the 426.
  EXPECT_EQ(r.error().status(), 426);
  ASSERT_TRUE(seen);
  EXPECT_EQ((*seen)["update_url"], "https://example.invalid/app");
}

TEST_F(HttpHelperTest, FiftyConcurrent401sCauseOneRefreshAndOneRetryEach)
{
  put("token", "old");
  tokenGuardedRoute("/api/data/:n");
  int refreshes = 0;
  backend.on("POST", "/api/auth/user/refresh", [&](const vtest::FakeRequest&) {
    ++refreshes;
    auto r = vtest::FakeResponse::json(200, Json{{"access_token", "good"}});
    // Holds the refresh open long enough for the other 401s to arrive while it is running, so they
    // have to join it.
    r.delayMs = 100;
    return r;
  });

  std::vector<vtest::StartedPtr<HttpResult>> results;
  // All fifty calls are started before any is waited for. Awaiting them one by one would let the
  // first refresh finish and leave nothing concurrent to test.
  for (int i = 0; i < 50; ++i)
    results.push_back(vtest::start([this, i] { return http().getDataWithToken("old", QStringLiteral("/data/%1").arg(i)); }));
  for (const auto& r : results) ASSERT_TRUE(vtest::finish(r, std::chrono::seconds(20)));

  EXPECT_EQ(refreshes, 1);
  for (const auto& r : results) EXPECT_TRUE(r->value->ok());
  for (int i = 0; i < 50; ++i) {
    const auto sent = backend.requestsTo(QStringLiteral("/api/data/%1").arg(i));
    // One send with the old token and one retry with the new one. A third would mean that a call
    // was retried twice.
    ASSERT_EQ(sent.size(), 2) << i;
    EXPECT_EQ(sent[0].header("Authorization"), "Bearer old");
    EXPECT_EQ(sent[1].header("Authorization"), "Bearer good");
  }
  // The new token must be stored too, not only used for the retries, or the next call would start
  // with the old one again.
  EXPECT_EQ(http().token(), QStringLiteral("good"));
  EXPECT_EQ(resets, 0);

  // The refresh itself went out on the bare client with exactly its headers.
  const auto refresh = backend.requestsTo("/api/auth/user/refresh").first();
  EXPECT_EQ(appHeaders(refresh, true), (std::map<std::string, std::string>{
                                           {"authorization", "Bearer old"},
                                           {"accept", "application/json"},
                                           {"x-app-type", "pos"},
                                           {"x-device-id", http_->deviceId()->toStdString()}}));
  // The refresh is identified by its headers alone; the POST has no body.
  EXPECT_TRUE(refresh.body.isEmpty());
}

TEST_F(HttpHelperTest, ARefusedRefreshEndsTheSessionOnceAndKeepsTheKeptKeys)
{
  put("token", "old");
  put("userdata", "{}");
  put("storeId", "3");
  put("offline_orders_queue_v1", "[{\"id\":1}]");
  put("pos_parked_carts_v1", "[1]");
  // The reason given to the data calls differs from the one the refresh gives below, so the test
  // can tell which of the two is kept.
  backend.reply("*", "/api/data/:n", 401, Json{{"code", "password_changed"}});
  int refreshes = 0;
  backend.on("POST", "/api/auth/user/refresh", [&](const vtest::FakeRequest&) {
    ++refreshes;
    return vtest::FakeResponse::json(401, Json{{"code", "refresh_expired"}});
  });

  std::vector<vtest::StartedPtr<HttpResult>> calls;
  for (int i = 0; i < 50; ++i)
    calls.push_back(vtest::start([this, i] { return http().getDataWithToken("old", QStringLiteral("/data/%1").arg(i)); }));
  for (const auto& c : calls) ASSERT_TRUE(vtest::finish(c, std::chrono::seconds(20)));

  EXPECT_EQ(refreshes, 1);
  // Every call learns of the same refusal, yet they must share one sign-out: one reset and, below,
  // one move to the login screen.
  EXPECT_EQ(resets, 1);
  EXPECT_EQ(nav.gone, QStringList{"/LoginScreen"});
  EXPECT_FALSE(preferences.getDataString("token"));
  EXPECT_FALSE(preferences.getDataString("userdata"));
  EXPECT_FALSE(preferences.getDataString("storeId"));
  // The queue and the parked carts must come through the sign-out byte for byte, while the token,
  // user data and store id above are removed. The device id stays as well.
  EXPECT_EQ(preferences.getDataString("offline_orders_queue_v1"), QStringLiteral("[{\"id\":1}]"));
  EXPECT_EQ(preferences.getDataString("pos_parked_carts_v1"), QStringLiteral("[1]"));
  EXPECT_TRUE(preferences.getDataString(DeviceIdentity::kPrefKey));
  // "refresh_expired" says less than the request's own refusal.
  ASSERT_TRUE(sessionEnd->pendingReason());
  EXPECT_EQ(sessionEnd->pendingReason()->messageKey, QStringLiteral("session.ended.passwordChanged"));
}

TEST_F(HttpHelperTest, ASpecificRefusalOfTheRefreshWins)
{
  put("token", "old");
  backend.reply("GET", "/api/h", 401, Json{{"code", "password_changed"}});
  // Unlike "refresh_expired", this code names a reason of its own, so it replaces the
  // "password_changed" of the first request. A 403 from the refresh is a refusal just like a 401.
  backend.reply("POST", "/api/auth/user/refresh", 403, Json{{"code", "session_revoked"}, {"message", "closed"}});
  EXPECT_FALSE(wait(http().getDataWithToken("old", "/h")).ok());
  ASSERT_TRUE(sessionEnd->pendingReason());
  EXPECT_EQ(sessionEnd->pendingReason()->messageKey, QStringLiteral("session.ended.credentialsChanged"));
  EXPECT_EQ(sessionEnd->pendingReason()->deviceState, DeviceStateKind::session);
  EXPECT_EQ(sessionEnd->pendingReason()->serverMessage, QStringLiteral("closed"));
}

TEST_F(HttpHelperTest, CredentialRefusalsNeitherRefreshNorSignOut)
{
  put("token", "old");
  backend.reply("*", "/api/auth/user/login", 401, Json{{"message", "bad"}});
  backend.reply("*", "/api/auth/user/employee-login", 401, Json::object());
  backend.reply("*", "/api/auth/user/phone/verify-otp", 401, Json::object());
  backend.reply("*", "/api/auth/user/pos-pin/verify", 401, Json{{"code", "invalid_pos_pin"}});
  backend.reply("*", "/api/store/h", 401, Json::object());
  // Set to refuse so that a refresh sent by mistake could not pass unnoticed: besides the request
  // count, it could cost the session.
  backend.reply("POST", "/api/auth/user/refresh", 401, Json{{"code", "refresh_expired"}});

  EXPECT_EQ(wait(http().postData(Json::object(), "/auth/user/login")).error().status(), 401);
  // Sends the stored token, so it is the path and not a missing token that keeps this 401 from
  // starting a refresh.
  EXPECT_EQ(wait(http().postData(Json::object(), "/auth/user/employee-login", QStringLiteral("old"))).error().status(),
            401);
  EXPECT_EQ(wait(http().postData(Json::object(), "/auth/user/phone/verify-otp")).error().status(), 401);
  // The code "invalid_pos_pin" marks this 401 as an answer about the PIN. The same path without
  // that code does go to the refresh, as the next two tests show.
  EXPECT_EQ(wait(http().postDataWithToken("old", "/auth/user/pos-pin/verify")).error().status(), 401);
  // A request that carried no token refuses nothing but itself.
  EXPECT_EQ(wait(http().getDataWithToken("", "/store/h")).error().status(), 401);

  EXPECT_TRUE(backend.requestsTo("/api/auth/user/refresh").isEmpty());
  EXPECT_EQ(resets, 0);
  EXPECT_EQ(http().token(), QStringLiteral("old"));
}

TEST_F(HttpHelperTest, PinPathWithAnUnreachableRefreshReadsAsAConnectionProblem)
{
  put("token", "old");
  backend.reply("POST", "/api/auth/user/pos-pin/verify", 401, Json{{"message", "Unauthenticated."}});
  // A 502 with an HTML page is no decision about the session, so it may not count as a refusal.
  backend.reply("POST", "/api/auth/user/refresh", 502, QByteArray("<html>bad gateway</html>"), "text/html");
  const HttpResult r = wait(http().postDataWithToken("old", "/auth/user/pos-pin/verify", Json{{"pin", "1234"}}));
  ASSERT_FALSE(r.ok());
  // The 401 is replaced here: passed on as it was, it would read like a rejected PIN although the
  // session could not be checked.
  EXPECT_EQ(r.error().kind, TransportErrorKind::connectionError);
  EXPECT_EQ(r.error().message, QStringLiteral("session refresh unavailable"));
  EXPECT_EQ(resets, 0);
  EXPECT_EQ(http().token(), QStringLiteral("old"));
}

TEST_F(HttpHelperTest, PinPathAfterARefusedRefreshPassesThe401AndStaysSignedIn)
{
  put("token", "old");
  backend.reply("POST", "/api/auth/user/pos-pin/verify", 401, Json::object());
  // The same refusal ends the session when an ordinary data call meets it. On the PIN path the
  // caller gets the original 401 and the token stays.
  backend.reply("POST", "/api/auth/user/refresh", 401, Json{{"code", "refresh_expired"}});
  const HttpResult r = wait(http().postDataWithToken("old", "/auth/user/pos-pin/verify"));
  EXPECT_EQ(r.error().status(), 401);
  EXPECT_EQ(resets, 0);
  EXPECT_EQ(http().token(), QStringLiteral("old"));
}

TEST_F(HttpHelperTest, ARetryAnswered401EndsTheSession)
{
  put("token", "old");
  // Answers 401 whatever the token, so the refresh succeeds and the retry with "new" is refused
  // all the same.
  backend.reply("GET", "/api/h", 401, Json::object());
  backend.reply("POST", "/api/auth/user/refresh", 200, Json{{"access_token", "new"}});
  const HttpResult r = wait(http().getDataWithToken("old", "/h"));
  EXPECT_EQ(r.error().status(), 401);
  // The first send and a single retry. A second 401 ends the session instead of starting another
  // refresh, which would otherwise go round for ever against this route.
  EXPECT_EQ(backend.requestsTo("/api/h").size(), 2);
  EXPECT_EQ(resets, 1);
  EXPECT_EQ(nav.gone, QStringList{"/LoginScreen"});
  EXPECT_FALSE(preferences.getDataString("token"));
}

TEST_F(HttpHelperTest, ARefreshThatFailsWithoutRefusalKeepsTheSession)
{
  put("token", "old");
  backend.reply("GET", "/api/h", 401, Json::object());
  // Answers that carry no new token are not a refusal either.
  for (auto refresh : {vtest::FakeResponse::raw(200, "<html>portal</html>", "text/html"),
                       vtest::FakeResponse::json(200, Json{{"error", "nope"}}),
                       vtest::FakeResponse::json(200, Json{{"access_token", ""}}),
                       vtest::FakeResponse::json(200, Json{{"access_token", 12345}}),
                       vtest::FakeResponse::raw(200, ""), vtest::FakeResponse::raw(500, "oops")}) {
    // Queues one answer for the refresh of this round. The stored token is still "old" after each
    // failed round, so the next one asks for a refresh again.
    backend.enqueue("POST", "/api/auth/user/refresh", refresh);
    const HttpResult r = wait(http().getDataWithToken("old", "/h"));
    // The caller sees the original 401 and not the refresh's own status, even in the round where
    // the refresh answers 500.
    EXPECT_EQ(r.error().status(), 401);
    EXPECT_EQ(r.failure().message, QStringLiteral("Session expired. Please sign in again."));
  }
  EXPECT_EQ(resets, 0);
  EXPECT_EQ(http().token(), QStringLiteral("old"));
}

TEST_F(HttpHelperTest, ARequestWithAnOlderTokenIsRetriedWithTheStoredOneWithoutARefresh)
{
  put("token", "good");
  tokenGuardedRoute("/api/h");
  // The token sent differs from the stored one, so the 401 only shows that this request was late.
  // It is sent again with the stored "good", and no refresh is spent on it.
  const HttpResult r = wait(http().getDataWithToken("stale", "/h"));
  ASSERT_TRUE(r.ok());
  EXPECT_TRUE(backend.requestsTo("/api/auth/user/refresh").isEmpty());
  EXPECT_EQ(backend.requestsTo("/api/h").last().header("Authorization"), "Bearer good");
}

TEST_F(HttpHelperTest, ARequestStartedDuringARefreshGoesOutWithTheNewToken)
{
  put("token", "old");
  tokenGuardedRoute("/api/first");
  tokenGuardedRoute("/api/second");
  backend.on("POST", "/api/auth/user/refresh", [](const vtest::FakeRequest&) {
    auto r = vtest::FakeResponse::json(200, Json{{"access_token", "good"}});
    // Leaves time to start the second request while the refresh is still unanswered.
    r.delayMs = 300;
    return r;
  });
  auto first = vtest::start([this] { return http().getDataWithToken("old", "/first"); });
  // Without this wait the second request could leave before the refresh begins and get a 401 of
  // its own, giving two sends instead of one.
  ASSERT_TRUE(vtest::waitUntil([this] { return http().refreshInFlight(); }));
  auto second = vtest::start([this] { return http().getDataWithToken("old", "/second"); });
  ASSERT_TRUE(vtest::finish(first));
  ASSERT_TRUE(vtest::finish(second));
  EXPECT_TRUE(first->value->ok());
  EXPECT_TRUE(second->value->ok());
  const auto sent = backend.requestsTo("/api/second");
  // A single send means the request was held back until the refresh ended, and its header was then
  // changed from the "old" it was called with.
  ASSERT_EQ(sent.size(), 1);
  EXPECT_EQ(sent.first().header("Authorization"), "Bearer good");
}

TEST_F(HttpHelperTest, ClosingTheSharedClientMidRefreshEndsItsWaitingRequestsAsCancelled)
{
  put("token", "old");
  tokenGuardedRoute("/api/a");
  tokenGuardedRoute("/api/b");
  auto slow = vtest::FakeResponse::json(200, Json{{"access_token", "good"}});
  // Ten minutes, far longer than the test runs, so only closing the client can end the two calls.
  slow.delayMs = 600000;
  backend.enqueue("POST", "/api/auth/user/refresh", slow);
  const auto a = vtest::start([this] { return http().get("/a"); });
  const auto b = vtest::start([this] { return http().get("/b"); });
  ASSERT_TRUE(backend.waitForRequestsTo("/api/auth/user/refresh", 1));
  // Request a or b starts the refresh, and the other has to have reached the back end too before
  // the client goes. Otherwise the test might close it on a call that was never sent.
  ASSERT_TRUE(backend.waitForRequestsTo("/api/b", 1));
  ASSERT_TRUE(http().refreshInFlight());
  // Destroys the client while the refresh is unanswered. Both waiting calls must still complete
  // with a result instead of hanging.
  delete &http().client();
  ASSERT_TRUE(vtest::finish(a));
  ASSERT_TRUE(vtest::finish(b));
  for (const auto& started : {a, b}) {
    // Finishing is not enough: the value must be set before it is read below.
    ASSERT_TRUE(started->value);
    const auto& r = started->value;
    ASSERT_FALSE(r->ok());
    EXPECT_EQ(r->error().kind, TransportErrorKind::cancel);
    EXPECT_EQ(r->failure().kind, FailureKind::cancelled);
  }
  // A cancelled refresh is not a refusal, so nobody is signed out.
  EXPECT_EQ(resets, 0);
}

TEST_F(HttpHelperTest, PinChangeRequiredOpensThePinScreenAtMostEveryThreeSeconds)
{
  // Time moves only through advance(), which makes the three-second limit exact.
  FakeClock clock;
  backend.reply("GET", "/api/h", 403, Json{{"code", "pin_change_required"}});
  wait(http().getDataWithToken("t", "/h"));
  // Puts the till back on an ordinary screen. Were it still on the PIN screen, that alone would
  // stop the next opening and the time limit would not be tested.
  nav.path = "/layoutScreen";
  // Only 2000 ms after the first opening, so the second refusal opens nothing.
  clock.advance(2000);
  wait(http().getDataWithToken("t", "/h"));
  EXPECT_EQ(nav.gone, QStringList{"/pinCodeScreen"});
  nav.path = "/layoutScreen";
  // 2000 + 1001 = 3001 ms since the first opening, just past the limit. The suppressed attempt in
  // between did not restart the count.
  clock.advance(1001);
  wait(http().getDataWithToken("t", "/h"));
  EXPECT_EQ(nav.gone, (QStringList{"/pinCodeScreen", "/pinCodeScreen"}));

  // On these screens the refusal opens nothing, even with 5000 ms gone by each time, so the count
  // stays at 2.
  for (const char* path : {"/pinCodeScreen", "/LoginScreen", "/splash"}) {
    nav.path = path;
    clock.advance(5000);
    wait(http().getDataWithToken("t", "/h"));
  }
  EXPECT_EQ(nav.gone.size(), 2);
}

TEST_F(HttpHelperTest, DeviceRefusalsEndTheSessionExceptOnSignIn)
{
  put("token", "t");
  backend.reply("POST", "/api/auth/user/login", 403, Json{{"code", "device_pending"}});
  // Sent with a token, so the exception rests on the sign-in path: the same code on a data call
  // ends the session below.
  EXPECT_EQ(wait(http().postData(Json::object(), "/auth/user/login", QStringLiteral("t"))).error().status(), 403);
  EXPECT_EQ(resets, 0);

  backend.reply("GET", "/api/h", 403, Json{{"code", "device_pending"}, {"message", "wait"}});
  EXPECT_EQ(wait(http().getDataWithToken("t", "/h")).error().status(), 403);
  EXPECT_EQ(resets, 1);
  ASSERT_TRUE(sessionEnd->pendingReason());
  EXPECT_EQ(sessionEnd->pendingReason()->deviceState, DeviceStateKind::pending);
  // The server's text is kept with the reason, beside the state derived from the code.
  EXPECT_EQ(sessionEnd->pendingReason()->serverMessage, QStringLiteral("wait"));
}

TEST_F(HttpHelperTest, StoreSyncOnlyRefusalStartsTheMode)
{
  backend.reply("POST", "/api/store/order", 403, Json{{"code", "store_sync_only"}});
  const HttpResult r = wait(http().postDataWithToken("t", "/store/order", Json::object()));
  // The refusal does two things: the caller gets a rejected result, and the flag shared with the
  // events is switched on. It does not end the session.
  EXPECT_EQ(r.failure().kind, FailureKind::rejected);
  EXPECT_TRUE(paused.isActive());
  EXPECT_EQ(resets, 0);
}

TEST_F(HttpHelperTest, TokenRotationFollowsTheJwtExpiry)
{
  const qint64 now = 1767261600;
  // The limit is one day, 86400 seconds: exactly that much left is still enough, one second less
  // is due, and a token already expired is due as well.
  EXPECT_FALSE(HttpHelper::tokenNeedsRotation(vtest::jwtWithExp(now + 86400), now));
  EXPECT_TRUE(HttpHelper::tokenNeedsRotation(vtest::jwtWithExp(now + 86399), now));
  EXPECT_TRUE(HttpHelper::tokenNeedsRotation(vtest::jwtWithExp(now - 10), now));
  // From here on the expiry cannot be read: no parts, too few parts, a payload that is not base64,
  // and an "exp" that is text. Such a token counts as due, since nothing shows that it is still
  // good.
  EXPECT_TRUE(HttpHelper::tokenNeedsRotation("opaque-token", now));
  EXPECT_TRUE(HttpHelper::tokenNeedsRotation("a.b", now));
  EXPECT_TRUE(HttpHelper::tokenNeedsRotation("a.!!!.c", now));
  EXPECT_TRUE(HttpHelper::tokenNeedsRotation("a." + QString::fromLatin1(QByteArray("{\"exp\":\"x\"}").toBase64(
                                                        QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals)) +
                                                 ".c",
                                             now));
  EXPECT_FALSE(HttpHelper::tokenNeedsRotation("", now));
}

TEST_F(HttpHelperTest, QuietRefreshRunsOnlyWhenTheTokenIsDueAndSwallowsErrors)
{
  // Set to the same instant the expiry times below are counted from, so the time left does not
  // depend on the real date.
  FakeClock clock(QDateTime::fromSecsSinceEpoch(1767261600, Qt::UTC));
  backend.reply("POST", "/api/auth/user/refresh", 200, Json{{"access_token", "rotated"}});
  // Seven days left is above the one-day limit, so no request may go out.
  put("token", vtest::jwtWithExp(1767261600 + 7 * 86400));
  wait(http().refreshSessionQuietly());
  EXPECT_TRUE(backend.requestsTo("/api/auth/user/refresh").isEmpty());

  // 3600 seconds left is under the limit of 86400, so this token is due.
  put("token", vtest::jwtWithExp(1767261600 + 3600));
  wait(http().refreshSessionQuietly());
  EXPECT_EQ(backend.requestsTo("/api/auth/user/refresh").size(), 1);
  EXPECT_EQ(http().token(), QStringLiteral("rotated"));

  backend.stop();
  // Has no readable expiry and so is due, which makes sure the refresh is really tried against the
  // stopped back end.
  put("token", "opaque");
  wait(http().refreshSessionQuietly());
  // The failed attempt must neither reach the caller as an error nor touch the stored token.
  EXPECT_EQ(http().token(), QStringLiteral("opaque"));
}

}  // namespace

}  // namespace vel
