#include <QCoroTask>
#include <gtest/gtest.h>

#include "test_support.h"
#include <stdexcept>

#include "core/async/async.h"

namespace {

QCoro::Task<int> after(qint64 ms, int value) {
  co_await vel::Clock::sleep(ms);
  co_return value;
}

QCoro::Task<int> failAfter(qint64 ms) {
  co_await vel::Clock::sleep(ms);
  throw std::runtime_error("failed");
}

TEST(WhenAllTest, StartsAllBeforeAwaitingAndKeepsOrder) {
  vel::FakeClock clock;
  std::vector<QCoro::Task<int>> tasks;
  tasks.push_back(after(300, 1));
  tasks.push_back(after(100, 2));
  std::optional<std::vector<int>> result;
  auto run = vtest::spawn([&]() -> QCoro::Task<void> { result = co_await vel::whenAll(std::move(tasks)); });
  clock.advance(300);  // both ran at once: the longer one bounds the wait
  ASSERT_TRUE(result.has_value());
  EXPECT_EQ(*result, (std::vector<int>{1, 2}));
}

TEST(WithTimeoutTest, ResultOrNothing) {
  vel::FakeClock clock;
  std::optional<std::optional<int>> fast, slow;
  auto a = vtest::spawn([&]() -> QCoro::Task<void> { fast = co_await vel::withTimeout(after(100, 7), 5000); });
  auto b = vtest::spawn([&]() -> QCoro::Task<void> { slow = co_await vel::withTimeout(after(9000, 8), 5000); });
  clock.advance(5000);
  ASSERT_TRUE(fast.has_value()) << "fast";
  ASSERT_TRUE(slow.has_value()) << "slow";
  EXPECT_EQ(*fast, 7);
  EXPECT_FALSE(slow->has_value());
  clock.advance(5000);  // the late result is dropped without harm
}

TEST(WithTimeoutTest, PassesErrorsOn) {
  vel::FakeClock clock;
  bool caught = false;
  auto t = vtest::spawn([&]() -> QCoro::Task<void> {
    try {
      co_await vel::withTimeout(failAfter(10), 1000);
    } catch (const std::runtime_error&) {
      caught = true;
    }
  });
  clock.advance(10);
  EXPECT_TRUE(caught);
}

TEST(SingleFlightTest, ConcurrentCallersShareOneRun) {
  vel::FakeClock clock;
  vel::SingleFlight<int> flight;
  int started = 0;
  auto work = [&]() -> QCoro::Task<int> {
    ++started;
    co_await vel::Clock::sleep(100);
    co_return started * 10;
  };
  std::vector<int> results;
  std::vector<QCoro::Task<void>> callers;
  for (int i = 0; i < 50; ++i)
    callers.push_back(vtest::spawn([&]() -> QCoro::Task<void> { results.push_back(co_await flight.run(work)); }));
  EXPECT_TRUE(flight.isRunning());
  clock.advance(100);
  EXPECT_EQ(started, 1);
  ASSERT_EQ(results.size(), 50u);
  for (int r : results) EXPECT_EQ(r, 10);
  EXPECT_FALSE(flight.isRunning());

  // Once settled, the next call starts fresh work.
  std::optional<int> next;
  auto again = vtest::spawn([&]() -> QCoro::Task<void> { next = co_await flight.run(work); });
  clock.advance(100);
  EXPECT_EQ(started, 2);
  EXPECT_EQ(next, 20);
}

TEST(SingleFlightTest, EveryWaiterGetsTheWholeValue) {
  vel::FakeClock clock;
  vel::SingleFlight<QString> flight;
  auto work = []() -> QCoro::Task<QString> {
    co_await vel::Clock::sleep(10);
    co_return QStringLiteral("0123456789abcdef");
  };
  std::vector<QString> results;
  std::vector<QCoro::Task<void>> callers;
  for (int i = 0; i < 5; ++i)
    callers.push_back(vtest::spawn([&]() -> QCoro::Task<void> { results.push_back(co_await flight.run(work)); }));
  clock.advance(10);
  ASSERT_EQ(results.size(), 5u);
  for (const QString& r : results) EXPECT_EQ(r, QStringLiteral("0123456789abcdef"));
}

TEST(SingleFlightTest, ErrorReachesEveryWaiterAndClearsTheFlight) {
  vel::FakeClock clock;
  vel::SingleFlight<int> flight;
  int errors = 0;
  std::vector<QCoro::Task<void>> callers;
  for (int i = 0; i < 3; ++i)
    callers.push_back(vtest::spawn([&]() -> QCoro::Task<void> {
      try {
        co_await flight.run([] { return failAfter(10); });
      } catch (const std::runtime_error&) {
        ++errors;
      }
    }));
  clock.advance(10);
  EXPECT_EQ(errors, 3);
  EXPECT_FALSE(flight.isRunning());
}

}  // namespace
