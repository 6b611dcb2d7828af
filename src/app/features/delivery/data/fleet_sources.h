#pragma once
// The fleet client: the store's own drivers, its fleet overview and the
// delivery switch under "/store/fleet/". A sibling of the delivery client
// with the same headers, answer reading and failure; its GET always takes a
// query, its POST no extra headers, and it has PUT. Nothing is retried,
// kept or queued: a failed call is told once to its caller.
#include <QtCore/QString>

#include <memory>
#include <optional>

#include "core/errors/failures.h"
#include "di/http_client_handle.h"
#include "features/delivery/data/delivery_remote.h"
#include "features/delivery/domain/entities/delivery_records.h"
#include "features/delivery/domain/entities/fleet_records.h"

namespace QCoro { template <typename T> class Task; }

namespace vel {

class CacheHelper;

// The driver paths, by the driver's id in decimal.
struct FleetPaths {
  static QString driver(qint64 id);
  static QString deactivate(qint64 id);
  static QString reactivate(qint64 id);
  static QString resetPassword(qint64 id);
};

class FleetRemoteDataSource {
 public:
  virtual ~FleetRemoteDataSource() = default;
  virtual QCoro::Task<RemoteAnswer> get(QString path, DeliveryQuery query) = 0;
  virtual QCoro::Task<RemoteAnswer> post(QString path, std::optional<nlohmann::ordered_json> body) = 0;
  virtual QCoro::Task<RemoteAnswer> put(QString path, nlohmann::ordered_json body) = 0;
};

class FleetRemoteDataSourceImpl final : public FleetRemoteDataSource {
 public:
  FleetRemoteDataSourceImpl(CacheHelper& prefs, HttpClientHandle client) : prefs_(prefs), client_(std::move(client)) {}
  HttpClientHandle client() const { return client_; }
  QCoro::Task<RemoteAnswer> get(QString path, DeliveryQuery query) override;
  QCoro::Task<RemoteAnswer> post(QString path, std::optional<nlohmann::ordered_json> body) override;
  QCoro::Task<RemoteAnswer> put(QString path, nlohmann::ordered_json body) override;

 private:
  CacheHelper& prefs_;
  HttpClientHandle client_;
};

class FleetRepository {
 public:
  virtual ~FleetRepository() = default;
  // The first 50 drivers; "status" when given, "search" trimmed when not
  // blank.
  virtual QCoro::Task<Result<Paged<FleetDriver>>> getDrivers(QString search, std::optional<QString> status) = 0;
  virtual QCoro::Task<Result<FleetDriver>> createDriver(FleetDriverDraft draft) = 0;
  virtual QCoro::Task<Result<FleetDriver>> updateDriver(qint64 id, FleetDriverDraft draft) = 0;
  virtual QCoro::Task<Result<FleetDriver>> deactivateDriver(qint64 id) = 0;
  virtual QCoro::Task<Result<FleetDriver>> reactivateDriver(qint64 id) = 0;
  // With a password when one is typed, else the back end makes one up.
  virtual QCoro::Task<Result<FleetPasswordReset>> resetPassword(qint64 id, std::optional<QString> password) = 0;
  // Days as "yyyy-MM-dd".
  virtual QCoro::Task<Result<FleetOverview>> getOverview(std::optional<QString> dateFrom,
                                                         std::optional<QString> dateTo) = 0;
  virtual QCoro::Task<Result<FleetSettings>> setDeliveryEnabled(bool enabled) = 0;
};

class FleetRepositoryImpl final : public FleetRepository {
 public:
  explicit FleetRepositoryImpl(std::shared_ptr<FleetRemoteDataSource> remote) : remote_(std::move(remote)) {}
  const std::shared_ptr<FleetRemoteDataSource>& remote() const { return remote_; }

  QCoro::Task<Result<Paged<FleetDriver>>> getDrivers(QString search, std::optional<QString> status) override;
  QCoro::Task<Result<FleetDriver>> createDriver(FleetDriverDraft draft) override;
  QCoro::Task<Result<FleetDriver>> updateDriver(qint64 id, FleetDriverDraft draft) override;
  QCoro::Task<Result<FleetDriver>> deactivateDriver(qint64 id) override;
  QCoro::Task<Result<FleetDriver>> reactivateDriver(qint64 id) override;
  QCoro::Task<Result<FleetPasswordReset>> resetPassword(qint64 id, std::optional<QString> password) override;
  QCoro::Task<Result<FleetOverview>> getOverview(std::optional<QString> dateFrom, std::optional<QString> dateTo) override;
  QCoro::Task<Result<FleetSettings>> setDeliveryEnabled(bool enabled) override;

 private:
  std::shared_ptr<FleetRemoteDataSource> remote_;
};

}  // namespace vel
