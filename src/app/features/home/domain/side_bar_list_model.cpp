/*
 * Offers the filtered navigation entries to QML as rows keyed by id. A refresh takes new facts,
 * replaces the rows and signals only when the sequence of ids differs; the look-ups read the rows
 * in place, so they are as current as the last refresh.
 */
#include "features/home/domain/side_bar_list_model.h"

#include "core/session/store_capabilities.h"

namespace vel {

namespace {

QVariant sideBarRoleValue(bool value) { return QVariant(value); }

}  // namespace

SideBarListModel::SideBarListModel(CacheHelper& prefs, StoreCapabilities& caps, QObject* parent)
    : ListModel<SideBarModel>([](const SideBarModel& e) { return e.id; },
                              {{"navId", [](const SideBarModel& e) { return QVariant(e.id); }},
                               {"titleKey", [](const SideBarModel& e) { return QVariant(e.title); }},
                               {"page", [](const SideBarModel& e) { return QVariant(e.page); }},
                               {"hideOrder", [](const SideBarModel& e) { return sideBarRoleValue(e.hideOrder); }},
                               {"group", [](const SideBarModel& e) { return QVariant(posNavGroupName(e.group)); }},
                               {"drawn",
                                [](const SideBarModel& e) { return sideBarRoleValue(e.group != PosNavGroup::hidden); }}},
                              parent),
      prefs_(prefs),
      caps_(&caps)
{
  // Nothing is read yet: the root makes the model before the preferences
  // are open; the first reader refreshes it.
  connect(&caps, &StoreCapabilities::capsChanged, this, &SideBarListModel::refresh);
}

QStringList SideBarListModel::ids() const
{
  QStringList out;
  for (const auto& e : rows()) out << e.id;
  return out;
}

// Counts rows whose drawn role is false as well, and gives -1 for an id that is not in the rows.
int SideBarListModel::indexOf(const QString& id) const { return int(ids().indexOf(id)); }

void SideBarListModel::refresh()
{
  facts_ = PosNavFacts::current(prefs_, caps_);
  // Must be taken before replace(), because ids() reads the current rows. When idsChanged is
  // emitted, facts_ and the rows are both new and match.
  const QStringList before = ids();
  replace(visibleSideBarList(facts_));
  if (ids() != before) emit idsChanged();
}

}  // namespace vel
