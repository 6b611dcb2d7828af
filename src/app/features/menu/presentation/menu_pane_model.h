#pragma once
// The sale menu pane: its search (opened by F2, the search button, a typed
// letter or the field itself; debounced; a leading "3*" quantity prefix is
// not searched for), the till's keyboard shortcuts, the quantity typed as
// digits and "*" before a scan, the reload on coming back to the pane, the
// placement of the category bar for the pane's width, and the product
// area's list with its add path: a tap decided by decideTapAction, the
// checks before an add, the quick pick, and the line handed to the live
// cart. What it needs of the till comes through SalePanePorts.
#include <QtCore/QObject>
#include <QtCore/QPointer>
#include <QtCore/QSet>
#include <QtCore/QString>
#include <QtQml/qqmlregistration.h>
#include <QtQuick/QQuickItem>

#include <memory>
#include <optional>

#include "core/state/list_model.h"
#include "features/menu/domain/menu_view_prefs.h"
#include "features/menu/domain/scan_pipeline.h"
#include "features/menu/domain/tap_action.h"
#include "features/menu/presentation/letter_rail_model.h"
#include "features/menu/presentation/product_grid_model.h"
#include "features/menu/presentation/sale_pane_ports.h"

namespace QCoro { template <typename T> class Task; }

namespace vel {

class ClockTimer;

struct QuickPickRow {
  QString key;  // the choice's position
  QString label;
  QString priceLine;
  bool operator==(const QuickPickRow&) const = default;
};

class HidScanListener;

class MenuPaneModel : public QObject, public ScanHost {
  Q_OBJECT
  QML_ELEMENT
  Q_PROPERTY(QObject* till READ tillObject WRITE setTillObject NOTIFY tillChanged)
  Q_PROPERTY(vel::MenuViewPrefs* prefs READ prefs NOTIFY tillChanged)
  // The pane acts on shortcut keys only while the sale page is shown.
  Q_PROPERTY(bool acceptsKeys READ acceptsKeys WRITE setAcceptsKeys NOTIFY acceptsKeysChanged)
  // No dialog or sheet stands over the pane.
  Q_PROPERTY(bool topRoute READ topRoute WRITE setTopRoute NOTIFY topRouteChanged)
  // The item notices are shown from and whose window's keys are watched.
  Q_PROPERTY(QQuickItem* context READ context WRITE setContext NOTIFY contextChanged)
  // The search field's text input.
  Q_PROPERTY(QQuickItem* searchInput READ searchInput WRITE setSearchInput NOTIFY searchInputChanged)
  Q_PROPERTY(QString searchText READ searchText WRITE setSearchText NOTIFY searchTextChanged)
  Q_PROPERTY(bool searchOpen READ searchOpen NOTIFY searchOpenChanged)
  Q_PROPERTY(bool searchExpanded READ searchExpanded NOTIFY searchOpenChanged)
  Q_PROPERTY(int pendingQuantity READ pendingQuantityValue NOTIFY pendingQuantityChanged)
  Q_PROPERTY(bool sideFits READ sideFits NOTIFY layoutChanged)
  // 0 top, 1 side list, 2 side cards: the placement in effect for the width.
  Q_PROPERTY(int placement READ placement NOTIFY layoutChanged)
  Q_PROPERTY(vel::ProductGridModel* products READ products CONSTANT)
  // 0 skeleton, 1 offline, 2 empty menu, 3 no results, 4 products.
  Q_PROPERTY(int view READ viewIndex NOTIFY viewChanged)
  Q_PROPERTY(bool cartPanelHidden READ cartPanelHidden NOTIFY cartPanelChanged)
  Q_PROPERTY(QString quickPickTitle READ quickPickTitle NOTIFY quickPickChanged)
  Q_PROPERTY(bool quickPickExtras READ quickPickExtras NOTIFY quickPickChanged)
  Q_PROPERTY(vel::RowListModel* quickPickChoices READ quickPickChoices CONSTANT)
  // Letters mode: the letter rail beside the list (the whole list in letter
  // order), and whether the letter index is still being built.
  Q_PROPERTY(vel::LetterRailModel* letterRail READ letterRail CONSTANT)
  Q_PROPERTY(bool letterRailShown READ letterRailShown NOTIFY letterViewChanged)
  Q_PROPERTY(bool letterSorted READ letterSorted NOTIFY letterViewChanged)
  Q_PROPERTY(bool letterIndexing READ letterIndexing NOTIFY letterViewChanged)
  // A back-end lookup or signed code check runs (the thin bar on top).
  Q_PROPERTY(bool slowScan READ slowScan NOTIFY slowScanChanged)

 public:
  explicit MenuPaneModel(QObject* parent = nullptr);
  ~MenuPaneModel() override;

  QObject* tillObject() const { return till_.data(); }
  void setTillObject(QObject* till);
  SalePanePorts* till() const { return till_.data(); }
  MenuViewPrefs* prefs() const;
  bool acceptsKeys() const { return acceptsKeys_; }
  void setAcceptsKeys(bool on);
  bool topRoute() const { return topRoute_; }
  void setTopRoute(bool top);
  QQuickItem* context() const { return context_; }
  void setContext(QQuickItem* item);
  QQuickItem* searchInput() const { return searchInput_; }
  void setSearchInput(QQuickItem* item);

  QString searchText() const { return searchText_; }
  // The field's edit: the text, then the debounced search.
  void setSearchText(const QString& text);
  bool searchOpen() const { return searchOpen_; }
  bool searchExpanded() const { return searchOpen_ || pendingQuantity_.has_value(); }
  std::optional<int> pendingQuantity() const { return pendingQuantity_; }
  int pendingQuantityValue() const { return pendingQuantity_.value_or(0); }
  // The scan path takes the quantity for the next product it adds.
  std::optional<int> takePendingQuantity();
  bool sideFits() const { return sideFits_; }
  int placement() const { return int(placement_); }
  ProductGridModel* products() { return &grid_; }
  SectionsView view() const { return view_; }
  int viewIndex() const { return int(view_); }
  bool cartPanelHidden() const { return till_ && till_->cartPanelHidden(); }
  LetterRailModel* letterRail() { return &rail_; }
  bool letterRailShown() const { return letterSorted_ && prefs() && prefs()->azRailOn(); }
  bool letterSorted() const { return letterSorted_; }
  bool letterIndexing() const { return letterIndexing_; }

  // ---- Search ----
  Q_INVOKABLE void openSearch();
  // The field's focus or text changed.
  Q_INVOKABLE void syncSearchOpen();
  // The search field gets the focus back when the search is open.
  Q_INVOKABLE void refocusSearch();
  // Debounced by 150 ms; a leading "3*" is not searched for.
  Q_INVOKABLE void runSearch(const QString& text);
  // The search text without its quantity prefix, trimmed.
  static QString searchTermOf(const QString& text);
  static bool isTypedLetter(const QString& text);

  // ---- Keys ----
  // One hardware key; true when the pane handled it. textFocused: an
  // editable text has the keyboard focus.
  bool handleKey(int key, Qt::KeyboardModifiers modifiers, const QString& text, bool autoRepeat, bool textFocused);

  // ---- Layout ----
  // Records whether the side rail fits the width and sets the placement
  // (and whether the in-grid letter rail may show).
  Q_INVOKABLE void layoutFor(double width, double textScale);
  Q_INVOKABLE int columnsFor(double width) const;
  Q_INVOKABLE double tileWidthFor(double width) const;
  Q_INVOKABLE double tileHeightFor(double tileWidth, double screenScale) const;
  Q_INVOKABLE double tileTextScale(double screenScale) const;
  Q_INVOKABLE double rowHeight(double screenScale) const;
  Q_INVOKABLE double rowPictureSize() const;
  // Queues the pictures of what the first screen of the product area shows
  // (by the effective view) for download while idle.
  Q_INVOKABLE void prefetchImages(int columns, double areaHeight, double tileHeight);

  // ---- Products ----
  // Pull to refresh and the empty menu's refresh.
  Q_INVOKABLE void refresh();
  Q_INVOKABLE void tap(int row);
  Q_INVOKABLE void longPress(int row);
  Q_INVOKABLE void chooseQuickPick(int index);
  Q_INVOKABLE void dismissQuickPick();
  QString quickPickTitle() const { return quickPickTitle_; }
  bool quickPickExtras() const { return quickPick_ && quickPick_->action.offersExtras; }
  RowListModel* quickPickChoices() { return &quickPickRows_; }
  bool quickPickOpen() const { return quickPick_.has_value(); }
  bool bodyLoading(const QString& productId) const { return bodyLoading_.contains(productId); }

  // The visibility of the sale page changed (the screen's SaleTabVisibility).
  void onVisibility(bool onScreen);

  // ---- Scans ----
  // A code from the keyboard-wedge scanner (the pane's scan listener).
  void scanned(const QString& code);
  // The barcode button: the manual lookup.
  Q_INVOKABLE void barcodeLookup();
  bool slowScan() const { return scan_ && scan_->slowScan(); }
  ScanPipeline* scanPipeline() const { return scan_.get(); }

  // ScanHost
  bool onScreen() const override { return acceptsKeys_; }
  bool searchFocused() const override;
  void searchFor(const QString& code) override;
  int takeQuantity() override;
  std::vector<SelectOrderProductModel> cartLines() const override;
  void addLine(const SelectOrderProductModel& line) override;
  void notice(ScanNoticeKind kind, const QString& text) override;
  QString displayNameOf(const Products& product) const override;

  bool eventFilter(QObject* watched, QEvent* event) override;

 signals:
  void tillChanged();
  void acceptsKeysChanged();
  void topRouteChanged();
  void contextChanged();
  void searchInputChanged();
  void searchTextChanged();
  void searchOpenChanged();
  void pendingQuantityChanged();
  void layoutChanged();
  void viewChanged();
  void cartPanelChanged();
  void quickPickChanged();
  void slowScanChanged();
  void letterViewChanged();
  // The view asks for the search field's focus.
  void focusSearchRequested();
  void unfocusSearchRequested();
  // The popover opens with quickPickTitle, the choices and the extras flag.
  void quickPickRequested();
  // The "+1" badge of an instant add.
  void plusOne();
  // The list goes back to its first row.
  void scrollTopRequested();

 private:
  struct PendingQuickPick {
    ProductRef product;
    QString displayName;
    TapAction action;
  };
  static QCoro::Task<void> runTap(QPointer<MenuPaneModel> self, ProductRef product, bool longPress);
  static QCoro::Task<ProductRef> fullProduct(QPointer<MenuPaneModel> self, ProductRef product);
  std::vector<std::pair<QString, qint64>> cartMark() const;
  void afterGridAdd(const Products& product, const QString& displayName,
                    const std::vector<std::pair<QString, qint64>>& mark);
  void addProductToCart(const ProductRef& product);
  bool hasUsablePrice(const Products& product, const QString& displayName);
  void addBaseProduct(const Products& product, const QString& displayName);
  void addResolvedOptions(const Products& product, const QString& displayName, const ProductOptionsResult& result);
  void openOptionsSheet(const ProductRef& product, const QString& displayName, bool withScale);
  void explainTapFailed(const QString& displayName);
  void updateRunningTotal();
  void rebuildProducts();
  // The shown list as letters mode orders it.
  void applyLetterView();
  void refreshCounts();
  void setView(SectionsView view);
  void watchWindow();
  void setSearchOpen(bool open);
  void attachScans();
  // The till's navigation click, when it has one.
  void navTick();

  QPointer<SalePanePorts> till_;
  QList<QMetaObject::Connection> tillLinks_;
  QList<QMetaObject::Connection> prefsLinks_;
  QPointer<QQuickItem> context_;
  QPointer<QQuickItem> searchInput_;
  QPointer<QWindow> watchedWindow_;
  bool acceptsKeys_ = true;
  bool wasOnScreen_ = true;
  bool topRoute_ = true;
  QString searchText_;
  bool searchOpen_ = false;
  std::optional<int> pendingQuantity_;
  QString digitBuffer_;
  ClockTimer* letterTimer_ = nullptr;
  QString letterPending_;
  ClockTimer* searchDebounce_ = nullptr;
  QString searchPending_;
  bool sideFits_ = false;
  double laidOutWidth_ = 0;
  double laidOutScale_ = 1;
  CategoryPlacement placement_ = CategoryPlacement::top;
  ProductGridModel grid_;
  ShownProducts lastShown_;
  QString lastVertical_;
  LetterRailModel rail_;
  bool letterSorted_ = false;
  bool letterIndexing_ = false;
  SectionsView view_ = SectionsView::skeleton;
  QSet<QString> bodyLoading_;
  std::optional<PendingQuickPick> quickPick_;
  QString quickPickTitle_;
  ListModel<QuickPickRow> quickPickRows_;
  std::unique_ptr<ScanPipeline> scan_;
  std::unique_ptr<HidScanListener> scanListener_;
};

}  // namespace vel
