// Personal performance tried as a new user would: a fresh till against a
// fresh fake back end whose cashier holds "report_sales", the language
// picked on the sign-in screen, "My Performance" opened from the navigation
// and seven days picked on the range picker while the clock stands at a
// known day: seven bars, five of them as low as a bar goes.
#include <QQuickItem>
#include <QTest>

#include "core/time/clock.h"
#include "performance_routes.h"
#include "till_road_fixture.h"

namespace vel {
namespace {

using PerfRoadJson = nlohmann::ordered_json;

class PerformanceRoad : public vtest::TillRoad, public ::testing::WithParamInterface<const char*> {
 protected:
  void SetUp() override
  {
    backend.seed()["users"][1]["permission_names"] = {"report_sales"};
    backend.seed()["performance"] = {
        {"102", {{"days", {{{"date", "2026-03-02"}, {"sales", 120}, {"orders", 3}},
                           {{"date", "2026-03-05"}, {"sales", 300}, {"orders", 6}, {"voids", 1}}}}}}};
    vtest::installPerformanceRoutes(backend);
    TillRoad::SetUp();
  }
  void pickLanguage(const char* lang)
  {
    click("auth.language");
    click(QStringLiteral("auth-lang-") + QLatin1String(lang));
    ASSERT_TRUE(vtest::waitUntil([&] { return I18n::instance().language() == QLatin1String(lang); }));
  }
  double barHeight(const char* day)
  {
    QQuickItem* fill = find(QStringLiteral("performance.bar.%1.fill").arg(QLatin1String(day)));
    return fill ? fill->height() : -1;
  }
  int bars()
  {
    QQuickItem* chart = find("performance.chart");
    int n = 0;
    for (QDate d(2026, 2, 20); d <= QDate(2026, 3, 20); d = d.addDays(1))
      if (chart && vtest::findItem(chart, QStringLiteral("performance.bar.") + d.toString("yyyy-MM-dd"))) ++n;
    return n;
  }
};

TEST_P(PerformanceRoad, SevenDaysPickedDrawSevenBarsFiveOfThemLow)
{
  const char* lang = GetParam();
  pickLanguage(lang);
  signInAsCashier();
  FakeClock clock{QDateTime(QDate(2026, 3, 10), QTime(12, 0))};

  click("pos-nav-performance");
  ASSERT_TRUE(waitFor("page.PersonalPerformancePage"));
  QQuickItem* figures = waitFor("performance.figures");
  ASSERT_TRUE(figures);
  ASSERT_TRUE(vtest::waitUntil([&] { return figures->isVisible(); }, std::chrono::seconds(10)));
  // Today and the six days before, first.
  EXPECT_EQ(waitFor("performance.range")->property("label").toString(), "2026-03-04  ←  2026-03-10");

  click("performance.range");
  ASSERT_TRUE(waitFor("dateRangePicker.day.2026-03-01"));

  ASSERT_TRUE(vtest::waitForAnimations(view.get()));
  click("dateRangePicker.day.2026-03-01");
  click("dateRangePicker.day.2026-03-07");
  click("dateRangePicker.save");

  ASSERT_TRUE(vtest::waitUntil([&] { return bars() == 7 && barHeight("2026-03-01") >= 0; }, std::chrono::seconds(10)))
      << bars();
  EXPECT_EQ(waitFor("performance.range")->property("label").toString(), "2026-03-01  ←  2026-03-07");
  int low = 0;
  for (const char* day : {"2026-03-01", "2026-03-02", "2026-03-03", "2026-03-04", "2026-03-05", "2026-03-06", "2026-03-07"})
    if (barHeight(day) == 4) ++low;
  EXPECT_EQ(low, 5);
  EXPECT_DOUBLE_EQ(barHeight("2026-03-05"), 220);
  EXPECT_DOUBLE_EQ(barHeight("2026-03-02"), 88);
  // The range and the one before it went to the back end.
  bool range = false, before = false;
  for (const vtest::FakeRequest& r : backend.requestsTo(QStringLiteral("/api/store/employees/me/performance"))) {
    range |= r.query.queryItemValue("from") == "2026-03-01" && r.query.queryItemValue("to") == "2026-03-07";
    before |= r.query.queryItemValue("from") == "2026-02-22" && r.query.queryItemValue("to") == "2026-02-28";
  }
  EXPECT_TRUE(range);
  EXPECT_TRUE(before);

  QTest::mouseMove(view.get(), QPoint(1, 1));
  ASSERT_TRUE(vtest::waitForAnimations(view.get()));
  QQuickItem* page = waitFor("page.PersonalPerformancePage");
  const QImage whole = vtest::settledGrab(view.get());
  const qreal dpr = whole.devicePixelRatio();
  const QRectF area = page->mapRectToScene(QRectF(0, 0, page->width(), page->height()));
  const QImage shot = whole.copy(QRectF(area.topLeft() * dpr, area.size() * dpr).toRect());
  EXPECT_TRUE(vtest::compareShot(shot, QStringLiteral("performance_%1.png").arg(QLatin1String(lang))));
}

INSTANTIATE_TEST_SUITE_P(Languages, PerformanceRoad, ::testing::Values("en", "ar"));

}  // namespace
}  // namespace vel
