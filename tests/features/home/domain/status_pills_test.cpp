// The header's status row: when its landscape bar takes room, and what the
// kitchen-display and live-link chips say.
#include <gtest/gtest.h>

#include "features/home/domain/status_pills.h"

namespace vel {
namespace {

// The first four rows hold only quiet inputs, so the bar stays hidden, even with a live or halted
// link. Each of the last four changes one input to a showing value (busy, a known display, a
// degraded link), so one reason alone is enough.
TEST(StatusPills, TheLandscapeBarShowsOnlyWhileOneOfItsChipsMay)
{
  struct Case {
    bool busy;
    KitchenPresenceState presence;
    SyncHealth health;
    bool shown;
  };
  const Case cases[] = {
      {false, KitchenPresenceState::unknown, SyncHealth::off, false},
      {false, KitchenPresenceState::none, SyncHealth::live, false},
      {false, KitchenPresenceState::none, SyncHealth::halted, false},
      {false, KitchenPresenceState::unknown, SyncHealth::catchingUp, false},
      {true, KitchenPresenceState::unknown, SyncHealth::off, true},
      {false, KitchenPresenceState::online, SyncHealth::off, true},
      {false, KitchenPresenceState::offline, SyncHealth::off, true},
      {false, KitchenPresenceState::none, SyncHealth::degraded, true},
  };
  for (const Case& c : cases)
    EXPECT_EQ(landscapeStatusBarShown(c.busy, c.presence, c.health), c.shown)
        << c.busy << " " << int(c.presence) << " " << int(c.health);
}

TEST(StatusPills, TheKitchenChipShowsOnlyAKnownDisplay)
{
  EXPECT_EQ(kitchenChipKind(KitchenPresenceState::online), "online");
  EXPECT_EQ(kitchenChipKind(KitchenPresenceState::offline), "offline");
  // None and unknown share the empty kind, the same two states that leave the bar hidden above.
  EXPECT_EQ(kitchenChipKind(KitchenPresenceState::none), "");
  EXPECT_EQ(kitchenChipKind(KitchenPresenceState::unknown), "");
}

TEST(StatusPills, TheLiveLinkChipSpeaksEnglishOnlyToEnglish)
{
  const QString arabic = QString::fromUtf8("الاتصال المباشر مقطوع · بنحدّث تلقائي");
  EXPECT_EQ(syncHealthChipText(SyncHealth::degraded, "en"), "Live link down · auto-updating");
  // The fallback is the Arabic sentence, not the English one: a French or German interface reads
  // Arabic here.
  for (const char* lang : {"ar", "fr", "de", "es", "zh", "iw"})
    EXPECT_EQ(syncHealthChipText(SyncHealth::degraded, lang), arabic) << lang;
  // Even in English the other states give an empty text, so only a degraded link has words.
  for (SyncHealth h : {SyncHealth::off, SyncHealth::live, SyncHealth::catchingUp, SyncHealth::halted})
    EXPECT_EQ(syncHealthChipText(h, "en"), "") << int(h);
}

}  // namespace
}  // namespace vel
