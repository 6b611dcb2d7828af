#pragma once
// The till as the sale menu pane sees it: the main state's shown products
// and their load state, its categories and the category filter, the way to
// the categories tab and back, the live cart's lines and its
// add path, the payment start and the cart panel's layout. The composition
// root implements it over the main state, the live cart and the cart panel
// preferences, which the menu may not use itself; the base answers for a
// till with nothing loaded and changes nothing.
#include <QtCore/QObject>
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "core/money/decimal.h"
#include "core/catalog/category_model.h"
#include "features/menu/domain/category_nav.h"
#include "features/menu/domain/menu_list.h"
#include "features/menu/domain/options_cart_line.h"
#include "features/sale/cart_line.h"

class QQuickItem;

namespace vel {

class CacheHelper;
class LargeCatalog;
class LargeProductsView;
class MenuViewPrefs;
class NavFeedback;
class QuickAddPorts;
class ScaleService;
class ScanPorts;

// The main state's catalog states the product area follows.
enum class MenuCatalogState { initial, loading, success, error, offline, categoryFilterChanged, other };
// The main state's categories states the category views follow.
enum class MenuCategoriesState { initial, loading, success, offline, error, filterChanged, other };

// The products shown now: the small catalog's list or the large one's view.
struct ShownProducts {
  MenuList list;
  std::shared_ptr<const LargeProductsView> large;
  int size() const;
  ProductRef at(int i) const;
  // The record when it is kept, else one read for this alone (a large
  // catalog's tile either way).
  ProductRef peek(int i) const;
  // The product id, without making a small menu's record.
  OptionalText idAt(int i) const;
  bool operator==(const ShownProducts& o) const { return list == o.list && large == o.large; }
};

// The options sheet and the weight entry; each completes with the choice,
// or with none when it was dismissed.
class ProductSheets {
 public:
  using Done = std::function<void(std::optional<ProductOptionsResult>)>;
  virtual ~ProductSheets() = default;
  virtual void openOptions(QQuickItem* context, ProductRef product, const QString& displayName,
                           std::optional<double> liveScaleKg, Done done) = 0;
  virtual void openWeightEntry(QQuickItem* context, ProductRef product, const QString& displayName,
                               std::optional<double> liveScaleKg, std::function<void(std::optional<Decimal>)> done) = 0;
  // The long press's product sheet; done(true) when the cashier asked to
  // customise the product.
  virtual void openProductActions(QQuickItem* context, ProductRef product, bool offerCustomise,
                                  std::function<void(bool)> done) = 0;
};

class SalePanePorts : public QObject {
  Q_OBJECT

 public:
  using QObject::QObject;

  // ---- The main state's catalog ----
  virtual MenuCatalogState catalogState() const { return MenuCatalogState::initial; }
  // A product page has been loaded (the list may still be empty).
  virtual bool hasProductPage() const { return false; }
  // The loaded page holds products.
  virtual bool pageHasProducts() const { return false; }
  virtual ShownProducts shownProducts() const { return {}; }
  virtual std::optional<QString> categoryFilter() const { return std::nullopt; }
  virtual QString searchText() const { return {}; }
  // The order is for delivery (the menu shows the delivery menu).
  virtual bool deliveryMenu() const { return false; }
  virtual void reloadProducts(const QString& query, bool refresh) { (void)query, (void)refresh; }
  virtual void setCategoryFilter(const QString& categoryId) { (void)categoryId; }

  // ---- The main state's categories ----
  // The loaded list (first the "All" entry of id "0"); none before a load.
  virtual std::optional<std::vector<Categories>> categories() const { return std::nullopt; }
  virtual MenuCategoriesState categoriesState() const { return MenuCategoriesState::initial; }
  // The message of the error state.
  virtual QString categoriesMessage() const { return {}; }
  virtual void loadCategories() {}
  // The large catalog's product counts while it is shown; none otherwise.
  virtual std::optional<CategoryCounts> largeCategoryCounts() const { return std::nullopt; }
  // The till's large catalog, whose full bodies a tap on one of its tiles
  // acts on; none without a root (the tile is the product).
  virtual std::shared_ptr<LargeCatalog> largeCatalog() const { return nullptr; }
  // The main pane shows the categories tab, the cart left visible.
  virtual void openCategoriesTab() {}
  // The main pane goes back to the sale page (the first navigation entry).
  virtual void returnToMenu() {}

  // ---- The live cart ----
  virtual std::vector<SelectOrderProductModel> cartLines() const { return {}; }
  // Through the cart's own add: merged into a line with the same key or appended.
  virtual void addCartLine(const SelectOrderProductModel& line) { (void)line; }
  virtual void removeCartLine(int index) { (void)index; }
  // The main state's running total of the cart.
  virtual void setRunningCartTotal(const Decimal& total) { (void)total; }
  virtual void startPayment() {}
  // The store currency's code (the quick pick's prices).
  virtual QString currencyCode() const { return QStringLiteral("SAR"); }

  // ---- The cart panel ----
  virtual bool cartPanelHidden() const { return false; }
  virtual void toggleCartCollapse() {}
  virtual void toggleCartHidden() {}

  // The menu's view preferences and sheets; none without a root.
  virtual MenuViewPrefs* viewPrefs() { return nullptr; }
  // The preference store of the signed-in user, whose store's vertical and
  // catalog profile the menu follows; none without a root (as for nobody
  // signed in).
  virtual CacheHelper* prefs() const { return nullptr; }
  // Product pictures to download while the screen is idle, so that the
  // first screen of the menu shows them without waiting.
  virtual void prefetchImages(const QStringList& urls) { (void)urls; }
  virtual ProductSheets* sheets() { return nullptr; }
  // What the scan pipeline asks of the till, and the connected scale; none
  // without a root.
  virtual ScanPorts* scanPorts() { return nullptr; }
  virtual ScaleService* scale() { return nullptr; }
  // What the empty menu and its quick add and starter menu sheets ask of the
  // till; none without a root.
  virtual QuickAddPorts* quickAdd() { return nullptr; }
  // The till's navigation click and its product-count preference; none
  // without a root (no click, no counts).
  virtual NavFeedback* navFeedback() { return nullptr; }

  // The last full product refresh, shared by every pane of this till (ms
  // since the epoch).
  std::optional<qint64> lastFullRefreshMs;

 signals:
  // The main state emitted a state.
  void catalogChanged();
  void cartChanged();
  void cartPanelChanged();
};

}  // namespace vel
