// A bill paid in checks: the order as the split sheet reads it, the check
// sums at the currency's decimals (the last check takes what is left), the
// lenient reading of odd replies, the signature that keeps a check's key,
// the lock on a check whose answer was lost, and over the fake back end a
// lost answer retried that leaves one tender.
#include "features/tables/domain/split_checks.h"

#include <gtest/gtest.h>

#include <QCoroTask>

#include "../orders/orders_backend_fixture.h"
#include "checkout_routes.h"
#include "features/checkout/data/checkout_remote_ds.h"
#include "features/tables/data/split_checks_repo.h"

namespace vel {
namespace {

using SplitJson = nlohmann::ordered_json;

// Unwraps the parse with no check, so hand it literals that are known to parse.
Decimal splitMoney(const char* text) { return Decimal::parse(text).value(); }

TEST(SplitChecksTest, EachCheckOfOneLineCostsItsShareAndTheLastTakesWhatIsLeft)
{
  // The three lines cost 10 each, 30 together, while the order total differs, so a check costs
  // total * 10 / 30. For 31.00 that is 10.33 twice, and the last check takes 31.00 - 20.66 =
  // 10.34. For 30.010 it is 10.003 twice, then 10.004.
  const struct {
    const char* total;
    int decimals;
    const char* sums;
  } cases[] = {
      {"31.00", 2, "10.33,10.33,10.34"},
      {"30.00", 2, "10.00,10.00,10.00"},
      // KWD: three decimals, so a half unit is 0.0005 and a last check of
      // 10.005 stays 10.005.
      {"30.010", 3, "10.003,10.003,10.004"},
      {"30.015", 3, "10.005,10.005,10.005"},
  };
  for (const auto& c : cases) {
    SplitJson order = SplitJson::parse(R"({"id": "o-1", "items": [
        {"id": "a", "quantity": 1, "total_price": "10"}, {"id": "b", "quantity": 1, "total_price": "10"},
        {"id": "c", "quantity": 1, "total_price": "10"}], "split_checks": []})");
    order["total_price"] = c.total;
    QStringList sums;
    for (const char* line : {"a", "b", "c"}) {
      // Read afresh on each turn, because the amount and the next number depend on the checks
      // already listed. With one reading kept for the three, the last check would not know that it
      // is the last, and 31.00 would end in 10.33.
      const SplitOrder o = SplitOrder::fromJson(order);
      const SplitPicks picks{{QString::fromLatin1(line), 1.0}};
      const Decimal amount = o.checkAmount(picks, c.decimals);
      sums << amount.toFixed(c.decimals);
      const SplitJson body = splitCheckBody(o.nextCheckNo(), QStringLiteral("cash"), amount, c.decimals, picks);
      EXPECT_EQ(coerceDecimal(body["amount"]).value(), amount) << c.total << " posts what the check costs";
      // Feeds the next turn: the check takes its line off the open ones and moves nextCheckNo on.
      // It carries no status, and still counts as live.
      order["split_checks"].push_back({{"tender_id", "t-" + std::string(line)},
                                       {"check_no", o.nextCheckNo()},
                                       {"amount", amount.toStdString()},
                                       {"items", {{{"order_item_id", line}, {"quantity", 1}}}}});
    }
    EXPECT_EQ(sums.join(u','), QString::fromLatin1(c.sums)) << c.total;
    const SplitOrder paid = SplitOrder::fromJson(order);
    EXPECT_TRUE(paid.openLines().empty());
    EXPECT_EQ(paid.remainingDue(c.decimals), Decimal()) << c.total;
  }
  // Lines 30, 30, 40 of 100: the 30 alone is 30.00; after two such checks
  // the 40, all that is open, is what remains.
  const SplitOrder hundred = SplitOrder::fromJson(SplitJson::parse(R"({"total_price": 100, "items": [
      {"id": "a", "quantity": 1, "total_price": 30}, {"id": "b", "quantity": 1, "total_price": 30},
      {"id": "c", "quantity": 1, "total_price": 40}], "split_checks": [
      {"tender_id": "1", "check_no": 1, "amount": 30, "items": [{"order_item_id": "a", "quantity": 1}]},
      {"tender_id": "2", "check_no": 2, "amount": 29.99, "items": [{"order_item_id": "b", "quantity": 1}]}]})"));
  // The second check took 29.99 instead of 30.00, so 100 - 59.99 = 40.01 is left. The plain share
  // of line c is 40.00 and would leave a cent unpaid.
  EXPECT_EQ(hundred.checkAmount({{QStringLiteral("c"), 1.0}}, 2), splitMoney("40.01"));
}

TEST(SplitChecksTest, OddRepliesReadLeniently)
{
  const SplitOrder o = SplitOrder::fromJson(SplitJson::parse(R"({"id": "o-9", "order_number_display": "  A-12 ",
      "total_price": "12", "status": "Pending", "items": [
        {"id": "a", "quantity": 3, "total_price": 9, "product": {"name_en": "Tea", "name_ar": "شاي"}},
        {"id": "b", "quantity": 1, "total_price": 3, "item_status": "Cancelled"},
        {"quantity": 1, "total_price": 5},
        {"id": "c", "quantity": 1, "total_price": 0}],
      "split_checks": [
        {"tender_id": "t-3", "check_no": "3.7", "status": "VOIDED", "amount": 3,
         "items": [{"order_item_id": "a", "quantity": 1}]},
        {"tender_id": "t-1", "check_no": 1, "amount": 3,
         "items": [{"order_item_id": "a", "quantity": 1}, {"quantity": 2}]},
        {"tender_id": " ", "amount": 1}]})"));
  EXPECT_EQ(o.number, QStringLiteral("A-12"));
  ASSERT_EQ(o.lines.size(), 3u) << "an item without an id is skipped";
  // The status is matched whatever its case, as is "VOIDED" on the check further down.
  EXPECT_FALSE(o.lines[1].active);
  EXPECT_EQ(o.lines[0].name(true), QStringLiteral("شاي"));
  EXPECT_EQ(o.lines[2].name(false), QStringLiteral("—"));
  ASSERT_EQ(o.checks.size(), 3u);
  // Sorting by number gives 0, 1, 3, so the voided check, first in the reply, comes last. The
  // indexes below rely on that order.
  EXPECT_EQ(o.checks[0].checkNo, 0) << "a missing number is 0, sorted first";
  EXPECT_EQ(o.checks[2].checkNo, 3) << "3.7 is cut to 3";
  EXPECT_FALSE(o.checks[2].live());
  EXPECT_EQ(o.checks[1].items.size(), 1u) << "a check item without a line is skipped";
  // The highest number plus one, 3 + 1; the gap at 2 is not filled.
  EXPECT_EQ(o.nextCheckNo(), 4) << "a voided number is not reused";
  // Three ordered, less the one on live check 1. The item without a line on that check, quantity
  // 2, takes nothing off.
  EXPECT_DOUBLE_EQ(o.leftQty(o.lines[0]), 2.0) << "the voided check covers nothing";
  // 3 from check 1 and 1 from the check with the blank tender id; the 3 of the voided check stays
  // out.
  EXPECT_EQ(o.paidByChecks(), Decimal(4));
  // A blank tender id among the live checks: settling would not be confirmed.
  const std::vector<QString> ids = o.liveTenderIds();
  EXPECT_TRUE(std::any_of(ids.begin(), ids.end(), [](const QString& id) { return id.isEmpty(); }));

  // A numeric order number is padded to three digits, while the display number above is just
  // trimmed.
  EXPECT_EQ(SplitOrder::fromJson(SplitJson::parse(R"({"order_number": 5})")).number, QStringLiteral("005"));
  EXPECT_EQ(SplitOrder::fromJson(SplitJson::object()).number, QStringLiteral("—"));
  // Numbers stop at 99: after check 99 the next one is 99 again, not 100.
  EXPECT_EQ(SplitOrder::fromJson(SplitJson::parse(R"({"split_checks": [{"check_no": 99}]})")).nextCheckNo(), 99);

  // Covered 0.9996 of 1 counts as paid; 0.999 leaves 0.001.
  for (const auto& [covered, left] : {std::pair{0.9996, 0.0}, std::pair{0.999, 0.001}}) {
    SplitJson j = SplitJson::parse(R"({"items": [{"id": "a", "quantity": 1, "total_price": 1}],
        "split_checks": [{"check_no": 1, "items": [{"order_item_id": "a"}]}]})");
    j["split_checks"][0]["items"][0]["quantity"] = covered;
    const SplitOrder q = SplitOrder::fromJson(j);
    // 1 - 0.9996 = 0.0004 reads as nothing left. Without that tolerance a rounding remainder would
    // keep a paid line among the open ones.
    EXPECT_DOUBLE_EQ(q.leftQty(q.lines[0]), left) << covered;
  }

  // Lines totalling 0: every share is 0; only a check of all that is open
  // pays, for what is due.
  const SplitOrder free = SplitOrder::fromJson(SplitJson::parse(R"({"total_price": "5", "items": [
      {"id": "a", "quantity": 1, "total_price": 0}, {"id": "b", "quantity": 1, "total_price": 0}]})"));
  // A share is the line's part of the sum of the lines. That sum is 0 here, so there is nothing to
  // divide by, and the answer is 0 instead of an error.
  EXPECT_EQ(free.checkAmount({{QStringLiteral("a"), 1.0}}, 2), Decimal());
  EXPECT_EQ(free.checkAmount({{QStringLiteral("a"), 1.0}, {QStringLiteral("b"), 1.0}}, 2), Decimal(5));
}

TEST(SplitChecksTest, TheSignatureNamesTheCheckAndALostAnswerLocksIt)
{
  // Given out of order and with a zero pick. The signature sorts by line id and leaves z out, so
  // the same check picked in another order keeps its key.
  const SplitPicks picks{{QStringLiteral("b3"), 0.5}, {QStringLiteral("a7"), 1.0}, {QStringLiteral("z"), 0}};
  EXPECT_EQ(splitCheckSignature(2, QStringLiteral("card"), splitMoney("12.5"), 2, picks),
            QStringLiteral("2|card|12.50|a7:1.0,b3:0.5"));
  EXPECT_EQ(splitCheckSignature(1, QStringLiteral("cash"), splitMoney("10.005"), 3, {{QStringLiteral("a"), 0.333}}),
            QStringLiteral("1|cash|10.005|a:0.333"));

  SplitCheckPayment pay;
  const QString sig = splitCheckSignature(1, QStringLiteral("cash"), Decimal(10), 2, picks);
  const QString first = pay.keyFor(sig);
  // After a time-out it is not known whether the tender was taken. The check goes in with the
  // failure so that it can be sent again unchanged.
  pay.failed(ServerFailure(QStringLiteral("time-out"), std::nullopt, FailureKind::timeout, false, std::nullopt),
             {1, QStringLiteral("cash"), picks, Decimal(10), sig});
  ASSERT_TRUE(pay.locked());
  EXPECT_EQ(pay.keyFor(sig), first) << "the retry of the same check sends the same key";
  // A reading without the check keeps the lock; one that lists it ends it.
  EXPECT_FALSE(pay.read(SplitOrder::fromJson(SplitJson::parse(R"({"split_checks": []})"))));
  EXPECT_TRUE(pay.locked());
  // The check number alone is enough for the match: this reading has no amount, items or tender
  // id.
  EXPECT_TRUE(pay.read(SplitOrder::fromJson(SplitJson::parse(R"({"split_checks": [{"check_no": 1}]})"))));
  EXPECT_FALSE(pay.locked());
  EXPECT_FALSE(pay.key());
  // A refusal drops the key, so a corrected retry gets a new one.
  const QString again = pay.keyFor(sig);
  // A 422 is a definite answer. Nothing was taken, so there is nothing to lock.
  pay.failed(ServerFailure(QStringLiteral("422"), std::nullopt, FailureKind::rejected, false, 422),
             {1, QStringLiteral("cash"), picks, Decimal(10), sig});
  EXPECT_FALSE(pay.locked());
  EXPECT_NE(pay.keyFor(sig), again);
}

class SplitChecksRepoTest : public orders_test::OrdersBackendFixture {
 protected:
  void SetUp() override
  {
    vtest::installCheckoutRoutes(backend);
    backend.seed()["orders"] = SplitJson::parse(R"([{"id": "o-1", "status": "pending", "payment_status": "unpaid",
        "total_price": "31.00", "items": [{"id": "a", "quantity": 1, "total_price": "10"},
        {"id": "b", "quantity": 2, "total_price": "20"}]}])");
    OrdersBackendFixture::SetUp();
  }
  // The repo is built from `remote`, and members are built in the order they are declared, so
  // `remote` must stay above it.
  std::shared_ptr<CheckoutRemoteDs> remote = std::make_shared<CheckoutRemoteDs>(http);
  SplitChecksRepo repo{remote};
};

TEST_F(SplitChecksRepoTest, ALostAnswerRetriedUnderItsKeyLeavesOneTender)
{
  // One entry is one fault: the first tender loses its answer, the retry gets one.
  backend.seed()["tender_faults"] = SplitJson::array({"lose"});
  const SplitPicks picks{{QStringLiteral("a"), 1.0}};
  const auto lost = orders_test::finish(repo.payCheck(1, QStringLiteral("key-1"), picks, QStringLiteral("cash"),
                                                      QStringLiteral("o-1"), splitMoney("10.33"), 2));
  ASSERT_TRUE(lost);
  ASSERT_FALSE(lost->ok());
  // Were the loss read as a refusal, the key would be dropped and a retry under a new one could
  // leave a second tender.
  EXPECT_NE(lost->failure().kind, FailureKind::rejected);
  // The same arguments as before, key included; the back end knows the repeat by its key.
  const auto retried = orders_test::finish(repo.payCheck(1, QStringLiteral("key-1"), picks, QStringLiteral("cash"),
                                                         QStringLiteral("o-1"), splitMoney("10.33"), 2));
  ASSERT_TRUE(retried && retried->ok());
  const auto order = orders_test::finish(repo.load(QStringLiteral("o-1")));
  ASSERT_TRUE(order && order->ok());
  ASSERT_EQ(order->value().liveChecks().size(), 1u) << "one tender for the check";
  EXPECT_EQ(order->value().liveChecks()[0].amount, splitMoney("10.33"));
  EXPECT_DOUBLE_EQ(order->value().coveredQty(QStringLiteral("a")), 1.0);

  // More than is left: refused.
  const auto tooMuch = orders_test::finish(repo.payCheck(2, QStringLiteral("key-2"), {{QStringLiteral("b"), 2.0}},
                                                         QStringLiteral("card"), QStringLiteral("o-1"),
                                                         splitMoney("21.00"), 2));
  ASSERT_TRUE(tooMuch);
  ASSERT_FALSE(tooMuch->ok());
  // 31.00 - 10.33 leaves 20.67, so 21.00 is 0.33 too much. This is a refusal, unlike the lost
  // answer above.
  EXPECT_EQ(tooMuch->failure().kind, FailureKind::rejected);
}

}  // namespace
}  // namespace vel
