/*
 * Gives the sale menu pane one view of the till, gathered from the main state, the cart, the
 * catalogs and the preferences. TillSalePane answers each read from the current holders and turns
 * their state changes into the pane's catalog and cart signals. Product taps and long presses go
 * through TillProductSheets, whose action sheet reaches label printing and barcode editing through
 * TillProductLabels. Barcode edits, here and from the stock screen, patch the same code index the
 * scan ports are given, so the index is shared and must stay one object.
 */
#include "app_root/modules/menu_sale_pane.h"

#include <QtCore/QPointer>
#include <QtQuick/QQuickWindow>

#include <QCoroTask>

#include "app_root/app_providers.h"
#include "app_root/modules/barcodes_module.h"
#include "app_root/modules/menu_quick_add.h"
#include "app_root/modules/menu_scan_ports.h"
#include "app_root/modules/pharmacy_module.h"
#include "core/currency/currency_cubit.h"
#include "core/i18n/app_i18n.h"
#include "core/images/image_cache.h"
#include "core/widgets/keyboard/keyboard_presence.h"
#include "core/observability/report_caught.h"
#include "core/vertical/vertical_gate.h"
#include "core/widgets/notices/app_notice.h"
#include "features/barcodes/label_strings.h"
#include "features/barcodes/presentation/product_barcode_editor.h"
#include "features/barcodes/presentation/product_barcode_ports.h"
#include "features/barcodes/presentation/product_barcode_sheet.h"
#include "features/labels/presentation/label_print_sheet.h"
#include "features/labels/presentation/label_print_sheet_model.h"
#include "features/menu/data/large/large_catalog.h"
#include "core/catalog/product_model.h"
#include "features/menu/data/product_catalog_index.h"
#include "features/menu/data/till_catalogs.h"
#include "features/menu/domain/menu_view_prefs.h"
#include "features/menu/presentation/product_options_sheet.h"
#include "features/menu/presentation/weight_entry_sheet.h"
#include "features/stop_list/data/stop_list_remote.h"
#include "features/stop_list/presentation/stop_product_sheet.h"

namespace vel {
namespace {

// A pack code the barcode sheet saved goes into the code index the scans
// read, so it scans at once.
class TillSellUnitIndex final : public SellUnitCodeIndex {
 public:
  explicit TillSellUnitIndex(std::shared_ptr<ProductCatalogIndex> index) : index_(std::move(index)) {}
  void patchSellUnits(const QString& productId, const nlohmann::ordered_json& units) override
  {
    index_->patchSellUnits(productId, units);
  }

 private:
  std::shared_ptr<ProductCatalogIndex> index_;
};

// The action sheet's label tile opens the label print sheet for the
// product; its barcode tile opens the product barcode sheet, whose "Print
// sticker" goes on to the label sheet. A barcode saved in either is the
// product's at once. The pharmacy's link tile opens its barcode link
// dialog; a code linked there is the product's too.
class TillProductLabels final : public ProductLabelActions {
 public:
  TillProductLabels(ProductBarcodePorts& barcodes, std::shared_ptr<ProductCatalogIndex> index,
                    HidBarcodeScanner& scanner, LabelSheetPorts& labelSheet, PharmacyModule& pharmacy)
      : barcodes_(barcodes), index_(std::move(index)), scanner_(scanner), labelSheet_(labelSheet),
        pharmacy_(pharmacy) {}
  // Builds one label row from the product, waits for the sheet to close, then copies the row's
  // barcode back. An empty or missing barcode on the row leaves the product's own as it was. The
  // product is taken as a shared pointer by value, which keeps it alive through the wait.
  QCoro::Task<void> printLabel(QQuickItem* context, std::shared_ptr<Products> product) override
  {
    if (!product) co_return;
    auto row = std::make_shared<LabelItem>(labelItemForProduct(*product));
    QPointer<QQuickItem> where(context);
    // The list is moved into the sheet while row stays here: both point to the same item, which is
    // how a barcode set in the sheet is seen afterwards.
    std::vector<std::shared_ptr<LabelItem>> rows{row};
    co_await showLabelPrintSheet(where, labelSheet_, std::move(rows));
    if (row->barcode && !row->barcode->isEmpty()) product->barcode = *row->barcode;
  }
  // Needs a product with an id, as the barcode is saved against it; without one nothing opens.
  QCoro::Task<void> editBarcode(QQuickItem* context, std::shared_ptr<Products> product) override
  {
    if (!product || !product->id) co_return;
    const bool arabic = I18n::instance().isArabic();
    const QString own = (arabic ? product->nameAr : product->nameEn).value_or(QString());
    // The name in the till's language wins unless it is blank. In Arabic, a nameAr of two spaces
    // and a name of "Tea" give "Tea"; if name is missing as well, the blank text is used.
    const QString name = own.trimmed().isEmpty() ? product->name.value_or(own) : own;
    QPointer<QQuickItem> where(context);
    // The label sheet opens over the window: a saved code may rebuild the
    // tile that asked.
    QPointer<QQuickItem> window(context && context->window() ? context->window()->contentItem() : nullptr);
    // The final true offers "Print sticker"; the stock screen's editor passes false for the same
    // sheet.
    const ProductBarcodeSheetResult r = co_await showProductBarcodeSheet(
        where, barcodes_, index_, scanner_, *product->id, name, product->barcode.value_or(QString()), true);
    // Written before the sticker is printed, since printLabel builds its row from the product and
    // would otherwise start from the old barcode. The test is for a saved value being present, not
    // for its text.
    if (r.saved) product->barcode = *r.saved;
    // The window's content item can be gone after the wait; then the barcode stays saved and no
    // label sheet opens.
    if (r.printSticker && window) co_await printLabel(window, product);
  }
  // Unlike editBarcode, a product without an id is still passed on, with an empty id. When the
  // dialog gives no code back, the product keeps the one it had.
  QCoro::Task<void> linkBarcode(QQuickItem* context, std::shared_ptr<Products> product) override
  {
    if (!product) co_return;
    const std::optional<QString> linked = co_await pharmacy_.linkBarcode(
        QPointer<QQuickItem>(context), scanner_, product->id.value_or(QString()), product->barcode.value_or(QString()));
    if (linked) product->barcode = *linked;
  }

 private:
  ProductBarcodePorts& barcodes_;
  TillSellUnitIndex index_;
  HidBarcodeScanner& scanner_;
  LabelSheetPorts& labelSheet_;
  PharmacyModule& pharmacy_;
};

// The stock screen's barcode button: the same sheet, without a sticker to
// print (labels are not in this till yet).
class TillProductBarcodeEditor final : public ProductBarcodeEditor {
 public:
  TillProductBarcodeEditor(CacheHelper& prefs, ProductBarcodePorts& barcodes,
                           std::shared_ptr<ProductCatalogIndex> index, HidBarcodeScanner& scanner)
      : prefs_(prefs), barcodes_(barcodes), index_(std::move(index)), scanner_(scanner) {}
  bool canEdit() const override { return canEditProducts(prefs_); }
  // The texts are taken by value because the coroutine outlives the call that started it;
  // references could dangle while the sheet is open. The result is empty when nothing was saved,
  // and updating the shown product is left to the caller.
  QCoro::Task<std::optional<QString>> edit(QPointer<QQuickItem> context, QString productId, QString name,
                                           QString barcode) override
  {
    const ProductBarcodeSheetResult r = co_await showProductBarcodeSheet(
        context, barcodes_, index_, scanner_, std::move(productId), std::move(name), std::move(barcode), false);
    co_return r.saved;
  }

 private:
  CacheHelper& prefs_;
  ProductBarcodePorts& barcodes_;
  TillSellUnitIndex index_;
  HidBarcodeScanner& scanner_;
};

// The options sheet for the store's catalog profile and currency, and the
// weight entry sheet over the till's scale, and the product's action sheet
// (stop or resume its sale, customise) a long press opens.
class TillProductSheets final : public ProductSheets {
 public:
  // The stop sheet is shared, not owned alone, so that an open action sheet can hold it for as
  // long as it runs.
  TillProductSheets(AppProviders& providers, TillScale& scale, std::shared_ptr<ProductLabelActions> labels)
      : providers_(providers),
        scale_(scale),
        stopSheet_(std::make_shared<StopProductSheet>(
            providers_.prefs(), std::make_shared<HttpStopListRemote>(providers_.http()), std::move(labels))) {}
  void openOptions(QQuickItem* context, ProductRef product, const QString& displayName,
                   std::optional<double> liveScaleKg, Done done) override {
    ProductOptionsRequest request;
    request.product = std::move(product);
    request.title = displayName;
    // Profile and currency are read at each opening, so a change in the store's settings shows in
    // the next sheet without rebuilding anything.
    request.profile = VerticalGate::catalogProfile(providers_.prefs());
    request.liveScaleWeightKg = liveScaleKg;
    request.currencyCode = providers_.currencyCubit()->code();
    ProductOptionsSheet::show(context, providers_.prefs(), std::move(request), std::move(done));
  }
  // Without a product no sheet opens, but done is still called with no weight, so the caller is
  // not left waiting.
  void openWeightEntry(QQuickItem* context, ProductRef product, const QString& displayName,
                       std::optional<double> liveScaleKg, std::function<void(std::optional<Decimal>)> done) override {
    if (!product) {
      done(std::nullopt);
      return;
    }
    WeightSheetInput input;
    input.name = displayName;
    // The price is text in the catalog: " 12.50 " is trimmed and read as 12.50, while missing or
    // unreadable text falls back to a default Decimal and the sheet still opens.
    input.unitPrice = Decimal::parse(product->price.value_or(QString()).trimmed()).value_or(Decimal());
    input.profile = VerticalGate::catalogProfile(providers_.prefs());
    input.priceUnit = product->weighing.get().priceUnit;
    input.productId = product->id;
    input.liveScaleWeightKg = liveScaleKg;
    input.currencyCode = providers_.currencyCubit()->code();
    WeightEntrySheet::show(context, providers_.prefs(), std::move(input), scale_.service, std::move(done));
  }
  // As with the weight entry, a missing product is answered at once, here with false.
  void openProductActions(QQuickItem* context, ProductRef product, bool customise,
                          std::function<void(bool)> done) override {
    if (!product) {
      done(false);
      return;
    }
    // The task is dropped on purpose: a QCoro task starts at once and runs on without its handle,
    // and done brings the result back.
    runProductActions(stopSheet_, context, std::move(product), customise, std::move(done));
  }

 private:
  // Static, with all it needs passed by value, so it touches no member after the wait and can
  // finish even if this object is gone. The context is the exception: it is a plain pointer,
  // handed to the sheet before the first wait.
  static QCoro::Task<void> runProductActions(std::shared_ptr<StopProductSheet> sheet, QQuickItem* context,
                                             ProductRef product, bool customise, std::function<void(bool)> done) {
    bool chosen = false;
    try {
      chosen = co_await sheet->show(context, std::move(product), customise);
    } catch (...) {
      reportCaught(u"the product's action sheet");
    }
    // Called once on either path, with false if the sheet failed. It stands outside the try, so an
    // error thrown by the caller's own callback is not reported as the sheet's.
    done(chosen);
  }

  AppProviders& providers_;
  TillScale& scale_;
  std::shared_ptr<StopProductSheet> stopSheet_;
};

// The main state keeps one last kind for products and categories alike. A categoriesLoading
// therefore reads as other here, while the categories mapping below reads it as loading; the pane
// must not take other for an empty or failed catalog.
MenuCatalogState tillSalePaneState(LayoutStateKind kind) {
  switch (kind) {
    case LayoutStateKind::initial: return MenuCatalogState::initial;
    case LayoutStateKind::productsLoading: return MenuCatalogState::loading;
    case LayoutStateKind::productsSuccess: return MenuCatalogState::success;
    case LayoutStateKind::productsError: return MenuCatalogState::error;
    case LayoutStateKind::productsOffline: return MenuCatalogState::offline;
    case LayoutStateKind::categoryFilterChanged: return MenuCatalogState::categoryFilterChanged;
    default: return MenuCatalogState::other;
  }
}

// The counterpart for categories: productsSuccess is other here. Only initial and
// categoryFilterChanged mean something to both mappings, so a new kind in the main state needs a
// decision in each.
MenuCategoriesState tillSalePaneCategoriesState(LayoutStateKind kind) {
  switch (kind) {
    case LayoutStateKind::initial: return MenuCategoriesState::initial;
    case LayoutStateKind::categoriesLoading: return MenuCategoriesState::loading;
    case LayoutStateKind::categoriesSuccess: return MenuCategoriesState::success;
    case LayoutStateKind::categoriesOffline: return MenuCategoriesState::offline;
    case LayoutStateKind::categoriesError: return MenuCategoriesState::error;
    case LayoutStateKind::categoryFilterChanged: return MenuCategoriesState::filterChanged;
    default: return MenuCategoriesState::other;
  }
}

// Read from the providers on every call, as the holders are made when first read.
class TillSalePane final : public SalePanePorts {
 public:
  // The arguments lent on to the sheets and scan ports must outlive the pane. The product labels
  // and the scan ports get the same code index and scanner, which is what lets a code saved in a
  // sheet be found by the next scan.
  TillSalePane(AppProviders& providers, CartPanelPrefs& cartPanel, TillScale& scale, PharmacyModule& pharmacy,
               SetupChecklist& checklist, PosSoundService& sounds, PosDisplayDefaults& displayDefaults,
               VelImageCache& imageCache, NavFeedback& navFeedback, HidBarcodeScanner& scanner,
               BarcodesModule& barcodes, LabelSheetPorts& labelSheet, const QString& productQrDomain)
      : providers_(providers), cartPanel_(cartPanel), displayDefaults_(displayDefaults), imageCache_(&imageCache),
        navFeedback_(&navFeedback), scale_(scale),
        sheets_(providers, scale, std::make_shared<TillProductLabels>(barcodes.productBarcodes(),
                                                                            providers.catalogs().codeIndex, scanner,
                                                                            labelSheet, pharmacy)),
        quickAdd_(makeTillQuickAdd(providers, checklist)),
        scanPorts_(providers.http(), providers.prefs(), barcodes.scanQuickAdd(), *quickAdd_, pharmacy, sounds,
                   providers.catalogs().codeIndex, scanner, productQrDomain) {
    QObject::connect(&cartPanel_, &CartPanelPrefs::layoutChanged, this, &SalePanePorts::cartPanelChanged);
  }

  MenuCatalogState catalogState() const override { return tillSalePaneState(layout()->state().last.kind); }
  // Tells that a page is loaded, not that it holds anything. A loaded list with no products gives
  // true here and false from pageHasProducts(), which separates an empty menu from one that has
  // not arrived.
  bool hasProductPage() const override { return layout()->largeCatalogShown() || layout()->productsModel().has_value(); }
  bool pageHasProducts() const override {
    // In the large catalog the visible page is a pointer, and null means there is nothing to show.
    if (layout()->largeCatalogShown()) return layout()->largeVisible() != nullptr;
    return layout()->productsModel() && !layout()->productsModel()->isEmpty();
  }
  // Fills one of the two fields: large when the large catalog is shown, list otherwise. The choice
  // follows the same test as pageHasProducts(), so the two agree.
  ShownProducts shownProducts() const override {
    ShownProducts shown;
    if (layout()->largeCatalogShown()) shown.large = layout()->largeVisible();
    else shown.list = layout()->visibleProducts();
    return shown;
  }
  std::optional<QString> categoryFilter() const override { return layout()->categoryFilter(); }
  QString searchText() const override { return layout()->searchQuery(); }
  bool deliveryMenu() const override { return layout()->orderMode() == 2; }
  void reloadProducts(const QString& query, bool refresh) override {
    LayoutCubit* main = layout();
    // Keeps the current order mode, so a search or refresh stays within the menu being sold from.
    // The load is not awaited; its outcome arrives as a catalog state.
    main->products(query, main->orderMode(), refresh);
  }
  void setCategoryFilter(const QString& categoryId) override { layout()->setCategoryFilter(categoryId); }

  std::optional<std::vector<Categories>> categories() const override { return layout()->categoriesModel(); }
  MenuCategoriesState categoriesState() const override {
    return tillSalePaneCategoriesState(layout()->state().last.kind);
  }
  // The last state's message may belong to something else, such as a products error, so it is
  // handed out only when the kind is categoriesError.
  QString categoriesMessage() const override {
    const LayoutState& last = layout()->state().last;
    return last.kind == LayoutStateKind::categoriesError ? last.message : QString();
  }
  void loadCategories() override { layout()->categories(); }
  // No value means the large catalog is not in use, which differs from a count of zero: the caller
  // then has to count from the ordinary list.
  std::optional<CategoryCounts> largeCategoryCounts() const override {
    const LargeCatalog& large = *providers_.catalogs().large;
    if (!layout()->largeCatalogShown() || !large.active()) return std::nullopt;
    return CategoryCounts{large.length(), large.categoryCounts()};
  }
  std::shared_ptr<LargeCatalog> largeCatalog() const override { return providers_.catalogs().large; }
  void openCategoriesTab() override { layout()->selectWidget(QStringLiteral("categories"), false); }
  void returnToMenu() override {
    cart()->navIndex = 0;
    layout()->selectWidget(LayoutCubit::firstSideBarPane(), false);
  }

  // A copy of the lines: changing it does not touch the cart, which is edited through addCartLine
  // and removeCartLine.
  std::vector<SelectOrderProductModel> cartLines() const override { return cart()->cart().products; }
  void addCartLine(const SelectOrderProductModel& line) override { cart()->selectOrder(line); }
  void removeCartLine(int index) override { cart()->removeOrder(index); }
  // The caller brings the total while the lines are read from the cart at this moment, so call it
  // after the cart has changed or the two will not match.
  void setRunningCartTotal(const Decimal& total) override { layout()->setCartLines(cart()->cart().products, total); }
  // Does nothing while no cart actions are registered with the providers.
  void startPayment() override {
    if (CartActions* actions = providers_.cartActions()) actions->startPayment();
  }
  QString currencyCode() const override { return providers_.currencyCubit()->code(); }

  bool cartPanelHidden() const override { return cartPanel_.hidden(); }
  void toggleCartCollapse() override { cartPanel_.toggleCollapse(); }
  void toggleCartHidden() override { cartPanel_.toggleHidden(); }

  // Made on first use: the preferences are open by then.
  MenuViewPrefs* viewPrefs() override {
    // Built once and then kept, so the pointer given to the pane stays the same for the pane's
    // life.
    if (!prefs_)
      prefs_ = std::make_unique<MenuViewPrefs>(providers_.prefs(), tillCatalogFacts(providers_.catalogs().large),
                                               displayDefaults_);
    return prefs_.get();
  }
  CacheHelper* prefs() const override { return &providers_.prefs(); }
  // Into the root's image cache, which the menu's picture views are given:
  // the fetched files land where they look.
  void prefetchImages(const QStringList& urls) override {
    // The cache belongs to the root; once it is destroyed the pointer reads null and the request
    // is dropped.
    if (VelImageCache* cache = imageCache_) cache->prefetchWhenIdle(urls);
  }
  ProductSheets* sheets() override { return &sheets_; }
  ScanPorts* scanPorts() override { return &scanPorts_; }
  ScaleService* scale() override { return scale_.service; }
  QuickAddPorts* quickAdd() override { return quickAdd_.get(); }
  NavFeedback* navFeedback() override { return navFeedback_; }

 private:
  // The holders are made when first read, so they are followed from the
  // pane's first read on, and again when one was made anew.
  LayoutCubit* layout() const {
    // Every access to the main state in this class goes through here, which is what makes
    // following it automatic. Reading the provider directly would skip the connection. cart() does
    // the same for the cart.
    LayoutCubit* main = providers_.layoutCubit();
    follow(main, &SalePanePorts::catalogChanged);
    return main;
  }
  OrderDetailsCubit* cart() const {
    OrderDetailsCubit* open = providers_.orderDetailsCubit();
    follow(open, &SalePanePorts::cartChanged);
    return open;
  }
  // Connects a holder once and remembers it, so ten reads of the main state leave one entry and
  // one connection. The signal is the one given on that first call. When a holder is destroyed its
  // entry turns null and matches no live holder, so a replacement is connected on its next read.
  void follow(CubitBase* holder, void (SalePanePorts::*signal)()) const {
    for (const auto& f : followed_)
      if (f == holder) return;
    followed_.append(holder);
    // The reads are const but the connection needs a mutable receiver to emit from. Having the
    // pane as receiver also ends the connection when the pane is destroyed.
    auto* self = const_cast<TillSalePane*>(this);
    QObject::connect(holder, &CubitBase::stateChanged, self, [self, signal] { emit(self->*signal)(); });
  }
  mutable QList<QPointer<CubitBase>> followed_;

  AppProviders& providers_;
  CartPanelPrefs& cartPanel_;
  PosDisplayDefaults& displayDefaults_;
  QPointer<VelImageCache> imageCache_;
  QPointer<NavFeedback> navFeedback_;
  std::unique_ptr<MenuViewPrefs> prefs_;
  TillScale& scale_;
  TillProductSheets sheets_;
  // Must stay declared above scanPorts_, which is constructed with a reference to the object held
  // here and has to be destroyed before it.
  std::unique_ptr<QuickAddPorts> quickAdd_;
  TillScanPorts scanPorts_;
};

}  // namespace

// The pane keeps references to most of what is passed in, so those objects must outlive the
// returned pointer.
std::unique_ptr<SalePanePorts> makeTillSalePane(AppProviders& providers, CartPanelPrefs& cartPanel, TillScale& scale,
                                               PharmacyModule& pharmacy, SetupChecklist& checklist,
                                               PosSoundService& sounds, PosDisplayDefaults& displayDefaults,
                                               VelImageCache& imageCache, NavFeedback& navFeedback,
                                               HidBarcodeScanner& scanner, BarcodesModule& barcodes,
                                               LabelSheetPorts& labelSheet, const QString& productQrDomain) {
  return std::make_unique<TillSalePane>(providers, cartPanel, scale, pharmacy, checklist, sounds, displayDefaults,
                                        imageCache, navFeedback, scanner, barcodes, labelSheet, productQrDomain);
}

std::unique_ptr<ProductBarcodeEditor> makeTillProductBarcodeEditor(AppProviders& providers, BarcodesModule& barcodes,
                                                                   HidBarcodeScanner& scanner) {
  // Takes the code index from the same providers as the sale pane, so a pack code saved from the
  // stock screen is known to the menu's scans as well.
  return std::make_unique<TillProductBarcodeEditor>(providers.prefs(), barcodes.productBarcodes(),
                                                    providers.catalogs().codeIndex, scanner);
}

}  // namespace vel
