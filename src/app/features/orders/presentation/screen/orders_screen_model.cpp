/*
 * Turns the orders list's state into what the screen shows: card rows, bucket chips and one set of
 * facts for banners, footers and empty states. follow() is the centre: list changes, kitchen
 * presence, a new language, the age clock and selection changes lead to it, and it rebuilds the
 * rows from the current state. User actions mostly go the other way, to the till's list or ports,
 * and come back as a state change. The search field and the list's order-id search are kept in
 * step through lastOrderIdSearch_. In the wide layout a selected order also owns an embedded
 * details panel, managed by syncPanel().
 */
#include "features/orders/presentation/screen/orders_screen_model.h"

#include <QCoroTask>
#include <QtCore/QTimer>

#include <cmath>

#include "core/i18n/app_i18n.h"
#include "features/orders/presentation/details/order_details_dialog.h"
#include "features/orders/presentation/orders_list_cubit.h"

namespace vel {
namespace {

// The chips appear in this order. Their keys are the enum values, not positions here, so
// reordering this array does not change what a tap selects.
constexpr OrderBucket kChipBuckets[] = {OrderBucket::open,  OrderBucket::fresh, OrderBucket::preparing,
                                        OrderBucket::ready, OrderBucket::awaitingPayment, OrderBucket::done,
                                        OrderBucket::cancelled};

QString screenText(const char* key, const QStringList& args = {}) { return translate(QString::fromLatin1(key), args); }

// Tells an empty result caused by narrowing from a list that has nothing in it. The first gets a
// button to clear the filters, the second does not. Searches of spaces alone do not count.
bool filteredList(const OrdersListState& s)
{
  return !s.localSearch.trimmed().isEmpty() || !s.filters.orderIdSearch.value_or(QString()).trimmed().isEmpty() ||
         s.filters.hasActiveFilters() || s.filters.pendingApprovalOnly;
}

// A range of one day shows that day once. Filters that give no range fall back to the general word
// for a custom one.
QString rangeLabel(const OrderFilters& f)
{
  const auto range = f.dateRange();
  if (!range) return screenText("ordersScreen.scope.custom");
  if (range->first == range->second) return range->first;
  return range->first + QStringLiteral(" → ") + range->second;
}

}  // namespace

// Unknown, zero and negative counts show nothing. 999 is written out, and 1000 becomes "999+".
QString ordersChipCount(std::optional<int> count)
{
  if (!count || *count < 1) return QString();
  if (*count > 999) return QStringLiteral("999+");
  return QString::number(*count);
}

// Works from its arguments and reads no model members. The order of the branches decides the
// phase: first load, then rows, then failure, then a refresh with no rows, then a plain empty
// list. Rows come before failure so that a failed refresh keeps the cards on screen.
OrdersGridFacts ordersGridFactsOf(const OrdersListState& s, bool historyScoped)
{
  OrdersGridFacts f;
  const bool firstLoad = s.isFirstLoad();
  const std::size_t shown = s.visibleRows().size();
  const bool failed = s.status == OrdersListStatus::failure;
  const bool filtered = filteredList(s);
  const bool today = s.filters.datePreset == OrderDatePreset::today;
  f.loading = s.status == OrdersListStatus::loading;
  f.refreshing = f.loading && !firstLoad;
  f.loadingMore = s.status == OrdersListStatus::loadingMore;
  // Without a known last page the end is not assumed. Page 3 of 3 has reached it, page 2 of 3 has
  // not.
  const bool reachedEnd = s.lastPage && s.currentPage >= *s.lastPage;

  if (firstLoad) {
    f.phase = QStringLiteral("skeleton");
  } else if (shown > 0) {
    f.phase = QStringLiteral("cards");
    // Cards remain from an earlier load, so the error becomes a banner, with the local time of the
    // last load when it is known.
    if (s.errorMessage) {
      f.offlineBanner = s.lastLoadedAt ? screenText("ordersScreen.offlineSince", {s.lastLoadedAt->toLocalTime().toString(QStringLiteral("HH:mm"))})
                                       : screenText("ordersScreen.offlineNow");
    }
    if (f.loadingMore)
      f.footer = screenText("ordersScreen.footer.more");
    else if (today && s.filters.bucket == OrderBucket::open && !filtered && (reachedEnd || shown < 50))
      f.footer = screenText("ordersScreen.footer.todayAll");
    else if (reachedEnd && shown >= 9)
      f.footer = screenText("ordersScreen.footer.all");
  } else if (failed || (s.errorMessage && !s.lastLoadedAt)) {
    f.phase = QStringLiteral("empty");
    const bool denied = s.accessDenied;
    f.emptyKind = denied ? QStringLiteral("denied") : QStringLiteral("offline");
    f.emptyIcon = denied ? QStringLiteral("lock") : QStringLiteral("cloud-off");
    f.emptyTitle = screenText(denied ? "ordersScreen.empty.deniedTitle" : "ordersScreen.empty.offlineTitle");
    // When access is denied the message from the state is shown as the explanation; the offline
    // case has a fixed hint.
    f.emptySubtitle = denied ? s.errorMessage.value_or(QString()).trimmed() : screenText("ordersScreen.empty.offlineHint");
    f.emptyButton = screenText("ordersScreen.retry");
  } else if (f.refreshing) {
    f.phase = QStringLiteral("bar");
  } else {
    f.phase = QStringLiteral("empty");
    if (filtered) {
      f.emptyKind = QStringLiteral("noResults");
      f.emptyIcon = QStringLiteral("search-off");
      f.emptyTitle = screenText("ordersScreen.empty.noResults");
      f.emptySubtitle = screenText("ordersScreen.empty.noResultsHint");
      f.emptyButton = screenText("ordersScreen.clearFilters");
    } else {
      f.emptyKind = QStringLiteral("nothing");
      f.emptyIcon = QStringLiteral("receipt");
      if (s.filters.bucket == OrderBucket::open) {
        f.emptyTitle = screenText("ordersScreen.empty.noOpen");
        f.emptySubtitle = screenText("ordersScreen.empty.noOpenHint");
      } else {
        f.emptyTitle = screenText(today ? "ordersScreen.empty.noneToday" : "ordersScreen.empty.none",
                                  {orderBucketLabel(s.filters.bucket)});
      }
    }
  }

  const int active = s.filters.activeFilterCount();
  f.filtersActive = active > 0;
  f.filtersLabel = active > 0 ? screenText("ordersScreen.filtersCount", {QString::number(active)})
                              : screenText("ordersScreen.filters");
  // Today is the normal scope and leaves the label empty, so a label appears only when the list
  // shows other days.
  switch (s.filters.datePreset) {
    case OrderDatePreset::today: break;
    case OrderDatePreset::yesterday: f.scopeLabel = screenText("ordersScreen.scope.yesterday"); break;
    case OrderDatePreset::last7: f.scopeLabel = screenText("ordersScreen.scope.last7"); break;
    case OrderDatePreset::older: f.scopeLabel = screenText("ordersScreen.scope.older"); break;
    case OrderDatePreset::custom: f.scopeLabel = rangeLabel(s.filters); break;
  }
  f.historyLine = historyScoped;
  // The reminder of older open orders is limited to the today view.
  const int stale = today ? s.staleOpenCount : 0;
  if (stale > 0) f.staleText = screenText("ordersScreen.stale", {QString::number(stale)});
  return f;
}

// Sets up the list models and the two timers. The first function of each list gives the row's key,
// and the strings are the role names QML reads. The models need distinct keys, which is why
// follow() fills in an empty order id.
OrdersScreenModel::OrdersScreenModel(QObject* parent)
    : QObject(parent),
      cards_([](const OrderCardRow& r) { return r.orderId; },
             {{"orderId", [](const OrderCardRow& r) { return QVariant(r.orderId); }},
              {"orderNo", [](const OrderCardRow& r) { return QVariant(r.orderNo); }},
              {"dayTag", [](const OrderCardRow& r) { return QVariant(r.dayTag); }},
              {"demo", [](const OrderCardRow& r) { return QVariant(r.demo); }},
              {"age", [](const OrderCardRow& r) { return QVariant(r.age); }},
              {"pillText", [](const OrderCardRow& r) { return QVariant(r.pillText); }},
              {"pillTone", [](const OrderCardRow& r) { return QVariant(r.pillTone); }},
              {"typeIcon", [](const OrderCardRow& r) { return QVariant(r.typeIcon); }},
              {"meta", [](const OrderCardRow& r) { return QVariant(r.meta); }},
              {"slip", [](const OrderCardRow& r) { return QVariant(r.slip); }},
              {"itemsText", [](const OrderCardRow& r) { return QVariant(r.itemsText); }},
              {"moreTag", [](const OrderCardRow& r) { return QVariant(r.moreTag); }},
              {"contextText", [](const OrderCardRow& r) { return QVariant(r.contextText); }},
              {"contextTone", [](const OrderCardRow& r) { return QVariant(r.contextTone); }},
              {"contextIcon", [](const OrderCardRow& r) { return QVariant(r.contextIcon); }},
              {"printKitchen", [](const OrderCardRow& r) { return QVariant(r.printKitchen); }},
              {"kitchenPrinting", [](const OrderCardRow& r) { return QVariant(r.kitchenPrinting); }},
              {"total", [](const OrderCardRow& r) { return QVariant(r.total); }},
              {"cancelled", [](const OrderCardRow& r) { return QVariant(r.cancelled); }},
              {"payText", [](const OrderCardRow& r) { return QVariant(r.payText); }},
              {"payTone", [](const OrderCardRow& r) { return QVariant(r.payTone); }},
              {"payCheck", [](const OrderCardRow& r) { return QVariant(r.payCheck); }},
              {"quick", [](const OrderCardRow& r) { return QVariant(r.quick); }},
              {"arrived", [](const OrderCardRow& r) { return QVariant(r.arrived); }},
              {"selected", [](const OrderCardRow& r) { return QVariant(r.selected); }}}),
      chips_([](const OrdersChipRow& r) { return r.key; },
             {{"key", [](const OrdersChipRow& r) { return QVariant(r.key); }},
              {"label", [](const OrdersChipRow& r) { return QVariant(r.label); }},
              {"count", [](const OrdersChipRow& r) { return QVariant(r.count); }},
              {"selected", [](const OrdersChipRow& r) { return QVariant(r.selected); }},
              {"attention", [](const OrdersChipRow& r) { return QVariant(r.attention); }}})
{
  // Single shot: each keystroke restarts it, so it fires once after typing pauses.
  searchTimer_.setSingleShot(true);
  searchTimer_.setInterval(kSearchDebounceMs);
  connect(&searchTimer_, &ClockTimer::timeout, this, [this] { firePendingSearch(); });
  // This one repeats, because the ages on the cards grow even when the list itself does not
  // change. Until a till is set its ticks do nothing, as follow() returns early.
  ageClock_.setInterval(kAgeTickMs);
  connect(&ageClock_, &ClockTimer::timeout, this, [this] { tick(); });
  ageClock_.start();
  // The cards, chips and states carry their words: a new language words them again.
  connect(&I18n::instance(), &I18n::revisionChanged, this, [this] { follow(); });
}

OrdersScreenModel::~OrdersScreenModel()
{
  searchTimer_.stop();
  ageClock_.stop();
  // Deleted at once, while the members that its closed handler reads still exist.
  if (panel_) delete panel_.data();
  if (delivery_) delivery_->close();
}

// Moves the model from one till to another. The old connections and delivery settings are dropped
// before the new ones are made; otherwise the previous till's list would go on triggering
// follow().
void OrdersScreenModel::setTill(OrdersScreenTill* till)
{
  if (till_ == till) return;
  QObject::disconnect(listChanges_);
  QObject::disconnect(kitchenChanges_);
  if (delivery_) delivery_->close();
  delivery_.reset();
  till_ = till;
  if (till_) {
    // The settings at hand first, then the back end's.
    delivery_ = std::make_unique<DeliverySettingsCubit>(till_->ports().deliveryRepository(),
                                                        till_->ports().capabilities());
    // Connected before load(), so a change made during the load is not missed.
    connect(delivery_.get(), &CubitBase::stateChanged, this, &OrdersScreenModel::deliveryTabChanged);
    delivery_->load();
    listChanges_ = connect(&till_->list(), &OrdersListCubit::stateChanged, this, [this] { follow(); });
    kitchenChanges_ = connect(till_, &OrdersScreenTill::kitchenPresenceChanged, this, [this] { follow(); });
    // The field takes over the search the list already has. Both members are set together, so the
    // follow() below sees no outside change.
    search_ = till_->list().state().filters.orderIdSearch.value_or(QString());
    lastOrderIdSearch_ = till_->list().state().filters.orderIdSearch;
  }
  emit tillChanged();
  emit deliveryTabChanged();
  emit searchTextChanged();
  follow();
}

bool OrdersScreenModel::deliveryTab() const
{
  return till_ && delivery_ && delivery_->deliveryVisible(till_->ports().deliveryTab());
}

QObject* OrdersScreenModel::panel() const { return panel_.data(); }

// Takes 24 off the width and gives each column 270, kept between 1 and 3. A width of 600 gives 576
// / 270, so 2 columns; 200 would give 0 and becomes 1; 1200 would give 4 and becomes 3. Infinity
// and NaN are caught first, because converting them to int is undefined.
int OrdersScreenModel::columnsFor(double width)
{
  if (!std::isfinite(width)) return 1;
  const int columns = int(std::floor((width - 24) / 270.0));
  return columns < 1 ? 1 : columns > 3 ? 3 : columns;
}

// Rebuilds cards, chips and facts from the current state, and can be called at any time. Without a
// till it leaves everything as it is.
void OrdersScreenModel::follow()
{
  if (!till_) return;
  const OrdersListState& s = till_->list().state();

  // The search field follows a change of the order-id search made elsewhere
  // (the filters sheet's clear), never the bar's own.
  if (s.filters.orderIdSearch != lastOrderIdSearch_) {
    // Stored before the calls below, so that if clearing the local search leads back into
    // follow(), this block does not run a second time.
    lastOrderIdSearch_ = s.filters.orderIdSearch;
    const QString wanted = s.filters.orderIdSearch.value_or(QString()).trimmed();
    if (search_.trimmed() != wanted) {
      // A term still waiting in the timer would otherwise be sent after the outside change and
      // undo it.
      searchTimer_.stop();
      search_ = wanted;
      emit searchTextChanged();
      if (wanted.isEmpty()) till_->list().setLocalSearch(QString());
    }
  }

  OrderCardContext context;
  context.arabic = isArabicUi();
  context.kitchenScreens = till_->ports().kitchenScreens();
  // Unreachable has meaning only where kitchen screens are in use.
  context.kitchenUnreachable = context.kitchenScreens && till_->ports().kitchenUnreachable();
  context.currencyCode = till_->ports().currencyCode();
  context.now = Clock::now();
  std::vector<OrderCardRow> rows;
  const std::vector<const Orders*> shown = s.visibleRows();
  rows.reserve(shown.size());
  for (const Orders* o : shown) {
    // The highlight belongs to the wide layout, where the panel stands beside the list. In the
    // narrow one a kept selection is not shown.
    context.selected = wide_ && selected_ && o->id == selected_;
    OrderCardRow row = OrderCardRow::of(*o, context);
    // An order without an id gets a key from its position, so the fourth card becomes "#row-3" and
    // does not clash with another row lacking an id.
    if (row.orderId.isEmpty()) row.orderId = QStringLiteral("#row-") + QString::number(rows.size());
    row.kitchenPrinting = row.printKitchen && kitchenPrints_.contains(row.orderId);
    rows.push_back(std::move(row));
  }
  cards_.replace(std::move(rows));

  std::vector<OrdersChipRow> chips;
  for (OrderBucket b : kChipBuckets) {
    OrdersChipRow chip;
    chip.key = QString::number(int(b));
    chip.label = orderBucketLabel(b);
    // The open chip has its own total. For the other buckets a missing count passes through as
    // unknown and leaves the chip without a number.
    chip.count = ordersChipCount(b == OrderBucket::open ? s.openCount()
                                 : s.bucketCounts.contains(b) ? std::optional<int>(s.bucketCounts.value(b))
                                                              : std::nullopt);
    // The approval view takes the highlight away from the bucket chips, although the bucket
    // underneath is still set.
    chip.selected = s.filters.bucket == b && !s.filters.pendingApprovalOnly;
    chips.push_back(std::move(chip));
  }
  // The chip stays while its filter is on, even at a count of zero, so that it can be tapped again
  // to leave that view.
  if (s.pendingApprovalCount > 0 || s.filters.pendingApprovalOnly) {
    OrdersChipRow chip;
    chip.key = QStringLiteral("approval");
    chip.label = screenText("ordersScreen.chip.approval");
    chip.count = ordersChipCount(s.pendingApprovalCount);
    chip.selected = s.filters.pendingApprovalOnly;
    chip.attention = true;
    chips.push_back(std::move(chip));
  }
  chips_.replace(std::move(chips));

  OrdersGridFacts facts = ordersGridFactsOf(s, till_->ports().historyScoped());
  // Announced only on a real difference, so the regular ticks do not make QML evaluate the same
  // facts again.
  if (!(facts == facts_)) {
    facts_ = std::move(facts);
    emit factsChanged();
  }

  // A selected order that left the list closes the panel, after the frame.
  if (selected_ && !s.orderById(*selected_)) {
    const QString gone = *selected_;
    // select() calls follow() itself, so closing waits for the event loop instead of nesting
    // inside this run. By then the selection may have changed or the order may be back, hence the
    // second check.
    QTimer::singleShot(0, this, [this, gone] {
      if (selected_ == gone && till_ && !till_->list().state().orderById(gone)) select(std::nullopt);
    });
  }
}

void OrdersScreenModel::tick()
{
  follow();
}

// Going narrow removes the panel but keeps selected_, so widening again brings the same order's
// panel back if it is still in the list.
void OrdersScreenModel::setWide(bool wide)
{
  if (wide_ == wide) return;
  wide_ = wide;
  syncPanel();
  emit selectionChanged();
  follow();
}

// The panel is brought in line before the signal, so listeners see the new selection and its panel
// together. The equality check ends the loop when closing a panel leads back here.
void OrdersScreenModel::select(std::optional<QString> id)
{
  if (selected_ == id) return;
  selected_ = std::move(id);
  syncPanel();
  emit selectionChanged();
  follow();
}

// Makes the panel match the selection: one exists only for a selected order that is in the list
// while the layout is wide. A panel already showing that order is kept, not rebuilt.
void OrdersScreenModel::syncPanel()
{
  const Orders* order = (till_ && selected_ && wide_) ? till_->list().state().orderById(*selected_) : nullptr;
  // With an order found, selected_ is known to hold a value, so the comparison after the || may
  // read it.
  if (panel_ && (!order || panel_->orderId() != *selected_)) {
    OrderDetailsDialog* old = panel_.data();
    // The member is cleared first so that nothing reads the outgoing panel. Deletion is deferred
    // because this can run inside that panel's own closed signal.
    panel_ = nullptr;
    old->deleteLater();
  }
  if (order && !panel_) {
    panel_ = till_->ports().embedDetails(*order, this);
    if (panel_) {
      const QString id = *selected_;
      // The id is captured so that a late signal from a replaced panel cannot clear a newer
      // selection.
      connect(panel_.data(), &OrderDetailsDialog::closed, this, [this, id] {
        if (selected_ == id) select(std::nullopt);
      });
    }
  }
}

void OrdersScreenModel::entered()
{
  if (!till_) return;
  till_->list().attachScrollListener();
  till_->list().loadOrders(true);
}

// In the wide layout a tap selects the order for the panel and a second tap on it deselects. In
// the narrow one the details open through the till's ports. An id no longer in the list is
// ignored.
void OrdersScreenModel::open(const QString& orderId)
{
  if (!till_) return;
  const Orders* order = till_->list().state().orderById(orderId);
  if (!order) return;
  if (wide_) {
    select(selected_ == orderId ? std::nullopt : std::optional<QString>(orderId));
    return;
  }
  till_->ports().openDetails(*order);
}

// The order is looked up at the moment of the tap, so the port gets its current state, and nothing
// happens if it has left the list.
void OrdersScreenModel::approve(const QString& orderId)
{
  if (!till_) return;
  if (const Orders* order = till_->list().state().orderById(orderId)) till_->ports().approve(*order);
}

void OrdersScreenModel::collect(const QString& orderId)
{
  if (!till_) return;
  if (const Orders* order = till_->list().state().orderById(orderId)) till_->ports().collect(*order);
}

// The id stays in kitchenPrints_ while its ticket prints, so a second tap is ignored and the card
// shows the progress. Different orders can print at the same time.
void OrdersScreenModel::printKitchen(const QString& orderId)
{
  if (!till_ || kitchenPrints_.contains(orderId)) return;
  const Orders* order = till_->list().state().orderById(orderId);
  if (!order) return;
  kitchenPrints_.insert(orderId);
  follow();
  runKitchenPrint(till_->ports().kitchenTickets(), *order, QPointer<OrdersScreenModel>(this), orderId);
}

// Parts and order are taken by value, because the list may replace its orders during the print. If
// the screen is gone afterwards there is no mark left to remove.
QCoro::Task<void> OrdersScreenModel::runKitchenPrint(KitchenTicketParts parts, Orders order,
                                                     QPointer<OrdersScreenModel> screen, QString orderId)
{
  const QPointer<QObject> askedBy(screen.data());
  co_await printKitchenTicketForOrder(parts, std::move(order), askedBy);
  if (!screen) co_return;
  screen->kitchenPrints_.remove(orderId);
  screen->follow();
}

void OrdersScreenModel::closePanel() { select(std::nullopt); }

// Ignored while a load is running, judged by the facts of the last follow().
void OrdersScreenModel::refresh()
{
  if (till_ && !facts_.loading) till_->list().refresh();
}

void OrdersScreenModel::loadMore()
{
  if (till_) till_->list().loadMore();
}

// The text narrows the loaded orders at once, while the order-id search waits for the pause in
// typing. Restarting the timer keeps a quick run of keys from setting that search for each letter.
void OrdersScreenModel::typed(const QString& text)
{
  if (!till_) return;
  if (search_ != text) {
    search_ = text;
    emit searchTextChanged();
  }
  till_->list().setLocalSearch(text);
  searchTimer_.stop();
  searchTimer_.start();
}

// Records the term before handing it to the list, so follow() recognises the change as the field's
// own and leaves the typed text alone. A blank field is sent as no search, not as an empty term.
void OrdersScreenModel::firePendingSearch()
{
  if (!till_) return;
  const QString term = search_.trimmed();
  lastOrderIdSearch_ = term.isEmpty() ? std::nullopt : std::optional<QString>(term);
  till_->list().setOrderIdSearch(term.isEmpty() ? std::nullopt : std::optional<QString>(term));
}

void OrdersScreenModel::submitSearch()
{
  // A debounce still pending fires as well.
  firePendingSearch();
}

// Clears the field, the pending timer and the local search, but not the list's order-id search,
// which the caller must clear next. The caller also has to make sure that there is a till.
void OrdersScreenModel::dropSearch()
{
  searchTimer_.stop();
  search_.clear();
  emit searchTextChanged();
  till_->list().setLocalSearch(QString());
  // Set after the local search is cleared. That call can lead into follow() while the list still
  // has the old term, say "123"; with this already empty, follow() would take "123" for an outside
  // change and write it back into the field.
  lastOrderIdSearch_ = std::nullopt;
}

void OrdersScreenModel::clearSearch()
{
  if (!till_) return;
  dropSearch();
  till_->list().setOrderIdSearch(std::nullopt);
}

void OrdersScreenModel::chipTapped(const QString& key)
{
  if (!till_) return;
  if (key == u"approval") {
    till_->list().togglePendingApprovalOnly();
    return;
  }
  bool ok = false;
  const int index = key.toInt(&ok);
  // The number is checked against the enum's range before the cast, so text such as "abc", a
  // negative key or one past cancelled changes nothing.
  if (!ok || index < 0 || index > int(OrderBucket::cancelled)) return;
  till_->list().setBucket(OrderBucket(index));
}

void OrdersScreenModel::resetDate()
{
  if (till_) till_->list().resetDateToToday();
}

void OrdersScreenModel::showOlder()
{
  if (till_) till_->list().showOlderOpen();
}

// Replaces the filters with a default set and carries nothing over from the current ones. The
// search goes first, so the field is already empty when the list reports the change.
void OrdersScreenModel::clearAll()
{
  if (!till_) return;
  dropSearch();
  till_->list().applyFilters(OrderFilters{});
}

}  // namespace vel
