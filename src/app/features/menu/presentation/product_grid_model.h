#pragma once
// The product area's list as QML reads it: one row per shown product, in
// list order, with what a tile or row shows of it. Rows are made when the
// view asks for them (a large catalog lists hundreds of thousands), and a
// change of the cart's counts reports only the rows whose count changed.
#include <QtCore/QHash>
#include <QtCore/QString>
#include <QtCore/QStringList>

#include <optional>

#include "core/state/list_model.h"
#include "features/menu/domain/alpha_index.h"
#include "features/menu/domain/menu_view_prefs.h"
#include "features/menu/presentation/sale_pane_ports.h"

namespace vel {

// What the area shows, decided on each rebuild.
enum class SectionsView { skeleton, offline, emptyMenu, noResults, products };

struct SectionsFacts {
  MenuCatalogState state = MenuCatalogState::initial;
  bool hasProductPage = false;
  bool pageHasProducts = false;
  bool listEmpty = true;
  std::optional<QString> categoryFilter;
  QString searchText;
};

SectionsView decideSectionsView(const SectionsFacts& facts);
// The states on which the area rebuilds; the others leave it as it is.
bool sectionsRebuildOn(MenuCatalogState state);

// The sum of the quantities of the cart's lines per product id.
QHash<QString, qint64> inCartCounts(const std::vector<SelectOrderProductModel>& lines);

// How many of the first shown products get their pictures fetched ahead:
// what fills the first screen of tiles (the rows that fit, plus one), the
// first 16 rows with pictures, none for rows without pictures. Without a
// usable height or tile height the grid counts four rows.
int prefetchCountFor(ProductViewMode mode, int columns, double areaHeight, double tileHeight,
                     double downGap = 10);

// On the row-list base for its count, but not a list of stored rows: a
// large catalog's rows are made only as the view asks for them.
class ProductGridModel : public RowListModel {
  Q_OBJECT

 public:
  enum Role {
    productIdRole = Qt::UserRole + 1,
    nameRole,
    priceRole,
    imageRole,
    imageFallbackRole,
    unavailableRole,
    outOfStockRole,
    lowRole,
    stockMarkRole,   // 0 none, 1 out of stock, 2 stopped, 3 low
    stockTextRole,   // the mark's text in the interface language
    inCartCountRole,
    inCartTextRole,
    needsPrescriptionRole,
    controlledRole,
    showRxRole,
    detailRole,
  };

  explicit ProductGridModel(QObject* parent = nullptr);

  int rowCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  QHash<int, QByteArray> roleNames() const override;

  // A new list resets the rows; the same list keeps them, and so does one
  // that only adds rows after the same products (the menu's first page, then
  // the whole menu). In letters mode the rows follow the letter index's order
  // (all, or one letter's).
  void setProducts(ShownProducts products, bool arabic, QString businessVertical,
                   std::optional<ProductsInOrder> order = std::nullopt);
  // Reports the rows whose count changed.
  void setCartCounts(QHash<QString, qint64> counts);
  ProductRef productAt(int row) const;
  // The row of a product id, or -1.
  Q_INVOKABLE int rowOf(const QString& productId) const;
  // The tile pictures of the first `count` shown products, in list order;
  // products without a usable picture are left out.
  QStringList leadingImages(int count) const;
  const ShownProducts& products() const { return products_; }
  const std::optional<ProductsInOrder>& order() const { return order_; }

 private:
  bool growsInPlace(const ShownProducts& products, bool arabic, const QString& businessVertical,
                    const std::optional<ProductsInOrder>& order) const;
  int shownSize() const { return order_ ? order_->size() : products_.size(); }
  ProductRef shownAt(int row) const { return order_ ? order_->at(row) : products_.at(row); }
  OptionalText shownIdAt(int row) const {
    return order_ ? order_->base().idAt(order_->baseIndexAt(row)) : products_.idAt(row);
  }

  ShownProducts products_;
  std::optional<ProductsInOrder> order_;
  bool arabic_ = false;
  QString vertical_;
  QHash<QString, qint64> counts_;
};

}  // namespace vel
