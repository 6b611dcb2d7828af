/*
 * Turns a tap, an id or a changed entry list into one selection, applied through the host. The
 * position is only an index into the visible list, so it loses its meaning when that list changes;
 * followListChange uses the old ids to find the entry again. The paths that store a position end
 * in recheck(), which tells the views only when the position or the ids differ.
 */
#include "features/home/presentation/adaptive_navigation.h"

namespace vel {

AdaptiveNavigation::AdaptiveNavigation(std::shared_ptr<NavigationPorts> host, QObject* parent)
    : QObject(parent), host_(std::move(host)) {}

void AdaptiveNavigation::selectIndex(int index)
{
  // A copy of the list, so `item` stays valid while the host calls below change the till's state.
  const auto list = host_->visibleList();
  if (index < 0 || index >= int(list.size())) return;
  const SideBarModel& item = list[size_t(index)];
  // The pane is compared too, because another one may be showing while the position still names
  // this entry; then the tap has to select it again.
  if (index != 0 && index == host_->storedPosition() && host_->shownPane() == item.page) {
    // A second tap on the shown entry: only the orders' unseen mark goes.
    if (item.id == u"orders") host_->clearOrdersUnseen();
    return;
  }
  host_->storePosition(index);
  // The sale tab always leaves a table order behind, even when shown.
  if (index == 0) host_->clearTableOrderForMenuTab();
  if (item.id == u"orders") host_->clearOrdersUnseen();
  host_->resetOrdersPagination();
  host_->selectWidget(item.page, item.hideOrder);
  recheck();
}

void AdaptiveNavigation::selectId(const QString& id)
{
  const QStringList ids = visibleIds();
  const int index = int(ids.indexOf(id));
  if (index < 0) return;
  selectIndex(index);
}

QString AdaptiveNavigation::titleKeyOf(const QString& id) const
{
  const auto item = posNavItem(id);
  return item ? item->title : QString();
}

int AdaptiveNavigation::selectedIndex() const
{
  const int position = host_->storedPosition();
  const auto count = int(host_->visibleList().size());
  return position >= 0 && position < count ? position : -1;
}

QString AdaptiveNavigation::selectedId() const
{
  const int position = host_->storedPosition();
  const auto list = host_->visibleList();
  if (position < 0 || position >= int(list.size())) return {};
  return list[size_t(position)].id;
}

bool AdaptiveNavigation::hasStoreGroup() const
{
  for (const auto& e : host_->visibleList())
    if (e.group == PosNavGroup::store) return true;
  return false;
}

QStringList AdaptiveNavigation::visibleIds() const
{
  QStringList ids;
  for (const auto& e : host_->visibleList()) ids << e.id;
  return ids;
}

QString AdaptiveNavigation::signature() const
{
  return QString::number(host_->storedPosition()) + u'|' + visibleIds().join(u',');
}

void AdaptiveNavigation::recheck()
{
  const QString now = signature();
  if (now == signature_) return;
  // Stored before the signal, so a handler that calls recheck() finds nothing new and the calls do
  // not loop. The first recheck always signals, as a signature holds at least the "|".
  signature_ = now;
  emit signatureChanged();
}

bool AdaptiveNavigation::followListChange(const QStringList& before, ListChange cause)
{
  const int position = host_->storedPosition();
  const QString selected = position >= 0 && position < before.size() ? before[position] : QString();
  // With position 2 on an entry that moves up to 1 because one before it went, this gives 1 and
  // the position follows. If the entry itself went, it gives -1.
  const int now = selected.isEmpty() ? -1 : int(visibleIds().indexOf(selected));
  // After a rights refresh a position that named nothing stays as it is.
  const bool keep = selected.isEmpty() && cause == ListChange::rights;
  if (now < 0 && !keep) {
    selectIndex(0);
    // selectIndex(0) rechecks by itself unless the list is empty, when it returns early; this call
    // covers that case.
    recheck();
    // False when nothing had been selected: the sale pane was chosen, but no page was taken away.
    return !selected.isEmpty();
  }
  if (now >= 0) host_->storePosition(now);
  // The shell redraws with the pane it shows.
  host_->selectWidget(host_->shownPane(), host_->shownHideOrder());
  recheck();
  return false;
}

void AdaptiveNavigation::storePosition(int position)
{
  host_->storePosition(position);
  recheck();
}

}  // namespace vel
