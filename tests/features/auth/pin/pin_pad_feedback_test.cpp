// The PIN pad feedback setting: what each key gives, and that a forced
// sign-out keeps the setting while it drops the session and the offline PIN.
#include <QCoroTask>
#include <gtest/gtest.h>

#include "features/auth/presentation/pin_pad_feedback.h"
#include "pin_test_fixture.h"

namespace pintest {
using vel::PinPadFeedback;
using Haptic = PinPadFeedback::Haptic;

namespace {

class PinPadFeedbackTest : public PinFixture {
 protected:
  void SetUp() override
  {
    PinFixture::SetUp();
    auto& e = PinPadFeedback::effects();
    e.systemClick = [this] { log << "click"; };
    e.haptic = [this](Haptic h) { log << QString("haptic%1").arg(int(h)); };
    e.playTone = [this](const QString& key) { log << "tone" + key; };
    e.quickMuted = [this] { return muted; };
  }
  void TearDown() override
  {
    PinPadFeedback::effects() = {};
    PinFixture::TearDown();
  }
  QStringList log;
  bool muted = false;
};

TEST_F(PinPadFeedbackTest, KeysAndErrorsFollowTheSetting)
{
  EXPECT_TRUE(PinPadFeedback::enabled());  // absent means on
  PinPadFeedback::tap();
  PinPadFeedback::tap(QString("7"));
  PinPadFeedback::tap(QString("del"));  // the delete key has its tone too
  muted = true;
  PinPadFeedback::tap(QString("3"));  // quick mute silences the tone only
  PinPadFeedback::error();
  EXPECT_EQ(log, (QStringList{"click", "haptic0", "haptic1", "tone7", "haptic1", "tonedel", "haptic1", "haptic2"}));

  log.clear();
  PinPadFeedback::setEnabled(false);
  PinPadFeedback::tap();
  PinPadFeedback::tap(QString("1"));
  PinPadFeedback::error();
  EXPECT_TRUE(log.isEmpty());
}

TEST_F(PinPadFeedbackTest, ForcedSignOutKeepsTheSettingAndDropsTheOfflinePin)
{
  ASSERT_TRUE(settled(vel::CacheHelper::putBool(PinPadFeedback::kPrefKey, false)));
  ASSERT_TRUE(QCoro::waitFor(vel::OfflinePinVerifier::save(deviceId, "4321", "102")));
  QCoro::waitFor(sessionEnd->forceSignOut(nullptr, QStringLiteral("session_expired")));
  EXPECT_FALSE(vel::CacheHelper::getDataString("token"));
  EXPECT_FALSE(vel::CacheHelper::getDataString(vel::OfflinePinVerifier::kPrefKey));
  EXPECT_EQ(vel::CacheHelper::getDataBool(PinPadFeedback::kPrefKey), false);
  EXPECT_FALSE(PinPadFeedback::enabled());
}

}  // namespace

}  // namespace pintest
