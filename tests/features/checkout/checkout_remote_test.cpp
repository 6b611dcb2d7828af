// The settle key and outcome, and the checkout calls the fake back end
// answers: approvers with their fallback, the refund body, the own
// supervisor PIN.
#include <gtest/gtest.h>

#include <QCoroTask>

#include <QtCore/QSet>

#include <vector>

#include "auth_routes.h"
#include "memory_prefs.h"
#include "checkout_routes.h"
#include "core/errors/failures.h"
#include "core/helpers/cache_helper.h"
#include "core/network/http_helper.h"
#include "fake_backend.h"
#include "features/checkout/data/checkout_remote_ds.h"
#include "features/checkout/domain/settle_key.h"
#include "test_support.h"

namespace vel {
namespace {

using Json = nlohmann::ordered_json;

TEST(SettleKey, OneKeyPerSetOfTenderIds)
{
  SettleKey key;
  // The ids go in as t2, t1 and the signature below reads "t1,t2": the key belongs to the sorted
  // set, so the order in which a page collects tenders cannot turn a retry into a second request.
  const QString first = key.keyFor({QStringLiteral("t2"), QStringLiteral("t1")});
  EXPECT_EQ(key.keyFor({QStringLiteral("t1"), QStringLiteral("t2")}), first) << "in any order";
  EXPECT_EQ(key.signature(), QStringLiteral("t1,t2"));
  // Kept through every failure that may hide a settle the back end took:
  // the retry is the same request.
  for (FailureKind kind : {FailureKind::timeout, FailureKind::connectivity, FailureKind::serverUnavailable,
                           FailureKind::serverError, FailureKind::unknown}) {
    key.afterFailure(LocalFailures(QStringLiteral("x"), kind));
    EXPECT_EQ(key.keyFor({QStringLiteral("t1"), QStringLiteral("t2")}), first);
  }
  // A refusal (a 422) forgets it: once its cause is mended, the settle is a
  // new request the back end can take.
  key.afterFailure(LocalFailures(QStringLiteral("x"), FailureKind::rejected));
  const QString afterRefusal = key.keyFor({QStringLiteral("t1"), QStringLiteral("t2")});
  EXPECT_NE(afterRefusal, first);
  // No failure is reported before this call. Adding t3 changes the set, and that alone must give a
  // new key.
  const QString third = key.keyFor({QStringLiteral("t1"), QStringLiteral("t2"), QStringLiteral("t3")});
  EXPECT_NE(third, afterRefusal);
  // The same three ids are asked for again, so only the forgetting done by afterRefusal can
  // account for a different key.
  key.afterRefusal();
  EXPECT_NE(key.keyFor({QStringLiteral("t1"), QStringLiteral("t2"), QStringLiteral("t3")}), third);

  // The message depends on the captured_card flag: false gives nothing, true gives the reply's own
  // message with its outer spaces trimmed, and true without a message falls back to built-in text.
  EXPECT_EQ(SettleKey::capturedCardMessage(Json{{"captured_card", false}}, false), std::nullopt);
  EXPECT_EQ(SettleKey::capturedCardMessage(Json{{"captured_card", true}, {"message", "  Reverse it  "}}, false),
            QStringLiteral("Reverse it"));
  EXPECT_TRUE(SettleKey::capturedCardMessage(Json{{"captured_card", true}}, false)->startsWith(u"A card already charged"));
}

TEST(SettleOutcome, RecordedPerOrderUpToSixtyFour)
{
  SettleOutcomes outcomes;
  // A default-built outcome stands for "the reply told us nothing". It is expected from
  // fromResponse for unusable replies and from takeOrLegacy for an order with no record.
  const SettleOutcome fallback;
  struct Case {
    Json reply;
    SettleOutcome outcome;
  };
  // A missing order and a blank status both give the default outcome. A status alone is enough for
  // a real one: "served" comes back with payment status "paid" and no update time.
  const Case cases[] = {
      {Json{{"message", "ok"}}, fallback},
      {Json{{"order", {{"status", " "}}}}, fallback},
      {Json{{"order", {{"status", "completed"}, {"payment_status", "partially_refunded"}, {"updated_at", "t"}}}},
       SettleOutcome{QStringLiteral("completed"), QStringLiteral("partially_refunded"), QStringLiteral("t")}},
      {Json{{"order", {{"status", "served"}}}}, SettleOutcome{QStringLiteral("served"), QStringLiteral("paid"), std::nullopt}},
  };
  for (const Case& k : cases) EXPECT_EQ(SettleOutcome::fromResponse(k.reply), k.outcome) << k.reply.dump();

  // take tells the caller that nothing was recorded, while takeOrLegacy hides that behind the
  // default outcome.
  EXPECT_EQ(outcomes.take(QStringLiteral("never")), std::nullopt);
  EXPECT_EQ(outcomes.takeOrLegacy(QStringLiteral("never")), fallback);
  outcomes.record(QString(), Json{{"order", {{"status", "x"}}}});
  // With room for 64, the 65th record pushes out o1 and leaves o2 as the oldest. The empty replies
  // still count as records, which is why o2 has a value below.
  for (int i = 1; i <= 65; ++i) outcomes.record(QStringLiteral("o%1").arg(i), Json::object());
  EXPECT_EQ(outcomes.take(QStringLiteral("o1")), std::nullopt) << "the first recorded went";
  EXPECT_TRUE(outcomes.take(QStringLiteral("o2")).has_value());
  EXPECT_EQ(outcomes.take(QStringLiteral("o2")), std::nullopt) << "taken once";
}

// Members are built top to bottom and destroyed in reverse, and each client layer refers to the
// one above it: remote uses http, and http uses prefs. Keep that order when adding members.
class CheckoutRemoteTest : public ::testing::Test {
 protected:
  void SetUp() override
  {
    vtest::installAuthRoutes(backend);
    vtest::installCheckoutRoutes(backend);
    // The routes are in place before the client is pointed at the back end. A fatal failure here
    // makes gtest skip the test body, so no test runs against a server that did not start.
    ASSERT_TRUE(vtest::startClientOn(backend, http));
    prefs.putString(QStringLiteral("token"), QStringLiteral("demo-token-102"));
    // The one order starts out paid with a total of 50, which the refund test gives back in full.
    // A test that needs another state changes the seed before its first call.
    backend.seed()["orders"] = Json::array({{{"id", "ord-1"}, {"total_price", 50}, {"payment_status", "paid"}}});
  }
  // gtest runs this while the fixture's members still exist, so events left over from a call can
  // still reach the objects they refer to.
  void TearDown() override { vtest::drainEvents(); }
  vtest::FakeBackend backend;
  // Declared before what it is given, so it outlives them.
  vtest::MemoryPrefs prefs;
  HttpHelper http{prefs};
  CheckoutRemoteDs remote{http};
};

TEST_F(CheckoutRemoteTest, ApproversOfAnUnknownPermissionAreAskedAsOrderVoid)
{
  for (const char* permission : {"order_refund", "branch_edit"}) {
    SCOPED_TRACE(permission);
    // Without this, the second pass would also count the request of the first and find 3 where 2
    // are expected.
    backend.clearRequests();
    const auto r = vtest::resultOf([&] { return remote.fetchApprovers(QString::fromLatin1(permission)); });
    ASSERT_TRUE(r.ok()) << r.failure().message.toStdString();
    ASSERT_EQ(r.value().size(), 1u);
    EXPECT_EQ(r.value()[0].id, QStringLiteral("101"));
    EXPECT_TRUE(r.value()[0].isOwner);
    const auto asked = backend.requestsTo(QStringLiteral("/api/store/users/approvers"));
    // order_refund is answered at the first try. branch_edit takes two requests, and the last one
    // carries order_void, the permission whose approvers are returned.
    ASSERT_EQ(asked.size(), std::string(permission) == "branch_edit" ? 2 : 1);
    EXPECT_EQ(asked.last().query.queryItemValue(QStringLiteral("permission")),
              std::string(permission) == "branch_edit" ? QStringLiteral("order_void") : QString::fromLatin1(permission));
  }
  // An approver with only an English name shows it under "ar" too. With no name at all, the number
  // passed in makes a label in the asked language, so 2 gives "Manager 2".
  checkout::Approver a;
  a.nameEn = QStringLiteral("Mona");
  EXPECT_EQ(a.displayName(QStringLiteral("ar"), 1), QStringLiteral("Mona"));
  EXPECT_EQ(checkout::Approver{}.displayName(QStringLiteral("en"), 2), QStringLiteral("Manager 2"));
  EXPECT_EQ(checkout::Approver{}.displayName(QStringLiteral("ar"), 2), QStringLiteral("مدير 2"));
  // An entry without an id and an entry that is not an object are both dropped, and neither makes
  // the parse fail.
  EXPECT_TRUE(checkout::Approver::listFromResponse(Json{{"data", Json::array({{{"name", "no id"}}, 5})}}).empty());
}

TEST_F(CheckoutRemoteTest, TheRefundBodyAndItsKey)
{
  const QDateTime at(QDate(2026, 12, 16), QTime(10, 30), Qt::LocalTime);
  const RefundRequest full = RefundRequest::make(QStringLiteral("ord-1"), RefundType::full, Decimal(50),
                                                 RefundReason::customerCancel, at);
  // No key was passed to make, so it supplied one itself. The key is stored in the request, which
  // lets the same object be sent twice as one refund.
  EXPECT_EQ(full.idempotencyKey.size(), 36);
  const Json body = full.toJson();
  // The line id is left out of a full refund altogether, whereas the PIN and the approver are
  // present as null. On a const Json, operator[] needs an existing key, so absence is tested with
  // contains.
  EXPECT_FALSE(body.contains("line_item_id"));
  EXPECT_EQ(body["refund_type"], "full");
  EXPECT_TRUE(body["supervisor_pin"].is_null());
  EXPECT_TRUE(body["approver_id"].is_null());
  EXPECT_EQ(body["requested_at"], "2026-12-16T10:30:00.000");
  const auto r = vtest::resultOf([&] { return remote.refundOrder(full); });
  ASSERT_TRUE(r.ok());
  vtest::resultOf([&] { return remote.refundOrder(full); });
  EXPECT_EQ(backend.seed()["refunds"].size(), 1u) << "one refund for one key";
  const auto sent = backend.requestsTo(QStringLiteral("/api/store/order/ord-1/refund"));
  EXPECT_EQ(sent[0].header("Idempotency-Key"), full.idempotencyKey.toUtf8());
  EXPECT_EQ(RefundRequest::make(QStringLiteral("o"), RefundType::partialLineItem, Decimal(5), RefundReason::wrongItem, at,
                                QStringLiteral("k-1"), QStringLiteral("line-3"))
                .toJson()["line_item_id"],
            "line-3");
}

TEST_F(CheckoutRemoteTest, TheOwnSupervisorPin)
{
  // The result is reversed from what one might expect: nullopt means the PIN was accepted, and a
  // value is the refusal's message.
  EXPECT_EQ(vtest::resultOf([&] { return remote.setOwnSupervisorPin(QStringLiteral("2468"), QStringLiteral("102")); }),
            std::nullopt);
  const auto refused = vtest::resultOf([&] { return remote.setOwnSupervisorPin(QStringLiteral("12"), QStringLiteral("102")); });
  ASSERT_TRUE(refused.has_value());
  EXPECT_FALSE(refused->isEmpty());
  const auto sent = backend.requestsTo(QStringLiteral("/api/store/employees/102/supervisor-pin"), "PUT");
  // Both calls reached the back end, so the two-digit PIN was not stopped on the client side.
  ASSERT_EQ(sent.size(), 2);
  EXPECT_EQ(sent[0].json(), Json({{"pin", "2468"}, {"pin_confirmation", "2468"}}));
  EXPECT_EQ(sent[0].header("Accept"), QByteArray("application/json"));
}

// A settle of an order paid before is a success that says so, and records
// the order's payment status.
TEST_F(CheckoutRemoteTest, AnOrderPaidBeforeSettlesAsAlreadyPaid)
{
  backend.seed()["orders"][0]["payment_status"] = "partially_refunded";
  const auto r = vtest::resultOf([&] { return remote.settle(QStringLiteral("k"), QStringLiteral("ord-1"), {QStringLiteral("t")}); });
  ASSERT_TRUE(r.ok());
  EXPECT_EQ(r.value()["already_paid"], true);
  // settle itself recorded the outcome under the order id. The extra parentheses keep the commas
  // inside the braces from splitting the macro's arguments.
  EXPECT_EQ(remote.outcomes().take(QStringLiteral("ord-1")),
            (SettleOutcome{QStringLiteral("completed"), QStringLiteral("partially_refunded"), std::nullopt}));
}

}  // namespace
}  // namespace vel

namespace vel {
namespace {

// Many payments at once, as the client's parallel connections send them:
// every order gets its two tenders and one settle, each answer whole, while
// the orders, the tender numbers and the settle count (one shared seed)
// change under the requests.
TEST_F(CheckoutRemoteTest, TendersAndSettlesOfManyOrdersInParallel)
{
  constexpr int kOrders = 12;
  Json orders = Json::array();
  // Orders without the members the routes add ("tenders", "status",
  // "updated_at") make every write grow the order it writes.
  for (int i = 0; i < kOrders; ++i) orders.push_back({{"id", "par-" + std::to_string(i)}, {"total_price", 30}});
  backend.seed()["orders"] = orders;
  // With both counters gone, the routes start them afresh, so the settle count checked at the end
  // comes from this test alone.
  backend.seed().erase("next_tender_number");
  backend.seed().erase("settles_taken");
  const auto orderId = [](int i) { return QStringLiteral("par-%1").arg(i); };

  using Posted = vtest::StartedPtr<Result<Json>>;
  std::vector<Posted> posts;
  for (int i = 0; i < kOrders; ++i)
    for (int part : {10, 20}) {
      const QString key = QStringLiteral("par-%1-%2").arg(i).arg(part);
      const QString id = orderId(i);
      // The two parts, 10 in cash and 20 by card, add up to the order's total of 30, so the settle
      // that follows finds it fully covered.
      const Json body = {{"method", part == 10 ? "cash" : "card"}, {"amount", part}};
      // Captured by copy, because key, id and body end with this pass of the loop while the
      // request may still be running.
      posts.push_back(vtest::start([this, key, id, body] { return remote.addTender(key, id, body); }));
    }
  std::vector<std::vector<QString>> ids(kOrders);
  for (std::size_t n = 0; n < posts.size(); ++n) {
    ASSERT_TRUE(vtest::finish(posts[n], std::chrono::seconds(20)));
    // Two separate checks: the call produced a result at all, and that result is a success rather
    // than a failure.
    ASSERT_TRUE(posts[n]->value && bool(*posts[n]->value)) << n;
    const Json& reply = posts[n]->value->value();
    // Posts were started two per order, so n / 2 finds the order again: posts 4 and 5 both belong
    // to par-2. This holds whatever order the answers arrive in.
    ids[n / 2].push_back(QString::fromStdString(reply["tender"]["id"].get<std::string>()));
  }

  // Settles start only after all the tender answers are in, since each needs the ids the back end
  // gave its order.
  std::vector<Posted> settles;
  for (int i = 0; i < kOrders; ++i) {
    const QString key = QStringLiteral("settle-%1").arg(i);
    const QString id = orderId(i);
    const std::vector<QString> tenderIds = SettleKey::sorted(ids[i]);
    settles.push_back(vtest::start([this, key, id, tenderIds] { return remote.settle(key, id, tenderIds); }));
  }
  for (int i = 0; i < kOrders; ++i) {
    ASSERT_TRUE(vtest::finish(settles[i], std::chrono::seconds(20)));
    ASSERT_TRUE(settles[i]->value && bool(*settles[i]->value)) << i;
    const Json& reply = settles[i]->value->value();
    EXPECT_EQ(reply["order"]["payment_status"], "paid") << i;
    EXPECT_EQ(reply["order"]["tenders"].size(), 2u) << i;
  }
  // Read after the last settle has finished. Exactly 12 means that no increment was lost between
  // parallel requests and no order was settled twice.
  EXPECT_EQ(backend.seed()["settles_taken"], kOrders);
  // Two requests that read the same next number would share an id, and the set would then hold
  // fewer than 24.
  QSet<QString> distinct;
  for (const auto& list : ids)
    for (const QString& id : list) distinct.insert(id);
  EXPECT_EQ(distinct.size(), 2 * kOrders) << "every tender got a number of its own";
}

}  // namespace
}  // namespace vel
