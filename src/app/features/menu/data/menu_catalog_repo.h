#pragma once
// The whole sellable menu of a small store, held in memory, kept on disk per
// scope (store, branch, channel flag, language) and refetched in the
// background: page 1 alone first when nothing is shown yet, then the other
// pages in groups of three.
//
// Every list it publishes goes to the offline code index too, so scans work
// from the menu before the index's own feed has run.
#include <QtCore/QPointer>
#include <QtCore/QFuture>
#include <QtCore/QObject>
#include <QtCore/QStringList>
#include <functional>
#include <map>
#include <memory>
#include <optional>

#include "core/async/async.h"
#include "core/errors/failures.h"
#include "features/menu/data/catalog_files.h"
#include "features/menu/domain/menu_list.h"

class QThreadPool;

namespace vel {

class CacheHelper;
class HttpHelper;
class ProductCatalogIndex;

class MenuCatalogRepo : public QObject {
  Q_OBJECT
 public:
  static constexpr int kPerPage = 100;
  static constexpr int kMaxPages = 50;
  static constexpr int kPagesPerGroup = 3;
  static constexpr qint64 kFreshMs = 60 * 1000;
  static constexpr qint64 kPageReceiveTimeoutMs = 45 * 1000;

  static QString unexpectedPayloadMessage() { return QStringLiteral("products: unexpected payload"); }

  // dir empty: the application data folder. The index it feeds is shared:
  // a fetch that outlives the repository's owner still has it. The menu is
  // fetched through `http`.
  MenuCatalogRepo(HttpHelper& http, std::shared_ptr<ProductCatalogIndex> index, QString dir = {},
                  QObject* parent = nullptr);
  ~MenuCatalogRepo() override;

  // store id | branch id | channel flag (0 counter, 1 delivery) | language,
  // as `prefs` holds them now.
  static QString scopeFor(const CacheHelper& prefs, int channelFlag);

  // The held list when it belongs to the scope.
  std::optional<MenuList> productsFor(const QString& scope) const;
  bool truncatedFor(const QString& scope) const;

  // Fills the list from the scope's file, or from the first fallback scope's
  // file that exists, unless the list already belongs to the scope. Never fails.
  QCoro::Task<void> loadCached(QString scope, QStringList fallbackScopes);

  // The refetch of the whole menu of the scope, or none when the held list is
  // less than a minute old (and not forced). Each call that joins a running
  // refetch of the same scope gets its own task for the same outcome.
  // onFirstPage is called once when page 1 is shown before the rest.
  std::optional<QCoro::Task<Result<bool>>> revalidate(QString scope, bool force,
                                                      std::function<void()> onFirstPage = {});

  // The server's own search (for menus too long to hold whole).
  QCoro::Task<Result<QList<ProductRef>>> searchServer(QString text, int channelFlag,
                                                      std::optional<QString> categoryId);

  // Forgets the list, its scope, the truncated flag and the last fetch time;
  // disk copies stay.
  void clearMemory();

  bool isLastFetchSet() const { return lastFetch_.has_value(); }
  // Completes when every cache write started so far has finished.
  QCoro::Task<void> flushWrites();
  QString cachePath(const QString& scope) const;

 signals:
  // A list was published or loaded for the scope.
  void menuChanged(const QString& scope);

 private:
  struct DiskLoad {
    MenuList list;
    bool truncated = false;
  };
  QCoro::Task<bool> runLoad(QString scope, QStringList fallbacks);
  QCoro::Task<Result<bool>> fullFetch(QString scope, std::function<void()> onFirstPage);
  QCoro::Task<Result<MenuPage>> fetchPage(int page);
  void publish(const QString& scope, const std::vector<nlohmann::ordered_json>& rows, bool complete, bool truncated);
  void setList(const QString& scope, MenuList list, bool truncated);

  // A load under way may keep this past its root, and the helper with it.
  QPointer<HttpHelper> http_;
  std::shared_ptr<ProductCatalogIndex> index_;
  QString dir_;
  std::unique_ptr<QThreadPool> writer_;
  QFuture<bool> lastWrite_;

  std::optional<QString> loadedScope_;
  std::optional<MenuList> products_;
  bool truncated_ = false;
  std::optional<QDateTime> lastFetch_;
  std::map<QString, std::shared_ptr<SingleFlight<Result<bool>>>> refetches_;
  std::map<QString, std::shared_ptr<SingleFlight<bool>>> diskLoads_;
};

}  // namespace vel
