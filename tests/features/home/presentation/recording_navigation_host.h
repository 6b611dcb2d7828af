#pragma once
// A navigation host for tests: the visible list comes from facts the test
// sets, and every selection and clean-up it is asked for is recorded.
#include <QtCore/QList>
#include <QtCore/QPair>
#include <QtCore/QString>

#include <vector>

#include "features/home/presentation/adaptive_navigation.h"

namespace vel {

class RecordingNavigationHost final : public NavigationPorts {
 public:
  PosNavFacts facts;
  int stored = 0;
  QString pane = QStringLiteral("menu");
  bool hideOrder = false;
  int unseenClears = 0;
  int tableClears = 0;
  int pageResets = 0;
  QList<QPair<QString, bool>> selected;

  RecordingNavigationHost() { facts.hasUser = true; }
  std::vector<SideBarModel> visibleList() override { return visibleSideBarList(facts); }
  int storedPosition() override { return stored; }
  void storePosition(int position) override { stored = position; }
  QString shownPane() override { return pane; }
  bool shownHideOrder() override { return hideOrder; }
  void selectWidget(const QString& p, bool hide) override
  {
    pane = p;
    hideOrder = hide;
    selected.append({p, hide});
  }
  void clearOrdersUnseen() override { ++unseenClears; }
  void clearTableOrderForMenuTab() override { ++tableClears; }
  void resetOrdersPagination() override { ++pageResets; }
};

}  // namespace vel
