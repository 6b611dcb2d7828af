// The order stamps the reply hook keeps.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "features/offline_sync/domain/order_stamps.h"

namespace vel {
using Json = nlohmann::ordered_json;

namespace {

// Exercises the memory of the newest updated_at per order id. Stamps enter through noteFromBody,
// which looks for the order inside a JSON reply, or directly through note, and are read back with
// stampFor, latest and freshest. The fixture is built anew for each test, so an id used in two
// tests never meets an earlier stamp. The static helpers isOrderWrite and newest are checked
// without storing anything.
class OrderStampsTest : public ::testing::Test {
 protected:
  OrderStamps stamps;
};

TEST_F(OrderStampsTest, OrderWritesAreNonGetCallsUnderStoreOrder)
{
  // A lower-case method is accepted as a write as well.
  EXPECT_TRUE(OrderStamps::isOrderWrite("post", "/store/order"));
  EXPECT_TRUE(OrderStamps::isOrderWrite("PUT", "/store/order/5/status"));
  EXPECT_TRUE(OrderStamps::isOrderWrite("DELETE", "/store/orders/5"));
  EXPECT_FALSE(OrderStamps::isOrderWrite("GET", "/store/order/5"));
  // A POST under the same prefix that still does not count, so method and prefix alone do not
  // decide.
  EXPECT_FALSE(OrderStamps::isOrderWrite("POST", "/store/order/batch-sync"));
  EXPECT_FALSE(OrderStamps::isOrderWrite("POST", "/store/shift"));
}

TEST_F(OrderStampsTest, TheRecordIsFoundWhereTheBackEndPutsIt)
{
  // Ids 1 to 4 cover the four places an order may sit: "order", "data.order", "data" itself and
  // the body itself. Number 1 and text "2" are both looked up as text later.
  stamps.noteFromBody(Json{{"order", Json{{"id", 1}, {"updated_at", "2026-01-01T10:00:00Z"}}}});
  stamps.noteFromBody(Json{{"data", Json{{"order", Json{{"id", "2"}, {"updated_at", "2026-01-01T10:00:00Z"}}}}}});
  stamps.noteFromBody(Json{{"data", Json{{"id", 3}, {"updated_at", "2026-01-01T10:00:00Z"}, {"status", "paid"}}}});
  stamps.noteFromBody(Json{{"id", 4}, {"updated_at", "2026-01-01T10:00:00Z"}, {"payment_status", "paid"}});
  // Not an order: neither an "order" entry nor a status.
  stamps.noteFromBody(Json{{"data", Json{{"id", 5}, {"updated_at", "2026-01-01T10:00:00Z"}}}});
  stamps.noteFromBody(Json{{"id", 6}, {"updated_at", "2026-01-01T10:00:00Z"}});
  // Bodies of the wrong shape, a top-level array and an "order" that is plain text, must be passed
  // over without throwing.
  stamps.noteFromBody(Json::array({Json{{"id", 7}}}));
  stamps.noteFromBody(Json{{"order", "7"}, {"data", 5}});
  for (const char* id : {"1", "2", "3", "4"}) EXPECT_TRUE(stamps.stampFor(id)) << id;
  for (const char* id : {"5", "6", "7"}) EXPECT_FALSE(stamps.stampFor(id)) << id;
}

TEST_F(OrderStampsTest, TheNewerStampWinsAndAParsableOneBeatsGarbage)
{
  // Each call uses id 9, so every stamp competes with the one kept before it.
  const auto note = [this](const char* at) {
    stamps.noteFromBody(Json{{"order", Json{{"id", 9}, {"updated_at", at}}}});
  };
  note("2026-01-01T10:00:00Z");
  note("2026-01-01T09:00:00Z");
  EXPECT_EQ(stamps.stampFor("9")->text, QStringLiteral("2026-01-01T10:00:00Z"));
  note("not a date");
  EXPECT_EQ(stamps.stampFor("9")->text, QStringLiteral("2026-01-01T10:00:00Z"));
  // A space in place of the T parses too, and the text is kept as it came rather than rewritten.
  note("2026-01-01 11:00:00");
  EXPECT_EQ(stamps.stampFor("9")->text, QStringLiteral("2026-01-01 11:00:00"));

  // Garbage that arrives first must not block the readable stamp that follows.
  stamps.noteFromBody(Json{{"order", Json{{"id", 10}, {"updated_at", "garbage"}}}});
  stamps.noteFromBody(Json{{"order", Json{{"id", 10}, {"updated_at", "2026-01-02T00:00:00Z"}}}});
  EXPECT_EQ(stamps.stampFor("10")->text, QStringLiteral("2026-01-02T00:00:00Z"));
}

TEST_F(OrderStampsTest, AtMost500OrdersAreRememberedTheOldestGoesFirst)
{
  // Ids 0 to 500 make 501 orders with one and the same time, so what goes is decided by the order
  // of noting and not by the stamp. Only id 0 is lost.
  for (int i = 0; i < 501; ++i)
    stamps.noteFromBody(Json{{"order", Json{{"id", i}, {"updated_at", "2026-01-01T10:00:00Z"}}}});
  EXPECT_EQ(stamps.size(), 500);
  EXPECT_FALSE(stamps.stampFor("0"));
  EXPECT_TRUE(stamps.stampFor("1"));
  EXPECT_TRUE(stamps.stampFor("500"));
}

TEST_F(OrderStampsTest, TheNewerOfTwoStampsIsTheLaterInstant)
{
  struct Case {
    std::optional<QString> a, b, newest;
  };
  const std::optional<QString> none;
  // The result is one of the two input texts unchanged, which is why the padded one keeps its
  // spaces. On a tie, or when neither parses ("x" and "y"), the first wins; a date beats text that
  // does not parse from either side.
  const Case cases[] = {
      // The same instant, with and without milliseconds: the first.
      {QStringLiteral("2026-01-01T10:00:00Z"), QStringLiteral("2026-01-01T10:00:00.000Z"),
       QStringLiteral("2026-01-01T10:00:00Z")},
      // 12:00 at +02:00 is 10:00 UTC, before 10:30 UTC.
      {QStringLiteral("2026-01-01T12:00:00+02:00"), QStringLiteral("2026-01-01T10:30:00Z"),
       QStringLiteral("2026-01-01T10:30:00Z")},
      {QStringLiteral(" 2026-01-01T10:30:00Z "), QStringLiteral("2026-01-01T10:00:00Z"),
       QStringLiteral(" 2026-01-01T10:30:00Z ")},
      {none, QStringLiteral("x"), QStringLiteral("x")},
      {QStringLiteral("x"), none, QStringLiteral("x")},
      {QStringLiteral("x"), QStringLiteral("y"), QStringLiteral("x")},
      {QStringLiteral("x"), QStringLiteral("2026-01-01T10:00:00Z"), QStringLiteral("2026-01-01T10:00:00Z")},
      {QStringLiteral("2026-01-01T10:00:00Z"), QStringLiteral("  "), QStringLiteral("2026-01-01T10:00:00Z")},
      {none, none, none},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE((c.a.value_or("(none)") + " / " + c.b.value_or("(none)")).toStdString());
    EXPECT_EQ(OrderStamps::newest(c.a, c.b), c.newest);
  }
}

TEST_F(OrderStampsTest, NotingKeepsTheNewerStampAndIgnoresWhatDoesNotParse)
{
  stamps.note(QStringLiteral("a"), QStringLiteral("2026-01-01T10:00:00Z"));
  stamps.note(QStringLiteral("b"), QStringLiteral("2026-01-01T10:00:00Z"));
  stamps.note(QStringLiteral("a"), QStringLiteral("2026-01-01T09:00:00Z"));
  EXPECT_EQ(stamps.latest(QStringLiteral("a")), "2026-01-01T10:00:00Z");
  // The older note still made "a" the most recently noted: "b" goes first.
  for (int i = 0; i < OrderStamps::kMaxOrders - 1; ++i)
    stamps.note(QString::number(i), QStringLiteral("2026-01-01T10:00:00Z"));
  // "a" and "b" plus kMaxOrders - 1 further ids are one over the limit, so exactly one entry has
  // to go.
  EXPECT_EQ(stamps.latest(QStringLiteral("b")), std::nullopt);
  EXPECT_EQ(stamps.latest(QStringLiteral("a")), "2026-01-01T10:00:00Z");

  // Four calls follow that must add nothing: an unparsable stamp, no stamp, a null id and no id.
  // An unchanged size shows that no entry slipped in under an empty key.
  const int before = stamps.size();
  stamps.note(QStringLiteral("new"), QStringLiteral("not a date"));
  stamps.note(QStringLiteral("a"), std::nullopt);
  stamps.note(QString(), QStringLiteral("2026-01-01T11:00:00Z"));
  stamps.note(std::nullopt, QStringLiteral("2026-01-01T11:00:00Z"));
  EXPECT_EQ(stamps.size(), before);
  EXPECT_EQ(stamps.latest(QStringLiteral("new")), std::nullopt);
  EXPECT_EQ(stamps.latest(std::nullopt), std::nullopt);
}

TEST_F(OrderStampsTest, TheFreshestStampIsTheNewerOfTheGivenAndTheRemembered)
{
  stamps.note(QStringLiteral("7"), QStringLiteral("2026-01-01T10:00:00Z"));
  EXPECT_EQ(stamps.freshest(QStringLiteral("7"), QStringLiteral("2026-01-01T09:00:00Z")), "2026-01-01T10:00:00Z");
  EXPECT_EQ(stamps.freshest(QStringLiteral("7"), QStringLiteral("2026-01-01T11:00:00Z")), "2026-01-01T11:00:00Z");
  // Nothing is remembered for "8", so the given stamp comes back.
  EXPECT_EQ(stamps.freshest(QStringLiteral("8"), QStringLiteral("2026-01-01T09:00:00Z")), "2026-01-01T09:00:00Z");
  // Still 10:00, although 11:00 was passed in above: freshest compares and returns but does not
  // remember what it is given.
  EXPECT_EQ(stamps.freshest(QStringLiteral("7"), std::nullopt), "2026-01-01T10:00:00Z");
  // A null id or stamp in a reply body names nothing.
  stamps.noteFromBody(Json{{"order", Json{{"id", nullptr}, {"updated_at", "2026-01-01T10:00:00Z"}}}});
  // "order" is tried first, but its stamp is null, so the search goes on to "data", which
  // qualifies through its status.
  stamps.noteFromBody(Json{{"order", Json{{"id", 9}, {"updated_at", nullptr}}},
                           {"data", Json{{"id", 9}, {"updated_at", "2026-01-01T10:00:00Z"}, {"status", "paid"}}}});
  EXPECT_EQ(stamps.latest(QStringLiteral("9")), "2026-01-01T10:00:00Z") << "the next candidate is taken";
}

}  // namespace

}  // namespace vel
