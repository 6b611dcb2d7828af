// The quick sound button over the till's quick mute: the countdown, a tap
// and a second tap, the mute running out, the long press with and without
// the manager's approval, and the dashboard's remote unmute.
#include <gtest/gtest.h>

#include <QCoroSignal>
#include <QCoroTask>
#include <QtTest/QSignalSpy>

#include <nlohmann/json.hpp>

#include <functional>

#include "core/async/async_notifier.h"
#include "memory_prefs.h"
#include "core/helpers/cache_helper.h"
#include "core/i18n/app_i18n.h"
#include "core/time/clock.h"
#include "features/sounds/pos_quick_mute.h"
#include "features/sounds/quick_sound_button.h"
#include "test_support.h"

namespace {

TEST(QuickMuteCountdown, WholeSecondsLeftAndNeverBelowZero)
{
  // The value itself does not matter; the countdown depends only on how far the second argument
  // lies before it.
  const qint64 end = 1'000'000'000;
  struct Case {
    qint64 leftMs;
    const char* shown;
  };
  // Part of a second is dropped, not rounded: 599,999 ms left shows 9:59 and 999 ms shows 0:00. A
  // moment past the end shows 0:00 instead of a negative time.
  const Case cases[] = {
      {600'000, "10:00"}, {599'999, "9:59"}, {599'001, "9:59"}, {545'000, "9:05"}, {60'000, "1:00"},
      {59'999, "0:59"},   {1'000, "0:01"},   {999, "0:00"},     {0, "0:00"},       {-3'000, "0:00"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(vel::quickMuteCountdown(end, end - c.leftMs), QString::fromLatin1(c.shown)) << c.leftMs;
}

// A gate the test answers.
struct AnsweredGate final : vel::QuickMuteGate {
  vel::AsyncNotifier answered;
  // Empty until the test answers, which keeps the request waiting. An answer stays in place after
  // it is given, so it must be reset before another request that is meant to wait.
  std::optional<bool> answer;
  int asks = 0;
  QString englishTitle;
  QCoro::Task<bool> requireManager(QString, QString titleEn) override
  {
    ++asks;
    englishTitle = titleEn;
    while (!answer) co_await qCoro(&answered, &vel::AsyncNotifier::fired);
    co_return *answer;
  }
  void give(bool granted)
  {
    // Set before the signal: the waiting coroutine looks at the answer again as it wakes, and with
    // none there it would go back to waiting.
    answer = granted;
    emit answered.fired();
  }
};

class QuickSoundTest : public ::testing::Test {
 protected:
  vtest::MemoryPrefs prefs;
  // The button reaches the mute and the gate only through these pointers, so they are set before a
  // test taps it. English is needed for the labels compared below.
  void SetUp() override
  {
    prefs.initInMemory();
    vel::I18n::instance().setCurrentLanguage("en");
    button.setMuteObject(&mute);
    button.setGateObject(&gate);
  }
  // The language outlives the fixture, and one test here switches it to Arabic.
  void TearDown() override { vel::I18n::instance().setCurrentLanguage("en"); }

  // The clock comes before the mute and the button, so their timers run on fake time, and it is
  // destroyed after them.
  vel::FakeClock clock;
  vel::PosQuickMute mute{prefs};
  AnsweredGate gate;
  vel::QuickSoundModel button;
};

TEST_F(QuickSoundTest, ATapMutesForTenMinutesWithACountdownThatEndsByItself)
{
  EXPECT_EQ(button.icon(), QStringLiteral("speaker"));
  EXPECT_EQ(button.label(), QStringLiteral("Sound"));
  EXPECT_EQ(button.iconSize(), 24);
  button.tap();
  // The fake clock has not moved since the tap, so this is the tap's own time; the last check of
  // the test compares the kept change with it.
  const qint64 tappedAt = vel::Clock::nowMs();
  EXPECT_TRUE(mute.isMuted());
  EXPECT_EQ(prefs.getDataInt(vel::PosQuickMute::kUntilKey), vel::Clock::nowMs() + 600'000);
  EXPECT_EQ(button.icon(), QStringLiteral("bell"));
  EXPECT_TRUE(button.ticking());
  EXPECT_EQ(button.iconSize(), 20);
  // At the tap itself exactly 600,000 ms are left, which would read 10:00. One millisecond later
  // the countdown drops to 9:59.
  clock.advance(1);
  EXPECT_EQ(button.subLabel(), QStringLiteral("9:59"));
  EXPECT_EQ(button.label(), QStringLiteral("Muted 9:59"));

  QSignalSpy redraws(&button, &vel::QuickSoundModel::changed);
  clock.advance(1000);
  EXPECT_EQ(redraws.size(), 1) << "one redraw a second";
  EXPECT_EQ(button.subLabel(), QStringLiteral("9:58"));
  // 294,001 ms have passed since the tap, which leaves 305,999 ms, shown as 5:05.
  clock.advance(4 * 60'000 + 53'000);
  EXPECT_EQ(button.subLabel(), QStringLiteral("5:05"));

  // The ten minutes run out: back to the speaker without a tap, and the
  // countdown never shows less than nothing.
  clock.advance(5 * 60'000 + 6'000);
  EXPECT_FALSE(mute.isMuted());
  EXPECT_EQ(button.icon(), QStringLiteral("speaker"));
  EXPECT_EQ(button.subLabel(), QString());
  EXPECT_FALSE(button.ticking());
  // Run out, it only clears itself: the change kept is still the tap's.
  EXPECT_FALSE(mute.untilMs());
  EXPECT_FALSE(prefs.getDataInt(vel::PosQuickMute::kUntilKey));
  EXPECT_EQ(prefs.getDataInt(vel::PosQuickMute::kChangedKey), tappedAt);
}

// The device heartbeat reports the mute as the back office reads it.
TEST_F(QuickSoundTest, TheHeartbeatCarriesTheMuteAndItsEndInUtc)
{
  EXPECT_EQ(mute.heartbeatFields(), (nlohmann::ordered_json{{"mute", "off"}, {"mute_until", nullptr}}));
  // A fixed UTC time makes the reported end predictable: ten minutes after 10:00 is 10:10.
  clock.setNow(QDateTime(QDate(2026, 12, 16), QTime(10, 0), Qt::UTC));
  mute.tap();
  EXPECT_EQ(mute.heartbeatFields(),
            (nlohmann::ordered_json{{"mute", "timed"}, {"mute_until", "2026-12-16T10:10:00.000Z"}}));
  // Run out: off again, not a timed mute in the past.
  clock.advance(600'000);
  // Exactly at its end the mute already counts as over.
  EXPECT_EQ(mute.heartbeatFields()["mute"], "off");
  // A permanent mute has no end to report, so mute_until is null as it is when the sound is on;
  // only the mute field tells the two apart.
  mute.muteForever();
  EXPECT_EQ(mute.heartbeatFields(), (nlohmann::ordered_json{{"mute", "forever"}, {"mute_until", nullptr}}));
}

TEST_F(QuickSoundTest, ASecondTapTurnsTheSoundOnAtOnce)
{
  button.tap();
  clock.advance(30'000);
  button.tap();
  EXPECT_FALSE(mute.isMuted());
  EXPECT_FALSE(button.ticking());
  EXPECT_EQ(button.label(), QStringLiteral("Sound"));
  EXPECT_FALSE(prefs.getDataInt(vel::PosQuickMute::kUntilKey));
  // Turning the sound on by hand is a change of its own and is stamped with the present time,
  // unlike a mute that runs out.
  EXPECT_EQ(prefs.getDataInt(vel::PosQuickMute::kChangedKey), vel::Clock::nowMs());
}

TEST_F(QuickSoundTest, ALongPressMutesForGoodOnlyWithAManagersApproval)
{
  // Starts the coroutine and returns while it waits at the gate, so the test can look at the
  // button in between.
  auto refused = vtest::start([&] { return button.runLongPress(); });
  EXPECT_TRUE(button.busy());
  // The button is busy, so this press ends at once without asking the gate; the first request
  // stays open.
  auto second = vtest::start([&] { return button.runLongPress(); });
  EXPECT_TRUE(second->done);
  EXPECT_EQ(gate.asks, 1) << "one approval at a time";
  EXPECT_EQ(gate.englishTitle, QStringLiteral("Mute for good (new-order sound too)"));
  gate.give(false);
  ASSERT_TRUE(vtest::finish(refused));
  EXPECT_FALSE(button.busy());
  EXPECT_FALSE(mute.isMuted()) << "a refused or cancelled PIN changes nothing";

  // The refusal is still stored in the gate. Without the reset the next request would be refused
  // at once instead of waiting for its own answer.
  gate.answer.reset();
  auto granted = vtest::start([&] { return button.runLongPress(); });
  gate.give(true);
  ASSERT_TRUE(vtest::finish(granted));
  EXPECT_TRUE(mute.isForever());
  EXPECT_EQ(prefs.getDataBool(vel::PosQuickMute::kForeverKey), true);
  EXPECT_EQ(button.icon(), QStringLiteral("mute_forever"));
  EXPECT_EQ(button.subLabel(), QStringLiteral("Always"));
  EXPECT_EQ(button.label(), QStringLiteral("Muted for good"));
  EXPECT_FALSE(button.ticking());

  // Muted for good, a long press turns the sound on without a PIN.
  auto resume = vtest::start([&] { return button.runLongPress(); });
  ASSERT_TRUE(vtest::finish(resume));
  // Still two: turning the sound back on did not go through the gate.
  EXPECT_EQ(gate.asks, 2);
  EXPECT_FALSE(mute.isMuted());
  EXPECT_FALSE(prefs.getDataBool(vel::PosQuickMute::kForeverKey));
}

TEST_F(QuickSoundTest, ARemoteUnmuteShowsItsNoteUntilTheNextLocalChangeOr120Seconds)
{
  QSignalSpy noted(&button, &vel::QuickSoundModel::noteArrived);
  // There must be a mute to lift, because a request that finds the sound on leaves no note.
  button.tap();
  mute.applyRemote(nlohmann::ordered_json{{"unmute_requested_at", 1765000000000LL}});
  EXPECT_FALSE(mute.isMuted());
  EXPECT_EQ(noted.size(), 1) << "the tooltip opens by itself";
  EXPECT_EQ(button.noteText(), QStringLiteral("Sound on"));
  EXPECT_EQ(button.icon(), QStringLiteral("speaker"));
  EXPECT_EQ(button.label(), QStringLiteral("Sound · Manager turned sound on from the store dashboard"));
  EXPECT_EQ(button.iconSize(), 20);
  EXPECT_FALSE(button.ticking());
  // The note is gone at exactly 120 seconds, and its going does not send the signal that opens the
  // tooltip, as the unchanged count below shows.
  clock.advance(120'000);
  EXPECT_EQ(button.noteText(), QString());
  EXPECT_EQ(noted.size(), 1);

  // Again; a local change clears it at once, and the old note's timer does
  // not end a newer note early.
  button.tap();
  mute.applyRemote(nlohmann::ordered_json{{"unmute_requested_at", 1765000001000LL}});
  EXPECT_EQ(noted.size(), 2);
  clock.advance(60'000);
  // This tap does two things: it clears the note, and it mutes again so that the next request has
  // something to lift. Each request also carries a later time than the one before, since a time
  // already handled is ignored.
  button.tap();
  EXPECT_EQ(button.noteText(), QString());
  mute.applyRemote(nlohmann::ordered_json{{"unmute_requested_at", 1765000002000LL}});
  EXPECT_EQ(noted.size(), 3);
  // Now 120 seconds after the second note and 60 after the third. A timer left over from the
  // second would remove the third one here.
  clock.advance(60'000);
  EXPECT_EQ(button.noteText(), QStringLiteral("Sound on"));
  // The third note has now had its own full 120 seconds.
  clock.advance(60'000);
  EXPECT_EQ(button.noteText(), QString());
}

TEST_F(QuickSoundTest, TheTextsFollowTheLanguage)
{
  button.tap();
  clock.advance(1);
  // Switched after the tap, so the button must look its texts up when asked and not keep the ones
  // from when the mute began.
  vel::I18n::instance().setCurrentLanguage("ar");
  EXPECT_EQ(button.label(), QStringLiteral("صامت 9:59"));
  EXPECT_EQ(button.hint(),
            QStringLiteral("دوسة: صامت 10 دقايق · دوسة طويلة: صامت دايماً (PIN المدير) · دوسة وهو صامت: الصوت يرجع"));
  EXPECT_EQ(button.tooltip(), button.label() + QStringLiteral(" · ") + button.hint());
}

// The till started again over the same preferences: what it restores.
TEST_F(QuickSoundTest, ATimedMuteSurvivesARestartAndADamagedEndIsCutToTenMinutes)
{
  mute.tap();
  const qint64 end = vel::Clock::nowMs() + 600'000;
  clock.advance(5 * 60'000);
  // A second mute over the same prefs stands for the restarted till; restore() is what makes it
  // read them.
  vel::PosQuickMute restarted(prefs);
  restarted.restore();
  EXPECT_TRUE(restarted.isMuted());
  // Half of the ten minutes has passed, and restoring must not start them anew.
  EXPECT_EQ(restarted.untilMs(), end) << "still ending ten minutes after the tap";
  EXPECT_EQ(restarted.heartbeatFields()["mute"], "timed");
  clock.advance(5 * 60'000);
  EXPECT_FALSE(restarted.isMuted());

  struct Case {
    const char* name;
    // What is kept, given the time of the restart.
    std::function<QVariant(qint64)> until;
    bool muted;
    qint64 leftMs;  // when muted
  };
  // A kept end more than ten minutes ahead is cut to ten minutes from now, so a clock set back
  // can't mute the till for a day. An end in the past, or one that is no number, is dropped.
  const Case cases[] = {
      {"a day ahead (clock set back)", [](qint64 now) { return QVariant(now + 86'400'000); }, true, 600'000},
      {"10^18", [](qint64) { return QVariant(qint64(1'000'000'000'000'000'000LL)); }, true, 600'000},
      {"within ten minutes", [](qint64 now) { return QVariant(now + 90'000); }, true, 90'000},
      {"ended while closed", [](qint64 now) { return QVariant(now - 1); }, false, 0},
      {"negative", [](qint64) { return QVariant(qint64(-5)); }, false, 0},
      {"text", [](qint64) { return QVariant(QStringLiteral("soon")); }, false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Read again in each pass, because the cases that are muted move the shared clock forward.
    const qint64 now = vel::Clock::nowMs();
    vtest::MemoryPrefs kept;
    (void)kept.put(vel::PosQuickMute::kUntilKey, c.until(now));
    vel::PosQuickMute m(kept);
    m.restore();
    EXPECT_EQ(m.isMuted(), c.muted);
    if (c.muted) {
      EXPECT_EQ(m.untilMs(), now + c.leftMs);
      // The shortened end is written back too; otherwise a further restart would cut the damaged
      // one again from a later time and prolong the mute.
      EXPECT_EQ(kept.getDataInt(vel::PosQuickMute::kUntilKey), now + c.leftMs);
      clock.advance(c.leftMs);
      EXPECT_FALSE(m.isMuted()) << "it ends by itself";
    } else {
      EXPECT_FALSE(kept.get(vel::PosQuickMute::kUntilKey)) << "dropped";
    }
  }

  // Muted for good is kept too; a timed end beside it is dropped.
  vtest::MemoryPrefs kept;
  (void)kept.putBool(vel::PosQuickMute::kForeverKey, true);
  (void)kept.putInt(vel::PosQuickMute::kUntilKey, vel::Clock::nowMs() + 60'000);
  vel::PosQuickMute m(kept);
  m.restore();
  // When both are kept, the permanent mute wins and the timed end does not come back.
  EXPECT_TRUE(m.isForever());
  EXPECT_FALSE(m.untilMs());
  EXPECT_EQ(m.heartbeatFields(), (nlohmann::ordered_json{{"mute", "forever"}, {"mute_until", nullptr}}));
}

// Where the dashboard's request is looked for and how its time is read.
TEST(QuickMuteRemote, TheRequestIsFoundFourLevelsDownAndReadInSecondsOrMilliseconds)
{
  using J = nlohmann::ordered_json;
  struct Case {
    const char* name;
    J answer;
    std::optional<qint64> ms;
  };
  // Four "data" objects wrap the field here and a fifth is added below, so the two cases mark the
  // last level searched and the first that is not.
  const J deep4 = J{{"data", {{"data", {{"data", {{"data", {{"unmute_requested_at", 1765000000}}}}}}}}}};
  const J deep5 = J{{"data", deep4}};
  // Small numbers are seconds: 1765000000 becomes 1765000000000, and a fraction of a second is
  // dropped. Text is trimmed and read as a UTC date. A null does not end the search, so the 5
  // under "user" is found and gives 5000. Zero, negatives and numbers too large give no time at
  // all.
  const Case cases[] = {
      {"seconds at depth 2", J{{"data", {{"store", {{"unmute_requested_at", 1765000000}}}}}}, 1765000000000LL},
      {"milliseconds", J{{"unmute_requested_at", 1765000000123LL}}, 1765000000123LL},
      {"seconds as a real", J{{"unmute_requested_at", 1765000000.5}}, 1765000000000LL},
      {"ISO text", J{{"unmute_requested_at", " 2026-01-01T09:00:00.250Z "}}, 1767258000250LL},
      {"four levels down", deep4, 1765000000000LL},
      {"five levels down", deep5, std::nullopt},
      {"\"null\"", J{{"unmute_requested_at", "null"}}, std::nullopt},
      {"empty", J{{"unmute_requested_at", ""}}, std::nullopt},
      {"null beside one further down", J{{"device", {{"unmute_requested_at", nullptr}}}, {"user", {{"unmute_requested_at", 5}}}},
       5000},
      {"zero", J{{"unmute_requested_at", 0}}, std::nullopt},
      {"negative", J{{"unmute_requested_at", -1}}, std::nullopt},
      {"1e308", J{{"unmute_requested_at", 1e308}}, std::nullopt},
      {"beyond any integer", J{{"unmute_requested_at", 18446744073709551615ULL}}, std::nullopt},
      {"not a date", J{{"unmute_requested_at", "yesterday"}}, std::nullopt},
      {"a list", J::array({J{{"unmute_requested_at", 5}}}), std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(vel::PosQuickMute::requestTimeIn(c.answer), c.ms) << c.name;
}

TEST_F(QuickSoundTest, EachRemoteRequestActsOnceAndOneFindingTheTillUnmutedIsOnlyRemembered)
{
  const nlohmann::ordered_json answer{{"data", {{"store", {{"unmute_requested_at", 1765000000}}}}}};
  mute.applyRemote(answer);
  // The request came in seconds but is remembered in milliseconds, the one form in which later
  // requests are compared. It is marked as handled even though there was nothing to unmute.
  EXPECT_EQ(prefs.getDataInt(vel::PosQuickMute::kHandledKey), 1765000000000LL);
  EXPECT_FALSE(mute.remoteNoteAtMs()) << "nothing was muted: no note";
  button.tap();
  mute.applyRemote(answer);
  EXPECT_TRUE(mute.isMuted()) << "the same request does not unmute a later mute";

  // Restored, the handled request is still known.
  vel::PosQuickMute restarted(prefs);
  restarted.restore();
  // The restarted till is still muted from the tap and gets the request again. Had the handled
  // time not been restored, this would lift the mute.
  restarted.applyRemote(answer);
  EXPECT_TRUE(restarted.isMuted());
  // Sixty seconds later than the handled request, so it counts as a new one: it lifts the mute,
  // removes the kept end and leaves a note.
  restarted.applyRemote(nlohmann::ordered_json{{"unmute_requested_at", 1765000060}});
  EXPECT_FALSE(restarted.isMuted());
  EXPECT_FALSE(prefs.get(vel::PosQuickMute::kUntilKey));
  EXPECT_TRUE(restarted.remoteNoteAtMs());
}

}  // namespace
