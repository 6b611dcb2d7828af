// The performance page's state holder and model: the range and the range
// before it asked at once, the last good result shown at once for the same
// user and range, a failure kept quiet while stored figures show, the six
// tiles and the bars of the chart.
#include <gtest/gtest.h>

#include <QCoroSignal>
#include <QCoroTask>

#include <map>

#include "core/async/async_notifier.h"
#include "core/i18n/app_i18n.h"
#include "core/time/clock.h"
#include "features/performance/presentation/performance_page_model.h"
#include "memory_prefs.h"
#include "test_support.h"

namespace vel {
namespace {

using PcJson = nlohmann::ordered_json;

// The till's side: answers per range, each held until the test lets the
// answers go, and the order in which the ranges were asked.
class PcTill final : public PerformancePorts {
 public:
  explicit PcTill(CacheHelper& prefs) : prefs_(prefs) {}
  const CacheHelper& prefs() const override { return prefs_; }
  QString currencyCode() const override { return QStringLiteral("SAR"); }
  int currencyDecimals() const override { return decimals; }
  QString token() const override { return tokenText; }
  PerformanceMemory& memory() override { return memory_; }
  // The key is noted before the wait, so asked shows the order of the calls even while every
  // answer is held. The reply is looked up after the wait, so what counts is what answers holds
  // when the gate opens, not when the call was made.
  QCoro::Task<Result<PcJson>> fetch(QString from, QString to) override
  {
    const QString key = from + QLatin1Char('/') + to;
    asked.push_back(key);
    if (hold) {
      // All held calls wait on the same notifier, so one letGo resumes them together.
      AsyncNotifier* gate = release.get();
      co_await qCoro(gate, &AsyncNotifier::fired);
    }
    const auto it = answers.find(key);
    // A range the test gave no answer for fails with this text; tests use that both for a failing
    // page and for a previous range that cannot be had.
    if (it == answers.end()) co_return Result<PcJson>(LocalFailures(QStringLiteral("Orders could not be found.")));
    co_return Result<PcJson>(it->second);
  }
  void answer(const QString& from, const QString& to, PcJson body) { answers.insert_or_assign(from + "/" + to, std::move(body)); }
  // Wakes the calls already waiting and leaves hold as it is: a call made afterwards waits for the
  // next letGo.
  void letGo() { emit release->fired(); }

  int decimals = 2;
  QString tokenText = QStringLiteral("token-a");
  bool hold = false;
  std::map<QString, PcJson> answers;
  std::vector<QString> asked;
  std::unique_ptr<AsyncNotifier> release = std::make_unique<AsyncNotifier>();
  // Kept in the till rather than in the cubit, so a second cubit over the same till finds the
  // results of the first.
  PerformanceMemory memory_;

 private:
  CacheHelper& prefs_;
};

class PerformanceCubitTest : public ::testing::Test {
 protected:
  // The language belongs to one shared instance, so it is set before each test and not left as an
  // earlier test had it.
  void SetUp() override { I18n::instance().setCurrentLanguage("en"); }
  PerformanceState::Kind kind() const { return cubit->state().kind; }
  void fetch(const char* from, const char* to) { cubit->fetch(QString::fromLatin1(from), QString::fromLatin1(to)); }

  // The order of these three matters: the till refers to prefs and the cubit is built on the till,
  // so each must be made after, and destroyed before, the one it uses.
  vtest::MemoryPrefs prefs;
  PcTill till{prefs};
  std::unique_ptr<PerformanceCubit> cubit = std::make_unique<PerformanceCubit>(till);
};

TEST_F(PerformanceCubitTest, TheRangeAndTheOneBeforeAreAskedTogetherAndGiveTheChange)
{
  till.answer("2025-03-01", "2025-03-07", {{"sales_total", 150}});
  // Seven days from 1 March are preceded by 22 to 28 February. Sales of 150 against 100 give (150
  // - 100) / 100, a change of 50 percent.
  till.answer("2025-02-22", "2025-02-28", {{"sales_total", 100}});
  till.hold = true;
  fetch("2025-03-01", "2025-03-07");
  EXPECT_EQ(kind(), PerformanceState::Kind::loading);
  // Both were asked before either answered.
  EXPECT_EQ(till.asked, (std::vector<QString>{"2025-03-01/2025-03-07", "2025-02-22/2025-02-28"}));
  till.letGo();
  ASSERT_TRUE(vtest::waitUntil([&] { return kind() == PerformanceState::Kind::loaded; }));
  EXPECT_DOUBLE_EQ(*cubit->state().kpis->changePct, 50.0);
}

TEST_F(PerformanceCubitTest, APreviousRangeThatFailsOrIsMissingLeavesTheRepliesChange)
{
  // The range before, 22 to 28 February, has no answer and so fails; the 7 the reply itself
  // carries must then stand.
  till.answer("2025-03-01", "2025-03-07", {{"sales_total", 150}, {"week_over_week_pct", 7}});
  fetch("2025-03-01", "2025-03-07");
  ASSERT_TRUE(vtest::waitUntil([&] { return kind() == PerformanceState::Kind::loaded; }));
  EXPECT_DOUBLE_EQ(*cubit->state().kpis->changePct, 7.0);

  // From after to: no range before it is asked.
  till.asked.clear();
  till.answer("2025-03-07", "2025-03-01", {{"sales_total", 1}});
  fetch("2025-03-07", "2025-03-01");
  // The wait is for the new figure and not for the loaded state, which the first fetch had already
  // reached with 150.
  ASSERT_TRUE(vtest::waitUntil([&] { return cubit->state().kpis && cubit->state().kpis->rangeSales == Decimal(1); }));
  EXPECT_EQ(till.asked, (std::vector<QString>{"2025-03-07/2025-03-01"}));
}

TEST_F(PerformanceCubitTest, AFailureOrAnUnreadableReplyShowsTheErrorWithAFriendlyText)
{
  fetch("2025-03-01", "2025-03-07");
  ASSERT_TRUE(vtest::waitUntil([&] { return kind() == PerformanceState::Kind::error; }));
  EXPECT_EQ(cubit->state().message, "Orders could not be found.");

  // The till answers this range successfully, but a text stands where a number belongs, so it is
  // reading the reply that fails. The message must be words for the user, without the name of the
  // field.
  till.answer("2025-04-01", "2025-04-07", {{"today_sales", "12"}});
  fetch("2025-04-01", "2025-04-07");
  ASSERT_TRUE(vtest::waitUntil([&] { return kind() == PerformanceState::Kind::error; }));
  EXPECT_FALSE(cubit->state().message.isEmpty());
  EXPECT_FALSE(cubit->state().message.contains("today_sales"));
}

TEST_F(PerformanceCubitTest, TheLastResultShowsAtOnceForTheSameUserAndRangeOnly)
{
  till.answer("2025-03-01", "2025-03-07", {{"sales_total", 150}});
  fetch("2025-03-01", "2025-03-07");
  ASSERT_TRUE(vtest::waitUntil([&] { return kind() == PerformanceState::Kind::loaded; }));
  // Only the cubit goes; the stored result stays in the till's memory.
  cubit.reset();

  // The page again: the figures at once, then refreshed; a failing refresh
  // keeps them and says nothing.
  cubit = std::make_unique<PerformanceCubit>(till);
  till.hold = true;
  // With no answers left, the refresh below will fail once it is let go.
  till.answers.clear();
  fetch("2025-03-01", "2025-03-07");
  // Checked without waiting: the request is still held, so these figures can come only from the
  // memory.
  EXPECT_EQ(kind(), PerformanceState::Kind::loaded);
  EXPECT_EQ(cubit->state().kpis->rangeSales, Decimal(150));
  till.letGo();
  // The state should be the same before and after the failure, so there is no change to wait for;
  // the events are run until the refresh has ended.
  vtest::drainEvents();
  EXPECT_EQ(kind(), PerformanceState::Kind::loaded);

  // Another user, or another range, starts from loading.
  till.tokenText = QStringLiteral("token-b");
  fetch("2025-03-01", "2025-03-07");
  EXPECT_EQ(kind(), PerformanceState::Kind::loading);
  till.tokenText = QStringLiteral("token-a");
  fetch("2025-03-02", "2025-03-07");
  EXPECT_EQ(kind(), PerformanceState::Kind::loading);
  // Ends the two fetches still held before the fixture is torn down.
  till.letGo();
  vtest::drainEvents();
  // What the memory keys by holds no token.
  EXPECT_FALSE(PerformanceMemory::keyFor("token-a", "2025-03-01", "2025-03-07").contains("token-a"));
  // The key must still tell two users apart, or one would be shown the other's sales.
  EXPECT_NE(PerformanceMemory::keyFor("token-a", "2025-03-01", "2025-03-07"),
            PerformanceMemory::keyFor("token-b", "2025-03-01", "2025-03-07"));
}

TEST_F(PerformanceCubitTest, OnlyTheLatestRangesAnswerIsShown)
{
  till.answer("2025-03-01", "2025-03-07", {{"sales_total", 1}});
  till.answer("2025-04-01", "2025-04-07", {{"sales_total", 2}});
  till.hold = true;
  fetch("2025-03-01", "2025-03-07");
  fetch("2025-04-01", "2025-04-07");
  // Both ranges are answered by this one release, so the answer for March arrives although April
  // was asked after it, and has to be dropped.
  till.letGo();
  ASSERT_TRUE(vtest::waitUntil([&] { return kind() == PerformanceState::Kind::loaded; }));
  // Gives a late March answer its chance to overwrite the state; without this the check could pass
  // too early.
  vtest::drainEvents();
  EXPECT_EQ(cubit->state().kpis->rangeSales, Decimal(2));
}

class PerformancePageTest : public PerformanceCubitTest {
 protected:
  // Stores the user the page takes its rights from. It must come before setTill, which already
  // asks for the figures, and it waits until the write is done.
  void signIn(const PcJson& user)
  {
    prefs.putString(QStringLiteral("userdata"), QString::fromStdString(PcJson{{"user", user}}.dump())).waitForFinished();
  }
  QString tile(PerformancePageModel& m, const char* key, QString* tone = nullptr)
  {
    for (const PerformanceTile& t : m.tileRows())
      if (t.key == QLatin1String(key)) {
        if (tone) *tone = t.tone;
        return t.value;
      }
    return QStringLiteral("<none>");
  }
  // Today is 10 March 2026 for these tests, so the page opens on the seven days from 2026-03-04 to
  // 2026-03-10, the range the answers are given for.
  FakeClock clock{QDateTime(QDate(2026, 3, 10), QTime(12, 0))};
};

TEST_F(PerformancePageTest, WithoutTheRightNothingIsAsked)
{
  signIn({{"id", 102}, {"permission_names", {"shift_z_report"}}});
  PerformancePageModel page;
  page.setTill(&till);
  EXPECT_FALSE(page.allowed());
  EXPECT_TRUE(till.asked.empty());
}

TEST_F(PerformancePageTest, SevenDaysWithTwoSoldDrawSevenBarsFiveOfThemFourHigh)
{
  signIn({{"id", 102}, {"permission_names", {"report_sales"}}});
  // There is no sales_total, so the range's sales are the sum of the series, 50 + 200 = 250. With
  // no orders today the average ticket is 0.00 and not a division by zero.
  till.answer("2026-03-04", "2026-03-10",
              {{"kpis", {{"today_sales", 40}, {"today_orders", 0}, {"voids_count", 1}, {"week_over_week_pct", -12.4}}},
               {"daily_series", {{{"date", "2026-03-05"}, {"sales", 50}}, {{"date", "2026-03-10"}, {"sales", 200}}}}});
  PerformancePageModel page;
  page.setTill(&till);
  EXPECT_EQ(page.rangeLabel(), "2026-03-04  ←  2026-03-10");
  ASSERT_TRUE(vtest::waitUntil([&] { return page.status() == "loaded"; }));
  std::vector<double> heights;
  for (const PerformanceBar& b : page.barRows()) heights.push_back(b.height);
  // The best day, 200, takes the full 220; 50 gives 50 / 200 * 220 = 55; the five days without
  // sales get the least height, 4.
  EXPECT_EQ(heights, (std::vector<double>{4, 55, 4, 4, 4, 4, 220}));
  EXPECT_EQ(page.barRows()[1].label, "05");
  EXPECT_EQ(page.barRows()[1].tip, "2026-03-05: 50 SAR");

  QString tone;
  EXPECT_EQ(tile(page, "todaySales"), "40.00 SAR");
  EXPECT_EQ(tile(page, "avgTicket"), "0.00 SAR");
  EXPECT_EQ(tile(page, "weekSales"), "250.00 SAR");
  EXPECT_EQ(tile(page, "change", &tone), "↓ 12%");
  EXPECT_EQ(tone, "danger");
  EXPECT_EQ(tile(page, "voids", &tone), "1");
  EXPECT_EQ(tone, "danger");
}

TEST_F(PerformancePageTest, TheChangeTileReadsItsArrowAndTone)
{
  // A store owner sees the page without any permission names.
  signIn({{"id", 102}, {"is_store_owner", true}});
  struct Case {
    PcJson pct;
    const char* text;
    const char* tone;
  };
  // The arrow and tone follow the sign before rounding: -0.4 shows as 0% but still points down,
  // while an exact 0 counts as up. 12.5 rounds to 13, and no change at all gives a dash without a
  // tone.
  const Case cases[] = {{0, "↑ 0%", "success"}, {12.5, "↑ 13%", "success"}, {-0.4, "↓ 0%", "danger"}, {nullptr, "—", ""}};
  for (const Case& c : cases) {
    // Each round asks the same range as the same user, so the figures of the round before would
    // otherwise show at once and end the wait below.
    till.memory_.clear();
    PcJson body = {{"sales_total", 1}};
    if (!c.pct.is_null()) body["week_over_week_pct"] = c.pct;
    till.answer("2026-03-04", "2026-03-10", body);
    PerformancePageModel page;
    page.setTill(&till);
    ASSERT_TRUE(vtest::waitUntil([&] { return page.status() == "loaded"; }));
    QString tone;
    EXPECT_EQ(tile(page, "change", &tone), c.text) << c.pct.dump();
    EXPECT_EQ(tone, c.tone) << c.pct.dump();
    EXPECT_FALSE(page.hasSeries());
  }
}

TEST_F(PerformancePageTest, APickedRangeIsAskedAndAThreeDecimalStoreShowsItsDecimals)
{
  signIn({{"id", 102}, {"permission_names", {"report_sales"}}});
  till.decimals = 3;
  till.answer("2026-02-01", "2026-02-03", {{"today_sales", 12.345}, {"today_orders", 2}});
  PerformancePageModel page;
  page.setTill(&till);
  // The range asked by setTill has no answer, so the loaded state can come only from the picked
  // one.
  page.pickRange(QDate(2026, 2, 1), QDate(2026, 2, 3));
  ASSERT_TRUE(vtest::waitUntil([&] { return page.status() == "loaded"; }));
  EXPECT_EQ(tile(page, "todaySales"), "12.345 SAR");
  // 12.345 / 2 is 6.1725, rounded to the store's three decimals.
  EXPECT_EQ(tile(page, "avgTicket"), "6.173 SAR");
  // The reply has no series at all, yet each of the three days picked gets a bar.
  EXPECT_EQ(page.barRows().size(), 3u);
}

}  // namespace
}  // namespace vel
