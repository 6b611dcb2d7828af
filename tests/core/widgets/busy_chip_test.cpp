// The branch busy chip against the fake back end: which entry it shows,
// its label, the resume timer and applying a change.
#include <gtest/gtest.h>

#include <QAbstractItemModelTester>
#include <QCoroFuture>
#include <QCoroTask>
#include <QQuickItem>
#include <QQuickWindow>
#include <nlohmann/json.hpp>

#include "client_start.h"
#include "memory_prefs.h"
#include "core/helpers/cache_helper.h"
#include "core/i18n/app_i18n.h"
#include "core/network/http_helper.h"
#include "core/network/net_status.h"
#include "core/session/store_capabilities.h"
#include "core/time/clock.h"
#include "core/widgets/busy_chip/busy_toggle_chip_state.h"
#include "core/widgets/notices/app_notice.h"
#include "fake_backend.h"
#include "test_support.h"

namespace vel {
using json = nlohmann::ordered_json;

namespace {

// The system link as the test sets it; unknown until then, so the monitor
// neither probes nor changes its mind by itself.
class TestLink final : public ConnectivitySource {
 public:
  bool start() override { return true; }
  std::optional<Status> status() const override { return std::nullopt; }
  void set(bool up) { emit statusChanged(up ? Status::ethernet : Status::none); }
};

class BusyChipTest : public ::testing::Test {
 protected:
  void SetUp() override {
    prefs.initInMemory();
    I18n::instance().setCurrentLanguage("en");
    auto l = std::make_unique<TestLink>();
    link = l.get();
    net.setConnectivitySource(std::move(l));
    ASSERT_TRUE(vtest::startClientOn(backend, http));
    put("token", "tok");
    put("branchId", "7");
    prefs.putBool("can_branch_busy_toggle", true).waitForFinished();
    window = std::make_unique<QQuickWindow>();
    root = new QQuickItem(window->contentItem());
    host.setHostItem(root);
    host.setGlobal(true);
  }
  void TearDown() override {
  }
  void put(const char* k, const char* v) { prefs.putString(k, v).waitForFinished(); }
  void serve(const json& entries) { backend.reply("GET", "/api/store/branch-busy", 200, json{{"data", entries}}); }
  int loads() const { return int(backend.requestsTo("/api/store/branch-busy", "GET").size()); }
  // A new chip, with its first load done.
  std::unique_ptr<BusyToggleChipState> chip() {
    auto c = std::make_unique<BusyToggleChipState>();
    c->setHttp(&http);
    c->setPrefs(&prefs);
    c->setProperty("context", QVariant::fromValue(root));
    c->setNet(&net);
    c->setCapabilities(&caps);
    c->setPeers(&peers);
    const int before = loads();
    clock.advance(0);
    vtest::waitUntil([&] { return loads() > before; });
    EXPECT_TRUE(vtest::waitUntil([&] { return !c->loadRunning(); }));
    return c;
  }
  static QString iso(const QDateTime& t) { return t.toUTC().toString(Qt::ISODate); }
  static QString hhmm(const QDateTime& t) { return t.toLocalTime().toString("HH:mm"); }

  FakeClock clock;
  vtest::MemoryPrefs prefs;
  HttpHelper http{prefs};
  NetStatus net{http};
  // The till's store capabilities and what its chips share, as the root
  // makes them.
  StoreCapabilities caps{http, prefs};
  BusyChipPeers peers;
  vtest::FakeBackend backend;
  std::unique_ptr<QQuickWindow> window;
  QQuickItem* root = nullptr;
  AppNoticeHostState host;
  TestLink* link = nullptr;
};

TEST_F(BusyChipTest, ShowsTheStoredBranchElseTheFirstAndNothingForAnEmptyList) {
  serve(json::array({{{"branch_id", 3}, {"busy_mode", "off"}},
                     {{"branch_id", 7}, {"busy_mode", "busy"}, {"busy_until", nullptr}}}));
  auto c = chip();
  ASSERT_TRUE(c->loaded());
  EXPECT_EQ(c->entry()->value("branch_id").toInt(), 7);
  EXPECT_EQ(c->label(), "Busy until cancelled");
  EXPECT_TRUE(c->showChip());
  EXPECT_EQ(backend.requestsTo("/api/store/branch-busy", "GET").last().header("Authorization"), "Bearer tok");

  put("branchId", "99");
  auto other = chip();
  EXPECT_EQ(other->entry()->value("branch_id").toInt(), 3);
  EXPECT_EQ(other->label(), "Accepting orders");

  serve(json::array());
  auto none = chip();
  EXPECT_FALSE(none->loaded());
  EXPECT_FALSE(none->showChip());
}

TEST_F(BusyChipTest, FollowsTheStoreCapabilitiesAndReachability) {
  serve(json::array({{{"branch_id", 7}, {"busy_mode", "off"}}}));
  auto c = chip();
  ASSERT_TRUE(c->loaded());
  int changes = 0;
  QObject::connect(c.get(), &BusyToggleChipState::changed, [&] { ++changes; });
  EXPECT_TRUE(c->listed());
  EXPECT_TRUE(c->showChip());

  // Not listed: the line shows, the chip stays.
  caps.applyFrom(json{{"capabilities", {{"listed", false}}}});
  EXPECT_GT(changes, 0);
  EXPECT_FALSE(c->listed());
  EXPECT_TRUE(c->showChip());
  // Online ordering off, or pausing refused: no chip. Pausing unreported
  // counts as allowed, so only an explicit refusal hides it.
  caps.applyFrom(json{{"capabilities", {{"online_ordering", {{"enabled", false}}}}}});
  EXPECT_FALSE(c->showChip());
  caps.applyFrom(json{{"capabilities", {{"online_ordering", true}}}});
  EXPECT_TRUE(c->showChip());
  caps.lockPosPause();
  EXPECT_FALSE(c->posPauseAllowed());
  EXPECT_FALSE(c->showChip());
  caps.applyFrom(json{{"capabilities", {{"pos_pause", {{"allowed", true}}}}}});
  EXPECT_TRUE(c->showChip());

  // Unreachable: the offline chip in place of the busy chip, and back.
  changes = 0;
  link->set(false);
  EXPECT_GT(changes, 0);
  EXPECT_FALSE(c->online());
  EXPECT_FALSE(c->showChip());
  link->set(true);
  net.reportApiAnswer();
  EXPECT_TRUE(c->online());
  EXPECT_TRUE(c->showChip());

  // A pinned value wins over the live one.
  c->setOnline(false);
  EXPECT_FALSE(c->online());
  EXPECT_TRUE(net.isOnline());
}

TEST_F(BusyChipTest, SendsNothingWithoutPermissionOrToken) {
  serve(json::array({{{"branch_id", 7}}}));
  prefs.putBool("can_branch_busy_toggle", false).waitForFinished();
  prefs.putBool("can_manage_availability", false).waitForFinished();
  BusyToggleChipState c;
  c.setHttp(&http);
  c.setPrefs(&prefs);
  QCoro::waitFor(c.load());
  prefs.putBool("can_manage_availability", true).waitForFinished();
  prefs.removeData("token").waitForFinished();
  QCoro::waitFor(c.load());
  EXPECT_EQ(loads(), 0);
  EXPECT_FALSE(c.loaded());
}

TEST_F(BusyChipTest, PausedUntilATimeFlipsBackWithOneNoticeAndReloads) {
  const QDateTime until = Clock::now().addSecs(3600);
  serve(json::array({{{"branch_id", "7"}, {"busy_mode", "paused"}, {"is_paused", true},
                      {"busy_until", iso(until).toStdString()}}}));
  auto a = chip();
  auto b = chip();
  EXPECT_EQ(a->label(), "Orders paused until " + hhmm(until));
  EXPECT_TRUE(a->resumeTimerActive());
  const int before = loads();
  clock.advance(3600 * 1000);
  EXPECT_TRUE(a->paused());
  clock.advance(1000);
  EXPECT_FALSE(a->busyActive());
  EXPECT_EQ(a->label(), "Accepting orders");
  ASSERT_EQ(host.shown().size(), 1);  // two chips, one notice
  EXPECT_EQ(host.shown()[0].text, "Taking orders again");
  EXPECT_TRUE(vtest::waitUntil([&] { return loads() >= before + 2; }));
}

TEST_F(BusyChipTest, NoResumeTimerFarAheadOrWithoutAnEndTime) {
  serve(json::array({{{"branch_id", 7}, {"busy_mode", "paused"}, {"is_paused", true},
                      {"busy_until", iso(Clock::now().addDays(3)).toStdString()}}}));
  auto far = chip();
  EXPECT_TRUE(far->paused());
  EXPECT_FALSE(far->resumeTimerActive());
  serve(json::array({{{"branch_id", 7}, {"busy_mode", "paused"}, {"is_paused", true}, {"busy_until", "soon"}}}));
  auto bad = chip();
  EXPECT_EQ(bad->label(), "Paused until cancelled");
  EXPECT_FALSE(bad->resumeTimerActive());
  // Only the exact value true pauses.
  serve(json::array({{{"branch_id", 7}, {"busy_mode", "busy"}, {"is_paused", "true"}}}));
  EXPECT_FALSE(chip()->paused());
}

TEST_F(BusyChipTest, AppliesAPresetWithItsFieldsAndShowsTheFirstPartOfTheMessage) {
  serve(json::array({{{"branch_id", 7}, {"busy_mode", "off"},
                      {"presets", json::array({{{"key", "p15"}, {"mode", "busy"}, {"label_en", "+15 min"},
                                                {"extra_prep_minutes", 15}},
                                               {{"key", "stop"}, {"mode", "paused"}, {"label_en", "Stop"},
                                                {"minutes", 30}, {"indefinite", false}},
                                               "not an object"})}}}));
  backend.reply("PUT", "/api/store/branch-busy/7", 200,
                json{{"data", {{"branch_id", 7}, {"busy_mode", "busy"}}}, {"message", "Busy mode on / تم"}});
  auto c = chip();
  auto* rows = c->presetRows();
  QAbstractItemModelTester tester(rows, QAbstractItemModelTester::FailureReportingMode::Fatal);
  ASSERT_EQ(rows->rowCount(), 1);  // the paused preset is not a row
  EXPECT_EQ(rows->data(rows->index(0), rows->roleOf("key")).toString(), "p15");
  EXPECT_EQ(rows->data(rows->index(0), rows->roleOf("title")).toString(), "+15 min");
  QCoro::waitFor(c->apply("p15"));
  const auto puts = backend.requestsTo("/api/store/branch-busy/7", "PUT");
  ASSERT_EQ(puts.size(), 1);
  EXPECT_EQ(puts[0].json(), (json{{"mode", "busy"}, {"extra_prep_minutes", 15}}));
  EXPECT_TRUE(c->busyActive());
  EXPECT_FALSE(c->applying());
  ASSERT_EQ(host.shown().size(), 1);
  EXPECT_EQ(host.shown()[0].text, "Busy mode on");

  QCoro::waitFor(c->apply("off"));
  EXPECT_EQ(backend.requestsTo("/api/store/branch-busy/7", "PUT").last().json(), (json{{"mode", "off"}}));
}

TEST_F(BusyChipTest, AFailedUpdateKeepsTheEntryAndShowsTheErrorAndOneUpdateRunsAtATime) {
  serve(json::array({{{"branch_id", 7}, {"busy_mode", "off"}}}));
  backend.reply("PUT", "/api/store/branch-busy/7", 500, json{{"message", "boom"}});
  auto c = chip();
  auto first = c->apply("off");
  EXPECT_TRUE(c->applying());
  QCoro::waitFor(c->apply("off"));  // ignored while the first runs
  QCoro::waitFor(std::move(first));
  EXPECT_EQ(backend.requestsTo("/api/store/branch-busy/7", "PUT").size(), 1);
  EXPECT_FALSE(c->applying());
  EXPECT_EQ(c->label(), "Accepting orders");
  ASSERT_EQ(host.shown().size(), 1);
  EXPECT_EQ(host.shown()[0].kind, NoticeKind::error);
  EXPECT_EQ(host.shown()[0].text, "Could not update the branch status, try again");
}

// A chip no view gave the helper asks the back end nothing: its loads keep
// what it shows and a change fails as an unanswered one does.
TEST_F(BusyChipTest, WithoutAHelperNothingIsSentAndAChangeFails) {
  serve(json::array({{{"branch_id", 7}, {"busy_mode", "busy"}}}));
  BusyToggleChipState bare;
  bare.setPrefs(&prefs);
  clock.advance(0);  // its first load
  QCoro::waitFor(bare.load());
  EXPECT_EQ(loads(), 0);
  EXPECT_FALSE(bare.loaded());

  auto c = chip();
  c->setHttp(nullptr);
  const int before = loads();
  QCoro::waitFor(c->load());
  EXPECT_EQ(loads(), before);
  ASSERT_TRUE(c->loaded()) << "the entry it held stays";
  QCoro::waitFor(c->apply("off"));
  EXPECT_TRUE(backend.requestsTo("/api/store/branch-busy/7", "PUT").isEmpty());
  EXPECT_FALSE(c->applying());
  EXPECT_EQ(c->label(), "Busy until cancelled");
  ASSERT_EQ(host.shown().size(), 1);
  EXPECT_EQ(host.shown()[0].kind, NoticeKind::error);
}

TEST_F(BusyChipTest, RefreshMakesEveryChipLoadAgainAndSoDoesTheTwoMinuteTimer) {
  serve(json::array({{{"branch_id", 7}}}));
  auto c = chip();
  const int before = loads();
  peers.refresh();
  EXPECT_TRUE(vtest::waitUntil([&] { return loads() == before + 1; }));
  clock.advance(BusyToggleChipState::kRefreshMs);
  EXPECT_TRUE(vtest::waitUntil([&] { return loads() == before + 2; }));
}

}  // namespace

}  // namespace vel
