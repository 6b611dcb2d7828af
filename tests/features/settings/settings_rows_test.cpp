// The settings rows: which rows a store and a user see, the title rule, and
// the search the page filters with as the cashier types.
#include <gtest/gtest.h>

#include "features/settings/domain/settings_rows.h"
#include "memory_prefs.h"

namespace vel {
namespace {

using RowsJson = nlohmann::ordered_json;

// Ids come out in row order with duplicates kept, so comparing them with an expected list checks
// order as well as membership. Each entry is dereferenced unchecked, so the rows must hold no null
// pointers.
QStringList settingsRowIds(const SettingsRows& rows)
{
  QStringList ids;
  for (const SettingsRowSpec* r : rows) ids << r->id;
  return ids;
}

SettingsRowConditions settingsEveryRow() { return {.posPauseVisible = true, .kitchenModule = true, .devicesNavVisible = true}; }

// The key itself, as a till without the key's text reads it; "es" gives a
// Spanish word for one key.
QString rowsKeyAsIs(const QString& key) { return key == u"settings.zoom" ? QStringLiteral("Tamaño") : key; }

TEST(SettingsRowsSearch, FindsRowsByTitleInlineTitleAndKeywordsInTableOrder)
{
  const SettingsRows all = settingsRows(settingsEveryRow());
  struct Case {
    QString query;
    QStringList ids;
  };
  // Trimming and case folding show in "PIN" and "  pin  " finding the same single row. "tamaño"
  // finds zoom only because rowsKeyAsIs turns settings.zoom into "Tamaño". A long query that
  // matches nothing gives an empty list, unlike a blank one, which gives every row.
  const std::vector<Case> cases = {
      {QStringLiteral("kds"), {"kitchenSend", "lanLink", "printers"}},
      {QStringLiteral("PIN"), {"changePin"}},
      {QStringLiteral("  pin  "), {"changePin"}},
      {QStringLiteral("printer"), {"printers"}},
      {QString::fromUtf16(u"أجهزة"), {"printers"}},
      // The same word with a bare alef: no folding of letter forms.
      {QString::fromUtf16(u"اجهزة"), {}},
      {QStringLiteral("Scroll"), {"navFeedback"}},
      {QStringLiteral("tamaño"), {"zoom"}},
      {QString(300, QLatin1Char('x')), {}},
  };
  for (const Case& c : cases)
    EXPECT_EQ(settingsRowIds(searchSettings(all, c.query, rowsKeyAsIs)), c.ids) << c.query.left(20).toStdString();
}

TEST(SettingsRowsSearch, AQueryOfSpacesGivesEveryRowInOrder)
{
  const SettingsRows all = settingsRows(settingsEveryRow());
  EXPECT_EQ(searchSettings(all, QStringLiteral("   \t "), rowsKeyAsIs), all);
  // The count and both ends pin the table: adding or removing a row that these conditions show
  // means updating them here.
  EXPECT_EQ(all.size(), 23u);
  EXPECT_EQ(all.front()->id, "profile");
  EXPECT_EQ(all.back()->id, "website");
}

TEST(SettingsRows, ConditionsAndTheOwnerDecideTheListedRows)
{
  const QStringList owner = settingsRowIds(settingsRows(settingsEveryRow(), true));
  EXPECT_EQ(owner.mid(0, 4), (QStringList{"profile", "changePin", "password", "autoLock"}));

  // The search only looks through the rows it is handed, so a row left out for the cashier can't
  // be found by typing its name either.
  const SettingsRows cashier = settingsRows(settingsEveryRow(), false);
  EXPECT_FALSE(settingsRowIds(cashier).contains("password"));
  EXPECT_TRUE(searchSettings(cashier, QStringLiteral("password"), rowsKeyAsIs).empty());

  SettingsRowConditions noKitchen = settingsEveryRow();
  noKitchen.kitchenModule = false;
  const SettingsRows withoutKitchen = settingsRows(noKitchen);
  // With the kitchen module on, the same query also finds kitchenSend and lanLink; only printers
  // remains once it is off.
  EXPECT_EQ(settingsRowIds(searchSettings(withoutKitchen, QStringLiteral("kds"), rowsKeyAsIs)), QStringList{"printers"});

  // kitchenModule stays true, so the two missing rows are down to the other two flags.
  const QStringList bare = settingsRowIds(settingsRows({.posPauseVisible = false, .kitchenModule = true, .devicesNavVisible = false}));
  EXPECT_FALSE(bare.contains("busy"));
  EXPECT_FALSE(bare.contains("printers"));
  // Every lookup of an opened row sees the whole table.
  EXPECT_NE(settingsRowById(QStringLiteral("password")), nullptr);
  // This compares pointers: the lookup and the list must return the same entry. Index 2 is the
  // third row, after profile and changePin.
  EXPECT_EQ(settingsRowById(QStringLiteral("password")), settingsRows(settingsEveryRow())[2]);
}

TEST(SettingsRows, TitlesFollowTheArabicRuleAndFallBackOnTheKey)
{
  const SettingsRowSpec* pin = settingsRowById(QStringLiteral("changePin"));
  const SettingsRowSpec* zoom = settingsRowById(QStringLiteral("zoom"));
  EXPECT_EQ(pin->title(rowsKeyAsIs, true), QString::fromUtf16(u"تغيير الرقم السري"));
  EXPECT_EQ(pin->title(rowsKeyAsIs, false), "Change PIN");
  // Here the title comes from the lookup function.
  EXPECT_EQ(zoom->title(rowsKeyAsIs, false), QStringLiteral("Tamaño"));
  EXPECT_TRUE(settingsArabic(QStringLiteral("ar")));
  EXPECT_TRUE(settingsArabic(QStringLiteral("ar_EG")));
  // "arz" starts with the letters of "ar" but is another language, so a plain prefix test would
  // fail here.
  for (const char* other : {"en", "es", "fr", "zh", "de", "", "arz"}) EXPECT_FALSE(settingsArabic(QString::fromLatin1(other))) << other;
}

TEST(SettingsRows, OnlyAReadableCachedOwnerMayChangeThePassword)
{
  struct Case {
    const char* what;
    std::optional<QString> userdata;
    bool owner;
  };
  const auto user = [](RowsJson u) { return QString::fromStdString(RowsJson{{"user", std::move(u)}}.dump()); };
  // The last case carries no owner flag: the user's id 7 equals the store's owner_id 7, and that
  // match alone makes the owner.
  const std::vector<Case> cases = {
      {"no user", std::nullopt, false},
      {"damaged", QStringLiteral("{broken"), false},
      {"owner flag", user({{"id", 7}, {"is_store_owner", true}}), true},
      {"cashier", user({{"id", 8}, {"is_store_owner", false}}), false},
      {"owner by store", user({{"id", 7}, {"store", {{"id", 1}, {"owner_id", 7}}}}), true},
  };
  for (const Case& c : cases) {
    // Fresh prefs for each case keep one case's user from answering for the next.
    vtest::MemoryPrefs prefs;
    if (c.userdata) prefs.putString(QStringLiteral("userdata"), *c.userdata).waitForFinished();
    EXPECT_EQ(canChangeStorePassword(prefs), c.owner) << c.what;
  }
}

}  // namespace
}  // namespace vel
