#include <QCoroTask>
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "core/async/async_lane.h"
#include "core/time/clock.h"
#include "test_support.h"

namespace {

// Holds the lane for `ms` on the clock, noting when it got it and let go.
QCoro::Task<void> laneHolder(vel::AsyncLane& lane, std::vector<int>& log, int id, qint64 ms) {
  vel::AsyncLane::Turn turn = co_await lane.take();
  log.push_back(id);
  co_await vel::Clock::sleep(ms);
  log.push_back(-id);
}

TEST(AsyncLaneTest, OneHolderAtATimeInTheOrderAsked) {
  vel::FakeClock clock;
  vel::AsyncLane lane;
  std::vector<int> log;
  auto first = vtest::start([&] { return laneHolder(lane, log, 1, 100); });
  auto second = vtest::start([&] { return laneHolder(lane, log, 2, 100); });
  auto third = vtest::start([&] { return laneHolder(lane, log, 3, 100); });
  EXPECT_TRUE(lane.busy());
  EXPECT_EQ(lane.waiting(), 2);
  clock.advance(100);
  clock.advance(100);
  clock.advance(100);
  ASSERT_TRUE(first->done && second->done && third->done);
  EXPECT_EQ(log, (std::vector<int>{1, -1, 2, -2, 3, -3}));
  EXPECT_FALSE(lane.busy());
}

// A turn handed on is the next waiter's at once: a caller that asks while
// the hand-over is on its way waits behind it.
TEST(AsyncLaneTest, AHandedOnTurnCannotBeTakenInBetween) {
  vel::FakeClock clock;
  vel::AsyncLane lane;
  std::vector<int> log;
  auto first = vtest::start([&] { return laneHolder(lane, log, 1, 100); });
  auto second = vtest::start([&] { return laneHolder(lane, log, 2, 100); });
  clock.advance(100);  // 1 lets go; 2 holds the lane as soon as it is released
  auto late = vtest::start([&] { return laneHolder(lane, log, 3, 0); });
  clock.advance(100);
  clock.advance(0);
  vtest::drainEvents();
  ASSERT_TRUE(late->done);
  EXPECT_EQ(log, (std::vector<int>{1, -1, 2, -2, 3, -3}));
}

// A turn released early, moved or dropped with its holder's failure frees
// the lane; a turn may outlive the lane's owner.
TEST(AsyncLaneTest, ReleasedMovedAndOutlivingTurns) {
  auto lane = std::make_unique<vel::AsyncLane>();
  auto taken = vtest::start([&] { return lane->take(); });
  ASSERT_TRUE(taken->done);
  vel::AsyncLane::Turn turn = std::move(*taken->value);
  EXPECT_TRUE(turn.held());
  vel::AsyncLane::Turn moved = std::move(turn);
  EXPECT_FALSE(turn.held());
  EXPECT_TRUE(lane->busy());
  moved.release();
  EXPECT_FALSE(lane->busy());
  moved.release();  // twice is nothing

  auto again = vtest::start([&] { return lane->take(); });
  ASSERT_TRUE(again->done);
  vel::AsyncLane::Turn kept = std::move(*again->value);
  lane.reset();
  kept.release();  // the lane's state lives with the turn
  EXPECT_FALSE(kept.held());
}

}  // namespace
