// First-run gates and the setup checklist flags.
#include <QAbstractItemModelTester>
#include <QCoroFuture>
#include <QSignalSpy>
#include <QCoroTask>
#include <QPromise>
#include <gtest/gtest.h>

#include "core/helpers/cache_helper.h"
#include "memory_prefs.h"
#include "core/helpers/caching_data.h"
#include "core/models/login_model.h"
#include "features/onboarding/domain/first_run_gates.h"
#include "features/onboarding/domain/setup_checklist.h"
#include "features/onboarding/presentation/gates/setup_checklist_card_model.h"
#include "features/onboarding/presentation/gates/setup_checklist_card_ports.h"
#include "test_support.h"

namespace vel {
using Json = nlohmann::ordered_json;

namespace {

// Blocks until the task ends: the body may write the test's locals.
template <class F>
void run(F body)
{
  vtest::resultOf(std::move(body));
}

// A scripted host that logs each step it is asked for. By default a shift is required, none is
// active, the back end knows of none and the pre-prompt is due but declined, so an untouched Host
// leads through the longest path.
struct Host {
  QStringList calls;
  bool needsShift = true, active = false, shown = true, due = true, yes = false;
  std::optional<Json> backendShift;

  FirstRunHost make()
  {
    FirstRunHost h;
    // The functions hold a pointer to this Host, so it must outlive the FirstRunHost made from it.
    // Changing a flag between two runs takes effect without calling make() again.
    h.mainScreenShown = [this] { return shown; };
    h.storeRequiresShift = [this] { return needsShift; };
    h.hasActiveShift = [this] { return active; };
    h.syncShiftFromBackend = [this]() -> QCoro::Task<std::optional<Json>> {
      calls << "sync";
      co_return backendShift;
    };
    h.showOpenShiftFirst = [this]() -> QCoro::Task<void> {
      calls << "sheet";
      co_return;
    };
    h.warnStaleShift = [this]() -> QCoro::Task<void> {
      calls << "stale";
      // Fails on purpose, to show that an error here does not stop the later gates. The
      // unreachable co_return makes the lambda a coroutine, so the exception travels inside the
      // task instead of leaving the call directly.
      throw std::runtime_error("ignored");
      co_return;
    };
    h.shouldShowPrePrompt = [this]() -> QCoro::Task<bool> { co_return due; };
    h.showPrePrompt = [this]() -> QCoro::Task<bool> {
      calls << "prompt";
      co_return yes;
    };
    h.requestPermission = [this]() -> QCoro::Task<void> {
      calls << "request";
      co_return;
    };
    h.snoozePrePrompt = [this]() -> QCoro::Task<void> {
      calls << "snooze";
      co_return;
    };
    return h;
  }
};

class FirstRunTest : public ::testing::Test {
 protected:
  vtest::MemoryPrefs prefs;
  void SetUp() override { prefs.initInMemory(); }
  void cacheStore(const char* storeId)
  {
    QFuture<bool> f = CachingData::cacheUserDataInfo(prefs, 
        LoginModel::fromJson(Json{{"user", {{"id", "1"}, {"store", {{"id", storeId}}}}}}));
    ASSERT_TRUE(vtest::waitUntil([&] { return f.isFinished(); }));
  }
  // The till's checklist, as the root makes it.
  SetupChecklist checklist{prefs};
  FirstRunGates gates;
};

TEST_F(FirstRunTest, GatesRunInOrderOncePerRun)
{
  Host h;
  run([&] { return gates.run(h.make()); });
  EXPECT_EQ(h.calls, (QStringList{"sync", "sheet", "stale", "prompt", "snooze"}));
  // The second run gets a new FirstRunHost, yet nothing is logged. What has already run is
  // remembered by the gates object, and only resetAfterSignOut clears it.
  h.calls.clear();
  run([&] { return gates.run(h.make()); });  // second main-screen start
  EXPECT_TRUE(h.calls.isEmpty());
  gates.resetAfterSignOut();  // a sign-out the cashier chose
  h.yes = true;
  run([&] { return gates.run(h.make()); });
  EXPECT_EQ(h.calls, (QStringList{"sync", "sheet", "stale", "prompt", "request"}));
}

TEST_F(FirstRunTest, ShiftGateCases)
{
  struct Case {
    bool needsShift, active;
    std::optional<Json> shift;
    QStringList expected;
  };
  // With no shift required, or one active on the till, the back end is not asked at all. Otherwise
  // its answer is accepted only with both a non-empty id and the status "open"; failing either,
  // the sheet is shown.
  const std::vector<Case> cases = {
      {false, false, std::nullopt, {}},
      {true, true, std::nullopt, {}},
      {true, false, Json{{"id", "s1"}, {"status", "open"}}, {"sync"}},
      {true, false, Json{{"id", ""}, {"status", "open"}}, {"sync", "sheet"}},
      {true, false, Json{{"id", "s1"}, {"status", "closed"}}, {"sync", "sheet"}},
  };
  for (const auto& k : cases) {
    // The gates run once, so without this reset each row after the first would log nothing. The
    // pre-prompt is switched off and "stale" removed to leave only the steps of the shift gate.
    gates.resetAfterSignOut();
    Host h;
    h.needsShift = k.needsShift;
    h.active = k.active;
    h.backendShift = k.shift;
    h.due = false;
    run([&] { return gates.run(h.make()); });
    h.calls.removeAll("stale");
    EXPECT_EQ(h.calls, k.expected);
  }
}

TEST_F(FirstRunTest, LeftMainScreenStopsTheGates)
{
  Host h;
  h.shown = false;
  run([&] { return gates.run(h.make()); });
  // The sync needs no screen and has already run. Whether the main screen is shown is looked at
  // after it, so no sheet or prompt opens over another screen.
  EXPECT_EQ(h.calls, (QStringList{"sync"}));
}

TEST_F(FirstRunTest, ChecklistWithoutStoreDoesNothing)
{
  run([this] { return checklist.activate(); });
  EXPECT_FALSE(checklist.isActive());
  // With no store the key ends in "-" instead of an id. Nothing is written under it, since such a
  // flag would be shared by every session without a store.
  EXPECT_EQ(checklist.key("active"), "setup_checklist_active_-");
  EXPECT_FALSE(prefs.getKeys().contains("setup_checklist_active_-"));
  EXPECT_EQ(checklist.changes(), 0);
}

TEST_F(FirstRunTest, ChecklistLifecycle)
{
  cacheStore("5");
  run([this] { return checklist.activate(); });
  EXPECT_TRUE(checklist.isActive());
  EXPECT_EQ(prefs.getDataBool("setup_checklist_active_5"), true);
  run([this] { return checklist.activate(); });  // once
  // Counts real changes, not calls: two activations make 1, and two first sales below bring it to
  // 2.
  EXPECT_EQ(checklist.changes(), 1);
  run([this] { return checklist.markFirstSale(); });
  run([this] { return checklist.markFirstSale(); });
  EXPECT_TRUE(checklist.firstSaleDone());
  EXPECT_EQ(checklist.changes(), 2);
  run([this] { return checklist.close(); });
  EXPECT_FALSE(checklist.isActive());
  run([this] { return checklist.activate(); });  // an empty menu later keeps it closed
  EXPECT_FALSE(checklist.isActive());
  // The same checklist object now reads other keys, because the key is built from the store signed
  // in at the time of reading. Store 5 keeps its closed flag under its own key.
  cacheStore("6");  // another store has its own flags
  EXPECT_FALSE(checklist.isActive());
  EXPECT_FALSE(checklist.firstSaleDone());
}

TEST_F(FirstRunTest, TheCardRowsFollowTheStepsWithoutAReset)
{
  cacheStore("s1");
  run([this] { return checklist.activate(); });
  SetupChecklistCardModel card;
  card.setChecklist(&checklist);
  auto* rows = card.rows();
  QAbstractItemModelTester tester(rows, QAbstractItemModelTester::FailureReportingMode::Fatal);
  ASSERT_EQ(rows->rowCount(), 5);
  const auto value = [rows](int row, const char* role) { return rows->data(rows->index(row), rows->roleOf(role)); };
  EXPECT_EQ(value(4, "key").toString(), "firstSale");
  EXPECT_FALSE(value(4, "done").toBool());
  // The optional step carries its mark.
  EXPECT_EQ(value(3, "key").toString(), "practice");
  EXPECT_TRUE(value(3, "shownLabel").toString().contains(QStringLiteral(" · ")));

  // Attached after the rows are filled, so it sees only what the sale causes. A reset would make
  // the view rebuild the whole list for one changed row.
  QSignalSpy resets(rows, &QAbstractItemModel::modelReset);
  run([this] { return checklist.markFirstSale(); });
  ASSERT_TRUE(vtest::waitUntil([&] { return value(4, "done").toBool(); }));
  // A finished step offers nothing more to do, so it loses both its tap and its action text.
  EXPECT_FALSE(value(4, "tappable").toBool());
  EXPECT_TRUE(value(4, "actionLabel").toString().isEmpty());
  EXPECT_EQ(resets.size(), 0);
  EXPECT_EQ(rows->rowCount(), 5);
}

// A till whose printer answer waits until the test lets it go.
class HeldChecklistTill final : public SetupChecklistCardPorts {
 public:
  bool productsLoaded() const override { return false; }
  QCoro::Task<bool> hasConfiguredPrinter() override
  {
    // Counted before the wait, so the test can see that the question was asked while its answer is
    // still held back.
    ++asked;
    if (hold) co_await gate.future();
    co_return true;
  }
  QCoro::Task<bool> notificationsGranted() override { co_return true; }
  QCoro::Task<void> requestNotifications() override { co_return; }
  QCoro::Task<void> openHardwareHub() override { co_return; }
  void addProducts(QQuickItem*) override {}
  bool hold = false;
  int asked = 0;
  QPromise<void> gate;
};

// A card built again (the main screen laid out for another width) shows
// the steps the last card learned while it asks afresh.
TEST_F(FirstRunTest, ARebuiltCardKeepsTheDoneStepsWhileItAsksAgain)
{
  cacheStore("s1");
  run([this] { return checklist.activate(); });
  HeldChecklistTill till;
  const auto done = [](SetupChecklistCardModel& card, const char* key) {
    auto* rows = card.rows();
    for (int i = 0; i < rows->rowCount(); ++i)
      if (rows->data(rows->index(i), rows->roleOf("key")).toString() == QLatin1String(key))
        return rows->data(rows->index(i), rows->roleOf("done")).toBool();
    return false;
  };
  {
    SetupChecklistCardModel first;
    first.setChecklist(&checklist);
    first.setTill(&till);
    ASSERT_TRUE(vtest::waitUntil([&] { return done(first, "printer") && done(first, "notifications"); }));
  }
  till.hold = true;
  till.gate.start();
  const int before = till.asked;
  SetupChecklistCardModel again;
  again.setChecklist(&checklist);
  again.setTill(&till);
  // The second card has now asked for the printer and its answer is held. Showing it as done at
  // this point can only rest on what the first card learned.
  ASSERT_TRUE(vtest::waitUntil([&] { return till.asked > before; }));
  EXPECT_TRUE(done(again, "printer"));
  EXPECT_TRUE(done(again, "notifications"));
  till.gate.finish();
  vtest::drainEvents();
  EXPECT_TRUE(done(again, "printer"));
}

TEST_F(FirstRunTest, ProgressIgnoresThePracticeRow)
{
  // Three steps are done. Adding practice does not complete the list, while adding the first sale
  // without practice does, so the optional row counts neither for nor against.
  SetupChecklistProgress p{true, true, true, false, false};
  EXPECT_EQ(p.done(), 3);
  EXPECT_FALSE(p.complete());
  p.practice = true;
  EXPECT_FALSE(p.complete());
  p.firstSale = true;
  p.practice = false;
  EXPECT_TRUE(p.complete());
}

}  // namespace

}  // namespace vel
