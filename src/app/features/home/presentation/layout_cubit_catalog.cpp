// The menu's products (small catalog), the categories, the tables and the
// realtime availability patches of the main state.
#include <QtCore/QPointer>

#include <QCoroTask>

#include "core/helpers/cache_helper.h"
#include "core/network/api_path.h"
#include "core/network/http_helper.h"
#include "core/network/net_status.h"
#include "core/i18n/app_i18n.h"
#include "core/session/offline_config_cache.h"
#include "features/home/presentation/layout_cubit.h"
#include "features/menu/data/large/large_catalog.h"
#include "features/menu/data/menu_catalog_repo.h"
#include "core/catalog/product_model.h"
#include "features/sounds/pos_sound_service.h"

namespace vel {
namespace {

using CatalogJson = nlohmann::ordered_json;

// Strings come back as they are and whole numbers as decimal text, so an id sent as 42 or as "42"
// gives the same key. A missing key, null, boolean or fraction gives none.
std::optional<QString> catalogText(const CatalogJson& j, const char* key) {
  if (!j.is_object() || !j.contains(key)) return std::nullopt;
  const auto& v = j[key];
  if (v.is_string()) return QString::fromStdString(v.get<std::string>());
  if (v.is_number_integer()) return QString::number(v.get<qint64>());
  return std::nullopt;
}

// A record of another branch, when the stock is kept per branch.
bool catalogOtherBranch(const CacheHelper& prefs, const CatalogJson& record) {
  // A record counts as foreign only when both branch ids are known and differ. With either id
  // missing it is let through and applied.
  if (catalogText(record, "inventory_mode") != QStringLiteral("per_branch")) return false;
  const QString theirs = catalogText(record, "branch_id").value_or(QString());
  const QString ours = prefs.getDataString(QStringLiteral("branchId")).value_or(QString());
  return !theirs.isEmpty() && !ours.isEmpty() && theirs != ours;
}

// A saved categories answer is applied only with at least one category.
bool catalogUsableCopy(const std::optional<CatalogJson>& saved) {
  return saved && saved->contains("categories") && (*saved)["categories"].is_array() && !(*saved)["categories"].empty();
}

// out_of_stock is left out on purpose of the test: patchTile lets a plain status lift that one,
// but not these two.
bool catalogHardStop(const std::optional<QString>& s) {
  return s == QStringLiteral("stopped") || s == QStringLiteral("sold_out_today");
}

}  // namespace

// ---- Products ----

QCoro::Task<void> LayoutCubit::products(QString query, int mode, bool refresh) {
  // Both loaders are static and take the query by value and the holder as a QPointer, so they can
  // outlast this call and notice when the holder is gone.
  if (catalogs_.large->isLarge()) return runProductsLarge(QPointer<LayoutCubit>(this), std::move(query), mode, refresh);
  return runProducts(QPointer<LayoutCubit>(this), std::move(query), mode, refresh);
}

// Publishes the repository's list for the scope: model first, then the stored availability
// patches, then the filter, then the state. Without a list it changes and emits nothing. The
// changed flag is ignored because the state is emitted either way.
void LayoutCubit::showProducts(const QString& scope, bool channelFilter) {
  MenuCatalogRepo& repo = *catalog_;
  const auto list = repo.productsFor(scope);
  if (!list) return;
  MenuList shown = filterChannel(*list, channelFilter);
  productsModel_ = shown;
  bool changed = false;
  patchTiles(shown, changed);
  applyMenuFilter();
  shownCategoryFilter_ = categoryFilter_;
  emitLayout(LayoutStateKind::productsSuccess);
}

// Recomputes the shown list from the first source that applies: the large catalog, the server's
// hits, then the local model. It emits nothing, so each caller emits afterwards.
void LayoutCubit::applyMenuFilter() {
  if (largeCatalogShown_) {
    // The large tier narrows for delivery only.
    largeVisible_ = std::make_shared<const LargeProductsView>(
        catalogs_.large->query(categoryFilter_, state().orderMode == 2, searchQuery_));
    return;
  }
  // The hits are shown unfiltered, since the category and channel were already sent with the
  // search.
  if (serverSearchResults_) {
    visibleProducts_ = *serverSearchResults_;
    return;
  }
  visibleProducts_ = productsModel_ ? filterMenu(*productsModel_, categoryFilter_, searchQuery_) : MenuList();
}

// Shows what is at hand first, then revalidates, searches the server for a cut menu and lastly
// probes the tier. The holder may be destroyed during any wait, so self is tested again before its
// members are used.
QCoro::Task<void> LayoutCubit::runProducts(QPointer<LayoutCubit> self, QString query, int mode, bool refresh) {
  if (!self) co_return;
  // Held to the end: a holder that goes mid-fetch leaves the fetch its repository.
  const std::shared_ptr<MenuCatalogRepo> held = self->catalog_;
  MenuCatalogRepo& repo = *held;
  // Must be cleared before any showProducts, because applyMenuFilter looks at this flag first and
  // would go on building the large view.
  self->largeCatalogShown_ = false;
  self->largeVisible_.reset();
  const QString trimmed = query.trimmed();
  self->searchQuery_ = trimmed;
  self->serverSearchResults_.reset();
  // Mode 0 (table service) shows the list without the channel filter; modes 1 and 2 turn it on.
  // The scope below does not depend on the mode, so both cases read the same list.
  const bool channelFilter = mode != 0;
  const QString scope = MenuCatalogRepo::scopeFor(self->prefs_, 0);
  const std::optional<QString> filterAtStart = self->categoryFilter_;
  if (!repo.productsFor(scope)) {
    // Products of another scope are dropped before the wait; those of the same scope stay while
    // the copy is read.
    if (self->loadedScope_ != scope) self->productsModel_.reset();
    const QStringList fallback{MenuCatalogRepo::scopeFor(self->prefs_, 1)};
    co_await repo.loadCached(scope, fallback);
    if (!self) co_return;
  }
  // Set before revalidating, because the callback and the result below compare against it. If a
  // later load moves to another scope, this one's answers no longer repaint the menu.
  self->loadedScope_ = scope;
  if (repo.productsFor(scope)) self->showProducts(scope, channelFilter);
  else self->emitLayout(LayoutStateKind::productsLoading);

  QPointer<LayoutCubit> guard = self;
  auto revalidation = repo.revalidate(scope, refresh, [guard, scope, channelFilter] {
    if (guard && guard->loadedScope_ == scope) guard->showProducts(scope, channelFilter);
  });
  // With nothing to await, the load goes straight on to the search and the tier check.
  if (revalidation) {
    const Result<bool> r = co_await std::move(*revalidation);
    if (!self) co_return;
    if (r.ok()) {
      // A failure is reported only when the scope has no list at all; otherwise the list already
      // shown stays and no error is emitted.
      if (self->loadedScope_ == scope) self->showProducts(scope, channelFilter);
    } else if (!repo.productsFor(scope)) {
      co_await reportNoProducts(self, filterAtStart);
      co_return;
    }
  }

  // A menu cut at its page limit is searched on the server too.
  if (!self->searchQuery_.isEmpty() && repo.truncatedFor(scope)) {
    // Numbers each server search so that a late answer is dropped: if search 4 is still out when
    // search 5 starts, 4 no longer matches. The text is compared too, because a query that needs
    // no server search takes no number.
    const int seq = ++self->searchSeq_;
    const std::optional<QString> category = self->categoryFilter_;
    const auto hits = co_await repo.searchServer(trimmed, channelFilter ? 1 : 0, category);
    if (!self || seq != self->searchSeq_ || self->searchQuery_ != trimmed) co_return;
    // A failed search emits nothing and leaves the local matches on screen.
    if (hits.ok()) {
      bool changed = false;
      self->patchTiles(hits.value(), changed);
      self->serverSearchResults_ = MenuList(hits.value());
      self->applyMenuFilter();
      self->emitLayout(LayoutStateKind::productsSuccess);
    }
  }
  checkTier(self, trimmed, mode);
}

// A store whose catalog grew large (or shrank) is loaded again on its new
// tier; not awaited by the load that asked.
// Nothing to show for the scope and its load failed: an error online, the
// offline state without a link; the filter noted at the start is no longer
// the shown one.
QCoro::Task<void> LayoutCubit::reportNoProducts(QPointer<LayoutCubit> self, std::optional<QString> filterAtStart) {
  // Callers test self just before calling, and a QCoro task starts at once, so self can be used
  // here. If the shown filter differs from the noted one, another load has shown its list
  // meanwhile and it is left alone.
  if (self->shownCategoryFilter_ == filterAtStart) self->shownCategoryFilter_.reset();
  const bool isOnline = co_await self->online();
  if (!self) co_return;
  if (isOnline) {
    if (self->services_.sounds) self->services_.sounds->playErrorToast();
    self->emitLayout(LayoutStateKind::productsError);
  } else {
    self->emitLayout(LayoutStateKind::productsOffline);
  }
}

QCoro::Task<void> LayoutCubit::checkTier(QPointer<LayoutCubit> self, QString query, int mode) {
  if (!self) co_return;
  const std::shared_ptr<LargeCatalog> large = self->catalogs_.large;
  const auto tier = co_await large->probeTier();
  // No reload without a tier answer, after closing, or once the user has typed another search,
  // which this older query would overwrite.
  if (!tier || !self || self->isClosed() || self->searchQuery_ != query.trimmed()) co_return;
  // Goes through products() so that the tier is read afresh and the matching loader is picked.
  co_await self->products(query, mode, true);
}

// Switches the menu to the large catalog. The flag has to be set before applyMenuFilter, which
// otherwise takes the small catalog's path. No patching is needed here, as the tile hook does it
// when a tile is built.
void LayoutCubit::showLarge() {
  if (!catalogs_.large->active() || isClosed()) return;
  largeCatalogShown_ = true;
  productsModel_.reset();
  applyMenuFilter();
  shownCategoryFilter_ = categoryFilter_;
  emitLayout(LayoutStateKind::productsSuccess);
}

void LayoutCubit::repaintLargeCatalog() {
  if (isClosed() || !largeCatalogShown_ || !catalogs_.large->active()) return;
  applyMenuFilter();
  emitLayout(LayoutStateKind::productsSuccess);
}

// The large tier's counterpart of runProducts. The mode is only passed on to the small loader if
// the store turns out not to be large; the delivery narrowing reads the order mode from the state.
QCoro::Task<void> LayoutCubit::runProductsLarge(QPointer<LayoutCubit> self, QString query, int mode, bool refresh) {
  if (!self) co_return;
  // Held to the end, as the small catalog's repository is.
  const std::shared_ptr<LargeCatalog> large = self->catalogs_.large;
  self->searchQuery_ = query.trimmed();
  self->serverSearchResults_.reset();
  if (!self->tileHookInstalled_) {
    // Every tile the large catalog builds gets the latest availability.
    self->tileHookInstalled_ = true;
    // The hook is kept by the shared catalog, which can outlive this holder, so it captures a
    // guarded pointer and leaves the tile as built once the holder is gone.
    QPointer<LayoutCubit> guard = self;
    large->reads().setTileHook([guard](const std::shared_ptr<Products>& tile) {
      bool changed = false;
      if (guard && tile) guard->patchTiles({tile}, changed);
    });
  }
  const QString scope = LargeCatalog::scopeNow(self->prefs_);
  const std::optional<QString> filterAtStart = self->categoryFilter_;
  if (!large->active()) {
    if (self->loadedScope_ != scope) self->productsModel_.reset();
    co_await large->ensureLoaded();
    if (!self) co_return;
  }
  self->loadedScope_ = scope;
  if (large->active()) self->showLarge();
  else self->emitLayout(LayoutStateKind::productsLoading);

  LargeCatalog::SyncOptions options;
  options.force = refresh;
  // Lets the menu appear after the first page instead of after the whole sync.
  options.onFirstPage = [self] {
    if (self) self->showLarge();
  };
  const auto synced = co_await large->sync(options);
  if (!self || self->loadedScope_ != scope) co_return;
  // An empty result is treated like a success: whatever is active is shown and no error is
  // reported.
  if (!synced || synced->ok()) {
    if (large->active()) {
      self->showLarge();
    } else if (LargeCatalog::tierFor(self->prefs_, scope) != QStringLiteral("large")) {
      // The scope is no longer on the large tier, so the load is repeated on the small catalog
      // with a forced refresh.
      self->largeCatalogShown_ = false;
      co_await runProducts(self, query, mode, true);
    }
    co_return;
  }
  if (large->active()) co_return;  // a list shown stays shown
  co_await reportNoProducts(self, filterAtStart);
}

// The chosen filter is announced before the reload, while shownCategoryFilter_ follows only when a
// list is shown for it. Going from "3" to "7", the two differ until then. The empty query also
// ends a running search. The task is not awaited.
void LayoutCubit::setCategoryFilter(const QString& categoryId) {
  categoryFilter_ = categoryId;
  emitLayout(LayoutStateKind::categoryFilterChanged);
  products(QString(), state().orderMode);
}

// ---- Availability ----

bool LayoutCubit::applyAvailability(const std::vector<nlohmann::ordered_json>& records) {
  for (const auto& r : records) {
    const auto id = catalogText(r, "product_id");
    if (!id || catalogOtherBranch(prefs_, r)) continue;
    // Kept by product id, a later record replacing the earlier one whole, so that products loaded
    // or built afterwards are patched too.
    availabilityPatches_[*id] = r;
  }
  bool changed = false;
  // Only tiles already built are patched here; the others get the record through the tile hook.
  if (largeCatalogShown_ && catalogs_.large->active()) patchTiles(catalogs_.large->builtTiles(), changed);
  else if (productsModel_) patchTiles(*productsModel_, changed);
  if (changed) {
    applyMenuFilter();
    emitLayout(LayoutStateKind::productsSuccess);
  }
  return changed;
}

void LayoutCubit::patchTiles(const QList<ProductRef>& products, bool& changed) const {
  if (availabilityPatches_.empty()) return;
  for (const ProductRef& p : products) patchTile(p, changed);
}

void LayoutCubit::patchTiles(const MenuList& products, bool& changed) const {
  if (availabilityPatches_.empty()) return;
  // Only the patched products' records are made (and kept, with the patch).
  for (qsizetype i = 0; i < products.size(); ++i)
    if (const OptionalText& id = products.idAt(i); id && availabilityPatches_.count(*id))
      patchTile(products.at(i), changed);
}

// Applies the stored record to one product. An explicit is_available decides first, then a hard
// stop in stock_status, then the plain status. Availability is written to the product directly,
// the stock block as a whole at the end.
void LayoutCubit::patchTile(const ProductRef& p, bool& changed) const {
  if (!p || !p->id) return;
  const auto found = availabilityPatches_.find(*p->id);
  if (found == availabilityPatches_.end()) return;
  const CatalogJson& r = found->second;
  // Tested again because the till's branch may have changed since the record was stored.
  if (catalogOtherBranch(prefs_, r)) return;
  // With per-branch stock the branch's own fields win whenever their key is present: branch_status
  // "out_of_stock" beats status "available". A null branch_status still counts as present and
  // gives no status.
  const bool perBranch = catalogText(r, "inventory_mode") == QStringLiteral("per_branch");
  const std::optional<QString> status = perBranch && r.contains("branch_status") ? catalogText(r, "branch_status")
                                                                                 : catalogText(r, "status");
  const char* servingsKey = perBranch && r.contains("branch_servings_left") ? "branch_servings_left" : "servings_left";
  const std::optional<QString> stock = catalogText(r, "stock_status");
  // Presence is kept apart from the value: a null resume_at clears the old time, while a missing
  // key leaves it.
  const bool hasResume = r.contains("resume_at");
  const std::optional<QString> resume = catalogText(r, "resume_at");

  // Worked on a copy: a product the patch leaves as it was gets no stock
  // block it did not have.
  ProductStock next = p->stock.get();
  if (next.availabilityStatus != status) {
    changed = true;
    next.availabilityStatus = status;
  }
  const auto wasAvailable = p->isAvailable;
  const auto wasStock = next.stockStatus;
  const auto wasResume = next.resumeAt;
  if (r.contains("is_available") && r["is_available"].is_boolean()) {
    const bool available = r["is_available"].get<bool>();
    p->isAvailable = available;
    if (available) {
      // Back on sale: the stock status is replaced, falling back to the plain status, and the
      // resume time is cleared.
      next.stockStatus = stock ? stock : status;
      next.resumeAt.reset();
    } else if (stock == QStringLiteral("sold_out_today") || stock == QStringLiteral("stopped") ||
               stock == QStringLiteral("out_of_stock")) {
      next.stockStatus = stock;
      if (hasResume) next.resumeAt = resume;
    } else if (status == QStringLiteral("out_of_stock")) {
      next.stockStatus = status;
    } else {
      // Unavailable without a usable reason: sold_out_today is kept, anything else becomes
      // stopped.
      next.stockStatus = wasStock == QStringLiteral("sold_out_today") ? QStringLiteral("sold_out_today")
                                                                      : QStringLiteral("stopped");
    }
  } else if (catalogHardStop(stock)) {
    p->isAvailable = false;
    next.stockStatus = stock;
    if (hasResume) next.resumeAt = resume;
  } else if (status == QStringLiteral("out_of_stock")) {
    p->isAvailable = false;
  } else if (status && !catalogHardStop(next.stockStatus)) {
    // A status alone does not lift a hard stop: a product with stock status "stopped" that
    // receives only status "available" stays as it was until is_available is true.
    p->isAvailable = true;
  }
  if (p->isAvailable != wasAvailable || next.stockStatus != wasStock || next.resumeAt != wasResume) changed = true;
  // Written after the comparison, so a new count alone does not set changed. A fraction is cut,
  // 2.7 giving 2.
  if (r.contains(servingsKey) && r[servingsKey].is_number()) next.quantity = qint64(r[servingsKey].get<double>());
  p->stock.set(std::move(next));
}

// ---- Categories ----

bool LayoutCubit::applyCategoriesAnswer(const nlohmann::ordered_json& answer) {
  // An answer of the wrong shape is refused before anything is touched, so the categories shown so
  // far remain.
  if (!answer.is_object() || !answer.contains("categories") || !answer["categories"].is_array()) return false;
  std::vector<Categories> list;
  Categories all;
  all.id = QStringLiteral("0");
  all.name = QStringLiteral("All");
  list.push_back(all);
  for (const auto& c : answer["categories"]) list.push_back(Categories::fromJson(c));
  bool keep = false;
  for (const auto& c : list)
    if (categoryFilter_ && c.id == categoryFilter_) keep = true;
  // A filter that is unset or no longer listed falls back to "All": with filter "7" and categories
  // 3 and 5 it becomes "0". The list cannot be empty here, and the id is read before the list is
  // moved away.
  if (!keep) categoryFilter_ = list.front().id;
  categoriesModel_ = std::move(list);
  emitLayout(LayoutStateKind::categoriesSuccess);
  return true;
}

// Shows the saved copy first when no categories are loaded, then fetches in any case. Once that
// copy is applied, a failed fetch stays silent.
QCoro::Task<void> LayoutCubit::categories() {
  QPointer<LayoutCubit> self(this);
  bool applied = false;
  if (!categoriesModel_) {
    // A saved copy with no categories at all is not applied.
    const auto saved = OfflineConfigCache::read(prefs_, QStringLiteral("categories"));
    if (catalogUsableCopy(saved)) applied = applyCategoriesAnswer(*saved);
  }
  if (!applied) emitLayout(LayoutStateKind::categoriesLoading);
  const HttpQuery query{{QStringLiteral("page"), QStringLiteral("1")}, {QStringLiteral("per_page"), QStringLiteral("100")}};
  const QString token = http_.token();
  const QString path = QStringLiteral("/store/category");
  const HttpResult r = co_await http_.getDataWithToken(token, path, query);
  if (!self) co_return;
  if (r) {
    const auto& body = r.data();
    // An empty array is accepted from the back end and leaves just "All", although such a copy is
    // not applied when read back later.
    if (body.is_object() && body.contains("categories") && body["categories"].is_array()) {
      OfflineConfigCache::save(self->prefs_, QStringLiteral("categories"), body);
      self->applyCategoriesAnswer(body);
    } else if (!applied) {
      if (self->services_.sounds) self->services_.sounds->playErrorToast();
      self->emitLayout(LayoutStateKind::categoriesError, translate(QStringLiteral("layout.categoriesFailed")));
    }
    co_return;
  }
  if (applied) co_return;
  // Reached when the first read was skipped because categories were already loaded, or found no
  // usable copy. Applying the copy now also ends the loading state emitted above.
  const auto saved = OfflineConfigCache::read(self->prefs_, QStringLiteral("categories"));
  if (catalogUsableCopy(saved) && self->applyCategoriesAnswer(*saved)) co_return;
  const QString message = r.failure().message;
  const bool isOnline = co_await self->online();
  if (!self) co_return;
  if (isOnline) {
    if (self->services_.sounds) self->services_.sounds->playErrorToast();
    self->emitLayout(LayoutStateKind::categoriesError, message);
  } else {
    self->emitLayout(LayoutStateKind::categoriesOffline);
  }
}

}  // namespace vel
