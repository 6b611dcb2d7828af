// The shift console's model against the fake back end: opening with a
// float, the count, the close past unsent offline sales, a recount, the
// confirmation and the two refusals, back to selling, and what the views
// show of the money.
#include <gtest/gtest.h>

#include <QtCore/QTimeZone>

#include "features/shift/domain/shift_amounts.h"
#include "features/shift/presentation/console/shift_console_model.h"
#include "shift_console_fakes.h"
#include "shift_test_run.h"

namespace vel {
namespace {

using ConsoleJson = nlohmann::ordered_json;

struct ConsoleRig : shifttest::ShiftRig {
  ::testing::AssertionResult make(const char* shifts = nullptr)
  {
    if (shifts) seedShifts(shifts);
    if (auto ok = start(); !ok) return ok;
    model = std::make_unique<ShiftConsoleModel>();
    model->setPorts(&ports);
    return settled();
  }
  // The back end has answered and the console shows a view of a shift or
  // of none.
  ::testing::AssertionResult settled()
  {
    if (vtest::waitUntil([&] { return model->view() != u"skeleton"; })) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "still loading";
  }
  void type(const char* text) { model->edit(QString::fromUtf8(text)); }
  std::unique_ptr<ShiftConsoleModel> model;
};

const char* kConsoleOpenShift = R"([{"id": "7", "status": "open", "opening_cash": 100, "opened_by": 102}])";
// Counted at 150 with 100 expected.
const char* kConsoleCountedShift =
    R"([{"id": "7", "status": "reconciliation", "opening_cash": 100, "counted_cash": 150, "cash_expected": 100, "opened_by": 102}])";

TEST(ShiftConsoleOpen, AFloatOpensTheShiftAndTheConsoleLeavesForSelling)
{
  ConsoleRig rig;
  ASSERT_TRUE(rig.make());
  ASSERT_EQ(rig.model->view(), QStringLiteral("none"));
  EXPECT_EQ(rig.model->step(), 1);

  // Nothing typed: the error, and nothing sent; the next key clears it.
  rig.model->submitOpen();
  EXPECT_EQ(rig.model->entryError(), QStringLiteral("Enter a valid cash amount"));
  rig.type("0");
  EXPECT_TRUE(rig.model->entryError().isEmpty());
  // A tenth digit is not taken.
  rig.type("1234567890");
  EXPECT_EQ(rig.model->entry(), QStringLiteral("0"));
  EXPECT_TRUE(rig.posted(QStringLiteral("/api/store/shift/open")).isEmpty());

  // An opening float of 0 opens the shift.
  rig.model->setNote(QStringLiteral("  morning  "));
  rig.model->submitOpen();
  ASSERT_TRUE(vtest::waitUntil([&] { return !rig.ports.leftToSale.empty(); }));
  EXPECT_EQ(rig.ports.leftToSale, std::vector<bool>{false});
  EXPECT_TRUE(rig.ports.notices.empty()) << "no carried orders, no notice";
  const auto sent = rig.posted(QStringLiteral("/api/store/shift/open"));
  ASSERT_EQ(sent.size(), 1);
  EXPECT_EQ(sent[0].json()["opening_cash"], 0);
  EXPECT_EQ(sent[0].json()["note"], "morning");
  EXPECT_TRUE(rig.guard.hasOpenShift());
}

// A failed open ends on the problem view, whose Retry asks the back end
// again and brings back a fresh no-shift view.
TEST(ShiftConsoleOpen, AFailedOpenShowsTheProblemAndRetryAsksAgain)
{
  ConsoleRig rig;
  ASSERT_TRUE(rig.make());
  rig.backend.enqueue("POST", QStringLiteral("/api/store/shift/open"), vtest::FakeResponse::json(503, {{"message", "x"}}));
  rig.type("100");
  rig.model->submitOpen();
  ASSERT_TRUE(vtest::waitUntil([&] { return rig.model->view() == u"problem"; }));
  EXPECT_EQ(rig.model->step(), 0);
  EXPECT_EQ(rig.model->problemButton(), QStringLiteral("Retry"));
  rig.model->reload();
  ASSERT_TRUE(vtest::waitUntil([&] { return rig.model->view() == u"none"; }));
  EXPECT_TRUE(rig.model->entry().isEmpty());
  EXPECT_TRUE(rig.shifts().empty());
}

TEST(ShiftConsoleOpen, CarriedOrdersAreToldAsTheShiftOpens)
{
  ConsoleRig rig;
  rig.backend.seed()["carried_order_ids"] = ConsoleJson::array({"o1", "o2", "o3"});
  ASSERT_TRUE(rig.make());
  rig.model->setPushedAsRoute(true);
  rig.type("50");
  rig.model->submitOpen();
  ASSERT_TRUE(vtest::waitUntil([&] { return !rig.ports.leftToSale.empty(); }));
  EXPECT_EQ(rig.ports.leftToSale, std::vector<bool>{true});
  ASSERT_EQ(rig.ports.notices.size(), 1u);
  EXPECT_EQ(rig.ports.notices[0].first,
            QStringLiteral("Shift opened with 3 open order(s) from the last shift — see «Orders»."));
}

// The count from the open view, and the live variance at the currency's
// decimals; a cashier without the right counts blind.
TEST(ShiftConsoleCount, TheCountAndWhatTheViewShowsOfTheMoney)
{
  ConsoleRig rig;
  ASSERT_TRUE(rig.make(kConsoleOpenShift));
  ASSERT_EQ(rig.model->view(), QStringLiteral("open"));
  EXPECT_EQ(rig.model->openingCashText(), QStringLiteral("100.00 SAR"));
  rig.type("150");
  rig.model->submitCount();
  ASSERT_TRUE(vtest::waitUntil([&] { return rig.model->view() == u"reconcile"; }));
  EXPECT_EQ(rig.model->step(), 2);
  // The count view starts from the amount counted.
  EXPECT_EQ(rig.model->entry(), QStringLiteral("150"));

  const ShiftEntity counted = *rig.model->state().shift;
  const Decimal expected = counted.expectedCash.value_or(Decimal());
  rig.model->edit(amountPrefill(expected - *Decimal::parse("0.01"), 2));
  EXPECT_TRUE(rig.model->varianceNegative());
  EXPECT_EQ(rig.model->varianceText(), QStringLiteral("-0.01 SAR"));
  rig.model->edit(amountPrefill(expected, 2));
  EXPECT_FALSE(rig.model->varianceNegative());
  EXPECT_EQ(rig.model->varianceText(), QStringLiteral("0.00 SAR"));
}

// The close: unsent offline sales first (uploaded, else a manager), then a
// recount when the amount changed as the currency writes it, then the
// confirmation.
TEST(ShiftConsoleClose, UnsentSalesARecountAndTheConfirmation)
{
  struct Case {
    const char* name;
    const char* typed;
    int unsent, unsentAfterUpload;
    std::deque<bool> confirms;
    bool managerApproves;
    bool closed;
    int recounts;
  };
  const Case cases[] = {
      {"the same amount", "150.004", 0, 0, {true}, true, true, 0},
      {"another cent", "150.01", 0, 0, {true}, true, true, 1},
      {"the upload took them", "150", 2, 0, {true}, true, true, 0},
      {"a manager lets it close", "150", 2, 1, {true, true}, true, true, 0},
      {"no manager", "150", 2, 1, {true}, false, false, 0},
      {"go back and send", "150", 2, 1, {false}, true, false, 0},
      {"the close declined", "150", 0, 0, {false}, true, false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ConsoleRig rig;
    rig.ports.unsent = c.unsent;
    rig.ports.unsentAfterUpload = c.unsentAfterUpload;
    rig.ports.confirms = c.confirms;
    rig.ports.unsentApproved = c.managerApproves;
    ASSERT_TRUE(rig.make(kConsoleCountedShift));
    ASSERT_EQ(rig.model->view(), QStringLiteral("reconcile"));
    rig.type(c.typed);
    shifttest::run(rig.model->close());
    if (c.closed) {
      ASSERT_TRUE(vtest::waitUntil([&] { return rig.model->view() == u"closed"; }));
    }
    vtest::drainEvents();
    EXPECT_EQ(rig.model->view() == u"closed", c.closed);
    EXPECT_EQ(rig.posted(QStringLiteral("/api/store/shift/7/count")).size(), c.recounts);
    EXPECT_EQ(rig.posted(QStringLiteral("/api/store/shift/7/close")).size(), c.closed ? 1 : 0);
    EXPECT_EQ(rig.ports.uploads, c.unsent > 0 ? 1 : 0);
    EXPECT_EQ(rig.ports.unsentGates.size(), c.unsentAfterUpload > 0 && c.confirms.front() ? 1u : 0u);
    if (c.closed) {
      EXPECT_EQ(rig.model->step(), 3);
      EXPECT_FALSE(rig.guard.current()) << "a closed shift is no longer kept";
    }
  }
}

// The back end refuses the close for open orders: the sheet's choice
// carries them (and the close goes through) or sends the cashier to the
// orders; closed without a choice the count stays.
TEST(ShiftConsoleClose, OpenOrdersBlockTheClose)
{
  const char* withOrders =
      R"([{"id": "o1", "order_number": "12", "status": "preparing", "total_price": 40, "shift_id": "7"},
          {"id": "o2", "order_number": null, "status": "picked_up", "total_price": "abc", "shift_id": "7"}])";
  for (const std::optional<ShiftOpenOrdersChoice> choice :
       {std::optional<ShiftOpenOrdersChoice>(ShiftOpenOrdersChoice::carry),
        std::optional<ShiftOpenOrdersChoice>(ShiftOpenOrdersChoice::settleFirst), std::optional<ShiftOpenOrdersChoice>()}) {
    ConsoleRig rig;
    rig.backend.seed()["orders"] = ConsoleJson::parse(withOrders);
    rig.ports.sheetChoice = choice;
    ASSERT_TRUE(rig.make(kConsoleCountedShift));
    rig.type("150");
    shifttest::run(rig.model->close());
    ASSERT_TRUE(vtest::waitUntil([&] { return !rig.ports.sheets.empty(); }));
    ASSERT_EQ(rig.ports.sheets[0].orders.size(), 2u);
    if (choice == ShiftOpenOrdersChoice::carry) {
      ASSERT_TRUE(vtest::waitUntil([&] { return rig.model->view() == u"closed"; }));
      ASSERT_FALSE(rig.ports.notices.empty());
      EXPECT_EQ(rig.ports.notices.back().first, QStringLiteral("Shift closed. 2 open order(s) moved to the next shift."));
      const auto closes = rig.posted(QStringLiteral("/api/store/shift/7/close"));
      ASSERT_EQ(closes.size(), 2);
      EXPECT_EQ(closes[1].json()["carry_open_orders"], true);
      EXPECT_EQ(QString::fromUtf8(closes[1].header("Idempotency-Key")),
                QString::fromUtf8(closes[0].header("Idempotency-Key")) + QStringLiteral("-carry"));
      continue;
    }
    vtest::drainEvents();
    EXPECT_EQ(rig.model->view(), QStringLiteral("reconcile"));
    EXPECT_FALSE(rig.model->state().openOrders) << "the refusal is taken off the count";
    EXPECT_EQ(rig.ports.toOrders, choice ? 1 : 0);
  }
}

// Another cashier's shift: a manager's approval closes it; backing out
// leaves the count with the reason under the amount.
TEST(ShiftConsoleClose, AnotherCashiersShiftNeedsAManager)
{
  const char* others =
      R"([{"id": "7", "status": "reconciliation", "opening_cash": 100, "counted_cash": 150, "opened_by": 101}])";
  {
    ConsoleRig rig;
    rig.ports.managerTries = {{QStringLiteral("101"), QStringLiteral("٢٤٦٨")}};
    ASSERT_TRUE(rig.make(others));
    rig.type("150");
    shifttest::run(rig.model->close());
    ASSERT_TRUE(vtest::waitUntil([&] { return rig.model->view() == u"closed"; }));
    ASSERT_EQ(rig.ports.approvals.size(), 1u);
    EXPECT_EQ(rig.ports.approvals[0].ask.permission, QStringLiteral("shift_close_others"));
    const auto closes = rig.posted(QStringLiteral("/api/store/shift/7/close"));
    ASSERT_EQ(closes.size(), 2);
    EXPECT_EQ(closes[1].json()["supervisor_pin"], "2468");
    EXPECT_EQ(closes[1].json()["approver_id"], "101");
  }
  {
    ConsoleRig rig;
    ASSERT_TRUE(rig.make(others));
    rig.type("150");
    shifttest::run(rig.model->close());
    ASSERT_TRUE(vtest::waitUntil([&] { return !rig.model->entryError().isEmpty(); }));
    EXPECT_EQ(rig.model->view(), QStringLiteral("reconcile"));
    EXPECT_EQ(rig.model->entryError(), QStringLiteral("The shift is still open: closing it needs a manager approval."));
  }
}

// The refusals as the back end may word them.
TEST(ShiftConsoleClose, RefusalBodiesAsTheyCome)
{
  struct Case {
    const char* name;
    int status;
    const char* body;
    const char* view;          // after the close
    const char* approvalText;  // the approval dialog's message, when one is asked
  };
  const Case cases[] = {
      {"a 403 with only a message", 403, R"({"code": "shift_close_others_required", "message": "Ask Mona."})",
       "reconcile", "Ask Mona."},
      {"a 403 with no words", 403, R"({"code": "shift_close_others_required"})", "reconcile",
       "This shift belongs to another cashier. Closing it needs a manager PIN."},
      {"a 409 with no code", 409, R"({"message": "Busy."})", "problem", nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ConsoleRig rig;
    rig.backend.enqueue("POST", QStringLiteral("/api/store/shift/7/close"),
                        vtest::FakeResponse::json(c.status, ConsoleJson::parse(c.body)));
    ASSERT_TRUE(rig.make(kConsoleCountedShift));
    rig.type("150");
    shifttest::run(rig.model->close());
    ASSERT_TRUE(vtest::waitUntil([&] { return rig.model->view() == QString::fromUtf8(c.view); }));
    vtest::drainEvents();
    if (c.approvalText) {
      ASSERT_EQ(rig.ports.approvals.size(), 1u);
      EXPECT_EQ(rig.ports.approvals[0].ask.message, QString::fromUtf8(c.approvalText));
    } else {
      EXPECT_TRUE(rig.ports.approvals.empty());
    }
  }
}

TEST(ShiftConsoleResume, BackToSellingNeedsTheBackEnd)
{
  ConsoleRig rig;
  rig.ports.isOnline = false;
  ASSERT_TRUE(rig.make(kConsoleCountedShift));
  shifttest::run(rig.model->resumeSelling());
  EXPECT_EQ(rig.model->entryError(),
            QStringLiteral("Going back to selling needs the internet. Check the connection and try again."));
  EXPECT_TRUE(rig.ports.leftToSale.empty());
  EXPECT_FALSE(rig.model->resuming());

  rig.ports.isOnline = true;
  shifttest::run(rig.model->resumeSelling());
  EXPECT_EQ(rig.model->view(), QStringLiteral("open"));
  EXPECT_EQ(rig.ports.leftToSale, std::vector<bool>{false});
}

// The closed view hands the Z-report to the viewer for a user who may see
// it; a blind counter gets no button and no money.
TEST(ShiftConsoleClosed, TheZReportGoesToTheViewer)
{
  ConsoleRig rig;
  ASSERT_TRUE(rig.make(kConsoleCountedShift));
  rig.type("150");
  shifttest::run(rig.model->close());
  ASSERT_TRUE(vtest::waitUntil([&] { return rig.model->view() == u"closed"; }));
  EXPECT_FALSE(rig.model->tallyRows()->rows().empty());
  rig.model->viewZreport();
  ASSERT_TRUE(vtest::waitUntil([&] { return rig.ports.zreports.size() == 1; }));
  EXPECT_EQ(rig.model->view(), QStringLiteral("closed")) << "the closed view stays under the viewer";

  rig.ports.moneyShown = false;
  rig.model->viewZreport();
  vtest::drainEvents();
  EXPECT_EQ(rig.ports.zreports.size(), 1u);
}

TEST(ShiftConsoleTexts, OpenedAtAndTally)
{
  shifttest::ShiftRig english;
  const QTimeZone zone = QTimeZone::systemTimeZone();
  const auto at = [&](int h, int m) { return std::optional<QDateTime>(QDateTime(QDate(2025, 3, 7), QTime(h, m), zone)); };
  EXPECT_EQ(formatShiftOpenedAt(at(21, 5), QStringLiteral("en")), QStringLiteral("09:05 PM - 2025/03/07"));
  EXPECT_EQ(formatShiftOpenedAt(at(0, 30), QStringLiteral("en")), QStringLiteral("12:30 AM - 2025/03/07"));
  EXPECT_EQ(formatShiftOpenedAt(at(12, 0), QStringLiteral("ar")), QStringLiteral("12:00 م - 2025/03/07"));
  EXPECT_EQ(formatShiftOpenedAt(std::nullopt, QStringLiteral("en")), QStringLiteral("-"));

  EXPECT_TRUE(shiftTallyRows(ConsoleJson::object(), QStringLiteral("SAR")).empty());
  const auto rows = shiftTallyRows(ConsoleJson{{"tally", {{"pay_out_total", 5}, {"expected_cash", "12.3456"}}}},
                                   QStringLiteral("KWD"));
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[0].label, QStringLiteral("Pay out"));
  EXPECT_EQ(rows[1].value, QStringLiteral("12.346 KWD"));
}

}  // namespace
}  // namespace vel
