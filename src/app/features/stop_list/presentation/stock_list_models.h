#pragma once
// The availability screen's lists as QML sees them: the visible product rows
// with the option rows of the open products under them, and the category
// chips ("All" first). Both follow the screen's state holder.
#include <QtCore/QAbstractListModel>
#include <QtCore/QPointer>
#include <QtCore/QString>

#include <vector>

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
  bool operator==(const StockListEntry&) const = default;
};

// The entries of a state, in the order shown.
std::vector<StockListEntry> stockListEntries(const StockScreenState& state, bool arabic);
// The product row's second line.
QString stockRowSubtitle(const StockRow& row);

class StockRowsModel : public QAbstractListModel {
  Q_OBJECT
  Q_PROPERTY(int count READ count NOTIFY countChanged)
 public:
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
  };
  explicit StockRowsModel(StockScreenCubit* cubit, QObject* parent = nullptr);

  int rowCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  QHash<int, QByteArray> roleNames() const override;
  int count() const { return int(entries_.size()); }
  const std::vector<StockListEntry>& entries() const { return entries_; }

 signals:
  void countChanged();

 private:
  void rebuild();
  QPointer<StockScreenCubit> cubit_;
  std::vector<StockListEntry> entries_;
};

class StockCategoriesModel : public QAbstractListModel {
  Q_OBJECT
 public:
  enum Role { IdRole = Qt::UserRole + 1, LabelRole, SelectedRole, IsAllRole };
  explicit StockCategoriesModel(StockScreenCubit* cubit, QObject* parent = nullptr);

  int rowCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  QHash<int, QByteArray> roleNames() const override;

 private:
  struct Chip {
    QString id;
    QString label;
    bool selected = false;
    bool isAll = false;
    bool operator==(const Chip&) const = default;
  };
  void rebuild();
  QPointer<StockScreenCubit> cubit_;
  std::vector<Chip> chips_;
};

}  // namespace vel
