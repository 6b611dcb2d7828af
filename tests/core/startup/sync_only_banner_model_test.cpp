// The sync-only banner: shown while the store is paused and a token is
// cached; each showing is a new sticky notice with the next notice id.
#include <gtest/gtest.h>

#include <QCoroFuture>
#include <QCoroTask>
#include <nlohmann/json.hpp>

#include "core/helpers/cache_helper.h"
#include "memory_prefs.h"
#include "core/network/store_sync_only.h"
#include "core/widgets/notices/sync_only_banner_model.h"
#include "core/time/clock.h"

namespace vel {

namespace {

TEST(SyncOnlyBannerModel, FollowsThePauseAndTheTokenAndTakesANewNoticeId) {
  vtest::MemoryPrefs prefs;
  prefs.initInMemory();
  FakeClock clock;
  StoreSyncOnly paused;
  SyncOnlyBannerModel model;
  model.setPrefs(&prefs);
  model.setSyncOnly(&paused);
  EXPECT_FALSE(model.shown());

  paused.markFrom(nlohmann::ordered_json{{"code", "store_sync_only"}});
  model.refresh();
  EXPECT_FALSE(model.shown());  // no token

  prefs.putString("token", "tok").waitForFinished();
  model.refresh();
  ASSERT_TRUE(model.shown());
  EXPECT_EQ(model.message(), paused.bannerMessage());
  const int first = model.noticeId();
  EXPECT_GT(first, 0);

  paused.clear();  // the end time changes: decided again at once
  EXPECT_FALSE(model.shown());
  paused.markFrom(nlohmann::ordered_json{{"code", "store_sync_only"}});
  EXPECT_TRUE(model.shown());
  EXPECT_GT(model.noticeId(), first);

  // Without the till's flag there is no pause to show.
  model.setSyncOnly(nullptr);
  EXPECT_FALSE(model.shown());
  SyncOnlyBannerModel unwired;
  EXPECT_FALSE(unwired.shown());
  model.setSyncOnly(&paused);
  EXPECT_TRUE(model.shown());
}

}  // namespace

}  // namespace vel
