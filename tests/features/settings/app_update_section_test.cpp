// The about block's reaction to each state of the update check.
#include <gtest/gtest.h>

#include "features/settings/presentation/app_update_section_model.h"

namespace vel {
namespace {

TEST(AppUpdateSectionReaction, EachOutcomeHasItsNoticeAndTheRestNone)
{
  using K = AppUpdateState::Kind;
  using R = AppUpdateSectionModel::Reaction::Kind;
  // Arabic first, then English. Distinct words let the store case below show which of the two was
  // taken.
  const UpdateMessages words{QStringLiteral("جاهزة"), QStringLiteral("Ready")};
  struct Case {
    K state;
    R reaction;
  };
  // States still in progress give no reaction. A link ready and a store ready both prompt, while a
  // forced update opens at once.
  const std::vector<Case> cases = {
      {K::AppUpdateIdle, R::none},           {K::AppUpdateChecking, R::none},
      {K::AppUpdateDownloadingPatch, R::none}, {K::AppUpdateCheckFailedState, R::error},
      {K::AppUpdateLinkReady, R::linkPrompt}, {K::AppUpdateStoreReady, R::linkPrompt},
      {K::AppUpdateForceReady, R::forceOpen}, {K::AppUpdatePatchFailed, R::error},
      {K::AppUpdatePatchReady, R::success},   {K::AppUpdateUpToDateState, R::success},
  };
  for (const Case& c : cases) {
    const auto r = AppUpdateSectionModel::reactionTo({c.state, QStringLiteral("https://x.test/get"), words}, false);
    EXPECT_EQ(r.kind, c.reaction) << AppUpdateState::kindName(c.state).toStdString();
  }
  // With the flag true the Arabic words are taken, and the link is handed on unchanged.
  const auto store = AppUpdateSectionModel::reactionTo({K::AppUpdateStoreReady, QStringLiteral("https://x.test/get"), words}, true);
  EXPECT_EQ(store.text, words.ar);
  EXPECT_EQ(store.link, QStringLiteral("https://x.test/get"));
  // A failed check brings neither link nor words, so the text has to be the section's own.
  const auto failed = AppUpdateSectionModel::reactionTo({K::AppUpdateCheckFailedState, {}, {}}, false);
  EXPECT_EQ(failed.text, QStringLiteral("Could not check for updates, check your connection and try again."));
}

}  // namespace
}  // namespace vel
