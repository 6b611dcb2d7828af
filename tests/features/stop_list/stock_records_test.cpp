// Rows read from product pages and the stop list, and the stored queue.
#include <gtest/gtest.h>

#include <QtCore/QLocale>

#include "core/helpers/cache_helper.h"
#include "memory_prefs.h"
#include "core/i18n/app_i18n.h"
#include "features/stop_list/data/pending_ops_queue.h"
#include "features/stop_list/data/stock_records.h"
#include "features/stop_list/presentation/stock_list_models.h"

namespace vel {
using Json = nlohmann::ordered_json;

namespace {

TEST(StockRows, StateComesFromTheStopListEntryElseTheObjectItself) {
  struct Case {
    const char* what;
    const char* entry;   // null: no entry
    const char* object;
    ItemState want;
  };
  // An entry in the stop list means at least stopped, even with an unknown status or none; a
  // resume time or the sold_out_today status makes it sold out today. The text "null" and blanks
  // count as no resume time. Without an entry the object's own fields decide, and an unknown
  // status such as "low" reads as available.
  const Case cases[] = {
      {"entry stopped with a resume time", R"({"stock_status":"stopped","resume_at":"2026-01-02T05:00:00Z"})", "{}",
       ItemState::soldOutToday},
      {"entry stopped, resume time the text null", R"({"stock_status":"stopped","resume_at":"null"})", "{}",
       ItemState::stopped},
      {"entry sold out today", R"({"stock_status":"sold_out_today"})", "{}", ItemState::soldOutToday},
      {"entry with another status", R"({"stock_status":"paused"})", "{}", ItemState::stopped},
      {"entry without a status", "{}", R"({"stock_status":"available"})", ItemState::stopped},
      {"no entry, own sold out today", nullptr, R"({"stock_status":"sold_out_today"})", ItemState::soldOutToday},
      {"no entry, own stopped with resume", nullptr, R"({"stock_status":"stopped","resume_at":"x"})",
       ItemState::soldOutToday},
      {"no entry, own stopped, blank resume", nullptr, R"({"stock_status":"stopped","resume_at":"  "})",
       ItemState::stopped},
      {"no entry, other status", nullptr, R"({"stock_status":"low"})", ItemState::available},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const Json entry = c.entry ? Json::parse(c.entry) : Json();
    // The pointer, not a null Json value, says that there is no entry; an empty object is still an
    // entry and means stopped.
    EXPECT_EQ(stockStateOf(c.entry ? &entry : nullptr, Json::parse(c.object)), c.want);
  }
}

TEST(StockRows, ARowReadsIdsAsTextJoinsOptionNamesAndTakesTheEntrysResumeTime) {
  I18n::instance().setCurrentLanguage("en");
  // The data mixes number and text ids, padded and "null" texts, and junk in place of options,
  // groups and a category, to show that bad parts are skipped without losing the row.
  const Json products = Json::parse(R"([
    {"id": 7, "name": "Tea", "price": 12.5, "barcode": " 628 ", "product_code": "null",
     "category": {"id": 5}, "kitchen_route": "counter", "resume_at": "own",
     "option_groups": [{"name_en": "Size", "options": [{"id": 70, "name_en": "Large"}, "junk"]},
                       {"name_en": "", "options": [{"id": 71, "name_en": "Mint", "stock_status": "stopped"}]},
                       "junk"]},
    {"id": "8", "name_ar": "قهوة", "category": "not an object", "price": "n/a"}
  ])");
  // The number 7 and the text "7" name the same product, so both entries match it.
  const Json stopList = Json::parse(R"({"data": [{"product_id": 7, "stock_status": "stopped"},
                                                 {"product_id": "7", "stock_status": "stopped", "resume_at": "entry"}],
                                        "options": "junk"})");
  const auto rows = stockRowsFrom({products[0], products[1]}, stopList);
  ASSERT_EQ(rows.size(), 2u);
  const StockRow& tea = rows[0];
  EXPECT_EQ(tea.id, "7");
  EXPECT_EQ(tea.nameAr, "Tea");  // the plain name stands in for both
  EXPECT_EQ(tea.categoryId, "5");
  EXPECT_EQ(tea.barcode, "628");
  // The text "null" is read as no value at all.
  EXPECT_EQ(tea.productCode, std::nullopt);
  EXPECT_EQ(tea.kitchenRoute, "counter");
  EXPECT_EQ(tea.state, ItemState::soldOutToday);  // the later entry wins
  // The entry's time is taken over the product's own "own".
  EXPECT_EQ(tea.resumeAt, "entry");
  // Of four listed items two remain: the junk option and the junk group are left out.
  ASSERT_EQ(tea.options.size(), 2u);
  // The group name is put before the option name; a blank group name, as for Mint, leaves the
  // option name alone.
  EXPECT_EQ(tea.options[0].nameEn, "Size · Large");
  EXPECT_EQ(tea.options[1].nameEn, "Mint");
  EXPECT_EQ(tea.options[1].state, ItemState::stopped);
  // Price, resume time and option count are joined by dots. "entry" is no date, so it is shown as
  // it is.
  EXPECT_EQ(stockRowSubtitle(tea), "12.50 · Back at entry · 2 Options");

  const StockRow& coffee = rows[1];
  EXPECT_EQ(coffee.categoryId, std::nullopt);
  EXPECT_EQ(coffee.price, std::nullopt);
  // A product without a route is taken to belong to the kitchen.
  EXPECT_EQ(coffee.kitchenRoute, "kitchen");
  EXPECT_EQ(coffee.displayName(false), "قهوة");  // no English name: the Arabic one
  // With no price, resume time or options there is nothing to join, so the line is empty.
  EXPECT_EQ(stockRowSubtitle(coffee), "");
}

TEST(StockRows, PricesDropDecimalsOnlyWhenWhole) {
  EXPECT_EQ(stockPriceText(*Decimal::parse("12")), "12");
  EXPECT_EQ(stockPriceText(*Decimal::parse("12.5")), "12.50");
  // The half is rounded up: 0.125 gives 0.13, not 0.12.
  EXPECT_EQ(stockPriceText(*Decimal::parse("0.125")), "0.13");
}

// The resume time names its weekday in the UI language, its digits Latin.
TEST(StockRows, TheResumeTimeFollowsTheUiLanguage) {
  const QDateTime friday(QDate(2026, 1, 2), QTime(15, 30));  // local time
  // The time is built as local and sent as UTC, so the expected 15:30 does not depend on the
  // machine's time zone.
  const QString wire = friday.toUTC().toString(Qt::ISODate);
  EXPECT_EQ(stockResumeText(wire, "en"), "Fri 15:30");
  const QString arabic = stockResumeText(wire, "ar");
  // Qt counts weekdays from Monday as 1, so 5 is Friday. The name is taken from QLocale because
  // its short Arabic form depends on Qt's locale data.
  EXPECT_EQ(arabic, QLocale(QStringLiteral("ar")).dayName(5, QLocale::ShortFormat) + " 15:30");
  EXPECT_NE(arabic, "Fri 15:30");
  I18n::instance().setCurrentLanguage("ar");
  // Without a language argument the current UI language is used.
  EXPECT_EQ(stockResumeText(wire), arabic);
  // The I18n instance is shared by the whole test program, so the language is set back to English.
  I18n::instance().setCurrentLanguage("en");
  EXPECT_EQ(stockResumeText("soon"), "soon");
}

TEST(StockRows, ANonObjectStopListMeansEveryTargetReadsItsOwnStatus) {
  const Json product = Json::parse(R"({"id": 1, "stock_status": "sold_out_today"})");
  for (const Json& body : {Json("text"), Json::array(), Json()})
    EXPECT_EQ(stockRowsFrom({product}, body)[0].state, ItemState::soldOutToday);
}

// Gives each test a new in-memory store and two ways to reach it: raw text written under the
// queue's key, and the entries the queue reads back from it.
class PendingQueueTest : public ::testing::Test {
 protected:
  vtest::MemoryPrefs prefs;
  void SetUp() override { prefs.initInMemory(); }
  // Writes past the queue's own functions, so that text the queue would not write itself can be
  // stored.
  void store(const char* text) { prefs.putString(PendingOpsQueue::kKey, text).waitForFinished(); }
  QStringList targets() {
    QStringList out;
    for (const auto& op : PendingOpsQueue::read(prefs)) out << op.kind + ":" + op.id + "=" + op.state;
    return out;
  }
};

TEST_F(PendingQueueTest, UnreadableStoredQueuesYieldWhatCanBeRead) {
  struct Case {
    const char* stored;
    QStringList want;
  };
  // The top level must be a list; a lone object, broken text or empty text gives an empty queue.
  // Within a list each entry is judged alone: one with a missing state, a null id or no object
  // form is skipped and the rest are kept. A number id such as 7 is read as text.
  const Case cases[] = {
      {R"([{"kind": "product", "id": 7, "state": "stopped"}])", {"product:7=stopped"}},
      {R"([{"kind": "product", "id": 7}])", {}},
      {R"([{"kind": "product", "id": null, "state": "stopped"}, 3, {"kind": "option", "id": "2", "state": "available"}])",
       {"option:2=available"}},
      {R"({"kind": "product", "id": 7, "state": "stopped"})", {}},
      {"not json", {}},
      {"", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stored);
    store(c.stored);
    EXPECT_EQ(targets(), c.want);
  }
}

TEST_F(PendingQueueTest, ANewerChangeReplacesTheOlderAndGoesToTheEnd) {
  const OpScope scope{"1", "11", "5"};
  PendingOpsQueue::enqueue(prefs, {"product", "7", "stopped", scope});
  PendingOpsQueue::enqueue(prefs, {"option", "7", "stopped", scope});  // another target: the same id of an option
  PendingOpsQueue::enqueue(prefs, {"product", "7", "sold_out_today", scope});
  // Kind and id together make the target, so product 7's older entry is gone and option 7 has
  // moved up to first place.
  EXPECT_EQ(targets(), (QStringList{"option:7=stopped", "product:7=sold_out_today"}));
  // The stored form carries the account the change was made under.
  const Json stored = Json::parse(prefs.getDataString(PendingOpsQueue::kKey)->toStdString());
  EXPECT_EQ(stored[1], (Json{{"kind", "product"}, {"id", "7"}, {"state", "sold_out_today"},
                             {"store_id", "1"}, {"branch_id", "11"}, {"user_id", "5"}}));
  // Only the very change sent is taken out; a newer one for its target stays.
  EXPECT_FALSE(PendingOpsQueue::removeIfSame(prefs, {"product", "7", "stopped", scope}));
  // The result tells whether an entry was taken out. The call before it named the right target but
  // an outdated state, so it removed nothing.
  EXPECT_TRUE(PendingOpsQueue::removeIfSame(prefs, {"option", "7", "stopped", scope}));
  EXPECT_EQ(targets(), QStringList{"product:7=sold_out_today"});
  PendingOpsQueue::removeIfSame(prefs, {"product", "7", "sold_out_today", scope});
  // Removing the last entry leaves an empty list under the key.
  EXPECT_EQ(prefs.getDataString(PendingOpsQueue::kKey), "[]");
}

}  // namespace

}  // namespace vel
