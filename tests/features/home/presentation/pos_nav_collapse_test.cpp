// The wide screen's panel collapse kept across restarts.
#include <gtest/gtest.h>

#include <QtTest/QSignalSpy>

#include "core/helpers/cache_helper.h"
#include "memory_prefs.h"
#include "features/home/presentation/pos_nav_collapse.h"

namespace vel {
namespace {

TEST(PosNavCollapse, StartsOpenWithoutThePreferenceAndKeepsEveryToggle)
{
  vtest::MemoryPrefs prefs;
  prefs.initInMemory();
  {
    PosNavCollapse collapse{prefs};
    EXPECT_FALSE(collapse.collapsed());
    QSignalSpy changes(&collapse, &PosNavCollapse::collapsedChanged);
    collapse.toggle();
    EXPECT_TRUE(collapse.collapsed());
    EXPECT_EQ(prefs.getDataBool(PosNavCollapse::kPrefKey), true);
    collapse.toggle();
    EXPECT_FALSE(collapse.collapsed());
    EXPECT_EQ(changes.size(), 2);
    collapse.toggle();
  }
  // The next run reads what the last one stored.
  PosNavCollapse next{prefs};
  EXPECT_TRUE(next.collapsed());
  // A value of another kind reads as the open panel.
  prefs.putString(PosNavCollapse::kPrefKey, QStringLiteral("yes"));
  EXPECT_FALSE(PosNavCollapse(prefs).collapsed());
}

}  // namespace
}  // namespace vel
