/*
 * Checks when a Cubit accepts a new state and what the process-wide observer hears of its life. A
 * small counter cubit is driven by hand, while the recording observer writes each callback into
 * one list, so both the order and the number of events can be compared.
 */
#include <QCoreApplication>
#include <QSignalSpy>
#include <gtest/gtest.h>

#include "core/state/cubit.h"

namespace {

struct CounterState {
  int count = 0;
  QString label;
  // Equality covers both fields, and emitState relies on it to tell a new state from a repeated
  // one.
  bool operator==(const CounterState&) const = default;
};

class CounterCubit : public vel::Cubit<CounterState> {
 public:
  CounterCubit() : Cubit(CounterState{}) {}
  using Cubit::emitState;
};

struct RecordingObserver : vel::CubitObserver {
  QStringList events;
  void onCreate(vel::CubitBase*) override { events << "create"; }
  void onChange(vel::CubitBase*) override { events << "change"; }
  void onError(vel::CubitBase*, const QString& e) override { events << "error:" + e; }
  void onClose(vel::CubitBase*) override { events << "close"; }
};

class CubitTest : public ::testing::Test {
 protected:
  void SetUp() override { vel::CubitBase::setObserver(&observer); }
  // The observer is a member of the fixture, so the global pointer has to be cleared before it is
  // destroyed.
  void TearDown() override { vel::CubitBase::setObserver(nullptr); }
  RecordingObserver observer;
};

TEST_F(CubitTest, EmitsOnlyWhenTheStateDiffers) {
  CounterCubit cubit;
  QSignalSpy spy(&cubit, &vel::CubitBase::stateChanged);
  EXPECT_FALSE(cubit.emitState(CounterState{}));
  EXPECT_TRUE(cubit.emitState(CounterState{1, "a"}));
  EXPECT_FALSE(cubit.emitState(CounterState{1, "a"}));
  EXPECT_TRUE(cubit.emitState(CounterState{1, "b"}));
  // Four emits, two signals: the initial state and the repeated {1, "a"} are dropped.
  EXPECT_EQ(spy.count(), 2);
  EXPECT_EQ(cubit.state().label, "b");
}

TEST_F(CubitTest, ClosedHolderIgnoresNewStates) {
  CounterCubit cubit;
  cubit.close();
  cubit.close();
  EXPECT_TRUE(cubit.isClosed());
  EXPECT_FALSE(cubit.emitState(CounterState{5, {}}));
  EXPECT_EQ(cubit.state().count, 0);
  // Closing twice reports one close, and the create still waiting for the event loop is delivered
  // before it.
  EXPECT_EQ(observer.events, (QStringList{"create", "close"}));
}

TEST_F(CubitTest, ObserverSeesLifecycleInOrder) {
  {
    CounterCubit cubit;
    QCoreApplication::processEvents();  // creation is reported from the event loop
    cubit.emitState(CounterState{1, {}});
    cubit.addError("boom");
  }
  // The cubit was never closed by hand; leaving the block reports the close.
  EXPECT_EQ(observer.events, (QStringList{"create", "change", "error:boom", "close"}));
}

TEST_F(CubitTest, ChangeBeforeEventLoopStillReportsCreateFirst) {
  CounterCubit cubit;
  cubit.emitState(CounterState{1, {}});
  // Would deliver the waiting creation a second time if the change had not already settled it.
  QCoreApplication::processEvents();
  EXPECT_EQ(observer.events, (QStringList{"create", "change"}));
}

}  // namespace
