// The performance report's client against the fake back end: the range it
// asks, the default range, and the replies it refuses.
#include <gtest/gtest.h>

#include <QCoroTask>

#include "auth_routes.h"
#include "core/network/http_helper.h"
#include "fake_backend.h"
#include "features/performance/data/performance_repo.h"
#include "features/performance/domain/entities/personal_kpis.h"
#include "memory_prefs.h"
#include "performance_routes.h"
#include "test_support.h"

namespace vel {
namespace {

using PrJson = nlohmann::ordered_json;

// Waits for the task and leaves its result where the caller can look for it. The place is shared,
// so it still exists if the caller has stopped waiting before the answer comes.
QCoro::Task<void> prDrive(QCoro::Task<Result<PrJson>> task, std::shared_ptr<std::optional<Result<PrJson>>> out)
{
  out->emplace(co_await std::move(task));
}

class PerformanceRepoTest : public ::testing::Test {
 protected:
  void SetUp() override
  {
    vtest::installAuthRoutes(backend);
    vtest::installPerformanceRoutes(backend);
    ASSERT_TRUE(vtest::startClientOn(backend, http));
    // This token signs the client in as user 102, the second seeded user, whose rights are set on
    // the next line and whose days are seeded under "102".
    prefs.putString(QStringLiteral("token"), QStringLiteral("demo-token-102")).waitForFinished();
    backend.seed()["users"][1]["permission_names"] = {"report_sales"};
    backend.seed()["performance"] = {
        {"102", {{"days", {{{"date", "2026-03-05"}, {"sales", 50}, {"orders", 2}},
                           {{"date", "2026-03-10"}, {"sales", 200}, {"orders", 5}, {"voids", 1}}}}}}};
  }
  // The environment belongs to the whole process, so the address is taken out again for the tests
  // that follow.
  void TearDown() override { qunsetenv("VELMORA_API_BASE_URL"); }
  // Makes the asynchronous call look like a plain one by running events until the result is there.
  // If none comes in time, the test is marked as failed and the caller gets a failure instead of
  // an empty optional.
  Result<PrJson> fetch(std::optional<QString> from, std::optional<QString> to, QDate today = {})
  {
    auto out = std::make_shared<std::optional<Result<PrJson>>>();
    prDrive(repo.fetchPerformance(from, to, today), out);
    EXPECT_TRUE(vtest::waitUntil([&] { return out->has_value(); }));
    return out->has_value() ? **out : Result<PrJson>(LocalFailures(QStringLiteral("no answer")));
  }

  // Each member is built on one above it, the repo on the client and the client on prefs, so this
  // order must be kept.
  vtest::MemoryPrefs prefs;
  vtest::FakeBackend backend;
  HttpHelper http{prefs};
  PerformanceRepo repo{http};
};

TEST_F(PerformanceRepoTest, TheRangeGoesAsAskedAndTheReplyReadsIntoTheFigures)
{
  const Result<PrJson> r = fetch(QStringLiteral("2026-03-04"), QStringLiteral("2026-03-10"));
  ASSERT_TRUE(r.ok()) << r.failure().message.toStdString();
  const PersonalKpis k = PersonalKpis::fromJson(r.value());
  // The range adds both seeded days, 50 + 200 = 250, while today's figures are those of 2026-03-10
  // alone: 200, 5 orders and 1 void.
  EXPECT_EQ(k.rangeSales, Decimal(250));
  EXPECT_EQ(k.todaySales, Decimal(200));
  EXPECT_EQ(k.todayOrders, 5);
  EXPECT_EQ(k.voids, 1);
  EXPECT_EQ(k.daily.size(), 2u);
  const auto asked = backend.requestsTo(QStringLiteral("/api/store/employees/me/performance"));
  ASSERT_EQ(asked.size(), 1);
  EXPECT_EQ(asked[0].header("Authorization"), "Bearer demo-token-102");
  EXPECT_EQ(asked[0].query.queryItemValue("from"), "2026-03-04");
  EXPECT_EQ(asked[0].query.queryItemValue("to"), "2026-03-10");
}

TEST_F(PerformanceRepoTest, WithoutDatesTheWeekRunsFromMondayToToday)
{
  // 2026-03-11 is a Wednesday; 2026-03-15 a Sunday.
  ASSERT_TRUE(fetch(std::nullopt, std::nullopt, QDate(2026, 3, 11)).ok());
  // Sunday is the last day of its week: the 15th still goes back to Monday the 9th, just as
  // Wednesday the 11th does. The day is passed in, so the result does not hang on the real date.
  ASSERT_TRUE(fetch(std::nullopt, std::nullopt, QDate(2026, 3, 15)).ok());
  const auto asked = backend.requestsTo(QStringLiteral("/api/store/employees/me/performance"));
  ASSERT_EQ(asked.size(), 2);
  EXPECT_EQ(asked[0].query.queryItemValue("from"), "2026-03-09");
  EXPECT_EQ(asked[0].query.queryItemValue("to"), "2026-03-11");
  EXPECT_EQ(asked[1].query.queryItemValue("from"), "2026-03-09");
  EXPECT_EQ(asked[1].query.queryItemValue("to"), "2026-03-15");
}

TEST_F(PerformanceRepoTest, RefusalsAndAReplyThatIsNoObjectAreFailures)
{
  backend.seed()["users"][1]["permission_names"] = PrJson::array();
  const Result<PrJson> refused = fetch(QStringLiteral("2026-03-04"), QStringLiteral("2026-03-10"));
  ASSERT_FALSE(refused.ok());
  EXPECT_EQ(refused.failure().message, "You may not see this report.");

  // The right is given back, so the failures that follow have a cause of their own: first a range
  // that ends before it starts, then the shape of the reply.
  backend.seed()["users"][1]["permission_names"] = {"report_sales"};
  EXPECT_FALSE(fetch(QStringLiteral("2026-03-10"), QStringLiteral("2026-03-04")).ok());
  // A 200 answer whose body is a list: the request succeeds, and it is the repo that turns it down
  // for not being an object.
  backend.enqueue("GET", QStringLiteral("/api/store/employees/me/performance"), vtest::FakeResponse::json(200, PrJson::array()));
  EXPECT_FALSE(fetch(QStringLiteral("2026-03-04"), QStringLiteral("2026-03-10")).ok());
  // Faulty figures arrive as sent; the reader refuses them.
  backend.seed()["performance_faults"] = {"text_sales", "kpis_list", "text_point"};
  for (int i = 0; i < 3; ++i) {
    const Result<PrJson> r = fetch(QStringLiteral("2026-03-04"), QStringLiteral("2026-03-10"));
    // The repo looks no further than the object itself, so a reply with a faulty figure is still a
    // success here. Callers must be ready for fromJson to throw on it.
    ASSERT_TRUE(r.ok());
    EXPECT_THROW(PersonalKpis::fromJson(r.value()), PerformanceReadError) << r.value().dump();
  }
}

}  // namespace
}  // namespace vel
