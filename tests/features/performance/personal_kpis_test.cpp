// The performance report's figures as the till reads them: where each
// figure may stand, which replies are unreadable, the previous range and
// the per-day chart.
#include <gtest/gtest.h>

#include "features/performance/domain/entities/personal_kpis.h"

namespace vel {
namespace {

using KJson = nlohmann::ordered_json;

TEST(PersonalKpisTest, FiguresReadTheSameAtTheRootAndUnderKpisWithTheirFallbacks)
{
  const KJson figures = {{"today_sales", 40.5}, {"today_orders", 3}, {"sales_total", 300}, {"voids_count", 2},
                         {"week_over_week_pct", -12.4}};
  KJson atRoot = figures;
  atRoot["daily_series"] = KJson::array({{{"date", "2026-03-01"}, {"sales", 100}}});
  // Only the figures move under "kpis"; the series stays at the root in both forms.
  const KJson nested = {{"kpis", figures}, {"daily_series", atRoot["daily_series"]}};
  const PersonalKpis a = PersonalKpis::fromJson(atRoot);
  EXPECT_EQ(a, PersonalKpis::fromJson(nested));
  EXPECT_EQ(a.todaySales, *Decimal::parse("40.5"));
  EXPECT_EQ(a.todayOrders, 3);
  EXPECT_EQ(a.rangeSales, Decimal(300));
  EXPECT_EQ(a.voids, 2);
  EXPECT_EQ(a.changePct, std::optional<double>(-12.4));
  ASSERT_EQ(a.daily.size(), 1u);

  struct Case {
    KJson reply;
    const char* todaySales;
    const char* rangeSales;
    qint64 orders;
  };
  // In the first case today takes total_sales, 7, and the range adds 2.5 + 4 = 6.5 although the
  // two points name their day and their sales differently. In the second, sales_total stands in
  // for today as well. In the third, a null "kpis" counts as absent and the root is read; the
  // empty series makes the range 0, not today's 1. An empty object is readable and gives zeros.
  const Case cases[] = {
      // Without "sales_total" the range is the series' sum; today falls back in order.
      {{{"total_sales", 7}, {"chart", {{{"day", "2026-03-01"}, {"sales_total", 2.5}}, {{"date", "2026-03-02"}, {"total_sales", 4}}}}},
       "7", "6.5", 0},
      {{{"sales_total", 9}, {"sales_count", 4}}, "9", "9", 4},
      {{{"kpis", nullptr}, {"today_sales", 1}, {"order_count", 2}, {"daily", KJson::array()}}, "1", "0", 2},
      {KJson::object(), "0", "0", 0},
  };
  for (const Case& c : cases) {
    const PersonalKpis k = PersonalKpis::fromJson(c.reply);
    EXPECT_EQ(k.todaySales, *Decimal::parse(c.todaySales)) << c.reply.dump();
    EXPECT_EQ(k.rangeSales, *Decimal::parse(c.rangeSales)) << c.reply.dump();
    EXPECT_EQ(k.todayOrders, c.orders) << c.reply.dump();
    // A change that was not sent stays unset, so it cannot be mistaken for a change of 0.
    EXPECT_FALSE(k.changePct) << c.reply.dump();
  }
}

TEST(PersonalKpisTest, ATextWhereANumberBelongsOrAWrongShapeMakesTheReplyUnreadable)
{
  // A missing figure has a fallback, but one that is present with the wrong type must throw and
  // not be converted: "12" is not taken as 12, and 2.5 is no count of orders. One bad point spoils
  // the whole reply.
  const KJson bad[] = {
      {{"today_sales", "12"}},
      {{"kpis", KJson::array({{{"today_sales", 1}}})}},
      {{"daily_series", {"2026-03-01"}}},
      {{"daily_series", {{{"date", "2026-03-01"}, {"sales", "5"}}}}},
      {{"today_orders", 2.5}},
      {{"voids_count", "1"}},
      {{"chart", "none"}},
      {{"week_over_week_pct", "3"}},
      KJson::array(),
  };
  for (const KJson& reply : bad) EXPECT_THROW(PersonalKpis::fromJson(reply), PerformanceReadError) << reply.dump();
  // A whole count written with a point is still whole.
  EXPECT_EQ(PersonalKpis::fromJson({{"today_orders", 3.0}}).todayOrders, 3);
}

TEST(PersonalKpisTest, ThePreviousRangeHasAsManyDays)
{
  using Range = std::optional<std::pair<QString, QString>>;
  // The range before ends on the day before the start, 28 February, and counts seven days back to
  // the 22nd.
  EXPECT_EQ(previousPerformanceRange("2025-03-01", "2025-03-07"), Range(std::make_pair(QString("2025-02-22"), QString("2025-02-28"))));
  // One day gives one day; 2024 is a leap year, so the day before 1 March is the 29th.
  EXPECT_EQ(previousPerformanceRange("2024-03-01", "2024-03-01"), Range(std::make_pair(QString("2024-02-29"), QString("2024-02-29"))));
  // A range that ends before it starts has no range before it, and neither has one with a date
  // that cannot be read.
  EXPECT_EQ(previousPerformanceRange("2025-03-07", "2025-03-01"), std::nullopt);
  EXPECT_EQ(previousPerformanceRange("2025-03-01", "yesterday"), std::nullopt);
}

TEST(PersonalKpisTest, TheChangeIsRecomputedOnlyAgainstPreviousSalesAboveZero)
{
  PersonalKpis k = PersonalKpis::fromJson({{"sales_total", 150}, {"week_over_week_pct", 5}});
  // (150 - 100) / 100 is 50 percent, in place of the 5 that was sent. The result is a new value: k
  // keeps its 5, as the next check shows.
  EXPECT_DOUBLE_EQ(*k.withPreviousPeriod(Decimal(100)).changePct, 50.0);
  // Previous sales of 0 would mean dividing by zero, so the change stays as it was, here 5 and in
  // the next check unset.
  EXPECT_DOUBLE_EQ(*k.withPreviousPeriod(Decimal(0)).changePct, 5.0);
  EXPECT_FALSE(PersonalKpis::fromJson({{"sales_total", 1}}).withPreviousPeriod(Decimal(0)).changePct);
  // Without orders the average is 0; with four orders it is 10 / 4 = 2.5.
  EXPECT_EQ(PersonalKpis::fromJson({{"today_sales", 10}}).averageTicket(), Decimal(0));
  EXPECT_EQ(PersonalKpis::fromJson({{"today_sales", 10}, {"today_orders", 4}}).averageTicket(), *Decimal::parse("2.5"));
}

TEST(PersonalKpisTest, TheChartHasADayForEveryDayOfTheRange)
{
  const PersonalKpis k = PersonalKpis::fromJson(
      {{"daily_series",
        {{{"date", "2026-03-03"}, {"sales", 5}},
         {{"date", "2026-03-05"}, {"sales", 9}},
         {{"date", "2026-03-03"}, {"sales", 7}},
         {{"date", "2026-03-04T10:00:00"}, {"sales", 100}}}}});
  // Every day from the first to the last gets a point, so the index is the number of days after 1
  // March. The 3rd was sent twice, with 5 and then 7, and holds 7, not the sum 12.
  const std::vector<DailyPoint> chart = k.filledChart(QDate(2026, 3, 1), QDate(2026, 3, 7));
  ASSERT_EQ(chart.size(), 7u);
  EXPECT_EQ(chart.front().day, "2026-03-01");
  EXPECT_EQ(chart.back().day, "2026-03-07");
  EXPECT_EQ(chart[2].sales, Decimal(7));  // the later point of the same day
  EXPECT_EQ(chart[3].sales, Decimal(0));  // a day with a time part matches no day
  EXPECT_EQ(chart[4].sales, Decimal(9));
  // A range that ends before it starts gives an empty chart, not an error.
  EXPECT_TRUE(k.filledChart(QDate(2026, 3, 7), QDate(2026, 3, 1)).empty());
}

}  // namespace
}  // namespace vel
