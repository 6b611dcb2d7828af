// Display defaults from the profile answer, and the offline configuration cache.
#include <QCoroFuture>
#include <QCoroTask>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "core/helpers/cache_helper.h"
#include "memory_prefs.h"
#include "core/session/offline_config_cache.h"
#include "core/session/pos_display_defaults.h"
#include "test_support.h"

namespace vel {
using Json = nlohmann::ordered_json;

namespace {

// Blocks until a preference write has landed.
class DisplayDefaultsTest : public ::testing::Test {
 protected:
  vtest::MemoryPrefs prefs;
  void SetUp() override {
    prefs.initInMemory();
    // Connected before any test applies an answer, so the counter sees each change from the start.
    QObject::connect(&defaults, &PosDisplayDefaults::dataChanged, &ctx, [this] { ++changes; });
  }
  const PosDisplayDefaultsData& value() { return defaults.value(); }
  // The till's defaults, as the root makes them.
  PosDisplayDefaults defaults{prefs};
  QObject ctx;
  int changes = 0;
};

TEST(DisplayDefaultsData, ReadsEachFieldLeniently) {
  // An absent result means the input was not an object at all. An object without usable fields
  // gives a present but empty value instead.
  struct Case { Json value; std::optional<PosDisplayDefaultsData> parsed; };
  // Text is trimmed and lower-cased before it is checked, so " LIST " becomes "list" and "M"
  // becomes "m". An unknown choice such as "xl" or a value of the wrong type empties only its own
  // field and leaves the others alone.
  const Case cases[] = {
      {Json{{"view_mode", " LIST "}, {"card_size", "xl"}}, PosDisplayDefaultsData{QString("list"), {}, {}, {}}},
      {Json{{"view_mode", "compact"}, {"card_size", "M"}, {"nav_mode", "letters"}, {"placement", "side"}},
       PosDisplayDefaultsData{QString("compact"), QString("m"), QString("letters"), QString("side")}},
      {Json{{"view_mode", nullptr}, {"card_size", 1}, {"nav_mode", Json::array({"letters"})}, {"placement", true}},
       PosDisplayDefaultsData{}},
      {Json{{"view_mode", {{"deep", "list"}}}}, PosDisplayDefaultsData{}},
      {Json::object(), PosDisplayDefaultsData{}},
      {Json(nullptr), std::nullopt},
      {Json("cards"), std::nullopt},
      {Json::array(), std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(PosDisplayDefaultsData::tryParse(c.value), c.parsed) << c.value.dump();
}

TEST_F(DisplayDefaultsTest, FoundUnderWrappersAtMostFourLevelsDown) {
  // Two wrappers deep, data then store, is within reach. The unknown card size is dropped while
  // the view mode beside it is kept.
  defaults.applyFrom(
      Json{{"data", {{"store", {{"pos_display_defaults", {{"view_mode", "  List "}, {"card_size", "xxl"}}}}}}}});
  EXPECT_EQ(value().viewMode, QString("list"));
  EXPECT_FALSE(value().cardSize.has_value());
  EXPECT_EQ(changes, 1);
  // Five data wrappers put the key one level too deep. It counts as not found, so the value from
  // the step before remains.
  defaults.applyFrom(
      Json{{"data", {{"data", {{"data", {{"data", {{"data", {{"pos_display_defaults", {{"view_mode", "cards"}}}}}}}}}}}}}});
  EXPECT_EQ(value().viewMode, QString("list"));
  defaults.applyFrom(Json{{"settings", {{"pos_display_defaults", "cards"}}}});
  EXPECT_EQ(value(), PosDisplayDefaultsData{});  // found but not an object: the empty value
}

TEST_F(DisplayDefaultsTest, NullResetsAMissingKeyKeepsAndRepeatsWriteOnce) {
  const Json answer{{"pos_display_defaults", {{"nav_mode", "letters"}}}};
  defaults.applyFrom(answer);
  ASSERT_EQ(changes, 1);
  // Removes the stored text behind the object's back, so that a second write would be noticed:
  // applying the same answer again must neither signal nor put the preference back.
  vtest::futureResult(prefs.removeData(PosDisplayDefaults::kPrefKey));
  defaults.applyFrom(answer);
  EXPECT_EQ(changes, 1);
  EXPECT_FALSE(prefs.getDataString(PosDisplayDefaults::kPrefKey).has_value());
  // An answer without the key says nothing about the defaults, so "letters" stays; the explicit
  // null that follows resets them.
  defaults.applyFrom(Json{{"user", {{"name", "x"}}}});
  EXPECT_EQ(value().navMode, QString("letters"));
  defaults.applyFrom(Json{{"pos_display_defaults", nullptr}});
  EXPECT_EQ(value(), PosDisplayDefaultsData{});
  // A reset is stored as an object with four nulls, not by removing the preference.
  EXPECT_EQ(Json::parse(prefs.getDataString(PosDisplayDefaults::kPrefKey)->toStdString()),
            (Json{{"view_mode", nullptr}, {"card_size", nullptr}, {"nav_mode", nullptr}, {"placement", nullptr}}));
}

TEST_F(DisplayDefaultsTest, ThePreferenceIsReadOnFirstUse) {
  prefs.putString(PosDisplayDefaults::kPrefKey, R"({"view_mode":"list","placement":"top"})");
  // A new object is built for each stored text, because the preference is read on first use and an
  // object that has already read it would not show the later text.
  EXPECT_EQ(PosDisplayDefaults(prefs).value().placement, QString("top"));
  // Text that does not parse and valid JSON that is not an object both end in the empty value,
  // without an exception.
  for (const char* broken : {"", "{", "[\"list\"]", "42"}) {
    prefs.putString(PosDisplayDefaults::kPrefKey, broken);
    EXPECT_EQ(PosDisplayDefaults(prefs).value(), PosDisplayDefaultsData{}) << broken;
  }
}

class OfflineConfigCacheTest : public ::testing::Test {
 protected:
  vtest::MemoryPrefs prefs;
  void SetUp() override { prefs.initInMemory(); }
};

// The store and branch ids are part of the key, so switching either one hides earlier entries
// instead of serving another branch's configuration.
TEST_F(OfflineConfigCacheTest, EntriesBelongToOneStoreAndBranch) {
  vtest::futureResult(prefs.putString("storeId", "s1"));
  OfflineConfigCache::save(prefs, "zones", Json{{"zones", Json::array({1, 2})}});
  // With no branch set, the last part of the key is empty, hence the trailing dot.
  EXPECT_TRUE(prefs.getDataString("pos.offlineCfg.zones.s1.").has_value());
  EXPECT_EQ(OfflineConfigCache::read(prefs, "zones"), (Json{{"zones", Json::array({1, 2})}}));
  vtest::futureResult(prefs.putString("branchId", "b1"));
  EXPECT_FALSE(OfflineConfigCache::read(prefs, "zones").has_value());
  // The branch id may be stored as a number; 7 becomes the text "7" in the key.
  vtest::futureResult(prefs.putInt("branchId", 7));
  OfflineConfigCache::save(prefs, "store", Json{{"name", "x"}});
  EXPECT_TRUE(prefs.getDataString("pos.offlineCfg.store.s1.7").has_value());
}

TEST_F(OfflineConfigCacheTest, NoIdsNoEntriesAndOnlyObjectsAreKept) {
  // With neither id set there is no key, so the save has nowhere to write and the read finds
  // nothing.
  OfflineConfigCache::save(prefs, "zones", Json{{"a", 1}});
  EXPECT_FALSE(OfflineConfigCache::read(prefs, "zones").has_value());
  EXPECT_FALSE(OfflineConfigCache::keyFor(prefs, "zones").has_value());
  // One id is enough for a key. With the branch alone, the store part is empty, which gives the
  // two dots in a row.
  vtest::futureResult(prefs.putString("branchId", "b1"));
  OfflineConfigCache::save(prefs, "categories", Json::array({1, 2}));
  EXPECT_FALSE(prefs.getDataString("pos.offlineCfg.categories..b1").has_value());
  // Written directly, past save, to show that read makes its own check: an array is refused there
  // too, and so is text that does not parse.
  prefs.putString("pos.offlineCfg.categories..b1", "[1,2]");
  EXPECT_FALSE(OfflineConfigCache::read(prefs, "categories").has_value());
  prefs.putString("pos.offlineCfg.categories..b1", "{broken");
  EXPECT_FALSE(OfflineConfigCache::read(prefs, "categories").has_value());
}

}  // namespace

}  // namespace vel
