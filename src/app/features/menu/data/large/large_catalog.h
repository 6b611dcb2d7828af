#pragma once
// The catalog of a large store: the whole product list kept in local files,
// loaded into memory once and kept current through the back end's cursor
// feed. This half owns the tier of each store and branch, the feed, the
// files, loading and the following of a version the server announces; the
// reads (search, lookup, tiles) answer from the state it holds.
//
// All state lives on the UI thread. Decoding, file work, replay, state
// building and compaction run on one background worker that gets and gives
// plain values; the UI thread only swaps the finished state in. One sync, one
// load, one tier probe and one version pull run at a time, and each drops its
// result when the store or branch changed while it waited.
#include <QtCore/QPointer>
#include <QtCore/QDateTime>
#include <QtCore/QFuture>
#include <QtCore/QString>
#include <functional>
#include <memory>
#include <optional>

#include "core/async/async.h"
#include "core/errors/failures.h"
#include "features/menu/data/large/large_catalog_files.h"
#include "features/menu/data/large/large_catalog_reads.h"
#include "features/menu/data/product_catalog_index.h"

class QThreadPool;

namespace vel {

class CacheHelper;
class HttpHelper;

class LargeCatalog final : public LargeCatalogPort {
 public:
  static constexpr const char* kTierKeyPrefix = "pos_catalog_tier_v1|";
  static constexpr const char* kVersionKeyPrefix = "pos_catalog_version_v1|";
  static constexpr const char* kFeedPath = "/store/product/catalog";
  static constexpr int kPageLimit = 2000;
  static constexpr qint64 kPageTimeoutMs = 60 * 1000;
  static constexpr qint64 kProbeTimeoutMs = 20 * 1000;
  static constexpr qint64 kProbeSpacingMs = 30 * 60 * 1000;
  static constexpr qint64 kSyncHoldBackMs = 60 * 1000;
  static constexpr int kSyncPasses = 2;
  static constexpr int kVersionPasses = 3;
  // A million rows, five times the largest store: a feed that never ends
  // stops here.
  static constexpr int kMaxPagesPerPass = 500;

  static QString unexpectedBodyMessage() { return QStringLiteral("catalog v2: unexpected body"); }
  static QString badPageMessage() { return QStringLiteral("catalog v2: bad page"); }
  static QString repeatedCursorMessage() { return QStringLiteral("catalog v2: repeated cursor"); }
  static QString tooManyPagesMessage() { return QStringLiteral("catalog v2: too many pages"); }

  // dataDir empty: the application data folder. The feed, the tier probe and
  // the product bodies are fetched through `http`; the scope, the tiers and
  // the versions are kept in `prefs`; the bodies note their kitchen routes in
  // `routes` (none: nowhere).
  LargeCatalog(HttpHelper& http, CacheHelper& prefs, QString dataDir = {},
               std::shared_ptr<ProductKitchenRoutes> routes = nullptr);
  ~LargeCatalog() override;
  LargeCatalog(const LargeCatalog&) = delete;
  LargeCatalog& operator=(const LargeCatalog&) = delete;

  // "storeId" + "|" + "branchId" of the preferences now.
  static QString scopeNow(const CacheHelper& prefs);
  // "large" when the stored tier of the scope is exactly "large", else "small".
  static QString tierFor(const CacheHelper& prefs, const QString& scope);
  bool isLarge() const;
  bool active() const override;
  LargeCatalogFiles filesFor(const QString& scope) const;

  // The new tier when the back end reports another than the stored one.
  QCoro::Task<std::optional<QString>> probeTier();

  struct SyncOptions {
    bool force = false;
    bool full = false;
    std::function<void()> onFirstPage;
  };
  // True when a new state was applied; none when the call was skipped (a
  // state is loaded and the last sync ended less than a minute ago). A
  // second caller while a sync runs gets that sync, whatever it asked.
  QCoro::Task<std::optional<Result<bool>>> sync(SyncOptions options);
  QCoro::Task<void> ensureLoaded() override;
  // True when a sync on the way applied a new state; none when nothing was
  // to be done or a pull already runs (it takes the new version up).
  QCoro::Task<std::optional<bool>> followVersion(QString version);
  // Drops the state in memory; files and preferences stay.
  void clearMemory();

  // The state in memory and what describes it.
  std::shared_ptr<const CatalogState> state() const { return state_; }
  QString stateScope() const { return stateScope_; }
  qint64 epoch() const { return epoch_; }
  std::optional<QString> cursor() const { return cursor_; }
  std::optional<QDateTime> lastSyncAt() const { return lastSync_; }
  bool syncRunning() const { return syncFlight_.isRunning(); }

  // Completes when every job handed to the worker so far has ended.
  QCoro::Task<void> drainWorker();

  // Reads. The menu list, counts and built tiles answer empty unless the
  // catalog is active; rows, bodies and lookups need a loaded state only;
  // the body cache answers whatever the state.
  LargeProductsView query(const std::optional<QString>& categoryId, bool deliveryOnly, const QString& searchText);
  LargeProductsView allRows() const;
  int length() const;
  QHash<QString, int> categoryCounts() const;
  QList<std::shared_ptr<Products>> builtTiles() const;
  std::optional<CompactProduct> rowById(const QString& id) const;
  std::shared_ptr<Products> cachedBody(const QString& id) const { return reads_.cachedBody(id); }
  QCoro::Task<std::pair<std::shared_ptr<Products>, std::optional<BodyMiss>>> bodyFor(std::shared_ptr<Products> tile);
  // The caches and their settings (tile hook, price decimals).
  LargeCatalogReads& reads() { return reads_; }

  // What the code index asks.
  bool isLargeTierNow() const override { return isLarge(); }
  QCoro::Task<Result<Unit>> sync(bool force) override;
  std::optional<nlohmann::ordered_json> lookup(const QString& code) override;
  std::optional<nlohmann::ordered_json> scaleProduct(const QString& ref) override;
  std::optional<nlohmann::ordered_json> productBodyById(const QString& id) override;
  std::shared_ptr<Products> productById(const QString& id) override;
  CatalogProductList allView() override;

 private:
  struct PassOutcome;
  QCoro::Task<Result<bool>> runSync(QString scope, std::function<void()> onFirstPage, bool full);
  QCoro::Task<Result<std::optional<LargePageMeta>>> fetchAndIngest(QString cursor, QString path,
                                                                  std::optional<qint64> expectedEpoch,
                                                                  bool deleteFirst);
  QCoro::Task<LargeFinished> finish(LargeFinishJob job);
  QCoro::Task<void> compact(LargeCompactionPlan plan, std::shared_ptr<const CatalogState> state);
  QCoro::Task<std::optional<QString>> runProbe(QString scope);
  QCoro::Task<Unit> runLoad(QString scope);
  QCoro::Task<bool> runPull(QString scope);
  void apply(const QString& scope, std::shared_ptr<const CatalogState> state, std::optional<QString> cursor,
             qint64 epoch);
  void releaseOnWorker(std::shared_ptr<const CatalogState> state);
  bool loadedFor(const QString& scope) const { return state_ && stateScope_ == scope; }
  void storeTier(const QString& scope, const QString& tier);

  // A load under way may keep this past its root, and the helper with it.
  QPointer<HttpHelper> http_;
  // And past the store: without it the scope and the tiers read empty and
  // nothing is kept.
  QPointer<CacheHelper> prefs_;
  QString dataDir_;
  std::unique_ptr<QThreadPool> worker_;
  QFuture<void> lastJob_;

  std::shared_ptr<const CatalogState> state_;
  QString stateScope_;
  qint64 epoch_ = 1;
  std::optional<QString> cursor_;
  std::optional<QDateTime> lastSync_;
  SingleFlight<Result<bool>> syncFlight_;
  std::shared_ptr<SingleFlight<Unit>> loadFlight_;
  QString loadScope_;
  std::optional<QDateTime> probeAt_;
  QString probeScope_;
  SingleFlight<std::optional<QString>> probeFlight_;
  std::optional<QString> wantedVersion_;
  bool pullRunning_ = false;
  LargeCatalogReads reads_;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace vel
