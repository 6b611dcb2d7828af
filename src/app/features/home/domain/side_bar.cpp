/*
 * Holds the fixed list of navigation entries and filters it by a snapshot of facts about the user
 * and the store. PosNavFacts::current takes the snapshot; the filter, the ids and the positions
 * then work from it alone, so they agree with each other when given the same one. The overloads
 * that take the preferences read a new snapshot on each call.
 */
#include "features/home/domain/side_bar.h"
#include "core/helpers/cache_helper.h"

#include "core/helpers/caching_data.h"
#include "core/observability/report_caught.h"
#include "core/session/store_capabilities.h"
#include "core/vertical/vertical_gate.h"

namespace vel {

QString posNavGroupName(PosNavGroup group)
{
  switch (group) {
    case PosNavGroup::sell: return QStringLiteral("sell");
    case PosNavGroup::store: return QStringLiteral("store");
    case PosNavGroup::settings: return QStringLiteral("settings");
    case PosNavGroup::hidden: return QStringLiteral("hidden");
  }
  return QStringLiteral("hidden");
}

const std::vector<SideBarModel>& sideBarList()
{
  // Built by the lambda on the first call and returned by reference afterwards. The order written
  // here carries through the filter to the visible list and its positions.
  static const std::vector<SideBarModel> list = [] {
    const auto entry = [](const char* id, const char* title, bool hideOrder, PosNavGroup group,
                          QStringList permissions = {}) {
      const QString key = QString::fromLatin1(id);
      return SideBarModel{key, QString::fromLatin1(title), key, hideOrder, group, std::move(permissions)};
    };
    return std::vector<SideBarModel>{
        entry("menu", "nav.newSale", false, PosNavGroup::sell),
        entry("orders", "nav.orders", true, PosNavGroup::sell),
        entry("tables", "nav.tables", true, PosNavGroup::sell),
        entry("appointments", "nav.bookings", true, PosNavGroup::sell),
        entry("products", "nav.products", true, PosNavGroup::store,
              {QStringLiteral("manage_availability"), QStringLiteral("branch_busy_toggle"),
               QStringLiteral("product_edit"), QStringLiteral("inventory_edit"), QStringLiteral("stock_adjust")}),
        entry("shift", "nav.shift", true, PosNavGroup::store),
        entry("performance", "nav.performance", true, PosNavGroup::store, {QStringLiteral("report_sales")}),
        entry("devices", "nav.devices", true, PosNavGroup::store),
        entry("settings", "nav.settings", true, PosNavGroup::settings),
        entry("notifications", "nav.notifications", true, PosNavGroup::hidden),
    };
  }();
  return list;
}

PosNavFacts PosNavFacts::current(const CacheHelper& prefs, StoreCapabilities* caps)
{
  PosNavFacts facts;
  // The try covers the user only, so when reading it throws, the store's facts below are still
  // filled in.
  try {
    const auto login = CachingData::getCachedUserData(prefs);
    if (login && login->user) {
      facts.hasUser = true;
      facts.isOwner = login->user->isOwner();
      facts.permissionNames = login->user->permissionNames;
    }
  } catch (...) {
    // An unreadable user grants nothing: only entries without permissions.
    reportCaught(u"side bar: the cached user");
  }
  facts.tablesModule = VerticalGate::moduleEnabled(prefs, QStringLiteral("TABLES"));
  facts.salon = VerticalGate::isSalon(prefs);
  if (caps) facts.devicesCapability = caps->devicesNavVisible();
  return facts;
}

bool PosNavPermissions::allows(const SideBarModel& entry, const PosNavFacts& facts)
{
  if (entry.permissions.isEmpty()) return true;
  if (facts.hasUser && facts.isOwner) return true;
  // One match is enough: a user who is not the owner and holds only stock_adjust sees products,
  // but not performance, which needs report_sales.
  for (const QString& permission : entry.permissions)
    if (facts.permissionNames.contains(permission)) return true;
  return false;
}

namespace {

// The store's conditions come before the permissions and bind the owner too: with tablesModule
// false, tables is dropped whoever is signed in. The ids compared here must stay the same as those
// in sideBarList.
bool sideBarEntryShown(const SideBarModel& entry, const PosNavFacts& facts)
{
  if (entry.id == u"tables" && !facts.tablesModule) return false;
  if (entry.id == u"appointments" && !facts.salon) return false;
  if (entry.id == u"devices" && !facts.devicesCapability) return false;
  return PosNavPermissions::allows(entry, facts);
}

}  // namespace

// The group plays no part in the filter, so notifications stays in the result and has a position
// although its group is hidden.
std::vector<SideBarModel> visibleSideBarList(const PosNavFacts& facts)
{
  std::vector<SideBarModel> out;
  for (const auto& entry : sideBarList())
    if (sideBarEntryShown(entry, facts)) out.push_back(entry);
  return out;
}

std::vector<SideBarModel> visibleSideBarList(const CacheHelper& prefs, StoreCapabilities* caps)
{
  return visibleSideBarList(PosNavFacts::current(prefs, caps));
}

QStringList visibleNavIds(const PosNavFacts& facts)
{
  QStringList ids;
  for (const auto& entry : visibleSideBarList(facts)) ids << entry.id;
  return ids;
}

// Positions count visible entries only: in a salon without the tables module, appointments is at
// 2, not at 3 as in the full list. A position therefore holds only for the facts it was computed
// from.
int posNavIndexOf(const QString& id, const PosNavFacts& facts) { return int(visibleNavIds(facts).indexOf(id)); }

int posNavIndexOf(const QString& id, const CacheHelper& prefs, StoreCapabilities* caps)
{
  return posNavIndexOf(id, PosNavFacts::current(prefs, caps));
}

// Searches the full list, so an entry that the filter drops is still found here.
std::optional<SideBarModel> posNavItem(const QString& id)
{
  for (const auto& entry : sideBarList())
    if (entry.id == id) return entry;
  return std::nullopt;
}

}  // namespace vel
