#pragma once
// The orders screen over the till's orders list: the grid's cards (one row
// per shown order, keyed by its id, so a changed order or a selection flip
// redraws only its own card), the grid's case (skeleton, cards, an empty
// state) with its footer and offline banner, the status chips and scope
// lines, the top bar's search (the loaded list at once, the back end by
// number 300 ms after the last key) and filters label, the selection with
// the side panel's details form from 900 wide, and the age clock that
// ticks every 30 s on the till's clock. QML makes it: OrdersScreenModel {
// till: OrdersScreenTill }; without a till it shows the skeleton.
#include <QtCore/QObject>
#include <QtCore/QPointer>
#include <QtCore/QSet>
#include <QtQml/qqmlregistration.h>

#include <memory>
#include <optional>

#include "core/state/list_model.h"
#include "core/time/clock.h"
#include "features/delivery/presentation/delivery_settings_cubit.h"
#include "features/orders/presentation/orders_list_state.h"
#include "features/orders/presentation/screen/order_card_row.h"
#include "features/orders/presentation/screen/orders_screen_till.h"

namespace vel {

class OrderDetailsDialog;

struct OrdersChipRow {
  QString key;  // the bucket's index, or "approval"
  QString label;
  QString count;  // "" for none, "999+" above 999
  bool selected = false;
  bool attention = false;
  bool operator==(const OrdersChipRow&) const = default;
};

// The count badge of a chip: none below 1, "999+" above 999.
QString ordersChipCount(std::optional<int> count);

// What the grid shows besides its cards; the view follows it.
struct OrdersGridFacts {
  QString phase = QStringLiteral("skeleton");  // "skeleton", "cards", "empty", "bar"
  QString emptyKind;  // "nothing", "noResults", "offline", "denied"
  QString emptyIcon, emptyTitle, emptySubtitle, emptyButton;
  bool refreshing = false;
  bool loadingMore = false;
  bool loading = false;
  QString offlineBanner;
  QString footer;
  QString filtersLabel;
  bool filtersActive = false;
  QString scopeLabel;
  bool historyLine = false;
  QString staleText;
  bool operator==(const OrdersGridFacts&) const = default;
};
OrdersGridFacts ordersGridFactsOf(const OrdersListState& state, bool historyScoped);

class OrdersScreenModel : public QObject {
  Q_OBJECT
  QML_ELEMENT
  Q_PROPERTY(vel::OrdersScreenTill* till READ till WRITE setTill NOTIFY tillChanged)
  Q_PROPERTY(vel::RowListModel* cards READ cards CONSTANT)
  Q_PROPERTY(vel::RowListModel* chips READ chips CONSTANT)
  Q_PROPERTY(bool wide READ wide WRITE setWide NOTIFY selectionChanged)
  Q_PROPERTY(QString selectedId READ selectedId NOTIFY selectionChanged)
  Q_PROPERTY(QObject* panel READ panel NOTIFY selectionChanged)
  Q_PROPERTY(QString searchText READ searchText NOTIFY searchTextChanged)
  Q_PROPERTY(bool deliveryTab READ deliveryTab NOTIFY deliveryTabChanged)
  // The delivery board reads the settings of this screen's holder.
  Q_PROPERTY(QObject* deliverySettings READ deliverySettings NOTIFY tillChanged)
  Q_PROPERTY(QString phase READ phase NOTIFY factsChanged)
  Q_PROPERTY(QString emptyKind READ emptyKind NOTIFY factsChanged)
  Q_PROPERTY(QString emptyIcon READ emptyIcon NOTIFY factsChanged)
  Q_PROPERTY(QString emptyTitle READ emptyTitle NOTIFY factsChanged)
  Q_PROPERTY(QString emptySubtitle READ emptySubtitle NOTIFY factsChanged)
  Q_PROPERTY(QString emptyButton READ emptyButton NOTIFY factsChanged)
  Q_PROPERTY(bool refreshing READ refreshing NOTIFY factsChanged)
  Q_PROPERTY(bool loadingMore READ loadingMore NOTIFY factsChanged)
  Q_PROPERTY(bool loading READ loading NOTIFY factsChanged)
  Q_PROPERTY(QString offlineBanner READ offlineBanner NOTIFY factsChanged)
  Q_PROPERTY(QString footer READ footer NOTIFY factsChanged)
  Q_PROPERTY(QString filtersLabel READ filtersLabel NOTIFY factsChanged)
  Q_PROPERTY(bool filtersActive READ filtersActive NOTIFY factsChanged)
  Q_PROPERTY(QString scopeLabel READ scopeLabel NOTIFY factsChanged)
  Q_PROPERTY(bool historyLine READ historyLine NOTIFY factsChanged)
  Q_PROPERTY(QString staleText READ staleText NOTIFY factsChanged)

 public:
  static constexpr qint64 kSearchDebounceMs = 300;
  static constexpr qint64 kAgeTickMs = 30000;
  static constexpr int kPanelFromWidth = 900;

  explicit OrdersScreenModel(QObject* parent = nullptr);
  ~OrdersScreenModel() override;

  OrdersScreenTill* till() const { return till_; }
  void setTill(OrdersScreenTill* till);
  RowListModel* cards() { return &cards_; }
  RowListModel* chips() { return &chips_; }
  const ListModel<OrderCardRow>& cardRows() const { return cards_; }
  const ListModel<OrdersChipRow>& chipRows() const { return chips_; }
  bool wide() const { return wide_; }
  void setWide(bool wide);
  QString selectedId() const { return selected_.value_or(QString()); }
  QObject* panel() const;
  QString searchText() const { return search_; }
  bool deliveryTab() const;
  QObject* deliverySettings() const { return delivery_.get(); }
  const OrdersGridFacts& facts() const { return facts_; }
  QString phase() const { return facts_.phase; }
  QString emptyKind() const { return facts_.emptyKind; }
  QString emptyIcon() const { return facts_.emptyIcon; }
  QString emptyTitle() const { return facts_.emptyTitle; }
  QString emptySubtitle() const { return facts_.emptySubtitle; }
  QString emptyButton() const { return facts_.emptyButton; }
  bool refreshing() const { return facts_.refreshing; }
  bool loadingMore() const { return facts_.loadingMore; }
  bool loading() const { return facts_.loading; }
  QString offlineBanner() const { return facts_.offlineBanner; }
  QString footer() const { return facts_.footer; }
  QString filtersLabel() const { return facts_.filtersLabel; }
  bool filtersActive() const { return facts_.filtersActive; }
  QString scopeLabel() const { return facts_.scopeLabel; }
  bool historyLine() const { return facts_.historyLine; }
  QString staleText() const { return facts_.staleText; }

  // The grid's columns for the width the screen gives it: (width - 24) / 270,
  // 1 to 3.
  Q_INVOKABLE static int columnsFor(double width);
  // After the screen's first frame: page 1 again.
  Q_INVOKABLE void entered();
  // A card's tap: selects (or unselects) it from 900 wide, else the dialog.
  Q_INVOKABLE void open(const QString& orderId);
  Q_INVOKABLE void approve(const QString& orderId);
  Q_INVOKABLE void collect(const QString& orderId);
  // A card's "Print ticket": one paper kitchen copy of the order at a time.
  Q_INVOKABLE void printKitchen(const QString& orderId);
  Q_INVOKABLE void closePanel();
  Q_INVOKABLE void refresh();
  Q_INVOKABLE void loadMore();
  // The search field.
  Q_INVOKABLE void typed(const QString& text);
  Q_INVOKABLE void submitSearch();
  Q_INVOKABLE void clearSearch();
  // The chips and scope lines.
  Q_INVOKABLE void chipTapped(const QString& key);
  Q_INVOKABLE void resetDate();
  Q_INVOKABLE void showOlder();
  // The no-results state's clear: no search, default filters.
  Q_INVOKABLE void clearAll();
  Q_INVOKABLE static QString toneInk(const QString& tone, bool dark) { return orderToneInk(tone, dark); }
  Q_INVOKABLE static QString toneFill(const QString& tone, bool dark) { return orderToneFill(tone, dark); }

 signals:
  void tillChanged();
  void deliveryTabChanged();
  void selectionChanged();
  void searchTextChanged();
  void factsChanged();

 private:
  void follow();
  // The field empties and the list's local search with it.
  void dropSearch();
  void select(std::optional<QString> id);
  void syncPanel();
  void tick();
  void firePendingSearch();
  static QCoro::Task<void> runKitchenPrint(KitchenTicketParts parts, Orders order, QPointer<OrdersScreenModel> screen,
                                           QString orderId);

  QPointer<OrdersScreenTill> till_;
  QMetaObject::Connection listChanges_;
  QMetaObject::Connection kitchenChanges_;
  // The screen's own delivery settings, loaded when it gets its till.
  std::unique_ptr<DeliverySettingsCubit> delivery_;
  // The cards whose kitchen ticket this screen prints now.
  QSet<QString> kitchenPrints_;
  ListModel<OrderCardRow> cards_;
  ListModel<OrdersChipRow> chips_;
  OrdersGridFacts facts_;
  bool wide_ = false;
  std::optional<QString> selected_;
  QPointer<OrderDetailsDialog> panel_;
  QString search_;
  std::optional<QString> lastOrderIdSearch_;
  ClockTimer searchTimer_;
  ClockTimer ageClock_;
};

}  // namespace vel
