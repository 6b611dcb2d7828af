#pragma once
// Fetches and caches the platform branding document. At most one refresh
// runs at a time; callers asking while one runs share it. Every failure is
// silent: the current branding stays and the next refresh tries again.
// The composition root makes the till's one over its helper to the back end;
// the logo views and the periodic refresh are handed it.
#include <QtCore/QObject>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <memory>
#include <optional>

#include "core/branding/branding_data.h"

namespace QCoro { template <typename T> class Task; }

namespace vel {

class CacheHelper;
class HttpHelper;

class BrandingRepository : public QObject {
  Q_OBJECT
  Q_PROPERTY(int version READ version NOTIFY changed)
  Q_PROPERTY(QString preset READ preset NOTIFY changed)
  Q_PROPERTY(QString name READ name NOTIFY changed)

 public:
  static inline const QString kPrefKey = QStringLiteral("platform_branding_v1");
  static constexpr qint64 kFetchLimitMs = 8000;

  // Given the held version (or nothing), yields the new document or nothing
  // (unchanged, or a body that is not an object). Throws on failure.
  using Fetch = std::function<QCoro::Task<std::optional<BrandingData>>(std::optional<int> version)>;

  // `http`: what the refresh fetches through until setFetch puts another
  // fetch in its place; it outlives the repository. `prefs`: the store the
  // document is kept in, which outlives it too.
  BrandingRepository(HttpHelper& http, CacheHelper& prefs, QObject* parent = nullptr);

  const BrandingData& current() const { return current_; }
  int version() const { return current_.version; }
  QString preset() const { return current_.preset; }
  QString name() const { return current_.name; }

  void loadCached();
  QCoro::Task<void> refresh();
  void attachLifecycle();

  void setFetch(Fetch fetch) { fetch_ = std::move(fetch); }
  // GET "/home/branding" on the helper's client, with the entity tag.
  static QCoro::Task<std::optional<BrandingData>> httpFetch(HttpHelper& http, std::optional<int> version);
  static QByteArray entityTagFor(int version);

  bool isRefreshing() const;

 signals:
  void changed();

 private:
  QCoro::Task<bool> runRefresh();

  CacheHelper& prefs_;
  BrandingData current_;
  Fetch fetch_;
  struct Running;
  std::shared_ptr<Running> running_;
  bool lifecycleAttached_ = false;
};

}  // namespace vel
