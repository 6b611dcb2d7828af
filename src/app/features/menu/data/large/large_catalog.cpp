/*
 * Keeps the large catalog of one scope (store and branch) in memory and in step with the back
 * end's paged feed. A sync fetches pages one after another and has the single worker thread append
 * each to a log, then build a finished state from the logs, which apply() swaps in for the reads.
 * Members change between co_awaits, outside the worker, whose jobs capture values and never the
 * catalog itself. After a wait, a coroutine therefore has to check the shared alive flag before
 * touching members, and the scope in the preferences before applying what it fetched. Tier, scope
 * and followed version live in the preferences; the catalog itself is read back from disk by
 * ensureLoaded().
 */
#include "features/menu/data/large/large_catalog.h"

#include <QCoroFuture>
#include <QCoroTask>
#include <QtConcurrent/QtConcurrentRun>
#include <QtCore/QSet>
#include <QtCore/QThreadPool>
#include <utility>

#include "core/helpers/cache_helper.h"
#include "core/network/http_helper.h"
#include "core/observability/report_caught.h"
#include "core/time/clock.h"
#include "core/utils/json_readers.h"

namespace vel {

namespace {

using CatalogJson = nlohmann::ordered_json;

// The probe's answer without the lists or objects inside "data": a back end
// that does not know the large feed answers with its whole small feed, and
// only "tier" is read. None when the bytes are not JSON.
std::optional<CatalogJson> probeAnswerOf(const QByteArray& bytes)
{
  // A blank body becomes a null document rather than none, so runProbe() counts it as an answer
  // that names no tier.
  if (bytes.trimmed().isEmpty()) return CatalogJson();
  using E = CatalogJson::parse_event_t;
  // Returning false at a closing bracket drops the value just parsed. The root closes at depth 0
  // and "data" at depth 1, so both stay; a product list inside "data" closes at depth 2 and goes,
  // and its rows go one by one at depth 3, before they can pile up in memory.
  const auto onEvent = [](int depth, E event, CatalogJson&) {
    return depth < 2 || (event != E::object_end && event != E::array_end);
  };
  // The last argument turns parse exceptions off: malformed input comes back as a discarded value,
  // tested next.
  CatalogJson doc = CatalogJson::parse(bytes.constData(), bytes.constData() + bytes.size(), onEvent, false);
  if (doc.is_discarded()) return std::nullopt;
  return doc;
}

QString tierKey(const QString& scope) { return QString::fromLatin1(LargeCatalog::kTierKeyPrefix) + scope; }
QString versionKey(const QString& scope) { return QString::fromLatin1(LargeCatalog::kVersionKeyPrefix) + scope; }

// With null preferences each key reads as absent, which makes the scope "|" and the tier "small".
std::optional<QString> largePref(const CacheHelper* prefs, const QString& key)
{
  return prefs ? prefs->getDataString(key) : std::nullopt;
}

// The bar stays even when a part is missing: store 7 without a branch gives "7|", which cannot be
// mistaken for branch 7 without a store, "|7".
QString largeScopeIn(const CacheHelper* prefs)
{
  return largePref(prefs, QStringLiteral("storeId")).value_or(QString()) + QLatin1Char('|') +
         largePref(prefs, QStringLiteral("branchId")).value_or(QString());
}

// Anything but an exact "large", including a scope never probed, reads as "small".
QString largeTierIn(const CacheHelper* prefs, const QString& scope)
{
  return largePref(prefs, tierKey(scope)) == QStringLiteral("large") ? QStringLiteral("large")
                                                                     : QStringLiteral("small");
}

// The part before the first dot: "12.3" gives "12", and a version without a dot is its own major.
QString versionMajor(const QString& v)
{
  const qsizetype dot = v.indexOf(QLatin1Char('.'));
  return dot < 0 ? v : v.left(dot);
}

// The page body as bytes: raw bytes as they came, a list of integers as
// those bytes, a text as UTF-8; none for anything else.
std::optional<QByteArray> pageBytes(const HttpResponse& response)
{
  // The test is for null, not for empty: a body that came with no bytes in it is still passed on
  // as bytes.
  if (!response.bytes.isNull()) return response.bytes;
  const CatalogJson& d = response.data;
  if (d.is_string()) return QByteArray::fromStdString(d.get<std::string>());
  if (d.is_array()) {
    QByteArray out;
    out.reserve(qsizetype(d.size()));
    for (const CatalogJson& b : d) {
      // One entry that is not an integer rejects the whole list. The mask below keeps the low
      // eight bits, so both 255 and -1 become the byte 0xff.
      if (!b.is_number_integer()) return std::nullopt;
      out.append(char(b.get<qint64>() & 0xff));
    }
    return out;
  }
  return std::nullopt;
}

bool hasText(const std::optional<QString>& s) { return s && !s->isEmpty(); }

}  // namespace

LargeCatalog::LargeCatalog(HttpHelper& http, CacheHelper& prefs, QString dataDir,
                           std::shared_ptr<ProductKitchenRoutes> routes)
    : http_(&http),
      prefs_(&prefs),
      dataDir_(std::move(dataDir)),
      worker_(std::make_unique<QThreadPool>()),
      reads_(http, std::move(routes))
{
  // One worker thread: appends to a log land in the order the pages came.
  worker_->setMaxThreadCount(1);
  // A negative expiry keeps the idle thread for the life of the pool, so a job after a quiet spell
  // need not start a new one.
  worker_->setExpiryTimeout(-1);
}

// The flag is cleared first, so a coroutine that resumes later sees it through its own copy of the
// pointer and leaves without touching members. Jobs already queued, log appends among them, are
// then left to finish.
LargeCatalog::~LargeCatalog()
{
  *alive_ = false;
  worker_->waitForDone();
}

// ---- scope and tier ------------------------------------------------------------

QString LargeCatalog::scopeNow(const CacheHelper& prefs) { return largeScopeIn(&prefs); }

QString LargeCatalog::tierFor(const CacheHelper& prefs, const QString& scope) { return largeTierIn(&prefs, scope); }

bool LargeCatalog::isLarge() const { return largeTierIn(prefs_, largeScopeIn(prefs_)) == QLatin1String("large"); }

// Needs both the stored tier and a state loaded for the current scope. After a change of store or
// branch it turns false at once, even while the old scope's state is still held.
bool LargeCatalog::active() const { return isLarge() && loadedFor(largeScopeIn(prefs_)); }

LargeCatalogFiles LargeCatalog::filesFor(const QString& scope) const
{
  return dataDir_.isEmpty() ? largeCatalogFiles(scope) : largeCatalogFiles(scope, dataDir_);
}

void LargeCatalog::storeTier(const QString& scope, const QString& tier)
{
  if (prefs_) prefs_->putString(tierKey(scope), tier);
}

QCoro::Task<std::optional<QString>> LargeCatalog::probeTier()
{
  const QString scope = largeScopeIn(prefs_);
  // A call made while a probe is running joins it. Otherwise the spacing holds back a repeat for
  // the same scope only, so a change of store or branch probes straight away. None means no tier
  // change to act on, whether the probe was skipped, failed or confirmed what is stored.
  const auto probe = [this, scope] { return runProbe(scope); };
  if (probeFlight_.isRunning()) co_return co_await probeFlight_.run(probe);
  if (probeAt_ && probeScope_ == scope && probeAt_->msecsTo(Clock::now()) < kProbeSpacingMs) co_return std::nullopt;
  co_return co_await probeFlight_.run(probe);
}

QCoro::Task<std::optional<QString>> LargeCatalog::runProbe(QString scope)
{
  const auto alive = alive_;
  const QString stored = largeTierIn(prefs_, scope);
  HttpCallOptions options;
  options.receiveTimeoutMs = kProbeTimeoutMs;
  options.responseType = ResponseType::bytes;
  const HttpQuery query{{QStringLiteral("v"), QStringLiteral("2")},
                        {QStringLiteral("limit"), QStringLiteral("1")},
                        {QStringLiteral("tier"), stored}};
  const HttpResult r = co_await HttpHelper::getIfThere(http_, QString::fromLatin1(kFeedPath), query, options);
  if (!*alive || !r) co_return std::nullopt;  // not counted as a probe: the next call asks again
  const std::optional<CatalogJson> answer =
      r.response().bytes.isEmpty() ? std::optional<CatalogJson>(r.data()) : probeAnswerOf(r.response().bytes);
  if (!answer) co_return std::nullopt;  // not JSON: not counted either
  const CatalogJson& data = jsonField(*answer, "data");
  const std::optional<QString> tier = data.is_object() ? coerceString(jsonField(data, "tier")) : std::nullopt;
  // Noted before the tier is judged: a readable answer with no tier, or an unknown one, still
  // starts the spacing interval.
  probeAt_ = Clock::now();
  probeScope_ = scope;
  // Only a known tier that differs from the one sent is stored and returned.
  if (!tier || (*tier != QLatin1String("large") && *tier != QLatin1String("small")) || *tier == stored)
    co_return std::nullopt;
  storeTier(scope, *tier);
  co_return tier;
}

// ---- worker ----------------------------------------------------------------------

QCoro::Task<void> LargeCatalog::drainWorker()
{
  // Copied because lastJob_ may be replaced during the wait. With one worker thread, the end of
  // the last job queued so far means the earlier ones have ended too; jobs queued later are not
  // waited for.
  QFuture<void> last = lastJob_;
  if (last.isValid()) co_await last;
}

QCoro::Task<LargeFinished> LargeCatalog::finish(LargeFinishJob job)
{
  // Runs behind the page appends already queued on the same thread, so it reads the logs with
  // those pages in them.
  QFuture<LargeFinished> done = QtConcurrent::run(worker_.get(), [job]() { return prepareLarge(job); });
  lastJob_ = QFuture<void>(done);
  co_return co_await done;
}

QCoro::Task<void> LargeCatalog::compact(LargeCompactionPlan plan, std::shared_ptr<const CatalogState> state)
{
  // The state is never changed once built, so the worker may read it while
  // the UI thread does.
  QFuture<void> done = QtConcurrent::run(worker_.get(), [plan = std::move(plan), state = std::move(state)]() {
    compactLargeState(plan, *state);
  });
  lastJob_ = done;
  co_await done;
}

QCoro::Task<Result<std::optional<LargePageMeta>>> LargeCatalog::fetchAndIngest(QString cursor, QString path,
                                                                               std::optional<qint64> expectedEpoch,
                                                                               bool deleteFirst)
{
  // Fetches one page and has the worker append it to the log at path. A request, body or write
  // error is a failure; a success holding no meta means the page could not be used, or that the
  // catalog has gone, which the caller must check first.
  const auto alive = alive_;
  HttpQuery query{{QStringLiteral("v"), QStringLiteral("2")},
                  {QStringLiteral("limit"), QString::number(kPageLimit)},
                  {QStringLiteral("tier"), QStringLiteral("large")}};
  if (!cursor.isEmpty()) query.append({QStringLiteral("cursor"), cursor});
  HttpCallOptions options;
  options.responseType = ResponseType::bytes;
  options.receiveTimeoutMs = kPageTimeoutMs;
  const HttpResult r = co_await HttpHelper::getIfThere(http_, QString::fromLatin1(kFeedPath), query, options);
  if (!r) co_return Result<std::optional<LargePageMeta>>(r.failure());
  auto bytes = pageBytes(r.response());
  if (!bytes) co_return Result<std::optional<LargePageMeta>>(LocalFailures(unexpectedBodyMessage()));
  // Has to come before worker_ is used, since the catalog may have been destroyed during the
  // request.
  if (!*alive) co_return Result<std::optional<LargePageMeta>>(std::optional<LargePageMeta>());
  LargeIngestJob job{std::move(*bytes), path, expectedEpoch, deleteFirst};
  QFuture<LargeIngestResult> ingest = QtConcurrent::run(worker_.get(), [job = std::move(job)]() {
    return ingestLargePage(job);
  });
  lastJob_ = QFuture<void>(ingest);
  const LargeIngestResult out = co_await ingest;
  if (out.writeFailed)
    co_return Result<std::optional<LargePageMeta>>(LocalFailures(ProductCatalogIndex::writeFailedMessage()));
  co_return Result<std::optional<LargePageMeta>>(out.meta);
}

// ---- sync ------------------------------------------------------------------------

QCoro::Task<std::optional<Result<bool>>> LargeCatalog::sync(SyncOptions options)
{
  const QString scope = largeScopeIn(prefs_);
  // The hold-back applies only when nothing is running, the scope is loaded and the caller did not
  // force. A call during a running sync joins that one, so its own full and onFirstPage have no
  // effect.
  if (!syncFlight_.isRunning() && !options.force && loadedFor(scope) && lastSync_ &&
      lastSync_->msecsTo(Clock::now()) < kSyncHoldBackMs)
    co_return std::nullopt;
  const auto run = [this, scope, onFirstPage = options.onFirstPage, full = options.full] {
    return runSync(scope, onFirstPage, full);
  };
  co_return co_await syncFlight_.run(run);
}

QCoro::Task<Result<Unit>> LargeCatalog::sync(bool force)
{
  SyncOptions options;
  options.force = force;
  const std::optional<Result<bool>> r = co_await sync(std::move(options));
  // A sync that was held back and one that found nothing new both count as success here; only a
  // failure is passed on.
  if (r && !*r) co_return Result<Unit>(r->failurePtr());
  co_return Result<Unit>(Unit{});
}

QCoro::Task<Result<bool>> LargeCatalog::runSync(QString scope, std::function<void()> onFirstPage, bool full)
{
  // True means a new finished state was applied. False covers nothing new, a changed scope, a
  // destroyed catalog and passes that ended without a state; errors are failures.
  const auto alive = alive_;
  // Loading from disk first is what gives a freshly started till a state and a cursor, and so a
  // delta instead of the whole feed.
  co_await ensureLoaded();
  if (!*alive) co_return Result<bool>(false);
  const LargeCatalogFiles files = filesFor(scope);
  bool fullPass = full || !loadedFor(scope) || !cursor_;

  // A pass after the first is always full: it is reached when the epoch changed midway or when the
  // logs gave no state, and a delta can mend neither.
  for (int pass = 0; pass < kSyncPasses; ++pass, fullPass = true) {
    std::optional<QString> cursor = fullPass ? std::nullopt : cursor_;
    // A delta must continue the epoch of the loaded state. A full pass accepts whatever epoch its
    // first page brings and holds the later pages to it.
    std::optional<qint64> expected = fullPass ? std::nullopt : std::optional<qint64>(epoch_);
    bool previewDone = false;
    qint64 rowTotal = 0;
    std::optional<QString> tierSeen;
    bool epochChanged = false;
    LargePageMeta last;
    // Cursors asked for in this pass: a page that sends one back again while
    // it says more follow would have the till fetch for ever.
    QSet<QString> asked;
    if (cursor) asked.insert(*cursor);

    for (int page = 0;; ++page) {
      if (page >= kMaxPagesPerPass) co_return Result<bool>(LocalFailures(tooManyPagesMessage()));
      const QString at = cursor.value_or(QString());
      const QString log = fullPass ? files.fullLog : files.deltaLog;
      // Only the first page of a full pass starts its log afresh; later pages, and those of a
      // delta, are appended.
      const bool deleteFirst = fullPass && page == 0;
      const auto fetched = co_await fetchAndIngest(at, log, expected, deleteFirst);
      if (!*alive) co_return Result<bool>(false);
      if (!fetched) co_return Result<bool>(fetched.failurePtr());
      // Checked before the meta, so a change of store during the request ends the sync quietly
      // instead of reporting a bad page.
      if (largeScopeIn(prefs_) != scope) co_return Result<bool>(false);
      if (!fetched.value()) co_return Result<bool>(LocalFailures(badPageMessage()));
      const LargePageMeta meta = *fetched.value();
      if (!tierSeen && meta.tier) tierSeen = meta.tier;
      // With epoch 4 loaded and a page of epoch 5, the delta stops here and the next pass reads
      // the feed from its start, expecting no epoch.
      if (expected && meta.epoch != *expected) {
        epochChanged = true;
        break;
      }
      cursor = meta.nextCursor;
      last = meta;

      // Shows the first rows early, but only where the scope has nothing loaded yet, since a part
      // of the catalog must not replace a whole one. If a preview yields no state, the next page
      // tries again.
      if (fullPass && !previewDone && meta.hasMore && onFirstPage && !loadedFor(scope)) {
        const LargeFinishJob previewJob{files, LargeFinishMode::preview};
        const LargeFinished preview = co_await finish(previewJob);
        if (!*alive || largeScopeIn(prefs_) != scope) co_return Result<bool>(false);
        if (preview.loaded) {
          // No cursor is kept with a preview: should the pass break off after this, the next sync
          // sees none and runs full instead of treating the part as a complete base for a delta.
          apply(scope, preview.loaded->state, std::nullopt, meta.epoch);
          onFirstPage();
          previewDone = true;
        }
      }
      rowTotal += meta.rowCount;
      if (!meta.hasMore || !hasText(cursor)) break;
      // If "" leads to A, A to B and B back to A, the third page fails here. A delta's starting
      // cursor is in the set as well, so a page that returns it is caught at once.
      if (asked.contains(*cursor)) co_return Result<bool>(LocalFailures(repeatedCursorMessage()));
      asked.insert(*cursor);
      expected = meta.epoch;
    }
    if (epochChanged) continue;

    if (tierSeen && (*tierSeen == QLatin1String("large") || *tierSeen == QLatin1String("small"))) {
      // A page that names a known tier also serves as a probe, so the probe time is set with it.
      if (*tierSeen != largeTierIn(prefs_, scope)) storeTier(scope, *tierSeen);
      probeAt_ = Clock::now();
      probeScope_ = scope;
    }
    if (!fullPass && rowTotal == 0 && loadedFor(scope)) {
      // Nothing changed. A page without a next cursor keeps the one that
      // got us here rather than forgetting where the feed stands.
      if (hasText(last.nextCursor)) cursor_ = last.nextCursor;
      lastSync_ = Clock::now();
      co_return Result<bool>(false);
    }
    const LargeFinishJob finishJob{files, fullPass ? LargeFinishMode::full : LargeFinishMode::delta};
    const LargeFinished finished = co_await finish(finishJob);
    if (!*alive || largeScopeIn(prefs_) != scope) co_return Result<bool>(false);
    if (const auto& loaded = finished.loaded) {
      // When the last page carries no cursor, the one read back from the logs is used, so that the
      // next sync can still be a delta.
      apply(scope, loaded->state, hasText(last.nextCursor) ? last.nextCursor : loaded->cursor, last.epoch);
      lastSync_ = Clock::now();
      // The menu has the new state already; the sync ends once the snapshot
      // holds it too.
      if (finished.compaction) {
        const LargeCompactionPlan plan = *finished.compaction;
        const std::shared_ptr<const CatalogState> state = loaded->state;
        co_await compact(plan, state);
      }
      co_return Result<bool>(true);
    }
  }
  // The passes ran out without a finished state. The state in memory is left as it was and
  // lastSync_ is not renewed.
  co_return Result<bool>(false);
}

// ---- load ------------------------------------------------------------------------

QCoro::Task<void> LargeCatalog::ensureLoaded()
{
  const QString scope = largeScopeIn(prefs_);
  if (loadedFor(scope)) co_return;
  const auto alive = alive_;
  std::shared_ptr<SingleFlight<Unit>> flight = loadFlight_;
  // One flight per scope: callers for the same scope share a load, while a changed scope gets its
  // own and does not wait for the wrong one. The local pointer keeps a replaced flight alive for
  // those still waiting on it.
  if (!flight || loadScope_ != scope) {
    flight = std::make_shared<SingleFlight<Unit>>();
    loadFlight_ = flight;
    loadScope_ = scope;
  }
  const auto load = [this, scope] { return runLoad(scope); };
  co_await flight->run(load);
  // Cleared only if it is still this flight; otherwise a newer scope's running load would be
  // forgotten and started twice.
  if (*alive && loadFlight_ == flight) {
    loadFlight_.reset();
    loadScope_.clear();
  }
}

QCoro::Task<Unit> LargeCatalog::runLoad(QString scope)
{
  const auto alive = alive_;
  // A load that throws is reported and goes no further, so a sync waiting on it carries on and,
  // with nothing loaded, runs a full pass.
  try {
    const LargeFinishJob job{filesFor(scope), LargeFinishMode::load};
    const LargeFinished finished = co_await finish(job);
    const std::optional<LargeLoaded>& loaded = finished.loaded;
    // A sync may have applied a newer state during the read, and the one from disk must not
    // replace it.
    if (*alive && loaded && largeScopeIn(prefs_) == scope && !loadedFor(scope)) {
      apply(scope, loaded->state, loaded->cursor, loaded->epoch);
      lastSync_.reset();  // a state read from disk does not hold the next sync back
      if (finished.rewrite) {
        // An older snapshot form: written again as the state stands, on the
        // worker, ahead of any later page append or finish.
        lastJob_ = QtConcurrent::run(worker_.get(), [plan = *finished.rewrite, state = loaded->state]() {
          compactLargeState(plan, *state);
        });
      }
    }
  } catch (...) {
    reportCaught(u"large catalog load");
  }
  co_return Unit{};
}

// ---- apply and clear ---------------------------------------------------------------

void LargeCatalog::apply(const QString& scope, std::shared_ptr<const CatalogState> state, std::optional<QString> cursor,
                         qint64 epoch)
{
  // The old state is held until the reads have the new one, then handed to the worker, so the last
  // reference is not dropped here.
  std::shared_ptr<const CatalogState> old = std::exchange(state_, std::move(state));
  stateScope_ = scope;
  epoch_ = epoch;
  cursor_ = std::move(cursor);
  reads_.setState(state_);
  releaseOnWorker(std::move(old));
}

void LargeCatalog::releaseOnWorker(std::shared_ptr<const CatalogState> state)
{
  // Freeing a catalog of many rows takes longer than a frame: let the worker
  // drop what may be the last reference, then give back what the build and
  // the old state left free.
  lastJob_ = QtConcurrent::run(worker_.get(), [state = std::move(state)]() mutable {
    // Dropped before memory is given back, or the old catalog's blocks would still be in use at
    // that point.
    state.reset();
    releaseLargeFreedMemory();
  });
}

void LargeCatalog::clearMemory()
{
  // Clears memory only: the files, the stored tier and the followed version stay, so the next
  // ensureLoaded() can read the catalog back.
  std::shared_ptr<const CatalogState> old = std::exchange(state_, nullptr);
  stateScope_.clear();
  epoch_ = 1;
  cursor_.reset();
  lastSync_.reset();
  reads_.clear();
  releaseOnWorker(std::move(old));
}

// ---- version follow ------------------------------------------------------------------

QCoro::Task<std::optional<bool>> LargeCatalog::followVersion(QString version)
{
  version = version.trimmed();
  const QString scope = largeScopeIn(prefs_);
  if (version.isEmpty() || largeTierIn(prefs_, scope) != QLatin1String("large") ||
      largePref(prefs_, versionKey(scope)) == version)
    co_return std::nullopt;
  // Set before the check for a running pull, so that pull finds the newest version wanted; of
  // several announced meanwhile, the last one counts.
  wantedVersion_ = version;
  if (pullRunning_) co_return std::nullopt;  // the running pull takes it up in its next pass
  pullRunning_ = true;
  const auto alive = alive_;
  bool changed = false;
  try {
    changed = co_await runPull(scope);
  } catch (...) {
    reportCaught(u"large catalog version pull");
  }
  // Reached after an exception too; if pullRunning_ stayed set, later announcements would be left
  // to a pull that no longer runs.
  if (*alive) {
    pullRunning_ = false;
    wantedVersion_.reset();
  }
  co_return changed;
}

QCoro::Task<bool> LargeCatalog::runPull(QString scope)
{
  const auto alive = alive_;
  bool changed = false;
  // Goes round again when another version was announced during the sync: if 3.9 arrives while 3.8
  // is being pulled, the second pass takes it up.
  for (int pass = 0; pass < kVersionPasses; ++pass) {
    if (!wantedVersion_) break;
    const QString want = *wantedVersion_;
    if (largeScopeIn(prefs_) != scope || largeTierIn(prefs_, scope) != QLatin1String("large")) break;
    const std::optional<QString> stored = largePref(prefs_, versionKey(scope));
    if (stored == want) break;
    if (syncFlight_.isRunning()) {
      // A sync already running may have begun before this version was announced, so it is waited
      // out and a new one is run after it. The function is passed because run() takes one; with a
      // flight running, the call joins that instead.
      const auto never = [this, scope] { return runSync(scope, {}, false); };
      try {
        co_await syncFlight_.run(never);
      } catch (...) {
        // its failure is its caller's; this pull runs its own sync next
      }
      if (!*alive) co_return changed;
    }
    SyncOptions options;
    options.force = true;
    // From 3.8 to 3.9 a delta will do; from 3.9 to 4.0 the whole feed is read again. With no
    // version stored there is nothing to compare, and runSync() chooses.
    options.full = hasText(stored) && versionMajor(*stored) != versionMajor(want);
    const std::optional<Result<bool>> r = co_await sync(std::move(options));
    if (!*alive) co_return changed;
    if (r && !*r) co_return changed;  // not stored: the next announcement tries again
    if (r && r->value()) changed = true;
    if (largeScopeIn(prefs_) != scope) break;
    // Stored even when the sync found nothing new, so the same announcement does not start another
    // pull. The scope check above keeps it from being recorded for a store that has since been
    // left.
    if (prefs_) prefs_->putString(versionKey(scope), want);
    if (wantedVersion_ == want) break;
  }
  co_return changed;
}

// ---- reads -----------------------------------------------------------------------------

LargeProductsView LargeCatalog::query(const std::optional<QString>& categoryId, bool deliveryOnly,
                                      const QString& searchText)
{
  // Lists and counts ask active(), so they are empty unless the current scope is large and loaded.
  // The lookups by id or code further down ask only for a held state.
  return active() ? reads_.query(categoryId, deliveryOnly, searchText) : LargeProductsView();
}

LargeProductsView LargeCatalog::allRows() const { return active() ? reads_.allView() : LargeProductsView(); }

int LargeCatalog::length() const { return active() ? reads_.length() : 0; }

QHash<QString, int> LargeCatalog::categoryCounts() const
{
  return active() ? reads_.categoryCounts() : QHash<QString, int>();
}

QList<std::shared_ptr<Products>> LargeCatalog::builtTiles() const
{
  return active() ? reads_.builtTiles() : QList<std::shared_ptr<Products>>();
}

std::optional<CompactProduct> LargeCatalog::rowById(const QString& id) const
{
  return state_ ? reads_.rowById(id) : std::nullopt;
}

QCoro::Task<std::pair<std::shared_ptr<Products>, std::optional<BodyMiss>>> LargeCatalog::bodyFor(
    std::shared_ptr<Products> tile)
{
  return reads_.bodyFor(std::move(tile));
}

std::optional<nlohmann::ordered_json> LargeCatalog::lookup(const QString& code)
{
  return state_ ? reads_.lookup(code) : std::nullopt;
}

std::optional<nlohmann::ordered_json> LargeCatalog::scaleProduct(const QString& ref)
{
  return state_ ? reads_.scaleProduct(ref) : std::nullopt;
}

std::optional<nlohmann::ordered_json> LargeCatalog::productBodyById(const QString& id)
{
  return state_ ? reads_.productBodyById(id) : std::nullopt;
}

std::shared_ptr<Products> LargeCatalog::productById(const QString& id)
{
  if (!state_) return nullptr;
  // A full body already fetched for this product is preferred; otherwise the product is built from
  // its row.
  if (auto body = reads_.cachedBody(id)) return body;
  return reads_.productById(id);
}

CatalogProductList LargeCatalog::allView()
{
  LargeProductsView all = allRows();
  // Taken before the view is moved into the function below, as arguments may be evaluated in
  // either order. The function then owns the view and fetches a tile only when its index is asked
  // for.
  const int size = all.size();
  return CatalogProductList(size, [all = std::move(all)](int i) { return all.at(i); });
}

}  // namespace vel
