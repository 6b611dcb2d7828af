/*
 * Runs the shift state machine, ShiftCubit, through real HTTP calls to a fake back end and checks
 * three things: the states it passes through, the requests it posts and what the guard keeps in
 * the preferences. Each test seeds the back end or the kept shift, starts the client, then makes
 * the machine, which begins from what is kept and goes on to ask the back end. Canned answers
 * queued with enqueue stand in for the routes' own where a test needs a refusal or an odd body.
 * Held answers freeze a call midway, so a second call, a close or a destruction can be tried
 * during it.
 */
#include <gtest/gtest.h>

#include <QCoroTask>
#include <nlohmann/json.hpp>

#include <memory>

#include "auth_routes.h"
#include "core/i18n/app_i18n.h"
#include "core/network/http_helper.h"
#include "fake_backend.h"
#include "features/shift/domain/shift_guard.h"
#include "features/shift/presentation/cubit/shift_cubit.h"
#include "memory_prefs.h"
#include "shift_routes.h"
#include "shift_test_run.h"
#include "test_support.h"

namespace vel {
namespace {

using CubitJson = nlohmann::ordered_json;
using CubitKind = ShiftStateKind;

// Counts how often the machine asks for the cart panel, which happens both on a fresh open and on
// joining a running shift. Its two decimals are what an opening cash of 200.555 is rounded to
// before it is sent.
struct CubitTill final : ShiftTill {
  int revealed = 0;
  void revealCartPanel() override { ++revealed; }
  int currencyDecimals() const override { return 2; }
};

// One till against its own fake back end: the cashier 102 signed in, the
// guard over the till's preferences, and the machine made when the test
// says, its states written down as they come.
struct CubitRig {
  CubitRig()
  {
    vtest::installAuthRoutes(backend);
    vtest::installShiftRoutes(backend);
    // The preferences answer through a future, so the write is waited for: the token has to be in
    // place before a test starts the client.
    prefs.putString(QStringLiteral("token"), QStringLiteral("demo-token-102")).waitForFinished();
    I18n::instance().setCurrentLanguage("en");
    vtest::setLanguage(prefs, QStringLiteral("en"));
  }
  // An environment variable belongs to the whole process, so it is removed here and does not reach
  // the tests that run after this one.
  ~CubitRig() { qunsetenv("VELMORA_API_BASE_URL"); }
  ::testing::AssertionResult start() { return vtest::startClientOn(backend, http); }
  // The first state written down is the one the machine is in once made:
  // what is kept is shown before the back end is asked.
  void make()
  {
    // The machine takes up its first state while it is being constructed, before a listener can be
    // connected. That state is therefore written down by hand, and stateChanged supplies those
    // after it. Connecting first is not possible, and without the push each expected list would
    // lack its first entry.
    cubit = std::make_unique<ShiftCubit>(guard, till);
    seen.push_back(cubit->state().kind);
    // Saved apart because the next state replaces the message: a damaged shift's warning is gone
    // once the machine moves on to none.
    firstMessage = cubit->state().message;
    QObject::connect(cubit.get(), &ShiftCubit::stateChanged, [this] { seen.push_back(cubit->state().kind); });
  }
  // The machine has settled on these states, in this order.
  ::testing::AssertionResult came(std::vector<CubitKind> kinds)
  {
    // Compares the full history since make(), not just the newest states, so a later call in the
    // same test has to repeat the earlier ones.
    if (!vtest::waitUntil([&] { return seen == kinds; }))
      return ::testing::AssertionFailure() << "states " << describe(seen);
    // Reaching the list is not enough. The events still queued are let through and the list is
    // compared again, so one state too many fails the test as well.
    vtest::drainEvents();
    if (seen != kinds) return ::testing::AssertionFailure() << "then " << describe(seen);
    return ::testing::AssertionSuccess();
  }
  static std::string describe(const std::vector<CubitKind>& kinds)
  {
    std::string out;
    // Kinds are printed as the enum's integer values, in the order they came.
    for (CubitKind k : kinds) out += std::to_string(int(k)) + " ";
    return out;
  }
  // A reference into the live machine, so what it shows changes with the next call. A test that
  // hands a block back to the machine copies it out first.
  const ShiftState& state() const { return cubit->state(); }
  QList<vtest::FakeRequest> posted(const QString& path) const { return backend.requestsTo(path, "POST"); }
  void seedShifts(const char* json) { backend.seed()["shifts"] = CubitJson::parse(json); }

  // The declaration order matters: http is built on prefs, repo on http, and guard on prefs and
  // repo. Destruction runs the other way, so the machine goes before the till and the guard it was
  // made with.
  vtest::FakeBackend backend;
  vtest::MemoryPrefs prefs;
  HttpHelper http{prefs};
  ShiftRepo repo{http};
  ShiftGuard guard{prefs, repo};
  CubitTill till;
  std::unique_ptr<ShiftCubit> cubit;
  std::vector<CubitKind> seen;
  std::optional<QString> firstMessage;
};

// Opened by 101 while 102 is signed in, so a close without a manager's PIN is refused.
const char* kOthersShift = R"([{"id": "7", "status": "open", "opening_cash": 100, "opened_by": 101}])";

// What the machine shows when the console opens, from what is kept and what
// the back end says.
TEST(ShiftCubitStart, TheKeptShiftAndTheBackEndsAnswer)
{
  struct Case {
    const char* name;
    // The raw text put under the guard's key before the machine is made; nullopt leaves the key
    // unset.
    std::optional<const char*> kept;
    std::optional<const char*> shifts;
    std::optional<CubitJson> current;  // a one-off answer to the current shift
    bool offline;
    std::vector<CubitKind> states;
  };
  // The state lists show two rules. A change is signalled even when the kind stays the same, hence
  // open twice for a kept shift that the back end confirms. A kept shift that is already closed
  // counts as no shift, so that case begins at initial and not at closed.
  const Case cases[] = {
      {"nothing anywhere", std::nullopt, std::nullopt, std::nullopt, false, {CubitKind::initial, CubitKind::none}},
      // Shown as kept, then as the back end has it.
      {"kept and still open", R"({"id": "7", "status": "open"})", kOthersShift, std::nullopt, false,
       {CubitKind::open, CubitKind::open}},
      {"kept, closed elsewhere", R"({"id": "7", "status": "open"})", std::nullopt, std::nullopt, false,
       {CubitKind::open, CubitKind::none}},
      {"kept, offline", R"({"id": "7", "status": "reconciliation"})", std::nullopt, std::nullopt, true,
       {CubitKind::reconciliation}},
      {"kept closed", R"({"id": "7", "status": "closed"})", std::nullopt, std::nullopt, true, {CubitKind::initial, CubitKind::none}},
      {"damaged", "[]", std::nullopt, std::nullopt, false, {CubitKind::corrupted, CubitKind::none}},
      {"counted on the back end", std::nullopt, R"([{"id": "9", "status": "reconciliation"}])", std::nullopt, false,
       {CubitKind::initial, CubitKind::reconciliation}},
      {"a closed one on the back end", std::nullopt, std::nullopt,
       CubitJson{{"shift", {{"id", "9"}, {"status", "closed"}}}}, false, {CubitKind::initial, CubitKind::none}},
      {"offline with nothing", std::nullopt, std::nullopt, std::nullopt, true, {CubitKind::initial, CubitKind::none}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CubitRig rig;
    // Has to come before make(), as the machine's first state is taken from what is kept.
    if (c.kept) rig.prefs.putString(ShiftGuard::kShiftKey, QString::fromUtf8(*c.kept)).waitForFinished();
    if (c.shifts) rig.seedShifts(*c.shifts);
    if (c.current) rig.backend.enqueue("GET", QStringLiteral("/api/store/shift/current"), vtest::FakeResponse::json(200, *c.current));
    ASSERT_TRUE(rig.start());
    // Stopped after the client was started, so the client is set up as usual and it is the
    // machine's own request that fails.
    if (c.offline) rig.backend.stop();
    rig.make();
    EXPECT_TRUE(rig.came(c.states));
    // The guard calls the state known once the back end has answered, whatever the answer was. A
    // kept shift shown offline leaves it unknown.
    EXPECT_EQ(rig.guard.stateKnown(), !c.offline);
    // When the back end says that no shift runs, the kept text must be gone too, or the next start
    // would show a dead shift. This covers the cases with nothing kept, with a shift closed
    // elsewhere and with damaged text.
    if (!c.offline && !c.current && c.states.back() == CubitKind::none) {
      EXPECT_FALSE(rig.prefs.getDataString(ShiftGuard::kShiftKey));
    }
  }

  // Offline, the damaged shift is reported, and there is no shift then.
  CubitRig rig;
  // Well-formed JSON can be damaged too: an empty id is treated like the array in the table above.
  rig.prefs.putString(ShiftGuard::kShiftKey, QStringLiteral(R"({"id": ""})")).waitForFinished();
  ASSERT_TRUE(rig.start());
  rig.backend.stop();
  rig.make();
  ASSERT_TRUE(rig.came({CubitKind::corrupted, CubitKind::none}));
  EXPECT_EQ(rig.firstMessage, QStringLiteral("Your shift session is corrupted. Please re-open your shift."));
  // The damaged text is dropped even though the back end could not be asked, so the same warning
  // does not come back at the next start.
  EXPECT_FALSE(rig.prefs.getDataString(ShiftGuard::kShiftKey));
}

TEST(ShiftCubitOpen, OpenJoinAndTheAnswersThatAreNoShift)
{
  CubitRig rig;
  ASSERT_TRUE(rig.start());
  // The three ids are what the open's answer reports as carried, read below as carriedOrders 3.
  rig.backend.seed()["carried_order_ids"] = CubitJson::array({"a", "b", "c"});
  rig.make();
  ASSERT_TRUE(rig.came({CubitKind::initial, CubitKind::none}));

  shifttest::run(rig.cubit->openShift(QStringLiteral("shift-open-k"), std::nullopt, *Decimal::parse("200.555")));
  ASSERT_TRUE(rig.came({CubitKind::initial, CubitKind::none, CubitKind::loading, CubitKind::open}));
  EXPECT_EQ(rig.state().carriedOrders, 3);
  EXPECT_EQ(rig.state().shift->id, QStringLiteral("shf-1"));
  // 200.555 goes out as 200.56: the amount is rounded to the till's two decimals, the half going
  // up.
  EXPECT_EQ(rig.posted(QStringLiteral("/api/store/shift/open"))[0].json()["opening_cash"], 200.56);
  EXPECT_EQ(rig.posted(QStringLiteral("/api/store/shift/open"))[0].header("Idempotency-Key"), "shift-open-k");
  EXPECT_EQ(rig.guard.current()->id, QStringLiteral("shf-1"));
  EXPECT_EQ(rig.till.revealed, 1);
  // Reading the flag also clears it, so the first call gives true and the second false.
  EXPECT_TRUE(rig.cubit->consumeJustOpened());
  EXPECT_FALSE(rig.cubit->consumeJustOpened());

  // Open again (another form, another key): the back end says one is open,
  // and the till joins it without counting it as just opened.
  shifttest::run(rig.guard.clear());
  // Clearing the guard makes the till forget shf-1 while the back end still has it open, which is
  // how this second open runs into a shift already there.
  shifttest::run(rig.cubit->openShift(QStringLiteral("shift-open-2"), QStringLiteral("Late"), Decimal(50)));
  ASSERT_TRUE(rig.came({CubitKind::initial, CubitKind::none, CubitKind::loading, CubitKind::open, CubitKind::loading, CubitKind::open}));
  EXPECT_EQ(rig.state().carriedOrders, 0);
  EXPECT_EQ(rig.state().shift->id, QStringLiteral("shf-1"));
  EXPECT_EQ(rig.guard.current()->id, QStringLiteral("shf-1"));
  // Joining reveals the cart panel as a fresh open does, so the count goes from 1 to 2, although
  // the shift is not counted as just opened.
  EXPECT_EQ(rig.till.revealed, 2);
  EXPECT_FALSE(rig.cubit->consumeJustOpened());

  // A refusal is an error state with the server's words.
  rig.backend.enqueue("POST", QStringLiteral("/api/store/shift/open"),
                      vtest::FakeResponse::json(422, {{"message", "The opening cash is too large."}}));
  shifttest::run(rig.cubit->openShift(QStringLiteral("shift-open-3"), std::nullopt, Decimal(1)));
  EXPECT_EQ(rig.state().kind, CubitKind::error);
  EXPECT_EQ(rig.state().message, QStringLiteral("The opening cash is too large."));

  // An answer with no shift id is not kept as the till's shift (the guard
  // would read it back as damaged): the back end is asked which runs.
  rig.seedShifts("[]");
  shifttest::run(rig.guard.clear());
  // Earlier steps have already asked for the current shift, so the check below is for exactly one
  // request more than this.
  const int syncs = int(rig.backend.requestsTo(QStringLiteral("/api/store/shift/current")).size());
  // The status says success but the body has no shift: the machine has to look at the content and
  // not just at the 201.
  rig.backend.enqueue("POST", QStringLiteral("/api/store/shift/open"), vtest::FakeResponse::json(201, {{"ok", true}}));
  shifttest::run(rig.cubit->openShift(QStringLiteral("shift-open-4"), std::nullopt, Decimal(1)));
  EXPECT_EQ(rig.state().kind, CubitKind::none);
  EXPECT_EQ(rig.backend.requestsTo(QStringLiteral("/api/store/shift/current")).size(), syncs + 1);
  EXPECT_FALSE(rig.prefs.getDataString(ShiftGuard::kShiftKey));
  EXPECT_FALSE(rig.cubit->consumeJustOpened());
}

// The count, a recount, and a close that the back end refuses twice (another
// cashier's shift, then its open order) before it goes through carrying
// the order.
TEST(ShiftCubitClose, TheCountTheRefusalsAndTheCarry)
{
  CubitRig rig;
  ASSERT_TRUE(rig.start());
  rig.seedShifts(kOthersShift);
  rig.backend.seed()["orders"] =
      CubitJson::parse(R"([{"id": "o1", "order_number": "null", "shift_id": "7", "status": "pending", "total_price": "30"}])");
  rig.make();
  ASSERT_TRUE(rig.came({CubitKind::initial, CubitKind::open}));
  const QString id = QStringLiteral("7");

  // The shift is still open and not in its count, so a recount gives false and posts nothing.
  EXPECT_FALSE(shifttest::run(rig.cubit->recount(id, QStringLiteral("r0"), Decimal(1))));
  EXPECT_TRUE(rig.posted(QStringLiteral("/api/store/shift/7/count")).isEmpty());

  shifttest::run(rig.cubit->reconcileShift(id, QStringLiteral("shift-count-1"), Decimal(90)));
  ASSERT_EQ(rig.state().kind, CubitKind::reconciliation);
  EXPECT_TRUE(rig.state().shift->isReconciliation());
  // Nothing was sold, so the expected cash is the opening float of 100, whatever was counted.
  EXPECT_EQ(ShiftCashTally::fromAny(rig.state().tally).expectedCash, Decimal(100));
  EXPECT_TRUE(rig.guard.inCount());

  // A recount whose answer has no tally keeps the tally and the message.
  rig.cubit->approvalCancelled(QStringLiteral("Not approved"));
  rig.backend.enqueue("POST", QStringLiteral("/api/store/shift/7/count"),
                      vtest::FakeResponse::json(200, {{"shift", {{"id", "7"}, {"status", "reconciliation"}, {"counted_cash", 95}}}}));
  // True tells the caller that the recount was taken. The counted cash moves from 90 to 95 while
  // the expected 100 stays from the earlier answer.
  EXPECT_TRUE(shifttest::run(rig.cubit->recount(id, QStringLiteral("r1"), Decimal(95))));
  EXPECT_EQ(rig.state().shift->countedCash, Decimal(95));
  EXPECT_EQ(ShiftCashTally::fromAny(rig.state().tally).expectedCash, Decimal(100));
  EXPECT_EQ(rig.state().message, QStringLiteral("Not approved"));

  shifttest::run(rig.cubit->closeShift(id, CubitJson{{"terminal", "T1"}}, QStringLiteral("shift-close-1"), Decimal(95)));
  ASSERT_EQ(rig.state().kind, CubitKind::reconciliation);
  // The refusal leaves the machine in the count and attaches a block with the closing cash and the
  // card reconciliation, so the approved close can send the same figures again.
  ASSERT_TRUE(rig.state().approval);
  EXPECT_EQ(rig.state().approval->closingCash, Decimal(95));
  EXPECT_EQ(rig.state().approval->cardReconciliation, CubitJson({{"terminal", "T1"}}));
  // The message left by the cancelled approval is cleared by the new attempt.
  EXPECT_EQ(rig.state().message, std::nullopt);
  // Copied because the calls below change the state that holds it.
  const ShiftCloseApprovalBlock approval = *rig.state().approval;

  // The returned text is what the approval dialog shows for a failed try. The block stays in the
  // state, so the manager can try again, here with a new key.
  const auto wrong = shifttest::run(rig.cubit->closeWithApproval(id, approval, QStringLiteral("101"), QStringLiteral("a1"), QStringLiteral("1111")));
  EXPECT_EQ(wrong, QStringLiteral("The manager PIN is wrong."));
  EXPECT_TRUE(rig.state().approval);

  // Approved, the close is refused for the open order: kept until the
  // approval dialog has gone and the console asks for it.
  const auto approved = shifttest::run(rig.cubit->closeWithApproval(id, approval, QStringLiteral("101"), QStringLiteral("a2"), QStringLiteral("2468")));
  // No text means that the approval was accepted, not that the shift is closed: the open order
  // still blocks it.
  EXPECT_EQ(approved, std::nullopt);
  EXPECT_TRUE(rig.state().approval);
  EXPECT_FALSE(rig.state().openOrders);
  rig.cubit->flushPendingOpenOrders();
  ASSERT_TRUE(rig.state().openOrders);
  const ShiftOpenOrdersBlock block = *rig.state().openOrders;
  ASSERT_EQ(block.orders.size(), 1u);
  // An order number sent as the text "null" is read as empty, so it never appears as a number.
  EXPECT_EQ(block.orders[0].orderNumber, QString());
  EXPECT_EQ(block.total, Decimal(30));
  // The block keeps the key and the approver of the accepted try, from which the carrying close is
  // built without asking the manager again.
  EXPECT_EQ(block.idempotencyKey, QStringLiteral("a2"));
  EXPECT_EQ(block.approverId, QStringLiteral("101"));
  EXPECT_FALSE(rig.state().approval);
  // A second flush has nothing pending and must leave the block already shown where it is.
  rig.cubit->flushPendingOpenOrders();
  EXPECT_TRUE(rig.state().openOrders);

  shifttest::run(rig.cubit->closeCarryingOpenOrders(id, block));
  ASSERT_EQ(rig.state().kind, CubitKind::closed);
  EXPECT_TRUE(rig.state().shift->isClosed());
  EXPECT_EQ(ShiftCashTally::fromAny(rig.state().zreport).expectedCash, Decimal(100));
  const auto closes = rig.posted(QStringLiteral("/api/store/shift/7/close"));
  // Four posts: the plain close, the wrong PIN, the approved one refused for the order, and the
  // one that carries it. The last has the key of the third with -carry added, so the back end sees
  // it as a request of its own.
  ASSERT_EQ(closes.size(), 4);
  EXPECT_EQ(closes[3].header("Idempotency-Key"), "a2-carry");
  EXPECT_EQ(closes[3].json(), CubitJson::parse(R"({"closing_cash": 95, "card_reconciliation": {"terminal": "T1"},
      "carry_open_orders": true, "supervisor_pin": "2468", "approver_id": "101"})"));
  EXPECT_EQ(rig.guard.current(), std::nullopt);

  // The Z-report opens over the closed view, which stays under it.
  const size_t before = rig.seen.size();
  shifttest::run(rig.cubit->fetchZreport(id));
  // Two states come from one fetch: zreportLoaded, which lets the viewer open, and then closed
  // again with the fetched report in it.
  ASSERT_EQ(rig.seen.size(), before + 2);
  EXPECT_EQ(rig.seen[before], CubitKind::zreportLoaded);
  EXPECT_EQ(rig.state().kind, CubitKind::closed);
  EXPECT_TRUE(rig.state().shift->isClosed());
  EXPECT_TRUE(rig.state().zreport.contains("summary"));
}

TEST(ShiftCubitClose, RefusalsOutsideTheCountAndAnAnswerWithoutItsReport)
{
  CubitRig rig;
  ASSERT_TRUE(rig.start());
  rig.seedShifts(kOthersShift);
  rig.make();
  ASSERT_TRUE(rig.came({CubitKind::initial, CubitKind::open}));
  // Refused for the manager while not counting: an error like any other.
  shifttest::run(rig.cubit->closeShift(QStringLiteral("7"), std::nullopt, QStringLiteral("c1"), Decimal(5)));
  // The same refusal gives an approval block during the count. From the open state there is no
  // count to return to, so it ends as an error with the server's words, and the guard still has
  // the shift.
  EXPECT_EQ(rig.state().kind, CubitKind::error);
  EXPECT_EQ(rig.state().message, QStringLiteral("Another cashier opened this shift: a manager must approve."));
  EXPECT_TRUE(rig.guard.hasActiveShift());

  rig.backend.enqueue("POST", QStringLiteral("/api/store/shift/7/close"),
                      vtest::FakeResponse::json(200, {{"shift", {{"id", "7"}, {"status", "closed"}}}, {"closing_cash", 5}}));
  shifttest::run(rig.cubit->closeShift(QStringLiteral("7"), std::nullopt, QStringLiteral("c2"), Decimal(5)));
  ASSERT_EQ(rig.state().kind, CubitKind::closed);
  // With no report in the answer, the figures are taken from the answer's own top level, so the
  // closed view still has something to show.
  EXPECT_EQ(rig.state().zreport["closing_cash"], 5);
  EXPECT_FALSE(rig.guard.hasActiveShift());
}

TEST(ShiftCubitResume, BackToSellingAndItsFailures)
{
  CubitRig rig;
  ASSERT_TRUE(rig.start());
  rig.seedShifts(R"([{"id": "7", "status": "reconciliation", "opening_cash": 100, "opened_by": 102}])");
  rig.make();
  ASSERT_TRUE(rig.came({CubitKind::initial, CubitKind::reconciliation}));
  const QString id = QStringLiteral("7");

  rig.backend.enqueue("POST", QStringLiteral("/api/store/shift/7/resume"),
                      vtest::FakeResponse::json(503, CubitJson::object()));
  // The last argument picks the language of the failure text: false gives English, and true gives
  // Arabic further down. The text is both returned and put in the state, and the shift stays in
  // its count.
  const auto offline = shifttest::run(rig.cubit->resumeShift(id, false));
  EXPECT_EQ(offline, QStringLiteral("Couldn't go back to selling. Check the connection and try again."));
  EXPECT_EQ(rig.state().kind, CubitKind::reconciliation);
  EXPECT_EQ(rig.state().message, offline);

  // One at a time: the second, sent while the first waits, does nothing.
  rig.backend.enqueue("POST", QStringLiteral("/api/store/shift/7/resume"), [&](const vtest::FakeRequest& req) {
    vtest::FakeResponse r = vtest::FakeResponse::json(200, {{"shift", {{"id", "7"}, {"status", "open"}}}});
    // A held answer is not delivered until releaseHeld(), which keeps the first resume waiting
    // while the second is tried.
    r.held = true;
    (void)req;
    return r;
  });
  auto first = shifttest::start(rig.cubit->resumeShift(id, false));
  // Two, because the resume answered with 503 above was the first request to this path.
  ASSERT_TRUE(rig.backend.waitForRequestsTo(QStringLiteral("/api/store/shift/7/resume"), 2));
  const size_t before = rig.seen.size();
  // No text is returned here either, though nothing was done. The unchanged number of states shows
  // that the call was ignored and not run.
  EXPECT_EQ(shifttest::run(rig.cubit->resumeShift(id, false)), std::nullopt);
  EXPECT_EQ(rig.seen.size(), before);
  rig.backend.releaseHeld();
  ASSERT_TRUE(shifttest::finish(first));
  EXPECT_EQ(*first->value, std::nullopt);
  EXPECT_EQ(rig.state().kind, CubitKind::open);
  EXPECT_EQ(rig.state().carriedOrders, 0);
  EXPECT_TRUE(rig.guard.hasOpenShift());

  // A success whose shift is already closed is a failure to resume: the machine follows the status
  // in the body, moves to closed and returns the reason.
  rig.backend.enqueue("POST", QStringLiteral("/api/store/shift/7/resume"),
                      vtest::FakeResponse::json(200, {{"shift", {{"id", "7"}, {"status", "closed"}}}}));
  EXPECT_EQ(shifttest::run(rig.cubit->resumeShift(id, true)),
            QString::fromUtf8("الوردية دي اتقفلت خلاص، افتح وردية جديدة."));
  EXPECT_EQ(rig.state().kind, CubitKind::closed);
  // The 503, the held one and this one make three, so the ignored call never reached the back end.
  EXPECT_EQ(rig.backend.requestsTo(QStringLiteral("/api/store/shift/7/resume")).size(), 3);
}

// Once the console has gone, nothing more is shown; what reached the guard
// before stands.
TEST(ShiftCubitLife, NothingIsShownOnceTheConsoleWent)
{
  CubitRig rig;
  ASSERT_TRUE(rig.start());
  rig.make();
  ASSERT_TRUE(rig.came({CubitKind::initial, CubitKind::none}));
  rig.backend.enqueue("POST", QStringLiteral("/api/store/shift/open"), [&](const vtest::FakeRequest& req) {
    vtest::FakeResponse r = vtest::FakeResponse::json(
        201, {{"shift", {{"id", "s9"}, {"status", "open"}, {"opening_cash", req.json()["opening_cash"]}}}});
    r.held = true;
    return r;
  });
  auto opening = shifttest::start(rig.cubit->openShift(QStringLiteral("k"), std::nullopt, Decimal(10)));
  ASSERT_TRUE(rig.backend.waitForRequestsTo(QStringLiteral("/api/store/shift/open"), 1));
  // Closed while the open is still waiting, so its answer arrives at a machine that may no longer
  // show anything.
  rig.cubit->close();
  rig.backend.releaseHeld();
  ASSERT_TRUE(shifttest::finish(opening));
  EXPECT_EQ(rig.seen, (std::vector<CubitKind>{CubitKind::initial, CubitKind::none, CubitKind::loading}));
  // The shift does run on the back end by now, so the guard has to keep it, or the till would not
  // know of it the next time the console opens.
  EXPECT_EQ(rig.guard.current()->id, QStringLiteral("s9"));
  EXPECT_EQ(rig.till.revealed, 0);
  EXPECT_FALSE(rig.cubit->consumeJustOpened());

  // A machine destroyed while its call runs is let go of quietly.
  CubitRig other;
  ASSERT_TRUE(other.start());
  other.make();
  ASSERT_TRUE(other.came({CubitKind::initial, CubitKind::none}));
  other.backend.enqueue("GET", QStringLiteral("/api/store/shift/current"), [](const vtest::FakeRequest&) {
    vtest::FakeResponse r = vtest::FakeResponse::json(200, {{"shift", nullptr}});
    r.held = true;
    return r;
  });
  auto refreshing = shifttest::start(other.cubit->refreshCurrent());
  // The first request was the one sent as the machine was made; the second is the held refresh.
  ASSERT_TRUE(other.backend.waitForRequestsTo(QStringLiteral("/api/store/shift/current"), 2));
  // Destroys the machine while its coroutine is suspended on the held answer. The call still has
  // to finish once the answer is released, without reaching into the destroyed object.
  other.cubit.reset();
  other.backend.releaseHeld();
  EXPECT_TRUE(shifttest::finish(refreshing));
}

}  // namespace
}  // namespace vel
