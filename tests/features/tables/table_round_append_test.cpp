// A table's new lines sent as a round to its open order: the body holds only
// what the back end takes, one key per set of lines is kept through a lost
// answer (so the retry adds the round once) and forgotten once the back end
// answered, and each refusal is told in the cashier's words, a closed table
// marked as such.
#include "features/tables/data/table_round_append.h"
#include "memory_prefs.h"
#include "core/helpers/cache_helper.h"
#include "core/network/http_helper.h"

#include <gtest/gtest.h>

#include <QCoroTask>

#include "../orders/orders_backend_fixture.h"
#include "order_items_routes.h"

namespace vel {
namespace {

using Json = nlohmann::ordered_json;

// Name and prices are filled in although the expected body further down holds neither, which shows
// that they stay on the till.
SelectOrderProductModel roundLine(const char* product, qint64 quantity)
{
  SelectOrderProductModel l;
  l.productId = QString::fromLatin1(product);
  l.name = QStringLiteral("Line ") + l.productId;
  l.price = QStringLiteral("10");
  l.initialPrice = QStringLiteral("10");
  l.quantity = quantity;
  return l;
}

class TableRoundAppendTest : public orders_test::OrdersBackendFixture {
 protected:
  void SetUp() override
  {
    vtest::installOrderItemsRoutes(backend);
    // The order starts with one item, so the sizes checked later are one plus the lines added.
    backend.seed()["orders"] = Json::array(
        {{{"id", "ord-7"}, {"status", "pending"}, {"items", Json::array({{{"id", 1}, {"product_id", "1"}, {"quantity", 1}}})}}});
    OrdersBackendFixture::SetUp();
  }
  QList<vtest::FakeRequest> patches()
  {
    return backend.requestsTo(QStringLiteral("/api/store/order/ord-7/items"), "PATCH");
  }
  TableRoundAppend rounds{http, prefs};
};

TEST_F(TableRoundAppendTest, SendsTheLinesAndReadsTheUpdatedOrderBack)
{
  // A line with a variant, options, a course and a note, to show which fields go out and in which
  // order. Its manual discount is not in the expected body.
  SelectOrderProductModel latte = roundLine("12", 2);
  latte.variantId = QStringLiteral("v-3");
  latte.optionIds = {QStringLiteral("o-1"), QStringLiteral("o-2")};
  latte.course = 2;
  latte.note = QStringLiteral("no sugar");
  latte.manualDiscount = Decimal(1);
  SelectOrderProductModel cheese = roundLine("30", 1);
  // Parsed as a decimal and sent as the JSON number 0.25, not as a string. The quantity goes along
  // with the weight and stays 1.
  cheese.weight = *Decimal::parse("0.25");
  cheese.sellUnitId = QStringLiteral("kg");
  // Course 2 of the latte is sent, but 12 is left out of the body, and the line is still accepted.
  cheese.course = 12;
  auto sent = vtest::start([&] { return rounds.append(QStringLiteral("ord-7"), {latte, cheese}, false); });
  ASSERT_TRUE(vtest::finish(sent));
  // The outer value says that the call ended without an error, the inner one that there is an
  // order. The empty round below has the first without the second.
  ASSERT_TRUE(sent->value && sent->value->has_value());
  EXPECT_EQ((*sent->value)->id, QStringLiteral("ord-7"));
  ASSERT_EQ(patches().size(), 1);
  const vtest::FakeRequest req = patches()[0];
  EXPECT_FALSE(req.header("Idempotency-Key").isEmpty());
  // Compares the dumped text of ordered JSON, so the order of keys and the types of numbers count
  // too, and an added field fails the test. The cheese line has an empty note but no variant or
  // options: a note is sent even when empty, the others are left out.
  EXPECT_EQ(req.json().dump(),
            Json({{"items", Json::array({{{"product_id", "12"},
                                          {"quantity", 2},
                                          {"note", latte.wireNote().toStdString()},
                                          {"variant_id", "v-3"},
                                          {"options", Json::array({"o-1", "o-2"})},
                                          {"course", 2}},
                                         {{"product_id", "30"},
                                          {"quantity", 1},
                                          {"note", ""},
                                          {"weight", 0.25},
                                          {"sell_unit_id", "kg"}}})}})
                .dump());
  // One seeded item and two new lines make three.
  EXPECT_EQ(backend.seed()["orders"][0]["items"].size(), 3u);
  // The signature is worked out afresh from the same order id and lines, so it must come out the
  // same for the same round; otherwise this lookup would prove nothing.
  EXPECT_FALSE(rounds.keyFor(TableRoundAppend::signature(QStringLiteral("ord-7"), {latte, cheese})))
      << "answered: the key is forgotten";

  auto none = vtest::start([&] { return rounds.append(QStringLiteral("ord-7"), {}, false); });
  ASSERT_TRUE(vtest::finish(none));
  // An empty round is no error: the call ends well with no order, and the caller has to allow for
  // that.
  EXPECT_FALSE(none->value->has_value());
  EXPECT_EQ(patches().size(), 1) << "no lines, nothing sent";
}

TEST_F(TableRoundAppendTest, ALostAnswerKeepsTheKeySoTheRetryAddsTheRoundOnce)
{
  // Loses one answer. The till cannot tell whether the back end took the round, so the key has to
  // outlive the failure.
  backend.seed()["order_items_lose_answers"] = 1;
  const std::vector<SelectOrderProductModel> lines = {roundLine("12", 1)};
  auto lost = vtest::start([&] { return rounds.append(QStringLiteral("ord-7"), lines, false); });
  ASSERT_TRUE(vtest::finish(lost, std::chrono::seconds(60)));
  // errorAs gives nothing for an error of another type, so the ASSERT below checks the type as
  // well as the failure.
  const auto error = lost->errorAs<TableRoundAppendError>();
  ASSERT_TRUE(error);
  EXPECT_EQ(error->message, QStringLiteral("Internet is needed to add to the table order — cart kept, try again."));
  EXPECT_FALSE(error->tableClosed);
  // Read before the retry, because a success forgets the key and there would be nothing left to
  // compare.
  const auto kept = rounds.keyFor(TableRoundAppend::signature(QStringLiteral("ord-7"), lines));
  ASSERT_TRUE(kept);

  auto retry = vtest::start([&] { return rounds.append(QStringLiteral("ord-7"), lines, false); });
  ASSERT_TRUE(vtest::finish(retry));
  EXPECT_FALSE(retry->errorAs<TableRoundAppendError>());
  // At least two and not exactly two, since a call may send its request more than once; what
  // matters is the key on the last one and the item count.
  ASSERT_GE(patches().size(), 2);
  EXPECT_EQ(patches().back().header("Idempotency-Key"), kept->toUtf8());
  // One seeded item and one line make two, however many requests carried the round.
  EXPECT_EQ(backend.seed()["orders"][0]["items"].size(), 2u) << "the round was added once";

  // Another quantity is another round, under a new key.
  EXPECT_NE(TableRoundAppend::signature(QStringLiteral("ord-7"), lines),
            TableRoundAppend::signature(QStringLiteral("ord-7"), {roundLine("12", 2)}));
}

// The back end may apply a round and then fail its answer: a retry under a
// new key would add the round and its kitchen lines again.
TEST_F(TableRoundAppendTest, AServerFaultAfterTheRoundWasAppliedKeepsTheKeySoTheRetryAddsItOnce)
{
  // One request adds its lines and is then answered with a 502, so the failure the till sees says
  // nothing about what the order holds.
  backend.seed()["order_items_502_after_apply"] = 1;
  const std::vector<SelectOrderProductModel> lines = {roundLine("12", 1), roundLine("30", 2)};
  const QString sig = TableRoundAppend::signature(QStringLiteral("ord-7"), lines);
  auto faulted = vtest::start([&] { return rounds.append(QStringLiteral("ord-7"), lines, false); });
  ASSERT_TRUE(vtest::finish(faulted, std::chrono::seconds(60)));
  const auto error = faulted->errorAs<TableRoundAppendError>();
  ASSERT_TRUE(error);
  // A server fault says nothing about the table either, so the cashier must not be told that it
  // was closed.
  EXPECT_FALSE(error->tableClosed);
  const auto kept = rounds.keyFor(sig);
  ASSERT_TRUE(kept) << "a 502 does not settle the round";

  auto retry = vtest::start([&] { return rounds.append(QStringLiteral("ord-7"), lines, false); });
  ASSERT_TRUE(vtest::finish(retry));
  ASSERT_TRUE(retry->value && retry->value->has_value());
  EXPECT_EQ(patches().back().header("Idempotency-Key"), kept->toUtf8());
  // One seeded item and two lines make three; a second application would make five.
  EXPECT_EQ(backend.seed()["orders"][0]["items"].size(), 3u) << "the round was added once";
  EXPECT_FALSE(rounds.keyFor(sig)) << "the success settles it";

  // The key is kept where the outcome is open: a timeout (408) or a server fault. The other 4xx
  // replies are final refusals, up to the edge at 499, so the next attempt is a new round.
  for (const int status : {408, 500, 503})
    EXPECT_TRUE(TableRoundAppend::keepsRoundKey(status)) << status;
  for (const int status : {400, 404, 409, 422, 499})
    EXPECT_FALSE(TableRoundAppend::keepsRoundKey(status)) << status;
}

TEST_F(TableRoundAppendTest, EachRefusalIsToldAndAClosedTableIsMarked)
{
  // The code is looked at first: a closed order gets the fixed wording, even over the back end's
  // message "x". Otherwise the trimmed message is shown, and without one, or with an empty one,
  // the general text in the chosen language. bill_closed_early appears twice because it counts as
  // closed with a 409 but not with a 422.
  const struct {
    int status;
    Json body;
    const char* message;
    bool closed;
    bool arabic;
  } cases[] = {
      {409, {{"code", "table_closed"}}, "This table was closed — the new lines are still in the cart; send them as a new order.",
       true, false},
      {422, {{"code", "order_not_open"}, {"message", "x"}}, "الترابيزة دي اتقفلت — الأصناف الجديدة لسه في الكارت، ابعتها طلب جديد.",
       true, true},
      {409, {{"code", "bill_closed_early"}}, "This table was closed — the new lines are still in the cart; send them as a new order.",
       true, false},
      {422, {{"code", "bill_closed_early"}, {"message", "Bill closed"}}, "Bill closed", false, false},
      {422, {{"code", "stock"}, {"message", "  Out of stock  "}}, "Out of stock", false, false},
      {400, Json::object(), "Couldn't add the lines to the order — cart kept.", false, false},
      {422, {{"message", ""}}, "مقدرناش نزوّد الأصناف على الطلب — الكارت محفوظ.", false, true},
  };
  const std::vector<SelectOrderProductModel> lines = {roundLine("12", 1)};
  for (const auto& c : cases) {
    // Queued for one request, so each case gets its own reply in place of the usual route.
    backend.enqueue("PATCH", QStringLiteral("/api/store/order/ord-7/items"), vtest::FakeResponse::json(c.status, c.body));
    auto refused = vtest::start([&] { return rounds.append(QStringLiteral("ord-7"), lines, c.arabic); });
    ASSERT_TRUE(vtest::finish(refused, std::chrono::seconds(30)));
    const auto error = refused->errorAs<TableRoundAppendError>();
    ASSERT_TRUE(error) << c.body.dump();
    EXPECT_EQ(error->message, QString::fromUtf8(c.message)) << c.body.dump();
    EXPECT_EQ(error->tableClosed, c.closed) << c.body.dump();
    // The same lines are sent in every case, so a key left over from one refusal would be carried
    // into the next.
    EXPECT_FALSE(rounds.keyFor(TableRoundAppend::signature(QStringLiteral("ord-7"), lines)))
        << "a reply forgets the key";
  }
}

TEST(TableRoundAppendCodes, ClosedOrderCodes)
{
  // A 409 alone does not mean a closed table; without a code there is nothing to go by.
  EXPECT_FALSE(TableRoundAppend::isClosedOrderCode(std::nullopt, 409));
  // These four are checked with 422, where the wider reading of a 409 does not help, so they count
  // by name.
  for (const char* code : {"table_closed", "table_order_closed", "order_closed", "order_not_open"})
    EXPECT_TRUE(TableRoundAppend::isClosedOrderCode(QString::fromLatin1(code), 422)) << code;
  // shift_closed is not among the four names and counts with a 409 only. The status does not make
  // every code count: "conflict" stays out even then.
  EXPECT_TRUE(TableRoundAppend::isClosedOrderCode(QStringLiteral("shift_closed"), 409));
  EXPECT_FALSE(TableRoundAppend::isClosedOrderCode(QStringLiteral("shift_closed"), 422));
  EXPECT_FALSE(TableRoundAppend::isClosedOrderCode(QStringLiteral("conflict"), 409));
}

}  // namespace
}  // namespace vel
