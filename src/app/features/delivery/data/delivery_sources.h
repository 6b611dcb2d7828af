#pragma once
// Delivery and fleet data sources and repositories, as the locator makes
// them: the remote data sources are given the client of the root's helper.
// Of the delivery calls the till makes the settings one so far.
#include <QtCore/QPointer>
#include <QtCore/QString>

#include <functional>
#include <memory>
#include <optional>

#include "core/async/async.h"
#include "core/errors/failures.h"
#include "core/network/http_types.h"
#include "core/session/store_capabilities.h"
#include "di/http_client_handle.h"
#include "features/delivery/data/delivery_settings.h"

namespace QCoro { template <typename T> class Task; }

namespace vel {

class CacheHelper;

class DeliveryRemoteDataSource {
 public:
  virtual ~DeliveryRemoteDataSource() = default;
  // GET on the delivery client: the answer body, or the failure.
  virtual QCoro::Task<Result<nlohmann::ordered_json>> get(QString path, HttpQuery query) = 0;
};

class DeliveryRemoteDataSourceImpl final : public DeliveryRemoteDataSource {
 public:
  // The token is read from `prefs`, the store of the helper whose client
  // this is: it outlives that helper, so while the client is there so is
  // the store.
  DeliveryRemoteDataSourceImpl(CacheHelper& prefs, HttpClientHandle client)
      : prefs_(prefs), client_(std::move(client)) {}
  HttpClientHandle client() const { return client_; }
  // "Accept" and, with a stored token, its bearer "Authorization".
  QCoro::Task<Result<nlohmann::ordered_json>> get(QString path, HttpQuery query) override;

 private:
  CacheHelper& prefs_;
  HttpClientHandle client_;
};

using DeliverySettingsResult = Result<DeliverySettings>;

class DeliveryRepository {
 public:
  virtual ~DeliveryRepository() = default;
  // The settings at hand without a request: those read for the current
  // store, else the offline copy of this store and branch, else none.
  virtual std::optional<DeliverySettings> cachedSettings() = 0;
  // The settings: reused for 20 s after a fetch, one request for callers
  // that ask together. A failure changes nothing kept.
  virtual QCoro::Task<DeliverySettingsResult> getSettings() = 0;
};

class DeliveryRepositoryImpl final : public DeliveryRepository {
 public:
  static constexpr qint64 kSettingsReuseMs = 20'000;
  using StoreIdSource = std::function<std::optional<QString>()>;
  // The settings answer carries the store capabilities, which `caps` takes.
  // The offline copy is kept in `prefs`.
  DeliveryRepositoryImpl(CacheHelper& prefs, std::shared_ptr<DeliveryRemoteDataSource> remote, StoreIdSource storeId,
                         StoreCapabilities* caps)
      : prefs_(prefs), remote_(std::move(remote)), storeId_(std::move(storeId)), caps_(caps) {}
  const std::shared_ptr<DeliveryRemoteDataSource>& remote() const { return remote_; }
  std::optional<QString> storeId() const { return storeId_ ? storeId_() : std::nullopt; }

  std::optional<DeliverySettings> cachedSettings() override;
  QCoro::Task<DeliverySettingsResult> getSettings() override;

 private:
  static QCoro::Task<DeliverySettingsResult> fetchSettings(std::shared_ptr<DeliveryRemoteDataSource> remote,
                                                          QPointer<StoreCapabilities> caps, QPointer<CacheHelper> prefs,
                                                          std::weak_ptr<bool> alive, DeliveryRepositoryImpl* self);

  CacheHelper& prefs_;
  std::shared_ptr<DeliveryRemoteDataSource> remote_;
  StoreIdSource storeId_;
  QPointer<StoreCapabilities> caps_;
  std::optional<DeliverySettings> settings_;
  std::optional<QString> settingsStore_;
  std::optional<qint64> fetchedAtMs_;
  SingleFlight<DeliverySettingsResult> settingsFlight_;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

class FleetRemoteDataSource {
 public:
  virtual ~FleetRemoteDataSource() = default;
};

class FleetRemoteDataSourceImpl final : public FleetRemoteDataSource {
 public:
  explicit FleetRemoteDataSourceImpl(HttpClientHandle client) : client_(std::move(client)) {}
  HttpClientHandle client() const { return client_; }

 private:
  HttpClientHandle client_;
};

class FleetRepository {
 public:
  virtual ~FleetRepository() = default;
};

class FleetRepositoryImpl final : public FleetRepository {
 public:
  explicit FleetRepositoryImpl(std::shared_ptr<FleetRemoteDataSource> remote) : remote_(std::move(remote)) {}
  const std::shared_ptr<FleetRemoteDataSource>& remote() const { return remote_; }

 private:
  std::shared_ptr<FleetRemoteDataSource> remote_;
};

}  // namespace vel
