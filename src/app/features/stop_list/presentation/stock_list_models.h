#pragma once
// The availability screen's lists as QML sees them: the visible product rows
// with the option rows of the open products under them, and the category
// chips ("All" first). Both follow the screen's state holder.
#include <QtCore/QPointer>
#include <QtCore/QString>

#include <vector>

#include "core/state/list_model.h"
#include "features/stop_list/presentation/stock_screen_cubit.h"

namespace vel {

struct StockListEntry {
  QString kind;  // "product" or "option"
  QString id;
  QString productId;
  QString name;
  QString subtitle;  // products: price · back at · options; options: back at
  QString stateWord;
  QString stateLabel;
  QString stateIcon;
  bool busy = false;
  bool hasOptions = false;
  bool expanded = false;
  QString kitchenRoute;  // products: "kitchen" or "counter"
  bool routeBusy = false;
  QString barcode;  // products: the main barcode, empty without one
  bool picked = false;  // products, in label-pick mode
  bool operator==(const StockListEntry&) const = default;
};

// The entries of a state, in the order shown.
std::vector<StockListEntry> stockListEntries(const StockScreenState& state, bool arabic);
// The product row's second line.
QString stockRowSubtitle(const StockRow& row);

struct StockCategoryChip {
  QString id;
  QString label;
  bool selected = false;
  bool isAll = false;
  bool operator==(const StockCategoryChip&) const = default;
};

// Keyed by kind, product and id: a state change updates the rows it touches,
// an opened product inserts its option rows, and the rest stay in place.
class StockRowsModel : public ListModel<StockListEntry> {
  Q_OBJECT
 public:
  // The roles in their order (the first is Qt::UserRole + 1).
  enum Role {
    KindRole = Qt::UserRole + 1,
    IdRole,
    ProductIdRole,
    NameRole,
    SubtitleRole,
    StateWordRole,
    StateLabelRole,
    StateIconRole,
    BusyRole,
    HasOptionsRole,
    ExpandedRole,
    KitchenRouteRole,
    RouteBusyRole,
    BarcodeRole,
    PickedRole,
  };
  // Without a state holder the list is empty.
  explicit StockRowsModel(StockScreenCubit* cubit, QObject* parent = nullptr);
  void setCubit(StockScreenCubit* cubit);

  const std::vector<StockListEntry>& entries() const { return rows(); }

 private:
  void rebuild();
  QPointer<StockScreenCubit> cubit_;
  QMetaObject::Connection follow_;
};

// "All" first, then the store's categories.
class StockCategoriesModel : public ListModel<StockCategoryChip> {
  Q_OBJECT
 public:
  enum Role { IdRole = Qt::UserRole + 1, LabelRole, SelectedRole, IsAllRole };
  // Without a state holder only "All" is listed.
  explicit StockCategoriesModel(StockScreenCubit* cubit, QObject* parent = nullptr);
  void setCubit(StockScreenCubit* cubit);

 private:
  void rebuild();
  QPointer<StockScreenCubit> cubit_;
  QMetaObject::Connection follow_;
};

}  // namespace vel
