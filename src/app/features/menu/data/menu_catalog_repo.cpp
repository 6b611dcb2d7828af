/*
 * Fetches a store's menu page by page over HTTP, packs the rows and holds one list at a time,
 * tagged with the scope it belongs to. A list gets in either from disk through loadCached or from
 * the network through revalidate and fullFetch, and both end in setList, which feeds the index and
 * emits the signal. File reading, page parsing and cache writing run on worker threads, while the
 * members are changed in the coroutines between awaits. Since the scope may have changed during an
 * await, readers compare loadedScope_ before they trust products_.
 */
#include "features/menu/data/menu_catalog_repo.h"

#include <QCoroFuture>
#include <QCoroTask>
#include <QtConcurrent/QtConcurrentRun>
#include <QtCore/QFile>
#include <QtCore/QSet>
#include <QtCore/QThreadPool>

#include "core/helpers/cache_helper.h"
#include "core/network/http_helper.h"
#include "core/time/clock.h"
#include "core/utils/json_readers.h"
#include "features/menu/data/packed_menu_rows.h"
#include "features/menu/data/product_catalog_index.h"
#include "features/menu/data/models/catalog_pages.h"
#include "features/menu/data/scratch_memory.h"
#include "core/catalog/product_model.h"

namespace vel {

using Json = nlohmann::ordered_json;

namespace {

QString pref(const CacheHelper& prefs, const char* key)
{
  return prefs.getDataString(QString::fromLatin1(key)).value_or(QString());
}

QString menuRepoIdKey(const Json& row) { return coerceString(jsonField(row, "id")).value_or(QString()); }

// Runs on a background worker: the first of the files that exists, decoded
// into packed rows with their search texts.
struct CacheRead {
  // Stays false when no file exists, or when the one found cannot be opened or decoded; runLoad
  // then leaves the held list alone.
  bool found = false;
  MenuList list;
  bool truncated = false;
};

// The first path that exists decides the outcome: if that file cannot be opened or decoded, the
// later paths are not tried. Exceptions are turned into "not found" here, so they do not travel
// through the future into runLoad.
CacheRead readCache(const QStringList& paths)
{
  CacheRead out;
  try {
    for (const QString& path : paths) {
      QFile f(path);
      if (!f.exists()) continue;
      if (!f.open(QIODevice::ReadOnly)) return out;
      const auto decoded = decodeMenuCache(f.readAll());
      if (!decoded) return out;
      out.list = packMenuRows(decoded->rows);
      out.truncated = decoded->truncated;
      out.found = true;
      return out;
    }
  } catch (const std::exception&) {
    out.found = false;
  }
  return out;
}

}  // namespace

MenuCatalogRepo::MenuCatalogRepo(HttpHelper& http, std::shared_ptr<ProductCatalogIndex> index, QString dir,
                                 QObject* parent)
    : QObject(parent),
      http_(&http),
      index_(std::move(index)),
      dir_(dir.isEmpty() ? catalogDataDir() : std::move(dir)),
      writer_(std::make_unique<QThreadPool>())
{
  writer_->setMaxThreadCount(1);  // cache writes land in the order they were made
}

// Blocks until queued cache writes are done. The write job captures its own path and bytes and
// nothing of this object.
MenuCatalogRepo::~MenuCatalogRepo() { writer_->waitForDone(); }

// Missing settings leave their part empty, except the language, which falls back to "ar". Store 7,
// branch 2, flag 0 and no language give "7|2|0|ar". The text also picks the cache file, so
// changing its form orphans the files already on disk.
QString MenuCatalogRepo::scopeFor(const CacheHelper& prefs, int channelFlag)
{
  const QString lang = prefs.getDataString(QStringLiteral("lang")).value_or(QStringLiteral("ar"));
  return pref(prefs, "storeId") + QLatin1Char('|') + pref(prefs, "branchId") + QLatin1Char('|') +
         QString::number(channelFlag) + QLatin1Char('|') + lang;
}

QString MenuCatalogRepo::cachePath(const QString& scope) const { return menuCachePath(scope, dir_); }

std::optional<MenuList> MenuCatalogRepo::productsFor(const QString& scope) const
{
  if (loadedScope_ == scope && products_) return products_;
  return std::nullopt;
}

bool MenuCatalogRepo::truncatedFor(const QString& scope) const { return loadedScope_ == scope && truncated_; }

void MenuCatalogRepo::clearMemory()
{
  loadedScope_.reset();
  products_.reset();
  truncated_ = false;
  lastFetch_.reset();
}

// The members are set and the index fed before the signal goes out, so a slot that calls
// productsFor(scope) already gets the new list.
void MenuCatalogRepo::setList(const QString& scope, MenuList list, bool truncated)
{
  loadedScope_ = scope;
  products_ = std::move(list);
  truncated_ = truncated;
  index_->absorbMenu(*products_);
  emit menuChanged(scope);
}

// ---- disk ---------------------------------------------------------------------

QCoro::Task<void> MenuCatalogRepo::loadCached(QString scope, QStringList fallbackScopes)
{
  if (loadedScope_ == scope && products_) co_return;
  auto& flight = diskLoads_[scope];
  if (!flight) flight = std::make_shared<SingleFlight<bool>>();
  // flight is a reference into the map; this copy keeps the object alive in the coroutine frame
  // across the await.
  auto keep = flight;
  auto factory = [this, scope, fallbackScopes] { return runLoad(scope, fallbackScopes); };
  co_await keep->run(factory);
}

QCoro::Task<bool> MenuCatalogRepo::runLoad(QString scope, QStringList fallbacks)
{
  QStringList paths{cachePath(scope)};
  for (const QString& f : fallbacks) paths << cachePath(f);
  const auto job = [paths] { return readCache(paths); };
  CacheRead read = co_await QtConcurrent::run(job);
  if (!read.found) co_return false;
  // A refetch that finished first wins.
  if (loadedScope_ == scope && products_) co_return false;
  // The list is filed under the requested scope even when its rows came from a fallback's file, so
  // productsFor(scope) finds it.
  setList(scope, std::move(read.list), read.truncated);
  lastFetch_.reset();  // so that the next revalidate fetches at once
  releaseScratchMemory();
  co_return true;
}

// ---- network ------------------------------------------------------------------

std::optional<QCoro::Task<Result<bool>>> MenuCatalogRepo::revalidate(QString scope, bool force,
                                                                     std::function<void()> onFirstPage)
{
  auto& slot = refetches_[scope];
  if (!slot) slot = std::make_shared<SingleFlight<Result<bool>>>();
  std::shared_ptr<SingleFlight<Result<bool>>> flight = slot;
  // A running refetch is joined however fresh the list is, and force skips only the age test. A
  // list 59,999 ms old is still fresh; at 60,000 ms it is fetched again.
  if (!flight->isRunning() && !force && loadedScope_ == scope && products_ && lastFetch_ &&
      lastFetch_->msecsTo(Clock::now()) < kFreshMs)
    return std::nullopt;
  auto factory = [this, scope, onFirstPage] { return fullFetch(scope, onFirstPage); };
  return flight->run(factory);
}

QCoro::Task<Result<MenuPage>> MenuCatalogRepo::fetchPage(int page)
{
  HttpCallOptions options;
  options.responseType = ResponseType::bytes;
  options.receiveTimeoutMs = kPageReceiveTimeoutMs;
  const HttpQuery query{{QStringLiteral("page"), QString::number(page)},
                        {QStringLiteral("per_page"), QString::number(kPerPage)},
                        {QStringLiteral("is_delivery"), QStringLiteral("0")}};
  const HttpResult r = co_await HttpHelper::getIfThere(http_, QStringLiteral("/store/product"), query, options);
  if (!r) co_return Result<MenuPage>(r.failure());
  QByteArray bytes = r.response().bytes;
  // An answer that arrived as a decoded tree instead of bytes is turned back into text, so that
  // one parser serves both.
  if (bytes.isEmpty() && !r.data().is_null()) bytes = QByteArray::fromStdString(r.data().dump());
  const auto job = [bytes] { return parseMenuPage(bytes); };
  std::optional<MenuPage> parsed = co_await QtConcurrent::run(job);
  if (!parsed) co_return Result<MenuPage>(LocalFailures(unexpectedPayloadMessage()));
  co_return Result<MenuPage>(std::move(*parsed));
}

void MenuCatalogRepo::publish(const QString& scope, const std::vector<Json>& rows, bool complete, bool truncated)
{
  // The index's book: the menu's products note their kitchen routes where
  // the index's own do.
  ProductKitchenRoutes* routes = index_ ? index_->productRoutes().get() : nullptr;
  setList(scope, packMenuRows(rows, routes), truncated);
  if (complete) lastFetch_ = Clock::now();
}

QCoro::Task<Result<bool>> MenuCatalogRepo::fullFetch(QString scope, std::function<void()> onFirstPage)
{
  Result<MenuPage> first = co_await fetchPage(1);
  if (!first) co_return Result<bool>(first.failurePtr());
  MenuPage& firstPage = first.value();

  // A last page that cannot be read as a whole number: fetch until a page
  // comes back short.
  const std::optional<qint64> reported = firstPage.lastPage;
  const bool openEnded = !reported;
  int lastToFetch = 1;
  bool truncated = false;
  if (reported) {
    // Clamped to 1..50: a reported 0 still means one page, and 73 means 50 pages with truncated
    // set.
    lastToFetch = int(qBound<qint64>(1, *reported, qint64(kMaxPages)));
    truncated = *reported > kMaxPages;
  } else if (firstPage.rows.size() >= size_t(kPerPage)) {
    // With no page count, a full first page of 100 rows plans for up to 50 pages; 40 rows mean
    // page 1 was all.
    lastToFetch = kMaxPages;
  }

  // Only when nothing of this scope is held: otherwise page 1 alone would replace a longer list.
  if ((loadedScope_ != scope || !products_) && lastToFetch > 1) {
    publish(scope, firstPage.rows, false, truncated);
    if (onFirstPage) onFirstPage();
  }

  // Each page becomes packed rows as it comes, and its trees go at once:
  // the trees of a whole menu beside its rows were the largest peak of a
  // refetch, and the room they leave behind is not given back. The first
  // row of an id wins.
  PackedMenuBuilder records(index_ ? index_->productRoutes().get() : nullptr);
  QSet<QString> seen;
  QList<QByteArray> raw;
  int pageCount = 0;
  size_t lastPageRows = 0;
  const auto take = [&](MenuPage& page) {
    for (const Json& row : page.rows) {
      const QString key = menuRepoIdKey(row);
      if (seen.contains(key)) continue;
      seen.insert(key);
      records.add(row);
    }
    // Counted before the rows are dropped and with repeats included: 100 rows with 3 repeats is
    // still a full page to the short-page test.
    lastPageRows = page.rows.size();
    page.rows = {};
    raw.append(std::move(page.raw));
    ++pageCount;
  };
  // Must follow the early publish, because take empties the page's rows.
  take(firstPage);

  bool shortPageSeen = false;
  for (int start = 2; start <= lastToFetch && !shortPageSeen; start += kPagesPerGroup) {
    std::vector<QCoro::Task<Result<MenuPage>>> group;
    // QCoro tasks start when created, so the group's requests run side by side; awaiting them in
    // order keeps the pages in order. With 6 pages to fetch the groups are 2-4 and 5-6.
    for (int n = start; n < start + kPagesPerGroup && n <= lastToFetch; ++n) group.push_back(fetchPage(n));
    std::vector<Result<MenuPage>> answers;
    for (auto& task : group) answers.push_back(co_await std::move(task));
    // One failed page ends the refetch before setList and the disk write, so the list held so far
    // and the cache file stay.
    for (const auto& a : answers)
      if (!a) co_return Result<bool>(a.failurePtr());
    for (auto& a : answers) {
      take(a.value());
      // Pages of the group after the short one are dropped: if 6 is short in 5-7, page 7 is not
      // taken.
      if (openEnded && lastPageRows < size_t(kPerPage)) {
        shortPageSeen = true;
        break;
      }
    }
  }
  // Without a page count, truncated means that all 50 pages came and the last was still full.
  if (openEnded) truncated = !shortPageSeen && pageCount == kMaxPages && lastPageRows >= size_t(kPerPage);

  setList(scope, records.finish(), truncated);
  lastFetch_ = Clock::now();
  const QString path = cachePath(scope);
  lastWrite_ = QtConcurrent::run(writer_.get(), [path, truncated, raw = std::move(raw)]() mutable {
    const bool written =
        writeFileAtomically(path, [&](QIODevice& out) { return writeMenuCache(out, truncated, raw); });
    // Emptied before the release call, so the pages' memory is already free by then.
    raw = {};
    releaseScratchMemoryNow();
    return written;
  });
  releaseScratchMemory();
  // The disk write may still be running, and its outcome does not affect this result; flushWrites
  // waits for it.
  co_return Result<bool>(true);
}

QCoro::Task<void> MenuCatalogRepo::flushWrites()
{
  // Waiting for the newest write is enough, since the single writer thread finishes the earlier
  // ones first. The copy stays on that write if lastWrite_ is replaced meanwhile.
  QFuture<bool> last = lastWrite_;
  if (last.isValid()) co_await last;
}

QCoro::Task<Result<QList<ProductRef>>> MenuCatalogRepo::searchServer(QString text, int channelFlag,
                                                                    std::optional<QString> categoryId)
{
  HttpQuery query{{QStringLiteral("page"), QStringLiteral("1")},
                  {QStringLiteral("per_page"), QString::number(kPerPage)},
                  {QStringLiteral("is_delivery"), QString::number(channelFlag)},
                  {QStringLiteral("name"), text}};
  // Category "0" is sent as no category filter at all.
  if (categoryId && *categoryId != QLatin1String("0")) query.append({QStringLiteral("category_id"), *categoryId});
  // Held before the request: the answer may land after the repository went.
  const std::shared_ptr<ProductKitchenRoutes> routes = index_ ? index_->productRoutes() : nullptr;
  const HttpResult r = co_await HttpHelper::getIfThere(http_, QStringLiteral("/store/product"), query);
  if (!r) co_return Result<QList<ProductRef>>(r.failure());
  QList<ProductRef> out;
  // An answer that is not an object, or has no products, gives an empty list and not a failure;
  // only an exception while reading it does.
  if (r.data().is_object()) {
    try {
      const ProductsModel model = ProductsModel::fromJson(r.data(), routes.get());
      if (model.products)
        for (const Products& p : *model.products) out.append(std::make_shared<Products>(p));
    } catch (const std::exception&) {
      co_return Result<QList<ProductRef>>(LocalFailures(unexpectedPayloadMessage()));
    }
  }
  co_return Result<QList<ProductRef>>(std::move(out));
}

}  // namespace vel
