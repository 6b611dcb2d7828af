#pragma once
// The settings page's one ordered table of rows: the groups they sit in,
// each row's titles, icon, search words and the condition that lists it,
// the owner test that adds the password row, the rule that picks a title in
// the UI's language, and the search the page filters the rows with as the
// cashier types. Everything here is pure: the page builds the list anew on
// every rebuild, so a change of the store's capabilities, its vertical or
// the signed-in user shows at the next one.
#include <QtCore/QString>
#include <QtCore/QStringList>

#include <array>
#include <functional>
#include <optional>
#include <vector>

namespace vel {

class CacheHelper;
class StoreCapabilities;

// In the order of the group tiles.
enum class SettingsGroup { account, device, hardware, display, about };

inline constexpr std::array<SettingsGroup, 5> kSettingsGroups = {
    SettingsGroup::account, SettingsGroup::device, SettingsGroup::hardware, SettingsGroup::display,
    SettingsGroup::about};

// "account", "device", …: the element keys' and QML's name of a group.
QString settingsGroupName(SettingsGroup group);
std::optional<SettingsGroup> settingsGroupFromName(const QString& name);
QString settingsGroupTitle(SettingsGroup group, bool arabic);
QString settingsGroupIcon(SettingsGroup group);

using SettingsTranslate = std::function<QString(const QString& key)>;

// One row; the table's records are constants, told apart by address.
struct SettingsRowSpec {
  QString id;
  SettingsGroup group = SettingsGroup::account;
  QString titleKey;
  QString icon;
  bool chefHat = false;
  QStringList keywords;
  // Both or neither.
  std::optional<QString> titleAr;
  std::optional<QString> titleEn;

  // The inline title of the language when the row has one, else the
  // translation of the key.
  QString title(const SettingsTranslate& translate, bool arabic) const;
};

using SettingsRows = std::vector<const SettingsRowSpec*>;

// What decides whether the conditional rows are listed.
struct SettingsRowConditions {
  bool posPauseVisible = false;
  bool kitchenModule = true;
  bool devicesNavVisible = false;
  // As the store's capabilities and business vertical stand now.
  static SettingsRowConditions of(StoreCapabilities& capabilities, const CacheHelper& prefs);
};

// The rows whose condition holds, in table order; `owner` decides only the
// password row.
SettingsRows settingsRows(const SettingsRowConditions& conditions, bool owner = true);
// The row of that id in the whole table (every condition held), or null.
const SettingsRowSpec* settingsRowById(const QString& id);
// True only for a cached signed-in user who owns the store; a missing or
// unreadable cached user is none.
bool canChangeStorePassword(const CacheHelper& prefs);
// The rows whose translated title, inline titles or keywords contain the
// query (trimmed, lower-cased), in their order; an empty query gives the
// rows as they are. A plain substring test: no folding of letter forms.
SettingsRows searchSettings(const SettingsRows& rows, const QString& query, const SettingsTranslate& translate);
// The settings screens' language rule: Arabic only for an Arabic UI ("ar",
// with or without a region), English for every other.
bool settingsArabic(const QString& languageCode);

}  // namespace vel
