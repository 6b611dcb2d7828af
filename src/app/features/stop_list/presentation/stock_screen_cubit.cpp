/*
 * Holds the availability screen's state: each step copies it, edits the copy and emits it. Opening
 * and refreshing first send the queued changes, then read the lists. A single change goes straight
 * to the back end, or into the stored queue when there is no connection, and in both cases the
 * rows are edited in place without a reload. The coroutines keep a guarded pointer to the screen
 * and their own hold on the repository or remote, since the screen may go while they wait. An
 * unfiltered list outlives the screen for the next opening.
 */
#include "features/stop_list/presentation/stock_screen_cubit.h"

#include <QtCore/QPointer>

#include <algorithm>

#include <QCoroTask>

#include "core/errors/failures.h"
#include "core/helpers/cache_helper.h"
#include "core/i18n/app_i18n.h"
#include "core/network/http_helper.h"
#include "core/time/clock.h"
#include "core/widgets/notices/app_notice.h"
#include "features/stop_list/data/pending_ops_queue.h"
#include "features/stop_list/domain/pending_ops_replay.h"

namespace vel {

namespace {

// The unfiltered list of the last visit, for this run of the program only.
struct KeptStockList {
  // The sign-in token stored when the list was kept; open() uses the list only under the same
  // token.
  std::optional<QString> token;
  std::vector<StockRow> rows;
  std::vector<StockCategory> categories;
};

// One list shared by all screens of the run: the destructor fills it and open() shows it.
KeptStockList& keptStockList() {
  static KeptStockList kept;
  return kept;
}

QString stockCategoryText(const nlohmann::ordered_json& j, const char* key) {
  const auto it = j.find(key);
  return it == j.end() ? QString() : stockJsonText(*it);
}

}  // namespace

// Anything but an object gives a category with empty texts, and so does each missing key for its
// field.
StockCategory StockCategory::fromJson(const nlohmann::ordered_json& j) {
  StockCategory c;
  if (!j.is_object()) return c;
  c.id = stockCategoryText(j, "id");
  c.name = stockCategoryText(j, "name");
  c.nameAr = stockCategoryText(j, "name_ar");
  c.nameEn = stockCategoryText(j, "name_en");
  return c;
}

QString StockCategory::label(bool arabic) const {
  if (arabic) return nameAr;
  return !nameEn.isEmpty() ? nameEn : name;
}

// The rows are filtered here although the load also asks for the category: selectCategory() emits
// before the new rows arrive, so the old ones are narrowed at once.
std::vector<StockRow> StockScreenState::visibleRows() const {
  if (!selectedCategory) return rows;
  std::vector<StockRow> out;
  for (const StockRow& r : rows)
    if (r.categoryId == selectedCategory) out.push_back(r);
  return out;
}

// Members are set up in the order of their declaration: remote_ must copy the argument before
// repo_ moves it away, and replay_ needs prefs_, repo_ and scope_ ready. The replay and the timer
// are children of the screen and go with it.
StockScreenCubit::StockScreenCubit(CacheHelper& prefs, std::shared_ptr<StopListRemote> remote,
                                   std::function<OpScope()> scope, QObject* parent)
    : Cubit<StockScreenState>(StockScreenState{}, parent),
      prefs_(prefs),
      remote_(remote),
      repo_(std::make_shared<StopListRepository>(std::move(remote))),
      scope_(std::move(scope)),
      replay_(new PendingOpsReplay(prefs_, repo_, scope_, this)),
      searchTimer_(new ClockTimer(this)) {
  searchTimer_->setSingleShot(true);
  searchTimer_->setInterval(kSearchPauseMs);
  connect(searchTimer_, &ClockTimer::timeout, this, [this] { loadProducts(); });
  connect(replay_, &PendingOpsReplay::runningChanged, this, [this] {
    auto s = state();
    s.replaying = replay_->running();
    emitState(std::move(s));
  });
  // Whichever replay empties the queue (the screen's or the retry timer's)
  // takes the offline note away.
  connect(replay_, &PendingOpsReplay::emptied, this, [this] {
    if (!state().offlineNote) return;
    auto s = state();
    s.offlineNote = false;
    emitState(std::move(s));
  });
  connect(replay_, &PendingOpsReplay::refused, this, [this](const PendingOp& op, const QString& message) {
    // The id stands in for the name when the target is not among the loaded rows, for example
    // under another category. The kind decides where to look, as a product and an option may have
    // the same id.
    QString name = op.id;
    for (const StockRow& r : state().rows) {
      if (op.kind == QLatin1String("product") && r.id == op.id) name = r.displayName(isArabicUi());
      if (op.kind != QLatin1String("product"))
        for (const StockOptionRow& o : r.options)
          if (o.id == op.id) name = isArabicUi() ? (o.nameAr.isEmpty() ? o.nameEn : o.nameAr)
                                                 : (o.nameEn.isEmpty() ? o.nameAr : o.nameEn);
    }
    emit queuedChangeDropped(translateNamed(QStringLiteral("stock.queuedRefused"),
                                            {{QStringLiteral("name"), name},
                                             {QStringLiteral("state"), translate(itemStateLabelKey(
                                                                           itemStateFromWire(op.state).value_or(ItemState::stopped)))},
                                             {QStringLiteral("reason"), AppNotice::messageForText(message)}}));
  });
}

StockScreenCubit::~StockScreenCubit() {
  const StockScreenState& s = state();
  // A search result or one category must not be kept, as the next opening would show it as the
  // full list.
  if (s.unfiltered() && !s.rows.empty() && !s.loadError) {
    KeptStockList& kept = keptStockList();
    kept.token = prefs_.getDataString(QStringLiteral("token"));
    kept.rows = s.rows;
    kept.categories = s.categories;
  }
}

void StockScreenCubit::forgetKeptList() { keptStockList() = KeptStockList{}; }

// Either permission is enough, and one that was never stored counts as not given.
bool StockScreenCubit::accessAllowed(const CacheHelper& prefs) {
  if (prefs.getDataBool(QStringLiteral("can_manage_availability")).value_or(false)) return true;
  return prefs.getDataBool(QStringLiteral("can_branch_busy_toggle")).value_or(false);
}

QString StockScreenCubit::busyKey(const QString& kind, const QString& id) { return kind + QLatin1Char(':') + id; }

QCoro::Task<void> StockScreenCubit::open() {
  const KeptStockList& kept = keptStockList();
  const auto token = prefs_.getDataString(QStringLiteral("token"));
  // The test for a token comes first because two empty optionals compare equal: without it a list
  // kept while signed out would match.
  if (token && kept.token == token && !kept.rows.empty()) {
    auto s = state();
    s.rows = kept.rows;
    s.categories = kept.categories;
    s.loading = false;
    emitState(std::move(s));
  }
  QPointer<StockScreenCubit> self(this);
  // Sent before the lists are read, so the rows can already show what the back end accepts now.
  // The loads follow whatever way the replay ends.
  co_await replay();
  if (!self) co_return;
  // Both loads are started before either is awaited, so they run side by side.
  auto categories = loadCategories();
  auto products = loadProducts();
  co_await std::move(categories);
  co_await std::move(products);
}

QCoro::Task<void> StockScreenCubit::loadProducts() {
  QPointer<StockScreenCubit> self(this);
  // Numbers the loads so that a late reply can be told: if load 4 is answered after load 5 has
  // started, 4 no longer equals loadSeq_ and its rows are dropped. Load 5 then clears the loading
  // flag.
  const quint64 mine = ++loadSeq_;
  const std::shared_ptr<StopListRepository> repo = repo_;
  {
    auto s = state();
    // An unfiltered list with rows stays on view during a reload, without the loading flag.
    if (!(s.unfiltered() && !s.rows.empty())) s.loading = true;
    s.loadError.reset();
    emitState(std::move(s));
  }
  const StockRowsLoad load = co_await repo->loadRows(state().search.trimmed(), state().selectedCategory);
  // A newer load has started: only its rows may be shown.
  if (!self || mine != loadSeq_) co_return;
  auto s = state();
  s.loading = false;
  // The earlier rows stay in the state beside the error text.
  if (!load.rows) {
    s.loadError = load.networkError ? QStringLiteral("No connection — pull to retry")
                                    : QStringLiteral("Something went wrong, please try again");
    emitState(std::move(s));
    co_return;
  }
  s.rows = *load.rows;
  // Opens the products that have an option not available. Ids are only added, so products opened
  // by hand stay open, but one closed by hand opens again if such an option is still there after
  // the next load.
  for (const StockRow& r : s.rows)
    for (const StockOptionRow& o : r.options)
      if (o.state != ItemState::available) {
        s.expanded.insert(r.id);
        break;
      }
  emitState(std::move(s));
}

QCoro::Task<void> StockScreenCubit::loadCategories() {
  QPointer<StockScreenCubit> self(this);
  const std::shared_ptr<StopListRepository> repo = repo_;
  const auto list = co_await repo->loadCategories();
  // A failed load keeps the chips already shown and reports nothing.
  if (!self || !list) co_return;
  auto s = state();
  s.categories.clear();
  for (const auto& j : *list) s.categories.push_back(StockCategory::fromJson(j));
  emitState(std::move(s));
}

// Reads the products again but not the categories.
QCoro::Task<void> StockScreenCubit::refresh() {
  QPointer<StockScreenCubit> self(this);
  co_await replay();
  if (!self) co_return;
  co_await loadProducts();
}

QCoro::Task<void> StockScreenCubit::replay() {
  QPointer<StockScreenCubit> self(this);
  QPointer<PendingOpsReplay> replayer(replay_);
  const PendingOpsReplay::End end = co_await replayer->flush();
  // A run that was stopped, busy or waiting leaves the offline note as it is.
  if (!self || end != PendingOpsReplay::End::emptied) co_return;
  auto s = state();
  s.offlineNote = false;
  emitState(std::move(s));
}

// Not awaited: the replay runs on by itself, and ends at once as busy if another is under way.
void StockScreenCubit::onConnectivityChanged() { replay(); }

// Marks the target busy, sends the change and then updates the rows if it was accepted or queued.
// After a refusal the rows keep their state and only the message goes out.
QCoro::Task<void> StockScreenCubit::changeState(QString kind, QString id, ItemState itemState) {
  QPointer<StockScreenCubit> self(this);
  // A change that met no connection is queued even when the screen went
  // meanwhile, as long as the store is there.
  const QPointer<CacheHelper> prefs(&prefs_);
  const std::shared_ptr<StopListRepository> repo = repo_;
  const QString key = busyKey(kind, id);
  {
    auto s = state();
    s.busy.insert(key);
    s.offlineNote = false;
    emitState(std::move(s));
  }
  const QString word = itemStateWire(itemState);
  // Taken before the send, so a queued change belongs to the account that made it even if the
  // scope changes during the wait.
  const OpScope scope = scope_();
  const HttpResult result = co_await repo->sendState(kind, id, word);
  // Only a missing connection queues the change. A 5xx is reported through changeRefused here,
  // while the replay would try it again.
  const bool queued = !result.ok() && StopListRepository::isNetworkError(result);
  if (queued && prefs) PendingOpsQueue::enqueue(*prefs, PendingOp{kind, id, word, scope});
  if (!self) co_return;
  // Copied after the wait: a copy from before it would undo whatever else changed in the state
  // meanwhile.
  auto s = state();
  s.busy.remove(key);
  emitState(std::move(s));
  if (result.ok() || queued) {
    applyLocally(kind, id, itemState);
    if (queued) {
      // applyLocally() has just emitted a new state, so the note is set on a fresh copy that
      // includes the change.
      auto n = state();
      n.offlineNote = true;
      emitState(std::move(n));
    }
    co_return;
  }
  emit changeRefused(AppNotice::messageFor(result.failure()));
}

QCoro::Task<void> StockScreenCubit::changeRoute(QString productId, QString route) {
  // Anything but the counter is the kitchen.
  const auto current = [&] {
    for (const StockRow& r : state().rows)
      if (r.id == productId) return r.kitchenRoute == QLatin1String("counter") ? QStringLiteral("counter") : QStringLiteral("kitchen");
    return QString();
  }();
  // Empty means that the product is not among the loaded rows. In that case, or when the route is
  // already set, no call is made.
  if (current.isEmpty() || current == route) co_return;
  QPointer<StockScreenCubit> self(this);
  // Route changes go to the remote directly and never enter the queue: without a connection the
  // change is reported and lost.
  const std::shared_ptr<StopListRemote> remote = remote_;
  const QString key = busyKey(QStringLiteral("route"), productId);
  {
    auto s = state();
    s.busy.insert(key);
    emitState(std::move(s));
  }
  const HttpResult result = co_await remote->setKitchenRoute(productId, route);
  if (!self) co_return;
  auto s = state();
  // The busy mark and the new route go out in one emission, so no state shows the old route as
  // settled after a success.
  s.busy.remove(key);
  if (result.ok())
    for (StockRow& r : s.rows)
      if (r.id == productId) r.kitchenRoute = route;
  emitState(std::move(s));
  if (result.ok()) emit routeSaved();
  else emit changeRefused(AppNotice::messageFor(result.failure()));
}

// Changes the loaded rows only; nothing is sent from here.
void StockScreenCubit::setBarcodeLocally(const QString& productId, const QString& barcode) {
  auto s = state();
  for (StockRow& r : s.rows)
    if (r.id == productId) r.barcode = barcode;
  emitState(std::move(s));
}

void StockScreenCubit::applyLocally(const QString& kind, const QString& id, ItemState itemState) {
  auto s = state();
  for (StockRow& r : s.rows) {
    if (kind == QLatin1String("product")) {
      if (r.id == id) {
        r.state = itemState;
        // The return time belonged to the former state. The row has none until a later load brings
        // one.
        r.resumeAt.reset();
      }
      // The options are skipped for a product change, since an option may have the same id as the
      // product.
      continue;
    }
    // The search doesn't end at the first match: an option listed under several products changes
    // under each.
    for (StockOptionRow& o : r.options)
      if (o.id == id) {
        o.state = itemState;
        o.resumeAt.reset();
      }
  }
  emitState(std::move(s));
}

void StockScreenCubit::setSearchText(const QString& text) {
  auto s = state();
  s.search = text;
  emitState(std::move(s));
  // The text is in the state at once, but the load waits for the timer and reads whatever text the
  // state holds by then.
  searchTimer_->start();
}

// No id means all categories. The load started here also outdates one still on its way for the
// former category.
void StockScreenCubit::selectCategory(std::optional<QString> categoryId) {
  auto s = state();
  s.selectedCategory = std::move(categoryId);
  emitState(std::move(s));
  loadProducts();
}

void StockScreenCubit::toggleExpanded(const QString& productId) {
  auto s = state();
  if (s.expanded.contains(productId)) s.expanded.remove(productId);
  else s.expanded.insert(productId);
  emitState(std::move(s));
}

void StockScreenCubit::togglePicking() {
  StockScreenState s = state();
  s.picking = !s.picking;
  // Cleared in both directions, so picking always starts with nothing picked.
  s.picked.clear();
  emitState(s);
}

void StockScreenCubit::togglePick(const QString& productId) {
  StockScreenState s = state();
  if (!s.picking) return;
  // remove() returns true when the id was there, so one call both tests and unpicks.
  if (!s.picked.remove(productId)) s.picked.insert(productId);
  emitState(s);
}

// With rows 1, 2 and 3 visible and only 1 picked, the first call picks all three and the next
// unpicks them. Picks hidden by the chosen category are left alone.
void StockScreenCubit::pickAllVisible() {
  StockScreenState s = state();
  if (!s.picking) return;
  const std::vector<StockRow> visible = s.visibleRows();
  const bool all = !visible.empty() && std::all_of(visible.begin(), visible.end(),
                                                   [&](const StockRow& r) { return s.picked.contains(r.id); });
  for (const StockRow& r : visible) {
    if (all) s.picked.remove(r.id);
    else s.picked.insert(r.id);
  }
  emitState(s);
}

}  // namespace vel
