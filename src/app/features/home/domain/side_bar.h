#pragma once
// The main pane's pages: the fixed list of side bar entries, which of them
// the signed-in user and the store may see, and the look-ups by id. The
// first entry is the sale page. An entry's page is its id: the main screen
// maps ids to its views, each made once and reused.
#include <QtCore/QString>
#include <QtCore/QStringList>

#include <optional>
#include <vector>

namespace vel {

class CacheHelper;
class StoreCapabilities;

// In drawing order; hidden entries are never drawn as tiles.
enum class PosNavGroup { sell, store, settings, hidden };
QString posNavGroupName(PosNavGroup group);

struct SideBarModel {
  QString id;
  QString title;  // a translation key
  QString page;
  bool hideOrder = true;  // the cart panel is hidden while the page is shown
  PosNavGroup group = PosNavGroup::sell;
  QStringList permissions;  // any one suffices; empty needs none
  bool operator==(const SideBarModel&) const = default;
};

// The ten entries, built once per process.
const std::vector<SideBarModel>& sideBarList();

// What the visibility of the entries depends on, read at one moment.
struct PosNavFacts {
  bool hasUser = false;  // a cached signed-in user could be read
  bool isOwner = false;
  QStringList permissionNames;
  bool tablesModule = true;
  bool salon = false;
  bool devicesCapability = true;
  bool operator==(const PosNavFacts&) const = default;

  // From the signed-in user cached in `prefs`, the store's vertical and
  // modules and the store capabilities `caps` (none: as they start, devices
  // on).
  static PosNavFacts current(const CacheHelper& prefs, StoreCapabilities* caps);
};

class PosNavPermissions {
 public:
  // No permissions needed, the store owner, or any of the entry's
  // permissions held by the user.
  static bool allows(const SideBarModel& entry, const PosNavFacts& facts);
  static bool allows(const SideBarModel& entry, const CacheHelper& prefs, StoreCapabilities* caps)
  {
    return allows(entry, PosNavFacts::current(prefs, caps));
  }
};

// The entries of sideBarList that pass the filter, in order; a new list on
// every call.
std::vector<SideBarModel> visibleSideBarList(const PosNavFacts& facts);
std::vector<SideBarModel> visibleSideBarList(const CacheHelper& prefs, StoreCapabilities* caps);
// The ids of the visible list, to notice changes.
QStringList visibleNavIds(const PosNavFacts& facts);
// The entry's position in the visible list, -1 when it is not visible.
int posNavIndexOf(const QString& id, const PosNavFacts& facts);
int posNavIndexOf(const QString& id, const CacheHelper& prefs, StoreCapabilities* caps);
// The entry of the full list with that id.
std::optional<SideBarModel> posNavItem(const QString& id);

}  // namespace vel
