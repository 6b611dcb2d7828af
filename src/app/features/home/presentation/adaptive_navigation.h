#pragma once
// The main screen's navigation: which visible side bar entry is selected,
// and the operations the rest of the till switches the main pane through
// (the orders pane, the notifications, the sale pane by position). The
// selected position itself lives on the live cart, read and written only
// through here, so every reader sees one value; the root makes one for the
// till and registers it for QML (AdaptiveNavigation).
#include <QtCore/QObject>
#include <QtCore/QStringList>
#include <QtQml/qqmlregistration.h>

#include <memory>
#include <optional>
#include <vector>

#include "features/home/domain/side_bar.h"

namespace vel {

// What a selection reaches, made by the root over the till's holders.
class NavigationPorts {
 public:
  virtual ~NavigationPorts() = default;
  virtual std::vector<SideBarModel> visibleList() = 0;
  // The stored position (the live cart's).
  virtual int storedPosition() = 0;
  virtual void storePosition(int position) = 0;
  // The main state's shown pane and its cart flag.
  virtual QString shownPane() = 0;
  virtual bool shownHideOrder() = 0;
  virtual void selectWidget(const QString& pane, bool hideOrder) = 0;
  virtual void clearOrdersUnseen() = 0;
  // Drops a table order in progress and returns the till to take-away.
  virtual void clearTableOrderForMenuTab() = 0;
  virtual void resetOrdersPagination() = 0;
};

class AdaptiveNavigation : public QObject {
  Q_OBJECT
  // Everything here reads the signature: views redraw when the selection
  // or the visible list changed, and on nothing else.
  Q_PROPERTY(int selectedIndex READ selectedIndex NOTIFY signatureChanged)
  Q_PROPERTY(QString selectedId READ selectedId NOTIFY signatureChanged)
  Q_PROPERTY(QString signature READ signature NOTIFY signatureChanged)
  Q_PROPERTY(bool hasStoreGroup READ hasStoreGroup NOTIFY signatureChanged)
  // The page of the first side bar entry.
  Q_PROPERTY(QString salePage READ salePage CONSTANT)

 public:
  explicit AdaptiveNavigation(std::shared_ptr<NavigationPorts> host, QObject* parent = nullptr);

  // Selects the visible entry at that position; outside the list nothing.
  Q_INVOKABLE void selectIndex(int index);
  // An id that is not visible does nothing.
  Q_INVOKABLE void selectId(const QString& id);
  Q_INVOKABLE void openOrdersTab() { selectId(QStringLiteral("orders")); }
  Q_INVOKABLE void openNotificationsTab() { selectId(QStringLiteral("notifications")); }
  // The visible entry's title key for an id ("" when it has none).
  Q_INVOKABLE QString titleKeyOf(const QString& id) const;

  // The position as stored, bounded by the visible list: -1 outside it.
  int selectedIndex() const;
  // The id at the stored position; "" when none.
  QString selectedId() const;
  bool hasStoreGroup() const;
  static QString salePage() { return sideBarList().front().page; }
  // "<position>|<id>,<id>,..."
  QString signature() const;
  // Reads the signature again and tells the views when it changed (the
  // root calls it on every change of the main state and of the side bar).
  Q_INVOKABLE void recheck();

  // The visible list changed (store capabilities, rights): the selected
  // entry keeps its place when it is still visible, else the sale pane is
  // selected. `before` is the list the stored position pointed into.
  // Gives true when a selected entry had to go (the page was locked).
  enum class ListChange { capabilities, rights };
  bool followListChange(const QStringList& before, ListChange cause);
  // The ids of the visible list now.
  QStringList visibleIds() const;
  // Stores a position without selecting (the pay screen's return).
  void storePosition(int position);
  NavigationPorts& host() { return *host_; }

 signals:
  void signatureChanged();

 private:
  std::shared_ptr<NavigationPorts> host_;
  QString signature_;
};

}  // namespace vel
