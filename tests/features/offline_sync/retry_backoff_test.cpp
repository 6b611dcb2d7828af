// The background uploads' back-off: full jitter up to min(base x 2^n, 300 s).
#include <gtest/gtest.h>

#include "features/offline_sync/domain/retry_backoff.h"

namespace vel {
namespace {

using std::chrono::microseconds;
using std::chrono::milliseconds;
using std::chrono::seconds;

// Draws 4000 delays per case from computeBackoffDelay with a fixed seed, so that a run can be
// repeated. Every draw must lie between 0 and the expected bound in milliseconds, and the lowest
// and highest must come close to both ends.
TEST(RetryBackoff, DrawsUniformlyUpToTheCappedBound)
{
  struct Case {
    int attempt;
    microseconds base;
    qint64 bound;
  };
  // 60 s at attempt 3 would be 480 s and is capped at 300 s; attempt -3 counts as 0. A base of 500
  // us gives 0 even at attempt 7, so it is cut to whole milliseconds before doubling.
  const Case cases[] = {
      {0, seconds(60), 60'000},   {1, seconds(60), 120'000},  {2, seconds(60), 240'000},
      {3, seconds(60), 300'000},  {10, seconds(60), 300'000}, {11, seconds(60), 300'000},
      {50, seconds(60), 300'000}, {-3, seconds(60), 60'000},  {0, seconds(30), 30'000},
      {3, seconds(30), 240'000},  {4, seconds(30), 300'000},  {5, milliseconds(1), 32},
      {0, seconds(0), 0},         {7, microseconds(500), 0},  {0, microseconds(1999), 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "attempt " << c.attempt << ", base " << c.base.count() << " us");
    QRandomGenerator random(7);
    // Both start outside the range, so the first draw replaces them.
    qint64 low = c.bound + 1;
    qint64 high = -1;
    for (int i = 0; i < 4000; ++i) {
      const qint64 d = computeBackoffDelay(c.attempt, c.base, random).count();
      ASSERT_GE(d, 0);
      ASSERT_LE(d, c.bound);
      low = std::min(low, d);
      high = std::max(high, d);
    }
    // Both ends are reachable: a zero delay means a retry at once.
    if (c.bound <= 32) {
      EXPECT_EQ(low, 0);
      EXPECT_EQ(high, c.bound);
    } else {
      // Large bounds are only approached: for 60,000 the lowest must be under 1,200 and the
      // highest over 58,800.
      EXPECT_LT(low, c.bound / 50);
      EXPECT_GT(high, c.bound - c.bound / 50);
    }
  }
}

}  // namespace
}  // namespace vel
