// The till's sound service over a recording audio output: the shipped
// sounds, which switch silences what, the volume and switches as they are
// kept (bad values too), the error sound's limiter, the new-order alarm and
// the online-order alert on the clock, the quick mute, a missing sound and a
// machine without audio output.
#include <gtest/gtest.h>

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>

#include <cmath>
#include <functional>
#include <limits>
#include <variant>

#include "core/time/clock.h"
#include "features/sounds/tone_writer.h"
#include "sound_rig.h"
#include "test_support.h"

namespace {

using vel::PosSoundCategory;
using vel::PosSoundPrefs;
using vel::PosSoundService;

// The seven sounds the till ships are the tone writer's bytes. When one
// differs the writer's is left in the build's "sounds" folder to copy over
// the shipped one.
TEST(ShippedSounds, AreTheToneWritersBytes)
{
  // A folder beside the test binary's own, created only when a sound differs.
  const QString out = vtest::binDir() + QStringLiteral("/../sounds");
  for (const QString& name : vel::tone_writer::assetNames()) {
    SCOPED_TRACE(name.toStdString());
    const QByteArray written = vel::tone_writer::wav(vel::tone_writer::assetSamples(name));
    // Header plus 441 samples of two bytes: 22050 / 50 is a fiftieth of a second. The upper bound
    // is 44100 samples.
    ASSERT_GT(written.size(), 44 + 2 * 22050 / 50) << "longer than 20 ms";
    EXPECT_LE(written.size(), 44 + 2 * 22050 * 2) << "at most 2 s";
    QFile shipped(QStringLiteral(":/Velmora/assets/sounds/") + name + QStringLiteral(".wav"));
    // A shipped sound that can't be opened reads as no bytes, so it counts as different and the
    // writer's copy is left for it too.
    const QByteArray bytes = shipped.open(QIODevice::ReadOnly) ? shipped.readAll() : QByteArray();
    if (bytes != written) {
      QDir().mkpath(out);
      QFile copy(out + QLatin1Char('/') + name + QStringLiteral(".wav"));
      if (copy.open(QIODevice::WriteOnly)) copy.write(written);
      // Not fatal, so the loop goes on and one run leaves a copy of every sound that differs.
      ADD_FAILURE() << "the shipped sound differs; the writer's is in " << out.toStdString();
    }
  }
  // An unknown name gives no samples instead of failing, so a mistyped name shows up only as an
  // empty sound.
  EXPECT_TRUE(vel::tone_writer::assetSamples(QStringLiteral("no_such_sound")).empty());
}

TEST(SoundService, EachSoundPlaysOnItsPlayerUnderItsSwitch)
{
  struct Play {
    const char* name;
    std::function<void(PosSoundService&)> play;
    const char* sound;
    vel::SoundUse use;
    // The switches that silence it (the master switch stands for every
    // category; the print sound has none).
    std::optional<PosSoundCategory> category;
  };
  using C = PosSoundCategory;
  using U = vel::SoundUse;
  const Play plays[] = {
      {"cart add", &PosSoundService::playCartAdd, "tap_click", U::effects, C::taps},
      {"nav click", &PosSoundService::playClick, "tap_click", U::effects, C::taps},
      {"table", &PosSoundService::playTableSelect, "tap_tick", U::effects, C::taps},
      {"scan hit", &PosSoundService::playScanHit, "tap_tick", U::alarm, C::taps},
      {"scan miss", &PosSoundService::playScanMiss, "error_blip", U::alarm, C::alerts},
      {"order placed", &PosSoundService::playOrderPlaced, "order_chime", U::effects, C::orders},
      {"paid", &PosSoundService::playPaymentSuccess, "payment_success", U::effects, C::orders},
      {"not paid", &PosSoundService::playPaymentFailed, "payment_failed", U::alarm, C::alerts},
      {"arrived", &PosSoundService::playCustomerArrived, "online_order_alert", U::alarm, C::alerts},
      {"printed", &PosSoundService::playInvoicePrinted, "tap_tick", U::effects, std::nullopt},
  };
  for (const Play& p : plays) {
    SCOPED_TRACE(p.name);
    // A new service for each row, so counters, switches and the mute of one sound can't affect the
    // next.
    vtest::StartedSounds rig;
    p.play(rig.sounds);
    ASSERT_EQ(rig.audio.names(), QStringList{QString::fromLatin1(p.sound)});
    EXPECT_EQ(rig.audio.heard[0].use, p.use);
    EXPECT_DOUBLE_EQ(rig.audio.heard[0].volume, 0.8);
    // Its own category off: silent; every other category off: heard.
    for (const C other : {C::taps, C::orders, C::alerts}) {
      // Drops what was heard so far, so that the size below counts this one play. The category is
      // switched back on at the end of the pass, which leaves exactly one off at a time.
      rig.audio.heard.clear();
      (void)rig.sounds.setCategoryEnabled(other, false);
      p.play(rig.sounds);
      // An empty category equals none of the three, so the print sound is expected to be heard in
      // each pass. The scan miss is repeated here without a pause and is still heard, so the error
      // notice's limiter does not cover it.
      EXPECT_EQ(rig.audio.heard.size(), p.category == other ? 0 : 1) << int(other);
      (void)rig.sounds.setCategoryEnabled(other, true);
    }
    rig.audio.heard.clear();
    (void)rig.sounds.setMasterEnabled(false);
    p.play(rig.sounds);
    EXPECT_TRUE(rig.audio.heard.isEmpty()) << "the master switch silences every effect";
    (void)rig.sounds.setMasterEnabled(true);
    // The master switch is on again by now, so the silence that follows comes from the mute alone.
    rig.mute.snooze();
    p.play(rig.sounds);
    EXPECT_TRUE(rig.audio.heard.isEmpty()) << "so does the quick mute";
  }
  // The print switch is the receipt tick's alone.
  vtest::StartedSounds rig;
  (void)rig.sounds.setPrintEnabled(false);
  // Silent, yet it raises the counter checked below; the order sound after it shows that the print
  // switch reaches no further.
  rig.sounds.playInvoicePrinted();
  rig.sounds.playOrderPlaced();
  EXPECT_EQ(rig.audio.names(), QStringList{"order_chime"});
  EXPECT_EQ(rig.sounds.invoicePrintedPlayed(), 1) << "counted, heard or not";
}

TEST(SoundService, TheTestSoundPlaysWhateverTheSwitchesAndTheMuteSay)
{
  vtest::StartedSounds rig;
  (void)rig.sounds.setMasterEnabled(false);
  (void)rig.sounds.setCategoryEnabled(PosSoundCategory::orders, false);
  // Three silencers hold at once here: the master switch, the sound's own category and the
  // permanent mute. The test sound must pass them all.
  rig.mute.muteForever();
  rig.sounds.playTestSound();
  EXPECT_EQ(rig.audio.names(), QStringList{"order_chime"});
}

TEST(SoundService, NothingPlaysBeforeItStartsNorOnAMachineWithoutAudio)
{
  // This rig is built but not started, unlike StartedSounds in the other tests. Requests made
  // before the start are dropped: the alarm is not remembered and no player is made.
  vtest::SoundRig rig;
  rig.sounds.playCartAdd();
  rig.sounds.startNewOrderAlarm();
  EXPECT_FALSE(rig.sounds.ready());
  EXPECT_FALSE(rig.sounds.newOrderAlarmRinging());
  EXPECT_EQ(rig.audio.playersMade, 0);

  vtest::SoundRig silent;
  silent.audio.device = false;
  silent.start();
  EXPECT_TRUE(silent.sounds.ready()) << "the players are made; no device only skips the sounds";
  silent.sounds.playCartAdd();
  silent.sounds.playTestSound();
  silent.sounds.startNewOrderAlarm();
  // The alarm keeps its state without a device, so code that asks whether it rings gets the same
  // answer on a silent machine.
  EXPECT_TRUE(silent.sounds.newOrderAlarmRinging());
  EXPECT_EQ(silent.audio.restarts, 0);
  // The counters count requests, not sounds that came out of a speaker.
  EXPECT_EQ(silent.sounds.cartAddsPlayed(), 1);
}

// The switches and the volume as kept, bad values among them: a switch is
// on unless a boolean false is kept; the volume is within 0.1..1.0, 0.8
// when it is no number.
TEST(SoundService, KeptSwitchesAndVolumeReadBadValuesAsTheirDefaults)
{
  using Value = QVariant;
  struct Case {
    const char* name;
    std::optional<Value> volume;
    double expected;
  };
  // Numbers outside the range go to its nearer end, infinity included, while text and NaN fall
  // back to 0.8. A kept integer is accepted as a number.
  const Case cases[] = {
      {"none", std::nullopt, 0.8},
      {"0.05", Value(0.05), 0.1},
      {"1.7", Value(1.7), 1.0},
      {"0.55", Value(0.55), 0.55},
      {"whole 1", Value(qint64(1)), 1.0},
      {"loud", Value(QStringLiteral("loud")), 0.8},
      {"1e308", Value(1e308), 1.0},
      {"-inf", Value(-std::numeric_limits<double>::infinity()), 0.1},
      {"nan", Value(std::nan("")), 0.8},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    vtest::SoundRig rig;
    // Written straight into the prefs, since setVolume() would clamp it first. It must be there
    // before start(), which is when the service reads what is kept.
    if (c.volume) (void)rig.prefs.put(PosSoundPrefs::kVolumeKey, *c.volume);
    rig.start();
    EXPECT_DOUBLE_EQ(rig.sounds.volume(), c.expected);
    rig.sounds.playCartAdd();
    ASSERT_EQ(rig.audio.heard.size(), 1);
    EXPECT_DOUBLE_EQ(rig.audio.heard[0].volume, c.expected);
  }

  vtest::SoundRig rig;
  (void)rig.prefs.put(PosSoundPrefs::kMasterKey, Value(QStringLiteral("yes")));
  (void)rig.prefs.put(PosSoundPrefs::kTapsKey, Value(qint64(2)));
  (void)rig.prefs.put(PosSoundPrefs::kOrdersKey, Value(false));
  (void)rig.prefs.put(PosSoundPrefs::kNewOrderChimeKey, Value(QStringLiteral("false")));
  rig.start();
  // The text "yes", the number 2 and even the text "false" leave their switches on; of the four,
  // only the orders switch was kept as a real false.
  EXPECT_TRUE(rig.sounds.masterEnabled());
  EXPECT_TRUE(rig.sounds.categoryEnabled(PosSoundCategory::taps));
  EXPECT_FALSE(rig.sounds.categoryEnabled(PosSoundCategory::orders));
  EXPECT_TRUE(rig.sounds.newOrderChimeEnabled());
}

TEST(SoundService, SettersChangeAtOnceAndAreKept)
{
  vtest::StartedSounds rig;
  (void)rig.sounds.setVolume(0.05);
  (void)rig.sounds.setCategoryEnabled(PosSoundCategory::alerts, false);
  (void)rig.sounds.setNewOrderChimeEnabled(false);
  EXPECT_DOUBLE_EQ(rig.sounds.volume(), 0.1);
  // The clamped 0.1 is what is stored, not the 0.05 asked for, so the prefs and the running
  // service agree.
  EXPECT_EQ(rig.prefs.getDataDouble(PosSoundPrefs::kVolumeKey), 0.1);
  EXPECT_EQ(rig.prefs.getDataBool(PosSoundPrefs::kAlertsKey), false);
  EXPECT_EQ(rig.prefs.getDataBool(PosSoundPrefs::kNewOrderChimeKey), false);

  vtest::SoundRig again;
  // A second service over a copy of the prefs stands for a restart. Each value is a variant, so
  // visiting it hands the new prefs the same type that was kept.
  for (const QString& key : rig.prefs.getKeys())
    std::visit([&](const auto& v) { (void)again.prefs.put(key, QVariant::fromValue(v)); }, *rig.prefs.get(key));
  again.start();
  EXPECT_DOUBLE_EQ(again.sounds.volume(), 0.1);
  EXPECT_FALSE(again.sounds.categoryEnabled(PosSoundCategory::alerts));
  EXPECT_FALSE(again.sounds.newOrderChimeEnabled());
}

TEST(SoundService, ErrorSoundsAreAtMostOneEveryThreeSeconds)
{
  // The fake clock is declared first, so it is in place before the service is built and is still
  // there when the service is destroyed.
  vel::FakeClock clock;
  vtest::StartedSounds rig;
  // The three notices fall at 0, 700 and 1400 ms, and the loop leaves the clock at 2100 ms; only
  // the first is heard.
  for (int i = 0; i < 3; ++i) {
    rig.sounds.playErrorToast();
    clock.advance(700);
  }
  EXPECT_EQ(rig.audio.count("error_blip"), 1) << "three notices within two seconds";
  // Brings the clock to exactly 3000 ms after the sound that was heard. Were the wait counted from
  // the last refused notice at 1400 ms, the next one would be refused too.
  clock.advance(3000 - 2100);
  rig.sounds.playErrorToast();
  EXPECT_EQ(rig.audio.count("error_blip"), 2) << "refused attempts did not extend the wait";
  // All four notices are counted, including the two the limiter kept quiet.
  EXPECT_EQ(rig.sounds.errorToastsPlayed(), 4);
}

TEST(SoundService, TheNewOrderAlarmRingsEverySixSecondsUntilStoppedAndIsNeverRestarted)
{
  vel::FakeClock clock;
  vtest::StartedSounds rig;
  // The master switch does not silence an incoming order.
  (void)rig.sounds.setMasterEnabled(false);
  rig.sounds.startNewOrderAlarm();
  EXPECT_EQ(rig.audio.count("online_order_alert"), 1) << "at once";
  EXPECT_EQ(rig.audio.heard[0].use, vel::SoundUse::alarm);
  // Stops one millisecond short of the period, so the next step shows that the ring comes at 6000
  // ms and not earlier.
  clock.advance(5999);
  EXPECT_EQ(rig.audio.count("online_order_alert"), 1);
  clock.advance(1);
  EXPECT_EQ(rig.audio.count("online_order_alert"), 2);
  // Called at 6000 ms while the alarm already rings. It is ignored: the next ring still comes at
  // 12,000 ms, and only one start is counted.
  rig.sounds.startNewOrderAlarm();
  clock.advance(6000);
  EXPECT_EQ(rig.audio.count("online_order_alert"), 3) << "a second start neither rang nor moved the period";
  EXPECT_EQ(rig.sounds.newOrderAlarmsStarted(), 1);

  // Muted meanwhile: the period goes on unheard, and the next ring after
  // the mute is heard.
  rig.mute.snooze();
  // The mute began at 12,000 ms and lasts 600,000, so this stops at 611,999 ms, one millisecond
  // before its end, with 99 rings gone by unheard.
  clock.advance(599'999);
  EXPECT_EQ(rig.audio.count("online_order_alert"), 3);
  // Ends at 617,999 ms. The only ring in between is due at 612,000 ms, the very moment the mute
  // ends, and it is heard; the next would be at 618,000.
  clock.advance(6000);
  EXPECT_EQ(rig.audio.count("online_order_alert"), 4);

  rig.sounds.stopNewOrderAlarm();
  EXPECT_FALSE(rig.sounds.newOrderAlarmRinging());
  // Ten periods long, so a timer left running after the stop would show in the count.
  clock.advance(60'000);
  EXPECT_EQ(rig.audio.count("online_order_alert"), 4);

  // A new one rings at most 300 more times: 30 minutes.
  rig.sounds.startNewOrderAlarm();
  EXPECT_EQ(rig.sounds.newOrderAlarmsStarted(), 2);
  // Three hours would hold 1800 periods. The total stays at 305: 4 from before, the ring at the
  // start and 300 repeats, after which the alarm stops itself.
  clock.advance(3 * 3'600'000);
  EXPECT_EQ(rig.audio.count("online_order_alert"), 4 + 1 + 300);
  EXPECT_FALSE(rig.sounds.newOrderAlarmRinging());
}

TEST(SoundService, TheNewOrderSwitchOffStopsBothAlertsAndKeepsThemQuiet)
{
  vel::FakeClock clock;
  vtest::StartedSounds rig;
  rig.sounds.startNewOrderAlarm();
  rig.sounds.notifyNewOnlineOrder();
  // The alarm and the online-order alert share one sound, so the count is the sum of both: one
  // immediate ring each.
  EXPECT_EQ(rig.audio.count("online_order_alert"), 2);
  (void)rig.sounds.setNewOrderChimeEnabled(false);
  EXPECT_FALSE(rig.sounds.newOrderAlarmRinging());
  EXPECT_FALSE(rig.sounds.onlineOrderAlertRinging());
  rig.sounds.startNewOrderAlarm();
  rig.sounds.notifyNewOnlineOrder();
  // Long enough for five alarm rings and the alert's second one, so it catches both a timer that
  // survived the switch and a start that was not refused.
  clock.advance(30'000);
  EXPECT_EQ(rig.audio.count("online_order_alert"), 2);

  // Muted for good: the alarm runs unheard.
  (void)rig.sounds.setNewOrderChimeEnabled(true);
  rig.mute.muteForever();
  rig.sounds.startNewOrderAlarm();
  clock.advance(30'000);
  // A mute differs from the switch: the alarm stays active and merely goes unheard, so it can be
  // heard again once the mute ends.
  EXPECT_TRUE(rig.sounds.newOrderAlarmRinging());
  EXPECT_EQ(rig.audio.count("online_order_alert"), 2);
}

TEST(SoundService, TheOnlineOrderAlertRingsTwiceAndANewOneReplacesIt)
{
  vel::FakeClock clock;
  vtest::StartedSounds rig;
  rig.sounds.notifyNewOnlineOrder();
  // The first alert's second ring is still to come when the new order arrives.
  clock.advance(2000);
  rig.sounds.notifyNewOnlineOrder();
  EXPECT_EQ(rig.audio.count("online_order_alert"), 2);
  clock.advance(2000);
  EXPECT_EQ(rig.audio.count("online_order_alert"), 2) << "the first one's second ring went with it";
  // Now 4000 ms after the second call, by which time its own second ring has come. The first
  // call's would have come by the check before this one, had it not been cancelled.
  clock.advance(2000);
  EXPECT_EQ(rig.audio.count("online_order_alert"), 3);
  clock.advance(60'000);
  EXPECT_EQ(rig.audio.count("online_order_alert"), 3) << "two rings from the second call";

  rig.sounds.notifyNewOnlineOrder();
  // Acknowledged after the immediate ring, which cancels the second: the count grows by one only.
  rig.sounds.acknowledgeOnlineOrder();
  clock.advance(10'000);
  EXPECT_EQ(rig.audio.count("online_order_alert"), 4);
  EXPECT_EQ(rig.sounds.onlineOrdersAcknowledged(), 1);
}

TEST(SoundService, AMissingOrDamagedSoundIsSkippedAndTheOthersPlay)
{
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  for (const QString& name : vel::tone_writer::assetNames()) {
    // No file is written for this sound, so it is missing, while order_chime below gets a file
    // that is no WAV: the two ways a sound can be unusable.
    if (name == u"tap_click") continue;
    QFile f(dir.filePath(name + QStringLiteral(".wav")));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(name == u"order_chime" ? QByteArray("not a sound")
                                   : vel::tone_writer::wav(vel::tone_writer::assetSamples(name)));
  }
  // The service reads its sounds from this folder instead of the shipped ones.
  vtest::SoundRig rig(dir.path());
  rig.start();
  EXPECT_TRUE(rig.sounds.ready());
  rig.sounds.playCartAdd();
  rig.sounds.playOrderPlaced();
  rig.sounds.playTableSelect();
  // Asked for once more after a good sound has played, to show that the damaged one is skipped
  // each time and does not disturb the others.
  rig.sounds.playOrderPlaced();
  EXPECT_EQ(rig.audio.names(), QStringList{"tap_tick"});
}

}  // namespace
