// The PIN pad feedback setting: what each key gives, and that a forced
// sign-out keeps the setting while it drops the session and the offline PIN.
#include <QCoroTask>
#include <gtest/gtest.h>

#include "features/auth/presentation/pin_pad_feedback.h"
#include "memory_prefs.h"
#include "core/helpers/cache_helper.h"
#include "pin_test_fixture.h"

namespace pintest {
using vel::PinPadFeedback;
using Haptic = PinPadFeedback::Haptic;

namespace {

class PinPadFeedbackTest : public PinFixture {
 protected:
  QStringList log;
  bool muted = false;
  PinPadFeedback feedback{prefs, {
      .systemClick = [this] { log << "click"; },
      .haptic = [this](Haptic h) { log << QString("haptic%1").arg(int(h)); },
      .playTone = [this](const QString& key) { log << "tone" + key; },
      .quickMuted = [this] { return muted; },
  }};
};

TEST_F(PinPadFeedbackTest, KeysAndErrorsFollowTheSetting)
{
  EXPECT_TRUE(feedback.enabled());  // absent means on
  feedback.tap();
  feedback.tap(QString("7"));
  feedback.tap(QString("del"));  // the delete key has its tone too
  muted = true;
  feedback.tap(QString("3"));  // quick mute silences the tone only
  feedback.error();
  EXPECT_EQ(log, (QStringList{"click", "haptic0", "haptic1", "tone7", "haptic1", "tonedel", "haptic1", "haptic2"}));

  log.clear();
  feedback.setEnabled(false);
  feedback.tap();
  feedback.tap(QString("1"));
  feedback.error();
  EXPECT_TRUE(log.isEmpty());
}

TEST_F(PinPadFeedbackTest, ForcedSignOutKeepsTheSettingAndDropsTheOfflinePin)
{
  ASSERT_TRUE(settled(prefs.putBool(PinPadFeedback::kPrefKey, false)));
  ASSERT_TRUE(QCoro::waitFor(vel::OfflinePinVerifier::save(prefs, deviceId, "4321", "102")));
  QCoro::waitFor(sessionEnd->forceSignOut(nullptr, QStringLiteral("session_expired")));
  EXPECT_FALSE(prefs.getDataString("token"));
  EXPECT_FALSE(prefs.getDataString(vel::OfflinePinVerifier::kPrefKey));
  EXPECT_EQ(prefs.getDataBool(PinPadFeedback::kPrefKey), false);
  EXPECT_FALSE(feedback.enabled());
}

}  // namespace

}  // namespace pintest
