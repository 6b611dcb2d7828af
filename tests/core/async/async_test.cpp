#include <QCoroTask>
#include <QStringList>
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
  auto result = vtest::start([&] { return vel::whenAll(std::move(tasks)); });
  clock.advance(300);  // both ran at once: the longer one bounds the wait
  ASSERT_TRUE(result->value.has_value());
  EXPECT_EQ(*result->value, (std::vector<int>{1, 2}));
}

TEST(WithTimeoutTest, ResultOrNothing) {
  vel::FakeClock clock;
  auto fast = vtest::start([] { return vel::withTimeout(after(100, 7), 5000); });
  auto slow = vtest::start([] { return vel::withTimeout(after(9000, 8), 5000); });
  clock.advance(5000);
  ASSERT_TRUE(fast->value.has_value()) << "fast";
  ASSERT_TRUE(slow->value.has_value()) << "slow";
  EXPECT_EQ(*fast->value, 7);
  EXPECT_FALSE(slow->value->has_value());
  clock.advance(5000);  // the late result is dropped without harm
}

TEST(WithTimeoutTest, PassesErrorsOn) {
  vel::FakeClock clock;
  auto t = vtest::start([] { return vel::withTimeout(failAfter(10), 1000); });
  clock.advance(10);
  ASSERT_TRUE(t->done);
  EXPECT_TRUE(t->threw<std::runtime_error>());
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
  std::vector<vtest::StartedPtr<int>> callers;
  for (int i = 0; i < 50; ++i) callers.push_back(vtest::start([&] { return flight.run(work); }));
  EXPECT_TRUE(flight.isRunning());
  clock.advance(100);
  EXPECT_EQ(started, 1);
  for (const auto& c : callers) EXPECT_EQ(c->value, 10);
  EXPECT_FALSE(flight.isRunning());

  // Once settled, the next call starts fresh work.
  auto again = vtest::start([&] { return flight.run(work); });
  clock.advance(100);
  EXPECT_EQ(started, 2);
  EXPECT_EQ(again->value, 20);
}

TEST(SingleFlightTest, EveryWaiterGetsTheWholeValue) {
  vel::FakeClock clock;
  vel::SingleFlight<QString> flight;
  auto work = []() -> QCoro::Task<QString> {
    co_await vel::Clock::sleep(10);
    co_return QStringLiteral("0123456789abcdef");
  };
  std::vector<vtest::StartedPtr<QString>> callers;
  for (int i = 0; i < 5; ++i) callers.push_back(vtest::start([&] { return flight.run(work); }));
  clock.advance(10);
  for (const auto& c : callers) EXPECT_EQ(c->value, QStringLiteral("0123456789abcdef"));
}

// The waiters of an outcome go on inside its finish, in the order they
// came, not on a later turn of the event loop: a request's hand-overs each
// cost a turn before.
TEST(SharedOutcomeTest, WaitersGoOnInsideTheFinish) {
  auto out = std::make_shared<vel::detail::SharedOutcome<int>>();
  QStringList order;
  auto waiter = [&](QString name) -> QCoro::Task<void> {
    co_await out->wait();
    order << name + QString::number(*out->value);
  };
  waiter(QStringLiteral("a"));
  waiter(QStringLiteral("b"));
  EXPECT_TRUE(order.isEmpty());
  out->value = 7;
  out->finish();
  EXPECT_EQ(order, (QStringList{QStringLiteral("a7"), QStringLiteral("b7")}));
  waiter(QStringLiteral("c"));
  EXPECT_EQ(order.size(), 3) << "a finished outcome is not waited for";
}

TEST(SingleFlightTest, ErrorReachesEveryWaiterAndClearsTheFlight) {
  vel::FakeClock clock;
  vel::SingleFlight<int> flight;
  std::vector<vtest::StartedPtr<int>> callers;
  for (int i = 0; i < 3; ++i) callers.push_back(vtest::start([&] { return flight.run([] { return failAfter(10); }); }));
  clock.advance(10);
  for (const auto& c : callers) EXPECT_TRUE(c->threw<std::runtime_error>());
  EXPECT_FALSE(flight.isRunning());
}

}  // namespace
