#pragma once
// What the menu's category views show of the main state's categories and
// what their picks do: the side rail (its All item and listed entries), the
// top strip (its chips, with the selected position it keeps) and the
// categories tab (its cards with their counts, its loading, offline and
// error looks). Each view makes its own; the till reaches them through
// SalePanePorts. The sizes the views lay out by come from category_nav.h.
#include <QtCore/QObject>
#include <QtCore/QPointer>
#include <QtCore/QString>
#include <QtCore/QVariantMap>
#include <QtQml/qqmlregistration.h>

#include <optional>
#include <vector>

#include "core/state/list_model.h"
#include "features/menu/domain/category_nav.h"
#include "features/menu/domain/menu_view_prefs.h"
#include "features/menu/presentation/sale_pane_ports.h"

namespace vel {

struct CategoryNavRow {
  QString key;
  QString categoryId;
  QString label;
  bool selected = false;
  bool all = false;
  int position = 0;
  QString countText;
  bool countBox = false;
  bool operator==(const CategoryNavRow&) const = default;
};

class CategoryNavModel : public QObject {
  Q_OBJECT
  QML_ELEMENT
  Q_PROPERTY(QObject* till READ tillObject WRITE setTillObject NOTIFY tillChanged)
  Q_PROPERTY(vel::MenuViewPrefs* prefs READ prefs NOTIFY tillChanged)
  Q_PROPERTY(bool lettersMode READ lettersMode NOTIFY modeChanged)
  // A category list is held (it may be empty).
  Q_PROPERTY(bool hasList READ hasList NOTIFY changed)
  Q_PROPERTY(int listSize READ listSize NOTIFY changed)
  // 0 initial, 1 loading, 2 loaded, 3 offline, 4 error, 5 filter changed, 6 other.
  Q_PROPERTY(int loadState READ loadState NOTIFY changed)
  // The error state's message, made fit for the cashier; empty otherwise.
  Q_PROPERTY(QString errorText READ errorText NOTIFY changed)
  Q_PROPERTY(bool railHasAll READ railHasAll NOTIFY changed)
  Q_PROPERTY(bool railAllSelected READ railAllSelected NOTIFY changed)
  Q_PROPERTY(vel::RowListModel* railEntries READ railEntries CONSTANT)
  Q_PROPERTY(vel::RowListModel* chips READ chips CONSTANT)
  Q_PROPERTY(int selectedChip READ selectedChip NOTIFY changed)
  Q_PROPERTY(vel::RowListModel* cards READ cards CONSTANT)
  // The tab's body: 0 loading, 1 offline text, 2 error text, 3 grid (or the
  // empty notice, or the letters in letters mode).
  Q_PROPERTY(int tabLook READ tabLook NOTIFY changed)

 public:
  explicit CategoryNavModel(QObject* parent = nullptr);
  ~CategoryNavModel() override;

  QObject* tillObject() const { return till_.data(); }
  void setTillObject(QObject* till);
  SalePanePorts* till() const { return till_.data(); }
  MenuViewPrefs* prefs() const;
  bool lettersMode() const;
  bool hasList() const { return list_.has_value(); }
  int listSize() const { return list_ ? int(list_->size()) : 0; }
  int loadState() const { return int(state_); }
  QString errorText() const { return errorText_; }
  bool railHasAll() const { return rail_.allPosition.has_value(); }
  bool railAllSelected() const { return rail_.allSelected; }
  RowListModel* railEntries() { return &railRows_; }
  RowListModel* chips() { return &chipRows_; }
  int selectedChip() const { return selectedChip_; }
  RowListModel* cards() { return &cardRows_; }
  int tabLook() const;

  // The rail and the strip on mount: the categories when none are held.
  Q_INVOKABLE void loadIfMissing();
  // The tab: the same, once in the view's life.
  Q_INVOKABLE void loadOnce();
  // The tab's pull.
  Q_INVOKABLE void reload();

  // A rail entry (by its row in railEntries); the All item.
  Q_INVOKABLE void pickRail(int row);
  Q_INVOKABLE void pickRailAll();
  // A strip chip by its position; nothing outside the list.
  Q_INVOKABLE void pickChip(int position);
  // A tab card by its position: the filter, then back to the menu.
  Q_INVOKABLE void pickCard(int position);
  Q_INVOKABLE void openTab();
  Q_INVOKABLE void returnToMenu();
  // Letters mode: a category filter never narrows the letters.
  Q_INVOKABLE void clearCategoryForLetters();
  // The tab's bar mode switch.
  Q_INVOKABLE void setLettersMode(bool letters);

 signals:
  void tillChanged();
  void modeChanged();
  void changed();

 private:
  void rebuild();
  void pickFilter(const std::optional<QString>& id, bool ticks);

  QPointer<SalePanePorts> till_;
  QList<QMetaObject::Connection> links_;
  std::optional<std::vector<Categories>> list_;
  std::optional<QString> filter_;
  MenuCategoriesState state_ = MenuCategoriesState::initial;
  QString errorText_;
  RailCategories rail_;
  int selectedChip_ = 0;
  bool requested_ = false;
  ListModel<CategoryNavRow> railRows_;
  ListModel<CategoryNavRow> chipRows_;
  ListModel<CategoryNavRow> cardRows_;
};

// The sizes the category views lay out by and where their flings settle
// (QML: CategorySizes), from category_nav.h.
class CategorySizes : public QObject {
  Q_OBJECT
  QML_ELEMENT
  QML_SINGLETON

 public:
  using QObject::QObject;
  Q_INVOKABLE static int tabColumns(double width) { return categoriesTabColumns(width); }
  Q_INVOKABLE static double tabTextScale(double platformScale) { return categoriesTabTextScale(platformScale); }
  Q_INVOKABLE static double cardExtent(double textScale) { return categoryCardExtent(textScale); }
  Q_INVOKABLE static double railWidth(bool cards, double textScale) { return categoryRailWidth(cards, textScale); }
  Q_INVOKABLE static double itemHeight(bool cards, bool letter, double textScale) {
    return railItemHeight(cards, letter, textScale);
  }
  Q_INVOKABLE static double skeletonHeight(double textScale) { return railSkeletonHeight(textScale); }
  // {columns, extent, gap, maxScale, stride} of the rail's dock list.
  Q_INVOKABLE static QVariantMap dockShape(bool cards, bool letters, double textScale);
  // Where a fling released at `velocity` (pixels per second, positive
  // towards the end) settles on whole rows of `pitch`; NaN when the list
  // ends it on its own or is already there.
  Q_INVOKABLE static double rowFlingTarget(double pixels, double velocity, double minExtent, double maxExtent,
                                           double pitch);
  // The same on a chip strip: the chip nearest the projected end.
  Q_INVOKABLE static double chipFlingTarget(double pixels, double velocity, double minExtent, double maxExtent,
                                            const QList<double>& chipOffsets);
};

}  // namespace vel
