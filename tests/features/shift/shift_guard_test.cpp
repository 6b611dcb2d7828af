/*
 * Runs a ShiftGuard over an in-memory preference store and a fake back end, and checks what it
 * reports, keeps and signals. Tests set up the store directly, act through persist, clear,
 * syncFromBackend or resume, and then compare the guard's answers with the text left in the store.
 * Two kept values drive the results: the shift's JSON under kShiftKey and the flag under
 * kStateKnownKey, which says whether the lack of a shift is a fact or just not known yet. Back end
 * answers come from a queue first and otherwise from the installed routes over the seeded data.
 */
#include <gtest/gtest.h>

#include <QCoroTask>
#include <QtTest/QSignalSpy>
#include <nlohmann/json.hpp>

#include "auth_routes.h"
#include "core/network/http_helper.h"
#include "fake_backend.h"
#include "features/shift/domain/shift_guard.h"
#include "memory_prefs.h"
#include "shift_routes.h"
#include "shift_test_run.h"
#include "test_support.h"

namespace vel {
namespace {

using GuardJson = nlohmann::ordered_json;

const QString kOpenShift = QStringLiteral(R"({"id": "s1", "status": "open", "opening_cash": 100})");

// The guard over a preference store of its own, the fake back end's shift
// routes behind it (started only where a test says so).
class ShiftGuardTest : public ::testing::Test {
 protected:
  void SetUp() override
  {
    vtest::installAuthRoutes(backend);
    vtest::installShiftRoutes(backend);
    prefs.putString(QStringLiteral("token"), QStringLiteral("demo-token-102")).waitForFinished();
  }
  // The environment belongs to the whole process, so the address is taken out after each test and
  // cannot reach the next one.
  void TearDown() override { qunsetenv("VELMORA_API_BASE_URL"); }
  // A failed ASSERT returns from this helper only; the calling test runs on with the failure
  // recorded.
  void startBackend() { ASSERT_TRUE(vtest::startClientOn(backend, http)); }
  // The client pointed at a back end that has stopped: no answer comes.
  void goOffline()
  {
    // The client needs an address before the back end goes away. A test can later bring the back
    // end up again on the same port and go on with the same client.
    startBackend();
    backend.stop();
  }
  void keep(const QString& text) { prefs.putString(ShiftGuard::kShiftKey, text).waitForFinished(); }
  void knowState() { prefs.putBool(ShiftGuard::kStateKnownKey, true).waitForFinished(); }
  // Reads the store and not the guard, so a test sees what was really written.
  std::optional<QString> kept() const { return prefs.getDataString(ShiftGuard::kShiftKey); }
  std::optional<ShiftEntity> sync()
  {
    return shifttest::run(guard.syncFromBackend());
  }
  QList<vtest::FakeRequest> shiftCalls() const
  {
    QList<vtest::FakeRequest> out;
    // Only shift paths are counted, so other requests to the fake back end do not disturb a test's
    // count.
    for (const auto& r : backend.requests())
      if (r.path.startsWith(u"/api/store/shift")) out << r;
    return out;
  }

  // The order of these members matters: each one is built from those above it and destroyed before
  // them. Moving the guard or the repo up would hand them objects that are not built yet.
  vtest::FakeBackend backend;
  vtest::MemoryPrefs prefs;
  HttpHelper http{prefs};
  ShiftRepo repo{http};
  ShiftGuard guard{prefs, repo};
};

// What the guard reports before and after it knows the state, read from
// what a restart finds kept.
TEST(ShiftGuardSituations, WhatARestartFindsKept)
{
  struct Case {
    const char* name;
    std::optional<const char*> kept;
    bool known;
    bool current, active, open, inCount, blocked, corrupt;
  };
  // In these rows payment is blocked exactly when the state is known and no shift is active. A
  // first start is not blocked although there is no shift; the same empty store with the known
  // flag set is. A corrupt text counts as no shift, and an object that parses but has no id, or an
  // empty one, is corrupt too.
  const Case cases[] = {
      {"first start", std::nullopt, false, false, false, false, false, false, false},
      {"empty text", "", true, false, false, false, false, true, false},
      {"an open shift", R"({"id": "s1", "status": "open"})", false, true, true, true, false, false, false},
      {"an open shift, known", R"({"id": "s1", "status": "open"})", true, true, true, true, false, false, false},
      {"after a sync without a shift", std::nullopt, true, false, false, false, false, true, false},
      {"in the count", R"({"id": "s1", "status": "reconciliation"})", true, true, true, false, true, false, false},
      {"a closed shift", R"({"id": "s1", "status": "closed"})", true, true, false, false, false, true, false},
      {"a list", "[]", true, false, false, false, false, true, true},
      {"an empty object", "{}", false, false, false, false, false, false, true},
      {"an empty id", R"({"id": ""})", true, false, false, false, false, true, true},
      {"not JSON", "{not json", false, false, false, false, false, false, true},
      {"a number for the status", R"({"id": "s1", "status": 5})", true, false, false, false, false, true, true},
      {"a number for a time", R"({"id": "s1", "opened_at": 7})", true, false, false, false, false, true, true},
      {"a capital status", R"({"id": "s1", "status": "Open"})", true, true, false, false, false, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    vtest::MemoryPrefs prefs;
    HttpHelper http{prefs};
    ShiftRepo repo{http};
    if (c.kept) prefs.putString(ShiftGuard::kShiftKey, QString::fromUtf8(*c.kept)).waitForFinished();
    if (c.known) prefs.putBool(ShiftGuard::kStateKnownKey, true).waitForFinished();
    {
      ShiftGuard fresh{prefs, repo};
      // current() is asked first, so the questions after it are answered once a damaged text has
      // already been dropped.
      EXPECT_EQ(fresh.current().has_value(), c.current);
      EXPECT_EQ(fresh.hasActiveShift(), c.active);
      EXPECT_EQ(fresh.hasOpenShift(), c.open);
      EXPECT_EQ(fresh.inCount(), c.inCount);
      EXPECT_EQ(fresh.stateKnown(), c.known);
      EXPECT_EQ(fresh.paymentBlockedNoShift(), c.blocked);
      EXPECT_EQ(fresh.activeShiftId(), c.active ? std::optional(QStringLiteral("s1")) : std::nullopt);
      // current() swallowed the report and the damaged text is gone.
      EXPECT_EQ(prefs.getDataString(ShiftGuard::kShiftKey).has_value(), c.kept.has_value() && !c.corrupt);
    }
    if (c.corrupt) {
      // Read the first time through loadValidated, the damage is reported
      // once, then there is nothing to report.
      vtest::MemoryPrefs again;
      // This needs a store of its own, because current() has already removed the damaged text from
      // the one above and loadValidated would find nothing to report.
      again.putString(ShiftGuard::kShiftKey, QString::fromUtf8(*c.kept)).waitForFinished();
      ShiftGuard fresh{again, repo};
      EXPECT_THROW(fresh.loadValidated(), CorruptShiftException);
      EXPECT_EQ(fresh.loadValidated(), std::nullopt);
      EXPECT_EQ(fresh.current(), std::nullopt);
      EXPECT_FALSE(again.getDataString(ShiftGuard::kShiftKey).has_value());
    }
  }
}

TEST_F(ShiftGuardTest, PersistAndClearTellTheirListenersOnceWritten)
{
  std::vector<std::optional<QString>> seen;
  // The listener reads the store at the moment of the signal. Finding the shift there, and nothing
  // after clear(), shows that the write comes before the signal; a listener may therefore read the
  // store straight away.
  QObject::connect(&guard, &ShiftGuard::changed, [&] { seen.push_back(kept()); });
  knowState();
  ShiftEntity shift = ShiftEntity::fromJson(GuardJson::parse(kOpenShift.toStdString()));
  shifttest::run(guard.persist(shift));
  ASSERT_EQ(seen.size(), 1u);
  ASSERT_TRUE(seen[0]);
  EXPECT_EQ(ShiftEntity::fromJson(GuardJson::parse(seen[0]->toStdString())), shift);
  EXPECT_EQ(GuardJson::parse(kept()->toStdString()), shift.toJson());
  // Persisting an equal shift again signals nothing, so the count stays at one and listeners are
  // not woken for no change.
  shifttest::run(guard.persist(shift));
  EXPECT_EQ(seen.size(), 1u);

  shifttest::run(guard.clear());
  ASSERT_EQ(seen.size(), 2u);
  EXPECT_EQ(seen[1], std::nullopt);
  EXPECT_EQ(guard.current(), std::nullopt);
  // Clearing does not make the state unknown. A known state without a shift is what blocks
  // payment, so the last two checks belong together.
  EXPECT_TRUE(guard.stateKnown());
  EXPECT_TRUE(guard.paymentBlockedNoShift());
}

// Offline, the kept shift stands and nothing is learned; only a good answer
// without a shift takes it away.
TEST_F(ShiftGuardTest, ASyncKeepsTheShiftUntilTheBackEndSaysThereIsNone)
{
  keep(kOpenShift);
  goOffline();
  const auto offline = sync();
  ASSERT_TRUE(offline);
  EXPECT_EQ(offline->id, QStringLiteral("s1"));
  EXPECT_FALSE(prefs.getDataBool(ShiftGuard::kStateKnownKey).has_value());
  EXPECT_TRUE(kept());
  EXPECT_FALSE(guard.paymentBlockedNoShift());

  // The same port as before, since the client still points there.
  ASSERT_TRUE(backend.start(backend.port()));
  // A queued answer serves one request. The 500 is used up by the next sync and teaches the guard
  // nothing: the shift stays and the state remains unknown.
  backend.enqueue("GET", QStringLiteral("/api/store/shift/current"),
                  vtest::FakeResponse::json(500, {{"message", "Server Error"}}));
  EXPECT_EQ(sync()->id, QStringLiteral("s1"));
  EXPECT_FALSE(guard.stateKnown());
  // A good status code is not enough: the number 5 as shift status cannot be read, and that is
  // treated like a failed request, not like "no shift".
  backend.enqueue("GET", QStringLiteral("/api/store/shift/current"),
                  vtest::FakeResponse::json(200, {{"shift", {{"id", "s1"}, {"status", 5}}}}));
  EXPECT_EQ(sync()->id, QStringLiteral("s1"));
  EXPECT_FALSE(guard.stateKnown());

  // The spy starts only now, so it counts this one sync. Taking the shift away and learning the
  // state together give a single signal.
  QSignalSpy told(&guard, &ShiftGuard::changed);
  // Nothing is queued any more, so the installed route answers from the seeded data, which holds
  // no shift at this point.
  EXPECT_EQ(sync(), std::nullopt);
  EXPECT_FALSE(kept());
  EXPECT_TRUE(guard.stateKnown());
  EXPECT_TRUE(guard.paymentBlockedNoShift());
  EXPECT_EQ(told.count(), 1);

  // The back end's shift is kept as it comes, whatever its status.
  backend.seed()["shifts"] = GuardJson::parse(R"([{"id": "9", "status": "reconciliation", "opening_cash": "50"}])");
  const auto counted = sync();
  ASSERT_TRUE(counted);
  EXPECT_TRUE(counted->isReconciliation());
  EXPECT_TRUE(guard.inCount());
  EXPECT_EQ(ShiftEntity::fromJson(GuardJson::parse(kept()->toStdString())), *counted);
}

TEST_F(ShiftGuardTest, AResumeIsOneAtATimeAndNeedsAnId)
{
  startBackend();
  backend.seed()["shifts"] = GuardJson::parse(R"([{"id": "9", "status": "reconciliation", "opened_by": 102}])");
  // An empty id is answered with success and no shift, before any request is made. The request
  // count further down relies on that.
  const auto empty = shifttest::run(guard.resume(QString()));
  ASSERT_TRUE(empty.ok());
  EXPECT_EQ(empty.value(), std::nullopt);

  // The first resume's answer waits; a second one meanwhile sends nothing.
  backend.enqueue("POST", QStringLiteral("/api/store/shift/9/resume"), [&](const vtest::FakeRequest&) {
    vtest::FakeResponse r = vtest::FakeResponse::json(200, {{"id", "9"}, {"status", "open"}});
    // A held answer stays in the back end until releaseHeld(), which keeps the first resume in
    // flight for as long as the test needs.
    r.held = true;
    return r;
  });
  auto first = shifttest::start(guard.resume(QStringLiteral("9")));
  // The second resume may begin only once the first has reached the back end; otherwise the test
  // would not show two of them overlapping.
  ASSERT_TRUE(backend.waitForRequestsTo(QStringLiteral("/api/store/shift/9/resume"), 1));
  const auto second = shifttest::run(guard.resume(QStringLiteral("9")));
  ASSERT_TRUE(second.ok());
  // Being busy is no error: the second caller gets success without a shift and has to tell that
  // apart from a real resume.
  EXPECT_EQ(second.value(), std::nullopt);
  EXPECT_EQ(backend.releaseHeld(), 1);
  ASSERT_TRUE(shifttest::finish(first));
  ASSERT_TRUE(first->value && first->value->ok());
  ASSERT_TRUE(first->value->value());
  EXPECT_TRUE(first->value->value()->isOpen());
  EXPECT_EQ(guard.current()->id, QStringLiteral("9"));
  EXPECT_TRUE(guard.stateKnown());
  // Three resumes were asked for and one request went out: the empty id and the overlapping call
  // sent none.
  EXPECT_EQ(shiftCalls().size(), 1);

  // An answer without a shift id keeps nothing; a failure is the caller's.
  backend.enqueue("POST", QStringLiteral("/api/store/shift/9/resume"), vtest::FakeResponse::json(200, {{"ok", true}}));
  const auto noId = shifttest::run(guard.resume(QStringLiteral("9")));
  ASSERT_TRUE(noId.ok());
  EXPECT_EQ(noId.value(), std::nullopt);
  backend.enqueue("POST", QStringLiteral("/api/store/shift/9/resume"),
                  vtest::FakeResponse::json(409, {{"message", "This shift is closed."}}));
  const auto refused = shifttest::run(guard.resume(QStringLiteral("9")));
  ASSERT_FALSE(refused.ok());
  EXPECT_EQ(refused.error().status(), 409);
  // Neither the answer without an id nor the 409 has touched the shift kept by the first resume.
  EXPECT_EQ(guard.current()->id, QStringLiteral("9"));
  // The flag is down again after each.
  EXPECT_TRUE(shifttest::run(guard.resume(QStringLiteral("9"))).ok());
}

TEST_F(ShiftGuardTest, TheStoreRuleComesFromTheSignedInUser)
{
  EXPECT_FALSE(guard.storeRequiresShift());
  // Writes the signed-in user's record with the store nested inside it. Nothing else is told, so
  // the changing answers below show that the guard follows the stored text each time it is asked.
  const auto signIn = [&](const GuardJson& store) {
    prefs.putString(QStringLiteral("userdata"),
                    QString::fromStdString(GuardJson{{"user", {{"id", 102}, {"store", store}}}}.dump()))
        .waitForFinished();
  };
  signIn({{"id", 1}, {"require_open_shift", true}});
  EXPECT_TRUE(guard.storeRequiresShift());
  signIn({{"id", 1}, {"require_open_shift", false}});
  EXPECT_FALSE(guard.storeRequiresShift());
  signIn(nullptr);
  EXPECT_FALSE(guard.storeRequiresShift());
  // Text that is not JSON counts as no rule and does not throw, just like a null store or no user
  // at all.
  prefs.putString(QStringLiteral("userdata"), QStringLiteral("{broken")).waitForFinished();
  EXPECT_FALSE(guard.storeRequiresShift());
  // The payment question does not ask the store.
  EXPECT_FALSE(guard.paymentBlockedNoShift());
}

}  // namespace
}  // namespace vel
