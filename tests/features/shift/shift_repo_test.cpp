/*
 * Drives ShiftRepo over HTTP against a fake back end and checks both the result handed back and
 * the request that was sent. A test seeds shifts or queues an answer on the backend, runs a repo
 * task to its end, then reads the ShiftCall and the requests the backend recorded. The routes
 * change the backend's seed as shifts open and close, so the steps inside a test build on one
 * another and cannot be reordered. Idempotency keys tie the writes together: the same key and body
 * replay the first answer, while a changed body needs a new key.
 */
#include <gtest/gtest.h>

#include <QCoroTask>
#include <QRegularExpression>
#include <nlohmann/json.hpp>

#include "auth_routes.h"
#include "core/network/http_helper.h"
#include "fake_backend.h"
#include "features/shift/data/shift_repo.h"
#include "features/shift/presentation/cubit/shift_state.h"
#include "memory_prefs.h"
#include "shift_routes.h"
#include "shift_test_run.h"
#include "test_support.h"

namespace vel {
namespace {

using RepoJson = nlohmann::ordered_json;

// The demo cashier (102) signed in against the fake back end's shift routes.
class ShiftRepoTest : public ::testing::Test {
 protected:
  // The token write is waited for, so the first request of a test already finds it in prefs. A
  // failed ASSERT here keeps the test body from running.
  void SetUp() override
  {
    vtest::installAuthRoutes(backend);
    vtest::installShiftRoutes(backend);
    ASSERT_TRUE(vtest::startClientOn(backend, http));
    prefs.putString(QStringLiteral("token"), QStringLiteral("demo-token-102")).waitForFinished();
  }
  // The environment belongs to the whole process, so a value left set would reach the tests that
  // run after this one.
  void TearDown() override { qunsetenv("VELMORA_API_BASE_URL"); }

  // Blocks until the task has ended. One that hangs throws from shifttest::run after 20 seconds,
  // which gtest reports as a failure of the test.
  template <class T>
  T run(QCoro::Task<T> task)
  {
    return shifttest::run(std::move(task));
  }
  // The key is left to the caller, so a test can repeat it to get a replay or change it to make a
  // new attempt.
  ShiftCall<RepoJson> open(const QString& key, int cash)
  {
    return run(repo.openShift(key, Decimal(cash)));
  }
  ShiftCall<RepoJson> close(ShiftCloseRequest request)
  {
    return run(repo.closeShift(request));
  }
  // The kept shift of the seed with that id.
  RepoJson seeded(const char* id) const
  {
    // Gives a copy, so a caller has to ask again after each call that may change the shift. An
    // unknown id gives null, whose "status" compares unequal to the expected text and fails the
    // check without throwing.
    for (const auto& s : backend.seed().value("shifts", RepoJson::array()))
      if (s.value("id", RepoJson()) == id) return s;
    return {};
  }
  QList<vtest::FakeRequest> shiftRequests() const
  {
    // Refused requests count too; a call the repo turns down before sending leaves no entry. That
    // difference is what the path segment test measures.
    QList<vtest::FakeRequest> out;
    for (const auto& r : backend.requests())
      if (r.path.startsWith(u"/api/store/shift")) out << r;
    return out;
  }

  // The declaration order matters: http is built from prefs and repo from http, and they are
  // destroyed in the reverse order.
  vtest::FakeBackend backend;
  vtest::MemoryPrefs prefs;
  HttpHelper http{prefs};
  ShiftRepo repo{http};
};

// Another cashier's shift with one open order: the close is refused for the
// manager, then for the open order, and goes through carrying it; the next
// shift's open lists the carried order.
void seedOthersShift(vtest::FakeBackend& backend)
{
  // Opened by 101 while the client is signed in as 102, which is what makes the close need an
  // approval.
  backend.seed()["shifts"] = RepoJson::parse(R"([{"id": "7", "status": "reconciliation", "opening_cash": 100,
      "opened_by": 101, "movements": []}])");
  // o1 is the open order, with its price as text; o2 is completed and paid, so it must stay out of
  // the refusal's list and total.
  backend.seed()["orders"] = RepoJson::parse(R"([
      {"id": "o1", "order_number": 12, "shift_id": "7", "status": "pending", "total_price": "30.00"},
      {"id": "o2", "order_number": 13, "shift_id": "7", "status": "completed", "payment_status": "paid",
       "total_price": 20, "method": "cash"}])");
}

// One shift from opening to report. The drawer starts at 200 and takes a pay-in of 20, both
// pay-outs are refused, so 220 is expected; the 225 counted at the close leaves a variance of 5.
TEST_F(ShiftRepoTest, OpenCountResumeMovementsCloseAndTheZreport)
{
  // Having no shift is a successful call with an empty optional, not an error.
  const auto none = run(repo.fetchCurrent());
  ASSERT_TRUE(none.ok());
  EXPECT_EQ(none.value(), std::nullopt);

  const auto opened = open(QStringLiteral("shift-open-1"), 200);
  ASSERT_TRUE(opened.ok()) << opened.error().text().toStdString();
  const ShiftEntity shift = ShiftEntity::fromJson(opened.value()["shift"]);
  EXPECT_TRUE(shift.isOpen());
  EXPECT_EQ(shift.openingCash, Decimal(200));
  // value(0) gives a default request when nothing was recorded, so a missing POST fails the checks
  // below and does not index out of range.
  const vtest::FakeRequest sent = backend.requestsTo(QStringLiteral("/api/store/shift/open"), "POST").value(0);
  EXPECT_EQ(sent.json(), RepoJson({{"opening_cash", 200}}));
  EXPECT_EQ(sent.header("Idempotency-Key"), "shift-open-1");

  const auto current = run(repo.fetchCurrent());
  ASSERT_TRUE(current.ok() && current.value());
  EXPECT_EQ(ShiftEntity::fromJson(*current.value()).id, shift.id);

  // The count of 180 moves the shift to reconciliation but does not touch the expected cash, which
  // stays at the opening 200.
  const auto counted = run(repo.reconcileShift(shift.id, QStringLiteral("shift-count-1"), Decimal(180)));
  ASSERT_TRUE(counted.ok());
  EXPECT_TRUE(ShiftEntity::fromJson(counted.value()["shift"]).isReconciliation());
  EXPECT_EQ(ShiftCashTally::fromAny(counted.value()).expectedCash, Decimal(200));

  // Resuming takes the shift from reconciliation back to open. No key is passed, so the repo makes
  // its own and the test can check just its shape.
  const auto resumed = run(repo.resumeShift(shift.id));
  ASSERT_TRUE(resumed.ok());
  EXPECT_TRUE(ShiftEntity::fromJson(resumed.value()["shift"]).isOpen());
  const QByteArray resumeKey =
      backend.requestsTo(QStringLiteral("/api/store/shift/%1/resume").arg(shift.id), "POST").value(0).header(
          "Idempotency-Key");
  EXPECT_TRUE(QRegularExpression(QStringLiteral("^shift-resume-\\d{16}$")).match(QString::fromLatin1(resumeKey)).hasMatch())
      << resumeKey.toStdString();

  // The spaces around the reason are deliberate: the recorded body further down must hold it
  // trimmed.
  const CashMovementRequest payIn(QStringLiteral("pay_in"), Decimal(20), QStringLiteral(" Float top-up "));
  const auto moved = run(repo.addCashMovement(shift.id, payIn));
  ASSERT_TRUE(moved.ok());
  const CashMovementRequest bigPayOut(QStringLiteral("pay_out"), Decimal(150), QStringLiteral("Supplier"));
  // Without an approval this pay-out is answered with 403 and a code that asks for a PIN; the next
  // call sends an approver with a PIN that the back end turns down.
  const auto refused = run(repo.addCashMovement(shift.id, bigPayOut, QStringLiteral("shift-cash-2")));
  ASSERT_FALSE(refused.ok());
  EXPECT_EQ(refused.error().status(), 403);
  EXPECT_EQ(refused.error().replyBody().value("code", ""), "pay_out_pin_required");
  const auto wrongPin = run(repo.addCashMovement(shift.id, bigPayOut.withApproval(QStringLiteral("101"), QStringLiteral("1111"))));
  EXPECT_EQ(wrongPin.error().replyBody().value("code", ""), "invalid_supervisor_pin");
  const auto cashKeys = backend.requestsTo(QStringLiteral("/api/store/shift/%1/cash-movements").arg(shift.id), "POST");
  // Pay-in, refused pay-out and wrong PIN were all sent, in that order. The ASSERT guards the
  // indexing below.
  ASSERT_EQ(cashKeys.size(), 3);
  EXPECT_TRUE(QRegularExpression(QStringLiteral("^shift-cash-\\d{16}$"))
                  .match(QString::fromLatin1(cashKeys[0].header("Idempotency-Key")))
                  .hasMatch());
  EXPECT_EQ(cashKeys[1].header("Idempotency-Key"), "shift-cash-2");
  EXPECT_EQ(cashKeys[0].json()["reason"], "Float top-up");

  // Neither refused pay-out left a movement, so the pay-in stands alone and the pay-out total is
  // zero.
  const auto listed = run(repo.fetchCashMovements(shift.id));
  ASSERT_TRUE(listed.ok());
  ASSERT_EQ(listed.value().movements.size(), 1u);
  EXPECT_EQ(listed.value().movements[0].type, QStringLiteral("pay_in"));
  EXPECT_EQ(listed.value().payIn, Decimal(20));
  EXPECT_EQ(listed.value().payOut, Decimal());

  ShiftCloseRequest closing;
  closing.shiftId = shift.id;
  closing.closingCash = Decimal(225);
  closing.idempotencyKey = QStringLiteral("shift-close-1");
  const auto closed = close(closing);
  ASSERT_TRUE(closed.ok()) << closed.error().text().toStdString();
  EXPECT_TRUE(ShiftEntity::fromJson(closed.value()["shift"]).isClosed());
  // A close that does not carry orders leaves the field out of the body altogether; it is not sent
  // as false.
  EXPECT_FALSE(backend.requestsTo(QStringLiteral("/api/store/shift/%1/close").arg(shift.id), "POST")
                   .value(0)
                   .json()
                   .contains("carry_open_orders"));

  const auto report = run(repo.fetchZreport(shift.id));
  ASSERT_TRUE(report.ok());
  const RepoJson& map = report.value()["z_report"];
  // Expected cash is 200 + 20 = 220, and the variance is 225 - 220 = 5: counted minus expected, so
  // a surplus is positive.
  EXPECT_EQ(ShiftCashTally::fromAny(map).expectedCash, Decimal(220));
  EXPECT_EQ(ShiftCashTally::fromAny(map).payIn, Decimal(20));
  EXPECT_EQ(ZReportSummary::fromAny(map).variance, Decimal(5));
  EXPECT_EQ(ZReportSummary::fromAny(map).orderCount, 0);
  EXPECT_EQ(run(repo.fetchCurrent()).value(), std::nullopt);
}

// The same request object is filled in step by step. Each refusal is parsed into its block, and
// the next attempt adds what that refusal asked for.
TEST_F(ShiftRepoTest, AnotherCashiersShiftIsRefusedForTheManagerThenForItsOrdersThenCarried)
{
  seedOthersShift(backend);
  ShiftCloseRequest closing;
  closing.shiftId = QStringLiteral("7");
  closing.closingCash = Decimal(120);
  closing.idempotencyKey = QStringLiteral("shift-close-7");
  const auto others = close(closing);
  ASSERT_FALSE(others.ok());
  EXPECT_EQ(others.error().status(), 403);
  const auto approval = ShiftCloseApprovalBlock::fromResponse(others.error().replyBody(), std::nullopt, false, Decimal(120));
  ASSERT_TRUE(approval);
  EXPECT_TRUE(approval->messageEn);

  closing.approverId = QStringLiteral("101");
  closing.supervisorPin = QStringLiteral("2468");
  // The body now holds the approval, so it needs a key of its own: another body under a used key
  // is refused.
  closing.idempotencyKey = QStringLiteral("approved-1");
  const auto orders = close(closing);
  ASSERT_FALSE(orders.ok());
  EXPECT_EQ(orders.error().status(), 409);
  // The block keeps the key of the refused attempt along with its cash and approval; the carried
  // close below builds its own key from it.
  const auto block = ShiftOpenOrdersBlock::fromResponse(orders.error().replyBody(), std::nullopt, closing.idempotencyKey,
                                                        closing.closingCash, closing.approverId, closing.supervisorPin);
  ASSERT_TRUE(block);
  ASSERT_EQ(block->orders.size(), 1u);
  EXPECT_EQ(block->orders[0].id, QStringLiteral("o1"));
  // The seed holds the order number as the number 12 and the price as the text "30.00"; they are
  // read as text and as a Decimal.
  EXPECT_EQ(block->orders[0].orderNumber, QStringLiteral("12"));
  EXPECT_EQ(block->total, Decimal(30));
  // A refused close must leave the shift in the state it had.
  EXPECT_EQ(seeded("7")["status"], "reconciliation");

  // The carried close's answer is lost on the way; sent again under its key
  // it is answered as the first, and the shift was closed once.
  backend.seed()["shift_faults"] = RepoJson::array({"lose"});
  closing.carryOpenOrders = true;
  closing.idempotencyKey = block->idempotencyKey + QStringLiteral("-carry");
  const auto lost = close(closing);
  ASSERT_FALSE(lost.ok());
  // No status at all tells a lost answer from a refusal, which would have one such as 403 or 409.
  EXPECT_EQ(lost.error().status(), std::nullopt) << lost.error().replyBody().dump();
  ASSERT_EQ(seeded("7")["status"], "closed");
  // Kept to compare after the retry: an unchanged time shows that the second send was replayed and
  // did not close the shift again.
  const QString closedAt = QString::fromStdString(seeded("7")["closed_at"].get<std::string>());
  const auto carried = close(closing);
  ASSERT_TRUE(carried.ok()) << carried.error().text().toStdString();
  EXPECT_TRUE(ShiftEntity::fromJson(carried.value()["shift"]).isClosed());
  const auto closes = backend.requestsTo(QStringLiteral("/api/store/shift/7/close"), "POST");
  // Refused for the manager, refused for the order, lost, and replayed: four sends, though the
  // shift was closed once.
  ASSERT_EQ(closes.size(), 4);
  EXPECT_EQ(closes[3].header("Idempotency-Key"), "approved-1-carry");
  EXPECT_EQ(closes[3].json()["carry_open_orders"], true);
  EXPECT_EQ(QString::fromStdString(seeded("7")["closed_at"].get<std::string>()), closedAt);

  const auto next = open(QStringLiteral("shift-open-next"), 50);
  ASSERT_TRUE(next.ok());
  EXPECT_EQ(next.value()["carried_order_ids"], RepoJson::array({"o1"}));
}

// Only a 422 whose message says "already open" (any case) is the refusal of
// a shift that is open already; every other answer stays what it was.
TEST_F(ShiftRepoTest, TheOpenRefusalAndTheAnswersThatAreNoObject)
{
  ASSERT_TRUE(open(QStringLiteral("k1"), 100).ok());
  // A new key with the same cash, so this is a second attempt to open and not a replay of the
  // first.
  const auto again = open(QStringLiteral("k2"), 100);
  ASSERT_FALSE(again.ok());
  ASSERT_EQ(again.error().kind, ShiftCallError::Kind::alreadyOpen);
  ASSERT_TRUE(again.error().refusal);
  // The refusal carries the shift that is already open, so a caller can pick that one up.
  EXPECT_EQ(ShiftEntity::fromJson(again.error().refusal->body["shift"]).id, QStringLiteral("shf-1"));
  EXPECT_STREQ(again.error().refusal->what(), "A shift is already open");

  const QString openPath = QStringLiteral("/api/store/shift/open");
  struct Case {
    int status;
    RepoJson body;
    ShiftCallError::Kind kind;
  };
  // The 409 row has the very message of the real refusal and still stays a plain http error, since
  // the status must match as well. The 200 row is a success whose body is a list, which an open
  // cannot read.
  const Case cases[] = {
      {422, {{"message", "This Shift Is ALREADY OPEN"}}, ShiftCallError::Kind::alreadyOpen},
      {422, {{"message", "opening_cash is required"}}, ShiftCallError::Kind::http},
      {422, RepoJson::object(), ShiftCallError::Kind::http},
      {409, {{"message", "A shift is already open"}}, ShiftCallError::Kind::http},
      {200, RepoJson::array(), ShiftCallError::Kind::notAnObject},
  };
  for (const Case& c : cases) {
    // Queued before the call, so this answer is given in place of the route's own, which would
    // refuse each time because k1's shift is still open.
    backend.enqueue("POST", openPath, vtest::FakeResponse::json(c.status, c.body));
    const auto got = open(QStringLiteral("k3"), 100);
    ASSERT_FALSE(got.ok()) << c.body.dump();
    EXPECT_EQ(got.error().kind, c.kind) << c.status << " " << c.body.dump();
    if (c.kind == ShiftCallError::Kind::http) {
      EXPECT_EQ(got.error().status(), c.status);
    }
  }

  // Resume and a cash movement read an answer that is no object as an empty
  // map; the current shift reads a "shift" that is no object as none.
  backend.enqueue("POST", QStringLiteral("/api/store/shift/shf-1/resume"), vtest::FakeResponse::json(200, RepoJson::array()));
  const auto resumed = run(repo.resumeShift(QStringLiteral("shf-1")));
  ASSERT_TRUE(resumed.ok());
  EXPECT_EQ(resumed.value(), RepoJson::object());
  backend.enqueue("GET", QStringLiteral("/api/store/shift/current"), vtest::FakeResponse::json(200, {{"shift", "shf-1"}}));
  EXPECT_EQ(run(repo.fetchCurrent()).value(), std::nullopt);
  // The report is stricter than resume: a body that is no object is an error here, not an empty
  // map.
  backend.enqueue("GET", QStringLiteral("/api/store/shift/shf-1/zreport"), vtest::FakeResponse::json(200, RepoJson("x")));
  EXPECT_EQ(run(repo.fetchZreport(QStringLiteral("shf-1"))).error().kind,
            ShiftCallError::Kind::notAnObject);
}

// A shift id is one path segment: "7/../x" reaches the shift of that id (none
// here) and never shift 7's count; an id that cannot be a segment sends
// nothing.
TEST_F(ShiftRepoTest, AShiftIdIsOnePathSegment)
{
  EXPECT_EQ(ShiftRepo::shiftPath(QStringLiteral("7"), QStringLiteral("count")), QStringLiteral("/store/shift/7/count"));
  // The slashes are encoded and the dots kept, so the id cannot split into more segments. In the
  // next case a bare "?" would start the query and cut off "/close".
  EXPECT_EQ(ShiftRepo::shiftPath(QStringLiteral("7/../x"), QStringLiteral("count")),
            QStringLiteral("/store/shift/7%2F..%2Fx/count"));
  EXPECT_EQ(ShiftRepo::shiftPath(QStringLiteral("a?b"), QStringLiteral("close")),
            QStringLiteral("/store/shift/a%3Fb/close"));

  // Both 7 and x exist, so a path that was split or normalized on the way would find a real shift
  // and not end in shift_not_found.
  backend.seed()["shifts"] = RepoJson::parse(R"([{"id": "7", "status": "open", "opened_by": 102},
                                                 {"id": "x", "status": "closed", "opened_by": 102}])");
  const auto sideways = run(repo.reconcileShift(QStringLiteral("7/../x"), QStringLiteral("k"), Decimal(1)));
  ASSERT_FALSE(sideways.ok());
  EXPECT_EQ(sideways.error().replyBody().value("code", ""), "shift_not_found");
  ASSERT_EQ(shiftRequests().size(), 1);
  EXPECT_EQ(shiftRequests()[0].encodedPath, QStringLiteral("/api/store/shift/7%2F..%2Fx/count"));
  EXPECT_EQ(seeded("7")["status"], "open");

  // These ids are empty, blank or dot segments, which percent-encoding would not turn into a
  // usable segment. Each must fail as badId in all five calls.
  for (const char* id : {"", " ", ".", ".."}) {
    const QString shiftId = QString::fromLatin1(id);
    EXPECT_EQ(run(repo.reconcileShift(shiftId, QStringLiteral("k"), Decimal(1))).error().kind,
              ShiftCallError::Kind::badId)
        << id;
    ShiftCloseRequest closing;
    closing.shiftId = shiftId;
    EXPECT_EQ(close(closing).error().kind, ShiftCallError::Kind::badId) << id;
    EXPECT_EQ(run(repo.resumeShift(shiftId)).error().kind, ShiftCallError::Kind::badId) << id;
    EXPECT_EQ(run(repo.fetchZreport(shiftId)).error().kind, ShiftCallError::Kind::badId) << id;
    EXPECT_EQ(run(repo.fetchCashMovements(shiftId)).error().kind, ShiftCallError::Kind::badId) << id;
  }
  // Still the one request from the sideways id: the refused ids never reached the backend.
  EXPECT_EQ(shiftRequests().size(), 1);
}

TEST_F(ShiftRepoTest, TheCloseBodyAndTheFakesKeys)
{
  ShiftCloseRequest full;
  full.shiftId = QStringLiteral("7");
  full.closingCash = *Decimal::parse("120.5");
  full.cardReconciliation = RepoJson{{"terminal", "T1"}};
  full.carryOpenOrders = true;
  full.supervisorPin = QStringLiteral("2468");
  full.approverId = QStringLiteral("101");
  // Compared as text, which pins the order of the members as well, since ordered_json keeps them
  // as inserted. The shift id is absent because it travels in the path.
  EXPECT_EQ(full.body().dump(), R"({"closing_cash":120.5,"card_reconciliation":{"terminal":"T1"},)"
                                R"("carry_open_orders":true,"supervisor_pin":"2468","approver_id":"101"})");
  ShiftCloseRequest plain;
  plain.closingCash = Decimal(0);
  // A closing cash of zero is still sent, while the fields left unset are dropped.
  EXPECT_EQ(plain.body().dump(), R"({"closing_cash":0})");

  // A write is taken once per key: the same body again is answered as the
  // first, another body under that key is refused.
  ASSERT_TRUE(open(QStringLiteral("k1"), 100).ok());
  const auto replayed = open(QStringLiteral("k1"), 100);
  ASSERT_TRUE(replayed.ok());
  EXPECT_EQ(ShiftEntity::fromJson(replayed.value()["shift"]).id, QStringLiteral("shf-1"));
  const auto reused = open(QStringLiteral("k1"), 150);
  ASSERT_FALSE(reused.ok());
  // The status is 422, as for a shift already open, so the code in the body is what tells the two
  // apart.
  EXPECT_EQ(reused.error().status(), 422);
  EXPECT_EQ(reused.error().replyBody().value("code", ""), "idempotency_key_reused");
  EXPECT_EQ(backend.seed()["shifts"].size(), 1u);

  // With the token gone the next call must come back as a 401 error, not as "no current shift".
  prefs.removeData(QStringLiteral("token")).waitForFinished();
  EXPECT_EQ(run(repo.fetchCurrent()).error().status(), 401);
}

}  // namespace
}  // namespace vel
