// The app-wide loading overlay's holds: overlapping work keeps it up until
// the last hold goes, and it tells only of real changes.
#include <gtest/gtest.h>

#include <QSignalSpy>

#include "core/widgets/loading_overlay/loading_overlay.h"

namespace vel {

namespace {

TEST(LoadingOverlayTest, OverlappingHoldsKeepItUpUntilTheLastGoes) {
  LoadingOverlay overlay;
  QSignalSpy changes(&overlay, &LoadingOverlay::visibleChanged);
  overlay.hide();  // more hides than shows: nothing
  EXPECT_FALSE(overlay.visible());
  EXPECT_EQ(changes.count(), 0);
  overlay.show();
  {
    LoadingOverlayHold second{overlay};
    EXPECT_EQ(overlay.holds(), 2);
  }
  EXPECT_TRUE(overlay.visible());
  overlay.hide();
  EXPECT_FALSE(overlay.visible());
  EXPECT_EQ(changes.count(), 2);
  overlay.show();
  overlay.show();
  overlay.hideAll();
  EXPECT_FALSE(overlay.visible());
  overlay.show();  // a hold after hideAll counts from nothing
  overlay.hide();
  EXPECT_FALSE(overlay.visible());
  EXPECT_EQ(changes.count(), 6);
}

}  // namespace

}  // namespace vel
