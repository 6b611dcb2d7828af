/*
 * Turns a fixed table of legend rows into a two-level model: a list of groups, each pointing to
 * its own list of items. The constructor does all the work once, picking each group's rows out of
 * the flat table in table order. rows_ owns the inner lists while groups_ holds plain pointers to
 * them, so the two must live and die together.
 */
#include "features/home/presentation/icon_legend.h"

namespace vel {

// At 719 a group takes all 719; at 720 it takes (720 - 24) / 2 = 348, which leaves space for two
// side by side.
double iconLegendGroupWidth(double areaWidth) { return areaWidth < 720 ? areaWidth : (areaWidth - 24) / 2; }

namespace {

struct IconLegendEntry {
  // Must match an entry of kIconLegendGroups exactly, or the row appears in no group.
  const char* group;
  const char* kind;
  // Its meaning follows kind: an icon or tool name, a key cap, or a tag's text, which may be a
  // translation key. It is empty for the chef and dot kinds.
  const char* sample;
  const char* colour;
  const char* text;
};

// In the order the guide shows them.
constexpr IconLegendEntry kIconLegendRows[] = {
    {"orderType", "icon", "restaurant", "", "legend.dineIn"},
    {"orderType", "icon", "bag", "", "legend.takeaway"},
    {"orderType", "icon", "scooter", "", "legend.delivery"},
    {"kitchen", "chef", "", "", "legend.sentToKitchen"},
    {"kitchen", "tag", "Rx", "rx", "legend.prescription"},
    {"kitchen", "tag", "legend.tagControlled", "danger", "legend.controlled"},
    {"cart", "icon", "cart", "", "legend.emptyCart"},
    {"cart", "tag", "Low Stock", "warning", "legend.lowStock"},
    {"cart", "tag", "Stopped", "danger", "legend.stopped"},
    {"cart", "tag", "Out of stock", "outOfStock", "legend.outOfStock"},
    {"sync", "icon", "cloud_off", "warning", "legend.offline"},
    {"sync", "icon", "cloud_upload", "primary", "legend.uploads"},
    {"sync", "icon", "sync", "warning", "legend.liveLinkDown"},
    {"sync", "dot", "", "success", "legend.devicesOk"},
    {"sync", "dot", "", "amber", "legend.deviceNeedsLook"},
    {"sync", "dot", "", "accent", "legend.newNotification"},
    {"tools", "tool", "viewCycle", "", "legend.toolView"},
    {"tools", "tool", "cardSize", "", "legend.toolCardSize"},
    {"tools", "tool", "placement", "", "legend.toolPlacement"},
    {"tools", "tool", "navMode", "", "legend.toolNavMode"},
    {"keys", "key", "F2", "", "legend.keySearch"},
    {"keys", "key", "F6", "", "legend.keyCollapse"},
    {"keys", "key", "Shift+F6", "", "legend.keyHide"},
    {"keys", "key", "F7", "", "legend.toolNavMode"},
    {"keys", "key", "Shift+F7", "", "legend.toolPlacement"},
    {"keys", "key", "F8", "", "legend.keyPay"},
    {"keys", "key", "Ctrl+Z", "", "legend.keyUndo"},
};

// Sets the order of the groups; the order inside a group comes from the rows above.
constexpr const char* kIconLegendGroups[] = {"orderType", "kitchen", "cart", "sync", "tools", "keys"};

}  // namespace

IconLegendModel::IconLegendModel(QObject* parent)
    : QObject(parent),
      groups_([](const IconLegendGroup& g) { return g.key; },
              {{"groupKey", [](const IconLegendGroup& g) { return QVariant(g.key); }},
               {"titleKey", [](const IconLegendGroup& g) { return QVariant(g.titleKey); }},
               {"rows", [](const IconLegendGroup& g) { return QVariant::fromValue(g.rows); }}})
{
  std::vector<IconLegendGroup> groups;
  for (const char* group : kIconLegendGroups) {
    auto rows = std::make_unique<ListModel<IconLegendItem>>(
        [](const IconLegendItem& r) { return r.key; },
        std::vector<ListModel<IconLegendItem>::Role>{
            {"kind", [](const IconLegendItem& r) { return QVariant(r.kind); }},
            {"sample", [](const IconLegendItem& r) { return QVariant(r.sample); }},
            {"colour", [](const IconLegendItem& r) { return QVariant(r.colour); }},
            {"textKey", [](const IconLegendItem& r) { return QVariant(r.textKey); }}},
        this);
    std::vector<IconLegendItem> items;
    // Counts only the rows taken, so keys run orderType.0 to orderType.2 and start again at
    // kitchen.0. They stay unique across groups even where two rows share a text, as
    // legend.toolNavMode does.
    int n = 0;
    for (const IconLegendEntry& entry : kIconLegendRows) {
      // Compares the characters, since equal literals need not share an address.
      if (qstrcmp(entry.group, group) != 0) continue;
      items.push_back({QString::fromLatin1(group) + QLatin1Char('.') + QString::number(n++),
                       QString::fromLatin1(entry.kind), QString::fromUtf8(entry.sample), QString::fromLatin1(entry.colour),
                       QString::fromLatin1(entry.text)});
    }
    rows->replace(items);
    // The raw pointer has to be taken before the move below empties rows. It stays valid when
    // rows_ grows, because only the unique_ptr moves, not the list.
    groups.push_back({QString::fromLatin1(group), QStringLiteral("legend.group.") + QString::fromLatin1(group),
                      rows.get()});
    rows_.push_back(std::move(rows));
  }
  groups_.replace(groups);
}

// Members go in reverse order of declaration, so groups_ and its raw pointers are gone before
// rows_ deletes the lists.
IconLegendModel::~IconLegendModel() = default;

}  // namespace vel
