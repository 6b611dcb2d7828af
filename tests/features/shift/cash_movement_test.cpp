// The petty-cash dialog's model against the fake back end: what a typed
// amount and reason send, the form's key, a pay-out that needs a manager,
// and the approved retry whose answer was lost.
#include <gtest/gtest.h>

#include "features/shift/presentation/cash_movement/cash_movement_model.h"
#include "shift_console_fakes.h"
#include "shift_test_run.h"

namespace vel {
namespace {

using CashJson = nlohmann::ordered_json;
const char* kCashShift = R"([{"id": "7", "status": "open", "opening_cash": 100, "opened_by": 102}])";
const QString kCashPath = QStringLiteral("/api/store/shift/7/cash-movements");

struct CashRig : shifttest::ShiftRig {
  CashRig() : started(::testing::AssertionFailure())
  {
    seedShifts(kCashShift);
    started = start();
  }
  std::unique_ptr<CashMovementModel> open(CashMovementOpening opening = {})
  {
    if (opening.shiftId.isEmpty()) opening.shiftId = QStringLiteral("7");
    if (opening.currencyCode.isEmpty()) opening.currencyCode = QStringLiteral("SAR");
    auto model = std::make_unique<CashMovementModel>(ports, std::move(opening));
    vtest::waitUntil([&] { return !model->loading(); });
    return model;
  }
  CashJson movements() { return shifts()[0].value("movements", CashJson::array()); }
  QStringList keys() const
  {
    QStringList out;
    for (const vtest::FakeRequest& r : posted(kCashPath)) out << QString::fromUtf8(r.header("Idempotency-Key"));
    return out;
  }
  ::testing::AssertionResult started;
};

// An approved pay-out whose answer never came is tried again by the
// manager: the retry sends the same key, so the back end books it once.
TEST(CashMovementApproval, AnApprovedPayOutWhoseAnswerWasLostIsBookedOnce)
{
  CashRig rig;
  ASSERT_TRUE(rig.started);
  rig.ports.managerTries = {{QStringLiteral("101"), QStringLiteral("2468")}, {QStringLiteral("101"), QStringLiteral("2468")}};
  // The back end takes the first approved post and drops its answer.
  rig.ports.beforeTry = [&](int n) {
    if (n == 0) rig.backend.seed()["shift_faults"] = CashJson::array({"lose"});
  };
  auto model = rig.open();
  model->setAmount(QStringLiteral("150"));
  model->setReason(QStringLiteral("Supplier"));
  shifttest::run(model->saveNow());

  ASSERT_EQ(rig.ports.approvals.size(), 1u);
  EXPECT_EQ(rig.ports.approvals[0].ask.permission, QStringLiteral("treasury_pay_in_out"));
  ASSERT_EQ(rig.ports.approvals[0].answers.size(), 2u);
  EXPECT_TRUE(rig.ports.approvals[0].answers[0]) << "the lost answer is shown in the approval dialog";
  EXPECT_FALSE(rig.ports.approvals[0].answers[1]);
  EXPECT_EQ(rig.movements().size(), 1u);
  const QStringList keys = rig.keys();
  ASSERT_EQ(keys.size(), 3);  // refused, lost, replayed
  EXPECT_EQ(keys[1], keys[2]);
  EXPECT_NE(keys[0], keys[1]);
  EXPECT_TRUE(model->amount().isEmpty());
  EXPECT_TRUE(model->error().isEmpty());
  ASSERT_FALSE(rig.ports.notices.empty());
  EXPECT_EQ(rig.ports.notices.back().second, NoticeKind::success);
}

// A refusal is an answer: the next try is a new request with a key of its
// own. A manager who backs out leaves the first refusal's message.
TEST(CashMovementApproval, AWrongPinGetsANewKeyAndBackingOutKeepsTheFirstRefusal)
{
  CashRig rig;
  ASSERT_TRUE(rig.started);
  rig.ports.managerTries = {{QStringLiteral("101"), QStringLiteral("1111")}, {QStringLiteral("101"), QStringLiteral("٢٤٦٨")}};
  auto model = rig.open();
  model->setAmount(QStringLiteral("150"));
  model->setReason(QStringLiteral("Supplier"));
  shifttest::run(model->saveNow());
  ASSERT_EQ(rig.ports.approvals[0].answers.size(), 2u);
  EXPECT_FALSE(rig.ports.approvals[0].answers[1]) << "the Arabic-Indic PIN is sent as digits";
  const QStringList keys = rig.keys();
  ASSERT_EQ(keys.size(), 3);
  EXPECT_NE(keys[1], keys[2]);
  EXPECT_EQ(rig.posted(kCashPath)[2].json()["supervisor_pin"], "2468");
  EXPECT_EQ(rig.movements().size(), 1u);

  // Backed out: nothing booked, the first refusal under the fields.
  rig.ports.managerTries.clear();
  model->setAmount(QStringLiteral("200"));
  model->setReason(QStringLiteral("Rent"));
  shifttest::run(model->saveNow());
  EXPECT_EQ(model->error(), QStringLiteral("A pay-out this large needs a manager PIN."));
  EXPECT_EQ(model->amount(), QStringLiteral("200"));
  EXPECT_EQ(rig.movements().size(), 1u);
}

// A pay-in refused with an approval code only says why: no manager is asked.
TEST(CashMovementApproval, APayInIsNeverSentToAManager)
{
  CashRig rig;
  ASSERT_TRUE(rig.started);
  rig.backend.enqueue("POST", kCashPath,
                      vtest::FakeResponse::json(403, {{"code", "pay_out_pin_required"}, {"message", "Needs a PIN."}}));
  auto model = rig.open();
  model->setType(QStringLiteral("pay_in"));
  model->setAmount(QStringLiteral("20"));
  model->setReason(QStringLiteral("Float"));
  shifttest::run(model->saveNow());
  EXPECT_TRUE(rig.ports.approvals.empty());
  EXPECT_EQ(model->error(), QStringLiteral("Needs a PIN."));
}

// What a typed amount and reason send; nothing is sent for one that is not
// a positive amount or a reason of blanks.
TEST(CashMovementForm, TypedAmountsAndReasons)
{
  struct Case {
    const char* amount;
    const char* reason;
    std::optional<double> sent;  // none: nothing sent
    const char* error;
  };
  const Case cases[] = {
      {"٢٥٫٥", "Change", 25.5, ""},
      {"1,5", "Change", 1.5, ""},
      {" 25 ", "Change", 25, ""},
      {"12.345", "Change", 12.35, ""},  // SAR has two decimals
      {"0", "", std::nullopt, "Enter a valid cash amount"},
      {"", "Change", std::nullopt, "Enter a valid cash amount"},
      {"..", "Change", std::nullopt, "Enter a valid cash amount"},
      {"5", "   ", std::nullopt, "Enter a reason"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.amount);
    CashRig rig;
    ASSERT_TRUE(rig.started);
    auto model = rig.open();
    model->setType(QStringLiteral("pay_in"));
    model->setAmount(QString::fromUtf8(c.amount));
    model->setReason(QString::fromUtf8(c.reason));
    shifttest::run(model->saveNow());
    const auto sent = rig.posted(kCashPath);
    EXPECT_EQ(model->error(), QString::fromUtf8(c.error));
    if (!c.sent) {
      EXPECT_TRUE(sent.isEmpty());
      continue;
    }
    ASSERT_EQ(sent.size(), 1);
    EXPECT_DOUBLE_EQ(sent[0].json()["amount"].get<double>(), *c.sent);
    EXPECT_EQ(sent[0].json()["reason"], "Change");
  }

  // Letters, a minus sign and signs of other scripts never reach the field;
  // a reason keeps at most 255 characters.
  CashRig rig;
  ASSERT_TRUE(rig.started);
  auto model = rig.open();
  model->setAmount(QStringLiteral("-3ab٤"));
  EXPECT_EQ(model->amount(), QStringLiteral("3٤"));
  model->setReason(QString(256, u'r'));
  EXPECT_EQ(model->reason().size(), 255);
}

// The form's key: the same movement saved again after a failure sends the
// same key; a changed reason is another movement with a new key; a booked
// movement starts the next one afresh.
TEST(CashMovementForm, OneKeyPerMovementOfTheForm)
{
  CashRig rig;
  ASSERT_TRUE(rig.started);
  rig.backend.enqueue("POST", kCashPath, vtest::FakeResponse::json(503, {{"message", "down"}}));
  rig.backend.enqueue("POST", kCashPath, vtest::FakeResponse::json(503, {{"message", "down"}}));
  auto model = rig.open();
  model->setType(QStringLiteral("pay_in"));
  model->setAmount(QStringLiteral("20"));
  model->setReason(QStringLiteral("Float"));
  shifttest::run(model->saveNow());
  EXPECT_EQ(model->amount(), QStringLiteral("20")) << "the fields keep their texts for the retry";
  shifttest::run(model->saveNow());
  model->setReason(QStringLiteral("Float for change"));
  shifttest::run(model->saveNow());
  model->setAmount(QStringLiteral("20"));
  model->setReason(QStringLiteral("Float for change"));
  shifttest::run(model->saveNow());
  const QStringList keys = rig.keys();
  ASSERT_EQ(keys.size(), 4);
  EXPECT_EQ(keys[0], keys[1]);
  EXPECT_NE(keys[1], keys[2]);
  EXPECT_NE(keys[2], keys[3]);
  EXPECT_TRUE(keys[0].startsWith(QStringLiteral("shift-cash-")));
  EXPECT_EQ(rig.movements().size(), 2u);
}

// How the dialog opens, and how it lists what was booked.
TEST(CashMovementView, OpeningAndTheList)
{
  CashRig rig;
  ASSERT_TRUE(rig.started);
  {
    CashMovementOpening opening;
    opening.initialType = QStringLiteral("refund");
    opening.initialAmount = Decimal(0);
    auto model = rig.open(opening);
    EXPECT_EQ(model->type(), QStringLiteral("pay_out"));
    EXPECT_TRUE(model->amount().isEmpty());
  }
  {
    CashMovementOpening opening;
    opening.initialAmount = Decimal(30);
    opening.initialReason = QStringLiteral("   ");
    auto model = rig.open(opening);
    EXPECT_EQ(model->amount(), QStringLiteral("30"));
    EXPECT_TRUE(model->reason().isEmpty());
  }
  {
    // An order edit's difference in a three-decimal currency keeps them.
    CashMovementOpening opening;
    opening.currencyCode = QStringLiteral("KWD");
    opening.initialType = QStringLiteral("pay_out");
    opening.initialAmount = *Decimal::parse("12.345");
    auto model = rig.open(opening);
    EXPECT_EQ(model->amount(), QStringLiteral("12.345"));
  }

  rig.backend.enqueue("GET", kCashPath,
                      vtest::FakeResponse::json(200, CashJson::parse(R"({"data": [
      {"id": "a", "type": "pay_in", "amount": 20, "reason": "Float", "created_at": "2025-03-07T09:05:00", "created_by": {"name": "Mona"}},
      {"id": "b", "type": "tip_out", "amount": "4.5", "reason": ""}],
      "totals": {"pay_in": 20, "pay_out": 0, "refund": 0}})")));
  auto model = rig.open();
  EXPECT_TRUE(model->refundTotalText().isEmpty());
  EXPECT_EQ(model->payInTotalText(), QStringLiteral("20.00 SAR"));
  ASSERT_EQ(model->movements()->rows().size(), 2u);
  const CashMovementRow& in = model->movements()->rows()[0];
  EXPECT_TRUE(in.payIn);
  EXPECT_EQ(in.subtitle, QStringLiteral("Pay in · 09:05 · Mona"));
  EXPECT_EQ(in.amountText, QStringLiteral("+20.00 SAR"));
  const CashMovementRow& other = model->movements()->rows()[1];
  EXPECT_FALSE(other.payIn);
  EXPECT_EQ(other.title, QStringLiteral("tip_out"));
  EXPECT_EQ(other.subtitle, QStringLiteral("tip_out"));
  EXPECT_EQ(other.amountText, QString(QChar(0x2212)) + QStringLiteral("4.50 SAR"));

  // A failed load says so; the rest of the dialog stays usable.
  rig.backend.enqueue("GET", kCashPath, vtest::FakeResponse::json(500, {{"message", "x"}}));
  model->refresh();
  ASSERT_TRUE(vtest::waitUntil([&] { return !model->loading(); }));
  EXPECT_EQ(model->loadError(), QStringLiteral("Couldn't load the movements."));
}

}  // namespace
}  // namespace vel
