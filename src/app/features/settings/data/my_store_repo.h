#pragma once
// The signed-in store's profile: fetched from "/store" with the stored
// token, and its last good answer kept per store and branch, so that the
// profile is there at once after a restart or without a network.
#include <QtCore/QString>

#include <optional>

#include "core/errors/failures.h"
#include "features/settings/data/my_store_model.h"

namespace QCoro { template <typename T> class Task; }

namespace vel {

class CacheHelper;
class HttpHelper;

using MyStoreResult = Result<MyStoreModel>;

class MyStoreRepo {
 public:
  virtual ~MyStoreRepo() = default;
  // The answer of "/store"; a parsed answer is kept as the offline copy.
  virtual QCoro::Task<MyStoreResult> getMyStoreData() = 0;
  // The kept copy of this store and branch; none without one.
  virtual std::optional<MyStoreModel> cachedMyStoreData() = 0;
};

class MyStoreRepoImpl final : public MyStoreRepo {
 public:
  // Asks "/store" through `http`, which outlives the repository; the copy
  // is kept in `prefs`.
  MyStoreRepoImpl(HttpHelper& http, CacheHelper& prefs) : http_(http), prefs_(prefs) {}

  static inline const QString kSnapshotName = QStringLiteral("store");
  QCoro::Task<MyStoreResult> getMyStoreData() override;
  std::optional<MyStoreModel> cachedMyStoreData() override;

 private:
  HttpHelper& http_;
  CacheHelper& prefs_;
};

}  // namespace vel
