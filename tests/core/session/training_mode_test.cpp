// Training mode's state and its practice counter.
#include <QCoroFuture>
#include <QCoroTask>
#include <gtest/gtest.h>

#include "core/helpers/cache_helper.h"
#include "memory_prefs.h"
#include "core/session/training_mode.h"
#include "test_support.h"

namespace vel {

namespace {

// Blocks until a preference write has landed.
class TrainingModeTest : public ::testing::Test {
 protected:
  vtest::MemoryPrefs prefs;
  void SetUp() override { prefs.initInMemory(); }
};

TEST_F(TrainingModeTest, OffOnAFreshInstallAndKeptAcrossRestarts) {
  TrainingMode mode{prefs};
  EXPECT_FALSE(mode.isOn());
  EXPECT_EQ(mode.practiceCount(), 0);
  int told = 0;
  QObject ctx;
  QObject::connect(&mode, &TrainingMode::enabledChanged, &ctx, [&] { ++told; });
  auto stored = mode.set(true);
  EXPECT_TRUE(mode.isOn());  // at once, before the write lands
  EXPECT_EQ(told, 1);
  EXPECT_TRUE(vtest::futureResult(stored));
  mode.set(true);
  EXPECT_EQ(told, 1);
  // A restart: a new till's training mode reads what was stored.
  TrainingMode restarted{prefs};
  EXPECT_TRUE(restarted.isOn());
  vtest::futureResult(restarted.set(false));
  TrainingMode restartedAgain{prefs};
  EXPECT_FALSE(restartedAgain.isOn());
}

TEST_F(TrainingModeTest, PracticeOrdersCountUpFromAnythingUnreadable) {
  TrainingMode mode{prefs};
  for (int i = 0; i < 3; ++i) vtest::futureResult(mode.recordPracticeOrder());
  EXPECT_EQ(mode.practiceCount(), 3);
  for (const QVariant& bad : {QVariant("seven"), QVariant(-4), QVariant(2.5)}) {
    vtest::futureResult(prefs.put(TrainingMode::kCountKey, bad));
    EXPECT_EQ(mode.practiceCount(), 0) << bad.toString().toStdString();
  }
  vtest::futureResult(mode.recordPracticeOrder());
  EXPECT_EQ(prefs.getDataInt(TrainingMode::kCountKey), 1);
}

}  // namespace

}  // namespace vel
