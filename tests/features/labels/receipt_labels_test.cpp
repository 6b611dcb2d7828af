// Goods receipts for shelf labels against the fake back end: the lenient
// readings of receipts and lines, what a line's label row is, the load's
// three failures, and the printed log's 14 days on the test clock.
#include <gtest/gtest.h>

#include <QCoroTask>

#include "core/network/http_helper.h"
#include "core/time/clock.h"
#include "fake_backend.h"
#include "features/labels/receipt_labels.h"
#include "memory_prefs.h"
#include "receipt_labels_routes.h"
#include "test_support.h"

namespace vel {
namespace {

using ReceiptTestJson = nlohmann::ordered_json;

// qty is JSON and not a number, so that a test can pass text, null or a number as the back end
// might send it.
ReceiptTestJson receiptLine(const char* id, ReceiptTestJson qty)
{
  return {{"line_id", id}, {"linked", true}, {"product_id", 7}, {"name_ar", "شاي"}, {"received_qty", qty}};
}

TEST(ReceiptLabelLines, ReceivedCountsRoundAndHoldBetweenZeroAndFiveHundred)
{
  // 12.5 rounds up to 13, -3 is raised to 0 and 900 is cut to 500. Text that is no number and null
  // both read as 0, and neither makes the line fail.
  const struct {
    ReceiptTestJson qty;
    int count;
  } cases[] = {{"12.5", 13}, {"-3", 0}, {"900", 500}, {"abc", 0}, {12, 12}, {nullptr, 0}};
  for (const auto& c : cases)
    EXPECT_EQ(ReceiptLabelLine::fromJson(receiptLine("1", c.qty)).receivedQty, c.count) << c.qty.dump();
}

TEST(ReceiptLabelLines, APackWithoutASellUnitIsAPlainProductLine)
{
  ReceiptTestJson j = receiptLine("1", 3);
  j["kind"] = "pack";
  j["barcode"] = " 6223000000017 ";
  j["linked"] = "true";  // only the JSON value true links a line
  const ReceiptLabelLine plain = ReceiptLabelLine::fromJson(j);
  EXPECT_FALSE(plain.isPack());
  EXPECT_FALSE(plain.linked);
  // The key follows the kind that was sent, so it says pack even though isPack() is false without
  // a sell unit.
  EXPECT_EQ(plain.key(), "1:pack");
  const LabelItem item = plain.toLabel(3);
  EXPECT_FALSE(item.choice.has_value());
  // The spaces around the sent barcode are trimmed.
  EXPECT_EQ(item.code(), "6223000000017");

  // With a sell unit the same line becomes a pack. The barcode then belongs to the label's choice:
  // code() still gives it while the product's own barcode field stays empty. Factor and price
  // arrive as text and are compared as decimals, so 30.50 equals 30.5.
  j["sell_unit_id"] = 4;
  j["unit_en"] = "Box";
  j["unit_factor"] = "12";
  j["price"] = "30.50";
  const LabelItem pack = ReceiptLabelLine::fromJson(j).toLabel(2);
  ASSERT_TRUE(pack.choice.has_value());
  EXPECT_EQ(pack.choice->key(), "unit:4");
  EXPECT_EQ(pack.choice->factor, Decimal(12));
  EXPECT_EQ(pack.code(), "6223000000017") << "the pack's own code";
  EXPECT_FALSE(pack.barcode.has_value());
  EXPECT_EQ(pack.copies, 2);
  EXPECT_EQ(pack.effectivePrice(), Decimal::parse("30.5"));
}

class ReceiptLabelsRepoTest : public ::testing::Test {
 protected:
  // The routes go in before the client starts, and the token is fully stored before the first load
  // can read it.
  void SetUp() override
  {
    vtest::installReceiptLabelsRoutes(backend);
    ASSERT_TRUE(vtest::startClientOn(backend, http));
    prefs.putString(QStringLiteral("token"), QStringLiteral("demo-token-102")).waitForFinished();
  }
  // Environment variables last for the whole process, so the base URL is cleared to keep later
  // tests from using this back end's address.
  void TearDown() override { qunsetenv("VELMORA_API_BASE_URL"); }
  auto load() { return vtest::start([this] { return ReceiptLabelsRepo::recent(http, prefs); }); }

  vtest::FakeBackend backend;
  vtest::MemoryPrefs prefs;
  // Built from prefs, so it must be declared after it: members are constructed in the order of
  // declaration and destroyed in reverse.
  HttpHelper http{prefs};
};

TEST_F(ReceiptLabelsRepoTest, ReceiptsWithoutIdOrLinesNeverAppearAndTheOrderIsKept)
{
  // Receipt 9 is whole, the second has an empty id, 3 has no lines, and 4 has unreadable fields
  // and mixed lines. 9 and 4 remain in that order, so the list is not sorted by id.
  backend.seed()["goods_receipts"] = ReceiptTestJson::array(
      {{{"id", 9}, {"reference", "GR-9"}, {"received_at", "2026-01-02T08:00:00Z"}, {"lines", {receiptLine("a", 4)}}},
       {{"id", ""}, {"lines", {receiptLine("b", 1)}}},
       {{"id", 3}, {"lines", ReceiptTestJson::array()}},
       {{"id", 4}, {"reference", "null"}, {"received_at", "yesterday"},
        {"lines", {receiptLine("c", 2), "not a line", {{"line_id", "d"}, {"received_qty", 5}}}}}});
  auto r = load();
  ASSERT_TRUE(vtest::finish(r));
  ASSERT_FALSE(r->error);
  const std::vector<GoodsReceipt> got = *r->value;
  ASSERT_EQ(got.size(), 2u);
  EXPECT_EQ(got[0].id, "9");
  EXPECT_EQ(got[0].reference, "GR-9");
  ASSERT_TRUE(got[0].receivedAt);
  EXPECT_EQ(got[0].receivedAt->toUTC(), QDateTime(QDate(2026, 1, 2), QTime(8, 0), Qt::UTC));
  // The text "null" reads as no reference and "yesterday" as no time. Neither costs the receipt
  // its place in the list.
  EXPECT_EQ(got[1].reference, QString());
  EXPECT_FALSE(got[1].receivedAt);
  // The bare string is dropped, while the object without a link stays as a line.
  EXPECT_EQ(got[1].lines.size(), 2u);
  // Line c gives its 2, and the 5 of the unlinked line d is left out.
  EXPECT_EQ(got[1].printable(), 2) << "only linked lines count";
}

TEST_F(ReceiptLabelsRepoTest, RefusalsAndSilenceReadAsTheirCodes)
{
  const struct {
    int status;
    const char* code;
  } cases[] = {{401, "noAccess"}, {403, "noAccess"}, {500, "loadFailed"}};
  for (const auto& c : cases) {
    backend.seed()["goods_receipts_status"] = c.status;
    auto r = load();
    ASSERT_TRUE(vtest::finish(r));
    ASSERT_TRUE(r->threw<ReceiptLabelsLoadError>()) << c.status;
    EXPECT_EQ(r->errorAs<ReceiptLabelsLoadError>()->code(), c.code) << c.status;
  }
  // With the server stopped there is no status to read, so the code has to come from the failed
  // connection. The wait is given up to 60 seconds for that.
  backend.stop();
  auto r = load();
  ASSERT_TRUE(vtest::finish(r, std::chrono::seconds(60)));
  ASSERT_TRUE(r->threw<ReceiptLabelsLoadError>());
  EXPECT_EQ(r->errorAs<ReceiptLabelsLoadError>()->code(), "offline");
}

TEST(ReceiptLabelsPrintedLogTest, EntriesOlderThanFourteenDaysAndBadTimesAreDropped)
{
  FakeClock clock(QDateTime(QDate(2026, 3, 1), QTime(12, 0), Qt::UTC));
  const QDateTime now = Clock::now();
  QMap<QString, QDateTime> printed;
  printed.insert(QStringLiteral("13d"), now.addDays(-13));
  printed.insert(QStringLiteral("15d"), now.addDays(-15));
  vtest::MemoryPrefs prefs;
  ReceiptLabelsPrintedLog::save(prefs, printed);
  // The saved text is edited as JSON to add a time that cannot be parsed and a value that is not
  // text. One bad entry must not cost the good ones beside it.
  ReceiptTestJson stored = ReceiptTestJson::parse(prefs.getDataString(ReceiptLabelsPrintedLog::kKey)->toStdString());
  stored["bad"] = "not a time";
  stored["number"] = 5;
  prefs.putString(ReceiptLabelsPrintedLog::kKey, QString::fromStdString(stored.dump())).waitForFinished();

  const QMap<QString, QDateTime> kept = ReceiptLabelsPrintedLog::load(prefs, Clock::now());
  EXPECT_EQ(kept.keys(), QStringList{QStringLiteral("13d")});
  EXPECT_EQ(kept.value(QStringLiteral("13d")), now.addDays(-13));
  // The entry is 13 days old already, so this brings its age to exactly kKeepSeconds. At that age
  // it is dropped, so an entry is kept just while it is younger than the limit.
  clock.advance(qint64(ReceiptLabelsPrintedLog::kKeepSeconds - 13 * 24 * 3600) * 1000);
  EXPECT_TRUE(ReceiptLabelsPrintedLog::load(prefs, Clock::now()).isEmpty()) << "fourteen days to the second";
  // Empty text, JSON that is no object and broken JSON all read as an empty log without an
  // exception.
  for (const char* text : {"", "[1]", "{not json"})
    EXPECT_TRUE(ReceiptLabelsPrintedLog::fromText(QString::fromUtf8(text), now).isEmpty()) << text;
}

}  // namespace
}  // namespace vel
