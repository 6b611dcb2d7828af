// Training mode's state and its practice counter.
#include <QCoroFuture>
#include <QCoroTask>
#include <gtest/gtest.h>

#include "core/helpers/cache_helper.h"
#include "core/session/training_mode.h"
#include "test_support.h"

namespace vel {

namespace {

// Blocks until a preference write has landed.
class TrainingModeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    CacheHelper::initInMemoryForTesting();
    TrainingMode::resetForTesting();
  }
  void TearDown() override { TrainingMode::resetForTesting(); }
};

TEST_F(TrainingModeTest, OffOnAFreshInstallAndKeptAcrossRestarts) {
  EXPECT_FALSE(TrainingMode::isOn());
  EXPECT_EQ(TrainingMode::practiceCount(), 0);
  int told = 0;
  QObject ctx;
  QObject::connect(&TrainingMode::instance(), &TrainingMode::enabledChanged, &ctx, [&] { ++told; });
  auto stored = TrainingMode::set(true);
  EXPECT_TRUE(TrainingMode::isOn());  // at once, before the write lands
  EXPECT_EQ(told, 1);
  EXPECT_TRUE(vtest::futureResult(stored));
  TrainingMode::set(true);
  EXPECT_EQ(told, 1);
  TrainingMode::resetForTesting();
  EXPECT_TRUE(TrainingMode::isOn());
  vtest::futureResult(TrainingMode::set(false));
  TrainingMode::resetForTesting();
  EXPECT_FALSE(TrainingMode::isOn());
}

TEST_F(TrainingModeTest, PracticeOrdersCountUpFromAnythingUnreadable) {
  for (int i = 0; i < 3; ++i) vtest::futureResult(TrainingMode::recordPracticeOrder());
  EXPECT_EQ(TrainingMode::practiceCount(), 3);
  for (const QVariant& bad : {QVariant("seven"), QVariant(-4), QVariant(2.5)}) {
    vtest::futureResult(CacheHelper::put(TrainingMode::kCountKey, bad));
    EXPECT_EQ(TrainingMode::practiceCount(), 0) << bad.toString().toStdString();
  }
  vtest::futureResult(TrainingMode::recordPracticeOrder());
  EXPECT_EQ(CacheHelper::getDataInt(TrainingMode::kCountKey), 1);
}

}  // namespace

}  // namespace vel
