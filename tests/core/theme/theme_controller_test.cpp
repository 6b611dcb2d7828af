/*
 * Drives PosThemeController against in-memory preferences, with no server involved. A theme
 * reaches it through apply, loadCached or refresh and is held as stored(); current() is that theme
 * with the local appearance override laid over it. The tests watch the changed signal and the two
 * preference keys to see what was announced and what was saved. Tasks are run to completion with
 * QCoro::waitFor before their effects are checked.
 */
#include <QCoroTask>
#include <QSignalSpy>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "test_support.h"
#include "memory_prefs.h"

#include "core/helpers/cache_helper.h"
#include "core/network/http_helper.h"
#include "core/theme/pos_theme_controller.h"
#include "core/theme/pos_theme_repository.h"

namespace {

using json = nlohmann::ordered_json;
using vel::CacheHelper;
using vel::PosThemeController;

// Member order matters: http is initialised from prefs, so prefs must be declared first, and ctl_
// comes last so that it is destroyed before both.
class ThemeControllerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    prefs.initInMemory();
    ctl_ = std::make_unique<PosThemeController>(prefs, vel::PosThemeRepository(http));
  }
  // Dereferences at each call because some tests replace ctl_; a reference or signal spy taken
  // before the replacement would belong to the destroyed controller.
  PosThemeController& ctl() { return *ctl_; }
  void apply(const char* doc) { QCoro::waitFor(ctl().apply(json::parse(doc))); }

  vtest::MemoryPrefs prefs;
  vel::HttpHelper http{prefs};
  std::unique_ptr<PosThemeController> ctl_;
};

TEST_F(ThemeControllerTest, ApplyNotifiesOnlyOnDifferenceButAlwaysWrites) {
  QSignalSpy changed(&ctl(), &PosThemeController::changed);
  apply(R"({"preset": "salon"})");
  EXPECT_EQ(changed.count(), 1);
  EXPECT_EQ(ctl().current().preset, "salon");
  ASSERT_TRUE(prefs.getDataString(PosThemeController::kThemeKey));

  // Removing the key makes the second write visible: the equal theme raises no signal, but its
  // text must be back afterwards.
  prefs.removeData(PosThemeController::kThemeKey).waitForFinished();
  apply(R"({"preset": "salon"})");
  EXPECT_EQ(changed.count(), 1);
  EXPECT_TRUE(prefs.getDataString(PosThemeController::kThemeKey));  // written again

  apply(R"({})");  // an empty document changes nothing
  // PosThemeData::fromJson would turn {} into the restaurant theme, so apply has to stop before
  // storing that.
  EXPECT_EQ(ctl().stored().preset, "salon");
}

TEST_F(ThemeControllerTest, AppearanceOverride) {
  apply(R"({"mode": "black", "mode_set": true})");
  // Created after apply, so the count covers only the appearance changes.
  QSignalSpy changed(&ctl(), &PosThemeController::changed);
  EXPECT_EQ(ctl().current().mode, "black");

  // The override changes current() and its own preference, while the store's theme keeps black
  // underneath.
  QCoro::waitFor(ctl().setAppearance("dark"));
  EXPECT_EQ(ctl().current().mode, "dark");
  EXPECT_EQ(ctl().stored().mode, "black");
  EXPECT_EQ(prefs.getDataString(PosThemeController::kAppearanceKey), "dark");
  EXPECT_EQ(changed.count(), 1);

  QCoro::waitFor(ctl().setAppearance("dark"));  // same value: nobody told
  QCoro::waitFor(ctl().setAppearance("sepia"));  // outside the four: ignored
  EXPECT_EQ(changed.count(), 1);
  EXPECT_EQ(ctl().appearance(), "dark");

  // "store" lifts the override, so both views agree again.
  QCoro::waitFor(ctl().setAppearance("store"));
  EXPECT_EQ(ctl().current(), ctl().stored());
}

// Clearing drops the theme and its preference but not the appearance, which belongs to this
// device's own setting: current() is the default theme shown in black.
TEST_F(ThemeControllerTest, ClearKeepsOverride) {
  apply(R"({"preset": "pharmacy"})");
  QCoro::waitFor(ctl().setAppearance("black"));
  QCoro::waitFor(ctl().clear());
  EXPECT_EQ(ctl().stored().preset, "restaurant");
  EXPECT_FALSE(prefs.getDataString(PosThemeController::kThemeKey));
  EXPECT_EQ(ctl().appearance(), "black");
  EXPECT_EQ(ctl().current().mode, "black");
}

// One controller serves the whole table, so the order adds a check: after grocery is loaded, the
// unreadable text must bring back restaurant rather than leave the earlier theme in place. Unknown
// or empty appearances read as "store".
TEST_F(ThemeControllerTest, LoadCachedReadsBothPreferences) {
  struct Case {
    const char* themeText;
    const char* appearance;
    QString preset, appearanceSeen;
  };
  const Case cases[] = {
      {R"({"preset": "grocery", "mode": "dark", "mode_set": true})", "light", "grocery", "light"},
      {"not json", "navy", "restaurant", "store"},
      {"[1, 2]", "", "restaurant", "store"},
      {"", "black", "restaurant", "black"},
  };
  for (const auto& c : cases) {
    prefs.initInMemory();
    prefs.putString(PosThemeController::kThemeKey, c.themeText).waitForFinished();
    prefs.putString(PosThemeController::kAppearanceKey, c.appearance).waitForFinished();
    ctl().loadCached();
    EXPECT_EQ(ctl().stored().preset, c.preset) << c.themeText;
    EXPECT_EQ(ctl().appearance(), c.appearanceSeen) << c.appearance;
  }
  prefs.initInMemory();
  // A number under the appearance key must not be taken for text, nor may "black" from the last
  // row survive.
  prefs.putInt(PosThemeController::kAppearanceKey, 3).waitForFinished();
  ctl().loadCached();
  EXPECT_EQ(ctl().appearance(), "store");
}

TEST_F(ThemeControllerTest, RefreshAskesWithTokenAndAppliesDataObject) {
  QString seenPath, seenToken;
  int calls = 0;
  std::optional<json> reply;
  // The replacement fetcher records its arguments and returns whatever reply holds at that moment.
  // It captures the locals by reference, so each refresh is awaited while they are in scope.
  ctl_ = std::make_unique<PosThemeController>(
      prefs, vel::PosThemeRepository(prefs, [&](QString path, QString token) -> QCoro::Task<std::optional<json>> {
        ++calls;
        seenPath = path;
        seenToken = token;
        co_return reply;
      }));

  QCoro::waitFor(ctl().refresh());
  EXPECT_EQ(calls, 0);  // no token: no request

  // The token is stored after the controller was built, so it must be read at each refresh.
  prefs.putString("token", "tok-1").waitForFinished();
  reply = json::parse(R"({"data": {"preset": "butcher", "primary": "#7A1F2B"}})");
  QCoro::waitFor(ctl().refresh());
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(seenPath, "/store/pos-theme");
  EXPECT_EQ(seenToken, "tok-1");
  EXPECT_EQ(ctl().stored().preset, "butcher");

  // Only an object under "data" in a top-level object is applied. Other shapes leave butcher in
  // place instead of resetting to the default.
  const char* badReplies[] = {R"({"data": []})", R"({"data": null})", R"({"theme": {"preset": "salon"}})",
                              R"([{"data": {"preset": "salon"}}])", R"("data")", R"({"data": "salon"})"};
  for (const char* bad : badReplies) {
    reply = json::parse(bad);
    QCoro::waitFor(ctl().refresh());
    EXPECT_EQ(ctl().stored().preset, "butcher") << bad;
  }
  reply = std::nullopt;
  QCoro::waitFor(ctl().refresh());
  EXPECT_EQ(ctl().stored().preset, "butcher");
}

TEST_F(ThemeControllerTest, RefreshSwallowsFetcherErrors) {
  prefs.putString("token", "tok").waitForFinished();
  ctl_ = std::make_unique<PosThemeController>(
      prefs, vel::PosThemeRepository(prefs, [&](QString, QString) -> QCoro::Task<std::optional<json>> {
        throw std::runtime_error("socket closed");
        // Never reached, but co_return is what makes the lambda a coroutine: the exception then
        // travels in the task and surfaces when it is awaited.
        co_return std::nullopt;
      }));
  EXPECT_NO_THROW(QCoro::waitFor(ctl().refresh()));
  EXPECT_EQ(ctl().stored().preset, "restaurant");
}

}  // namespace
