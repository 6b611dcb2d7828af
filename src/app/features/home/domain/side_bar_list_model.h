#pragma once
// The visible side bar entries as QML reads them. It reads the entries on
// refresh() (empty until the first): the changes of the store capabilities
// it is made with call it by themselves, the root's wiring the rest (the
// profile refresh, every sign-in, and every change of the main state, which
// sign-out resets). Rows are keyed by id, so a change moves, adds or drops
// only the entries it concerns.
#include <QtCore/QObject>
#include <QtCore/QPointer>
#include <QtQml/qqmlregistration.h>

#include "core/state/list_model.h"
#include "features/home/domain/side_bar.h"

namespace vel {

class SideBarListModel : public ListModel<SideBarModel> {
  Q_OBJECT

 public:
  // The signed-in user is read from `prefs`, which outlives the model.
  SideBarListModel(CacheHelper& prefs, StoreCapabilities& caps, QObject* parent = nullptr);

  // The ids in order (the main screen compares them to notice a change).
  QStringList ids() const;
  Q_INVOKABLE int indexOf(const QString& id) const;
  // Reads the facts again and makes the visible list current.
  Q_INVOKABLE void refresh();
  const PosNavFacts& facts() const { return facts_; }

 signals:
  void idsChanged();

 private:
  CacheHelper& prefs_;
  QPointer<StoreCapabilities> caps_;
  PosNavFacts facts_;
};

}  // namespace vel
