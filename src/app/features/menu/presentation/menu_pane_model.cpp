/*
 * Drives the product area of the sale screen: it turns keys, taps and scans into searches, sheets
 * and cart lines on an attached till. Catalog changes run through rebuildProducts and
 * applyLetterView into the grid and the letter rail. A tap runs through runTap, fullProduct and
 * addProductToCart, which adds a line at once or first asks for a choice, a weight or options.
 * Nearly everything reads till_, so setTillObject has to come before the pane can show or sell
 * anything. Work that finishes later holds a QPointer to the model and checks it before use.
 */
#include "features/menu/presentation/menu_pane_model.h"

#include <QtCore/QRegularExpression>
#include <QtGui/QGuiApplication>
#include <QtGui/QKeyEvent>
#include <QtQuick/QQuickWindow>

#include <QCoroTask>

#include <cmath>

#include "core/i18n/app_i18n.h"
#include "core/observability/report_caught.h"
#include "core/scanner/hid_barcode_scanner.h"
#include "core/time/clock.h"
#include "core/ui/modal_popups.h"
#include "core/vertical/vertical_gate.h"
#include "core/widgets/keyboard/keyboard_presence.h"
#include "core/widgets/notices/app_notice.h"
#include "features/menu/data/large/large_catalog.h"
#include "core/catalog/product_model.h"
#include "features/menu/domain/alpha_index.h"
#include "core/scale/scale_service.h"
#include "features/menu/domain/weight_helpers.h"
#include "features/menu/domain/weight_units.h"
#include "features/checkout/domain/fast_checkout.h"
#include "features/menu/presentation/product_tile_facts.h"

namespace vel {
namespace {

// A letter typed outside the search box must stand alone for this long before it opens the search.
// Another text key within 70 ms cancels it.
constexpr qint64 kLetterDelayMs = 70;
constexpr qint64 kSearchDebounceMs = 150;
// 300,000 ms is five minutes, the age at which onVisibility reloads the products when the pane is
// shown again.
constexpr qint64 kFullRefreshAfterMs = 300'000;

// Picks the name for the interface language and falls back to the other one when it is missing or
// empty. With no Arabic name and the English name "Size", an Arabic interface gets "Size"; with
// neither, the result is empty.
QString paneLocalName(const std::optional<QString>& ar, const std::optional<QString>& en, bool arabic) {
  const QString a = ar.value_or(QString());
  const QString e = en.value_or(QString());
  if (arabic) return a.isEmpty() ? e : a;
  return e.isEmpty() ? a : e;
}

// The till's signed-in store; without a till or a store the answers are
// those for nobody signed in.
const CacheHelper* panePrefs(const SalePanePorts* till) { return till ? till->prefs() : nullptr; }

// Without stored preferences this gives a default-built profile, so callers need no null check.
CatalogProfile paneCatalogProfile(const SalePanePorts* till) {
  const CacheHelper* prefs = panePrefs(till);
  return prefs ? VerticalGate::catalogProfile(*prefs) : CatalogProfile();
}

// The test goes by class name because Qt Quick's text item classes are not public API. Items
// derived from them match as well, since inherits looks up the whole class chain.
bool paneTextItemFocused(QWindow* window) {
  auto* quick = qobject_cast<QQuickWindow*>(window);
  QObject* focus = quick ? quick->activeFocusItem() : nullptr;
  return focus && (focus->inherits("QQuickTextInput") || focus->inherits("QQuickTextEdit"));
}

}  // namespace

MenuPaneModel::MenuPaneModel(QObject* parent)
    : QObject(parent),
      letterTimer_(new ClockTimer(this)),
      searchDebounce_(new ClockTimer(this)),
      quickPickRows_([](const QuickPickRow& r) { return r.key; },
                     {{"label", [](const QuickPickRow& r) { return QVariant(r.label); }},
                      {"priceLine", [](const QuickPickRow& r) { return QVariant(r.priceLine); }}}) {
  // The rail's ticks go through navTick, which looks up the till's feedback at that moment, so the
  // link survives a change of till.
  connect(&rail_, &LetterRailModel::ticked, this, [this] { navTick(); });
  letterTimer_->setSingleShot(true);
  searchDebounce_->setSingleShot(true);
  // Focus and route are tested again here because either can change during the delay. If the
  // search box has gained the focus meanwhile, appending the letter as well could enter it twice.
  connect(letterTimer_, &ClockTimer::timeout, this, [this] {
    const QString ch = letterPending_;
    letterPending_.clear();
    if (searchFocused() || !topRoute_ || ch.isEmpty()) return;
    setSearchText(searchText_ + ch);
    openSearch();
  });
  // The till is read when the timer fires, so text typed just before a change of till is searched
  // on the new one.
  connect(searchDebounce_, &ClockTimer::timeout, this, [this] {
    if (!till_) return;
    till_->reloadProducts(searchTermOf(searchPending_), false);
  });
}

// The scan listener goes first because its callbacks reach into scan_. The window filter and the
// till's links follow, so no event or signal arrives while the members are being destroyed.
MenuPaneModel::~MenuPaneModel() {
  scanListener_.reset();
  scan_.reset();
  if (watchedWindow_) watchedWindow_->removeEventFilter(this);
  for (const auto& c : tillLinks_) disconnect(c);
  for (const auto& c : prefsLinks_) disconnect(c);
}

// ---- The till ----

void MenuPaneModel::setTillObject(QObject* object) {
  // An object of another type casts to null and therefore detaches the current till, just as
  // passing null does.
  auto* till = qobject_cast<SalePanePorts*>(object);
  if (till == till_) return;
  // The old links are cut by handle before till_ changes. Otherwise signals of the previous till
  // and its preferences would keep rebuilding this pane.
  for (const auto& c : tillLinks_) disconnect(c);
  for (const auto& c : prefsLinks_) disconnect(c);
  tillLinks_.clear();
  prefsLinks_.clear();
  till_ = till;
  if (till_) {
    tillLinks_ << connect(till_, &SalePanePorts::catalogChanged, this, &MenuPaneModel::rebuildProducts);
    tillLinks_ << connect(till_, &SalePanePorts::cartChanged, this, &MenuPaneModel::refreshCounts);
    tillLinks_ << connect(till_, &SalePanePorts::cartPanelChanged, this, &MenuPaneModel::cartPanelChanged);
    if (MenuViewPrefs* p = till_->viewPrefs()) {
      prefsLinks_ << connect(p, &MenuViewPrefs::scrollTopRequested, this, &MenuPaneModel::scrollTopRequested);
      prefsLinks_ << connect(p, &MenuViewPrefs::navigationTick, this, [this] { navTick(); });
      // A filter that is unset or already "0" is left alone, so the request sets nothing when
      // there is nothing to clear.
      prefsLinks_ << connect(p, &MenuViewPrefs::clearCategoryRequested, this, [this] {
        if (!till_) return;
        const auto filter = till_->categoryFilter();
        if (filter && *filter != QStringLiteral("0")) till_->setCategoryFilter(QStringLiteral("0"));
      });
      // The last width and text scale are replayed, since a change of placement arrives without
      // the view measuring itself again.
      prefsLinks_ << connect(p, &MenuViewPrefs::placementChanged, this, [this] { layoutFor(laidOutWidth_, laidOutScale_); });
      for (auto signal : {&MenuViewPrefs::modeChanged, &MenuViewPrefs::letterChanged, &MenuViewPrefs::azRailChanged})
        prefsLinks_ << connect(p, signal, this, &MenuPaneModel::applyLetterView);
      // applyLetterView only peeks at the index. When it was not ready, this signal brings the
      // second pass that puts the letters in order.
      prefsLinks_ << connect(p->letterIndex(), &AlphaIndexer::built, this, &MenuPaneModel::applyLetterView);
    }
    // The pane's start: the search the main state holds, the products for it.
    searchText_ = till_->searchText();
    searchOpen_ = !searchText_.isEmpty();
    till_->reloadProducts(searchText_, false);
    // Attaching counts as a full refresh, so showing the pane shortly afterwards does not load the
    // same products again.
    till_->lastFullRefreshMs = Clock::nowMs();
  }
  // From here on everything reads the new till_, and with a null till these same calls empty the
  // pane. The change signals go out last, when the state behind them is complete.
  attachScans();
  rebuildProducts();
  refreshCounts();
  emit tillChanged();
  emit searchTextChanged();
  emit searchOpenChanged();
  emit cartPanelChanged();
}

MenuViewPrefs* MenuPaneModel::prefs() const { return till_ ? till_->viewPrefs() : nullptr; }

// Accepting keys doubles as being on screen: the same switch drives onVisibility, which may reload
// the products or take the focus out of the search.
void MenuPaneModel::setAcceptsKeys(bool on) {
  if (on == acceptsKeys_) return;
  acceptsKeys_ = on;
  onVisibility(on);
  emit acceptsKeysChanged();
}

void MenuPaneModel::setTopRoute(bool top) {
  if (top == topRoute_) return;
  topRoute_ = top;
  emit topRouteChanged();
}

// The item may join a window later or move to another one, so its windowChanged is followed as
// well as its present window. The old item's link is dropped first, or its moves would still
// trigger watchWindow.
void MenuPaneModel::setContext(QQuickItem* item) {
  if (item == context_) return;
  if (context_) disconnect(context_, &QQuickItem::windowChanged, this, nullptr);
  context_ = item;
  if (context_) connect(context_, &QQuickItem::windowChanged, this, [this] { watchWindow(); });
  watchWindow();
  emit contextChanged();
}

void MenuPaneModel::setSearchInput(QQuickItem* item) {
  if (item == searchInput_) return;
  searchInput_ = item;
  emit searchInputChanged();
}

// Keys reach the window before its focused item, so the shortcuts act
// while a text field has the focus too.
void MenuPaneModel::watchWindow() {
  QWindow* window = context_ ? context_->window() : nullptr;
  if (window == watchedWindow_) return;
  if (watchedWindow_) watchedWindow_->removeEventFilter(this);
  watchedWindow_ = window;
  if (watchedWindow_) watchedWindow_->installEventFilter(this);
}

// Returning true swallows the key press, so the focused item does not get it. Whether a popup is
// open is worked out afresh for each press, before handleKey tests topRoute_.
bool MenuPaneModel::eventFilter(QObject* watched, QEvent* event) {
  if (watched == watchedWindow_ && event->type() == QEvent::KeyPress) {
    auto* key = static_cast<QKeyEvent*>(event);
    // A sheet, dialog or popover over the pane takes the keys from it.
    setTopRoute(!modalPopupOpen(qobject_cast<QQuickWindow*>(watchedWindow_.data())));
    // The keys of a scan never get here: the till's scanner swallows them
    // before any window or item sees them.
    const bool textFocused = paneTextItemFocused(watchedWindow_);
    return handleKey(key->key(), key->modifiers(), key->text(), key->isAutoRepeat(), textFocused);
  }
  return QObject::eventFilter(watched, event);
}

// ---- Search ----

bool MenuPaneModel::searchFocused() const { return searchInput_ && searchInput_->hasActiveFocus(); }

void MenuPaneModel::setSearchOpen(bool open) {
  if (open == searchOpen_) return;
  searchOpen_ = open;
  emit searchOpenChanged();
}

void MenuPaneModel::openSearch() {
  setSearchOpen(true);
  emit focusSearchRequested();
}

// The search counts as open while it has the focus or holds text, so clearing the text closes it
// only once the focus is elsewhere.
void MenuPaneModel::syncSearchOpen() { setSearchOpen(searchFocused() || !searchText_.isEmpty()); }

void MenuPaneModel::refocusSearch() {
  if (searchOpen_) emit focusSearchRequested();
}

// Unchanged text returns early and leaves a running debounce alone. The property signal goes out
// before the search is scheduled, so the box shows the text at once while the reload waits.
void MenuPaneModel::setSearchText(const QString& text) {
  if (text == searchText_) return;
  searchText_ = text;
  emit searchTextChanged();
  syncSearchOpen();
  runSearch(text);
}

// Starting the single-shot timer again restarts its wait, so quick typing leads to one reload with
// the last text. After "c", "co" and "col" typed less than 150 ms apart, only "col" is searched.
void MenuPaneModel::runSearch(const QString& text) {
  searchPending_ = text;
  searchDebounce_->start(kSearchDebounceMs);
}

// Cuts a leading quantity so that it does not take part in the search: " 12 * tea " becomes "tea"
// and "3*" becomes empty. Four digits do not match, so "1234*tea" stays whole, and of "2*3*tea"
// only the "2*" goes.
QString MenuPaneModel::searchTermOf(const QString& text) {
  static const QRegularExpression prefix(QStringLiteral("^\\s*\\d{1,3}\\s*\\*\\s*"));
  QString out = text;
  out.remove(prefix);
  return out.trimmed();
}

// Accepts exactly one character, either a basic Latin letter or one from the Unicode range 0600 to
// 06FF. That range also holds Arabic digits and signs, and they count as letters here.
bool MenuPaneModel::isTypedLetter(const QString& text) {
  static const QRegularExpression letter(QStringLiteral("^[A-Za-z\\x{0600}-\\x{06FF}]$"));
  return text.size() == 1 && letter.match(text).hasMatch();
}

// Reading the quantity also clears it, so it applies to one add only. The signals go out only when
// there was something to clear.
std::optional<int> MenuPaneModel::takePendingQuantity() {
  const auto q = pendingQuantity_;
  if (q) {
    pendingQuantity_.reset();
    emit pendingQuantityChanged();
    emit searchOpenChanged();
  }
  return q;
}

// ---- Keys ----

bool MenuPaneModel::handleKey(int key, Qt::KeyboardModifiers modifiers, const QString& text, bool autoRepeat,
                              bool textFocused) {
  // Auto-repeat is dropped so that holding F8 starts one payment and holding F6 does not flip the
  // cart back and forth.
  if (autoRepeat || !topRoute_ || !acceptsKeys_) return false;
  const bool shift = modifiers.testFlag(Qt::ShiftModifier);
  switch (key) {
    case Qt::Key_F2:
      openSearch();
      return true;
    case Qt::Key_F8:
      if (till_) till_->startPayment();
      return true;
    case Qt::Key_F6:
      if (till_) shift ? till_->toggleCartHidden() : till_->toggleCartCollapse();
      return true;
    case Qt::Key_F7:
      if (MenuViewPrefs* p = prefs()) shift ? p->togglePlacement(sideFits_) : p->toggleMode();
      return true;
    default:
      break;
  }
  // The function keys above work inside a text field too. From here on the keys belong to the
  // field: Ctrl+Z must undo its text rather than remove a cart line, and digits must not fill the
  // quantity buffer.
  if (textFocused) return false;
  if (key == Qt::Key_Z && (modifiers & (Qt::ControlModifier | Qt::MetaModifier))) {
    if (!till_) return true;
    const auto lines = till_->cartLines();
    // Walks back from the end to the newest line that is not a server line. With lines A, B and a
    // server line C, B is removed. The name is copied first because the notice needs it after the
    // line is gone.
    for (int i = int(lines.size()) - 1; i >= 0; --i) {
      if (lines[size_t(i)].isServerLine) continue;
      const QString name = lines[size_t(i)].name;
      till_->removeCartLine(i);
      AppNotice::info(context_, translate(QStringLiteral("Removed the last item: {}"), {name}));
      break;
    }
    return true;
  }
  if (text.isEmpty()) return false;
  if (letterTimer_->isActive()) {
    // A letter followed at once by another key is not typing into the menu.
    letterTimer_->stop();
    letterPending_.clear();
  } else if (!searchFocused() && isTypedLetter(text)) {
    // The letter is held back until the delay has passed, and only then does the timer's handler
    // append it to the search.
    letterPending_ = text;
    letterTimer_->start(kLetterDelayMs);
  }
  static const QRegularExpression digit(QStringLiteral("^\\d$"));
  if (text.size() == 1 && text[0].unicode() < 128 && digit.match(text).hasMatch()) {
    // Only the last three digits are kept: typing 1, 2, 3, 4 leaves "234".
    digitBuffer_ = (digitBuffer_ + text).right(3);
    return false;
  }
  // A star turns the digits typed before it into a pending quantity: 1, 2, * gives 12. Values
  // below 2 are not taken, so 1, * only empties the buffer and lets the star pass on.
  if (text == QStringLiteral("*") && !digitBuffer_.isEmpty()) {
    const int value = digitBuffer_.toInt();
    digitBuffer_.clear();
    if (value >= 2 && value <= 999) {
      pendingQuantity_ = value;
      emit pendingQuantityChanged();
      emit searchOpenChanged();
      return true;
    }
    return false;
  }
  // Any other text key breaks the run, so 1, x, 2, * gives 2 and not 12.
  digitBuffer_.clear();
  return false;
}

// Reloads when the pane comes back on screen and the last full refresh is missing or at least five
// minutes old. After 299,999 ms it keeps the list, at 300,000 ms it reloads. The time is stored on
// the till, so it outlasts this pane.
void MenuPaneModel::onVisibility(bool onScreen) {
  if (onScreen && !wasOnScreen_ && till_) {
    const qint64 now = Clock::nowMs();
    if (!till_->lastFullRefreshMs || now - *till_->lastFullRefreshMs >= kFullRefreshAfterMs) {
      till_->lastFullRefreshMs = now;
      till_->reloadProducts(searchText_, false);
    }
  }
  // A hidden pane gives up the search focus, so that typing does not go on into a box nobody sees.
  if (!onScreen && wasOnScreen_ && searchFocused()) emit unfocusSearchRequested();
  wasOnScreen_ = onScreen;
}

// ---- Layout ----

void MenuPaneModel::layoutFor(double width, double textScale) {
  laidOutWidth_ = width;
  laidOutScale_ = textScale;
  MenuViewPrefs* p = prefs();
  const bool fits = MenuViewPrefs::sideFits(width, textScale);
  const CategoryPlacement placement = p ? p->effectivePlacement(width, textScale) : CategoryPlacement::top;
  // The rail switch is set before the early return below, so it is passed on even when fit and
  // placement are unchanged.
  if (p) p->setAzRailOn(placement == CategoryPlacement::top);
  if (fits == sideFits_ && placement == placement_) return;
  sideFits_ = fits;
  placement_ = placement;
  emit layoutChanged();
}

int MenuPaneModel::columnsFor(double width) const {
  const CardSize size = prefs() ? prefs()->effectiveCardSize() : CardSize::m;
  return MenuViewPrefs::columnsFor(size, width, 10);
}

// Shares the width left after the gaps of 10 between columns: 430 wide with 4 columns gives (430 -
// 30) / 4 = 100. When the gaps leave nothing, the full width is returned so that a tile's size is
// not negative.
double MenuPaneModel::tileWidthFor(double width) const {
  const int columns = columnsFor(width);
  const double tile = (width - 10.0 * (columns - 1)) / columns;
  return tile > 0 ? tile : width;
}

double MenuPaneModel::tileTextScale(double screenScale) const {
  return MenuViewPrefs::tileTextScale(screenScale, prefs() ? prefs()->effectiveCardSize() : CardSize::m);
}

double MenuPaneModel::tileHeightFor(double tileWidth, double screenScale) const {
  return ProductCellMetrics::tileExtent(tileWidth, tileTextScale(screenScale));
}

// Pictures are left out of the row only in the compact mode. Without preferences the row has
// pictures and size 1, the same fallback size rowPictureSize uses.
double MenuPaneModel::rowHeight(double screenScale) const {
  const MenuViewPrefs* p = prefs();
  const bool pictures = !p || p->effectiveViewMode() != ProductViewMode::compact;
  const int size = p ? int(p->effectiveCardSize()) : 1;
  return ProductCellMetrics::rowExtent(ProductCellMetrics::rowBaseHeight(pictures, size), screenScale);
}

double MenuPaneModel::rowPictureSize() const {
  return ProductCellMetrics::rowPictureSize(prefs() ? int(prefs()->effectiveCardSize()) : 1);
}

// Asks the till to load the first images of the grid in its present order, as many as
// prefetchCountFor works out from the view mode and the area's size.
void MenuPaneModel::prefetchImages(int columns, double areaHeight, double tileHeight) {
  if (!till_) return;
  const ProductViewMode mode = prefs() ? prefs()->effectiveViewMode() : ProductViewMode::cards;
  const QStringList urls = grid_.leadingImages(prefetchCountFor(mode, columns, areaHeight, tileHeight));
  if (!urls.isEmpty()) till_->prefetchImages(urls);
}

// ---- The product area ----

void MenuPaneModel::rebuildProducts() {
  if (!till_) {
    lastShown_ = {};
    lastVertical_.clear();
    applyLetterView();
    setView(SectionsView::skeleton);
    return;
  }
  const MenuCatalogState state = till_->catalogState();
  // In states that do not call for a rebuild the last products and view stay on screen, so the
  // grid does not empty in between.
  if (!sectionsRebuildOn(state)) return;
  const ShownProducts shown = till_->shownProducts();
  SectionsFacts facts;
  facts.state = state;
  facts.hasProductPage = till_->hasProductPage();
  facts.pageHasProducts = till_->pageHasProducts();
  facts.listEmpty = shown.size() == 0;
  facts.categoryFilter = till_->categoryFilter();
  facts.searchText = searchText_;
  // The list and the vertical are stored before applyLetterView runs, because it fills the grid
  // from these members. It can also run later without a catalog change, when only the letter or
  // the mode moved.
  lastShown_ = shown;
  const CacheHelper* store = panePrefs(till_);
  lastVertical_ = store ? VerticalGate::businessVertical(*store) : QStringLiteral("restaurant");
  applyLetterView();
  setView(decideSectionsView(facts));
}

// In letters mode a picked letter that holds products shows only that
// letter's products; otherwise the whole list in letter order with the rail.
// Without an index yet (a large list sorted in a worker) the list shows as
// it is until the index is published.
void MenuPaneModel::applyLetterView() {
  std::optional<ProductsInOrder> order;
  std::shared_ptr<const AlphaIndex> railIndex;
  bool indexing = false;
  MenuViewPrefs* p = prefs();
  if (p && p->lettersOn() && lastShown_.size() > 0) {
    if (const auto index = p->letterIndex()->peek(lastShown_, isArabicUi())) {
      const int slot = p->letterSlot();
      // The slot's range is tested before countOf sees it. A letter without products falls to the
      // branch below, so the pane shows the whole sorted list instead of an empty grid.
      if (slot >= 0 && slot < AlphaIndex::kSlots && index->countOf(slot) > 0) {
        order = *index->sectionOfSlot(slot);
      } else {
        order = index->sorted();
        railIndex = index;
      }
    } else {
      indexing = true;
    }
  }
  // An empty order leaves the list as the till gave it. The rail gets an index only for the whole
  // sorted list, as there is nothing to jump between within a single letter.
  grid_.setProducts(lastShown_, isArabicUi(), lastVertical_, std::move(order));
  rail_.setIndex(railIndex);
  letterSorted_ = railIndex != nullptr;
  letterIndexing_ = indexing;
  // Also when only the rail switch moved.
  emit letterViewChanged();
}

void MenuPaneModel::refreshCounts() {
  if (till_) grid_.setCartCounts(inCartCounts(till_->cartLines()));
}

void MenuPaneModel::setView(SectionsView view) {
  if (view == view_) return;
  view_ = view;
  emit viewChanged();
}

// From the empty-menu view the search term is dropped, so the reload asks for the whole catalog.
// In other views the current search is repeated without its quantity prefix.
void MenuPaneModel::refresh() {
  if (till_) till_->reloadProducts(view_ == SectionsView::emptyMenu ? QString() : searchTermOf(searchText_), true);
}

QString MenuPaneModel::displayNameOf(const Products& product) const {
  return pickLocalizedName(LocalizedNames{product.nameAr, product.name, product.nameEn}, isArabicUi());
}

// A row that no longer exists is ignored. Stock is tested on the tile's own data, so an
// unavailable product is turned down before any full body is loaded.
void MenuPaneModel::tap(int row) {
  const ProductRef product = grid_.productAt(row);
  if (!product) return;
  if (stockFactsOf(*product).unavailable) {
    AppNotice::error(context_, translate(QStringLiteral("This product is not available right now")));
    return;
  }
  runTap(QPointer<MenuPaneModel>(this), product, false);
}

// A long press skips the stock test of tap, because it opens the product's actions instead of
// adding to the cart.
void MenuPaneModel::longPress(int row) {
  const ProductRef product = grid_.productAt(row);
  if (product) runTap(QPointer<MenuPaneModel>(this), product, true);
}

// The model and the product are passed by value because the coroutine can outlive both the caller
// and the pane. Exceptions end here: they are logged, reported and shown as a notice if the model
// still exists.
QCoro::Task<void> MenuPaneModel::runTap(QPointer<MenuPaneModel> self, ProductRef product, bool longPress) {
  const QString id = product->id.value_or(QString());
  QString name;
  try {
    // The name is taken from the tile before the load, so a failed load can still say which
    // product it was. The full body's name replaces it afterwards.
    name = self->displayNameOf(*product);
    ProductRef full = co_await fullProduct(self, product);
    // The pane may have been destroyed during the wait. A null product means that fullProduct has
    // already shown a notice or that another load is under way, so nothing more is said here.
    if (!self || !full) co_return;
    name = self->displayNameOf(*full);
    if (!longPress) {
      self->addProductToCart(full);
      co_return;
    }
    // Customising is offered only where a plain tap would add the product at once and pass over
    // its add-on groups.
    const bool customise = full->hasAddonGroups() && decideTapAction(*full).kind == TapActionKind::instantAdd;
    ProductSheets* sheets = self->till_ ? self->till_->sheets() : nullptr;
    if (!sheets) co_return;
    QPointer<MenuPaneModel> guard = self;
    sheets->openProductActions(self->context_, full, customise, [guard, full, name](bool chosen) {
      if (guard && chosen) guard->openOptionsSheet(full, name, false);
    });
  } catch (const std::exception& e) {
    qWarning("POS product %s failed (%s): %s", longPress ? "long-press" : "tap", qPrintable(id), e.what());
    reportCaught(u"product tap");
    if (self) self->explainTapFailed(name);
  } catch (...) {
    qWarning("POS product %s failed (%s)", longPress ? "long-press" : "tap", qPrintable(id));
    reportCaught(u"product tap");
    if (self) self->explainTapFailed(name);
  }
}

// The large catalog's tiles carry only what the grid shows; a tap acts on
// the full body, loaded once per product at a time.
QCoro::Task<ProductRef> MenuPaneModel::fullProduct(QPointer<MenuPaneModel> self, ProductRef product) {
  std::shared_ptr<LargeCatalog> large = self && self->till_ ? self->till_->largeCatalog() : nullptr;
  if (!large || !large->active()) co_return product;
  const QString id = product->id.value_or(QString());
  if (large->cachedBody(id)) {
    auto cached = co_await large->bodyFor(product);
    co_return cached.first;
  }
  // A second tap during the load yields null, so two quick taps on a product that is not cached
  // add it once.
  if (self->bodyLoading_.contains(id)) co_return ProductRef();
  self->bodyLoading_.insert(id);
  std::pair<std::shared_ptr<Products>, std::optional<BodyMiss>> got;
  try {
    got = co_await large->bodyFor(product);
  } catch (...) {
    // The mark is removed on failure too, or the product would ignore every later tap. The
    // exception goes on to runTap, which tells the user.
    if (self) self->bodyLoading_.remove(id);
    throw;
  }
  if (!self) co_return ProductRef();
  self->bodyLoading_.remove(id);
  if (!got.first) {
    const bool offline = got.second == BodyMiss::offline;
    AppNotice::info(self->context_, translate(offline ? QStringLiteral("No internet connection")
                                                      : QStringLiteral("This product is not available right now")));
    co_return ProductRef();
  }
  co_return got.first;
}

// The price must parse both as a number and as a Decimal and must be finite and not negative. "0"
// passes, while an empty text or "-1" shows the notice and stops the add.
bool MenuPaneModel::hasUsablePrice(const Products& product, const QString& displayName) {
  const QString text = product.price.value_or(QString()).trimmed();
  bool ok = false;
  const double value = text.toDouble(&ok);
  const auto exact = Decimal::parse(text);
  if (ok && exact && std::isfinite(value) && value >= 0) return true;
  const QString notice =
      isArabicUi() ? QStringLiteral("«") + displayName + QStringLiteral("» من غير سعر — ظبط سعره من لوحة المتجر")
                   : QStringLiteral("\"") + displayName + QStringLiteral("\" has no price — set it in the store dashboard");
  AppNotice::info(context_, notice);
  return false;
}

// The price is checked first, before any sheet opens. Low stock only warns and the add goes on.
// What follows depends on decideTapAction, and only instantAdd puts a line in the cart without
// another step.
void MenuPaneModel::addProductToCart(const ProductRef& product) {
  const QString name = displayNameOf(*product);
  if (!hasUsablePrice(*product, name)) return;
  const ProductStock& stock = product->stock.get();
  if (stock.availabilityStatus == QStringLiteral("low") || stock.stockStatus == QStringLiteral("low"))
    AppNotice::warning(context_, translate(QStringLiteral("Low stock: {} servings left"), {servingsLeftText(*product)}));
  const TapAction action = decideTapAction(*product);
  switch (action.kind) {
    case TapActionKind::instantAdd:
      addBaseProduct(*product, name);
      return;
    case TapActionKind::quickPick: {
      // The product and its choices are kept until chooseQuickPick or dismissQuickPick, so a later
      // catalog change does not alter what an index refers to.
      quickPick_ = PendingQuickPick{product, name, action};
      if (action.axis == QuickPickAxis::size) {
        quickPickTitle_ = translate(QStringLiteral("Select size"));
      } else if (action.axis == QuickPickAxis::color) {
        quickPickTitle_ = translate(QStringLiteral("Select color"));
      } else {
        // The title is cleared first, so a group id that matches nothing leaves it empty instead
        // of showing the previous product's title.
        quickPickTitle_.clear();
        for (const ProductAddonGroup& g : product->lists.get().optionGroups)
          if (g.id == action.groupId) quickPickTitle_ = paneLocalName(g.nameAr, g.nameEn, isArabicUi());
      }
      const QString code = till_ ? till_->currencyCode() : QStringLiteral("SAR");
      std::vector<QuickPickRow> rows;
      // Rows follow the order of action.choices and use the position as key, which chooseQuickPick
      // relies on when it gets an index back.
      for (size_t i = 0; i < action.choices.size(); ++i)
        rows.push_back({QString::number(i), action.choices[i].label, quickPickPriceLine(action.choices[i], code)});
      quickPickRows_.replace(rows);
      emit quickPickChanged();
      emit quickPickRequested();
      return;
    }
    case TapActionKind::weightEntry: {
      ProductSheets* sheets = till_ ? till_->sheets() : nullptr;
      if (!sheets) return;
      QPointer<MenuPaneModel> guard(this);
      ProductRef kept = product;
      // The scale's last stable reading starts the sheet when the store weighs with one.
      std::optional<double> live;
      ScaleService* scale = till_->scale();
      // A live weight needs both the scale's own setting and the store profile to allow it.
      // Without a stable reading the sheet opens with no starting weight.
      if (scale && scale->config().enabled && paneCatalogProfile(till_).scaleEnabled)
        if (const auto reading = scale->lastStable()) live = reading->weightKg;
      // The sheet answers later, so the callback keeps its own reference to the product and tests
      // pane and till again. A dismissed sheet gives no weight and adds nothing.
      sheets->openWeightEntry(context_, product, name, live, [guard, kept, name](std::optional<Decimal> kg) {
        if (!guard || !kg || !guard->till_) return;
        // The weight in kg becomes the line's weight in the product's price unit.
        if (auto line = weighedCartLine(*kept, name, *kg, paneCatalogProfile(guard->till_))) {
          const auto mark = guard->cartMark();
          guard->till_->addCartLine(*line);
          guard->updateRunningTotal();
          guard->afterGridAdd(*kept, name, mark);
        }
      });
      return;
    }
    case TapActionKind::fullSheet:
      openOptionsSheet(product, name, true);
      return;
  }
}

void MenuPaneModel::openOptionsSheet(const ProductRef& product, const QString& displayName, bool withScale) {
  (void)withScale;  // no scale service on this build: no live weight
  ProductSheets* sheets = till_ ? till_->sheets() : nullptr;
  if (!sheets) return;
  QPointer<MenuPaneModel> guard(this);
  ProductRef kept = product;
  // The answer comes through addResolvedOptions, the same way a quick pick takes, so both build
  // their cart lines alike. A sheet closed without a result adds nothing.
  sheets->openOptions(context_, product, displayName, std::nullopt,
                      [guard, kept, displayName](std::optional<ProductOptionsResult> result) {
                        if (guard && result) guard->addResolvedOptions(*kept, displayName, *result);
                      });
}

void MenuPaneModel::chooseQuickPick(int index) {
  if (!quickPick_) return;
  // The pick is copied before it is cleared, since the rest of the method needs it. Clearing it
  // first also means that a second call for the same pick does nothing.
  const PendingQuickPick pick = *quickPick_;
  quickPick_.reset();
  emit quickPickChanged();
  QuickPickChoice choice;
  // An index of -2 asks for the extras, which opens the full options sheet. Any other index
  // outside the choices, such as 3 when there are three, closes the pick without adding.
  if (index == -2) choice = QuickPickChoice::extras();
  else if (index >= 0 && index < int(pick.action.choices.size())) choice = pick.action.choices[size_t(index)];
  else return;
  if (choice.isExtras()) {
    openOptionsSheet(pick.product, pick.displayName, false);
    return;
  }
  ProductOptionsResult result;
  if (pick.action.axis == QuickPickAxis::addonGroup) {
    const ProductAddonOption* found = nullptr;
    for (const ProductAddonGroup& g : pick.product->lists.get().optionGroups)
      if (g.id == pick.action.groupId)
        for (const ProductAddonOption& o : g.options)
          if (!found && o.id == choice.id) found = &o;
    // When the chosen option is no longer in its group, the user is told instead of getting a line
    // without it.
    if (!found) {
      explainTapFailed(pick.displayName);
      return;
    }
    result.addons = {*found};
  } else {
    const bool bySize = pick.action.axis == QuickPickAxis::size;
    // Only one of the two ids is filled: a size goes in the last argument, any other choice in the
    // one before it.
    result.variant = VariantPickerLogic::match(pick.product->activeVariants(),
                                               bySize ? std::nullopt : std::optional<QString>(choice.id),
                                               bySize ? std::optional<QString>(choice.id) : std::nullopt);
  }
  addResolvedOptions(*pick.product, pick.displayName, result);
}

void MenuPaneModel::dismissQuickPick() {
  if (!quickPick_) return;
  quickPick_.reset();
  emit quickPickChanged();
}

// Adds one piece at the product's own price with no options. The price text is copied unchanged,
// since hasUsablePrice has already accepted it on the way here.
void MenuPaneModel::addBaseProduct(const Products& product, const QString& displayName) {
  if (!till_) return;
  SelectOrderProductModel line;
  line.productId = product.id.value_or(QString());
  line.name = displayName;
  line.price = product.price.value_or(QString());
  line.initialPrice = line.price;
  line.image = product.tileImage().value_or(QString());
  line.quantity = 1;
  // The mark has to be taken before addCartLine, because it records the cart as it stood without
  // this product. The other grid adds keep the same order.
  const auto mark = cartMark();
  till_->addCartLine(line);
  updateRunningTotal();
  afterGridAdd(product, displayName, mark);
  navTick();
  emit plusOne();
}

// Builds the line from the chosen variant and add-ons. The interface language and the store's
// weight settings are read now and passed along as values.
void MenuPaneModel::addResolvedOptions(const Products& product, const QString& displayName,
                                       const ProductOptionsResult& result) {
  if (!till_) return;
  OptionsLineTexts texts;
  texts.arabic = isArabicUi();
  texts.extrasPrefix = translate(QStringLiteral("Extras"));
  const CatalogProfile profile = paneCatalogProfile(till_);
  texts.profileDefaultUnit = profile.defaultUnit.value_or(QString());
  texts.weightDecimals = WeightUnits::stepDecimals(MoneyToWeight::sheetStep(profile));
  const auto mark = cartMark();
  till_->addCartLine(buildOptionsCartLine(product, displayName, result, texts));
  updateRunningTotal();
  afterGridAdd(product, displayName, mark);
}

// Records product ids and quantities in cart order, leaving out prices and names.
std::vector<std::pair<QString, qint64>> MenuPaneModel::cartMark() const {
  std::vector<std::pair<QString, qint64>> mark;
  for (const SelectOrderProductModel& l : cartLines()) mark.emplace_back(l.productId, l.quantity);
  return mark;
}

// In a pharmacy store a medicine's add goes on to its prescription and batch
// checks, while the pane is still shown.
void MenuPaneModel::afterGridAdd(const Products& product, const QString& displayName,
                                 const std::vector<std::pair<QString, qint64>>& mark) {
  ScanPorts* ports = till_ ? till_->scanPorts() : nullptr;
  if (!ports || !ports->pharmacy() || !context_) return;
  PharmacyAddFacts facts;
  facts.displayName = displayName;
  facts.controlled = product.isControlled.value_or(false);
  facts.prescription = product.requiresPrescription.value_or(false);
  facts.productId = product.id.value_or(QString());
  facts.mark = mark;
  facts.context = context_;
  facts.onlyWhenAdded = true;
  ports->afterPharmacyAdd(facts);
}

// Sums the cart again from its stored lines, with a price that does not parse counting as zero. It
// uses till_ unchecked, so callers test it first and call this right after adding a line.
void MenuPaneModel::updateRunningTotal() {
  Decimal total;
  for (const SelectOrderProductModel& l : till_->cartLines())
    total += Decimal::parse(l.price).value_or(Decimal());
  till_->setRunningCartTotal(total);
}

void MenuPaneModel::explainTapFailed(const QString& displayName) {
  const QString text =
      isArabicUi()
          ? QStringLiteral("مقدرناش نضيف «") + displayName +
                QStringLiteral("» دلوقتي — جرّب تاني، ولو اتكرر راجع الصنف في لوحة المتجر")
          : QStringLiteral("Could not add \"") + displayName +
                QStringLiteral("\" right now — try again; if it repeats, check the item in the store dashboard");
  AppNotice::info(context_, text);
}

}  // namespace vel

namespace vel {

// ---- Scans ----

void MenuPaneModel::navTick() {
  if (NavFeedback* feedback = till_ ? till_->navFeedback() : nullptr) feedback->tick();
}

// Runs on each change of till. The old listener goes before the old pipeline, since its callbacks
// use it. Without scan ports both stay empty, and the signal still goes out because the slow-scan
// state may have ended with the pipeline.
void MenuPaneModel::attachScans() {
  scanListener_.reset();
  scan_.reset();
  ScanPorts* ports = till_ ? till_->scanPorts() : nullptr;
  if (!ports) {
    emit slowScanChanged();
    return;
  }
  // The pipeline works through this model, which gives it the cart, the quantity, the search and
  // the notices. The listener is created after it, so a scan that arrives finds it ready.
  scan_ = std::make_unique<ScanPipeline>(*this, *ports, till_->navFeedback());
  ports->prepareIndex();
  connect(scan_.get(), &ScanPipeline::slowScanChanged, this, &MenuPaneModel::slowScanChanged);
  QPointer<MenuPaneModel> self(this);
  if (HidBarcodeScanner* scanner = ports->scanner())
    scanListener_ = std::make_unique<HidScanListener>(
        *scanner, [self](const QString& code) { if (self) self->scanned(code); },
        [self] { if (self && self->scan_) self->scan_->rejectTooLong(); });
  emit slowScanChanged();
}

void MenuPaneModel::scanned(const QString& code) {
  if (scan_) scan_->scan(code);
}

void MenuPaneModel::barcodeLookup() {
  if (scan_) scan_->barcodeLookup();
  else AppNotice::info(context_, translate(QStringLiteral("menu.scanNotInBuild")));
}

// Unlike setSearchText, this also searches when the text is unchanged, so looking up the same code
// twice reloads twice.
void MenuPaneModel::searchFor(const QString& code) {
  searchText_ = code;
  emit searchTextChanged();
  syncSearchOpen();
  runSearch(code);
}

// A quantity typed in the search box wins over one entered with the star key, and both are used
// up. With 5 pending and 3 parsed from the box, the result is 3, the box is emptied and the 5 is
// dropped. Zero or less becomes 1.
int MenuPaneModel::takeQuantity() {
  int qty = pendingQuantity_.value_or(1);
  if (const std::optional<int> typed = fast_checkout::parseQtyPrefix(searchText_)) {
    qty = *typed;
    searchText_.clear();
    emit searchTextChanged();
    syncSearchOpen();
    runSearch(searchText_);
  }
  takePendingQuantity();
  return qty > 0 ? qty : 1;
}

std::vector<SelectOrderProductModel> MenuPaneModel::cartLines() const {
  return till_ ? till_->cartLines() : std::vector<SelectOrderProductModel>();
}

// Adds a finished line and refreshes the total, without the pharmacy step that adds from the grid
// go through.
void MenuPaneModel::addLine(const SelectOrderProductModel& line) {
  if (!till_) return;
  till_->addCartLine(line);
  updateRunningTotal();
}

void MenuPaneModel::notice(ScanNoticeKind kind, const QString& text) {
  if (kind == ScanNoticeKind::warning) AppNotice::warning(context_, text);
  else AppNotice::info(context_, text);
}

}  // namespace vel
