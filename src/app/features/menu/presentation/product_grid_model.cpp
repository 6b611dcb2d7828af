/*
 * Decides what the product area shows and serves the shown products to the view as a flat Qt list
 * model. A new list enters through setProducts, which either extends the rows in place or resets
 * the model; data then answers each role from the row's record. Cart quantities arrive separately
 * through setCartCounts and are joined to the rows by product id, so a cart change leaves the list
 * itself alone. A list backed by the large catalog takes its own branches, because reading a row
 * there means fetching its record.
 */
#include "features/menu/presentation/product_grid_model.h"

#include <algorithm>
#include <cmath>

#include "core/i18n/app_i18n.h"
#include "core/images/product_image_fallback.h"
#include "features/menu/data/large/large_catalog_reads.h"
#include "core/catalog/product_model.h"
#include "features/menu/presentation/product_tile_facts.h"

namespace vel {

int ShownProducts::size() const { return large ? large->size() : int(list.size()); }

// An index out of range gives null instead of reaching the backing list, so callers test the
// result.
ProductRef ShownProducts::at(int i) const {
  if (i < 0 || i >= size()) return nullptr;
  return large ? large->at(i) : list.at(i);
}

ProductRef ShownProducts::peek(int i) const {
  if (i < 0 || i >= size()) return nullptr;
  return large ? large->at(i) : list.peek(i);
}

// The large catalog has no id-only read here, so each call fetches the whole record. Nullopt means
// a bad index, no record, or a record without an id.
OptionalText ShownProducts::idAt(int i) const {
  if (i < 0 || i >= size()) return std::nullopt;
  if (!large) return list.idAt(i);
  const ProductRef p = large->at(i);
  return p ? p->id : OptionalText();
}

// The order of the tests matters. An error without a page is not a skeleton but goes on to the
// empty-list test, and offline is tested before that, so an offline page without products is not
// reported as an empty menu. Offline with a page of products still shows them.
SectionsView decideSectionsView(const SectionsFacts& f) {
  const bool failed = f.state == MenuCatalogState::error || f.state == MenuCatalogState::offline;
  if (f.state == MenuCatalogState::loading || (!f.hasProductPage && !failed)) return SectionsView::skeleton;
  if (f.state == MenuCatalogState::offline && (!f.hasProductPage || !f.pageHasProducts)) return SectionsView::offline;
  if (f.listEmpty) {
    // No filter and category "0" both mean the whole menu. With "0" and a search of blanks an
    // empty list is an empty menu; with category "7" or the search "tea" it is no results.
    const bool allCategories = !f.categoryFilter || *f.categoryFilter == QStringLiteral("0");
    return allCategories && f.searchText.trimmed().isEmpty() ? SectionsView::emptyMenu : SectionsView::noResults;
  }
  return SectionsView::products;
}

bool sectionsRebuildOn(MenuCatalogState state) { return state != MenuCatalogState::other; }

// Lines of the same product add up: quantities 2 and 3 give 5. Lines without a product id are left
// out, as they match no tile.
QHash<QString, qint64> inCartCounts(const std::vector<SelectOrderProductModel>& lines) {
  QHash<QString, qint64> counts;
  for (const SelectOrderProductModel& l : lines)
    if (!l.productId.isEmpty()) counts[l.productId] += l.quantity;
  return counts;
}

ProductGridModel::ProductGridModel(QObject* parent) : RowListModel(parent) {}

int ProductGridModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : shownSize(); }

QHash<int, QByteArray> ProductGridModel::roleNames() const {
  return {{productIdRole, "productId"},
          {nameRole, "name"},
          {priceRole, "price"},
          {imageRole, "image"},
          {imageFallbackRole, "imageFallback"},
          {unavailableRole, "unavailable"},
          {outOfStockRole, "outOfStock"},
          {lowRole, "low"},
          {stockMarkRole, "stockMark"},
          {stockTextRole, "stockText"},
          {inCartCountRole, "inCartCount"},
          {inCartTextRole, "inCartText"},
          {needsPrescriptionRole, "needsPrescription"},
          {controlledRole, "controlled"},
          {showRxRole, "showRx"},
          {detailRole, "detail"}};
}

QVariant ProductGridModel::data(const QModelIndex& index, int role) const {
  if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid)) return {};
  const ProductRef p = shownAt(index.row());
  if (!p) return {};
  // A record without an id reads as empty text, which inCartCounts never uses as a key, so its
  // cart count is 0.
  const QString id = p->id.value_or(QString());
  switch (role) {
    case productIdRole: return id;
    case nameRole: return pickLocalizedName(LocalizedNames{p->nameAr, p->name, p->nameEn}, arabic_);
    case priceRole: return p->price.value_or(QString());
    case imageRole: return p->tileImage().value_or(QString());
    case imageFallbackRole: return p->imageFallback.value_or(QString());
    case unavailableRole: return stockFactsOf(*p).unavailable;
    case outOfStockRole: return stockFactsOf(*p).outOfStock;
    case lowRole: return stockFactsOf(*p).low;
    case stockMarkRole: return int(stockMarkOf(stockFactsOf(*p)));
    case stockTextRole: {
      const QString key = stockMarkKey(stockMarkOf(stockFactsOf(*p)));
      return key.isEmpty() ? QString() : translate(key);
    }
    case inCartCountRole: return counts_.value(id);
    case inCartTextRole: return inCartBadgeText(counts_.value(id));
    case needsPrescriptionRole: return p->requiresPrescription.value_or(false);
    case controlledRole: return p->isControlled.value_or(false);
    case showRxRole:
      return showRxOnTile(p->isControlled.value_or(false), p->requiresPrescription.value_or(false), vertical_);
    case detailRole: return p->detailLine(arabic_).value_or(QString());
    default: return {};
  }
}

// Growing in place leaves order, language and vertical unassigned, since growsInPlace accepts only
// when they are unchanged.
void ProductGridModel::setProducts(ShownProducts products, bool arabic, QString businessVertical,
                                   std::optional<ProductsInOrder> order) {
  if (products == products_ && arabic == arabic_ && businessVertical == vertical_ && order == order_) return;
  const int before = shownSize();
  if (growsInPlace(products, arabic, businessVertical, order)) {
    // The rows kept are told only where their record changed: the view keeps
    // the tiles it made and where it was scrolled to.
    std::vector<int> changed;
    for (int i = 0; i < before; ++i) {
      const ProductRef was = products_.peek(i);
      const ProductRef now = products.peek(i);
      if (was != now && !(was && now && *was == *now)) changed.push_back(i);
    }
    // Going from 40 to 60 products inserts rows 40 to 59. The list must be swapped between the
    // begin and end calls, and the changed rows are announced after it, so that the view reads the
    // new records.
    const int after = products.size();
    if (after > before) beginInsertRows({}, before, after - 1);
    products_ = std::move(products);
    if (after > before) endInsertRows();
    for (int row : changed) emit dataChanged(index(row), index(row));
    if (after != before) emit countChanged();
    return;
  }
  beginResetModel();
  products_ = std::move(products);
  order_ = std::move(order);
  arabic_ = arabic;
  vertical_ = std::move(businessVertical);
  endResetModel();
  if (before != shownSize()) emit countChanged();
}

// True only when the old ids are a prefix of the new ones: A, B to A, B, C grows, while A, C or A
// alone resets. An equal length also passes, so a mere price change keeps the tiles. A large
// catalog or a letter order on either side resets without comparing ids.
bool ProductGridModel::growsInPlace(const ShownProducts& products, bool arabic, const QString& businessVertical,
                                    const std::optional<ProductsInOrder>& order) const {
  if (products_.large || products.large || order_ || order || arabic != arabic_ || businessVertical != vertical_)
    return false;
  const int before = products_.size();
  if (before == 0 || products.size() < before) return false;
  for (int i = 0; i < before; ++i)
    if (products_.idAt(i) != products.idAt(i)) return false;
  return true;
}

// Both directions are compared: from A 2, B 1 to A 3, the first loop finds A and the second finds
// B, whose count falls to 0.
void ProductGridModel::setCartCounts(QHash<QString, qint64> counts) {
  if (counts == counts_) return;
  QSet<QString> changed;
  for (auto it = counts.cbegin(); it != counts.cend(); ++it)
    if (counts_.value(it.key()) != it.value()) changed.insert(it.key());
  for (auto it = counts_.cbegin(); it != counts_.cend(); ++it)
    if (!counts.contains(it.key())) changed.insert(it.key());
  counts_ = std::move(counts);
  // Empty here when the only difference is new keys with a count of 0, which already read as 0.
  if (changed.isEmpty()) return;
  const int n = shownSize();
  if (products_.large) {
    // Finding the rows would build every tile of a large catalog: the view
    // reads the counts of the cells it shows again.
    if (n > 0) emit dataChanged(index(0), index(n - 1), {inCartCountRole, inCartTextRole});
    return;
  }
  for (int i = 0; i < n; ++i) {
    if (const OptionalText id = shownIdAt(i); id && changed.contains(*id)) {
      const QModelIndex at = index(i);
      emit dataChanged(at, at, {inCartCountRole, inCartTextRole});
    }
  }
}

ProductRef ProductGridModel::productAt(int row) const { return shownAt(row); }

// With 4 columns, an area of 600, tiles of 180 and a gap of 12, 600 / 192 rounds up to 4 rows,
// plus one more gives 5, so 20 pictures. Sizes not usable yet fall back to 4 rows, and columns
// below 1 count as 1.
int prefetchCountFor(ProductViewMode mode, int columns, double areaHeight, double tileHeight,
                     double downGap) {
  switch (mode) {
    case ProductViewMode::compact: return 0;
    case ProductViewMode::list: return 16;
    case ProductViewMode::cards: break;
  }
  int rows = 4;
  if (std::isfinite(areaHeight) && areaHeight >= 0 && std::isfinite(tileHeight) && tileHeight > 0) {
    rows = int(std::ceil(areaHeight / (tileHeight + downGap))) + 1;
  }
  return std::max(columns, 1) * rows;
}

// The count limits the rows looked at, not the addresses returned: 20 rows with 5 missing photos
// give 15.
QStringList ProductGridModel::leadingImages(int count) const {
  QStringList urls;
  const int n = std::min(count, shownSize());
  for (int i = 0; i < n; ++i) {
    const ProductRef p = shownAt(i);
    if (!p) continue;
    const std::optional<QString> image = p->tileImage();
    if (isMissingProductPhoto(image)) continue;
    urls.append(image->trimmed());
  }
  return urls;
}

// Gives the first match, or -1. The scan is linear, and a row without an id never matches, not
// even an empty productId.
int ProductGridModel::rowOf(const QString& productId) const {
  const int n = shownSize();
  for (int i = 0; i < n; ++i)
    if (shownIdAt(i) == productId) return i;
  return -1;
}

}  // namespace vel
